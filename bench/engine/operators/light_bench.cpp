// The light operators on a 24-megapixel RGB48 picture with 8 threads, each beside
// the peer that does the nearest job:
// - Gaussian smoothing (four box passes of radius R / 4) against OpenCV's
//   GaussianBlur at the same standard deviation, for R = 10 and R = 50;
// - bilateral smoothing (channel smoothing, radius 10, every sample weighted by a
//   Gaussian of its offset and a reciprocal of its luminance difference) against
//   OpenCV's bilateralFilter of diameter 21 on the same picture as floats (the peer
//   takes no 16-bit pictures);
// - local contrast (bilateral mean of the luminances, radius 10 and 50) against
//   OpenCV's CLAHE on the 16-bit luminance plane with a 60 x 40 tile grid (tiles of
//   100 x 100 pixels, the span of the radius-50 window): both raise local contrast,
//   CLAHE by clipped histogram equalisation per tile with bilinear blending between
//   tiles (a fixed cost a pixel), local contrast by a weighted mean over every
//   lattice point of its window (a cost that grows with the window's area).
// The banded parallel copy of the same picture is the floor.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/light/light_fronts.h"

#include <cmath>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kThreads = 8;

// The benchmark program starts the engine with the machine's thread count (8 here).
void engineStart() {}

// The slider of Gaussian smoothing that gives blur radius R on the picture.
float gaussSlider(int R)
{
    const float target = (static_cast<float>(R) + 0.5f) / (static_cast<float>(std::min(bench::kWidth, bench::kHeight)) * 0.48f);
    return std::pow(target, 1.0f / 1.3f);
}

// Standard deviation of four box passes of 2r taps each, r = R / 4.
double boxSigma(int R)
{
    const double taps = 2.0 * (R / 4);
    return std::sqrt(4.0 * (taps * taps - 1.0) / 12.0);
}

void runKernel(benchmark::State& state, const char* name, MP_Params p)
{
    engineStart();
    const std::vector<uint16_t>& src = bench::picture24MP();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state) {
        MP_Params q = p;
        if (MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst.data(), 6, 6, &q, -1, 0.0f, 1.0f) !=
            MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst.data());
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

MP_Params withRadius(const char* name, float slider, int comboRow, int splineRow)
{
    MP_Params p = bench::runParams(name);
    p.p[0][0] = slider;
    p.p[comboRow][1] = 100.0f;
    if (splineRow >= 0)
        for (int i = 0; i < 6; ++i) {
            p.p[splineRow][2 * i] = i * 0.2f;
            p.p[splineRow][2 * i + 1] = 1.0f;
        }
    const int r = static_cast<int>(slider * 500.0f);
    MP_calcKernelWidths(r < 1 ? 1 : r, &p);
    return p;
}

void GaussSmooth(benchmark::State& state)
{
    MP_Params p = bench::runParams("MP_calcPixelGaussSmooth");
    p.p[0][0] = gaussSlider(static_cast<int>(state.range(0)));
    p.p[1][1] = 100.0f;
    state.counters["sigma"] = boxSigma(static_cast<int>(state.range(0)));
    runKernel(state, "MP_calcPixelGaussSmooth", p);
}

// What bounds Gaussian smoothing: the engine's four-pass box blur of a copy alone.
void BoxBlurAlone(benchmark::State& state)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    std::vector<uint16_t> copy(src.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), src.data(), src.size() * sizeof(uint16_t));
        MP_calcBoxBlurRGB48MT(static_cast<int>(state.range(0)), 4, bench::kWidth, bench::kHeight, copy.data(),
                              copy.data(), 6, 6);
        benchmark::DoNotOptimize(copy.data());
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void ChannelSmooth(benchmark::State& state)
{
    MP_Params p = withRadius("MP_calcPixelChannelSmooth", 0.0201f, 4, -1);
    p.p[1][0] = p.p[2][0] = p.p[3][0] = 1.0f;
    runKernel(state, "MP_calcPixelChannelSmooth", p);
}

void LocalContrast(benchmark::State& state)
{
    MP_Params p = withRadius("MP_calcPixelLocalContrast", static_cast<float>(state.range(0)) / 500.0f + 0.0001f, 3, 2);
    p.p[1][0] = 0.5f;
    runKernel(state, "MP_calcPixelLocalContrast", p);
}

void SoftContrast(benchmark::State& state)
{
    MP_Params p = bench::runParams("MP_calcPixelSoftContrast");
    p.p[0][0] = 0.75f;
    p.p[1][0] = 0.375f;
    p.p[3][1] = 100.0f;
    for (int i = 0; i < 6; ++i) {
        p.p[2][2 * i] = i * 0.2f;
        p.p[2][2 * i + 1] = 1.0f;
    }
    engineStart();
    const std::vector<uint16_t>& src = bench::picture24MP();
    std::vector<uint16_t> work(src.size());
    for (auto _ : state) {
        MP_Params q = p;
        if (MP_calcKernelCPU("MP_calcPixelSoftContrast", bench::kWidth, bench::kHeight, src.data(), work.data(), 6, 6,
                             &q, -1, 0.0f, 1.0f) != MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(work.data());
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void Floor(benchmark::State& state)
{
    engineStart();
    bench::BandedCopy24MP(state);
}

#ifdef TK_HAVE_OPENCV
cv::Mat pictureMat()
{
    std::vector<uint16_t>& src = bench::picture24MP();
    return cv::Mat(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
}

void CvGaussianBlur(benchmark::State& state)
{
    cv::setNumThreads(kThreads);
    const cv::Mat src = pictureMat();
    cv::Mat dst;
    const double sigma = boxSigma(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
    }
    state.counters["sigma"] = sigma;
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void CvBilateralFilter(benchmark::State& state)
{
    cv::setNumThreads(kThreads);
    cv::Mat src;
    pictureMat().convertTo(src, CV_32FC3, 1.0 / 65535.0);
    cv::Mat dst;
    for (auto _ : state) {
        cv::bilateralFilter(src, dst, 21, 0.1, 10.0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void CvCLAHE(benchmark::State& state)
{
    cv::setNumThreads(kThreads);
    const std::vector<uint16_t>& src = bench::picture24MP();
    cv::Mat lum(bench::kHeight, bench::kWidth, CV_16UC1);
    for (size_t i = 0; i < static_cast<size_t>(bench::kWidth) * bench::kHeight; ++i)
        lum.ptr<uint16_t>()[i] =
            static_cast<uint16_t>((src[3 * i] * 4898 + src[3 * i + 1] * 9617 + src[3 * i + 2] * 1867) >> 14);
    cv::Ptr<cv::CLAHE> clahe = cv::createCLAHE(2.0, cv::Size(60, 40));
    cv::Mat dst;
    for (auto _ : state) {
        clahe->apply(lum, dst);
        benchmark::DoNotOptimize(dst.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
#endif

} // namespace

BENCHMARK(Floor)->Name("Light/BandedCopy")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GaussSmooth)->Name("Light/GaussSmooth")->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BoxBlurAlone)->Name("Light/BoxBlurRGB48_4passes")->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChannelSmooth)->Name("Light/ChannelSmooth_r10")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LocalContrast)->Name("Light/LocalContrast")->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SoftContrast)->Name("Light/SoftContrast")->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef TK_HAVE_OPENCV
BENCHMARK(CvGaussianBlur)->Name("Light/OpenCV_GaussianBlur")->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CvBilateralFilter)->Name("Light/OpenCV_bilateralFilter_d21")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CvCLAHE)->Name("Light/OpenCV_CLAHE_tiles100")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
