// The streak engine's shared steps (see streak.h).

#include "engine/operators/painterly/streak.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_progress.h"
#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/curves/relief_walk.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <immintrin.h>
#include <sys/mman.h>
#include <vector>

// Weight of offset k is stored at k + MP_STREAK_WEIGHT_REACH. MP_calcStreakGradientTables must
// have filled both tables before the gradient rows run; with tables still at zero both gradient
// channels would come out neutral.
float MP_StreakGradientWeights[2 * MP_STREAK_WEIGHT_REACH + 1];
float MP_StreakGradientAbsWeights[2 * MP_STREAK_WEIGHT_REACH + 1];

namespace streak {

AllocFn g_StreakMalloc = &std::malloc;
bool g_StreakWideSteps = true;

// Asks the kernel for large pages on the part of a block that consists of whole 2 MiB pages. It is
// only a hint, so the result is ignored and the block stays usable if the kernel declines.
void adviseLargePages(void* block, size_t bytes)
{
    constexpr uintptr_t kLarge = uintptr_t{2} << 20;
    // From 4 MiB on, a block contains at least one whole aligned 2 MiB page wherever it starts.
    if (bytes < 2 * kLarge)
        return;
    const auto begin = reinterpret_cast<uintptr_t>(block);
    // The start is rounded up and the end down, so memory outside the block is never included. A
    // block from 5 to 13 MiB is advised from 6 to 12 MiB. The mask works because kLarge is a power
    // of two.
    const uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t last = (begin + bytes) & ~(kLarge - 1);
    if (last > first)
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

namespace {

// What the gradient rows read.
struct GradientJob {
    const uint16_t* picture = nullptr;
    const float* plane = nullptr;
    uint16_t* field = nullptr;
    int width = 0;
    int height = 0;
    // Window radius in rows, already bounded to the reach of the weight tables.
    int r = 1;
};

// Progress slots switched off while a step runs that must not report.
struct QuietProgress {
    // The member initialisers save the three globals before the constructor body overwrites them;
    // moving the saving into the body after the writes would lose the values.
    int id = g_ProgressId;
    float offset = g_ProgressOffset;
    float span = g_ProgressSpan;
    QuietProgress()
    {
        g_ProgressId = -1;
        g_ProgressOffset = 0.0f;
        g_ProgressSpan = 0.0f;
    }
    // Restores on every way out of the scope. The globals are shared, so the object must live
    // inside the engine lock.
    ~QuietProgress()
    {
        g_ProgressId = id;
        g_ProgressOffset = offset;
        g_ProgressSpan = span;
    }
};

// The per-pixel luminance option switched off for a step: the pre-pass makes no
// channel-weight picture, so it reads the plain weighted luminance.
struct PlainLuminance {
    int flags = MP_UI_GetLuminancePerPixel();
    PlainLuminance() { MP_UI_SetLuminancePerPixel(0); }
    ~PlainLuminance() { MP_UI_SetLuminancePerPixel(flags); }
};

// Maps 0..1 to a 16-bit code by truncation, so the neutral 0.5 becomes 32767 and not 32768. The
// prescale step subtracts exactly that number.
inline uint16_t code(float v)
{
    const float c = MP_clampUnit(v);
    return static_cast<uint16_t>(static_cast<int>(c * 65535.0f));
}

struct TransposeJob {
    const uint16_t* src = nullptr;
    uint16_t* dst = nullptr;
    int width = 0; // of src
    int height = 0;
};

// Rows [word 2, word 3) of the turned picture (source columns), in tiles so that
// both pictures are walked a cache line at a time.
void transposeRows(TaskFuncParams t)
{
    const TransposeJob& j = *static_cast<const TransposeJob*>(mpf::jobOf(t).op);
    const int x0 = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int x1 = static_cast<int>(t.w[MP_TW_END]);
    const size_t w = static_cast<size_t>(j.width);
    const size_t h = static_cast<size_t>(j.height);
    constexpr int kTile = 32;
    for (int xt = x0; xt < x1; xt += kTile) {
        const int xe = std::min(x1, xt + kTile);
        for (int yt = 0; yt < j.height; yt += kTile) {
            const int ye = std::min(j.height, yt + kTile);
            for (int x = xt; x < xe; ++x) {
                // Source pixel (x, y) goes to index x * h + y of the turned picture: with h = 100,
                // pixel (5, 2) lands at 502. The target pointer runs along a row while the source
                // pointer steps down a column. Each band writes its own target rows, so the bands
                // do not meet.
                uint16_t* d = j.dst + (static_cast<size_t>(x) * h + static_cast<size_t>(yt)) * 3;
                const uint16_t* s = j.src + (static_cast<size_t>(yt) * w + static_cast<size_t>(x)) * 3;
                for (int y = yt; y < ye; ++y) {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                    d += 3;
                    s += 3 * w;
                }
            }
        }
    }
}

struct PrescaleJob {
    uint16_t* field = nullptr;
    int width = 0;
    float fR = 0.0f, fB = 0.0f, offB = 0.0f;
};

// Scales the distance of a gradient code from the neutral 32767 and moves the centre to 32769.
// Without an offset, q = 32767 gives 32769. With f = 2, a distance of 10000 comes out as about
// 10000 again, because the factor 32767 / 65535 halves it.
inline uint16_t prescaled(uint16_t q, float f, float offset)
{
    const float v = (static_cast<float>(static_cast<int>(q) - 32767) * f * (1.0f / 65535.0f) - offset) * -32767.0f;
    // 16-bit arithmetic: the difference wraps like the stored code.
    return static_cast<uint16_t>(32769 - truncBounded(v));
}

// Changes the field in place, so it may run only once per field. Channel 1, the local contrast,
// keeps its code; only the two gradient channels are rescaled.
void prescaleRows(TaskFuncParams t)
{
    const PrescaleJob& j = *static_cast<const PrescaleJob*>(mpf::jobOf(t).op);
    const size_t w = static_cast<size_t>(j.width);
    for (size_t y = t.w[MP_TW_BEGIN]; y < static_cast<size_t>(t.w[MP_TW_END]); ++y) {
        uint16_t* p = j.field + y * w * 3;
        for (size_t x = 0; x < w; ++x, p += 3) {
            p[0] = prescaled(p[0], j.fR, 0.0f);
            p[2] = prescaled(p[2], j.fB, j.offB);
        }
    }
}

struct ConvertJob {
    int64_t* data = nullptr;
    // First value of the current round, added to the band's own range because bands count from 0.
    size_t first = 0;
};

// Values [first + word 2, first + word 3) of the accumulator into floats: value i is
// written over bytes 4i..4i+3, which belong to a value below 'first' that an earlier
// round has already read.
void convertRows(TaskFuncParams t)
{
    const ConvertJob& j = *static_cast<const ConvertJob*>(mpf::jobOf(t).op);
    char* bytes = reinterpret_cast<char*>(j.data);
    for (size_t i = j.first + static_cast<size_t>(t.w[MP_TW_BEGIN]); i < j.first + static_cast<size_t>(t.w[MP_TW_END]);
         ++i) {
        // Goes through double, since a 64-bit sum can hold more digits than a float; the rounding
        // to float then happens once, after the scale has been removed.
        const float f = static_cast<float>(static_cast<double>(j.data[i]) * (1.0 / Accumulator::kScale));
        // Copies bytes instead of storing through a float pointer, because the same memory is
        // still being read as int64_t.
        std::memcpy(bytes + 4 * i, &f, sizeof f);
    }
}

struct GlowJob {
    float* values = nullptr;
    size_t count = 0;
    float q = 1.0f;
    // One slot per band, so that the bands need no lock. Slots without a band stay 0 and do not
    // affect the final maximum.
    float maxima[MP_REDUCTION_SLOTS] = {};
};

// Slices of 64Ki values: word 2..3 are slice numbers.
constexpr size_t kSlice = 65536;

void glowMaxRows(TaskFuncParams t)
{
    // The job travels as a const pointer, but this worker has to write its result. It touches only
    // its own slot of maxima.
    GlowJob& j = *static_cast<GlowJob*>(const_cast<void*>(mpf::jobOf(t).op));
    const size_t a = static_cast<size_t>(t.w[MP_TW_BEGIN]) * kSlice;
    const size_t b = std::min(j.count, static_cast<size_t>(t.w[MP_TW_END]) * kSlice);
    // Starts at 0, so negative values do not count, and NaN loses the comparison and is skipped as
    // well.
    float m = 0.0f;
    for (size_t i = a; i < b; ++i)
        m = j.values[i] > m ? j.values[i] : m;
    j.maxima[t.w[MP_TW_SLICE]] = m;
}

struct ClearJob {
    char* bytes = nullptr;
    size_t count = 0;
};

// Slices of 256 KiB: word 2..3 are slice numbers.
constexpr size_t kClearSlice = size_t{1} << 18;

void clearRows(TaskFuncParams t)
{
    const ClearJob& j = *static_cast<const ClearJob*>(mpf::jobOf(t).op);
    const size_t a = static_cast<size_t>(t.w[MP_TW_BEGIN]) * kClearSlice;
    // The last slice is usually shorter and is cut at the end of the block. The test below keeps b
    // - a from wrapping around when a slice begins past the end.
    const size_t b = std::min(j.count, static_cast<size_t>(t.w[MP_TW_END]) * kClearSlice);
    if (b > a)
        std::memset(j.bytes + a, 0, b - a);
}

// Multiplies each value by q, which normaliseGlow sets only after all maxima are known.
void glowScaleRows(TaskFuncParams t)
{
    const GlowJob& j = *static_cast<const GlowJob*>(mpf::jobOf(t).op);
    const size_t a = static_cast<size_t>(t.w[MP_TW_BEGIN]) * kSlice;
    const size_t b = std::min(j.count, static_cast<size_t>(t.w[MP_TW_END]) * kSlice);
    for (size_t i = a; i < b; ++i)
        j.values[i] *= j.q;
}

// Index passes over 'total' units in at most 64 bands that must run whole (a map that
// the next step reads).
void runUnits(MP_TaskFunc worker, const void* op, int total)
{
    mpf::FrameJob job;
    job.op = op;
    // The band number is limited to the reduction slots because glowMaxRows indexes maxima by its
    // slice number.
    MP_StartBands(worker, mpf::installJob(job), total, std::min(mpf::threadCount(), MP_REDUCTION_SLOTS));
    // The wait is required: the job and its operands live on the callers' stacks, and the callers
    // read the results immediately.
    MP_WaitAllTasks();
}

} // namespace

// ---------------------------------------------------------------- derived values
int gradientRadius(const MP_Params& params)
{
    // With a multiplier of 1 and a preview scale of 0.5 this is 12.5, cut to 12 before the bounds
    // are applied. Very small previews still get radius 1.
    const float v = params.unit_kernel_multiplier * (params.previewscalingfactor * 25.0f);
    const int r = truncBounded(v);
    return r < 1 ? 1 : (r > MP_STREAK_WEIGHT_REACH ? MP_STREAK_WEIGHT_REACH : r);
}

int smoothingRadius(const MP_Params& params, float slider)
{
    // Negative or NaN scales become 0 and keep the square root defined. For psf = 0.25 and slider
    // = 2 the result is 0.5 * 2 * 25 = 25.
    const float psf = params.previewscalingfactor > 0.0f ? params.previewscalingfactor : 0.0f;
    const int s = truncBounded(std::sqrt(psf) * slider * 25.0f);
    // 0 is a valid result and makes smoothGradientField leave the field alone.
    return s < 0 ? 0 : (s > 500 ? 500 : s);
}

// Factor applied per step of a streak; longer streaks get a value closer to 1. Length 1 at full
// scale gives 0.999. From about length 1.21 at that scale the factor reaches 1 and the streak no
// longer fades, so maxSteps then ends at its cap.
float decay(float length, float psf)
{
    const float l = length > 0.0f ? length : 0.0f;
    const float p = psf > 0.0f ? psf : 0.0f;
    return 0.989f + 0.01f * std::sqrt(l) * std::sqrt(p);
}

// The start value rises as the preview shrinks: glow 1 gives 0.013 at full scale and 0.025 at psf
// = 0.25. psf has to be above 0, since its root is the divisor.
float glowStart(float glow, float psf) { return glow / std::sqrt(psf) * 2.0f * 0.006f + 0.001f; }

// Counts the steps until the strength falls below 0.0001. Starting at 0.001 with d = 0.5 it passes
// 0.001, 0.0005, 0.00025 and 0.000125, so the result is 4. A start below the limit, or NaN, gives
// 0.
int maxSteps(float g0, float d, int cap)
{
    int n = 0;
    float g = g0;
    // The cap is what ends the loop when d is 1 or more.
    while (g >= 0.0001f && n < cap) {
        g *= d;
        ++n;
    }
    return n;
}

MP_RGBf unitColour(float r, float g, float b)
{
    // The floor of 0.001 keeps black from dividing by 0; black stays black. Colour (0.3, 0.4, 0)
    // has length 0.5 and becomes (0.6, 0.8, 0).
    const float s = std::sqrt(MP_fmaxf(r * r + g * g + b * b, 0.001f));
    return {r / s, g / s, b / s};
}

// ---------------------------------------------------------------- steps
MP_Result reduceLocalContrast(int width, int height, const uint16_t* source, uint16_t* reduced,
                              const MP_Params& params)
{
    // One copy per thread, overwritten on each call, so that the caller's parameters stay as they
    // are.
    static thread_local MP_Params copy;
    std::memcpy(&copy, &params, sizeof(MP_Params));
    copy.p[0][0] = 0.2f;
    copy.p[1][0] = 0.0f;
    // Writes six pairs: positions 0, 0.2, 0.4 and so on up to 1, each with the value 1.
    for (int i = 0; i < 6; ++i) {
        copy.p[2][2 * i] = 0.2f * static_cast<float>(i);
        copy.p[2][2 * i + 1] = 1.0f;
    }
    copy.p[3][0] = 0.0f;
    copy.p[3][1] = 100.0f;
    std::memset(copy.p[4], 0, sizeof(copy.p[4]));
    // 6 and 6 are the bytes per pixel of source and result: three channels of 16 bits.
    return MP_calcStreakReduceLocalContrast(width, height, source, reduced, 6, 6, &copy);
}

// Writes one float of weighted luminance per pixel, which makeGradientField later reads as the
// neighbourhood of each pixel. It has to be filled from the same picture that goes into the
// gradient step.
void fillLuminancePlane(int width, int height, const uint16_t* picture, float* plane, const MP_Params& params)
{
    relief::PlaneJob pj;
    pj.src = picture;
    pj.plane = plane;
    pj.width = width;
    pj.wr = relief::weight14(params.lumr);
    pj.wg = relief::weight14(params.lumg);
    pj.wb = relief::weight14(params.lumb);
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.params = const_cast<MP_Params*>(&params);
    job.op = &pj;
    mpf::runPrePass(MP_calcLuminanceFloatRows, job, 0, mpf::Ending::Whole);
}

// Fills three codes per pixel: horizontal gradient, local contrast and vertical gradient, with
// neutral near 32767. Three things must be ready first: the luminance plane, the weight tables,
// and the row half widths in the parameters' lx array, which give the window its shape.
void makeGradientField(int width, int height, const uint16_t* picture, const float* plane, uint16_t* field, int r,
                       MP_Params* params)
{
    GradientJob g;
    g.picture = picture;
    g.plane = plane;
    g.field = field;
    g.width = width;
    g.height = height;
    // Same bounds as in MP_calcStreakGradientTables, so no row offset can leave the tables.
    g.r = r < 1 ? 1 : (r > MP_STREAK_WEIGHT_REACH ? MP_STREAK_WEIGHT_REACH : r);
    g_CalcJob.iv[0] = g.r;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.params = params;
    job.op = &g;
    mpf::PassOptions options;
    options.progressEvery = 0;
    mpf::runRowPass(MP_calcStreakGradientRows, job, options);
}

void smoothGradientField(int S, int width, int height, uint16_t* field)
{
    if (S < 1)
        return;
    // A blur without its scratch leaves the field unsmoothed; the run goes on.
    (void)MP_calcBoxBlurVector48MT(5 * S, 5, width, height, field, field, 6, 6);
}

void fillRandomVectors(int16_t* field, int width, int height)
{
    // A fixed seed makes the field the same on every run, so repeated renderings match. The loop
    // stays on one thread for the same reason: the values depend on the order of the calls.
    MP_UI_SetRandomSeed(0x12345678);
    const size_t n = pixelsOf(width, height);
    for (size_t i = 0; i < n; ++i) {
        // A random value of 0 gives -32767 and one of 32767 gives 32767, so the two components are
        // centred on 0.
        field[2 * i] = static_cast<int16_t>(MP_Random() * 2 - 32767);
        field[2 * i + 1] = static_cast<int16_t>(MP_Random() * 2 - 32767);
    }
}

// Only the third channel takes an offset; the first is scaled around its neutral value. See
// prescaled for the arithmetic.
void prescaleGradient(uint16_t* field, int width, int height, float factorR, float factorB, float offsetB)
{
    PrescaleJob pj;
    pj.field = field;
    pj.width = width;
    pj.fR = factorR;
    pj.fB = factorB;
    pj.offB = offsetB;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.op = &pj;
    mpf::runPrePass(prescaleRows, job, 0, mpf::Ending::Whole);
}

// src and dst must be separate blocks, since the bands write target rows while others still read
// the source. dst needs room for the same number of pixels, with rows 'height' pixels long.
void transpose48(const uint16_t* src, uint16_t* dst, int width, int height)
{
    TransposeJob tj;
    tj.src = src;
    tj.dst = dst;
    tj.width = width;
    tj.height = height;
    mpf::FrameJob job;
    job.width = height;
    job.height = width; // the turned picture's rows are the source columns
    job.op = &tj;
    mpf::runPrePass(transposeRows, job, 0, mpf::Ending::Whole);
}

void turnInPlace48(uint16_t* picture, uint16_t* scratch, int width, int height)
{
    // The copy provides the separate source that transpose48 needs; scratch must hold 6 bytes per
    // pixel. To turn the picture back, call again with width and height swapped.
    std::memcpy(scratch, picture, pixelsOf(width, height) * 6);
    transpose48(scratch, picture, width, height);
}

const void* tracingJobOf(const TaskFuncParams& t) { return mpf::jobOf(t).op; }

int tracingChunks(int tracedHeight, int divisor)
{
    // 2000 rows with divisor 10 and 8 threads give 25 chunks, each about divisor * threads rows
    // high. A low picture gives 0 and is raised to 1.
    const int chunks = tracedHeight / (divisor * mpf::threadCount());
    return chunks < 1 ? 1 : chunks;
}

// Traces the picture chunk by chunk. All tasks of a chunk get the same rows but different start
// offsets, so they share the work by interleaving and not by rows. The wait after each chunk keeps
// the chunks in order and allows progress to be reported between them.
void runTracing(MP_TaskFunc worker, const void* tracingJob, MP_Params* params, int tracedWidth, int tracedHeight,
                int divisor, int spacing)
{
    const int n = mpf::threadCount();
    const int chunks = tracingChunks(tracedHeight, divisor);
    mpf::FrameJob job;
    job.width = tracedWidth;
    job.height = tracedHeight;
    job.params = params;
    job.op = tracingJob;
    TaskFuncParams words = mpf::installJob(job);
    int previous = 0;
    for (int m = 1; m <= chunks; ++m) {
        int end = truncBounded(static_cast<float>(m) / static_cast<float>(chunks) * static_cast<float>(tracedHeight));
        if (end > tracedHeight)
            end = tracedHeight;
        // Rounding can leave a chunk without rows; it is skipped, and its rows fall to the next
        // one.
        if (end <= previous)
            continue;
        for (int j = 0; j < n; ++j) {
            words.w[MP_TW_BEGIN] = previous;
            words.w[MP_TW_END] = end;
            // With spacing 2 and 4 tasks the offsets are 0, 2, 4 and 6 and the stride is 8, so no
            // position is handed out twice.
            words.w[MP_TW_SLICE] = spacing * j;
            words.w[MP_TW_SLICES] = spacing * n;
            MP_RunTask(worker, words);
        }
        MP_WaitAllTasks();
        MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(end) /
                                                               static_cast<float>(tracedHeight));
        previous = end;
    }
}

int taskCount() { return mpf::threadCount(); }

// Removes the const of the job pointer because stripe workers write their walker counts and lists
// through it.
StripeJob& stripeJobOf(const TaskFuncParams& t)
{
    return *static_cast<StripeJob*>(const_cast<void*>(tracingJobOf(t)));
}

namespace {
// The waves of a stripe pass: blocks of about 'blockRows' rows in each stripe.
int stripeWaves(int height, int stripes, int blockRows)
{
    // 2000 rows in 8 stripes with blocks of 50 rows give 5 waves. Both bounds matter: blockRows of
    // 0 must not divide, and a low picture still needs one wave.
    const int waves = height / (std::max(1, blockRows) * stripes);
    return waves < 1 ? 1 : waves;
}
} // namespace

// Number of walkers a task can list in one wave if every start point of its block is listed. It
// repeats the wave calculation of runStripes, so both must be called with the same height, column
// step, stripes and block rows, or a list could overflow.
size_t listCapacity(int tracedWidth, int tracedHeight, int columnStep, int stripesPerTask, int blockRows)
{
    const int n = mpf::threadCount() * std::max(1, stripesPerTask);
    const int waves = stripeWaves(tracedHeight, n, blockRows);
    const size_t stripe = static_cast<size_t>(tracedHeight) / static_cast<size_t>(n) + 1;
    // The added rows cover the rounding of the stripe and block bounds. 2000 rows, 8 stripes and 5
    // waves give 251 / 5 + 2 = 52, while a real block has 50.
    const size_t block = stripe / static_cast<size_t>(waves) + 2;
    return block * (static_cast<size_t>(tracedWidth) / static_cast<size_t>(columnStep) + 1);
}

// Tells whether the deposits stay finite and moderate: a decay of at most 1 cannot raise the start
// value, so start times colour stays within a million. One NaN or infinite input is enough for
// false.
bool plainDeposits(float D, float G0, int nmax, const float* colour, int colours)
{
    bool plain = std::isfinite(D) && D >= 0.0f && D <= 1.0f && std::isfinite(G0) && std::fabs(G0) <= 1000.0f &&
                 nmax <= (1 << 24);
    for (int k = 0; k < colours; ++k)
        plain = plain && std::isfinite(colour[k]) && std::fabs(colour[k]) <= 1000.0f;
    return plain;
}

namespace {

// The listed walkers of the last wave or round (task j's 'counts[j]' walkers at 'from'
// + j * 'stride' walkers) sorted by the stripe of their rows into 'to'; 'offsets'
// gets the first walker of each stripe there (and the total at the end).
void sortByStripe(const StripeJob& sj, const char* from, size_t stride, char* to, std::vector<size_t>& offsets,
                  int H, int n)
{
    auto stripeOf = [&](const char* walker) {
        // Walkers may stand outside the picture; they are counted to the first or last stripe,
        // which keeps the index within 0 to n - 1.
        const int64_t r = std::clamp<int64_t>(sj.rowOf(walker), 0, H - 1);
        return static_cast<size_t>(((r + 1) * n - 1) / H); // the last stripe that starts at or before r
    };
    // Counts go one place to the right, so that the running sum turns them into start positions:
    // 3, 0 and 2 walkers give offsets 0, 3, 3, 5.
    offsets.assign(static_cast<size_t>(n) + 1, 0);
    for (int j = 0; j < n; ++j) {
        const char* w = from + static_cast<size_t>(j) * stride * sj.walkerBytes;
        for (int k = 0; k < sj.counts[static_cast<size_t>(j)]; ++k, w += sj.walkerBytes)
            ++offsets[stripeOf(w) + 1];
    }
    for (int j = 0; j < n; ++j)
        offsets[static_cast<size_t>(j) + 1] += offsets[static_cast<size_t>(j)];
    // The write positions advance in a copy because the callers still need the stripe starts in
    // offsets. Walkers of one stripe keep the order in which they were listed.
    std::vector<size_t> at(offsets.begin(), offsets.end() - 1);
    for (int j = 0; j < n; ++j) {
        const char* w = from + static_cast<size_t>(j) * stride * sj.walkerBytes;
        for (int k = 0; k < sj.counts[static_cast<size_t>(j)]; ++k, w += sj.walkerBytes)
            std::memcpy(to + at[stripeOf(w)]++ * sj.walkerBytes, w, sj.walkerBytes);
    }
}

// Moves listed walkers on until none is left. Each round sorts them by stripe, gives each stripe's
// walkers to one task together with its row bounds, and collects those that left their stripe for
// the next round. It ends only because the workers finish walkers; one that kept leaving would
// keep the loop going.
void walkOnInRounds(MP_TaskFunc walkOn, StripeJob& sj, TaskFuncParams words, int H, int n)
{
    std::vector<size_t> offsets;
    char* lists = static_cast<char*>(sj.lists);
    char* spare = static_cast<char*>(sj.spare);
    // First the tasks' lists (each at its own place), then the leavers of a round
    // (each stripe's at the place its walkers had).
    sortByStripe(sj, lists, sj.capacity, spare, offsets, H, n);
    while (offsets.back() > 0) {
        sj.walking = spare;
        sj.leaving = lists;
        // Stripes without walkers are skipped below, so their counts must not keep the value of
        // the previous round.
        std::fill(sj.counts.begin(), sj.counts.end(), 0);
        for (int j = 0; j < n; ++j) {
            const size_t b = offsets[static_cast<size_t>(j)], e = offsets[static_cast<size_t>(j) + 1];
            if (e <= b)
                continue;
            words.w[MP_TW_BEGIN] = static_cast<intptr_t>(b);
            words.w[MP_TW_END] = static_cast<intptr_t>(e);
            words.w[MP_TW_SPARE0] = j;
            // First row and end row of stripe j, rounded the same way as in stripeOf. If the two
            // differed, a walker could be given to a task whose rows do not contain it.
            words.w[MP_TW_SPARE6] = static_cast<intptr_t>(static_cast<int64_t>(j) * H / n);
            words.w[MP_TW_SPARE7] = static_cast<intptr_t>(static_cast<int64_t>(j + 1) * H / n);
            MP_RunTask(walkOn, words);
        }
        MP_WaitAllTasks();
        // The leavers of stripe j stand at lists + offsets[j]: gather them by the
        // counts through a view with those places.
        std::vector<int> counts = sj.counts;
        size_t total = 0;
        for (int j = 0; j < n; ++j) {
            const size_t c = static_cast<size_t>(counts[static_cast<size_t>(j)]);
            // A stripe never has more leavers than walkers, so 'total' is at or before the
            // stripe's offset. Lists only move towards the front and never cover one still to be
            // moved; memmove is needed because source and target may overlap.
            if (c > 0 && total != offsets[static_cast<size_t>(j)])
                std::memmove(lists + total * sj.walkerBytes, lists + offsets[static_cast<size_t>(j)] * sj.walkerBytes,
                             c * sj.walkerBytes);
            total += c;
        }
        // One list of 'total' walkers: sorted as if task 0 had listed them all.
        std::fill(sj.counts.begin(), sj.counts.end(), 0);
        sj.counts[0] = static_cast<int>(total);
        sortByStripe(sj, lists, 0, spare, offsets, H, n);
    }
    // The pointers are valid only during a round, so they are cleared for the next wave of
    // tracing.
    sj.walking = sj.leaving = nullptr;
}

} // namespace

// Traces the picture in n stripes of rows, each cut into blocks. A wave lets every stripe trace
// one block, then the walkers that were put on lists are walked on before the next wave starts.
// Tasks of one wave thus work far apart from each other. The lists are optional: without them only
// the tracing runs.
void runStripes(MP_TaskFunc trace, MP_TaskFunc walkOn, StripeJob& sj, MP_Params* params, int W, int H,
                int columnStep, int stripesPerTask, int blockRows)
{
    const int n = mpf::threadCount() * std::max(1, stripesPerTask);
    const int waves = stripeWaves(H, n, blockRows);
    sj.counts.assign(static_cast<size_t>(n), 0);
    mpf::FrameJob job;
    job.width = W;
    job.height = H;
    job.params = params;
    job.op = &sj;
    TaskFuncParams words = mpf::installJob(job);
    auto bound = [&](int j, int m) { // first row of task j's block m (m = waves: its stripe's end)
        // 64-bit products keep row times stripe from overflowing. With H = 100, n = 4 and 5 waves,
        // stripe 1 covers rows 25 to 50 and its block 2 covers rows 35 to 40.
        const int64_t s0 = static_cast<int64_t>(j) * H / n, s1 = static_cast<int64_t>(j + 1) * H / n;
        return static_cast<int>(s0 + (s1 - s0) * m / waves);
    };
    for (int m = 0; m < waves; ++m) {
        for (int j = 0; j < n; ++j) {
            const int b0 = bound(j, m), b1 = bound(j, m + 1);
            if (b1 <= b0)
                continue;
            words.w[MP_TW_BEGIN] = b0;
            words.w[MP_TW_END] = b1;
            words.w[MP_TW_SLICE] = 0;
            words.w[MP_TW_SLICES] = columnStep;
            words.w[MP_TW_SPARE0] = j;
            // Limits of the rows a task may use in this wave, halfway to the neighbouring blocks.
            // In the example above, block 2 of stripe 1 gets (15 + 35) / 2 = 25 up to (40 + 60) /
            // 2 = 50. One task's upper limit is computed like the next one's lower limit, so the
            // ranges touch but never overlap.
            words.w[MP_TW_SPARE6] = j == 0 ? 0 : (bound(j - 1, m + 1) + b0) / 2;
            words.w[MP_TW_SPARE7] = j == n - 1 ? H : (b1 + bound(j + 1, m)) / 2;
            MP_RunTask(trace, words);
        }
        MP_WaitAllTasks();
        // With a row function and a spare list the walkers are sorted by stripe; without them they
        // are only shared out evenly.
        if (sj.lists && sj.rowOf && sj.spare) {
            walkOnInRounds(walkOn, sj, words, H, n);
        } else if (sj.lists) {
            // The listed walkers of all tasks moved together and shared evenly, so
            // that no task walks on a long list alone.
            size_t total = 0;
            for (int j = 0; j < n; ++j) {
                const size_t c = static_cast<size_t>(sj.counts[static_cast<size_t>(j)]);
                // Closes the gaps between the tasks' lists. No list is longer than 'capacity', so
                // moving forwards in task order never overwrites a list that is still waiting.
                if (c > 0 && total != static_cast<size_t>(j) * sj.capacity)
                    std::memmove(static_cast<char*>(sj.lists) + total * sj.walkerBytes,
                                 static_cast<char*>(sj.lists) + static_cast<size_t>(j) * sj.capacity * sj.walkerBytes,
                                 c * sj.walkerBytes);
                total += c;
            }
            for (int j = 0; j < n && total > 0; ++j) {
                // 10 walkers on 4 tasks are split at 0, 2, 5, 7 and 10; each share ends where the
                // next begins. Shares can be empty when there are fewer walkers than tasks.
                words.w[MP_TW_BEGIN] = static_cast<intptr_t>(total * static_cast<size_t>(j) / static_cast<size_t>(n));
                words.w[MP_TW_END] = static_cast<intptr_t>(total * static_cast<size_t>(j + 1) / static_cast<size_t>(n));
                if (words.w[MP_TW_END] > words.w[MP_TW_BEGIN])
                    MP_RunTask(walkOn, words);
            }
            if (total > 0)
                MP_WaitAllTasks();
        }
        // Adds the finished rows of all stripes, because each wave advances every stripe. After
        // the last wave the sum is exactly H.
        int64_t done = 0;
        for (int j = 0; j < n; ++j)
            done += bound(j, m + 1) - bound(j, 0);
        MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(done) /
                                                               static_cast<float>(H));
    }
}

// ---------------------------------------------------------------- accumulator
bool Accumulator::allocate(size_t cells, int channels)
{
    // The old buffer goes first, so its contents are lost even when the new allocation fails.
    release();
    const size_t n = cells * static_cast<size_t>(channels);
    buffer_ = streak::allocate<int64_t>(n);
    if (!buffer_)
        return false;
    data_ = buffer_.get();
    count_ = n;
    clearBuffer(data_, n * sizeof(int64_t));
    return true;
}

void clearBuffer(void* block, size_t bytes)
{
    // Below 1 MiB a direct memset is used without starting any tasks.
    if (bytes < 4 * kClearSlice) {
        std::memset(block, 0, bytes);
        return;
    }
    ClearJob job;
    job.bytes = static_cast<char*>(block);
    job.count = bytes;
    // Rounds up so that the rest gets a slice: 1100000 bytes make 5 slices, and clearRows cuts the
    // last one short.
    runUnits(clearRows, &job, static_cast<int>((bytes + kClearSlice - 1) / kClearSlice));
}

// Turns the 64-bit sums into floats inside the same buffer. The integer values are gone
// afterwards, so it must be called once, after the last deposit.
float* Accumulator::toFloat()
{
    if (count_ == 0)
        return floats();
    ConvertJob cj;
    cj.data = data_;
    // Value 0 writes over itself; then the rounds [a, 2a): each writes over the
    // values [a/2, a), read in the round before.
    cj.first = 0;
    {
        const float f = static_cast<float>(static_cast<double>(data_[0]) * (1.0 / kScale));
        std::memcpy(data_, &f, sizeof f);
    }
    // For 10 values the rounds are 1, 2 to 3, 4 to 7 and 8 to 9. Each round must be complete
    // before the next, because the next one overwrites what this one reads.
    for (size_t a = 1; a < count_; a *= 2) {
        const size_t b = std::min(count_, 2 * a);
        // Rounds of more than 2^30 values go in parts (the band counts are ints).
        for (size_t first = a; first < b; first += (size_t{1} << 30)) {
            const size_t units = std::min(b - first, size_t{1} << 30);
            cj.first = first;
            mpf::FrameJob job;
            job.op = &cj;
            TaskFuncParams t = mpf::installJob(job);
            // Small rounds run directly on this thread; the first ones hold only a few values.
            if (units < 65536) {
                t.w[MP_TW_BEGIN] = 0;
                t.w[MP_TW_END] = static_cast<intptr_t>(units);
                convertRows(t);
            } else {
                MP_StartBands(convertRows, t, static_cast<int>(units), mpf::threadCount());
                MP_WaitAllTasks();
            }
        }
    }
    return floats();
}

// Scales the values so that the largest becomes 'target' and returns the factor: a maximum of 4
// and a target of 1 give 0.25. Without any positive value nothing is changed and 0 is returned.
float normaliseGlow(float* values, size_t count, float target)
{
    GlowJob gj;
    gj.values = values;
    gj.count = count;
    const int slices = static_cast<int>((count + kSlice - 1) / kSlice);
    if (slices > 0)
        runUnits(glowMaxRows, &gj, slices);
    float m = 0.0f;
    for (float v : gj.maxima)
        m = v > m ? v : m;
    if (!(m > 0.0f))
        return m;
    gj.q = target / m;
    runUnits(glowScaleRows, &gj, slices);
    return gj.q;
}

// ---------------------------------------------------------------- timing lines
StepClock::StepClock() : start_(MP_GetTicks()) {}

void StepClock::restart() { start_ = MP_GetTicks(); }

// Prints the time since the last line or restart. Only the glow line uses 'value'.
void StepClock::line(StepLine which, float value)
{
    const double ms = static_cast<double>(static_cast<float>(MP_GetElapsedMs(start_)));
    switch (which) {
    case StepLine::ReduceLocalContrast:
        std::printf("%8.2f ms reduce LocalContrast\r\n", ms);
        break;
    case StepLine::CreateTables:
        std::printf("%8.2f ms create tables\r\n", ms);
        break;
    case StepLine::CreateGradient:
        std::printf("%8.2f ms create gradient data\r\n", ms);
        break;
    case StepLine::SmoothGradient:
        std::printf("%8.2f ms smooth gradient data\r\n", ms);
        break;
    case StepLine::CreateRandomField:
        std::printf("%8.2f ms create random vector field\r\n", ms);
        break;
    case StepLine::CreateSwirlField:
        std::printf("%8.2f ms create alldata vector field\r\n", ms);
        break;
    case StepLine::RotateBuffer:
        std::printf("%8.2f ms Rotate Buffer\r\n", ms);
        break;
    case StepLine::CalcStreaks:
        std::printf("%8.2f ms calc streaks\r\n", ms);
        break;
    case StepLine::RotateBack:
        std::printf("%8.2f ms rotate Back\r\n", ms);
        break;
    case StepLine::NormalizeGlow:
        std::printf("%8.2f ms normalize glow - %f\r\n", ms, static_cast<double>(value));
        break;
    case StepLine::MergeBase:
        std::printf("%8.2f ms merge base\r\n", ms);
        break;
    case StepLine::Soften:
        std::printf("%8.2f ms soften\r\n", ms);
        break;
    case StepLine::Merge:
        std::printf("%8.2f ms merge\r\n", ms);
        break;
    }
    // The clock starts again after printing, so the output itself is not counted in the next step.
    start_ = MP_GetTicks();
}

} // namespace streak

// ---------------------------------------------------------------- shared workers
MP_Result MP_calcStreakReduceLocalContrast(int width, int height, const uint16_t* source, uint16_t* destination,
                                           int srcBpp, int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    // Declared after the lock and therefore destroyed before it: progress slots and luminance
    // option are back in place while the lock is still held.
    streak::QuietProgress quiet;
    streak::PlainLuminance plain;
    return MP_calcPixelLocalContrast(width, height, source, destination, srcBpp, dstBpp, params);
}

// Weights fall off with distance and carry the sign of the offset: for r = 4, offset 1 gets 2 and
// offset -3 gets -1. The whole table is filled, whatever r is.
void MP_calcStreakGradientTables(int r)
{
    r = r < 1 ? 1 : (r > MP_STREAK_WEIGHT_REACH ? MP_STREAK_WEIGHT_REACH : r);
    const float fr = static_cast<float>(r);
    for (int k = -MP_STREAK_WEIGHT_REACH; k <= MP_STREAK_WEIGHT_REACH; ++k) {
        const float fk = static_cast<float>(k);
        const float t1 = MP_signf(fk) * fr / (MP_fabsf(fk) + 1.0f);
        MP_StreakGradientWeights[k + MP_STREAK_WEIGHT_REACH] = t1;
        MP_StreakGradientAbsWeights[k + MP_STREAK_WEIGHT_REACH] = MP_fabsf(t1);
    }
    // Points to the middle entry, so that readers can index with negative offsets directly.
    g_CalcJob.tables[0] = MP_StreakGradientWeights + MP_STREAK_WEIGHT_REACH;
    g_CalcJob.tables[1] = MP_StreakGradientAbsWeights + MP_STREAK_WEIGHT_REACH;
}

namespace {

// The sums of one gradient pixel, finished into its three codes.
inline void finishGradient(float A, float sx, float nx, float sy, float ny, float total, int count, uint16_t* out)
{
    // Dividing by the sum of absolute weights makes the result independent of the number of
    // samples and of the factor r in the tables. Without samples the plain sum, 0, is used. A
    // ratio of 0.02 gives 0.2 and code 45874; ratios beyond 0.05 either way are cut off by the
    // clamp.
    const float gx = nx > 0.0f ? 10.0f * sx / nx : sx;
    const float gy = ny > 0.0f ? 10.0f * sy / ny : sy;
    // A pixel without samples (every row width below 0) has no contrast.
    const float mean = count > 0 ? total / static_cast<float>(count) : 0.0f;
    out[0] = streak::code(gx + 0.5f);
    // Relates the mean difference to the pixel's own luminance; the added 0.001 keeps black pixels
    // from dividing by 0. A pixel brighter than its surroundings lands above neutral.
    out[1] = streak::code(0.5f * mean / (A + 0.001f) + 0.5f);
    out[2] = streak::code(gy + 0.5f);
}

// Eight neighbouring pixels at once, for pixels whose window rows all lie inside the
// picture's columns: each lane takes the same operations in the same order as the
// single-pixel loop (separate multiplies and adds), so the codes are the same.
__attribute__((target("avx2"))) void gradient8(const float* A, const float* plane, size_t w, int y, int x, int j0,
                                               int j1, const int* half, const float* T1, const float* T2,
                                               uint16_t* out)
{
    const __m256 a = _mm256_loadu_ps(A);
    __m256 sx = _mm256_setzero_ps(), sy = _mm256_setzero_ps(), total = _mm256_setzero_ps();
    // Plain scalars are enough here, as all eight pixels have complete window rows and so share
    // the same weights and sample count.
    float nx = 0.0f, ny = 0.0f;
    int count = 0;
    for (int j = j0; j <= j1; ++j) {
        const int l = half[j + MP_STREAK_WEIGHT_REACH];
        const float* L = plane + static_cast<size_t>(y + j) * w + static_cast<size_t>(x);
        __m256 F = _mm256_setzero_ps();
        for (int k = -l; k <= l; ++k) {
            const __m256 d = _mm256_sub_ps(a, _mm256_loadu_ps(L + k));
            sx = _mm256_add_ps(sx, _mm256_mul_ps(_mm256_set1_ps(T1[k]), d));
            nx += T2[k];
            F = _mm256_add_ps(F, d);
        }
        // A half width of -1 marks a row without samples; the loop above did not run, and 2 * l +
        // 1 would wrongly count -1.
        const int c = l >= 0 ? 2 * l + 1 : 0;
        total = _mm256_add_ps(total, F);
        count += c;
        sy = _mm256_add_ps(sy, _mm256_mul_ps(F, _mm256_set1_ps(T1[j])));
        ny += static_cast<float>(c) * T2[j];
    }
    // The aligned store instructions require this 32-byte alignment.
    alignas(32) float vsx[8], vsy[8], vt[8];
    _mm256_store_ps(vsx, sx);
    _mm256_store_ps(vsy, sy);
    _mm256_store_ps(vt, total);
    for (int i = 0; i < 8; ++i)
        finishGradient(A[i], vsx[i], nx, vsy[i], ny, vt[i], count, out + 3 * i);
}

} // namespace

void MP_calcStreakGradientRows(TaskFuncParams t)
{
    const auto& g = *static_cast<const streak::GradientJob*>(mpf::jobOf(t).op);
    const MP_Params& p = *reinterpret_cast<const MP_Params*>(t.w[MP_TW_PARAMS]);
    const float* T1 = MP_StreakGradientWeights + MP_STREAK_WEIGHT_REACH;
    const float* T2 = MP_StreakGradientAbsWeights + MP_STREAK_WEIGHT_REACH;
    const int w = g.width;
    const int h = g.height;
    const int r = g.r;
    // Row half widths as the caller left them, bounded to the weight tables.
    int half[2 * MP_STREAK_WEIGHT_REACH + 1];
    for (int j = -r; j <= r; ++j) {
        const int l = p.lx[500 + j];
        // Anything negative becomes -1, an empty row. The upper bound keeps column offsets inside
        // the weight tables.
        half[j + MP_STREAK_WEIGHT_REACH] = l < -1 ? -1 : (l > MP_STREAK_WEIGHT_REACH ? MP_STREAK_WEIGHT_REACH : l);
    }
    // The eight pixels of a block and every window column must lie in the row (rows
    // without samples still need the eight pixels themselves).
    int widest = 0;
    for (int j = -r; j <= r; ++j)
        widest = std::max(widest, half[j + MP_STREAK_WEIGHT_REACH]);
    const bool wide = MP_CpuHasAVX2();
    const float lr = p.lumr, lg = p.lumg, lb = p.lumb;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        // Cuts the window at the top and bottom edge: in row 2 with r = 5 it starts at offset -2.
        // The weight sums shrink with it, so edge pixels are normalised correctly.
        const int j0 = std::max(-r, -y);
        const int j1 = std::min(r, h - 1 - y);
        const uint16_t* row = g.picture + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        uint16_t* outRow = g.field + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        int x = 0;
        while (x < w) {
            const uint16_t* px = row + 3 * x;
            // With w = 100 and a widest half width of 5, blocks may start at x = 5 up to 87.
            // Pixels nearer the edges go through the loop below one at a time.
            if (wide && x >= widest && x + 7 + widest <= w - 1) {
                float A8[8];
                for (int i = 0; i < 8; ++i)
                    A8[i] = lb * static_cast<float>(px[3 * i + 2]) / 65535.0f +
                            lg * static_cast<float>(px[3 * i + 1]) / 65535.0f +
                            lr * static_cast<float>(px[3 * i]) / 65535.0f;
                gradient8(A8, g.plane, static_cast<size_t>(w), y, x, j0, j1, half, T1, T2, outRow + 3 * x);
                x += 8;
                continue;
            }
            // Same terms in the same order as for A8 above. Float addition depends on the order,
            // so a change in one place must be made in the other, or the codes would differ
            // between blocks and single pixels.
            const float A = lb * static_cast<float>(px[2]) / 65535.0f + lg * static_cast<float>(px[1]) / 65535.0f +
                            lr * static_cast<float>(px[0]) / 65535.0f;
            float sx = 0.0f, nx = 0.0f, sy = 0.0f, ny = 0.0f, total = 0.0f;
            int count = 0;
            for (int j = j0; j <= j1; ++j) {
                const int l = half[j + MP_STREAK_WEIGHT_REACH];
                // Cuts the row at the left and right edge. For an empty row, l = -1, the start
                // lies above the end and nothing is added.
                const int k0 = std::max(-l, -x);
                const int k1 = std::min(l, w - 1 - x);
                const float* L = g.plane + static_cast<size_t>(y + j) * static_cast<size_t>(w) + x;
                float F = 0.0f;
                for (int k = k0; k <= k1; ++k) {
                    const float d = A - L[k];
                    sx += T1[k] * d;
                    nx += T2[k];
                    F += d;
                }
                const int c = k1 >= k0 ? k1 - k0 + 1 : 0;
                total += F;
                count += c;
                sy += F * T1[j];
                ny += static_cast<float>(c) * T2[j];
            }
            finishGradient(A, sx, nx, sy, ny, total, count, outRow + 3 * x);
            ++x;
        }
    }
}
