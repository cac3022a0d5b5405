// Shared helpers of the colour grading fronts.

#include "engine/operators/colorgrade/colorgrade_common.h"

#include "engine/core/mp_lock.h"
#include "engine/core/mp_spline.h"

namespace cg {

void runTables(MP_TaskFunc worker, const void* op, MP_Params* params)
{
    // Held to the end of the scope, so the whole table pass runs under the engine lock.
    MP_EngineLock lock;
    mpf::FrameJob job;
    job.op = op;
    job.params = params;
    mpf::runTablePass(worker, job);
}

void fillCurveRange(int begin, int end, float* table, const float xs[6], const float ys[6])
{
    // Equal values bypass the spline and ignore xs: six values of 1.4 fill [begin, end) with
    // exactly 1.
    if (flatCurve(ys)) {
        const float v = MP_clampUnit(ys[0]);
        for (int i = begin; i < end; ++i)
            table[i] = v;
        return;
    }
    MP_calcSplineTable(begin, end, table, xs, ys);
}

} // namespace cg
