#pragma once
// Work buffers of the picture utilities. A picture-sized buffer that is allocated
// afresh is faulted in page by page by the step that touches it, and that costs more
// than the step itself; the threaded steps therefore share one grow-only work buffer.

#include <cstddef>

namespace mp_picture_memory {

// The shared work buffer, at least 'bytes' long; null when it cannot be had. Only
// for steps that hold the engine lock, and only until releaseWork().
void* acquireWork(size_t bytes);
// Ends the use of the work buffer: its pages stay mapped, but the system may take
// them back under memory pressure.
void releaseWork();

// The engine's scratch picture, kept from step to step: a block of at least 'bytes'
// (the one kept when it is large enough, else a larger one in its place), null when
// it cannot be had. Its contents are undefined. Only under the engine lock.
void* acquireScratch(size_t bytes);
// The steps that free the scratch picture set it aside instead: the system may take
// its pages back under memory pressure, and until it does, the next step that needs
// a scratch picture writes into pages that are there instead of faulting in and
// clearing fresh ones.
void setScratchAside();
// Gives the scratch picture back to the system.
void releaseScratch();

// Marks the whole 2 MB pages inside a large block (four such pages or more) for huge
// pages: a fresh picture written by every thread at once then takes a few hundred
// page faults instead of tens of thousands. A hint only; small blocks are left alone.
void preferHugePages(void* p, size_t bytes);

// Runs the process anew (same program, same arguments, same process id) with the C
// library told to put its large blocks on huge pages, unless the environment says so
// already; returns only when it does not restart. Pictures the image library decodes
// into blocks of its own are then faulted in a few hundred times instead of tens of
// thousands: on a 24-megapixel picture that is most of a load. Call it first thing
// in main, before any thread starts.
void restartWithHugePageBlocks(char** argv);

} // namespace mp_picture_memory
