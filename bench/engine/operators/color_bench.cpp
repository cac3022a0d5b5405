// The colour and tone operators on the 24-megapixel RGB48 picture, run by kernel
// name through the dispatcher. Brightness/contrast/gamma is compared with OpenCV
// doing the same change on the same picture (float arithmetic through convertTo and
// pow, and a 65,536-entry 16-bit table applied in parallel rows); hue/saturation/
// value with OpenCV's conversion to HSV and back with the same change; the others
// with the banded copy of the picture (BandedCopy24MP, the floor of any pass).

#include "bench_common.h"

#include "engine/core/mp_kernels.h"

#include <cmath>
#include <cstring>
#include <string>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

void risingCurve(MP_Params& p, int row)
{
    const float ys[6] = {0.2f, 0.45f, 0.7f, 0.85f, 0.95f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = static_cast<float>(i) * 0.2f;
        p.p[row][2 * i + 1] = ys[i];
    }
}

void widths(MP_Params& p, const char* name)
{
    int r = MP_GetKernelRadius(name, &p);
    r = r < 1 ? 1 : (r > 500 ? 500 : r);
    MP_calcKernelWidths(r, &p);
}

// The rows each operator is measured with: catalogue defaults, moved off neutral
// where the defaults change nothing.
MP_Params rowsOf(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n(name + 12);
    if (n == "BasicTools" || n == "HSL") {
        p.p[0][0] = n == "HSL" ? 0.6667f : 0.55f; // hue +60 degrees / brightness +0.1
        p.p[1][0] = n == "HSL" ? 0.65f : 0.7f;
        p.p[2][0] = 0.6f;
        bench::flatCurve(p, 3, 1.0f);
        p.p[4][1] = 100.0f;
    } else if (n == "ColorTemperature" || n == "Daytime") {
        p.p[0][0] = n == "Daytime" ? 0.65f : 0.2f;
        risingCurve(p, 1);
        p.p[2][1] = 100.0f;
    } else if (n == "manualbwpoint") {
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.6f;
        p.p[2][1] = 100.0f;
    } else if (n == "ManualRGBpoint") {
        const float rows[6] = {0.2f, 0.9f, 0.1f, 0.8f, 0.3f, 0.7f};
        for (int k = 0; k < 6; ++k)
            p.p[k][0] = rows[k];
        p.p[6][1] = 100.0f;
    } else if (n == "Enhance") {
        p.p[0][0] = 0.7f;
        p.p[1][0] = 0.6f;
        p.p[2][0] = 0.1f;
        bench::flatCurve(p, 3, 1.0f);
        p.p[4][1] = 100.0f;
    } else if (n == "ColorEnhance") {
        p.p[0][0] = 0.7f;
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.2f;
        p.p[3][2] = p.p[3][3] = p.p[3][4] = 1.0f;
        p.p[4][1] = 100.0f;
    } else if (n == "ArtworkEnhance") {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.5f;
        p.p[2][1] = 100.0f;
    } else if (n == "Oilpaint") {
        p.p[0][0] = 0.25f;
        p.p[1][1] = 100.0f;
    } else if (n == "LocalWhitebalance") {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.5f;
        p.p[2][1] = 100.0f;
    }
    widths(p, name);
    p.lummin = 0.1f;
    p.lummax = 0.9f;
    return p;
}

void colorOperator(benchmark::State& state, const char* name)
{
    bench::runOperator24MP(state, name, rowsOf);
}

#define COLOR_BENCH(kernel)                                                                                    \
    BENCHMARK_CAPTURE(colorOperator, kernel, "MP_calcPixel" #kernel)->Unit(benchmark::kMillisecond)->UseRealTime()

COLOR_BENCH(BasicTools);
COLOR_BENCH(HSL);
COLOR_BENCH(ColorTemperature);
COLOR_BENCH(Daytime);
COLOR_BENCH(bwpoint);
COLOR_BENCH(manualbwpoint);
COLOR_BENCH(ManualRGBpoint);
// The neighbourhood operators at their default radius sample hundreds of
// neighbours a pixel: seconds a run, so one iteration each is enough.
COLOR_BENCH(Enhance)->Iterations(1);
COLOR_BENCH(ColorEnhance)->Iterations(1);
COLOR_BENCH(ArtworkEnhance)->Iterations(1);
COLOR_BENCH(Oilpaint)->Iterations(1);
COLOR_BENCH(LocalWhitebalance)->Iterations(1);

#ifdef TK_HAVE_OPENCV
// Brightness +0.1, contrast 1.4, gamma 0.801 of the rows above, in float: c2 =
// clamp((c + br - 0.5) ct + 0.5), then c2^g, written back to 16 bits.
void OpenCVBasicToolsArithmetic(benchmark::State& state)
{
    cv::setNumThreads(8);
    std::vector<uint16_t>& src = bench::picture24MP();
    cv::Mat in(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out, f;
    const double br = 0.1, ct = 1.4, g = 0.801;
    for (auto _ : state) {
        in.convertTo(f, CV_32F, ct / 65535.0, (br - 0.5) * ct + 0.5);
        cv::max(f, 0.0, f);
        cv::min(f, 1.0, f);
        cv::pow(f, g, f);
        f.convertTo(out, CV_16U, 65535.0);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(OpenCVBasicToolsArithmetic)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same curve as a 65,536-entry 16-bit table (cv::LUT takes 8-bit input only),
// applied over the rows with OpenCV's parallel_for_.
void OpenCVBasicToolsTable(benchmark::State& state)
{
    cv::setNumThreads(8);
    std::vector<uint16_t>& src = bench::picture24MP();
    std::vector<uint16_t> dst(src.size());
    std::vector<uint16_t> table(65536);
    const double br = 0.1, ct = 1.4, g = 0.801;
    for (int i = 0; i < 65536; ++i) {
        double c = (i / 65535.0 + br - 0.5) * ct + 0.5;
        c = c < 0 ? 0 : (c > 1 ? 1 : c);
        table[i] = static_cast<uint16_t>(std::pow(c, g) * 65535.0);
    }
    const size_t row = static_cast<size_t>(bench::kWidth) * 3;
    for (auto _ : state) {
        cv::parallel_for_(cv::Range(0, bench::kHeight), [&](const cv::Range& r) {
            for (int y = r.start; y < r.end; ++y) {
                const uint16_t* s = src.data() + y * row;
                uint16_t* d = dst.data() + y * row;
                for (size_t i = 0; i < row; ++i)
                    d[i] = table[s[i]];
            }
        });
        benchmark::DoNotOptimize(dst.data());
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(OpenCVBasicToolsTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// Hue +60 degrees, saturation +0.3, value +0.2 (the HSL rows above) through
// OpenCV's float conversion to HSV and back.
void OpenCVHSV(benchmark::State& state)
{
    cv::setNumThreads(8);
    std::vector<uint16_t>& src = bench::picture24MP();
    cv::Mat in(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat f, hsv, out;
    for (auto _ : state) {
        in.convertTo(f, CV_32F, 1.0 / 65535.0);
        cv::cvtColor(f, hsv, cv::COLOR_RGB2HSV);
        cv::add(hsv, cv::Scalar(60.0, 0.3, 0.2), hsv);
        cv::min(hsv, cv::Scalar(1e9, 1.0, 1.0), hsv);
        cv::cvtColor(hsv, f, cv::COLOR_HSV2RGB);
        f.convertTo(out, CV_16U, 65535.0);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(OpenCVHSV)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
