#pragma once
// What lies behind the selective painter window: the mask types and kinds, the mask
// planes with their parameter records, the composite pictures, the brush and its
// stamp, the painter that lays stamps along a stroke and hands everything to the
// selective-painting engine, and the picture buffers these use.

#include "engine/operators/paint/mp_selective_effects.h"
#include "gui/kit/growing_buffer.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

class CSelectivePainter;

namespace Helper {

class CExceptionInvalidParameter : public std::exception {
public:
    const char* what() const noexcept override { return "System error: Invalid parameter detected."; }
};

// A picture of N elements of T a pixel on a grow-only array.
template <typename T, int N>
class CImageBuffer : public CGrowingBuffer<T> {
public:
    void Free() override
    {
        CGrowingBuffer<T>::Free();
        m_iWidth = m_iHeight = 0;
    }
    // Reserves width x height pixels; true when a new (zero-filled) array was made.
    // Throws CExceptionInvalidParameter for a size that is not positive.
    bool Create(int width, int height)
    {
        if (width <= 0 || height <= 0)
            throw CExceptionInvalidParameter();
        const bool grown = this->Reserve(uint32_t(uint64_t(width) * uint64_t(height) * N));
        m_iWidth = width;
        m_iHeight = height;
        return grown;
    }
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    uint32_t Count() const { return uint32_t(uint64_t(m_iWidth) * uint64_t(m_iHeight) * N); }

protected:
    int m_iWidth = 0;
    int m_iHeight = 0;
};

using CARGB32Buffer = CImageBuffer<uint32_t, 1>;
using CRGB48Buffer = CImageBuffer<uint16_t, 3>;

} // namespace Helper

enum ESePa_MaskType : int32_t {
    SePa_MaskType_None = -1,
    SePa_MaskType_Standard = 0,
    SePa_MaskType_Composite = 1,
    SePa_MaskType_Texture = 2,
};

// The number of kinds a type can hold (10, 4, 16); 0 for any other type.
int SePa_TypeLimit(int type);
// The kind lists. Nothing fills them but the painter window's construction.
int SePa_KindAt(int type, int position);
int SePa_IndexOfKind(int type, int kind);
bool SePa_IsKindAvailable(int type, int kind);
// Replaces the three source lists; the combined list is built anew on the next need.
void SePa_RegisterKinds(const std::vector<int32_t>& standard, const std::vector<int32_t>& composite,
                        const std::vector<int32_t>& texture);

struct CSePa_MaskDescription {
    int32_t iType = -1;
    int32_t iKind = -1;

    static CSePa_MaskDescription FromIndex(int type, int position);
    bool IsValid() const;
    // The slot of the description in the container: 0-9, 10-13, 14-29; 30 when invalid.
    int Slot() const;
    bool operator==(const CSePa_MaskDescription& o) const { return iType == o.iType && iKind == o.iKind; }
    bool operator!=(const CSePa_MaskDescription& o) const { return !(*this == o); }
};
Q_DECLARE_METATYPE(CSePa_MaskDescription)

// One mask plane: weights 0 (no effect) .. 65535 (full effect).
class CSePa_MaskBuffer : public Helper::CImageBuffer<uint16_t, 1> {
public:
    bool bHasContent = false;
    bool HasData() const { return Data() != nullptr && Count() > 0; }
};

bool CopyMask(CSePa_MaskBuffer& target, const CSePa_MaskBuffer& source);
void ZeroMask(CSePa_MaskBuffer& mask);
void InvertMask(CSePa_MaskBuffer& mask);
void FreeMask(CSePa_MaskBuffer& mask);

// Slider values are kept normalised to [0, 1] and mapped through their range.
struct SSePa_MaskParams {
    bool bActive = false;
    float fIntensity = 1.0f;
    QString sPath;
    bool bTiling = false;
    bool bAutoAspect = false;
    int iImageWidth = 0;
    int iImageHeight = 0;
    float fZoom = 0.5f;
    float fScrollH = 0.5f;
    float fScrollV = 0.5f;
    float fLuminance = 0.5f;
    float fAspect = 0.5f;
    int iTextureIndex = -1;
    float fScale = 0.0f;
    float fSpecularity = 0.0f;
    float fTexLuminance = 0.5f;
    float fStructure = 0.5f;
    float fDistortH = 0.5f;
    float fDistortV = 0.75f;
    float fColorSource = 0.5f;

    // The stored defaults, each the default value's place within its range.
    void Reset() { *this = Defaults(); }
    static SSePa_MaskParams Defaults();
};

// The ranges the normalised values map to.
struct SSePa_Range {
    float fMin, fMax;
};
namespace SePaRanges {
constexpr SSePa_Range Intensity{0.0f, 1.0f}, Zoom{0.5f, 1.5f}, ScrollH{-1.0f, 1.0f}, ScrollV{-1.0f, 1.0f},
    Luminance{0.1f, 1.9f}, Aspect{0.1f, 1.9f}, Scale{1.0f, 10.0f}, Specularity{1.0f, 256.0f},
    TexLuminance{0.0f, 2.0f}, Structure{0.0f, 2.0f}, DistortH{-1.0f, 1.0f}, DistortV{-1.0f, 1.0f},
    ColorSource{0.0f, 1.0f};
}

struct SSePa_BrushSettings {
    int iSizeMin = 4;
    int iSizeMax = 400;
    float fOpacityMin = 0.05f, fOpacityMax = 1.0f;
    float fEdgeDetectMin = 0.0f, fEdgeDetectMax = 1.0f;
    float fSoftnessMin = 0.0f, fSoftnessMax = 1.0f;
    bool bMode = true;
    float fSize = 0.1f;
    float fOpacity = 0.5f;
    float fEdgeDetect = 0.3f;
    float fSoftness = 0.5f;

    int SizePixels() const;
};

struct SSePa_BrushShape {
    int iMode = 2;
    float fSize = 0.0f;
    float fOpacity = 0.0f;
    float fEdgeDetect = 0.0f;
    float fSoftness = 0.0f;

    static SSePa_BrushShape From(const SSePa_BrushSettings& settings);
};

struct SSePa_BrushStamp {
    int iSize = 0;
    float fRadius = 0.0f;
    QPoint widget{-1, -1};
    QPoint image{-1, -1};
    QImage imgBrush;
    bool bValid = false;

    bool IsUsable() const;
    void Reset() { *this = SSePa_BrushStamp(); }
};

// What the painter needs of the program: the pictures the main view holds and the
// file chooser. The program fills it; tests may fill it themselves.
struct SSelectivePainterHost {
    std::function<const RGB48*(int&, int&)> postProcessedPicture;
    std::function<const RGB48*(int&, int&)> hdrPicture;
    std::function<QString()> selectImageFile;
};

class CSePa_MaskContainer : public QObject {
    Q_OBJECT
public:
    static constexpr int kPlanes = 31;
    static constexpr int kScratch = 30;

    explicit CSePa_MaskContainer(CSelectivePainter* dialog);
    ~CSePa_MaskContainer() override;

    // Allocates every plane and the overlay at the mask size; false (and nothing
    // allocated) for an empty size.
    bool Init(int width, int height);

    CSePa_MaskBuffer& GetMask(const CSePa_MaskDescription& d);
    SSePa_MaskParams& GetParams(const CSePa_MaskDescription& d);
    bool BrushAdd(const SSePa_BrushStamp& stamp);
    bool BrushErase(const SSePa_BrushStamp& stamp);
    void Copy();
    void SaveUndo();
    void Paste();
    void Undo();
    void Invert();
    void Clear();
    bool IsUndoAvailable() const;
    void UpdateOverlay(const SSePa_BrushStamp& stamp);
    // Makes the plane of a valid description when it has none yet.
    void EnsurePlane(const CSePa_MaskDescription& d);

    CSelectivePainter* m_pDialog = nullptr;
    bool m_bInitialised = false;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bEnabled = true;
    bool m_bOverlayValid = false;
    bool m_bUndoEnabled = true;
    CSePa_MaskDescription m_Current;
    CSePa_MaskDescription m_Clipboard;
    CSePa_MaskDescription m_Undo;
    Helper::CARGB32Buffer m_Overlay;
    QImage m_imgOverlay;
    Helper::CARGB32Buffer m_OverlayScratch;
    CSePa_MaskBuffer m_ClipboardPlane;
    CSePa_MaskBuffer m_UndoPlane;
    CSePa_MaskBuffer m_aPlanes[kPlanes];
    SSePa_MaskParams m_aParams[kPlanes];

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnSelectMask(CSePa_MaskDescription description);

private:
    bool Stamp(const SSePa_BrushStamp& stamp, bool add);
    bool CurrentEditable() const;
};

class CSePa_ImageContainer : public QObject {
public:
    explicit CSePa_ImageContainer(QObject* parent = nullptr);
    ~CSePa_ImageContainer() override;

    void Init(int width, int height);
    // Makes the picture of a position when it has none yet.
    void Ensure(int position);
    Helper::CRGB48Buffer& GetImage(int position);
    bool HasContent(int position) const { return position >= 0 && position < 4 && m_abHasContent[position]; }
    void SetHasContent(int position, bool on)
    {
        if (position >= 0 && position < 4)
            m_abHasContent[position] = on;
    }

    bool m_bInitialised = false;
    int m_iWidth = 0;
    int m_iHeight = 0;
    Helper::CRGB48Buffer m_aImages[4];
    bool m_abHasContent[4] = {};
    Helper::CRGB48Buffer m_Scratch;
};

class CSePa_Painter : public QObject {
    Q_OBJECT
public:
    explicit CSePa_Painter(CSelectivePainter* dialog);
    ~CSePa_Painter() override;

    void PrepareStamp(const QPoint& widget, const QPoint& image);
    void StrokeStep();
    int GetStampSpacing() const;
    bool IsFarEnough(const QPoint& image) const;
    void PrepareData(bool internal);
    // The engine's result code.
    int CalcResult(const SSePa_BrushStamp& stamp);
    // Starts and ends a mouse stroke.
    void BeginStroke();
    void EndStroke();

    CSelectivePainter* m_pDialog = nullptr;
    int iMode = 0;
    bool m_bStrokeActive = false;
    int m_iStampCount = 0;
    QPoint m_LastStamp{-1, -1};
    MP_SPEffectsContext m_Context{};
    SSePa_BrushStamp m_Stamp;
    Helper::CRGB48Buffer m_Result;
    Helper::CARGB32Buffer m_BrushPicture;

signals:
    void SigUpdate(quint32 flags);
};

// The engine record with every pointer null, every size and flag 0, every texture
// slot -1 and the brush on the whole picture.
void SePa_ResetContext(MP_SPEffectsContext& context);
// The log text of an engine result code.
const char* SePa_ResultName(int result);
