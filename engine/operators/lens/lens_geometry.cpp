// Lens correction and chromatic move: each destination pixel is read from the
// source along the ray through the picture centre, scaled by an amount that depends
// on its distance from the chosen centre. The workers read neighbours of the
// source, so they write the engine scratch picture, copied to the destination at
// the end (source and destination may be the same picture).

#include "engine/operators/lens/lens_internal.h"
#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <vector>

#include <emmintrin.h>

MP_LensGeometry MP_calcLensGeometry(float st)
{
    MP_LensGeometry g;
    const float d = std::fabs(st - 0.5f) * 2.0f;
    const float lensValue = MP_signf(st - 0.5f) * MP_powf(d, 0.5f) * 0.5f + 0.5f;
    g.z = 10.0f - MP_powf(std::fabs(lensValue - 0.5f) * 2.0f, 0.25f) * 9.5f;
    g.zoom = 1.0f / (1.0f + MP_powf(d, 4.0f) * 0.4f);
    if (st > 0.5f)
        g.zoom = 1.0f / g.zoom;
    return g;
}

namespace {

// Offsets in units of the shorter side from the centre (cx, cy).
struct CentreOffset {
    float w = 1.0f, h = 1.0f, cx = 0.5f, cy = 0.5f, sx = 1.0f, sy = 1.0f;
    CentreOffset() = default;
    CentreOffset(int width, int height, float centreX, float centreY)
        : w(static_cast<float>(width)), h(static_cast<float>(height)), cx(centreX), cy(centreY)
    {
        const float m = w < h ? w : h;
        sx = w / m;
        sy = h / m;
    }
    float dx(int x) const { return (static_cast<float>(x) / w - cx) * sx; }
    float dy(int y) const { return (static_cast<float>(y) / h - cy) * sy; }
};

// ---------------------------------------------------------------- lens correction
struct LensCorrectionOp {
    const uint16_t* src = nullptr;
    int w = 1, h = 1;
    CentreOffset off;
    const float* dx2 = nullptr; // dx^2 of every column, formed once per run
    float z = 10.0f, zoom = 1.0f;
    int mode = 0; // 0: no scale, 1: z / len ("Kissen"), -1: len / z ("Tonne")

    struct Row {
        float dy2 = 0.0f;
        float yc = 0.0f; // y - h/2
    };
    Row row(int y) const
    {
        const float dy = off.dy(y);
        return {dy * dy, static_cast<float>(y) - off.h * 0.5f};
    }
    // Source position of pixel x of the row; false outside the readable range.
    bool position(const Row& r, int x, float& tx, float& ty) const
    {
        float alpha = 1.0f;
        if (mode != 0) {
            const float len = std::sqrt(dx2[x] + r.dy2 + z * z);
            alpha = mode > 0 ? z / len : len / z;
        }
        alpha = alpha * zoom;
        tx = off.w * 0.5f + (static_cast<float>(x) - off.w * 0.5f) * alpha;
        ty = off.h * 0.5f + r.yc * alpha;
        return tx >= 0.0f && tx < static_cast<float>(w - 1) && ty >= 0.0f && ty < static_cast<float>(h - 1);
    }
    void effect16(const Row& r, int x, int, const uint16_t*, uint16_t* out) const
    {
        float tx, ty;
        if (!position(r, x, tx, ty)) {
            out[0] = out[1] = out[2] = 0;
            return;
        }
        lens::bilinear3(src, w, h, tx, ty, out);
    }
    // The plain road a row at a time: the positions of a run of columns first, four
    // at a time with the processor's vector square root and division (exact in IEEE
    // arithmetic, so the same positions as one at a time), then the reads.
    void row16(const Row& r, int, const uint16_t*, uint16_t* d, int width) const
    {
        constexpr int kRun = 256;
        alignas(16) float txs[kRun], tys[kRun];
        const float hw = off.w * 0.5f, hh = off.h * 0.5f, z2 = z * z, lastX = static_cast<float>(w - 1),
                    lastY = static_cast<float>(h - 1);
        const __m128 vz = _mm_set1_ps(z), vz2 = _mm_set1_ps(z2), vzoom = _mm_set1_ps(zoom), vdy2 = _mm_set1_ps(r.dy2);
        const __m128 vhw = _mm_set1_ps(hw), vty = _mm_set1_ps(hh + r.yc * zoom), vyc = _mm_set1_ps(r.yc);
        const __m128 vhh = _mm_set1_ps(hh), iota = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
        for (int x0 = 0; x0 < width; x0 += kRun) {
            const int n = width - x0 < kRun ? width - x0 : kRun;
            const float* c2 = dx2 + x0;
            int i = 0;
            for (; i + 4 <= n; i += 4) {
                const __m128 xs = _mm_sub_ps(_mm_add_ps(_mm_set1_ps(static_cast<float>(x0 + i)), iota), vhw);
                if (mode == 0) {
                    _mm_store_ps(txs + i, _mm_add_ps(vhw, _mm_mul_ps(xs, vzoom)));
                    _mm_store_ps(tys + i, vty);
                    continue;
                }
                const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_loadu_ps(c2 + i), vdy2), vz2));
                const __m128 a = _mm_mul_ps(mode > 0 ? _mm_div_ps(vz, len) : _mm_div_ps(len, vz), vzoom);
                _mm_store_ps(txs + i, _mm_add_ps(vhw, _mm_mul_ps(xs, a)));
                _mm_store_ps(tys + i, _mm_add_ps(vhh, _mm_mul_ps(vyc, a)));
            }
            for (; i < n; ++i) {
                float alpha = 1.0f;
                if (mode != 0) {
                    const float len = std::sqrt(c2[i] + r.dy2 + z2);
                    alpha = mode > 0 ? z / len : len / z;
                }
                alpha = alpha * zoom;
                txs[i] = hw + (static_cast<float>(x0 + i) - hw) * alpha;
                tys[i] = hh + r.yc * alpha;
            }
            uint16_t* o = d + 3 * static_cast<size_t>(x0);
            for (int i = 0; i < n; ++i, o += 3) {
                const float tx = txs[i], ty = tys[i];
                if (tx >= 0.0f && tx < lastX && ty >= 0.0f && ty < lastY)
                    lens::bilinear3(src, w, h, tx, ty, o);
                else
                    o[0] = o[1] = o[2] = 0;
            }
        }
    }
    MP_RGBf effect(const Row& r, int x, int y, const uint16_t* px) const
    {
        uint16_t v[3];
        effect16(r, x, y, px, v);
        return mpf::unitPixel(v);
    }
};

// ---------------------------------------------------------------- chromatic move
struct ChromaticMoveOp {
    const uint16_t* src = nullptr;
    int w = 1, h = 1;
    CentreOffset off;
    float zc[3] = {2.0f, 2.0f, 2.0f};

    struct Row {
        float dy2 = 0.0f;
        float yc = 0.0f;
    };
    Row row(int y) const
    {
        const float dy = off.dy(y);
        return {dy * dy, static_cast<float>(y) - off.h * 0.5f};
    }
    void effect16(const Row& r, int x, int, const uint16_t*, uint16_t* out) const
    {
        const float dx = off.dx(x);
        const float d2 = dx * dx + r.dy2;
        const float xc = static_cast<float>(x) - off.w * 0.5f;
        for (int c = 0; c < 3; ++c) {
            const float alpha = zc[c] / std::sqrt(d2 + zc[c] * zc[c]);
            const float tx = off.w * 0.5f + xc * alpha;
            const float ty = off.h * 0.5f + r.yc * alpha;
            const bool inside = tx >= 0.0f && ty >= 0.0f && static_cast<int>(tx) <= w - 1 && static_cast<int>(ty) <= h - 1;
            out[c] = inside ? static_cast<uint16_t>(lens::bilinear(src, w, h, tx, ty, c)) : 0;
        }
    }
    MP_RGBf effect(const Row& r, int x, int y, const uint16_t* px) const
    {
        uint16_t v[3];
        effect16(r, x, y, px, v);
        return mpf::unitPixel(v);
    }
};

mpf::FrontSpec scratchSpec(int comboRow, int geometryRow)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = 8;
    s.output = mpf::Output::ScratchCopy;
    return s;
}

} // namespace

MP_Result MP_calcPixelLensCorrection(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int dstBpp, MP_Params* params)
{
    LensCorrectionOp op;
    op.src = source;
    op.w = width;
    op.h = height;
    op.off = CentreOffset(width, height, params->p[1][0], params->p[1][1]);
    const float st = params->p[0][0];
    const MP_LensGeometry g = MP_calcLensGeometry(st);
    op.z = g.z;
    op.zoom = g.zoom;
    op.mode = st > 0.5f ? 1 : (st < 0.5f ? -1 : 0);
    // The column term of the distance is the same in every row: one division a
    // column instead of one a pixel.
    std::vector<float> dx2(static_cast<size_t>(width > 0 ? width : 0));
    for (int x = 0; x < width; ++x) {
        const float dx = op.off.dx(x);
        dx2[static_cast<size_t>(x)] = dx * dx;
    }
    op.dx2 = dx2.data();
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, scratchSpec(2, 3), op);
}

MP_Result MP_calcPixelChromaticMove(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    ChromaticMoveOp op;
    op.src = source;
    op.w = width;
    op.h = height;
    op.off = CentreOffset(width, height, params->p[4][0], params->p[4][1]);
    const float g = MP_powf(params->p[0][0] + 0.001f, 0.125f) * 8.0f;
    for (int c = 0; c < 3; ++c) {
        const float k = params->p[1 + c][0] * 0.25f / (g * 0.125f);
        op.zc[c] = 10.0f + k - g;
    }
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, scratchSpec(5, 6), op);
}
