// The operators that sample the bilateral window (channel, edge and colour
// smoothing, veiling glare, image bloom, local contrast, local contour, colour
// contrast) and chroma balance, against pixel-by-pixel computations of their rules:
// every operator on the lattice of step 1 and of a coarser step, with and without
// panorama wrap, plain and blended; then the behaviours their rules name.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/operators/light/light_fronts.h"
#include "tests/engine/operators/light/light_reference.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using lref::Pic;

// Small enough for the pixel-by-pixel reference, yet wider than the radius 5 and 6 windows.
// colourSums and referenceOf index with W and H directly, so a picture given to them must hold W *
// H * 3 samples.
constexpr int W = 23, H = 17;

// Everything not set here is zero, including the opacity column, so a test has to store 100 there
// before an effect can be judged. The lattice step is loopstep + r / trunc(cpuMult): r = 5 with
// 17.5 gives 1 + 5 / 17 = 1, while with 2 it gives 1 + 5 / 2 = 3.
MP_Params baseParams(float cpuMult)
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = cpuMult;
    p.kernel_exponent = MP_UI_GetKernelExponent();
    return p;
}

// Stores six (x, y) knots as interleaved columns, so knot 2 puts 0.4 in column 4 and 0.9 in column
// 5. The heights differ, which makes the mask depend on luminance and exposes a wrong lookup that
// a constant mask would hide.
void setSpline(MP_Params& p, int row)
{
    const float ys[6] = {0.2f, 0.5f, 0.9f, 1.0f, 0.8f, 0.6f};
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = i * 0.2f;
        p.p[row][2 * i + 1] = ys[i];
    }
}

// t is the total weight that the other sums are divided by. r, g and b stay in 16-bit units until
// the caller scales them by 1 / 65535, and p stays 0 unless a power table is passed.
struct Sums {
    float t = 0, r = 0, g = 0, b = 0, p = 0;
};

// Range-weighted colour sums of the window (the smoothing and glare operators).
Sums colourSums(const Pic& s, const lref::Win& win, float scale, int key, float a, const std::vector<float>* power,
                int x, int y)
{
    // The sums run in single precision in the sample order of lref::samples. Plain cases are
    // compared with no tolerance, so reordering or widening this arithmetic can change the
    // expected picture.
    Sums o;
    lref::samples(win, W, H, x, y, [&](int row, int col, int dx, int dy) {
        const uint16_t* sp = &s[(static_cast<size_t>(row) * W + col) * 3];
        // Both terms lie on the 0..65535 scale, so d can index the power table directly. The
        // sample side uses truncated 14-bit weights (4898 + 9617 + 1867 = 16382, not 16384), so a
        // white sample gives 65527 and d is about 8 even against a white centre.
        const int d = std::abs(key - lref::lumFixed(*win.p, sp));
        // The floor a bounds the range weight: at d = 0 it is 1 / 0.05 = 20 for the smoothing
        // operators and 1 / 0.01 = 100 for the others. A smaller floor therefore follows edges
        // more strictly.
        const float w = lref::invRange(d, a) * lref::spatial(scale, dx, dy);
        o.t += w;
        o.r += sp[0] * w;
        o.g += sp[1] * w;
        o.b += sp[2] * w;
        if (power)
            o.p += (*power)[d] * w;
    });
    return o;
}

MP_RGBf px(const Pic& s, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * W + x) * 3;
    return {lref::unit(s[i]), lref::unit(s[i + 1]), lref::unit(s[i + 2])};
}

float lumOf(const MP_Params& p, MP_RGBf c) { return p.lumr * c.r + p.lumg * c.g + p.lumb * c.b; }

using Effect = std::function<MP_RGBf(int, int)>;

// Builds the expected effect for one operator; a name that matches no branch falls through to
// chroma balance. The returned function keeps references to s, p and win, so they must outlive it,
// whereas tables and derived constants are captured by value. The 65536-entry tables sit behind
// shared_ptr, so copying the std::function does not copy them.
Effect referenceOf(const std::string& name, const Pic& s, const MP_Params& p, const lref::Win& win)
{
    const float v2 = static_cast<float>(win.v * win.v);
    // Scales squared distance to an exponent table index. With v = 5 this is 1310.7, so an offset
    // of (5, 0) reads entry 32767 and the corner (5, 5) reaches the end of the table.
    const float s2 = 65535.0f / (2.0f * v2);
    if (name == "ChannelSmooth") {
        return [&, s2](int x, int y) {
            const MP_RGBf c = px(s, x, y);
            const Sums o = colourSums(s, win, s2, lref::key(lumOf(p, c)), 0.05f, nullptr, x, y);
            const float inv = 1.0f / o.t;
            // Red, green and blue have separate strengths in rows 1 to 3. A strength of 0 drops
            // the mean from that channel and leaves the source value.
            const float k[3] = {p.p[1][0], p.p[2][0], p.p[3][0]};
            return MP_RGBf{inv * o.r * (1.0f / 65535.0f) * k[0] + c.r * (1.0f - k[0]),
                           inv * o.g * (1.0f / 65535.0f) * k[1] + c.g * (1.0f - k[1]),
                           inv * o.b * (1.0f / 65535.0f) * k[2] + c.b * (1.0f - k[2])};
        };
    }
    if (name == "ImageSmooth" || name == "ColorSmooth") {
        const bool colour = name == "ColorSmooth";
        // Maps strength 0..1 to an exponent of 0.002..2, so 0.25 gives about 0.5015. The 0.001
        // keeps the exponent above zero; with zero, pow(0, 0) = 1 would count identical samples as
        // fully different.
        const double ss = (p.p[1][0] * 0.999f + 0.001f) * 2.0f;
        auto power = std::make_shared<std::vector<float>>(65536);
        for (int i = 0; i < 65536; ++i)
            (*power)[i] = lref::powCurve(i, ss);
        auto mask = std::make_shared<std::vector<float>>(lref::spline(p, 2));
        return [&, s2, power, mask, colour](int x, int y) {
            const MP_RGBf c = px(s, x, y);
            const int key = lref::key(lumOf(p, c));
            const Sums o = colourSums(s, win, s2, key, 0.05f, power.get(), x, y);
            // t is the weighted mean of the luminance differences raised to that exponent. It is 0
            // where the window matches the centre, which gives the full mean below, and it nears 1
            // in busy areas, which keeps the source.
            const float inv = 1.0f / o.t, t = o.p / o.t;
            const float mean[3] = {inv * o.r * (1.0f / 65535.0f), inv * o.g * (1.0f / 65535.0f),
                                   inv * o.b * (1.0f / 65535.0f)};
            const float cc[3] = {c.r, c.g, c.b};
            float m;
            if (colour) {
                // The key colour sits in columns 2 to 4 of row 2. The 0.001 added to both vectors
                // keeps their lengths above zero for a black key or a black window.
                float q[3] = {p.p[2][2] + 0.001f, p.p[2][3] + 0.001f, p.p[2][4] + 0.001f};
                float u[3] = {o.r + 0.001f, o.g + 0.001f, o.b + 0.001f};
                // Dividing by the length compares colour direction without brightness, which is
                // why the raw sums in u can be used without first turning them into a mean.
                const float lq = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
                const float lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
                float dist = 0.0f;
                for (int i = 0; i < 3; ++i)
                    dist += std::fabs(q[i] / lq - u[i] / lu);
                // The power 24 makes the match very selective. Grey against a white key has
                // distance 0 and m = 1; grey against a red key has a distance of about 1.575, so 1
                // - 0.525 = 0.475 and m falls to about 2e-8.
                m = lref::powCurve(lref::key(1.0f - dist * 0.33333f), 24.0);
            } else {
                m = (*mask)[key];
            }
            float e[3];
            for (int i = 0; i < 3; ++i)
                e[i] = (mean[i] * (1.0f - t) + cc[i] * t) * m + cc[i] * (1.0f - m);
            return MP_RGBf{e[0], e[1], e[2]};
        };
    }
    if (name == "VeilingGlare") {
        const float k = p.p[1][0];
        auto mask = std::make_shared<std::vector<float>>(lref::spline(p, 2));
        return [&, s2, k, mask](int x, int y) {
            const MP_RGBf c = px(s, x, y);
            const int key = lref::key(lumOf(p, c));
            const Sums o = colourSums(s, win, s2, key, 0.01f, nullptr, x, y);
            const float mean[3] = {o.r / o.t / 65535.0f, o.g / o.t / 65535.0f, o.b / o.t / 65535.0f};
            const float cc[3] = {c.r, c.g, c.b};
            const float m = (*mask)[key];
            float e[3];
            for (int i = 0; i < 3; ++i) {
                // Going through key() drops differences below 1 / 65535 to zero. Without it, a
                // rounding residue of 1e-8 under the exponent 0.5 (k = 1) would become 1e-4, more
                // than 6 output counts, and flat areas would shift.
                const float q = lref::powCurve(lref::key(std::fabs(mean[i] - cc[i])), 1.0f - k / 2.0f);
                // Pushes the channel away from its local mean. With k = 1, a mean of 0.50 and a
                // source of 0.46, q is 0.04 ^ 0.5 = 0.2 and the result is 0.26.
                const float pushed = mean[i] > cc[i] ? cc[i] - q : cc[i] + q;
                const float e2 = std::clamp(k * pushed + (1.0f - k) * cc[i], 0.0f, 1.0f);
                e[i] = e2 * m + cc[i] * (1.0f - m);
            }
            return MP_RGBf{e[0], e[1], e[2]};
        };
    }
    if (name == "ImageBloom") {
        const float k = p.p[1][0] * 0.5f;
        float t[3];
        // Slider 0..1 covers 1000 to 16500; the 0.387097 used by the tests lands at about 7000.
        GetRGBFromTemperatur(p.p[2][0] * 15500.0f + 1000.0f, &t[0], &t[1], &t[2]);
        // Each tint below is u - t[i], so a channel stronger than the average is turned down. For
        // example t = (1.0, 0.9, 0.8) gives u of about 1.9 and tints of about (0.9, 1.0, 1.1).
        const float u = (t[0] + t[1] + t[2]) * 0.33333f + 1.0f;
        auto mask = std::make_shared<std::vector<float>>(lref::spline(p, 3));
        // Twice the scale of the other operators: the table end is already reached at distance v
        // along an axis, so the falloff is steeper.
        const float sc = 65535.0f / v2;
        return [&, k, t0 = u - t[0], t1 = u - t[1], t2 = u - t[2], mask, sc](int x, int y) {
            const MP_RGBf c = px(s, x, y);
            const float l0 = lumOf(p, c);
            float sz = 0.0f, st = 0.0f;
            lref::samples(win, W, H, x, y, [&](int row, int col, int dx, int dy) {
                // There is no range weight here, unlike in colourSums, so light spreads across
                // edges from bright areas into dark ones.
                const float w = lref::spatial(sc, dx, dy);
                sz += static_cast<float>(lref::lumFixed(p, &s[(static_cast<size_t>(row) * W + col) * 3])) * w;
                st += w;
            });
            const float a = sz / st / 65535.0f;
            const float sq = std::sqrt(l0);
            const float cc[3] = {c.r, c.g, c.b}, tint[3] = {t0, t1, t2};
            const float m = (*mask)[lref::key(l0)];
            float e[3];
            for (int i = 0; i < 3; ++i) {
                // sq moves the glow from neutral to the pixel's own colour ratio as the pixel gets
                // brighter. For a black pixel l0 and sq are 0, so b is simply a * tint, and the
                // 0.001 prevents a division by zero.
                const float b = a * ((1.0f - sq) + sq * cc[i] / (l0 + 0.001f)) * tint[i];
                e[i] = (k * 1.7f * (b * b) + (1.0f - k) * cc[i]) * m + cc[i] * (1.0f - m);
            }
            return MP_RGBf{e[0], e[1], e[2]};
        };
    }
    if (name == "LocalContrast" || name == "LocalContour") {
        const bool contour = name == "LocalContour";
        // The neutral slider position differs: contour has k = 0 at 0.5 and spans -1.5..1.5,
        // contrast has k = 0 at 0.25 and spans -1.25..3.75. Negative k flattens detail instead of
        // raising it.
        const float k = contour ? (p.p[1][0] - 0.5f) * 3.0f : (p.p[1][0] - 0.25f) * 5.0f;
        auto mask = std::make_shared<std::vector<float>>(lref::spline(p, 2));
        return [&, s2, k, mask, contour](int x, int y) {
            const MP_RGBf c = px(s, x, y);
            const float l = lumOf(p, c);
            const int i0 = lref::key(l);
            float S = 0.0f, T = 0.0f;
            lref::samples(win, W, H, x, y, [&](int row, int col, int dx, int dy) {
                const int z = lref::lumFixed(p, &s[(static_cast<size_t>(row) * W + col) * 3]);
                const float w = lref::invRange(std::abs(i0 - z), 0.01f) * lref::spatial(s2, dx, dy);
                S += z * w;
                T += w;
            });
            const float cc[3] = {c.r, c.g, c.b};
            float xn[3];
            if (contour) {
                const float d = std::fabs(l - S * (1.0f / 65535.0f) / T);
                // Algebraically d * 20 * k, but the detour through 1.0f rounds differently in
                // single precision, which matters at zero tolerance. With d = 0.01 and k = 1.2, g
                // is 0.24 and a channel of 0.5 becomes 0.5 + 0.24 * 0.25 = 0.56.
                const float g = 1.0f - (1.0f - d * 20.0f * k);
                for (int i = 0; i < 3; ++i)
                    xn[i] = std::clamp(cc[i] + g * cc[i] * cc[i], 0.0f, 1.0f);
            } else {
                const float d = l - (1.0f / T) * (S * (1.0f / 65535.0f));
                const int ia = lref::key(std::fabs(d));
                const float xa = ia * (1.0f / 65535.0f);
                // The exponent grows from 1 to 5 with the difference, so fine detail passes almost
                // linearly while large steps are damped: 0.1 gives 0.1 ^ 1.4 = 0.04, and 0.5 gives
                // 0.5 ^ 3 = 0.125. The sign of d is put back on the next line.
                const float a = static_cast<float>(std::pow(static_cast<double>(xa), static_cast<double>(4.0f * xa + 1.0f)));
                const float l2 = d < 0.0f ? l - a * k : l + a * k;
                for (int i = 0; i < 3; ++i)
                    xn[i] = std::clamp(cc[i] * (l2 / (l + 0.001f)), 0.0f, 1.0f);
            }
            // The mask is read at the luminance of the source pixel, not of the result, so the
            // strength of the blend does not depend on the effect itself.
            const float m = (*mask)[i0];
            return MP_RGBf{xn[0] * m + c.r * (1.0f - m), xn[1] * m + c.g * (1.0f - m), xn[2] * m + c.b * (1.0f - m)};
        };
    }
    if (name == "ColorContrast") {
        // Spans -2..6 with zero at slider 0.25. At k = 0 the result is still not the source,
        // because each channel is then multiplied by l / (l + 0.001).
        const float k = (p.p[1][0] - 0.25f) * 8.0f;
        auto mask = std::make_shared<std::vector<float>>(lref::spline(p, 2));
        return [&, s2, k, mask](int x, int y) {
            const MP_RGBf c = px(s, x, y);
            const float l = lumOf(p, c);
            const int i0 = lref::key(l);
            const Sums o = colourSums(s, win, s2, i0, 0.01f, nullptr, x, y);
            const float a = (1.0f / o.t) * (1.0f / 65535.0f);
            const float mean[3] = {o.r * a, o.g * a, o.b * a}, cc[3] = {c.r, c.g, c.b};
            const float m = (*mask)[i0];
            float e[3];
            for (int i = 0; i < 3; ++i) {
                const float dX = cc[i] - mean[i];
                // Mixes the pixel's luminance with the channel's local mean. Slider 0.5 gives k =
                // 2, hence 5/7 luminance and 2/7 mean; at slider 1 it is 1/7 and 6/7.
                const float base = l * (1.0f - k / 7.0f) + mean[i] * k / 7.0f;
                const int ia = lref::key(std::fabs(dX));
                const float xa = ia * (1.0f / 65535.0f);
                const float term =
                    k * static_cast<float>(std::pow(static_cast<double>(xa), static_cast<double>(4.0f * xa + 1.0f)));
                const float ev = dX >= 0.0f ? base + term : base - term;
                const float xn = std::clamp(cc[i] * ev / (l + 0.001f), 0.0f, 1.0f);
                e[i] = xn * m + cc[i] * (1.0f - m);
            }
            return MP_RGBf{e[0], e[1], e[2]};
        };
    }
    // BalanceChroma
    const float cs = p.p[0][0] * 0.1f;
    // Gives 1 to 20 passes: 0.49 * 19 + 0.1 = 9.41, truncated to 9, plus 1 is 10. The 0.1 keeps a
    // slider meant to hit a whole number from losing a pass to rounding.
    const int n = static_cast<int>(p.p[1][0] * 19.0f + 0.1f) + 1;
    // The exponent is 1.25 when cs is 0, so the curve further down still acts at slider zero. With
    // slider 0.5 and 10 passes it is (0.0375 + 0.125) * 10 = 1.625.
    const double e = (((cs * 1.5f * n / 20.0f) + 0.5f) - 0.375f) * 10.0f;
    auto mask = std::make_shared<std::vector<float>>(lref::spline(p, 2));
    return [&, cs, n, e, mask](int x, int y) {
        const MP_RGBf c0 = px(s, x, y);
        const float l0 = lumOf(p, c0);
        // Fades the passes out in the shadows, below a luminance of 1 / 15. It is taken once from
        // the source pixel and stays fixed over all passes.
        const float m = std::min(15.0f * l0, 1.0f);
        float c[3] = {c0.r, c0.g, c0.b};
        for (int it = 0; it < n; ++it) {
            const float ls = p.lumr * c[0] + p.lumg * c[1] + p.lumb * c[2];
            float q[3], r1[3];
            for (int i = 0; i < 3; ++i)
                q[i] = c[i] * c[i] + 0.001f;
            // Since f is divided by the length of q, the step f * q has the length cs * sqrt(1 -
            // ls), so it shrinks as the pixel brightens. The 0.001 inside q keeps the divisor
            // above zero for black.
            const float f = cs * std::sqrt((1.0f - ls) / (q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
            for (int i = 0; i < 3; ++i)
                r1[i] = std::max(c[i] - f * q[i], 0.001f);
            // Rescales the reduced colour to the luminance ls it had before the step. The factor m
            // is already included, so the next line mixes in just the remaining 1 - m of the old
            // colour. The floor of 0.001 on r1 keeps this divisor positive.
            const float t = m * ls / (p.lumr * r1[0] + p.lumg * r1[1] + p.lumb * r1[2]);
            for (int i = 0; i < 3; ++i)
                c[i] = std::min(r1[i] * t + c[i] * (1.0f - m), 1.0f);
        }
        float T[3];
        for (int i = 0; i < 3; ++i) {
            const float xi = lref::key(c[i]) * (1.0f / 65535.0f);
            // Equals log2(1 + x) ^ e, which maps 0 to 0 and 1 to 1. With e above 1 it lowers weak
            // channels relatively more than strong ones.
            T[i] = static_cast<float>(std::pow(std::log(1.0 + xi), e) / std::pow(std::log(2.0), e));
        }
        // The curved channels are scaled back so that their sum matches the sum before the curve,
        // unless the cap at 1 cuts one off. For black ts is 0, and the guard below avoids 0 / 0.
        const float ts = T[0] + T[1] + T[2], sum = c[0] + c[1] + c[2];
        const float m2 = (*mask)[lref::key(l0)];
        const float cc[3] = {c0.r, c0.g, c0.b};
        float o[3];
        for (int i = 0; i < 3; ++i)
            o[i] = (ts > 0.0f ? std::min(T[i] * sum / ts, 1.0f) : 0.0f) * m2 + cc[i] * (1.0f - m2);
        return MP_RGBf{o[0], o[1], o[2]};
    };
}

struct Case {
    const char* name;
    float slider;   // row 0
    float strength; // row 1
    float cpuMult;  // 17.5: step 1 at these radii; 2: a coarser lattice
    bool pano;
    int mode;
    // A fraction of 1 here; rowsFor stores it as a percentage. Mode 0 with opacity 1 takes the
    // unblended path and is held to an exact match.
    float opacity;
};

// GoogleTest finds this overload through the namespace of Case and uses it in failure messages.
// The number after r is the slider, not the radius in pixels, and the one after m is cpuMult, not
// the strength.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name << " r" << c.slider << " m" << c.cpuMult << (c.pano ? " pano" : "") << " mode " << c.mode << " op "
        << c.opacity;
}

// The row with blend mode and opacity follows the operator's own rows. ChannelSmooth uses rows 1
// to 3 for strengths and ImageBloom uses row 2 for temperature and row 3 for its mask, so theirs
// moves to row 4.
int comboRowOf(const std::string& n)
{
    if (n == "ChannelSmooth" || n == "ImageBloom")
        return 4;
    return 3;
}

void rowsFor(const std::string& n, MP_Params& p, const Case& c)
{
    p.p[0][0] = c.slider;
    p.p[1][0] = c.strength;
    if (n == "ChannelSmooth") {
        // These differ from each other and from the row 1 strengths in the case table, so mixing
        // up two channels changes the picture.
        p.p[2][0] = 0.3f;
        p.p[3][0] = 0.9f;
    } else if (n == "ColorSmooth") {
        p.p[2][2] = 0.39f;
        p.p[2][3] = 0.5f;
        p.p[2][4] = 0.74f;
    } else if (n == "ImageBloom") {
        p.p[2][0] = 0.387097f;
        setSpline(p, 3);
    } else {
        setSpline(p, 2);
    }
    const int combo = comboRowOf(n);
    p.p[combo][0] = static_cast<float>(c.mode);
    p.p[combo][1] = c.opacity * 100.0f;
}

class WindowOps : public ::testing::TestWithParam<Case> {};

TEST_P(WindowOps, EqualThePixelByPixelRules)
{
    const Case& c = GetParam();
    const std::string name = c.name;
    MP_Params p = baseParams(c.cpuMult);
    rowsFor(name, p, c);
    // win keeps a pointer to p, and samples() reads p.lx through it later. That is why the widths
    // may be filled in after this line, and why p must stay alive and in place while the reference
    // runs.
    const lref::Win win = lref::window(p, c.slider, c.pano);
    MP_calcKernelWidths(std::max(win.r, 1), &p);
    // At the largest radius the widest row must come to exactly 501, the upper limit to which
    // samples() clamps a half width.
    if (win.r == 500) {
        int widest = 0;
        for (int dy = -win.v; dy <= win.v; ++dy)
            widest = std::max(widest, static_cast<int>(p.lx[500 + dy]));
        EXPECT_EQ(widest, 501);
    }
    const Pic src = lref::picture(W, H, 7);
    const Pic expected =
        lref::apply(src, W, H, c.mode, c.opacity, referenceOf(name, src, p, win));

    // Panorama mode is engine state shared by later tests, not part of MP_Params, so it is set
    // back to 0 after both runs.
    MP_UI_SetPanoramaMode(c.pano ? 1 : 0);
    // The fill value 77 makes samples that the kernel fails to write show up as differences.
    Pic dst(src.size(), 77);
    // The engine gets its own copy, renewed before the second run, so anything it writes to the
    // parameters cannot reach the reference or the in-place run.
    MP_Params run = p;
    const std::string kernel = "MP_calcPixel" + name;
    ASSERT_EQ(MP_calcKernelCPU(kernel.c_str(), W, H, src.data(), dst.data(), 6, 6, &run, -1, 0.0f, 1.0f), MP_SUCCESS);
    // In place: the same picture as source and destination.
    Pic inPlace = src;
    run = p;
    ASSERT_EQ(MP_calcKernelCPU(kernel.c_str(), W, H, inPlace.data(), inPlace.data(), 6, 6, &run, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    MP_UI_SetPanoramaMode(0);

    int worst = 0, changed = 0;
    size_t at = 0;
    for (size_t i = 0; i < dst.size(); ++i) {
        const int d = std::abs(dst[i] - expected[i]);
        if (d > worst) {
            worst = d;
            at = i;
        }
        changed += dst[i] != src[i];
    }
    // Plain results must match exactly; blended ones may differ by one count. The sample index is
    // decoded for the message: 100 is pixel 33, which is x 10, y 1, channel 1.
    EXPECT_LE(worst, c.mode > 0 || c.opacity < 1.0f ? 1 : 0) << "sample " << at << " (x " << at / 3 % W << ", y " << at / 3 / W << ") got " << dst[at]
                        << " expected " << expected[at];
    // Guards against a case that passes because nothing happens: more than 293 of the 1173 samples
    // must differ from the source.
    EXPECT_GT(changed, static_cast<int>(dst.size()) / 4) << "the effect barely acts in this case";
    EXPECT_EQ(inPlace, dst);
}

// Slider 0.0105 gives radius 5 and 0.0125 gives 6. With multiplier 2 these become step 3 with v =
// 3, and step 4 with v = 4. Slider 1 gives radius 500, where even 17.5 yields step 1 + 500 / 17 =
// 30 and v = 480; as 30 exceeds H and the panorama lattice starts at the top row, each pixel then
// samples row 0 alone.
const Case kCases[] = {
    {"ChannelSmooth", 0.0105f, 0.8f, 17.5f, false, 0, 1.0f},
    {"ChannelSmooth", 0.0105f, 0.8f, 2.0f, true, 0, 1.0f},
    {"ImageSmooth", 0.0105f, 0.25f, 17.5f, false, 0, 1.0f},
    {"ImageSmooth", 0.0125f, 0.7f, 2.0f, true, 9, 0.6f},
    {"ColorSmooth", 0.0105f, 0.5f, 17.5f, false, 0, 1.0f},
    {"ColorSmooth", 0.0105f, 0.5f, 2.0f, true, 0, 0.5f},
    {"VeilingGlare", 0.0105f, 0.5f, 17.5f, false, 0, 1.0f},
    {"VeilingGlare", 0.0125f, 1.0f, 2.0f, true, 3, 0.8f},
    {"ImageBloom", 0.0105f, 0.5f, 17.5f, false, 0, 1.0f},
    {"ImageBloom", 0.0125f, 0.9f, 2.0f, true, 12, 0.7f},
    {"LocalContrast", 0.0105f, 0.5f, 17.5f, false, 0, 1.0f},
    {"LocalContrast", 0.0125f, 1.0f, 2.0f, true, 0, 1.0f},
    {"LocalContrast", 0.0105f, 0.0f, 17.5f, false, 9, 0.6f},
    {"LocalContour", 0.0105f, 0.9f, 17.5f, false, 0, 1.0f},
    {"LocalContour", 0.0125f, 0.1f, 2.0f, true, 0, 1.0f},
    {"ColorContrast", 0.0105f, 0.5f, 17.5f, false, 0, 1.0f},
    {"ColorContrast", 0.0125f, 1.0f, 2.0f, true, 0, 0.7f},
    // The largest radius: rows 501 columns wide, wrapped many times around.
    {"LocalContrast", 1.0f, 0.9f, 17.5f, true, 0, 1.0f},
    {"ChannelSmooth", 1.0f, 0.8f, 17.5f, true, 0, 1.0f},
    {"BalanceChroma", 0.5f, 0.49f, 17.5f, false, 0, 1.0f},
    {"BalanceChroma", 1.0f, 1.0f, 17.5f, false, 13, 0.5f},
};

INSTANTIATE_TEST_SUITE_P(Light, WindowOps, ::testing::ValuesIn(kCases));

// ---------------------------------------------------------------- named behaviours

Pic run(const char* kernel, const Pic& src, int w, int h, MP_Params p)
{
    Pic dst(src.size());
    // The parameters arrive by value, so a test can reuse its own after the call. EXPECT is needed
    // because the fatal ASSERT macros can be used only in functions returning void.
    EXPECT_EQ(MP_calcKernelCPU(kernel, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
    return dst;
}

Pic flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    Pic p(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p.size(); i += 3) {
        p[i] = r;
        p[i + 1] = g;
        p[i + 2] = b;
    }
    return p;
}

// A mask of 1 at every knot lets a test see the effect itself, without blending back to the
// source.
void fullMask(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = i * 0.2f;
        p.p[row][2 * i + 1] = 1.0f;
    }
}

TEST(LightWindow, LocalContrastAtZeroStrengthOnlyScalesByLOverLPlusAThousandth)
{
    // k = 0: L' = L, each channel times L / (L + 0.001); L = 0.01 keeps about 91 %.
    MP_Params p = baseParams(17.5f);
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.25f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    // The radius must agree with the slider: 0.0105 * 500 = 5.25, truncated to 5.
    MP_calcKernelWidths(5, &p);
    const uint16_t v = 655; // 0.01
    const Pic out = run("MP_calcPixelLocalContrast", flat(9, 7, v, v, v), 9, 7, p);
    const float c = lref::unit(v);
    // Summed in the same form as the luminance rule instead of using c directly, since the rounded
    // weights need not add up to exactly c.
    const float l = 0.299f * c + 0.587f * c + 0.114f * c;
    const uint16_t want = lref::out16(c * (l / (l + 0.001f)));
    for (uint16_t s : out)
        ASSERT_EQ(s, want);
    EXPECT_NEAR(want / static_cast<double>(v), 0.909, 0.002);
}

TEST(LightWindow, StepEdgeGetsNoHaloAndLocalContourIsExactAtZero)
{
    // A hard edge at the default strength: the bilateral mean follows each side
    // (weights about 1.6 across the edge against 100 along it), so only the two
    // columns next to the edge move by more than the flat-area scaling, and no
    // column moves by more than 3 %.
    MP_Params p = baseParams(17.5f);
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.5f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    MP_calcKernelWidths(5, &p);
    const int w = 20, h = 6;
    Pic edge(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                edge[(static_cast<size_t>(y) * w + x) * 3 + c] = x < w / 2 ? 13000 : 52000;
    const Pic out = run("MP_calcPixelLocalContrast", edge, w, h, p);
    for (int x = 0; x < w; ++x) {
        const int v = out[(static_cast<size_t>(2) * w + x) * 3];
        const float c = lref::unit(edge[(static_cast<size_t>(2) * w + x) * 3]);
        const float flatValue = c * (c / (c + 0.001f)) * 65535.0f; // grey: L = c
        EXPECT_NEAR(v, flatValue, flatValue * 0.04) << "x " << x;
        // Leaves out columns 8 to 11, two on either side of the edge between 9 and 10; the rest
        // must stay within 1 % of the flat-area value.
        if (x < w / 2 - 2 || x > w / 2 + 1) {
            EXPECT_NEAR(v, flatValue, flatValue * 0.01) << "x " << x;
        }
    }
    // Local contour with the strength slider at 0.5: g = 0, the picture stays.
    p.p[1][0] = 0.5f;
    const Pic src = lref::picture(W, H, 3);
    const Pic same = run("MP_calcPixelLocalContour", src, W, H, p);
    // Compared with the round trip, not the raw sample: the output is truncated, so a product
    // falling just below a whole number comes out one lower.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(same[i], lref::out16(lref::unit(src[i])));
}

TEST(LightWindow, PanoramaReadsAcrossTheLeftAndRightEdge)
{
    const char* kernels[] = {"MP_calcPixelLocalContrast", "MP_calcPixelChannelSmooth", "MP_calcPixelColorContrast",
                             "MP_calcPixelVeilingGlare", "MP_calcPixelImageBloom", "MP_calcPixelImageSmooth"};
    for (const char* k : kernels) {
        SCOPED_TRACE(k);
        MP_Params p = baseParams(17.5f);
        p.p[0][0] = 0.0105f;
        p.p[1][0] = 0.8f;
        fullMask(p, 2);
        fullMask(p, 3);
        // This has to follow fullMask(p, 3), which leaves 1 in column 1 of row 3, where most of
        // these kernels keep their opacity. For ChannelSmooth the two masks also put 0 in column 0
        // of rows 2 and 3, so just red is smoothed, which is enough for the check below.
        p.p[std::string(k).find("ChannelSmooth") != std::string::npos || std::string(k).find("Bloom") != std::string::npos ? 4 : 3][1] = 100.0f;
        MP_calcKernelWidths(5, &p);
        Pic a = lref::picture(W, H, 5);
        Pic b = a;
        // Inverts the last column alone. With radius 5 and 23 columns, column 0 can be reached
        // from there only by wrapping.
        for (int y = 0; y < H; ++y)
            for (int c = 0; c < 3; ++c)
                b[(static_cast<size_t>(y) * W + W - 1) * 3 + c] = 65535 - b[(static_cast<size_t>(y) * W + W - 1) * 3 + c];
        for (int pano = 0; pano < 2; ++pano) {
            MP_UI_SetPanoramaMode(pano);
            const Pic oa = run(k, a, W, H, p), ob = run(k, b, W, H, p);
            bool col0 = false;
            for (int y = 0; y < H; ++y)
                for (int c = 0; c < 3; ++c)
                    col0 |= oa[(static_cast<size_t>(y) * W) * 3 + c] != ob[(static_cast<size_t>(y) * W) * 3 + c];
            // Checked both ways: the change must show with wrapping on and must not show with it
            // off.
            EXPECT_EQ(col0, pano == 1) << "panorama " << pano;
        }
        MP_UI_SetPanoramaMode(0);
    }
}

TEST(LightWindow, ChannelSmoothStrengthsAndColourKeys)
{
    MP_Params p = baseParams(17.5f);
    p.p[0][0] = 0.0105f;
    p.p[4][1] = 100.0f;
    MP_calcKernelWidths(5, &p);
    const Pic src = lref::picture(W, H, 9);
    // Rows 1 to 3 are still zero, so all three channel strengths are 0 and the source must come
    // back.
    const Pic same = run("MP_calcPixelChannelSmooth", src, W, H, p);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(same[i], lref::out16(lref::unit(src[i])));

    // Colour smoothing of a grey neighbourhood: the white key smooths fully (the
    // result equals the edge smoothing with a full mask), a red key hardly at all.
    Pic grey(static_cast<size_t>(W) * H * 3);
    for (size_t i = 0; i < grey.size(); i += 3) {
        const uint16_t v = src[i + 1];
        grey[i] = grey[i + 1] = grey[i + 2] = v;
    }
    MP_Params cs = baseParams(17.5f);
    cs.p[0][0] = 0.0105f;
    cs.p[1][0] = 0.5f;
    cs.p[2][2] = cs.p[2][3] = cs.p[2][4] = 1.0f;
    cs.p[3][1] = 100.0f;
    MP_calcKernelWidths(5, &cs);
    MP_Params is = cs;
    // Row 2 means different things to the two kernels, a key colour for one and mask knots for the
    // other, so it is cleared and refilled. Radius and strength stay equal, which leaves the mask
    // factor as the difference.
    std::memset(is.p[2], 0, sizeof(is.p[2]));
    fullMask(is, 2);
    const Pic white = run("MP_calcPixelColorSmooth", grey, W, H, cs);
    const Pic edge = run("MP_calcPixelImageSmooth", grey, W, H, is);
    int worst = 0;
    for (size_t i = 0; i < grey.size(); ++i)
        worst = std::max(worst, std::abs(white[i] - edge[i]));
    EXPECT_LE(worst, 40); // closeness (1 - v')^24 of a grey mean is a little under 1
    cs.p[2][3] = cs.p[2][4] = 0.0f;
    const Pic red = run("MP_calcPixelColorSmooth", grey, W, H, cs);
    // Run with the same parameters, this kernel must give the same picture as ColorSmooth.
    const Pic sky = run("MP_calcPixelSkySmooth", grey, W, H, cs);
    EXPECT_EQ(red, sky);
    long moved = 0, movedWhite = 0;
    for (size_t i = 0; i < grey.size(); ++i) {
        moved += std::abs(red[i] - grey[i]);
        movedWhite += std::abs(white[i] - grey[i]);
    }
    // The total change with the red key must stay below 2 % of that with the white key.
    EXPECT_LT(moved * 50, movedWhite);
}

TEST(LightWindow, GlareAndBloomWorkedCases)
{
    // Veiling glare on a flat area and at strength 0 gives the source.
    MP_Params p = baseParams(17.5f);
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 1.0f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    MP_calcKernelWidths(5, &p);
    const Pic f = flat(8, 8, 30000, 20000, 10000);
    const Pic out = run("MP_calcPixelVeilingGlare", f, 8, 8, p);
    // In a flat area the mean equals the source up to rounding, and that residue is truncated to
    // zero before the power, so even full strength changes nothing.
    for (size_t i = 0; i < f.size(); ++i)
        ASSERT_EQ(out[i], lref::out16(lref::unit(f[i])));
    p.p[1][0] = 0.0f;
    const Pic src = lref::picture(W, H, 4);
    const Pic zero = run("MP_calcPixelVeilingGlare", src, W, H, p);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(zero[i], lref::out16(lref::unit(src[i])));

    // Image bloom: a black pixel beside bright ones takes up light.
    MP_Params b = baseParams(17.5f);
    b.p[0][0] = 0.0105f;
    b.p[1][0] = 1.0f;
    b.p[2][0] = 0.387097f;
    fullMask(b, 3);
    b.p[4][1] = 100.0f;
    MP_calcKernelWidths(5, &b);
    Pic dot = flat(9, 9, 60000, 60000, 60000);
    const size_t centre = (4 * 9 + 4) * 3;
    dot[centre] = dot[centre + 1] = dot[centre + 2] = 0;
    const Pic lit = run("MP_calcPixelImageBloom", dot, 9, 9, b);
    // For the black centre the rule reduces to 0.5 * 1.7 * b * b, so 10000 is passed once b
    // exceeds about 0.42; the surround itself is at 0.92.
    EXPECT_GT(lit[centre], 10000);
    EXPECT_GT(lit[centre + 2], 10000);
}

TEST(LightWindow, BalanceChromaKeepsBlackAndReshapesAtStrengthZero)
{
    MP_Params p = baseParams(17.5f);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.49f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    const Pic black = flat(4, 3, 0, 0, 0);
    // The sum of the curved channels is zero here, so this covers the guarded division as well as
    // the fade to zero in the passes.
    EXPECT_EQ(run("MP_calcPixelBalanceChroma", black, 4, 3, p), black);
    const Pic colour = flat(4, 3, 50000, 20000, 8000);
    const Pic out = run("MP_calcPixelBalanceChroma", colour, 4, 3, p);
    // The curve keeps the channel sum while it reshapes the ratios.
    const int sumIn = colour[0] + colour[1] + colour[2], sumOut = out[0] + out[1] + out[2];
    // By the rule, slider 0 leaves the passes without effect and the exponent at 1.25, which takes
    // (50000, 20000, 8000) to roughly (51100, 19900, 7000). The margin of 6 covers the truncation
    // of three channels and float rounding.
    EXPECT_NEAR(sumOut, sumIn, 6);
    EXPECT_NE(out[1], lref::out16(lref::unit(colour[1])));
}

} // namespace
