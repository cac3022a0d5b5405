// Landscape looks around a horizon row: a night sky with a random star field, and
// a water reflection of the picture below the horizon.

#include "engine/core/mp_samplers.h"
#include "engine/operators/artistic/artistic_fronts.h"
#include "engine/operators/artistic/artistic_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// ---------------------------------------------------------------- stars
struct StarsOp {
    // A layer of three channels per pixel with the same size as the picture, so one index serves
    // both. The front must have drawn it before the point pass starts.
    const uint16_t* stars = nullptr;
    int width = 0;
    float Hy = 0.0f;
    MP_RGBf sky{0, 0, 0};
    float lr = 0, lg = 0, lb = 0;

    struct Row {
        float fade; // (Hy - y) / Hy above the horizon, else 0
    };
    // With the horizon at row 400, row 100 gets 0.75. If the horizon is at or above the top, no
    // row passes the test and the division is not reached.
    Row row(int y) const
    {
        const float fy = static_cast<float>(y);
        return {fy < Hy ? (Hy - fy) / Hy : 0.0f};
    }

    MP_RGBf effect(const Row& r, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const MP_RGBf a = mpf::unitPixel(stars + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3);
        float g = 0.0f;
        // Below the horizon g stays 0, so alpha is 0 and the pixel keeps its colour.
        if (static_cast<float>(y) < Hy) {
            // The offset keeps len above zero for black pixels and matches the one applied to the
            // sky colour.
            MP_RGBf P{c.r + 0.001f, c.g + 0.001f, c.b + 0.001f};
            const float len = std::sqrt(P.r * P.r + P.g * P.g + P.b * P.b);
            P = {P.r / len, P.g / len, P.b / len};
            // 1 where the pixel has the direction of the sky colour, falling as it departs from
            // it. This keeps stars off buildings or trees of another hue.
            const float sigma =
                1.0f - (std::fabs(sky.g - P.g) + std::fabs(sky.r - P.r) + std::fabs(sky.b - P.b)) * 0.33333f;
            g = r.fade * MP_GradationTable[art::tableIndex(sigma * 65535.0f)];
        }
        const float l = c.r * lr + c.g * lg + c.b * lb;
        // Bright pixels hide stars: a luminance of 0.5 leaves 0.75 of g, and 1 leaves nothing.
        const float alpha = (1.0f - l * l) * g;
        return {alpha * a.r + (1.0f - alpha) * c.r, alpha * a.g + (1.0f - alpha) * c.g,
                alpha * a.b + (1.0f - alpha) * c.b};
    }
};

// The exponent runs from 1 to 47 with the slider and decides how strictly the hue must match. At
// 47 a similarity of 0.9 gives only 0.007.
void MP_calcStarsLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_GradationTable[i] = std::pow(static_cast<float>(i) / 65535.0f, j.value);
}

// The star field: drawn on the front's thread from the engine generator, so it
// depends only on the picture size and the sliders.
void drawStars(uint16_t* layer, int width, int height, float density, float size)
{
    MP_UI_SetRandomSeed(0x12345678);
    // At most the slider's 10000 stars, also for a value from a file beyond it.
    const float want = std::min(density * 10000.0f, 10000.0f);
    const int count = want > 0.0f ? static_cast<int>(std::ceil(want)) : 0;
    auto unitDraw = [] { return static_cast<float>(MP_Random()) / 32767.0f; };
    for (int s = 0; s < count; ++s) {
        // The order of draws is fixed, and the discarded one below belongs to it: removing it
        // would change this star's radius and colour and all stars after it.
        const float fx = unitDraw();
        const float fy = unitDraw();
        const float ox = unitDraw();
        const float oy = unitDraw();
        MP_Random(); // not used
        // The radius in pixels. The added 0.001 keeps the division by rho defined when the draw or
        // the size is 0.
        const float rho =
            static_cast<float>(MP_Random() & 0x3fff) * (1.0f / 16384.0f) * size * 40.0f + 0.001f;
        // T picks a tint between bluish at 0, white at 1 and reddish at 2. For T = 0 the peaks are
        // 26214, 39321 and 65535; for T = 1 all three are capped at 65535.
        const float T = static_cast<float>(MP_Random() & 0x3fff) / 16383.0f * 2.0f;
        float u, redShare, blueShare;
        if (T < 1.0f) {
            u = T;
            redShare = 0.2f;
            blueShare = 0.5f;
        } else {
            u = 2.0f - T;
            redShare = 0.5f;
            blueShare = 0.2f;
        }
        const float peak[3] = {std::fmin((redShare * (1.0f - u) + u) * 131070.0f, 65535.0f),
                               std::fmin((0.3f * (1.0f - u) + u) * 131070.0f, 65535.0f),
                               std::fmin((blueShare * (1.0f - u) + u) * 131070.0f, 65535.0f)};
        const int cx = art::truncClamp(static_cast<float>(width) * fx, 0, width);
        const int cy = art::truncClamp(static_cast<float>(height) * fy, 0, height);
        // One more than the radius, because the sub-pixel offsets ox and oy can shift the disc by
        // up to a pixel within the stamp.
        const int e = art::truncClamp(1.0f + rho, 1, 1 << 16);
        const float rho2 = rho * rho;
        for (int i = -e; i < e; ++i) {
            const float dy = static_cast<float>(i) + oy;
            // Stars at an edge continue on the opposite side. Wrapping also covers cy equal to the
            // height, which the clamp above allows.
            uint16_t* row = layer + static_cast<size_t>(art::wrap(cy + i, height)) * static_cast<size_t>(width) * 3;
            for (int j = -e; j < e; ++j) {
                const float dx = static_cast<float>(j) + ox;
                const float d2 = dx * dx + dy * dy;
                if (!(d2 < rho2))
                    continue;
                // Cubic falloff from the centre: halfway out the star has 0.125 of its peak.
                const float q = 1.0f - std::sqrt(d2) / rho;
                const float v = q * q * q;
                uint16_t* px = row + 3 * static_cast<size_t>(art::wrap(cx + j, width));
                for (int c = 0; c < 3; ++c) {
                    const uint16_t value = art::write16(v * peak[c]);
                    // Keeps the brighter value instead of adding, so overlapping stars do not burn
                    // out and their order does not matter.
                    if (value > px[c])
                        px[c] = value;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- reflection
struct ReflectionJob {
    // src and out must be different buffers: rows below the horizon read rows above it from src,
    // also while other tasks write.
    const uint16_t* src = nullptr;
    uint16_t* out = nullptr;
    int width = 0, height = 0;
    float Hy = 0.0f, t = 0.0f, f = 1.0f, o = 0.0f;
    mpf::Layer layer;
    MP_Params* params = nullptr;
};

// Layered is chosen when the layer settings ask for blending or a mask. That variant weights
// pixels by geometry, darkens the reflection and stores through blendStore; the plain one stores
// the mix directly.
template <bool Layered>
void reflectionColumns(TaskFuncParams tw)
{
    const mpf::FrameJob& fj = mpf::jobOf(tw);
    const ReflectionJob& j = *static_cast<const ReflectionJob*>(fj.op);
    // Tasks split the picture by columns and go through all rows of their strip, so no two tasks
    // write the same pixel.
    const int x0 = static_cast<int>(tw.w[MP_TW_SPARE0]);
    const int x1 = static_cast<int>(tw.w[MP_TW_SPARE1]);
    const float H = static_cast<float>(j.height);
    // Runs from 0.5 for t = 0 to 1 for t = 1, so a weak reflection is darkened more.
    const float darken = (1.0f - j.t) * 0.5f + 0.5f;
    for (int y = 0; y < j.height; ++y) {
        const float fy = static_cast<float>(y);
        const float theta = fy / H * 3.1415927f;
        // The row to mirror. With the horizon at 400, f = 1 and no waves, row 500 reads row 300; f
        // = 2 reads row 200 and so squeezes the image. The waves scale with the distance from the
        // horizon, which keeps the shoreline unbroken.
        const float K = j.Hy - (fy - j.Hy) * j.f +
                        j.o * 0.05f * std::fabs(j.Hy - fy) *
                            (std::sin(67.73521f * j.o * theta) + std::cos(91.56325f * j.o * theta));
        // Rows whose mirror image falls outside the picture are not reflected: with the horizon at
        // 400 and f = 1, row 801 would need row -1.
        const bool reflects = fy >= j.Hy && K >= 0.0f && K < H;
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(j.width) * 3;
        for (int x = x0; x < x1; ++x) {
            const uint16_t* s = j.src + rowStart + 3 * static_cast<size_t>(x);
            uint16_t* d = j.out + rowStart + 3 * static_cast<size_t>(x);
            float w = 1.0f;
            if (Layered && j.layer.geometry) {
                w = MP_calcGeometryMethodOpacity(x, y, j.width, j.height, j.layer.geometryRow, j.params);
                // The inverted test also catches a weight that is not a number. Such pixels are
                // copied, since out starts without the picture in it.
                if (!(w > 0.0f)) {
                    std::memcpy(d, s, 6);
                    continue;
                }
            }
            const MP_RGBf c = mpf::unitPixel(s);
            MP_RGBf e = c;
            if (reflects) {
                MP_FloatRGB r;
                MP_tex2D16intBilinear(&r, static_cast<float>(x), K, j.width, j.height, j.src);
                e = {j.t * r.r + (1.0f - j.t) * c.r, j.t * r.g + (1.0f - j.t) * c.g, j.t * r.b + (1.0f - j.t) * c.b};
                if (Layered)
                    e = {e.r * darken, e.g * darken, e.b * darken};
            } else if (!Layered) {
                // Copies the exact 16-bit values, avoiding a trip through float. The layered
                // variant goes on instead, because the blend still has to be applied to an
                // unchanged colour.
                std::memcpy(d, s, 6);
                continue;
            }
            if (Layered)
                mpf::blendStore(d, c, e, j.layer, w);
            else
                mpf::store(d, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
        }
    }
}

} // namespace

MP_Result MP_calcPixelStars(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                            MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t bytes = art::pictureBytes(width, height, 6);
    auto* layer = static_cast<uint16_t*>(art::scratch(width, height, 6));
    if (!layer)
        return MP_OUTOFMEMORY;
    const float p0 = art::finite(params->p[0][0]);
    mpf::FrameJob table;
    // A slider of 0 gives an exponent of 1, a linear response to hue similarity.
    table.value = art::finite(params->p[2][0]) * 46.0f + 1.0f;
    mpf::runTablePass(MP_calcStarsLUT, table);
    // drawStars only raises values, so anything left in the buffer would show up as stars.
    std::memset(layer, 0, bytes);
    // The size slider bounds a star's stamp to (2 trunc(1 + 40 psf))^2 pixels; a value
    // from a file beyond it keeps that bound.
    const float size = std::clamp(art::finite(params->p[1][0]), 0.0f, 1.0f);
    // Density is squared for finer control at the low end: a slider of 0.5 gives a quarter of the
    // 10000 stars.
    drawStars(layer, width, height, p0 * p0, size * params->previewscalingfactor);

    StarsOp op;
    op.stars = layer;
    op.width = width;
    op.Hy = art::finite(params->p[3][1]) * static_cast<float>(height);
    op.sky = {params->p[4][2] + 0.001f, params->p[4][3] + 0.001f, params->p[4][4] + 0.001f};
    MP_normalize3(&op.sky.r, &op.sky.g, &op.sky.b);
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    mpf::FrontSpec front;
    front.comboRow = 5;
    front.geometryRow = 6;
    front.progressEvery = 8;
    front.output = mpf::Output::Direct;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, front, op);
}

MP_Result MP_calcPixelReflection(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t bytes = art::pictureBytes(width, height, 6);
    auto* out = static_cast<uint16_t*>(art::scratch(width, height, 6));
    if (!out)
        return MP_OUTOFMEMORY;
    // Has to precede the tasks, which ask for the geometry opacity of row 5 pixel by pixel.
    if (MP_calcGeometryPrepare(width, height, 5, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    ReflectionJob rj;
    rj.src = source;
    rj.out = out;
    rj.width = width;
    rj.height = height;
    rj.Hy = art::finite(params->p[3][1]) * static_cast<float>(height);
    rj.t = art::finite(params->p[0][0]);
    // Maps the slider to 0.5..2.5, from a stretched to a squeezed reflection.
    rj.f = art::finite(params->p[1][0]) * 2.0f + 0.5f;
    rj.o = art::finite(params->p[2][0]);
    rj.layer = mpf::readLayer(*params, 4, 5);
    rj.params = params;

    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.params = params;
    job.op = &rj;
    TaskFuncParams words = mpf::installJob(job);
    const MP_TaskFunc worker = rj.layer.layered() ? &reflectionColumns<true> : &reflectionColumns<false>;
    const int N = mpf::threadCount();
    // Splits the work into M rounds of N strips so that progress can be reported in between. A
    // height of 1080 with 8 threads gives 1080 / 512 = 2 rounds; small pictures get one.
    const int M = std::max(1, height / (64 * N));
    int start = 0;
    for (int m = 0; m < M; ++m) {
        for (int j = 1; j <= N; ++j) {
            // With a width of 1600, 8 threads and 2 rounds, the first strip ends at 100 and the
            // first of round two at 900.
            double endD = static_cast<double>(j) * width / (static_cast<double>(N) * M) +
                          static_cast<double>(m) / M * width;
            int end = endD >= width ? width : static_cast<int>(endD);
            // Forces the last strip to the right edge, so rounding cannot leave columns unwritten.
            if (m == M - 1 && j == N)
                end = width;
            if (end < start)
                end = start;
            words.w[MP_TW_SPARE0] = start;
            words.w[MP_TW_SPARE1] = end;
            MP_RunTask(worker, words);
            // The next strip starts where this one ended, so strips neither overlap nor leave gaps
            // even when ends are rounded.
            start = end;
        }
        // Ends the round. After the last one it also ensures that rj, which lives on this stack,
        // is no longer in use and that out is complete for the copy below.
        MP_WaitAllTasks();
        if (m % 8 == 0)
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(start) /
                                                                   static_cast<float>(width));
    }
    // Writing the destination last means source stays intact while the tasks read it, even if both
    // are the same buffer.
    std::memcpy(destination, out, bytes);
    return MP_SUCCESS;
}
