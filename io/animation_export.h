#pragma once
// The 14-frame before-and-after animation: the wipe between the unprocessed and the
// processed picture, its optional effect passes, the frame sizes of the movie and of
// the web page, the QuickTime movie assembled byte by byte from the frames' JPEG
// files, and the web page that shows the frames one a second.

#include "io/result_writer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

struct MP_Params;

namespace Animation {

constexpr int kFrameCount = 14;
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

struct SSize {
    int w = 0;
    int h = 0;
    bool operator==(const SSize& o) const { return w == o.w && h == o.h; }
};

// Movie frame on the 800 x 600 canvas: wanted width (800 when 0 or less), kept
// within the canvas with the picture's aspect.
SSize movieFrameSize(int iWidth, int W, int H);
// Where the frame sits on the canvas (centred, at least 0).
SSize movieFramePlacement(SSize frame);
// Web frames have no canvas: the wanted width without limit, else the working size
// reduced to at most 1280 wide (landscape) or 1024 high (portrait).
SSize webFrameSize(int iWidth, int W, int H);

// "title", "author", "title - author" or empty.
QString subtitleText(const QString& title, const QString& author);

// The source pictures (RGB48, rows packed top-down) of an animation.
struct SSource {
    const uint16_t* processed = nullptr;   // what the view shows
    const uint16_t* unprocessed = nullptr; // the HDR result before post-processing
    int W = 0, H = 0;                      // working size of both
    int seriesWidth = 0, seriesHeight = 0; // the series' full size (scale factor)
    const uint16_t* depthMap = nullptr;
    int depthWidth = 0, depthHeight = 0;
};

struct SEffects {
    int iFocusMask = 0;
    int iLightMask = 0;
    int iRotationMask = 0;
    int iStereoMode = 0;
};

// Wipe of frame i (0..13) into composed (W x H RGB48).
void composeWipe(int i, const SSource& source, uint16_t* composed);

// The passes frame i runs with these masks, in order, each setting its rows on params
// before it runs (params is cleared once per frame by the caller).
QVector<const char*> effectPasses(const SEffects& effects);
void setEffectParams(const char* pass, int i, const SEffects& effects, MP_Params& params);

// Builds frame i: wipe, parameter record, effect passes, channel drop, scaling into
// frame (fw x fh). trimMargin takes the rectangle 3 % inside every edge.
void generateFrame(int i, const SSource& source, const SEffects& effects, uint16_t* composed, uint16_t* frame,
                   SSize frameSize, bool trimMargin);

// ---------------------------------------------------------------- QuickTime movie
// The 36 bytes before the frames ("ftyp", "wide", "mdat" header) for frames of S bytes.
QByteArray movieHeader(quint32 frameBytes);
// The 736-byte "moov" box for the 14 frame sizes.
QByteArray movieBox(const QVector<quint32>& frameSizes);
// The chosen name with ".mov" unless it ends so (case ignored).
QString movieFileName(const QString& chosen);
// Writes the movie of the frame files (a file that cannot be read counts 0 bytes)
// to a temporary name beside path and renames it over path; false (and no file)
// when it cannot be written.
bool assembleMovie(const QString& path, const QStringList& frameFiles);

// ---------------------------------------------------------------- web page
struct SWebPage {
    QString pageTitle;    // "<name> <edition> - V3.21.02375"
    QString title;
    QString author;
    QString date;         // the current date in Qt's text format
    QString time;         // the current time in Qt's text format
    QString createdWith;  // the translation of "Erstellt mit"
    QString homepageUrl;
};
// The text of "Web.html" (lines ending in a line feed). User texts are escaped as
// HTML; the page says it is UTF-8.
QString webPageText(const SWebPage& page);
// "<name>_html_YYYYMMDD_hhmmss" / "<name>_YYYYMMDD_hhmmss" for now.
QString exportStamp(const QString& programName);

// ---------------------------------------------------------------- the exports
struct SExportRequest {
    SSource source;
    SEffects effects;
    int iJpegQuality = 100;
    QString masterFile;           // metadata source, empty = none
    const SCropData* crop = nullptr;
    SResultFormatOptions options;
    ResultReportFn report;
    std::function<void(float)> progress; // fraction of the export so far
};

// Writes the 14 movie frames "0000.jpg".. into folder on the 800 x 600 canvas, with
// the subtitle record; returns the frame paths (every one, written or not).
QStringList writeMovieFrames(const SExportRequest& request, int iWidth, const QString& folder);
// Writes the web frames into folder + "/ImageSequence" and the page into
// folder + "/Web.html" (through a temporary file). False when the page could not be
// written.
bool writeWebAnimation(const SExportRequest& request, int iWidth, const QString& folder, const SWebPage& page);

// The subtitle record of the movie: frame over the whole picture, background on,
// bottom centred, smallest size, Arial.
SCropData movieSubtitleRecord(const QString& title, const QString& author);

// ---------------------------------------------------------------- seams
// The export commands of the main window with their nine parameters, for the
// post-processing dock's video and web-animation buttons. Until the shell installs
// them, calling does nothing.
using ExportFn = std::function<void(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask,
                                    int iLightMask, int iRotationMask, int iStereoMode, const QString& strAuthor,
                                    const QString& strTitle)>;
void SetVideoExport(ExportFn fn);
void SetWebAnimationExport(ExportFn fn);
void exportVideo(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask, int iLightMask, int iRotationMask,
                 int iStereoMode, const QString& strAuthor, const QString& strTitle);
void exportWebAnimation(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask, int iLightMask,
                        int iRotationMask, int iStereoMode, const QString& strAuthor, const QString& strTitle);
// The JPEG quality the dock's slider (0..1) asks for: trunc(clamp(s * 90 + 10, 1, 100)).
int jpegQualityFromDockSlider(float s);

} // namespace Animation
