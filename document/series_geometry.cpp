// Crop, mirror, flip and rotation of every exposure of a series, and the previews that
// follow the preview-size setting.
#include "document/exposure_series.h"

#include "document/buffers.h"
#include "document/document_log.h"
#include "document/job_threads.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"

#include <cmath>
#include <cstring>

using namespace Document;

namespace {

// Fractions are cut off, not rounded: 799.6 becomes 799. The series' preview sizes and the
// comparison in RebuildPreviews both go through here, so equal settings give equal integers.
void PreviewSizeOf(int width, int height, int& pw, int& ph)
{
    float fw = 0.0f, fh = 0.0f;
    MP_UI_CalcPreviewSize(float(width), float(height), MP_UI_GetPreviewSize(), &fw, &fh, nullptr);
    pw = int(fw);
    ph = int(fh);
}

// Widened before multiplying, because 50000 x 50000 is already beyond a 32-bit int. A side of zero
// or less gives 0 pixels and not a negative count.
qint64 Pixels(int w, int h) { return (w > 0 && h > 0) ? qint64(w) * h : 0; }

} // namespace

// Right and bottom are exclusive. The rectangle is clamped first, so on a 4000 wide picture -20 to
// 5000 becomes 0 to 4000; if nothing remains, the series is left untouched. The return value is 0
// in both cases and does not tell them apart.
int CExposureSeries::Resize(int left, int top, int right, int bottom, bool rebuildPreview)
{
    const double start = Now();
    // A rectangle outside the picture or empty would make no sense of the sizes below.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_iWidth);
    bottom = std::min(bottom, m_iHeight);
    if (right <= left || bottom <= top)
        return 0;
    MP_UI_FreeTempBuffer();
    CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(m_iWidth, m_iHeight, 6));
    for (CExposure* e : m_vecExposures) {
        CAlignmentThread* t = pool.AddJob(rebuildPreview ? eJOB_CROP_AND_PREVIEW : eJOB_CROP);
        t->m_pExposure = e;
        t->m_iLeft = left;
        t->m_iTop = top;
        t->m_iRight = right;
        t->m_iBottom = bottom;
    }
    pool.Run();
    // Set from the clamped rectangle after the crop jobs; the result, display and preview sizes
    // that follow are derived from these two members.
    m_iWidth = right - left;
    m_iHeight = bottom - top;
    // The merged picture is not cropped but replaced by a buffer of the new size, so its content
    // has to come from the next calculation. The same holds for the preview result below.
    if (m_pImage) {
        FreeBuffer(m_pImage);
        m_pImage = NewBuffer<RGB48>(Pixels(m_iWidth, m_iHeight));
    }
    // The display buffer holds the new picture size (it grows on demand and never
    // shrinks below what is rendered).
    DisplayBuffer(Pixels(m_iWidth, m_iHeight));
    PreviewSizeOf(m_iWidth, m_iHeight, m_iWidthPrev, m_iHeightPrev);
    if (m_pImagePrev) {
        FreeBuffer(m_pImagePrev);
        m_pImagePrev = NewBuffer<RGB48>(Pixels(m_iWidthPrev, m_iHeightPrev));
    }
    Log(QString("CExposureSeries::Resize: %1 ms").arg(ElapsedMs(start)));
    return 0;
}

// Queues the same job for each exposure and swaps the sizes only afterwards. After a quarter turn
// 6000 x 4000 becomes 4000 x 6000; the pixel count stays the same, so the result buffers still
// fit, but their content is not turned here.
int CExposureSeries::Transform(EAlignmentJob job, const char* name, bool swapSizes)
{
    const double start = Now();
    MP_UI_FreeTempBuffer();
    CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(m_iWidth + 20, m_iHeight + 20, 6));
    for (CExposure* e : m_vecExposures)
        pool.AddJob(job)->m_pExposure = e;
    pool.Run();
    LogTiming(ElapsedMs(start), name);
    if (swapSizes) {
        std::swap(m_iWidth, m_iHeight);
        std::swap(m_iWidthPrev, m_iHeightPrev);
    }
    return 0;
}

int CExposureSeries::Mirror() { return Transform(eJOB_MIRROR, "Mirror", false); }
int CExposureSeries::Flip() { return Transform(eJOB_FLIP, "Flip", false); }
int CExposureSeries::RotateLeft() { return Transform(eJOB_ROTATE_LEFT, "RotateLeft", true); }
int CExposureSeries::RotateRight() { return Transform(eJOB_ROTATE_RIGHT, "RotateRight", true); }

// Renews buffers and sizes only. The caller has to fill the exposures' previews afterwards, as
// RebuildPreviews does with its jobs.
void CExposureSeries::UpdatePreviewSize()
{
    MP_UI_FreeTempBuffer();
    for (CExposure* e : m_vecExposures)
        e->ResizePreviewBuffers();
    PreviewSizeOf(m_iWidth, m_iHeight, m_iWidthPrev, m_iHeightPrev);
    if (m_pImagePrev) {
        FreeBuffer(m_pImagePrev);
        m_pImagePrev = NewBuffer<RGB48>(Pixels(m_iWidthPrev, m_iHeightPrev));
    }
}

void CExposureSeries::RebuildPreviews()
{
    // Previews are built from the full-size pictures, so a single exposure without one leaves all
    // previews as they are.
    for (const CExposure* e : m_vecExposures)
        if (!e->m_pImage)
            return;
    const int pw = m_iWidthPrev, ph = m_iHeightPrev;
    // Read before the preview size is worked out and put back afterwards, on the path without a
    // size change too.
    const float scaling = MP_UI_GetPreviewScalingFactor();
    const int mode = MP_UI_GetPreviewSizeMode();
    const QSize area = Host() ? Host()->previewAreaSize() : QSize();
    if (mode >= 1 && area.width() > 150 && area.height() > 150 && m_iWidth > 0 && m_iHeight > 0) {
        float fw = float(m_iWidth), fh = float(m_iHeight);
        // Both sides shrink by 0.1 percent per step, which keeps the aspect ratio, until the
        // picture fits with a margin of 10 pixels. A picture that already fits is not enlarged.
        // The area test above ensures that the loop ends at a usable size.
        while (!(int(fw) < area.width() - 10 && int(fh) < area.height() - 10)) {
            fw *= 0.999f;
            fh *= 0.999f;
        }
        // The mode divides each side before the area is taken. A fitted 1500 x 1000 gives 1.5
        // megapixels in mode 1 and 750 x 500 = 0.375 in mode 2; in mode 3 it would be about 0.17
        // and is raised to 0.3.
        const float megapixels =
            std::clamp(float(int(fh / float(mode))) * float(int(fw / float(mode))) / 1000000.0f, 0.3f, 2.5f);
        MP_UI_SetPreviewSize(megapixels);
        Log(QString("%1,%2 -> %3,%4").arg(area.width()).arg(area.height()).arg(int(fw)).arg(int(fh)));
    }
    int nw = 0, nh = 0;
    PreviewSizeOf(m_iWidth, m_iHeight, nw, nh);
    MP_UI_SetPreviewScalingFactor(scaling);
    if (nw == pw && nh == ph)
        return;
    Log("____________________________________________");
    Log(QString("Previews neu erzeugen: %1,%2 -> %3,%4").arg(pw).arg(ph).arg(nw).arg(nh));
    const double start = Now();
    UpdatePreviewSize();
    MP_Params r;
    std::memset(&r, 0, sizeof(r));
    const RGB48* master = nullptr;
    for (const CExposure* e : m_vecExposures)
        if (e->m_bMaster)
            master = e->m_pImage;
    CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(m_iWidth, m_iHeight, 0));
    for (CExposure* e : m_vecExposures) {
        // A synthetic exposure gets its full-size picture from the master again before its preview
        // job is added, since the preview is made from that picture. Without a master its present
        // pixels are used.
        if (e->m_bSynthetic && master) {
            r.p[0][0] = 0.5f;
            r.p[1][0] = e->m_fExposureValue;
            ExecuteKernel("MP_calcPixelReExposePicture", m_iWidth, m_iHeight, master, e->m_pImage, &r);
        }
        pool.AddJob(eJOB_BUILD_PREVIEW)->m_pExposure = e;
    }
    pool.Run();
    LogTiming(ElapsedMs(start), "build Preview exposure");
}
