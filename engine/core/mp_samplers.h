#pragma once
// Pixel samplers: reads of three-channel pictures at non-integer positions.
//
// Pictures are row-major with three interleaved channels a pixel, rows packed:
// RGB48 (uint16_t channels) or 8-bit (the texture format; bytes enter as value * 256).
// Pixel (i, j) sits at x = i, y = j. Weights are 2.14 fixed point: the linear members
// take trunc(fraction * 16384), the curve members look trunc(fraction * 65535) up in
// the interpolation weight curve g_ZoomTable. Per channel:
//   left  = ((16384 - fy) * v(x0, y0) + fy * v(x0, y1)) >> 14, right likewise in x1,
//   value = ((16384 - fx) * left + fx * right) >> 14.
// Float results are value * 65537 / 2^32 (about value / 65535).
//
// Clamped members clamp both taps into the picture; wrap ("Seemless") members tile it:
// the cell is floor(x), the fraction x - floor(x) is taken first, and the cell index is
// reduced with a true modulo, so the last column interpolates towards the first.
// A NaN or huge coordinate is treated as a position far outside the picture, and an
// empty picture (width or height below 1, or no pixels) reads as black.
//
// All members are pure functions of their arguments and the weight curve: no
// allocation, no global writes; they are called per pixel from row-band tasks.

#include "engine/core/mp_engine.h"

#include <cstddef>
#include <cstdint>

// A record of three floats, the result of the float members.
struct MP_FloatRGB {
    float r, g, b;
};

namespace mp_sampler_detail {

// 65537 / 2^32: a 16-bit value to the 0..1 scale.
constexpr float kUnit = 65537.0f / 4294967296.0f;

// Brings a coordinate into a range where floor and trunc fit an int; NaN goes far left.
inline float saneCoord(float v)
{
    v = v > -1.0e9f ? v : -1.0e9f;
    return v < 1.0e9f ? v : 1.0e9f;
}

inline int floorInt(float v)
{
    int i = static_cast<int>(v);
    return (v < static_cast<float>(i)) ? i - 1 : i;
}

inline int clampIndex(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

inline int wrapIndex(int i, int n)
{
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// Element offsets of the four taps and the two weights of one read.
struct Taps {
    size_t i00, i01, i10, i11; // (x0,y0), (x0,y1), (x1,y0), (x1,y1), in elements
    int fx, fy;
};

inline int linearWeight(float frac) { return static_cast<int>(frac * 16384.0f); }
inline int curveWeight(float frac) { return g_ZoomTable[static_cast<int>(frac * 65535.0f)]; }

inline void setOffsets(Taps& t, int x0, int x1, int y0, int y1, int width)
{
    const size_t r0 = static_cast<size_t>(y0) * static_cast<size_t>(width);
    const size_t r1 = static_cast<size_t>(y1) * static_cast<size_t>(width);
    t.i00 = (r0 + static_cast<size_t>(x0)) * 3;
    t.i01 = (r1 + static_cast<size_t>(x0)) * 3;
    t.i10 = (r0 + static_cast<size_t>(x1)) * 3;
    t.i11 = (r1 + static_cast<size_t>(x1)) * 3;
}

template <bool Curve>
inline void clampedTaps(float x, float y, int width, int height, Taps& t)
{
    x = saneCoord(x);
    y = saneCoord(y);
    const int ix = floorInt(x);
    const int iy = floorInt(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    t.fx = Curve ? curveWeight(fx) : linearWeight(fx);
    t.fy = Curve ? curveWeight(fy) : linearWeight(fy);
    setOffsets(t, clampIndex(ix, width), clampIndex(ix + 1, width), clampIndex(iy, height),
               clampIndex(iy + 1, height), width);
}

inline void wrapTaps(float x, float y, int width, int height, Taps& t)
{
    x = saneCoord(x);
    y = saneCoord(y);
    const int ix = floorInt(x);
    const int iy = floorInt(y);
    t.fx = linearWeight(x - static_cast<float>(ix));
    t.fy = linearWeight(y - static_cast<float>(iy));
    const int x0 = wrapIndex(ix, width);
    const int y0 = wrapIndex(iy, height);
    setOffsets(t, x0, x0 + 1 == width ? 0 : x0 + 1, y0, y0 + 1 == height ? 0 : y0 + 1, width);
}

// One channel of a bilinear read; Scale is 256 for 8-bit sources, 1 for RGB48.
template <int Scale, class T>
inline int channel(const T* p, const Taps& t, int c)
{
    const int left = ((16384 - t.fy) * (p[t.i00 + c] * Scale) + t.fy * (p[t.i01 + c] * Scale)) >> 14;
    const int right = ((16384 - t.fy) * (p[t.i10 + c] * Scale) + t.fy * (p[t.i11 + c] * Scale)) >> 14;
    return ((16384 - t.fx) * left + t.fx * right) >> 14;
}

inline bool empty(int width, int height, const void* picture)
{
    return width < 1 || height < 1 || picture == nullptr;
}

inline MP_FloatRGB* zero(MP_FloatRGB* out)
{
    out->r = out->g = out->b = 0.0f;
    return out;
}

template <int Scale, class T>
inline MP_FloatRGB* toFloat(MP_FloatRGB* out, const T* p, const Taps& t)
{
    out->r = static_cast<float>(channel<Scale>(p, t, 0)) * kUnit;
    out->g = static_cast<float>(channel<Scale>(p, t, 1)) * kUnit;
    out->b = static_cast<float>(channel<Scale>(p, t, 2)) * kUnit;
    return out;
}

} // namespace mp_sampler_detail

// ---------------------------------------------------------------- clamped bilinear reads

inline MP_FloatRGB* MP_tex2D8intBilinear(MP_FloatRGB* out, float x, float y, int width, int height,
                                         const uint8_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return zero(out);
    Taps t;
    clampedTaps<false>(x, y, width, height, t);
    return toFloat<256>(out, picture, t);
}

inline MP_FloatRGB* MP_tex2D16intBilinear(MP_FloatRGB* out, float x, float y, int width, int height,
                                          const uint16_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return zero(out);
    Taps t;
    clampedTaps<false>(x, y, width, height, t);
    return toFloat<1>(out, picture, t);
}

// Channels 0 and 1 into out[0] and out[1].
inline void MP_tex2D8intBilinear2(float* out, float x, float y, int width, int height, const uint8_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture)) {
        out[0] = out[1] = 0.0f;
        return;
    }
    Taps t;
    clampedTaps<false>(x, y, width, height, t);
    out[0] = static_cast<float>(channel<256>(picture, t, 0)) * kUnit;
    out[1] = static_cast<float>(channel<256>(picture, t, 1)) * kUnit;
}

inline void MP_tex2D16intBilinearInt(float x, float y, int width, int height, const uint16_t* picture, int* c0,
                                     int* c1, int* c2)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture)) {
        *c0 = *c1 = *c2 = 0;
        return;
    }
    Taps t;
    clampedTaps<false>(x, y, width, height, t);
    *c0 = channel<1>(picture, t, 0);
    *c1 = channel<1>(picture, t, 1);
    *c2 = channel<1>(picture, t, 2);
}

inline void MP_tex2D16intBilinearShort(float x, float y, int width, int height, const uint16_t* picture,
                                       uint16_t* c0, uint16_t* c1, uint16_t* c2)
{
    int a, b, c;
    MP_tex2D16intBilinearInt(x, y, width, height, picture, &a, &b, &c);
    *c0 = static_cast<uint16_t>(a);
    *c1 = static_cast<uint16_t>(b);
    *c2 = static_cast<uint16_t>(c);
}

// Clamped read with the weights of the interpolation weight curve.
inline void MP_tex2D16intBilinearRec(float x, float y, int width, int height, const uint16_t* picture, RGB48* out)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture)) {
        out->r = out->g = out->b = 0;
        return;
    }
    Taps t;
    clampedTaps<true>(x, y, width, height, t);
    out->r = static_cast<uint16_t>(channel<1>(picture, t, 0));
    out->g = static_cast<uint16_t>(channel<1>(picture, t, 1));
    out->b = static_cast<uint16_t>(channel<1>(picture, t, 2));
}

// Channel 1 on the 16-bit scale (an 8-bit 255 gives 65280).
inline int MP_tex2D8intBilinearG(float x, float y, int width, int height, const uint8_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return 0;
    Taps t;
    clampedTaps<false>(x, y, width, height, t);
    return channel<256>(picture, t, 1);
}

inline int MP_tex2D16intBilinearG(float x, float y, int width, int height, const uint16_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return 0;
    Taps t;
    clampedTaps<false>(x, y, width, height, t);
    return channel<1>(picture, t, 1);
}

// ---------------------------------------------------------------- nearest reads

inline void MP_tex2D8intNearestInt(float x, float y, int width, int height, const uint8_t* picture, int* c0,
                                   int* c1, int* c2)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture)) {
        *c0 = *c1 = *c2 = 0;
        return;
    }
    const int ix = clampIndex(static_cast<int>(saneCoord(x)), width);
    const int iy = clampIndex(static_cast<int>(saneCoord(y)), height);
    const uint8_t* p = picture + (static_cast<size_t>(iy) * static_cast<size_t>(width) + static_cast<size_t>(ix)) * 3;
    *c0 = p[0] * 256;
    *c1 = p[1] * 256;
    *c2 = p[2] * 256;
}

inline void MP_tex2D16intNearestInt(float x, float y, int width, int height, const uint16_t* picture, int* c0,
                                    int* c1, int* c2)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture)) {
        *c0 = *c1 = *c2 = 0;
        return;
    }
    const int ix = clampIndex(static_cast<int>(saneCoord(x)), width);
    const int iy = clampIndex(static_cast<int>(saneCoord(y)), height);
    const uint16_t* p =
        picture + (static_cast<size_t>(iy) * static_cast<size_t>(width) + static_cast<size_t>(ix)) * 3;
    *c0 = p[0];
    *c1 = p[1];
    *c2 = p[2];
}

// Nearest read with tiling: the truncated coordinates are reduced modulo the size.
inline MP_FloatRGB* MP_tex2D16intNearestSeemless(MP_FloatRGB* out, float x, float y, int width, int height,
                                                 const uint16_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return zero(out);
    const int ix = wrapIndex(static_cast<int>(saneCoord(x)), width);
    const int iy = wrapIndex(static_cast<int>(saneCoord(y)), height);
    const uint16_t* p =
        picture + (static_cast<size_t>(iy) * static_cast<size_t>(width) + static_cast<size_t>(ix)) * 3;
    out->r = static_cast<float>(p[0]) * kUnit;
    out->g = static_cast<float>(p[1]) * kUnit;
    out->b = static_cast<float>(p[2]) * kUnit;
    return out;
}

// ---------------------------------------------------------------- wrap-around bilinear reads

inline MP_FloatRGB* MP_tex2D8intBilinearSeemless(MP_FloatRGB* out, float x, float y, int width, int height,
                                                 const uint8_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return zero(out);
    Taps t;
    wrapTaps(x, y, width, height, t);
    return toFloat<256>(out, picture, t);
}

inline MP_FloatRGB* MP_tex2D16intBilinearSeemless(MP_FloatRGB* out, float x, float y, int width, int height,
                                                  const uint16_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return zero(out);
    Taps t;
    wrapTaps(x, y, width, height, t);
    return toFloat<1>(out, picture, t);
}

inline void MP_tex2D16intBilinearSeemlessInt(float x, float y, int width, int height, const uint16_t* picture,
                                             int* c0, int* c1, int* c2)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture)) {
        *c0 = *c1 = *c2 = 0;
        return;
    }
    Taps t;
    wrapTaps(x, y, width, height, t);
    *c0 = channel<1>(picture, t, 0);
    *c1 = channel<1>(picture, t, 1);
    *c2 = channel<1>(picture, t, 2);
}

inline float MP_tex2D8intBilinearSeemlessG(float x, float y, int width, int height, const uint8_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return 0.0f;
    Taps t;
    wrapTaps(x, y, width, height, t);
    return static_cast<float>(channel<256>(picture, t, 1)) * kUnit;
}

inline float MP_tex2D16intBilinearSeemlessG(float x, float y, int width, int height, const uint16_t* picture)
{
    using namespace mp_sampler_detail;
    if (empty(width, height, picture))
        return 0.0f;
    Taps t;
    wrapTaps(x, y, width, height, t);
    return static_cast<float>(channel<1>(picture, t, 1)) * kUnit;
}

// Two 8-bit textures of one size read at one wrapped position: the three channels of
// texture A into the record, channels 0 and 2 of texture B into floats[0] and
// floats[2] (floats[1] is left alone). Each column value is a * 256 + (((b - a) * fy) >> 6)
// from its upper value a and lower value b.
inline void MP_tex2D8intBilinearSeemless2(float x, float y, int width, int height, const uint8_t* textureA,
                                          const uint8_t* textureB, MP_FloatRGB* out, float* floats)
{
    using namespace mp_sampler_detail;
    if (width < 1 || height < 1 || !textureA || !textureB) {
        zero(out);
        floats[0] = floats[2] = 0.0f;
        return;
    }
    Taps t;
    wrapTaps(x, y, width, height, t);
    auto read = [&t](const uint8_t* p, int c) {
        const int a0 = p[t.i00 + c], b0 = p[t.i01 + c];
        const int a1 = p[t.i10 + c], b1 = p[t.i11 + c];
        const int left = a0 * 256 + (((b0 - a0) * t.fy) >> 6);
        const int right = a1 * 256 + (((b1 - a1) * t.fy) >> 6);
        return static_cast<float>(((16384 - t.fx) * left + t.fx * right) >> 14) * kUnit;
    };
    out->r = read(textureA, 0);
    out->g = read(textureA, 1);
    out->b = read(textureA, 2);
    floats[0] = read(textureB, 0);
    floats[2] = read(textureB, 2);
}

// ---------------------------------------------------------------- row samplers (curve weights)

// Destination pixel i (0 .. width - 1) reads row y at x = x0 + i * step, x accumulated
// in single precision; taps clamped into the picture.
void MP_sampleRow16(float x0, float step, float y, int width, int height, const uint16_t* source,
                    uint16_t* destinationRow);
// As MP_sampleRow16, but pixels whose cell floor(x) lies outside 0 .. width - 1 are
// left as they were.
void MP_sampleRow16Clip(float x0, float step, float y, int width, int height, const uint16_t* source,
                        uint16_t* destinationRow);
