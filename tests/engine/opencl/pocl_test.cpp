// The back end on the real runtime: program build, record layout on the device,
// the probe, the start-up without a graphics device, stripes, fallback, chains.

#include "pocl_fixture.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

#include <string>

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

namespace {

// Runs kernels through the manager on the processor device and compares the pictures with values
// worked out here or with runs forced onto the processor. The road a run takes is steered by
// global settings (force mode, memory limit), and the captured log tells which road it really
// took, since two roads may give the same picture. The fixture builds the program once and resets
// those settings around each test, so a test that changes them halfway has to restore them itself
// before its next run.
std::vector<uint16_t> Negated(const std::vector<uint16_t>& picture)
{
    std::vector<uint16_t> out(picture.size());
    for (size_t i = 0; i < picture.size(); ++i)
        out[i] = static_cast<uint16_t>(65535 - picture[i]);
    return out;
}

// Parameters that make the fallback kernel work.
MP_Params NotOnDeviceParams()
{
    MP_Params params{};
    params.lumr = 0.299f;
    params.lumg = 0.587f;
    params.lumb = 0.114f;
    params.lummax = 1.0f;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 2.0f;
    params.loopstep = 1;
    // Only the first value of rows 0 to 7 is set; the rest of the record stays zero from the
    // initialiser above.
    for (int k = 0; k < 8; ++k)
        params.p[k][0] = 0.5f;
    params.p[8][0] = 0.0f;
    params.p[8][1] = 100.0f;
    // Reports a record without effect here in the helper, instead of as a puzzling picture or log
    // mismatch in the tests that use it. The check is not fatal, so the record is returned either
    // way.
    EXPECT_TRUE(MP_isKernelEffective(kNotOnDevice, &params));
    return params;
}

TEST_F(PoclTest, ProgramIsBuiltForTheProcessorDevice)
{
    EXPECT_NE(m->program(MP_CALCMODE_OPENCL_CPU), nullptr);
    EXPECT_NE(m->queue(MP_CALCMODE_OPENCL_CPU), nullptr);
    EXPECT_GT(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), 0.0);
    EXPECT_TRUE(m->deviceVersion().startsWith(QStringLiteral("OpenCL C")));
    // The program text is the feature defines and the embedded source.
    const QByteArray text = OpenCLManager::programSource();
    // Compared byte for byte: each define ends in a blank and a CR LF pair, and their order counts
    // too.
    EXPECT_TRUE(text.startsWith("#define FEATURE_FILTERLIST_GEOMETRY \r\n"
                                "#define FEATURE_FILTERLIST_LAYEREFFECT_EXT \r\n"
                                "#define FEATURE_FILTERLIST_LAYEREFFECT \r\n"));
    EXPECT_TRUE(text.contains("__kernel void MP_calcPixelMandelbrot("));
}

// A kernel of our own, built on the program text, reads the record's fields back.
TEST_F(PoclTest, DeviceRecordHasTheHostLayout)
{
    const OpenCLEntryPoints& cl = m->entryPoints();
    // Appending the kernel to the real program text makes it use that text's own struct Params. A
    // copy of the struct written here could agree with the host while the real one does not.
    const QByteArray text = OpenCLManager::programSource() +
                            "\n__kernel void tk_params_echo(__global const struct Params* params, __global float* out)\n"
                            "{\n"
                            "    out[0] = (float)params->loopstep; out[1] = params->lumb;\n"
                            "    out[2] = (float)params->geometry_needed; out[3] = (float)params->geometry_subam;\n"
                            "    out[4] = (float)params->width; out[5] = (float)params->height;\n"
                            "    out[6] = (float)params->y_offset; out[7] = params->xp[6];\n"
                            "    out[8] = params->p[0][0]; out[9] = params->p[9][255];\n"
                            "    out[10] = (float)params->lx[500]; out[11] = (float)params->lx[1000];\n"
                            "    out[12] = (float)params->depthmapheight; out[13] = (float)sizeof(struct Params);\n"
                            "}\n";
    const char* strings[1] = {text.constData()};
    cl_int status = CL_SUCCESS;
    cl_context ctx = m->context(MP_CALCMODE_OPENCL_CPU);
    cl_program program = cl.clCreateProgramWithSource(ctx, 1, strings, nullptr, &status);
    ASSERT_EQ(status, CL_SUCCESS);
    ASSERT_EQ(cl.clBuildProgram(program, 0, nullptr, "-cl-mad-enable", nullptr, nullptr), CL_SUCCESS);
    cl_kernel kernel = cl.clCreateKernel(program, "tk_params_echo", &status);
    ASSERT_EQ(status, CL_SUCCESS);

    // The fields get values that differ from one another, so a member at a shifted offset reads
    // back as a wrong number instead of passing by chance.
    MP_Params params = BaseParams();
    params.loopstep = 3;
    params.lumb = 0.125f;
    params.geometry_needed = 6;
    params.geometry_subam = 2;
    params.width = 1234;
    params.height = 567;
    params.y_offset = 480;
    params.xp[6] = 1.01f;
    params.p[0][0] = 0.25f;
    params.p[9][255] = 0.75f;
    params.lx[500] = 41;
    params.lx[1000] = 7;
    params.depthmapheight = 99;
    // The buffer takes its copy of the record at creation, so the fields must be filled in before
    // this call; later changes to params would not reach the device.
    cl_mem record = cl.clCreateBuffer(ctx, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, sizeof(MP_Params), &params, &status);
    ASSERT_EQ(status, CL_SUCCESS);
    // The count 14 recurs in this buffer, in values, in expected and in the loop. A further echoed
    // field has to raise all of them.
    cl_mem out = cl.clCreateBuffer(ctx, CL_MEM_WRITE_ONLY, 14 * sizeof(float), nullptr, &status);
    ASSERT_EQ(status, CL_SUCCESS);
    ASSERT_EQ(cl.clSetKernelArg(kernel, 0, sizeof(cl_mem), &record), CL_SUCCESS);
    ASSERT_EQ(cl.clSetKernelArg(kernel, 1, sizeof(cl_mem), &out), CL_SUCCESS);
    cl_command_queue queue = m->queue(MP_CALCMODE_OPENCL_CPU);
    const size_t one = 1;
    ASSERT_EQ(cl.clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &one, &one, 0, nullptr, nullptr), CL_SUCCESS);
    // The read below has no wait list, so without this call it could overtake the kernel and
    // return unwritten floats.
    ASSERT_EQ(cl.clFinish(queue), CL_SUCCESS); // the queue runs out of order
    float values[14] = {};
    ASSERT_EQ(cl.clEnqueueReadBuffer(queue, out, CL_TRUE, 0, sizeof(values), values, 0, nullptr, nullptr), CL_SUCCESS);
    // The last entry is the size of the struct as the device sees it, so a field added on the
    // device side changes it. The whole numbers are small enough for a float to hold exactly,
    // which allows the comparison with EXPECT_EQ.
    const float expected[14] = {3, 0.125f, 6, 2, 1234, 567, 480, 1.01f, 0.25f, 0.75f, 41, 7, 99, 12736};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(values[i], expected[i]) << "field " << i;
    // Only objects created here are released. The context and the queue belong to the manager, and
    // the later tests go on using them.
    cl.clReleaseMemObject(record);
    cl.clReleaseMemObject(out);
    cl.clReleaseKernel(kernel);
    cl.clReleaseProgram(program);
}

TEST_F(PoclTest, ProbeFindsNoGraphicsDeviceButTheProcessorDevice)
{
    // The processor device compiles the trivial kernel with PoCL, which on a busy
    // machine can take longer than the start-up's 10 s: the test gives the probe a
    // time-out of its own, so its verdict does not depend on the machine's load.
    constexpr int kPatient = 10 * 60 * 1000;
    const QString folder = QString::fromUtf8(TK_COMPUTE_PROBE_DIR);
    EXPECT_TRUE(OpenCLManager::runComputeProbe(folder, {QStringLiteral("--cpu")}, kPatient));
    // These machines have no graphics device; PoCL only offers the processor.
    EXPECT_FALSE(OpenCLManager::runComputeProbe(folder, {}, kPatient));
    // A folder that does not exist gives false as well, so a probe that cannot start reads the
    // same as one that found no device.
    EXPECT_FALSE(OpenCLManager::runComputeProbe(QStringLiteral("/nonexistent"), {}, kPatient));
    // A probe that does not end in time counts as failed (it cannot load the
    // runtime, build and run a kernel in a millisecond).
    EXPECT_FALSE(OpenCLManager::runComputeProbe(folder, {QStringLiteral("--cpu")}, 1));
}

TEST_F(PoclTest, StartUpWithoutGraphicsDeviceForcesTheProcessor)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m->startOpenCL(true));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("OpenCL.dll loaded\n"));
    EXPECT_THAT(out, HasSubstr("g_OpenCLManager.setMaxMemAllocSize finished, error: -1\n"));
    EXPECT_THAT(out, HasSubstr("OpenCL init failed\n"));
    // The failed start leaves more than a return value: the force mode now names the processor and
    // both device limits are 0. The end of this test has to undo that before it can use the device
    // again.
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_CPU);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), 0.0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0.0);
    // init(3) on its own fails cleanly as well.
    testing::internal::CaptureStdout();
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_GPU), -1);
    // The text is dropped, but the call is needed: GoogleTest allows one stdout capture at a time,
    // and the next one starts just below.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m->queue(MP_CALCMODE_OPENCL_GPU), nullptr);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(m->startOpenCL(false));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("OpenCL init failed\n"));

    // The processor device stays usable for the other tests.
    const auto source = TestPicture(16, 8);
    std::vector<uint16_t> destination(source.size());
    // SetUp ran before startOpenCL changed these globals, so they are put back by hand. With the
    // force mode left at the processor, the run below would not log the OCL_CPU road.
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceLimit());
    MP_Params params = BaseParams();
    params.p[0][1] = 100.0f;
    MP_UI_SetLogOutput(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run("MP_calcPixelNegative", 16, 8, source.data(), destination.data(), params), MP_SUCCESS);
    // The picture alone would not prove the point, because the negative computed on the processor
    // can be the same. The log line shows that the device did the work.
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("/OCL_CPU/komplett"));
    EXPECT_EQ(destination, Negated(source));
}

TEST_F(PoclTest, StripesAndWholePictureAgreeUnderGeometry)
{
    // 1234 rows are more than two stripes of 500, so the cut falls inside the picture and the mask
    // has to continue across it.
    const int width = 40, height = 1234;
    const auto source = TestPicture(width, height, 7);
    MP_Params params = BaseParams();
    params.p[0][0] = 3.0f;  // multiply
    params.p[0][1] = 80.0f; // opacity
    // Two additive sets across the stripe borders and a subtractive one.
    const float sets[3][8] = {{1, 0.6f, 0.3f, 0.4f, 0.5f, 1.0f, 0.5f, 0.4f},
                              {1, 0.3f, 0.2f, 0.0f, 1.0f, 0.7f, 0.2f, 0.8f},
                              {2, 0.2f, 0.1f, 0.5f, 0.2f, 0.9f, 0.5f, 0.45f}};
    // Set s fills p[1][8 * s] to p[1][8 * s + 7], so the subtractive set lies at indexes 16 to 23.
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 8; ++k)
            params.p[1][8 * s + k] = sets[s][k];

    std::vector<uint16_t> whole(source.size()), striped(source.size());
    MP_UI_SetLogOutput(1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run("MP_calcPixelNegative", width, height, source.data(), whole.data(), params), MP_SUCCESS);
    // Sets the limit to 12 * 40 * 1234 - 1 = 592319 bytes, one byte too few for the whole picture.
    // TearDown restores the device's own limit.
    OnlyStripesFit(width, height);
    ASSERT_EQ(Run("MP_calcPixelNegative", width, height, source.data(), striped.data(), params), MP_SUCCESS);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, ContainsRegex(" ms MP_calcPixelNegative/OCL_CPU/komplett\\(1,500\\),Err:0\n"));
    EXPECT_THAT(out, ContainsRegex(" ms MP_calcPixelNegative/OCL_CPU/zerlegt\\(1,500\\),Err:0\n"));
    // The mask depends on the picture row. A stripe that counted rows from its own top would shift
    // the mask below the first border and fail here.
    EXPECT_EQ(striped, whole);
    // The mask did something: some pixels kept, some changed.
    size_t kept = 0;
    // An untouched sample still passes through float and back, and the truncation can lower it by
    // one. It is therefore compared with the source sent through the same arithmetic. The count is
    // in samples, three to a pixel.
    for (size_t i = 0; i < source.size(); ++i)
        kept += whole[i] == static_cast<uint16_t>(source[i] * (1.0f / 65535.0f) * 65535.0f) ? 1 : 0;
    // With an empty or a full mask the two roads could agree without testing the geometry, so both
    // extremes are ruled out.
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, source.size());
}

TEST_F(PoclTest, KernelMissingFromTheProgramGivesTheProcessorPicture)
{
    const auto source = TestPicture(32, 24);
    // Both pictures start at the same value, so samples that neither run writes compare equal,
    // while one that only a single run writes stands out.
    std::vector<uint16_t> destination(source.size(), 5), expected(source.size(), 5);
    const MP_Params params = NotOnDeviceParams();
    MP_UI_SetLogOutput(1);
    testing::internal::CaptureStdout();
    const MP_Result device = Run(kNotOnDevice, 32, 24, source.data(), destination.data(), params);
    const std::string out = testing::internal::GetCapturedStdout();
    // This run comes after the capture has been read. Its own CPU log line would otherwise satisfy
    // the pattern that is meant for the fallback.
    const MP_Result processor = RunOnProcessor(kNotOnDevice, 32, 24, source.data(), expected.data(), params);
    EXPECT_EQ(device, processor);
    EXPECT_EQ(destination, expected);
    // -46 is CL_INVALID_KERNEL_NAME: the program was built, but holds no kernel of that name.
    EXPECT_THAT(out, HasSubstr("ERROR checkErr: clCreateKernel (-46)\n"));
    EXPECT_THAT(out, ContainsRegex(std::string(" ms ") + kNotOnDevice + "/CPU/komplett\\([0-9]+,500\\),Err:"));
}

TEST_F(PoclTest, ChainThroughAProcessorFallbackKeepsThePicture)
{
    const int width = 32, height = 24;
    const auto source = TestPicture(width, height, 3);
    std::vector<uint16_t> picture(source.size(), 0);
    MP_Params negative = BaseParams();
    negative.p[0][1] = 100.0f;
    const MP_Params other = NotOnDeviceParams();
    // Device, then a kernel the program lacks (processor), then the device again.
    ASSERT_EQ(Run("MP_calcPixelNegative", width, height, source.data(), picture.data(), negative, true, false),
              MP_SUCCESS);
    std::vector<uint16_t> middle(source.size(), 0);
    // Without an upload the input must be the picture left on the device, although source is
    // passed again. For a source sample of 1000 the first run leaves 64535, and that is what the
    // fallback has to read. It also has to fill middle, although no download is asked for.
    const MP_Result r = Run(kNotOnDevice, width, height, source.data(), middle.data(), other, false, false);
    ASSERT_EQ(r, MP_SUCCESS);
    std::vector<uint16_t> last(source.size(), 0);
    // Again nothing is uploaded, so the right result appears only if the fallback put its picture
    // back on the device.
    ASSERT_EQ(Run("MP_calcPixelNegative", width, height, source.data(), last.data(), negative, false, true),
              MP_SUCCESS);

    // The same chain on the processor, picture by picture.
    std::vector<uint16_t> a(source.size()), b(source.size()), c(source.size());
    // Here each step gets the previous output as its source, which spells out what the chain above
    // has to do by itself.
    ASSERT_EQ(RunOnProcessor("MP_calcPixelNegative", width, height, source.data(), a.data(), negative), MP_SUCCESS);
    ASSERT_EQ(RunOnProcessor(kNotOnDevice, width, height, a.data(), b.data(), other), MP_SUCCESS);
    ASSERT_EQ(RunOnProcessor("MP_calcPixelNegative", width, height, b.data(), c.data(), negative), MP_SUCCESS);
    EXPECT_EQ(middle, b);
    EXPECT_EQ(last, c);
}

} // namespace

namespace {

TEST_F(PoclTest, SpeedMeasurementGivesEveryMeasuredKernelAVerdict)
{
    const char* const measured[] = {"MP_calcPixelNegative", "MP_calcPixelSepia", "MP_calcPixelDeNoiseHD",
                                    "MP_calcPixelHDSharpen", "MP_calcPixelHDLumSharpen"};
    // 7 is neither of the two verdicts, so a kernel that the measurement skips still holds it and
    // fails the check below.
    for (const char* name : measured)
        MP_SetKernelForceCPUFlag(name, 7);
    testing::internal::CaptureStdout();
    m->checkKernelSpeeds();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr(std::string(61, '_') + "\nChecking kernel specific execution speeds\n"));
    EXPECT_THAT(out, HasSubstr("Calulating GPU buffer copy time ...\n"));
    EXPECT_THAT(out, ContainsRegex("Time with Buffercopy: [0-9.]+\nTime without Buffercopy: [0-9.]+\nTime Buffercopy: "));
    // Which side wins depends on the machine, so the pattern accepts either one first.
    EXPECT_THAT(out, ContainsRegex("MP_calcPixelNegative --> (CPU|GPU): [0-9.]+ vs (GPU|CPU): [0-9.]+\n"));
    EXPECT_THAT(out, HasSubstr("MP_calcPixelColorSpaceConversion --> "));
    for (const char* name : measured) {
        const int flag = MP_GetKernelForceCPUFlag(name);
        EXPECT_TRUE(flag == 0 || flag == 1) << name;
        MP_SetKernelForceCPUFlag(name, 0);
    }
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_NONE);
    // SetUp switched the log off and this test never switches it on, so the 1 is left by the
    // measurement. TearDown clears it.
    EXPECT_EQ(MP_UI_GetLogOutput(), 1);
    // The measurement leaves every flag as the other tests expect it.
    for (int i = 0; i < MP_KernelNameCount(); ++i)
        MP_SetKernelForceCPUFlag(MP_KernelNameAt(i), 0);
}

} // namespace
