// Photo mosaics: the tile library's variants and orientations, the choice and
// toning of a cell against the rule written out, cut cells at the picture edge,
// the fronts' ends and their missing memory or texture.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/operators/painterly/mosaic.h"

#include <cmath>

using namespace pttest;

namespace {

// Applies a gamma to a 16-bit value: scale to 0..1, raise to the power, scale back and truncate. A
// gamma below 1 brightens, one above 1 darkens, and 0 and 65535 stay put. For example 16384 with
// gamma 0.5 comes out near 32768. The tests compare with exact equality, so the float steps and
// the truncation must keep this order.
uint16_t variant(uint16_t v, float gamma)
{
    return static_cast<uint16_t>(static_cast<int>(std::pow(static_cast<float>(v) / 65535.0f, gamma) * 65535.0f));
}

// The cell rule written out: the least difference (per-row sums shifted by 8, first
// tile wins on equal sums), then the toning toward the cell's mean.
void cellRule(const Picture& src, int W, int H, const std::vector<Picture>& lib, int tw, int th, float tau, int x0,
              int a, Picture& out, int* chosen)
{
    // Cells at the right and bottom edge are cut to what is left of the picture. With H = 17, th =
    // 4 and a = 16 one row remains; with W = 23, tw = 5 and x0 = 20 three columns remain.
    const int rows = std::min(th, H - a), cw = std::min(tw, W - x0);
    uint64_t bestD = UINT64_MAX;
    int best = 0;
    for (size_t t = 0; t < lib.size(); ++t) {
        uint64_t d = 0;
        for (int r = 0; r < rows; ++r) {
            uint32_t s = 0;
            for (int c = 0; c < cw; ++c)
                for (int ch = 0; ch < 3; ++ch)
                    s += std::abs(int(src[((a + r) * W + x0 + c) * 3 + ch]) - int(lib[t][(r * tw + c) * 3 + ch]));
            // The shift is applied to each row's sum, not to the total, so small differences
            // vanish row by row: two rows of 200 add 0, while 400 shifted once would add 1. This
            // decides which tiles count as equal.
            d += s >> 8;
        }
        // The strict comparison keeps the earliest tile on equal sums.
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(t);
        }
    }
    *chosen = best;
    uint64_t sum[3] = {0, 0, 0};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cw; ++c)
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += src[((a + r) * W + x0 + c) * 3 + ch];
    const uint64_t n = static_cast<uint64_t>(rows) * cw;
    // The means are divided as integers and only then turned into floats, so their fraction is
    // dropped.
    const float m[3] = {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
    // P is the cell's mean brightness in 0..1. The lower bound of 0.001 keeps 1 / P finite for a
    // black cell.
    const float P = std::fmax(0.001f, (m[0] + m[1] + m[2]) / 3.0f / 65535.0f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cw; ++c) {
            const uint16_t* q = &lib[best][(r * tw + c) * 3];
            const float J = float(q[0] + q[1] + q[2]) / 3.0f / 65535.0f;
            for (int ch = 0; ch < 3; ++ch) {
                // The cell's colour is scaled by the tile pixel's brightness relative to the
                // cell's. For a mean of (30000, 20000, 10000), a pixel averaging 20000 gives the
                // mean itself and one averaging 40000 gives (60000, 40000, 20000). Brighter pixels
                // are capped at 65535.
                const float toned = std::fmin(65535.0f, m[ch] * J * (1.0f / P));
                // A tau of 0 gives the tile pixel unchanged, 1 the fully toned one.
                out[((a + r) * W + x0 + c) * 3 + ch] = static_cast<uint16_t>(static_cast<int>(tau * toned + q[ch] * (1.0f - tau)));
            }
        }
}

} // namespace

TEST(MosaicLibrary, VariantsInOrderWithOrientations)
{
    const int W = 40, H = 30, tw = 8, th = 6;
    const Picture src = picture(W, H, 50);
    // Room for 20 tiles: five gammas times four orientations.
    std::vector<uint16_t> lib(20 * tw * th * 3, 0), tile(tw * th * 3);
    EXPECT_EQ(ptm::addTiles(src.data(), W, H, 10.0f, 5.0f, 30.0f, 20.0f, tw, th, true, lib.data(), tile.data()), 20);
    Picture resampled(tw * th * 3);
    // The same rectangle resampled directly is the reference from which all the variants are
    // derived.
    MP_UI_zoomPreviewPicture(tw, th, tw, W, H, 10, 5, 30, 20, src.data(), resampled.data());
    const float gammas[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
    const size_t stride = tw * th * 3;
    for (int k = 0; k < 5; ++k) {
        // Tiles are grouped by gamma, four orientations each, so variant k starts at tile 4 * k.
        // Gamma 2.0 is k = 3 and starts at tile 12.
        const uint16_t* straight = &lib[stride * 4 * k];
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                for (int c = 0; c < 3; ++c) {
                    const uint16_t v = straight[(y * tw + x) * 3 + c];
                    EXPECT_EQ(v, variant(resampled[(y * tw + x) * 3 + c], gammas[k]));
                    // The next three tiles are the straight one flipped top to bottom, left to
                    // right, and both ways.
                    EXPECT_EQ(lib[stride * (4 * k + 1) + ((th - 1 - y) * tw + x) * 3 + c], v);
                    EXPECT_EQ(lib[stride * (4 * k + 2) + (y * tw + tw - 1 - x) * 3 + c], v);
                    EXPECT_EQ(lib[stride * (4 * k + 3) + ((th - 1 - y) * tw + tw - 1 - x) * 3 + c], v);
                    if (k == 2) {
                        // Gamma 1 should be the identity, but the trip through float ends in a
                        // truncation that can lose one step.
                        EXPECT_LE(std::abs(int(v) - int(resampled[(y * tw + x) * 3 + c])), 1);
                    }
                }
    }
    // Without orientations: five straight variants.
    EXPECT_EQ(ptm::addTiles(src.data(), W, H, 0, 0, W, H, tw, th, false, lib.data(), tile.data()), 5);
}

TEST(MosaicTiles, ChoiceAndToningFollowTheRuleAlsoInCutCells)
{
    // 23 x 17 with 5 x 4 tiles: the last column and row of cells are cut.
    const int W = 23, H = 17, tw = 5, th = 4;
    const Picture src = picture(W, H, 51);
    std::vector<Picture> lib;
    for (int t = 0; t < 7; ++t)
        lib.push_back(picture(tw, th, 60 + t));
    lib.push_back(lib[3]); // an equal tile later in the library never wins
    // The job takes the library as one contiguous buffer, where tile t starts at t * tw * th * 3.
    std::vector<uint16_t> flatLib;
    for (const Picture& t : lib)
        flatLib.insert(flatLib.end(), t.begin(), t.end());
    for (float tau : {0.0f, 0.5f, 1.0f}) {
        // Both pictures start with the same fill, and cellRule writes every pixel of ref, so a
        // cell skipped by tileRow shows up as a difference.
        Picture out(src.size(), 7), ref(src.size(), 7);
        ptm::TileJob job;
        job.src = src.data();
        job.out = out.data();
        job.library = flatLib.data();
        job.tiles = static_cast<int>(lib.size());
        job.tw = tw, job.th = th, job.width = W, job.height = H, job.tau = tau;
        // One tileRow call handles a whole row of cells, while cellRule is called for each cell.
        // The last row starts at 16 and is one pixel high.
        for (int a = 0; a < H; a += th) {
            ptm::tileRow(job, a);
            for (int x0 = 0; x0 < W; x0 += tw) {
                int chosen;
                cellRule(src, W, H, lib, tw, th, tau, x0, a, ref, &chosen);
                // Tile 7 has the same sum as tile 3 in every cell, so the first of the two must
                // win.
                EXPECT_NE(chosen, 7);
            }
        }
        EXPECT_EQ(out, ref) << tau;
    }
}

TEST(MosaicTiles, BlackCellsStayBlackWhenToned)
{
    // With a zero mean, P sits at its lower bound and the toned value is 0 * J * 1000 = 0,
    // whatever the tile holds. The fill of 9 reveals pixels that were not written.
    const int W = 10, H = 8, tw = 5, th = 4;
    const Picture black = flat(W, H, 0, 0, 0);
    const Picture tileP = picture(tw, th, 3);
    Picture out(black.size(), 9);
    ptm::TileJob job;
    job.src = black.data();
    job.out = out.data();
    job.library = tileP.data();
    job.tiles = 1;
    job.tw = tw, job.th = th, job.width = W, job.height = H, job.tau = 1.0f;
    for (int a = 0; a < H; a += th)
        ptm::tileRow(job, a);
    EXPECT_EQ(out, black);
}

TEST(FotoMosaik, UniformPicturesGiveAUniformMosaicAndBlendsFollowTheCombo)
{
    const int W = 64, H = 48;
    const Picture grey = flat(W, H, 30000, 20000, 10000);
    for (float cuts : {0.0f, 0.56f, 1.0f}) {
        MP_Params p = baseParams();
        p.p[0][0] = 0.75f;
        p.p[1][0] = cuts;
        p.p[2][0] = 0.5f;
        plain(p, 3);
        const Picture out = runLook("MP_calcPixelFotoMosaik", W, H, grey, p);
        EXPECT_LE(maxDiff(out, grey), 2) << cuts; // uniform tiles, toning keeps the mean
        setCombo(p, 3, 0.0f, 0.0f);
        EXPECT_LE(maxDiff(runLook("MP_calcPixelFotoMosaik", W, H, grey, p), grey), 1);
    }
    // A real picture changes, in place equals separate, rows beyond their ends run.
    const Picture src = picture(W, H, 52);
    MP_Params p = baseParams();
    p.p[0][0] = 0.75f, p.p[1][0] = 0.56f, p.p[2][0] = 0.5f;
    plain(p, 3);
    const Picture out = runLook("MP_calcPixelFotoMosaik", W, H, src, p);
    EXPECT_GT(maxDiff(out, src), 1000);
    Picture inplace = src;
    // The kernel gets its parameters through a non-const pointer, so it works on a copy and p
    // stays as set for the loop below.
    MP_Params q = p;
    // Source and destination are one buffer here, so the result must not depend on source pixels
    // that have already been overwritten.
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelFotoMosaik", W, H, inplace.data(), inplace.data(), 6, 6, &q, -1, 0, 1),
              MP_SUCCESS);
    EXPECT_EQ(inplace, out);
    // Only running through is asked for here; the pictures are dropped. NaN is included because
    // every ordered comparison with it is false, so it can slip through a range check that the
    // other two values do not.
    for (float v : {-3.0f, 7.0f, std::nanf("")}) {
        MP_Params e = p;
        e.p[0][0] = e.p[1][0] = e.p[2][0] = v;
        runLook("MP_calcPixelFotoMosaik", W, H, src, e);
        runLook("MP_calcPixelFotoMosaik", 3, 2, src, e); // tiles larger than the picture
    }
}

TEST(ThemeMosaik, TilesFromTheThemeTextureOrOutOfMemoryWithoutOne)
{
    const int W = 48, H = 36;
    const Picture src = picture(W, H, 53);
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f, p.p[1][0] = 0.75f, p.p[2][0] = 0.5f;
    plain(p, 3);
    // A 6 x 6 grid of flat cells, each its own colour.
    const int tex = 36;
    // The texture is handed over as a raw pointer. Static storage keeps it valid even when
    // ASSERT_TRUE below returns before the old texture is set back.
    static std::vector<uint16_t> texels(tex * tex * 3);
    for (int y = 0; y < tex; ++y)
        for (int x = 0; x < tex; ++x)
            for (int c = 0; c < 3; ++c)
                texels[(y * tex + x) * 3 + c] = static_cast<uint16_t>(((y / 6) * 6 + x / 6) * 1800 + c * 3000);
    // Slot 540 is shared state, so its pointer, size and channel value are kept and put back at
    // the end.
    unsigned char* old = MP_UI_GetTextureData(540);
    const int oldW = MP_UI_GetTextureWidth(540), oldH = MP_UI_GetTextureHeight(540), oldC = MP_UI_GetTextureChannels(540);
    MP_UI_SetTexture(540, 0, 0, nullptr, 0);
    runLook("MP_calcPixelThemeMosaik", W, H, src, p, MP_OUTOFMEMORY);
    // Each texel is three 16-bit values, hence 6 bytes.
    MP_UI_SetTexture(540, tex, tex, reinterpret_cast<unsigned char*>(texels.data()), 6);
    const Picture out = runLook("MP_calcPixelThemeMosaik", W, H, src, p);
    EXPECT_GT(maxDiff(out, src), 1000);
    // Untoned, every pixel is one of the texture's (flat) cell colours in a brightness variant.
    p.p[2][0] = 0.0f;
    // The match below is exact, so a tile pixel that mixed two neighbouring cells would normally
    // be caught.
    const Picture raw = runLook("MP_calcPixelThemeMosaik", W, H, src, p);
    for (size_t i = 0; i < raw.size(); i += 3) {
        bool found = false;
        // Bright cells wrap in 16 bits, and variant's parameter wraps the same way: cell 35 has
        // 63000 + 6000 = 69000 in its third channel, stored as 3464 on both sides.
        for (int cell = 0; cell < 36 && !found; ++cell)
            for (float g : {0.25f, 0.5f, 1.0f, 2.0f, 4.0f})
                found = found || (raw[i] == variant(cell * 1800, g) && raw[i + 1] == variant(cell * 1800 + 3000, g) &&
                                  raw[i + 2] == variant(cell * 1800 + 6000, g));
        ASSERT_TRUE(found) << i;
    }
    MP_UI_SetTexture(540, oldW, oldH, old, oldC);
}

TEST(Mosaics, MissingBuffersLeaveTheDestination)
{
    const int W = 30, H = 20;
    const Picture src = picture(W, H, 54);
    MP_Params p = baseParams();
    p.p[0][0] = 0.75f, p.p[1][0] = 0.56f, p.p[2][0] = 0.5f;
    plain(p, 3);
    // Has to be constructed before the call and stay in scope through it.
    NoMemory none;
    // Every value must still be 0xBEEF, so a failed run may not leave even a partly written row
    // behind.
    EXPECT_EQ(runLook("MP_calcPixelFotoMosaik", W, H, src, p, MP_OUTOFMEMORY), Picture(src.size(), 0xBEEF));
}
