// Bokeh and light bokeh: shape slots, the gather under the turned shape, the cases
// the rules name and rows beyond their ends.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <limits>

using namespace optest;

namespace {

constexpr int kSlot = 68;
// The shape for MP_calcPixelBokehLight is loaded here, although its row 0 is 0 just as in the blur
// runs that use kSlot.
constexpr int kLightSlot = 660;

// A filled disc of diameter n as a 16-bit RGB shape (green carries the mask).
void setDiscShape(int slot, int n)
{
    MP_UI_AllocTexture(slot, n, n, 6, 0);
    auto* t = reinterpret_cast<uint16_t*>(MP_UI_GetTextureData(slot));
    // The same number serves as centre and radius. For n = 21 it is 10, so pixels 0 and 20 of the
    // middle row are in, while a corner at distance 14.1 is out.
    const float c = (n - 1) * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool in = std::hypot(x - c, y - c) <= c;
            for (int k = 0; k < 3; ++k)
                t[(y * n + x) * 3 + k] = in ? 65535 : 0;
        }
}

// Column 0 of rows 0 to 5 holds the slot and the sliders. Row 6 holds the layer opacity in percent
// in column 1, so 100 shows the effect alone. The turn in row 2 stays at 0.5.
MP_Params bokehParams(float blur, float glow, float saturation, float precision)
{
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f; // first slot
    p.p[1][0] = blur;
    p.p[2][0] = 0.5f;
    p.p[3][0] = glow;
    p.p[4][0] = saturation;
    p.p[5][0] = precision;
    p.p[6][1] = 100.0f;
    return p;
}


// The rule written out: the turned shape (the engine's rotation), its mask turned by
// half a circle with per-row extents, the reduced picture (the engine's zoom), the
// glow weights, the fixed-point gather, then scale-up and saturation.
Picture bokehReference(const Picture& src, int w, int h, const MP_Params& p, int slot)
{
    // The precision slider sets the scale of the reduced picture: 0 gives 0.3 and 1 gives 0.5. The
    // clamp only matters for rows beyond their ends.
    const float A = std::clamp(p.p[5][0] * 0.2f + 0.3f, 0.01f, 1.0f);
    const float b = p.p[1][0] * p.previewscalingfactor * 5.0f;
    // Saturation 0.5 gives sf = 0 and leaves the colour alone, 0 gives 1 and leaves only the mean,
    // and 1 gives -1, which pushes each channel away from the mean.
    const float sf = (1.0f - p.p[4][0]) * 2.0f - 1.0f;
    // Both sizes are cut, not rounded: 70 x 52 at A = 0.36 gives 25.2 x 18.72 and so 25 x 18.
    const int W = static_cast<int>(static_cast<double>(w) * A), H = static_cast<int>(static_cast<double>(A) * h);
    const int tw = MP_UI_GetTextureWidth(slot), th = MP_UI_GetTextureHeight(slot);
    std::vector<uint16_t> shape(static_cast<size_t>(tw) * th * 3);
    MP_rotatePicture(tw, th, reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(slot)), shape.data(),
                     1.0f - p.p[2][0] - 0.0166f, 0.0f, 0.0f, 0.5f, 0.5f, 0);
    // A row without a usable mask value keeps first = tw, which is how the gather recognises it
    // and skips it.
    std::vector<int> mask(static_cast<size_t>(tw) * th), first(th, tw), last(th, 0);
    for (int i = 0; i < th; ++i)
        for (int j = 0; j < tw; ++j)
            mask[(th - 1 - i) * tw + (tw - 1 - j)] = shape[(i * tw + j) * 3 + 1] >> 8;
    // Values up to 8 do not widen a row's extent, but such values lying between first and last
    // still take part with their small weight.
    for (int i = 0; i < th; ++i)
        for (int j = 0; j < tw; ++j)
            if (mask[i * tw + j] > 8) {
                first[i] = std::min(first[i], j);
                last[i] = j;
            }
    Picture reduced(static_cast<size_t>(W) * H * 3), result(reduced.size());
    MP_UI_zoomPreviewPictureMT(W, H, W, w, h, 0, 0, w, h, src.data(), reduced.data());
    std::vector<float> glow(static_cast<size_t>(W) * H);
    // Luminance weights in 2.14 fixed point; the shift by 14 below brings the sum back to the
    // 16-bit range.
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    for (int i = 0; i < W * H; ++i) {
        const int l = (wr * reduced[3 * i] + wg * reduced[3 * i + 1] + wb * reduced[3 * i + 2]) >> 14;
        // The exponent is twice the glow slider. Glow 0 gives every pixel weight 1, black
        // included, glow 0.5 weighs by luminance itself, and glow 1 by its square, so bright
        // pixels dominate the mean.
        glow[i] = static_cast<float>(std::pow(l / 65535.0, static_cast<double>(2.0f * p.p[3][0])));
    }
    // Window width in reduced pixels, made even so that it splits into two halves of D / 2. With A
    // = 0.3, b = 5 and a shape 21 wide, 31.5 is cut to 31 and then to 30.
    const long D = static_cast<long>(A * b * 1.0f * tw * 1.0f) & ~1L;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint16_t* s = reduced.data() + 3 * (y * W + x);
            uint16_t* o = result.data() + 3 * (y * W + x);
            // D is even, so this catches a window of no width before hx and hy divide by it. The
            // reduced pixel passes through unblurred.
            if (D < 2) {
                for (int c = 0; c < 3; ++c)
                    o[c] = to16(unit(s[c]));
                continue;
            }
            const long left = x - D / 2, top = y - D / 2;
            // hx and hy are shape pixels per window pixel. M is hx in 16.16 fixed point and Oi its
            // inverse with 15 fraction bits: a shape of 21 over D = 30 gives hx = 0.7, M = 45875
            // and Oi = 46811, about 1.43 window pixels per shape pixel.
            const float hx = static_cast<float>(tw) / D, hy = static_cast<float>(th) / D;
            const long M = static_cast<long>(hx * 65536.0f), Oi = (1L << 31) / M;
            // J and K clip the window's columns to the picture, so left + k stays within 0 and W -
            // 1. N and P are the shape columns that belong to them.
            const long J = left < 0 ? -left : 0, K = left + D > W ? W - left : D;
            const long N = static_cast<long>(J * hx), P = static_cast<long>(K * hx);
            float sw = 0, sum[3] = {0, 0, 0};
            // The rows are clipped in the same way; as D is even, y + D / 2 is the window's lower
            // end top + D.
            for (long i = top < 0 ? -top : 0; i < (y + D / 2 > H ? H - top : D); ++i) {
                const long q = std::min<long>(static_cast<long>(i * hy), th - 1);
                if (first[q] >= tw)
                    continue;
                long V = J, U = N;
                // Skips the empty start of the shape row. With hx = 0.7, J = N = 0 and first = 7,
                // V is 46811 * 7 >> 15 = 9 and U is 6: the cut can start one shape column early,
                // and its faint mask value is then weighed in.
                if (N < first[q]) {
                    V = J + ((Oi * (first[q] - N)) >> 15);
                    U = static_cast<long>(hx * V);
                }
                // The exclusive end is pulled back in the same way: K = 30, P = 21 and last = 18
                // give 30 - 4 = 26.
                const long E = last[q] < P ? K - (((P - last[q]) * Oi) >> 15) : K;
                // The walk starts on a whole shape column; the fraction lost in U is not carried
                // along, which shifts the later columns too.
                long pos = U << 16;
                for (long k = V; k < E; ++k, pos += M) {
                    const long idx = (top + i) * W + left + k;
                    const float wgt = mask[q * tw + std::min<long>(pos >> 16, tw - 1)] * glow[idx];
                    sw += wgt;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += wgt * reduced[3 * idx + c];
                }
            }
            // The weights sum to 0 when the shape is empty or covers only pixels of glow weight 0.
            // The pixel then keeps its own reduced value instead of dividing by zero.
            for (int c = 0; c < 3; ++c)
                o[c] = to16(sw > 0.0f ? sum[c] / sw * (1.0f / 65535.0f) : unit(s[c]));
        }
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            MP_FloatRGB c;
            MP_tex2D16intBilinear(&c, static_cast<float>(x) * W / w, static_cast<float>(y) * H / h, W, H, result.data());
            const float mean = (c.r + c.g + c.b) * 0.3333f;
            uint16_t* o = out.data() + 3 * (y * w + x);
            o[0] = to16(sf * mean + (1.0f - sf) * c.r);
            o[1] = to16(sf * mean + (1.0f - sf) * c.g);
            o[2] = to16(sf * mean + (1.0f - sf) * c.b);
        }
    return out;
}

TEST(LensBokeh, GatherAgainstTheRuleAtPictureEdges)
{
    // An L-shaped, off-centre shape: its extents differ row by row, and the window is
    // clipped on all four sides of the small reduced picture.
    const int n = 23;
    MP_UI_AllocTexture(kSlot, n, n, 6, 0);
    auto* t = reinterpret_cast<uint16_t*>(MP_UI_GetTextureData(kSlot));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (int c = 0; c < 3; ++c)
                t[(y * n + x) * 3 + c] = (x > 4 && x < 12) || (y > 14 && y < 20 && x > 2) ? 60000 : 0;
    const int w = 70, h = 52;
    const Picture src = randomPicture(w, h, 84);
    // With a preview factor of 1 the windows are 32, 56 and 10 wide on reduced pictures of 25 x
    // 18, 35 x 26 and 21 x 15. The first two are wider than the picture, so both sides are clipped
    // at once.
    for (const MP_Params& p : {bokehParams(0.8f, 0.5f, 0.5f, 0.3f), bokehParams(1.0f, 0.0f, 0.2f, 1.0f),
                               bokehParams(0.3f, 1.0f, 0.9f, 0.0f)}) {
        SCOPED_TRACE(testing::Message() << p.p[1][0] << " " << p.p[3][0]);
        EXPECT_LE(maxDiff(run("MP_calcPixelBokehBlur", w, h, src, p), bokehReference(src, w, h, p, kSlot)), 1);
    }
    MP_UI_FreeTexture(kSlot);
}

TEST(LensBokeh, ABrightPointSpreadsIntoAPatchOfItsColourAndShape)
{
    setDiscShape(kSlot, 21);
    const int w = 160, h = 120;
    Picture src(static_cast<size_t>(w) * h * 3, 0);
    for (int y = 56; y < 64; ++y)
        for (int x = 76; x < 84; ++x) {
            uint16_t* q = src.data() + (static_cast<size_t>(y) * w + x) * 3;
            q[0] = 60000;
            q[1] = 30000;
            q[2] = 10000;
        }
    const MP_Params p = bokehParams(1.0f, 0.5f, 0.5f, 0.0f); // A = 0.3, b = 5: D about 0.3 * 5 * 21 = 31 reduced pixels
    const Picture out = run("MP_calcPixelBokehBlur", w, h, src, p);
    // Inside the patch the colour is the point's own hue (black has glow weight 0,
    // so only the point's reduced pixels count).
    for (const auto& xy : {std::pair{80, 60}, std::pair{80 + 40, 60}, std::pair{80, 60 - 40}, std::pair{80 - 30, 60 + 30}}) {
        const uint16_t* c = at(out, w, xy.first, xy.second);
        // The point's channels stand at 6 : 3 : 1. Saturation 0.5 mixes in no grey, so the ratios
        // 2 and 3 survive the weighted mean and both scalings.
        EXPECT_NEAR(c[0] / static_cast<double>(c[1]), 2.0, 0.05) << xy.first << "," << xy.second;
        EXPECT_NEAR(c[1] / static_cast<double>(c[2]), 3.0, 0.1);
        EXPECT_GT(c[0], 25000);
    }
    // The patch reaches about D / 2 / A = 52 full-size pixels (plus the point's own
    // half size) from the point, not beyond; it is round, so the corners of the
    // square around it stay black.
    EXPECT_EQ(at(out, w, 80 + 70, 60)[0], 0);
    EXPECT_EQ(at(out, w, 80, 60 + 58)[0], 0);
    // 44 lies within the reach along each axis, but the diagonal distance is 62, outside the disc.
    EXPECT_LT(at(out, w, 80 + 44, 60 + 44)[0], 200);
    MP_UI_FreeTexture(kSlot);
}

TEST(LensBokeh, FlatStaysFlatAndNoBlurOnlyScalesAndTurnsGrey)
{
    setDiscShape(kSlot, 15);
    const int w = 64, h = 48;
    const Picture grey = flatPicture(w, h, 30000, 30000, 30000);
    // A weighted mean of equal values is that value, whatever the shape and the weights are.
    const Picture g = run("MP_calcPixelBokehBlur", w, h, grey, bokehParams(0.6f, 0.0f, 0.5f, 0.5f));
    for (size_t i = 0; i < g.size(); ++i)
        ASSERT_NEAR(g[i], 30000, 2) << i;
    // Blur 0: the source scaled down and up; saturation at the low end makes it grey.
    const Picture coloured = flatPicture(w, h, 50000, 20000, 5000);
    const Picture none = run("MP_calcPixelBokehBlur", w, h, coloured, bokehParams(0.0f, 0.5f, 0.5f, 0.5f));
    for (size_t i = 0; i < none.size(); ++i)
        ASSERT_NEAR(none[i], coloured[i], 2) << i;
    const Picture greyed = run("MP_calcPixelBokehBlur", w, h, coloured, bokehParams(0.0f, 0.5f, 0.0f, 0.5f));
    const double mean = (50000 + 20000 + 5000) * 0.3333;
    for (size_t i = 0; i < greyed.size(); ++i)
        ASSERT_NEAR(greyed[i], mean, 3) << i;
    MP_UI_FreeTexture(kSlot);
}

TEST(LensBokeh, GeometryZeroKeepsTheSourceAndAnEmptySlotPassesThePictureOn)
{
    setDiscShape(kSlot, 15);
    const int w = 60, h = 40;
    const Picture src = randomPicture(w, h, 81);
    MP_Params p = bokehParams(0.7f, 0.4f, 0.5f, 0.5f);
    setGeometry(p, 7);
    const std::vector<float> g = geometryWeights(p, 7, w, h);
    const Picture out = run("MP_calcPixelBokehBlur", w, h, src, p);
    int zero = 0;
    // Written as a negated comparison, so a weight that is not a number would count as zero too.
    for (int i = 0; i < w * h; ++i)
        if (!(g[i] > 0.0f)) {
            ++zero;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out[3 * i + c], roundTrip(src[3 * i + c])) << i;
        }
    // Without a pixel of weight zero the loop above would check nothing.
    EXPECT_GT(zero, 0);
    MP_UI_FreeTexture(kSlot);
    // The fill of 7 differs from the source, so an output left untouched cannot pass. The freed
    // slot must still report success and give an exact copy, not the round trip through floats.
    Picture dst(src.size(), 7);
    MP_Params q = bokehParams(0.7f, 0.4f, 0.5f, 0.5f);
    EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelBokehBlur", w, h, src.data(), dst.data(), 6, 6, &q, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(dst, src);
}

TEST(LensBokeh, LightBokehBrightensAndRowsBeyondTheirEndsReadNothingOutside)
{
    setDiscShape(kLightSlot, 17);
    setDiscShape(kSlot, 300); // wider than 255 columns
    const int w = 50, h = 36;
    const Picture src = randomPicture(w, h, 82, 0, 40000);
    const Picture plain = run("MP_calcPixelBokehBlur", w, h, src, bokehParams(0.5f, 0.5f, 0.5f, 0.5f));
    const Picture lit = run("MP_calcPixelBokehLight", w, h, src, bokehParams(0.5f, 0.5f, 0.5f, 0.5f));
    double a = 0, b = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        a += src[i];
        b += lit[i];
    }
    // Both sums run over all channels, so this asks for 5 % more light in total and not for every
    // pixel to be brighter.
    EXPECT_GT(b, a * 1.05);
    Picture inplace = src;
    MP_Params ip = bokehParams(0.5f, 0.5f, 0.5f, 0.5f);
    // Source and destination are the same buffer, and the result must equal the run with two
    // buffers to the last bit.
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelBokehLight", w, h, inplace.data(), inplace.data(), 6, 6, &ip, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(inplace, lit);
    (void)plain;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Picture small = randomPicture(9, 5, 83);
    // Each of the rows 0 to 6, slot row included, takes each value in turn while the others stay
    // in range. Only the returned status is compared, not the picture.
    for (const char* k : {"MP_calcPixelBokehBlur", "MP_calcPixelBokehLight"})
        for (float v : {-1.0f, 2.0f, 40.0f, -40.0f, 1.0e30f, nan})
            for (int row = 0; row < 7; ++row) {
                MP_Params p = bokehParams(0.5f, 0.5f, 0.5f, 0.5f);
                p.p[row][0] = v;
                Picture out(small.size());
                const MP_Result r = MP_calcKernelCPU(k, 9, 5, small.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f);
                EXPECT_EQ(r, MP_SUCCESS) << k << " row " << row;
            }
    MP_UI_FreeTexture(kSlot);
    MP_UI_FreeTexture(kLightSlot);
}

} // namespace
