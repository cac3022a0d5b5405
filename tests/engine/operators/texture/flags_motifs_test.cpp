// Flag and motif overlays against straightforward computations of their rules.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/core/mp_samplers.h"

#include <algorithm>

using namespace txtest;
using optest::Picture;

namespace {

// Two of three diagonals are plain white; the third carries a value that depends on column and
// channel, so swapped channels or shifted columns show. At x = 3, y = 0, c = 1 the sum 3 divides
// by 3 and the value is 40 + 27 = 67.
int motif(int x, int y, int c) { return (x + y) % 3 ? 255 : (40 * c + 9 * x) % 256; }

MP_Params overlayParams(float type, float K)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = type;
    p.p[1][0] = K;
    // Row 2 is the layer row: column 0 holds the blend mode, column 1 the opacity in percent. At
    // 100 the results are compared with the plain reference.
    p.p[2][1] = 100.0f;
    return p;
}

// The overlay written out: the flag stretched (wrapping sampler), the motif covering.
Picture reference(const Picture& src, int w, int h, int slot, float K, bool isMotif)
{
    const uint8_t* tex = MP_UI_GetTextureData(slot);
    const int tw = MP_UI_GetTextureWidth(slot), th = MP_UI_GetTextureHeight(slot);
    float fx = 1.0f, fy = 1.0f;
    const float Ap = static_cast<float>(w) / h, At = static_cast<float>(tw) / th;
    // The factor below 1 crops the longer texture side. For 16 x 12 on 30 x 20, At = 1.33 and Ap =
    // 1.5, so fy = 0.89 and the full width is used.
    if (At > Ap)
        fx = Ap / At;
    else
        fy = At / Ap;
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            MP_FloatRGB t;
            // The motif is scaled about the centre, hence the shift by 0.5 before and after the
            // factor. The flag ignores the aspect ratio and maps corner to corner.
            if (isMotif)
                MP_tex2D8intBilinearSeemless(&t, ((static_cast<float>(x) / w - 0.5f) * fx + 0.5f) * tw,
                                             ((static_cast<float>(y) / h - 0.5f) * fy + 0.5f) * th, tw, th, tex);
            else
                MP_tex2D8intBilinearSeemless(&t, static_cast<float>(x) * tw / w, static_cast<float>(y) * th / h, tw, th, tex);
            const float tv[3] = {t.r, t.g, t.b};
            for (int k = 0; k < 3; ++k) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3 + k;
                const float s = optest::unit(src[i]);
                // A motif multiplies the picture, so white texels leave it as it was, while a flag
                // replaces it in proportion K.
                out[i] = optest::to16(isMotif ? K * (tv[k] * s) + (1.0f - K) * s : K * tv[k] + (1.0f - K) * s);
            }
        }
    return out;
}

TEST(FlagsMotifs, FlagIsStretchedAndMotifsCoverThePictureExactly)
{
    // Type 0 picks the first slot of a family and type 1 the last: 360 + 31 = 391, 420 + 9 = 429,
    // 480 + 17 = 497.
    Slot flag0{360, 16, 12, 3, motif}, flagLast{391, 16, 12, 3, [](int x, int, int c) { return x * 15 + c; }};
    Slot motif0{420, 16, 12, 3, motif}, motifLast{429, 16, 12, 3, motif}, hw{497, 12, 12, 3, motif};
    struct Case {
        const char* kernel;
        float type, K;
        int slot;
        bool isMotif;
        int w, h;
    } cases[] = {
        {"MP_calcPixelFlags", 0.0f, 0.25f, 360, false, 30, 20},
        {"MP_calcPixelFlags", 1.0f, 1.0f, 391, false, 30, 20},
        {"MP_calcPixelMotiv", 0.0f, 1.0f, 420, true, 24, 24},  // 4:3 on a square: middle three quarters of the width
        {"MP_calcPixelMotiv", 1.0f, 0.6f, 429, true, 40, 20},  // 4:3 on 2:1: middle two thirds of the height
        {"MP_calcPixelHWMotiv", 1.0f, 0.8f, 497, true, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kernel << " " << c.slot);
        const Picture src = optest::randomPicture(c.w, c.h, 91);
        const MP_Params p = overlayParams(c.type, c.K);
        const Picture want = reference(src, c.w, c.h, c.slot, c.K, c.isMotif);
        EXPECT_EQ(optest::run(c.kernel, c.w, c.h, src, p), want);
        EXPECT_EQ(runInPlace(c.kernel, c.w, c.h, src, p), want);
        // Intensity 0: the picture up to the round trip.
        EXPECT_LE(optest::maxDiff(optest::run(c.kernel, c.w, c.h, src, overlayParams(c.type, 0.0f)), src), 1);
    }
}

TEST(FlagsMotifs, LayeredRunKeepsPixelsOutsideTheMaskAndBlends)
{
    Slot flag0{360, 16, 12, 3, motif};
    const int w = 30, h = 20;
    const Picture src = optest::randomPicture(w, h, 92);
    MP_Params p = overlayParams(0.0f, 0.7f);
    p.p[2][0] = 2;
    p.p[2][1] = 60;
    optest::setGeometry(p, 3);
    // The reference is built at full strength for the whole picture; layerOver then applies mode,
    // opacity and geometry from rows 2 and 3.
    const Picture effect = reference(src, w, h, 360, 0.7f, false);
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelFlags", w, h, src, p), layerOver(src, effect, p, 2, 3, w, h)), 1);
}

TEST(FlagsMotifs, FailWithoutTheirTexture)
{
    const Picture src = optest::randomPicture(20, 10, 93);
    // Type 0.5 lands on these slots: 31 * 0.5 + 0.05 = 15.55 truncates to 15, giving 375; likewise
    // 9 steps give 424 and 17 steps give 488.
    EmptySlots missing{375, 424, 488};
    for (const char* k : {"MP_calcPixelFlags", "MP_calcPixelMotiv", "MP_calcPixelHWMotiv"}) {
        Picture dst(src.size(), 0xBEEF);
        EXPECT_EQ(runInto(k, 20, 10, src, dst, overlayParams(0.5f, 0.5f)), MP_OUTOFMEMORY) << k;
        // The fill value must survive, which shows that the failure is reported before a pixel is
        // written.
        EXPECT_EQ(dst, Picture(src.size(), 0xBEEF)) << k;
        // Far beyond the slider: a slot outside the table.
        EXPECT_EQ(runInto(k, 20, 10, src, dst, overlayParams(1e6f, 0.5f)), MP_OUTOFMEMORY) << k;
    }
}

} // namespace
