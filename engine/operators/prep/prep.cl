
/* ------------------------------------------------------------------ preparation operators
   Colour-space conversion, the two exposure shifts, median, sharpen and the HD patch
   operators. Each kernel repeats its processor front's arithmetic step for step (the
   same single-precision operations in the same order, the same bounds on the
   parameter rows), so both roads give the same picture. Neighbourhood reads use
   the picture's rows (y + y_offset) and are then kept inside the buffer: on the
   stripe road a row outside the window only feeds rows that are not kept. */

inline float prep_unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

/* 0..1 to 16 bits, truncating; the product in double precision as on the processor. */
inline ushort prep_to16(float v)
{
#ifdef MP_HAVE_DOUBLE
    return (ushort)(int)((double)v * 65535.0);
#else
    return (ushort)(int)(v * 65535.0f);
#endif
}

inline int prep_tableIndex(float v)
{
    const float s = v * 65535.0f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : (int)s);
}

/* The mask curve at table index i, as the processor's curve table holds it: the
   host-solved coefficients at i * 65537 / 2^32, summed in the table's order. */
inline float prep_maskAt(int i, STRUCTTYPE struct Params* params)
{
    const float x = (float)i * (65537.0f / 4294967296.0f);
    int k = 1;
    for (int s = 2; s <= 6; ++s)
        if (x >= params->xp[s])
            k = s;
    const float t = x - params->xp[k];
    const float v = params->a[k] + params->b[k] * t + params->c[k] * (t * t) + params->d[k] * ((t * t) * t);
    return MP_clampUnit(v);
}

inline int prep_layerMode(STRUCTTYPE struct Params* params, int row)
{
    const float m = params->p[row][0];
    return (m > 0.0f && m < 43.0f) ? (int)m : 0;
}

/* Blend by mode and opacity (clamped), then the mix with the base by the mask weight. */
inline float3 prep_blend(float3 c0, float3 e, int mode, float opacity, float g)
{
    float3 r = MP_calcLayerMethodOpacity(c0, e, mode, opacity);
    if (g < 1.0f) {
        const float v = 1.0f - g;
        r = (float3)(g * r.x + v * c0.x, g * r.y + v * c0.y, g * r.z + v * c0.z);
    }
    return r;
}

inline void prep_store(__global ushort* dest, size_t i, float3 c)
{
    dest[i] = prep_to16(c.x);
    dest[i + 1] = prep_to16(c.y);
    dest[i + 2] = prep_to16(c.z);
}

inline float3 prep_unitPixel(__global const ushort* source, size_t i)
{
    return (float3)(MP_toUnit(source[i]), MP_toUnit(source[i + 1]), MP_toUnit(source[i + 2]));
}

/* ------------------------------------------------------------------ colour-space conversion */
__kernel void MP_calcPixelColorSpaceConversion(const uint sizex, const uint sizey, __global const ushort* source,
                                               __global ushort* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    long m[9], n[9];
    for (int i = 0; i < 9; ++i) {
        const float a = params->p[3][i], b = params->p[4][i];
        m[i] = (long)((isfinite(a) ? fmax(-64.0f, fmin(64.0f, a)) : 0.0f) * 1024.0f);
        n[i] = (long)((isfinite(b) ? fmax(-64.0f, fmin(64.0f, b)) : 0.0f) * 1024.0f);
    }
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);
    const long r = source[i], g = source[i + 1], b = source[i + 2];
    const long X = (m[0] * r + m[1] * g + m[2] * b) >> 8;
    const long Y = (m[3] * r + m[4] * g + m[5] * b) >> 8;
    const long Z = (m[6] * r + m[7] * g + m[8] * b) >> 8;
    for (int c = 0; c < 3; ++c) {
        const long v = n[3 * c] * X + n[3 * c + 1] * Y + n[3 * c + 2] * Z;
        dest[i + c] = (ushort)(v < 0 ? 0 : (v < ((long)1 << 28) ? v >> 12 : 65535));
    }
}

/* ------------------------------------------------------------------ exposure shifts */
__kernel void MP_calcPixelReExposePicture(const uint sizex, const uint sizey, __global const ushort* source,
                                          __global ushort* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const float oldEv = 1.0f - prep_unitRow(params->p[0][0]) + 0.5f;
    const float newEv = 1.0f - prep_unitRow(params->p[1][0]) + 0.5f;
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);
#ifdef MP_HAVE_DOUBLE
    const float m = (float)pow((double)oldEv, 1.3);
    const float n = (float)pow((double)newEv, 1.3);
    const float e = n * (1.0f / m);
    for (int c = 0; c < 3; ++c) {
        const double v = pow((double)source[i + c] / 65535.0, (double)e) * 65535.0;
        dest[i + c] = (ushort)(v >= 65535.0 ? 65535 : (v > 0.0 ? (int)v : 0));
    }
#else
    const float e = pow(newEv, 1.3f) * (1.0f / pow(oldEv, 1.3f));
    for (int c = 0; c < 3; ++c) {
        const float v = pow((float)source[i + c] / 65535.0f, e) * 65535.0f;
        dest[i + c] = (ushort)(v >= 65535.0f ? 65535 : (v > 0.0f ? (int)v : 0));
    }
#endif
}

__kernel void MP_calcPixelSyntheticExposePicture(const uint sizex, const uint sizey, __global const ushort* source,
                                                 __global ushort* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const float v = prep_unitRow(params->p[0][0]);
    const int brighten = v > 0.5f;
    const float a = brighten ? (v - 0.5f) * 2.0f : (0.5f - v) * 2.0f;
    const float e = brighten ? 1.0f / (2.0f * a + 1.0f) : 2.0f * a + 1.0f;
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);
    const float3 c = prep_unitPixel(source, i);
    const float L = c.x * params->lumr + c.y * params->lumg + c.z * params->lumb;
    const int index = prep_tableIndex(L + 0.001f);
#ifdef MP_HAVE_DOUBLE
    const float g = (float)pow((double)index / 65535.0, (double)(e - 1.0f));
#else
    const float g = pow((float)index / 65535.0f, e - 1.0f);
#endif
    const float ch[3] = {c.x, c.y, c.z};
    for (int k = 0; k < 3; ++k) {
        float o;
        if (brighten) {
            o = ch[k] * g + a * 0.5f;
            o = o < 1.0f ? o : 1.0f;
        } else {
            o = ch[k] * g - a * 0.125f;
            o = o > 0.0f ? o : 0.0f;
        }
        dest[i + k] = prep_to16(o);
    }
}

/* ------------------------------------------------------------------ median denoise
   rows 0 median share, 1 mask curve, 2 layer, 3 geometry */
inline ushort prep_median9u(ushort* v)
{
#define PREP_CX(a, b)                                                                                                \
    {                                                                                                                \
        const ushort lo = min(v[a], v[b]);                                                                           \
        const ushort hi = max(v[a], v[b]);                                                                           \
        v[a] = lo;                                                                                                   \
        v[b] = hi;                                                                                                   \
    }
    PREP_CX(1, 2) PREP_CX(4, 5) PREP_CX(7, 8) PREP_CX(0, 1) PREP_CX(3, 4) PREP_CX(6, 7) PREP_CX(1, 2) PREP_CX(4, 5)
    PREP_CX(7, 8) PREP_CX(0, 3) PREP_CX(5, 8) PREP_CX(4, 7) PREP_CX(3, 6) PREP_CX(1, 4) PREP_CX(2, 5) PREP_CX(4, 7)
    PREP_CX(4, 2) PREP_CX(6, 4) PREP_CX(4, 2)
#undef PREP_CX
    return v[4];
}

__kernel void MP_calcPixelDeNoiseMedian(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const int w = params->width, h = params->height;
    const int py = y + params->y_offset;
    const float f = prep_unitRow(params->p[0][0]);
    const int mode = prep_layerMode(params, 2);
    const float opacity = params->p[2][1] * 0.01f;
    const int layered = params->geometry_needed != 0 || mode > 0 || opacity < 1.0f;
    const int pano = params->panoramamode == 1;
    const int rows[3] = {MP_bufferRow(py > 0 ? py - 1 : 0, sizey, params), y,
                         MP_bufferRow(py < h - 1 ? py + 1 : h - 1, sizey, params)};
    const int cols[3] = {MP_windowColumn(x - 1, w, pano), x, MP_windowColumn(x + 1, w, pano)};
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);
    if (!layered) {
        float e[3];
        const float cs[3] = {(float)source[i], (float)source[i + 1], (float)source[i + 2]};
        for (int c = 0; c < 3; ++c) {
            ushort v[9];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    v[3 * r + k] = source[3 * ((size_t)rows[r] * sizex + (size_t)cols[k]) + c];
            const float md = (float)prep_median9u(v);
            e[c] = md * f + cs[c] * (1.0f - f);
        }
        const float L = cs[1] * params->lumg + cs[0] * params->lumr + cs[2] * params->lumb;
        const int idx = !(L > 0.0f) ? 0 : (L >= 65535.0f ? 65535 : (int)L);
        const float mv = prep_maskAt(idx, params);
        for (int c = 0; c < 3; ++c) {
            if (mv < 1.0f) {
                /* The mix with the centre in double, as on the processor: a median
                   share of 0 then gives the centre back value for value. */
#ifdef MP_HAVE_DOUBLE
                const double m = (double)mv * (double)e[c] + (1.0 - (double)mv) * (double)cs[c];
                dest[i + c] = (ushort)(m >= 65535.0 ? 65535 : (m > 0.0 ? (int)m : 0));
#else
                const float m = cs[c] + mv * (e[c] - cs[c]);
                dest[i + c] = (ushort)(m >= 65535.0f ? 65535 : (m > 0.0f ? (int)m : 0));
#endif
                continue;
            }
            dest[i + c] = (ushort)(e[c] >= 65535.0f ? 65535 : (e[c] > 0.0f ? (int)e[c] : 0));
        }
        return;
    }
    const float3 c0 = prep_unitPixel(source, i);
    float g = 1.0f;
    if (params->geometry_needed != 0) {
        g = MP_calcGeometryMethodOpacity(x, py, w, h, 3, params);
        if (!(g > 0.0f)) {
            prep_store(dest, i, c0);
            return;
        }
    }
    const float cs[3] = {c0.x, c0.y, c0.z};
    float e[3];
    for (int c = 0; c < 3; ++c) {
        ushort v[9];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                v[3 * r + k] = source[3 * ((size_t)rows[r] * sizex + (size_t)cols[k]) + c];
        /* The order of the 16-bit values is the order of their 0..1 fractions. */
        const float md = MP_toUnit(prep_median9u(v));
        e[c] = md * f + cs[c] * (1.0f - f);
    }
    const float L = c0.y * params->lumg + c0.x * params->lumr + c0.z * params->lumb;
    const float mv = prep_maskAt(prep_tableIndex(L), params);
    if (mv < 1.0f)
        for (int c = 0; c < 3; ++c)
            e[c] = mv * e[c] + (1.0f - mv) * cs[c];
    prep_store(dest, i, prep_blend(c0, (float3)(e[0], e[1], e[2]), mode, opacity, g));
}

/* ------------------------------------------------------------------ sharpen
   rows 0 strength, 1 mask curve, 2 layer, 3 geometry */
inline int prep_lum14(__global const ushort* source, int bx, int by, uint sizex, int wr, int wg, int wb)
{
    const size_t i = 3 * ((size_t)by * sizex + (size_t)bx);
    return ((int)source[i] * wr + (int)source[i + 1] * wg + (int)source[i + 2] * wb) >> 14;
}

__kernel void MP_calcPixelSharpen(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const int w = params->width, h = params->height;
    const int py = y + params->y_offset;
    const float s = prep_unitRow(params->p[0][0]);
    const int mode = prep_layerMode(params, 2);
    const float opacity = params->p[2][1] * 0.01f;
    const int layered = params->geometry_needed != 0 || mode > 0 || opacity < 1.0f;
    const int pano = params->panoramamode == 1;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);
    const float3 c = prep_unitPixel(source, i);
    float g = 1.0f;
    if (layered && params->geometry_needed != 0) {
        g = MP_calcGeometryMethodOpacity(x, py, w, h, 3, params);
        if (!(g > 0.0f)) {
            prep_store(dest, i, c);
            return;
        }
    }
    const int rows[3] = {MP_bufferRow(py > 0 ? py - 1 : 0, sizey, params), y,
                         MP_bufferRow(py < h - 1 ? py + 1 : h - 1, sizey, params)};
    const int cols[3] = {MP_windowColumn(x - 1, w, pano), x, MP_windowColumn(x + 1, w, pano)};
    const int Lc = prep_lum14(source, x, y, sizex, wr, wg, wb);
    int lo = Lc, hi = Lc;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            const int l = prep_lum14(source, cols[k], rows[r], sizex, wr, wg, wb);
            lo = min(lo, l);
            hi = max(hi, l);
        }
    float3 e = c;
    if (hi > lo && Lc > 0) {
        float q = (float)(hi - lo) * 20.0f / 65535.0f;
        q = q < 1.0f ? q : 1.0f;
        const float num = q * (float)(Lc - (lo >> 1));
        const float den = (float)((hi >> 1) - (lo >> 1) + 32768) * (float)Lc / 65535.0f;
        const float fct = (1.0f - s) + s * (num / den + (1.0f - q));
        e = (float3)(c.x * fct, c.y * fct, c.z * fct);
    }
    const float gm = prep_maskAt(Lc, params);
    const float v = 1.0f - gm;
    const float3 o = (float3)(c.x * v + e.x * gm, c.y * v + e.y * gm, c.z * v + e.z * gm);
    if (!layered)
        prep_store(dest, i, (float3)(MP_clampUnit(o.x), MP_clampUnit(o.y), MP_clampUnit(o.z)));
    else
        prep_store(dest, i, prep_blend(c, o, mode, opacity, g));
}

/* ------------------------------------------------------------------ HD patch operators
   rows 0 strength, 1 quality; mask curve, layer and geometry rows per kernel. The
   patch and candidate colours are the plane values the processor builds: channel
   times the single-precision 1/65535, luminance (lumr R + lumg G) + lumb B. */
#define PREP_LUM_DENOISE 0
#define PREP_LUM_SHARPEN 1
#define PREP_CHROMA_DENOISE 2
#define PREP_CHROMA_SHARPEN 3

/* Spatial patch weights exp(-(dx^2 + dy^2)) at squared distances 0, 1, 2, 4 (the
   diamonds of radius 1 and 2 hold no others), single precision. */
inline float prep_spatial(int d2)
{
    return d2 == 0 ? 1.0f : (d2 == 1 ? 0.36787944f : (d2 == 2 ? 0.13533528f : 0.01831564f));
}

inline float prep_plane(__global const ushort* source, int px, int py, int c, uint sizex, uint sizey,
                        STRUCTTYPE struct Params* params)
{
    const size_t i = 3 * ((size_t)MP_bufferRow(py, sizey, params) * sizex + (size_t)px);
    const float k = 1.0f / 65535.0f;
    if (c < 3)
        return (float)source[i + c] * k;
    const float R = (float)source[i] * k, G = (float)source[i + 1] * k, B = (float)source[i + 2] * k;
    return (params->lumr * R + params->lumg * G) + params->lumb * B;
}

inline float prep_patchWeight(float D, float k, int lumDenoise)
{
    const int i = !(D > 0.0f) ? 0 : (D >= 65535.0f ? 65535 : (int)D);
    const float x = (float)i;
    const float c = 1.0f / 65535.0f;
    if (lumDenoise)
        return exp(-(x * (x * c) * c) * k);
    const float xc = x * c;
    return exp(-(xc * xc) * k);
}

inline void prep_patch(const uint sizex, const uint sizey, __global const ushort* source, __global ushort* dest,
                       STRUCTTYPE struct Params* params, int kind, int kernelTab, int searchBase, int splineRow,
                       int comboRow, int geometryRow)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const int w = params->width, h = params->height;
    const int py = y + params->y_offset;
    const int chroma = kind >= PREP_CHROMA_DENOISE;
    const float s = prep_unitRow(params->p[0][0]);
    const float psf = prep_unitRow(params->previewscalingfactor);
    const float noisefaktor = (s * s) * psf;
    const int q = (int)(prep_unitRow(params->p[1][0]) * 9.0f + 0.1f);
    /* kernelTab: 0 = HD (1, 1, 2, ...), 1 = always 1, 2 = always 2 */
    const int K = kernelTab == 0 ? (q < 2 ? 1 : 2) : kernelTab;
    const int L = searchBase + q;
    const float root = sqrt(1.0f - psf);
    float hh;
    if (chroma)
        hh = 0.000001f + 0.27f * noisefaktor * (1.0f - root);
    else if (kind == PREP_LUM_SHARPEN)
        hh = (1.0f - root) * (noisefaktor * 0.09f) + 0.000001f;
    else
        hh = 1e-6f + 0.09f * noisefaktor * (1.0f - root);
    const float kk = 1.0f / (hh * hh);
    const int mode = prep_layerMode(params, comboRow);
    const float opacity = params->p[comboRow][1] * 0.01f;
    const int layered = params->geometry_needed != 0 || mode > 0 || opacity < 1.0f;
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);
    const float3 c0 = (float3)(prep_plane(source, x, py, 0, sizex, sizey, params),
                               prep_plane(source, x, py, 1, sizex, sizey, params),
                               prep_plane(source, x, py, 2, sizex, sizey, params));
    float g = 1.0f;
    if (layered && params->geometry_needed != 0) {
        g = MP_calcGeometryMethodOpacity(x, py, w, h, geometryRow, params);
        if (!(g > 0.0f)) {
            prep_store(dest, i, c0);
            return;
        }
    }
    const int lumDenoise = kind == PREP_LUM_DENOISE;
    float SW[3] = {0.0f, 0.0f, 0.0f}, SC[3] = {0.0f, 0.0f, 0.0f};
    const int planes = chroma ? 3 : 1;
    const int interior = x - L - K >= 0 && x + L + K < w && py - L - K >= 0 && py + K + L < h;
    int KxStart = -K, KxEnd = K, KyStart = -K, KyEnd = K;
    float S = 0.0f, Tw;
    if (!interior) {
        KxStart = max(-K, -x);
        KxEnd = min(K, w - 1 - x);
        KyStart = max(-K, -py);
        KyEnd = min(K, h - 1 - py);
        for (int dy = KyStart; dy <= KyEnd; ++dy) {
            const int kl = K - abs(dy);
            for (int dx = max(KxStart, -kl); dx <= min(KxEnd, kl); ++dx)
                S = S + prep_spatial(dx * dx + dy * dy);
        }
    }
    {
        const float w00 = 1.0f, w01 = prep_spatial(1), w11 = prep_spatial(2), w02 = prep_spatial(4);
        Tw = K == 1 ? w00 + 4.0f * w01 : ((w00 + 4.0f * w01) + 4.0f * w11) + 4.0f * w02;
    }
    const float norm = 65535.0f / Tw;
    const int LyStart = interior ? -L : max(0, py + KyStart - L) - (py + KyStart);
    const int LyEnd = interior ? L : min(h - 1, py + KyEnd + L) - (py + KyEnd);
    for (int v = LyStart; v <= LyEnd; ++v) {
        const int Lym = py + v;
        const int ll = L - abs(v);
        const int u0 = interior ? -ll : max(-ll, -(x + KxStart));
        const int u1 = interior ? ll : min(ll, w - 1 - x - KxEnd);
        for (int u = u0; u <= u1; ++u) {
            const int Lxm = x + u;
            float Wc[3];
            for (int c = 0; c < planes; ++c) {
                const int pc = chroma ? c : 3;
                float sum = 0.0f;
                for (int dy = KyStart; dy <= KyEnd; ++dy) {
                    const int kl = K - abs(dy);
                    for (int dx = max(KxStart, -kl); dx <= min(KxEnd, kl); ++dx) {
                        const float d = prep_plane(source, Lxm + dx, Lym + dy, pc, sizex, sizey, params) -
                                        prep_plane(source, x + dx, py + dy, pc, sizex, sizey, params);
                        const float wt = prep_spatial(dx * dx + dy * dy);
                        float wn;
                        if (!interior)
                            wn = wt;
                        else
                            wn = chroma ? wt * 65535.0f / Tw : wt * norm;
                        sum = sum + wn * (d * d);
                    }
                }
                float D;
                if (interior)
                    D = sum;
                else
                    D = chroma ? 65535.0f * sum / S : -((-65535.0f / S) * sum);
                Wc[c] = prep_patchWeight(D, kk, lumDenoise);
            }
            for (int c = 0; c < 3; ++c) {
                const float Wt = Wc[chroma ? c : 0];
                if (chroma || c == 0)
                    SW[c] = SW[c] + Wt;
                SC[c] = SC[c] + Wt * prep_plane(source, Lxm, Lym, c, sizex, sizey, params);
            }
        }
    }
    const float cc[3] = {c0.x, c0.y, c0.z};
    const float lum0 = chroma ? (params->lumr * cc[0] + params->lumg * cc[1]) + params->lumb * cc[2]
                              : prep_plane(source, x, py, 3, sizex, sizey, params);
    const float mv = prep_maskAt(prep_tableIndex(lum0), params);
    float out[3];
    if (kind == PREP_LUM_DENOISE) {
        const float sv = mv / SW[0];
        for (int c = 0; c < 3; ++c)
            out[c] = sv * SC[c] + (1.0f - mv) * cc[c];
    } else if (kind == PREP_LUM_SHARPEN) {
        const float r = 1.0f / SW[0];
        for (int c = 0; c < 3; ++c) {
            const float E = SC[c] * r;
            const float x1 = 2.0f * cc[c] - E;
            const float x2 = x1 + 0.2f * (x1 - cc[c]);
            out[c] = cc[c] * (1.0f - mv) + x2 * mv;
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            const float avg = SC[c] / SW[c];
            const float e = kind == PREP_CHROMA_SHARPEN ? 2.0f * cc[c] - avg : avg;
            out[c] = mv * e + (1.0f - mv) * cc[c];
        }
    }
    const float3 o = (float3)(out[0], out[1], out[2]);
    if (!layered)
        prep_store(dest, i, (float3)(MP_clampUnit(o.x), MP_clampUnit(o.y), MP_clampUnit(o.z)));
    else
        prep_store(dest, i, prep_blend(c0, o, mode, opacity, g));
}

__kernel void MP_calcPixelDeNoiseLumHD(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    prep_patch(sizex, sizey, source, dest, params, PREP_LUM_DENOISE, 0, 1, 2, 3, 4);
}

__kernel void MP_calcPixelDeNoiseLumIterHD(const uint sizex, const uint sizey, __global const ushort* source,
                                           __global ushort* dest, STRUCTTYPE struct Params* params)
{
    prep_patch(sizex, sizey, source, dest, params, PREP_LUM_DENOISE, 1, 1, 3, 4, 5);
}

__kernel void MP_calcPixelDeNoiseLumUHD(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    prep_patch(sizex, sizey, source, dest, params, PREP_LUM_DENOISE, 2, 11, 2, 3, 4);
}

__kernel void MP_calcPixelHDLumSharpen(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    prep_patch(sizex, sizey, source, dest, params, PREP_LUM_SHARPEN, 0, 1, 2, 3, 4);
}

__kernel void MP_calcPixelUHDLumSharpen(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    prep_patch(sizex, sizey, source, dest, params, PREP_LUM_SHARPEN, 2, 11, 2, 3, 4);
}

__kernel void MP_calcPixelDeNoiseHD(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    prep_patch(sizex, sizey, source, dest, params, PREP_CHROMA_DENOISE, 0, 1, 2, 3, 4);
}

__kernel void MP_calcPixelHDSharpen(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    prep_patch(sizex, sizey, source, dest, params, PREP_CHROMA_SHARPEN, 0, 1, 2, 3, 4);
}
