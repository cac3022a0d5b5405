#include "document/buffers.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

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

} // namespace

void* AllocateZeroed(size_t bytes)
{
    if (bytes >= kLargeBuffer) {
        const size_t length = AlignUp(bytes, kHugePage) + kHugePage + kHeader;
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
    auto* base = static_cast<char*>(std::calloc(1, bytes + kHeader));
    if (!base)
        return nullptr;
    auto* h = reinterpret_cast<Header*>(base);
    h->base = base;
    h->mappedLength = 0;
    return base + kHeader;
}

void ReleaseZeroed(void* buffer)
{
    if (!buffer)
        return;
    const auto* h = reinterpret_cast<const Header*>(static_cast<char*>(buffer) - kHeader);
    if (h->mappedLength)
        munmap(h->base, h->mappedLength);
    else
        std::free(h->base);
}

} // namespace Document
