// Loaded into the built program by the process tests (LD_PRELOAD), never built into
// it. It plays the user where the offscreen platform takes no input, and stands in
// for the image library where a test needs a read that never returns. Driven by the
// environment:
//
//   TK_AGENT_STEPS  steps separated by ";", done in order:
//                     answer:<button>   clicks <button> of the next modal message box
//                     shown             waits until the main window is shown
//                     trigger:<text>    triggers the main window's action <text>
//                     file:<path>       gives <path> to the next modal file dialog
//                     written:<path>    waits until <path> exists and nothing is modal
//                                       or in progress any more
//                     close             closes the main window as its close button does
//   TK_AGENT_HOLD   a file: the image library's read of it, on any thread but the
//                   GUI thread, never returns (as the library's does over a hostile
//                   file for minutes), and does not look at anything meanwhile.
//   TK_AGENT_HOLD_WRITE     a piece of a path: the first write() on any thread but the
//                           GUI thread to a file whose path holds it (a file being
//                           saved has no name of its own yet: its folder is named)
//                           waits TK_AGENT_HOLD_WRITE_MS milliseconds, as a slow disk
//                           does, before it is made; "holding write <path>" and
//                           "released write <path>" are said before and after.
//
// Each step done is written to standard error as "agent: " and the step; standard
// output belongs to the program's start-up log.

#include "tests/app/file_dialog_answer.h"

#include <FreeImage.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>

namespace {

void say(const QString& text)
{
    std::fprintf(stderr, "agent: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QMainWindow* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    return nullptr;
}

QString plain(QString text) { return text.remove(u'&'); }

bool somethingInProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && QByteArray(widget->metaObject()->className()) == "HDRProgressWindow")
            return true;
    return false;
}

class CAgent : public QObject {
public:
    explicit CAgent(const QStringList& steps) : QObject(qApp), m_steps(steps)
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }

private:
    void tick()
    {
        if (m_steps.isEmpty()) {
            m_timer.stop();
            return;
        }
        const QString step = m_steps.first();
        const QString verb = step.section(u':', 0, 0);
        const QString what = step.section(u':', 1);
        bool done = false;
        if (verb == QLatin1String("answer")) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
                for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                    if (plain(button->text()) == what) {
                        say(step + QStringLiteral(" (") + box->windowTitle() + box->text() + QStringLiteral(")"));
                        m_steps.removeFirst();
                        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                        return;
                    }
        } else if (verb == QLatin1String("shown")) {
            QMainWindow* window = mainWindow();
            done = window && window->isVisible() && !QApplication::activeModalWidget();
        } else if (verb == QLatin1String("trigger")) {
            if (QMainWindow* window = mainWindow())
                for (QAction* action : window->findChildren<QAction*>())
                    if (plain(action->text()) == what && action->isEnabled()) {
                        say(step);
                        m_steps.removeFirst();
                        QMetaObject::invokeMethod(action, [action] { action->trigger(); }, Qt::QueuedConnection);
                        return;
                    }
        } else if (verb == QLatin1String("file")) {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                dialog && dialog->isVisible()) {
                say(step);
                m_steps.removeFirst();
                AnswerFileDialog(dialog, what);
                return;
            }
        } else if (verb == QLatin1String("written")) {
            done = QFileInfo::exists(what) && !QApplication::activeModalWidget() && !somethingInProgress();
        } else if (verb == QLatin1String("close")) {
            if (QMainWindow* window = mainWindow()) {
                say(step);
                m_steps.removeFirst();
                QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
                return;
            }
        }
        if (done) {
            say(step);
            m_steps.removeFirst();
        }
    }

    QStringList m_steps;
    QTimer m_timer;
};

void startAgent()
{
    const QString steps = qEnvironmentVariable("TK_AGENT_STEPS");
    if (!steps.isEmpty())
        new CAgent(steps.split(u';', Qt::SkipEmptyParts));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAgent)

extern "C" FIBITMAP* DLL_CALLCONV FreeImage_Load(FREE_IMAGE_FORMAT fif, const char* filename, int flags)
{
    using Load = FIBITMAP* (*)(FREE_IMAGE_FORMAT, const char*, int);
    static const auto real = reinterpret_cast<Load>(::dlsym(RTLD_NEXT, "FreeImage_Load"));
    const char* hold = std::getenv("TK_AGENT_HOLD");
    const QCoreApplication* application = QCoreApplication::instance();
    if (hold && filename && std::strcmp(hold, filename) == 0 && application &&
        QThread::currentThread() != application->thread()) {
        std::fprintf(stderr, "agent: holding %s\n", filename);
        std::fflush(stderr);
        for (;;)
            ::pause();
    }
    return real ? real(fif, filename, flags) : nullptr;
}

namespace {

// The first write off the GUI thread to a file whose path holds TK_AGENT_HOLD_WRITE
// waits, once.
void holdNamedWrite(int fd)
{
    static const char* const piece = std::getenv("TK_AGENT_HOLD_WRITE");
    static std::atomic<bool> held{false};
    if (!piece || !*piece || held.load())
        return;
    char link[64];
    std::snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof(path) - 1);
    if (length <= 0)
        return;
    path[length] = '\0';
    const QCoreApplication* application = QCoreApplication::instance();
    if (!std::strstr(path, piece) || !application || QThread::currentThread() == application->thread() ||
        held.exchange(true))
        return;
    const char* ms = std::getenv("TK_AGENT_HOLD_WRITE_MS");
    std::fprintf(stderr, "agent: holding write %s\n", path);
    std::fflush(stderr);
    // Slept out in full, whatever signal comes to this thread meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms ? std::atol(ms) : 0));
    std::fprintf(stderr, "agent: released write %s\n", path);
    std::fflush(stderr);
}

} // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    holdNamedWrite(fd);
    return real(fd, data, size);
}
