// Point operators of the colour family: colour temperature, time of day,
// brightness/contrast/gamma and hue/saturation/value. Each works on one pixel at a
// time and weights its change by a mask curve over the pixel's luminance.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/color/color_fronts.h"
#include "engine/operators/color/color_window.h"
#include "engine/operators/mp_frame.h"

#include <cmath>

namespace {

// Turns slider values into a small operator struct and shared lookup tables, then runs that
// operator over the picture pixel by pixel. Each front takes the engine lock, fills the tables its
// operator reads and hands the operator to runPoint, which passes on the plain and layered row
// workers for that type. The tables are globals, so they have to be complete before runPoint
// starts, and the lock has to last until it returns. The two light-driven operators mix in
// integers through LightCorrection; the other two mix in floats on the 0..1 scale.
struct Empty {};

// ---------------------------------------------------------------- colour temperature
// Channel factors in 14-bit fixed point against the colour of the light: each channel
// is multiplied by 1 + (mean of the light) - (its share of the light).
struct LightCorrection {
    int32_t wr = 0, wg = 0, wb = 0;
    // 16384 stands for a factor of 1, so an operator whose set() has not run leaves the channels
    // unscaled.
    int32_t k[3] = {16384, 16384, 16384};

    // A light of (1.0, 0.8, 0.6) has the mean 0.8, so k becomes 13107, 16384 and 19661: red is
    // multiplied by about 0.8, green is kept and blue is multiplied by about 1.2. A grey or black
    // light gives 16384 three times and changes nothing.
    void set(const MP_Params& p, float rT, float gT, float bT)
    {
        // A temperature slider below its start gives no light colour (the power and
        // logarithm of a negative temperature): such a light counts as black.
        rT = MP_clampUnit(rT);
        gT = MP_clampUnit(gT);
        bT = MP_clampUnit(bT);
        wr = static_cast<int32_t>(p.lumr * 16384.0f);
        wg = static_cast<int32_t>(p.lumg * 16384.0f);
        wb = static_cast<int32_t>(p.lumb * 16384.0f);
        const int32_t A = static_cast<int32_t>(16384.0f * ((rT + gT + bT) / 3.0f));
        k[0] = A - static_cast<int32_t>(16384.0f * rT) + 16384;
        k[1] = A - static_cast<int32_t>(16384.0f * gT) + 16384;
        k[2] = A - static_cast<int32_t>(16384.0f * bT) + 16384;
    }
    int lum(int r, int g, int b) const
    {
        // Three products of a 16-bit value and a 14-bit weight can add up past 32 bits, hence the
        // 64-bit sum. The clamp below keeps the result usable as an index when the weights are
        // negative or sum to more than 1.
        const int64_t l = (static_cast<int64_t>(r) * wr + static_cast<int64_t>(g) * wg + static_cast<int64_t>(b) * wb) >> 14;
        return l < 0 ? 0 : (l > 65535 ? 65535 : static_cast<int>(l));
    }
    int scaled(int c, int channel) const
    {
        // A factor above 16384 can lift a bright value out of range: 60000 with 19661 gives 72000,
        // which is held at 65535. DaytimeOp uses the result as a table index, so the bound matters
        // there too.
        const int64_t n = (static_cast<int64_t>(c) * k[channel]) >> 14;
        return n < 0 ? 0 : (n > 65535 ? 65535 : static_cast<int>(n));
    }
};

// The mask curve of spline row 'row' as 15-bit integers (a full mask is 32767).
void MP_calcMaskIntLUT(TaskFuncParams t)
{
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        g_SharedIntTable[i] = static_cast<int32_t>(MP_MaskTable[i] * 32767.0f);
}

// Two steps in a fixed order: the spline fills MP_MaskTable, then the table pass converts it into
// g_SharedIntTable. The job stays empty because the task reads nothing but its band limits and the
// global table.
void fillMaskInt(MP_Params* params, int row)
{
    mpf::fillSplineTable(params, row, MP_MaskTable);
    mpf::FrameJob job;
    mpf::runTablePass(MP_calcMaskIntLUT, job);
}

struct TemperatureOp {
    LightCorrection light;
    using Row = Empty;
    Row row(int) const { return {}; }
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        // The mask comes from the luminance of the unchanged pixel, so one mask value serves the
        // three channels.
        const int m = g_SharedIntTable[light.lum(px[0], px[1], px[2])];
        for (int c = 0; c < 3; ++c) {
            const int v = px[c];
            // The two weights sum to 32767, just under the 32768 that the shift divides by, so the
            // mix cannot exceed the larger of its two inputs and fits 16 bits.
            out[c] = static_cast<uint16_t>((static_cast<int64_t>(32767 - m) * v +
                                            static_cast<int64_t>(m) * light.scaled(v, c)) >> 15);
        }
    }
    // Runs the integer rule and converts its result, so both output routes give the same colour.
    MP_RGBf effect(const Row& r, int x, int y, const uint16_t* px) const
    {
        uint16_t o[3];
        effect16(r, x, y, px, o);
        return mpf::unitPixel(o);
    }
};

// ---------------------------------------------------------------- time of day
constexpr float kHourPosition[25] = {0.25f, 0.25f, 0.26f, 0.28f, 0.32f,  0.38f,  0.43f, 0.42f, 0.41f,
                                     0.38f, 0.36f, 0.3538f, 0.3538f, 0.36f, 0.38f, 0.41f, 0.43f, 0.45f,
                                     0.35f, 0.31f, 0.28f, 0.26f, 0.25f, 0.25f, 0.25f};
// One entry per hour from 0 to 24. The 25th is needed as the right-hand neighbour when hour 23 is
// interpolated.
constexpr float kHourBrightness[25] = {0.0f,  0.08f, 0.15f, 0.3f,  0.55f, 0.7f,  0.8f,  0.86f, 0.92f,
                                       0.95f, 0.98f, 1.01f, 1.0f,  0.98f, 0.95f, 0.91f, 0.86f, 0.8f,
                                       0.7f,  0.55f, 0.3f,  0.15f, 0.08f, 0.0f,  0.0f};

// Exposure curve (float, 16-bit scale) and brightness curve (16-bit integers).
void MP_calcDaytimeLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const float E = j.value;
    const float G = j.scale;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        g_SharedIntTable[i] = static_cast<int32_t>(MP_MaskTable[i] * 32767.0f);
        const float x = static_cast<float>(i) / 65535.0f;
        // An exponent above 1 darkens the midtones and one below 1 brightens them, while 0 and
        // 65535 stay in place for a positive exponent. The comparison form also sends a NaN to
        // 65535 before the integer conversion.
        const float g = std::pow(x, G) * 65535.0f;
        g_SharedIntTable2[i] = static_cast<int32_t>(g < 65535.0f ? g : 65535.0f);
        const float e = std::pow(x, E) * 65535.0f;
        MP_SharedTable[i] = e < 65535.0f ? e : 65535.0f;
    }
}

struct DaytimeOp {
    LightCorrection light;
    using Row = Empty;
    Row row(int) const { return {}; }
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        // Exposure comes first, and the luminance below is taken from the exposed values, not from
        // the source pixel.
        int e[3];
        for (int c = 0; c < 3; ++c)
            e[c] = static_cast<int>(MP_SharedTable[px[c]]);
        const int m = g_SharedIntTable[light.lum(e[0], e[1], e[2])];
        for (int c = 0; c < 3; ++c) {
            // The light factor is applied before the brightness curve. The mix then runs between
            // that result and the exposed value, so a mask of 0 still leaves the exposure change
            // in the pixel.
            const int g = g_SharedIntTable2[light.scaled(e[c], c)];
            out[c] = static_cast<uint16_t>((static_cast<int64_t>(g) * m + static_cast<int64_t>(32767 - m) * e[c]) >> 15);
        }
    }
    MP_RGBf effect(const Row& r, int x, int y, const uint16_t* px) const
    {
        uint16_t o[3];
        effect16(r, x, y, px, o);
        return mpf::unitPixel(o);
    }
};

// ---------------------------------------------------------------- brightness, contrast, gamma
struct BasicToolsOp {
    // br is added and ct multiplies around mid-grey; 0 and 1 are their neutral values.
    float br = 0.0f, ct = 1.0f;
    float lum[3] = {};
    // With a mask curve of one value everywhere a channel's result depends on the
    // channel alone: the plain worker then reads it from this table (the same
    // single-precision steps, evaluated once per 16-bit value).
    const uint16_t* direct = nullptr;
    using Row = Empty;
    Row row(int) const { return {}; }
    // The mask enters twice, once in the value looked up and once in the final mix. With m = 0 the
    // channel comes back unchanged. With m = 1, c = 0.5, br = 0.2 and ct = 1.5, c1 is 0.7 and c2
    // is 0.2 * 1.5 + 0.5 = 0.8, and the result is the table value at 0.8.
    float channel(float c, float m) const
    {
        const float k = 1.0f - m;
        const float c1 = c + m * br;
        const float c2 = MP_clampUnit(m * ((c1 - 0.5f) * ct + 0.5f) + k * c);
        return m * MP_SharedTable[colorop::nearestIndex(c2)] + k * c;
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const float c[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        const float L = c[0] * lum[0] + c[1] * lum[1] + c[2] * lum[2];
        // The mask depends on the whole pixel, which is why a channel cannot be looked up by
        // itself unless the mask curve is constant.
        const float m = MP_GradationTable[colorop::unitIndex(L)];
        return {channel(c[0], m), channel(c[1], m), channel(c[2], m)};
    }
    void row16(const Row& r, int y, const uint16_t* s, uint16_t* d, int width) const
    {
        if (direct) {
            // One table serves the three channels, so the row is treated as 3 * width independent
            // values.
            for (int i = 0; i < 3 * width; ++i)
                d[i] = direct[s[i]];
            return;
        }
        for (int x = 0; x < width; ++x) {
            const MP_RGBf e = effect(r, x, y, s + 3 * x);
            mpf::store(d + 3 * x, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
        }
    }
};

// Carried to the table task through FrameJob::op. It points at the front's local operator, so the
// table pass has to end before that front goes on.
struct DirectTableJob {
    const BasicToolsOp* op;
    uint16_t* table;
    float m;
};

void MP_calcBasicToolsDirectLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const auto& job = *static_cast<const DirectTableJob*>(j.op);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        job.table[i] = mpf::to16(MP_clampUnit(job.op->channel(mpf::unit(static_cast<uint16_t>(i)), job.m)));
}

// ---------------------------------------------------------------- hue, saturation, value
struct HSLOp {
    // dh is in degrees; ds and dv are offsets on the 0..1 scale of saturation and value.
    float dh = 0.0f, ds = 0.0f, dv = 0.0f;
    float lum[3] = {};
    using Row = Empty;
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float L = c.r * lum[0] + c.g * lum[1] + c.b * lum[2];
        const float mx = std::fmax(std::fmax(c.r, c.g), c.b);
        const float mn = std::fmin(std::fmin(c.r, c.g), c.b);
        float d = mx - mn;
        if (!(d > 0.0f))
            d = 0.001f;
        float h = 0.0f, s = 0.0f, v = mx;
        if (mx == 0.0f) {
            v = 0.0f;
        } else {
            // For (0.2, 0.6, 0.4) the spread is 0.4 and s is 0.667; green is largest, so h = 2 +
            // 0.2 / 0.4 = 2.5, or 150 degrees. When red is largest and blue exceeds green the hue
            // is negative, and 360 is added.
            s = d / mx;
            if (c.r == mx)
                h = (c.g - c.b) / d;
            else if (c.g == mx)
                h = 2.0f + (c.b - c.r) / d;
            else
                h = 4.0f + (c.r - c.g) / d;
            h = h * 60.0f;
            if (h < 0.0f)
                h += 360.0f;
        }
        v = MP_clampUnit(v + dv);
        s = s + ds;
        // The negated test also catches a NaN, which ends up at the lower bound.
        s = !(s > 0.001f) ? 0.001f : (s > 1.0f ? 1.0f : s);
        h = h + dh;
        // One correction each way is enough for a hue slider within 0..1, where dh stays between
        // -180 and 180.
        if (h < 0.0f)
            h += 360.0f;
        if (h >= 360.0f)
            h -= 360.0f;
        // Starting from the source colour is what lets the default case below leave the pixel as
        // it was.
        MP_RGBf n = c;
        const float hh = h * (1.0f / 60.0f);
        const float fl = std::floor(hh);
        const float f = hh - fl;
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        // A hue turned past a whole turn more than once stays outside 0..360: the
        // pixel keeps its colour (and no out-of-range value reaches the conversion).
        const int i = fl >= 0.0f && fl < 6.0f ? static_cast<int>(fl) : -1;
        // Each case is one 60-degree sector. The example at 150 degrees has hh = 2.5, so case 2
        // returns p = 0.2, v = 0.6 and t = 0.4, the original colour when no slider is moved.
        switch (i) {
        case 0: n = {v, t, p}; break;
        case 1: n = {q, v, p}; break;
        case 2: n = {p, v, t}; break;
        case 3: n = {p, q, v}; break;
        case 4: n = {t, p, v}; break;
        case 5: n = {v, p, q}; break;
        default: break;
        }
        const float m = MP_GradationTable[colorop::unitIndex(L)];
        const float k = 1.0f - m;
        return {m * n.r + k * c.r, m * n.g + k * c.g, m * n.b + k * c.b};
    }
};

// Holds the part that does not depend on the operator type, so the template below only adds the
// two worker instantiations.
MP_Result runPoint(int width, int height, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* params,
                   int combo, int geometry, const void* op, MP_TaskFunc plain, MP_TaskFunc layered)
{
    mpf::FrontSpec front;
    front.comboRow = combo;
    front.geometryRow = geometry;
    front.progressEvery = 8;
    return mpf::runFrontPass(width, height, src, dst, dstBpp, params, front, op, plain, layered);
}

template <class Op>
MP_Result runPoint(int width, int height, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* params,
                   int combo, int geometry, const Op& op)
{
    // The operator is passed by address and has to outlive the pass; the fronts keep it on their
    // own stack until this returns.
    return runPoint(width, height, src, dst, dstBpp, params, combo, geometry, &op, &mpf::plainRows<Op>,
                    &mpf::layerRows<Op>);
}

} // namespace

void MP_calcDaytimeLight(float slider, float* G, float* kelvin)
{
    // Slider values from outside 0..1 would index past the 25-hour tables.
    const float s = !(slider > 0.0f) ? 0.0f : (slider > 1.0f ? 1.0f : slider);
    // The factor 0.9999 keeps a full slider at 23.9976, so the hour is at most 23 and i + 1 stays
    // inside the tables.
    const float h = s * 24.0f * 0.9999f;
    int i = static_cast<int>(h);
    i = i > 23 ? 23 : i;
    const float f = h - static_cast<float>(i);
    const float b = f * kHourBrightness[i + 1] + (1.0f - f) * kHourBrightness[i];
    float g = (1.0f - b * 0.5f) * 1.99f + 0.005f;
    // Squaring widens the dark end without a jump, since 1 squared is 1. Slider 0 gives b = 0 and
    // g = 1.995, squared to about 3.98; slider 0.5 gives g just under 1 and a light of about 6484
    // kelvin.
    if (g >= 1.0f)
        g = g * g;
    const float q = f * kHourPosition[i + 1] + (1.0f - f) * kHourPosition[i];
    *G = g;
    *kelvin = q * 15500.0f + 1000.0f;
}

MP_Result MP_calcPixelColorTemperature(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                       int dstBpp, MP_Params* params)
{
    // Held across both the table fill and the pixel pass, because another front writing the same
    // global tables in between would change this picture.
    MP_EngineLock lock;
    // A slider from 0 to 1 spans 1000 to 16500 kelvin.
    const float T = params->p[0][0] * 15500.0f + 1000.0f;
    float rT, gT, bT;
    GetRGBFromTemperatur(T, &rT, &gT, &bT);
    TemperatureOp op;
    op.light.set(*params, rT, gT, bT);
    fillMaskInt(params, 1);
    return runPoint(width, height, source, destination, dstBpp, params, 2, 3, op);
}

MP_Result MP_calcPixelDaytime(int width, int height, const uint16_t* source, uint16_t* destination, int,
                              int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    float G, K;
    MP_calcDaytimeLight(params->p[0][0], &G, &K);
    float rT, gT, bT;
    GetRGBFromTemperatur(K, &rT, &gT, &bT);
    DaytimeOp op;
    op.light.set(*params, rT, gT, bT);
    // Pictures under 4 pixels a side give the average no samples: no exposure change.
    float E = 1.0f;
    if (width >= 4 && height >= 4) {
        const float a = MP_UI_GetAverageLuminance(static_cast<float>(width), static_cast<float>(height), source);
        // An average of 0.5 gives the neutral exponent 1. A darker picture at 0.3 gets 0.66 and is
        // brightened; a brighter one at 0.7 gets 1.34 and is darkened.
        E = (a - 0.5f) * 1.7f + 1.0f;
    }
    // The pass below reads MP_MaskTable, so the spline has to be filled first.
    mpf::fillSplineTable(params, 1, MP_MaskTable);
    mpf::FrameJob job;
    job.value = E;
    job.scale = G;
    mpf::runTablePass(MP_calcDaytimeLUT, job);
    return runPoint(width, height, source, destination, dstBpp, params, 2, 3, op);
}

MP_Result MP_calcPixelBasicTools(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    const auto& p = params->p;
    BasicToolsOp op;
    op.br = (p[0][0] - 0.5f) * 2.0f;
    op.ct = p[1][0] * 2.0f;
    // Slider 0.5 gives exactly the neutral 1, slider 1 gives 0.005, and slider 0 gives 1.995,
    // which the next line squares to about 3.98.
    const float g0 = (1.0f - p[2][0]) * 1.99f + 0.005f;
    const float g = g0 >= 1.0f ? g0 * g0 : g0;
    op.lum[0] = params->lumr;
    op.lum[1] = params->lumg;
    op.lum[2] = params->lumb;
    mpf::fillGammaTable(g);
    mpf::fillSplineTable(params, 3, MP_GradationTable);
    bool flat = true;
    // The comparison is exact: a single differing entry means the mask varies with luminance and
    // the table shortcut does not apply.
    for (int i = 1; i < MP_TABLE_SIZE && flat; ++i)
        flat = MP_GradationTable[i] == MP_GradationTable[0];
    // 65,536 values, built only for pictures with more pixels than that, in the
    // engine scratch buffer (without it the per-pixel rule runs).
    auto* direct = flat && static_cast<int64_t>(width) * height > MP_TABLE_SIZE
                       ? static_cast<uint16_t*>(MP_UI_GetTempBuffer(MP_TABLE_SIZE * sizeof(uint16_t)))
                       : nullptr;
    if (direct) {
        DirectTableJob tableJob{&op, direct, MP_GradationTable[0]};
        mpf::FrameJob job;
        job.op = &tableJob;
        mpf::runTablePass(MP_calcBasicToolsDirectLUT, job);
        // Set after the table pass, so row16 does not see the pointer before the entries exist.
        op.direct = direct;
    }
    return runPoint(width, height, source, destination, dstBpp, params, 4, 5, op);
}

MP_Result MP_calcPixelHSL(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                          MP_Params* params)
{
    MP_EngineLock lock;
    const auto& p = params->p;
    HSLOp op;
    const float turn = p[0][0] - 0.5f;
    // Slider 0.5 means no turn; the ends turn the hue by half a circle either way.
    op.dh = static_cast<float>(static_cast<double>(turn) * 360.0);
    op.ds = p[1][0] * 2.0f - 1.0f;
    op.dv = p[2][0] * 2.0f - 1.0f;
    op.lum[0] = params->lumr;
    op.lum[1] = params->lumg;
    op.lum[2] = params->lumb;
    mpf::fillSplineTable(params, 3, MP_GradationTable);
    return runPoint(width, height, source, destination, dstBpp, params, 4, 5, op);
}
