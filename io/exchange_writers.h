#pragma once
// Writers for pictures that are not the plain result of the save command: a finished
// 32-bit float picture of the batch run, one exposure of a series export with its
// weight as alpha, and the job worker's JPEG. They share the result writer's
// conventions (bottom-up scanlines, 8-bit values are the high bytes, the "Dateifehler"
// message); every file is written to a temporary name and renamed over the target.

#include "io/result_writer.h"

#include <QString>

#include <cstdint>

struct FIBITMAP;

// Writes a FIT_RGBF picture (owned by the caller) as ".hdr", ".exr", ".tif32" (an LZW
// float TIFF under the name with ".tif", whatever the options say) or ".pfm"; other
// names write nothing. Reports through 'report'; true when the file was written.
bool SaveImage32(const QString& path, FIBITMAP* floatBitmap, const ResultReportFn& report);

// Writes one exposure (top-down 48-bit RGB) as ".tif" (8-bit with alpha) or ".tiff"
// (16-bit with alpha). The alpha is the weight sum (computed weight plus manual
// weight) clamped to the channel range; exposure 0 is written opaque. The master
// file's metadata are copied when it loads. Reports failures only.
bool SaveImage16WithMetadata(const QString& path, const uint16_t* buffer, const uint16_t* weightMap,
                             const int16_t* manualWeightMap, int width, int height, int exposureIndex,
                             const QString& masterFile, const ResultReportFn& report);

// Writes a top-down 48-bit RGB picture as 24-bit JPEG with the given FreeImage flags
// when the path ends with ".jpg"; other names and failures write nothing and say nothing.
bool SaveBufferAsJpeg(const QString& path, const uint16_t* buffer, int jpegFlags, int width, int height);
