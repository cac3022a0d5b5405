// Embossed tiled structures: a tiling texture pushes the photograph's pixels a
// little aside and shades them, as if it were printed on cloth, linen, cracked
// plaster, stone or paper.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cstring>

namespace {

// Shifts and shades the photograph by the relief of a tiling texture. Each public function fetches
// its texture, fills an op with the tiling, embossing and displacement, and hands it to
// mpf::runPointFront, which evaluates effect() per pixel. effect() ignores the pixel it is handed:
// it reads the source again at a place moved by the texel, then scales the result by a factor from
// that same texel. The ops only borrow texture memory, so the local Texture or Buffer must live
// until runPointFront returns.
mpf::FrontSpec embossSpec(int comboRow, int geometryRow)
{
    mpf::FrontSpec front;
    front.comboRow = comboRow;
    front.geometryRow = geometryRow;
    front.progressEvery = 4;
    front.output = mpf::Output::ScratchCopy;
    return front;
}

// What every member shares: the tiling of the texture and the displaced read.
struct TileBase {
    const uint16_t* src = nullptr;
    int w = 0, h = 0;
    int tw = 0, th = 0;
    float k = 0.0f; // tiles per picture pixel
    float m = 0.0f; // embossing
    float u = 0.0f; // displacement
    struct Row {};
    Row row(int) const { return {}; }
    // Measured from the picture's centre, so a change of k grows the tiles around the middle. With
    // w = 800 and k = 1/600, x = 700 lands half a tile to the right and x = 100 at -0.5 * tw,
    // which is why the samplers used with it must wrap.
    float texX(int x) const { return (static_cast<float>(x) - static_cast<float>(w) / 2.0f) * k * static_cast<float>(tw); }
    float texY(int y) const { return (static_cast<float>(y) - static_cast<float>(h) / 2.0f) * k * static_cast<float>(th); }
    MP_FloatRGB read(float x, float y) const
    {
        MP_FloatRGB s;
        MP_tex2D16intBilinear(&s, x, y, w, h, src);
        return s;
    }
};

// Cloth, linen and crack: the green channel is the relief.
struct ClothOp : TileBase {
    const uint8_t* tex = nullptr;
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        const float t = MP_tex2D8intBilinearSeemlessG(texX(x), texY(y), tw, th, tex);
        const float r = (2.0f * t - 1.0f) * u;
        const MP_FloatRGB S = read(static_cast<float>(x) - r, static_cast<float>(y) + r);
        // The factor is 1 + m * (1.8 * t - 1): m = 0 leaves the brightness alone, while m = 0.5
        // gives 1.4 at t = 1 and 0.5 at t = 0.
        const float f = m * 1.8f * t + 1.0f - m;
        return {S.r * f, S.g * f, S.b * f};
    }
};

MP_Result cloth(int first, int w, int h, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    tx::Texture tex;
    if (!tx::fetchTexture(tx::typeSlot(first, 6, p->p[0][0]), 3, tex))
        return MP_OUTOFMEMORY;
    ClothOp op;
    op.tex = tex.bytes();
    op.src = src;
    op.w = w;
    op.h = h;
    op.tw = tex.width;
    op.th = tex.height;
    // One to six tiles along the shorter side for settings from 0 to 1. The inner max keeps an
    // empty picture from dividing by zero.
    op.k = (5.0f * p->p[1][0] + 1.0f) / static_cast<float>(std::max(1, std::min(w, h)));
    op.m = p->p[2][0];
    // The shift is in pixels, so it is scaled with the preview to look alike at each size.
    op.u = 20.0f * p->p[3][0] * p->previewscalingfactor;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, embossSpec(4, 5), op);
}

// Stone: the turned 16-bit texture, half the density, slid by the position.
struct StoneOp : TileBase {
    const uint16_t* turned = nullptr;
    float ox = 0.0f, oy = 0.0f;
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        // Subtracting the offset moves the texture with the position: ox = 0.25 slides it a
        // quarter tile to the right.
        const float t = MP_tex2D16intBilinearSeemlessG(texX(x) - ox * static_cast<float>(tw),
                                                       texY(y) - oy * static_cast<float>(th), tw, th, turned);
        const float r = (2.0f * t - 1.0f) * u;
        const MP_FloatRGB S = read(static_cast<float>(x) - r, static_cast<float>(y) + r);
        const float f = m * 2.5f * t + 1.0f - m;
        return {S.r * f, S.g * f, S.b * f};
    }
};

// Paper: red and blue displace, green shades with the tint's weights.
struct PaperOp : TileBase {
    const uint8_t* tex = nullptr;
    float a[3] = {};
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        MP_FloatRGB t;
        MP_tex2D8intBilinearSeemless(&t, texX(x), texY(y), tw, th, tex);
        // A texel value of 0.5 means no shift; red 1 moves the read u pixels right, and blue 1
        // moves it u pixels up.
        const MP_FloatRGB S =
            read(static_cast<float>(x) + u * (2.0f * t.r - 1.0f), static_cast<float>(y) - u * (2.0f * t.b - 1.0f));
        return {S.r * (t.g * a[0] + 1.0f - m), S.g * (t.g * a[1] + 1.0f - m), S.b * (t.g * a[2] + 1.0f - m)};
    }
};

} // namespace

// The first argument is the slot where the family's six textures begin; apart from it, cloth,
// linen and crack run the same code.
MP_Result MP_calcPixelStructureCloth(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    return cloth(4, w, h, src, dst, dstBpp, p);
}

MP_Result MP_calcPixelStructureLinen(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    return cloth(46, w, h, src, dst, dstBpp, p);
}

MP_Result MP_calcPixelStructureCrack(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    return cloth(11, w, h, src, dst, dstBpp, p);
}

MP_Result MP_calcPixelStructureStone(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    tx::Texture tex;
    if (!tx::fetchTexture(tx::typeSlot(200, 27, p->p[0][0]), 3, tex))
        return MP_OUTOFMEMORY;
    const size_t n = static_cast<size_t>(tex.width) * tex.height * 3;
    tx::Buffer wide(n), turned(n);
    if (!wide.p || !turned.p)
        return MP_OUTOFMEMORY;
    // Widens 8 bits to the 16 that the turn and the stone sampler work on; 255 becomes 65280.
    for (size_t i = 0; i < n; ++i)
        wide.p[i] = static_cast<uint16_t>(tex.bytes()[i] << 8);
    // The turn writes 'turned'; should it find no memory, the unturned texture stands.
    std::memcpy(turned.p, wide.p, n * sizeof(uint16_t));
    MP_rotatePicture(tex.width, tex.height, wide.p, turned.p, 0.5f + 0.5f * p->p[4][0], 0.5f, 0.0f, 0.5f, 0.5f, 1);
    StoneOp op;
    op.turned = turned.p;
    op.src = src;
    op.w = w;
    op.h = h;
    op.tw = tex.width;
    op.th = tex.height;
    // The extra 2 halves the density: half a tile to two tiles along the shorter side.
    op.k = (3.0f * p->p[1][0] + 1.0f) / (2.0f * static_cast<float>(std::max(1, std::min(w, h))));
    op.m = p->p[2][0];
    op.u = 20.0f * p->p[3][0] * p->previewscalingfactor;
    op.ox = p->p[5][0] - 0.5f;
    op.oy = p->p[5][1] - 0.5f;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, embossSpec(6, 7), op);
}

MP_Result MP_calcPixelStructurePaper(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    tx::Texture tex;
    if (!tx::fetchTexture(tx::typeSlot(18, 6, p->p[0][0]), 3, tex))
        return MP_OUTOFMEMORY;
    PaperOp op;
    op.tex = tex.bytes();
    op.src = src;
    op.w = w;
    op.h = h;
    op.tw = tex.width;
    op.th = tex.height;
    op.k = (5.0f * p->p[1][0] + 1.0f) / static_cast<float>(std::max(1, std::min(w, h)));
    op.m = p->p[2][0];
    // Taken from the embossing row as well, so a setting of 0 removes both the shading and the
    // shift.
    op.u = 30.0f * p->p[2][0] * p->previewscalingfactor;
    // The floor keeps top above zero: a black tint would otherwise divide 0 by 0, and now acts
    // like a neutral grey.
    const float tint[3] = {std::max(p->p[3][2], 0.001f), std::max(p->p[3][3], 0.001f), std::max(p->p[3][4], 0.001f)};
    const float top = std::max(tint[0], std::max(tint[1], tint[2]));
    // Only the ratio of the channels matters: m = 1 with a tint of 1, 0.5, 0.25 gives weights 1.5,
    // 1.0 and 0.75.
    for (int c = 0; c < 3; ++c)
        op.a[c] = op.m * (tint[c] / top + 0.5f);
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, embossSpec(4, 5), op);
}
