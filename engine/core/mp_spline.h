#pragma once
// Natural cubic splines through the six points of a curve row, and an n-point
// solve sampled evenly. Positions and values are in the sliders' unit range.

#include "engine/core/mp_types.h"

// The six points of curve row 'row': x at p[row][0, 2, ..., 10], y at p[row][1, 3, ..., 11].
void MP_getSplineRow(const MP_Params& params, int row, float xs[6], float ys[6]);

// The curve at x. xs[0] and xs[5] are ignored (the end nodes sit at -0.01 and 1.01).
// clamp != 0 clamps the result to 0..1.
float MP_cubicSpline(float x, const float xs[6], const float ys[6], int clamp);

// Solved coefficients into a, b, c, d, xp of the record (indices 1..6; index 0 holds
// 0 and xp[0] = -0.02).
void MP_calcSplineCoefficients(const float xs[6], const float ys[6], MP_Params* params);

// table[i] for start <= i < end: the curve at i * 65537 / 2^32, clamped to 0..1.
void MP_calcSplineTable(int start, int end, float* table, const float xs[6], const float ys[6]);

// Natural spline through the n points (xs[j], ys[j]) sampled at count + 1 evenly
// spaced positions from xStart to xEnd into output[0..count]; values below 0 become
// 0. At most MP_SPLINE_SOLVE_MAX_POINTS points are used; n < 1 or count < 0 writes
// nothing.
constexpr int MP_SPLINE_SOLVE_MAX_POINTS = 501;
void MP_calcSplineSolve(float xStart, float xEnd, int count, float* output, int n, const float* xs,
                        const float* ys);
