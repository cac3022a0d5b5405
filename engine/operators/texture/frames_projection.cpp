// Double exposure (a second picture, or the photograph itself, mixed in with
// contrast and saturation), film frame (multiplied in), projection (the photograph
// thrown onto a textured wall) and vignette structure (a vignette picture's green
// channel darkens or brightens).

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Runs four overlays that share one pattern: fetch an 8-bit texture, fill an op from the parameter
// rows, and let mpf::runPointFront evaluate it per pixel. Double exposure, film frame and vignette
// offer effect16() beside effect(), which writes 16-bit values directly and clamps in its own way,
// so a change to one usually needs the other checked. Double exposure and vignette also read
// engine-wide tables that must be filled before the run, under the lock. Texture memory has to
// stay alive until the front returns.
mpf::FrontSpec scratchSpec(int comboRow, int geometryRow)
{
    mpf::FrontSpec front;
    front.comboRow = comboRow;
    front.geometryRow = geometryRow;
    front.progressEvery = 4;
    front.output = mpf::Output::ScratchCopy;
    return front;
}

// ---------------------------------------------------------------- double exposure
struct DoubleOp {
    const uint8_t* tex = nullptr;
    int tw = 0, th = 0, w = 0, h = 0;
    float I = 0.0f, Q = 0.0f, D = 0.0f, px = 0.0f, py = 0.0f;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    // The mix before the mask, and the mask value of the pixel.
    void mix(int x, int y, const float s[3], float c[3], float& M) const
    {
        M = MP_GradationTable[tx::truncInt(65535.0f * (lr * s[0] + lg * s[1] + lb * s[2])) & 0xffff];
        MP_FloatRGB t;
        // The picture covers half the second picture each way; px = 0.5 reads from 0.25 to 0.75 of
        // its width, and a larger px moves that window left.
        MP_tex2D8intBilinear(&t, static_cast<float>(tw) * (0.5f * static_cast<float>(x) / static_cast<float>(w) + 0.5f * (1.0f - px)),
                             static_cast<float>(th) * (0.5f * static_cast<float>(y) / static_cast<float>(h) + 0.5f * (1.0f - py)),
                             tw, th, tex);
        const float tv[3] = {t.r, t.g, t.b};
        float ts[3];
        tx::hsvTint(tv, 0.0f, D, ts);
        // Contrast turns around 0.5, with Q = 1 neutral and Q = 0 flat grey. For ts = 0.7, Q = 2,
        // I = 0.75 and s = 0.4 the result is 0.675 + 0.1 = 0.775; strong contrast can leave the
        // range 0 to 1.
        for (int k = 0; k < 3; ++k)
            c[k] = I * ((ts[k] - 0.5f) * Q + 0.5f) + s[k] * (1.0f - I);
    }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px16) const
    {
        const float s[3] = {mpf::unit(px16[0]), mpf::unit(px16[1]), mpf::unit(px16[2])};
        float c[3], M;
        mix(x, y, s, c, M);
        return {std::min(1.0f, M * c[0] + s[0] * (1.0f - M)), std::min(1.0f, M * c[1] + s[1] * (1.0f - M)),
                std::min(1.0f, M * c[2] + s[2] * (1.0f - M))};
    }
    // The plain worker clamps the mix before the mask.
    void effect16(const Row&, int x, int y, const uint16_t* px16, uint16_t* out) const
    {
        const float s[3] = {mpf::unit(px16[0]), mpf::unit(px16[1]), mpf::unit(px16[2])};
        float c[3], M;
        mix(x, y, s, c, M);
        // The early clamp changes results: c = 1.3, s = 0.4 and M = 0.5 give 0.7 here but 0.85 in
        // effect().
        for (int k = 0; k < 3; ++k)
            out[k] = mpf::to16(MP_clampUnit(M * MP_clampUnit(c[k]) + s[k] * (1.0f - M)));
    }
};

} // namespace

MP_Result MP_calcPixelStructureDouble(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    // Settings from 0 to 1 give indices 0 to 11. The 0.05 keeps a stored fraction such as 3/11
    // from being truncated to the index below after rounding.
    const int index = tx::truncInt(11.0f * p->p[0][0] + 0.05f);
    tx::Texture tex;
    if (!tx::fetchTexture(280 + index, 3, tex))
        return MP_OUTOFMEMORY;
    const size_t texElements = static_cast<size_t>(tex.width) * tex.height * 3;
    tx::Buffer work(texElements);
    if (!work.p || !MP_UI_GetTempBuffer(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * dstBpp))
        return MP_OUTOFMEMORY;
    DoubleOp op;
    op.tex = tex.bytes();
    // The first entry of the family is the photograph itself, at the slot's size and
    // in 8 bits. It is kept in a buffer of the run: the shared slot is left as the
    // loader filled it, so other runs never see this photograph.
    std::vector<uint8_t> own;
    if (index == 0 && w > 0 && h > 0) {
        // Scales the whole photograph to the slot's width and height, so the sampling in mix()
        // needs no special case for it.
        MP_UI_zoomPreviewPictureMT(static_cast<float>(tex.width), static_cast<float>(tex.height),
                                   static_cast<float>(tex.width), static_cast<float>(w), static_cast<float>(h), 0.0f,
                                   0.0f, static_cast<float>(w), static_cast<float>(h), src, work.p);
        own.resize(texElements);
        for (size_t i = 0; i < texElements; ++i)
            own[i] = static_cast<uint8_t>(work.p[i] >> 8);
        // From here the op reads from own, which is why that vector is declared outside this
        // block: it must last through the run.
        op.tex = own.data();
    }
    op.tw = tex.width;
    op.th = tex.height;
    op.w = w;
    op.h = h;
    // At most 0.75, so a setting within 0 to 1 leaves the photograph at least a quarter of the
    // mix.
    op.I = 0.75f * p->p[1][0];
    op.Q = 2.0f * p->p[2][0];
    op.D = 2.0f * p->p[3][0] - 1.0f;
    op.px = p->p[4][0];
    op.py = p->p[4][1];
    op.lr = p->lumr;
    op.lg = p->lumg;
    op.lb = p->lumb;
    // mix() looks up its mask here for each pixel, so the table must be ready before the front
    // starts.
    mpf::fillSplineTable(p, 5, MP_GradationTable);
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, scratchSpec(6, 7), op);
}

// ---------------------------------------------------------------- film frame
namespace {

struct FilmframeOp {
    tx::Texture tex;
    int w = 0, h = 0;
    float I = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_FloatRGB texel(int x, int y) const
    {
        MP_FloatRGB t;
        MP_tex2D8intBilinear(&t, static_cast<float>(x) * static_cast<float>(tex.width) / static_cast<float>(w),
                             static_cast<float>(y) * static_cast<float>(tex.height) / static_cast<float>(h), tex.width,
                             tex.height, tex.bytes());
        return t;
    }
    // The intensity is passed in rather than taken from the op so that effect16() can hand over a
    // clamped one. For t = 0.5, s = 0.8 and I = 0.5 the result is 0.2 + 0.4 = 0.6.
    static MP_RGBf mixed(const MP_FloatRGB& t, const uint16_t* px, float I)
    {
        const float s[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        return {I * (t.r * s[0]) + s[0] * (1.0f - I), I * (t.g * s[1]) + s[1] * (1.0f - I),
                I * (t.b * s[2]) + s[2] * (1.0f - I)};
    }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const { return mixed(texel(x, y), px, I); }
    // The plain worker clamps the intensity first.
    void effect16(const Row&, int x, int y, const uint16_t* px, uint16_t* out) const
    {
        const MP_RGBf e = mixed(texel(x, y), px, MP_clampUnit(I));
        out[0] = mpf::to16(MP_clampUnit(e.r));
        out[1] = mpf::to16(MP_clampUnit(e.g));
        out[2] = mpf::to16(MP_clampUnit(e.b));
    }
};

} // namespace

MP_Result MP_calcPixelStructureFilmframe(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    FilmframeOp op;
    if (!tx::fetchTexture(tx::typeSlot(300, 29, p->p[0][0]), 3, op.tex))
        return MP_OUTOFMEMORY;
    op.w = w;
    op.h = h;
    op.I = p->p[1][0];
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, scratchSpec(2, 3), op);
}

// ---------------------------------------------------------------- projection
namespace {

struct ProjectionOp {
    tx::Texture tex;
    const uint16_t* src = nullptr;
    int w = 0, h = 0;
    float L = 0.0f, P = 0.0f;
    bool mirror = false;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        const float fx = static_cast<float>(x) / static_cast<float>(w), fy = static_cast<float>(y) / static_cast<float>(h);
        float ar[2];
        // The first channel is used as the wall's brightness, the second as its relief.
        MP_tex2D8intBilinear2(ar, fx * static_cast<float>(tex.width), fy * static_cast<float>(tex.height), tex.width,
                              tex.height, tex.bytes());
        const float a = ar[0], r = ar[1];
        // Dividing by d enlarges the photograph around its centre: d = 2 reads only from 0.25 to
        // 0.75. As r changes from pixel to pixel, the wall's relief bends the projected picture.
        const float d = r + 1.0f + P;
        float u = (fx - 0.5f) / d + 0.5f, v = (fy - 0.5f) / d + 0.5f;
        // Flipping both axes turns the photograph by 180 degrees.
        if (mirror) {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        MP_FloatRGB S = {0.0f, 0.0f, 0.0f};
        // Outside the photograph S stays zero, so only the wall's share remains. A mirrored u of
        // exactly 1 counts as outside.
        if (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)
            MP_tex2D16intBilinear(&S, u * static_cast<float>(w), v * static_cast<float>(h), w, h, src);
        // For a = 1, r = 0, L = 0.5 and S = 0.6 the sum is 0.5 + 0.3 = 0.8; a relief of 1 halves
        // it.
        const float dim = 1.0f - 0.5f * r, wall = a * (1.0f - L);
        return {MP_clampUnit(dim * (wall + L * S.r)), MP_clampUnit(dim * (wall + L * S.g)),
                MP_clampUnit(dim * (wall + L * S.b))};
    }
};

} // namespace

MP_Result MP_calcPixelStructureProjection(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    ProjectionOp op;
    if (!tx::fetchTexture(tx::typeSlot(340, 5, p->p[0][0]), 3, op.tex))
        return MP_OUTOFMEMORY;
    op.src = src;
    op.w = w;
    op.h = h;
    op.L = 0.8f * p->p[1][0] + 0.1f;
    // The setting runs backwards: 1 gives P = 0 and the smallest projection, 0 gives about 0.68.
    op.P = 1.0f - std::sqrt(0.9f * p->p[2][0] + 0.1f);
    op.mirror = p->p[3][0] > 0.5f;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, scratchSpec(4, 5), op);
}

// ---------------------------------------------------------------- vignette
namespace {

struct VignetteOp {
    tx::Texture tex;
    int w = 0, h = 0;
    float D = 0.0f, e = 1.0f, px = 0.0f, py = 0.0f;
    struct Row {
        float ty;
    };
    // Works out the vertical texture position once per row, as it doesn't depend on x. The power
    // is taken of the magnitude and the sign put back, because a negative base with a fractional
    // exponent gives no number.
    Row row(int y) const
    {
        const float v = 2.0f * (static_cast<float>(y) / static_cast<float>(h) - 0.5f);
        const float vr = std::pow(std::fabs(v), e);
        const float vs = v < 0.0f ? -vr : vr;
        // The picture covers three quarters of the texture. For v = 0.5, e = 2 and py = 0.5, vs is
        // 0.25 and the position 0.46875 + 0.125 = 0.59375 of the height.
        return {static_cast<float>(tex.height) * (0.75f * (0.5f * vs + 0.5f) + 0.25f * (1.0f - py))};
    }
    float factor(const Row& r, int x) const
    {
        const float u = 2.0f * (static_cast<float>(x) / static_cast<float>(w) - 0.5f);
        // The same curve as pow() in row(), read from a table to spare a pow() per pixel. The
        // table must be built for this e, or the two axes would bend differently.
        const float ur = MP_SharedTable[tx::truncInt(65535.0f * std::fabs(u)) & 0xffff];
        const float us = u < 0.0f ? -ur : ur;
        const float tx = static_cast<float>(tex.width) * (0.75f * (0.5f * us + 0.5f) + 0.25f * (1.0f - px));
        const float F = static_cast<float>(MP_tex2D8intBilinearG(tx, r.ty, tex.width, tex.height, tex.bytes())) / 65535.0f;
        // White in the vignette leaves the pixel alone whatever D is. With F = 0.25, D = 1 gives
        // 0.25, D = -1 gives 1.75, and D = 2 gives -0.5, which the callers clamp to 0.
        return 1.0f - D * (1.0f - F);
    }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px16) const
    {
        const float k = factor(r, x);
        return {MP_clampUnit(mpf::unit(px16[0]) * k), MP_clampUnit(mpf::unit(px16[1]) * k),
                MP_clampUnit(mpf::unit(px16[2]) * k)};
    }
    void effect16(const Row& r, int x, int, const uint16_t* px16, uint16_t* out) const
    {
        const float k = factor(r, x);
        for (int c = 0; c < 3; ++c) {
            const float v = static_cast<float>(px16[c]) * k;
            // The range is tested before the cast, since converting a negative or too large float
            // to uint16_t is undefined.
            out[c] = v > 0.0f ? (v < 65535.0f ? static_cast<uint16_t>(v) : 65535) : 0;
        }
    }
};

} // namespace

MP_Result MP_calcPixelStructureVignette(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    VignetteOp op;
    if (!tx::fetchTexture(tx::typeSlot(240, 20, p->p[0][0]), 3, op.tex))
        return MP_OUTOFMEMORY;
    op.w = w;
    op.h = h;
    // A setting of 0.5 gives D = 0 and no change; higher values darken, lower ones brighten.
    op.D = 4.0f * p->p[1][0] - 2.0f;
    op.e = 1.0f + p->p[2][0];
    op.px = p->p[3][0];
    op.py = p->p[3][1];
    // Must run with the final op.e and before the front, because factor() reads this shared table.
    mpf::fillPowerTable(op.e);
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, scratchSpec(4, 5), op);
}
