#pragma once
// Runs a road under test while every other thread of the process is at rest. The
// process's memory figures in /proc (resident size, its peak) count what all its
// threads do: a pool thread, a library's worker or a thread of the sanitizer's own
// run-time that allocates meanwhile counts against the road. A figure taken while no
// other thread was scheduled at all is the road's own, however busy the machine is.

#include "tests/support/sanitizer_pace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace tk_tests {

// Each other thread of the process with its state and how often and how long it has
// been scheduled so far: "<id> <state> <scheduler counts>". Two equal lists with no
// thread running ("R") between them mean that no other thread ran in between: a
// thread that wakes is scheduled in, which the counts show, and one that runs on
// shows "R".
inline QStringList OtherThreadsRuns()
{
    const QString self = QString::number(long(::syscall(SYS_gettid)));
    const QDir tasks(QStringLiteral("/proc/self/task"));
    QStringList runs;
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (id == self)
            continue;
        const QString folder = tasks.filePath(id);
        QFile stat(folder + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // the thread has just ended: the list differs all the same
        // The state follows the name in parentheses, which may itself hold spaces.
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        QString entry = id + QLatin1Char(' ') + QString::fromLatin1(line.mid(close + 2, 1));
        QFile counts(folder + QStringLiteral("/schedstat"));
        if (counts.open(QIODevice::ReadOnly)) {
            entry += QLatin1Char(' ') + QString::fromLatin1(counts.readAll().trimmed());
        } else {
            // Without scheduler statistics, the context switches: a thread that ran
            // and went back to sleep switched out once more.
            QFile status(folder + QStringLiteral("/status"));
            if (status.open(QIODevice::ReadOnly))
                for (const QByteArray& l : status.readAll().split('\n'))
                    if (l.contains("ctxt_switches"))
                        entry += QLatin1Char(' ') + QString::fromLatin1(l.simplified());
        }
        runs << entry;
    }
    return runs;
}

inline bool AnyRunning(const QStringList& runs)
{
    for (const QString& r : runs)
        if (r.section(QLatin1Char(' '), 1, 1) == QLatin1String("R"))
            return true;
    return false;
}

// Waits until no other thread of the process has run for a few milliseconds, for at
// most `limit`. False when the process did not come to rest in time.
inline bool WaitUntilOtherThreadsRest(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QStringList before = OtherThreadsRuns();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const QStringList now = OtherThreadsRuns();
        if (now == before && !AnyRunning(now))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        before = now;
    }
}

// Runs `road` on the calling thread once the other threads rest, and again (after
// they rest again) when one of them was scheduled while it ran, until a run with all
// of them at rest or until `limit` has passed (then with the last run's figures).
// The road takes its measurement itself and must be repeatable. True when the last
// run had the process to itself.
template <class Road>
bool RunWhileOtherThreadsRest(Road&& road, std::chrono::milliseconds limit = Paced(std::chrono::seconds(1)))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        WaitUntilOtherThreadsRest(std::max(left, std::chrono::milliseconds(0)));
        const QStringList before = OtherThreadsRuns();
        road();
        if (!AnyRunning(before) && OtherThreadsRuns() == before)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

} // namespace tk_tests
