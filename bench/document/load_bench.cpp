// Loading a 24-megapixel JPEG into an exposure (decode, conversion to the working
// layout, preview, average luminance); FreeImage's decode alone is measured beside the
// series load (series_bench.cpp).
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

void BM_LoadJpegIntoExposure24MP(benchmark::State& state)
{
    const QByteArray& path = JpegPath();
    for (auto _ : state) {
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, path.constData(), kJpegFlags);
        CExposure e;
        const bool ok = e.InitFromBitmap(QString::fromLocal8Bit(path), b) && e.LoadFromBitmap(b, -1.0f);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(e.m_fAvgLuminance);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_LoadJpegIntoExposure24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace
