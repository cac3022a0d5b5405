// The series at 24 megapixels: loading and preparing a JPEG into a series of one
// against FreeImage's decode alone, and the time of the alignment and of the
// deghosting of three exposures. (The series' merge is a copy of its one picture:
// a series holds one picture and the batch one a job, so nothing is fused and no
// fusion program is a peer.)
//
// What each row includes:
// - BM_FreeImageDecodeJpeg24MP: FreeImage_Load of the JPEG (the loader's flags).
// - BM_LoadFloor24MP: the decode plus writing two 24-megapixel 16-bit pictures into
//   fresh memory: what any load that keeps a picture and a result needs at least.
// - BM_LoadJpegIntoSeries24MP: CExposureSeries::LoadImages of the same file: the loader
//   thread's decode, the scaling check, the exposure's buffers, the conversion to the
//   working layout, the preview, the average luminance, the master, the
//   pre-processing (all off) and the first calculation at both sizes.
// - BM_SeriesAlign3x24MP / BM_SeriesDeghost3x24MP: Align (displacement, one pass) and
//   AutoDeGhost on the three exposures, with the engine's HDR operators.
#include "bench_common.h"
#include "document/buffers.h"
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_picture.h"
#include "tests/document/bracket_util.h"

#include <FreeImage.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kJpegFlags = JPEG_ACCURATE | JPEG_EXIFROTATE; // as the loader threads decode

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

const QByteArray& JpegPath()
{
    static QByteArray path;
    if (path.isEmpty()) {
        path = QFile::encodeName(Dir().filePath("series24mp.jpg"));
        FIBITMAP* b = FreeImage_Allocate(bench::kWidth, bench::kHeight, 24);
        uint32_t state = 7;
        for (int y = 0; y < bench::kHeight; ++y) {
            BYTE* row = FreeImage_GetScanLine(b, y);
            for (int x = 0; x < bench::kWidth; ++x) {
                state = state * 1664525u + 1013904223u;
                const int n = int(state >> 28);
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
BENCHMARK(BM_FreeImageDecodeJpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// The floor of a load: the decode, then writing the two 16-bit pictures every series
// holds at full size (the exposure's picture and the series result) into fresh memory
// with the banded parallel copy.
void BM_LoadFloor24MP(benchmark::State& state)
{
    const QByteArray& path = JpegPath();
    const std::vector<uint16_t>& source = bench::picture24MP();
    for (auto _ : state) {
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, path.constData(), kJpegFlags);
        benchmark::DoNotOptimize(b);
        for (int k = 0; k < 2; ++k) {
            // Allocated as the series allocates its pictures.
            uint16_t* picture = Document::NewBuffer<uint16_t>(qint64(source.size()));
            bench::bandedCopy(source.data(), picture, bench::kWidth, bench::kHeight);
            benchmark::DoNotOptimize(picture);
            Document::FreeBuffer(picture);
        }
        FreeImage_Unload(b);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_LoadFloor24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void BM_LoadJpegIntoSeries24MP(benchmark::State& state)
{
    const QString path = QFile::decodeName(JpegPath());
    for (auto _ : state) {
        CExposureSeries series;
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        benchmark::DoNotOptimize(series.m_pImage);
        if (series.GetExposureCount() != 1)
            state.SkipWithError("not loaded");
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_LoadJpegIntoSeries24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// ---------------------------------------------------------------- three exposures

struct Bracket {
    int w = bench::kWidth, h = bench::kHeight;
    std::vector<std::vector<RGB48>> pictures; // -2, 0, +2 EV, a few pixels apart
    QStringList tiffs;
};

const Bracket& Shots()
{
    static Bracket b;
    if (b.pictures.empty()) {
        const bracket::Linear scene = bracket::LoadPhoto("coffee.png", b.w, b.h);
        const bracket::Shot shots[3] = {{-2.0f, 6.0f, -4.0f, 0.0f}, {0.0f}, {2.0f, -5.0f, 7.0f, 0.0f}};
        for (int i = 0; i < 3; ++i) {
            b.pictures.push_back(bracket::Render(scene, shots[i]));
            FIBITMAP* t = FreeImage_AllocateT(FIT_RGB16, b.w, b.h);
            for (int y = 0; y < b.h; ++y)
                std::memcpy(FreeImage_GetScanLine(t, b.h - 1 - y), b.pictures.back().data() + size_t(y) * b.w,
                            size_t(b.w) * 6);
            const QString path = Dir().filePath(QString("shot%1.tif").arg(i));
            FreeImage_Save(FIF_TIFF, t, QFile::encodeName(path).constData(), TIFF_NONE);
            FreeImage_Unload(t);
            b.tiffs << path;
        }
    }
    return b;
}

// A batch preview series (the series that holds three) of the prepared exposures.
std::unique_ptr<CExposureSeries> SeriesOfThree()
{
    Document::InstallEngineServices();
    MP_UI_SetParallelExposures(1);
    const Bracket& b = Shots();
    auto s = std::make_unique<CExposureSeries>(true);
    for (const auto& picture : b.pictures) {
        auto* e = new CExposure;
        e->m_iWidth = b.w;
        e->m_iHeight = b.h;
        float pw = 0, ph = 0;
        MP_UI_CalcPreviewSize(float(b.w), float(b.h), MP_UI_GetPreviewSize(), &pw, &ph, nullptr);
        e->m_iWidthPrev = int(pw);
        e->m_iHeightPrev = int(ph);
        e->AllocateBuffers();
        std::memcpy(e->m_pImage, picture.data(), picture.size() * 6);
        MP_UI_zoomPreviewPictureMT(pw, ph, pw, float(b.w), float(b.h), 0, 0, float(b.w), float(b.h),
                                   reinterpret_cast<const uint16_t*>(e->m_pImage),
                                   reinterpret_cast<uint16_t*>(e->m_pImagePrev));
        e->m_fAvgLuminance = MP_UI_GetAverageLuminance(float(b.w), float(b.h),
                                                       reinterpret_cast<const uint16_t*>(e->m_pImage));
        e->m_bExifLoaded = true;
        s->AddBatchExposure(e);
    }
    s->UpdateMaster();
    s->CalcHDR(true);
    return s;
}

void BM_SeriesAlign3x24MP(benchmark::State& state)
{
    auto s = SeriesOfThree();
    const Bracket& b = Shots();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 3; ++i)
            std::memcpy(s->m_vecExposures[i]->m_pImage, b.pictures[size_t(i)].data(), b.pictures[size_t(i)].size() * 6);
        state.ResumeTiming();
        s->Align(2, true, false, false, false, false, 0.5f, 0.5f, false, 0, false, nullptr);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_SeriesAlign3x24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SeriesDeghost3x24MP(benchmark::State& state)
{
    auto s = SeriesOfThree();
    for (auto _ : state) {
        state.PauseTiming();
        s->ClearManualWeightMaps();
        state.ResumeTiming();
        s->AutoDeGhost(0.5f);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_SeriesDeghost3x24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
