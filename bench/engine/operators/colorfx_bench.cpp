// The colour effect operators on a 24-megapixel RGB48 picture with 8 threads, run by
// kernel name through the processor dispatcher at their catalogue defaults. The
// peer of the chromatic aberration correction is OpenCV's remap of the two outer
// channels with the same scale (the usual lateral correction); the others compare
// with the banded copy of the same picture (bench::BandedCopy24MP, registered by the
// frame benchmark), the floor that memory alone sets.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"

#include <string>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

MP_Params defaults(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    if (n == "MP_calcPixelUnderWater") {
        p.p[0][0] = 0.3f;
        p.p[1][1] = 100.0f;
    } else if (n == "MP_calcPixelColorSolarize") {
        p.p[0][0] = 0.2f;
        p.p[1][1] = 100.0f;
    } else if (n == "MP_calcPixelColorTint") {
        p.p[0][0] = 0.1f;
        bench::flatCurve(p, 1, 1.0f);
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelRedEyes") {
        p.p[0][0] = 0.5f;
        p.p[1][1] = 100.0f;
    } else if (n == "MP_calcPixelWeighedRGB") {
        p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.05f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelRetinex") {
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.8f;
        p.p[2][0] = 0.3f;
        bench::flatCurve(p, 5, 1.0f);
        p.p[6][1] = 100.0f;
    } else if (n == "MP_calcPixelAddGrain") {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.1f;
        bench::flatCurve(p, 2, 1.0f);
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelChromaticAberration") {
        p.p[0][0] = 0.4f;
        p.p[1][0] = 0.5f;
        p.p[2][1] = 100.0f;
    }
    return p;
}

void colourEffect(benchmark::State& state, const char* name)
{
    bench::runOperator24MP(state, name, defaults);
}

#ifdef TK_HAVE_OPENCV
// Lateral chromatic aberration correction as commonly done: red and blue scaled
// about the centre by their own factor (bilinear remap), green kept; 8 threads.
void cvRemapOuterChannels(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat rgb(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    std::vector<cv::Mat> planes;
    cv::split(rgb, planes);
    cv::Mat mapXR(bench::kHeight, bench::kWidth, CV_32FC1), mapYR(bench::kHeight, bench::kWidth, CV_32FC1);
    cv::Mat mapXB(bench::kHeight, bench::kWidth, CV_32FC1), mapYB(bench::kHeight, bench::kWidth, CV_32FC1);
    const float cx = bench::kWidth * 0.5f, cy = bench::kHeight * 0.5f;
    for (int y = 0; y < bench::kHeight; ++y)
        for (int x = 0; x < bench::kWidth; ++x) {
            mapXR.at<float>(y, x) = cx + (x - cx) * 1.0005f;
            mapYR.at<float>(y, x) = cy + (y - cy) * 1.0005f;
            mapXB.at<float>(y, x) = cx + (x - cx) * 0.9995f;
            mapYB.at<float>(y, x) = cy + (y - cy) * 0.9995f;
        }
    cv::Mat r, b, out;
    for (auto _ : state) {
        cv::split(rgb, planes);
        cv::remap(planes[0], r, mapXR, mapYR, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        cv::remap(planes[2], b, mapXB, mapYB, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        const cv::Mat merged[] = {r, planes[1], b};
        cv::merge(merged, 3, out);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(cvRemapOuterChannels)->Name("colorfx/peer/remapOuterChannels")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

#define TK_COLORFX_BENCH(op)                                                                                       \
    BENCHMARK_CAPTURE(colourEffect, op, "MP_calcPixel" #op)->Unit(benchmark::kMillisecond)->UseRealTime()

TK_COLORFX_BENCH(UnderWater);
TK_COLORFX_BENCH(ColorSolarize);
TK_COLORFX_BENCH(ColorTint);
TK_COLORFX_BENCH(RedEyes);
TK_COLORFX_BENCH(WeighedRGB);
TK_COLORFX_BENCH(Retinex);
TK_COLORFX_BENCH(AddGrain);
TK_COLORFX_BENCH(ChromaticAberration);
