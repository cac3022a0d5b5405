#pragma once
// Runs a list of threads in waves (internal): start at most `limit` threads that
// have neither started nor finished, in list order, wait for every running one, and
// repeat until all have finished. A limit of 0 or less starts all at once.

#include "engine/core/mp_progress.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Document {

// What a worker thread wrote reaches the thread that waited for it through the wait
// itself. This flag says so again in code the thread checker can see: it cannot look
// into QThread's own locking and would take every result read after a wait for a
// race. The worker publishes once its run ends (the guard does that on every way out
// of run()); the waiter collects after the wait.
class CThreadResults {
public:
    class Publisher {
    public:
        explicit Publisher(CThreadResults& results) : m_results(results) {}
        ~Publisher() { m_results.m_bPublished.store(true, std::memory_order_release); }
        Publisher(const Publisher&) = delete;
        Publisher& operator=(const Publisher&) = delete;

    private:
        CThreadResults& m_results;
    };

    // True when the worker's run has ended; its results are visible from here on.
    bool collect() const { return m_bPublished.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_bPublished{false};
};

template <typename Thread>
bool AllThreadsFinished(const QVector<Thread*>& threads)
{
    for (const Thread* t : threads)
        if (t && !t->isFinished())
            return false;
    return true;
}

// How long a wave's waiter sleeps before it lets the heartbeat look at the clock.
constexpr int kWaveBeatMs = 10;

// Held by every write of a project (a save, a save as, an undo point, the recovery
// project) for its whole length, counted, on whichever thread runs it. A save once
// begun runs to its commit or is undone before the program ends: while one is held,
// a wait for a thread is not cut by a request to end the program, and the program
// answers that request only once the last one has gone.
class CProjectSaveRunning {
public:
    CProjectSaveRunning() { count().fetch_add(1, std::memory_order_acq_rel); }
    ~CProjectSaveRunning() { count().fetch_sub(1, std::memory_order_acq_rel); }
    CProjectSaveRunning(const CProjectSaveRunning&) = delete;
    CProjectSaveRunning& operator=(const CProjectSaveRunning&) = delete;

    static bool any() { return count().load(std::memory_order_acquire) > 0; }

private:
    static std::atomic<int>& count()
    {
        static std::atomic<int> running{0};
        return running;
    }
};

template <typename Thread, typename OnStart, typename OnWaited>
void RunInWaves(const QVector<Thread*>& threads, int limit, OnStart onStart, OnWaited onWaited)
{
    while (!AllThreadsFinished(threads)) {
        QVector<Thread*> wave;
        for (Thread* t : threads) {
            if (!t || t->isRunning() || t->isFinished())
                continue;
            onStart(t);
            t->start(QThread::InheritPriority);
            wave.append(t);
            if (limit > 0 && wave.size() >= limit)
                break;
        }
        // Every thread of the wave is collected, also one that ended before its turn.
        for (Thread* t : wave) {
            // The waiting thread may own the progress window: it keeps beating. A
            // thread inside the image library cannot be stopped, so a request to end
            // the program is answered here rather than after the thread returns; the
            // threads of a project save are waited for to the end.
            while (!t->wait(QDeadlineTimer(kWaveBeatMs))) {
                MP_Beat();
                if (!CProjectSaveRunning::any())
                    MP_EndIfAsked();
            }
            t->m_results.collect();
            onWaited(t);
        }
    }
}

// Runs work on the calling thread and on up to most - 1 more, never more than the
// processors there are, and returns when every one has returned. The work takes its
// pieces from a shared counter of its own, so the threads share out what there is.
template <class Work>
void RunOnSomeThreads(size_t most, Work&& work)
{
    const size_t threads = std::min(most, size_t(std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&work] { work(); });
    work();
    for (std::thread& t : helpers)
        t.join();
}

} // namespace Document
