// Runtime loading, device set-up and the printing of OpenCL statuses.

#include "engine/opencl/opencl_manager.h"

#include "engine/core/mp_engine.h"

#include <QFile>
#include <QProcess>
#include <QLibrary>
#include <cstdio>
#include <cstring>

namespace {

// The one manager of the process. It is created by the first getInstance call and owned here until
// destroyInstance deletes it.
OpenCLManager* g_instance = nullptr;

// The position in this list is the link to the table: loadOpenCL resolves name i and stores the
// address in slot i of OpenCLEntryPoints. A new name must therefore go to the same place here as
// its member has in the struct, and the required functions must stay in front of the optional
// ones.
const char* const kEntryPointNames[OPENCL_ENTRY_POINTS] = {
    "clGetPlatformIDs", "clGetPlatformInfo", "clGetDeviceIDs", "clGetDeviceInfo",
    "clCreateContext", "clReleaseContext", "clCreateProgramWithSource", "clBuildProgram",
    "clGetProgramBuildInfo", "clReleaseProgram", "clCreateCommandQueue", "clReleaseCommandQueue",
    "clEnqueueWriteBuffer", "clEnqueueReadBuffer", "clCreateBuffer", "clReleaseMemObject",
    "clCreateKernel", "clSetKernelArg", "clEnqueueNDRangeKernel", "clReleaseKernel",
    "clFlush", "clFinish", "clReleaseEvent",
};

const char* const kUnderscores = "_____________________________________________________________";

// The feature defines in front of the kernel source.
const char* const kFeatureDefines = "#define FEATURE_FILTERLIST_GEOMETRY \r\n"
                                    "#define FEATURE_FILTERLIST_LAYEREFFECT_EXT \r\n"
                                    "#define FEATURE_FILTERLIST_LAYEREFFECT \r\n";

// Any mode other than the GPU one gives the CPU type, so a caller that must refuse other modes has
// to test for them first, as init does.
cl_device_type deviceTypeOf(int mode) { return mode == MP_CALCMODE_OPENCL_GPU ? CL_DEVICE_TYPE_GPU : CL_DEVICE_TYPE_CPU; }

} // namespace

const char* OpenCLEntryPointName(int index)
{
    // An index outside 0 to OPENCL_ENTRY_POINTS - 1 gives null instead of reading past the array.
    return (index >= 0 && index < OPENCL_ENTRY_POINTS) ? kEntryPointNames[index] : nullptr;
}

void** OpenCLEntryPointSlot(OpenCLEntryPoints& table, int index)
{
    // The table is a plain sequence of function addresses in load order.
    static_assert(sizeof(OpenCLEntryPoints) == OPENCL_ENTRY_POINTS * sizeof(void*));
    // The assertion above compares only the total size. It notices a member that was added or
    // removed, but not two members that changed places.
    if (index < 0 || index >= OPENCL_ENTRY_POINTS)
        return nullptr;
    // The struct is treated as an array of pointers. Index 2, for example, is the third member, 16
    // bytes into the table where pointers have 8 bytes. The result points into the caller's table
    // and lives only as long as that table does.
    return reinterpret_cast<void**>(&table) + index;
}

// ---------------------------------------------------------------- instance

OpenCLManager* OpenCLManager::getInstance()
{
    // Creation takes no lock, so the first call must not run at the same time as another call or
    // as destroyInstance.
    if (!g_instance)
        g_instance = new OpenCLManager();
    return g_instance;
}

void OpenCLManager::destroyInstance()
{
    delete g_instance;
    // Clearing the pointer lets a later getInstance build a fresh manager, which has to load its
    // entry points again. Pointers handed out earlier are invalid from here on.
    g_instance = nullptr;
}

OpenCLManager::OpenCLManager() : m_Library(std::make_unique<QLibrary>())
{
    // This sets only the capacity; both lists start empty. releaseEvents clears them without
    // giving the memory back, so the reserve lasts across runs.
    m_WaitEvents.reserve(256);
    m_KernelEvents.reserve(1024);
}

OpenCLManager::~OpenCLManager()
{
    // Releasing goes through the function table, so nothing can be released before setEntryPoints
    // has filled it. Events and picture buffers go first, then the program, queue and context of
    // each device kind, so that a context is let go after the objects made from it. A failed
    // release is printed and the next one still runs.
    if (m_loaded) {
        releaseEvents(m_WaitEvents);
        releaseEvents(m_KernelEvents);
        releaseImageBuffers();
        if (m_cpuProgram)
            checkErr(m_cl.clReleaseProgram(m_cpuProgram), "clReleaseProgram");
        if (m_cpuQueue)
            checkErr(m_cl.clReleaseCommandQueue(m_cpuQueue), "clReleaseCommandQueue");
        if (m_cpuContext)
            checkErr(m_cl.clReleaseContext(m_cpuContext), "clReleaseContext");
        if (m_gpuProgram)
            checkErr(m_cl.clReleaseProgram(m_gpuProgram), "clReleaseProgram");
        if (m_gpuQueue)
            checkErr(m_cl.clReleaseCommandQueue(m_gpuQueue), "clReleaseCommandQueue");
        if (m_gpuContext)
            checkErr(m_cl.clReleaseContext(m_gpuContext), "clReleaseContext2");
    }
    // The runtime library stays mapped: the ICD loader and its drivers do not
    // expect to be unloaded while the process runs.
}

void OpenCLManager::setEntryPoints(const OpenCLEntryPoints& entryPoints)
{
    // The table is copied, so the caller's own one may go out of scope. The pointers are not
    // tested here: m_loaded says that a table was supplied, and loadOpenCL checks the required
    // entries before it calls this.
    m_cl = entryPoints;
    m_loaded = true;
}

cl_context OpenCLManager::context(int mode) const
{
    // The handle stays owned by the manager and is not retained for the caller. A later init of
    // the same mode releases it, so it should be fetched again after that. Modes other than the
    // two OpenCL ones give null.
    return mode == MP_CALCMODE_OPENCL_GPU ? m_gpuContext : (mode == MP_CALCMODE_OPENCL_CPU ? m_cpuContext : nullptr);
}

cl_command_queue OpenCLManager::queue(int mode) const
{
    return mode == MP_CALCMODE_OPENCL_GPU ? m_gpuQueue : (mode == MP_CALCMODE_OPENCL_CPU ? m_cpuQueue : nullptr);
}

cl_program OpenCLManager::program(int mode) const
{
    return mode == MP_CALCMODE_OPENCL_GPU ? m_gpuProgram : (mode == MP_CALCMODE_OPENCL_CPU ? m_cpuProgram : nullptr);
}

void OpenCLManager::setDeviceVersion(const QString& version) { m_strDeviceVersion = version; }

// ---------------------------------------------------------------- printing operations

bool OpenCLManager::checkErr(cl_int status, const char* label)
{
    // The status is only reported and turned into a bool; whether a failure ends the work is up to
    // the caller. setMaxMemAllocSize stops at the first one, while init goes on after most of
    // them.
    if (status == CL_SUCCESS)
        return true;
    std::printf("ERROR checkErr: %s (%d)\n", label, status);
    // Flushing at once keeps the message from being lost in the buffer if a driver call crashes
    // later.
    std::fflush(stdout);
    return false;
}

bool OpenCLManager::checkBuildErr(cl_int status, const char* label, cl_device_id device, cl_program program)
{
    if (status == CL_SUCCESS)
        return true;
    std::printf("ERROR checkBuildErr: %s (%d)\n", label, status);
    size_t size = 0;
    // The build log is fetched in two steps: the first call asks only for its size, the second
    // fills a buffer of that size. The entry is tested because the table may hold null for
    // functions that are not required.
    if (m_cl.clGetProgramBuildInfo &&
        m_cl.clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) == CL_SUCCESS) {
        // The extra zero byte ends the text for printf even if the second call writes nothing.
        std::vector<char> log(size + 1, 0);
        m_cl.clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr);
        std::printf("%s\n", log.data());
    }
    std::fflush(stdout);
    return false;
}

bool OpenCLManager::checkFuncPtr(const void* address, const char* name)
{
    // Found and missing functions are both printed. There is no flush here, so loadOpenCL flushes
    // once after its loop and also before it leaves early.
    std::printf("%scheckFuncPtr: %s %p\n", address ? "SUCCESS " : "ERROR ", name, address);
    return address != nullptr;
}

// ---------------------------------------------------------------- loading

bool OpenCLManager::loadOpenCL()
{
    // The version number matters on Unix systems, where it selects a name such as libOpenCL.so.1;
    // Qt ignores it on Windows.
    m_Library->setFileNameAndVersion(QStringLiteral("OpenCL"), 1);
    if (!m_Library->load()) {
        std::printf("OpenCL.dll could not be loaded\n");
        std::fflush(stdout);
        return false;
    }
    std::printf("OpenCL.dll loaded\n");
    // The addresses are collected in a local table, so a load that fails halfway leaves m_cl and
    // m_loaded as they were.
    OpenCLEntryPoints table;
    for (int i = 0; i < OPENCL_ENTRY_POINTS; ++i) {
        QFunctionPointer address = m_Library->resolve(kEntryPointNames[i]);
        // Only the first OPENCL_REQUIRED_ENTRY_POINTS names must resolve. Later ones are stored
        // even when null and without a message, so code that calls them has to test the pointer
        // first.
        if (i < OPENCL_REQUIRED_ENTRY_POINTS && !checkFuncPtr(reinterpret_cast<const void*>(address), kEntryPointNames[i])) {
            std::fflush(stdout);
            return false;
        }
        *OpenCLEntryPointSlot(table, i) = reinterpret_cast<void*>(address);
    }
    std::fflush(stdout);
    setEntryPoints(table);
    return true;
}

// ---------------------------------------------------------------- device limit

int OpenCLManager::setMaxMemAllocSize(int mode)
{
    std::printf("%s\nOpenCLManager::setMaxMemAllocSize\n", kUnderscores);
    // The limit is set to zero before anything can fail, so each early return below leaves this
    // mode without room, and init then refuses it. The method returns -1 for a failed step and 0
    // when the queries ran through, even if the limit stayed at zero.
    MP_UI_SetMaxMemAllocSize(mode, 0.0);
    const cl_device_type deviceType = deviceTypeOf(mode);
    std::printf("Device Type: %d\n", static_cast<int>(deviceType));
    if (!m_loaded) {
        std::fflush(stdout);
        return -1;
    }

    cl_uint numPlatforms = 0;
    std::printf("call clGetPlatformIDs(0, NULL, &num_platforms)\n");
    // With zero entries and no array the call only reports how many platforms exist. The second
    // call below fetches up to two of them, of which the first is used.
    m_iErr = m_cl.clGetPlatformIDs(0, nullptr, &numPlatforms);
    std::printf("%d - num_platforms:%u\n", m_iErr, numPlatforms);
    if (!checkErr(m_iErr, "clGetPlatformIDs"))
        return -1;

    cl_platform_id platforms[2] = {nullptr, nullptr};
    const cl_uint numEntries = 2;
    std::printf("call clGetPlatformIDs(num_entries, platforms, &num_platforms)\n");
    m_iErr = m_cl.clGetPlatformIDs(numEntries, platforms, &numPlatforms);
    std::printf("%d\n", m_iErr);
    if (!checkErr(m_iErr, "clGetPlatformIDs"))
        return -1;

    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    std::printf("call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)\n");
    m_iErr = m_cl.clGetDeviceIDs(platforms[0], deviceType, numEntries, devices, &numDevices);
    std::printf("%d\n", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceIDs"))
        return -1;

    cl_bool available = CL_FALSE;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE , sizeof(available), &available, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE, sizeof(available), &available, nullptr);
    std::printf("%d\n", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_AVAILABLE"))
        return -1;

    cl_bool compilerAvailable = CL_FALSE;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE  , sizeof(compileravailable), "
                "&compileravailable, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE, sizeof(compilerAvailable),
                                  &compilerAvailable, nullptr);
    std::printf("%d\n", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_COMPILER_AVAILABLE "))
        return -1;
    // An unavailable device, or one without a compiler, returns 0 but keeps the limit of 0.0.
    // startOpenCL therefore goes on to init, which fails on its own test of the limit.
    if (!available || !compilerAvailable) {
        std::fflush(stdout);
        return 0;
    }

    cl_ulong maxMemAllocSize = 131072;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
                "&max_mem_alloc_size, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxMemAllocSize),
                                  &maxMemAllocSize, nullptr);
    std::printf("%d\n", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE"))
        return -1;

    char deviceVersion[512] = {};
    size_t deviceVersionSize = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(device_version), device_version, "
                "&device_version_size_ret)\n");
    // One byte less than the array is offered, so the zeroed last byte always ends the string.
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(deviceVersion) - 1, deviceVersion,
                                  &deviceVersionSize);
    std::printf("%d\n", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_VERSION"))
        return -1;
    std::fflush(stdout);

    // Ten characters cover the text up to the minor version: "OpenCL 1.0" is refused, while
    // "OpenCL 1.1" and "OpenCL 1.2" differ in the tenth character and pass.
    if (std::strncmp(deviceVersion, "OpenCL 1.0", 10) == 0) {
        MP_UI_SetMaxMemAllocSize(mode, 0.0);
        return -1;
    }
    // A device that reports less than the reserve gets no room at all.
    const double limit = maxMemAllocSize > 131072 ? static_cast<double>(maxMemAllocSize - 131072) : 0.0;
    MP_UI_SetMaxMemAllocSize(mode, limit);
    return 0;
}

// ---------------------------------------------------------------- set-up

QByteArray OpenCLManager::programSource()
{
    // The defines must come before the file's text, because the preprocessor applies them only to
    // what follows. If the resource cannot be opened, the defines alone are returned after the
    // message.
    QByteArray text(kFeatureDefines);
    QFile file(QStringLiteral(":/kernels/MP_calc.cl"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("ERROR checkErr: %s (%d)\n", "MP_calc.cl", -1);
        std::fflush(stdout);
        return text;
    }
    text += file.readAll();
    return text;
}

int OpenCLManager::init(int mode)
{
    // Sets up the context, queue and program of one device kind, and returns 0 only if the program
    // builds. It relies on setMaxMemAllocSize having stored a positive limit for the same mode.
    const double start = MP_GetTicks();
    int result = 0;
    const bool gpu = mode == MP_CALCMODE_OPENCL_GPU;
    std::printf("%s\nOpenCLManager::init\nInitializing OpenCL: %s\n", kUnderscores, gpu ? "GPU" : "CPU");
    if (!m_loaded || (mode != MP_CALCMODE_OPENCL_CPU && mode != MP_CALCMODE_OPENCL_GPU)) {
        std::printf("%d ms - OpenCL Init\n", static_cast<int>(MP_GetElapsedMs(start)));
        std::fflush(stdout);
        return -1;
    }

    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint numPlatforms = 0;
    const cl_uint numEntries = 2;
    std::printf("call clGetPlatformIDs(num_entries, platforms, &num_platforms)\n");
    m_iErr = m_cl.clGetPlatformIDs(numEntries, platforms, &numPlatforms);
    checkErr(m_iErr, "clGetPlatformIDs");

    // Asks for the five consecutive parameters 0x0900 to 0x0904. A failure is printed and the loop
    // goes on, since nothing below depends on the answers.
    for (int i = 0; i < 5; ++i) {
        char value[512] = {};
        size_t valueSize = 0;
        std::printf("call clGetPlatformInfo(platforms[0], 0x0900+i, sizeof(param_value), param_value, "
                    "&param_value_size_ret)\n");
        m_iErr = m_cl.clGetPlatformInfo(platforms[0], 0x0900 + i, sizeof(value) - 1, value, &valueSize);
        if (m_iErr != CL_SUCCESS)
            std::printf("ERROR checkErr: %s (%d)\n", "clGetPlatformInfo", m_iErr);
    }

    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    std::printf("call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)\n");
    m_iErr = m_cl.clGetDeviceIDs(platforms[0], deviceTypeOf(mode), numEntries, devices, &numDevices);
    // The limit is the gate left by setMaxMemAllocSize. Leaving here comes before any release, so
    // objects from an earlier init of this mode stay usable. The negated comparison also refuses a
    // NaN.
    if (!checkErr(m_iErr, "clGetDeviceIDs") || !(MP_UI_GetMaxMemAllocSize(mode) > 0.0)) {
        std::printf("%d ms - OpenCL Init\n", static_cast<int>(MP_GetElapsedMs(start)));
        std::fflush(stdout);
        return -1;
    }

    // Device description; only printed.
    cl_uint computeUnits = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(max_compute_units), "
                "&max_compute_units, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(computeUnits), &computeUnits,
                                  nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_COMPUTE_UNITS");
    std::printf("Compute units: %u\n", computeUnits);

    cl_uint dimensions = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, "
                "sizeof(max_work_item_dimensions), &max_work_item_dimensions, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dimensions), &dimensions,
                                  nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS");
    std::printf("Max. workitem dimensions: %u\n", dimensions);

    // The driver fills one size per dimension, so the buffer follows the reported count: 3
    // dimensions give 3 entries. A count of 0, or of 64 and above, falls back to a single entry,
    // which keeps a failed or absurd answer from deciding the allocation.
    std::vector<size_t> itemSizes(dimensions > 0 && dimensions < 64 ? dimensions : 1, 0);
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, "
                "max_work_item_dimensions*sizeof(size_t), max_work_item_sizes, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, itemSizes.size() * sizeof(size_t),
                                  itemSizes.data(), nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_SIZES");
    std::printf("Max. workitem sizes: ");
    // The slash is put before each size but the first, so three sizes of 256 print as 256/256/256.
    for (size_t i = 0; i < itemSizes.size(); ++i)
        std::printf(i ? "/%zu" : "%zu", itemSizes[i]);
    std::printf("\n");

    size_t workGroupSize = 1;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(max_work_group_size), "
                "&max_work_group_size, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(workGroupSize), &workGroupSize,
                                  nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_GROUP_SIZE");
    std::printf("Max. workgroup size: %zu\n", workGroupSize);

    cl_ulong maxMemAllocSize = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
                "&max_mem_alloc_size, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxMemAllocSize),
                                  &maxMemAllocSize, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE");
    // Integer division rounds down to whole MB: 1610612736 bytes print as 1536. This is the
    // device's own figure, without the reserve that setMaxMemAllocSize takes off.
    std::printf("Max. memory allocsize: %llu MB\n", static_cast<unsigned long long>(maxMemAllocSize / 1048576));

    cl_ulong globalMemSize = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(global_mem_size), "
                "&global_mem_size, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(globalMemSize), &globalMemSize,
                                  nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_GLOBAL_MEM_SIZE");

    cl_ulong constantBufferSize = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, "
                "sizeof(max_constant_buffer_size), &max_constant_buffer_size, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, sizeof(constantBufferSize),
                                  &constantBufferSize, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE");

    cl_ulong localMemSize = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_LOCAL_MEM_SIZE, sizeof(local_mem_size), "
                "&local_mem_size, NULL)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_LOCAL_MEM_SIZE, sizeof(localMemSize), &localMemSize,
                                  nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_LOCAL_MEM_SIZE");

    char deviceName[512] = {};
    size_t deviceNameSize = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_NAME, sizeof(device_name), device_name, "
                "&device_name_size_ret)\n");
    m_iErr = m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_NAME, sizeof(deviceName) - 1, deviceName, &deviceNameSize);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_NAME");
    std::printf("Device: %s\n", deviceName);

    char openclVersion[512] = {};
    size_t openclVersionSize = 0;
    std::printf("call clGetDeviceInfo(devices[0], CL_DEVICE_OPENCL_C_VERSION, sizeof(device_opencl_version), "
                "device_opencl_version, &device_opencl_version_size_ret)\n");
    // The status of this query is neither kept in m_iErr nor printed. If it fails, the zeroed
    // buffer yields an empty version text.
    m_cl.clGetDeviceInfo(devices[0], CL_DEVICE_OPENCL_C_VERSION, sizeof(openclVersion) - 1, openclVersion,
                         &openclVersionSize);
    std::printf("%s\n", openclVersion);
    // This is the version of the OpenCL C language, a different string from the CL_DEVICE_VERSION
    // that setMaxMemAllocSize compares.
    setDeviceVersion(QString::fromLatin1(openclVersion));

    // Objects of this device kind; a second init of the same kind replaces them,
    // and with them any chained picture buffers of their context.
    if (m_imageBufferMode == mode) {
        // The buffers must go while their context still exists, and the chain state must be reset
        // with them, or a later step could take a released buffer for a valid picture. Buffers
        // that belong to the other device kind are left alone.
        releaseImageBuffers();
        m_chainState = ChainState::None;
        m_chainHostPicture = nullptr;
    }
    // These are references to the members, so the releases and assignments below change the
    // manager itself and one code path serves both device kinds.
    cl_context& context = gpu ? m_gpuContext : m_cpuContext;
    cl_command_queue& queue = gpu ? m_gpuQueue : m_cpuQueue;
    cl_program& program = gpu ? m_gpuProgram : m_cpuProgram;
    if (program)
        m_cl.clReleaseProgram(program);
    if (queue)
        m_cl.clReleaseCommandQueue(queue);
    if (context)
        m_cl.clReleaseContext(context);
    program = nullptr;
    queue = nullptr;
    context = nullptr;

    // The list consists of name and value pairs and must end with a zero. It ties the context to
    // the platform the device was taken from.
    const cl_context_properties properties[3] = {CL_CONTEXT_PLATFORM,
                                                 reinterpret_cast<cl_context_properties>(platforms[0]), 0};
    std::printf("call clCreateContext(context_properties, 1, devices, NULL, NULL, &err)\n");
    context = m_cl.clCreateContext(properties, 1, devices, nullptr, nullptr, &m_iErr);
    checkErr(m_iErr, "clCreateContext");

    // Out-of-order execution is tried first, and an in-order queue is made only if the device
    // rejects that property. Code that enqueues work must therefore not count on commands running
    // in the order given, but link dependent ones through events or wait for the queue to finish.
    queue = m_cl.clCreateCommandQueue(context, devices[0], CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE, &m_iErr);
    if (m_iErr == CL_INVALID_QUEUE_PROPERTIES) {
        std::printf(gpu ? "call clCreateCommandQueue(gpu_context, devices[0], command_queue_properties, &err)\n"
                        : "call clCreateCommandQueue(cpu_context, devices[0], command_queue_properties, &err)\n");
        queue = m_cl.clCreateCommandQueue(context, devices[0], 0, &m_iErr);
    }
    checkErr(m_iErr, "clCreateCommandQueue");

    const QByteArray text = programSource();
    const char* strings[1] = {text.constData()};
    const size_t lengths[1] = {static_cast<size_t>(text.size()) + 1};
    std::printf("Creating program from source\n");
    std::printf("call clCreateProgramWithSource(cpu_context, 1, strings, lengths, &err)\n");
    program = m_cl.clCreateProgramWithSource(context, 1, strings, lengths, &m_iErr);
    checkErr(m_iErr, "clCreateProgramWithSource");
    // Times are counted from the start of init, so the total printed at the end includes this one.
    std::printf("%d ms - clCreateProgramWithSource\n", static_cast<int>(MP_GetElapsedMs(start)));

    // This option lets the compiler replace a * b + c by a faster, less exact instruction, so
    // results may differ slightly between devices.
    const char* options = "-cl-mad-enable";
    if (gpu)
        std::printf("call clBuildProgram(gpu_program, 1, devices, %s, NULL, NULL )\n", options);
    std::fflush(stdout);
    // Without a callback the call returns only when the build has ended, which may take long; the
    // flush before it makes the messages so far visible meanwhile. A context or program that could
    // not be created also ends in a failure here, because a null program cannot be built.
    m_iErr = m_cl.clBuildProgram(program, 1, devices, options, nullptr, nullptr);
    // A program that does not build fails the set-up of either device kind: no
    // kernel of it could run.
    if (m_iErr != CL_SUCCESS)
        result = -1;
    checkBuildErr(m_iErr, "clBuildProgram", devices[0], program);

    std::printf("%d ms - OpenCL Init\n", static_cast<int>(MP_GetElapsedMs(start)));
    std::fflush(stdout);
    return result;
}

bool OpenCLManager::queryDevice(int mode, cl_platform_id* platform, cl_device_id* device)
{
    // Makes the same choice as init, first platform and first device of the mode's type, so the
    // result fits the context made there. The function table must already be filled, as m_loaded
    // is not tested. Both outputs are written only on success, and m_iErr is left untouched.
    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint numPlatforms = 0;
    cl_int status = m_cl.clGetPlatformIDs(2, platforms, &numPlatforms);
    if (!checkErr(status, "clGetPlatformIDs, num_entries"))
        return false;
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    status = m_cl.clGetDeviceIDs(platforms[0], deviceTypeOf(mode), 2, devices, &numDevices);
    if (!checkErr(status, "clGetDeviceIDs, platforms"))
        return false;
    *platform = platforms[0];
    *device = devices[0];
    return true;
}

void OpenCLManager::releaseEvents(std::vector<cl_event>& events)
{
    // Null entries are skipped, and the list is emptied even if the release function is missing,
    // so no handle is released twice.
    if (m_cl.clReleaseEvent) {
        for (cl_event event : events)
            if (event)
                m_cl.clReleaseEvent(event);
    }
    events.clear();
}

void OpenCLManager::releaseImageBuffers()
{
    for (int i = 0; i < 2; ++i) {
        // Clearing each handle and its size makes a repeated call harmless. m_imageBufferMode and
        // the chain state are not touched; init resets the chain state itself.
        if (m_pImageBuffer[i])
            checkErr(m_cl.clReleaseMemObject(m_pImageBuffer[i]), "clReleaseMemObject");
        m_pImageBuffer[i] = nullptr;
        m_imageBufferBytes[i] = 0;
    }
    // Input and output go back to their starting roles, so the two indexes name different buffers.
    m_iInputBuffer = 0;
    m_iOutputBuffer = 1;
}

// ---------------------------------------------------------------- start-up

bool OpenCLManager::runComputeProbe(const QString& programFolder, const QStringList& arguments, int timeoutMs)
{
    // The probe runs as a process of its own, so a crash in it ends that process and shows up here
    // as a plain false. Its output is forwarded to this program's own channels.
    QProcess probe;
    probe.setProgram(programFolder + QStringLiteral("/ComputeProbe"));
    probe.setArguments(arguments);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start();
    if (!probe.waitForStarted(timeoutMs))
        return false;
    // Starting and finishing each get the full timeout, and a killed probe gets up to one more
    // second to end. With a timeout of 5000 ms the call can thus block for about 11 seconds.
    if (!probe.waitForFinished(timeoutMs)) {
        probe.kill();
        probe.waitForFinished(1000);
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

bool OpenCLManager::startOpenCL(bool probePassed)
{
    // The start-up steps depend on each other: the probe result allows the load, the load fills
    // the table, the limit query needs the table, and init needs the limit. If the probe failed,
    // the library is not even loaded.
    bool ok = probePassed && loadOpenCL();
    if (ok) {
        const int result = setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU);
        std::printf("g_OpenCLManager.setMaxMemAllocSize finished, error: %d\n", result);
        ok = result == 0;
    }
    if (ok) {
        MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
        // Only the GPU is set up here. A limit of zero for the OpenCL CPU mode makes init refuse
        // that mode.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        ok = init(MP_CALCMODE_OPENCL_GPU) == 0;
    }
    // A failure at any step ends here. Zeroing both limits and forcing the plain CPU mode also
    // undoes the GPU mode that was set before init. Objects that init had already created stay
    // with the manager until the next init of that mode or the destructor.
    if (!ok) {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        std::printf("OpenCL init failed\n");
        std::fflush(stdout);
        return false;
    }
    // Lifts the forced mode, so the GPU mode chosen above stays in effect.
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    std::printf("OpenCL init successful\n");
    std::fflush(stdout);
    // The speeds are checked and saved only when loadKernelIni returns false.
    // calcPixelPerKernelPack comes last in both cases, after the values were either loaded or
    // checked.
    if (!loadKernelIni()) {
        checkKernelSpeeds();
        saveKernelIni();
    }
    calcPixelPerKernelPack();
    return true;
}
