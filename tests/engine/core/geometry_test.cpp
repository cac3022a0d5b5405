// Selective geometry masks: preparation, row lists, mask values at chosen pixels
// against a computation written from the set formulas, directions, panorama wrap,
// a repeated preparation, and a refused table request.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_geometry_tables.h"
#include "tests/engine/core/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Checks the selective geometry masks, in which sets of eight floats in one parameter row add or
// cut away soft shapes. A test writes its sets into the row, runs the preparation and then reads
// the mask by pixel or by row. The preparation fills index lists in the parameters and tables
// shared by the whole process, so it must run again after a change of sets, picture size or
// panorama mode. Expected values come from hand-chosen pixels, from a separate computation of the
// formulas, or from comparing the row forms with the per-pixel form.
constexpr int kRow = 6;

// The fields are in the order in which they are stored in the parameter row. Direction 1 adds and
// 2 subtracts; sx and sy are half extents and cx and cy the centre, as fractions of the picture's
// width and height.
struct Set {
    float direction, sx, sy, softness, shape, opacity, cx, cy;
};

class Geometry : public ::testing::Test {
protected:
    // Zeroed parameters leave each set with direction 0, which is inactive. The panorama mode
    // outlives a test, so it is reset here and again in TearDown.
    void SetUp() override
    {
        std::memset(&params, 0, sizeof(params));
        MP_UI_SetPanoramaMode(0);
    }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
    // Set i takes the floats 8 * i to 8 * i + 7 of the row. The mask does not follow until the
    // next preparation.
    void put(int i, const Set& s)
    {
        float* v = params.p[kRow] + 8 * i;
        const float values[8] = {s.direction, s.sx, s.sy, s.softness, s.shape, s.opacity, s.cx, s.cy};
        std::memcpy(v, values, sizeof(values));
    }
    float at(int x, int y) const { return MP_calcGeometryMethodOpacity(x, y, w, h, kRow, &params); }
    std::vector<float> mask() const
    {
        std::vector<float> m;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m.push_back(at(x, y));
        return m;
    }
    MP_Params params;
    int w = 100;
    int h = 100;
};

// The mask value of one set at a pixel, from the set formulas.
float referenceProfile(const Set& s, int w, int h, int x, int y)
{
    // The 0.001 keeps the divisor above zero for a set of size 0. A size of 0.5 on 100 columns
    // gives a half width of 50.05 pixels.
    const float kx = 1.0f / ((0.001f + 0.999f * s.sx) * static_cast<float>(w));
    const float ky = 1.0f / ((0.001f + 0.999f * s.sy) * static_cast<float>(h));
    // Softness 0 gives an exponent of 2 and softness 1 one of 0.001, which keeps nearly the full
    // value right up to the edge.
    const float soft = 0.001f + (1.0f - s.softness) * 1.999f;
    const float l = 0.001f + 0.999f * s.shape;
    // The exponent shapes the outline: shape 0 gives about 1 (a diamond), 0.5 about 2 (an ellipse)
    // and 1 gives 18 (almost a rectangle). Both branches meet at 2 for l = 0.5.
    const float m = l < 0.5f ? 2.0f * l + 1.0f : ((l - 0.5f) * 8.0f) * ((l - 0.5f) * 8.0f) + 2.0f;
    // Distances are fixed-point numbers with 2^28 as the edge of the shape. Anything farther out
    // gets 2^29, and two of those still add up within 32 bits.
    auto term = [m](float d) {
        return d <= 1.0f ? static_cast<int32_t>(std::pow(d, m) * 268435456.0f) : int32_t(536870912);
    };
    const int32_t tx = term(std::fabs(static_cast<float>(x) - static_cast<float>(w) * s.cx) * kx);
    const int32_t ty = term(std::fabs(static_cast<float>(y) - static_cast<float>(h) * s.cy) * ky);
    // Minus one marks a pixel outside the set, which callers can tell from a pixel inside whose
    // value is 0.
    if (tx > 0x0FFFFFFF || tx + ty > 0x0FFFFFFF)
        return -1.0f;
    // The shift turns the sum, below 2^28, into one of 16384 steps, from 0 at the centre to 16383
    // at the edge. The expected value needs the same coarse steps to agree with the engine.
    const int a = (tx + ty) >> 14;
    const float base = 1.0f - std::pow(static_cast<float>(a) / 16383.0f, 1.0f / (0.08f * m + 0.92f));
    return std::pow(base, soft) * s.opacity;
}

TEST_F(Geometry, NoActiveSetGivesFullMask)
{
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    EXPECT_EQ(params.geometry_needed, 0);
    EXPECT_EQ(params.geometry_addam, 0);
    EXPECT_EQ(params.geometry_subam, 0);
    for (int y : {0, 37, 99})
        for (int x : {0, 50, 99})
            EXPECT_EQ(at(x, y), 1.0f);
}

TEST_F(Geometry, AdditiveSubtractiveAndOpacityCases)
{
    // Both half extents are 50.05 pixels, so the corner is almost a full distance away on each
    // axis. The two terms add up to nearly 2, which puts the corner outside the diamond.
    const Set centred{1, 0.5f, 0.5f, 0, 0, 1, 0.5f, 0.5f};
    struct Case {
        std::vector<Set> sets;
        float centre, corner;
    };
    // With only subtractive sets the mask starts from full effect, hence 0 at the centre and 1 in
    // the corner.
    Set sub = centred;
    sub.direction = 2;
    Set half = centred;
    half.opacity = 0.5f;
    Set faint = centred;
    faint.opacity = 0.002f;
    const Case cases[] = {
        {{centred}, 1.0f, 0.0f},
        {{sub}, 0.0f, 1.0f},
        {{centred, sub}, 0.0f, 0.0f},  // cancel below 0.0025
        {{half}, 0.5f, 0.0f},
        {{faint}, 0.0f, 0.0f},         // 0.002 counts as nothing
        {{half, centred}, 1.0f, 0.0f}, // overlapping sets of one kind take the maximum
    };
    for (const Case& c : cases) {
        std::memset(&params, 0, sizeof(params));
        for (size_t i = 0; i < c.sets.size(); ++i)
            put(static_cast<int>(i), c.sets[i]);
        ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
        EXPECT_FLOAT_EQ(at(50, 50), c.centre);
        EXPECT_FLOAT_EQ(at(0, 0), c.corner);
        float top = 0.0f;
        for (float v : mask())
            top = std::max(top, v);
        EXPECT_LE(top, std::max(c.centre, c.corner) + 1e-6f);
    }
}

TEST_F(Geometry, MaskAtChosenPixelsFollowsTheSetFormulas)
{
    // Unequal sides reveal a mix-up of width and height that a square picture would hide.
    w = 160;
    h = 90;
    const Set a{1, 0.3f, 0.4f, 0.6f, 0.8f, 0.9f, 0.4f, 0.45f};
    const Set b{1, 0.2f, 0.2f, 0.2f, 0.3f, 0.7f, 0.6f, 0.6f};
    const Set c{2, 0.1f, 0.15f, 0.5f, 0.5f, 0.8f, 0.45f, 0.5f};
    put(0, a);
    put(3, b);
    put(7, c);
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    EXPECT_EQ(params.geometry_needed, 8); // one more than the last active set
    EXPECT_EQ(params.geometry_addam, 2);
    EXPECT_EQ(params.geometry_addidx[0], 0);
    EXPECT_EQ(params.geometry_addidx[1], 3);
    EXPECT_EQ(params.geometry_subam, 1);
    EXPECT_EQ(params.geometry_subidx[0], 7);
    int inside = 0;
    for (int y = 0; y < h; y += 7) {
        for (int x = 0; x < w; x += 11) {
            // Overlapping additive sets take the larger value. Minus one from both means that
            // neither reaches the pixel, and it counts as 0.
            float add = std::max(referenceProfile(a, w, h, x, y), referenceProfile(b, w, h, x, y));
            const float cut = referenceProfile(c, w, h, x, y);
            if (add < 0.0f)
                add = 0.0f;
            float v = cut >= 0.0f ? add - cut : add;
            v = v < 0.0025f ? 0.0f : (v > 1.0f ? 1.0f : v);
            inside += v > 0.0f;
            EXPECT_FLOAT_EQ(at(x, y), v) << x << "," << y;
        }
    }
    // Guards against a sample that misses the shapes and compares nothing but zeros.
    EXPECT_GT(inside, 10);
    // The row form gives the per-pixel values, also for rows cut into pieces.
    std::vector<float> row(static_cast<size_t>(w));
    // The row form writes its first value at the pointer it is given, whatever the start column,
    // so the second piece passes row.data() + 70.
    for (int y = 0; y < h; ++y) {
        MP_calcGeometryRowOpacity(y, 0, 70, &params, row.data());
        MP_calcGeometryRowOpacity(y, 70, w - 70, &params, row.data() + 70);
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(row[static_cast<size_t>(x)], at(x, y)) << x << "," << y;
    }
}

TEST_F(Geometry, RowListsHoldTheSetsThatReachARow)
{
    // The half height is 20.08 rows around row 50, which covers rows 30 to 70. The second set
    // reaches 10.09 rows around row 90, so rows 50 and 90 each see one of the two and row 5 sees
    // neither.
    put(2, {1, 0.5f, 0.2f, 0, 0.5f, 1, 0.5f, 0.5f});
    put(5, {2, 0.5f, 0.1f, 0, 0.5f, 1, 0.5f, 0.9f});
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    const MP_GeometryTables& t = g_GeometryTables;
    // Each row owns MP_GEOMETRY_SETS entries in the list, and the count tells how many of them are
    // valid. An entry is the set's position in the parameter row, here 2.
    EXPECT_EQ(t.addRowCount[50], 1);
    EXPECT_EQ(t.addRowList[50 * MP_GEOMETRY_SETS], 2);
    EXPECT_EQ(t.subRowCount[50], 0);
    EXPECT_EQ(t.addRowCount[5], 0);
    EXPECT_EQ(t.subRowCount[90], 1);
    EXPECT_EQ(t.subRowList[90 * MP_GEOMETRY_SETS], 5);
    EXPECT_EQ(t.addRowCount[90], 0);
}

TEST_F(Geometry, OtherDirectionsAreCountedButJoinNoList)
{
    put(1, {3, 0.5f, 0.5f, 0, 0, 1, 0.5f, 0.5f});
    put(4, {1, 0.2f, 0.2f, 0, 0, 1, 0.2f, 0.2f});
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    EXPECT_EQ(MP_GeometryActiveSets(), 2);
    EXPECT_EQ(params.geometry_needed, 5);
    EXPECT_EQ(params.geometry_addam, 1);
    EXPECT_EQ(params.geometry_subam, 0);
    // This pixel is the centre of the set with direction 3 and lies 30 pixels from the additive
    // set on both axes, beyond its reach of about 20.
    EXPECT_EQ(at(50, 50), 0.0f); // only the additive set counts
    EXPECT_GT(at(20, 20), 0.9f);
}

TEST_F(Geometry, PanoramaWrapsColumnsOnly)
{
    // The centre is at column 2 with a half width of 10.09 columns. Column 99 is 97 columns away
    // directly, but only 3 across the picture's edge.
    put(0, {1, 0.1f, 0.1f, 0, 0.5f, 1, 0.02f, 0.5f});
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    EXPECT_EQ(at(99, 50), 0.0f);
    MP_UI_SetPanoramaMode(1);
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    EXPECT_GT(at(99, 50), 0.5f);
    EXPECT_GT(at(2, 50), 0.9f);
    EXPECT_EQ(at(99, 99), 0.0f); // rows do not wrap
    float row[100];
    MP_calcGeometryRowOpacity(50, 0, 100, &params, row);
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(row[x], at(x, 50)) << x;
}

TEST_F(Geometry, RepeatedPreparationGivesTheSameMaskAndKeepsTheRow)
{
    put(0, {1, 0.35f, 0.25f, 0.4f, 0.7f, 0.8f, 0.45f, 0.55f});
    put(9, {2, 0.1f, 0.1f, 0.1f, 0.2f, 1.0f, 0.5f, 0.5f});
    float row[MP_PARAM_ROW_LENGTH];
    std::memcpy(row, params.p[kRow], sizeof(row));
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    const std::vector<float> first = mask();
    EXPECT_EQ(std::memcmp(row, params.p[kRow], sizeof(row)), 0);
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    EXPECT_EQ(mask(), first);
    // Still one set of each kind: the second preparation has to start its lists afresh and not
    // append to them.
    EXPECT_EQ(params.geometry_addam, 1);
    EXPECT_EQ(params.geometry_subam, 1);
}

void* refuse(size_t) { return nullptr; }

TEST_F(Geometry, RefusedTablesAreReportedAndReadAsNoEffect)
{
    put(0, {1, 0.5f, 0.5f, 0, 0, 1, 0.5f, 0.5f});
    // Releases tables left by earlier preparations, so that the next one has to ask for memory and
    // meets the refusal.
    MP_calcGeometryFree();
    g_GeometryMalloc = &refuse;
    // A plain EXPECT lets the test go on after a failure. An ASSERT would return before the real
    // allocator is put back and leave the refusing one to the tests that follow.
    EXPECT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_OUTOFMEMORY);
    g_GeometryMalloc = &std::malloc;
    // Without tables the mask reads 0, no effect, and not the full 1 that a row without active
    // sets gives.
    EXPECT_EQ(at(50, 50), 0.0f);
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    EXPECT_EQ(at(50, 50), 1.0f);
}

TEST_F(Geometry, Avx2RowEqualsThePerPixelMask)
{
    if (!MP_CpuHasAVX2())
        GTEST_SKIP() << "no AVX2 on this processor";
    w = 263; // longer than one 256-column step of the row form, odd
    h = 61;
    struct Case {
        const char* name;
        std::vector<Set> sets;
        bool panorama;
    };
    const Set wide{1, 0.45f, 0.4f, 0.5f, 0.5f, 1.0f, 0.35f, 0.5f};
    const Set soft{1, 0.3f, 0.3f, 0.3f, 0.9f, 0.8f, 0.7f, 0.4f};
    const Set hole{2, 0.1f, 0.15f, 0.6f, 0.5f, 1.0f, 0.5f, 0.5f};
    const Set cornerAdd{1, 0.4f, 0.5f, 0.2f, 0.2f, 0.9f, 0.0f, 0.0f};
    const Set cornerSub{2, 0.3f, 0.3f, 0.0f, 0.6f, 0.7f, 1.0f, 1.0f};
    const Set beyond{1, 0.9f, 0.9f, 0.7f, 0.4f, 1.0f, 1.1f, -0.1f}; // centre outside the picture
    const Set edgeRight{1, 0.05f, 0.6f, 0.4f, 0.5f, 1.0f, 0.99f, 0.5f};
    const Case cases[] = {
        {"additive", {wide, soft}, false},
        {"subtractive", {hole, cornerSub}, false},
        {"overlapping", {wide, soft, hole, cornerAdd, cornerSub}, false},
        {"edges", {cornerAdd, cornerSub, beyond, edgeRight}, false},
        {"panorama", {edgeRight, cornerAdd, hole}, true},
    };
    std::vector<float> row(static_cast<size_t>(w));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&params, 0, sizeof(params));
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        // Spreads the sets over positions 1, 4, 7 and so on, so the index lists differ from a
        // plain count.
        for (size_t i = 0; i < c.sets.size(); ++i)
            put(static_cast<int>(3 * i + 1), c.sets[i]);
        ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
        int partial = 0;
        // The pieces start or stop at column 256, or run across it: 1 + 255 ends there, 256 + 7
        // begins there, and 3 + 257 crosses it.
        for (int y = 0; y < h; ++y) {
            // The whole row at once, then in pieces that start and end off the eight-column steps.
            for (const auto& [x0, n] : {std::pair{0, w}, std::pair{0, 1}, std::pair{1, 255}, std::pair{256, 7},
                                         std::pair{3, 257}, std::pair{w - 5, 5}}) {
                MP_calcGeometryRowOpacityAvx2(y, x0, n, &params, row.data());
                for (int k = 0; k < n; ++k) {
                    const float want = at(x0 + k, y);
                    uint32_t a, b;
                    // Compares bit patterns, which also tells 0 from -0; comparing the floats
                    // would treat them as equal.
                    std::memcpy(&a, &row[static_cast<size_t>(k)], 4);
                    std::memcpy(&b, &want, 4);
                    ASSERT_EQ(a, b) << "x " << x0 + k << " y " << y << " piece " << x0 << "+" << n;
                    // Counts only in the whole-row piece, so a pixel is not counted again for the
                    // shorter ones.
                    partial += x0 == 0 && n == w && want > 0.0f && want < 1.0f;
                }
            }
        }
        EXPECT_GT(partial, 100); // soft edges, not only 0 and 1
    }
}

} // namespace
