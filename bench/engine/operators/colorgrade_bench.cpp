// The colour grading operators on a 24-megapixel RGB48 picture with 8 threads, run
// by kernel name through the processor dispatcher at their catalogue defaults.
// Peers in the same run: OpenCV's grey conversion for the greyscale operator, and
// a luminance histogram by OpenCV (grey conversion, calcHist) plus a gain-table
// pass for the percentile points. The others compare with the banded copy of the
// same picture (bench::BandedCopy24MP, registered by the frame benchmark), the
// floor that memory alone sets.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"

#include <cstring>
#include <string>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Catalogue defaults of each operator (a non-flat mask where the mask is the work).
MP_Params defaults(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    if (n == "MP_calcPixelGreyscale" || n == "MP_calcPixelHueShift" || n == "MP_calcPixelHueExpose") {
        for (int r = 0; r < 6; ++r)
            p.p[r][0] = 0.5f;
        if (n == "MP_calcPixelHueShift")
            p.p[0][0] = 0.8333333f;
        p.p[6][1] = 100.0f;
    } else if (n == "MP_calcPixelColorFilter") {
        p.p[1][0] = 0.3f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelColorIntensity") {
        p.p[0][0] = 0.5625f;
        bench::flatCurve(p, 1);
        p.p[1][1] = 0.8f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelOriginalBlend") {
        p.p[0][0] = 0.75f;
        bench::flatCurve(p, 1);
        p.p[1][1] = 0.5f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelColorMix") {
        p.p[0][0] = 0.5f;
        p.p[1][2] = 0.9f;
        p.p[1][3] = 0.7f;
        p.p[1][4] = 0.3f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelpercentbwpoint") {
        p.p[1][0] = 0.5f;
        p.p[2][0] = 1.0f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelLightShadow") {
        p.p[0][0] = 1.0f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.5f;
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelColorLightShadow") {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.5f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelWhitebalance") {
        p.p[0][2] = 0.9f;
        p.p[0][3] = 0.8f;
        p.p[0][4] = 0.7f;
        p.p[1][1] = 100.0f;
    } else if (n == "MP_calcPixelBleachBypass") {
        p.p[0][0] = 0.25f;
        p.p[1][0] = 0.5f;
        bench::flatCurve(p, 2);
        p.p[2][1] = 0.7f;
        p.p[3][1] = 100.0f;
    }
    return p;
}

void colourGrade(benchmark::State& state, const char* name)
{
    bench::runOperator24MP(state, name, defaults);
}

#ifdef TK_HAVE_OPENCV
// The peer of the greyscale operator: OpenCV's conversion of the 16-bit RGB picture
// to one grey channel, with the same 8 threads.
void cvGrey(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat rgb(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat grey;
    for (auto _ : state) {
        cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
        benchmark::DoNotOptimize(grey.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

// The peer of the percentile points: grey conversion and a 65536-bin histogram by
// OpenCV, then one pass that scales every pixel by a gain looked up by its grey value.
void cvHistogramAndGain(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat rgb(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out(bench::kHeight, bench::kWidth, CV_16UC3);
    cv::Mat grey, hist;
    std::vector<float> gain(65536);
    const int channels[] = {0};
    const int bins[] = {65536};
    const float range[] = {0.0f, 65536.0f};
    const float* ranges[] = {range};
    for (auto _ : state) {
        cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
        cv::calcHist(&grey, 1, channels, cv::Mat(), hist, 1, bins, ranges);
        double sum = 0.0;
        for (int i = 0; i < 65536; ++i) {
            sum += hist.at<float>(i);
            gain[static_cast<size_t>(i)] = static_cast<float>(0.5 + 0.5 * sum / (double(bench::kWidth) * bench::kHeight));
        }
        cv::parallel_for_(cv::Range(0, bench::kHeight), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const uint16_t* g = grey.ptr<uint16_t>(y);
                const uint16_t* s = rgb.ptr<uint16_t>(y);
                uint16_t* d = out.ptr<uint16_t>(y);
                for (int x = 0; x < bench::kWidth; ++x) {
                    const float f = gain[g[x]];
                    for (int c = 0; c < 3; ++c) {
                        const float v = s[3 * x + c] * f;
                        d[3 * x + c] = static_cast<uint16_t>(v < 65535.0f ? v : 65535.0f);
                    }
                }
            }
        });
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(cvGrey)->Name("colorgrade/peer/cvtColorGrey")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvHistogramAndGain)->Name("colorgrade/peer/calcHistGain")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

#define TK_COLORGRADE_BENCH(op)                                                                                    \
    BENCHMARK_CAPTURE(colourGrade, op, "MP_calcPixel" #op)->Unit(benchmark::kMillisecond)->UseRealTime()

TK_COLORGRADE_BENCH(Greyscale);
TK_COLORGRADE_BENCH(percentbwpoint);
TK_COLORGRADE_BENCH(ColorFilter);
TK_COLORGRADE_BENCH(Whitebalance);
TK_COLORGRADE_BENCH(ColorMix);
TK_COLORGRADE_BENCH(ColorIntensity);
TK_COLORGRADE_BENCH(OriginalBlend);
TK_COLORGRADE_BENCH(BleachBypass);
TK_COLORGRADE_BENCH(HueShift);
TK_COLORGRADE_BENCH(HueExpose);
TK_COLORGRADE_BENCH(LightShadow);
TK_COLORGRADE_BENCH(ColorLightShadow);
