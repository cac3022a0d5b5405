#pragma once
// Work buffers of the picture utilities. A picture-sized buffer is touched for the
// first time by the step that asked for it, and faulting it in 4 KiB pages costs more
// than the step itself; large buffers therefore ask for transparent huge pages.

#include <cstddef>
#include <cstdlib>

#include <sys/mman.h>

namespace mp_picture_memory {

constexpr size_t kHugePage = size_t(2) << 20;

// malloc-compatible: release with std::free. Null when the memory cannot be had.
inline void* allocLarge(size_t bytes)
{
    if (bytes < 4 * kHugePage)
        return std::malloc(bytes);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p)
        ::madvise(p, rounded, MADV_HUGEPAGE); // a hint: without it the buffer still works
    return p;
}

} // namespace mp_picture_memory
