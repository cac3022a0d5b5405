/*
 * Recomputes the colour grading rules one pixel at a time, so that tests can compare the
 * operators' pictures with them. Each builder returns an Operator whose plain callable writes
 * 16-bit samples directly and whose effect callable returns the colour as floats for the layered
 * blend. Where a rule needs lookup tables or picture statistics, the tables callable fills them
 * and has to run before the other two. The callables share these tables through shared pointers,
 * so copies of an Operator work on the same storage and keep it alive. Some rules work on raw
 * samples in plain and on 0..1 in effect, which is why several helpers take the upper limit as an
 * argument.
 */
#pragma once
// The reference rules of each colour grading operator (see colorgrade_reference.h).

#include "tests/engine/operators/colorgrade/colorgrade_reference.h"

#include <memory>

namespace cgref {

// An operator with its layer and geometry rows, rules filled in afterwards.
inline Operator layout(int comboRow, int geometryRow)
{
    Operator op;
    op.comboRow = comboRow;
    op.geometryRow = geometryRow;
    return op;
}

using Table = std::shared_ptr<std::vector<float>>;
// One entry for each 16-bit sample value, so a sample can serve as an index directly. The entries
// are 0 until the operator's tables callable has run.
inline Table newTable() { return std::make_shared<std::vector<float>>(65536, 0.0f); }

// A curve row as a table; six equal values give that value everywhere.
inline void splineTable(const MP_Params& p, int row, std::vector<float>& t)
{
    // The table must hold 65536 entries, since the spline call fills that many. The clamp to 0..1
    // here covers only the branch for equal levels: six levels of 1.5 give 1 everywhere.
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    if (std::count(ys, ys + 6, ys[0]) == 6)
        std::fill(t.begin(), t.end(), std::min(1.0f, std::max(0.0f, ys[0])));
    else
        MP_calcSplineTable(0, 65536, t.data(), xs, ys);
}

inline float lum(const MP_Params& p, float r, float g, float b) { return p.lumr * r + p.lumg * g + p.lumb * b; }

// ---------------------------------------------------------------- greyscale
inline float greyValue(const MP_Params& p, const uint16_t* s)
{
    const float R = s[0], G = s[1], B = s[2];
    const float A = (R + G + B) * 0.3333f;
    const float mx = std::max({R, G, B}), mn = std::min({R, G, B});
    // A grey pixel has no spread, and the hue below divides by it. With 0.001 instead, the
    // saturation of a grey of 30000 is practically 0 and the result stays at its mean.
    float D = mx - mn;
    if (D <= 0.0f)
        D = 0.001f;
    // Black keeps hue and saturation 0, so the division by mx is skipped and the result is 0.
    float H = 0.0f, S = 0.0f;
    if (mx > 0.0f) {
        S = D / mx;
        if (mx == R)
            H = 60.0f * ((G - B) / D);
        else if (mx == G)
            H = 60.0f * ((B - R) / D + 2.0f);
        else
            H = 60.0f * ((R - G) / D + 4.0f);
        if (H < 0.0f)
            H += 360.0f;
        S = std::min(1.0f, std::max(0.0f, S));
    }
    float share[6];
    // Each of the six bands is a tent 60 degrees to either side of its centre, and red wraps
    // around 0. The shares of a hue add up to 60: at 90 degrees bands 1 and 2 get 30 each.
    share[0] = H <= 60.0f ? 60.0f - H : (H >= 300.0f ? H - 300.0f : 0.0f);
    for (int b = 1; b < 6; ++b) {
        const float lo = 60.0f * (b - 1), c = 60.0f * b, hi = 60.0f * (b + 1);
        share[b] = (H >= lo && H < c) ? H - lo : ((H >= c && H < hi) ? hi - H : 0.0f);
    }
    float sum = 0.0f;
    // A slider of 0.5 counts as 1. With the six sliders there, sum is 60 and the return value
    // reduces to the plain mean A.
    for (int b = 0; b < 6; ++b)
        sum += p.p[b][0] * 2.0f * share[b];
    return S * A * sum * (1.0f / 60.0f) + (1.0f - S) * A;
}

inline Operator greyscale()
{
    Operator op = layout(6, 7);
    op.plain = [](const MP_Params& p, const uint16_t* s, int, int, uint16_t* d) {
        d[0] = d[1] = d[2] = clampTrunc16(greyValue(p, s));
    };
    // Same value as the plain road, but scaled by k and clamped to 0..1 instead of truncated to 16
    // bits.
    op.effect = [](const MP_Params& p, const uint16_t* s, int, int) {
        const float v = clampUnit(greyValue(p, s) * k);
        return MP_RGBf{v, v, v};
    };
    return op;
}

// ---------------------------------------------------------------- colour filter
inline void filterFactors(const MP_Params& p, float f[3])
{
    static const float ring[6][3] = {{1, 0.1f, 0.1f}, {1, 1, 0.1f}, {0.1f, 1, 0.1f},
                                     {0.1f, 1, 1},    {0.1f, 0.1f, 1}, {1, 0.1f, 1}};
    // The slider runs once around the ring: 0.25 gives 1.5, half of entry 1 and half of entry 2.
    // At 1.0 the index is 6, and the remainders bring it back to entry 0, the same colour as at 0.
    const float r = p.p[0][0] * 6.0f;
    const int i = static_cast<int>(r);
    const float fr = r - std::floor(r);
    // Strength 0 gives 0.5 for each channel, a neutral filter. At slider 0.25 s is 1 and the ring
    // colour applies as it is; beyond that it is exaggerated, and at s = 4 a ring value of 0.1
    // becomes -1.1.
    const float s = p.p[1][0] * 4.0f;
    for (int c = 0; c < 3; ++c) {
        const float m = fr * ring[(i + 1) % 6][c] + (1.0f - fr) * ring[i % 6][c];
        f[c] = (1.0f - s) * 0.5f + s * m;
    }
}

inline void filterPixel(const MP_Params& p, const float c[3], float top, float out[3])
{
    float f[3];
    filterFactors(p, f);
    const float keep = 1.0f - p.p[2][0];
    const float n = f[0] + f[1] + f[2];
    // Dividing by the sum makes H a weighted mean of the channels. Negative factors could bring
    // the sum to 0 or below, and then no scaling is applied.
    const float q = n > 0.0f ? 1.0f / n : 1.0f;
    float H = (c[0] * f[0] + c[1] * f[1] + c[2] * f[2]) * q;
    if (H > top)
        H = top;
    // A black pixel would divide by zero in M; with the lower bound M and N are both 0 and it
    // stays black.
    float K = (c[0] + c[1] + c[2]) * 0.33333f;
    if (K < 0.001f)
        K = 0.001f;
    // With keep = 1 the pixel is scaled to the filtered brightness H and retains its colour, with
    // keep = 0 the three channels become H, and values between mix the two.
    const float M = H / K * keep, N = H * (1.0f - keep);
    for (int i = 0; i < 3; ++i)
        out[i] = c[i] * M + N;
}

inline Operator colorFilter()
{
    Operator op = layout(3, 4);
    op.plain = [](const MP_Params& p, const uint16_t* s, int, int, uint16_t* d) {
        const float c[3] = {float(s[0]), float(s[1]), float(s[2])};
        float o[3];
        filterPixel(p, c, 65535.0f, o);
        for (int i = 0; i < 3; ++i)
            d[i] = clampTrunc16(o[i]);
    };
    op.effect = [](const MP_Params& p, const uint16_t* s, int, int) {
        const float c[3] = {s[0] * k, s[1] * k, s[2] * k};
        float o[3];
        filterPixel(p, c, 1.0f, o);
        return MP_RGBf{clampUnit(o[0]), clampUnit(o[1]), clampUnit(o[2])};
    };
    return op;
}

// ---------------------------------------------------------------- white balance
inline MP_RGBf whiteEffect(const MP_Params& p, const uint16_t* s)
{
    // The white colour sits in columns 2 to 4 of row 0. A channel in which it is stronger than its
    // mean is lowered: white (0.9, 0.6, 0.6) gives u = 1.7, so red is multiplied by 0.64 and the
    // others by 1.21.
    const float* w = &p.p[0][2];
    const float u = 1.0f + (w[0] + w[1] + w[2]) * 0.33333f;
    return {s[0] * k * ((u - w[0]) * (u - w[0])), s[1] * k * ((u - w[1]) * (u - w[1])),
            s[2] * k * ((u - w[2]) * (u - w[2]))};
}

inline Operator whitebalance()
{
    Operator op = layout(1, 2);
    op.plain = [](const MP_Params& p, const uint16_t* s, int, int, uint16_t* d) {
        const MP_RGBf e = whiteEffect(p, s);
        d[0] = to16(clampUnit(e.r));
        d[1] = to16(clampUnit(e.g));
        d[2] = to16(clampUnit(e.b));
    };
    // The colour is returned unclamped, so a factor above 1 can take a bright sample past 1; only
    // the plain road clamps before writing.
    op.effect = [](const MP_Params& p, const uint16_t* s, int, int) { return whiteEffect(p, s); };
    return op;
}

// ---------------------------------------------------------------- colour mix
inline MP_RGBf mixEffect(const MP_Params& p, const uint16_t* s)
{
    const float sv = p.p[0][0];
    const float t[3] = {p.p[1][2], p.p[1][3], p.p[1][4]};
    const float x[3] = {s[0] * k, s[1] * k, s[2] * k};
    auto L = [&](const float* c) { return lum(p, c[0], c[1], c[2]); };
    auto normalise = [](float* a) {
        const float q = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
        if (q > 0.0f) {
            const float r = 1.0f / std::sqrt(q);
            for (int i = 0; i < 3; ++i)
                a[i] = a[i] * r;
        } else {
            // Pixel and tint can both be black, which leaves no direction to normalise. The grey
            // direction, 1 / sqrt(3) per channel, stands in.
            a[0] = a[1] = a[2] = 0.57735f;
        }
    };
    float A[3] = {x[0] + t[0], x[1] + t[1], x[2] + t[2]};
    normalise(A);
    // The tinted direction is scaled to the pixel's own luminance times the strength, so the tint
    // changes colour more than brightness. The 0.001 keeps the division defined.
    const float mA = sv * L(x) / (L(A) + 0.001f);
    float B[3];
    for (int i = 0; i < 3; ++i)
        B[i] = (1.0f - sv) * x[i] + A[i] * mA;
    // The second pass adds the tint again, to the result of the first, and takes its luminance
    // from there.
    float E[3] = {B[0] + t[0], B[1] + t[1], B[2] + t[2]};
    normalise(E);
    const float mE = sv * L(B) / (L(E) + 0.001f);
    float Q[3];
    // The second mix starts from the original pixel x, not from B. At strength 0 the second term
    // vanishes and the pixel comes back unchanged.
    for (int i = 0; i < 3; ++i)
        Q[i] = (1.0f - sv) * x[i] + E[i] * mE;
    return {Q[0], Q[1], Q[2]};
}

inline Operator colorMix()
{
    Operator op = layout(2, 3);
    op.plain = [](const MP_Params& p, const uint16_t* s, int, int, uint16_t* d) {
        const MP_RGBf q = mixEffect(p, s);
        d[0] = to16(clampUnit(q.r));
        d[1] = to16(clampUnit(q.g));
        d[2] = to16(clampUnit(q.b));
    };
    op.effect = [](const MP_Params& p, const uint16_t* s, int, int) { return mixEffect(p, s); };
    return op;
}

// ---------------------------------------------------------------- colour intensity
inline Operator colorIntensity()
{
    Operator op = layout(2, 3);
    auto curve = newTable(), mask = newTable();
    op.tables = [curve, mask](const MP_Params& p, const Picture&) {
        // The two branches meet at 0.125 for a slider of 0.5, so the exponent e rises without a
        // jump: 1 at 0.4, 1.25 at 0.5 and 6.25 at 1. The first branch yields less than 0.125 and
        // so cannot trigger the second.
        float o = p.p[0][0];
        if (o < 0.5f)
            o *= 0.25f;
        if (o >= 0.5f)
            o -= 0.375f;
        const float e = o * 10.0f;
        // This factor brings the end of the curve to 1, because the logarithm at full scale is ln
        // 2.
        const float sigma = 1.0f / static_cast<float>(std::pow(double(float(std::log(2.0))), double(e)));
        for (int i = 0; i < 65536; ++i) {
            const float l = static_cast<float>(std::log(i / 65535.0 + 1.0));
            (*curve)[i] = sigma * static_cast<float>(std::pow(double(l), double(e)));
        }
        splineTable(p, 1, *mask);
    };
    // Samples move from 0..1 to 0.001..1, so even black has a positive channel sum for the ratio
    // below.
    auto shifted = [](const uint16_t* s) {
        return MP_RGBf{s[0] * k * 0.999f + 0.001f, s[1] * k * 0.999f + 0.001f, s[2] * k * 0.999f + 0.001f};
    };
    auto effect = [curve, mask, shifted](const MP_Params& p, const uint16_t* s, int, int) {
        const MP_RGBf xs = shifted(s);
        const float x[3] = {xs.r, xs.g, xs.b};
        const float l1 = x[0] + x[1] + x[2];
        float y[3];
        for (int i = 0; i < 3; ++i)
            y[i] = (*curve)[idx(65535.0f * x[i])];
        const float l2 = y[0] + y[1] + y[2];
        // The ratio restores the channel sum the pixel had before the curve, so the curve alters
        // the balance of the channels rather than their total. Only the cap at 1 below can reduce
        // the sum.
        const float ratio = l2 > 0.0f ? l1 / l2 : 1.0f;
        const float v = (*mask)[idx(65535.0f * lum(p, x[0], x[1], x[2]))];
        float e[3];
        for (int i = 0; i < 3; ++i) {
            const float n = std::min(y[i] * ratio, 1.0f);
            e[i] = v * n + (1.0f - v) * x[i];
        }
        return MP_RGBf{e[0], e[1], e[2]};
    };
    op.effect = effect;
    // The shifted colour is also the one that effect mixes in where the mask v is low, so base and
    // effect agree at v = 0.
    op.base = shifted;
    op.plain = [effect](const MP_Params& p, const uint16_t* s, int x, int y, uint16_t* d) {
        const MP_RGBf e = effect(p, s, x, y);
        d[0] = to16(e.r); // no clamp: the effect stays within 0..1
        d[1] = to16(e.g);
        d[2] = to16(e.b);
    };
    return op;
}

// ---------------------------------------------------------------- bleach bypass
inline Operator bleachBypass()
{
    Operator op = layout(3, 4);
    auto gain = newTable(), mask = newTable();
    op.tables = [gain, mask](const MP_Params& p, const Picture&) {
        // At slider 0 the exponent is 1 and the six points lie on a straight line. At slider 1 it
        // is 2 and they form an S: 0.04, 0.16, 0.84 and 0.96.
        const float e = p.p[0][0] + 1.0f;
        const float y2 = std::pow(0.2f, e), y3 = std::pow(0.4f, e);
        const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        const float ys[6] = {0.0f, y2, y3, 1.0f - y3, 1.0f - y2, 1.0f};
        // The tone curve through its own six points, at i / 65535.
        for (int i = 0; i < 65536; ++i) {
            // The table stores curve(x) / x, so multiplying a channel by the entry for its pixel's
            // luminance applies the curve and keeps the channel ratios. Entry 0 divides by 1 /
            // 65535 instead of 0.
            const float x = static_cast<float>(i) * k;
            float curve[2];
            MP_calcSplineSolve(x, x + 1.0f, 1, curve, 6, xs, ys);
            (*gain)[i] = std::min(curve[0], 1.0f) / (static_cast<float>(std::max(i, 1)) * k);
        }
        splineTable(p, 2, *mask);
    };
    // Shared by both roads: c and top are raw samples with 65535, or 0..1 values with 1. The index
    // n is the luminance of the untouched pixel and picks both gain and mask.
    auto steps = [gain, mask](const MP_Params& p, const float c[3], int n, float top, float out[3]) {
        const float g = 1.0f - p.p[1][0];
        const float a = (*gain)[n];
        float v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = std::min(c[i] * a, top);
        // D is the grey share: with g = 1 it is 0 and the colour stays, with g = 0 the three
        // channels become the luminance of v.
        const float D = (1.0f - g) * (v[0] * p.lumr + v[1] * p.lumg + v[2] * p.lumb);
        const float m = (*mask)[n];
        for (int i = 0; i < 3; ++i)
            out[i] = m * (g * v[i] + D) + (1.0f - m) * c[i];
    };
    op.plain = [steps](const MP_Params& p, const uint16_t* s, int, int, uint16_t* d) {
        const float c[3] = {float(s[0]), float(s[1]), float(s[2])};
        float o[3];
        steps(p, c, idx(c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb), 65535.0f, o);
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<uint16_t>(static_cast<int>(o[i])); // within 0..65535 by the rules
    };
    op.effect = [steps](const MP_Params& p, const uint16_t* s, int, int) {
        const float c[3] = {s[0] * k, s[1] * k, s[2] * k};
        float o[3];
        steps(p, c, idx((c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb) * 65535.0f), 1.0f, o);
        return MP_RGBf{o[0], o[1], o[2]};
    };
    return op;
}

// ---------------------------------------------------------------- hue bands
struct Hsv {
    float H, S, V, w;
    int band;
};

inline Hsv hsvOfSquares(const float x[3], float inv30)
{
    // Hue, saturation and value come from the squared channels, so a caller has to take the root
    // to get back to the picture's scale.
    const float r = x[0] * x[0], g = x[1] * x[1], b = x[2] * x[2];
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    float d = mx - mn;
    if (d <= 0.0f)
        d = 0.001f;
    // Black keeps zeros here, and the band test below then puts it into band 0 with weight 1.
    Hsv h{0, 0, 0, 0, 0};
    if (mx != 0.0f) {
        h.S = d / mx;
        h.V = mx;
        h.H = 60.0f * (r == mx ? (g - b) / d : (g == mx ? 2.0f + (b - r) / d : 4.0f + (r - g) / d));
        if (h.H < 0.0f)
            h.H += 360.0f;
    }
    const float H = h.H;
    // Bands in the order the rules test them; red spans the turn's end and start.
    if (H >= 330.0f) {
        h.band = 0;
        h.w = 1.0f - (360.0f - H) * inv30;
    } else if (H < 30.0f) {
        h.band = 0;
        h.w = 1.0f - H * inv30;
    } else {
        // From 30 degrees on the bands are 60 wide: hue 100 gives 70 / 60, cut to 1, so band 2
        // with centre 120 and weight 1 - 20 / 30 = 1/3. The weight falls to about 0 at a band's
        // edges.
        h.band = static_cast<int>((H - 30.0f) / 60.0f) + 1;
        const float centre = 60.0f * h.band;
        h.w = 1.0f - std::fabs(centre - H) * inv30;
    }
    return h;
}

inline Operator hueShift()
{
    Operator op = layout(6, 7);
    auto t01 = newTable(), t06 = newTable(), t08 = newTable(), tsq = newTable();
    op.tables = [=](const MP_Params&, const Picture&) {
        for (int i = 0; i < 65536; ++i) {
            (*t01)[i] = static_cast<float>(std::pow(i / 65535.0, 0.1));
            (*t06)[i] = static_cast<float>(std::pow(i / 65535.0, 0.6));
            (*t08)[i] = static_cast<float>(std::pow(i / 65535.0, 0.8));
            (*tsq)[i] = static_cast<float>(std::sqrt(i / 65535.0));
        }
    };
    auto effect = [=](const MP_Params& p, const uint16_t* s, int, int) {
        const float x[3] = {s[0] * k, s[1] * k, s[2] * k};
        const Hsv h = hsvOfSquares(x, 1.0f / 30.0f);
        // Exponents below 1 widen the effect of bands 2 to 5 towards their edges: a weight of 0.5
        // becomes about 0.66 in band 3. Bands 0 and 1 use the weight as it is.
        float a0 = h.w;
        if (h.band == 2)
            a0 = (*t08)[idx(65535.0f * h.w)];
        else if (h.band == 3 || h.band == 5)
            a0 = (*t06)[idx(65535.0f * h.w)];
        else if (h.band == 4)
            a0 = std::sqrt(h.w);
        // A slider of 0.5 turns the hue by 0, and the ends by 180 degrees either way. For sliders
        // in 0..1 a single correction by 360 brings the hue back into range.
        float H = h.H + (p.p[h.band][0] * 360.0f - 180.0f);
        if (H < 0.0f)
            H += 360.0f;
        if (H >= 360.0f)
            H -= 360.0f;
        const float S = std::min(1.0f, std::max(0.001f, h.S));
        const float a = (*t01)[idx(65535.0f * S)] * a0;
        const float V = h.V;
        const float z = H * (1.0f / 60.0f);
        const int i = static_cast<int>(std::floor(z));
        const float f = z - static_cast<float>(i);
        const float pp = V * (1.0f - S), q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
        // The squares stay in place if the sector falls outside 0..5, which a slider beyond its
        // range can cause: 2 adds 540 degrees.
        float c[3] = {x[0] * x[0], x[1] * x[1], x[2] * x[2]};
        const float table[6][3] = {{V, t, pp}, {q, V, pp}, {pp, V, t}, {pp, q, V}, {t, pp, V}, {V, pp, q}};
        if (i >= 0 && i <= 5)
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = table[i][ch];
        float e[3];
        // The root table undoes the squaring before the shifted colour is mixed with the original
        // by the weight a.
        for (int ch = 0; ch < 3; ++ch)
            e[ch] = a * (*tsq)[idx(65535.0f * c[ch])] + (1.0f - a) * x[ch];
        return MP_RGBf{e[0], e[1], e[2]};
    };
    op.effect = effect;
    op.plain = [effect](const MP_Params& p, const uint16_t* s, int x, int y, uint16_t* d) {
        const MP_RGBf e = effect(p, s, x, y);
        d[0] = to16(e.r); // the effect cannot leave 0..1
        d[1] = to16(e.g);
        d[2] = to16(e.b);
    };
    return op;
}

inline MP_RGBf exposeEffect(const MP_Params& p, const uint16_t* s)
{
    const float x[3] = {s[0] * k, s[1] * k, s[2] * k};
    const Hsv h = hsvOfSquares(x, 0.0333333f);
    const float L0 = lum(p, x[0], x[1], x[2]);
    // Slider 0.5 means no change, and saturation and band weight scale the rest. A pure hue at its
    // band's centre has its brightness doubled at 1 and goes to black at 0. The maximum protects
    // the root from a weight rounded below 0.
    const float u = (p.p[h.band][0] * 2.0f - 1.0f) * h.S * std::sqrt(std::max(h.w, 0.0f));
    const float Q = (u + 1.0f) * L0 / (L0 + 0.001f);
    return {clampUnit(x[0] * Q), clampUnit(x[1] * Q), clampUnit(x[2] * Q)};
}

inline Operator hueExpose()
{
    Operator op = layout(6, 7);
    op.effect = [](const MP_Params& p, const uint16_t* s, int, int) { return exposeEffect(p, s); };
    op.plain = [](const MP_Params& p, const uint16_t* s, int, int, uint16_t* d) {
        const MP_RGBf e = exposeEffect(p, s);
        d[0] = to16(e.r);
        d[1] = to16(e.g);
        d[2] = to16(e.b);
    };
    return op;
}

// ---------------------------------------------------------------- percentile points
struct Points {
    float b, m, w;
};

inline Points percentPoints(const MP_Params& p, const Picture& in)
{
    // For sliders in 0..1 the three shares of the pixel count stay ordered: 0 to 0.33, 0.335 to
    // 0.665, and 0.67 to 1. The middle slider works in reverse, so 1 gives the lowest middle
    // point.
    const float fs = static_cast<float>(std::pow(double(p.p[0][0]), 4.0) * 0.33f);
    const float fm = (1.0f - p.p[1][0]) * 0.33f + 0.335f;
    const float fl = static_cast<float>(std::pow(double(p.p[2][0]), 0.25) * 0.33f + 0.67f);
    std::vector<int32_t> counter(65536, 0);
    // For weights that add up to 1, a factor of 16383 with a shift by 14 keeps the index below
    // 65536.
    const int wr = static_cast<int>(p.lumr * 16383.0f), wg = static_cast<int>(p.lumg * 16383.0f),
              wb = static_cast<int>(p.lumb * 16383.0f);
    for (size_t i = 0; i < in.px.size(); i += 3)
        ++counter[(in.px[i] * wr + in.px[i + 1] * wg + in.px[i + 2] * wb) >> 14];
    // The counts become running totals, so entry i holds the number of pixels with luminance up to
    // i.
    for (int i = 0; i < 65535; ++i)
        counter[i + 1] += counter[i];
    const float N = static_cast<float>(in.w * in.h);
    const int ts = static_cast<int>(N * fs), tm = static_cast<int>(N * fm), tl = static_cast<int>(N * fl);
    int is = -1, im = -1, il = -1;
    // Each point is the first level whose running total reaches its target. In a picture of 100
    // pixels a share of 0.5 looks for the 50th darkest; a target of 0 is met at level 0.
    for (int i = 0; i < 65536; ++i) {
        if (is < 0 && counter[i] >= ts)
            is = i;
        if (im < 0 && counter[i] >= tm)
            im = i;
        if (il < 0 && counter[i] >= tl)
            il = i;
    }
    const float q = 1.0f / 65536.0f;
    return {is * q, im * q, il * q};
}

inline MP_RGBf percentEffect(const MP_Params& p, const Points& pt, const uint16_t* s)
{
    const float c[3] = {s[0] * k, s[1] * k, s[2] * k};
    const float L = c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb;
    float T;
    if (L >= pt.w) {
        // Above the white point the curve bends down again slightly: with w = 0.8 a luminance of 1
        // gives T = 0.98.
        T = (1.0f - (pt.w - L) * (pt.w - L)) * 0.5f + 0.5f;
    } else if (L >= pt.m) {
        // This part rises from 0.5 at the middle point to about 1 at the white point, the one
        // below from 0 to about 0.5. The 0.001 covers points that coincide.
        const float t = (L - pt.m) * (1.0f / (pt.w - pt.m + 0.001f));
        T = (1.0f - (1.0f - t) * (1.0f - t)) * 0.5f + 0.5f;
    } else if (L >= pt.b) {
        const float t = (L - pt.b) * (1.0f / (pt.m - pt.b + 0.001f));
        T = t * t * 0.5f;
    } else {
        return {0.0f, 0.0f, 0.0f};
    }
    // The channels share one factor, so their ratios stay and only the luminance moves to about T.
    const float f = T / (L + 0.001f);
    return {c[0] * f, c[1] * f, c[2] * f};
}

inline Operator percentPoint()
{
    Operator op = layout(3, 4);
    auto pts = std::make_shared<Points>();
    // The points depend on the whole picture, so they have to be taken from the same input the
    // pixels are read from.
    op.tables = [pts](const MP_Params& p, const Picture& in) { *pts = percentPoints(p, in); };
    op.effect = [pts](const MP_Params& p, const uint16_t* s, int, int) { return percentEffect(p, *pts, s); };
    op.plain = [pts](const MP_Params& p, const uint16_t* s, int, int, uint16_t* d) {
        const MP_RGBf e = percentEffect(p, *pts, s);
        d[0] = to16(clampUnit(e.r));
        d[1] = to16(clampUnit(e.g));
        d[2] = to16(clampUnit(e.b));
    };
    return op;
}

// ---------------------------------------------------------------- light and shadow
// 'weights' (three per pixel, 0..32767) replaces the luminance weights when set.
inline Operator lightShadow(std::shared_ptr<std::vector<uint16_t>> weights = nullptr, int width = 0)
{
    Operator op = layout(4, 5);
    auto lights = newTable(), shadows = newTable();
    op.tables = [=](const MP_Params& p, const Picture&) {
        // A slider of 0.5 gives exponent 1. The exponent falls from 1.95 to 0.05 as the slider
        // rises, and the lights table squares it, which spreads its range to about 3.8 down to
        // 0.0025.
        const float el = (1.0f - p.p[2][0]) * 1.9f + 0.05f;
        const float es = (1.0f - p.p[3][0]) * 1.9f + 0.05f;
        for (int i = 0; i < 65536; ++i) {
            const float x = static_cast<float>(i) * k;
            (*lights)[i] = static_cast<float>(std::pow(double(x), double(el * el)));
            (*shadows)[i] = static_cast<float>(std::pow(double(x) + 0.001, double(es)));
        }
    };
    auto effect = [=](const MP_Params& p, const uint16_t* s, int x, int y) {
        const int w = width;
        float c[3] = {s[0] * k, s[1] * k, s[2] * k};
        float L;
        if (weights) {
            // The weights lie row by row, three per pixel, so width must be the picture's width
            // whenever weights are given.
            const uint16_t* q = weights->data() + 3 * (static_cast<size_t>(y) * w + x);
            L = (c[0] * q[0] + c[1] * q[1] + c[2] * q[2]) * (1.0f / 32767.0f);
        } else {
            L = c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb;
        }
        const float lc = p.p[0][0] * 0.5f + 0.5f, sc = p.p[1][0] * 0.5f;
        // A pixel brighter than lc is scaled down to that luminance: L = 0.9 with lc = 0.75
        // multiplies by 0.833. L itself keeps its old value for the steps below.
        if (L > lc) {
            const float r = lc / L;
            for (float& v : c)
                v *= r;
        }
        if (L < sc)
            c[0] = c[1] = c[2] = 0.0f;
        // The light curve gains influence with the square of the luminance, 0.25 at L = 0.5. The
        // shadow curve then works on its result, with at most half the weight, reached at L = 0.
        const float S = L * L;
        for (float& v : c)
            v = S * (*lights)[static_cast<int>(v * 65535.0f) & 0xFFFF] + (1.0f - S) * v;
        const float P = (1.0f - L) * 0.5f;
        for (float& v : c)
            v = P * (*shadows)[static_cast<int>(v * 65535.0f) & 0xFFFF] + (1.0f - P) * v;
        return MP_RGBf{c[0], c[1], c[2]};
    };
    op.effect = effect;
    op.plain = [effect](const MP_Params& p, const uint16_t* s, int x, int y, uint16_t* d) {
        const MP_RGBf e = effect(p, s, x, y);
        d[0] = to16(clampUnit(e.r));
        d[1] = to16(clampUnit(e.g));
        d[2] = to16(clampUnit(e.b));
    };
    return op;
}

inline Operator colorLightShadow()
{
    Operator op = layout(2, 3);
    auto lights = newTable(), shadows = newTable();
    op.tables = [=](const MP_Params& p, const Picture&) {
        // Both branches give 1.25 at 0.5, so the exponent has no jump. The callers map the slider
        // to 0.01..1, which keeps the exponent above 0.
        auto exponent = [](float x) { return x < 0.5f ? (x * 0.25f) * 10.0f : 10.0f * (x - 0.375f); };
        const float el = exponent(p.p[0][0] * 0.99f + 0.01f), es = exponent(p.p[1][0] * 0.99f + 0.01f);
        const float ln2 = static_cast<float>(std::log(2.0));
        const float rl = 1.0f / static_cast<float>(std::pow(double(ln2), double(el)));
        const float rs = 1.0f / static_cast<float>(std::pow(double(ln2), double(es)));
        for (int i = 0; i < 65536; ++i) {
            const double x = static_cast<float>(i) * k;
            (*lights)[i] = static_cast<float>(std::pow(std::log(1.0 + x), double(el)) * rl);
            (*shadows)[i] = static_cast<float>(std::pow(std::log(1.0 + x), double(es)) * rs);
        }
    };
    auto effect = [=](const MP_Params& p, const uint16_t* s, int, int) {
        const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
                  wb = static_cast<int>(p.lumb * 16384.0f);
        const int n = (s[0] * wr + s[1] * wg + s[2] * wb) >> 14;
        const float l = n * k;
        const bool shadow = n < 32767;
        // The strength grows from about 0 at mid grey to 1 at black and at white, 0.5 at l = 0.25
        // or 0.75, so the change of tables in the middle is not visible as a step.
        const float sv = shadow ? 2.0f * (0.5f - l) : 2.0f * (l - 0.5f);
        const std::vector<float>& t = shadow ? *shadows : *lights;
        const float ST = t[s[0]] + t[s[1]] + t[s[2]];
        const float SC = s[0] * k + s[1] * k + s[2] * k;
        // The ratio gives the curved channels the pixel's old channel sum. For a black pixel the
        // table sum can be 0, and 1 is used instead.
        const float ratio = ST > 0.0f ? SC / ST : 1.0f;
        const float q = sv * ratio;
        return MP_RGBf{t[s[0]] * q + (1.0f - sv) * (s[0] * k), t[s[1]] * q + (1.0f - sv) * (s[1] * k),
                       t[s[2]] * q + (1.0f - sv) * (s[2] * k)};
    };
    op.effect = effect;
    op.plain = [effect](const MP_Params& p, const uint16_t* s, int x, int y, uint16_t* d) {
        const MP_RGBf e = effect(p, s, x, y);
        d[0] = to16(clampUnit(e.r));
        d[1] = to16(clampUnit(e.g));
        d[2] = to16(clampUnit(e.b));
    };
    return op;
}

// ---------------------------------------------------------------- blend-back
// 'org' is the picture before the chain; the operator's input is the current one.
inline Operator originalBlend(const Picture* org)
{
    // The record keeps only the pointer, so org has to outlive it and cover each position the
    // operator's input has.
    Operator op = layout(2, 3);
    auto mask = newTable();
    op.tables = [mask](const MP_Params& p, const Picture&) { splineTable(p, 1, *mask); };
    // The mix in double precision (an intensity of 0 returns the current picture).
    auto mixBack = [](double v, double kk, double o, double c) { return v * (kk * o + (1.0 - kk) * c) + (1.0 - v) * c; };
    op.plain = [mask, org, mixBack](const MP_Params& p, const uint16_t* cur, int x, int y, uint16_t* d) {
        // The slider maps to -1..1: 1 brings back the original, 0.5 leaves the current picture,
        // and 0 pushes away from the original. With v = 1, original 10000 and current 40000, that
        // end gives 70000, which the write clamps.
        const float kk = p.p[0][0] * 2.0f - 1.0f;
        const uint16_t* o = org->at(x, y);
        const float v = (*mask)[idx(p.lumr * cur[0] + p.lumg * cur[1] + p.lumb * cur[2])];
        for (int c = 0; c < 3; ++c)
            d[c] = clampTrunc16(static_cast<float>(mixBack(v, kk, o[c], cur[c])));
    };
    op.effect = [mask, org, mixBack](const MP_Params& p, const uint16_t* cur, int x, int y) {
        const float kk = p.p[0][0] * 2.0f - 1.0f;
        const uint16_t* o = org->at(x, y);
        const float c0[3] = {cur[0] * k, cur[1] * k, cur[2] * k};
        // The mask follows the luminance of the current picture, not of the original, and needs
        // the factor 65535 because c0 is in 0..1.
        const float v = (*mask)[idx(65535.0f * lum(p, c0[0], c0[1], c0[2]))];
        float e[3];
        for (int c = 0; c < 3; ++c)
            e[c] = static_cast<float>(mixBack(v, kk, o[c] * k, c0[c]));
        return MP_RGBf{e[0], e[1], e[2]};
    };
    return op;
}

} // namespace cgref
