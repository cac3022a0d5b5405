#pragma once
// The zoomable picture view shared by the program's large picture views (retouching,
// selective painting, the RAW adjustment preview): zoom 1 shows the whole picture
// fitted into the view, the zoom runs in steps of 1.1 up to ten screen pixels per
// picture pixel, and the view centre is a picture-relative point that is held so that
// a picture larger than the view never leaves a gap at its edges while a smaller one
// stays centred. CZoomView is the arithmetic only (no widget), so that views with
// different bases and painting can share it; CZoomOverview is the small overview label
// that shows the whole picture with a frame around the visible part and steers the
// view's centre.

#include "gui/kit/kit_widgets.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QMouseEvent;
class QPaintEvent;
class QWheelEvent;

namespace GUI {

// One wheel notch or zoom key multiplies or divides the zoom by this.
constexpr float kZoomStep = 1.1f;

class CZoomView {
public:
    CZoomView() = default;

    // Zoom 1, centre (0.5, 0.5), fit ratios 1, no layout, not panning. The view and
    // picture sizes are kept.
    void Reset();

    // The contents rectangle (where the pointer is taken) and the inner rectangle (where
    // the picture is drawn), both in widget coordinates.
    void SetViewRects(const QRectF& contents, const QRectF& inner);
    void SetPictureSize(const QSizeF& size);
    QRectF ContentsRect() const { return m_Contents; }
    QRectF InnerRect() const { return m_Inner; }
    QSizeF PictureSize() const { return m_Picture; }

    // Inner rectangle and picture both have a positive size.
    bool IsUsable() const;

    float Zoom() const { return m_fZoom; }
    // max(1, 10 x picture width / inner width, 10 x picture height / inner height): ten
    // screen pixels per picture pixel at most; 1 when the view is not usable.
    float GetMaxZoom() const;
    // Clamps into [1, GetMaxZoom()]. Does not lay out.
    void SetZoom(float zoom);
    // Only when usable: SetZoom(zoom x factor), then Layout. The centre stays.
    void ZoomBy(float factor);
    // Only when usable: the zoom at which one picture pixel covers factor screen pixels,
    // centred on the picture-relative point centre; then Layout.
    void ZoomTo(const QPointF& centre, float factor);
    // The zoom as a fraction of the way from 1 to the maximum on a logarithmic scale of
    // base 1.1, for a zoom slider; 0 when the maximum is 1.
    float GetZoomNormalized() const;
    void SetZoomNormalized(float t);
    // The zoom factor of one wheel step: 1.1 for a delta >= 0, 1 / 1.1 below (the size of
    // the delta does not matter).
    static float WheelFactor(int delta);

    QPointF Center() const { return m_Center; }
    // The next Layout clamps it into the centre range.
    void SetCenter(const QPointF& centre) { m_Center = centre; }

    // Computes the fitted size, the fit ratios, the display rectangle and the centre
    // range, and clamps the centre. Without a usable view or with a zoom <= 0 the display
    // rectangle is empty.
    void Layout();
    bool HasLayout() const { return m_Display.width() > 0.0 && m_Display.height() > 0.0; }

    // Where the picture is drawn, in widget coordinates; its size is the displayed size.
    QRectF DisplayRect() const { return m_Display; }
    // The picture's size inscribed in the inner rectangle (zoom 1).
    QSizeF FittedSize() const { return m_Fitted; }
    // Inner width / fitted width and inner height / fitted height.
    QPointF FitRatios() const { return m_FitRatios; }
    // Minimum (x, y) and extent (width, height) of the centre on each axis; the extent is
    // 0 on an axis where the displayed picture is not larger than the view.
    QRectF CenterRange() const { return m_CenterRange; }
    // Screen pixels per picture pixel; 0 before a layout.
    double DisplayScale() const;
    // min(displayed width, displayed height); 0 before a layout.
    double DisplayedMinSide() const;

    // Picture-relative point to widget coordinates; (0, 0) before a layout.
    QPointF MapRelativeToWidget(const QPointF& relative) const;
    // Widget point, taken within the contents rectangle, to picture-relative
    // coordinates: beside the picture the values lie below 0 or from 1 up; (-1, -1)
    // before a layout.
    QPointF MapWidgetToRelative(const QPointF& position) const;
    // The visible part of the picture, picture-relative; empty before a layout.
    QRectF GetVisibleRect() const;
    // Both coordinates in [0, 1).
    static bool IsValidRelPos(const QPointF& relative);

    // Panning with the pointer: the picture follows the pointer. Positions in widget
    // coordinates; the centre is clamped at the next Layout.
    void StartPan(const QPointF& position);
    void PanTo(const QPointF& position);
    void EndPan();
    bool IsPanning() const { return m_bPanning; }
    // The pointer relative to the contents rectangle, each axis clamped to [0, 1].
    QPointF ContentsRelative(const QPointF& position) const;

private:
    QRectF m_Contents;
    QRectF m_Inner;
    QSizeF m_Picture;
    float m_fZoom = 1.0f;
    QPointF m_Center{0.5, 0.5};
    QPointF m_FitRatios{1.0, 1.0};
    QSizeF m_Fitted;
    QRectF m_Display;
    QRectF m_CenterRange;
    bool m_bPanning = false;
    QPointF m_PanLast;
};

// The overview of a zoomable view: the whole picture inscribed in the label (3 px of
// margin) with a white frame around the visible part, shrunk to a cross when that part
// is smaller than 5 x 5 overview pixels. A press or a drag asks the view to centre on
// the picture point under the pointer; the wheel is passed on.
class CZoomOverview : public CBaseLabel {
    Q_OBJECT
public:
    explicit CZoomOverview(QWidget* parent = nullptr);
    ~CZoomOverview() override;

    void SetPicture(const QPixmap& pixmap);
    QPixmap Picture() const { return m_Picture; }
    // The picture-relative rectangle that the view shows.
    void SetVisibleRect(const QRectF& relative) { m_Visible = relative; }
    QRectF VisibleRect() const { return m_Visible; }

    // Places the picture in the contents rectangle; nothing without a picture.
    void Layout();
    QRectF TargetRect() const { return m_Target; }
    // Picture-relative rectangle to overview coordinates.
    QRectF MapToRadar(const QRectF& relative) const;
    // Overview point (taken within the contents rectangle) to picture-relative
    // coordinates; (-1, -1) before a layout.
    QPointF MapFromRadar(const QPoint& position) const;

signals:
    void SigSetZoomCenter(QPointF centre);
    void SigWheel(int delta, QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_Picture;
    QRectF m_Visible;
    QRectF m_Target;
    QRect m_Contents;
    bool m_bPressed = false;
};

} // namespace GUI
