#pragma once
// Shared helpers of the curve operator tests: the expected picture of a point
// operator from its effect colour, on the plain road or the layered road.

#include "tests/engine/operators/operator_test_util.h"

#include <functional>
#include <string>

namespace cvtest {

using namespace optest;

using Effect = std::function<MP_RGBf(const uint16_t* px, int x, int y)>;
// The plain road's own 16-bit result, where an operator has one.
using Plain16 = std::function<void(const uint16_t* px, int x, int y, uint16_t* out)>;

// The picture the front should write: plain road (clamped effect or the operator's
// own 16-bit values) unless the combo row sets a mode or an opacity below 100 %, or
// the geometry row holds a set.
inline Picture expected(const Picture& src, int w, int h, const MP_Params& p, int comboRow, int geometryRow,
                        const Effect& effect, const Plain16& plain16 = nullptr)
{
    Picture out(src.size());
    const int mode = p.p[comboRow][0] > 0.0f && p.p[comboRow][0] < 43.0f ? static_cast<int>(p.p[comboRow][0]) : 0;
    const float opacity = p.p[comboRow][1] * 0.01f;
    const std::vector<float> g = geometryWeights(p, geometryRow, w, h);
    MP_Params q = p;
    MP_calcGeometryPrepare(w, h, geometryRow, &q);
    const bool layeredRoad = mode > 0 || opacity < 1.0f || q.geometry_needed != 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const uint16_t* px = src.data() + i;
            uint16_t* d = out.data() + i;
            if (!layeredRoad) {
                if (plain16) {
                    plain16(px, x, y, d);
                } else {
                    const MP_RGBf e = effect(px, x, y);
                    d[0] = to16(e.r);
                    d[1] = to16(e.g);
                    d[2] = to16(e.b);
                }
                continue;
            }
            const float wgt = g[static_cast<size_t>(y) * w + x];
            const MP_RGBf c0 = {unit(px[0]), unit(px[1]), unit(px[2])};
            if (!(wgt > 0.0f)) {
                d[0] = to16(c0.r);
                d[1] = to16(c0.g);
                d[2] = to16(c0.b);
                continue;
            }
            const MP_RGBf v = layered(c0, effect(px, x, y), mode, opacity, wgt);
            d[0] = to16(v.r);
            d[1] = to16(v.g);
            d[2] = to16(v.b);
        }
    return out;
}

inline void expectSame(const Picture& got, const Picture& want, const std::string& label)
{
    ASSERT_EQ(got.size(), want.size());
    int mismatches = 0;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && mismatches++ < 3)
            ADD_FAILURE() << label << ": pixel " << i / 3 << " channel " << i % 3 << " front " << got[i]
                          << " reference " << want[i];
    EXPECT_EQ(mismatches, 0) << label;
}

// A test picture of random samples with black, white, grey and primaries in its
// first pixels.
inline Picture testPicture(int w, int h, uint32_t seed)
{
    Picture pic = randomPicture(w, h, seed);
    const uint16_t special[][3] = {{0, 0, 0},         {65535, 65535, 65535}, {32767, 32767, 32767}, {65535, 0, 0},
                                   {0, 65535, 0},     {0, 0, 65535},         {65535, 65535, 0},     {1, 0, 0},
                                   {40000, 20000, 100}, {100, 200, 65000}};
    for (size_t k = 0; k < sizeof(special) / sizeof(special[0]) && 3 * k + 2 < pic.size(); ++k)
        for (int c = 0; c < 3; ++c)
            pic[3 * k + c] = special[k][c];
    return pic;
}

inline int clampIndex(float v)
{
    const float s = 65535.0f * v;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : static_cast<int>(s));
}

} // namespace cvtest
