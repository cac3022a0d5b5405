#pragma once
// Fork/join of engine steps on Qt's global thread pool.
//
// A step fills its job record, starts one task per band with MP_RunTask and joins
// them with MP_WaitAllTasks before it reads results or starts its next phase.
// Only one engine step runs at a time: the step holds MP_EngineLock (mp_lock.h).

#include "engine/core/mp_types.h"

#include <atomic>
#include <vector>

// Starts fn with its own copy of the words unless the stop request is set.
void MP_RunTask(MP_TaskFunc fn, TaskFuncParams words);
// Starts fn unconditionally and keeps its future for the next join.
void MP_StartTask(MP_TaskFunc fn, TaskFuncParams words);
// Waits for every task started since the last join, in start order.
void MP_WaitAllTasks();
void MP_JoinTasks();
// Tasks started and not yet joined (for tests and assertions).
int MP_PendingTaskCount();

// Word numbers of TaskFuncParams.
enum MP_TaskWord : int {
    MP_TW_SPARE0 = 0,
    MP_TW_SPARE1 = 1,
    MP_TW_BEGIN = 2,
    MP_TW_END = 3,
    MP_TW_SLICE = 4,
    MP_TW_SLICES = 5,
    MP_TW_SPARE6 = 6,
    MP_TW_SPARE7 = 7,
    MP_TW_PARAMS = 8,
    MP_TW_JOB = 9,
};

constexpr int MP_REDUCTION_SLOTS = 64;

// Shared job records: named slots that each step fills before it forks; its tasks
// read them through word 9. A step that needs more than these slots keeps its own
// record in 'ext'.
struct MP_JobRecord {
    int width = 0;
    int height = 0;
    int srcBpp = 6;
    int dstBpp = 6;
    const uint16_t* src = nullptr;
    uint16_t* dst = nullptr;
    void* work[8] = {};          // work buffers of the step
    int layerMode = 0;           // blend mode of the operator's layer row
    float opacity = 1.0f;        // opacity 0..1 of the operator's layer row
    int geometryRow = -1;        // geometry row of the operator, -1 = none
    int iv[16] = {};             // per-step integer values (radii, counts, ...)
    float fv[16] = {};           // per-step factors
    const void* tables[8] = {};  // per-step lookup tables
    double partial[MP_REDUCTION_SLOTS][4] = {}; // partial results of reductions
    void* ext = nullptr;         // step-specific record
};
using MP_CalcJob = MP_JobRecord;
using MP_UIJob = MP_JobRecord;

extern MP_CalcJob g_CalcJob;       // operator steps
extern MP_UIJob g_UIJob;           // picture utilities
extern TaskFuncParams g_MPCalcTask; // word 9 -> g_CalcJob
extern TaskFuncParams g_MPUITask;   // word 9 -> g_UIJob

// Progress slots of the running operator (set by the processor dispatcher).
extern int g_ProgressId;
extern float g_ProgressOffset;
extern float g_ProgressSpan;

// ---------------------------------------------------------------- band rules
// All ends are exact integer arithmetic, so the bands always cover the range and
// the last band ends at the total.

// End of band j (1..n) of total entries cut into n bands: floor(j * total / n).
inline int MP_BandEnd(int j, int n, int total)
{
    if (n < 1)
        n = 1;
    if (j >= n)
        return total;
    return static_cast<int>((static_cast<int64_t>(j) * total) / n);
}

// Number of waves of a heavy operator: max(1, h / (64 N)).
inline int MP_WaveCount(int h, int n)
{
    if (n < 1)
        n = 1;
    const int waves = h / (64 * n);
    return waves < 1 ? 1 : waves;
}

// End of task j (1..N) in wave i (0..waves-1): floor(h (j + i N) / (N waves)), capped at h.
inline int MP_WaveBandEnd(int i, int j, int n, int waves, int h)
{
    const int64_t num = static_cast<int64_t>(h) * (j + static_cast<int64_t>(i) * n);
    const int64_t den = static_cast<int64_t>(n) * waves;
    const int64_t e = num / den;
    return e > h ? h : static_cast<int>(e);
}

// Column slice k of n over w columns: [k w / n, (k + 1) w / n).
inline int MP_SliceBegin(int k, int n, int w) { return static_cast<int>(static_cast<int64_t>(k) * w / n); }

// Starts one task per non-empty band of [0, total) cut into n bands; words 2 and 3
// carry each band, word 4 the band number. Does not join.
void MP_RunBands(MP_TaskFunc fn, TaskFuncParams words, int total, int n);

// MP_RunBands for steps that, once begun, must end whole: the tasks start whatever the
// stop request says.
void MP_StartBands(MP_TaskFunc fn, TaskFuncParams words, int total, int n);

// Rows [begin, end) handed out in chunks to 'tasks' tasks that take the next chunk
// as soon as they finish one, so a thread that runs slower (a busy sibling core, a
// preempted virtual processor) takes fewer rows and the join waits for the last
// chunk instead of the slowest band. Each call of fn gets one chunk in words 2
// and 3 and the task's number in word 4; for workers whose rows do not depend on
// which band they fall in. Word 7 carries the hand-out while a task runs and is
// restored before fn sees it. The record must outlive the next join. Does not join.
struct MP_SharedRows {
    std::atomic<int> next{0};
    int end = 0;
    int chunk = 1;
    MP_TaskFunc fn = nullptr;
    intptr_t word7 = 0;
    bool whole = false; // the rows are handed out whatever the stop request says
};
void MP_RunSharedRows(MP_SharedRows& rows, MP_TaskFunc fn, TaskFuncParams words, int begin, int end, int tasks,
                      int chunk);
// MP_RunSharedRows for steps that, once begun, must end whole: the tasks start, and
// hand out every chunk, whatever the stop request says.
void MP_StartSharedRows(MP_SharedRows& rows, MP_TaskFunc fn, TaskFuncParams words, int begin, int end, int tasks,
                        int chunk);

// Rows in waves, each wave's rows handed out in chunks as by MP_RunSharedRows, to
// 'tasks' tasks started once for all the waves. No row of a wave begins before every
// row of the wave before it has ended (what a join after each wave gives), but a task
// that finds its wave's rows all taken waits for the wave's end itself instead of
// ending and being started again: on a virtual machine a pool thread that has gone to
// sleep takes tens of microseconds to wake, for every wave. Wave i covers rows
// [ends[i - 1], ends[i]) (the first from begin); empty waves are skipped. With the stop
// request set no further chunk begins. Words as for MP_RunSharedRows. Joins.
void MP_RunSharedWaves(MP_TaskFunc fn, TaskFuncParams words, int begin, const std::vector<int>& ends, int tasks,
                       int chunk);
