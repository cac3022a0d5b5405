// Hue-selective saturation: eight reference hues, each with a slider that raises or
// lowers the saturation of the colours near it (and, for the spectrum, lowers the
// brightness by half as much).

#include "engine/operators/curves/curves_common.h"
#include "engine/operators/curves/curves_fronts.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"

#include <cmath>

namespace {

// Shifts the saturation of a pixel by how closely its colour direction matches eight reference
// directions. runPalette turns the eight settings into signed weights, calls prepare() to
// normalise the references and hands the op to the point front. effect() then sums the weighted
// matches, goes to hue, saturation and value, shifts them and converts back. Weights and
// references have to be in place before the front runs, since the op leaves them uninitialised.
constexpr float kReference[8][3] = {{1.0f, 0.01f, 0.01f}, {1.0f, 0.5f, 0.01f},  {1.0f, 1.0f, 0.01f},
                                    {0.01f, 1.0f, 0.01f}, {0.01f, 1.0f, 1.0f},  {0.01f, 0.01f, 1.0f},
                                    {1.0f, 0.01f, 1.0f},  {1.0f, 0.05f, 0.5f}};
constexpr int kPower[8] = {4, 12, 12, 3, 7, 2, 12, 12};

inline float ipow(float a, int n)
{
    float r = 1.0f;
    for (int k = 0; k < n; ++k)
        r *= a;
    return r;
}

template <bool Spectrum>
struct PaletteOp {
    float w[8];
    float ref[8][3]; // the references normalised to unit length

    void prepare()
    {
        for (int k = 0; k < 8; ++k) {
            float x = kReference[k][0], y = kReference[k][1], z = kReference[k][2];
            MP_normalize3(&x, &y, &z);
            ref[k][0] = x;
            ref[k][1] = y;
            ref[k][2] = z;
        }
    }

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        // Direction of the colour, never of length 0.
        float nr = c.r + 0.001f, ng = c.g + 0.001f, nb = c.b + 0.001f;
        const float len = std::sqrt(nr * nr + ng * ng + nb * nb);
        nr /= len;
        ng /= len;
        nb /= len;
        float sadd = 0.0f;
        for (int k = 0; k < 8; ++k) {
            // For unit vectors without negative parts this sum stays below 2.42, so the base in
            // the next line stays above 0.19 and an even power cannot make a far colour count as
            // near.
            const float d = std::fabs(nr - ref[k][0]) + std::fabs(ng - ref[k][1]) + std::fabs(nb - ref[k][2]);
            sadd += w[k] * ipow(1.0f - 0.3333f * d, kPower[k]);
        }
        // Hue, saturation and value.
        const float mx = std::fmax(std::fmax(c.r, c.g), c.b);
        const float mn = std::fmin(std::fmin(c.r, c.g), c.b);
        float h = 0.0f, s = 0.0f, v = 0.0f;
        if (mx > 0.0f) {
            float delta = mx - mn;
            // A grey has no spread; the floor keeps the hue division finite, and the grey takes
            // the red branch with hue 0.
            if (!(delta > 0.0f))
                delta = 0.001f;
            v = mx;
            s = delta / mx;
            if (c.r == mx)
                h = (c.g - c.b) / delta;
            else if (c.g == mx)
                h = 2.0f + (c.b - c.r) / delta;
            else
                h = 4.0f + (c.r - c.g) / delta;
            h *= 60.0f;
            if (h < 0.0f)
                h += 360.0f;
        }
        auto limit = [](float x) { return x > 1.0f ? 1.0f : (x < 0.001f ? 0.001f : x); };
        // The square root makes the shift fade towards grey: s = 0.25 with sadd = 0.4 gives 0.25 +
        // 0.5 * 0.4 = 0.45.
        const float s1 = limit(s + std::sqrt(s) * sadd);
        const float v1 = Spectrum ? limit(v - 0.5f * sadd) : v;
        const float h6 = h / 60.0f;
        const float fi = std::floor(h6);
        const float f = h6 - fi;
        const float p = v1 * (1.0f - s1);
        const float q = v1 * (1.0f - s1 * f);
        const float t = v1 * (1.0f - s1 * (1.0f - f));
        // The sector tells which channel gets the maximum v1 and which the minimum p. Without a
        // shift, (0.2, 0.6, 0.4) has hue 150 and saturation 2/3, so sector 2 with f = 0.5 gives
        // back p = 0.2, v1 = 0.6, t = 0.4.
        switch (static_cast<int>(fi)) {
        case 0: return {v1, t, p};
        case 1: return {q, v1, p};
        case 2: return {p, v1, t};
        case 3: return {p, q, v1};
        case 4: return {t, p, v1};
        case 5: return {v1, p, q};
        default: return c;
        }
    }
};

template <bool Spectrum>
MP_Result runPalette(int width, int height, const uint16_t* source, uint16_t* destination, int dstBpp,
                     MP_Params* params)
{
    PaletteOp<Spectrum> op;
    // Maps 0..1 to -1..1, so a setting of 0.5 takes its reference out of the sum.
    for (int k = 0; k < 8; ++k)
        op.w[k] = params->p[k][0] * 2.0f - 1.0f;
    op.prepare();
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(8, 9, 4), op);
}

} // namespace

MP_Result MP_calcPixelColorPalette(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                   int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    return runPalette<false>(width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelColorSpectrum(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    return runPalette<true>(width, height, source, destination, dstBpp, params);
}
