// The flash: a lightning bolt with random branches drawn as discs into a float
// picture on the front's thread, added to the picture, blurred widely and added again
// as an aura, then blended over the source. Every random number comes from the
// engine's generator in a fixed order, so equal rows give the same bolt.

#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_progress.h"
#include "engine/operators/lens/lens_internal.h"
#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Branches running at once (the bolt and its nested branches).
int g_FlashNesting = 0;

struct Bolt {
    float* target = nullptr;
    int w = 1, h = 1;
    float s = 1.0f;       // pixel size in bolt units
    float r = 0, g = 0, b = 0;
    const MP_Params* params = nullptr;
};

// Pixel coordinate of a bolt position: trunc(p / s), far values kept in range.
inline int pixelOf(float v, float s)
{
    float q = v / s;
    q = q > -1.0e9f ? q : -1.0e9f;
    q = q < 1.0e9f ? q : 1.0e9f;
    return static_cast<int>(q);
}

void disc(const Bolt& bolt, int cx, int cy, float W, float I)
{
    const int n = static_cast<int>(W < 1.0e4f ? W : 1.0e4f);
    const float W2 = W * W;
    for (int j = -n; j <= n; ++j) {
        const int y = cy + j;
        if (y < 0 || y >= bolt.h)
            continue;
        for (int i = -n; i <= n; ++i) {
            const int x = cx + i;
            if (x < 0 || x >= bolt.w)
                continue;
            const float q = static_cast<float>(j * j + i * i) / W2;
            if (!(q < 1.0f))
                continue;
            const float u = 1.0f - q, u2 = u * u, k = I * (u2 * u2);
            float* t = bolt.target + (static_cast<size_t>(y) * bolt.w + x) * 3;
            t[0] += k * bolt.r;
            t[1] += k * bolt.g;
            t[2] += k * bolt.b;
        }
    }
}

// Draws one bolt and, recursively, its branches.
void MP_calcFlashStreaks(const Bolt& bolt, int mainBolt, float jb, float c, float d, float e, float f, float gb,
                         float px, float py, float dx, float dy)
{
    ++g_FlashNesting;
    if (!(d >= 0.001f)) {
        --g_FlashNesting;
        return;
    }
    const float dIn = d, fIn = f, dxIn = dx, dyIn = dy;
    const MP_Params* params = bolt.params;
    while (c > 0.0f) {
        const int cx = pixelOf(px, bolt.s), cy = pixelOf(py, bolt.s);
        float v = 1.0f;
        if (params->geometry_needed != 0 && cx >= 0 && cx < bolt.w && cy >= 0 && cy < bolt.h)
            v = MP_calcGeometryMethodOpacity(cx, cy, bolt.w, bolt.h, 9, params);
        const float W = v * c;
        float I = d;
        if (mainBolt != 0 && d > 0.95f * dIn)
            I = d * (dIn - d) / (dIn * 0.05f);
        disc(bolt, cx, cy, W, I);
        px += dx;
        py += dy;
        const double k = d * 0.5 + 0.5;
        const int a1 = MP_Random();
        const float sx = static_cast<float>(dx + ((a1 & 0x7fff) - 16384) * (1.0 / 16384.0) * 0.5 * k * jb * bolt.s);
        dx = sx * 0.875f + dxIn * 0.125f;
        const int a2 = MP_Random();
        const float sy = static_cast<float>(dy + ((a2 & 0x7fff) - 16384) * (1.0 / 16384.0) * 0.5 * k * jb * bolt.s);
        dy = sy * 0.875f + dyIn * 0.125f;
        d = d - e;
        f = f + gb;
        if (g_FlashNesting < 300) {
            const float fm = f * 32767.0f;
            const int limit = !(fm > 0.0f) ? 0 : (fm >= 32767.0f ? 32767 : static_cast<int>(fm));
            if ((MP_Random() & 0x7fff) < limit) {
                const float q = static_cast<float>(MP_Random() & 0x7fff) / 32767.0f * 0.25f + 0.5f;
                MP_calcFlashStreaks(bolt, 0, jb, q * c, q * d, 0.001f, fIn, gb, px, py, (dx + dxIn) * 0.5f,
                                    (dy + dyIn) * 0.5f);
            }
        }
        if (!(d >= 0.001f))
            break;
    }
    --g_FlashNesting;
}

struct FlashJob {
    const uint16_t* src = nullptr;
    uint16_t* out = nullptr;
    const float* streak = nullptr;
    float weight = 1.0f;
    int w = 1;
    int mode = 0;
    float opacity = 1.0f;
};

const FlashJob& flashJobOf(const TaskFuncParams& t)
{
    return *static_cast<const FlashJob*>(mpf::jobOf(t).op);
}

void MP_calcFlashAddRows(TaskFuncParams t)
{
    const FlashJob& j = flashJobOf(t);
    const size_t from = static_cast<size_t>(t.w[MP_TW_BEGIN]) * j.w * 3, to = static_cast<size_t>(t.w[MP_TW_END]) * j.w * 3;
    for (size_t i = from; i < to; ++i) {
        float v = mpf::unit(j.src[i]) + j.weight * j.streak[i];
        v = v < 1.0f ? v : 1.0f;
        j.out[i] = lens::write16(v * 65535.0f);
    }
}

void MP_calcFlashLayerRows(TaskFuncParams t)
{
    const FlashJob& j = flashJobOf(t);
    const size_t from = static_cast<size_t>(t.w[MP_TW_BEGIN]) * j.w, to = static_cast<size_t>(t.w[MP_TW_END]) * j.w;
    for (size_t p = from; p < to; ++p) {
        const MP_RGBf o = mpf::unitPixel(j.src + 3 * p);
        const MP_RGBf e = mpf::unitPixel(j.out + 3 * p);
        mpf::store(j.out + 3 * p, MP_calcLayerMethodOpacity(o, e, j.mode, j.opacity));
    }
}

void runRows(MP_TaskFunc worker, FlashJob& fj, int w, int h, MP_Params* params)
{
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.params = params;
    job.op = &fj;
    mpf::PassOptions options;
    options.progressEvery = 0;
    mpf::runRowPass(worker, job, options);
}

void stepLine(double start, const char* name)
{
    std::printf("%8.2f ms %s\r\n", MP_GetElapsedMs(start), name);
}

} // namespace

MP_Result MP_calcPixelFlash(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                            MP_Params* params)
{
    if (width < 1 || height < 1 || source == nullptr || destination == nullptr)
        return MP_ZEROPOINTER;
    MP_EngineLock lock;
    const float psf = params->previewscalingfactor;
    const float s = std::sqrt(psf);
    // Width and energy within their sliders' ranges: beyond them a bolt would draw
    // discs of any size or never run out of energy.
    const float c0 = psf * (MP_clampf(params->p[0][0], 0.0f, 1.0f) * 15.0f + 1.0f);
    const float d0 = MP_clampf(params->p[1][0], 0.0f, 1.0f);
    // Branching within its slider's range too: beyond it every branch branches again
    // at nearly every step.
    const float gb = static_cast<float>(std::pow(static_cast<double>(MP_clampf(params->p[2][0], 0.0f, 1.0f)), 1.5)) * 0.00007f;
    const float auraSlider = params->p[3][0];
    const float ra = static_cast<float>(width < height ? width : height) * 0.45f * auraSlider * psf;
    // The aura radius stays within the picture's own size.
    const int Ra = !(ra > 0.0f) ? 0 : (ra >= static_cast<float>(width + height) ? width + height : static_cast<int>(ra));
    const float jb = params->p[4][0] * 2.0f;
    const float reseedRow = params->p[5][0] * 1000.0f;
    const int reseeds = !(reseedRow > 0.0f) ? 0 : (reseedRow >= 1000000.0f ? 1000000 : static_cast<int>(reseedRow));
    float l[4];
    // The line's points stay on the picture: a line far beyond it would give a bolt
    // of any length.
    for (int k = 0; k < 4; ++k)
        l[k] = MP_clampf(params->p[6][k], 0.0f, 1.0f) * 1.04f - 0.02f;

    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* streak = static_cast<float*>(MP_UI_GetTempBuffer(pixels * 12));
    auto* lit = streak ? static_cast<uint16_t*>(std::malloc(pixels * 6)) : nullptr;
    if (!streak || !lit) {
        std::free(lit);
        MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan);
        return MP_OUTOFMEMORY;
    }
    MP_calcGeometryPrepare(width, height, 9, params);

    double t0 = MP_GetTicks();
    std::memset(streak, 0, pixels * 12);
    stepLine(t0, "Clear Buffer");

    t0 = MP_GetTicks();
    mpf::seedRandom(reseeds);
    g_FlashNesting = 0;
    Bolt bolt;
    bolt.target = streak;
    bolt.w = width;
    bolt.h = height;
    bolt.s = s;
    bolt.r = params->p[7][2];
    bolt.g = params->p[7][3];
    bolt.b = params->p[7][4];
    bolt.params = params;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    const float ddx = (s * l[2] - s * l[0]) * fw, ddy = (s * l[3] - s * l[1]) * fh;
    const double ux = (static_cast<double>(s) * l[2] - static_cast<double>(s) * l[0]) * width;
    const double uy = (static_cast<double>(s) * l[3] - static_cast<double>(s) * l[1]) * height;
    const float len = std::sqrt(ddx * ddx + ddy * ddy);
    // A line of no length has no direction: no bolt (its step and energy loss would
    // divide by zero).
    if (len > 0.0f && ux * ux + uy * uy > 0.0) {
        const float k = (s / std::sqrt(2.0f)) / len;
        const float e = static_cast<float>((s * 0.5) / std::sqrt(ux * ux + uy * uy));
        MP_calcFlashStreaks(bolt, 1, jb, c0, d0, e, 0.0f, gb, fw * s * l[0], fh * s * l[1], ddx * k, ddy * k);
    }
    stepLine(t0, "Calc Streaks");
    MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * 0.1f);

    FlashJob fj;
    fj.w = width;
    fj.streak = streak;
    t0 = MP_GetTicks();
    fj.src = source;
    fj.out = lit;
    fj.weight = 1.0f;
    runRows(MP_calcFlashAddRows, fj, width, height, params);
    stepLine(t0, "Add Streaks to Image");
    MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * 0.2f);

    t0 = MP_GetTicks();
    // Without its own memory the blur leaves the streaks sharp: the aura is then a
    // sharp copy of the bolt.
    MP_calcBoxBlurInt3MT(Ra, 8, width, height, streak, streak, 12, 12);
    stepLine(t0, "gauss-soften Aura");

    t0 = MP_GetTicks();
    fj.src = lit;
    fj.weight = 13.0f * auraSlider;
    runRows(MP_calcFlashAddRows, fj, width, height, params);
    stepLine(t0, "Add Aura to Image");
    MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * 0.9f);

    const mpf::Layer layer = mpf::readLayer(*params, 8, 9);
    if (layer.layered()) {
        fj.src = source;
        fj.out = lit;
        fj.mode = layer.mode;
        fj.opacity = layer.opacity;
        runRows(MP_calcFlashLayerRows, fj, width, height, params);
    }
    std::memcpy(destination, lit, pixels * 6);
    std::free(lit);
    MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan);
    return MP_SUCCESS;
}
