// Parity rows of the colour and tone kernels: each with its layer row and a
// geometry set, sliders away from their neutral values, curve rows off the diagonal.

#include "parity_rows.h"
#include "pocl_fixture.h"

#include "engine/core/mp_kernels.h"

#include <cstdlib>
#include <vector>

namespace {

void curve(MP_Params& p, int row)
{
    const float points[12] = {0.0f, 0.1f, 0.2f, 0.35f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 0.95f, 1.0f, 1.0f};
    for (int k = 0; k < 12; ++k)
        p.p[row][k] = points[k];
}

void layer(MP_Params& p, int row, float mode, float opacity)
{
    p.p[row][0] = mode;
    p.p[row][1] = opacity;
}

void EnhanceSetup(MP_Params& p)
{
    p.p[0][0] = 0.025f; // 12 pixels
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.3f;
    curve(p, 3);
    layer(p, 4, 13, 80);
    ParitySetGeometry(p, 5);
}

void ColorEnhanceSetup(MP_Params& p)
{
    p.p[0][0] = 0.021f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.4f;
    p.p[3][2] = 0.9f;
    p.p[3][3] = 0.6f;
    p.p[3][4] = 0.2f;
    layer(p, 4, 0, 100);
}

void ArtworkEnhanceSetup(MP_Params& p)
{
    p.p[0][0] = 0.017f;
    p.p[1][0] = 0.6f;
    layer(p, 2, 4, 90);
    ParitySetGeometry(p, 3);
}

void OilpaintSetup(MP_Params& p)
{
    p.p[0][0] = 0.013f;
    layer(p, 1, 0, 100);
    ParitySetGeometry(p, 2);
}

void LocalWhitebalanceSetup(MP_Params& p)
{
    p.p[0][0] = 0.023f;
    p.p[1][0] = 0.8f;
    layer(p, 2, 0, 100);
}

void ColorTemperatureSetup(MP_Params& p)
{
    p.p[0][0] = 0.15f;
    curve(p, 1);
    layer(p, 2, 0, 100);
}

void ColorTemperatureLayeredSetup(MP_Params& p)
{
    ColorTemperatureSetup(p);
    layer(p, 2, 9, 70);
    ParitySetGeometry(p, 3);
}

void bwpointSetup(MP_Params& p)
{
    p.lummin = 0.12f;
    p.lummax = 0.83f;
}

void automaticbwpointSetup(MP_Params& p)
{
    bwpointSetup(p);
    layer(p, 0, 9, 75);
    ParitySetGeometry(p, 1);
}

void manualbwpointSetup(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.6f;
    layer(p, 2, 0, 100);
}

void BasicToolsSetup(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.35f;
    curve(p, 3);
    layer(p, 4, 0, 100);
}

void BasicToolsLayeredSetup(MP_Params& p)
{
    BasicToolsSetup(p);
    layer(p, 4, 3, 85);
    ParitySetGeometry(p, 5);
}

void HSLSetup(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.65f;
    p.p[2][0] = 0.45f;
    curve(p, 3);
    layer(p, 4, 0, 100);
}

void HSLLayeredSetup(MP_Params& p)
{
    HSLSetup(p);
    layer(p, 4, 13, 60);
    ParitySetGeometry(p, 5);
}

// Tolerances: integer kernels differ only where the mask curve is evaluated from
// its coefficients instead of the table (one step of the 15-bit mask); the float
// kernels by the rounding of powers and sums.
const ParityRow kRows[] = {
    {"MP_calcPixelEnhance", EnhanceSetup, 2},
    {"MP_calcPixelColorEnhance", ColorEnhanceSetup, 2},
    {"MP_calcPixelArtworkEnhance", ArtworkEnhanceSetup, 2},
    {"MP_calcPixelOilpaint", OilpaintSetup, 1},
    {"MP_calcPixelLocalWhitebalance", LocalWhitebalanceSetup, 2},
    {"MP_calcPixelColorTemperature", ColorTemperatureSetup, 1},
    {"MP_calcPixelmanualbwpoint", manualbwpointSetup, 0},
    {"MP_calcPixelBasicTools", BasicToolsSetup, 1},
    {"MP_calcPixelHSL", HSLSetup, 1},
};

TK_PARITY_ROWS(kRows);

// The table runs one row a kernel; these run the other roads of the same kernels:
// the layered and geometry rows of the point kernels (the table has their plain
// rows) and the neighbourhood kernels in panorama mode.
class ColorParity : public PoclTest {
protected:
    int Worst(const char* name, const MP_Params& params, int width, int height, bool stripes)
    {
        const auto source = TestPicture(width, height, 17);
        std::vector<uint16_t> device(source.size()), processor(source.size());
        if (stripes)
            OnlyStripesFit(width, height);
        EXPECT_EQ(Run(name, width, height, source.data(), device.data(), params), MP_SUCCESS);
        EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU) << name << ": the device did not run";
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceLimit());
        EXPECT_EQ(RunOnProcessor(name, width, height, source.data(), processor.data(), params), MP_SUCCESS);
        int worst = 0;
        for (size_t i = 0; i < device.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i])));
        return worst;
    }
};

TEST_F(ColorParity, LayeredRowsOfThePointKernels)
{
    const ParityRow rows[] = {
        {"MP_calcPixelColorTemperature", ColorTemperatureLayeredSetup, 1},
        {"MP_calcPixelBasicTools", BasicToolsLayeredSetup, 1},
        {"MP_calcPixelHSL", HSLLayeredSetup, 1},
    };
    for (const ParityRow& row : rows) {
        MP_Params params = BaseParams();
        row.setup(params);
        EXPECT_LE(Worst(row.name, params, 67, 45, false), row.tolerance) << row.name << " whole";
        EXPECT_LE(Worst(row.name, params, 24, 1130, true), row.tolerance) << row.name << " striped";
    }
}

TEST_F(ColorParity, BasicToolsReadsTheSameGammaTableEntries)
{
    // A full mask: the result is the gamma table's entry at the contrast step's value,
    // so the kernel's entries must be the processor's to the last bit (base i times
    // the single-precision 1/65535, the power in double). Darkening and brightening
    // gammas (the defaults count as neutral and are not run), every 16-bit value.
    const int width = 256, height = 256;
    std::vector<uint16_t> source(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint16_t>((i / 3 + (i % 3) * 26176) & 0xFFFF);
    for (float gamma : {0.45f, 0.2f, 0.8f}) {
        MP_Params params = BaseParams();
        params.p[0][0] = params.p[1][0] = 0.5f;
        params.p[2][0] = gamma;
        for (int k = 0; k < 6; ++k) {
            params.p[3][2 * k] = 0.2f * static_cast<float>(k);
            params.p[3][2 * k + 1] = 1.0f;
        }
        params.p[4][1] = 100.0f;
        std::vector<uint16_t> device(source.size()), processor(source.size());
        ASSERT_EQ(Run("MP_calcPixelBasicTools", width, height, source.data(), device.data(), params), MP_SUCCESS);
        ASSERT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU) << "the device did not run";
        ASSERT_EQ(RunOnProcessor("MP_calcPixelBasicTools", width, height, source.data(), processor.data(), params),
                  MP_SUCCESS);
        size_t differ = 0;
        for (size_t i = 0; i < device.size(); ++i)
            differ += device[i] != processor[i];
        EXPECT_EQ(differ, 0u) << "gamma slider " << gamma;
    }
}

TEST_F(ColorParity, NeighbourhoodKernelsInPanoramaMode)
{
    const ParityRow rows[] = {
        {"MP_calcPixelEnhance", EnhanceSetup, 2},
        {"MP_calcPixelColorEnhance", ColorEnhanceSetup, 2},
        {"MP_calcPixelArtworkEnhance", ArtworkEnhanceSetup, 2},
        {"MP_calcPixelOilpaint", OilpaintSetup, 1},
        {"MP_calcPixelLocalWhitebalance", LocalWhitebalanceSetup, 2},
    };
    MP_UI_SetPanoramaMode(1);
    for (const ParityRow& row : rows) {
        MP_Params params = BaseParams();
        row.setup(params);
        EXPECT_LE(Worst(row.name, params, 40, 30, false), row.tolerance) << row.name << " whole";
        EXPECT_LE(Worst(row.name, params, 24, 1130, true), row.tolerance) << row.name << " striped";
    }
    MP_UI_SetPanoramaMode(0);
}

// One kernel run straight on the device, past the back end's choice of road.
bool RunOnDevice(const char* name, int width, int height, const std::vector<uint16_t>& source,
                 std::vector<uint16_t>& out, const MP_Params& params)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    const OpenCLEntryPoints& cl = m->entryPoints();
    cl_context ctx = m->context(MP_CALCMODE_OPENCL_CPU);
    cl_command_queue q = m->queue(MP_CALCMODE_OPENCL_CPU);
    cl_program prog = m->program(MP_CALCMODE_OPENCL_CPU);
    if (!ctx || !q || !prog)
        return false;
    cl_int err = CL_SUCCESS;
    cl_kernel kernel = cl.clCreateKernel(prog, name, &err);
    if (err != CL_SUCCESS)
        return false;
    const size_t bytes = source.size() * sizeof(uint16_t);
    MP_Params record = params;
    cl_mem in = cl.clCreateBuffer(ctx, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, bytes,
                                  const_cast<uint16_t*>(source.data()), &err);
    cl_mem outBuffer = cl.clCreateBuffer(ctx, CL_MEM_WRITE_ONLY, bytes, nullptr, &err);
    cl_mem rec = cl.clCreateBuffer(ctx, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, sizeof(record), &record, &err);
    const cl_uint sx = static_cast<cl_uint>(width), sy = static_cast<cl_uint>(height);
    bool ok = in && outBuffer && rec;
    ok = ok && cl.clSetKernelArg(kernel, 0, sizeof(sx), &sx) == CL_SUCCESS;
    ok = ok && cl.clSetKernelArg(kernel, 1, sizeof(sy), &sy) == CL_SUCCESS;
    ok = ok && cl.clSetKernelArg(kernel, 2, sizeof(cl_mem), &in) == CL_SUCCESS;
    ok = ok && cl.clSetKernelArg(kernel, 3, sizeof(cl_mem), &outBuffer) == CL_SUCCESS;
    ok = ok && cl.clSetKernelArg(kernel, 4, sizeof(cl_mem), &rec) == CL_SUCCESS;
    const size_t global[2] = {static_cast<size_t>(width), static_cast<size_t>(height)};
    // The back end's queue runs out of order: the read waits for the kernel's event.
    cl_event done = nullptr;
    ok = ok && cl.clEnqueueNDRangeKernel(q, kernel, 2, nullptr, global, nullptr, 0, nullptr, &done) == CL_SUCCESS;
    ok = ok && cl.clEnqueueReadBuffer(q, outBuffer, CL_TRUE, 0, bytes, out.data(), 1, &done, nullptr) == CL_SUCCESS;
    ok = ok && cl.clFinish(q) == CL_SUCCESS;
    for (cl_mem b : {in, outBuffer, rec})
        if (b)
            cl.clReleaseMemObject(b);
    if (done && cl.clReleaseEvent)
        cl.clReleaseEvent(done);
    cl.clReleaseKernel(kernel);
    return ok;
}

// The chain's stretch step and the automatic points always run on the processor
// (the back end never picks the device for them); their kernels are still built,
// so they run here on the device directly, with the record prepared as the back
// end prepares it.
TEST_F(ColorParity, ProcessorOnlyStretchKernelsOnTheDevice)
{
    const ParityRow rows[] = {
        {"MP_calcPixelbwpoint", bwpointSetup, 0},
        {"MP_calcPixelautomaticbwpoint", automaticbwpointSetup, 1},
    };
    const int width = 61, height = 37;
    const auto source = TestPicture(width, height, 5);
    for (const ParityRow& row : rows) {
        ASSERT_EQ(MP_isKernelForceCPU(row.name), 1) << row.name;
        MP_Params params = BaseParams();
        row.setup(params);
        params.width = width;
        params.height = height;
        params.y_offset = 0;
        params.geometry_needed = MP_calcGeometryNeeded(params, MP_GetKernelGeometryRow(row.name));
        std::vector<uint16_t> device(source.size()), processor(source.size());
        ASSERT_TRUE(RunOnDevice(row.name, width, height, source, device, params)) << row.name;
        MP_Params processorParams = params;
        ASSERT_EQ(MP_calcKernelCPU(row.name, width, height, source.data(), processor.data(), 6, 6, &processorParams,
                                   -1, 0.0f, 0.0f),
                  MP_SUCCESS);
        int worst = 0;
        for (size_t i = 0; i < device.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i])));
        EXPECT_LE(worst, row.tolerance) << row.name;
    }
}

} // namespace
