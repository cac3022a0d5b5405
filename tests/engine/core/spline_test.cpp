// Curve splines: the six-point members, the record's coefficients, the curve
// table, the n-point solve, and the two mended faults (coincident nodes, point
// count bound).

#include "engine/core/mp_spline.h"
#include "engine/core/mp_tasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

TEST(Spline, DiagonalCurveIsTheIdentityTable)
{
    const float xs[6] = {-0.01f, 0.2f, 0.4f, 0.6f, 0.8f, 1.01f};
    const float ys[6] = {-0.01f, 0.2f, 0.4f, 0.6f, 0.8f, 1.01f};
    std::vector<float> table(65536, -1.0f);
    MP_calcSplineTable(0, 65536, table.data(), xs, ys);
    for (int i = 0; i < 65536; i += 97)
        EXPECT_NEAR(table[i], i / 65535.0, 2e-6) << i;
    EXPECT_NEAR(table[65535], 1.0, 2e-6);
}

TEST(Spline, FlatCurveAndEnds)
{
    const float xs[6] = {0.0f, 0.1f, 0.3f, 0.5f, 0.9f, 1.0f};
    const float flat[6] = {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f};
    for (float x : {-1.0f, 0.0f, 0.37f, 1.0f, 2.0f})
        EXPECT_EQ(MP_cubicSpline(x, xs, flat, 0), 0.4f);
    std::vector<float> table(65536);
    MP_calcSplineTable(0, 65536, table.data(), xs, flat);
    for (int i = 0; i < 65536; i += 4099)
        EXPECT_NEAR(table[i], 0.4f, 1e-6f);

    const float ys[6] = {0.0f, 0.3f, 0.2f, 0.7f, 0.6f, 0.9f};
    EXPECT_EQ(MP_cubicSpline(1.01f, xs, ys, 0), 0.9f); // at and beyond the end node: y5
    EXPECT_EQ(MP_cubicSpline(5.0f, xs, ys, 1), 0.9f);
}

TEST(Spline, OvershootIsClampedOnlyWhenAsked)
{
    const float xs[6] = {0.0f, 0.45f, 0.5f, 0.55f, 0.6f, 1.0f};
    const float ys[6] = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float peak = 0.0f;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, MP_cubicSpline(i / 1000.0f, xs, ys, 0));
    EXPECT_GT(peak, 1.0f);
    std::vector<float> table(65536);
    MP_calcSplineTable(0, 65536, table.data(), xs, ys);
    for (float v : table) {
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Spline, CoefficientsReproduceTheCurveAndBandsJoin)
{
    const float xs[6] = {0.0f, 0.15f, 0.35f, 0.6f, 0.8f, 1.0f};
    const float ys[6] = {0.05f, 0.2f, 0.5f, 0.55f, 0.85f, 0.95f};
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    MP_calcSplineCoefficients(xs, ys, &params);
    EXPECT_EQ(params.xp[0], -0.02f);
    EXPECT_EQ(params.xp[1], -0.01f);
    EXPECT_EQ(params.xp[6], 1.01f);
    EXPECT_EQ(params.a[6], 0.95f);
    EXPECT_EQ(params.b[6], 0.0f);
    for (int i = 0; i <= 100; ++i) {
        const float x = i / 100.0f;
        EXPECT_NEAR(MP_evalSplineCoefficients(params, x), MP_cubicSpline(x, xs, ys, 1), 2e-6f) << x;
    }
    // A table filled in bands equals one filled at once.
    std::vector<float> whole(65536), banded(65536);
    MP_calcSplineTable(0, 65536, whole.data(), xs, ys);
    MP_calcSplineTable(0, 10000, banded.data(), xs, ys);
    MP_calcSplineTable(10000, 40001, banded.data(), xs, ys);
    MP_calcSplineTable(40001, 65536, banded.data(), xs, ys);
    EXPECT_EQ(whole, banded);
}

// Every entry lies on the segment of the largest node position at or below it, so
// the table is the curve itself, whatever order the inner points stand in and
// wherever the bands that fill it start (one band per task: 1, 3 or 8 tasks).
TEST(Spline, TableEntriesTakeTheirOwnSegmentInEveryBand)
{
    const float ys[6] = {0.1f, 0.35f, 0.5f, 0.3f, 0.8f, 0.9f};
    const float unsorted[6] = {0.0f, 0.6f, 0.2f, 0.8f, 0.4f, 1.0f};
    const float sorted[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (const float* xs : {unsorted, sorted}) {
        for (int tasks : {1, 3, 8}) {
            SCOPED_TRACE(::testing::Message() << (xs == sorted ? "sorted" : "unsorted") << ", " << tasks << " bands");
            std::vector<float> table(65536, -1.0f);
            int begin = 0;
            for (int j = 1; j <= tasks; ++j) {
                const int end = MP_BandEnd(j, tasks, 65536);
                MP_calcSplineTable(begin, end, table.data(), xs, ys);
                begin = end;
            }
            int wrong = 0;
            for (int i = 0; i < 65536; ++i) {
                const float x = static_cast<float>(i) * (65537.0f / 4294967296.0f);
                if (table[i] != MP_cubicSpline(x, xs, ys, 1) && ++wrong <= 3)
                    ADD_FAILURE() << "entry " << i << ": " << table[i] << " vs " << MP_cubicSpline(x, xs, ys, 1);
            }
            EXPECT_EQ(wrong, 0);
        }
    }
    // Entry 13107 (x = 0.2) on unsorted nodes: the segment of node x = 0.2, not of 0.6.
    std::vector<float> table(65536);
    MP_calcSplineTable(8192, 16384, table.data(), unsorted, ys);
    const float at = MP_cubicSpline(13107.0f * (65537.0f / 4294967296.0f), unsorted, ys, 1);
    EXPECT_EQ(table[13107], at);
}

TEST(Spline, CoincidentNodesGiveAFiniteCurve)
{
    const float xs[6] = {0.0f, 0.3f, 0.3f, 0.6f, 0.6f, 1.0f};
    const float ys[6] = {0.0f, 0.2f, 0.5f, 0.6f, 0.9f, 1.0f};
    std::vector<float> table(65536);
    MP_calcSplineTable(0, 65536, table.data(), xs, ys);
    for (float v : table)
        ASSERT_TRUE(std::isfinite(v));
    for (int i = 0; i <= 100; ++i)
        EXPECT_TRUE(std::isfinite(MP_cubicSpline(i / 100.0f, xs, ys, 0))) << i;
    MP_Params params;
    MP_calcSplineCoefficients(xs, ys, &params);
    for (int k = 0; k < 7; ++k)
        EXPECT_TRUE(std::isfinite(params.b[k]) && std::isfinite(params.c[k]) && std::isfinite(params.d[k])) << k;
    // All four inner points on one x.
    const float same[6] = {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f};
    MP_calcSplineTable(0, 65536, table.data(), same, ys);
    for (float v : table)
        ASSERT_TRUE(std::isfinite(v));

    const float px[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    const float py[4] = {0.0f, 0.4f, 0.6f, 1.0f};
    std::vector<float> out(101);
    MP_calcSplineSolve(0.0f, 1.0f, 100, out.data(), 4, px, py);
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(Spline, SolveSamplesEvenlyAndClampsBelowZero)
{
    // A natural spline through a dip below 0: those samples become 0; no upper bound.
    const float xs[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float ys[5] = {0.5f, -0.2f, 0.5f, 1.4f, 0.3f};
    std::vector<float> out(65537, -7.0f);
    MP_calcSplineSolve(0.0f, 1.0f, 65535, out.data(), 5, xs, ys);
    EXPECT_EQ(out[65536], -7.0f); // count + 1 values written, no more
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_EQ(out[16384], 0.0f);
    float top = 0.0f;
    for (int i = 0; i <= 65535; ++i) {
        ASSERT_GE(out[i], 0.0f);
        top = std::max(top, out[i]);
    }
    EXPECT_GT(top, 1.0f);
    // Beyond the last node: the last node's value.
    std::vector<float> tail(11);
    MP_calcSplineSolve(1.0f, 2.0f, 10, tail.data(), 5, xs, ys);
    for (float v : tail)
        EXPECT_NEAR(v, 0.3f, 1e-6f);
}

TEST(Spline, SolveUsesAtMostItsPointCapacity)
{
    // 1000 points: only the first 501 take part, and nothing is written past the end.
    std::vector<float> xs(1000), ys(1000);
    for (int j = 0; j < 1000; ++j) {
        xs[j] = j / 999.0f;
        ys[j] = j < 501 ? 0.25f : 0.75f;
    }
    std::vector<float> capped(201), first(201);
    MP_calcSplineSolve(0.0f, 1.0f, 200, capped.data(), 1000, xs.data(), ys.data());
    MP_calcSplineSolve(0.0f, 1.0f, 200, first.data(), MP_SPLINE_SOLVE_MAX_POINTS, xs.data(), ys.data());
    EXPECT_EQ(capped, first);
    EXPECT_NEAR(capped[200], 0.25f, 1e-6f);
    std::vector<float> none(3, -1.0f);
    MP_calcSplineSolve(0.0f, 1.0f, 2, none.data(), 0, xs.data(), ys.data());
    EXPECT_EQ(none[0], -1.0f);
}

} // namespace
