#include "engine/core/mp_tasks.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"

#include <QRunnable>
#include <QThreadPool>
#include <QVarLengthArray>

#include <algorithm>
#include <chrono>
#include <thread>
#include <atomic>
#include <memory>
#include <vector>

MP_CalcJob g_CalcJob;
MP_UIJob g_UIJob;
TaskFuncParams g_MPCalcTask = {{0, 0, 0, 0, 0, 1, 0, 0, 0, reinterpret_cast<intptr_t>(&g_CalcJob)}};
TaskFuncParams g_MPUITask = {{0, 0, 0, 0, 0, 1, 0, 0, 0, reinterpret_cast<intptr_t>(&g_UIJob)}};

int g_ProgressId = -1;
float g_ProgressOffset = 0.0f;
float g_ProgressSpan = 1.0f;

namespace {

// One started task. Task objects are kept and reused after each join, so starting
// a task in a running program allocates nothing.
struct EngineTask final : QRunnable {
    MP_TaskFunc fn = nullptr;
    TaskFuncParams words{};
    std::atomic<int> done{0};

    EngineTask() { setAutoDelete(false); }
    void run() override;
    void waitDone()
    {
        // Bands are short: spin briefly before sleeping on the flag.
        for (int i = 0; i < 4000; ++i) {
            if (done.load(std::memory_order_acquire))
                return;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        while (!done.load(std::memory_order_acquire))
            done.wait(0, std::memory_order_acquire);
    }
};

// Every start, task end and join also passes through this one counter. The flags
// above already order each hand-over, and the pool's own locking orders them again;
// but the thread checker, which cannot see into the pool, was seen to lose the
// hand-over through the per-task flags once the joining thread pumps a progress
// window's events while it waits (every band then looked as if it raced with the
// bands before it). A chain through one shared counter it follows in every case.
// It costs one shared increment per task, nothing per pixel.
std::atomic<unsigned> g_handOver{0};

void EngineTask::run()
{
    // Pairs with the release in MP_StartTask: what the starting thread wrote before
    // the start is visible here without relying on the pool's own locking.
    (void)done.load(std::memory_order_acquire);
    (void)g_handOver.load(std::memory_order_acquire);
    fn(words);
    g_handOver.fetch_add(1, std::memory_order_acq_rel);
    done.store(1, std::memory_order_release);
    done.notify_one();
}

// The tasks started since the last join (the step's "futures"), in start order;
// 256 fit without a heap block.
QVarLengthArray<EngineTask*, 256>& started()
{
    static QVarLengthArray<EngineTask*, 256> list;
    return list;
}

// Task objects ready for reuse. Kept for the whole run (never destroyed, so they
// stay reachable until the process ends instead of showing up as leaked).
std::vector<EngineTask*>& spare()
{
    static auto* list = new std::vector<EngineTask*>;
    return *list;
}

} // namespace

void MP_StartTask(MP_TaskFunc fn, TaskFuncParams words)
{
    auto& free = spare();
    EngineTask* task;
    if (free.empty()) {
        task = new EngineTask;
    } else {
        task = free.back();
        free.pop_back();
    }
    task->fn = fn;
    task->words = words;
    task->done.store(0, std::memory_order_release);
    g_handOver.fetch_add(1, std::memory_order_acq_rel);
    started().append(task);
    QThreadPool::globalInstance()->start(task, 0);
}

void MP_RunTask(MP_TaskFunc fn, TaskFuncParams words)
{
    if (MP_UI_GetAbort() != 0)
        return;
    MP_StartTask(fn, words);
}

// A task that no pool thread has picked up yet runs on the joining thread, which
// would otherwise only wait. Those are taken first, newest first (the last started
// are the ones still queued when every pool thread was busy), so no task waits
// for another one to end before it starts; then the rest are waited for.
// A joining thread that keeps a progress window alive takes no task (one band can
// be longer than the window may go without a repaint) and waits in short sleeps.
void MP_JoinTasks()
{
    auto& list = started();
    const bool beating = MP_Beat();
    if (!beating) {
        QThreadPool* pool = QThreadPool::globalInstance();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            EngineTask* task = *it;
            if (!task->done.load(std::memory_order_acquire) && pool->tryTake(task))
                task->run();
        }
    }
    for (EngineTask* task : list) {
        if (beating) {
            while (!task->done.load(std::memory_order_acquire)) {
                std::this_thread::sleep_for(std::chrono::microseconds(150));
                MP_Beat();
            }
        }
        task->waitDone();
    }
    (void)g_handOver.load(std::memory_order_acquire);
    auto& free = spare();
    for (EngineTask* task : list)
        free.push_back(task);
    list.resize(0); // keeps the capacity
}

void MP_WaitAllTasks() { MP_JoinTasks(); }

int MP_PendingTaskCount() { return static_cast<int>(started().size()); }

namespace {
// Bands of [0, total) for n tasks, each started through start.
void startBands(void (*start)(MP_TaskFunc, TaskFuncParams), MP_TaskFunc fn, TaskFuncParams words, int total, int n)
{
    if (n < 1)
        n = 1;
    int begin = 0;
    for (int j = 1; j <= n; ++j) {
        const int end = MP_BandEnd(j, n, total);
        if (end > begin) {
            words.w[MP_TW_BEGIN] = begin;
            words.w[MP_TW_END] = end;
            words.w[MP_TW_SLICE] = j - 1;
            words.w[MP_TW_SLICES] = n;
            start(fn, words);
        }
        begin = end;
    }
}
} // namespace

void MP_RunBands(MP_TaskFunc fn, TaskFuncParams words, int total, int n) { startBands(MP_RunTask, fn, words, total, n); }

void MP_StartBands(MP_TaskFunc fn, TaskFuncParams words, int total, int n)
{
    startBands(MP_StartTask, fn, words, total, n);
}

namespace {
void sharedRowsTask(TaskFuncParams t)
{
    auto* rows = reinterpret_cast<MP_SharedRows*>(t.w[MP_TW_SPARE7]);
    t.w[MP_TW_SPARE7] = rows->word7;
    for (;;) {
        const int b = rows->next.fetch_add(rows->chunk, std::memory_order_relaxed);
        if (b >= rows->end || (!rows->whole && MP_UI_GetAbort() != 0))
            return;
        t.w[MP_TW_BEGIN] = b;
        t.w[MP_TW_END] = rows->end - b > rows->chunk ? b + rows->chunk : rows->end;
        rows->fn(t);
    }
}
} // namespace

namespace {
void startSharedRows(void (*start)(MP_TaskFunc, TaskFuncParams), MP_SharedRows& rows, MP_TaskFunc fn,
                     TaskFuncParams words, int begin, int end, int tasks, int chunk)
{
    if (end <= begin)
        return;
    rows.next.store(begin, std::memory_order_relaxed);
    rows.end = end;
    rows.chunk = chunk < 1 ? 1 : chunk;
    rows.fn = fn;
    rows.word7 = words.w[MP_TW_SPARE7];
    const int chunks = (end - begin + rows.chunk - 1) / rows.chunk;
    if (tasks > chunks)
        tasks = chunks;
    if (tasks < 1)
        tasks = 1;
    words.w[MP_TW_SPARE7] = reinterpret_cast<intptr_t>(&rows);
    words.w[MP_TW_SLICES] = tasks;
    for (int k = 0; k < tasks; ++k) {
        words.w[MP_TW_SLICE] = k;
        start(sharedRowsTask, words);
    }
}
} // namespace

void MP_RunSharedRows(MP_SharedRows& rows, MP_TaskFunc fn, TaskFuncParams words, int begin, int end, int tasks,
                      int chunk)
{
    rows.whole = false;
    startSharedRows(MP_RunTask, rows, fn, words, begin, end, tasks, chunk);
}

void MP_StartSharedRows(MP_SharedRows& rows, MP_TaskFunc fn, TaskFuncParams words, int begin, int end, int tasks,
                        int chunk)
{
    rows.whole = true;
    startSharedRows(MP_StartTask, rows, fn, words, begin, end, tasks, chunk);
}

namespace {
// The hand-out of MP_RunSharedWaves. 'open' is the wave whose rows may be taken (the
// ones before it have ended), or kStopped once a task has seen the stop request.
struct SharedWaves {
    static constexpr int kStopped = 1 << 30;
    std::vector<int> bounds; // wave i: rows [bounds[i], bounds[i + 1])
    int chunk = 1;
    MP_TaskFunc fn = nullptr;
    intptr_t word7 = 0;
    std::unique_ptr<std::atomic<int>[]> next;     // per wave: the next row to hand out
    std::unique_ptr<std::atomic<int>[]> finished; // per wave: rows ended
    std::atomic<int> open{0};

    int waves() const { return static_cast<int>(bounds.size()) - 1; }

    void advance(int to)
    {
        open.store(to, std::memory_order_release);
        open.notify_all();
    }

    // Until wave w is open (true) or the hand-out stopped (false). Spins first: the
    // wave's last chunks mostly end within a few microseconds.
    bool awaitOpen(int w)
    {
        int o = open.load(std::memory_order_acquire);
        for (int spin = 0; o < w && spin < 4000; ++spin) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
            o = open.load(std::memory_order_acquire);
        }
        while (o < w) {
            open.wait(o, std::memory_order_acquire);
            o = open.load(std::memory_order_acquire);
        }
        return o != kStopped;
    }
};

void sharedWavesTask(TaskFuncParams t)
{
    auto* s = reinterpret_cast<SharedWaves*>(t.w[MP_TW_SPARE7]);
    t.w[MP_TW_SPARE7] = s->word7;
    for (int w = 0; w < s->waves(); ++w) {
        if (!s->awaitOpen(w))
            return;
        const int begin = s->bounds[w], end = s->bounds[w + 1];
        for (;;) {
            if (MP_UI_GetAbort() != 0) {
                s->advance(SharedWaves::kStopped);
                return;
            }
            const int b = s->next[w].fetch_add(s->chunk, std::memory_order_relaxed);
            if (b >= end)
                break;
            const int e = end - b > s->chunk ? b + s->chunk : end;
            t.w[MP_TW_BEGIN] = b;
            t.w[MP_TW_END] = e;
            s->fn(t);
            // The last chunk of the wave to end opens the next one; its rows' writes
            // (and those of every chunk before, through the counter) come before.
            if (s->finished[w].fetch_add(e - b, std::memory_order_acq_rel) + (e - b) == end - begin) {
                int expected = w;
                if (s->open.compare_exchange_strong(expected, w + 1, std::memory_order_acq_rel))
                    s->open.notify_all();
            }
        }
    }
}
} // namespace

void MP_RunSharedWaves(MP_TaskFunc fn, TaskFuncParams words, int begin, const std::vector<int>& ends, int tasks,
                       int chunk)
{
    SharedWaves s;
    s.bounds.push_back(begin);
    int most = 0;
    for (const int e : ends)
        if (e > s.bounds.back()) {
            most = std::max(most, e - s.bounds.back());
            s.bounds.push_back(e);
        }
    if (s.waves() < 1)
        return;
    s.chunk = chunk < 1 ? 1 : chunk;
    s.fn = fn;
    s.word7 = words.w[MP_TW_SPARE7];
    s.next = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(s.waves()));
    s.finished = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(s.waves()));
    for (int w = 0; w < s.waves(); ++w) {
        s.next[w].store(s.bounds[w], std::memory_order_relaxed);
        s.finished[w].store(0, std::memory_order_relaxed);
    }
    // More tasks than the largest wave has chunks would only wait.
    const int chunks = (most + s.chunk - 1) / s.chunk;
    tasks = std::clamp(tasks, 1, chunks);
    words.w[MP_TW_SPARE7] = reinterpret_cast<intptr_t>(&s);
    words.w[MP_TW_SLICES] = tasks;
    for (int k = 0; k < tasks; ++k) {
        words.w[MP_TW_SLICE] = k;
        MP_RunTask(sharedWavesTask, words);
    }
    MP_WaitAllTasks();
}

std::recursive_mutex& MP_EngineMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

MP_EngineLock::MP_EngineLock() { MP_EngineMutex().lock(); }
MP_EngineLock::~MP_EngineLock() { MP_EngineMutex().unlock(); }
