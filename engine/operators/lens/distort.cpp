// The geometric distortions and the wave distortion: inverse mapping. For every
// destination pixel a mapping gives the source point that lands there; the source
// is read there by the 2.14 fixed-point bilinear sampler, and a point outside the
// picture gives black. Every worker may read any source pixel, so the rows go to
// the engine scratch picture and are copied to the destination at the end (source
// and destination may be the same picture).

#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/rotate_rows.h"
#include "engine/operators/lens/lens_internal.h"
#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = kPi * 2.0f;
// This is 65536 / (2 pi), so a full turn is 65536 entries and masking an index with 0xFFFF wraps
// it to the same angle.
constexpr float kSineUnits = 10430.378f; // sine-table entries per radian

// A float table index truncated toward zero as a 32-bit integer; NaN and values far
// beyond any sensible turn are brought into range first, so the conversion is defined.
inline int tableIndex(float v)
{
    // The comparison is false for NaN, which therefore becomes -1e9. Negative results are fine for
    // the callers, as the mask wraps them: -1 reads entry 65535.
    v = v > -1.0e9f ? v : -1.0e9f;
    v = v < 1.0e9f ? v : 1.0e9f;
    return static_cast<int>(v);
}

// Both read MP_SharedTable, which must hold the sine when the pass runs. Other effects here fill
// the same table with a power curve or a spline. The cosine is the sine a quarter turn, 16384
// entries, further on.
inline float sineOf(int n) { return MP_SharedTable[n & 0xFFFF]; }
inline float cosineOf(int n) { return MP_SharedTable[(n + 16384) & 0xFFFF]; }

// The read of every remap: the mapping M gives the source point; outside the picture
// the effect is black. IntPlain: the plain worker stores the integer sampler's
// 16-bit values unchanged instead of the float read written back.
template <class M, bool IntPlain = false>
struct RemapOp {
    M m;
    const uint16_t* src = nullptr;
    int w = 1, h = 1;
    float fw = 1.0f, fh = 1.0f;

    using Row = typename M::Row;
    Row row(int y) const { return m.row(y); }
    // Shared by both reads so that they agree on which pixels are black. A NaN coordinate fails
    // the comparisons and counts as outside, so the samplers never receive one.
    bool point(const Row& r, int x, float& xs, float& ys) const
    {
        m.map(r, x, xs, ys);
        return xs >= 0.0f && xs < fw && ys >= 0.0f && ys < fh;
    }
    // Writes finished 16-bit values, whereas effect below returns the colour as floats for further
    // mixing. IntPlain changes only this one; effect uses the float sampler in either case.
    void effect16(const Row& r, int x, int, const uint16_t*, uint16_t* out) const
    {
        float xs, ys;
        if (!point(r, x, xs, ys)) {
            out[0] = out[1] = out[2] = 0;
            return;
        }
        if constexpr (IntPlain) {
            int a, b, c;
            MP_tex2D16intBilinearInt(xs, ys, w, h, src, &a, &b, &c);
            out[0] = static_cast<uint16_t>(a);
            out[1] = static_cast<uint16_t>(b);
            out[2] = static_cast<uint16_t>(c);
        } else {
            MP_FloatRGB c;
            MP_tex2D16intBilinear(&c, xs, ys, w, h, src);
            mpf::store(out, {c.r, c.g, c.b});
        }
    }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t*) const
    {
        float xs, ys;
        if (!point(r, x, xs, ys))
            return {0.0f, 0.0f, 0.0f};
        MP_FloatRGB c;
        MP_tex2D16intBilinear(&c, xs, ys, w, h, src);
        return {c.r, c.g, c.b};
    }
};

// ---------------------------------------------------------------- mappings
// Rotate and Horizon: the pixel's angle about the centre turned by 'angle' plus
// 'twist' radians per pixel of (scaled) distance, the distance scaled by k.
struct TurnMap {
    float angle = 0.0f, twist = 0.0f, k = 1.0f, cx = 0.0f, cy = 0.0f;
    struct Row {
        float dy, dy2;
    };
    Row row(int y) const
    {
        const float dy = static_cast<float>(y) - cy;
        return {dy, dy * dy};
    }
    void map(const Row& r, int x, float& xs, float& ys) const
    {
        const float dx = static_cast<float>(x) - cx;
        const float d = std::sqrt(dx * dx + r.dy2);
        // The twist uses the distance after zooming, so a stronger zoom also winds less at a given
        // destination pixel.
        const float rr = d * k;
        const float theta = MP_atan2Rule(r.dy, dx) + angle + rr * twist;
        const int n = tableIndex(theta * kSineUnits);
        xs = cx - rr * sineOf(n);
        ys = cy + rr * cosineOf(n);
    }
};

// Turns points inside radius R about the centre and leaves the angle of those outside unchanged;
// the zoom k applies to both.
struct TwirlMap {
    float R = 0.0f, twist = 0.0f, k = 1.0f, cx = 0.0f, cy = 0.0f;
    struct Row {
        float dy, dy2;
    };
    Row row(int y) const
    {
        const float dy = static_cast<float>(y) - cy;
        return {dy, dy * dy};
    }
    void map(const Row& r, int x, float& xs, float& ys) const
    {
        const float dx = static_cast<float>(x) - cx;
        const float d = std::sqrt(dx * dx + r.dy2);
        float theta = MP_atan2Rule(r.dy, dx) - 1.5707964f;
        // The added angle is d * twist * (1 - d / R)^2, zero at the centre and again at the rim,
        // so no seam shows at R. For R = 100, d = 50 and twist = 0.005 it is 0.0625 radians. The
        // test also keeps a zero R from being divided by.
        if (d < R) {
            const float v = 1.0f - d / R;
            theta = theta + v * (d * twist * v);
        }
        const int n = tableIndex(theta * kSineUnits);
        xs = cx + (-d * sineOf(n)) * k;
        ys = cy + k * (d * cosineOf(n));
    }
};

// Scales about the centre. The two axes are independent, so the source row is worked out once per
// destination row.
struct ZoomMap {
    float k = 1.0f, cx = 0.0f, cy = 0.0f;
    struct Row {
        float ys;
    };
    Row row(int y) const { return {cy + k * (static_cast<float>(y) - cy)}; }
    void map(const Row& r, int x, float& xs, float& ys) const
    {
        xs = cx + k * (static_cast<float>(x) - cx);
        ys = r.ys;
    }
};

// Zooms first, then applies the vertical tilt, then the horizontal one. The second tilt works on
// coordinates the first has already moved, so swapping them changes the picture.
struct PerspectiveMap {
    float sv = 0.0f, sh = 0.0f, z = 1.0f, cx = 0.0f, cy = 0.0f, fw = 1.0f, fh = 1.0f;
    struct Row {
        float y3, mv;
    };
    Row row(int y) const
    {
        const float y1 = cy + (static_cast<float>(y) - cy) * z;
        // Zero tilt gives log(1) = 0 and leaves the point alone. With sv = 0.5 and a point half a
        // picture height below the centre, log(1.25) is 0.223, so an offset of 500 shrinks to
        // about 388. The same factor narrows the row's x offsets in map.
        const float mv = std::log(1.0f + (y1 - cy) * sv / fh);
        return {y1 - (y1 - cy) * mv, mv};
    }
    void map(const Row& r, int x, float& xs, float& ys) const
    {
        const float x1 = cx + z * (static_cast<float>(x) - cx);
        const float x3 = x1 - (x1 - cx) * r.mv;
        const float mh = std::log(1.0f + (x3 - cx) * sh / fw);
        xs = x3 - mh * (x3 - cx);
        ys = r.y3 - mh * (r.y3 - cy);
    }
};

// Offsets are measured in picture widths and heights, so the bulge follows the picture's
// proportions instead of being circular in pixels.
struct AirbagMap {
    float iz = 1.0f, cx = 0.0f, cy = 0.0f, fw = 1.0f, fh = 1.0f;
    struct Row {
        float ndy, ndy2;
    };
    Row row(int y) const
    {
        const float ndy = (static_cast<float>(y) - cy) / fh;
        return {ndy, ndy * ndy};
    }
    void map(const Row& r, int x, float& xs, float& ys) const
    {
        const float ndx = (static_cast<float>(x) - cx) / fw;
        const float rr = std::sqrt(ndx * ndx + r.ndy2);
        // The table holds (2i / 65535)^s, so index rr * 32767 gives almost exactly rr^s, and f is
        // close to rr^(s - 1) * iz. With s = 1.5 and rr = 0.25, f is about 0.5: the centre reads
        // from half as far out and looks enlarged. The small addend avoids dividing by zero at the
        // centre.
        const float f = MP_SharedTable[tableIndex(rr * 32767.0f) & 0xFFFF] * iz / (rr + 0.0001f);
        xs = cx + f * ndx * fw;
        ys = cy + f * r.ndy * fh;
    }
};

// Shifts points within radius S along the line to the centre, then zooms. (ux, uy) points from the
// pixel to the centre, so a positive aS reads nearer to it and a negative one further away.
struct MagnetMap {
    float S = 0.0f, invS = 0.0f, S2 = 0.0f, aS = 0.0f, iz = 1.0f, cx = 0.0f, cy = 0.0f;
    struct Row {
        float uy, uy2, y;
    };
    Row row(int y) const
    {
        const float uy = cy - static_cast<float>(y);
        return {uy, uy * uy, static_cast<float>(y)};
    }
    void map(const Row& r, int x, float& xs, float& ys) const
    {
        float ux = cx - static_cast<float>(x);
        float uy = r.uy;
        const float q = ux * ux + r.uy2;
        float xm = static_cast<float>(x), ym = r.y;
        // The S > 0 test matters because invS is infinite for a zero radius. Comparing squares
        // spares the root for points outside.
        if (S > 0.0f && q <= S2) {
            const float m = std::sqrt(q);
            if (m > 0.0f) {
                ux = ux / m;
                uy = uy / m;
            }
            // t is 1 at the centre and at the rim and 0 halfway, so the shift fades out at both
            // ends. The eighth power keeps it nearly constant between: for S = 200 and m = 50, t =
            // 0.5 and the shift is 99.6 % of aS.
            const float t = std::fabs((m * invS - 0.5f) * 2.0f);
            const float t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
            const float amount = (1.0f - t8) * aS;
            xm = xm + ux * amount;
            ym = ym + uy * amount;
        }
        xs = cx + (xm - cx) * iz;
        ys = cy + (ym - cy) * iz;
    }
};

// Keeps a copy of the mapping but only a pointer to the source, so the source must stay valid
// until the rows have run.
template <class M, bool IntPlain = false>
RemapOp<M, IntPlain> remapOp(const M& m, int w, int h, const uint16_t* src)
{
    RemapOp<M, IntPlain> op;
    op.m = m;
    op.src = src;
    op.w = w;
    op.h = h;
    op.fw = static_cast<float>(w);
    op.fh = static_cast<float>(h);
    return op;
}

// The two row numbers say where in params->p the layer settings and the geometry of an effect lie;
// in the callers here they follow the effect's own sliders. ScratchCopy is needed because a remap
// reads source pixels that an in-place write could already have replaced.
mpf::FrontSpec remapSpec(int comboRow, int geometryRow, int progressEvery = 8)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = progressEvery;
    s.output = mpf::Output::ScratchCopy;
    return s;
}

// The common entry test. Bad sizes and null pictures are not told apart: the callers answer both
// with MP_ZEROPOINTER.
bool refused(int width, int height, const uint16_t* source, const uint16_t* destination)
{
    return width < 1 || height < 1 || source == nullptr || destination == nullptr;
}

// ---------------------------------------------------------------- Airbag table
void MP_calcAirbagLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const double s = j.value;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_SharedTable[i] = static_cast<float>(std::pow(2.0 * i / 65535.0, s));
}

// ---------------------------------------------------------------- Wave tables
void MP_calcWaveDistortLUT(TaskFuncParams t)
{
    // 65537 / 2^32 is 1 / 65535 to float precision, so entry 65535 ends exactly one period,
    // matching indexFactor.
    constexpr float kStep = 65537.0f / 4294967296.0f;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const float a = static_cast<float>(i) * kStep * kPi * 2.0f;
        // The sine and cosine go to these two tables because MP_SharedTable holds the spline for
        // the same effect.
        MP_GradationTable[i] = static_cast<float>(std::sin(static_cast<double>(a)));
        MP_SharedTable2[i] = static_cast<float>(std::cos(static_cast<double>(a)));
    }
}

// Bends the picture by crossed waves, then brightens it along a moving line pattern whose position
// depends on the brightness found. The picture is sampled just once; the second displaced position
// only steers the pattern.
struct WaveOp {
    const uint16_t* src = nullptr;
    int w = 1, h = 1;
    float W = 1.0f, H = 1.0f, AX = 0.0f, AY = 0.0f, z = 1.0f, A = 0.0f;
    float kx1 = 0.0f, kx3 = 0.0f, kx17 = 0.0f, ky1 = 0.0f, ky3 = 0.0f, ky21 = 0.0f;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;

    static float sinT(float u, float k) { return MP_GradationTable[tableIndex(u * k) & 0xFFFF]; }
    static float cosT(float u, float k) { return MP_SharedTable2[tableIndex(u * k) & 0xFFFF]; }
    // Zooms about the middle of the picture: v is made a fraction of the width, scaled around 0.5
    // and turned back into pixels.
    float zoomX(float v) const { return (0.5f + z * (v / W - 0.5f)) * W; }
    float zoomY(float v) const { return (0.5f + z * (v / H - 0.5f)) * H; }

    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // The x shift runs along x + y and the y shift along y - x, so the two waves cross
        // diagonally. A moves their phases by different amounts, and so the pattern drifts as it
        // changes.
        float x1 = fx + sinT(static_cast<float>(x + y) + 5.0f * A, kx1) * AX;
        float y1 = fy + cosT(static_cast<float>(y - x) - 6.7f * A, ky1) * AY;
        x1 = zoomX(x1);
        y1 = zoomY(y1);
        if (!(x1 >= 0.0f && x1 < W && y1 >= 0.0f && y1 < H))
            return {0.0f, 0.0f, 0.0f};
        MP_FloatRGB c;
        MP_tex2D16intBilinear(&c, x1, y1, w, h, src);
        const float L = c.g * lg + c.r * lr + c.b * lb;
        // Brighter pixels push the pattern position further right and up, by as much as a tenth of
        // the picture for white, so the lines bend around the picture's contents.
        const float nx = fx + W * L * 0.1f;
        const float ny = fy - H * L * 0.1f;
        float x2 = nx + sinT(nx + ny + 2.1f * A, kx3) * AX * 1.5f;
        float y2 = ny + cosT(ny - nx - 2.5f * A, ky3) * AY * 1.5f;
        x2 = zoomX(x2);
        y2 = zoomY(y2);
        const float u = sinT(x2 + y2 - 1.3f * A, kx17);
        const float v = cosT(y2 - x2 + 1.9f * A, ky21);
        // The lines lie where the two waves cancel. At u + v = 0, l is 1 and l1 is 0.501; at |u +
        // v| = 1, l is 0.5 and l1 only about 0.032, so the fourth power keeps the lines thin.
        const float g = std::fabs(u + v);
        const float l = 1.0f - 0.5f * g;
        const float l2 = l * l;
        const float l4 = l2 * l2;
        const float l1 = 0.5f * l4 + 0.001f;
        const float li = L * 65535.0f;
        // The spline decides by luminance how strongly the lines show.
        const float m = MP_SharedTable[!(li > 0.0f) ? 0 : (li >= 65535.0f ? 65535 : static_cast<int>(li))];
        const float f = 1.0f + l1;
        const float n = 1.0f - m;
        // Both terms together come to c * (1 + m * l1), so a pixel is brightened by about half at
        // most when m is 1 and stays as it was when m is 0.
        return {m * (c.r * f) + n * c.r, m * (c.g * f) + n * c.g, m * (c.b * f) + n * c.b};
    }
};

// The index factor of a multiple c of a spatial frequency F: c F / 2 pi entries of
// the 65535-entry period per unit of argument.
float indexFactor(float c, float F) { return c * F / 6.2831855f * 65535.0f; }

} // namespace

// Unlike the other distortions this one runs its passes itself, because its plain case goes to a
// separate rotation worker. The lock is taken before the temporary buffer and the sine table,
// which the passes use until the final copy.
MP_Result MP_calcPixelRotate(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                             MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    const float psf = params->previewscalingfactor;
    TurnMap m;
    // The slider's middle gives -0.25 turn, which TurnMap treats as no rotation; the ends are half
    // a turn either way.
    m.angle = ((1.0f - params->p[0][0]) - 0.75f) * kTwoPi;
    // Dividing by the preview scale keeps the look the same at any size: at scale 0.5 distances
    // halve and the twist per pixel doubles.
    m.twist = ((1.0f - params->p[1][0]) - 0.5f) * 0.01f / psf;
    const float z = params->p[2][0] + 1.0f;
    // The factor 0.9995 draws source points slightly toward the centre: at width 1000, centred and
    // without zoom, column 0 reads at 0.25.
    m.k = (1.0f / z) * 0.9995f;
    m.cx = params->p[3][0] * static_cast<float>(width);
    m.cy = params->p[3][1] * static_cast<float>(height);

    MP_EngineLock lock;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!scratch)
        return MP_OUTOFMEMORY;
    if (MP_calcGeometryPrepare(width, height, 5, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    mpf::fillSineTable();
    const auto op = remapOp(m, width, height, source);
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = scratch;
    job.params = params;
    job.op = &op;
    job.layer = mpf::readLayer(*params, 4, 5);
    mpf::PassOptions options;
    options.progressEvery = 8;
    if (job.layer.layered()) {
        mpf::runRowPass(&mpf::layerRows<decltype(op)>, job, options);
    } else {
        // The plain road is the engine's own rotation worker: the same mapping, the
        // same table, several pixels at a time where the processor allows.
        mp_rotate::pairSineTable();
        g_CalcJob.fv[MP_ROT_ANGLE] = m.angle;
        g_CalcJob.fv[MP_ROT_TWIST] = m.twist;
        // This worker is given the zoom z itself, whereas TurnMap uses the reciprocal k.
        g_CalcJob.fv[MP_ROT_ZOOM] = z;
        g_CalcJob.fv[MP_ROT_CX] = m.cx;
        g_CalcJob.fv[MP_ROT_CY] = m.cy;
        mpf::runRowPass(&MP_rotatePictureRows, job, options);
    }
    // Only now may destination be written, since it can be the source that the rows were still
    // reading.
    std::memcpy(destination, scratch, bytes);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelHorizon(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                              MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    TurnMap m;
    // The slider moves the angle by at most 1/36 turn, 10 degrees, to either side. Its middle
    // gives 0.75 turn, the same direction as the -0.25 that TurnMap treats as level.
    m.angle = ((1.0f - (params->p[0][0] - 0.5f) / 18.0f + 0.5f) - 0.75f) * kTwoPi;
    m.twist = 0.0f;
    m.k = (1.0f / (params->p[1][0] + 1.0f)) * 0.9995f;
    m.cx = params->p[2][0] * static_cast<float>(width);
    m.cy = params->p[2][1] * static_cast<float>(height);
    mpf::fillSineTable();
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, remapSpec(3, 4),
                              remapOp<TurnMap, true>(m, width, height, source));
}

MP_Result MP_calcPixelTwirl(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                            MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    TwirlMap m;
    const float size = params->p[0][0] + 0.001f;
    m.twist = ((1.0f - params->p[1][0]) - 0.5f) * 0.01f / params->previewscalingfactor;
    m.k = (1.0f / (params->p[2][0] + 1.0f)) * 0.9995f;
    m.cx = params->p[3][0] * static_cast<float>(width);
    m.cy = params->p[3][1] * static_cast<float>(height);
    // The radius is a fraction of half the shorter side; the 0.001 added to the slider keeps it
    // above zero at the slider's lower end.
    m.R = size * MP_fminf(static_cast<float>(width), static_cast<float>(height)) * 0.5f;
    mpf::fillSineTable();
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, remapSpec(4, 5),
                              remapOp(m, width, height, source));
}

MP_Result MP_calcPixelAddFrame(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                               MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    ZoomMap m;
    // The picture shrinks to between half and full size, and the frame is simply the black of
    // points outside the source. With the slider at 0, k is 1.999; at width 1000, centred, column
    // 249 maps to -1.749 and is black, while column 250 maps to 0.25.
    const float z = params->p[0][0] * 0.5f + 0.5f;
    m.k = (1.0f / z) * 0.9995f;
    m.cx = params->p[1][0] * static_cast<float>(width);
    m.cy = params->p[1][1] * static_cast<float>(height);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, remapSpec(2, 3),
                              remapOp<ZoomMap, true>(m, width, height, source));
}

MP_Result MP_calcPixelPerspective(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    PerspectiveMap m;
    // The middle of each slider means no tilt. The ends give 0.5 either way, and with the centre
    // inside the picture the argument of the vertical logarithm stays between 0.5 and 1.5.
    m.sv = -(params->p[0][0] - 0.5f);
    m.sh = -(params->p[1][0] - 0.5f);
    m.z = 1.0f / (params->p[2][0] + 1.0f);
    m.cx = params->p[3][0] * static_cast<float>(width);
    m.cy = params->p[3][1] * static_cast<float>(height);
    m.fw = static_cast<float>(width);
    m.fh = static_cast<float>(height);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, remapSpec(4, 5),
                              remapOp(m, width, height, source));
}

MP_Result MP_calcPixelAirbag(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                             MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    AirbagMap m;
    // The exponent runs from 1, which leaves the shape unchanged, to 1.5. It is needed only for
    // the table, which must be filled before the rows run.
    const float s = params->p[0][0] * 0.5f + 1.0f;
    m.iz = 1.0f / (params->p[1][0] + 1.0f);
    m.cx = params->p[2][0] * static_cast<float>(width);
    m.cy = params->p[2][1] * static_cast<float>(height);
    m.fw = static_cast<float>(width);
    m.fh = static_cast<float>(height);
    {
        MP_EngineLock lock;
        mpf::FrameJob job;
        job.value = s;
        mpf::runTablePass(MP_calcAirbagLUT, job);
    }
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, remapSpec(3, 4),
                              remapOp(m, width, height, source));
}

MP_Result MP_calcPixelMagnet(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                             MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    MagnetMap m;
    // The middle of the slider gives no shift; the ends give 5 % of the radius, so 10 pixels for S
    // = 200, outward or inward.
    const float a = (params->p[0][0] * 2.0f - 1.0f) * 0.05f;
    m.S = params->p[1][0] * MP_fminf(static_cast<float>(width), static_cast<float>(height));
    m.invS = 1.0f / m.S;
    m.S2 = m.S * m.S;
    m.aS = a * m.S;
    m.iz = 1.0f / (params->p[2][0] + 1.0f);
    m.cx = params->p[3][0] * static_cast<float>(width);
    m.cy = params->p[3][1] * static_cast<float>(height);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, remapSpec(4, 5),
                              remapOp(m, width, height, source));
}

MP_Result MP_calcPixelWaveDistort(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    WaveOp op;
    op.src = source;
    op.w = width;
    op.h = height;
    op.W = static_cast<float>(width);
    op.H = static_cast<float>(height);
    // A full slider gives three periods across the picture. At width 1000, kx1 is then 3 * 65535 /
    // 1000, about 196.6 table entries a pixel.
    const float fx = params->p[0][0] * 3.0f * 2.0f * kPi;
    const float fy = params->p[1][0] * 3.0f * 2.0f * kPi;
    // The first wave moves a point by at most a tenth of the picture in each direction; the
    // second, inside WaveOp, is 1.5 times as large.
    op.AX = op.W * (params->p[2][0] * 0.1f);
    op.AY = op.H * (params->p[3][0] * 0.1f);
    op.z = 1.0f / (params->p[4][0] + 1.0f);
    op.A = params->anim_count;
    const float Fx = fx * (1.0f / op.W);
    const float Fy = fy * (1.0f / op.H);
    op.kx1 = indexFactor(1.0f, Fx);
    op.kx3 = indexFactor(3.0f, Fx);
    op.kx17 = indexFactor(1.7f, Fx);
    op.ky1 = indexFactor(1.0f, Fy);
    op.ky3 = indexFactor(3.0f, Fy);
    op.ky21 = indexFactor(2.1f, Fy);
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    {
        MP_EngineLock lock;
        // Parameter row 5 is the spline that WaveOp looks up by luminance. All three tables have
        // to be ready before the rows start.
        mpf::fillSplineTable(params, 5, MP_SharedTable);
        mpf::FrameJob job;
        mpf::runTablePass(MP_calcWaveDistortLUT, job);
    }
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, remapSpec(6, 7, 4), op);
}
