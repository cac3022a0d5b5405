// Shared helpers of the curve fronts.

#include "engine/operators/curves/curves_common.h"

#include "engine/core/mp_lock.h"

namespace cv {

void runTables(MP_TaskFunc worker, const void* op, MP_Params* params, float value)
{
    MP_EngineLock lock;
    mpf::FrameJob job;
    job.op = op;
    job.params = params;
    job.value = value;
    mpf::runTablePass(worker, job);
}

} // namespace cv
