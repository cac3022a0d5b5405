// Chalk drawing: edges of a median-filtered copy spread into soft cone-shaped
// strokes, roughened by a chalk texture, laid in the picture's bleached hue over a
// paper colour.

#include "engine/operators/painterly/composite.h"
#include "engine/operators/painterly/mp_painterly.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/prep/mp_prep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Passed to every pass and filled in step by step: a field only has to be set before the first
// pass that reads it.
struct ChalkJob {
    int width, height;
    const uint16_t* src;
    const uint16_t* A; // median picture, later the composed look
    uint16_t* H;       // stroke colour
    uint16_t* E;       // edge plane
    uint16_t* S;       // stroke plane
    uint16_t* out;
    const float* edgeTable;
    int bleach; // 14-bit fixed point
    float Rmax;
    int reach; // rows a cone reaches beyond its own
    float u;
    const uint8_t* texture;
    int texW, texH;
    float beta;
    float paper[3];
    float norm;
};

const ChalkJob& chalkOf(TaskFuncParams t) { return *static_cast<const ChalkJob*>(mpf::jobOf(t).op); }

// Keeps only the hue of the median picture, after mixing it with white by the bleach amount, and
// scales it so that the strongest channel is full. Brightness is dropped here, since the stroke
// plane decides how much colour is laid down.
void MP_calcChalkHueRows(TaskFuncParams t)
{
    const ChalkJob& j = chalkOf(t);
    const int b = j.bleach;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y)
        for (int x = 0; x < j.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * j.width + x) * 3;
            float v[3];
            // Adding 1 keeps every channel above 0, so a black pixel comes out white and doesn't
            // divide by zero.
            for (int c = 0; c < 3; ++c)
                v[c] = static_cast<float>(((b * 65535 + j.A[i + c] * (16384 - b)) >> 14) + 1) * (1.0f / 65536.0f);
            const float inv = 1.0f / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            const float n[3] = {v[0] * inv, v[1] * inv, v[2] * inv};
            const float m = std::max(n[0], std::max(n[1], n[2]));
            const float k = 65535.0f / m;
            for (int c = 0; c < 3; ++c)
                j.H[i + c] = static_cast<uint16_t>(std::min(65535, static_cast<int>(n[c] * k)));
        }
}

// Compares the channel sum of each pixel with its eight neighbours, repeating the border pixels
// outside the picture, and maps the mean difference through the edge table.
void MP_calcChalkEdgeRows(TaskFuncParams t)
{
    const ChalkJob& j = chalkOf(t);
    auto sum = [&](int x, int y) {
        x = std::clamp(x, 0, j.width - 1);
        y = std::clamp(y, 0, j.height - 1);
        const uint16_t* p = j.A + (static_cast<size_t>(y) * j.width + x) * 3;
        return static_cast<int>(p[0]) + p[1] + p[2];
    };
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y)
        for (int x = 0; x < j.width; ++x) {
            const int s = sum(x, y);
            int total = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy)
                        total += std::abs(s - sum(x + dx, y + dy));
            // Shifting by 3 averages the eight neighbours and dividing by 3 averages the channels.
            // The extreme total of 8 * 196605 gives 65535, the last entry of the table.
            j.E[static_cast<size_t>(y) * j.width + x] = static_cast<uint16_t>(j.edgeTable[(total >> 3) / 3]);
        }
}

// Each band writes only its own rows, taking the cones of every source row that
// reaches them, so the maximum does not depend on the order of the bands.
void MP_calcChalkSpreadRows(TaskFuncParams t)
{
    const ChalkJob& j = chalkOf(t);
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]), y1 = static_cast<int>(t.w[MP_TW_END]);
    // A cone's radius is at most the whole part of Rmax, so source rows further away than reach
    // can't touch this band.
    for (int sy = std::max(0, y0 - j.reach); sy < std::min(j.height, y1 + j.reach); ++sy)
        for (int x = 0; x < j.width; ++x) {
            const int g = j.E[static_cast<size_t>(sy) * j.width + x];
            // Stronger edges make wider strokes. With Rmax = 20, an edge of 32768 gets a radius of
            // 10, and edges too weak for a full pixel leave nothing.
            const int r = static_cast<int>(static_cast<float>(g) / 65535.0f * j.Rmax);
            if (r <= 0)
                continue;
            const float inv = 1.0f / static_cast<float>(r * r);
            // Limits the cone to the rows of this band, the inner loop to the columns of the
            // picture, so no two bands write the same pixel.
            for (int dj = std::max(-r, y0 - sy); dj <= std::min(r, y1 - 1 - sy); ++dj)
                for (int k = std::max(-r, -x); k <= std::min(r, j.width - 1 - x); ++k) {
                    const int d2 = dj * dj + k * k;
                    if (d2 >= r * r)
                        continue;
                    // Full edge strength at the centre, falling with the squared distance: halfway
                    // out, three quarters remain.
                    const int v = static_cast<int>((1.0f - static_cast<float>(d2) * inv) * static_cast<float>(g));
                    uint16_t& s = j.S[static_cast<size_t>(sy + dj) * j.width + x + k];
                    if (v > s)
                        s = static_cast<uint16_t>(v);
                }
        }
}

// Multiplies the stroke plane by the texture in place. Both axes are divided by the longer side,
// so a shorter side shows less of the texture instead of squeezing it.
void MP_calcChalkTextureRows(TaskFuncParams t)
{
    const ChalkJob& j = chalkOf(t);
    const float m = static_cast<float>(std::max(j.width, j.height));
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y)
        for (int x = 0; x < j.width; ++x) {
            const float tx = (static_cast<float>(x) / m - 0.5f) * static_cast<float>(j.texW) * j.u;
            const float ty = (static_cast<float>(y) / m - 0.5f) * static_cast<float>(j.texH) * j.u;
            const float tex = MP_tex2D8intBilinearSeemlessG(tx, ty, j.texW, j.texH, j.texture);
            uint16_t& s = j.S[static_cast<size_t>(y) * j.width + x];
            s = static_cast<uint16_t>(static_cast<int>(MP_clampUnit(tex * (static_cast<float>(s) / 65535.0f)) * 65535.0f));
        }
}

// Uses the stroke plane as the opacity of the hue over the paper. Beta fades the paper from its
// plain colour towards the source picture.
void MP_calcChalkComposeRows(TaskFuncParams t)
{
    const ChalkJob& j = chalkOf(t);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y)
        for (int x = 0; x < j.width; ++x) {
            const size_t p = static_cast<size_t>(y) * j.width + x;
            const float a = static_cast<float>(j.S[p]) / 65535.0f;
            for (int c = 0; c < 3; ++c) {
                const float paper = j.paper[c] * (1.0f - j.beta) + j.beta * static_cast<float>(j.src[3 * p + c]) / 65535.0f;
                const float v = static_cast<float>(j.H[3 * p + c]) / 65535.0f * a + (1.0f - a) * paper;
                j.out[3 * p + c] = static_cast<uint16_t>(static_cast<int>(MP_clampUnit(v) * 65535.0f));
            }
        }
}

// Runs one worker over all rows. The order of the calls matters, because most workers read a plane
// written by an earlier one.
void pass(MP_TaskFunc worker, ChalkJob& cj, bool progress)
{
    mpf::FrameJob job;
    job.width = cj.width;
    job.height = cj.height;
    job.op = &cj;
    mpf::PassOptions options;
    options.progressEvery = progress ? 1 : 0;
    mpf::runRowPass(worker, job, options);
}

// Written so that NaN fails the first test and becomes 0.
float bounded(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Owns the four working planes and releases them on every return, including the early ones on
// failure.
struct ChalkBuffers {
    uint16_t *A = nullptr, *H = nullptr, *E = nullptr, *S = nullptr;
    ~ChalkBuffers()
    {
        ptc::freePicture(A);
        ptc::freePicture(H);
        ptc::freePicture(E);
        ptc::freePicture(S);
    }
};

} // namespace

MP_Result MP_calcPixelChalkPaint(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // Sliders bounded to their ranges: the slot, the stroke radius and the bleach size buffers and reaches.
    const int d = static_cast<int>(bounded(params->p[0][0]) * 3.0f + 0.05f);
    const int slot = 510 + d;
    const auto* texture = reinterpret_cast<const uint8_t*>(MP_UI_GetTextureData(slot));
    const int texW = MP_UI_GetTextureWidth(slot), texH = MP_UI_GetTextureHeight(slot);
    // A missing or empty texture is reported with the same code as a failed allocation.
    if (!texture || texW <= 0 || texH <= 0)
        return MP_OUTOFMEMORY;
    const size_t pixels = static_cast<size_t>(width) * height;
    ChalkBuffers b;
    b.A = static_cast<uint16_t*>(g_PainterlyMalloc(pixels * 6));
    b.H = static_cast<uint16_t*>(g_PainterlyMalloc(pixels * 6));
    b.E = static_cast<uint16_t*>(g_PainterlyMalloc(pixels * 2));
    b.S = static_cast<uint16_t*>(g_PainterlyMalloc(pixels * 2));
    if (!b.A || !b.H || !b.E || !b.S)
        return MP_OUTOFMEMORY;

    // Works on a copy, because the filter's settings overwrite slots that hold the chalk sliders
    // read further down.
    auto median = std::make_unique<MP_Params>(*params);
    median->p[0][0] = 1.0f;
    for (int i = 0; i < 6; ++i) {
        median->p[1][2 * i] = static_cast<float>(i) * 0.2f;
        median->p[1][2 * i + 1] = 1.0f;
    }
    median->p[1][4] = 0.4f, median->p[1][6] = 0.6f, median->p[1][8] = 0.8f, median->p[1][10] = 1.0f;
    median->p[2][0] = 0.0f;
    median->p[2][1] = 100.0f;
    std::memset(median->p[3], 0, sizeof(median->p[3]));
    MP_calcPixelDeNoiseMedian(width, height, source, b.A, srcBpp, dstBpp, median.get());

    const float f = bounded(params->p[2][0]);
    ChalkJob cj{};
    cj.width = width;
    cj.height = height;
    cj.src = source;
    cj.A = b.A;
    cj.H = b.H;
    cj.E = b.E;
    cj.S = b.S;
    cj.bleach = static_cast<int>(bounded(params->p[3][0]) * 16384.0f);
    pass(MP_calcChalkHueRows, cj, false);

    // The exponent runs from 0.9 at slider 0 to 0.25 at slider 1. Table results below 0.2 are cut
    // to zero, so differences under about 0.167 vanish at 0, while at 1 only those under 0.0016
    // do.
    const float P = (1.0f - std::sqrt(bounded(params->p[1][0]))) * 0.65f + 0.25f;
    std::vector<float> table(65536);
    for (int i = 0; i < 65536; ++i)
        table[i] = std::max(0.0f, std::pow(static_cast<float>(i) / 65535.0f, P) - 0.2f) / 0.8f * 65535.0f;
    cj.edgeTable = table.data();
    pass(MP_calcChalkEdgeRows, cj, false);

    // The stroke radius is 2 percent of the longer side, at least 7, and halves as f goes from 0
    // to 1: a picture 1000 wide and 800 high gets 20 down to 10.
    cj.Rmax = std::fmax(7.0f, 0.02f * std::fmax(static_cast<float>(width), static_cast<float>(height))) *
              ((1.0f - f) * 0.5f + 0.5f);
    cj.reach = static_cast<int>(cj.Rmax) + 1;
    // The spread pass keeps the maximum of old and new values, so it has to start from zero.
    std::memset(b.S, 0, pixels * 2);
    pass(MP_calcChalkSpreadRows, cj, true);

    // A larger f repeats the texture more densely, 2 to 22 times along the longer side, while it
    // also makes the strokes smaller.
    cj.u = f * 20.0f + 2.0f;
    if (d == 1 || d == 2)
        cj.u *= 0.4f;
    cj.texture = texture;
    cj.texW = texW;
    cj.texH = texH;
    pass(MP_calcChalkTextureRows, cj, false);

    // The texture only darkens the strokes, so the plane is scaled up again until its strongest
    // value is full.
    uint16_t M = 0;
    for (size_t i = 0; i < pixels; ++i)
        M = std::max(M, b.S[i]);
    float Mf = static_cast<float>(M) / 65535.0f;
    // Without any stroke the plane is all zero. This avoids the division by zero, and the result
    // is plain paper.
    if (Mf <= 0.0f)
        Mf = 0.001f;
    const float k = 1.0f / Mf;
    for (size_t i = 0; i < pixels; ++i)
        b.S[i] = static_cast<uint16_t>(std::min(65535, static_cast<int>(static_cast<float>(b.S[i]) * k)));

    cj.beta = params->p[4][0];
    cj.paper[0] = params->p[5][2];
    cj.paper[1] = params->p[5][3];
    cj.paper[2] = params->p[5][4];
    // The median picture was last read by the edge pass, so its buffer can take the composed look.
    cj.out = b.A;
    pass(MP_calcChalkComposeRows, cj, false);

    if (MP_calcGeometryPrepare(width, height, 7, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    // The destination is written only here, so none of the failures above leaves it half done. The
    // index 7 is the one the geometry was prepared with.
    mpf::blendEffectQuietly(width, height, source, b.A, destination, params, 6, 7);
    return MP_SUCCESS;
}
