#pragma once
// One run of the built program as its own process, with a private home folder,
// the offscreen platform and its standard output collected.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include "tests/app/write_rights.h"
#include "tests/support/sanitizer_pace.h"
#include "tests/support/sanitizer_runtime.h"

#include <csignal>

class CProgramRun {
public:
    explicit CProgramRun(const QString& home, const QString& locale = QStringLiteral("C.UTF-8"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        // The channel's key files live in the temporary folder: private per test.
        environment.insert(QStringLiteral("TMPDIR"), home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QString::fromUtf8(TK_PROGRAM_PATH));
    }
    ~CProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // A temporary folder other than the home folder (for a home the program cannot write).
    void setTemporaryFolder(const QString& folder)
    {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), folder);
        m_process.setProcessEnvironment(environment);
    }
#ifdef TK_PROGRAM_AGENT
    // Loads the tests' agent into the program (program_agent.cpp): its steps, and the
    // picture whose read in the image library it holds for ever.
    void withAgent(const QString& steps, const QString& hold = QString())
    {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), tk_tests::PreloadOf(QString::fromUtf8(TK_PROGRAM_AGENT)));
        environment.insert(QStringLiteral("TK_AGENT_STEPS"), steps);
        if (!hold.isEmpty())
            environment.insert(QStringLiteral("TK_AGENT_HOLD"), hold);
        m_process.setProcessEnvironment(environment);
    }
    // The agent makes the first write to a file whose path holds piece wait so long.
    void holdWrite(const QString& piece, int milliseconds)
    {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(QStringLiteral("TK_AGENT_HOLD_WRITE"), piece);
        environment.insert(QStringLiteral("TK_AGENT_HOLD_WRITE_MS"), QString::number(milliseconds));
        m_process.setProcessEnvironment(environment);
    }
#endif
    // The program obeys the folders' mode bits also when the tests run as the superuser.
    void withoutOverrideRights() { m_process.setChildProcessModifier([] { DropOverrideRightsForGood(); }); }

    void start(const QStringList& arguments)
    {
        m_process.setArguments(arguments);
        m_process.start();
        m_process.waitForStarted(tk_tests::Paced(10000));
    }
    // Collects output until text appeared or the time is up. Every time limit here is
    // paced for sanitizer builds.
    bool waitForOutput(const QString& text, int milliseconds = 30000)
    {
        return collectUntil(m_output, text, milliseconds);
    }
    // Waits until the agent has done a step (its line on the standard error starts so).
    bool waitForAgent(const QString& step, int milliseconds = 30000)
    {
        return collectUntil(m_errors, QStringLiteral("agent: ") + step, milliseconds);
    }
    // Asks the program to end (as the session does) and waits for it.
    bool terminate(int milliseconds = 60000)
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        return finish(milliseconds);
    }
    bool finish(int milliseconds = 60000)
    {
        const bool done = m_process.waitForFinished(tk_tests::Paced(milliseconds));
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return done;
    }
    void crash()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }
    int exitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }
    const QString& output() const { return m_output; }
    const QString& errors() const { return m_errors; }
    qint64 pid() const { return m_process.processId(); }

private:
    // Collects both channels until text appeared in one of them (or the program ended,
    // or the time is up).
    bool collectUntil(const QString& channel, const QString& text, int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        const auto collect = [this] {
            m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
            m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        };
        while (!channel.contains(text) && timer.elapsed() < tk_tests::Paced(milliseconds)) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            m_process.waitForReadyRead(50);
            collect();
        }
        collect();
        return channel.contains(text);
    }

    QProcess m_process;
    QString m_output;
    QString m_errors;
};
