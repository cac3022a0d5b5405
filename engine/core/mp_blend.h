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

// Per-channel formula of the modes that treat the channels alike (1..27, 31).
inline float channel(float o, float e, int mode)
{
    switch (mode) {
    case 1: return o > e ? o : e;
    case 2: return o < e ? o : e;
    case 3: return o * e;
    case 4: return (o + e) * 0.5f;
    case 5: return std::sqrt(o * e * (o + e) * 0.5f);
    case 6: return o + 2.0f * (e - o);
    case 7: return std::fabs(e - o);
    case 8: return 1.0f - std::fabs(1.0f - e - o);
    case 9: return 1.0f - (1.0f - o) * (1.0f - e);
    case 10: return o + e - 2.0f * o * e;
    case 11: return o < e ? (o * o) / (e + kEps) : (e * e) / (o + kEps);
    case 12: {
        const float ep = e > 0.0f ? e : 0.0f;
        return o <= 0.5f ? ep + (2.0f * o - 1.0f) * (ep - ep * ep) : ep + (2.0f * o - 1.0f) * (std::sqrt(ep) - ep);
    }
    case 13: return o <= 0.5f ? 2.0f * o * e : 1.0f - 2.0f * (1.0f - o) * (1.0f - e);
    case 14: return e / (1.0f - o + kEps);
    case 15: return 1.0f - (1.0f - e) / (o + kEps);
    case 16: return o + e;
    case 17: return o + e - 1.0f;
    case 18: return e + 2.0f * o - 1.0f;
    case 19: return vivid(o, e);
    case 20: {
        const float lo = 2.0f * o - 1.0f;
        const float hi = 2.0f * o;
        return e < lo ? lo : (e > hi ? hi : e);
    }
    case 21: return vivid(o, e) >= 0.5f ? 1.0f : 0.0f;
    case 22: return (e * e) / (1.0f - o + kEps);
    case 23: {
        const float d = 1.0f - e;
        return (o * o) / ((d > 0.0f ? d : 0.0f) + kEps);
    }
    case 24: return (o < e ? o : e) - (o > e ? o : e) + 1.0f;
    case 25: return e / (o + kEps);
    case 26: return std::sqrt((o * o) * o + (e * e) * e);
    case 27: return std::sqrt(0.5f * (o * o + e * e));
    case 31: return o + e * (1.0f - e);
    default: return e;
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
        return {channel(o.r, e.r, mode), channel(o.g, e.g, mode), channel(o.b, e.b, mode)};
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
