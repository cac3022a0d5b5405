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

} // namespace mp_picture_memory
