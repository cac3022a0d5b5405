#pragma once
// Engine-internal: the two forms of the final blend's row worker. The portable one
// serves every mode on the x86-64 baseline; the AVX2 one the modes whose channels
// blend alike, with the same values. MP_calcLayerBlendRows picks one per band.

namespace mpf {
struct FrameJob;
namespace finalblend {

// Rows [y0, y1) of the job's final blend with baseline instructions.
void rowsPortable(const FrameJob& job, int y0, int y1);

// The same rows with AVX2; false (nothing written) for a mode it has no form for.
// Only when MP_CpuHasAVX2().
bool rowsAvx2(const FrameJob& job, int y0, int y1);

} // namespace finalblend
} // namespace mpf
