#pragma once
// The progress API: a caller opens a progress scope by constructing an
// HDRProgressThread (usually on its stack); while it lives it is the current scope,
// and the static functions let any code - the engine and worker threads included -
// post log lines and stage fractions to it without holding a pointer. The scope owns
// the progress window, which only the GUI thread touches: every report reaches it
// through queued signals.

#include <QMetaType>
#include <QRect>
#include <QString>
#include <QThread>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

using f32 = float;

// One report, passed by value through a queued signal.
struct SMessage {
    int iStage = 0;
    QString strText;  // empty: no log line
    int iSeverity = 0; // 0 information, 1 warning, 2 error
    f32 fProgress = -1.0f; // new fraction of the stage; negative: none
};
Q_DECLARE_METATYPE(SMessage)

struct SProgressStage {
    int iStage = 0;
    f32 fProgress = 0.0f; // never decreases
};

// Marks a long operation or engine step as running. Timer-driven work (thumbnails,
// the single-instance poll, anything that can start an engine step or replace the
// series) asks isBusy() and defers itself, because progress reports pump events in
// the middle of a calculation. Every progress scope holds one.
class HDRBusyGuard {
public:
    HDRBusyGuard();
    ~HDRBusyGuard();
    HDRBusyGuard(const HDRBusyGuard&) = delete;
    HDRBusyGuard& operator=(const HDRBusyGuard&) = delete;

    static bool isBusy();
};

class HDRProgressWindow;

class HDRProgressThread : public QThread {
    Q_OBJECT
public:
    // stageCount: divisor of the overall fraction (at least 1); delayMs: time before
    // the window shows (0: at once).
    HDRProgressThread(int stageCount, int delayMs);
    ~HDRProgressThread() override;

    // Static reporting calls; all act on the current scope and return at once when
    // there is none. Safe from any thread.
    static void registerStage(int stage, bool lock);
    static void setTitle(const QString& text);
    static void report(int stage, const QString& text, int severity, f32 fraction);
    static void message(int stage, const QString& text, int severity);
    static void setProgress(int stage, f32 fraction);
    // The engine's callback: setProgress for stages >= 0, and in every case raises
    // the engine's own progress value.
    static void progress(int stage, f32 fraction);
    static void finishCurrent();
    // The engine's heartbeat: on the GUI thread, while a progress window exists, lets
    // the windows repaint and move (events except user input) when the last such
    // pump lies a few tens of milliseconds back, and answers true; elsewhere it
    // returns false at once. Long steps that hold the GUI thread call it where they
    // wait.
    static bool keepWindowAlive();
    // The program is ending (a termination request from the session or the
    // terminal): a scope that waits for Continue after an error stops waiting now,
    // and no later scope waits. Safe from any thread.
    static void releaseErrorPauses();
    static bool errorPausesReleased();

    // The current scope (GUI thread use only); null when none.
    static HDRProgressThread* current();

    // Ends the scope: may wait for Continue after an error. Runs once; later calls
    // return at once.
    void finish();

    HDRProgressWindow* window() const { return m_pWindow; }

signals:
    void showWindow();
    void repaintWindow();
    void sendMessage(SMessage message, f32 overall);
    void updateWindowTitle(QString text);

public slots:
    void continueClicked();

protected:
    void run() override;

private:
    static void postMessage(const SMessage& message);

    // The current scope; read and written only under the scope mutex, so that
    // worker threads can report while scopes open and end.
    static HDRProgressThread* s_pCurrent;
    int findStage(int stage) const;

    QVector<SProgressStage> m_vecStages;
    unsigned m_iStageCount;
    bool m_bStagesLocked = false;
    // The scope's own thread waits on standard locks (which the thread checker
    // follows) for the end of the operation and for Continue.
    std::mutex m_waitMutex;
    std::condition_variable m_waitCondition;
    std::atomic<bool> m_bFinished{false};
    std::atomic<bool> m_bPaused{false};
    bool m_bFinishDone = false;
    int m_iDelay;
    HDRProgressWindow* m_pWindow = nullptr;
    HDRBusyGuard m_busy;
};

class HDRProgressWindow : public QWidget {
    Q_OBJECT
public:
    HDRProgressWindow();
    ~HDRProgressWindow() override;

    // Batch processing's cancel: hides the wait icon and Continue, shows the Stop
    // button (and the log when asked) and returns it for the caller to connect.
    QPushButton* showStopButton(bool showLog);
    void showErrorState();
    void placeWindow();

    int maxSeverity() const { return m_iMaxSeverity; }
    void setBaseTitle(const QString& title);
    QTextEdit* log() const { return m_pLog; }
    QProgressBar* progressBar() const { return m_pProgressBar; }
    QLabel* waitLabel() const { return m_pWaitLabel; }
    QPushButton* continueButton() const { return m_pContinueButton; }
    QPushButton* stopButton() const { return m_pStopButton; }

    // Where the user last moved a progress window, and the first placement of any
    // progress window in this run; both invalid at (-1, -1) until set.
    static QRect s_rectRemembered;
    static QRect s_rectFirstShown;

public slots:
    void receiveMessage(SMessage message, f32 overall);
    void updateWindowTitle(QString text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QTextEdit* m_pLog = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QLabel* m_pWaitLabel = nullptr;
    QPushButton* m_pContinueButton = nullptr;
    QPushButton* m_pStopButton = nullptr;
    int m_iMaxSeverity = 0;
    QString m_strTitle;
};
