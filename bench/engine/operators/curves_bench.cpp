// The curve and relief operators on a 24-megapixel RGB48 picture with 8 threads,
// run by kernel name through the processor dispatcher. Peer for the gradation and
// tone curves in the same run: a 65536-entry table lookup per channel under OpenCV's
// parallel_for_ (cv::LUT itself takes 8-bit pictures only), once with OpenCV's
// threads and one table a channel (the channel curves' work), once with a luminance
// lookup and a gain (the gradation's work). The others compare with the banded copy
// of the same picture (bench::BandedCopy24MP, registered by the frame benchmark).

#include "bench_common.h"

#include "engine/core/mp_kernels.h"

#include <cmath>
#include <string>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

// Measures the curve and relief operators against two hand-written table passes. Each
// TK_CURVES_BENCH line builds a kernel name and hands it to curves, which passes it to
// bench::runOperator24MP together with defaults, the function that chooses the parameters for that
// name. The peers, built only with OpenCV, read the same source picture, prepare their tables
// before the timed loop and write to their own output.
void curve(MP_Params& p, int row, float a, float b, float c, float d)
{
    const float ys[6] = {0.0f, a, b, c, d, 1.0f};
    for (int i = 0; i < 6; ++i) {
        // A row holds six x, y pairs, x in the even columns and y in the odd ones, so it needs at
        // least 12 columns. The arguments 0.12, 0.33, 0.67, 0.88 give (0, 0), (0.2, 0.12), (0.4,
        // 0.33), (0.6, 0.67), (0.8, 0.88), (1, 1).
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = ys[i];
    }
}

// Starts from bench::runParams and overwrites only the entries its branch names. A name that
// matches no branch raises no error and is measured with the runParams values, so a new operator
// needs its own branch if those do not suit it.
MP_Params defaults(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    if (n == "MP_calcPixelGradationLagrange") {
        curve(p, 0, 0.12f, 0.33f, 0.67f, 0.88f);
        // Every branch puts 100 in column 1 of the row after its last settings row. Negative has
        // no settings, so there it is row 0.
        p.p[1][1] = 100.0f;
    } else if (n == "MP_calcPixelAdjustLuminance") {
        // Eight evenly rising values, from 0.112 at k = 0 to 0.889 at k = 7.
        for (int k = 0; k < 8; ++k)
            p.p[k][0] = 0.112f + 0.111f * static_cast<float>(k);
        p.p[8][1] = 100.0f;
    } else if (n == "MP_calcPixelColorGradation") {
        // Three different shapes: row 0 lies above the diagonal, row 1 is the diagonal itself (y
        // equals x at all six points), and row 2 lies below it.
        curve(p, 0, 0.3f, 0.5f, 0.7f, 0.85f);
        curve(p, 1, 0.2f, 0.4f, 0.6f, 0.8f);
        curve(p, 2, 0.1f, 0.3f, 0.5f, 0.75f);
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelPosterize") {
        p.p[0][0] = 0.48f;
        p.p[1][1] = 100.0f;
    } else if (n == "MP_calcPixelNegative") {
        p.p[0][1] = 100.0f;
    } else if (n == "MP_calcPixelSepia") {
        // This curve is not monotone: it reaches 1.0 at x = 0.6, dips to 0.9 at 0.8 and returns to
        // 1.0.
        curve(p, 0, 0.8f, 0.9f, 1.0f, 0.9f);
        p.p[1][2] = 0.9f;
        p.p[1][3] = 0.8f;
        p.p[1][4] = 0.6f;
        p.p[2][1] = 100.0f;
    } else if (n == "MP_calcPixelGammaColor" || n == "MP_calcPixelColorBalance") {
        p.p[0][0] = 0.6f;
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.4f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelSigmoidColor") {
        for (int k = 0; k < 6; ++k)
            p.p[k][0] = 0.5f;
        p.p[6][1] = 100.0f;
    } else if (n == "MP_calcPixelColorPalette" || n == "MP_calcPixelColorSpectrum") {
        for (int k = 0; k < 8; ++k)
            p.p[k][0] = 0.5f;
        // Must follow the loop, which would otherwise set row 0 back to 0.5.
        p.p[0][0] = 0.8f;
        p.p[8][1] = 100.0f;
    } else if (n == "MP_calcPixelLightTuner" || n == "MP_calcPixelWaxPaint" || n == "MP_calcPixelPlastics") {
        // Radius 5 (slider 0.1): the default 25 walks 2601 samples a pixel.
        p.p[0][0] = 0.1f;
        p.p[1][0] = 0.5f;
        p.p[2][0] = p.p[2][1] = 0.4f;
        p.p[3][1] = 100.0f;
    } else if (n == "MP_calcPixelSoftRelief") {
        p.p[0][0] = 0.1f;
        p.p[1][0] = 0.75f;
        p.p[2][0] = 0.35f;
        p.p[3][0] = 0.5f;
        p.p[4][0] = p.p[4][1] = 0.4f;
        p.p[5][2] = 0.47f;
        p.p[5][3] = 0.33f;
        p.p[5][4] = 0.16f;
        p.p[6][1] = 100.0f;
    } else if (n == "MP_calcPixelAddReflector") {
        // The small radius comes from the preview scale here, not from a slider row.
        p.previewscalingfactor = 0.1f; // radius 5
        p.p[0][0] = p.p[0][1] = 0.25f;
        p.p[1][2] = 0.9f;
        p.p[1][3] = 0.9f;
        p.p[1][4] = 0.6f;
        p.p[2][1] = 100.0f;
    }
    return p;
}

void curves(benchmark::State& state, const char* name)
{
    bench::runOperator24MP(state, name, defaults);
}

#ifdef TK_HAVE_OPENCV
// One 65536-entry table a channel, looked up by the channel value.
void cvChannelTables(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    // A header over the shared picture's memory, without a copy; the passes below must only read
    // from it.
    const cv::Mat rgb(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out(bench::kHeight, bench::kWidth, CV_16UC3);
    std::vector<uint16_t> t[3];
    for (int c = 0; c < 3; ++c) {
        t[c].resize(65536);
        // The exponents are 0.8, 1.0 and 1.2 for channels 0, 1 and 2. With 65536 entries, any
        // 16-bit sample is a valid index, so the lookups need no range check.
        for (int i = 0; i < 65536; ++i)
            t[c][i] = static_cast<uint16_t>(std::pow(i / 65535.0, 0.8 + 0.2 * c) * 65535.0);
    }
    for (auto _ : state) {
        // Each worker writes only the output rows of its own range, so no locking is needed.
        cv::parallel_for_(cv::Range(0, bench::kHeight), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const uint16_t* s = rgb.ptr<uint16_t>(y);
                uint16_t* d = out.ptr<uint16_t>(y);
                for (int x = 0; x < bench::kWidth; ++x) {
                    d[3 * x] = t[0][s[3 * x]];
                    d[3 * x + 1] = t[1][s[3 * x + 1]];
                    d[3 * x + 2] = t[2][s[3 * x + 2]];
                }
            }
        });
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

// A luminance, one gain looked up by it, three products.
void cvLuminanceGain(benchmark::State& state)
{
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat rgb(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out(bench::kHeight, bench::kWidth, CV_16UC3);
    std::vector<float> gain(65536);
    // The gain is the square root curve divided by its input: an input near 0.25 gives about 2,
    // and 65535 gives 1. Entry 0 is set apart to avoid dividing zero by zero.
    for (int i = 0; i < 65536; ++i)
        gain[i] = i ? static_cast<float>(std::sqrt(i / 65535.0) / (i / 65535.0)) : 0.0f;
    for (auto _ : state) {
        cv::parallel_for_(cv::Range(0, bench::kHeight), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const uint16_t* s = rgb.ptr<uint16_t>(y);
                uint16_t* d = out.ptr<uint16_t>(y);
                for (int x = 0; x < bench::kWidth; ++x) {
                    // The weights add up to 16382, just under 2^14, so white gives 65527 and the
                    // index stays inside the table. The largest sum is about 1.07 billion, which
                    // fits a 32-bit int.
                    const int l = (4898 * s[3 * x] + 9617 * s[3 * x + 1] + 1867 * s[3 * x + 2]) >> 14;
                    const float g = gain[l];
                    for (int c = 0; c < 3; ++c) {
                        // A strong colour can have a low luminance and so a large gain. Pure blue
                        // at 65535 has luminance 7467 and a gain of about 2.96, giving roughly
                        // 194000, so the product is capped before the cast, which is undefined for
                        // values out of range.
                        const float v = s[3 * x + c] * g;
                        d[3 * x + c] = static_cast<uint16_t>(v < 65535.0f ? v : 65535.0f);
                    }
                }
            }
        });
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(cvChannelTables)->Name("curves/peer/channelTables")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cvLuminanceGain)->Name("curves/peer/luminanceGain")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

// The operator name serves as the benchmark's suffix and, as a string, completes the kernel name.
// Results appear as curves/Posterize and so on, so a filter on curves/ selects the peers as well.
#define TK_CURVES_BENCH(op)                                                                                        \
    BENCHMARK_CAPTURE(curves, op, "MP_calcPixel" #op)->Unit(benchmark::kMillisecond)->UseRealTime()

TK_CURVES_BENCH(GradationLagrange);
TK_CURVES_BENCH(AdjustLuminance);
TK_CURVES_BENCH(ColorGradation);
TK_CURVES_BENCH(Posterize);
TK_CURVES_BENCH(Negative);
TK_CURVES_BENCH(Sepia);
TK_CURVES_BENCH(GammaColor);
TK_CURVES_BENCH(ColorBalance);
TK_CURVES_BENCH(SigmoidColor);
TK_CURVES_BENCH(ColorPalette);
TK_CURVES_BENCH(ColorSpectrum);
TK_CURVES_BENCH(LightTuner);
TK_CURVES_BENCH(WaxPaint);
TK_CURVES_BENCH(Plastics);
TK_CURVES_BENCH(SoftRelief);
TK_CURVES_BENCH(AddReflector);
