// Chromatic aberration correction: each pixel measures how far the colours of its
// neighbourhood lie from its own, weighting each neighbour by a radial weight and
// by luminance similarity, and where that colour spread is high it is pulled
// towards the grey of its own luminance. Edges of different brightness keep their
// colour; colour fringes along edges of like brightness are desaturated.

#include "engine/operators/colorfx/colorfx_fronts.h"
#include "engine/operators/colorfx/colorfx_internal.h"

#include "engine/core/mp_engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

struct ChromaticOp {
    int width = 0;
    int height = 0;
    int radius = 1;
    int reachX = 1; // widest kernel row
    float sharpness = 0.0f;
    const uint16_t* src = nullptr;
    const uint16_t* plane = nullptr;
    const int16_t* halfWidth = nullptr; // lx[500 + dy] of the radius
    const int* wrap = nullptr;          // panorama: column of x + dx at x + dx + reachX; null otherwise

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const float k = mpf::kInv65535;
        const MP_RGBf c0 = mpf::unitPixel(px);
        const int R0 = static_cast<int>(c0.r * 65535.0f);
        const int G0 = static_cast<int>(c0.g * 65535.0f);
        const int B0 = static_cast<int>(c0.b * 65535.0f);
        const size_t w = static_cast<size_t>(width);
        const int L0 = plane[static_cast<size_t>(y) * w + x];
        const int r = radius;
        const int dy0 = y - r < 0 ? -y : -r;
        const int dy1 = y + r >= height - 1 ? height - 1 - y : r;
        float acc = 0.0f, sum = 0.0f;
        for (int dy = dy0; dy <= dy1; ++dy) {
            const int h = halfWidth[500 + dy];
            const size_t rowIndex = static_cast<size_t>(y + dy) * w;
            const uint16_t* srow = src + rowIndex * 3;
            const uint16_t* lrow = plane + rowIndex;
            const float* weights = MP_KernelWeightTable + static_cast<size_t>(dy + 500) * MP_KERNEL_WEIGHT_SIDE + 500;
            int dx0 = -h, dx1 = h;
            if (!wrap) {
                if (x - h < 0)
                    dx0 = -x;
                if (x + h >= width - 1)
                    dx1 = width - 1 - x;
            }
            for (int dx = dx0; dx <= dx1; ++dx) {
                const int xn = wrap ? wrap[x + dx + reachX] : x + dx;
                const uint16_t* n = srow + 3 * static_cast<size_t>(xn);
                const float d = MP_SharedTable[std::abs(L0 - static_cast<int>(lrow[xn]))] * weights[dx];
                const int D = std::abs(R0 - n[0]) + std::abs(G0 - n[1]) + std::abs(B0 - n[2]);
                acc += static_cast<float>(D) * d;
                sum += d;
            }
        }
        const float spread = 0.3333f / 65535.0f;
        float q = acc * spread / sum;
        q = MP_clampUnit((q - 0.02f) * sharpness);
        const float grey = static_cast<float>(L0) * k * q;
        const float keep = 1.0f - q;
        return {c0.r * keep + grey, c0.g * keep + grey, c0.b * keep + grey};
    }
};

void MP_calcChromaticAberrationLUT(TaskFuncParams t)
{
    const float k = mpf::kInv65535;
    for (intptr_t i = t.w[MP_TW_BEGIN]; i < t.w[MP_TW_END]; ++i)
        MP_SharedTable[i] = 1.0f / (static_cast<float>(i) * k + 0.05f);
}

} // namespace

MP_Result MP_calcPixelChromaticAberration(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                          int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The radius is bounded to the kernel tables (500) before it becomes an integer.
    const float rf = cfx::finite(params->p[0][0]) * 30.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    const int r = !(rf >= 1.0f) ? 1 : (rf >= 500.0f ? 500 : static_cast<int>(rf));
    ChromaticOp op;
    op.width = width;
    op.height = height;
    op.radius = r;
    op.sharpness = cfx::finite(params->p[1][0]) * 20.0f;
    const float s = 1.0f / static_cast<float>(r * r);

    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * 8));
    if (!scratch)
        return MP_OUTOFMEMORY;
    uint16_t* plane = scratch;
    uint16_t* result = scratch + pixels;
    if (MP_calcGeometryPrepare(width, height, 3, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;

    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.plane = plane;
    job.params = params;
    // Kernel row half-widths of the superquadric for this radius. They can pass the
    // radius by one (odd widths), so the radial weights are filled as wide as the
    // widest row reaches, with the scale of the radius: no weight is read stale.
    MP_calcKernelWidths(r, params);
    int16_t halfWidth[1001] = {};
    int reachX = r;
    for (int dy = -r; dy <= r; ++dy) {
        const int h = params->lx[500 + dy];
        halfWidth[500 + dy] = static_cast<int16_t>(h < 0 ? 0 : (h > 500 ? 500 : h));
        reachX = std::max<int>(reachX, halfWidth[500 + dy]);
    }
    op.halfWidth = halfWidth;
    op.reachX = reachX;

    mpf::fillLuminancePlane(job);
    mpf::fillRadialWeights(reachX, s);
    mpf::runTablePass(MP_calcChromaticAberrationLUT, job, MP_TABLE_SIZE, mpf::Ending::Whole);
    std::unique_ptr<int[]> wrap;
    if (MP_UI_GetPanoramaMode() != 0) {
        // One wrapped column for every x + dx of the run, also for half-widths
        // larger than the picture.
        const size_t n = static_cast<size_t>(width) + 2 * static_cast<size_t>(reachX);
        wrap.reset(new (std::nothrow) int[n]);
        if (!wrap)
            return MP_OUTOFMEMORY;
        for (size_t i = 0; i < n; ++i)
            wrap[i] = mpf::wrapColumn(static_cast<int>(i) - reachX, width);
        op.wrap = wrap.get();
    }
    op.src = source;
    op.plane = plane;

    job.out = result;
    job.op = &op;
    job.layer = mpf::readLayer(*params, 2, 3);
    mpf::PassOptions options;
    options.progressEvery = 1;
    mpf::runRowPass(job.layer.layered() ? &mpf::layerRows<ChromaticOp> : &mpf::plainRows<ChromaticOp>, job, options);
    std::memcpy(destination, result, pixels * 6);
    (void)dstBpp;
    return MP_SUCCESS;
}
