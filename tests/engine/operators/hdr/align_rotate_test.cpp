// Rotation and scale searches and their sampled matchers.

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

struct RigidResult {
    MP_Result code;
    float before = -1.0f, after = -1.0f;
    int crop[4] = {-99, -98, -97, -96};
};

RigidResult rotate(const Picture& m, Picture& p, const std::vector<uint8_t>& ref, int interpolation = 1)
{
    RigidResult r;
    r.code = MP_AlignRotate(1, nullptr, m.data(), p.data(), p.w, p.h, interpolation, 0, 0.1f, 0, &r.before, &r.after,
                            &r.crop[0], &r.crop[1], &r.crop[2], &r.crop[3], ref.data());
    return r;
}

RigidResult zoom(const Picture& m, Picture& p, const std::vector<uint8_t>& ref, int interpolation = 1)
{
    RigidResult r;
    r.code = MP_AlignZoom(1, nullptr, m.data(), p.data(), p.w, p.h, interpolation, 0, 0.1f, 0, &r.before, &r.after,
                          &r.crop[0], &r.crop[1], &r.crop[2], &r.crop[3], ref.data());
    return r;
}

// The master's content turned by `degrees` about the picture centre: the search maps
// destination (x, y) to source c + Rot(angle)((x, y) - c), so the exposure holds the
// master's pixel (x, y) at that source position.
Picture rotated(int w, int h, double degrees)
{
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    const double cx = w * 0.5, cy = h * 0.5;
    return render(w, h, [&](double x, double y, double& u, double& v) {
        u = cx + (x - cx) * c + (y - cy) * s;
        v = cy - (x - cx) * s + (y - cy) * c;
    });
}

// The master's content scaled so that source c + f (x - c) holds master pixel x.
Picture scaled(int w, int h, double f)
{
    const double cx = w * 0.5, cy = h * 0.5;
    return render(w, h, [&](double x, double y, double& u, double& v) {
        u = cx + (x - cx) / f;
        v = cy + (y - cy) / f;
    });
}

// Crop values of a rotation about the centre, as the search writes them.
void rotationCrop(int w, int h, double degrees, int crop[4])
{
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    const double cx = w * 0.5, cy = h * 0.5;
    auto px = [&](double x, double y) { return cx + (x - cx) * c - (y - cy) * s; };
    auto py = [&](double x, double y) { return cy + (x - cx) * s + (y - cy) * c; };
    crop[0] = std::max(0, static_cast<int>(std::max(px(0, 0), px(0, h))));
    crop[2] = std::min(w, static_cast<int>(std::min(px(w, 0), px(w, h))));
    crop[1] = std::max(0, static_cast<int>(std::max(py(0, 0), py(w, 0))));
    crop[3] = std::min(h, static_cast<int>(std::min(py(0, h), py(w, h))));
}

// Mean difference to the master of the master moved by one pixel: a picture closer to
// the master than this is aligned to within about a pixel, which is the precision of
// the centre and angle grids (a centre step of h / 6 at 1.25 degrees moves the
// picture by about one pixel).
double onePixelError(const Picture& m, int border)
{
    const Picture moved = render(m.w, m.h, [](double x, double y, double& u, double& v) {
        u = x + 1;
        v = y;
    });
    return meanDifference(moved, m, border, border, m.w - border, m.h - border);
}

} // namespace

TEST(AlignRotate, MatcherScoresTheTrueAngleHighest)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(200, 160);
    const std::vector<uint8_t> ref = reference(m);
    const Picture p = rotated(200, 160, 2.0);
    const std::vector<uint8_t> bm = reference(p);
    std::vector<float> table(2 * MP_ALIGN_COLUMN_TABLE);
    const float a = static_cast<float>(2.0 * kPi / 180.0);
    const float atTruth = MP_calcMTBMatchRotated(table.data(), ref.data(), bm.data(), 200, 160, a, 100, 80, 0);
    EXPECT_GT(atTruth, 0.9f);
    EXPECT_GT(atTruth, MP_calcMTBMatchRotated(table.data(), ref.data(), bm.data(), 200, 160, 0, 100, 80, 0) + 0.1f);
    EXPECT_GT(atTruth, MP_calcMTBMatchRotated(table.data(), ref.data(), bm.data(), 200, 160, -a, 100, 80, 0) + 0.1f);
    // Without a table the scores are the same; a candidate that cannot beat `best`
    // stops early and scores lower.
    EXPECT_EQ(MP_calcMTBMatchRotated(table.data(), ref.data(), bm.data(), 200, 160, a, 100, 80, 0),
              MP_calcMTBMatchRotated(nullptr, ref.data(), bm.data(), 200, 160, a, 100, 80, 0));
    EXPECT_LT(MP_calcMTBMatchRotated(table.data(), ref.data(), bm.data(), 200, 160, -a, 100, 80, 0.99f), atTruth);

    std::vector<int> columns(MP_ALIGN_COLUMN_TABLE);
    const Picture z = scaled(200, 160, 1.03);
    const std::vector<uint8_t> zb = reference(z);
    const float zTruth = MP_calcMTBMatchZoomed(columns.data(), ref.data(), zb.data(), 200, 160, 1.03f, 100, 80, 0);
    EXPECT_GT(zTruth, 0.9f);
    EXPECT_GT(zTruth, MP_calcMTBMatchZoomed(columns.data(), ref.data(), zb.data(), 200, 160, 1.0f, 100, 80, 0) + 0.1f);
    EXPECT_EQ(zTruth, MP_calcMTBMatchZoomed(nullptr, ref.data(), zb.data(), 200, 160, 1.03f, 100, 80, 0));
}

TEST(AlignRotate, FindsKnownAnglesAndSetsTheCrop)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(320, 240);
    const std::vector<uint8_t> ref = reference(m);
    // Angles on the quality-1 grid (n = 10, A = 5 degrees): (a / 10)^2 * 5.
    const double pixel = onePixelError(m, 40);
    for (double degrees : {1.25, -0.8, 3.2}) {
        Picture p = rotated(m.w, m.h, degrees);
        const RigidResult r = rotate(m, p, ref);
        ASSERT_EQ(r.code, MP_SUCCESS) << degrees;
        EXPECT_GT(r.after, 0.9f) << degrees;
        int crop[4];
        rotationCrop(m.w, m.h, degrees, crop);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(r.crop[i], crop[i], 1) << degrees << " crop " << i;
        EXPECT_LT(meanDifference(p, m, 40, 40, m.w - 40, m.h - 40), pixel) << degrees;
    }
}

TEST(AlignRotate, NearestReadsAlsoAlign)
{
    MP_UI_SetAlignQuality(0);
    const Picture m = master(240, 180);
    const std::vector<uint8_t> ref = reference(m);
    Picture p = rotated(m.w, m.h, 1.0); // (a / 8)^2 * 4 at a = 4
    const RigidResult r = rotate(m, p, ref, 0);
    ASSERT_EQ(r.code, MP_SUCCESS);
    EXPECT_LT(meanDifference(p, m, 30, 30, m.w - 30, m.h - 30), onePixelError(m, 30) * 1.2);
    MP_UI_SetAlignQuality(1);
}

TEST(AlignZoom, FindsKnownFactors)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(320, 240);
    const std::vector<uint8_t> ref = reference(m);
    struct Case {
        double factor;
    } cases[] = {{1.02}, {1.0375}, {0.97}};
    const double pixel = onePixelError(m, 40);
    for (const Case& c : cases) {
        Picture p = scaled(m.w, m.h, c.factor);
        const RigidResult r = zoom(m, p, ref);
        ASSERT_EQ(r.code, MP_SUCCESS) << c.factor;
        EXPECT_GT(r.after, 0.9f);
        EXPECT_LT(meanDifference(p, m, 40, 40, m.w - 40, m.h - 40), pixel) << c.factor;
        if (c.factor > 1.0) {
            // About the centre: left = trunc(w/2 (f - 1)), right = w - trunc(w/2 (f - 1)).
            const int border = static_cast<int>(m.w * 0.5 * (c.factor - 1.0));
            const int borderY = static_cast<int>(m.h * 0.5 * (c.factor - 1.0));
            EXPECT_NEAR(r.crop[0], border, 1);
            EXPECT_NEAR(r.crop[2], m.w - border, 1);
            EXPECT_NEAR(r.crop[1], borderY, 1);
            EXPECT_NEAR(r.crop[3], m.h - borderY, 1);
        } else {
            // A reduction leaves the crop values as the caller set them.
            EXPECT_EQ(r.crop[0], -99);
            EXPECT_EQ(r.crop[1], -98);
            EXPECT_EQ(r.crop[2], -97);
            EXPECT_EQ(r.crop[3], -96);
        }
    }
}

TEST(AlignRotate, ResultCodes)
{
    MP_UI_SetAlignQuality(0);
    const Picture m = master(160, 120);
    const std::vector<uint8_t> ref = reference(m);
    for (auto search : {rotate, zoom}) {
        // Equal to the master.
        Picture same = m;
        RigidResult r = search(m, same, ref, 1);
        EXPECT_EQ(r.code, MP_NOALIGNMENTNEEDED);
        EXPECT_GE(r.before, 0.99f);
        EXPECT_EQ(same.px, m.px);

        // Black and white carry no information; a constant middle grey passes the
        // test of these searches, finds nothing to turn and leaves the crop alone.
        for (uint16_t v : {uint16_t{0}, uint16_t{65535}}) {
            Picture flat = constant(m.w, m.h, v, v, v);
            EXPECT_EQ(search(m, flat, ref, 1).code, MP_NOINFORMATION) << v;
        }
        Picture grey = constant(m.w, m.h, 30000, 30000, 30000);
        const Picture greyOriginal = grey;
        r = search(m, grey, ref, 1);
        EXPECT_NE(r.code, MP_NOINFORMATION);
        EXPECT_NE(r.code, MP_SUCCESS);
        EXPECT_EQ(grey.px, greyOriginal.px);
        EXPECT_EQ(r.crop[0], -99);

        // A shifted exposure has no rotation or scale to find near the identity that
        // beats it: no improvement, picture and crop untouched, before written.
        Picture shifted = render(m.w, m.h, [](double x, double y, double& u, double& v) {
            u = x + 31;
            v = y - 23;
        });
        const Picture shiftedOriginal = shifted;
        r = search(m, shifted, ref, 1);
        if (r.code != MP_SUCCESS) {
            EXPECT_EQ(r.code, MP_NOIMPROVEMENT);
            EXPECT_GE(r.before, 0.0f);
            EXPECT_EQ(shifted.px, shiftedOriginal.px);
            EXPECT_EQ(r.crop[0], -99);
        }
    }
    MP_UI_SetAlignQuality(1);
}

TEST(AlignRotate, ErrorPathsAndTinyPictures)
{
    MP_UI_SetAlignQuality(1);
    const Picture m = master(64, 48);
    const std::vector<uint8_t> ref = reference(m);
    Picture p = rotated(64, 48, 1.25);
    for (auto fn : {MP_AlignRotate, MP_AlignZoom}) {
        float before = -1, after = -1;
        int l = 5, t = 5, r = 5, b = 5;
        EXPECT_EQ(fn(1, nullptr, nullptr, p.data(), 64, 48, 1, 0, 0, 0, &before, &after, &l, &t, &r, &b, ref.data()),
                  MP_ZEROPOINTER);
        EXPECT_EQ(fn(1, nullptr, m.data(), nullptr, 64, 48, 1, 0, 0, 0, &before, &after, &l, &t, &r, &b, ref.data()),
                  MP_ZEROPOINTER);
        EXPECT_EQ(fn(1, nullptr, m.data(), p.data(), 64, 48, 1, 0, 0, 0, &before, &after, &l, &t, &r, &b, nullptr),
                  MP_OUTOFMEMORY);
        EXPECT_EQ(fn(1, nullptr, m.data(), p.data(), 64, -1, 1, 0, 0, 0, &before, &after, &l, &t, &r, &b, ref.data()),
                  MP_NOINFORMATION);
        EXPECT_EQ(l, 5);
        EXPECT_EQ(before, -1.0f);
    }
    for (int size : {1, 2, 3, 4, 5, 7}) {
        const Picture tm = master(size, size);
        const std::vector<uint8_t> tref = reference(tm);
        for (auto search : {rotate, zoom}) {
            Picture tp = rotated(size, size, 20.0);
            const Picture original = tp;
            const RigidResult r = search(tm, tp, tref, 1);
            if (r.code != MP_SUCCESS) {
                EXPECT_EQ(tp.px, original.px) << size;
            }
        }
    }
}
