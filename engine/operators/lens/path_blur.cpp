// Blurs along a path through each pixel instead of over a window: the zoom blur
// towards a centre (Warp), the motion blur along a line's direction and its inverse
// (DirBlur, DirSharpen), the rotational blur about the picture centre (RadialBlur)
// and a sharpening whose blur runs along the local brightness gradient
// (GradientSharpen). All read neighbours of the source, so they write the engine
// scratch picture, copied to the destination at the end.

#include "engine/core/mp_lock.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/lens/lens_internal.h"
#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kPi = 3.1415927f;

// A float truncated toward zero as an int, NaN and far values brought into range.
inline int truncInt(float v)
{
    // NaN fails this comparison and becomes -1.0e9, and both limits lie inside the range of int,
    // so the cast below is defined. A caller that uses the result as an index or a count still has
    // to bound it.
    v = v > -1.0e9f ? v : -1.0e9f;
    v = v < 1.0e9f ? v : 1.0e9f;
    return static_cast<int>(v);
}

// Needs n >= 1, since n = 0 would give -1; refused() turns away such pictures before an op runs.
inline int clampIndex(int v, int n) { return v < 0 ? 0 : (v >= n ? n - 1 : v); }

// The mask curve at the pixel's luminance.
inline float maskOf(const float* table, MP_RGBf c0, float lr, float lg, float lb)
{
    // Index 65535 is luminance 1.0; the AND below holds the index within 0..65535, so the table
    // needs all 65536 entries.
    const float l0 = c0.g * lg + c0.r * lr + c0.b * lb;
    return table[truncInt(l0 * 65535.0f) & 0xFFFF];
}

// The glow of the path mean ca over the source colour c0, then the mask mix.
inline float glowMix(float c0, float ca, float g, float m)
{
    // The glow is the sum of the squares times 0.707, held at 1: two values of 0.5 give 0.35, two
    // of 1 would give 1.41 and are cut. With g = 0 only the path mean counts, and with m = 0 the
    // source colour comes back unchanged.
    float cg = (c0 * c0 + ca * ca) * 0.707f;
    cg = cg < 1.0f ? cg : 1.0f;
    const float a = g * cg + (1.0f - g) * ca;
    return m * a + (1.0f - m) * c0;
}

// The two rows follow each front's own slider and curve rows: Warp uses rows 0 to 3 and passes 4
// and 5, the line fronts pass 3 and 4, the other two 2 and 3.
mpf::FrontSpec pathSpec(int comboRow, int geometryRow)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = 1;
    s.output = mpf::Output::ScratchCopy;
    return s;
}

// Each front calls this first, so a refused run leaves the shared tables as they were and no op is
// built for an empty picture.
bool refused(int width, int height, const uint16_t* source, const uint16_t* destination)
{
    return width < 1 || height < 1 || source == nullptr || destination == nullptr;
}

// ---------------------------------------------------------------- Warp
struct WarpOp {
    // cx and cy are the centre in pixels, D is the picture diagonal, g the glow share, and n the
    // sample count of a pixel a whole diagonal away from the centre.
    const uint16_t* src = nullptr;
    int w = 1, h = 1;
    float cx = 0.0f, cy = 0.0f, D = 1.0f, g = 0.0f;
    int n = 1;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;

    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Fewer samples near the centre, where the path is short: with n = 101 and d / D = 0.25
        // the factor is 0.435, which gives 43 samples. As the centre lies on the picture, d stays
        // within D and ns within n.
        int ns = truncInt(static_cast<float>(std::pow(static_cast<double>(d / D), 0.6)) * static_cast<float>(n));
        // At the centre itself d is 0; one sample keeps the divisions by ns below valid.
        ns = ns < 1 ? 1 : ns;
        // The step grows as ns shrinks, so that ns * a stays 0.003 * n. With n held at 501, two
        // samples or more give a <= 0.7515, so the walk can't overshoot the centre.
        const float a = 0.003f * static_cast<float>(n) / static_cast<float>(ns);
        float qx = static_cast<float>(x), qy = static_cast<float>(y);
        int sr = 0, sg = 0, sb = 0;
        const size_t stride = static_cast<size_t>(w);
        // The first sample is the pixel itself. Each step then covers the fraction a of the
        // distance still left, so the samples crowd together towards the centre: 501 steps of
        // 0.003 leave about 22 percent of the way.
        for (int i = 0; i < ns; ++i) {
            const uint16_t* q = src + 3 * (static_cast<size_t>(clampIndex(static_cast<int>(qy), h)) * stride +
                                           static_cast<size_t>(clampIndex(static_cast<int>(qx), w)));
            // At most 501 samples of 65535 add up to about 33 million, well within an int.
            sr += q[0];
            sg += q[1];
            sb += q[2];
            qx = qx + (cx - qx) * a;
            qy = qy + (cy - qy) * a;
        }
        const float k = mpf::kInv65535 / static_cast<float>(ns);
        const float m = maskOf(MP_SharedTable, c0, lr, lg, lb);
        return {glowMix(c0.r, static_cast<float>(sr) * k, g, m), glowMix(c0.g, static_cast<float>(sg) * k, g, m),
                glowMix(c0.b, static_cast<float>(sb) * k, g, m)};
    }
};

// ---------------------------------------------------------------- the line walk
struct LineWalk {
    // ox and oy lead from a pixel to the start of its walk, and stepX and stepY from one sample to
    // the next. All of it depends on the parameters and the picture size alone, so one LineWalk
    // serves every pixel of a run.
    float ox = 0.0f, oy = 0.0f, stepX = 0.0f, stepY = 0.0f, scale = 0.0f;
    int step = 1, mlen = 1;
    bool pano = false;

    LineWalk() = default;
    LineWalk(const MP_Params& p, int width, int height, bool panorama) : pano(panorama)
    {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // Row 1 holds the two ends of the drawn line as fractions of the picture. Only its
        // direction and length matter: the walk runs from an eighth of it before the pixel to an
        // eighth after, so q is a quarter of the line.
        const float vx = p.p[1][2] * w - p.p[1][0] * w;
        const float vy = p.p[1][3] * h - p.p[1][1] * h;
        ox = -vx * 0.125f;
        oy = -vy * 0.125f;
        const float qx = vx * 0.125f - ox;
        const float qy = vy * 0.125f - oy;
        const int len = truncInt(std::sqrt(qx * qx + qy * qy));
        // The stride stays 1 up to a length of 1000 pixels and then grows very slowly: 1300 gives
        // 300^0.125 = 2.04, so every second position is read.
        step = truncInt(static_cast<float>(std::pow(static_cast<double>(MP_fmaxf(static_cast<float>(len) - 1000.0f, 0.0f)), 0.125)));
        step = step < 1 ? 1 : step;
        // The cap limits the number of samples, not the reach. A level line of 2400 pixels at full
        // scale has len = 600 and mlen = 500, so stepX = 600 / 500 = 1.2 pixels and the whole
        // quarter is still covered.
        const int maxlen = truncInt(p.previewscalingfactor * 500.0f);
        mlen = len < maxlen ? len : maxlen;
        // A line of no length would divide by zero below; with 1 the walk is a single sample on
        // the pixel itself.
        mlen = mlen < 1 ? 1 : mlen;
        const float t = static_cast<float>(step) / static_cast<float>(mlen);
        stepX = t * qx;
        stepY = t * qy;
        // Averages and brings the 16-bit sums to 0..1 in one multiplication; with step 1 it is 1 /
        // (mlen * 65535).
        scale = t * mpf::kInv65535;
    }

    // The mean of the samples along the walk through pixel (x, y).
    MP_RGBf mean(const uint16_t* src, int w, int h, int x, int y) const
    {
        float px = static_cast<float>(x) + ox, py = static_cast<float>(y) + oy;
        int sr = 0, sg = 0, sb = 0;
        const size_t stride = static_cast<size_t>(w);
        for (int i = 0; i < mlen; i += step) {
            int xi = truncInt(px);
            if (pano) {
                // Wrapped once as the walk never reaches further than an eighth of the
                // line; a line from out-of-range rows is still kept inside the picture.
                if (xi < 0)
                    xi += w;
                else if (xi >= w)
                    xi -= w;
            }
            // Runs in both modes, after the wrap. In panorama mode at w = 4000, column -30 has
            // already become 3970 here; otherwise it becomes 0, which repeats the edge column.
            xi = clampIndex(xi, w);
            // Rows are limited in both modes; only columns join up across the picture's sides.
            const int yi = clampIndex(truncInt(py), h);
            const uint16_t* q = src + 3 * (static_cast<size_t>(yi) * stride + static_cast<size_t>(xi));
            sr += q[0];
            sg += q[1];
            sb += q[2];
            px += stepX;
            py += stepY;
        }
        return {static_cast<float>(sr) * scale, static_cast<float>(sg) * scale, static_cast<float>(sb) * scale};
    }
};

// Mixes the line mean with the source through glowMix, as Warp does with its own path.
// MP_SharedTable must hold the mask curve for the whole pass.
struct DirBlurOp {
    const uint16_t* src = nullptr;
    int w = 1, h = 1;
    LineWalk walk;
    float g = 0.0f, lr = 0.0f, lg = 0.0f, lb = 0.0f;

    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const MP_RGBf ca = walk.mean(src, w, h, x, y);
        const float m = maskOf(MP_SharedTable, c0, lr, lg, lb);
        return {glowMix(c0.r, ca.r, g, m), glowMix(c0.g, ca.g, g, m), glowMix(c0.b, ca.b, g, m)};
    }
};

// Uses the same line mean as the blur, but pushes each channel away from it. It needs two tables
// during the pass: the power curve in MP_GradationTable and the mask curve in MP_SharedTable.
struct DirSharpenOp {
    const uint16_t* src = nullptr;
    int w = 1, h = 1;
    LineWalk walk;
    float k = 0.0f, lr = 0.0f, lg = 0.0f, lb = 0.0f;

    // With c0 = 0.6, ca = 0.5 and k = 0.5 the difference 0.1 is lifted to 0.224, sharp becomes
    // 0.824 and the mix 0.712. The result may leave 0..1, as nothing is clamped here.
    float channel(float c0, float ca, float m) const
    {
        const float dd = std::fabs(ca - c0);
        const float p = MP_GradationTable[truncInt(dd * 65535.0f) & 0xFFFF];
        // Equal values take the first branch, where p is entry 0 of the table, which is 0, so flat
        // areas stay as they are.
        const float sharp = c0 <= ca ? c0 - p : c0 + p;
        const float a = k * sharp + (1.0f - k) * c0;
        return m * a + (1.0f - m) * c0;
    }
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const MP_RGBf ca = walk.mean(src, w, h, x, y);
        const float m = maskOf(MP_SharedTable, c0, lr, lg, lb);
        return {channel(c0.r, ca.r, m), channel(c0.g, ca.g, m), channel(c0.b, ca.b, m)};
    }
};

// Fills the entries from BEGIN up to but not including END. Each depends on its own index only, so
// the ranges can be worked on in any order. The power lifts small differences most: 0.01 becomes
// 0.05, while 0.5 becomes 0.64.
void MP_calcDirSharpenLUT(TaskFuncParams t)
{
    const int end = static_cast<int>(t.w[MP_TW_END]);
    // The float 0.65f widened to double is not quite the double 0.65; dropping the suffix could
    // change the last bits of the entries.
    const double e = 0.65f;
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_GradationTable[i] = static_cast<float>(std::pow(i / 65535.0, e));
}

// ---------------------------------------------------------------- RadialBlur
constexpr float kPhaseUnits = 2670136.0f; // 1/256 sine-table entries per radian

// Averages up to n samples on the arc through the pixel, at its fixed distance r from the picture
// centre. MP_SharedTable holds the sine here instead of a mask curve, so this effect has no
// luminance mask.
struct RadialBlurOp {
    const uint16_t* src = nullptr;
    int w = 1, h = 1;
    float hw = 0.0f, hh = 0.0f;
    int n = 0;
    // The angle between two samples in 1/256 table entries; its sign sets the direction of the
    // walk. A full turn is about 65535 * 256 of these units.
    int32_t delta = 0;

    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const float dx = static_cast<float>(x) - hw, dy = static_cast<float>(y) - hh;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The phase steps as a 32-bit word (wrapping like the table it indexes).
        uint32_t phi = static_cast<uint32_t>(truncInt((MP_atan2Rule(dy, dx) - 1.5707964f) * kPhaseUnits));
        int sr = 0, sg = 0, sb = 0, count = 0;
        const size_t stride = static_cast<size_t>(w);
        for (int i = 0; i < n; ++i) {
            // The shift drops the 8 fraction bits. The index may be negative, and the AND brings
            // it back into the table: -1 reads entry 65535.
            const int j = static_cast<int32_t>(phi) >> 8;
            // The quarter turn taken off the phase makes the sine -cos of the pixel's angle, so hw
            // - r * sine is its own column, and the entry 16384 further on gives its row. The walk
            // therefore starts at the pixel, within table accuracy.
            const float fx = hw - r * MP_SharedTable[j & 0xFFFF];
            const float fy = hh + r * MP_SharedTable[(j + 16384) & 0xFFFF];
            const int xs = truncInt(fx), ys = truncInt(fy);
            // Added as unsigned, because overflow of a signed int would be undefined while this
            // one wraps.
            phi += static_cast<uint32_t>(delta);
            // Samples outside the picture are left out rather than moved to the edge, so border
            // colours aren't smeared, and count is what the mean divides by. Truncation is toward
            // zero, so a coordinate of -0.5 still counts as 0.
            if (xs >= 0 && xs < w && ys >= 0 && ys < h) {
                const uint16_t* q = src + 3 * (static_cast<size_t>(ys) * stride + static_cast<size_t>(xs));
                sr += q[0];
                sg += q[1];
                sb += q[2];
                ++count;
            }
        }
        // Reached with a zero or negative n, or when each sample fell outside.
        if (count < 1)
            return c0;
        const float k = mpf::kInv65535 / static_cast<float>(count);
        return {static_cast<float>(sr) * k, static_cast<float>(sg) * k, static_cast<float>(sb) * k};
    }
};

// ---------------------------------------------------------------- GradientSharpen
struct GradientSharpenOp {
    // r is the window radius in pixels and s the strength, which sets both the length of the
    // gradient line and the amount of sharpening.
    const uint16_t* src = nullptr;
    int w = 1, h = 1, r = 1;
    float s = 0.0f;

    // Turns the mean difference round: 5535 gives 60000, -5535 gives -60000. A weak gradient thus
    // yields a long line and a strong one a short line. Zero takes the second branch and gives
    // -65535.
    static int gradient(int64_t sum, int64_t count)
    {
        const int m = static_cast<int>(sum / count);
        return m > 0 ? 65535 - m : std::abs(m) - 65535;
    }
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        // The weights 1, 2, 1 over 4 match those used for the neighbours below, so a neighbour of
        // the same colour gives a difference of about zero.
        const int lc = static_cast<int>(65535.0f * (c0.r + 2.0f * c0.g + c0.b) * 0.25f);
        const int y0 = y - r < 0 ? 0 : y - r, y1 = y + r > h - 1 ? h - 1 : y + r;
        const int x0 = x - r < 0 ? 0 : x - r, x1 = x + r > w - 1 ? w - 1 : x + r;
        // 64 bits are needed: the largest radius, 500, makes a window of 1001 * 1001 pixels, and a
        // million differences of up to 65535 overflow an int.
        int64_t sx = 0, sy = 0;
        const size_t stride = static_cast<size_t>(w);
        for (int qy = y0; qy <= y1; ++qy) {
            const uint16_t* row = src + 3 * (static_cast<size_t>(qy) * stride);
            int64_t rowSum = 0;
            for (int qx = x0; qx <= x1; ++qx) {
                const uint16_t* q = row + 3 * static_cast<size_t>(qx);
                const int ed = lc - ((q[0] + 2 * q[1] + q[2]) >> 2);
                // ed is positive where the neighbour is darker, so sx is the right half less the
                // left half, and the pixel's own column adds nothing.
                sx += qx > x ? ed : (qx < x ? -ed : 0);
                rowSum += ed;
            }
            // The vertical sum takes whole rows by sign, which saves a second test for each pixel.
            sy += qy > y ? rowSum : (qy < y ? -rowSum : 0);
        }
        // The size of the window after it was cut at the picture's edges, never zero since it
        // holds the pixel itself.
        const int64_t count = static_cast<int64_t>(y1 - y0 + 1) * (x1 - x0 + 1);
        const int gx = gradient(sx, count), gy = gradient(sy, count);
        // Half the line, at most r * s along each axis. With r = 5, s = 0.5 and both gradients at
        // -65535, hx and hy are -2.5, the line is 7.07 pixels long and nl is 7.
        const float hx = static_cast<float>(r) * (static_cast<float>(gx) * mpf::kInv65535) * s;
        const float hy = static_cast<float>(r) * (static_cast<float>(gy) * mpf::kInv65535) * s;
        const float ax = static_cast<float>(x) - hx, ay = static_cast<float>(y) - hy;
        const float lx = (static_cast<float>(x) + hx) - ax, ly = (static_cast<float>(y) + hy) - ay;
        int nl = truncInt(std::sqrt(lx * lx + ly * ly));
        // With s = 0 the line has no length; one step keeps the division valid, and both samples
        // fall on the pixel.
        nl = nl < 1 ? 1 : nl;
        const float stx = lx / static_cast<float>(nl), sty = ly / static_cast<float>(nl);
        float mr = 0.0f, mg = 0.0f, mb = 0.0f;
        // Both ends are included, hence nl + 1 samples. They lie between pixels, so the read is
        // bilinear.
        for (int k = 0; k <= nl; ++k) {
            MP_FloatRGB c;
            MP_tex2D16intBilinear(&c, ax + static_cast<float>(k) * stx, ay + static_cast<float>(k) * sty, w, h, src);
            mr += c.r;
            mg += c.g;
            mb += c.b;
        }
        const float cnt = static_cast<float>(nl + 1);
        mr /= cnt;
        mg /= cnt;
        mb /= cnt;
        // An unsharp mask: 0.6 against a mean of 0.5 with s = 0.5 gives 0.65. s = 0 returns the
        // source, and the result isn't clamped here.
        return {c0.r - s * (mr - c0.r), c0.g - s * (mg - c0.g), c0.b - s * (mb - c0.b)};
    }
};

} // namespace

MP_Result MP_calcPixelWarp(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                           MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    WarpOp op;
    op.src = source;
    op.w = width;
    op.h = height;
    // The slider's 0 gives one sample, which is the pixel itself, and 1 gives 501.
    const float length = params->p[0][0] * 500.0f + 1.0f;
    op.g = params->p[1][0];
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // The centre stays on the picture, so the walk towards it never leaves it.
    op.cx = MP_clampf(params->p[2][0] * fw, 0.0f, fw - 1.0f);
    op.cy = MP_clampf(params->p[2][1] * fh, 0.0f, fh - 1.0f);
    // At most the 501 samples of the slider's top: a row beyond its end would
    // otherwise run a walk of any length per pixel.
    op.n = truncInt(length);
    op.n = op.n < 1 ? 1 : (op.n > 501 ? 501 : op.n);
    // The longest distance within the picture, which keeps d / D in the effect at 1 or less.
    op.D = std::sqrt(fw * fw + fh * fh);
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    // Must come before the pass, since the effect reads its mask from MP_SharedTable. Other fronts
    // put their own curves into the same table, so it has to be filled on each run.
    mpf::fillSplineTable(params, 3, MP_SharedTable);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, pathSpec(4, 5), op);
}

namespace {

// The fronts with a layer worker only: the blend always runs (mode 0, opacity 1 and
// no geometry give the effect clamped to 0..1).
template <class Op>
MP_Result runLayered(int width, int height, const uint16_t* source, uint16_t* destination, int dstBpp,
                     MP_Params* params, int comboRow, int geometryRow, const Op& op)
{
    // Only the address of op is handed on; it lives in the calling front, so the workers must be
    // done with it when this returns.
    return mpf::runFrontPass(width, height, source, destination, dstBpp, params, pathSpec(comboRow, geometryRow), &op,
                             &mpf::layerRows<Op>, &mpf::layerRows<Op>);
}

} // namespace

MP_Result MP_calcPixelDirBlur(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                              MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    DirBlurOp op;
    op.src = source;
    op.w = width;
    op.h = height;
    // The panorama mode is read once here, so the whole picture is walked in the same mode.
    op.walk = LineWalk(*params, width, height, MP_UI_GetPanoramaMode() != 0);
    op.g = params->p[0][0];
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    mpf::fillSplineTable(params, 2, MP_SharedTable);
    return runLayered(width, height, source, destination, dstBpp, params, 3, 4, op);
}

MP_Result MP_calcPixelDirSharpen(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    DirSharpenOp op;
    op.src = source;
    op.w = width;
    op.h = height;
    op.walk = LineWalk(*params, width, height, MP_UI_GetPanoramaMode() != 0);
    op.k = params->p[0][0];
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    {
        // The lock covers the filling of both tables and ends with this block, before runLayered
        // starts.
        MP_EngineLock lock;
        mpf::FrameJob job;
        mpf::runTablePass(MP_calcDirSharpenLUT, job);
        mpf::fillSplineTable(params, 2, MP_SharedTable);
    }
    return runLayered(width, height, source, destination, dstBpp, params, 3, 4, op);
}

MP_Result MP_calcPixelRadialBlur(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    RadialBlurOp op;
    op.src = source;
    op.w = width;
    op.h = height;
    op.hw = static_cast<float>(width) * 0.5f;
    op.hh = static_cast<float>(height) * 0.5f;
    const float psf = params->previewscalingfactor;
    // At most the samples of the slider's top (200 at full size).
    const int most = truncInt(200.0f * psf);
    // The count shrinks with the preview scale while delta grows by its inverse, so the arc stays
    // p * 0.4 * angle: at scale 0.5 the slider's top takes 100 samples, each twice as far apart.
    op.n = truncInt(params->p[0][0] * 200.0f * psf);
    op.n = op.n > most ? most : op.n;
    // Runs from pi at slider 0 through 0 at 0.5 to -pi at 1. In the middle delta is 0 and each
    // sample reads the same spot.
    const float angle = ((1.0f - params->p[1][0]) - 0.5f) * 2.0f * kPi;
    op.delta = truncInt(((1.0f / psf) * 0.002f * angle) * kPhaseUnits);
    mpf::fillSineTable();
    return runLayered(width, height, source, destination, dstBpp, params, 2, 3, op);
}

MP_Result MP_calcPixelGradientSharpen(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                      int dstBpp, MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    GradientSharpenOp op;
    op.src = source;
    op.w = width;
    op.h = height;
    // 1 + trunc(19 p psf), bounded like every other window radius of the frame.
    float rr = params->p[0][0] * -19.0f * params->previewscalingfactor;
    // Written so that NaN and positive values become 0, which gives radius 1; the lower limit of
    // -499 gives 500. A slider of 0.5 at full scale gives -9.5 and so radius 10.
    rr = !(rr < 0.0f) ? 0.0f : (rr < -499.0f ? -499.0f : rr);
    op.r = 1 - static_cast<int>(rr);
    // The strength's range is 0..1: beyond it the gradient line grows without bound
    // (a row of 1e30 would ask for a billion samples a pixel).
    op.s = MP_clampf(params->p[1][0], 0.0f, 1.0f);
    // False only for NaN, which then counts as no strength.
    op.s = op.s == op.s ? op.s : 0.0f;
    return runLayered(width, height, source, destination, dstBpp, params, 2, 3, op);
}
