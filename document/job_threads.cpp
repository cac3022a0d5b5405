/*
 * Runs picture jobs such as alignment, cropping, weight-map painting and buffer files on threads.
 * A caller makes a CAlignmentThreadPool, gets a job from AddJob, fills in its fields, calls Run
 * and reads the results from the job while the pool still exists, because the pool deletes its
 * jobs. On its thread, a job picks its work by m_eJob and passes it to the HDR operators, the
 * host, the project-file services or the exposure. Picture and map buffers are worked on through
 * the caller's pointers, so jobs running at the same time must not write to the same buffer.
 */
#include "document/job_threads.h"

#include "document/document_log.h"
#include "document/engine_bridge.h"
#include "document/exposure.h"
#include "document/services.h"
#include "document/thread_waves.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace Document;

// ---------------------------------------------------------------- one job

void CAlignmentThread::ResetRectangle()
{
    // The rectangle starts as the whole picture: a 6000 by 4000 job gets 0, 0, 6000, 4000. The
    // scroll, rotate and zoom alignments take pointers to these four fields, so they must be set
    // before each such job.
    m_iLeft = 0;
    m_iTop = 0;
    m_iRight = m_iWidth;
    m_iBottom = m_iHeight;
}

// Rescales the full picture into the existing preview buffer, and the manual weight map into its
// own preview when both maps exist. A null exposure or missing HDR operators leave m_iResult as it
// was, so the weight preview can be skipped without a sign in the result.
void CAlignmentThread::RebuildPreview()
{
    CExposure* e = m_pExposure;
    if (!e)
        return;
    ZoomPicture(e->m_iWidthPrev, e->m_iHeightPrev, e->m_iWidth, e->m_iHeight, e->m_pImage, e->m_pImagePrev);
    // TODO(weight-map resize): needs the HDR operators' MP_ResizeWeightMap.
    if (IHdrOperators* hdr = HdrOperators())
        if (e->m_pManualWeightMap && e->m_pManualWeightMapPrev)
            hdr->resizeWeightMap(float(e->m_iWidthPrev), float(e->m_iHeightPrev), float(e->m_iWidthPrev),
                                 float(e->m_iWidth), float(e->m_iHeight), 0.0f, 0.0f, float(e->m_iWidth),
                                 float(e->m_iHeight), e->m_pManualWeightMap, e->m_pManualWeightMapPrev);
}

// Writes the exposure's picture and manual weight map to two files. Failures are added to
// m_iResult with |=, so a picture that fails does not stop the weight map from being written, and
// a later success does not clear an earlier failure.
void CAlignmentThread::SaveSideFiles()
{
    CExposure* e = m_pExposure;
    ISeriesServices* files = SeriesServices();
    if (!e || !files) { // the project-file code is installed at start-up
        m_iResult |= JOB_NOT_AVAILABLE;
        return;
    }
    // The product is taken in 64 bits because the byte counts below outgrow an int: 30000 by 20000
    // is 600,000,000 pixels, which at 6 bytes each makes 3,600,000,000 bytes.
    const qint64 pixels = qint64(e->m_iWidth) * e->m_iHeight;
    // Both files are tried; the first that fails tells the user why.
    const auto write = [&](const void* data, qint64 size, const QString& path) {
        QString reason;
        // writeBufferFile returns true on failure, while readBufferFile, used for loading, returns
        // true on success. Mixing up the two turns the result around.
        const bool failed = files->writeBufferFile(data, size, path, &reason);
        if (failed && m_strError.isEmpty())
            m_strError = reason;
        m_iResult |= int(failed);
    };
    // A synthetic exposure has only its weight map saved. LoadSideFiles makes the same test, so
    // the two must stay alike.
    if (!e->m_bSynthetic) {
        if (MP_UI_GetCompression()) {
            // The transform is lossy, so it works on a copy: the live picture never
            // takes the decoded data back.
            IHdrOperators* hdr = HdrOperators();
            // With nothrow, a lack of memory gives a null pointer, which becomes a failed result
            // instead of an exception leaving the thread's run().
            std::unique_ptr<RGB48[]> copy(new (std::nothrow) RGB48[size_t(pixels)]);
            if (!hdr || !copy || !e->m_pImage) {
                m_iResult |= hdr ? 1 : JOB_NOT_AVAILABLE;
            } else {
                // Six bytes a pixel are three 16-bit channels. The encoder works in place and the
                // file keeps this full size, which is why loading can read pixels * 6 bytes
                // whether or not the data is encoded.
                std::memcpy(copy.get(), e->m_pImage, size_t(pixels) * 6);
                // A copy that could not be encoded is not written: the file would
                // otherwise claim an encoding it does not hold.
                if (hdr->encodeExposureBuffer(reinterpret_cast<uint16_t*>(copy.get()), e->m_iWidth, e->m_iHeight,
                                              files->saveMode()) != 0)
                    m_iResult |= 1;
                else
                    write(copy.get(), pixels * 6, m_strImageFile);
            }
        } else {
            write(e->m_pImage, pixels * 6, m_strImageFile);
        }
    }
    // Two bytes a pixel, and outside the synthetic test: every exposure that gets this far has its
    // weight map written, even after the picture failed.
    write(e->m_pManualWeightMap, pixels * 2, m_strWeightFile);
}

// Reads back what SaveSideFiles wrote, straight into the exposure's own buffers. Those must
// already be allocated for the full picture size, since only their pointers are handed over. A
// picture that fails to load does not keep the weight map from being read.
void CAlignmentThread::LoadSideFiles()
{
    CExposure* e = m_pExposure;
    ISeriesServices* files = SeriesServices();
    if (!e || !files) {
        m_iResult |= JOB_NOT_AVAILABLE;
        return;
    }
    const qint64 pixels = qint64(e->m_iWidth) * e->m_iHeight;
    if (!e->m_bSynthetic) {
        // A side file that cannot be read is recorded and never decoded.
        if (files->readBufferFile(e->m_pImage, pixels * 6, m_strImageFile)) {
            // Whether to decode follows the current compression setting, not anything looked up in
            // the file here. The setting and the save mode must therefore be the same as when the
            // file was saved.
            if (MP_UI_GetCompression()) {
                if (IHdrOperators* hdr = HdrOperators()) {
                    if (hdr->decodeExposureBuffer(reinterpret_cast<uint16_t*>(e->m_pImage), e->m_iWidth,
                                                  e->m_iHeight, files->saveMode()) != 0)
                        m_iResult |= 1;
                } else {
                    m_iResult |= JOB_NOT_AVAILABLE;
                }
            }
        } else {
            m_iResult |= 1;
        }
    }
    if (!files->readBufferFile(e->m_pManualWeightMap, pixels * 2, m_strWeightFile))
        m_iResult |= 1;
}

void CAlignmentThread::run()
{
    // Declared first, so it is the last local to be destroyed, after the switch has stored its
    // results in the fields. This holds for every way out of run(), and new code should keep it on
    // top.
    const Document::CThreadResults::Publisher publish(m_results);
    IHdrOperators* hdr = HdrOperators();
    const int w = m_iWidth, h = m_iHeight;
    // Jobs whose routine belongs to an operator family that is not part of this build
    // report JOB_NOT_AVAILABLE.
    auto needHdr = [&]() {
        // This assigns rather than adds, so missing operators replace whatever m_iResult held
        // before.
        if (!hdr)
            m_iResult = JOB_NOT_AVAILABLE;
        return hdr != nullptr;
    };
    switch (m_eJob) {
    case eJOB_ALIGN_SCROLL:
        ResetRectangle();
        if (needHdr())
            m_iResult = hdr->alignScroll(m_pWork, m_pImage1, m_pImage2, w, h, m_fSearch1, m_fSearch2,
                                         &m_fImprovement, &m_fImprovement2, &m_iLeft, &m_iTop, &m_iRight,
                                         &m_iBottom, m_pReferenceBitmap);
        break;
    case eJOB_ALIGN_DETAIL:
        if (needHdr())
            m_iResult = hdr->alignDetail(m_pWork, m_pImage1, m_pImage2, w, h, m_iAlignParam1, m_fSearch1, m_fSearch2,
                                         m_iGrid, m_fThreshold, &m_fImprovement, &m_fImprovement2,
                                         m_pReferenceBitmap);
        break;
    case eJOB_ALIGN_MICRO:
        if (needHdr())
            m_iResult = hdr->alignMikro(m_pWork, m_pImage1, m_pImage2, w, h, m_iAlignParam1, &m_fImprovement,
                                        &m_fImprovement2, m_pReferenceBitmap);
        break;
    case eJOB_CROP:
        if (m_pExposure)
            m_pExposure->Crop(m_iLeft, m_iTop, m_iRight, m_iBottom, false);
        break;
    case eJOB_BUILD_PREVIEW:
    case eJOB_REBUILD_PREVIEW:
        RebuildPreview();
        break;
    case eJOB_BLUR_WEIGHTS:
        if (needHdr())
            m_iResult = hdr->linBlurHorVer(w, h, reinterpret_cast<const uint16_t*>(m_pImage1),
                                           reinterpret_cast<uint16_t*>(m_pImage2), m_pParams);
        break;
    // Row jobs work on the range m_iFirstRow to m_iLastRow of the work described by m_pRowJob. The
    // operators return nothing here, so m_iResult changes only when they are missing.
    case eJOB_FUSION_ROWS:
        if (needHdr())
            hdr->weightedFusionRows(m_pRowJob, m_iFirstRow, m_iLastRow);
        break;
    case eJOB_DEGHOST_BLUR:
        if (needHdr()) {
            // The box blurs run their passes as row tasks on the engine's pool: an
            // engine step, one at a time.
            MP_EngineLock lock;
            // The map is both source and target. The engine lock is held until the closing brace,
            // so other work that takes the lock waits for the whole blur.
            hdr->boxBlur16s(w, h, m_pMap, m_pMap, m_pParams, MP_UI_GetDeGhostPanorama() == 1);
        }
        break;
    case eJOB_DEGHOST_WEIGHTS:
        if (needHdr())
            m_iResult = hdr->deGhostWeightMap(m_iWidth2, m_iHeight2, w, h, m_pImage2, m_pReferenceBitmap, m_pMap2,
                                              m_pMap, m_fMapFactor);
        break;
    case eJOB_ADJUST_EXPOSURE:
        if (needHdr())
            m_iResult = hdr->adjustExposureToLuminance(w, h, m_iWidth2, m_iHeight2, m_fLuminance1, m_fLuminance2,
                                                       m_pImage1, m_pImage2, m_pImage3, m_pImage4);
        break;
    case eJOB_SMOOTH_BRUSH:
        if (needHdr()) {
            hdr->smoothWeightBrush(w, h, m_fBrushX, m_fBrushY, m_pMap, m_fBrushRadius);
            // A panorama joins at its left and right edges, so the brush is applied again one
            // picture width to either side. With a width of 1000, a brush at 990 and a radius of
            // 30, the pass at -10 reaches columns 0 to 20, while the one at 1990 touches nothing.
            // The operator therefore has to accept centres outside the picture.
            if (MP_UI_GetDeGhostPanorama() == 1) {
                hdr->smoothWeightBrush(w, h, m_fBrushX - w, m_fBrushY, m_pMap, m_fBrushRadius);
                hdr->smoothWeightBrush(w, h, m_fBrushX + w, m_fBrushY, m_pMap, m_fBrushRadius);
            }
        }
        break;
    case eJOB_PAINT_BRUSH:
        if (needHdr()) {
            hdr->paintWeightBrush(w, h, m_fBrushX, m_fBrushY, m_pMap, m_fBrushRadius, m_fBrushStrength);
            // The same wrap as for smoothing: a stroke across one edge goes on at the opposite
            // one, with unchanged radius and strength.
            if (MP_UI_GetDeGhostPanorama() == 1) {
                hdr->paintWeightBrush(w, h, m_fBrushX - w, m_fBrushY, m_pMap, m_fBrushRadius, m_fBrushStrength);
                hdr->paintWeightBrush(w, h, m_fBrushX + w, m_fBrushY, m_pMap, m_fBrushRadius, m_fBrushStrength);
            }
        }
        break;
    case eJOB_RESIZE_WEIGHTS:
        // The order of the tests decides what is reported: without an exposure the result stays
        // untouched, missing operators give JOB_NOT_AVAILABLE, and a missing map is skipped
        // silently.
        if (m_pExposure && needHdr() && m_pExposure->m_pManualWeightMap && m_pExposure->m_pManualWeightMapPrev) {
            CExposure* e = m_pExposure;
            hdr->resizeWeightMap(float(e->m_iWidthPrev), float(e->m_iHeightPrev), float(e->m_iWidthPrev),
                                 float(e->m_iWidth), float(e->m_iHeight), 0.0f, 0.0f, float(e->m_iWidth),
                                 float(e->m_iHeight), e->m_pManualWeightMap, e->m_pManualWeightMapPrev);
        }
        break;
    case eJOB_SAVE_SIDE_FILES:
        SaveSideFiles();
        break;
    case eJOB_LOAD_SIDE_FILES:
        LoadSideFiles();
        break;
    case eJOB_ROTATE_LEFT:
        if (m_pExposure)
            m_pExposure->RotateLeft();
        break;
    case eJOB_ROTATE_RIGHT:
        if (m_pExposure)
            m_pExposure->RotateRight();
        break;
    case eJOB_MIRROR:
        if (m_pExposure)
            m_pExposure->Mirror();
        break;
    case eJOB_FLIP:
        if (m_pExposure)
            m_pExposure->Flip();
        break;
    case eJOB_LUMINANCE_MAP_ROWS:
        if (needHdr())
            hdr->luminanceMapRows(m_pRowJob, m_iFirstRow, m_iLastRow);
        break;
    case eJOB_ALIGN_ROTATE:
        // Reset ahead of the operator check, so the rectangle is the whole picture even when the
        // alignment cannot run. This job passes a fixed 0.1 after m_fSearch1, so m_fSearch2 has no
        // effect on it.
        ResetRectangle();
        if (needHdr())
            m_iResult = hdr->alignRotate(m_iAlignParam2, m_pWork, m_pImage1, m_pImage2, w, h, m_iAlignParam1,
                                         m_fSearch1, 0.1f, m_fThreshold, &m_fImprovement, &m_fImprovement2, &m_iLeft,
                                         &m_iTop, &m_iRight, &m_iBottom, m_pReferenceBitmap);
        break;
    case eJOB_ALIGN_ZOOM:
        ResetRectangle();
        if (needHdr())
            m_iResult = hdr->alignZoom(m_iAlignParam2, m_pWork, m_pImage1, m_pImage2, w, h, m_iAlignParam1,
                                       m_fSearch1, 0.1f, m_fThreshold, &m_fImprovement, &m_fImprovement2, &m_iLeft,
                                       &m_iTop, &m_iRight, &m_iBottom, m_pReferenceBitmap);
        break;
    case eJOB_WEIGHT_COMBINE_ROWS:
        if (needHdr())
            hdr->weightCombineRows(m_pRowJob, m_iFirstRow, m_iLastRow, m_iRowExtra);
        break;
    case eJOB_CROP_AND_PREVIEW:
        if (m_pExposure)
            m_pExposure->Crop(m_iLeft, m_iTop, m_iRight, m_iBottom, true);
        break;
    case eJOB_LOAD_BITMAP:
        if (IHost* host = Host())
            m_pLoadedBitmap = host->loadImageToFiBitmap(m_strFile, &m_fLoadedLuminance);
        else
            m_iResult = JOB_NOT_AVAILABLE;
        break;
    case eJOB_ALIGN_SCROLL_ROTATE_ZOOM:
        // Reset once for all three steps: rotation receives the rectangle as scrolling left it,
        // and zoom as rotation left it. A reset in between would lose the earlier steps' borders.
        ResetRectangle();
        if (needHdr()) {
            m_iResult = hdr->alignScroll(m_pWork, m_pImage1, m_pImage2, w, h, m_fSearch1, m_fSearch2,
                                         &m_fImprovement, &m_fImprovement2, &m_iLeft, &m_iTop, &m_iRight,
                                         &m_iBottom, m_pReferenceBitmap);
            m_iResult = hdr->alignRotate(m_iAlignParam2, m_pWork, m_pImage1, m_pImage2, w, h, m_iAlignParam1,
                                         m_fSearch1, 0.1f, m_fThreshold, &m_fImprovement, &m_fImprovement2, &m_iLeft,
                                         &m_iTop, &m_iRight, &m_iBottom, m_pReferenceBitmap);
            m_iResult = hdr->alignZoom(m_iAlignParam2, m_pWork, m_pImage1, m_pImage2, w, h, m_iAlignParam1,
                                       m_fSearch1, 0.1f, m_fThreshold, &m_fImprovement, &m_fImprovement2, &m_iLeft,
                                       &m_iTop, &m_iRight, &m_iBottom, m_pReferenceBitmap);
        }
        break;
    case eJOB_WRITE_BUFFER:
        if (ISeriesServices* files = SeriesServices())
            m_iResult |= int(files->writeBufferFile(m_pWork, qint64(m_iBytesPerPixel) * h * w, m_strFile, nullptr));
        else
            m_iResult |= JOB_NOT_AVAILABLE;
        break;
    case eJOB_READ_BUFFER:
        if (ISeriesServices* files = SeriesServices())
            files->readBufferFile(m_pWork, qint64(m_iBytesPerPixel) * h * w, m_strFile);
        else
            m_iResult = JOB_NOT_AVAILABLE;
        break;
    case eJOB_SAVE_JPEG:
        if (IHost* host = Host())
            host->saveBufferAsJpeg(m_strImageFile, m_pImage1, 90, w, h);
        else
            m_iResult = JOB_NOT_AVAILABLE;
        break;
    default: // eJOB_NONE and unknown codes do nothing
        break;
    }
}

// ---------------------------------------------------------------- the pool

CAlignmentThreadPool::CAlignmentThreadPool(int requested)
{
    // The limit is fixed when the pool is made, so a later change of the setting does not reach
    // it. A request of 0 becomes 1, and one above JOB_POOL_MAX_THREADS is cut to it.
    m_iLimit = MP_UI_GetParallelExposures() ? std::clamp(requested, 1, JOB_POOL_MAX_THREADS) : 1;
}

CAlignmentThreadPool::~CAlignmentThreadPool()
{
    for (CAlignmentThread* t : m_vecThreads) {
        // Destroying a QThread that still runs is fatal, so each one is waited for first; for a
        // finished or never started thread wait() returns at once. Pointers handed out by AddJob
        // are dangling after this.
        t->wait();
        delete t;
    }
    m_vecThreads.clear();
}

int CAlignmentThreadPool::JobsForPicture(int width, int height, int bytesPerPixel)
{
    // TODO(HDR operators): without the memory estimate jobs run one at a time.
    IHdrOperators* hdr = HdrOperators();
    // An estimate of 0 still gives one job, so a picture too large for the estimate is worked on
    // rather than refused.
    const int count = hdr ? std::clamp(hdr->maxParallelJobs(width, height, bytesPerPixel), 1, JOB_POOL_MAX_THREADS) : 1;
    Log(QString("Using up to %1 threads at 32BIT").arg(count));
    return count;
}

CAlignmentThread* CAlignmentThreadPool::AddJob(EAlignmentJob code)
{
    // The job is only created and queued here, not started. The caller fills in its fields before
    // Run and must not delete it.
    auto* t = new CAlignmentThread;
    t->m_eJob = code;
    m_vecThreads.append(t);
    return t;
}

void CAlignmentThreadPool::Run()
{
    // Both per-thread callbacks are empty: the pool neither prepares a job nor collects from it,
    // and the results stay in the job's fields for the caller.
    RunInWaves(m_vecThreads, m_iLimit, [](CAlignmentThread*) {}, [](CAlignmentThread*) {});
}
