// The mean-based tone mappers: each compares the pixel's luminance with the
// bilateral mean luminance of its window.

#include "engine/core/mp_engine.h"
#include "engine/operators/tonemap/tonemap_window.h"

#include <cmath>

namespace {
using mptm::Job;
using mptm::Means;

// Computes new pixel colours from the weighted mean luminance of a window, or from its mean colour
// in MeanDiff. Each MP_calcPixelTM front keeps a constant mptm::Mapper that names its strength
// numbers, tables and two row workers, and hands it to mptm::runFront. The workers run
// mptm::rowsTask with one of the structs, whose add collects the samples and whose effect turns
// the sums into a colour. The tables a front selects must include the ones its struct reads, since
// the structs look them up without a check.
inline MP_RGBf scaled(MP_RGBf c, float f) { return {c.r * f, c.g * f, c.b * f}; }

// The mean colour of the window at unit length, scaled by lum0 / mean luminance.
struct MeanDiff {
    // True because add reads the three samples behind px; the structs with false ignore that
    // pointer.
    static constexpr bool kColour = true;
    struct Sums {
        float W = 0.0f, SL = 0.0f, SA = 0.0f;
        // Starting at 0.01 instead of 0 gives a black window a faint neutral grey direction.
        float R = 0.01f, G = 0.01f, B = 0.01f;
    };
    static void add(Sums& s, float d, int lum1, int, int ad, const uint16_t* px)
    {
        s.W += d;
        s.SL += d * static_cast<float>(lum1);
        s.SA += d * static_cast<float>(ad);
        s.R += d * static_cast<float>(px[0]);
        s.G += d * static_cast<float>(px[1]);
        s.B += d * static_cast<float>(px[2]);
    }
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float lum0, int, const Sums& s, const Means& m)
    {
        const float L = m.k * s.SL;
        const MP_RGBf n{m.k * s.R, m.k * s.G, m.k * s.B};
        // The 0.001 under the root keeps the inverse finite for a black mean colour.
        const float inv = 1.0f / std::sqrt(n.r * n.r + n.g * n.g + n.b * n.b + 0.001f);
        // The same offset above and below makes the ratio 1 when both are 0. For lum0 = 0.499 and
        // L = 0.249 it is 0.5 / 0.25 = 2, so the mean colour gets twice unit length before the
        // strength is applied.
        const float q = (lum0 + 0.001f) / (L + 0.001f);
        const float st = j.strength;
        const float qs = q * st;
        const float keep = 1.0f - st;
        return {c0b.r * keep + (n.r * inv) * qs, c0b.g * keep + (n.g * inv) * qs, c0b.b * keep + (n.b * inv) * qs};
    }
};

// Shared by MeanLog and MeanExp, which need no colour or signed sums.
struct MeanSums {
    float W = 0.0f, SL = 0.0f, SA = 0.0f;
};
// Adds one window sample: weight 0.5 and luminance 40000 raise SL by 20000.
inline void addMean(MeanSums& s, float d, int lum1, int ad)
{
    s.W += d;
    s.SL += d * static_cast<float>(lum1);
    s.SA += d * static_cast<float>(ad);
}

// A logarithmic ratio of strength and mean luminance.
struct MeanLog {
    static constexpr bool kColour = false;
    using Sums = MeanSums;
    static void add(Sums& s, float d, int lum1, int, int ad, const uint16_t*) { addMean(s, d, lum1, ad); }
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float, int, const Sums& s, const Means& m)
    {
        const float L = m.k * s.SL;
        // The power of the logarithm comes from a table built before the rows run, so no logarithm
        // is taken per pixel. A mean of 0.5 reads entry 32767; a negative or NaN mean reads entry
        // 0.
        return scaled(c0b, j.logFactor * MP_SharedTable3[MP_TMIndex(L)]);
    }
};

// (lum0 + 1) / (mean - signed detail + 1) on the unit-length colour.
struct MeanLin {
    static constexpr bool kColour = false;
    struct Sums {
        float W = 0.0f, SL = 0.0f, SA = 0.0f, SQ = 0.0f;
    };
    static void add(Sums& s, float d, int lum1, int delta, int ad, const uint16_t*)
    {
        s.W += d;
        s.SL += d * static_cast<float>(lum1);
        s.SA += d * static_cast<float>(ad);
        // The root of the difference is looked up by ad and signed by delta, so opposite
        // differences of equal weight cancel.
        const float g = MP_GradationTable[ad] * d;
        s.SQ += delta < 0 ? -g : g;
    }
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float lum0, int, const Sums& s, const Means& m)
    {
        const float L = m.k * s.SL;
        const float E = s.SQ * m.invW;
        float v = L - E;
        // The negated test sends NaN to 0 as well. With v held in 0..1, the divisor v + 1 below
        // stays between 1 and 2.
        v = !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
        const float n = std::sqrt(c0b.r * c0b.r + c0b.g * c0b.g + c0b.b * c0b.b + 0.001f);
        // Dividing by n brings the colour to about unit length first. For lum0 = 0.5 and v = 0.5
        // the luminance terms cancel and Q is 1 / n.
        const float Q = ((lum0 + 1.0f) / n) / (v + 1.0f);
        const float qs = Q * j.strength;
        const float keep = 1.0f - j.strength;
        return {c0b.r * qs + c0b.r * keep, c0b.g * qs + c0b.g * keep, c0b.b * qs + c0b.b * keep};
    }
};

// A power of ((lum0 + P) / 2) / mean.
struct MeanExp {
    static constexpr bool kColour = false;
    using Sums = MeanSums;
    static void add(Sums& s, float d, int lum1, int, int ad, const uint16_t*) { addMean(s, d, lum1, ad); }
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float lum0, int, const Sums& s, const Means& m)
    {
        const float L = m.k * s.SL;
        const float P = j.strength * 0.999f;
        // A zero mean cannot be divided by, so the factor 1 leaves the colour as it is. With P =
        // 0.5, lum0 = 0.3 and L = 0.2 the ratio is 2 and the factor 2^0.75 = 1.68.
        const float q = L > 0.0f ? powf(((lum0 + P) * 0.5f) / L, 1.5f * P) : 1.0f;
        return scaled(c0b, q);
    }
};

// Mind the argument order: the two floats, the two flags and the two workers can each be swapped
// without a compiler error.
mptm::Mapper mapper(float mul, float add, bool gaussian, bool scratch, mptm::Tables tables, MP_TaskFunc plain,
                    MP_TaskFunc layered)
{
    mptm::Mapper m;
    m.strengthMul = mul;
    m.strengthAdd = add;
    m.gaussian = gaussian;
    m.scratchOutput = scratch;
    m.tables = tables;
    m.plain = plain;
    m.layered = layered;
    return m;
}
} // namespace

// Each struct has a layered worker (true) and a plain one (false); the fronts below pass them to
// mapper as plain, then layered.
void MP_calcTMmeandiffLayerRows(TaskFuncParams t) { mptm::rowsTask<MeanDiff, true>(t); }
void MP_calcTMmeandiffRows(TaskFuncParams t) { mptm::rowsTask<MeanDiff, false>(t); }
void MP_calcTMmeanlogLayerRows(TaskFuncParams t) { mptm::rowsTask<MeanLog, true>(t); }
void MP_calcTMmeanlogRows(TaskFuncParams t) { mptm::rowsTask<MeanLog, false>(t); }
void MP_calcTMmeanlinLayerRows(TaskFuncParams t) { mptm::rowsTask<MeanLin, true>(t); }
void MP_calcTMmeanlinRows(TaskFuncParams t) { mptm::rowsTask<MeanLin, false>(t); }
void MP_calcTMmeanexpLayerRows(TaskFuncParams t) { mptm::rowsTask<MeanExp, true>(t); }
void MP_calcTMmeanexpRows(TaskFuncParams t) { mptm::rowsTask<MeanExp, false>(t); }

MP_Result MP_calcPixelTMmeandiff(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    // Its window sums the sample colours, so it writes the scratch picture and
    // copies it at the end (source and destination may be one picture).
    static const mptm::Mapper m = mapper(0.99f, 0.01f, false, true, mptm::Tables::InverseThenSpline,
                                         MP_calcTMmeandiffRows, MP_calcTMmeandiffLayerRows);
    // The static mapper is built on the first call and only read afterwards; sizes, pictures and
    // parameters are passed anew for each run.
    return mptm::runFront(m, width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelTMmeanlog(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    // MeanLog::effect reads MP_SharedTable3, so this front asks for its own table set instead of
    // the common one.
    static const mptm::Mapper m =
        mapper(1.0f, 0.001f, true, false, mptm::Tables::MeanLog, MP_calcTMmeanlogRows, MP_calcTMmeanlogLayerRows);
    return mptm::runFront(m, width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelTMmeanlin(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    // MeanLin::add reads MP_GradationTable, so the table set chosen here has to fill the square
    // roots.
    static const mptm::Mapper m =
        mapper(1.0f, 0.001f, true, false, mptm::Tables::Common, MP_calcTMmeanlinRows, MP_calcTMmeanlinLayerRows);
    return mptm::runFront(m, width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelTMmeanexp(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    // Differs from the meanlin settings in the row workers alone, so the change of look comes
    // entirely from MeanExp.
    static const mptm::Mapper m =
        mapper(1.0f, 0.001f, true, false, mptm::Tables::Common, MP_calcTMmeanexpRows, MP_calcTMmeanexpLayerRows);
    return mptm::runFront(m, width, height, source, destination, dstBpp, params);
}
