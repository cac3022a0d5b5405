/* ------------------------------------------------------------------ colour effects */

#define CFX_PIXEL                                                                                                  \
    const int x = get_global_id(0);                                                                                \
    const int y = get_global_id(1);                                                                                \
    if (x >= (int)sizex || y >= (int)sizey)                                                                        \
        return;                                                                                                    \
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);

/* A value on the 0..65535 scale, truncated and bounded. */
inline ushort cfx_write16(float v) { return !(v > 0.0f) ? (ushort)0 : (v >= 65535.0f ? (ushort)65535 : (ushort)(int)v); }

/* trunc(v) AND 65535 of a table index. */
inline int cfx_tableIndex(float v)
{
    if (!(v > 0.0f))
        return v <= -2147483520.0f ? 0 : (((int)v) & 65535);
    return (v >= 2147483520.0f ? 2147483647 : (int)v) & 65535;
}

/* Layered road: blend by mode and opacity against 'base', then the mix by the
   geometry weight. */
inline void cfx_blend(__global ushort* dest, size_t i, float3 base, float3 e, const cg_Layer* L)
{
    float3 c = MP_calcLayerMethodOpacity(base, e, L->mode, L->opacity);
    if (L->w < 1.0f)
        c = L->w * c + (1.0f - L->w) * base;
    cg_store(dest, i, c);
}

inline float cfx_finite(float v) { return isfinite(v) ? v : 0.0f; }

/* Underwater: three 14-bit weights of the picture row; row 0 depth, 1 layer, 2 geometry. */
__kernel void MP_calcPixelUnderWater(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CFX_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 1, 2, x, y, params, dest, i, c0))
        return;
    const int height = params->height > 0 ? params->height : 1;
    const float t = (float)(y + params->y_offset) / (float)height * 0.2f + cfx_finite(params->p[0][0]);
    const uint wR = (uint)(16384 - (int)(MP_clampUnit(t * 1.5f) * 16384.0f));
    const uint wG = (uint)(16384 - (int)(MP_clampUnit((t - 0.25f) * 1.5f) * 16384.0f));
    const uint wB = (uint)(16384 - (int)(MP_clampUnit((t - 0.5f) * 1.5f) * 16384.0f));
    const uint r = ((uint)source[i] * wR) >> 14, g = ((uint)source[i + 1] * wG) >> 14,
               b = ((uint)source[i + 2] * wB) >> 14;
    if (!L.layered) {
        dest[i] = (ushort)r;
        dest[i + 1] = (ushort)g;
        dest[i + 2] = (ushort)b;
        return;
    }
    cfx_blend(dest, i, c0, (float3)(MP_toUnit((ushort)r), MP_toUnit((ushort)g), MP_toUnit((ushort)b)), &L);
}

/* Solarize: luminance times the strength folded like a triangle wave, the pixel's
   own hue at the folded brightness; row 0 strength, 1 layer, 2 geometry. */
__kernel void MP_calcPixelColorSolarize(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CFX_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 1, 2, x, y, params, dest, i, c0))
        return;
    const float g = cfx_finite(params->p[0][0]) * 5.0f + 0.999f;
    const float L0 = params->lumr * c0.x + params->lumg * c0.y + params->lumb * c0.z;
    float l = g * L0;
    if (l >= 2.0f)
        l -= 2.0f;
    if (l >= 2.0f)
        l -= 2.0f;
    float3 e = c0;
    if (l > 0.0f && L0 > 0.0f) {
        const float u = 1.0f / sqrt(c0.x * c0.x + c0.y * c0.y + c0.z * c0.z + 0.001f);
        const float3 n = c0 * u;
        const float F = l > 1.0f ? 2.0f - l : l;
        const float m = fmax(fmax(n.x, n.y), n.z);
        e = n * F / m;
    }
    if (!L.layered) {
        dest[i] = cfx_write16(e.x * 65535.0f);
        dest[i + 1] = cfx_write16(e.y * 65535.0f);
        dest[i + 2] = cfx_write16(e.z * 65535.0f);
        return;
    }
    cfx_blend(dest, i, c0, e, &L);
}

/* The mask curve of spline row 'row' at table entry i (entries are sampled at
   i * 65537 / 2^32): a row of six equal values is that value, any other the curve
   the host solved for the run. */
inline float cfx_mask(int i, int row, STRUCTTYPE struct Params* params)
{
    const float y0 = params->p[row][1];
    int flat = 1;
    for (int k = 1; k < 6; ++k)
        flat = flat && params->p[row][2 * k + 1] == y0;
    if (flat)
        return MP_clampUnit(y0);
    return SPLINECALL((float)i * (65537.0f / 4294967296.0f));
}

/* Grey ink: mixed towards white by the bleach amount under the mask curve; row 0
   amount, 1 mask curve, 2 layer, 3 geometry. */
__kernel void MP_calcPixelColorTint(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CFX_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 2, 3, x, y, params, dest, i, c0))
        return;
    const float t = cfx_finite(params->p[0][0]);
    /* c + v t (white - c): the mix towards white, exact at its neutral ends */
    if (!L.layered) {
        const float R = (float)source[i], G = (float)source[i + 1], B = (float)source[i + 2];
        const float vt =
            cfx_mask(cfx_tableIndex(params->lumr * R + params->lumg * G + params->lumb * B), 1, params) * t;
        dest[i] = cfx_write16(R + vt * (65535.0f - R));
        dest[i + 1] = cfx_write16(G + vt * (65535.0f - G));
        dest[i + 2] = cfx_write16(B + vt * (65535.0f - B));
        return;
    }
    const float vt = cfx_mask(cfx_tableIndex(65535.0f * (params->lumr * c0.x + params->lumg * c0.y + params->lumb * c0.z)),
                              1, params) *
                     t;
    cfx_blend(dest, i, c0, c0 + vt * (1.0f - c0), &L);
}

inline float cfx_redEye(float R, float G, float B, float s)
{
    const float m = (G + B) * 0.5f;
    const float ratio = R / (m > 0.0f ? m : 0.001f);
    if (ratio > s) {
        float w = (ratio - s) * 0.75f;
        if (w > 1.0f)
            w = 1.0f;
        return R * (1.0f - w) + w * (G + B) * 0.5f;
    }
    return R;
}

/* Red-eye: red pulled towards the green-blue mean where it dominates; row 0
   correction, 1 layer, 2 geometry. */
__kernel void MP_calcPixelRedEyes(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CFX_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 1, 2, x, y, params, dest, i, c0))
        return;
    const float s = (1.0f - cfx_finite(params->p[0][0])) * 5.0f;
    if (!L.layered) {
        dest[i] = cfx_write16(cfx_redEye((float)source[i], (float)source[i + 1], (float)source[i + 2], s));
        dest[i + 1] = source[i + 1];
        dest[i + 2] = source[i + 2];
        return;
    }
    cfx_blend(dest, i, c0, (float3)(cfx_redEye(c0.x, c0.y, c0.z, s), c0.y, c0.z), &L);
}
