// Plain-road rows of the colour mix and the hue exposure with AVX2 (point_rows.h).
// Branches of the one-pixel rules become lane selects.

#include "engine/operators/colorgrade/point_rows.h"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace cg {
namespace {

using V = float __attribute__((vector_size(32)));
using VD = double __attribute__((vector_size(64)));
using VI = int __attribute__((vector_size(32)));

constexpr float kUnit = 1.0f / 65535.0f;

inline V splat(float v) { return V{v, v, v, v, v, v, v, v}; }
inline V vsqrt(V v) { return reinterpret_cast<V>(_mm256_sqrt_ps(reinterpret_cast<__m256>(v))); }
inline V clampUnit(V v) { return !(v > 0.0f) ? splat(0.0f) : (v > 1.0f ? splat(1.0f) : v); }

struct P {
    V r, g, b;
};

inline P load(const uint16_t* s, int x0)
{
    P p;
    for (int i = 0; i < 8; ++i) {
        p.r[i] = static_cast<float>(s[3 * (x0 + i)]) * kUnit;
        p.g[i] = static_cast<float>(s[3 * (x0 + i) + 1]) * kUnit;
        p.b[i] = static_cast<float>(s[3 * (x0 + i) + 2]) * kUnit;
    }
    return p;
}

// Clamped 0..1 values written as trunc(v * 65535) with the product in double, as
// the frame's store.
inline void store(uint16_t* d, int x0, P c)
{
    const VD scale = {65535.0, 65535.0, 65535.0, 65535.0, 65535.0, 65535.0, 65535.0, 65535.0};
    const VI r = __builtin_convertvector(__builtin_convertvector(clampUnit(c.r), VD) * scale, VI);
    const VI g = __builtin_convertvector(__builtin_convertvector(clampUnit(c.g), VD) * scale, VI);
    const VI b = __builtin_convertvector(__builtin_convertvector(clampUnit(c.b), VD) * scale, VI);
    for (int i = 0; i < 8; ++i) {
        d[3 * (x0 + i)] = static_cast<uint16_t>(r[i]);
        d[3 * (x0 + i) + 1] = static_cast<uint16_t>(g[i]);
        d[3 * (x0 + i) + 2] = static_cast<uint16_t>(b[i]);
    }
}

inline V lum(const float w[3], const P& c) { return w[0] * c.r + w[1] * c.g + w[2] * c.b; }

inline P normalise(P a)
{
    const V q = a.r * a.r + a.g * a.g + a.b * a.b;
    const V k = 1.0f / vsqrt(q);
    const auto some = q > 0.0f;
    const V fall = splat(0.57735f);
    return {some ? a.r * k : fall, some ? a.g * k : fall, some ? a.b * k : fall};
}

inline P mix(const ColorMixRow& m, const P& x, const P& from)
{
    const P a = normalise({from.r + m.t[0], from.g + m.t[1], from.b + m.t[2]});
    const V f = m.s * lum(m.lum, from) / (lum(m.lum, a) + 0.001f);
    const float u = 1.0f - m.s;
    return {u * x.r + a.r * f, u * x.g + a.g * f, u * x.b + a.b * f};
}

inline V vabs(V v) { return v < 0.0f ? -v : v; }

} // namespace

int colorMixRowAvx2(const ColorMixRow& m, const uint16_t* s, uint16_t* d, int n)
{
    const int whole = n - n % 8;
    for (int x0 = 0; x0 < whole; x0 += 8) {
        const P x = load(s, x0);
        const P b = mix(m, x, x);
        store(d, x0, mix(m, x, b));
    }
    return whole;
}

int hueExposeRowAvx2(const HueExposeRow& h, const uint16_t* s, uint16_t* d, int n)
{
    const int whole = n - n % 8;
    const float inv30 = 0.0333333f;
    const V zero = splat(0.0f);
    for (int x0 = 0; x0 < whole; x0 += 8) {
        const P x = load(s, x0);
        const V r = x.r * x.r, g = x.g * x.g, b = x.b * x.b;
        const V mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
        const V mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
        V dd = mx - mn;
        dd = dd > 0.0f ? dd : splat(0.001f);
        const auto lit = mx != 0.0f;
        const V hR = 60.0f * ((g - b) / dd);
        const V hG = 60.0f * (2.0f + (b - r) / dd);
        const V hB = 60.0f * (4.0f + (r - g) / dd);
        V H = r == mx ? hR : (g == mx ? hG : hB);
        H = H < 0.0f ? H + 360.0f : H;
        H = lit ? H : zero;
        const V S = lit ? dd / mx : zero;
        // Band and weight, tested in the rule's order.
        V w = 1.0f - vabs(300.0f - H) * inv30;
        V e = splat(h.e[5]);
        const auto in4 = H < 270.0f, in3 = H < 210.0f, in2 = H < 150.0f, in1 = H < 90.0f, low = H < 30.0f,
                   high = H >= 330.0f;
        w = in4 ? 1.0f - vabs(240.0f - H) * inv30 : w;
        e = in4 ? splat(h.e[4]) : e;
        w = in3 ? 1.0f - vabs(180.0f - H) * inv30 : w;
        e = in3 ? splat(h.e[3]) : e;
        w = in2 ? 1.0f - vabs(120.0f - H) * inv30 : w;
        e = in2 ? splat(h.e[2]) : e;
        w = in1 ? 1.0f - vabs(60.0f - H) * inv30 : w;
        e = in1 ? splat(h.e[1]) : e;
        w = low ? 1.0f - H * inv30 : w;
        e = low ? splat(h.e[0]) : e;
        w = high ? 1.0f - (360.0f - H) * inv30 : w;
        e = high ? splat(h.e[0]) : e;
        const V L0 = lum(h.lum, x);
        const V u = e * S * vsqrt(w > 0.0f ? w : zero);
        const V Q = (u + 1.0f) * L0 / (L0 + 0.001f);
        store(d, x0, {clampUnit(x.r * Q), clampUnit(x.g * Q), clampUnit(x.b * Q)});
    }
    return whole;
}

} // namespace cg

#pragma GCC pop_options
