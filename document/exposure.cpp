/*
 * Owns the pixel memory of an exposure: a full-size picture and a smaller preview, and in the
 * derived classes automatic and manual weight maps of matching sizes. An Init call fixes the
 * sizes, a Load call then allocates and fills the buffers, and the pixmap getters render them
 * through one shared display buffer. The derived AllocateBuffers make their maps first and finish
 * in IExposure::AllocateBuffers, which clears what is not marked fresh. Crop and the turns
 * rearrange the pixels in place and then update the sizes.
 */
#include "document/exposure.h"

#include "document/document_log.h"
#include "document/buffers.h"
#include "document/engine_bridge.h"
#include "document/jpeg_reader.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_estimates.h"
#include "gui/kit/growing_buffer.h"

#include <FreeImage.h>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace Document;

// Counts the living IExposure objects; the destructor that takes it to zero also frees the shared
// display buffer.
int g_iExposureInstances = 0;
// Border colour of a picture rendered without a box, or the fixed grey a histogram sets, whichever
// came last.
SFrameColor g_rgbFrameColor;

namespace {

// The one display buffer. It grows to the largest picture rendered while image
// objects live, so a large picture after a small one never writes past its end.
Helper::CGrowingBuffer<ARGB32> g_displayBuffer;

// Accepts null and counts of zero or less, so a buffer whose allocation failed can be passed
// straight in.
template <typename T>
void ZeroArray(T* p, qint64 count)
{
    if (p && count > 0)
        std::memset(static_cast<void*>(p), 0, static_cast<size_t>(count) * sizeof(T));
}

// Multiplies in 64 bits: 50000 x 50000 is 2500000000, more than a 32-bit int holds. A side of zero
// or less gives 0, for which NewBuffer returns null.
qint64 Area(int w, int h) { return (w > 0 && h > 0) ? qint64(w) * h : 0; }

void PreviewSizeFor(int width, int height, float megapixels, int& pw, int& ph)
{
    float fw = 0.0f, fh = 0.0f;
    MP_UI_CalcPreviewSize(float(width), float(height), megapixels, &fw, &fh, nullptr);
    pw = int(fw);
    ph = int(fh);
}

// Wraps what was rendered into the display buffer as a pixmap.
QPixmap DisplayToPixmap(int dw, int dh)
{
    ARGB32* display = DisplayBuffer(Area(dw, dh));
    if (!display)
        return QPixmap();
    // QImage wraps the display memory without copying it, so the pixels must stay untouched until
    // MakePixmap is done with them.
    QImage image(reinterpret_cast<const uchar*>(display), dw, dh, 4 * dw, QImage::Format_ARGB32);
    return MakePixmap(image);
}

// Copies a buffer of w x h values into the temporary and writes it back transformed:
// old (x, y) goes to index map(x, y).
template <typename T, typename Map>
void Transform(T* buffer, int w, int h, void* temp, Map map)
{
    if (!buffer || w <= 0 || h <= 0)
        return;
    // The temporary must hold w * h values of T. Working from a copy is necessary because the
    // writes land on places whose old values are still to be read. The map has to reach each index
    // below w * h exactly once, or old values would stay behind.
    T* t = static_cast<T*>(temp);
    std::memcpy(t, buffer, size_t(w) * h * sizeof(T));
    for (int y = 0; y < h; ++y) {
        const T* row = t + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            buffer[map(x, y)] = row[x];
    }
}

enum class Turn { Left, Right, Mirror, Flip };

// w and h are the sizes before the turn. With w = 3 and h = 2, a left turn sends (0, 0) to (3 - 1
// - 0) * 2 + 0 = 4, the start of the last row in a picture 2 wide; a right turn sends it to 0 * 2
// + (2 - 1 - 0) = 1, the end of the first row.
template <typename T>
void TransformBuffer(T* buffer, int w, int h, void* temp, Turn turn)
{
    switch (turn) {
    case Turn::Left: // (x, y) -> column y, row w - 1 - x of a picture h wide
        Transform(buffer, w, h, temp, [w, h](int x, int y) { return size_t(w - 1 - x) * h + y; });
        break;
    case Turn::Right: // -> column h - 1 - y, row x
        Transform(buffer, w, h, temp, [h](int x, int y) { return size_t(x) * h + (h - 1 - y); });
        break;
    case Turn::Mirror:
        Transform(buffer, w, h, temp, [w](int x, int y) { return size_t(y) * w + (w - 1 - x); });
        break;
    case Turn::Flip:
        Transform(buffer, w, h, temp, [w, h](int x, int y) { return size_t(h - 1 - y) * w + x; });
        break;
    }
}

} // namespace

// ---------------------------------------------------------------- module functions

int TruncToInt(float v)
{
    // 2147483520 is the largest float below 2^31; NaN counts as 0.
    if (!(v == v))
        return 0;
    // Casting a float that an int cannot hold is undefined, so both ends are clamped before the
    // cast: 3e9 gives 2147483520 and -3e9 gives INT32_MIN.
    if (v >= 2147483520.0f)
        return 2147483520;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int>(v);
}

// Null means that the count does not fit the 32-bit size Resize takes or that memory ran out; the
// renderers answer it with an empty pixmap. A request of zero or less is raised to one pixel.
ARGB32* DisplayBuffer(qint64 pixels)
{
    if (pixels > qint64(UINT32_MAX))
        return nullptr;
    try {
        g_displayBuffer.Resize(static_cast<uint32_t>(std::max<qint64>(pixels, 1)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return g_displayBuffer.Data();
}

qint64 DisplayBufferCapacity() { return g_displayBuffer.HasData() ? g_displayBuffer.Capacity() : 0; }

// Shrinks one side of the box to the picture's proportions. For a 6000 x 4000 picture, a box of
// 800 x 600 is narrower in ratio (1.33 against 1.5), so its height becomes 4000 * 800 / 6000 =
// 533; a box of 900 x 400 is wider, so its width becomes 600. The result tells whether the caller
// named a side at all, not whether the box was used.
bool FitSizeIntoBox(int& boxWidth, int& boxHeight, int width, int height)
{
    const bool given = boxWidth > 0 || boxHeight > 0;
    if (boxWidth > 0 && boxWidth <= width && boxHeight > 0 && boxHeight <= height) {
        if (float(boxWidth) / float(boxHeight) >= float(width) / float(height))
            boxWidth = int(float(width) * (float(boxHeight) / float(height)));
        else
            boxHeight = int(float(height) * (float(boxWidth) / float(width)));
    } else {
        // A box with a missing side, or larger than the picture in either direction, falls back to
        // the picture's own size, so nothing is enlarged.
        boxWidth = width;
        boxHeight = height;
    }
    return given;
}

// Shrinks in steps of 0.1 percent until either side fits 160 x 120, then takes the last step back,
// so one side may stay well above its limit: 6000 x 4000 ends at about 180 x 120. A picture no
// wider than 160 or no higher than 120 keeps its size.
void FitThumbnailSize(int width, int height, int* outWidth, int* outHeight)
{
    float w = float(width), h = float(height);
    if (w > 160.0f) {
        int steps = 0;
        while (h > 120.0f && steps < 1000000) {
            w *= 0.999f;
            h *= 0.999f;
            ++steps;
            if (w <= 160.0f)
                break;
        }
        if (steps > 0) {
            w /= 0.999f;
            h /= 0.999f;
        }
    }
    if (outWidth)
        *outWidth = int(w);
    if (outHeight)
        *outHeight = int(h);
}

// Each section call returns the whole path when its separator is absent, so the shorter result is
// what follows the last separator of either kind: "a\b/c.jpg" gives "b/c.jpg" and "c.jpg", and the
// second wins.
QString FileNameFromPath(const QString& path)
{
    const QString a = path.section('\\', -1);
    const QString b = path.section('/', -1);
    return a.length() < b.length() ? a : b;
}

bool CaseInsensitiveLessThan(const QString& a, const QString& b) { return a.toLower() < b.toLower(); }
// Swaps the operands instead of negating the other comparison, so names that differ only in case
// yield false both ways, as a sort predicate must.
bool CaseInsensitiveGreaterThan(const QString& a, const QString& b) { return b.toLower() < a.toLower(); }

QPixmap BufferToPixmap(const RGB48* buffer, int width, int height, int displayWidth, int displayHeight)
{
    int dw = 0, dh = 0;
    MP_UI_LimitPictureSize(displayWidth, displayHeight, &dw, &dh);
    if (!buffer || dw <= 0 || dh <= 0)
        return QPixmap();
    ARGB32* display = DisplayBuffer(Area(dw, dh));
    if (!display)
        return QPixmap();
    // The gamma view applies only while the engine's HDR edit mode is on as well.
    const int gamma = (GammaView() && MP_UI_GetHDREditMode()) ? 1 : 0;
    RenderPreviewPixmap(dw, dh, width, height, buffer, display, gamma);
    return DisplayToPixmap(dw, dh);
}

QPixmap BufferToHistogramPixmap(const RGB48* buffer, int width, int height, int displayWidth, int displayHeight,
                                bool luminance, bool red, bool green, bool blue, bool cumulative)
{
    // The histogram is never asked for larger than the picture it is taken from, whatever box the
    // caller names.
    int dw = std::min(displayWidth, width), dh = std::min(displayHeight, height);
    MP_UI_LimitPictureSize(dw, dh, &dw, &dh);
    if (dw <= 0 || dh <= 0)
        return QPixmap();
    ARGB32* display = DisplayBuffer(Area(dw, dh));
    if (!display)
        return QPixmap();
    const double start = Now();
    RenderHistogram(buffer, display, width, height, dw, dh, luminance, red, green, blue, cumulative);
    LogTiming(ElapsedMs(start), "MP_UI_calcHistogram");
    g_rgbFrameColor = SFrameColor{46, 46, 46};
    return DisplayToPixmap(dw, dh);
}

// ---------------------------------------------------------------- IExposure

IExposure::IExposure() { ++g_iExposureInstances; }

IExposure::~IExposure()
{
    FreeImages();
    // The display buffer outlives single exposures and goes with the last one, so switching
    // between pictures does not keep allocating it.
    if (--g_iExposureInstances == 0)
        g_displayBuffer.Free();
}

void IExposure::FreeImages()
{
    FreeBuffer(m_pImage);
    FreeBuffer(m_pImagePrev);
}

void IExposure::ReportOutOfMemory()
{
    Message(0, Tr("IExposure", "Es steht nicht genügend Arbeitsspeicher zur Verfügung."), 2);
}

// Records that the next ClearBuffer of this address must leave the content alone. That covers
// memory that came zeroed, pixels taken over from a decoder and a block about to be overwritten
// whole.
void IExposure::MarkFresh(const void* buffer)
{
    if (buffer)
        m_vecFresh.append(buffer);
}

void IExposure::ClearBuffer(void* buffer, qint64 bytes)
{
    if (!buffer || bytes <= 0)
        return;
    for (int i = 0; i < m_vecFresh.size(); ++i) {
        if (m_vecFresh[i] == buffer) {
            // A mark counts once: a second ClearBuffer of the same buffer really writes zeros.
            m_vecFresh.remove(i);
            return;
        }
    }
    ClearInSlices(buffer, size_t(bytes));
}

bool IExposure::AllocateBuffers()
{
    // Given back before the new request, so both pictures are not held at once and a large block
    // of the same size can be handed straight out again.
    FreeBuffer(m_pImage);
    // A picture handed over by LoadFromPicture is adopted as it is and needs no allocation.
    if (m_pImageTaken) {
        m_pImage = m_pImageTaken;
        m_pImageTaken = nullptr;
    } else {
        m_pImage = m_bImageWrittenWhole ? NewBufferForOverwrite<RGB48>(Area(m_iWidth, m_iHeight))
                                        : NewBuffer<RGB48>(Area(m_iWidth, m_iHeight));
    }
    // The flag holds for one allocation; the next one gets zeroed memory unless it is set again.
    m_bImageWrittenWhole = false;
    FreeBuffer(m_pImagePrev);
    if (m_pImage && m_pImagePrevTaken) {
        m_pImagePrev = m_pImagePrevTaken;
        m_pImagePrevTaken = nullptr;
    } else if (m_pImage) {
        m_pImagePrev = NewBuffer<RGB48>(Area(m_iWidthPrev, m_iHeightPrev));
    }
    // Still set here only when the full picture could not be had; after a normal takeover it is
    // null and the call does nothing.
    FreeBuffer(m_pImagePrevTaken);
    if (!m_pImage || !m_pImagePrev) {
        // Marks go by address, so one left behind could make a later ClearBuffer skip a buffer
        // that needs clearing. Buffers that were made stay with the object and are freed by its
        // next allocation or its destructor.
        ForgetFresh();
        ReportOutOfMemory();
        return false;
    }
    // Without these marks ClearBuffers would wipe the decoded pixels just taken over, and would
    // pass once more over memory that is already zero.
    MarkFresh(m_pImage);
    MarkFresh(m_pImagePrev);
    // The display buffer is not made here: it grows before each rendering to the size
    // rendered, which is the only size it must hold.
    ClearBuffers();
    ForgetFresh();
    return true;
}

void IExposure::ClearBuffers()
{
    // Six bytes a pixel: three 16-bit channels.
    ClearBuffer(m_pImage, Area(m_iWidth, m_iHeight) * 6);
    ClearBuffer(m_pImagePrev, Area(m_iWidthPrev, m_iHeightPrev) * 6);
}

// This accessor and the two below must follow the same switch, since callers combine the pointer
// with the sizes.
RGB48* IExposure::CurrentImage() const { return PreviewMode() ? m_pImagePrev : m_pImage; }
int IExposure::CurrentWidth() const { return PreviewMode() ? m_iWidthPrev : m_iWidth; }
int IExposure::CurrentHeight() const { return PreviewMode() ? m_iHeightPrev : m_iHeight; }

bool IExposure::FitDisplaySize(int& boxWidth, int& boxHeight) const
{
    return FitSizeIntoBox(boxWidth, boxHeight, CurrentWidth(), CurrentHeight());
}

QPixmap IExposure::GetPixmap(int boxWidth, int boxHeight)
{
    const bool given = FitDisplaySize(boxWidth, boxHeight);
    QPixmap pixmap;
    // One short side is enough to render from the preview, which has far fewer pixels to read than
    // the full picture.
    if (boxWidth < DISPLAY_PREVIEW_LIMIT || boxHeight < DISPLAY_PREVIEW_LIMIT)
        pixmap = BufferToPixmap(m_pImagePrev, m_iWidthPrev, m_iHeightPrev, boxWidth, boxHeight);
    else
        pixmap = BufferToPixmap(CurrentImage(), CurrentWidth(), CurrentHeight(), boxWidth, boxHeight);
    // Reads the shared display buffer directly, so no other rendering may come between the one
    // above and this.
    if (!given && !pixmap.isNull()) {
        // The border of what was rendered, which is the current size without a box.
        const ARGB32* display = g_displayBuffer.Data();
        MP_UI_GetBorderColor(pixmap.width(), pixmap.height(), display, &g_rgbFrameColor.r, &g_rgbFrameColor.g,
                             &g_rgbFrameColor.b);
    }
    return pixmap;
}

QPixmap IExposure::GetHistogramPixmap(int boxWidth, int boxHeight, bool luminance, bool red, bool green, bool blue,
                                      bool cumulative)
{
    // Only two negative sides mean "no box". The box is not fitted to the picture's proportions as
    // in GetPixmap.
    if (boxWidth < 0 && boxHeight < 0) {
        boxWidth = CurrentWidth();
        boxHeight = CurrentHeight();
    }
    if (boxWidth < DISPLAY_PREVIEW_LIMIT || boxHeight < DISPLAY_PREVIEW_LIMIT)
        return BufferToHistogramPixmap(m_pImagePrev, m_iWidthPrev, m_iHeightPrev, boxWidth, boxHeight, luminance,
                                       red, green, blue, cumulative);
    return BufferToHistogramPixmap(CurrentImage(), CurrentWidth(), CurrentHeight(), boxWidth, boxHeight, luminance,
                                   red, green, blue, cumulative);
}

// In preview mode the Current accessors do not touch the full picture, so its memory can go.
// m_pImage then stays null until the buffers are allocated again, and code that uses it directly
// has to expect that.
void IExposure::ReleaseFullBufferInPreviewMode()
{
    if (PreviewMode())
        FreeBuffer(m_pImage);
}

// ---------------------------------------------------------------- CExposure

CExposure::CExposure() = default;

CExposure::~CExposure() { FreeWeightMaps(); }

void CExposure::FreeWeightMaps()
{
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pManualWeightMap);
    FreeBuffer(m_pWeightMapPrev);
    FreeBuffer(m_pManualWeightMapPrev);
}

// Makes the maps before the pictures, so a shortage here returns before IExposure::AllocateBuffers
// and leaves any handed-over pictures in the Taken members for LoadFromPicture to free. A manual
// map that already exists is reused unmeasured, so it must already have the current size.
bool CExposure::AllocateBuffers()
{
    const qint64 full = Area(m_iWidth, m_iHeight), prev = Area(m_iWidthPrev, m_iHeightPrev);
    FreeBuffer(m_pWeightMap);
    m_pWeightMap = NewBuffer<uint16_t>(full);
    MarkFresh(m_pWeightMap);
    // The manual maps survive a re-allocation: a reload keeps the painted corrections.
    if (m_pWeightMap && !m_pManualWeightMap) {
        m_pManualWeightMap = NewBuffer<int16_t>(full);
        MarkFresh(m_pManualWeightMap);
    }
    if (m_pWeightMap && m_pManualWeightMap) {
        FreeBuffer(m_pWeightMapPrev);
        m_pWeightMapPrev = NewBuffer<uint16_t>(prev);
        MarkFresh(m_pWeightMapPrev);
        if (m_pWeightMapPrev && !m_pManualWeightMapPrev) {
            m_pManualWeightMapPrev = NewBuffer<int16_t>(prev);
            MarkFresh(m_pManualWeightMapPrev);
        }
    }
    if (!m_pWeightMap || !m_pManualWeightMap || !m_pWeightMapPrev || !m_pManualWeightMapPrev) {
        ForgetFresh();
        ReportOutOfMemory();
        return false;
    }
    // The marks set above have to last into this call, which clears the buffers and forgets the
    // marks at its end.
    return IExposure::AllocateBuffers();
}

void CExposure::ClearBuffers()
{
    const qint64 full = Area(m_iWidth, m_iHeight), prev = Area(m_iWidthPrev, m_iHeightPrev);
    ClearBuffer(m_pWeightMap, full * 2);
    ClearBuffer(m_pWeightMapPrev, prev * 2);
    // Manual maps are cleared once in the object's life; on later loads the flag protects the
    // painted corrections. Maps allocated after that come zeroed from NewBuffer.
    if (!m_bManualMapsCleared) {
        ClearBuffer(m_pManualWeightMap, full * 2);
        ClearBuffer(m_pManualWeightMapPrev, prev * 2);
        m_bManualMapsCleared = true;
    }
    IExposure::ClearBuffers();
}

void CExposure::SetFilePath(const QString& path)
{
    m_strFilePath = path;
    m_strFileName = FileNameFromPath(path);
}

uint16_t* CExposure::CurrentWeightMap() const { return PreviewMode() ? m_pWeightMapPrev : m_pWeightMap; }
int16_t* CExposure::CurrentManualWeightMap() const
{
    return PreviewMode() ? m_pManualWeightMapPrev : m_pManualWeightMap;
}

// Reads just the dimensions; the pixels follow with LoadFromBitmap, which relies on the sizes set
// here.
bool CExposure::InitFromBitmap(const QString& path, FIBITMAP* bitmap)
{
    if (!bitmap) {
        Message(1, FileNameFromPath(path) + ": " + Tr("IExposure", "Datei konnte nicht geladen werden."), 2);
        return false;
    }
    return InitFromSize(path, int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap)));
}

bool CExposure::InitFromPicture(const QString& path, const SDecodedPicture& picture)
{
    return InitFromSize(path, picture.width, picture.height);
}

bool CExposure::InitFromSize(const QString& path, int w, int h)
{
    // Set before the size check because the message below names the file. A refused picture leaves
    // the old sizes in place.
    SetFilePath(path);
    if (ExceedsExposureLimit(w, h)) {
        Message(1, m_strFileName + ": " + Tr("IExposure", EXPOSURE_MAX_SIZE_TEXT), 2);
        return false;
    }
    m_iWidth = w;
    m_iHeight = h;
    PreviewSizeFor(w, h, MP_UI_GetPreviewSize(), m_iWidthPrev, m_iHeightPrev);
    return true;
}

bool CExposure::LoadFromBitmap(FIBITMAP* bitmap, float targetLuminance)
{
    // PrepareImage makes the buffers itself (and releases the bitmap when it cannot),
    // so they are not made twice here.
    if (!PrepareImage(&bitmap, targetLuminance))
        return false;
    // Measured on the full picture, while the batch class measures its preview.
    m_fAvgLuminance = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight),
                                                reinterpret_cast<const uint16_t*>(m_pImage));
    return true;
}

bool CExposure::LoadFromPicture(SDecodedPicture& picture, float targetLuminance)
{
    // The old pictures and automatic maps go first, since the decoded picture already occupies
    // memory of its own. The manual maps stay, with their corrections.
    FreeImages();
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pWeightMapPrev);
    // Ownership moves here: the source pointer is nulled so that the buffer has one owner.
    // AllocateBuffers turns it into m_pImage.
    m_pImageTaken = picture.pixels;
    picture.pixels = nullptr;
    // The decoder's preview is usable only at exactly the size InitFromSize computed, and only if
    // alignment will not rebuild it. Otherwise it stays with the decoded picture and
    // FinishPreparation is told that none was made.
    const bool previewMade = picture.preview && picture.previewWidth == m_iWidthPrev &&
                             picture.previewHeight == m_iHeightPrev && !AlignmentRebuildsPreview();
    if (previewMade) {
        m_pImagePrevTaken = picture.preview;
        picture.preview = nullptr;
    }
    if (!AllocateBuffers()) {
        // When the maps failed before the pictures were taken.
        FreeBuffer(m_pImageTaken);
        FreeBuffer(m_pImagePrevTaken);
        return false;
    }
    // The weights the weighing conversion would have measured, from the decode's
    // sums when they were gathered in the bands the engine sums in now.
    if (LuminanceAuto()) {
        // Sums gathered in another number of bands are not reused; the picture is then measured
        // again in full.
        if (picture.weightBands == MP_LuminanceWeightBands())
            SetLuminanceWeightsFromBands(picture.weightSums, picture.weightBands);
        else
            MeasureLuminanceWeights(m_pImage, m_iWidth, m_iHeight, true);
    } else {
        ApplyLuminanceWeights();
    }
    if (!FinishPreparation(targetLuminance, previewMade))
        return false;
    m_fAvgLuminance = MP_UI_GetAverageLuminanceMT(float(m_iWidth), float(m_iHeight),
                                                  reinterpret_cast<const uint16_t*>(m_pImage));
    return true;
}

void CExposure::Crop(int left, int top, int right, int bottom, bool rebuildPreview)
{
    // Callers pass rectangles inside the picture; anything else is refused.
    if (left < 0 || top < 0 || right > m_iWidth || bottom > m_iHeight || left >= right || top >= bottom)
        return;
    const int nw = right - left, nh = bottom - top;
    const int ow = m_iWidth;
    // Packs the rows to the front of the same buffer. Going from top to bottom is what makes this
    // work: a row's target never reaches past its source, so unread rows stay intact. Cutting
    // columns 1 to 3 and rows 1 to 2 out of a picture 6 wide moves index 7 to 0 and then index 13
    // to 3. Source and target may overlap, hence memmove.
    for (int y = 0; y < nh; ++y) {
        if (m_pImage)
            std::memmove(m_pImage + size_t(y) * nw, m_pImage + size_t(top + y) * ow + left, size_t(nw) * 6);
        if (m_pManualWeightMap)
            std::memmove(m_pManualWeightMap + size_t(y) * nw, m_pManualWeightMap + size_t(top + y) * ow + left,
                         size_t(nw) * 2);
    }
    // Taken before PreviewSizeFor overwrites the sizes, to tell whether the existing preview
    // buffers are large enough.
    const qint64 oldPrev = Area(m_iWidthPrev, m_iHeightPrev);
    m_iWidth = nw;
    m_iHeight = nh;
    PreviewSizeFor(nw, nh, MP_UI_GetPreviewSize(), m_iWidthPrev, m_iHeightPrev);
    const qint64 newPrev = Area(m_iWidthPrev, m_iHeightPrev);
    // Preview buffers are replaced only when they would be too small; a smaller preview uses the
    // front part of the old ones.
    if (oldPrev < newPrev) {
        // A failed allocation leaves the buffer null rather than too small.
        FreeBuffer(m_pImagePrev);
        FreeBuffer(m_pWeightMapPrev);
        FreeBuffer(m_pManualWeightMapPrev);
        m_pImagePrev = NewBuffer<RGB48>(newPrev);
        m_pWeightMapPrev = NewBuffer<uint16_t>(newPrev);
        m_pManualWeightMapPrev = NewBuffer<int16_t>(newPrev);
    }
    // A reused map still holds corrections laid out for the old preview.
    ZeroArray(m_pManualWeightMapPrev, newPrev);
    if (rebuildPreview) {
        if (m_pImage && m_pImagePrev)
            ZoomPicture(m_iWidthPrev, m_iHeightPrev, nw, nh, m_pImage, m_pImagePrev);
        // Without registered HDR operators the preview's manual map stays all zero.
        if (m_pManualWeightMap && m_pManualWeightMapPrev) {
            // TODO(weight-map resize): needs the HDR operators' MP_ResizeWeightMap.
            if (IHdrOperators* hdr = HdrOperators())
                hdr->resizeWeightMap(float(m_iWidthPrev), float(m_iHeightPrev), float(m_iWidthPrev), float(nw),
                                     float(nh), 0.0f, 0.0f, float(nw), float(nh), m_pManualWeightMap,
                                     m_pManualWeightMapPrev);
        }
    }
}

// Leaves the three preview buffers zeroed, or null where memory ran out, and resamples nothing:
// the caller has to fill them again. The full-size buffers are untouched.
void CExposure::ResizePreviewBuffers()
{
    PreviewSizeFor(m_iWidth, m_iHeight, MP_UI_GetPreviewSize(), m_iWidthPrev, m_iHeightPrev);
    const qint64 prev = Area(m_iWidthPrev, m_iHeightPrev);
    FreeBuffer(m_pImagePrev);
    FreeBuffer(m_pWeightMapPrev);
    FreeBuffer(m_pManualWeightMapPrev);
    m_pImagePrev = NewBuffer<RGB48>(prev);
    m_pWeightMapPrev = NewBuffer<uint16_t>(prev);
    m_pManualWeightMapPrev = NewBuffer<int16_t>(prev);
    ZeroArray(m_pManualWeightMapPrev, prev);
}

namespace {
// Turns both pictures and both manual maps; the automatic weight maps are left as they are.
// Buffers that are null are skipped by Transform, and the sizes change all the same.
void Turn4(CExposure& e, Turn turn)
{
    const qint64 full = Area(e.m_iWidth, e.m_iHeight);
    if (full <= 0)
        return;
    // One temporary of the full picture's size serves all four buffers.
    std::unique_ptr<RGB48[]> temp(new (std::nothrow) RGB48[size_t(full)]);
    // Without the temporary nothing has been moved yet, so picture, maps and sizes still agree.
    if (!temp)
        return;
    TransformBuffer(e.m_pImage, e.m_iWidth, e.m_iHeight, temp.get(), turn);
    TransformBuffer(e.m_pManualWeightMap, e.m_iWidth, e.m_iHeight, temp.get(), turn);
    // The shared temporary suffices here as long as the preview has no more pixels than the full
    // picture.
    TransformBuffer(e.m_pImagePrev, e.m_iWidthPrev, e.m_iHeightPrev, temp.get(), turn);
    TransformBuffer(e.m_pManualWeightMapPrev, e.m_iWidthPrev, e.m_iHeightPrev, temp.get(), turn);
    // Comes last because the transforms above need the old sizes. Mirror and flip keep width and
    // height.
    if (turn == Turn::Left || turn == Turn::Right) {
        std::swap(e.m_iWidth, e.m_iHeight);
        std::swap(e.m_iWidthPrev, e.m_iHeightPrev);
    }
}
} // namespace

void CExposure::RotateLeft() { Turn4(*this, Turn::Left); }
void CExposure::RotateRight() { Turn4(*this, Turn::Right); }
void CExposure::Mirror() { Turn4(*this, Turn::Mirror); }
void CExposure::Flip() { Turn4(*this, Turn::Flip); }

// Renders the maps of the current mode at any box size, without GetPixmap's switch to the preview
// for small boxes.
QPixmap CExposure::GetWeightMapPixmap(int boxWidth, int boxHeight)
{
    const int cw = CurrentWidth(), ch = CurrentHeight();
    const bool given = FitSizeIntoBox(boxWidth, boxHeight, cw, ch);
    int dw = 0, dh = 0;
    MP_UI_LimitPictureSize(boxWidth, boxHeight, &dw, &dh);
    if (dw <= 0 || dh <= 0)
        return QPixmap();
    ARGB32* display = DisplayBuffer(Area(dw, dh));
    if (!display)
        return QPixmap();
    RenderDetailPreview(dw, dh, cw, ch, CurrentWeightMap(), CurrentManualWeightMap(), display);
    if (!given)
        MP_UI_GetBorderColor(dw, dh, display, &g_rgbFrameColor.r, &g_rgbFrameColor.g, &g_rgbFrameColor.b);
    return DisplayToPixmap(dw, dh);
}

// ---------------------------------------------------------------- CExposureBatch

bool CExposureBatch::AllocateBuffers()
{
    // Batch exposures keep one pair of maps: the preview pair in preview mode.
    const bool preview = PreviewMode();
    const qint64 n = preview ? Area(m_iWidthPrev, m_iHeightPrev) : Area(m_iWidth, m_iHeight);
    // References to the member pointers, so the frees and allocations below change the members
    // themselves. The pair of the other mode is not touched.
    uint16_t*& map = preview ? m_pWeightMapPrev : m_pWeightMap;
    int16_t*& manual = preview ? m_pManualWeightMapPrev : m_pManualWeightMap;
    FreeBuffer(map);
    map = NewBuffer<uint16_t>(n);
    MarkFresh(map);
    if (map && !manual) {
        manual = NewBuffer<int16_t>(n);
        MarkFresh(manual);
    }
    if (!map || !manual) {
        ForgetFresh();
        ReportOutOfMemory();
        return false;
    }
    // Goes past CExposure::AllocateBuffers, which would make all four maps. Both the full picture
    // and the preview are still allocated.
    return IExposure::AllocateBuffers();
}

// Clears the manual map on each call unless it is marked fresh, so corrections do not carry over
// from one load to the next as they do in CExposure.
void CExposureBatch::ClearBuffers()
{
    if (PreviewMode()) {
        ClearBuffer(m_pWeightMapPrev, Area(m_iWidthPrev, m_iHeightPrev) * 2);
        ClearBuffer(m_pManualWeightMapPrev, Area(m_iWidthPrev, m_iHeightPrev) * 2);
    } else {
        ClearBuffer(m_pWeightMap, Area(m_iWidth, m_iHeight) * 2);
        ClearBuffer(m_pManualWeightMap, Area(m_iWidth, m_iHeight) * 2);
    }
    IExposure::ClearBuffers();
}

// Fails without a message, unlike the CExposure version, and sizes the preview by a fixed constant
// instead of the engine's preview setting.
bool CExposureBatch::InitFromBitmap(const QString& path, FIBITMAP* bitmap)
{
    if (!bitmap)
        return false;
    SetFilePath(path);
    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
    if (ExceedsExposureLimit(w, h))
        return false;
    m_iWidth = w;
    m_iHeight = h;
    PreviewSizeFor(w, h, BATCH_PREVIEW_MEGAPIXELS, m_iWidthPrev, m_iHeightPrev);
    return true;
}

bool CExposureBatch::LoadFromBitmap(FIBITMAP* bitmap, float targetLuminance)
{
    if (!PrepareImage(&bitmap, targetLuminance))
        return false;
    // Taken from the preview, so the cost does not grow with the full picture.
    m_fAvgLuminance = MP_UI_GetAverageLuminance(float(m_iWidthPrev), float(m_iHeightPrev),
                                                reinterpret_cast<const uint16_t*>(m_pImagePrev));
    return true;
}
