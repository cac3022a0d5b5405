// Local contrast and its relatives: local contrast and local contour push each pixel
// away from an edge-preserving mean of the luminances around it (read from a 16-bit
// luminance plane, so they write the destination directly); colour contrast does the
// same per channel with the mean of the neighbour colours (into the scratch
// picture); chroma balance works on each pixel alone.

#include "engine/operators/light/light_fronts.h"
#include "engine/operators/light/light_internal.h"
#include "engine/operators/mp_color_contrast.h"

#include <cmath>
#include <memory>
#include <new>

namespace mplight {
namespace {

// State the four operators share. The empty Row means nothing is worked out per row. The pointers
// are borrowed from the front that fills the record and must outlive its runPass; each front sets
// just those its operator reads, so W and plane can stay null.
struct Base {
    struct Row {};
    Row row(int) const { return {}; }
    const Window* W = nullptr;
    const uint16_t* src = nullptr;
    const uint16_t* plane = nullptr;
    const MP_Params* params = nullptr;
    // Strength derived from a parameter. The contrast and contour fronts subtract an offset first,
    // so it can be negative, which reverses the effect.
    float k = 0.0f;
};

// Sums of the plane luminances Z weighted by range[|i0 - Z|] times the spatial weight.
inline void planeSums(const Window& W, const uint16_t* plane, int i0, int x, int y, float& s, float& t)
{
    // Widened before the multiplication below, so row * width is not computed in int.
    const size_t w = static_cast<size_t>(W.width);
    forWindow(W, x, y, [&](int row, int col, float k) {
        const int z = plane[static_cast<size_t>(row) * w + static_cast<size_t>(col)];
        // Both luminances lie in 0..65535, so their distance is a valid index. The table holds 1 /
        // (x + 0.01): an equal neighbour weighs 100, one that differs by a tenth of the range
        // about 9, so samples across an edge hardly move the mean. The sums are added to s and t,
        // which the caller must have zeroed.
        const float wt = MP_SharedTable2[std::abs(i0 - z)] * k;
        s += static_cast<float>(z) * wt;
        t += wt;
    });
}

// m = 1 gives the processed colour xn, m = 0 keeps the original c, and m = 0.25 takes a quarter of
// xn.
inline MP_RGBf maskMix(MP_RGBf xn, MP_RGBf c, float m)
{
    return {xn.r * m + c.r * (1.0f - m), xn.g * m + c.g * (1.0f - m), xn.b * m + c.b * (1.0f - m)};
}

// The rows of the plane-window operators: runs of eight interior pixels take their
// window sums together (AVX2), the rest one at a time; the same sums either way.
template <class Op>
void planeRow(const Op& op, int y, const uint16_t* srcRow, uint16_t* dstRow, int width)
{
    const Window& W = *op.W;
    // The eight-lane sums can neither wrap columns nor weight an offset of 501, so panorama mode
    // and the largest window go pixel by pixel even when the processor has AVX2.
    const bool wide = op.fast && !W.pano && W.widest <= kMaxRadius;
    int x = 0;
    while (x < width) {
        // All eight windows must fit between the left and right edge. With widest = 20 and width =
        // 100, runs start at x = 20, 28, ... 68; at 76 the test gives 103, so columns 76 to 99 are
        // done singly, like columns 0 to 19.
        if (wide && x >= W.widest && x + 7 + W.widest < width) {
            int keys[8];
            float l[8], s[8], t[8];
            for (int i = 0; i < 8; ++i) {
                l[i] = op.lumOf(srcRow + 3 * (x + i), x + i, y);
                keys[i] = tableIndex(l[i]);
            }
            planeSums8Avx2(W, op.plane, keys, x, y, s, t);
            MP_RGBf e[8];
            for (int i = 0; i < 8; ++i)
                e[i] = op.finish(mpf::unitPixel(srcRow + 3 * (x + i)), l[i], keys[i], s[i], t[i]);
            for (int i = 0; i < 8; ++i)
                mpf::store(dstRow + 3 * (x + i), {MP_clampUnit(e[i].r), MP_clampUnit(e[i].g), MP_clampUnit(e[i].b)});
            x += 8;
            continue;
        }
        // Effect gathers its own sums with the window cut or wrapped at the edges, then ends in
        // the same finish as the run of eight.
        const MP_RGBf e = op.effect({}, x, y, srcRow + 3 * x);
        mpf::store(dstRow + 3 * x, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
        ++x;
    }
}

struct LocalContrastOp : Base {
    const uint16_t* weights = nullptr; // per-pixel luminance weights, or null
    // Says only that the processor has AVX2; planeRow adds the conditions on the window.
    bool fast = false;
    // Luminance in the same weighting that filled the plane. The two must agree, because the
    // result becomes the key that is compared with the plane's samples.
    float lumOf(const uint16_t* px, int x, int y) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        if (weights) {
            const uint16_t* cw = weights + (static_cast<size_t>(y) * W->width + x) * 3;
            // Per-pixel weights are fixed point, with 32767 standing for 1.0.
            return c.r * (static_cast<float>(cw[0]) * kInv32767) + c.g * (static_cast<float>(cw[1]) * kInv32767) +
                   c.b * (static_cast<float>(cw[2]) * kInv32767);
        }
        return params->lumr * c.r + params->lumg * c.g + params->lumb * c.b;
    }
    MP_RGBf finish(MP_RGBf c, float l, int i0, float s, float t) const
    {
        // An empty window (a one-column picture on a coarse lattice) has the pixel's
        // own luminance as its mean.
        const float mean = t > 0.0f ? (1.0f / t) * (s * kInv65535) : l;
        // Worked example: l = 0.5 and mean = 0.4 give d = 0.1 and a = 0.1^1.4, about 0.04. With k
        // = 2 the new luminance is about 0.58 and the gain q about 1.16.
        const float d = l - mean;
        const float a = MP_SharedTable3[tableIndex(std::fabs(d))];
        // The table is read with |d|, so the sign is put back here: a positive k moves l away from
        // the mean, a negative one towards it and possibly past it.
        const float l2 = d < 0.0f ? l - a * k : l + a * k;
        // The 0.001 keeps the quotient finite for black. It also means that without any push q is
        // slightly below 1, for instance 0.998 at l = 0.5.
        const float q = l2 / (l + 0.001f);
        // One gain for all three channels keeps their ratios until a channel reaches the clamp.
        // The clamp also catches a negative q, which arises when l2 falls below zero.
        const MP_RGBf xn{MP_clampUnit(c.r * q), MP_clampUnit(c.g * q), MP_clampUnit(c.b * q)};
        // The mask is looked up by the pixel's original luminance, not the changed one.
        return maskMix(xn, c, MP_GradationTable[i0]);
    }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const float l = lumOf(px, x, y);
        const int i0 = tableIndex(l);
        // Must start at zero, since planeSums only adds.
        float s = 0.0f, t = 0.0f;
        planeSums(*W, plane, i0, x, y, s, t);
        return finish(mpf::unitPixel(px), l, i0, s, t);
    }
    void row16(const Row&, int y, const uint16_t* srcRow, uint16_t* dstRow, int width) const
    {
        planeRow(*this, y, srcRow, dstRow, width);
    }
};

struct LocalContourOp : Base {
    bool fast = false;
    // Position is unused here; the parameters are there because planeRow calls lumOf with them for
    // either operator.
    float lumOf(const uint16_t* px, int, int) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        return params->lumr * c.r + params->lumg * c.g + params->lumb * c.b;
    }
    // Uses the size of the distance from the mean but not its side, so both sides of an edge
    // change in the same direction: brighter for positive k, darker for negative.
    MP_RGBf finish(MP_RGBf c, float l, int i0, float s, float t) const
    {
        // An empty window counts as no distance, which leaves the colour unchanged.
        const float d = t > 0.0f ? std::fabs(l - s * kInv65535 / t) : 0.0f;
        const float inner = 1.0f - d * 20.0f * k;
        // Equals 20 * d * k. With d = 0.05 and k = 0.6, g is 0.6 and a channel at 0.5 becomes 0.5
        // + 0.6 * 0.25 = 0.65. The squared channel leaves black at black and moves bright values
        // most.
        const float g = 1.0f - inner;
        const MP_RGBf xn{MP_clampUnit(c.r + g * c.r * c.r), MP_clampUnit(c.g + g * c.g * c.g),
                         MP_clampUnit(c.b + g * c.b * c.b)};
        return maskMix(xn, c, MP_GradationTable[i0]);
    }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const float l = lumOf(px, x, y);
        const int i0 = tableIndex(l);
        float s = 0.0f, t = 0.0f;
        planeSums(*W, plane, i0, x, y, s, t);
        return finish(mpf::unitPixel(px), l, i0, s, t);
    }
    void row16(const Row&, int y, const uint16_t* srcRow, uint16_t* dstRow, int width) const
    {
        planeRow(*this, y, srcRow, dstRow, width);
    }
};

// Reads its neighbours' colours from src itself, so the output of the pass must be a different
// buffer.
struct ColorContrastOp : Base {
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float l = params->lumr * c.r + params->lumg * c.g + params->lumb * c.b;
        const int i0 = tableIndex(l);
        const LumFixed lf(*params);
        float sr = 0.0f, sg = 0.0f, sb = 0.0f, t = 0.0f;
        const size_t w = static_cast<size_t>(W->width);
        forWindow(*W, x, y, [&](int row, int col, float kw) {
            const uint16_t* sp = src + (static_cast<size_t>(row) * w + static_cast<size_t>(col)) * 3;
            // The key comes from float weights and the neighbour's luminance from truncated
            // fixed-point ones, so equal colours can differ by a few steps. The bound keeps the
            // index inside the table should the weights add up to more than 1.
            const float wt = MP_SharedTable2[std::min(65535, std::abs(i0 - lf.of(sp)))] * kw;
            sr += static_cast<float>(sp[0]) * wt;
            sg += static_cast<float>(sp[1]) * wt;
            sb += static_cast<float>(sp[2]) * wt;
            t += wt;
        });
        const float cc[3] = {c.r, c.g, c.b};
        float mean[3] = {c.r, c.g, c.b}; // an empty window: no push
        if (t > 0.0f) {
            // Divides by the total weight and scales 16-bit values to 0..1 in one factor.
            const float a = (1.0f / t) * kInv65535;
            mean[0] = sr * a;
            mean[1] = sg * a;
            mean[2] = sb * a;
        }
        float xn[3];
        for (int i = 0; i < 3; ++i) {
            const float dx = cc[i] - mean[i];
            // Shifts the starting point from the luminance towards the channel's own mean by k /
            // 7; k = 2 takes 5/7 of l and 2/7 of the mean.
            const float base = l * (1.0f - k / 7.0f) + mean[i] * k / 7.0f;
            const float term = k * MP_SharedTable3[tableIndex(std::fabs(dx))];
            const float e = dx >= 0.0f ? base + term : base - term;
            // Each channel has its own gain e / (l + 0.001), so unlike local contrast this can
            // change the ratios between channels.
            xn[i] = MP_clampUnit(cc[i] * e / (l + 0.001f));
        }
        return maskMix({xn[0], xn[1], xn[2]}, c, MP_GradationTable[i0]);
    }
};

struct BalanceChromaOp : Base {
    int n = 1;
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_Params& p = *params;
        const MP_RGBf c0 = mpf::unitPixel(px);
        const float l0 = p.lumr * c0.r + p.lumg * c0.g + p.lumb * c0.b;
        const int i0 = tableIndex(l0);
        // Full effect from a luminance of 1/15 upwards, fading to none at black; l0 = 0.02 gives
        // 0.3. It is taken from the original pixel and stays fixed through the iterations.
        const float m = std::min(15.0f * l0, 1.0f);
        float r = c0.r, g = c0.g, b = c0.b;
        for (int it = 0; it < n; ++it) {
            const float ls = p.lumr * r + p.lumg * g + p.lumb * b;
            // The added 0.001 keeps the divisor below above zero for a black pixel.
            const float qr = r * r + 0.001f, qg = g * g + 0.001f, qb = b * b + 0.001f;
            // Scales the step so that the vector (f * qr, f * qg, f * qb) has length k * sqrt(1 -
            // ls), which shrinks towards white. Stronger channels lose more because q grows with
            // the square; a grey loses the same in each channel and stays grey.
            const float f = k * std::sqrt((1.0f - ls) / (qr * qr + qg * qg + qb * qb));
            const float r1 = std::max(r - f * qr, 0.001f);
            const float g1 = std::max(g - f * qg, 0.001f);
            const float b1 = std::max(b - f * qb, 0.001f);
            // Scales the reduced colour to luminance m * ls. Mixed with (1 - m) of the old colour
            // it brings the luminance back to ls, except where a channel is cut at 1.
            const float t = m * ls / (p.lumr * r1 + p.lumg * g1 + p.lumb * b1);
            r = std::min(r1 * t + r * (1.0f - m), 1.0f);
            g = std::min(g1 * t + g * (1.0f - m), 1.0f);
            b = std::min(b1 * t + b * (1.0f - m), 1.0f);
        }
        const float tr = MP_SharedTable[tableIndex(r)];
        const float tg = MP_SharedTable[tableIndex(g)];
        const float tb = MP_SharedTable[tableIndex(b)];
        const float ts = tr + tg + tb;
        MP_RGBf xn{0.0f, 0.0f, 0.0f};
        // A black pixel has a zero sum and stays black instead of dividing zero by zero. Otherwise
        // the curved values are rescaled to the channel sum from before the curve, so the curve
        // alters the proportions, not the total, unless a channel is cut at 1.
        if (ts > 0.0f) {
            const float sum = r + g + b;
            xn = {std::min(tr * sum / ts, 1.0f), std::min(tg * sum / ts, 1.0f), std::min(tb * sum / ts, 1.0f)};
        }
        return maskMix(xn, c0, MP_GradationTable[i0]);
    }
};

// Radius, lattice and the spatial weights of the local-contrast window.
void prepareWindow(Window& W, MP_Params* params, int width, int height)
{
    const mpf::Reach rc = mpf::reach(params->p[0][0], static_cast<float>(kMaxRadius), *params);
    setupWindow(W, *params, rc, width, height);
    // Needs the radius and widest row set by setupWindow, which keeps v at 1 or more. At distance
    // v the exponent is -0.5, a weight of about 0.61; from v * sqrt(2) outwards the index limit
    // holds it at exp(-1), about 0.37.
    fillWindowWeights(W, 65535.0f / (2.0f * static_cast<float>(W.v * W.v)));
}

// Fills global tables that other operators also use, so the caller must hold the engine lock from
// here to the end of its pass. The third is x^(1 + 4x), which damps large differences: 0.1 gives
// about 0.04 and 0.5 gives 0.125. It ignores the last argument.
void fillLocalContrastTables(MP_Params* params)
{
    mpf::fillSplineTable(params, 2, MP_GradationTable);
    fillCurve(MP_SharedTable2, Curve::Reciprocal, 0.01f);
    fillCurve(MP_SharedTable3, Curve::SelfPower, 0.0f);
}

} // namespace
} // namespace mplight

using namespace mplight;

MP_Result MP_calcPixelLocalContrast(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                    int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    // Nothing to process counts as success and leaves the destination untouched.
    if (width <= 0 || height <= 0 || !source || !destination)
        return MP_SUCCESS;
    const size_t pixels = pixelsOf(width, height);
    auto* plane = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * 2));
    // Needs memory of its own because the scratch picture already holds the plane. It is freed on
    // each return path.
    Buffer<uint16_t> weights = allocate<uint16_t>(pixels * 3);
    if (!plane || !weights)
        return MP_OUTOFMEMORY;
    if (!prepareGeometry(width, height, 4, params))
        return MP_OUTOFMEMORY;
    const bool perPixel = MP_UI_GetLuminancePerPixel() > 0;
    // Has to run before the plane is filled, since the fill and later lumOf both read these
    // weights.
    if (perPixel)
        MP_calcColorContrastPrePass(params->p[0][0], source, weights.get(), width, height, srcBpp, dstBpp);
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.src = source;
        job.plane = plane;
        job.lumWeights = perPixel ? weights.get() : nullptr;
        job.params = params;
        mpf::fillLuminancePlane(job);
    }
    Window W;
    prepareWindow(W, params, width, height);
    fillLocalContrastTables(params);
    LocalContrastOp op;
    op.W = &W;
    op.src = source;
    op.plane = plane;
    op.params = params;
    op.weights = perPixel ? weights.get() : nullptr;
    // Zero at a parameter of 0.25; 0 gives -1.25 and 1 gives 3.75.
    op.k = (params->p[1][0] - 0.25f) * 5.0f;
    op.fast = MP_CpuHasAVX2();
    runPass(op, width, height, source, destination, params, mpf::readLayer(*params, 3, 4));
    return MP_SUCCESS;
}

MP_Result MP_calcPixelLocalContour(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                   int, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0 || !source || !destination)
        return MP_SUCCESS;
    auto* plane = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixelsOf(width, height) * 2));
    if (!plane)
        return MP_OUTOFMEMORY;
    if (!prepareGeometry(width, height, 4, params))
        return MP_OUTOFMEMORY;
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.src = source;
        job.plane = plane;
        job.params = params;
        mpf::fillLuminancePlane(job);
    }
    Window W;
    prepareWindow(W, params, width, height);
    // The self-power table is not filled, as this operator's finish does not read it.
    mpf::fillSplineTable(params, 2, MP_GradationTable);
    fillCurve(MP_SharedTable2, Curve::Reciprocal, 0.01f);
    LocalContourOp op;
    op.W = &W;
    op.src = source;
    op.plane = plane;
    op.params = params;
    // Zero at a parameter of 0.5; 1 gives 1.5 and 0 gives -1.5.
    op.k = (params->p[1][0] - 0.5f) * 3.0f;
    op.fast = MP_CpuHasAVX2();
    runPass(op, width, height, source, destination, params, mpf::readLayer(*params, 3, 4));
    return MP_SUCCESS;
}

MP_Result MP_calcPixelColorContrast(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0 || !source || !destination)
        return MP_SUCCESS;
    const size_t pixels = pixelsOf(width, height);
    auto* out = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * static_cast<uint64_t>(dstBpp)));
    if (!out)
        return MP_OUTOFMEMORY;
    if (!prepareGeometry(width, height, 4, params))
        return MP_OUTOFMEMORY;
    Window W;
    prepareWindow(W, params, width, height);
    fillLocalContrastTables(params);
    ColorContrastOp op;
    op.W = &W;
    op.src = source;
    op.params = params;
    op.k = (params->p[1][0] - 0.25f) * 8.0f;
    runPass(op, width, height, source, out, params, mpf::readLayer(*params, 3, 4));
    // Copied only after the whole pass, so a destination that shares the source's memory is not
    // changed while neighbours are still being read.
    copyPicture(destination, out, width, height, dstBpp);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelBalanceChroma(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                    MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0 || !source || !destination)
        return MP_SUCCESS;
    const float c = params->p[0][0] * 0.1f;
    // The iteration count comes from a slider (1..20); a value from a file is bounded
    // so the per-pixel loop stays short.
    const float nf = params->p[1][0] * 19.0f + 0.1f;
    // Parameter 0 gives nf = 0.1 and one iteration, 0.5 gives 9.6 and ten, 1 gives 19.1 and
    // twenty. The negated test also turns a NaN into one iteration.
    const int n = !(nf > 0.0f) ? 1 : (nf >= 19.0f ? 20 : static_cast<int>(nf) + 1);
    // The curve's exponent grows with strength and iteration count: 1.25 at zero strength, 2.75
    // with c = 0.1 and n = 20.
    const float e = (((c * 1.5f * static_cast<float>(n) / 20.0f) + 0.5f) - 0.375f) * 10.0f;
    if (!prepareGeometry(width, height, 4, params))
        return MP_OUTOFMEMORY;
    fillCurve(MP_SharedTable, Curve::LogPower, e);
    mpf::fillSplineTable(params, 2, MP_GradationTable);
    BalanceChromaOp op;
    // The window and plane pointers stay null, because this operator reads no neighbours.
    op.src = source;
    op.params = params;
    op.k = c;
    op.n = n;
    runPass(op, width, height, source, destination, params, mpf::readLayer(*params, 3, 4));
    return MP_SUCCESS;
}
