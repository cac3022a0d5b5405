// Picture rotation against a per-pixel computation of the mapping rule (sine table of
// one turn over 65536 entries, clamped or tiled bilinear reads), at the identity, a
// quarter turn and arbitrary angle, twist, zoom and centre; in place; edge sizes; the
// sine table itself; the wide row forms against the one-pixel form.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/core/rotate_rows.h"
#include "engine_fixture.h"
#include "picture_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kUnit = 65537.0f / 4294967296.0f;

const std::vector<float>& sineTable()
{
    static const std::vector<float> t = [] {
        std::vector<float> v(65536);
        for (int i = 0; i < 65536; ++i)
            v[i] = static_cast<float>(std::sin(i * (2.0 * 3.14159265358979323846 / 65536.0)));
        return v;
    }();
    return t;
}

// Bilinear read of the rule (cell floor, weights trunc(fraction * 16384)), clamped or
// tiled, as a float 0..1.
float readChannel(const std::vector<uint16_t>& p, int w, int h, float x, float y, int c, bool wrap)
{
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const long ix = static_cast<long>(fx0), iy = static_cast<long>(fy0);
    const int fx = static_cast<int>((x - fx0) * 16384.0f), fy = static_cast<int>((y - fy0) * 16384.0f);
    auto idx = [wrap](long i, int n) {
        return wrap ? static_cast<int>(((i % n) + n) % n) : static_cast<int>(i < 0 ? 0 : (i >= n ? n - 1 : i));
    };
    auto v = [&](long xx, long yy) { return static_cast<int>(pictest::px(p, w, idx(xx, w), idx(yy, h), c)); };
    const int left = ((16384 - fy) * v(ix, iy) + fy * v(ix, iy + 1)) >> 14;
    const int right = ((16384 - fy) * v(ix + 1, iy) + fy * v(ix + 1, iy + 1)) >> 14;
    return static_cast<float>(((16384 - fx) * left + fx * right) >> 14) * kUnit;
}

// The rule's picture, per pixel. The rule takes the arctangent in single precision,
// and its last bits are the implementation's: where the scaled angle lies within a few
// of its units in the last place of an integer, the neighbouring table entry is the
// rule as well. 'second' holds the pixel read through that entry (equal to 'first'
// elsewhere).
struct RulePicture {
    std::vector<uint16_t> first, second;
    int ambiguous = 0;
};

RulePicture reference(const std::vector<uint16_t>& src, int w, int h, float a, float d, float e, float fx, float fy,
                      bool wrap)
{
    const auto& T = sineTable();
    const float phi = (a - 0.75f) * 6.2831855f;
    const float tau = (1.0f - d - 0.5f) * 0.01f;
    const float k = (1.0f / (e + 1.0f)) * 0.9995f;
    const float cx = static_cast<float>(w) * fx, cy = static_cast<float>(h) * fy;
    RulePicture out{std::vector<uint16_t>(src.size()), std::vector<uint16_t>(src.size())};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            const float r = std::sqrt(dx * dx + dy * dy) * k;
            const float theta = std::atan2(dy, dx);
            const float u = (theta + phi + r * tau) * 10430.378f;
            const float slack = 0.012f + std::fabs(u) * 1.2e-7f;
            const int entries[2] = {static_cast<int>(u - slack) & 0xFFFF, static_cast<int>(u + slack) & 0xFFFF};
            out.ambiguous += entries[0] != entries[1];
            for (int i = 0; i < 2; ++i) {
                const int g = entries[i];
                const float sx = cx - r * T[g];
                const float sy = cy + r * T[(g + 16384) & 0xFFFF];
                const bool inside =
                    sx >= 0.0f && sx < static_cast<float>(w) && sy >= 0.0f && sy < static_cast<float>(h);
                for (int c = 0; c < 3; ++c) {
                    uint16_t v = 0;
                    if (wrap || inside)
                        v = static_cast<uint16_t>(readChannel(src, w, h, sx, sy, c, wrap) * 65535.0f);
                    (i == 0 ? out.first : out.second)[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
                }
            }
        }
    return out;
}

// The first pixel that is neither of the rule's, as "x,y", or empty.
std::string outsideRule(const std::vector<uint16_t>& dst, const RulePicture& rule, int w)
{
    for (size_t p = 0; p < dst.size() / 3; ++p) {
        const auto same = [&](const std::vector<uint16_t>& q) {
            return std::equal(dst.begin() + 3 * p, dst.begin() + 3 * p + 3, q.begin() + 3 * p);
        };
        if (!same(rule.first) && !same(rule.second))
            return std::to_string(p % w) + "," + std::to_string(p / w);
    }
    return {};
}

struct Case {
    int w, h;
    float a, d, e, fx, fy;
    int wrap;
};

const Case kCases[] = {
    {32, 24, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0},          // identity up to the 0.9995 factor
    {32, 24, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f, 0},         // quarter turn
    {32, 24, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f, 1},         // quarter turn, tiled
    {41, 29, 0.75f + 7.0f / 360.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0}, // 7 degrees
    {41, 29, 0.1f, 0.3f, 0.5f, 0.3f, 0.6f, 0},          // twist, zoom, off centre
    {41, 29, 0.9f, 0.8f, 1.5f, 0.7f, 0.2f, 1},
    {1, 1, 0.3f, 0.5f, 0.0f, 0.5f, 0.5f, 0},
    {1, 1, 0.3f, 0.5f, 0.0f, 0.5f, 0.5f, 1},
    {1, 7, 0.6f, 0.5f, 0.0f, 0.5f, 0.5f, 1},
    {9, 1, 0.6f, 0.2f, 0.0f, 0.5f, 0.5f, 0},
    {7, 5, 0.55f, 0.5f, -0.5f, 0.0f, 1.0f, 1},
    // Wider than a column strip of the eight-pixel form, odd, with a short last group.
    {263, 21, 0.5f + 7.0f / 360.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0},
    {263, 21, 0.5f + 7.0f / 360.0f, 0.5f, 0.0f, 0.5f, 0.5f, 1},
    {257, 9, 1.0f, 0.3f, 0.2f, 0.4f, 0.5f, 0},
    {257, 9, 1.0f, 0.3f, 0.2f, 0.4f, 0.5f, 1},
};

TEST(Rotate, EveryPixelFollowsTheMappingRule)
{
    for (const Case& k : kCases) {
        SCOPED_TRACE(::testing::Message() << k.w << "x" << k.h << " a" << k.a << " wrap" << k.wrap);
        const auto src = pictest::randomRGB48(k.w, k.h, 17);
        std::vector<uint16_t> dst(src.size(), 1);
        ASSERT_EQ(MP_rotatePicture(k.w, k.h, src.data(), dst.data(), k.a, k.d, k.e, k.fx, k.fy, k.wrap), MP_SUCCESS);
        const RulePicture rule = reference(src, k.w, k.h, k.a, k.d, k.e, k.fx, k.fy, k.wrap != 0);
        EXPECT_EQ(outsideRule(dst, rule, k.w), "");
        // Exact everywhere but near entry boundaries: on small pictures mostly the pixels
        // on the axes and diagonals through the centre, whose angles are boundaries.
        EXPECT_LE(rule.ambiguous, k.w * k.h / 6 + 1);
        // In place gives the same picture.
        auto inPlace = src;
        ASSERT_EQ(MP_rotatePicture(k.w, k.h, inPlace.data(), inPlace.data(), k.a, k.d, k.e, k.fx, k.fy, k.wrap),
                  MP_SUCCESS);
        EXPECT_EQ(inPlace, dst);
    }
}

// ---------------------------------------------------------------- the two row forms

struct FormCase {
    const char* what;
    float a, d, e, fx, fy;
};

// 0, 7, 90 and 180 degrees (a = 0.5 is no turn), twist and zoom, zoom far out (reads
// far outside the picture), a zero zoom (infinite or undefined positions) and a twist
// so strong that the angle index leaves the range of exact floats.
const FormCase kForms[] = {
    {"0 deg", 0.5f, 0.5f, 0.0f, 0.5f, 0.5f},
    {"7 deg", 0.5f + 7.0f / 360.0f, 0.5f, 0.0f, 0.5f, 0.5f},
    {"90 deg", 0.75f, 0.5f, 0.0f, 0.5f, 0.5f},
    {"180 deg", 1.0f, 0.5f, 0.0f, 0.5f, 0.5f},
    {"twist and zoom", 0.6f, 0.2f, 0.3f, 0.3f, 0.7f},
    {"zoomed far out", 0.55f, 0.7f, -0.999f, 0.6f, 0.4f},
    {"zero zoom", 0.55f, 0.5f, -1.0f, 0.5f, 0.5f},
    {"huge twist", 0.3f, -2.0e6f, 0.0f, 0.5f, 0.5f},
};

struct FormSize {
    int w, h;
};

// Widths below one group of eight, exactly one group, odd widths, and widths at and
// around the column strip of 256; 49 is a size whose multiples times the double
// reciprocal fall just below the integer (the tiled cell needs its correction).
// Around sixteen as well: one group of sixteen, one of sixteen and one of eight, and
// pictures so small that every read could pass the picture's end.
const FormSize kFormSizes[] = {{1, 1},  {2, 2},  {3, 2},  {5, 3},   {7, 9},    {8, 2},    {9, 4},    {15, 3},
                               {16, 1}, {17, 3}, {24, 6}, {31, 5},  {40, 12},  {41, 29},  {49, 49},  {256, 5},
                               {257, 6}, {263, 11}, {520, 7}};

void fillSineTable()
{
    TaskFuncParams t{};
    t.w[MP_TW_BEGIN] = 0;
    t.w[MP_TW_END] = 65536;
    MP_calcSineLUT(t);
    mp_rotate::pairSineTable();
}

// The row forms this processor runs, with their names.
struct Form {
    mp_rotate::RowForm form;
    const char* name;
};
std::vector<Form> formsHere()
{
    std::vector<Form> forms;
    if (MP_CpuHasAVX2())
        forms.push_back({mp_rotate::RowForm::eight, "eight"});
    if (MP_CpuHasAVX512())
        forms.push_back({mp_rotate::RowForm::sixteen, "sixteen"});
    return forms;
}

MP_JobRecord rotateJob(const FormCase& f, int w, int h, const uint16_t* src, uint16_t* dst)
{
    MP_JobRecord job;
    job.width = w;
    job.height = h;
    job.fv[MP_ROT_ANGLE] = (f.a - 0.75f) * 6.2831855f;
    job.fv[MP_ROT_TWIST] = (1.0f - f.d - 0.5f) * 0.01f;
    job.fv[MP_ROT_ZOOM] = f.e + 1.0f;
    job.fv[MP_ROT_CX] = static_cast<float>(w) * f.fx;
    job.fv[MP_ROT_CY] = static_cast<float>(h) * f.fy;
    job.src = src;
    job.dst = dst;
    return job;
}

// The first differing channel as "x,y,c: fast vs portable", or empty.
std::string firstDifference(const std::vector<uint16_t>& fast, const std::vector<uint16_t>& portable, int w)
{
    for (size_t i = 0; i < fast.size(); ++i)
        if (fast[i] != portable[i]) {
            const size_t pixel = i / 3;
            return std::to_string(pixel % w) + "," + std::to_string(pixel / w) + "," + std::to_string(i % 3) + ": " +
                   std::to_string(fast[i]) + " vs " + std::to_string(portable[i]);
        }
    return {};
}

TEST(Rotate, WideFormsEqualOnePixelForm)
{
    const auto forms = formsHere();
    if (forms.empty())
        GTEST_SKIP() << "the wide forms need AVX2";
    fillSineTable();
    for (const FormSize& z : kFormSizes)
        for (const FormCase& f : kForms)
            for (const bool wrap : {false, true}) {
                const auto src = pictest::randomRGB48(z.w, z.h, 23);
                std::vector<uint16_t> portable(src.size(), 1);
                mp_rotate::portableRows(rotateJob(f, z.w, z.h, src.data(), portable.data()), 0, z.h, wrap);
                for (const Form& form : forms) {
                    SCOPED_TRACE(::testing::Message() << form.name << " " << z.w << "x" << z.h << " " << f.what
                                                      << (wrap ? " tiled" : " clamped"));
                    std::vector<uint16_t> fast(src.size(), 2);
                    // In bands of one, two and more rows, as the waves cut them.
                    const MP_JobRecord job = rotateJob(f, z.w, z.h, src.data(), fast.data());
                    for (int y = 0, step = 1; y < z.h; y += step, ++step)
                        ASSERT_TRUE(mp_rotate::fastRows(job, y, std::min(z.h, y + step), wrap, form.form));
                    EXPECT_EQ(firstDifference(fast, portable, z.w), "");
                }
            }
}

// Many pixels near strip and band edges at the benchmark's angle and with twist and
// zoom: a picture of a few hundred thousand pixels.
TEST(Rotate, WideFormsEqualOnePixelFormOnALargePicture)
{
    const auto forms = formsHere();
    if (forms.empty())
        GTEST_SKIP() << "the wide forms need AVX2";
    fillSineTable();
    const int w = 777, h = 301;
    const auto src = pictest::randomRGB48(w, h, 5);
    for (const FormCase& f : {kForms[1], kForms[4]})
        for (const bool wrap : {false, true}) {
            std::vector<uint16_t> portable(src.size(), 1);
            mp_rotate::portableRows(rotateJob(f, w, h, src.data(), portable.data()), 0, h, wrap);
            for (const Form& form : forms) {
                SCOPED_TRACE(::testing::Message() << form.name << " " << f.what << (wrap ? " tiled" : " clamped"));
                std::vector<uint16_t> fast(src.size(), 2);
                const MP_JobRecord job = rotateJob(f, w, h, src.data(), fast.data());
                ASSERT_TRUE(mp_rotate::fastRows(job, 0, 64, wrap, form.form));
                ASSERT_TRUE(mp_rotate::fastRows(job, 64, h, wrap, form.form));
                EXPECT_EQ(firstDifference(fast, portable, w), "");
            }
        }
}

// Pictures far larger than the caches take the streaming stores: a few row bands of
// one, against the one-pixel form on the same rows.
TEST(Rotate, WideFormsEqualOnePixelFormOnAPictureLargerThanTheCaches)
{
    const auto forms = formsHere();
    if (forms.empty())
        GTEST_SKIP() << "the wide forms need AVX2";
    fillSineTable();
    const int w = 5464, h = 2048; // 67 MB
    const auto src = pictest::randomRGB48(w, h, 9);
    std::vector<uint16_t> portable(src.size(), 1), fast(src.size(), 2);
    const size_t row = static_cast<size_t>(w) * 3;
    for (const Form& form : forms)
    for (const bool wrap : {false, true})
        for (const int y0 : {0, 1000, 2045}) {
            SCOPED_TRACE(::testing::Message() << form.name << " rows from " << y0 << (wrap ? " tiled" : " clamped"));
            const int y1 = std::min(h, y0 + 3);
            mp_rotate::portableRows(rotateJob(kForms[1], w, h, src.data(), portable.data()), y0, y1, wrap);
            ASSERT_TRUE(
                mp_rotate::fastRows(rotateJob(kForms[1], w, h, src.data(), fast.data()), y0, y1, wrap, form.form));
            const std::vector<uint16_t> a(fast.begin() + y0 * row, fast.begin() + y1 * row);
            const std::vector<uint16_t> b(portable.begin() + y0 * row, portable.begin() + y1 * row);
            EXPECT_EQ(firstDifference(a, b, w), "");
        }
}

// A smooth picture: value 20000 + 300 x + 200 y (and other slopes per channel).
std::vector<uint16_t> ramp(int w, int h)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(20000 + (300 - 100 * c) * x + 200 * y);
    return p;
}

TEST(Rotate, IdentityAndQuarterTurnMoveThePicture)
{
    const int w = 40, h = 40;
    const auto src = ramp(w, h);
    std::vector<uint16_t> out(src.size());
    // a = 0.5 turns the built-in quarter turn back: the picture stays where it was,
    // apart from the slight enlargement and the float round trip.
    ASSERT_EQ(MP_rotatePicture(w, h, src.data(), out.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(pictest::px(out, w, x, y, c), pictest::px(src, w, x, y, c), 12) << x << "," << y;
    // a = 0.75: destination (x, y) shows source (cx - (y - cy), cy + (x - cx)).
    ASSERT_EQ(MP_rotatePicture(w, h, src.data(), out.data(), 0.75f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            ASSERT_NEAR(pictest::px(out, w, x, y, 0), pictest::px(src, w, w - y, x, 0), 40) << x << "," << y;
}

TEST(Rotate, UncoveredCornersAreBlackUnlessTiled)
{
    const int w = 60, h = 20;
    std::vector<uint16_t> white(static_cast<size_t>(w) * h * 3, 50000);
    std::vector<uint16_t> out(white.size(), 7);
    ASSERT_EQ(MP_rotatePicture(w, h, white.data(), out.data(), 0.75f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    EXPECT_EQ(pictest::px(out, w, 0, 0, 0), 0);
    EXPECT_EQ(pictest::px(out, w, w - 1, h - 1, 2), 0);
    EXPECT_GT(pictest::px(out, w, w / 2, h / 2, 1), 49000);
    ASSERT_EQ(MP_rotatePicture(w, h, white.data(), out.data(), 0.75f, 0.5f, 0.0f, 0.5f, 0.5f, 1), MP_SUCCESS);
    EXPECT_GT(pictest::px(out, w, 0, 0, 0), 49000);
    EXPECT_GT(pictest::px(out, w, w - 1, h - 1, 2), 49000);
}

TEST(Rotate, FailurePathsAndDegenerateZoom)
{
    std::vector<uint16_t> p(12 * 3, 9);
    EXPECT_EQ(MP_rotatePicture(4, 3, nullptr, p.data(), 0.6f, 0.5f, 0, 0.5f, 0.5f, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_rotatePicture(0, 3, p.data(), p.data(), 0.6f, 0.5f, 0, 0.5f, 0.5f, 0), MP_SUCCESS);
    // Zoom parameter -1 makes the zoom 0 (an infinite radius factor): the picture
    // becomes black or tiled content, never a read outside it.
    auto q = pictest::randomRGB48(4, 3, 2);
    EXPECT_EQ(MP_rotatePicture(4, 3, q.data(), q.data(), 0.6f, 0.5f, -1.0f, 0.5f, 0.5f, 0), MP_SUCCESS);
    EXPECT_EQ(MP_rotatePicture(4, 3, q.data(), q.data(), 0.6f, 0.5f, -1.0f, 0.5f, 0.5f, 1), MP_SUCCESS);
    // With the stop request set nothing is computed and the destination is kept.
    auto r = pictest::randomRGB48(8, 8, 3);
    const auto before = r;
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_rotatePicture(8, 8, r.data(), r.data(), 0.6f, 0.5f, 0, 0.5f, 0.5f, 0), MP_SUCCESS);
    MP_UI_SetAbort(0);
    EXPECT_EQ(r, before);
}

TEST(Rotate, SineTableSpansOneTurnOver65536Entries)
{
    TaskFuncParams t{};
    t.w[MP_TW_BEGIN] = 0;
    t.w[MP_TW_END] = 65536;
    MP_calcSineLUT(t);
    EXPECT_EQ(MP_SharedTable[0], 0.0f);
    EXPECT_EQ(MP_SharedTable[16384], 1.0f);
    EXPECT_EQ(MP_SharedTable[49152], -1.0f);
    EXPECT_NEAR(MP_SharedTable[32768], 0.0f, 1e-7f);
    // The cosine is the entry a quarter turn further on.
    for (int g : {0, 1000, 20000, 40000, 65535})
        EXPECT_NEAR(MP_SharedTable[(g + 16384) & 0xFFFF], std::cos(g * 2.0 * M_PI / 65536.0), 1e-6);
    // A band fills only its own entries.
    MP_SharedTable[10] = 5.0f;
    MP_SharedTable[20] = 5.0f;
    t.w[MP_TW_BEGIN] = 11;
    t.w[MP_TW_END] = 20;
    MP_calcSineLUT(t);
    EXPECT_EQ(MP_SharedTable[10], 5.0f);
    EXPECT_EQ(MP_SharedTable[20], 5.0f);
    EXPECT_EQ(MP_SharedTable[15], static_cast<float>(std::sin(15 * 2.0 * M_PI / 65536.0)));
}

} // namespace
