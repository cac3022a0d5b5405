// The averaging denoisers on a 24-megapixel RGB48 picture with 8 threads, beside the
// OpenCV function that does the nearest job on the same 16-bit picture in the same
// run: average denoise against blur (box 3 x 3, the same window) and boxFilter, the
// gap fill (three passes with 3 x 3 medians) against one medianBlur of 3, the
// variance denoise (disc of radius 10) against bilateralFilter of diameter 21,
// erosion and dilation (one pass, 3 x 3) against erode and dilate with a 3 x 3 box;
// the stepped bilateral denoisers at radius 10 (loop step 1: every sample of the
// disc) against bilateralFilter of diameter 21, the colour denoise (radius 8, every
// fourth row and column) against diameter 17; the classified patch denoise (radius-2
// patches, search radius 3) against fastNlMeansDenoising with template 5 and search
// window 7. The gradient sharpen and the artefact removal have no peer doing the same
// job: they stand beside the banded copy.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"

#include <QThread>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#endif

#include <string>

namespace {

constexpr int kThreads = 8;

MP_Params denoiseParams(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    if (n == "MP_calcPixelDeNoiseAverage") {
        p.p[0][0] = 0.1f;
        bench::flatCurve(p, 1);
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelDeNoiseGapfill") {
        p.p[0][0] = 0.25f;
        p.p[1][0] = 0.3f;
        bench::flatCurve(p, 3);
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelDeNoiseVariance") {
        p.p[0][0] = 0.2f; // radius 10: a disc of diameter 21
        p.p[1][0] = 0.25f;
        bench::flatCurve(p, 2);
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelDeNoiseMinMax") {
        p.p[0][0] = 0.5f;
        bench::flatCurve(p, 1);
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelErode" || n == "MP_calcPixelDilate") {
        p.p[0][0] = 0.0f; // one pass of the 3 x 3 window
        p.p[1][0] = 0.75f;
        bench::flatCurve(p, 2);
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelColorClouds" || n == "MP_calcPixelDeNoiseBanding" ||
               n == "MP_calcPixelDeNoiseFlatten" || n == "MP_calcPixelDeNoiseColor") {
        // Radius 10 (colour: 8) whatever the unit multiplier; strength at its default.
        const float k = n == "MP_calcPixelDeNoiseColor" ? 50.0f / 3.0f : (n == "MP_calcPixelDeNoiseFlatten" ? 50.0f : 500.0f);
        const float r = n == "MP_calcPixelDeNoiseColor" ? 8.5f : 10.5f;
        p.p[0][0] = r / (k * p.unit_kernel_multiplier);
        p.p[1][0] = n == "MP_calcPixelDeNoiseFlatten" ? 0.75f : (n == "MP_calcPixelDeNoiseColor" ? 1.0f : 0.5f);
        bench::flatCurve(p, 2);
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelDeNoiseLumClassHD") {
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.223f; // radius-2 patches, search radius 3
        bench::flatCurve(p, 2);
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelGradientHDSharpen") {
        p.p[0][0] = 0.125f;
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.75f;
        bench::flatCurve(p, 4);
        p.p[5][1] = 100.0f;
    } else if (n == "MP_calcPixelRemoveArtifacts") {
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.3f;
        p.p[3][1] = 100.0f;
    } else {
        p.p[0][0] = 1.0f;
        p.p[1][0] = 1.0f;
    }
    return p;
}

struct EngineThreads {
    explicit EngineThreads(int n = kThreads) { MP_UI_Init("./textures/", n); }
    ~EngineThreads() { MP_UI_Init("./textures/", QThread::idealThreadCount()); }
};

void ours(benchmark::State& state, const char* name)
{
    EngineThreads threads;
    bench::runOperator24MP(state, name, denoiseParams);
}

void bandedCopy(benchmark::State& state)
{
    EngineThreads threads;
    bench::BandedCopy24MP(state);
}

#ifdef TK_HAVE_OPENCV
template <class Fn>
void peer(benchmark::State& state, Fn&& fn)
{
    cv::setNumThreads(kThreads);
    auto& pic = bench::picture24MP();
    const cv::Mat src(bench::kHeight, bench::kWidth, CV_16UC3, pic.data());
    cv::Mat dst(src.size(), src.type());
    for (auto _ : state) {
        fn(src, dst);
        benchmark::DoNotOptimize(dst.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void cvBlur3(benchmark::State& s) { peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::blur(a, b, cv::Size(3, 3)); }); }
// bilateralFilter takes 8-bit or float pictures: the 16-bit picture is converted to
// float once, outside the timing. Diameter 21 (radius 10), sigmas on the 0..65535 scale.
void cvBilateral21(benchmark::State& state)
{
    cv::setNumThreads(kThreads);
    auto& pic = bench::picture24MP();
    const cv::Mat src16(bench::kHeight, bench::kWidth, CV_16UC3, pic.data());
    cv::Mat src;
    src16.convertTo(src, CV_32FC3);
    cv::Mat dst(src.size(), src.type());
    for (auto _ : state) {
        cv::bilateralFilter(src, dst, 21, 3276.0, 7.07);
        benchmark::DoNotOptimize(dst.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
void cvBilateral17(benchmark::State& state)
{
    cv::setNumThreads(kThreads);
    auto& pic = bench::picture24MP();
    const cv::Mat src16(bench::kHeight, bench::kWidth, CV_16UC3, pic.data());
    cv::Mat src;
    src16.convertTo(src, CV_32FC3);
    cv::Mat dst(src.size(), src.type());
    for (auto _ : state) {
        cv::bilateralFilter(src, dst, 17, 3276.0, 5.66);
        benchmark::DoNotOptimize(dst.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
void cvNlMeans(benchmark::State& s)
{
    peer(s, [](const cv::Mat& a, cv::Mat& b) {
        cv::fastNlMeansDenoising(a, b, std::vector<float>{1500.0f}, 5, 7, cv::NORM_L1);
    });
}
void cvMedian3(benchmark::State& s) { peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::medianBlur(a, b, 3); }); }
void cvErode3(benchmark::State& s)
{
    peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::erode(a, b, cv::getStructuringElement(cv::MORPH_RECT, {3, 3})); });
}
void cvDilate3(benchmark::State& s)
{
    peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::dilate(a, b, cv::getStructuringElement(cv::MORPH_RECT, {3, 3})); });
}
void cvBox3(benchmark::State& s)
{
    peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::boxFilter(a, b, -1, cv::Size(3, 3)); });
}
#endif

} // namespace

BENCHMARK(bandedCopy)->Name("denoise/bandedCopy")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, DeNoiseAverage, "MP_calcPixelDeNoiseAverage")
    ->Name("denoise/DeNoiseAverage")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, SubDeNoiseAverage, "MP_calcPixelSubDeNoiseAverage")
    ->Name("denoise/SubDeNoiseAverage")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, DeNoiseGapfill, "MP_calcPixelDeNoiseGapfill")
    ->Name("denoise/DeNoiseGapfill")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, DeNoiseVariance, "MP_calcPixelDeNoiseVariance")
    ->Name("denoise/DeNoiseVariance_r10")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, DeNoiseMinMax, "MP_calcPixelDeNoiseMinMax")
    ->Name("denoise/DeNoiseMinMax")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, Erode, "MP_calcPixelErode")->Name("denoise/Erode_1pass")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, Dilate, "MP_calcPixelDilate")->Name("denoise/Dilate_1pass")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, ColorClouds, "MP_calcPixelColorClouds")
    ->Name("denoise/ColorClouds_r10")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, DeNoiseBanding, "MP_calcPixelDeNoiseBanding")
    ->Name("denoise/DeNoiseBanding_r10")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, DeNoiseFlatten, "MP_calcPixelDeNoiseFlatten")
    ->Name("denoise/DeNoiseFlatten_r10")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, DeNoiseColor, "MP_calcPixelDeNoiseColor")
    ->Name("denoise/DeNoiseColor_r8_step4")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, DeNoiseLumClassHD, "MP_calcPixelDeNoiseLumClassHD")
    ->Name("denoise/DeNoiseLumClassHD_K2_L3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, GradientHDSharpen, "MP_calcPixelGradientHDSharpen")
    ->Name("denoise/GradientHDSharpen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, RemoveArtifacts, "MP_calcPixelRemoveArtifacts")
    ->Name("denoise/RemoveArtifacts")->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef TK_HAVE_OPENCV
BENCHMARK(cvBilateral17)->Name("denoise/opencv/bilateralFilter_d17_f32")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvNlMeans)->Name("denoise/opencv/fastNlMeans_t5_s7_L1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvErode3)->Name("denoise/opencv/erode3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvDilate3)->Name("denoise/opencv/dilate3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvMedian3)->Name("denoise/opencv/medianBlur3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvBilateral21)->Name("denoise/opencv/bilateralFilter_d21_f32")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvBlur3)->Name("denoise/opencv/blur3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvBox3)->Name("denoise/opencv/boxFilter3")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
