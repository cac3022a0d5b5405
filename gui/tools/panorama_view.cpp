/*
 * Shows a picture through a camera that the user can steer. Input only changes state: a drag sets
 * turning speeds, the wheel sets a target zoom, and the buttons reset the camera or switch the
 * automatic flight. A timer that exists while the dialog is shown calls calcView, which moves the
 * camera one step and, unless it has settled, draws the source picture into a temporary buffer and
 * hands it to the label. The first drawing of each showing is timed, and that time sets both the
 * timer's interval and the size of the later motion steps.
 */
#include "gui/tools/panorama_view.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_outside_file.h"
#include "gui/kit/global_state.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Asked again for each frame that is drawn, so a changed picture appears with the next drawing.
// While no function is set, calcView draws nothing.
std::function<SPanoramaSource()> HDRPanoramaView::s_source;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707963f;

} // namespace

// ---------------------------------------------------------------- view widgets

panoviewQScrollArea::panoviewQScrollArea(QWidget* parent) : QScrollArea(parent) {}
panoviewQScrollArea::~panoviewQScrollArea() = default;

void panoviewQScrollArea::mousePressEvent(QMouseEvent* event)
{
    // Drags are measured from this point and not from the last move, so the distance to it acts as
    // a turning speed.
    m_pressPosition = event->position().toPoint();
    QScrollArea::mousePressEvent(event);
}

void panoviewQScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Press minus current position: pressing at x 300 and moving to 250 sends dx 50.
    emit cursorDrag(m_pressPosition.x() - p.x(), m_pressPosition.y() - p.y());
    QScrollArea::mouseMoveEvent(event);
}

void panoviewQScrollArea::wheelEvent(QWheelEvent* event)
{
    // The wheel zooms; it never scrolls the view.
    if (!(event->buttons() & Qt::LeftButton))
        emit wheelZoom(event->angleDelta().y());
    // Accepted even when the left button is held and no zoom is sent, so the event does not travel
    // on to a parent widget.
    event->accept();
}

panoviewQLabel::panoviewQLabel(QWidget* parent) : GUI::CAnimatedViewLabel(parent) {}
panoviewQLabel::~panoviewQLabel() = default;

// ---------------------------------------------------------------- the viewer

QSize HDRPanoramaView::ViewSize(int sw, int sh)
{
    // The factor in hundredths, so its steps of 0.05 are exact (0.6 gives 768 of 1280).
    int f = 80;
    const auto size = [&] {
        // The product is formed in 64 bits. Each side is rounded down to a multiple of 32 on its
        // own, so a width of 1400 at factor 80 gives 1120 by 544.
        const int w = int(int64_t(sw) * f / 100) / 32 * 32;
        const int h = int(int64_t(sw) * f / 200) / 32 * 32;
        return QSize(w, h);
    };
    QSize s = size();
    // Shrinks until the height fits, but stops at factor 10. A 1280 by 500 screen starts with 1024
    // by 512, which is too high, and ends with 960 by 480.
    while (s.height() >= sh && f - 5 > 5) {
        f -= 5;
        s = size();
    }
    return s;
}

HDRPanoramaView::HDRPanoramaView(QWidget* parent, const QString& settingsFolder)
    : HDRInfoDialog(parent), m_strSettingsFolder(settingsFolder)
{
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1600, 1000);
    const QSize view = ViewSize(screen.width(), screen.height());
    m_iViewWidth = view.width();
    m_iViewHeight = view.height();
    setWindowTitle(tr("Panorama Viewer"));
    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    m_pViewArea = new panoviewQScrollArea(this);
    m_pViewArea->setAlignment(Qt::AlignCenter);
    m_pViewArea->setCursor(g_CursorDragDirection);
    m_pViewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pViewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pViewArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pViewArea->setMouseTracking(true);
    connect(m_pViewArea, &panoviewQScrollArea::wheelZoom, this, &HDRPanoramaView::wheelZoom);
    connect(m_pViewArea, &panoviewQScrollArea::cursorDrag, this, &HDRPanoramaView::cursorDrag);
    m_pViewLabel = new panoviewQLabel;
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pViewLabel->setMouseTracking(false);
    m_pViewArea->setWidget(m_pViewLabel);
    column->addWidget(m_pViewArea);
    setScrollingPart(m_pViewArea);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, const char* icon, int w, bool checkable, const QString& tip,
                            Qt::Alignment alignment, void (HDRPanoramaView::*slot)()) {
        auto* b = new QPushButton(text, this);
        if (icon)
            b->setIcon(GUI::ThemeIcon(icon));
        b->setFixedHeight(34);
        // A text button grows beyond w when its translated text needs more room; an icon button
        // keeps exactly w.
        b->setFixedWidth(std::max(w, text.isEmpty() ? w : b->sizeHint().width()));
        b->setCheckable(checkable);
        b->setToolTip(GUI::ToolTipText(tip));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b, 0, alignment | Qt::AlignBottom);
        return b;
    };
    m_pResetButton = button(tr("Panorama Reset"), nullptr, 76, false, tr("tooltip Panoramaview reset"),
                            Qt::AlignLeft, &HDRPanoramaView::resetClicked);
    m_pVerticalButton = button(QString(), "MouseInvertVertikal", 34, true,
                               tr("tooltip Panoramaview MouseVertikalInvert"), Qt::AlignRight,
                               &HDRPanoramaView::mouseVertikalInvertClicked);
    m_pHorizontalButton = button(QString(), "MouseInvertHorizontal", 34, true,
                                 tr("tooltip Panoramaview MouseHorizontalInvert"), Qt::AlignLeft,
                                 &HDRPanoramaView::mouseHorizontalInvertClicked);
    m_pAutoButton = button(tr("Panorama Automatic"), nullptr, 76, true, tr("tooltip Panoramaview automatic"),
                           Qt::AlignLeft, &HDRPanoramaView::autoClicked);
    m_pExitButton = button(tr("Panorama Exit"), nullptr, 76, false, tr("tooltip Panoramaview verlassen"),
                           Qt::AlignRight, &HDRPanoramaView::exitClicked);
    column->addLayout(buttons);

    // Has to follow the creation of the buttons, because the reset unchecks the automatic button.
    resetClicked();
    m_iAutoStep = 0;
}

HDRPanoramaView::~HDRPanoramaView() = default;

void HDRPanoramaView::stopAutomatic()
{
    // setChecked emits no clicked signal, so autoClicked does not run and the flag must be cleared
    // here as well.
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::resetClicked()
{
    // Forces at least one more drawing. The zoom starts at 1.3 with a target of 1.0, so the view
    // eases back while the small yaw speed lets it glide to rest. The automatic step counter is
    // left alone, so the flight later resumes where it was.
    m_bRedraw = true;
    m_fYaw = -1.57f;
    m_fPitch = 0.0f;
    m_fYawSpeed = 0.003f;
    m_fPitchSpeed = 0.0f;
    m_fZoom = 1.3f;
    m_fTargetZoom = 1.0f;
    stopAutomatic();
}

void HDRPanoramaView::mouseVertikalInvertClicked()
{
    m_bMouseVerticalInvert = m_pVerticalButton->isChecked();
    saveSettings();
}

void HDRPanoramaView::mouseHorizontalInvertClicked()
{
    m_bMouseHorizontalInvert = m_pHorizontalButton->isChecked();
    saveSettings();
}

void HDRPanoramaView::autoClicked()
{
    if (m_pAutoButton->isChecked()) {
        m_bAutomatic = true;
        // The flight sets the angles directly. With the speeds at zero, the camera stands still
        // once the flight is switched off by the button.
        m_fYawSpeed = m_fPitchSpeed = 0.0f;
        m_fTargetZoom = 1.0f;
    } else {
        m_bAutomatic = false;
    }
}

void HDRPanoramaView::exitClicked() { close(); }

void HDRPanoramaView::wheelZoom(qint32 delta)
{
    // Based on the zoom reached so far, not on the earlier target. A delta of 120 at zoom 1.0
    // gives the target 1.48; a delta of -250 or less gives a factor of zero or below, which the
    // clamp turns into 0.5.
    m_fTargetZoom = std::clamp((1.0f + 0.004f * float(delta)) * m_fZoom, 0.5f, 5.0f);
    stopAutomatic();
}

void HDRPanoramaView::cursorDrag(qint32 dx, qint32 dy)
{
    // Dividing by the root of the zoom slows the turn in an enlarged view: at zoom 4 the speed is
    // halved. At zoom 1 a dx of 150 gives 0.01. Each drag replaces the speed and does not add to
    // it.
    const float s = std::sqrt(m_fZoom);
    m_fYawSpeed = float(m_bMouseHorizontalInvert ? -dx : dx) / 15000.0f / s;
    m_fPitchSpeed = float(m_bMouseVerticalInvert ? dy : -dy) / 7500.0f / s;
    stopAutomatic();
}

void HDRPanoramaView::done(int result)
{
    // Ends the drawing before the dialog closes. The null pointer lets showEvent delete the timer
    // again without harm.
    delete m_pTimer;
    m_pTimer = nullptr;
    HDRInfoDialog::done(result);
}

void HDRPanoramaView::saveSettings()
{
    if (!MP_SettingsFileWritable(settingsFile()))
        return;
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue("mousevertikalinvert", m_bMouseVerticalInvert);
    settings.setValue("mousehorizontalinvert", m_bMouseHorizontalInvert);
}

void HDRPanoramaView::loadSettings()
{
    if (!MP_SettingsFileReadable(settingsFile()))
        return;
    QSettings settings(settingsFile(), QSettings::IniFormat);
    m_bMouseVerticalInvert = settings.value("mousevertikalinvert", false).toBool();
    m_bMouseHorizontalInvert = settings.value("mousehorizontalinvert", false).toBool();
    // setChecked does not emit clicked, so loading does not write the settings back.
    m_pVerticalButton->setChecked(m_bMouseVerticalInvert);
    m_pHorizontalButton->setChecked(m_bMouseHorizontalInvert);
}

bool HDRPanoramaView::step(float p)
{
    // Settled means that zoom and both speeds are below their thresholds, no redraw is pending and
    // the flight is off. The caller then skips the whole drawing.
    if (std::fabs(m_fZoom - m_fTargetZoom) < 0.01f && std::fabs(m_fYawSpeed) < 0.0001f &&
        std::fabs(m_fPitchSpeed) < 0.0001f && !m_bRedraw && !m_bAutomatic)
        return false;
    // Speeds are given per 30 ms, so p / 30 keeps the motion equally fast whatever the frame
    // period is.
    m_fYaw += p * m_fYawSpeed / 30.0f;
    m_fPitch += p * m_fPitchSpeed / 30.0f;
    if (m_fPitch <= -kHalfPi) {
        m_fPitch = -kHalfPi;
        m_fPitchSpeed = 0.0f;
    }
    if (m_fPitch >= kHalfPi) {
        m_fPitch = kHalfPi;
        m_fPitchSpeed = 0.0f;
    }
    if (!m_bAutomatic) {
        // A period of 30 keeps 0.95 of the speed per step, so the yaw speed of 0.003 after a reset
        // falls below the 0.0001 threshold after about 67 steps.
        const float decay = 1.0f - p * 0.05f / 30.0f;
        m_fYawSpeed *= decay;
        m_fPitchSpeed *= decay;
    } else {
        m_iAutoStep += 2;
        const float n = float(m_iAutoStep);
        const float a = 1.3f * n, b = 1.2f * n;
        // The path depends on the step counter alone and overwrites the angles computed above. Its
        // pitch stays within 0.24 radians of the horizon.
        m_fYaw = kPi * std::sin(a * 0.000473f * p / 30.0f) + kPi * 0.7721f * std::cos(a * 0.000179f * p / 30.0f);
        m_fPitch = 0.12f * std::sin(b * 0.0017f * p / 30.0f) + 0.12f * std::cos(b * 0.0037f * p / 30.0f);
    }
    // Covers a tenth of the remaining distance per 30 ms: from 1.3 towards 1.0 the next value is
    // 1.27.
    m_fZoom += (m_fTargetZoom - m_fZoom) * 0.1f * p / 30.0f;
    return true;
}

void HDRPanoramaView::calcView()
{
    const double start = MP_GetTicks();
    auto* out = static_cast<ARGB32*>(MP_UI_GetTempBuffer(uint64_t(m_iViewWidth) * uint64_t(m_iViewHeight) * 4));
    if (!step(m_fFramePeriod))
        return;
    const SPanoramaSource source = s_source ? s_source() : SPanoramaSource();
    if (source.picture && source.width > 0 && source.height > 0 && out) {
        MP_UI_calcPanoramaView(m_fYaw, m_fPitch, m_fZoom, m_iViewWidth, m_iViewHeight, m_iViewWidth, source.width,
                               source.height, source.picture, out);
        // The image borrows the temporary buffer without copying it, so the pixmap has to be made
        // before the buffer is used again.
        const QImage image(reinterpret_cast<const uchar*>(out), m_iViewWidth, m_iViewHeight, m_iViewWidth * 4,
                           QImage::Format_RGB32);
        CThreadSafePixmap request(&image);
        m_pViewLabel->setPixmap(request.pixmap);
    }
    m_pViewLabel->m_fRenderTime = float(MP_GetElapsedMs(start));
    // Cleared even when there was no picture, so an empty source does not keep the view from
    // settling.
    m_bRedraw = false;
}

void HDRPanoramaView::showEvent(QShowEvent* event)
{
    // Makes step return true, because the next call must really draw to yield a usable time.
    m_bRedraw = true;
    calcView();
    // Leaves the program half the drawing time as a reserve: a frame drawn in 10 ms gives a period
    // of 16 ms.
    m_fFramePeriod = m_pViewLabel->m_fRenderTime * 1.5f + 1.0f;
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRPanoramaView::calcView);
    m_pTimer->start(int(m_fFramePeriod));
    loadSettings();
    HDRInfoDialog::showEvent(event);
}
