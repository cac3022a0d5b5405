// The Fattal, intense, gradient and sigmoid tone mappers: the same window as the
// mean-based ones with their own sums and formulas.

#include "engine/core/mp_engine.h"
#include "engine/operators/tonemap/tonemap_window.h"

#include <cmath>

namespace {
using mptm::Job;
using mptm::Means;

// Turns weighted sums over a pixel's window into a new colour, with one struct for each formula. A
// front such as MP_calcPixelTMfattal calls run, which describes the mapper and passes two row
// workers to mptm::runFront; the workers instantiate mptm::rowsTask with the struct. The struct's
// add gathers the window samples into its Sums, and its effect computes the colour from them, the
// pixel's own colour and the job's strength. The structs hold no state of their own, so the sums
// carry everything from add to effect.
inline MP_RGBf unitLength(MP_RGBf c)
{
    const float n = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + 0.001f);
    return {c.r / n, c.g / n, c.b / n};
}

// Sum flags: mean luminance (SL), signed difference (SD), signed root detail (SQ).
template <bool SL, bool SD, bool SQ>
struct Sums {
    // W and SA are gathered for every flag combination; L, D and Q stay 0 unless their flag is
    // set, so an effect may only read the sums its Base arguments switch on.
    float W = 0.0f, SA = 0.0f, L = 0.0f, D = 0.0f, Q = 0.0f;
    void add(float d, int lum1, int delta, int ad)
    {
        W += d;
        SA += d * static_cast<float>(ad);
        if constexpr (SL)
            L += d * static_cast<float>(lum1);
        if constexpr (SD)
            D += d * static_cast<float>(delta);
        if constexpr (SQ) {
            // The table is indexed by ad, which therefore must not be negative; the sign comes
            // back from delta, so darker and brighter samples can cancel out.
            const float g = MP_GradationTable[ad] * d;
            Q += delta < 0 ? -g : g;
        }
    }
};

// Gives a mapper its sums type and add, so that a derived struct only has to write effect.
template <bool SL, bool SD, bool SQ>
struct Base {
    static constexpr bool kColour = false;
    using Sums = ::Sums<SL, SD, SQ>;
    static void add(Sums& s, float d, int lum1, int delta, int ad, const uint16_t*) { s.add(d, lum1, delta, ad); }
};

// Compresses by a power law of the window mean.
struct Fattal : Base<true, false, false> {
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float, int, const Sums& s, const Means& m)
    {
        const float M = m.k * s.L;
        const float D = m.k * s.SA;
        const float st = j.strength;
        float v = 0.0f;
        // A zero mean would divide by zero below, so v stays 0 and the colour is just scaled by 1
        // - st.
        if (M > 0.0f) {
            // The strength must not be 0 here. With st = 0.5, M = 0.25 and D = 0.45 the power is
            // 0.5^0.5 = 0.707, v is 1.414 and the final factor f is 1.207.
            const float invS = 1.0f / st;
            const float pw = static_cast<float>(
                std::pow(static_cast<double>(M * invS), static_cast<double>(D + 0.05f)));
            v = (st / M) * pw;
        }
        const float f = 1.0f - st + st * v;
        return {c0b.r * f, c0b.g * f, c0b.b * f};
    }
};

// A power of the scaled colour whose exponent falls with the window's detail.
struct Intense : Base<false, false, true> {
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float lum0, int, const Sums& s, const Means& m)
    {
        const float st = j.strength;
        // A black pixel gets factor 0 instead of a division by zero, and the power below then
        // yields 0.
        const float q1 = lum0 > 0.0f ? (0.4f * st + 0.1f) / lum0 * 1.5f : 0.0f;
        const float T = s.Q * m.invW;
        float q2 = (1.0f - 0.25f * st) - T;
        // The floor keeps the exponent positive, so that a base of 0 gives 0; the negated test
        // also catches NaN. With st = 1 and T = 0.25 the exponent is 0.5, and a scaled channel of
        // 0.9 becomes 0.949.
        if (!(q2 >= 0.001f))
            q2 = 0.001f;
        auto ch = [&](float c) {
            const float b = c * q1;
            return static_cast<float>(std::pow(static_cast<double>(b), static_cast<double>(q2)));
        };
        return {ch(c0b.r), ch(c0b.g), ch(c0b.b)};
    }
};

// Brightens by the inverse luminance, fading to the unit colour with the gradient.
struct GradLum : Base<true, false, false> {
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float lum0, int, const Sums& s, const Means& m)
    {
        const float M = m.k * s.L;
        const float D = m.k * s.SA;
        // At strength 1 this leaves 1 % of the plain colour in the mix through ntm.
        const float tm = 0.99f * j.strength;
        // The added 0.01 limits the inverse to 100 for a black pixel.
        const float a = 1.0f / (lum0 + 0.01f);
        // The weight of the unit colour: M = 0.5, lum0 = 0.24 (a = 4) and D = 0.1 give v = 0.2, so
        // 80 % comes from the brightened colour. A flat window has D = 0 and takes no unit colour.
        const float v = M * a * D;
        const MP_RGBf n = unitLength(c0b);
        const float nv = 1.0f - v;
        const float ntm = 1.0f - tm;
        auto ch = [&](float c, float nc) { return nv * (c * 0.75f * a * tm + c * ntm) + nc * v; };
        return {ch(c0b.r, n.r), ch(c0b.g, n.g), ch(c0b.b, n.b)};
    }
};

// Mixes a mean-relative brightening with the colour by the fourth root of the gradient.
struct ConstGradLum : Base<true, false, false> {
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float, int, const Sums& s, const Means& m)
    {
        const float M = m.k * s.L;
        const float D = m.k * s.SA;
        // The fourth root lifts small gradients strongly: 0.0001 becomes 0.1 and 0.0625 becomes
        // 0.5.
        const float P = std::sqrt(std::sqrt(D));
        // With P = 0.5 and M = 0.365, Q is 0.375 / 0.375 = 1, so full strength multiplies the
        // colour by Q + P = 1.5. The 0.01 keeps the division defined for a black window.
        const float Q = (1.0f - P) * 0.75f / (M + 0.01f);
        const float st = j.strength;
        const float keep = 1.0f - st;
        auto ch = [&](float c) { return st * (c * Q + c * P) + c * keep; };
        return {ch(c0b.r), ch(c0b.g), ch(c0b.b)};
    }
};

// A sigmoid of the log luminance, shifted by the signed mean difference.
struct Sigmoid : Base<false, true, false> {
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float lum0, int t, const Sums& s, const Means& m)
    {
        const float G = m.k * s.D;
        const float g4 = 4.0f * G;
        const float A = std::exp(4.0f * g4);
        // The mask keeps the index within 65536 entries.
        const float x = 2.0f * g_Log2Table[t & 0xFFFF] - 1.0f;
        const float E = std::exp(-4.0f * x);
        // Equals 1 / (1 + exp(16 G - 4 x)). At x = 0, G = 0 gives 0.5 and G = 0.0625 gives 0.269;
        // since lum0 is divided by v, a positive G brightens the pixel.
        const float v = 1.0f / (1.0f + A * E);
        const MP_RGBf n = unitLength(c0b);
        const float st = j.strength;
        const float ratio = lum0 / v;
        const float keep = 1.0f - st;
        auto ch = [&](float c, float nc) { return st * (c + nc) * 0.5f * ratio + c * keep; };
        return {ch(c0b.r, n.r), ch(c0b.g, n.g), ch(c0b.b, n.b)};
    }
};

// The inverse mean plus a signed power of the mean difference.
struct LumMeanGrad : Base<true, true, false> {
    static MP_RGBf effect(const Job& j, MP_RGBf c0b, float, int, const Sums& s, const Means& m)
    {
        const float M = m.k * s.L;
        const float G = m.k * s.D;
        const float st = j.strength;
        // Strength 0 to 1 moves the exponent from 1 down to 0.5, which lifts small differences.
        const double e = 1.0f - 0.5f * st;
        const float base = 1.0f / (M + 0.01f);
        // The sign is split off because a negative base with a fractional exponent gives NaN. With
        // st = 1 and M = 0.49 the base is 2, so G = 0.04 gives 2.2 and G = -0.04 gives 1.8.
        const float R = G >= 0.0f ? base + static_cast<float>(std::pow(static_cast<double>(G), e))
                                  : base - static_cast<float>(std::pow(static_cast<double>(-G), e));
        const float keep = 1.0f - st;
        auto ch = [&](float c) { return R * (st * c) + c * keep; };
        return {ch(c0b.r), ch(c0b.g), ch(c0b.b)};
    }
};

// Fixes the settings that all mappers of this group share. The plain worker comes first and the
// layered one second; both have the same type, so the compiler would not notice a swap.
MP_Result run(MP_TaskFunc plain, MP_TaskFunc layered, int width, int height, const uint16_t* source,
              uint16_t* destination, int dstBpp, MP_Params* params)
{
    mptm::Mapper m;
    m.strengthMul = 1.0f;
    m.strengthAdd = 0.001f;
    m.gaussian = false;
    m.tables = mptm::Tables::Common;
    m.plain = plain;
    m.layered = layered;
    return mptm::runFront(m, width, height, source, destination, dstBpp, params);
}
} // namespace

// The second template argument is true for the layered worker and false for the plain one. Both of
// a pair must name the same struct, or a mapper's formula would change with the layer mode.
void MP_calcTMfattalLayerRows(TaskFuncParams t) { mptm::rowsTask<Fattal, true>(t); }
void MP_calcTMfattalRows(TaskFuncParams t) { mptm::rowsTask<Fattal, false>(t); }
void MP_calcTMintenseLayerRows(TaskFuncParams t) { mptm::rowsTask<Intense, true>(t); }
void MP_calcTMintenseRows(TaskFuncParams t) { mptm::rowsTask<Intense, false>(t); }
void MP_calcTMgradlumLayerRows(TaskFuncParams t) { mptm::rowsTask<GradLum, true>(t); }
void MP_calcTMgradlumRows(TaskFuncParams t) { mptm::rowsTask<GradLum, false>(t); }
void MP_calcTMconstgradlumLayerRows(TaskFuncParams t) { mptm::rowsTask<ConstGradLum, true>(t); }
void MP_calcTMconstgradlumRows(TaskFuncParams t) { mptm::rowsTask<ConstGradLum, false>(t); }
void MP_calcTMsigmoidLayerRows(TaskFuncParams t) { mptm::rowsTask<Sigmoid, true>(t); }
void MP_calcTMsigmoidRows(TaskFuncParams t) { mptm::rowsTask<Sigmoid, false>(t); }
void MP_calcTMlummeangradLayerRows(TaskFuncParams t) { mptm::rowsTask<LumMeanGrad, true>(t); }
void MP_calcTMlummeangradRows(TaskFuncParams t) { mptm::rowsTask<LumMeanGrad, false>(t); }

// The unnamed int is the source pixel size, which is accepted for the common front signature and
// not used.
MP_Result MP_calcPixelTMfattal(int w, int h, const uint16_t* s, uint16_t* d, int, int dstBpp, MP_Params* p)
{
    return run(MP_calcTMfattalRows, MP_calcTMfattalLayerRows, w, h, s, d, dstBpp, p);
}
MP_Result MP_calcPixelTMintense(int w, int h, const uint16_t* s, uint16_t* d, int, int dstBpp, MP_Params* p)
{
    return run(MP_calcTMintenseRows, MP_calcTMintenseLayerRows, w, h, s, d, dstBpp, p);
}
MP_Result MP_calcPixelTMgradlum(int w, int h, const uint16_t* s, uint16_t* d, int, int dstBpp, MP_Params* p)
{
    return run(MP_calcTMgradlumRows, MP_calcTMgradlumLayerRows, w, h, s, d, dstBpp, p);
}
MP_Result MP_calcPixelTMconstgradlum(int w, int h, const uint16_t* s, uint16_t* d, int, int dstBpp, MP_Params* p)
{
    return run(MP_calcTMconstgradlumRows, MP_calcTMconstgradlumLayerRows, w, h, s, d, dstBpp, p);
}
MP_Result MP_calcPixelTMsigmoid(int w, int h, const uint16_t* s, uint16_t* d, int, int dstBpp, MP_Params* p)
{
    return run(MP_calcTMsigmoidRows, MP_calcTMsigmoidLayerRows, w, h, s, d, dstBpp, p);
}
MP_Result MP_calcPixelTMlummeangrad(int w, int h, const uint16_t* s, uint16_t* d, int, int dstBpp, MP_Params* p)
{
    return run(MP_calcTMlummeangradRows, MP_calcTMlummeangradLayerRows, w, h, s, d, dstBpp, p);
}
