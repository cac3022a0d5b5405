// Light overlays that place a light texture and add it in passes: the light border
// and fault exposure (stretched over the picture, with a blurred aura), the glow
// (placed at a point, with a halo), the spot (placed on a turned canvas, shaped by a
// power curve) and the firework (placed with a random jitter, three growing blurs).

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Adds light taken from a texture to the picture. Each operator fetches its texture, makes a
// 16-bit copy, turns it and draws it into a black picture-sized buffer, whose pixels a row pass
// then adds to the photograph. Border, glow and firework run further passes on their own result,
// blurring the placed light in between; the spot needs one pass with a simpler operator. Lookup
// tables are shared by the engine, so they are filled under the engine lock before the pass that
// reads them. The result is built in a temporary buffer and copied to dst last.
void report(float fraction) { MP_ProgressReport(g_ProgressId, g_ProgressOffset + fraction * g_ProgressSpan); }

// The light of the placed texture t added to the source s: the texture tinted (a
// black texel stays black; a saturation raise is mixed back towards the texel),
// L = K t', e = L + s (1 - L) + G(s) L with the gamma table G, masked by the curve
// over the luminance when the operator has one.
struct AddLightOp {
    // The placed light, as large as the picture with three channels per pixel; black means no
    // light there.
    const uint16_t* placed = nullptr;
    int w = 0;
    // K is the strength of the light, H a hue turn in degrees and D the saturation change from -1
    // to 1.
    float K = 0.0f, H = 0.0f, D = 0.0f;
    bool masked = true;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    struct Row {
        const uint16_t* t;
    };
    Row row(int y) const { return {placed + static_cast<size_t>(y) * w * 3}; }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const float s[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        const uint16_t* tp = r.t + 3 * x;
        const float t[3] = {mpf::unit(tp[0]), mpf::unit(tp[1]), mpf::unit(tp[2])};
        float c[3] = {0.0f, 0.0f, 0.0f};
        if (t[0] > 0.0f || t[1] > 0.0f || t[2] > 0.0f) {
            tx::hsvTint(t, H, D, c);
            if (D > 0.0f) {
                // Q is the texel's mean, so bright texels keep most of their own colour: t = (0.9,
                // 0.9, 0.6) gives Q of about 0.8, hence 80 percent texel and 20 percent tinted
                // colour.
                const float Q = 0.33333f * (t[0] + t[1] + t[2]);
                for (int k = 0; k < 3; ++k)
                    c[k] = Q * t[k] + (1.0f - Q) * c[k];
            }
        }
        float M = 1.0f;
        // The mask looks up the luminance of the pixel before this pass, so in a later pass it
        // follows the light already added. The index is masked to stay inside the table.
        if (masked)
            M = MP_GradationTable[tx::truncInt(65535.0f * (lr * s[0] + lg * s[1] + lb * s[2])) & 0xffff];
        MP_RGBf out;
        // Walks r, g and b through one pointer, which relies on them lying next to each other in
        // MP_RGBf.
        float* o = &out.r;
        for (int k = 0; k < 3; ++k) {
            const float L = K * c[k];
            const float G = MP_SharedTable[std::clamp(tx::truncInt(65535.0f * s[k]), 0, 65535)];
            // With L = 0.5, s = 0.5 and G = 0.25 this gives 0.5 + 0.25 + 0.125 = 0.875. With L = 0
            // it gives s back, so pixels without light stay as they were, masked or not.
            const float e = L + s[k] * (1.0f - L) + G * L;
            o[k] = std::min(1.0f, masked ? M * e + s[k] * (1.0f - M) : e);
        }
        return out;
    }
};

// One light pass over all rows: the worker variant is chosen once per run (the
// user's layer), the pass's own mode and opacity blend.
void lightPass(AddLightOp& op, const uint16_t* base, uint16_t* out, int w, int h, MP_Params* p, bool layered,
               mpf::Layer passLayer)
{
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    // Later passes are called with base and out as the same buffer, so the operator may read no
    // picture pixel other than its own.
    job.src = base;
    job.base = base;
    job.out = out;
    job.params = p;
    job.op = &op;
    job.layer = passLayer;
    mpf::PassOptions o;
    o.progressEvery = 0;
    // The choice follows the flag from the first pass, not passLayer, whose mode the callers
    // overwrite for the later passes.
    mpf::runRowPass(layered ? &mpf::layerRows<AddLightOp> : &mpf::plainRows<AddLightOp>, job, o);
}

// Restores the caller's geometry row and prepares it again for the next pass (the
// prepare rewrites the row into its working form).
mpf::Layer preparePass(int w, int h, MP_Params* p, int row, const float* kept, int comboRow)
{
    // kept must hold the row as it was before any prepare; preparing an already prepared row would
    // transform it twice.
    std::memcpy(p->p[row], kept, sizeof(p->p[row]));
    MP_calcGeometryPrepare(w, h, row, p);
    return mpf::readLayer(*p, comboRow, row);
}

// Widens an 8-bit texture (b -> b * 256) into a 16-bit copy.
void widen(const tx::Texture& tex, uint16_t* T)
{
    const size_t n = static_cast<size_t>(tex.width) * tex.height * 3;
    // 255 becomes 65280, so texture white ends slightly below full scale, at about 0.996.
    for (size_t i = 0; i < n; ++i)
        T[i] = static_cast<uint16_t>(tex.bytes()[i] << 8);
}

// ---------------------------------------------------------------- placing
// A texture drawn into the picture-sized P over the bounds [x0, x1) x [y0, y1) (the
// picture rows and columns inside them): texture point u, v of each pixel, read
// only strictly inside the texture. Rows run as tasks; each pixel is independent.
struct Placement {
    const uint16_t* T = nullptr;
    int tw = 0, th = 0;
    // Wide integers, because a strongly enlarged texture can reach far outside the picture; the
    // bounds are clipped only when drawing.
    long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool stretched = false;          // u and v both as (i - i0) * n / (i1 - i0)
    const uint16_t* jitter = nullptr; // the firework's jitter map (tw x th), or null
    uint16_t* P = nullptr;
    int w = 0;
};

void MP_calcPlaceTextureRows(TaskFuncParams t)
{
    const Placement& pl = *static_cast<const Placement*>(mpf::jobOf(t).op);
    const float tw = static_cast<float>(pl.tw), th = static_cast<float>(pl.th);
    const float spanX = static_cast<float>(pl.x1 - pl.x0), spanY = static_cast<float>(pl.y1 - pl.y0);
    const long long xa = std::max<long long>(0, pl.x0), xb = std::min<long long>(pl.w, pl.x1);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        if (y < pl.y0 || y >= pl.y1)
            continue;
        const float dy = static_cast<float>(y - pl.y0);
        // Both forms mean the same but round differently, so the order of the operations belongs
        // to each mode.
        const float v = pl.stretched ? dy * th / spanY : dy / spanY * th;
        // Keeps the sample and its next neighbour inside the texture. For th = 100 stretched over
        // 200 rows from y0 = 0, v is half of dy, so rows 1 to 197 are drawn. Skipped pixels keep
        // what P held before, which is why callers clear it first.
        if (!(v > 0.0f && v < th - 1.0f))
            continue;
        uint16_t* row = pl.P + static_cast<size_t>(y) * pl.w * 3;
        for (long long x = xa; x < xb; ++x) {
            float u = static_cast<float>(x - pl.x0) * tw / spanX;
            if (!(u > 0.0f && u < tw - 1.0f))
                continue;
            float vv = v;
            if (pl.jitter) {
                uint16_t jr, jg, jb;
                // The jitter map is read at the unshifted point; its red moves u and its green
                // moves v, while blue is ignored.
                MP_tex2D16intBilinearShort(u, v, pl.tw, pl.th, pl.jitter, &jr, &jg, &jb);
                // Map values 0 to 32767 become shifts of -5 to +5 texels; the middle value 16384
                // gives practically none.
                u = u + 10.0f * static_cast<float>(jr) / 32767.0f - 5.0f;
                vv = v + 10.0f * static_cast<float>(jg) / 32767.0f - 5.0f;
                // Checked again, since the shift can push a point near the border out of the
                // texture.
                if (!(u > 0.0f && u < tw - 1.0f && vv > 0.0f && vv < th - 1.0f))
                    continue;
            }
            uint16_t* px = row + static_cast<size_t>(x) * 3;
            MP_tex2D16intBilinearShort(u, vv, pl.tw, pl.th, pl.T, px, px + 1, px + 2);
        }
    }
}

void place(Placement& pl, int w, int h, MP_Params* p)
{
    pl.w = w;
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.params = p;
    job.op = &pl;
    mpf::PassOptions o;
    o.progressEvery = 0;
    // Limits the pass to the rows the texture can touch; a texture wholly above or below the
    // picture leaves an empty range.
    o.lo = static_cast<int>(std::clamp<long long>(pl.y0, 0, h));
    o.hi = static_cast<int>(std::clamp<long long>(pl.y1, 0, h));
    // Empty bounds draw nothing, which also keeps the row worker from dividing by a zero span.
    if (o.hi > o.lo && pl.x1 > pl.x0 && pl.y1 > pl.y0)
        mpf::runRowPass(&MP_calcPlaceTextureRows, job, o);
}

long long boundedTrunc(double v)
{
    // NaN passes through clamp unchanged and cannot be converted to an integer, so it becomes 0
    // first.
    if (!(v == v))
        return 0;
    // The limit lies well within long long, whereas converting a value outside its range would be
    // undefined.
    return static_cast<long long>(std::clamp(v, -1.0e15, 1.0e15));
}

// Bounds of a texture drawn max(w, h) * S pixels wide, keeping its proportions,
// centred on the position point.
void placedAt(Placement& pl, int w, int h, float S, float px, float py)
{
    // For a 1000 x 500 picture, S = 0.5 and a 250 x 100 texture, s is 2. The drawn size is 500 x
    // 200, and at the centre point the bounds are 250 to 750 and 150 to 350.
    const float s = static_cast<float>(std::max(w, h)) * S / static_cast<float>(pl.tw);
    const float cx = static_cast<float>(w) * px, cy = static_cast<float>(h) * py;
    pl.x0 = boundedTrunc(cx - 0.5f * static_cast<float>(pl.tw) * s);
    pl.x1 = boundedTrunc(cx + 0.5f * static_cast<float>(pl.tw) * s);
    pl.y0 = boundedTrunc(cy - 0.5f * static_cast<float>(pl.th) * s);
    pl.y1 = boundedTrunc(cy + 0.5f * static_cast<float>(pl.th) * s);
}

size_t pictureBytes(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 6; }

// ---------------------------------------------------------------- light border
MP_Result lightBorder(int base, int w, int h, const uint16_t* src, uint16_t* dst, MP_Params* p)
{
    MP_EngineLock lock;
    float kept[256];
    // Saved before the first prepare, because both light passes start from the caller's values.
    std::memcpy(kept, p->p[9], sizeof(kept));
    tx::Texture tex;
    if (!tx::fetchTexture(tx::typeSlot(base, 9, p->p[0][0]), 3, tex))
        return MP_OUTOFMEMORY;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    auto* R = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pictureBytes(w, h)));
    // The buffer is counted in 16-bit elements, hence half the byte size.
    tx::Buffer B(pictureBytes(w, h) / 2);
    tx::Buffer T(static_cast<size_t>(tex.width) * tex.height * 3);
    if (!R || !B.p || !T.p)
        return MP_OUTOFMEMORY;
    const float S = 1.0f + 0.5f * p->p[1][0];
    const float K = p->p[3][0];
    const float A = 3.0f * p->p[4][0];
    widen(tex, T.p);
    MP_rotatePicture(tex.width, tex.height, T.p, T.p, 0.5f - p->p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
    // Both tables serve every light pass below: this one as the mask over luminance, the next as
    // G.
    mpf::fillSplineTable(p, 7, MP_GradationTable);
    mpf::fillPowerTable(1.0f + 1.2f * p->p[3][0]);

    // Only pixels strictly inside the texture are written by place(), so the rest must already be
    // black.
    std::memset(B.p, 0, pictureBytes(w, h));
    Placement pl;
    pl.T = T.p;
    pl.tw = tex.width;
    pl.th = tex.height;
    pl.P = B.p;
    pl.stretched = true;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The texture is stretched about the picture centre without keeping its proportions. At S = 1
    // it just covers the picture; at S = 1.5 and w = 1000 it spans -250 to 1250.
    pl.x0 = boundedTrunc(fw / 2.0f - S * fw / 2.0f);
    pl.x1 = boundedTrunc(fw / 2.0f + S * fw / 2.0f);
    pl.y0 = boundedTrunc(fh / 2.0f - S * fh / 2.0f);
    pl.y1 = boundedTrunc(fh / 2.0f + S * fh / 2.0f);
    place(pl, w, h, p);
    report(0.25f);

    AddLightOp op;
    op.placed = B.p;
    op.w = w;
    op.H = (p->p[5][0] - 0.5f) * 360.0f;
    op.D = 2.0f * p->p[6][0] - 1.0f;
    op.lr = p->lumr;
    op.lg = p->lumg;
    op.lb = p->lumb;
    mpf::Layer layer = preparePass(w, h, p, 9, kept, 8);
    const bool layered = layer.layered();
    op.K = K;
    // The sharp light goes on first, with the user's own mode and opacity, and moves the picture
    // from src to R.
    lightPass(op, src, R, w, h, p, layered, layer);
    report(0.5f);
    const float radius = static_cast<float>(std::min(w, h)) * 0.3f * 0.5f * A;
    // Blurs the placed light in place, so this must come after the sharp pass. The radius grows
    // with the aura strength: a shorter side of 1000 and A = 3 give about 450. The clamp keeps it
    // no larger than the longer side.
    MP_calcBoxBlurRGB48MT(std::clamp(tx::truncInt(radius), 0, std::max(w, h)), 4, w, h, B.p, B.p, 6, 6);
    report(0.75f);
    layer = preparePass(w, h, p, 9, kept, 8);
    // The aura is added on top of the finished first pass, with mode 0 at full opacity and its own
    // strength A instead of K.
    layer.mode = 0;
    layer.opacity = 1.0f;
    op.K = A;
    lightPass(op, R, R, w, h, p, layered, layer);
    report(1.0f);
    // Up to this point dst is untouched, so src stays readable even if both are the same buffer.
    std::memcpy(dst, R, pictureBytes(w, h));
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelLightBorder(int w, int h, const uint16_t* src, uint16_t* dst, int, int, MP_Params* p)
{
    return lightBorder(630, w, h, src, dst, p);
}

MP_Result MP_calcPixelFaultExposure(int w, int h, const uint16_t* src, uint16_t* dst, int, int, MP_Params* p)
{
    return lightBorder(680, w, h, src, dst, p);
}

// ---------------------------------------------------------------- glow
MP_Result MP_calcPixelStructureGlow(int w, int h, const uint16_t* src, uint16_t* dst, int, int, MP_Params* p)
{
    MP_EngineLock lock;
    float kept[256];
    std::memcpy(kept, p->p[9], sizeof(kept));
    tx::Texture tex;
    if (!tx::fetchTexture(tx::typeSlot(600, 11, p->p[0][0]), 3, tex))
        return MP_OUTOFMEMORY;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    auto* R = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pictureBytes(w, h)));
    tx::Buffer P(pictureBytes(w, h) / 2);
    tx::Buffer T(static_cast<size_t>(tex.width) * tex.height * 3);
    if (!R || !P.p || !T.p)
        return MP_OUTOFMEMORY;
    // The drawn width runs from 0.01 to 2 times the picture's longer side.
    const float S = 1.99f * p->p[1][0] + 0.01f;
    const float K = p->p[3][0];
    widen(tex, T.p);
    MP_rotatePicture(tex.width, tex.height, T.p, T.p, 1.0f - p->p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
    mpf::fillSplineTable(p, 7, MP_GradationTable);
    mpf::fillPowerTable(1.0f + 1.2f * K);

    std::memset(P.p, 0, pictureBytes(w, h));
    Placement pl;
    pl.T = T.p;
    pl.tw = tex.width;
    pl.th = tex.height;
    pl.P = P.p;
    placedAt(pl, w, h, S, p->p[6][0], p->p[6][1]);
    place(pl, w, h, p);
    report(0.25f);

    AddLightOp op;
    op.placed = P.p;
    op.w = w;
    op.K = K;
    op.H = (p->p[4][0] - 0.5f) * 360.0f;
    op.D = 2.0f * p->p[5][0] - 1.0f;
    op.lr = p->lumr;
    op.lg = p->lumg;
    op.lb = p->lumb;
    mpf::Layer layer = preparePass(w, h, p, 9, kept, 8);
    const bool layered = layer.layered();
    lightPass(op, src, R, w, h, p, layered, layer);
    report(0.5f);
    // The halo comes from the same placed light, blurred over 0.48 of the shorter side once the
    // sharp pass has used it.
    MP_calcBoxBlurRGB48MT(tx::truncInt(0.48f * static_cast<float>(std::min(w, h))), 4, w, h, P.p, P.p, 6, 6);
    report(0.75f);
    layer = preparePass(w, h, p, 9, kept, 8);
    // Only the mode is replaced here; unlike the light border's aura, the halo keeps the user's
    // opacity and the same strength K.
    layer.mode = 0;
    lightPass(op, R, R, w, h, p, layered, layer);
    report(1.0f);
    std::memcpy(dst, R, pictureBytes(w, h));
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- spot
namespace {

constexpr int kCanvas = 1174;
constexpr int kCanvasEdge = 1099; // the texture's last row and column land on 1098

void MP_calcStructureSpotPowerLUT(TaskFuncParams t)
{
    const float q = mpf::jobOf(t).value;
    // The curve maps 0 to 0 and 65535 to itself. With q = 2, entry 32768 becomes 16384, so
    // midtones darken while the brightest spots stay.
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < static_cast<int>(t.w[MP_TW_END]); ++i)
        g_SharedIntTable[i] = tx::truncInt(std::pow(static_cast<float>(i) / 65535.0f, q) * 65535.0f);
}

struct SpotOp {
    const uint16_t* P = nullptr;
    int w = 0;
    float K = 0.0f;
    float colour[3] = {};
    struct Row {
        const uint16_t* t;
    };
    Row row(int y) const { return {P + static_cast<size_t>(y) * w * 3}; }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const uint16_t* t = r.t + 3 * x;
        // Plain addition of the tinted light, capped at 1; where the placed canvas is black the
        // photograph is unchanged.
        return {std::min(1.0f, K * (colour[0] * mpf::unit(t[0])) + mpf::unit(px[0])),
                std::min(1.0f, K * (colour[1] * mpf::unit(t[1])) + mpf::unit(px[1])),
                std::min(1.0f, K * (colour[2] * mpf::unit(t[2])) + mpf::unit(px[2]))};
    }
};

} // namespace

MP_Result MP_calcPixelStructureSpot(int w, int h, const uint16_t* src, uint16_t* dst, int, int, MP_Params* p)
{
    MP_EngineLock lock;
    float kept[256];
    std::memcpy(kept, p->p[8], sizeof(kept));
    tx::Texture tex;
    // The texture goes onto a fixed canvas, ending at its row and column 1098; a
    // larger texture would be copied outside the canvas, so it is refused.
    if (!tx::fetchTexture(tx::typeSlot(760, 7, p->p[0][0]), 3, tex) || tex.width > kCanvasEdge ||
        tex.height > kCanvasEdge)
        return MP_OUTOFMEMORY;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    auto* R = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pictureBytes(w, h)));
    tx::Buffer P(pictureBytes(w, h) / 2);
    tx::Buffer Z(static_cast<size_t>(kCanvas) * kCanvas * 3);
    if (!R || !P.p || !Z.p)
        return MP_OUTOFMEMORY;
    const float S = 2.99f * p->p[1][0] + 0.01f;

    mpf::FrameJob table;
    // Exponent 1 to 3; at 1 the table leaves the texture as it is.
    table.value = 2.0f * p->p[4][0] + 1.0f;
    // The table has to be complete before the copy loop below reads it.
    mpf::runTablePass(&MP_calcStructureSpotPowerLUT, table);

    std::memset(Z.p, 0, static_cast<size_t>(kCanvas) * kCanvas * 6);
    for (int y = 0; y < tex.height; ++y) {
        const uint8_t* in = tex.bytes() + static_cast<size_t>(y) * tex.width * 3;
        // The texture is aligned to the lower right: one 1000 rows high fills canvas rows 99 to
        // 1098.
        uint16_t* out = Z.p + (static_cast<size_t>(kCanvasEdge - tex.height + y) * kCanvas + (kCanvasEdge - tex.width)) * 3;
        // The shift gives indices up to 65280, within the table.
        for (int i = 0; i < tex.width * 3; ++i)
            out[i] = tx::sat16(g_SharedIntTable[in[i] << 8]);
    }
    MP_rotatePicture(kCanvas, kCanvas, Z.p, Z.p, 0.875f - p->p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);

    std::memset(P.p, 0, pictureBytes(w, h));
    Placement pl;
    pl.T = Z.p;
    pl.tw = kCanvas;
    pl.th = kCanvas;
    pl.P = P.p;
    // The size applies to the whole canvas, so the texture itself looks smaller: one 1000 texels
    // wide covers about 85 percent of the placed width.
    placedAt(pl, w, h, S, p->p[5][0], p->p[5][1]);
    place(pl, w, h, p);
    report(0.4f);

    SpotOp op;
    op.P = P.p;
    op.w = w;
    op.K = p->p[3][0];
    op.colour[0] = p->p[6][2];
    op.colour[1] = p->p[6][3];
    op.colour[2] = p->p[6][4];
    // With a single pass the row is prepared once and the user's layer is used unchanged.
    const mpf::Layer layer = preparePass(w, h, p, 8, kept, 7);
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.src = src;
    job.base = src;
    job.out = R;
    job.params = p;
    job.op = &op;
    job.layer = layer;
    mpf::PassOptions o;
    o.progressEvery = 0;
    mpf::runRowPass(layer.layered() ? &mpf::layerRows<SpotOp> : &mpf::plainRows<SpotOp>, job, o);
    report(0.9f);
    std::memcpy(dst, R, pictureBytes(w, h));
    report(1.0f);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- firework
MP_Result MP_calcPixelStructureFirework(int w, int h, const uint16_t* src, uint16_t* dst, int, int, MP_Params* p)
{
    MP_EngineLock lock;
    float kept[256];
    std::memcpy(kept, p->p[9], sizeof(kept));
    tx::Texture tex;
    if (!tx::fetchTexture(tx::typeSlot(720, 17, p->p[0][0]), 3, tex))
        return MP_OUTOFMEMORY;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    const size_t texElements = static_cast<size_t>(tex.width) * tex.height * 3;
    auto* R = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pictureBytes(w, h)));
    tx::Buffer P(pictureBytes(w, h) / 2);
    tx::Buffer T1(texElements);
    tx::Buffer T2(texElements);
    if (!R || !P.p || !T1.p || !T2.p)
        return MP_OUTOFMEMORY;
    const float S = 0.29f * p->p[1][0] + 0.01f;
    const float K = 1.9f * p->p[3][0];
    // A setting of 1 gives 1000, the full jitter; the upper bound keeps the products in the map
    // loop small enough for 64 bits.
    const int z = std::clamp(tx::truncInt(1000.0f * p->p[6][0]), 0, 1 << 20);
    widen(tex, T1.p);
    MP_rotatePicture(tex.width, tex.height, T1.p, T1.p, 1.0f - p->p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
    // Supplies G for the light passes. No mask curve is filled, since this operator runs unmasked.
    mpf::fillGammaTable(1.0f + 1.2f * K);

    std::memset(P.p, 0, pictureBytes(w, h));
    // Seeded from z right before the loop. The map depends on the order of the draws, two for each
    // of red and green, so adding or moving a draw changes the pattern.
    mpf::seedRandom(z, 15, false);
    for (size_t i = 0; i < texElements; i += 3) {
        for (int c = 0; c < 2; ++c) {
            const long long r = MP_Random();
            // With 14 random bits of 8000 and z = 500, d is 4000. The map then holds 20384 or
            // 12384, a shift of about 1.22 texels either way.
            long long d = ((r & 0x3fff) * z) / 1000;
            if (MP_Random() & 1)
                d = -d;
            T2.p[i + c] = tx::sat16(16384 + d);
        }
        T2.p[i + 2] = 0;
    }
    Placement pl;
    pl.T = T1.p;
    pl.tw = tex.width;
    pl.th = tex.height;
    pl.P = P.p;
    // The map is sampled with the texture's coordinates and size, so it must have the same
    // dimensions.
    pl.jitter = T2.p;
    placedAt(pl, w, h, S, p->p[7][0], p->p[7][1]);
    place(pl, w, h, p);
    report(0.25f);

    AddLightOp op;
    op.placed = P.p;
    op.w = w;
    op.K = K;
    op.H = (p->p[4][0] - 0.5f) * 360.0f;
    op.D = 2.0f * p->p[5][0] - 1.0f;
    op.masked = false;
    const float shorter = static_cast<float>(std::min(w, h));
    mpf::Layer layer = preparePass(w, h, p, 9, kept, 8);
    const bool layered = layer.layered();
    lightPass(op, src, R, w, h, p, layered, layer);
    // The blurs build on each other: P is softened by 0.02 of the shorter side, added, then
    // softened again by 0.06 and added once more. Each blur must follow the pass that uses the
    // previous state.
    MP_calcBoxBlurRGB48MT(tx::truncInt(0.02f * shorter), 4, w, h, P.p, P.p, 6, 6);
    report(0.5f);
    layer = preparePass(w, h, p, 9, kept, 8);
    layer.mode = 0;
    lightPass(op, R, R, w, h, p, layered, layer);
    MP_calcBoxBlurRGB48MT(tx::truncInt(0.06f * shorter), 4, w, h, P.p, P.p, 6, 6);
    report(0.75f);
    layer = preparePass(w, h, p, 9, kept, 8);
    layer.mode = 0;
    lightPass(op, R, R, w, h, p, layered, layer);
    report(1.0f);
    std::memcpy(dst, R, pictureBytes(w, h));
    return MP_SUCCESS;
}
