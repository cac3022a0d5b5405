// The vector loops compiled with AVX2: eight floats or sixteen 16-bit samples a step.
// Only the instruction width differs from the baseline form, never the operations;
// the two-row medians, exact in any order, take the shuffle form on these vectors.

#pragma GCC optimize("O3")

#include "engine/operators/prep/prep_internal.h"

// GCC takes the instruction set as a target pragma; clang as an attribute applied
// to each function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define PREP_LOOPS_NS loops_avx2
#define PREP_MEDIAN_VECTOR_BYTES 32
#include "engine/operators/prep/prep_loops.h"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace prep {

const Loops& avx2Loops()
{
    static const Loops table{&loops_avx2::medianSamples, &loops_avx2::medianSamples2, &loops_avx2::patchDistances, &loops_avx2::weightIndices,
                             &loops_avx2::accumulate, &loops_avx2::accumulateOne, &loops_avx2::medianMix,
                             &loops_avx2::patchTile,
                             &loops_avx2::finishSpan, &loops_avx2::planeRow};
    return table;
}

} // namespace prep
