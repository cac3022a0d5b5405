// Kernel runs: the choice of processor or device, the whole-picture road with its
// chained picture buffers, the stripe road with overlap, the tiled enqueues and
// the processor fallback.

#include "engine/opencl/opencl_manager.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_spline.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Pictures above this many pixels never go to the device.
constexpr double kMaxDevicePixels = 715827882.0;

// Each road copies the kernel name into its own bounded buffer.
char g_executeKernelName[MP_KERNELNAME_MAX + 1];
// A buffer of its own is needed because executeKernel passes its copy on as the name; with one
// shared buffer the memcpy in copyKernelName would have the same source and target.
char g_executeKernelCompleteName[MP_KERNELNAME_MAX + 1];

// Copies 'name' into 'buffer'; a missing name or one longer than the buffer is
// rejected with a message.
bool copyKernelName(char (&buffer)[MP_KERNELNAME_MAX + 1], const char* name, const char* caller)
{
    if (!name) {
        std::printf("ERROR %s: no kernel name\n", caller);
        std::fflush(stdout);
        return false;
    }
    // Looks at no more than one character past the limit, so a name without an end is not followed
    // further. A length of MP_KERNELNAME_MAX + 1 means too long.
    const size_t length = strnlen(name, MP_KERNELNAME_MAX + 1);
    if (length > MP_KERNELNAME_MAX) {
        std::printf("ERROR %s: kernel name longer than %d characters rejected\n", caller, MP_KERNELNAME_MAX);
        std::fflush(stdout);
        return false;
    }
    std::memcpy(buffer, name, length);
    // The length is at most MP_KERNELNAME_MAX here, which is the last index of the buffer.
    buffer[length] = '\0';
    return true;
}

// Asked again between the steps of a run. A stop is not an error: runs cut short by it still
// return success, so callers have to ask for themselves whether the picture is finished.
bool stopRequested() { return MP_UI_GetAbort() == 1; }

// Calculation mode by the memory one run needs, the kernel's processor flag and
// the force mode.
void chooseMode(const char* name, int width, int height, double need)
{
    // The processor is the starting point and stays when neither device kind has enough memory or
    // the kernel's flag forbids the device.
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    const bool forceCPU = MP_isKernelForceCPU(name) != 0;
    // Multiplied as doubles, since the product of two large ints could overflow.
    if (static_cast<double>(width) * static_cast<double>(height) <= kMaxDevicePixels && !forceCPU) {
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > need)
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_CPU);
        // Tested last, so the GPU wins when both device kinds have room. Memory exactly equal to
        // the need is not enough.
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU) > need)
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
    }
    const int force = MP_UI_GetCalcForceMode();
    // A force mode overrides both the memory test and the pixel limit, but not the kernel's
    // processor flag.
    if (force != MP_CALCMODE_NONE && !forceCPU)
        MP_UI_SetCalcMode(force);
}

int kernelRadiusScaled(const char* name, const MP_Params* params, float multiplier)
{
    // Both the radius and the scaled result are held at 1 or more: a radius of 0 counts as 1, and
    // 3 * 0.5 is cut to 1.
    const int r = std::max(1, MP_GetKernelRadius(name, params));
    return std::max(1, static_cast<int>(static_cast<float>(r) * multiplier));
}

} // namespace

// ---------------------------------------------------------------- pure partitions

std::vector<MP_StripeWindow> MP_calcStripeWindows(int height, int overlap)
{
    // Example with a stripe height of 100, an overlap of 10 and 250 rows: the windows start at 0,
    // 90 and 190 and have 110, 120 and 60 rows. Their outputs are 100, 100 and 50 rows, beginning
    // at window row 0, 10 and 10. The outputs join without gaps, while the windows overlap so that
    // a kernel finds its neighbours.
    std::vector<MP_StripeWindow> windows;
    for (int y = 0; y < height; y += MP_KERNELSTRIPE_HEIGHT) {
        const int v = y - overlap;
        const int rest = height - y;
        MP_StripeWindow w;
        w.y = y;
        w.windowRows = y == 0 ? overlap + MP_KERNELSTRIPE_HEIGHT : 2 * overlap + MP_KERNELSTRIPE_HEIGHT;
        // Near the bottom there are fewer than overlap rows below the stripe, so the window ends
        // with the picture.
        if (y + MP_KERNELSTRIPE_HEIGHT + overlap > height)
            w.windowRows = rest + overlap;
        w.windowStart = std::max(v, 0);
        // A first stripe that is also the last never reaches past the picture.
        w.windowRows = std::min(w.windowRows, height - w.windowStart);
        // The first window has no rows above its stripe to skip; the later ones begin with the
        // overlap.
        w.outputOffset = y == 0 ? 0 : overlap;
        w.outputRows = y + MP_KERNELSTRIPE_HEIGHT > height ? rest : MP_KERNELSTRIPE_HEIGHT;
        windows.push_back(w);
    }
    return windows;
}

std::vector<MP_KernelPack> MP_calcKernelPacks(int firstRow, int width, int rows, int pixelsPerPack,
                                              size_t itemSize, size_t groupSize)
{
    // Example with width 1000, 10 rows, 4096 pixels a pack and a group limit of 256: local is 256
    // and covered 768. The main part gets 5 rows a pack, so two packs; the remaining 232 columns
    // fit into one pack of 10 rows with a local size of 232.
    std::vector<MP_KernelPack> packs;
    if (width <= 0 || rows <= 0)
        return packs;
    groupSize = std::min<size_t>(std::max<size_t>(groupSize, 1), 256);
    // Keeping the local size within the width guarantees that covered is at least one group wide,
    // so addColumns never divides by zero.
    const size_t local = std::max<size_t>(1, std::min({std::max<size_t>(itemSize, 1), groupSize,
                                                       static_cast<size_t>(width)}));
    // Rounded down to a multiple of local, because the global size of an enqueue has to be
    // divisible by its work group size.
    const size_t covered = (static_cast<size_t>(width) / local) * local;
    auto addColumns = [&](size_t offsetX, size_t columns, size_t localX) {
        // At least one row a pack, also for rows wider than a pack.
        const int perPack = std::max<int>(1, std::min<int>(static_cast<int>(pixelsPerPack / columns), rows));
        int done = 0;
        for (int row = firstRow; (row - firstRow) + perPack <= rows; row += perPack) {
            packs.push_back({offsetX, static_cast<size_t>(row), columns, static_cast<size_t>(perPack), localX});
            done += perPack;
        }
        // The rows that do not fill a pack form a last, lower one: 10 rows at 4 a pack give 4, 4
        // and 2.
        if (done < rows)
            packs.push_back({offsetX, static_cast<size_t>(firstRow + done), columns,
                             static_cast<size_t>(rows - done), localX});
    };
    addColumns(0, covered, local);
    // The strip on the right is narrower than local, so taking its own width as the group size
    // stays within the device limits and divides evenly.
    if (covered < static_cast<size_t>(width))
        addColumns(covered, static_cast<size_t>(width) - covered, static_cast<size_t>(width) - covered);
    return packs;
}

int MP_GetKernelPackPixels(const char* name, const MP_Params* params)
{
    // Needs params->unit_kernel_multiplier to be set already; the scaled radius picks the step
    // below, and a larger neighbourhood gets fewer pixels a pack.
    const int r = static_cast<int>(static_cast<float>(MP_GetKernelRadius(name, params)) *
                                   params->unit_kernel_multiplier);
    int b;
    if (r <= 2)
        b = 128;
    else if (r <= 10)
        b = 112;
    else if (r <= 20)
        b = 96;
    else if (r <= 30)
        b = 88;
    else if (r <= 50)
        b = 80;
    else if (r <= 70)
        b = 72;
    else if (r <= 110)
        b = 64;
    else if (r <= 150)
        b = 56;
    else if (r <= 250)
        b = 48;
    else if (r <= 350)
        b = 40;
    else if (r <= 450)
        b = 36;
    else
        b = 32;
    // An exponent of 1 leaves the step unchanged and smaller ones shrink it: for r = 25 the step
    // is 88, and with an exponent of 0.5 c becomes 0.75 * 88 = 66.
    int c = r > 2 ? static_cast<int>((params->kernel_exponent + 1.0f) * 0.5f * static_cast<float>(b)) : b;
    const int hd = MP_calcHDPackSize(name, params);
    // A positive size from MP_calcHDPackSize replaces the step altogether, but still goes through
    // the clamp.
    if (hd > 0)
        c = hd;
    c = std::clamp(c, 2, 256);
    // The factor scales the base size set by calcPixelPerKernelPack: 66 * 8192 gives 540672
    // pixels.
    return c * MP_UI_GetMaxPixelPerKernelPack();
}

// ---------------------------------------------------------------- small operations

float OpenCLManager::getUnitKernelMultiplier(const char* /*name*/) { return MP_UI_GetUnitKernelMultiplier(); }

void OpenCLManager::calcSuperquadricKernelWidths(int radius, MP_Params* params) { MP_calcKernelWidths(radius, params); }

void OpenCLManager::calcPixelPerKernelPack()
{
    // The base size is a fixed value and is not measured on the device. MP_GetKernelPackPixels
    // multiplies by it, so it has to be set before kernels are tiled.
    MP_UI_SetMaxPixelPerKernelPack(8192);
    const char* line = "_____________________________________________________________";
    std::printf("%s\nCalculating PixelPerKernelPack\nMaxPixelPerKernelPack: %d\n%s\n", line,
                MP_UI_GetMaxPixelPerKernelPack(), line);
    std::fflush(stdout);
}

// ---------------------------------------------------------------- tiled enqueues

int OpenCLManager::enqueueKernelTiled(cl_kernel kernel, int firstRow, int width, int rows, int pixelsPerPack,
                                      cl_command_queue queue, int progressId, float progressOffset,
                                      float progressSpan)
{
    // A stop gives 0, the same as a finished run, so the callers check for it again before they
    // read the output.
    if (stopRequested())
        return 0;
    double lastReport = MP_GetTicks();
    // The limits are asked of the device behind the current mode, so the mode must still be the
    // one that kernel and queue were taken from.
    const int mode = MP_UI_GetCalcMode();

    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    if (!queryDevice(mode, &platform, &device))
        return MP_OPENCLERROR;
    cl_uint dimensions = 0;
    if (!checkErr(m_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dimensions), &dimensions,
                                       nullptr),
                  "max_work_item_dimensions"))
        return MP_OPENCLERROR;
    // The query needs room for one size per dimension. An implausible dimension count falls back
    // to a single entry; only the first size is used, since the groups are one row high.
    std::vector<size_t> itemSizes(dimensions > 0 && dimensions < 64 ? dimensions : 1, 1);
    if (!checkErr(m_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_SIZES, itemSizes.size() * sizeof(size_t),
                                       itemSizes.data(), nullptr),
                  "max_work_item_sizes"))
        return MP_OPENCLERROR;
    size_t groupSize = 1;
    if (!checkErr(m_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize), &groupSize,
                                       nullptr),
                  "max_work_group_size"))
        return MP_OPENCLERROR;

    const std::vector<MP_KernelPack> packs =
        MP_calcKernelPacks(firstRow, width, rows, pixelsPerPack, itemSizes[0], groupSize);
    // Kept as a double, so that the pixel count of a large picture cannot overflow.
    const double total = static_cast<double>(width) * static_cast<double>(rows);
    double done = 0.0;
    int result = 0;
    for (const MP_KernelPack& pack : packs) {
        if (result != 0 || stopRequested())
            break;
        const size_t offset[2] = {pack.offsetX, pack.offsetY};
        const size_t global[2] = {pack.sizeX, pack.sizeY};
        // Groups are one row high, so any number of rows in a pack divides evenly.
        const size_t local[2] = {pack.localX, 1};
        cl_event event = nullptr;
        // The packs wait for the uploads in m_WaitEvents, which were enqueued without blocking.
        // OpenCL requires a null list when the count is zero, hence the test for empty.
        m_iErr = m_cl.clEnqueueNDRangeKernel(queue, kernel, 2, offset, global, local,
                                             static_cast<cl_uint>(m_WaitEvents.size()),
                                             m_WaitEvents.empty() ? nullptr : m_WaitEvents.data(), &event);
        if (m_iErr != CL_SUCCESS) {
            std::printf("ERROR checkErr: %s (%d)\n", "clEnqueueNDRangeKernel", m_iErr);
            std::fflush(stdout);
            result = MP_OPENCLERROR;
            break;
        }
        // The event handle is kept for the read that follows and is given back by the caller
        // through releaseEvents.
        m_KernelEvents.push_back(event);
        done += static_cast<double>(pack.sizeX) * static_cast<double>(pack.sizeY);
        const float fraction = progressOffset + progressSpan * static_cast<float>(done / total);
        // A report goes out at most about every 100 ms; in between, and for runs without a
        // progress id, only the stored value moves.
        if (progressId >= 0 && MP_GetElapsedMs(lastReport) >= 100.0) {
            MP_ProgressReport(progressId, fraction);
            lastReport = MP_GetTicks();
        } else {
            MP_UI_SetProgress(fraction);
        }
        // Waiting after each pack means that a stop request is seen at the next turn of the loop,
        // with no queue of packs still to work off.
        m_iErr = m_cl.clFinish(queue);
        if (!checkErr(m_iErr, "clFinish"))
            result = MP_OPENCLERROR;
    }
    return result;
}

// ---------------------------------------------------------------- chained pictures

// The picture a chained run (one without upload) works on, in host memory: read
// back from the device when the chain's picture is there.
const uint16_t* OpenCLManager::chainSourceOnHost(const uint16_t* source, uint16_t* destination, size_t bytes)
{
    // The picture belongs to whoever passed it as destination earlier; it is handed on without a
    // copy.
    if (m_chainState == ChainState::OnHost && m_chainHostPicture)
        return m_chainHostPicture;
    // A buffer smaller than the requested bytes cannot be the wanted picture, and reading past its
    // end would fail.
    if (m_chainState == ChainState::OnDevice && m_pImageBuffer[m_iInputBuffer] &&
        m_imageBufferBytes[m_iInputBuffer] >= bytes) {
        // The queue must be that of the mode the buffers were made for, which can differ from the
        // mode of the current run.
        cl_command_queue q = queue(m_imageBufferMode);
        // A blocking read, so destination is complete on return. The caller then gets destination
        // as its source and has to cope with both being the same memory.
        if (q && checkErr(m_cl.clEnqueueReadBuffer(q, m_pImageBuffer[m_iInputBuffer], CL_TRUE, 0, bytes,
                                                   destination, 0, nullptr, nullptr),
                          "clEnqueueReadBuffer"))
            return destination;
    }
    // Without a chain, or when the read failed, the caller's own pointer comes back; this may be
    // null, as in the neutral case of executeKernel.
    return source;
}

// ---------------------------------------------------------------- executeKernel

MP_Result OpenCLManager::executeKernel(const char* name, int width, int height, const uint16_t* source,
                                       uint16_t* destination, int srcBpp, int dstBpp, MP_Params* params,
                                       int progressId, float progressOffset, float progressSpan, bool upload,
                                       bool download)
{
    // Nothing is written to destination in this case although the result is success.
    if (stopRequested())
        return MP_SUCCESS;
    // Held for the whole run, since the name buffers, the calculation mode and the chain state are
    // shared. executeKernelComplete takes it again within this call, so the lock has to allow
    // nesting.
    MP_EngineLock lock;
    const double start = MP_GetTicks();
    if (!copyKernelName(g_executeKernelName, name, "executeKernel"))
        return MP_UNKNOWNKERNEL;
    name = g_executeKernelName;
    // Names are matched exactly: a part of a name runs nothing.
    if (!MP_isKernelName(name)) {
        std::printf("ERROR executeKernel: unknown kernel name %s\n", name);
        std::fflush(stdout);
        return MP_UNKNOWNKERNEL;
    }
    if (!params || !source || !destination)
        return MP_ZEROPOINTER;
    // A kernel that would change nothing is not run, and destination stays untouched unless a
    // chain ends here. The chain itself is left as it is for the next run.
    if (!MP_isKernelEffective(name, params)) {
        // A neutral run that ends a chain still hands the chain's picture over.
        if (download && !upload && m_chainState != ChainState::None) {
            const size_t bytes = static_cast<size_t>(width) * height * dstBpp;
            // Null is passed as the source so that a missing picture can be told from a fetched
            // one. If the picture was read from the device it already lies in destination and
            // needs no copy.
            const uint16_t* picture = chainSourceOnHost(nullptr, destination, bytes);
            if (picture && picture != destination && srcBpp == dstBpp)
                std::memmove(destination, picture, bytes);
            // The buffers go only after the picture has been read, since it may exist nowhere
            // else.
            releaseImageBuffers();
            m_chainState = ChainState::None;
            m_chainHostPicture = nullptr;
        }
        return MP_SUCCESS;
    }

    // Computed afresh because params are used again from run to run. The result is the number of
    // the last set in use, not a count: with sets 0 and 2 filled it becomes 3. A set takes 8
    // floats, and a nonzero first one marks it as used.
    params->geometry_needed = 0;
    const int geometryRow = MP_GetKernelGeometryRow(name);
    if (geometryRow >= 0 && geometryRow < MP_PARAM_ROWS) {
        for (int i = 0; i < MP_GEOMETRY_SETS; ++i)
            if (params->p[geometryRow][8 * i] != 0.0f)
                params->geometry_needed = i + 1;
    }
    const int splineRow = MP_GetKernelSplineRow(name);
    if (splineRow >= 0 && splineRow < MP_PARAM_ROWS) {
        float xs[6], ys[6];
        MP_getSplineRow(*params, splineRow, xs, ys);
        // The coefficients go into params, so they must be ready before the params are sent to the
        // device or used by the processor.
        MP_calcSplineCoefficients(xs, ys, params);
    }
    params->panoramamode = MP_UI_GetPanoramaMode();
    params->tmedgeprotectexp = MP_UI_GetTMEdgeProtectExp();
    params->tmedgeprotectmul = MP_UI_GetTMEdgeProtectMul();
    params->width = width;
    params->height = height;
    params->y_offset = 0;

    const int radius = std::max(1, MP_GetKernelRadius(name, params));
    const double bytesPerPixel = static_cast<double>(srcBpp + dstBpp);
    // The need is that of a slice, not of the picture: with 12 bytes a pixel, radius 10 and width
    // 4000 it is 12 * 260 * 2 * 4000 = 24960000 bytes. A picture too large for the device as a
    // whole can therefore still go there in stripes.
    chooseMode(name, width, height, bytesPerPixel * (radius + 250) * 2.0 * width);

    // Fetched after the mode is chosen; the fallbacks fetch it again after they change the mode.
    params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    params->anim_count = MP_UI_GetAnimCount();
    const float loopstepProduct = MP_UI_GetSampleRate() * MP_GetKernelLoopstepFactor(name);
    params->gpu_loopstep_mulitplier = loopstepProduct * 17.5f;
    params->cpu_loopstep_mulitplier = loopstepProduct * 17.5f;

    // Rows a stripe needs above and below itself, at least 1: radius 12 with a multiplier of 0.5
    // gives 6. The kernel widths are computed from the same number, so window and kernel agree.
    const int overlap = std::max(1, static_cast<int>(static_cast<float>(radius) * params->unit_kernel_multiplier));
    calcSuperquadricKernelWidths(overlap, params);

    MP_Result result = MP_SUCCESS;
    const char* split = "komplett";
    const int mode = MP_UI_GetCalcMode();
    // The whole-picture road is taken when the picture is too low to be worth splitting, when the
    // kernel cannot be split, or when the memory limit exceeds source and result together. It then
    // chooses the mode anew.
    if (height < overlap + MP_KERNELSTRIPE_HEIGHT || MP_isKernelUnsplittable(name) ||
        MP_UI_GetMaxMemAllocSize(mode) > bytesPerPixel * width * height) {
        result = executeKernelComplete(name, width, height, source, destination, srcBpp, dstBpp, params, progressId,
                                       progressOffset, progressSpan, upload, download);
    } else {
        const size_t pictureBytes = static_cast<size_t>(width) * height * srcBpp;
        // Stripes are cut from host memory, so a picture that a chain left on the device has to be
        // fetched first.
        if (!upload)
            source = chainSourceOnHost(source, destination, pictureBytes);
        // Stays true when the mode is the processor, so the block below serves both as the regular
        // processor run and as the rescue after failed stripes.
        bool fallback = true;
        if (mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU) {
            split = "zerlegt";
            result = runStripes(name, width, height, source, destination, srcBpp, dstBpp, params, overlap,
                                progressId, progressOffset, progressSpan);
            fallback = result != MP_SUCCESS;
        }
        if (fallback) {
            split = "komplett";
            MP_UI_SetCalcMode(MP_CALCMODE_CPU);
            // The multiplier and the widths computed above belonged to the device mode and are
            // replaced for the processor.
            params->unit_kernel_multiplier = getUnitKernelMultiplier(name);
            calcSuperquadricKernelWidths(
                kernelRadiusScaled(name, params, params->unit_kernel_multiplier), params);
            result = MP_calcKernelCPU(name, width, height, source, destination, srcBpp, dstBpp, params, progressId,
                                      progressOffset, progressSpan);
        }
        // These roads leave the picture in host memory.
        m_chainState = download ? ChainState::None : ChainState::OnHost;
        // Only the pointer is kept: the caller must leave destination alive and unchanged until
        // the chain goes on or ends.
        m_chainHostPicture = download ? nullptr : destination;
    }

    if (MP_UI_GetLogOutput()) {
        std::printf("%11.4f ms %s/%s/%s(%d,%d),Err:%d\n", MP_GetElapsedMs(start), name,
                    MP_CalcModeName(MP_UI_GetCalcMode()), split, overlap, MP_KERNELSTRIPE_HEIGHT,
                    static_cast<int>(result));
        std::fflush(stdout);
    }
    return result;
}

// ---------------------------------------------------------------- stripe road

MP_Result OpenCLManager::runStripes(const char* name, int width, int height, const uint16_t* source,
                                    uint16_t* destination, int srcBpp, int dstBpp, MP_Params* params, int overlap,
                                    int progressId, float progressOffset, float progressSpan)
{
    const size_t dstBytes = static_cast<size_t>(width) * height * dstBpp;
    // The stripes are collected here and reach destination only when the run has succeeded. Within
    // a chain source can be destination itself, and writing stripes there directly would spoil the
    // rows that later windows, or the processor fallback, still have to read.
    auto* scratch = static_cast<uint8_t*>(MP_UI_GetTempBuffer(dstBytes));
    if (!scratch)
        return MP_OUTOFMEMORY;
    const int mode = MP_UI_GetCalcMode();
    cl_context ctx = context(mode);
    cl_command_queue q = queue(mode);
    cl_program prog = program(mode);
    if (!ctx || !q || !prog)
        return MP_OPENCLERROR;

    MP_Result result = MP_SUCCESS;
    // Sized for an inner stripe with overlap on both sides, the largest window there is, so one
    // pair of buffers serves the whole loop.
    const size_t windowCapacity = static_cast<size_t>(2 * overlap + MP_KERNELSTRIPE_HEIGHT) * width;
    cl_int status = CL_SUCCESS;
    cl_mem input = m_cl.clCreateBuffer(ctx, CL_MEM_READ_ONLY, windowCapacity * srcBpp, nullptr, &status);
    // Running out of device memory gets its own result code; executeKernel then falls back to the
    // processor.
    if (status == CL_MEM_OBJECT_ALLOCATION_FAILURE)
        result = MP_OUTOFMEMORY;
    checkErr(status, "clCreateBuffer");
    cl_mem output = m_cl.clCreateBuffer(ctx, CL_MEM_WRITE_ONLY, windowCapacity * dstBpp, nullptr, &status);
    if (status == CL_MEM_OBJECT_ALLOCATION_FAILURE)
        result = MP_OUTOFMEMORY;
    checkErr(status, "clCreateBuffer");
    cl_mem paramBuffer = m_cl.clCreateBuffer(ctx, CL_MEM_READ_ONLY, sizeof(MP_Params), nullptr, &status);
    if (status == CL_MEM_OBJECT_ALLOCATION_FAILURE)
        result = MP_OUTOFMEMORY;
    checkErr(status, "clCreateBuffer");

    cl_kernel kernel = nullptr;
    if (result == MP_SUCCESS) {
        kernel = m_cl.clCreateKernel(prog, name, &status);
        if (!checkErr(status, "clCreateKernel"))
            result = MP_OPENCLERROR;
    }
    const int packPixels = MP_GetKernelPackPixels(name, params);
    if (result == MP_SUCCESS) {
        for (const MP_StripeWindow& w : MP_calcStripeWindows(height, overlap)) {
            if (result != MP_SUCCESS)
                break;
            // Tells the kernel where its window begins in the picture. It has to be set before the
            // params are uploaded for this stripe.
            params->y_offset = w.windowStart;
            // The events of the previous stripe are finished; keeping them would make the lists
            // grow and leak their handles.
            releaseEvents(m_WaitEvents);
            releaseEvents(m_KernelEvents);
            cl_event events[2] = {nullptr, nullptr};
            // Does not block, so source must not change until the clFinish at the end of the
            // stripe.
            status = m_cl.clEnqueueWriteBuffer(q, input, CL_FALSE, 0, static_cast<size_t>(w.windowRows) * width * srcBpp,
                                               reinterpret_cast<const uint8_t*>(source) +
                                                   static_cast<size_t>(w.windowStart) * width * srcBpp,
                                               0, nullptr, &events[0]);
            if (!checkErr(status, "clEnqueueWriteBuffer"))
                result = MP_OPENCLERROR;
            if (events[0])
                m_WaitEvents.push_back(events[0]);
            // This reads params while the loop goes on. The next change of y_offset comes only
            // after clFinish, so a stripe cannot see the offset of its successor.
            status = m_cl.clEnqueueWriteBuffer(q, paramBuffer, CL_FALSE, 0, sizeof(MP_Params), params, 0, nullptr,
                                               &events[1]);
            if (!checkErr(status, "clEnqueueWriteBuffer"))
                result = MP_OPENCLERROR;
            if (events[1])
                m_WaitEvents.push_back(events[1]);
            if (result == MP_SUCCESS) {
                const cl_uint sizeX = static_cast<cl_uint>(width);
                // The kernel is given the height of the window, not that of the picture.
                const cl_uint sizeY = static_cast<cl_uint>(w.windowRows);
                cl_int argStatus = m_cl.clSetKernelArg(kernel, 0, sizeof(cl_uint), &sizeX);
                // The codes are or-ed together, so one failure is enough to make the sum nonzero;
                // the number reported may then be a mixture of several codes.
                argStatus |= m_cl.clSetKernelArg(kernel, 1, sizeof(cl_uint), &sizeY);
                argStatus |= m_cl.clSetKernelArg(kernel, 2, sizeof(cl_mem), &input);
                argStatus |= m_cl.clSetKernelArg(kernel, 3, sizeof(cl_mem), &output);
                argStatus |= m_cl.clSetKernelArg(kernel, 4, sizeof(cl_mem), &paramBuffer);
                if (!checkErr(argStatus, "clSetKernelArg"))
                    result = MP_OPENCLERROR;
            }
            // Starts at outputOffset and covers outputRows, so the overlap rows are only read as
            // neighbours and not calculated.
            if (result == MP_SUCCESS && enqueueKernelTiled(kernel, w.outputOffset, width, w.outputRows, packPixels, q,
                                                           -1, 0.0f, 0.0f) != 0)
                result = MP_OPENCLERROR;
            if (!stopRequested() && result == MP_SUCCESS) {
                // Moves rows from their place in the window to their place in the picture. In the
                // example with 250 rows, the last stripe copies 50 rows from window row 10 to
                // picture row 200.
                status = m_cl.clEnqueueReadBuffer(
                    q, output, CL_FALSE, static_cast<size_t>(w.outputOffset) * width * dstBpp,
                    static_cast<size_t>(w.outputRows) * width * dstBpp, scratch + static_cast<size_t>(w.y) * width * dstBpp,
                    static_cast<cl_uint>(m_KernelEvents.size()), m_KernelEvents.empty() ? nullptr : m_KernelEvents.data(),
                    nullptr);
                if (!checkErr(status, "clEnqueueReadBuffer"))
                    result = MP_OPENCLERROR;
            }
            if (!checkErr(m_cl.clFlush(q), "clFlush"))
                result = MP_OPENCLERROR;
            // Uploads, kernel and read are complete after this, so the buffers, params and events
            // can be used again for the next stripe.
            if (!checkErr(m_cl.clFinish(q), "clFinish"))
                result = MP_OPENCLERROR;
            // The last stripe may be shorter: progress never passes the run's span.
            const int done = std::min(w.y + MP_KERNELSTRIPE_HEIGHT, height);
            MP_ProgressReport(progressId, progressOffset + static_cast<float>(done) * progressSpan / height);
        }
        // After a failure or a stop destination keeps what it held before.
        if (result == MP_SUCCESS && !stopRequested())
            std::memcpy(destination, scratch, dstBytes);
    }
    releaseEvents(m_WaitEvents);
    releaseEvents(m_KernelEvents);
    if (kernel)
        checkErr(m_cl.clReleaseKernel(kernel), "clReleaseKernel");
    // A handle is null when its buffer could not be created, and is then left out.
    for (cl_mem buffer : {input, output, paramBuffer})
        if (buffer)
            checkErr(m_cl.clReleaseMemObject(buffer), "clReleaseMemObject");
    return result;
}

// ---------------------------------------------------------------- whole-picture road

MP_Result OpenCLManager::executeKernelComplete(const char* name, int width, int height, const uint16_t* source,
                                               uint16_t* destination, int srcBpp, int dstBpp, MP_Params* params,
                                               int progressId, float progressOffset, float progressSpan,
                                               bool upload, bool download)
{
    MP_EngineLock lock;
    if (!copyKernelName(g_executeKernelCompleteName, name, "executeKernelComplete"))
        return MP_UNKNOWNKERNEL;
    name = g_executeKernelCompleteName;
    if (!params || !source || !destination)
        return MP_ZEROPOINTER;

    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Unlike the estimate in executeKernel this asks for the whole picture: 4000 x 3000 pixels at
    // 12 bytes need 144000000 bytes. A kernel that passed there can therefore still end up on the
    // processor here.
    chooseMode(name, width, height, static_cast<double>(srcBpp + dstBpp) * width * height);
    params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    // Kept in a local variable, because the test for the processor road below needs the mode
    // chosen here.
    const int mode = MP_UI_GetCalcMode();

    MP_Result result = MP_SUCCESS;
    bool deviceRan = false;
    // Set once a failed device run has read the chain's picture back, so the processor road does
    // not fetch it a second time.
    bool hostSourceFetched = false;
    if (mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU) {
        cl_context ctx = context(mode);
        cl_command_queue q = queue(mode);
        cl_program prog = program(mode);
        if (!ctx || !q || !prog)
            result = MP_OPENCLERROR;
        // Picture buffers of another device kind or too small cannot carry the chain.
        if (result == MP_SUCCESS && m_imageBufferMode != mode) {
            // The picture must be read before the buffers that hold it are released. With the
            // state reset afterwards, the upload choice below falls to this host copy.
            if (m_chainState == ChainState::OnDevice && !upload)
                source = chainSourceOnHost(source, destination, pixels * srcBpp);
            releaseImageBuffers();
            if (m_chainState == ChainState::OnDevice)
                m_chainState = ChainState::None;
        }
        bool inputCreated = false;
        cl_int status = CL_SUCCESS;
        const size_t needBytes[2] = {pixels * srcBpp, pixels * dstBpp};
        // The two indices trade places after a device run without download, so the result of one
        // run is the input of the next without a copy.
        const int index[2] = {m_iInputBuffer, m_iOutputBuffer};
        for (int k = 0; k < 2 && result == MP_SUCCESS; ++k) {
            const int i = index[k];
            // Buffers are only replaced when they are too small; a larger one is kept and used in
            // part.
            if (m_pImageBuffer[i] && m_imageBufferBytes[i] < needBytes[k]) {
                if (k == 0 && m_chainState == ChainState::OnDevice && !upload)
                    source = chainSourceOnHost(source, destination, needBytes[0]);
                checkErr(m_cl.clReleaseMemObject(m_pImageBuffer[i]), "clReleaseMemObject");
                m_pImageBuffer[i] = nullptr;
                if (k == 0 && m_chainState == ChainState::OnDevice)
                    m_chainState = ChainState::None;
            }
            // Reached both on a first run and after a buffer was dropped above.
            if (!m_pImageBuffer[i]) {
                m_pImageBuffer[i] = m_cl.clCreateBuffer(ctx, CL_MEM_READ_WRITE, needBytes[k], nullptr, &status);
                if (status == CL_MEM_OBJECT_ALLOCATION_FAILURE)
                    result = MP_OUTOFMEMORY;
                checkErr(status, "clCreateBuffer");
                m_imageBufferBytes[i] = m_pImageBuffer[i] ? needBytes[k] : 0;
                m_imageBufferMode = mode;
                // A new buffer has no picture in it, so even a chained run has to upload then.
                if (k == 0)
                    inputCreated = true;
            }
        }
        cl_mem paramBuffer = nullptr;
        if (result == MP_SUCCESS) {
            paramBuffer = m_cl.clCreateBuffer(ctx, CL_MEM_READ_ONLY, sizeof(MP_Params), nullptr, &status);
            if (status == CL_MEM_OBJECT_ALLOCATION_FAILURE)
                result = MP_OUTOFMEMORY;
            checkErr(status, "clCreateBuffer");
        }

        if (result == MP_SUCCESS) {
            releaseEvents(m_WaitEvents);
            releaseEvents(m_KernelEvents);
            // What goes into the input buffer: the source on the first run of a
            // chain; within a chain, the picture a processor fallback left in host
            // memory, or the source when the device holds no picture of the chain.
            const uint16_t* uploadFrom = nullptr;
            if (upload)
                uploadFrom = source;
            else if (m_chainState == ChainState::OnHost && m_chainHostPicture)
                uploadFrom = m_chainHostPicture;
            else if (m_chainState != ChainState::OnDevice || inputCreated)
                uploadFrom = source;
            cl_mem input = m_pImageBuffer[m_iInputBuffer];
            cl_mem output = m_pImageBuffer[m_iOutputBuffer];
            if (uploadFrom) {
                cl_event event = nullptr;
                // The write does not block; the kernel waits for it through m_WaitEvents, and
                // uploadFrom must stay valid until clFinish.
                status = m_cl.clEnqueueWriteBuffer(q, input, CL_FALSE, 0, needBytes[0], uploadFrom, 0, nullptr, &event);
                if (!checkErr(status, "clEnqueueWriteBuffer"))
                    result = MP_OPENCLERROR;
                if (event)
                    m_WaitEvents.push_back(event);
            }
            cl_event paramEvent = nullptr;
            status = m_cl.clEnqueueWriteBuffer(q, paramBuffer, CL_FALSE, 0, sizeof(MP_Params), params, 0, nullptr,
                                               &paramEvent);
            if (!checkErr(status, "clEnqueueWriteBuffer"))
                result = MP_OPENCLERROR;
            if (paramEvent)
                m_WaitEvents.push_back(paramEvent);

            cl_kernel kernel = nullptr;
            if (result == MP_SUCCESS) {
                kernel = m_cl.clCreateKernel(prog, name, &status);
                if (!checkErr(status, "clCreateKernel"))
                    result = MP_OPENCLERROR;
            }
            if (result == MP_SUCCESS) {
                const cl_uint sizeX = static_cast<cl_uint>(width);
                const cl_uint sizeY = static_cast<cl_uint>(height);
                cl_int argStatus = m_cl.clSetKernelArg(kernel, 0, sizeof(cl_uint), &sizeX);
                argStatus |= m_cl.clSetKernelArg(kernel, 1, sizeof(cl_uint), &sizeY);
                argStatus |= m_cl.clSetKernelArg(kernel, 2, sizeof(cl_mem), &input);
                argStatus |= m_cl.clSetKernelArg(kernel, 3, sizeof(cl_mem), &output);
                argStatus |= m_cl.clSetKernelArg(kernel, 4, sizeof(cl_mem), &paramBuffer);
                if (!checkErr(argStatus, "clSetKernelArg"))
                    result = MP_OPENCLERROR;
            }
            // The tiling starts at row 0 and covers the full height, as there is no overlap to
            // leave out.
            if (result == MP_SUCCESS &&
                enqueueKernelTiled(kernel, 0, width, height, MP_GetKernelPackPixels(name, params), q, progressId,
                                   progressOffset, progressSpan) != 0)
                result = MP_OPENCLERROR;
            // Without download the result stays in the output buffer and destination is not
            // written.
            if (!stopRequested() && result == MP_SUCCESS && download) {
                status = m_cl.clEnqueueReadBuffer(q, output, CL_FALSE, 0, needBytes[1], destination,
                                                  static_cast<cl_uint>(m_KernelEvents.size()),
                                                  m_KernelEvents.empty() ? nullptr : m_KernelEvents.data(), nullptr);
                if (!checkErr(status, "clEnqueueReadBuffer"))
                    result = MP_OPENCLERROR;
            }
            if (!checkErr(m_cl.clFlush(q), "clFlush"))
                result = MP_OPENCLERROR;
            // Before this returns, the read may not have filled destination and the upload may
            // still be using params.
            if (!checkErr(m_cl.clFinish(q), "clFinish"))
                result = MP_OPENCLERROR;
            if (kernel)
                checkErr(m_cl.clReleaseKernel(kernel), "clReleaseKernel");
            releaseEvents(m_WaitEvents);
            releaseEvents(m_KernelEvents);
            // Only a run without an error may hand its output buffer to the chain.
            deviceRan = result == MP_SUCCESS;
        }
        if (paramBuffer)
            checkErr(m_cl.clReleaseMemObject(paramBuffer), "clReleaseMemObject");
        // A failed chained run fetches the chain's picture before the buffers go.
        if (result != MP_SUCCESS && !upload) {
            // The input buffer still holds the chain's picture, since the swap happens only after
            // success.
            source = chainSourceOnHost(source, destination, pixels * srcBpp);
            hostSourceFetched = true;
        }
        if (download) {
            // The end of a chain gives the device memory back, also when the run failed; the fetch
            // above therefore has to come first.
            releaseImageBuffers();
            m_chainState = ChainState::None;
        } else if (deviceRan) {
            // The fresh result becomes the next input, and the old input is free to be overwritten
            // as output.
            std::swap(m_iInputBuffer, m_iOutputBuffer);
            m_chainState = ChainState::OnDevice;
            m_chainHostPicture = nullptr;
        }
    }

    // Also the rescue for a failed device run: the processor's result replaces the device error,
    // so the caller sees an error only if the processor fails too.
    if (mode == MP_CALCMODE_CPU || mode == MP_CALCMODE_NONE || result != MP_SUCCESS) {
        // The processor works in host memory: a chained run first fetches the
        // chain's picture, and the next chained run uploads this run's result.
        if (!upload && !hostSourceFetched)
            source = chainSourceOnHost(source, destination, pixels * srcBpp);
        // Set before the multiplier is fetched, and also what executeKernel prints as the mode of
        // the run.
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
        calcSuperquadricKernelWidths(kernelRadiusScaled(name, params, params->unit_kernel_multiplier), params);
        result = MP_calcKernelCPU(name, width, height, source, destination, srcBpp, dstBpp, params, progressId,
                                  progressOffset, progressSpan);
        m_chainState = download ? ChainState::None : ChainState::OnHost;
        // The next chained run finds the picture through this pointer, so destination has to
        // outlive the chain; with download the chain is over and the pointer is dropped.
        m_chainHostPicture = download ? nullptr : destination;
    }
    return result;
}
