#pragma once
// Reading image files into FreeImage bitmaps: the one place that decides how a file
// is read, turning pictures upright from their EXIF orientation, loading at a
// requested size, and the open-image dialog filter.

#include <QString>

#include <cstdint>

struct FIBITMAP;

// Loads the file by its content (else its name). JPEG with the reader's accurate
// decode and EXIF rotation; a camera RAW file with a luminance pointer has its
// embedded preview measured first. *avgLuminance (when given) is -1 unless the file
// is a RAW file. Null for unknown, unreadable or failed files. Any thread.
FIBITMAP* LoadImageToFiBitmap(const QString& path, float* avgLuminance);

// Angle for FreeImage_Rotate (degrees, counter-clockwise) that turns a picture with
// this EXIF orientation text upright; 0 for upright and mirrored orientations.
double exifOrientationAngle(const QString& orientationText);

// Returns the bitmap to use from now on: the argument, or a rotated copy (the
// argument is then released). 'autoRotate' is the "automatische Drehung" setting,
// read by the caller on the GUI thread. Any thread.
FIBITMAP* applyExifOrientation(FIBITMAP* bitmap, bool autoRotate);

// Result codes of loadImageScaled.
enum : int {
    IO_LOAD_SUCCESS = 0,
    IO_LOAD_FAILED = -1,
    IO_LOAD_NO_BUFFER = -2,
    IO_LOAD_NO_RESOLUTION = -7,
    IO_LOAD_NO_PATH = -8,
};
// Loads the file, reports its own size, rescales it (Catmull-Rom) to width x height
// and converts it into 'buffer' (width x height x 3 values, top-down).
int loadImageScaled(const QString& path, int width, int height, uint16_t* buffer, int* sourceWidth,
                    int* sourceHeight);

// The open-image filter, "Alle Dateien" first (translated), then the 29 formats.
QString openImageFilter();
