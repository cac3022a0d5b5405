/*
 * Lets the user paint masks over a picture and shows the effect each mask applies. The dialog owns
 * the panels, the mask container, the image container and the painter, and the panels reach one
 * another through it. A control changes the shared state (current mask, its parameters, brush,
 * paint mode) and emits SigUpdate, which the dialog's OnUpdate passes on to the panels. Flag 1
 * rebuilds the shown picture, 2 the overview picture, 4 advances the brush, 8 limits the repaint
 * to the cursor, and 16 is set inside the view to lift that limit. Prepare has to load the picture
 * before painting can work.
 */
#include "gui/tools/selective_painter.h"

#include "engine/core/mp_display.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_picture.h"
#include "gui/kit/global_state.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/kit_slider.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "io/image_loading.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// The dialog's link to the program. Each function is tested before it is called, so one that is
// not set counts as no picture or no chosen file.
SSelectivePainterHost CSelectivePainter::s_host;

namespace {

void Log(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    // Flushed line by line, so the log is complete up to the last call even when stdout is a
    // buffered pipe or file.
    std::fflush(stdout);
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& tip, bool checkable = false)
{
    auto* b = new QPushButton(text, parent);
    b->setCheckable(checkable);
    b->setToolTip(GUI::ToolTipText(tip));
    return b;
}

GUI::CPushButton* KitButton(QWidget* parent, const QString& text, const QString& tip)
{
    auto* b = new GUI::CPushButton(parent);
    b->setText(text);
    // Always checkable: the slots behind these buttons read isChecked to learn the new state.
    b->setCheckable(true);
    b->setToolTip(GUI::ToolTipText(tip));
    return b;
}

void SetSilently(GUI::CSlider* slider, float value) { slider->SetValueNormalized(value, true); }

void SetCheckedSilently(QAbstractButton* button, bool on)
{
    // The earlier blocking state is put back instead of simply unblocking, so a caller that
    // already blocks the button keeps it blocked.
    const bool blocked = button->blockSignals(true);
    button->setChecked(on);
    button->blockSignals(blocked);
}

} // namespace

// ---------------------------------------------------------------- image view

CSePa_Image::CSePa_Image(CSelectivePainter* dialog) : GUI::iCBaseLabel(nullptr), m_pDialog(dialog)
{
    // Move events must arrive without a pressed button too, since the brush circle follows the
    // pointer before a stroke begins.
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(g_CursorCross);
}

CSePa_Image::~CSePa_Image() = default;

// Converts the whole 16-bit picture for display, either the unpainted source or the painter's
// result. If there is no data the last picture stays, but the layout is still computed again.
void CSePa_Image::RebuildImage()
{
    int w = 0, h = 0;
    const uint16_t* data = nullptr;
    if (m_bShowSource) {
        data = reinterpret_cast<const uint16_t*>(m_pDialog->PostProcessedPicture(w, h));
    } else {
        Helper::CRGB48Buffer& result = m_pDialog->m_pPainter->m_Result;
        if (result.HasData()) {
            data = result.Data();
            w = result.Width();
            h = result.Height();
        }
    }
    if (data && w > 0 && h > 0) {
        m_Pixels.Create(w, h);
        MP_UI_ConvertRGB48ToARGB32(w, h, data, m_Pixels.Data());
        // The image wraps the memory of m_Pixels without a copy. m_Pixels must therefore stay
        // alive and unchanged in size while m_imgShown is used, and RebuildRect can change pixels
        // underneath it.
        m_imgShown = QImage(reinterpret_cast<uchar*>(m_Pixels.Data()), w, h, w * 4, QImage::Format_RGB32);
    }
    CalcView();
}

// The quick way during a stroke: only the given part of the result is converted into the existing
// pixels. It works only if a result is shown and both pictures have the same size, because the row
// offsets are computed from the result's width and applied to both buffers.
void CSePa_Image::RebuildRect(const QRect& rect)
{
    Helper::CRGB48Buffer& result = m_pDialog->m_pPainter->m_Result;
    if (m_bShowSource || !result.HasData() || m_imgShown.isNull() || m_imgShown.width() != result.Width() ||
        m_imgShown.height() != result.Height())
        return;
    const int w = result.Width();
    // A brush at the edge reaches beyond the picture, so the rectangle is cut. If nothing is left,
    // bottom lies above top and the loop does not run.
    const QRect r = rect & QRect(0, 0, w, result.Height());
    for (int y = r.top(); y <= r.bottom(); ++y)
        MP_UI_ConvertRGB48ToARGB32(r.width(), 1, result.Data() + (size_t(y) * w + r.left()) * 3,
                                   m_Pixels.Data() + size_t(y) * w + r.left());
}

void CSePa_Image::CalcView()
{
    // Cleared first, so that each early return leaves an empty rectangle. Painting then stops
    // after the background, and MapToImageRel answers with -1.
    m_rDisplayed = QRect();
    m_ZoomArea = QRectF();
    fDisplayScale = 1.0f;
    m_View.SetViewRects(QRectF(GetContentsRect()), QRectF(GetInnerRect()));
    m_View.SetPictureSize(QSizeF(m_imgShown.size()));
    if (!m_View.IsUsable() || fViewZoom <= 0.0f)
        return;
    m_View.SetCenter(m_ZoomCenter);
    m_View.SetZoom(fViewZoom);
    m_View.Layout();
    if (!m_View.HasLayout())
        return;
    // Read back after the layout, so the stored centre is the one really in use and the next zoom
    // step starts from it.
    m_ZoomCenter = m_View.Center();
    const QRectF d = m_View.DisplayRect();
    m_rDisplayed = QRect(GUI::Round(float(d.left())), GUI::Round(float(d.top())), GUI::Round(float(d.width())),
                         GUI::Round(float(d.height())));
    m_ZoomArea = m_View.GetVisibleRect();
    fDisplayScale = float(m_View.DisplayScale());
}

float CSePa_Image::GetMaxZoom() const { return m_View.IsUsable() ? m_View.GetMaxZoom() : 0.0f; }

// The one place where the zoom changes after the start, so its limits hold for wheel, slider, pan
// and double click alike. Zoom 1 shows the whole picture. The overview learns the visible part
// first; flag 4 then places the brush again, because the picture has moved under a resting
// pointer.
void CSePa_Image::SetZoom(const QPointF& centre, float zoom)
{
    m_ZoomCenter = centre;
    if (zoom < 1.0f)
        zoom = 1.0f;
    else if (zoom > GetMaxZoom())
        zoom = std::max(1.0f, GetMaxZoom());
    fViewZoom = zoom;
    CalcView();
    emit SigSetZoomAera(m_ZoomArea);
    emit SigUpdate(4);
}

// The slider runs on the logarithm to base 1.1, so each wheel step moves it by the same distance.
// With a maximum of 8 there are about 21.8 such steps from end to end.
float CSePa_Image::GetZoomNormalized() const
{
    const float top = GUI::LogN(1.1f, GetMaxZoom());
    return Helper::InverseLerp(0.0f, top, fViewZoom < 1.0f ? 0.0f : GUI::LogN(1.1f, fViewZoom));
}

void CSePa_Image::SetZoomNormalized(float t)
{
    // The inverse of GetZoomNormalized: 0 gives zoom 1 and 1 gives the largest zoom. The maximum
    // is raised to at least 1 so that the logarithm is not negative.
    SetZoom(m_ZoomCenter, std::pow(1.1f, Helper::Lerp(0.0f, GUI::LogN(1.1f, std::max(1.0f, GetMaxZoom())), t)));
}

void CSePa_Image::ZoomToActual(const QPointF& centre, float factor)
{
    const QRect inner = GetInnerRect();
    if (inner.isEmpty() || m_imgShown.isNull())
        return;
    // Since zoom 1 fits the picture into the view, the larger of the two ratios shows one picture
    // pixel per view pixel. A 6000 by 4000 picture in 1000 by 800 gives 6 and 5, so 6 is used.
    SetZoom(centre, std::max(float(m_imgShown.width()) / float(inner.width()) * factor,
                             float(m_imgShown.height()) / float(inner.height()) * factor));
}

// Goes from widget position to fraction of the picture. The result is not clamped, so a point
// beside the picture lies outside 0 to 1. With the picture drawn from x 100 and 400 wide, pixel
// 300 gives 0.5. The value (-1, -1) means there is no position.
QPointF CSePa_Image::MapToImageRel(const QPoint& position) const
{
    if (position.x() < 0 || position.y() < 0 || m_rDisplayed.isEmpty() || GetContentsRect().isEmpty())
        return QPointF(-1, -1);
    const QPointF rel = MapToRelative(position);
    const QRect c = GetContentsRect();
    const QPointF pixel(rel.x() * c.width() + c.left(), rel.y() * c.height() + c.top());
    return QPointF((pixel.x() - m_rDisplayed.left()) / m_rDisplayed.width(),
                   (pixel.y() - m_rDisplayed.top()) / m_rDisplayed.height());
}

QPoint CSePa_Image::MapToImagePixel(const QPoint& position) const
{
    if (position.x() < 0 || position.y() < 0 || m_imgShown.isNull())
        return QPoint(-1, -1);
    const QPointF rel = MapToImageRel(position);
    const int w = m_imgShown.width(), h = m_imgShown.height();
    // Clamped, so that a pointer beside the picture works on the nearest edge pixel. In a picture
    // 4000 wide the fraction 1.0 would give 4000 and becomes 3999.
    return QPoint(std::clamp(GUI::Round(float(rel.x() * w)), 0, w - 1),
                  std::clamp(GUI::Round(float(rel.y() * h)), 0, h - 1));
}

void CSePa_Image::UpdateBrushCursor()
{
    const CSePa_Painter* painter = m_pDialog->m_pPainter;
    if (painter->iMode != 0 && painter->m_Stamp.IsUsable()) {
        // The rectangle holds the brush plus 20 picture pixels on each side, which paintEvent
        // takes off again. A brush of 100 at scale 0.5 gives a square of 70 and a drawn circle of
        // 50.
        const float s = float(painter->m_Stamp.iSize + 40) * fDisplayScale;
        const int e = GUI::Round(s), f = GUI::Round(s * 0.5f);
        // The last place is kept, since the old circle has to be erased when the new one is drawn.
        m_rPreviousCursor = m_rCursor;
        m_rCursor = QRect(painter->m_Stamp.widget.x() - f, painter->m_Stamp.widget.y() - f, e, e);
    } else {
        m_rPreviousCursor = m_rCursor = QRect();
    }
}

QRegion CSePa_Image::GetCursorRegion() const
{
    QRegion region;
    for (const QRect& r : {m_rPreviousCursor, m_rCursor})
        if (!r.isEmpty())
            region += r.adjusted(-2, -2, 2, 2);
    return region;
}

// The picture's part of an update. The stamp is prepared first, as the stroke uses it; then the
// pixels are converted, and only at the end is the cursor moved and the repaint area chosen.
void CSePa_Image::Refresh(quint32 flags)
{
    CSePa_Painter* painter = m_pDialog->m_pPainter;
    if (painter->iMode != 0 && (flags & 4)) {
        painter->PrepareStamp(m_Mouse, MapToImagePixel(m_Mouse));
        if (painter->m_bStrokeActive) {
            // StrokeStep need not lay a stamp each time. Comparing the counter before and after
            // avoids computing the result when nothing was painted.
            const int laid = painter->m_iStampCount;
            painter->StrokeStep();
            // A laid stamp changes the result only under the brush.
            if (painter->m_iStampCount != laid && !(flags & 1)) {
                const SSePa_BrushStamp& stamp = painter->m_Stamp;
                painter->CalcResult(stamp);
                // A radius of 0.1 gives 51 + 2 = 53, so a square of 107 pixels around the stamp is
                // converted again.
                const int reach = int(512.0f * stamp.fRadius) + 2;
                RebuildRect(QRect(stamp.image.x() - reach, stamp.image.y() - reach, 2 * reach + 1, 2 * reach + 1));
                // The painted area can be larger than the cursor region, so this asks for a full
                // repaint below.
                flags |= 16;
            }
        }
    }
    if (flags & 1)
        RebuildImage();
    UpdateBrushCursor();
    // With flag 8 alone or together with 4 only the old and new cursor areas are repainted, which
    // keeps plain pointer movement cheap. New pixels, through flag 1 or 16, need the whole view.
    if ((flags & 8) && !(flags & 1) && !(flags & 16)) {
        const QRegion region = GetCursorRegion();
        if (!region.isEmpty())
            update(region);
    } else {
        update();
    }
}

void CSePa_Image::OnSetZoomCenter(QPointF centre)
{
    // The picture is hidden while the texture selector is open. Requests from the overview are
    // then dropped, here and in the zoom slots below.
    if (isVisible())
        SetZoom(centre, fViewZoom);
}

// Switches between two views: any zoom other than 1 goes back to the whole picture, and the whole
// picture goes to actual size around the point that was hit. A point outside the picture does
// nothing.
void CSePa_Image::OnDoubleClick(QPointF relative)
{
    if (!isVisible())
        return;
    if (!GUI::IsEqual(fViewZoom, 1.0f))
        SetZoom(m_ZoomCenter, 1.0f);
    else if (GUI::CZoomView::IsValidRelPos(relative))
        ZoomToActual(relative, 1.0f);
}

void CSePa_Image::OnWheel(int delta)
{
    // Only the sign of delta counts, so one event is one step of 1.1 however far the wheel was
    // turned.
    if (isVisible())
        SetZoom(m_ZoomCenter, fViewZoom * (delta >= 0 ? 1.1f : 1.0f / 1.1f));
}

void CSePa_Image::OnZoomIn()
{
    if (isVisible())
        SetZoom(m_ZoomCenter, fViewZoom * 1.1f);
}

void CSePa_Image::OnZoomOut()
{
    if (isVisible())
        SetZoom(m_ZoomCenter, fViewZoom * (1.0f / 1.1f));
}

void CSePa_Image::OnZoomActualSize()
{
    if (isVisible())
        ZoomToActual(m_ZoomCenter, 1.0f);
}

void CSePa_Image::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), QColor(40, 40, 40));
    if (m_imgShown.isNull() || m_rDisplayed.isEmpty())
        return;
    // Only the visible part of the picture is scaled.
    const QRect target = m_rDisplayed & contentsRect();
    const double sx = double(m_imgShown.width()) / m_rDisplayed.width();
    const double sy = double(m_imgShown.height()) / m_rDisplayed.height();
    // Maps the visible target back to picture pixels. With a 4000 pixel picture drawn 1000 wide,
    // sx is 4, and a target starting 50 pixels inside it reads from pixel 200.
    const QRectF source((target.left() - m_rDisplayed.left()) * sx, (target.top() - m_rDisplayed.top()) * sy,
                        target.width() * sx, target.height() * sy);
    painter.drawImage(target, m_imgShown, source);
    const CSePa_MaskContainer* masks = m_pDialog->m_pContainer;
    // The overlay is drawn with the same source rectangle as the picture, so it fits only if both
    // have the same size.
    if (masks->m_bOverlayValid && !masks->m_imgOverlay.isNull() && masks->m_imgOverlay.size() == m_imgShown.size()) {
        // The opacity is applied only while painting; a change of it needs a repaint but no new
        // overlay.
        painter.setOpacity(m_pDialog->m_pMaskOpacity->ShownOpacity());
        painter.drawImage(target, masks->m_imgOverlay, source);
        painter.setOpacity(1.0);
    }
    if (!m_rCursor.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        // A wide dark ring under a thin white one keeps the brush visible on bright and dark parts
        // alike.
        painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
        painter.drawEllipse(m_rCursor.adjusted(20 * fDisplayScale, 20 * fDisplayScale, -20 * fDisplayScale,
                                               -20 * fDisplayScale));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(m_rCursor.adjusted(20 * fDisplayScale, 20 * fDisplayScale, -20 * fDisplayScale,
                                               -20 * fDisplayScale));
    }
}

void CSePa_Image::resizeEvent(QResizeEvent* event)
{
    GUI::iCBaseLabel::resizeEvent(event);
    // The layout depends on the widget's size. The overview is told directly, without a full
    // update of the panels.
    CalcView();
    emit SigSetZoomAera(m_ZoomArea);
}

void CSePa_Image::mousePressEvent(QMouseEvent* event)
{
    m_Mouse = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_pDialog->m_pPainter->iMode != 0) {
        // The stroke is only opened here. The update with flags 4 and 8 then reaches Refresh,
        // which prepares the stamp at the pressed point and makes the first stroke step.
        m_pDialog->m_pPainter->BeginStroke();
        emit SigUpdate(12);
    } else if (event->button() == Qt::RightButton) {
        m_bPanning = true;
        m_View.StartPan(event->position());
    }
}

void CSePa_Image::mouseMoveEvent(QMouseEvent* event)
{
    m_Mouse = event->position().toPoint();
    if (m_bPanning) {
        m_View.PanTo(event->position());
        m_View.Layout();
        // SetZoom takes over the panned centre with the zoom unchanged, which also updates the
        // overview and the slider.
        SetZoom(m_View.Center(), fViewZoom);
        return;
    }
    // Sent with or without a pressed button: without a stroke it only moves the circle, with one
    // it continues painting.
    if (m_pDialog->m_pPainter->iMode != 0)
        emit SigUpdate(12);
}

void CSePa_Image::mouseReleaseEvent(QMouseEvent* event)
{
    // Tests the stroke and not the paint mode, so a stroke is also ended if painting was switched
    // off meanwhile. The update then lets the buttons for undo, copy and clear follow the new mask
    // content.
    if (event->button() == Qt::LeftButton && m_pDialog->m_pPainter->m_bStrokeActive) {
        m_pDialog->m_pPainter->EndStroke();
        emit SigUpdate(0);
    } else if (event->button() == Qt::RightButton && m_bPanning) {
        m_bPanning = false;
        m_View.EndPan();
    }
}

void CSePa_Image::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Kept out of the paint modes, where two quick dabs would otherwise change the zoom.
    if (m_pDialog->m_pPainter->iMode == 0)
        OnDoubleClick(MapToImageRel(event->position().toPoint()));
}

void CSePa_Image::wheelEvent(QWheelEvent* event)
{
    OnWheel(event->angleDelta().y());
    event->accept();
}

void CSePa_Image::leaveEvent(QEvent* event)
{
    // Negative coordinates mean that the pointer is outside; both mapping methods answer them with
    // -1. The stamp is reset as well, so the circle does not come back with the next update.
    m_Mouse = QPoint(-1, -1);
    m_pDialog->m_pPainter->m_Stamp.Reset();
    m_rPreviousCursor = m_rCursor;
    m_rCursor = QRect();
    update();
    GUI::iCBaseLabel::leaveEvent(event);
}

// ---------------------------------------------------------------- overview

CSePa_Radar::CSePa_Radar(QWidget* parent) : GUI::CZoomOverview(parent) {}
CSePa_Radar::~CSePa_Radar() = default;

void CSePa_Radar::OnSetZoomAera(QRectF area)
{
    m_Area = area;
    SetVisibleRect(area);
    update();
}

// ---------------------------------------------------------------- thumbnails and selector

CSePa_Thumbnail::CSePa_Thumbnail(QWidget* parent, bool emptyLook) : QPushButton(parent), m_bEmptyLook(emptyLook)
{
    setIconSize(QSize(56, 56));
    setFixedSize(64, 64);
    Reset();
}

CSePa_Thumbnail::~CSePa_Thumbnail() = default;

// Goes back to the empty look, which is no icon (state 1) or a checkerboard (state 2), as fixed at
// construction. States 3 and 4 are a picture and a texture.
void CSePa_Thumbnail::Reset()
{
    m_iTextureSlot = -1;
    m_bSelected = false;
    m_View.Clear();
    m_iWantedState = m_bEmptyLook ? 2 : 1;
    Apply();
}

void CSePa_Thumbnail::SetImageView(const SImageView& view)
{
    if (!view.IsValid()) {
        Reset();
        return;
    }
    // The mask panel calls this at every update, so an unchanged view must not be scaled again.
    if (m_View == view && m_iTextureSlot == -1 && !m_bSelected && m_iShownState == 3)
        return;
    m_View = view;
    m_iTextureSlot = -1;
    m_bSelected = false;
    m_iWantedState = 3;
    // Matches no wanted state, so Apply cannot take its early return and draws the new content.
    m_iShownState = 0;
    Apply();
}

void CSePa_Thumbnail::SetTexture(int slot, bool selected)
{
    if (slot < 0) {
        Reset();
        return;
    }
    // Spares the preview computation when slot and frame are already shown; this too is called at
    // every update.
    if (slot == m_iTextureSlot && selected == m_bSelected && !m_View.IsValid() && m_iShownState == 4)
        return;
    m_iTextureSlot = slot;
    m_bSelected = selected;
    m_View.Clear();
    m_iWantedState = 4;
    m_iShownState = 0;
    Apply();
}

// Draws the wanted state if it is not the shown one. The state is recorded as shown even if
// nothing could be drawn, so a failed preview is not tried again until the content changes.
void CSePa_Thumbnail::Apply()
{
    if (m_iWantedState == m_iShownState)
        return;
    const QSize size = iconSize();
    const bool drawable = size.width() > 9 && size.height() > 9;
    switch (m_iWantedState) {
    case 1:
        if (!icon().isNull())
            setIcon(QIcon());
        break;
    case 2:
        if (drawable) {
            QImage board(size, QImage::Format_ARGB32);
            QPainter p(&board);
            // The new image holds undefined pixels; this mode overwrites them instead of blending
            // with them.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(board.rect(), QColor::fromRgba(0xff585858));
            // The icon of 56 pixels gives fields of 7. The last column and row are one pixel
            // larger to cover a small remainder of the division.
            const int side = std::max(size.width(), size.height()) / 8;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    if ((r + c) % 2 == 1)
                        p.fillRect(c * side, r * side, side + (c == 7 ? 1 : 0), side + (r == 7 ? 1 : 0),
                                   QColor::fromRgba(0xffa8a8a8));
            p.end();
            setIcon(QIcon(QPixmap::fromImage(board)));
        }
        break;
    case 3:
        if (drawable && m_View.IsValid()) {
            const QSize t = GUI::InscribeAspect(size, QSize(m_View.iWidth, m_View.iHeight));
            if (!t.isEmpty()) {
                // Scaled in 16 bits first and converted afterwards. Both buffers end with this
                // block, so the pixmap has to be created inside it.
                std::vector<uint16_t> small(size_t(t.width()) * t.height() * 3);
                std::vector<ARGB32> pixels(size_t(t.width()) * t.height());
                MP_UI_zoomPreviewPictureMT(float(t.width()), float(t.height()), float(t.width()), float(m_View.iWidth),
                                           float(m_View.iHeight), 0.0f, 0.0f, float(m_View.iWidth),
                                           float(m_View.iHeight), static_cast<const uint16_t*>(m_View.pData),
                                           small.data());
                MP_UI_ConvertRGB48ToARGB32(t.width(), t.height(), small.data(), pixels.data());
                const QImage image(reinterpret_cast<const uchar*>(pixels.data()), t.width(), t.height(),
                                   t.width() * 4, QImage::Format_ARGB32);
                CThreadSafePixmap request(&image);
                setIcon(QIcon(request.pixmap));
            }
        }
        break;
    case 4:
        if (drawable && m_iTextureSlot >= 0) {
            QImage image(size, QImage::Format_ARGB32);
            // Only the return value 1 means that the pixels were filled; otherwise the earlier
            // icon stays.
            if (MP_UI_calcTexturePreview(size.width(), size.height(), reinterpret_cast<ARGB32*>(image.bits()),
                                         unsigned(m_iTextureSlot)) == 1) {
                if (m_bSelected) {
                    QPainter p(&image);
                    const int w = size.width(), h = size.height();
                    p.setPen(Qt::red);
                    // With a one-pixel pen Qt draws a rectangle one pixel larger than its QRect,
                    // so in an icon of 56 the corner w - 2 puts the outer line on column 55, the
                    // last one.
                    p.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
                    p.drawRect(QRect(QPoint(1, 1), QPoint(w - 3, h - 3)));
                    p.setPen(QColor(0x2E, 0x2E, 0x2E));
                    p.drawRect(QRect(QPoint(2, 2), QPoint(w - 4, h - 4)));
                }
                CThreadSafePixmap request(&image);
                setIcon(QIcon(request.pixmap));
            }
        }
        break;
    default: break;
    }
    m_iShownState = m_iWantedState;
}

CSePa_Selector::CSePa_Selector(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    for (int i = 0; i < kThumbnails; ++i) {
        auto* t = new CSePa_Thumbnail(this, false);
        grid->addWidget(t, i / 8, i % 8);
        // Each button hands over its own position, which OnThumbnailSelected turns into the slot
        // shown there.
        connect(t, &QPushButton::clicked, this, [this, i] { OnThumbnailSelected(i); });
        m_apThumbnails.push_back(t);
    }
}

CSePa_Selector::~CSePa_Selector() = default;

void CSePa_Selector::Fill(int selectedSlot)
{
    for (int p = 0; p < int(m_apThumbnails.size()); ++p) {
        // Slots 800 to 863 are offered, one per thumbnail from the first on. A thumbnail beyond
        // the last slot is emptied and disabled.
        const int slot = 800 + p;
        if (slot <= 863) {
            m_apThumbnails[p]->SetTexture(slot, slot == selectedSlot);
            m_apThumbnails[p]->setEnabled(true);
        } else {
            m_apThumbnails[p]->Reset();
            m_apThumbnails[p]->setEnabled(false);
        }
    }
}

void CSePa_Selector::OnThumbnailSelected(int i)
{
    if (i >= 0 && i < int(m_apThumbnails.size()))
        emit SigTextureSelected(m_apThumbnails[i]->m_iTextureSlot);
    emit SigClose();
}

// ---------------------------------------------------------------- central controls

CSePa_CentralControls::CSePa_CentralControls(CSelectivePainter* dialog) : m_pDialog(dialog)
{
    auto* layout = new QVBoxLayout(this);
    m_pStack = new QStackedWidget(this);
    m_pImage = new CSePa_Image(dialog);
    m_pSelector = new CSePa_Selector;
    // The order matters: page 0 must be the picture, as ShowsImage tests for that index.
    m_pStack->addWidget(m_pImage);
    m_pStack->addWidget(m_pSelector);
    layout->addWidget(m_pStack, 1);
    m_pCloseSelectorButton = Button(this, tr("Auswahl schließen"), tr("tooltip SelectivePainter Auswahl schließen"));
    m_pCloseSelectorButton->setEnabled(false);
    layout->addWidget(m_pCloseSelectorButton, 0, Qt::AlignRight);
    connect(m_pCloseSelectorButton, &QPushButton::clicked, this, &CSePa_CentralControls::OnCloseSelector);
}

CSePa_CentralControls::~CSePa_CentralControls() = default;

// The other panels ask this at each update and disable themselves while the selector covers the
// picture.
bool CSePa_CentralControls::ShowsImage() const { return m_pStack->currentIndex() == 0; }

void CSePa_CentralControls::OnOpenSelector(int selectedSlot)
{
    m_pCloseSelectorButton->setEnabled(true);
    // The page is switched before the signals go out, because the panels read ShowsImage while
    // they handle them. Painting is stopped as the picture can no longer be reached.
    m_pStack->setCurrentIndex(1);
    m_pSelector->Fill(selectedSlot);
    emit SigStopPainting();
    emit SigUpdate(0);
}

void CSePa_CentralControls::OnCloseSelector()
{
    m_pCloseSelectorButton->setEnabled(false);
    m_pStack->setCurrentIndex(0);
    emit SigUpdate(0);
}

// ---------------------------------------------------------------- main controls

CSePa_MainControls::CSePa_MainControls(CSelectivePainter* dialog) : m_pDialog(dialog)
{
    auto* layout = new QVBoxLayout(this);
    m_pRadar = new CSePa_Radar(this);
    m_pRadar->setFixedSize(270, 170);
    layout->addWidget(m_pRadar, 0, Qt::AlignHCenter);
    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), tr("Bild"), tr("Max"));
    layout->addWidget(m_pZoomSlider);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_MainControls::OnZoom);
}

CSePa_MainControls::~CSePa_MainControls() = default;

void CSePa_MainControls::Refresh(quint32 flags)
{
    // The overview shows the unpainted source picture, so it is rebuilt only with flag 2, which
    // Prepare sends, and not for each stroke.
    if (flags & 2) {
        int w = 0, h = 0;
        const RGB48* picture = m_pDialog->PostProcessedPicture(w, h);
        const QRect contents = m_pRadar->contentsRect();
        if (picture && w > 0 && h > 0 && !contents.isEmpty()) {
            const QSize t = GUI::InscribeAspect(contents.size(), QSize(w, h));
            if (!t.isEmpty()) {
                m_Overview.Create(t.width(), t.height());
                m_OverviewPixels.Create(t.width(), t.height());
                MP_UI_zoomPreviewPictureMT(float(t.width()), float(t.height()), float(t.width()), float(w), float(h),
                                           0.0f, 0.0f, float(w), float(h), reinterpret_cast<const uint16_t*>(picture),
                                           m_Overview.Data());
                MP_UI_ConvertRGB48ToARGB32(t.width(), t.height(), m_Overview.Data(), m_OverviewPixels.Data());
                const QImage image(reinterpret_cast<const uchar*>(m_OverviewPixels.Data()), t.width(), t.height(),
                                   t.width() * 4, QImage::Format_ARGB32);
                CThreadSafePixmap request(&image);
                m_pRadar->SetPicture(request.pixmap);
                m_pRadar->Layout();
            }
        }
    }
    // Done at every update, since zoom and centre can change through the wheel, a pan or the
    // slider. The picture must have been refreshed before, or this would show its previous visible
    // part.
    m_pRadar->SetVisibleRect(m_pDialog->m_pCentral->m_pImage->m_ZoomArea);
    m_pRadar->update();
    SetSilently(m_pZoomSlider, m_pDialog->m_pCentral->m_pImage->GetZoomNormalized());
    setEnabled(m_pDialog->m_pCentral->ShowsImage());
}

void CSePa_MainControls::OnZoom()
{
    // Keeps the present centre, so the slider zooms around the middle of what is visible.
    m_pDialog->m_pCentral->m_pImage->SetZoomNormalized(m_pZoomSlider->GetValueNormalized());
    emit SigUpdate(0);
}

// ---------------------------------------------------------------- paint controls

CSePa_PaintControls::CSePa_PaintControls(CSelectivePainter* dialog) : m_pDialog(dialog)
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pAddButton = KitButton(this, tr("Malen"), tr("tooltip SelectivePainter Malen"));
    m_pSubtractButton = KitButton(this, tr("Radieren"), tr("tooltip SelectivePainter Radieren"));
    row->addWidget(m_pAddButton);
    row->addWidget(m_pSubtractButton);
    layout->addLayout(row);
    auto* modes = new QHBoxLayout;
    m_pModeGroup = new QButtonGroup(this);
    m_apModeButtons[0] = Button(this, tr("Kantenpinsel"), tr("tooltip SelectivePainter Kantenpinsel"), true);
    m_apModeButtons[1] = Button(this, tr("Flächenpinsel"), tr("tooltip SelectivePainter Flächenpinsel"), true);
    // These numbers reach OnMode: 1 is the edge brush, 2 the area brush.
    m_pModeGroup->addButton(m_apModeButtons[0], 1);
    m_pModeGroup->addButton(m_apModeButtons[1], 2);
    m_apModeButtons[0]->setChecked(true);
    modes->addWidget(m_apModeButtons[0]);
    modes->addWidget(m_apModeButtons[1]);
    layout->addLayout(modes);
    m_pSizeSlider = new GUI::CSlider(this, tr("Pinselgröße"), tr("klein"), tr("groß"));
    m_pOpacitySlider = new GUI::CSlider(this, tr("Deckkraft"), tr("wenig"), tr("voll"));
    m_pEdgeSlider = new GUI::CSlider(this, tr("Kantenerkennung"), tr("aus"), tr("stark"));
    m_pSoftnessSlider = new GUI::CSlider(this, tr("Weichheit"), tr("hart"), tr("weich"));
    for (GUI::CSlider* s : {m_pSizeSlider, m_pOpacitySlider, m_pEdgeSlider, m_pSoftnessSlider})
        layout->addWidget(s);
    // The slots hang on clicked, which fires for the user's clicks and not for setChecked, so
    // releasing one button from code does not run the other one's slot.
    connect(m_pAddButton, &QPushButton::clicked, this, &CSePa_PaintControls::OnAdding);
    connect(m_pSubtractButton, &QPushButton::clicked, this, &CSePa_PaintControls::OnSubtracting);
    connect(m_pModeGroup, &QButtonGroup::idClicked, this, &CSePa_PaintControls::OnMode);
    connect(m_pSizeSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnSize);
    connect(m_pOpacitySlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnOpacity);
    connect(m_pEdgeSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnEdgeDetect);
    connect(m_pSoftnessSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnSoftness);
    Refresh();
}

CSePa_PaintControls::~CSePa_PaintControls() = default;

// Paint mode 0 is off, 1 adds to the mask and 2 removes from it. Pressing the active button again
// switches painting off, and at most one of the two buttons stays pressed. Flags 4 and 8 make the
// brush circle appear or vanish.
void CSePa_PaintControls::OnAdding()
{
    int mode = 0;
    if (m_pAddButton->isChecked()) {
        m_pSubtractButton->SetChecked(false, true);
        mode = 1;
    }
    m_pDialog->m_pPainter->iMode = mode;
    emit SigUpdate(12);
}

void CSePa_PaintControls::OnSubtracting()
{
    int mode = 0;
    if (m_pSubtractButton->isChecked()) {
        m_pAddButton->SetChecked(false, true);
        mode = 2;
    }
    m_pDialog->m_pPainter->iMode = mode;
    emit SigUpdate(12);
}

// Reached when another mask is chosen or the texture selector opens, so that a brush does not go
// on working on a mask the user has left.
void CSePa_PaintControls::OnStopPainting()
{
    Log(QStringLiteral("CSePa_PaintControls::OnStopPainting()"));
    m_pAddButton->SetChecked(false, true);
    m_pSubtractButton->SetChecked(false, true);
    m_pDialog->m_pPainter->iMode = 0;
    emit SigUpdate(0);
}

void CSePa_PaintControls::OnMode(int id)
{
    // True for the edge brush and false for the area brush. The brush record changed here and in
    // the slider slots is the one that BrushSettings gives out.
    m_Brush.bMode = id == 1;
    emit SigUpdate(12);
}

void CSePa_PaintControls::OnSize()
{
    m_Brush.fSize = std::clamp(m_pSizeSlider->GetValueNormalized(), 0.0f, 1.0f);
    emit SigUpdate(12);
}

void CSePa_PaintControls::OnOpacity()
{
    m_Brush.fOpacity = std::clamp(m_pOpacitySlider->GetValueNormalized(), 0.0f, 1.0f);
    emit SigUpdate(12);
}

void CSePa_PaintControls::OnEdgeDetect()
{
    m_Brush.fEdgeDetect = std::clamp(m_pEdgeSlider->GetValueNormalized(), 0.0f, 1.0f);
    emit SigUpdate(12);
}

void CSePa_PaintControls::OnSoftness()
{
    m_Brush.fSoftness = std::clamp(m_pSoftnessSlider->GetValueNormalized(), 0.0f, 1.0f);
    emit SigUpdate(12);
}

// Writes the stored brush back to the sliders. This runs inside the dialog's update, so it must
// not emit SigUpdate itself, or the update would call itself.
void CSePa_PaintControls::Refresh()
{
    SetSilently(m_pSizeSlider, m_Brush.fSize);
    SetSilently(m_pOpacitySlider, m_Brush.fOpacity);
    SetSilently(m_pEdgeSlider, m_Brush.fEdgeDetect);
    SetSilently(m_pSoftnessSlider, m_Brush.fSoftness);
    UpdateEnabled();
}

void CSePa_PaintControls::UpdateEnabled()
{
    if (!m_pDialog->m_pCentral || !m_pDialog->m_pContainer)
        return;
    const bool page0 = m_pDialog->m_pCentral->ShowsImage();
    const CSePa_MaskDescription& d = m_pDialog->m_pContainer->m_Current;
    // A mask can be painted if type and kind are set and its position lies below the limit for
    // that type.
    const bool mask = d.iType != -1 && d.iKind != -1 && SePa_IndexOfKind(d.iType, d.iKind) < SePa_TypeLimit(d.iType);
    m_pAddButton->setEnabled(page0 && mask);
    m_pSubtractButton->setEnabled(page0 && mask);
    // The brush settings are open only while a paint mode is on; the two paint buttons above need
    // just a mask and the visible picture.
    const bool painting = page0 && m_pDialog->m_pPainter->iMode != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_apModeButtons[0], m_apModeButtons[1]})
        w->setEnabled(painting);
    for (GUI::CSlider* s : {m_pSizeSlider, m_pOpacitySlider, m_pEdgeSlider, m_pSoftnessSlider})
        s->SetEnabled(painting);
}

// ---------------------------------------------------------------- mask opacity

CSePa_MaskOpacityControls::CSePa_MaskOpacityControls(CSelectivePainter* dialog) : m_pDialog(dialog)
{
    auto* layout = new QVBoxLayout(this);
    m_pOpacitySlider = new GUI::CSlider(this, tr("Maskendeckkraft"), tr("0 %"), tr("100 %"));
    layout->addWidget(m_pOpacitySlider);
    auto* row = new QHBoxLayout;
    m_pMinButton = Button(this, tr("Maske ausblenden"), tr("tooltip SelectivePainter Maske ausblenden"));
    m_pMaxButton = Button(this, tr("Maske voll zeigen"), tr("tooltip SelectivePainter Maske voll zeigen"));
    row->addWidget(m_pMinButton);
    row->addWidget(m_pMaxButton);
    layout->addLayout(row);
    m_pOpacitySlider->SetValueNormalized(fMaskOpacity, true);
    connect(m_pOpacitySlider, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskOpacityControls::OnMaskOpacity);
    connect(m_pMinButton, &QPushButton::clicked, this, &CSePa_MaskOpacityControls::OnOpacityOverwriteMin);
    connect(m_pMaxButton, &QPushButton::clicked, this, &CSePa_MaskOpacityControls::OnOpacityOverwriteMax);
}

CSePa_MaskOpacityControls::~CSePa_MaskOpacityControls() = default;

// A pressed shortcut wins over the slider without changing it. With the slider at 0.5, hiding
// shows 0, hiding again brings back 0.5.
float CSePa_MaskOpacityControls::ShownOpacity() const { return bOverwrite ? fOverwriteValue : fMaskOpacity; }

void CSePa_MaskOpacityControls::OnMaskOpacity()
{
    fMaskOpacity = m_pOpacitySlider->GetValueNormalized();
    // No flag is needed: the overlay is blended while painting, so a plain repaint shows the new
    // opacity.
    emit SigUpdate(0);
}

void CSePa_MaskOpacityControls::OnOpacityOverwriteMin()
{
    Log(QStringLiteral("CSePa_MaskOpacityControls::OnOpacityOverwriteMin(): "));
    // A second press of the same button ends the overwrite. If the other button had set it, the
    // value changes to 0 and the overwrite stays on.
    if (bOverwrite && GUI::IsEqual(fOverwriteValue, 0.0f)) {
        bOverwrite = false;
    } else {
        fOverwriteValue = 0.0f;
        bOverwrite = true;
    }
    emit SigUpdate(0);
}

void CSePa_MaskOpacityControls::OnOpacityOverwriteMax()
{
    Log(QStringLiteral("CSePa_MaskOpacityControls::OnOpacityOverwriteMax(): "));
    // The mirror of the hiding button: pressed after that one it goes straight from 0 to 1,
    // pressed twice it returns to the slider's value.
    if (bOverwrite && GUI::IsEqual(fOverwriteValue, 1.0f)) {
        bOverwrite = false;
    } else {
        fOverwriteValue = 1.0f;
        bOverwrite = true;
    }
    emit SigUpdate(0);
}

// ---------------------------------------------------------------- mask controls

CSePa_MaskControls::CSePa_MaskControls(CSelectivePainter* dialog) : m_pDialog(dialog)
{
    m_iconInactive = GUI::ThemeIcon(QStringLiteral("SP_MaskInActive"));
    m_iconActive = GUI::ThemeIcon(QStringLiteral("SP_MaskActive"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    m_pTypeCombo = new QComboBox(content);
    m_pTypeCombo->addItems({tr("Effekte"), tr("Bildmontage"), tr("Texturen")});
    m_pTypeCombo->setToolTip(GUI::ToolTipText(tr("tooltip SelectivePainter Maskenart")));
    layout->addWidget(m_pTypeCombo);
    m_pMaskCombo = new QComboBox(content);
    m_pMaskCombo->setToolTip(GUI::ToolTipText(tr("tooltip SelectivePainter Maske")));
    layout->addWidget(m_pMaskCombo);
    m_pActivateButton = KitButton(content, tr("Maske aktiv"), tr("tooltip SelectivePainter Maske aktiv"));
    layout->addWidget(m_pActivateButton);
    m_pIntensitySlider = new GUI::CSlider(content, tr("Stärke"), tr("0 %"), tr("100 %"));
    layout->addWidget(m_pIntensitySlider);
    auto* edit = new QGridLayout;
    m_pCopyButton = Button(content, tr("Kopieren"), tr("tooltip SelectivePainter Kopieren"));
    m_pPasteButton = Button(content, tr("Einfügen"), tr("tooltip SelectivePainter Einfügen"));
    m_pUndoButton = Button(content, tr("Rückgängig"), tr("tooltip SelectivePainter Rückgängig"));
    m_pInvertButton = Button(content, tr("Umkehren"), tr("tooltip SelectivePainter Umkehren"));
    m_pClearButton = Button(content, tr("Löschen"), tr("tooltip SelectivePainter Löschen"));
    edit->addWidget(m_pCopyButton, 0, 0);
    edit->addWidget(m_pPasteButton, 0, 1);
    edit->addWidget(m_pUndoButton, 0, 2);
    edit->addWidget(m_pInvertButton, 1, 0);
    edit->addWidget(m_pClearButton, 1, 1);
    layout->addLayout(edit);

    // UpdateControls picks the page as type + 1, with page 0 for a mask that is not active. The
    // pages must therefore be added in the order inactive, standard, composite, texture.
    m_pTypeStack = new QStackedWidget(content);
    m_pTypeStack->addWidget(new QWidget); // inactive
    m_pTypeStack->addWidget(new QWidget); // standard: nothing further
    auto* composite = new QWidget;
    auto* cl = new QVBoxLayout(composite);
    cl->setContentsMargins(0, 0, 0, 0);
    m_pCompositeThumbnail = new CSePa_Thumbnail(composite, true);
    m_pCompositeThumbnail->setToolTip(GUI::ToolTipText(tr("tooltip SelectivePainter Bild laden")));
    cl->addWidget(m_pCompositeThumbnail, 0, Qt::AlignHCenter);
    auto* flags = new QHBoxLayout;
    m_pTilingButton = KitButton(composite, tr("Kacheln"), tr("tooltip SelectivePainter Kacheln"));
    m_pAutoAspectButton = KitButton(composite, tr("Seitenverhältnis des Bildes"),
                                    tr("tooltip SelectivePainter Seitenverhältnis"));
    flags->addWidget(m_pTilingButton);
    flags->addWidget(m_pAutoAspectButton);
    cl->addLayout(flags);
    m_pComZoom = new GUI::CSlider(composite, tr("Größe"), tr("klein"), tr("groß"));
    m_pComScrollH = new GUI::CSlider(composite, tr("Verschiebung horizontal"), tr("links"), tr("rechts"));
    m_pComScrollV = new GUI::CSlider(composite, tr("Verschiebung vertikal"), tr("oben"), tr("unten"));
    m_pComLuminance = new GUI::CSlider(composite, tr("Helligkeit"), tr("dunkel"), tr("hell"));
    m_pComAspect = new GUI::CSlider(composite, tr("Seitenverhältnis"), tr("schmal"), tr("breit"));
    for (GUI::CSlider* s : {m_pComZoom, m_pComScrollH, m_pComScrollV, m_pComLuminance, m_pComAspect})
        cl->addWidget(s);
    m_pTypeStack->addWidget(composite);
    auto* texture = new QWidget;
    auto* tl = new QVBoxLayout(texture);
    tl->setContentsMargins(0, 0, 0, 0);
    m_pTextureThumbnail = new CSePa_Thumbnail(texture, true);
    m_pTextureThumbnail->setToolTip(GUI::ToolTipText(tr("tooltip SelectivePainter Textur wählen")));
    tl->addWidget(m_pTextureThumbnail, 0, Qt::AlignHCenter);
    m_pTxtScale = new GUI::CSlider(texture, tr("Größe"), tr("klein"), tr("groß"));
    m_pTxtSpecularity = new GUI::CSlider(texture, tr("Glanz"), tr("matt"), tr("glänzend"));
    m_pTxtLuminance = new GUI::CSlider(texture, tr("Helligkeit"), tr("dunkel"), tr("hell"));
    m_pTxtStructure = new GUI::CSlider(texture, tr("Bildstruktur"), tr("flach"), tr("tief"));
    m_pTxtDistortH = new GUI::CSlider(texture, tr("Verzerrung horizontal"), tr("links"), tr("rechts"));
    m_pTxtDistortV = new GUI::CSlider(texture, tr("Verzerrung vertikal"), tr("oben"), tr("unten"));
    m_pTxtColorSource = new GUI::CSlider(texture, tr("Farbquelle"), tr("Bild"), tr("Textur"));
    for (GUI::CSlider* s : {m_pTxtScale, m_pTxtSpecularity, m_pTxtLuminance, m_pTxtStructure, m_pTxtDistortH,
                            m_pTxtDistortV, m_pTxtColorSource})
        tl->addWidget(s);
    m_pTypeStack->addWidget(texture);
    layout->addWidget(m_pTypeStack);
    layout->addStretch(1);
    setWidget(content);

    // Connected after the types were added, so filling the box sends no selection; the first one
    // comes from Prepare. The cast picks the overload with one argument.
    connect(m_pTypeCombo, &QComboBox::currentIndexChanged, this,
            static_cast<void (CSePa_MaskControls::*)(int)>(&CSePa_MaskControls::OnTypeSelected));
    connect(m_pMaskCombo, &QComboBox::currentIndexChanged, this, &CSePa_MaskControls::OnSubTypeSelected);
    connect(m_pActivateButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnActivate);
    connect(m_pIntensitySlider, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::OnIntensity);
    connect(m_pCopyButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnCopy);
    connect(m_pPasteButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnPaste);
    connect(m_pUndoButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnUndo);
    connect(m_pInvertButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnInvert);
    connect(m_pClearButton, &QPushButton::clicked, this, &CSePa_MaskControls::OnClear);
    connect(m_pCompositeThumbnail, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnImageClicked);
    connect(m_pComZoom, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::COM_OnZoom);
    connect(m_pComScrollH, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::COM_OnScrollH);
    connect(m_pComScrollV, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::COM_OnScrollV);
    connect(m_pComLuminance, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::COM_OnLuminance);
    connect(m_pComAspect, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::COM_OnAspect);
    connect(m_pTilingButton, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnTiling);
    connect(m_pAutoAspectButton, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnAutoAspect);
    connect(m_pTextureThumbnail, &QPushButton::clicked, this, &CSePa_MaskControls::TXT_OnTextureClicked);
    connect(m_pTxtScale, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::TXT_OnScale);
    connect(m_pTxtSpecularity, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::TXT_OnSpecularity);
    connect(m_pTxtLuminance, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::TXT_OnLuminance);
    connect(m_pTxtStructure, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::TXT_OnImageStructure);
    connect(m_pTxtDistortH, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::TXT_OnDistortH);
    connect(m_pTxtDistortV, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::TXT_OnDistortV);
    connect(m_pTxtColorSource, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::TXT_OnColorSource);
}

CSePa_MaskControls::~CSePa_MaskControls() = default;

// Translates a position in a type's list into the shown name. Standard masks have a key per kind
// from 0 to 9; the other two types are numbered from 1 on, so the first texture mask gets number
// 1. A type or standard kind outside its range gives the unknown text.
QString CSePa_MaskControls::GetMaskName(int typeIndex, int position)
{
    if (typeIndex < 0 || typeIndex > 2)
        return QStringLiteral("___UNKNOWN___");
    const int kind = SePa_KindAt(typeIndex, position);
    if (typeIndex == SePa_MaskType_Standard) {
        static const char* const keys[] = {
            QT_TR_NOOP("mask_standard_originalblend"), QT_TR_NOOP("mask_standard_expose_pos"),
            QT_TR_NOOP("mask_standard_expose_neg"),    QT_TR_NOOP("mask_standard_colorize_pos"),
            QT_TR_NOOP("mask_standard_colorize_neg"),  QT_TR_NOOP("mask_standard_hueshift"),
            QT_TR_NOOP("mask_standard_sharpen"),       QT_TR_NOOP("mask_standard_blur"),
            QT_TR_NOOP("mask_standard_details_pos"),   QT_TR_NOOP("mask_standard_details_neg"),
        };
        return kind >= 0 && kind <= 9 ? tr(keys[kind]) : QStringLiteral("___UNKNOWN___");
    }
    const int number = SePa_IndexOfKind(typeIndex, kind) + 1;
    if (typeIndex == SePa_MaskType_Composite)
        return tr("mask_composite_%1").arg(number);
    return tr("mask_texture_%1").arg(number);
}

SSePa_MaskParams& CSePa_MaskControls::Params()
{
    CSePa_MaskContainer* c = m_pDialog->m_pContainer;
    // A reference and not a copy: writing through it changes the parameters of the current mask in
    // the container.
    return c->GetParams(c->m_Current);
}

// The common path for changes to a mask. The change is written to the current mask, the result is
// computed with an empty stamp, which names no brush area, and flag 1 then converts the whole
// result for display. With an empty function it only computes and shows again.
void CSePa_MaskControls::Changed(const std::function<void(SSePa_MaskParams&)>& set)
{
    set(Params());
    m_pDialog->m_pPainter->CalcResult(SSePa_BrushStamp());
    emit SigUpdate(1);
}

// Loads a chosen file for the current composite mask and returns true only if the pixels arrived.
// The file is scaled into the buffer the image container holds for this mask, while the parameters
// receive the width and height the loader reports. The result code only decides the log text.
bool CSePa_MaskControls::LoadImage()
{
    CSePa_MaskContainer* c = m_pDialog->m_pContainer;
    const CSePa_MaskDescription d = c->m_Current;
    if (d.iType == -1 || d.iKind == -1 || SePa_IndexOfKind(d.iType, d.iKind) >= SePa_TypeLimit(d.iType) ||
        d.iType != SePa_MaskType_Composite)
        return false;
    const QString path = CSelectivePainter::s_host.selectImageFile ? CSelectivePainter::s_host.selectImageFile() : QString();
    // Empty when no file was chosen or no file dialog is connected; the mask stays as it was.
    if (path.isEmpty())
        return false;
    SSePa_MaskParams& p = c->GetParams(d);
    p.sPath = path;
    const int position = SePa_IndexOfKind(d.iType, d.iKind);
    Helper::CRGB48Buffer& picture = m_pDialog->m_pImages->GetImage(position);
    int result = IO_LOAD_NO_BUFFER;
    bool loaded = false;
    // The buffer gives the target size, so loading needs one that Prepare has already set up.
    if (picture.HasData() && picture.Width() > 0 && picture.Height() > 0) {
        result = loadImageScaled(path, picture.Width(), picture.Height(), picture.Data(), &p.iImageWidth,
                                 &p.iImageHeight);
        if (result == 0) {
            m_pDialog->m_pImages->SetHasContent(position, true);
            loaded = true;
        }
    }
    QString text;
    switch (result) {
    case 0: text = QStringLiteral("Size: %1 / %2   File: %3").arg(p.iImageWidth).arg(p.iImageHeight).arg(path); break;
    case -8: text = QStringLiteral("MP_NOPATH"); break;
    case -7: text = QStringLiteral("MP_NORESOLUTION"); break;
    case -2: text = QStringLiteral("MP_ZEROPOINTER"); break;
    case -1: text = QStringLiteral("MP_OUTOFMEMORY"); break;
    default: text = QStringLiteral("___UNKNOWN___"); break;
    }
    Log(QStringLiteral("CSePa_MaskControls::LoadImage() -> ") + text);
    return loaded;
}

void CSePa_MaskControls::FillSubtypes()
{
    // Clearing and filling would each report a new index. The box is kept quiet, and the first
    // entry is selected by one direct call instead.
    const bool blocked = m_pMaskCombo->blockSignals(true);
    m_pMaskCombo->clear();
    const int limit = SePa_TypeLimit(m_iType);
    for (int position = 0; position < limit; ++position)
        if (SePa_IsKindAvailable(m_iType, SePa_KindAt(m_iType, position)))
            m_pMaskCombo->addItem(QIcon(), GetMaskName(m_iType, position), position);
    if (m_pMaskCombo->count() > 0) {
        m_pMaskCombo->setCurrentIndex(0);
        // The block covers only the box's own signals; SigSelected from this panel still reaches
        // the container.
        OnSubTypeSelected(0);
    }
    m_pMaskCombo->blockSignals(blocked);
}

void CSePa_MaskControls::ResetThumbnailForType()
{
    if (m_iType == SePa_MaskType_Composite)
        m_pCompositeThumbnail->Reset();
    else if (m_iType == SePa_MaskType_Texture)
        m_pTextureThumbnail->Reset();
}

void CSePa_MaskControls::UpdateControls()
{
    CSePa_MaskContainer* c = m_pDialog->m_pContainer;
    // A copy is enough here, as this method only shows the values.
    const SSePa_MaskParams p = c->GetParams(c->m_Current);
    const bool active = p.bActive;
    SetCheckedSilently(m_pActivateButton, active);
    m_pActivateButton->setIcon(active ? m_iconActive : m_iconInactive);
    SetSilently(m_pIntensitySlider, p.fIntensity);
    // Types 0, 1 and 2 give pages 1, 2 and 3.
    const int page = active ? m_iType + 1 : 0;
    if (m_pTypeStack->currentIndex() != page) {
        m_pTypeStack->setCurrentIndex(page);
        // A stacked widget reserves room for its largest page. Ignoring the height of the hidden
        // pages lets the panel shrink to the one shown.
        for (int i = 0; i < m_pTypeStack->count(); ++i)
            m_pTypeStack->widget(i)->setSizePolicy(QSizePolicy::MinimumExpanding,
                                                   i == page ? QSizePolicy::Maximum : QSizePolicy::Ignored);
        m_pTypeStack->adjustSize();
    }
    const CSePa_MaskBuffer& plane = c->GetMask(c->m_Current);
    const bool content = plane.bHasContent;
    m_pActivateButton->setEnabled(true);
    m_pIntensitySlider->SetEnabled(active);
    m_pCopyButton->setEnabled(active && content);
    // Pasting needs no active mask, only a valid target and a filled clipboard. Undo and invert
    // ask for an active mask, copy and clear also for content.
    m_pPasteButton->setEnabled(c->m_bEnabled && c->m_Current.IsValid() && c->m_Clipboard.IsValid());
    m_pUndoButton->setEnabled(active && c->IsUndoAvailable());
    m_pInvertButton->setEnabled(active);
    m_pClearButton->setEnabled(active && content);
    if (m_iType == SePa_MaskType_Composite) {
        const int position = SePa_IndexOfKind(c->m_Current.iType, c->m_Current.iKind);
        Helper::CRGB48Buffer& picture = m_pDialog->m_pImages->GetImage(position);
        // The path tells whether a picture was chosen. The buffer alone does not, since it exists
        // before any file is loaded into it.
        if (!p.sPath.isEmpty())
            m_pCompositeThumbnail->SetImageView(
                SImageView(picture.HasData() ? picture.Data() : nullptr, QSize(picture.Width(), picture.Height())));
        else
            m_pCompositeThumbnail->Reset();
        SetSilently(m_pComZoom, p.fZoom);
        SetSilently(m_pComScrollH, p.fScrollH);
        SetSilently(m_pComScrollV, p.fScrollV);
        SetSilently(m_pComLuminance, p.fLuminance);
        SetSilently(m_pComAspect, p.fAspect);
        SetCheckedSilently(m_pTilingButton, p.bTiling);
        SetCheckedSilently(m_pAutoAspectButton, p.bAutoAspect);
        const bool loaded = active && !p.sPath.isEmpty();
        m_pCompositeThumbnail->setEnabled(active);
        for (GUI::CSlider* s : {m_pComZoom, m_pComScrollH, m_pComScrollV, m_pComLuminance})
            s->SetEnabled(loaded);
        m_pTilingButton->setEnabled(loaded);
        m_pAutoAspectButton->setEnabled(loaded);
        // With the automatic aspect on, the manual slider has no say and is locked.
        m_pComAspect->SetEnabled(loaded && !p.bAutoAspect);
    } else if (m_iType == SePa_MaskType_Texture) {
        // A negative index, meaning no texture is chosen, makes the thumbnail show its empty
        // board.
        m_pTextureThumbnail->SetTexture(p.iTextureIndex, false);
        SetSilently(m_pTxtScale, p.fScale);
        SetSilently(m_pTxtSpecularity, p.fSpecularity);
        SetSilently(m_pTxtLuminance, p.fTexLuminance);
        SetSilently(m_pTxtStructure, p.fStructure);
        SetSilently(m_pTxtDistortH, p.fDistortH);
        SetSilently(m_pTxtDistortV, p.fDistortV);
        SetSilently(m_pTxtColorSource, p.fColorSource);
        m_pTextureThumbnail->setEnabled(active);
        for (GUI::CSlider* s : {m_pTxtScale, m_pTxtSpecularity, m_pTxtLuminance, m_pTxtStructure, m_pTxtDistortH,
                                m_pTxtDistortV, m_pTxtColorSource})
            s->SetEnabled(active && p.iTextureIndex >= 0);
    }
}

// Marks in the list which masks of the type are active, so the user sees it without selecting each
// one. Rows are matched by their stored position and not by row number.
void CSePa_MaskControls::RefreshItems()
{
    CSePa_MaskContainer* c = m_pDialog->m_pContainer;
    for (int i = 0; i < m_pMaskCombo->count(); ++i) {
        const int position = m_pMaskCombo->itemData(i).toInt();
        if (position >= SePa_TypeLimit(m_iType))
            continue;
        const int kind = SePa_KindAt(m_iType, position);
        if (!SePa_IsKindAvailable(m_iType, kind))
            continue;
        const bool active = c->GetParams(CSePa_MaskDescription{m_iType, kind}).bActive;
        m_pMaskCombo->setItemIcon(i, active ? m_iconActive : m_iconInactive);
    }
    UpdateControls();
    setEnabled(m_pDialog->m_pCentral->ShowsImage());
}

// Changes the mask type and selects its first available mask. The same type again is ignored
// unless forced; Prepare forces it, as the panel may already hold that type while no mask has been
// selected yet.
void CSePa_MaskControls::OnTypeSelected(int type, bool forced)
{
    if (type < 0 || type > 2 || (!forced && type == m_iType))
        return;
    m_iType = type;
    // When the type comes from code, the box follows without a signal, which would otherwise lead
    // back into this method.
    if (m_pTypeCombo->currentIndex() != type) {
        const bool blocked = m_pTypeCombo->blockSignals(true);
        m_pTypeCombo->setCurrentIndex(type);
        m_pTypeCombo->blockSignals(blocked);
    }
    FillSubtypes();
    ResetThumbnailForType();
    emit SigUpdate(0);
}

void CSePa_MaskControls::OnTypeSelected(int type) { OnTypeSelected(type, false); }

void CSePa_MaskControls::OnSubTypeSelected(int item)
{
    // A box without entries reports -1, which is dropped here.
    if (m_iType < 0 || m_iType > 2 || item < 0 || item >= m_pMaskCombo->count())
        return;
    const CSePa_MaskDescription d =
        CSePa_MaskDescription::FromIndex(m_iType, m_pMaskCombo->itemData(item).toInt());
    Log(QStringLiteral("SelectivePainterGroup::OnSubTypeSelected() -> Type: %1   Index: %2")
            .arg(d.iType)
            .arg(uint32_t(SePa_IndexOfKind(d.iType, d.iKind))));
    // The container changes its current mask first; painting is stopped after that.
    emit SigSelected(d);
    emit SigStopPainting();
}

void CSePa_MaskControls::OnActivate()
{
    const bool on = m_pActivateButton->isChecked();
    // The update that follows also swaps the settings page, since an inactive mask shows the empty
    // one.
    Changed([on](SSePa_MaskParams& p) { p.bActive = on; });
}

void CSePa_MaskControls::OnIntensity()
{
    const float v = m_pIntensitySlider->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fIntensity = v; });
}

void CSePa_MaskControls::OnCopy()
{
    m_pDialog->m_pContainer->Copy();
    emit SigUpdate(0);
}

void CSePa_MaskControls::OnPaste()
{
    // The undo state has to be saved before the mask changes, here as well as for invert and
    // clear.
    m_pDialog->m_pContainer->SaveUndo();
    m_pDialog->m_pContainer->Paste();
    Changed([](SSePa_MaskParams&) {});
}

void CSePa_MaskControls::OnUndo()
{
    m_pDialog->m_pContainer->Undo();
    // Nothing is saved first, as this step itself brings back the saved state. The empty change
    // only computes and shows the result again.
    Changed([](SSePa_MaskParams&) {});
}

void CSePa_MaskControls::OnInvert()
{
    m_pDialog->m_pContainer->SaveUndo();
    m_pDialog->m_pContainer->Invert();
    Changed([](SSePa_MaskParams&) {});
}

void CSePa_MaskControls::OnClear()
{
    m_pDialog->m_pContainer->SaveUndo();
    m_pDialog->m_pContainer->Clear();
    Changed([](SSePa_MaskParams&) {});
}

void CSePa_MaskControls::COM_OnImageClicked()
{
    if (!LoadImage())
        return;
    // A new file goes into the same buffer with the same size, so the thumbnail would take it for
    // the picture it already shows. The reset makes the next update draw it again.
    m_pCompositeThumbnail->Reset();
    // LoadImage has already written the parameters, so only the second half of Changed is needed.
    m_pDialog->m_pPainter->CalcResult(SSePa_BrushStamp());
    emit SigUpdate(1);
}

void CSePa_MaskControls::COM_OnZoom()
{
    // The slider slots of both settings pages work alike: read the value and pass it to Changed,
    // so each movement computes the whole result again.
    const float v = m_pComZoom->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fZoom = v; });
}

void CSePa_MaskControls::COM_OnScrollH()
{
    const float v = m_pComScrollH->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fScrollH = v; });
}

void CSePa_MaskControls::COM_OnScrollV()
{
    const float v = m_pComScrollV->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fScrollV = v; });
}

void CSePa_MaskControls::COM_OnLuminance()
{
    const float v = m_pComLuminance->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fLuminance = v; });
}

void CSePa_MaskControls::COM_OnAspect()
{
    const float v = m_pComAspect->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fAspect = v; });
}

void CSePa_MaskControls::COM_OnTiling()
{
    const bool on = m_pTilingButton->isChecked();
    Changed([on](SSePa_MaskParams& p) { p.bTiling = on; });
}

void CSePa_MaskControls::COM_OnAutoAspect()
{
    const bool on = m_pAutoAspectButton->isChecked();
    // The update that follows locks or frees the manual aspect slider accordingly.
    Changed([on](SSePa_MaskParams& p) { p.bAutoAspect = on; });
}

// Opens the selector with the current slot, so that its thumbnail gets the red frame.
void CSePa_MaskControls::TXT_OnTextureClicked() { emit SigSelectTexture(Params().iTextureIndex); }

void CSePa_MaskControls::OnTextureSelected(int slot)
{
    // Choosing the same texture again would change nothing, so the costly new result is skipped.
    if (slot == Params().iTextureIndex)
        return;
    Changed([slot](SSePa_MaskParams& p) { p.iTextureIndex = slot; });
}

void CSePa_MaskControls::TXT_OnScale()
{
    const float v = m_pTxtScale->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fScale = v; });
}

void CSePa_MaskControls::TXT_OnSpecularity()
{
    const float v = m_pTxtSpecularity->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fSpecularity = v; });
}

void CSePa_MaskControls::TXT_OnLuminance()
{
    const float v = m_pTxtLuminance->GetValueNormalized();
    // Kept apart from the composite mask's fLuminance, as both types share one parameter record.
    Changed([v](SSePa_MaskParams& p) { p.fTexLuminance = v; });
}

void CSePa_MaskControls::TXT_OnImageStructure()
{
    const float v = m_pTxtStructure->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fStructure = v; });
}

void CSePa_MaskControls::TXT_OnDistortH()
{
    const float v = m_pTxtDistortH->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fDistortH = v; });
}

void CSePa_MaskControls::TXT_OnDistortV()
{
    const float v = m_pTxtDistortV->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fDistortV = v; });
}

void CSePa_MaskControls::TXT_OnColorSource()
{
    const float v = m_pTxtColorSource->GetValueNormalized();
    Changed([v](SSePa_MaskParams& p) { p.fColorSource = v; });
}

// ---------------------------------------------------------------- page controls and dialog

CSePa_PageControls::CSePa_PageControls(CSelectivePainter* dialog)
{
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    m_pCloseButton = Button(this, tr("Schließen"), tr("tooltip SelectivePainter schließen"));
    layout->addWidget(m_pCloseButton);
    QObject::connect(m_pCloseButton, &QPushButton::clicked, dialog, &CSelectivePainter::OnClose);
}

CSePa_PageControls::~CSePa_PageControls() = default;

CSelectivePainter::CSelectivePainter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("selective_painter_window"));
    setWindowTitle(tr("Selektiver Maler"));
    // Lets the mask description travel as a signal argument that Qt can copy and look up by name.
    qRegisterMetaType<CSePa_MaskDescription>("CSePa_MaskDescription");
    // Kinds are 0 to 9 for standard, 100 to 103 for composite and 200 to 215 for texture masks.
    // GetMaskName uses the standard kinds directly as an index into its ten keys, so the two must
    // stay in step.
    std::vector<int32_t> standard, composite, texture;
    for (int i = 0; i < 10; ++i)
        standard.push_back(i);
    for (int i = 0; i < 4; ++i)
        composite.push_back(100 + i);
    for (int i = 0; i < 16; ++i)
        texture.push_back(200 + i);
    // Registered before the parts are built, because the list positions used throughout the panels
    // refer to these lists.
    SePa_RegisterKinds(standard, composite, texture);

    // The order counts: the brush panel's constructor already asks for the container, the painter
    // and the central part. The page controls come last, since OnUpdate takes their pointer as the
    // sign that everything exists.
    m_pContainer = new CSePa_MaskContainer(this);
    m_pContainer->setParent(this);
    m_pImages = new CSePa_ImageContainer(this);
    m_pPainter = new CSePa_Painter(this);
    m_pPainter->setParent(this);
    m_pCentral = new CSePa_CentralControls(this);
    m_pPaint = new CSePa_PaintControls(this);
    m_pMain = new CSePa_MainControls(this);
    m_pMaskOpacity = new CSePa_MaskOpacityControls(this);
    m_pMasks = new CSePa_MaskControls(this);
    m_pPage = new CSePa_PageControls(this);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pCentral, 1);
    // Two columns beside the picture: the view and brush panels, then the masks.
    auto* tools = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pMain, m_pPaint, m_pMaskOpacity})
        tools->addWidget(w);
    tools->addStretch(1);
    auto* toolsWidget = new QWidget(this);
    toolsWidget->setLayout(tools);
    toolsWidget->setFixedWidth(310);
    layout->addWidget(toolsWidget);
    auto* maskColumn = new QVBoxLayout;
    maskColumn->addWidget(m_pMasks, 1);
    maskColumn->addWidget(m_pPage);
    auto* maskWidget = new QWidget(this);
    maskWidget->setLayout(maskColumn);
    maskWidget->setFixedWidth(310);
    layout->addWidget(maskWidget);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->availableGeometry().size() : QSize(1600, 1000);
    resize(screenSize.width() * 9 / 10, screenSize.height() * 9 / 10);

    // Each part's update request ends in the same method, so a part does not have to know which
    // others depend on it.
    const auto update = [this](quint32 flags) { OnUpdate(flags); };
    connect(m_pContainer, &CSePa_MaskContainer::SigUpdate, this, update);
    connect(m_pPainter, &CSePa_Painter::SigUpdate, this, update);
    connect(m_pCentral, &CSePa_CentralControls::SigUpdate, this, update);
    connect(m_pCentral->m_pImage, &CSePa_Image::SigUpdate, this, update);
    connect(m_pMain, &CSePa_MainControls::SigUpdate, this, update);
    connect(m_pMain->m_pRadar, &CSePa_Radar::SigUpdate, this, update);
    connect(m_pPaint, &CSePa_PaintControls::SigUpdate, this, update);
    connect(m_pMaskOpacity, &CSePa_MaskOpacityControls::SigUpdate, this, update);
    connect(m_pMasks, &CSePa_MaskControls::SigUpdate, this, update);
    connect(m_pMasks, &CSePa_MaskControls::SigSelected, m_pContainer, &CSePa_MaskContainer::OnSelectMask);
    // The texture path: the mask panel asks for the selector, the selector reports the slot back
    // to the mask panel and then closes itself.
    connect(m_pMasks, &CSePa_MaskControls::SigSelectTexture, m_pCentral, &CSePa_CentralControls::OnOpenSelector);
    connect(m_pCentral->m_pSelector, &CSePa_Selector::SigTextureSelected, m_pMasks,
            &CSePa_MaskControls::OnTextureSelected);
    connect(m_pCentral->m_pSelector, &CSePa_Selector::SigClose, m_pCentral, &CSePa_CentralControls::OnCloseSelector);
    connect(m_pCentral, &CSePa_CentralControls::SigStopPainting, m_pPaint, &CSePa_PaintControls::OnStopPainting);
    connect(m_pMasks, &CSePa_MaskControls::SigStopPainting, m_pPaint, &CSePa_PaintControls::OnStopPainting);
    connect(m_pMain->m_pRadar, &GUI::CZoomOverview::SigSetZoomCenter, m_pCentral->m_pImage,
            &CSePa_Image::OnSetZoomCenter);
    connect(m_pMain->m_pRadar, &GUI::CZoomOverview::SigWheel, m_pCentral->m_pImage,
            [this](int delta, QPoint) { m_pCentral->m_pImage->OnWheel(delta); });
    // Together with SigSetZoomCenter above this links both ways: the overview moves the main view,
    // and the main view reports the part it really shows.
    connect(m_pCentral->m_pImage, &CSePa_Image::SigSetZoomAera, m_pMain->m_pRadar, &CSePa_Radar::OnSetZoomAera);
}

CSelectivePainter::~CSelectivePainter()
{
    // The components reach each other through the dialog while they are destroyed.
    delete m_pPage;
    // OnUpdate returns at once when this is null, so signals sent during the destruction no longer
    // reach parts that are gone.
    m_pPage = nullptr;
    delete m_pMasks;
    m_pMasks = nullptr;
}

const RGB48* CSelectivePainter::PostProcessedPicture(int& width, int& height) const
{
    // Zeroed first, so that a caller gets a null picture with size 0 and not old values when no
    // function is set.
    width = height = 0;
    return s_host.postProcessedPicture ? s_host.postProcessedPicture(width, height) : nullptr;
}

const RGB48* CSelectivePainter::HdrPicture(int& width, int& height) const
{
    width = height = 0;
    return s_host.hdrPicture ? s_host.hdrPicture(width, height) : nullptr;
}

const SSePa_BrushSettings& CSelectivePainter::BrushSettings() const { return m_pPaint->m_Brush; }

// Brings the dialog in line with the program's picture at each showing. The masks are set up anew
// only the first time or when the size differs, so they are kept between showings of pictures of
// equal size. Without a picture it returns false and changes nothing.
bool CSelectivePainter::Prepare()
{
    int w = 0, h = 0;
    const RGB48* picture = PostProcessedPicture(w, h);
    if (!picture || w <= 0 || h <= 0)
        return false;
    // Taken before Init runs, as the choice further down still depends on the earlier state.
    const bool first = !m_pContainer->m_bInitialised;
    if (first || m_pContainer->m_iWidth != w || m_pContainer->m_iHeight != h) {
        m_pContainer->Init(w, h);
        m_pImages->Init(w, h);
    }
    // The result starts as a plain copy of the picture, so there is something to show before any
    // mask takes effect.
    m_pPainter->m_Result.Create(w, h);
    std::memcpy(m_pPainter->m_Result.Data(), picture, size_t(w) * size_t(h) * sizeof(RGB48));
    m_pCentral->m_pImage->fViewZoom = 1.0f;
    m_pCentral->m_pImage->m_ZoomCenter = QPointF(0.5, 0.5);
    // The first time no mask is selected yet, so the first standard mask is chosen. Later the
    // selection still stands, and the kept masks are applied to the new picture.
    if (first)
        m_pMasks->OnTypeSelected(SePa_MaskType_Standard, true);
    else
        m_pPainter->CalcResult(SSePa_BrushStamp());
    OnUpdate(1 | 2);
    return true;
}

void CSelectivePainter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Prepare();
}

void CSelectivePainter::reject() { QDialog::reject(); }

void CSelectivePainter::OnClose() { reject(); }

// Brings all panels up to date after any change. The picture goes first, because the main controls
// read its visible part and zoom. The panels are written to without reporting changes, which keeps
// this from calling itself.
void CSelectivePainter::OnUpdate(quint32 flags)
{
    if (!m_pPage)
        return;
    m_pCentral->m_pImage->Refresh(flags);
    m_pMain->Refresh(flags);
    m_pMaskOpacity->m_pOpacitySlider->SetValueNormalized(m_pMaskOpacity->fMaskOpacity, true);
    // Locked while a shortcut button overrules it, since moving it would then have no visible
    // effect.
    m_pMaskOpacity->m_pOpacitySlider->SetEnabled(!m_pMaskOpacity->bOverwrite);
    m_pPaint->Refresh();
    m_pMasks->RefreshItems();
    // The dialog's close button is disabled while the texture selector is open; that one has its
    // own button to go back.
    m_pPage->setEnabled(m_pCentral->ShowsImage());
}
