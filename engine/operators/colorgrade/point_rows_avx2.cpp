// Plain-road rows of the colour mix and the hue exposure with AVX2 (point_rows.h).
// Branches of the one-pixel rules become lane selects.

#include "engine/operators/colorgrade/point_rows.h"

#include <immintrin.h>

// GCC takes the instruction set as a target pragma; clang as an attribute applied
// to each function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace cg {
namespace {

using V = float __attribute__((vector_size(32)));
using VD = double __attribute__((vector_size(64)));
using VI = int __attribute__((vector_size(32)));

constexpr float kUnit = 1.0f / 65535.0f;

// The vector extension fills a lane only where a value is given, so all eight are spelled out.
inline V splat(float v) { return V{v, v, v, v, v, v, v, v}; }
inline V vsqrt(V v) { return reinterpret_cast<V>(_mm256_sqrt_ps(reinterpret_cast<__m256>(v))); }
// The test is written as !(v > 0) so that a NaN lane fails it and becomes 0. A test of v <= 0
// would let NaN through to the integer conversion in store.
inline V clampUnit(V v) { return !(v > 0.0f) ? splat(0.0f) : (v > 1.0f ? splat(1.0f) : v); }

struct P {
    V r, g, b;
};

// Gathers eight interleaved RGB pixels into one vector a channel. It reads 24 values from s + 3 *
// x0, so the caller must have x0 + 8 pixels in the row.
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
    // The product of a float and 65535 is exact in double. In single precision it could round up
    // to a whole number and truncate one step too high. For example, 0.5 gives 32767.5 and is
    // stored as 32767.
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

// Scales the vector to length 1, so (3, 4, 0) becomes (0.6, 0.8, 0). A zero vector makes k
// infinite and the products NaN, but the select drops those lanes and takes 0.57735 in each
// channel, the unit grey direction.
inline P normalise(P a)
{
    const V q = a.r * a.r + a.g * a.g + a.b * a.b;
    const V k = 1.0f / vsqrt(q);
    const auto some = q > 0.0f;
    const V fall = splat(0.57735f);
    return {some ? a.r * k : fall, some ? a.g * k : fall, some ? a.b * k : fall};
}

// Takes the direction of from + t, gives it about the luminance of 'from', and blends it over x
// with weight s. With s = 0 the result is x. It is not clamped, so values outside 0..1 can leave
// here.
inline P mix(const ColorMixRow& m, const P& x, const P& from)
{
    const P a = normalise({from.r + m.t[0], from.g + m.t[1], from.b + m.t[2]});
    // The 0.001 keeps the division finite when the direction has no luminance, at the price of a
    // slightly darker result.
    const V f = m.s * lum(m.lum, from) / (lum(m.lum, a) + 0.001f);
    const float u = 1.0f - m.s;
    return {u * x.r + a.r * f, u * x.g + a.g * f, u * x.b + a.b * f};
}

inline V vabs(V v) { return v < 0.0f ? -v : v; }

} // namespace

// Handles whole groups of eight and returns how many pixels were written. For n = 19 it does 16,
// and the caller must finish the last 3 with the one-pixel rule.
int colorMixRowAvx2(const ColorMixRow& m, const uint16_t* s, uint16_t* d, int n)
{
    const int whole = n - n % 8;
    for (int x0 = 0; x0 < whole; x0 += 8) {
        const P x = load(s, x0);
        // The mix runs twice. The second pass takes its direction and luminance from the first
        // result, unclamped, but both passes blend over the original pixel x.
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
        // Hue and saturation are measured on squared channels, while the luminance and the final
        // gain further down use the unsquared x.
        const V r = x.r * x.r, g = x.g * x.g, b = x.b * x.b;
        const V mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
        const V mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
        V dd = mx - mn;
        dd = dd > 0.0f ? dd : splat(0.001f);
        // Black would divide by mx = 0 in the saturation. Those lanes are computed all the same
        // and then replaced by 0 through this mask.
        const auto lit = mx != 0.0f;
        const V hR = 60.0f * ((g - b) / dd);
        const V hG = 60.0f * (2.0f + (b - r) / dd);
        const V hB = 60.0f * (4.0f + (r - g) / dd);
        // On a tie red wins over green and green over blue. Only the red case can go negative:
        // squared channels (1, 0, 0.5) give -30, which the next line wraps to 330.
        V H = r == mx ? hR : (g == mx ? hG : hB);
        H = H < 0.0f ? H + 360.0f : H;
        H = lit ? H : zero;
        const V S = lit ? dd / mx : zero;
        // Band and weight, tested in the rule's order.
        V w = 1.0f - vabs(300.0f - H) * inv30;
        V e = splat(h.e[5]);
        // Bands are 60 degrees wide, centred on multiples of 60, and the weight falls from 1 at
        // the centre to about 0 at the edges. The selects below run from the highest limit down,
        // so the last true one wins. H = 100 passes in4, in3 and in2 but not in1, and gets centre
        // 120, weight 1 - 20/30 = 0.33 and h.e[2]. Reordering them would pick wrong bands.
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
        // Hues from 330 up belong to the same band as those below 30, so the distance is taken to
        // 360 and the entry is again h.e[0].
        w = high ? 1.0f - (360.0f - H) * inv30 : w;
        e = high ? splat(h.e[0]) : e;
        const V L0 = lum(h.lum, x);
        // Rounding at a band edge could leave w just below 0, and its root would be NaN, hence the
        // floor at zero.
        const V u = e * S * vsqrt(w > 0.0f ? w : zero);
        // The gain is 1 + u, damped by L0 / (L0 + 0.001). A black pixel gets gain 0 instead of a
        // division by zero, and with u = 0 a pixel of luminance 0.5 is scaled by 0.998.
        const V Q = (u + 1.0f) * L0 / (L0 + 0.001f);
        store(d, x0, {clampUnit(x.r * Q), clampUnit(x.g * Q), clampUnit(x.b * Q)});
    }
    return whole;
}

namespace {

// trunc(65535 v) bounded to the table (NaN and values at or below 0 read entry 0).
inline VI tableIndex(V v)
{
    const V x = 65535.0f * v;
    // The bound must come before the conversion: a float outside the int range has no defined
    // integer value, and gather would then read far outside the table.
    const V b = !(x > 0.0f) ? splat(0.0f) : (x >= 65535.0f ? splat(65535.0f) : x);
    return __builtin_convertvector(b, VI);
}
// Reads eight table entries at once; the 4 is the byte size of a float. Nothing is checked here,
// so indices must come from tableIndex.
inline V gather(const float* table, VI i)
{
    return reinterpret_cast<V>(_mm256_i32gather_ps(table, reinterpret_cast<__m256i>(i), 4));
}

} // namespace

// Turns the squared channels into hue, saturation and value, moves the hue by its band's shift,
// rebuilds the channels and blends them over the original pixel. The blend weight a combines
// saturation and distance from the band centre, so the effect fades towards the band edges.
// Returns the number of pixels written, a multiple of eight.
int hueShiftRowAvx2(const HueShiftRow& h, const uint16_t* s, uint16_t* d, int n)
{
    const int whole = n - n % 8;
    const float inv30 = 1.0f / 30.0f;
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
        const V Vv = lit ? mx : zero;
        // Band weight and shift, tested in the rule's order; the band's strength a0.
        const auto in4 = H < 270.0f, in3 = H < 210.0f, in2 = H < 150.0f, in1 = H < 90.0f, low = H < 30.0f,
                   high = H >= 330.0f;
        const auto red = low || high;
        V w = 1.0f - vabs(300.0f - H) * inv30;
        V shift = splat(h.d[5]);
        w = in4 ? 1.0f - vabs(240.0f - H) * inv30 : w;
        shift = in4 ? splat(h.d[4]) : shift;
        w = in3 ? 1.0f - vabs(180.0f - H) * inv30 : w;
        shift = in3 ? splat(h.d[3]) : shift;
        w = in2 ? 1.0f - vabs(120.0f - H) * inv30 : w;
        shift = in2 ? splat(h.d[2]) : shift;
        w = in1 ? 1.0f - vabs(60.0f - H) * inv30 : w;
        shift = in1 ? splat(h.d[1]) : shift;
        w = low ? 1.0f - H * inv30 : w;
        w = high ? 1.0f - (360.0f - H) * inv30 : w;
        shift = red ? splat(h.d[0]) : shift;
        // These masks single out one band each from the cumulative limits: in4 && !in3 is 210 to
        // 270. The band around 60 and the one around 0 have no mask and keep a0 = w.
        const auto isBlue = in4 && !in3;
        const auto isCyan = in3 && !in2;
        const auto isGreen = in2 && !in1;
        const auto isPurple = !in4 && !high;
        const VI wi = tableIndex(w);
        V a0 = w;
        a0 = isGreen ? gather(h.green, wi) : a0;
        a0 = (isCyan || isPurple) ? gather(h.cyanPurple, wi) : a0;
        a0 = isBlue ? vsqrt(w > 0.0f ? w : zero) : a0;
        V Hs = H + shift;
        // One wrap each way is enough for shifts of up to a full turn. The upper test must come
        // second, because a tiny negative hue plus 360 can round to exactly 360 and has to return
        // to 0.
        Hs = Hs < 0.0f ? Hs + 360.0f : Hs;
        Hs = Hs >= 360.0f ? Hs - 360.0f : Hs;
        // A very dark grey can exceed 1 here, since its spread was replaced by 0.001: mx = 0.0001
        // gives S = 10. Without the upper bound p would turn negative.
        const V Sp = S < 0.001f ? splat(0.001f) : (S > 1.0f ? splat(1.0f) : S);
        const V a = gather(h.sat, tableIndex(Sp)) * a0;
        // The hue splits into a sector 0..5 and a fraction f. Hs = 90 gives z = 1.5, sector 1 and
        // f = 0.5; with Vv and Sp at 1 the rebuilt channels are (0.5, 1, 0).
        const V z = Hs * (1.0f / 60.0f);
        const V zi = reinterpret_cast<V>(_mm256_floor_ps(reinterpret_cast<__m256>(z)));
        const V f = z - zi;
        const V p = Vv * (1.0f - Sp);
        const V q = Vv * (1.0f - Sp * f);
        const V t = Vv * (1.0f - Sp * (1.0f - f));
        const auto s0 = zi == 0.0f, s1 = zi == 1.0f, s2 = zi == 2.0f, s3 = zi == 3.0f, s4 = zi == 4.0f,
                   s5 = zi == 5.0f;
        const V cr = s0 ? Vv : s1 ? q : s2 ? p : s3 ? p : s4 ? t : s5 ? Vv : r;
        const V cg = s0 ? t : s1 ? Vv : s2 ? Vv : s3 ? q : s4 ? p : s5 ? p : g;
        const V cb = s0 ? p : s1 ? p : s2 ? t : s3 ? Vv : s4 ? Vv : s5 ? q : b;
        const V u = 1.0f - a;
        store(d, x0,
              {a * gather(h.root, tableIndex(cr)) + u * x.r, a * gather(h.root, tableIndex(cg)) + u * x.g,
               a * gather(h.root, tableIndex(cb)) + u * x.b});
    }
    return whole;
}

// Same steps as LightShadowOp::effect with the three fixed luminance weights. One row can be
// written partly by each, so a change to the arithmetic must be made in both or the last pixels of
// a row will differ.
int lightShadowRowAvx2(const LightShadowRow& l, const uint16_t* s, uint16_t* d, int n)
{
    const int whole = n - n % 8;
    const V zero = splat(0.0f);
    for (int x0 = 0; x0 < whole; x0 += 8) {
        P c = load(s, x0);
        const V L = c.r * l.lum[0] + c.g * l.lum[1] + c.b * l.lum[2];
        // Pixels brighter than l.lc are scaled down to that luminance with their channel ratios
        // kept. L = 0 makes the ratio infinite or NaN, but such a lane is not cut and drops it.
        const auto cut = L > l.lc;
        const V ratio = l.lc / L;
        c = {cut ? c.r * ratio : c.r, cut ? c.g * ratio : c.g, cut ? c.b * ratio : c.b};
        const auto dark = L < l.sc;
        c = {dark ? zero : c.r, dark ? zero : c.g, dark ? zero : c.b};
        // L is still the luminance before the cut. At L = 0.5 the lights table gets weight 0.25,
        // and then the shadows table, read at the already blended channels, gets 0.25 too, so the
        // two blends cannot be swapped.
        const V S = L * L;
        const V uS = 1.0f - S;
        c = {S * gather(l.lights, tableIndex(c.r)) + uS * c.r, S * gather(l.lights, tableIndex(c.g)) + uS * c.g,
             S * gather(l.lights, tableIndex(c.b)) + uS * c.b};
        const V Pw = (1.0f - L) * 0.5f;
        const V uP = 1.0f - Pw;
        c = {Pw * gather(l.shadows, tableIndex(c.r)) + uP * c.r, Pw * gather(l.shadows, tableIndex(c.g)) + uP * c.g,
             Pw * gather(l.shadows, tableIndex(c.b)) + uP * c.b};
        store(d, x0, c);
    }
    return whole;
}

int colorIntensityRowAvx2(const ColorIntensityRow& ci, const uint16_t* s, uint16_t* d, int n)
{
    const int whole = n - n % 8;
    for (int x0 = 0; x0 < whole; x0 += 8) {
        P x = load(s, x0);
        // Lifts each channel to at least 0.001, so black has a nonzero sum. The lifted value is
        // also what the final blend falls back to, so a mask of 0 does not give the exact input.
        x = {x.r * 0.999f + 0.001f, x.g * 0.999f + 0.001f, x.b * 0.999f + 0.001f};
        const V l1 = x.r + x.g + x.b;
        const V yr = gather(ci.curve, tableIndex(x.r));
        const V yg = gather(ci.curve, tableIndex(x.g));
        const V yb = gather(ci.curve, tableIndex(x.b));
        const V l2 = yr + yg + yb;
        // Rescales the curve's output to the channel sum it started from. If the curve gives 0 in
        // all three, the ratio stays 1.
        const V ratio = l2 > 0.0f ? l1 / l2 : splat(1.0f);
        const V nr = yr * ratio, ng = yg * ratio, nb = yb * ratio;
        const V one = splat(1.0f);
        const V v = gather(ci.mask, tableIndex(ci.lum[0] * x.r + ci.lum[1] * x.g + ci.lum[2] * x.b));
        const V u = 1.0f - v;
        store(d, x0,
              {v * (nr < 1.0f ? nr : one) + u * x.r, v * (ng < 1.0f ? ng : one) + u * x.g,
               v * (nb < 1.0f ? nb : one) + u * x.b});
    }
    return whole;
}

} // namespace cg

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
