// The artistic operators on a 24-megapixel RGB48 picture with 8 threads, run by
// kernel name through the processor dispatcher at middle slider values (the
// catalogue gives defaults only for the cell looks and the colour key). Each is
// compared with the banded copy of the same picture (bench::BandedCopy24MP,
// registered by the frame benchmark), the floor that memory alone sets; the drawing
// looks also with OpenCV's pencil sketch (8-bit, its only input) in the same run.
// The particle looks get generated textures in their slots.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_types.h"

#include <string>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#endif

namespace {

void fillTexture(int slot, int w, int h)
{
    if (MP_UI_GetTextureData(slot))
        return;
    MP_UI_AllocTexture(slot, w, h, 6, 0);
    auto* t = reinterpret_cast<uint16_t*>(MP_UI_GetTextureData(slot));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x % 64 - 32, dy = y % 64 - 32;
            const uint16_t v = static_cast<uint16_t>(std::max(0, 65535 - (dx * dx + dy * dy) * 64));
            t[(static_cast<size_t>(y) * w + x) * 3] = t[(static_cast<size_t>(y) * w + x) * 3 + 1] =
                t[(static_cast<size_t>(y) * w + x) * 3 + 2] = v;
        }
}

MP_Params defaults(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    for (int r = 0; r < 5; ++r)
        p.p[r][0] = 0.5f;
    if (n == "MP_calcPixelComicPaint") {
        p.p[0][0] = 0.1f; // radius 5
        p.p[5][1] = 100.0f;
        MP_calcKernelWidths(5, &p);
    } else if (n == "MP_calcPixelPencilPaint" || n == "MP_calcPixelColorPencilPaint") {
        p.previewscalingfactor = 0.2f; // radius 5 (25 at full size)
        bench::flatCurve(p, 2, 1.0f);
        p.p[3][1] = 100.0f;
        MP_calcKernelWidths(5, &p);
    } else if (n == "MP_calcPixelPopart") {
        p.p[0][0] = 0.12f;
        p.p[5][1] = 100.0f;
    } else if (n == "MP_calcPixelPsycho") {
        bench::flatCurve(p, 3, 1.0f);
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelStars") {
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.1f;
        p.p[3][1] = 0.5f;
        p.p[5][1] = 100.0f;
    } else if (n == "MP_calcPixelReflection") {
        p.p[3][1] = 0.5f;
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelRain" || n == "MP_calcPixelHatching") {
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelLightPaint") {
        p.p[5][1] = 100.0f;
    } else if (n == "MP_calcPixelSnow") {
        fillTexture(32, 576, 640);
        p.p[0][0] = 0.1f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelAirBubbles") {
        for (int s = 40; s < 46; ++s)
            fillTexture(s, 128, 128);
        p.p[4][1] = 0.8f;
        p.p[5][1] = 100.0f;
    } else if (n == "MP_calcPixelSinCity" || n == "MP_calcPixelInvSinCity") {
        bench::flatCurve(p, 0, 0.5f);
        p.p[0][9] = 1.0f;
        p.p[1][2] = 0.43f;
        p.p[1][3] = 0.2f;
        p.p[1][4] = 0.2f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelC64") {
        p.p[0][0] = 0.2222f;
        p.p[1][1] = 100.0f;
    } else if (n == "MP_calcPixelHalftone") {
        p.p[0][0] = 0.49f;
        p.p[3][1] = 100.0f;
    }
    return p;
}

void artistic(benchmark::State& state, const char* name)
{
    bench::runOperator24MP(state, name, defaults);
}

#ifdef TK_HAVE_OPENCV
// OpenCV's pencil sketch (domain transform filter, 8-bit colour only) on the same
// picture brought to 8 bits once, outside the timing.
void cvPencilSketch(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat rgb16(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat rgb8, grey, colour;
    rgb16.convertTo(rgb8, CV_8UC3, 1.0 / 257.0);
    for (auto _ : state) {
        cv::pencilSketch(rgb8, grey, colour, 60.0f, 0.07f, 0.02f);
        benchmark::DoNotOptimize(colour.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(cvPencilSketch)->Name("artistic/peer/pencilSketch")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

#define TK_ARTISTIC_BENCH(op)                                                                                      \
    BENCHMARK_CAPTURE(artistic, op, "MP_calcPixel" #op)->Unit(benchmark::kMillisecond)->UseRealTime()

TK_ARTISTIC_BENCH(ComicPaint);
TK_ARTISTIC_BENCH(PencilPaint);
TK_ARTISTIC_BENCH(ColorPencilPaint);
TK_ARTISTIC_BENCH(Popart);
TK_ARTISTIC_BENCH(Psycho);
TK_ARTISTIC_BENCH(Stars);
TK_ARTISTIC_BENCH(Reflection);
TK_ARTISTIC_BENCH(Rain);
TK_ARTISTIC_BENCH(Hatching);
TK_ARTISTIC_BENCH(LightPaint);
TK_ARTISTIC_BENCH(Snow);
TK_ARTISTIC_BENCH(AirBubbles);
TK_ARTISTIC_BENCH(SinCity);
TK_ARTISTIC_BENCH(InvSinCity);
TK_ARTISTIC_BENCH(C64);
TK_ARTISTIC_BENCH(Halftone);
