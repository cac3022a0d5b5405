/*
 * Checks the series merge, its weight function and the detail preview against formulas written out
 * in the tests. A Fixture owns picture, weights, edits and output bitmap and ties them into one
 * record; the merge fills the bitmap, and the tests read it back through at(). The detail curve
 * and the gamma are engine-wide state: the curve is calculated before a merge or a reference uses
 * it, and the gamma is set before results that depend on it are compared. Tests that switch the
 * gamma to 1.0 put it back to 2.2 at their end.
 */
#include "engine/core/mp_detail_curve.h"
#include "engine/core/mp_display.h"
#include "engine/core/mp_merge.h"
#include "engine/core/mp_progress.h"
#include "engine_fixture.h"

#include <FreeImage.h>

#include <cmath>
#include <vector>

namespace {

// rec holds bare pointers into the vectors and to the bitmap of this same object. Keep the object
// in place and pass it by reference: a copy's record would still point at the original's buffers,
// and both destructors would unload the same bitmap.
struct Fixture {
    int w, h;
    std::vector<uint16_t> pic;
    std::vector<uint16_t> weights;
    std::vector<int16_t> edits;
    FIBITMAP* out;
    MP_SeriesMergeRecord rec{};

    // w and h are declared before the vectors, so they are already set when the vector sizes are
    // computed from them.
    Fixture(int width, int height) : w(width), h(height), pic(size_t(w) * h * 3), weights(size_t(w) * h, 40000),
                                     edits(size_t(w) * h, 0)
    {
        // Gives neighbouring pixels and channels different values, so a swapped index shows. Pixel
        // (5, 0) holds 655, 4656 and 8657. The modulo matters for tall pictures: row 299 alone
        // adds 292123, beyond 16 bits.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    pic[(size_t(y) * w + x) * 3 + c] = uint16_t((x * 131 + y * 977 + c * 4001) % 65536);
        out = FreeImage_AllocateT(FIT_RGBF, w, h);
        rec.width = w;
        rec.height = h;
        rec.picture = pic.data();
        rec.weightMap = weights.data();
        rec.weightEdits = edits.data();
        rec.output = out;
    }
    ~Fixture() { FreeImage_Unload(out); }
    // FreeImage stores the bottom line first, so y = 0, the top row of the picture, is scan line h
    // - 1.
    const FIRGBF& at(int x, int y) const { return reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(out, h - 1 - y))[x]; }
};

TEST(SeriesMerge, PlainMergeNormalisedAgainstReference)
{
    MP_calcDetailCurve(0.5f);
    Fixture f(37, 29);
    f.weights[5] = 0;           // no weight: black
    f.edits[7] = -32768;        // an edit that cancels the weight
    f.edits[9] = 12000;
    MP_UI_SetGamma(2.2f);
    ASSERT_EQ(MP_calcPreviewMerge(&f.rec, 0, f.h, -1), MP_SUCCESS);

    // Reference: weight -> merged values -> luminance range -> normalised, gamma.
    const double K = 65537.0 / 4294967296.0;
    std::vector<double> merged(f.pic.size());
    double lo = 1e9, hi = -1e9;
    for (size_t i = 0; i < f.weights.size(); ++i) {
        // An edit runs from -32768 to 32767, so adding 32768 makes it a table index from 0 to
        // 65535. A sum below zero counts as no weight.
        const double wv = std::max(0.0, (f.weights[i] + 2.0 * MP_DetailCurveTable[f.edits[i] + 32768]) * K);
        // There is one picture, so dividing the weighted value by the weight cancels it: a pixel
        // comes through in full or turns black, and the size of the weight does not matter.
        const double wn = wv > 0 ? 1.0 : 0.0;
        double mean = 0;
        for (int c = 0; c < 3; ++c) {
            merged[i * 3 + c] = f.pic[i * 3 + c] * K * wn;
            mean += merged[i * 3 + c] / 3.0;
        }
        // The range comes from the mean of the three channels, not from single channels. The
        // pixels without weight take part with a mean of 0 and pull lo down to 0.
        lo = std::min(lo, mean);
        hi = std::max(hi, mean);
    }
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const size_t i = size_t(y) * f.w + x;
            const float* got = &f.at(x, y).red;
            for (int c = 0; c < 3; ++c) {
                // A channel can lie below the smallest mean and is then raised to 0. There is no
                // upper limit, so a channel above the largest mean ends above 1.
                const double v = std::max(0.0, (merged[i * 3 + c] - lo) / (hi - lo));
                ASSERT_NEAR(got[c], std::pow(v, 2.2), 2e-5) << x << "," << y << " c" << c;
            }
        }
    EXPECT_EQ(f.at(5, 0).red, 0.0f);
    EXPECT_EQ(f.at(7, 0).green, 0.0f);
}

// The levels 0, 32768 and 65535 span the whole range, so normalising leaves the middle at 0.5, and
// 0.5 to the power 2.2 is 0.2176. With gamma 1.0 the same picture keeps the middle at 0.5.
TEST(SeriesMerge, MidGreyBecomesPointTwoOneEight)
{
    MP_calcDetailCurve(0.5f);
    Fixture f(3, 1);
    const uint16_t v[3] = {0, 32768, 65535};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 3; ++c)
            f.pic[x * 3 + c] = v[x];
    MP_UI_SetGamma(2.2f);
    ASSERT_EQ(MP_calcPreviewMerge(&f.rec, 0, 1, -1), MP_SUCCESS);
    EXPECT_NEAR(f.at(1, 0).red, 0.218, 0.001);
    EXPECT_FLOAT_EQ(f.at(2, 0).blue, 1.0f);
    EXPECT_EQ(f.at(0, 0).green, 0.0f);
    MP_UI_SetGamma(1.0f);
    Fixture g(3, 1);
    g.pic = f.pic;
    // The assignment may have given g.pic a new buffer, so the record's pointer is taken again.
    g.rec.picture = g.pic.data();
    ASSERT_EQ(MP_calcPreviewMerge(&g.rec, 0, 1, -1), MP_SUCCESS);
    EXPECT_NEAR(g.at(1, 0).red, 32768.0 / 65535.0, 1e-5); // linear
    MP_UI_SetGamma(2.2f);
}

TEST(SeriesMerge, FlatPictureAndMissingOutput)
{
    MP_calcDetailCurve(0.5f);
    Fixture f(8, 8);
    std::fill(f.pic.begin(), f.pic.end(), 30000);
    MP_UI_SetGamma(1.0f);
    ASSERT_EQ(MP_calcPreviewMerge(&f.rec, 0, 8, -1), MP_SUCCESS);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            ASSERT_TRUE(std::isfinite(f.at(x, y).red));
            ASSERT_NEAR(f.at(x, y).red, 30000.0 / 65535.0, 1e-5); // kept, not divided by zero
        }
    MP_UI_SetGamma(2.2f);

    MP_SeriesMergeRecord none{};
    none.width = 8;
    none.height = 8;
    EXPECT_EQ(MP_calcPreviewMerge(&none, 0, 8, 4), MP_ZEROPOINTER);
    EXPECT_EQ(MP_calcPreviewMerge(nullptr, 0, 8, 4), MP_ZEROPOINTER);
    // An output bitmap of the wrong type or size is refused rather than overrun.
    FIBITMAP* small = FreeImage_AllocateT(FIT_RGBF, 4, 4);
    f.rec.output = small;
    EXPECT_EQ(MP_calcPreviewMerge(&f.rec, 0, 8, -1), MP_ZEROPOINTER);
    // The fixture's destructor unloads out, not whatever rec.output points to, so the small bitmap
    // has to be released here.
    FreeImage_Unload(small);
    f.rec.output = f.out;
}

// Global because the sink is a plain function and cannot carry a list of its own. The test empties
// it before the merge.
std::vector<std::pair<int, float>> g_reports;
void sink(int stage, float v) { g_reports.emplace_back(stage, v); }

TEST(SeriesMerge, ProgressPoints)
{
    MP_calcDetailCurve(0.5f);
    Fixture f(4, 300);
    g_reports.clear();
    MP_SetProgressSink(sink);
    ASSERT_EQ(MP_calcPreviewMerge(&f.rec, 0, 300, 4), MP_SUCCESS);
    MP_SetProgressSink(nullptr);
    // With 300 rows, reports come at rows 0, 128 and 256 of two passes worth 0.4 each: row 128
    // gives 0.171 in the first pass and 0.571 in the second. The stage passed to the merge, 4,
    // comes back with each report.
    const std::vector<float> expect = {0.0f, 128.0f / 300 * 0.4f, 256.0f / 300 * 0.4f, 0.25f, 0.4f,
                                       0.4f + 128.0f / 300 * 0.4f, 0.4f + 256.0f / 300 * 0.4f, 0.8f};
    ASSERT_EQ(g_reports.size(), expect.size());
    for (size_t i = 0; i < expect.size(); ++i) {
        EXPECT_EQ(g_reports[i].first, 4);
        EXPECT_NEAR(g_reports[i].second, expect[i], 1e-6) << i;
    }
    MP_UI_ResetProgress();
}

// For 0.2, 0.5 and 0.9 the mean m is about 0.533 and the product p is 0.09. Type 0 then gives
// 0.467, type 1 gives 0.91 squared or 0.828, and type 2 gives 1 - 0.2. Numbers outside 0 to 5 give
// 0.
TEST(SeriesMerge, HDRWeightTypes)
{
    EXPECT_EQ(MP_calcHDRWeight(2, 1, 1, 1), 0.0f);
    EXPECT_EQ(MP_calcHDRWeight(2, 0, 0, 0), 1.0f);
    const float r = 0.2f, g = 0.5f, b = 0.9f;
    const double m = (r + g + b) * 0.33333, p = double(r) * g * b;
    EXPECT_NEAR(MP_calcHDRWeight(0, r, g, b), 1 - m, 1e-6);
    EXPECT_NEAR(MP_calcHDRWeight(1, r, g, b), (1 - p) * (1 - p), 1e-6);
    EXPECT_NEAR(MP_calcHDRWeight(2, r, g, b), 0.8, 1e-6);
    EXPECT_NEAR(MP_calcHDRWeight(3, r, g, b), (1 - std::sqrt(m)) * (1 - m), 1e-6);
    EXPECT_NEAR(MP_calcHDRWeight(4, r, g, b), (1 - p) * 0.9 * std::sqrt(m) + 0.1 * (1 - m), 1e-6);
    EXPECT_NEAR(MP_calcHDRWeight(5, r, g, b), (1 - p) * 0.9 * m + 0.1 * (1 - m), 1e-6);
    EXPECT_EQ(MP_calcHDRWeight(6, r, g, b), 0.0f);
    EXPECT_EQ(MP_calcHDRWeight(-1, r, g, b), 0.0f);
}

TEST(DetailPreview, WeightPlusCurvedEdits)
{
    MP_calcDetailCurve(0.5f);
    const int w = 5, h = 3;
    std::vector<uint16_t> weights(w * h);
    std::vector<int16_t> edits(w * h);
    for (int i = 0; i < w * h; ++i) {
        weights[i] = uint16_t(i * 4000);
        edits[i] = int16_t((i % 5 - 2) * 9000);
    }
    std::vector<ARGB32> out(w * h, 0);
    MP_UI_calcDetailPreview(w, h, w, w, 0, 0, w, h, weights.data(), edits.data(), out.data());
    for (int i = 0; i < w * h; ++i) {
        // The first pixel has weight 0 and a negative edit, so the sum can fall below zero and
        // needs the clamp. The shift turns 16 bits into 8, and the multiplication below copies
        // that byte into the three colours: 0x80 becomes 0xFF808080.
        const int v = std::clamp((weights[i] + 2 * MP_DetailCurveTable[edits[i] + 32768]) >> 8, 0, 255);
        ASSERT_EQ(out[i], 0xFF000000u | uint32_t(v) * 0x010101u) << i;
    }
    // A value the preview would not write by itself. Finding it unchanged shows that a missing
    // weight map leaves the output alone.
    ARGB32 keep = 5;
    MP_UI_calcDetailPreview(1, 1, 1, 1, 0, 0, 1, 1, nullptr, edits.data(), &keep);
    EXPECT_EQ(keep, 5u);
}

} // namespace
