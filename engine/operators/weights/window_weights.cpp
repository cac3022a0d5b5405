// Exposure weights that weigh a pixel by its neighbourhood: detail (summed local
// contrast), linear (mean luminance distance) and five bilateral members that
// weigh each window sample by its distance and its luminance difference.
//
// Every member first builds its tables and work planes, then runs its window task
// in waves. The detail members add their contrast plane through per-row running
// sums, so a window row costs one subtraction whatever its length.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/weights/weights_internal.h"
#include "engine/operators/weights/window_weights.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace mpw;

namespace mpw {

namespace {
// A call enters through one of the named fronts at the end of the file, which passes its constant
// WindowMember to windowFront. That settles where the map is written and calls this function,
// which takes the lock, maps the parameters, lays out the scratch buffer and runs the member's
// table, plane and window passes. The passes share the WeightJob and the global lookup tables, so
// tables and planes must be complete before the window pass reads them. Within a pass, tasks write
// separate rows or index ranges.
MP_Result windowFrontInto(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                          const WindowMember& m);
}

// Windows read source rows above and below the one being written, so a destination that overlaps
// the source gets a map of its own first. Null pictures are refused before the size is looked at;
// an empty picture then returns MP_SUCCESS, even when params is null.
MP_Result windowFront(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                      const WindowMember& m)
{
    return runSeparated(width, height, src, dst,
                        [&](uint16_t* out) { return windowFrontInto(width, height, src, out, params, m); });
}

namespace {
// Runs one member into a map that doesn't overlap the source. The member supplies its three tasks
// and the flags; what differs between members otherwise is only how the scratch buffer is read.
MP_Result windowFrontInto(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                          const WindowMember& m)
{
    // Held until the return, because the members overwrite the same global lookup tables and work
    // in the same temporary buffer.
    MP_EngineLock lock;
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    WeightJob job;
    readRows(*params, job);
    // Also rewrites the half-widths in params->lx, which the window tasks read later through
    // job.params, so it must run before any window pass and params can't be shared with a run that
    // needs other widths.
    const mpf::Reach reach = windowReach(params);
    job.k = reach.radius;
    job.s = m.everyPixel ? 1 : reach.step;
    job.params = params;
    job.width = width;
    job.height = height;
    job.src = src;
    job.dst = dst;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t prefixBytes = (static_cast<size_t>(width) + 1) * static_cast<size_t>(height) * sizeof(double);
    // For the plain planes the enumerator's value is itself the number of bytes per pixel. A
    // prefix plane has one extra entry in each row: 4000 x 3000 pixels need 4001 * 3000 * 8 =
    // 96,024,000 bytes.
    const size_t bytes = m.planes == Planes::Prefix ? prefixBytes : pixels * static_cast<size_t>(m.planes);
    auto* scratch = static_cast<uint8_t*>(MP_UI_GetTempBuffer(bytes));
    if (!scratch)
        return MP_OUTOFMEMORY;
    // These pointers are views of one buffer, not separate planes: all but planeB start at its
    // first byte. A member may use only the view its Planes kind has paid for; planeB begins one
    // float per pixel further on.
    job.prefix = reinterpret_cast<double*>(scratch);
    job.plane16 = reinterpret_cast<uint16_t*>(scratch);
    job.planeA = reinterpret_cast<float*>(scratch);
    job.planeB = reinterpret_cast<float*>(scratch) + pixels;
    job.planeI = reinterpret_cast<int32_t*>(scratch);

    // The table comes first for members whose plane task looks values up in it, such as the
    // contrast planes; built later, the plane would be made from whatever an earlier run left in
    // the table.
    if (m.table && m.tableFirst)
        runTable(m.table, job);
    if (m.plane)
        runPlane(m.plane, job);
    if (m.bilateral)
        // The half-widths reach one column past the radius; the table covers it too.
        mpf::fillRadialWeights(job.k + 1, 1.0f / static_cast<float>(job.k * job.k));
    if (m.table && !m.tableFirst)
        runTable(m.table, job);
    // Comes last, since this pass reads the tables, planes and radial weights and is the one that
    // writes the map.
    runWaves(m.window, job);
    return MP_SUCCESS;
}
} // namespace

} // namespace mpw

namespace {

// Radial weight of an offset. The table's centre is at row 500, column 500, so both offsets must
// stay within -500..500; dx = 3, dy = -2 reads row 498, column 503.
inline float kernelWeight(int dx, int dy)
{
    return MP_KernelWeightTable[static_cast<size_t>(dy + 500) * MP_KERNEL_WEIGHT_SIDE + (dx + 500)];
}

// Visits the window of (x, y) every s rows and columns from its first row and column.
template <class Visit>
inline void forWindow(int x, int y, int w, int h, int k, int s, const int16_t* lx, Visit&& visit)
{
    int dy0, dy1;
    windowRows(y, h, k, dy0, dy1);
    for (int dy = dy0; dy <= dy1; dy += s) {
        int dx0, dx1;
        windowColumns(x, w, lx[MP_KERNEL_WIDTH_CENTRE + dy], dx0, dx1);
        for (int dx = dx0; dx <= dx1; dx += s)
            visit(dx, dy);
    }
}

// Calls body for the task's rows, the end row excluded, so neighbouring bands neither share nor
// miss a row.
template <class Body>
void rowsOf(TaskFuncParams t, Body&& body)
{
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y)
        body(y);
}

// Here the task's range counts table entries, not rows. Entry i holds f(i / 65535), and each task
// fills only its own range.
template <class Formula>
void floatTable(TaskFuncParams t, float* table, Formula f)
{
    const WeightJob& j = weightJob(t);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        table[i] = f(j, unitIndex(i));
}
// Like floatTable, but scales the result to 65535 and drops the fraction: for a square curve,
// entry 32768 becomes 16384.25 and is stored as 16384.
template <class Formula>
void intTable(TaskFuncParams t, int32_t* table, Formula f)
{
    const WeightJob& j = weightJob(t);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        table[i] = static_cast<int32_t>(f(j, unitIndex(i)) * 65535.0f);
}
// Closeness weight of a luminance difference x. The 0.001 keeps it finite: equal values weigh 1000
// and a full-range difference about 1, so similar samples dominate the mean.
inline float inverse(const WeightJob&, float x) { return 1.0f / (x + 0.001f); }

const uint16_t* pixelAt(const WeightJob& j, int x, int y)
{
    // Widened to size_t before multiplying, so large pictures don't overflow int; the factor 3
    // steps over interleaved channels.
    return j.src + (static_cast<size_t>(y) * static_cast<size_t>(j.width) + static_cast<size_t>(x)) * 3;
}

// ---------------------------------------------------------------- detail members
void MP_calcHDRdetailLUTRows(TaskFuncParams t)
{
    floatTable(t, MP_SharedTable, [](const WeightJob& j, float x) {
        return std::pow(x, std::sqrt(j.E)) * 65535.0f;
    });
}

// The exponent is E^1.5 here: E = 4 gives the power 8, where the luminance form above gives 2.
void MP_calcHDRrgbdetailLUTRows(TaskFuncParams t)
{
    intTable(t, g_SharedIntTable, [](const WeightJob& j, float x) { return std::pow(x, std::pow(j.E, 1.5f)); });
}

// Contrast plane of the rows of a band as running sums; contrast(x, y, row) gives
// V of pixel x of row y.
template <class Contrast>
void contrastPrefixRows(TaskFuncParams t, Contrast&& contrast)
{
    const WeightJob& j = weightJob(t);
    const int w = j.width;
    // One row of contrast values, reused for all rows of the band; only the running sums are kept.
    std::vector<float> v(static_cast<size_t>(w));
    rowsOf(t, [&](int y) {
        contrast(j, y, v.data());
        // The row stride is w + 1, because each prefix row starts with a zero entry;
        // prefixWindowSum relies on the same stride.
        prefixRow(v.data(), j.prefix + static_cast<size_t>(y) * (static_cast<size_t>(w) + 1), w);
    });
}

// Luminance of a pixel after the detail curve. The channels are weighted on their 0..65535 scale,
// so the sum serves directly as a table index once bounded.
inline float detailValue(const uint16_t* px, const MP_Params& p)
{
    const float l = static_cast<float>(px[0]) * p.lumr + static_cast<float>(px[1]) * p.lumg +
                    static_cast<float>(px[2]) * p.lumb;
    return MP_SharedTable[boundIndex(l) & 0xFFFF];
}

// The four neighbours of (x, y), clamped to the picture's edge.
struct Neighbours {
    int xl, xr, yu, yd;
};
// At an edge the missing neighbour is the pixel itself, so it adds a difference of 0 instead of
// reading outside the picture.
inline Neighbours neighbours(int x, int y, int w, int h)
{
    return {x > 0 ? x - 1 : 0, x < w - 1 ? x + 1 : w - 1, y > 0 ? y - 1 : 0, y < h - 1 ? y + 1 : h - 1};
}

// Sums the squared differences to the four neighbours: differences of 3, 4, 0 and 0 give 25.
// Values can reach about 1.7e10, too large for a 32-bit integer, hence the float plane and the
// double running sums.
void MP_calcHDRdetailPlaneRows(TaskFuncParams t)
{
    contrastPrefixRows(t, [](const WeightJob& j, int y, float* v) {
        const MP_Params& p = *j.params;
        for (int x = 0; x < j.width; ++x) {
            const Neighbours n = neighbours(x, y, j.width, j.height);
            const float c = detailValue(pixelAt(j, x, y), p);
            const float a = detailValue(pixelAt(j, x, n.yu), p) - c;
            const float b = detailValue(pixelAt(j, x, n.yd), p) - c;
            const float l = detailValue(pixelAt(j, n.xl, y), p) - c;
            const float r = detailValue(pixelAt(j, n.xr, y), p) - c;
            v[x] = a * a + b * b + l * l + r * r;
        }
    });
}

// Takes the largest of the three channel differences, so an edge between colours of equal
// luminance still counts: 10, 300 and 20 give 300.
inline int channelDifference(const uint16_t* n, const uint16_t* c)
{
    const int32_t* T = g_SharedIntTable;
    const int d0 = std::abs(T[n[0]] - T[c[0]]);
    const int d1 = std::abs(T[n[1]] - T[c[1]]);
    const int d2 = std::abs(T[n[2]] - T[c[2]]);
    return std::max(d0, std::max(d1, d2));
}

// Adds the four differences unsquared, unlike the luminance form, though the same window task
// takes the square root of both sums.
void MP_calcHDRrgbdetailPlaneRows(TaskFuncParams t)
{
    contrastPrefixRows(t, [](const WeightJob& j, int y, float* v) {
        for (int x = 0; x < j.width; ++x) {
            const Neighbours n = neighbours(x, y, j.width, j.height);
            const uint16_t* c = pixelAt(j, x, y);
            v[x] = static_cast<float>(channelDifference(pixelAt(j, x, n.yu), c) +
                                      channelDifference(pixelAt(j, x, n.yd), c) +
                                      channelDifference(pixelAt(j, n.xl, y), c) +
                                      channelDifference(pixelAt(j, n.xr, y), c));
        }
    });
}

// Turns window sums of contrast into weights, favouring pixels whose plain channel mean lies near
// D. Only the sum is under the root, while the count n divides outside it. With W = 1, D equal to
// the pixel's mean, n = 4 and S = 4 * 65535^2, the weight is 2 / 4 = 0.5, stored as 32768.
void MP_calcHDRdetailRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * j.width;
        for (int x = 0; x < j.width; ++x) {
            int64_t n = 0;
            const float S =
                static_cast<float>(prefixWindowSum<double, double>(j.prefix, x, y, j.width, j.height, j.k, lx, n));
            const uint16_t* px = pixelAt(j, x, y);
            const float own = static_cast<float>(px[0] + px[1] + px[2]) / 65535.0f * 0.3333f;
            const float wf =
                j.W * (std::sqrt(std::max(S, 0.0f)) / 65535.0f * (1.0f - std::fabs(j.D - own))) / static_cast<float>(n);
            d[x] = encode(wf);
        }
    });
}

// ---------------------------------------------------------------- linear
void MP_calcHDRlinearLumPlaneRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    // The scale is 16383 while lum16 shifts by 14 bits, so full white falls slightly short: with
    // lumg 1 and the others 0, green 65535 gives 65531.
    const LumWeights k = lumWeights(*j.params, 16383.0f);
    rowsOf(t, [&](int y) {
        uint16_t* d = j.plane16 + static_cast<size_t>(y) * j.width;
        for (int x = 0; x < j.width; ++x)
            d[x] = static_cast<uint16_t>(lum16(pixelAt(j, x, y), k));
    });
}

// Fills two curves over the same index range: x^P shapes the difference between two pixels, x^E
// the luminance of one pixel. The window task needs both.
void MP_calcHDRlinearLUTRows(TaskFuncParams t)
{
    intTable(t, g_SharedIntTable, [](const WeightJob& j, float x) { return std::pow(x, j.P); });
    intTable(t, g_SharedIntTable2, [](const WeightJob& j, float x) { return std::pow(x, j.E); });
}

void MP_calcHDRlinearRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    const int w = j.width;
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            // Here h is the pixel's luminance after the E curve, not the picture's height.
            const int h = g_SharedIntTable2[j.plane16[static_cast<size_t>(y) * w + x]];
            int64_t S = 0;
            int64_t N = 0;
            forWindow(x, y, w, j.height, j.k, j.s, lx, [&](int dx, int dy) {
                const int q = g_SharedIntTable2[j.plane16[static_cast<size_t>(y + dy) * w + (x + dx)]];
                // The difference is taken between curved luminances and then curved again by P.
                // Integer sums keep the total exact whatever the number of samples.
                S += g_SharedIntTable[boundIndex(std::abs(q - h))];
                ++N;
            });
            // A plain mean over N samples, without distance or closeness weights, which is why
            // this member needs no radial table.
            const float wf = j.W * ((static_cast<float>(S) / 65535.0f) *
                                    (1.0f - std::fabs(j.D - static_cast<float>(h) / 65535.0f))) /
                             static_cast<float>(N);
            d[x] = encode(wf);
        }
    });
}

// ---------------------------------------------------------------- lumrgb
void MP_calcHDRlumrgbPlaneRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const LumWeights k = lumWeights(*j.params, 16384.0f);
    const size_t pixels = static_cast<size_t>(j.width) * j.height;
    // The second half of the scratch buffer, one 32-bit value per pixel further on; the window
    // task must find it at the same offset.
    float* cplane = reinterpret_cast<float*>(j.planeI + pixels);
    rowsOf(t, [&](int y) {
        for (int x = 0; x < j.width; ++x) {
            const uint16_t* px = pixelAt(j, x, y);
            const int l = lum16(px, k);
            const size_t i = static_cast<size_t>(y) * j.width + x;
            j.planeI[i] = l;
            // Colour deviation from luminance, quartered so that even the largest sum, 196605,
            // fits a table index as 49151. Channels 1000, 2000, 3000 with luminance 2000 store
            // 2000 >> 2 = 500.
            cplane[i] = static_cast<float>((std::abs(px[0] - l) + std::abs(px[1] - l) + std::abs(px[2] - l)) >> 2);
        }
    });
}

void MP_calcHDRlumrgbLUTRows(TaskFuncParams t)
{
    // The factor 4 undoes the quartering done in the plane before the power is applied.
    floatTable(t, MP_SharedTable, [](const WeightJob& j, float x) { return std::pow(4.0f * x, j.P); });
    floatTable(t, MP_SharedTable2, inverse);
}

void MP_calcHDRlumrgbRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    const int w = j.width;
    const size_t pixels = static_cast<size_t>(w) * j.height;
    const float* cplane = reinterpret_cast<const float*>(j.planeI + pixels);
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const float A = lumUnit(pixelAt(j, x, y), *j.params);
            // The same luminance as a table index, comparable with the integer plane; A itself
            // stays a fraction for the division and for D.
            const int A16 = boundIndex(A * 65535.0f);
            float S = 0.0f, G = 0.0f;
            forWindow(x, y, w, j.height, j.k, j.s, lx, [&](int dx, int dy) {
                const size_t q = static_cast<size_t>(y + dy) * w + (x + dx);
                const float g = MP_SharedTable2[boundIndex(std::abs(A16 - j.planeI[q]))] * kernelWeight(dx, dy);
                // The sample's deviation is taken relative to the centre's luminance: 500 with A =
                // 0.5 becomes index 998. For a dark centre the quotient can pass the table's end,
                // so boundIndex caps it; the 0.001 avoids a division by zero.
                S += MP_SharedTable[boundIndex(cplane[q] / (A + 0.001f))] * g;
                G += g;
            });
            d[x] = encode(j.W * (S * (1.0f - std::fabs(j.D - A))) / G);
        }
    });
}

// ---------------------------------------------------------------- loglinear
void MP_calcHDRloglinearLUTRows(TaskFuncParams t)
{
    floatTable(t, MP_GradationTable, [](const WeightJob& j, float x) { return std::pow(x, j.E); });
}

// L and log2(L + 0.001) side by side, so the window reads the logarithm.
void MP_calcHDRloglinearPlaneRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    rowsOf(t, [&](int y) {
        for (int x = 0; x < j.width; ++x) {
            const size_t i = static_cast<size_t>(y) * j.width + x;
            const float L = MP_GradationTable[boundIndex(lumUnit(pixelAt(j, x, y), *j.params) * 65535.0f)];
            j.planeA[i] = L;
            // The 0.001 keeps the logarithm of black finite, at about -9.97.
            j.planeB[i] = std::log2(L + 0.001f);
        }
    });
}

void MP_calcHDRloglinearRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    const int w = j.width;
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const size_t p = static_cast<size_t>(y) * w + x;
            const float L0 = j.planeA[p];
            const float e0 = j.planeB[p];
            float S = 0.0f, G = 0.0f;
            forWindow(x, y, w, j.height, j.k, j.s, lx, [&](int dx, int dy) {
                const size_t q = static_cast<size_t>(y + dy) * w + (x + dx);
                const float g = kernelWeight(dx, dy) / (std::fabs(L0 - j.planeA[q]) + 0.001f);
                G += g;
                const float e = j.planeB[q] - e0;
                // The squared log difference drops the sign, so darker and brighter samples count
                // alike. With L0 = 0.25 and L = 0.5, e is about 1 and the sample adds roughly g.
                S += std::pow(e * e, j.P) * g;
            });
            const float wf = j.W * ((1.0f - std::fabs(j.D - L0)) * S / G) * 150.0f;
            // Clamped before the roots, which turns negatives and NaN into 0; encodeUnit doesn't
            // clamp again. The fourth root lifts small weights: 0.0625 becomes 0.5.
            d[x] = encodeUnit(std::sqrt(std::sqrt(clampUnit(wf))));
        }
    });
}

// ---------------------------------------------------------------- quadriclinear
void MP_calcHDRquadriclinearLUTRows(TaskFuncParams t)
{
    // One difference index serves both float tables: x^(4P) is what a sample adds, the inverse is
    // how much it counts.
    floatTable(t, MP_SharedTable, [](const WeightJob& j, float x) { return std::pow(x, 4.0f * j.P); });
    floatTable(t, MP_SharedTable2, inverse);
    intTable(t, g_SharedIntTable, [](const WeightJob& j, float x) { return std::pow(x, j.E); });
}

void MP_calcHDRquadriclinearRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    const int w = j.width;
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const int u = g_SharedIntTable[j.plane16[static_cast<size_t>(y) * w + x]];
            const float c0 = static_cast<float>(u) / 65536.0f;
            float S = 0.0f, G = 0.0f;
            forWindow(x, y, w, j.height, j.k, j.s, lx, [&](int dx, int dy) {
                // With curved luminances 20000 and 14000, v is 6000 and picks both the closeness
                // weight and the value.
                const int v = boundIndex(std::abs(u - g_SharedIntTable[j.plane16[static_cast<size_t>(y + dy) * w + (x + dx)]]));
                const float g = kernelWeight(dx, dy) * MP_SharedTable2[v];
                S += MP_SharedTable[v] * g;
                G += g;
            });
            const float wf = j.W * (S * (1.0f - std::fabs(j.D - c0))) / G * 150.0f;
            // An eighth root after the clamp: 1/256 becomes 0.5 and is stored as 32768.
            d[x] = encodeUnit(std::sqrt(std::sqrt(std::sqrt(clampUnit(wf)))));
        }
    });
}

// ---------------------------------------------------------------- satlig
void MP_calcHDRsatligPlaneRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    rowsOf(t, [&](int y) {
        for (int x = 0; x < j.width; ++x) {
            const uint16_t* px = pixelAt(j, x, y);
            const int mx = std::max(px[0], std::max(px[1], px[2]));
            const int mn = std::min(px[0], std::min(px[1], px[2]));
            const size_t i = static_cast<size_t>(y) * j.width + x;
            j.planeA[i] = static_cast<float>(mx) / 65535.0f;
            // Channels 40000, 20000, 10000 give a saturation of 0.75. Black has no maximum to
            // divide by and counts as unsaturated.
            j.planeB[i] = mx > 0 ? static_cast<float>(mx - mn) / static_cast<float>(mx) : 0.0f;
        }
    });
}

void MP_calcHDRsatligLUTRows(TaskFuncParams t)
{
    floatTable(t, MP_SharedTable, [](const WeightJob& j, float x) { return std::pow(x, j.P); });
    floatTable(t, MP_SharedTable2, inverse);
}

// Maps a difference of two 0..1 values to half the table's range: 0.75 against 0.25 gives
// 16383.75, cut to 16383. Cutting before the absolute value makes both signs give the same index.
inline int halfDifference(float a, float b)
{
    const float v = 65535.0f * 0.5f * (a - b);
    return boundIndex(std::fabs(static_cast<float>(static_cast<int>(v))));
}

void MP_calcHDRsatligRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    const int w = j.width;
    const LumWeights k16 = lumWeights(*j.params, 16383.0f);
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const size_t p = static_cast<size_t>(y) * w + x;
            const float P0 = lumUnit(pixelAt(j, x, y), *j.params);
            const int V0 = boundIndex(65535.0f * P0);
            const float vp = j.planeA[p], sp = j.planeB[p];
            float S = 0.0f, G = 0.0f;
            forWindow(x, y, w, j.height, j.k, j.s, lx, [&](int dx, int dy) {
                const size_t q = static_cast<size_t>(y + dy) * w + (x + dx);
                // Both float planes are taken by brightness and saturation, so sample luminance is
                // worked out from the source for each visit.
                const int l = lum16(pixelAt(j, x + dx, y + dy), k16);
                const float g = MP_SharedTable2[boundIndex(std::abs(V0 - l))] * kernelWeight(dx, dy);
                const int a = halfDifference(j.planeB[q], sp);
                const int b = halfDifference(j.planeA[q], vp);
                // Saturation and brightness differences add up under one shared weight g, so S / G
                // can exceed the mean of either alone.
                S += MP_SharedTable[a] * g + g * MP_SharedTable[b];
                G += g;
            });
            const float wf = j.W * (S * (1.0f - std::fabs(j.D - P0)) / G) * 10.0f;
            d[x] = encodeUnit(std::sqrt(clampUnit(wf)));
        }
    });
}

// ---------------------------------------------------------------- lumentropy
void MP_calcHDRlumentropyLUTRows(TaskFuncParams t)
{
    floatTable(t, MP_SharedTable, [](const WeightJob&, float x) { return std::pow(x, 0.1f); });
    floatTable(t, MP_GradationTable, [](const WeightJob&, float x) { return -std::log2(x * 0.999f + 0.001f) * x; });
    floatTable(t, MP_SharedTable2, [](const WeightJob& j, float x) { return std::pow(2.0f * x, j.P); });
    floatTable(t, MP_SharedTable3, inverse);
    intTable(t, g_SharedIntTable, [](const WeightJob& j, float x) { return std::pow(x, j.E); });
}

void MP_calcHDRlumentropyRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    const int w = j.width;
    // D is clamped and put on the 0..65535 scale once, so each pixel compares integers.
    const int Dq = static_cast<int>(clampUnit(j.D) * 65535.0f);
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const int l = g_SharedIntTable[j.plane16[static_cast<size_t>(y) * w + x]];
            float S = 0.0f, G = 0.0f;
            forWindow(x, y, w, j.height, j.k, j.s, lx, [&](int dx, int dy) {
                const int tq = boundIndex(g_SharedIntTable[j.plane16[static_cast<size_t>(y + dy) * w + (x + dx)]]);
                const int diff = boundIndex(std::abs(l - tq));
                const float g = kernelWeight(dx, dy) * MP_SharedTable3[diff];
                float b = MP_GradationTable[tq] + MP_SharedTable[diff];
                // The bound of 2 matches the table below, which is indexed by half of b: b = 2
                // gives 65535, the last entry, and b = 1 gives 32767, where (2x)^P is about 1.
                b = !(b > 0.0f) ? 0.0f : (b > 2.0f ? 2.0f : b);
                S += MP_SharedTable2[static_cast<int>(b * 32767.5f) & 0xFFFF] * g;
                G += g;
            });
            const float wf =
                j.W * (S * (1.0f - static_cast<float>(std::abs(Dq - l)) / 65535.0f)) / G;
            d[x] = encode(wf);
        }
    });
}

using mpw::Planes;
using mpw::WindowMember;

// clang-format off
const WindowMember kDetail       {Planes::Prefix, true,  true,  false, MP_calcHDRdetailLUTRows,       MP_calcHDRdetailPlaneRows,      MP_calcHDRdetailRows};
// Shares the window task with kDetail, because both contrast planes arrive as the same per-row
// running sums.
const WindowMember kRgbDetail    {Planes::Prefix, true,  true,  false, MP_calcHDRrgbdetailLUTRows,    MP_calcHDRrgbdetailPlaneRows,   MP_calcHDRdetailRows};
const WindowMember kLinear       {Planes::U16,    false, false, false, MP_calcHDRlinearLUTRows,       MP_calcHDRlinearLumPlaneRows,   MP_calcHDRlinearRows};
const WindowMember kLumRgb       {Planes::Two32,  false, false, true,  MP_calcHDRlumrgbLUTRows,       MP_calcHDRlumrgbPlaneRows,      MP_calcHDRlumrgbRows};
// The plane task reads MP_GradationTable, so this member depends on its table pass running before
// its plane pass.
const WindowMember kLogLinear    {Planes::Two32,  false, true,  true,  MP_calcHDRloglinearLUTRows,    MP_calcHDRloglinearPlaneRows,   MP_calcHDRloglinearRows};
const WindowMember kQuadric      {Planes::U16,    false, false, true,  MP_calcHDRquadriclinearLUTRows, mpf::MP_calcLuminancePlaneRows, MP_calcHDRquadriclinearRows};
const WindowMember kSatLig       {Planes::Two32,  false, false, true,  MP_calcHDRsatligLUTRows,       MP_calcHDRsatligPlaneRows,      MP_calcHDRsatligRows};
const WindowMember kLumEntropy   {Planes::U16,    false, false, true,  MP_calcHDRlumentropyLUTRows,   mpf::MP_calcLuminancePlaneRows,  MP_calcHDRlumentropyRows};
// clang-format on

} // namespace


// The two bit-depth arguments stay unnamed and unread, since the formats are fixed: RGB48 in,
// 16-bit map out. They remain only to fit the dispatcher's signature.
#define WINDOW_FRONT(name, member)                                                                                \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int, int,              \
                   MP_Params* params)                                                                            \
    {                                                                                                            \
        return windowFront(width, height, source, destination, params, member);                                 \
    }

WINDOW_FRONT(MP_calcPixelHDRdetail, kDetail)
WINDOW_FRONT(MP_calcPixelHDRrgbdetail, kRgbDetail)
WINDOW_FRONT(MP_calcPixelHDRlinear, kLinear)
WINDOW_FRONT(MP_calcPixelHDRlumrgb, kLumRgb)
WINDOW_FRONT(MP_calcPixelHDRloglinear, kLogLinear)
WINDOW_FRONT(MP_calcPixelHDRquadriclinear, kQuadric)
WINDOW_FRONT(MP_calcPixelHDRsatlig, kSatLig)
WINDOW_FRONT(MP_calcPixelHDRlumentropy, kLumEntropy)
