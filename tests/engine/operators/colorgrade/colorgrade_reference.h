#pragma once
// Straightforward per-pixel computations of the colour grading operators, written
// from their rules one step after the other, for the tests to compare the fronts
// with. Tables are filled here the plain way (one loop, no tasks).

#include "engine/core/mp_blend.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_spline.h"
#include "engine/core/mp_types.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace cgref {

constexpr float k = 1.0f / 65535.0f;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint16_t> px;
    uint16_t* at(int x, int y) { return px.data() + 3 * (static_cast<size_t>(y) * w + x); }
    const uint16_t* at(int x, int y) const { return px.data() + 3 * (static_cast<size_t>(y) * w + x); }
};

// A picture of engine random numbers, with black, white, greys and primaries in
// its first pixels.
inline Picture randomPicture(int w, int h, int seed)
{
    Picture p{w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h * 3)};
    MP_UI_SetRandomSeed(seed);
    for (auto& v : p.px)
        v = static_cast<uint16_t>(((MP_Random() << 1) ^ (MP_Random() & 1)) & 0xFFFF);
    const uint16_t special[][3] = {{0, 0, 0},         {65535, 65535, 65535}, {32768, 32768, 32768}, {65535, 0, 0},
                                   {0, 65535, 0},     {0, 0, 65535},         {65535, 65535, 0},     {0, 65535, 65535},
                                   {65535, 0, 65535}, {1, 0, 0},             {40000, 20000, 100},   {100, 200, 65000},
                                   {65534, 65534, 65534}, {100, 100, 100},   {20000, 20000, 20001}};
    for (size_t i = 0; i < sizeof(special) / sizeof(special[0]) && i < static_cast<size_t>(w) * h; ++i)
        std::memcpy(p.px.data() + 3 * i, special[i], 6);
    return p;
}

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
    return p;
}

inline void setCurve(MP_Params& p, int row, std::initializer_list<float> ys)
{
    int i = 0;
    for (float y : ys) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = y;
        ++i;
    }
}

// Runs a kernel through the processor dispatcher on a copy of 'in'.
inline Picture run(const char* kernel, const Picture& in, MP_Params p, MP_Result* result = nullptr)
{
    Picture out = in;
    const MP_Result r = MP_calcKernelCPU(kernel, in.w, in.h, in.px.data(), out.px.data(), 6, 6, &p, -1, 0.0f, 1.0f);
    if (result)
        *result = r;
    return out;
}

inline uint16_t to16(float v) { return static_cast<uint16_t>(static_cast<int>(static_cast<double>(v) * 65535.0)); }
inline float clampUnit(float v) { return v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f); }
inline uint16_t clampTrunc16(float v) { return static_cast<uint16_t>(v > 65535.0f ? 65535 : (v > 0.0f ? static_cast<int>(v) : 0)); }
inline int idx(float v65535)
{
    return v65535 >= 65535.0f ? 65535 : (v65535 > 0.0f ? static_cast<int>(v65535) : 0);
}

// A whole operator: the layer rows, an optional table fill, the plain pixel rule
// (16-bit out) and the effect colour for the layered road with its base colour.
struct Operator {
    int comboRow = 0, geometryRow = 0;
    std::function<void(const MP_Params&, const Picture&)> tables;
    std::function<void(const MP_Params&, const uint16_t* px, int x, int y, uint16_t* out)> plain;
    std::function<MP_RGBf(const MP_Params&, const uint16_t* px, int x, int y)> effect;
    std::function<MP_RGBf(const uint16_t* px)> base; // null: the pixel itself
};

// The whole reference picture: plain rule when no layer setting is active, else
// blend, opacity and geometry weight of the prepared record.
inline Picture reference(const Operator& op, const Picture& in, MP_Params p)
{
    if (op.tables)
        op.tables(p, in);
    MP_calcGeometryPrepare(in.w, in.h, op.geometryRow, &p);
    const float m = p.p[op.comboRow][0];
    const int mode = m > 0.0f && m < 43.0f ? static_cast<int>(m) : 0;
    const float opacity = p.p[op.comboRow][1] * 0.01f;
    const bool geometry = p.geometry_needed != 0;
    Picture out = in;
    for (int y = 0; y < in.h; ++y) {
        for (int x = 0; x < in.w; ++x) {
            const uint16_t* s = in.at(x, y);
            uint16_t* d = out.at(x, y);
            if (!(mode > 0 || opacity < 1.0f || geometry)) {
                op.plain(p, s, x, y, d);
                continue;
            }
            const MP_RGBf c0 = op.base ? op.base(s) : MP_RGBf{s[0] * k, s[1] * k, s[2] * k};
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, in.w, in.h, op.geometryRow, &p) : 1.0f;
            MP_RGBf c = c0;
            if (g > 0.0f) {
                c = MP_calcLayerMethodOpacity(c0, op.effect(p, s, x, y), mode, opacity);
                if (g < 1.0f)
                    c = {g * c.r + (1.0f - g) * c0.r, g * c.g + (1.0f - g) * c0.g, g * c.b + (1.0f - g) * c0.b};
            }
            d[0] = to16(c.r);
            d[1] = to16(c.g);
            d[2] = to16(c.b);
        }
    }
    return out;
}

// A geometry set on 'row' that covers part of the picture softly.
inline void setGeometry(MP_Params& p, int row)
{
    const float set[8] = {1, 0.45f, 0.4f, 0.3f, 0.6f, 0.9f, 0.55f, 0.5f};
    for (int i = 0; i < 8; ++i)
        p.p[row][i] = set[i];
}

} // namespace cgref
