/*
 * Implements the OpenCL calls the engine needs as plain functions, gathered by FakeEntryPoints
 * into the table the manager calls through. Each query answers from the settings in g_fake, and
 * the other calls count or record there what was asked. Platform, device, context, queue and
 * program handles are addresses of static objects, while buffers, kernels and events are heap
 * objects that live until their release call. Commands run to the end before they return, so wait
 * lists, blocking flags and flushes have no effect.
 */
#include "fake_runtime.h"

#include <cstring>
#include <memory>

namespace {

// One shared instance, because the OpenCL signatures carry no pointer through which a test could
// pass its own. The counters are plain integers without a lock, so calls must come from one thread
// at a time.
FakeRuntime g_fake;

struct FakeObject {
    int tag = 0;
};
// Separate objects give each handle its own non-null address; the contents do not matter.
FakeObject g_platform, g_device, g_context, g_queue, g_program;

// The vector's size is the size the buffer was created with, and transfers are checked against it.
struct FakeMem {
    std::vector<unsigned char> bytes;
};
// Holds the arguments between setKernelArg and enqueueKernel. The two buffers are borrowed:
// releasing the kernel does not release them.
struct FakeKernel {
    std::string name;
    cl_uint width = 0, rows = 0;
    FakeMem* input = nullptr;
    FakeMem* output = nullptr;
};
struct FakeEvent {
    int tag = 0;
};

// Counts at creation, so a test can compare the total with eventsReleased and find an event nobody
// released.
cl_event newEvent()
{
    ++g_fake.eventsCreated;
    return reinterpret_cast<cl_event>(new FakeEvent());
}

// Follows the two-step query of OpenCL: a call with a null out learns the size, a second one
// fetches the value. The size is reported even when the buffer is too small and nothing is copied.
// T has to be the type OpenCL defines for the query, since sizeof(T) is what the caller sees; the
// callers therefore name it.
template <typename T> cl_int answer(const T& value, size_t size, void* out, size_t* sizeRet)
{
    if (sizeRet)
        *sizeRet = sizeof(T);
    if (out) {
        if (size < sizeof(T))
            return CL_INVALID_VALUE;
        std::memcpy(out, &value, sizeof(T));
    }
    return CL_SUCCESS;
}

// The same protocol for text. The terminating zero counts, so "fake platform" with its 13
// characters reports 14.
cl_int answerText(const std::string& text, size_t size, void* out, size_t* sizeRet)
{
    if (sizeRet)
        *sizeRet = text.size() + 1;
    if (out) {
        if (size < text.size() + 1)
            return CL_INVALID_VALUE;
        std::memcpy(out, text.c_str(), text.size() + 1);
    }
    return CL_SUCCESS;
}

cl_int getPlatformIDs(cl_uint entries, cl_platform_id* platforms, cl_uint* count)
{
    if (count)
        *count = 1;
    if (platforms && entries > 0)
        platforms[0] = reinterpret_cast<cl_platform_id>(&g_platform);
    return CL_SUCCESS;
}

cl_int getPlatformInfo(cl_platform_id, cl_platform_info, size_t size, void* out, size_t* sizeRet)
{
    return answerText("fake platform", size, out, sizeRet);
}

cl_int getDeviceIDs(cl_platform_id, cl_device_type type, cl_uint entries, cl_device_id* devices, cl_uint* count)
{
    // Both are bit masks. Asking for a GPU (4) when only the CPU kind (2) is set gives 4 & 2 = 0,
    // hence no device.
    if (!(type & g_fake.deviceKinds)) {
        if (count)
            *count = 0;
        return CL_DEVICE_NOT_FOUND;
    }
    if (count)
        *count = 1;
    if (devices && entries > 0)
        devices[0] = reinterpret_cast<cl_device_id>(&g_device);
    return CL_SUCCESS;
}

cl_int getDeviceInfo(cl_device_id, cl_device_info what, size_t size, void* out, size_t* sizeRet)
{
    switch (what) {
    case CL_DEVICE_AVAILABLE:
    case CL_DEVICE_COMPILER_AVAILABLE:
        return answer<cl_bool>(CL_TRUE, size, out, sizeRet);
    // The four memory sizes share one setting, so a test that changes maxMemAllocSize changes them
    // all.
    case CL_DEVICE_MAX_MEM_ALLOC_SIZE:
    case CL_DEVICE_GLOBAL_MEM_SIZE:
    case CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE:
    case CL_DEVICE_LOCAL_MEM_SIZE:
        return answer<cl_ulong>(g_fake.maxMemAllocSize, size, out, sizeRet);
    case CL_DEVICE_VERSION:
        return answerText(g_fake.version, size, out, sizeRet);
    case CL_DEVICE_OPENCL_C_VERSION:
        return answerText("OpenCL C 1.2 fake", size, out, sizeRet);
    case CL_DEVICE_NAME:
        return answerText("fake device", size, out, sizeRet);
    case CL_DEVICE_MAX_COMPUTE_UNITS:
        return answer<cl_uint>(4, size, out, sizeRet);
    case CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS:
        return answer<cl_uint>(3, size, out, sizeRet);
    // The three limits go out as one array, and a shorter buffer receives as much as fits.
    case CL_DEVICE_MAX_WORK_ITEM_SIZES: {
        const size_t sizes[3] = {g_fake.maxItemSize, g_fake.maxItemSize, g_fake.maxItemSize};
        if (sizeRet)
            *sizeRet = sizeof(sizes);
        if (out)
            std::memcpy(out, sizes, std::min(size, sizeof(sizes)));
        return CL_SUCCESS;
    }
    case CL_DEVICE_MAX_WORK_GROUP_SIZE:
        return answer<size_t>(g_fake.maxGroupSize, size, out, sizeRet);
    // A query without a case is refused, so a new device query in the engine needs a case here
    // too.
    default:
        return CL_INVALID_VALUE;
    }
}

cl_context createContext(const cl_context_properties*, cl_uint, const cl_device_id*,
                         void (*)(const char*, const void*, size_t, void*), void*, cl_int* status)
{
    *status = CL_SUCCESS;
    return reinterpret_cast<cl_context>(&g_context);
}

// Nothing to free: these handles point to static objects, so releasing them more than once does no
// harm.
cl_int releaseContext(cl_context) { return CL_SUCCESS; }
cl_int releaseProgram(cl_program) { return CL_SUCCESS; }
cl_int releaseQueue(cl_command_queue) { return CL_SUCCESS; }

cl_program createProgram(cl_context, cl_uint, const char**, const size_t*, cl_int* status)
{
    *status = CL_SUCCESS;
    return reinterpret_cast<cl_program>(&g_program);
}

cl_int buildProgram(cl_program, cl_uint, const cl_device_id*, const char*, void (*)(cl_program, void*), void*)
{
    // A failed build leaves the program handle usable, so the caller can still fetch the log
    // through buildInfo.
    return g_fake.failBuild ? CL_BUILD_PROGRAM_FAILURE : CL_SUCCESS;
}

cl_int buildInfo(cl_program, cl_device_id, cl_program_build_info, size_t size, void* out, size_t* sizeRet)
{
    return answerText("fake build log", size, out, sizeRet);
}

cl_command_queue createQueue(cl_context, cl_device_id, cl_command_queue_properties properties, cl_int* status)
{
    // Recorded before the refusal, so a rejected attempt and the retry after it both appear in the
    // list.
    g_fake.queueProperties.push_back(properties);
    if (g_fake.rejectOutOfOrder && (properties & CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE)) {
        *status = CL_INVALID_QUEUE_PROPERTIES;
        return nullptr;
    }
    *status = CL_SUCCESS;
    return reinterpret_cast<cl_command_queue>(&g_queue);
}

cl_int writeBuffer(cl_command_queue, cl_mem mem, cl_bool, size_t offset, size_t size, const void* from, cl_uint,
                   const cl_event*, cl_event* event)
{
    auto* m = reinterpret_cast<FakeMem*>(mem);
    // A transfer past the end fails before anything is copied, counted or given an event.
    if (offset + size > m->bytes.size())
        return CL_INVALID_VALUE;
    std::memcpy(m->bytes.data() + offset, from, size);
    ++g_fake.uploads;
    if (event)
        *event = newEvent();
    return CL_SUCCESS;
}

cl_int readBuffer(cl_command_queue, cl_mem mem, cl_bool, size_t offset, size_t size, void* to, cl_uint,
                  const cl_event*, cl_event* event)
{
    auto* m = reinterpret_cast<FakeMem*>(mem);
    if (offset + size > m->bytes.size())
        return CL_INVALID_VALUE;
    // The data is in place on return, even for a non-blocking read, so code that forgets to wait
    // goes unnoticed here.
    std::memcpy(to, m->bytes.data() + offset, size);
    ++g_fake.downloads;
    if (event)
        *event = newEvent();
    return CL_SUCCESS;
}

cl_mem createBuffer(cl_context, cl_mem_flags, size_t size, void*, cl_int* status)
{
    *status = CL_SUCCESS;
    ++g_fake.buffersLive;
    auto* m = new FakeMem();
    // Zeroed, so a read before the first write gives the same result on each run. The flags and
    // the host pointer are ignored.
    m->bytes.assign(size, 0);
    return reinterpret_cast<cl_mem>(m);
}

cl_int releaseMem(cl_mem mem)
{
    // There is no reference count: the first release deletes the buffer, and the handle must not
    // be used afterwards.
    --g_fake.buffersLive;
    delete reinterpret_cast<FakeMem*>(mem);
    return CL_SUCCESS;
}

cl_kernel createKernel(cl_program, const char* name, cl_int* status)
{
    if (g_fake.failCreateKernel) {
        *status = CL_INVALID_KERNEL_NAME;
        return nullptr;
    }
    *status = CL_SUCCESS;
    // Counts successes only, so zero means that no run got as far as creating a kernel.
    ++g_fake.kernelsCreated;
    auto* k = new FakeKernel();
    k->name = name;
    return reinterpret_cast<cl_kernel>(k);
}

cl_int setKernelArg(cl_kernel kernel, cl_uint index, size_t size, const void* value)
{
    auto* k = reinterpret_cast<FakeKernel*>(kernel);
    switch (index) {
    case 0: k->width = *static_cast<const cl_uint*>(value); break;
    case 1: k->rows = *static_cast<const cl_uint*>(value); break;
    // For a buffer, OpenCL passes the address of the handle, not the handle itself, hence the
    // extra dereference. Indexes above 3 are accepted and ignored, so the processing parameters
    // have no influence on the result.
    case 2: k->input = *reinterpret_cast<FakeMem* const*>(value); break;
    case 3: k->output = *reinterpret_cast<FakeMem* const*>(value); break;
    default: break;
    }
    return size > 0 ? CL_SUCCESS : CL_INVALID_ARG_SIZE;
}

cl_int enqueueKernel(cl_command_queue, cl_kernel kernel, cl_uint, const size_t* offset, const size_t* global,
                     const size_t* local, cl_uint, const cl_event*, cl_event* event)
{
    auto* k = reinterpret_cast<FakeKernel*>(kernel);
    // The local size is only recorded. Offset, global and local are read as two dimensions, so
    // callers must pass at least two values in each.
    g_fake.enqueues.push_back({{offset[0], offset[1]}, {global[0], global[1]}, {local[0], local[1]}});
    auto* in = reinterpret_cast<const uint16_t*>(k->input->bytes.data());
    auto* out = reinterpret_cast<uint16_t*>(k->output->bytes.data());
    // The loops run in picture coordinates from the offset on, so several enqueues can each fill
    // their own part of one output. With a width of 64, pixel x = 2, y = 1 starts at sample 3 *
    // (64 + 2) = 198. Width, input and output must have been set before.
    for (size_t y = offset[1]; y < offset[1] + global[1]; ++y)
        for (size_t x = offset[0]; x < offset[0] + global[0]; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = 3 * (y * k->width + x) + c;
                out[i] = static_cast<uint16_t>(65535 - in[i]);
            }
    if (event)
        *event = newEvent();
    return CL_SUCCESS;
}

cl_int releaseKernel(cl_kernel kernel)
{
    delete reinterpret_cast<FakeKernel*>(kernel);
    return CL_SUCCESS;
}

cl_int flushOrFinish(cl_command_queue) { return CL_SUCCESS; }

cl_int releaseEvent(cl_event event)
{
    ++g_fake.eventsReleased;
    delete reinterpret_cast<FakeEvent*>(event);
    return CL_SUCCESS;
}

} // namespace

FakeRuntime& Fake() { return g_fake; }
// Assigns in place, so references obtained from Fake() stay valid. Buffers still alive are not
// freed by this, and their later release would take the new count below zero.
void ResetFake() { g_fake = FakeRuntime(); }

// The functions above have internal linkage, so this table is the way to reach them.
OpenCLEntryPoints FakeEntryPoints()
{
    OpenCLEntryPoints e;
    e.clGetPlatformIDs = getPlatformIDs;
    e.clGetPlatformInfo = getPlatformInfo;
    e.clGetDeviceIDs = getDeviceIDs;
    e.clGetDeviceInfo = getDeviceInfo;
    e.clCreateContext = createContext;
    e.clReleaseContext = releaseContext;
    e.clCreateProgramWithSource = createProgram;
    e.clBuildProgram = buildProgram;
    e.clGetProgramBuildInfo = buildInfo;
    e.clReleaseProgram = releaseProgram;
    e.clCreateCommandQueue = createQueue;
    e.clReleaseCommandQueue = releaseQueue;
    e.clEnqueueWriteBuffer = writeBuffer;
    e.clEnqueueReadBuffer = readBuffer;
    e.clCreateBuffer = createBuffer;
    e.clReleaseMemObject = releaseMem;
    e.clCreateKernel = createKernel;
    e.clSetKernelArg = setKernelArg;
    e.clEnqueueNDRangeKernel = enqueueKernel;
    e.clReleaseKernel = releaseKernel;
    e.clFlush = flushOrFinish;
    e.clFinish = flushOrFinish;
    e.clReleaseEvent = releaseEvent;
    return e;
}
