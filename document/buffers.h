#pragma once
// Picture and map buffers of the image objects (internal). They come zeroed from the
// system, so a buffer cleared right after its allocation costs no pass over memory,
// and large ones sit on huge pages: a 24-megapixel picture then faults in a few
// dozen pages instead of tens of thousands.

#include <QtGlobal>

#include <cstddef>

namespace Document {

void* AllocateZeroed(size_t bytes); // null when the memory cannot be had
// For a buffer whose every byte the caller writes before reading any: the kept
// block is handed out as it is, without the pass that clears it. Released with
// ReleaseZeroed like the others.
void* AllocateForOverwrite(size_t bytes);
// Clears a picture-sized block in slices on all cores (while the caller keeps a
// progress window alive, it beats as it waits).
void ClearInSlices(void* buffer, size_t bytes);
// The largest picture buffer given back is kept (cleared again on reuse) for the
// next request of its size; of two of one size, the one the program has written.
// It is let go when a larger one is asked for, by ReleaseKeptBuffers, or by
// ReleaseKeptBuffersIfUnused when it has lain unused since that function's previous
// call (the program calls it on a timer, so an idle program gives the block back
// within two periods).
void ReleaseZeroed(void* buffer);
void ReleaseKeptBuffers();
void ReleaseKeptBuffersIfUnused();
size_t KeptBufferBytes(); // bytes of the block kept, 0 without one

template <typename T>
T* NewBuffer(qint64 count)
{
    if (count <= 0)
        return nullptr;
    return static_cast<T*>(AllocateZeroed(static_cast<size_t>(count) * sizeof(T)));
}

template <typename T>
T* NewBufferForOverwrite(qint64 count)
{
    if (count <= 0)
        return nullptr;
    return static_cast<T*>(AllocateForOverwrite(static_cast<size_t>(count) * sizeof(T)));
}

template <typename T>
void FreeBuffer(T*& p)
{
    ReleaseZeroed(p);
    p = nullptr;
}

} // namespace Document
