// Point colour operators without tables: greyscale by hue bands, colour filter,
// manual white balance and colour mix. Each pixel depends only on itself, so the
// fronts work in place.

#include "engine/operators/colorgrade/colorgrade_common.h"
#include "engine/operators/colorgrade/colorgrade_fronts.h"
#include "engine/operators/colorgrade/greyscale_rows.h"
#include "engine/operators/colorgrade/point_rows.h"

#include "engine/core/mp_engine.h"

#include <cmath>

const float MP_HueRing[6][3] = {
    {1.0f, 0.1f, 0.1f}, // red
    {1.0f, 1.0f, 0.1f}, // yellow
    {0.1f, 1.0f, 0.1f}, // green
    {0.1f, 1.0f, 1.0f}, // cyan
    {0.1f, 0.1f, 1.0f}, // blue
    {1.0f, 0.1f, 1.0f}, // magenta
};

namespace {

// ---------------------------------------------------------------- greyscale
struct GreyscaleOp {
    float weight[6]; // red, yellow, green, cyan, blue, violet

    struct Row {};
    Row row(int) const { return {}; }

    // Grey value on the 0..65535 scale: the channel mean, weighted by the two hue
    // bands the pixel's hue falls between, in proportion to its saturation.
    float grey(const uint16_t* px) const
    {
        const float R = px[0], G = px[1], B = px[2];
        const float A = (R + G + B) * 0.3333f;
        const float mx = std::fmax(std::fmax(R, G), B);
        const float mn = std::fmin(std::fmin(R, G), B);
        float D = mx - mn;
        if (!(D > 0.0f))
            D = 0.001f;
        float H = 0.0f, S = 0.0f;
        if (mx > 0.0f) {
            S = D / mx;
            if (mx == R)
                H = 60.0f * ((G - B) / D);
            else if (mx == G)
                H = 60.0f * ((B - R) / D + 2.0f);
            else
                H = 60.0f * ((R - G) / D + 4.0f);
            if (H < 0.0f)
                H += 360.0f;
            S = S > 1.0f ? 1.0f : (S < 0.0f ? 0.0f : S);
        }
        const float red = H <= 60.0f ? 60.0f - H : (H >= 300.0f ? H - 300.0f : 0.0f);
        const float yellow = H >= 0.0f && H < 60.0f ? H : (H >= 60.0f && H < 120.0f ? 120.0f - H : 0.0f);
        const float green = H >= 60.0f && H < 120.0f ? H - 60.0f : (H >= 120.0f && H < 180.0f ? 180.0f - H : 0.0f);
        const float cyan = H >= 120.0f && H < 180.0f ? H - 120.0f : (H >= 180.0f && H < 240.0f ? 240.0f - H : 0.0f);
        const float blue = H >= 180.0f && H < 240.0f ? H - 180.0f : (H >= 240.0f && H < 300.0f ? 300.0f - H : 0.0f);
        const float violet = H >= 240.0f && H < 300.0f ? H - 240.0f : (H >= 300.0f && H < 360.0f ? 360.0f - H : 0.0f);
        const float bands = weight[0] * red + weight[1] * yellow + weight[2] * green + weight[3] * cyan +
                            weight[4] * blue + weight[5] * violet;
        return S * A * bands * (1.0f / 60.0f) + (1.0f - S) * A;
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const float v = MP_clampUnit(grey(px) * mpf::kInv65535);
        return {v, v, v};
    }
    // The plain road a row at a time: eight pixels a step where the processor has
    // AVX2, the rest one by one.
    bool avx2 = false;
    void row16(const Row&, int, const uint16_t* s, uint16_t* d, int w) const
    {
        const int done = avx2 ? cg::greyRowAvx2(weight, s, d, w) : 0;
        for (int x = done; x < w; ++x) {
            const uint16_t v = cg::write16(grey(s + 3 * x));
            d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
        }
    }
};

// ---------------------------------------------------------------- colour filter
struct ColorFilterOp {
    float f[3]; // filter factors
    float keep; // colour kept: 1 - decolouring

    struct Row {};
    Row row(int) const { return {}; }

    // The pixel rescaled so that its mean equals its brightness through the filter
    // (at most 'top'), mixed towards that brightness as grey by the decolouring.
    template <class T>
    void apply(float R, float G, float B, float top, T&& out) const
    {
        const float n = f[0] + f[1] + f[2];
        const float q = n > 0.0f ? 1.0f / n : 1.0f;
        float H = (R * f[0] + G * f[1] + B * f[2]) * q;
        if (H > top)
            H = top;
        float K = (R + G + B) * 0.33333f;
        if (K < 0.001f)
            K = 0.001f;
        const float M = H / K * keep;
        const float N = H * (1.0f - keep);
        out(R * M + N, G * M + N, B * M + N);
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        MP_RGBf e{};
        apply(mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2]), 1.0f, [&](float r, float g, float b) {
            e = {MP_clampUnit(r), MP_clampUnit(g), MP_clampUnit(b)};
        });
        return e;
    }
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        apply(px[0], px[1], px[2], 65535.0f, [&](float r, float g, float b) {
            out[0] = cg::write16(r);
            out[1] = cg::write16(g);
            out[2] = cg::write16(b);
        });
    }
};

// ---------------------------------------------------------------- white balance
struct WhitebalanceOp {
    float F[3];

    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        return {mpf::unit(px[0]) * F[0], mpf::unit(px[1]) * F[1], mpf::unit(px[2]) * F[2]};
    }
};

// ---------------------------------------------------------------- colour mix
struct ColorMixOp {
    float s;
    MP_RGBf t;
    float lr, lg, lb;

    struct Row {};
    Row row(int) const { return {}; }

    float lum(MP_RGBf c) const { return lr * c.r + lg * c.g + lb * c.b; }
    static MP_RGBf normalise(MP_RGBf a)
    {
        const float q = a.r * a.r + a.g * a.g + a.b * a.b;
        if (!(q > 0.0f))
            return {0.57735f, 0.57735f, 0.57735f};
        const float k = 1.0f / std::sqrt(q);
        return {a.r * k, a.g * k, a.b * k};
    }
    // The tint added to the colour direction, scaled back to the luminance 'from'
    // had, mixed with the input x by the strength.
    MP_RGBf mix(MP_RGBf x, MP_RGBf from) const
    {
        const MP_RGBf a = normalise({from.r + t.r, from.g + t.g, from.b + t.b});
        const float m = s * lum(from) / (lum(a) + 0.001f);
        const float u = 1.0f - s;
        return {u * x.r + a.r * m, u * x.g + a.g * m, u * x.b + a.b * m};
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf x = mpf::unitPixel(px);
        const MP_RGBf b = mix(x, x);
        return mix(x, b);
    }
    // The plain road a row at a time: eight pixels a step where the processor has
    // AVX2, the rest one by one.
    bool avx2 = false;
    void row16(const Row& r, int y, const uint16_t* s, uint16_t* d, int w) const
    {
        const cg::ColorMixRow m{this->s, {t.r, t.g, t.b}, {lr, lg, lb}};
        const int done = avx2 ? cg::colorMixRowAvx2(m, s, d, w) : 0;
        for (int x = done; x < w; ++x) {
            const MP_RGBf e = effect(r, x, y, s + 3 * x);
            mpf::store(d + 3 * x, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
        }
    }
};

} // namespace

void MP_calcColorFilterFactors(float r, float s, float factors[3])
{
    // Positions outside one turn (never produced by the dock) wrap around the ring;
    // a position that is no number is taken as red.
    if (!std::isfinite(r))
        r = 0.0f;
    const float fl = std::floor(r);
    const float f = r - fl;
    double sector = std::fmod(static_cast<double>(fl), 6.0);
    if (sector < 0.0)
        sector += 6.0;
    const int i = static_cast<int>(sector) % 6;
    const int j = (i + 1) % 6;
    for (int c = 0; c < 3; ++c) {
        const float m = f * MP_HueRing[j][c] + (1.0f - f) * MP_HueRing[i][c];
        factors[c] = (1.0f - s) * 0.5f + s * m;
    }
}

MP_Result MP_calcPixelGreyscale(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    GreyscaleOp op;
    for (int k = 0; k < 6; ++k)
        op.weight[k] = params->p[k][0] * 2.0f;
    op.avx2 = MP_CpuHasAVX2();
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 6;
    frontSpec.geometryRow = 7;
    frontSpec.progressEvery = 4;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}

MP_Result MP_calcPixelColorFilter(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    ColorFilterOp op;
    MP_calcColorFilterFactors(params->p[0][0] * 6.0f, params->p[1][0] * 4.0f, op.f);
    op.keep = 1.0f - params->p[2][0];
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 3;
    frontSpec.geometryRow = 4;
    frontSpec.progressEvery = 4;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}

MP_Result MP_calcPixelWhitebalance(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                   int dstBpp, MP_Params* params)
{
    WhitebalanceOp op;
    const float* w = &params->p[0][2];
    const float u = 1.0f + (w[0] + w[1] + w[2]) * 0.33333f;
    for (int c = 0; c < 3; ++c)
        op.F[c] = (u - w[c]) * (u - w[c]);
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 1;
    frontSpec.geometryRow = 2;
    frontSpec.progressEvery = 8;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}

MP_Result MP_calcPixelColorMix(int width, int height, const uint16_t* source, uint16_t* destination, int,
                               int dstBpp, MP_Params* params)
{
    ColorMixOp op;
    op.s = params->p[0][0];
    op.t = {params->p[1][2], params->p[1][3], params->p[1][4]};
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.avx2 = MP_CpuHasAVX2();
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 2;
    frontSpec.geometryRow = 3;
    frontSpec.progressEvery = 8;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}
