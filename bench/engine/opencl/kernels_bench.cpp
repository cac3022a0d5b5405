// Every compiled kernel on the OpenCL processor device (PoCL) against its
// processor front, on a 24-megapixel picture.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/opencl/opencl_manager.h"
#include "engine/operators/mp_operators.h"

#include <cstdio>

namespace {

// Times the listed kernels through OpenCLManager::executeKernel, once with the calculation mode
// left open and once forced to the processor. A table row pairs a kernel name with the function
// that fills its parameters, and a static initialiser turns each row into two registered
// benchmarks before main runs. Both lead to Run, which brings up the device on first use and times
// the calls on one shared source picture.
struct BenchKernel {
    const char* name;
    void (*setup)(MP_Params&);
};

void MandelbrotSetup(MP_Params& p)
{
    p.p[0][0] = 0.0241f;
    p.p[2][0] = 0.25f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][2] = 0.5f;
    p.p[4][3] = 0.7f;
    p.p[4][4] = 0.7f;
    p.p[5][1] = 100.0f;
}

void NegativeSetup(MP_Params& p) { p.p[0][1] = 100.0f; }

// The denoise bench's settings: strength at its default, a full mask, no layer.
void MinMaxSetup(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    bench::flatCurve(p, 1);
    p.p[2][1] = 100.0f;
}

const BenchKernel kKernels[] = {
    {"MP_calcPixelMandelbrot", MandelbrotSetup},
    {"MP_calcPixelNegative", NegativeSetup},
    {"MP_calcPixelDeNoiseMinMax", MinMaxSetup},
};

bool DeviceReady()
{
    // The static keeps the first result, so a failed start is not tried again. The && chain
    // reaches init only after loading and the allocation limit have succeeded.
    static const bool ready = [] {
        MP_RegisterOperators();
        OpenCLManager* m = OpenCLManager::getInstance();
        const bool ok = m->loadOpenCL() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                        m->init(MP_CALCMODE_OPENCL_CPU) == 0;
        m->calcPixelPerKernelPack();
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
        return ok;
    }();
    return ready;
}

const std::vector<uint16_t>& Picture()
{
    static const std::vector<uint16_t> picture = bench::makePicture();
    return picture;
}

void Run(benchmark::State& state, const BenchKernel& kernel, int forceMode)
{
    // Processor runs pass through here too, so they are also skipped when the device is missing.
    if (!DeviceReady()) {
        state.SkipWithError("OpenCL processor device not available");
        return;
    }
    if (forceMode == MP_CALCMODE_CPU && MP_isKernelPlaceholder(kernel.name)) {
        state.SkipWithError("processor front not installed");
        return;
    }
    const auto& source = Picture();
    std::vector<uint16_t> destination(source.size());
    MP_Params params{};
    params.lumr = 0.299f;
    params.lumg = 0.587f;
    params.lumb = 0.114f;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 2.0f;
    params.loopstep = 1;
    kernel.setup(params);
    MP_UI_SetCalcForceMode(forceMode);
    // The device compiles a kernel for its work-group size at the first enqueue;
    // that one-time cost stays out of the measurement.
    {
        MP_Params run = params;
        OpenCLManager::getInstance()->executeKernel(kernel.name, bench::kWidth, bench::kHeight, source.data(),
                                                    destination.data(), 6, 6, &run, -1, 0.0f, 0.0f, true, true);
    }
    for (auto _ : state) {
        // executeKernel takes a non-const pointer, so a fresh copy makes each iteration start from
        // the same values.
        MP_Params run = params;
        const MP_Result r = OpenCLManager::getInstance()->executeKernel(
            kernel.name, bench::kWidth, bench::kHeight, source.data(), destination.data(), 6, 6, &run, -1, 0.0f,
            0.0f, true, true);
        // A range-for benchmark loop must be left explicitly after SkipWithError. Using break
        // instead of return still reaches the reset of the force mode below.
        if (r != MP_SUCCESS) {
            state.SkipWithError("run failed");
            break;
        }
    }
    state.SetLabel(MP_CalcModeName(MP_UI_GetCalcMode()));
    // The force mode outlives this call, so it is cleared for the next benchmark, after the label
    // has read the mode in use.
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
}

const bool g_registered = [] {
    for (const BenchKernel& k : kKernels) {
        const std::string name = k.name + 12; // after "MP_calcPixel"
        // The lambda keeps a reference to the table row, which stays valid because kKernels has
        // static storage.
        benchmark::RegisterBenchmark(("BM_Device/" + name).c_str(),
                                     [&k](benchmark::State& s) { Run(s, k, MP_CALCMODE_NONE); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_Processor/" + name).c_str(),
                                     [&k](benchmark::State& s) { Run(s, k, MP_CALCMODE_CPU); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
