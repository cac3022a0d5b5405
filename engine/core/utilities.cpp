// Timers, the random generator, math helpers, picture statistics, colour
// temperature, picture-size rules and alignment presets.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

// How many times smaller each side was made by MP_UI_LimitPictureSize: 1 for an unreduced picture,
// doubled with each halving, so it stays a power of two.
int g_PictureSizeDivisor = 1;

// These settings are zero until MP_UI_SetAlignQuality runs. It writes the whole set in one call,
// so a value changed by hand lasts only until the next preset is chosen.
int g_AlignPasses;
float g_AlignMultiPassMinGain;
float g_AlignScrollRange;
int g_AlignScrollPatience;
int g_AlignDetailPatience;
int g_AlignZoomSteps;
float g_AlignZoomRange;
int g_AlignZoomCentreRadius;
int g_AlignRotateSteps;
int g_AlignRotateCentreRadius;
float g_AlignRotateMaxAngle;
int g_AlignRotateGrid;
int g_AlignRotateGridCentred;
int g_AlignZoomGrid;
int g_AlignZoomGridCentred;
int g_AlignScrollGrid;
int g_AlignScrollRowPatience;
float g_AlignMinGain;
float g_AlignMinScore;
int g_AlignDropUnaligned;
int g_AlignScoreMode;
int g_AlignPassShrink;
int g_AlignZoomProbe;

namespace {
// Start of the one timer shared by the whole program: a second MP_TimerStart moves it for
// everyone. Code that needs its own interval keeps a value from MP_GetTicks and passes it to
// MP_GetElapsedMs.
double g_timerStart = 0.0;
uint32_t g_randomState = 0x7F3DCB49u;

// Counter value in nanoseconds of the monotonic clock.
double counterNow()
{
    using namespace std::chrono;
    // A steady clock does not jump when the system time is set. A double holds whole nanoseconds
    // exactly up to 2^53, about 104 days of counter; beyond that, readings round to a few
    // nanoseconds.
    return static_cast<double>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}
constexpr double kCounterToMs = 1e-6;
} // namespace

bool MP_CpuHasAVX2()
{
    // A function-local static runs the query on the first call only and is initialised
    // thread-safely, so later calls just read the flag.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

bool MP_CpuHasAVX512()
{
    // All four subsets must be present: a processor with only the foundation set reports false, so
    // code behind this check may mix byte, word, doubleword and 128/256-bit forms.
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    return avx512;
}

// ---------------------------------------------------------------- timers

void MP_TimerStart() { g_timerStart = counterNow(); }
double MP_TimerElapsed() { return (counterNow() - g_timerStart) * kCounterToMs; }
// The result is in nanoseconds, not milliseconds; only differences between two readings mean
// anything.
double MP_GetTicks() { return counterNow(); }
double MP_GetElapsedMs(double ticks) { return (counterNow() - ticks) * kCounterToMs; }

// ---------------------------------------------------------------- random generator

void MP_UI_SetRandomSeed(int seed) { g_randomState = static_cast<uint32_t>(seed); }
// Returns the current state, not the seed last set. Passing the value back to MP_UI_SetRandomSeed
// therefore resumes the sequence at this point.
int MP_UI_GetRandomSeed() { return static_cast<int>(g_randomState); }

int MP_Random()
{
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From state 0 the new
    // state is 2531011, and its bits 16 to 30 give 38; results range from 0 to 32767.
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFFu);
}

// Each picture of a batch starts its noise from a different state: the 15-bit
// result of one step becomes the new state.
void MP_UI_StepRandom()
{
    const uint32_t next = g_randomState * 214013u + 2531011u;
    // MP_Random keeps the full 32-bit state, but here only the 15-bit result survives: from state
    // 0 the state becomes 38, not 2531011. No number is returned, and the next MP_Random continues
    // from the short state.
    g_randomState = (next >> 16) & 0x7FFFu;
}

// ---------------------------------------------------------------- math helpers

float MP_fabsf(float x) { return std::fabs(x); }
float MP_logf(float x) { return std::log(x); }
float MP_log2f(float x) { return std::log(x) / std::log(2.0f); }
float MP_logbf(float a, float b) { return std::log(a) / std::log(b); }
float MP_expf(float x) { return std::exp(x); }
float MP_sqrtf(float x) { return std::sqrt(x); }
float MP_powf(float x, float y) { return std::pow(x, y); }
// When the comparison fails, as with a NaN on either side, b is returned; MP_fmaxf does the same.
// The order of the arguments therefore matters for NaN input.
float MP_fminf(float a, float b) { return a < b ? a : b; }
float MP_fmaxf(float a, float b) { return a > b ? a : b; }
int MP_mini(int a, int b) { return a < b ? a : b; }
int MP_maxi(int a, int b) { return a > b ? a : b; }
float MP_signf(float x) { return x == 0.0f ? 0.0f : (x > 0.0f ? 1.0f : -1.0f); }
// A NaN fails both comparisons and comes back unchanged, so clamping does not remove it.
float MP_clampf(float x, float lo, float hi) { return lo > x ? lo : (hi < x ? hi : x); }

void MP_normalize3(float* x, float* y, float* z)
{
    const float len = std::sqrt(*x * *x + *y * *y + *z * *z);
    // A zero vector has no direction, and dividing by its length would give NaN. It becomes the
    // diagonal with 1/sqrt(3) in each part, so the caller still gets unit length.
    if (len == 0.0f) {
        *x = *y = *z = 0.57735f;
        return;
    }
    *x /= len;
    *y /= len;
    *z /= len;
}

// ---------------------------------------------------------------- picture statistics

// Mean luminance on a grid of every 4th pixel of every 4th row. The mean is taken
// over the samples actually read, so small pictures and sides that are not
// multiples of 4 give the true grid mean.
namespace {

// Job description shared by the bands: they only read it, apart from writing their own entries of
// rowSums. It owns neither the picture nor rowSums, so both must outlive the tasks. The weights
// are fixed-point, with 256 standing for 1.0.
struct SAverageLuminance {
    const uint16_t* picture;
    int w, h;
    int64_t Wr, Wg, Wb;
    int64_t* rowSums; // one for every fourth row
};

// Every fourth pixel of every fourth row, weighed in integers: one row's sum.
int64_t averageLuminanceRow(const SAverageLuminance& a, int y)
{
    const uint16_t* row = a.picture + static_cast<size_t>(y) * a.w * 3;
    int64_t rowSum = 0;
    for (int x = 0; x < a.w; x += 4) {
        const uint16_t* p = row + x * 3;
        // The shift takes the factor 256 of the weights out again, leaving the sample on the
        // 16-bit scale: a weight of 0.5 is stored as 128, and 128 * 40000 >> 8 gives 20000.
        rowSum += (a.Wr * p[0] + a.Wg * p[1] + a.Wb * p[2]) >> 8;
    }
    return rowSum;
}

SAverageLuminance averageLuminanceOf(int w, int h, const uint16_t* picture)
{
    float wr, wg, wb;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    // rowSums stays null because the single-threaded path adds the rows directly; the threaded one
    // must set it before starting any band.
    return SAverageLuminance{picture,
                             w,
                             h,
                             static_cast<int64_t>(256.0f * wr),
                             static_cast<int64_t>(256.0f * wg),
                             static_cast<int64_t>(256.0f * wb),
                             nullptr};
}

// Rows in 64-bit integers, then over the rows in double and in their order: a
// single-precision running sum over a whole picture drifts by whole percents.
float averageLuminanceOfRows(const SAverageLuminance& a, const int64_t* rowSums)
{
    double total = 0.0;
    // Rounds up to match the y += 4 walk: a height of 10 reads rows 0, 4 and 8, and (10 + 3) / 4
    // is 3. Columns are counted the same way below.
    const int rows = (a.h + 3) / 4;
    for (int k = 0; k < rows; ++k)
        total += static_cast<double>(rowSums[k]) * (1.0 / 65536.0);
    const int64_t samples = static_cast<int64_t>(rows) * ((a.w + 3) / 4);
    return MP_clampf(static_cast<float>(total / static_cast<double>(samples)), 0.0f, 1.0f);
}

// Band limits count sampled rows, not picture rows: k = 3 reads picture row 12. Bands do not
// overlap, so each entry of rowSums has one writer and needs no lock.
void MP_calcAverageLuminanceRows(TaskFuncParams t)
{
    const auto& a = *reinterpret_cast<const SAverageLuminance*>(t.w[MP_TW_JOB]);
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k)
        a.rowSums[k] = averageLuminanceRow(a, static_cast<int>(k) * 4);
}

} // namespace

// Single-threaded form that starts no tasks and takes no engine lock. It adds the same integer row
// sums in the same order as the threaded form, so both give the same value.
float MP_UI_GetAverageLuminance(float width, float height, const uint16_t* picture)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (!picture || w <= 0 || h <= 0)
        return 0.0f;
    const SAverageLuminance a = averageLuminanceOf(w, h, picture);
    double total = 0.0;
    for (int y = 0; y < h; y += 4)
        total += static_cast<double>(averageLuminanceRow(a, y)) * (1.0 / 65536.0);
    const int64_t samples = static_cast<int64_t>((h + 3) / 4) * ((w + 3) / 4);
    return MP_clampf(static_cast<float>(total / static_cast<double>(samples)), 0.0f, 1.0f);
}

float MP_UI_GetAverageLuminanceMT(float width, float height, const uint16_t* picture)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (!picture || w <= 0 || h <= 0)
        return 0.0f;
    SAverageLuminance a = averageLuminanceOf(w, h, picture);
    const int rows = (h + 3) / 4;
    std::vector<int64_t> rowSums(static_cast<size_t>(rows));
    a.rowSums = rowSums.data();
    // The list of started tasks is shared by the whole engine, so the lock is held from the start
    // to the join. The mutex is recursive: a caller that already holds it can call this.
    MP_EngineLock lock;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&a);
    // MP_StartBands ignores a stop request, unlike MP_RunBands. A skipped band would leave its row
    // sums at zero and pull the mean down.
    MP_StartBands(MP_calcAverageLuminanceRows, t, rows, MP_UI_GetIdealThreadCount());
    // The tasks point into a and rowSums on this stack, so they must have ended before the sums
    // are read and before the function returns.
    MP_WaitAllTasks();
    return averageLuminanceOfRows(a, rowSums.data());
}

// Reads every pixel with the unrounded float weights, so the result can differ slightly from the
// grid versions, which sample one pixel in sixteen and cut their weights to 1/256 steps.
float MP_UI_GetAverageLuminanceFull(float width, float height, const uint16_t* picture)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (!picture || w <= 0 || h <= 0)
        return 0.0f;
    float wr, wg, wb;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    // Each row summed, then the rows, in double: a single-precision running sum over
    // a whole picture drifts by whole percents (a flat 12-megapixel picture of 30000
    // would not give its own value).
    double total = 0.0;
    for (int y = 0; y < h; ++y) {
        const uint16_t* p = picture + static_cast<size_t>(y) * w * 3;
        double rowSum = 0.0;
        for (int x = 0; x < w; ++x, p += 3)
            rowSum += wr * p[0] + wg * p[1] + wb * p[2];
        total += rowSum;
    }
    const float mean = static_cast<float>(total / 65535.0 / (static_cast<double>(w) * h));
    return MP_clampf(mean, 0.0f, 1.0f);
}

void MP_UI_GetMinMaxLuminance(float width, float height, const uint16_t* picture, float* min, float* max)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    int64_t lo = 0x7FFFFFFF, hi = 0;
    if (!picture || w <= 0 || h <= 0) {
        // Nothing to measure: an empty range at 0 rather than min > max.
        lo = 0;
    } else {
        float wr, wg, wb;
        MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
        // Weights in steps of 1/16384, finer than in the mean. Integer comparison keeps the loop
        // simple, and kScale later removes both this factor and the 16-bit range.
        const int64_t Wr = static_cast<int64_t>(16384.0f * wr);
        const int64_t Wg = static_cast<int64_t>(16384.0f * wg);
        const int64_t Wb = static_cast<int64_t>(16384.0f * wb);
        const size_t n = static_cast<size_t>(w) * h;
        const uint16_t* p = picture;
        for (size_t i = 0; i < n; ++i, p += 3) {
            const int64_t l = Wr * p[0] + Wg * p[1] + Wb * p[2];
            if (l < lo)
                lo = l;
            if (l > hi)
                hi = l;
        }
    }
    constexpr float kScale = 65535.0f * 16384.0f;
    if (min)
        *min = static_cast<float>(lo) / kScale;
    if (max)
        *max = static_cast<float>(hi) / kScale;
}

void MP_UI_GetAverageColor(float width, float height, const uint16_t* picture, float* r, float* g, float* b)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    double sr = 0, sg = 0, sb = 0;
    int64_t samples = 0;
    if (picture) {
        for (int y = 0; y < h; y += 4) {
            const uint16_t* row = picture + static_cast<size_t>(y) * w * 3;
            for (int x = 0; x < w; x += 4) {
                sr += row[x * 3];
                sg += row[x * 3 + 1];
                sb += row[x * 3 + 2];
                ++samples;
            }
        }
    }
    // With a null picture or an empty size nothing was sampled; the divisor 1 then yields black
    // instead of 0/0.
    const double d = samples > 0 ? static_cast<double>(samples) * 65535.0 : 1.0;
    if (r)
        *r = static_cast<float>(sr / d);
    if (g)
        *g = static_cast<float>(sg / d);
    if (b)
        *b = static_cast<float>(sb / d);
}

void MP_UI_GetBorderColor(int width, int height, const ARGB32* picture, unsigned char* r, unsigned char* g,
                          unsigned char* b)
{
    int64_t sr = 0, sg = 0, sb = 0, n = 0;
    auto add = [&](ARGB32 p) {
        sr += (p >> 16) & 0xFF;
        sg += (p >> 8) & 0xFF;
        sb += p & 0xFF;
        ++n;
    };
    if (picture && width > 0 && height > 0) {
        // The band is 1/25 of the side, at most 10 pixels: a width of 200 gives 8, a width of 1000
        // would give 40 and is cut to 10, and a width of 24 gives 0, leaving no side bands.
        const int bx = MP_mini(MP_maxi(width / 25, 0), 10);
        const int by = MP_mini(MP_maxi(height / 25, 0), 10);
        for (int y = 0; y < by; ++y) {
            for (int x = 0; x < width; x += 4) {
                add(picture[static_cast<size_t>(y) * width + x]);
                add(picture[static_cast<size_t>(height - 1 - y) * width + x]);
            }
        }
        // Along the edge every fourth pixel is read, across the band every one. This walk also
        // covers the corners, so where both bands exist, corner samples can count twice.
        for (int y = 0; y < height; y += 4) {
            for (int x = 0; x < bx; ++x) {
                add(picture[static_cast<size_t>(y) * width + x]);
                add(picture[static_cast<size_t>(y) * width + (width - 1 - x)]);
            }
        }
        // Pictures under 25 pixels on both sides have no border band: their mean
        // colour stands in for it.
        if (n == 0) {
            const size_t count = static_cast<size_t>(width) * height;
            for (size_t i = 0; i < count; ++i)
                add(picture[i]);
        }
    }
    const int64_t d = n > 0 ? n : 1;
    if (r)
        *r = static_cast<unsigned char>(sr / d);
    if (g)
        *g = static_cast<unsigned char>(sg / d);
    if (b)
        *b = static_cast<unsigned char>(sb / d);
}

// ---------------------------------------------------------------- colour temperature

void GetRGBFromTemperatur(float kelvin, float* r, float* g, float* b)
{
    // The curves work on a 0 to 255 scale and finish() clamps them. At 2000 K red exceeds 255 and
    // becomes 1, green is about 137 and becomes 0.29, blue about 27 and becomes 0.01. At 1500 K
    // blue is negative and becomes 0. The temperature must not be negative, as the power and the
    // logarithm would be NaN.
    const float x = std::pow(kelvin, -1.5f);
    const float y = std::log(kelvin);
    float red = kelvin >= 800.0f ? 56100000.0f * x + 148.0f : 36.09f * y - 2204.0f;
    float green = kelvin > 6500.0f ? 35200000.0f * x + 184.0f : 100.04f * y - 623.6f;
    float blue = 194.18f * y - 1448.6f;
    auto finish = [](float v) {
        v = MP_clampf(v, 0.0f, 255.0f) / 255.0f;
        // Squaring approximates the step from display values to linear light; MP_GetWhiteValue
        // squares its measured colour to match.
        return v * v;
    };
    if (r)
        *r = finish(red);
    if (g)
        *g = finish(green);
    if (b)
        *b = finish(blue);
}

void MP_GetWhiteValue(float kelvin, float width, float height, const uint16_t* picture, float* r, float* g,
                      float* b)
{
    // A negative temperature asks for the white to be measured from the picture. This branch
    // squares through r, g and b, so all three must be non-null here, though the functions it
    // calls accept null.
    if (kelvin < 0.0f) {
        MP_UI_GetAverageColor(width, height, picture, r, g, b);
        *r *= *r;
        *g *= *g;
        *b *= *b;
    } else {
        GetRGBFromTemperatur(kelvin, r, g, b);
    }
}

// ---------------------------------------------------------------- picture-size rules

int MP_UI_GetPictureSizeDivisor() { return g_PictureSizeDivisor; }

void MP_UI_LimitPictureSize(int width, int height, int* newWidth, int* newHeight)
{
    // Only a picture with a side of 500 or more starts again from 1. A smaller one keeps the
    // divisor left by the previous call.
    if (width > 499 || height > 499)
        g_PictureSizeDivisor = 1;
    // Both sides are halved together to keep the proportions: 30000 x 20000 is 600 million pixels,
    // over the limit, so it becomes 15000 x 10000 and the divisor doubles once.
    while (width > 32767 || height > 32767 || static_cast<double>(width) * height > 536870911.0) {
        width /= 2;
        height /= 2;
        g_PictureSizeDivisor *= 2;
    }
    *newWidth = width;
    *newHeight = height;
}

void MP_UI_CalcPreviewSize(float width, float height, float megapixels, float* newWidth, float* newHeight,
                           float* factor)
{
    float f = 1.0f;
    MP_PreviewSizeOf(width, height, megapixels, newWidth, newHeight, &f);
    if (factor)
        *factor = f;
    // The factor is also stored for the engine, even when the caller passes no pointer for it.
    // MP_PreviewSizeOf does the same calculation without touching shared state.
    MP_UI_SetPreviewScalingFactor(f);
}

void MP_PreviewSizeOf(float width, float height, float megapixels, float* newWidth, float* newHeight, float* factor)
{
    float g = 1.0f;
    float w = width, h = height;
    const float limit = megapixels * 1000000.0f;
    // Tries scales from 1.0 down in steps of 0.001, each applied to the original size so rounding
    // does not build up in w and h. For 4000 x 3000 and 2 megapixels it ends near 0.408, about
    // 1632 x 1224. A picture already within the limit never enters the loop.
    while (w * h > limit) {
        // Ends the search near 1/50 of the size even if the limit is still exceeded, so a zero or
        // negative limit cannot loop forever.
        if (g < 0.02f)
            break;
        w = width * g;
        h = height * g;
        g -= 0.001f;
    }
    *newWidth = std::trunc(w);
    *newHeight = std::trunc(h);
    *factor = width != 0.0f ? w / width : 1.0f;
}

// ---------------------------------------------------------------- alignment presets

void MP_UI_SetAlignQuality(int q)
{
    // An unknown quality falls back to preset 1, which also keeps the index inside the four-entry
    // tables. The line printed at the end shows the corrected value.
    if (q < 0 || q > 3)
        q = 1;
    // One column per quality, 0 to 3. Higher presets search wider and longer; only the grid stops
    // changing after preset 1.
    static const int passes[4] = {4, 5, 6, 7};
    static const float scrollRange[4] = {0.06f, 0.1f, 0.16f, 0.24f};
    static const int scrollPatience[4] = {20, 30, 40, 50};
    static const int detailPatience[4] = {20, 30, 60, 90};
    static const int zoomSteps[4] = {10, 20, 30, 40};
    static const float zoomRange[4] = {0.08f, 0.1f, 0.12f, 0.15f};
    static const int zoomCentreRadius[4] = {2, 3, 4, 5};
    static const int rotateSteps[4] = {8, 10, 12, 14};
    static const int rotateCentreRadius[4] = {1, 2, 3, 4};
    static const float rotateMaxAngle[4] = {4, 5, 6, 7};
    static const int grid[4] = {80, 100, 100, 100};

    g_AlignPasses = passes[q];
    g_AlignMultiPassMinGain = 0.002f;
    g_AlignScrollRange = scrollRange[q];
    g_AlignScrollPatience = scrollPatience[q];
    g_AlignDetailPatience = detailPatience[q];
    g_AlignZoomSteps = zoomSteps[q];
    g_AlignZoomRange = zoomRange[q];
    g_AlignZoomCentreRadius = zoomCentreRadius[q];
    g_AlignRotateSteps = rotateSteps[q];
    g_AlignRotateCentreRadius = rotateCentreRadius[q];
    g_AlignRotateMaxAngle = rotateMaxAngle[q];
    g_AlignRotateGrid = g_AlignRotateGridCentred = g_AlignZoomGrid = g_AlignZoomGridCentred = grid[q];
    // From here on the values are the same for every preset, but they are still written so that a
    // call leaves nothing from earlier settings.
    g_AlignScrollGrid = 37;
    g_AlignScrollRowPatience = 0x7FFFFFFF;
    g_AlignMinGain = 0.001f;
    g_AlignMinScore = 0.5f;
    g_AlignDropUnaligned = 1;
    g_AlignScoreMode = g_AlignPassShrink = g_AlignZoomProbe = 0;
    std::printf("Align Quality: %d\r\n", q);
}
