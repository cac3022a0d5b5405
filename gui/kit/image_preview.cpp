/*
 * Shows one picture in a pannable, zoomable area, with tools in a toolbar and a status line below.
 * The label stretches the pixmap over its own size, so zooming means resizing the label: buttons,
 * wheel and fitting put a percentage into the zoom slider, and resizeLabel then turns it into a
 * label size and scroll positions. Presses and moves reach the label first, which reports picture
 * coordinates and the pixel under the pointer, then pass on to the scroll area for panning or
 * swapping the image. Host hooks supply modes, picture data and geometry actions; each is tested
 * before use because it may be unset.
 */
#include "gui/kit/image_preview.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/global_state.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

HDRImagePreview* HDRImagePreview::s_pInstance = nullptr;
Kit::QPreviewLabel* Kit::QPreviewLabel::s_pInstance = nullptr;
// Here only the value 4 matters: together with an application override cursor it turns on the
// magnifier.
int Kit::QPreviewLabel::s_iPickMode = 0;

namespace GUI {

// Goes to the next multiple of 25 above the value, even from a multiple itself: 110 and 100 both
// give 125, and 5 gives 25. The result stays within 5 to 1000 percent.
int ZoomInStep(int value)
{
    return std::clamp((value / 25 + 1) * 25, 5, 1000);
}

// Goes to the next multiple of 25 below the value: 110 gives 100. A value already on a multiple
// needs the extra 25 off, so 100 gives 75, and 25 gives 0, which the clamp raises to 5.
int ZoomOutStep(int value)
{
    int next = (value / 25) * 25;
    if (next == value)
        next -= 25;
    return std::clamp(next, 5, 1000);
}

// One event changes the zoom by about ten percent, whatever the number of notches, since only the
// sign of steps counts. From 100 the wheel leads to 110 or 90.
int WheelZoomStep(int value, int delta)
{
    // Integer division drops partial notches: a delta between -119 and 119 gives 0 steps and
    // leaves the value as it is.
    const int steps = delta / 120;
    int next = value;
    if (steps < 0) {
        next = int(float(value) * 0.9090909f);
        // For small values the truncated product can equal the old value, which would stop the
        // wheel from having an effect. The forced step of one avoids that: 5 * 1.101 truncates to
        // 5 and becomes 6.
        if (next == value)
            --next;
    } else if (steps > 0) {
        next = int(float(value) * 1.101f);
        if (next == value)
            ++next;
    }
    return std::clamp(next, 5, 1000);
}

// Finds the percentage at which the whole picture fits, taking the tighter of the two directions.
// An area of 1000 x 800 and a picture of 2000 x 1000 give min(0.5, 0.8) = 0.5 and so 49 percent.
int FitZoomValue(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight)
{
    // Guards the divisions below; a picture without a size counts as 100 percent.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 100;
    const float ratio = std::min(float(areaWidth) / float(pictureWidth), float(areaHeight) / float(pictureHeight));
    // The factor 99 instead of 100 leaves about one percent of room, so the label ends up slightly
    // smaller than the area.
    return std::clamp(int(ratio * 99.0f), 5, 1000);
}

} // namespace GUI

namespace {

const char* kTransparent = "QWidget { background: transparent; }";

QWidget* expandingSpacer(QWidget* parent)
{
    auto* spacer = new QWidget(parent);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacer->setStyleSheet(QString::fromLatin1(kTransparent));
    return spacer;
}

// A sans family available here in place of the named core font.
QFont bannerFont(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"), pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

// ---------------------------------------------------------------------------------

Kit::QScrollArea::QScrollArea(QWidget* parent) : ::QScrollArea(parent) {}

// Remembers the pointer and both scroll values at the press; mouseMoveEvent measures every drag
// from this fixed start. The label is repainted because its navigator appears only while
// m_bPressed is set. The right button also asks for the swapped image, until the release.
void Kit::QScrollArea::mousePressEvent(QMouseEvent* event)
{
    setCursor(g_CursorClosedHand);
    m_pointPress = event->position().toPoint();
    m_iPressH = horizontalScrollBar()->value();
    m_iPressV = verticalScrollBar()->value();
    m_bPressed = true;
    if (widget())
        widget()->update();
    if (event->button() == Qt::RightButton)
        emit SigSwapImage(true);
}

void Kit::QScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    setCursor(g_CursorOpenHand);
    // Qt delivers the second press of a double-click as a double-click event, which does not set
    // m_bPressed, so a release can arrive without a recorded press.
    if (m_bPressed) {
        m_bPressed = false;
        if (widget())
            widget()->update();
    }
    if (event->button() == Qt::RightButton)
        emit SigSwapImage(false);
}

void Kit::QScrollArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClick();
}

void Kit::QScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    // Hovering does not pan, and neither does a drag under an override cursor, where the pointer
    // serves another purpose such as picking.
    if (event->buttons() == Qt::NoButton || QApplication::overrideCursor())
        return;
    const QPoint p = event->position().toPoint();
    // The offset is press minus current position: moving 30 pixels to the right sends -30, which
    // lowers the scroll value, so the picture follows the hand.
    emit cursorDrag(m_pointPress.x() - p.x(), m_pointPress.y() - p.y(), quint32(m_iPressH), quint32(m_iPressV));
}

void Kit::QScrollArea::resizeEvent(QResizeEvent* event)
{
    // The widget already has its new size here, so the connected fitToScreenResize can measure it
    // and resize the label before the base class does its own work.
    emit sizeUpdated();
    ::QScrollArea::resizeEvent(event);
}

// ---------------------------------------------------------------------------------

Kit::QPreviewLabel::QPreviewLabel(QWidget* parent) : QLabel(parent)
{
    m_imageFilmStrip.load(QStringLiteral(":/images/Filmstreifen.png"));
    // The magnifier is a window of its own without a parent, so it can reach beyond the label. The
    // price is that the destructor has to delete it.
    m_pMagnifier = new QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_pMagnifier->setFixedSize(105, 105);
    m_pMagnifier->hide();
    // Without tracking, moves would arrive only while a button is held, and the status line and
    // magnifier would not follow a hovering pointer.
    setMouseTracking(true);
}

Kit::QPreviewLabel::~QPreviewLabel()
{
    delete m_pMagnifier;
    // A later label may have taken over the pointer, so it is cleared only if it still refers to
    // this one.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

// Converts label coordinates to picture pixels. One ratio serves both directions because
// resizeLabel scales width and height by the same factor. With a picture 2000 wide on a label 1000
// wide, (100, 50) becomes (200, 100). Without a picture the result is (0, 0).
QPoint Kit::QPreviewLabel::picturePosition(const QPoint& p) const
{
    const QPixmap pm = pixmap();
    if (pm.isNull() || width() <= 0)
        return QPoint();
    const float r = float(pm.width()) / float(width());
    return QPoint(int(float(p.x()) * r), int(float(p.y()) * r));
}

void Kit::QPreviewLabel::mousePressEvent(QMouseEvent* event)
{
    // Panning belongs to the scroll area.
    event->ignore();
}

void Kit::QPreviewLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // An ignored event travels on to the parent, so the scroll area sees the release and can end
    // the drag.
    event->ignore();
}

void Kit::QPreviewLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPixmap pm = pixmap();
    if (pm.isNull()) {
        event->ignore();
        return;
    }
    const QPoint pos = picturePosition(event->position().toPoint());
    // Copies a single pixel before converting, since turning the whole pixmap into an image on
    // every mouse move would be slow for large pictures.
    const QImage one = pm.copy(pos.x(), pos.y(), 1, 1).toImage();
    const QRgb pixel = one.isNull() ? 0 : one.pixel(0, 0);
    emit moveSignal(pos, pixel);
    updateMagnifier(pos, event->globalPosition().toPoint());
    // Ignored after use, so the scroll area also gets the move and can pan.
    event->ignore();
}

// Shows the 7 x 7 picture pixels around pos enlarged in a small window beside the pointer, or
// hides that window when picking is not active or the picture is too small.
void Kit::QPreviewLabel::updateMagnifier(const QPoint& pos, const QPoint& global)
{
    const QPixmap pm = pixmap();
    // The size test also protects the clamps below: at 7 pixels their range is 3 to 3, and with
    // fewer the lower bound would exceed the upper.
    if (!QApplication::overrideCursor() || s_iPickMode != 4 || pm.width() < 7 || pm.height() < 7) {
        m_pMagnifier->hide();
        return;
    }
    // Keeps the block wholly inside the picture. With a width of 100, cx stays within 3 to 96, so
    // the columns read run from 0 to 99 at the extremes. At the border the pointer's pixel is
    // therefore not in the middle of the block.
    const int cx = std::clamp(pos.x(), 3, pm.width() - 4);
    const int cy = std::clamp(pos.y(), 3, pm.height() - 4);
    const QImage block = pm.copy(cx - 3, cy - 3, 7, 7).toImage().convertToFormat(QImage::Format_RGB32);
    // Each picture pixel as a 15 x 15 cell with a one-pixel grid.
    QImage grid(105, 105, QImage::Format_RGB32);
    grid.fill(QColor(31, 31, 31));
    // Row and column 0 of each 15-pixel cell keep the fill colour and form the grid lines; seven
    // cells make up the 105 pixels.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            for (int j = 1; j < 15; ++j)
                for (int i = 1; i < 15; ++i)
                    grid.setPixel(x * 15 + i, y * 15 + j, block.pixel(x, y));
    CThreadSafePixmap shown(&grid);
    m_pMagnifier->setPixmap(shown.pixmap);
    // The offset keeps the window from lying under the pointer.
    m_pMagnifier->move(global + QPoint(10, 10));
    m_pMagnifier->show();
}

void Kit::QPreviewLabel::wheelEvent(QWheelEvent* event)
{
    if (pixmap().isNull()) {
        event->ignore();
        return;
    }
    emit wheelZoom(event->angleDelta().y(), picturePosition(event->position().toPoint()));
    // Accepting stops the event here; otherwise the scroll area would scroll in addition to the
    // zoom.
    event->accept();
}

void Kit::QPreviewLabel::enterEvent(QEnterEvent* event)
{
    m_bMouseInside = true;
    // Brings the magnifier up on entry while picking; its content and place are refreshed by the
    // next mouse move.
    m_pMagnifier->setVisible(QApplication::overrideCursor() && s_iPickMode == 4);
    QLabel::enterEvent(event);
}

void Kit::QPreviewLabel::leaveEvent(QEvent* event)
{
    m_bMouseInside = false;
    emit leaveSignal();
    m_pMagnifier->hide();
    QLabel::leaveEvent(event);
}

// Replaces QLabel's own painting. The order sets what lies on top: picture, navigator, film strips
// with the playback banner, and last the banner for preview generation.
void Kit::QPreviewLabel::paintEvent(QPaintEvent*)
{
    const QPixmap pm = pixmap();
    if (pm.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Smooth scaling depends on the display quality set by the toolbar button, so a repaint is
    // enough to apply a change.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, MP_UI_GetDisplayQuality() == 1);
    painter.drawPixmap(rect(), pm, pm.rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);

    paintNavigator(painter, pm);

    if (MP_UI_GetAnimMode() != 0) {
        if (!m_imageFilmStrip.isNull()) {
            const int w = m_imageFilmStrip.width();
            // Tiles the strip along the top and bottom edges. Starting at minus the offset modulo
            // the width moves it left by one pixel per paint: a strip 100 wide at offset 130
            // starts at -30. The speed thus follows the rate of repaints.
            for (int x = -(m_iFilmStripOffset % w); x < width() + w; x += w) {
                painter.drawImage(x, 0, m_imageFilmStrip);
                painter.drawImage(x, height() - m_imageFilmStrip.height(), m_imageFilmStrip);
            }
        }
        const QString text = HDRImagePreview::s_pInstance ? HDRImagePreview::s_pInstance->getPlaybackText() : QString();
        paintBanner(painter, text, tr("Leertaste zum stoppen"), QColor(255, 255, 192));
        ++m_iFilmStripOffset;
    } else {
        m_iFilmStripOffset = 0;
    }

    if (MP_UI_GetTypBrowserActive() > 0) {
        const float progress = MP_UI_GetTypBrowserProgress();
        const QString first = tr("Vorschaubilder werden erzeugt") +
                              QString::asprintf(" ... %3.0f%%", double(progress * 100.0f));
        QString second = tr("Bitte einen Moment Geduld");
        // One dot on each side for every full tenth of progress: 0.35 gives three dots per side
        // and 35% in the line above.
        const int n = std::max(0, int(progress * 10.0f));
        for (int i = 0; i < n; ++i)
            second = QStringLiteral(". ") + second + QStringLiteral(" .");
        paintBanner(painter, first, second, QColor(255, 255, 192));
    }
}

// Writes two centred lines near the top of the visible part of the label, so they stay in view
// when a large picture is scrolled.
void Kit::QPreviewLabel::paintBanner(QPainter& painter, const QString& first, const QString& second,
                                 const QColor& secondColor)
{
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect visible = visibleRegion().boundingRect();
    const QWidget* area = parentWidget() ? parentWidget() : this;
    // When the label is shorter than its parent, the difference is added to the height of both
    // bands, which moves the centred text down by half of it.
    const int extra = std::max(0, area->height() - height());
    const QRect band1(visible.left(), visible.top() + 30, visible.width(), 30 + extra);
    // Both bands start at the same top. The 42 extra pixels move the second line's centre 21
    // pixels below that of the first.
    const QRect band2(band1.left(), band1.top(), band1.width(), band1.height() + 42);
    // Draws the text in black first and then in colour two pixels up and to the left, so it has a
    // shadow and stays readable on bright pictures.
    auto draw = [&](const QRect& band, const QString& text, const QFont& font, const QColor& colour) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, text);
        painter.setPen(colour);
        painter.drawText(band.translated(-2, -2), Qt::AlignHCenter | Qt::AlignVCenter, text);
    };
    draw(band1, first, bannerFont(18), Qt::white);
    draw(band2, second, bannerFont(12), secondColor);
}

// While the mouse is held down on a picture larger than the view, draws a darkened thumbnail at
// the lower left of the visible part and brightens the section now on screen.
void Kit::QPreviewLabel::paintNavigator(QPainter& painter, const QPixmap& pm)
{
    // The scroll area puts its widget into the viewport, so it is the label's grandparent, not its
    // parent. In any other arrangement the cast gives null and nothing is drawn.
    auto* area = qobject_cast<Kit::QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    if (!area || !area->m_bPressed)
        return;
    const QWidget* view = area->viewport();
    if (width() <= view->width() && height() <= view->height())
        return;
    // The thumbnail gets at most 35 percent of the area in each direction and is never larger than
    // the picture; the aspect ratio is kept inside that box.
    const int bw = std::clamp(int(float(area->width()) * 0.35f), 0, pm.width());
    const int bh = std::clamp(int(float(area->height()) * 0.35f), 0, pm.height());
    const QSize size = pm.size().scaled(bw, bh, Qt::KeepAspectRatio);
    const int nw = size.width(), nh = size.height();
    if (nw <= 0 || nh <= 0)
        return;
    // Visible part of the label, in label coordinates.
    const QRect visible =
        QRect(mapFrom(view, QPoint(0, 0)), view->size()).intersected(QRect(QPoint(0, 0), this->size()));
    int x = visible.left() + 20;
    if (x < 0)
        x = 20;
    int bottom = visible.bottom() - 20;
    if (bottom > height() - 17)
        bottom = height() - 20;
    const int y = bottom - nh;
    // Scales in two steps: a fast reduction to twice the target size, then a smooth one by half.
    // This costs much less than smooth scaling of the full picture while the view is being
    // dragged.
    const QPixmap thumb = pm.scaled(2 * nw, 2 * nh, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .scaled(nw, nh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(x, y, thumb);
    // The half-transparent black has to blend with the thumbnail; in Source mode it would replace
    // it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRect(x, y, nw, nh), QColor(0, 0, 0, 128));
    painter.setPen(QColor(31, 31, 31));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(x - 1, y - 1, nw + 1, nh + 1));
    // Factors from label to thumbnail coordinates. With a label 2000 wide and a thumbnail 200
    // wide, a visible part from 500 with width 800 becomes 50 with width 80. The minimum of 1
    // keeps the frame from vanishing at high zoom.
    const double sx = double(nw) / std::max(1, width());
    const double sy = double(nh) / std::max(1, height());
    const QRect part(int(visible.left() * sx), int(visible.top() * sy), std::max(1, int(visible.width() * sx)),
                     std::max(1, int(visible.height() * sy)));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(part.translated(x, y), thumb, part);
    painter.setPen(QPen(QColor(224, 224, 255), 2));
    painter.drawRect(part.translated(x, y));
}

// ---------------------------------------------------------------------------------

SPreviewHost& HDRImagePreview::host()
{
    static SPreviewHost hooks;
    return hooks;
}

QPushButton* HDRImagePreview::makeButton(const QString& icon, const char* text)
{
    auto* button = new QPushButton(this);
    button->setFixedSize(34, 34);
    button->setIcon(GUI::ThemeIcon(icon));
    button->setIconSize(QSize(28, 28));
    button->setToolTip(QStringLiteral("<H4><p>") + tr(text) + QStringLiteral("</p></H4><p></p>"));
    return button;
}

// Connects by signature text at run time, so the window can be of any class. A null window, or a
// signal or slot that does not exist, results in no connection and no error.
void HDRImagePreview::connectToWindow(QObject* sender, const char* signal, QWidget* window, const char* slot)
{
    if (!window)
        return;
    const QByteArray normalized = QMetaObject::normalizedSignature(slot);
    const int index = window->metaObject()->indexOfSlot(normalized.constData());
    const int signalIndex = sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    if (index >= 0 && signalIndex >= 0)
        connect(sender, sender->metaObject()->method(signalIndex), window, window->metaObject()->method(index));
}

HDRImagePreview::HDRImagePreview(QWidget* parent, QToolBar* toolbar, int) : QWidget(parent)
{
    s_pInstance = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->setSpacing(4);

    // An unset hook counts as mode on. Button states are set before the connections are made, so
    // this setup does not call the toggled slots.
    const bool preview = host().isPreviewMode ? host().isPreviewMode() : true;
    const bool realTime = host().isRealTimeMode ? host().isRealTimeMode() : true;

    m_pPreviewModeButton = makeButton(QStringLiteral("PreviewMode"), "Vorschaumodus an/aus");
    m_pPreviewModeButton->setCheckable(true);
    m_pPreviewModeButton->setChecked(preview);
    m_pRealTimeButton = makeButton(QStringLiteral("RealtimeMode"), "Echtzeitberechnung an/aus");
    m_pRealTimeButton->setCheckable(true);
    m_pRealTimeButton->setChecked(realTime);
    m_pRefreshButton = makeButton(QStringLiteral("RealtimeModeRefresh"), "neu berechnen");
    m_pRefreshButton->setEnabled(!realTime);
    m_pDisplayQualityButton = makeButton(QStringLiteral("DisplayQuality"), "Tooltip DisplayQuality");
    m_pDisplayQualityButton->setCheckable(true);
    m_pDisplayQualityButton->setChecked(true);
    // Sets the engine to match the checked button; updateDisplayQuality reacts to clicks and not
    // to setChecked.
    MP_UI_SetDisplayQuality(1);
    m_pActualSizeButton = makeButton(QStringLiteral("Zoom1to1"), "Originalgröße");
    m_pFitButton = makeButton(QStringLiteral("ZoomFit2Screen"), "passende Größe");
    m_pFitButton->setCheckable(true);
    m_pExtraToolsButton = makeButton(QStringLiteral("Geometrie"), "Zusatzfunktionen ein-/ausblenden");
    m_pExtraToolsButton->setCheckable(true);
    m_pMirrorButton = makeButton(QStringLiteral("Mirror"), "horizontal spiegeln COLOR SILVER");
    m_pFlipButton = makeButton(QStringLiteral("Flip"), "vertikal spiegeln COLOR SILVER");
    m_pRotateLeftButton = makeButton(QStringLiteral("RotateLeft"), "90 Grad nach links drehen COLOR SILVER");
    m_pRotateRightButton = makeButton(QStringLiteral("RotateRight"), "90 Grad nach rechts drehen COLOR SILVER");

    m_pZoomSlider = new HDRSlider(this, tr("Zoomfaktor"), tr("kleiner"), tr("größer"), QStringLiteral("%"), 5, 1000,
                                  5, 1, true, QString(), false);
    m_pZoomSlider->setFixedWidth(220);
    m_pZoomSlider->setDefaultValue(100);
    m_pZoomSlider->setValueSnapped(100);
    m_pZoomSlider->setResetOnDoubleClick(false);

    m_pExtraToolsSpacer = new QWidget(this);
    // As wide as the four extra tool buttons at 34 pixels each. It takes their place while they
    // are hidden, so the centred tools hardly move when they appear.
    m_pExtraToolsSpacer->setFixedWidth(136);
    m_pExtraToolsSpacer->setStyleSheet(QString::fromLatin1(kTransparent));

    QToolBar* bar = toolbar;
    QWidget* ownRow = nullptr;
    if (!bar) {
        // Without the main window's toolbar the tools sit in a row of their own.
        bar = new QToolBar(this);
        ownRow = bar;
    }
    // An expanding spacer at each end of the row keeps the tools in the middle.
    bar->addWidget(expandingSpacer(bar));
    m_pPreviewModeAction = bar->addWidget(m_pPreviewModeButton);
    bar->addWidget(m_pRealTimeButton);
    bar->addWidget(m_pRefreshButton);
    bar->addSeparator();
    m_pDisplayQualityAction = bar->addWidget(m_pDisplayQualityButton);
    m_pDisplayQualityAction->setVisible(true);
    bar->addSeparator();
    bar->addSeparator();
    bar->addWidget(m_pActualSizeButton);
    bar->addWidget(m_pZoomSlider);
    bar->addWidget(m_pFitButton);
    bar->addSeparator();
    bar->addWidget(m_pExtraToolsButton);
    m_pExtraToolsSpacerAction = bar->addWidget(m_pExtraToolsSpacer);
    m_pExtraToolsSpacerAction->setVisible(true);
    for (QPushButton* b : {m_pMirrorButton, m_pFlipButton, m_pRotateLeftButton, m_pRotateRightButton})
        m_extraToolActions << bar->addWidget(b);
    bar->addWidget(expandingSpacer(bar));
    if (ownRow)
        layout->addWidget(ownRow);

    connect(m_pExtraToolsButton, &QPushButton::toggled, this, &HDRImagePreview::additionalButtonToggled);
    for (QAction* action : m_extraToolActions)
        connect(m_pExtraToolsButton, &QPushButton::toggled, action, &QAction::setVisible);
    // toggled is sent only when the state changes, and a new button is already unchecked. Checking
    // and unchecking it therefore forces one signal with false, which hides the four tools and
    // shows the spacer. The connections above have to exist by then.
    m_pExtraToolsButton->setChecked(true);
    m_pExtraToolsButton->setChecked(false);
    updateModeIcons();

    m_pScrollArea = new Kit::QScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(g_CursorOpenHand);
    // The bars are hidden but still hold the range and position of the view; dragging and
    // resizeLabel work through their values.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLabel = new Kit::QPreviewLabel(m_pScrollArea);
    m_pLabel->setScaledContents(true);
    // Hands the label over to the scroll area, which moves it into its viewport; paintNavigator
    // relies on that parent chain.
    m_pScrollArea->setWidget(m_pLabel);
    Kit::QPreviewLabel::s_pInstance = m_pLabel;
    auto* areaRow = new QHBoxLayout;
    areaRow->setContentsMargins(0, 0, 0, 0);
    areaRow->addWidget(m_pScrollArea);
    layout->addLayout(areaRow, 1);

    auto* statusBar = new QWidget(this);
    auto* statusRow = new QHBoxLayout(statusBar);
    statusRow->setContentsMargins(0, 0, 0, 0);
    auto* left = new QHBoxLayout;
    auto* right = new QHBoxLayout;
    auto* indent = new QLabel(statusBar);
    indent->setFixedWidth(4);
    m_pFileLabel = new QLabel(statusBar);
    m_pCameraLabel = new QLabel(statusBar);
    for (QLabel* l : {m_pFileLabel, m_pCameraLabel}) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setMinimumWidth(20);
    }
    left->addWidget(indent);
    left->addWidget(m_pFileLabel);
    left->addWidget(m_pCameraLabel);
    // On a narrow preview the file path gives way: the caption and the position keep
    // their whole text (the caption's minimum is its text, the position's the widest
    // coordinates it shows).
    m_pPositionCaptionLabel = new QLabel(statusBar);
    m_pPositionLabel = new QLabel(statusBar);
    m_pPositionLabel->setMinimumWidth(
        std::max(70, m_pPositionLabel->fontMetrics().horizontalAdvance(QStringLiteral("(00000,00000) -")) + 4));
    for (QLabel* l : {m_pPositionCaptionLabel, m_pPositionLabel}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(l);
    }
    m_pRedLabel = new QLabel(statusBar);
    m_pGreenLabel = new QLabel(statusBar);
    m_pBlueLabel = new QLabel(statusBar);
    m_pColorSwatchLabel = new QLabel(statusBar);
    m_pRedLabel->setStyleSheet(QStringLiteral("QLabel { color: #ff3f3f; }"));
    m_pGreenLabel->setStyleSheet(QStringLiteral("QLabel { color: #3fff3f; }"));
    m_pBlueLabel->setStyleSheet(QStringLiteral("QLabel { color: #4f4fff; }"));
    for (QLabel* l : {m_pRedLabel, m_pGreenLabel, m_pBlueLabel, m_pColorSwatchLabel}) {
        l->setFixedSize(20, 20);
        right->addWidget(l);
    }
    statusRow->addLayout(left);
    statusRow->setAlignment(left, Qt::AlignLeft | Qt::AlignVCenter);
    statusRow->addStretch(1);
    statusRow->addLayout(right);
    statusRow->setAlignment(right, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(statusBar);

    connect(m_pLabel, &Kit::QPreviewLabel::moveSignal, this, &HDRImagePreview::updateStatusBar);
    connect(m_pLabel, &Kit::QPreviewLabel::leaveSignal, this, &HDRImagePreview::clearStatusBar);
    connect(m_pLabel, &Kit::QPreviewLabel::wheelZoom, this, &HDRImagePreview::wheelZoom);
    connect(m_pScrollArea, &Kit::QScrollArea::cursorDrag, this, &HDRImagePreview::cursorDrag);
    connect(m_pScrollArea, &Kit::QScrollArea::sizeUpdated, this, &HDRImagePreview::fitToScreenResize);
    connect(m_pScrollArea, &Kit::QScrollArea::doubleClick, this, &HDRImagePreview::doubleClick);
    connect(m_pScrollArea, &Kit::QScrollArea::SigSwapImage, this, &HDRImagePreview::OnSwapImage);
    connect(m_pZoomSlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::sliderValueUpdated);
    connect(m_pActualSizeButton, &QPushButton::clicked, this, &HDRImagePreview::actualSizeClicked);
    connect(m_pFitButton, &QPushButton::clicked, this, &HDRImagePreview::fitToScreenClicked);
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &HDRImagePreview::previewModeToggled);
    connect(m_pRealTimeButton, &QPushButton::toggled, this, &HDRImagePreview::realTimeModeToggled);
    connect(m_pDisplayQualityButton, &QPushButton::clicked, this, &HDRImagePreview::updateDisplayQuality);
    connect(m_pMirrorButton, &QPushButton::clicked, this, &HDRImagePreview::updateMirror);
    connect(m_pFlipButton, &QPushButton::clicked, this, &HDRImagePreview::updateFlip);
    connect(m_pRotateLeftButton, &QPushButton::clicked, this, &HDRImagePreview::updateRotateLeft);
    connect(m_pRotateRightButton, &QPushButton::clicked, this, &HDRImagePreview::updateRotateRight);
    // The main window's slots, where it has them.
    connectToWindow(m_pPreviewModeButton, "toggled(bool)", parent, "previewModeToggled(bool)");
    connectToWindow(m_pRealTimeButton, "toggled(bool)", parent, "realTimeModeToggled(bool)");
    connectToWindow(m_pRefreshButton, "clicked()", parent, "refreshClicked()");
    connectToWindow(m_pScrollArea, "drawQuit()", parent, "weightDrawQuit()");
    updateFrameColor(false);
}

HDRImagePreview::~HDRImagePreview()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

int HDRImagePreview::zoomValue() const
{
    return m_pZoomSlider->value();
}

// Changes the slider value alone, within its range; callers that want the picture to follow call
// resizeLabel afterwards.
void HDRImagePreview::setZoomSilently(int value)
{
    m_pZoomSlider->setValueSnapped(std::clamp(value, 5, 1000));
}

// Takes a new picture at the current zoom and refreshes the frame colour. Size and scroll values
// are noted first, because resizeLabel(false) centres the view.
void HDRImagePreview::setImage(const QPixmap& pixmap)
{
    const QSize before = m_pLabel->size();
    const int h = m_pScrollArea->horizontalScrollBar()->value();
    const int v = m_pScrollArea->verticalScrollBar()->value();
    m_iImageWidth = pixmap.width();
    m_iImageHeight = pixmap.height();
    m_pLabel->setPixmap(pixmap);
    const QColor frame = host().frameColor ? host().frameColor() : QColor(46, 46, 46);
    m_frameColor[0] = (unsigned char)frame.red();
    m_frameColor[1] = (unsigned char)frame.green();
    m_frameColor[2] = (unsigned char)frame.blue();
    updateFrameColor(m_bFrameColor);
    resizeLabel(false);
    // With an unchanged label size the old scroll position still fits, so a recalculated or
    // swapped picture appears at the same spot instead of jumping to the centre.
    if (m_pLabel->size() == before) {
        m_pScrollArea->horizontalScrollBar()->setValue(h);
        m_pScrollArea->verticalScrollBar()->setValue(v);
    }
    // Makes the next setHistogramShown(true) count as a change and fit the picture again.
    m_bHistogramShown = false;
}

void HDRImagePreview::clearImage()
{
    m_pLabel->clear();
    m_pLabel->adjustSize();
    // A size of -1 marks the absence of a picture; fitToScreenClicked and resizeLabel return early
    // on it.
    m_iImageWidth = m_iImageHeight = -1;
    setZoomSilently(100);
    m_pFitButton->setChecked(false);
    clearStatusBar();
}

// Reports a pending recalculation to the host and enables the refresh button to match.
// m_bKeepRefreshState works once: it leaves the button alone for one call and is then cleared,
// while the host is still told.
void HDRImagePreview::setRefreshPending(bool pending)
{
    if (pending && host().refreshPendingMarked)
        host().refreshPendingMarked();
    if (!m_bKeepRefreshState)
        m_pRefreshButton->setEnabled(pending);
    m_bKeepRefreshState = false;
}

bool HDRImagePreview::isRefreshEnabled() const
{
    return m_pRefreshButton->isEnabled();
}

// A widget in a toolbar is shown and hidden through its action, so setting the button alone would
// not be enough.
void HDRImagePreview::setPreviewModeButtonVisible(bool visible)
{
    m_pPreviewModeButton->setVisible(visible);
    m_pPreviewModeAction->setVisible(visible);
}

bool HDRImagePreview::isPreviewModeButtonVisible() const
{
    // The action keeps its own visible flag, whereas the button would also report false while its
    // window is hidden.
    return m_pPreviewModeAction->isVisible();
}

// Puts the tools back to the host's modes and the default display settings. setChecked sends
// toggled on a change, so the slots here and in the window can run in between.
void HDRImagePreview::resetToolStates()
{
    setPreviewModeButtonVisible(true);
    const bool preview = host().isPreviewMode ? host().isPreviewMode() : true;
    const bool realTime = host().isRealTimeMode ? host().isRealTimeMode() : true;
    m_pPreviewModeButton->setChecked(preview);
    // Has to follow the preview button, whose slot may switch real time on; this line restores the
    // host's value.
    m_pRealTimeButton->setChecked(realTime);
    // Has to come after the real-time button, because realTimeModeToggled disables refresh on each
    // change.
    m_pRefreshButton->setEnabled(!realTime);
    m_pFitButton->setChecked(false);
    m_pDisplayQualityButton->setChecked(true);
    MP_UI_SetDisplayQuality(1);
    m_pDisplayQualityAction->setVisible(true);
    updateModeIcons();
}

// Fits the view again whenever the state changes, in both directions; a repeated call with the
// same value leaves the zoom alone.
void HDRImagePreview::setHistogramShown(bool shown)
{
    if (shown != m_bHistogramShown)
        fitToScreenClicked();
    m_bHistogramShown = shown;
}

void HDRImagePreview::fitToScreenAndCheck()
{
    fitToScreenClicked();
    // setChecked does not send clicked, so the fit above has to be called directly. The checked
    // state makes later area resizes fit again.
    m_pFitButton->setChecked(true);
}

void HDRImagePreview::zoomOutClicked()
{
    setZoomSilently(GUI::ZoomOutStep(m_pZoomSlider->value()));
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::zoomInClicked()
{
    setZoomSilently(GUI::ZoomInStep(m_pZoomSlider->value()));
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::actualSizeClicked()
{
    setZoomSilently(100);
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

// Fits and centres the picture without touching the button's state. Without a picture it does
// nothing.
void HDRImagePreview::fitToScreenClicked()
{
    if (m_iImageWidth <= 0 || m_iImageHeight <= 0)
        return;
    const QSize area = m_pScrollArea->size();
    m_pZoomSlider->setValueSnapped(GUI::FitZoomValue(area.width(), area.height(), m_iImageWidth, m_iImageHeight));
    resizeLabel(false);
}

void HDRImagePreview::fitToScreenResize()
{
    if (m_pFitButton->isChecked())
        fitToScreenClicked();
}

// Zooms by one wheel step and leaves fit mode. The view keeps its relative scroll place; the
// pointer position serves only the radar hook.
void HDRImagePreview::wheelZoom(qint32 delta, QPoint position)
{
    setZoomSilently(GUI::WheelZoomStep(m_pZoomSlider->value(), delta));
    m_pFitButton->setChecked(false);
    resizeLabel(true);
    SPreviewHost::SSeriesInfo info;
    if (host().updateRadar && host().seriesInfo && host().seriesInfo(info)) {
        const bool preview = host().isPreviewMode ? host().isPreviewMode() : true;
        const int w = preview ? info.widthPrev : info.width;
        const int h = preview ? info.heightPrev : info.height;
        // Half a pixel is added to aim at the pixel's centre: x = 499 in a width of 1000 gives
        // 0.4995.
        if (w > 0 && h > 0)
            host().updateRadar((float(position.x()) + 0.5f) / float(w), (float(position.y()) + 0.5f) / float(h));
    }
}

// Adds the total drag distance to the scroll values from the press rather than moving step by
// step, so rounding or reaching an edge does not build up an error. The scroll bars limit the
// result to their range.
void HDRImagePreview::cursorDrag(qint32 dx, qint32 dy, quint32 pressH, quint32 pressV)
{
    m_pScrollArea->horizontalScrollBar()->setValue(int(pressH) + dx);
    m_pScrollArea->verticalScrollBar()->setValue(int(pressV) + dy);
}

// Alternates between fitting and original size. click() is used instead of the slots so that the
// fit button's checked state changes too.
void HDRImagePreview::doubleClick()
{
    if (m_pFitButton->isChecked())
        m_pActualSizeButton->click();
    else
        m_pFitButton->click();
}

// Preview mode brings real-time calculation with it; switching preview off leaves real time as it
// is.
void HDRImagePreview::previewModeToggled(bool on)
{
    if (on)
        m_pRealTimeButton->setChecked(true);
    updateModeIcons();
}

void HDRImagePreview::realTimeModeToggled(bool)
{
    // Refresh starts out disabled after a switch in either direction, until
    // setRefreshPending(true) enables it.
    m_pRefreshButton->setEnabled(false);
    updateModeIcons();
}

void HDRImagePreview::updateModeIcons()
{
    m_pPreviewModeButton->setIcon(
        GUI::ThemeIcon(m_pPreviewModeButton->isChecked() ? QStringLiteral("PreviewMode") : QStringLiteral("PreviewMode_off")));
    m_pRealTimeButton->setIcon(
        GUI::ThemeIcon(m_pRealTimeButton->isChecked() ? QStringLiteral("RealtimeMode") : QStringLiteral("RealtimeMode_off")));
}

void HDRImagePreview::sliderValueUpdated()
{
    // A zoom chosen by hand ends fit mode; otherwise the next resize of the area would overwrite
    // it.
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::resizeLabel()
{
    resizeLabel(true);
}

// Applies the zoom to the label. With keep, the scroll position is carried over as a fraction of
// the range: 300 of 600 is 0.5 and becomes 700 if the new maximum is 1400. Without keep, or in a
// direction with no range, the view is centred.
void HDRImagePreview::resizeLabel(bool keep)
{
    QScrollBar* hs = m_pScrollArea->horizontalScrollBar();
    QScrollBar* vs = m_pScrollArea->verticalScrollBar();
    float rx = 0.5f, ry = 0.5f;
    // Read before the resize, which changes the maxima; the last two lines need the new ones.
    if (keep) {
        if (hs->maximum() >= 1)
            rx = float(hs->value()) / float(hs->maximum());
        if (vs->maximum() >= 1)
            ry = float(vs->value()) / float(vs->maximum());
    }
    if (m_iImageWidth <= 0 || m_iImageHeight <= 0)
        return;
    const float z = float(m_pZoomSlider->value()) / 100.0f;
    m_pLabel->resize(int(float(m_iImageWidth) * z), int(float(m_iImageHeight) * z));
    hs->setValue(int(float(hs->maximum()) * rx));
    vs->setValue(int(float(vs->maximum()) * ry));
}

// Chooses between the colour last fetched by setImage and the theme background. The flag is stored
// so that setImage can apply the same choice again with a new colour.
void HDRImagePreview::updateFrameColor(bool on)
{
    const QString sheet =
        on ? QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: rgb(%1, %2, %3); }")
                 .arg(m_frameColor[0])
                 .arg(m_frameColor[1])
                 .arg(m_frameColor[2])
           : QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: #STYLE_BACKGROUND; }");
    m_pScrollArea->setStyleSheet(GUI::ResolveStyleSheet(sheet));
    m_bFrameColor = on;
}

void HDRImagePreview::updateDisplayQuality()
{
    MP_UI_SetDisplayQuality(m_pDisplayQualityButton->isChecked() ? 1 : 0);
    m_pLabel->update();
}

// The four geometry buttons do not change the label themselves. They pass a number to the host: 0
// mirror, 1 flip, 2 rotate left, 3 rotate right.
void HDRImagePreview::updateMirror()
{
    if (host().extraTool)
        host().extraTool(0);
}

void HDRImagePreview::updateFlip()
{
    if (host().extraTool)
        host().extraTool(1);
}

void HDRImagePreview::updateRotateLeft()
{
    if (host().extraTool)
        host().extraTool(2);
}

void HDRImagePreview::updateRotateRight()
{
    if (host().extraTool)
        host().extraTool(3);
}

// Fills the status line for a picture pixel and passes the position on to the radar hook. Without
// series data the line stays as it was.
void HDRImagePreview::updateStatusBar(QPoint position, QRgb pixel)
{
    SPreviewHost::SSeriesInfo info;
    if (!host().seriesInfo || !host().seriesInfo(info))
        return;
    // Converted to float before multiplying, so a very large picture cannot overflow int. 6000 x
    // 4000 gives 24.00.
    const float megapixels = float(info.width) * float(info.height) / 1000000.0f;
    const QString suffix = QString::asprintf(" (%.2f ", double(megapixels)) + tr("Abkürzung Megapixel") + QStringLiteral(")");
    m_pFileLabel->setText(info.filePath + QStringLiteral(" - %1x%2 ").arg(info.width).arg(info.height) + tr("Pixel") +
                          suffix);
    QString camera;
    // A negative ISO value means there is none to show; 0 is still printed.
    if (info.iso >= 0)
        camera += QStringLiteral(" - ") + tr("ISO") + QStringLiteral(" %1").arg(info.iso);
    if (!info.model.isEmpty())
        camera += QStringLiteral(" - ") + info.model;
    m_pCameraLabel->setText(camera);
    m_pPositionCaptionLabel->setText(tr("Position"));
    const bool preview = host().isPreviewMode ? host().isPreviewMode() : true;
    // The position refers to the picture on display, so preview mode divides by the preview size.
    // The minimum of 1 prevents a division by zero.
    const int w = std::max(1, preview ? info.widthPrev : info.width);
    const int h = std::max(1, preview ? info.heightPrev : info.height);
    const float rx = (float(position.x()) + 0.5f) / float(w);
    const float ry = (float(position.y()) + 0.5f) / float(h);
    const int divisor = std::max(1, MP_UI_GetPictureSizeDivisor());
    // Converts the fraction back to full-size coordinates. With divisor 1, a preview 1000 wide and
    // a picture 3000 wide, x = 250 gives 0.2505 * 3000 = 751.
    m_pPositionLabel->setText(QStringLiteral("(%1,%2)")
                                  .arg(int(float(divisor) * float(info.width) * rx))
                                  .arg(int(float(divisor) * float(info.height) * ry)) +
                              QStringLiteral(" -"));
    m_pRedLabel->setText(QStringLiteral("%1").arg(qRed(pixel)));
    m_pGreenLabel->setText(QStringLiteral("%1").arg(qGreen(pixel)));
    m_pBlueLabel->setText(QStringLiteral("%1").arg(qBlue(pixel)));
    m_pColorSwatchLabel->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(%1, %2, %3); border: 1px solid; border-color: #6f6f7f; }")
            .arg(qRed(pixel))
            .arg(qGreen(pixel))
            .arg(qBlue(pixel)));
    if (host().updateRadar)
        host().updateRadar(rx, ry);
}

void HDRImagePreview::clearStatusBar()
{
    for (QLabel* l : {m_pFileLabel, m_pCameraLabel, m_pPositionCaptionLabel, m_pPositionLabel, m_pRedLabel,
                      m_pGreenLabel, m_pBlueLabel})
        l->clear();
    // The swatch shows its colour through the style sheet and has no text, so clearing it means
    // removing the sheet.
    m_pColorSwatchLabel->setStyleSheet(QString());
}

void HDRImagePreview::additionalButtonToggled(bool on)
{
    // The spacer is visible exactly when the four tools are not; their actions are connected to
    // the same signal directly.
    m_pExtraToolsSpacerAction->setVisible(!on);
}

// Receives true when the right button goes down and false on its release. setImage keeps the
// scroll position for pictures of equal size, so the two can be compared at the same spot.
void HDRImagePreview::OnSwapImage(bool swap)
{
    if (host().swapPixmap)
        setImage(host().swapPixmap(swap));
}
