#pragma once
// Engine-internal: the three forms of the final blend's row worker, with the same
// values: the portable one on the x86-64 baseline, the AVX2 one and the AVX-512 one.
// All serve every mode 0..42; MP_calcLayerBlendRows picks one per band.

struct MP_Params;

namespace mpf {
struct FrameJob;
namespace finalblend {

// A row form of the geometry mask: columns x0 .. x0 + n - 1 of row y into out (the
// values of MP_calcGeometryMethodOpacity).
using MaskRowFn = void (*)(int y, int x0, int n, const MP_Params* params, float* out);

// Columns [first, last] of row y (a row the geometry is not uniform on) that a set
// may cover, bounded to the picture (last = first - 1 when none), and the mask
// outside them.
void columnSpan(const FrameJob& job, int y, int& first, int& last, float& outside);

// Rows [y0, y1) by the pixel rule (the modes whose channels do not blend alike, and
// modes outside 0..42 as mode 0), the mask of each row taken from maskRow.
void rowsByPixel(const FrameJob& job, int y0, int y1, MaskRowFn maskRow);

// Rows [y0, y1) of the job's final blend with baseline instructions.
void rowsPortable(const FrameJob& job, int y0, int y1);

// The same rows with AVX2; false (nothing written) for a mode outside 0..42, which
// the portable rows blend as mode 0. Only when MP_CpuHasAVX2().
bool rowsAvx2(const FrameJob& job, int y0, int y1);

// The same rows with AVX-512, sixteen pixels a step; false (nothing written) for a
// mode outside 0..42. Only when MP_CpuHasAVX512().
bool rowsAvx512(const FrameJob& job, int y0, int y1);

} // namespace finalblend
} // namespace mpf
