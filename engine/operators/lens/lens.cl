
/* ------------------------------------------------------------------ position and lens */

/* Where the processor fronts read power tables, these kernels compute the table
   entry the pixel would read (same index, same double-precision power). */

inline float3 lens_load(__global const ushort* s, size_t i)
{
    return (float3)(MP_toUnit(s[i]), MP_toUnit(s[i + 1]), MP_toUnit(s[i + 2]));
}

inline ushort lens_to16(float v)
{
#ifdef MP_HAVE_DOUBLE
    return (ushort)(int)((double)v * 65535.0);
#else
    return (ushort)(int)(v * 65535.0f);
#endif
}

inline void lens_store(__global ushort* d, size_t i, float3 c)
{
    d[i] = lens_to16(c.x);
    d[i + 1] = lens_to16(c.y);
    d[i + 2] = lens_to16(c.z);
}

inline ushort lens_write16(float v) { return !(v > 0.0f) ? (ushort)0 : (v >= 65535.0f ? (ushort)65535 : (ushort)(int)v); }

inline float lens_pow(float b, float e)
{
#ifdef MP_HAVE_DOUBLE
    return (float)pow((double)b, (double)e);
#else
    return pow(b, e);
#endif
}

/* Entry i of a power table: (i / 65535)^e. */
inline float lens_powEntry(int i, float e)
{
#ifdef MP_HAVE_DOUBLE
    return (float)pow((double)i / 65535.0, (double)e);
#else
    return pow((float)i / 65535.0f, e);
#endif
}

inline float lens_sign(float v) { return v == 0.0f ? 0.0f : (v > 0.0f ? 1.0f : -1.0f); }

typedef struct {
    int mode;
    float opacity;
    float w;
    int layered;
} lens_Layer;

/* The layer row and the geometry weight of pixel (x, y); 0 when the pixel lies
   outside the geometry (it is then written back as 'base'). */
inline int lens_begin(lens_Layer* L, int comboRow, int geometryRow, int x, int y, STRUCTTYPE struct Params* params,
                      __global ushort* dest, size_t i, float3 base)
{
    const float m = params->p[comboRow][0];
    L->mode = (m > 0.0f && m < 43.0f) ? (int)m : 0;
    L->opacity = params->p[comboRow][1] * 0.01f;
    L->layered = params->geometry_needed != 0 || L->mode > 0 || L->opacity < 1.0f;
    L->w = 1.0f;
    if (params->geometry_needed != 0) {
        L->w = MP_calcGeometryMethodOpacity(x, y, params->width, params->height, geometryRow, params);
        if (!(L->w > 0.0f)) {
            lens_store(dest, i, base);
            return 0;
        }
    }
    return 1;
}

inline void lens_finish(__global ushort* dest, size_t i, float3 base, float3 e, const lens_Layer* L)
{
    float3 c;
    if (!L->layered) {
        c = (float3)(MP_clampUnit(e.x), MP_clampUnit(e.y), MP_clampUnit(e.z));
    } else {
        c = MP_calcLayerMethodOpacity(base, e, L->mode, L->opacity);
        if (L->w < 1.0f)
            c = L->w * c + (1.0f - L->w) * base;
    }
    lens_store(dest, i, c);
}

/* Pixel (x, y) of the whole picture: y counts from the picture's top, i indexes
   the window the kernel was given. */
#define LENS_PIXEL                                                                                                 \
    const int x = get_global_id(0);                                                                                \
    const int ly = get_global_id(1);                                                                               \
    if (x >= (int)sizex || ly >= (int)sizey)                                                                       \
        return;                                                                                                    \
    const size_t i = 3 * ((size_t)ly * sizex + (size_t)x);                                                         \
    const int y = ly + params->y_offset;                                                                           \
    const int W = (int)sizex;                                                                                      \
    const int H = params->height > 0 ? params->height : (int)sizey;

/* Aspect-corrected offset from the centre (cx, cy). */
inline float lens_offset(int v, float size, float m, float a, float c)
{
    const float d = (float)v / size - c;
    return a * d + (1.0f - a) * (size / m) * d;
}

__kernel void MP_calcPixelBorder(const uint sizex, const uint sizey, __global const ushort* source,
                                 __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LENS_PIXEL
    const float3 xc = lens_load(source, i);
    lens_Layer L;
    if (!lens_begin(&L, 3, 4, x, y, params, dest, i, xc))
        return;
    const float e = params->p[0][0] * 0.25f + 0.1f;
    const float s = params->p[1][0] * 0.32f + 0.001f;
    const float m = (float)min(W, H);
    const float3 col = (float3)(params->p[2][2], params->p[2][3], params->p[2][4]);
    const float dy = 0.5f - fabs((float)(H - 1 - y) / (float)H - 0.5f) - s * (float)W / m;
    const float dx = 0.5f - fabs((float)(W - 1 - x) / (float)W - 0.5f) - s * (float)H / m;
    /* In the frame: the frame colour (an explicit branch: the powers below are
       not defined for negative distances). */
    if (!(dx >= 0.0f && dx <= 1.0f) || !(dy >= 0.0f && dy <= 1.0f)) {
        if (!L.layered)
            lens_store(dest, i, (float3)(MP_clampUnit(col.x), MP_clampUnit(col.y), MP_clampUnit(col.z)));
        else
            lens_finish(dest, i, xc, col, &L);
        return;
    }
    if (e <= 0.1f) {
        if (!L.layered) {
            dest[i] = source[i];
            dest[i + 1] = source[i + 1];
            dest[i + 2] = source[i + 2];
        } else {
            lens_finish(dest, i, xc, xc, &L);
        }
        return;
    }
    float v = MP_clampUnit(lens_powEntry((int)(dx * 65535.0f), e) + lens_pow(dy, e));
    v = v * v;
    v = v * v;
    v = v * v;
    if (!L.layered) {
        const float u = 1.0f - v;
        dest[i] = lens_write16((float)source[i] * v + col.x * 65535.0f * u);
        dest[i + 1] = lens_write16((float)source[i + 1] * v + col.y * 65535.0f * u);
        dest[i + 2] = lens_write16((float)source[i + 2] * v + col.z * 65535.0f * u);
        return;
    }
    lens_finish(dest, i, xc, v * xc + (1.0f - v) * col, &L);
}

__kernel void MP_calcPixelVignette(const uint sizex, const uint sizey, __global const ushort* source,
                                   __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LENS_PIXEL
    const float3 xc = lens_load(source, i);
    lens_Layer L;
    if (!lens_begin(&L, 5, 6, x, y, params, dest, i, xc))
        return;
    const float d0 = params->p[0][0] - 0.5f;
    const float k = lens_sign(d0) * fabs(d0) * 3.9f;
    const float qs = params->p[1][0] * 5.0f + 1.0f;
    const float q = qs * qs;
    const float a = params->p[2][0];
    const float m = (float)min(W, H);
    const float dx = lens_offset(x, (float)W, m, a, params->p[3][0]);
    const float dy = lens_offset(y, (float)H, m, a, params->p[3][1]);
    const float z = 2.0f - fabs(k);
    const float len = sqrt(dx * dx + dy * dy + z * z);
    float alpha = len > 0.0f ? z / len : 0.0f;
    if (!(alpha >= 0.0f))
        alpha = 0.0f;
    const float A = lens_powEntry((int)(alpha * 65535.0f) & 0xFFFF, 3.0f * q);
    const float v = MP_clampUnit((A - 0.25f) * 2.0f);
    const float l = params->lumr * xc.x + params->lumg * xc.y + params->lumb * xc.z;
    const float3 tint = (float3)(params->p[4][2], params->p[4][3], params->p[4][4]);
    float3 o = (1.0f - v) * (l * tint) + v * xc;
    if (k > 0.0f)
        o = o * (1.0f / A);
    else if (k < 0.0f)
        o = o * A;
    lens_finish(dest, i, xc, o, &L);
}

__kernel void MP_calcPixelCenterLight(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LENS_PIXEL
    const float3 xc = lens_load(source, i);
    lens_Layer L;
    if (!lens_begin(&L, 4, 5, x, y, params, dest, i, xc))
        return;
    const float kc = params->p[0][0] * 2.0f - 1.0f;
    const float kb = (1.0f - params->p[1][0]) * 2.0f - 1.0f;
    const float a = params->p[2][0];
    const float m = (float)min(W, H);
    const float dx = lens_offset(x, (float)W, m, a, params->p[3][0]);
    const float dy = lens_offset(y, (float)H, m, a, params->p[3][1]);
    const float d = 1.0f - (sqrt(dx * dx + dy * dy) * 2.0f - 0.5f);
    float e;
    if (d > 0.5f) {
        e = 1.0f - MP_clampUnit(d - 0.5f) * kc;
    } else {
        const float v = 1.0f + MP_clampUnit(1.0f - (d + 0.5f)) * kb;
        e = v * v * v;
    }
    lens_finish(dest, i, xc, (float3)(lens_pow(xc.x, e), lens_pow(xc.y, e), lens_pow(xc.z, e)), &L);
}

/* The 2.14 fixed-point bilinear read of channel c at (tx, ty) of the whole picture;
   the neighbours are limited to the last column and row, rows are read from the
   window the kernel was given. */
inline int lens_bilinear(__global const ushort* s, int W, int H, int yOffset, int rows, float tx, float ty, int c)
{
    const int ix = (int)tx;
    const int iy = (int)ty;
    const int ix1 = min(ix + 1, W - 1);
    const int iy1 = min(iy + 1, H - 1);
    const int fx = (int)((tx - (float)ix) * 16384.0f);
    const int fy = (int)((ty - (float)iy) * 16384.0f);
    const size_t r0 = (size_t)clamp(iy - yOffset, 0, rows - 1) * (size_t)W;
    const size_t r1 = (size_t)clamp(iy1 - yOffset, 0, rows - 1) * (size_t)W;
    const int v00 = s[3 * (r0 + ix) + c], v01 = s[3 * (r1 + ix) + c];
    const int v10 = s[3 * (r0 + ix1) + c], v11 = s[3 * (r1 + ix1) + c];
    const int left = (fy * v01 + (16384 - fy) * v00) >> 14;
    const int right = (fy * v11 + (16384 - fy) * v10) >> 14;
    return (fx * right + (16384 - fx) * left) >> 14;
}

inline void lens_finishRead(__global ushort* dest, size_t i, float3 base, const int* v, const lens_Layer* L)
{
    if (!L->layered) {
        dest[i] = (ushort)v[0];
        dest[i + 1] = (ushort)v[1];
        dest[i + 2] = (ushort)v[2];
        return;
    }
    const float k = 1.0f / 65535.0f;
    lens_finish(dest, i, base, (float3)((float)v[0] * k, (float)v[1] * k, (float)v[2] * k), L);
}

__kernel void MP_calcPixelLensCorrection(const uint sizex, const uint sizey, __global const ushort* source,
                                         __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LENS_PIXEL
    const float3 xc = lens_load(source, i);
    lens_Layer L;
    if (!lens_begin(&L, 2, 3, x, y, params, dest, i, xc))
        return;
    const float st = params->p[0][0];
    const float dd = fabs(st - 0.5f) * 2.0f;
    const float lensValue = lens_sign(st - 0.5f) * pow(dd, 0.5f) * 0.5f + 0.5f;
    const float z = 10.0f - pow(fabs(lensValue - 0.5f) * 2.0f, 0.25f) * 9.5f;
    float zoom = 1.0f / (1.0f + pow(dd, 4.0f) * 0.4f);
    if (st > 0.5f)
        zoom = 1.0f / zoom;
    const float fw = (float)W, fh = (float)H;
    const float m = min(fw, fh);
    const float dx = ((float)x / fw - params->p[1][0]) * (fw / m);
    const float dy = ((float)y / fh - params->p[1][1]) * (fh / m);
    float alpha = 1.0f;
    if (st != 0.5f) {
        const float len = sqrt(dx * dx + dy * dy + z * z);
        alpha = st > 0.5f ? z / len : len / z;
    }
    alpha = alpha * zoom;
    const float tx = fw * 0.5f + ((float)x - fw * 0.5f) * alpha;
    const float ty = fh * 0.5f + ((float)y - fh * 0.5f) * alpha;
    int v[3] = {0, 0, 0};
    if (tx >= 0.0f && tx < (float)(W - 1) && ty >= 0.0f && ty < (float)(H - 1))
        for (int c = 0; c < 3; ++c)
            v[c] = lens_bilinear(source, W, H, params->y_offset, (int)sizey, tx, ty, c);
    lens_finishRead(dest, i, xc, v, &L);
}

__kernel void MP_calcPixelChromaticMove(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LENS_PIXEL
    const float3 xc = lens_load(source, i);
    lens_Layer L;
    if (!lens_begin(&L, 5, 6, x, y, params, dest, i, xc))
        return;
    const float g = pow(params->p[0][0] + 0.001f, 0.125f) * 8.0f;
    const float fw = (float)W, fh = (float)H;
    const float m = min(fw, fh);
    const float dx = ((float)x / fw - params->p[4][0]) * (fw / m);
    const float dy = ((float)y / fh - params->p[4][1]) * (fh / m);
    const float d2 = dx * dx + dy * dy;
    int v[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        const float zc = 10.0f + params->p[1 + c][0] * 0.25f / (g * 0.125f) - g;
        const float alpha = zc / sqrt(d2 + zc * zc);
        const float tx = fw * 0.5f + ((float)x - fw * 0.5f) * alpha;
        const float ty = fh * 0.5f + ((float)y - fh * 0.5f) * alpha;
        if (tx >= 0.0f && ty >= 0.0f && (int)tx <= W - 1 && (int)ty <= H - 1)
            v[c] = lens_bilinear(source, W, H, params->y_offset, (int)sizey, tx, ty, c);
    }
    lens_finishRead(dest, i, xc, v, &L);
}

/* Focus: the processor's bilateral window (step lattice, rows cut at the edges,
   half widths from the record's kernel widths) with the same table weights, so both
   roads give the same picture. */
__kernel void MP_calcPixelFocus(const uint sizex, const uint sizey, __global const ushort* source,
                                __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LENS_PIXEL
    const float3 xc = lens_load(source, i);
    lens_Layer L;
    if (!lens_begin(&L, 3, 4, x, y, params, dest, i, xc))
        return;
    const float r0 = params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    const int r = !(r0 > 0.0f) ? 0 : (r0 >= 500.0f ? 500 : (int)r0);
    const int s = max(1, MP_calcLoopstep(params->loopstep, r, params->gpu_loopstep_mulitplier));
    const int R = clamp(r - r % s, 1, 500);
    const float sc = 65535.0f / (2.0f * (float)R * (float)R);
    const int lumR = (int)(params->lumr * 16384.0f);
    const int lumG = (int)(params->lumg * 16384.0f);
    const int lumB = (int)(params->lumb * 16384.0f);
    const float l0f = 65535.0f * (params->lumr * xc.x + params->lumg * xc.y + params->lumb * xc.z);
    const int l0 = !(l0f > 0.0f) ? 0 : (l0f >= 65535.0f ? 65535 : (int)l0f);
    const int windowRows = (int)sizey;
    float3 sum = (float3)(0.0f, 0.0f, 0.0f);
    float sw = 0.0f;
    int ky = -R;
    if (y + ky < 0)
        ky += (-(y + ky) + s - 1) / s * s;
    const int ky1 = min(R, H - 1 - y);
    for (; ky <= ky1; ky += s) {
        const int rowHalf = r0 >= 1.0f ? clamp((int)params->lx[500 + ky], 0, 501) : 1;
        int kx = -rowHalf;
        if (x + kx < 0)
            kx += (-(x + kx) + s - 1) / s * s;
        const int kx1 = min(rowHalf, W - 1 - x);
        const size_t rowStart = (size_t)clamp(y + ky - params->y_offset, 0, windowRows - 1) * sizex;
        for (; kx <= kx1; kx += s) {
            __global const ushort* q = source + 3 * (rowStart + (size_t)(x + kx));
            const int l1 = ((int)q[0] * lumR + (int)q[1] * lumG + (int)q[2] * lumB) >> 14;
            const int d = min(l0 > l1 ? l0 - l1 : l1 - l0, 65535);
            const float range = 1.0f / ((float)d * (1.0f / 65535.0f) + 0.25f);
            const float k = sc * (float)(kx * kx + ky * ky);
            const int ki = k >= 65535.0f ? 65535 : (k > 0.0f ? (int)k : 0);
#ifdef MP_HAVE_DOUBLE
            const float spatial = (float)exp(-(double)((float)ki / 65535.0f));
#else
            const float spatial = exp(-((float)ki / 65535.0f));
#endif
            const float wgt = range * spatial;
            sum += (float3)((float)q[0], (float)q[1], (float)q[2]) * wgt;
            sw += wgt;
        }
    }
    const float3 blur = sw > 0.0f ? sum / sw * (1.0f / 65535.0f) : xc;
    const float fw = (float)W, fh = (float)H;
    const float m = min(fw, fh);
    const float dx = ((float)x / fw - params->p[2][0]) * (fw / m);
    const float dy = ((float)y / fh - params->p[2][1]) * (fh / m);
    const float zf = 2.0f - fabs(pow(1.0f - params->p[1][0], 0.33f) * 1.99f);
    const float alpha = zf / sqrt(dx * dx + dy * dy + zf * zf);
    float a = alpha * alpha;
    a = a * a;
    lens_finish(dest, i, xc, a * xc + (1.0f - a) * blur, &L);
}
