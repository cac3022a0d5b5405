// Alignment of the exposures onto the master, and automatic deghosting.
#include "document/exposure_series.h"

#include "document/buffers.h"
#include "document/document_log.h"
#include "document/job_threads.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/progress.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace Document;

namespace {

// Aligns the exposures of a series onto its master picture and computes weight maps against
// ghosts. Both methods hand the work per exposure to job pools and read the results from the jobs
// after Run. Align temporarily re-exposes the master and very dark or bright pictures, runs the
// enabled alignment kinds in one or more passes, optionally crops the series, then undoes the
// re-exposure and rebuilds the previews. AutoDeGhost compares the preview pictures with a bitmap
// of the reference exposure and blurs the maps of the exposures whose job reported 1. Both change
// the exposures' own buffers in place, so these must stay allocated while jobs run.
const char* const kRule = "____________________________________________";

// The average is taken over the picture's raw 16-bit values, hence the cast of the pixel pointer.
float SampledLuminance(const RGB48* picture, int w, int h)
{
    return MP_UI_GetAverageLuminance(float(w), float(h), reinterpret_cast<const uint16_t*>(picture));
}

// Re-exposes a full picture in place from one exposure value to another.
void ReExposeInPlace(RGB48* picture, int w, int h, float from, float to)
{
    // The kernel takes the old exposure value in p[0][0] and the new one in p[1][0]; the memset
    // keeps the remaining parameters at 0. Source and target are the same buffer. Calling again
    // with from and to swapped leads back, apart from rounding.
    MP_Params r;
    std::memset(&r, 0, sizeof(r));
    r.p[0][0] = from;
    r.p[1][0] = to;
    ExecuteKernel("MP_calcPixelReExposePicture", w, h, picture, picture, &r);
}

// One alignment step as a table row. The position in the table also selects the entry of averages,
// so the order of the rows must match the indices used in the log line at the end of a pass.
struct Kind {
    EAlignmentJob job;
    const char* message;
    const char* logName;
    bool enabled;
};

} // namespace

// Each pass runs the enabled kinds one after the other, every kind as a pool of jobs that compare
// one exposure with the master. Without multiPass there is a single pass. With only set, just that
// exposure is aligned, but a crop still applies to the whole series and all previews are rebuilt.
// Detail and micro alignment wait until pass detailFromPass: a value of 2 without multiPass means
// they do not run.
void CExposureSeries::Align(int detailFromPass, bool displacement, bool rotate, bool zoom, bool detail, bool micro,
                            float radius, float precision, bool autoCrop, int curveType, bool multiPass,
                            CExposure* only)
{
    HDRProgressThread::registerStage(6, false);
    HDRProgressThread::setTitle(Tr("ProgressWindowTitle", "Bildausrichtung"));
    MP_UI_SetAlignQuality(RawDevelopmentSettings().iAlignQuality);
    // Switched off for the whole run; each way out of this method has to switch it on again.
    MP_UI_SetLogOutput(0);
    MP_UI_CalcZoomTable(curveType);
    Log(kRule);
    Log(QString("Alignment -> Radius: %1 Quality: %2").arg(radius).arg(precision));
    HDRProgressThread::report(6, Tr("CExposureSeries", "Berechne Bildausrichtung"), 0, 0.0f);

    // If several exposures carry the master flag, the last one is used.
    CExposure* masterExposure = nullptr;
    for (CExposure* e : m_vecExposures)
        if (e->m_bMaster)
            masterExposure = e;
    RGB48* master = masterExposure ? masterExposure->m_pImage : nullptr;
    const Kind kinds[5] = {
        {eJOB_ALIGN_ROTATE, "Berechne Rotate-Bildausrichtung", "AlignRotate", rotate},
        {eJOB_ALIGN_SCROLL, "Berechne Verschiebungs-Bildausrichtung", "AlignScroll", displacement},
        {eJOB_ALIGN_ZOOM, "Berechne Zoom-Bildausrichtung", "AlignZoom", zoom},
        {eJOB_ALIGN_DETAIL, "Berechne Detail-Bildausrichtung", "AlignDetail", detail},
        {eJOB_ALIGN_MICRO, "Berechne Mikrodetail-Bildausrichtung", "AlignMikro", micro}};
    int enabledKinds = 0;
    for (const Kind& k : kinds)
        enabledKinds += k.enabled ? 1 : 0;
    // The share of the progress bar for one kind over all passes. With displacement and rotation
    // enabled it is 0.85 / 2 = 0.425, and with five passes each finished kind adds 0.085.
    // Displacement leaves room for the 0.1 that cropping can add.
    float span = displacement ? 0.85f : 0.95f;
    if (enabledKinds > 0)
        span /= float(enabledKinds);
    MP_UI_FreeTempBuffer();
    CreateLuminanceRGBFromMaster();
    if (!master) {
        MP_UI_SetLogOutput(1);
        return;
    }
    // Not constant, because a crop at the end of a pass shrinks the pictures and all three values
    // are then taken anew.
    int w = m_iWidth, h = m_iHeight;
    size_t pixels = size_t(w) * size_t(h);

    Message(6, Tr("CExposureSeries", "Masterbild wird temporär umbelichtet"), 0);
    // The master comes back from a copy: re-exposing it back would lose precision on
    // every run. Without memory for the copy it is re-exposed back.
    std::unique_ptr<RGB48[]> masterCopy(new (std::nothrow) RGB48[pixels]);
    if (masterCopy)
        std::memcpy(masterCopy.get(), master, pixels * 6);
    const float lm = SampledLuminance(master, w, h);
    // A dark master gets a high target and a bright one a low target: a luminance of 0.3 gives
    // 0.7, and 0.8 gives 0.2. The value 0.5 stands for the picture as it was.
    const float masterEV = 1.0f - lm;
    ReExposeInPlace(master, w, h, 0.5f, masterEV);
    // Captures by reference on purpose: after a crop it must work with the new size, the new
    // master pointer and the compacted copy. It has to run on every exit from here on, or the
    // master would stay re-exposed.
    auto restoreMaster = [&] {
        Message(6, Tr("CExposureSeries", "Masterbild wird wieder hergestellt"), 0);
        if (masterCopy)
            std::memcpy(master, masterCopy.get(), pixels * 6);
        else
            ReExposeInPlace(master, w, h, masterEV, 0.5f);
    };

    std::unique_ptr<unsigned char[]> bitmap(new (std::nothrow) unsigned char[pixels]);
    std::unique_ptr<unsigned char[]> smoothed(new (std::nothrow) unsigned char[pixels]);
    if (!bitmap) {
        restoreMaster();
        MP_UI_SetLogOutput(1);
        return;
    }
    const int n = GetExposureCount();
    // The master is the reference itself, and synthetic exposures are recalculated from it at the
    // end, so neither is aligned.
    auto eligible = [&](const CExposure* e) { return !e->m_bSynthetic && !e->m_bMaster && (!only || e == only); };
    int count = 0;
    for (const CExposure* e : m_vecExposures)
        count += eligible(e) ? 1 : 0;
    Log(QString("%1 Pictures found for alignment").arg(count));

    // Remembers the temporary exposure value of each picture; -1 marks one that was left alone.
    // The targets are squares and so not negative, which keeps the marker unambiguous.
    std::vector<float> tmpEV(size_t(n), -1.0f);
    const double reStart = Now();
    if (enabledKinds > 0 && count > 0) {
        for (int i = 0; i < n; ++i) {
            CExposure* e = m_vecExposures[i];
            if (!eligible(e) || !e->m_pImage)
                continue;
            const float l = SampledLuminance(e->m_pImage, w, h);
            // Only nearly black or nearly white pictures are shifted. A luminance of 0.01 gives
            // 0.99 * 0.99 = 0.9801 as target, and 0.99 gives 0.0001.
            if (l <= 0.02f || l >= 0.98f) {
                const float v = (1.0f - l) * (1.0f - l);
                tmpEV[size_t(i)] = v;
                Log(QString("Umbelichtung von %1 auf %2 0").arg(l).arg(v));
                Message(6, e->m_strFileName + " " + Tr("CExposureSeries", "wird temporär umbelichtet"), 0);
                ReExposeInPlace(e->m_pImage, w, h, 0.5f, v);
            }
        }
        LogTiming(ElapsedMs(reStart), "Umbelichtung");
    }

    MP_UI_SetAlignMultiPass(multiPass ? 1 : 0);
    // The minimum wins over the maximum: with multi-pass on and g_AlignPasses at 1, two passes
    // still run.
    const int minPasses = MP_UI_GetAlignMultiPass() ? 2 : 1;
    const int maxPasses = MP_UI_GetAlignMultiPass() ? std::max(1, g_AlignPasses) : 1;
    // excluded lasts for the whole run and takes an exposure out of all later jobs; aligned is
    // cleared at the start of each pass.
    std::vector<char> excluded(size_t(n), 0), aligned(size_t(n), 0);
    const int limit = CAlignmentThreadPool::JobsForPicture(w, h, 8);
    int others = 0;
    for (const CExposure* e : m_vecExposures)
        others += (!e->m_bSynthetic && !e->m_bMaster) ? 1 : 0;
    // No more work buffers than the job limit, 32, or the number of pictures that could be
    // aligned. A limit of 4 with 6 pictures gives 4 buffers; a series with nothing but the master
    // gives none, and jobs would then get a null work pointer.
    const int bufferCount = std::min({std::max(limit, 1), 32, others});
    std::vector<uint8_t*> work(size_t(std::max(bufferCount, 0)), nullptr);
    for (uint8_t*& b : work)
        b = NewBuffer<uint8_t>(qint64(pixels) * 8);
    float averages[5] = {1, 1, 1, 1, 1}; // R, S, Z, D, M in kind order
    int pass = 0;
    bool detailDone = false, microDone = false;
    float overallProgress = 0.0f, overall = 0.0f;
    const double runStart = Now();
    for (;;) {
        const float sum = averages[0] + averages[1] + averages[2] + averages[3] + averages[4];
        // After the minimum number of passes, another one starts only while the maximum is not
        // reached and the last pass gained more than the threshold, summed over the kinds. The
        // negated comparison also ends the loop if the sum is NaN.
        if (pass >= minPasses && (pass >= maxPasses || !(sum > g_AlignMultiPassMinGain)))
            break;
        ++pass;
        if (smoothed) {
            IHdrOperators* hdr = HdrOperators();
            if (hdr) {
                // Made anew in each pass, since the crop of the previous pass may have changed
                // both the size and the content of the master.
                hdr->createMTB(master, bitmap.get(), w, h);
                hdr->smoothMTB(2, w, h, bitmap.get(), smoothed.get());
            }
        }
        std::fill(aligned.begin(), aligned.end(), 0);
        // The area still covered by all aligned pictures. It starts as the full picture and is
        // narrowed by the borders the jobs report.
        int left = 0, top = 0, right = w, bottom = h;
        for (int k = 0; k < 5; ++k) {
            const Kind& kind = kinds[k];
            averages[k] = 0.0f;
            if (!kind.enabled)
                continue;
            const bool isDetail = kind.job == eJOB_ALIGN_DETAIL, isMicro = kind.job == eJOB_ALIGN_MICRO;
            // A kind skipped here keeps the average of 0 set above, so it does not help to start
            // another pass.
            if ((isDetail && (detailDone || pass < detailFromPass)) || (isMicro && (microDone || pass < detailFromPass)))
                continue;
            CAlignmentThreadPool pool(limit);
            Message(6, Tr("CExposureSeries", kind.message), 0);
            const double kindStart = Now();
            // Exposures that are skipped leave gaps, so a job's position differs from its
            // exposure's index. With four exposures and the master at index 1, jobs 0, 1, 2 belong
            // to exposures 0, 2, 3. This relies on the pool keeping its jobs in the order they
            // were added.
            std::vector<int> indexOf;
            int created = 0;
            for (int i = 0; i < n; ++i) {
                CExposure* e = m_vecExposures[i];
                if (!eligible(e) || excluded[size_t(i)])
                    continue;
                CAlignmentThread* t = pool.AddJob(kind.job);
                t->m_pExposure = e;
                t->m_pImage1 = master;
                t->m_pImage2 = e->m_pImage;
                t->m_iWidth = w;
                t->m_iHeight = h;
                t->m_pReferenceBitmap = bitmap.get();
                t->m_iIndex = i;
                t->m_pWork = work.empty() ? nullptr : work[size_t(created % int(work.size()))];
                t->m_iAlignParam1 = curveType;
                t->m_iAlignParam2 = pass;
                t->m_fSearch1 = precision;
                t->m_fSearch2 = radius;
                if (kind.job != eJOB_ALIGN_SCROLL)
                    t->m_fThreshold = 0.9f;
                if (isDetail)
                    t->m_iGrid = 64;
                indexOf.push_back(i);
                ++created;
            }
            pool.Run();
            // Taken as finished until a job below reports success, which clears it again. Detail
            // and micro alignment are thus repeated in later passes only while at least one
            // exposure still profits.
            if (isDetail)
                detailDone = true;
            if (isMicro)
                microDone = true;
            for (int j = 0; j < pool.m_vecThreads.size(); ++j) {
                const CAlignmentThread* t = pool.m_vecThreads[j];
                const int i = indexOf[size_t(j)];
                // The borders of these jobs count whatever their result, so m_iRight and m_iBottom
                // have to be valid for failed jobs too. Detail and micro jobs do not narrow the
                // area.
                if (!isDetail && !isMicro) {
                    left = std::max(left, t->m_iLeft);
                    top = std::max(top, t->m_iTop);
                    right = std::min(right, t->m_iRight);
                    bottom = std::min(bottom, t->m_iBottom);
                }
                const QString name = m_vecExposures[i]->m_strFileName + " ";
                switch (t->m_iResult) {
                case MP_SUCCESS:
                    HDRProgressThread::report(6, name + Tr("CExposureSeries", "wurde erfolgreich ausgerichtet"), 0,
                                              overallProgress);
                    aligned[size_t(i)] = 1;
                    // The gain is the difference of the two measures the job reports: from 0.90 to
                    // 0.94 adds 0.04.
                    averages[k] += t->m_fImprovement2 - t->m_fImprovement;
                    if (isDetail)
                        detailDone = false;
                    if (isMicro)
                        microDone = false;
                    break;
                case MP_NOIMPROVEMENT:
                    HDRProgressThread::report(6, name + Tr("CExposureSeries", "erreichte keine Verbesserung"), 1,
                                              overallProgress);
                    break;
                case MP_NOALIGNMENTNEEDED:
                    HDRProgressThread::report(6, name + Tr("CExposureSeries", "benötigt keine Ausrichtung"), 1,
                                              overallProgress);
                    // For rotation, displacement and zoom the exposure stays in, so that a later
                    // kind or pass can still align it.
                    if (isDetail || isMicro)
                        excluded[size_t(i)] = 1;
                    break;
                case MP_NOINFORMATION:
                    HDRProgressThread::report(6, name + Tr("CExposureSeries", "enthält zu wenig Information"), 1,
                                              overallProgress);
                    // Unlike the case above, this drops the exposure for every kind, including
                    // those still to come in this pass.
                    excluded[size_t(i)] = 1;
                    break;
                case MP_ZEROPOINTER:
                    HDRProgressThread::report(6, name + Tr("CExposureSeries", "enthält einen Leerzeiger"), 2,
                                              overallProgress);
                    break;
                case MP_OUTOFMEMORY:
                    HDRProgressThread::report(6, name + Tr("CExposureSeries", "nicht genug freier Speicher verfügbar"),
                                              2, overallProgress);
                    break;
                default:
                    break;
                }
                Log(QString("%1 to Master - from %2 to %3 - Error:%4")
                        .arg(i)
                        .arg(t->m_fImprovement)
                        .arg(t->m_fImprovement2)
                        .arg(t->m_iResult));
            }
            // A kind without an eligible exposure counts no improvement.
            averages[k] = count > 0 ? averages[k] / float(count) : 0.0f;
            LogTiming(ElapsedMs(kindStart), QString(kind.logName) + " Gesamt");
            overallProgress += span / float(maxPasses);
            HDRProgressThread::setProgress(6, overallProgress);
        }
        // Drops whatever no kind could align in this pass. The master and synthetic exposures are
        // marked as well, which has no effect because they never get a job.
        if (g_AlignDropUnaligned == 1)
            for (int i = 0; i < n; ++i)
                if (!aligned[size_t(i)])
                    excluded[size_t(i)] = 1;
        // Done per pass, so the next pass already aligns the cropped pictures and can narrow them
        // further.
        if (autoCrop && (left > 0 || top > 0 || right < w || bottom < h)) {
            const double cropStart = Now();
            Message(6, Tr("CExposureSeries", "Unnötige Bereiche werden entfernt"), 0);
            Log("Cropping Images");
            Log(QString("Planned Size: %1,%2 - %3,%4").arg(left).arg(top).arg(right).arg(bottom));
            int steps = 0;
            // Widens the area again until it measures at least 500 by 500. A width of 400 from 300
            // to 700 grows by one pixel on both sides per step and reaches 250 to 750 after 50
            // steps. A picture that is itself smaller than 500 never meets the condition, so the
            // step count ends the loop.
            for (; steps < 1000; ++steps) {
                if (right - left < 500) {
                    --left;
                    ++right;
                } else if (bottom - top > 499) {
                    break;
                }
                if (bottom - top < 500) {
                    --top;
                    ++bottom;
                }
                // A side that reaches the picture's edge stays there while the opposite side keeps
                // moving, so growth slows to one pixel per step.
                left = std::max(left, 0);
                top = std::max(top, 0);
                right = std::min(right, w);
                bottom = std::min(bottom, h);
            }
            Log(QString("Count: %1 Cropped Size: %2,%3 - %4,%5").arg(steps).arg(left).arg(top).arg(right).arg(bottom));
            // The crop moves every picture, so the master copy must follow.
            Resize(left, top, right, bottom, false);
            if (masterCopy) {
                const int nw = right - left;
                // Packs the kept rows to the front of the same buffer, which is why memmove is
                // needed. Going from top to bottom is essential: a row's target never reaches into
                // the source of a later row. With w = 1000, left = 10, top = 5 and nw = 980, row 0
                // moves from pixel 5010 to 0 and row 1 from 6010 to 980. w must still be the old
                // width here.
                for (int y = 0; y < bottom - top; ++y)
                    std::memmove(masterCopy.get() + size_t(y) * nw, masterCopy.get() + size_t(top + y) * w + left,
                                 size_t(nw) * 6);
            }
            w = m_iWidth;
            h = m_iHeight;
            pixels = size_t(w) * size_t(h);
            // Fetched again because the pointer taken before the crop may no longer be the
            // master's buffer; restoreMaster and the jobs of the next pass use this variable.
            master = masterExposure->m_pImage;
            Log(QString("New size: %1/%2 - %3/%4").arg(m_iWidth).arg(m_iHeight).arg(m_iWidthPrev).arg(m_iHeightPrev));
            overallProgress += 0.1f / float(maxPasses);
            LogTiming(ElapsedMs(cropStart), "Alignment Rescale");
        }
        // The text lists displacement before rotation while the table has rotation first, hence
        // index 1 before index 0.
        Log(QString::asprintf("Alignment Pass %d - avg.Improvement S:%6.4f R:%6.4f Z:%6.4f D:%6.4f M:%6.4f", pass,
                              averages[1], averages[0], averages[2], averages[3], averages[4]));
        overall += averages[0] + averages[1] + averages[2] + averages[3] + averages[4];
    }
    Log(QString::asprintf("Overall Improvement: %7.5f", overall));
    for (uint8_t*& b : work)
        FreeBuffer(b);
    if (enabledKinds > 0 && count > 0) {
        const double backStart = Now();
        // Undoes exactly the shifts recorded above, at the size the pictures have after any crop.
        // Exposures without a picture were never recorded, so no null pointer gets here.
        for (int i = 0; i < n; ++i)
            if (tmpEV[size_t(i)] >= 0.0f)
                ReExposeInPlace(m_vecExposures[i]->m_pImage, m_iWidth, m_iHeight, tmpEV[size_t(i)], 0.5f);
        LogTiming(ElapsedMs(backStart), "Zurückbelichtung");
    }
    LogTiming(ElapsedMs(runStart), "Alignment Full");
    // Must come before the synthetic exposures are calculated below, since they are derived from
    // the master at its normal value of 0.5.
    restoreMaster();
    Message(6, Tr("CExposureSeries", "Erstelle Preview Belichtungsreihe"), 0);
    const double previewStart = Now();
    CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(m_iWidth, m_iHeight, 0));
    for (CExposure* e : m_vecExposures) {
        if (e->m_bSynthetic) {
            MP_Params r;
            std::memset(&r, 0, sizeof(r));
            r.p[0][0] = 0.5f;
            r.p[1][0] = e->m_fExposureValue;
            ExecuteKernel("MP_calcPixelReExposePicture", m_iWidth, m_iHeight, master, e->m_pImage, &r);
        }
        // Every exposure gets a new preview, the master and synthetic ones included, because a
        // crop changes them all.
        pool.AddJob(eJOB_BUILD_PREVIEW)->m_pExposure = e;
    }
    pool.Run();
    LogTiming(ElapsedMs(previewStart), "build Preview exposure");
    HDRProgressThread::setProgress(6, 1.0f);
    MP_UI_SetLogOutput(1);
}

// Works in two stages: jobs first judge each exposure against the reference and report in
// m_iResult, then the maps of those with result 1 are blurred. If there is no preview size, no
// memory, no operators or no exposure, both stages are skipped and only the progress is completed.
void CExposureSeries::AutoDeGhost(float strength)
{
    HDRProgressThread::registerStage(8, false);
    HDRProgressThread::setTitle(Tr("ProgressWindowTitle", "Geisterbildkorrektur"));
    HDRProgressThread::report(8, Tr("CExposureSeries", "Ermittle Geisterbilder"), 0, 0.0f);
    MP_UI_FreeTempBuffer();
    Log(kRule);
    Log("Automatic De-Ghosting");
    CreateLuminanceRGBFromMaster();
    MP_UI_SetDeGhostAuto(RawDevelopmentSettings().bDeGhostLocal ? 1 : 0);
    MP_UI_SetDeGhostLocalMethod(0);
    IHdrOperators* hdr = HdrOperators();
    const int pw = m_iWidthPrev, ph = m_iHeightPrev;
    std::unique_ptr<unsigned char[]> reference(
        (pw > 0 && ph > 0) ? new (std::nothrow) unsigned char[size_t(pw) * size_t(ph)] : nullptr);
    const int n = GetExposureCount();
    if (reference && hdr && n > 0) {
        double start = Now();
        Log("Find best exposure:");
        // Without a flagged master the first exposure serves as reference; with several flags the
        // last one counts.
        int ref = 0;
        for (int i = 0; i < n; ++i)
            if (m_vecExposures[i]->m_bMaster)
                ref = i;
        Log(QString("Best Exposure is %1: 0").arg(ref));
        hdr->createDeGhostMTB(m_vecExposures[ref]->m_pImagePrev, reference.get(), pw, ph,
                              MP_UI_GetDeGhostAuto() != 0);
        LogTiming(ElapsedMs(start), "Reference MTB");
        HDRProgressThread::setProgress(8, 0.2f);

        // Indexed by exposure, not by job. The reference and synthetic exposures get no job, keep
        // 0 and are thereby left out of the blur.
        std::vector<int> result(size_t(n), 0);
        {
            start = Now();
            CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(m_iWidth, m_iHeight, 1));
            for (int i = 0; i < n; ++i) {
                CExposure* e = m_vecExposures[i];
                if (e->m_bSynthetic || i == ref)
                    continue;
                CAlignmentThread* t = pool.AddJob(eJOB_DEGHOST_WEIGHTS);
                t->m_fMapFactor = strength;
                t->m_iWidth = m_iWidth;
                t->m_iHeight = m_iHeight;
                t->m_iWidth2 = pw;
                t->m_iHeight2 = ph;
                // The comparison uses the preview picture, matching the preview-sized reference
                // bitmap, while the job receives both the full and the preview map.
                t->m_pImage2 = e->m_pImagePrev;
                t->m_pReferenceBitmap = reference.get();
                t->m_pMap = e->m_pManualWeightMap;
                t->m_pMap2 = e->m_pManualWeightMapPrev;
                t->m_iIndex = i;
            }
            pool.Run();
            for (const CAlignmentThread* t : pool.m_vecThreads)
                result[size_t(t->m_iIndex)] = t->m_iResult;
            LogTiming(ElapsedMs(start), "CalcDeGhostWeights()");
        }
        HDRProgressThread::report(8, Tr("CExposureSeries", "Glätte Geisterbildbereiche"), 0, 0.7f);
        // Two sizes: the full maps, then the preview maps.
        for (int size = 0; size < 2; ++size) {
            start = Now();
            const int bw = size == 0 ? m_iWidth : pw, bh = size == 0 ? m_iHeight : ph;
            MP_Params params;
            std::memset(&params, 0, sizeof(params));
            // Scales with the longer side, so the preview map is treated in proportion to the full
            // one. For 4000 pixels and strength 0.5 it is 4000 * 0.26 * 0.48 - 1 = 498.2; strength
            // 1 gives 37.4, so a higher strength means a smaller value.
            params.p[0][0] = float(std::max(bw, bh)) * (0.5f - 0.48f * strength) * 0.48f - 1.0f;
            params.p[1][0] = 2.0f;
            CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(bw, bh, 2));
            for (int i = 0; i < n; ++i) {
                if (result[size_t(i)] != 1)
                    continue;
                CAlignmentThread* t = pool.AddJob(eJOB_DEGHOST_BLUR);
                t->m_pMap = size == 0 ? m_vecExposures[i]->m_pManualWeightMap : m_vecExposures[i]->m_pManualWeightMapPrev;
                t->m_iWidth = bw;
                t->m_iHeight = bh;
                // All jobs of this size share one parameter block, which therefore has to outlive
                // the pool's run and must not change during it.
                t->m_pParams = &params;
            }
            pool.Run();
            LogTiming(ElapsedMs(start), size == 0 ? "CalcDeGhostBlur()-Fullsize" : "CalcDeGhostBlur()-Preview");
        }
    }
    HDRProgressThread::setProgress(8, 1.0f);
}
