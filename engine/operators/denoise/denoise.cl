
/* ------------------------------------------------------------------ denoise operators
   Each kernel repeats its processor front's arithmetic step for step (the same
   single-precision operations in the same order), so both roads give the same
   picture. */

/* Luminance of a pixel on the 16-bit scale with the fixed-point weights
   trunc(lum * 16384), kept to 16 bits as the processor's luminance plane keeps it. */
inline int dn_luminance16(__global const ushort* source, size_t i, int wr, int wg, int wb)
{
    return (int)(ushort)((source[i] * wr + source[i + 1] * wg + source[i + 2] * wb) >> 14);
}

/* Min-max denoise: rows 0 strength, 1 mask curve, 2 layer, 3 geometry. The
   processor reads the 3 x 3 luminances from a plane it computes first; the kernel
   computes the nine from the picture. */
__kernel void MP_calcPixelDeNoiseMinMax(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const int w = params->width, h = params->height;
    const int py = y + params->y_offset;
    const float p0 = params->p[0][0];
    const float u = !(p0 > 0.0f) ? 0.0f : (p0 > 1.0f ? 1.0f : p0);
#ifdef MP_HAVE_DOUBLE
    /* Fourth roots as two square roots in double precision (correctly rounded on
       every device), rounded once to single precision: the value of powf(v, 0.25f),
       without a general power per work item. */
    const float s = (float)sqrt(sqrt((double)u)) * 0.99f;
    const float s14 = (float)sqrt(sqrt((double)s));
#else
    const float s = pow(u, 0.25f) * 0.99f;
    const float s14 = pow(s, 0.25f);
#endif
    const float s4 = ((s * s) * s) * s;
    const int wr = (int)(params->lumr * 16384.0f);
    const int wg = (int)(params->lumg * 16384.0f);
    const int wb = (int)(params->lumb * 16384.0f);

    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 2, 3, x, y, params, dest, i, c0))
        return;

    const int pano = params->panoramamode == 1;
    const int rows[3] = {MP_bufferRow(py > 0 ? py - 1 : 0, sizey, params), y,
                         MP_bufferRow(py < h - 1 ? py + 1 : h - 1, sizey, params)};
    const int cols[3] = {MP_windowColumn(x - 1, w, pano), x, MP_windowColumn(x + 1, w, pano)};
    int lo = 65535, hi = 0, sum = 0;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            const int v = dn_luminance16(source, 3 * ((size_t)rows[r] * sizex + (size_t)cols[k]), wr, wg, wb);
            lo = min(lo, v);
            hi = max(hi, v);
            sum += v;
        }
    const int L0 = dn_luminance16(source, i, wr, wg, wb);
    float g = 1.0f;
    if (L0 != 0 && hi - lo >= 1) {
        float f = (float)(hi - lo) * (1.0f / 65535.0f) * (1.0f + 10.0f * (1.0f - s4));
        f = f < 1.0f ? f : 1.0f;
        const float q = (float)sum * 0.111111f / ((float)L0 + 0.001f);
        g = (f + q * (1.0f - f)) * s14 + (1.0f - s14);
    }
    const float v = MP_curveTableEntry(L0, 1, params);
    if (!L.layered) {
        for (int c = 0; c < 3; ++c) {
            const float cs = (float)source[i + c];
            const float o = v * (g * cs) + (1.0f - v) * cs;
            dest[i + c] = (ushort)(o >= 65535.0f ? 65535 : (o > 0.0f ? (int)o : 0));
        }
        return;
    }
    const float v1 = 1.0f - v;
    const float3 e = (float3)(v * (g * c0.x) + v1 * c0.x, v * (g * c0.y) + v1 * c0.y, v * (g * c0.z) + v1 * c0.z);
    cg_finish(dest, i, c0, e, &L);
}
