// Loading a 24-megapixel JPEG into an exposure (decode, conversion to the working
// layout, preview, average luminance) against FreeImage's decode alone.
#include "bench_common.h"
#include "document/exposure.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kJpegFlags = JPEG_ACCURATE | JPEG_EXIFROTATE; // as the loader threads decode

const QByteArray& JpegPath()
{
    static QTemporaryDir dir;
    static QByteArray path;
    if (path.isEmpty()) {
        path = QFile::encodeName(dir.filePath("bench24mp.jpg"));
        FIBITMAP* b = FreeImage_Allocate(bench::kWidth, bench::kHeight, 24);
        uint32_t state = 99;
        for (int y = 0; y < bench::kHeight; ++y) {
            BYTE* row = FreeImage_GetScanLine(b, y);
            for (int x = 0; x < bench::kWidth; ++x) {
                state = state * 1664525u + 1013904223u;
                const int n = int(state >> 28); // a little noise over smooth gradients
                row[3 * x + FI_RGBA_RED] = BYTE((x * 255 / bench::kWidth + n) & 255);
                row[3 * x + FI_RGBA_GREEN] = BYTE((y * 255 / bench::kHeight + n) & 255);
                row[3 * x + FI_RGBA_BLUE] = BYTE(((x + y) * 127 / bench::kWidth + n) & 255);
            }
        }
        FreeImage_Save(FIF_JPEG, b, path.constData(), JPEG_QUALITYGOOD);
        FreeImage_Unload(b);
    }
    return path;
}

void BM_FreeImageDecodeJpeg24MP(benchmark::State& state)
{
    const QByteArray& path = JpegPath();
    for (auto _ : state) {
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, path.constData(), kJpegFlags);
        benchmark::DoNotOptimize(b);
        FreeImage_Unload(b);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_FreeImageDecodeJpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_LoadJpegIntoExposure24MP(benchmark::State& state)
{
    const QByteArray& path = JpegPath();
    for (auto _ : state) {
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, path.constData(), kJpegFlags);
        CExposure e;
        // Sized directly, as a project reader does: the 12-megapixel rule of the
        // interactive path would refuse this picture.
        e.m_iWidth = int(FreeImage_GetWidth(b));
        e.m_iHeight = int(FreeImage_GetHeight(b));
        float pw = 0, ph = 0;
        MP_UI_CalcPreviewSize(float(e.m_iWidth), float(e.m_iHeight), MP_UI_GetPreviewSize(), &pw, &ph, nullptr);
        e.m_iWidthPrev = int(pw);
        e.m_iHeightPrev = int(ph);
        const bool ok = e.LoadFromBitmap(b, -1.0f);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(e.m_fAvgLuminance);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_LoadJpegIntoExposure24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
