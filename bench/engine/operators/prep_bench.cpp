// The preparation operators on a 24-megapixel RGB48 picture with 8 threads, each
// beside the OpenCV function that does the same job on the same 16-bit picture in
// the same run: median against medianBlur, the luminance HD patch denoise against
// fastNlMeansDenoising (16-bit, NORM_L1; template 5 x 5 for the radius-2 diamond,
// search 7 x 7 for the radius-3 diamond), sharpen against GaussianBlur + addWeighted
// of radius 1, channel exchange and colour-space conversion against cvtColor.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/operators/prep/mp_prep.h"

#include <QThread>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#endif

#include <cstring>

namespace {

constexpr int kThreads = 8;

void flatCurve(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = 1.0f;
    }
}

MP_Params prepParams(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    if (n == "MP_calcPixelDeNoiseMedian" || n == "MP_calcPixelSharpen") {
        p.p[0][0] = n == "MP_calcPixelSharpen" ? 0.5f : 1.0f;
        flatCurve(p, 1);
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelColorExchange") {
        p.p[0][0] = 1.0f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelColorSpaceConversion") {
        for (int i = 0; i < 9; ++i) {
            p.p[3][i] = MP_SRGBToXYZ[i];
            p.p[4][i] = MP_ColorSpaces[1].xyzToRgb[i];
        }
    } else if (n.find("UHD") != std::string::npos) {
        // The catalogue defaults of the UHD pair (quality 0.5: K = 2, L = 15).
        p.p[0][0] = n.find("Sharpen") != std::string::npos ? 0.5f : 0.3f;
        p.p[1][0] = 0.5f;
        flatCurve(p, 2);
        p.p[3][1] = 100.0f;
    } else {
        // The patch operators at their catalogue defaults (quality 3: K = 2, L = 3).
        p.p[0][0] = n.find("Sharpen") != std::string::npos ? 0.5f : 0.3f;
        p.p[1][0] = 0.223f;
        flatCurve(p, 2);
        p.p[3][1] = 100.0f;
    }
    return p;
}

struct EngineThreads {
    explicit EngineThreads(int n = kThreads) { MP_UI_Init("./textures/", n); }
    ~EngineThreads() { MP_UI_Init("./textures/", QThread::idealThreadCount()); }
};

// share: the median's share in place of its bench value (negative keeps it).
void oursOn(benchmark::State& state, const char* name, int threadCount, float share = -1.0f)
{
    EngineThreads threads(threadCount);
    const auto& src = bench::picture24MP();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state) {
        MP_Params p = prepParams(name);
        if (share >= 0.0f)
            p.p[0][0] = share;
        if (MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f) !=
            MP_SUCCESS)
            state.SkipWithError("front failed");
        benchmark::DoNotOptimize(dst.data());
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void ours(benchmark::State& state, const char* name) { oursOn(state, name, kThreads); }

// The iterated luminance denoise as the chain runs it with the iteration slider at
// its maximum and the catalogue's strength 0.3 and quality 0.223: 165 runs in place,
// each with the strength times 0.9659 and the quality halved, all but the last at
// normal blend and full opacity.
void iteratedDenoise(benchmark::State& state)
{
    EngineThreads threads(kThreads);
    const auto& src = bench::picture24MP();
    uint16_t* pic = bench::output24MP();
    const char* name = "MP_calcPixelDeNoiseLumIterHD";
    MP_Params kept = bench::runParams(name);
    kept.p[0][0] = 0.3f;
    kept.p[1][0] = 0.223f;
    kept.p[2][0] = 1.0f;
    flatCurve(kept, 3);
    kept.p[4][1] = 100.0f;
    int L = 1;
    float s = kept.p[0][0];
    for (int k = 1; k <= 200; ++k) {
        if (s > 0.001f)
            L = k;
        s *= 0.9659f;
    }
    for (auto _ : state) {
        std::memcpy(pic, src.data(), src.size() * sizeof(uint16_t));
        float sk = kept.p[0][0], qk = kept.p[1][0];
        for (int k = 1; k <= L; ++k) {
            MP_Params p = kept;
            p.p[0][0] = sk;
            p.p[1][0] = qk;
            if (MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, pic, pic, 6, 6, &p, -1, 0.0f, 1.0f) != MP_SUCCESS)
                state.SkipWithError("front failed");
            sk *= 0.9659f;
            qk *= 0.5f;
        }
        benchmark::DoNotOptimize(pic);
    }
    state.counters["runs"] = L;
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
// One thread on each side: the cost per core, less exposed to a busy machine's scheduling.
void oursSingle(benchmark::State& state, const char* name) { oursOn(state, name, 1); }
// The median at a share below 1: the medians go through the chunk scratch and are
// mixed with the centre.
void medianMixSingle(benchmark::State& state) { oursOn(state, "MP_calcPixelDeNoiseMedian", 1, 0.6f); }

void bandedCopy(benchmark::State& state)
{
    EngineThreads threads;
    bench::BandedCopy24MP(state);
}

#ifdef TK_HAVE_OPENCV
cv::Mat pictureMat()
{
    auto& src = bench::picture24MP();
    return cv::Mat(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
}

template <class Fn>
void peer(benchmark::State& state, Fn&& fn, int threadCount = kThreads)
{
    cv::setNumThreads(threadCount);
    const cv::Mat src = pictureMat();
    cv::Mat dst(src.size(), src.type());
    for (auto _ : state) {
        fn(src, dst);
        benchmark::DoNotOptimize(dst.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void cvMedian3(benchmark::State& s) { peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::medianBlur(a, b, 3); }); }
void cvMedian5(benchmark::State& s) { peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::medianBlur(a, b, 5); }); }
void cvNlMeans(benchmark::State& s)
{
    peer(s, [](const cv::Mat& a, cv::Mat& b) {
        cv::fastNlMeansDenoising(a, b, std::vector<float>{1500.0f}, 5, 7, cv::NORM_L1);
    });
}
void cvMedian3Single(benchmark::State& s)
{
    peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::medianBlur(a, b, 3); }, 1);
}
void cvNlMeansSingle(benchmark::State& s)
{
    peer(s, [](const cv::Mat& a, cv::Mat& b) {
        cv::fastNlMeansDenoising(a, b, std::vector<float>{1500.0f}, 5, 7, cv::NORM_L1);
    }, 1);
}
void cvSharpen(benchmark::State& s)
{
    peer(s, [](const cv::Mat& a, cv::Mat& b) {
        cv::Mat blur;
        cv::GaussianBlur(a, blur, cv::Size(3, 3), 0.0);
        cv::addWeighted(a, 1.5, blur, -0.5, 0.0, b);
    });
}
void cvSwap(benchmark::State& s) { peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::cvtColor(a, b, cv::COLOR_RGB2BGR); }); }
void cvXYZ(benchmark::State& s) { peer(s, [](const cv::Mat& a, cv::Mat& b) { cv::cvtColor(a, b, cv::COLOR_RGB2XYZ); }); }
#endif

} // namespace

#define TK_PREP_BENCH(front)                                                                                       \
    BENCHMARK_CAPTURE(ours, front, "MP_calcPixel" #front)->Name("prep/" #front)->Unit(benchmark::kMillisecond)->UseRealTime()

BENCHMARK(bandedCopy)->Name("prep/bandedCopy")->Unit(benchmark::kMillisecond)->UseRealTime();
TK_PREP_BENCH(DeNoiseMedian);
TK_PREP_BENCH(DeNoiseLumHD);
TK_PREP_BENCH(DeNoiseHD);
TK_PREP_BENCH(HDLumSharpen);
TK_PREP_BENCH(DeNoiseLumUHD);
TK_PREP_BENCH(UHDLumSharpen);
BENCHMARK(iteratedDenoise)->Name("prep/DeNoiseLumIterHD_200iterations")->Unit(benchmark::kMillisecond)->UseRealTime();
TK_PREP_BENCH(Sharpen);
TK_PREP_BENCH(ColorExchange);
TK_PREP_BENCH(ColorSpaceConversion);
BENCHMARK_CAPTURE(oursSingle, DeNoiseMedian, "MP_calcPixelDeNoiseMedian")
    ->Name("prep/1thread/DeNoiseMedian")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(medianMixSingle)->Name("prep/1thread/DeNoiseMedian_share0.6")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(oursSingle, DeNoiseLumHD, "MP_calcPixelDeNoiseLumHD")
    ->Name("prep/1thread/DeNoiseLumHD")->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef TK_HAVE_OPENCV
BENCHMARK(cvMedian3Single)->Name("prep/1thread/opencv/medianBlur3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvNlMeansSingle)->Name("prep/1thread/opencv/fastNlMeans_t5_s7_L1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvMedian3)->Name("prep/opencv/medianBlur3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvMedian5)->Name("prep/opencv/medianBlur5")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvNlMeans)->Name("prep/opencv/fastNlMeans_t5_s7_L1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvSharpen)->Name("prep/opencv/GaussianBlur3_addWeighted")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvSwap)->Name("prep/opencv/cvtColor_RGB2BGR")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvXYZ)->Name("prep/opencv/cvtColor_RGB2XYZ")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
