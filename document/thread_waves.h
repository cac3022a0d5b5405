#pragma once
// Runs a list of threads in waves (internal): start at most `limit` threads that
// have neither started nor finished, in list order, wait for every running one, and
// repeat until all have finished. A limit of 0 or less starts all at once.

#include <QThread>
#include <QVector>

namespace Document {

template <typename Thread>
bool AllThreadsFinished(const QVector<Thread*>& threads)
{
    for (const Thread* t : threads)
        if (t && !t->isFinished())
            return false;
    return true;
}

template <typename Thread, typename OnStart, typename OnWaited>
void RunInWaves(const QVector<Thread*>& threads, int limit, OnStart onStart, OnWaited onWaited)
{
    while (!AllThreadsFinished(threads)) {
        int started = 0;
        for (Thread* t : threads) {
            if (!t || t->isRunning() || t->isFinished())
                continue;
            onStart(t);
            t->start(QThread::InheritPriority);
            ++started;
            if (limit > 0 && started >= limit)
                break;
        }
        for (Thread* t : threads) {
            if (t && t->isRunning()) {
                t->wait();
                onWaited(t);
            }
        }
    }
}

} // namespace Document
