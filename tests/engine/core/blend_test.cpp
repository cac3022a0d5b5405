// Layer blend modes against a reference written from the mode formulas, at 16-bit
// results, for all 43 modes with and without opacity mix.

#include "engine/core/mp_blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The reference works in single precision in the order the formulas are written,
// as the engine's convention asks, so 16-bit results must agree exactly.
using F = float;
struct D3 {
    F r, g, b;
};

// Works on one channel with o as base and e as effect, and returns the raw formula value. It may
// leave 0..1, because reference() clamps only after the opacity mix.
F ch(F o, F e, int mode)
{
    // Keeps the divisors below off zero for inputs in 0..1. With o = 1 and e = 0, mode 14 gives 0
    // / 0.001 = 0 instead of NaN.
    const F eps = 0.001f;
    // The branches split at o = 0.5 so that each divisor stays positive over 0..1. Mode 21
    // thresholds this value: o = 0.5, e = 0.4 gives 1 - 0.6 / 1.001 = 0.4006, hence 0.
    auto vivid = [&](F o_, F e_) {
        return o_ <= 0.5f ? 1 - (1 - e_) / (2 * o_ + eps) : e_ / (2 * (1 - o_) + eps);
    };
    switch (mode) {
    case 1: return std::max(o, e);
    case 2: return std::min(o, e);
    case 3: return o * e;
    case 4: return (o + e) * 0.5f;
    case 5: return std::sqrt(o * e * (o + e) * 0.5f);
    case 6: return o + 2 * (e - o);
    case 7: return std::abs(e - o);
    case 8: return 1 - std::abs(1 - e - o);
    case 9: return 1 - (1 - o) * (1 - e);
    case 10: return o + e - 2 * o * e;
    case 11: return o < e ? o * o / (e + eps) : e * e / (o + eps);
    case 12: {
        // A negative effect value is raised to 0 first, since the root in the upper branch would
        // otherwise be NaN.
        const F x = std::max(e, 0.0f);
        return o <= 0.5f ? x + (2 * o - 1) * (x - x * x) : x + (2 * o - 1) * (std::sqrt(x) - x);
    }
    case 13: return o <= 0.5f ? 2 * o * e : 1 - 2 * (1 - o) * (1 - e);
    case 14: return e / (1 - o + eps);
    case 15: return 1 - (1 - e) / (o + eps);
    case 16: return o + e;
    case 17: return o + e - 1;
    case 18: return e + 2 * o - 1;
    case 19: return vivid(o, e);
    // Limits e to the range 2o - 1 to 2o. For o = 0.8 the range is 0.6 to 1.6, so e = 0.3 becomes
    // 0.6.
    case 20: return e < 2 * o - 1 ? 2 * o - 1 : (e > 2 * o ? 2 * o : e);
    case 21: return vivid(o, e) >= 0.5f ? 1.0f : 0.0f;
    case 22: return e * e / (1 - o + eps);
    // An effect value above 1 would make 1 - e negative, so the divisor is held at eps or more.
    case 23: return o * o / (std::max(0.0f, 1 - e) + eps);
    case 24: return std::min(o, e) - std::max(o, e) + 1;
    case 25: return e / (o + eps);
    case 26: return std::sqrt(o * o * o + e * e * e);
    case 27: return std::sqrt(0.5f * (o * o + e * e));
    case 31: return o + e * (1 - e);
    default: return e;
    }
}

// Starts from the effect colour, so mode 0 and numbers outside 1..42 fall through every branch as
// normal blending. The order is formula, opacity mix, then clamp.
D3 reference(D3 o, D3 e, int mode, F opacity)
{
    D3 c = e;
    // The factor is 0.333, not a third, so white has a mean of about 0.999. Exact 16-bit agreement
    // depends on such constants; mode 30 uses 0.33333 instead.
    const F mo = (o.r + o.g + o.b) * 0.333f;
    const F me = (e.r + e.g + e.b) * 0.333f;
    auto mixw = [&](F w) { return D3{w * e.r + (1 - w) * o.r, w * e.g + (1 - w) * o.g, w * e.b + (1 - w) * o.b}; };
    if ((mode >= 1 && mode <= 27) || mode == 31) {
        c = {ch(o.r, e.r, mode), ch(o.g, e.g, mode), ch(o.b, e.b, mode)};
    } else if (mode == 28) {
        c = {e.r - 0.5f * (me - o.r), e.g - 0.5f * (me - o.g), e.b - 0.5f * (me - o.b)};
    } else if (mode == 29) {
        c = {e.r + 0.5f * (me - o.r), e.g + 0.5f * (me - o.g), e.b + 0.5f * (me - o.b)};
    } else if (mode == 30) {
        const F m5 = (e.r + e.g + e.b) * 0.33333f;
        auto f = [&](F oo, F ee) { return m5 < 0.5f ? 2 * oo * ee : 1 - 2 * (1 - oo) * (1 - ee); };
        c = {f(o.r, e.r), f(o.g, e.g), f(o.b, e.b)};
    } else if (mode >= 32 && mode <= 36) {
        // Mean distance of the base channels from their mean: near 0 for grey, larger for
        // saturated colours. It is never negative, so the roots below are defined.
        const F d = (std::abs(mo - o.r) + std::abs(mo - o.g) + std::abs(mo - o.b)) * 0.333f;
        const F t = 1 - d;
        // Effect weights for modes 32 to 36, in that order, all taken from the base alone. A base
        // mean of 0.25 gives 0.75, 0.5 and 0.25 for the first three.
        const F w[] = {1 - mo, 1 - 2 * std::abs(0.5f - mo), mo, t * t * t * t, std::sqrt(std::sqrt(d))};
        c = mixw(w[mode - 32]);
    } else if (mode >= 37 && mode <= 42) {
        const bool fromEffect[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
        // A true entry takes that channel from the effect, a false one keeps the base.
        const bool* f = fromEffect[mode - 37];
        c = {f[0] ? e.r : o.r, f[1] ? e.g : o.g, f[2] ? e.b : o.b};
    }
    // Mixing uses the unclamped result, which changes the outcome: mode 16 with 0.7 and 0.6 at
    // opacity 0.3 gives 0.3 * 1.3 + 0.7 * 0.7 = 0.88, whereas clamping first would give 0.79.
    if (opacity < 1)
        c = {opacity * c.r + (1 - opacity) * o.r, opacity * c.g + (1 - opacity) * o.g,
             opacity * c.b + (1 - opacity) * o.b};
    // NaN fails both comparisons and passes through, so this reference cannot stand in for the NaN
    // test further down.
    auto cl = [](F v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
    return {cl(c.r), cl(c.g), cl(c.b)};
}

// Truncates instead of rounding: 0.5 becomes 32767. Both sides must convert the same way for the
// exact comparison.
int expected16(F v) { return static_cast<int>(v * 65535.0f); }

// An unclamped engine value shows up as a mismatch: 1.5 would wrap to 32766 where the reference
// has 65535.
uint16_t to16(float v) { return static_cast<uint16_t>(static_cast<int>(v * 65535.0f)); }

TEST(LayerBlend, EveryModeAndOpacityMatchesReferenceAt16Bits)
{
    // The fixed seed makes failures repeatable. The sequence runs on across modes and opacities,
    // so changing either loop changes the later inputs.
    uint32_t state = 2024;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // Takes the upper half because the low bits of such a generator repeat with short periods.
        return static_cast<uint16_t>(state >> 16);
    };
    const float opacities[] = {1.0f, 0.3f, 0.75f, 1.5f};
    // Both ends, -1 and 43, lie outside the known modes and check the fallback to normal.
    for (int mode = -1; mode <= 43; ++mode) {
        for (float opacity : opacities) {
            int checked = 0;
            for (int attempt = 0; attempt < 40 && checked < 40; ++attempt) {
                uint16_t in[6];
                for (uint16_t& v : in)
                    v = next();
                const MP_RGBf o{in[0] * (1.0f / 65535.0f), in[1] * (1.0f / 65535.0f), in[2] * (1.0f / 65535.0f)};
                const MP_RGBf e{in[3] * (1.0f / 65535.0f), in[4] * (1.0f / 65535.0f), in[5] * (1.0f / 65535.0f)};
                const D3 ref = reference({o.r, o.g, o.b}, {e.r, e.g, e.b}, mode, opacity);
                const MP_RGBf got = MP_calcLayerMethodOpacity(o, e, mode, opacity);
                SCOPED_TRACE(testing::Message() << "mode " << mode << " opacity " << opacity << " base " << in[0]
                                                << "," << in[1] << "," << in[2] << " effect " << in[3] << ","
                                                << in[4] << "," << in[5]);
                EXPECT_EQ(to16(got.r), expected16(ref.r));
                EXPECT_EQ(to16(got.g), expected16(ref.g));
                EXPECT_EQ(to16(got.b), expected16(ref.b));
                ++checked;
            }
            EXPECT_EQ(checked, 40) << "mode " << mode;
        }
    }
}

TEST(LayerBlend, WorkedNumbers)
{
    struct Case {
        MP_RGBf o, e;
        int mode;
        float opacity;
        MP_RGBf want;
    };
    const Case cases[] = {
        {{0.2f, 0.2f, 0.2f}, {1.2f, -0.1f, 0.5f}, 0, 1.0f, {1.0f, 0.0f, 0.5f}},      // normal: clamp only
        {{0.7f, 0.7f, 0.7f}, {0.6f, 0.6f, 0.6f}, 16, 1.0f, {1.0f, 1.0f, 1.0f}},      // 1.3 clamped
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 21, 1.0f, {1.0f, 1.0f, 1.0f}},      // v = 0.5005
        {{0.5f, 0.5f, 0.5f}, {0.4f, 0.4f, 0.4f}, 21, 1.0f, {0.0f, 0.0f, 0.0f}},
        {{0.1f, 0.2f, 0.3f}, {0.9f, 0.8f, 0.7f}, 37, 1.0f, {0.9f, 0.2f, 0.3f}},
        {{0.1f, 0.2f, 0.3f}, {0.9f, 0.8f, 0.7f}, 40, 1.0f, {0.1f, 0.8f, 0.7f}},
        {{0.1f, 0.2f, 0.3f}, {0.9f, 0.8f, 0.7f}, 43, 1.0f, {0.9f, 0.8f, 0.7f}},      // unknown = normal
        {{0.1f, 0.2f, 0.3f}, {0.9f, 0.8f, 0.7f}, -1, 1.0f, {0.9f, 0.8f, 0.7f}},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0, 0.25f, {0.25f, 0.25f, 0.25f}},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0, 1.5f, {1.0f, 1.0f, 1.0f}},       // no mix at opacity >= 1
        {{0.3f, 0.7f, 0.3f}, {-0.5f, -0.5f, -0.5f}, 12, 1.0f, {0.0f, 0.0f, 0.0f}},   // negative effect counts as 0
    };
    for (const Case& c : cases) {
        const MP_RGBf r = MP_calcLayerMethodOpacity(c.o, c.e, c.mode, c.opacity);
        EXPECT_FLOAT_EQ(r.r, c.want.r) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(r.g, c.want.g) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(r.b, c.want.b) << "mode " << c.mode;
    }
    // Equal inputs take the second branch of mode 11, and eps turns the divisor 0.5 into 0.501.
    const MP_RGBf sq = MP_calcLayerMethod({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 11);
    EXPECT_FLOAT_EQ(sq.r, 0.25f / 0.501f);
}

TEST(LayerBlend, NaNFromOutOfRangeInputBecomesZero)
{
    // o = -1 makes the cubic mode take the root of a negative number.
    const MP_RGBf r = MP_calcLayerMethodOpacity({-1.0f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 26, 1.0f);
    // Comparing with 0 also rejects NaN, which equals nothing. Green stays valid at sqrt(0.125 +
    // 0.125) = 0.5, showing that one bad channel does not spoil the others.
    EXPECT_EQ(r.r, 0.0f);
    EXPECT_GT(r.g, 0.0f);
}

TEST(LayerBlend, LabelKeysAndDockOrder)
{
    EXPECT_STREQ(MP_LayerMethodLabelKey(0), "Blendmode Normal");
    EXPECT_STREQ(MP_LayerMethodLabelKey(30), "Blendmode Überblenden");
    EXPECT_STREQ(MP_LayerMethodLabelKey(42), "Blendmode kein Blaukanal");
    EXPECT_EQ(MP_LayerMethodLabelKey(43), nullptr);
    int order[64];
    const int n = MP_LayerMethodDockOrder(order, 64);
    std::vector<int> seen(43, 0);
    int separators = 0;
    for (int i = 0; i < n; ++i) {
        // Negative entries mark separators; the rest are mode numbers used as indexes into the 43
        // counters.
        if (order[i] < 0)
            ++separators;
        else
            ++seen[order[i]];
    }
    EXPECT_EQ(separators, 9);
    // A count of exactly 1 catches both a mode left out of the dock and one listed twice.
    for (int m = 0; m < 43; ++m)
        EXPECT_EQ(seen[m], 1) << m;
}

} // namespace
