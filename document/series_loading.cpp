// From image files to a prepared series: loading with the size fit, the
// pre-processing chain, the exposure optimisation and the synthetic exposures.
#include "document/exposure_series.h"

#include "document/document_log.h"
#include "document/image_loader.h"
#include "document/jpeg_reader.h"
#include "document/job_threads.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/mp_matching.h"
#include "gui/kit/progress.h"

#include <FreeImage.h>
#include <QFile>

#include <algorithm>
#include <cmath>

using namespace Document;

namespace {

// The load reserve guards against running out of memory in the middle of building
// buffers. Memory is not probed by allocating (that never fails with overcommit):
// the system's available memory must cover the reserve.
constexpr quint64 kLoadReserveBytes = 120000000;

// Search radius and precision sliders: the lower half is pressed into 0.2..0.5.
float RemapAlignSlider(float s) { return s < 0.5f ? 0.2f + 0.6f * s : s; }

const char* const kRule = "____________________________________________";

} // namespace

// Counts users and allocates nothing. The memory figure is checked for the first user only; later
// ones join without a new check. A refusal leaves the count unchanged.
bool CExposureSeries::TakeLoadReserve()
{
    if (m_iLoadReserveUsers == 0) {
        const quint64 available = MP_GetAvailableMemory();
        // 0: the figure cannot be read; the reserve is then taken on trust.
        if (available != 0 && available < kLoadReserveBytes)
            return false;
    }
    ++m_iLoadReserveUsers;
    return true;
}

// The leading colons select the free function of the same name; without them this method would
// call itself.
FIBITMAP* CExposureSeries::RescaleBitmapWithMetadata(FIBITMAP* bitmap, float scale, int width, int height)
{
    return ::RescaleBitmapWithMetadata(bitmap, scale, width, height);
}

// Reads the files, fits them to a common size, hands them to AddImage and then runs pre-processing
// and calculation. Bitmaps that come with the items belong to this method from the start: on each
// path they are passed on or unloaded, and the item's pointer is cleared.
void CExposureSeries::LoadImages(VecSExp& items)
{
    HDRProgressThread::registerStage(1, false);
    HDRProgressThread::setTitle(Tr("ProgressWindowTitle", "Ladevorgang"));
    if (!TakeLoadReserve()) {
        Message(2, Tr("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung."), 2);
        ReleaseLoadReserve();
        for (SExp& item : items)
            if (item.pBitmap) {
                FreeImage_Unload(item.pBitmap);
                item.pBitmap = nullptr;
            }
        return;
    }
    // An item that comes with its decoded picture (a caller that read ahead) is not
    // read again; its luminance is the one measured with it.
    CImageLoader loader;
    loader.m_bDirectJpeg = true;
    for (const SExp& item : items)
        if (!item.strPath.isEmpty() && !item.pBitmap)
            loader.AddFile(item.strPath, true);
    loader.Run();

    HDRProgressThread::registerStage(2, false);
    HDRProgressThread::setTitle(Tr("ProgressWindowTitle", "Bildvorbereitung"));
    const int before = GetExposureCount();
    int fixedW = -1, fixedH = -1;
    int next = 0; // next loader entry
    bool full = false;
    const int n = int(items.size());
    for (int i = 0; i < n; ++i) {
        SExp& item = items[i];
        if (item.strPath.isEmpty())
            continue;
        FIBITMAP* bitmap = item.pBitmap;
        std::shared_ptr<SDecodedPicture> picture = std::move(item.pPicture);
        float luminance = item.fLuminance;
        // The pointer moves to the local variable, so the item does not refer to a bitmap that
        // rescaling may replace in the meantime.
        item.pBitmap = nullptr;
        if (!bitmap && !picture) {
            // value() answers with the default beyond the end of the list, so a missing loader
            // entry looks like a file that could not be read, with luminance -1.
            bitmap = loader.m_vecBitmaps.value(next, nullptr);
            picture = loader.m_vecPictures.value(next);
            luminance = loader.m_vecLuminances.value(next, -1.0f);
            if (bitmap)
                item.lstLibraryMessages = loader.m_vecLibraryMessages.value(next);
            if (next < loader.m_vecBitmaps.size()) {
                loader.m_vecBitmaps[next] = nullptr; // handed out
                loader.m_vecPictures[next].reset();
            }
            ++next;
        }
        HDRProgressThread::report(2, FileNameFromPath(item.strPath) + ": " + Tr("CExposureSeries", "Bild wird vorbereitet"),
                                  0, float(i + 1) / float(n));
        int targetW = -1, targetH = -1;
        if (bitmap || picture) {
            const int w = picture ? picture->width : int(FreeImage_GetWidth(bitmap));
            const int h = picture ? picture->height : int(FreeImage_GetHeight(bitmap));
            float q = 1.0f, a = 1.0f, b = 1.0f;
            if (fixedW > 0 || fixedH > 0) {
                q = float(double(fixedW) * fixedH / (double(w) * h));
                a = float(fixedW) / float(std::max(1, fixedH));
                b = float(w) / float(std::max(1, h));
            }
            Log(QString("Size Fixed: %1,%2 - Actual: %3,%4").arg(fixedW).arg(fixedH).arg(w).arg(h));
            Log(QString("  Quotient: %1 -> Scale: -1 -> Aspect fixed: %2 - Actual: %3").arg(q).arg(a).arg(b));
            // Only pictures of similar area and shape are fitted to the first one. With 6000 x
            // 4000 fixed, 5472 x 3648 has a quotient of about 1.2 and the same aspect, so it is
            // scaled. A portrait 4000 x 6000 has quotient 1, but the aspects 1.5 and 0.67 differ
            // by more than 0.25, so it keeps its size.
            if (fixedW > 0 && fixedH > 0 && q >= 0.5f && q <= 2.0f && std::fabs(a - b) < 0.25f) {
                targetW = fixedW;
                targetH = fixedH;
            }
            // A decoded picture that is to be scaled is read again through the image
            // library, whose scaling works on its bitmaps (the picture was decoded
            // only when the library's decode is not turned by EXIF rotation).
            if (picture && RescaleChangesSize(w, h, -1.0f, targetW, targetH)) {
                picture.reset();
                bitmap = LoadImageFileChecked(FIF_JPEG, QFile::encodeName(item.strPath), JPEG_ACCURATE | JPEG_EXIFROTATE);
            }
            if (!picture)
                bitmap = RescaleBitmapWithMetadata(bitmap, -1.0f, targetW, targetH);
            // The first picture obtained in this call sets the size for the later ones; files that
            // failed before it leave the size open. It is read after rescaling, so it is the size
            // really stored.
            if (fixedW < 0 && fixedH < 0) {
                fixedW = picture ? picture->width : int(FreeImage_GetWidth(bitmap));
                fixedH = picture ? picture->height : int(FreeImage_GetHeight(bitmap));
            }
        }
        item.pBitmap = bitmap;
        item.pPicture = std::move(picture);
        item.fLuminance = luminance;
        // Also called for a file that gave no picture, with both pointers empty. The answer says
        // whether the series is full, not whether this image was accepted.
        full = AddImage(item); // takes the bitmap over on every path
        if (full) {
            Message(2, Tr("CExposureSeries", "Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1);
            for (int k = i + 1; k < n; ++k)
                if (items[k].pBitmap) {
                    FreeImage_Unload(items[k].pBitmap);
                    items[k].pBitmap = nullptr;
                }
            break;
        }
    }
    if (full) {
        // Starting at 1 means that the second message needs at least one further loader entry or
        // an unstarted thread. If the picture that filled the series was the last one, only the
        // first message appears.
        int counted = 1; // the full answer itself
        for (int k = next; k < loader.m_vecBitmaps.size(); ++k) {
            if (loader.m_vecBitmaps[k])
                FreeImage_Unload(loader.m_vecBitmaps[k]);
            loader.m_vecBitmaps[k] = nullptr;
            ++counted;
        }
        if (counted > 1 || loader.HasUnstartedThreads())
            Message(2, Tr("CExposureSeries", "Es konnten nicht alle Bilder geladen werden."), 2);
    }
    UpdateMaster();
    // Sorting comes before PreProcess because OptimizeLatitude gives out its target luminances by
    // position in the series. If no exposure was added, the existing series is neither processed
    // nor calculated again.
    if (GetExposureCount() > before) {
        SortByLuminance();
        ReleaseLoadReserve();
        PreProcess(nullptr);
        if (IHost* host = Host())
            host->addStatistic("m_iLargestImageLoaded", double(m_iWidth) * double(m_iHeight));
        CalcHDR(false);
    }
    ReleaseLoadReserve();
}

// The order matters: pixels are aligned first, then brightness is spread, then the synthetic
// exposures are derived from the changed master, and ghosts are searched last. An exposure passed
// in limits the alignment and skips de-ghosting; the optimisation and the synthetic update still
// cover the whole series.
void CExposureSeries::PreProcess(CExposure* only)
{
    ApplyLuminanceWeights();
    const SRawDevelopmentSettings& set = RawDevelopmentSettings();
    const bool anyKind = set.bAlignDisplacement || set.bAlignRotate || set.bAlignZoom || set.bAlignDetail ||
                         set.bAlignMicroDetails;
    // Alignment that is switched on without any kind selected counts as off, so neither Align nor
    // the synthetic update is started on its account.
    const bool aligned = set.bAlignment && anyKind;
    // Both sliders are remapped on the way: 0 becomes 0.2, 0.25 becomes 0.35, and values from 0.5
    // upwards pass unchanged, so the two halves meet without a jump.
    if (aligned)
        Align(2, set.bAlignDisplacement, set.bAlignRotate, set.bAlignZoom, set.bAlignDetail, set.bAlignMicroDetails,
              RemapAlignSlider(set.fAlignSearchRadius), RemapAlignSlider(set.fAlignPrecision), set.bAlignAutoCrop,
              set.iAlignReduceArtifacts, set.bAlignGenetic, only);
    if (set.bOptimize && set.bOptimizeExposure)
        OptimizeLatitude();
    if (aligned || set.bOptimize)
        UpdateSyntheticExposures();
    if (set.bDeGhost && !only)
        AutoDeGhost(set.fDeGhost);
}

// Measures the previews of the real exposures, spreads target luminances between the darkest and
// the brightest, and lets one job per exposure adjust the full-size picture and the preview
// together. Synthetic exposures are left out; PreProcess derives them again afterwards.
void CExposureSeries::OptimizeLatitude()
{
    MP_UI_SetLogOutput(0);
    const double start = Now();
    HDRProgressThread::registerStage(7, false);
    HDRProgressThread::setTitle(Tr("ProgressWindowTitle", "Belichtungsoptimierung"));
    Log(kRule);
    Log(QString("OptimizeLatitude -> Exponent: %1").arg(MP_UI_GetLatitudeExponent()));
    HDRProgressThread::report(7, Tr("CExposureSeries", "Berechne Belichtungsreihen Optimierung"), 0, 0.0f);
    Message(7, Tr("CExposureSeries", "Belichtungen werden ermittelt"), 0);
    auto luminanceOf = [](const CExposure* e) {
        return MP_UI_GetAverageLuminanceFull(float(e->m_iWidthPrev), float(e->m_iHeightPrev),
                                             reinterpret_cast<const uint16_t*>(e->m_pImagePrev));
    };
    const int n = GetExposureCount();
    // Starting values turned round on purpose, so the first measured exposure replaces both. With
    // nothing measured, m stays 0 and the adjustment below is skipped.
    float mn = 1.0f, mx = 0.0f;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const CExposure* e = m_vecExposures[i];
        if (!e->m_bSynthetic && e->m_pImagePrev) {
            const float l = luminanceOf(e);
            mn = std::min(mn, l);
            mx = std::max(mx, l);
            ++m;
        }
        HDRProgressThread::setProgress(7, float(i + 1) * 0.1f / float(n));
    }
    Log(QString("Bilder:%1 Min: %2 Max:%3").arg(m).arg(mn).arg(mx));
    // A span under 0.1 leaves too little to spread, so it is widened. For values between 0 and 1
    // the first power lowers and the second raises: 0.45 to 0.50 becomes about 0.26 to 0.66.
    if (mx - mn < 0.1f) {
        mn = std::pow(mn, 1.6666666f);
        mx = std::pow(mx, 0.6f);
        Log(QString("Belichtungsdistanz vergrößern Min: %1 Max:%2").arg(mn).arg(mx));
    }
    // Six bytes per preview pixel, three channels of 16 bits. The pointer is only tested here:
    // without the buffer no adjustment is started. Negative sizes are raised to 0, as they would
    // otherwise turn into huge unsigned values.
    const void* scratch = MP_UI_GetTempBuffer(uint64_t(std::max(0, m_iWidthPrev)) * std::max(0, m_iHeightPrev) * 6);
    // Two exposures already are the darkest and the brightest, so there is nothing to spread
    // between them. The limit also keeps m - 1 in the target formula from being zero.
    if (m >= 3 && scratch) {
        CAlignmentThreadPool pool(CAlignmentThreadPool::JobsForPicture(m_iWidthPrev, m_iHeightPrev, 7));
        int k = 0;
        for (int i = 0; i < n; ++i) {
            CExposure* e = m_vecExposures[i];
            if (e->m_bSynthetic || !e->m_pImagePrev)
                continue;
            const float l = luminanceOf(e);
            if (mn <= l && l <= mx) {
                // k / (m - 1) runs from 0 to 1, so the first exposure goes to the minimum and the
                // last to the maximum. With 0.2 to 0.8, four exposures and exponent 1 the targets
                // are 0.2, 0.4, 0.6 and 0.8; another exponent moves only the inner ones.
                const float target =
                    mn + (mx - mn) * std::pow(float(k) / float(m - 1), MP_UI_GetLatitudeExponent());
                Log(e->m_strFileName + QString::asprintf(": %6.4f dlum: %6.4f", l, target));
                CAlignmentThread* t = pool.AddJob(eJOB_ADJUST_EXPOSURE);
                t->m_pExposure = e;
                t->m_pImage1 = t->m_pImage2 = e->m_pImage;
                t->m_pImage3 = t->m_pImage4 = e->m_pImagePrev;
                t->m_iWidth = m_iWidth;
                t->m_iHeight = m_iHeight;
                t->m_iWidth2 = m_iWidthPrev;
                t->m_iHeight2 = m_iHeightPrev;
                t->m_fLuminance1 = l;
                t->m_fLuminance2 = target;
            }
            // Counts on even if the exposure got no job, so the later ones keep the target of
            // their position. The loop skips by the same test as the measuring loop, so k stays
            // below m.
            ++k;
            // Measuring took the bar from 0 to 0.1; this loop takes it on to 0.8, and the report
            // after the pool sets it to 1.
            HDRProgressThread::setProgress(7, float(i + 1) * 0.7f / float(n) + 0.1f);
        }
        pool.Run();
    }
    HDRProgressThread::report(7, Tr("CExposureSeries", "Belichtungsreihen Optimierung abgeschlossen"), 0, 1.0f);
    Log(QString::asprintf("%6.2f ms OptimizeLatitude Full", ElapsedMs(start)));
    MP_UI_SetLogOutput(1);
}

// Each one keeps its own exposure value and takes its pixels from the master as it is now, so this
// has to follow any step that changes the master's pixels.
void CExposureSeries::UpdateSyntheticExposures()
{
    for (CExposure* e : m_vecExposures)
        if (e->m_bSynthetic)
            e->SyntheticFromMaster(m_pMaster, e->m_fExposureValue);
}

// With an exposure given it switches that one between real and synthetic; with null it creates a
// new synthetic one. The return value says whether the series is full, not whether the request
// succeeded.
bool CExposureSeries::SetSyntheticExposure(CExposure* exposure, float exposureValue, bool append, bool recalculate)
{
    auto isFull = [this] { return GetExposureCount() >= SERIES_MAX_EXPOSURES; };
    if (exposure) {
        // The master is the source of the synthetic exposures and therefore cannot become one
        // itself. A pointer that is not in the series is ignored as well.
        if (exposure == m_pMaster || m_vecExposures.lastIndexOf(exposure) < 0)
            return isFull();
        if (exposure->m_bSynthetic) {
            // Called without a master for an exposure that is synthetic already. If that fails,
            // the exposure is removed from the series and the pointer is not used again. On
            // success the master is determined anew and the order restored, since the luminance
            // may have changed.
            if (!exposure->SyntheticFromMaster(nullptr, -1.0f)) {
                RemoveExposure(exposure, true, false);
                return isFull();
            }
            UpdateMaster();
            SortByLuminance();
        } else if (!exposure->SyntheticFromMaster(m_pMaster, -1.0f)) {
            RemoveExposure(exposure, true, false);
            return isFull();
        }
    } else {
        // Checked before anything is allocated, so a full series is answered without a message or
        // a memory check.
        if (isFull())
            return true;
        if (!TakeLoadReserve()) {
            Message(2, Tr("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung."), 2);
            ReleaseLoadReserve();
            return false;
        }
        // Owned by this method until it is put into the series; if it cannot be made from the
        // master, it is deleted here and the series stays unchanged.
        auto* created = new CExposure;
        // A series without a master has nothing to copy.
        const bool made = m_pMaster && created->SyntheticFromMaster(m_pMaster, exposureValue);
        ReleaseLoadReserve();
        if (!made) {
            delete created;
            return isFull();
        }
        // The caller chooses the end of the series; unlike the switch back to a real exposure,
        // this path does not sort.
        if (append)
            m_vecExposures.append(created);
        else
            m_vecExposures.prepend(created);
    }
    // The unforced call is enough for a new exposure, because its pointer is not in the recorded
    // state. Outside realtime mode, or with recalculate off, the result stays as it was until
    // someone calculates.
    if (RealtimeMode() && recalculate)
        CalcHDR(false);
    return isFull();
}
