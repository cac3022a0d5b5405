/*
 * Plays an exposure series as a moving cross-fade between neighbouring pictures, in a dialog with
 * a large frame view and a film strip. One relative position from 0 to 1 drives it: the timer or a
 * drag on the strip changes the position, which is then turned into a pair of exposures and a
 * blend factor, and the engine renders that pair into the frame view. The labels read state and
 * frame pair straight from the player, so the pair has to be brought up to date before they are.
 * Settings made with the controls go into the state first and are then shown again by a common
 * refresh. Showing the dialog sets up the step counts and starts the timer; hiding it stops the
 * timer.
 */
#include "gui/tools/sequence_player.h"

#include "document/exposure_series.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The pixel buffer as the label's pixmap.
void ShowPixels(QLabel* label, const unsigned int* pixels, int w, int h)
{
    // The QImage refers to the caller's memory without copying it, with w * 4 bytes a row, so the
    // rows must be packed and the buffer must stay put while the image is in use.
    const QImage image(reinterpret_cast<const uchar*>(pixels), w, h, w * 4, QImage::Format_ARGB32);
    CThreadSafePixmap request(&image);
    label->setPixmap(request.pixmap);
}

// Makes room for w x h pixels and turns a failed allocation into false, so that a label skips an
// update instead of letting the exception out of an event handler.
bool Grow(Helper::CGrowingBuffer<unsigned int>& buffer, int w, int h)
{
    try {
        buffer.Resize(uint32_t(w) * uint32_t(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return buffer.Data() != nullptr;
}

QPushButton* SquareButton(QWidget* parent, int w, const char* icon, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(w, 34);
    if (icon)
        button->setIcon(GUI::ThemeIcon(icon));
    button->setToolTip(GUI::ToolTipText(tip));
    return button;
}

} // namespace

// ---------------------------------------------------------------- state

void SSequenceState::SetMode(int mode)
{
    // Modes 1 and 2 force the direction. Mode 0 runs back and forth, so it keeps the present
    // heading and just brings it to exactly 1 or -1, since Advance uses the value as a factor.
    iMode = mode;
    if (mode == 1)
        fDirection = 1.0f;
    else if (mode == 2)
        fDirection = -1.0f;
    else
        fDirection = fDirection >= 0.0f ? 1.0f : -1.0f;
}

// Maps a slider fraction linearly onto the speed range. With a range of 0.4 to 10, a fraction of
// 0.5 gives 0.4 + 9.6 * 0.5 = 5.2.
float SSequenceState::SpeedFromRelative(float r) const
{
    r = std::clamp(r, 0.0f, 1.0f);
    return std::clamp(fMinSpeed + (fMaxSpeed - fMinSpeed) * r, fMinSpeed, fMaxSpeed);
}

float SSequenceState::RelativeFromSpeed(float v) const
{
    // An empty range would divide by zero below, so it counts as the left end of the slider.
    if (fMaxSpeed <= fMinSpeed)
        return 0.0f;
    return std::clamp((std::clamp(v, fMinSpeed, fMaxSpeed) - fMinSpeed) / (fMaxSpeed - fMinSpeed), 0.0f, 1.0f);
}

bool SSequenceState::AtDefaults() const
{
    // Speed may be off by one percent of its range and the weight by 0.01, because values that
    // went through a slider need not come back exactly. Position and direction don't count as
    // settings here.
    return iMode == 0 && bEnableBlend && std::fabs(fSpeed - fDefaultSpeed) <= (fMaxSpeed - fMinSpeed) * 0.01f &&
           std::fabs(fWeightBlend - 0.75f) <= 0.01f;
}

// Derives the speed range from the number of exposures, so that long series can run faster. Five
// exposures give b = 2, hence a range of 0.4 to 10 and a default of 2; two give b = 0.8, where the
// lower limits take hold and the range is 0.2 to 5.
void SSequenceState::InitForCount(int n)
{
    if (n < 2) {
        *this = SSequenceState();
        return;
    }
    const float b = float(n) / 2.5f;
    fMinSpeed = std::clamp(b * 0.2f, 0.2f, 1.0f);
    fMaxSpeed = std::clamp(b * 5.0f, 5.0f, 500.0f);
    fDefaultSpeed = std::clamp(b, fMinSpeed, fMaxSpeed);
    // 0.2 is the smallest value the minimum speed can take above, so anything less means that no
    // speed was chosen yet. A chosen speed survives and is only clamped to the new range.
    if (fSpeed < 0.2f)
        fSpeed = fDefaultSpeed;
    fSpeed = std::clamp(fSpeed, fMinSpeed, fMaxSpeed);
}

// Needs n of at least 1, as n - 1 would wrap around for 0. For the last exposure both indices
// become n - 1, which SetPosition recognises as having no successor.
void SSequenceFramePos::SetFramePair(unsigned i, unsigned n)
{
    uFirst = std::min(i, n - 1);
    uSecond = std::min(i + 1, n - 1);
}

// Splits the position into a pair of neighbours and a blend factor, with 255 steps from one
// exposure to the next. For three exposures uSteps is 511: x = 0.25 gives step 127, the pair 0 and
// 1 and a blend of 127 / 256, while x = 0.5 gives step 255, the pair 1 and 2 and a blend of 0.
void SSequenceFramePos::SetPosition(float x, unsigned n)
{
    // With fewer than two exposures or before InitForSeries has set the step count there is no
    // pair to form, and the old values stay.
    if (n < 2 || uSteps == 0)
        return;
    const float scaled = std::clamp(x * float(uSteps), 0.0f, float(uSteps));
    const unsigned s = std::min(unsigned(scaled), uSteps);
    SetFramePair(s / 255, n);
    if (uFirst < uSecond) {
        fBlend = float(s % 255) / 256.0f;
    } else {
        // At the end of the range the index reaches the last exposure, which has no successor. The
        // last real pair with full blend shows the same picture and keeps uFirst below uSecond,
        // which the drawing code and OnSequencePosRel demand.
        SetFramePair(n - 2, n);
        fBlend = 1.0f;
    }
}

// ---------------------------------------------------------------- frame view

CSequenceImageLabel::CSequenceImageLabel(CSequencePlayer* player) : GUI::CBaseLabel(player), m_pPlayer(player)
{
    SetBorder(3);
    setMouseTracking(true);
}

CSequenceImageLabel::~CSequenceImageLabel() = default;

// Renders the current pair at the size it has on screen. Every early return leaves the label's
// previous pixmap in place, though m_rPixmap may already hold the new rectangle.
void CSequenceImageLabel::UpdateFrame()
{
    m_rPixmap = QRectF();
    const QRectF inner = GetInnerRect();
    if (inner.isEmpty())
        return;
    const QSize series = CSequencePlayer::SeriesSize();
    // The picture is fitted into the inner area with the aspect of the series and centred there;
    // without a series size it fills the whole area.
    const QSizeF frame = series.isEmpty() ? inner.size() : GUI::InscribeAspectF(inner.size(), QSizeF(series));
    m_rPixmap = QRectF(inner.left() + (inner.width() - frame.width()) / 2,
                       inner.top() + (inner.height() - frame.height()) / 2, frame.width(), frame.height());
    const int w = int(frame.width()), h = int(frame.height());
    if (w <= 0 || h <= 0 || !Grow(m_aPixels, w, h))
        return;
    const SSequenceFramePos& f = m_pPlayer->m_sFrames;
    const unsigned n = unsigned(CSequencePlayer::ExposureCount());
    CExposureSeries* s = g_pExposureSeries;
    // Rejects a pair that was not set yet or that points past the end of a series that has become
    // shorter, before the indices are used to fetch pictures.
    if (!s || !(f.uFirst < f.uSecond && f.uSecond < n))
        return;
    const int a = int(f.uFirst), b = int(f.uSecond);
    const RGB48* pictureA = s->GetExposureImage(a);
    const RGB48* pictureB = s->GetExposureImage(b);
    const uint16_t* weightsA = s->GetExposureWeightMap(a);
    const uint16_t* weightsB = s->GetExposureWeightMap(b);
    const int16_t* editsA = s->GetExposureManualWeightMap(a);
    const int16_t* editsB = s->GetExposureManualWeightMap(b);
    // The engine call takes picture, weights and manual edits of both exposures, so one missing
    // array is enough to skip the frame.
    if (!pictureA || !pictureB || !weightsA || !weightsB || !editsA || !editsB)
        return;
    // A result of 0 counts as success; with any other the half-finished buffer is not shown.
    if (MP_UI_calcSequenceFrame(series.width(), series.height(), reinterpret_cast<const uint16_t*>(pictureA),
                                weightsA, editsA, reinterpret_cast<const uint16_t*>(pictureB), weightsB, editsB, w,
                                h, reinterpret_cast<ARGB32*>(m_aPixels.Data()), f.fBlend,
                                m_pPlayer->m_sState.fWeightBlend, 1, m_pPlayer->m_sState.bEnableBlend ? 1 : 0) == 0)
        ShowPixels(this, m_aPixels.Data(), w, h);
}

void CSequenceImageLabel::OnShowFileName(bool show)
{
    // Both this label's own enter and leave events and those of the film strip end up here, so an
    // unchanged state must not cost a repaint.
    if (show == m_bShowFileName)
        return;
    m_bShowFileName = show;
    repaint();
}

void CSequenceImageLabel::enterEvent(QEnterEvent* event)
{
    GUI::CBaseLabel::enterEvent(event);
    OnShowFileName(true);
}

void CSequenceImageLabel::leaveEvent(QEvent* event)
{
    GUI::CBaseLabel::leaveEvent(event);
    OnShowFileName(false);
}

void CSequenceImageLabel::DrawFileName(QPainter& painter)
{
    const SSequenceFramePos& f = m_pPlayer->m_sFrames;
    const unsigned n = unsigned(CSequencePlayer::ExposureCount());
    if (!g_pExposureSeries || !(f.uFirst < f.uSecond && f.uSecond < n))
        return;
    // Names the exposure that dominates the mix: at a blend of 127 / 256 still the first, from 0.5
    // on the second.
    const QString name = g_pExposureSeries->GetExposureFileName(int(f.fBlend < 0.5f ? f.uFirst : f.uSecond));
    painter.setFont(QFont("Arial", 16));
    const QRect box = contentsRect().adjusted(16, 16, -16, -16);
    // The dark copy, shifted by one pixel, goes first and serves as a shadow that keeps the white
    // text readable on bright pictures.
    painter.setPen(QColor(0x2E, 0x2E, 0x2E));
    painter.drawText(box.translated(1, 1), Qt::AlignHCenter | Qt::AlignBottom, name);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, name);
}

void CSequenceImageLabel::paintEvent(QPaintEvent*)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    // Frame and picture replace what lies below, alpha included. The text needs SourceOver again,
    // or the transparent parts of its smoothed edges would overwrite the picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawFrame(painter);
    if (m_rPixmap.width() > 0 && m_rPixmap.height() > 0)
        painter.drawPixmap(m_rPixmap, picture, QRectF(picture.rect()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_bShowFileName)
        DrawFileName(painter);
}

// ---------------------------------------------------------------- film strip

CSequenceTimelineLabel::CSequenceTimelineLabel(CSequencePlayer* player)
    : GUI::CBaseLabel(player), m_pPlayer(player)
{
    SetBorder(3);
}

CSequenceTimelineLabel::~CSequenceTimelineLabel() = default;

// Renders the strip when it has been marked as outdated and repaints in any case, because the
// position line drawn in paintEvent moves far more often than the pictures change.
void CSequenceTimelineLabel::UpdateTimeline()
{
    m_rPixmap = QRectF();
    const QRectF inner = GetInnerRect();
    if (inner.isEmpty())
        return;
    m_rPixmap = inner;
    const int w = int(inner.width()), h = int(inner.height());
    if (!Grow(m_aPixels, w, h))
        return;
    if (m_bNeedsUpdate) {
        const int n = CSequencePlayer::ExposureCount();
        CExposureSeries* s = g_pExposureSeries;
        if (n > 1 && s) {
            // Room for three pictures: a longer series shows its first three.
            const uint16_t* pictures[3] = {};
            const int count = std::min(n, 3);
            // A single missing picture cancels the whole strip, since the engine gets the array
            // together with the full count.
            bool complete = true;
            for (int i = 0; i < count; ++i) {
                pictures[i] = reinterpret_cast<const uint16_t*>(s->GetExposureImage(i));
                complete = complete && pictures[i];
            }
            const QSize series = CSequencePlayer::SeriesSize();
            if (complete &&
                MP_UI_calcSequenceFrames(series.width(), series.height(), w, h, count, pictures,
                                         reinterpret_cast<ARGB32*>(m_aPixels.Data()),
                                         m_pPlayer->m_sState.bEnableBlend ? 1 : 0) == 0)
                ShowPixels(this, m_aPixels.Data(), w, h);
        }
        // The mark is cleared even if nothing could be rendered, so a failure is not tried again
        // on each timer tick but on the next SigUpdateTimeline. The early returns above leave it
        // set.
        m_bNeedsUpdate = false;
    }
    repaint();
}

void CSequenceTimelineLabel::OnUpdateTimeline() { m_bNeedsUpdate = true; }

double CSequenceTimelineLabel::PositionX() const
{
    // -1 tells paintEvent that there is no strip to draw a line on.
    if (m_rPixmap.isEmpty())
        return -1.0;
    const double x = m_rPixmap.left() + m_rPixmap.width() * double(m_pPlayer->m_sState.fPosition);
    return std::clamp(x, m_rPixmap.left(), m_rPixmap.left() + m_rPixmap.width());
}

// Inverse of PositionX. Points left or right of the strip yield 0 or 1, so a drag that leaves the
// strip rests at its end.
float CSequenceTimelineLabel::RelativeFromPoint(const QPointF& point) const
{
    if (m_rPixmap.isEmpty())
        return 0.0f;
    return float(std::clamp((point.x() - m_rPixmap.left()) / m_rPixmap.width(), 0.0, 1.0));
}

bool CSequenceTimelineLabel::HitTest(const QPoint& point) const { return m_rPixmap.toRect().contains(point); }

void CSequenceTimelineLabel::mousePressEvent(QMouseEvent* event)
{
    GUI::CBaseLabel::mousePressEvent(event);
    if (HitTest(event->position().toPoint())) {
        // A drag has to begin on the strip, but moves are then reported wherever the pointer goes.
        // While the flag is set, OnTimer doesn't advance the position, so playback doesn't pull
        // against the mouse.
        m_bDragging = true;
        emit SigSequencePosRel(RelativeFromPoint(event->position()));
    }
}

void CSequenceTimelineLabel::mouseMoveEvent(QMouseEvent* event)
{
    GUI::CBaseLabel::mouseMoveEvent(event);
    if (m_bDragging)
        emit SigSequencePosRel(RelativeFromPoint(event->position()));
}

void CSequenceTimelineLabel::mouseReleaseEvent(QMouseEvent* event)
{
    GUI::CBaseLabel::mouseReleaseEvent(event);
    m_bDragging = false;
}

void CSequenceTimelineLabel::enterEvent(QEnterEvent* event)
{
    GUI::CBaseLabel::enterEvent(event);
    // Hovering over the strip shows the file name in the frame view, so it can be read while
    // dragging.
    emit SigShowFileName(true);
}

void CSequenceTimelineLabel::leaveEvent(QEvent* event)
{
    GUI::CBaseLabel::leaveEvent(event);
    emit SigShowFileName(false);
}

void CSequenceTimelineLabel::paintEvent(QPaintEvent*)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawFrame(painter);
    painter.drawPixmap(m_rPixmap, picture, QRectF(picture.rect()));
    const double x = PositionX();
    if (x >= 0.0) {
        painter.setPen(QPen(Qt::white));
        painter.drawLine(QPointF(x, m_rPixmap.top()), QPointF(x, m_rPixmap.top() + m_rPixmap.height()));
    }
}

// ---------------------------------------------------------------- the player

CSequencePlayer::CSequencePlayer(QWidget* parent) : QDialog(parent)
{
    // The frame view takes half the screen in each direction and the strip a tenth of the view's
    // height. Without a primary screen, 1600 x 1000 is assumed, which gives 800 x 500 and 800 x
    // 50.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1600, 1000);
    m_iLabelWidth = screen.width() / 2;
    m_iLabelHeight = screen.height() / 2;
    setWindowTitle(tr("Sequence Player"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto spacer = [] { return new QSpacerItem(0, 34, QSizePolicy::Expanding, QSizePolicy::Fixed); };
    auto* row1 = new QHBoxLayout;
    row1->addItem(spacer());
    m_pBlendButton = SquareButton(this, 34, "SequenceEnableBlend", tr("tooltip Sequence Player Window Enable Image Blend"));
    m_pBlendButton->setCheckable(true);
    row1->addWidget(m_pBlendButton, 0, Qt::AlignCenter);
    row1->addSpacing(34);
    m_pWeightSlider = new HDRSlider(this, tr("Gewichtung"), tr("-"), tr("+"), QString(), 0, 100, 5, 1, true,
                                    "stop:0 #3f3f3f, stop:1 #dfdfdf", true);
    m_pWeightSlider->setFixedWidth(136);
    m_pWeightSlider->setSpinBoxVisible(false);
    // The same 0.75 stands in AtDefaults and OnDefault; the three must agree, or a reset by double
    // click would not count as default.
    m_pWeightSlider->setDefaultValueRelativeRounded(0.75f);
    m_pWeightSlider->setResetOnDoubleClick(true);
    m_pWeightSlider->setToolTip(GUI::ToolTipText(tr("tooltip Sequence Player Window Weight Blend")));
    row1->addWidget(m_pWeightSlider);
    row1->addItem(spacer());
    layout->addLayout(row1);

    m_pImageLabel = new CSequenceImageLabel(this);
    m_pImageLabel->setFixedSize(m_iLabelWidth, m_iLabelHeight);
    layout->addWidget(m_pImageLabel);

    auto* row2 = new QHBoxLayout;
    row2->addItem(spacer());
    m_pModeGroup = new QButtonGroup(this);
    m_pModeGroup->setExclusive(true);
    const char* modeIcons[3] = {"SequenceFlipFlop", "SequenceForward", "SequenceBackward"};
    const QString modeTips[3] = {tr("tooltip Sequence Player Window Mode PingPong"),
                                 tr("tooltip Sequence Player Window Mode Forward"),
                                 tr("tooltip Sequence Player Window Mode Backward")};
    for (int i = 0; i < 3; ++i) {
        m_pModeButtons[i] = SquareButton(this, 34, modeIcons[i], modeTips[i]);
        m_pModeButtons[i]->setCheckable(true);
        // The button ids are the mode numbers that SetMode and Advance work with: 0 back and
        // forth, 1 forward, 2 backward. The order of icons and tips must match them.
        m_pModeGroup->addButton(m_pModeButtons[i], i);
        row2->addWidget(m_pModeButtons[i], 0, Qt::AlignLeft);
    }
    row2->addSpacing(34);
    m_pPlayButton = SquareButton(this, 68, "SequencePlay", tr("tooltip Sequence Player Window Play Pause"));
    row2->addWidget(m_pPlayButton, 0, Qt::AlignCenter);
    row2->addSpacing(34);
    m_pSpeedSlider = new HDRSlider(this, tr("Geschwindigkeit"), tr("-"), tr("+"), QString(), 0, 100, 5, 1, true,
                                   "stop:0 #3f3f3f, stop:1 #dfdfdf", true);
    m_pSpeedSlider->setFixedWidth(136);
    m_pSpeedSlider->setSpinBoxVisible(false);
    m_pSpeedSlider->setToolTip(GUI::ToolTipText(tr("tooltip Sequence Player Window Speed")));
    row2->addWidget(m_pSpeedSlider);
    row2->addItem(spacer());
    layout->addLayout(row2);

    m_pTimelineLabel = new CSequenceTimelineLabel(this);
    m_pTimelineLabel->setFixedSize(m_iLabelWidth, m_iLabelHeight / 10);
    layout->addWidget(m_pTimelineLabel);

    layout->addSpacing(17);
    auto* row3 = new QHBoxLayout;
    m_pDefaultButton = SquareButton(this, 76, "SetDefault", tr("tooltip Sequence Player Window Defaults"));
    row3->addWidget(m_pDefaultButton, 0, Qt::AlignLeft);
    m_pCloseButton = SquareButton(this, 76, nullptr, tr("tooltip Sequence Player Window Close"));
    m_pCloseButton->setText(tr("Schließen"));
    m_pCloseButton->setFixedWidth(std::max(76, m_pCloseButton->sizeHint().width()));
    row3->addWidget(m_pCloseButton, 0, Qt::AlignRight);
    layout->addLayout(row3);

    m_pTimer = new QTimer(this);
    // toggled also fires when code changes the check state, which is why UpdateControls blocks it.
    // idPressed of the mode group reports presses by the user, so checking a mode button there
    // needs no blocker.
    connect(m_pBlendButton, &QPushButton::toggled, this, &CSequencePlayer::OnEnableImageBlend);
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnWeightBlendUpdated);
    connect(m_pModeGroup, &QButtonGroup::idPressed, this, &CSequencePlayer::OnModeChanged);
    connect(m_pPlayButton, &QPushButton::clicked, this, &CSequencePlayer::OnPlay);
    connect(m_pSpeedSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnSpeedUpdated);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &CSequencePlayer::OnDefault);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CSequencePlayer::OnFinish);
    connect(m_pTimer, &QTimer::timeout, this, &CSequencePlayer::OnTimer);
    connect(this, &CSequencePlayer::SigUpdateTimeline, m_pTimelineLabel, &CSequenceTimelineLabel::OnUpdateTimeline);
    connect(m_pTimelineLabel, &CSequenceTimelineLabel::SigShowFileName, m_pImageLabel,
            &CSequenceImageLabel::OnShowFileName);
    connect(m_pTimelineLabel, &CSequenceTimelineLabel::SigSequencePosRel, this, &CSequencePlayer::OnSequencePosRel);
    Reset();
}

CSequencePlayer::~CSequencePlayer() = default;

int CSequencePlayer::ExposureCount() { return g_pExposureSeries ? g_pExposureSeries->GetExposureCount() : 0; }

QSize CSequencePlayer::SeriesSize()
{
    if (!g_pExposureSeries)
        return QSize();
    return QSize(g_pExposureSeries->CurrentWidth(), g_pExposureSeries->CurrentHeight());
}

// Puts the data back to its initial values without touching labels or controls; those follow with
// the next Refresh.
void CSequencePlayer::Reset()
{
    m_sState = SSequenceState();
    m_bPlaying = false;
    m_fFrameTimeMs = 0.0f;
    m_sFrames = SSequenceFramePos();
}

void CSequencePlayer::Refresh()
{
    // The frame pair comes first because UpdateFrame renders from it.
    m_sFrames.SetPosition(m_sState.fPosition, unsigned(ExposureCount()));
    m_pImageLabel->UpdateFrame();
    m_pTimelineLabel->UpdateTimeline();
    UpdateControls();
}

void CSequencePlayer::UpdateControls()
{
    {
        const QSignalBlocker block(m_pBlendButton);
        m_pBlendButton->setChecked(m_sState.bEnableBlend);
    }
    {
        // Setting the sliders must not run their handlers, which would write the slider's value
        // back over the more exact one in the state and start another refresh.
        const QSignalBlocker weight(m_pWeightSlider), speed(m_pSpeedSlider);
        m_pWeightSlider->setValueRelativeRounded(m_sState.fWeightBlend);
        m_pSpeedSlider->setValueRelativeRounded(m_sState.RelativeFromSpeed(m_sState.fSpeed));
    }
    if (m_sState.iMode >= 0 && m_sState.iMode < 3)
        m_pModeButtons[m_sState.iMode]->setChecked(true);
    m_pDefaultButton->setEnabled(!m_sState.AtDefaults());
}

// Sets up speeds and steps for the loaded series; with fewer than two exposures there is nothing
// to play and all stays as it is.
void CSequencePlayer::InitForSeries()
{
    const int n = ExposureCount();
    if (n <= 1)
        return;
    m_sState.InitForCount(n);
    m_pSpeedSlider->setDefaultValueRelativeRounded(m_sState.RelativeFromSpeed(m_sState.fDefaultSpeed));
    m_sFrames.uFirst = m_sFrames.uSecond = 0;
    m_sFrames.fBlend = 0.0f;
    // 255 steps for each gap between neighbours plus one for the end point: five exposures give 4
    // * 255 + 1 = 1021.
    m_sFrames.uSteps = unsigned(n - 1) * 255u + 1u;
    // Share of the whole range covered in a millisecond at speed 1. Five exposures give 0.0002; at
    // their default speed of 2 that is 0.0004, so one pass takes 2.5 seconds. As the default speed
    // grows with the count, the time stays the same for longer series until the speed limit is
    // reached.
    m_sFrames.fStepPerMs = (1.0f / float(n)) * 0.001f;
    Refresh();
    // This marks the strip as outdated after Refresh has already run, so it is rendered by the
    // next UpdateTimeline: the second Refresh in showEvent or a timer tick.
    emit SigUpdateTimeline();
}

void CSequencePlayer::OnPlay()
{
    m_bPlaying = !m_bPlaying;
    if (m_bPlaying)
        m_dLastTicks = MP_GetTicks();
    Refresh();
}

void CSequencePlayer::OnEnableImageBlend(bool on)
{
    m_sState.bEnableBlend = on;
    Refresh();
    // The strip is rendered with the blend setting too, so it has to be marked as outdated; the
    // next timer tick renders it.
    emit SigUpdateTimeline();
}

void CSequencePlayer::OnWeightBlendUpdated()
{
    m_sState.fWeightBlend = m_pWeightSlider->getValueRelativeClamped();
    Refresh();
}

void CSequencePlayer::OnModeChanged(int id)
{
    if (id >= 0 && id < 3)
        m_sState.SetMode(id);
    Refresh();
}

void CSequencePlayer::OnSpeedUpdated()
{
    m_sState.fSpeed = m_sState.SpeedFromRelative(m_pSpeedSlider->getValueRelativeClamped());
    Refresh();
}

void CSequencePlayer::OnDefault()
{
    m_sState.bEnableBlend = true;
    m_sState.fSpeed = m_sState.fDefaultSpeed;
    m_sState.iMode = 0;
    m_sState.fWeightBlend = 0.75f;
    // Position and play state are left alone, and the heading is kept, as in SetMode(0).
    m_sState.fDirection = m_sState.fDirection >= 0.0f ? 1.0f : -1.0f;
    Refresh();
}

void CSequencePlayer::OnSequencePosRel(float fraction)
{
    const unsigned n = unsigned(ExposureCount());
    // Without a valid frame pair there is nothing to seek in. The new position shows up with the
    // following timer ticks, so no refresh is needed here.
    if (m_sFrames.uFirst < m_sFrames.uSecond && m_sFrames.uSecond < n)
        m_sState.fPosition = std::clamp(fraction, 0.0f, 1.0f);
}

void CSequencePlayer::OnFinish() { accept(); }

// Moves the position by the elapsed time and deals with the ends. Mode 0 turns round there, the
// others jump to the opposite end. A step to 1.004 leaves position 1 and direction -1 in mode 0,
// but position 0 in mode 1; the overshoot is dropped.
void CSequencePlayer::Advance(float elapsedMs)
{
    float p = m_sFrames.fStepPerMs * m_sState.fSpeed * elapsedMs * m_sState.fDirection + m_sState.fPosition;
    if (p > 1.0f) {
        if (m_sState.iMode == 0)
            m_sState.fDirection = -1.0f;
        else
            p = 0.0f;
    } else if (p < 0.0f) {
        if (m_sState.iMode == 0)
            m_sState.fDirection = 1.0f;
        else
            p = 1.0f;
    }
    m_sState.fPosition = std::clamp(p, 0.0f, 1.0f);
}

void CSequencePlayer::OnTimer()
{
    if (!isVisible())
        return;
    // The clock is read and restarted on every visible tick, also when paused or dragging, so that
    // playback resumes without a jump.
    const float elapsed = float(MP_GetElapsedMs(m_dLastTicks));
    m_dLastTicks = MP_GetTicks();
    if (m_bPlaying && !m_pTimelineLabel->m_bDragging)
        Advance(elapsed);
    bool due = false;
    m_fFrameTimeMs += elapsed;
    if (m_fFrameTimeMs >= 50.0f) {
        // The timer ticks about every 10 ms, but the costly frame is rendered once per 50 ms. The
        // remainder is carried over: at 57 ms a frame is due and 7 ms count towards the next.
        m_fFrameTimeMs = std::max(0.0f, m_fFrameTimeMs - 50.0f);
        due = true;
    }
    // Runs even when paused, so that a position set by dragging reaches the frame view.
    m_sFrames.SetPosition(m_sState.fPosition, unsigned(ExposureCount()));
    if (due)
        m_pImageLabel->UpdateFrame();
    m_pTimelineLabel->UpdateTimeline();
}

void CSequencePlayer::showEvent(QShowEvent* event)
{
    // Each showing starts paused with fresh frame data, while position and settings in the state
    // are kept. The frame data must be cleared before InitForSeries fills it.
    m_fFrameTimeMs = 0.0f;
    m_bPlaying = false;
    m_sFrames = SSequenceFramePos();
    InitForSeries();
    Refresh();
    // Taken after the rendering above, so that its duration doesn't count as elapsed time on the
    // first tick.
    m_dLastTicks = MP_GetTicks();
    m_pTimer->start(10);
    setFocus();
    QDialog::showEvent(event);
}

void CSequencePlayer::hideEvent(QHideEvent* event)
{
    m_pTimer->stop();
    QDialog::hideEvent(event);
}
