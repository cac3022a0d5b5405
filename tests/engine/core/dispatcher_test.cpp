// The processor dispatcher: exact names, prefixes, longer names, missing
// pictures, progress slots, the shared SkySmooth front and the placeholder front.

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_tasks.h"
#include "tests/engine/core/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Kernel names in the order their fronts ran. It is global because a front is a plain function
// pointer and cannot carry the fixture along.
std::vector<std::string> g_calls;
int g_lastWidth = 0;
std::string g_failName; // this kernel's front reports a failure

// Serves all five registered names and tells them apart through MP_CurrentKernelName, so the
// dispatcher must set that name before it calls a front. The running count in dst[0] shows that a
// front touched the picture. An empty g_failName matches no kernel, so the default is success.
MP_Result recordingFront(int width, int, const uint16_t*, uint16_t* dst, int, int, MP_Params*)
{
    g_calls.emplace_back(MP_CurrentKernelName());
    g_lastWidth = width;
    dst[0] = static_cast<uint16_t>(g_calls.size());
    return g_failName == MP_CurrentKernelName() ? MP_OUTOFMEMORY : MP_SUCCESS;
}

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_failName.clear();
        std::memset(&params, 0, sizeof(params));
        // Save before registering, since registration replaces the front. A placeholder is saved
        // as nullptr because registering nullptr is what brings the placeholder back.
        for (const char* n : kNames)
            saved.push_back(MP_isKernelPlaceholder(n) ? nullptr : MP_FindKernelFront(n));
        for (const char* n : kNames)
            ASSERT_TRUE(MP_RegisterKernelFront(n, &recordingFront));
    }
    // The registry outlives the fixture, so the fronts go back by index: saved[i] belongs to
    // kNames[i].
    void TearDown() override
    {
        for (size_t i = 0; i < saved.size(); ++i)
            MP_RegisterKernelFront(kNames[i], saved[i]);
    }
    // The progress values 7, 0.25 and 0.5 are fixed here; the tests compare the global slots with
    // them.
    MP_Result run(const char* name, const uint16_t* src, uint16_t* dst)
    {
        return MP_calcKernelCPU(name, 4, 1, src, dst, 6, 6, &params, 7, 0.25f, 0.5f);
    }
    // The first four share the prefix MP_calcPixelTMmean and stand in the order the prefix test
    // expects. Each name must be a known kernel, or SetUp fails at registration.
    static constexpr const char* kNames[] = {"MP_calcPixelTMmeandiff", "MP_calcPixelTMmeanlog",
                                             "MP_calcPixelTMmeanlin", "MP_calcPixelTMmeanexp",
                                             "MP_calcPixelColorSmooth"};
    std::vector<MP_KernelFront> saved;
    MP_Params params;
    uint16_t src[12] = {};
    uint16_t dst[12] = {};
};

TEST_F(Dispatcher, ExactNameRunsOneFrontAndSetsProgressSlots)
{
    EXPECT_EQ(run("MP_calcPixelTMmeanlog", src, dst), MP_SUCCESS);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], "MP_calcPixelTMmeanlog");
    EXPECT_EQ(g_lastWidth, 4);
    EXPECT_EQ(g_ProgressId, 7);
    EXPECT_FLOAT_EQ(g_ProgressOffset, 0.25f);
    EXPECT_FLOAT_EQ(g_ProgressSpan, 0.5f);
    // The current name is set only while a front runs and is empty again afterwards.
    EXPECT_STREQ(MP_CurrentKernelName(), "");
}

TEST_F(Dispatcher, PrefixRunsEveryMatchInTableOrderAndKeepsTheLastResult)
{
    // The failing kernel is second of four, so the two later successes replace its result. Further
    // down the failing one is last and its error is returned.
    g_failName = "MP_calcPixelTMmeanlog";
    EXPECT_EQ(run("MP_calcPixelTMmean", src, dst), MP_SUCCESS); // a later front ran after the failure
    const std::vector<std::string> want = {"MP_calcPixelTMmeandiff", "MP_calcPixelTMmeanlog",
                                           "MP_calcPixelTMmeanlin", "MP_calcPixelTMmeanexp"};
    EXPECT_EQ(g_calls, want);
    g_failName = "MP_calcPixelTMmeanexp";
    EXPECT_EQ(run("MP_calcPixelTMmean", src, dst), MP_OUTOFMEMORY);
    EXPECT_EQ(run("MP_calcPixelTMmeanexp", src, dst), MP_OUTOFMEMORY); // a front's failure passes through
}

TEST_F(Dispatcher, UnknownAndLongerNamesAreReportedAndTouchNothing)
{
    // Three ways to miss: a known name with an extra letter, a name with no entry, and a piece
    // found inside names but not at their start.
    for (const char* name : {"MP_calcPixelTMmeanlogX", "MP_calcPixelNoSuchKernel", "calcPixel"}) {
        dst[0] = 4242;
        testing::internal::CaptureStdout();
        EXPECT_EQ(run(name, src, dst), MP_UNKNOWNKERNEL) << name;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(name), std::string::npos);
        EXPECT_EQ(dst[0], 4242);
    }
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(run(nullptr, src, dst), MP_UNKNOWNKERNEL);
}

TEST_F(Dispatcher, MissingPicturesComeFirst)
{
    // Preset to another value so that the 7 below proves a fresh store.
    g_ProgressId = -1;
    // The name is unknown too, yet MP_ZEROPOINTER is returned: the pictures are checked before the
    // name is looked up.
    EXPECT_EQ(run("MP_calcPixelNoSuchKernel", src, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(g_ProgressId, 7); // slots are stored before the check
    EXPECT_EQ(run("MP_calcPixelTMmeanlog", nullptr, dst), MP_ZEROPOINTER);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Dispatcher, SkySmoothRunsTheColorSmoothFront)
{
    // SkySmooth refuses a front of its own and follows whatever is registered for ColorSmooth. The
    // recorded name is still the one requested.
    EXPECT_FALSE(MP_RegisterKernelFront("MP_calcPixelSkySmooth", &recordingFront));
    EXPECT_EQ(MP_FindKernelFront("MP_calcPixelSkySmooth"), MP_FindKernelFront("MP_calcPixelColorSmooth"));
    EXPECT_EQ(run("MP_calcPixelSkySmooth", src, dst), MP_SUCCESS);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], "MP_calcPixelSkySmooth");
    EXPECT_FALSE(MP_isKernelPlaceholder("MP_calcPixelSkySmooth"));
}

TEST_F(Dispatcher, PlaceholderFrontSaysSoAndLeavesThePicture)
{
    ASSERT_TRUE(MP_RegisterKernelFront("MP_calcPixelTMmeanexp", nullptr));
    EXPECT_TRUE(MP_isKernelPlaceholder("MP_calcPixelTMmeanexp"));
    dst[0] = 99;
    testing::internal::CaptureStdout();
    EXPECT_EQ(run("MP_calcPixelTMmeanexp", src, dst), MP_UNKNOWNKERNEL);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("MP_calcPixelTMmeanexp"), std::string::npos);
    // One newline means the message is a single line, printed once.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(dst[0], 99);
}

TEST(KernelNames, ExactLookup)
{
    EXPECT_TRUE(MP_isKernelName("MP_calcPixelNegative"));
    // A shortened name is not accepted here, unlike in MP_calcKernelCPU, where a prefix selects
    // kernels.
    EXPECT_FALSE(MP_isKernelName("MP_calcPixelNegativ"));
    EXPECT_FALSE(MP_isKernelName("MP_calcPixelNegativeX"));
    EXPECT_FALSE(MP_isKernelName(""));
    EXPECT_FALSE(MP_isKernelName(nullptr));
    EXPECT_FALSE(MP_isKernelName("MP_calcPixel3ddof"));
    EXPECT_EQ(MP_KernelNameCount(), 241);
    EXPECT_STREQ(MP_KernelNameAt(0), "MP_calcPixelCombinedPrePass");
    EXPECT_STREQ(MP_KernelNameAt(240), "MP_calcPixelHDRlinBlurHorVer");
    EXPECT_EQ(MP_KernelNameAt(241), nullptr);
    EXPECT_EQ(MP_FindKernelFront("MP_calcPixelNegativ"), nullptr);
    EXPECT_FALSE(MP_RegisterKernelFront("MP_calcPixelNegativ", nullptr));
}

} // namespace
