/* ------------------------------------------------------------------ colour operators
   Kernels of the colour and tone operators. Each computes what its processor front
   computes: the curves the fronts read from tables are evaluated per sample here,
   in the same single-precision steps. */

/* Layer mode of a combo value: modes outside 0..42 blend as mode 0. */
inline int color_mode(float m) { return (m > 0.0f && m < 43.0f) ? (int)m : 0; }

/* A 0..1 value written as 16 bits, the product taken as the processor takes it. */
inline ushort color_to16(float v)
{
#ifdef MP_HAVE_DOUBLE
    return (ushort)(int)((double)v * 65535.0);
#else
    return (ushort)(int)(v * 65535.0f);
#endif
}

inline void color_put(__global ushort* dest, size_t i, float3 c)
{
    dest[i] = color_to16(c.x);
    dest[i + 1] = color_to16(c.y);
    dest[i + 2] = color_to16(c.z);
}

inline float3 color_read(__global const ushort* source, size_t i)
{
    return (float3)(MP_toUnit(source[i]), MP_toUnit(source[i + 1]), MP_toUnit(source[i + 2]));
}

/* trunc(v * 65535) bounded to a 65,536-entry table. */
inline int color_unitIndex(float v)
{
    float s = v * 65535.0f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : (int)s);
}

/* The entry nearest a 0..1 value. */
inline int color_nearestIndex(float v)
{
    float s = v * 65535.0f + 0.5f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : (int)s);
}

/* The effect of a pixel written plain (clamped) or blended by mode, opacity and
   the geometry weight g. */
inline void color_finish(__global ushort* dest, size_t i, float3 c0, float3 e, int layered, int mode, float opacity,
                         float g)
{
    float3 c;
    if (!layered) {
        c = (float3)(MP_clampUnit(e.x), MP_clampUnit(e.y), MP_clampUnit(e.z));
    } else {
        c = MP_calcLayerMethodOpacity(c0, e, mode, opacity);
        if (g < 1.0f)
            c = g * c + (1.0f - g) * c0;
    }
    color_put(dest, i, c);
}

/* The pixel, its layer row and geometry weight; a pixel outside the geometry is
   written back and the kernel returns. */
#define COLOR_PIXEL_START(comboRow, geometryRow)                                                        \
    const int x = get_global_id(0);                                                                    \
    const int y = get_global_id(1);                                                                    \
    if (x >= (int)sizex || y >= (int)sizey)                                                            \
        return;                                                                                        \
    const int width = params->width;                                                                   \
    const int height = params->height;                                                                 \
    const int py = y + params->y_offset;                                                               \
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);                                              \
    const int mode = (comboRow) >= 0 ? color_mode(params->p[(comboRow) < 0 ? 0 : (comboRow)][0]) : 0; \
    const float opacity = (comboRow) >= 0 ? params->p[(comboRow) < 0 ? 0 : (comboRow)][1] * 0.01f : 1.0f; \
    const int geometry = (geometryRow) >= 0 && params->geometry_needed != 0;                           \
    const int layered = geometry || mode > 0 || opacity < 1.0f;                                        \
    const float3 c0 = color_read(source, i);                                                           \
    float g = 1.0f;                                                                                    \
    if (geometry) {                                                                                    \
        g = MP_calcGeometryMethodOpacity(x, py, width, height, (geometryRow) < 0 ? 0 : (geometryRow), params); \
        if (!(g > 0.0f)) {                                                                             \
            color_put(dest, i, c0);                                                                    \
            return;                                                                                    \
        }                                                                                              \
    }                                                                                                  \
    (void)width;                                                                                       \
    (void)height

/* ------------------------------------------------------------------ the neighbourhood */

/* Radius and loop step of a radius slider (maximum 500), as the processor frame
   computes them. */
inline int2 color_reach(float slider, STRUCTTYPE struct Params* params)
{
    float r = slider * 500.0f;
    r = r * params->previewscalingfactor;
    r = r * params->unit_kernel_multiplier;
    if (!(r > 0.0f))
        r = 0.0f;
    if (r > 500.0f)
        r = 500.0f;
    int radius = (int)r;
    float mult = params->cpu_loopstep_mulitplier;
    int divisor = (mult >= 1.0f && mult < 1e9f) ? (int)mult : 1;
    int step = params->loopstep + radius / divisor;
    if (step < 1)
        step = 1;
    radius -= radius % step;
    if (radius < 1)
        radius = 1;
    return (int2)(radius, step);
}

inline int color_raise(int from, int pos, int step)
{
    if (pos + from >= 0)
        return from;
    int missing = -(pos + from);
    return from + (missing + step - 1) / step * step;
}

inline int color_half(STRUCTTYPE struct Params* params, int ky)
{
    int v = params->lx[500 + ky];
    return v < 0 ? 0 : (v > 500 ? 500 : v);
}

/* exp(-trunc(min(65535, s * d2)) / 65535), the radial weight grid of the processor. */
inline float color_grid(float s, int kx, int ky)
{
    float k = s * (float)(kx * kx + ky * ky);
    int idx = k >= 65535.0f ? 65535 : (k > 0.0f ? (int)k : 0);
    float xv = (float)idx / 65535.0f;
#ifdef MP_HAVE_DOUBLE
    return (float)exp(-(double)xv);
#else
    return exp(-xv);
#endif
}

inline int color_planeLum(__global const ushort* s, size_t j, int wr, int wg, int wb)
{
    return ((int)s[j] * wr + (int)s[j + 1] * wg + (int)s[j + 2] * wb) >> 14;
}

/* Loops over the samples of picture pixel (x, py): kx, ky the offsets, j the index
   of the sample in the buffer. Rows outside the buffer (the edges of a stripe's
   overlap, whose results are not kept) are skipped. */
#define COLOR_NEIGHBOURS_BEGIN(R, D)                                                         \
    {                                                                                        \
        const int pano_ = params->panoramamode == 1;                                         \
        const int y1_ = pano_ ? max(-(R), -py) : color_raise(-(R), py, (D));                 \
        const int y2_ = min((R), height - 1 - py);                                           \
        for (int ky = y1_; ky <= y2_; ky += (D)) {                                           \
            const int row_ = y + ky;                                                         \
            if (row_ < 0 || row_ >= (int)sizey)                                              \
                continue;                                                                    \
            const int half_ = color_half(params, ky);                                        \
            const int x1_ = pano_ ? -half_ : color_raise(-half_, x, (D));                    \
            const int x2_ = pano_ ? half_ : min(half_, width - 1 - x);                       \
            for (int kx = x1_; kx <= x2_; kx += (D)) {                                       \
                int col_ = x + kx;                                                           \
                if (pano_) {                                                                 \
                    col_ = col_ % width;                                                     \
                    if (col_ < 0)                                                            \
                        col_ += width;                                                       \
                }                                                                            \
                const size_t j = 3 * ((size_t)row_ * sizex + (size_t)col_);

#define COLOR_NEIGHBOURS_END \
    }                        \
    }                        \
    }

inline float color_sign(int v, float m) { return v > 0 ? m : (v < 0 ? -m : 0.0f); }

inline int color_lumIndex(float3 c, STRUCTTYPE struct Params* params)
{
    return color_unitIndex(c.x * params->lumr + c.y * params->lumg + c.z * params->lumb);
}

/* Edge enhancer: rows 0..2 sliders, 3 mask curve, 4 layer, 5 geometry. */
__kernel void MP_calcPixelEnhance(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(4, 5);
    const int2 rd = color_reach(params->p[0][0], params);
    const int r = rd.x;
    const float s = 65535.0f / (float)(r * 2 * r);
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const int L0 = color_lumIndex(c0, params);
    float S = 0.0f, U = 0.0f;
    COLOR_NEIGHBOURS_BEGIN(r, rd.y)
    const int delta = L0 - color_planeLum(source, j, wr, wg, wb);
    const float a = (float)abs(delta) / 65535.0f;
    const float u = color_grid(s, kx, ky) * (1.0f / (a + 0.001f));
    S += color_sign(delta, sqrt(a)) * u;
    U += u;
    COLOR_NEIGHBOURS_END
    const float t = U > 0.0f ? S / U : 0.0f;
    const float n = sqrt(c0.x * c0.x + c0.y * c0.y + c0.z * c0.z);
    const float macro = params->p[1][0], micro = params->p[2][0];
    const float f = (1.0f - macro) +
                    macro * (micro * (1.0f + 5.0f * t / (n + 0.001f)) + (1.0f - micro) * (1.0f + 1.3f * t));
    /* The mask curve at the luminance's table position. */
    const float m = SPLINECALL((float)L0 * (65537.0f / 4294967296.0f));
    const float k = 1.0f - m;
    const float3 e = (float3)(m * (c0.x * f) + k * c0.x, m * (c0.y * f) + k * c0.y, m * (c0.z * f) + k * c0.z);
    color_finish(dest, i, c0, e, layered, mode, opacity, g);
}

/* Edge enhancer near a hue: rows 0..2 sliders, 3 colour, 4 layer, 5 geometry. */
__kernel void MP_calcPixelColorEnhance(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(4, 5);
    const int2 rd = color_reach(params->p[0][0], params);
    const int r = rd.x;
    const float s = 65535.0f / (float)(r * 2 * r);
    const float q = 1.0f - params->p[1][0] * 0.5f;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    float hr = params->p[3][2] + 0.001f, hg = params->p[3][3] + 0.001f, hb = params->p[3][4] + 0.001f;
    const float hl = sqrt(hr * hr + hg * hg + hb * hb);
    if (hl == 0.0f) {
        hr = hg = hb = 0.57735f;
    } else {
        hr /= hl;
        hg /= hl;
        hb /= hl;
    }
    const int L0 = color_lumIndex(c0, params);
    float S = 0.0f, U = 0.0001f, AR = 0.0f, AG = 0.0f, AB = 0.0f;
    COLOR_NEIGHBOURS_BEGIN(r, rd.y)
    const int delta = L0 - color_planeLum(source, j, wr, wg, wb);
    const float a = (float)abs(delta) / 65535.0f;
    const float u = color_grid(s, kx, ky) * (1.0f / (a + 0.001f));
    S += color_sign(delta, pow(a, q)) * u;
    U += u;
    AR += u * (float)source[j];
    AG += u * (float)source[j + 1];
    AB += u * (float)source[j + 2];
    COLOR_NEIGHBOURS_END
    const float t = S / U;
    const float aR = AR / U / 65535.0f, aG = AG / U / 65535.0f, aB = AB / U / 65535.0f;
    const float kk = 1.0f / (sqrt(aR * aR + aG * aG + aB * aB) + 0.001f);
    const float ev = fabs(hr - aR * kk) + fabs(hg - aG * kk) + fabs(hb - aB * kk);
    const float v = pow((float)color_unitIndex(1.0f - ev * 0.333333f) / 65535.0f, 24.0f);
    const float n = sqrt(c0.x * c0.x + c0.y * c0.y + c0.z * c0.z);
    const float micro = params->p[2][0];
    const float f = micro * (1.0f + 5.0f * t / (n + 0.001f)) + (1.0f - micro) * (1.0f + t);
    const float gv = v * f + (1.0f - v);
    color_finish(dest, i, c0, c0 * gv, layered, mode, opacity, g);
}

/* Edge enhancer against the neighbourhood mean: row 0 radius, 1 detail, 2 layer, 3 geometry. */
__kernel void MP_calcPixelArtworkEnhance(const uint sizex, const uint sizey, __global const ushort* source,
                                         __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(2, 3);
    const int2 rd = color_reach(params->p[0][0], params);
    const int r = rd.x;
    const float s = 1.0f / (float)(r * r);
    const float q = 0.5f - params->p[1][0] * 0.5f + 0.001f;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const int L0 = color_lumIndex(c0, params);
    float E = 0.0f, F = 0.0f;
    COLOR_NEIGHBOURS_BEGIN(r, rd.y)
    const int l = color_planeLum(source, j, wr, wg, wb);
    const float u = color_grid(s, kx, ky) * (1.0f / ((float)abs(L0 - l) / 65535.0f + 0.001f));
    E += (float)l * u;
    F += u;
    COLOR_NEIGHBOURS_END
    const int M = F > 0.0f ? color_nearestIndex((E / 65535.0f) / F) : L0;
    float S = 0.0f, U = 0.0f;
    COLOR_NEIGHBOURS_BEGIN(r, rd.y)
    const int delta = M - color_planeLum(source, j, wr, wg, wb);
    const float a = (float)abs(delta) / 65535.0f;
    const float u = color_grid(s, kx, ky) * (1.0f / (a + 0.001f));
    S += color_sign(delta, pow(a, q)) * u;
    U += u;
    COLOR_NEIGHBOURS_END
    const float gv = 1.0f + (U > 0.0f ? S / U : 0.0f);
    color_finish(dest, i, c0, c0 * gv, layered, mode, opacity, g);
}

/* Oil paint: row 0 radius, 1 layer, 2 geometry. */
__kernel void MP_calcPixelOilpaint(const uint sizex, const uint sizey, __global const ushort* source,
                                   __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(1, 2);
    const int2 rd = color_reach(params->p[0][0], params);
    const long L3 = 3 * (long)color_lumIndex(c0, params);
    long n = 0, k = 0, SR = 0, SG = 0, SB = 0;
    COLOR_NEIGHBOURS_BEGIN(rd.x, rd.y)
    ++n;
    SR += source[j];
    SG += source[j + 1];
    SB += source[j + 2];
    k += ((long)source[j] + (long)source[j + 1] + (long)source[j + 2] < L3) ? 1 : 0;
    COLOR_NEIGHBOURS_END
    float3 e = c0;
    if (n > 0 && (k >= (3 * n) / 4 || n / 4 >= k)) {
        const float inv = 1.0f / (float)n;
        e = (float3)((float)SR * (1.0f / 65535.0f) * inv, (float)SG * (1.0f / 65535.0f) * inv,
                     (float)SB * (1.0f / 65535.0f) * inv);
    }
    color_finish(dest, i, c0, e, layered, mode, opacity, g);
}

/* Local white balance: row 0 radius, 1 strength, 2 layer, 3 geometry. */
__kernel void MP_calcPixelLocalWhitebalance(const uint sizex, const uint sizey, __global const ushort* source,
                                            __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(2, 3);
    const int2 rd = color_reach(params->p[0][0], params);
    const int r = rd.x;
    const float sc = 65535.0f / (float)(r * 2 * r);
    const float st = params->p[1][0] * 0.45f;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const int L0 = color_lumIndex(c0, params);
    float U = 0.0f, SR = 0.0f, SG = 0.0f, SB = 0.0f;
    COLOR_NEIGHBOURS_BEGIN(r, rd.y)
    const int l = color_planeLum(source, j, wr, wg, wb);
    const float u = color_grid(sc, kx, ky) * (1.0f / ((float)abs(L0 - l) / 65535.0f + 0.001f));
    U += u;
    SR += u * (float)source[j];
    SG += u * (float)source[j + 1];
    SB += u * (float)source[j + 2];
    COLOR_NEIGHBOURS_END
    float aR = 0.0f, aG = 0.0f, aB = 0.0f;
    if (U > 0.0f) {
        const float kk = (1.0f / 65535.0f) / U;
        float xr = (float)color_unitIndex(SR * kk) / 65535.0f;
        float xg = (float)color_unitIndex(SG * kk) / 65535.0f;
        float xb = (float)color_unitIndex(SB * kk) / 65535.0f;
        aR = xr * xr;
        aG = xg * xg;
        aB = xb * xb;
    }
    float m = fmax(fmax(aR, aG), aB);
    if (m > 0.0f) {
        aR /= m;
        aG /= m;
        aB /= m;
    }
    const float v = 1.0f + (aR + aG + aB) * 0.33333f;
    const float keep = 1.0f - st;
    const float3 e = (float3)(c0.x * (keep + st * ((v - aR) * (v - aR))), c0.y * (keep + st * ((v - aG) * (v - aG))),
                              c0.z * (keep + st * ((v - aB) * (v - aB))));
    color_finish(dest, i, c0, e, layered, mode, opacity, g);
}

/* ------------------------------------------------------------------ point operators */

/* Colour temperature in fixed point: row 0 temperature, 1 mask curve, 2 layer, 3 geometry. */
__kernel void MP_calcPixelColorTemperature(const uint sizex, const uint sizey, __global const ushort* source,
                                           __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(2, 3);
    const float3 light = GetRGBFromTemperatur(params->p[0][0] * 15500.0f + 1000.0f);
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const int A = (int)(16384.0f * ((light.x + light.y + light.z) / 3.0f));
    const int kf[3] = {A - (int)(16384.0f * light.x) + 16384, A - (int)(16384.0f * light.y) + 16384,
                       A - (int)(16384.0f * light.z) + 16384};
    const long lum = ((long)source[i] * wr + (long)source[i + 1] * wg + (long)source[i + 2] * wb) >> 14;
    const int l = lum > 65535 ? 65535 : (int)lum;
    const int m = (int)(SPLINECALL((float)l * (65537.0f / 4294967296.0f)) * 32767.0f);
    int out[3];
    for (int c = 0; c < 3; ++c) {
        const int v = source[i + c];
        long nc = ((long)v * kf[c]) >> 14;
        nc = nc < 0 ? 0 : (nc > 65535 ? 65535 : nc);
        out[c] = (int)(((long)(32767 - m) * v + (long)m * nc) >> 15);
    }
    if (!layered) {
        dest[i] = (ushort)out[0];
        dest[i + 1] = (ushort)out[1];
        dest[i + 2] = (ushort)out[2];
        return;
    }
    const float3 e = (float3)(MP_toUnit((ushort)out[0]), MP_toUnit((ushort)out[1]), MP_toUnit((ushort)out[2]));
    color_finish(dest, i, c0, e, layered, mode, opacity, g);
}

/* Black and white point stretch from lummin and lummax, one value. */
inline ushort color_stretch(ushort v, float black, float white)
{
    const float d = white - black;
    const float s = d > 0.0f ? 1.0f / d : 1.0f;
    return color_to16(MP_clampUnit(s * ((float)v * (1.0f / 65535.0f) - black)));
}

inline void color_stretchPixel(__global const ushort* source, __global ushort* dest, size_t i, float3 c0,
                               float3 black, float3 white, int layered, int mode, float opacity, float g)
{
    const ushort r = color_stretch(source[i], black.x, white.x);
    const ushort gg = color_stretch(source[i + 1], black.y, white.y);
    const ushort b = color_stretch(source[i + 2], black.z, white.z);
    if (!layered) {
        dest[i] = r;
        dest[i + 1] = gg;
        dest[i + 2] = b;
        return;
    }
    color_finish(dest, i, c0, (float3)(MP_toUnit(r), MP_toUnit(gg), MP_toUnit(b)), layered, mode, opacity, g);
}

/* The chain's stretch step: points in lummin and lummax, no layer, no geometry. */
__kernel void MP_calcPixelbwpoint(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(-1, -1);
    const float3 black = (float3)(params->lummin), white = (float3)(params->lummax);
    color_stretchPixel(source, dest, i, c0, black, white, 0, 0, 1.0f, 1.0f);
}

/* Automatic points: row 0 layer, 1 geometry. */
__kernel void MP_calcPixelautomaticbwpoint(const uint sizex, const uint sizey, __global const ushort* source,
                                           __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(0, 1);
    const float3 black = (float3)(params->lummin), white = (float3)(params->lummax);
    color_stretchPixel(source, dest, i, c0, black, white, layered, mode, opacity, g);
}

/* Points from sliders: row 0 black, 1 white, 2 layer, 3 geometry. */
__kernel void MP_calcPixelmanualbwpoint(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(2, 3);
    const float3 black = (float3)(params->p[0][0] * 0.499f), white = (float3)(params->p[1][0] * 0.499f + 0.501f);
    color_stretchPixel(source, dest, i, c0, black, white, layered, mode, opacity, g);
}

/* Brightness, contrast and gamma: rows 0..2 sliders, 3 mask curve, 4 layer, 5 geometry. */
__kernel void MP_calcPixelBasicTools(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(4, 5);
    const float br = (params->p[0][0] - 0.5f) * 2.0f;
    const float ct = params->p[1][0] * 2.0f;
    const float g0 = (1.0f - params->p[2][0]) * 1.99f + 0.005f;
    const float gm = g0 >= 1.0f ? g0 * g0 : g0;
    const float L = c0.x * params->lumr + c0.y * params->lumg + c0.z * params->lumb;
    const float m = SPLINECALL((float)color_unitIndex(L) * (65537.0f / 4294967296.0f));
    const float k = 1.0f - m;
    float o[3];
    const float cc[3] = {c0.x, c0.y, c0.z};
    for (int c = 0; c < 3; ++c) {
        const float c1 = cc[c] + m * br;
        const float c2 = MP_clampUnit(m * ((c1 - 0.5f) * ct + 0.5f) + k * cc[c]);
        const float gv = MP_gammaEntry(color_nearestIndex(c2), gm);
        o[c] = m * gv + k * cc[c];
    }
    color_finish(dest, i, c0, (float3)(o[0], o[1], o[2]), layered, mode, opacity, g);
}

/* Hue, saturation and value: rows 0..2 sliders, 3 mask curve, 4 layer, 5 geometry. */
__kernel void MP_calcPixelHSL(const uint sizex, const uint sizey, __global const ushort* source,
                              __global ushort* dest, STRUCTTYPE struct Params* params)
{
    COLOR_PIXEL_START(4, 5);
#ifdef MP_HAVE_DOUBLE
    const float dh = (float)((double)(params->p[0][0] - 0.5f) * 360.0);
#else
    const float dh = (params->p[0][0] - 0.5f) * 360.0f;
#endif
    const float ds = params->p[1][0] * 2.0f - 1.0f;
    const float dv = params->p[2][0] * 2.0f - 1.0f;
    const float L = c0.x * params->lumr + c0.y * params->lumg + c0.z * params->lumb;
    const float mx = fmax(fmax(c0.x, c0.y), c0.z);
    const float mn = fmin(fmin(c0.x, c0.y), c0.z);
    float d = mx - mn;
    if (!(d > 0.0f))
        d = 0.001f;
    float h = 0.0f, s = 0.0f, v = mx;
    if (mx == 0.0f) {
        v = 0.0f;
    } else {
        s = d / mx;
        if (c0.x == mx)
            h = (c0.y - c0.z) / d;
        else if (c0.y == mx)
            h = 2.0f + (c0.z - c0.x) / d;
        else
            h = 4.0f + (c0.x - c0.y) / d;
        h = h * 60.0f;
        if (h < 0.0f)
            h += 360.0f;
    }
    v = MP_clampUnit(v + dv);
    s = s + ds;
    s = !(s > 0.001f) ? 0.001f : (s > 1.0f ? 1.0f : s);
    h = h + dh;
    if (h < 0.0f)
        h += 360.0f;
    if (h >= 360.0f)
        h -= 360.0f;
    float3 nc = c0;
    const float hh = h * (1.0f / 60.0f);
    const float fl = floor(hh);
    const float f = hh - fl;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    const int sector = (fl >= 0.0f && fl < 6.0f) ? (int)fl : -1;
    switch (sector) {
    case 0: nc = (float3)(v, t, p); break;
    case 1: nc = (float3)(q, v, p); break;
    case 2: nc = (float3)(p, v, t); break;
    case 3: nc = (float3)(p, q, v); break;
    case 4: nc = (float3)(t, p, v); break;
    case 5: nc = (float3)(v, p, q); break;
    default: break;
    }
    const float m = SPLINECALL((float)color_unitIndex(L) * (65537.0f / 4294967296.0f));
    color_finish(dest, i, c0, m * nc + (1.0f - m) * c0, layered, mode, opacity, g);
}
