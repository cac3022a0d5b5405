// The grow-only work buffer of the threaded picture steps and the engine's kept
// scratch picture.

#include "engine/core/picture_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mp_picture_memory {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
void* g_work = nullptr;
size_t g_capacity = 0;
void* g_scratch = nullptr;
size_t g_scratchCapacity = 0;
} // namespace

void preferHugePages(void* p, size_t bytes)
{
    if (!p || bytes < 4 * kHugePage)
        return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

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

void* acquireScratch(size_t bytes)
{
    if (g_scratch && bytes <= g_scratchCapacity)
        return g_scratch;
    releaseScratch();
    if (bytes > SIZE_MAX / 2)
        return nullptr;
    const size_t rounded = (std::max<size_t>(bytes, 1) + kHugePage - 1) / kHugePage * kHugePage;
    void* p = ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    // The operators fill it in row bands on every thread; on huge pages that first
    // touch is a few hundred faults instead of one every 4 kB.
    ::madvise(p, rounded, MADV_HUGEPAGE);
    g_scratch = p;
    g_scratchCapacity = rounded;
    return g_scratch;
}

void setScratchAside()
{
    if (g_scratch)
        ::madvise(g_scratch, g_scratchCapacity, MADV_FREE);
}

void releaseScratch()
{
    if (g_scratch)
        ::munmap(g_scratch, g_scratchCapacity);
    g_scratch = nullptr;
    g_scratchCapacity = 0;
}

void restartWithHugePageBlocks(char** argv)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    (void)argv; // the checkers bring an allocator of their own
#else
    static const char kTunable[] = "glibc.malloc.hugetlb";
    static const char kBefore[] = "TK_TUNABLES_BEFORE";
    // Restarted: the library has read the setting; the programs we start get the
    // environment as it was.
    if (const char* before = std::getenv(kBefore)) {
        if (*before)
            ::setenv("GLIBC_TUNABLES", before, 1);
        else
            ::unsetenv("GLIBC_TUNABLES");
        ::unsetenv(kBefore);
        return;
    }
    const char* present = std::getenv("GLIBC_TUNABLES");
    if (!argv || !argv[0] || (present && std::strstr(present, kTunable)))
        return;
    const bool hadTunables = present != nullptr;
    const std::string before = present ? present : "";
    const std::string tunables = (before.empty() ? std::string() : before + ":") + kTunable + "=1";
    if (::setenv(kBefore, before.c_str(), 1) != 0 || ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0)
        return;
    // The file itself rather than /proc/self/exe: the system names a process after
    // the file it was started from, and the user finds the program under its own
    // name in the process lists, not as "exe".
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0) {
        self[length] = '\0';
        ::execv(self, argv);
    }
    ::execv("/proc/self/exe", argv);
    // Not restarted: go on as we are.
    ::unsetenv(kBefore);
    if (hadTunables)
        ::setenv("GLIBC_TUNABLES", before.c_str(), 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
#endif
}

void releaseWork()
{
    if (g_work)
        ::madvise(g_work, g_capacity, MADV_FREE);
}

} // namespace mp_picture_memory
