// Contact sheet tiles of the stencil clone and selective-painting engines: the edge
// sketch, cloned disks, brush masks painted along a stroke, and every effect and
// mask kind applied through such a painted mask.

#include "contact_sheet.h"

#include "engine/core/mp_engine.h"
#include "engine/operators/paint/mp_selective_effects.h"
#include "engine/operators/paint/mp_selective_paint.h"
#include "engine/operators/paint/mp_stencil.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The sheet passes pictures as plain 16-bit values, the engines take RGB48 pixels. The cast relies
// on RGB48 being exactly three packed 16-bit channels.
const RGB48* rgb(const uint16_t* p) { return reinterpret_cast<const RGB48*>(p); }
RGB48* rgb(uint16_t* p) { return reinterpret_cast<RGB48*>(p); }

// A diagonal stroke of 25 stamps painted three times over, as a user's brush would.
std::vector<uint16_t> paintedMask(int w, int h, const uint16_t* photo, int mode)
{
    // One 16-bit value per pixel, starting at zero because the stamps add up on it. The cast to
    // size_t comes before the multiplication, so the product cannot overflow an int.
    std::vector<uint16_t> mask(size_t(w) * h, 0);
    for (int i = 0; i < 25; ++i) {
        // 25 stamps have 24 gaps, so the last one lands on the end of the stroke. For w = 480 the
        // step is 14 pixels, and x runs from 72 to 408.
        const int x = int(w * 0.15f + i * (w * 0.7f / 24)), y = int(h * 0.3f + i * (h * 0.4f / 24));
        // The brush has to be computed anew at each position before it is added: it takes the
        // photo as input, and MP_UI_SPBrushAdd receives neither mode nor radius, so it depends on
        // this call.
        MP_UI_CalcSPBrush(mode, x, y, w, h, rgb(photo), 60.0f / 510.0f, 1.0f, 0.2f, 0.5f);
        for (int k = 0; k < 3; ++k)
            MP_UI_SPBrushAdd(x, y, w, h, mask.data());
    }
    return mask;
}

// Shows the mask as a grey picture by writing its value into all three channels.
void maskTile(int w, int h, const uint16_t* photo, uint16_t* out, int mode)
{
    const std::vector<uint16_t> mask = paintedMask(w, h, photo, mode);
    for (size_t i = 0; i < mask.size(); ++i)
        out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = mask[i];
}

// Copies the photo first, 6 bytes per pixel, because the sketch works in place on out and the
// photo itself is const.
void sketch(int w, int h, const uint16_t* photo, uint16_t* out, float strength)
{
    std::memcpy(out, photo, size_t(w) * h * 6);
    MP_StencilCalcSketch(strength, w, h, rgb(out), rgb(out));
}

// One effect (or a texture or composite mask when effect < 0) through the mask.
void effect(int w, int h, const uint16_t* photo, uint16_t* out, int effectNo, float strength,
            void (*extra)(MP_SPEffectsContext&, uint16_t*, int, int, const uint16_t*) = nullptr)
{
    std::vector<uint16_t> mask = paintedMask(w, h, photo, MP_SPBRUSH_RAYS);
    // A copy of the photo, since the original blend inverts it below and the source must stay
    // intact for ctx.unprocessed.
    std::vector<uint16_t> base(photo, photo + size_t(w) * h * 3);
    if (effectNo == MP_SP_ORIGINALBLEND) // the blend brings the photo back into a negative
        for (uint16_t& v : base)
            v = uint16_t(65535 - v);
    // The empty braces clear all settings, so only the one effect or mask switched on below takes
    // part.
    MP_SPEffectsContext ctx{};
    ctx.brushX = ctx.brushY = -1;
    ctx.width = w;
    ctx.height = h;
    // Always the untouched photo. For the original blend it differs from the inverted base, which
    // makes the painted area visible; with two equal pictures the tile would show nothing.
    ctx.unprocessed = rgb(photo);
    ctx.base = rgb(base.data());
    ctx.result = rgb(out);
    // The mask has the size of the picture, so mask and picture pixels match one to one.
    ctx.maskWidth = w;
    ctx.maskHeight = h;
    // Effect numbers index the settings arrays. A negative number needs a non-null extra, which
    // fills in the composite or texture settings itself.
    if (effectNo >= 0) {
        ctx.settings.mask[effectNo] = mask.data();
        ctx.settings.active[effectNo] = 1;
        ctx.settings.strength[effectNo] = strength;
    } else {
        extra(ctx, mask.data(), w, h, photo);
    }
    // The context only points to mask and base, which are local here, so the calculation has to
    // finish before this function returns.
    MP_UI_CalcSPEffects(&ctx);
}

void composite(MP_SPEffectsContext& ctx, uint16_t* mask, int w, int h, const uint16_t* photo)
{
    // The photo mirrored and zoomed in, blended in through the mask.
    static std::vector<uint16_t> mirrored;
    // The vector is static because the context keeps a pointer to its pixels after this function
    // returns, until effect runs the calculation. The assign may move the storage, so the pointer
    // is taken only after it.
    mirrored.assign(size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                mirrored[(size_t(y) * w + x) * 3 + c] = photo[(size_t(y) * w + (w - 1 - x)) * 3 + c];
    auto& s = ctx.settings;
    s.compositeMask[0] = mask;
    s.compositePicture[0] = rgb(mirrored.data());
    s.compositeActive[0] = 1;
    s.compositeStrength[0] = 1.0f;
    s.compositeScale[0] = 1.2f;
    s.compositeAspect[0] = 1.0f;
    s.compositeGradation[0] = 1.3f;
}

// The unused parameters stay so that the signature fits the extra argument of effect.
void texture(MP_SPEffectsContext& ctx, uint16_t* mask, int, int, const uint16_t*)
{
    // A brick texture drawn here, 8-bit RGB in a slot of its own.
    const int slot = 1001, tw = 96, th = 64;
    MP_UI_AllocTexture(slot, tw, th, 3, 0);
    unsigned char* t = MP_UI_GetTextureData(slot);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            // Courses are 16 pixels high, and every second one is shifted by 24, half a brick. 96
            // is two bricks and 64 is four courses, so the texture repeats without a break.
            const int row = y / 16, shift = (row & 1) * 24;
            // Joints are 2 pixels wide. At x = 24, y = 20 the course is odd, (24 + 24) % 48 is 0,
            // and the pixel is mortar.
            const bool mortar = y % 16 < 2 || (x + shift) % 48 < 2;
            // Brick values run from 120 to 149. Green takes half and blue a third of that, so 120
            // becomes the reddish 120, 60, 40, while mortar is a nearly neutral light grey.
            const unsigned char v = mortar ? 200 : static_cast<unsigned char>(120 + ((x * 7 + y * 3) % 30));
            t[(y * tw + x) * 3] = v;
            t[(y * tw + x) * 3 + 1] = static_cast<unsigned char>(mortar ? 200 : v / 2);
            t[(y * tw + x) * 3 + 2] = static_cast<unsigned char>(mortar ? 190 : v / 3);
        }
    auto& s = ctx.settings;
    s.textureMask[0] = mask;
    s.textureActive[0] = 1;
    s.textureStrength[0] = 1.0f;
    s.textureSlot[0] = slot;
    s.textureScale[0] = 4.0f;
    s.texturePhong[0] = 40.0f;
    s.textureShine[0] = 1.0f;
    s.textureRelief[0] = 0.5f;
    s.textureColorMix[0] = 0.4f;
}

// For tiles that draw themselves and have no operator rows to set.
void none(MP_Params&) {}

// These entries have no operator name; the lambda at the end fills the tile. The label of the
// colour shift comes from its strength: 0.5 of a full turn is 180 degrees.
const SheetTile kTiles[] = {
    {"paint", "Stencil sketch (strength 0)", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { sketch(w, h, p, o, 0.0f); }},
    {"paint", "Stencil sketch (strength 1)", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { sketch(w, h, p, o, 1.0f); }},
    {"paint", "Stencil clone: 3 disks", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) {
         std::memcpy(o, p, size_t(w) * h * 6);
         // Equal positions in the five arrays describe one disk; the first has 0.25, 0.3 in tx and
         // ty, 0.7, 0.75 in sx and sy, and 0.12 in r. The call takes r before sx and sy, unlike
         // the order here, and a mix-up would compile because all are float arrays.
         const float tx[] = {0.25f, 0.5f, 0.8f}, ty[] = {0.3f, 0.7f, 0.35f}, sx[] = {0.7f, 0.15f, 0.4f},
                     sy[] = {0.75f, 0.3f, 0.55f}, r[] = {0.12f, 0.1f, 0.15f};
         MP_StencilPaint(3, tx, ty, r, sx, sy, w, h, rgb(o), rgb(o));
     }},
    {"paint", "Brush mask: rays", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { maskTile(w, h, p, o, MP_SPBRUSH_RAYS); }},
    {"paint", "Brush mask: region growing", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { maskTile(w, h, p, o, MP_SPBRUSH_REGION); }},
    {"paint", "Painted: original blend", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_ORIGINALBLEND, 1.0f); }},
    {"paint", "Painted: expose", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_EXPOSE, 1.0f); }},
    {"paint", "Painted: expose negative", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_EXPOSE_NEG, 1.0f); }},
    {"paint", "Painted: colour intensity", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_COLORINTENSITY, 1.0f); }},
    {"paint", "Painted: colour intensity negative", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_COLORINTENSITY_NEG, 1.0f); }},
    {"paint", "Painted: colour shift 180", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_COLORSHIFT, 0.5f); }},
    {"paint", "Painted: sharpen", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_SHARPEN, 1.0f); }},
    {"paint", "Painted: blur", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_BLUR, 1.0f); }},
    {"paint", "Painted: details", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_DETAILS, 1.0f); }},
    {"paint", "Painted: details negative", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, MP_SP_DETAILS_NEG, 1.0f); }},
    {"paint", "Painted: composite (mirrored photo)", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, -1, 0.0f, composite); }},
    {"paint", "Painted: brick texture", nullptr, none,
     [](int w, int h, const uint16_t* p, uint16_t* o) { effect(w, h, p, o, -1, 0.0f, texture); }},
};
TK_SHEET_TILES(kTiles);

} // namespace
