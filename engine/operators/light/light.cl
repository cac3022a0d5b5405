
/* ================================================================== light operators */
/* The bilateral smoothing operators, the veiling glare and image bloom, local
   contrast, local contour, colour contrast and chroma balance. They compute the
   processor fronts' pictures: the same window (rows on the step lattice, the
   record's kernel half widths, panorama wrap of columns), the same Gaussian of the
   offset, fixed-point neighbour luminances, and the curves the fronts keep in
   tables evaluated at the same table entries. In a stripe the window rows are the
   picture rows y_offset.. of the buffer; the overlap covers the radius. */

#define LIGHT_MAXR 500

/* r and the loop step from row 0, v = r - r mod step, at least 1. */
inline int light_radius(STRUCTTYPE struct Params* params, int* step)
{
    float rf = params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    int r = !(rf > 0.0f) ? 0 : (rf > 500.0f ? 500 : (int)rf);
    int s = MP_calcLoopstep(params->loopstep, r, params->gpu_loopstep_mulitplier);
    if (s < 1)
        s = 1;
    *step = s;
    r -= r % s;
    return r < 1 ? 1 : r;
}

inline float light_spatial(float scale, int dx, int dy)
{
    float k = scale * (float)(dx * dx + dy * dy);
    int i = k >= 65535.0f ? 65535 : (k > 0.0f ? (int)k : 0);
    return exp(-(float)i / 65535.0f);
}

inline int light_key(float v)
{
    float f = v * 65535.0f;
    return !(f > 0.0f) ? 0 : (f >= 65535.0f ? 65535 : (int)f);
}

inline float light_unit_at(int i) { return (float)i * (1.0f / 65535.0f); }

/* Powers as the processor fills its tables (in double precision where the device
   has it). */
#ifdef MP_HAVE_DOUBLE
inline float light_pow(float x, float a) { return (float)pow((double)x, (double)a); }
inline float light_logpow(float x, float a)
{
    return (float)(pow(log(1.0 + (double)x), (double)a) / pow(log(2.0), (double)a));
}
#else
inline float light_pow(float x, float a) { return pow(x, a); }
inline float light_logpow(float x, float a) { return pow(log(1.0f + x), a) / pow(log(2.0f), a); }
#endif

/* Row offsets of the window of picture row py: first and last. */
inline int light_first_row(int py, int v, int s, int pano)
{
    int ky0 = -v;
    if (pano) {
        if (py - v < 0)
            ky0 = -py;
    } else if (py + ky0 < 0) {
        ky0 += (-(py + ky0) + s - 1) / s * s;
    }
    return ky0;
}

inline int light_half(STRUCTTYPE struct Params* params, int ky)
{
    int h = params->lx[LIGHT_MAXR + ky];
    return h < 0 ? 0 : (h > LIGHT_MAXR + 1 ? LIGHT_MAXR + 1 : h);
}

inline int light_first_col(int x, int h, int s)
{
    int kx0 = -h;
    if (x + kx0 < 0)
        kx0 += (-(x + kx0) + s - 1) / s * s;
    return kx0;
}

inline int light_wrap(int c, int w)
{
    int m = c % w;
    return m < 0 ? m + w : m;
}

inline int light_lum16(__global const ushort* p, int wr, int wg, int wb)
{
    return ((int)p[0] * wr + (int)p[1] * wg + (int)p[2] * wb) >> 14;
}

inline float3 light_pixel(__global const ushort* source, size_t i)
{
    return (float3)(MP_toUnit(source[i]), MP_toUnit(source[i + 1]), MP_toUnit(source[i + 2]));
}

inline void light_write(__global ushort* dest, size_t i, float3 c)
{
    dest[i] = MP_toSample(c.x);
    dest[i + 1] = MP_toSample(c.y);
    dest[i + 2] = MP_toSample(c.z);
}

/* Geometry weight of the pixel (1 without geometry). */
inline float light_weight(int x, int py, int geoRow, STRUCTTYPE struct Params* params)
{
    if (params->geometry_needed == 0)
        return 1.0f;
    return MP_calcGeometryMethodOpacity(x, py, params->width, params->height, geoRow, params);
}

/* The final blend of the effect over the pixel by the combo row and the weight. */
inline float3 light_blend(float3 o, float3 e, float w, int comboRow, STRUCTTYPE struct Params* params)
{
    float mf = params->p[comboRow][0];
    int mode = (mf > 0.0f && mf < 43.0f) ? (int)mf : 0;
    float opacity = params->p[comboRow][1] * 0.01f;
    if (mode <= 0 && opacity >= 1.0f && params->geometry_needed == 0)
        return (float3)(MP_clampUnit(e.x), MP_clampUnit(e.y), MP_clampUnit(e.z));
    float3 b = MP_calcLayerMethodOpacity(o, e, mode, opacity);
    if (w < 1.0f)
        b = w * b + (1.0f - w) * o;
    return b;
}

/* Sums of the range-weighted window: (T, SR, SG, SB) and the power sum P. */
inline float4 light_range_sums(__global const ushort* source, int sizex, int x, int py, int key, float scale,
                               float rangeAdd, float powerExp, float* P, STRUCTTYPE struct Params* params)
{
    int s;
    int v = light_radius(params, &s);
    int pano = params->panoramamode;
    int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f), wb = (int)(params->lumb * 16384.0f);
    float4 sum = (float4)(0.0f);
    float p = 0.0f;
    int ky1 = min(v, params->height - 1 - py);
    for (int ky = light_first_row(py, v, s, pano); ky <= ky1; ky += s) {
        int h = light_half(params, ky);
        size_t rowStart = (size_t)(py + ky - params->y_offset) * (size_t)sizex;
        int kx0 = pano ? -h : light_first_col(x, h, s);
        int kx1 = pano ? h : min(h, sizex - 1 - x);
        for (int kx = kx0; kx <= kx1; kx += s) {
            int col = pano ? light_wrap(x + kx, sizex) : x + kx;
            __global const ushort* sp = source + 3 * (rowStart + (size_t)col);
            int d = abs(key - light_lum16(sp, wr, wg, wb));
            if (d > 65535)
                d = 65535;
            float w = (1.0f / (light_unit_at(d) + rangeAdd)) * light_spatial(scale, kx, ky);
            sum.x += w;
            sum.y += (float)sp[0] * w;
            sum.z += (float)sp[1] * w;
            sum.w += (float)sp[2] * w;
            if (powerExp > 0.0f)
                p += light_pow(light_unit_at(d), powerExp) * w;
        }
    }
    *P = p;
    return sum;
}

#define LIGHT_HEAD                                                                                                     \
    const int x = get_global_id(0);                                                                                    \
    const int y = get_global_id(1);                                                                                    \
    if (x >= (int)sizex || y >= (int)sizey)                                                                            \
        return;                                                                                                        \
    const int py = y + params->y_offset;                                                                               \
    const size_t i = 3 * ((size_t)y * sizex + (size_t)x);                                                              \
    const float3 c = light_pixel(source, i);

inline float light_scale2(STRUCTTYPE struct Params* params)
{
    int s;
    int v = light_radius(params, &s);
    return 65535.0f / (2.0f * (float)(v * v));
}

__kernel void MP_calcPixelChannelSmooth(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    float w = light_weight(x, py, 5, params);
    if (!(w > 0.0f)) {
        light_write(dest, i, c);
        return;
    }
    int key = light_key(params->lumr * c.x + params->lumg * c.y + params->lumb * c.z);
    float P;
    float4 s = light_range_sums(source, (int)sizex, x, py, key, light_scale2(params), 0.05f, 0.0f, &P, params);
    float inv = s.x > 0.0f ? 1.0f / s.x : 0.0f;
    float3 mean = (float3)(inv * s.y * (1.0f / 65535.0f), inv * s.z * (1.0f / 65535.0f), inv * s.w * (1.0f / 65535.0f));
    float3 k = (float3)(params->p[1][0], params->p[2][0], params->p[3][0]);
    float3 e = mean * k + c * (1.0f - k);
    light_write(dest, i, light_blend(c, e, w, 4, params));
}

/* ImageSmooth and ColorSmooth (and the sky variant): the mean mixed in less at
   edges, then through the mask curve or the colour closeness. */
inline void light_edge_smooth(const uint sizex, __global const ushort* source, __global ushort* dest,
                              STRUCTTYPE struct Params* params, int x, int py, size_t i, float3 c, int colour)
{
    float w = light_weight(x, py, 4, params);
    if (!(w > 0.0f)) {
        light_write(dest, i, c);
        return;
    }
    int key = light_key(params->lumr * c.x + params->lumg * c.y + params->lumb * c.z);
    float ss = (params->p[1][0] * 0.999f + 0.001f) * 2.0f;
    float P;
    float4 s = light_range_sums(source, (int)sizex, x, py, key, light_scale2(params), 0.05f, ss, &P, params);
    if (!(s.x > 0.0f)) {
        light_write(dest, i, light_blend(c, c, w, 3, params));
        return;
    }
    float inv = 1.0f / s.x;
    float t = P / s.x;
    float3 mean = (float3)(inv * s.y * (1.0f / 65535.0f), inv * s.z * (1.0f / 65535.0f), inv * s.w * (1.0f / 65535.0f));
    float3 e = mean * (1.0f - t) + c * t;
    float m;
    if (colour) {
        float3 q = (float3)(params->p[2][2] + 0.001f, params->p[2][3] + 0.001f, params->p[2][4] + 0.001f);
        float lq = sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
        q = lq > 0.0f ? q / lq : (float3)(0.0f);
        float3 u = (float3)(s.y + 0.001f, s.z + 0.001f, s.w + 0.001f);
        u = u / sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
        float dist = (fabs(q.x - u.x) + fabs(q.y - u.y) + fabs(q.z - u.z)) * 0.33333f;
        m = light_pow(light_unit_at(light_key(1.0f - dist)), 24.0f);
    } else {
        m = SPLINECALL(light_unit_at(key));
    }
    e = e * m + c * (1.0f - m);
    light_write(dest, i, light_blend(c, e, w, 3, params));
}

__kernel void MP_calcPixelImageSmooth(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    light_edge_smooth(sizex, source, dest, params, x, py, i, c, 0);
}

__kernel void MP_calcPixelColorSmooth(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    light_edge_smooth(sizex, source, dest, params, x, py, i, c, 1);
}

__kernel void MP_calcPixelSkySmooth(const uint sizex, const uint sizey, __global const ushort* source,
                                    __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    light_edge_smooth(sizex, source, dest, params, x, py, i, c, 1);
}

__kernel void MP_calcPixelVeilingGlare(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    float w = light_weight(x, py, 4, params);
    if (!(w > 0.0f)) {
        light_write(dest, i, c);
        return;
    }
    float k = params->p[1][0];
    int key = light_key(params->lumr * c.x + params->lumg * c.y + params->lumb * c.z);
    float P;
    float4 s = light_range_sums(source, (int)sizex, x, py, key, light_scale2(params), 0.01f, 0.0f, &P, params);
    float3 mean = s.x > 0.0f ? (float3)(s.y / s.x / 65535.0f, s.z / s.x / 65535.0f, s.w / s.x / 65535.0f) : c;
    float m = SPLINECALL(light_unit_at(key));
    float a = 1.0f - k / 2.0f;
    float cc[3] = {c.x, c.y, c.z};
    float mm[3] = {mean.x, mean.y, mean.z};
    float o[3];
    for (int ch = 0; ch < 3; ++ch) {
        float q = light_pow(light_unit_at(light_key(fabs(mm[ch] - cc[ch]))), a);
        float e = mm[ch] > cc[ch] ? cc[ch] - q : cc[ch] + q;
        float e2 = MP_clampUnit(k * e + (1.0f - k) * cc[ch]);
        o[ch] = e2 * m + cc[ch] * (1.0f - m);
    }
    light_write(dest, i, light_blend(c, (float3)(o[0], o[1], o[2]), w, 3, params));
}

__kernel void MP_calcPixelImageBloom(const uint sizex, const uint sizey, __global const ushort* source,
                                     __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    float w = light_weight(x, py, 5, params);
    if (!(w > 0.0f)) {
        light_write(dest, i, c);
        return;
    }
    int s;
    int v = light_radius(params, &s);
    float scale = 65535.0f / (float)(v * v);
    int pano = params->panoramamode;
    int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f), wb = (int)(params->lumb * 16384.0f);
    float sz = 0.0f, st = 0.0f;
    int ky1 = min(v, params->height - 1 - py);
    for (int ky = light_first_row(py, v, s, pano); ky <= ky1; ky += s) {
        int h = light_half(params, ky);
        size_t rowStart = (size_t)(py + ky - params->y_offset) * (size_t)sizex;
        int kx0 = pano ? -h : light_first_col(x, h, s);
        int kx1 = pano ? h : min(h, (int)sizex - 1 - x);
        for (int kx = kx0; kx <= kx1; kx += s) {
            int col = pano ? light_wrap(x + kx, (int)sizex) : x + kx;
            float kw = light_spatial(scale, kx, ky);
            sz += (float)light_lum16(source + 3 * (rowStart + (size_t)col), wr, wg, wb) * kw;
            st += kw;
        }
    }
    float l0 = params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
    float a = st > 0.0f ? sz / st / 65535.0f : 0.0f;
    float sq = sqrt(l0);
    float k = params->p[1][0] * 0.5f;
    float kelvin = params->p[2][0] * 15500.0f + 1000.0f;
    float3 t = GetRGBFromTemperatur(kelvin);
    float u = (t.x + t.y + t.z) * 0.33333f + 1.0f;
    float m = SPLINECALL(light_unit_at(light_key(l0)));
    float cc[3] = {c.x, c.y, c.z};
    float tt[3] = {u - t.x, u - t.y, u - t.z};
    float o[3];
    for (int ch = 0; ch < 3; ++ch) {
        float b = a * ((1.0f - sq) + sq * cc[ch] / (l0 + 0.001f));
        float bt = b * tt[ch];
        float e = k * 1.7f * (bt * bt) + (1.0f - k) * cc[ch];
        o[ch] = e * m + cc[ch] * (1.0f - m);
    }
    light_write(dest, i, light_blend(c, (float3)(o[0], o[1], o[2]), w, 4, params));
}

/* Local contrast and local contour: the bilateral mean of the fixed-point
   luminances around the pixel. */
inline float2 light_lum_sums(__global const ushort* source, int sizex, int x, int py, int i0,
                             STRUCTTYPE struct Params* params)
{
    int s;
    int v = light_radius(params, &s);
    float scale = 65535.0f / (2.0f * (float)(v * v));
    int pano = params->panoramamode;
    int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f), wb = (int)(params->lumb * 16384.0f);
    float S = 0.0f, T = 0.0f;
    int ky1 = min(v, params->height - 1 - py);
    for (int ky = light_first_row(py, v, s, pano); ky <= ky1; ky += s) {
        int h = light_half(params, ky);
        size_t rowStart = (size_t)(py + ky - params->y_offset) * (size_t)sizex;
        int kx0 = pano ? -h : light_first_col(x, h, s);
        int kx1 = pano ? h : min(h, sizex - 1 - x);
        for (int kx = kx0; kx <= kx1; kx += s) {
            int col = pano ? light_wrap(x + kx, sizex) : x + kx;
            int z = light_lum16(source + 3 * (rowStart + (size_t)col), wr, wg, wb);
            float w = (1.0f / (light_unit_at(abs(i0 - z)) + 0.01f)) * light_spatial(scale, kx, ky);
            S += (float)z * w;
            T += w;
        }
    }
    return (float2)(S, T);
}

inline float light_self_power(int i)
{
    float x = light_unit_at(i);
    return light_pow(x, 4.0f * x + 1.0f);
}

__kernel void MP_calcPixelLocalContrast(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    float w = light_weight(x, py, 4, params);
    if (!(w > 0.0f)) {
        light_write(dest, i, c);
        return;
    }
    float l = params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
    int i0 = light_key(l);
    float2 st = light_lum_sums(source, (int)sizex, x, py, i0, params);
    float mean = st.y > 0.0f ? (1.0f / st.y) * (st.x * (1.0f / 65535.0f)) : l;
    float d = l - mean;
    float a = light_self_power(light_key(fabs(d)));
    float k = (params->p[1][0] - 0.25f) * 5.0f;
    float l2 = d < 0.0f ? l - a * k : l + a * k;
    float q = l2 / (l + 0.001f);
    float3 xn = (float3)(MP_clampUnit(c.x * q), MP_clampUnit(c.y * q), MP_clampUnit(c.z * q));
    float m = SPLINECALL(light_unit_at(i0));
    light_write(dest, i, light_blend(c, xn * m + c * (1.0f - m), w, 3, params));
}

__kernel void MP_calcPixelLocalContour(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    float w = light_weight(x, py, 4, params);
    if (!(w > 0.0f)) {
        light_write(dest, i, c);
        return;
    }
    float l = params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
    int i0 = light_key(l);
    float2 st = light_lum_sums(source, (int)sizex, x, py, i0, params);
    float d = st.y > 0.0f ? fabs(l - st.x * (1.0f / 65535.0f) / st.y) : 0.0f;
    float k = (params->p[1][0] - 0.5f) * 3.0f;
    float inner = 1.0f - d * 20.0f * k;
    float g = 1.0f - inner;
    float3 xn = (float3)(MP_clampUnit(c.x + g * c.x * c.x), MP_clampUnit(c.y + g * c.y * c.y),
                         MP_clampUnit(c.z + g * c.z * c.z));
    float m = SPLINECALL(light_unit_at(i0));
    light_write(dest, i, light_blend(c, xn * m + c * (1.0f - m), w, 3, params));
}

__kernel void MP_calcPixelColorContrast(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    float w = light_weight(x, py, 4, params);
    if (!(w > 0.0f)) {
        light_write(dest, i, c);
        return;
    }
    float l = params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
    int i0 = light_key(l);
    float P;
    float4 s = light_range_sums(source, (int)sizex, x, py, i0, light_scale2(params), 0.01f, 0.0f, &P, params);
    float3 mean = c;
    if (s.x > 0.0f) {
        float a = (1.0f / s.x) * (1.0f / 65535.0f);
        mean = (float3)(s.y * a, s.z * a, s.w * a);
    }
    float k = (params->p[1][0] - 0.25f) * 8.0f;
    float cc[3] = {c.x, c.y, c.z};
    float mm[3] = {mean.x, mean.y, mean.z};
    float o[3];
    float m = SPLINECALL(light_unit_at(i0));
    for (int ch = 0; ch < 3; ++ch) {
        float dX = cc[ch] - mm[ch];
        float base = l * (1.0f - k / 7.0f) + mm[ch] * k / 7.0f;
        float term = k * light_self_power(light_key(fabs(dX)));
        float e = dX >= 0.0f ? base + term : base - term;
        float xn = MP_clampUnit(cc[ch] * e / (l + 0.001f));
        o[ch] = xn * m + cc[ch] * (1.0f - m);
    }
    light_write(dest, i, light_blend(c, (float3)(o[0], o[1], o[2]), w, 3, params));
}

__kernel void MP_calcPixelBalanceChroma(const uint sizex, const uint sizey, __global const ushort* source,
                                        __global ushort* dest, STRUCTTYPE struct Params* params)
{
    LIGHT_HEAD
    float w = light_weight(x, py, 4, params);
    if (!(w > 0.0f)) {
        light_write(dest, i, c);
        return;
    }
    float cs = params->p[0][0] * 0.1f;
    float nf = params->p[1][0] * 19.0f + 0.1f;
    int n = !(nf > 0.0f) ? 1 : (nf >= 19.0f ? 20 : (int)nf + 1);
    float ex = (((cs * 1.5f * (float)n / 20.0f) + 0.5f) - 0.375f) * 10.0f;
    float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    float l0 = lr * c.x + lg * c.y + lb * c.z;
    int i0 = light_key(l0);
    float m = fmin(15.0f * l0, 1.0f);
    float r = c.x, g = c.y, b = c.z;
    for (int it = 0; it < n; ++it) {
        float ls = lr * r + lg * g + lb * b;
        float qr = r * r + 0.001f, qg = g * g + 0.001f, qb = b * b + 0.001f;
        float f = cs * sqrt((1.0f - ls) / (qr * qr + qg * qg + qb * qb));
        float r1 = fmax(r - f * qr, 0.001f);
        float g1 = fmax(g - f * qg, 0.001f);
        float b1 = fmax(b - f * qb, 0.001f);
        float t = m * ls / (lr * r1 + lg * g1 + lb * b1);
        r = fmin(r1 * t + r * (1.0f - m), 1.0f);
        g = fmin(g1 * t + g * (1.0f - m), 1.0f);
        b = fmin(b1 * t + b * (1.0f - m), 1.0f);
    }
    float tr = light_logpow(light_unit_at(light_key(r)), ex);
    float tg = light_logpow(light_unit_at(light_key(g)), ex);
    float tb = light_logpow(light_unit_at(light_key(b)), ex);
    float ts = tr + tg + tb;
    float3 xn = (float3)(0.0f);
    if (ts > 0.0f) {
        float sum = r + g + b;
        xn = (float3)(fmin(tr * sum / ts, 1.0f), fmin(tg * sum / ts, 1.0f), fmin(tb * sum / ts, 1.0f));
    }
    float m2 = SPLINECALL(light_unit_at(i0));
    light_write(dest, i, light_blend(c, xn * m2 + c * (1.0f - m2), w, 3, params));
}
