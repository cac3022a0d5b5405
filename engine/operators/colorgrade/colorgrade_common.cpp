// Shared pieces of the colour grading fronts.

#include "engine/operators/colorgrade/colorgrade_common.h"

#include "engine/core/mp_lock.h"

namespace cg {

void runTables(MP_TaskFunc worker, const void* op, MP_Params* params)
{
    MP_EngineLock lock;
    mpf::FrameJob job;
    job.op = op;
    job.params = params;
    mpf::runTablePass(worker, job);
}

} // namespace cg
