// RAW geometry correction: lens distortion, perspective, rotation, zoom, aspect and
// shift in one inverse mapping, with an automatic zoom that enlarges the picture
// just enough for no empty border to show.

#include "engine/operators/prep/mp_prep.h"
#include "engine/operators/prep/prep_internal.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_samplers.h"

#include <cmath>
#include <cstring>

using namespace prep;

namespace {

// Builds the picture by inverse mapping: RawGeometryOp::map gives each destination pixel a source
// position, which is sampled bilinearly, or painted black when inside() rejects it.
// MP_calcPixelRAWGeometry turns the parameter rows into one RawGeometryOp shared by all tasks,
// which write nothing through it but their counter slots. With automatic zoom on, 20 trial zooms
// are first tested on the picture's border, and the picture pass then runs with the zoom found.
// The result goes to a scratch buffer and is copied to the destination last.
constexpr float kPi = 3.1415927f;
// The band count is capped to this, so slot b - 1 stays inside the counter array.
constexpr int kCounterSlots = 64;

struct RawGeometryOp {
    int width = 0, height = 0;
    float L = 0.5f;       // lens distortion, 0.5 = none
    float sv = 0.0f;      // vertical perspective
    float sh = 0.0f;      // horizontal perspective
    float rho = 0.0f;     // rotation angle
    float zoom = 1.0f;
    float aspect = 0.0f;
    float sx = 0.0f, sy = 0.0f;
    float cx = 0.0f, cy = 0.0f;
    // Lens depth, lens gain and 1 / shorter side; the depth is in units of the shorter side.
    float dz = 10.0f, k = 1.0f, s = 1.0f;
    int* counters = nullptr;

    // The source position of destination pixel (x, y), in single precision.
    void map(int xi, int yi, float& tx, float& ty) const
    {
        const float x = static_cast<float>(xi), y = static_cast<float>(yi);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // The exact compare keeps the neutral lens a true identity, with no rounding from the
        // square root.
        if (L == 0.5f) {
            tx = x;
            ty = y;
        } else {
            const float dx = (x - cx) * s, dy = (y - cy) * s;
            const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Above 0.5 the factor falls with distance from (cx, cy), below 0.5 it grows; it
            // scales about the picture's middle, not about (cx, cy).
            float alpha = L > 0.5f ? dz / len : len / dz;
            alpha = alpha * k;
            tx = w / 2.0f + (x - w / 2.0f) * alpha;
            ty = h / 2.0f + (y - h / 2.0f) * alpha;
        }
        // Strong perspective can bring the logarithm's argument to 0 or below; the position is
        // then infinite or not a number.
        float m = std::log((ty - cy) * sv / h + 1.0f);
        const float x3 = tx - m * (tx - cx);
        const float y3 = ty - m * (ty - cy);
        m = std::log((x3 - cx) * sh / w + 1.0f);
        const float dxr = x3 - m * (x3 - cx) - cx;
        const float dyr = y3 - m * (y3 - cy) - cy;
        // The 0.9995 pulls positions slightly inwards so that a neutral setting passes inside().
        // With w = 4000 and cx = 2000, column 3999 maps to about 3998.0; unscaled it would land at
        // about 3999, where inside() starts to reject.
        const float r = std::sqrt(dxr * dxr + dyr * dyr) * 0.9995f / zoom;
        const float theta = std::atan2(dyr, dxr) + rho;
        tx = cx + (-std::sin(theta) * r) / (1.0f + aspect) - w * sx;
        ty = cy + (1.0f + aspect) * std::cos(theta) * r - h * sy;
    }
    // Inside test of a mapped position; a position that is not a number is outside.
    bool inside(float tx, float ty) const
    {
        // The strict upper limits leave a further column and row beyond the truncated position for
        // the bilinear sample. A picture one pixel wide or high therefore has no inside position.
        return tx >= 0.0f && ty >= 0.0f && tx < static_cast<float>(width - 1) && ty < static_cast<float>(height - 1);
    }
};

void MP_calcRAWGeometryRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const RawGeometryOp& op = opOf<RawGeometryOp>(t);
    const int w = j.width;
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            float tx, ty;
            op.map(x, y, tx, ty);
            if (op.inside(tx, ty)) {
                MP_FloatRGB c;
                MP_tex2D16intBilinear(&c, tx, ty, w, j.height, j.src);
                d[3 * x] = mpf::to16(MP_clampUnit(c.r));
                d[3 * x + 1] = mpf::to16(MP_clampUnit(c.g));
                d[3 * x + 2] = mpf::to16(MP_clampUnit(c.b));
            } else {
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = 0;
            }
        }
    }
}

// Counts the border pixels of rows [begin, end) whose mapped position falls outside;
// stops at the first one (only whether the count is 0 matters).
void MP_calcRAWGeometryCountRows(TaskFuncParams t)
{
    const RawGeometryOp& op = opOf<RawGeometryOp>(t);
    const int band = static_cast<int>(t.w[MP_TW_SLICE]);
    // Each task of a wave has its own slot, so counting needs no lock.
    int& counter = op.counters[band];
    counter = 0;
    const int w = op.width, h = op.height;
    auto test = [&](int x, int y) {
        float tx, ty;
        op.map(x, y, tx, ty);
        if (!op.inside(tx, ty))
            ++counter;
    };
    // Testing the border alone costs 2(w + h) - 4 positions, 13996 for 4000 x 3000, instead of 12
    // million. The counter is checked between rows, so a row once begun is finished.
    for (int y = rowBegin(t); y < rowEnd(t) && counter == 0; ++y) {
        if (y == 0 || y == h - 1) {
            for (int x = 0; x < w; ++x)
                test(x, y);
        } else {
            test(0, y);
            if (w > 1)
                test(w - 1, y);
        }
    }
}

} // namespace

MP_Result MP_calcPixelRAWGeometry(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const auto& p = params->p;
    RawGeometryOp op;
    op.width = width;
    op.height = height;
    op.L = unitRow(p[0][0]);
    op.sv = unitRow(p[1][0]) - 0.5f;
    op.sh = unitRow(p[2][0]) - 0.5f;
    // A row value of 0.5 gives 270 degrees, which is neutral because map() uses -sin for x and cos
    // for y: -sin(a + 270) = cos(a) and cos(a + 270) = sin(a). A value of 1 gives 260 degrees.
    op.rho = (0.75f - (unitRow(p[3][0]) - 0.5f) / 18.0f) * 2.0f * kPi;
    op.aspect = (unitRow(p[5][0]) - 0.5f) * 2.0f * 0.2f;
    op.sx = (unitRow(p[6][0]) - 0.5f) * 2.0f * 0.2f;
    op.sy = (unitRow(p[6][1]) - 0.5f) * 2.0f * 0.2f;
    op.cx = unitRow(p[7][0]) * static_cast<float>(width);
    op.cy = unitRow(p[7][1]) * static_cast<float>(height);
    const float dist = std::fabs(op.L - 0.5f) * 2.0f;
    const float e = std::pow(dist, 0.25f);
    const float lens = (op.L > 0.5f ? 1.0f : (op.L < 0.5f ? -1.0f : 0.0f)) * e * 0.5f + 0.5f;
    const float v = std::pow(2.0f * std::fabs(lens - 0.5f), 0.25f) * 9.5f;
    // v works out as 9.5 * dist^(1/16), so the depth drops steeply near neutral: L = 0.5 gives 10,
    // L = 0.75 about 0.9 and L = 1 gives 0.5.
    op.dz = 10.0f - std::fabs(v);
    const float d4 = ((dist * dist) * dist) * dist;
    // The gain offsets the lens factor. At L = 1, k is 1.4, and half a shorter side from the
    // centre alpha is 0.707 * 1.4 = 0.99, so that edge hardly moves.
    op.k = 1.0f / (d4 * 0.4f + 1.0f);
    if (op.L > 0.5f)
        op.k = 1.0f / op.k;
    op.s = 1.0f / static_cast<float>(width < height ? width : height);
    const bool autoZoom = std::isfinite(p[8][0]) && std::fabs(p[8][0]) >= 1.0f;

    const int n = mpf::threadCount();
    const int bands = n < kCounterSlots ? n : kCounterSlots;
    const uint64_t bytes = pictureBytes(width, height, static_cast<uint64_t>(dstBpp));
    // Tasks read the source at scattered positions, so writing straight to a destination that is
    // also the source would spoil pixels still to be read. On failure the destination is
    // untouched.
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!scratch)
        return MP_OUTOFMEMORY;

    int counters[kCounterSlots] = {};
    op.counters = counters;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.out = scratch;
    job.params = params;
    job.op = &op;

    float best = 1.0f;
    if (autoZoom) {
        // This value stands if no trial zoom passes.
        best = 5.01f;
        float z = 5.01f, step = 5.0f;
        const int waves = MP_WaveCount(height, bands);
        for (int round = 0; round < 20; ++round) {
            op.zoom = z;
            TaskFuncParams words = mpf::installJob(job);
            // start runs on across the waves, so the bands join without gaps or overlap.
            int sum = 0, start = 0;
            for (int i = 0; i < waves && sum == 0; ++i) {
                for (int b = 1; b <= bands; ++b) {
                    const int end = MP_WaveBandEnd(i, b, bands, waves, height);
                    if (end > start) {
                        words.w[MP_TW_BEGIN] = start;
                        words.w[MP_TW_END] = end;
                        words.w[MP_TW_SLICE] = b - 1;
                        counters[b - 1] = 0;
                        MP_StartTask(MP_calcRAWGeometryCountRows, words);
                        start = end;
                    }
                }
                // No task may still be running when the slots are summed or when op.zoom changes
                // for the next round.
                MP_WaitAllTasks();
                for (int b = 0; b < bands; ++b)
                    sum += counters[b];
                // A slot whose band is empty is not reset by a task, so an old count would be
                // added again.
                for (int b = 0; b < bands; ++b)
                    counters[b] = 0;
            }
            // Halving search: a pass steps down, a failure up. If 5.01 passes, 0.01 is tried next,
            // then 2.51 if that fails. After a pass the shrinking steps never climb back to that
            // zoom, so the last pass is the smallest.
            if (sum == 0) {
                best = z;
                step = -std::fabs(step);
            } else {
                step = std::fabs(step);
            }
            z = z + step;
            step = step * 0.5f;
        }
    }
    // The manual zoom is added to the automatic one; without automatic zoom the base is 1.
    op.zoom = unitRow(p[4][0]) + best;
    mpf::PassOptions options;
    options.progressEvery = 1;
    options.maxBands = bands;
    mpf::runRowPass(MP_calcRAWGeometryRows, job, options);
    std::memcpy(destination, scratch, bytes);
    return MP_SUCCESS;
}
