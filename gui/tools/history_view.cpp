/*
 * Shows the saved history entries as a gliding row of thumbnails with reflections and lets the
 * user pick one. Entry files are read once into an image and a project list, filtered by age, and
 * each list keeps its own position, target and last index. Buttons, dragging and clicks change
 * only the target; a timer runs calcView, which moves the position towards it, draws the frame and
 * notes the entry under the mouse. A double click takes over that noted path and closes the
 * dialog. The timer lives from showEvent to done.
 */
#include "gui/tools/history_view.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/global_state.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Shared by all views. Each reader is tested before it is called, so the view also works with none
// set and then simply finds no entries.
SHistoryReaders HDRHistoryView::s_readers;

historyviewQScrollArea::historyviewQScrollArea(QWidget* parent) : GUI::CAnimatedViewArea(parent) {}
historyviewQScrollArea::~historyviewQScrollArea() = default;
historyviewQLabel::historyviewQLabel(QWidget* parent) : GUI::CAnimatedViewLabel(parent) {}
historyviewQLabel::~historyviewQLabel() = default;

QSize HDRHistoryView::ViewSize(int sw, int sh)
{
    // f is the width in percent of the screen width, and the height is 45 percent of that width. A
    // 1600 x 1000 screen gives 1120 x 504. On 1920 x 600 f drops to 50 and gives 960 x 432, as 432
    // + 160 is the first sum below 600. At 20 percent the shrinking stops even if the height still
    // does not fit.
    int f = 70;
    const auto size = [&] { return QSize(int(int64_t(sw) * f / 100), std::max(2, int(int64_t(sw) * f * 45 / 10000))); };
    QSize s = size();
    // Room for the two button rows and the title bar.
    while (s.height() + 160 >= sh && f > 20) {
        f -= 5;
        s = size();
    }
    return s;
}

// Maps an entry to its picture beside it, for example hist0012.ini to image0012.png. Only the file
// name is changed, so a folder whose name contains "hist" stays intact.
QString HDRHistoryView::ThumbnailPath(const QString& entryPath)
{
    const QFileInfo info(entryPath);
    QString name = info.fileName();
    name.replace(QLatin1String("hist"), QLatin1String("image"));
    name.replace(QLatin1String(".ini"), QLatin1String(".png"));
    const QString folder = entryPath.left(entryPath.size() - info.fileName().size());
    return folder + name;
}

// The cases follow the order of the items put into the combo box by the constructor and must be
// changed together with them. Any other index, including the -1 of a combo box without a
// selection, means all entries.
int HDRHistoryView::DaysBackForIndex(int index)
{
    switch (index) {
    case 0: return 0;
    case 1: return 7;
    case 2: return 30;
    case 3: return 90;
    case 4: return 365;
    default: return kAllDays;
    }
}

// Allows about 14 pixels per character. At W = 1120 names of up to 80 characters stay whole;
// longer ones keep 1120 / 28 - 2 = 38 characters at each end, which preserves the file extension
// of a path.
QString HDRHistoryView::ShortenedName(const QString& name, int W)
{
    if (W / 14 >= name.size())
        return name;
    const int keep = std::max(3, W / 28 - 2);
    return name.left(keep) + QStringLiteral(" ... ") + name.right(keep);
}

HDRHistoryView::HDRHistoryView(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("HDRhistoryview"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1600, 1000);
    const QSize view = ViewSize(screenSize.width(), screenSize.height());
    m_iViewWidth = view.width();
    m_iViewHeight = std::max(2, view.height());
    setWindowTitle(tr("History"));

    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    const auto button = [this](const QString& text, const QString& tip, bool checkable) {
        auto* b = new QPushButton(text, this);
        b->setCheckable(checkable);
        b->setFixedHeight(34);
        b->setMinimumWidth(std::max(40, b->sizeHint().width()));
        b->setToolTip(GUI::ToolTipText(tip));
        return b;
    };
    auto* top = new QHBoxLayout;
    m_pImageButton = button(tr("Bilder"), tr("tooltip History Bilder"), true);
    m_pProjectButton = button(tr("Projekte"), tr("tooltip History Projekte"), true);
    m_pImageButton->setChecked(true);
    m_pDaysBackCombo = new QComboBox(this);
    m_pDaysBackCombo->addItems({tr("Heute"), tr("Letzte 7 Tage"), tr("Letzte 30 Tage"), tr("Letzte 90 Tage"),
                                tr("Letztes Jahr"), tr("Alle Einträge")});
    // Set before the signal is connected further down, so choosing the default does not start a
    // refresh while the other widgets are still missing.
    m_pDaysBackCombo->setCurrentIndex(5);
    m_pDaysBackCombo->setFixedHeight(34);
    m_pDaysBackCombo->setToolTip(GUI::ToolTipText(tr("tooltip History Zeitraum")));
    m_pAutoButton = button(tr("Automatisch"), tr("tooltip History Automatisch"), true);
    top->addWidget(m_pImageButton);
    top->addWidget(m_pProjectButton);
    top->addStretch(1);
    top->addWidget(m_pDaysBackCombo);
    top->addWidget(m_pAutoButton);
    column->addLayout(top);

    m_pViewArea = new historyviewQScrollArea(this);
    m_pViewArea->setAlignment(Qt::AlignCenter);
    m_pViewArea->setCursor(g_CursorOpenHand);
    m_pViewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pViewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pViewArea->setFrameShape(QFrame::NoFrame);
    m_pViewArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pViewArea->setMouseTracking(true);
    // Created without a parent because setWidget below hands the label over to the scroll area.
    m_pViewLabel = new historyviewQLabel;
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pViewLabel->setMouseTracking(true);
    m_pViewArea->setWidget(m_pViewLabel);
    column->addWidget(m_pViewArea);
    setScrollingPart(m_pViewArea);

    auto* bottom = new QHBoxLayout;
    m_pStartButton = button(QStringLiteral("|<"), tr("tooltip History Anfang"), false);
    m_pPreviousPageButton = button(QStringLiteral("<<"), tr("tooltip History Seite zurück"), false);
    m_pPreviousButton = button(QStringLiteral("<"), tr("tooltip History zurück"), false);
    m_pNextButton = button(QStringLiteral(">"), tr("tooltip History vor"), false);
    m_pNextPageButton = button(QStringLiteral(">>"), tr("tooltip History Seite vor"), false);
    m_pEndButton = button(QStringLiteral(">|"), tr("tooltip History Ende"), false);
    m_pClearButton = button(tr("History löschen"), tr("tooltip History löschen"), false);
    m_pExitButton = button(tr("Schließen"), tr("tooltip History schließen"), false);
    for (QPushButton* b : {m_pStartButton, m_pPreviousPageButton, m_pPreviousButton, m_pNextButton,
                           m_pNextPageButton, m_pEndButton})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(m_pClearButton);
    bottom->addWidget(m_pExitButton);
    column->addLayout(bottom);

    connect(m_pImageButton, &QPushButton::clicked, this, &HDRHistoryView::imageButtonClicked);
    connect(m_pProjectButton, &QPushButton::clicked, this, &HDRHistoryView::projectButtonClicked);
    connect(m_pDaysBackCombo, &QComboBox::currentIndexChanged, this, &HDRHistoryView::daysBackIndexChanged);
    connect(m_pClearButton, &QPushButton::clicked, this, &HDRHistoryView::clearClicked);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRHistoryView::exitClicked);
    connect(m_pStartButton, &QPushButton::clicked, this, &HDRHistoryView::toStart);
    connect(m_pPreviousPageButton, &QPushButton::clicked, this, &HDRHistoryView::previousPage);
    connect(m_pPreviousButton, &QPushButton::clicked, this, &HDRHistoryView::toPrev);
    connect(m_pNextButton, &QPushButton::clicked, this, &HDRHistoryView::toNext);
    connect(m_pNextPageButton, &QPushButton::clicked, this, &HDRHistoryView::nextPage);
    connect(m_pEndButton, &QPushButton::clicked, this, &HDRHistoryView::toEnd);
    connect(m_pViewArea, &GUI::CAnimatedViewArea::doubleClick, this, &HDRHistoryView::doubleClick);
    connect(m_pViewArea, &GUI::CAnimatedViewArea::wheelZoom, this, &HDRHistoryView::wheelZoom);
    connect(m_pViewArea, &GUI::CAnimatedViewArea::cursorDrag, this, &HDRHistoryView::cursorDrag);
    connect(m_pViewArea, &GUI::CAnimatedViewArea::mousePressed, this, &HDRHistoryView::mousePressed);

    // Has to come last: it ends in refreshLists, which reads the combo box and writes the entry
    // counts onto the two kind buttons.
    readEntries();
}

HDRHistoryView::~HDRHistoryView() = default;

void HDRHistoryView::readEntries()
{
    m_slImageEntries.clear();
    m_slProjectEntries.clear();
    const QString folder = s_readers.historyPath ? s_readers.historyPath() : QString();
    if (!folder.isEmpty()) {
        QDir dir(folder);
        const QStringList names =
            dir.entryList({QStringLiteral("hist*.ini")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QString& name : names) {
            const QString path = dir.filePath(name);
            // An entry with a project path is a project, everything else an image. Without the
            // reader all entries land in the image list.
            const bool project = s_readers.projectPath && !s_readers.projectPath(path).isEmpty();
            (project ? m_slProjectEntries : m_slImageEntries) << path;
        }
    }
    daysBackIndexChanged();
}

// The answer, 0 for images and 1 for projects, is also the index into m_afPosition, m_afTarget and
// m_afLastIndex.
int HDRHistoryView::kind() const { return m_pProjectButton->isChecked() ? 1 : 0; }

const QStringList& HDRHistoryView::shownList() const
{
    return kind() == 1 ? m_slShownProjectEntries : m_slShownImageEntries;
}

// An empty list has the last index -1. The inner max lifts the upper bound to 0, since std::clamp
// requires that it is not below the lower one.
void HDRHistoryView::clampTargets()
{
    for (int k = 0; k < 2; ++k)
        m_afTarget[k] = std::clamp(m_afTarget[k], 0.0f, std::max(0.0f, m_afLastIndex[k]));
}

// Rebuilds both shown lists, whichever is visible, so that both button counts stay right. The day
// reader must count in Julian days like today does. The limit is inclusive: 0 keeps today's
// entries, 7 also those dated exactly seven days ago, and a date in the future passes every limit.
void HDRHistoryView::refreshLists(int daysBack)
{
    m_slShownImageEntries.clear();
    m_slShownProjectEntries.clear();
    const qint64 today = QDate::currentDate().toJulianDay();
    const auto day = [](const QString& path) { return s_readers.numberOfDay ? s_readers.numberOfDay(path) : 0; };
    for (const QString& entry : std::as_const(m_slImageEntries))
        if (daysBack >= today - day(entry))
            m_slShownImageEntries << entry;
    for (const QString& entry : std::as_const(m_slProjectEntries))
        if (daysBack >= today - day(entry))
            m_slShownProjectEntries << entry;
    m_afLastIndex[0] = float(m_slShownImageEntries.size() - 1);
    m_afLastIndex[1] = float(m_slShownProjectEntries.size() - 1);
    for (int k = 0; k < 2; ++k) {
        const float last = std::max(0.0f, m_afLastIndex[k]);
        // A negative position means the view has not been placed yet; the clamp below makes it 0
        // or more, so this runs once per list. It starts a quarter step before the end and glides
        // in: with 10 entries the position is 8.75 and the target 9. For an empty list both become
        // 0.
        if (m_afPosition[k] < 0.0f) {
            m_afPosition[k] = m_afLastIndex[k] - 0.25f;
            m_afTarget[k] = std::clamp(m_afPosition[k] + 0.25f, 0.0f, last);
        }
        m_afPosition[k] = std::clamp(m_afPosition[k], 0.0f, last);
        m_afTarget[k] = std::clamp(m_afTarget[k], 0.0f, last);
    }
    m_pImageButton->setText(tr("Bilder") + QString::asprintf(" (%d)", int(m_slShownImageEntries.size())));
    m_pProjectButton->setText(tr("Projekte") + QString::asprintf(" (%d)", int(m_slShownProjectEntries.size())));
}

int HDRHistoryView::findCachedImage(const QString& path) const
{
    // Unused slots have an empty path. Without the first test an empty search path would match one
    // of them.
    for (int i = 0; i < kCacheSlots; ++i)
        if (!m_astrCachePath[i].isEmpty() && m_astrCachePath[i] == path)
            return i;
    return -1;
}

// Answers the slot of the picture and loads it if needed: free slots are filled first, then the
// slots are overwritten in turn. The slot number is good only until a later call reuses the slot,
// so calcView finishes with one picture before asking for the next.
int HDRHistoryView::getCachedImage(const QString& path)
{
    int slot = findCachedImage(path);
    if (slot >= 0)
        return slot;
    for (int i = 0; i < kCacheSlots && slot < 0; ++i)
        if (m_astrCachePath[i].isEmpty())
            slot = i;
    if (slot < 0) {
        slot = m_iNextCacheSlot;
        m_iNextCacheSlot = (m_iNextCacheSlot + 1) % kCacheSlots;
    }
    // A file that cannot be read leaves a null image, which is cached like any other. This avoids
    // a new attempt in every frame; calcView skips null images.
    m_aCacheImage[slot] = QImage(path);
    m_astrCachePath[slot] = path;
    return slot;
}

// ---------------------------------------------------------------- slots

void HDRHistoryView::imageButtonClicked()
{
    // Both buttons are checkable on their own, so a click on the active one has just unchecked it.
    // Setting both states here makes them behave as a pair with exactly one checked.
    m_pImageButton->setChecked(true);
    m_pProjectButton->setChecked(false);
    clampTargets();
}

void HDRHistoryView::projectButtonClicked()
{
    m_pProjectButton->setChecked(true);
    m_pImageButton->setChecked(false);
    clampTargets();
}

void HDRHistoryView::daysBackIndexChanged() { refreshLists(DaysBackForIndex(m_pDaysBackCombo->currentIndex())); }

void HDRHistoryView::clearClicked()
{
    // The question is asked only if the reader calls for it; otherwise the history is cleared at
    // once. Answering no leaves the dialog open.
    if (s_readers.safetyQuery && s_readers.safetyQuery()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("History löschen?"),
                          tr("Wollen Sie alle History Einträge endgültig löschen?"), tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.setYesDefault();
        box.exec();
        if (!box.isYesClicked())
            return;
    }
    if (s_readers.clearHistory)
        s_readers.clearHistory();
    close();
}

void HDRHistoryView::exitClicked() { close(); }

void HDRHistoryView::previousPage()
{
    // Goes back three entries from a whole target: 5 - 2.51 = 2.49 becomes 2. After a drag the
    // target may lie between entries, and 5.6 then becomes 3. Values below 0 are caught by
    // clampTargets.
    m_afTarget[kind()] = std::trunc(m_afTarget[kind()] - 2.51f);
    clampTargets();
}

void HDRHistoryView::nextPage()
{
    // Truncation lands on a whole entry: 5 becomes 8, and so does 5.6.
    m_afTarget[kind()] = std::trunc(m_afTarget[kind()] + 3.0f);
    clampTargets();
}

void HDRHistoryView::toPrev()
{
    // From 5 this gives 4.49 and so 4. From 5.6 it gives 5.09 and so 5, which first snaps a
    // half-way target to the entry before it.
    m_afTarget[kind()] = std::trunc(m_afTarget[kind()] - 0.51f);
    clampTargets();
}

void HDRHistoryView::toNext()
{
    m_afTarget[kind()] = std::trunc(m_afTarget[kind()] + 1.0f);
    clampTargets();
}

void HDRHistoryView::toStart() { m_afTarget[kind()] = 0.0f; }

// For an empty list this stores -1, which does no harm because calcView clamps the position to 0.
void HDRHistoryView::toEnd() { m_afTarget[kind()] = m_afLastIndex[kind()]; }

void HDRHistoryView::doubleClick()
{
    // The hovered path comes from the latest frame. It is empty when the mouse was over no
    // picture, and then the dialog stays open.
    m_strChosenPath = m_strHoveredPath;
    if (!m_strChosenPath.isEmpty()) {
        m_pAutoButton->setChecked(false);
        close();
    }
}

void HDRHistoryView::wheelZoom(qint32) {}

void HDRHistoryView::cursorDrag(qint32 dx, qint32)
{
    // Automatic mode rewrites the target in every frame, so the drag would have no effect while it
    // is on.
    m_pAutoButton->setChecked(false);
    // 280 pixels of dragging move the target by one entry: 280 / 350 * 1.25 = 1.
    m_afTarget[kind()] += float(dx) / 350.0f * 1.25f;
    clampTargets();
}

void HDRHistoryView::mousePressed(qint32 x, qint32 y)
{
    // Only the height decides whether the position bar was hit; the zone is the one stored by the
    // latest frame. The horizontal place is clamped below, so a press beyond either end selects
    // the first or last entry.
    if (y < m_rClickZone.top() || y > m_rClickZone.bottom())
        return;
    m_pAutoButton->setChecked(false);
    const float span = float(m_rClickZone.right() - m_rClickZone.left());
    const float f = span > 0.0f ? std::clamp(float(x - m_rClickZone.left()) / span, 0.0f, 1.0f) : 0.0f;
    // The target may fall between two entries. A press at x = 560 in a zone 1120 wide gives f =
    // 0.5, which for 11 entries is target 5 and for 10 entries 4.5.
    m_afTarget[kind()] = f * float(shownList().size() - 1);
}

void HDRHistoryView::done(int result)
{
    // Stops the frames before the dialog finishes; showEvent creates a new timer when it is shown
    // again. Clearing the pointer keeps the delete in showEvent harmless.
    delete m_pTimer;
    m_pTimer = nullptr;
    HDRInfoDialog::done(result);
}

void HDRHistoryView::showEvent(QShowEvent* event)
{
    // The calibration gets a function that draws a real frame and answers the milliseconds it
    // took. The result serves both as timer period and as time step in calcView, so the movement
    // keeps roughly the same speed on slow and fast machines.
    m_fFrameInterval = GUI::CalibrateFramePeriod([this] {
        calcView();
        return m_pViewLabel->m_fRenderTime;
    });
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRHistoryView::calcView);
    m_pTimer->start(int(m_fFrameInterval));
    HDRInfoDialog::showEvent(event);
}

// ---------------------------------------------------------------- one frame

void HDRHistoryView::calcView()
{
    const double start = MP_GetTicks();
    const int W = m_iViewWidth, H = std::max(2, m_iViewHeight);
    void* buffer = MP_UI_GetTempBuffer(uint64_t(W) * uint64_t(H) * 4);
    const int k = kind();
    const float last = m_afLastIndex[k];

    if (m_pAutoButton->isChecked()) {
        const float angle = m_fAutoPhase * 2.0f * 3.14159265f;
        // The cosine swings the target between both ends: phase 0 is the last entry, 0.5 the
        // first, 1 the last again.
        m_afTarget[k] = (std::cos(angle) + 1.0f) * 0.5f * last;
        // Dividing by the last index keeps the speed in entries per second alike for long and
        // short lists. With 30 ms frames a full swing takes about 143 frames for two entries and
        // about 1430 for eleven.
        m_fAutoPhase += (m_fFrameInterval / 30.0f * 0.007f) / std::max(1.0f, last);
        if (m_fAutoPhase > 1.0f)
            m_fAutoPhase -= 1.0f;
    }
    // Covers a tenth of the remaining distance per 30 ms, so the glide starts fast and slows down.
    // With a distance of 3 the first such step is 0.3.
    m_afPosition[k] = std::clamp(m_afPosition[k] - m_fFrameInterval * (m_afPosition[k] - m_afTarget[k]) / 30.0f * 0.1f,
                                 0.0f, std::max(0.0f, last));

    const QStringList& list = shownList();
    const float p = m_afPosition[k];
    QString hoveredPath;
    if (buffer) {
        // The image uses the temporary buffer directly instead of copying it, so it must not
        // outlive this frame.
        QImage frame(static_cast<uchar*>(buffer), W, H, W * 4, QImage::Format_RGB32);
        const int half = H / 2;
        for (int i = 0; i < H; ++i) {
            // The upper half is plain grey 23, the lower half a ramp that reaches 126 in the last
            // row at H = 504. H is at least 2, so half is never 0 here.
            const int grey = i < half ? 23 : 23 + (i - half) * 104 / half;
            const QRgb value = qRgb(grey, grey, grey);
            auto* row = reinterpret_cast<QRgb*>(frame.scanLine(i));
            std::fill(row, row + W, value);
        }
        QPainter painter(&frame);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QPoint mouse = m_pViewArea->m_currentPosition;
        int hoveredIndex = -1;
        const float frac = p - std::floor(p);
        const float c = float(W) / 2.0f;
        // Up to 11 entries are visited, though those three or more steps out are hardly visible.
        // Their thumbnails are thereby already loaded when they move towards the middle.
        for (int step = -5; step <= 5; ++step) {
            const int index = int(p) + step;
            if (index < 0 || index >= list.size())
                continue;
            const QImage& thumbnail = m_aCacheImage[getCachedImage(ThumbnailPath(list[index]))];
            // Neighbours lie W / 6 apart. With W = 1200 and p = 4.25, entry 4 is at 600 - 50 = 550
            // and entry 5 at 750.
            const float x = c + (float(step) - frac) * float(W) / 6.0f;
            const float d = x - c;
            // t is 1 in the middle, 0 at the left and right border and negative beyond; it drives
            // spacing, height, size and opacity. For d = 150 and W = 1200 it is 1 - 22500 / 360000
            // = 0.9375, and xs then pushes the picture outwards from 750 to about 820.
            const float t = 1.0f - d * d / (float(W) * c * 0.5f);
            const float xs = x + d * t * 0.5f;
            const float y = t * float(H) * 0.15f + float(H) * 0.5f;
            if (thumbnail.isNull())
                continue;
            // Evens out the visual weight of different shapes: 4:3 gives 1, a 16:9 picture about
            // 0.93 and an upright 3:4 one about 1.15.
            const float a =
                std::clamp(std::pow(1.3333334f / (float(thumbnail.width()) / float(thumbnail.height())), 0.25f), 0.5f, 1.5f);
            // The lower limit matters because t, and with it the product, is zero or negative at
            // and beyond the border. The max calls below then still yield a picture of at least
            // one pixel.
            const float s = std::clamp(a * 2.59f * t * float(W) / 3000.0f, 0.001f, 999.0f);
            float opacity = 0.75f - (1.0f - t) * 0.7f;
            const QImage scaled = thumbnail.scaled(std::max(1, int(float(thumbnail.width()) * s)),
                                                   std::max(1, int(float(thumbnail.height()) * s)),
                                                   Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const int sw = scaled.width(), sh = scaled.height();
            // y is the bottom edge of the picture, so the hit area extends upwards from it. Where
            // pictures overlap, the later one wins, which is also the one drawn on top.
            if (mouse.x() >= int(xs - float(sw) / 2.0f) && mouse.x() < int(xs + float(sw) / 2.0f) &&
                mouse.y() >= int(y - float(sh)) && mouse.y() < int(y)) {
                hoveredIndex = index;
                hoveredPath = list[index];
                opacity = 1.0f;
            }
            painter.setOpacity(std::clamp(opacity, 0.0f, 1.0f));
            painter.drawImage(QPointF(xs - float(sw) / 2.0f, y - float(sh)), scaled);
            painter.setOpacity(std::clamp(0.09f - (1.0f - t) * 0.085f, 0.0f, 1.0f));
            // Half the height and flipped top to bottom. It is drawn very faintly, with 0.09
            // opacity at most, and starts up to 40 pixels below the picture.
            const QImage reflection = scaled.scaled(sw, std::max(1, sh / 2), Qt::IgnoreAspectRatio,
                                                    Qt::FastTransformation)
                                          .mirrored(false, true);
            painter.drawImage(QPointF(xs - float(sw) / 2.0f, y + t * 40.0f), reflection);
        }

        if (hoveredIndex >= 0) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            QString name = s_readers.projectPath ? s_readers.projectPath(hoveredPath) : QString();
            const int images = s_readers.imageCount ? s_readers.imageCount(hoveredPath) : 0;
            if (name.isEmpty()) {
                const QStringList pictures = s_readers.imageList ? s_readers.imageList(hoveredPath) : QStringList();
                name = pictures.isEmpty() ? QString() : pictures.first();
            }
            // One image is already represented by the name, so 5 images are shown as (+4).
            if (images > 1)
                name += QString::asprintf(" (+%d)", images - 1);
            name = ShortenedName(name, W);
            // The fade grows while the displayed name stays the same and restarts when it changes.
            // With 10 ms per frame it gains 0.05 each time and is complete after 20 frames.
            if (name == m_strLastInfoName) {
                m_fInfoFade = std::clamp(m_pViewLabel->m_fRenderTime * 0.005f + m_fInfoFade, 0.0f, 1.0f);
            } else {
                m_strLastInfoName = name;
                m_fInfoFade = 0.0f;
            }
            painter.setOpacity(m_fInfoFade);
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(W / 240 + 12);
            painter.setFont(font);
            painter.setPen(QColor(255, 255, 255, 240));
            // f is the top of the line as a fraction of the view height. Each line is 5 percent
            // high, so the values 0.03, 0.08 and 0.13 stack without a gap.
            const auto line = [&](float f, const QString& text) {
                painter.drawText(QRect(0, int(f * float(H)), W, int(0.05f * float(H))), Qt::AlignCenter, text);
            };
            line(0.08f, name);
            line(0.03f, tr("Eintrag") + QString::asprintf(" %d / %d", hoveredIndex + 1, int(list.size())));
            const int width = s_readers.width ? s_readers.width(hoveredPath) : 0;
            const int height = s_readers.height ? s_readers.height(hoveredPath) : 0;
            if (width > 0 && height > 0)
                line(0.13f, tr("Auflösung") + QString::asprintf(": %d x %d ", width, height) +
                                QString::asprintf(" - %.2f ", double(width) * double(height) / 1000000.0) +
                                tr("Megapixel"));
            const QString camera = s_readers.cameraData ? s_readers.cameraData(hoveredPath) : QString();
            if (!camera.isEmpty() && !camera.contains(QLatin1String("unknown"), Qt::CaseInsensitive))
                line(0.85f, tr("Kameradaten") + QStringLiteral(": ") + camera);
            line(0.9f, tr("Hinzugefügt") + QStringLiteral(": ") +
                           (s_readers.dateTime ? s_readers.dateTime(hoveredPath) : QString()));
        } else {
            // Forgetting the name lets the text fade in from zero again when the mouse returns to
            // the same entry.
            m_strLastInfoName.clear();
            m_fInfoFade = 0.0f;
        }

        if (list.isEmpty()) {
            painter.setOpacity(1.0);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(24);
            painter.setFont(font);
            painter.setPen(QColor(255, 255, 255, 240));
            painter.drawText(QRect(0, int(0.45f * float(H)), W, int(0.1f * float(H))), Qt::AlignCenter,
                             tr("keine Einträge gefunden"));
        }

        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QColor(255, 255, 255, 240));
        painter.setBrush(QColor(255, 255, 255, 240));
        const int barY = int(0.98f * float(H));
        painter.setOpacity(0.5);
        painter.drawLine(0, barY, W, barY);
        painter.setOpacity(1.0);
        // A single entry would make the divisor 0, so the marker needs at least two. With W = 1120
        // its left edge runs from 1 to 1110, and at 6 pixels width it stays inside the view.
        if (list.size() > 1) {
            const int q = int(float(W - 11) * p / float(list.size() - 1)) + 1;
            painter.drawEllipse(QRect(QPoint(q, barY - 3), QPoint(q + 5, barY + 2)));
        }
        // The painter has to be finished before the frame it draws on is turned into a pixmap.
        painter.end();
        // Taller than the visible bar so that it is easier to hit: at H = 504 the bar is at 493
        // and the zone spans 473 to 514.
        m_rClickZone = QRect(QPoint(0, int(0.96f * float(H)) - 10), QPoint(W, H + 10));
        CThreadSafePixmap request(&frame);
        if (!request.pixmap.isNull())
            m_pViewLabel->setPixmap(request.pixmap);
    }
    // Stored in every frame, also when empty, so that a double click cannot pick an entry the
    // mouse has already left.
    m_strHoveredPath = hoveredPath;
    // Read by the calibration in showEvent and by the text fade of the next frame.
    m_pViewLabel->m_fRenderTime = float(MP_GetElapsedMs(start));
}
