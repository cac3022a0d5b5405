// The position and lens operators on a 24-megapixel RGB48 picture with 8 threads,
// run by kernel name through the processor dispatcher. Peer in the same run: the
// lens correction against OpenCV's remap (bilinear, constant black border) with
// the same source map, computed once before the loop (the peer's map costs it
// nothing per run, while the operator derives every position). The pointwise
// operators, the chromatic move and the focus compare with the banded copy of the same
// picture (bench::BandedCopy24MP), the floor that memory alone sets.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/operators/lens/mp_lens.h"

#include <algorithm>
#include <cmath>
#include <string>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr float kLensStrength = 0.25f;

MP_Params defaults(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    if (n == "MP_calcPixelBorder") {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.1f;
        p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelVignette") {
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.2f;
        p.p[2][0] = 1.0f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][2] = p.p[4][3] = p.p[4][4] = 1.0f;
        p.p[5][1] = 100.0f;
    } else if (n == "MP_calcPixelCenterLight") {
        p.p[0][0] = 0.7f;
        p.p[1][0] = 0.7f;
        p.p[2][0] = 1.0f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelLensCorrection") {
        p.p[0][0] = kLensStrength;
        p.p[1][0] = p.p[1][1] = 0.5f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelChromaticMove") {
        p.p[0][0] = 0.5f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = 1.0f;
        p.p[4][0] = p.p[4][1] = 0.5f;
        p.p[5][1] = 100.0f;
    } else if (n == "MP_calcPixelFocus") {
        p.p[0][0] = 0.02f; // radius 10
        p.p[1][0] = 0.5f;
        p.p[2][0] = p.p[2][1] = 0.5f;
        p.p[3][1] = 100.0f;
        MP_calcKernelWidths(10, &p);
    }
    return p;
}

void lensOperator(benchmark::State& state, const char* name)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        MP_Params p = defaults(name);
        const MP_Result r =
            MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &p, -1, 0.0f, 1.0f);
        if (r != MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

#define TK_LENS_BENCH(op)                                                                                          \
    BENCHMARK_CAPTURE(lensOperator, op, "MP_calcPixel" #op)->Unit(benchmark::kMillisecond)->UseRealTime()
TK_LENS_BENCH(Border);
TK_LENS_BENCH(Vignette);
TK_LENS_BENCH(CenterLight);
TK_LENS_BENCH(LensCorrection);
TK_LENS_BENCH(ChromaticMove);
TK_LENS_BENCH(Focus);

#ifdef TK_HAVE_OPENCV
// The lens correction's source positions for every pixel, as remap's two float maps.
void lensMaps(cv::Mat& mapx, cv::Mat& mapy)
{
    const int w = bench::kWidth, h = bench::kHeight;
    mapx.create(h, w, CV_32FC1);
    mapy.create(h, w, CV_32FC1);
    const MP_LensGeometry g = MP_calcLensGeometry(kLensStrength);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), m = std::min(fw, fh);
    cv::parallel_for_(cv::Range(0, h), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            float* mx = mapx.ptr<float>(y);
            float* my = mapy.ptr<float>(y);
            const float dy = (static_cast<float>(y) / fh - 0.5f) * (fh / m);
            for (int x = 0; x < w; ++x) {
                const float dx = (static_cast<float>(x) / fw - 0.5f) * (fw / m);
                const float a = std::sqrt(dx * dx + dy * dy + g.z * g.z) / g.z * g.zoom;
                mx[x] = fw * 0.5f + (static_cast<float>(x) - fw * 0.5f) * a;
                my[x] = fh * 0.5f + (static_cast<float>(y) - fh * 0.5f) * a;
            }
        }
    });
}

void cvRemapLens(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat in(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out(bench::kHeight, bench::kWidth, CV_16UC3, bench::output24MP());
    cv::Mat mapx, mapy;
    lensMaps(mapx, mapy);
    for (auto _ : state) {
        cv::remap(in, out, mapx, mapy, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(cvRemapLens)->Name("lens/peer/cvRemapLensMap")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
