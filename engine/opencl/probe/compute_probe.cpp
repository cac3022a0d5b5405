// ComputeProbe: exits 0 when the OpenCL runtime offers a device of the asked kind
// (graphics by default, "--cpu" for a processor device) that builds and runs a
// trivial kernel; 1 otherwise. It prints one line saying why.

#include "engine/opencl/opencl_runtime.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

// Each work item writes 7 at its own index; the host array starts at 0, so a 7 read back can only
// have come from the device.
const char* const kKernel = "__kernel void probe(__global int* out) { out[get_global_id(0)] = 7; }";

// F is deduced from the variable passed in, so the cast takes that pointer's own type. The
// compiler cannot check that the name and the variable belong together; each pair must be matched
// by hand.
template <typename F> bool resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// Returns 1, the failing exit code, so main can print the reason and leave in one statement.
int fail(const char* why)
{
    std::printf("ComputeProbe: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    cl_device_type type = CL_DEVICE_TYPE_GPU;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cpu") == 0)
            type = CL_DEVICE_TYPE_CPU;
        else
            return fail("usage: ComputeProbe [--cpu]");
    }
    // RTLD_NOW binds the library's undefined functions while loading, so an unmet dependency fails
    // here with a message instead of at a later call.
    void* library = dlopen("libOpenCL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail("no OpenCL runtime");

    // Only the slots resolved below are filled; the others stay null, so a new call in main needs
    // its own resolve line first.
    OpenCLEntryPoints cl;
    cl_mem (*createBuffer)(cl_context, cl_mem_flags, size_t, void*, cl_int*) = nullptr;
    if (!resolve(library, "clGetPlatformIDs", cl.clGetPlatformIDs) ||
        !resolve(library, "clGetDeviceIDs", cl.clGetDeviceIDs) ||
        !resolve(library, "clCreateContext", cl.clCreateContext) ||
        !resolve(library, "clCreateCommandQueue", cl.clCreateCommandQueue) ||
        !resolve(library, "clCreateProgramWithSource", cl.clCreateProgramWithSource) ||
        !resolve(library, "clBuildProgram", cl.clBuildProgram) ||
        !resolve(library, "clCreateKernel", cl.clCreateKernel) ||
        !resolve(library, "clSetKernelArg", cl.clSetKernelArg) ||
        !resolve(library, "clEnqueueNDRangeKernel", cl.clEnqueueNDRangeKernel) ||
        !resolve(library, "clEnqueueReadBuffer", cl.clEnqueueReadBuffer) ||
        !resolve(library, "clCreateBuffer", createBuffer))
        return fail("OpenCL entry point missing");

    cl_platform_id platform = nullptr;
    cl_uint platforms = 0;
    // The array has room for one platform, so the first one reported is used. The count is tested
    // too, as success alone does not prove that the handle was filled.
    if (cl.clGetPlatformIDs(1, &platform, &platforms) != CL_SUCCESS || platforms == 0)
        return fail("no OpenCL platform");
    cl_device_id device = nullptr;
    cl_uint devices = 0;
    if (cl.clGetDeviceIDs(platform, type, 1, &device, &devices) != CL_SUCCESS || devices == 0)
        return fail(type == CL_DEVICE_TYPE_GPU ? "no graphics device" : "no processor device");

    cl_int status = CL_SUCCESS;
    const cl_context_properties properties[3] = {CL_CONTEXT_PLATFORM,
                                                 reinterpret_cast<cl_context_properties>(platform), 0};
    cl_context context = cl.clCreateContext(properties, 1, &device, nullptr, nullptr, &status);
    if (status != CL_SUCCESS)
        return fail("no context");
    // Properties 0 give an in-order queue, which the read at the end relies on.
    cl_command_queue queue = cl.clCreateCommandQueue(context, device, 0, &status);
    if (status != CL_SUCCESS)
        return fail("no command queue");
    // The runtime wants the address of a modifiable pointer, which the constant kKernel cannot
    // give. The null length array means the text ends at its terminating zero.
    const char* source = kKernel;
    cl_program program = cl.clCreateProgramWithSource(context, 1, &source, nullptr, &status);
    // The build is tried only if the program was created, and without a callback it returns when
    // the build is finished.
    if (status != CL_SUCCESS || cl.clBuildProgram(program, 1, &device, nullptr, nullptr, nullptr) != CL_SUCCESS)
        return fail("trivial kernel does not build");
    cl_kernel kernel = cl.clCreateKernel(program, "probe", &status);
    if (status != CL_SUCCESS)
        return fail("no kernel");
    // 16 bytes, one cl_int for each of the 4 work items; this size, the global size and the values
    // array must change together.
    cl_mem buffer = createBuffer(context, CL_MEM_WRITE_ONLY, 4 * sizeof(cl_int), nullptr, &status);
    if (status != CL_SUCCESS || cl.clSetKernelArg(kernel, 0, sizeof(cl_mem), &buffer) != CL_SUCCESS)
        return fail("no buffer");
    const size_t global = 4;
    cl_int values[4] = {0, 0, 0, 0};
    // The blocking read returns after the kernel has run and the data has arrived, so no events
    // are needed. Index 3 belongs to the last work item.
    if (cl.clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &global, nullptr, 0, nullptr, nullptr) != CL_SUCCESS ||
        cl.clEnqueueReadBuffer(queue, buffer, CL_TRUE, 0, sizeof(values), values, 0, nullptr, nullptr) != CL_SUCCESS ||
        values[3] != 7)
        return fail("trivial kernel does not run");
    // The process ends here; the driver releases its objects with it.
    std::printf("ComputeProbe: device ready\n");
    return 0;
}
