// Gaussian smoothing and the aura (both from an iterated box blur of a copy of the
// picture, its radius following the shorter picture side) and the neon light (a
// colour-keyed mask, blurred, added in the key colour over a darkened picture).

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/light/light_internal.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace mplight {
namespace {

// R = trunc(pow(p, 1.3) * min(w, h) * 0.48) in single precision, never negative.
int gaussRadius(float slider, int width, int height)
{
    const float r = std::pow(slider, 1.3f) * static_cast<float>(std::min(width, height)) * 0.48f;
    return !(r > 0.0f) ? 0 : (r > 1e9f ? 1000000000 : static_cast<int>(r));
}

struct GaussSmoothOp {
    struct Row {};
    Row row(int) const { return {}; }
    const uint16_t* blurred = nullptr;
    const uint16_t* src = nullptr;
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        return mpf::unitPixel(blurred + (px - src));
    }
    // The plain worker writes the blurred values as they are: a float round trip
    // would lose a step on about half of all values, and a radius too small to blur
    // must give the picture back unchanged.
    void row16(const Row&, int, const uint16_t* s, uint16_t* d, int width) const
    {
        std::memcpy(d, blurred + (s - src), static_cast<size_t>(width) * 3 * sizeof(uint16_t));
    }
};

struct GaussAuraOp {
    struct Row {};
    Row row(int) const { return {}; }
    const uint16_t* blurred = nullptr;
    const uint16_t* src = nullptr;
    float k = 0.0f;
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const uint16_t* bp = blurred + (px - src);
        float out[3];
        for (int i = 0; i < 3; ++i) {
            const float c = mpf::unit(px[i]);
            const float b = mpf::unit(bp[i]);
            const float d = MP_SharedTable[tableIndex(c)];
            const float s = 1.0f - (1.0f - d) * (1.0f - b);
            out[i] = MP_clampUnit(d + k * (s - d));
        }
        return {out[0], out[1], out[2]};
    }
};

struct NeonLightOp {
    struct Row {};
    Row row(int) const { return {}; }
    const int16_t* plane = nullptr;
    const uint16_t* src = nullptr;
    float k = 0.0f;
    float colour[3] = {};
    float amount(const uint16_t* px) const
    {
        return k * static_cast<float>(plane[(px - src) / 3]) / 32767.0f;
    }
    // Plain worker: the darkened value looked up at the 16-bit sample itself.
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        const float a = amount(px);
        for (int i = 0; i < 3; ++i)
            out[i] = mpf::to16(MP_clampUnit(std::min(1.0f, MP_SharedTable[px[i]] + colour[i] * a)));
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const float a = amount(px);
        float out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = std::min(1.0f, MP_SharedTable[tableIndex(mpf::unit(px[i]))] + colour[i] * a);
        return {out[0], out[1], out[2]};
    }
};

struct NeonMaskJob {
    const uint16_t* src;
    int16_t* plane;
    int width;
    float q[3];
};

void neonMaskRows(TaskFuncParams t)
{
    const NeonMaskJob& j = *static_cast<const NeonMaskJob*>(mpf::jobOf(t).op);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(j.width);
        for (int x = 0; x < j.width; ++x) {
            const uint16_t* px = j.src + (row + x) * 3;
            float p[3] = {mpf::unit(px[0]) + 0.001f, mpf::unit(px[1]) + 0.001f, mpf::unit(px[2]) + 0.001f};
            const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            const float dist = std::max({std::fabs(j.q[0] - p[0] / len), std::fabs(j.q[1] - p[1] / len),
                                         std::fabs(j.q[2] - p[2] / len)});
            const float h = std::max((1.0f - dist - 0.4f) / 0.6f, 0.0f);
            const float h2 = h * h;
            const float mask = std::min(1.0f, h2 * h2);
            j.plane[row + x] = static_cast<int16_t>(static_cast<int>(mask * 32767.0f));
        }
    }
}

} // namespace
} // namespace mplight

using namespace mplight;

MP_Result MP_calcPixelGaussSmooth(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                  MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0 || !source || !destination)
        return MP_SUCCESS;
    const size_t pixels = pixelsOf(width, height);
    const int radius = gaussRadius(params->p[0][0], width, height);
    // The blurred copy lives in the engine scratch picture: a run then touches no
    // fresh memory (first touches of 6 bytes a pixel cost more than the blur).
    auto* copy = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * 6));
    if (!copy)
        return MP_OUTOFMEMORY;
    if (!prepareGeometry(width, height, 2, params))
        return MP_OUTOFMEMORY;
    copyPicture(copy, source, width, height, 6);
    MP_calcBoxBlurRGB48MT(radius, 4, width, height, copy, copy, 6, 6);
    GaussSmoothOp op;
    op.blurred = copy;
    op.src = source;
    runPass(op, width, height, source, destination, params, mpf::readLayer(*params, 1, 2));
    return MP_SUCCESS;
}

MP_Result MP_calcPixelGaussAura(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0 || !source || !destination)
        return MP_SUCCESS;
    const size_t pixels = pixelsOf(width, height);
    const int radius = gaussRadius(params->p[0][0], width, height);
    const float k = params->p[1][0];
    const float g = params->p[2][0] * 3.0f + 1.0f;
    float geometry[MP_PARAM_ROW_LENGTH];
    std::memcpy(geometry, params->p[4], sizeof(geometry));
    // The blurred copy lives in the engine scratch picture: a run then touches no
    // fresh memory (first touches of 6 bytes a pixel cost more than the blur).
    auto* copy = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * 6));
    if (!copy)
        return MP_OUTOFMEMORY;
    if (!prepareGeometry(width, height, 4, params))
        return MP_OUTOFMEMORY;
    mpf::fillGammaTable(g);
    copyPicture(copy, source, width, height, 6);
    MP_calcBoxBlurRGB48MT(radius, 4, width, height, copy, copy, 6, 6);
    GaussAuraOp op;
    op.blurred = copy;
    op.src = source;
    op.k = k;
    runPass(op, width, height, source, destination, params, mpf::readLayer(*params, 3, 4));

    // The stretch by the automatic black and white point, under the same geometry.
    // It runs on a record of its own: the caller's record (whose geometry row the
    // prepare above converted) is left as the run found it otherwise.
    auto stretch = std::make_unique<MP_Params>(*params);
    std::memset(stretch->p, 0, sizeof(stretch->p));
    stretch->p[0][1] = 100.0f;
    std::memcpy(stretch->p[1], geometry, sizeof(geometry));
    MP_UI_GetMinMaxLuminance(static_cast<float>(width), static_cast<float>(height), destination, &stretch->lummin,
                             &stretch->lummax);
    // Until the colour operators bring it, the stretch is left out.
    MP_KernelFront bw = MP_FindKernelFront("MP_calcPixelautomaticbwpoint");
    if (bw && !MP_isKernelPlaceholder("MP_calcPixelautomaticbwpoint"))
        bw(width, height, destination, destination, srcBpp, dstBpp, stretch.get());
    return MP_SUCCESS;
}

MP_Result MP_calcPixelNeonLight(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0 || !source || !destination)
        return MP_SUCCESS;
    const size_t pixels = pixelsOf(width, height);
    auto* plane = static_cast<int16_t*>(MP_UI_GetTempBuffer(pixels * 6));
    if (!plane)
        return MP_OUTOFMEMORY;
    const float k = params->p[0][0] * 5.0f;
    const float sigma = params->p[1][0] * 0.1f + 0.025f;
    const float g = params->p[2][0] * params->p[2][0] * 10.0f + 1.0f;
    const float colour[3] = {params->p[3][2], params->p[3][3], params->p[3][4]};
    if (!prepareGeometry(width, height, 5, params))
        return MP_OUTOFMEMORY;
    mpf::fillPowerTable(g);

    NeonMaskJob mask{source, plane, width, {}};
    float q[3] = {colour[0] + 0.001f, colour[1] + 0.001f, colour[2] + 0.001f};
    const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    for (int i = 0; i < 3; ++i)
        mask.q[i] = q[i] / len;
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.params = params;
        job.op = &mask;
        mpf::PassOptions options;
        options.progressEvery = 0;
        mpf::runRowPass(neonMaskRows, job, options);
    }
    float rho = static_cast<float>(std::max(width, height)) * sigma * 0.48f - 1.0f;
    if (!(rho >= 2.0f)) // also a softness that is not a number
        rho = 2.0f;
    if (MP_UI_GetPanoramaMode() != 0) {
        auto blur = std::make_unique<MP_Params>();
        std::memset(blur.get(), 0, sizeof(MP_Params));
        blur->p[0][0] = rho;
        blur->p[1][0] = 2.0f;
        MP_calcBoxBlur16sWrap(width, height, plane, plane, 2, 2, blur.get());
    } else {
        const int r = rho < 1e9f ? static_cast<int>(rho) : 1000000000;
        MP_calcBoxBlur16sMT(r, 2, width, height, plane, plane, 2, 2);
    }
    NeonLightOp op;
    op.plane = plane;
    op.src = source;
    op.k = k;
    for (int i = 0; i < 3; ++i)
        op.colour[i] = colour[i];
    runPass(op, width, height, source, destination, params, mpf::readLayer(*params, 4, 5), 8);
    return MP_SUCCESS;
}
