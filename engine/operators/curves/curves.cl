
/* ------------------------------------------------------------------ curves */

/* Where the processor fronts read 65536-entry tables, these kernels compute the
   entry the pixel would read (the same index, the same formula), so both roads
   give the same picture. The layer helpers are the shared point-operator ones. */

/* Table index of a 0..1 value: trunc(65535 v), bounded to the table. */
inline int cv_index(float v) { return cg_indexUnit(v); }

/* (i / 65535)^e with the quotient taken in double where the device has it. */
inline float cv_powEntry(int i, float e)
{
#ifdef MP_HAVE_DOUBLE
    return (float)pow((double)i * (1.0 / 65535.0), (double)e);
#else
    return pow((float)i * (1.0f / 65535.0f), e);
#endif
}

inline float cv_channelExponent(float slider) { return (1.0f - slider) * 1.99f + 0.005f; }

/* Sepia: mask curve row 0, tone colour row 1; row 2 layer, row 3 geometry. */
__kernel void MP_calcPixelSepia(const uint sizex, const uint sizey, __global const ushort* source,
                                __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 2, 3, x, y, params, dest, i, c))
        return;
    const float kr = params->p[1][2], kg = params->p[1][3], kb = params->p[1][4];
    const float mu = (kr + kg + kb) / 3.0f;
    const float3 t = (float3)(kr - mu + 1.0f, kg - mu + 1.0f, kb - mu + 1.0f);
    const float lum = params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
    const float v = cg_mask(cv_index(lum), 0, params);
    cg_finish(dest, i, c, v * t * lum + c * (1.0f - v), &L);
}

/* One power a channel, indexed by the 16-bit channel value. */
inline void cv_channelPower(__global const ushort* source, __global ushort* dest, size_t i, int x, int y,
                            float3 e, STRUCTTYPE struct Params* params)
{
    const float3 c = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 3, 4, x, y, params, dest, i, c))
        return;
    const float3 v = (float3)(cv_powEntry(source[i], e.x), cv_powEntry(source[i + 1], e.y),
                              cv_powEntry(source[i + 2], e.z));
    cg_finish(dest, i, c, v, &L);
}

/* Gamma per channel: rows 0..2 sliders, 3 layer, 4 geometry. */
__kernel void MP_calcPixelGammaColor(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 e = (float3)(cv_channelExponent(params->p[0][0]), cv_channelExponent(params->p[1][0]),
                              cv_channelExponent(params->p[2][0]));
    cv_channelPower(source, dest, i, x, y, e, params);
}

/* Colour balance: each exponent moved by the other two, limited to 0..4. */
__kernel void MP_calcPixelColorBalance(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float gr = cv_channelExponent(params->p[0][0]);
    const float gg = cv_channelExponent(params->p[1][0]);
    const float gb = cv_channelExponent(params->p[2][0]);
    float3 e = (float3)(gr - (fabs(1.0f - gg) - fabs(1.0f - gb)) * 0.5f, gg - (fabs(1.0f - gr) - fabs(1.0f - gb)) * 0.5f,
                        gb - (fabs(1.0f - gr) - fabs(1.0f - gg)) * 0.5f);
    e.x = !(e.x > 0.0f) ? 0.0f : (e.x > 4.0f ? 4.0f : e.x);
    e.y = !(e.y > 0.0f) ? 0.0f : (e.y > 4.0f ? 4.0f : e.y);
    e.z = !(e.z > 0.0f) ? 0.0f : (e.z > 4.0f ? 4.0f : e.z);
    cv_channelPower(source, dest, i, x, y, e, params);
}

/* Gradation: the curve of row 0 over luminance as a gain; row 1 layer, row 2
   geometry. The processor's per-pixel luminance weights come from a pre-pass the
   device does not run, so the compute back end keeps those runs on the processor. */
__kernel void MP_calcPixelGradationLagrange(const uint sizex, const uint sizey, __global const ushort* source,
                                            __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 1, 2, x, y, params, dest, i, c))
        return;
    const int n = cv_index(params->lumr * c.x + params->lumg * c.y + params->lumb * c.z);
    const float g = n == 0 ? 0.0f : cg_mask(n, 0, params) / ((float)n * (1.0f / 65535.0f));
    cg_finish(dest, i, c, fmin(c * g, (float3)(1.0f)), &L);
}

/* Posterize: luminance index in integers, gain ((x - fmod(x, q)) / x) 0.99 + 0.005;
   row 0 steps, row 1 layer, row 2 geometry. */
__kernel void MP_calcPixelPosterize(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 1, 2, x, y, params, dest, i, c))
        return;
    const float q = (0.3f - MP_clampUnit(params->p[0][0]) * 0.3f) * 0.99f + 0.005f;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    int n = (wr * source[i] + wg * source[i + 1] + wb * source[i + 2]) >> 14;
    n = n < 0 ? 0 : (n > 65535 ? 65535 : n);
    float g = 0.0f;
    if (n > 0) {
#ifdef MP_HAVE_DOUBLE
        const double xd = (double)n / 65535.0;
        const float m = (float)fmod(xd, (double)q);
        g = (float)((xd - m) / xd * 0.99 + 0.005);
#else
        const float xf = (float)n / 65535.0f;
        g = (xf - fmod(xf, q)) / xf * 0.99f + 0.005f;
#endif
    }
    if (!L.layered) {
        for (int k = 0; k < 3; ++k)
            dest[i + k] = (ushort)(int)fmin(65535.0f, (float)source[i + k] * g);
        return;
    }
    const float gu = g * (1.0f / 65535.0f);
    const float3 e = (float3)(fmin(1.0f, (float)source[i] * gu), fmin(1.0f, (float)source[i + 1] * gu),
                              fmin(1.0f, (float)source[i + 2] * gu));
    cg_finish(dest, i, c, e, &L);
}

/* Hue-selective saturation: rows 0..7 the reference weights, 8 layer, 9 geometry. */
inline float cv_ipow(float a, int n)
{
    float r = 1.0f;
    for (int k = 0; k < n; ++k)
        r *= a;
    return r;
}

inline float cv_limit(float v) { return v > 1.0f ? 1.0f : (v < 0.001f ? 0.001f : v); }

__kernel void MP_calcPixelColorPalette(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 8, 9, x, y, params, dest, i, c))
        return;
    const float ref[8][3] = {{1.0f, 0.01f, 0.01f}, {1.0f, 0.5f, 0.01f},  {1.0f, 1.0f, 0.01f}, {0.01f, 1.0f, 0.01f},
                             {0.01f, 1.0f, 1.0f},  {0.01f, 0.01f, 1.0f}, {1.0f, 0.01f, 1.0f}, {1.0f, 0.05f, 0.5f}};
    const int pw[8] = {4, 12, 12, 3, 7, 2, 12, 12};
    float3 nv = c + 0.001f;
    nv = nv / sqrt(nv.x * nv.x + nv.y * nv.y + nv.z * nv.z);
    float sadd = 0.0f;
    for (int k = 0; k < 8; ++k) {
        float3 r = (float3)(ref[k][0], ref[k][1], ref[k][2]);
        const float len = sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
        r = r / len;
        const float d = fabs(nv.x - r.x) + fabs(nv.y - r.y) + fabs(nv.z - r.z);
        sadd += (params->p[k][0] * 2.0f - 1.0f) * cv_ipow(1.0f - 0.3333f * d, pw[k]);
    }
    const float mx = fmax(fmax(c.x, c.y), c.z);
    const float mn = fmin(fmin(c.x, c.y), c.z);
    float h = 0.0f, s = 0.0f, v = 0.0f;
    if (mx > 0.0f) {
        float delta = mx - mn;
        if (!(delta > 0.0f))
            delta = 0.001f;
        v = mx;
        s = delta / mx;
        if (c.x == mx)
            h = (c.y - c.z) / delta;
        else if (c.y == mx)
            h = 2.0f + (c.z - c.x) / delta;
        else
            h = 4.0f + (c.x - c.y) / delta;
        h *= 60.0f;
        if (h < 0.0f)
            h += 360.0f;
    }
    const float s1 = cv_limit(s + sqrt(s) * sadd);
    const float h6 = h / 60.0f;
    const float fi = floor(h6);
    const float f = h6 - fi;
    const float p = v * (1.0f - s1), q = v * (1.0f - s1 * f), t = v * (1.0f - s1 * (1.0f - f));
    float3 e = c;
    switch ((int)fi) {
    case 0: e = (float3)(v, t, p); break;
    case 1: e = (float3)(q, v, p); break;
    case 2: e = (float3)(p, v, t); break;
    case 3: e = (float3)(p, q, v); break;
    case 4: e = (float3)(t, p, v); break;
    case 5: e = (float3)(v, p, q); break;
    default: break;
    }
    cg_finish(dest, i, c, e, &L);
}

/* ------------------------------------------------------------------ relief lights */

/* The luminance taken as a relief: its slope from the record's superquadric window
   (rows cut at the top and bottom, columns cut or wrapped in panorama mode), the
   cosine between the slope's normal and the light, and the light factor the
   processor reads from its power table at that cosine. Looks: 0 light tuner
   (Gaussian axis weights, gradient scale 1, light at half scale), 1 wax picture and
   2 foil (weights r / (|k| + 1), gradient scale 10). In a stripe the window rows are
   the picture rows y_offset.. of the buffer; the overlap covers the radius. */

inline float cv_axisWeight(int k, int r, int look)
{
    const float sign = k > 0 ? 1.0f : (k < 0 ? -1.0f : 0.0f);
    const float fk = (float)k;
    if (look == 0) {
        const float r2 = (float)r * (float)r;
        return sign * exp(-(fk * fk) / r2) / (3.1415927f * r2);
    }
    return sign * (float)r / (fabs(fk) + 1.0f);
}

/* Fixed-point luminance of a sample on the 0..1 scale, as the processor's plane. */
inline float cv_planeAt(__global const ushort* p, int wr, int wg, int wb)
{
    return (float)(((int)p[0] * wr + (int)p[1] * wg + (int)p[2] * wb) >> 14) * (1.0f / 65535.0f);
}

inline void cv_reliefLight(const uint sizex, const uint sizey, __global const ushort* source, __global ushort* dest,
                           STRUCTTYPE struct Params* params, int look)
{
    CG_PIXEL
    const int py = y + params->y_offset;
    const float3 c = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 3, 4, x, y, params, dest, i, c))
        return;
    const float rf = params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    const int r = !(rf >= 1.0f) ? 1 : (rf >= 50.0f ? 50 : (int)rf);
    const float e = params->p[1][0] * 2.0f + 0.001f;
    const float ls = look == 0 ? 0.5f : 1.0f;
    const float lx = (params->p[2][0] - 0.5f) * ls, ly = (params->p[2][1] - 0.5f) * ls, lz = 0.1f;
    const float ll = sqrt(lx * lx + ly * ly + lz * lz);
    const float scale = look == 0 ? 1.0f : 10.0f;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const float L0 = (params->lumr * source[i] + params->lumg * source[i + 1] + params->lumb * source[i + 2]) / 65535.0f;
    const int pano = params->panoramamode == 1;
    const int w = (int)sizex;
    float Dx = 0.0f, Dy = 0.0f, Ax = 0.0f, Ay = 0.0f;
    const int ky0 = -py > -r ? -py : -r;
    const int ky1 = py + r >= params->height - 1 ? params->height - 1 - py : r;
    for (int ky = ky0; ky <= ky1; ++ky) {
        int hw = params->lx[500 + ky];
        if (hw < 0)
            continue;
        if (hw > r + 1)
            hw = r + 1;
        const float wy = cv_axisWeight(ky, r, look);
        __global const ushort* row = source + 3 * ((size_t)(py + ky - params->y_offset) * (size_t)sizex);
        int n;
        if (!pano) {
            const int kx0 = -hw > -x ? -hw : -x;
            const int kx1 = x + hw >= w - 1 ? w - 1 - x : hw;
            for (int kx = kx0; kx <= kx1; ++kx) {
                const float d = L0 - cv_planeAt(row + 3 * (x + kx), wr, wg, wb);
                Dx += cv_axisWeight(kx, r, look) * d;
                Dy += wy * d;
                Ax += fabs(cv_axisWeight(kx, r, look));
            }
            n = kx1 - kx0 + 1;
        } else {
            for (int kx = -hw; kx <= hw; ++kx) {
                int col = (x + kx) % w;
                col = col < 0 ? col + w : col;
                const float d = L0 - cv_planeAt(row + 3 * col, wr, wg, wb);
                Dx += cv_axisWeight(kx, r, look) * d;
                Dy += wy * d;
                Ax += fabs(cv_axisWeight(kx, r, look));
            }
            n = 2 * hw + 1;
        }
        Ay += (float)n * fabs(wy);
    }
    if (Ax > 0.0f)
        Dx = Dx * scale / Ax;
    if (Ay > 0.0f)
        Dy = Dy * scale / Ay;
#ifdef MP_HAVE_DOUBLE
    const float cs = (float)(((double)Dx * lx + (double)Dy * ly + lz) /
                             (sqrt((double)Dx * Dx + (double)Dy * Dy + 1.0) * ll));
#else
    const float cs = (Dx * lx + Dy * ly + lz) / (sqrt(Dx * Dx + Dy * Dy + 1.0f) * ll);
#endif
    const float f = (1.0f + e / 2.0f) * cg_powEntry(cg_indexUnit(fabs(cs)), e);
    if (look == 0 && !L.layered) {
        /* The tuner's plain road scales the 16-bit values themselves. */
        dest[i] = cg_write16((float)source[i] * f);
        dest[i + 1] = cg_write16((float)source[i + 1] * f);
        dest[i + 2] = cg_write16((float)source[i + 2] * f);
        return;
    }
    const float3 effect = look == 2 ? fmax(c, (float3)(f)) : c * f;
    cg_finish(dest, i, c, effect, &L);
}

/* Light tuner: row 0 radius, 1 light sharpness, 2 light position, 3 layer, 4 geometry. */
__kernel void MP_calcPixelLightTuner(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    cv_reliefLight(sizex, sizey, source, dest, params, 0);
}

/* Wax picture: the same rows. */
__kernel void MP_calcPixelWaxPaint(const uint sizex, const uint sizey, __global const ushort* source,
                                   __global ushort* dest, STRUCTTYPE struct Params* params)
{
    cv_reliefLight(sizex, sizey, source, dest, params, 1);
}

/* Foil: row 0 details, 1 transparency, 2 light position, 3 layer, 4 geometry. */
__kernel void MP_calcPixelPlastics(const uint sizex, const uint sizey, __global const ushort* source,
                                   __global ushort* dest, STRUCTTYPE struct Params* params)
{
    cv_reliefLight(sizex, sizey, source, dest, params, 2);
}
