// Saving a 24-megapixel result through the writer against FreeImage's own save of
// the same bitmap, format by format. The writer's extra work is the conversion from
// the working picture into the bitmap, the checked write and the rename over the
// target. The writer keeps its conversion bitmap between saves; the first save of a
// size pays for fresh memory, measured apart with its floor.
#include "bench_common.h"
#include "io/result_writer.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// A real photo tiled to 6000 x 4000, so the encoders see real detail.
const std::vector<uint16_t>& picture()
{
    static const std::vector<uint16_t> pic = [] {
        std::vector<uint16_t> p(size_t(bench::kWidth) * bench::kHeight * 3);
        QImage photo(QString(TK_SAMPLE_PHOTOS) + "/astronaut.png");
        photo = photo.convertToFormat(QImage::Format_RGB888);
        const int pw = photo.width(), ph = photo.height();
        for (int y = 0; y < bench::kHeight; ++y) {
            const uchar* s = photo.constScanLine(y % ph);
            uint16_t* d = p.data() + size_t(y) * bench::kWidth * 3;
            for (int x = 0; x < bench::kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    d[x * 3 + c] = uint16_t(s[(x % pw) * 3 + c] * 257 + ((x + y) & 0xFF));
        }
        return p;
    }();
    return pic;
}

QString target(const char* name) { return QDir::tempPath() + "/tk_bench_io_" + name; }

// The same pixels as the writer hands to FreeImage.
FIBITMAP* bitmapFor(bool sixteen)
{
    const auto& p = picture();
    const int w = bench::kWidth, h = bench::kHeight;
    FIBITMAP* b = sixteen ? FreeImage_AllocateT(FIT_RGB16, w, h) : FreeImage_Allocate(w, h, 24);
    for (int j = 0; j < h; ++j) {
        const uint16_t* s = p.data() + size_t(h - 1 - j) * w * 3;
        BYTE* d = FreeImage_GetScanLine(b, j);
        if (sixteen) {
            std::memcpy(d, s, size_t(w) * 6);
        } else {
            for (int x = 0; x < w; ++x) {
                d[x * 3 + FI_RGBA_RED] = BYTE(s[x * 3] >> 8);
                d[x * 3 + FI_RGBA_GREEN] = BYTE(s[x * 3 + 1] >> 8);
                d[x * 3 + FI_RGBA_BLUE] = BYTE(s[x * 3 + 2] >> 8);
            }
        }
    }
    return b;
}

void ours(benchmark::State& state, const char* name)
{
    SResultWrite q;
    q.strPath = target(name);
    q.pBuffer = picture().data();
    q.iWidth = bench::kWidth;
    q.iHeight = bench::kHeight;
    for (auto _ : state)
        if (!saveImageBuffer(q))
            state.SkipWithError("save failed");
    QFile::remove(q.strPath);
}

void peer(benchmark::State& state, const char* name, FREE_IMAGE_FORMAT fif, bool sixteen, int flags)
{
    FIBITMAP* b = bitmapFor(sixteen);
    const QByteArray path = QFile::encodeName(target(name));
    for (auto _ : state)
        if (!FreeImage_Save(fif, b, path.constData(), flags))
            state.SkipWithError("save failed");
    FreeImage_Unload(b);
    QFile::remove(QString::fromUtf8(path));
}

const SResultFormatOptions kOptions; // TIFF uncompressed, PNG normal, JPEG slider 0.8

void BM_Tiff16_Writer(benchmark::State& s) { ours(s, "w.tiff"); }
void BM_Tiff16_FreeImage(benchmark::State& s) { peer(s, "p.tiff", FIF_TIFF, true, tiffSaveFlags(kOptions.tifCompressionIndex)); }
void BM_Jpeg8_Writer(benchmark::State& s) { ours(s, "w.jpg"); }
void BM_Jpeg8_FreeImage(benchmark::State& s) { peer(s, "p.jpg", FIF_JPEG, false, jpegSaveFlags(100, kOptions)); }
void BM_Png16_Writer(benchmark::State& s) { ours(s, "w.png"); }
void BM_Png16_FreeImage(benchmark::State& s)
{
    peer(s, "p.png", FIF_PNG, true, pngSaveFlags(kOptions.pngCompressionIndex, kOptions.pngInterlace));
}

// The floor of the writer's own share: a fresh bitmap of the result's size touched
// once (FreeImage zeroes every bitmap it allocates). On this virtual machine the
// first touch of fresh pages is what the writer pays above the peer.
void BM_FreshBitmap16_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, bench::kWidth, bench::kHeight);
        benchmark::DoNotOptimize(FreeImage_GetBits(b));
        FreeImage_Unload(b);
    }
}
void BM_FreshBitmap8_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        FIBITMAP* b = FreeImage_Allocate(bench::kWidth, bench::kHeight, 24);
        benchmark::DoNotOptimize(FreeImage_GetBits(b));
        FreeImage_Unload(b);
    }
}

// The first save of a size: the writer's kept bitmap is dropped before each one.
void BM_Tiff16_WriterFirstSave(benchmark::State& state)
{
    SResultWrite q;
    q.strPath = target("f.tiff");
    q.pBuffer = picture().data();
    q.iWidth = bench::kWidth;
    q.iHeight = bench::kHeight;
    for (auto _ : state) {
        releaseResultWriterMemory();
        if (!saveImageBuffer(q))
            state.SkipWithError("save failed");
    }
    QFile::remove(q.strPath);
}

} // namespace

BENCHMARK(BM_Tiff16_WriterFirstSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreshBitmap16_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreshBitmap8_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_Tiff16_Writer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_Tiff16_FreeImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_Jpeg8_Writer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_Jpeg8_FreeImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_Png16_Writer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_Png16_FreeImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
