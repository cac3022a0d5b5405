#include "io/image_loading.h"

#include "document/exposure.h"
#include "document/image_library.h"
#include "document/image_loader.h"
#include "engine/core/mp_engine.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <memory>
#include <new>

namespace {

QByteArray filePath(const QString& path) { return QFile::encodeName(path); }

QString orientationText(FIBITMAP* bitmap)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag)
        return QString();
    return QString::fromLatin1(ImageTagText(FIMD_EXIF_MAIN, tag));
}

} // namespace

FIBITMAP* LoadImageToFiBitmap(const QString& strPath, float* pfAvgLuminance)
{
    if (pfAvgLuminance)
        *pfAvgLuminance = -1.0f;
    const QByteArray path = filePath(strPath);
    // Only regular files: a named pipe would block the reader already in its open.
    if (!IsRegularImageFile(path))
        return nullptr;
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(ImageFileFormat(path));
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
        return nullptr;
    // As the series' loader threads do: no picture whose header claims more than an
    // exposure may hold, refused before anything is decoded.
    qint64 claimedWidth = 0, claimedHeight = 0;
    if (!ReadClaimedPictureSize(fif, path, &claimedWidth, &claimedHeight) ||
        ExceedsExposureLimit(claimedWidth, claimedHeight))
        return nullptr;
    FIBITMAP* bitmap = nullptr;
    if (fif == FIF_JPEG) {
        bitmap = LoadImageFileChecked(fif, path, JPEG_ACCURATE | JPEG_EXIFROTATE);
        // The reader has turned the pixels upright; the tag it leaves behind would make
        // applyExifOrientation turn them a second time.
        if (bitmap)
            FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", nullptr);
    } else if (fif == FIF_RAW && pfAvgLuminance) {
        if (FIBITMAP* preview = LoadImageFileChecked(fif, path, RAW_PREVIEW)) {
            const int w = int(FreeImage_GetWidth(preview)), h = int(FreeImage_GetHeight(preview));
            // A preview too small to sample keeps -1.
            if (w >= 4 && h >= 4) {
                std::unique_ptr<RGB48[]> buffer(new (std::nothrow) RGB48[size_t(w) * size_t(h)]);
                if (buffer && FiBitmapToRGB48(preview, buffer.get(), false))
                    *pfAvgLuminance = MP_UI_GetAverageLuminance(float(w), float(h),
                                                                reinterpret_cast<const uint16_t*>(buffer.get()));
            }
            FreeImage_Unload(preview);
        }
        bitmap = LoadImageFileChecked(fif, path, 0);
    } else {
        bitmap = LoadImageFileChecked(fif, path, 0);
        // A Portable Float Map stores its bottom row first, FreeImage hands the first
        // row of the file back as the top one (and writes it so: the result writer
        // flips before saving).
        if (bitmap && fif == FIF_PFM)
            FreeImage_FlipVertical(bitmap);
    }
    return bitmap;
}

double exifOrientationAngle(const QString& text)
{
    // Counter-clockwise angles as FreeImage's own EXIF rotation uses them: "right
    // side, top" (stored turned left) is turned right, and the other way round.
    double angle = 0.0;
    if (text.contains(QLatin1String("top, left side")))
        angle = 0.0;
    if (text.contains(QLatin1String("right side, top")))
        angle = -90.0;
    if (text.contains(QLatin1String("left side, bottom")))
        angle = 90.0;
    if (text.contains(QLatin1String("bottom, right side")))
        angle = 180.0;
    return angle;
}

FIBITMAP* applyExifOrientation(FIBITMAP* pBitmap, bool autoRotate)
{
    if (!autoRotate || !pBitmap)
        return pBitmap;
    const QString text = orientationText(pBitmap);
    if (text.isEmpty())
        return pBitmap;
    const double angle = exifOrientationAngle(text);
    if (std::fabs(angle) <= 0.01)
        return pBitmap;
    FIBITMAP* rotated = FreeImage_Rotate(pBitmap, angle, nullptr);
    if (!rotated)
        return pBitmap;
    FreeImage_Unload(pBitmap);
    // The picture is upright now; the tag must not turn it again.
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, rotated, "Orientation", nullptr);
    return rotated;
}

int loadImageScaled(const QString& path, int width, int height, uint16_t* buffer, int* sourceWidth, int* sourceHeight)
{
    if (!buffer)
        return IO_LOAD_NO_BUFFER;
    if (width <= 0 || height <= 0)
        return IO_LOAD_NO_RESOLUTION;
    if (path.isEmpty())
        return IO_LOAD_NO_PATH;
    FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
    if (!bitmap)
        return IO_LOAD_FAILED;
    if (sourceWidth)
        *sourceWidth = int(FreeImage_GetWidth(bitmap));
    if (sourceHeight)
        *sourceHeight = int(FreeImage_GetHeight(bitmap));
    FIBITMAP* scaled = FreeImage_Rescale(bitmap, width, height, FILTER_CATMULLROM);
    FreeImage_Unload(bitmap);
    if (!scaled)
        return IO_LOAD_FAILED;
    const bool ok = FiBitmapToRGB48(scaled, reinterpret_cast<RGB48*>(buffer), false);
    FreeImage_Unload(scaled);
    return ok ? IO_LOAD_SUCCESS : IO_LOAD_FAILED;
}

QString openImageFilter()
{
    // "*" rather than "*.*": on Linux the latter hides names without a dot.
    QString filter = QCoreApplication::translate("HDRMainWindow", "Alle Dateien") + " (*)";
    static const char* const kEntries[] = {
        "JPEG (*.jpeg *.jpg *.jp2 *.jif)", "TIFF (*.tif *.tiff *.tif32)", "Jpeg-XR (*.jxr *.hdp *.wdp)",
        "BMP (*.bmp)", "PNG (*.png)", "PSD (*.psd)", "PCX (*.pcx)", "TARGA (*.tga)", "Open EXR (*.exr)",
        "Radiance RGBE (*.hdr)", "Portable Floatmap (*.pfm)", "Digital Negative (*.dng)",
        "Canon RAW (*.cr2 *.crw)", "Fuji RAW (*.raf)", "Hasselblad RAW (*.fff *.3fr)", "Leica RAW (*.rwl)",
        "Kodak RAW (*.kdc *.dcr)", "Mamiya Leaf RAW (*.iiq)", "Minolta RAW (*.mrw)",
        "Nikon RAW (*.nef *.nrw *.nrf)", "Olympus RAW (*.orf)", "Panasonic RAW (*.rw2 *.raw *.rwl)",
        "Pentax RAW (*.pef)", "Sigma RAW (*.x3f)", "Samsung RAW (*.srw)", "Sony RAW (*.sr2 *.srf *.arw)",
        "Photo CD (*.pcd)", "Portable Pixmap (*.ppm)", "others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)",
    };
    for (const char* e : kEntries)
        filter += QLatin1String(";;") + QLatin1String(e);
    return filter;
}
