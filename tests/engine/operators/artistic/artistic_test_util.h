#pragma once
// Helpers of the artistic operator tests: runs with the kernel outline set up as
// the caller does, and small straightforward pieces the references share.

#include "engine/core/mp_spline.h"
#include "engine/core/mp_types.h"
#include "tests/engine/operators/operator_test_util.h"

namespace arttest {

using optest::Picture;

// A run through the processor dispatcher with the outline half widths of radius
// R filled as the kernel caller fills them.
inline Picture runWith(const char* kernel, int w, int h, const Picture& src, MP_Params p, int outlineRadius = -1)
{
    if (outlineRadius >= 0)
        MP_calcKernelWidths(outlineRadius, &p);
    Picture dst(src.size(), 7);
    EXPECT_EQ(MP_calcKernelCPU(kernel, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
    return dst;
}

inline MP_RGBf px(const Picture& p, int w, int x, int y)
{
    const uint16_t* s = optest::at(p, w, x, y);
    return {optest::unit(s[0]), optest::unit(s[1]), optest::unit(s[2])};
}

inline void put(Picture& p, int w, int x, int y, MP_RGBf c)
{
    uint16_t* d = p.data() + (static_cast<size_t>(y) * w + x) * 3;
    d[0] = optest::to16(c.r);
    d[1] = optest::to16(c.g);
    d[2] = optest::to16(c.b);
}

// Expects equal pictures, naming the first differing sample.
inline void expectSame(const Picture& got, const Picture& want, int w, int tolerance = 0)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const int d = std::abs(static_cast<int>(got[i]) - static_cast<int>(want[i]));
        if (d > tolerance) {
            const size_t pix = i / 3;
            FAIL() << "pixel (" << pix % w << ", " << pix / w << ") channel " << i % 3 << ": got " << got[i]
                   << " want " << want[i];
        }
    }
}

// The HSV hue turn written out as the rules read.
inline MP_RGBf hsvRef(MP_RGBf c, float S, float ds, float sMin)
{
    float mx = std::max(std::max(c.r, c.g), c.b), mn = std::min(std::min(c.r, c.g), c.b);
    float delta = mx - mn;
    if (delta <= 0.0f)
        delta = 0.001f;
    float h = 0, s = 0, v = 0;
    if (mx != 0.0f) {
        s = delta / mx;
        if (mx == c.r)
            h = (c.g - c.b) / delta;
        else if (mx == c.g)
            h = 2.0f + (c.b - c.r) / delta;
        else
            h = 4.0f + (c.r - c.g) / delta;
        h *= 60.0f;
        if (h < 0.0f)
            h += 360.0f;
        v = mx;
    }
    v = std::clamp(v, 0.0f, 1.0f);
    s = std::clamp(s + ds, sMin, 1.0f);
    h += S;
    while (h < 0.0f)
        h += 360.0f;
    while (h >= 360.0f)
        h -= 360.0f;
    const float h6 = h * (1.0f / 60.0f);
    int i = static_cast<int>(std::floor(h6));
    const float f = h6 - static_cast<float>(i);
    if (i > 5)
        i = 0;
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const MP_RGBf out[6] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return out[i];
}

// A curve row as the engine's table holds it, value at index i.
inline std::vector<float> curveTable(const MP_Params& p, int row)
{
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    std::vector<float> t(65536);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

} // namespace arttest
