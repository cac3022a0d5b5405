// Flag and motif overlays: a flag stretched over the picture and mixed in, or a
// motif that covers the picture centred and is multiplied in.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

namespace {

// Lays an 8-bit texture over the photograph, either stretched to the picture and mixed in, or
// fitted by its aspect ratio and multiplied in. The public functions differ only in the slot range
// and the motif switch they pass to overlay(), which fetches the texture, works out the cover
// factors and has mpf::runPointFront call effect() per pixel. The op owns its texture and must
// outlive that run.
struct OverlayOp {
    tx::Texture tex;
    int w = 0, h = 0;
    float K = 0.0f;
    bool motif = false;
    float fx = 1.0f, fy = 1.0f; // the motif's cover factors
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        float tx, ty;
        if (motif) {
            // Scaling around 0.5 keeps the motif centred: fx = 0.5 reads from 0.25 to 0.75 of its
            // width.
            tx = ((static_cast<float>(x) / fw - 0.5f) * fx + 0.5f) * tw;
            ty = ((static_cast<float>(y) / fh - 0.5f) * fy + 0.5f) * th;
        } else {
            tx = static_cast<float>(x) * tw / fw;
            ty = static_cast<float>(y) * th / fh;
        }
        MP_FloatRGB t;
        MP_tex2D8intBilinearSeemless(&t, tx, ty, tex.width, tex.height, tex.bytes());
        const float s[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        const float tv[3] = {t.r, t.g, t.b};
        MP_RGBf e;
        float* o = &e.r;
        // With K = 0.5, t = 0.2 and s = 0.6 a motif gives 0.06 + 0.3 = 0.36 and a flag 0.1 + 0.3 =
        // 0.4. A white motif texel leaves the pixel unchanged.
        for (int k = 0; k < 3; ++k)
            o[k] = motif ? K * (tv[k] * s[k]) + (1.0f - K) * s[k] : K * tv[k] + (1.0f - K) * s[k];
        return e;
    }
};

MP_Result overlay(int base, int n, bool motif, int w, int h, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    OverlayOp op;
    if (!tx::fetchTexture(tx::typeSlot(base, n, p->p[0][0]), 3, op.tex))
        return MP_OUTOFMEMORY;
    op.w = w;
    op.h = h;
    op.K = p->p[1][0];
    op.motif = motif;
    // An empty picture has no aspect ratio to divide by and keeps both factors at 1.
    if (motif && w > 0 && h > 0) {
        const float Ap = static_cast<float>(w) / static_cast<float>(h);
        const float At = static_cast<float>(op.tex.width) / static_cast<float>(op.tex.height);
        // Only the side that is too long is cut: a 2:1 motif on a square picture gets fx = 0.5, so
        // its outer quarters are lost and its proportions kept.
        if (At > Ap)
            op.fx = Ap / At;
        else
            op.fy = At / Ap;
    }
    mpf::FrontSpec front;
    front.comboRow = 2;
    front.geometryRow = 3;
    front.progressEvery = 4;
    front.output = mpf::Output::ScratchCopy;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, front, op);
}

} // namespace

MP_Result MP_calcPixelFlags(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    return overlay(360, 31, false, w, h, src, dst, dstBpp, p);
}

MP_Result MP_calcPixelMotiv(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    return overlay(420, 9, true, w, h, src, dst, dstBpp, p);
}

MP_Result MP_calcPixelHWMotiv(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    return overlay(480, 17, true, w, h, src, dst, dstBpp, p);
}
