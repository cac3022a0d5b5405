/*
 * Turns a list of files and a merge method into a finished picture. LoadFiles builds a new series,
 * which ProcessSeries sends through a chain into the shared result buffer and LoadSeries32 turns
 * into a float bitmap that SaveImage32 can write. Both hold a CFullSizeScope while they work. It
 * switches a global mode, so two such jobs must not overlap: the first to end would turn preview
 * mode on under the other.
 */
#include "gui/batch/batch_processing.h"

#include "chain/post_processing.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_detail_curve.h"
#include "engine/core/mp_freeimage.h"
#include "engine/core/mp_merge.h"
#include "gui/kit/progress.h"
#include "io/result_writer.h"
#include "io/safe_save.h"

#include <FreeImage.h>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace Batch {

namespace {

// Looks the text up under the job widget's translation context. The literals are wrapped in
// QT_TRANSLATE_NOOP because the translation tools cannot see a text passed in as a variable.
QString trJob(const char* text) { return QCoreApplication::translate("HDRBatchExposureWidget", text); }

// Preview mode off for the job's full-size work, back on when it ends.
class CFullSizeScope {
public:
    CFullSizeScope() { Document::SetPreviewMode(false); }
    // Sets the mode to on instead of restoring the earlier value, so scopes must not be nested:
    // the inner one would end full-size work for the outer.
    ~CFullSizeScope() { Document::SetPreviewMode(true); }
    CFullSizeScope(const CFullSizeScope&) = delete;
    CFullSizeScope& operator=(const CFullSizeScope&) = delete;
};

std::unique_ptr<CExposureSeries> LoadFiles(const VecSExp& files, const SMergeMethod& method, const QString& title)
{
    auto series = std::make_unique<CExposureSeries>(true);
    // Has to precede LoadImages: the callers use the series' merged picture right after loading
    // and start no merge of their own.
    ApplyMergeMethod(series.get(), method);
    HDRProgressThread::message(11, trJob(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Bildvorbereitung")) +
                                       QStringLiteral(": ") + title,
                               0);
    VecSExp items = files;
    series->LoadImages(items);
    // Only a series without a single exposure counts as failed; if some of the files loaded, the
    // job goes on with those.
    if (series->GetExposureCount() == 0) {
        HDRProgressThread::message(
            11, trJob(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Belichtungsreihe konnte nicht geladen werden.")), 1);
        return nullptr;
    }
    return series;
}

} // namespace

void ApplyMergeMethod(CExposureSeries* series, const SMergeMethod& method)
{
    series->m_strOperatorKernel = method.kernel;
    // Copies at most 10 * 256 = 2560 floats, so a longer list cannot run past the block. A shorter
    // one, say 100 values, leaves the other 2460 as they were.
    const int n = std::min<int>(int(method.params.size()), 10 * 256);
    std::memcpy(&series->m_afOperatorParams[0][0], method.params.constData(), size_t(n) * sizeof(float));
}

std::unique_ptr<CExposureSeries> ProcessSeries(const VecSExp& files, const SMergeMethod& method,
                                               CPostProcessing& chain, const QString& title)
{
    // Declared before the series, so on a failed run the series is destroyed while preview mode is
    // still off.
    CFullSizeScope fullSize;
    std::unique_ptr<CExposureSeries> series = LoadFiles(files, method, title);
    if (!series)
        return nullptr;
    HDRProgressThread::message(
        11, trJob(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Post Processing")) + QStringLiteral(": ") + title, 0);
    const int w = series->m_iWidth, h = series->m_iHeight;
    chain.SetExposureSeries(series.get());
    const bool ok = series->m_pImage && CPostProcessing::InitBuffer(series->m_pImage, QSize(w, h), QSize(w, h), false);
    if (ok)
        chain.Process(w, h, false);
    // The chain belongs to the caller and outlives a series dropped on failure, so it is detached
    // on both paths.
    chain.SetExposureSeries(nullptr);
    // A series that loaded but gave no merged picture or no result buffer also ends as null, here
    // without a message.
    if (!ok || !CPostProcessing::GetResultBuffer())
        return nullptr;
    return series;
}

FIBITMAP* LoadSeries32(const VecSExp& files, const SMergeMethod& method, const QString& title, int* width,
                       int* height)
{
    CFullSizeScope fullSize;
    std::unique_ptr<CExposureSeries> series = LoadFiles(files, method, title);
    if (!series)
        return nullptr;
    // The size is handed out before the bitmap is allocated; it stays untouched only when loading
    // fails.
    const int w = series->m_iWidth, h = series->m_iHeight;
    *width = w;
    *height = h;
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGBF, w, h);
    if (!bitmap)
        return nullptr;
    // The first active exposure supplies the picture, weight map, weight edits and global weight
    // of the merge record.
    const CExposure* active = nullptr;
    for (const CExposure* e : series->m_vecExposures)
        if (e && e->m_bActive) {
            active = e;
            break;
        }
    bool merged = false;
    if (active && active->m_pImage && active->m_pWeightMap && active->m_pManualWeightMap) {
        MP_SeriesMergeRecord record;
        std::memset(&record, 0, sizeof(record));
        record.width = w;
        record.height = h;
        record.picture = reinterpret_cast<const uint16_t*>(active->m_pImage);
        record.weightMap = active->m_pWeightMap;
        record.weightEdits = active->m_pManualWeightMap;
        record.globalWeight = active->m_fGlobalWeight;
        // Without a master in the series the active exposure serves as its own.
        const CExposure* master = series->m_pMaster ? series->m_pMaster : active;
        record.master = reinterpret_cast<const uint16_t*>(master->m_pImage);
        record.curveValue = Document::RawDevelopmentSettings().fCompression;
        record.output = bitmap;
        // A picture without any weighted pixel would merge to black: the series'
        // own result is taken instead.
        bool weighted = false;
        const size_t pixels = size_t(w) * size_t(h);
        // Stops at the first pixel with a positive weight. Adding 32768 moves a signed edit into
        // the table's range, so an edit of 0 reads entry 32768. The table value counts double: a
        // map value of 0 and a table value of 1 give 2, which is enough.
        for (size_t i = 0; i < pixels && !weighted; ++i)
            weighted = int(record.weightMap[i]) + 2 * int(MP_DetailCurveTable[record.weightEdits[i] + 32768]) > 0;
        merged = weighted && MP_calcPreviewMerge(&record, 0, h, 4) == MP_SUCCESS;
    }
    // Reached when a buffer was missing, no pixel had weight or the merge failed. The 16-bit
    // merged picture is then converted into the same bitmap; without one the bitmap is freed here,
    // as the caller gets null.
    if (!merged) {
        if (!series->m_pImage) {
            FreeImage_Unload(bitmap);
            return nullptr;
        }
        MP_UI_ConvertRGB48ToRGBF(w, h, bitmap, reinterpret_cast<const uint16_t*>(series->m_pImage));
    }
    return bitmap;
}

bool SaveImage32(const QString& path, FIBITMAP* bitmap, QString* error)
{
    QString written;
    // From here on the file name is the one in written, which can differ from path in its
    // extension.
    const EResultFormat format = resultFormatFor(path, &written);
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    int flags = 0;
    switch (format) {
    case EResultFormat::Hdr: fif = FIF_HDR; break;
    case EResultFormat::Exr: fif = FIF_EXR; flags = EXR_NONE; break;
    case EResultFormat::Tif32: fif = FIF_TIFF; break;
    case EResultFormat::Pfm: fif = FIF_PFM; break;
    default: break;
    }
    // Formats not listed above keep FIF_UNKNOWN and are refused, as is a bitmap that is not float
    // RGB. The error text is then just the path.
    if (!bitmap || fif == FIF_UNKNOWN || FreeImage_GetImageType(bitmap) != FIT_RGBF) {
        if (error)
            *error = path;
        return false;
    }
    FIBITMAP* toWrite = bitmap;
    FIBITMAP* flipped = nullptr;
    // FreeImage's PFM writer stores the rows bottom-up, the format top-down.
    if (format == EResultFormat::Pfm) {
        // Flips a copy, so the caller's bitmap keeps its row order and can be saved again in
        // another format.
        flipped = FreeImage_Clone(bitmap);
        if (!flipped) {
            if (error)
                *error = path;
            return false;
        }
        FreeImage_FlipVertical(flipped);
        toWrite = flipped;
    }
    // The lambda writes to the temporary name it is given. It uses toWrite by reference, so the
    // flipped copy may be freed only after this call.
    const bool ok = replaceFileSafely(
        written, [&](const QString& temp) { return saveBitmapChecked(fif, toWrite, temp, flags); }, error);
    if (flipped)
        FreeImage_Unload(flipped);
    return ok;
}

} // namespace Batch
