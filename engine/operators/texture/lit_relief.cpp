// Lit relief structures: the texture's red and blue channels are the slopes of a
// surface lit from a movable light; metal and wave also push the photograph aside
// by the slopes, the puzzle only shades it through a power curve.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cmath>

namespace {

// Shades the photograph as if it lay on a textured surface lit from a movable point. The entry
// points fetch a texture, turn the settings into operator fields and hand the operator to the
// shared point front, which takes its parameter rows and output mode from here. SlopeOp also moves
// the place where the photograph is read; PuzzleOp only multiplies the pixel by a looked-up
// brightness, so its table has to be filled before the front runs. The engine lock covers both
// steps.
mpf::FrontSpec reliefSpec(int comboRow, int geometryRow)
{
    mpf::FrontSpec front;
    front.comboRow = comboRow;
    front.geometryRow = geometryRow;
    front.progressEvery = 4;
    front.output = mpf::Output::ScratchCopy;
    return front;
}

// Metal and wave: slopes from red and blue, displaced read, light and shade.
struct SlopeOp {
    tx::Texture tex;
    const uint16_t* src = nullptr;
    int w = 0, h = 0;
    bool wave = false; // stretched once and shaded by the displaced photograph
    float k = 0.0f;    // metal: tiles per picture pixel
    // m weighs the relief shading, s is the displacement in pixels per unit of slope, and rootP
    // scales the highlight.
    float m = 0.0f, s = 0.0f, rootP = 0.0f;
    float lx = 0.0f, ly = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
        float tx, ty;
        if (wave) {
            tx = static_cast<float>(x) * tw / fw;
            ty = static_cast<float>(y) * th / fh;
        } else {
            // Measured from the picture centre, so the tiling grows outwards from there.
            // Coordinates may be negative or pass the texture's size, hence the seamless sampler.
            tx = (static_cast<float>(x) - fw / 2.0f) * k * tw;
            ty = (static_cast<float>(y) - fh / 2.0f) * k * th;
        }
        MP_FloatRGB t;
        MP_tex2D8intBilinearSeemless(&t, tx, ty, tex.width, tex.height, tex.bytes());
        // Mid-grey is flat: a channel of 0.5 gives slope 0, while 0 and 1 give 8 and -8.
        const float nx = 8.0f - 16.0f * t.r, ny = 8.0f - 16.0f * t.b;
        MP_FloatRGB S;
        // With s = 2 and red at 0.75, nx is -4 and the photograph is read 8 pixels further right.
        // The vertical shift has the opposite sign.
        MP_tex2D16intBilinear(&S, static_cast<float>(x) - s * nx, static_cast<float>(y) + s * ny, w, h, src);
        const float g = wave ? 2.0f * 0.33333f * (S.r + S.g + S.b) - 1.0f : 2.0f * t.g - 1.0f;
        const float dot = nx * lx + ny * ly + 1.0f;
        // Cosine between the normal (nx, ny, 1) and the light (lx, ly, 1), zero when facing away.
        // The root is at least 1, so the division is always defined.
        const float c = dot > 0.0f ? dot / std::sqrt((1.0f + nx * nx + ny * ny) * (lx * lx + ly * ly + 1.0f)) : 0.0f;
        const float W = g * std::sqrt(m);
        // With the strength at 0, m, rootP, W and s all vanish, X is 1 and the photograph comes
        // back unchanged.
        const float X = m * g + (1.0f - m) + c * c * rootP;
        return {X * (W + (1.0f - W) * S.r), X * (W + (1.0f - W) * S.g), X * (W + (1.0f - W) * S.b)};
    }
};

float sqrtOrZero(float v) { return v > 0.0f ? std::sqrt(v) : 0.0f; }

} // namespace

MP_Result MP_calcPixelStructureMetal(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    SlopeOp op;
    if (!tx::fetchTexture(tx::typeSlot(25, 6, p->p[0][0]), 3, op.tex))
        return MP_OUTOFMEMORY;
    op.src = src;
    op.w = w;
    op.h = h;
    // From 1 to 2.5 tiles across the shorter side; the lower bound of 1 avoids dividing by zero
    // for an empty picture.
    op.k = (1.5f * p->p[1][0] + 1.0f) / static_cast<float>(std::max(1, std::min(w, h)));
    op.m = 0.4f * p->p[2][0];
    // Tied to the strength and to the preview scale, so the shift keeps its proportion in a
    // reduced preview. At full settings and scale 1, s is 6.4, or up to 51 pixels at slope 8.
    op.s = op.m * (16.0f * p->p[3][0] * p->previewscalingfactor);
    op.rootP = sqrtOrZero(p->p[2][0]);
    // A light point at 0.5, 0.5 gives zero offsets, which means light from straight above.
    op.lx = p->p[4][0] - 0.5f;
    op.ly = p->p[4][1] - 0.5f;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, reliefSpec(5, 6), op);
}

MP_Result MP_calcPixelStructureWave(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    SlopeOp op;
    if (!tx::fetchTexture(tx::typeSlot(400, 3, p->p[0][0]), 3, op.tex))
        return MP_OUTOFMEMORY;
    op.wave = true;
    op.src = src;
    op.w = w;
    op.h = h;
    op.m = 0.4f * p->p[1][0];
    op.s = op.m * (256.0f * p->p[2][0] * p->previewscalingfactor);
    op.rootP = sqrtOrZero(p->p[1][0]);
    op.lx = p->p[3][0] - 0.5f;
    op.ly = p->p[3][1] - 0.5f;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, reliefSpec(4, 5), op);
}

// ---------------------------------------------------------------- puzzle
namespace {

void MP_calcPuzzlePowerLUT(TaskFuncParams t)
{
    // At 0 the exponent is 0 and every entry is 1.2, an even brightening. At 0.5 it is 2, so a
    // cosine of 0.8 gives 1.2 * 0.64 = 0.768.
    const float e = 4.0f * mpf::jobOf(t).value;
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < static_cast<int>(t.w[MP_TW_END]); ++i)
        MP_SharedTable[i] = 1.2f * std::pow(static_cast<float>(i) / 65535.0f, e);
}

struct PuzzleOp {
    tx::Texture tex;
    int w = 0, h = 0;
    float F = 0.0f, lx = 0.0f, ly = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        MP_FloatRGB t;
        // The texture repeats F times across both width and height, 1 to 4 times, following the
        // picture's proportions.
        MP_tex2D8intBilinearSeemless(&t, static_cast<float>(x) * F * static_cast<float>(tex.width) / static_cast<float>(w),
                                     static_cast<float>(y) * F * static_cast<float>(tex.height) / static_cast<float>(h),
                                     tex.width, tex.height, tex.bytes());
        const float a = t.r - 0.5f, b = t.b - 0.5f;
        // The fixed height of 2 against slopes of at most 0.5 keeps the relief shallow. A flat
        // texel under a centred light gives 2 / 2 = 1, the top of the table.
        const float dot = a * lx + b * ly + 2.0f;
        const float c = dot > 0.0f ? dot / std::sqrt((a * a + b * b + 4.0f) * (lx * lx + ly * ly + 1.0f)) : 0.0f;
        const float L = MP_SharedTable[tx::truncInt(65535.0f * c) & 0xffff];
        return {L * mpf::unit(px[0]), L * mpf::unit(px[1]), L * mpf::unit(px[2])};
    }
};

} // namespace

MP_Result MP_calcPixelStructurePuzzle(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    PuzzleOp op;
    if (!tx::fetchTexture(tx::typeSlot(33, 6, p->p[0][0]), 3, op.tex))
        return MP_OUTOFMEMORY;
    op.w = w;
    op.h = h;
    op.F = 3.0f * p->p[1][0] + 1.0f;
    op.lx = p->p[3][0] - 0.5f;
    op.ly = p->p[3][1] - 0.5f;
    mpf::FrameJob table;
    table.value = p->p[2][0];
    // The table must be complete before the front starts, since effect() reads it for each pixel.
    mpf::runTablePass(&MP_calcPuzzlePowerLUT, table);
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, reliefSpec(4, 5), op);
}
