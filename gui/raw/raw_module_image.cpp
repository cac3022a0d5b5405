// The large view of the RAW adjustment dialog: the adjusted preview of the selected
// exposure with zoom, panning, before/after on the right button, a grid and the
// white-balance pipette. The zoom and centre arithmetic is the kit's zoomable view.
#include "gui/raw/raw_module.h"

#include "gui/kit/global_state.h"
#include "gui/kit/kit_functions.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>

CRawModuleImage::CRawModuleImage(QWidget* parent) : CRawModuleLabel(parent, false)
{
    // Move events must arrive without a pressed button, or m_bMouseInside would go stale while the
    // pipette is in use.
    setAttribute(Qt::WA_MouseTracking, true);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    SetBorder(3.0f);
    Reset();
}

CRawModuleImage::~CRawModuleImage() = default;

Helper::CGrowingBuffer<unsigned short>& CRawModuleImage::GetCalcBuffer() { return g_RawModuleImageBuffer; }

void CRawModuleImage::Reset()
{
    ClearImage();
    ResetCalcState();
    m_View.Reset();
    // 0 is idle, 1 panning with the left button and 2 the pipette. Panning and the pipette start
    // only from 0, so they cannot overlap.
    m_iMode = 0;
    m_bMouseInside = false;
    m_bResetZoom = false;
    m_TargetRect = QRectF(0, 0, 0, 0);
}

void CRawModuleImage::ClearImage()
{
    // A null backing image makes the next paintEvent() allocate one and fill it with the
    // background, so nothing of the old picture remains.
    m_Image = QImage();
    setPixmap(QPixmap());
}

// Actions without a binding come back as null and are skipped; zooming then still works with the
// wheel.
void CRawModuleImage::InitShortcuts(const std::function<QShortcut*(QWidget*, const QString&)>& createShortcut)
{
    if (!createShortcut)
        return;
    if (QShortcut* s = createShortcut(this, QStringLiteral("zoomIn")))
        connect(s, &QShortcut::activated, this, &CRawModuleImage::OnZoomIn);
    if (QShortcut* s = createShortcut(this, QStringLiteral("zoomOut")))
        connect(s, &QShortcut::activated, this, &CRawModuleImage::OnZoomOut);
}

// While a result is pending this only tries to start the computation, and a negative index leaves
// the label pending. The pipette cursor is chosen once nothing is pending, from whether the mouse
// is over the picture.
void CRawModuleImage::Update(bool restart, int exposureIndex, const SRawModuleParams& params)
{
    if (Pending(restart)) {
        if (exposureIndex >= 0)
            Calc(exposureIndex, params);
        return;
    }
    if (m_iMode == 2)
        QApplication::changeOverrideCursor(m_bMouseInside ? g_CursorPipette : QCursor(Qt::ForbiddenCursor));
}

// ---------------------------------------------------------------- geometry and zoom

void CRawModuleImage::SyncView()
{
    // The view object knows nothing of the widget, so its rectangles and the picture size are
    // handed over before every calculation. Without this, zooming after a resize or a new pixmap
    // would work with old sizes.
    m_View.SetViewRects(QRectF(contentsRect()), GetInnerRect());
    m_View.SetPictureSize(GetPixmapRect().size());
}

void CRawModuleImage::UpdateGeometry()
{
    SyncView();
    m_View.Layout();
    // Without a usable layout the target is empty.
    m_TargetRect = m_View.HasLayout() ? m_View.DisplayRect() : QRectF(0, 0, 0, 0);
}

// Returns the position as a fraction of the picture, (0.5, 0.5) being its centre. The geometry is
// refreshed first so that the hit test matches the present layout.
QPointF CRawModuleImage::MapToRelative(const QPoint& position)
{
    UpdateGeometry();
    return m_View.MapWidgetToRelative(QPointF(position));
}

float CRawModuleImage::GetMaxZoom() const
{
    // Syncing changes m_View, so this getter casts its own const away; it reports 0 while there is
    // nothing to zoom.
    const_cast<CRawModuleImage*>(this)->SyncView();
    return m_View.IsUsable() ? m_View.GetMaxZoom() : 0.0f;
}

void CRawModuleImage::SetZoom(float zoom)
{
    SyncView();
    if (m_View.IsUsable())
        m_View.SetZoom(zoom);
}

void CRawModuleImage::ZoomBy(float factor)
{
    SyncView();
    m_View.ZoomBy(factor);
}

void CRawModuleImage::ZoomTo(const QPointF& centre, float factor)
{
    SyncView();
    m_View.ZoomTo(centre, factor);
}

float CRawModuleImage::GetZoomSliderPos() const
{
    const_cast<CRawModuleImage*>(this)->SyncView();
    return m_View.GetZoomNormalized();
}

void CRawModuleImage::SetZoomFromSlider(float t)
{
    SyncView();
    if (m_View.IsUsable())
        m_View.SetZoomNormalized(t);
}

// Only notes the wish. The zoom depends on the picture's size, so OnImageSet() carries it out once
// the next picture is in place.
void CRawModuleImage::OnResetZoom() { m_bResetZoom = true; }

void CRawModuleImage::OnWheel(int iDelta)
{
    // Zooming is locked while panning or using the pipette, so the picture does not change scale
    // under the mouse.
    if (m_iMode != 0)
        return;
    ZoomBy(GUI::CZoomView::WheelFactor(iDelta));
    EmitRedraw();
}

void CRawModuleImage::OnZoomIn()
{
    if (m_iMode != 0)
        return;
    ZoomBy(GUI::kZoomStep);
    EmitRedraw();
}

void CRawModuleImage::OnZoomOut()
{
    if (m_iMode != 0)
        return;
    // The reciprocal of the step in OnZoomIn(), so one step in and one step out multiply to 1.
    ZoomBy(1.0f / GUI::kZoomStep);
    EmitRedraw();
}

// ---------------------------------------------------------------- mouse

void CRawModuleImage::wheelEvent(QWheelEvent* event)
{
    if (m_iMode == 0) {
        ZoomBy(GUI::CZoomView::WheelFactor(event->angleDelta().y()));
        EmitRedraw();
    }
    CRawModuleLabel::wheelEvent(event);
}

void CRawModuleImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (GUI::IsLeftButton(int(event->button()))) {
        // At any zoom other than 1 a double click returns to 1; at 1 it goes to the clicked point
        // instead. A click beside the picture then only redraws.
        if (!GUI::IsEqual(m_View.Zoom(), 1.0f)) {
            SetZoom(1.0f);
        } else {
            const QPointF p = MapToRelative(event->position().toPoint());
            if (IsValidRelPos(p))
                ZoomTo(p, 1.0f);
        }
        EmitRedraw();
    }
    CRawModuleLabel::mouseDoubleClickEvent(event);
}

void CRawModuleImage::mousePressEvent(QMouseEvent* event)
{
    QColor colour(Qt::black);
    const QPointF p = MapToRelative(event->position().toPoint());
    if (IsValidRelPos(p) && GUI::IsLeftButton(int(event->button()))) {
        if (m_iMode == 0) {
            m_View.StartPan(event->position());
            m_iMode = 1;
        } else if (m_iMode == 2 && GetColorAt(colour, p)) {
            // The colour was read in the condition above, so the pipette can be ended first and
            // the colour passed on afterwards.
            emit SigPipette(false);
            emit SigSetColor(colour);
        }
    }
    if (GUI::IsRightButton(int(event->button())) && m_iMode == 0) {
        // Before/after view: while the right button is held, the unadjusted source is on display.
        // m_iShown is 0 for nothing, 1 for the source and 2 for the result.
        SetBuffer(m_Source);
        m_iShown = 1;
    }
    EmitRedraw();
    CRawModuleLabel::mousePressEvent(event);
}

void CRawModuleImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The result returns only when no computation is pending or running, because the worker writes
    // into that same buffer. Otherwise OnCalcFinished() brings up the new result by itself.
    if (GUI::IsRightButton(int(event->button())) && m_iShown != 2 && !m_bCalcPending && !m_bCalculating) {
        SetBuffer(m_Result);
        m_iShown = 2;
    }
    m_View.EndPan();
    m_iMode = 0;
    EmitRedraw();
    CRawModuleLabel::mouseReleaseEvent(event);
}

void CRawModuleImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = MapToRelative(event->position().toPoint());
    // Updated before the redraw signal because the cursor choice in Update() depends on it.
    m_bMouseInside = IsValidRelPos(p);
    if (m_iMode == 1 && m_View.Zoom() > 0.0f)
        m_View.PanTo(event->position());
    EmitRedraw();
    CRawModuleLabel::mouseMoveEvent(event);
}

void CRawModuleImage::leaveEvent(QEvent* event)
{
    m_bMouseInside = false;
    EmitRedraw();
    CRawModuleLabel::leaveEvent(event);
}

// ---------------------------------------------------------------- pipette

void CRawModuleImage::OnPipette(bool bState)
{
    if (bState) {
        // The pipette does not interrupt a pan in progress.
        if (m_iMode != 0)
            return;
        if (g_pRawModule)
            g_pRawModule->BeginCapture(this);
        m_iMode = 2;
    } else {
        if (g_pRawModule)
            g_pRawModule->EndCapture();
        if (QWidget* w = QApplication::widgetAt(QCursor::pos()))
            w->update();
        m_iMode = 0;
    }
}

void CRawModuleImage::OnAbort() { emit SigPipette(false); }

// Reads the pixmap on display, so the colour has 8 bits per channel and comes from whichever of
// source and result is shown. On failure the colour is black and the return value false.
bool CRawModuleImage::GetColorAt(QColor& colour, const QPointF& position) const
{
    colour = QColor(Qt::black);
    const QPixmap pm = pixmap();
    if (!GUI::IsValidPixmap(&pm) || pm.width() < 1 || pm.height() < 1)
        return false;
    // A position on the far edge would fall one pixel outside: with a width of 1000, 1.0 gives
    // 1000 and is clamped to 999.
    const int x = std::clamp(GUI::Round(float(pm.width()) * float(position.x())), 0, pm.width() - 1);
    const int y = std::clamp(GUI::Round(float(pm.height()) * float(position.y())), 0, pm.height() - 1);
    // Copying a single pixel first avoids converting the whole pixmap to an image.
    const QImage pixel = pm.copy(x, y, 1, 1).toImage();
    if (pixel.width() != 1 || pixel.height() != 1)
        return false;
    colour = QColor(pixel.pixel(0, 0));
    return true;
}

// ---------------------------------------------------------------- painting

void CRawModuleImage::OnImageSet(const SRawModuleBuffer& buffer)
{
    // SetBuffer() calls this for the source as well as the result, so the histogram follows the
    // before/after view too.
    if (g_pRawModule && g_pRawModule->m_pTopControls && g_pRawModule->m_pTopControls->m_pHistogramm)
        g_pRawModule->m_pTopControls->m_pHistogramm->SetImage(buffer);
    if (m_bResetZoom) {
        if (g_pRawModule && g_pRawModule->m_pOptions && g_pRawModule->m_pOptions->m_bPreviewMode)
            SetZoom(1.0f);
        else
            ZoomTo(QPointF(0.5, 0.5), 1.0f);
        // Cleared after one use, so later adjustments keep the zoom the user has chosen.
        m_bResetZoom = false;
    }
}

void CRawModuleImage::DrawGrid(QPainter& painter)
{
    const CRawModuleTopControls* top = g_pRawModule ? g_pRawModule->m_pTopControls : nullptr;
    const QRect c = contentsRect();
    if (!top || !top->m_bGrid || c.isEmpty())
        return;
    const int m = std::min(c.right() - c.left() + 1, c.bottom() - c.top() + 1);
    // The spacing lies between a fiftieth and a fifth of the shorter side, but each bound is at
    // least 3 pixels: 12 to 120 for a side of 600, 3 to 20 for a side of 100.
    const int s = GUI::Interpolate(std::max(m / 50, 3), std::max(m / 5, 3), top->m_fGridSize);
    if (s <= 0)
        return;
    const int cx = (c.left() + c.right()) / 2;
    const int cy = (c.top() + c.bottom()) / 2;
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    // The lines start half a spacing from the centre, which puts the centre inside a cell. With cx
    // = 300 and s = 20 they fall at 290, 270 and so on to the left, and at 310, 330 and so on to
    // the right.
    for (int x = cx - s / 2; x >= c.left(); x -= s)
        GUI::DrawShadowedLine(&painter, QLine(x, c.top(), x, c.bottom()), 1);
    for (int x = cx + s / 2; x <= c.right(); x += s)
        GUI::DrawShadowedLine(&painter, QLine(x, c.top(), x, c.bottom()), 1);
    for (int y = cy - s / 2; y >= c.top(); y -= s)
        GUI::DrawShadowedLine(&painter, QLine(c.left(), y, c.right(), y), 1);
    for (int y = cy + s / 2; y <= c.bottom(); y += s)
        GUI::DrawShadowedLine(&painter, QLine(c.left(), y, c.right(), y), 1);
}

void CRawModuleImage::paintEvent(QPaintEvent* event)
{
    UpdateGeometry();
    const QRect c = contentsRect();
    // A new backing image is needed after a resize or ClearImage(); otherwise the previous frame
    // is kept and drawn over.
    if (m_Image.isNull() || m_Image.size() != c.size()) {
        m_Image = QImage(c.size(), QImage::Format_RGB32);
        m_Image.fill(GetBackgroundColor());
    }
    if (!m_Image.isNull()) {
        QPainter painter(&m_Image);
        // The backing image covers the contents rectangle: widget coordinates shifted.
        painter.translate(-c.topLeft());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        DrawFrame(painter);
        // While a computation is pending the last frame stays under the animation.
        if (!m_bCalcPending && m_View.IsUsable()) {
            const QRectF inner = GetInnerRect();
            painter.fillRect(inner, GetBackgroundColor());
            const QPixmap pm = pixmap();
            if (GUI::IsValidPixmap(&pm)) {
                const bool smooth =
                    g_pRawModule && g_pRawModule->m_pOptions && g_pRawModule->m_pOptions->m_bSmoothTransform;
                painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                // A zoomed picture can be larger than the inner rectangle; the clip keeps it off
                // the frame.
                painter.setClipRect(inner);
                painter.drawPixmap(m_TargetRect, pm, QRectF(pm.rect()));
            }
            // The grid has to blend at half opacity, which Source mode would not do. It also spans
            // the whole contents rectangle, so the clip is lifted.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setOpacity(0.5);
            painter.setClipping(false);
            DrawGrid(painter);
        }
    }
    {
        QPainter widgetPainter(this);
        if (!m_Image.isNull())
            widgetPainter.drawImage(c.topLeft(), m_Image);
    }
    // The spinner goes straight onto the widget and not into m_Image, so its steps leave no marks
    // in the kept frame.
    CRawModuleLabel::paintEvent(event);
}
