#pragma once
// Pictures with known geometry for the alignment tests: a continuous value-noise
// texture that can be rendered at any position, so shifted, turned, scaled and warped
// copies are exact renderings rather than resampled pictures.

#include "engine/operators/hdr/mp_align.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace align_test {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint16_t> px;
    uint16_t* data() { return px.data(); }
    const uint16_t* data() const { return px.data(); }
    size_t pixels() const { return static_cast<size_t>(w) * h; }
};

inline double latticeValue(int ix, int iy, int octave)
{
    uint32_t v = static_cast<uint32_t>(ix) * 73856093u ^ static_cast<uint32_t>(iy) * 19349663u ^
                 static_cast<uint32_t>(octave + 1) * 83492791u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return static_cast<double>(v & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

inline double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Value noise of three octaves (cells of 29, 13 and 6 pixels), 0..1.
inline double texture(double x, double y)
{
    static const double cell[3] = {29.0, 13.0, 6.0};
    static const double weight[3] = {0.5, 0.3, 0.2};
    double v = 0.0;
    for (int o = 0; o < 3; ++o) {
        const double u = x / cell[o] + 1000.0, w = y / cell[o] + 1000.0;
        const int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(w));
        const double fx = smooth(u - ix), fy = smooth(w - iy);
        const double a = latticeValue(ix, iy, o), b = latticeValue(ix + 1, iy, o);
        const double c = latticeValue(ix, iy + 1, o), d = latticeValue(ix + 1, iy + 1, o);
        v += weight[o] * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy);
    }
    return v;
}

inline void putValue(uint16_t* p, double v)
{
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    p[0] = static_cast<uint16_t>(2000 + v * 60000);
    p[1] = static_cast<uint16_t>(5000 + v * 50000);
    p[2] = static_cast<uint16_t>(8000 + v * 40000);
}

// Renders the texture; `map` gives the texture position of picture pixel (x, y).
template <class Map>
Picture render(int w, int h, Map map)
{
    Picture p{w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double u, v;
            map(static_cast<double>(x), static_cast<double>(y), u, v);
            putValue(p.px.data() + (static_cast<size_t>(y) * w + x) * 3, texture(u, v));
        }
    return p;
}

inline Picture master(int w, int h)
{
    return render(w, h, [](double x, double y, double& u, double& v) {
        u = x;
        v = y;
    });
}

inline Picture constant(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    Picture p{w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h * 3)};
    for (size_t i = 0; i < p.pixels(); ++i) {
        p.px[3 * i] = r;
        p.px[3 * i + 1] = g;
        p.px[3 * i + 2] = b;
    }
    return p;
}

// The reference bitmap the alignment run builds from its master.
inline std::vector<uint8_t> reference(const Picture& m)
{
    std::vector<uint8_t> bitmap(m.pixels()), scratch(m.pixels());
    MP_CreateMTB(m.data(), bitmap.data(), m.w, m.h, nullptr, nullptr, nullptr);
    MP_SmoothMTB(2, m.w, m.h, bitmap.data(), scratch.data());
    return bitmap;
}

// Mean absolute difference of the green channel over the rectangle [x0, x1) x [y0, y1).
inline double meanDifference(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    int64_t n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.w + x) * 3 + 1;
            sum += std::fabs(static_cast<double>(a.px[i]) - static_cast<double>(b.px[i]));
            ++n;
        }
    return n ? sum / static_cast<double>(n) : 0.0;
}

} // namespace align_test
