#include "engine/core/mp_tasks.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"

#include <QFuture>
#include <QRecursiveMutex>
#include <QThreadPool>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>

MP_CalcJob g_CalcJob;
MP_UIJob g_UIJob;
TaskFuncParams g_MPCalcTask = {{0, 0, 0, 0, 0, 1, 0, 0, 0, reinterpret_cast<intptr_t>(&g_CalcJob)}};
TaskFuncParams g_MPUITask = {{0, 0, 0, 0, 0, 1, 0, 0, 0, reinterpret_cast<intptr_t>(&g_UIJob)}};

int g_ProgressId = -1;
float g_ProgressOffset = 0.0f;
float g_ProgressSpan = 1.0f;

namespace {
// Futures of the tasks started since the last join; 256 fit without a heap block.
QVarLengthArray<QFuture<void>, 256>& futures()
{
    static QVarLengthArray<QFuture<void>, 256> list;
    return list;
}
} // namespace

void MP_StartTask(MP_TaskFunc fn, TaskFuncParams words)
{
    futures().append(QtConcurrent::run(QThreadPool::globalInstance(), [fn, words]() { fn(words); }));
}

void MP_RunTask(MP_TaskFunc fn, TaskFuncParams words)
{
    if (MP_UI_GetAbort() != 0)
        return;
    MP_StartTask(fn, words);
}

void MP_JoinTasks()
{
    auto& list = futures();
    for (auto& f : list)
        f.waitForFinished();
    list.resize(0); // keeps the capacity
}

void MP_WaitAllTasks() { MP_JoinTasks(); }

int MP_PendingTaskCount() { return static_cast<int>(futures().size()); }

void MP_RunBands(MP_TaskFunc fn, TaskFuncParams words, int total, int n)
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
            MP_RunTask(fn, words);
        }
        begin = end;
    }
}

QRecursiveMutex& MP_EngineMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

MP_EngineLock::MP_EngineLock() { MP_EngineMutex().lock(); }
MP_EngineLock::~MP_EngineLock() { MP_EngineMutex().unlock(); }
