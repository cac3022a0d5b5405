// Focus: a sharp circular zone around the chosen centre that blends, towards the
// outside, into an edge-preserving (bilateral) blur. The window is the light
// operators' sampling window, always cut at the picture edges (never wrapped).

#include "engine/operators/lens/lens_internal.h"
#include "engine/operators/lens/mp_lens.h"
#include "engine/operators/light/light_internal.h"

#include <cmath>

namespace {

struct FocusOp {
    const uint16_t* src = nullptr;
    const mplight::Window* window = nullptr;
    const float* range = nullptr; // 1 / (i / 65535 + 0.25)
    mplight::LumFixed fixedLum{MP_Params{}};
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    float w = 1.0f, h = 1.0f, cx = 0.5f, cy = 0.5f, sx = 1.0f, sy = 1.0f;
    float zf = 2.0f;

    struct Row {
        float dy2 = 0.0f;
    };
    Row row(int y) const
    {
        const float dy = (static_cast<float>(y) / h - cy) * sy;
        return {dy * dy};
    }
    MP_RGBf effect(const Row& r, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float l0f = 65535.0f * (lr * c.r + lg * c.g + lb * c.b);
        const int l0 = !(l0f > 0.0f) ? 0 : (l0f >= 65535.0f ? 65535 : static_cast<int>(l0f));
        const size_t stride = static_cast<size_t>(window->width) * 3;
        float sr = 0.0f, sg = 0.0f, sb = 0.0f, sw = 0.0f;
        mplight::forWindow(*window, x, y, [&](int row, int col, float k) {
            const uint16_t* q = src + static_cast<size_t>(row) * stride + static_cast<size_t>(col) * 3;
            int d = l0 - fixedLum.of(q);
            d = d < 0 ? -d : d;
            const float wgt = range[d > 65535 ? 65535 : d] * k;
            sr += static_cast<float>(q[0]) * wgt;
            sg += static_cast<float>(q[1]) * wgt;
            sb += static_cast<float>(q[2]) * wgt;
            sw += wgt;
        });
        // A window narrower than the loop step can miss every column: the pixel then
        // keeps its own colour instead of a division by zero.
        const MP_RGBf blur = sw > 0.0f ? MP_RGBf{sr / sw * mpf::kInv65535, sg / sw * mpf::kInv65535, sb / sw * mpf::kInv65535}
                                       : c;
        const float dx = (static_cast<float>(x) / w - cx) * sx;
        const float alpha = zf / std::sqrt(dx * dx + r.dy2 + zf * zf);
        float a = alpha * alpha;
        a = a * a;
        const float u = 1.0f - a;
        return {a * c.r + u * blur.r, a * c.g + u * blur.g, a * c.b + u * blur.b};
    }
};

} // namespace

MP_Result MP_calcPixelFocus(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                            MP_Params* params)
{
    if (width < 1 || height < 1 || source == nullptr || destination == nullptr)
        return MP_ZEROPOINTER;
    const float slider = params->p[0][0];
    const mpf::Reach reach = mpf::reach(slider, 500.0f, *params);
    static mplight::Window window; // one operator step runs at a time
    mplight::setupWindow(window, *params, reach, width, height);
    window.pano = false;
    // The slider gives r = 0: the caller filled only the centre row's width, so the
    // rows of the radius-1 window get the widths of radius 1.
    const float r0 = slider * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    if (!(r0 >= 1.0f)) {
        for (int dy = -1; dy <= 1; ++dy)
            window.half[mplight::kMaxRadius + dy] = 1;
        window.widest = std::max(window.widest, 1);
    }
    const float R = static_cast<float>(window.v);
    mplight::fillWindowWeights(window, 65535.0f / (2.0f * R * R));
    mplight::fillCurve(MP_SharedTable2, mplight::Curve::Reciprocal, 0.25f);

    FocusOp op;
    op.src = source;
    op.window = &window;
    op.range = MP_SharedTable2;
    op.fixedLum = mplight::LumFixed(*params);
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.w = static_cast<float>(width);
    op.h = static_cast<float>(height);
    const float m = std::min(op.w, op.h);
    op.sx = op.w / m;
    op.sy = op.h / m;
    op.cx = params->p[2][0];
    op.cy = params->p[2][1];
    op.zf = 2.0f - std::fabs(MP_powf(1.0f - params->p[1][0], 0.33f) * 1.99f);

    mpf::FrontSpec front;
    front.comboRow = 3;
    front.geometryRow = 4;
    front.progressEvery = 1;
    front.output = mpf::Output::ScratchCopy;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, front, op);
}
