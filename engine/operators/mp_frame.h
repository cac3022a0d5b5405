#pragma once
// The operator front frame: what every operator front shares.
//
// A front reads its parameter rows into an operator record (a small struct with an
// effect function), prepares its selective geometry, fills lookup tables with table
// tasks, and runs its rows in waves of bands on the engine's thread pool, joining
// after each wave and reporting progress at its cadence. Its row workers are
// instantiated from the templates below for its operator record, so the per-pixel
// path is inline code: no virtual call, no allocation.
//
// The operator record type Op provides:
//   struct Row { ... };                          per-row values (may be empty)
//   Row row(int y) const;
//   MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const;
//       the effect colour (0..1 scale) of pixel (x, y); px is its source pixel
// and optionally, for operators that work on the 16-bit scale in their plain worker:
//   void effect16(const Row&, int x, int y, const uint16_t* px, uint16_t* out) const;
// and optionally, for operators whose blend mixes with a colour derived from the
// source pixel rather than the pixel itself (the layer worker then blends with it,
// mixes it back by the geometry weight and writes it where the weight is 0):
//   MP_RGBf base(const uint16_t* px) const;
// or, for operators that map a whole row at once (the plain worker then hands over
// rows; src and dst may be the same row):
//   void row16(const Row&, int y, const uint16_t* srcRow, uint16_t* dstRow, int width) const;

#include "engine/core/mp_blend.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/core/mp_types.h"

#include <concepts>

namespace mpf {

constexpr float kInv65535 = 1.0f / 65535.0f; // the single-precision constant of every 16-bit read

inline float unit(uint16_t v) { return static_cast<float>(v) * kInv65535; }
inline MP_RGBf unitPixel(const uint16_t* px) { return {unit(px[0]), unit(px[1]), unit(px[2])}; }
// Writes a 0..1 colour as 16 bits, truncating toward zero (callers clamp first).
// The product is taken in double precision: a value read with the single-precision
// 1/65535 and written back this way comes out one step lower for about half of all
// 16-bit values (1 becomes 0, 65535 stays), which is the engine's specified round trip.
inline uint16_t to16(float v) { return static_cast<uint16_t>(static_cast<int>(static_cast<double>(v) * 65535.0)); }
inline void store(uint16_t* px, MP_RGBf c)
{
    px[0] = to16(c.r);
    px[1] = to16(c.g);
    px[2] = to16(c.b);
}

// The layer row of an operator: blend mode and opacity from its combo row, and its
// geometry row (active after the prepare).
struct Layer {
    int mode = 0;
    float opacity = 1.0f;
    int geometryRow = -1;
    bool geometry = false;
    // The layer worker runs when any of the three is set; otherwise the plain one.
    bool layered() const { return mode > 0 || opacity < 1.0f || geometry; }
};

// Mode trunc(p[comboRow][0]) (modes outside 0..42 act as 0) and opacity
// p[comboRow][1] * 0.01; comboRow < 0: mode 0, opacity 1. geometry follows the
// record's geometry_needed, so read it after the prepare.
Layer readLayer(const MP_Params& params, int comboRow, int geometryRow);

// Everything the workers of one pass read, reached through word 9 (the engine job
// record's 'ext').
struct FrameJob {
    int width = 0;
    int height = 0;
    const uint16_t* src = nullptr;    // what the effect is computed from
    const uint16_t* base = nullptr;   // what the blend mixes with (usually src)
    const uint16_t* effect = nullptr; // the final blend's effect picture
    uint16_t* out = nullptr;          // where the workers write
    uint16_t* plane = nullptr;        // a one-channel plane (luminance pre-pass)
    const uint16_t* lumWeights = nullptr; // per-pixel luminance weights, or null
    float* table = nullptr;           // the table a table task fills
    int tableRow = 0;                 // the parameter row a table task reads
    float value = 0.0f;               // a table task's one value (gamma, step)
    int radius = 0;                   // radial weights
    float scale = 0.0f;
    Layer layer;
    MP_Params* params = nullptr;
    const void* op = nullptr;         // the operator record of the pass
};

// Installs the job for the tasks started next (words 8 and 9 of the calc task block).
TaskFuncParams installJob(FrameJob& job);
inline const FrameJob& jobOf(const TaskFuncParams& t)
{
    return *static_cast<const FrameJob*>(reinterpret_cast<const MP_CalcJob*>(t.w[MP_TW_JOB])->ext);
}

int threadCount(); // engine thread count T, at least 1

// ---------------------------------------------------------------- passes
struct PassOptions {
    int progressEvery = 1; // report after waves 0, k, 2k, ...; 0 = no reports
    int lo = 0;            // row range [lo, hi) of the pass; hi < 0 means the height
    int hi = -1;
    int maxBands = 0;      // bands per wave; 0 = T (counting operators use min(T, 64))
    // The wave's rows handed out in chunks of this many rows to its tasks as they
    // become free (MP_RunSharedRows) instead of one fixed band a task; 0 = fixed
    // bands. Only for workers whose rows do not depend on the band they fall in.
    int sharedChunk = 0;
};

// Rows in waves: the wave count comes from the picture height and T
// (max(1, h / (64 T))); each wave is cut into bands, empty bands start no task, the
// front joins after every wave and reports offset + span * end / height of the
// dispatcher's progress slots at its cadence. Band ends are exact, so every row of
// [lo, hi) is processed exactly once. Returns the number of waves.
int runRowPass(MP_TaskFunc worker, FrameJob& job, const PassOptions& options = {});
// How a pass meets the stop request: Stoppable passes start no further band or chunk
// once it is set; Whole passes, once begun, run every band (a map that another pass
// or the caller reads next must not be left half written).
enum class Ending { Stoppable, Whole };
// Index tables over [0, total) in T slices, then join.
void runTablePass(MP_TaskFunc worker, FrameJob& job, int total = MP_TABLE_SIZE, Ending ending = Ending::Stoppable);
// Row pre-pass: T bands over the whole height without waves or progress, then join.
// sharedChunk > 0: the rows go out in chunks of that many rows to whichever task is
// free (see PassOptions::sharedChunk).
void runPrePass(MP_TaskFunc worker, FrameJob& job, int sharedChunk = 0, Ending ending = Ending::Stoppable);

// Copies a picture of 'bpp' bytes a pixel in row bands on the engine's threads (a
// fresh private picture then takes its first touches on every thread at once).
void copyPicture(void* dst, const void* src, int width, int height, int bpp);

// ---------------------------------------------------------------- radius and loop step
struct Reach {
    int radius = 1;
    int step = 1;
};
// r = trunc(slider * maxRadius * previewscalingfactor * unit_kernel_multiplier),
// the product in single precision left to right, bounded to 0..500 (the kernel tables end there); step = loopstep + r /
// trunc(cpu_loopstep_mulitplier); r reduced to a multiple of the step, at least 1.
Reach reach(float slider, float maxRadius, const MP_Params& params);

// ---------------------------------------------------------------- random numbers and wrap
// Operators that draw random numbers seed the engine generator with 0x12345678 at
// the start of their run, then re-seed 'reseeds' times from two draws a, b:
// seed = ((a << shift) & 0x7fffffff) | (b & 0x7fff) with masking (the frame's rule,
// shift 16), or (a << shift) + b without (the overlay families' forms). All draws
// happen on the front's thread.
void seedRandom(int reseeds, int shift = 16, bool masked = true);

// Column x wrapped into 0..width-1 with a true modulo (panorama reads).
inline int wrapColumn(int x, int width)
{
    const int m = x % width;
    return m < 0 ? m + width : m;
}

// ---------------------------------------------------------------- shared table workers
// Radial weights exp(-trunc(scale * (dx^2 + dy^2)) / 65535) for |dx|, |dy| <= r
// into MP_KernelWeightTable (r bounded to 0..500), in T slices of kernel rows.
void fillRadialWeights(int radius, float scale);
// The curve of spline row 'row' into 'table' (clamped to 0..1).
void fillSplineTable(MP_Params* params, int row, float* table);
// (i * kInv65535)^gamma into MP_SharedTable: the base in single precision, the
// power in double, the entry stored in single precision.
void fillGammaTable(float gamma);
// (i / 65535)^exponent into MP_SharedTable, the quotient and the power in double
// precision: the power curves that operators fill with table workers of their own
// (border, vignettes, light border and glow, neon light, the square-root table).
void fillPowerTable(float exponent);
// The posterisation curve of step 'step' into MP_SharedTable (entry 0 = 0).
void fillPosterizeTable(float step);
// The engine's sine table into MP_SharedTable: entry i = sin(i * 2 pi / 65536), the
// cosine of index g at (g + 16384) & 0xFFFF (MP_calcSineLUT of the picture utilities).
void fillSineTable();
// The 16-bit luminance plane of job.src into job.plane (T bands): weights
// trunc(lum * 16384) >> 14, or, when job.lumWeights is set and the engine's
// per-pixel luminance flags are above 0, the pixel's own weights >> 15.
void fillLuminancePlane(FrameJob& job);

// The task workers behind the fills, for fronts that start them themselves.
void MP_calcRadialKernelWeightsRows(TaskFuncParams t); // words 2..3: first and last kernel row (inclusive)
void MP_calcSplineRowTableRows(TaskFuncParams t);
void MP_calcGammaLUT(TaskFuncParams t);
void MP_calcPowerLUT(TaskFuncParams t);
void MP_calcPosterizeLUT(TaskFuncParams t);
void MP_calcLuminancePlaneRows(TaskFuncParams t);

// ---------------------------------------------------------------- final blend
// The effect picture (job.effect) over the base picture (job.base) by the job's
// layer mode, opacity and geometry row, into job.out. One worker for every
// geometry row: the row is a job value.
void MP_calcLayerBlendRows(TaskFuncParams t);
// Runs the final blend as a row pass; with always == false and no layer setting
// active, the effect picture is copied into job.out instead.
void runFinalBlend(FrameJob& job, bool always, const PassOptions& options = {});
// The final blend of a finished effect picture over the source into the destination,
// with the layer of the combo and geometry rows, reporting no progress (the front
// reports its own). The geometry tables must be prepared for geometryRow.
void blendEffectQuietly(int width, int height, const uint16_t* source, const uint16_t* effect,
                        uint16_t* destination, MP_Params* params, int comboRow, int geometryRow);

// ---------------------------------------------------------------- row workers
template <class Op>
concept HasEffect16 = requires(const Op& op, const typename Op::Row& r, const uint16_t* px, uint16_t* out) {
    op.effect16(r, 0, 0, px, out);
};

template <class Op>
concept HasBase = requires(const Op& op, const uint16_t* px) {
    { op.base(px) } -> std::same_as<MP_RGBf>;
};

// The colour the layer worker blends with: the base pixel, or the operator's own
// colour of it.
template <class Op>
inline MP_RGBf baseColour(const Op& op, const uint16_t* px)
{
    if constexpr (HasBase<Op>)
        return op.base(px);
    else
        return unitPixel(px);
}

template <class Op>
concept HasRow16 = requires(const Op& op, const typename Op::Row& r, const uint16_t* s, uint16_t* d) {
    op.row16(r, 0, s, d, 0);
};

// Plain worker: the effect written clamped to 0..1 (or the operator's own 16-bit
// values), no blend with the source.
template <class Op>
void plainRows(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    const Op& op = *static_cast<const Op*>(j.op);
    const int w = j.width;
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const uint16_t* s = j.src + rowStart;
        uint16_t* d = j.out + rowStart;
        const typename Op::Row row = op.row(y);
        if constexpr (HasRow16<Op>) {
            op.row16(row, y, s, d, w);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            if constexpr (HasEffect16<Op>) {
                op.effect16(row, x, y, s + 3 * x, d + 3 * x);
            } else {
                const MP_RGBf e = op.effect(row, x, y, s + 3 * x);
                store(d + 3 * x, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
            }
        }
    }
}

// The blend of one pixel whose mask weight g is above 0: blend by mode and
// opacity (clamped), then the straight mix with the base by g.
inline void blendStore(uint16_t* d, MP_RGBf c0, MP_RGBf e, const Layer& layer, float g)
{
    MP_RGBf c = MP_calcLayerMethodOpacity(c0, e, layer.mode, layer.opacity);
    if (g < 1.0f) {
        const float v = 1.0f - g;
        c = {g * c.r + v * c0.r, g * c.g + v * c0.g, g * c.b + v * c0.b};
    }
    store(d, c);
}

// Layer worker: geometry weight first (a pixel outside the mask keeps its base
// colour and computes no effect), then blend by mode and opacity, then the mix by
// the weight. A row that no geometry set reaches has one weight for all pixels.
template <class Op>
void layerRows(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    const Op& op = *static_cast<const Op*>(j.op);
    const int w = j.width;
    const int h = j.height;
    const Layer layer = j.layer;
    const MP_Params* params = j.params;
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const uint16_t* s = j.src + rowStart;
        const uint16_t* b = j.base + rowStart;
        uint16_t* d = j.out + rowStart;
        float rowWeight = 1.0f;
        const bool uniform = !layer.geometry || MP_geometryRowIsUniform(y, params, &rowWeight);
        if (uniform && !(rowWeight > 0.0f)) {
            for (int x = 0; x < w; ++x)
                store(d + 3 * x, baseColour(op, b + 3 * x));
            continue;
        }
        int spanFirst = 0, spanLast = w - 1;
        float outside = 0.0f;
        if (!uniform)
            MP_geometryRowSpan(y, params, &spanFirst, &spanLast, &outside);
        const typename Op::Row row = op.row(y);
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c0 = baseColour(op, b + 3 * x);
            float g = rowWeight;
            if (!uniform) {
                g = x < spanFirst || x > spanLast ? outside
                                                  : MP_calcGeometryMethodOpacity(x, y, w, h, layer.geometryRow, params);
                if (!(g > 0.0f)) {
                    store(d + 3 * x, c0);
                    continue;
                }
            }
            blendStore(d + 3 * x, c0, op.effect(row, x, y, s + 3 * x), layer, g);
        }
    }
}

// ---------------------------------------------------------------- a whole point front
enum class Output {
    Direct,      // workers write the destination (each pixel reads only its own source pixel)
    ScratchCopy, // workers write the engine scratch picture, copied to the destination at the end
};

struct FrontSpec {
    int comboRow = -1;     // layer row of the operator, -1 = none
    int geometryRow = -1;  // geometry row, -1 = none
    int progressEvery = 1;
    Output output = Output::Direct;
    bool geometryFirst = false; // prepare the geometry before the scratch request
};

// The common front: scratch request (MP_OUTOFMEMORY before anything is written),
// geometry prepare, worker choice, row pass, copy. The operator record is built by
// the caller from the parameter rows.
MP_Result runFrontPass(int width, int height, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* params,
                       const FrontSpec& frontSpec, const void* op, MP_TaskFunc plain, MP_TaskFunc layered);

template <class Op>
MP_Result runPointFront(int width, int height, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* params,
                        const FrontSpec& frontSpec, const Op& op)
{
    return runFrontPass(width, height, src, dst, dstBpp, params, frontSpec, &op, &plainRows<Op>, &layerRows<Op>);
}

} // namespace mpf
