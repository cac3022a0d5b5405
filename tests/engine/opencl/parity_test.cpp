// Every compiled kernel against its processor front on the same picture: whole
// picture, in stripes and as a chain of two runs. Adding a kernel is one row in
// its family's parity file (parity_rows.h).

#include "parity_rows.h"
#include "pocl_fixture.h"

#include <cstdlib>

// The table is a function-local static, built on the first call. The adders in the family files
// run during static initialisation, whose order between files is not fixed, so a plain global
// vector might be filled before it is constructed.
std::vector<ParityRow>& ParityRows()
{
    static std::vector<ParityRow> rows;
    return rows;
}

// Built on first use for the same reason. These rows are run by PlainRoadParity below, not by the
// parameterised test.
std::vector<ParityRow>& ParityPlainRows()
{
    static std::vector<ParityRow> rows;
    return rows;
}

// Fills slots 0 to 7 of the row and leaves the later slots alone, so the row must not be shared
// with a curve or a layer.
void ParitySetGeometry(MP_Params& p, int row)
{
    const float set[8] = {1, 0.45f, 0.4f, 0.3f, 0.6f, 0.9f, 0.55f, 0.5f};
    for (int k = 0; k < 8; ++k)
        p.p[row][k] = set[k];
}

namespace {

// Runs one table row per test. Its run helpers take the destination size from the row, so a kernel
// that writes a one-channel map goes through the same three roads as a picture kernel.
class KernelParity : public PoclTest, public ::testing::WithParamInterface<ParityRow> {
protected:
    void ExpectClose(const std::vector<uint16_t>& device, const std::vector<uint16_t>& processor, const char* road)
    {
        // The sizes must agree before the loop indexes both vectors. A failed ASSERT leaves this
        // helper only; the calling test goes on.
        ASSERT_EQ(device.size(), processor.size());
        int worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < device.size(); ++i) {
            const int d = std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i]));
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        EXPECT_LE(worst, GetParam().tolerance) << road << ": sample " << at << " device " << device[at]
                                               << " processor " << processor[at];
    }
    // The fixture's runs with the row's destination bytes (a map kernel writes 2 a pixel;
    // the pictures keep room for 6, and what a run does not write stays 0 on both roads).
    MP_Result Run(const char* name, int width, int height, const uint16_t* source, uint16_t* destination,
                  const MP_Params& params, bool upload = true, bool download = true)
    {
        // executeKernel takes a non-const pointer; the copy makes sure that every run of a test
        // starts from the same parameters.
        MP_Params copy = params;
        return m->executeKernel(name, width, height, source, destination, 6, GetParam().dstBpp, &copy, -1, 0.0f,
                                0.0f, upload, download);
    }
    // Forces the processor for one run, then lifts the force so that the next Run can choose the
    // device again.
    MP_Result RunOnProcessor(const char* name, int width, int height, const uint16_t* source, uint16_t* destination,
                             const MP_Params& params)
    {
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        const MP_Result r = Run(name, width, height, source, destination, params);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        return r;
    }
    void OnlyStripesFit(int width, int height)
    {
        // One byte less than source and destination need together. For 24 x 1130 with 6
        // destination bytes that is 12 * 27120 - 1 = 325439; a map kernel with 2 bytes gets 8 *
        // 27120 - 1 = 216959. The factor must follow dstBpp, or a map kernel's buffers would still
        // fit whole.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, (6.0 + GetParam().dstBpp) * width * height - 1.0);
    }
    // The operator library's own front, not a placeholder or a stand-in of the road tests.
    bool FrontInstalled() const
    {
        const MP_KernelFront front = MP_FindKernelFront(GetParam().name);
        return !MP_isKernelPlaceholder(GetParam().name) && front != &TestNegativeFront;
    }
};

TEST_P(KernelParity, WholeStripedAndChainedMatchTheProcessor)
{
    const ParityRow& row = GetParam();
    // Comes before any run: without the operator's real front there is nothing to compare with, so
    // the row is reported as skipped rather than failed.
    if (!FrontInstalled())
        GTEST_SKIP() << row.name << ": processor front not installed yet";
    MP_Params params = BaseParams();
    row.setup(params);

    // Whole picture.
    {
        const int width = 67, height = 45;
        const auto source = TestPicture(width, height, 11);
        std::vector<uint16_t> device(source.size()), processor(source.size());
        ASSERT_EQ(Run(row.name, width, height, source.data(), device.data(), params), MP_SUCCESS);
        // Guards against a silent fallback, which would compare two processor results.
        ASSERT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU) << "the device did not run";
        ASSERT_EQ(RunOnProcessor(row.name, width, height, source.data(), processor.data(), params), MP_SUCCESS);
        ExpectClose(device, processor, "whole");
    }
    // Stripes (kernels that must see the whole picture take the whole road).
    {
        const int width = 24, height = 1130;
        const auto source = TestPicture(width, height, 12);
        std::vector<uint16_t> device(source.size()), processor(source.size());
        // The limit has to be lowered before the device run and is restored right after it, so
        // that the chain below works under the normal limit.
        OnlyStripesFit(width, height);
        ASSERT_EQ(Run(row.name, width, height, source.data(), device.data(), params), MP_SUCCESS);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceLimit());
        ASSERT_EQ(RunOnProcessor(row.name, width, height, source.data(), processor.data(), params), MP_SUCCESS);
        ExpectClose(device, processor, "striped");
    }
    // A chain of two runs that keeps the picture on the device in between.
    {
        const int width = 53, height = 31;
        const auto source = TestPicture(width, height, 13);
        std::vector<uint16_t> device(source.size()), first(source.size()), processor(source.size());
        // The first run uploads but does not download, so its result stays on the device. The
        // second run skips the upload and works on that result; no other run may come between the
        // two.
        ASSERT_EQ(Run(row.name, width, height, source.data(), device.data(), params, true, false), MP_SUCCESS);
        ASSERT_EQ(Run(row.name, width, height, source.data(), device.data(), params, false, true), MP_SUCCESS);
        // The processor repeats the chain by hand: the first output is the source of the second
        // run.
        ASSERT_EQ(RunOnProcessor(row.name, width, height, source.data(), first.data(), params), MP_SUCCESS);
        ASSERT_EQ(RunOnProcessor(row.name, width, height, first.data(), processor.data(), params), MP_SUCCESS);
        // The device's first result differs by the tolerance at most, and the
        // second run can carry that on.
        const int tolerance = GetParam().tolerance;
        int worst = 0;
        for (size_t i = 0; i < device.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i])));
        // Twice the row's tolerance, one share for each run: a row with 1 may end 2 apart, while a
        // row with 0 must still match exactly.
        EXPECT_LE(worst, 2 * tolerance) << "chained";
    }
}

using PlainRoadParity = PoclTest;

// Calls executeKernel directly, because the destination size changes from row to row and there is
// no test parameter to take it from.
TEST_F(PlainRoadParity, PointKernelsMatchTheProcessorOnExtremesAndPrimaries)
{
    const int width = 61, height = 37;
    std::vector<uint16_t> source = TestPicture(width, height, 21);
    // Black, white, the two values either side of half scale, primaries and their mixtures, a
    // near-black and some strongly saturated colours: inputs where a branch or a clip in a point
    // kernel is likeliest to differ.
    const uint16_t special[][3] = {{0, 0, 0},         {65535, 65535, 65535}, {32768, 32768, 32768}, {32767, 32767, 32767},
                                   {65535, 0, 0},     {0, 65535, 0},         {0, 0, 65535},         {65535, 65535, 0},
                                   {0, 65535, 65535}, {65535, 0, 65535},     {1, 0, 0},             {40000, 20000, 100},
                                   {40000, 2000, 100}, {100, 200, 65000}};
    // Overwrites the first 14 pixels of the random picture, all within its first row of 61. Entry
    // 4, pure red, lands in samples 12 to 14.
    for (size_t k = 0; k < sizeof(special) / sizeof(special[0]); ++k)
        for (int c = 0; c < 3; ++c)
            source[3 * k + c] = special[k][c];
    for (const ParityRow& row : ParityPlainRows()) {
        MP_Params params = BaseParams();
        row.setup(params);
        std::vector<uint16_t> device(source.size()), processor(source.size());
        MP_Params deviceParams = params;
        ASSERT_EQ(m->executeKernel(row.name, width, height, source.data(), device.data(), 6, row.dstBpp, &deviceParams,
                                   -1, 0.0f, 0.0f, true, true),
                  MP_SUCCESS)
            << row.name;
        ASSERT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU) << row.name << ": the device did not run";
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        MP_Params processorParams = params;
        const MP_Result r = m->executeKernel(row.name, width, height, source.data(), processor.data(), 6, row.dstBpp,
                                             &processorParams, -1, 0.0f, 0.0f, true, true);
        // Lifted before the result is checked: a failed ASSERT leaves the test at once, and the
        // forced mode would otherwise stay on for the tests that follow.
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        ASSERT_EQ(r, MP_SUCCESS) << row.name;
        int worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < source.size(); ++i) {
            const int d = std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i]));
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        EXPECT_LE(worst, row.tolerance) << row.name << ": sample " << at << " device " << device[at] << " processor "
                                        << processor[at];
    }
}

// GoogleTest evaluates the generator when it registers the parameterised tests in InitGoogleTest,
// after static initialisation, so the rows of all linked family files are in the table by then.
INSTANTIATE_TEST_SUITE_P(CompiledKernels, KernelParity, ::testing::ValuesIn(ParityRows()),
                         [](const ::testing::TestParamInfo<ParityRow>& info) {
                             // Skips the 12 characters of the prefix, so MP_calcPixelSharpen
                             // becomes Sharpen. Each row name must therefore carry that prefix,
                             // and a kernel may appear only once in the table, since GoogleTest
                             // requires unique names made of letters, digits and underscores.
                             return std::string(info.param.name + 12); // after "MP_calcPixel"
                         });

} // namespace
