// Drawing looks: comic outlines, pencil and colour pencil. A pixel joins a line
// when the luminance of its neighbourhood differs strongly from its own; the mean
// of a power of those differences (from a table over the integer difference)
// decides how dark the line is.

#include "engine/operators/artistic/artistic_fronts.h"
#include "engine/operators/artistic/artistic_internal.h"

#include <algorithm>

namespace {

// Draws dark lines where a pixel's luminance departs from that of its surroundings. An entry
// function takes the engine lock, sets up an operator, fills the shared tables in a table pass and
// then hands the operator to a front runner, whose pixel work is the operator's effect method. The
// tables are global and depend on the current parameters, so they must be filled before the pixel
// pass and left alone until it ends. ComicOp samples the source at every second position and
// computes luminance on the way, while PencilOp visits each position of a luminance plane prepared
// beforehand.
constexpr float kMaxPaKernel = 50.0f;

// Half width of window row dy: the caller's outline for rows within the radius it
// set up (R), a single column beyond it, bounded to the outline table.
inline int halfWidth(const MP_Params& p, int dy, int outlineRadius)
{
    // The row radius includes unit_kernel_multiplier and the outline radius does not, so the
    // window can be taller than the outline. With radii of 50 and 25, rows 26 to 50 on either side
    // add just their middle column.
    if (dy > outlineRadius || -dy > outlineRadius)
        return 0;
    const int hw = p.lx[MP_KERNEL_WIDTH_CENTRE + dy];
    return hw < 0 ? 0 : (hw > 500 ? 500 : hw);
}

// The 14-bit luminance weights of the integer luminance.
struct FixedLum {
    // A weight of 0.3 is stored as 4915, that is 0.3 * 16384 with the fraction cut off.
    int32_t wr = 0, wg = 0, wb = 0;
    explicit FixedLum(const MP_Params& p)
        : wr(art::truncClamp(p.lumr * 16384.0f, 0, 16384)), wg(art::truncClamp(p.lumg * 16384.0f, 0, 16384)),
          wb(art::truncClamp(p.lumb * 16384.0f, 0, 16384))
    {
    }
    int of(const uint16_t* px) const
    {
        // The sum fits a 32-bit int as long as the three weights add up to no more than 32768,
        // twice the normal total. The cap below matters once they exceed 16384.
        const int v = (px[0] * wr + px[1] * wg + px[2] * wb) >> 14;
        return v > 65535 ? 65535 : v;
    }
};

// The float luminance of the centre pixel and its index L = trunc(l0 * 65535).
inline float centreLum(const MP_Params& p, const MP_RGBf& c) { return c.r * p.lumr + c.g * p.lumg + c.b * p.lumb; }

// ---------------------------------------------------------------- comic
struct ComicOp {
    const uint16_t* src = nullptr;
    int width = 0, height = 0;
    // r is the reach in rows; outline is the radius up to which the widths in params->lx are used.
    int r = 1, outline = 0;
    bool panorama = false;
    // k sets how often the tone folds back on itself, q the height of a brightness step. q must
    // not be 0, since effect takes a remainder by it.
    float k = 1.0f, q = 0.3f;
    MP_RGBf line{0, 0, 0};
    const MP_Params* params = nullptr;
    const float* powTable = nullptr;
    FixedLum lum;

    // Builds the luminance weights and nothing else; src, params and powTable must be set before
    // effect runs, because it reads through them unchecked.
    explicit ComicOp(const MP_Params& p) : lum(p) {}

    struct Row {};
    Row row(int) const { return {}; }

    // Gathers the mean difference J and the mean colour a of the window, gives a a folded
    // brightness, mixes it with the line colour according to J, and finally scales the result to
    // stepped luminance.
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_Params& p = *params;
        const MP_RGBf c = mpf::unitPixel(px);
        const float l0 = centreLum(p, c);
        const int L = art::tableIndex(l0 * 65535.0f);
        // The step of 2 counts from the clipped top, so the sampled rows shift near the border:
        // with r = 10 and y = 3, dy runs -3, -1, 1 up to 9 and misses the centre row.
        const int y1 = std::max(-r, -y);
        const int y2 = std::min(r, height - 1 - y);
        float S = 0.0f;
        int n = 0;
        float tr = 0.0f, tg = 0.0f, tb = 0.0f;
        for (int dy = y1; dy <= y2; dy += 2) {
            const int hw = halfWidth(p, dy, outline);
            const uint16_t* rowp = src + static_cast<size_t>(y + dy) * static_cast<size_t>(width) * 3;
            // Integer sums per row are exact and cannot overflow: halfWidth stops at 500, so a row
            // adds at most 501 samples of 65535.
            uint32_t sr = 0, sg = 0, sb = 0;
            if (panorama) {
                for (int dx = -hw; dx <= hw; dx += 2) {
                    // In a panorama the columns wrap from one side to the other; the rows stay
                    // clipped at top and bottom.
                    const uint16_t* s = rowp + 3 * static_cast<size_t>(art::wrap(x + dx, width));
                    const int l1 = lum.of(s);
                    S += powTable[L > l1 ? L - l1 : l1 - L];
                    ++n;
                    sr += s[0];
                    sg += s[1];
                    sb += s[2];
                }
            } else {
                // Samples beyond the sides are left out, not repeated, and n counts the ones
                // taken, so the mean stays a true mean at the border.
                const int x1 = std::max(-hw, -x);
                const int x2 = std::min(hw, width - 1 - x);
                for (int dx = x1; dx <= x2; dx += 2) {
                    const uint16_t* s = rowp + 3 * static_cast<size_t>(x + dx);
                    const int l1 = lum.of(s);
                    S += powTable[L > l1 ? L - l1 : l1 - L];
                    ++n;
                    sr += s[0];
                    sg += s[1];
                    sb += s[2];
                }
            }
            tr += static_cast<float>(sr);
            tg += static_cast<float>(sg);
            tb += static_cast<float>(sb);
        }
        float J = 0.0f;
        MP_RGBf a{0, 0, 0};
        if (n > 0) {
            const float fn = static_cast<float>(n);
            J = S / fn;
            a = {tr / fn / 65535.0f, tg / fn / 65535.0f, tb / fn / 65535.0f};
        }
        // A triangle wave over luminance: with k = 2 and l0 = 0.8 the product 1.6 folds back to P
        // = 0.4, so bright areas turn darker again.
        float P = std::fmod(l0 * k, 2.0f);
        if (P > 1.0f)
            P = 2.0f - P;
        if (P > 0.0f && l0 > 0.0f) {
            MP_normalize3(&a.r, &a.g, &a.b);
            // Dividing by the largest channel sets that channel to P and keeps the ratios: (0.4,
            // 0.2, 0.1) with P = 0.8 becomes (0.8, 0.4, 0.2).
            const float m = std::fmax(std::fmax(a.r, a.g), a.b);
            if (m > 0.0f)
                a = {a.r * P / m, a.g * P / m, a.b * P / m};
        }
        // A mean up to 0.5 draws no line; above it the fourth root makes the line set in quickly.
        // J = 0.53125 gives 0.0625, then E = 0.5 and K = 0.25, which is three quarters line
        // colour.
        float E = (J - 0.5f) * 2.0f;
        E = E >= 0.0f ? std::sqrt(std::sqrt(E)) : 0.0f;
        const float K = (1.0f - E) * (1.0f - E);
        // log2(a + 1) keeps 0 and 1 in place and lifts the middle, for example 0.5 to 0.585.
        const float ln2 = std::log(2.0f);
        MP_RGBf e{line.r * (1.0f - K) + std::log(a.r + 1.0f) / ln2 * K,
                  line.g * (1.0f - K) + std::log(a.g + 1.0f) / ln2 * K,
                  line.b * (1.0f - K) + std::log(a.b + 1.0f) / ln2 * K};
        const float d = l0 <= 0.0f ? 0.001f : l0;
        // Rounds luminance down to a multiple of q, relative to itself: l0 = 0.7 with q = 0.3
        // gives 0.6 / 0.7 = 0.857. Below q the factor is 0 and the pixel is black, whatever the
        // line colour.
        const float f = (l0 - std::fmod(l0, q)) / d;
        return {e.r * f, e.g * f, e.b * f};
    }
};


// Fills the entries from BEGIN up to but not including END, so tasks with separate ranges never
// write the same entry. The index is an absolute luminance difference, and entry 0 is 0 for a
// positive exponent.
void MP_calcComicPaintLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_SharedTable[i] = std::pow(static_cast<float>(i) / 65535.0f, j.value);
}

// Fills three tables over one range: the difference power, the stroke darkness power, and the
// curve of spline row 2, which effect looks up by the centre luminance.
void MP_calcPencilPaintLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    float xs[6], ys[6];
    MP_getSplineRow(*j.params, 2, xs, ys);
    const int begin = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = begin; i < end; ++i) {
        const float x = static_cast<float>(i) / 65535.0f;
        MP_SharedTable[i] = std::pow(x, j.value);
        MP_SharedTable2[i] = std::pow(x, j.scale);
    }
    MP_calcSplineTable(begin, end, MP_GradationTable, xs, ys);
}

// ---------------------------------------------------------------- pencils
template <bool Colour>
struct PencilOp {
    // Holds one luminance value per pixel. Neighbours are read from here and not from the picture,
    // so pixels already written cannot influence later ones, even in place.
    const uint16_t* plane = nullptr;
    int width = 0, height = 0;
    int r = 2, outline = 0;
    bool panorama = false;
    const MP_Params* params = nullptr;

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_Params& p = *params;
        const MP_RGBf c = mpf::unitPixel(px);
        const float l0 = centreLum(p, c);
        const int L = art::tableIndex(l0 * 65535.0f);
        const int y1 = std::max(-r, -y);
        const int y2 = std::min(r, height - 1 - y);
        float S = 0.0f;
        int n = 0;
        for (int dy = y1; dy <= y2; ++dy) {
            const int hw = halfWidth(p, dy, outline);
            const uint16_t* rowp = plane + static_cast<size_t>(y + dy) * static_cast<size_t>(width);
            if (panorama) {
                for (int dx = -hw; dx <= hw; ++dx) {
                    const int l1 = rowp[art::wrap(x + dx, width)];
                    S += MP_SharedTable[L > l1 ? L - l1 : l1 - L];
                }
                n += 2 * hw + 1;
            } else {
                const int x1 = std::max(-hw, -x);
                const int x2 = std::min(hw, width - 1 - x);
                for (int dx = x1; dx <= x2; ++dx) {
                    const int l1 = rowp[x + dx];
                    S += MP_SharedTable[L > l1 ? L - l1 : l1 - L];
                }
                // n ends up at least 1, because the clipped window still contains the pixel
                // itself; the division below relies on this.
                n += x2 - x1 + 1;
            }
        }
        // Means below 0.4 leave no stroke and the rest is stretched to about 0 to 1, so 0.7
        // becomes 0.5.
        const float D = (S / static_cast<float>(n) - 0.4f) * 1.66666f;
        const float s = D < 0.0f ? 0.0f : MP_SharedTable2[art::tableIndex(D * 65535.0f)];
        const float v = MP_GradationTable[L];
        MP_RGBf t{1.0f - s, 1.0f - s, 1.0f - s};
        // Grey strokes are 1 - s; the coloured variant puts the pixel's own colour back into the
        // stroke. With s = 0.5 and a channel of 0.2, grey gives 0.5 and colour 0.6.
        if constexpr (Colour)
            t = {t.r + c.r * s, t.g + c.g * s, t.b + c.b * s};
        return {c.r * (1.0f - v) + t.r * v, c.g * (1.0f - v) + t.g * v, c.b * (1.0f - v) + t.b * v};
    }
};

mpf::FrontSpec drawingSpec(int comboRow, int geometryRow, mpf::Output output)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = 1;
    s.output = output;
    return s;
}

template <bool Colour>
MP_Result pencilFront(int width, int height, const uint16_t* source, uint16_t* destination, int dstBpp,
                      MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    auto* plane = static_cast<uint16_t*>(art::scratch(width, height, 2));
    if (!plane)
        return MP_OUTOFMEMORY;
    const float psf = params->previewscalingfactor;
    PencilOp<Colour> op;
    op.plane = plane;
    op.width = width;
    op.height = height;
    op.r = std::max(2, art::truncClamp(psf * 25.0f * params->unit_kernel_multiplier, 0, 500));
    op.outline = art::truncClamp(psf * 25.0f, 0, 500);
    op.panorama = MP_UI_GetPanoramaMode() != 0;
    op.params = params;

    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.plane = plane;
    job.params = params;
    mpf::fillLuminancePlane(job);
    // The exponent falls from 0.261 to 0.101 as the setting goes from 0 to 1. A difference of 0.01
    // then counts as about 0.30 or 0.63, so a higher setting draws lines from weaker contrasts.
    job.value = 1.0f - (art::finite(params->p[0][0]) * 0.16f + 0.74f) + 0.001f;
    job.scale = (1.0f - art::finite(params->p[1][0])) * 0.5f + 0.4f;
    mpf::runTablePass(MP_calcPencilPaintLUT, job);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params,
                              drawingSpec(3, 4, mpf::Output::Direct), op);
}

} // namespace

MP_Result MP_calcPixelComicPaint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const float p0 = art::finite(params->p[0][0]);
    const float psf = params->previewscalingfactor;
    ComicOp op(*params);
    op.src = source;
    op.width = width;
    op.height = height;
    op.r = std::max(1, art::truncClamp(p0 * kMaxPaKernel * psf * params->unit_kernel_multiplier, 0, 500));
    op.outline = art::truncClamp(p0 * kMaxPaKernel * psf, 0, 500);
    op.panorama = MP_UI_GetPanoramaMode() != 0;
    op.k = art::finite(params->p[2][0]) * 2.0f + 1.0f;
    // Stays between 0.302 and 0.005 for settings from 0 to 1, so the brightness step never reaches
    // zero.
    op.q = (0.3f - art::finite(params->p[3][0]) * 0.3f) * 0.99f + 0.005f;
    op.line = {params->p[4][2], params->p[4][3], params->p[4][4]};
    op.params = params;
    op.powTable = MP_SharedTable;

    // The scratch picture first: without it nothing is computed.
    if (!art::scratch(width, height, static_cast<uint64_t>(dstBpp)))
        return MP_OUTOFMEMORY;
    // This job serves the table pass alone and carries just the parameters and the exponent, 0.181
    // down to 0.101.
    mpf::FrameJob job;
    job.params = params;
    job.value = 1.0f - (art::finite(params->p[1][0]) * 0.08f + 0.82f) + 0.001f;
    mpf::runTablePass(MP_calcComicPaintLUT, job);
    // One worker: the final blend always runs (mode 0 at full opacity clamps).
    return mpf::runFrontPass(width, height, source, destination, dstBpp, params,
                             drawingSpec(5, 6, mpf::Output::ScratchCopy), &op, &mpf::layerRows<ComicOp>,
                             &mpf::layerRows<ComicOp>);
}

MP_Result MP_calcPixelPencilPaint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    return pencilFront<false>(width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelColorPencilPaint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                       int dstBpp, MP_Params* params)
{
    return pencilFront<true>(width, height, source, destination, dstBpp, params);
}
