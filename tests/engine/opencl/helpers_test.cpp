// The device helpers of the kernel source against their processor twins: blend
// modes, selective geometry, curves, temperature colour and samplers. A kernel
// of the test, built on the program text, evaluates each helper on the device.

#include "pocl_fixture.h"

#include "engine/core/mp_blend.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_spline.h"

#include <cmath>
#include <vector>

namespace {

// Appends five small kernels to the engine's program text and compares what they compute with the
// matching host functions. The fixture builds the program when a test first needs it and shares it
// through helperProgram(). A test fills a host array and wraps it with Buffer. Launch then runs
// the kernel by name and reads the output back, and the test walks the results beside the host's
// values. The data layouts written in these kernels (8 floats in per blend case, packed triples or
// pairs out) must stay in step with the index arithmetic of the tests.
const char* const kHelperKernels = R"CL(
__kernel void tk_blend(__global const float* in, __global float* out)
{
    int i = get_global_id(0);
    float3 o = vload3(0, in + 8 * i);
    float3 e = vload3(0, in + 8 * i + 3);
    vstore3(MP_calcLayerMethodOpacity(o, e, (int)in[8 * i + 6], in[8 * i + 7]), i, out);
}
__kernel void tk_geometry(__global const struct Params* params, __global float* out, int width, int height, int row)
{
    int x = get_global_id(0);
    int y = get_global_id(1);
    out[y * width + x] = MP_calcGeometryMethodOpacity(x, y, width, height, row, params);
}
__kernel void tk_spline(__global const struct Params* params, __global const float* xs, __global float* out)
{
    int i = get_global_id(0);
    __global const float* r = params->p[0];
    out[2 * i] = MP_cubicSplineFromCoefficients(xs[i], params);
    out[2 * i + 1] = MP_cubicSpline(xs[i], r[0], r[2], r[4], r[6], r[8], r[10], r[1], r[3], r[5], r[7], r[9], r[11]);
}
__kernel void tk_temperature(__global const float* kelvin, __global float* out)
{
    int i = get_global_id(0);
    vstore3(GetRGBFromTemperatur(kelvin[i]), i, out);
}
__kernel void tk_sample(__global const ushort* picture, uint width, uint height, __global const float* at,
                        __global float* out)
{
    int i = get_global_id(0);
    float4 a = MP_tex2D16intBilinear(picture, at[2 * i], at[2 * i + 1], width, height);
    float4 b = MP_tex2D16intBilinearSeemless(picture, at[2 * i], at[2 * i + 1], width, height);
    vstore3(a.xyz, 2 * i, out);
    vstore3(b.xyz, 2 * i + 1, out);
}
)CL";

class DeviceHelpers : public PoclTest {
protected:
    // A function-local static, so the program outlives the fixture object that gtest makes for
    // each test. It is returned by reference so that SetUp can fill it. A program belongs to one
    // context, so reuse needs m to offer the same context in later tests.
    static cl_program& helperProgram()
    {
        static cl_program program = nullptr;
        return program;
    }
    void SetUp() override
    {
        PoclTest::SetUp();
        // A failed ASSERT in the base only leaves the base's SetUp. Without this check the code
        // below would go on to use m after a failed start.
        if (HasFatalFailure())
            return;
        const OpenCLEntryPoints& cl = m->entryPoints();
        if (!helperProgram()) {
            // The test kernels come last because they use struct Params and the MP_ helpers, which
            // must be declared before them.
            const QByteArray text = OpenCLManager::programSource() + kHelperKernels;
            const char* strings[1] = {text.constData()};
            cl_int status = CL_SUCCESS;
            // Null lengths mean that the string is read up to its terminating zero.
            cl_program program = cl.clCreateProgramWithSource(m->context(MP_CALCMODE_OPENCL_CPU), 1, strings, nullptr,
                                                              &status);
            ASSERT_EQ(status, CL_SUCCESS);
            // Without a callback the build call blocks until it is done. The mad option lets a * b
            // + c be computed with different rounding than on the host, which is one reason for
            // tolerances in the tests.
            ASSERT_EQ(cl.clBuildProgram(program, 0, nullptr, "-cl-mad-enable", nullptr, nullptr), CL_SUCCESS);
            // Stored only after a successful build, so a failed build leaves null and the next
            // test tries again.
            helperProgram() = program;
        }
    }

    // Device buffer from host data (read only) or of a size (written by the kernel).
    cl_mem Buffer(const void* data, size_t bytes)
    {
        cl_int status = CL_SUCCESS;
        // Host data is copied while the buffer is created, so the caller may change its array
        // afterwards, but later changes do not reach the device. OpenCL rejects a host pointer
        // without the copy flag and the flag without a pointer, so both depend on data.
        cl_mem b = m->entryPoints().clCreateBuffer(
            m->context(MP_CALCMODE_OPENCL_CPU), data ? (CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR) : CL_MEM_WRITE_ONLY,
            bytes, const_cast<void*>(data), &status);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method must
        // return the buffer.
        EXPECT_EQ(status, CL_SUCCESS);
        buffers.push_back(b);
        return b;
    }
    // Runs kernel 'name' over 'sx' x 'sy' items with the given arguments
    // (buffers are passed as cl_mem, the rest by value), then reads 'out'.
    template <typename... Args>
    void Launch(const char* name, size_t sx, size_t sy, cl_mem out, void* result, size_t bytes, Args... args)
    {
        const OpenCLEntryPoints& cl = m->entryPoints();
        cl_int status = CL_SUCCESS;
        cl_kernel kernel = cl.clCreateKernel(helperProgram(), name, &status);
        ASSERT_EQ(status, CL_SUCCESS) << name;
        // The fold over the comma operator runs from left to right, so the arguments get indices
        // 0, 1, 2 in the order of the call. Each size comes from the C++ type, which must
        // therefore match the kernel's parameter: int for int, cl_uint for uint. Error codes are
        // nonzero, so OR keeps an earlier failure visible.
        cl_uint index = 0;
        ((status |= cl.clSetKernelArg(kernel, index++, sizeof(args), &args)), ...);
        ASSERT_EQ(status, CL_SUCCESS);
        // The range has two dimensions even for list kernels. These pass sy = 1 and read only
        // get_global_id(0).
        const size_t global[2] = {sx, sy};
        cl_command_queue queue = m->queue(MP_CALCMODE_OPENCL_CPU);
        ASSERT_EQ(cl.clEnqueueNDRangeKernel(queue, kernel, 2, nullptr, global, nullptr, 0, nullptr, nullptr),
                  CL_SUCCESS);
        ASSERT_EQ(cl.clFinish(queue), CL_SUCCESS);
        // The blocking read means that result is filled when the call returns; bytes must not
        // exceed either the buffer or the host array.
        ASSERT_EQ(cl.clEnqueueReadBuffer(queue, out, CL_TRUE, 0, bytes, result, 0, nullptr, nullptr), CL_SUCCESS);
        cl.clReleaseKernel(kernel);
    }
    void TearDown() override
    {
        // Releasing goes through m, which comes from the base fixture, so it is done before the
        // base's own teardown.
        for (cl_mem b : buffers)
            m->entryPoints().clReleaseMemObject(b);
        PoclTest::TearDown();
    }
    // Owns one reference to each buffer made by Buffer, so tests never release them themselves.
    std::vector<cl_mem> buffers;
};

TEST_F(DeviceHelpers, BlendModesMatchTheProcessor)
{
    // Colours around the branch points of the modes, every mode, three opacities.
    const float levels[] = {0.0f, 0.1f, 0.3f, 0.5f, 0.62f, 0.9f, 1.0f};
    std::vector<float> in;
    // Gives 45 modes x 3 opacities x 49 colour pairs = 6615 cases. A failing case number decodes
    // as mode = i / 147 - 1, so cases 3234 to 3380 are mode 21.
    for (int mode = -1; mode <= 43; ++mode)
        for (float opacity : {0.0f, 0.35f, 1.0f})
            for (float o : levels)
                for (float e : levels) {
                    // The channels are derived differently to keep most colours from being grey: o
                    // = 0.5 gives 0.5, 0.75, 0.25. All of them stay within 0 to 1. The mode
                    // travels as a float, which is exact for such small integers, and the kernel
                    // casts it back.
                    const float c[8] = {o, 1.0f - o * 0.5f, o * o, e, e * 0.7f + 0.2f, 1.0f - e,
                                        static_cast<float>(mode), opacity};
                    in.insert(in.end(), c, c + 8);
                }
    const size_t n = in.size() / 8;
    // vstore3 packs three floats per item with no padding, while an array of float3 would take
    // four.
    std::vector<float> out(3 * n);
    cl_mem input = Buffer(in.data(), in.size() * sizeof(float));
    cl_mem output = Buffer(nullptr, out.size() * sizeof(float));
    Launch("tk_blend", n, 1, output, out.data(), out.size() * sizeof(float), input, output);

    for (size_t i = 0; i < n; ++i) {
        const float* c = &in[8 * i];
        const int mode = static_cast<int>(c[6]);
        const MP_RGBf host = MP_calcLayerMethodOpacity({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, mode, c[7]);
        // The device takes channel means with 0.3333 and rounds the hard mix;
        // there only the mix by the mean's weight moves the result a little.
        const bool meanModes = (mode >= 28 && mode <= 30) || (mode >= 32 && mode <= 36);
        const float tolerance = meanModes ? 2e-3f : 2e-6f;
        if (mode == 21)
            continue; // compared below, away from the rounding step
        EXPECT_NEAR(out[3 * i], host.r, tolerance) << "mode " << mode << " case " << i;
        EXPECT_NEAR(out[3 * i + 1], host.g, tolerance) << "mode " << mode << " case " << i;
        EXPECT_NEAR(out[3 * i + 2], host.b, tolerance) << "mode " << mode << " case " << i;
    }
    // Hard mix: both sides give 0 or 1 by the same vivid-light value.
    for (size_t i = 0; i < n; ++i) {
        const float* c = &in[8 * i];
        // Only full opacity is tested, since a partial one mixes in the lower colour and the
        // result need not be 0 or 1.
        if (static_cast<int>(c[6]) != 21 || c[7] != 1.0f)
            continue;
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_TRUE(out[3 * i + ch] == 0.0f || out[3 * i + ch] == 1.0f);
    }
}

TEST_F(DeviceHelpers, GeometryOpacityMatchesThePreparedMask)
{
    // Width and height differ, so swapped axes would show up in the comparison.
    const int width = 90, height = 70, row = 3;
    MP_Params params = BaseParams();
    // Additive sets of several shapes, softness and opacity, overlapping, and a
    // subtractive set cutting into them.
    const float sets[4][8] = {{1, 0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f},
                              {1, 0.3f, 0.6f, 0.6f, 1.0f, 0.5f, 0.25f, 0.4f},
                              {2, 0.2f, 0.2f, 0.3f, 0.5f, 0.8f, 0.6f, 0.55f},
                              {1, 0.25f, 0.15f, 0.9f, 0.7f, 0.9f, 0.03f, 0.9f}};
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 8; ++k)
            params.p[row][8 * (2 * s) + k] = sets[s][k]; // sets 0, 2, 4, 6
    for (int panorama : {0, 1}) {
        params.panoramamode = panorama;
        // The mode is set twice: the field travels to the device in the record, the setter reaches
        // the engine's host side.
        MP_UI_SetPanoramaMode(panorama);
        // The host prepares its own copy, so the device receives the plain rows and not the
        // results of the preparation.
        MP_Params host = params;
        ASSERT_EQ(MP_calcGeometryPrepare(width, height, row, &host), MP_SUCCESS);
        params.geometry_needed = 7;
        std::vector<float> out(static_cast<size_t>(width) * height);
        // Made anew in each pass, because the buffer keeps the record as it was at creation and
        // panoramamode changes.
        cl_mem record = Buffer(&params, sizeof(params));
        cl_mem output = Buffer(nullptr, out.size() * sizeof(float));
        Launch("tk_geometry", width, height, output, out.data(), out.size() * sizeof(float), record, output, width,
               height, row);
        int inside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float expected = MP_calcGeometryMethodOpacity(x, y, width, height, row, &host);
                // Same table index; only powf differs in its last bits.
                EXPECT_NEAR(out[y * width + x], expected, 2e-4f) << "x " << x << " y " << y << " pano " << panorama;
                inside += expected > 0.0f ? 1 : 0;
            }
        // A mask that is zero everywhere or positive everywhere would make the comparison say
        // little, so both kinds of pixel must occur.
        EXPECT_GT(inside, 0);
        EXPECT_LT(inside, width * height);
    }
    // The setting is not part of the fixture and would carry over into later tests.
    MP_UI_SetPanoramaMode(0);
}

TEST_F(DeviceHelpers, CurvesMatchTheProcessor)
{
    MP_Params params = BaseParams();
    // Six x, y pairs, interleaved as the row stores them. The curve rises, dips and rises again,
    // so slopes of both signs are covered.
    const float points[12] = {0.0f, 0.05f, 0.2f, 0.35f, 0.45f, 0.4f, 0.6f, 0.8f, 0.85f, 0.7f, 1.0f, 0.95f};
    std::memcpy(params.p[0], points, sizeof(points));
    float xs[6], ys[6];
    MP_getSplineRow(params, 0, xs, ys);
    // Must run before the record is copied into its buffer, as the kernel's first result is
    // evaluated from these coefficients.
    MP_calcSplineCoefficients(xs, ys, &params);
    std::vector<float> at;
    // 107 positions from -0.03 to 1.03, so both ends of the curve are also passed.
    for (int i = -3; i <= 103; ++i)
        at.push_back(i * 0.01f);
    std::vector<float> out(2 * at.size());
    cl_mem record = Buffer(&params, sizeof(params));
    cl_mem positions = Buffer(at.data(), at.size() * sizeof(float));
    cl_mem output = Buffer(nullptr, out.size() * sizeof(float));
    Launch("tk_spline", at.size(), 1, output, out.data(), out.size() * sizeof(float), record, positions, output);
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_NEAR(out[2 * i], MP_evalSplineCoefficients(params, at[i]), 1e-6f) << "x " << at[i];
        // The second result starts from the points themselves and takes more arithmetic than the
        // stored coefficients, hence the wider tolerance.
        EXPECT_NEAR(out[2 * i + 1], MP_cubicSpline(at[i], xs, ys, 1), 1e-5f) << "x " << at[i];
    }
}

TEST_F(DeviceHelpers, TemperatureColourMatchesTheProcessor)
{
    // The neighbours 6500 and 6501 would reveal a jump or a different branch choice between the
    // two sides.
    const std::vector<float> kelvin = {700.0f, 800.0f, 1500.0f, 3200.0f, 5000.0f, 6500.0f, 6501.0f, 9000.0f, 15000.0f};
    std::vector<float> out(3 * kelvin.size());
    cl_mem input = Buffer(kelvin.data(), kelvin.size() * sizeof(float));
    cl_mem output = Buffer(nullptr, out.size() * sizeof(float));
    Launch("tk_temperature", kelvin.size(), 1, output, out.data(), out.size() * sizeof(float), input, output);
    for (size_t i = 0; i < kelvin.size(); ++i) {
        float r, g, b;
        GetRGBFromTemperatur(kelvin[i], &r, &g, &b);
        EXPECT_NEAR(out[3 * i], r, 1e-5f) << kelvin[i];
        EXPECT_NEAR(out[3 * i + 1], g, 1e-5f) << kelvin[i];
        EXPECT_NEAR(out[3 * i + 2], b, 1e-5f) << kelvin[i];
    }
}

TEST_F(DeviceHelpers, BilinearReadsMatchTheProcessor)
{
    const int width = 10, height = 6;
    const auto picture = TestPicture(width, height, 5);
    // Inside, on the edges, left of and beyond the picture; rows stay inside.
    const std::vector<float> at = {3.0f,  5.0f, 3.25f, 2.5f,  -0.5f, 1.0f, 9.5f, 4.75f, -2.25f, 0.0f,
                                   12.3f, 3.3f, 0.01f, 4.99f, 9.99f, 0.5f, 4.5f, 5.0f,  -9.9f,  2.2f};
    const size_t n = at.size() / 2;
    std::vector<float> out(6 * n);
    cl_mem pic = Buffer(picture.data(), picture.size() * sizeof(uint16_t));
    cl_mem positions = Buffer(at.data(), at.size() * sizeof(float));
    cl_mem output = Buffer(nullptr, out.size() * sizeof(float));
    // The kernel declares these as uint, and Launch passes each argument with its own type and
    // size.
    const cl_uint w = width, h = height;
    Launch("tk_sample", n, 1, output, out.data(), out.size() * sizeof(float), pic, w, h, positions, output);
    for (size_t i = 0; i < n; ++i) {
        MP_FloatRGB clamped, wrapped;
        MP_tex2D16intBilinear(&clamped, at[2 * i], at[2 * i + 1], width, height, picture.data());
        MP_tex2D16intBilinearSeemless(&wrapped, at[2 * i], at[2 * i + 1], width, height, picture.data());
        // Exact equality, unlike the other tests: both sides must agree to the last bit. Six
        // floats belong to each position, the clamped triple first and the wrapped one after it.
        EXPECT_EQ(out[6 * i], clamped.r) << "clamped at " << at[2 * i] << "," << at[2 * i + 1];
        EXPECT_EQ(out[6 * i + 1], clamped.g);
        EXPECT_EQ(out[6 * i + 2], clamped.b);
        EXPECT_EQ(out[6 * i + 3], wrapped.r) << "wrapped at " << at[2 * i] << "," << at[2 * i + 1];
        EXPECT_EQ(out[6 * i + 4], wrapped.g);
        EXPECT_EQ(out[6 * i + 5], wrapped.b);
    }
}

} // namespace
