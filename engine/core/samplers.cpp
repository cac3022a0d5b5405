// Row samplers of the alignment zoom: one output row read along a source row with
// the weights of the interpolation weight curve.

#include "engine/core/mp_samplers.h"

namespace {

using namespace mp_sampler_detail;

// Bilinear read of one row with integer weights in which 16384 stands for 1. Each pixel is blended
// vertically in two neighbouring source columns first, then horizontally between the two results.
// With Clip, a pixel whose left column lies outside the source is skipped, so the row keeps what
// the caller had there.
template <bool Clip>
void sampleRow(float x0, float step, float y, int width, int height, const uint16_t* source, uint16_t* row)
{
    if (empty(width, height, source) || row == nullptr)
        return;
    // The two source rows and their weight are fixed for the whole row.
    const float ys = saneCoord(y);
    const int iy = floorInt(ys);
    const int fy = curveWeight(ys - static_cast<float>(iy));
    const uint16_t* r0 = source + static_cast<size_t>(clampIndex(iy, height)) * static_cast<size_t>(width) * 3;
    const uint16_t* r1 = source + static_cast<size_t>(clampIndex(iy + 1, height)) * static_cast<size_t>(width) * 3;
    float x = x0;
    for (int i = 0; i < width; ++i, x += step) {
        const float xs = saneCoord(x);
        const int ix = floorInt(xs);
        // The loop header still adds step after this continue, so later pixels keep their
        // position. Column width - 1 passes the test.
        if (Clip && (ix < 0 || ix >= width))
            continue;
        const int fx = curveWeight(xs - static_cast<float>(ix));
        const size_t c0 = static_cast<size_t>(clampIndex(ix, width)) * 3;
        const size_t c1 = static_cast<size_t>(clampIndex(ix + 1, width)) * 3;
        for (int c = 0; c < 3; ++c) {
            // With fy 4096, samples 1000 and 2000 give (12288 * 1000 + 4096 * 2000) >> 14 = 1250.
            // Weights from 0 to 16384 keep the sum of 16-bit samples within a signed int.
            const int left = ((16384 - fy) * r0[c0 + c] + fy * r1[c0 + c]) >> 14;
            const int right = ((16384 - fy) * r0[c1 + c] + fy * r1[c1 + c]) >> 14;
            row[static_cast<size_t>(i) * 3 + c] = static_cast<uint16_t>(((16384 - fx) * left + fx * right) >> 14);
        }
    }
}

} // namespace

void MP_sampleRow16(float x0, float step, float y, int width, int height, const uint16_t* source,
                    uint16_t* destinationRow)
{
    sampleRow<false>(x0, step, y, width, height, source, destinationRow);
}

void MP_sampleRow16Clip(float x0, float step, float y, int width, int height, const uint16_t* source,
                        uint16_t* destinationRow)
{
    sampleRow<true>(x0, step, y, width, height, source, destinationRow);
}
