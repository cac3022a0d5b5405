#pragma once
// Shared helpers of the operator tests: records, pictures, runs through
// the dispatcher and the straightforward conversions the references use.

#include "engine/core/mp_blend.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_spline.h"
#include "tests/engine/operators/operators_fixture.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace optest {

using Picture = std::vector<uint16_t>;

inline MP_Params baseParams()
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    p.kernel_exponent = 2.0f;
    return p;
}

// Curve row 'row' through six points with the given y values at x = 0, 0.2, .. 1.
inline void setCurve(MP_Params& p, int row, std::initializer_list<float> ys)
{
    int i = 0;
    for (float y : ys) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = y;
        ++i;
    }
}
inline void setFlatCurve(MP_Params& p, int row, float y = 1.0f) { setCurve(p, row, {y, y, y, y, y, y}); }

inline void setGeometry(MP_Params& p, int row)
{
    const float set[8] = {1, 0.45f, 0.4f, 0.3f, 0.6f, 0.9f, 0.55f, 0.5f};
    for (int k = 0; k < 8; ++k)
        p.p[row][k] = set[k];
}

inline Picture randomPicture(int w, int h, uint32_t seed, int lo = 0, int hi = 65535)
{
    Picture pic(static_cast<size_t>(w) * h * 3);
    uint32_t s = seed;
    for (auto& v : pic) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1)));
    }
    return pic;
}

inline Picture flatPicture(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    Picture pic(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < pic.size(); i += 3) {
        pic[i] = r;
        pic[i + 1] = g;
        pic[i + 2] = b;
    }
    return pic;
}

inline Picture run(const char* kernel, int w, int h, const Picture& src, MP_Params p)
{
    Picture dst(src.size(), 7);
    EXPECT_EQ(MP_calcKernelCPU(kernel, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
    return dst;
}

// The engine's conversions: single-precision 1/65535 in, truncation of v * 65535 out.
inline float unit(uint16_t v) { return static_cast<float>(v) * (1.0f / 65535.0f); }
inline uint16_t to16(double v)
{
    v = !(v > 0.0) ? 0.0 : (v > 1.0 ? 1.0 : v);
    return static_cast<uint16_t>(static_cast<int>(v * 65535.0));
}
inline uint16_t roundTrip(uint16_t v) { return to16(unit(v)); }

inline const uint16_t* at(const Picture& p, int w, int x, int y) { return p.data() + (static_cast<size_t>(y) * w + x) * 3; }

// The layer step the fronts apply, written out: blend by mode and opacity (clamped),
// then the straight mix with the source by the geometry weight.
inline MP_RGBf layered(MP_RGBf c0, MP_RGBf e, int mode, float opacity, float g)
{
    MP_RGBf r = MP_calcLayerMethodOpacity(c0, e, mode, opacity);
    if (g < 1.0f)
        r = {g * r.r + (1.0f - g) * c0.r, g * r.g + (1.0f - g) * c0.g, g * r.b + (1.0f - g) * c0.b};
    return r;
}

// Geometry weights of 'row' for a w x h picture (the prepare of the record's row).
inline std::vector<float> geometryWeights(MP_Params p, int row, int w, int h)
{
    std::vector<float> g(static_cast<size_t>(w) * h, 1.0f);
    MP_calcGeometryPrepare(w, h, row, &p);
    if (p.geometry_needed == 0)
        return g;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g[static_cast<size_t>(y) * w + x] = MP_calcGeometryMethodOpacity(x, y, w, h, row, &p);
    return g;
}

inline int maxDiff(const Picture& a, const Picture& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return worst;
}

// ---------------------------------------------------------------- real photographs
// A sample photo as an RGB48 picture (empty when it is missing), Gaussian noise of
// a known sigma from a fixed seed, and the PSNR the denoise tests measure with.
inline Picture loadPhoto(const char* name, int& w, int& h)
{
    const std::string path = std::string(TK_SAMPLE_PHOTOS) + "/" + name;
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (!bitmap)
        return {};
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
    FreeImage_Unload(bitmap);
    w = static_cast<int>(FreeImage_GetWidth(rgb));
    h = static_cast<int>(FreeImage_GetHeight(rgb));
    Picture pic(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint16_t* px = pic.data() + (static_cast<size_t>(y) * w + x) * 3;
            px[0] = static_cast<uint16_t>(row[3 * x + FI_RGBA_RED] * 257);
            px[1] = static_cast<uint16_t>(row[3 * x + FI_RGBA_GREEN] * 257);
            px[2] = static_cast<uint16_t>(row[3 * x + FI_RGBA_BLUE] * 257);
        }
    }
    FreeImage_Unload(rgb);
    return pic;
}

// Every value of a picture folded into one 64-bit fingerprint (FNV-1a over its
// bytes, low byte first): the pinned-picture tests compare operators against the
// fingerprints their earlier forms gave, so one value moved by one step fails.
inline uint64_t fingerprint(const Picture& p)
{
    uint64_t h = 1469598103934665603ull;
    for (uint16_t v : p) {
        h = (h ^ (v & 0xFFu)) * 1099511628211ull;
        h = (h ^ (v >> 8)) * 1099511628211ull;
    }
    return h;
}

// Gaussian noise of standard deviation sigma (16-bit steps) from a fixed-seed
// generator (Box-Muller), clipped to the 16-bit range.
inline Picture addNoise(const Picture& clean, double sigma, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(1e-12, 1.0);
    Picture noisy(clean.size());
    for (size_t i = 0; i < clean.size(); i += 2) {
        const double r = std::sqrt(-2.0 * std::log(u(gen)));
        const double t = 2.0 * M_PI * u(gen);
        const double n[2] = {r * std::cos(t), r * std::sin(t)};
        for (size_t k = 0; k < 2 && i + k < clean.size(); ++k)
            noisy[i + k] = static_cast<uint16_t>(std::clamp(std::lround(clean[i + k] + sigma * n[k]), 0L, 65535L));
    }
    return noisy;
}

inline double psnr(const Picture& a, const Picture& b)
{
    double se = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        se += d * d;
    }
    return 10.0 * std::log10(65535.0 * 65535.0 / (se / static_cast<double>(a.size())));
}

} // namespace optest
