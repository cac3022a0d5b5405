#pragma once
// The compute back end: loads the OpenCL runtime, sets up one device kind, owns
// the device objects and runs every image operator by its kernel name, on the
// device or, when the device cannot or should not run it, on the processor.

#include "engine/opencl/opencl_runtime.h"
#include "engine/core/mp_types.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLibrary;

// Picture rows of one stripe of the stripe road.
constexpr int MP_KERNELSTRIPE_HEIGHT = 500;
// Longest kernel name the name buffers take (without the terminating zero).
constexpr int MP_KERNELNAME_MAX = 255;

// Pixels of one kernel enqueue for a kernel and its parameters.
int MP_GetKernelPackPixels(const char* name, const MP_Params* params);

// One window of the stripe road: rows [windowStart, windowStart + windowRows) of
// the picture are uploaded, and outputRows rows from outputOffset inside the
// window are the stripe's result (picture rows from y).
struct MP_StripeWindow {
    int y;
    int windowStart;
    int windowRows;
    int outputOffset;
    int outputRows;
};
std::vector<MP_StripeWindow> MP_calcStripeWindows(int height, int overlap);

// One enqueue of the tiled kernel road: global offset, global size, local size.
struct MP_KernelPack {
    size_t offsetX, offsetY, sizeX, sizeY, localX;
};
// The enqueues for rows [firstRow, firstRow + rows) of a picture 'width' wide,
// with local size min(itemSize, groupSize, width) (group size capped at 256).
std::vector<MP_KernelPack> MP_calcKernelPacks(int firstRow, int width, int rows, int pixelsPerPack,
                                              size_t itemSize, size_t groupSize);

class OpenCLManager {
public:
    static OpenCLManager* getInstance();
    static void destroyInstance();

    OpenCLManager(const OpenCLManager&) = delete;
    OpenCLManager& operator=(const OpenCLManager&) = delete;

    // ---------------------------------------------------------------- runtime and device
    bool loadOpenCL();
    int setMaxMemAllocSize(int mode);
    int init(int mode);
    void setDeviceVersion(const QString& version);
    QString deviceVersion() const { return m_strDeviceVersion; }
    bool checkErr(cl_int status, const char* label);
    bool checkBuildErr(cl_int status, const char* label, cl_device_id device, cl_program program);
    bool checkFuncPtr(const void* address, const char* name);

    // Replaces the runtime with the given entry points (a fake runtime in tests).
    void setEntryPoints(const OpenCLEntryPoints& entryPoints);
    const OpenCLEntryPoints& entryPoints() const { return m_cl; }
    cl_context context(int mode) const;
    cl_command_queue queue(int mode) const;
    cl_program program(int mode) const;
    // The program text handed to the device compiler: the feature defines followed
    // by the embedded kernel source.
    static QByteArray programSource();

    // The start-up sequence: runtime, graphics device, program, then the kernel
    // speeds (kernel.ini or a measurement) and the pack size. Without a device the
    // largest allocations stay 0 and every operator is forced onto the processor.
    // probePassed: ComputeProbe found a usable graphics device.
    bool startOpenCL(bool probePassed);
    // Runs ComputeProbe from 'programFolder' (extra arguments passed on) and waits
    // at most 10 s; true when it exited with 0.
    static bool runComputeProbe(const QString& programFolder, const QStringList& arguments = {});

    // ---------------------------------------------------------------- kernel runs
    MP_Result executeKernel(const char* name, int width, int height, const uint16_t* source,
                            uint16_t* destination, int srcBpp, int dstBpp, MP_Params* params, int progressId,
                            float progressOffset, float progressSpan, bool upload, bool download);
    MP_Result executeKernelComplete(const char* name, int width, int height, const uint16_t* source,
                                    uint16_t* destination, int srcBpp, int dstBpp, MP_Params* params,
                                    int progressId, float progressOffset, float progressSpan, bool upload,
                                    bool download);
    int enqueueKernelTiled(cl_kernel kernel, int firstRow, int width, int rows, int pixelsPerPack,
                           cl_command_queue queue, int progressId, float progressOffset, float progressSpan);
    float getUnitKernelMultiplier(const char* name);
    void calcPixelPerKernelPack();
    void calcSuperquadricKernelWidths(int radius, MP_Params* params);

    // ---------------------------------------------------------------- kernel speeds and kernel.ini
    bool loadKernelIni();
    void saveKernelIni();
    void checkKernelSpeeds();
    bool compareKernelSpeed(const char* name, int width, int height, const uint16_t* source,
                            uint16_t* destination, int srcBpp, int dstBpp, MP_Params* params, bool upload,
                            bool download, double bufferCopyMs);
    // The speed verdict: true (run on the processor) when the processor time plus
    // the buffer copy time is below 0.98 of the device time.
    static bool isProcessorFaster(double processorMs, double deviceMs, double bufferCopyMs);
    // Path of kernel.ini in the per-user folder.
    static QString kernelIniPath();
    // The kernels the speed measurement times, in measuring order (the two HD
    // denoisers last), and the parameter rows it gives each one.
    static int speedMeasuredKernels(const char* const** names);
    static void prepareSpeedRows(const char* name, MP_Params* params);

private:
    OpenCLManager();
    ~OpenCLManager();

    MP_Result runStripes(const char* name, int width, int height, const uint16_t* source, uint16_t* destination,
                         int srcBpp, int dstBpp, MP_Params* params, int radius, int progressId,
                         float progressOffset, float progressSpan);
    void releaseEvents(std::vector<cl_event>& events);
    void releaseImageBuffers();
    bool queryDevice(int mode, cl_platform_id* platform, cl_device_id* device);
    const uint16_t* chainSourceOnHost(const uint16_t* source, uint16_t* destination, size_t bytes);

public:
    cl_int m_iErr = CL_SUCCESS;

private:
    cl_context m_cpuContext = nullptr;
    cl_command_queue m_cpuQueue = nullptr;
    cl_program m_cpuProgram = nullptr;
    cl_context m_gpuContext = nullptr;
    cl_command_queue m_gpuQueue = nullptr;
    cl_program m_gpuProgram = nullptr;
    cl_mem m_pImageBuffer[2] = {nullptr, nullptr};
    int m_iInputBuffer = 0;
    int m_iOutputBuffer = 1;
    size_t m_imageBufferBytes[2] = {0, 0};
    int m_imageBufferMode = 0;
    std::vector<cl_event> m_WaitEvents;
    std::vector<cl_event> m_KernelEvents;
    QString m_strDeviceVersion;
    std::unique_ptr<QLibrary> m_Library;
    OpenCLEntryPoints m_cl;
    bool m_loaded = false;

    // Where the picture of a chain of runs (upload on the first, download on the
    // last) currently is: after a device run without download it is in the input
    // picture buffer; after a processor fallback without download it is in host
    // memory and is uploaded again before the chain goes on.
    enum class ChainState { None, OnDevice, OnHost };
    ChainState m_chainState = ChainState::None;
    const uint16_t* m_chainHostPicture = nullptr;
};
