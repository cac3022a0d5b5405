#pragma once
// The program's application object: the single-instance channel, the input filter
// that holds user input back while the real-time playback runs (Escape stops it),
// and the last-resort handler for exceptions that escape an event handler.

#include <QApplication>
#include <QString>

#include <functional>

class CSingleInstanceChannel;

class HDRApplication : public QApplication {
    Q_OBJECT
public:
    HDRApplication(int& argc, char** argv, const QString& key);
    ~HDRApplication() override;

    bool isRunning() const;
    bool sendMessage(const QString& message);
    CSingleInstanceChannel* channel() const { return m_pChannel; }
    QString operatingSystem() const { return m_strOperatingSystem; }
    QString fileOpenPath() const { return m_strFileOpenPath; }

    // While the real-time playback runs: true for an event that is held back
    // (Escape also asks the playback to stop); false when it passes.
    static bool holdBackDuringPlayback(QEvent* event);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    bool notify(QObject* receiver, QEvent* event) override;

    // The text shown after a fatal error (lines joined with CR LF). recoverySaved:
    // the recovery project was written; detail: the "Error ..." line, shown after an
    // out-of-memory failure only.
    static QString fatalErrorText(bool outOfMemory, const QString& operatingSystem, bool recoverySaved,
                                  const QString& detail);
    // Saves the recovery project when the main window can, shows the fatal-error
    // message and returns the exit code the program ends with.
    static int reportFatalError(bool outOfMemory, const QString& detail);
    // Shows the fatal-error text; a message box unless replaced (tests).
    static std::function<void(const QString&)>& fatalErrorPresenter();
    // The exit code after a fatal error: not 0, so whoever started the program sees
    // that it failed.
    static constexpr int kFatalExitCode = 1;

signals:
    void messageAvailable(const QString& message);

public slots:
    void checkForMessage();

private:
    QString m_strFileOpenPath;
    bool m_bIsRunning = false;
    CSingleInstanceChannel* m_pChannel = nullptr;
    QString m_strOperatingSystem;
};
