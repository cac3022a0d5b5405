// Per-channel tone curves: negative, sepia toning under a mask curve, channel
// gamma, colour balance and the sigmoid channel curve.

#include "engine/operators/curves/curves_common.h"
#include "engine/operators/curves/curves_fronts.h"

#include "engine/core/mp_lock.h"
#include "engine/core/mp_scratch_tables.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------- negative
struct NegativeOp {
    struct Row {};
    Row row(int) const { return {}; }
    // The plain worker stays in integers.
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        // Computed in int, so the result is exact and in range for each input, and a second
        // negative restores the pixel.
        out[0] = static_cast<uint16_t>(65535 - px[0]);
        out[1] = static_cast<uint16_t>(65535 - px[1]);
        out[2] = static_cast<uint16_t>(65535 - px[2]);
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        return {1.0f - c.r, 1.0f - c.g, 1.0f - c.b};
    }
};

// ---------------------------------------------------------------- sepia
struct SepiaOp {
    float tr = 1.0f, tg = 1.0f, tb = 1.0f; // tone components
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float lum = lr * c.r + lg * c.g + lb * c.b;
        // The mask curve, looked up by luminance, sets how much of the tone shows. At v = 0 the
        // pixel passes unchanged; at v = 1 it becomes its luminance times the tone, so a luminance
        // of 0.5 with tr = 1.3 gives 0.65 in red.
        const float v = MP_SharedTable[cv::indexUnit(lum)];
        const float u = 1.0f - v;
        return {v * tr * lum + c.r * u, v * tg * lum + c.g * u, v * tb * lum + c.b * u};
    }
};

// ---------------------------------------------------------------- channel powers
// Gamma colour and colour balance: one power table a channel, indexed by the 16-bit
// channel value itself.
struct ChannelPowerOp {
    double er = 1.0, eg = 1.0, eb = 1.0;
    struct Row {};
    Row row(int) const { return {}; }
    // The channel value is the index itself, so entry i has to hold the result for i / 65535.
    // Three separate tables let each channel have its own exponent.
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        out[0] = mpf::to16(MP_SharedTable[px[0]]);
        out[1] = mpf::to16(MP_GradationTable[px[1]]);
        out[2] = mpf::to16(MP_SharedTable2[px[2]]);
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        return {MP_SharedTable[px[0]], MP_GradationTable[px[1]], MP_SharedTable2[px[2]]};
    }
};

// Fills the same index range in all three tables, with the exponents read from the op handed over
// in the job. For positive exponents entry 0 is 0 and entry 65535 is 1; an exponent of 0 makes
// each entry 1, the first included.
void MP_calcChannelPowerLUT(TaskFuncParams t)
{
    const auto& op = *static_cast<const ChannelPowerOp*>(mpf::jobOf(t).op);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const double x = i * (1.0 / 65535.0);
        MP_SharedTable[i] = static_cast<float>(std::pow(x, op.er));
        MP_GradationTable[i] = static_cast<float>(std::pow(x, op.eg));
        MP_SharedTable2[i] = static_cast<float>(std::pow(x, op.eb));
    }
}

// Slider value to exponent: 0 gives 1.995, 0.5 gives 1, 1 gives 0.005.
inline float channelExponent(float slider) { return (1.0f - slider) * 1.99f + 0.005f; }

// The tables are global, so they are filled for these exponents before the front reads them, and
// the caller has to hold the engine lock across both steps. An empty picture skips the fill.
MP_Result runChannelPower(int width, int height, const uint16_t* source, uint16_t* destination, int dstBpp,
                          MP_Params* params, float er, float eg, float eb)
{
    ChannelPowerOp op;
    op.er = er;
    op.eg = eg;
    op.eb = eb;
    if (width > 0 && height > 0)
        cv::runTables(MP_calcChannelPowerLUT, &op, params);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(3, 4, 8), op);
}

// ---------------------------------------------------------------- sigmoid
struct SigmoidOp {
    // For each channel, pos bends the input, s sets the steepness, and x0 and x1 are the sigmoid's
    // values at inputs 0 and 1, worked out once before the run.
    float pos[3], s[3], x0[3], x1[3];
    struct Row {};
    Row row(int) const { return {}; }
    static float sigma(float t) { return 1.0f / (1.0f + std::exp(-t)); }
    float channel(int k, float c) const
    {
        const float b = std::pow(c, pos[k]);
        // Subtracting x0 and dividing by the span pins 0 to 0 and 1 to 1. With pos = 1 and s = 4,
        // an input of 0.75 gives sigma(2) = 0.881, then (0.881 - 0.018) / 0.964 = 0.895.
        return (sigma(s[k] * (2.0f * b - 1.0f)) - x0[k]) / (x1[k] - x0[k]);
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        return {channel(0, c.r), channel(1, c.g), channel(2, c.b)};
    }
};

} // namespace

MP_Result MP_calcPixelNegative(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                               MP_Params* params)
{
    MP_EngineLock lock;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(0, 1, 8),
                              NegativeOp{});
}

MP_Result MP_calcPixelSepia(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                            MP_Params* params)
{
    MP_EngineLock lock;
    SepiaOp op;
    const float kr = params->p[1][2], kg = params->p[1][3], kb = params->p[1][4];
    // Taking out the mean and adding 1 makes the three tones average 1, so the colour tints
    // without a general gain. (0.9, 0.6, 0.3) has mean 0.6 and gives 1.3, 1.0 and 0.7, while a
    // grey gives 1 for each.
    const float mu = (kr + kg + kb) / 3.0f;
    op.tr = kr - mu + 1.0f;
    op.tg = kg - mu + 1.0f;
    op.tb = kb - mu + 1.0f;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    if (width > 0 && height > 0)
        mpf::fillSplineTable(params, 0, MP_SharedTable);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(2, 3, 8), op);
}

MP_Result MP_calcPixelGammaColor(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    return runChannelPower(width, height, source, destination, dstBpp, params, channelExponent(params->p[0][0]),
                           channelExponent(params->p[1][0]), channelExponent(params->p[2][0]));
}

MP_Result MP_calcPixelColorBalance(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                   int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    const float gr = channelExponent(params->p[0][0]);
    const float gg = channelExponent(params->p[1][0]);
    const float gb = channelExponent(params->p[2][0]);
    auto limit = [](float e) { return !(e > 0.0f) ? 0.0f : (e > 4.0f ? 4.0f : e); };
    // Each exponent shifts by half the difference between the other two channels' distances from
    // the neutral 1. With settings 0.7, 0.5, 0.5 the raw exponents are 0.602, 1, 1, and the
    // results are 0.602, 0.801, 0.801. All three lines read the raw values, so their order does
    // not matter.
    const float er = limit(gr - (std::fabs(1.0f - gg) - std::fabs(1.0f - gb)) * 0.5f);
    const float eg = limit(gg - (std::fabs(1.0f - gr) - std::fabs(1.0f - gb)) * 0.5f);
    const float eb = limit(gb - (std::fabs(1.0f - gr) - std::fabs(1.0f - gg)) * 0.5f);
    return runChannelPower(width, height, source, destination, dstBpp, params, er, eg, eb);
}

MP_Result MP_calcPixelSigmoidColor(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                   int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    SigmoidOp op;
    for (int k = 0; k < 3; ++k) {
        // Settings 0, 0.5 and 1 give exponents 1.5, 1 and 0.5, which stay positive so that 0 maps
        // to 0. Position and steepness alternate in p: rows 0 and 1 for red, 2 and 3 for green, 4
        // and 5 for blue.
        op.pos[k] = (1.0f - params->p[2 * k][0]) + 0.5f;
        op.s[k] = params->p[2 * k + 1][0] * 3.0f + 1.0f;
        // For settings from 0 to 1, s runs from 1 to 4, so x1 lies above x0 and the division in
        // channel() is defined.
        op.x0[k] = SigmoidOp::sigma(-op.s[k]);
        op.x1[k] = SigmoidOp::sigma(op.s[k]);
    }
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(6, 7, 8), op);
}
