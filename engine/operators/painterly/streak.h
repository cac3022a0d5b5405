#pragma once
// The streak engine: what the streak painters (glows, fire, smoke, flow smoothing)
// share. A run lowers the picture's local contrast, reads a float luminance plane,
// turns it into a 16-bit gradient field (horizontal slope, relative local contrast,
// vertical slope), smooths the field, and traces streaks from seed pixels along it in
// task chunks; some painters trace in the turned (transposed) layout so that their
// up-and-down streaks run along memory rows, and in fixed point with a pre-scaled
// field. Every step writes a timing line to the standard output.
//
// Streaks may cross anywhere in the picture, so the tasks of one chunk add into the
// same cells: the accumulator adds in 64-bit fixed point with atomic additions, which
// keeps every deposit and makes the sums independent of the order of the additions,
// so a run gives the same picture on any thread count. The stripe pass (below) lets
// each task add without atomic additions into the rows that no other task writes
// at the time.

#include "engine/core/mp_blend.h"
#include "engine/core/mp_tasks.h"
#include "engine/core/mp_types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <vector>

// ---------------------------------------------------------------- shared workers
// The reduced copy: the local-contrast operator on a copy of the record whose rows
// lower the contrast (radius slider 0.2, strength 0, a flat mask, normal blend at full
// opacity, no geometry), without the colour-contrast pre-pass and without progress.
// Writes the whole destination; MP_OUTOFMEMORY when its scratch cannot be had.
MP_Result MP_calcStreakReduceLocalContrast(int width, int height, const uint16_t* source, uint16_t* destination,
                                           int srcBpp, int dstBpp, MP_Params* params);

// Gradient field rows [word 2, word 3): reads the streak gradient job (word 9) and
// lumr, lumg, lumb and lx of the record of word 8.
void MP_calcStreakGradientRows(TaskFuncParams t);

// The two gradient weight tables: T1[k] = sign(k) r / (|k| + 1) and T2[k] = |T1[k]| at
// index k + MP_STREAK_WEIGHT_REACH. They are filled over the whole reach (the formula
// holds for any offset), so a kernel row wider than the radius reads defined weights.
constexpr int MP_STREAK_WEIGHT_REACH = 500;
extern float MP_StreakGradientWeights[2 * MP_STREAK_WEIGHT_REACH + 1];
extern float MP_StreakGradientAbsWeights[2 * MP_STREAK_WEIGHT_REACH + 1];
// Fills both tables for radius r (bounded to 1..500) and hangs them into the engine
// job record (tables[0] = T1, tables[1] = T2, each pointing at offset 0).
void MP_calcStreakGradientTables(int r);

namespace streak {

// ---------------------------------------------------------------- derived values
// Gradient radius trunc(unit_kernel_multiplier * (psf * 25)), 1..500.
int gradientRadius(const MP_Params& params);
// Smoothing radius trunc(sqrt(psf) * slider * 25), 0..500.
int smoothingRadius(const MP_Params& params, float slider);
// Decay 0.989 + 0.01 * sqrt(length) * sqrt(psf).
float decay(float length, float psf);
// Glow start glow / sqrt(psf) * 2 * 0.006 + 0.001.
float glowStart(float glow, float psf);
// Decay steps until the intensity falls below 0.0001, at most cap.
int maxSteps(float glowStart, float decay, int cap);
// The colour divided by sqrt(max(c.c, 0.001)).
MP_RGBf unitColour(float r, float g, float b);
// Pictures below 32767 on both sides trace in fixed point.
inline bool fixedPoint(int width, int height) { return width < 32767 && height < 32767; }
// Float to int truncated toward zero, bounded to +-2^30 first (NaN gives 0), for
// values from parameter rows that a file may have set beyond their range.
inline int truncBounded(float v)
{
    if (!(v == v))
        return 0;
    if (v > 1073741824.0f)
        return 1073741824;
    if (v < -1073741824.0f)
        return -1073741824;
    return static_cast<int>(v);
}
// Fixed-point value trunc(v * 32767) and the cell of a fixed-point position (an
// arithmetic shift by 15: the scale is 32767, so position 100.0 falls in cell 99).
inline int64_t toFixed(float v) { return truncBounded(v * 32767.0f); }
inline int64_t cellOf(int64_t fixedPosition) { return fixedPosition >> 15; }

// ---------------------------------------------------------------- buffers
// Heap buffers of the streak painters come from this allocator (tests refuse it to
// reach the out-of-memory paths).
using AllocFn = void* (*)(size_t);
extern AllocFn g_StreakMalloc;
// The tracers take the vector forms of their hot steps where the processor has them
// (the sums are the same); tests turn them off to run the scalar steps.
extern bool g_StreakWideSteps;
struct FreeBuffer {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Buffer = std::unique_ptr<T[], FreeBuffer>;
// count elements, or an empty buffer when they cannot be had.
// Asks the system to back a large block with 2 MB pages where it can: the first touch
// of a picture-sized buffer then takes a few hundred page faults instead of tens of
// thousands.
void adviseLargePages(void* block, size_t bytes);
template <class T>
Buffer<T> allocate(size_t count)
{
    if (count == 0 || count > SIZE_MAX / sizeof(T))
        return Buffer<T>();
    Buffer<T> b(static_cast<T*>(g_StreakMalloc(count * sizeof(T))));
    if (b)
        adviseLargePages(b.get(), count * sizeof(T));
    return b;
}
// Sets 'bytes' bytes to 0 in slices on the engine's threads (the first touch of a
// picture-sized buffer costs more than the clearing itself).
void clearBuffer(void* block, size_t bytes);
inline size_t pixelsOf(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height); }

// ---------------------------------------------------------------- steps
// The reduced copy of 'source' into 'reduced' (both RGB48): the front's record is
// copied, the copy gets the lowering rows and goes to the shared worker.
MP_Result reduceLocalContrast(int width, int height, const uint16_t* source, uint16_t* reduced,
                              const MP_Params& params);

// Float luminance plane of 'picture' ((R wr + G wg + B wb) >> 14) / 65535 with
// w = trunc(lum * 16384), in T bands.
void fillLuminancePlane(int width, int height, const uint16_t* picture, float* plane, const MP_Params& params);

// The gradient field of 'picture' (RGB48 codes: R = gx, G = relative local
// contrast, B = gy, code q standing for q / 65535 - 0.5) with radius r over the
// record's kernel widths, in the frame's waves without progress. The weight tables
// must be filled for r first.
void makeGradientField(int width, int height, const uint16_t* picture, const float* plane, uint16_t* field, int r,
                       MP_Params* params);

// Five box passes of radius S over the R and B codes (G kept); nothing when S < 1.
// A blur that cannot get its scratch leaves the field as it was.
void smoothGradientField(int S, int width, int height, uint16_t* field);

// Random vectors: the generator seeded with 0x12345678, then x and y of every pixel
// from the top row and left column, each MP_Random() * 2 - 32767.
void fillRandomVectors(int16_t* field, int width, int height);

// Pre-scaling of the R and B codes for fixed-point tracers:
// q' = 32769 - trunc(((q - 32767) * f * (1/65535) - offset) * (-32767)), stored as 16
// bits; a tracer adds q' - 32767 to a velocity in 1/32768 pixel per step.
void prescaleGradient(uint16_t* field, int width, int height, float factorR, float factorB, float offsetB = 0.0f);

// The turned picture: dst (width 'height', height 'width') gets at column y, row x the
// pixel (x, y) of src (index x * height + y). src and dst must differ.
void transpose48(const uint16_t* src, uint16_t* dst, int width, int height);
// The picture turned where it lies, through 'scratch' (width * height pixels).
void turnInPlace48(uint16_t* picture, uint16_t* scratch, int width, int height);

// The tracing pass over a traced picture of tracedWidth x tracedHeight: M =
// trunc(tracedHeight / (divisor N)) chunks (at least 1); each non-empty chunk starts N
// tasks of 'worker' with words 2, 3 = the chunk's rows, word 4 = spacing * j (first
// seed column), word 5 = spacing * N (seed column step), word 9 -> a frame job whose
// 'op' is 'tracingJob'; join and progress offset + span * end / tracedHeight after
// every chunk.
int tracingChunks(int tracedHeight, int divisor);
void runTracing(MP_TaskFunc worker, const void* tracingJob, MP_Params* params, int tracedWidth, int tracedHeight,
                int divisor, int spacing = 1);
// The tracing job of the running pass, inside a tracing worker.
template <class Job>
inline const Job& tracingJob(const TaskFuncParams& t);

// ---------------------------------------------------------------- tracing in stripes
// The tracing pass in stripes: task j of N owns the rows [j H / N, (j + 1) H / N) of
// the traced picture and seeds them in waves, a block of rows a wave, so that at any
// moment the N tasks trace streaks far apart. Streaks drift across the rows slowly;
// each task writes the accumulator without atomic additions inside its zone, the rows
// nearer to its block than to any other task's block (the zones of one wave are
// disjoint). A streak that leaves its task's zone stops there and is put on the
// task's list; after the wave's join the listed streaks are walked on with atomic
// additions. The sums are integers, so neither the order nor the split changes them.
struct StripeJob {
    const void* trace = nullptr;
    void* lists = nullptr;      // per task 'capacity' walkers, or null: every addition atomic
    size_t capacity = 0;
    size_t walkerBytes = 0;     // size of one listed walker
    bool plain = false;         // every deposit a plain value (plainDeposits)
    std::vector<int> counts;    // walkers listed by each task in the running wave
    // Walk-on in rounds, when both are set: the row a listed walker stands at, and a
    // second set of lists as large as 'lists'. The listed walkers are then sorted by
    // the stripe of their row, and each walk-on task walks one stripe's walkers inside
    // that stripe without atomic additions (words 6, 7 = the stripe's rows, word 0 =
    // the stripe), listing those that leave it at 'leaving' + word 2 on (its count in
    // 'counts'); the rounds go on until no walker is left. Walk-on workers read their
    // walkers from 'walking'.
    int (*rowOf)(const void* walker) = nullptr;
    void* spare = nullptr;
    void* walking = nullptr;
    void* leaving = nullptr;
};

// The stripe job of the running pass, inside a tracing or walk-on worker.
StripeJob& stripeJobOf(const TaskFuncParams& t);

template <class Walker>
Walker* listOf(const StripeJob& j, int task)
{
    return static_cast<Walker*>(j.lists) + static_cast<size_t>(task) * j.capacity;
}

// Walkers a task may list in one wave: every seed of its largest block.
size_t listCapacity(int tracedWidth, int tracedHeight, int columnStep, int stripesPerTask = 1, int blockRows = 8);

// The tracing lists of all tasks ('perTask' walkers each), kept below 256 MB; an
// empty buffer (capacity 0) when they are larger or cannot be had.
template <class Walker>
Buffer<Walker> allocateLists(size_t perTask, size_t& capacity, int stripesPerTask = 1);

// Runs the waves over a traced picture of W x H: 'trace' tasks get words 2, 3 = the
// rows of their block, word 4 = 0 and word 5 = columnStep (seed columns), word 0 =
// the task, words 6, 7 = the rows of its zone; after each wave's join the listed
// walkers of all tasks are gathered at the start of the lists and shared among
// 'walkOn' tasks (words 2, 3 = the range of walkers), then progress.
// Each wave's blocks are about 'blockRows' rows high.
// With stripesPerTask above 1 the picture is cut into that many stripes per engine
// thread, and each wave starts one task per stripe (and as many walk-on tasks): where
// the streaks are unevenly spread over the rows, a thread that is done with a light
// stripe takes the next one instead of waiting at the join for the heaviest; the
// zones are narrower, so more streaks are walked on.
void runStripes(MP_TaskFunc trace, MP_TaskFunc walkOn, StripeJob& sj, MP_Params* params, int W, int H,
                int columnStep, int stripesPerTask = 1, int blockRows = 8);

// The zone of a tracing task, or an empty one when every addition is atomic.
struct Zone {
    int lo = 0, hi = 0;
    Zone(const TaskFuncParams& t, bool listed)
    {
        if (listed)
            lo = static_cast<int>(t.w[MP_TW_SPARE6]), hi = static_cast<int>(t.w[MP_TW_SPARE7]);
    }
    bool has(int row) const { return row >= lo && row < hi; }
};

// The seeds of a task's rows [word 2, word 3): seed rows every 'rowStep' rows counted
// from the picture's first row (so the seeds do not depend on how the rows were cut
// among the tasks, and so on the thread count), and in each, the columns word 4,
// word 4 + word 5, ...
// With a tile width, the columns go in tiles of that many columns, each tile through
// all the rows before the next: neighbouring seeds start nearly the same streaks, so
// the cells that one row's streaks of a tile filled are still in the cache when the
// next row's streaks add to them.
// The tile width the streak painters seed with: on a real photograph 32 beat 8, 128,
// 256, 1024 and whole rows.
constexpr int kSeedTile = 32;
class SeedCursor {
public:
    SeedCursor(const TaskFuncParams& t, int rowStep, int width, int tile = 0) : rowStep_(rowStep), width_(width)
    {
        const int first = static_cast<int>(t.w[MP_TW_BEGIN]);
        end_ = static_cast<int>(t.w[MP_TW_END]);
        Y_ = first_ = first + (rowStep == 2 ? (first & 1) : 0);
        column_ = static_cast<int>(t.w[MP_TW_SLICE]);
        step_ = std::max(1, static_cast<int>(t.w[MP_TW_SLICES]));
        X_ = column_;
        tileEnd_ = tile_ = tile > 0 ? tile : width;
    }
    // The next seed of the task; false when there is none left.
    bool next(int& X, int& Y)
    {
        for (;;) {
            if (Y_ < end_) {
                if (X_ < width_ && X_ < tileEnd_) {
                    X = X_;
                    Y = Y_;
                    X_ += step_;
                    return true;
                }
                Y_ += rowStep_;
                X_ = column_;
                continue;
            }
            if (tileEnd_ >= width_)
                return false;
            // The next tile: its first column of the seed column sequence.
            while (column_ < tileEnd_)
                column_ += step_;
            tileEnd_ += tile_;
            X_ = column_;
            Y_ = first_;
        }
    }

private:
    int rowStep_, width_, end_ = 0, first_ = 0, Y_ = 0, column_ = 0, step_ = 1, X_ = 0, tile_ = 0, tileEnd_ = 0;
};

// A sum of the accumulator written by the one task that owns its row, wrapping on
// overflow as the accumulator's atomic additions do.
inline void addOwned(int64_t& sum, int64_t v)
{
    sum = static_cast<int64_t>(static_cast<uint64_t>(sum) + static_cast<uint64_t>(v));
}

// The accumulator's fixed-point value of a deposit known to be finite and far inside
// the saturation bounds: v times 2^32 is exact in single precision as in double, and
// the conversion truncates toward zero the same way, without the tests.
inline int64_t plainFixed(float v) { return static_cast<int64_t>(v * 4294967296.0f); }

// Whether every deposit of a run is such a value: a decay of at most 1 keeps the
// intensity at most its start (within the rounding of at most 2^24 steps), and the
// colour or progress factor stays near its range, so that a deposit stays far below
// 2^30 whatever the path.
bool plainDeposits(float D, float G0, int nmax, const float* colour, int colours);

// ---------------------------------------------------------------- accumulator
// Deposits of many tasks into 'channels' values a cell, in 64-bit fixed point of
// 2^-32 (atomic additions, so no deposit is lost and the order does not matter),
// turned into floats where they lie once tracing is done.
class Accumulator {
public:
    static constexpr double kScale = 4294967296.0; // 2^32
    // cells * channels values, all 0; false when the memory cannot be had.
    bool allocate(size_t cells, int channels);
    void add(size_t index, float v)
    {
        std::atomic_ref<int64_t>(data_[index]).fetch_add(fixed(v), std::memory_order_relaxed);
    }
    void add3(size_t cell, float r, float g, float b)
    {
        int64_t* c = data_ + 3 * cell;
        std::atomic_ref<int64_t>(c[0]).fetch_add(fixed(r), std::memory_order_relaxed);
        std::atomic_ref<int64_t>(c[1]).fetch_add(fixed(g), std::memory_order_relaxed);
        std::atomic_ref<int64_t>(c[2]).fetch_add(fixed(b), std::memory_order_relaxed);
    }
    // Sums already in fixed point, for tracers that gather the deposits a cell gets
    // in a row before handing them over (integer sums do not depend on the grouping).
    void addFixed(size_t index, int64_t v)
    {
        std::atomic_ref<int64_t>(data_[index]).fetch_add(v, std::memory_order_relaxed);
    }
    void addFixed3(size_t cell, int64_t r, int64_t g, int64_t b)
    {
        int64_t* c = data_ + 3 * cell;
        std::atomic_ref<int64_t>(c[0]).fetch_add(r, std::memory_order_relaxed);
        std::atomic_ref<int64_t>(c[1]).fetch_add(g, std::memory_order_relaxed);
        std::atomic_ref<int64_t>(c[2]).fetch_add(b, std::memory_order_relaxed);
    }
    // The sums as floats (value = sum / 2^32) in the same memory, one float per value;
    // after this call add must not be used.
    float* toFloat();
    float* floats() const { return reinterpret_cast<float*>(data_); }
    // The fixed-point sums themselves, for prefetching before a burst of additions.
    const int64_t* sums() const { return data_; }
    size_t values() const { return count_; }
    bool empty() const { return !buffer_; }
    void release() { buffer_.reset(); data_ = nullptr; count_ = 0; }
    // One deposit in fixed point, saturated at +-2^62.
    static int64_t fixed(float v)
    {
        const double d = static_cast<double>(v) * kScale;
        if (!(d == d))
            return 0;
        if (d > 4.6e18)
            return static_cast<int64_t>(4.6e18);
        if (d < -4.6e18)
            return -static_cast<int64_t>(4.6e18);
        return static_cast<int64_t>(d);
    }

private:
    Buffer<int64_t> buffer_;
    int64_t* data_ = nullptr;
    size_t count_ = 0;
};

// The deposits of one streak into three-value cells, gathered while the streak stays
// in one cell and handed to the accumulator when it leaves it (a slow streak puts
// many steps into each cell). The result is the same as adding every deposit alone.
class CellRun3 {
public:
    explicit CellRun3(Accumulator& acc) : acc_(acc) {}
    ~CellRun3() { flush(); }
    void add(size_t cell, float r, float g, float b)
    {
        if (cell != cell_) {
            flush();
            cell_ = cell;
        }
        // Unsigned sums wrap like the accumulator's own additions.
        r_ += static_cast<uint64_t>(Accumulator::fixed(r));
        g_ += static_cast<uint64_t>(Accumulator::fixed(g));
        b_ += static_cast<uint64_t>(Accumulator::fixed(b));
    }
    void flush()
    {
        if (cell_ != kNone)
            acc_.addFixed3(cell_, static_cast<int64_t>(r_), static_cast<int64_t>(g_), static_cast<int64_t>(b_));
        cell_ = kNone;
        r_ = g_ = b_ = 0;
    }

private:
    static constexpr size_t kNone = ~size_t{0};
    Accumulator& acc_;
    size_t cell_ = kNone;
    uint64_t r_ = 0, g_ = 0, b_ = 0;
};

// Glow normalisation: m = the largest value (from 0); when m > 0 every value is
// multiplied by T / m and T / m is returned, otherwise nothing changes and m is
// returned.
float normaliseGlow(float* values, size_t count, float target);

// ---------------------------------------------------------------- timing lines
enum class StepLine {
    ReduceLocalContrast, // "%8.2f ms reduce LocalContrast\r\n"
    CreateTables,        // "%8.2f ms create tables\r\n"
    CreateGradient,      // "%8.2f ms create gradient data\r\n"
    SmoothGradient,      // "%8.2f ms smooth gradient data\r\n"
    CreateRandomField,   // "%8.2f ms create random vector field\r\n"
    CreateSwirlField,    // "%8.2f ms create alldata vector field\r\n"
    RotateBuffer,        // "%8.2f ms Rotate Buffer\r\n"
    CalcStreaks,         // "%8.2f ms calc streaks\r\n"
    RotateBack,          // "%8.2f ms rotate Back\r\n"
    NormalizeGlow,       // "%8.2f ms normalize glow - %f\r\n" (second value: the factor)
    MergeBase,           // "%8.2f ms merge base\r\n"
    Soften,              // "%8.2f ms soften\r\n"
    Merge,               // "%8.2f ms merge\r\n"
};

// The step clock: line() prints the milliseconds since the last (re)start, rounded
// to single precision, and restarts the clock.
class StepClock {
public:
    StepClock();
    void restart();
    void line(StepLine which, float value = 0.0f);

private:
    double start_ = 0.0;
};

// ---------------------------------------------------------------- inline parts
// The job handed to runTracing, behind word 9 of a tracing task.
const void* tracingJobOf(const TaskFuncParams& t);
// The engine's task count (what the tracing passes start per chunk or wave).
int taskCount();
template <class Job>
inline const Job& tracingJob(const TaskFuncParams& t)
{
    return *static_cast<const Job*>(tracingJobOf(t));
}

template <class Walker>
Buffer<Walker> allocateLists(size_t perTask, size_t& capacity, int stripesPerTask)
{
    const size_t n = static_cast<size_t>(taskCount()) * static_cast<size_t>(std::max(1, stripesPerTask));
    capacity = 0;
    if (perTask == 0 || perTask > (size_t{256} << 20) / sizeof(Walker) / n)
        return {};
    Buffer<Walker> b = allocate<Walker>(perTask * n);
    if (b)
        capacity = perTask;
    return b;
}

} // namespace streak
