// The weight-map fronts run by kernel name against a double-precision computation
// written from their formulas: per-pixel members, windowed members (with the
// window clipped at the edges and stepped), focus stacks with their pyramids on
// sizes that are not powers of two, and the linear blur with its edge modes.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/weights/mp_weights.h"
#include "tests/engine/operators/operators_fixture.h"
#include "tests/engine/operators/weights/weights_reference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace wref;

// The picture depends on size and seed alone, so a failure repeats exactly. Sines give slow
// changes with a different phase per channel, and the noise adds contrast between neighbours. Base
// values lie in 0.1..0.9 and noise in -0.06..0.06, so no sample reaches black or white; tests that
// need those levels build their own picture.
Picture makePicture(int w, int h, uint32_t seed)
{
    Picture p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const double base = 0.5 + 0.4 * std::sin(0.37 * x + 1.1 * c) * std::cos(0.29 * y - 0.4 * c);
                // Takes bits 16 to 25 of the generator, because the low bits of a generator modulo
                // 2^32 repeat after short periods.
                const double noise = ((seed >> 16) & 1023) / 1023.0 * 0.12 - 0.06;
                p[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint16_t>(std::clamp(base + noise, 0.0, 1.0) * 65535.0);
            }
    return p;
}

// Zeroing first gives every unset field a known value, including the lx half-width table. The
// sliders give W = 0.729, D = 0.6, E = 0.8 and P = 1.394 in rows(), which leaves most formulas
// room on both sides of their clamps. Tests change single fields of this set.
MP_Params baseParams()
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.kernel_exponent = 2.0f;
    p.loopstep = 1;
    p.cpu_loopstep_mulitplier = 3.0f; // step 2 at radius slider 0.1
    p.p[0][0] = 0.1f;  // k0 = 5, s = 2, k = 4
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.45f;
    p.p[3][0] = 0.6f;
    p.p[5][0] = 0.8f;
    return p;
}

// Parameters come by value, so whatever a front writes into them cannot reach the next run. The
// result check is not fatal: the map is returned even after a failure, and its comparison then
// reports as well.
Map run(const char* name, const Picture& src, int w, int h, MP_Params p, MP_Result expect = MP_SUCCESS)
{
    // The map starts at 0, a value encode() cannot give, so a pixel the front skips shows up as a
    // difference or fails a check for at least 1.
    Map m(static_cast<size_t>(w) * h, 0);
    EXPECT_EQ(MP_calcKernelCPU(name, w, h, src.data(), m.data(), 6, 2, &p, -1, 0.0f, 1.0f), expect) << name;
    return m;
}

// Largest difference, and whether the map says something (not one value everywhere).
void expectClose(const Map& got, const Map& want, int tolerance, const std::string& what, bool varied = true)
{
    // Sizes must agree before the loop indexes both maps. A failure here leaves only this helper;
    // the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        const int d = std::abs(static_cast<int>(got[i]) - static_cast<int>(want[i]));
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    EXPECT_LE(worst, tolerance) << what << ": pixel " << at << " front " << got[at] << " reference " << want[at];
    // Two flat maps would agree even if the formula were wrong, so the reference must hold more
    // than 10 different values unless the caller turns this off.
    if (varied) {
        const std::set<uint16_t> values(want.begin(), want.end());
        EXPECT_GT(values.size(), 10u) << what << ": the reference is nearly flat, the comparison says little";
    }
}

// The seed is fixed, so each call for the same size returns the same map; the thread-count test
// relies on that to start all its runs from equal input.
Map noiseMapFor(int w, int h)
{
    Map m(static_cast<size_t>(w) * h);
    uint32_t seed = 21;
    for (auto& v : m) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(seed >> 16);
    }
    return m;
}

// Several tests pick members by a part of the name, \"linBlur\" or \"focusstack\", so a new entry
// must keep to these patterns. The order also matters: the thread-count test uses an index into
// this list to name the map that differs.
const char* const kAllFronts[] = {
    "MP_calcPixelHDRaverage", "MP_calcPixelFastHDRentropy", "MP_calcPixelFastHDRmaxentropy",
    "MP_calcPixelFastHDRabsdist", "MP_calcPixelFastHDRrgbabsdist", "MP_calcPixelFastHDRdistance",
    "MP_calcPixelFastHDRrgrbgb", "MP_calcPixelHDRdetail", "MP_calcPixelHDRrgbdetail", "MP_calcPixelHDRlinear",
    "MP_calcPixelHDRlumrgb", "MP_calcPixelHDRloglinear", "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRsatlig",
    "MP_calcPixelHDRlumentropy", "MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstacklum",
    "MP_calcPixelHDRfocusstackrgb", "MP_calcPixelHDRfocusstackvar", "MP_calcPixelHDRfocusstackmse",
    "MP_calcPixelHDRfocusstackmce", "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce",
    "MP_calcPixelHDRlinBlurHorVer",
};

TEST(WeightFronts, EveryNameHasItsFront)
{
    for (const char* name : kAllFronts)
        EXPECT_FALSE(MP_isKernelPlaceholder(name)) << name;
}

// A map written into the picture it is computed from equals the map written apart.
TEST(WeightFronts, MapInPlaceEqualsSeparateMap)
{
    const int w = 31, h = 150; // several bands and waves
    const Picture src = makePicture(w, h, 14);
    for (const char* name : kAllFronts) {
        // The blur reads a map with one value per pixel, not a picture with three, so it cannot
        // take this source.
        if (std::string(name).find("linBlur") != std::string::npos)
            continue;
        const Map separate = run(name, src, w, h, baseParams());
        Picture inPlace = src;
        MP_Params p = baseParams();
        // Source and map share one buffer. Map pixel i lies at value i while picture pixel i
        // starts at value 3i, so writing map pixel 30 destroys picture pixel 10, which a window or
        // another band may still need. A front that writes directly while others read would differ
        // from the separate run.
        ASSERT_EQ(MP_calcKernelCPU(name, w, h, inPlace.data(), inPlace.data(), 6, 2, &p, -1, 0, 1), MP_SUCCESS);
        // Only the first w * h values hold the map; the rest of the buffer is left out of the
        // comparison.
        EXPECT_TRUE(std::equal(separate.begin(), separate.end(), inPlace.begin())) << name;
    }
}

// Every row is covered by exactly one band whatever the thread count (582 rows with
// one thread is a case a float band end would miss).
TEST(WeightFronts, SameMapsWithOneThreeAndEightThreads)
{
    const int w = 7, h = 582;
    const Picture src = makePicture(w, h, 15);
    std::vector<Map> maps[3];
    const int threads[3] = {1, 3, 8};
    for (int t = 0; t < 3; ++t) {
        // The thread count has to be set before the runs of this round, and it stays in force for
        // whatever runs later.
        MP_UI_Init("./textures/", threads[t]);
        for (const char* name : kAllFronts) {
            if (std::string(name).find("linBlur") != std::string::npos) {
                MP_Params p = baseParams();
                // The base sliders 0.1 and 0.3 would mean no pass at all for the blur. Total 6 in
                // 2 passes gives radius 3, and as the map is blurred in place, the second pass
                // builds on the first, so an error at a band border would spread.
                p.p[0][0] = 6.0f;
                p.p[1][0] = 2.0f;
                Map m = noiseMapFor(w, h);
                EXPECT_EQ(MP_calcKernelCPU(name, w, h, m.data(), m.data(), 2, 2, &p, -1, 0, 1), MP_SUCCESS);
                maps[t].push_back(m);
            } else {
                maps[t].push_back(run(name, src, w, h, baseParams()));
            }
        }
    }
    // Sets 8 threads again, so the tests after this one do not depend on the last round's count.
    MP_UI_Init("./textures/", 8);
    // Both branches above add exactly one map per name, so index i means the same member in all
    // three lists. Equality is exact: the number of threads may not change even the last bit.
    for (size_t i = 0; i < maps[0].size(); ++i) {
        EXPECT_EQ(maps[0][i], maps[1][i]) << kAllFronts[i];
        EXPECT_EQ(maps[0][i], maps[2][i]) << kAllFronts[i];
    }
}

// ---------------------------------------------------------------- per-pixel members
TEST(ExposureWeights, AverageWritesTheEncodedConstant)
{
    const int w = 13, h = 7;
    const Picture src = makePicture(w, h, 1);
    // The slider is the weight itself here, not cubed as in rows(): 0.5 gives 32768, whereas (2 *
    // 0.5)^3 = 1 would give 65535. The values -3 and 7 check the clamp at both ends.
    const struct {
        float v;
        uint16_t want;
    } cases[] = {{0.0f, 1}, {0.5f, 32768}, {1.0f, 65535}, {-3.0f, 1}, {7.0f, 65535}};
    for (const auto& c : cases) {
        MP_Params p = baseParams();
        p.p[2][0] = c.v;
        const Map m = run("MP_calcPixelHDRaverage", src, w, h, p);
        for (uint16_t v : m)
            ASSERT_EQ(v, c.want) << c.v;
    }
}

// One member whose weight depends on a single 16-bit index. wf gives the raw weight for that
// index, before encoding; byMax chooses the largest channel as index instead of the luminance Y16.
struct TableCase {
    const char* name;
    bool byMax;
    std::function<double(const Rows&, int)> wf;
};

TEST(ExposureWeights, TableMembersMatchTheirFormulas)
{
    const TableCase cases[] = {
        {"MP_calcPixelFastHDRentropy", false,
         [](const Rows& r, int i) {
             // The last factor falls to 0 at d = 1, so white gets the least weight whatever the
             // sliders say.
             const double d = std::pow(i / 65535.0, r.E);
             return (1.0 - std::fabs(r.D - d)) * (r.E * r.W * std::fabs(1.0 - d));
         }},
        {"MP_calcPixelFastHDRmaxentropy", true,
         [](const Rows& r, int i) {
             // The added 0.001 keeps f above 0 for index 0; without it the logarithm would be
             // infinite and its product with 0 undefined.
             const double f = std::pow((i * 0.999 + 0.001) / 65535.0, r.E);
             const double hh = -f * std::log2(f);
             return r.W * hh * (1.0 - std::fabs(r.D - hh));
         }},
        {"MP_calcPixelFastHDRabsdist", false,
         [](const Rows& r, int i) {
             const double x = i / 65535.0;
             // The distance is taken from a point beyond white and divided by it, so it stays in
             // 0..1. With D = 0.6 the point is 1.3: black gives 1.3 / 1.3 = 1 and white 0.3 / 1.3
             // = 0.23.
             return r.W * (1.0 - std::fabs(r.D - x)) * (r.E * std::fabs(r.D * 0.5 + 1.0 - x) / (r.D * 0.5 + 1.0));
         }},
        {"MP_calcPixelFastHDRrgbabsdist", true,
         [](const Rows& r, int i) {
             const double x = i / 65535.0;
             return r.W * (1.0 - std::fabs(r.D - x)) * (r.E * std::fabs(r.D * 0.5 + 1.0 - x) / (r.D * 0.5 + 1.0));
         }},
        {"MP_calcPixelFastHDRdistance", false,
         [](const Rows& r, int i) {
             const double g = std::pow(i / 65535.0, r.E);
             // Peaks at mid level: g = 0.5 gives log2(2) = 1, while g = 0 and g = 1 both give
             // log2(1) = 0. The argument stays within 1..2, so the base of the power is not
             // negative.
             const double m = std::pow(std::log2(2.0 - 2.0 * std::fabs(0.5 - g)), r.P);
             return r.W * m * (1.0 - std::fabs(r.D - m));
         }},
    };
    const int w = 57, h = 31;
    const Picture src = makePicture(w, h, 2);
    // The two sliders give W = 0.9^3 = 0.729 and 1.24^3 = 1.907, so W is tried both below and
    // above 1; above 1 it can push weights into the upper clamp.
    for (float weight : {0.45f, 0.62f}) {
        MP_Params p = baseParams();
        p.p[2][0] = weight;
        const Rows r = rows(p);
        for (const TableCase& c : cases) {
            const Map want = tableMember({w, h, src.data()}, p, [&](int i) { return c.wf(r, i); }, c.byMax);
            expectClose(run(c.name, src, w, h, p), want, 2, c.name);
        }
    }
}

TEST(ExposureWeights, ColourDifferenceMemberMatchesItsFormulaAndGivesGreyTheLeastWeight)
{
    const int w = 57, h = 31;
    const Picture src = makePicture(w, h, 3);
    MP_Params p = baseParams();
    // W = 1.8^3 = 5.832 lifts the small colour differences of the test picture to weights large
    // enough to compare.
    p.p[2][0] = 0.9f;
    expectClose(run("MP_calcPixelFastHDRrgrbgb", src, w, h, p), rgrbgb({w, h, src.data()}, p), 2, "rgrbgb");
    Picture grey(static_cast<size_t>(w) * h * 3);
    // i / 3 is the same for the three channels of a pixel, which makes it grey. The last of the
    // 1767 pixels gets 1766 * 37 = 65342, so each pixel has its own level and the modulo does not
    // act.
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<uint16_t>((i / 3) * 37 % 65536);
    for (uint16_t v : run("MP_calcPixelFastHDRrgrbgb", grey, w, h, p))
        ASSERT_EQ(v, 1);
}

TEST(ExposureWeights, ZeroWeightWritesOneEverywhere)
{
    const int w = 9, h = 5;
    const Picture src = makePicture(w, h, 4);
    MP_Params p = baseParams();
    // W = 0 makes each of these products 0, and encode() turns that into 1, so 1 and not 0 is the
    // least weight a map holds.
    p.p[2][0] = 0.0f;
    for (const char* name : kAllFronts) {
        if (std::string(name).find("linBlur") != std::string::npos)
            continue;
        if (std::string(name).find("focusstack") != std::string::npos)
            continue; // the focus stacks subtract a floor from a weighted contrast: also 1
        for (uint16_t v : run(name, src, w, h, p))
            ASSERT_EQ(v, 1) << name;
    }
}

TEST(ExposureWeights, EntropyAtBlackAndWhiteWithFullDayNightAndExponent)
{
    // D = 1, E = 1: black has the day/night factor 0, white the distance 0.
    const int w = 2, h = 1;
    const Picture src = {0, 0, 0, 65535, 65535, 65535};
    MP_Params p = baseParams();
    // With D = 1 and E = 1 the power changes nothing, and the result follows from the luminance
    // index alone.
    p.p[3][0] = 1.0f;
    p.p[5][0] = 1.0f;
    const Map m = run("MP_calcPixelFastHDRentropy", src, w, h, p);
    EXPECT_EQ(m[0], 1);
    // White's luminance index is below 65535 (the weights are cut to 14 bits), so
    // its distance from 1 is small but not 0.
    const double d = Y16(src.data() + 3, p) / 65535.0;
    const double W = std::pow(2.0 * 0.45, 3.0);
    // White's index is 65523, so 1 - d is 12 / 65535 = 0.000183. Times W = 0.729 and encoded, this
    // gives 8.7 + 1, cut to 9; the reference has to truncate the luminance in the same way to
    // reach the same value.
    EXPECT_EQ(m[1], encode((1.0 - std::fabs(1.0 - d)) * (1.0 * W * std::fabs(1.0 - d))));
    EXPECT_LT(m[1], 20);
}

// ---------------------------------------------------------------- windowed members
struct WindowCase {
    const char* name;
    // When true the window is read with step 1, as the sums of these members cover every pixel;
    // the others skip pixels by the step from reach().
    bool everyPixel;
    // Builds the weight function for one picture and parameter set, doing work shared by all
    // pixels once. The result keeps references to both arguments, so they must outlive it.
    std::function<PixelWeight(const Pic&, const MP_Params&)> make;
};

// The entries share one shape: a sum S over the window, divided by the pixel count or by the
// summed weights G, then multiplied by W and by 1 - |D - own brightness|. They differ in the
// contrast they sum, in the rounding of their luminance and in a final root. That rounding belongs
// to the formulas: exchanging Y16, Y16p and Yf shifts table indices and moves results beyond the
// tolerance where the range weights are steep.
std::vector<WindowCase> windowCases()
{
    std::vector<WindowCase> cases;
    cases.push_back({"MP_calcPixelHDRdetail", true, [](const Pic& pic, const MP_Params& p) -> PixelWeight {
                         const Rows r = rows(p);
                         auto t = [&pic, &p, r](int x, int y) {
                             const uint16_t* q = pic.at(x, y);
                             // The luminance is formed in double and cut once at the end, unlike
                             // lum16(), which cuts each weight first. The mask keeps the index
                             // within the 65536 levels.
                             const int i = static_cast<int>(q[0] * static_cast<double>(p.lumr) +
                                                            q[1] * static_cast<double>(p.lumg) +
                                                            q[2] * static_cast<double>(p.lumb)) & 0xFFFF;
                             return std::pow(i / 65535.0, std::sqrt(r.E)) * 65535.0;
                         };
                         // The plane of squared neighbour differences is computed once per
                         // picture. The shared pointer lets copies of the returned function use
                         // the same plane instead of copying it.
                         auto V = std::make_shared<std::vector<double>>(plane(pic, [&pic, t](int x, int y) {
                             const double c = t(x, y);
                             return fourNeighbours(pic, x, y, [&](int qx, int qy) {
                                 const double d = t(qx, qy) - c;
                                 return d * d;
                             });
                         }));
                         return [&pic, V, r](int x, int y, int k, int, const std::vector<int>& lx) {
                             double n = 0.0;
                             const double S = windowSum(pic, *V, x, y, k, lx, n);
                             const uint16_t* q = pic.at(x, y);
                             // Mean of the three channels with 0.3333 for a third, so white counts
                             // as 0.9999.
                             const double own = (q[0] + q[1] + q[2]) / 65535.0 * 0.3333;
                             // The root covers the whole window sum and n divides outside it, so
                             // this is not a root mean square: for equal contrast, larger windows
                             // give smaller weights.
                             return encode(r.W * (std::sqrt(S) / 65535.0 * (1.0 - std::fabs(r.D - own))) / n);
                         };
                     }});
    cases.push_back({"MP_calcPixelHDRrgbdetail", true, [](const Pic& pic, const MP_Params& p) -> PixelWeight {
                         const Rows r = rows(p);
                         // Exponent E^1.5, so 0.8 becomes 0.716. Differences are taken between
                         // integer table entries, after the curve, not between raw channel values.
                         auto T = [r](int v) { return intEntry(v, std::pow(static_cast<float>(r.E), 1.5f)); };
                         auto V = std::make_shared<std::vector<double>>(plane(pic, [&pic, T](int x, int y) {
                             const uint16_t* c = pic.at(x, y);
                             return fourNeighbours(pic, x, y, [&](int qx, int qy) {
                                 const uint16_t* q = pic.at(qx, qy);
                                 int m = 0;
                                 // Only the channel that changes most counts for each neighbour.
                                 for (int ch = 0; ch < 3; ++ch)
                                     m = std::max(m, std::abs(T(q[ch]) - T(c[ch])));
                                 return static_cast<double>(m);
                             });
                         }));
                         return [&pic, V, r](int x, int y, int k, int, const std::vector<int>& lx) {
                             double n = 0.0;
                             const double S = windowSum(pic, *V, x, y, k, lx, n);
                             const uint16_t* q = pic.at(x, y);
                             const double own = (q[0] + q[1] + q[2]) / 65535.0 * 0.3333;
                             return encode(r.W * (std::sqrt(S) / 65535.0 * (1.0 - std::fabs(r.D - own))) / n);
                         };
                     }});
    cases.push_back({"MP_calcPixelHDRlinear", false, [](const Pic& pic, const MP_Params& p) -> PixelWeight {
                         const Rows r = rows(p);
                         return [&pic, &p, r](int x, int y, int k, int s, const std::vector<int>& lx) {
                             // Two integer curves follow each other: T2 with exponent E on the
                             // luminances, then T1 with exponent P on their difference. Both
                             // truncate, so merging them into one formula would give other low
                             // bits.
                             auto T1 = [r](int v) { return intEntry(v, r.P); };
                             auto T2 = [r](int v) { return intEntry(v, r.E); };
                             const int hh = T2(Y16(pic.at(x, y), p));
                             double S = 0, N = 0;
                             window(x, y, pic.w, pic.h, k, s, lx, [&](int qx, int qy, int, int) {
                                 S += T1(std::abs(T2(Y16(pic.at(qx, qy), p)) - hh));
                                 N += 1;
                             });
                             return encode(r.W * ((S / 65535.0) * (1.0 - std::fabs(r.D - hh / 65535.0))) / N);
                         };
                     }});
    cases.push_back({"MP_calcPixelHDRlumrgb", false, [](const Pic& pic, const MP_Params& p) -> PixelWeight {
                         const Rows r = rows(p);
                         return [&pic, &p, r](int x, int y, int k, int s, const std::vector<int>& lx) {
                             const double A = Yf(pic.at(x, y), p);
                             // The centre level comes from the single-precision luminance, while
                             // the window pixels below use Y16p. The two can differ by a few steps
                             // for equal colours, which matters because the range weight is
                             // steepest there.
                             const int A16 = static_cast<int>(static_cast<float>(A) * 65535.0f);
                             double S = 0, G = 0;
                             window(x, y, pic.w, pic.h, k, s, lx, [&](int qx, int qy, int dx, int dy) {
                                 const uint16_t* q = pic.at(qx, qy);
                                 const int l = Y16p(q, p);
                                 // A quarter of the summed channel distances from the luminance.
                                 // Distances 400, 200 and 0 give 600 >> 2 = 150; the factor 4
                                 // below restores the scale after the index has been cut.
                                 const double c = (std::abs(q[0] - l) + std::abs(q[1] - l) + std::abs(q[2] - l)) >> 2;
                                 // The range weight favours pixels as bright as the centre: equal
                                 // levels give 1 / 0.001 = 1000, a difference over the full range
                                 // about 1. The 0.001 also prevents a division by zero.
                                 const double g = 1.0 / (std::abs(A16 - l) / 65535.0 + 0.001) * kernelWeight(dx, dy, k);
                                 S += std::pow(4.0 * idx(c / (A + 0.001)) / 65535.0, r.P) * g;
                                 G += g;
                             });
                             return encode(r.W * (S * (1.0 - std::fabs(r.D - A))) / G);
                         };
                     }});
    cases.push_back({"MP_calcPixelHDRloglinear", false, [](const Pic& pic, const MP_Params& p) -> PixelWeight {
                         const Rows r = rows(p);
                         return [&pic, &p, r](int x, int y, int k, int s, const std::vector<int>& lx) {
                             auto L = [&](int qx, int qy) {
                                 return std::pow(idx(static_cast<float>(Yf(pic.at(qx, qy), p)) * 65535.0f) / 65535.0, r.E);
                             };
                             const double L0 = L(x, y);
                             // The offset keeps the logarithm finite for black; it appears in both
                             // terms, so equal levels still give e = 0.
                             const double e0 = std::log2(L0 + 0.001);
                             double S = 0, G = 0;
                             window(x, y, pic.w, pic.h, k, s, lx, [&](int qx, int qy, int dx, int dy) {
                                 const double Lq = L(qx, qy);
                                 const double g = kernelWeight(dx, dy, k) / (std::fabs(L0 - Lq) + 0.001);
                                 G += g;
                                 const double e = std::log2(Lq + 0.001) - e0;
                                 S += std::pow(e * e, r.P) * g;
                             });
                             // The squared logarithms are small, so the mean is multiplied by 150,
                             // clamped and then raised by a fourth root: 0.0001 becomes 0.1. The
                             // clamp has to come first, since a root of a negative value is
                             // undefined.
                             const double wf = r.W * ((1.0 - std::fabs(r.D - L0)) * S / G) * 150.0;
                             return encodeUnit(std::sqrt(std::sqrt(clampUnit(wf))));
                         };
                     }});
    cases.push_back({"MP_calcPixelHDRquadriclinear", false, [](const Pic& pic, const MP_Params& p) -> PixelWeight {
                         const Rows r = rows(p);
                         return [&pic, &p, r](int x, int y, int k, int s, const std::vector<int>& lx) {
                             auto GI = [r](int v) { return intEntry(v, r.E); };
                             const int u = GI(Y16p(pic.at(x, y), p));
                             // Divides by 65536 here but by 65535 elsewhere, so white stays just
                             // below 1.
                             const double c0 = u / 65536.0;
                             double S = 0, G = 0;
                             window(x, y, pic.w, pic.h, k, s, lx, [&](int qx, int qy, int dx, int dy) {
                                 const int v = std::abs(u - GI(Y16p(pic.at(qx, qy), p)));
                                 const double g = kernelWeight(dx, dy, k) / (v / 65535.0 + 0.001);
                                 // With P = 1.394 the exponent is 5.576, which nearly removes
                                 // small differences; the eighth root below brings the result back
                                 // to a readable range, turning 1e-8 into 0.1.
                                 S += std::pow(v / 65535.0, 4.0 * r.P) * g;
                                 G += g;
                             });
                             const double wf = r.W * (S * (1.0 - std::fabs(r.D - c0))) / G * 150.0;
                             return encodeUnit(std::pow(clampUnit(wf), 0.125));
                         };
                     }});
    cases.push_back({"MP_calcPixelHDRsatlig", false, [](const Pic& pic, const MP_Params& p) -> PixelWeight {
                         const Rows r = rows(p);
                         return [&pic, &p, r](int x, int y, int k, int s, const std::vector<int>& lx) {
                             auto vs = [&](int qx, int qy, double& v, double& sat) {
                                 const uint16_t* q = pic.at(qx, qy);
                                 const int mx = std::max({q[0], q[1], q[2]}), mn = std::min({q[0], q[1], q[2]});
                                 // The planes hold floats.
                                 v = static_cast<float>(mx) / 65535.0f;
                                 // Black has no largest channel to divide by, so its saturation is
                                 // set to 0.
                                 sat = mx > 0 ? static_cast<float>(mx - mn) / static_cast<float>(mx) : 0.0f;
                             };
                             double vp, sp;
                             vs(x, y, vp, sp);
                             const double P0 = Yf(pic.at(x, y), p);
                             const int V0 = static_cast<int>(65535.0f * static_cast<float>(P0));
                             double S = 0, G = 0;
                             window(x, y, pic.w, pic.h, k, s, lx, [&](int qx, int qy, int dx, int dy) {
                                 double vq, sq;
                                 vs(qx, qy, vq, sq);
                                 const double g = 1.0 / (std::abs(V0 - Y16(pic.at(qx, qy), p)) / 65535.0 + 0.001) *
                                                  kernelWeight(dx, dy, k);
                                 // Halving keeps each difference within 32767, so even the full
                                 // difference of 1 adds only about 0.5^P. Saturation and
                                 // brightness are each raised to P before they are added.
                                 const int a = std::abs(static_cast<int>(65535.0f * 0.5f * static_cast<float>(sq - sp)));
                                 const int b = std::abs(static_cast<int>(65535.0f * 0.5f * static_cast<float>(vq - vp)));
                                 S += std::pow(a / 65535.0, r.P) * g + g * std::pow(b / 65535.0, r.P);
                                 G += g;
                             });
                             const double wf = r.W * (S * (1.0 - std::fabs(r.D - P0)) / G) * 10.0;
                             return encodeUnit(std::sqrt(clampUnit(wf)));
                         };
                     }});
    cases.push_back({"MP_calcPixelHDRlumentropy", false, [](const Pic& pic, const MP_Params& p) -> PixelWeight {
                         const Rows r = rows(p);
                         return [&pic, &p, r](int x, int y, int k, int s, const std::vector<int>& lx) {
                             auto GI = [r](int v) { return intEntry(v, r.E); };
                             const int l = GI(Y16p(pic.at(x, y), p));
                             double S = 0, G = 0;
                             window(x, y, pic.w, pic.h, k, s, lx, [&](int qx, int qy, int dx, int dy) {
                                 const int t = GI(Y16p(pic.at(qx, qy), p));
                                 const int d = std::abs(l - t);
                                 const double g = kernelWeight(dx, dy, k) / (d / 65535.0 + 0.001);
                                 const double tx = t / 65535.0;
                                 // An entropy term of the pixel's own level plus a contrast term.
                                 // For t = 0 the logarithm is finite because of the 0.001, and its
                                 // product with 0 is 0. The exponent 0.1 makes even small
                                 // differences count: d = 65 gives about 0.5.
                                 double b = -std::log2(tx * 0.999 + 0.001) * tx + std::pow(d / 65535.0, 0.1);
                                 b = std::clamp(b, 0.0, 2.0);
                                 // Quantises b to 16 bits: the range 0..2 maps to 0..65535, and
                                 // the factor 2 maps it back. The clamp above guarantees that the
                                 // mask does not wrap the value.
                                 S += std::pow(2.0 * (static_cast<int>(b * 32767.5) & 0xFFFF) / 65535.0, r.P) * g;
                                 G += g;
                             });
                             const int Dq = static_cast<int>(r.D * 65535.0);
                             return encode(r.W * (S * (1.0 - std::abs(Dq - l) / 65535.0)) / G);
                         };
                     }});
    return cases;
}

TEST(WindowedWeights, MembersMatchTheirFormulasWithClippedAndSteppedWindows)
{
    // With k = 4 and step 2, pixels near the borders get clipped windows whose steps start at the
    // border, while those in the middle have whole ones.
    const int w = 41, h = 27;
    const Picture src = makePicture(w, h, 5);
    const Pic pic{w, h, src.data()};
    for (const WindowCase& c : windowCases()) {
        for (float weight : {0.45f, 0.75f}) {
            MP_Params p = baseParams();
            p.p[2][0] = weight;
            // pic and p live until the comparison is done, as the weight function made here refers
            // to both.
            const Map want = windowed(pic, p, c.everyPixel, c.make(pic, p));
            expectClose(run(c.name, src, w, h, p), want, 3, std::string(c.name) + " W slider " + std::to_string(weight));
        }
    }
}

// Step 1 at radius 5, and the smallest window (slider 0: k = 1, rows -1..1).
TEST(WindowedWeights, UnsteppedAndSmallestWindows)
{
    const int w = 41, h = 27;
    const Picture src = makePicture(w, h, 5);
    const Pic pic{w, h, src.data()};
    for (const WindowCase& c : windowCases()) {
        // Variant 1 has k0 = 5 and s = 1 + 5 / 100 = 1, so k stays 5 and no pixel is skipped.
        // Variant 2 has k0 = 0, which reach() raises to k = 1.
        for (int variant = 1; variant <= 2; ++variant) {
            MP_Params p = baseParams();
            p.cpu_loopstep_mulitplier = 100.0f;
            if (variant == 2)
                p.p[0][0] = 0.0f;
            const Map want = windowed(pic, p, c.everyPixel, c.make(pic, p));
            // The spread check is off here, so a map with few different values does not fail by
            // itself.
            expectClose(run(c.name, src, w, h, p), want, 3, std::string(c.name) + " variant " + std::to_string(variant), false);
        }
    }
}

TEST(WindowedWeights, ResultDoesNotDependOnStaleHalfWidths)
{
    const int w = 23, h = 19;
    const Picture src = makePicture(w, h, 6);
    for (const WindowCase& c : windowCases()) {
        // The clean set has a zeroed lx table, the stale one a mix of 0 and 400 over all 1001
        // rows. Equal maps show that a front fills the rows it uses before it reads them.
        MP_Params clean = baseParams();
        MP_Params stale = baseParams();
        for (int i = 0; i < 1001; ++i)
            stale.lx[i] = static_cast<int16_t>(i % 3 == 0 ? 0 : 400); // what an earlier run may leave
        EXPECT_EQ(run(c.name, src, w, h, clean), run(c.name, src, w, h, stale)) << c.name;
    }
}

TEST(WindowedWeights, FlatPictureGivesTheLeastWeight)
{
    const int w = 17, h = 11;
    Picture flat(static_cast<size_t>(w) * h * 3, 30000);
    // In these members each term is a difference between pixels, so a flat picture gives S = 0.
    // The lumentropy member is not listed: its entropy term stays above 0 for a mid grey without
    // contrast.
    for (const char* name : {"MP_calcPixelHDRdetail", "MP_calcPixelHDRrgbdetail", "MP_calcPixelHDRlinear",
                             "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRloglinear"}) {
        for (uint16_t v : run(name, flat, w, h, baseParams()))
            ASSERT_EQ(v, 1) << name;
    }
}

TEST(WindowedWeights, TinyPicturesAndLargeRadii)
{
    // One pixel, one column and one row: here the window is clipped on both sides at once, and the
    // neighbours fall back on the pixel itself.
    for (const auto& size : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 3}}) {
        const Picture src = makePicture(size.first, size.second, 7);
        for (float slider : {0.0f, 1.0f}) {
            MP_Params p = baseParams();
            p.p[0][0] = slider;
            // Slider 1 gives 1 * 50 * 30 = 1500, which reach() limits to 500; with multiplier 3
            // that means step 167 and k = 334, far wider than these pictures.
            p.previewscalingfactor = 30.0f; // radius beyond the tables: bounded
            for (const char* name : kAllFronts) {
                if (std::string(name).find("linBlur") != std::string::npos)
                    continue;
                const Map m = run(name, src, size.first, size.second, p);
                // No reference is computed here. A 0 would mean a pixel nobody wrote, since run()
                // starts the map at 0.
                for (uint16_t v : m)
                    ASSERT_GE(v, 1) << name;
            }
        }
    }
}

// ---------------------------------------------------------------- focus stacks
TEST(FocusStacks, ThresholdMultipliers)
{
    // The factor on the base is (0.75 - r) * slope + 1, with slope 3.5 below slider 0.75 and 1.8
    // above: 0.75 * 3.5 + 1 = 3.625 and -0.25 * 1.8 + 1 = 0.55. Both lines meet at 1. A picture of
    // exactly one megapixel is not scaled.
    EXPECT_FLOAT_EQ(MP_calcFocusThreshold(1.0f, 0.45f, 0.0f, 1000, 1000), 3.625f);
    EXPECT_FLOAT_EQ(MP_calcFocusThreshold(1.0f, 0.45f, 1.0f, 1000, 1000), 0.55f);
    EXPECT_FLOAT_EQ(MP_calcFocusThreshold(1.0f, 0.45f, 0.75f, 1000, 1000), 1.0f);
    EXPECT_NEAR(MP_calcFocusThreshold(1.0f, 0.5f, 0.75f, 2000, 2000), 0.5f, 1e-6f); // 4 mp: / 4^0.5
}

// Repeats the engine's threshold in double precision. The division by mp^e acts only above one
// megapixel; the pictures compared in these tests are far smaller, so that branch is checked only
// by the 2000 x 2000 case above.
double threshold(double base, double e, double r, int w, int h)
{
    const double mp = static_cast<double>(w) * h / 1000000.0;
    if (mp > 1.0)
        base /= std::pow(mp, e);
    return base * ((0.75 - r) * (r > 0.75 ? 1.8 : 3.5) + 1.0);
}

struct FocusCase {
    const char* name;
    // c scales the threshold slider, and e is the exponent for the picture size in megapixels.
    double c, e;
    // Contrast plane value of (x, y), or null for lin/lum; the weight from the window.
    std::function<double(const Pic&, const MP_Params&, int, int)> plane;
    // Gets the window sum u of the plane and the pixel count n. It returns the weight before the
    // threshold is subtracted.
    std::function<double(const Pic&, const MP_Params&, int, int, double u, double n, double W)> weight;
};

// Sums 4 neighbours times 3 channels and divides by 12 in integers, which drops up to 11 units.
// The weight function multiplies by 12 again but cannot recover that remainder, so the order of
// these steps has to stay.
double channelAbs(const Pic& pic, int x, int y)
{
    const uint16_t* c = pic.at(x, y);
    const double s = fourNeighbours(pic, x, y, [&](int qx, int qy) {
        const uint16_t* q = pic.at(qx, qy);
        return static_cast<double>(std::abs(q[0] - c[0]) + std::abs(q[1] - c[1]) + std::abs(q[2] - c[2]));
    });
    return static_cast<double>(static_cast<int>(s) / 12);
}
// Mean absolute deviation of the pixel and its four neighbours, with both divisions in integers.
// Levels 100, 100, 100, 100, 110 give the mean 102, deviations 2 + 2 + 2 + 2 + 8 = 16 and the
// result 16 / 5 = 3.
double variation(const Pic& pic, const MP_Params& p, int x, int y)
{
    const int xl = std::max(x - 1, 0), xr = std::min(x + 1, pic.w - 1);
    const int yu = std::max(y - 1, 0), yd = std::min(y + 1, pic.h - 1);
    const int l[5] = {Y16p(pic.at(x, y), p), Y16p(pic.at(x, yu), p), Y16p(pic.at(x, yd), p), Y16p(pic.at(xl, y), p),
                      Y16p(pic.at(xr, y), p)};
    const int m = (l[0] + l[1] + l[2] + l[3] + l[4]) / 5;
    int s = 0;
    for (int v : l)
        s += std::abs(v - m);
    return s / 5;
}
// Converts to double before multiplying, because 65535 squared does not fit in a 32-bit int.
double squares(const Pic& pic, int x, int y)
{
    const uint16_t* c = pic.at(x, y);
    return fourNeighbours(pic, x, y, [&](int qx, int qy) {
        const uint16_t* q = pic.at(qx, qy);
        double s = 0;
        for (int ch = 0; ch < 3; ++ch)
            s += (static_cast<double>(q[ch]) - c[ch]) * (static_cast<double>(q[ch]) - c[ch]);
        return s;
    });
}
// Uses all eight neighbours, with edges counted twice and corners once, hence the division by 4 +
// 2 * 4 = 12. The absolute value comes before the cube so that darker and brighter neighbours do
// not cancel out.
double cubes(const Pic& pic, int x, int y)
{
    auto sum3 = [&](int qx, int qy) {
        const uint16_t* q = pic.at(qx, qy);
        return q[0] + q[1] + q[2];
    };
    const int sp = sum3(x, y);
    const int xl = std::max(x - 1, 0), xr = std::min(x + 1, pic.w - 1);
    const int yu = std::max(y - 1, 0), yd = std::min(y + 1, pic.h - 1);
    auto a3 = [&](int qx, int qy) { return std::pow(std::fabs(0.33333 * (sum3(qx, qy) - sp) / 65535.0), 3.0); };
    const double corners = a3(xl, yu) + a3(xr, yu) + a3(xl, yd) + a3(xr, yd);
    const double edges = a3(x, yu) + a3(x, yd) + a3(xl, y) + a3(xr, y);
    return std::sqrt((corners + 2.0 * edges) / 12.0);
}

std::vector<FocusCase> focusCases()
{
    auto rgbWeight = [](const Pic& pic, const MP_Params& p, int x, int y, double u, double n, double W) {
        // Divides the contrast by the pixel's own luminance, so dark areas are not taken for
        // blurred ones; 0.001 keeps the factor at or below 333.3 for black.
        const double o = 0.3333 / (Yf(pic.at(x, y), p) + 0.001);
        return W * ((u * 12.0 * o / 65535.0) / (4.0 * n));
    };
    auto varWeight = [](const Pic& pic, const MP_Params& p, int x, int y, double u, double n, double W) {
        const double o = 1.0 / (Yf(pic.at(x, y), p) + 0.001);
        return W * ((u * 5.0 * o / 65535.0) / (5.0 * n));
    };
    auto mseWeight = [](const Pic&, const MP_Params&, int, int, double m, double n, double W) {
        // Scales the squared differences to 0..1 units under the root; the count again divides
        // outside it.
        return W * (std::sqrt(m / (65535.0 * 65535.0)) / n);
    };
    auto mceWeight = [](const Pic&, const MP_Params&, int, int, double u, double n, double W) { return W * (u / n); };
    auto rgbPlane = [](const Pic& pic, const MP_Params&, int x, int y) { return channelAbs(pic, x, y); };
    auto msePlane = [](const Pic& pic, const MP_Params&, int x, int y) { return squares(pic, x, y); };
    auto mcePlane = [](const Pic& pic, const MP_Params&, int x, int y) { return cubes(pic, x, y); };
    // The pyramid members share plane and weight with the single-level ones and differ only in
    // their base factor. The lin and lum entries have neither, as focusLevel() computes them
    // directly from the picture.
    return {
        {"MP_calcPixelHDRfocusstacklin", 0.13, 0.0, nullptr, nullptr},
        {"MP_calcPixelHDRfocusstacklum", 0.29, 0.01, nullptr, nullptr},
        {"MP_calcPixelHDRfocusstackrgb", 0.32, 0.05, rgbPlane, rgbWeight},
        {"MP_calcPixelHDRfocusstackvar", 0.2, 0.05, variation, varWeight},
        {"MP_calcPixelHDRfocusstackmse", 0.05, 0.45, msePlane, mseWeight},
        {"MP_calcPixelHDRfocusstackmce", 0.006, 0.11, mcePlane, mceWeight},
        {"MP_calcPixelHDRfocusstackpyramidmse", 0.08, 0.45, msePlane, mseWeight},
        {"MP_calcPixelHDRfocusstackpyramidmce", 0.007, 0.11, mcePlane, mceWeight},
    };
}

// One level of a focus member.
Map focusLevel(const FocusCase& c, const Pic& pic, const MP_Params& p, int fullW, int fullH)
{
    const double W = std::pow(2.0 * p.p[2][0], 3.0);
    // Uses the size of the full picture even for a reduced level, so all levels of a pyramid
    // subtract the same threshold.
    const double F = threshold(p.p[3][0] * c.c, c.e, p.p[0][0], fullW, fullH);
    const std::string name = c.name;
    std::vector<double> V;
    // Filled before the first window is read; it stays empty for lin and lum, which return before
    // they would use it.
    if (c.plane)
        V = plane(pic, [&](int x, int y) { return c.plane(pic, p, x, y); });
    // Always step 1, with k taken from the same parameters at each level, so on a half-size level
    // the window covers twice the distance in the picture.
    return windowed(pic, p, true, [&](int x, int y, int k, int, const std::vector<int>& lx) {
        double n = 0.0, u = 0.0;
        if (name.find("lin") != std::string::npos) {
            const double g = Y16p(pic.at(x, y), p);
            window(x, y, pic.w, pic.h, k, 1, lx, [&](int qx, int qy, int, int) {
                u += Y16p(pic.at(qx, qy), p);
                n += 1;
            });
            // Signed differences may cancel here: a centre of 100 with neighbours 90 and 110 gives
            // |300 - 300| = 0. The lum variant below adds absolute values and gets 20 for the same
            // pixels. What falls below F turns negative and is encoded as 1.
            return encode(W * (std::fabs(g * n - u) / 65535.0 / n) - F);
        }
        if (name.find("lum") != std::string::npos) {
            const int g = Y16p(pic.at(x, y), p);
            window(x, y, pic.w, pic.h, k, 1, lx, [&](int qx, int qy, int, int) {
                u += std::abs(g - Y16p(pic.at(qx, qy), p));
                n += 1;
            });
            return encode(W * ((u / 65535.0) / n) - F);
        }
        u = windowSum(pic, V, x, y, k, lx, n);
        return encode(c.weight(pic, p, x, y, u, n, W) - F);
    });
}

TEST(FocusStacks, MembersMatchTheirFormulasAlsoAtThreeScales)
{
    for (const auto& size : {std::pair{45, 29}, std::pair{37, 23}}) {
        const int w = size.first, h = size.second;
        const Picture src = makePicture(w, h, 8);
        const Pic pic{w, h, src.data()};
        MP_Params p = baseParams();
        p.p[2][0] = 0.7f;
        // A low slider keeps the threshold small, so that contrasts survive the subtraction and
        // the maps are varied enough to compare.
        p.p[3][0] = 0.02f;
        for (const FocusCase& c : focusCases()) {
            Map want;
            if (std::string(c.name).find("pyramid") == std::string::npos) {
                want = focusLevel(c, pic, p, w, h);
            } else {
                std::vector<int64_t> acc(static_cast<size_t>(w) * h, 0);
                for (float g : {1.0f, 0.5f, 0.25f}) {
                    Map full(static_cast<size_t>(w) * h);
                    if (g == 1.0f) {
                        full = focusLevel(c, pic, p, w, h);
                    } else {
                        // Cuts to whole pixels: 45 x 29 gives levels of 22 x 14 and 11 x 7, so the
                        // enlarged levels do not fit the picture by a whole factor.
                        const int lw = std::max(1, static_cast<int>(g * w)), lh = std::max(1, static_cast<int>(g * h));
                        Picture level(static_cast<size_t>(lw) * lh * 3);
                        // The reduction here and the enlargement below are done by engine
                        // functions, so this comparison covers the weights and their averaging but
                        // gives no independent check of the resampling.
                        MP_UI_zoomPreviewPicture(lw, lh, lw, w, h, 0, 0, w, h, src.data(), level.data());
                        const Map lm = focusLevel(c, {lw, lh, level.data()}, p, w, h);
                        MP_calcPyramidLevel(w, h, w, lw, lh, 0, 0, lw, lh, lm.data(), full.data());
                    }
                    for (size_t i = 0; i < full.size(); ++i)
                        acc[i] += full[i];
                }
                want.resize(acc.size());
                // The three enlarged levels are added in 64 bits and averaged once, with
                // truncation.
                for (size_t i = 0; i < acc.size(); ++i)
                    want[i] = static_cast<uint16_t>(acc[i] / 3);
            }
            expectClose(run(c.name, src, w, h, p), want, 3, std::string(c.name) + " " + std::to_string(w));
        }
    }
}

TEST(FocusStacks, FlatPictureAndTinyPyramidLevels)
{
    // Without contrast only minus the threshold is left, which encode() turns into 1; the base
    // slider 0.6 keeps that threshold above 0.
    Picture flat(static_cast<size_t>(13) * 7 * 3, 20000);
    for (const FocusCase& c : focusCases())
        for (uint16_t v : run(c.name, flat, 13, 7, baseParams()))
            ASSERT_EQ(v, 1) << c.name;
    // Levels of a 3 x 2 picture at 0.25 are empty; they keep one pixel.
    const Picture tiny = makePicture(3, 2, 9);
    for (const char* name : {"MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce"}) {
        MP_Params p = baseParams();
        // With a zero threshold nothing is subtracted, so the least weight can come only from the
        // contrast itself.
        p.p[3][0] = 0.0f;
        const Map m = run(name, tiny, 3, 2, p);
        for (uint16_t v : m)
            EXPECT_GE(v, 1) << name;
    }
}

// Takes the place of the allocator behind g_WeightMalloc and fails every request.
void* refuse(size_t) { return nullptr; }

// Without memory for its own map, a map written over its source picture and the
// blur leave the picture as it was.
TEST(WeightFronts, WithoutMemoryThePictureStays)
{
    const Picture src = makePicture(11, 9, 10);
    g_WeightMalloc = &refuse;
    MP_Params p = baseParams();
    // Gives the blur one pass of radius 4. With nothing to blur, it might have no reason to ask
    // for memory.
    p.p[0][0] = 4.0f;
    p.p[1][0] = 1.0f;
    Picture inPlace = src;
    // A pyramid, a windowed and a per-pixel member run on the same buffer one after the other, so
    // a write by any of them shows in the comparison below.
    for (const char* name : {"MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRdetail", "MP_calcPixelFastHDRentropy"})
        EXPECT_EQ(MP_calcKernelCPU(name, 11, 9, inPlace.data(), inPlace.data(), 6, 2, &p, -1, 0, 1), MP_OUTOFMEMORY)
            << name;
    Map m(11 * 9, 777);
    EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelHDRlinBlurHorVer", 11, 9, m.data(), m.data(), 2, 2, &p, -1, 0, 1),
              MP_OUTOFMEMORY);
    // The hook is global, so it is restored before the fatal check below could leave the test. Up
    // to here only non-fatal checks are used.
    g_WeightMalloc = &std::malloc;
    EXPECT_EQ(inPlace, src);
    for (uint16_t v : m)
        ASSERT_EQ(v, 777);
}

// ---------------------------------------------------------------- linear blur
Map blur(Map map, int w, int h, float total, float passes, bool sameMap, Map* separateDst = nullptr)
{
    // The blur reads the total radius and the number of passes from the first two sliders, which
    // the other members use for the window radius and for P.
    MP_Params p = baseParams();
    p.p[0][0] = total;
    p.p[1][0] = passes;
    if (sameMap) {
        EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelHDRlinBlurHorVer", w, h, map.data(), map.data(), 2, 2, &p, -1, 0, 1),
                  MP_SUCCESS);
        return map;
    }
    // The caller may supply the starting content of the target, to see whether a run without work
    // leaves it alone.
    Map dst = separateDst ? *separateDst : Map(map.size(), 0);
    EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelHDRlinBlurHorVer", w, h, map.data(), dst.data(), 2, 2, &p, -1, 0, 1),
              MP_SUCCESS);
    return dst;
}

Map noiseMap(int w, int h, uint32_t seed)
{
    Map m(static_cast<size_t>(w) * h);
    for (auto& v : m) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(seed >> 16);
    }
    return m;
}

TEST(LinearBlur, ConstantMapLosesTheLowBits)
{
    // Radius 1 sums two samples: 131070 >> 8 = 511, and 511 * 32768 >> 8 = 65408. The vertical
    // pass gets 2 * 65408 = 130816, which is again 511 after the shift, so the second direction
    // loses nothing more.
    const Map m(35 * 9, 65535);
    for (uint16_t v : blur(m, 35, 9, 1.0f, 1.0f, false))
        ASSERT_EQ(v, 65408);
}

TEST(LinearBlur, MatchesWindowMeansInBothEdgeModesAndBothMapRoles)
{
    const int w = 29, h = 17;
    const Map src = noiseMap(w, h, 11);
    for (int wrap : {0, 1}) {
        // The panorama mode is global state; it is set back to 0 after the loop so that later
        // tests see clamped edges.
        MP_UI_SetPanoramaMode(wrap);
        // The radii are 3, 4, 28 and 3. Total 100 is limited to w - 1 = 28, which is more than the
        // height 17, so the vertical windows run past both ends there.
        for (const auto& c : {std::pair{3.0f, 1.0f}, std::pair{8.0f, 2.0f}, std::pair{100.0f, 1.0f}, std::pair{9.0f, 3.0f}}) {
            for (bool same : {false, true}) {
                const Map want = wref::linBlur(src, w, h, c.first, c.second, wrap != 0, same, Map(src.size(), 0));
                // Compared exactly: the reference repeats the fixed-point steps, so a tolerance
                // would only hide differences.
                EXPECT_EQ(blur(src, w, h, c.first, c.second, same), want)
                    << "wrap " << wrap << " radius " << c.first << " passes " << c.second << " same " << same;
            }
        }
    }
    MP_UI_SetPanoramaMode(0);
    // Separate maps: two passes give what one gives; the same map compounds.
    EXPECT_EQ(blur(src, w, h, 4.0f, 1.0f, false), blur(src, w, h, 8.0f, 2.0f, false));
    // Both runs have radius 4, but in place the second pass blurs the result of the first.
    EXPECT_NE(blur(src, w, h, 4.0f, 1.0f, true), blur(src, w, h, 8.0f, 2.0f, true));
}

TEST(LinearBlur, BrightLeftColumnSpreadsAroundInPanoramaMode)
{
    const int w = 12, h = 4, r = 2;
    Map m(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        m[static_cast<size_t>(y) * w] = 60000;
    MP_UI_SetPanoramaMode(1);
    const Map wrapped = blur(m, w, h, r, 1.0f, false);
    MP_UI_SetPanoramaMode(0);
    const Map clamped = blur(m, w, h, r, 1.0f, false);
    // The window of x holds x - r + 1 .. x + r: column 0 reaches x = w - r .. w - 1 only by wrapping.
    for (int x = w - r; x < w; ++x) {
        EXPECT_GT(wrapped[x], 0) << x;
        EXPECT_EQ(clamped[x], 0) << x;
    }
    // Column 0 reads columns -1 to 2. Wrapping counts the bright column once and gives 14976;
    // clamping turns column -1 into column 0, counts it twice and gives 29952.
    EXPECT_GT(clamped[0], wrapped[0]); // the clamped edge repeats the bright column
}

// The blur's tasks run whole: a stop request, set before the run or arriving while
// its passes run, leaves the map an uninterrupted run gives, never a half-blurred
// one or an unwritten one reported as done.
TEST(LinearBlur, StopRequestLeavesTheWholeMap)
{
    // Large enough, with six passes of radius 4, for a stop request to arrive while the blur is
    // working.
    const int w = 1500, h = 1100;
    const Map src = noiseMap(w, h, 21);
    const Map want = blur(src, w, h, 24.0f, 6.0f, true);
    MP_UI_SetAbort(1);
    const Map stoppedBefore = blur(src, w, h, 24.0f, 6.0f, true);
    // Cleared at once, as the request is global and would otherwise reach the runs below.
    MP_UI_SetAbort(0);
    EXPECT_TRUE(stoppedBefore == want) << "stop request set before the run";
    for (int delayUs : {0, 200, 1000, 3000}) {
        std::atomic<bool> go{false};
        // Waits for go, so that the delay is counted from the start of the blur and not from the
        // creation of the thread or the copy of the map.
        std::thread stopper([&] {
            while (!go.load())
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            MP_UI_SetAbort(1);
        });
        Map map = src;
        MP_Params p = baseParams();
        p.p[0][0] = 24.0f;
        p.p[1][0] = 6.0f;
        go.store(true);
        const MP_Result result = MP_calcPixelHDRlinBlurHorVer(w, h, map.data(), map.data(), 2, 2, &p);
        // Joined before the request is cleared; otherwise the thread could set it again
        // afterwards, and the next round would start with it already set.
        stopper.join();
        MP_UI_SetAbort(0);
        EXPECT_EQ(result, MP_SUCCESS);
        EXPECT_TRUE(map == want) << "stop request " << delayUs << " us into the run";
    }
}

TEST(LinearBlur, NothingToDoAndOnePixelWideMaps)
{
    const Map src = noiseMap(7, 5, 12);
    Map dst(src.size(), 4321);
    // The target's initial 4321 must survive: 0.5 / 1 is cut to radius 0, and zero passes end
    // before the radius matters.
    EXPECT_EQ(blur(src, 7, 5, 0.5f, 1.0f, false, &dst), dst); // radius 0
    EXPECT_EQ(blur(src, 7, 5, 5.0f, 0.0f, false, &dst), dst); // no passes
    // One column: the horizontal pass reads that column only, the vertical one blurs.
    const Map column = noiseMap(1, 23, 13);
    // Both radii give the same result, because a width of 1 limits the radius to 1, in the
    // vertical pass as well.
    for (float radius : {1.0f, 6.0f}) {
        const Map want = wref::linBlur(column, 1, 23, radius, 1.0, false, false, Map(column.size(), 0));
        EXPECT_EQ(blur(column, 1, 23, radius, 1.0f, false), want);
    }
    const Map single(1, 50000);
    const Map one = blur(single, 1, 1, 3.0f, 1.0f, false);
    // The low bits are lost as in a constant map: 100000 >> 8 = 390, and 390 * 32768 >> 8 = 49920,
    // which is 80 below the input and within the margin.
    EXPECT_NEAR(one[0], 50000, 300);
}

} // namespace
