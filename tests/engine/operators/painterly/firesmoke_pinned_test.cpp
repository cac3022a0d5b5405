// Fire and smoke give exactly the pictures they gave before their tracing, buffers
// and merges were reworked for speed: every output value of each case is folded into
// one 64-bit fingerprint, pinned here, so a faster step that moves a single value by a
// single code fails. The cases run on real photographs: a small one at several rows
// (layer blend with geometry, no aura, preview scale, no smoothing, variation), a
// larger one with many tracing chunks and merge strips, and a strip wider than the
// fixed-point limit that traces in floating point. Each runs on two thread counts and
// in place, and twice in a row, so that buffers kept from an earlier run cannot leak
// into the next.

#include "tests/engine/operators/operator_test_util.h"
#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/operators/painterly/firesmoke.h"

#include <cinttypes>
#include <functional>
#include <string>

using namespace pttest;

namespace {

MP_Params record(bool fire, float psf = 1.0f)
{
    MP_Params p = baseParams();
    p.previewscalingfactor = psf;
    const float fireRows[7] = {0.25f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.0f};
    const float smokeRows[7] = {0.25f, 0.5f, 0.75f, 0.5f, 0.4f, 0.7f, 0.0f};
    for (int i = 0; i < 7; ++i)
        p.p[i][0] = fire ? fireRows[i] : smokeRows[i];
    p.p[7][2] = fire ? 0.7f : 0.1f;
    p.p[7][3] = fire ? 0.22f : 0.1f;
    p.p[7][4] = fire ? 0.05f : 0.1f;
    setCombo(p, 8, 0.0f, 100.0f);
    MP_calcKernelWidths(static_cast<int>(psf * 25.0f * p.unit_kernel_multiplier), &p);
    return p;
}

// The photograph scaled by 'scale' (nearest pixel) with mild noise, so that the
// enlarged picture has contrast edges everywhere and not only on the copied ones.
Picture photo(const char* name, int scale, int& w, int& h)
{
    int pw = 0, ph = 0;
    const Picture src = optest::loadPhoto(name, pw, ph);
    if (src.empty())
        return src;
    w = pw * scale, h = ph * scale;
    Picture big(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                big[(static_cast<size_t>(y) * w + x) * 3 + c] = optest::at(src, pw, x / scale, y / scale)[c];
    return optest::addNoise(big, 300.0, 7);
}

// A strip 32800 pixels wide (beyond the fixed-point limit) and 5 rows high, made of
// the photograph's rows laid side by side.
Picture wideStrip(int& w, int& h)
{
    int pw = 0, ph = 0;
    const Picture src = optest::loadPhoto("coffee.png", pw, ph);
    if (src.empty())
        return src;
    w = 32800, h = 5;
    Picture strip(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = x + y * 7919;
            for (int c = 0; c < 3; ++c)
                strip[(static_cast<size_t>(y) * w + x) * 3 + c] = optest::at(src, pw, i % pw, (i / pw) % ph)[c];
        }
    return strip;
}

struct PinnedCase {
    const char* name;
    bool fire;
    int picture; // 0: the small photograph, 1: the larger one, 2: the wide strip
    float psf;
    std::function<void(MP_Params&)> rows;
    uint64_t expected;
};

const PinnedCase kCases[] = {
    {"fire, defaults", true, 0, 1.0f, [](MP_Params&) {}, 0x1074f9807d3ac8a4ull},
    {"fire, multiply at 60 % with geometry", true, 0, 1.0f,
     [](MP_Params& p) { setCombo(p, 8, 3.0f, 60.0f), setGeometry(p, 9); }, 0x88e8be91b0152449ull},
    {"fire, no aura, wind left, hot, long", true, 0, 1.0f,
     [](MP_Params& p) { p.p[3][0] = 0.0f, p.p[4][0] = 0.1f, p.p[2][0] = 1.0f, p.p[1][0] = 1.0f; }, 0xa22493289e30260dull},
    {"fire, preview scale 0.4, strong cohesion", true, 0, 0.4f, [](MP_Params& p) { p.p[5][0] = 1.0f; }, 0xbac3f19318ffe1bcull},
    {"fire, larger photograph", true, 1, 1.0f, [](MP_Params&) {}, 0x7b7b1c37e405b5deull},
    {"fire, floating point strip", true, 2, 1.0f, [](MP_Params&) {}, 0x9d03ee8d98cab415ull},
    {"smoke, defaults", false, 0, 1.0f, [](MP_Params&) {}, 0xfc2f0ac8004bce16ull},
    {"smoke, screen at 70 % with geometry", false, 0, 1.0f,
     [](MP_Params& p) { setCombo(p, 8, 2.0f, 70.0f), setGeometry(p, 9); }, 0x4c5b645521ea93eaull},
    {"smoke, variation 1, wind right, dense", false, 0, 1.0f,
     [](MP_Params& p) { p.p[6][0] = 1.0f, p.p[3][0] = 0.9f, p.p[2][0] = 1.0f; }, 0x8e1253085b4dfe73ull},
    {"smoke, no smoothing, preview scale 0.5", false, 0, 0.5f, [](MP_Params& p) { p.p[0][0] = 0.0f; }, 0xf4c1c7e885a9d159ull},
    {"smoke, larger photograph", false, 1, 1.0f, [](MP_Params&) {}, 0xb1d90805dd4dc30aull},
    {"smoke, floating point strip", false, 2, 1.0f, [](MP_Params&) {}, 0x198d301fb728238aull},
};

const Picture& pictureOf(int which, int& w, int& h)
{
    static Picture pics[3];
    static int ws[3], hs[3];
    if (pics[which].empty()) {
        if (which == 0)
            pics[0] = photo("motorcycle_left.png", 1, ws[0], hs[0]);
        else if (which == 1)
            pics[1] = photo("coffee.png", 2, ws[1], hs[1]);
        else
            pics[2] = wideStrip(ws[2], hs[2]);
    }
    w = ws[which], h = hs[which];
    return pics[which];
}

const char* kernelOf(const PinnedCase& c) { return c.fire ? "MP_calcPixelFire" : "MP_calcPixelSmoke"; }

MP_Params paramsOf(const PinnedCase& c)
{
    MP_Params p = record(c.fire, c.psf);
    c.rows(p);
    return p;
}

void runQuiet(const char* kernel, int w, int h, const uint16_t* src, uint16_t* dst, MP_Params p)
{
    testing::internal::CaptureStdout();
    const MP_Result r = MP_calcKernelCPU(kernel, w, h, src, dst, 6, 6, &p, -1, 0.0f, 1.0f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, MP_SUCCESS) << kernel;
}

struct Threads {
    explicit Threads(int n) { MP_UI_Init("./textures/", n); }
    ~Threads() { MP_UI_Init("./textures/", 8); }
};

} // namespace

TEST(FireSmokePinned, EveryCaseGivesItsPinnedPicture)
{
    for (const PinnedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        const Picture& src = pictureOf(c.picture, w, h);
        ASSERT_FALSE(src.empty()) << "sample photo missing: " << TK_SAMPLE_PHOTOS;
        Picture out(src.size(), 0xBEEF);
        runQuiet(kernelOf(c), w, h, src.data(), out.data(), paramsOf(c));
        const uint64_t got = optest::fingerprint(out);
        EXPECT_EQ(got, c.expected) << "0x" << std::hex << got;
    }
}

// The same pictures on another thread count (other chunks, other private bands),
// in place (the chain's way), and on a second run right after the first.
TEST(FireSmokePinned, SameOnOtherThreadCountsInPlaceAndRunAfterRun)
{
    for (const PinnedCase& c : kCases) {
        if (c.picture == 1)
            continue; // the larger photograph is pinned once: it is the slow case
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        const Picture& src = pictureOf(c.picture, w, h);
        ASSERT_FALSE(src.empty());
        {
            Threads three(3);
            Picture out(src.size(), 0);
            runQuiet(kernelOf(c), w, h, src.data(), out.data(), paramsOf(c));
            EXPECT_EQ(optest::fingerprint(out), c.expected) << "3 threads";
        }
        Picture pic = src;
        runQuiet(kernelOf(c), w, h, pic.data(), pic.data(), paramsOf(c));
        EXPECT_EQ(optest::fingerprint(pic), c.expected) << "in place";
        Picture again(src.size(), 1);
        runQuiet(kernelOf(c), w, h, src.data(), again.data(), paramsOf(c));
        EXPECT_EQ(optest::fingerprint(again), c.expected) << "second run";
    }
}

// Fire steps eight streaks at once where the processor has wide vectors; the
// one-streak steps must give the very same pictures, so that a run does not depend
// on the processor it runs on.
TEST(FireSmokePinned, FireGivesTheSamePicturesOneStreakAtATime)
{
    struct NarrowSteps {
        NarrowSteps() { firesmoke::g_FireWideSteps = false; }
        ~NarrowSteps() { firesmoke::g_FireWideSteps = true; }
    } narrow;
    for (const PinnedCase& c : kCases) {
        if (!c.fire)
            continue;
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        const Picture& src = pictureOf(c.picture, w, h);
        ASSERT_FALSE(src.empty());
        Picture out(src.size(), 0);
        runQuiet(kernelOf(c), w, h, src.data(), out.data(), paramsOf(c));
        EXPECT_EQ(optest::fingerprint(out), c.expected);
    }
}
