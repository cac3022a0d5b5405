// The series result at preview and full size, calculated only when its inputs changed.
#include "document/exposure_series.h"

#include "document/buffers.h"
#include "document/document_log.h"
#include "document/engine_bridge.h"
#include "document/job_threads.h"
#include "document/services.h"
#include "engine/core/mp_detail_curve.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/operators/hdr/mp_weightmaps.h"
#include "gui/kit/progress.h"

#include <algorithm>
#include <cstring>

using namespace Document;

namespace {

// Start of the last calculation pass, for the "Time since last HDR" line; it outlives
// the series.
double g_lastPassStart = 0.0;

// StoreCalculationState and IsCalculationStateUnchanged both take their slot count from here, so
// they walk the snapshot arrays under the same limit as the merge record, which stops at
// BATCH_MAX_EXPOSURES too.
int SnapshotSlots(int count) { return std::min(count, BATCH_MAX_EXPOSURES); }

// The calculation's own log lines belong to the timing log: written only while it is on.
void LogDetail(const QString& line)
{
    if (MP_UI_GetLogOutput())
        Log(line);
}

// " - MP_buffer_size: " and the engine's scratch-buffer size, which two timing lines carry.
QString BufferSizeText() { return QStringLiteral(" - MP_buffer_size: %1").arg(MP_UI_GetTempBufferSize()); }

} // namespace

// Records the inputs that IsCalculationStateUnchanged compares. CalcHDR empties this record and
// does not fill it again itself, so the state has to be stored after a calculation for a later
// unforced call to find the inputs unchanged.
void CExposureSeries::StoreCalculationState()
{
    SCalculationState& s = m_lastCalculation;
    // Start from an empty record, so that slots beyond the present count do not keep pointers and
    // values from a longer series.
    s = SCalculationState();
    const int n = SnapshotSlots(GetExposureCount());
    for (int i = 0; i < n; ++i) {
        const CExposure* e = m_vecExposures[i];
        s.apExposures[i] = m_vecExposures[i];
        s.afAvgLuminance[i] = e->m_fAvgLuminance;
        s.afGlobalWeight[i] = e->m_fGlobalWeight;
        s.abActive[i] = e->m_bActive;
        s.abMaster[i] = e->m_bMaster;
        s.abSynthetic[i] = e->m_bSynthetic;
        s.afExposureValue[i] = e->m_fExposureValue;
    }
    s.strOperatorKernel = GetOperatorKernel();
    std::memcpy(s.afParams, m_afOperatorParams, sizeof(s.afParams));
}

// Compares slot by slot, so a reordered series counts as changed just as one with a replaced
// exposure does. Pixel contents and the picture size are not compared; an edit that moves none of
// the recorded values needs CalcHDR with force.
bool CExposureSeries::IsCalculationStateUnchanged() const
{
    const SCalculationState& s = m_lastCalculation;
    const int n = SnapshotSlots(GetExposureCount());
    for (int i = 0; i < n; ++i) {
        const CExposure* e = m_vecExposures[i];
        if (s.apExposures[i] != e || s.afAvgLuminance[i] != e->m_fAvgLuminance ||
            s.afGlobalWeight[i] != e->m_fGlobalWeight || s.abActive[i] != e->m_bActive ||
            s.abMaster[i] != e->m_bMaster || s.abSynthetic[i] != e->m_bSynthetic ||
            s.afExposureValue[i] != e->m_fExposureValue)
            return false;
    }
    if (s.strOperatorKernel != GetOperatorKernel())
        return false;
    // A bytewise comparison of the whole parameter block: 0.0 and -0.0 count as different, which
    // at worst costs one more calculation.
    return std::memcmp(s.afParams, m_afOperatorParams, sizeof(s.afParams)) == 0;
}

// The answer is worked out before the record is emptied; the other way round, reset would compare
// against the empty record and not against the last calculation.
bool CExposureSeries::NeedsRecalculation(bool reset)
{
    const bool needed = !IsCalculationStateUnchanged();
    if (reset)
        m_lastCalculation = SCalculationState();
    return needed;
}

// Runs the preview pass and then, outside preview mode, the full-size pass. False means either
// that nothing had changed or that the result buffers could not be allocated, so a caller cannot
// tell the two apart from the return value.
bool CExposureSeries::CalcHDR(bool force)
{
    // Remembered because panorama de-ghosting switches the engine to mode 1 for the calculation.
    // Each way out of this method must put the old value back.
    const int panorama = MP_UI_GetPanoramaMode();
    if (MP_UI_GetDeGhostPanorama() == 1)
        MP_UI_SetPanoramaMode(1);
    if (!force) {
        const bool unchanged = IsCalculationStateUnchanged();
        // Emptied once the comparison is done, whichever way it went. A forced call skips this
        // block and leaves the record as it was.
        m_lastCalculation = SCalculationState();
        if (unchanged) {
            // The engine's panorama mode is restored on this path too: it is engine-wide
            // state that later steps read.
            MP_UI_SetPanoramaMode(panorama);
            return false;
        }
    }
    MP_UI_SetCalculating(1);
    MP_UI_SetResponseCurvePoints(0);
    MP_UI_SetHDRWeightType(0);
    // A batch series is not the project: its merges leave the main window alone.
    IHost* host = m_bBatch ? nullptr : Host();
    if (host)
        host->markProjectChanged();

    // The clock starts before the previews are rebuilt and is not restarted between the passes.
    const double start = Now();
    HDRProgressThread::registerStage(3, false);
    HDRProgressThread::setTitle(Tr("ProgressWindowTitle", "Bildvorbereitung"));
    // Must come before the passes: it can change m_iWidthPrev and m_iHeightPrev and replace the
    // preview buffers, whose sizes and pointers the merge record copies below.
    RebuildPreviews();
    if (host)
        host->refreshPreviewOnce();
    MP_calcDetailCurve(RawDevelopmentSettings().fDeGhostBlend);

    // Kept because the loop overwrites the mode in each pass; the user's setting is put back after
    // the loop. In preview mode the single pass is both the first and the last one.
    const bool previewMode = PreviewMode();
    const int passes = previewMode ? 1 : 2;
    bool ok = true;
    QString lastLine;
    for (int pass = 0; pass < passes && ok; ++pass) {
        SetPreviewMode(pass == 0);
        const bool last = pass == passes - 1;
        const bool preview = pass == 0;
        // Progress is reported from the last pass alone, so the bar does not run through twice
        // when the preview is calculated first.
        if (last)
            HDRProgressThread::report(3, Tr("CExposureSeries", "Berechne HDR-Bild"), 0, 0.0f);
        const double passStart = Now();
        LogDetail(QStringLiteral("____________________________________________"));
        LogTiming(g_lastPassStart > 0.0 ? ElapsedMs(g_lastPassStart) : 0.0,
                  QStringLiteral("Time since last HDR") + BufferSizeText());
        g_lastPassStart = passStart;

        // A synthetic exposure whose pixels were made for the other size is derived from the
        // master again. This has to happen before its buffers are collected for the merge record.
        for (CExposure* e : m_vecExposures)
            if (e->m_bSynthetic && e->m_bSyntheticInPreview != preview)
                e->SyntheticFromMaster(m_pMaster, e->m_fExposureValue);

        SHDRMergeRecord rec;
        rec.iWidth = preview ? m_iWidthPrev : m_iWidth;
        rec.iHeight = preview ? m_iHeightPrev : m_iHeight;
        for (CExposure* e : m_vecExposures) {
            if (!e->m_bActive || rec.iCount >= BATCH_MAX_EXPOSURES)
                continue;
            // Slots are numbered over the active exposures without gaps, so k is not the index in
            // m_vecExposures. With three exposures and the middle one inactive, slots 0 and 1 hold
            // exposures 0 and 2.
            const int k = rec.iCount++;
            rec.apImages[k] = preview ? e->m_pImagePrev : e->m_pImage;
            rec.apWeightMaps[k] = preview ? e->m_pWeightMapPrev : e->m_pWeightMap;
            rec.apManualWeightMaps[k] = preview ? e->m_pManualWeightMapPrev : e->m_pManualWeightMap;
            rec.aiSynthetic[k] = e->m_bSynthetic ? 1 : 0;
            rec.afGlobalWeight[k] = e->m_fGlobalWeight;
            rec.afAvgLuminance[k] = e->m_fAvgLuminance;
            if (e->m_bMaster)
                rec.pSource = rec.apImages[k];
        }
        rec.fPreviewScaling = preview ? MP_UI_GetPreviewScalingFactor() : 1.0f;
        rec.fCompression = RawDevelopmentSettings().fCompression;
        // No active master: the last slot darker than 0.5 becomes the source, or the middle slot
        // if there is none. Luminances 0.2, 0.4 and 0.7 choose slot 1; 0.6, 0.7 and 0.8 choose 3 /
        // 2 = 1 as well.
        if (!rec.pSource && rec.iCount > 0) {
            int chosen = -1;
            for (int k = 0; k < rec.iCount; ++k)
                if (rec.afAvgLuminance[k] < 0.5f)
                    chosen = k;
            rec.pSource = rec.apImages[chosen >= 0 ? chosen : rec.iCount / 2];
        }
        if (!m_pImage && !m_pImagePrev && !IExposure::AllocateBuffers()) {
            // Out of memory for the result: reported (AllocateBuffers posts the message)
            // instead of ending the process, so the unsaved project survives.
            ok = false;
            // Leaves only the loop, not the method, so preview mode, panorama mode and the
            // calculating flag are still restored below.
            break;
        }
        rec.pResult = preview ? m_pImagePrev : m_pImage;
        CreateLuminanceRGBFromMaster();
        // Only the first value of these three rows is taken over from the operator parameters; the
        // other entries stay as the merge record was created.
        for (int row : {0, 1, 3})
            rec.afParams[row][0] = m_afOperatorParams[row][0];
        MP_Params params;
        std::memset(&params, 0, sizeof(params));
        params.previewscalingfactor = rec.fPreviewScaling;
        params.loopstep = MP_UI_GetLoopstep();
        params.kernel_exponent = MP_UI_GetKernelExponent();
        MP_UI_GetLuminanceWeights(&params.lumr, &params.lumg, &params.lumb);
        std::memcpy(params.p, rec.afParams, sizeof(params.p));
        LogDetail(QString("Resolution (%1,%2) - Megapixel: %3 - Preview scaling: %4")
                .arg(rec.iWidth)
                .arg(rec.iHeight)
                .arg(double(rec.iWidth) * rec.iHeight / 1000000.0)
                .arg(rec.fPreviewScaling));
        if (last)
            HDRProgressThread::report(3, Tr("CExposureSeries", "Erzeuge Gewichtungsmaps"), 0, 0.01f);
        if (last)
            HDRProgressThread::report(3, Tr("CExposureSeries", "Fusioniere Belichtungsreihe"), 0, 0.7f);
        const double copyStart = Now();
        MP_UI_FreeTempBuffer();
        MP_UI_SetHDRCalcFlag(0);
        // Without an active exposure there is nothing to merge: the result stays.
        if (rec.pSource && rec.pResult && rec.pSource != rec.pResult)
            ZoomPictureMT(rec.iWidth, rec.iHeight, rec.iWidth, rec.iHeight, rec.pSource, rec.pResult);
        LogTiming(ElapsedMs(copyStart), "copy image to HDR");
        const QByteArray kernel = GetOperatorKernel().toLatin1();
        // For focus-stack kernels the operator parameters are dropped for a fixed set, and the
        // result is sharpened in place. The Latin-1 text is held in a local variable so that the
        // pointer passed here stays valid.
        if (rec.pResult && !kernel.isEmpty() && MP_isFocusStackKernel(kernel.constData())) {
            std::memset(params.p, 0, sizeof(params.p));
            params.p[0][0] = 0.25f;
            const float curve[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
            std::memcpy(params.p[1], curve, sizeof(curve));
            params.p[2][0] = 0.0f;
            params.p[2][1] = 100.0f;
            ExecuteKernel("MP_calcPixelSharpen", rec.iWidth, rec.iHeight, rec.pResult, rec.pResult, &params);
        }
        // Counted from the start of CalcHDR, so the figure of the full-size pass includes the
        // preview rebuild and the preview pass.
        const double ms = ElapsedMs(start);
        // Pixels per millisecond divided by 1000 give megapixels per second: 24,000,000 pixels in
        // 500 ms make 48. The lower bound keeps a time of zero from dividing by zero.
        lastLine = QString::asprintf(" (%5.2f Megapixel/s)", double(rec.iWidth) * rec.iHeight / std::max(ms, 1e-6) /
                                                                   1000.0);
        LogTiming(ms, QString("HDR calculation time") + BufferSizeText() + lastLine);
        // The luminance map is written into the result buffer itself, so it replaces the picture
        // copied there above.
        if (MP_UI_GetHeatmap() && rec.pResult && rec.iCount > 0) {
            if (last)
                HDRProgressThread::report(3, Tr("CExposureSeries", "Erzeuge Luminanz-Karte"), 0, 0.94f);
            const uint16_t* pictures[BATCH_MAX_EXPOSURES] = {};
            for (int k = 0; k < rec.iCount; ++k)
                pictures[k] = reinterpret_cast<const uint16_t*>(rec.apImages[k]);
            // The row jobs hold a pointer to this local record, and the record points to the local
            // picture list; both must live until the pool has run.
            MP_WeightRowsJob job;
            job.width = rec.iWidth;
            job.count = rec.iCount;
            job.pictures = pictures;
            job.destination = reinterpret_cast<uint16_t*>(rec.pResult);
            CAlignmentThreadPool pool(32);
            int previous = 0;
            for (int j = 1; j <= 32; ++j) {
                // 0.03125 is 1/32, so the picture is cut into 32 bands, each starting where the
                // one before ended. A height of 1000 gives ends at 31, 62, 93 and so on; below 32
                // rows some bands are empty. The last band ends at the full height, whatever the
                // rounding.
                const int end = std::min(rec.iHeight, int(double(j) * rec.iHeight * 0.03125));
                CAlignmentThread* t = pool.AddJob(eJOB_LUMINANCE_MAP_ROWS);
                t->m_pRowJob = &job;
                t->m_iFirstRow = previous;
                t->m_iLastRow = j == 32 ? rec.iHeight : end;
                previous = t->m_iLastRow;
            }
            pool.Run();
        }
        if (last)
            HDRProgressThread::report(3, Tr("CExposureSeries", "HDR-Berechnung abgeschlossen") + lastLine, 0, 1.0f);
    }
    // Also reached after a failed allocation; without it the series would stay in the mode of the
    // last pass.
    SetPreviewMode(previewMode);
    if (host)
        host->refreshCompareDock();
    MP_UI_SetPanoramaMode(panorama);
    MP_UI_SetCalculating(0);
    return ok;
}
