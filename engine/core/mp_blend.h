#pragma once
// Layer blend modes: how an operator's effect colour is laid over the colour it
// started from. Called once per pixel by the row workers of every operator with a
// layer row, so everything here is inline, allocation-free and single precision in
// the order the formulas are written.

#include <cmath>

// A colour of three floats, red first, normally 0..1.
struct MP_RGBf {
    float r, g, b;
};

// The 43 blend modes; their numbers are stored in presets and projects.
enum MP_LayerMethod : int {
    MP_LAYER_NORMAL = 0,
    MP_LAYER_LIGHTEN = 1,
    MP_LAYER_DARKEN = 2,
    MP_LAYER_MULTIPLY = 3,
    MP_LAYER_AVERAGE = 4,
    MP_LAYER_LENGTH = 5,
    MP_LAYER_DOUBLE_DISTANCE = 6,
    MP_LAYER_DIFFERENCE = 7,
    MP_LAYER_NEGATION = 8,
    MP_LAYER_SCREEN = 9,
    MP_LAYER_EXCLUSION = 10,
    MP_LAYER_SQUARE_DIVIDE = 11,
    MP_LAYER_SOFT_LIGHT = 12,
    MP_LAYER_HARD_LIGHT = 13,
    MP_LAYER_COLOR_DODGE = 14,
    MP_LAYER_COLOR_BURN = 15,
    MP_LAYER_LINEAR_DODGE = 16,
    MP_LAYER_LINEAR_BURN = 17,
    MP_LAYER_LINEAR_LIGHT = 18,
    MP_LAYER_VIVID_LIGHT = 19,
    MP_LAYER_PIN_LIGHT = 20,
    MP_LAYER_HARD_MIX = 21,
    MP_LAYER_REFLECT = 22,
    MP_LAYER_GLOW = 23,
    MP_LAYER_PHOENIX = 24,
    MP_LAYER_DIVIDE = 25,
    MP_LAYER_CUBIC = 26,
    MP_LAYER_EUCLIDEAN = 27,
    MP_LAYER_COLOR_EXPAND = 28,
    MP_LAYER_COLOR_COMPRESS = 29,
    MP_LAYER_OVERLAY = 30,
    MP_LAYER_INVERSE_ADD = 31,
    MP_LAYER_SHADOWS_DOMINATE = 32,
    MP_LAYER_MIDTONES_DOMINATE = 33,
    MP_LAYER_HIGHLIGHTS_DOMINATE = 34,
    MP_LAYER_GREYS_DOMINATE = 35,
    MP_LAYER_COLOURS_DOMINATE = 36,
    MP_LAYER_RED_CHANNEL = 37,
    MP_LAYER_GREEN_CHANNEL = 38,
    MP_LAYER_BLUE_CHANNEL = 39,
    MP_LAYER_NO_RED_CHANNEL = 40,
    MP_LAYER_NO_GREEN_CHANNEL = 41,
    MP_LAYER_NO_BLUE_CHANNEL = 42,
};
constexpr int MP_LAYER_METHOD_COUNT = 43;

// Label key of a mode for the dock's combo box ("Blendmode Normal", ...); nullptr
// outside 0..42.
const char* MP_LayerMethodLabelKey(int mode);
// The dock's order of the modes: 43 mode numbers with -1 where a separator stands.
// Returns the number of entries written to 'out' (room for 52 is enough).
int MP_LayerMethodDockOrder(int* out, int capacity);

namespace mp_blend_detail {

constexpr float kEps = 0.001f;

inline float vivid(float o, float e)
{
    return o <= 0.5f ? 1.0f - (1.0f - e) / (2.0f * o + kEps) : e / (2.0f * (1.0f - o) + kEps);
}

// Modes whose channels blend alike (0..27, 31).
constexpr bool isChannelwise(int mode) { return (mode >= 0 && mode <= 27) || mode == 31; }

// The formula of a channel-wise mode for one channel: base a, effect b.
template <int M>
inline float channelOf(float a, float b)
{
    static_assert(isChannelwise(M));
    if constexpr (M == 0) return b;
    else if constexpr (M == 1) return a > b ? a : b;
    else if constexpr (M == 2) return a < b ? a : b;
    else if constexpr (M == 3) return a * b;
    else if constexpr (M == 4) return (a + b) * 0.5f;
    else if constexpr (M == 5) return std::sqrt(a * b * (a + b) * 0.5f);
    else if constexpr (M == 6) return a + 2.0f * (b - a);
    else if constexpr (M == 7) return std::fabs(b - a);
    else if constexpr (M == 8) return 1.0f - std::fabs(1.0f - b - a);
    else if constexpr (M == 9) return 1.0f - (1.0f - a) * (1.0f - b);
    else if constexpr (M == 10) return a + b - 2.0f * a * b;
    else if constexpr (M == 11) return a < b ? (a * a) / (b + kEps) : (b * b) / (a + kEps);
    else if constexpr (M == 12) {
        const float x = b > 0.0f ? b : 0.0f;
        return a <= 0.5f ? x + (2.0f * a - 1.0f) * (x - x * x) : x + (2.0f * a - 1.0f) * (std::sqrt(x) - x);
    }
    else if constexpr (M == 13) return a <= 0.5f ? 2.0f * a * b : 1.0f - 2.0f * (1.0f - a) * (1.0f - b);
    else if constexpr (M == 14) return b / (1.0f - a + kEps);
    else if constexpr (M == 15) return 1.0f - (1.0f - b) / (a + kEps);
    else if constexpr (M == 16) return a + b;
    else if constexpr (M == 17) return a + b - 1.0f;
    else if constexpr (M == 18) return b + 2.0f * a - 1.0f;
    else if constexpr (M == 19) return vivid(a, b);
    else if constexpr (M == 20) {
        const float lo = 2.0f * a - 1.0f;
        const float hi = 2.0f * a;
        return b < lo ? lo : (b > hi ? hi : b);
    }
    else if constexpr (M == 21) return vivid(a, b) >= 0.5f ? 1.0f : 0.0f;
    else if constexpr (M == 22) return (b * b) / (1.0f - a + kEps);
    else if constexpr (M == 23) {
        const float d = 1.0f - b;
        return (a * a) / ((d > 0.0f ? d : 0.0f) + kEps);
    }
    else if constexpr (M == 24) return (a < b ? a : b) - (a > b ? a : b) + 1.0f;
    else if constexpr (M == 25) return b / (a + kEps);
    else if constexpr (M == 26) return std::sqrt((a * a) * a + (b * b) * b);
    else if constexpr (M == 27) return std::sqrt(0.5f * (a * a + b * b));
    else return a + b * (1.0f - b); // 31
}

template <int M>
inline MP_RGBf each(MP_RGBf o, MP_RGBf e)
{
    return {channelOf<M>(o.r, e.r), channelOf<M>(o.g, e.g), channelOf<M>(o.b, e.b)};
}

// One dispatch a pixel, the channel formula inlined three times.
inline MP_RGBf channels(MP_RGBf o, MP_RGBf e, int mode)
{
    switch (mode) {
    case 1: return each<1>(o, e);
    case 2: return each<2>(o, e);
    case 3: return each<3>(o, e);
    case 4: return each<4>(o, e);
    case 5: return each<5>(o, e);
    case 6: return each<6>(o, e);
    case 7: return each<7>(o, e);
    case 8: return each<8>(o, e);
    case 9: return each<9>(o, e);
    case 10: return each<10>(o, e);
    case 11: return each<11>(o, e);
    case 12: return each<12>(o, e);
    case 13: return each<13>(o, e);
    case 14: return each<14>(o, e);
    case 15: return each<15>(o, e);
    case 16: return each<16>(o, e);
    case 17: return each<17>(o, e);
    case 18: return each<18>(o, e);
    case 19: return each<19>(o, e);
    case 20: return each<20>(o, e);
    case 21: return each<21>(o, e);
    case 22: return each<22>(o, e);
    case 23: return each<23>(o, e);
    case 24: return each<24>(o, e);
    case 25: return each<25>(o, e);
    case 26: return each<26>(o, e);
    case 27: return each<27>(o, e);
    default: return each<31>(o, e);
    }
}

inline MP_RGBf mix(MP_RGBf o, MP_RGBf e, float w)
{
    const float v = 1.0f - w;
    return {w * e.r + v * o.r, w * e.g + v * o.g, w * e.b + v * o.b};
}

} // namespace mp_blend_detail

// The blend of one pixel; modes outside 1..42 return the effect colour.
inline MP_RGBf MP_calcLayerMethod(MP_RGBf o, MP_RGBf e, int mode)
{
    using namespace mp_blend_detail;
    if (mode <= 0 || mode >= MP_LAYER_METHOD_COUNT)
        return e;
    if (mode <= 27 || mode == 31)
        return channels(o, e, mode);
    const float mo = (o.r + o.g + o.b) * 0.333f;
    switch (mode) {
    case 28: {
        const float me = (e.r + e.g + e.b) * 0.333f;
        return {e.r - 0.5f * (me - o.r), e.g - 0.5f * (me - o.g), e.b - 0.5f * (me - o.b)};
    }
    case 29: {
        const float me = (e.r + e.g + e.b) * 0.333f;
        return {e.r + 0.5f * (me - o.r), e.g + 0.5f * (me - o.g), e.b + 0.5f * (me - o.b)};
    }
    case 30: {
        // The only mode that takes the mean with five digits.
        const float me = (e.r + e.g + e.b) * 0.33333f;
        if (me < 0.5f)
            return {2.0f * o.r * e.r, 2.0f * o.g * e.g, 2.0f * o.b * e.b};
        return {1.0f - 2.0f * (1.0f - o.r) * (1.0f - e.r), 1.0f - 2.0f * (1.0f - o.g) * (1.0f - e.g),
                1.0f - 2.0f * (1.0f - o.b) * (1.0f - e.b)};
    }
    case 32: return mix(o, e, 1.0f - mo);
    case 33: return mix(o, e, 1.0f - 2.0f * std::fabs(0.5f - mo));
    case 34: return mix(o, e, mo);
    case 35:
    case 36: {
        const float d = (std::fabs(mo - o.r) + std::fabs(mo - o.g) + std::fabs(mo - o.b)) * 0.333f;
        if (mode == 35) {
            const float t = 1.0f - d;
            return mix(o, e, ((t * t) * t) * t);
        }
        return mix(o, e, std::sqrt(std::sqrt(d)));
    }
    case 37: return {e.r, o.g, o.b};
    case 38: return {o.r, e.g, o.b};
    case 39: return {o.r, o.g, e.b};
    case 40: return {o.r, e.g, e.b};
    case 41: return {e.r, o.g, e.b};
    default: return {e.r, e.g, o.b}; // 42
    }
}

// Clamp to 0..1; NaN (a mode's division can give one for out-of-range input)
// becomes 0, so no caller converts a NaN to an integer.
inline float MP_clampUnit(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Blend by mode (mode > 0), mix with the base by opacity (opacity < 1), clamp to 0..1.
inline MP_RGBf MP_calcLayerMethodOpacity(MP_RGBf o, MP_RGBf e, int mode, float opacity)
{
    if (mode > 0)
        e = MP_calcLayerMethod(o, e, mode);
    if (opacity < 1.0f) {
        const float v = 1.0f - opacity;
        e = {opacity * e.r + v * o.r, opacity * e.g + v * o.g, opacity * e.b + v * o.b};
    }
    return {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)};
}
