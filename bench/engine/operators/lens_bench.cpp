// The position and lens operators on a 24-megapixel RGB48 picture with 8 threads,
// run by kernel name through the processor dispatcher. Peer in the same run: the
// lens correction against OpenCV's remap (bilinear, constant black border) with
// the same source map, computed once before the loop (the peer's map costs it
// nothing per run, while the operator derives every position). The pointwise
// operators, the chromatic move and the focus compare with the banded copy of the same
// picture (bench::BandedCopy24MP), the floor that memory alone sets.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/operators/lens/lens_internal.h"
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
    } else if (n == "MP_calcPixelRotate") {
        p.p[0][0] = 0.45f; // 18 degrees
        p.p[1][0] = 0.5f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelHorizon") {
        p.p[0][0] = 1.0f;
        p.p[2][0] = p.p[2][1] = 0.5f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelTwirl") {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.55f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelAddFrame") {
        p.p[0][0] = 0.9f;
        p.p[1][0] = p.p[1][1] = 0.5f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelPerspective") {
        p.p[0][0] = 0.8f;
        p.p[1][0] = 0.5f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelAirbag") {
        p.p[0][0] = 0.25f;
        p.p[2][0] = p.p[2][1] = 0.5f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelMagnet") {
        p.p[0][0] = 0.25f;
        p.p[1][0] = 0.5f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][1] = 100.0f;
    } else if (n == "MP_calcPixelWaveDistort") {
        p.p[0][0] = p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.3f;
        for (int k = 0; k < 6; ++k) {
            p.p[5][2 * k] = 0.2f * static_cast<float>(k);
            p.p[5][2 * k + 1] = 0.5f;
        }
        p.p[6][1] = 100.0f;
    } else if (n == "MP_calcPixelWarp" || n == "MP_calcPixelDirBlur" || n == "MP_calcPixelDirSharpen") {
        const bool warp = n == "MP_calcPixelWarp";
        p.p[0][0] = warp ? 0.5f : 0.8f;
        if (warp) {
            p.p[1][0] = 0.8f;
            p.p[2][0] = p.p[2][1] = 0.5f;
        } else {
            p.p[1][0] = 0.4f;
            p.p[1][1] = 0.55f;
            p.p[1][2] = 0.6f;
            p.p[1][3] = 0.45f;
        }
        const int curve = warp ? 3 : 2;
        for (int k = 0; k < 6; ++k) {
            p.p[curve][2 * k] = 0.2f * static_cast<float>(k);
            p.p[curve][2 * k + 1] = 1.0f;
        }
        p.p[warp ? 4 : 3][1] = 100.0f;
    } else if (n == "MP_calcPixelRadialBlur") {
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.55f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelGradientSharpen") {
        p.p[0][0] = 0.2f;
        p.p[1][0] = 0.5f;
        p.p[2][1] = 100.0f;
    }
    return p;
}

void lensOperator(benchmark::State& state, const char* name)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    // One run before the clock: the first run of the process faults in the engine's
    // 144 MB scratch picture page by page (about as long as several runs on this
    // machine), which the peer's buffers, made before its loop, never pay.
    {
        MP_Params p = defaults(name);
        MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &p, -1, 0.0f, 1.0f);
    }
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
TK_LENS_BENCH(Rotate);
TK_LENS_BENCH(Horizon);
TK_LENS_BENCH(Twirl);
TK_LENS_BENCH(AddFrame);
TK_LENS_BENCH(Perspective);
TK_LENS_BENCH(Airbag);
TK_LENS_BENCH(Magnet);
TK_LENS_BENCH(WaveDistort);
TK_LENS_BENCH(Warp);
TK_LENS_BENCH(DirBlur);
TK_LENS_BENCH(DirSharpen);
TK_LENS_BENCH(RadialBlur);
TK_LENS_BENCH(GradientSharpen);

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

// Where the lens correction's time goes, on the same threads as the peer: the map
// alone (every pixel's source position written as remap's two float maps, the
// operator's own arithmetic), and the operator's 2.14 bilinear reads alone along a
// map made before the loop.
void lensWhyMapOnly(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    cv::Mat mapx, mapy;
    for (auto _ : state) {
        lensMaps(mapx, mapy);
        benchmark::DoNotOptimize(mapx.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(lensWhyMapOnly)->Name("lens/why/LensCorrectionMapOnly")->Unit(benchmark::kMillisecond)->UseRealTime();

void lensWhySampleOnly(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    cv::Mat mapx, mapy;
    lensMaps(mapx, mapy);
    const int w = bench::kWidth, h = bench::kHeight;
    for (auto _ : state) {
        cv::parallel_for_(cv::Range(0, h), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const float* mx = mapx.ptr<float>(y);
                const float* my = mapy.ptr<float>(y);
                uint16_t* d = dst + static_cast<size_t>(y) * w * 3;
                for (int x = 0; x < w; ++x) {
                    const float tx = mx[x], ty = my[x];
                    if (tx >= 0.0f && tx < static_cast<float>(w - 1) && ty >= 0.0f && ty < static_cast<float>(h - 1))
                        lens::bilinear3(src.data(), w, h, tx, ty, d + 3 * x);
                    else
                        d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = 0;
                }
            }
        });
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(lensWhySampleOnly)->Name("lens/why/LensCorrectionSampleOnly")->Unit(benchmark::kMillisecond)->UseRealTime();

// The source points of a distortion for every pixel, written once before the loop.
template <class F>
void fillMaps(cv::Mat& mapx, cv::Mat& mapy, F map)
{
    const int w = bench::kWidth, h = bench::kHeight;
    mapx.create(h, w, CV_32FC1);
    mapy.create(h, w, CV_32FC1);
    cv::parallel_for_(cv::Range(0, h), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            float* mx = mapx.ptr<float>(y);
            float* my = mapy.ptr<float>(y);
            for (int x = 0; x < w; ++x)
                map(x, y, mx[x], my[x]);
        }
    });
}

void remapPeer(benchmark::State& state, const cv::Mat& mapx, const cv::Mat& mapy)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat in(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out(bench::kHeight, bench::kWidth, CV_16UC3, bench::output24MP());
    for (auto _ : state) {
        cv::remap(in, out, mapx, mapy, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

constexpr float kW = static_cast<float>(bench::kWidth), kH = static_cast<float>(bench::kHeight);

// The turn of the rotation bench (18 degrees about the centre, no twist).
void cvRemapRotate(benchmark::State& state)
{
    cv::Mat mx, my;
    const float angle = ((1.0f - 0.45f) - 0.75f) * 6.2831855f, k = 0.9995f, cx = kW * 0.5f, cy = kH * 0.5f;
    fillMaps(mx, my, [&](int x, int y, float& xs, float& ys) {
        const float dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy) * k;
        const float t = std::atan2(dy, dx) + angle;
        xs = cx - r * std::sin(t);
        ys = cy + r * std::cos(t);
    });
    remapPeer(state, mx, my);
}
BENCHMARK(cvRemapRotate)->Name("lens/peer/cvRemapRotateMap")->Unit(benchmark::kMillisecond)->UseRealTime();

// The shrink of the frame bench (z = 0.95 about the centre).
void cvRemapAddFrame(benchmark::State& state)
{
    cv::Mat mx, my;
    const float k = (1.0f / 0.95f) * 0.9995f, cx = kW * 0.5f, cy = kH * 0.5f;
    fillMaps(mx, my, [&](int x, int y, float& xs, float& ys) {
        xs = cx + k * (x - cx);
        ys = cy + k * (y - cy);
    });
    remapPeer(state, mx, my);
}
BENCHMARK(cvRemapAddFrame)->Name("lens/peer/cvRemapAddFrameMap")->Unit(benchmark::kMillisecond)->UseRealTime();

// The first displacement of the wave bench (catalogue defaults).
void cvRemapWave(benchmark::State& state)
{
    cv::Mat mx, my;
    const float Fx = 0.3f * 6.0f * 3.1415927f / kW, Fy = 0.3f * 6.0f * 3.1415927f / kH;
    fillMaps(mx, my, [&](int x, int y, float& xs, float& ys) {
        xs = x + std::sin((x + y) * Fx) * kW * 0.03f;
        ys = y + std::cos((y - x) * Fy) * kH * 0.03f;
    });
    remapPeer(state, mx, my);
}
BENCHMARK(cvRemapWave)->Name("lens/peer/cvRemapWaveMap")->Unit(benchmark::kMillisecond)->UseRealTime();

// The directional blur's line of the default direction as a filter2D kernel: the
// walk's quarter line (V / 4 = (300, -200) pixels, len 360, one sample a pixel)
// drawn into a 601 x 401 kernel of zeros with 360 taps of 1/360.
void cvFilter2DLine(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat in(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out(bench::kHeight, bench::kWidth, CV_16UC3, bench::output24MP());
    const float qx = (0.6f - 0.4f) * kW * 0.25f, qy = (0.45f - 0.55f) * kH * 0.25f;
    const int len = static_cast<int>(std::sqrt(qx * qx + qy * qy));
    const int kw = 2 * static_cast<int>(std::fabs(qx) * 0.5f) + 3, kh = 2 * static_cast<int>(std::fabs(qy) * 0.5f) + 3;
    cv::Mat kernel = cv::Mat::zeros(kh, kw, CV_32F);
    for (int i = 0; i < len; ++i) {
        const float t = static_cast<float>(i) / len - 0.5f;
        kernel.at<float>(kh / 2 + static_cast<int>(t * qy), kw / 2 + static_cast<int>(t * qx)) += 1.0f / len;
    }
    for (auto _ : state) {
        cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(cvFilter2DLine)->Name("lens/peer/cvFilter2DLine")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
