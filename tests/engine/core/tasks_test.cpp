/*
 * Checks how the engine splits rows into tasks, runs them on a pool and joins them, and that its
 * lock keeps a second thread out. Arguments travel in the word array of TaskFuncParams, where the
 * job word carries the address of a record, usually on the test's stack. The tasks must therefore
 * be joined before that record goes out of scope. Workers count their visits per row, so a skipped
 * row shows as 0 and a repeated one as 2. The stop request is global, and tests that raise it must
 * clear it again.
 */
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"
#include "engine_fixture.h"

#include <QThread>

#include <atomic>
#include <set>
#include <vector>

namespace {

// Shared by several tests, each of which sets it to 0 before starting tasks.
std::atomic<int> g_started{0};

void countTask(TaskFuncParams) { g_started.fetch_add(1); }

struct FillJob {
    std::vector<int>* rows;
    std::vector<Qt::HANDLE>* threads;
};

// Rows are the half-open range from begin to end. Plain ints are enough here because bands don't
// overlap, and adding instead of assigning makes a row handed out twice visible.
void fillRows(TaskFuncParams t)
{
    auto* job = reinterpret_cast<FillJob*>(t.w[MP_TW_JOB]);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y)
        (*job->rows)[y] += 1 + static_cast<int>(t.w[MP_TW_SLICE]) * 0;
}

void slowTask(TaskFuncParams t)
{
    // The sleep comes before the count, so a join that returned early would be seen as too low a
    // total.
    QThread::msleep(static_cast<unsigned long>(t.w[MP_TW_SPARE0]));
    g_started.fetch_add(1);
}

TEST(TaskRunner, BandEndsCoverEveryRowExactly)
{
    // Pairs where a float computation of j*h/N leaves the last row outside every band.
    for (int n : {1, 2, 3, 7, 8, 13, 64}) {
        for (int h : {0, 1, 2, 5, 63, 582, 1000, 4321, 100003}) {
            int prev = 0;
            for (int j = 1; j <= n; ++j) {
                // Bands are numbered from 1, and the end of one is the start of the next. Ends
                // that never go back and finish at h therefore cover the rows without gap or
                // overlap. With fewer rows than bands, some are empty.
                const int e = MP_BandEnd(j, n, h);
                ASSERT_GE(e, prev);
                prev = e;
            }
            EXPECT_EQ(prev, h) << "n=" << n << " h=" << h;
        }
    }
}

TEST(TaskRunner, WavesCoverRowsInOrder)
{
    for (int n : {1, 3, 8}) {
        for (int h : {1, 63, 64, 582, 1000, 5000}) {
            const int waves = MP_WaveCount(h, n);
            // A wave aims at 64 rows per task, with at least one wave: 5000 rows on 8 tasks give
            // 5000 / 512 = 9, and 63 rows on one task give 1.
            EXPECT_EQ(waves, std::max(1, h / (64 * n)));
            // Carried across waves, not reset, so the first band of a wave must continue where the
            // last band of the wave before stopped.
            int prev = 0;
            for (int i = 0; i < waves; ++i)
                for (int j = 1; j <= n; ++j) {
                    const int e = MP_WaveBandEnd(i, j, n, waves, h);
                    ASSERT_GE(e, prev);
                    prev = e;
                }
            EXPECT_EQ(prev, h) << "n=" << n << " h=" << h;
        }
    }
}

TEST(TaskRunner, BandsWriteEveryRowOnceForAnyThreadCount)
{
    MP_EngineLock lock;
    for (int n : {1, 2, 8, 13}) {
        for (int h : {1, 3, 7, 582, 1000}) {
            std::vector<int> rows(h, 0);
            FillJob job{&rows, nullptr};
            TaskFuncParams t{};
            t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
            MP_RunBands(fillRows, t, h, n);
            // Joins before reading: the tasks write to rows and job, which end with this loop
            // pass.
            MP_WaitAllTasks();
            for (int y = 0; y < h; ++y)
                ASSERT_EQ(rows[y], 1) << "n=" << n << " h=" << h << " y=" << y;
        }
    }
}

// Shared rows: each call gets one chunk; records the rows and the word 7 it saw.
struct SharedRowsRecord {
    std::vector<std::atomic<int>> hits;
    // Indexed by slice, so a test using this record can run at most 64 tasks.
    std::vector<std::atomic<int>> byTask;
    std::atomic<int> wrongWord7{0};
    std::atomic<int> done{0}; // rows written
    // No slice equals -1, so by default no task stalls.
    int slowTask = -1;
    explicit SharedRowsRecord(int h) : hits(h), byTask(64) {}
};

void sharedRowsWorker(TaskFuncParams t)
{
    auto* rec = reinterpret_cast<SharedRowsRecord*>(t.w[MP_TW_JOB]);
    // The tests put 77 in this word; it must reach each call unchanged through the hand-out.
    if (t.w[MP_TW_SPARE7] != 77)
        rec->wrongWord7.fetch_add(1);
    const int task = static_cast<int>(t.w[MP_TW_SLICE]);
    rec->byTask[task].fetch_add(1);
    if (task == rec->slowTask) {
        // Stalls until every other row is done (the hand-out under test gives them to
        // the other tasks), however long a busy machine takes for them; a hand-out
        // that kept rows back for this task would leave it waiting out the cap.
        const int own = static_cast<int>(t.w[MP_TW_END] - t.w[MP_TW_BEGIN]);
        // With 400 rows and a chunk of 4, the wait ends once done reaches 396. The cap of 60000
        // sleeps turns a hand-out that holds rows back into a failed check instead of a hang.
        for (int waited = 0; waited < 60000 && rec->done.load() < static_cast<int>(rec->hits.size()) - own; ++waited)
            QThread::msleep(1);
    }
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y)
        rec->hits[y].fetch_add(1);
    // Raised after the rows are written, so a stalled task's own chunk is not yet in the count it
    // waits on.
    rec->done.fetch_add(static_cast<int>(t.w[MP_TW_END] - t.w[MP_TW_BEGIN]));
}

TEST(TaskRunner, SharedRowsHandOutEveryRowOnce)
{
    MP_EngineLock lock;
    struct Case {
        int begin, end, tasks, chunk;
    };
    // Covers fewer rows than tasks, a start above 0, one chunk for all rows, and an empty range.
    // In 10..583 with chunks of 7, the 573 rows leave a last chunk of 6.
    for (const Case c : {Case{0, 1, 8, 4}, Case{0, 582, 8, 4}, Case{10, 583, 3, 7}, Case{5, 6, 1, 1},
                         Case{0, 1000, 13, 1000}, Case{0, 64, 64, 1}, Case{3, 3, 8, 4}}) {
        // One row more than the range, so a write just past the end is caught as a hit on row
        // c.end.
        SharedRowsRecord rec(c.end + 1);
        TaskFuncParams t{};
        t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&rec);
        t.w[MP_TW_SPARE7] = 77;
        MP_SharedRows rows;
        MP_RunSharedRows(rows, sharedRowsWorker, t, c.begin, c.end, c.tasks, c.chunk);
        EXPECT_LE(MP_PendingTaskCount(), c.tasks);
        MP_WaitAllTasks();
        for (int y = 0; y <= c.end; ++y)
            ASSERT_EQ(rec.hits[y].load(), y >= c.begin && y < c.end ? 1 : 0)
                << c.begin << ".." << c.end << " tasks " << c.tasks << " chunk " << c.chunk << " y " << y;
        EXPECT_EQ(rec.wrongWord7.load(), 0);
    }
}

TEST(TaskRunner, SharedRowsLetFastTasksTakeTheRest)
{
    MP_EngineLock lock;
    // Task 0 stalls on its first chunk; the others must take every remaining chunk
    // instead of leaving a fixed band of rows to it.
    SharedRowsRecord rec(400);
    // The record must hold exactly as many rows as are handed out. With a spare row, as in the
    // test above, the stalled task would wait for a count that can't be reached.
    rec.slowTask = 0;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&rec);
    t.w[MP_TW_SPARE7] = 77;
    MP_SharedRows rows;
    MP_RunSharedRows(rows, sharedRowsWorker, t, 0, 400, 4, 4);
    MP_WaitAllTasks();
    for (int y = 0; y < 400; ++y)
        ASSERT_EQ(rec.hits[y].load(), 1);
    // Zero is allowed as well as one: the other tasks may take all the rows before task 0 gets its
    // first chunk.
    EXPECT_LE(rec.byTask[0].load(), 1);
}

// Rows in waves through tasks started once: every row exactly once, and every chunk of
// a wave begins after every chunk of the wave before has ended.
struct WavesRecord {
    std::vector<std::atomic<int>> hits;
    std::vector<int> waveOf; // per row
    std::vector<std::atomic<long>> firstBegin, lastEnd; // per wave: ticks of a shared clock
    // A counter, not a time: each begin and end draws a unique tick, so the order of chunks can be
    // compared exactly.
    std::atomic<long> clock{0};
    std::atomic<int> wrongWord7{0};
    std::atomic<int> calls{0};
    int slowTask = -1;
    // Call numbers start at 1, so -1 never triggers the stop.
    int stopAfterCalls = -1;
    WavesRecord(int rows, const std::vector<int>& ends, int begin)
        : hits(rows), waveOf(rows, -1), firstBegin(ends.size()), lastEnd(ends.size())
    {
        // Each wave runs from the previous end to its own. Starting at 10, ends 50, 50, 51, 300
        // give wave 0 rows 10..49, wave 1 none, wave 2 row 50 and wave 3 rows 51..299. Rows
        // outside keep -1.
        int from = begin;
        for (size_t w = 0; w < ends.size(); ++w) {
            for (int y = from; y < ends[w]; ++y)
                waveOf[y] = static_cast<int>(w);
            from = ends[w] > from ? ends[w] : from;
            firstBegin[w] = 1L << 60;
            lastEnd[w] = -1;
        }
    }
};

void wavesWorker(TaskFuncParams t)
{
    auto* rec = reinterpret_cast<WavesRecord*>(t.w[MP_TW_JOB]);
    if (t.w[MP_TW_SPARE7] != 77)
        rec->wrongWord7.fetch_add(1);
    const int wave = rec->waveOf[t.w[MP_TW_BEGIN]];
    const long begun = rec->clock.fetch_add(1);
    // Atomic minimum: a failed exchange reloads v, and the loop ends when this tick is stored or a
    // smaller one is already there.
    for (long v = rec->firstBegin[wave].load(); begun < v && !rec->firstBegin[wave].compare_exchange_weak(v, begun);) {
    }
    // The begin tick is already drawn, so a later wave that started during this stall would get a
    // tick below this chunk's end and fail the order check.
    if (static_cast<int>(t.w[MP_TW_SLICE]) == rec->slowTask && rec->calls.load() == 0)
        QThread::msleep(100);
    // fetch_add returns the old count, so exactly one call sees the chosen number. That call still
    // writes its rows after raising the stop.
    if (rec->calls.fetch_add(1) + 1 == rec->stopAfterCalls)
        MP_UI_SetAbort(1);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        EXPECT_EQ(rec->waveOf[y], wave) << "a chunk crosses a wave's end at row " << y;
        rec->hits[y].fetch_add(1);
    }
    const long ended = rec->clock.fetch_add(1);
    // Atomic maximum, the mirror of the loop above; it leaves the tick of the wave's last chunk to
    // finish.
    for (long v = rec->lastEnd[wave].load(); ended > v && !rec->lastEnd[wave].compare_exchange_weak(v, ended);) {
    }
}

TEST(TaskRunner, SharedWavesRunEveryRowOnceWaveAfterWave)
{
    MP_EngineLock lock;
    struct Case {
        int begin;
        std::vector<int> ends;
        int tasks, chunk, slowTask;
    };
    const Case cases[] = {
        {0, {100, 200, 300, 400, 500, 582}, 8, 4, -1},
        {0, {100, 200, 300, 400, 500, 582}, 8, 4, 0}, // one task stalls in its first chunk
        {10, {50, 50, 51, 300}, 3, 7, -1},            // an empty wave, a one-row wave
        {0, {1}, 8, 16, -1},
        {0, {64, 128}, 64, 1, -1},
        {5, {5}, 4, 4, -1}, // nothing at all
        {0, {1000}, 1, 1000, -1},
    };
    for (const Case& c : cases) {
        const int rows = c.ends.back() + 1;
        WavesRecord rec(rows, c.ends, c.begin);
        rec.slowTask = c.slowTask;
        TaskFuncParams t{};
        t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&rec);
        t.w[MP_TW_SPARE7] = 77;
        MP_RunSharedWaves(wavesWorker, t, c.begin, c.ends, c.tasks, c.chunk);
        // Unlike the shared-rows call, this one returns with its tasks already joined, so no
        // separate wait follows.
        EXPECT_EQ(MP_PendingTaskCount(), 0);
        for (int y = 0; y < rows; ++y)
            ASSERT_EQ(rec.hits[y].load(), y >= c.begin && y < c.ends.back() ? 1 : 0)
                << "from " << c.begin << " tasks " << c.tasks << " chunk " << c.chunk << " row " << y;
        for (size_t w = 0; w + 1 < c.ends.size(); ++w)
            for (size_t later = w + 1; later < c.ends.size(); ++later) {
                // An empty wave keeps lastEnd at -1 and has no order to compare.
                if (rec.lastEnd[w] >= 0 && rec.lastEnd[later] >= 0) {
                    EXPECT_LT(rec.lastEnd[w].load(), rec.firstBegin[later].load()) << "wave " << w << " before " << later;
                }
            }
        EXPECT_EQ(rec.wrongWord7.load(), 0);
    }
}

TEST(TaskRunner, SharedWavesEndAtTheStopRequest)
{
    MP_EngineLock lock;
    const std::vector<int> ends = {100, 200, 300, 400};
    WavesRecord rec(401, ends, 0);
    rec.stopAfterCalls = 30; // inside the second wave (25 chunks a wave)
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&rec);
    t.w[MP_TW_SPARE7] = 77;
    MP_RunSharedWaves(wavesWorker, t, 0, ends, 8, 4); // returns: nobody waits for rows never handed out
    MP_UI_SetAbort(0);
    int done = 0;
    for (int y = 0; y < 400; ++y) {
        ASSERT_LE(rec.hits[y].load(), 1);
        done += rec.hits[y].load();
    }
    // The 30 counted calls each finish their chunk of 4, so at least 120 rows are done.
    EXPECT_GE(done, 30 * 4);
    EXPECT_LT(done, 400);
    EXPECT_EQ(rec.lastEnd[3].load(), -1); // the last wave never began
}

TEST(TaskRunner, FewerRowsThanThreadsSkipsEmptyBands)
{
    MP_EngineLock lock;
    g_started = 0;
    MP_RunBands(countTask, TaskFuncParams{}, 3, 8);
    // Three rows in eight bands leave five empty, and those start no task. The exact count relies
    // on finished tasks staying in it until the join.
    EXPECT_EQ(MP_PendingTaskCount(), 3);
    MP_WaitAllTasks();
    EXPECT_EQ(g_started.load(), 3);
    EXPECT_EQ(MP_PendingTaskCount(), 0);
}

TEST(TaskRunner, OneThreadStillRunsOnPoolAndJoins)
{
    MP_EngineLock lock;
    g_started = 0;
    MP_RunBands(countTask, TaskFuncParams{}, 100, 1);
    // Even a single band goes through the task list instead of running directly in the caller.
    EXPECT_EQ(MP_PendingTaskCount(), 1);
    MP_WaitAllTasks();
    EXPECT_EQ(g_started.load(), 1);
}

TEST(TaskRunner, ThreeHundredTasksBeforeOneJoin)
{
    MP_EngineLock lock;
    g_started = 0;
    TaskFuncParams t{};
    t.w[MP_TW_SPARE0] = 1; // each sleeps 1 ms, so the join really waits
    for (int i = 0; i < 300; ++i)
        MP_RunTask(slowTask, t);
    // Nothing is joined while starting, so the list must hold all 300 at once.
    EXPECT_EQ(MP_PendingTaskCount(), 300);
    MP_WaitAllTasks();
    EXPECT_EQ(g_started.load(), 300);
    EXPECT_EQ(MP_PendingTaskCount(), 0);
    // The list is usable again after the join.
    MP_RunTask(countTask, t);
    MP_WaitAllTasks();
    EXPECT_EQ(g_started.load(), 301);
}

TEST(TaskRunner, StopRequestStartsNothing)
{
    MP_EngineLock lock;
    g_started = 0;
    // Raised before anything starts: both calls below must return without adding a task, and the
    // join must then return with nothing to wait for.
    MP_UI_SetAbort(1);
    MP_RunBands(countTask, TaskFuncParams{}, 100, 8);
    MP_RunTask(countTask, TaskFuncParams{});
    EXPECT_EQ(MP_PendingTaskCount(), 0);
    MP_WaitAllTasks();
    MP_UI_SetAbort(0);
    EXPECT_EQ(g_started.load(), 0);
}

// Steps that must end whole start, and hand out every row, under a stop request;
// the stoppable forms start nothing.
TEST(TaskRunner, WholeStepsRunEveryRowUnderAStopRequest)
{
    MP_EngineLock lock;
    MP_UI_SetAbort(1);
    for (bool whole : {false, true}) {
        SharedRowsRecord shared(300);
        // A record of its own, since both hand-outs cover the same 300 rows and would otherwise
        // add up to 2 per row.
        SharedRowsRecord banded(300);
        TaskFuncParams t{};
        t.w[MP_TW_SPARE7] = 77;
        t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&shared);
        MP_SharedRows rows;
        if (whole)
            MP_StartSharedRows(rows, sharedRowsWorker, t, 0, 300, 4, 8);
        else
            MP_RunSharedRows(rows, sharedRowsWorker, t, 0, 300, 4, 8);
        MP_WaitAllTasks();
        t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&banded);
        if (whole)
            MP_StartBands(sharedRowsWorker, t, 300, 3);
        else
            MP_RunBands(sharedRowsWorker, t, 300, 3);
        MP_WaitAllTasks();
        for (int y = 0; y < 300; ++y) {
            ASSERT_EQ(shared.hits[y].load(), whole ? 1 : 0) << "shared rows, row " << y;
            ASSERT_EQ(banded.hits[y].load(), whole ? 1 : 0) << "bands, row " << y;
        }
    }
    // Cleared only after both passes, because each must run with the stop raised.
    MP_UI_SetAbort(0);
}

TEST(TaskRunner, TaskGetsItsOwnCopyOfTheWords)
{
    MP_EngineLock lock;
    static std::atomic<intptr_t> seen[4];
    // Without captures the lambda can be passed as a plain task function, which is why the results
    // go to a static array.
    auto record = [](TaskFuncParams t) { seen[t.w[MP_TW_SLICE]] = t.w[MP_TW_BEGIN]; };
    TaskFuncParams t{};
    for (int k = 0; k < 4; ++k) {
        t.w[MP_TW_SLICE] = k;
        t.w[MP_TW_BEGIN] = 10 * k;
        MP_RunTask(record, t);
    }
    // Changed while tasks may still be waiting to run: if they shared this array instead of
    // copying it, some would record -1 or a later k's value.
    t.w[MP_TW_BEGIN] = -1;
    MP_WaitAllTasks();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(seen[k].load(), 10 * k);
}

TEST(TaskRunner, TemplatesPointAtTheirJobRecords)
{
    EXPECT_EQ(reinterpret_cast<MP_CalcJob*>(g_MPCalcTask.w[MP_TW_JOB]), &g_CalcJob);
    EXPECT_EQ(reinterpret_cast<MP_UIJob*>(g_MPUITask.w[MP_TW_JOB]), &g_UIJob);
}

TEST(EngineLock, SecondThreadWaitsForTheStep)
{
    std::atomic<bool> entered{false};
    MP_EngineMutex().lock();
    QThread* other = QThread::create([&] {
        MP_EngineLock lock;
        entered = true;
    });
    other->start();
    // Gives the other thread time to reach the lock. If it starts late, the check below still
    // holds, so a slow machine can't cause a false failure.
    QThread::msleep(30);
    EXPECT_FALSE(entered.load());
    {
        // Leaving this scope undoes just the inner lock; the other thread stays blocked until the
        // unlock below.
        MP_EngineLock nested; // recursive on the owning thread
    }
    MP_EngineMutex().unlock();
    // The thread must have finished before it is deleted, as destroying a running QThread aborts
    // the program.
    other->wait();
    EXPECT_TRUE(entered.load());
    delete other;
}

} // namespace
