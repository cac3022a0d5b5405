
/* ------------------------------------------------------------------ position and lens */

/* Where the processor fronts read power tables, these kernels compute the table
   entry the pixel would read (same index, same double-precision power). */

inline ushort lens_write16(float v) { return !(v > 0.0f) ? (ushort)0 : (v >= 65535.0f ? (ushort)65535 : (ushort)(int)v); }

inline float lens_pow(float b, float e)
{
#ifdef MP_HAVE_DOUBLE
    return (float)pow((double)b, (double)e);
#else
    return pow(b, e);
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
            cg_store(dest, i, base);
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
    cg_store(dest, i, c);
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
    const float3 xc = cg_load(source, i);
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
            cg_store(dest, i, (float3)(MP_clampUnit(col.x), MP_clampUnit(col.y), MP_clampUnit(col.z)));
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
    float v = MP_clampUnit(cg_powEntry((int)(dx * 65535.0f), e) + lens_pow(dy, e));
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
    const float3 xc = cg_load(source, i);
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
    const float A = cg_powEntry((int)(alpha * 65535.0f) & 0xFFFF, 3.0f * q);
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
    const float3 xc = cg_load(source, i);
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
    const float3 xc = cg_load(source, i);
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
    const float3 xc = cg_load(source, i);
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
    const float3 xc = cg_load(source, i);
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

/* ------------------------------------------------------------------ distortions and path blurs */

/* Where the processor reads the engine's sine table or a power table, these kernels
   compute the entry the pixel would read (same index, same double-precision
   function), and they take the processor's own arctangent, so a pixel lands on the
   same source point on both roads. */

inline int ln_index(float v)
{
    v = v > -1.0e9f ? v : -1.0e9f;
    v = v < 1.0e9f ? v : 1.0e9f;
    return (int)v;
}

/* MP_atan2Rule of the processor fronts, operation for operation. */
inline float ln_atan2(float y, float x)
{
    const float ax = x < 0.0f ? -x : x, ay = y < 0.0f ? -y : y;
    const float big = ax > ay ? ax : ay;
    const float a = big == 0.0f ? 0.0f : (ax < ay ? ax : ay) / big;
    const float s = a * a;
    const float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    const float e0 = 1.0f + -0.3333314528f * s, e1 = 0.1999355085f + -0.1420889944f * s;
    const float e2 = 0.1065626393f + -0.0752896400f * s, e3 = 0.0429096138f + -0.0161657367f * s;
    const float f0 = e0 + e1 * s2, f1 = e2 + e3 * s2;
    float p = ((f0 + f1 * s4) + 0.0028662257f * s8) * a;
    p = ay > ax ? 1.5707964f - p : p;
    p = x < 0.0f ? 3.1415927f - p : p;
    return y < 0.0f ? -p : p;
}

/* Entry n (masked to 16 bits) of the engine's sine table: one turn over 65536 entries. */
inline float ln_sine(int n)
{
    const int i = n & 0xFFFF;
#ifdef MP_HAVE_DOUBLE
    return (float)sin((double)i * (6.283185307179586476925 / 65536.0));
#else
    return sin((float)i * (6.2831855f / 65536.0f));
#endif
}
inline float ln_cosine(int n) { return ln_sine(n + 16384); }

/* Entries of the wave tables: one period over 65535 entries. */
inline float ln_waveArg(int n) { return (float)(n & 0xFFFF) * (65537.0f / 4294967296.0f) * 3.1415927f * 2.0f; }
inline float ln_waveSin(int n)
{
#ifdef MP_HAVE_DOUBLE
    return (float)sin((double)ln_waveArg(n));
#else
    return sin(ln_waveArg(n));
#endif
}
inline float ln_waveCos(int n)
{
#ifdef MP_HAVE_DOUBLE
    return (float)cos((double)ln_waveArg(n));
#else
    return cos(ln_waveArg(n));
#endif
}

inline float ln_log(float v)
{
#ifdef MP_HAVE_DOUBLE
    return (float)log((double)v);
#else
    return log(v);
#endif
}

/* A mask curve of row 'row' at table entry i (six equal values: that value). */
inline float ln_mask(int i, int row, STRUCTTYPE struct Params* params)
{
    const float y0 = params->p[row][1];
    int flat = 1;
    for (int k = 1; k < 6; ++k)
        flat = flat && params->p[row][2 * k + 1] == y0;
    if (flat)
        return MP_clampUnit(y0);
    return SPLINECALL((float)i * (65537.0f / 4294967296.0f));
}

/* Source pixel (x, y) of the whole picture, clamped to the rows the kernel holds. */
inline __global const ushort* ln_pixel(__global const ushort* s, int W, int yOffset, int rows, int x, int y)
{
    return s + 3 * ((size_t)clamp(y - yOffset, 0, rows - 1) * (size_t)W + (size_t)x);
}

#define LN_STORE_INT 0    /* the integer sampler's values unchanged */
#define LN_STORE_UNIT 1   /* read as 0..1, written back as the frame writes */
#define LN_STORE_FLOAT 2  /* read as 0..1, written back by the rotation's single-precision product */

/* The end of every remap: the bilinear read at (xs, ys), black outside the picture. */
inline void ln_finishRemap(__global const ushort* source, __global ushort* dest, size_t i, float3 base, float xs,
                           float ys, int W, int H, STRUCTTYPE struct Params* params, int rows, const lens_Layer* L,
                           int storeMode)
{
    int v[3] = {0, 0, 0};
    if (xs >= 0.0f && xs < (float)W && ys >= 0.0f && ys < (float)H)
        for (int c = 0; c < 3; ++c)
            v[c] = lens_bilinear(source, W, H, params->y_offset, rows, xs, ys, c);
    const float k = 65537.0f / 4294967296.0f;
    const float3 e = (float3)((float)v[0] * k, (float)v[1] * k, (float)v[2] * k);
    if (L->layered) {
        lens_finish(dest, i, base, e, L);
    } else if (storeMode == LN_STORE_INT) {
        dest[i] = (ushort)v[0];
        dest[i + 1] = (ushort)v[1];
        dest[i + 2] = (ushort)v[2];
    } else if (storeMode == LN_STORE_UNIT) {
        cg_store(dest, i, e);
    } else {
        dest[i] = lens_write16(e.x * 65535.0f);
        dest[i + 1] = lens_write16(e.y * 65535.0f);
        dest[i + 2] = lens_write16(e.z * 65535.0f);
    }
}

/* The turn about (cx, cy): angle plus twist radians per pixel of scaled distance. */
inline void ln_turn(int x, int y, float cx, float cy, float k, float angle, float twist, float* xs, float* ys)
{
    const float dx = (float)x - cx;
    const float dy = (float)y - cy;
    const float r = sqrt(dx * dx + dy * dy) * k;
    const int n = ln_index((ln_atan2(dy, dx) + angle + r * twist) * 10430.378f);
    *xs = cx - r * ln_sine(n);
    *ys = cy + r * ln_cosine(n);
}

#define LN_REMAP_BEGIN(comboRow, geometryRow)                                                                      \
    LENS_PIXEL                                                                                                     \
    const float3 xc = cg_load(source, i);                                                                        \
    lens_Layer L;                                                                                                  \
    if (!lens_begin(&L, comboRow, geometryRow, x, y, params, dest, i, xc))                                         \
        return;                                                                                                    \
    const float fw = (float)W, fh = (float)H;                                                                      \
    float xs = 0.0f, ys = 0.0f;

__kernel void MP_calcPixelRotate(const uint sizex, const uint sizey, __global const ushort* source,
                                 __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(4, 5)
    const float angle = ((1.0f - params->p[0][0]) - 0.75f) * (3.1415927f * 2.0f);
    const float twist = ((1.0f - params->p[1][0]) - 0.5f) * 0.01f / params->previewscalingfactor;
    const float k = (1.0f / (params->p[2][0] + 1.0f)) * 0.9995f;
    ln_turn(x, y, params->p[3][0] * fw, params->p[3][1] * fh, k, angle, twist, &xs, &ys);
    ln_finishRemap(source, dest, i, xc, xs, ys, W, H, params, (int)sizey, &L, LN_STORE_FLOAT);
}

__kernel void MP_calcPixelHorizon(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(3, 4)
    const float angle = ((1.0f - (params->p[0][0] - 0.5f) / 18.0f + 0.5f) - 0.75f) * (3.1415927f * 2.0f);
    const float k = (1.0f / (params->p[1][0] + 1.0f)) * 0.9995f;
    ln_turn(x, y, params->p[2][0] * fw, params->p[2][1] * fh, k, angle, 0.0f, &xs, &ys);
    ln_finishRemap(source, dest, i, xc, xs, ys, W, H, params, (int)sizey, &L, LN_STORE_INT);
}

__kernel void MP_calcPixelTwirl(const uint sizex, const uint sizey, __global const ushort* source,
                                __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(4, 5)
    const float size = params->p[0][0] + 0.001f;
    const float twist = ((1.0f - params->p[1][0]) - 0.5f) * 0.01f / params->previewscalingfactor;
    const float k = (1.0f / (params->p[2][0] + 1.0f)) * 0.9995f;
    const float cx = params->p[3][0] * fw, cy = params->p[3][1] * fh;
    const float R = size * fmin(fw, fh) * 0.5f;
    const float dx = (float)x - cx, dy = (float)y - cy;
    const float d = sqrt(dx * dx + dy * dy);
    float theta = ln_atan2(dy, dx) - 1.5707964f;
    if (d < R) {
        const float v = 1.0f - d / R;
        theta = theta + v * (d * twist * v);
    }
    const int n = ln_index(theta * 10430.378f);
    xs = cx + (-d * ln_sine(n)) * k;
    ys = cy + k * (d * ln_cosine(n));
    ln_finishRemap(source, dest, i, xc, xs, ys, W, H, params, (int)sizey, &L, LN_STORE_UNIT);
}

__kernel void MP_calcPixelAddFrame(const uint sizex, const uint sizey, __global const ushort* source,
                                   __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(2, 3)
    const float k = (1.0f / (params->p[0][0] * 0.5f + 0.5f)) * 0.9995f;
    const float cx = params->p[1][0] * fw, cy = params->p[1][1] * fh;
    xs = cx + k * ((float)x - cx);
    ys = cy + k * ((float)y - cy);
    ln_finishRemap(source, dest, i, xc, xs, ys, W, H, params, (int)sizey, &L, LN_STORE_INT);
}

__kernel void MP_calcPixelPerspective(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(4, 5)
    const float sv = -(params->p[0][0] - 0.5f);
    const float sh = -(params->p[1][0] - 0.5f);
    const float z = 1.0f / (params->p[2][0] + 1.0f);
    const float cx = params->p[3][0] * fw, cy = params->p[3][1] * fh;
    const float y1 = cy + ((float)y - cy) * z;
    const float mv = ln_log(1.0f + (y1 - cy) * sv / fh);
    const float y3 = y1 - (y1 - cy) * mv;
    const float x1 = cx + z * ((float)x - cx);
    const float x3 = x1 - (x1 - cx) * mv;
    const float mh = ln_log(1.0f + (x3 - cx) * sh / fw);
    xs = x3 - mh * (x3 - cx);
    ys = y3 - mh * (y3 - cy);
    ln_finishRemap(source, dest, i, xc, xs, ys, W, H, params, (int)sizey, &L, LN_STORE_UNIT);
}

__kernel void MP_calcPixelAirbag(const uint sizex, const uint sizey, __global const ushort* source,
                                 __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(3, 4)
    const float s = params->p[0][0] * 0.5f + 1.0f;
    const float iz = 1.0f / (params->p[1][0] + 1.0f);
    const float cx = params->p[2][0] * fw, cy = params->p[2][1] * fh;
    const float ndx = ((float)x - cx) / fw;
    const float ndy = ((float)y - cy) / fh;
    const float r = sqrt(ndx * ndx + ndy * ndy);
    const int n = ln_index(r * 32767.0f) & 0xFFFF;
#ifdef MP_HAVE_DOUBLE
    const float t = (float)pow(2.0 * (double)n / 65535.0, (double)s);
#else
    const float t = pow(2.0f * (float)n / 65535.0f, s);
#endif
    const float f = t * iz / (r + 0.0001f);
    xs = cx + f * ndx * fw;
    ys = cy + f * ndy * fh;
    ln_finishRemap(source, dest, i, xc, xs, ys, W, H, params, (int)sizey, &L, LN_STORE_UNIT);
}

__kernel void MP_calcPixelMagnet(const uint sizex, const uint sizey, __global const ushort* source,
                                 __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(4, 5)
    const float a = (params->p[0][0] * 2.0f - 1.0f) * 0.05f;
    const float S = params->p[1][0] * fmin(fw, fh);
    const float invS = 1.0f / S, S2 = S * S, aS = a * S;
    const float iz = 1.0f / (params->p[2][0] + 1.0f);
    const float cx = params->p[3][0] * fw, cy = params->p[3][1] * fh;
    float ux = cx - (float)x;
    float uy = cy - (float)y;
    const float q = ux * ux + uy * uy;
    float xm = (float)x, ym = (float)y;
    if (S > 0.0f && q <= S2) {
        const float m = sqrt(q);
        if (m > 0.0f) {
            ux = ux / m;
            uy = uy / m;
        }
        const float t = fabs((m * invS - 0.5f) * 2.0f);
        const float t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
        const float amount = (1.0f - t8) * aS;
        xm = xm + ux * amount;
        ym = ym + uy * amount;
    }
    xs = cx + (xm - cx) * iz;
    ys = cy + (ym - cy) * iz;
    ln_finishRemap(source, dest, i, xc, xs, ys, W, H, params, (int)sizey, &L, LN_STORE_UNIT);
}

/* The wave: the same index factors, tables and phase offsets as the processor, so a
   frame of an animation looks the same on both roads. */
inline float ln_sinT(float u, float k) { return ln_waveSin(ln_index(u * k)); }
inline float ln_cosT(float u, float k) { return ln_waveCos(ln_index(u * k)); }

__kernel void MP_calcPixelWaveDistort(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(6, 7)
    const float pi = 3.1415927f;
    const float Fx = params->p[0][0] * 3.0f * 2.0f * pi * (1.0f / fw);
    const float Fy = params->p[1][0] * 3.0f * 2.0f * pi * (1.0f / fh);
    const float AX = fw * (params->p[2][0] * 0.1f);
    const float AY = fh * (params->p[3][0] * 0.1f);
    const float z = 1.0f / (params->p[4][0] + 1.0f);
    const float A = params->anim_count;
    const float kx1 = 1.0f * Fx / 6.2831855f * 65535.0f, ky1 = 1.0f * Fy / 6.2831855f * 65535.0f;
    const float kx3 = 3.0f * Fx / 6.2831855f * 65535.0f, ky3 = 3.0f * Fy / 6.2831855f * 65535.0f;
    const float kx17 = 1.7f * Fx / 6.2831855f * 65535.0f, ky21 = 2.1f * Fy / 6.2831855f * 65535.0f;
    const float fx = (float)x, fy = (float)y;
    float x1 = fx + ln_sinT((float)(x + y) + 5.0f * A, kx1) * AX;
    float y1 = fy + ln_cosT((float)(y - x) - 6.7f * A, ky1) * AY;
    x1 = (0.5f + z * (x1 / fw - 0.5f)) * fw;
    y1 = (0.5f + z * (y1 / fh - 0.5f)) * fh;
    float3 e = (float3)(0.0f, 0.0f, 0.0f);
    if (x1 >= 0.0f && x1 < fw && y1 >= 0.0f && y1 < fh) {
        const float kk = 65537.0f / 4294967296.0f;
        float3 c;
        c.x = (float)lens_bilinear(source, W, H, params->y_offset, (int)sizey, x1, y1, 0) * kk;
        c.y = (float)lens_bilinear(source, W, H, params->y_offset, (int)sizey, x1, y1, 1) * kk;
        c.z = (float)lens_bilinear(source, W, H, params->y_offset, (int)sizey, x1, y1, 2) * kk;
        const float Lm = c.y * params->lumg + c.x * params->lumr + c.z * params->lumb;
        const float nx = fx + fw * Lm * 0.1f;
        const float ny = fy - fh * Lm * 0.1f;
        float x2 = nx + ln_sinT(nx + ny + 2.1f * A, kx3) * AX * 1.5f;
        float y2 = ny + ln_cosT(ny - nx - 2.5f * A, ky3) * AY * 1.5f;
        x2 = (0.5f + z * (x2 / fw - 0.5f)) * fw;
        y2 = (0.5f + z * (y2 / fh - 0.5f)) * fh;
        const float u = ln_sinT(x2 + y2 - 1.3f * A, kx17);
        const float v = ln_cosT(y2 - x2 + 1.9f * A, ky21);
        const float g = fabs(u + v);
        const float l = 1.0f - 0.5f * g;
        const float l2 = l * l;
        const float l4 = l2 * l2;
        const float l1 = 0.5f * l4 + 0.001f;
        const float li = Lm * 65535.0f;
        const float m = ln_mask(!(li > 0.0f) ? 0 : (li >= 65535.0f ? 65535 : (int)li), 5, params);
        const float f = 1.0f + l1;
        const float n = 1.0f - m;
        e = (float3)(m * (c.x * f) + n * c.x, m * (c.y * f) + n * c.y, m * (c.z * f) + n * c.z);
    }
    lens_finish(dest, i, xc, e, &L);
}

/* ---- path blurs */

inline float ln_glowMix(float c0, float ca, float g, float m)
{
    float cg = (c0 * c0 + ca * ca) * 0.707f;
    cg = cg < 1.0f ? cg : 1.0f;
    const float a = g * cg + (1.0f - g) * ca;
    return m * a + (1.0f - m) * c0;
}

inline float ln_maskAt(float3 c0, int row, STRUCTTYPE struct Params* params)
{
    const float l0 = c0.y * params->lumg + c0.x * params->lumr + c0.z * params->lumb;
    return ln_mask(ln_index(l0 * 65535.0f) & 0xFFFF, row, params);
}

__kernel void MP_calcPixelWarp(const uint sizex, const uint sizey, __global const ushort* source,
                               __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(4, 5)
    const float g = params->p[1][0];
    const float cx = clamp(params->p[2][0] * fw, 0.0f, fw - 1.0f);
    const float cy = clamp(params->p[2][1] * fh, 0.0f, fh - 1.0f);
    int n = ln_index(params->p[0][0] * 500.0f + 1.0f);
    n = n < 1 ? 1 : (n > 501 ? 501 : n);
    const float D = sqrt(fw * fw + fh * fh);
    const float dx = (float)x - cx, dy = (float)y - cy;
    const float d = sqrt(dx * dx + dy * dy);
#ifdef MP_HAVE_DOUBLE
    const float pw = (float)pow((double)(d / D), 0.6);
#else
    const float pw = pow(d / D, 0.6f);
#endif
    int ns = ln_index(pw * (float)n);
    ns = ns < 1 ? 1 : ns;
    const float a = 0.003f * (float)n / (float)ns;
    float qx = (float)x, qy = (float)y;
    int sr = 0, sg = 0, sb = 0;
    for (int k = 0; k < ns; ++k) {
        __global const ushort* q =
            ln_pixel(source, W, params->y_offset, (int)sizey, clamp((int)qx, 0, W - 1), clamp((int)qy, 0, H - 1));
        sr += q[0];
        sg += q[1];
        sb += q[2];
        qx = qx + (cx - qx) * a;
        qy = qy + (cy - qy) * a;
    }
    const float kk = (1.0f / 65535.0f) / (float)ns;
    const float m = ln_maskAt(xc, 3, params);
    const float3 e = (float3)(ln_glowMix(xc.x, (float)sr * kk, g, m), ln_glowMix(xc.y, (float)sg * kk, g, m),
                              ln_glowMix(xc.z, (float)sb * kk, g, m));
    lens_finish(dest, i, xc, e, &L);
}

/* The mean along a quarter of the direction line, centred on the pixel. */
inline float3 ln_lineMean(__global const ushort* source, int x, int y, int W, int H, int rows,
                          STRUCTTYPE struct Params* params)
{
    const float fw = (float)W, fh = (float)H;
    const float vx = params->p[1][2] * fw - params->p[1][0] * fw;
    const float vy = params->p[1][3] * fh - params->p[1][1] * fh;
    const float ox = -vx * 0.125f, oy = -vy * 0.125f;
    const float qx = vx * 0.125f - ox, qy = vy * 0.125f - oy;
    const int len = ln_index(sqrt(qx * qx + qy * qy));
#ifdef MP_HAVE_DOUBLE
    int step = ln_index((float)pow((double)fmax((float)len - 1000.0f, 0.0f), 0.125));
#else
    int step = ln_index(pow(fmax((float)len - 1000.0f, 0.0f), 0.125f));
#endif
    step = step < 1 ? 1 : step;
    const int maxlen = ln_index(params->previewscalingfactor * 500.0f);
    int mlen = len < maxlen ? len : maxlen;
    mlen = mlen < 1 ? 1 : mlen;
    const float t = (float)step / (float)mlen;
    const float sx = t * qx, sy = t * qy;
    const float scale = t * (1.0f / 65535.0f);
    float px = (float)x + ox, py = (float)y + oy;
    int sr = 0, sg = 0, sb = 0;
    for (int k = 0; k < mlen; k += step) {
        int xi = ln_index(px);
        if (params->panoramamode != 0) {
            if (xi < 0)
                xi += W;
            else if (xi >= W)
                xi -= W;
        }
        xi = clamp(xi, 0, W - 1);
        const int yi = clamp(ln_index(py), 0, H - 1);
        __global const ushort* q = ln_pixel(source, W, params->y_offset, rows, xi, yi);
        sr += q[0];
        sg += q[1];
        sb += q[2];
        px += sx;
        py += sy;
    }
    return (float3)((float)sr * scale, (float)sg * scale, (float)sb * scale);
}

__kernel void MP_calcPixelDirBlur(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(3, 4)
    const float3 ca = ln_lineMean(source, x, y, W, H, (int)sizey, params);
    const float g = params->p[0][0];
    const float m = ln_maskAt(xc, 2, params);
    const float3 e = (float3)(ln_glowMix(xc.x, ca.x, g, m), ln_glowMix(xc.y, ca.y, g, m), ln_glowMix(xc.z, ca.z, g, m));
    lens_finish(dest, i, xc, e, &L);
}

inline float ln_sharpen(float c0, float ca, float k, float m)
{
    const float dd = fabs(ca - c0);
    const int n = ln_index(dd * 65535.0f) & 0xFFFF;
#ifdef MP_HAVE_DOUBLE
    const float p = (float)pow((double)n / 65535.0, (double)0.65f);
#else
    const float p = pow((float)n / 65535.0f, 0.65f);
#endif
    const float sharp = c0 <= ca ? c0 - p : c0 + p;
    const float a = k * sharp + (1.0f - k) * c0;
    return m * a + (1.0f - m) * c0;
}

__kernel void MP_calcPixelDirSharpen(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(3, 4)
    const float3 ca = ln_lineMean(source, x, y, W, H, (int)sizey, params);
    const float k = params->p[0][0];
    const float m = ln_maskAt(xc, 2, params);
    const float3 e = (float3)(ln_sharpen(xc.x, ca.x, k, m), ln_sharpen(xc.y, ca.y, k, m), ln_sharpen(xc.z, ca.z, k, m));
    lens_finish(dest, i, xc, e, &L);
}

/* The rotational blur steps the processor's fixed-point phase through the sine
   table, so both roads take the same samples. */
__kernel void MP_calcPixelRadialBlur(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(2, 3)
    const float psf = params->previewscalingfactor;
    const int n = min(ln_index(params->p[0][0] * 200.0f * psf), ln_index(200.0f * psf));
    const float angle = ((1.0f - params->p[1][0]) - 0.5f) * 2.0f * 3.1415927f;
    const uint delta = (uint)ln_index(((1.0f / psf) * 0.002f * angle) * 2670136.0f);
    const float hw = fw * 0.5f, hh = fh * 0.5f;
    const float dx = (float)x - hw, dy = (float)y - hh;
    const float r = sqrt(dx * dx + dy * dy);
    uint phi = (uint)ln_index((ln_atan2(dy, dx) - 1.5707964f) * 2670136.0f);
    int sr = 0, sg = 0, sb = 0, count = 0;
    for (int k = 0; k < n; ++k) {
        const int j = ((int)phi) >> 8;
        const int sxi = ln_index(hw - r * ln_sine(j));
        const int syi = ln_index(hh + r * ln_cosine(j));
        phi += delta;
        if (sxi >= 0 && sxi < W && syi >= 0 && syi < H) {
            __global const ushort* q = ln_pixel(source, W, params->y_offset, (int)sizey, sxi, syi);
            sr += q[0];
            sg += q[1];
            sb += q[2];
            ++count;
        }
    }
    float3 e = xc;
    if (count >= 1) {
        const float kk = (1.0f / 65535.0f) / (float)count;
        e = (float3)((float)sr * kk, (float)sg * kk, (float)sb * kk);
    }
    lens_finish(dest, i, xc, e, &L);
}

/* ---- tilt effects */

/* Distance from the line through (x1, y1) and (x2, y2) of row 'row', in fractions of
   width and height. */
inline float ln_lineDist(int x, int y, float fw, float fh, int row, STRUCTTYPE struct Params* params)
{
    const float x1 = params->p[row][0], y1 = params->p[row][1];
    const float ex = params->p[row][2] - x1, ey = params->p[row][3] - y1;
    float q = ex * ex + ey * ey;
    q = q > 0.0f ? q : 0.001f;
    const float c = ex * x1 + ey * y1;
    const float u = (float)x / fw, v = (float)y / fh;
    const float lambda = ((u * ex + v * ey) - c) / q;
    const float fx = x1 + lambda * ex, fy = y1 + lambda * ey;
    return sqrt((u - fx) * (u - fx) + (v - fy) * (v - fy));
}

inline int ln_index16(float v) { return (int)(v * 65535.0f) & 0xFFFF; }
inline int ln_clampIndex16(float v)
{
    const float s = v * 65535.0f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : (int)s);
}

/* Tilt shift: the processor's window lattice and unweighted mean (rows summed as
   integers), and the table entries it reads. */
__kernel void MP_calcPixelTiltShift(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(4, 5)
    const float r0 = params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    const int r = !(r0 > 0.0f) ? 0 : (r0 >= 500.0f ? 500 : (int)r0);
    const int s = max(1, MP_calcLoopstep(params->loopstep, r, params->gpu_loopstep_mulitplier));
    const int R = clamp(r - r % s, 1, 500);
    float sr = 0.0f, sg = 0.0f, sb = 0.0f;
    int count = 0;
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
        long rr = 0, rg = 0, rb = 0;
        for (; kx <= kx1; kx += s) {
            __global const ushort* q = ln_pixel(source, W, params->y_offset, (int)sizey, x + kx, y + ky);
            rr += q[0];
            rg += q[1];
            rb += q[2];
            ++count;
        }
        sr += (float)rr;
        sg += (float)rg;
        sb += (float)rb;
    }
    float3 mean = xc;
    if (count > 0) {
        const float n = (float)count;
        mean = (float3)(sr / n * (1.0f / 65535.0f), sg / n * (1.0f / 65535.0f), sb / n * (1.0f / 65535.0f));
    }
    const float t = params->p[1][0] * 3.99f + 0.001f;
    float cf = params->p[2][0];
    if (cf < 0.5f)
        cf = cf * 0.25f;
    if (cf >= 0.5f)
        cf = cf - 0.375f;
    const float k = cf * 10.0f;
    const float d = min(2.0f * ln_lineDist(x, y, fw, fh, 3, params), 1.0f);
    const float a = cg_powEntry(ln_clampIndex16(d), t);
    const float b = 1.0f - a;
    float3 c = b * xc + a * mean;
    c = b * c + a * mean;
    c = b * c + a * mean;
    const float l1 = c.x + c.y + c.z;
    float T[3];
    const float cc[3] = {c.x, c.y, c.z};
    for (int j = 0; j < 3; ++j) {
        const int n = ln_index16(cc[j]);
#ifdef MP_HAVE_DOUBLE
        T[j] = (float)(pow(log(1.0 + (double)n / 65535.0), (double)k) * (1.0 / pow(log(2.0), (double)k)));
#else
        T[j] = pow(log(1.0f + (float)n / 65535.0f), k) * (1.0f / pow(log(2.0f), k));
#endif
    }
    const float l2 = T[0] + T[1] + T[2];
    const float f = l2 > 0.0f ? l1 / l2 : 1.0f;
    lens_finish(dest, i, xc, (float3)(min(T[0] * f, 1.0f), min(T[1] * f, 1.0f), min(T[2] * f, 1.0f)), &L);
}

/* Tilt colour: the same tint as the processor (the tint colour as given). */
__kernel void MP_calcPixelTiltColor(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LN_REMAP_BEGIN(4, 5)
    const float z = params->p[0][0] * 2.0f;
    const float lc = params->p[1][0];
    const float3 tint = (float3)(params->p[3][2], params->p[3][3], params->p[3][4]);
    const float U = min(z * 2.0f * ln_lineDist(x, y, fw, fh, 2, params), 1.0f);
    const float Lm = params->lumr * xc.x + params->lumg * xc.y + params->lumb * xc.z;
    const float V = 1.0f - U;
    const float3 c1 = U * (Lm * tint) + V * xc;
    const float L1 = params->lumr * c1.x + params->lumg * c1.y + params->lumb * c1.z;
    const float ratio = Lm / (L1 + 0.001f);
    const float k = 1.0f - lc;
    const float3 e = lc * (c1 * ratio) + k * c1;
    lens_finish(dest, i, xc, (float3)(min(e.x, 1.0f), min(e.y, 1.0f), min(e.z, 1.0f)), &L);
}
