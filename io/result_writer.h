#pragma once
// The one writer of result pictures: a top-down 48-bit RGB picture goes to an image
// file whose extension picks the format, optionally cut to a crop frame with a
// subtitle painted in, with the source image's metadata, 300 dpi and the program's
// IPTC tags. The main window, batch run, undo store and exports call it.

#include <QString>

#include <cstdint>
#include <functional>

struct FIBITMAP;
class QPainter;
class QImage;

// Crop frame corners as fractions 0..1 of the picture's width and height (the plain
// copy of the crop window's clamped rectangle).
struct SCropRect {
    float x1 = 0.0f, y1 = 0.0f, x2 = 1.0f, y2 = 1.0f;
};

// What the writer reads of the crop window's record. The crop flag is not read: any
// record given is applied. The subtitle is painted by the crop window into a black
// picture of the frame's (possibly reduced) size; 'paintSubTitle' stands for it.
// The crop window fills the whole record; the save command and the series crop read
// the rest.
struct SCropData {
    bool bCrop = false; // read by the save command, not by the writer
    float fRatio = -1.0f; // width / height of a fixed aspect, <= 0 free
    bool bTextBackground = false; // the crop window's preview shows a box behind the text
    QString strText;
    SCropRect rect;
    bool bSubTitleBottom = true;   // else at the top edge
    float fHelpLineRatio = -1.0f;  // composition lines of the crop window, <= 0 none
    int32_t iSubTitleSize = 1;     // 0 small, 1 medium, 2 large
    QString strFontName = QStringLiteral("Arial");
    std::function<void(QPainter& painter, const QImage& target)> paintSubTitle;

    void SetDefaults() { *this = SCropData(); }
};

// The options window's file-format settings, read by the caller when it writes.
struct SResultFormatOptions {
    int tifCompressionIndex = 0;     // "nicht komprimiert", "Packbits", "Deflate", "LZW"
    int pngCompressionIndex = 2;     // none, fast, normal, maximal
    bool pngInterlace = false;
    float jpgQualityRelative = 0.8f; // the quality slider's relative position 0..1
    bool jpgOptimize = false;
    bool jpgProgressive = false;
};

// Progress of the caller's scope (stage 4): a message (may be empty) with its
// fraction and severity (0 information, 2 error).
using ResultReportFn = std::function<void(const QString& message, float fraction, int severity)>;

struct SResultWrite {
    QString strPath;
    const uint16_t* pBuffer = nullptr; // rows top-down, 3 channels
    int iWidth = 0, iHeight = 0;
    int iJpegQuality = 100;            // 1..99, other values: the options' quality
    bool bSeriesStage = false;
    QString strMasterFile;             // metadata source; empty = none
    const SCropData* pCropData = nullptr;
    SResultFormatOptions options;
    // For 32-bit output of the series' own uncut result: fills the float bitmap with
    // the radiance merged from the exposures; returns false to fall back to the
    // converted picture.
    std::function<bool(FIBITMAP* target)> seriesMerge;
    ResultReportFn report;
};

enum class EResultFormat { None, Tif8, Png8, Jpg8, Tiff16, Png16, Jp2, Hdr, Exr, Tif32, Pfm };

// Format chosen by the name's extension (compared without regard to case) and the
// file name actually written (".pn8" -> ".png", ".tif32" -> ".tif").
EResultFormat resultFormatFor(const QString& path, QString* writtenPath = nullptr);

int tiffSaveFlags(int comboIndex);
int pngSaveFlags(int comboIndex, bool interlace);
int jpegQualityFromSlider(float relative);
int jpegSaveFlags(int iJpegQuality, const SResultFormatOptions& options);

// Crop frame in pixels (right and bottom exclusive) after the aspect correction.
struct SCropFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
};
SCropFrame resultCropFrame(int width, int height, const SCropRect& rect, float ratio);

void setBitmapDpi(FIBITMAP* bitmap, int dpi);
void setMetadataTag(int model, FIBITMAP* bitmap, const char* key, const char* value);
void writeProgramMetadata(FIBITMAP* bitmap);

// Saves a bitmap through FreeImage; true only when every byte reached the file.
bool saveBitmapChecked(int fif, FIBITMAP* bitmap, const QString& path, int flags);

// Frees the conversion bitmap the writer keeps between saves.
void releaseResultWriterMemory();

// Writes the file; returns true when it was written. Failures are also reported.
bool saveImageBuffer(const SResultWrite& request);
