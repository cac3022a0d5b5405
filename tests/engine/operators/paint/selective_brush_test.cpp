// The selective-painting brush: stamps from region growing and rays against the
// rules computed here, stamping into masks, and the mask display.
#include "engine/operators/paint/mp_selective_paint.h"

#include "../operators_fixture.h"

#include "engine/core/mp_picture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int N = MP_SP_WINDOW;
constexpr int C = MP_SP_CENTRE;

std::vector<uint16_t> stamp()
{
    const uint16_t* t = MP_UI_GetSPBrushTable();
    return std::vector<uint16_t>(t, t + size_t(N) * N);
}

std::vector<RGB48> flatPicture(int w, int h, uint16_t v)
{
    return std::vector<RGB48>(size_t(w) * h, RGB48{v, v, v});
}

// The rays of a brush on a picture without edges (hardness 0: no ray pays a cost),
// one after the other into one table.
std::vector<uint16_t> referenceRays(float radius, float strength)
{
    std::vector<uint16_t> t(size_t(N) * N, 0);
    const int R = std::max(1, int(radius * 510.0f));
    const int F = int(2.0f * 3.14159265358979f * float(R));
    const int S = int(strength * 16384.0f);
    for (int a = 0; a < F; ++a) {
        const float th = 2.0f * 3.14159265358979f * float(a) / float(F);
        float dx = float(-int(std::sin(th) * float(R))), dy = float(-int(std::cos(th) * float(R)));
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.0f)
            dx /= len, dy /= len;
        const int sx = int(dx * 65536.0f), sy = int(dy * 65536.0f);
        const int fall = len > 0.0f ? int(65536.0f / len) : 65536;
        int px = C << 16, py = C << 16, A = 65535;
        do {
            const int x = px >> 16, y = py >> 16;
            if (x < 1 || y < 1 || x > N - 2 || y > N - 2)
                break;
            const uint16_t v = uint16_t((A * S) >> 14);
            for (auto [ox, oy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                uint16_t& c = t[size_t(y + oy) * N + x + ox];
                c = std::max(c, v);
            }
            A -= fall;
            px += sx, py += sy;
        } while (A > 0);
    }
    return t;
}

} // namespace

TEST(SelectiveBrush, RegionGrowingOfRadiusZeroWeighsTheCentreAlone)
{
    const std::vector<RGB48> pic = flatPicture(200, 150, 30000);
    MP_UI_CalcSPBrush(MP_SPBRUSH_REGION, 100, 70, 200, 150, pic.data(), 0.0f, 0.7f, 0.5f, 0.0f);
    const std::vector<uint16_t> t = stamp();
    EXPECT_EQ(t[size_t(C) * N + C], uint16_t(int(0.7f * 65535.0f)));
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](uint16_t v) { return v != 0; }), 1);
}

TEST(SelectiveBrush, SoftBrushGrowsOverTheWholeDiskAsAParaboloid)
{
    // Hardness below 0.001: every edge value is below the threshold, so growing fills
    // the disk whatever the picture holds.
    std::mt19937 gen(4);
    std::vector<RGB48> pic(size_t(300) * 200);
    for (RGB48& p : pic)
        p = {uint16_t(gen()), uint16_t(gen()), uint16_t(gen())};
    const float radius = 0.1f, strength = 0.8f;
    MP_UI_CalcSPBrush(MP_SPBRUSH_REGION, 150, 100, 300, 200, pic.data(), radius, strength, 0.0005f, 0.0f);
    const std::vector<uint16_t> t = stamp();
    const int R = int(radius * 510.0f), R2 = R * R;
    const float K = strength * 65535.0f * (1.0f / float(R2));
    int mismatches = 0;
    for (int n = 0; n < N; ++n)
        for (int c = 0; c < N; ++c) {
            const int d2 = (c - C) * (c - C) + (n - C) * (n - C);
            uint16_t want = d2 <= R2 ? uint16_t(int(K * float(R2 - d2))) : 0;
            if (c == C && n == C)
                want = uint16_t(int(strength * 65535.0f));
            mismatches += t[size_t(n) * N + c] != want;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST(SelectiveBrush, HardBrushStopsAtEdgesAndAtThePictureBorder)
{
    // A step two columns right of the brush: a hard brush stays on its side.
    std::vector<RGB48> pic(size_t(400) * 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            pic[size_t(y) * 400 + x] = x < 210 ? RGB48{10000, 10000, 10000} : RGB48{50000, 50000, 50000};
    MP_UI_CalcSPBrush(MP_SPBRUSH_REGION, 200, 150, 400, 300, pic.data(), 0.1f, 1.0f, 1.0f, 0.0f);
    std::vector<uint16_t> t = stamp();
    EXPECT_GT(t[size_t(C) * N + C - 20], 0);
    EXPECT_EQ(t[size_t(C) * N + C + 20], 0);
    EXPECT_EQ(t[size_t(C + 20) * N + C + 30], 0);

    // Rays fade past the step: at equal distance the far side gets less.
    MP_UI_CalcSPBrush(MP_SPBRUSH_RAYS, 200, 150, 400, 300, pic.data(), 0.1f, 1.0f, 1.0f, 0.0f);
    t = stamp();
    EXPECT_GT(t[size_t(C) * N + C - 30], t[size_t(C) * N + C + 30]);

    // A brush in the corner of a bright picture: outside is black and stops it.
    const std::vector<RGB48> bright = flatPicture(300, 200, 60000);
    MP_UI_CalcSPBrush(MP_SPBRUSH_REGION, 5, 5, 300, 200, bright.data(), 0.05f, 1.0f, 1.0f, 0.0f);
    t = stamp();
    EXPECT_GT(t[size_t(C) * N + C + 10], 0);
    for (int k = 6; k <= 20; ++k) {
        EXPECT_EQ(t[size_t(C) * N + C - k], 0) << k; // left of the picture
        EXPECT_EQ(t[size_t(C - k) * N + C], 0) << k; // above it
    }
}

TEST(SelectiveBrush, RaysFromTasksCombineToTheLargestContribution)
{
    // On a flat picture with a soft brush no ray pays a cost: the table is the
    // maximum over rays painted one after the other, including the rays of length 0
    // of the smallest brush and the longest rays that reach the window's edge.
    const std::vector<RGB48> pic = flatPicture(1200, 1100, 20000);
    for (float radius : {0.0f, 0.07f, 0.3f, 1.0f}) {
        MP_UI_CalcSPBrush(MP_SPBRUSH_RAYS, 600, 550, 1200, 1100, pic.data(), radius, 0.9f, 0.0f, 0.0f);
        const std::vector<uint16_t> got = stamp(), want = referenceRays(radius, 0.9f);
        int mismatches = 0;
        for (size_t i = 0; i < got.size(); ++i)
            mismatches += got[i] != want[i];
        EXPECT_EQ(mismatches, 0) << radius;
    }
}

TEST(SelectiveBrush, ModeZeroKeepsTheStampAndBlursItAgain)
{
    const std::vector<RGB48> pic = flatPicture(300, 200, 20000);
    MP_UI_CalcSPBrush(MP_SPBRUSH_REGION, 150, 100, 300, 200, pic.data(), 0.2f, 1.0f, 0.0f, 0.0f);
    std::vector<uint16_t> before = stamp();
    // n = trunc(blur^1.5 x R x 0.1) = 1 at blur 0.3 and R = 102: radius 1, one pass.
    MP_UI_CalcSPBrush(0, 150, 100, 300, 200, pic.data(), 0.2f, 1.0f, 0.0f, 0.3f);
    MP_calcBoxBlur16uMT(1, 1, N, N, before.data(), before.data(), 2, 2);
    EXPECT_EQ(stamp(), before);
}

TEST(SelectiveBrush, FinalBlurEqualsTheWholeWindowBlur)
{
    // The blur of a fresh stamp, for both modes and a small and a large brush, equals
    // the unblurred stamp blurred over the whole window: radius n in two passes
    // (n = trunc(blur^1.5 x R x 0.1) >= 2 here).
    std::mt19937 gen(8);
    std::vector<RGB48> pic(size_t(900) * 700);
    for (RGB48& p : pic)
        p = RGB48{uint16_t(20000 + gen() % 3000), uint16_t(20000 + gen() % 3000), uint16_t(20000 + gen() % 3000)};
    for (int mode : {int(MP_SPBRUSH_RAYS), int(MP_SPBRUSH_REGION)})
        for (float radius : {0.1f, 0.9f}) {
            MP_UI_CalcSPBrush(mode, 450, 350, 900, 700, pic.data(), radius, 1.0f, 0.3f, 0.0f);
            std::vector<uint16_t> want = stamp();
            const int R = int(radius * 510.0f);
            const int n = int(std::pow(0.8f, 1.5f) * float(R) * 0.1f);
            ASSERT_GE(n, 2);
            MP_calcBoxBlur16uMT(n, 2, N, N, want.data(), want.data(), 2, 2);
            MP_UI_CalcSPBrush(mode, 450, 350, 900, 700, pic.data(), radius, 1.0f, 0.3f, 0.8f);
            EXPECT_EQ(stamp(), want) << mode << " " << radius;
        }
}

TEST(SelectiveBrush, StampingMovesMaskValuesTowardTheTarget)
{
    const std::vector<RGB48> pic = flatPicture(300, 200, 20000);
    MP_UI_CalcSPBrush(MP_SPBRUSH_REGION, 150, 100, 300, 200, pic.data(), 0.02f, 1.0f, 0.0f, 0.0f);
    const std::vector<uint16_t> t = stamp();
    struct Case {
        int x, y; // stamp position in mask pixels
    };
    const int mw = 40, mh = 30;
    for (const Case& c : {Case{0, 0}, Case{20, 15}, Case{39, 29}, Case{-5, 10}, Case{600, 10}}) {
        std::vector<uint16_t> mask(size_t(mw) * mh, 30000), want = mask;
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw; ++x) {
                const int sc = x - c.x + C, sr = y - c.y + C;
                if (sc < 0 || sr < 0 || sc >= N || sr >= N)
                    continue;
                const int k = t[size_t(sr) * N + sc] >> 3;
                uint16_t& m = want[size_t(y) * mw + x];
                m = uint16_t(((16384 - k) * m + 65535 * k) >> 14);
            }
        EXPECT_EQ(MP_UI_SPBrushAdd(c.x, c.y, mw, mh, mask.data()), 0);
        EXPECT_EQ(mask, want) << c.x << "," << c.y;
    }
    // Repeated stamps approach the target and never pass it; erasing goes back.
    std::vector<uint16_t> mask(size_t(mw) * mh, 0);
    for (int i = 0; i < 40; ++i)
        MP_UI_SPBrushAdd(20, 15, mw, mh, mask.data());
    EXPECT_GT(mask[size_t(15) * mw + 20], 65000);
    MP_UI_SPBrushErase(20, 15, mw, mh, mask.data());
    EXPECT_LT(mask[size_t(15) * mw + 20], 33000);
    EXPECT_EQ(MP_UI_SPBrushAdd(20, 15, mw, mh, nullptr), 0);
}

TEST(SelectiveBrush, MaskDisplay)
{
    const int mw = 8, mh = 6;
    std::vector<uint16_t> mask(size_t(mw) * mh);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = uint16_t(i * 1393);
    mask[0] = 65535;
    mask[1] = 0;
    // Opaque grey at gamma 1: the high byte as grey.
    std::vector<ARGB32> out(size_t(mw) * mh, 0x12345678u);
    MP_UI_CalcSPMaskPixmap(mw, mh, 0, 0, mw, mh, mw, mh, mask.data(), out.data(), 0, 1.0f);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
    EXPECT_EQ(out[1], 0xFF000000u);
    for (size_t i = 2; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xFF000000u + (mask[i] >> 8) * 0x010101u) << i;
    // Grey with alpha through the gamma table, for a rectangle cut to the mask.
    std::vector<ARGB32> part(size_t(4) * 3, 0);
    MP_UI_CalcSPMaskPixmap(mw, mh, 5, 4, 12, 9, 4, 3, mask.data(), part.data(), 1, 0.25f);
    for (int y = 4; y < mh; ++y)
        for (int x = 5; x < mw; ++x) {
            const uint32_t L = uint32_t(int(std::pow(float(mask[size_t(y) * mw + x] >> 8) / 255.0f, 0.25f) * 255.0f));
            EXPECT_EQ(part[size_t(y - 4) * 4 + (x - 5)], L * 0x01010101u) << x << "," << y;
        }
    EXPECT_EQ(part[3], 0u); // column 8 lies outside the mask
    EXPECT_EQ(part[size_t(2) * 4], 0u); // so does row 6
    // A rectangle larger than the output is cut to it, not written past it.
    std::vector<ARGB32> small(size_t(2) * 2 + 1, 0xABCDEFu);
    MP_UI_CalcSPMaskPixmap(mw, mh, 0, 0, mw, mh, 2, 2, mask.data(), small.data(), 0, 1.0f);
    EXPECT_EQ(small[4], 0xABCDEFu);
    // Nothing for a null pointer or a size that is not positive.
    MP_UI_CalcSPMaskPixmap(0, mh, 0, 0, mw, mh, mw, mh, mask.data(), out.data(), 0, 1.0f);
    MP_UI_CalcSPMaskPixmap(mw, mh, 0, 0, mw, mh, mw, mh, nullptr, out.data(), 0, 1.0f);
}
