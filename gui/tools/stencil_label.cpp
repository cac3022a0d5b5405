// The stencil painter's picture view: the unit store and its operations, zoom, pan and
// mapping through the shared zoomable view, the mouse editing of the units and their
// drawing.

#include "gui/tools/stencil_painter.h"

#include "engine/core/mp_types.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kShadow(0x2E, 0x2E, 0x2E);

} // namespace

// Maps 0 to 1 linearly onto a span of 0.041 above the smallest radius: 0.5 gives kStencilMinRadius
// + 0.0205. Input outside 0 to 1 is clamped first.
float StencilRadiusFromNormalized(float f)
{
    f = std::clamp(f, 0.0f, 1.0f);
    return std::clamp(kStencilMinRadius + 0.041f * f, kStencilMinRadius, kStencilMaxRadius);
}

float StencilRadiusToNormalized(float r)
{
    r = std::clamp(r, kStencilMinRadius, kStencilMaxRadius);
    return std::clamp((r - kStencilMinRadius) / 0.041f, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- handles and units

QPointF CStencilHandle::Position() const
{
    // A handle stores no coordinates of its own; it reads and writes one of the two points in its
    // unit's data, so the two cannot drift apart.
    const SStencilData& d = m_pUnit->m_sData;
    return m_iKind == eTarget ? QPointF(d.dDstX, d.dDstY) : QPointF(d.dSrcX, d.dSrcY);
}

// Stores the point as given. Bringing it into range is left to CStencilUnit::Clamp.
void CStencilHandle::SetPosition(const QPointF& p)
{
    SStencilData& d = m_pUnit->m_sData;
    if (m_iKind == eTarget) {
        d.dDstX = p.x();
        d.dDstY = p.y();
    } else {
        d.dSrcX = p.x();
        d.dSrcY = p.y();
    }
}

// Does the hover test and the drag in one call. The hover test uses the handle's place before this
// move, because the position is written afterwards.
void CStencilHandle::Update(const QPoint& pointer, const QPointF& pic, bool leftHeld)
{
    CStencilLabel* label = m_pUnit->m_pLabel;
    const bool canHover = (m_iKind == eTarget && GUI::CZoomView::IsValidRelPos(pic))
                          || label->m_pPainter->m_bShowSources || m_pUnit->IsSelected();
    // If this is false, m_bHovered keeps its old value, which is why CStencilLabel::UpdateHover
    // clears the flags beforehand.
    if (canHover) {
        const QPointF w = label->MapRelativeToWidget(Position());
        const double dx = pointer.x() - w.x(), dy = pointer.y() - w.y();
        // Compared in widget pixels: a pointer 3 right and 4 below the centre is 5 pixels away and
        // hits a disk of radius 5 or more.
        m_bHovered = std::sqrt(dx * dx + dy * dy) <= label->RadiusToPixels(m_pUnit->m_sData.fRadius);
    }
    if (m_bSelected && leftHeld) {
        // The offset taken in StartDrag keeps the grabbed spot under the pointer. Grabbed at 0.52
        // with the centre at 0.50, the offset is 0.02, so a pointer at 0.60 puts the centre at
        // 0.58.
        SetPosition(QPointF(pic.x() - m_dOffsetX, pic.y() - m_dOffsetY));
        // With the flag cleared FindBestMatch returns early, so the search after the mouse release
        // does not overwrite the dragged source.
        if (m_iKind == eSource)
            m_pUnit->m_sData.bFindBestMatch = false; // a hand-placed source stays
    }
}

void CStencilUnit::Clamp(int width, int height)
{
    // At least 1, so that an empty picture does not lead to a division by zero below.
    const double W = std::max(1, width), H = std::max(1, height);
    SStencilData& d = m_sData;
    // The radius comes first because the limits of the source point are computed from it.
    d.fRadius = std::clamp(d.fRadius, kStencilMinRadius, kStencilMaxRadius);
    const double r = d.fRadius;
    // The upper limit is the start of the last pixel: 0.999 for a width of 1000.
    d.dDstX = std::clamp(d.dDstX, 0.0, (W - 1.0) / W);
    d.dDstY = std::clamp(d.dDstY, 0.0, (H - 1.0) / H);
    // The source disk stays wholly inside the picture.
    if (W < H) {
        d.dSrcX = std::clamp(d.dSrcX, r, 1.0 - r);
        d.dSrcY = std::clamp(d.dSrcY, r * W / H, 1.0 - r * W / H);
    } else {
        // The radius is a fraction of the shorter side and has to be rescaled for the longer one.
        // In a 1000 by 500 picture a radius of 0.02 is 10 pixels, which is 0.01 of the width.
        d.dSrcX = std::clamp(d.dSrcX, r * H / W, 1.0 - r * H / W);
        d.dSrcY = std::clamp(d.dSrcY, r, 1.0 - r);
    }
}

void CStencilUnit::UpdateHover(const QPoint& pointer, const QPointF& pic, bool leftHeld)
{
    m_Target.Update(pointer, pic, leftHeld);
    m_Source.Update(pointer, pic, leftHeld);
}

// Takes hold of the hovered handle on a left press and remembers where inside the disk it was
// grabbed. A handle that is not hovered is deselected.
void CStencilUnit::StartDrag(const QPointF& pic, bool leftPressed)
{
    for (CStencilHandle* h : {&m_Target, &m_Source}) {
        // Asked again for each handle: once the target is taken, the loop ends before the source.
        // Where the two disks overlap the target therefore wins, and nothing starts while another
        // unit is selected, so callers deselect first.
        if (m_pLabel->GetSelectedIndex() >= 0)
            return;
        if (!h->m_bHovered) {
            h->m_bSelected = false;
            h->m_dOffsetX = h->m_dOffsetY = 0.0;
        } else if (leftPressed) {
            h->m_bSelected = true;
            const QPointF p = h->Position();
            h->m_dOffsetX = pic.x() - p.x();
            h->m_dOffsetY = pic.y() - p.y();
        }
    }
}

// ---------------------------------------------------------------- label: units

CStencilLabel::CStencilLabel(CStencilPainter* painter, QWidget* parent) : GUI::CBaseLabel(parent), m_pPainter(painter)
{
    SetBorder(3.0f);
    // Without tracking Qt sends move events only while a button is held, and hovering would not
    // work.
    setMouseTracking(true);
    // All slots get their unit once and keep it until the destructor. Whether a slot is taken is
    // told by m_bUsed, so the pointers need no null checks and can be swapped freely.
    for (CStencilUnit*& u : m_apUnits)
        u = new CStencilUnit(this);
    ResetView();
}

CStencilLabel::~CStencilLabel()
{
    for (CStencilUnit* u : m_apUnits)
        delete u;
}

int CStencilLabel::GetStencilCount() const
{
    int n = 0;
    for (const CStencilUnit* u : m_apUnits)
        if (u->m_bUsed)
            ++n;
    return n;
}

// An unused or invalid slot gives default data, which the caller cannot tell from a real stencil
// by the return value alone.
SStencilData CStencilLabel::GetStencil(int n) const
{
    if (n >= 0 && n < kStencilSlots && m_apUnits[n]->m_bUsed)
        return m_apUnits[n]->m_sData;
    return SStencilData();
}

// Fill the slots from 0 without gaps: AddStencil takes the count as the next free slot, and
// FindBestMatch uses the slot number as an index into the packed arrays. A negative number passed
// in becomes a huge unsigned one and is ignored.
void CStencilLabel::SetStencil(unsigned n, const SStencilData& data)
{
    if (n >= unsigned(kStencilSlots))
        return;
    m_apUnits[n]->m_sData = data;
    m_apUnits[n]->m_bUsed = true;
}

void CStencilLabel::ClearStencils()
{
    for (CStencilUnit* u : m_apUnits)
        u->Free();
}

// Packs the used units into the parallel arrays of m_sStrokes. The result points to that member,
// so the next call overwrites what an earlier one returned.
const MP_StencilStrokes* CStencilLabel::FillStencilParams()
{
    m_sStrokes = MP_StencilStrokes();
    for (const CStencilUnit* u : m_apUnits) {
        if (!u->m_bUsed)
            continue;
        const int i = m_sStrokes.count++;
        m_sStrokes.targetX[i] = float(u->m_sData.dDstX);
        m_sStrokes.targetY[i] = float(u->m_sData.dDstY);
        m_sStrokes.sourceX[i] = float(u->m_sData.dSrcX);
        m_sStrokes.sourceY[i] = float(u->m_sData.dSrcY);
        m_sStrokes.radius[i] = u->m_sData.fRadius;
    }
    return &m_sStrokes;
}

// The lowest used slot with a selected handle, or -1. StartDrag, the hover update and
// DeleteSelected all depend on this answer.
int CStencilLabel::GetSelectedIndex() const
{
    for (int i = 0; i < kStencilSlots; ++i)
        if (m_apUnits[i]->m_bUsed && m_apUnits[i]->IsSelected())
            return i;
    return -1;
}

int CStencilLabel::GetHoveredIndex() const
{
    for (int i = 0; i < kStencilSlots; ++i)
        if (m_apUnits[i]->m_bUsed && m_apUnits[i]->IsHovered())
            return i;
    return -1;
}

void CStencilLabel::DeselectAll()
{
    for (CStencilUnit* u : m_apUnits)
        if (u->m_bUsed)
            u->m_Target.m_bSelected = u->m_Source.m_bSelected = false;
}

// Returns the slot of the new unit, or kStencilSlots if all are taken; the caller has to test for
// that before using it as an index.
int CStencilLabel::AddStencil(const QPointF& pos)
{
    const int count = GetStencilCount();
    if (count >= kStencilSlots)
        return count;
    CStencilUnit* unit = m_apUnits[count];
    unit->Free();
    // Radius and match flag come from the painter's template; the target is then replaced by the
    // given point.
    unit->m_sData = m_pPainter->m_sTemplate;
    unit->m_sData.dDstX = pos.x();
    unit->m_sData.dDstY = pos.y();
    unit->m_bUsed = true;
    // Both searches address the unit by its slot, so they have to run before the sort, which may
    // move it.
    FindBestMatch(unsigned(count));
    RematchOverlapping(unsigned(count));
    SortByRadius();
    // The sort may have moved the new unit: answer where it is now, so that the press
    // that made it also drags it.
    for (int i = 0; i < kStencilSlots; ++i)
        if (m_apUnits[i] == unit)
            return i;
    return count;
}

// Lets the engine choose the source point for unit n, given the targets and radii of all used
// units. Hand-placed sources and an invalid picture are left alone.
void CStencilLabel::FindBestMatch(unsigned n)
{
    if (n >= unsigned(kStencilSlots) || !m_apUnits[n]->m_bUsed)
        return;
    const SImageView& picture = m_pPainter->Picture();
    CStencilUnit* unit = m_apUnits[n];
    if (!picture.IsValid() || !unit->m_sData.bFindBestMatch)
        return;
    const MP_StencilStrokes* s = FillStencilParams();
    // The index must exist in the packed arrays, which can be shorter than n if a lower slot is
    // unused.
    if (int(n) >= s->count)
        return;
    float sx = 0.0f, sy = 0.0f;
    const MP_Result result = MP_StencilFindBestMatch(1.0f, s->count, int(n), s->targetX, s->targetY, s->radius,
                                                     picture.iWidth, picture.iHeight,
                                                     static_cast<const RGB48*>(picture.pData), &sx, &sy);
    // Zero means success. On failure the old source stays and the flag is cleared, so later calls
    // skip this unit and DrawHandle marks it like a hand-placed one.
    if (result == 0) {
        unit->m_sData.dSrcX = sx;
        unit->m_sData.dSrcY = sy;
    } else {
        unit->m_sData.bFindBestMatch = false;
    }
    unit->m_bUsed = true;
    emit SigCreatePixmap();
}

// Searches again for the other units whose source disk touches the target disk of unit n, since
// that area is now being replaced itself.
void CStencilLabel::RematchOverlapping(unsigned n)
{
    if (n >= unsigned(kStencilSlots) || !m_apUnits[n]->m_bUsed)
        return;
    const CStencilUnit* a = m_apUnits[n];
    // Measured in widget pixels because relative x and y have different scales unless the picture
    // is square.
    const QPointF target = MapRelativeToWidget(QPointF(a->m_sData.dDstX, a->m_sData.dDstY));
    for (int i = 0; i < kStencilSlots; ++i) {
        const CStencilUnit* b = m_apUnits[i];
        if (unsigned(i) == n || !b->m_bUsed)
            continue;
        const QPointF source = MapRelativeToWidget(QPointF(b->m_sData.dSrcX, b->m_sData.dSrcY));
        const double d = std::hypot(target.x() - source.x(), target.y() - source.y());
        // Disks that just touch count too: with radii of 20 and 15 pixels the limit is a distance
        // of 35.
        if (d <= RadiusToPixels(a->m_sData.fRadius) + RadiusToPixels(b->m_sData.fRadius))
            FindBestMatch(unsigned(i));
    }
}

// Puts the largest radius first. UpdateHover searches from the last slot and painting goes
// upwards, so a small stencil lying on a large one is found first and drawn above it. Radii 1, 3,
// 2 become 3, 1, 2 and then 3, 2, 1. Swapping pointers lets each unit keep its selection.
void CStencilLabel::SortByRadius()
{
    for (int i = 0; i < kStencilSlots - 1; ++i) {
        if (!m_apUnits[i]->m_bUsed)
            continue;
        for (int j = i + 1; j < kStencilSlots; ++j)
            if (m_apUnits[j]->m_bUsed && m_apUnits[j]->m_sData.fRadius > m_apUnits[i]->m_sData.fRadius)
                std::swap(m_apUnits[i], m_apUnits[j]);
    }
}

// Walks round the slots from the given one, skipping unused ones, and selects the target handle of
// the first used unit. Going back from 0 continues at the last slot. The final step reaches the
// starting slot itself, so a lone unit is selected again; with no used unit nothing stays
// selected.
void CStencilLabel::SelectOther(int from, bool forward)
{
    int index = from;
    for (int step = 0; step < kStencilSlots; ++step) {
        index += forward ? 1 : -1;
        if (index > kStencilSlots - 1)
            index = 0;
        if (index < 0)
            index = kStencilSlots - 1;
        DeselectAll();
        if (m_apUnits[index]->m_bUsed) {
            m_apUnits[index]->m_Target.m_bSelected = true;
            return;
        }
    }
}

void CStencilLabel::DeleteSelected()
{
    const int sel = GetSelectedIndex();
    if (sel < 0)
        return;
    CStencilUnit* removed = m_apUnits[sel];
    // Moves the later units down so that the used slots stay packed, and clears their handles on
    // the way.
    for (int i = sel; i < kStencilSlots - 1; ++i) {
        m_apUnits[i] = m_apUnits[i + 1];
        m_apUnits[i]->m_Target.Clear();
        m_apUnits[i]->m_Source.Clear();
    }
    // The freed unit goes to the end for reuse. Otherwise the last two slots would share one unit,
    // and the destructor would delete it twice.
    m_apUnits[kStencilSlots - 1] = removed;
    removed->Free();
    // Steps back from the gap: deleting B from A, B, C leaves A, C and selects A. Deleting slot 0
    // wraps round to the last used unit.
    SelectOther(sel, false);
    emit SigCreatePixmap();
}

// ---------------------------------------------------------------- label: view

void CStencilLabel::ResetView()
{
    // Resets zoom, pointer and stroke data but leaves the units; ClearStencils is the call for
    // those.
    m_View.Reset();
    m_View.SetViewRects(QRectF(), QRectF());
    m_View.SetPictureSize(QSizeF());
    m_bMouseInside = false;
    m_ptPointer = QPoint();
    m_ptPicture = QPointF(-1, -1);
    m_sStrokes = MP_StencilStrokes();
}

// Hands the current widget and picture sizes to the view. The zoom functions call this first, so
// they do not compute with sizes from before a resize or a picture change. An invalid picture
// counts as empty.
void CStencilLabel::SetViewGeometry()
{
    m_View.SetViewRects(QRectF(contentsRect()), GetInnerRect());
    const SImageView& p = m_pPainter->Picture();
    m_View.SetPictureSize(p.IsValid() ? QSizeF(p.iWidth, p.iHeight) : QSizeF());
}

void CStencilLabel::Layout()
{
    SetViewGeometry();
    m_View.Layout();
}

float CStencilLabel::GetMaxZoom()
{
    SetViewGeometry();
    return m_View.GetMaxZoom();
}

// The zoom that brings the shorter side of the fitted picture to about 667 pixels, never below 1.
// Fitted at 800 by 400 this is 1.67; at 1000 by 800 it would be 0.83 and becomes 1.
float CStencilLabel::GetEditZoom()
{
    SetViewGeometry();
    if (!m_View.IsUsable())
        return 1.0f;
    const QSizeF fitted = GUI::InscribeAspectF(m_View.InnerRect().size(), m_View.PictureSize());
    const double side = std::min(fitted.width(), fitted.height());
    return side > 0.0 ? std::max(1.0f, float(666.6667 / side)) : 1.0f;
}

void CStencilLabel::SetZoom(float zoom)
{
    SetViewGeometry();
    m_View.SetZoom(zoom);
}

void CStencilLabel::ZoomToEdit()
{
    const float edit = GetEditZoom();
    // Goes a tenth beyond the limit, for example 1.83 for 1.67, and shows the whole picture at 1
    // if that is already large enough.
    SetZoom(edit > 1.0f ? 1.1f * edit : 1.0f);
}

void CStencilLabel::SetZoomNormalized(float t)
{
    SetViewGeometry();
    m_View.SetZoomNormalized(t);
}

float CStencilLabel::GetZoomNormalized()
{
    SetViewGeometry();
    return m_View.GetZoomNormalized();
}

void CStencilLabel::ZoomBy(float factor)
{
    if (!m_View.HasLayout())
        return;
    m_View.ZoomBy(factor);
}

// Editing needs the smallest possible stencil to have a radius of at least 6 pixels on screen.
// Below that the handles are drawn as crosses and cannot be grabbed.
bool CStencilLabel::IsEditable() const
{
    return m_View.HasLayout() && kStencilMinRadius * m_View.DisplayedMinSide() >= 6.0;
}

// Radii are fractions of the shorter displayed side: 0.02 at 800 pixels gives 16.
float CStencilLabel::RadiusToPixels(float r) const { return float(r * m_View.DisplayedMinSide()); }

QPointF CStencilLabel::MapRelativeToWidget(const QPointF& p) const { return m_View.MapRelativeToWidget(p); }

QPointF CStencilLabel::MapWidgetToRelative(const QPoint& p) const { return m_View.MapWidgetToRelative(QPointF(p)); }

QRectF CStencilLabel::GetVisibleRect() const { return m_View.GetVisibleRect(); }

void CStencilLabel::OnSetZoomCenter(QPointF centre)
{
    m_View.SetCenter(centre);
    emit SigUpdate();
}

// Keeps the pointer in widget pixels and in picture coordinates. The second depends on the view,
// so it has to be taken again after zooming.
void CStencilLabel::TakePointer(const QPoint& position)
{
    m_ptPointer = position;
    m_ptPicture = MapWidgetToRelative(position);
}

void CStencilLabel::OnWheel(int delta, QPoint position)
{
    // Zoom before taking the pointer, or m_ptPicture would belong to the old view.
    ZoomBy(GUI::CZoomView::WheelFactor(delta));
    TakePointer(position);
    // Zooming out too far also ends the mode for placing a new stencil.
    if (!IsEditable())
        emit SigSetNewStencil(false);
    emit SigUpdate();
}

void CStencilLabel::OnZoomIn() { OnWheel(1, mapFromGlobal(QCursor::pos())); }

void CStencilLabel::OnZoomOut() { OnWheel(-1, mapFromGlobal(QCursor::pos())); }

// ---------------------------------------------------------------- label: mouse

void CStencilLabel::UpdateHover(const QPoint& pointer, const QPointF& pic, bool leftHeld)
{
    // CStencilHandle::Update does not always write the flag, so stale hovering has to be removed
    // here.
    for (CStencilUnit* u : m_apUnits)
        if (u->m_bUsed)
            u->m_Target.m_bHovered = u->m_Source.m_bHovered = false;
    // The selected unit goes first, so that a drag carries on even when another stencil lies under
    // the pointer.
    const int sel = GetSelectedIndex();
    if (sel >= 0)
        m_apUnits[sel]->UpdateHover(pointer, pic, leftHeld);
    // Runs from the last slot down and stops at the first hit, so normally a single unit is
    // hovered.
    for (int i = kStencilSlots - 1; i >= 0 && GetHoveredIndex() < 0; --i)
        if (m_apUnits[i]->m_bUsed)
            m_apUnits[i]->UpdateHover(pointer, pic, leftHeld);
}

void CStencilLabel::mousePressEvent(QMouseEvent* event)
{
    TakePointer(event->position().toPoint());
    // Has to come before StartDrag, which does nothing while a unit is selected.
    DeselectAll();
    const bool left = event->button() == Qt::LeftButton;
    if (GUI::CZoomView::IsValidRelPos(m_ptPicture)) {
        if (m_pPainter->m_bNewStencilMode) {
            // Placing is a one-time mode: a press on the picture ends it with any button, even if
            // no stencil results.
            emit SigSetNewStencil(false);
            if (IsEditable() && left) {
                const int slot = AddStencil(m_ptPicture);
                if (slot < kStencilSlots) {
                    // StartDrag takes hovered handles only, and the new unit has not been tested
                    // against the pointer yet. Nothing is selected at this point, so passing true
                    // moves nothing.
                    UpdateHover(m_ptPointer, m_ptPicture, true);
                    m_apUnits[slot]->StartDrag(m_ptPicture, true);
                }
            }
        } else {
            const int hovered = GetHoveredIndex();
            if (hovered < 0) {
                // A left press on free picture area pans instead of editing.
                if (left)
                    m_View.StartPan(QPointF(m_ptPointer));
            } else if (IsEditable()) {
                m_apUnits[hovered]->StartDrag(m_ptPicture, left);
            }
        }
    }
    emit SigUpdate();
    GUI::CBaseLabel::mousePressEvent(event);
}

void CStencilLabel::mouseMoveEvent(QMouseEvent* event)
{
    TakePointer(event->position().toPoint());
    if (!m_View.IsPanning()) {
        // Uses buttons(), the buttons held down, because button() reports none for a move event.
        if (IsEditable())
            UpdateHover(m_ptPointer, m_ptPicture, event->buttons() & Qt::LeftButton);
    } else if (m_View.Zoom() > 0.0f) {
        m_View.PanTo(QPointF(m_ptPointer));
    }
    emit SigUpdate();
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CStencilLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Tested before EndPan below, since a finished pan changes no stencil and needs neither a
    // search nor a new pixmap.
    if (!m_View.IsPanning()) {
        const int sel = GetSelectedIndex();
        if (sel >= 0) {
            // The dropped unit is matched first, then those whose sources it now covers. It stays
            // selected after the release, so it can still be deleted.
            FindBestMatch(unsigned(sel));
            RematchOverlapping(unsigned(sel));
        }
        emit SigCreatePixmap();
    }
    m_View.EndPan();
    emit SigUpdate();
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

// On a source disk this switches automatic matching, on a target it does nothing, and elsewhere or
// when too small to edit it returns to the whole picture.
void CStencilLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int hovered = GetHoveredIndex();
    if (IsEditable() && hovered >= 0) {
        if (m_apUnits[hovered]->m_Source.m_bHovered)
            emit SigToggleBestMatch();
    } else {
        SetZoom(1.0f);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CStencilLabel::wheelEvent(QWheelEvent* event)
{
    // Falls back to the horizontal part, since some platforms report a wheel turned with Alt held
    // that way.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    OnWheel(delta, event->position().toPoint());
    event->accept();
}

void CStencilLabel::enterEvent(QEnterEvent* event)
{
    // Lets paintEvent draw the preview circle for a new stencil only while the pointer is over the
    // label.
    m_bMouseInside = true;
    emit SigUpdate();
    GUI::CBaseLabel::enterEvent(event);
}

void CStencilLabel::leaveEvent(QEvent* event)
{
    m_bMouseInside = false;
    emit SigUpdate();
    GUI::CBaseLabel::leaveEvent(event);
}

// ---------------------------------------------------------------- label: painting

void CStencilLabel::DrawHandle(QPainter& painter, const CStencilHandle& h) const
{
    const QPointF w = MapRelativeToWidget(h.Position());
    const QPoint c = GUI::ToPoint(w, true);
    if (!IsEditable()) {
        GUI::DrawShadowedCross(&painter, w, 6.0f, 2);
        return;
    }
    const int r = int(RadiusToPixels(h.m_pUnit->m_sData.fRadius));
    if (h.m_iKind == CStencilHandle::eTarget) {
        GUI::DrawShadowedCircle(&painter, c, r, 2);
        return;
    }
    // Eight arcs of 22 degrees, one every 45, make a dashed circle that sets the source apart from
    // the solid target: -11 to 11, 34 to 56 and so on.
    for (int start : {-11, 34, 79, 124, 169, 214, 259, 304})
        GUI::DrawShadowedArc(&painter, c, r, start, 22, 2);
    if (!h.m_pUnit->m_sData.bFindBestMatch) {
        // Four marks across the circle: the source was placed by hand.
        for (const QPointF d : {QPointF(1, 1), QPointF(1, -1), QPointF(-1, 1), QPointF(-1, -1)}) {
            // The diagonal part of the radius, so each mark runs from the rim halfway to the
            // centre. For r = 20 that is from 14.1 to 7.1 pixels in both x and y.
            const double k = r / std::sqrt(2.0);
            const QPointF from(w.x() + k * d.x(), w.y() + k * d.y());
            const QPointF to(w.x() + 0.5 * k * d.x(), w.y() + 0.5 * k * d.y());
            GUI::DrawShadowedLine(&painter, QLine(GUI::ToPoint(from, true), GUI::ToPoint(to, true)), 2);
        }
    }
}

void CStencilLabel::DrawUnit(QPainter& painter, const CStencilUnit& u) const
{
    const bool editable = IsEditable();
    QColor colour(0xA0, 0xA0, 0xA0);
    if (editable && u.IsSelected())
        colour = Qt::white;
    else if (editable && u.IsHovered())
        colour = QColor(0xE0, 0xE0, 0x64);
    painter.setPen(QPen(colour, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);

    const QPointF s = MapRelativeToWidget(u.m_Source.Position());
    const QPointF t = MapRelativeToWidget(u.m_Target.Position());
    QPointF a = s, b = t;
    if (editable) {
        const double r = RadiusToPixels(u.m_sData.fRadius);
        const double len = std::hypot(t.x() - s.x(), t.y() - s.y());
        // Coinciding points have no direction, and dividing by the length would fail.
        if (len > 0.0) {
            const QPointF dir((t.x() - s.x()) / len, (t.y() - s.y()) / len);
            // The line runs from rim to rim. With centres 100 apart and r = 20 it starts at 20, is
            // 60 long and ends at 80. With centres 30 apart the rest is 0 and the line shrinks to
            // a point.
            a = s + dir * std::min(r, len);
            const double rest = std::max(0.0, len - std::min(r, len) - r);
            b = a + dir * rest;
        }
    }
    if (m_pPainter->m_bShowSources || u.IsHovered() || u.IsSelected()) {
        GUI::DrawShadowedLine(&painter, QLine(GUI::ToPoint(a, true), GUI::ToPoint(b, true)), 2);
        DrawHandle(painter, u.m_Source);
    }
    DrawHandle(painter, u.m_Target);
}

void CStencilLabel::paintEvent(QPaintEvent*)
{
    const QPixmap* pixmap = m_pPainter->GetPixmap(0);
    const QRectF inner = GetInnerRect();
    if (!pixmap || pixmap->isNull() || inner.isEmpty() || !m_View.HasLayout())
        return;
    QPainter painter(this);
    // Replaces the pixels instead of blending them. The handles need SourceOver again further
    // down, because their smoothed edges have to mix with the picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(contentsRect(), GetBackgroundColor());
    DrawFrame(painter);
    painter.save();
    // A zoomed picture can be larger than the inner area and would otherwise paint over the frame.
    painter.setClipRect(inner);
    painter.drawPixmap(m_View.DisplayRect(), *pixmap, QRectF(pixmap->rect()));
    painter.restore();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!m_pPainter->m_bMouseInWindow)
        return;
    painter.setClipRect(inner.intersected(m_View.DisplayRect()));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Three passes, so that hovered units lie above plain ones and selected units on top, whatever
    // their slot.
    for (const CStencilUnit* u : m_apUnits)
        if (u->m_bUsed && !u->IsHovered() && !u->IsSelected())
            DrawUnit(painter, *u);
    for (const CStencilUnit* u : m_apUnits)
        if (u->m_bUsed && u->IsHovered())
            DrawUnit(painter, *u);
    for (const CStencilUnit* u : m_apUnits)
        if (u->m_bUsed && u->IsSelected())
            DrawUnit(painter, *u);
    // Shows at the pointer how large the stencil would be, using the template radius that
    // AddStencil copies.
    if (m_pPainter->m_bNewStencilMode && m_bMouseInside && GUI::CZoomView::IsValidRelPos(m_ptPicture)) {
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        GUI::DrawShadowedCircle(&painter, m_ptPointer, int(RadiusToPixels(m_pPainter->m_sTemplate.fRadius)), 2);
    }
}

// ---------------------------------------------------------------- overview

CStencilPainterRadarLabel::CStencilPainterRadarLabel(CStencilPainter* painter, QWidget* parent)
    : GUI::CZoomOverview(parent), m_pPainter(painter)
{
}

CStencilPainterRadarLabel::~CStencilPainterRadarLabel() = default;
