/* ------------------------------------------------------------------ artistic looks */

#define AR_PIXEL                                                                                                   \
    const int x = get_global_id(0);                                                                                \
    const int y = get_global_id(1);                                                                                \
    if (x >= (int)sizex || y >= (int)sizey)                                                                        \
        return;                                                                                                    \
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);

inline float ar_finite(float v) { return isfinite(v) ? v : 0.0f; }

/* trunc(v) bounded to lo..hi first (NaN gives lo). */
inline int ar_truncClamp(float v, int lo, int hi)
{
    if (!(v > (float)lo))
        return lo;
    if (v >= (float)hi)
        return hi;
    return (int)v;
}

inline void ar_store(__global ushort* d, size_t i, float3 c)
{
    d[i] = cg_to16(MP_clampUnit(c.x));
    d[i + 1] = cg_to16(MP_clampUnit(c.y));
    d[i + 2] = cg_to16(MP_clampUnit(c.z));
}

inline void ar_blend(__global ushort* dest, size_t i, float3 base, float3 e, const cg_Layer* L)
{
    float3 c = MP_calcLayerMethodOpacity(base, e, L->mode, L->opacity);
    if (L->w < 1.0f)
        c = L->w * c + (1.0f - L->w) * base;
    ar_store(dest, i, c);
}

inline float ar_lum(float3 c, STRUCTTYPE struct Params* params)
{
    return c.x * params->lumr + c.y * params->lumg + c.z * params->lumb;
}

/* The 14-bit fixed-point luminance of a 16-bit pixel and the index trunc(l0 * 65535)
   of the centre's float luminance: the quantities the processor's tables are
   indexed with, so both devices draw the same lines. */
inline int ar_fixedLum(__global const ushort* s, size_t j, int4 w)
{
    return min(65535, ((int)s[j] * w.x + (int)s[j + 1] * w.y + (int)s[j + 2] * w.z) >> 14);
}

inline int4 ar_lumWeights(STRUCTTYPE struct Params* params)
{
    return (int4)(ar_truncClamp(params->lumr * 16384.0f, 0, 16384), ar_truncClamp(params->lumg * 16384.0f, 0, 16384),
                  ar_truncClamp(params->lumb * 16384.0f, 0, 16384), 0);
}

/* Half width of window row dy: the caller's outline within its radius, one column
   beyond it. */
inline int ar_halfWidth(int dy, int outline, STRUCTTYPE struct Params* params)
{
    if (dy > outline || -dy > outline)
        return 0;
    return clamp((int)params->lx[500 + dy], 0, 500);
}

inline int ar_wrap(int v, int n)
{
    const int m = v % n;
    return m < 0 ? m + n : m;
}

/* A curve row: six equal values are that value, any other the curve the host
   solved for the run. */
inline float ar_curve(float x, int row, STRUCTTYPE struct Params* params)
{
    const float y0 = params->p[row][1];
    int flat = 1;
    for (int k = 1; k < 6; ++k)
        flat = flat && params->p[row][2 * k + 1] == y0;
    if (flat)
        return MP_clampUnit(y0);
    return SPLINECALL(x);
}

/* The curve of a row at table index i (entries are sampled at i * 65537 / 2^32). */
inline float ar_curveAt(int i, int row, STRUCTTYPE struct Params* params)
{
    return ar_curve((float)i * (65537.0f / 4294967296.0f), row, params);
}

/* ---------------------------------------------------------------- drawing looks */

/* Comic outlines: every second row and column of the outline window; the power of
   each fixed-point luminance difference taken directly. Rows 0 radius, 1 line width,
   2 solarisation, 3 steps, 4 line colour, 5 layer, 6 geometry. */
__kernel void MP_calcPixelComicPaint(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    AR_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 5, 6, x, y, params, dest, i, c0))
        return;
    const float p0 = ar_finite(params->p[0][0]);
    const float psf = params->previewscalingfactor;
    const int r = max(1, ar_truncClamp(p0 * 50.0f * psf * params->unit_kernel_multiplier, 0, 500));
    const int outline = ar_truncClamp(p0 * 50.0f * psf, 0, 500);
    const float ex = 1.0f - (ar_finite(params->p[1][0]) * 0.08f + 0.82f) + 0.001f;
    const float k = ar_finite(params->p[2][0]) * 2.0f + 1.0f;
    const float q = (0.3f - ar_finite(params->p[3][0]) * 0.3f) * 0.99f + 0.005f;
    const int panorama = params->panoramamode != 0;
    const float l0 = ar_lum(c0, params);
    const int Lc = ar_truncClamp(l0 * 65535.0f, 0, 65535);
    const int4 lw = ar_lumWeights(params);
    const int y1 = max(-r, -y);
    const int y2 = min(r, (int)sizey - 1 - y);
    float S = 0.0f;
    int n = 0;
    float3 tot = (float3)(0.0f);
    for (int dy = y1; dy <= y2; dy += 2) {
        const int hw = ar_halfWidth(dy, outline, params);
        const int x1 = panorama ? -hw : max(-hw, -x);
        const int x2 = panorama ? hw : min(hw, (int)sizex - 1 - x);
        uint sr = 0, sg = 0, sb = 0;
        const size_t row = (size_t)(y + dy) * sizex;
        for (int dx = x1; dx <= x2; dx += 2) {
            const int xx = panorama ? ar_wrap(x + dx, (int)sizex) : x + dx;
            const size_t j = 3 * (row + (size_t)xx);
            S += pow((float)abs(Lc - ar_fixedLum(source, j, lw)) / 65535.0f, ex);
            ++n;
            sr += source[j];
            sg += source[j + 1];
            sb += source[j + 2];
        }
        tot += (float3)((float)sr, (float)sg, (float)sb);
    }
    float J = 0.0f;
    float3 a = (float3)(0.0f);
    if (n > 0) {
        J = S / (float)n;
        a = tot / (float)n / 65535.0f;
    }
    float P = fmod(l0 * k, 2.0f);
    if (P > 1.0f)
        P = 2.0f - P;
    if (P > 0.0f && l0 > 0.0f) {
        const float len = sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        a = len == 0.0f ? (float3)(0.57735f) : a / len;
        const float m = fmax(fmax(a.x, a.y), a.z);
        if (m > 0.0f)
            a = a * P / m;
    }
    float E = (J - 0.5f) * 2.0f;
    E = E >= 0.0f ? sqrt(sqrt(E)) : 0.0f;
    const float K = (1.0f - E) * (1.0f - E);
    const float3 line = (float3)(params->p[4][2], params->p[4][3], params->p[4][4]);
    const float ln2 = log(2.0f);
    float3 e = line * (1.0f - K) + (float3)(log(a.x + 1.0f), log(a.y + 1.0f), log(a.z + 1.0f)) / ln2 * K;
    const float d = l0 <= 0.0f ? 0.001f : l0;
    e = e * ((l0 - fmod(l0, q)) / d);
    ar_blend(dest, i, c0, e, &L);
}

/* Pencils: every sample of the outline window; rows 0 line width, 1 hardness,
   2 mask curve, 3 layer, 4 geometry. */
inline void ar_pencil(const uint sizex, const uint sizey, __global const ushort* source, __global ushort* dest,
                      STRUCTTYPE struct Params* params, int colour)
{
    AR_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 3, 4, x, y, params, dest, i, c0))
        return;
    const float psf = params->previewscalingfactor;
    const int r = max(2, ar_truncClamp(psf * 25.0f * params->unit_kernel_multiplier, 0, 500));
    const int outline = ar_truncClamp(psf * 25.0f, 0, 500);
    const float ex = 1.0f - (ar_finite(params->p[0][0]) * 0.16f + 0.74f) + 0.001f;
    const float g = (1.0f - ar_finite(params->p[1][0])) * 0.5f + 0.4f;
    const int panorama = params->panoramamode != 0;
    const float l0 = ar_lum(c0, params);
    const int Lc = ar_truncClamp(l0 * 65535.0f, 0, 65535);
    const int4 lw = ar_lumWeights(params);
    const int y1 = max(-r, -y);
    const int y2 = min(r, (int)sizey - 1 - y);
    float S = 0.0f;
    int n = 0;
    for (int dy = y1; dy <= y2; ++dy) {
        const int hw = ar_halfWidth(dy, outline, params);
        const int x1 = panorama ? -hw : max(-hw, -x);
        const int x2 = panorama ? hw : min(hw, (int)sizex - 1 - x);
        const size_t row = (size_t)(y + dy) * sizex;
        for (int dx = x1; dx <= x2; ++dx) {
            const int xx = panorama ? ar_wrap(x + dx, (int)sizex) : x + dx;
            S += pow((float)abs(Lc - ar_fixedLum(source, 3 * (row + (size_t)xx), lw)) / 65535.0f, ex);
        }
        n += x2 - x1 + 1;
    }
    const float D = (S / (float)n - 0.4f) * 1.66666f;
    const float s = D < 0.0f ? 0.0f : pow((float)ar_truncClamp(D * 65535.0f, 0, 65535) / 65535.0f, g);
    const float v = ar_curveAt(Lc, 2, params);
    float3 t = (float3)(1.0f - s);
    if (colour)
        t = t + c0 * s;
    const float3 e = c0 * (1.0f - v) + t * v;
    if (!L.layered) {
        ar_store(dest, i, e);
        return;
    }
    ar_blend(dest, i, c0, e, &L);
}

__kernel void MP_calcPixelPencilPaint(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE struct Params* params)
{
    ar_pencil(sizex, sizey, source, dest, params, 0);
}

__kernel void MP_calcPixelColorPencilPaint(const uint sizex, const uint sizey, __global const ushort* source,
                                           __global ushort* dest, STRUCTTYPE struct Params* params)
{
    ar_pencil(sizex, sizey, source, dest, params, 1);
}

/* ---------------------------------------------------------------- hue looks */

/* The hue turn in turns (hue / 360): saturation changed by ds within sMin..1. */
inline float3 ar_hsvTurn(float3 c, float shift, float ds, float sMin)
{
    const float mx = fmax(fmax(c.x, c.y), c.z);
    const float mn = fmin(fmin(c.x, c.y), c.z);
    float delta = mx - mn;
    if (!(delta > 0.0f))
        delta = 0.001f;
    float h = 0.0f, s = 0.0f, v = 0.0f;
    if (mx != 0.0f) {
        s = delta / mx;
        if (mx == c.x)
            h = (c.y - c.z) / delta;
        else if (mx == c.y)
            h = 2.0f + (c.z - c.x) / delta;
        else
            h = 4.0f + (c.x - c.y) / delta;
        h = h / 6.0f;
        if (h < 0.0f)
            h += 1.0f;
        v = mx;
    }
    v = clamp(v, 0.0f, 1.0f);
    s = clamp(s + ds, sMin, 1.0f);
    h = h + shift;
    if (!isfinite(h))
        h = 0.0f;
    h = h - floor(h);
    const float h6 = h * 6.0f;
    int k = (int)floor(h6);
    const float f = h6 - (float)k;
    if (k < 0 || k > 5)
        k = 0;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (k) {
    case 0: return (float3)(v, t, p);
    case 1: return (float3)(q, v, p);
    case 2: return (float3)(p, v, t);
    case 3: return (float3)(p, q, v);
    case 4: return (float3)(t, p, v);
    default: return (float3)(v, p, q);
    }
}

/* Bilinear read that tiles the picture in both directions, as the processor's. */
inline float3 ar_wrapRead(__global const ushort* source, float x, float y, int w, int h)
{
    x = clamp(x, -1.0e9f, 1.0e9f);
    y = clamp(y, -1.0e9f, 1.0e9f);
    const float fxf = floor(x), fyf = floor(y);
    const int fx = (int)((x - fxf) * 16384.0f);
    const int fy = (int)((y - fyf) * 16384.0f);
    const int x0 = ar_wrap((int)fxf, w), y0 = ar_wrap((int)fyf, h);
    const int x1 = x0 + 1 == w ? 0 : x0 + 1, y1 = y0 + 1 == h ? 0 : y0 + 1;
    const float4 c = MP_bilinearCell(source, x0, x1, y0, y1, fx, fy, (uint)w);
    return (float3)(c.x, c.y, c.z);
}

/* Pop-art: an n x n grid of hue-turned copies; rows 0 count, 1 hue, 2 saturation,
   3 hue distance, 4 steps, 5 layer, 6 geometry. The device posterises with
   (l - fmod(l, q)) / l, without the processor table's 0.99 scale and 0.005 lift,
   and keeps the saturation within 0..1. */
__kernel void MP_calcPixelPopart(const uint sizex, const uint sizey, __global const ushort* source,
                                 __global ushort* dest, STRUCTTYPE struct Params* params)
{
    AR_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 5, 6, x, y, params, dest, i, c0))
        return;
    const int n = ar_truncClamp(ar_finite(params->p[0][0]) * 9.01f + 1.0f, 1, 10);
    const float H = (ar_finite(params->p[1][0]) - 0.5f) * 360.0f;
    const float ds = ar_finite(params->p[2][0]) * 2.0f - 1.0f;
    const float d = ar_finite(params->p[3][0]) * 10.0f + 1.0f;
    const float q = (0.5f - ar_finite(params->p[4][0]) * 0.5f) * 0.99f + 0.005f;
    const float W = (float)sizex, Hh = (float)sizey;
    float X = (float)x * (float)n;
    float Y = (float)(y + params->y_offset) * (float)n;
    int t = 0;
    for (int k = 1; k <= 9; ++k) {
        t += X >= W * (float)k ? 1 : 0;
        t += Y >= Hh * (float)k ? n : 0;
    }
    const float S = H + ((float)t * d * 0.8f / (float)(n * n) - 0.4f) * 360.0f;
    while (X > W)
        X -= W;
    while (Y > Hh)
        Y -= Hh;
    const float3 c = ar_wrapRead(source, X, Y, (int)sizex, (int)sizey);
    const float l = ar_lum(c, params);
    float3 e = ar_hsvTurn(c, S / 360.0f, ds, 0.0f);
    /* The luminance at the processor's table index, so that both devices cut
       the steps at the same places. */
    const float lq = (float)ar_truncClamp(l * 65535.0f, 0, 65535) / 65535.0f;
    const float F = lq > 0.0f ? (lq - fmod(lq, q)) / lq : 0.0f;
    e = fmin(e * F, (float3)(1.0f));
    if (!L.layered) {
        ar_store(dest, i, e);
        return;
    }
    ar_blend(dest, i, c0, e, &L);
}

/* Psychedelic: the hue turned by an amount that grows with luminance; rows 0 hue,
   1 saturation, 2 hue distance, 3 mask curve, 4 layer, 5 geometry. */
__kernel void MP_calcPixelPsycho(const uint sizex, const uint sizey, __global const ushort* source,
                                 __global ushort* dest, STRUCTTYPE struct Params* params)
{
    AR_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 4, 5, x, y, params, dest, i, c0))
        return;
    const float H = (ar_finite(params->p[0][0]) - 0.5f) * 360.0f;
    const float ds = ar_finite(params->p[1][0]) * 2.0f - 1.0f;
    const float d = ar_finite(params->p[2][0]) * 10.0f;
    const float l = ar_lum(c0, params);
    const float3 e = ar_hsvTurn(c0, (H + (l - 0.5f) * d * 360.0f) / 360.0f, ds, 0.001f);
    const float m = ar_curveAt(ar_truncClamp(l * 65535.0f, 0, 65535), 3, params);
    const float3 out = e * m + c0 * (1.0f - m);
    if (!L.layered) {
        ar_store(dest, i, out);
        return;
    }
    ar_blend(dest, i, c0, out, &L);
}

/* ---------------------------------------------------------------- colour-key looks */

/* Rows 0 gradation curve (solved here: the engine's curve-row table does not name
   these kernels), 1 key colour, 2 layer, 3 geometry. The curve and the
   intensification are taken at the processor's table indices. */
inline void ar_sinCity(const uint sizex, const uint sizey, __global const ushort* source, __global ushort* dest,
                       STRUCTTYPE struct Params* params, int inverse)
{
    AR_PIXEL
    const float3 c = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 2, 3, x, y, params, dest, i, c))
        return;
    float3 k = (float3)(params->p[1][2] + 0.001f, params->p[1][3] + 0.001f, params->p[1][4] + 0.001f);
    const float kl = sqrt(k.x * k.x + k.y * k.y + k.z * k.z);
    k = kl == 0.0f ? (float3)(0.57735f) : k / kl;
    const float l = (float)(ar_truncClamp(65535.0f * ar_lum(c, params), 0, 65535)) * (65537.0f / 4294967296.0f);
    const float U = MP_cubicSpline(l, params->p[0][0], params->p[0][2], params->p[0][4], params->p[0][6],
                                   params->p[0][8], params->p[0][10], params->p[0][1], params->p[0][3],
                                   params->p[0][5], params->p[0][7], params->p[0][9], params->p[0][11]);
    float3 n = c + (float3)(0.001f);
    n = n / sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const float v = (fabs(k.x - n.x) + fabs(k.y - n.y) + fabs(k.z - n.z)) * 0.333333f;
    /* (ln(1 + c))^3 / (ln 2)^3 */
    const float factor = 3.0027807f;
    const float3 cq = (float3)((float)ar_truncClamp(c.x * 65535.0f, 0, 65535), (float)ar_truncClamp(c.y * 65535.0f, 0, 65535),
                               (float)ar_truncClamp(c.z * 65535.0f, 0, 65535)) / 65535.0f;
    const float3 g = (float3)(pow(log(1.0f + cq.x), 3.0f), pow(log(1.0f + cq.y), 3.0f), pow(log(1.0f + cq.z), 3.0f)) *
                     factor;
    const float s = g.x + g.y + g.z;
    const float ratio = s > 0.0f ? (c.x + c.y + c.z) / s : 1.0f;
    const float3 col = fmin((float3)(1.0f), g * ratio);
    float3 e;
    if (inverse) {
        const float a = 1.0f - fmax(v * 1.2f - 0.2f, 0.0f);
        float Q = a * a;
        Q = Q * Q;
        e = Q * U + (1.0f - Q) * col;
    } else {
        const float a = 1.0f - v;
        float Q = a * a;
        Q = Q * Q;
        Q = Q * Q;
        e = (1.0f - Q) * U + Q * col;
    }
    if (!L.layered) {
        ar_store(dest, i, e);
        return;
    }
    ar_blend(dest, i, c, e, &L);
}

__kernel void MP_calcPixelSinCity(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE struct Params* params)
{
    ar_sinCity(sizex, sizey, source, dest, params, 0);
}

__kernel void MP_calcPixelInvSinCity(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    ar_sinCity(sizex, sizey, source, dest, params, 1);
}
