// Colour effects that depend on each pixel alone (and, for the underwater look, on
// its row): underwater, solarize, grey ink and red-eye. Each pixel reads only its
// own source pixel, so these fronts work in place.

#include "engine/operators/colorfx/colorfx_fronts.h"
#include "engine/operators/colorfx/colorfx_internal.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------- underwater
// Water takes red first, then green, then blue, deeper towards the bottom: three
// 14-bit channel weights per row, one integer product per channel.
struct UnderWaterOp {
    float depth = 0.0f;
    int height = 1;

    struct Row {
        int w[3];
    };
    Row row(int y) const
    {
        Row r;
        cfx::underWaterWeights(y, height, depth, r.w);
        return r;
    }
    void effect16(const Row& r, int, int, const uint16_t* px, uint16_t* out) const
    {
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<uint16_t>((static_cast<uint32_t>(px[c]) * static_cast<uint32_t>(r.w[c])) >> 14);
    }
    MP_RGBf effect(const Row& r, int, int, const uint16_t* px) const
    {
        uint16_t o[3];
        effect16(r, 0, 0, px, o);
        return mpf::unitPixel(o);
    }
};

// ---------------------------------------------------------------- solarize
struct SolarizeOp {
    float g = 1.0f;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf x = mpf::unitPixel(px);
        const float L0 = lr * x.r + lg * x.g + lb * x.b;
        float L = g * L0;
        if (L >= 2.0f)
            L -= 2.0f;
        if (L >= 2.0f)
            L -= 2.0f;
        if (!(L > 0.0f && L0 > 0.0f))
            return x;
        const float u = 1.0f / std::sqrt(x.r * x.r + x.g * x.g + x.b * x.b + 0.001f);
        const MP_RGBf n{x.r * u, x.g * u, x.b * u};
        const float F = L > 1.0f ? 2.0f - L : L;
        const float m = std::fmax(std::fmax(n.r, n.g), n.b);
        return {n.r * F / m, n.g * F / m, n.b * F / m};
    }
    // Written as trunc(effect * 65535). The fold keeps the effect within 0..1 for
    // luminance weights that sum to at most 1; the clamp keeps other weights from
    // wrapping a sample around.
    void effect16(const Row& r, int x, int y, const uint16_t* px, uint16_t* out) const
    {
        const MP_RGBf e = effect(r, x, y, px);
        out[0] = cfx::unitTo16(e.r);
        out[1] = cfx::unitTo16(e.g);
        out[2] = cfx::unitTo16(e.b);
    }
};

// ---------------------------------------------------------------- grey ink
// Every pixel mixed towards white by the bleach amount, weighted by the mask curve
// over its luminance (MP_SharedTable).
struct ColorTintOp {
    float t = 0.0f;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    const float* mask = nullptr;

    struct Row {};
    Row row(int) const { return {}; }

    // v (t white + (1 - t) c) + (1 - v) c is computed as c + v t (white - c): the
    // same mix, but "Bleichung" 0 or a mask of 0 gives each value back exactly and
    // full bleach under a full mask gives exactly white, which the expanded sum
    // misses by one step for some values.
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        const float R = px[0], G = px[1], B = px[2];
        const float vt = mask[cfx::tableIndex(lr * R + lg * G + lb * B)] * t;
        for (int c = 0; c < 3; ++c) {
            const float ch = px[c];
            out[c] = cfx::write16(ch + vt * (65535.0f - ch));
        }
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const float vt = mask[cfx::tableIndex(65535.0f * (lr * c0.r + lg * c0.g + lb * c0.b))] * t;
        return {c0.r + vt * (1.0f - c0.r), c0.g + vt * (1.0f - c0.g), c0.b + vt * (1.0f - c0.b)};
    }
};

// ---------------------------------------------------------------- red-eye
struct RedEyesOp {
    float s = 2.5f;

    struct Row {};
    Row row(int) const { return {}; }

    // Red pulled towards the green-blue mean where it exceeds s times that mean.
    float red(float R, float G, float B) const
    {
        const float m = (G + B) * 0.5f;
        const float ratio = R / (m > 0.0f ? m : 0.001f);
        if (ratio > s) {
            float w = (ratio - s) * 0.75f;
            if (w > 1.0f)
                w = 1.0f;
            return R * (1.0f - w) + w * (G + B) * 0.5f;
        }
        return R;
    }
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        out[0] = cfx::write16(red(px[0], px[1], px[2]));
        out[1] = px[1];
        out[2] = px[2];
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        return {red(c.r, c.g, c.b), c.g, c.b};
    }
};

mpf::FrontSpec layerFront(int comboRow, int geometryRow)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = 8;
    return s;
}

} // namespace

namespace cfx {

void underWaterWeights(int y, int height, float depth, int w[3])
{
    const float t = static_cast<float>(y) / static_cast<float>(height) * 0.2f + depth;
    const float offsets[3] = {0.0f, 0.25f, 0.5f};
    for (int c = 0; c < 3; ++c) {
        const float a = MP_clampUnit((t - offsets[c]) * 1.5f);
        w[c] = 16384 - static_cast<int>(a * 16384.0f);
    }
}

} // namespace cfx

MP_Result MP_calcPixelUnderWater(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    UnderWaterOp op;
    op.depth = cfx::finite(params->p[0][0]);
    op.height = height > 0 ? height : 1;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, layerFront(1, 2), op);
}

MP_Result MP_calcPixelColorSolarize(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    SolarizeOp op;
    op.g = cfx::finite(params->p[0][0]) * 5.0f + 0.999f;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, layerFront(1, 2), op);
}

MP_Result MP_calcPixelColorTint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    ColorTintOp op;
    op.t = cfx::finite(params->p[0][0]);
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.mask = MP_SharedTable;
    if (width > 0 && height > 0)
        mpf::fillSplineTable(params, 1, MP_SharedTable);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, layerFront(2, 3), op);
}

MP_Result MP_calcPixelRedEyes(int width, int height, const uint16_t* source, uint16_t* destination, int,
                              int dstBpp, MP_Params* params)
{
    RedEyesOp op;
    op.s = (1.0f - cfx::finite(params->p[0][0])) * 5.0f;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, layerFront(1, 2), op);
}
