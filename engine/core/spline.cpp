// Natural cubic splines solved by tridiagonal elimination, in single precision.
//
// Two nodes at the same x would divide by zero in the right-hand side and in the
// segment coefficients: such a segment has no length, so it is made flat (its value
// is the node value) and contributes no curvature to its neighbours. Curve points
// dragged onto one x therefore give a finite curve instead of NaN.

#include "engine/core/mp_spline.h"

namespace {

struct Coefficients {
    // 1-based: node k holds (X, A) and the cubic of segment k.
    float X[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    float A[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    float B[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    float C[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    float D[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    int n = 0;
};

// thirdByProduct: the n-point solve multiplies by 0.333333 where the six-point
// members divide by 3.
template <bool thirdByProduct>
void solve(Coefficients& s)
{
    const int N = s.n;
    float T[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    float R[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    float U[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    float Z[MP_SPLINE_SOLVE_MAX_POINTS + 1];
    const float* X = s.X;
    const float* A = s.A;
    for (int k = 1; k <= N - 1; ++k)
        T[k] = X[k + 1] - X[k];
    for (int k = 2; k <= N - 1; ++k) {
        const float den = T[k] * T[k - 1];
        R[k] = den != 0.0f
                   ? 3.0f * (A[k + 1] * T[k - 1] - A[k] * (X[k + 1] - X[k - 1]) + A[k - 1] * T[k]) / den
                   : 0.0f;
    }
    U[1] = 0.0f; // L_1 = 1
    Z[1] = 0.0f;
    for (int k = 2; k <= N - 1; ++k) {
        float l = 2.0f * (X[k + 1] - X[k - 1]) - T[k - 1] * U[k - 1];
        if (l == 0.0f)
            l = 0.001f;
        U[k] = T[k] / l;
        Z[k] = (R[k] - T[k - 1] * Z[k - 1]) / l;
    }
    s.C[N] = 0.0f;
    s.B[N] = 0.0f;
    s.D[N] = 0.0f;
    float cNext = 0.0f; // the solved C of node k + 1 (a flat segment stores 0 for its own)
    for (int k = N - 1; k >= 1; --k) {
        const float c = Z[k] - U[k] * cNext;
        if (T[k] == 0.0f) {
            s.B[k] = 0.0f;
            s.C[k] = 0.0f;
            s.D[k] = 0.0f;
        } else {
            const float t = T[k];
            s.C[k] = c;
            if (thirdByProduct) {
                s.B[k] = (A[k + 1] - A[k]) / t - t * (cNext + 2.0f * c) * 0.333333f;
                s.D[k] = (cNext - c) / t * 0.333333f;
            } else {
                s.B[k] = (A[k + 1] - A[k]) / t - t * (cNext + 2.0f * c) / 3.0f;
                s.D[k] = (cNext - c) / (3.0f * t);
            }
        }
        cNext = c;
    }
}

inline float evalSegment(const Coefficients& s, int k, float x)
{
    const float t = x - s.X[k];
    return s.A[k] + s.B[k] * t + s.C[k] * (t * t) + s.D[k] * ((t * t) * t);
}

// Largest k with x >= X_k; 1 below X_2.
inline int segmentOf(const Coefficients& s, float x)
{
    int k = 1;
    for (int j = 2; j <= s.n; ++j)
        if (x >= s.X[j])
            k = j;
    return k;
}

void solveSix(Coefficients& s, const float xs[6], const float ys[6])
{
    s.n = 6;
    s.X[1] = -0.01f;
    for (int i = 1; i <= 4; ++i)
        s.X[i + 1] = xs[i];
    s.X[6] = 1.01f;
    for (int i = 0; i < 6; ++i)
        s.A[i + 1] = ys[i];
    solve<false>(s);
}

inline float clampUnit(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

} // namespace

void MP_getSplineRow(const MP_Params& params, int row, float xs[6], float ys[6])
{
    for (int i = 0; i < 6; ++i) {
        xs[i] = params.p[row][2 * i];
        ys[i] = params.p[row][2 * i + 1];
    }
}

float MP_cubicSpline(float x, const float xs[6], const float ys[6], int clamp)
{
    bool flat = true;
    for (int i = 1; i < 6; ++i)
        flat = flat && ys[i] == ys[0];
    if (flat)
        return ys[0];
    Coefficients s;
    solveSix(s, xs, ys);
    const float v = evalSegment(s, segmentOf(s, x), x);
    return clamp ? clampUnit(v) : v;
}

void MP_calcSplineCoefficients(const float xs[6], const float ys[6], MP_Params* params)
{
    Coefficients s;
    solveSix(s, xs, ys);
    params->a[0] = params->b[0] = params->c[0] = params->d[0] = 0.0f;
    params->xp[0] = -0.02f;
    for (int k = 1; k <= 6; ++k) {
        params->a[k] = s.A[k];
        params->b[k] = s.B[k];
        params->c[k] = s.C[k];
        params->d[k] = s.D[k];
        params->xp[k] = s.X[k];
    }
}

void MP_calcSplineTable(int start, int end, float* table, const float xs[6], const float ys[6])
{
    if (start < 0)
        start = 0;
    if (end > 65536)
        end = 65536;
    if (start >= end)
        return;
    // A curve through six equal values is that value everywhere: the solved spline
    // only comes within rounding of it, which would keep a mask of "1 everywhere"
    // from being neutral.
    bool flat = true;
    for (int k = 1; k < 6; ++k)
        flat = flat && ys[k] == ys[0];
    if (flat) {
        const float v = clampUnit(ys[0]);
        for (int i = start; i < end; ++i)
            table[i] = v;
        return;
    }
    Coefficients s;
    solveSix(s, xs, ys);
    constexpr float kStep = 65537.0f / 4294967296.0f; // exact in single precision
    // The segment is chosen per entry: inner points need not stand in ascending
    // order, and a walk that only moves forward from the band's first entry would
    // make an entry depend on where its band starts (on the task count).
    for (int i = start; i < end; ++i) {
        const float x = static_cast<float>(i) * kStep;
        table[i] = clampUnit(evalSegment(s, segmentOf(s, x), x));
    }
}

void MP_calcSplineSolve(float xStart, float xEnd, int count, float* output, int n, const float* xs,
                        const float* ys)
{
    if (n < 1 || count < 0 || !output || !xs || !ys)
        return;
    if (n > MP_SPLINE_SOLVE_MAX_POINTS)
        n = MP_SPLINE_SOLVE_MAX_POINTS;
    Coefficients s;
    s.n = n;
    for (int j = 0; j < n; ++j) {
        s.X[j + 1] = xs[j];
        s.A[j + 1] = ys[j];
    }
    solve<true>(s);
    const float step = (xEnd - xStart) * (1.0f / static_cast<float>(count));
    float x = xStart;
    int k = 1;
    for (int i = 0; i <= count; ++i) {
        while (k < n && s.X[k + 1] <= x)
            ++k;
        const float v = evalSegment(s, k, x);
        output[i] = v > 0.0f ? v : 0.0f;
        x += step;
    }
}
