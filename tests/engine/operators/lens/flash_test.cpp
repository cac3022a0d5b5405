// The flash: a straight bolt against discs drawn from the rule, the cases that draw
// no bolt, repeatable random bolts, the layer blend and the step-timing lines.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <limits>

using namespace optest;

namespace {

// Row 6 holds the line's start and aim as fractions of the picture, row 7 the colour, with a blue
// that differs from red and green. Row 8 column 1 is the layer opacity in percent, so 100 leaves
// the bolt unmixed.
MP_Params flashParams(float width, float energy, float split, float aura, float dynamics, float variation)
{
    MP_Params p = baseParams();
    p.p[0][0] = width;
    p.p[1][0] = energy;
    p.p[2][0] = split;
    p.p[3][0] = aura;
    p.p[4][0] = dynamics;
    p.p[5][0] = variation;
    p.p[6][0] = 0.2f;
    p.p[6][1] = 0.15f;
    p.p[6][2] = 0.8f;
    p.p[6][3] = 0.85f;
    p.p[7][2] = 0.31f;
    p.p[7][3] = 0.31f;
    p.p[7][4] = 0.35f;
    p.p[8][1] = 100.0f;
    return p;
}

// The kernel prints its step timings, so the run is wrapped in a capture whose text is dropped.
// Captures do not nest: a test that wants to read the lines calls run itself inside its own
// capture.
Picture runQuiet(const char* kernel, int w, int h, const Picture& src, MP_Params p)
{
    testing::internal::CaptureStdout();
    Picture out = run(kernel, w, h, src, p);
    testing::internal::GetCapturedStdout();
    return out;
}

// The picture with nothing added: each value read as 0..1 and written back.
Picture unlit(const Picture& src)
{
    Picture out(src.size());
    // The cast truncates instead of rounding, so pixels the bolt leaves alone are compared with
    // this picture and not with src.
    for (size_t i = 0; i < src.size(); ++i)
        out[i] = static_cast<uint16_t>(static_cast<int>(std::min(1.0f, unit(src[i])) * 65535.0f));
    return out;
}

TEST(LensFlash, AStraightBoltWithoutBranchesAgainstItsDiscs)
{
    const int w = 80, h = 60;
    const Picture src = randomPicture(w, h, 71, 0, 20000);
    const MP_Params p = flashParams(0.1f, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f);
    const Picture out = runQuiet("MP_calcPixelFlash", w, h, src, p);
    // The bolt of the rule with jitter 0: a straight row of discs 1/sqrt(2) pixel apart.
    std::vector<float> streak(static_cast<size_t>(w) * h * 3, 0.0f);
    // The ends are stretched from 0..1 to -0.02..1.02, so a bolt can start or aim just outside the
    // picture. Here 0.2 and 0.8 become 0.188 and 0.812, which is 49.92 of the 80 columns.
    float l[4];
    for (int k = 0; k < 4; ++k)
        l[k] = p.p[6][k] * 1.04f - 0.02f;
    const float ddx = (l[2] - l[0]) * w, ddy = (l[3] - l[1]) * h;
    const float len = std::sqrt(ddx * ddx + ddy * ddy);
    const float k = (1.0f / std::sqrt(2.0f)) / len;
    // Energy lost per disc. The line is about 66.3 pixels long, so e is near 0.00754 and the 0.6
    // at the start lasts about 80 discs.
    const float e = static_cast<float>(0.5 / std::sqrt(static_cast<double>(ddx) * ddx + static_cast<double>(ddy) * ddy));
    float px = w * l[0], py = h * l[1], dx = ddx * k, dy = ddy * k, d = 0.6f;
    const float dxIn = dx, dyIn = dy, c = 0.1f * 15.0f + 1.0f;
    int steps = 0;
    do {
        const int cx = static_cast<int>(px), cy = static_cast<int>(py);
        // Over the first 5 percent of the energy the brightness ramps up: the first disc has d =
        // 0.6 and adds nothing, and at d = 0.57 the factor reaches 1, so the curve joins plain d
        // without a jump.
        const float I = d > 0.95f * 0.6f ? d * (0.6f - d) / (0.6f * 0.05f) : d;
        const int n = static_cast<int>(c);
        for (int j = -n; j <= n; ++j)
            for (int i = -n; i <= n; ++i) {
                // Squared distance over squared radius. With c = 2.5 a direct neighbour has q =
                // 0.16 and weight 0.84^4, about 0.5; the weight reaches 0 at q = 1, so the disc
                // has no hard rim.
                const float q = static_cast<float>(j * j + i * i) / (c * c);
                if (q < 1.0f && cx + i >= 0 && cx + i < w && cy + j >= 0 && cy + j < h)
                    for (int ch = 0; ch < 3; ++ch)
                        streak[((cy + j) * w + cx + i) * 3 + ch] += I * p.p[7][2 + ch] * std::pow(1.0f - q, 4.0f);
            }
        px += dx;
        py += dy;
        // An eighth of the first direction is mixed back in per step. The 0.0 stands in the place
        // of the jitter, so the direction keeps its start value.
        dx = static_cast<float>(dx + 0.0) * 0.875f + dxIn * 0.125f;
        dy = static_cast<float>(dy + 0.0) * 0.875f + dyIn * 0.125f;
        d -= e;
        ++steps;
    } while (d >= 0.001f);
    // The energy lasts 2 d0 times the line's length in pixels.
    EXPECT_NEAR(steps, 2.0 * 0.6 * len, 2.0);
    Picture ref(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        ref[i] = static_cast<uint16_t>(static_cast<int>(std::min(1.0f, unit(src[i]) + streak[i]) * 65535.0f));
    EXPECT_LE(maxDiff(out, ref), 2);
    // It ends short of the aim: 1.2 times the line's length in steps of 1/sqrt(2)
    // pixel cover 0.85 of it.
    const int endX = static_cast<int>(w * l[0] + 0.95 * ddx), endY = static_cast<int>(h * l[1] + 0.95 * ddy);
    for (int c2 = 0; c2 < 3; ++c2)
        EXPECT_EQ(at(out, w, endX, endY)[c2], unlit(src)[(static_cast<size_t>(endY) * w + endX) * 3 + c2]);
}

// Energy 0.0009 lies below the 0.001 at which a bolt ends, so none may start. With start equal to
// aim the length is 0, and the step scale would divide by it.
TEST(LensFlash, NoEnergyOrALineOfNoLengthDrawsNoBolt)
{
    const int w = 40, h = 30;
    const Picture src = randomPicture(w, h, 72);
    const Picture flat = unlit(src);
    EXPECT_EQ(runQuiet("MP_calcPixelFlash", w, h, src, flashParams(0.25f, 0.0009f, 0.2f, 0.5f, 0.5f, 0.0f)), flat);
    MP_Params point = flashParams(0.25f, 0.75f, 0.2f, 0.5f, 0.5f, 0.0f);
    point.p[6][2] = point.p[6][0];
    point.p[6][3] = point.p[6][1];
    EXPECT_EQ(runQuiet("MP_calcPixelFlash", w, h, src, point), flat);
}

TEST(LensFlash, EqualRowsGiveEqualBoltsAndVariationAnother)
{
    const int w = 90, h = 70;
    const Picture black(static_cast<size_t>(w) * h * 3, 0);
    const MP_Params p = flashParams(0.25f, 0.75f, 0.6f, 0.3f, 0.5f, 0.0f);
    const Picture a = runQuiet("MP_calcPixelFlash", w, h, black, p);
    const Picture b = runQuiet("MP_calcPixelFlash", w, h, black, p);
    EXPECT_EQ(a, b);
    // Two blank results would be equal as well, so the bolt must also show on the black picture.
    EXPECT_GT(maxDiff(a, black), 1000);
    MP_Params v = p;
    v.p[5][0] = 0.003f;
    EXPECT_GT(maxDiff(runQuiet("MP_calcPixelFlash", w, h, black, v), a), 1000);
    // The thread count changes nothing: the bolt is drawn on the front's thread.
    Picture inplace = black;
    MP_Params q = p;
    testing::internal::CaptureStdout();
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelFlash", w, h, inplace.data(), inplace.data(), 6, 6, &q, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(inplace, a);
}

TEST(LensFlash, LayerBlendAndTheFiveTimingLinesInOrder)
{
    const int w = 60, h = 40;
    const Picture src = randomPicture(w, h, 73, 0, 40000);
    const MP_Params p = flashParams(0.25f, 0.75f, 0.2f, 0.5f, 0.5f, 0.0f);
    testing::internal::CaptureStdout();
    const Picture lit = run("MP_calcPixelFlash", w, h, src, p);
    const std::string lines = testing::internal::GetCapturedStdout();
    size_t at0 = 0;
    for (const char* name : {" ms Clear Buffer\r\n", " ms Calc Streaks\r\n", " ms Add Streaks to Image\r\n",
                             " ms gauss-soften Aura\r\n", " ms Add Aura to Image\r\n"}) {
        // The search starts behind the last hit, which makes the order count. A miss has to stop
        // the test: npos + 1 is 0, and the next search would begin again at the front.
        const size_t f = lines.find(name, at0);
        ASSERT_NE(f, std::string::npos) << name;
        at0 = f + 1;
    }
    MP_Params layered = p;
    layered.p[8][0] = 9.0f;
    layered.p[8][1] = 60.0f;
    const Picture out = runQuiet("MP_calcPixelFlash", w, h, src, layered);
    for (size_t i = 0; i < src.size(); i += 3) {
        const MP_RGBf r = MP_calcLayerMethodOpacity({unit(src[i]), unit(src[i + 1]), unit(src[i + 2])},
                                                    {unit(lit[i]), unit(lit[i + 1]), unit(lit[i + 2])}, 9, 60.0f * 0.01f);
        ASSERT_EQ(out[i], to16(r.r)) << i;
    }
}

// Six values go into 32 fields, one field at a time from a fresh setting. NaN fails ordered
// comparisons, so a clamp that lets it through would end in an index made from NaN. The test asks
// for success and does not look at the pixels.
TEST(LensFlash, RowsBeyondTheirEndsReadNothingOutside)
{
    const int w = 23, h = 17;
    const Picture src = randomPicture(w, h, 74);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float v : {-1.0f, 2.0f, 40.0f, -40.0f, 1.0e30f, nan})
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 4; ++col) {
                MP_Params p = flashParams(0.25f, 0.75f, 0.2f, 0.5f, 0.5f, 0.0f);
                p.p[row][col] = v;
                Picture out(src.size());
                testing::internal::CaptureStdout();
                EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelFlash", w, h, src.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                          MP_SUCCESS);
                testing::internal::GetCapturedStdout();
            }
}

} // namespace
