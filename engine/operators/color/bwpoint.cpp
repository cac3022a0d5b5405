// Black and white point stretch: every channel value at or below the black point
// becomes 0, at or above the white point 65535, linear between, through one
// 65,536-entry table per channel pair. The four fronts differ only in where the
// points come from.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/color/color_fronts.h"
#include "engine/operators/mp_frame.h"

namespace {

struct Empty {};

struct StretchJob {
    uint16_t* table = nullptr; // the table the table tasks fill
};

// Entry i from the record's lummin (black) and lummax (white), all in single
// precision; the 16-bit value is taken as the frame writes every sample.
void MP_calcBWPointLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MP_Params& p = *j.params;
    uint16_t* table = static_cast<const StretchJob*>(j.op)->table;
    const float d = p.lummax - p.lummin;
    const float s = d > 0.0f ? 1.0f / d : 1.0f;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const float v = s * (static_cast<float>(i) * mpf::kInv65535 - p.lummin);
        table[i] = mpf::to16(MP_clampUnit(v));
    }
}

void fillStretch(MP_Params* params, uint16_t* table)
{
    StretchJob stretch{table};
    mpf::FrameJob job;
    job.params = params;
    job.op = &stretch;
    mpf::runTablePass(MP_calcBWPointLUT, job);
}

// tables[0..2]: the tables of R, G and B (the same table three times for the
// single-pair fronts).
struct StretchOp {
    const uint16_t* tables[3] = {};
    using Row = Empty;
    Row row(int) const { return {}; }
    void row16(const Row&, int, const uint16_t* s, uint16_t* d, int width) const
    {
        const uint16_t* tr = tables[0];
        const uint16_t* tg = tables[1];
        const uint16_t* tb = tables[2];
        for (int x = 0; x < width; ++x) {
            const uint16_t r = s[3 * x], g = s[3 * x + 1], b = s[3 * x + 2];
            d[3 * x] = tr[r];
            d[3 * x + 1] = tg[g];
            d[3 * x + 2] = tb[b];
        }
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        return {mpf::unit(tables[0][px[0]]), mpf::unit(tables[1][px[1]]), mpf::unit(tables[2][px[2]])};
    }
};

struct Pair {
    float black;
    float white;
};

inline Pair sliderPair(const MP_Params& p, int blackRow)
{
    return {p.p[blackRow][0] * 0.499f, p.p[blackRow + 1][0] * 0.499f + 0.501f};
}

// pairs == nullptr: the points already in lummin/lummax; otherwise 'count' pairs
// stored in the record before each table pass. combo < 0: the plain worker only.
MP_Result runStretch(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                     const Pair* pairs, int count, int combo, int geometry)
{
    MP_EngineLock lock;
    const int tables = pairs ? count : 1;
    auto* table = static_cast<uint16_t*>(MP_UI_GetTempBuffer(static_cast<uint64_t>(tables) * MP_TABLE_SIZE * 2));
    if (!table)
        return MP_OUTOFMEMORY;
    if (geometry >= 0 && MP_calcGeometryPrepare(width, height, geometry, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    for (int k = 0; k < tables; ++k) {
        if (pairs) {
            params->lummin = pairs[k].black;
            params->lummax = pairs[k].white;
        }
        fillStretch(params, table + static_cast<size_t>(k) * MP_TABLE_SIZE);
    }
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    StretchOp op;
    for (int c = 0; c < 3; ++c)
        op.tables[c] = table + static_cast<size_t>(tables == 3 ? c : 0) * MP_TABLE_SIZE;

    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = src;
    job.base = src;
    job.out = dst;
    job.params = params;
    job.op = &op;
    job.layer = combo >= 0 ? mpf::readLayer(*params, combo, geometry) : mpf::Layer{};
    // T bands over the whole height, no waves, no progress; each pixel is read
    // before it is written, so the stretch also runs in place.
    mpf::runPrePass(job.layer.layered() ? &mpf::layerRows<StretchOp> : &mpf::plainRows<StretchOp>, job);
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelbwpoint(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                              MP_Params* params)
{
    return runStretch(width, height, source, destination, params, nullptr, 0, -1, -1);
}

MP_Result MP_calcPixelautomaticbwpoint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                       int, MP_Params* params)
{
    return runStretch(width, height, source, destination, params, nullptr, 0, 0, 1);
}

MP_Result MP_calcPixelmanualbwpoint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int, MP_Params* params)
{
    const Pair pair = sliderPair(*params, 0);
    return runStretch(width, height, source, destination, params, &pair, 1, 2, 3);
}

MP_Result MP_calcPixelManualRGBpoint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int, MP_Params* params)
{
    const Pair pairs[3] = {sliderPair(*params, 0), sliderPair(*params, 2), sliderPair(*params, 4)};
    return runStretch(width, height, source, destination, params, pairs, 3, 6, 7);
}
