// The 3 x 3 neighbourhood steps: median denoise (hot pixels, salt noise), sharpen
// by stretching the centre luminance inside the window's range, and the chain's
// fixed-point sub-sharpen.

#include "engine/operators/prep/mp_prep.h"
#include "engine/operators/prep/prep_internal.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace prep;

namespace {

// ---------------------------------------------------------------- median
// The median of nine values by a fixed network of 19 compare-exchange steps.
template <class T>
inline T median9(T* v)
{
    auto cx = [v](int a, int b) {
        const T lo = std::min(v[a], v[b]);
        const T hi = std::max(v[a], v[b]);
        v[a] = lo;
        v[b] = hi;
    };
    cx(1, 2); cx(4, 5); cx(7, 8); cx(0, 1); cx(3, 4); cx(6, 7); cx(1, 2); cx(4, 5); cx(7, 8);
    cx(0, 3); cx(5, 8); cx(4, 7); cx(3, 6); cx(1, 4); cx(2, 5); cx(4, 7); cx(4, 2); cx(6, 4); cx(4, 2);
    return v[4];
}

struct MedianOp {
    float f = 0.5f; // median share
    bool panorama = false;
    bool curveBelowOne = true; // some mask-curve value lies below full strength
};

// Columns of the window: clamped at the edges, or wrapped in panorama mode.
inline int windowColumn(int x, int w, bool panorama)
{
    if (x >= 0 && x < w)
        return x;
    return panorama ? mpf::wrapColumn(x, w) : (x < 0 ? 0 : w - 1);
}

// Rows y-1, y, y+1 clamped to the picture: every pixel sees nine values.
inline void windowRows(const uint16_t* src, int w, int h, int y, const uint16_t* rows[3])
{
    const size_t stride = static_cast<size_t>(w) * 3;
    rows[0] = src + static_cast<size_t>(y > 0 ? y - 1 : 0) * stride;
    rows[1] = src + static_cast<size_t>(y) * stride;
    rows[2] = src + static_cast<size_t>(y < h - 1 ? y + 1 : h - 1) * stride;
}

// The plain worker on the 0..65535 scale. The medians of a whole row go first
// (integer minima and maxima over the interleaved samples, which the compiler turns
// into vector instructions), then the mix with the centre and the mask curve. Rows
// go in pairs, whose windows share their two middle rows (an odd last row of a band
// goes alone); the pairing changes no value.
void MP_calcDeNoiseMedianRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MedianOp& op = opOf<MedianOp>(t);
    const MP_Params& p = *j.params;
    const int w = j.width, h = j.height;
    const float f = op.f, f1 = 1.0f - op.f;
    // At a median share of 1 the mix med * 1 + centre * 0 is the median itself (the
    // centre is a finite code, its product 0): the medians are written straight into
    // the destination and the mix is left out.
    const bool fullShare = f == 1.0f;
    // The medians of a mix go through a chunk of scratch; written straight into the
    // destination, a whole row is one chunk.
    constexpr int kChunk = 512; // pixels
    uint16_t medChunk[2][3 * kChunk];
    const int chunk = fullShare ? w : kChunk;
    const Loops& L = loops();
    // The first and last column take their clamped or wrapped neighbours one by one.
    auto edgePixel = [&](const uint16_t* const rows[3], uint16_t* med, int x0, int x) {
        const int xl = windowColumn(x - 1, w, op.panorama), xr = windowColumn(x + 1, w, op.panorama);
        for (int c = 0; c < 3; ++c) {
            uint16_t v[9] = {rows[0][3 * xl + c], rows[0][3 * x + c], rows[0][3 * xr + c],
                             rows[1][3 * xl + c], rows[1][3 * x + c], rows[1][3 * xr + c],
                             rows[2][3 * xl + c], rows[2][3 * x + c], rows[2][3 * xr + c]};
            med[3 * (x - x0) + c] = median9(v);
        }
    };
    // The medians of one row's chunk are in med: the mix with the centre and the mask curve.
    auto finish = [&](const uint16_t* centre, uint16_t* o, const uint16_t* med, int n) {
        // Every sample at the curve's full strength first, in vector form; the
        // pixels whose mask value lies below 1 are mixed again one by one.
        if (!fullShare)
            L.medianMix(o, med, centre, 3 * n, f, f1);
        if (!op.curveBelowOne)
            return;
        for (int i = 0; i < n; ++i) {
            const uint16_t* px = centre + 3 * i;
            const float cR = px[0], cG = px[1], cB = px[2];
            const float Lum = cG * p.lumg + cR * p.lumr + cB * p.lumb;
            const int idx = !(Lum > 0.0f) ? 0 : (Lum >= 65535.0f ? 65535 : static_cast<int>(Lum));
            const float v = MP_GradationTable[idx];
            if (!(v < 1.0f))
                continue;
            // The mix with the centre in double precision: with a median share of
            // 0 (e equal to the centre) it then gives the centre back value for
            // value, where a single-precision mix can come out one step low.
            const float e[3] = {med[3 * i] * f + cR * f1, med[3 * i + 1] * f + cG * f1,
                                med[3 * i + 2] * f + cB * f1};
            const double vd = v, v1 = 1.0 - vd;
            const float cs[3] = {cR, cG, cB};
            for (int c = 0; c < 3; ++c) {
                const double m = vd * e[c] + v1 * cs[c];
                o[3 * i + c] = static_cast<uint16_t>(m >= 65535.0 ? 65535 : (m > 0.0 ? static_cast<int>(m) : 0));
            }
        }
    };
    const size_t stride = static_cast<size_t>(w) * 3;
    const int end = rowEnd(t);
    for (int y = rowBegin(t); y < end;) {
        const int pair = y + 1 < end ? 2 : 1;
        // Windows of the rows y and y + 1: rows y - 1 .. y + 1 and y .. y + 2, clamped.
        const uint16_t* rows[2][3];
        windowRows(j.src, w, h, y, rows[0]);
        if (pair == 2)
            windowRows(j.src, w, h, y + 1, rows[1]);
        for (int x0 = 0; x0 < w; x0 += chunk) {
            const int n = std::min(chunk, w - x0);
            const int in0 = std::max(x0, 1), in1 = std::min(x0 + n, w - 1);
            uint16_t* o[2];
            uint16_t* med[2];
            for (int k = 0; k < pair; ++k) {
                o[k] = j.out + static_cast<size_t>(y + k) * stride + 3 * x0;
                med[k] = fullShare ? o[k] : medChunk[k];
                for (int x = x0; x < std::min(in0, x0 + n); ++x)
                    edgePixel(rows[k], med[k], x0, x);
                for (int x = std::max(in1, in0); x < x0 + n; ++x)
                    edgePixel(rows[k], med[k], x0, x);
            }
            if (in1 > in0) {
                const int s0 = 3 * (in0 - x0), s1 = 3 * (in1 - x0);
                const size_t at = 3 * static_cast<size_t>(x0);
                if (pair == 2)
                    L.medianSamples2(med[0], med[1], rows[0][0] + at, rows[0][1] + at, rows[0][2] + at,
                                     rows[1][2] + at, s0, s1);
                else
                    L.medianSamples(med[0], rows[0][0] + at, rows[0][1] + at, rows[0][2] + at, s0, s1);
            }
            for (int k = 0; k < pair; ++k)
                finish(rows[k][1] + 3 * x0, o[k], med[k], n);
        }
        y += pair;
    }
}

void MP_calcDeNoiseMedianLayerRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MedianOp& op = opOf<MedianOp>(t);
    const MP_Params& p = *j.params;
    const mpf::Layer layer = j.layer;
    const int w = j.width, h = j.height;
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* rows[3];
        windowRows(j.src, w, h, y, rows);
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c0 = mpf::unitPixel(rows[1] + 3 * x);
            float g = 1.0f;
            if (layer.geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, w, h, layer.geometryRow, &p);
                if (!(g > 0.0f)) {
                    mpf::store(d + 3 * x, c0);
                    continue;
                }
            }
            const int xl = windowColumn(x - 1, w, op.panorama), xr = windowColumn(x + 1, w, op.panorama);
            float md[3];
            for (int c = 0; c < 3; ++c) {
                float v[9] = {mpf::unit(rows[0][3 * xl + c]), mpf::unit(rows[0][3 * x + c]),
                              mpf::unit(rows[0][3 * xr + c]), mpf::unit(rows[1][3 * xl + c]),
                              mpf::unit(rows[1][3 * x + c]),  mpf::unit(rows[1][3 * xr + c]),
                              mpf::unit(rows[2][3 * xl + c]), mpf::unit(rows[2][3 * x + c]),
                              mpf::unit(rows[2][3 * xr + c])};
                md[c] = median9(v);
            }
            const float cs[3] = {c0.r, c0.g, c0.b};
            float e[3];
            for (int c = 0; c < 3; ++c)
                e[c] = md[c] * op.f + cs[c] * (1.0f - op.f);
            const float L = c0.g * p.lumg + c0.r * p.lumr + c0.b * p.lumb;
            const float v = MP_GradationTable[tableIndex(L)];
            if (v < 1.0f)
                for (int c = 0; c < 3; ++c)
                    e[c] = v * e[c] + (1.0f - v) * cs[c];
            mpf::blendStore(d + 3 * x, c0, {e[0], e[1], e[2]}, layer, g);
        }
    }
}

// ---------------------------------------------------------------- sharpen
struct SharpenOp {
    float s = 0.5f;
    bool panorama = false;
    const uint16_t* plane = nullptr;
};

// The stretched colour of one pixel before the clamp: c (1 - g) + e g, where e is c
// scaled by the factor that maps the centre luminance into the window's band.
inline MP_RGBf sharpenPixel(const SharpenOp& op, const uint16_t* plane, int w, int h, int x, int y, MP_RGBf c)
{
    const uint16_t* r0 = plane + static_cast<size_t>(y > 0 ? y - 1 : 0) * w;
    const uint16_t* r1 = plane + static_cast<size_t>(y) * w;
    const uint16_t* r2 = plane + static_cast<size_t>(y < h - 1 ? y + 1 : h - 1) * w;
    const int xl = windowColumn(x - 1, w, op.panorama), xr = windowColumn(x + 1, w, op.panorama);
    const int Lc = r1[x];
    int lo = Lc, hi = Lc;
    for (const uint16_t* r : {r0, r1, r2})
        for (int xx : {xl, x, xr}) {
            lo = std::min<int>(lo, r[xx]);
            hi = std::max<int>(hi, r[xx]);
        }
    MP_RGBf e = c;
    // A black centre in a contrasty window has no defined factor (0/0): it keeps its colour.
    if (hi > lo && Lc > 0) {
        float q = static_cast<float>(hi - lo) * 20.0f / 65535.0f;
        q = q < 1.0f ? q : 1.0f;
        const float s = op.s;
        const float num = q * static_cast<float>(Lc - (lo >> 1));
        const float den = static_cast<float>((hi >> 1) - (lo >> 1) + 32768) * static_cast<float>(Lc) / 65535.0f;
        const float f = (1.0f - s) + s * (num / den + (1.0f - q));
        e = {c.r * f, c.g * f, c.b * f};
    }
    const float g = MP_GradationTable[Lc];
    const float v = 1.0f - g;
    return {c.r * v + e.r * g, c.g * v + e.g * g, c.b * v + e.b * g};
}

void MP_calcSharpenRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const SharpenOp& op = opOf<SharpenOp>(t);
    const int w = j.width, h = j.height;
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf o = sharpenPixel(op, op.plane, w, h, x, y, mpf::unitPixel(s + 3 * x));
            mpf::store(d + 3 * x, {MP_clampUnit(o.r), MP_clampUnit(o.g), MP_clampUnit(o.b)});
        }
    }
}

void MP_calcSharpenLayerRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const SharpenOp& op = opOf<SharpenOp>(t);
    const mpf::Layer layer = j.layer;
    const int w = j.width, h = j.height;
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c0 = mpf::unitPixel(s + 3 * x);
            float g = 1.0f;
            if (layer.geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, w, h, layer.geometryRow, j.params);
                if (!(g > 0.0f)) {
                    mpf::store(d + 3 * x, c0);
                    continue;
                }
            }
            mpf::blendStore(d + 3 * x, c0, sharpenPixel(op, op.plane, w, h, x, y, c0), layer, g);
        }
    }
}

// ---------------------------------------------------------------- sub-sharpen
struct SubSharpenOp {
    float I = 0.0f;
    int s14 = 0;
    bool panorama = false;
    const uint16_t* plane = nullptr;
};

// The factor of one pixel: the window is the part of the 3 x 3 block inside the
// picture (columns wrap in panorama mode, rows are left out).
inline float subSharpenFactor(const SubSharpenOp& op, int w, int h, int x, int y)
{
    const int Yc = op.plane[static_cast<size_t>(y) * w + x];
    int lo = Yc, hi = Yc;
    for (int yy = y - 1; yy <= y + 1; ++yy) {
        if (yy < 0 || yy >= h)
            continue;
        const uint16_t* r = op.plane + static_cast<size_t>(yy) * w;
        for (int xx = x - 1; xx <= x + 1; ++xx) {
            int c = xx;
            if (c < 0 || c >= w) {
                if (!op.panorama)
                    continue;
                c = mpf::wrapColumn(c, w);
            }
            lo = std::min<int>(lo, r[c]);
            hi = std::max<int>(hi, r[c]);
        }
    }
    const int Y2 = (16384 - op.s14) * Yc;
    constexpr float kScale = 65535.0f * 32768.0f;
    const float lmin = static_cast<float>(op.s14 * lo + Y2) / kScale;
    const float lmax = static_cast<float>(op.s14 * hi + Y2) / kScale + 0.5f;
    const float lc = static_cast<float>(Yc) / 65535.0f;
    return op.I * ((lc - lmin) / ((lc + 0.001f) * (lmax - lmin))) + (1.0f - op.I);
}

inline float capped(float v) { return v < 65535.0f ? v : 65535.0f; }

void MP_calcSubSharpenRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const SubSharpenOp& op = opOf<SubSharpenOp>(t);
    const int w = j.width, h = j.height;
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const float f = subSharpenFactor(op, w, h, x, y);
            for (int c = 0; c < 3; ++c)
                d[3 * x + c] = static_cast<uint16_t>(capped(static_cast<float>(s[3 * x + c]) * f));
        }
    }
}

void MP_calcSubSharpenGeometryRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const SubSharpenOp& op = opOf<SubSharpenOp>(t);
    const int w = j.width, h = j.height;
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const float wgt = MP_calcGeometryMethodOpacity(x, y, w, h, 2, j.params);
            if (!(wgt > 0.0f)) {
                std::memmove(d + 3 * x, s + 3 * x, 6);
                continue;
            }
            const float f = subSharpenFactor(op, w, h, x, y);
            for (int c = 0; c < 3; ++c) {
                const float v = static_cast<float>(s[3 * x + c]);
                const float e = capped(v * f);
                d[3 * x + c] = static_cast<uint16_t>(wgt < 1.0f ? e * wgt + v * (1.0f - wgt) : e);
            }
        }
    }
}

} // namespace

MP_Result MP_calcPixelDeNoiseMedian(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    MedianOp op;
    op.f = unitRow(params->p[0][0]);
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The rows read their neighbours from the source, so they are written straight
    // into a destination of their own; a destination that shares the source's memory
    // (the chain works in place) takes the engine's scratch picture, which is kept
    // from call to call, and a copy at the end.
    const uint64_t bytes = pictureBytes(width, height, 6);
    if (bytes > SIZE_MAX / 2) // no picture of that size fits in memory
        return MP_OUTOFMEMORY;
    const auto* s0 = reinterpret_cast<const uint8_t*>(source);
    const auto* d0 = reinterpret_cast<const uint8_t*>(destination);
    const bool shared = dstBpp != 6 || (d0 < s0 + bytes && s0 < d0 + bytes);
    uint16_t* out = destination;
    if (shared) {
        out = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
        if (!out)
            return MP_OUTOFMEMORY;
    }
    MP_calcGeometryPrepare(width, height, 3, params);
    mpf::fillSplineTable(params, 1, MP_GradationTable);
    op.curveBelowOne = std::any_of(MP_GradationTable, MP_GradationTable + MP_TABLE_SIZE, [](float v) { return v < 1.0f; });
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = out;
    job.params = params;
    job.op = &op;
    job.layer = mpf::readLayer(*params, 2, 3);
    mpf::PassOptions options;
    options.progressEvery = 8;
    mpf::runRowPass(job.layer.layered() ? MP_calcDeNoiseMedianLayerRows : MP_calcDeNoiseMedianRows, job, options);
    if (shared)
        mpf::copyPicture(destination, out, width, height, dstBpp);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelSharpen(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                              MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    SharpenOp op;
    op.s = unitRow(params->p[0][0]);
    auto* plane = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pictureBytes(width, height, 2)));
    if (!plane)
        return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(width, height, 3, params);
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = destination;
    job.plane = plane;
    job.params = params;
    mpf::fillLuminancePlane(job);
    mpf::fillSplineTable(params, 1, MP_GradationTable);
    op.plane = plane;
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    job.op = &op;
    job.layer = mpf::readLayer(*params, 2, 3);
    mpf::PassOptions options;
    options.progressEvery = 8;
    options.sharedChunk = 4;
    mpf::runRowPass(job.layer.layered() ? MP_calcSharpenLayerRows : MP_calcSharpenRows, job, options);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelSubSharpen(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                 MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    SubSharpenOp op;
    op.I = unitRow(params->p[0][0]);
    op.s14 = static_cast<int>(unitRow(params->p[1][0]) * 16384.0f);
    MP_calcGeometryPrepare(width, height, 2, params);
    auto* plane = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pictureBytes(width, height, 2)));
    if (!plane)
        return MP_OUTOFMEMORY;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = destination;
    job.plane = plane;
    job.params = params;
    mpf::fillLuminancePlane(job);
    op.plane = plane;
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    job.op = &op;
    mpf::PassOptions options;
    options.progressEvery = 8;
    options.sharedChunk = 4;
    mpf::runRowPass(params->geometry_needed != 0 ? MP_calcSubSharpenGeometryRows : MP_calcSubSharpenRows, job,
                    options);
    return MP_SUCCESS;
}
