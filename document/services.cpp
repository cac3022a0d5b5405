/*
 * Keeps the registered host, kernel executor, HDR operators and series services, and forwards
 * calls to them with a fallback while none is registered. The pointers are atomics that the
 * setters replace and the wrappers load once per call, so the null test and the call see the same
 * object. The preview mode has a second source, an override flag that wins over the host while it
 * is set.
 */
#include "document/services.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QThread>

#include <atomic>

namespace Document {

namespace {
// Registered once at start-up and read from job and loader threads.
std::atomic<IHost*> g_host{nullptr};
std::atomic<IKernelExecutor*> g_executor{nullptr};
std::atomic<IHdrOperators*> g_hdr{nullptr};
std::atomic<ISeriesServices*> g_series{nullptr};
// The preview flag a calculation pass set: -1 none (the host decides), 0 or 1.
std::atomic<int> g_previewOverride{-1};
// A plain struct without a lock, unlike the atomic pointers above.
SRawDevelopmentSettings g_rawDevelopment;
} // namespace

void SetRawDevelopmentSettings(const SRawDevelopmentSettings& settings) { g_rawDevelopment = settings; }
// Returns a reference to the stored settings, not a copy: a later SetRawDevelopmentSettings shows
// through it.
const SRawDevelopmentSettings& RawDevelopmentSettings() { return g_rawDevelopment; }

// Asks the host first and reads the flag back. A host that keeps the default empty setPreviewMode
// and reports false leaves the override at 1 for on = true, but at -1 for on = false.
void SetPreviewMode(bool on)
{
    if (IHost* h = g_host) {
        h->setPreviewMode(on);
        g_previewOverride = -1;
        if (h->isPreviewMode() == on)
            return;
    }
    // A host that keeps no flag of its own (or none at all): the documents keep it.
    g_previewOverride = on ? 1 : 0;
}

bool RealtimeMode()
{
    IHost* h = g_host;
    return h && h->isRealtimeMode();
}

// The pointer is stored without taking ownership, so the host has to outlive its registration. The
// setters below work the same way.
void SetHost(IHost* host) { g_host = host; }
IHost* Host() { return g_host; }
void SetKernelExecutor(IKernelExecutor* executor) { g_executor = executor; }
IKernelExecutor* KernelExecutor() { return g_executor; }
void SetHdrOperators(IHdrOperators* operators) { g_hdr = operators; }
IHdrOperators* HdrOperators() { return g_hdr; }
void SetSeriesServices(ISeriesServices* services) { g_series = services; }
ISeriesServices* SeriesServices() { return g_series; }

bool PreviewMode()
{
    const int forced = g_previewOverride;
    if (forced >= 0)
        return forced == 1;
    IHost* h = g_host;
    return h && h->isPreviewMode();
}

bool LuminanceAuto()
{
    IHost* h = g_host;
    return h && h->isLuminanceAuto();
}

bool GammaView()
{
    IHost* h = g_host;
    return h && h->isGammaView();
}

void ApplyLuminanceWeights()
{
    if (IHost* h = g_host)
        h->applyLuminanceWeights();
}

bool ExifRotationOn()
{
    IHost* h = g_host;
    return h && h->isExifRotationOn();
}

// The host may unload the bitmap passed in, so callers go on with the returned pointer only.
FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap)
{
    IHost* h = g_host;
    return h ? h->rotateByExifOrientation(bitmap) : bitmap;
}

QPixmap MakePixmap(const QImage& image)
{
    if (IHost* h = g_host)
        return h->makePixmap(image);
    // Pixmaps exist only on the GUI thread.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        return QPixmap::fromImage(image);
    return QPixmap();
}

// Runs without a progress stage: -1 and two zeros go where ExecuteKernelStaged passes the caller's
// stage, offset and span.
int ExecuteKernel(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                  MP_Params* params)
{
    IKernelExecutor* e = g_executor;
    if (!e)
        return JOB_NOT_AVAILABLE;
    return e->executeKernel(kernel, width, height, source, destination, 6, 6, params, -1, 0.0f, 0.0f, true, true);
}

} // namespace Document

namespace Document {
int ExecuteKernelStaged(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                        MP_Params* params, int stage, float offset, float span)
{
    IKernelExecutor* e = g_executor;
    if (!e)
        return JOB_NOT_AVAILABLE;
    return e->executeKernel(kernel, width, height, source, destination, 6, 6, params, stage, offset, span, true,
                            true);
}
} // namespace Document
