// The vector loops for the baseline processor, and the choice of form.

#pragma GCC optimize("O3")

#include "engine/operators/prep/prep_internal.h"

#include "engine/core/mp_engine.h"

// Must come before the include, which uses it as its namespace. No median vector width is defined
// here, so medianSamples2 compiles to its block loop alone.
#define PREP_LOOPS_NS loops_base
#include "engine/operators/prep/prep_loops.h"

namespace prep {

const Loops& baseLoops()
{
    // Filled by position, so the order has to follow the members of Loops.
    static const Loops table{&loops_base::medianSamples, &loops_base::medianSamples2, &loops_base::patchDistances, &loops_base::weightIndices,
                             &loops_base::accumulate, &loops_base::accumulateOne, &loops_base::medianMix,
                             &loops_base::patchTile,
                             &loops_base::finishSpan, &loops_base::planeRow};
    return table;
}

const Loops& loops()
{
    // Tested widest first, so a processor with both sets gets AVX-512. The static runs the checks
    // on the first call only, and later calls reuse that table.
    static const Loops& chosen = MP_CpuHasAVX512() ? avx512Loops() : (MP_CpuHasAVX2() ? avx2Loops() : baseLoops());
    return chosen;
}

} // namespace prep
