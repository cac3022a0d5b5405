// The Kirlian glow gives exactly the pictures it gave before its streak tracing was
// written for speed: every output value of each case is folded into one 64-bit
// fingerprint, pinned here, on a crop of a real photograph at full size (so the
// streaks run their full lengths), in place and apart, on several thread counts.
// Straight streaks in fixed point, curved ones that cross each other's tasks, and
// the layer blend with geometry are covered.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/operators/painterly/streak.h"
#include "tests/engine/operators/operator_test_util.h"

#include <FreeImage.h>

#include <cstdlib>

namespace {

using namespace pttest;

const Picture& photoCrop(int& w, int& h)
{
    static int cw = 0, ch = 0;
    static Picture crop;
    if (crop.empty()) {
        int pw = 0, ph = 0;
        const Picture photo = optest::loadPhoto("astronaut.png", pw, ph);
        if (photo.empty())
            return crop;
        cw = 331, ch = 217;
        crop.resize(static_cast<size_t>(cw) * ch * 3);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                for (int k = 0; k < 3; ++k)
                    crop[(static_cast<size_t>(y) * cw + x) * 3 + k] =
                        photo[(static_cast<size_t>(y + 41) * pw + x + 97) * 3 + k];
    }
    w = cw, h = ch;
    return crop;
}

struct Case {
    const char* name;
    float cohesion, unrest;
    bool layered; // hard light at 60 % with a geometry row behind the combo row
    uint64_t expected;
};

const Case kCases[] = {
    {"defaults: straight streaks", 0.5f, 0.0f, false, 0x0308a83b789e251bull},
    {"curved streaks", 0.8f, 0.3f, false, 0xa83acfa614e446bdull},
    {"straight streaks, layered", 0.5f, 0.0f, true, 0x6683afa5644eef56ull},
};

MP_Params record(const Case& c)
{
    MP_Params p = baseParams();
    p.previewscalingfactor = 1.0f;
    const float rows[] = {0.40f, 0.50f, 0.35f, 1.00f, 1.00f, c.cohesion, c.unrest};
    for (int k = 0; k < 7; ++k)
        p.p[k][0] = rows[k];
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
    setCombo(p, 8, c.layered ? 13.0f : 0.0f, c.layered ? 60.0f : 100.0f);
    if (c.layered)
        setGeometry(p, 9);
    MP_calcKernelWidths(streak::gradientRadius(p), &p);
    return p;
}

struct ThreadCount {
    explicit ThreadCount(int n) { MP_UI_Init("./textures/", n); }
    ~ThreadCount() { MP_UI_Init("./textures/", 8); }
};

Picture runKirlian(int w, int h, const Picture& src, MP_Params p, bool inPlace)
{
    Picture out = inPlace ? src : Picture(src.size(), 0xBEEF);
    testing::internal::CaptureStdout(); // the timing lines
    const MP_Result r = MP_calcKernelCPU("MP_calcPixelKirlian", w, h, inPlace ? out.data() : src.data(), out.data(), 6,
                                         6, &p, -1, 0.0f, 1.0f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, MP_SUCCESS);
    return out;
}

} // namespace

TEST(KirlianPinned, EveryCaseGivesItsPinnedPicture)
{
    int w = 0, h = 0;
    const Picture& src = photoCrop(w, h);
    ASSERT_FALSE(src.empty()) << "sample photo missing: " << TK_SAMPLE_PHOTOS;
    for (int threads : {1, 3, 8}) {
        ThreadCount pool(threads);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            const uint64_t apart = optest::fingerprint(runKirlian(w, h, src, record(c), false));
            EXPECT_EQ(apart, c.expected) << "0x" << std::hex << apart;
            EXPECT_EQ(optest::fingerprint(runKirlian(w, h, src, record(c), true)), c.expected);
        }
    }
}

namespace {

// The heap blocks of a run are taken in a fixed order (reduced copy, gradient field,
// accumulator, the tasks' lists, the second lists of the walk-on rounds): those from
// the given one on are refused here.
struct RefuseFrom {
    static int& left()
    {
        static int n = 0;
        return n;
    }
    streak::AllocFn old = streak::g_StreakMalloc;
    explicit RefuseFrom(int block)
    {
        left() = block;
        streak::g_StreakMalloc = [](size_t s) -> void* { return left()-- > 0 ? std::malloc(s) : nullptr; };
    }
    ~RefuseFrom() { streak::g_StreakMalloc = old; }
};

struct ScalarSteps {
    ScalarSteps() { streak::g_StreakWideSteps = false; }
    ~ScalarSteps() { streak::g_StreakWideSteps = true; }
};

} // namespace

// The other forms of the tracing give the same pictures: the scalar steps (the vector
// steps are taken where the processor has them), every deposit an atomic addition
// when the tasks' lists cannot be had, and the walk-on with atomic additions when the
// second lists of its rounds cannot be had.
TEST(KirlianPinned, ScalarStepsAndMissingListsGiveThePinnedPictures)
{
    int w = 0, h = 0;
    const Picture& src = photoCrop(w, h);
    ASSERT_FALSE(src.empty()) << "sample photo missing: " << TK_SAMPLE_PHOTOS;
    for (int threads : {1, 8}) {
        ThreadCount pool(threads);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            {
                ScalarSteps scalar;
                EXPECT_EQ(optest::fingerprint(runKirlian(w, h, src, record(c), false)), c.expected) << "scalar";
            }
            for (int block : {3, 4}) {
                RefuseFrom refuse(block);
                EXPECT_EQ(optest::fingerprint(runKirlian(w, h, src, record(c), false)), c.expected)
                    << "heap blocks from " << block << " refused";
                EXPECT_LT(RefuseFrom::left(), 0) << "block " << block << " was not asked for";
            }
        }
    }
}
