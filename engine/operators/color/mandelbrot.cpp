// Mandelbrot: an escape-time picture of the Mandelbrot set, tinted with one colour
// and cycled through a colour offset. The source matters only for the layer blend.

#include "engine/operators/color/color_fronts.h"
#include "engine/operators/mp_frame.h"

#include <cmath>

namespace {

struct MandelbrotOp {
    int iterations = 256;
    double offset = 0.5;
    MP_RGBf tint{1.0f, 1.0f, 1.0f};
    float xMin = 0.0f;
    float pixelWidth = 0.0f;
    float yMin = 0.0f;
    float pixelHeight = 0.0f;

    struct Row {
        float cy;
    };

    Row row(int y) const
    {
        float cy = yMin + static_cast<float>(y) * pixelHeight;
        // The row within half a pixel of the real axis is computed exactly on it.
        if (std::fabs(cy) < pixelHeight * 0.5f)
            cy = 0.0f;
        return {cy};
    }

    MP_RGBf effect(const Row& r, int x, int, const uint16_t*) const
    {
        const float cx = xMin + static_cast<float>(x) * pixelWidth;
        const float cy = r.cy;
        float zx = 0.0f, zy = 0.0f, zx2 = 0.0f, zy2 = 0.0f;
        float refX = 1.0f, refY = 1.0f;
        int n = 0, cycle = 1;
        for (int j = 0; j < iterations;) {
            if (zx2 + zy2 >= 4.0f) {
                double v = std::fmod(j / 256.0 + offset, 2.0);
                if (v > 1.0)
                    v = 2.0 - v;
                const float level = static_cast<float>(1.0 - v);
                return {tint.r * level, tint.g * level, tint.b * level};
            }
            const float ny = 2.0f * zx * zy + cy;
            const float nx = zx2 - zy2 + cx;
            zx = nx;
            zy = ny;
            zx2 = zx * zx;
            zy2 = zy * zy;
            // Back at the reference point: the orbit cycles, the point is in the set.
            if (std::fabs(zx - refX) < 1e-8f && std::fabs(zy - refY) < 1e-8f)
                return {0.0f, 0.0f, 0.0f};
            if (++n == cycle) {
                n = 0;
                ++cycle;
                refX = zx;
                refY = zy;
            }
            ++j;
        }
        return {0.0f, 0.0f, 0.0f};
    }
};

} // namespace

MP_Result MP_calcPixelMandelbrot(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    const auto& p = params->p;
    MandelbrotOp op;
    // Values from files are bounded before they get here; keep the loop finite anyway.
    const double n = static_cast<double>(p[0][0]) * 9984.0 + 16.0;
    op.iterations = n >= 1.0 && n <= 1e6 ? static_cast<int>(n) : 16;
    const float zoom = (p[1][0] * 9900.0f + 100.0f) / 100.0f;
    op.offset = static_cast<double>(p[2][0] * 2.0f);
    const float cx = p[3][0] * 3.3f - 2.3f;
    const float cy = p[3][1] * 2.6f - 1.3f;
    const MP_RGBf k{p[4][2] + 0.001f, p[4][3] + 0.001f, p[4][4] + 0.001f};
    float q = k.r > k.g ? k.r : k.g;
    q = q > k.b ? q : k.b;
    if (q <= 0.0f)
        q = 0.001f;
    op.tint = {k.r / q, k.g / q, k.b / q};
    const float xMin = cx - 1.65f / zoom;
    const float xMax = cx + 1.65f / zoom;
    const float yMin = cy - 1.3f / zoom;
    const float yMax = cy + 1.3f / zoom;
    op.xMin = xMin;
    op.pixelWidth = (xMax - xMin) / static_cast<float>(width);
    op.yMin = yMin;
    op.pixelHeight = (yMax - yMin) / static_cast<float>(height);

    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 5;
    frontSpec.geometryRow = 6;
    frontSpec.progressEvery = 1;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}
