#pragma once
// Row constants of the fixed passes around the chain (internal).

#include "engine/core/mp_types.h"

#include <cstring>

namespace Chain {

// A curve given by its six y values at x = 0, 0.2, 0.4, 0.6, 0.8, 1.
inline void SetCurveRow(MP_Params& params, int row, float y0, float y1, float y2, float y3, float y4, float y5)
{
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float ys[6] = {y0, y1, y2, y3, y4, y5};
    std::memset(params.p[row], 0, sizeof(params.p[row]));
    for (int i = 0; i < 6; ++i) {
        params.p[row][2 * i] = xs[i];
        params.p[row][2 * i + 1] = ys[i];
    }
}
inline void SetFlatCurveRow(MP_Params& params, int row) { SetCurveRow(params, row, 1, 1, 1, 1, 1, 1); }
inline void SetMidToneCurveRow(MP_Params& params, int row) { SetCurveRow(params, row, 0, 0.8f, 1, 1, 0.8f, 0); }
inline void SetGrainCurveRow(MP_Params& params, int row)
{
    SetCurveRow(params, row, 1, 0.8f, 0.65f, 0.52f, 0.41f, 0.31f);
}
// Normal blend at full opacity.
inline void SetBlendRow(MP_Params& params, int row)
{
    std::memset(params.p[row], 0, sizeof(params.p[row]));
    params.p[row][1] = 100.0f;
}
inline void ClearRow(MP_Params& params, int row) { std::memset(params.p[row], 0, sizeof(params.p[row])); }
inline void SetValueRow(MP_Params& params, int row, float v)
{
    std::memset(params.p[row], 0, sizeof(params.p[row]));
    params.p[row][0] = v;
}

} // namespace Chain
