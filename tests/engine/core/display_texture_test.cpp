/*
 * Checks the engine's views pixel by pixel: texture preview, cross-faded sequence frame, film
 * strip, loupe window and plain background. The tests build small synthetic pictures, fill a
 * destination with a sentinel, call the engine and compare packed pixels with values worked out
 * again in matching integer or float steps. Preview textures pass through one shared engine slot
 * that is allocated again for each case, while the frame, strip and loupe read 16-bit buffers
 * owned by the test. The engine has to be running first, which the included fixture arranges. The
 * preview returns 1 once it has drawn, whereas the other views return 0.
 */
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_samplers.h"
#include "engine_fixture.h"

#include <cstring>
#include <vector>

namespace {

// Its alpha byte is 0x12 while the colours built below have 0xFF, so a pixel left unwritten cannot
// pass for an expected one.
constexpr ARGB32 kSentinel = 0x12345678u;

// Channels must already lie in 0..255: nothing is masked, so a larger value would spill into the
// channel above.
ARGB32 rgb(int r, int g, int b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
ARGB32 grey(int v) { return rgb(v, v, v); }
ARGB32 background() { return 0xFF000000u | uint32_t(MP_UI_GetBackgroundColor()); }
// c counts from red: 0 shifts by 16, 1 by 8 and 2 by 0.
int channelOf(ARGB32 px, int c) { return int((px >> (16 - 8 * c)) & 0xFF); }

std::vector<uint16_t> flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p.size(); i += 3)
        p[i] = r, p[i + 1] = g, p[i + 2] = b;
    return p;
}

// One column adds 997 and one row 7919, both above 256, so the top byte differs between neighbours
// and a read that is off by one pixel still shows after >> 8.
std::vector<uint16_t> ramp(int w, int h)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p[(size_t(y) * w + x) * 3 + c] = uint16_t((x * 997 + y * 7919 + c * 3001) & 0xFFFF);
    return p;
}

constexpr int kSlot = 77;

// A 16 x 8 texture of 8-bit channels with a magenta pixel at (5, 3).
void makeTexture8(int extra)
{
    // The 3 is the bytes per pixel, and extra is stored with the slot as the display mode that the
    // preview follows.
    MP_UI_AllocTexture(kSlot, 16, 8, 3, extra);
    unsigned char* d = MP_UI_GetTextureData(kSlot);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* p = d + (y * 16 + x) * 3;
            // Red is a multiple of 15 and at most 225, so the pattern cannot produce the key
            // colour 255, 0, 255 by itself.
            p[0] = uint8_t(x * 15), p[1] = uint8_t(y * 30 + x), p[2] = uint8_t(200 - x * 5);
        }
    unsigned char* m = d + (3 * 16 + 5) * 3;
    m[0] = 255, m[1] = 0, m[2] = 255;
}

} // namespace

TEST(TexturePreview, DisplayModesOverTheFittedArea)
{
    const int W = 40, H = 40; // 16 x 8 fits as 40 x 20 at rows 10 .. 29
    std::vector<ARGB32> d(W * H, kSentinel);
    for (int mode = 0; mode <= 4; ++mode) {
        makeTexture8(mode);
        // Fetched again for each mode, because makeTexture8 has just allocated the slot anew.
        const unsigned char* t = MP_UI_GetTextureData(kSlot);
        ASSERT_EQ(MP_UI_calcTexturePreview(W, H, d.data(), kSlot), 1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const ARGB32 px = d[y * W + x];
                if (y < 10 || y >= 30) {
                    ASSERT_EQ(px, background());
                    continue;
                }
                // Dividing by the fitted size plus one keeps the last pixel inside the texture: x
                // = 39 gives 15.2 and y = 29 gives 7.2, which truncate to column 15 and row 7.
                const float xs = float(x) * 16.0f / 41.0f, ys = float(y - 10) * 8.0f / 21.0f;
                const unsigned char* p = t + (int(ys) * 16 + int(xs)) * 3;
                ARGB32 want;
                switch (mode) {
                case 0: {
                    // The expected grey comes from the engine's own sampler, so this case checks
                    // the coordinates and the reduction to 8 bits, not the filter itself.
                    const int v = MP_tex2D8intBilinearG(xs, ys, 16, 8, t) >> 8;
                    want = grey(v);
                    break;
                }
                case 1:
                    // The checkerboard uses destination coordinates, so its cells stay 8 pixels
                    // wide however much the texture is enlarged.
                    want = (p[0] == 255 && p[1] == 0 && p[2] == 255) ? (((x ^ y) & 8) ? grey(79) : grey(47))
                                                                      : rgb(p[0], p[1], p[2]);
                    break;
                case 2:
                    // Squeezes each channel to half its range around the middle: 0 becomes 63 and
                    // 255 becomes 191.
                    want = rgb((p[0] * 256 + 0x7FFF) >> 9, (p[1] * 256 + 0x7FFF) >> 9, (p[2] * 256 + 0x7FFF) >> 9);
                    break;
                case 3:
                    // The mean of red and green, with blue ignored: 150 and 100 give 125.
                    want = grey((p[0] * 256 + p[1] * 256) >> 9);
                    break;
                default:
                    want = background(); // an unknown mode shows no texture
                    break;
                }
                ASSERT_EQ(px, want) << "mode " << mode << " at " << x << "," << y;
            }
    }
    // The magenta key shows as the checkerboard in mode 1 only (it is sampled at least once).
    makeTexture8(1);
    MP_UI_calcTexturePreview(W, H, d.data(), kSlot);
    // Texel (5, 3) covers columns 13 .. 15 and rows 18 .. 20, where bit 3 is set in x but not in
    // y, so it shows as grey 79. Other texels cannot imitate it, since neither 79 nor 47 is a
    // multiple of 15 as their red is.
    bool sawChecker = false;
    for (ARGB32 px : d)
        sawChecker |= px == grey(79) || px == grey(47);
    EXPECT_TRUE(sawChecker);
    MP_UI_FreeTexture(kSlot);
}

TEST(TexturePreview, SixteenBitSlotsGuardsAndTinyViews)
{
    // Six bytes per pixel are three 16-bit channels.
    MP_UI_AllocTexture(kSlot, 4, 4, 6, 1);
    auto* p16 = reinterpret_cast<uint16_t*>(MP_UI_GetTextureData(kSlot));
    // The largest value is 47 * 1300 = 61100, so nothing wraps and each element is distinct.
    for (int i = 0; i < 16 * 3; ++i)
        p16[i] = uint16_t(i * 1300);
    std::vector<ARGB32> d(8 * 8, kSentinel);
    ASSERT_EQ(MP_UI_calcTexturePreview(8, 8, d.data(), kSlot), 1);
    // (3, 5): source (3 * 4 / 9, 5 * 4 / 9) = (1, 2).
    const uint16_t* q = p16 + (2 * 4 + 1) * 3;
    // That texel starts at element 27, so red is 27 * 1300 = 35100, or 137 after >> 8; green and
    // blue give 142 and 147.
    EXPECT_EQ(d[5 * 8 + 3], rgb(q[0] >> 8, q[1] >> 8, q[2] >> 8));
    // Guards leave the destination untouched.
    std::vector<ARGB32> e(8 * 8, kSentinel);
    // A result of 0 means nothing was drawn. The rejected calls share e, so one sweep at the end
    // covers them.
    EXPECT_EQ(MP_UI_calcTexturePreview(8, 8, e.data(), 1024u), 0);
    EXPECT_EQ(MP_UI_calcTexturePreview(8, 8, e.data(), unsigned(-1)), 0);
    EXPECT_EQ(MP_UI_calcTexturePreview(8, 8, e.data(), 999u), 0); // empty slot
    MP_UI_AllocTexture(kSlot, 4, 4, 4, 1);                         // a layout the samplers cannot read
    EXPECT_EQ(MP_UI_calcTexturePreview(8, 8, e.data(), kSlot), 0);
    EXPECT_EQ(MP_UI_calcTexturePreview(8, 8, nullptr, kSlot), 0);
    for (ARGB32 px : e)
        ASSERT_EQ(px, kSentinel);
    // One-pixel views and a one-pixel texture.
    MP_UI_AllocTexture(kSlot, 1, 1, 3, 0);
    std::memset(MP_UI_GetTextureData(kSlot), 200, 3);
    for (auto [W, H] : {std::pair{1, 1}, std::pair{1, 30}, std::pair{30, 1}, std::pair{3, 2}}) {
        // A new sentinel buffer for each size proves that the bars beside the picture are written
        // as well as the picture.
        std::vector<ARGB32> t(W * H, kSentinel);
        ASSERT_EQ(MP_UI_calcTexturePreview(W, H, t.data(), kSlot), 1);
        for (ARGB32 px : t)
            ASSERT_NE(px, kSentinel);
    }
    MP_UI_FreeTexture(kSlot);
}

TEST(SequenceFrame, FadeSnapsAndWeightDisplay)
{
    const int w = 8, h = 8, W = 8, H = 8;
    // Red occurs only in A and blue only in B, so a pixel tells which picture it came from, while
    // the equal green must survive any mix unchanged.
    auto A = flat(w, h, 40000, 20000, 0);
    auto B = flat(w, h, 0, 20000, 60000);
    std::vector<uint16_t> wA(w * h, 30000), wB(w * h, 50000);
    // An edit counts twice: A's weight is 30000 + 2 * 1000 = 32000, and B's is 50000 - 2 * 30000 =
    // -10000.
    std::vector<int16_t> eA(w * h, 1000), eB(w * h, -30000); // B's weight goes below 0: taken as 0
    std::vector<ARGB32> d(W * H, kSentinel);
    // The buffers are captured by reference and data() is read at each call, so the later change
    // to wA takes effect.
    auto frame = [&](float fade, float strength, int type, int smooth) {
        return MP_UI_calcSequenceFrame(w, h, A.data(), wA.data(), eA.data(), B.data(), wB.data(), eB.data(), W, H,
                                       d.data(), fade, strength, type, smooth);
    };
    // Without smoothing the fade snaps at one half: 0.49 still shows A alone, and 0.5 shows B
    // alone.
    ASSERT_EQ(frame(0.49f, 0, 1, 0), 0);
    EXPECT_EQ(d[0], rgb(40000 >> 8, 20000 >> 8, 0));
    ASSERT_EQ(frame(0.5f, 0, 1, 0), 0);
    EXPECT_EQ(d[0], rgb(0, 20000 >> 8, 60000 >> 8));
    ASSERT_EQ(frame(0.25f, 0, 1, 1), 0); // smooth: d = 64
    // Fade 0.25 is 64 parts of 256, so red is 192 * 40000 / 256 = 30000, shown as 117, and blue is
    // 15000, shown as 58.
    EXPECT_EQ(d[0], rgb(((192 * 40000) >> 8) >> 8, 20000 >> 8, ((64 * 60000) >> 8) >> 8));
    // Full strength scales each pixel by 1.5 times its faded weight.
    ASSERT_EQ(frame(0.0f, 1, 1, 0), 0);
    // Gives q = 125 and k = 187 on a scale where 256 stands for 1.
    const int q = (256 * 32000) >> 16, k = (q * 3) >> 1;
    auto scaled = [&](int c) {
        // Full strength is 255 parts scaled value and 1 part plain value. For 40000 the scaled
        // part is 29218, s is 7490590 and the result 114, against 156 unscaled. From 1 << 24 on, s
        // >> 16 would no longer fit a channel, hence the cap at 255.
        const int64_t s = int64_t(1) * c + 255 * ((int64_t(k) * c) >> 8);
        return s >= (1 << 24) ? 255 : int(s >> 16);
    };
    EXPECT_EQ(d[0], rgb(scaled(40000), scaled(20000), scaled(0)));
    // Type 0: the weight as opacity over the background checkerboard.
    ASSERT_EQ(frame(0.0f, 1, 0, 0), 0);
    const int bg = MP_UI_GetBackgroundColor();
    auto checker = [&](int x, int y, int c) {
        const int full = ((bg >> (16 - 8 * c)) & 0xFE) << 8;
        // In this 8 x 8 frame x ^ y stays below 8, so only the full-brightness cell is reached.
        const int b = ((x ^ y) & 8) ? full / 2 : full;
        const int col = c == 0 ? 40000 : (c == 1 ? 20000 : 0);
        // Opacity q mixes the picture over the background in 256ths; the last step again adds one
        // part of plain picture to 255 parts of this mix.
        const int64_t m = ((256 - q) * int64_t(b) + q * int64_t(col)) >> 8;
        return int((int64_t(1) * col + 255 * m) >> 16);
    };
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(channelOf(d[2 * W + 3], c), checker(3, 2, c)) << c;
    // Type 2: type 0 on the left half, type 1 on the right.
    ASSERT_EQ(frame(0.0f, 1, 2, 0), 0);
    EXPECT_EQ(channelOf(d[2 * W + 1], 0), checker(1, 2, 0));
    EXPECT_EQ(d[2 * W + 5], rgb(scaled(40000), scaled(20000), scaled(0)));
    // Strength 0 is the plain cross-fade whatever the weights.
    wA.assign(w * h, 65535);
    ASSERT_EQ(frame(0.0f, 0, 1, 0), 0);
    EXPECT_EQ(d[0], rgb(40000 >> 8, 20000 >> 8, 0));
    // A null edit buffer is refused with an error code and not read as "no edits".
    EXPECT_EQ(MP_UI_calcSequenceFrame(w, h, A.data(), wA.data(), nullptr, B.data(), wB.data(), eB.data(), W, H,
                                      d.data(), 0, 0, 1, 0),
              MP_ZEROPOINTER);
}

TEST(SequenceFrame, NearestSourcePixels)
{
    const int w = 50, h = 30, W = 23, H = 17;
    auto A = ramp(w, h);
    // B is black and the fade is 0, so any share of B leaking in would darken the result.
    auto B = flat(w, h, 0, 0, 0);
    std::vector<uint16_t> wt(w * h, 0);
    std::vector<int16_t> ed(w * h, 0);
    std::vector<ARGB32> d(W * H, kSentinel);
    ASSERT_EQ(MP_UI_calcSequenceFrame(w, h, A.data(), wt.data(), ed.data(), B.data(), wt.data(), ed.data(), W, H,
                                      d.data(), 0, 0, 1, 0),
              0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The axes group their float operations differently, and regrouping could move a
            // product across a whole number. The last pixel (22, 16) reads column 47 and row 28,
            // index 28 * 50 + 47 = 1447.
            const int i = w * int(float(h) * (float(y) / float(H))) + int((float(w) / float(W)) * float(x));
            ASSERT_EQ(d[y * W + x], rgb(A[i * 3] >> 8, A[i * 3 + 1] >> 8, A[i * 3 + 2] >> 8)) << x << "," << y;
        }
    // Here only coverage is checked: with split display and smoothing on, each pixel must be
    // written even in a one-pixel frame.
    for (auto [FW, FH] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{200, 1}}) {
        std::vector<ARGB32> t(FW * FH, kSentinel);
        ASSERT_EQ(MP_UI_calcSequenceFrame(w, h, A.data(), wt.data(), ed.data(), B.data(), wt.data(), ed.data(), FW,
                                          FH, t.data(), 0.7f, 0.5f, 2, 1),
                  0);
        for (ARGB32 px : t)
            ASSERT_NE(px, kSentinel);
    }
}

TEST(FilmStrip, ThumbnailsBlendAndPerforations)
{
    // The width follows from 60 * 40 / 30 = 80. Two thumbnails fit in 200 columns, and the 40 left
    // over become the gap between them.
    const int w = 40, h = 30, W = 200, H = 60; // thumbnails 80 wide, at columns 0 and 120
    std::vector<std::vector<uint16_t>> pics = {flat(w, h, 0x1000, 0x2000, 0x3000), flat(w, h, 0x9000, 0x8000, 0x7000),
                                               flat(w, h, 0xF000, 0xE000, 0xD000)};
    // These pointers refer into pics, which must not be resized while the list is in use.
    const uint16_t* list[3] = {pics[0].data(), pics[1].data(), pics[2].data()};
    std::vector<ARGB32> d(W * H, kSentinel);
    ASSERT_EQ(MP_UI_calcSequenceFrames(w, h, W, H, 3, list, d.data(), 0), 0);
    const ARGB32 strip = grey(0x2E);
    EXPECT_EQ(d[30 * W + 40], rgb(0x10, 0x20, 0x30));  // picture trunc(3 * 0 / 200) = 0
    EXPECT_EQ(d[30 * W + 150], rgb(0x90, 0x80, 0x70)); // picture trunc(3 * 120 / 200) = 1
    EXPECT_EQ(d[30 * W + 100], strip);                 // between the thumbnails
    // Rows 0 .. 6 and their mirror image at the bottom form the perforated border; the holes in it
    // let the picture through, and row 7 is picture again.
    for (int y : {0, 1, 2, 6, H - 1, H - 7})
        EXPECT_EQ(d[y * W + 43], strip) << y;
    EXPECT_EQ(d[4 * W + 43], rgb(0x10, 0x20, 0x30)); // a hole: x & 7 = 3
    EXPECT_EQ(d[4 * W + 40], strip);
    EXPECT_EQ(d[(H - 5) * W + 45], rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(d[7 * W + 40], rgb(0x10, 0x20, 0x30));
    // Blend: u = 2 * 120 / 200 = 1.2 mixes pictures 1 and 2 with f = 51.
    ASSERT_EQ(MP_UI_calcSequenceFrames(w, h, W, H, 3, list, d.data(), 1), 0);
    // Red becomes (51 * 0xF000 + 205 * 0x9000) >> 8 = 41760, which shows as 163.
    auto mix = [](int a, int b) { return ((51 * b + 205 * a) >> 8) >> 8; };
    EXPECT_EQ(d[30 * W + 150], rgb(mix(0x9000, 0xF000), mix(0x8000, 0xE000), mix(0x7000, 0xD000)));
    EXPECT_EQ(d[30 * W + 40], rgb(0x10, 0x20, 0x30));
    // A strip narrower than one thumbnail shows one, clipped, at column 0.
    std::vector<ARGB32> n(50 * H, kSentinel);
    ASSERT_EQ(MP_UI_calcSequenceFrames(w, h, 50, H, 3, list, n.data(), 0), 0);
    EXPECT_EQ(n[30 * 50 + 49], rgb(0x10, 0x20, 0x30));
    // Degenerate strips and inputs end and leave no stale pixel.
    for (auto [SW, SH, cnt] : {std::tuple{1, 1, 3}, std::tuple{7, 3, 3}, std::tuple{300, 10, 0}, std::tuple{5, 40, 1}}) {
        std::vector<ARGB32> t(SW * SH, kSentinel);
        ASSERT_EQ(MP_UI_calcSequenceFrames(w, h, SW, SH, cnt, list, t.data(), cnt & 1), 0);
        for (ARGB32 px : t)
            ASSERT_NE(px, kSentinel);
    }
    std::vector<ARGB32> t(20 * 20, kSentinel);
    // A null list is not an error: the strip is drawn empty. Only a null destination is refused.
    ASSERT_EQ(MP_UI_calcSequenceFrames(w, h, 20, 20, 3, nullptr, t.data(), 0), 0);
    EXPECT_EQ(t[10 * 20 + 10], strip);
    // A 1000 x 1 picture reads at most 1000 pixels, within the 1200 that each buffer holds.
    ASSERT_EQ(MP_UI_calcSequenceFrames(1000, 1, 20, 20, 3, list, t.data(), 0), 0); // thin thumbnails
    EXPECT_EQ(MP_UI_calcSequenceFrames(w, h, 20, 20, 3, list, nullptr, 0), MP_ZEROPOINTER);
}

TEST(Radar, BeforeAfterDifferenceEdgesAndFrame)
{
    const int w = 400, h = 400, W = 230, H = 172;
    auto before = ramp(w, h);
    auto after = flat(w, h, 0x8000, 0x4000, 0xC000);
    std::vector<ARGB32> d(W * H, kSentinel);
    ASSERT_EQ(MP_UI_calcLoupe(d.data(), W, H, W, 0.5f, 0.5f, w, h, before.data(), after.data(), 0, 0), 0);
    // The window is centred on the chosen point: 200 - 115 = 85 and 200 - 86 = 114.
    const int left = int(400.0f * 0.5f - 115.0f), top = int(400.0f * 0.5f - 86.0f);
    auto src = [&](int col, int row) {
        const uint16_t* p = &before[(size_t(top + row) * w + left + col) * 3];
        return rgb(p[0] >> 8, p[1] >> 8, p[2] >> 8);
    };
    // Columns left of W / 2 = 115 show the picture before, those to the right the picture after.
    EXPECT_EQ(d[50 * W + 10], src(10, 50));
    EXPECT_EQ(d[50 * W + 200], rgb(0x80, 0x40, 0xC0));
    const ARGB32 e = src(0, 50);
    // The outer edge is drawn at half brightness; a corner lies on two edges and is halved twice.
    EXPECT_EQ(d[50 * W + 0], rgb(channelOf(e, 0) >> 1, channelOf(e, 1) >> 1, channelOf(e, 2) >> 1));
    const ARGB32 c = src(0, 0);
    EXPECT_EQ(d[0], rgb(channelOf(c, 0) >> 2, channelOf(c, 1) >> 2, channelOf(c, 2) >> 2));
    const int line = MP_UI_GetLineColorShade(2);
    // The dividing line is an even mix. Both sides are halved before the addition, so a channel
    // cannot exceed 254.
    EXPECT_EQ(d[50 * W + 115], rgb((0x80 >> 1) + ((line >> 16 & 0xFF) >> 1), (0x40 >> 1) + ((line >> 8 & 0xFF) >> 1),
                                   (0xC0 >> 1) + ((line & 0xFF) >> 1)));
    // Difference mode of equal pictures: grey 128.
    ASSERT_EQ(MP_UI_calcLoupe(d.data(), W, H, W, 0.3f, 0.7f, w, h, before.data(), before.data(), 1, 1), 0);
    // No difference maps to mid-grey, which leaves room for changes in both directions.
    EXPECT_EQ(d[50 * W + 200], grey(128));
    // Frame: dashed in the shade-3 colour.
    const ARGB32 shade3 = 0xFF000000u | uint32_t(MP_UI_GetLineColorShade(3));
    EXPECT_EQ(d[1 * W + 50], shade3);       // (50 + 1) & 4 = 0
    EXPECT_NE(d[1 * W + 52], shade3);       // (52 + 1) & 4 = 4
    EXPECT_EQ(d[(H - 1) * W + 56], shade3); // (56 + 171) & 4 = 0
    EXPECT_NE(d[10 * W + 50], shade3);
    // The window is clamped into the picture at the corners.
    ASSERT_EQ(MP_UI_calcLoupe(d.data(), W, H, W, 1.0f, 1.0f, w, h, before.data(), after.data(), 0, 0), 0);
    // A centre of 1.0 would run past the border, so the window starts at column 400 - 230 = 170
    // and row 400 - 172 = 228.
    const uint16_t* p = &before[(size_t(h - H + 20) * w + (w - W) + 10) * 3];
    EXPECT_EQ(d[20 * W + 10], rgb(p[0] >> 8, p[1] >> 8, p[2] >> 8));
}

TEST(Radar, SmallPicturesTinyWindowsAndEmptyState)
{
    auto pic = ramp(50, 40);
    std::vector<ARGB32> d(230 * 172, kSentinel);
    ASSERT_EQ(MP_UI_calcLoupe(d.data(), 230, 172, 230, 0.5f, 0.5f, 50, 40, pic.data(), pic.data(), 0, 1), 0);
    EXPECT_EQ(d[100 * 230 + 100] & 0xFFFFFF, 0u); // outside a small picture: black
    for (auto [W, H] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 5}, std::pair{5, 1}}) {
        std::vector<ARGB32> t(W * H, kSentinel);
        // A missing second picture is accepted here, and the window must still be filled
        // completely.
        ASSERT_EQ(MP_UI_calcLoupe(t.data(), W, H, W, 0.5f, 0.5f, 50, 40, pic.data(), nullptr, 1, 1), 0);
        for (ARGB32 px : t)
            ASSERT_NE(px, kSentinel);
    }
    EXPECT_EQ(MP_UI_calcLoupe(nullptr, 5, 5, 5, 0, 0, 50, 40, pic.data(), pic.data(), 0, 0), MP_ZEROPOINTER);

    std::vector<ARGB32> b(9 * 4, kSentinel);
    ASSERT_EQ(MP_UI_FillBackground(b.data(), 9, 4, 9), 0);
    const int bg = MP_UI_GetBackgroundColor(), line = MP_UI_GetLineColorShade(2);
    EXPECT_EQ(b[0], background());
    // Column 9 / 2 = 4 carries the same half-and-half dividing line as the loupe, here over the
    // background colour.
    EXPECT_EQ(b[2 * 9 + 4], rgb(((bg >> 16 & 0xFF) >> 1) + ((line >> 16 & 0xFF) >> 1),
                                ((bg >> 8 & 0xFF) >> 1) + ((line >> 8 & 0xFF) >> 1), ((bg & 0xFF) >> 1) + ((line & 0xFF) >> 1)));
    EXPECT_EQ(MP_UI_FillBackground(nullptr, 9, 4, 9), MP_ZEROPOINTER);
}
