
/* ------------------------------------------------------------------ colour grading */

/* Where the processor fronts read 65536-entry tables, these kernels compute the
   table entry the pixel would read (the same index, the same formula in double
   precision where the device has it), so both roads give the same picture. */

/* Natural cubic spline through six points at their own positions (the processor's
   n-point solve), at x; below 0 it gives 0. */
inline float cg_naturalSpline6(float x, const float* X0, const float* A0)
{
    float X[7], A[7], T[7], R[7], U[7], Z[7], B[7], C[7], D[7];
    for (int k = 1; k <= 6; ++k) {
        X[k] = X0[k - 1];
        A[k] = A0[k - 1];
    }
    for (int k = 1; k <= 5; ++k)
        T[k] = X[k + 1] - X[k];
    for (int k = 2; k <= 5; ++k) {
        const float den = T[k] * T[k - 1];
        R[k] = den != 0.0f ? 3.0f * (A[k + 1] * T[k - 1] - A[k] * (X[k + 1] - X[k - 1]) + A[k - 1] * T[k]) / den
                           : 0.0f;
    }
    U[1] = 0.0f;
    Z[1] = 0.0f;
    for (int k = 2; k <= 5; ++k) {
        float l = 2.0f * (X[k + 1] - X[k - 1]) - T[k - 1] * U[k - 1];
        if (l == 0.0f)
            l = 0.001f;
        U[k] = T[k] / l;
        Z[k] = (R[k] - T[k - 1] * Z[k - 1]) / l;
    }
    B[6] = 0.0f;
    C[6] = 0.0f;
    D[6] = 0.0f;
    float cNext = 0.0f;
    for (int k = 5; k >= 1; --k) {
        const float c = Z[k] - U[k] * cNext;
        if (T[k] == 0.0f) {
            B[k] = 0.0f;
            C[k] = 0.0f;
            D[k] = 0.0f;
        } else {
            const float t = T[k];
            C[k] = c;
            B[k] = (A[k + 1] - A[k]) / t - t * (cNext + 2.0f * c) * 0.333333f;
            D[k] = (cNext - c) / t * 0.333333f;
        }
        cNext = c;
    }
    int k = 1;
    while (k < 6 && X[k + 1] <= x)
        ++k;
    const float t = x - X[k];
    const float v = A[k] + B[k] * t + C[k] * (t * t) + D[k] * ((t * t) * t);
    return v > 0.0f ? v : 0.0f;
}

/* Greyscale by six hue bands; rows 0..5 band weights, 6 layer, 7 geometry. */
__kernel void MP_calcPixelGreyscale(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 6, 7, x, y, params, dest, i, c0))
        return;
    const float R = (float)source[i], G = (float)source[i + 1], B = (float)source[i + 2];
    const float A = (R + G + B) * 0.3333f;
    const float mx = fmax(fmax(R, G), B);
    const float mn = fmin(fmin(R, G), B);
    float D = mx - mn;
    if (!(D > 0.0f))
        D = 0.001f;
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
        S = S > 1.0f ? 1.0f : (S < 0.0f ? 0.0f : S);
    }
    const float red = H <= 60.0f ? 60.0f - H : (H >= 300.0f ? H - 300.0f : 0.0f);
    const float yellow = H >= 0.0f && H < 60.0f ? H : (H >= 60.0f && H < 120.0f ? 120.0f - H : 0.0f);
    const float green = H >= 60.0f && H < 120.0f ? H - 60.0f : (H >= 120.0f && H < 180.0f ? 180.0f - H : 0.0f);
    const float cyan = H >= 120.0f && H < 180.0f ? H - 120.0f : (H >= 180.0f && H < 240.0f ? 240.0f - H : 0.0f);
    const float blue = H >= 180.0f && H < 240.0f ? H - 180.0f : (H >= 240.0f && H < 300.0f ? 300.0f - H : 0.0f);
    const float violet = H >= 240.0f && H < 300.0f ? H - 240.0f : (H >= 300.0f && H < 360.0f ? 360.0f - H : 0.0f);
    const float bands = params->p[0][0] * 2.0f * red + params->p[1][0] * 2.0f * yellow +
                        params->p[2][0] * 2.0f * green + params->p[3][0] * 2.0f * cyan +
                        params->p[4][0] * 2.0f * blue + params->p[5][0] * 2.0f * violet;
    const float V = S * A * bands * (1.0f / 60.0f) + (1.0f - S) * A;
    if (!L.layered) {
        const ushort v = cg_write16(V);
        dest[i] = v;
        dest[i + 1] = v;
        dest[i + 2] = v;
        return;
    }
    const float v = MP_clampUnit(V * (1.0f / 65535.0f));
    cg_finish(dest, i, c0, (float3)(v, v, v), &L);
}

/* Channel factors from a chosen colour; row 0 colour, 1 layer, 2 geometry. */
__kernel void MP_calcPixelWhitebalance(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 1, 2, x, y, params, dest, i, c0))
        return;
    const float wr = params->p[0][2], wg = params->p[0][3], wb = params->p[0][4];
    const float u = 1.0f + (wr + wg + wb) * 0.33333f;
    const float3 F = (float3)((u - wr) * (u - wr), (u - wg) * (u - wg), (u - wb) * (u - wb));
    cg_finish(dest, i, c0, c0 * F, &L);
}

inline float cg_lum(float3 c, STRUCTTYPE struct Params* params)
{
    return params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
}

inline float3 cg_normalise(float3 a)
{
    const float q = a.x * a.x + a.y * a.y + a.z * a.z;
    if (!(q > 0.0f))
        return (float3)(0.57735f);
    return a * (1.0f / sqrt(q));
}

/* Tint added twice with the luminance restored; row 0 strength, 1 colour, 2 layer,
   3 geometry. */
__kernel void MP_calcPixelColorMix(const uint sizex, const uint sizey, __global const ushort* source,
                                   __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 xc = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 2, 3, x, y, params, dest, i, xc))
        return;
    const float s = params->p[0][0];
    const float3 t = (float3)(params->p[1][2], params->p[1][3], params->p[1][4]);
    const float3 A = cg_normalise(xc + t);
    const float mA = s * cg_lum(xc, params) / (cg_lum(A, params) + 0.001f);
    const float3 B = (1.0f - s) * xc + A * mA;
    const float3 E = cg_normalise(B + t);
    const float mE = s * cg_lum(B, params) / (cg_lum(E, params) + 0.001f);
    cg_finish(dest, i, xc, (1.0f - s) * xc + E * mE, &L);
}

inline float cg_spreadExponent(float x)
{
    float o = x;
    if (o < 0.5f)
        o = o * 0.25f;
    if (o >= 0.5f)
        o = o - 0.375f;
    return o * 10.0f;
}

/* ln(i / 65535 + 1)^e with the logarithm and the power held in single precision. */
inline float cg_logPowerEntry(int i, float e)
{
#ifdef MP_HAVE_DOUBLE
    const float l = (float)log((double)i / 65535.0 + 1.0);
    return (float)pow((double)l, (double)e);
#else
    return pow(log((float)i / 65535.0f + 1.0f), e);
#endif
}

/* Channel spread by a log-power curve keeping the channel sum, masked over
   luminance; row 0 strength, 1 mask curve, 2 layer, 3 geometry. The blend works
   against the shifted colour. */
__kernel void MP_calcPixelColorIntensity(const uint sizex, const uint sizey, __global const ushort* source,
                                         __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 xc = cg_load(source, i) * 0.999f + 0.001f;
    cg_Layer L;
    if (!cg_begin(&L, 2, 3, x, y, params, dest, i, xc))
        return;
    const float e = cg_spreadExponent(params->p[0][0]);
#ifdef MP_HAVE_DOUBLE
    const float sigma = 1.0f / (float)pow((double)(float)M_LN2, (double)e);
#else
    const float sigma = 1.0f / pow(M_LN2_F, e);
#endif
    const float l1 = xc.x + xc.y + xc.z;
    const float3 yc = (float3)(sigma * cg_logPowerEntry(cg_indexUnit(xc.x), e),
                               sigma * cg_logPowerEntry(cg_indexUnit(xc.y), e),
                               sigma * cg_logPowerEntry(cg_indexUnit(xc.z), e));
    const float l2 = yc.x + yc.y + yc.z;
    const float ratio = l2 > 0.0f ? l1 / l2 : 1.0f;
    const float3 n = fmin(yc * ratio, (float3)(1.0f));
    const float v = cg_mask(cg_indexUnit(cg_lum(xc, params)), 1, params);
    cg_finish(dest, i, xc, v * n + (1.0f - v) * xc, &L);
}

/* Band and weight of a hue (0 red .. 5 purple). */
inline int cg_hueBand(float H, float inv30, float* w)
{
    if (H >= 330.0f) {
        *w = 1.0f - (360.0f - H) * inv30;
        return 0;
    }
    if (H < 30.0f) {
        *w = 1.0f - H * inv30;
        return 0;
    }
    if (H < 90.0f) {
        *w = 1.0f - fabs(60.0f - H) * inv30;
        return 1;
    }
    if (H < 150.0f) {
        *w = 1.0f - fabs(120.0f - H) * inv30;
        return 2;
    }
    if (H < 210.0f) {
        *w = 1.0f - fabs(180.0f - H) * inv30;
        return 3;
    }
    if (H < 270.0f) {
        *w = 1.0f - fabs(240.0f - H) * inv30;
        return 4;
    }
    *w = 1.0f - fabs(300.0f - H) * inv30;
    return 5;
}

/* Hue, saturation and value of the squared channels. */
inline void cg_hsvOfSquares(float3 sq, float* H, float* S, float* V)
{
    const float mx = fmax(fmax(sq.x, sq.y), sq.z);
    const float mn = fmin(fmin(sq.x, sq.y), sq.z);
    float d = mx - mn;
    if (!(d > 0.0f))
        d = 0.001f;
    *H = 0.0f;
    *S = 0.0f;
    *V = 0.0f;
    if (mx != 0.0f) {
        *S = d / mx;
        *V = mx;
        float h;
        if (sq.x == mx)
            h = 60.0f * ((sq.y - sq.z) / d);
        else if (sq.y == mx)
            h = 60.0f * (2.0f + (sq.z - sq.x) / d);
        else
            h = 60.0f * (4.0f + (sq.x - sq.y) / d);
        if (h < 0.0f)
            h += 360.0f;
        *H = h;
    }
}

/* Turns the hue of each of six bands; rows 0..5 shifts, 6 layer, 7 geometry. */
__kernel void MP_calcPixelHueShift(const uint sizex, const uint sizey, __global const ushort* source,
                                   __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 xc = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 6, 7, x, y, params, dest, i, xc))
        return;
    const float3 sq = xc * xc;
    float H, S, V, w;
    cg_hsvOfSquares(sq, &H, &S, &V);
    const int band = cg_hueBand(H, 1.0f / 30.0f, &w);
    float a0 = w;
    if (band == 2)
        a0 = cg_powEntry(cg_indexUnit(w), 0.8f);
    else if (band == 3 || band == 5)
        a0 = cg_powEntry(cg_indexUnit(w), 0.6f);
    else if (band == 4)
        a0 = sqrt(fmax(w, 0.0f));
    H = H + (params->p[band][0] * 360.0f - 180.0f);
    if (H < 0.0f)
        H += 360.0f;
    if (H >= 360.0f)
        H -= 360.0f;
    const float Sp = S < 0.001f ? 0.001f : (S > 1.0f ? 1.0f : S);
    const float a = cg_powEntry(cg_indexUnit(Sp), 0.1f) * a0;
    const float z = H * (1.0f / 60.0f);
    const float zi = floor(z);
    const float f = z - zi;
    const float p = V * (1.0f - Sp);
    const float q = V * (1.0f - Sp * f);
    const float t = V * (1.0f - Sp * (1.0f - f));
    float3 c = sq;
    switch (zi >= 0.0f && zi < 6.0f ? (int)zi : -1) {
    case 0: c = (float3)(V, t, p); break;
    case 1: c = (float3)(q, V, p); break;
    case 2: c = (float3)(p, V, t); break;
    case 3: c = (float3)(p, q, V); break;
    case 4: c = (float3)(t, p, V); break;
    case 5: c = (float3)(V, p, q); break;
    default: break;
    }
    const float3 yc = (float3)(cg_powEntry(cg_indexUnit(c.x), 0.5f), cg_powEntry(cg_indexUnit(c.y), 0.5f),
                               cg_powEntry(cg_indexUnit(c.z), 0.5f));
    cg_finish(dest, i, xc, a * yc + (1.0f - a) * xc, &L);
}

/* Brightens or darkens each of six hue bands; rows 0..5 exposures, 6 layer,
   7 geometry. */
__kernel void MP_calcPixelHueExpose(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 xc = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 6, 7, x, y, params, dest, i, xc))
        return;
    float H, S, V, w;
    cg_hsvOfSquares(xc * xc, &H, &S, &V);
    const int band = cg_hueBand(H, 0.0333333f, &w);
    const float L0 = cg_lum(xc, params);
    const float u = (params->p[band][0] * 2.0f - 1.0f) * S * sqrt(fmax(w, 0.0f));
    const float Q = (u + 1.0f) * L0 / (L0 + 0.001f);
    const float3 e = xc * Q;
    cg_finish(dest, i, xc, (float3)(MP_clampUnit(e.x), MP_clampUnit(e.y), MP_clampUnit(e.z)), &L);
}

/* Clips and bends lights and shadows; rows 0..3 sliders, 4 layer, 5 geometry. */
__kernel void MP_calcPixelLightShadow(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 4, 5, x, y, params, dest, i, c0))
        return;
    const float lc = params->p[0][0] * 0.5f + 0.5f;
    const float sc = params->p[1][0] * 0.5f;
    const float el = (1.0f - params->p[2][0]) * 1.9f + 0.05f;
    const float es = (1.0f - params->p[3][0]) * 1.9f + 0.05f;
    const float light = el * el;
    const float lum = cg_lum(c0, params);
    float c[3] = {c0.x, c0.y, c0.z};
    if (lum > lc) {
        const float ratio = lc / lum;
        for (int k = 0; k < 3; ++k)
            c[k] *= ratio;
    }
    if (lum < sc)
        c[0] = c[1] = c[2] = 0.0f;
    const float S = lum * lum;
    for (int k = 0; k < 3; ++k)
        c[k] = S * cg_powEntry(cg_indexUnit(c[k]), light) + (1.0f - S) * c[k];
    const float P = (1.0f - lum) * 0.5f;
    for (int k = 0; k < 3; ++k) {
        const int j = cg_indexUnit(c[k]);
#ifdef MP_HAVE_DOUBLE
        const float g = (float)pow((double)((float)j * (1.0f / 65535.0f)) + 0.001, (double)es);
#else
        const float g = pow((float)j * (1.0f / 65535.0f) + 0.001f, es);
#endif
        c[k] = P * g + (1.0f - P) * c[k];
    }
    cg_finish(dest, i, c0, (float3)(c[0], c[1], c[2]), &L);
}

/* ln(1 + j k)^e / ln(2)^e, k the single-precision 1/65535. */
inline float cg_colourCurve(int j, float e, float r)
{
#ifdef MP_HAVE_DOUBLE
    return (float)(pow(log(1.0 + (double)((float)j * (1.0f / 65535.0f))), (double)e) * (double)r);
#else
    return pow(log(1.0f + (float)j * (1.0f / 65535.0f)), e) * r;
#endif
}

/* Weight trunc(lum * 16384) bounded to 0..16384 (the sum of three weighted
   channels stays within 32 unsigned bits). */
inline uint cg_fixedWeight(float lum)
{
    const float v = lum * 16384.0f;
    return v > 0.0f ? (v < 16384.0f ? (uint)v : 16384u) : 0u;
}

/* Colours lights or shadows by a log-power curve per channel keeping the channel
   sum; rows 0, 1 lights and shadows, 2 layer, 3 geometry. */
__kernel void MP_calcPixelColorLightShadow(const uint sizex, const uint sizey, __global const ushort* source,
                                           __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 2, 3, x, y, params, dest, i, c0))
        return;
    const uint wr = cg_fixedWeight(params->lumr);
    const uint wg = cg_fixedWeight(params->lumg);
    const uint wb = cg_fixedWeight(params->lumb);
    const uint n = ((uint)source[i] * wr + (uint)source[i + 1] * wg + (uint)source[i + 2] * wb) >> 14;
    const float l = (float)n * (1.0f / 65535.0f);
    float s, e;
    if (n < 32767u) {
        s = 2.0f * (0.5f - l);
        e = cg_spreadExponent(params->p[1][0] * 0.99f + 0.01f);
    } else {
        s = 2.0f * (l - 0.5f);
        e = cg_spreadExponent(params->p[0][0] * 0.99f + 0.01f);
    }
#ifdef MP_HAVE_DOUBLE
    const float r = 1.0f / (float)pow((double)(float)M_LN2, (double)e);
#else
    const float r = 1.0f / pow(M_LN2_F, e);
#endif
    const float3 t = (float3)(cg_colourCurve(source[i], e, r), cg_colourCurve(source[i + 1], e, r),
                              cg_colourCurve(source[i + 2], e, r));
    const float ST = t.x + t.y + t.z;
    const float SC = c0.x + c0.y + c0.z;
    const float ratio = ST > 0.0f ? SC / ST : 1.0f;
    const float q = s * ratio;
    cg_finish(dest, i, c0, t * q + (1.0f - s) * c0, &L);
}

/* S-curve gain on the luminance, decolouring and a mask curve; rows 0, 1 sliders,
   2 mask curve, 3 layer, 4 geometry. */
__kernel void MP_calcPixelBleachBypass(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    CG_PIXEL
    const float3 c0 = cg_load(source, i);
    cg_Layer L;
    if (!cg_begin(&L, 3, 4, x, y, params, dest, i, c0))
        return;
    const float e = params->p[0][0] + 1.0f;
    const float g = 1.0f - params->p[1][0];
#ifdef MP_HAVE_DOUBLE
    const float y2 = (float)pow((double)0.2f, (double)e);
    const float y3 = (float)pow((double)0.4f, (double)e);
#else
    const float y2 = pow(0.2f, e);
    const float y3 = pow(0.4f, e);
#endif
    const float top = L.layered ? 1.0f : 65535.0f;
    const float3 c = L.layered ? c0 : (float3)((float)source[i], (float)source[i + 1], (float)source[i + 2]);
    const float lum = c.x * params->lumr + c.y * params->lumg + c.z * params->lumb;
    const int n = L.layered ? cg_indexUnit(lum) : cg_index16(lum);
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float ys[6] = {0.0f, y2, y3, 1.0f - y3, 1.0f - y2, 1.0f};
    const float curve = fmin(cg_naturalSpline6((float)n * (1.0f / 65535.0f), xs, ys), 1.0f);
    const float a = curve / ((float)(n > 1 ? n : 1) * (1.0f / 65535.0f));
    const float3 v = fmin(c * a, (float3)(top));
    const float D = (1.0f - g) * (v.x * params->lumr + v.y * params->lumg + v.z * params->lumb);
    const float m = cg_mask(n, 2, params);
    const float3 r = m * (g * v + D) + (1.0f - m) * c;
    if (!L.layered) {
        dest[i] = cg_write16(r.x);
        dest[i + 1] = cg_write16(r.y);
        dest[i + 2] = cg_write16(r.z);
        return;
    }
    cg_finish(dest, i, c0, r, &L);
}
