// The vector loops compiled with AVX-512: sixteen floats or thirty-two 16-bit samples a step.
// Only the instruction width differs from the baseline form, never the operations;
// the two-row medians, exact in any order, take the shuffle form on these vectors.

#pragma GCC optimize("O3")

#include "engine/operators/prep/prep_internal.h"

// GCC takes the instruction set as a target pragma; clang as an attribute applied
// to each function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq,prefer-vector-width=512")
#endif
#define PREP_LOOPS_NS loops_avx512
#define PREP_MEDIAN_VECTOR_BYTES 64
#include "engine/operators/prep/prep_loops.h"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace prep {

const Loops& avx512Loops()
{
    static const Loops table{&loops_avx512::medianSamples, &loops_avx512::medianSamples2, &loops_avx512::patchDistances, &loops_avx512::weightIndices,
                             &loops_avx512::accumulate, &loops_avx512::accumulateOne, &loops_avx512::medianMix,
                             &loops_avx512::patchTile,
                             &loops_avx512::finishSpan, &loops_avx512::planeRow};
    return table;
}

} // namespace prep
