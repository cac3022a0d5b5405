#pragma once
// What the exposure documents need of other subsystems, behind small interfaces that
// the owning subsystems implement and register at start-up. While a service is not
// registered, the exposure code takes the documented "absent" behaviour of each call
// (a job reports JOB_NOT_AVAILABLE, an option counts as unchecked); it never invents a result.

#include "engine/core/mp_types.h"

#include <QSize>
#include <QString>

class QImage;
class QPixmap;
class QSettings;
class CExposureSeries;
struct FIBITMAP;

namespace Document {

// Result stored in a job's m_iResult when the routine it needs has no implementation
// registered in this build. Distinct from every MP_Result code.
constexpr int JOB_NOT_AVAILABLE = -100;

// ---------------------------------------------------------------- main window, options, image files
class IHost {
public:
    virtual ~IHost() = default;
    // The program state's preview mode: preview pictures (true) or full pictures.
    virtual bool isPreviewMode() const = 0;
    // Options check box "luminance/auto": measure the luminance weights from each picture.
    virtual bool isLuminanceAuto() const = 0;
    // Options check box "gamma/view": show pictures with the display gamma while an
    // editor is active.
    virtual bool isGammaView() const = 0;
    // Hands the options' three luminance sliders to the engine.
    virtual void applyLuminanceWeights() = 0;
    // Options check box of the EXIF rotation (read on the GUI thread only).
    virtual bool isExifRotationOn() const = 0;
    // Rotates the bitmap by its EXIF orientation of 90, -90 or 180 degrees and unloads the
    // unrotated one after a successful rotation; any other bitmap comes back unchanged.
    // Works on the bitmap alone, so loader threads call it.
    virtual FIBITMAP* rotateByExifOrientation(FIBITMAP* bitmap) = 0;
    // Turns a picture into a pixmap on the GUI thread and waits for it (any thread).
    virtual QPixmap makePixmap(const QImage& image) = 0;
    // Loads an image file as the image-file code does (job 27, worker thread).
    virtual FIBITMAP* loadImageToFiBitmap(const QString& path, float* luminance) = 0;
    // Writes the high bytes of a picture as a JPEG (job 31, worker thread).
    virtual void saveBufferAsJpeg(const QString& path, const RGB48* picture, int flags, int width, int height) = 0;

    // Main-window parts of the series work (GUI thread); a host without a window keeps
    // the defaults.
    // The program state's preview flag, set by the series calculation for each pass.
    virtual void setPreviewMode(bool) {}
    virtual bool isRealtimeMode() const { return false; }
    // The series result changed: mark the project changed, count the change since the
    // last undo point and refresh the window title.
    virtual void markProjectChanged() {}
    virtual void refreshPreviewOnce() {}
    // Refreshes the compare dock unless the post-processing dock is visible.
    virtual void refreshCompareDock() {}
    // The main preview's viewing area (empty when there is none).
    virtual QSize previewAreaSize() const { return QSize(); }
    // Name of the application that sent the current images ("" when none).
    virtual QString importApplication() const { return QString(); }
    virtual void addStatistic(const char* key, double value) { (void)key; (void)value; }
};

// ---------------------------------------------------------------- RAW development settings
// The RAW development window's switches and sliders (and the HDR-method dock's
// compression) as the series reads them. The window hands a copy over on the GUI
// thread whenever it changes; workers never read widgets. Slider values are the
// relative positions 0..1.
struct SRawDevelopmentSettings {
    bool bAlignment = false;
    bool bAlignDisplacement = true;
    bool bAlignRotate = false;
    bool bAlignZoom = false;
    bool bAlignDetail = false;
    bool bAlignMicroDetails = false;
    float fAlignSearchRadius = 0.5f;
    float fAlignPrecision = 0.5f;
    bool bAlignAutoCrop = false;
    int iAlignReduceArtifacts = 0;
    bool bAlignGenetic = false;
    int iAlignQuality = 1;

    bool bOptimize = false;
    bool bOptimizeExposure = false;
    bool bOptimizeDarkGrey = false;

    bool bDeGhost = false;
    float fDeGhost = 0.5f;      // "Schärfe"
    bool bDeGhostLocal = false;
    float fDeGhostBlend = 0.5f; // "Intensität"

    bool bDenoise = false;
    float fDenoise = 0.0f;
    bool bDenoiseDark = false;
    bool bDenoiseHotPixel = false;
    int iDenoiseQuality = 1; // 0 normal, 1 high (also when none is checked), 2 ultra

    bool bWhiteBalance = false;
    float fColorTemperature = -1.0f; // -1: measure the white from the picture

    bool bColorspace = false;
    int iColorspace = 0;

    int iScaleArea = 100; // area percentage of the scale spin box
    int iScaleFilter = 1;

    float fCompression = 0.5f; // HDR-method dock, "Kompression"
};

void SetRawDevelopmentSettings(const SRawDevelopmentSettings& settings);
const SRawDevelopmentSettings& RawDevelopmentSettings();

// ---------------------------------------------------------------- compute back end
class IKernelExecutor {
public:
    virtual ~IKernelExecutor() = default;
    // Runs the operator named by the kernel over the picture (source may equal
    // destination); the record's run fields are filled by the executor.
    virtual int executeKernel(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                              int sourceBytes, int destinationBytes, MP_Params* params, int stage, float offset,
                              float span, bool upload, bool download) = 0;
};

// ---------------------------------------------------------------- HDR merge operators
struct SAlignResult {
    float matchBefore = 0.0f;
    float matchAfter = 1.0f;
    int left = 0, top = 0, right = 0, bottom = 0;
};

class IHdrOperators {
public:
    virtual ~IHdrOperators() = default;
    virtual int alignScroll(void* work, const RGB48* reference, RGB48* picture, int w, int h, float precision,
                            float radius, float* before, float* after, int* left, int* top, int* right,
                            int* bottom, const unsigned char* referenceBitmap) = 0;
    virtual int alignDetail(void* work, const RGB48* reference, RGB48* picture, int w, int h, int setting,
                            float precision, float radius, int grid, float threshold, float* before, float* after,
                            const unsigned char* referenceBitmap) = 0;
    virtual int alignMikro(void* work, const RGB48* reference, RGB48* picture, int w, int h, int setting,
                           float* before, float* after, const unsigned char* referenceBitmap) = 0;
    virtual int alignRotate(int setting2, void* work, const RGB48* reference, RGB48* picture, int w, int h,
                            int setting, float precision, float step, float threshold, float* before, float* after,
                            int* left, int* top, int* right, int* bottom, const unsigned char* referenceBitmap) = 0;
    virtual int alignZoom(int setting2, void* work, const RGB48* reference, RGB48* picture, int w, int h,
                          int setting, float precision, float step, float threshold, float* before, float* after,
                          int* left, int* top, int* right, int* bottom, const unsigned char* referenceBitmap) = 0;
    // Processor front of the linear weight-map blur (2 bytes a pixel in and out).
    virtual int linBlurHorVer(int w, int h, const uint16_t* source, uint16_t* destination, MP_Params* params) = 0;
    // Iterated box blur of a signed map; wrap joins the left and right edges.
    virtual int boxBlur16s(int w, int h, int16_t* source, int16_t* destination, MP_Params* params, bool wrap) = 0;
    virtual int deGhostWeightMap(int previewWidth, int previewHeight, int w, int h, const RGB48* picture,
                                 const unsigned char* referenceBitmap, int16_t* previewManualMap,
                                 int16_t* manualMap, float strength) = 0;
    virtual int adjustExposureToLuminance(int w, int h, int previewWidth, int previewHeight, float luminance1,
                                          float luminance2, RGB48* picture, RGB48* unused, RGB48* preview,
                                          RGB48* unused2) = 0;
    virtual void smoothWeightBrush(int w, int h, float x, float y, int16_t* map, float radius) = 0;
    virtual void paintWeightBrush(int w, int h, float x, float y, int16_t* map, float radius, float strength) = 0;
    virtual void resizeWeightMap(float targetWidth, float targetHeight, float targetRowLength, float sourceWidth,
                                 float sourceHeight, float x0, float y0, float x1, float y1, const int16_t* source,
                                 int16_t* target) = 0;
    virtual void weightedFusionRows(void* rowJob, int firstRow, int lastRow) = 0;
    virtual void weightCombineRows(void* rowJob, int firstRow, int lastRow, int extra) = 0;
    virtual void luminanceMapRows(void* rowJob, int firstRow, int lastRow) = 0;
    // Both return 0 on success and an MP_Result below 0 when the transform could not
    // run (the buffer is then not a valid encoding or decoding and must not be used).
    virtual int encodeExposureBuffer(uint16_t* pixels, int w, int h, int mode) = 0;
    virtual int decodeExposureBuffer(uint16_t* pixels, int w, int h, int mode) = 0;
    // How many jobs of a w x h picture with the given bytes a pixel fit into memory at
    // once (1..32), estimated from the memory the system reports available.
    virtual int maxParallelJobs(int w, int h, int bytesPerPixel) = 0;
    // Threshold bitmaps of the global-weight presets.
    virtual void createMTB(const RGB48* picture, unsigned char* bitmap, int w, int h) = 0;
    virtual void smoothMTB(int radius, int w, int h, unsigned char* bitmap, unsigned char* scratch) = 0;
    virtual float matchMTBSampled(const unsigned char* a, const unsigned char* b, int w, int h) = 0;
    // The deghost reference bitmap: global or local thresholds.
    virtual void createDeGhostMTB(const RGB48* picture, unsigned char* bitmap, int w, int h, bool local) = 0;
    // Builds the picture's bitmap into `bitmap`, smooths it (scratch) and returns its
    // match 0..1 with the reference.
    virtual float compareMTB(const unsigned char* reference, unsigned char* scratch, unsigned char* bitmap,
                             const RGB48* picture, int w, int h) = 0;
};

// ---------------------------------------------------------------- series work of the project and merge code
class ISeriesServices {
public:
    virtual ~ISeriesServices() = default;
    // The series' project groups and side files.
    virtual void saveProject(CExposureSeries* series, QSettings* settings, const QString& dataFolder) = 0;
    virtual void loadProject(CExposureSeries* series, QSettings* settings, const QString& dataFolder) = 0;
    // Side-file writer: true on failure, false when written. On failure `reason` (when
    // given) gets the file and why it could not be written.
    virtual bool writeBufferFile(const void* data, qint64 size, const QString& path, QString* reason) = 0;
    // Side-file reader: fills exactly size bytes; false when the file is missing or short.
    virtual bool readBufferFile(void* buffer, qint64 size, const QString& path) = 0;
    // Mode of the side-file transform (8 when written).
    virtual int saveMode() const = 0;
};

void SetHost(IHost* host);
IHost* Host();
void SetKernelExecutor(IKernelExecutor* executor);
IKernelExecutor* KernelExecutor();
void SetHdrOperators(IHdrOperators* operators);
IHdrOperators* HdrOperators();
void SetSeriesServices(ISeriesServices* services);
ISeriesServices* SeriesServices();

// Host calls with their behaviour when no host is registered.
bool PreviewMode();        // false (or the flag of the calculation pass that runs)
// Sets the program state's preview flag for the passes of a calculation (GUI thread).
void SetPreviewMode(bool on);
bool RealtimeMode();       // false
bool LuminanceAuto();      // false
bool GammaView();          // false
void ApplyLuminanceWeights(); // nothing: the engine keeps its weights
bool ExifRotationOn();     // false
FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap); // unchanged
QPixmap MakePixmap(const QImage& image); // made directly on the GUI thread, empty elsewhere

// Runs a kernel through the registered executor; JOB_NOT_AVAILABLE without one
// (the destination is then not written).
int ExecuteKernel(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                  MP_Params* params);
// The same with a progress stage, offset and span.
int ExecuteKernelStaged(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                        MP_Params* params, int stage, float offset, float span);

} // namespace Document
