/*
 * Draws histograms, colour wheels, option previews and pickers into small ARGB buffers and
 * compares chosen pixels with values recomputed here. Many buffers start filled with kSentinel, so
 * a pixel that a drawing call skipped can be recognised. Expected colours are truncated to int,
 * not rounded, so the float formulas must keep their order of operations. The position finders are
 * tested as inverses: a position gives a colour, the finder turns it back into a position, and the
 * results are compared.
 */
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Its alpha byte is 0x12 while rgb and grey produce 0xFF, so no expected colour can be mistaken
// for it.
constexpr ARGB32 kSentinel = 0x12345678u;
constexpr ARGB32 kChartBg = 0xFF202020u;
constexpr ARGB32 kChartGrid = 0xFF606060u;

// With one colour everywhere, each channel's whole count falls into a single bin, which makes the
// expected peak easy to compute.
std::vector<uint16_t> flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p.size(); i += 3)
        p[i] = r, p[i + 1] = g, p[i + 2] = b;
    return p;
}

// Neither this helper nor rgb masks its arguments: a value above 255 would spill into the
// neighbouring channel.
ARGB32 grey(int v) { return 0xFF000000u | (uint32_t(v) << 16) | (uint32_t(v) << 8) | uint32_t(v); }
ARGB32 rgb(int r, int g, int b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

// Recomputes the luminance column with the engine's current weights, cut to 8-bit integers. For W
// = 150 and grey 32768, weights summing to 256 give bin 75, but a sum of 255 after truncation
// gives (150 * 32640) >> 16 = 74. The tests therefore ask for the bin instead of fixing it.
int lumBin(int W, int R, int G, int B)
{
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    const int wr = int(256.0f * lr), wg = int(256.0f * lg), wb = int(256.0f * lb);
    return (W * ((wb * B + wg * G + wr * R) >> 8)) >> 16;
}

} // namespace

TEST(Histogram, GreyPeakSpreadsOverThreeBinsAsAGreyRamp)
{
    const int W = 150, H = 60; // r = 1
    auto src = flat(300, 200, 32768, 32768, 32768);
    std::vector<ARGB32> d(W * H, kSentinel);
    ASSERT_EQ(MP_UI_calcHistogram(src.data(), d.data(), W, 300, 200, W, H, 1, 0, 0, 0, 0, 1), 0);
    const int b = lumBin(W, 32768, 32768, 32768);
    // The smoothed peak fills its three bins to the top: every non-grid row of the middle
    // column below the flat curve (row 1) is grey K.
    const int K = int(float(b) / float(W) * 255.0f);
    // The grid step is H / 5 = 12 rows, counted from the bottom row.
    for (int y = 2; y < H; ++y) {
        if ((H - 1 - y) % 12 == 0)
            continue; // grid row
        EXPECT_EQ(d[y * W + b], grey(K)) << y;
        // Five columns to the right is clear of the three-bin peak and, with b near 75, also of
        // the grid columns at multiples of 30.
        EXPECT_EQ(d[y * W + b + 5] & 0xFFFFFF, kChartBg & 0xFFFFFF) << y;
    }
    EXPECT_EQ(d[1 * W + b], 0xFFFFFFFFu); // the luminance curve at the peak height
    for (ARGB32 px : d)
        ASSERT_NE(px, kSentinel);
}

TEST(Histogram, ColourTintsRiseByTheLevel)
{
    const int W = 150, H = 60;
    auto src = flat(200, 100, 40000, 0, 0);
    std::vector<ARGB32> d(W * H);
    ASSERT_EQ(MP_UI_calcHistogram(src.data(), d.data(), W, 200, 100, W, H, 0, 1, 0, 0, 0, 1), 0);
    const int b = (W * 40000) >> 16; // 91
    // b = 91 gives K = 154, so the red byte is 32 + 154 = 186 while green and blue keep the
    // background's 32. A channel tint is added to the background, whereas the grey luminance ramp
    // replaces it.
    const int K = int(float(b) / float(W) * 255.0f);
    EXPECT_EQ(d[30 * W + b], rgb(0x20 + K, 0x20, 0x20));
    EXPECT_EQ(d[1 * W + b], rgb(255, 0, 0));
    EXPECT_EQ(d[30 * W + b + 4], kChartBg);
}

TEST(Histogram, NarrowChartKeepsRawCountsAndCumulativeFillsToTheRight)
{
    const int W = 40, H = 50; // below 50 bins: no smoothing
    auto src = flat(300, 200, 32768, 32768, 32768);
    std::vector<ARGB32> d(W * H);
    ASSERT_EQ(MP_UI_calcHistogram(src.data(), d.data(), W, 300, 200, W, H, 1, 0, 0, 0, 1, 1), 0);
    // The peak is near column 20. Column 21 then expects 21 / 40 * 255 = 133.9, cut to 133.
    const int b = lumBin(W, 32768, 32768, 32768);
    // Cumulative: every bin from the peak on holds the full count, so those columns are grey ramps.
    for (int x = b + 1; x < W; ++x) {
        if (x % 8 == 0)
            continue; // grid column
        EXPECT_EQ(d[30 * W + x], grey(int(float(x) / float(W) * 255.0f))) << x;
    }
    // Left of the peak the cumulative count is still zero, so nothing is filled.
    EXPECT_EQ(d[30 * W + b - 5], kChartBg);
}

TEST(Histogram, SwitchesOffLeaveBackgroundAndGridAndTinyChartsEnd)
{
    const int W = 100, H = 40;
    auto src = flat(64, 64, 1000, 30000, 60000);
    std::vector<ARGB32> d(W * H);
    ASSERT_EQ(MP_UI_calcHistogram(src.data(), d.data(), W, 64, 64, W, H, 0, 0, 0, 0, 0, 1), 0);
    for (ARGB32 px : d)
        ASSERT_TRUE(px == kChartBg || px == kChartGrid);
    EXPECT_EQ(d[(H - 1) * W + 0], kChartGrid);
    EXPECT_EQ(d[(H - 1) * W + 1], kChartBg); // dotted
    // Grid off: only the edge lines.
    ASSERT_EQ(MP_UI_calcHistogram(nullptr, d.data(), W, 64, 64, W, H, 1, 1, 1, 1, 0, 0), MP_ZEROPOINTER);
    // Row 31 is one grid step of 40 / 5 = 8 above the bottom row. Both pixels are read after the
    // call with a null source, so the background and edge lines are expected even though that call
    // reports MP_ZEROPOINTER.
    EXPECT_EQ(d[(H - 1 - 8) * W + 20], kChartBg);
    EXPECT_EQ(d[(H - 1) * W + 20], kChartGrid);
    // Charts lower or narrower than 5 pixels (a grid step of 0) and one-pixel charts.
    for (int s : {1, 2, 4}) {
        std::vector<ARGB32> t(s * s, kSentinel);
        // For s = 4 the step 4 / 5 is 0, which must not be used as a divisor.
        ASSERT_EQ(MP_UI_calcHistogram(src.data(), t.data(), s, 64, 64, s, s, 1, 1, 1, 1, 1, 1), 0);
        for (ARGB32 px : t)
            ASSERT_NE(px, kSentinel);
    }
    // Full white maps to (3 * 65535) >> 16 = 2 for a colour channel, the last of three columns, so
    // the brightest value stays inside the chart.
    auto one = flat(1, 1, 65535, 65535, 65535);
    std::vector<ARGB32> t(3 * 7, kSentinel);
    ASSERT_EQ(MP_UI_calcHistogram(one.data(), t.data(), 3, 1, 1, 3, 7, 1, 1, 1, 1, 0, 1), 0);
    EXPECT_EQ(MP_UI_calcHistogram(src.data(), nullptr, W, 64, 64, W, H, 1, 1, 1, 1, 0, 1), MP_ZEROPOINTER);
}

TEST(HistogramLine, StepsAtHalfPixelsAndClips)
{
    std::vector<ARGB32> d(10 * 10, 0);
    // Drawing from x = 0 to x = 4 sets columns 0 to 3; the end column is left alone.
    EXPECT_EQ(MP_UI_DrawHistogramLine(d.data(), 10, 10, 10, 0, 2, 4, 2, 1, 2, 3), 0);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(d[2 * 10 + x], x < 4 ? rgb(1, 2, 3) : 0u) << x;
    // A line leaving the picture and an endless one stay bounded.
    EXPECT_EQ(MP_UI_DrawHistogramLine(d.data(), 10, 10, 10, -5, -5, 1e30f, 1e30f, 9, 9, 9), 0);
    EXPECT_EQ(MP_UI_DrawHistogramLine(d.data(), 10, 10, 10, 0, 0, INFINITY, NAN, 9, 9, 9), 0);
    EXPECT_EQ(MP_UI_DrawHistogramLine(nullptr, 10, 10, 10, 0, 0, 1, 1, 0, 0, 0), MP_ZEROPOINTER);
}

TEST(ColourWheel, PicturesFollowTheWheelColour)
{
    float r, g, b;
    MP_UI_GetWheelColor(0.5f, 0.25f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(g, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    const int S = 80;
    std::vector<ARGB32> d(S * S, kSentinel), l(S * S, kSentinel);
    ASSERT_EQ(MP_UI_calcColorWheel(d.data(), S, S, S), 0);
    ASSERT_EQ(MP_UI_calcLuminanceWheel(l.data(), S, S, S, 0.3f, 0.6f, 0.1f), 0);
    EXPECT_EQ(d[40 * S + 40], 0xFFFFFFFFu);
    EXPECT_EQ(d[0], 0xFF000000u);
    // Pixel (40, 20) of 80 is the position (0.5, 0.25) asked for above: 127.5 and 63.75 are cut to
    // 127 and 63. The luminance wheel weights the same colour, 255 * 0.325 = 82.9, giving grey 82.
    EXPECT_EQ(d[20 * S + 40], rgb(127, 63, 63));
    EXPECT_EQ(l[20 * S + 40], grey(int(255.0f * (0.5f * 0.3f + 0.25f * 0.6f + 0.25f * 0.1f))));
    for (int y = 0; y < S; y += 7)
        for (int x = 0; x < S; x += 3) {
            // A pixel stands for x / S, its left edge, not its centre.
            MP_UI_GetWheelColor(float(x) / S, float(y) / S, &r, &g, &b);
            ASSERT_EQ(d[y * S + x], rgb(int(255 * r), int(255 * g), int(255 * b)));
        }
    EXPECT_EQ(MP_UI_calcColorWheel(nullptr, S, S, S), MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_calcLuminanceWheel(nullptr, S, S, S, 1, 0, 0), MP_ZEROPOINTER);
}

TEST(ColourWheel, FindPositionRoundTrip)
{
    float x = -1, y = -1;
    MP_UI_FindWheelPosition(1, 1, 1, &x, &y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    int tried = 0;
    // Every grid position inside the rim comes back from its own colour.
    int exact = 0;
    float worstColour = 0;
    int worstStep = 0;
    for (int py = 8; py < 256; py += 11)
        for (int px = 5; px < 256; px += 13) {
            // Multiples of 1/256 are the grid the finder answers on, so fx and fy can come back
            // exactly and be compared with ==.
            const float fx = px / 256.0f, fy = py / 256.0f;
            const float dx = fx - 0.5f, dy = fy - 0.5f;
            if (dx * dx + dy * dy > 0.45f * 0.45f)
                continue;
            float r, g, b, r2, g2, b2;
            MP_UI_GetWheelColor(fx, fy, &r, &g, &b);
            MP_UI_FindWheelPosition(r, g, b, &x, &y);
            MP_UI_GetWheelColor(x, y, &r2, &g2, &b2);
            worstColour = std::max(worstColour, (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2));
            // Adding 0.5 rounds to whole grid steps. Both worst values serve only the failure
            // message.
            worstStep = std::max(worstStep, int(std::max(std::fabs(x - fx), std::fabs(y - fy)) * 256.0f + 0.5f));
            exact += (x == fx && y == fy) ? 1 : 0;
            ++tried;
        }
    EXPECT_EQ(exact, tried) << "worst colour distance " << worstColour << ", worst step " << worstStep;
    // Without this bound, a loop that skipped every position would pass with 0 == 0.
    EXPECT_GT(tried, 200);
    // A colour off the wheel: the answer is the nearest grid position.
    MP_UI_FindWheelPosition(0.2f, 0.7f, 0.9f, &x, &y);
    float r, g, b;
    MP_UI_GetWheelColor(x, y, &r, &g, &b);
    const float found = (r - 0.2f) * (r - 0.2f) + (g - 0.7f) * (g - 0.7f) + (b - 0.9f) * (b - 0.9f);
    // Searches all 65536 grid positions by brute force. Distances are compared rather than
    // positions, since two positions may be equally near. Exact equality works because both
    // distances use the same expression.
    float best = 1e9f;
    for (int py = 0; py < 256; ++py)
        for (int px = 0; px < 256; ++px) {
            MP_UI_GetWheelColor(px / 256.0f, py / 256.0f, &r, &g, &b);
            best = std::min(best, (r - 0.2f) * (r - 0.2f) + (g - 0.7f) * (g - 0.7f) + (b - 0.9f) * (b - 0.9f));
        }
    EXPECT_EQ(found, best);
    MP_UI_FindWheelPosition(1, 1, 1, nullptr, nullptr); // null outputs are skipped
}

TEST(OptionPreviews, QualityShapeAndOptimizerCurve)
{
    const int W = 100, H = 100;
    std::vector<ARGB32> d(W * H, kSentinel);
    ASSERT_EQ(MP_UI_calcQualityPreview(d.data(), W, H, W, 2.0f), 0); // exponent 2: a diamond
    const ARGB32 bg = 0xFF2E2E2Eu, white = 0xFFFFFFFFu;
    // Row 25 is halfway from the top to the middle row, so the diamond is half as wide there: 25
    // columns on each side of 50, which are 25 to 74.
    EXPECT_EQ(d[25 * W + 24], bg);
    EXPECT_EQ(d[25 * W + 25], white);
    EXPECT_EQ(d[25 * W + 74], white);
    EXPECT_EQ(d[25 * W + 75], bg);
    EXPECT_EQ(d[0 * W + 50], white); // the vertical axis
    EXPECT_EQ(d[0 * W + 49], bg);
    EXPECT_EQ(d[50 * W + 0], white);  // the horizontal axis
    EXPECT_EQ(d[50 * W + 99], white); // the row is full at the middle anyway
    ASSERT_EQ(MP_UI_calcQualityPreview(d.data(), W, H, W, 0.0f), 0); // no NaN trouble

    ASSERT_EQ(MP_UI_calcOptimizePreview(d.data(), W, H, W, 1.0f), 0);
    for (int i : {10, 50, 99}) {
        // The first filled row of the column. For i = 99, 1 - 0.99f comes out just under 0.01, so
        // a truncates to 0 and there is no row above to test.
        const int a = int(float(H) * (1.0f - float(i) / W));
        if (a > 0) {
            EXPECT_EQ(d[(a - 1) * W + i], bg) << i;
        }
        EXPECT_EQ(d[std::min(a, H - 1) * W + i], grey(int(float(i) / W * 255.0f))) << i;
    }
    EXPECT_EQ(MP_UI_calcQualityPreview(nullptr, W, H, W, 2), MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_calcOptimizePreview(nullptr, W, H, W, 2), MP_ZEROPOINTER);
    std::vector<ARGB32> one(1, kSentinel);
    EXPECT_EQ(MP_UI_calcQualityPreview(one.data(), 1, 1, 1, 2), 0);
    EXPECT_EQ(one[0], white);
}

TEST(TemperatureBar, ColumnsMarkerAndReturnValue)
{
    const int W = 100, H = 30;
    const float pos = (6500.0f - 1000.0f) / 15500.0f;
    std::vector<ARGB32> d(W * H, kSentinel);
    const float t = MP_UI_calcTemperatureBar(d.data(), W, H, W, 1000, 16500, pos);
    EXPECT_FLOAT_EQ(t, 1000.0f + pos * 15500.0f);
    std::vector<ARGB32> small(37 * 3);
    // The returned temperature depends on the range and pos, not on the picture size, so it must
    // match exactly.
    EXPECT_EQ(MP_UI_calcTemperatureBar(small.data(), 37, 3, 37, 1000, 16500, pos), t);
    // Colour of a column without the marker; column 10 of 100 stands for 1000 + 0.1 * 15500 =
    // 2550.
    auto colour = [](int i, int W) {
        float r, g, b;
        GetRGBFromTemperatur(1000.0f + float(i) / float(W) * 15500.0f, &r, &g, &b);
        return std::array<float, 3>{r, g, b};
    };
    // pos is 5500 / 15500 = 0.355, so the marker is at column 35. That column is inverted, the one
    // to its left is averaged with 0.7 and the one two to its right with 0.3. A channel of 1.0
    // would become 0, 216 and 165.
    const int m = int(W * pos);
    auto c = colour(10, W);
    EXPECT_EQ(d[29 * W + 10], rgb(int(255 * c[0]), int(255 * c[1]), int(255 * c[2])));
    c = colour(m, W);
    EXPECT_EQ(d[5 * W + m], rgb(int(255 * (1 - c[0])), int(255 * (1 - c[1])), int(255 * (1 - c[2]))));
    c = colour(m - 1, W);
    EXPECT_EQ(d[5 * W + m - 1], rgb(int(255 * ((c[0] + 0.7f) / 2)), int(255 * ((c[1] + 0.7f) / 2)),
                                    int(255 * ((c[2] + 0.7f) / 2))));
    c = colour(m + 2, W);
    EXPECT_EQ(d[5 * W + m + 2], rgb(int(255 * ((c[0] + 0.3f) / 2)), int(255 * ((c[1] + 0.3f) / 2)),
                                    int(255 * ((c[2] + 0.3f) / 2))));
    // The marker at the end stays inside.
    EXPECT_EQ(MP_UI_calcTemperatureBar(d.data(), W, H, W, 1000, 16500, 1.0f), 16500.0f);
    // Temperatures and errors share the float return value, so the error code arrives converted to
    // float.
    EXPECT_EQ(MP_UI_calcTemperatureBar(nullptr, W, H, W, 1000, 16500, pos), float(MP_ZEROPOINTER));
}

TEST(StylePicker, FieldColoursMarkerAndOutside)
{
    const int W = 350, H = 150;
    // The return value packs 0xRRGGBB without alpha: 255 * 100 / 256 = 99.6 is cut to 0x63, and
    // 255 * 54 / 256 = 53.8 to 0x35.
    std::vector<ARGB32> d(W * H, kSentinel);
    // Top-left: hue entry 0 with no fade: (100, 54, 54) / 256.
    EXPECT_EQ(MP_UI_calcStylePicker(d.data(), W, H, W, 0, 0, 0), 0x633535);
    EXPECT_EQ(MP_UI_calcStylePicker(d.data(), W, H, W, 0, 0, 1), 0xBD6666);
    // x = 1.0 lands on column 350, one past the last, and yields a fixed grey instead of a field
    // colour. A null picture gives the same grey.
    EXPECT_EQ(MP_UI_calcStylePicker(d.data(), W, H, W, 1.0f, 0.5f, 0), 0x5F5F5F);
    EXPECT_EQ(MP_UI_calcStylePicker(nullptr, W, H, W, 0.5f, 0.5f, 0), 0x5F5F5F);
    // The bottom row fades toward grey 0.4: (0.4 (H-1)/H + (1/H) T) for every hue.
    MP_UI_calcStylePicker(d.data(), W, H, W, 0.5f, 0.5f, 0);
    const int mx = 175, my = 75;
    // The marker has a light centre, 229, and dark pixels, 25, three pixels away; at four pixels
    // the field shows again.
    EXPECT_EQ(d[my * W + mx], grey(int(255 * 0.9f)));
    EXPECT_EQ(d[(my + 3) * W + mx + 1], grey(int(255 * 0.1f)));
    EXPECT_EQ(d[my * W + mx - 3], grey(int(255 * 0.1f)));
    EXPECT_NE(d[my * W + mx + 4], grey(int(255 * 0.1f)));
    // Sector 3 at its start (j = W / 2): (54, 100, 100) at row 0.
    EXPECT_EQ(d[0 * W + W / 2], rgb(int(255 * (54 / 256.0f)), int(255 * (100 / 256.0f)), int(255 * (100 / 256.0f))));
}

TEST(StylePicker, FindPositionRoundTrip)
{
    const int W = 400, H = 100;
    std::vector<ARGB32> d(W * H);
    for (float fx : {0.05f, 0.3f, 0.52f, 0.77f, 0.95f})
        for (float fy : {0.1f, 0.45f, 0.8f})
            for (int bright : {0, 1}) {
                const int colour = MP_UI_calcStylePicker(d.data(), W, H, W, fx, fy, bright);
                float x = -1, y = -1;
                // The finder needs the same bright flag as the picker, because the flag changes
                // the colour that a position yields.
                MP_UI_FindStylePickerPosition(W, H, colour, bright, &x, &y);
                const int back = MP_UI_calcStylePicker(d.data(), W, H, W, x, y, bright);
                // The packed colour keeps only 8 bits per channel, so the position found may
                // differ slightly; up to 2 levels are accepted. y is tested only through this
                // colour, while x must also be within 0.02, or 8 of 400 columns.
                for (int s : {16, 8, 0})
                    EXPECT_LE(std::abs(((back >> s) & 0xFF) - ((colour >> s) & 0xFF)), 2)
                        << fx << "," << fy << " bright " << bright;
                EXPECT_NEAR(x, fx, 0.02f);
            }
    float x = 7, y = 7;
    MP_UI_FindStylePickerPosition(W, H, 0x808080, 0, nullptr, &y);
    // One null output makes the call leave the other untouched as well.
    EXPECT_EQ(y, 7.0f);
    MP_UI_FindStylePickerPosition(0, 0, 0x808080, 0, &x, &y); // nothing to search: the middle
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
}

TEST(SmallPictures, TinySizesFillEveryPixelAndEmptyOnesEnd)
{
    for (auto size : {std::pair{1, 1}, std::pair{1, 7}, std::pair{7, 1}, std::pair{2, 2}, std::pair{0, 0}}) {
        // Plain variables: the lambda below captures them (clang 14 cannot capture a
        // structured binding).
        const int W = size.first, H = size.second;
        // At least one element keeps data() non-null for the 0 x 0 case, which would otherwise
        // risk MP_ZEROPOINTER instead of the expected 0.
        std::vector<ARGB32> d(std::max(1, W * H), kSentinel);
        // Checks the picture, then restores the sentinel so that the next call cannot pass on
        // pixels left by the previous one. It must therefore run after each drawing call.
        auto filled = [&](const char* name) {
            for (int i = 0; i < W * H; ++i)
                ASSERT_NE(d[i], kSentinel) << name << " " << W << "x" << H;
            std::fill(d.begin(), d.end(), kSentinel);
        };
        ASSERT_EQ(MP_UI_calcColorWheel(d.data(), W, H, W), 0);
        filled("colour wheel");
        ASSERT_EQ(MP_UI_calcLuminanceWheel(d.data(), W, H, W, 0.3f, 0.6f, 0.1f), 0);
        filled("luminance wheel");
        ASSERT_EQ(MP_UI_calcQualityPreview(d.data(), W, H, W, 1.5f), 0);
        filled("quality");
        ASSERT_EQ(MP_UI_calcOptimizePreview(d.data(), W, H, W, 2.0f), 0);
        filled("optimize");
        // On a bar one pixel wide the marker is at column 0, and its neighbours on both sides have
        // to be clipped.
        MP_UI_calcTemperatureBar(d.data(), W, H, W, 1000, 16500, 0.5f);
        filled("temperature");
        MP_UI_calcStylePicker(d.data(), W, H, W, 0.5f, 0.5f, 1);
        filled("style");
    }
}
