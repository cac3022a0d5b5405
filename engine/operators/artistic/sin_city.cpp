// Colour-key looks: grey from a gradation curve of the luminance everywhere except
// near a key hue, where the colour stays and is intensified (or the reverse).

#include "engine/operators/artistic/artistic_fronts.h"
#include "engine/operators/artistic/artistic_internal.h"

namespace {

// MP_SharedTable: the curve of row 0; MP_GradationTable: (ln(1 + x))^3 / (ln 2)^3.
void MP_calcGradationLUT0(TaskFuncParams t)
{
    // Fills one range of both tables. Tasks write just their own begin..end, so separate ranges
    // need no locking.
    const mpf::FrameJob& j = mpf::jobOf(t);
    float xs[6], ys[6];
    MP_getSplineRow(*j.params, 0, xs, ys);
    const int begin = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    MP_calcSplineTable(begin, end, MP_SharedTable, xs, ys);
    // With a power of 3 and the scale set by sinCityFront, entry 0 is 0 and entry 65535 is 1. An
    // input of 0.5 gives (0.405 / 0.693)^3, about 0.20, so darker channels are pushed down.
    for (int i = begin; i < end; ++i)
        MP_GradationTable[i] = std::pow(std::log(1.0f + static_cast<float>(i) / 65535.0f), j.value) * j.scale;
}

template <bool Inverse>
struct SinCityOp {
    // Must have unit length, as effect compares it with normalised pixel colours.
    MP_RGBf key{0, 0, 0};
    float lr = 0, lg = 0, lb = 0;

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        // The mask keeps the index within the table whatever the luminance weights add up to.
        const int i = art::truncClamp(65535.0f * (c.r * lr + c.g * lg + c.b * lb), -(1 << 30), 1 << 30) & 0xffff;
        const float U = MP_SharedTable[i];
        // The offset gives black a direction too and avoids dividing by a zero length. The key
        // gets the same offset.
        float nr = c.r + 0.001f, ng = c.g + 0.001f, nb = c.b + 0.001f;
        MP_normalize3(&nr, &ng, &nb);
        // Mean channel difference between the two directions: 0 at the key hue, regardless of
        // brightness.
        const float v = (std::fabs(key.r - nr) + std::fabs(key.g - ng) + std::fabs(key.b - nb)) * 0.333333f;
        const float g[3] = {MP_GradationTable[art::tableIndex(c.r * 65535.0f)], MP_GradationTable[art::tableIndex(c.g * 65535.0f)],
                            MP_GradationTable[art::tableIndex(c.b * 65535.0f)]};
        const float s = g[0] + g[1] + g[2];
        // Restores the channel sum that the curve lowered, which strengthens the colour. For (1,
        // 0.5, 0) the curve gives about (1, 0.2, 0), the ratio is 1.25 and the result (1, 0.25, 0)
        // after capping. Black has a sum of 0 and keeps a ratio of 1.
        const float ratio = s > 0.0f ? (c.r + c.g + c.b) / s : 1.0f;
        const MP_RGBf col{std::fmin(1.0f, g[0] * ratio), std::fmin(1.0f, g[1] * ratio), std::fmin(1.0f, g[2] * ratio)};
        float Q;
        if constexpr (Inverse) {
            // Q is the share of grey. Differences up to 1/6 count as the key hue and turn fully
            // grey; at v = 0.5, a is 0.6 and Q is 0.13.
            const float a = 1.0f - std::fmax(v * 1.2f - 0.2f, 0.0f);
            Q = a * a;
            Q = Q * Q;
            return {Q * U + (1.0f - Q) * col.r, Q * U + (1.0f - Q) * col.g, Q * U + (1.0f - Q) * col.b};
        } else {
            // Q = a^8 is the share of colour and falls quickly: 1 at v = 0, but already 0.43 at v
            // = 0.1.
            const float a = 1.0f - v;
            Q = a * a;
            Q = Q * Q;
            Q = Q * Q;
            return {(1.0f - Q) * U + Q * col.r, (1.0f - Q) * U + Q * col.g, (1.0f - Q) * U + Q * col.b};
        }
    }
};

template <bool Inverse>
MP_Result sinCityFront(int width, int height, const uint16_t* source, uint16_t* destination, int dstBpp,
                       MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    SinCityOp<Inverse> op;
    op.key = {params->p[1][2] + 0.001f, params->p[1][3] + 0.001f, params->p[1][4] + 0.001f};
    MP_normalize3(&op.key.r, &op.key.g, &op.key.b);
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    mpf::FrameJob table;
    table.params = params;
    table.value = 3.0f;
    table.scale = 1.0f / static_cast<float>(std::pow(std::log(2.0L), 3.0L));
    // Must finish before the point pass, since effect reads both tables for the pixels.
    mpf::runTablePass(MP_calcGradationLUT0, table);
    mpf::FrontSpec front;
    front.comboRow = 2;
    front.geometryRow = 3;
    front.progressEvery = 8;
    front.output = mpf::Output::Direct;
    front.geometryFirst = true;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, front, op);
}

} // namespace

MP_Result MP_calcPixelSinCity(int width, int height, const uint16_t* source, uint16_t* destination, int,
                              int dstBpp, MP_Params* params)
{
    return sinCityFront<false>(width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelInvSinCity(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    return sinCityFront<true>(width, height, source, destination, dstBpp, params);
}
