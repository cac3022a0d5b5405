// Elastic alignment on a grid of control points.

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/mp_align.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/operators/hdr/align_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace align_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct DetailResult {
    MP_Result code;
    float before = -1.0f, after = -1.0f;
};

DetailResult detail(const Picture& m, Picture& p, const std::vector<uint8_t>& ref, int interpolation, float precision,
                    float range, int grid, float threshold, MP_AlignWorkspace* work = nullptr)
{
    DetailResult r;
    r.code = MP_AlignDetail(work, m.data(), p.data(), p.w, p.h, interpolation, precision, range, grid, threshold,
                            &r.before, &r.after, ref.data());
    return r;
}

// The master's content pushed by a smooth bump that vanishes at the picture border
// (up to `amplitude` pixels across, 0.7 of it along): the exposure holds at u what the
// master holds at u + d(u).
Picture warped(int w, int h, double amplitude)
{
    return render(w, h, [&](double x, double y, double& u, double& v) {
        const double sx = std::sin(kPi * x / w), sy = std::sin(kPi * y / h);
        u = x + amplitude * sx * sy;
        v = y - 0.7 * amplitude * sx * sy * std::cos(kPi * x / w);
    });
}

double onePixelError(const Picture& m, int border)
{
    const Picture moved = render(m.w, m.h, [](double x, double y, double& u, double& v) {
        u = x + 1;
        v = y;
    });
    return meanDifference(moved, m, border, border, m.w - border, m.h - border);
}

} // namespace

TEST(AlignDetail, UndoesASmoothWarp)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(384, 384);
    const std::vector<uint8_t> ref = reference(m);
    const double pixel = onePixelError(m, 16);
    std::vector<uint8_t> work(8 * m.pixels());
    for (int interpolation : {1, 0}) {
        Picture p = warped(m.w, m.h, 4.0);
        const double differenceBefore = meanDifference(p, m, 16, 16, m.w - 16, m.h - 16);
        ASSERT_GT(differenceBefore, pixel * 1.5);
        const DetailResult r = detail(m, p, ref, interpolation, 0.5f, 1.0f, 32, 0.9f, work.data());
        ASSERT_EQ(r.code, MP_SUCCESS) << interpolation;
        EXPECT_GT(r.after, r.before + 0.05f);
        const double differenceAfter = meanDifference(p, m, 16, 16, m.w - 16, m.h - 16);
        EXPECT_LT(differenceAfter, differenceBefore * 0.5) << interpolation;
        EXPECT_LT(differenceAfter, pixel) << interpolation;
    }
}

TEST(AlignDetail, MicroVariantFollowsSmallDisplacements)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(240, 200);
    const std::vector<uint8_t> ref = reference(m);
    Picture p = warped(m.w, m.h, 1.6);
    const double differenceBefore = meanDifference(p, m, 12, 12, m.w - 12, m.h - 12);
    DetailResult r;
    r.code = MP_AlignMikro(nullptr, m.data(), p.data(), p.w, p.h, 1, &r.before, &r.after, ref.data());
    ASSERT_EQ(r.code, MP_SUCCESS);
    EXPECT_GT(r.after, r.before);
    EXPECT_LT(meanDifference(p, m, 12, 12, m.w - 12, m.h - 12), differenceBefore * 0.7);
}

TEST(AlignDetail, ResultCodes)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(200, 160);
    const std::vector<uint8_t> ref = reference(m);

    Picture same = m;
    DetailResult r = detail(m, same, ref, 1, 0.5f, 1.0f, 64, 0.9f);
    EXPECT_EQ(r.code, MP_NOALIGNMENTNEEDED);
    EXPECT_EQ(same.px, m.px);

    for (uint16_t v : {uint16_t{0}, uint16_t{65535}}) {
        Picture flat = constant(m.w, m.h, v, v, v);
        EXPECT_EQ(detail(m, flat, ref, 1, 0.5f, 1.0f, 64, 0.9f).code, MP_NOINFORMATION) << v;
    }

    // 100 x 100 with a 64-pixel grid: 10000 / 4096 + 1 = 3 cells, count 2, only the
    // corner points, none of which can move: the warp copies the picture and there is
    // no improvement.
    const Picture small = master(100, 100);
    const std::vector<uint8_t> smallRef = reference(small);
    Picture shifted = render(100, 100, [](double x, double y, double& u, double& v) {
        u = x + 2;
        v = y + 1;
    });
    const Picture original = shifted;
    r = detail(small, shifted, smallRef, 1, 0.5f, 1.0f, 64, 0.9f);
    EXPECT_EQ(r.code, MP_NOIMPROVEMENT);
    EXPECT_EQ(r.after, r.before);
    EXPECT_EQ(shifted.px, original.px);

    // A threshold that nothing reaches leaves every point in place (clamped to just
    // below 1, a patch would have to match without a single miss).
    Picture p = warped(m.w, m.h, 3.0);
    const Picture warpedOriginal = p;
    r = detail(m, p, ref, 1, 1.0f, 1.0f, 64, 5.0f);
    if (r.code != MP_SUCCESS) {
        EXPECT_EQ(r.code, MP_NOIMPROVEMENT);
        EXPECT_EQ(p.px, warpedOriginal.px);
    }
}

TEST(AlignDetail, ErrorPathsAndTinyPictures)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(64, 48);
    const std::vector<uint8_t> ref = reference(m);
    Picture p = warped(64, 48, 2.0);
    float before = -1, after = -1;
    EXPECT_EQ(MP_AlignDetail(nullptr, nullptr, p.data(), 64, 48, 1, 0.5f, 1, 64, 0.9f, &before, &after, ref.data()),
              MP_ZEROPOINTER);
    EXPECT_EQ(MP_AlignDetail(nullptr, m.data(), nullptr, 64, 48, 1, 0.5f, 1, 64, 0.9f, &before, &after, ref.data()),
              MP_ZEROPOINTER);
    EXPECT_EQ(MP_AlignDetail(nullptr, m.data(), p.data(), 64, 48, 1, 0.5f, 1, 64, 0.9f, &before, &after, nullptr),
              MP_OUTOFMEMORY);
    EXPECT_EQ(MP_AlignMikro(nullptr, m.data(), p.data(), 0, 0, 1, &before, &after, ref.data()), MP_NOINFORMATION);
    EXPECT_EQ(before, -1.0f);
    // Grid spacing 0, a negative detail factor and pictures smaller than a patch:
    // defined results, no reads outside the picture or the patch, and the picture is
    // unchanged unless the warp is accepted.
    for (int size : {1, 2, 3, 5, 9, 17}) {
        const Picture tm = master(size, size + 1);
        const std::vector<uint8_t> tref = reference(tm);
        for (int grid : {0, 1, 10, 64}) {
            for (float precision : {1.0f, -5.0f}) {
                Picture tp = warped(size, size + 1, 4.0);
                const Picture original = tp;
                const DetailResult r = detail(tm, tp, tref, 1, precision, 1.0f, grid, 0.8f);
                if (r.code != MP_SUCCESS) {
                    EXPECT_EQ(tp.px, original.px) << size << " grid " << grid;
                }
            }
        }
    }
}
