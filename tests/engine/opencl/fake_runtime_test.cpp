// Set-up and kernel runs against a fake runtime: the failure paths a real
// device rarely shows.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_progress.h"
#include "engine/opencl/opencl_manager.h"
#include "fake_runtime.h"
#include "test_fronts.h"
#include "tests/engine/core/engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

namespace {

// What one run of the negative kernel should produce. Applied twice it gives the input back, which
// the chain test relies on.
std::vector<uint16_t> Negated(const std::vector<uint16_t>& picture)
{
    std::vector<uint16_t> out(picture.size());
    for (size_t i = 0; i < picture.size(); ++i)
        out[i] = static_cast<uint16_t>(65535 - picture[i]);
    return out;
}

// Gives each test a cleared fake and a newly made manager, and puts the engine's process-wide
// switches into a known state.
class FakeRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so the counters start at zero before the manager makes its first call.
        ResetFake();
        InstallTestFronts();
        m = OpenCLManager::getInstance();
        // Has to happen before setMaxMemAllocSize or init, so that those calls reach the fake.
        m->setEntryPoints(FakeEntryPoints());
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
        // A stop request left over from elsewhere would make runs return without doing any work.
        MP_UI_SetAbort(0);
        // Clearing by bytes requires MP_Params to stay a plain structure without members that
        // manage memory.
        std::memset(&params, 0, sizeof(params));
        params.kernel_exponent = 2.0f;
        params.p[0][1] = 100.0f; // layer row: normal, full opacity
    }
    void TearDown() override
    {
        // The manager goes first because it may still hold buffers on the device; only afterwards
        // must the live count be zero.
        OpenCLManager::destroyInstance();
        // Limits of zero make the next test measure again. SetUpFailsWithoutDeviceOrLimit depends
        // on finding no limit.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetLogOutput(0);
        EXPECT_EQ(Fake().buffersLive, 0) << "device buffers left behind";
    }
    // A graphics device set up as at start-up.
    void SetUpGraphicsDevice()
    {
        // The order matters: init fails while no limit has been measured.
        ASSERT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0);
        ASSERT_EQ(m->init(MP_CALCMODE_OPENCL_GPU), 0);
    }
    // Supplies the arguments that stay the same, with stage -1 so that no progress reaches a sink.
    // Without upload the run continues from the picture the run before left; without download the
    // result may stay on the device.
    MP_Result Run(const char* name, int width, int height, const std::vector<uint16_t>& source,
                  std::vector<uint16_t>& destination, bool upload = true, bool download = true)
    {
        return m->executeKernel(name, width, height, source.data(), destination.data(), 6, 6, &params, -1, 0.0f,
                                0.0f, upload, download);
    }

    OpenCLManager* m = nullptr;
    MP_Params params;
};

TEST_F(FakeRuntimeTest, DeviceLimitKeepsReserveAndRefusesOpenCL10)
{
    EXPECT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0);
    // The fake reports 256 MiB = 268435456 bytes, and 131072 bytes (128 KiB) are held back:
    // 268435456 - 131072 = 268304384.
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 268304384.0);

    Fake().version = "OpenCL 1.0 fake";
    EXPECT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), -1);
    // The refusal also clears the limit measured a moment ago, so the old value cannot be used by
    // mistake.
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0.0);
}

TEST_F(FakeRuntimeTest, SetUpFailsWithoutDeviceOrLimit)
{
    // init needs the limit that setMaxMemAllocSize measures first.
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_GPU), -1);

    // Only a processor is on offer now, so the request for a graphics device finds nothing.
    Fake().deviceKinds = CL_DEVICE_TYPE_CPU;
    testing::internal::CaptureStdout();
    EXPECT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), -1);
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_GPU), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    // 4 is the value of CL_DEVICE_TYPE_GPU, and the -1 in the next line is CL_DEVICE_NOT_FOUND.
    EXPECT_THAT(out, HasSubstr("Device Type: 4\n"));
    EXPECT_THAT(out, HasSubstr("ERROR checkErr: clGetDeviceIDs (-1)\n"));
    EXPECT_EQ(m->queue(MP_CALCMODE_OPENCL_GPU), nullptr);
}

TEST_F(FakeRuntimeTest, RejectedOutOfOrderQueueIsCreatedInOrder)
{
    Fake().rejectOutOfOrder = true;
    ASSERT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_GPU), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Two attempts: the first asks for out-of-order execution, and after the refusal the second
    // asks for no properties at all.
    ASSERT_EQ(Fake().queueProperties.size(), 2u);
    EXPECT_EQ(Fake().queueProperties[0], static_cast<cl_command_queue_properties>(CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE));
    EXPECT_EQ(Fake().queueProperties[1], 0u);
    EXPECT_NE(m->queue(MP_CALCMODE_OPENCL_GPU), nullptr);
    EXPECT_THAT(out, HasSubstr("Initializing OpenCL: GPU\n"));
    EXPECT_THAT(out, HasSubstr("call clCreateCommandQueue(gpu_context, devices[0], command_queue_properties, &err)\n"));
    EXPECT_THAT(out, HasSubstr("call clBuildProgram(gpu_program, 1, devices, -cl-mad-enable, NULL, NULL )\n"));
    EXPECT_THAT(out, HasSubstr("Device: fake device\n"));
    // The time differs from run to run, so a pattern is matched instead of fixed text.
    EXPECT_THAT(out, ContainsRegex("\n[0-9]+ ms - OpenCL Init\n"));
    // This is the OpenCL C version of the device, a different query from the "OpenCL 1.2 fake"
    // that decides whether the device is accepted.
    EXPECT_EQ(m->deviceVersion(), QStringLiteral("OpenCL C 1.2 fake"));
}

TEST_F(FakeRuntimeTest, BuildFailurePrintsLogAndFailsInit)
{
    Fake().failBuild = true;
    // Measuring the limit does not build a program, so it succeeds and the failure shows up in
    // init.
    ASSERT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_CPU), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("Initializing OpenCL: CPU\n"));
    // -11 is CL_BUILD_PROGRAM_FAILURE. The log fetched from the runtime must follow directly after
    // the error line.
    EXPECT_THAT(out, HasSubstr("ERROR checkBuildErr: clBuildProgram (-11)\nfake build log\n"));
}

TEST_F(FakeRuntimeTest, DeviceRunReleasesEventsAndBuffers)
{
    SetUpGraphicsDevice();
    const auto source = TestPicture(64, 32);
    // Filled with 7 so that a destination nobody wrote to cannot pass for a result.
    std::vector<uint16_t> destination(source.size(), 7);
    MP_UI_SetLogOutput(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run("MP_calcPixelNegative", 64, 32, source, destination), MP_SUCCESS);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(destination, Negated(source));
    // Anchored at both ends: the timing line must be the only output, which also rules out error
    // messages.
    EXPECT_THAT(out, ContainsRegex("^ +[0-9]+\\.[0-9][0-9][0-9][0-9] ms MP_calcPixelNegative/OCL_GPU/komplett\\(1,500\\),Err:0\n$"));
    EXPECT_EQ(Fake().kernelsCreated, 1);
    EXPECT_GT(Fake().eventsCreated, 0);
    // The check above makes sure events were created at all; otherwise 0 == 0 would pass here.
    EXPECT_EQ(Fake().eventsReleased, Fake().eventsCreated);
}

TEST_F(FakeRuntimeTest, FailedKernelCreationFallsBackToProcessor)
{
    SetUpGraphicsDevice();
    // Set after the set-up, so the device is ready and the failure comes in the middle of a run.
    Fake().failCreateKernel = true;
    const auto source = TestPicture(64, 32);
    std::vector<uint16_t> destination(source.size(), 7);
    MP_UI_SetLogOutput(1);
    testing::internal::CaptureStdout();
    // The caller sees success: the processor computes the same negative, and the device error
    // appears only in the log, with -46 for CL_INVALID_KERNEL_NAME.
    EXPECT_EQ(Run("MP_calcPixelNegative", 64, 32, source, destination), MP_SUCCESS);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(destination, Negated(source));
    EXPECT_THAT(out, HasSubstr("ERROR checkErr: clCreateKernel (-46)\n"));
    EXPECT_THAT(out, ContainsRegex(" ms MP_calcPixelNegative/CPU/komplett\\(1,500\\),Err:0\n$"));
    // The mode reported after the run is the one that did the work, not the one that was set up.
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
}

// Follows one sample through three runs: 1000 becomes 64535 on the device, 1000 again on the
// processor and 64535 on the device once more.
TEST_F(FakeRuntimeTest, ChainThatFallsBackReuploadsTheHostResult)
{
    SetUpGraphicsDevice();
    const auto source = TestPicture(48, 40);
    std::vector<uint16_t> destination(source.size(), 0);
    // Device run that keeps its result on the device.
    ASSERT_EQ(Run("MP_calcPixelNegative", 48, 40, source, destination, true, false), MP_SUCCESS);
    // A run that cannot create its kernel works on the chain's picture on the host.
    Fake().failCreateKernel = true;
    // Upload is off, so the fallback has to fetch the picture from the device first. Working on
    // the source instead would give its negative and fail the next check.
    ASSERT_EQ(Run("MP_calcPixelNegative", 48, 40, source, destination, false, false), MP_SUCCESS);
    EXPECT_EQ(destination, source) << "the fallback must see the device result";
    const int uploadsBefore = Fake().uploads;
    // The last run reads the host result from the device again.
    Fake().failCreateKernel = false;
    // Upload is off here too, but the newest picture is now in host memory. The device copy is out
    // of date and must be replaced, which the upload count below confirms.
    ASSERT_EQ(Run("MP_calcPixelNegative", 48, 40, source, destination, false, true), MP_SUCCESS);
    EXPECT_EQ(destination, Negated(source));
    EXPECT_EQ(Fake().uploads - uploadsBefore, 2) << "picture and record";
}

// A run without effect may skip its computation, but as the last one of a chain it must still
// bring the device picture to the destination.
TEST_F(FakeRuntimeTest, NeutralRunEndingAChainHandsThePictureOver)
{
    SetUpGraphicsDevice();
    const auto source = TestPicture(20, 10);
    std::vector<uint16_t> destination(source.size(), 0);
    ASSERT_EQ(Run("MP_calcPixelNegative", 20, 10, source, destination, true, false), MP_SUCCESS);
    MP_Params neutral{};
    // Checks the premise: with all parameters zero, sharpening must count as having no effect, or
    // the test would exercise a normal run.
    ASSERT_FALSE(MP_isKernelEffective("MP_calcPixelSharpen", &neutral));
    ASSERT_EQ(m->executeKernel("MP_calcPixelSharpen", 20, 10, source.data(), destination.data(), 6, 6, &neutral, -1,
                               0.0f, 0.0f, false, true),
              MP_SUCCESS);
    EXPECT_EQ(destination, Negated(source));
}

TEST_F(FakeRuntimeTest, StripesCoverEveryRowOnce)
{
    SetUpGraphicsDevice();
    // Room for a stripe window but not for the whole picture.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 500000.0);
    // Input and output each take 64 * 1100 * 3 samples of 2 bytes = 422400 bytes. One of them is
    // below the limit of 500000, the pair is not.
    const auto source = TestPicture(64, 1100);
    std::vector<uint16_t> destination(source.size(), 7);
    MP_UI_SetLogOutput(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run("MP_calcPixelNegative", 64, 1100, source, destination), MP_SUCCESS);
    const std::string out = testing::internal::GetCapturedStdout();
    // The log says "zerlegt" where the whole-picture runs say "komplett", which proves that the
    // striped path was taken.
    EXPECT_THAT(out, ContainsRegex(" ms MP_calcPixelNegative/OCL_GPU/zerlegt\\(1,500\\),Err:0\n$"));
    EXPECT_EQ(destination, Negated(source));
    // The matching picture shows that no row is missing. An area total of exactly 64 * 1100 =
    // 70400 then shows that none was computed twice.
    size_t pixels = 0;
    for (const auto& e : Fake().enqueues)
        pixels += e.size[0] * e.size[1];
    EXPECT_EQ(pixels, 64u * 1100u);
}

std::vector<std::pair<int, float>> g_reports;
void RecordProgress(int stage, float fraction) { g_reports.emplace_back(stage, fraction); }

TEST_F(FakeRuntimeTest, StripeProgressStaysInsideTheSpan)
{
    SetUpGraphicsDevice();
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 500000.0);
    const auto source = TestPicture(64, 1100);
    std::vector<uint16_t> destination(source.size());
    g_reports.clear();
    // The sink is shared by the whole process. It is put back before the first ASSERT, so a
    // failure cannot leave this one installed.
    const MP_ProgressSink previous = MP_GetProgressSink();
    MP_SetProgressSink(&RecordProgress);
    EXPECT_EQ(m->executeKernel("MP_calcPixelNegative", 64, 1100, source.data(), destination.data(), 6, 6, &params, 4,
                               0.5f, 0.25f, true, true),
              MP_SUCCESS);
    MP_SetProgressSink(previous);
    // 1100 rows make stripes of 500, 500 and 100. With start 0.5 and span 0.25 the reports are
    // about 0.614, 0.727 and 0.75, the last one exactly at the end of the span.
    ASSERT_EQ(g_reports.size(), 3u);
    EXPECT_EQ(g_reports[0].first, 4);
    EXPECT_FLOAT_EQ(g_reports[0].second, 0.5f + 500.0f * 0.25f / 1100.0f);
    EXPECT_FLOAT_EQ(g_reports[1].second, 0.5f + 1000.0f * 0.25f / 1100.0f);
    EXPECT_FLOAT_EQ(g_reports[2].second, 0.75f);
}

TEST_F(FakeRuntimeTest, PacksUseLocalSizeAndLeftoverColumns)
{
    SetUpGraphicsDevice();
    Fake().maxGroupSize = 256;
    // 1000 columns are 3 * 256 = 768 plus 232 left over. The global size must be a multiple of the
    // local size, so the rest gets an enqueue of its own with a local size of 232.
    const auto source = TestPicture(1000, 30);
    std::vector<uint16_t> destination(source.size(), 7);
    EXPECT_EQ(Run("MP_calcPixelNegative", 1000, 30, source, destination), MP_SUCCESS);
    EXPECT_EQ(destination, Negated(source));
    // front() and back() need a filled list, so the test stops here if nothing was enqueued.
    ASSERT_GE(Fake().enqueues.size(), 2u);
    EXPECT_EQ(Fake().enqueues.front().size[0], 768u);
    EXPECT_EQ(Fake().enqueues.front().local[0], 256u);
    EXPECT_EQ(Fake().enqueues.back().offset[0], 768u);
    EXPECT_EQ(Fake().enqueues.back().size[0], 232u);
    EXPECT_EQ(Fake().enqueues.back().local[0], 232u);
}

TEST_F(FakeRuntimeTest, NamesAreBoundedAndMatchedExactly)
{
    SetUpGraphicsDevice();
    const auto source = TestPicture(16, 8);
    std::vector<uint16_t> destination(source.size(), 7);
    const std::vector<uint16_t> untouched = destination;

    testing::internal::CaptureStdout();
    // A mere beginning of a known name must not select that kernel.
    EXPECT_EQ(Run("MP_calcPixelNeg", 16, 8, source, destination), MP_UNKNOWNKERNEL);
    // 20 + 300 = 320 characters, starting with a valid name, so a comparison of the first
    // characters alone would accept it.
    const std::string longName = "MP_calcPixelNegative" + std::string(300, 'x');
    EXPECT_EQ(Run(longName.c_str(), 16, 8, source, destination), MP_UNKNOWNKERNEL);
    // executeKernelComplete can be called directly, so it has to reject the name as well.
    EXPECT_EQ(m->executeKernelComplete(longName.c_str(), 16, 8, source.data(), destination.data(), 6, 6, &params, -1,
                                       0.0f, 0.0f, true, true),
              MP_UNKNOWNKERNEL);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("unknown kernel name MP_calcPixelNeg\n"));
    EXPECT_THAT(out, HasSubstr("kernel name longer than 255 characters rejected"));
    EXPECT_EQ(destination, untouched);
    // The names are turned down before the runtime is asked for a kernel.
    EXPECT_EQ(Fake().kernelsCreated, 0);

    // The longest accepted name still reaches the runtime intact.
    const std::string limitName(255, 'k');
    EXPECT_EQ(Run(limitName.c_str(), 16, 8, source, destination), MP_UNKNOWNKERNEL);
}

TEST_F(FakeRuntimeTest, StopRequestReturnsAtOnce)
{
    SetUpGraphicsDevice();
    const auto source = TestPicture(16, 8);
    std::vector<uint16_t> destination(source.size(), 7);
    MP_UI_SetAbort(1);
    // A stopped run reports success although the destination is untouched, so the return value
    // alone does not tell a caller that a picture was produced.
    EXPECT_EQ(Run("MP_calcPixelNegative", 16, 8, source, destination), MP_SUCCESS);
    MP_UI_SetAbort(0);
    EXPECT_EQ(destination, std::vector<uint16_t>(source.size(), 7));
    EXPECT_EQ(Fake().kernelsCreated, 0);
}

TEST_F(FakeRuntimeTest, ForceModeKeepsRunsOnTheProcessor)
{
    SetUpGraphicsDevice();
    // Set after the device is ready: the switch overrides a working device, and the kernel count
    // of zero proves it was not used.
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    const auto source = TestPicture(16, 8);
    std::vector<uint16_t> destination(source.size(), 7);
    EXPECT_EQ(Run("MP_calcPixelNegative", 16, 8, source, destination), MP_SUCCESS);
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    EXPECT_EQ(destination, Negated(source));
    EXPECT_EQ(Fake().kernelsCreated, 0);
}

TEST_F(FakeRuntimeTest, PixelPerKernelPackIsLogged)
{
    testing::internal::CaptureStdout();
    m->calcPixelPerKernelPack();
    const std::string out = testing::internal::GetCapturedStdout();
    // No device has been set up at this point, so the 8192 does not depend on a successful init.
    EXPECT_EQ(MP_UI_GetMaxPixelPerKernelPack(), 8192);
    const std::string line(61, '_');
    // The whole output is compared, including both rules of 61 underscores, so an extra line would
    // fail the test.
    EXPECT_EQ(out, line + "\nCalculating PixelPerKernelPack\nMaxPixelPerKernelPack: 8192\n" + line + "\n");
}

} // namespace
