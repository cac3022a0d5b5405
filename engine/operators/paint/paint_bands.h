#pragma once
// Row bands over [begin, end) for the painting engines: the engine's band rule over
// the count, shifted to the first row; empty bands start no task. Joins.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_tasks.h"

inline void MP_PaintRunRows(MP_TaskFunc fn, TaskFuncParams words, int begin, int end)
{
    const int threads = MP_UI_GetIdealThreadCount();
    const int rows = end - begin;
    for (int i = 0; i < threads && rows > 0; ++i) {
        const int b = begin + MP_BandEnd(i, threads, rows), e = begin + MP_BandEnd(i + 1, threads, rows);
        if (e <= b)
            continue;
        words.w[MP_TW_BEGIN] = b;
        words.w[MP_TW_END] = e;
        words.w[MP_TW_SLICE] = i;
        MP_StartTask(fn, words);
    }
    MP_WaitAllTasks();
}
