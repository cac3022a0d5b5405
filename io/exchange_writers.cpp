/*
 * Turns finished pixel data into image files. Each of the three public writers picks its format
 * from the ending of the path, takes a FreeImage bitmap (the caller's, or one filled here from a
 * top-down buffer) and passes it to saveReplacing. The two writers with a report callback send
 * their messages through it; the JPEG writer just returns false. Bitmaps allocated or loaded here
 * are also unloaded here, while a bitmap handed in by the caller stays the caller's.
 */
#include "io/exchange_writers.h"

#include "document/image_library.h"
#include "document/image_loader.h"
#include "engine/core/mp_engine.h"
#include "io/safe_save.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <iostream>

namespace {

// These free functions have no tr() of their own, so the lookup names the HDRMainWindow context in
// which the texts are marked.
QString tr(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

void say(const ResultReportFn& report, const QString& message, float fraction, int severity)
{
    // A caller may pass an empty callback; the message is then dropped.
    if (report)
        report(message, fraction, severity);
}

QString fileError(const QString& path)
{
    return tr("Dateifehler:") + QLatin1Char(' ') + path + QLatin1Char(' ') + tr("konnte nicht erstellt werden");
}

// The encoder is given the temporary name from replaceFileSafely and not path itself, so a failed
// encode is not written over an existing target.
bool saveReplacing(int fif, FIBITMAP* bitmap, const QString& path, int flags)
{
    return replaceFileSafely(path, [&](const QString& temporary) {
        return saveBitmapChecked(fif, bitmap, temporary, flags);
    });
}

// The master file for its metadata, as the result writer loads it.
FIBITMAP* loadMaster(const QString& masterFile)
{
    // No master is a normal case: null here means the picture is saved without copied metadata,
    // not that saving fails.
    if (masterFile.isEmpty())
        return nullptr;
    const QByteArray name = QFile::encodeName(masterFile);
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(ImageFileFormat(name));
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
        return nullptr;
    // For camera RAW the embedded preview is enough, because the callers want the metadata and not
    // the pixels; this avoids a full RAW decode. The caller must unload the returned bitmap.
    FIBITMAP* master = LoadImageFileChecked(fif, name, fif == FIF_RAW ? RAW_PREVIEW : 0);
    if (master) {
        std::cout << "Load Master to CloneMetaData: " << name.constData() << std::endl;
        FIICCPROFILE* icc = FreeImage_GetICCProfile(master);
        if (icc && icc->data && icc->size)
            std::cout << "ICC Profile in " << name.constData() << " -> Size: " << icc->size << std::endl;
    }
    return master;
}

// A null map counts as 0. The sum is formed in int because it can leave the 16-bit range both
// ways: 60000 + 10000 = 70000, 1000 - 3000 = -2000. Callers must clamp it before narrowing.
int weightSum(const uint16_t* weights, const int16_t* manual, size_t i)
{
    return (weights ? int(weights[i]) : 0) + (manual ? int(manual[i]) : 0);
}

} // namespace

bool SaveImage32(const QString& path, FIBITMAP* floatBitmap, const ResultReportFn& report)
{
    MP_UI_FreeTempBuffer();
    struct SRow {
        const char* ending;
        FREE_IMAGE_FORMAT fif;
        int flags;
        const char* text;
    };
    // The endings are compared case-sensitively, and none is the tail of another, so the order of
    // rows does not matter. The texts are only marked here; tr() translates them when the message
    // is sent.
    static const SRow kRows[] = {
        {".hdr", FIF_HDR, 0, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als HDR .hdr gespeichert.")},
        {".exr", FIF_EXR, EXR_NONE, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als OpenEXR .exr gespeichert.")},
        {".tif32", FIF_TIFF, TIFF_LZW, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .tif32 gespeichert.")},
        {".pfm", FIF_PFM, 0, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .pfm gespeichert.")},
    };
    const SRow* row = nullptr;
    for (const SRow& r : kRows)
        if (path.endsWith(QLatin1String(r.ending))) {
            row = &r;
            break;
        }
    if (!row)
        return false;
    if (!floatBitmap) {
        say(report, tr("Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 1.0f, 2);
        return false;
    }
    std::cout << "Saving " << QFile::encodeName(path).constData() << std::endl;
    say(report, path + QLatin1Char(' ') + tr(row->text), 0.5f, 0);
    QString written = path;
    // The 6 is the length of ".tif32": "a.tif32" becomes "a.tif". Messages keep naming the path as
    // requested.
    if (row->fif == FIF_TIFF)
        written = path.left(path.size() - 6) + QStringLiteral(".tif");
    const bool ok = saveReplacing(row->fif, floatBitmap, written, row->flags);
    if (ok)
        say(report, tr("Speichern erfolgreich"), 1.0f, 0);
    else
        say(report, fileError(path), 1.0f, 2);
    return ok;
}

bool SaveImage16WithMetadata(const QString& path, const uint16_t* buffer, const uint16_t* weightMap,
                             const int16_t* manualWeightMap, int width, int height, int exposureIndex,
                             const QString& masterFile, const ResultReportFn& report)
{
    MP_UI_FreeTempBuffer();
    // The two tests exclude each other, since "a.tiff" does not end with ".tif".
    const bool eight = path.endsWith(QLatin1String(".tif"));
    const bool sixteen = path.endsWith(QLatin1String(".tiff"));
    if (!eight && !sixteen)
        return false;
    FIBITMAP* master = loadMaster(masterFile);
    bool ok = false;
    FIBITMAP* bitmap = nullptr;
    // A null buffer or an empty size leaves bitmap null and so ends in the same message as a
    // failed allocation.
    if (buffer && width > 0 && height > 0)
        bitmap = eight ? FreeImage_AllocateT(FIT_BITMAP, width, height, 32) : FreeImage_AllocateT(FIT_RGBA16, width, height);
    if (!bitmap) {
        say(report, tr("Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 1.0f, 2);
    } else {
        const bool opaque = exposureIndex == 0;
        for (int j = 0; j < height; ++j) {
            // FreeImage's scanline 0 is the bottom row, the buffer's row 0 the top one: with
            // height 4, j = 0 reads row 3. The value counts pixels, so it indexes the weight maps
            // directly and is tripled for the RGB buffer. size_t keeps the product from
            // overflowing int.
            const size_t row = size_t(height - 1 - j) * size_t(width);
            const uint16_t* s = buffer + row * 3;
            BYTE* line = FreeImage_GetScanLine(bitmap, j);
            if (eight) {
                for (int x = 0; x < width; ++x, s += 3, line += 4) {
                    line[FI_RGBA_RED] = BYTE(s[0] >> 8);
                    line[FI_RGBA_GREEN] = BYTE(s[1] >> 8);
                    line[FI_RGBA_BLUE] = BYTE(s[2] >> 8);
                    const int w = weightSum(weightMap, manualWeightMap, row + x);
                    // Clamping has to come before the shift and the cast: a sum of 70000 gives
                    // 65535 and then 255, whereas unclamped it would wrap to 17. Negative sums
                    // become 0, fully transparent.
                    line[FI_RGBA_ALPHA] = opaque ? 255 : BYTE(std::clamp(w, 0, 65535) >> 8);
                }
            } else {
                auto* d = reinterpret_cast<FIRGBA16*>(line);
                for (int x = 0; x < width; ++x, s += 3, ++d) {
                    d->red = s[0];
                    d->green = s[1];
                    d->blue = s[2];
                    const int w = weightSum(weightMap, manualWeightMap, row + x);
                    d->alpha = opaque ? 65535 : WORD(std::clamp(w, 0, 65535));
                }
            }
        }
        if (master) {
            // Copied before the resolution is set, so the values below stand whatever the clone
            // brought along. Without a master, neither resolution nor program metadata is set
            // here.
            FreeImage_CloneMetadata(bitmap, master);
            if (eight) {
                setBitmapDpi(bitmap, 300);
            } else {
                // 11811 dots per metre is the 300 dpi of the 8-bit branch: 300 / 0.0254 =
                // 11811.02.
                FreeImage_SetDotsPerMeterX(bitmap, 11811);
                FreeImage_SetDotsPerMeterY(bitmap, 11811);
            }
            writeProgramMetadata(bitmap);
        }
        ok = saveReplacing(FIF_TIFF, bitmap, path, TIFF_NONE);
        if (!ok)
            say(report, fileError(path), 1.0f, 2);
        FreeImage_Unload(bitmap);
    }
    if (master)
        FreeImage_Unload(master);
    return ok;
}

bool SaveBufferAsJpeg(const QString& path, const uint16_t* buffer, int jpegFlags, int width, int height)
{
    MP_UI_FreeTempBuffer();
    if (!path.endsWith(QLatin1String(".jpg")) || !buffer || width <= 0 || height <= 0)
        return false;
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (!bitmap)
        return false;
    for (int j = 0; j < height; ++j) {
        const uint16_t* s = buffer + size_t(height - 1 - j) * size_t(width) * 3;
        // The pointer is fetched anew for each row because scanlines are padded to 4 bytes: 5
        // pixels take 15 bytes, but the next row starts after 16.
        BYTE* d = FreeImage_GetScanLine(bitmap, j);
        for (int x = 0; x < width; ++x, s += 3, d += 3) {
            d[FI_RGBA_RED] = BYTE(s[0] >> 8);
            d[FI_RGBA_GREEN] = BYTE(s[1] >> 8);
            d[FI_RGBA_BLUE] = BYTE(s[2] >> 8);
        }
    }
    const bool ok = saveReplacing(FIF_JPEG, bitmap, path, jpegFlags);
    FreeImage_Unload(bitmap);
    return ok;
}
