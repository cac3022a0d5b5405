// The live preview of the RAW adjustment dialog: one worker at a time runs the RAW
// adjustment chain on a copy of the dialog's values, and the label that started it
// turns the result into its pixmap when the worker has ended.
#include "gui/raw/raw_module.h"

#include "document/exposure_series.h"
#include "engine/core/mp_display.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/progress.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "gui/raw/raw_module_host.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <new>

// Non-null while a worker exists, and so the lock that keeps computations to one at a time. It is
// set and cleared by the labels, not by the worker.
CRawModuleCalcThread* g_pRawModuleCalcThread = nullptr;
// Scratch space for the conversion in SetBuffer(); each call overwrites it, whichever label is
// calling.
Helper::CGrowingBuffer<unsigned int> g_RawModuleDisplayBuffer;
Helper::CGrowingBuffer<unsigned short> g_RawModuleImageBuffer;
Helper::CGrowingBuffer<unsigned short> g_RawModuleThumbnailBuffer;

namespace {

// The series whose pictures the running worker reads; set with the worker on the GUI
// thread, so the worker never asks the main window from its own thread.
CExposureSeries* g_pCalcSeries = nullptr;

} // namespace

// ---------------------------------------------------------------- worker

CRawModuleCalcThread::CRawModuleCalcThread(const SRawModuleCalcRequest& request, QObject* parent)
    : QThread(parent), m_Source(request.Source), m_Result(request.Result), m_Params(request.Params)
{
}

void CRawModuleCalcThread::run()
{
    // Declared first and therefore destroyed last, after the engine lock is released. The label
    // calls collect() on these results once wait() has returned.
    const Document::CThreadResults::Publisher publish(m_results);
    CExposureSeries* series = g_pCalcSeries;
    // The chain takes one width and height for both buffers, so they must agree. Returning here
    // leaves m_bRan false, and the label then keeps its old picture.
    if (!series || !m_Source.pData || !m_Result.pData || m_Source.iWidth <= 0 || m_Source.iHeight <= 0 ||
        m_Result.iWidth <= 0 || m_Result.iHeight <= 0 || m_Source.iWidth != m_Result.iWidth ||
        m_Source.iHeight != m_Result.iHeight)
        return;
    // The whole chain is one engine step: nothing else may use the engine's records
    // between its operators.
    MP_EngineLock lock;
    series->CalcRAWAdjustOnBuffer(m_Params, m_Source.iWidth, m_Source.iHeight,
                                  reinterpret_cast<const RGB48*>(m_Source.pData),
                                  reinterpret_cast<RGB48*>(m_Result.pData), -1, 0.0f, 1.0f, 1.0f);
    // Reached only after the whole chain; the label reads it after wait(), so it needs no lock of
    // its own.
    m_bRan = true;
}

// ---------------------------------------------------------------- label

CRawModuleLabel::CRawModuleLabel(QWidget* parent, bool small) : GUI::CBaseLabel(parent), m_bSmall(small)
{
    // This timer has no slot; OnProgressTimeout() only asks whether it is still running. A
    // computation that ends within 500 ms therefore never shows the spinner. The other timer fires
    // every 100 ms and is started again by its own handler.
    m_pDelayTimer = new QTimer(this);
    m_pDelayTimer->setSingleShot(true);
    m_pDelayTimer->setInterval(500);
    m_pStepTimer = new QTimer(this);
    m_pStepTimer->setSingleShot(true);
    m_pStepTimer->setInterval(100);
    connect(m_pStepTimer, &QTimer::timeout, this, &CRawModuleLabel::OnProgressTimeout);
}

CRawModuleLabel::~CRawModuleLabel()
{
    // A worker of this label that still runs is waited for before its buffers go.
    if (g_pRawModuleCalcThread && g_pRawModuleCalcThread->parent() == this) {
        // Destroying a QThread that still runs is fatal, so the GUI thread blocks here instead of
        // leaving the worker to the deletion of child objects.
        g_pRawModuleCalcThread->wait();
        g_pRawModuleCalcThread->m_results.collect();
        delete g_pRawModuleCalcThread;
        g_pRawModuleCalcThread = nullptr;
        g_pCalcSeries = nullptr;
        if (g_pRawModule)
            g_pRawModule->m_pBusy.reset();
    }
}

void CRawModuleLabel::ResetCalcState()
{
    m_bCalcPending = false;
    m_bCalculating = false;
    m_bShowSpinner = false;
    m_iSpinnerStep = 0;
    m_iShown = 0;
    m_Source = SRawModuleBuffer();
    m_Result = SRawModuleBuffer();
}

// A restart marks the label pending and starts the half second anew, so rapid changes keep putting
// off the spinner. The label stays pending until a worker of its own finishes or its state is
// reset.
bool CRawModuleLabel::Pending(bool restart)
{
    if (restart) {
        m_bCalcPending = true;
        m_bShowSpinner = false;
        m_iSpinnerStep = 0;
        m_pDelayTimer->start();
        m_pStepTimer->start();
    }
    if (!m_bCalcPending) {
        update();
        return false;
    }
    return true;
}

void CRawModuleLabel::Calc(int exposureIndex, const SRawModuleParams& params)
{
    // The label stays pending, so a later Update() can try again once the running worker is gone.
    if (g_pRawModuleCalcThread)
        return;
    CExposureSeries* series = Raw::CurrentSeries();
    if (!series || exposureIndex < 0 || exposureIndex >= series->GetExposureCount())
        return;
    CExposure* exposure = series->m_vecExposures[exposureIndex];
    if (!exposure)
        return;
    // A buffer without data gives a null pointer, which run() refuses, so the failure ends in
    // OnCalcFinished() without a new picture.
    auto dataOf = [](Helper::CGrowingBuffer<unsigned short>& b) { return b.HasData() ? b.Data() : nullptr; };
    try {
        if (m_bSmall) {
            const int w = exposure->m_iWidthPrev;
            const int h = exposure->m_iHeightPrev;
            if (!exposure->m_pImagePrev || w <= 0 || h <= 0)
                return;
            int tw = 0;
            int th = 0;
            FitThumbnailSize(w, h, &tw, &th);
            if (tw <= 0 || th <= 0)
                return;
            Helper::CGrowingBuffer<unsigned short>& buffer = GetCalcBuffer();
            // Three 16-bit values per pixel: 160 x 107 needs 51360 entries.
            buffer.Reserve(uint32_t(tw) * uint32_t(th) * 3u);
            if (buffer.HasData())
                MP_UI_zoomPreviewPictureMT(float(tw), float(th), float(tw), float(w), float(h), 0.0f, 0.0f, float(w),
                                           float(h), reinterpret_cast<const uint16_t*>(exposure->m_pImagePrev),
                                           buffer.Data());
            // Thumbnails are adjusted in place, source and result being the same memory. The
            // scaling above writes fresh unadjusted pixels before each run, so adjustments do not
            // add up.
            m_Source = m_Result = {dataOf(buffer), tw, th};
        } else {
            const bool preview = g_pRawModule && g_pRawModule->m_pOptions && g_pRawModule->m_pOptions->m_bPreviewMode;
            RGB48* picture = preview ? exposure->m_pImagePrev : exposure->m_pImage;
            const int w = preview ? exposure->m_iWidthPrev : exposure->m_iWidth;
            const int h = preview ? exposure->m_iHeightPrev : exposure->m_iHeight;
            if (w <= 0 || h <= 0)
                return;
            Helper::CGrowingBuffer<unsigned short>& buffer = GetCalcBuffer();
            buffer.Reserve(uint32_t(qint64(w) * h * 3 > UINT32_MAX ? UINT32_MAX : qint64(w) * h * 3));
            // The large view reads the exposure's own picture without copying it and writes to a
            // separate buffer, which keeps the source intact for the before view. The exposure's
            // picture must stay in place while the worker runs.
            m_Source = {reinterpret_cast<uint16_t*>(picture), w, h};
            m_Result = {dataOf(buffer), w, h};
        }
    } catch (const std::bad_alloc&) {
        // A picture too large for the memory left: the user is told, the label stays
        // pending and nothing is computed.
        IExposure::ReportOutOfMemory();
        return;
    }
    SRawModuleCalcRequest request;
    request.Source = m_Source;
    request.Result = m_Result;
    request.Params = params;
    StartCalc(request);
}

void CRawModuleLabel::StartCalc(const SRawModuleCalcRequest& request)
{
    if (g_pRawModuleCalcThread)
        return;
    // Comes before any state changes, so a refusal has nothing to undo and the label remains
    // pending.
    if (g_pRawModule && !g_pRawModule->BeginCapture(nullptr))
        return;
    m_bCalculating = true;
    // Otherwise the progress ring would begin with the value of the last run.
    MP_UI_ResetProgress();
    if (g_pRawModule)
        g_pRawModule->m_pBusy = std::make_unique<HDRBusyGuard>();
    // Has to be set before the thread starts, because run() reads it first thing.
    g_pCalcSeries = Raw::CurrentSeries();
    // The parent marks the label that owns the worker; OnCalcFinished() and the destructor touch
    // only a worker whose parent they are.
    g_pRawModuleCalcThread = new CRawModuleCalcThread(request, this);
    // Connected before the start so that the signal cannot be missed, and queued so that the slot
    // runs in the GUI thread's event loop.
    connect(g_pRawModuleCalcThread, &QThread::finished, this, &CRawModuleLabel::OnCalcFinished,
            Qt::QueuedConnection);
    g_pRawModuleCalcThread->start(QThread::InheritPriority);
}

void CRawModuleLabel::OnCalcFinished()
{
    bool ran = false;
    if (g_pRawModuleCalcThread && g_pRawModuleCalcThread->parent() == this) {
        // finished() is emitted just before the thread really ends, so wait() is still needed
        // before the delete.
        g_pRawModuleCalcThread->wait();
        g_pRawModuleCalcThread->m_results.collect();
        ran = g_pRawModuleCalcThread->HasRun();
        delete g_pRawModuleCalcThread;
        g_pRawModuleCalcThread = nullptr;
        g_pCalcSeries = nullptr;
    }
    // Cleared even when the worker did not run, so a failed computation is not repeated until the
    // next restart.
    m_bCalcPending = false;
    m_bShowSpinner = false;
    m_bCalculating = false;
    // A worker that did not run left the result buffer as it was: showing it would
    // pass an old or empty picture off as the new result.
    if (ran) {
        SetBuffer(m_Result);
        m_iShown = 2;
    }
    if (g_pRawModule) {
        g_pRawModule->m_pBusy.reset();
        g_pRawModule->EndCapture();
    }
    // Sent last: the worker pointer is null and the capture released by now, so a receiver can
    // start the next computation from within the signal.
    emit SigUpdate(false, false);
}

void CRawModuleLabel::SetBuffer(const SRawModuleBuffer& buffer)
{
    if (!buffer.pData || buffer.iWidth <= 0 || buffer.iHeight <= 0)
        return;
    try {
        // If memory runs out the label keeps its old pixmap. The data pointer is fetched only
        // after this call, since resizing may move the buffer.
        g_RawModuleDisplayBuffer.Resize(uint32_t(buffer.iWidth) * uint32_t(buffer.iHeight));
    } catch (const std::bad_alloc&) {
        IExposure::ReportOutOfMemory();
        return;
    }
    ARGB32* display = reinterpret_cast<ARGB32*>(g_RawModuleDisplayBuffer.Data());
    MP_UI_ConvertRGB48ToARGB32(buffer.iWidth, buffer.iHeight, buffer.pData, display);
    const QImage image(reinterpret_cast<const uchar*>(display), buffer.iWidth, buffer.iHeight,
                       qsizetype(buffer.iWidth) * 4, QImage::Format_ARGB32);
    CThreadSafePixmap pixmap(&image);
    setPixmap(pixmap.pixmap);
    // Comes after setPixmap() because the large view's zoom reset needs the size of the new
    // picture.
    OnImageSet(buffer);
}

void CRawModuleLabel::ClearPixmap() { setPixmap(QPixmap()); }

void CRawModuleLabel::OnProgressTimeout()
{
    // Not starting the timer again is what ends the animation.
    if (!m_bCalcPending)
        return;
    if (!m_pDelayTimer->isActive()) {
        m_bShowSpinner = true;
        // The step counts down because the dots are numbered counterclockwise, so the white dot
        // travels clockwise. Sixteen steps of 100 ms make a turn of about 1.6 seconds.
        m_iSpinnerStep = GUI::Wrap(m_iSpinnerStep - 1, 0, 15);
    }
    m_pStepTimer->start();
    update();
}

void CRawModuleLabel::paintEvent(QPaintEvent*)
{
    if (!m_bShowSpinner)
        return;
    const float R = m_bSmall ? 24.0f : 40.0f;
    const float r = m_bSmall ? 3.0f : 5.0f;
    const QRect c = contentsRect();
    const float x = float(c.left());
    const float y = float(c.top());
    const float w = float(c.right() - c.left() + 1);
    const float h = float(c.bottom() - c.top() + 1);
    // The ring must fit with its dots: a thumbnail needs 54 pixels (2 x 27) on the shorter side,
    // the large view 90.
    if (r + R > std::min(w, h) / 2.0f)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(x + w / 2.0f, y + h / 2.0f);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    for (int i = 0; i < 16; ++i) {
        // Sixteen dots are 22.5 degrees apart. The sine is subtracted because y grows downwards,
        // so dot 4, at 90 degrees, sits above the centre.
        const double a = double(i) * 22.5 * M_PI / 180.0;
        const QPointF p(centre.x() + R * std::cos(a), centre.y() - R * std::sin(a));
        painter.setBrush(i == m_iSpinnerStep ? Qt::white : Qt::black);
        painter.drawEllipse(p, r, r);
    }
    // The ring appears only while this label's worker runs, not while it waits for another's, and
    // lies inside the dots with a radius of 30.
    if (m_bCalculating && !m_bSmall && R > 10.0f)
        DrawProgress(painter, int(R) - 10);
}

void CRawModuleLabel::DrawProgress(QPainter& painter, int radius)
{
    // Progress as a fraction becomes degrees, so 0.25 gives 90.
    const int a = int(MP_UI_GetProgress() * 360.0f);
    const QRect c = contentsRect();
    const int cx = (c.left() + c.right()) / 2;
    const int cy = (c.top() + c.bottom()) / 2;
    const QRect outer(QPoint(cx - radius, cy - radius), QPoint(cx + radius + 1, cy + radius + 1));
    const QRect inner(QPoint(cx - radius + 6, cy - radius + 6), QPoint(cx + radius - 5, cy + radius - 5));
    painter.save();
    QPainterPath clip;
    clip.addRect(outer);
    QPainterPath hole;
    hole.addEllipse(inner);
    // Cutting out the inner ellipse turns the filled shapes below into a ring and leaves the
    // picture visible in the middle.
    painter.setClipPath(clip.subtracted(hole));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawEllipse(outer);
    if (a > 1) {
        painter.setPen(Qt::white);
        painter.setBrush(Qt::white);
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // start of 1440 is the top and the negative span runs clockwise, so 90 degrees ends at
        // three o'clock.
        painter.drawPie(outer, 90 * 16, -a * 16);
    }
    // The outlines are two pixels wide and would be cut along the edges of the clip.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(outer);
    painter.drawEllipse(inner);
    painter.restore();
}
