// The grow-only work buffer of the threaded picture steps.

#include "engine/core/picture_memory.h"

#include <sys/mman.h>

namespace mp_picture_memory {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
void* g_work = nullptr;
size_t g_capacity = 0;
} // namespace

void* acquireWork(size_t bytes)
{
    if (bytes <= g_capacity)
        return g_work;
    if (g_work)
        ::munmap(g_work, g_capacity);
    g_work = nullptr;
    g_capacity = 0;
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    ::madvise(p, rounded, MADV_HUGEPAGE); // fewer faults on first use; only a hint
    g_work = p;
    g_capacity = rounded;
    return g_work;
}

void releaseWork()
{
    if (g_work)
        ::madvise(g_work, g_capacity, MADV_FREE);
}

} // namespace mp_picture_memory
