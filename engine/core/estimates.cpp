// Estimators of noise, colour, brightness, sharpness and contrast, and the
// luminance weights measured from a picture.

#include "engine/core/mp_estimates.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Scales 16-bit values to 0..1. Since 65535 * 65537 is 2^32 - 1, this is 1 / 65535 to within
// single precision.
constexpr float K = 65537.0f / 4294967296.0f;
// For normally distributed values, the mean absolute value times sqrt(pi/2) is the standard
// deviation.
const float kSqrtHalfPi = std::sqrt(1.5707964f);

inline int channelSum(const uint16_t* p) { return p[0] + p[1] + p[2]; }

// Prints the time since ticks and the value, and stays silent while the animation mode is on.
void report(const char* what, double ticks, float value)
{
    if (!MP_UI_GetAnimMode())
        std::printf("%11.4f ms Estimate %s - %f\r\n", MP_GetElapsedMs(ticks), what, value);
}

// Sum of |mask| over a grid of interior pixels. diag/direct/centre are the mask
// weights on the channel sums; rows and columns step by 'step' from 1.
// Whole-picture sums run per row, then over the rows, in 64-bit integers and double:
// a single-precision running sum over millions of pixels drifts by whole percents.
double maskSum(int width, int height, const uint16_t* pic, int step, int centre, int direct, int diag)
{
    // The grid starts at 1 and stops before the last row and column, so all eight neighbours
    // exist. step must be at least 1 or the loops would not advance; the callers raise smaller
    // values.
    double total = 0.0;
    const ptrdiff_t row = static_cast<ptrdiff_t>(width) * 3;
    for (int y = 1; y < height - 1; y += step) {
        const uint16_t* r0 = pic + (y - 1) * row;
        const uint16_t* r1 = pic + y * row;
        const uint16_t* r2 = pic + (y + 1) * row;
        int64_t rowSum = 0;
        for (int x = 1; x < width - 1; x += step) {
            const int l = x * 3 - 3, c = x * 3, r = x * 3 + 3;
            const int v = centre * channelSum(r1 + c) +
                          direct * (channelSum(r0 + c) + channelSum(r2 + c) + channelSum(r1 + l) + channelSum(r1 + r)) +
                          diag * (channelSum(r0 + l) + channelSum(r0 + r) + channelSum(r2 + l) + channelSum(r2 + r));
            rowSum += v < 0 ? -v : v;
        }
        total += static_cast<double>(rowSum);
    }
    return total;
}

// sqrt(pi/2) * mean absolute response on the 0..1 scale; a picture too small for
// the grid has no measurable response and gives 0.
float noiseMeasure(double sum, int64_t divisor)
{
    if (divisor <= 0)
        return 0.0f;
    // 0.33333 turns the channel sum into a mean, and K brings it to 0..1. The 6 is the root of the
    // summed squares of the 4, -2, 1 mask: sqrt(16 + 4 * 4 + 4 * 1).
    return kSqrtHalfPi * (static_cast<float>(sum) * 0.33333f * K) / static_cast<float>(divisor * 6);
}

// Shared by the bands of one measurement. Each band writes only the row of sums given by its slice
// number, so they need no lock; the totals are formed after all have finished.
struct WeightJob {
    const uint16_t* pic;
    int width;
    int height;
    double sums[MP_REDUCTION_SLOTS][4];
};

void MP_calcLuminanceWeightSumsRows(TaskFuncParams t)
{
    auto& job = *reinterpret_cast<WeightJob*>(t.w[MP_TW_JOB]);
    const int slot = static_cast<int>(t.w[MP_TW_SLICE]);
    double sums[4] = {}; // the band's rows, in double
    // Every second row is taken, counted from the band's own start: a band beginning at row 5
    // reads 5, 7, 9. The rows used, and so the last digits of the result, can therefore vary with
    // the number of bands.
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; y += 2)
        MP_AddLuminanceWeightRow(job.pic + static_cast<size_t>(y) * job.width * 3, job.width, sums);
    for (int c = 0; c < 4; ++c)
        job.sums[slot][c] = sums[c];
}

// The floor of 0.001 prevents a division by zero; three zeros stay zeros, which finishWeights
// later recognises by their sum.
void normalise(float& r, float& g, float& b)
{
    const float s = r + g + b;
    const float f = 1.0f / (s > 0.001f ? s : 0.001f);
    r *= f;
    g *= f;
    b *= f;
}

// One row's contribution, every step-th pixel from the first: the sums run along the
// row in single precision and are then added to the double sums.
template <int Step>
void addWeightRow(const uint16_t* p, int width, double sums[4])
{
    float rr = 0, rg = 0, rb = 0, rw = 0;
    for (int x = 0; x < width; x += Step, p += 3 * Step) {
        const float r = p[0] * K, g = p[1] * K, b = p[2] * K;
        // The weight is a tent over the channel sum: 0 for black and for white, 1.5 for mid-grey
        // at 0.5 each, 0.75 at 0.25 each. Clipped and empty areas thus hardly count.
        const float w = 1.5f - std::fabs(r + g + b - 1.5f);
        rr += r * w;
        rg += g * w;
        rb += b * w;
        rw += w;
    }
    sums[0] += rr;
    sums[1] += rg;
    sums[2] += rb;
    sums[3] += rw;
}

} // namespace

// Reads every second pixel; together with the row step of its task that is about a quarter of the
// picture.
void MP_AddLuminanceWeightRow(const uint16_t* p, int width, double sums[4]) { addWeightRow<2>(p, width, sums); }

// The band count must be between 1 and the number of slots in WeightJob. Use the same value for
// running the bands and for adding them up.
int MP_LuminanceWeightBands()
{
    const int n = MP_UI_GetIdealThreadCount();
    return n > MP_REDUCTION_SLOTS ? MP_REDUCTION_SLOTS : (n < 1 ? 1 : n);
}

float MP_UI_EstimateDeNoise(int width, int height, const uint16_t* picture, int step)
{
    const double t0 = MP_GetTicks();
    if (step < 1)
        step = 1;
    float result = 0.0f;
    if (picture && width > 2 && height > 2) {
        // The mask weights add up to zero (4 - 4 * 2 + 4 * 1), so flat areas and even gradients
        // give no response and what remains is fine grain.
        const double S = maskSum(width, height, picture, step, 4, -2, 1);
        const int64_t d = static_cast<int64_t>((width - 2) / step - 2) * ((height - 2) / step - 2);
        // Both factors are tested because two negative ones would multiply to a positive count: a
        // 3 x 3 picture at step 1 gives -1 * -1 = 1.
        result = noiseMeasure(S, ((width - 2) / step - 2) > 0 && ((height - 2) / step - 2) > 0 ? d : 0);
    }
    report("DeNoise", t0, result);
    // The caller receives ten times the value that was reported.
    return result * 10.0f;
}

// Measures how far the channels lie from their mean, relative to that mean, on every third pixel
// of every third row. A null picture or one of fewer than 9 pixels gives 0.
float MP_UI_EstimateColor(int width, int height, const uint16_t* picture)
{
    const double t0 = MP_GetTicks();
    double S = 0.0; // per row, then over the rows, in double
    if (picture) {
        for (int y = 0; y < height; y += 3) {
            const uint16_t* row = picture + static_cast<size_t>(y) * width * 3;
            double rowSum = 0.0;
            for (int x = 0; x < width; x += 3) {
                const uint16_t* p = row + x * 3;
                const float m = static_cast<float>(p[0] + p[1] + p[2]) * 0.33333f;
                const float l = std::trunc(m);
                // Dividing by the brightness makes dark and bright colours count alike, and 0.001
                // avoids 0 / 0 on black. A pure red pixel of 60000 adds about 4, which ends up as
                // about 1.33 after the final third.
                rowSum += (std::fabs(l - p[0]) + std::fabs(l - p[1]) + std::fabs(l - p[2])) / (m + 0.001f);
            }
            S += rowSum;
        }
    }
    const int64_t d = (static_cast<int64_t>(width) * height) / 9;
    const float result = d > 0 ? static_cast<float>(S) * 0.33333f / static_cast<float>(d) : 0.0f;
    report("Color", t0, result);
    return result;
}

// Returns the mean brightness on the 0..1 scale from every second pixel of every second row. For
// 100 x 100 the divisor is 2500, the number of pixels read.
float MP_UI_EstimateGamma(int width, int height, const uint16_t* picture)
{
    const double t0 = MP_GetTicks();
    double S = 0.0; // rows in 64-bit integers, then over the rows in double
    if (picture) {
        for (int y = 0; y < height; y += 2) {
            const uint16_t* row = picture + static_cast<size_t>(y) * width * 3;
            int64_t rowSum = 0;
            for (int x = 0; x < width; x += 2)
                rowSum += channelSum(row + x * 3);
            S += static_cast<double>(rowSum);
        }
    }
    const int64_t d = (static_cast<int64_t>(height) * (width / 2)) / 2;
    const float result = d > 0 ? static_cast<float>(S) * 0.33333f * K / static_cast<float>(d) : 0.0f;
    report("Gamma", t0, result);
    return result;
}

float MP_UI_EstimateSharpen(int width, int height, int step, const uint16_t* picture)
{
    const double t0 = MP_GetTicks();
    if (step < 1)
        step = 1;
    float result = 0.0f;
    if (picture && width > 2 && height > 2) {
        // This mask compares the centre with all eight neighbours equally; 8 - 4 - 4 is 0, so flat
        // areas add nothing.
        const double S = maskSum(width, height, picture, step, 8, -1, -1);
        const int a = (width - 2) / 3 - 2, b = (height - 2) / 3 - 2;
        result = noiseMeasure(S, a > 0 && b > 0 ? static_cast<int64_t>(a) * b : 0);
    }
    report("Sharpen", t0, result);
    return result;
}

float MP_UI_EstimateContrast(int width, int height, const uint16_t* picture)
{
    const double t0 = MP_GetTicks();
    float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // Shrinks both sides by 5 % a round, which keeps the aspect, until at most 400000 pixels
    // remain: 4000 x 3000 takes 34 rounds and ends near 699 x 524.
    while (fw * fh > 400000.0f) {
        fw *= 0.95f;
        fh *= 0.95f;
    }
    const int w = static_cast<int>(fw), h = static_cast<int>(fh);
    // This value is returned when there is no picture, no size or no scratch buffer; a picture
    // that is merely too small for the measurement gives 0.
    float result = 0.01f;
    if (picture && w > 0 && h > 0) {
        MP_EngineLock lock; // the scratch buffer and the resampler's job record
        // Six bytes a pixel, for three 16-bit channels. The buffer belongs to the engine and is
        // not freed here.
        auto* small = static_cast<uint16_t*>(MP_UI_GetTempBuffer(static_cast<uint64_t>(w) * h * 6));
        if (small) {
            MP_UI_zoomPreviewPictureMT(static_cast<float>(w), static_cast<float>(h), static_cast<float>(w),
                                       static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f,
                                       static_cast<float>(width), static_cast<float>(height), picture, small);
            const double S = maskSum(w, h, small, 1, 4, -2, 1);
            result = noiseMeasure(S, w > 4 && h > 4 ? static_cast<int64_t>(w - 4) * (h - 4) : 0);
        }
    }
    report("Contrast", t0, result);
    return result;
}

namespace {
void finishWeights(double Sr, double Sg, double Sb, double Sw);
} // namespace

// Sets the engine's luminance weights from the picture, or equal ones when it is null. The
// threaded path reads every second row and pixel, the other every fourth, so the two can differ
// slightly for the same picture.
void MP_UI_CalcLuminanceWeights(const uint16_t* picture, int width, int height, int threaded)
{
    const float equal = 0.33333334f;
    if (!picture) {
        MP_UI_SetLuminanceWeights(equal, equal, equal);
        return;
    }
    if (threaded) {
        MP_EngineLock lock;
        // The empty braces zero all slots, so a slot that no band fills adds nothing.
        WeightJob job{picture, width, height, {}};
        const int n = MP_LuminanceWeightBands();
        TaskFuncParams t{};
        t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
        MP_RunBands(MP_calcLuminanceWeightSumsRows, t, height, n);
        // The sums are complete only after this wait.
        MP_WaitAllTasks();
        MP_SetLuminanceWeightsFromBands(job.sums, n);
        return;
    }
    double sums[4] = {}; // per row, then over the rows, in double
    for (int y = 0; y < height; y += 4)
        addWeightRow<4>(picture + static_cast<size_t>(y) * width * 3, width, sums);
    finishWeights(sums[0], sums[1], sums[2], sums[3]);
}

// Adds the bands in index order rather than in order of completion, so the rounding is the same on
// every run with the same bands.
void MP_SetLuminanceWeightsFromBands(const double sums[][4], int n)
{
    double Sr = 0, Sg = 0, Sb = 0, Sw = 0; // the bands in their order
    for (int k = 0; k < n; ++k) {
        Sr += sums[k][0];
        Sg += sums[k][1];
        Sb += sums[k][2];
        Sw += sums[k][3];
    }
    finishWeights(Sr, Sg, Sb, Sw);
}

namespace {

void finishWeights(double Sr, double Sg, double Sb, double Sw)
{
    const float equal = 0.33333334f;
    float r = 0, g = 0, b = 0;
    // A wholly black or white picture has no weight at all; the zeros then lead to equal weights
    // at the end.
    if (Sw > 0.0) {
        r = static_cast<float>(Sr / Sw);
        g = static_cast<float>(Sg / Sw);
        b = static_cast<float>(Sb / Sw);
    }
    normalise(r, g, b);
    // Raising to 1.01 and normalising again widens the gaps between the weights until one drops to
    // 0.2 or below: 0.5, 0.25, 0.25 gets near 0.6, 0.2, 0.2 after 47 rounds. Equal weights never
    // move apart, so the limit of 100 ends the loop.
    for (int i = 0; i < 100 && r > 0.2f && g > 0.2f && b > 0.2f; ++i) {
        r = std::pow(r, 1.01f);
        g = std::pow(g, 1.01f);
        b = std::pow(b, 1.01f);
        normalise(r, g, b);
    }
    float s = r + g + b;
    // Rounding can leave the sum just above 1, which the range test below would reject.
    if (s > 1.0f) {
        r /= s;
        g /= s;
        b /= s;
        s = r + g + b;
    }
    // Written as a negation so that a NaN sum also falls back to equal weights.
    if (!(s > 0.95f && s <= 1.0f))
        MP_UI_SetLuminanceWeights(equal, equal, equal);
    else
        MP_UI_SetLuminanceWeights(r / s, g / s, b / s);
}

} // namespace
