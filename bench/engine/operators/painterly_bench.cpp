// The chained looks on a 24-megapixel RGB48 picture with 8 threads, run by kernel
// name through the processor dispatcher. Each is compared with the banded copy of
// the same picture (bench::BandedCopy24MP), and the composites with the sum of the
// operators they chain, run alone in the same program with the same rows (each look
// is followed by its "lookSteps" twin), so that the ratio look / steps is the
// composite's own overhead (private picture, record copies, final pass). The peer is
// OpenCV's per-pixel 16-bit linear tone change (convertTo with gain and offset), the
// least any tone look must spend.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/operators/color/color_fronts.h"
#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/painterly/composite.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

void plain(MP_Params& p, int row)
{
    p.p[row][0] = 0.0f;
    p.p[row][1] = 100.0f;
}

MP_Params defaults(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    auto sliders = [&](std::initializer_list<float> v, int combo) {
        int k = 0;
        for (float s : v)
            p.p[k++][0] = s;
        plain(p, combo);
    };
    if (n == "MP_calcPixelYeartime") sliders({0.8f}, 1);
    else if (n == "MP_calcPixelPolfilter") sliders({0.5f, 0.5f, 0.5f}, 3);
    else if (n == "MP_calcPixelBWcorrection") sliders({0.7f, 0.6f, 0.5f, 0.2f, 0.4f, 0.5f, 0.5f, 0.5f}, 8);
    else if (n == "MP_calcPixelWeighedBW") sliders({0.2f}, 1);
    else if (n == "MP_calcPixelHistogramEqualize") sliders({1.0f}, 1);
    else if (n == "MP_calcPixelDynamicLuminance") sliders({0.75f, 0.5f}, 2);
    else if (n == "MP_calcPixelStyleButtercream") { sliders({0.5f, 0.5f, 0.1f}, 4); p.p[3][2] = 0.63f, p.p[3][3] = 0.4f, p.p[3][4] = 0.4f; }
    else if (n == "MP_calcPixelStyleHolga") { sliders({0.75f, 0.5f, 0.25f, 0.5f}, 4); p.p[3][1] = 0.5f; }
    else if (n == "MP_calcPixelStyleOrton") sliders({0.5f, 0.5f, 0.1f}, 3);
    else if (n == "MP_calcPixelStyleLomo") { sliders({0.5f, 0.5f, 0.15f, 0.5f}, 4); p.p[3][1] = 0.5f; }
    else if (n == "MP_calcPixelStyleDragan") sliders({0.5f, 0.5f, 0.5f, 0.5f}, 4);
    else if (n == "MP_calcPixelStyleLithPrint") { sliders({0.75f, 0.5f, 0.4f}, 4); p.p[3][2] = 0.98f, p.p[3][3] = 0.82f, p.p[3][4] = 0.63f; }
    else if (n == "MP_calcPixelStyleInfrared") sliders({0.6f, 0.5f, 0.0f}, 3);
    else if (n == "MP_calcPixelStyleHighKey") sliders({0.5f, 0.25f, 0.15f, 0.5f, 0.0f}, 5);
    else if (n == "MP_calcPixelStyleLowKey") sliders({0.5f, 0.25f, 0.4f, 0.5f}, 4);
    else if (n == "MP_calcPixelStyleCross") sliders({0.5f, 0.5f, 0.5f, 0.55f, 0.2f, 0.3f}, 6);
    else if (n == "MP_calcPixelStyleIndianSummer") sliders({0.6f, 0.55f, 0.65f, 0.0f, 0.0f}, 5);
    else if (n == "MP_calcPixelFotoMosaik") sliders({0.75f, 0.56f, 0.5f}, 3);
    else if (n == "MP_calcPixelPainting") sliders({0.5f, 0.5f}, 2);
    else if (n == "MP_calcPixelOelbild") { sliders({0.2f, 0.5f, 0.3f}, 4); p.p[3][0] = 0.2f, p.p[3][1] = 0.2f; }
    else if (n == "MP_calcPixelPaintbrush") { sliders({0.0f, 0.5f, 0.4f, 0.6f, 0.5f, 0.5f}, 7); p.p[6][0] = 0.6f, p.p[6][1] = 0.4f; }
    else if (n == "MP_calcPixelChalkPaint") { sliders({0.0f, 0.75f, 0.5f, 1.0f, 0.0f}, 6); p.p[5][2] = 0.05f, p.p[5][3] = 0.25f, p.p[5][4] = 0.2f; }
    else if (n == "MP_calcPixelBubble") { sliders({0.25f, 0.5f}, 3); p.p[2][0] = 0.65f, p.p[2][1] = 0.35f; }
    return p;
}

// The brush and chalk textures come with the program's texture set, which the
// benchmark does not load: slots without a texture get a small one of their own.
void textures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!MP_UI_GetTextureData(440)) {
        MP_UI_AllocTexture(440, 64, 64, 6, 0);
        auto* t = reinterpret_cast<uint16_t*>(MP_UI_GetTextureData(440));
        for (int y = 0; t && y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
                t[(y * 64 + x) * 3] = t[(y * 64 + x) * 3 + 2] = 0;
                t[(y * 64 + x) * 3 + 1] = d < 1.0f ? static_cast<uint16_t>(65535.0f * (1.0f - d * d)) : 0;
            }
    }
    if (!MP_UI_GetTextureData(510)) {
        MP_UI_AllocTexture(510, 64, 64, 3, 0);
        auto* t = MP_UI_GetTextureData(510);
        for (int i = 0; t && i < 64 * 64 * 3; ++i)
            t[i] = static_cast<unsigned char>(128 + 100 * std::sin(i * 0.37f));
    }
}

void painterlyLook(benchmark::State& state, const char* name)
{
    textures();
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        MP_Params p = defaults(name);
        if (MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &p, -1, 0.0f, 1.0f) !=
            MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

// A look whose layer rows ask for a blend (60 % opacity): its steps then work on the
// private picture, which the final pass blends over the source.
void painterlyLayered(benchmark::State& state, const char* name, int comboRow)
{
    textures();
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        MP_Params p = defaults(name);
        p.p[comboRow][1] = 60.0f;
        if (MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &p, -1, 0.0f, 1.0f) !=
            MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

// The chained operators alone, with exactly the rows the look gives them: one run of
// the look records its steps (front and rows), then the steps are run by themselves,
// the first from the source into a work picture, the others in place on it. The
// weighed black and white point and the histogram equalisation hand a computed record
// to one operator; their step is that operator with the record the look left.
struct Step {
    ptc::Front front;
    MP_Params rows;
};
std::vector<Step>* g_recorded = nullptr;
void record(ptc::Front front, const MP_Params& rows) { g_recorded->push_back({front, rows}); }

std::vector<Step> recordSteps(const char* name)
{
    textures();
    std::vector<Step> steps;
    MP_Params p = defaults(name);
    g_recorded = &steps;
    ptc::g_StepWatch = &record;
    MP_UI_SetRandomSeed(1);
    MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, bench::picture24MP().data(), bench::output24MP(), 6, 6, &p,
                     -1, 0.0f, 1.0f);
    ptc::g_StepWatch = nullptr;
    g_recorded = nullptr;
    const std::string n = name;
    if (n == "MP_calcPixelWeighedBW")
        steps.push_back({&MP_calcPixelbwpoint, p});
    else if (n == "MP_calcPixelHistogramEqualize")
        steps.push_back({&MP_calcPixelGradationLagrange, p});
    return steps;
}

void lookSteps(benchmark::State& state, const char* name)
{
    const std::vector<Step> chain = recordSteps(name);
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* work = bench::buffer(1, src.size());
    for (auto _ : state) {
        bool first = true;
        for (const Step& s : chain) {
            MP_Params rows = s.rows;
            s.front(bench::kWidth, bench::kHeight, first ? src.data() : work, work, 6, 6, &rows);
            first = false;
        }
        benchmark::DoNotOptimize(work);
    }
    state.counters["steps"] = static_cast<double>(chain.size());
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

// What a composite adds to its steps when it blends: a private 24-megapixel picture
// taken from the heap and freed on every run, first written by its first step
// (fresh pages), plainly and as the looks take it (with the 2 MB page hint).
void freshPicture(benchmark::State& state, bool asTheLooks)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    for (auto _ : state) {
        auto* pic = asTheLooks ? ptc::allocPicture(bench::kWidth, bench::kHeight)
                               : static_cast<uint16_t*>(std::malloc(src.size() * sizeof(uint16_t)));
        bench::bandedCopy(src.data(), pic, bench::kWidth, bench::kHeight);
        benchmark::DoNotOptimize(pic);
        std::free(pic);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK_CAPTURE(freshPicture, plain, false)->Name("painterly/floor/freshPrivatePicture")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(freshPicture, looks, true)->Name("painterly/floor/freshPrivatePictureAsTheLooksTakeIt")->Unit(benchmark::kMillisecond)->UseRealTime();



#ifdef TK_HAVE_OPENCV
void cvLinearTone(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat rgb(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out(bench::kHeight, bench::kWidth, CV_16UC3, bench::output24MP());
    for (auto _ : state) {
        rgb.convertTo(out, CV_16UC3, 1.1, -1000.0);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(cvLinearTone)->Name("painterly/peer/linearTone")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

#define TK_PAINTERLY_BENCH(op)                                                                                     \
    BENCHMARK_CAPTURE(painterlyLook, op, "MP_calcPixel" #op)->Unit(benchmark::kMillisecond)->UseRealTime()
// A chained look and its steps alone, one after the other in the same run. Beside the
// wall time, the CPU column holds the processor time of all the program's threads,
// which a machine shared with other work disturbs far less.
#define TK_PAINTERLY_CHAIN_BENCH(op)                                                                               \
    BENCHMARK_CAPTURE(painterlyLook, op, "MP_calcPixel" #op)                                                       \
        ->Unit(benchmark::kMillisecond)                                                                            \
        ->MeasureProcessCPUTime()                                                                                  \
        ->UseRealTime();                                                                                           \
    BENCHMARK_CAPTURE(lookSteps, op, "MP_calcPixel" #op)                                                           \
        ->Unit(benchmark::kMillisecond)                                                                            \
        ->MeasureProcessCPUTime()                                                                                  \
        ->UseRealTime()
TK_PAINTERLY_CHAIN_BENCH(Yeartime);
TK_PAINTERLY_CHAIN_BENCH(Polfilter);
TK_PAINTERLY_CHAIN_BENCH(BWcorrection);
TK_PAINTERLY_CHAIN_BENCH(WeighedBW);
TK_PAINTERLY_CHAIN_BENCH(HistogramEqualize);
TK_PAINTERLY_CHAIN_BENCH(DynamicLuminance);
TK_PAINTERLY_CHAIN_BENCH(StyleButtercream);
TK_PAINTERLY_CHAIN_BENCH(StyleHolga);
TK_PAINTERLY_CHAIN_BENCH(StyleOrton);
TK_PAINTERLY_CHAIN_BENCH(StyleLomo);
TK_PAINTERLY_CHAIN_BENCH(StyleDragan);
TK_PAINTERLY_CHAIN_BENCH(StyleLithPrint);
TK_PAINTERLY_CHAIN_BENCH(StyleInfrared);
TK_PAINTERLY_CHAIN_BENCH(StyleHighKey);
TK_PAINTERLY_CHAIN_BENCH(StyleLowKey);
TK_PAINTERLY_CHAIN_BENCH(StyleCross);
TK_PAINTERLY_CHAIN_BENCH(StyleIndianSummer);
BENCHMARK_CAPTURE(painterlyLayered, DynamicLuminance, "MP_calcPixelDynamicLuminance", 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(painterlyLayered, Polfilter, "MP_calcPixelPolfilter", 3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(painterlyLayered, StyleCross, "MP_calcPixelStyleCross", 6)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
TK_PAINTERLY_BENCH(Bubble);
TK_PAINTERLY_BENCH(Painting);
TK_PAINTERLY_BENCH(Oelbild);
TK_PAINTERLY_BENCH(Paintbrush);
TK_PAINTERLY_BENCH(ChalkPaint);
TK_PAINTERLY_BENCH(FotoMosaik);
