/*
 * Checks calculations on the parameter record: the number of geometry sets in use, the kernel
 * widths for a radius and the spline value at a point, as well as the names of the calculation
 * modes. The record tests start from a zeroed heap record, set a few fields and compare the result
 * with worked numbers. Kernel widths are also compared with a double-precision formula, within a
 * tolerance of 2.
 */
#include "engine/core/mp_types.h"
#include "engine_fixture.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<MP_Params> zeroParams()
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    return p;
}

TEST(ParamsRecord, GeometryNeededIsOneMoreThanLastActiveSet)
{
    auto p = zeroParams();
    EXPECT_EQ(MP_calcGeometryNeeded(*p, 6), 0);
    // A set is 8 floats, so index 8 * 5 makes set 5 the last one in use and the count 6. Filling
    // set 2 below it changes nothing; filling set 31 raises the count to 32.
    p->p[6][8 * 5] = 1.0f;
    EXPECT_EQ(MP_calcGeometryNeeded(*p, 6), 6);
    p->p[6][8 * 2] = 2.0f;
    EXPECT_EQ(MP_calcGeometryNeeded(*p, 6), 6);
    p->p[6][8 * 31] = 1.0f;
    EXPECT_EQ(MP_calcGeometryNeeded(*p, 6), 32);
    EXPECT_EQ(MP_calcGeometryNeeded(*p, -1), 0);
    EXPECT_EQ(MP_calcGeometryNeeded(*p, 10), 0);
}

// Straightforward double-precision reference of the superquadric half-width.
int referenceWidth(int r, float e, int i)
{
    // Radius 0 is divided as 1, which avoids 0 / 0 at the centre. For r = 4, e = 2, i = 2: q =
    // 0.5, s = 0.5, w = 2, and the even width becomes 3.
    const double c = r < 1 ? 1.0 : r;
    const double q = std::pow(i / c, 2.0 / e);
    const double s = q >= 1.0 ? 0.0 : std::pow(1.0 - q, e / 2.0);
    int w = static_cast<int>(r * s);
    return (w % 2 == 0) ? w + 1 : w;
}

TEST(ParamsRecord, KernelWidthsWorkedRadii)
{
    struct Case {
        int r;
        float e;
        int centre;
    };
    const Case cases[] = {{1, 2.0f, 1}, {4, 2.0f, 5}, {0, 2.0f, 1}, {5, 4.0f, 5}, {500, 4.0f, 501}};
    for (const Case& c : cases) {
        auto p = zeroParams();
        p->kernel_exponent = c.e;
        MP_calcKernelWidths(c.r, p.get());
        EXPECT_EQ(p->lx[500], c.centre) << "r=" << c.r;
        EXPECT_EQ(p->lx[500 + c.r], 1) << "r=" << c.r;
        EXPECT_EQ(p->lx[500 - c.r], 1) << "r=" << c.r;
    }
    auto p = zeroParams();
    p->kernel_exponent = 2.0f;
    MP_calcKernelWidths(1, p.get());
    EXPECT_EQ(p->lx[499], 1);
    EXPECT_EQ(p->lx[500], 1);
    EXPECT_EQ(p->lx[501], 1);
}

TEST(ParamsRecord, KernelWidthsMatchReferenceAndAreSymmetric)
{
    for (float e : {0.5f, 2.0f, 4.0f, 7.0f}) {
        for (int r : {3, 17, 49, 120}) {
            auto p = zeroParams();
            p->kernel_exponent = e;
            MP_calcKernelWidths(r, p.get());
            for (int i = 0; i <= r; ++i) {
                EXPECT_EQ(p->lx[500 + i], p->lx[500 - i]);
                EXPECT_EQ(p->lx[500 + i] % 2, 1);
                // Single precision may move a width across a whole number near the rim.
                EXPECT_NEAR(p->lx[500 + i], referenceWidth(r, e, i), 2) << "r=" << r << " e=" << e << " i=" << i;
            }
        }
    }
}

TEST(ParamsRecord, KernelWidthsOutOfRangeLeaveRecordUntouched)
{
    auto p = zeroParams();
    p->kernel_exponent = 2.0f;
    // The marker fills entries 0 to 1000; radius 501 would need index 500 + 501 = 1001, one past
    // them.
    for (int i = 0; i < 1001; ++i)
        p->lx[i] = 77;
    MP_calcKernelWidths(501, p.get());
    MP_calcKernelWidths(-1, p.get());
    for (int i = 0; i < 1001; ++i)
        ASSERT_EQ(p->lx[i], 77);
    // A smaller radius leaves entries beyond its window as they were.
    MP_calcKernelWidths(3, p.get());
    EXPECT_EQ(p->lx[504], 77);
    EXPECT_EQ(p->lx[496], 77);
}

TEST(ParamsRecord, SplineCoefficientSegments)
{
    auto p = zeroParams();
    // Segment 1 from 0: v = t; segment 2 from 0.5: v = 0.25 + t^3
    p->xp[1] = 0.0f;
    p->b[1] = 1.0f;
    // Segments 2 to 6 share the start 0.5, so at 0.75 t is 0.25 and the value 0.25 + 0.015625.
    for (int k = 2; k <= 6; ++k) {
        p->xp[k] = 0.5f;
        p->a[k] = 0.25f;
        p->d[k] = 1.0f;
    }
    EXPECT_FLOAT_EQ(MP_evalSplineCoefficients(*p, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(MP_evalSplineCoefficients(*p, 0.75f), 0.25f + 0.25f * 0.25f * 0.25f);
    // Changing segment 6 alone moves the result, so the last segment is the one in use; the sum
    // above 5 is cut to 1.
    p->a[6] = 5.0f;
    EXPECT_FLOAT_EQ(MP_evalSplineCoefficients(*p, 0.75f), 1.0f);
}

TEST(ParamsRecord, CalcModeNames)
{
    EXPECT_STREQ(MP_CalcModeName(0), "none");
    EXPECT_STREQ(MP_CalcModeName(1), "CPU");
    EXPECT_STREQ(MP_CalcModeName(2), "OCL_CPU");
    EXPECT_STREQ(MP_CalcModeName(3), "OCL_GPU");
}

} // namespace
