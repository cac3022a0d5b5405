/*
 * Keeps the masks, composite pictures and brush state of the painter and turns them into engine
 * calls. A mask description resolves to a slot number, which selects a 16-bit weight plane and a
 * parameter record. Brush stamps and whole-mask edits change the current plane and then its
 * overlay picture. The painter gathers planes, pictures and parameters into one context, from
 * which the engine calculates the result, either in full or around a stamp. Kinds must be
 * registered and both containers initialised with the picture size before a mask is selected,
 * because failed lookups end at scratch objects without pixels.
 */
#include "gui/tools/selective_painter_model.h"

#include "engine/operators/paint/mp_selective_paint.h"
#include "gui/kit/kit_functions.h"
#include "gui/tools/selective_painter.h"

#include <QRect>

#include <algorithm>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------- kind registry

namespace {

// The combined list is a cache of the other three; combinedBuilt tells whether it still matches
// them.
struct SKindLists {
    std::vector<int32_t> standard, composite, texture, combined;
    bool combinedBuilt = false;
};

SKindLists& Lists()
{
    // Empty on first use: kinds exist only once the painter's construction registers them.
    static SKindLists lists;
    return lists;
}

// Null for the standard type as well as for unknown ones: standard kinds equal their positions, so
// callers answer them before asking for a list.
const std::vector<int32_t>* ListOf(int type)
{
    switch (type) {
    case SePa_MaskType_Composite: return &Lists().composite;
    case SePa_MaskType_Texture: return &Lists().texture;
    default: return nullptr;
    }
}

// Joins the three lists on the first request after a registration. Each is cut to its type's
// limit, so of 18 registered texture kinds only the first 16 would count as available.
const std::vector<int32_t>& Combined()
{
    SKindLists& l = Lists();
    if (!l.combinedBuilt) {
        l.combined.clear();
        // The smaller of length and limit keeps the end iterator inside a list that is shorter
        // than its limit.
        const auto append = [&](const std::vector<int32_t>& list, size_t limit) {
            l.combined.insert(l.combined.end(), list.begin(), list.begin() + std::min(list.size(), limit));
        };
        append(l.standard, 10);
        append(l.composite, 4);
        append(l.texture, 16);
        l.combinedBuilt = true;
    }
    return l.combined;
}

// Flushing at once puts the line out before the work that follows, so it is not lost in the buffer
// if that work crashes.
void Log(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

// The limits add up to the 30 slots, 10 + 4 + 16, that Slot() numbers. An unknown type gets 0, so
// no position can pass a "less than limit" test.
int SePa_TypeLimit(int type)
{
    switch (type) {
    case SePa_MaskType_Standard: return 10;
    case SePa_MaskType_Composite: return 4;
    case SePa_MaskType_Texture: return 16;
    default: return 0;
    }
}

// Inverse of SePa_IndexOfKind. Positions outside the list give -1; the type limit is not applied
// here, FromIndex gets that from the availability check.
int SePa_KindAt(int type, int position)
{
    if (type == SePa_MaskType_Standard)
        return position >= 0 && position <= 9 ? position : -1;
    const std::vector<int32_t>* list = ListOf(type);
    if (!list || position < 0 || size_t(position) >= list->size())
        return -1;
    return (*list)[size_t(position)];
}

// Gives the first match, or -1 when the kind is not in the type's list. The result can lie beyond
// the type limit, a fifth composite kind gives 4, so IsValid compares it with the limit.
int SePa_IndexOfKind(int type, int kind)
{
    if (type == SePa_MaskType_Standard)
        return kind >= 0 && kind <= 9 ? kind : -1;
    const std::vector<int32_t>* list = ListOf(type);
    if (!list)
        return -1;
    const auto it = std::find(list->begin(), list->end(), kind);
    return it == list->end() ? -1 : int(it - list->begin());
}

// The search covers the joined list of all types. That the kind belongs to the given type is
// settled in FromIndex, which takes it from that type's own list.
bool SePa_IsKindAvailable(int type, int kind)
{
    if (type < 0 || type > 2)
        return false;
    const std::vector<int32_t>& combined = Combined();
    return std::find(combined.begin(), combined.end(), kind) != combined.end();
}

// Replaces all three lists. Until this has run the combined list is empty, so FromIndex returns a
// default description even for standard positions.
void SePa_RegisterKinds(const std::vector<int32_t>& standard, const std::vector<int32_t>& composite,
                        const std::vector<int32_t>& texture)
{
    SKindLists& l = Lists();
    l.standard = standard;
    l.composite = composite;
    l.texture = texture;
    // Without this, availability would still be answered from the earlier lists.
    l.combinedBuilt = false;
}

CSePa_MaskDescription CSePa_MaskDescription::FromIndex(int type, int position)
{
    const int kind = SePa_KindAt(type, position);
    if (SePa_IsKindAvailable(type, kind))
        return {type, kind};
    return {};
}

// -1 marks an unset type or kind. For composite and texture the answer depends on the registered
// lists, so another registration can change it for the same description.
bool CSePa_MaskDescription::IsValid() const
{
    if (iType == -1 || iKind == -1)
        return false;
    const int position = SePa_IndexOfKind(iType, iKind);
    return position >= 0 && position < SePa_TypeLimit(iType);
}

// Slots are laid out as 0-9 standard, 10-13 composite and 14-29 texture. With textures registered
// in the order 200 to 215, kind 203 has position 3 and so slot 17. Planes and parameter records
// share this numbering, so a change here moves both.
int CSePa_MaskDescription::Slot() const
{
    if (!IsValid())
        return CSePa_MaskContainer::kScratch;
    const int position = SePa_IndexOfKind(iType, iKind);
    return (iType == SePa_MaskType_Standard ? 0 : iType == SePa_MaskType_Composite ? 10 : 14) + position;
}

// ---------------------------------------------------------------- planes and records

bool CopyMask(CSePa_MaskBuffer& target, const CSePa_MaskBuffer& source)
{
    // Compares pixel counts, not width and height, which suffices because the container makes its
    // planes in one size. The target is never created here and bHasContent is not copied; callers
    // set it.
    if (!target.HasData() || !source.HasData() || target.Count() != source.Count())
        return false;
    std::memcpy(target.Data(), source.Data(), size_t(source.Count()) * sizeof(uint16_t));
    return true;
}

void ZeroMask(CSePa_MaskBuffer& mask)
{
    mask.bHasContent = false;
    if (mask.HasData())
        std::memset(mask.Data(), 0, size_t(mask.Count()) * sizeof(uint16_t));
}

// Weight w becomes 65535 - w: 0 turns into 65535 and 16384 into 49151, so inverting twice restores
// the plane.
void InvertMask(CSePa_MaskBuffer& mask)
{
    mask.bHasContent = true;
    if (mask.HasData() && mask.Width() > 0 && mask.Height() > 0) {
        uint16_t* p = mask.Data();
        for (uint32_t i = 0, n = mask.Count(); i < n; ++i)
            p[i] = uint16_t(~p[i]);
    }
}

void FreeMask(CSePa_MaskBuffer& mask)
{
    mask.Free();
    mask.bHasContent = false;
}

// The fields hold slider positions, not the values themselves: 1.0 in a range from 0 to 2 would be
// stored as 0.5. PrepareData converts back through the same ranges, so changing a range also
// changes what stored positions mean.
SSePa_MaskParams SSePa_MaskParams::Defaults()
{
    using namespace SePaRanges;
    const auto at = [](SSePa_Range r, float v) { return Helper::InverseLerp(r.fMin, r.fMax, v); };
    SSePa_MaskParams p;
    p.fIntensity = at(Intensity, 1.0f);
    p.fZoom = at(Zoom, 1.0f);
    p.fScrollH = at(ScrollH, 0.0f);
    p.fScrollV = at(ScrollV, 0.0f);
    p.fLuminance = at(Luminance, 1.0f);
    p.fAspect = at(Aspect, 1.0f);
    p.fScale = at(Scale, 1.0f);
    p.fSpecularity = at(Specularity, 1.0f);
    p.fTexLuminance = at(TexLuminance, 1.0f);
    p.fStructure = at(Structure, 1.0f);
    p.fDistortH = at(DistortH, 0.0f);
    p.fDistortV = at(DistortV, 0.5f);
    p.fColorSource = at(ColorSource, 0.5f);
    return p;
}

int SSePa_BrushSettings::SizePixels() const { return GUI::Interpolate(iSizeMin, iSizeMax, fSize); }

// Converts slider positions into the units the engine takes. The size becomes a fraction of 1024
// pixels, so 400 pixels give 0.390625, and anything above 1024 is held at 1.
SSePa_BrushShape SSePa_BrushShape::From(const SSePa_BrushSettings& s)
{
    SSePa_BrushShape shape;
    shape.iMode = s.bMode ? 1 : 2;
    shape.fSize = std::clamp(float(s.SizePixels()) / 1024.0f, 0.0f, 1.0f);
    shape.fOpacity = Helper::Lerp(s.fOpacityMin, s.fOpacityMax, s.fOpacity);
    shape.fEdgeDetect = Helper::Lerp(s.fEdgeDetectMin, s.fEdgeDetectMax, s.fEdgeDetect);
    shape.fSoftness = Helper::Lerp(s.fSoftnessMin, s.fSoftnessMax, s.fSoftness);
    return shape;
}

// Decides how much work a stamp causes. An unusable one lays nothing in Stamp and StrokeStep, but
// means the whole picture to UpdateOverlay and CalcResult; callers pass a default stamp for that
// purpose.
bool SSePa_BrushStamp::IsUsable() const
{
    return bValid && iSize > 0 && fRadius > 0.0f && widget.x() >= 0 && widget.y() >= 0 && image.x() >= 0 &&
           image.y() >= 0 && !imgBrush.isNull();
}

// ---------------------------------------------------------------- mask container

CSePa_MaskContainer::CSePa_MaskContainer(CSelectivePainter* dialog) : QObject(nullptr), m_pDialog(dialog) {}
CSePa_MaskContainer::~CSePa_MaskContainer() = default;

// Discards all masks, parameters, clipboard and undo, and leaves no mask current, so a mask has to
// be selected again before anything can be edited.
bool CSePa_MaskContainer::Init(int width, int height)
{
    // A zero size would make every plane throw: the container then stays uninitialised
    // and every description resolves to the scratch plane.
    if (width <= 0 || height <= 0) {
        m_bInitialised = false;
        m_iWidth = m_iHeight = 0;
        return false;
    }
    // A plane costs two bytes a picture pixel: it is made when its mask is first chosen.
    for (int i = 0; i < kScratch; ++i) {
        FreeMask(m_aPlanes[i]);
        m_aParams[i].Reset();
    }
    // Unlike the mask planes these are made at once, since CopyMask refuses a target without data.
    m_ClipboardPlane.Create(width, height);
    m_UndoPlane.Create(width, height);
    m_Overlay.Create(width, height);
    std::memset(m_Overlay.Data(), 0, size_t(m_Overlay.Count()) * 4);
    m_Clipboard = m_Undo = m_Current = CSePa_MaskDescription();
    // Makes the next UpdateOverlay take its full pass, which also wraps the new overlay memory in
    // a new QImage.
    m_bOverlayValid = false;
    m_iWidth = width;
    m_iHeight = height;
    m_bInitialised = true;
    return true;
}

// Never fails, but the plane may have no pixels: a valid mask that was not selected yet, or the
// scratch plane, which is emptied on each failed lookup. Callers must test HasData before using
// Data.
CSePa_MaskBuffer& CSePa_MaskContainer::GetMask(const CSePa_MaskDescription& d)
{
    if (m_bInitialised && d.IsValid())
        return m_aPlanes[d.Slot()];
    FreeMask(m_aPlanes[kScratch]);
    return m_aPlanes[kScratch];
}

// The scratch record is reset on each failed lookup, so values written through one do not show up
// in the next.
SSePa_MaskParams& CSePa_MaskContainer::GetParams(const CSePa_MaskDescription& d)
{
    if (m_bInitialised && d.IsValid())
        return m_aParams[d.Slot()];
    m_aParams[kScratch].Reset();
    return m_aParams[kScratch];
}

// Only the position goes to the engine here. The brush shape was handed over by MP_UI_CalcSPBrush
// in PrepareStamp, which must therefore have run for this same point. Returns false when nothing
// was laid, which StrokeStep uses for its counting.
bool CSePa_MaskContainer::Stamp(const SSePa_BrushStamp& stamp, bool add)
{
    if (!m_bEnabled || !m_Current.IsValid() || !stamp.IsUsable())
        return false;
    CSePa_MaskBuffer& plane = GetMask(m_Current);
    uint16_t* data = plane.HasData() ? plane.Data() : nullptr;
    if (add)
        MP_UI_SPBrushAdd(stamp.image.x(), stamp.image.y(), m_iWidth, m_iHeight, data);
    else
        MP_UI_SPBrushErase(stamp.image.x(), stamp.image.y(), m_iWidth, m_iHeight, data);
    plane.bHasContent = true;
    // Painting switches the mask on so that the stroke shows in the result; erasing leaves the
    // switch as it was.
    if (add)
        GetParams(m_Current).bActive = true;
    UpdateOverlay(stamp);
    return true;
}

bool CSePa_MaskContainer::BrushAdd(const SSePa_BrushStamp& stamp) { return Stamp(stamp, true); }
bool CSePa_MaskContainer::BrushErase(const SSePa_BrushStamp& stamp) { return Stamp(stamp, false); }

// With a valid overlay and a usable stamp only the rectangle under the brush is redrawn, which
// keeps strokes quick on large pictures. Otherwise the whole overlay is rebuilt. The plane must
// already hold the change, as the overlay is calculated from it.
void CSePa_MaskContainer::UpdateOverlay(const SSePa_BrushStamp& stamp)
{
    CSePa_MaskBuffer& plane = GetMask(m_Current);
    if (m_bOverlayValid && stamp.IsUsable()) {
        // A stamp of 20 pixels at x = 100 covers 90 to 109, and the margin of 2 widens that to 88
        // to 111, 24 pixels. The rectangle must end up inside the picture because its rows are
        // copied straight into overlay memory.
        const int half = GUI::Round(float(stamp.iSize) * 0.5f);
        QRect r(stamp.image.x() - half, stamp.image.y() - half, stamp.iSize, stamp.iSize);
        r.adjust(-2, -2, 2, 2);
        GUI::ClampRect(r, QRect(0, 0, m_iWidth, m_iHeight));
        if (r.isEmpty() || !plane.HasData())
            return;
        m_OverlayScratch.Create(r.width(), r.height());
        // QRect::right() is the last pixel inside, so adding 1 gives an exclusive end: 88 to 111
        // is passed as 88 and 112. Source and target sizes agree, so nothing is scaled.
        MP_UI_CalcSPMaskPixmap(m_iWidth, m_iHeight, r.left(), r.top(), r.right() + 1, r.bottom() + 1, r.width(),
                               r.height(), plane.Data(), m_OverlayScratch.Data(), 1, 1.0f);
        // The patch is packed to its own width while an overlay row spans the picture, hence one
        // copy per row at 4 bytes a pixel. m_imgOverlay uses the same memory and needs no
        // rebuilding.
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(m_Overlay.Data() + size_t(r.top() + y) * size_t(m_iWidth) + size_t(r.left()),
                        m_OverlayScratch.Data() + size_t(y) * size_t(r.width()), size_t(r.width()) * 4);
        return;
    }
    // Cleared first, so that a mask without a plane leaves the overlay marked invalid instead of
    // showing the previous mask.
    m_bOverlayValid = false;
    if (!plane.HasData())
        return;
    MP_UI_CalcSPMaskPixmap(m_iWidth, m_iHeight, 0, 0, m_iWidth, m_iHeight, m_iWidth, m_iHeight, plane.Data(),
                           m_Overlay.Data(), 1, 1.0f);
    // The engine writes the weight into all four bytes, which is a valid premultiplied
    // pixel (white at the weight's opacity): drawn as such it needs no conversion.
    m_imgOverlay = QImage(reinterpret_cast<uchar*>(m_Overlay.Data()), m_iWidth, m_iHeight, m_iWidth * 4,
                          QImage::Format_ARGB32_Premultiplied);
    m_bOverlayValid = true;
}

bool CSePa_MaskContainer::CurrentEditable() const
{
    if (!m_bEnabled || !m_Current.IsValid())
        return false;
    return SePa_IndexOfKind(m_Current.iType, m_Current.iKind) < SePa_TypeLimit(m_Current.iType);
}

// Copies the weights only, not the parameters. m_Clipboard is set after a successful copy, and its
// validity is what tells Paste that the clipboard plane is filled.
void CSePa_MaskContainer::Copy()
{
    if (m_bEnabled && m_Current.IsValid() && CopyMask(m_ClipboardPlane, GetMask(m_Current)))
        m_Clipboard = m_Current;
}

// Has to run before an edit. There is one undo plane, so each save replaces the last, whichever
// mask that belonged to.
void CSePa_MaskContainer::SaveUndo()
{
    if (m_bUndoEnabled && m_bEnabled && m_Current.IsValid() && CopyMask(m_UndoPlane, GetMask(m_Current)))
        m_Undo = m_Current;
}

// Undo is offered only while the saved mask is the current one. Selecting another mask hides it,
// and coming back offers it again unless another save came between.
bool CSePa_MaskContainer::IsUndoAvailable() const
{
    return m_bUndoEnabled && m_bEnabled && m_Current.IsValid() && m_Undo.IsValid() && m_Current == m_Undo;
}

// The target may be a different mask from the one copied. Pasting also activates it. Undo and
// result are not handled here: SaveUndo has to come before, CalcResult after.
void CSePa_MaskContainer::Paste()
{
    if (!m_bEnabled || !m_Current.IsValid() || !m_Clipboard.IsValid())
        return;
    CSePa_MaskBuffer& plane = GetMask(m_Current);
    if (!CopyMask(plane, m_ClipboardPlane))
        return;
    plane.bHasContent = true;
    GetParams(m_Current).bActive = true;
    UpdateOverlay(SSePa_BrushStamp());
}

void CSePa_MaskContainer::Undo()
{
    if (!m_bUndoEnabled || !IsUndoAvailable())
        return;
    CSePa_MaskBuffer& plane = GetMask(m_Current);
    if (!CopyMask(plane, m_UndoPlane))
        return;
    plane.bHasContent = true;
    // Forgetting the saved mask makes a second Undo do nothing until the next SaveUndo.
    m_Undo = CSePa_MaskDescription();
    UpdateOverlay(SSePa_BrushStamp());
}

// An unpainted mask becomes full weight over the whole picture. The mask's active switch is left
// alone.
void CSePa_MaskContainer::Invert()
{
    if (!CurrentEditable())
        return;
    InvertMask(GetMask(m_Current));
    UpdateOverlay(SSePa_BrushStamp());
}

// Sets the weights to zero but keeps the plane and the parameters, so painting can go on at once.
void CSePa_MaskContainer::Clear()
{
    if (!CurrentEditable())
        return;
    ZeroMask(GetMask(m_Current));
    UpdateOverlay(SSePa_BrushStamp());
}

// A picture of 6000 by 4000 pixels takes 48,000,000 bytes here. An existing plane is left as it
// is, so selecting a mask again keeps its painting.
void CSePa_MaskContainer::EnsurePlane(const CSePa_MaskDescription& d)
{
    if (!m_bInitialised || !d.IsValid())
        return;
    CSePa_MaskBuffer& plane = m_aPlanes[d.Slot()];
    if (!plane.HasData()) {
        plane.Create(m_iWidth, m_iHeight);
        ZeroMask(plane);
    }
}

// The order matters: the plane must exist before the overlay reads it, m_Current must be set
// because UpdateOverlay looks the plane up through it, and the result must be calculated before
// the signal reports it as changed. An invalid description is accepted too and leaves nothing to
// edit.
void CSePa_MaskContainer::OnSelectMask(CSePa_MaskDescription description)
{
    if (!m_bEnabled)
        return;
    EnsurePlane(description);
    if (description.iType == SePa_MaskType_Composite && m_pDialog && m_pDialog->m_pImages)
        m_pDialog->m_pImages->Ensure(SePa_IndexOfKind(description.iType, description.iKind));
    m_Current = description;
    UpdateOverlay(SSePa_BrushStamp());
    if (m_pDialog && m_pDialog->m_pPainter)
        m_pDialog->m_pPainter->CalcResult(SSePa_BrushStamp());
    emit SigUpdate(1);
}

// ---------------------------------------------------------------- composite pictures

CSePa_ImageContainer::CSePa_ImageContainer(QObject* parent) : QObject(parent) {}
CSePa_ImageContainer::~CSePa_ImageContainer() = default;

void CSePa_ImageContainer::Init(int width, int height)
{
    // Cleared before the size check, so a zero size leaves the container uninitialised and
    // GetImage answers with the empty scratch picture.
    m_bInitialised = false;
    if (width <= 0 || height <= 0)
        return;
    // Six bytes a picture pixel each: made when their mask is first chosen.
    for (int i = 0; i < 4; ++i) {
        m_aImages[i].Free();
        m_abHasContent[i] = false;
    }
    m_iWidth = width;
    m_iHeight = height;
    m_bInitialised = true;
}

// Creates a picture only where there is none, so one already loaded survives another selection of
// its mask. At 6000 by 4000 pixels it takes 144,000,000 bytes.
void CSePa_ImageContainer::Ensure(int position)
{
    if (m_bInitialised && position >= 0 && position < 4 && !m_aImages[position].HasData())
        m_aImages[position].Create(m_iWidth, m_iHeight);
}

Helper::CRGB48Buffer& CSePa_ImageContainer::GetImage(int position)
{
    if (m_bInitialised && position >= 0 && position < 4)
        return m_aImages[position];
    m_Scratch.Free();
    return m_Scratch;
}

// ---------------------------------------------------------------- painter

void SePa_ResetContext(MP_SPEffectsContext& c)
{
    std::memset(&c, 0, sizeof(c));
    // Zero would be a real position, the top left pixel, so -1 stands for no brush. Texture slots
    // below get -1 for the same reason.
    c.brushX = c.brushY = -1;
    c.brushRadius = 0.0f;
    for (int t = 0; t < MP_SP_TEXTURES; ++t)
        c.settings.textureSlot[t] = -1;
}

const char* SePa_ResultName(int result)
{
    switch (result) {
    case 0: return "MP_SUCCESS";
    case -1: return "MP_OUTOFMEMORY";
    case -2: return "MP_ZEROPOINTER";
    default: return "___UNKNOWN___";
    }
}

CSePa_Painter::CSePa_Painter(CSelectivePainter* dialog) : QObject(nullptr), m_pDialog(dialog)
{
    SePa_ResetContext(m_Context);
}

CSePa_Painter::~CSePa_Painter() = default;

// Calculates the brush for one point of the picture and keeps it as the current stamp. Every early
// return leaves the stamp unusable, so a pointer outside the picture lays nothing. It must run
// again whenever the pointer or a brush setting changes.
void CSePa_Painter::PrepareStamp(const QPoint& widget, const QPoint& image)
{
    m_Stamp.Reset();
    int width = 0, height = 0;
    const RGB48* source = m_pDialog->PostProcessedPicture(width, height);
    if (!source || width <= 0 || height <= 0)
        return;
    if (image.x() < 0 || image.y() < 0 || !QRect(0, 0, width, height).contains(image))
        return;
    const SSePa_BrushSettings& settings = m_pDialog->BrushSettings();
    const SSePa_BrushShape shape = SSePa_BrushShape::From(settings);
    MP_UI_CalcSPBrush(shape.iMode, image.x(), image.y(), width, height, source, shape.fSize, shape.fOpacity,
                      shape.fEdgeDetect, shape.fSoftness);
    m_BrushPicture.Create(MP_SP_WINDOW, MP_SP_WINDOW);
    MP_UI_CalcSPMaskPixmap(MP_SP_WINDOW, MP_SP_WINDOW, 0, 0, MP_SP_WINDOW, MP_SP_WINDOW, MP_SP_WINDOW, MP_SP_WINDOW,
                           MP_UI_GetSPBrushTable(), m_BrushPicture.Data(), 1, 0.25f);
    m_Stamp.widget = widget;
    m_Stamp.image = image;
    m_Stamp.iSize = settings.SizePixels();
    m_Stamp.fRadius = shape.fSize;
    // The QImage does not copy the pixels, it refers to m_BrushPicture. The buffer must outlive
    // it, and the next PrepareStamp writes over the same memory.
    m_Stamp.imgBrush = QImage(reinterpret_cast<uchar*>(m_BrushPicture.Data()), MP_SP_WINDOW, MP_SP_WINDOW,
                              MP_SP_WINDOW * 4, QImage::Format_ARGB32);
    m_Stamp.bValid = true;
}

// A quarter of the brush size, held between 1 and 5 pixels: size 4 gives 1, size 12 gives 3, and
// sizes from 20 up give 5.
int CSePa_Painter::GetStampSpacing() const
{
    return std::clamp(m_pDialog->BrushSettings().SizePixels() / 4, 1, 5);
}

// Compares squared distances and so needs no root. With spacing 5, a move of 3 and 4 gives 25 and
// is enough, while 4 and 2 gives 20 and is not. A negative last position means the stroke has no
// stamp yet.
bool CSePa_Painter::IsFarEnough(const QPoint& image) const
{
    if (m_LastStamp.x() < 0 || m_LastStamp.y() < 0)
        return true;
    const int dx = image.x() - m_LastStamp.x(), dy = image.y() - m_LastStamp.y();
    const int spacing = GetStampSpacing();
    return dx * dx + dy * dy >= spacing * spacing;
}

// Lays at most one stamp, at the prepared point; gaps left by a fast pointer are not filled in. It
// neither checks m_bStrokeActive nor recalculates the result.
void CSePa_Painter::StrokeStep()
{
    if (!m_Stamp.IsUsable() || !IsFarEnough(m_Stamp.image))
        return;
    CSePa_MaskContainer* container = m_pDialog->m_pContainer;
    bool laid = false;
    if (iMode == 1)
        laid = container->BrushAdd(m_Stamp);
    else if (iMode == 2)
        laid = container->BrushErase(m_Stamp);
    // A refused stamp does not count and does not become the last position, so it cannot hold back
    // the next one nearby.
    if (laid) {
        ++m_iStampCount;
        m_LastStamp = m_Stamp.image;
    }
}

// Resetting the last position lets a new press lay a stamp even on the spot where the previous
// stroke ended.
void CSePa_Painter::BeginStroke()
{
    m_bStrokeActive = true;
    m_iStampCount = 0;
    m_LastStamp = QPoint(-1, -1);
}

void CSePa_Painter::EndStroke() { m_bStrokeActive = false; }

// Rebuilds the whole context from the containers on each call. Planes and pictures are passed as
// pointers, not copies, so the context holds only until those buffers are freed or made anew.
// Slider positions become real values here. Without internal, the source, base and result pictures
// stay null.
void CSePa_Painter::PrepareData(bool internal)
{
    using namespace SePaRanges;
    SePa_ResetContext(m_Context);
    CSePa_MaskContainer* container = m_pDialog->m_pContainer;
    CSePa_ImageContainer* images = m_pDialog->m_pImages;
    if (container->m_bInitialised) {
        m_Context.maskWidth = container->m_iWidth;
        m_Context.maskHeight = container->m_iHeight;
    }
    MP_SPEffectSettings& s = m_Context.settings;
    // Masks that were never selected have no plane and are passed as null.
    const auto plane = [&](const CSePa_MaskDescription& d) -> uint16_t* {
        CSePa_MaskBuffer& m = container->GetMask(d);
        return m.HasData() ? m.Data() : nullptr;
    };
    const auto lerp = [](SSePa_Range r, float v) { return Helper::Lerp(r.fMin, r.fMax, v); };
    for (int i = 0; i < MP_SP_EFFECTS; ++i) {
        const CSePa_MaskDescription d = CSePa_MaskDescription::FromIndex(SePa_MaskType_Standard, i);
        s.mask[i] = plane(d);
        const SSePa_MaskParams& p = container->GetParams(d);
        s.active[i] = p.bActive;
        s.strength[i] = lerp(Intensity, p.fIntensity);
    }
    for (int i = 0; i < MP_SP_COMPOSITES; ++i) {
        Helper::CRGB48Buffer& picture = images->GetImage(i);
        s.compositePicture[i] = picture.HasData() ? reinterpret_cast<RGB48*>(picture.Data()) : nullptr;
        const CSePa_MaskDescription d = CSePa_MaskDescription::FromIndex(SePa_MaskType_Composite, i);
        s.compositeMask[i] = plane(d);
        const SSePa_MaskParams& p = container->GetParams(d);
        s.compositeActive[i] = p.bActive;
        s.compositeStrength[i] = lerp(Intensity, p.fIntensity);
        s.compositeScale[i] = lerp(Zoom, p.fZoom);
        s.compositeScrollH[i] = lerp(ScrollH, p.fScrollH);
        s.compositeScrollV[i] = lerp(ScrollV, p.fScrollV);
        s.compositeTile[i] = p.bTiling;
        s.compositeGradation[i] = lerp(Luminance, p.fLuminance);
        s.compositeFit[i] = p.bAutoAspect;
        s.compositeAspect[i] = lerp(Aspect, p.fAspect);
        s.compositeWidth[i] = p.iImageWidth;
        s.compositeHeight[i] = p.iImageHeight;
    }
    for (int i = 0; i < MP_SP_TEXTURES; ++i) {
        const CSePa_MaskDescription d = CSePa_MaskDescription::FromIndex(SePa_MaskType_Texture, i);
        s.textureMask[i] = plane(d);
        const SSePa_MaskParams& p = container->GetParams(d);
        s.textureActive[i] = p.bActive;
        s.textureStrength[i] = lerp(Intensity, p.fIntensity);
        s.textureSlot[i] = p.iTextureIndex;
        s.textureScale[i] = lerp(Scale, p.fScale);
        s.texturePhong[i] = lerp(Specularity, p.fSpecularity);
        s.textureShine[i] = lerp(TexLuminance, p.fTexLuminance);
        s.textureRelief[i] = lerp(Structure, p.fStructure);
        s.textureShiftX[i] = lerp(DistortH, p.fDistortH);
        s.textureShiftY[i] = lerp(DistortV, p.fDistortV);
        s.textureColorMix[i] = lerp(ColorSource, p.fColorSource);
    }
    if (internal) {
        int hw = 0, hh = 0, pw = 0, ph = 0;
        const RGB48* hdr = m_pDialog->HdrPicture(hw, hh);
        const RGB48* post = m_pDialog->PostProcessedPicture(pw, ph);
        // Both pictures must agree in size, otherwise none is attached. Width and height come from
        // m_Result, so it must have been sized to the same picture beforehand.
        if (hdr && post && hw == pw && hh == ph && hw > 0 && hh > 0) {
            m_Context.unprocessed = hdr;
            m_Context.base = post;
            m_Context.result = m_Result.HasData() ? reinterpret_cast<RGB48*>(m_Result.Data()) : nullptr;
            m_Context.width = m_Result.Width();
            m_Context.height = m_Result.Height();
        }
        Log(QStringLiteral("CSePa_Painter::PrepareData() -> Prepared for internal use."));
    } else {
        Log(QStringLiteral("CSePa_Painter::PrepareData() -> Prepared for external use."));
    }
}

// A usable stamp limits the calculation to the brush area, any other stamp asks for the whole
// picture. Returns the engine's code, 0 for success.
int CSePa_Painter::CalcResult(const SSePa_BrushStamp& stamp)
{
    const bool area = stamp.IsUsable();
    Log(QStringLiteral("CSePa_Painter::CalcResult() -> Brush area only: ") + (area ? "Yes" : "No"));
    PrepareData(true);
    // Set after PrepareData, which resets the brush fields along with the rest of the context.
    m_Context.brushX = area ? stamp.image.x() : -1;
    m_Context.brushY = area ? stamp.image.y() : -1;
    m_Context.brushRadius = area ? stamp.fRadius : 0.0f;
    const int result = MP_UI_CalcSPEffects(&m_Context);
    Log(QStringLiteral("CSePa_Painter::CalcResult() -> Calculation: ") + SePa_ResultName(result));
    return result;
}
