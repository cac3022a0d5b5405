// Chalk drawing: flat pictures give the paper, strokes follow the edges with the
// strongest at full stroke colour, cones stop at the picture's side, missing
// texture or memory.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include <cmath>

using namespace pttest;

namespace {

struct ChalkSlot {
    std::vector<uint8_t> texels;
    unsigned char* old;
    int w, h, c;
    explicit ChalkSlot(uint8_t g) : texels(32 * 32 * 3, g)
    {
        old = MP_UI_GetTextureData(510);
        w = MP_UI_GetTextureWidth(510), h = MP_UI_GetTextureHeight(510), c = MP_UI_GetTextureChannels(510);
        MP_UI_SetTexture(510, 32, 32, texels.data(), 3);
    }
    ~ChalkSlot() { MP_UI_SetTexture(510, w, h, old, c); }
};

MP_Params chalkRecord(float bleach, float blend)
{
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.75f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = bleach;
    p.p[4][0] = blend;
    p.p[5][2] = 0.05f, p.p[5][3] = 0.25f, p.p[5][4] = 0.2f;
    plain(p, 6);
    return p;
}

uint16_t paper(float colour, float beta, uint16_t src)
{
    const float v = colour * (1.0f - beta) + beta * static_cast<float>(src) / 65535.0f;
    return static_cast<uint16_t>(static_cast<int>(v * 65535.0f));
}

} // namespace

TEST(ChalkPaint, FlatPicturesGiveThePaperMixedWithTheSource)
{
    ChalkSlot slot(255);
    const int W = 30, H = 20;
    const Picture grey = flat(W, H, 40000, 30000, 20000);
    for (float beta : {0.0f, 0.4f, 1.0f}) {
        const Picture out = runLook("MP_calcPixelChalkPaint", W, H, grey, chalkRecord(1.0f, beta));
        EXPECT_EQ(out, flat(W, H, paper(0.05f, beta, 40000), paper(0.25f, beta, 30000), paper(0.2f, beta, 20000)))
            << beta;
    }
}

TEST(ChalkPaint, StrokesAlongEdgesStopAtThePictureSide)
{
    ChalkSlot slot(255); // full chalk: the strokes are not roughened
    const int W = 48, H = 24;
    // A bright band at the right side: its edge strokes must not reach the left columns.
    Picture src = flat(W, H, 3000, 3000, 3000);
    for (int y = 0; y < H; ++y)
        for (int x = W - 4; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                src[(y * W + x) * 3 + c] = 60000;
    const Picture out = runLook("MP_calcPixelChalkPaint", W, H, src, chalkRecord(1.0f, 0.0f));
    // The strongest stroke is the bleached (white) stroke colour at full strength.
    int brightest = 0;
    for (uint16_t v : out)
        brightest = std::max<int>(brightest, v);
    EXPECT_GE(brightest, 65534); // white hue 65535 / |(1, 1, 1)| scaled back, truncated
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint16_t* px = &out[(y * W + x) * 3];
            EXPECT_EQ(px[0], paper(0.05f, 0.0f, 0)) << x << "," << y;
            EXPECT_EQ(px[1], paper(0.25f, 0.0f, 0)) << x << "," << y;
        }
    // Unbleached strokes carry the full-brightness hue: grey edges give white as well,
    // a red picture's strokes are pure red.
    Picture red = src;
    for (size_t i = 0; i < red.size(); i += 3)
        red[i + 1] = red[i + 2] = 0;
    const Picture hue = runLook("MP_calcPixelChalkPaint", W, H, red, chalkRecord(0.0f, 0.0f));
    size_t strongest = 0;
    for (size_t i = 0; i < hue.size(); i += 3)
        if (hue[i] > hue[strongest])
            strongest = i;
    EXPECT_GE(hue[strongest], 65534);
    // The rule's +1 lifts the empty channels of the dark side (3000, 0, 0) to 65535 / 3001.
    EXPECT_LE(hue[strongest + 1], 65535 / 3001);
}

TEST(ChalkPaint, MissingTextureOrMemoryAndRowsBeyondTheirEnds)
{
    const int W = 30, H = 20;
    const Picture src = picture(W, H, 90);
    {
        unsigned char* old = MP_UI_GetTextureData(510);
        const int w = MP_UI_GetTextureWidth(510), h = MP_UI_GetTextureHeight(510), c = MP_UI_GetTextureChannels(510);
        MP_UI_SetTexture(510, 0, 0, nullptr, 0);
        EXPECT_EQ(runLook("MP_calcPixelChalkPaint", W, H, src, chalkRecord(1, 0), MP_OUTOFMEMORY), Picture(src.size(), 0xBEEF));
        MP_UI_SetTexture(510, w, h, old, c);
    }
    ChalkSlot slot(128);
    {
        NoMemory none;
        EXPECT_EQ(runLook("MP_calcPixelChalkPaint", W, H, src, chalkRecord(1, 0), MP_OUTOFMEMORY), Picture(src.size(), 0xBEEF));
    }
    const float nan = std::nanf("");
    for (float v : {-1.0f, 4.0f, nan}) {
        MP_Params p = chalkRecord(v, v);
        p.p[1][0] = p.p[2][0] = v; // the texture row stays on the slot that holds a texture
        runLook("MP_calcPixelChalkPaint", W, H, src, p);
    }
    const Picture out = runLook("MP_calcPixelChalkPaint", W, H, src, chalkRecord(0.5f, 0.2f));
    Picture inplace = src;
    MP_Params q = chalkRecord(0.5f, 0.2f);
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelChalkPaint", W, H, inplace.data(), inplace.data(), 6, 6, &q, -1, 0, 1), MP_SUCCESS);
    EXPECT_EQ(inplace, out);
}
