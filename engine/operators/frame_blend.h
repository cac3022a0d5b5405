#pragma once
// Engine-internal: the three forms of the final blend's row worker, with the same
// values: the portable one on the x86-64 baseline, the AVX2 one and the AVX-512 one.
// All serve every mode 0..42; MP_calcLayerBlendRows picks one per band.

namespace mpf {
struct FrameJob;
namespace finalblend {

// Rows [y0, y1) of the job's final blend with baseline instructions.
void rowsPortable(const FrameJob& job, int y0, int y1);

// The same rows with AVX2; false (nothing written) for a mode outside 0..42, which
// the portable rows blend as mode 0. Only when MP_CpuHasAVX2().
bool rowsAvx2(const FrameJob& job, int y0, int y1);

// Whether the processor (and the system) run AVX-512 F and BW; asked once.
bool cpuHasAvx512();

// The same rows with AVX-512, sixteen pixels a step; false (nothing written) for a
// mode outside 0..42. Only when cpuHasAvx512().
bool rowsAvx512(const FrameJob& job, int y0, int y1);

} // namespace finalblend
} // namespace mpf
