// Rules of the operator parameter record that more than one place applies.

#include "engine/core/mp_types.h"

#include <cmath>

int MP_calcGeometryNeeded(const MP_Params& params, int row)
{
    if (row < 0 || row >= MP_PARAM_ROWS)
        return 0;
    int needed = 0;
    for (int i = 0; i < MP_GEOMETRY_SETS; ++i)
        if (params.p[row][8 * i + MP_GEO_DIRECTION] != 0.0f)
            needed = i + 1;
    return needed;
}

// Half-widths of the superquadric kernel outline, in single precision. The divisor
// is at least 1, so radius 0 gives a single column. A half-width is read for every
// offset up to the radius, so the whole window -r..r is always written.
void MP_calcKernelWidths(int radius, MP_Params* params)
{
    if (radius > 500 || radius < 0)
        return;
    const float e = params->kernel_exponent;
    const float c = static_cast<float>(radius < 1 ? 1 : radius);
    const float inv = 1.0f / c;
    const float p1 = 2.0f / e;
    const float p2 = e / 2.0f;
    for (int i = 0; i <= radius; ++i) {
        const float q = std::pow(static_cast<float>(i) * inv, p1);
        // i * (1/c) can round above 1 at i = r; the outline is 0 there.
        const float base = 1.0f - q;
        const float sv = base > 0.0f ? std::pow(base, p2) : 0.0f;
        float wf = static_cast<float>(radius) * sv;
        if (!(wf >= 0.0f))
            wf = 0.0f;
        int v = static_cast<int>(wf);
        if ((v & 1) == 0)
            ++v;
        params->lx[MP_KERNEL_WIDTH_CENTRE + i] = static_cast<int16_t>(v);
        params->lx[MP_KERNEL_WIDTH_CENTRE - i] = static_cast<int16_t>(v);
    }
}

float MP_evalSplineCoefficients(const MP_Params& params, float x)
{
    int k = 1;
    for (int j = 2; j <= 6; ++j)
        if (x >= params.xp[j])
            k = j;
    const float t = x - params.xp[k];
    const float v = ((params.d[k] * t + params.c[k]) * t + params.b[k]) * t + params.a[k];
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
