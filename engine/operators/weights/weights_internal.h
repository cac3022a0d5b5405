#pragma once
// What the weight fronts share: the job record their tasks read, the parameter
// mapping, the luminance forms, the output encoding and the window bounds.

#include "engine/operators/mp_frame.h"
#include "engine/operators/weights/mp_weights.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace mpw {

// One weight run as its tasks see it (reached through the frame job's 'op').
struct WeightJob {
    int width = 0;
    int height = 0;
    const uint16_t* src = nullptr; // RGB48
    uint16_t* dst = nullptr;       // u16 map
    const MP_Params* params = nullptr;
    float W = 0, D = 0, E = 0, P = 0, F = 0;
    int k = 1; // window radius
    int s = 1; // window step
    int c = 0; // constant weight
    uint16_t* table = nullptr;   // encoded weight table
    uint16_t* plane16 = nullptr; // u16 luminance plane
    float* planeA = nullptr;     // float planes
    float* planeB = nullptr;
    int32_t* planeI = nullptr;
    double* prefix = nullptr;    // per-row running sums of a float plane, (w + 1) a row
    int64_t* prefixI = nullptr;  // per-row running sums of an integer plane, (w + 1) a row
    int32_t* accumulator = nullptr;
};

inline const WeightJob& weightJob(TaskFuncParams t)
{
    return *static_cast<const WeightJob*>(mpf::jobOf(t).op);
}

// Runs a task over rows in waves (no progress), T row bands once, or T index bands.
void runWaves(MP_TaskFunc task, WeightJob& job);
void runPlane(MP_TaskFunc task, WeightJob& job, mpf::Ending ending = mpf::Ending::Stoppable);
void runTable(MP_TaskFunc task, WeightJob& job);
// T slices of the columns.
void runColumns(MP_TaskFunc task, WeightJob& job, mpf::Ending ending = mpf::Ending::Stoppable);

// Runs a front into 'run(out)': straight into the destination, or, when the
// destination overlaps the RGB48 source (a map written in place), into a map of
// its own that is copied over at the end, so no band overwrites source rows that
// another band still reads.
MP_Result runSeparated(int width, int height, const uint16_t* src, uint16_t* dst,
                       const std::function<MP_Result(uint16_t*)>& run);

// Parameter mapping shared by the family: the job's W, D, E and P from the rows.
void readRows(const MP_Params& params, WeightJob& job);

inline uint16_t encode(float w)
{
    const float c = !(w > 0.0f) ? 0.0f : (w > 1.0f ? 1.0f : w);
    return static_cast<uint16_t>(static_cast<int>(c * 65534.0f + 1.0f));
}
// A weight already clamped to 0..1 (after an output transform).
inline uint16_t encodeUnit(float c) { return static_cast<uint16_t>(static_cast<int>(c * 65534.0f + 1.0f)); }
inline float clampUnit(float w) { return !(w > 0.0f) ? 0.0f : (w > 1.0f ? 1.0f : w); }

constexpr float kInv = 1.0f / 65535.0f;
inline float unitIndex(int i) { return static_cast<float>(i) * kInv; }

// Table index of a value, bounded to 0..65535 (NaN and negatives give 0).
inline int boundIndex(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<int>(v);
}
inline int boundIndex(int v) { return v < 0 ? 0 : (v > 65535 ? 65535 : v); }

// Integer luminance weights of the 16-bit luminance forms.
struct LumWeights {
    int32_t r, g, b;
};
inline LumWeights lumWeights(const MP_Params& p, float scale)
{
    return {static_cast<int32_t>(p.lumr * scale), static_cast<int32_t>(p.lumg * scale),
            static_cast<int32_t>(p.lumb * scale)};
}
inline int lum16(const uint16_t* px, LumWeights k)
{
    const int64_t v = (static_cast<int64_t>(px[0]) * k.r + static_cast<int64_t>(px[1]) * k.g +
                       static_cast<int64_t>(px[2]) * k.b) >> 14;
    return v < 0 ? 0 : (v > 65535 ? 65535 : static_cast<int>(v));
}
inline float lumUnit(const uint16_t* px, const MP_Params& p)
{
    return p.lumr * (static_cast<float>(px[0]) / 65535.0f) + p.lumg * (static_cast<float>(px[1]) / 65535.0f) +
           p.lumb * (static_cast<float>(px[2]) / 65535.0f);
}

// Radius and step of the windowed members and the focus stacks; fills the record's
// half-widths for every row the window reads.
mpf::Reach windowReach(MP_Params* params);

// Window rows and columns of pixel (x, y): rows y + dy0 .. y + dy1, and in row dy
// the columns x + dx0 .. x + dx1.
inline void windowRows(int y, int h, int k, int& dy0, int& dy1)
{
    dy0 = -k > -y ? -k : -y;
    dy1 = y + k >= h - 1 ? h - 1 - y : k;
}
inline void windowColumns(int x, int w, int half, int& dx0, int& dx1)
{
    dx0 = -half > -x ? -half : -x;
    dx1 = x + half >= w - 1 ? w - 1 - x : half;
}

// Window sums over a per-row prefix plane of pixel (x, y); returns the sum, n the count.
template <class T, class S>
inline S prefixWindowSum(const T* prefix, int x, int y, int w, int h, int k, const int16_t* lx, int64_t& n)
{
    int dy0, dy1;
    windowRows(y, h, k, dy0, dy1);
    S sum = 0;
    n = 0;
    const size_t stride = static_cast<size_t>(w) + 1;
    for (int dy = dy0; dy <= dy1; ++dy) {
        int dx0, dx1;
        windowColumns(x, w, lx[MP_KERNEL_WIDTH_CENTRE + dy], dx0, dx1);
        const T* row = prefix + static_cast<size_t>(y + dy) * stride;
        sum += static_cast<S>(row[x + dx1 + 1] - row[x + dx0]);
        n += dx1 - dx0 + 1;
    }
    return sum;
}

// Running sums of a float plane row into a prefix row of w + 1 entries.
inline void prefixRow(const float* v, double* p, int w)
{
    double s = 0.0;
    p[0] = 0.0;
    for (int x = 0; x < w; ++x) {
        s += v[x];
        p[x + 1] = s;
    }
}

} // namespace mpw
