// The chain object, its queries and the two module-level result buffers.

#include "chain/post_processing.h"

#include "document/buffers.h"
#include "document/document_log.h"
#include "document/engine_bridge.h"
#include "document/exposure.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "gui/kit/progress.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Answers questions about a chain's entries and holds the picture memory that runs work in. The
// three blocks are shared by every chain object, not owned by one. InitBuffer has to fill the main
// or the preview buffer before the getters and pixmap functions have a picture to give, and a
// later InitBuffer for the same buffer replaces that picture. No lock guards the blocks, so a call
// that resizes or frees one must not overlap with a reader. The step queries use the engine's
// answers about a kernel to tell on which side the neighbouring work runs.
struct SResultBuffer {
    RGB48* pixels = nullptr;
    QSize size{0, 0};
};
SResultBuffer g_result;        // main result buffer
SResultBuffer g_previewResult; // preview result buffer
// The unprocessed copy of a run: kept between runs, because a fresh block of a
// picture's size costs a page fault every few kilobytes on each run.
RGB48* g_unprocessed = nullptr;
size_t g_unprocessedBytes = 0;

// A key without a translation comes back unchanged, so untranslated names still show as text.
QString translate(const char* context, const QString& key)
{
    const QByteArray k = key.toUtf8();
    return QCoreApplication::translate(context, k.constData());
}

int forcedToCPU(const QString& kernel)
{
    const QByteArray name = kernel.toLatin1();
    return MP_isKernelForceCPU(name.constData());
}

} // namespace

CPostProcessing::CPostProcessing() = default;
CPostProcessing::~CPostProcessing() = default;

// Only stores the values; the recalculation flags stay as they are.
void CPostProcessing::SetStructureDetection(int type, float smoothing, float strength1, float strength2,
                                            float strength3, float strength4, bool show, int colour1, int colour2,
                                            int colour3, int colour4)
{
    m_iStructureType = type;
    m_fStructureSmoothing = smoothing;
    m_afStructureStrength[0] = strength1;
    m_afStructureStrength[1] = strength2;
    m_afStructureStrength[2] = strength3;
    m_afStructureStrength[3] = strength4;
    m_bShowStructure = show;
    m_aiStructureColor[0] = colour1;
    m_aiStructureColor[1] = colour2;
    m_aiStructureColor[2] = colour3;
    m_aiStructureColor[3] = colour4;
}

uint32_t CPostProcessing::GetTimeStamp()
{
    // Seconds since 1970 fit an unsigned 32-bit value until the year 2106.
    return static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch());
}

QString CPostProcessing::GetDisplayName() const
{
    // A user's own preset name is shown exactly as typed; looking it up could swap it for the
    // translation of a built-in name.
    if (m_strCategory == QLatin1String("user"))
        return m_strDisplayName;
    return translate("PPPreset", m_strDisplayName);
}

QString CPostProcessing::GetCategoryAndName() const
{
    if (m_strCategory.isEmpty())
        return GetDisplayName();
    return translate("PPPresetCategory", m_strCategory) + QLatin1Char(' ') + GetDisplayName();
}

// ---------------------------------------------------------------- queries

int CPostProcessing::GetLayerState(int i) const
{
    // 4 stands for "no blend parameter"; an index outside the chain and an entry without
    // parameters give it too.
    if (i < 0 || i >= m_vOperators.size() || m_vOperators[i].vParameters.isEmpty())
        return 4;
    int state = 4;
    for (const SPPParameter& p : m_vOperators[i].vParameters) {
        if (p.eType == eCOMBO) {
            // The combo assigns while geometry adds a bit, so the combo must come before the
            // geometry parameter for both to show. Mode 5 plus a used geometry set gives 1 | 2 =
            // 3; geometry without a combo gives 4 | 2 = 6. The cast truncates, so a mode of 0.9
            // counts as 0.
            state = static_cast<int>(p.pfValues[0]) != 0 ? 1 : 0;
        } else if (p.eType == eGEO) {
            // Each set takes eight values and the first is its direction; one non-zero direction
            // settles the answer.
            for (int set = 0; set < MP_GEOMETRY_SETS; ++set)
                if (p.pfValues[8 * set] != 0.0f) {
                    state |= 2;
                    break;
                }
        }
    }
    return state;
}

bool CPostProcessing::OperatorHasEffect(const SPPOperator& entry)
{
    MP_Params params;
    // Rows the entry has no parameter for must read as 0, because the engine judges the whole
    // block. Parameters beyond MP_PARAM_ROWS are left out of the judgement.
    std::memset(&params, 0, sizeof(params));
    const int rows = std::min<int>(int(entry.vParameters.size()), MP_PARAM_ROWS);
    for (int k = 0; k < rows; ++k)
        std::memcpy(params.p[k], entry.vParameters[k].pfValues, sizeof(params.p[k]));
    const QByteArray name = entry.strKernel.toLatin1();
    return MP_isKernelEffective(name.constData(), &params) != 0;
}

bool CPostProcessing::PreviousStepOnCPU(int i) const
{
    // Walks back to the nearest step that really runs. The start is clamped: with 3 entries, i = 7
    // begins at entry 2, and i = 0 skips the loop.
    for (int k = std::min(i, int(m_vOperators.size())) - 1; k >= 0; --k) {
        const SPPOperator& e = m_vOperators[k];
        if (!e.bActive)
            continue;
        // An entry's steps run as local contrast, kernel, black and white point. Looking
        // backwards, the last of them is met first, so these tests must stay in reverse order.
        if (e.bCalcBW)
            return forcedToCPU(QStringLiteral("MP_calcPixelbwpoint")) == 1;
        if (OperatorHasEffect(e))
            return forcedToCPU(e.strKernel) == 1;
        if (e.iprecalcSmooth > 0)
            return forcedToCPU(QStringLiteral("MP_calcPixelLocalContrast")) == 1;
    }
    // With no earlier step the picture counts as being in CPU memory.
    return true;
}

bool CPostProcessing::NextStepOnCPU(int i) const
{
    // The forward twin of PreviousStepOnCPU: a negative i starts at entry 0, and each entry's
    // steps are tested in running order, local contrast first.
    for (int k = std::max(i + 1, 0); k < m_vOperators.size(); ++k) {
        const SPPOperator& e = m_vOperators[k];
        if (!e.bActive)
            continue;
        if (e.iprecalcSmooth > 0)
            return forcedToCPU(QStringLiteral("MP_calcPixelLocalContrast")) == 1;
        if (OperatorHasEffect(e))
            return forcedToCPU(e.strKernel) == 1;
        if (e.bCalcBW)
            return forcedToCPU(QStringLiteral("MP_calcPixelbwpoint")) == 1;
    }
    return true;
}

// ---------------------------------------------------------------- result buffers

bool CPostProcessing::InitBuffer(const RGB48* source, const QSize& sourceSize, const QSize& box, bool preview)
{
    const double start = MP_GetTicks();
    const int sw = sourceSize.width(), sh = sourceSize.height();
    // Rejected before the buffer is touched, so an earlier picture survives a bad call.
    if (!source || sw <= 0 || sh <= 0)
        return false;
    int fw = box.width(), fh = box.height();
    FitSizeIntoBox(fw, fh, sw, sh);
    // A side that comes out as 0 is raised to 1, since a buffer without pixels could not be
    // filled.
    if (fw < 1)
        fw = 1;
    if (fh < 1)
        fh = 1;

    SResultBuffer& buffer = preview ? g_previewResult : g_result;
    // With an unchanged size the block is overwritten in place and pointers from the getters stay
    // good. Any other size frees it, so callers must fetch the pointer again after each call.
    if (!buffer.pixels || buffer.size != QSize(fw, fh)) {
        // The old block goes first, so the two never need memory at the same time; the old picture
        // is lost even if the new block cannot be had. The count is multiplied in 64 bits because
        // 50000 x 50000 already exceeds an int.
        Document::FreeBuffer(buffer.pixels);
        // On huge pages, which the banded copy below faults in on every thread at once.
        buffer.pixels = Document::NewBuffer<RGB48>(qint64(fw) * fh);
        if (!buffer.pixels) {
            // The program keeps running: the buffer stays null, which Process refuses,
            // so the user can save the project instead of losing it.
            buffer.size = QSize(0, 0);
            const QString text =
                QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung.");
            std::printf("%s: %s\n",
                        QCoreApplication::translate("IExposure", "Kritischer Fehler").toLocal8Bit().constData(),
                        text.toLocal8Bit().constData());
            std::fflush(stdout);
            HDRProgressThread::message(0, text, 2);
            return false;
        }
    }
    Document::ZoomPictureMT(fw, fh, sw, sh, source, buffer.pixels);
    std::printf("CPostProcessing::InitBuffer - PreScale: %f\n", MP_GetElapsedMs(start));
    std::fflush(stdout);
    buffer.size = QSize(fw, fh);
    return true;
}

RGB48* CPostProcessing::GetResultBuffer() { return g_result.pixels; }
QSize CPostProcessing::GetResultSize() { return g_result.size; }
RGB48* CPostProcessing::GetPreviewResultBuffer() { return g_previewResult.pixels; }
QSize CPostProcessing::GetPreviewResultSize() { return g_previewResult.size; }

QPixmap CPostProcessing::GetResultPixmap(bool measureFrame, bool preview)
{
    const SResultBuffer& buffer = preview ? g_previewResult : g_result;
    // An empty buffer returns before the frame colour is touched, so the last colour stays.
    if (!buffer.pixels)
        return QPixmap();
    const int w = buffer.size.width(), h = buffer.size.height();
    QPixmap pixmap = BufferToPixmap(buffer.pixels, w, h, w, h);
    if (measureFrame && !pixmap.isNull()) {
        const qint64 pixels = qint64(pixmap.width()) * pixmap.height();
        // Measured on the display pixels, after BufferToPixmap has run, not on the 16-bit picture.
        // If no display buffer is given, the frame colour keeps its former value.
        if (const ARGB32* display = DisplayBuffer(pixels)) {
            unsigned char r = 0, g = 0, b = 0;
            MP_UI_GetBorderColor(pixmap.width(), pixmap.height(), display, &r, &g, &b);
            g_rgbFrameColor = SFrameColor{r, g, b};
        }
    } else {
        // Reached when no measuring was asked for and also when the pixmap came out null; both
        // fall back to a neutral dark grey.
        g_rgbFrameColor = SFrameColor{46, 46, 46};
    }
    return pixmap;
}

QPixmap CPostProcessing::GetResultHistogramPixmap(int displayWidth, int displayHeight, bool luminance, bool red,
                                                  bool green, bool blue, bool cumulative)
{
    // The histogram covers the main buffer only; the preview buffer has none.
    if (!g_result.pixels)
        return QPixmap();
    return BufferToHistogramPixmap(g_result.pixels, g_result.size.width(), g_result.size.height(), displayWidth,
                                   displayHeight, luminance, red, green, blue, cumulative);
}

RGB48* CPostProcessing::UnprocessedCopyBuffer(size_t bytes)
{
    // The block only grows: after a request for 60 MB, one for 40 MB gets the same block back. It
    // then still holds the former run's pixels, so the caller must not count on zeros.
    if (bytes > g_unprocessedBytes) {
        Document::FreeBuffer(g_unprocessed);
        g_unprocessed = static_cast<RGB48*>(Document::AllocateZeroed(bytes));
        // A failed allocation records 0 bytes, so the next request tries again instead of taking
        // the null block for a large one.
        g_unprocessedBytes = g_unprocessed ? bytes : 0;
    }
    return g_unprocessed;
}

void CPostProcessing::FreeResultBuffers()
{
    Document::FreeBuffer(g_unprocessed);
    // Without this reset a later, smaller request would pass the size test in
    // UnprocessedCopyBuffer and skip its allocation.
    g_unprocessedBytes = 0;
    Document::FreeBuffer(g_result.pixels);
    Document::FreeBuffer(g_previewResult.pixels);
}
