/*
 * Device programs of the image operators. The host puts the feature defines in
 * front of this text and builds it with "-cl-mad-enable"; every kernel has a
 * processor front of the same name that computes the same picture.
 *
 * Every kernel takes (sizex, sizey, source, dest, params): the buffer width, the
 * buffer rows (whole picture or stripe window), the RGB48 source, the
 * destination and the parameter record. Work item (x, y) computes pixel (x, y)
 * of the buffer; its row in the whole picture is y + params->y_offset.
 */

/* Families that stay on the processor; their kernels are not compiled. */
/* #define CL_COMPILE_ALG_HDR */
/* #define CL_COMPILE_ALG_FOCUS */
/* #define CL_COMPILE_ALG_TONEMAPPING */

/* Curve kernels evaluate the coefficients the host solved for the run. */
#define USE_SPLINE_FROM_COEFFICIENT
#ifdef USE_SPLINE_FROM_COEFFICIENT
#define SPLINECALL(lum0) MP_cubicSplineFromCoefficients((lum0), params)
#endif

/* Products are not fused into multiply-adds, as on the processor: the kernels
   then compute the processor's pictures (an escape-time orbit, for one, is too
   sensitive for fused rounding). */
#pragma OPENCL FP_CONTRACT OFF

#ifdef cl_khr_fp64
#pragma OPENCL EXTENSION cl_khr_fp64 : enable
#define MP_HAVE_DOUBLE 1
#endif

#define DN_K1 1
#define DN_K2 2
#define DN_K3 2
#define KERNEL_EXPONENT params->kernel_exponent
#define STRUCTTYPE __global
#define MYLOG native_log
#define MYLOG2 native_log2
#define MYPOW native_powr
#define MYEXP native_exp
#define MYSQRT native_sqrt
#define MYNORMALIZE fast_normalize
#define HDR_WEIGHT_POWER 3.0f
#define MP_WB_EXPONENT 2.0f
#define MP_MAX_PARAMETER 10
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_GEOMETRYSETS 32
#define MP_GEOMETRY_SHARPNESS_EXP 0.08f
#define MP_GEOMETRY_LOW_CLIPPING 0.0025f
#define MP_MAX_HDR_KERNELSIZE 50
#define MP_MAX_TM_KERNELSIZE 500
#define MP_MAX_EH_KERNELSIZE 500
#define MP_MAX_BL_KERNELSIZE 500
#define MP_MAX_WH_KERNELSIZE 500
#define MP_MAX_LT_KERNELSIZE 50
#define MP_MAX_PA_KERNELSIZE 50
#define MP_MAX_CA_KERNELSIZE 30
#define MP_MAX_DN_KERNELSIZE 50
#define MP_MAX_KERNEL_HEIGHT 500
#define MP_KERNELSTRIPE_HEIGHT 500
#define MP_MAX_RB_KERNELSIZE 200
#define MP_MAX_WARP_KERNELSIZE 500
#define MP_HDR_MUL 65534.0f
#define MP_HDR_ADD 1.0f
#define MP_TM_MAKRO_MUL 1.3f
#define MP_TM_MIKRO_MUL 5.0f
#define MP_TM_DAMPBRIGHTNESS 0.7f
#define MP_PI 3.14159265358979f
#define MP_EPSILON 0.001f

/* The parameter record: byte for byte the host's record (12,736 bytes). */
struct Params {
    int loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    float tmedgeprotectexp;
    float tmedgeprotectmul;
    int panoramamode;
    int geometry_needed;
    int geometry_addidx[MP_MAX_GEOMETRYSETS];
    int geometry_addam;
    int geometry_subidx[MP_MAX_GEOMETRYSETS];
    int geometry_subam;
    int width;
    int height;
    int y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    short lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    short pad_;
    int depthmapwidth;
    int depthmapheight;
    char depthmap[4]; /* unused by the kernels */
};

/* The layout is checked at compile time as well: a wrong size or offset makes
   an array of negative size. */
typedef char MP_ParamsSizeCheck[(sizeof(struct Params) == 12736) ? 1 : -1];
typedef char MP_ParamsWidthCheck[(__builtin_offsetof(struct Params, width) == 328) ? 1 : -1];
typedef char MP_ParamsCoeffCheck[(__builtin_offsetof(struct Params, a) == 340) ? 1 : -1];
typedef char MP_ParamsRowsCheck[(__builtin_offsetof(struct Params, p) == 480) ? 1 : -1];
typedef char MP_ParamsWidthsCheck[(__builtin_offsetof(struct Params, lx) == 10720) ? 1 : -1];
typedef char MP_ParamsDepthCheck[(__builtin_offsetof(struct Params, depthmap) == 12732) ? 1 : -1];

/* ------------------------------------------------------------------ small helpers */

/* 16-bit sample to 0..1 and back (truncating), as the processor fronts do. */
inline float MP_toUnit(ushort v) { return (float)v * (1.0f / 65535.0f); }
inline float MP_clampUnit(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline ushort MP_toSample(float v) { return (ushort)(MP_clampUnit(v) * 65535.0f); }

inline int MP_calcLoopstep(int loopstep, int kernelsize, float divisor)
{
    int div = (int)divisor;
    if (div < 1)
        div = 1;
    return loopstep + kernelsize / div;
}

/* ------------------------------------------------------------------ layer blend */

inline float MP_layerVivid(float o, float e)
{
    return o <= 0.5f ? 1.0f - (1.0f - e) / (2.0f * o + MP_EPSILON) : e / (2.0f * (1.0f - o) + MP_EPSILON);
}

inline float MP_layerChannel(float o, float e, int mode)
{
    switch (mode) {
    case 1: return fmax(o, e);
    case 2: return fmin(o, e);
    case 3: return o * e;
    case 4: return (o + e) * 0.5f;
    case 5: return sqrt(o * e * (o + e) * 0.5f);
    case 6: return o + 2.0f * (e - o);
    case 7: return fabs(e - o);
    case 8: return 1.0f - fabs(1.0f - e - o);
    case 9: return 1.0f - (1.0f - o) * (1.0f - e);
    case 10: return o + e - 2.0f * o * e;
    case 11: return o < e ? (o * o) / (e + MP_EPSILON) : (e * e) / (o + MP_EPSILON);
    case 12: {
        float ep = e > 0.0f ? e : 0.0f;
        return o <= 0.5f ? ep + (2.0f * o - 1.0f) * (ep - ep * ep) : ep + (2.0f * o - 1.0f) * (sqrt(ep) - ep);
    }
    case 13: return o <= 0.5f ? 2.0f * o * e : 1.0f - 2.0f * (1.0f - o) * (1.0f - e);
    case 14: return e / (1.0f - o + MP_EPSILON);
    case 15: return 1.0f - (1.0f - e) / (o + MP_EPSILON);
    case 16: return o + e;
    case 17: return o + e - 1.0f;
    case 18: return e + 2.0f * o - 1.0f;
    case 19: return MP_layerVivid(o, e);
    case 20: {
        float lo = 2.0f * o - 1.0f;
        float hi = 2.0f * o;
        return e < lo ? lo : (e > hi ? hi : e);
    }
    case 21: return rint(MP_layerVivid(o, e));
    case 22: return (e * e) / (1.0f - o + MP_EPSILON);
    case 23: return (o * o) / (fmax(0.0f, 1.0f - e) + MP_EPSILON);
    case 24: return fmin(o, e) - fmax(o, e) + 1.0f;
    case 25: return e / (o + MP_EPSILON);
    case 26: return sqrt((o * o) * o + (e * e) * e);
    case 27: return sqrt(0.5f * (o * o + e * e));
    case 31: return o + e * (1.0f - e);
    default: return e;
    }
}

inline float3 MP_layerMix(float3 o, float3 e, float w) { return w * e + (1.0f - w) * o; }

/* Blend of one pixel by mode 0..42; other modes give the effect colour. */
inline float3 MP_calcLayerMethod(float3 o, float3 e, int mode)
{
    if (mode <= 0 || mode > 42)
        return e;
    if (mode <= 27 || mode == 31)
        return (float3)(MP_layerChannel(o.x, e.x, mode), MP_layerChannel(o.y, e.y, mode),
                        MP_layerChannel(o.z, e.z, mode));
    float mo = (o.x + o.y + o.z) * 0.3333f;
    float me = (e.x + e.y + e.z) * 0.3333f;
    switch (mode) {
    case 28: return e - 0.5f * (me - o);
    case 29: return e + 0.5f * (me - o);
    case 30:
        if (me < 0.5f)
            return 2.0f * o * e;
        return 1.0f - 2.0f * (1.0f - o) * (1.0f - e);
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT
    case 32: return MP_layerMix(o, e, 1.0f - mo);
    case 33: return MP_layerMix(o, e, 1.0f - 2.0f * fabs(0.5f - mo));
    case 34: return MP_layerMix(o, e, mo);
    case 35:
    case 36: {
        float dv = (fabs(mo - o.x) + fabs(mo - o.y) + fabs(mo - o.z)) * 0.3333f;
        if (mode == 35) {
            float t = 1.0f - dv;
            return MP_layerMix(o, e, ((t * t) * t) * t);
        }
        return MP_layerMix(o, e, sqrt(sqrt(dv)));
    }
    case 37: return (float3)(e.x, o.y, o.z);
    case 38: return (float3)(o.x, e.y, o.z);
    case 39: return (float3)(o.x, o.y, e.z);
    case 40: return (float3)(o.x, e.y, e.z);
    case 41: return (float3)(e.x, o.y, e.z);
    case 42: return (float3)(e.x, e.y, o.z);
#endif
    default: return e;
    }
}

/* Blend by mode, mix with the original by the opacity, clamp to 0..1. */
inline float3 MP_calcLayerMethodOpacity(float3 o, float3 e, int mode, float opacity)
{
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
    if (mode > 0)
        e = MP_calcLayerMethod(o, e, mode);
    e = opacity * e + (1.0f - opacity) * o;
    return (float3)(MP_clampUnit(e.x), MP_clampUnit(e.y), MP_clampUnit(e.z));
#else
    return e;
#endif
}

/* ------------------------------------------------------------------ selective geometry */

/* Fixed-point distance term of one axis (1.0 = 2^28); 2^29 outside the set. */
inline int MP_geometryTerm(float dist, float m)
{
    if (dist <= 1.0f)
        return (int)(pow(dist, m) * 268435456.0f);
    return 2 * 268435456;
}

/* Opacity 0..1 of the geometry sets of a row at picture pixel (x, y), computed
   from the sliders of the row. */
inline float MP_calcGeometryMethodOpacity(int x, int y, int width, int height, int row, STRUCTTYPE struct Params* params)
{
    float add = -1.0f;
    float sub = -1.0f;
    int additive = 0;
    int n = params->geometry_needed;
    if (n > MP_MAX_GEOMETRYSETS)
        n = MP_MAX_GEOMETRYSETS;
    for (int i = 0; i < n; ++i) {
        STRUCTTYPE const float* set = &params->p[row][8 * i];
        float direction = set[0];
        if (direction != 1.0f && direction != 2.0f)
            continue;
        if (direction == 1.0f)
            additive = 1;
        float kx = 1.0f / ((0.001f + 0.999f * set[1]) * (float)width);
        float ky = 1.0f / ((0.001f + 0.999f * set[2]) * (float)height);
        float soft = 0.001f + (1.0f - set[3]) * 1.999f;
        float l = 0.001f + 0.999f * set[4];
        float m = l < 0.5f ? 2.0f * l + 1.0f : ((l - 0.5f) * 8.0f) * ((l - 0.5f) * 8.0f) + 2.0f;
        float cx = (float)width * set[6];
        float cy = (float)height * set[7];
        float dx = fabs((float)x - cx);
        if (params->panoramamode == 1)
            dx = fmin(fmin(fabs((float)x - (float)width - cx), dx), fabs((float)x + (float)width - cx));
        int ty = MP_geometryTerm(fabs((float)y - cy) * ky, m);
        if (ty > 0x0FFFFFFF)
            continue;
        int t = MP_geometryTerm(dx * kx, m);
        if (t > 0x0FFFFFFF)
            continue;
        t += ty;
        if (t > 0x0FFFFFFF)
            continue;
        float a = (float)(t >> 14) / 16383.0f;
        float v = pow(1.0f - pow(a, 1.0f / (MP_GEOMETRY_SHARPNESS_EXP * m + 0.92f)), soft) * set[5];
        if (direction == 1.0f)
            add = fmax(add, v);
        else
            sub = fmax(sub, v);
    }
    if (add < 0.0f)
        add = additive ? 0.0f : 1.0f;
    float c = sub >= 0.0f ? add - sub : add;
    if (c < MP_GEOMETRY_LOW_CLIPPING)
        c = 0.0f;
    if (c > 1.0f)
        c = 1.0f;
    return c;
}

inline float3 MP_calcGeometryMethodBlend(float3 original, float3 effect, float opacity)
{
    return original * (1.0f - opacity) + effect * opacity;
}

inline float3 MP_calcGeometryMethod(float3 original, float3 effect, int x, int y, int width, int height, int row,
                                    STRUCTTYPE struct Params* params)
{
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (params->geometry_needed == 0)
        return effect;
    float w = MP_calcGeometryMethodOpacity(x, y, width, height, row, params);
    if (w <= 0.0f)
        return original;
    if (w < 1.0f)
        return MP_calcGeometryMethodBlend(original, effect, w);
#endif
    return effect;
}

/* ------------------------------------------------------------------ samplers */

inline float4 MP_tex2D16intNoClip(__global const ushort* source, int x, int y, uint sizex, uint sizey)
{
    size_t i = 3 * ((size_t)y * sizex + (size_t)x);
    return (float4)(MP_toUnit(source[i]), MP_toUnit(source[i + 1]), MP_toUnit(source[i + 2]), 0.0f);
}

inline float4 MP_tex2D16intClip(__global const ushort* source, int x, int y, uint sizex, uint sizey)
{
    x = clamp(x, 0, (int)sizex - 1);
    y = clamp(y, 0, (int)sizey - 1);
    return MP_tex2D16intNoClip(source, x, y, sizex, sizey);
}

inline float4 MP_tex2D16intdiffNoClip(__global const ushort* source, int x0, int y0, int x1, int y1, uint sizex,
                                      uint sizey)
{
    size_t i = 3 * ((size_t)y0 * sizex + (size_t)x0);
    size_t j = 3 * ((size_t)y1 * sizex + (size_t)x1);
    return (float4)((float)((int)source[i] - (int)source[j]) * (1.0f / 65535.0f),
                    (float)((int)source[i + 1] - (int)source[j + 1]) * (1.0f / 65535.0f),
                    (float)((int)source[i + 2] - (int)source[j + 2]) * (1.0f / 65535.0f), 0.0f);
}

/* x wrapped once by the width; rows are clamped unless the picture wraps
   vertically as well. */
inline float4 MP_tex2D16intSeemless(__global const ushort* source, int x, int y, uint sizex, uint sizey)
{
    if (x < 0)
        x += (int)sizex;
    else if (x >= (int)sizex)
        x -= (int)sizex;
#ifdef MP_PANORAMA_VERTIKAL
    if (y < 0)
        y += (int)sizey;
    else if (y >= (int)sizey)
        y -= (int)sizey;
#endif
    return MP_tex2D16intClip(source, x, y, sizex, sizey);
}

/* One channel of a 2x2 cell in 2.14 fixed point. */
inline int MP_bilinearChannel(int v00, int v01, int v10, int v11, int fx, int fy)
{
    int left = ((16384 - fy) * v00 + fy * v01) >> 14;
    int right = ((16384 - fy) * v10 + fy * v11) >> 14;
    return ((16384 - fx) * left + fx * right) >> 14;
}

inline float4 MP_bilinearCell(__global const ushort* source, int x0, int x1, int y0, int y1, int fx, int fy,
                              uint sizex)
{
    size_t i00 = 3 * ((size_t)y0 * sizex + (size_t)x0);
    size_t i01 = 3 * ((size_t)y1 * sizex + (size_t)x0);
    size_t i10 = 3 * ((size_t)y0 * sizex + (size_t)x1);
    size_t i11 = 3 * ((size_t)y1 * sizex + (size_t)x1);
    const float k = 65537.0f / 4294967296.0f;
    float4 result;
    result.x = (float)MP_bilinearChannel(source[i00], source[i01], source[i10], source[i11], fx, fy) * k;
    result.y = (float)MP_bilinearChannel(source[i00 + 1], source[i01 + 1], source[i10 + 1], source[i11 + 1], fx, fy) * k;
    result.z = (float)MP_bilinearChannel(source[i00 + 2], source[i01 + 2], source[i10 + 2], source[i11 + 2], fx, fy) * k;
    result.w = 0.0f;
    return result;
}

/* Bilinear read at (x, y); the cell's taps are clamped to the buffer. */
inline float4 MP_tex2D16intBilinear(__global const ushort* source, float x, float y, uint sizex, uint sizey)
{
    float fxf = floor(x);
    float fyf = floor(y);
    int ix = (int)fxf;
    int iy = (int)fyf;
    int fx = (int)((x - fxf) * 16384.0f);
    int fy = (int)((y - fyf) * 16384.0f);
    int x0 = clamp(ix, 0, (int)sizex - 1);
    int x1 = clamp(ix + 1, 0, (int)sizex - 1);
    int y0 = clamp(iy, 0, (int)sizey - 1);
    int y1 = clamp(iy + 1, 0, (int)sizey - 1);
    return MP_bilinearCell(source, x0, x1, y0, y1, fx, fy, sizex);
}

/* Cell of a wrapped bilinear read: columns wrapped once, the right column of
   the last cell being the first column; rows likewise when the picture wraps
   vertically, else clamped. */
inline int4 MP_tex2D16intForBilinearSeemless(float x, float y, uint sizex, uint sizey, int* fx, int* fy)
{
    if (x < 0.0f)
        x += (float)sizex;
    else if (x >= (float)sizex)
        x -= (float)sizex;
    float fxf = floor(x);
    float fyf = floor(y);
    *fx = (int)((x - fxf) * 16384.0f);
    *fy = (int)((y - fyf) * 16384.0f);
    int x0 = clamp((int)fxf, 0, (int)sizex - 1);
    int x1 = x0 + 1 >= (int)sizex ? 0 : x0 + 1;
    int iy = (int)fyf;
#ifdef MP_PANORAMA_VERTIKAL
    if (iy < 0)
        iy += (int)sizey;
    else if (iy >= (int)sizey)
        iy -= (int)sizey;
    int y0 = clamp(iy, 0, (int)sizey - 1);
    int y1 = y0 + 1 >= (int)sizey ? 0 : y0 + 1;
#else
    int y0 = clamp(iy, 0, (int)sizey - 1);
    int y1 = clamp(iy + 1, 0, (int)sizey - 1);
#endif
    return (int4)(x0, x1, y0, y1);
}

inline float4 MP_tex2D16intBilinearSeemless(__global const ushort* source, float x, float y, uint sizex, uint sizey)
{
    int fx, fy;
    int4 cell = MP_tex2D16intForBilinearSeemless(x, y, sizex, sizey, &fx, &fy);
    return MP_bilinearCell(source, cell.x, cell.y, cell.z, cell.w, fx, fy, sizex);
}

/* ------------------------------------------------------------------ curves */

/* Natural cubic spline through six points, the first and last node at -0.01 and
   1.01; value at x clamped to 0..1. Coincident nodes give a flat segment. */
inline float MP_cubicSpline(float x, float x1, float x2, float x3, float x4, float x5, float x6, float y1, float y2,
                            float y3, float y4, float y5, float y6)
{
    if (y1 == y2 && y2 == y3 && y3 == y4 && y4 == y5 && y5 == y6)
        return y1;
    float X[7] = {0.0f, -0.01f, x2, x3, x4, x5, 1.01f};
    float A[7] = {0.0f, y1, y2, y3, y4, y5, y6};
    float T[7], R[7], L[7], U[7], Z[7], B[7], C[7], D[7];
    for (int k = 1; k <= 5; ++k) {
        T[k] = X[k + 1] - X[k];
        if (T[k] == 0.0f)
            T[k] = 0.001f;
    }
    L[1] = 1.0f;
    U[1] = 0.0f;
    Z[1] = 0.0f;
    for (int k = 2; k <= 5; ++k) {
        R[k] = 3.0f * (A[k + 1] * T[k - 1] - A[k] * (X[k + 1] - X[k - 1]) + A[k - 1] * T[k]) / (T[k] * T[k - 1]);
        L[k] = 2.0f * (X[k + 1] - X[k - 1]) - T[k - 1] * U[k - 1];
        if (L[k] == 0.0f)
            L[k] = 0.001f;
        U[k] = T[k] / L[k];
        Z[k] = (R[k] - T[k - 1] * Z[k - 1]) / L[k];
    }
    C[6] = 0.0f;
    B[6] = 0.0f;
    D[6] = 0.0f;
    for (int k = 5; k >= 1; --k) {
        C[k] = (k == 1 ? 0.0f : Z[k]) - (k == 1 ? 0.0f : U[k]) * C[k + 1];
        B[k] = (A[k + 1] - A[k]) / T[k] - T[k] * (C[k + 1] + 2.0f * C[k]) / 3.0f;
        D[k] = (C[k + 1] - C[k]) / (3.0f * T[k]);
    }
    int s = 1;
    for (int k = 2; k <= 6; ++k)
        if (x >= X[k])
            s = k;
    float t = x - X[s];
    return MP_clampUnit(A[s] + B[s] * t + C[s] * t * t + D[s] * t * t * t);
}

/* Curve value at x from the coefficients the host solved for the run. */
inline float MP_cubicSplineFromCoefficients(float x, STRUCTTYPE struct Params* params)
{
    int k = 1;
    for (int s = 2; s <= 6; ++s)
        if (x >= params->xp[s])
            k = s;
    float t = x - params->xp[k];
    float v = ((params->d[k] * t + params->c[k]) * t + params->b[k]) * t + params->a[k];
    return MP_clampUnit(v);
}

/* Colour of a temperature in Kelvin, raised to MP_WB_EXPONENT. */
inline float3 GetRGBFromTemperatur(float kelvin)
{
    float x = pow(kelvin, -1.5f);
    float y = log(kelvin);
    float red = kelvin >= 800.0f ? 56100000.0f * x + 148.0f : 36.09f * y - 2204.0f;
    float green = kelvin > 6500.0f ? 35200000.0f * x + 184.0f : 100.04f * y - 623.6f;
    float blue = 194.18f * y - 1448.6f;
    float3 c = clamp((float3)(red, green, blue), 0.0f, 255.0f) / 255.0f;
    return pow(c, (float3)(MP_WB_EXPONENT));
}

#ifdef CL_COMPILE_ALG_TONEMAPPING
/* Tone-mapping steps, computed directly where the processor reads tables. */
inline float3 MP_calcTMtonecompression(float3 c, float l, float x)
{
    float v = x * 0.99f + 0.01f;
    float g = l - (1.0f - v);
    if (g > 0.0f) {
        float f = g / v;
        float q = x * 0.999f + 1.0f + 0.001f;
        return pow(c, (float3)(q)) * f + c * (1.0f - f);
    }
    return c;
}

inline float3 MP_calcTMdampbrightness(float3 c0b, float3 ce, float3 w, float l)
{
    float r = MP_clampUnit(ce.x * w.x + ce.y * w.y + ce.z * w.z);
    float v = 1.0f - r * l;
    return c0b * (1.0f - v) + ce * v;
}

inline float3 MP_calcTMdarkcompression(float3 c0b, float3 ce, float3 w, float l, float lum0)
{
    float r = MP_clampUnit(ce.x * w.x + ce.y * w.y + ce.z * w.z);
    float v = 1.0f - r * l;
    float a = (0.5f - lum0) * 2.0f;
    float a3 = (a * a) * a;
    float t = a3 * a3;
    float w0 = t + (1.0f - v) * (1.0f - t);
    float w1 = v * (1.0f - t);
    return c0b * w0 + ce * w1;
}

inline float3 MP_calcTMedgeprotect(float3 c0b, float3 c1, float distance, STRUCTTYPE struct Params* params)
{
    if (params->tmedgeprotectmul < 0.001f)
        return c1;
    float v = 1.0f - params->tmedgeprotectmul * pow(MP_clampUnit(distance), params->tmedgeprotectexp);
    return v * c1 + (1.0f - v) * c0b;
}
#endif

/* ------------------------------------------------------------------ point-operator helpers */

/* The colour families' point kernels share these: loading and storing a pixel on the
   0..1 scale, table indices, the layer row and the mask curve. Where the processor
   fronts read 65536-entry tables, their kernels compute the entry the pixel would
   read (the same index, the same formula in double precision where the device has
   it), so both roads give the same picture. */

inline float3 cg_load(__global const ushort* s, size_t i)
{
    return (float3)(MP_toUnit(s[i]), MP_toUnit(s[i + 1]), MP_toUnit(s[i + 2]));
}

/* 0..1 to 16 bits, truncating, with the product in double as on the processor. */
inline ushort cg_to16(float v)
{
#ifdef MP_HAVE_DOUBLE
    return (ushort)(int)((double)v * 65535.0);
#else
    return (ushort)(int)(v * 65535.0f);
#endif
}

inline void cg_store(__global ushort* d, size_t i, float3 c)
{
    d[i] = cg_to16(c.x);
    d[i + 1] = cg_to16(c.y);
    d[i + 2] = cg_to16(c.z);
}

inline float cg_clamp16(float v) { return !(v > 0.0f) ? 0.0f : (v > 65535.0f ? 65535.0f : v); }
inline ushort cg_write16(float v) { return (ushort)(int)cg_clamp16(v); }

/* Table index of a value on the 0..65535 scale (trunc, bounded to the table). */
inline int cg_index16(float v) { return !(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : (int)v); }
inline int cg_indexUnit(float v) { return cg_index16(65535.0f * v); }

/* Entry i of a power table: (i / 65535)^e. */
inline float cg_powEntry(int i, float e)
{
#ifdef MP_HAVE_DOUBLE
    return (float)pow((double)i / 65535.0, (double)e);
#else
    return pow((float)i / 65535.0f, e);
#endif
}

/* Entry i of the engine's gamma table: (i * (1/65535 in single precision))^g, the
   base read as every 16-bit channel is read, the power in double where the device
   has it. */
inline float MP_gammaEntry(int i, float g)
{
    const float base = (float)i * (1.0f / 65535.0f);
#ifdef MP_HAVE_DOUBLE
    return (float)pow((double)base, (double)g);
#else
    return pow(base, g);
#endif
}

/* Spline tables are sampled at i * 65537 / 2^32. */
inline float cg_splineAt(int i) { return (float)i * (65537.0f / 4294967296.0f); }

/* The layer row of a kernel: blend mode (modes outside 0..42 act as 0), opacity,
   geometry weight, and whether the layered road runs. */
typedef struct {
    int mode;
    float opacity;
    float w;
    int layered;
} cg_Layer;

/* Reads the layer row and the geometry weight of pixel (x, y); 0 when the pixel lies
   outside the geometry (it is then written back as 'base'). */
inline int cg_begin(cg_Layer* L, int comboRow, int geometryRow, int x, int y, STRUCTTYPE struct Params* params,
                    __global ushort* dest, size_t i, float3 base)
{
    const float m = params->p[comboRow][0];
    L->mode = (m > 0.0f && m < 43.0f) ? (int)m : 0;
    L->opacity = params->p[comboRow][1] * 0.01f;
    L->layered = params->geometry_needed != 0 || L->mode > 0 || L->opacity < 1.0f;
    L->w = 1.0f;
    if (params->geometry_needed != 0) {
        L->w = MP_calcGeometryMethodOpacity(x, y + params->y_offset, params->width, params->height, geometryRow,
                                            params);
        if (!(L->w > 0.0f)) {
            cg_store(dest, i, base);
            return 0;
        }
    }
    return 1;
}

/* Plain road: the effect clamped to 0..1; layered road: blend by mode and opacity
   against 'base', then the mix by the geometry weight. */
inline void cg_finish(__global ushort* dest, size_t i, float3 base, float3 e, const cg_Layer* L)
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

/* A mask curve of row 'row' at table entry i: a row of six equal values is that
   value (clamped), any other the curve the host solved for the run. */
inline float cg_mask(int i, int row, STRUCTTYPE struct Params* params)
{
    const float y0 = params->p[row][1];
    int flat = 1;
    for (int k = 1; k < 6; ++k)
        flat = flat && params->p[row][2 * k + 1] == y0;
    if (flat)
        return MP_clampUnit(y0);
    return SPLINECALL(cg_splineAt(i));
}

/* Neighbourhood reads of the 3 x 3 kernels. Buffer row of picture row py (already
   bounded to the picture), kept inside the buffer: on the stripe road a row outside
   the window only feeds rows that are not kept. */
inline int MP_bufferRow(int py, uint sizey, STRUCTTYPE struct Params* params)
{
    const int r = py - params->y_offset;
    return r < 0 ? 0 : (r >= (int)sizey ? (int)sizey - 1 : r);
}

/* Column x of a window: clamped to the picture, or wrapped in panorama mode. */
inline int MP_windowColumn(int x, int w, int panorama)
{
    if (x >= 0 && x < w)
        return x;
    if (panorama) {
        const int m = x % w;
        return m < 0 ? m + w : m;
    }
    return x < 0 ? 0 : w - 1;
}

/* Entry i of the processor's curve table of row 'row' (a 65536-entry table sampled
   at i * 65537 / 2^32): a row of six equal values is that value (clamped), any other
   the curve the host solved for the run, summed in the table's order. */
inline float MP_curveTableEntry(int i, int row, STRUCTTYPE struct Params* params)
{
    const float y0 = params->p[row][1];
    int flat = 1;
    for (int k = 1; k < 6; ++k)
        flat = flat && params->p[row][2 * k + 1] == y0;
    if (flat)
        return MP_clampUnit(y0);
    const float x = cg_splineAt(i);
    int k = 1;
    for (int s = 2; s <= 6; ++s)
        if (x >= params->xp[s])
            k = s;
    const float t = x - params->xp[k];
    return MP_clampUnit(params->a[k] + params->b[k] * t + params->c[k] * (t * t) + params->d[k] * ((t * t) * t));
}

#define CG_PIXEL                                                                                                   \
    const int x = get_global_id(0);                                                                                \
    const int y = get_global_id(1);                                                                                \
    if (x >= (int)sizex || y >= (int)sizey)                                                                        \
        return;                                                                                                    \
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);

/* ------------------------------------------------------------------ kernels */

/* Escape-time picture of the Mandelbrot set, tinted and cycled by a colour
   offset; rows 0..4 sliders, 5 layer, 6 geometry. */
__kernel void MP_calcPixelMandelbrot(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const int width = params->width;
    const int height = params->height;
    const int py = y + params->y_offset;
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);

    const int mode = (int)params->p[5][0];
    const float opacity = params->p[5][1] * 0.01f;
    const float3 original = (float3)(MP_toUnit(source[i]), MP_toUnit(source[i + 1]), MP_toUnit(source[i + 2]));
    const int layered = params->geometry_needed != 0 || mode > 0 || opacity < 1.0f;
    float w = 1.0f;
    if (params->geometry_needed != 0) {
        w = MP_calcGeometryMethodOpacity(x, py, width, height, 6, params);
        if (w <= 0.0f) {
            dest[i] = (ushort)(original.x * 65535.0f);
            dest[i + 1] = (ushort)(original.y * 65535.0f);
            dest[i + 2] = (ushort)(original.z * 65535.0f);
            return;
        }
    }

    const int limit = (int)(params->p[0][0] * 9984.0f + 16.0f);
    const float zoom = (params->p[1][0] * 9900.0f + 100.0f) / 100.0f;
    const float offset = params->p[2][0] * 2.0f;
    const float cx = params->p[3][0] * 3.3f - 2.3f;
    const float cy = params->p[3][1] * 2.6f - 1.3f;
    float3 k = (float3)(params->p[4][2] + 0.001f, params->p[4][3] + 0.001f, params->p[4][4] + 0.001f);
    float q = fmax(fmax(k.x, k.y), k.z);
    if (q <= 0.0f)
        q = 0.001f;
    const float3 tint = k / q;

    const float xmin = cx - 1.65f / zoom;
    const float xmax = cx + 1.65f / zoom;
    const float pw = (xmax - xmin) / (float)width;
    const float ymin = cy - 1.3f / zoom;
    const float ymax = cy + 1.3f / zoom;
    const float ph = (ymax - ymin) / (float)height;
    float Cy = ymin + (float)py * ph;
    if (fabs(Cy) < ph * 0.5f)
        Cy = 0.0f;
    const float Cx = xmin + (float)x * pw;

    float zx = 0.0f, zy = 0.0f, zx2 = 0.0f, zy2 = 0.0f;
    float rx = 1.0f, ry = 1.0f;
    int n = 0, len = 1, j = 0;
    int escaped = 0;
    while (j < limit) {
        if (zx2 + zy2 >= 4.0f) {
            escaped = 1;
            break;
        }
        float nzy = 2.0f * zx * zy + Cy;
        float nzx = zx2 - zy2 + Cx;
        zx = nzx;
        zy = nzy;
        zx2 = zx * zx;
        zy2 = zy * zy;
        if (fabs(zx - rx) < 1e-8f && fabs(zy - ry) < 1e-8f)
            break;
        if (++n == len) {
            n = 0;
            ++len;
            rx = zx;
            ry = zy;
        }
        ++j;
    }
    float3 effect = (float3)(0.0f);
    if (escaped) {
#ifdef MP_HAVE_DOUBLE
        float v = (float)fmod((double)j / 256.0 + (double)offset, 2.0);
#else
        float v = fmod((float)j / 256.0f + offset, 2.0f);
#endif
        if (v > 1.0f)
            v = 2.0f - v;
        v = 1.0f - v;
        effect = tint * v;
    }

    float3 result = effect;
    if (layered) {
        result = MP_calcLayerMethodOpacity(original, effect, mode, opacity);
        if (w < 1.0f)
            result = original * (1.0f - w) + result * w;
    }
    dest[i] = (ushort)(result.x * 65535.0f);
    dest[i + 1] = (ushort)(result.y * 65535.0f);
    dest[i + 2] = (ushort)(result.z * 65535.0f);
}

/* Exposure weight of the same value everywhere: a weight map of one ushort a
   pixel holding trunc(clamp(p[2][0], 0, 1) * 65534 + 1). */
__kernel void MP_calcPixelHDRaverage(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    float w = params->p[2][0];
    w = w > 0.0f ? (w < 1.0f ? w : 1.0f) : 0.0f;
    dest[(size_t)y * sizex + (size_t)x] = (ushort)(w * MP_HDR_MUL + MP_HDR_ADD);
}

/* Negative: 65535 - v per sample; row 0 layer, row 1 geometry. */
__kernel void MP_calcPixelNegative(const uint sizex, const uint sizey, __global const ushort* source,
                                   __global ushort* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);
    const int mode = (int)params->p[0][0];
    const float opacity = params->p[0][1] * 0.01f;
    if (params->geometry_needed == 0 && mode <= 0 && opacity >= 1.0f) {
        dest[i] = (ushort)(65535 - source[i]);
        dest[i + 1] = (ushort)(65535 - source[i + 1]);
        dest[i + 2] = (ushort)(65535 - source[i + 2]);
        return;
    }
    const float3 original = (float3)(MP_toUnit(source[i]), MP_toUnit(source[i + 1]), MP_toUnit(source[i + 2]));
    float w = 1.0f;
    if (params->geometry_needed != 0)
        w = MP_calcGeometryMethodOpacity(x, y + params->y_offset, params->width, params->height, 1, params);
    float3 result = original;
    if (w > 0.0f) {
        result = MP_calcLayerMethodOpacity(original, 1.0f - original, mode, opacity);
        if (w < 1.0f)
            result = original * (1.0f - w) + result * w;
    }
    dest[i] = (ushort)(result.x * 65535.0f);
    dest[i + 1] = (ushort)(result.y * 65535.0f);
    dest[i + 2] = (ushort)(result.z * 65535.0f);
}
