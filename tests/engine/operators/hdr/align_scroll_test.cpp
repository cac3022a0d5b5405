// Translation search and the frame shared by all alignment searches.

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/mp_align.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/operators/hdr/align_test_util.h"

#include <gtest/gtest.h>

#include <vector>

using namespace align_test;

namespace {

struct ScrollResult {
    MP_Result code;
    float before = -1.0f, after = -1.0f;
    int crop[4] = {-99, -99, -99, -99};
};

ScrollResult scroll(const Picture& m, Picture& picture, const std::vector<uint8_t>& ref, MP_AlignWorkspace* work = nullptr,
                    float range = 1.0f)
{
    ScrollResult r;
    r.code = MP_AlignScroll(work, m.data(), picture.data(), picture.w, picture.h, 0.0f, range, &r.before, &r.after,
                            &r.crop[0], &r.crop[1], &r.crop[2], &r.crop[3], ref.data());
    return r;
}

// Content 3 pixels right of and 2 pixels above where the master has it.
Picture shiftedRightUp(int w, int h)
{
    return render(w, h, [](double x, double y, double& u, double& v) {
        u = x - 3;
        v = y + 2;
    });
}

} // namespace

TEST(AlignScroll, FindsAKnownShiftAndMovesCropAndPicture)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(320, 240);
    const std::vector<uint8_t> ref = reference(m);
    // Both with the caller's work area and with one of its own.
    std::vector<uint8_t> work(8 * m.pixels());
    for (MP_AlignWorkspace* area : {work.data(), static_cast<MP_AlignWorkspace*>(nullptr)}) {
        Picture p = shiftedRightUp(m.w, m.h);
        const Picture original = p;
        const ScrollResult r = scroll(m, p, ref, area);
        ASSERT_EQ(r.code, MP_SUCCESS);
        EXPECT_LT(r.before, 0.9f);
        EXPECT_GT(r.after, r.before + 0.001f);
        EXPECT_EQ(r.crop[0], -3);
        EXPECT_EQ(r.crop[1], 2);
        EXPECT_EQ(r.crop[2], m.w - 3);
        EXPECT_EQ(r.crop[3], m.h + 2);
        // Where the shift has a source the picture is the master again; the last three
        // columns repeat the last source column, the first two rows the first source row.
        EXPECT_EQ(meanDifference(p, m, 0, 2, m.w - 3, m.h), 0.0);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const int sx = std::min(x + 3, m.w - 1), sy = std::max(y - 2, 0);
                ASSERT_EQ(p.px[(static_cast<size_t>(y) * m.w + x) * 3 + 1],
                          original.px[(static_cast<size_t>(sy) * m.w + sx) * 3 + 1]);
            }
    }
}

TEST(AlignScroll, FindsShiftsInEveryDirection)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(240, 200);
    const std::vector<uint8_t> ref = reference(m);
    const int shifts[][2] = {{-7, 0}, {0, 9}, {11, -6}, {-4, -12}, {1, 1}};
    for (const auto& s : shifts) {
        Picture p = render(m.w, m.h, [&](double x, double y, double& u, double& v) {
            u = x - s[0];
            v = y - s[1];
        });
        const ScrollResult r = scroll(m, p, ref);
        ASSERT_EQ(r.code, MP_SUCCESS) << s[0] << "," << s[1];
        EXPECT_EQ(r.crop[0], -s[0]);
        EXPECT_EQ(r.crop[1], -s[1]);
        EXPECT_EQ(r.crop[2], m.w - s[0]);
        EXPECT_EQ(r.crop[3], m.h - s[1]);
    }
}

TEST(AlignScroll, ResultCodesOfTheFrame)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(160, 120);
    const std::vector<uint8_t> ref = reference(m);

    // Equal to the master: no alignment needed, picture untouched, before written.
    Picture same = m;
    ScrollResult r = scroll(m, same, ref);
    EXPECT_EQ(r.code, MP_NOALIGNMENTNEEDED);
    EXPECT_GE(r.before, 0.99f);
    EXPECT_EQ(r.after, -1.0f);
    EXPECT_EQ(same.px, m.px);
    EXPECT_EQ(r.crop[0], 0);
    EXPECT_EQ(r.crop[3], m.h);

    // No contrast: black, white and a constant middle grey carry no information.
    for (uint16_t v : {uint16_t{0}, uint16_t{65535}, uint16_t{30000}}) {
        Picture flat = constant(m.w, m.h, v, v, v);
        const Picture original = flat;
        r = scroll(m, flat, ref);
        EXPECT_EQ(r.code, MP_NOINFORMATION) << v;
        EXPECT_EQ(r.before, -1.0f);
        EXPECT_EQ(flat.px, original.px);
    }

    // The best offset is (0, 0) although the pictures differ: a foreign block in the
    // middle keeps the score below 0.99; the crop values stay at the full picture.
    Picture patched = m;
    const Picture other = render(m.w, m.h, [](double x, double y, double& u, double& v) {
        u = x + 500;
        v = y + 300;
    });
    for (int y = 30; y < 90; ++y)
        for (int x = 40; x < 120; ++x)
            for (int c = 0; c < 3; ++c)
                patched.px[(static_cast<size_t>(y) * m.w + x) * 3 + c] = other.px[(static_cast<size_t>(y) * m.w + x) * 3 + c];
    const Picture patchedOriginal = patched;
    r = scroll(m, patched, ref);
    EXPECT_EQ(r.code, MP_NOIMPROVEMENT);
    EXPECT_LT(r.before, 0.99f);
    EXPECT_EQ(r.crop[0], 0);
    EXPECT_EQ(r.crop[1], 0);
    EXPECT_EQ(r.crop[2], m.w);
    EXPECT_EQ(r.crop[3], m.h);
    EXPECT_EQ(patched.px, patchedOriginal.px);
}

TEST(AlignScroll, MovesStayWithinTheSearchRadius)
{
    // Quality 0 with range 0.2: R = trunc(280 * 0.5 * 0.06 * 0.2) = 1, so a shift of 6
    // can only be approached by one pixel.
    MP_UI_SetAlignQuality(0);
    const Picture m = master(160, 120);
    const std::vector<uint8_t> ref = reference(m);
    Picture p = render(m.w, m.h, [](double x, double y, double& u, double& v) {
        u = x - 6;
        v = y;
    });
    const ScrollResult r = scroll(m, p, ref, nullptr, 0.2f);
    if (r.code == MP_SUCCESS) {
        EXPECT_GE(r.crop[0], -1);
        EXPECT_LE(r.crop[0], 1);
        EXPECT_GE(r.crop[1], -1);
        EXPECT_LE(r.crop[1], 1);
    } else {
        EXPECT_EQ(r.code, MP_NOIMPROVEMENT);
    }
    MP_UI_SetAlignQuality(1);
}

TEST(AlignScroll, ErrorPaths)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(64, 48);
    const std::vector<uint8_t> ref = reference(m);
    Picture p = shiftedRightUp(64, 48);
    float before = -1, after = -1;
    int l = 7, t = 7, r = 7, b = 7;
    EXPECT_EQ(MP_AlignScroll(nullptr, nullptr, p.data(), 64, 48, 0, 1, &before, &after, &l, &t, &r, &b, ref.data()),
              MP_ZEROPOINTER);
    EXPECT_EQ(l, 0); // the crop values are reset in every case
    EXPECT_EQ(r, 64);
    EXPECT_EQ(MP_AlignScroll(nullptr, m.data(), nullptr, 64, 48, 0, 1, &before, &after, &l, &t, &r, &b, ref.data()),
              MP_ZEROPOINTER);
    EXPECT_EQ(MP_AlignScroll(nullptr, m.data(), p.data(), 64, 48, 0, 1, &before, &after, &l, &t, &r, &b, nullptr),
              MP_OUTOFMEMORY);
    EXPECT_EQ(MP_AlignScroll(nullptr, m.data(), p.data(), 0, 48, 0, 1, &before, &after, &l, &t, &r, &b, ref.data()),
              MP_NOINFORMATION);
    EXPECT_EQ(before, -1.0f);
    // Output pointers may be left out.
    EXPECT_EQ(MP_AlignScroll(nullptr, m.data(), p.data(), 64, 48, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, ref.data()),
              MP_SUCCESS);
}

TEST(AlignScroll, PicturesSmallerThanTheSearchWindow)
{
    // Radius and sampling grids larger than the picture: every size gives a defined
    // result and a failed search leaves the picture as it was.
    MP_UI_SetAlignQuality(3);
    for (int size : {1, 2, 3, 4, 5, 8}) {
        const Picture m = master(size, size);
        const std::vector<uint8_t> ref = reference(m);
        Picture p = render(size, size, [](double x, double y, double& u, double& v) {
            u = x + 40;
            v = y + 17;
        });
        const Picture original = p;
        const ScrollResult r = scroll(m, p, ref, nullptr, 1.0f);
        EXPECT_TRUE(r.code == MP_SUCCESS || r.code == MP_NOIMPROVEMENT || r.code == MP_NOINFORMATION ||
                    r.code == MP_NOALIGNMENTNEEDED)
            << size << ": " << r.code;
        if (r.code != MP_SUCCESS) {
            EXPECT_EQ(p.px, original.px) << size;
        }
    }
    MP_UI_SetAlignQuality(1);
}
