#include "gui/kit/progress.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_progress.h"
#include "gui/kit/kit_host.h"

#include <QCloseEvent>
#include <QThread>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMoveEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

std::atomic<int> g_iBusyCount{0};

// Set once the program is asked to end; error pauses no longer wait for Continue.
std::atomic<bool> g_bErrorPausesReleased{false};

// Guards the current-scope pointer and, while a scope is current, its stage list and
// lock flag, so that worker threads can report while the GUI thread opens, registers
// or ends scopes. Held only for short sections that neither wait nor pump events.
QMutex g_scopeMutex;

// Engine reports of a stage arrive here; the engine has already raised its own value.
void EngineProgressSink(int stage, float fraction) { HDRProgressThread::setProgress(stage, fraction); }

// While a step holds the GUI thread, its progress window is pumped at least this
// often (well inside the tenth of a second in which a window still feels alive).
constexpr std::chrono::milliseconds kBeatInterval(25);
// When the GUI thread last handled its events inside a scope (steady clock).
std::atomic<std::chrono::steady_clock::rep> g_lastPump{0};
// Set while the heartbeat pumps, so that a wait reached from a pumped event does not
// pump again inside it.
bool g_bInBeat = false;
// Every progress window that exists (GUI thread only). A scope opened inside another
// leaves the outer window on screen, no longer current: it is kept alive as well.
QVector<HDRProgressWindow*> g_liveWindows;

void NotePump() { g_lastPump.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed); }

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

const char* const kLogStyle =
    "QTextEdit { border: 1px solid #STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #STYLE_BACKGROUND+3, stop: 1.0 #STYLE_BACKGROUND+2); } "
    "QScrollBar:vertical { width: 11px; margin: 22px 0px 22px 0px; border: 1px solid #STYLE_BORDERCOLOR; "
    "background: #STYLE_BACKGROUND+2; } "
    "QScrollBar::handle:vertical { min-height: 20px; background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, "
    "stop: 0 #STYLE_MAINCOLOR-1, stop: 0.5 #STYLE_MAINCOLOR+3, stop: 1.0 #STYLE_MAINCOLOR-2); } "
    "QScrollBar::add-line:vertical { height: 20px; subcontrol-position: bottom; subcontrol-origin: margin; "
    "background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #STYLE_MAINCOLOR-1, stop: 1.0 #STYLE_MAINCOLOR-2); } "
    "QScrollBar::sub-line:vertical { height: 20px; subcontrol-position: top; subcontrol-origin: margin; "
    "background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #STYLE_MAINCOLOR-1, stop: 1.0 #STYLE_MAINCOLOR-2); } "
    "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { width: 3px; height: 3px; "
    "border: 1px solid white; background: white; }";

const char* const kButtonStyle =
    "QPushButton { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, "
    "stop: 1.0 #STYLE_BACKGROUND+2); color: #STYLE_TEXTCOLOR+1; border: 1px solid #STYLE_BORDERCOLOR; "
    "border-radius: STYLE_BORDERRADIUS-1; } "
    "QPushButton:disabled { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+4, "
    "stop: 1.0 #STYLE_BACKGROUND+5); color: #STYLE_TEXTCOLOR-4; } "
    "QPushButton:hover { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR+1, "
    "stop: 1.0 #STYLE_MAINCOLOR-1); } "
    "QPushButton:hover:checked { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR+2, "
    "stop: 1.0 #STYLE_MAINCOLOR); } "
    "QPushButton:checked { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR+1, "
    "stop: 1.0 #STYLE_MAINCOLOR-1); } "
    "QPushButton:pressed { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, "
    "stop: 1.0 #STYLE_MAINCOLOR-1); }";

const char* const kBarStyle =
    "QProgressBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND, stop: 0.50 "
    "#STYLE_BACKGROUND+1, stop: 1.0 #STYLE_BACKGROUND); border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS; color: #STYLE_PROBARTEXTCOL; font: bold 11px; text-align: center; } QProgressBar::chunk { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-1, stop: 0.50 "
    "#STYLE_MAINCOLOR+3, stop: 1.0 #STYLE_MAINCOLOR-2);  border-radius: STYLE_BORDERRADIUS-2; margin:  2px;  color: "
    "#STYLE_PROBARTEXTCOL; }";

} // namespace

// ---------------------------------------------------------------- busy guard

HDRBusyGuard::HDRBusyGuard() { g_iBusyCount.fetch_add(1); }
HDRBusyGuard::~HDRBusyGuard() { g_iBusyCount.fetch_sub(1); }
bool HDRBusyGuard::isBusy() { return g_iBusyCount.load() > 0; }

// ---------------------------------------------------------------- scope

HDRProgressThread* HDRProgressThread::s_pCurrent = nullptr;

HDRProgressThread::HDRProgressThread(int stageCount, int delayMs)
    : m_iStageCount(unsigned(std::max(1, stageCount))), m_iDelay(std::max(0, delayMs))
{
    qRegisterMetaType<SMessage>("SMessage");
    qRegisterMetaType<f32>("f32");
    MP_SetProgressSink(&EngineProgressSink);
    MP_SetHeartbeat(&HDRProgressThread::keepWindowAlive);

    const QString title = tr("Fortschritt");
    {
        QMutexLocker lock(&g_scopeMutex);
        s_pCurrent = this;
    }

    m_pWindow = new HDRProgressWindow;
    m_pWindow->setBaseTitle(title);
    m_pWindow->setStyleSheet(GUI::ResolveStyleSheet("QWidget { background-color: #STYLE_BACKGROUND; }"));

    connect(this, &HDRProgressThread::showWindow, m_pWindow, &QWidget::show, Qt::QueuedConnection);
    connect(this, &HDRProgressThread::repaintWindow, m_pWindow, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    connect(this, &HDRProgressThread::sendMessage, m_pWindow, &HDRProgressWindow::receiveMessage, Qt::QueuedConnection);
    connect(this, &HDRProgressThread::updateWindowTitle, m_pWindow, &HDRProgressWindow::updateWindowTitle,
            Qt::QueuedConnection);
    connect(m_pWindow->continueButton(), &QPushButton::clicked, this, &HDRProgressThread::continueClicked,
            Qt::QueuedConnection);

    if (m_iDelay == 0) {
        emit showWindow();
        emit repaintWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    start(QThread::InheritPriority);
}

HDRProgressThread::~HDRProgressThread()
{
    finish();
    {
        // Scopes are not stacked: after any scope ends there is no current one.
        QMutexLocker lock(&g_scopeMutex);
        s_pCurrent = nullptr;
    }
    delete m_pWindow;
    m_pWindow = nullptr;
}

HDRProgressThread* HDRProgressThread::current()
{
    QMutexLocker lock(&g_scopeMutex);
    return s_pCurrent;
}

int HDRProgressThread::findStage(int stage) const
{
    for (int i = 0; i < m_vecStages.size(); ++i)
        if (m_vecStages[i].iStage == stage)
            return i;
    return -1;
}

void HDRProgressThread::registerStage(int stage, bool lock)
{
    QMutexLocker guard(&g_scopeMutex);
    HDRProgressThread* scope = s_pCurrent;
    if (!scope || scope->m_bStagesLocked)
        return;
    if (scope->findStage(stage) < 0)
        scope->m_vecStages.append(SProgressStage{stage, 0.0f});
    scope->m_bStagesLocked = lock;
}

void HDRProgressThread::setTitle(const QString& text)
{
    QMutexLocker guard(&g_scopeMutex);
    if (HDRProgressThread* scope = s_pCurrent) {
        emit scope->updateWindowTitle(text);
        emit scope->repaintWindow();
    }
}

void HDRProgressThread::report(int stage, const QString& text, int severity, f32 fraction)
{
    SMessage m;
    m.iStage = stage;
    m.strText = text;
    m.iSeverity = severity;
    m.fProgress = fraction;
    postMessage(m);
}

void HDRProgressThread::message(int stage, const QString& text, int severity) { report(stage, text, severity, -1.0f); }

void HDRProgressThread::setProgress(int stage, f32 fraction) { report(stage, QString(), 0, fraction); }

void HDRProgressThread::progress(int stage, f32 fraction)
{
    if (stage >= 0)
        setProgress(stage, fraction);
    MP_UI_SetProgress(fraction);
}

bool HDRProgressThread::keepWindowAlive()
{
    if (g_bInBeat || !OnGuiThread() || g_liveWindows.isEmpty())
        return false;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    if (now.count() - g_lastPump.load(std::memory_order_relaxed) <
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(kBeatInterval).count())
        return true;
    NotePump();
    g_bInBeat = true;
    // Everything but the user's input: the window shows, repaints, follows a move
    // and takes its queued reports; commands wait for the step to end, and timer
    // work defers itself while the scope's busy guard is held.
    for (HDRProgressWindow* window : g_liveWindows)
        if (window->isVisible())
            window->update();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    g_bInBeat = false;
    return true;
}

void HDRProgressThread::finishCurrent()
{
    if (HDRProgressThread* scope = current())
        scope->finish();
}

void HDRProgressThread::releaseErrorPauses()
{
    g_bErrorPausesReleased = true;
    QMutexLocker guard(&g_scopeMutex);
    if (HDRProgressThread* scope = s_pCurrent)
        scope->continueClicked();
}

bool HDRProgressThread::errorPausesReleased() { return g_bErrorPausesReleased.load(); }

void HDRProgressThread::postMessage(const SMessage& message)
{
    {
        QMutexLocker guard(&g_scopeMutex);
        HDRProgressThread* scope = s_pCurrent;
        if (!scope)
            return;
        const int index = scope->findStage(message.iStage);
        if (index >= 0) {
            SProgressStage& entry = scope->m_vecStages[index];
            // Fractions never go back; a negative one changes nothing.
            if (message.fProgress >= 0.0f && message.fProgress >= entry.fProgress)
                entry.fProgress = message.fProgress;
        } else if (scope->m_bStagesLocked) {
            return;
        }
        float overall = 0.0f;
        for (const SProgressStage& s : scope->m_vecStages)
            overall += s.fProgress / float(scope->m_iStageCount);
        overall = std::clamp(overall, 0.0f, 1.0f);
        // Queued: the window is touched only on the GUI thread, whoever reports.
        emit scope->sendMessage(message, overall);
        emit scope->repaintWindow();
    }
    // Only the calling thread's own events; on a worker thread this never reaches
    // the window.
    const bool gui = OnGuiThread();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (gui)
        NotePump();
}

void HDRProgressThread::run()
{
    {
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_waitCondition.wait_for(lock, std::chrono::milliseconds(m_iDelay), [this] { return m_bFinished.load(); });
        // An operation shorter than the delay never shows the window.
        if (m_bFinished && !m_bPaused)
            return;
    }
    emit showWindow();
    std::unique_lock<std::mutex> lock(m_waitMutex);
    m_waitCondition.wait(lock, [this] { return m_bFinished.load(); });
    // After an error the scope stays open until Continue.
    m_waitCondition.wait(lock, [this] { return !m_bPaused.load(); });
}

void HDRProgressThread::finish()
{
    if (m_bFinishDone)
        return;
    m_bFinishDone = true;

    const bool error = m_pWindow->maxSeverity() >= 2 && !g_bErrorPausesReleased.load();
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_bFinished = true;
        if (error)
            m_bPaused = true;
    }
    // The error state posts a report, which pumps events; it runs outside the mutex
    // so that nothing it pumps can block on it. Continue stays hidden until then, so
    // it cannot be handled before the pause is set.
    if (error)
        m_pWindow->showErrorState();
    m_waitCondition.notify_all();

    if (error) {
        // Let the user read the log and press Continue: the click arrives through
        // this thread's events.
        while (isRunning()) {
            // A termination request ends the wait as Continue would.
            if (g_bErrorPausesReleased.load())
                continueClicked();
            {
                std::unique_lock<std::mutex> lock(m_waitMutex);
                m_waitCondition.wait_for(lock, std::chrono::milliseconds(50), [this] { return !m_bPaused.load(); });
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    wait();
    // The thread's last touch of this scope was releasing the wait lock. Taking it
    // once more after the wait lets the thread checker see that the thread is done
    // with the scope before it is destroyed: QThread's own wait is invisible to it.
    std::lock_guard<std::mutex> done(m_waitMutex);
}

void HDRProgressThread::continueClicked()
{
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_bPaused = false;
    }
    m_waitCondition.notify_all();
}

// ---------------------------------------------------------------- window

QRect HDRProgressWindow::s_rectRemembered(-1, -1, -1, -1);
QRect HDRProgressWindow::s_rectFirstShown(-1, -1, -1, -1);

HDRProgressWindow::HDRProgressWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setWindowModality(Qt::ApplicationModal);
    g_liveWindows.append(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    // The window takes the size of its contents, so it grows when the log or the
    // Stop button comes up.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* logRow = new QHBoxLayout;
    logRow->setContentsMargins(0, 0, 0, 0);
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(logRow);
    layout->addLayout(barRow);

    m_pLog = new QTextEdit(this);
    m_pLog->setReadOnly(true);
    m_pLog->setFixedHeight(200);
    m_pLog->setStyleSheet(GUI::ResolveStyleSheet(kLogStyle));
    m_pLog->hide();
    logRow->addWidget(m_pLog);

    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setTextVisible(true);
    m_pProgressBar->setFixedWidth(400);
    m_pProgressBar->setStyleSheet(GUI::ResolveStyleSheet(kBarStyle));
    barRow->addWidget(m_pProgressBar);

    m_pWaitLabel = new QLabel(this);
    m_pWaitLabel->setFixedSize(34, 34);
    m_pWaitLabel->setAlignment(Qt::AlignCenter);
    m_pWaitLabel->setScaledContents(false);
    m_pWaitLabel->setPixmap(GUI::ThemeIcon("ProgressWait").pixmap(32, 32));
    barRow->addWidget(m_pWaitLabel);

    const QString buttonStyle = GUI::ResolveStyleSheet(kButtonStyle);
    m_pContinueButton = new QPushButton(this);
    m_pContinueButton->setFixedSize(34, 34);
    m_pContinueButton->setIcon(GUI::ThemeIcon("ProgressContinue"));
    m_pContinueButton->setToolTip(GUI::ToolTipText(tr("Fortfahren")));
    m_pContinueButton->setStyleSheet(buttonStyle);
    m_pContinueButton->hide();
    barRow->addWidget(m_pContinueButton);

    m_pStopButton = new QPushButton(this);
    m_pStopButton->setFixedSize(34, 34);
    m_pStopButton->setIcon(GUI::ThemeIcon("ProgressStop"));
    m_pStopButton->setToolTip(GUI::ToolTipText(tr("Abbrechen")));
    m_pStopButton->setStyleSheet(buttonStyle);
    m_pStopButton->setEnabled(false);
    m_pStopButton->hide();
    barRow->addWidget(m_pStopButton);

    placeWindow();
}

HDRProgressWindow::~HDRProgressWindow() { g_liveWindows.removeAll(this); }

void HDRProgressWindow::setBaseTitle(const QString& title)
{
    m_strTitle = title;
    setWindowTitle(title);
}

void HDRProgressWindow::receiveMessage(SMessage message, f32 overall)
{
    if (!message.strText.isEmpty()) {
        QColor colour(128, 255, 128);
        if (message.iSeverity == 1)
            colour = QColor(255, 255, 128);
        else if (message.iSeverity == 2)
            colour = QColor(255, 128, 128);
        m_pLog->setTextColor(colour);
        m_pLog->append(message.strText);
    }
    if (overall > 0.0f)
        m_pProgressBar->setValue(int(overall * 100.0f));
    m_iMaxSeverity = std::max(m_iMaxSeverity, message.iSeverity);
}

void HDRProgressWindow::updateWindowTitle(QString text) { setWindowTitle(m_strTitle + " " + text); }

QPushButton* HDRProgressWindow::showStopButton(bool showLog)
{
    m_pWaitLabel->hide();
    m_pContinueButton->hide();
    m_pStopButton->setEnabled(true);
    m_pStopButton->show();
    if (showLog)
        m_pLog->show();
    placeWindow();
    return m_pStopButton;
}

void HDRProgressWindow::showErrorState()
{
    m_pWaitLabel->hide();
    m_pContinueButton->show();
    HDRProgressThread::report(0, tr("Es ist ein Fehler aufgetreten, Protokoll oder fortfahren"), 2, -1.0f);
    m_pLog->show();
    placeWindow();
}

void HDRProgressWindow::placeWindow()
{
    adjustSize();
    if (s_rectRemembered.width() > 0) {
        move(s_rectRemembered.topLeft());
        return;
    }
    if (GUI::IMainWindow* main = GUI::MainWindow()) {
        const QRect g = main->geometry();
        const QPoint centre((g.left() + g.right()) / 2, (g.top() + g.bottom()) / 2);
        const QRect frame = frameGeometry();
        move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
    }
}

void HDRProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void HDRProgressWindow::moveEvent(QMoveEvent* event)
{
    const QRect frame = frameGeometry();
    if (s_rectFirstShown.width() < 0 || s_rectFirstShown.height() < 0)
        s_rectFirstShown = frame;
    if (frame != s_rectFirstShown)
        s_rectRemembered = frame;
    QWidget::moveEvent(event);
}
