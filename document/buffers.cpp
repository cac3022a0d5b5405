#include "document/buffers.h"
#include "document/pool_map.h"
#include "engine/core/mp_progress.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace Document {

namespace {

// Every buffer carries where its block starts and how it was made.
struct Header {
    void* base;
    size_t mappedLength; // 0: from calloc
};
constexpr size_t kHeader = 64;
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kLargeBuffer = size_t(8) << 20;

uintptr_t AlignUp(uintptr_t v, size_t a) { return (v + a - 1) & ~uintptr_t(a - 1); }

// The largest picture buffer given back, kept for the next request of its size: a
// picture opened after another of the same size then writes into pages that are
// already there instead of faulting in and clearing a fresh block. Only one block
// is kept, so memory stays within what the program held plus one picture.
std::mutex g_keptMutex;
void* g_kept = nullptr; // the buffer as handed out (its header in front)
quint64 g_keptChanges = 0;  // counts every block kept or taken
quint64 g_keptSeen = ~quint64(0);

size_t MappedLength(void* buffer)
{
    return reinterpret_cast<const Header*>(static_cast<char*>(buffer) - kHeader)->mappedLength;
}

void Unmap(void* buffer)
{
    const auto* h = reinterpret_cast<const Header*>(static_cast<char*>(buffer) - kHeader);
    munmap(h->base, h->mappedLength);
}

constexpr size_t kSlice = size_t(4) << 20;

} // namespace

void ClearInSlices(void* buffer, size_t bytes)
{
    if (!buffer || bytes == 0)
        return;
    if (bytes <= kSlice) {
        std::memset(buffer, 0, bytes);
        return;
    }
    std::vector<size_t> starts;
    for (size_t at = 0; at < bytes; at += kSlice)
        starts.push_back(at);
    auto* bytesOut = static_cast<char*>(buffer);
    const auto clear = [bytesOut, bytes](size_t at) { std::memset(bytesOut + at, 0, std::min(kSlice, bytes - at)); };
    if (!MP_Beat()) {
        MapOnPool(starts, clear);
        return;
    }
    // The caller keeps a progress window alive: it waits in short sleeps and beats.
    MapOnPool(starts, clear, [] {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        MP_Beat();
    });
}

namespace {

// A large block on huge pages: the kept one when its size fits (cleared when the
// caller needs zeros), else a fresh one from the system.
void* AllocateLarge(size_t bytes, bool clear)
{
    const size_t length = AlignUp(bytes, kHugePage) + kHugePage + kHeader;
    void* reused = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        if (g_kept && MappedLength(g_kept) == length) {
            reused = g_kept;
            g_kept = nullptr;
            ++g_keptChanges;
        } else if (g_kept && MappedLength(g_kept) < length) {
            // A larger picture than the kept one: its size is gone.
            Unmap(g_kept);
            g_kept = nullptr;
        }
    }
    if (reused) {
        if (clear)
            ClearInSlices(reused, AlignUp(bytes, kHugePage));
        return reused;
    }
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const uintptr_t p = AlignUp(reinterpret_cast<uintptr_t>(base) + kHeader, kHugePage);
    madvise(reinterpret_cast<void*>(p), AlignUp(bytes, kHugePage), MADV_HUGEPAGE);
    auto* h = reinterpret_cast<Header*>(p - kHeader);
    h->base = base;
    h->mappedLength = length;
    return reinterpret_cast<void*>(p);
}

// How many of a block's pages are in memory. Of two blocks of one size the program
// keeps the one it has written: a block that was only ever mapped (a full-size
// picture that preview work never touched) would be faulted in page by page, and
// cleared by the system, on its next use as if it were fresh.
size_t ResidentPages(void* buffer)
{
    const auto* h = reinterpret_cast<const Header*>(static_cast<char*>(buffer) - kHeader);
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = AlignUp(reinterpret_cast<uintptr_t>(h->base), page);
    const uintptr_t end = reinterpret_cast<uintptr_t>(h->base) + h->mappedLength;
    if (end <= begin)
        return 0;
    std::vector<unsigned char> in((end - begin + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, in.data()) != 0)
        return 0;
    size_t n = 0;
    for (unsigned char c : in)
        n += c & 1u;
    return n;
}

} // namespace

void* AllocateZeroed(size_t bytes)
{
    if (bytes >= kLargeBuffer)
        return AllocateLarge(bytes, true);
    auto* base = static_cast<char*>(std::calloc(1, bytes + kHeader));
    if (!base)
        return nullptr;
    auto* h = reinterpret_cast<Header*>(base);
    h->base = base;
    h->mappedLength = 0;
    return base + kHeader;
}

void* AllocateForOverwrite(size_t bytes)
{
    return bytes >= kLargeBuffer ? AllocateLarge(bytes, false) : AllocateZeroed(bytes);
}

void ReleaseZeroed(void* buffer)
{
    if (!buffer)
        return;
    const auto* h = reinterpret_cast<const Header*>(static_cast<char*>(buffer) - kHeader);
    if (!h->mappedLength) {
        std::free(h->base);
        return;
    }
    std::lock_guard<std::mutex> lock(g_keptMutex);
    if (g_kept && (MappedLength(g_kept) > h->mappedLength ||
                   (MappedLength(g_kept) == h->mappedLength && ResidentPages(g_kept) > ResidentPages(buffer)))) {
        Unmap(buffer);
        return;
    }
    if (g_kept)
        Unmap(g_kept);
    g_kept = buffer;
    ++g_keptChanges;
}

void ReleaseKeptBuffers()
{
    std::lock_guard<std::mutex> lock(g_keptMutex);
    if (g_kept)
        Unmap(g_kept);
    g_kept = nullptr;
}

void ReleaseKeptBuffersIfUnused()
{
    std::lock_guard<std::mutex> lock(g_keptMutex);
    if (g_kept && g_keptSeen == g_keptChanges) {
        Unmap(g_kept);
        g_kept = nullptr;
    }
    g_keptSeen = g_keptChanges;
}

size_t KeptBufferBytes()
{
    std::lock_guard<std::mutex> lock(g_keptMutex);
    return g_kept ? MappedLength(g_kept) : 0;
}

} // namespace Document
