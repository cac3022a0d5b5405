// Corrective composites against their chains written out step by step, the
// composite conventions (copy, blend, in place, out of memory, progress) and the
// exact numbers of the histogram rules.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/core/mp_tasks.h"

#include <cmath>

using namespace pttest;

namespace {

// The picture is 37 by 23, so neither side is a multiple of three and the sampling by threes in
// the equalisation test ends on a short step in the last row. One picture has 2553 channel values.
constexpr int W = 37, H = 23;

// Ten look values by five season points. The last column repeats the first, so the year closes on
// itself and interpolation can read column l + 1 without wrapping.
const float kSeason[10][5] = {
    {0.25f, 0.5f, 0.5f, 0.95f, 0.25f},  {0.46f, 0.5f, 0.5f, 0.47f, 0.46f}, {0.28f, 0.55f, 0.57f, 0.92f, 0.28f},
    {0.4f, 0.5f, 0.5f, 0.5f, 0.4f},     {0.4f, 0.85f, 0.58f, 0.65f, 0.4f}, {0.28f, 0.4f, 0.5f, 0.39f, 0.28f},
    {0.5f, 0.5f, 0.5f, 0.42f, 0.5f},    {0.1f, 0.45f, 0.5f, 0.25f, 0.1f},  {0.5f, 0.55f, 0.5f, 0.43f, 0.5f},
    {0.3f, 0.8f, 0.62f, 0.8f, 0.3f},
};

// The final pass written out: the effect picture blended over the source.
Picture blendOver(const Picture& src, const Picture& effect, MP_Params caller, int comboRow, int geometryRow)
{
    // The caller's record is taken by value, so preparing the geometry here changes this copy
    // alone and the test can go on using its own record.
    MP_calcGeometryPrepare(W, H, geometryRow, &caller);
    const int mode = static_cast<int>(caller.p[comboRow][0]);
    // The opacity slot holds a percentage, so 40 becomes 0.4 before it reaches the write.
    const float opacity = caller.p[comboRow][1] * 0.01f;
    Picture out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (static_cast<size_t>(y) * W + x) * 3;
            const MP_RGBf e{unit(effect[i]), unit(effect[i + 1]), unit(effect[i + 2])};
            layeredWrite(caller, geometryRow, mode, opacity, x, y, W, H, &src[i], e, &out[i]);
        }
    return out;
}

// Builds the expected season picture from three steps run in a fixed order. Each step gets the
// caller's geometry row, so a mask already acts inside the steps; the final pass in blendOver then
// masks once more.
Picture yeartimeChain(const Picture& src, const MP_Params& caller)
{
    // The factor 0.9999 keeps the segment index at 3 or less for sliders up to 1, so column l + 1
    // exists. Slider 1 gives t = 3.9996, l = 3 and f = 0.9996; slider 0.3 gives t = 1.19988, so
    // column 1 with about a fifth of column 2.
    const float t = caller.p[0][0] * 4.0f * 0.9999f;
    const int l = static_cast<int>(t);
    const float f = t - static_cast<float>(l);
    float v[10];
    for (int k = 0; k < 10; ++k)
        v[k] = kSeason[k][l] * (1.0f - f) + kSeason[k][l + 1] * f;
    Chain c(W, H, src, caller);
    // Caller row 2 is the look's geometry row, but each step keeps its own geometry in a different
    // row (9, 3 and 5 below), so the target row is passed in.
    auto geometry = [&](MP_Params& p, int row) { std::memcpy(p.p[row], caller.p[2], sizeof(p.p[row])); };
    c.step("MP_calcPixelColorPalette", [&](MP_Params& p) {
        // Maps palette slider k to a row of the season table. Rows 5 and 7 are left out because
        // the temperature and light-shadow steps take them.
        const int order[8] = {0, 2, 9, 4, 8, 6, 1, 3};
        for (int k = 0; k < 8; ++k)
            p.p[k][0] = v[order[k]];
        plain(p, 8);
        geometry(p, 9);
    });
    c.step("MP_calcPixelColorTemperature", [&](MP_Params& p) {
        p.p[0][0] = v[5];
        curve(p, 1, {1, 1, 1, 1, 1, 1});
        plain(p, 2);
        geometry(p, 3);
    });
    c.step("MP_calcPixelLightShadow", [&](MP_Params& p) {
        p.p[0][0] = 1.0f;
        p.p[1][0] = 0.0f;
        p.p[2][0] = v[7];
        p.p[3][0] = 0.5f;
        plain(p, 4);
        geometry(p, 5);
    });
    return c.pic;
}

// Expected polarising-filter picture, six steps deep. Unlike the season chain, each step clears
// its geometry row, so the caller's mask can act in the final pass only.
Picture polfilterChain(const Picture& src, const MP_Params& caller)
{
    const float d = caller.p[0][0], l = caller.p[1][0], col = caller.p[2][0];
    Chain c(W, H, src, caller);
    c.step("MP_calcPixelLocalContrast", [&](MP_Params& p) {
        p.p[0][0] = 1.0f;
        // The first slider drives two contrasts in opposite directions: from 0 to 1 it raises this
        // value from 0.25 to 1, while the soft contrast below falls from 0.5 to 0.35.
        p.p[1][0] = d * 0.75f + 0.25f;
        curve(p, 2, {0, 0.8f, 1, 1, 0.8f, 0});
        plain(p, 3);
        clearRow(p, 4);
    });
    c.step("MP_calcPixelSoftContrast", [&](MP_Params& p) {
        p.p[0][0] = 1.0f;
        p.p[1][0] = 0.5f - d * 0.15f;
        curve(p, 2, {0, 0.8f, 1, 1, 0.8f, 0});
        plain(p, 3);
        clearRow(p, 4);
    });
    c.step("MP_calcPixelLightShadow", [&](MP_Params& p) {
        p.p[0][0] = 1.0f;
        p.p[1][0] = 0.0f;
        p.p[2][0] = l;
        p.p[3][0] = 0.5f;
        plain(p, 4);
        clearRow(p, 5);
    });
    c.step("MP_calcPixelColorLightShadow", [&](MP_Params& p) {
        p.p[0][0] = col;
        p.p[1][0] = 0.5f;
        plain(p, 2);
        clearRow(p, 3);
    });
    // The second slider darkens by scaling the four inner curve points while both ends stay fixed.
    // A slider of 0.5 gives k = 0.8 and inner points 0.16, 0.32, 0.48 and 0.64.
    const float k = 1.0f - l * 0.4f;
    c.step("MP_calcPixelGradationLagrange", [&](MP_Params& p) {
        curve(p, 0, {0, 0.2f * k, 0.4f * k, 0.6f * k, 0.8f * k, 1});
        plain(p, 1);
        clearRow(p, 2);
    });
    // The luminance range has to be measured here, after the gradation step, because the last step
    // works with the range of the picture as it stands now and not with that of the source.
    MP_UI_GetMinMaxLuminance(W, H, c.pic.data(), &c.rec.lummin, &c.rec.lummax);
    c.step("MP_calcPixelautomaticbwpoint", [&](MP_Params& p) {
        plain(p, 0);
        clearRow(p, 1);
    });
    return c.pic;
}

// Puts the sliders in the first slot of rows 0, 1, 2 and so on, then sets up the blend row. The
// blend row must lie behind the last slider row, otherwise plain would write over a slider.
MP_Params record(std::initializer_list<float> sliders, int comboRow)
{
    MP_Params p = baseParams();
    int k = 0;
    for (float s : sliders)
        p.p[k++][0] = s;
    plain(p, comboRow);
    return p;
}

} // namespace

// ---------------------------------------------------------------- season
TEST(Yeartime, SeasonValuesInterpolateTheTable)
{
    float first[10], last[10], quarter[10];
    MP_calcYeartimeValues(0.0f, first);
    MP_calcYeartimeValues(1.0f, last);
    MP_calcYeartimeValues(0.25f, quarter);
    for (int k = 0; k < 10; ++k) {
        // The tolerance follows from the table: at slider 1 a share of 0.0004 still comes from
        // column 3, and the largest gap between columns 3 and 4 is 0.7 (row 0), which makes
        // 0.00028.
        EXPECT_NEAR(first[k], last[k], 3e-4f) << k; // the year's ends carry the same values (f = 0.9996 at 1)
        EXPECT_FLOAT_EQ(first[k], kSeason[k][0]);
        // A quarter of the year is almost exactly season point 1 (f = 0.9999).
        EXPECT_NEAR(quarter[k], kSeason[k][1], 1e-4f) << k;
        // Slider 0.25 gives t = 0.9999, so l is 0 and f is 0.9999. The comparison is exact, so the
        // function must weigh the two columns with this same float arithmetic.
        const float f = 0.9999f;
        EXPECT_EQ(quarter[k], kSeason[k][0] * (1.0f - f) + kSeason[k][1] * f) << k;
    }
    // Out-of-range sliders stay on the table.
    float beyond[10];
    // Taken unclamped, 7 would give index 27, far beyond the five columns. Above the range only
    // finite values are asked for; below it the result must be the first column.
    MP_calcYeartimeValues(7.0f, beyond);
    MP_calcYeartimeValues(-3.0f, first);
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(std::isfinite(beyond[k]));
        EXPECT_FLOAT_EQ(first[k], kSeason[k][0]);
    }
}

TEST(Yeartime, EqualsItsChainWithAndWithoutGeometry)
{
    const Picture src = picture(W, H, 3);
    // The four days fall into the four table segments: t is 0, about 1.2, 2.48 and 3.6, so l runs
    // through 0, 1, 2 and 3.
    for (float day : {0.0f, 0.3f, 0.62f, 0.9f}) {
        MP_Params p = record({day}, 1);
        EXPECT_EQ(runLook("MP_calcPixelYeartime", W, H, src, p), yeartimeChain(src, p)) << day;
        // With a geometry set every step is masked as well, and the final pass masks again.
        setGeometry(p, 2);
        // The chain has to be rebuilt after setGeometry, because its steps copy the geometry row
        // from the record. A limit of 0 on the difference asks for identical pictures.
        const Picture chain = yeartimeChain(src, p);
        EXPECT_LE(maxDiff(runLook("MP_calcPixelYeartime", W, H, src, p), blendOver(src, chain, p, 1, 2)), 0) << day;
    }
}

// ---------------------------------------------------------------- polarising filter and the composite conventions
TEST(Polfilter, EqualsItsChain)
{
    const Picture src = picture(W, H, 5);
    for (auto s : {std::array<float, 3>{0.5f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.2f}, {1.0f, 0.0f, 0.9f}}) {
        const MP_Params p = record({s[0], s[1], s[2]}, 3);
        EXPECT_EQ(runLook("MP_calcPixelPolfilter", W, H, src, p), polfilterChain(src, p)) << s[0];
    }
}

TEST(Composite, FinalPassBlendsCopiesAndWorksInPlace)
{
    const Picture src = picture(W, H, 9);
    MP_Params p = record({0.7f, 0.3f, 0.6f}, 3);
    // One chain serves all cases: its steps use plain blend rows and cleared geometry rows, so the
    // mode, opacity and mask of a case can show in the final pass only.
    const Picture chain = polfilterChain(src, p);
    struct Case {
        float mode, opacity;
        bool geometry;
    } cases[] = {{0, 100, false}, {0, 0, false}, {0, 40, false}, {3, 100, false}, {0, 100, true}, {5, 70, true}};
    for (const Case& k : cases) {
        MP_Params q = p;
        setCombo(q, 3, k.mode, k.opacity);
        if (k.geometry)
            setGeometry(q, 4);
        const Picture out = runLook("MP_calcPixelPolfilter", W, H, src, q);
        if (k.opacity == 0.0f) { // all steps ran, nothing of them shows (the engine's 16-bit round trip)
            EXPECT_LE(maxDiff(out, src), 1);
        }
        if (k.mode == 0 && k.opacity == 100.0f && !k.geometry)
            EXPECT_EQ(out, chain); // a plain copy of the private picture
        else
            EXPECT_EQ(out, blendOver(src, chain, q, 3, 4)) << k.mode << " " << k.opacity;
        // Source and destination the same picture.
        Picture inplace = src;
        MP_Params r = q;
        // The seed is set again so that the in-place run starts from a known random state; the
        // result is compared value for value with the run into a separate picture.
        MP_UI_SetRandomSeed(kSeed);
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelPolfilter", W, H, inplace.data(), inplace.data(), 6, 6, &r, -1, 0, 1),
                  MP_SUCCESS);
        EXPECT_EQ(inplace, out);
    }
}

TEST(Composite, NoPrivatePictureLeavesEverythingUntouched)
{
    const Picture src = picture(W, H, 2);
    const char* names[] = {"MP_calcPixelYeartime",        "MP_calcPixelPolfilter",       "MP_calcPixelBWcorrection",
                           "MP_calcPixelWeighedBW",       "MP_calcPixelDynamicLuminance", "MP_calcPixelStyleHolga",
                           "MP_calcPixelStyleIndianSummer", "MP_calcPixelStyleCross"};
    for (const char* name : names) {
        MP_Params p = record({0.6f, 0.3f, 0.2f, 0.7f}, 8);
        // The record is compared byte for byte afterwards. A look that runs out of memory at its
        // first allocation must hand back the record as it came, including the luminance points
        // and any rows it would borrow for its steps.
        MP_Params before = p;
        // The fill value is a marker: a single value written to the destination before the failure
        // would break the comparison below.
        Picture out(src.size(), 0xBEEF);
        {
            NoMemory none;
            EXPECT_EQ(MP_calcKernelCPU(name, W, H, src.data(), out.data(), 6, 6, &p, -1, 0, 1), MP_OUTOFMEMORY) << name;
        }
        EXPECT_EQ(out, Picture(src.size(), 0xBEEF)) << name;
        EXPECT_EQ(std::memcmp(&p, &before, sizeof(p)), 0) << name;
    }
}

// ---------------------------------------------------------------- white and black correction
TEST(BWcorrection, NeutralSlidersRunNoStepButReportEveryPosition)
{
    const Picture src = picture(W, H, 4);
    MP_Params p = record({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 8);
    ProgressLog log;
    Picture out(src.size());
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelBWcorrection", W, H, src.data(), out.data(), 6, 6, &p, 7, 0.2f, 0.5f),
              MP_SUCCESS);
    EXPECT_EQ(out, src);
    // Progress is start + span * position, here with start 0.2 and span 0.5. The positions 0.3,
    // 0.5, 0.8, 0.9 and 1 give about 0.35, 0.45, 0.6, 0.65 and 0.7, and they must arrive in this
    // order even though the four steps are skipped.
    const std::vector<float> expected = {0.2f + 0.5f * 0.3f, 0.2f + 0.5f * 0.5f, 0.2f + 0.5f * 0.8f,
                                         0.2f + 0.5f * 0.9f, 0.2f + 0.5f * 1.0f};
    EXPECT_EQ(log.values(), expected);
}

TEST(BWcorrection, EqualsItsConditionalChain)
{
    const Picture src = picture(W, H, 8);
    const float cases[][8] = {
        {0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, // white only
        {0.5f, 0.2f, 0.7f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, // white tint only
        {0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.5f, 0.9f, 0.3f}, // black and black tint
        {0.0f, 1.0f, 0.0f, 0.6f, 1.0f, 0.0f, 0.4f, 1.0f}, // every step, the sliders at their ends
    };
    for (const auto& s : cases) {
        MP_Params p = record({s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]}, 8);
        // Spreads a slider from 0..1 to -1.1..1.1 with 0.5 as zero, so 0.8 gives 0.66. The tint
        // sliders use the mirrored form below, where 0.2 gives 0.66.
        auto amount = [](float v) { return (v * 2.0f - 1.0f) * 1.1f; };
        auto inv = [](float v) { return ((1.0f - v) * 2.0f - 1.0f) * 1.1f; };
        const float Wt = amount(s[0]), K = amount(s[4]);
        const float Wc = inv(s[1]), Wm = inv(s[2]), Wy = inv(s[3]), Kc = inv(s[5]), Km = inv(s[6]), Ky = inv(s[7]);
        Chain c(W, H, src, p);
        // The chain picture is preset to the source because the steps are conditional: whichever
        // one runs first has to find the source there.
        c.pic = src;
        c.started = true;
        // Wipes the rows before a step fills in its own, so nothing of the look's sliders or of
        // the previous step's curves stays behind. It has to run before points and plain.
        auto clear10 = [](MP_Params& r) {
            for (int k = 0; k < 10; ++k)
                clearRow(r, k);
        };
        auto points = [](MP_Params& r, int row, const float xs[6], const float ys[6]) {
            // A row holds a curve as x, y pairs: x in the even slots, y in the odd ones. The x
            // positions are written too because these curves are not evenly spaced.
            for (int i = 0; i < 6; ++i) {
                r.p[row][2 * i] = xs[i];
                r.p[row][2 * i + 1] = ys[i];
            }
        };
        const float xw[6] = {0, 0.2f, 0.5f, 0.65f, 0.8f, 1};
        const float xk[6] = {0, 0.2f, 0.35f, 0.5f, 0.8f, 1};
        // A step runs only when an amount exceeds 0.001, which means a slider more than about
        // 0.00045 away from 0.5. The steps keep the order white tint, white, black tint, black,
        // since each one works on the result of the one before.
        if (std::fabs(Wc) > 0.001f || std::fabs(Wm) > 0.001f || std::fabs(Wy) > 0.001f)
            c.step("MP_calcPixelColorGradation", [&](MP_Params& r) {
                clear10(r);
                // Each channel takes the mean of two tints and leaves out the third. In the second
                // case the tints are 0.66, -0.44 and 0, so the channels get -0.22, 0.33 and 0.11,
                // and the point at 0.8 moves to 0.767, 0.8495 and 0.8165.
                const float a[3] = {(Wm + Wy) / 2, (Wc + Wy) / 2, (Wc + Wm) / 2};
                for (int ch = 0; ch < 3; ++ch) {
                    const float ys[6] = {0, 0.2f, 0.5f, 0.65f + 0.09f * a[ch], 0.8f + 0.15f * a[ch], 1};
                    points(r, ch, xw, ys);
                }
                plain(r, 3);
            });
        if (std::fabs(Wt) > 0.001f)
            c.step("MP_calcPixelGradationLagrange", [&](MP_Params& r) {
                clear10(r);
                // The white amount moves only the two upper inner points. In the first case it is
                // 0.66, which lifts them from 0.65 to about 0.709 and from 0.8 to 0.899.
                const float ys[6] = {0, 0.2f, 0.5f, 0.65f + 0.09f * Wt, 0.8f + 0.15f * Wt, 1};
                points(r, 0, xw, ys);
                plain(r, 1);
            });
        if (std::fabs(Kc) > 0.001f || std::fabs(Km) > 0.001f || std::fabs(Ky) > 0.001f)
            c.step("MP_calcPixelColorGradation", [&](MP_Params& r) {
                clear10(r);
                const float b[3] = {(Km + Ky) / 2, (Kc + Ky) / 2, (Kc + Km) / 2};
                for (int ch = 0; ch < 3; ++ch) {
                    const float ys[6] = {0, 0.2f + 0.15f * b[ch], 0.35f + 0.09f * b[ch], 0.5f, 0.8f, 1};
                    points(r, ch, xk, ys);
                }
                plain(r, 3);
            });
        if (std::fabs(K) > 0.001f)
            c.step("MP_calcPixelGradationLagrange", [&](MP_Params& r) {
                clear10(r);
                // The black amount moves only the two lower inner points. In the third case it is
                // -0.88, which takes them from 0.2 to 0.068 and from 0.35 to about 0.271.
                const float ys[6] = {0, 0.2f + 0.15f * K, 0.35f + 0.09f * K, 0.5f, 0.8f, 1};
                points(r, 0, xk, ys);
                plain(r, 1);
            });
        const Picture out = runLook("MP_calcPixelBWcorrection", W, H, src, p);
        EXPECT_EQ(out, c.pic) << s[0] << " " << s[4];
        // Guards the comparison above: had every step been skipped, look and chain would agree
        // without showing anything.
        EXPECT_NE(out, src);
    }
}

// ---------------------------------------------------------------- weighed black and white point
namespace {
// Black and white point of the rule, counted straight over all channel values.
void weighedPoints(const Picture& src, float spread, float* black, float* white)
{
    // The tail share grows with the square of the spread: 0 gives 0.001, 0.3 gives 0.0235 and 1
    // gives 0.251. The constant keeps a small tail even at spread 0.
    const float g = spread * spread * 0.25f + 0.001f;
    std::vector<uint64_t> hist(65536, 0);
    for (uint16_t v : src)
        ++hist[v];
    const float inv = 1.0f / static_cast<float>(src.size());
    uint64_t S = 0;
    *black = 0.0f;
    *white = 1.0f;
    bool found = false;
    for (int j = 0; j < 65536; ++j) {
        S += hist[j];
        const float F = static_cast<float>(S) * inv;
        // Black is overwritten as long as the cumulative share stays within g, so it ends on the
        // last such level. If level 0 alone holds more than g, it stays 0.
        if (F <= g)
            *black = j / 65535.0f;
        // White is the first level past 1 - g / 4, so the upper tail is a quarter of the lower
        // one. The flag is needed because the condition stays true for all higher levels.
        if (!found && F > 1.0f - g / 4.0f) {
            *white = j / 65535.0f;
            found = true;
        }
    }
}
} // namespace

TEST(WeighedBW, FlatPicturesGiveTheWorkedPoints)
{
    for (uint16_t v : {uint16_t(0), uint16_t(1), uint16_t(20000), uint16_t(65535)}) {
        const Picture src = flat(W, H, v, v, v);
        MP_Params p = record({0.0f}, 1);
        Picture out(src.size());
        // The kernel is called directly, with a pointer to the record, because the test reads back
        // the points the look writes there; runLook cannot change the caller's record.
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelWeighedBW", W, H, src.data(), out.data(), 6, 6, &p, -1, 0, 1),
                  MP_SUCCESS);
        // For 20000 the levels up to 19999 have a share of 0, so black ends one level below the
        // picture's value, and the share jumps to 1 at 20000, which becomes white. For 0 there is
        // no lower level and both points are 0.
        EXPECT_EQ(p.lummin, v == 0 ? 0.0f : (v - 1) / 65535.0f) << v;
        EXPECT_EQ(p.lummax, v / 65535.0f) << v;
        // The stretch turns the picture white, or leaves black black.
        EXPECT_EQ(out, flat(W, H, v ? 65535 : 0, v ? 65535 : 0, v ? 65535 : 0)) << v;
    }
}

TEST(WeighedBW, PointsFromTheHistogramThenTheStretch)
{
    const Picture src = picture(W, H, 12);
    for (float spread : {0.0f, 0.3f, 1.0f}) {
        for (float opacity : {100.0f, 35.0f}) {
            MP_Params p = record({spread}, 1);
            setCombo(p, 1, 0.0f, opacity);
            float black, white;
            weighedPoints(src, spread, &black, &white);
            Picture out(src.size());
            ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelWeighedBW", W, H, src.data(), out.data(), 6, 6, &p, -1, 0, 1),
                      MP_SUCCESS);
            EXPECT_EQ(p.lummin, black);
            EXPECT_EQ(p.lummax, white);
            // Copied after the run, so the separate stretch gets the points the look has just
            // written.
            MP_Params q = p;
            Picture stretched(src.size());
            ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelbwpoint", W, H, src.data(), stretched.data(), 6, 6, &q, -1, 0, 1),
                      MP_SUCCESS);
            EXPECT_EQ(out, opacity == 100.0f ? stretched : blendOver(src, stretched, p, 1, 2)) << spread;
        }
    }
}

TEST(WeighedBW, BlendPictureMissingKeepsDestinationButWritesThePoints)
{
    const Picture src = picture(W, H, 12);
    MP_Params p = record({0.2f}, 1);
    setCombo(p, 1, 0.0f, 50.0f);
    Picture out(src.size(), 0xBEEF);
    {
        // The histogram block is allowed; the blend picture is not.
        static int calls;
        // The hook is a plain function pointer, so the lambda cannot capture and the counter has
        // to be static; the reset makes each run of the test count from zero.
        calls = 0;
        MP_PainterlyAllocFn old = g_PainterlyMalloc;
        g_PainterlyMalloc = [](size_t n) -> void* { return ++calls == 1 ? std::malloc(n) : nullptr; };
        // EXPECT rather than ASSERT matters here: an ASSERT would return on failure and leave the
        // refusing allocator in place for later tests.
        EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelWeighedBW", W, H, src.data(), out.data(), 6, 6, &p, -1, 0, 1),
                  MP_OUTOFMEMORY);
        g_PainterlyMalloc = old;
    }
    float black, white;
    weighedPoints(src, 0.2f, &black, &white);
    // The points are written before the blend picture is requested, so they remain in the record
    // although the call fails. With no memory at all, the test further up expects the record
    // unchanged.
    EXPECT_EQ(p.lummin, black);
    EXPECT_EQ(p.lummax, white);
    EXPECT_EQ(out, Picture(src.size(), 0xBEEF));
}

// ---------------------------------------------------------------- histogram equalisation
TEST(HistogramEqualize, CurvePulledTowardTheCumulativeHistogram)
{
    const Picture src = picture(W, H, 21);
    for (float s : {0.0f, 0.5f, 1.0f}) {
        MP_Params p = record({s}, 1);
        Picture out(src.size());
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelHistogramEqualize", W, H, src.data(), out.data(), 6, 6, &p, -1, 0, 1),
                  MP_SUCCESS);
        // The rule written out: every third pixel of every third row.
        const uint32_t wR = static_cast<uint32_t>(0.299f * 16383.0f), wG = static_cast<uint32_t>(0.587f * 16383.0f),
                       wB = static_cast<uint32_t>(0.114f * 16383.0f);
        std::vector<uint32_t> Hs(16384, 0);
        for (int y = 0; y < H; y += 3)
            for (int x = 0; x < W; x += 3) {
                const uint16_t* px = &src[(static_cast<size_t>(y) * W + x) * 3];
                // The truncated weights 4898, 9616 and 1867 add up to 16381, so a white pixel
                // gives 65535 * 16381, which fits in 32 bits and lands in bin 16380, inside the
                // table.
                ++Hs[(px[0] * wR + px[1] * wG + px[2] * wB) >> 16];
            }
        // The running sum starts at bin 10 and ends in bin 16374, so the darkest ten bins and the
        // few above 16374 do not count. Bin 16374 then holds the total that F divides by, which
        // must not be zero.
        for (int i = 10; i <= 16373; ++i)
            Hs[i + 1] += Hs[i];
        auto F = [&](int i) { return static_cast<float>(Hs[i]) / static_cast<float>(Hs[16374]); };
        // Each inner point moves part of the way to the cumulative share at its position, 35
        // percent for the outer pair and 70 for the middle pair at full strength. A share of 0.3
        // at bin 3276 would move 0.2 to 0.235.
        const float ys[6] = {0.0f,
                             0.2f - s * 0.35f * (0.2f - F(3276)),
                             0.4f - s * 0.7f * (0.4f - F(6553)),
                             0.6f - s * 0.7f * (0.6f - F(9830)),
                             0.8f - s * 0.35f * (0.8f - F(13107)),
                             1.0f};
        for (int i = 0; i < 6; ++i) {
            // The look stores its curve in row 0, where the slider was, so a record must be filled
            // again before it can serve for another run.
            EXPECT_EQ(p.p[0][2 * i], kXs[i]);
            EXPECT_EQ(p.p[0][2 * i + 1], s == 0.0f ? kXs[i] : ys[i]) << s << " point " << i;
        }
        MP_Params q = p; // the curve front with the curve the look left in row 0
        Picture ref(src.size());
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelGradationLagrange", W, H, src.data(), ref.data(), 6, 6, &q, -1, 0, 1),
                  MP_SUCCESS);
        EXPECT_EQ(out, ref);
    }
}

TEST(HistogramEqualize, DarkPicturesAndOversizedWeightsStayOnTheTable)
{
    // Everything in bins 0..9: no count to divide by, the identity curve.
    const Picture dark = flat(W, H, 20, 20, 20);
    MP_Params p = record({1.0f}, 1);
    runLook("MP_calcPixelHistogramEqualize", W, H, dark, p);
    Picture out(dark.size());
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelHistogramEqualize", W, H, dark.data(), out.data(), 6, 6, &p, -1, 0, 1),
              MP_SUCCESS);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.p[0][2 * i + 1], kXs[i]);
    // Weights that sum far above 1 (and below 0) bin every pixel inside the table.
    const Picture white = flat(W, H, 65535, 65535, 65535);
    // Each channel weight of 3 would scale to 49149, and a white pixel's sum would pass 32 bits;
    // -2 and 1e30 do not fit an unsigned weight at all. Only success is checked, not the picture.
    for (float l : {3.0f, -2.0f, 1e30f}) {
        MP_Params q = record({1.0f}, 1);
        q.lumr = q.lumg = q.lumb = l;
        Picture o(white.size());
        EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelHistogramEqualize", W, H, white.data(), o.data(), 6, 6, &q, -1, 0, 1),
                  MP_SUCCESS);
    }
}

// ---------------------------------------------------------------- dynamic brightness
TEST(DynamicLuminance, CurveThenWeighedPoints)
{
    const Picture src = picture(W, H, 30);
    const float cases[][2] = {{0.5f, 0.7f}, {0.1f, 0.0f}, {0.25f, 1.0f}, {0.8f, 0.5f}, {1.0f, 1.0f}};
    for (const auto& s : cases) {
        for (bool blended : {false, true}) {
            MP_Params p = record({s[0], s[1]}, 2);
            if (blended)
                setCombo(p, 2, 0.0f, 60.0f);
            // The signed intensity i runs from -1 to 1, and m is its size times the second slider.
            // For 0.8 and 0.5 they are 0.6 and 0.3, which gives inner points of 0.344, 0.55, 0.69
            // and 0.836: i lifts all four, m draws them toward the middle.
            const float i = (s[0] - 0.5f) * 2.0f, m = std::fabs(s[0] - 0.5f) * 2.0f * s[1];
            const float a[4] = {i < 0 ? 0.15f : 0.16f, i < 0 ? 0.24f : 0.21f, i < 0 ? 0.26f : 0.19f,
                                i < 0 ? 0.19f : 0.14f};
            Chain c(W, H, src, p);
            c.step("MP_calcPixelGradationLagrange", [&](MP_Params& r) {
                curve(r, 0,
                      {0, 0.2f + 0.16f * m + a[0] * i, 0.4f + 0.08f * m + a[1] * i, 0.6f - 0.08f * m + a[2] * i,
                       0.8f - 0.16f * m + a[3] * i, 1});
                plain(r, 1);
                clearRow(r, 2);
            });
            // At 0.5 both i and m are zero whatever the second slider says. The check has to come
            // before the next step, which writes its spread into row 0.
            if (s[0] == 0.5f) {
                for (int k = 0; k < 6; ++k)
                    EXPECT_EQ(c.rec.p[0][2 * k + 1], kXs[k]); // intensity 0.5: the identity curve
            }
            // Spread 0 leaves the smallest tails, and the points come from the picture after the
            // curve, not from the source.
            c.step("MP_calcPixelWeighedBW", [&](MP_Params& r) {
                r.p[0][0] = 0.0f;
                plain(r, 1);
                clearRow(r, 2);
            });
            const Picture out = runLook("MP_calcPixelDynamicLuminance", W, H, src, p);
            // The two steps ignore the look's own blend row, so the same chain picture serves both
            // variants and only the final pass differs.
            EXPECT_EQ(out, blended ? blendOver(src, c.pic, p, 2, 3) : c.pic) << s[0] << " " << s[1];
        }
    }
}
