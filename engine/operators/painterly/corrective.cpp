// Corrective composites: season, polarising filter, white and black correction,
// weighed black and white point, histogram equalisation and dynamic brightness.

#include "engine/operators/painterly/composite.h"
#include "engine/operators/painterly/mp_painterly.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/color/color_fronts.h"
#include "engine/operators/colorfx/colorfx_fronts.h"
#include "engine/operators/colorgrade/colorgrade_fronts.h"
#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The fraction counts within the span the caller set aside: with offset 0.2 and span 0.4, a
// fraction of 0.5 is reported as 0.4. A front run as a step of a larger look therefore moves only
// its own share of the bar.
void progress(float fraction) { MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * fraction); }

float finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Season points 0..4 of the ten season rows (points 0 and 4 are the year's ends).
const float kSeason[10][5] = {
    {0.25f, 0.5f, 0.5f, 0.95f, 0.25f},  {0.46f, 0.5f, 0.5f, 0.47f, 0.46f}, {0.28f, 0.55f, 0.57f, 0.92f, 0.28f},
    {0.4f, 0.5f, 0.5f, 0.5f, 0.4f},     {0.4f, 0.85f, 0.58f, 0.65f, 0.4f}, {0.28f, 0.4f, 0.5f, 0.39f, 0.28f},
    {0.5f, 0.5f, 0.5f, 0.42f, 0.5f},    {0.1f, 0.45f, 0.5f, 0.25f, 0.1f},  {0.5f, 0.55f, 0.5f, 0.43f, 0.5f},
    {0.3f, 0.8f, 0.62f, 0.8f, 0.3f},
};

// The row is taken from the caller's record, not from the private copy, because earlier writes to
// the private rows may already have replaced it (the season look puts a slider into private row
// 2).
void copyGeometry(ptc::Composite& c, int row, int ownRow)
{
    std::memcpy(c.rows().p[row], c.caller().p[ownRow], sizeof(c.rows().p[row]));
}

// The luminance range of the picture into lummin and lummax of the rows: a step that
// only measures, so the stretch after it sees the range of the picture so far.
MP_Result measureLuminance(int width, int height, const uint16_t* source, uint16_t*, int, int, MP_Params* params)
{
    // The range goes into the record the step was given, and the picture is left alone. This must
    // not be a look's first step: it reports success without writing, so Composite::step would not
    // copy the source in and the next step would read an unset picture.
    MP_UI_GetMinMaxLuminance(static_cast<float>(width), static_cast<float>(height), source, &params->lummin,
                             &params->lummax);
    return MP_SUCCESS;
}

// The luminance histogram of every third pixel of every third row (the first at
// (0, 0)), counted in bands of the sampled rows on the engine's threads, each band
// into a histogram of its own; the counts then add up to those of one pass.
constexpr int kEqualizeBins = 16384;
constexpr int kEqualizeBands = 16;

// Shared by all bands and read-only to them. It lives on the stack of countSampledLuminance, which
// must wait for the tasks before it returns.
struct EqualizeJob {
    const uint16_t* src;
    int width;
    uint32_t wR, wG, wB;
    uint32_t (*counts)[kEqualizeBins];
};

void MP_calcEqualizeHistogramRows(TaskFuncParams t)
{
    const auto& j = *reinterpret_cast<const EqualizeJob*>(t.w[MP_TW_JOB]);
    uint32_t* H = j.counts[t.w[MP_TW_SLICE]];
    // The band histograms are static and still hold the last run's counts, so each task clears its
    // own before counting.
    std::memset(H, 0, sizeof(j.counts[0]));
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k) {
        // k counts sampled rows, not picture rows: k = 3 reads picture row 9. A picture 10 rows
        // high has (10 + 2) / 3 = 4 sampled rows, so the last one read is row 9, still inside.
        const uint16_t* row = j.src + static_cast<size_t>(3 * k) * j.width * 3;
        for (int x = 0; x < j.width; x += 3) {
            const uint16_t* px = row + 3 * x;
            // With weights of at most 16383 the sum stays below 2^32 (3 x 65535 x 16383 is about
            // 3.22e9). Weights that sum to 16383 put white in bin 16382; larger sums can pass the
            // table, hence the bound below.
            uint32_t bin = (px[0] * j.wR + px[1] * j.wG + px[2] * j.wB) >> 16;
            if (bin > kEqualizeBins - 1)
                bin = kEqualizeBins - 1;
            ++H[bin];
        }
    }
}

void countSampledLuminance(int width, int height, const uint16_t* source, uint32_t wR, uint32_t wG, uint32_t wB,
                           uint32_t* H)
{
    // One engine step at a time: the band histograms are the step's own.
    static uint32_t counts[kEqualizeBands][kEqualizeBins];
    EqualizeJob job{source, width, wR, wG, wB, counts};
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    const int rows = (height + 2) / 3;
    // Never more bands than sampled rows, so no task gets an empty band, and never more than there
    // are histograms.
    const int T = std::min(std::min(mpf::threadCount(), kEqualizeBands), rows);
    for (int i = 0; i < T; ++i) {
        words.w[MP_TW_BEGIN] = MP_BandEnd(i, T, rows);
        words.w[MP_TW_END] = MP_BandEnd(i + 1, T, rows);
        words.w[MP_TW_SLICE] = i;
        MP_RunTask(MP_calcEqualizeHistogramRows, words);
    }
    // The tasks use the job on this stack frame, and the sums below need their finished counts.
    MP_WaitAllTasks();
    std::memset(H, 0, sizeof(uint32_t) * kEqualizeBins);
    for (int i = 0; i < T; ++i)
        for (int b = 0; b < kEqualizeBins; ++b)
            H[b] += counts[i][b];
}

} // namespace

// Each value is a straight line between two neighbouring season points. For a slider of 0.625, t
// is about 2.5, so the first value lies halfway between points 2 and 3: (0.5 + 0.95) / 2, about
// 0.725. A slider that is not a number counts as 0.
void MP_calcYeartimeValues(float t0, float values[10])
{
    // The day slider bounded to 0..1, so that the season point stays within the table.
    const float s = !(t0 > 0.0f) ? 0.0f : (t0 > 1.0f ? 1.0f : t0);
    // The factor keeps t below 4: a slider of 1 gives 3.9996, which reads points 3 and 4 and
    // nothing past the table's end.
    const float t = s * 4.0f * 0.9999f;
    int l = static_cast<int>(t);
    if (l > 3)
        l = 3;
    const float f = t - static_cast<float>(l);
    for (int k = 0; k < 10; ++k)
        values[k] = kSeason[k][l] * (1.0f - f) + kSeason[k][l + 1] * f;
}

// Three fronts run in turn on the private record: palette, temperature, then light and shadow.
// Eight of the ten season values feed the palette; the other two, v[5] and v[7], drive the later
// steps. Each front numbers its rows from 0, so the rows are refilled before each step.
MP_Result MP_calcPixelYeartime(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                               int dstBpp, MP_Params* params)
{
    // Held for the whole look. Composite::finish takes the lock again on the same thread, so the
    // lock has to allow that.
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    float v[10];
    MP_calcYeartimeValues(params->p[0][0], v);
    ptc::Composite c(width, height, source, destination, srcBpp, dstBpp, params, 1, 2);
    if (!c.begin())
        return MP_OUTOFMEMORY;
    // Every step is masked by the look's own geometry as well.
    const int order[8] = {0, 2, 9, 4, 8, 6, 1, 3}; // season rows 1, 3, 10, 5, 9, 7, 2, 4
    for (int k = 0; k < 8; ++k)
        c.slider(k, v[order[k]]);
    c.combo(8);
    copyGeometry(c, 9, 2);
    c.step(&MP_calcPixelColorPalette);

    c.slider(0, v[5]);
    c.curve(1, ptc::kFlatMask);
    c.combo(2);
    copyGeometry(c, 3, 2);
    c.step(&MP_calcPixelColorTemperature);

    c.slider(0, 1.0f);
    c.slider(1, 0.0f);
    c.slider(2, v[7]);
    c.slider(3, 0.5f);
    c.combo(4);
    copyGeometry(c, 5, 2);
    c.step(&MP_calcPixelLightShadow);
    return c.finish();
}

MP_Result MP_calcPixelPolfilter(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // Read from the caller's record before the steps; the private rows they came from are
    // overwritten by the first step.
    const float d = params->p[0][0], l = params->p[1][0], col = params->p[2][0];
    ptc::Composite c(width, height, source, destination, srcBpp, dstBpp, params, 3, 4);
    if (!c.begin())
        return MP_OUTOFMEMORY;
    c.slider(0, 1.0f);
    c.slider(1, d * 0.75f + 0.25f);
    c.curve(2, ptc::kMidtoneMask);
    c.combo(3);
    // Private row 4 still holds the look's own geometry, copied by begin(). It is cleared so that
    // it does not act on this step as well; finish() reads the geometry from the caller's record
    // and applies it once.
    c.cleared(4);
    c.step(&MP_calcPixelLocalContrast);

    c.slider(0, 1.0f);
    c.slider(1, 0.5f - d * 0.15f);
    c.curve(2, ptc::kMidtoneMask);
    c.combo(3);
    c.cleared(4);
    c.step(&MP_calcPixelSoftContrast);

    c.slider(0, 1.0f);
    c.slider(1, 0.0f);
    c.slider(2, l);
    c.slider(3, 0.5f);
    c.combo(4);
    c.cleared(5);
    c.step(&MP_calcPixelLightShadow);

    c.slider(0, col);
    c.slider(1, 0.5f);
    c.combo(2);
    c.cleared(3);
    c.step(&MP_calcPixelColorLightShadow);

    // Lowers the four inner points and leaves both ends fixed: l = 1 gives k = 0.6 and the points
    // 0.12, 0.24, 0.36 and 0.48, while l = 0 gives the straight line.
    const float k = 1.0f - l * 0.4f;
    const float curve[6] = {0.0f, 0.2f * k, 0.4f * k, 0.6f * k, 0.8f * k, 1.0f};
    c.curve(0, curve);
    c.combo(1);
    c.cleared(2);
    c.step(&MP_calcPixelGradationLagrange);

    // Placed after the darkening curve so that the range is that of the picture as it now stands.
    // The private record carries lummin and lummax on to the next step.
    c.step(&measureLuminance);
    c.combo(0);
    c.cleared(1);
    c.step(&MP_calcPixelautomaticbwpoint);
    return c.finish();
}

MP_Result MP_calcPixelBWcorrection(int width, int height, const uint16_t* source, uint16_t* destination,
                                   int srcBpp, int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // Maps a slider of 0..1 to -1.1..1.1 with 0.5 as neutral; the inverted form turns the sign, so
    // 0 gives 1.1.
    auto amount = [](float v) { return (v * 2.0f - 1.0f) * 1.1f; };
    auto inverted = [](float v) { return ((1.0f - v) * 2.0f - 1.0f) * 1.1f; };
    const float W = amount(params->p[0][0]), K = amount(params->p[4][0]);
    const float Wc = inverted(params->p[1][0]), Wm = inverted(params->p[2][0]), Wy = inverted(params->p[3][0]);
    const float Kc = inverted(params->p[5][0]), Km = inverted(params->p[6][0]), Ky = inverted(params->p[7][0]);
    // The look starts as the source: the first step that runs reads the source, and
    // when none runs the final pass takes the source itself (every step is a
    // per-pixel curve, so this is the picture of a copy worked on in place).
    ptc::Composite c(width, height, source, destination, srcBpp, dstBpp, params, 8, 9);
    if (!c.begin()) {
        progress(1.0f);
        return MP_OUTOFMEMORY;
    }
    // Changes of 0.001 or less count as none, and the step is skipped.
    auto big = [](float a, float b, float d) {
        return std::fabs(a) > 0.001f || std::fabs(b) > 0.001f || std::fabs(d) > 0.001f;
    };
    if (big(Wc, Wm, Wy)) {
        // The private rows still hold this look's sliders or an earlier step's curves. Clearing
        // has to come before the curves are written.
        c.clearRows(10);
        // Each channel takes the mean of the two amounts that do not belong to it: Wc = 1.1 with
        // the others at 0 gives 0, 0.55 and 0.55.
        const float a[3] = {(Wm + Wy) / 2.0f, (Wc + Wy) / 2.0f, (Wc + Wm) / 2.0f};
        for (int ch = 0; ch < 3; ++ch) {
            const float ys[6] = {0.0f, 0.2f, 0.5f, 0.65f + 0.09f * a[ch], 0.8f + 0.15f * a[ch], 1.0f};
            c.curve(ch, ys);
            // curve() places points 2 and 3 at x = 0.4 and 0.6; they are moved to 0.5 and 0.65
            // afterwards. With an amount of 0 all points then lie on the diagonal, and at 1.1 the
            // bright points rise to 0.749 and 0.965, still below 1.
            c.rows().p[ch][4] = 0.5f;
            c.rows().p[ch][6] = 0.65f;
        }
        c.combo(3);
        c.step(&MP_calcPixelColorGradation);
    }
    progress(0.3f);
    if (std::fabs(W) > 0.001f) {
        c.clearRows(10);
        const float ys[6] = {0.0f, 0.2f, 0.5f, 0.65f + 0.09f * W, 0.8f + 0.15f * W, 1.0f};
        c.curve(0, ys);
        c.rows().p[0][4] = 0.5f;
        c.rows().p[0][6] = 0.65f;
        c.combo(1);
        c.step(&MP_calcPixelGradationLagrange);
    }
    progress(0.5f);
    if (big(Kc, Km, Ky)) {
        c.clearRows(10);
        const float b[3] = {(Km + Ky) / 2.0f, (Kc + Ky) / 2.0f, (Kc + Km) / 2.0f};
        for (int ch = 0; ch < 3; ++ch) {
            // The mirror of the white curve: the points from 0.5 upwards stay put. At 1.1 the dark
            // points reach 0.365 and 0.449, at -1.1 they fall to 0.035 and 0.251, so the curve
            // keeps rising.
            const float ys[6] = {0.0f, 0.2f + 0.15f * b[ch], 0.35f + 0.09f * b[ch], 0.5f, 0.8f, 1.0f};
            c.curve(ch, ys);
            c.rows().p[ch][4] = 0.35f;
            c.rows().p[ch][6] = 0.5f;
        }
        c.combo(3);
        c.step(&MP_calcPixelColorGradation);
    }
    progress(0.8f);
    if (std::fabs(K) > 0.001f) {
        c.clearRows(10);
        const float ys[6] = {0.0f, 0.2f + 0.15f * K, 0.35f + 0.09f * K, 0.5f, 0.8f, 1.0f};
        c.curve(0, ys);
        c.rows().p[0][4] = 0.35f;
        c.rows().p[0][6] = 0.5f;
        c.combo(1);
        c.step(&MP_calcPixelGradationLagrange);
    }
    progress(0.9f);
    // Blends by the caller's rows 8 and 9, which the cleared private rows have not touched.
    const MP_Result r = c.finish();
    progress(1.0f);
    return r;
}

MP_Result MP_calcPixelWeighedBW(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const float s = finite(params->p[0][0]);
    // The share of values allowed at or below the black point: 0.001 for a slider of 0, 0.251 for
    // 1. The white end gives up a quarter of that, 0.00025 to 0.06275.
    const float g = s * s * 0.25f + 0.001f;
    auto* hist = static_cast<uint32_t*>(g_PainterlyMalloc(8 * 65536 * sizeof(uint32_t)));
    if (!hist)
        return MP_OUTOFMEMORY;
    MP_countChannelHistogram(width, height, source, hist);
    // The counts cover three channels per pixel. Starting the product with 3.0 keeps it in double,
    // so a large picture does not overflow an int.
    const float inv = 1.0f / static_cast<float>(3.0 * width * height);
    const float gw = 1.0f - g / 4.0f;
    uint64_t S = 0;
    float black = 0.0f, white = 1.0f;
    bool whiteFound = false;
    for (int j = 0; j < 65536; ++j) {
        S += hist[j];
        const float F = static_cast<float>(S) * inv;
        // The running share never falls, so black ends as the last level within g, or stays 0 when
        // level 0 alone exceeds it. White is the first level above gw.
        if (F <= g)
            black = static_cast<float>(j) / 65535.0f;
        if (!whiteFound && F > gw) {
            white = static_cast<float>(j) / 65535.0f;
            whiteFound = true;
        }
    }
    ptc::freePicture(hist);
    progress(0.5f);
    MP_calcGeometryPrepare(width, height, 2, params);
    // The two points reach the stretch through the record, replacing the luminance range it held.
    params->lummin = black;
    params->lummax = white;
    MP_Result result = MP_SUCCESS;
    if (mpf::readLayer(*params, 1, 2).layered()) {
        uint16_t* effect = ptc::allocPicture(width, height);
        if (!effect) {
            result = MP_OUTOFMEMORY;
        } else {
            MP_calcPixelbwpoint(width, height, source, effect, 6, dstBpp, params);
            // Prepared again because the stretch ran on the same record in between and may have
            // left other geometry behind; the blend needs that of row 2.
            MP_calcGeometryPrepare(width, height, 2, params);
            mpf::blendEffectQuietly(width, height, source, effect, destination, params, 1, 2);
            ptc::freePicture(effect);
        }
    } else {
        MP_calcPixelbwpoint(width, height, source, destination, 6, dstBpp, params);
    }
    progress(1.0f);
    return result;
}

MP_Result MP_calcPixelHistogramEqualize(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                        int, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const float s = params->p[0][0];
    // Weights bounded to 0..16383 and bins to the table: a record whose weights sum
    // above 1 would otherwise count past the histogram's end.
    auto weight = [](float l) {
        const float v = l * 16383.0f;
        return !(v > 0.0f) ? 0u : (v >= 16383.0f ? 16383u : static_cast<uint32_t>(v));
    };
    const uint32_t wR = weight(params->lumr), wG = weight(params->lumg), wB = weight(params->lumb);
    static thread_local uint32_t H[16384];
    static thread_local float F[16384];
    countSampledLuminance(width, height, source, wR, wG, wB, H);
    // Running sums from bin 10 to bin 16374. The bins outside that range stay out of the total, so
    // near-black and near-white samples do not pull the curve.
    for (int i = 10; i <= 16373; ++i)
        H[i + 1] += H[i];
    const uint32_t total = H[16374];
    const float ident[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    // The bins at 0.2, 0.4, 0.6 and 0.8 of 16384, all within the range for which F is filled.
    const int at[4] = {3276, 6553, 9830, 13107};
    float y[4];
    if (total == 0) {
        // Nothing counted above bin 9: the identity curve.
        for (int k = 0; k < 4; ++k)
            y[k] = ident[k];
    } else {
        for (int i = 10; i <= 16373; ++i)
            F[i] = static_cast<float>(H[i]) / static_cast<float>(total);
        const float pull[4] = {0.35f, 0.7f, 0.7f, 0.35f};
        // Moves each point from the diagonal towards the cumulative share, the outer two half as
        // strongly. With s = 1 and F = 0.7 at the second point, y = 0.4 + 0.7 x 0.3 = 0.61.
        for (int k = 0; k < 4; ++k)
            y[k] = ident[k] - s * pull[k] * (ident[k] - F[at[k]]);
    }
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float ys[6] = {0.0f, y[0], y[1], y[2], y[3], 1.0f};
    for (int i = 0; i < 6; ++i) {
        // The curve overwrites row 0 of the given record, slider included, which is why s was read
        // first.
        params->p[0][2 * i] = xs[i];
        params->p[0][2 * i + 1] = ys[i];
    }
    MP_calcPixelGradationLagrange(width, height, source, destination, 6, 6, params);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelDynamicLuminance(int width, int height, const uint16_t* source, uint16_t* destination,
                                       int srcBpp, int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // i is the signed change, -1 to 1; m grows with its size and with the second slider. At 0.5
    // both are 0 and the curve is the diagonal, whatever the second slider says.
    const float i = (params->p[0][0] - 0.5f) * 2.0f;
    const float m = std::fabs(params->p[0][0] - 0.5f) * 2.0f * params->p[1][0];
    const bool dark = i < 0.0f;
    const float a1 = dark ? 0.15f : 0.16f, a2 = dark ? 0.24f : 0.21f, a3 = dark ? 0.26f : 0.19f,
                a4 = dark ? 0.19f : 0.14f;
    // m draws the inner points towards the middle, while i lifts or lowers them. Both sliders at 1
    // give 0.52, 0.69, 0.71 and 0.78; the first at 1 and the second at 0 give 0.36, 0.61, 0.79 and
    // 0.94.
    const float curve[6] = {0.0f,
                            0.2f + 0.16f * m + a1 * i,
                            0.4f + 0.08f * m + a2 * i,
                            0.6f - 0.08f * m + a3 * i,
                            0.8f - 0.16f * m + a4 * i,
                            1.0f};
    ptc::Composite c(width, height, source, destination, srcBpp, dstBpp, params, 2, 3);
    if (!c.begin())
        return MP_OUTOFMEMORY;
    c.curve(0, curve);
    c.combo(1);
    c.cleared(2);
    c.step(&MP_calcPixelGradationLagrange);

    // A slider of 0 is the weakest setting of the weighed stretch, with g = 0.001. It measures the
    // picture after the curve and works in place on it, with rows 1 and 2 as its layer rows.
    c.slider(0, 0.0f);
    c.combo(1);
    c.cleared(2);
    c.step(&MP_calcPixelWeighedBW);
    return c.finish();
}
