// Rain, hatching, snow and bubbles against straightforward computations of their
// marks, drawn from the engine generator in the same order.

#include "tests/engine/operators/artistic/artistic_test_util.h"

namespace {

using namespace arttest;
using optest::baseParams;
using optest::Picture;

// Checks the four particle operators by replaying their random draws in reference functions that
// put the marks on a copy of the picture, one after another. Each reference seeds the engine
// generator itself, so the number and order of its draws decide where marks land, and one extra
// draw shifts the rest. Rain and hatching walk streaks row by row, while snow and bubbles add
// texels from textures a test has first put into engine slots. The textures must still be in their
// slots when the kernel runs. The comparisons with a reference go through a run with two buffers
// and one in place.
int fmod(int i, int n) { return ((i % n) + n) % n; }
float prof(float t) { return t < 0.8f ? 1.25f * t : 1.0f - 5.0f * (t - 0.8f); }
// W must lie in 0..16383. The two weights add up to 16383 while the shift divides by 16384, so
// even W = 0 lowers a bright value: 65535 * 16383 >> 14 is 65531. The sum stays below 2^31, so int
// is enough.
void blend14(uint16_t* p, int W, const int q[3])
{
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint16_t>((p[c] * (16383 - W) + W * q[c]) >> 14);
}

// Works on its own copy of the picture. Strokes blend over earlier ones, so they must be painted
// in the order they are drawn.
Picture rainReference(Picture pic, int w, int h, const MP_Params& p)
{
    const float r = p.p[0][0] * 0.99f + 0.01f;
    const float lambda = (p.p[1][0] * 0.99f + 0.01f) * std::pow(static_cast<float>(h), 0.6f);
    // Columns moved per row: 0 gives -1, 0.5 gives 0 and 1 gives +1.
    const float dir = (p.p[2][0] - 0.5f) * 2.0f;
    const int n = static_cast<int>((h + w) * 50.0f * r);
    MP_UI_SetRandomSeed(0x12345678);
    const int grey[3] = {52428, 52428, 52428};
    // The start row comes from j, not from the generator, so strokes go from top to bottom and j /
    // n stays below 1. Each stroke takes three draws in a fixed order: column, strength, length.
    for (int j = 0; j < n - 1; ++j) {
        float x = MP_Random() * (1.0f / 32768) * w;
        const float y = static_cast<float>(j) / n * h;
        const float a = MP_Random() * (1.0f / 32768) * 0.4f * (1 - p.p[3][0]);
        // Between half of lambda and the whole of it. The floor of 1 gives at least one step and
        // keeps s / L defined.
        const float L = std::max(1.0f, (MP_Random() * (1.0f / 32768) * 0.5f + 0.5f) * lambda);
        int row = static_cast<int>(y);
        for (int s = 0; s < static_cast<int>(L); ++s) {
            const float pr = prof(s / L);
            // The cast cuts toward zero, so a stroke that has drifted to x = -0.25 has xi = 0 and
            // f = -0.25. Using a floor here would give other weights left of column 0.
            const int xi = static_cast<int>(x);
            const float f = x - xi;
            const float w1 = pr * (1 - f) * a;
            blend14(pic.data() + (static_cast<size_t>(row) * w + fmod(xi, w)) * 3, static_cast<int>(w1 * 16383), grey);
            // The right neighbour is weighted by what the left one leaves over, not by f. With pr
            // = 1, a = 0.4 and f = 0 the weights are 0.4 and 0.24.
            const float w2 = pr * a * (1 - w1);
            blend14(pic.data() + (static_cast<size_t>(row) * w + fmod(xi + 1, w)) * 3, static_cast<int>(w2 * 16383), grey);
            x += dir;
            // Rows wrap as the columns do, so a stroke that leaves at the bottom goes on at the
            // top.
            row = (row + 1) % h;
        }
    }
    return pic;
}

// Unlike rain, a stroke paints with a colour read from the picture as the earlier strokes left it,
// so its result depends on all that was painted there before.
Picture hatchingReference(Picture pic, int w, int h, const MP_Params& p)
{
    const float r = p.p[0][0] * 0.99f + 0.01f;
    const float lambda = (p.p[1][0] * 0.99f + 0.01f) * std::pow(static_cast<float>(h), 0.6f);
    const float dir = (p.p[2][0] - 0.5f) * 4.0f;
    const int n = static_cast<int>((h + w) * 250.0f * r);
    MP_UI_SetRandomSeed(0x12345678);
    for (int j = 0; j < n - 1; ++j) {
        float x = MP_Random() * (1.0f / 32768) * w;
        // Starts run from 0.2 h above the picture to 0.2 h below it, so strokes that begin above
        // still reach the first rows. For h = 19 the first start is -3.8.
        const float y = (static_cast<float>(j) / n * 1.4f - 0.2f) * h;
        const float a = MP_Random() * (1.0f / 32768) * 0.4f * p.p[3][0];
        const float L = std::max(1.0f, (MP_Random() * (1.0f / 32768) * 0.5f + 0.5f) * lambda);
        // The stroke is 2 * L steps long, so this point lies halfway along it. Clamping gives
        // strokes that pass outside a colour from the nearest edge pixel.
        const int qx = std::clamp(static_cast<int>(x + L * dir), 0, w - 1), qy = std::clamp(static_cast<int>(y + L), 0, h - 1);
        const uint16_t* qp = optest::at(pic, w, qx, qy);
        // The colour is copied because the stroke may paint over the very pixel it was read from;
        // reading through qp would change the colour midway.
        const int Q[3] = {qp[0], qp[1], qp[2]};
        int row = static_cast<int>(y);
        for (int s = 0; s < static_cast<int>(2 * L) && row < h; ++s) {
            const float pr = prof(s / (2 * L));
            const int xi = static_cast<int>(x);
            const float f = x - xi;
            // Steps outside the picture paint nothing but still advance x, row and the profile, so
            // the visible part looks the same as in an uncut stroke.
            if (xi >= 0 && xi < w && row >= 0) {
                const float w1 = pr * (1 - f) * a;
                blend14(pic.data() + (static_cast<size_t>(row) * w + xi) * 3, static_cast<int>(w1 * 16383), Q);
                if (xi + 1 < w)
                    blend14(pic.data() + (static_cast<size_t>(row) * w + xi + 1) * 3,
                            static_cast<int>(pr * a * (1 - w1) * 16383), Q);
            }
            x += dir;
            ++row;
        }
    }
    return pic;
}

// Serves both streak kernels, but they read the last value in opposite ways: rain scales its
// strength by 1 - share, hatching by share. The 100 in row 4 is the layer's opacity in percent.
MP_Params streakParams(float density, float length, float dir, float share)
{
    MP_Params p = baseParams();
    p.p[0][0] = density;
    p.p[1][0] = length;
    p.p[2][0] = dir;
    p.p[3][0] = share;
    p.p[4][1] = 100.0f;
    return p;
}

// Runs with two buffers and in place; both must give the same picture, and the
// caller's source must stay as it was in the first.
Picture runBothWays(const char* kernel, int w, int h, const Picture& src, const MP_Params& p)
{
    const Picture two = runWith(kernel, w, h, src, p);
    Picture inPlace = src;
    // The call takes a pointer to a record it may change, so it gets a copy and the caller's
    // parameters stay as they were.
    MP_Params q = p;
    EXPECT_EQ(MP_calcKernelCPU(kernel, w, h, inPlace.data(), inPlace.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
    EXPECT_EQ(two, inPlace) << kernel << ": in place differs from two buffers";
    return two;
}

TEST(Rain, MatchesTheRulesIncludingWrapBothWays)
{
    const int w = 23, h = 17;
    const Picture src = optest::randomPicture(w, h, 41);
    const MP_Params cases[] = {
        streakParams(0.2f, 0.5f, 0.5f, 0.0f), // straight down
        streakParams(0.5f, 1.0f, 0.0f, 0.3f), // slanted left, across x = 0
        streakParams(0.1f, 0.8f, 1.0f, 0.6f), // slanted right, across the right edge
        streakParams(0.0f, 0.0f, 0.5f, 1.0f), // zero strength: channels scale by 16383 / 16384
    };
    for (const MP_Params& p : cases) {
        SCOPED_TRACE(p.p[2][0]);
        const Picture before = src;
        expectSame(runBothWays("MP_calcPixelRain", w, h, src, p), rainReference(src, w, h, p), w);
        EXPECT_EQ(src, before);
    }
    // White touched by a zero weight becomes 65531.
    const Picture white = optest::flatPicture(w, h, 65535, 65535, 65535);
    const Picture out = runWith("MP_calcPixelRain", w, h, white, streakParams(0.0f, 0.0f, 0.5f, 1.0f));
    // A kernel that skipped zero weights would leave 65535 everywhere. Searching for one value is
    // enough, since pixels touched twice fall further, to 65527.
    EXPECT_NE(std::find(out.begin(), out.end(), 65531), out.end());
}

TEST(Hatching, MatchesTheRulesAndIsCutAtTheEdges)
{
    const int w = 21, h = 19;
    const Picture src = optest::randomPicture(w, h, 43);
    const MP_Params cases[] = {streakParams(0.05f, 0.5f, 0.5f, 0.8f), streakParams(0.1f, 1.0f, 0.0f, 1.0f),
                               streakParams(0.02f, 0.3f, 1.0f, 0.5f)};
    for (const MP_Params& p : cases) {
        SCOPED_TRACE(p.p[2][0]);
        expectSame(runBothWays("MP_calcPixelHatching", w, h, src, p), hatchingReference(src, w, h, p), w);
    }
}

TEST(Particles, SameRunSameMarksAndTheLayerRowOnlyBlends)
{
    const int w = 25, h = 15;
    const Picture src = optest::randomPicture(w, h, 47);
    MP_Params p = streakParams(0.3f, 0.6f, 0.3f, 0.2f);
    // This full-strength run is the upper layer in the expected picture, so it must be made before
    // row 4 and the geometry change.
    const Picture marks = runWith("MP_calcPixelRain", w, h, src, p);
    EXPECT_EQ(runWith("MP_calcPixelRain", w, h, src, p), marks);
    p.p[4][0] = 9.0f;
    p.p[4][1] = 50.0f;
    optest::setGeometry(p, 5);
    const std::vector<float> g = optest::geometryWeights(p, 5, w, h);
    Picture want(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float wt = g[static_cast<size_t>(y) * w + x];
            const MP_RGBf s = px(src, w, x, y);
            // Pixels outside the geometry keep the source; elsewhere mode 9 blends the finished
            // marks at opacity 50 / 100 = 0.5.
            put(want, w, x, y, wt > 0 ? optest::layered(s, px(marks, w, x, y), 9, 0.5f, wt) : s);
        }
    expectSame(runBothWays("MP_calcPixelRain", w, h, src, p), want, w, 1);
}

// ---------------------------------------------------------------- textures
struct TextureSlot {
    // The object owns this engine slot from construction to destruction. Don't copy it: the copy's
    // destructor would free the same slot again.
    int slot;
    // Own copy of the texels, from which the references read while the kernel reads the slot.
    std::vector<uint16_t> data;
    TextureSlot(int s, int w, int h, uint32_t seed) : slot(s)
    {
        data = optest::randomPicture(w, h, seed);
        MP_UI_AllocTexture(slot, w, h, 6, 0);
        std::memcpy(MP_UI_GetTextureData(slot), data.data(), data.size() * 2);
    }
    ~TextureSlot() { MP_UI_FreeTexture(slot); }
    // w is the texture's width, which the object doesn't store; a wrong one reads from other rows.
    int green(int x, int y, int w) const { return data[(static_cast<size_t>(y) * w + x) * 3 + 1]; }
};

Picture snowReference(Picture pic, int w, int h, const MP_Params& p, const TextureSlot& t)
{
    const float psf = p.previewscalingfactor, r = p.p[0][0] * 0.99f + 0.01f, g = p.p[1][0] * 0.99f + 0.01f;
    MP_UI_SetRandomSeed(0x12345678);
    // In layer 0 the size draw is multiplied by zero, but it is still taken and keeps the sequence
    // in step.
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < static_cast<int>(r * 40000.0f * psf); ++k) {
            const int G = 9 - static_cast<int>(MP_Random() * static_cast<float>(i) * psf * (1.0f / 32768) * g);
            // Draw order per flake: size, three tile columns, three tile rows, three weights, then
            // x and y. The loops must not be merged, as that would mix the draws.
            int cv[3], mv[3], W[3];
            for (int& c : cv)
                c = MP_Random() & 7;
            for (int& m : mv)
                m = MP_Random() % 10;
            for (int& v : W)
                v = static_cast<int>(MP_Random() * p.p[2][0] * 0.166f / 32768.0f * 16384.0f);
            const int x = static_cast<int>(MP_Random() * static_cast<float>(w) * (1.0f / 32768));
            const int y = static_cast<int>(MP_Random() * static_cast<float>(h) * (1.0f / 32768));
            const int I = 3 * G;
            for (int v = 0; v < 64 - 2 * I; ++v)
                for (int u = 0; u < 64 - 2 * I; ++u) {
                    long add = 0;
                    for (int q = 0; q < 3; ++q) {
                        // The atlas has 64-texel tiles in 9 columns and 10 rows. Row G of the
                        // first eight columns gives one factor, the last column the other.
                        const long F = t.green(64 * cv[q] + I + u, 64 * G + I + v, 576) >> 1;
                        const long K = t.green(512 + I + u, 64 * mv[q] + I + v, 576) >> 1;
                        // Halved texels keep the product in range: 32767 * 32767 >> 14 is 65532,
                        // so two full texels give nearly full 16-bit white before the weight.
                        add += (((F * K) >> 14) * W[q]) >> 14;
                    }
                    uint16_t* d = pic.data() + (static_cast<size_t>(fmod(y + I + v, h)) * w + fmod(x + I + u, w)) * 3;
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<uint16_t>(std::min<long>(65535, d[c] + add));
                }
        }
    return pic;
}

TEST(Snow, MatchesTheRulesWithAnAtlasInItsSlot)
{
    const int w = 70, h = 45;
    const Picture src = optest::randomPicture(w, h, 53, 0, 40000);
    {
        // The inner block ends the atlas's life and frees slot 32, which the check without an
        // atlas below relies on.
        const TextureSlot atlas(32, 576, 640, 3);
        MP_Params p = baseParams();
        p.previewscalingfactor = 0.001f; // 40 flakes a layer
        p.p[0][0] = 1.0f;
        p.p[1][0] = 1.0f;
        p.p[2][0] = 0.9f;
        p.p[3][1] = 100.0f;
        expectSame(runBothWays("MP_calcPixelSnow", w, h, src, p), snowReference(src, w, h, p, atlas), w);
        p.p[1][0] = 0.0f; // all flakes of the smallest size
        expectSame(runBothWays("MP_calcPixelSnow", w, h, src, p), snowReference(src, w, h, p, atlas), w);
    }
    // Without the atlas no marks: the picture stays.
    MP_Params p = baseParams();
    p.p[3][1] = 100.0f;
    EXPECT_EQ(runWith("MP_calcPixelSnow", w, h, src, p), src);
    // A slot of 8-bit texels is not read as 16-bit pictures.
    MP_UI_AllocTexture(32, 576, 640, 3, 0);
    EXPECT_EQ(runWith("MP_calcPixelSnow", w, h, src, p), src);
    // This slot was allocated by hand, so no destructor frees it.
    MP_UI_FreeTexture(32);
}

Picture bubblesReference(Picture pic, int w, int h, const MP_Params& p, const std::vector<const TextureSlot*>& tex,
                         int tw, int th, bool panorama)
{
    const float psf = p.previewscalingfactor, r = p.p[0][0] * 0.99f + 0.01f, g = p.p[1][0] * 0.99f + 0.01f;
    const int gamma = static_cast<int>(p.p[2][0] * 16383.0f);
    const float spread = p.p[3][0] * 0.5f;
    MP_UI_SetRandomSeed(0x12345678);
    // Uses the low 11 bits, so the result runs from 0 to 1 with both ends included.
    auto part = [] { return (MP_Random() & 0x7ff) / 2047.0f; };
    for (int b = 0; b < static_cast<int>(r * 1000.0f); ++b) {
        float x = (part() - 0.5f) * spread + p.p[4][0];
        float y = (part() - 0.5f) * spread + p.p[4][1];
        float vx = (part() - 0.5f) * 0.002f;
        float vy = (part() + 0.1f) * 0.001f;
        const int steps = MP_Random() & 0xff;
        // Sideways speed decays by 1 % a step while the upward speed grows. Over 255 steps the
        // growth alone lifts a bubble by 3.2 picture heights, so long-lived ones end above the
        // top.
        for (int s = 0; s < steps; ++s) {
            x += vx;
            y -= vy;
            vx *= 0.99f;
            vy += 0.0001f;
        }
        const int K = static_cast<int>((MP_Random() & 0xff) / 256.0f * g * psf * tw);
        const int cx = static_cast<int>(x * w), cy = static_cast<int>(y * h);
        const TextureSlot& t = *tex[MP_Random() % 6];
        // The skip comes after the texture draw, so an empty bubble uses as many draws as a
        // visible one. It also keeps K = 0 out of the divisions below.
        if (K == 0)
            continue;
        for (int dy = -K; dy <= K; ++dy) {
            // Maps -K..K onto the texture around its middle: for th = 32, -K gives row 1, 0 gives
            // 16 and K gives 31.
            const int ty = dy * (th / 2 - 1) / K + th / 2;
            if (cy + dy < 0 || cy + dy >= h || ty < 0 || ty >= th)
                continue;
            for (int dx = -K; dx <= K; ++dx) {
                int X = cx + dx;
                if (panorama)
                    X = fmod(X, w);
                const int tx = dx * (tw / 2 - 1) / K + tw / 2;
                if (X < 0 || X >= w || tx < 0 || tx >= tw)
                    continue;
                const uint16_t* tp = t.data.data() + (static_cast<size_t>(ty) * tw + tx) * 3;
                const int v = (tp[0] + 2 * tp[1] + tp[2]) >> 2;
                if (v <= 128)
                    continue;
                uint16_t* d = pic.data() + (static_cast<size_t>(cy + dy) * w + X) * 3;
                // The same grey amount goes to the three channels. With gamma 11468, v = 10000
                // adds 6999.
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<uint16_t>(std::min(65535, d[c] + ((v * gamma) >> 14)));
            }
        }
    }
    return pic;
}

TEST(AirBubbles, MatchesTheRulesInAndOutOfPanorama)
{
    const int w = 48, h = 36;
    const Picture src = optest::randomPicture(w, h, 59, 0, 30000);
    // The textures are held by pointer so that their addresses, kept in tex, stay valid while this
    // vector grows.
    std::vector<std::unique_ptr<TextureSlot>> slots;
    std::vector<const TextureSlot*> tex;
    for (int k = 0; k < 6; ++k) {
        slots.push_back(std::make_unique<TextureSlot>(40 + k, 32, 32, 100 + k));
        tex.push_back(slots.back().get());
    }
    MP_Params p = baseParams();
    p.previewscalingfactor = 0.5f;
    p.p[0][0] = 0.05f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = 1.0f;
    p.p[4][0] = 0.05f; // near the left edge: bubbles cross it
    p.p[4][1] = 0.9f;
    p.p[5][1] = 100.0f;
    for (int pano = 0; pano < 2; ++pano) {
        MP_UI_SetPanoramaMode(pano);
        const Picture got = runBothWays("MP_calcPixelAirBubbles", w, h, src, p);
        // The mode is global to the engine, so it is reset before the comparison; the reference
        // gets it as an argument.
        MP_UI_SetPanoramaMode(0);
        expectSame(got, bubblesReference(src, w, h, p, tex, 32, 32, pano == 1), w);
        // Guards against a pass in which neither side has drawn a mark.
        EXPECT_NE(got, src);
    }
    // One slot missing: no marks.
    slots[3].reset();
    EXPECT_EQ(runWith("MP_calcPixelAirBubbles", w, h, src, p), src);
}

} // namespace
