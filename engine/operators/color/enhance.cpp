// The edge-preserving neighbourhood operators of the colour family: the three edge
// enhancers, the oil paint look and the local white balance. Each compares a pixel
// with a bilateral (luminance-weighted) average of its sampled neighbourhood.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/color/color_fronts.h"
#include "engine/operators/color/color_window.h"
#include "engine/operators/mp_frame.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Sharpens, smooths or rebalances a picture by comparing each pixel with the samples of a window
// around it. A front takes the engine lock, bounds the window, and starts a row pass that calls
// the operator's effect() once per pixel; effect() walks the neighbours through visit(). Except
// for the oil paint, the weight of a sample is its radial kernel weight times a curve read at its
// luminance difference, so a 16-bit luminance plane, the kernel weights and the curves must be
// ready before the rows start. The curves and weights sit in engine-wide tables that the next run
// overwrites, so the lock is held until the rows are done.
MP_ColorAllocFn g_ColorMalloc = &std::malloc;

namespace {

using colorop::gridWeight;
using colorop::lumIndex;
using colorop::visit;
using colorop::Window;

// ---------------------------------------------------------------- tables
enum TableKind { kEnhanceTables, kColorEnhanceTables, kArtworkTables, kWhitebalanceTables };

// The per-run curves over the 16-bit luminance difference (or value), x = i / 65535.
void MP_calcColorNeighbourLUT(TaskFuncParams t)
{
    // The job has no fields of its own for this pass: tableRow carries the TableKind and value the
    // exponent, as fillTables sets them.
    const mpf::FrameJob& j = mpf::jobOf(t);
    const float q = j.value;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const float x = static_cast<float>(i) / 65535.0f;
        // The 0.001 keeps the entry for equal luminances finite. The weight falls from 1000 at x =
        // 0 to about 0.999 at x = 1, which is what makes the averages stop at edges.
        const float inverse = 1.0f / (x + 0.001f);
        switch (j.tableRow) {
        case kEnhanceTables:
            // Only this kind keeps the inverse in MP_SharedTable, because runEnhancer puts the
            // spline curve in MP_MaskTable.
            MP_SharedTable[i] = inverse;
            MP_GradationTable[i] = std::sqrt(x);
            break;
        case kColorEnhanceTables:
            MP_SharedTable[i] = std::pow(x, q);
            // So steep a power lets only near matches through: 1.0 stays 1, while 0.9 already
            // drops to about 0.08.
            MP_GradationTable[i] = std::pow(x, 24.0f);
            MP_MaskTable[i] = inverse;
            break;
        case kArtworkTables:
            MP_SharedTable[i] = std::pow(x, q);
            MP_MaskTable[i] = inverse;
            break;
        default:
            MP_SharedTable[i] = x * x;
            MP_MaskTable[i] = inverse;
            break;
        }
    }
}

// The exponent matters to the colour and artwork kinds only; the other two pass 0 and their curves
// ignore it.
void fillTables(TableKind kind, float exponent)
{
    mpf::FrameJob job;
    job.tableRow = kind;
    job.value = exponent;
    mpf::runTablePass(MP_calcColorNeighbourLUT, job);
}

// Puts the sign back on a value read from a table that is indexed by the absolute difference. A
// difference of 0 gives 0 whatever the table holds.
inline float signOf(int v, float magnitude) { return v > 0 ? magnitude : (v < 0 ? -magnitude : 0.0f); }

// ---------------------------------------------------------------- operator records
struct Empty {};

// What the operators share. The pointers are borrowed and must stay valid until the row pass is
// over; src and plane must both have win.width columns, since the addresses are computed from it.
struct NeighbourBase {
    Window win;
    const uint16_t* src = nullptr;   // the picture the neighbours are read from
    // Stays null for the oil paint, whose effect() makes no call to planeAt.
    const uint16_t* plane = nullptr; // its 16-bit luminance plane
    const MP_Params* params = nullptr;
    using Row = Empty;
    Row row(int) const { return {}; }
    const uint16_t* planeAt(int col, int row) const
    {
        // Widened before multiplying, so a large picture does not overflow int.
        return plane + static_cast<size_t>(row) * static_cast<size_t>(win.width) + static_cast<size_t>(col);
    }
    const uint16_t* pixelAt(int col, int row) const
    {
        return src + (static_cast<size_t>(row) * static_cast<size_t>(win.width) + static_cast<size_t>(col)) * 3;
    }
};

// Scales a pixel by its mean signed contrast t against the neighbours: above 0 where it is
// brighter than they are, below 0 where darker. macro fades the gain in, micro moves it from a
// plain gain to one relative to the pixel's own length, and the spline curve at the pixel's
// luminance decides how much of the result is kept. With macro 1, micro 0 and t = 0.1 the gain is
// 1.13; a curve value of 0.5 leaves 1.065.
struct EnhanceOp : NeighbourBase {
    float macro = 0.0f;
    float micro = 0.0f;
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const int L0 = lumIndex(c0, *params);
        float S = 0.0f, U = 0.0f;
        visit(win, x, y, [&](int kx, int ky, int col, int row) {
            // Both sides lie in 0..65535, so the absolute difference is a valid index into the
            // curves.
            const int delta = L0 - static_cast<int>(*planeAt(col, row));
            const int a = delta < 0 ? -delta : delta;
            const float u = gridWeight(kx, ky) * MP_SharedTable[a];
            S += signOf(delta, MP_GradationTable[a]) * u;
            U += u;
        });
        // With no weight collected the contrast counts as 0, which avoids 0 / 0.
        const float t = U > 0.0f ? S / U : 0.0f;
        const float n = std::sqrt(c0.r * c0.r + c0.g * c0.g + c0.b * c0.b);
        // Dividing by the length n lifts dark pixels more for the same contrast, and the 0.001
        // keeps black finite. For t = 0.1 and n = 0.499 the micro part is 1 + 0.5 / 0.5 = 2.
        const float f = (1.0f - macro) +
                        macro * (micro * (1.0f + 5.0f * t / (n + 0.001f)) + (1.0f - micro) * (1.0f + 1.3f * t));
        const float m = MP_MaskTable[L0];
        const float k = 1.0f - m;
        return {m * (c0.r * f) + k * c0.r, m * (c0.g * f) + k * c0.g, m * (c0.b * f) + k * c0.b};
    }
};

// Applies a contrast gain like EnhanceOp's, but only where the average colour of the neighbourhood
// points the same way as the chosen hue. One walk collects both the signed contrast and the
// weighted colour sums.
struct ColorEnhanceOp : NeighbourBase {
    float micro = 0.0f;
    float hue[3] = {};
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const int L0 = lumIndex(c0, *params);
        // U starts just above 0 so that the divisions below need no test for an empty sum.
        float S = 0.0f, U = 0.0001f, AR = 0.0f, AG = 0.0f, AB = 0.0f;
        visit(win, x, y, [&](int kx, int ky, int col, int row) {
            const int delta = L0 - static_cast<int>(*planeAt(col, row));
            const int a = delta < 0 ? -delta : delta;
            const float u = gridWeight(kx, ky) * MP_MaskTable[a];
            S += signOf(delta, MP_SharedTable[a]) * u;
            U += u;
            const uint16_t* s = pixelAt(col, row);
            AR += u * static_cast<float>(s[0]);
            AG += u * static_cast<float>(s[1]);
            AB += u * static_cast<float>(s[2]);
        });
        const float t = S / U;
        const float aR = AR / U / 65535.0f, aG = AG / U / 65535.0f, aB = AB / U / 65535.0f;
        // Brings the average colour to about unit length, so that its direction is compared with
        // hue and its brightness drops out; the 0.001 covers a black neighbourhood.
        const float k = 1.0f / (std::sqrt(aR * aR + aG * aG + aB * aB) + 0.001f);
        const float e = std::fabs(hue[0] - aR * k) + std::fabs(hue[1] - aG * k) + std::fabs(hue[2] - aB * k);
        // e sums the three channel distances. At e = 0 the full gain applies; at e = 0.3 the table
        // is read near 0.9 and only about 8 percent of it is left.
        const float v = MP_GradationTable[colorop::unitIndex(1.0f - e * 0.333333f)];
        const float n = std::sqrt(c0.r * c0.r + c0.g * c0.g + c0.b * c0.b);
        const float f = micro * (1.0f + 5.0f * t / (n + 0.001f)) + (1.0f - micro) * (1.0f + t);
        const float g = v * f + (1.0f - v);
        return {c0.r * g, c0.g * g, c0.b * g};
    }
};

// Walks the window twice. The first walk finds the edge-preserving mean luminance M around the
// pixel, the second the signed contrast of M, not of the pixel itself, against the same samples.
// The pixel's colour is then scaled by 1 plus that contrast.
struct ArtworkEnhanceOp : NeighbourBase {
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const int L0 = lumIndex(c0, *params);
        float E = 0.0f, F = 0.0f;
        visit(win, x, y, [&](int kx, int ky, int col, int row) {
            const int l = *planeAt(col, row);
            const int a = L0 > l ? L0 - l : l - L0;
            const float u = gridWeight(kx, ky) * MP_MaskTable[a];
            E += static_cast<float>(l) * u;
            F += u;
        });
        // The weighted mean taken at the nearest 16-bit value: a mean of equal
        // luminances l comes out a hair below l in single precision, and truncating
        // it to l - 1 would darken every flat area by the power curve's first step.
        const int M = F > 0.0f ? colorop::nearestIndex((E / 65535.0f) / F) : L0;
        // The weights are now centred on M instead of L0, so these sums cannot be gathered in the
        // first walk, before M is known.
        float S = 0.0f, U = 0.0f;
        visit(win, x, y, [&](int kx, int ky, int col, int row) {
            const int delta = M - static_cast<int>(*planeAt(col, row));
            const int a = delta < 0 ? -delta : delta;
            const float u = gridWeight(kx, ky) * MP_MaskTable[a];
            S += signOf(delta, MP_SharedTable[a]) * u;
            U += u;
        });
        const float g = 1.0f + (U > 0.0f ? S / U : 0.0f);
        return {c0.r * g, c0.g * g, c0.b * g};
    }
};

// Counts how many samples are darker than the pixel and replaces it by their plain mean if that
// count is extreme, otherwise leaves it alone. It uses neither kernel weights nor curves.
struct OilpaintOp : NeighbourBase {
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        // Three times the luminance is compared with R + G + B, which saves a division per sample.
        // The sums are 64-bit because 1001 x 1001 samples at full value reach about 6.6e10.
        const int64_t L3 = 3 * static_cast<int64_t>(lumIndex(c0, *params));
        int64_t n = 0, k = 0, SR = 0, SG = 0, SB = 0;
        visit(win, x, y, [&](int, int, int col, int row) {
            const uint16_t* s = pixelAt(col, row);
            ++n;
            SR += s[0];
            SG += s[1];
            SB += s[2];
            k += static_cast<int64_t>(s[0]) + s[1] + s[2] < L3 ? 1 : 0;
        });
        // The quarters are integer divisions: with n = 9 a count of 6 or more, or of 2 or less,
        // takes the mean, while 3 to 5 keeps the pixel. Samples equal to the pixel do not count as
        // darker, so a flat grey area falls in the low quarter.
        if (n > 0 && (k >= (3 * n) / 4 || n / 4 >= k)) {
            const float inv = 1.0f / static_cast<float>(n);
            return {static_cast<float>(SR) * mpf::kInv65535 * inv, static_cast<float>(SG) * mpf::kInv65535 * inv,
                    static_cast<float>(SB) * mpf::kInv65535 * inv};
        }
        return c0;
    }
};

// Squares the weighted mean of each channel, scales the three so that the largest is 1, and
// multiplies each channel by (v - a) squared, where v is 1 plus their mean. Scaled values of 1,
// 0.5, 0.5 give v = 1.667 and factors of about 0.44 for red and 1.36 for green and blue. A grey
// neighbourhood gives v = 2 and factors of about 1, so it stays as it is.
struct WhitebalanceOp : NeighbourBase {
    float strength = 0.0f;
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const int L0 = lumIndex(c0, *params);
        float U = 0.0f, SR = 0.0f, SG = 0.0f, SB = 0.0f;
        visit(win, x, y, [&](int kx, int ky, int col, int row) {
            const int l = *planeAt(col, row);
            const int a = L0 > l ? L0 - l : l - L0;
            const float u = gridWeight(kx, ky) * MP_MaskTable[a];
            U += u;
            const uint16_t* s = pixelAt(col, row);
            SR += u * static_cast<float>(s[0]);
            SG += u * static_cast<float>(s[1]);
            SB += u * static_cast<float>(s[2]);
        });
        float aR = 0.0f, aG = 0.0f, aB = 0.0f;
        if (U > 0.0f) {
            const float k = (1.0f / 65535.0f) / U;
            aR = MP_SharedTable[colorop::unitIndex(SR * k)];
            aG = MP_SharedTable[colorop::unitIndex(SG * k)];
            aB = MP_SharedTable[colorop::unitIndex(SB * k)];
        }
        float m = aR > aG ? aR : aG;
        m = m > aB ? m : aB;
        // An all-black neighbourhood skips the division; the values stay 0, v is 1 and the pixel
        // is unchanged.
        if (m > 0.0f) {
            aR /= m;
            aG /= m;
            aB /= m;
        }
        const float v = 1.0f + (aR + aG + aB) * 0.33333f;
        const float s = strength;
        const float keep = 1.0f - s;
        return {c0.r * (keep + s * ((v - aR) * (v - aR))), c0.g * (keep + s * ((v - aG) * (v - aG))),
                c0.b * (keep + s * ((v - aB) * (v - aB)))};
    }
};

// ---------------------------------------------------------------- fronts
struct Rows {
    int combo;
    int geometry;
};

// The luminance plane of 'src' into 'plane' (14-bit weights), T bands, joined.
void lumPlane(int width, int height, const uint16_t* src, uint16_t* plane, MP_Params* params)
{
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = src;
    job.plane = plane;
    job.params = params;
    mpf::fillLuminancePlane(job);
}

// The job holds only the address of op, and the callers release the plane or the picture copy
// right after this returns, so all rows must be finished by then.
template <class Op>
void runRows(int width, int height, const uint16_t* src, uint16_t* out, MP_Params* params, const Rows& rows,
             const Op& op)
{
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = src;
    job.base = src;
    job.out = out;
    job.params = params;
    job.op = &op;
    job.layer = mpf::readLayer(*params, rows.combo, rows.geometry);
    mpf::PassOptions options;
    options.progressEvery = 1;
    mpf::runRowPass(job.layer.layered() ? &mpf::layerRows<Op> : &mpf::plainRows<Op>, job, options);
}

enum class Enhancer { Enhance, Color, Artwork };

// Common path of the three enhancers: window, plane, copy if needed, geometry, weights, then the
// curves and the operator of the chosen kind. An empty picture returns success before any buffer
// is requested.
MP_Result runEnhancer(Enhancer kind, int width, int height, const uint16_t* source, uint16_t* destination,
                      MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const auto& p = params->p;
    Window win;
    colorop::prepareWindow(win, *params, p[0][0], width, height);

    auto* plane = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * 2));
    if (!plane)
        return MP_OUTOFMEMORY;
    // The workers read neighbours from the source while they write the destination:
    // a run in place (as the chain runs its entries) reads from a copy.
    uint16_t* copy = nullptr;
    if (source == destination) {
        // Six bytes per pixel: three 16-bit channels. The block is released with std::free, so a
        // replacement for g_ColorMalloc must return memory that std::free accepts.
        copy = static_cast<uint16_t*>(g_ColorMalloc(pixels * 6));
        if (!copy)
            return MP_OUTOFMEMORY;
        std::memcpy(copy, source, pixels * 6);
        source = copy;
    }
    const Rows rows = kind == Enhancer::Artwork ? Rows{2, 3} : Rows{4, 5};
    if (MP_calcGeometryPrepare(width, height, rows.geometry, params) != MP_SUCCESS) {
        // copy is null unless the run is in place, and freeing null does nothing.
        std::free(copy);
        return MP_OUTOFMEMORY;
    }
    lumPlane(width, height, source, plane, params);
    // The weights are filled out to win.widest rather than r, because a kernel row may be wider
    // than the radius and gridWeight would then read entries left by an earlier run.
    const int r = win.radius;
    if (kind == Enhancer::Artwork)
        mpf::fillRadialWeights(win.widest, 1.0f / static_cast<float>(r * r));
    else
        mpf::fillRadialWeights(win.widest, 65535.0f / static_cast<float>(r * 2 * r));

    switch (kind) {
    case Enhancer::Enhance: {
        fillTables(kEnhanceTables, 0.0f);
        // The curve over the pixel's own luminance, which EnhanceOp reads from MP_MaskTable.
        mpf::fillSplineTable(params, 3, MP_MaskTable);
        EnhanceOp op;
        op.win = win;
        op.src = source;
        op.plane = plane;
        op.params = params;
        op.macro = p[1][0];
        op.micro = p[2][0];
        runRows(width, height, source, destination, params, rows, op);
        break;
    }
    case Enhancer::Color: {
        // Slider 0 gives exponent 1, a contrast linear in the difference; slider 1 gives 0.5,
        // which raises a difference of 0.01 to 0.1.
        fillTables(kColorEnhanceTables, 1.0f - p[1][0] * 0.5f);
        ColorEnhanceOp op;
        op.win = win;
        op.src = source;
        op.plane = plane;
        op.params = params;
        op.micro = p[2][0];
        // The 0.001 keeps a black colour from becoming a zero-length vector; it then acts as
        // neutral grey.
        op.hue[0] = p[3][2] + 0.001f;
        op.hue[1] = p[3][3] + 0.001f;
        op.hue[2] = p[3][4] + 0.001f;
        MP_normalize3(&op.hue[0], &op.hue[1], &op.hue[2]);
        runRows(width, height, source, destination, params, rows, op);
        break;
    }
    case Enhancer::Artwork: {
        // Runs from 0.501 at slider 0 down to 0.001 at slider 1, where nearly any difference
        // counts as full contrast. The added 0.001 keeps the exponent above 0, so the entry for no
        // difference stays 0.
        fillTables(kArtworkTables, 0.5f - p[1][0] * 0.5f + 0.001f);
        ArtworkEnhanceOp op;
        op.win = win;
        op.src = source;
        op.plane = plane;
        op.params = params;
        runRows(width, height, source, destination, params, rows, op);
        break;
    }
    }
    std::free(copy);
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelEnhance(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                              MP_Params* params)
{
    return runEnhancer(Enhancer::Enhance, width, height, source, destination, params);
}

MP_Result MP_calcPixelColorEnhance(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                   MP_Params* params)
{
    return runEnhancer(Enhancer::Color, width, height, source, destination, params);
}

MP_Result MP_calcPixelArtworkEnhance(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int, MP_Params* params)
{
    return runEnhancer(Enhancer::Artwork, width, height, source, destination, params);
}

MP_Result MP_calcPixelOilpaint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                               int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    OilpaintOp op;
    colorop::prepareWindow(op.win, *params, params->p[0][0], width, height);
    // No plane, curves or kernel weights are prepared, since OilpaintOp reads only the source
    // samples.
    op.src = source;
    op.params = params;
    mpf::FrontSpec front;
    front.comboRow = 1;
    front.geometryRow = 2;
    front.progressEvery = 1;
    // The neighbours are read from source throughout the pass, so results must not reach a
    // destination that is the same picture while rows are still running.
    front.output = mpf::Output::ScratchCopy;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, front, op);
}

MP_Result MP_calcPixelLocalWhitebalance(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                        int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    WhitebalanceOp op;
    colorop::prepareWindow(op.win, *params, params->p[0][0], width, height);
    // Even at slider 1 the correction has a weight of 0.45, and 55 percent of the original pixel
    // remains.
    op.strength = params->p[1][0] * 0.45f;

    // The temporary buffer takes the output here, so the plane needs an allocation of its own,
    // freed on each way out from here on.
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * static_cast<uint64_t>(dstBpp)));
    auto* plane = static_cast<uint16_t*>(g_ColorMalloc(pixels * 2));
    if (!scratch || !plane) {
        std::free(plane);
        return MP_OUTOFMEMORY;
    }
    const Rows rows{2, 3};
    if (MP_calcGeometryPrepare(width, height, rows.geometry, params) != MP_SUCCESS) {
        std::free(plane);
        return MP_OUTOFMEMORY;
    }
    lumPlane(width, height, source, plane, params);
    const int r = op.win.radius;
    mpf::fillRadialWeights(op.win.widest, 65535.0f / static_cast<float>(r * 2 * r));
    fillTables(kWhitebalanceTables, 0.0f);
    op.src = source;
    op.plane = plane;
    op.params = params;
    runRows(width, height, source, scratch, params, rows, op);
    // Copied only after the pass has returned, so a run in place reads unmodified neighbours
    // throughout. dstBpp counts bytes per pixel here.
    std::memcpy(destination, scratch, pixels * static_cast<size_t>(dstBpp));
    std::free(plane);
    return MP_SUCCESS;
}
