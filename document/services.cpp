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
} // namespace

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

int ExecuteKernel(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                  MP_Params* params)
{
    IKernelExecutor* e = g_executor;
    if (!e)
        return JOB_NOT_AVAILABLE;
    return e->executeKernel(kernel, width, height, source, destination, 6, 6, params, -1, 0.0f, 0.0f, true, true);
}

} // namespace Document
