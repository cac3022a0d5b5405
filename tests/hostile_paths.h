#pragma once
// Paths from outside that no reader may block on or read without end: a named pipe,
// /dev/zero, a link to it, a folder and a link loop. Each reader of outside files
// runs over this table (RunBounded keeps a reader that would block in open() on a
// pipe from hanging the test: the pipe is opened for writing and closed after the
// time-out, which lets the reader go, and the case fails).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostile {

// Runs the reader on the calling thread; once the time-out has passed, a watchdog
// opens and closes each pipe for writing until the reader returns, so a reader
// blocked in open() or read() on one of them goes. False when it had to.
inline bool RunReleasingPipes(const std::vector<QString>& pipes, const std::function<void()>& reader,
                              std::chrono::milliseconds timeout)
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false, late = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (cv.wait_for(lock, timeout, [&] { return done; }))
            return;
        late = true;
        while (!done) {
            lock.unlock();
            for (const QString& pipe : pipes) {
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
            lock.lock();
            cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
        }
    });
    reader();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    watchdog.join();
    return !late;
}

struct SPath {
    const char* name;
    QString path;
};

class CPaths {
public:
    // The hostile paths, each ending in 'suffix' so readers that pick files by their
    // ending take them.
    explicit CPaths(const QString& suffix)
    {
        EXPECT_TRUE(m_dir.isValid());
        const QString fifo = m_dir.filePath(QStringLiteral("pipe") + suffix);
        EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        m_fifos.push_back(fifo);
        const QString zeroLink = m_dir.filePath(QStringLiteral("zero") + suffix);
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));
        const QString folder = m_dir.filePath(QStringLiteral("folder") + suffix);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString loopA = m_dir.filePath(QStringLiteral("loopA") + suffix);
        const QString loopB = m_dir.filePath(QStringLiteral("loopB") + suffix);
        EXPECT_TRUE(QFile::link(loopB, loopA));
        EXPECT_TRUE(QFile::link(loopA, loopB));
        const QString fifoLink = m_dir.filePath(QStringLiteral("pipelink") + suffix);
        EXPECT_TRUE(QFile::link(fifo, fifoLink));
        m_paths = {{"named pipe", fifo},
                   {"/dev/zero", QStringLiteral("/dev/zero")},
                   {"link to /dev/zero", zeroLink},
                   {"folder", folder},
                   {"link loop", loopA},
                   {"link to a named pipe", fifoLink}};
    }

    const std::vector<SPath>& paths() const { return m_paths; }
    QString dir() const { return m_dir.path(); }

    // Runs the reader on the calling thread (widgets may read too); a watchdog lets a
    // reader still running after the time-out go (the pipes are opened and closed
    // for writing, so a blocked open or read returns). False when it had to.
    bool RunBounded(const std::function<void()>& reader, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        return RunReleasingPipes(m_fifos, reader, timeout);
    }

private:
    QTemporaryDir m_dir;
    std::vector<QString> m_fifos;
    std::vector<SPath> m_paths;
};

} // namespace hostile
