/*
 * The function run computes each output pixel on its own: it derives radius and step from the
 * parameters, gathers weighted window sums into Means, compresses the centre colour and hands both
 * to effect for the mapper's formula. Damping, edge protection, the masking spline and layer
 * blending follow for all mappers alike. Kernel widths, the spline and the geometry opacity come
 * from the engine itself, so an error in those would appear on both sides of a comparison. With
 * geometry in use, the front must have run first with the same parameters. Some steps truncate to
 * integers on purpose, to follow the engine's table indices.
 */
#pragma once
// A straightforward double-precision computation of the ten tone mappers, written
// from their formulas with plain nested loops, for comparison with the fronts.

#include "engine/core/mp_blend.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_spline.h"
#include "engine/core/mp_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tmref {

enum Mapper { MeanDiff, MeanLog, MeanLin, MeanExp, Fattal, Intense, GradLum, ConstGradLum, Sigmoid, LumMeanGrad };

// These three mappers weight window samples by a Gaussian of their distance; for the others the
// distance hardly counts, as the choice of c in run shows.
inline bool gaussian(Mapper m) { return m == MeanLog || m == MeanLin || m == MeanExp; }
// The offsets keep the strength above 0 when the slider is at 0, which the Fattal formula needs
// because it divides by s. A slider of 0.701 gives 0.70399 for MeanDiff and 0.702 for the others.
inline double strength(Mapper m, double p1) { return m == MeanDiff ? p1 * 0.99 + 0.01 : p1 + 0.001; }

// log2(1 + i / 65535), 0.001 at 0 (the engine's table).
inline double log2Entry(int i) { return i <= 0 ? 0.001 : std::log2(1.0 + i / 65535.0); }
// Truncates and then wraps instead of clamping: 1.0 gives 65535, but a value of 1.00002 reaches
// 65536 and comes back as 0. Zero and negative values give 0.
inline int index16(double v)
{
    const double s = v * 65535.0;
    return s > 0.0 ? static_cast<int>(s) & 0xFFFF : 0;
}

// Window means: L mean luminance, D mean distance, G signed mean difference (all
// 0..1 scale), T signed root detail mean, n the mean colour (0..1 scale).
struct Means {
    double L = 0, D = 0, G = 0, T = 0;
    double n[3] = {0, 0, 0};
};

inline void unitLength(const double c[3], double out[3])
{
    // The 0.001 under the root keeps black finite and makes the result slightly shorter than 1:
    // grey 0.5 gives 0.5 / sqrt(0.751) = 0.57697 per channel.
    const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + 0.001);
    for (int i = 0; i < 3; ++i)
        out[i] = c[i] / len;
}

// The effect colour of one mapper.
inline void effect(Mapper m, const double c0b[3], double lum0, int t, double s, const Means& w, double ce[3])
{
    // The results are not clamped here and may exceed 1; run limits them at the end. lum0 and t
    // belong to the centre before tone compression, while c0b is the colour after it.
    double u[3];
    switch (m) {
    case MeanDiff: {
        unitLength(w.n, u);
        const double q = (lum0 + 0.001) / (w.L + 0.001);
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * (1 - s) + u[i] * q * s;
        return;
    }
    case MeanLog: {
        const double P = s * 0.999;
        // A mean darker than P brightens the pixel. With P = 0.7013 and L = 0.25 the factor is
        // (0.7666 / 0.3219) ^ 0.7013, about 1.838. The 0.001 entry at index 0 keeps the divisor
        // above zero for a black window.
        const double f = std::pow(log2Entry(index16(P)), P) / std::pow(log2Entry(index16(w.L)), P);
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * f;
        return;
    }
    case MeanLin: {
        const double v = std::clamp(w.L - w.T, 0.0, 1.0);
        const double n = std::sqrt(c0b[0] * c0b[0] + c0b[1] * c0b[1] + c0b[2] * c0b[2] + 0.001);
        const double Q = (lum0 + 1) / n / (v + 1);
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * Q * s + c0b[i] * (1 - s);
        return;
    }
    case MeanExp: {
        const double P = s * 0.999;
        const double q = w.L > 0 ? std::pow((lum0 + P) * 0.5 / w.L, 1.5 * P) : 1.0;
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * q;
        return;
    }
    case Fattal: {
        // A black window gives v = 0, which leaves c0b * (1 - s) and avoids the division by L.
        const double v = w.L <= 0 ? 0.0 : (s / w.L) * std::pow(w.L / s, w.D + 0.05);
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * (1 - s + s * v);
        return;
    }
    case Intense: {
        const double q1 = lum0 > 0 ? (0.4 * s + 0.1) / lum0 * 1.5 : 0.0;
        // The lower limit keeps the exponent positive when detail and strength are high, so that
        // pow of a black channel stays 0.
        const double q2 = std::max(0.001, 1 - 0.25 * s - w.T);
        for (int i = 0; i < 3; ++i)
            ce[i] = std::pow(c0b[i] * q1, q2);
        return;
    }
    case GradLum: {
        const double tm = 0.99 * s;
        const double a = 1 / (lum0 + 0.01);
        // The share v is not limited to 1: a dark centre in a bright, uneven window gets a large
        // v, and the weight 1 - v then turns negative.
        const double v = w.L * a * w.D;
        unitLength(c0b, u);
        for (int i = 0; i < 3; ++i)
            ce[i] = (1 - v) * (c0b[i] * 0.75 * a * tm + c0b[i] * (1 - tm)) + u[i] * v;
        return;
    }
    case ConstGradLum: {
        const double P = std::pow(w.D, 0.25);
        const double Q = (1 - P) * 0.75 / (w.L + 0.01);
        for (int i = 0; i < 3; ++i)
            ce[i] = s * (c0b[i] * Q + c0b[i] * P) + c0b[i] * (1 - s);
        return;
    }
    case Sigmoid: {
        // G is positive where the centre is brighter than its surroundings. A then grows, v
        // shrinks and lum0 / v rises, so local contrast is increased. A flat window gives A = 1.
        const double A = std::exp(16 * w.G);
        const double x = 2 * log2Entry(t) - 1;
        const double v = 1 / (1 + A * std::exp(-4 * x));
        unitLength(c0b, u);
        for (int i = 0; i < 3; ++i)
            ce[i] = s * (c0b[i] + u[i]) * 0.5 * (lum0 / v) + c0b[i] * (1 - s);
        return;
    }
    case LumMeanGrad: {
        const double e = 1 - 0.5 * s;
        // The sign is taken out before the power, because pow of a negative base with a fractional
        // exponent is not a number.
        const double R = 1 / (w.L + 0.01) + (w.G >= 0 ? std::pow(w.G, e) : -std::pow(-w.G, e));
        for (int i = 0; i < 3; ++i)
            ce[i] = R * s * c0b[i] + c0b[i] * (1 - s);
        return;
    }
    }
}

// Tells the reference which modes the engine was put into through its global switches; a test has
// to set both sides alike. The weights are three per pixel in source order and stay owned by the
// caller.
struct Setup {
    bool perPixel = false;      // weights given
    const uint16_t* weights = nullptr;
    bool panorama = false;
};

// The whole front: radius and step, window, sums, effect and finishing chain.
// 'geometryPrepared': the record was prepared by the front just run, so the mask
// can be read from the engine's tables.
inline std::vector<uint16_t> run(Mapper m, int w, int h, const std::vector<uint16_t>& src, const MP_Params& p,
                                 const Setup& setup)
{
    const double s = strength(m, p.p[1][0]);
    const double light = p.p[2][0];
    // One single-precision product, left to right.
    float rf = p.p[0][0] * 500.0f;
    rf = rf * p.previewscalingfactor;
    rf = rf * p.unit_kernel_multiplier;
    const int r0 = rf > 0.0f ? static_cast<int>(std::min(rf, 500.0f)) : 0;
    // With the test defaults r0 is trunc(0.05 * 500 * 0.5) = 12 and the divisor 10.2375 truncates
    // to 10, so step = 1 + 12 / 10 = 2. The divisor must be at least 1.
    const int step = p.loopstep + r0 / static_cast<int>(p.cpu_loopstep_mulitplier);
    // Rounding r down to a multiple of step makes a loop that starts at -r land on the centre. r0
    // = 20 with step 3 gives 18.
    int r = r0 - r0 % step;
    r = r < 1 ? 1 : r;
    // The Gaussian case scales distances for the division by 65535 in K, giving exp(-0.5) at
    // distance r. In the other case the floored product is a very small integer, so K stays
    // practically 1.
    const double c = gaussian(m) ? 65535.0 / (2.0 * r * r) : 1.0 / (static_cast<double>(r) * r);
    MP_Params widths = p;
    MP_calcKernelWidths(r, &widths);
    const double lw[3] = {p.lumr, p.lumg, p.lumb};
    // Truncated 14-bit weights: 0.3333 and 0.3334 become 5460 and 5462, which sum to 16382 and not
    // 16384. A white sample therefore reads 65527, a few steps below the centre's single-precision
    // luminance.
    const int ir = static_cast<int>(p.lumr * 16384.0f), ig = static_cast<int>(p.lumg * 16384.0f),
              ib = static_cast<int>(p.lumb * 16384.0f);
    auto lum16 = [&](size_t i) {
        const uint16_t* px = &src[3 * i];
        if (setup.perPixel) {
            const uint16_t* k = setup.weights + 3 * i;
            // The sum fits a signed 32-bit int only while the three weights add up to at most
            // 32767: 65535 * 32767 is just below the limit.
            return (px[0] * k[0] + px[1] * k[1] + px[2] * k[2]) >> 15;
        }
        return (px[0] * ir + px[1] * ig + px[2] * ib) >> 14;
    };
    float xs[6], ys[6];
    MP_getSplineRow(p, 5, xs, ys);
    const double q = light * 0.999 + 1.001;
    const double v = light * 0.99 + 0.01;
    const bool edge = p.tmedgeprotectmul >= 0.001f;
    int mode = static_cast<int>(p.p[6][0]);
    const double opacity = p.p[6][1] * 0.01;
    const bool layered = p.geometry_needed != 0 || mode > 0 || opacity < 1;

    std::vector<uint16_t> out(src.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            double c0[3];
            for (int k = 0; k < 3; ++k)
                c0[k] = src[3 * i + k] / 65535.0;
            double o = 1;
            if (layered && p.geometry_needed != 0) {
                o = MP_calcGeometryMethodOpacity(x, y, w, h, 7, &p);
                // Written as a negated test so that a NaN opacity also takes the branch that
                // copies the source.
                if (!(o > 0)) {
                    for (int k = 0; k < 3; ++k)
                        out[3 * i + k] = src[3 * i + k];
                    continue;
                }
            }
            // The centre luminance is single precision by definition: its integer t
            // decides the bilateral weight of every sample, the centre's own most.
            float cf[3];
            for (int k = 0; k < 3; ++k)
                cf[k] = static_cast<float>(src[3 * i + k]) * (1.0f / 65535.0f);
            float lumf;
            if (setup.perPixel) {
                const uint16_t* k = setup.weights + 3 * i;
                lumf = cf[0] * (static_cast<float>(k[0]) * (1.0f / 32767.0f)) +
                       cf[1] * (static_cast<float>(k[1]) * (1.0f / 32767.0f)) +
                       cf[2] * (static_cast<float>(k[2]) * (1.0f / 32767.0f));
            } else {
                lumf = cf[0] * p.lumr + cf[1] * p.lumg + cf[2] * p.lumb;
            }
            const double lum0 = lumf;
            const int t = static_cast<int>(lumf * 65535.0f);
            // Window rows and columns.
            int ky0 = -r;
            // A panorama starts at the top row itself, otherwise rows are skipped in whole steps.
            // For y = 3, r = 12 and step 2 the offsets begin at -3, -1, 1 in a panorama, missing
            // the centre row, and at -2, 0, 2 in a plain picture.
            if (setup.panorama) {
                if (y - r < 0)
                    ky0 = -y;
            } else {
                while (y + ky0 < 0)
                    ky0 += step;
            }
            const int ky1 = y + r >= h - 1 ? h - 1 - y : r;
            double W = 0, SL = 0, SA = 0, SD = 0, SQ = 0, SC[3] = {0.01, 0.01, 0.01};
            for (int ky = ky0; ky <= ky1; ky += step) {
                // The table is centred at 500, which is why the radius is limited to 500 above.
                const int L = widths.lx[500 + ky];
                int kx0 = -L, kx1 = L;
                if (!setup.panorama) {
                    while (x + kx0 < 0)
                        kx0 += step;
                    if (x + L >= w - 1)
                        kx1 = w - 1 - x;
                }
                for (int kx = kx0; kx <= kx1; kx += step) {
                    // The remainder of a negative number is negative in C++, hence the second
                    // step: column -13 in a width of 9 gives -4, then 5.
                    const int xx = ((x + kx) % w + w) % w;
                    const size_t j = static_cast<size_t>(y + ky) * w + xx;
                    const int lum1 = lum16(j);
                    const int delta = t - lum1;
                    const int ad = std::abs(delta);
                    const double K = std::exp(-std::floor(c * (kx * kx + ky * ky)) / 65535.0);
                    // Samples close to the centre in luminance dominate: an equal one weighs 1000
                    // * K, one that differs by a tenth of the range about 9.9 * K. The 0.001 also
                    // prevents a division by zero.
                    const double d = K / (ad / 65535.0 + 0.001);
                    W += d;
                    SL += d * lum1;
                    SA += d * ad;
                    SD += d * delta;
                    SQ += (delta < 0 ? -1 : 1) * std::sqrt(ad / 65535.0) * d;
                    for (int k = 0; k < 3; ++k)
                        SC[k] += d * src[3 * j + k];
                }
            }
            Means means;
            means.L = SL / W / 65535.0;
            means.D = SA / W / 65535.0;
            means.G = SD / W / 65535.0;
            means.T = SQ / W;
            for (int k = 0; k < 3; ++k)
                means.n[k] = SC[k] / W / 65535.0;
            // Tone compression.
            double c0b[3] = {c0[0], c0[1], c0[2]};
            // Only luminances above 1 - v are compressed, with a share f that grows from 0 to 1 at
            // white. For light 0.25, v is 0.2575, so a luminance of 0.9 gives f = 0.1575 / 0.2575
            // = 0.61.
            const double g = lum0 - (1 - v);
            if (g > 0) {
                const double f = g / v;
                for (int k = 0; k < 3; ++k)
                    c0b[k] = std::pow(static_cast<int>(c0[k] * 65535.0) / 65535.0, q) * f + c0[k] * (1 - f);
            }
            double ce[3];
            effect(m, c0b, lum0, t, s, means, ce);
            // Damping and dark compression.
            const double lumE = std::clamp(ce[0] * lw[0] + ce[1] * lw[1] + ce[2] * lw[2], 0.0, 1.0);
            const double damp = 1 - lumE * 0.7;
            const double tt = std::pow((0.5 - lum0) * 2, 6);
            double c1[3], c3[3];
            // The two weights add up to 1. Near black and white tt approaches 1 and the compressed
            // colour c0b returns; at mid luminance tt is 0 and damp alone decides.
            for (int k = 0; k < 3; ++k)
                c1[k] = c0b[k] * (tt + (1 - damp) * (1 - tt)) + ce[k] * damp * (1 - tt);
            double ev = 1;
            if (edge)
                ev = 1 - p.tmedgeprotectmul * std::pow(index16(means.D * s) / 65535.0, p.tmedgeprotectexp);
            const double mask = MP_cubicSpline(static_cast<float>(t) * (65537.0f / 4294967296.0f), xs, ys, 1);
            for (int k = 0; k < 3; ++k) {
                const double c2 = ev * c1[k] + (1 - ev) * c0b[k];
                // Edge protection falls back to the compressed colour, but the mask falls back to
                // the source, so a mask of 0 removes the tone compression too.
                c3[k] = mask * c2 + (1 - mask) * c0[k];
            }
            for (int k = 0; k < 3; ++k) {
                double e = c3[k];
                if (layered) {
                    if (mode == 3)
                        e = c0[k] * e;
                    e = opacity * e + (1 - opacity) * c0[k];
                    // Clamped before the geometry mix: with a source of 0.2, an effect of 3 and o
                    // = 0.5 the result is 0.6, whereas the unclamped value would give 1.6 and end
                    // at white.
                    e = std::clamp(e, 0.0, 1.0);
                    e = o * e + (1 - o) * c0[k];
                }
                e = std::clamp(e, 0.0, 1.0);
                out[3 * i + k] = static_cast<uint16_t>(e * 65535.0);
            }
        }
    }
    return out;
}

} // namespace tmref
