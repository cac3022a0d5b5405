/*
 * Wraps event delivery for the whole program. Each event enters through notify(), whose base call
 * runs the application-wide eventFilter() and then the receiver. The filter drops events while the
 * playback runs. An exception that escapes this path ends in reportFatalError(), which saves the
 * project, shows the message and supplies the exit code. The single-instance calls are passed on
 * to the channel created in the constructor.
 */
#include "app/hdr_application.h"

#include "app/main_window.h"
#include "app/program_info.h"
#include "app/single_instance.h"
#include "document/recovery_leftovers.h"
#include "engine/core/mp_engine.h"

#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSysInfo>

#include <exception>
#include <new>
#include <typeinfo>

namespace {

const char* const kCrLf = "\r\n";

} // namespace

HDRApplication::HDRApplication(int& argc, char** argv, const QString& key) : QApplication(argc, argv)
{
    // Installed on the application object itself, the filter sees the events of other objects too,
    // not just its own.
    installEventFilter(this);
    m_pChannel = new CSingleInstanceChannel(key, App::UserDataPath(), this);
    m_bIsRunning = m_pChannel->isRunning();
    connect(m_pChannel, &CSingleInstanceChannel::messageAvailable, this, &HDRApplication::messageAvailable);
    m_strOperatingSystem = tr("Betriebssystem") + QStringLiteral(": ") + QSysInfo::prettyProductName();
}

HDRApplication::~HDRApplication() = default;

// The answer was taken once in the constructor; an instance that starts or ends later does not
// change it.
bool HDRApplication::isRunning() const
{
    return m_bIsRunning;
}

bool HDRApplication::sendMessage(const QString& message)
{
    return m_pChannel->sendMessage(message);
}

void HDRApplication::checkForMessage()
{
    m_pChannel->checkForMessage();
}

bool HDRApplication::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        // The path is just stored for fileOpenPath(), with no signal sent; a second event
        // overwrites the first.
        m_strFileOpenPath = static_cast<QFileOpenEvent*>(event)->file();
        event->accept();
        return true;
    }
    return QApplication::event(event);
}

bool HDRApplication::holdBackDuringPlayback(QEvent* event)
{
    if (MP_UI_GetAnimMode() != 1)
        return false;
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::Paint:
    case QEvent::Resize:
    case QEvent::Close:
    case QEvent::LayoutRequest:
    // A window's repaint request: the window asks once and waits for it, so one that
    // is held back stops every later repaint of that window, long after the playback.
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::HoverLeave:
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            MP_UI_SetAnimStop(1);
            return true;
        }
        return false;
    // Whatever is not listed, timers and queued calls included, is dropped, not postponed. An
    // event type that must get through needs its own case.
    default:
        return true;
    }
}

bool HDRApplication::eventFilter(QObject* object, QEvent* event)
{
    const bool result = QApplication::eventFilter(object, event);
    // holdBackDuringPlayback() stands first so that Escape stops the playback even when the base
    // filter has already claimed the event.
    return holdBackDuringPlayback(event) || result;
}

bool HDRApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc& error) {
        const QString detail = QString::asprintf("Error %s sending event %s to object %s (%s)", error.what(),
                                                 typeid(*event).name(),
                                                 receiver->objectName().toLocal8Bit().constData(),
                                                 typeid(*receiver).name());
        // This is QCoreApplication::exit(): it tells the event loop to end with this code and
        // returns, so the function still reaches its final return.
        exit(reportFatalError(true, detail));
    } catch (...) {
        exit(reportFatalError(false, QString()));
    }
    return false;
}

QString HDRApplication::fatalErrorText(bool outOfMemory, const QString& operatingSystem, bool recoverySaved,
                                       const QString& detail)
{
    QString text = tr("Client Version") + QStringLiteral(": ") + QLatin1String(App::kVersionText) +
                   QStringLiteral(" (64-Bit)");
    text += kCrLf;
    text += operatingSystem;
    // One operand must be a Qt string, since two plain char pointers cannot be added.
    text += QLatin1String(kCrLf) + kCrLf;
    text += outOfMemory ? tr("Ein schwerwiegender Speicherfehler ist aufgetreten")
                        : tr("Ein schwerwiegender Fehler ist aufgetreten");
    // The blank line is added just when something follows: with both flags false the text ends at
    // the headline; with outOfMemory alone, detail comes next.
    if (outOfMemory || recoverySaved)
        text += QLatin1String(kCrLf) + kCrLf;
    if (recoverySaved)
        text += tr("Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären "
                   "Programmstart automatisch geladen.") +
                kCrLf + kCrLf;
    if (outOfMemory)
        text += detail;
    return text;
}

// Returns a reference to one shared function object, so assigning to it changes how later errors
// are shown.
std::function<void(const QString&)>& HDRApplication::fatalErrorPresenter()
{
    static std::function<void(const QString&)> presenter = [](const QString& text) {
        QMessageBox box;
        box.setText(text);
        box.exec();
    };
    return presenter;
}

int HDRApplication::reportFatalError(bool outOfMemory, const QString& detail)
{
    // Saving comes before the message, because the text reports whether it succeeded; without a
    // main window it stays false.
    bool recoverySaved = false;
    if (g_pMainWindow) {
        // Whatever an earlier crash or an older build left under the recovery
        // project's names would refuse this save, and every later one.
        const QString recovery = g_pMainWindow->recoveryProjectPath();
        Document::ClearRecoveryLeftovers(recovery);
        recoverySaved = g_pMainWindow->saveProjectTo(recovery);
    }
    QString operatingSystem;
    if (auto* application = qobject_cast<HDRApplication*>(QCoreApplication::instance()))
        operatingSystem = application->operatingSystem();
    else
        operatingSystem = tr("Betriebssystem") + QStringLiteral(": ") + QSysInfo::prettyProductName();
    fatalErrorPresenter()(fatalErrorText(outOfMemory, operatingSystem, recoverySaved, detail));
    return kFatalExitCode;
}
