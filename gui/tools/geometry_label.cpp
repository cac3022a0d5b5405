// The geometry-mask view: the 32 geometries, their handles and mouse editing, the
// engine's mask preview of the displayed picture, and the overlay drawing.

#include "gui/tools/geometry_painter.h"

#include "engine/core/mp_display_pictures.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/tools/drag_handles.h"
#include "gui/tools/tool_picture.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <climits>

namespace {

// Right and Bottom belong to the rectangle, so W and H are one less than the pixel count: columns
// 5 to 404 give 399. A rectangle one pixel wide therefore counts as Empty, the test that guards
// the divisions in StoreCenter and StoreHalfSize.
int W(const SClampedIntRect& r) { return r.Right() - r.Left(); }
int H(const SClampedIntRect& r) { return r.Bottom() - r.Top(); }
bool Empty(const SClampedIntRect& r) { return W(r) <= 0 || H(r) <= 0; }

bool Contains(const SClampedIntRect& r, const QPoint& p)
{
    return p.x() >= r.Left() && p.x() <= r.Right() && p.y() >= r.Top() && p.y() <= r.Bottom();
}

SClampedIntRect Zero()
{
    SClampedIntRect r;
    r.SetRange(0, 0, 0, 0);
    r.SetValue(0, 0, 0, 0);
    return r;
}

// Cuts off the fraction, so a test for <= 30 accepts anything under 31: offsets of 30 and 7 give
// 30.8, which counts as 30.
int TruncDistance(const QPoint& a, const QPoint& b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return int(std::sqrt(dx * dx + dy * dy));
}

} // namespace

// Mode 1 is a positive geometry, 2 a negative one. Sizes are half extents, so 0.25 around the
// centre 0.5 covers 0.25 to 0.75 on both axes.
void SGeometryValues::SetNew(bool positive)
{
    Clear();
    iMode = positive ? 1 : 2;
    fSizeX.SetValue(0.25f);
    fSizeY.SetValue(0.25f);
    fSharpness.SetValue(0.5f);
    fExponent.SetValue(0.5f);
    fIntensity.SetValue(1.0f);
    fCenterX.SetValue(0.5f);
    fCenterY.SetValue(0.5f);
}

// The picker's getGeometry and setGeometry calls and the row that UpdateView hands to the engine
// share this order of eight floats, so a change here has to be made there too.
void SGeometryValues::ToFloats(float* v) const
{
    v[0] = float(iMode);
    v[1] = fSizeX.fValue;
    v[2] = fSizeY.fValue;
    v[3] = fSharpness.fValue;
    v[4] = fExponent.fValue;
    v[5] = fIntensity.fValue;
    v[6] = fCenterX.fValue;
    v[7] = fCenterY.fValue;
}

// ---------------------------------------------------------------- handles

CGeometryHandles::CGeometryHandles(CGeometry* geometry) : m_pGeometry(geometry)
{
    // Bits: 1 left, 2 top, 4 right, 8 bottom. The corners come first, clockwise from the top left,
    // then the four edges; DrawGeometry switches on the same sums.
    static const int flags[8] = {3, 6, 12, 9, 1, 2, 4, 8};
    for (int i = 0; i < 8; ++i)
        m_aHandles[i].iFlags = flags[i];
}

void CGeometryHandles::Clear()
{
    for (SGeometryHandle& h : m_aHandles)
        h.Clear();
}

bool CGeometryHandles::AnyDragging() const
{
    for (const SGeometryHandle& h : m_aHandles)
        if (h.bDragging)
            return true;
    return false;
}

// Places the handles on the clamped pixel rectangle and shows those with enough room. All are
// hidden first, so the early returns leave none visible. It must run again after the values or the
// picture rectangle change, because hit tests and drawing use the stored positions.
void CGeometryHandles::Update()
{
    for (SGeometryHandle& h : m_aHandles)
        h.bVisible = false;
    const SClampedIntRect& P = m_pGeometry->m_pLabel->PictureRect();
    if (!m_pGeometry->IsUsed() || Empty(P))
        return;
    const QRect R = m_pGeometry->RectPixels();
    const QPoint M = m_pGeometry->CenterPixel();
    if (R.right() < R.left() || R.bottom() < R.top())
        return;
    for (SGeometryHandle& h : m_aHandles) {
        bool qx = false, qy = false;
        if (h.iFlags & 1) {
            h.x = R.left();
            // A side lying on the picture's border needs 22 pixels to the centre, any other side
            // 10. With the centre at 100 and the left side at 90 the test passes, unless 90 is
            // also the picture's left border.
            qx = M.x() - R.left() >= (R.left() == P.Left() ? 22 : 10);
        } else if (h.iFlags & 4) {
            h.x = R.right();
            qx = R.right() - M.x() >= (R.right() == P.Right() ? 22 : 10);
        } else {
            h.x = M.x();
            // A top or bottom handle sits in the centre's column and needs more than 42 pixels on
            // the wider half.
            qx = std::max(M.x() - R.left(), R.right() - M.x()) > 42;
        }
        if (h.iFlags & 2) {
            h.y = R.top();
            qy = M.y() - R.top() >= (R.top() == P.Top() ? 22 : 10);
        } else if (h.iFlags & 8) {
            h.y = R.bottom();
            qy = R.bottom() - M.y() >= (R.bottom() == P.Bottom() ? 22 : 10);
        } else {
            h.y = M.y();
            qy = std::max(M.y() - R.top(), R.bottom() - M.y()) > 42;
        }
        h.bVisible = qx && qy;
    }
}

// Finds the smallest distance to a visible handle in the same row or column, for edge handles also
// to the centre, and returns just under half of it, held between 10 and 30. Two handles 60 pixels
// apart get at most 29 each, so their circles don't meet.
int CGeometryHandles::HitRadius(int i) const
{
    const SGeometryHandle& h = m_aHandles[i];
    const QPoint M = m_pGeometry->CenterPixel();
    int m = INT_MAX;
    const bool corner = (h.iFlags & 5) && (h.iFlags & 10);
    if (!corner) {
        if (h.iFlags & 5)
            m = std::min(m, std::abs(h.x - M.x()));
        else
            m = std::min(m, std::abs(h.y - M.y()));
    }
    // The masks split a flag sum into its row (2, 8 or 0 for the middle) and its column (1, 4 or
    // 0). Flags 3 and 9 share column 1, so those two are compared by y.
    const auto rowClass = [](int f) { return f & 10; };
    const auto columnClass = [](int f) { return f & 5; };
    for (int j = 0; j < 8; ++j) {
        const SGeometryHandle& g = m_aHandles[j];
        if (j == i || !g.bVisible)
            continue;
        if (rowClass(g.iFlags) == rowClass(h.iFlags))
            m = std::min(m, std::abs(h.x - g.x));
        if (columnClass(g.iFlags) == columnClass(h.iFlags))
            m = std::min(m, std::abs(h.y - g.y));
    }
    // Reached by a corner that has no other visible handle in its row or column.
    if (m == INT_MAX)
        return 30;
    return std::clamp(m / 2 - 1, 10, 30);
}

// ---------------------------------------------------------------- geometry

CGeometry::CGeometry(int index, CGeometryLabel* label) : m_iIndex(index), m_pLabel(label), m_Handles(this) {}

CGeometry::~CGeometry() = default;

// Sends no signal; callers that go on to select the geometry emit SigSelectionChanged themselves.
void CGeometry::ClearAll()
{
    m_iState = eIdle;
    m_iGrabX = m_iGrabY = 0;
    m_Handles.Clear();
    m_sValues.Clear();
}

// Maps the relative centre to label pixels: with the picture from 5 to 405, fCenterX 0.25 gives 5
// + 100 = 105. StoreCenter goes the other way. An empty picture gives (0, 0).
QPoint CGeometry::CenterPixel() const
{
    const SClampedIntRect& P = m_pLabel->PictureRect();
    if (Empty(P))
        return QPoint();
    const int x = P.Left() + GUI::Round(m_sValues.fCenterX.fValue * float(W(P)));
    const int y = P.Top() + GUI::Round(m_sValues.fCenterY.fValue * float(H(P)));
    return QPoint(std::clamp(x, P.Left(), P.Right()), std::clamp(y, P.Top(), P.Bottom()));
}

// The size is a share of the whole picture but applies to each side of the centre, so 0.25 of a
// width of 400 means 100 pixels each way.
QPoint CGeometry::HalfSizePixels() const
{
    const SClampedIntRect& P = m_pLabel->PictureRect();
    if (Empty(P))
        return QPoint();
    return QPoint(std::clamp(GUI::Round(m_sValues.fSizeX.fValue * float(W(P))), 0, W(P)),
                  std::clamp(GUI::Round(m_sValues.fSizeY.fValue * float(H(P))), 0, H(P)));
}

// Each side is clamped on its own, so near a border the rectangle is not symmetric about the
// centre. Built from two corner points, the QRect returns exactly these coordinates from right()
// and bottom(), while width() is one more than their difference.
QRect CGeometry::RectPixels() const
{
    const SClampedIntRect& P = m_pLabel->PictureRect();
    const QPoint c = CenterPixel(), s = HalfSizePixels();
    return QRect(QPoint(std::clamp(c.x() - s.x(), P.Left(), P.Right()), std::clamp(c.y() - s.y(), P.Top(), P.Bottom())),
                 QPoint(std::clamp(c.x() + s.x(), P.Left(), P.Right()),
                        std::clamp(c.y() + s.y(), P.Top(), P.Bottom())));
}

void CGeometry::StoreCenter(const QPoint& c)
{
    const SClampedIntRect& P = m_pLabel->PictureRect();
    if (Empty(P))
        return;
    m_sValues.fCenterX.SetValue(float(c.x() - P.Left()) / float(W(P)));
    m_sValues.fCenterY.SetValue(float(c.y() - P.Top()) / float(H(P)));
}

void CGeometry::StoreHalfSize(int hx, int hy)
{
    const SClampedIntRect& P = m_pLabel->PictureRect();
    if (Empty(P))
        return;
    m_sValues.fSizeX.SetValue(std::max(float(hx) / float(W(P)), 0.0f));
    m_sValues.fSizeY.SetValue(std::max(float(hy) / float(H(P)), 0.0f));
}

// The comparison relies on the enum's order: a state ranked above eHovered is not a hit.
bool CGeometry::CenterHit(const QPoint& p) const
{
    if (m_iState > eHovered)
        return false;
    return Contains(m_pLabel->HoverArea(), p) && TruncDistance(CenterPixel(), p) <= 30;
}

// Turns a press into a selection, resize, move or deselection, going by the state and the hover
// flags that earlier MouseMove calls left behind.
void CGeometry::MousePress(const QPoint& p, Qt::MouseButton button, bool justSelected)
{
    if (!IsUsed() || button != Qt::LeftButton)
        return;
    if (m_iState == eHovered) {
        // DeselectAll resets this geometry too, so eSelected has to be set after it. The repeated
        // call then starts the drag with the same press; justSelected replaces the inside test,
        // because the centre's hit circle can reach beyond a small rectangle.
        m_pLabel->DeselectAll();
        m_iState = eSelected;
        emit SigSelectionChanged();
        MousePress(p, button, true);
        return;
    }
    if (m_iState != eSelected)
        return;
    bool onHandle = false;
    for (const SGeometryHandle& h : m_Handles.m_aHandles)
        if (h.bVisible && h.bHovered)
            onHandle = true;
    const QRect R = RectPixels();
    const bool inside = p.x() >= R.left() && p.x() <= R.right() && p.y() >= R.top() && p.y() <= R.bottom();
    // A handle's hit circle extends outside the rectangle, so a hovered handle must keep the
    // selection as well.
    if (!(inside || onHandle || justSelected)) {
        m_iState = eIdle;
        return;
    }
    bool dragging = false;
    for (SGeometryHandle& h : m_Handles.m_aHandles)
        if (h.bVisible && h.bHovered) {
            // The grab offset keeps the handle from jumping to the pointer: a press 4 pixels to
            // its right stores 4, and HandleMove takes 4 off again.
            h.iGrabDx = p.x() - h.x;
            h.iGrabDy = p.y() - h.y;
            h.bDragging = true;
            dragging = true;
        }
    if (dragging) {
        m_iState = eResizing;
    } else {
        m_iState = eMoving;
        const QPoint c = CenterPixel();
        m_iGrabX = p.x() - c.x();
        m_iGrabY = p.y() - c.y();
    }
}

// Resizes by the dragged handles and refreshes the hover flag of the others while no button is
// held. The centre stays fixed, so pulling one side also moves the opposite one.
void CGeometry::HandleMove(const QPoint& p, Qt::MouseButtons buttons)
{
    const QPoint M = CenterPixel();
    for (int i = 0; i < 8; ++i) {
        SGeometryHandle& h = m_Handles.m_aHandles[i];
        const QPoint q(p.x() - h.iGrabDx, p.y() - h.iGrabDy);
        if (h.bDragging) {
            const QPoint half = HalfSizePixels();
            int hx = half.x(), hy = half.y();
            // With the centre at 200 and the handle pulled to 150, hx becomes 50. The minimum of
            // 11 stops a side from crossing the centre and stays above the 10 pixels that Update
            // asks for away from the picture's border.
            if (h.iFlags & 1)
                hx = std::max(M.x() - q.x(), 11);
            else if (h.iFlags & 4)
                hx = std::max(q.x() - M.x(), 11);
            if (h.iFlags & 2)
                hy = std::max(M.y() - q.y(), 11);
            else if (h.iFlags & 8)
                hy = std::max(q.y() - M.y(), 11);
            StoreHalfSize(hx, hy);
        } else if (h.bVisible && buttons == Qt::NoButton) {
            // MouseRelease zeroes the grab offsets, so q is the pointer's own position here.
            h.bHovered = Contains(m_pLabel->HoverArea(), q)
                         && TruncDistance(QPoint(h.x, h.y), q) <= m_Handles.HitRadius(i);
        }
    }
}

void CGeometry::MouseMove(const QPoint& p, Qt::MouseButtons buttons)
{
    if (!IsUsed())
        return;
    switch (m_iState) {
    case eSelected:
    case eResizing:
        HandleMove(p, buttons);
        break;
    case eMoving:
        StoreCenter(QPoint(p.x() - m_iGrabX, p.y() - m_iGrabY));
        break;
    default:
        // With a button held the hover state is frozen, so a drag across another geometry doesn't
        // mark it as hovered.
        if (buttons == Qt::NoButton)
            m_iState = CenterHit(p) ? eHovered : eIdle;
        break;
    }
}

// Ends a drag, then replays the position as a move without buttons, so that hover is right even if
// the mouse stays still. SigUpdateGeometry comes last, when the state has settled, and only if a
// move or resize ended.
void CGeometry::MouseRelease(const QPoint& p, Qt::MouseButton button)
{
    if (!IsUsed())
        return;
    const bool left = button == Qt::LeftButton;
    if (left)
        for (SGeometryHandle& h : m_Handles.m_aHandles)
            if (h.bVisible) {
                h.bHovered = h.bDragging = false;
                h.iGrabDx = h.iGrabDy = 0;
            }
    bool ended = false;
    if (left && m_iState == eMoving) {
        m_iGrabX = m_iGrabY = 0;
        m_iState = eSelected;
        ended = true;
    } else if (left && m_iState == eResizing) {
        m_iState = eSelected;
        ended = true;
    }
    MouseMove(p, Qt::NoButton);
    if (ended)
        emit SigUpdateGeometry();
}

// Clears the handle highlights but not m_iState, so a selection survives the pointer leaving the
// label.
void CGeometry::Leave()
{
    for (SGeometryHandle& h : m_Handles.m_aHandles)
        h.bHovered = false;
}

// ---------------------------------------------------------------- label

CGeometryLabel::CGeometryLabel(CGeometryPainter* painter, QWidget* parent) : GUI::CBaseLabel(parent), m_pPainter(painter)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without tracking, Qt sends move events only while a button is held, and the hover tests
    // would not run.
    setMouseTracking(true);
    for (int i = 0; i < kGeometryCount; ++i)
        m_apGeometries[i] = new CGeometry(i, this);
    // Has to follow the loop, as it resets each geometry.
    Clear();
}

CGeometryLabel::~CGeometryLabel()
{
    // The geometries are created without a parent object, so the label must delete them.
    for (CGeometry* g : m_apGeometries)
        delete g;
}

void CGeometryLabel::Clear()
{
    m_fPhase = 0.0f;
    // With an expected size of zero, UpdateView turns down a picture of any other size until the
    // expected size is set.
    m_iExpectedWidth = m_iExpectedHeight = 0;
    m_rHover = Zero();
    m_rPicture = Zero();
    for (CGeometry* g : m_apGeometries)
        g->ClearAll();
    std::fill(std::begin(m_afRow), std::end(m_afRow), 0.0f);
}

void CGeometryLabel::LoadFromPicker(HDRPositionPicker* picker)
{
    if (!picker)
        return;
    for (CGeometry* g : m_apGeometries) {
        g->ClearAll();
        float v[8] = {};
        picker->getGeometry(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], g->m_iIndex);
        const int mode = GUI::Round(v[0]);
        // The mode travels as a float; whatever doesn't round to 1 or 2 becomes 0.
        g->m_sValues.iMode = (mode == 1 || mode == 2) ? mode : 0;
        g->m_sValues.fSizeX.SetValue(v[1]);
        g->m_sValues.fSizeY.SetValue(v[2]);
        g->m_sValues.fSharpness.SetValue(v[3]);
        g->m_sValues.fExponent.SetValue(v[4]);
        g->m_sValues.fIntensity.SetValue(v[5]);
        g->m_sValues.fCenterX.SetValue(v[6]);
        g->m_sValues.fCenterY.SetValue(v[7]);
    }
}

// Resets the picker, then writes each slot under its own index, unused ones included. A null
// picker is ignored.
void CGeometryLabel::WriteToPicker(HDRPositionPicker* picker)
{
    if (!picker)
        return;
    picker->resetToDefault();
    for (const CGeometry* g : m_apGeometries) {
        float v[8];
        g->m_sValues.ToFloats(v);
        picker->setGeometry(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], g->m_iIndex);
    }
}

void CGeometryLabel::DeselectAll()
{
    for (CGeometry* g : m_apGeometries)
        if (g->m_iState != CGeometry::eIdle)
            g->m_iState = CGeometry::eIdle;
}

int CGeometryLabel::GetSelectedIndex() const
{
    for (const CGeometry* g : m_apGeometries)
        if (g->IsSelected())
            return g->m_iIndex;
    return -1;
}

SGeometryValues CGeometryLabel::GetSelectedValues() const
{
    const int i = GetSelectedIndex();
    return i >= 0 ? m_apGeometries[i]->m_sValues : SGeometryValues();
}

int CGeometryLabel::CountUsed() const
{
    int n = 0;
    for (const CGeometry* g : m_apGeometries)
        n += g->IsUsed() ? 1 : 0;
    return n;
}

bool CGeometryLabel::HasFreeSlot() const { return CountUsed() < kGeometryCount; }

// Takes the first free slot and makes it the sole selection; if all slots are used, nothing
// changes.
void CGeometryLabel::AddGeometry(bool positive)
{
    for (CGeometry* g : m_apGeometries) {
        if (g->IsUsed())
            continue;
        DeselectAll();
        g->ClearAll();
        g->m_sValues.SetNew(positive);
        g->m_iState = CGeometry::eSelected;
        emit g->SigSelectionChanged();
        return;
    }
}

// The copy keeps the mode, size and shape values but starts at the picture's centre. Without a
// selection or a free slot nothing changes.
void CGeometryLabel::DuplicateSelected()
{
    const int sel = GetSelectedIndex();
    if (sel < 0)
        return;
    for (CGeometry* g : m_apGeometries) {
        if (g->IsUsed())
            continue;
        const SGeometryValues copy = m_apGeometries[sel]->m_sValues;
        DeselectAll();
        g->ClearAll();
        g->m_sValues = copy;
        g->m_sValues.fCenterX.SetValue(0.5f);
        g->m_sValues.fCenterY.SetValue(0.5f);
        g->m_iState = CGeometry::eSelected;
        emit g->SigSelectionChanged();
        return;
    }
}

// Closes the gap by moving the values of later slots down by one: deleting slot 1 of 0 to 3 puts 2
// into 1 and 3 into 2. The highest used slot is then selected, not the neighbour; if none is left,
// no signal is sent.
void CGeometryLabel::DeleteSelected()
{
    const int sel = GetSelectedIndex();
    if (sel < 0)
        return;
    DeselectAll();
    for (int i = sel; i < kGeometryCount - 1; ++i) {
        m_apGeometries[i]->ClearAll();
        m_apGeometries[i]->m_sValues = m_apGeometries[i + 1]->m_sValues;
    }
    m_apGeometries[kGeometryCount - 1]->ClearAll();
    for (int i = kGeometryCount - 1; i >= 0; --i)
        if (m_apGeometries[i]->IsUsed()) {
            m_apGeometries[i]->m_iState = CGeometry::eSelected;
            emit m_apGeometries[i]->SigSelectionChanged();
            break;
        }
}

// Mode 0 stays as it is, which lets InvertAll run over unused slots.
void CGeometryLabel::InvertGeometry(int index)
{
    if (index < 0 || index >= kGeometryCount)
        return;
    SGeometryValues& v = m_apGeometries[index]->m_sValues;
    if (v.iMode == 1)
        v.iMode = 2;
    else if (v.iMode == 2)
        v.iMode = 1;
}

void CGeometryLabel::InvertAll()
{
    for (int i = 0; i < kGeometryCount; ++i)
        InvertGeometry(i);
}

void CGeometryLabel::SelectOther(bool next)
{
    int last = -1;
    for (int i = 0; i < kGeometryCount; ++i)
        if (m_apGeometries[i]->IsUsed())
            last = i;
    if (last < 0)
        return;
    const int sel = GetSelectedIndex();
    // The unsigned cast folds both ends into one test. Going back from slot 0 or from no selection
    // gives a huge number and wraps to last; going on from no selection gives 0, and going on from
    // last wraps to 0.
    unsigned target = unsigned(next ? sel + 1 : sel - 1);
    if (target > unsigned(last))
        target = next ? 0u : unsigned(last);
    // Slots loaded from a picker may have gaps; a step onto one leaves the selection unchanged.
    if (!m_apGeometries[target]->IsUsed())
        return;
    DeselectAll();
    m_apGeometries[target]->m_iState = CGeometry::eSelected;
    emit m_apGeometries[target]->SigSelectionChanged();
}

void CGeometryLabel::MoveSelected(int dx, int dy)
{
    const int sel = GetSelectedIndex();
    // The state test leaves out a geometry that is in the middle of a move or resize.
    if (sel < 0 || m_apGeometries[sel]->m_iState != CGeometry::eSelected)
        return;
    const QPoint c = m_apGeometries[sel]->CenterPixel();
    m_apGeometries[sel]->StoreCenter(QPoint(c.x() + dx, c.y() + dy));
}

// Keeps the phase within 2000: 1950 plus 100 gives 50. Using floor also brings a negative sum back
// into range, and the final comparison turns NaN into 0.
void CGeometryLabel::AdvancePhase(float ms)
{
    if (pixmap().isNull())
        return;
    float p = m_fPhase + ms;
    p = p - std::floor(p / 2000.0f) * 2000.0f;
    m_fPhase = p > 0.0f ? p : 0.0f;
}

void CGeometryLabel::UpdateView()
{
    const SToolPicture pic = ToolPictures::Displayed();
    if (!pic.IsValid() || pic.iWidth != m_iExpectedWidth || pic.iHeight != m_iExpectedHeight)
        return;
    const int cw = contentsRect().width(), ch = contentsRect().height();
    if (cw <= 10 || ch <= 10)
        return;
    const int vw = cw - 10, vh = ch - 10;
    float q[4] = {};
    MP_UI_calcGeometryFit(vw, vh, pic.iWidth, pic.iHeight, &q[0], &q[1], &q[2], &q[3]);
    SClampedIntRect range;
    // SetRange takes both x limits before the y limits, while SetValue takes left, top, right,
    // bottom. With cw = 410 the range is 5 to 404, the same 400 columns that paintEvent covers
    // when it draws at (5, 5).
    range.SetRange(5, cw - 6, 5, ch - 6);
    range.SetToRange();
    SClampedRect rel;
    rel.SetValue(q[0], q[1], q[2], q[3]);
    m_rPicture = SClampedIntRect::FromRelative(range, rel);
    m_rPicture.SetRangeToValue();
    m_rHover.SetRange(0, cw - 1, 0, ch - 1);
    // Widens the picture by the margin, so handles on its border can also be caught from just
    // outside.
    m_rHover.SetValue(m_rPicture.Left() - 5, m_rPicture.Top() - 5, m_rPicture.Right() + 5, m_rPicture.Bottom() + 5);
    m_rHover.SetRangeToValue();
    // Update reads the picture rectangle, so it has to run after m_rPicture is set.
    for (CGeometry* g : m_apGeometries)
        g->m_Handles.Update();

    const float* row = nullptr;
    int count = 0;
    if (m_pPainter->m_bMouseOverWindow && m_pPainter->m_iDisplayMode != 0) {
        // Zeroed first, so that geometries not copied below reach the engine with mode 0. Display
        // mode 2 sends all of them, other nonzero modes only the highlighted ones; 32 geometries
        // of 8 floats make the count of 256.
        std::fill(std::begin(m_afRow), std::end(m_afRow), 0.0f);
        for (const CGeometry* g : m_apGeometries)
            if (m_pPainter->m_iDisplayMode == 2 || g->IsHighlighted())
                g->m_sValues.ToFloats(m_afRow + 8 * g->m_iIndex);
        row = m_afRow;
        count = 256;
    }
    m_aOverlay.Resize(uint32_t(vw) * uint32_t(vh));
    if (MP_UI_calcGeometryView(vw, vh, reinterpret_cast<ARGB32*>(m_aOverlay.Data()), pic.iWidth, pic.iHeight,
                               pic.pData, row, count, m_pPainter->m_fDisplayStrength)
        == 1) {
        // QImage uses the overlay's memory without copying it, so the buffer must not be resized
        // while image lives. On a result other than 1 the previous pixmap stays.
        const QImage image(reinterpret_cast<const uchar*>(m_aOverlay.Data()), vw, vh, 4 * vw, QImage::Format_ARGB32);
        const CThreadSafePixmap converted(&image);
        setPixmap(converted.pixmap);
    }
}

void CGeometryLabel::mousePressEvent(QMouseEvent* event)
{
    if (!pixmap().isNull()) {
        const QPoint p = event->position().toPoint();
        // Of several hovered geometries the first wins: it deselects the rest, so they are idle
        // when their turn comes. It also takes over from a selected geometry, whether that has a
        // lower or a higher index.
        for (CGeometry* g : m_apGeometries)
            g->MousePress(p, event->button());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CGeometryLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!pixmap().isNull()) {
        const QPoint p = event->position().toPoint();
        for (CGeometry* g : m_apGeometries)
            g->MouseMove(p, event->buttons());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CGeometryLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pixmap().isNull()) {
        const QPoint p = event->position().toPoint();
        for (CGeometry* g : m_apGeometries)
            g->MouseRelease(p, event->button());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CGeometryLabel::leaveEvent(QEvent* event)
{
    if (!pixmap().isNull()) {
        for (CGeometry* g : m_apGeometries)
            g->Leave();
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CGeometryLabel::DrawGeometry(QPainter& painter, const CGeometry& g) const
{
    painter.save();
    const QRect R = g.RectPixels();
    const QPoint M = g.CenterPixel();
    const bool selected = g.IsSelected();
    const bool inverted = R.right() < R.left() || R.bottom() < R.top();
    if (g.IsHighlighted() && !inverted) {
        // Difference with a white pen inverts what lies below, so a value of 200 becomes 55.
        if (selected)
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.setBrush(Qt::NoBrush);
        auto dashed = [&](int length) {
            QPen pen(Qt::white, 1);
            // The pattern scales with the side: 640 pixels give 10 on and 20 off, about 21 dashes.
            // The floor of 1 keeps short sides from getting dashes below one pixel.
            const double dash = std::max(1.0, length / 64.0), gap = std::max(1.0, length / 32.0);
            pen.setDashPattern({dash, gap});
            return pen;
        };
        painter.setPen(dashed(R.width()));
        painter.drawLine(R.left(), R.top(), R.right(), R.top());
        painter.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
        painter.setPen(dashed(R.height()));
        painter.drawLine(R.left(), R.top(), R.left(), R.bottom());
        painter.drawLine(R.right(), R.top(), R.right(), R.bottom());
    }
    if (g.IsHighlighted() && !Empty(m_rPicture)) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawLine(M, QPoint(R.left(), M.y()));
        painter.drawLine(M, QPoint(R.right(), M.y()));
        painter.drawLine(M, QPoint(M.x(), R.top()));
        painter.drawLine(M, QPoint(M.x(), R.bottom()));
    }
    // Ends the Difference mode, which would otherwise mix the marker's colours with the picture.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const QColor modeColour = g.m_sValues.iMode == 1   ? QColor(128, 255, 128)
                              : g.m_sValues.iMode == 2 ? QColor(255, 128, 128)
                                                       : QColor(0, 0, 0);
    QColor inner = modeColour, outer(0, 0, 0);
    // An idle marker pulses with the phase that AdvancePhase moves on; in the other states its
    // colours are steady.
    if (g.m_iState == CGeometry::eIdle) {
        inner = GUI::PulseColor(QColor(64, 64, 64), modeColour, GUI::CalcPhase(m_fPhase, 2000.0f, 0.0f));
        outer = GUI::PulseColor(QColor(128, 128, 128), QColor(0, 0, 0), GUI::CalcPhase(m_fPhase, 2000.0f, 0.5f));
    }
    painter.setBrush(outer);
    painter.drawEllipse(M, 5, 5);
    painter.setBrush(inner);
    painter.drawEllipse(M, 4, 4);
    painter.setBrush(inner.lighter(120));
    painter.drawEllipse(M, 2, 2);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Handles are left out in eMoving, so they disappear while the geometry is being moved.
    if (g.m_iState == CGeometry::eSelected || g.m_iState == CGeometry::eResizing) {
        for (const SGeometryHandle& h : g.m_Handles.m_aHandles) {
            if (!h.bVisible)
                continue;
            painter.setPen(QPen(QColor(32, 32, 32), 1, Qt::SolidLine));
            painter.setBrush(h.bHovered ? QColor(255, 255, 255) : QColor(160, 160, 160));
            // The signs turn each L towards the inside, so 12, the bottom right, gets (-1, -1).
            // The default takes 2 and 8, the top and bottom edges.
            switch (h.iFlags) {
            case 3: DrawCornerHandle(&painter, h.x, h.y, 1, 1); break;
            case 6: DrawCornerHandle(&painter, h.x, h.y, -1, 1); break;
            case 12: DrawCornerHandle(&painter, h.x, h.y, -1, -1); break;
            case 9: DrawCornerHandle(&painter, h.x, h.y, 1, -1); break;
            case 1:
            case 4: DrawEdgeHandle(&painter, h.x, h.y, false); break;
            default: DrawEdgeHandle(&painter, h.x, h.y, true); break;
            }
        }
    }
    painter.restore();
}

void CGeometryLabel::paintEvent(QPaintEvent*)
{
    const QPixmap pix = pixmap();
    if (pix.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The offset must match the margin UpdateView uses for m_rPicture, or markers and mouse hits
    // would be shifted against the image.
    painter.drawPixmap(5, 5, pix);
    if (!m_pPainter->m_bMouseOverWindow)
        return;
    // Drawn in index order, so a higher index lies on top.
    for (const CGeometry* g : m_apGeometries)
        if (g->IsUsed())
            DrawGeometry(painter, *g);
}
