// The soft contrast family: each pixel compared with a heavily blurred plane made
// from the picture (luminance, local contour sign, the three channels or a border
// frame); the comparison scales the pixel's channels. The planes are 15-bit values
// in signed 16-bit planes, blurred by the engine's iterated box blur whose radius
// is a fraction of the larger picture side.
//
// The fronts work on the picture their destination holds (the chain and the
// composites pass one picture as both); a caller with a separate source gets that
// source copied into the destination first, so it is processed and not whatever
// the destination held before.

#include "engine/core/mp_picture.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/light/light_internal.h"
#include "engine/operators/mp_color_contrast.h"

#include <cmath>
#include <memory>
#include <new>

namespace mplight {
namespace {

// Five public fronts hand a small record of constants to runSoft, which does the work for every
// kind. It builds the comparison plane with planeRows, blurs it in place, then lets SoftOp rescale
// each pixel against it. The plane must be complete and blurred before the last pass starts,
// because that pass overwrites the picture the plane was made from. MP_GradationTable, filled on
// the way, decides how much of the effect each pixel takes according to its brightness.
enum class Soft { Contrast, Detail, Contour, RGB, Borderlight };

// Shared by all bands of the plane pass and reached by pointer, so it has to outlive that pass.
// Bands write separate rows of the plane and need no locking.
struct PlaneJob {
    const uint16_t* pic = nullptr;
    const uint16_t* weights = nullptr; // per-pixel luminance weights, or null
    int16_t* plane = nullptr;          // RGB: three planes one after the other
    int width = 0;
    int height = 0;
    bool invert = false;
    LumFixed lf{MP_Params{}};
    float border[4] = {}; // left, right, top, bottom: 1 - p[2..5][0]
};

// The kind is a template argument, so each instantiation keeps only its own branch in the pixel
// loop.
template <Soft S>
void planeRows(TaskFuncParams t)
{
    const PlaneJob& j = *static_cast<const PlaneJob*>(mpf::jobOf(t).op);
    const int w = j.width;
    const int h = j.height;
    const size_t pixels = pixelsOf(w, h);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const size_t i = row + static_cast<size_t>(x);
            const uint16_t* px = j.pic + i * 3;
            if constexpr (S == Soft::Contrast || S == Soft::Detail) {
                int l;
                if (j.weights) {
                    const uint16_t* cw = j.weights + i * 3;
                    // Each product is halved, then the sum is shifted by 15, so 16-bit channels
                    // land on the plane's 15-bit scale: a white pixel whose weights add up to
                    // 32767 gives 32766.
                    l = ((px[0] * static_cast<int32_t>(cw[0]) >> 1) + (px[1] * static_cast<int32_t>(cw[1]) >> 1) +
                         (px[2] * static_cast<int32_t>(cw[2]) >> 1)) >>
                        15;
                } else {
                    l = (px[0] * j.lf.r + px[1] * j.lf.g + px[2] * j.lf.b) >> 15;
                }
                j.plane[i] = static_cast<int16_t>(j.invert ? 32767 - l : l);
            } else if constexpr (S == Soft::Contour) {
                auto q = [](const uint16_t* p) { return (p[0] + 2 * p[1] + p[2]) >> 2; };
                const int q0 = q(px);
                int sum = 0, count = 0;
                // The 7 by 7 window is clipped at the picture edges: 48 neighbours inside, 15 in a
                // corner of a large picture. Dividing by the real count keeps edge pixels
                // comparable.
                for (int yy = std::max(y - 3, 0); yy <= std::min(y + 3, h - 1); ++yy)
                    for (int xx = std::max(x - 3, 0); xx <= std::min(x + 3, w - 1); ++xx) {
                        if (xx == x && yy == y)
                            continue;
                        sum += q0 - q(j.pic + (static_cast<size_t>(yy) * w + xx) * 3);
                        ++count;
                    }
                // Integer division truncates toward zero, so a mean difference below one level
                // counts as flat: a sum of 47 over 48 neighbours gives 0, while -96 gives -2. A
                // single-pixel picture has no neighbours and stays flat.
                const int quotient = count > 0 ? sum / count : sum;
                const int tv = quotient > 0 ? 16383 : (quotient < 0 ? -16383 : 0);
                // Brighter than the surroundings stores 32767, flat 16384, darker 1; inverted
                // these become 0, 16383 and 32766.
                j.plane[i] = static_cast<int16_t>(j.invert ? 16383 - tv : 16384 + tv);
            } else if constexpr (S == Soft::RGB) {
                // Halving fits a 16-bit channel into the signed plane (65535 becomes 32767).
                // Channel c starts c * pixels entries in, the same layout SoftOp reads.
                for (int c = 0; c < 3; ++c)
                    j.plane[c * pixels + i] = static_cast<int16_t>(j.invert ? 32767 - px[c] / 2 : px[c] >> 1);
            } else {
                int side = -1; // the bottom row wins over the top, both over the columns
                if (y == h - 1)
                    side = 3;
                else if (y == 0)
                    side = 2;
                else if (x == w - 1)
                    side = 1;
                else if (x == 0)
                    side = 0;
                // Pixels off the frame hold the middle of the range, so only the blur carries the
                // side values inward.
                int v = 16384;
                if (side >= 0) {
                    const float b = j.border[side];
                    // A side value from a file outside 0..1 stays inside the plane's range.
                    const float f = (!(b > 0.0f) ? 0.0f : std::min(b, 1.0f)) * 32767.0f;
                    v = static_cast<int>(f);
                }
                j.plane[i] = static_cast<int16_t>(j.invert ? 32767 - v : v);
            }
        }
    }
}

struct SoftOp {
    struct Row {};
    Row row(int) const { return {}; }
    Soft kind = Soft::Contrast;
    const uint16_t* pic = nullptr;
    const uint16_t* weights = nullptr;
    const int16_t* plane = nullptr;
    size_t pixels = 0;
    float k = 0.0f;
    MP_RGBf lum{};
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        // The index comes from the pixel's address, so px must point into pic; a pass reading
        // another picture would pick wrong plane entries.
        const size_t i = static_cast<size_t>(px - pic) / 3;
        const MP_RGBf c = mpf::unitPixel(px);
        const float ak = std::fabs(k);
        MP_RGBf xn;
        float key;
        switch (kind) {
        case Soft::Contrast:
        case Soft::Detail: {
            float l;
            if (weights) {
                const uint16_t* cw = weights + i * 3;
                l = c.r * (static_cast<float>(cw[0]) * kInv32767) + c.g * (static_cast<float>(cw[1]) * kInv32767) +
                    c.b * (static_cast<float>(cw[2]) * kInv32767);
            } else {
                l = lum.r * c.r + lum.g * c.g + lum.b * c.b;
            }
            const float p = static_cast<float>(plane[i]) * kInv32767;
            if (kind == Soft::Contrast) {
                const float ratio = overlay(l, p) / (l + 0.001f);
                // Strength beyond 1 extrapolates, so the factor can fall below zero and is
                // floored: ak = 4 with ratio 0.5 gives -3 + 2 = -1, hence 0. The 0.001 in the
                // ratio avoids dividing by zero on black.
                const float f = std::max((1.0f - ak) + ak * ratio, 0.0f);
                xn = {std::min(f * c.r, 1.0f), std::min(f * c.g, 1.0f), std::min(f * c.b, 1.0f)};
            } else {
                // Works with the signed strength: at k = 1 a pixel four times as bright as its
                // surroundings is roughly doubled, at k = -1 it drops to about 0. Larger ratios
                // turn the factor negative, which the clamp catches.
                const float a = (1.0f - k) + k * std::sqrt(l / (p + 0.001f));
                xn = {MP_clampUnit(a * c.r), MP_clampUnit(a * c.g), MP_clampUnit(a * c.b)};
            }
            key = l;
            break;
        }
        case Soft::Contour:
        case Soft::Borderlight: {
            // Same 1-2-1 channel mix as the contour plane uses, not the luminance weights from the
            // parameters.
            const float d = (c.r + 2.0f * c.g + c.b) * 0.25f;
            const float p = static_cast<float>(plane[i]) * kInv32767;
            const float ratio = overlay(d, p) / (d + 0.001f);
            const float f = std::max((1.0f - ak) + ak * ratio, 0.0f);
            xn = {std::min(f * c.r, 1.0f), std::min(f * c.g, 1.0f), std::min(f * c.b, 1.0f)};
            key = d;
            break;
        }
        case Soft::RGB:
        default: {
            const float cc[3] = {c.r, c.g, c.b};
            float o[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float p = static_cast<float>(plane[ch * pixels + i]) * kInv32767;
                // Each channel is compared with its own blurred plane, so the channels scale
                // independently and hue can shift.
                const float ratio = overlay(cc[ch], p) / (cc[ch] + 0.001f);
                const float f = std::max((1.0f - ak) + ak * ratio, 0.0f);
                o[ch] = std::min(f * cc[ch], 1.0f);
            }
            xn = {o[0], o[1], o[2]};
            key = (c.r + c.g + c.b) * 0.3333f;
            break;
        }
        }
        const float f = key * 65535.0f;
        // NaN and non-positive keys select entry 0, and the upper bound keeps the float within int
        // range before the cast. A key of 0.5 selects entry 32767.
        const int idx = !(f > 0.0f) ? 0 : (f < 2147483520.0f ? static_cast<int>(f) & 0xFFFF : 0xFFFF);
        const float m = MP_GradationTable[idx];
        // A table value of 0 keeps the source pixel, 1 takes the full effect.
        return {xn.r * m + c.r * (1.0f - m), xn.g * m + c.g * (1.0f - m), xn.b * m + c.b * (1.0f - m)};
    }
};

// The multiplier and offset pairs map sliders to working ranges; the last three fields are
// parameter row numbers.
struct SoftSpec {
    Soft kind;
    float smoothMul, smoothAdd; // s = p[0][0] * mul + add
    float strengthMul, strengthAdd;
    int splineRow, comboRow, geometryRow;
};

MP_Result runSoft(const SoftSpec& front, int width, int height, const uint16_t* source, uint16_t* destination,
                  MP_Params* params)
{
    // Held until return, since the run fills the engine-wide MP_GradationTable and reads it again
    // in its last pass.
    MP_EngineLock lock;
    if (width <= 0 || height <= 0 || !destination)
        return MP_SUCCESS;
    const size_t pixels = pixelsOf(width, height);
    const float s = params->p[0][0] * front.smoothMul + front.smoothAdd;
    const float k = params->p[1][0] * front.strengthMul + front.strengthAdd;
    const int planes = front.kind == Soft::RGB ? 3 : 1;
    const bool withWeights = front.kind == Soft::Contrast || front.kind == Soft::Detail;
    Buffer<int16_t> plane = allocate<int16_t>(pixels * planes);
    Buffer<uint16_t> weights = withWeights ? allocate<uint16_t>(pixels * 3) : Buffer<uint16_t>();
    // Both memory checks come before the first write to the destination, so a failed run leaves
    // the picture as it was.
    if (!plane || (withWeights && !weights))
        return MP_OUTOFMEMORY;
    if (!prepareGeometry(width, height, front.geometryRow, params))
        return MP_OUTOFMEMORY;
    // Has to precede the weights and the plane, which are both computed from the destination.
    if (source && source != destination)
        copyPicture(destination, source, width, height, 6);
    const bool perPixel = withWeights && MP_UI_GetLuminancePerPixel() > 0;
    if (perPixel)
        MP_calcColorContrastPrePass(params->p[0][0], destination, weights.get(), width, height, 6, 6);
    mpf::fillSplineTable(params, front.splineRow, MP_GradationTable);

    PlaneJob pj;
    pj.pic = destination;
    pj.weights = perPixel ? weights.get() : nullptr;
    pj.plane = plane.get();
    pj.width = width;
    pj.height = height;
    // SoftOp uses the strength's magnitude for these kinds, so a negative strength acts through
    // the inverted plane. Detail keeps the sign in its formula, and inverting as well would apply
    // it twice.
    pj.invert = k < 0.0f && front.kind != Soft::Detail;
    pj.lf = LumFixed(*params);
    // Computed for every kind but read only by Borderlight; for the others rows 2 to 4 are the
    // spline, layer and geometry rows.
    for (int i = 0; i < 4; ++i)
        pj.border[i] = 1.0f - params->p[2 + i][0];
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.params = params;
        job.op = &pj;
        mpf::PassOptions options;
        options.progressEvery = 0;
        MP_TaskFunc worker = nullptr;
        switch (front.kind) {
        case Soft::Contrast: worker = planeRows<Soft::Contrast>; break;
        case Soft::Detail: worker = planeRows<Soft::Detail>; break;
        case Soft::Contour: worker = planeRows<Soft::Contour>; break;
        case Soft::RGB: worker = planeRows<Soft::RGB>; break;
        case Soft::Borderlight: worker = planeRows<Soft::Borderlight>; break;
        }
        // Joins its tasks before returning, so pj may live on the stack and the blur sees a
        // complete plane.
        mpf::runRowPass(worker, job, options);
    }

    // R = 2 * trunc(max(w, h) * s * 0.5), two passes of R / 2.
    const float half = static_cast<float>(std::max(width, height)) * s * 0.5f;
    // Always even, so the two passes get whole halves: a larger side of 4000 with s = 0.125 gives
    // 250, hence 500. NaN or negative sizes give 0, and the cap keeps the doubled value inside
    // int.
    const int radius = 2 * (!(half > 0.0f) ? 0 : (half < 1e8f ? static_cast<int>(half) : 100000000));
    // Borderlight keeps the plain blur even in panorama mode, because its plane treats the left
    // and right edges as distinct sides.
    const bool wrap = front.kind != Soft::Borderlight && MP_UI_GetPanoramaMode() != 0;
    // The wrapping blur takes radius and pass count from parameter rows 0 and 1, so a zeroed
    // private block carries them and the caller's parameters stay untouched.
    auto blurParams = std::make_unique<MP_Params>();
    std::memset(blurParams.get(), 0, sizeof(MP_Params));
    blurParams->p[0][0] = static_cast<float>(radius);
    blurParams->p[1][0] = 2.0f;
    for (int c = 0; c < planes; ++c) {
        int16_t* pl = plane.get() + c * pixels;
        if (wrap)
            MP_calcBoxBlur16sWrap(width, height, pl, pl, 2, 2, blurParams.get());
        else
            MP_calcBoxBlur16sMT(radius, 2, width, height, pl, pl, 2, 2);
    }

    SoftOp op;
    op.kind = front.kind;
    op.pic = destination;
    // Must be the weights the plane was built with, or pixel and plane would measure brightness
    // differently.
    op.weights = pj.weights;
    op.plane = plane.get();
    op.pixels = pixels;
    op.k = k;
    op.lum = {params->lumr, params->lumg, params->lumb};
    // The layer is read only now because its geometry flag is valid after prepareGeometry. Working
    // in place is possible since each pixel reads just itself, its weights and the finished
    // planes.
    runPass(op, width, height, destination, destination, params,
            mpf::readLayer(*params, front.comboRow, front.geometryRow), 8);
    return MP_SUCCESS;
}

} // namespace
} // namespace mplight

using namespace mplight;

// With sliders in 0..1 the blur reaches up to a quarter of the larger side and the strength runs
// from -4 to 4, so 0.5 is neutral.
MP_Result MP_calcPixelSoftContrast(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                   MP_Params* params)
{
    return runSoft({Soft::Contrast, 0.25f, 0.0f, 8.0f, -4.0f, 2, 3, 4}, width, height, source, destination, params);
}

// The 0.01 offset keeps some blur at slider 0 on pictures of at least 200 pixels; the strength
// spans -1 to 1.
MP_Result MP_calcPixelSoftDetail(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                 MP_Params* params)
{
    return runSoft({Soft::Detail, 0.25f, 0.01f, 2.0f, -1.0f, 2, 3, 4}, width, height, source, destination, params);
}

// The blur fraction stays within 0.05..0.1 and the strength within -3..3 for sliders in 0..1.
MP_Result MP_calcPixelSoftContour(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                  MP_Params* params)
{
    return runSoft({Soft::Contour, 0.05f, 0.05f, 6.0f, -3.0f, 2, 3, 4}, width, height, source, destination, params);
}

// Strength is twice the slider with no offset, so sliders from 0 up never invert the planes and 0
// is neutral.
MP_Result MP_calcPixelSoftRGBContrast(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                      int, MP_Params* params)
{
    return runSoft({Soft::RGB, 0.025f, 0.005f, 2.0f, 0.0f, 2, 3, 4}, width, height, source, destination, params);
}

// Rows 2 to 5 hold the four side values here, which moves the spline, layer and geometry rows to
// 6, 7 and 8.
MP_Result MP_calcPixelSoftBorderlight(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                      int, MP_Params* params)
{
    return runSoft({Soft::Borderlight, 0.25f, 0.05f, 8.0f, -4.0f, 6, 7, 8}, width, height, source, destination,
                   params);
}
