#pragma once
// Exposure records: one photograph of the HDR document with its full-size and preview
// pictures, its weight maps, its file identity and camera metadata, and the shared
// display buffer into which every display pixmap is rendered.

#include "engine/core/mp_types.h"

#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

#include <memory>
#include <utility>

struct FIBITMAP;
namespace Document {
struct SDecodedPicture;
}

// Most exposures a series takes in this product, and a batch preview series.
constexpr int SERIES_MAX_EXPOSURES = 1;
constexpr int BATCH_MAX_EXPOSURES = 3;
// The picture-size limit of the exposure documents: every place that applies it
// (refusing a picture, the scaling of a loaded bitmap, the loader's header check)
// uses this constant and its message.
constexpr qint64 EXPOSURE_MAX_PIXELS = 100000000;
#define EXPOSURE_MAX_SIZE_TEXT "Bilddatei übersteigt die Maximalgröße von 100 Megapixeln."
// Whether a picture of these sides has more pixels than the limit. Headers give
// sides up to 2^32 and more, whose product would overflow: each side is held to the
// limit before the product is formed (sides of opposite signs, or a zero one, make
// no area above it).
inline bool ExceedsExposureLimit(qint64 width, qint64 height)
{
    if (width == 0 || height == 0 || (width < 0) != (height < 0))
        return false;
    const quint64 w = width < 0 ? 0 - quint64(width) : quint64(width);
    const quint64 h = height < 0 ? 0 - quint64(height) : quint64(height);
    const quint64 limit = EXPOSURE_MAX_PIXELS;
    return w > limit || h > limit || w * h > limit;
}
// The smallest side of a picture an exposure takes.
constexpr int EXPOSURE_MINIMUM_SIDE = 500;
inline bool BelowExposureMinimum(qint64 width, qint64 height)
{
    return width < EXPOSURE_MINIMUM_SIDE || height < EXPOSURE_MINIMUM_SIDE;
}
// Preview size of a batch exposure (megapixels).
constexpr float BATCH_PREVIEW_MEGAPIXELS = 0.05f;
// Display and histogram pixmaps smaller than this in either dimension are rendered
// from the preview picture.
constexpr int DISPLAY_PREVIEW_LIMIT = 500;

// One entry of the list handed to the series loader.
struct SExp {
    QString strPath;
    FIBITMAP* pBitmap = nullptr; // null until loaded; the series takes it over
    float fLuminance = -1.0f;    // target luminance, -1 = none
    // Or, in place of the bitmap, the picture decoded straight into the work format
    // (jpeg_reader.h).
    std::shared_ptr<Document::SDecodedPicture> pPicture = nullptr;
    // Set by the load when the image library complained about the file while it still
    // gave a picture: the picture is damaged or incomplete (a cut-off JPEG decodes
    // grey below the cut).
    QStringList lstLibraryMessages;
};
using VecSExp = QVector<SExp>;

struct SFrameColor {
    unsigned char r = 0, g = 0, b = 0;
};

// Number of living image objects (exposures, batch exposures, series).
extern int g_iExposureInstances;
// Border colour of the last picture rendered without a size box.
extern SFrameColor g_rgbFrameColor;

// The shared display buffer, grown to at least the given number of pixels (it never
// shrinks while image objects live); null when the memory cannot be had.
ARGB32* DisplayBuffer(qint64 pixels);
qint64 DisplayBufferCapacity();

bool FitSizeIntoBox(int& boxWidth, int& boxHeight, int width, int height);
void FitThumbnailSize(int width, int height, int* outWidth, int* outHeight);
QString FileNameFromPath(const QString& path);
bool CaseInsensitiveLessThan(const QString& a, const QString& b);
bool CaseInsensitiveGreaterThan(const QString& a, const QString& b);

QPixmap BufferToPixmap(const RGB48* buffer, int width, int height, int displayWidth, int displayHeight);
QPixmap BufferToHistogramPixmap(const RGB48* buffer, int width, int height, int displayWidth, int displayHeight,
                                bool luminance, bool red, bool green, bool blue, bool cumulative);

// Writes the bitmap top row first into the destination (width x height pixels). With
// bUseEngineThreads the 8-bit, 16-bit RGB and float RGB bitmaps go through the engine's
// threaded converters (GUI-thread callers); without it everything runs on the calling
// thread. False when the bitmap has no pixels or a type that is not converted.
bool FiBitmapToRGB48(FIBITMAP* bitmap, RGB48* destination, bool bUseEngineThreads);

// The RAW development scaling of a freshly loaded bitmap (scale, width and height of -1
// take the RAW development settings): at least 500 pixels a side, at most the exposure
// limit, the target size when one is given. Returns the bitmap to use; the old one is
// released when a scaled one was made.
FIBITMAP* RescaleBitmapWithMetadata(FIBITMAP* bitmap, float scale, int width, int height);
// Whether that scaling changes a picture of the given size.
bool RescaleChangesSize(int pictureWidth, int pictureHeight, float scale, int width, int height);
// XYZ to RGB matrix (by rows) of the colour-space combo's entry; null outside 0..15.
const float* ColorSpaceMatrix(int index);

// Float to int, truncating toward zero, with NaN and out-of-range values clamped first.
int TruncToInt(float v);

class IExposure {
public:
    IExposure();
    virtual ~IExposure();
    IExposure(const IExposure&) = delete;
    IExposure& operator=(const IExposure&) = delete;

    virtual bool AllocateBuffers();
    virtual void ClearBuffers();

    static void ReportOutOfMemory();

    bool FitDisplaySize(int& boxWidth, int& boxHeight) const;
    QPixmap GetPixmap(int boxWidth, int boxHeight);
    QPixmap GetHistogramPixmap(int boxWidth, int boxHeight, bool luminance, bool red, bool green, bool blue,
                               bool cumulative);
    void ReleaseFullBufferInPreviewMode();

    // The picture and size of the current mode (preview or full).
    RGB48* CurrentImage() const;
    int CurrentWidth() const;
    int CurrentHeight() const;

    int m_iWidth = -1;
    int m_iHeight = -1;
    RGB48* m_pImage = nullptr;
    int m_iWidthPrev = -1;
    int m_iHeightPrev = -1;
    RGB48* m_pImagePrev = nullptr;

protected:
    void FreeImages();
    // Buffers come zeroed from their allocation; the clear that follows an allocation
    // skips them instead of touching every page again.
    void MarkFresh(const void* buffer);
    void ClearBuffer(void* buffer, qint64 bytes);
    void ForgetFresh() { m_vecFresh.clear(); }
    // Set by a caller that writes every sample of the full picture right after the
    // next AllocateBuffers: that picture may then come as a reused block that is not
    // cleared first. Reset by AllocateBuffers.
    bool m_bImageWrittenWhole = false;
    // A full picture (and its preview) already written, taken by the next
    // AllocateBuffers instead of new ones.
    RGB48* m_pImageTaken = nullptr;
    RGB48* m_pImagePrevTaken = nullptr;

private:
    QVarLengthArray<const void*, 8> m_vecFresh;
};

using ExifMap = QMap<unsigned int, QString>;

class CExposure : public IExposure {
public:
    CExposure();
    ~CExposure() override;

    bool AllocateBuffers() override;
    void ClearBuffers() override;
    virtual bool InitFromBitmap(const QString& path, FIBITMAP* bitmap);
    virtual bool LoadFromBitmap(FIBITMAP* bitmap, float targetLuminance);
    virtual bool PrepareImage(FIBITMAP** bitmap, float targetLuminance);
    // The same for a picture decoded straight into the work format: its pixels
    // become the exposure's picture (the picture is left without them) and its
    // weight sums stand for the weighing conversion.
    bool InitFromPicture(const QString& path, const Document::SDecodedPicture& picture);
    bool LoadFromPicture(Document::SDecodedPicture& picture, float targetLuminance);

    void SetFilePath(const QString& path);
    QString GetFilePath() const { return m_strFilePath; }
    QString GetFileName() const { return m_strFileName; }
    QString GetModel() const { return m_strModel; }

    // Geometry (job threads).
    void Crop(int left, int top, int right, int bottom, bool rebuildPreview);
    void ResizePreviewBuffers();
    void RotateLeft();
    void RotateRight();
    void Mirror();
    void Flip();

    QPixmap GetWeightMapPixmap(int boxWidth, int boxHeight);

    // Re-exposure.
    void MatchLuminance(float targetLuminance);
    void ReExpose(float value);
    bool SyntheticFromMaster(CExposure* master, float value);
    bool ReloadFromFile();

    // Metadata.
    std::pair<const ExifMap&, const ExifMap&> GetExif();
    void LoadExif();
    void ReadExifModels(FIBITMAP* bitmap);
    void ExifModelToHtml(FIBITMAP* bitmap, const char* title, int model);
    void SetGPSFields(const QString& latitudeRef, const QString& longitudeRef, const QString& latitude,
                      const QString& longitude);
    QString GetGPSLatitude() const;
    QString GetGPSLongitude() const;
    void ReadExifTimeStamp(FIBITMAP* bitmap);

    // Weight maps of the current mode.
    uint16_t* CurrentWeightMap() const;
    int16_t* CurrentManualWeightMap() const;

    QString m_strFilePath;
    QString m_strFileName;
    ExifMap m_mapExifTitles;
    ExifMap m_mapExifTables;
    bool m_bExifLoaded = false;
    float m_fAvgLuminance = 0.0f;
    float m_fGlobalWeight = 0.5f;
    // Seconds since 1980-01-01 00:00:00, -1 = none; 64-bit so that capture times up
    // to the end of the accepted range (2054) fit.
    qint64 m_iTimeStamp = -1;
    int m_iISO = -1;
    QString m_strMake;
    QString m_strModel;
    float m_fExposureTime = 0.0f;
    QString m_strGPSLatitudeRef;
    QString m_strGPSLongitudeRef;
    QString m_strGPSLatitude;
    QString m_strGPSLongitude;
    QString m_strDateTime;
    QString m_strDateTimeOriginal;
    uint16_t* m_pWeightMap = nullptr;
    int16_t* m_pManualWeightMap = nullptr;
    uint16_t* m_pWeightMapPrev = nullptr;
    int16_t* m_pManualWeightMapPrev = nullptr;
    bool m_bManualMapsCleared = false;
    bool m_bMaster = false;
    bool m_bDark = false;
    bool m_bFlat = false;
    bool m_bActive = true;
    bool m_bSynthetic = false;
    float m_fExposureValue = 0.5f;
    bool m_bSyntheticInPreview = false;

protected:
    void FreeWeightMaps();

private:
    bool InitFromSize(const QString& path, int width, int height);
    // What follows the picture's conversion: the luminance match, the pre-processing
    // passes and the preview (not made again when it is made and nothing changed
    // the picture since).
    bool FinishPreparation(float targetLuminance, bool previewMade = false);
    // Whether the preparation leaves the preview to the alignment (which then finds
    // it as allocated, cleared).
    static bool AlignmentRebuildsPreview();
};

class CExposureBatch : public CExposure {
public:
    CExposureBatch() = default;
    bool AllocateBuffers() override;
    void ClearBuffers() override;
    bool InitFromBitmap(const QString& path, FIBITMAP* bitmap) override;
    bool LoadFromBitmap(FIBITMAP* bitmap, float targetLuminance) override;
    bool PrepareImage(FIBITMAP** bitmap, float targetLuminance) override;
};
