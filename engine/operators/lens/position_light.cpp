// Frame, vignette and centre light: pointwise operators that change a pixel by
// where it lies in the picture. Each pixel reads only its own source pixel, so the
// workers write the destination directly (in place is allowed).

#include "engine/operators/lens/mp_lens.h"
#include "engine/operators/lens/lens_internal.h"

#include <cmath>

namespace {

using lens::clampUnit;

// ---------------------------------------------------------------- frame
struct BorderOp {
    // Picks for each pixel the frame colour, the picture or a mix of both at the soft corners. Row
    // carries the vertical half of that decision and weight() adds the horizontal half; effect16
    // and effect then apply the same weight on different scales.
    int w = 1, h = 1;
    float e = 0.1f;           // curve exponent of the soft corners
    float sx = 0.0f, sy = 0.0f; // frame size across columns and across rows
    bool square = false;      // exponent 0.1 or less: the opening keeps the picture
    MP_RGBf col{};            // frame colour, 0..1
    // The frame colour on the 0..65535 scale, so that effect16 can blend the stored pixel values
    // without converting them.
    float col16[3] = {0, 0, 0};
    const float* table = nullptr; // pow(i / 65535, e)

    struct Row {
        bool frame = true; // the whole row lies in the frame
        // dy to the power e, set only when frame is false.
        float py = 0.0f;
    };
    Row row(int y) const
    {
        Row r;
        // The distance to the nearer of the top and bottom edges as a fraction of the height, less
        // the frame: with h = 100 and sy = 0.1, row 0 gives -0.09 and row 49 gives 0.4.
        const float dy = 0.5f - std::fabs(static_cast<float>(h - 1 - y) / static_cast<float>(h) - 0.5f) - sy;
        // The negated test also puts a NaN in the frame, so pow below sees only 0..1.
        r.frame = !(dy >= 0.0f && dy <= 1.0f);
        if (!r.frame)
            r.py = static_cast<float>(std::pow(static_cast<double>(dy), static_cast<double>(e)));
        return r;
    }
    float dxOf(int x) const
    {
        return 0.5f - std::fabs(static_cast<float>(w - 1 - x) / static_cast<float>(w) - 0.5f) - sx;
    }
    // Weight of the picture in the opening, v^8; 1 for a square opening; below 0 in the frame.
    float weight(const Row& r, int x) const
    {
        const float dx = dxOf(x);
        // -1 can't be mistaken for a weight, as the opening gives 0..1. The range test also keeps
        // the table index below within 0..65535.
        if (r.frame || !(dx >= 0.0f && dx <= 1.0f))
            return -1.0f;
        if (square)
            return 1.0f;
        // Adding the two powers lowers the weight only where both distances are small, which
        // rounds the corners. With e = 0.35 and dx = dy = 0.1 the sum is 0.89 and its 8th power
        // 0.41; farther in, the sum is cut to 1 and the picture shows in full.
        float v = clampUnit(table[static_cast<int>(dx * 65535.0f)] + r.py);
        v = v * v;
        v = v * v;
        v = v * v;
        return v;
    }
    // Works on the stored values directly, so a square opening copies its pixels exactly. The
    // frame colour is clamped because it comes unchecked from the parameters.
    void effect16(const Row& r, int x, int, const uint16_t* px, uint16_t* out) const
    {
        const float v = weight(r, x);
        if (v < 0.0f) {
            mpf::store(out, {clampUnit(col.r), clampUnit(col.g), clampUnit(col.b)});
            return;
        }
        if (square) {
            out[0] = px[0];
            out[1] = px[1];
            out[2] = px[2];
            return;
        }
        for (int c = 0; c < 3; ++c)
            out[c] = lens::write16(static_cast<float>(px[c]) * v + col16[c] * (1.0f - v));
    }
    // The same choice on the 0..1 scale, with the frame colour passed on unclamped.
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const float v = weight(r, x);
        if (v < 0.0f)
            return col;
        const MP_RGBf s = mpf::unitPixel(px);
        if (square)
            return s;
        const float u = 1.0f - v;
        return {v * s.r + u * col.r, v * s.g + u * col.g, v * s.b + u * col.b};
    }
};

// ---------------------------------------------------------------- vignette
struct VignetteOp {
    // Treats the pixel as seen from height z above the centre: alpha is the cosine of the angle of
    // view, 1 at the centre and falling outwards. Its power A drives both the tint and the
    // brightness.
    lens::Offset off;
    float k = 0.0f, z = 2.0f;
    MP_RGBf tint{};
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    const float* table = nullptr; // pow(i / 65535, 3q)

    struct Row {
        float dy2 = 0.0f;
    };
    Row row(int y) const
    {
        const float dy = off.dy(y);
        return {dy * dy};
    }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const float dx = off.dx(x);
        const float len = std::sqrt(dx * dx + r.dy2 + z * z);
        float alpha = len > 0.0f ? z / len : 0.0f;
        if (!(alpha >= 0.0f)) // a strength row outside its range: no table read from a NaN index
            alpha = 0.0f;
        const float A = table[static_cast<int>(alpha * 65535.0f) & 0xFFFF];
        // Maps A from 0.25..0.75 to 0..1: at 0.75 and above the pixel keeps its colour, at 0.25
        // and below it is its luminance times the tint, and at 0.5 it is half of each.
        const float v = clampUnit((A - 0.25f) * 2.0f);
        const MP_RGBf c = mpf::unitPixel(px);
        const float L = lr * c.r + lg * c.g + lb * c.b;
        const float u = 1.0f - v;
        MP_RGBf o{u * (L * tint.r) + v * c.r, u * (L * tint.g) + v * c.g, u * (L * tint.b) + v * c.b};
        // The sign of k picks the direction: with A = 0.8 a positive k multiplies by 1.25 and a
        // negative one by 0.8. At k = 0 only the tint mix remains.
        if (k > 0.0f) {
            const float f = 1.0f / A;
            o = {o.r * f, o.g * f, o.b * f};
        } else if (k < 0.0f) {
            o = {o.r * A, o.g * A, o.b * A};
        }
        return o;
    }
};

// ---------------------------------------------------------------- centre light
struct CenterLightOp {
    // Raises each channel to an exponent that depends on the distance from the centre; below 1 it
    // brightens, above 1 it darkens.
    lens::Offset off;
    float kc = 0.0f, kb = 0.0f;

    struct Row {
        float dy2 = 0.0f;
    };
    Row row(int y) const
    {
        const float dy = off.dy(y);
        return {dy * dy};
    }
    float exponent(const Row& r, int x) const
    {
        const float dx = off.dx(x);
        // d is 1.5 less twice the distance, so the branches meet at distance 0.5, where both give
        // exponent 1 and no ring shows. At distance 0.25 with kc = 0.5 the exponent is 0.75; at
        // 0.75 with kb = 0.5 it is 1.25 cubed, 1.95.
        const float d = 1.0f - (std::sqrt(dx * dx + r.dy2) * 2.0f - 0.5f);
        if (d > 0.5f) {
            const float t = clampUnit(d - 0.5f);
            return 1.0f - t * kc;
        }
        const float t = clampUnit(1.0f - (d + 0.5f));
        const float v = 1.0f + t * kb;
        return v * v * v;
    }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        // With kc = 1 the exponent at the centre itself is 0, and pow then gives 1 for any value,
        // black included.
        const double e = exponent(r, x);
        const MP_RGBf c = mpf::unitPixel(px);
        return {static_cast<float>(std::pow(static_cast<double>(c.r), e)),
                static_cast<float>(std::pow(static_cast<double>(c.g), e)),
                static_cast<float>(std::pow(static_cast<double>(c.b), e))};
    }
};

mpf::FrontSpec front(int comboRow, int geometryRow, int progressEvery)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = progressEvery;
    return s;
}

} // namespace

MP_Result MP_calcPixelBorder(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                             MP_Params* params)
{
    BorderOp op;
    op.w = width;
    op.h = height;
    op.e = params->p[0][0] * 0.25f + 0.1f;
    const float s = params->p[1][0] * 0.32f + 0.001f;
    const float m = static_cast<float>(width < height ? width : height);
    // The cross-over of the sides gives an equally thick frame all round: for 3000 x 2000 and s =
    // 0.1, sy is 0.15 of the height and sx 0.1 of the width, both 300 pixels.
    op.sy = s * static_cast<float>(width) / m;
    op.sx = s * static_cast<float>(height) / m;
    // True for a slider at 0 or below.
    op.square = op.e <= 0.1f;
    op.col = {params->p[2][2], params->p[2][3], params->p[2][4]};
    op.col16[0] = op.col.r * 65535.0f;
    op.col16[1] = op.col.g * 65535.0f;
    op.col16[2] = op.col.b * 65535.0f;
    // The shared table is left alone for input that can't be processed; such input is still passed
    // on to runPointFront, whose result is returned.
    if (width > 0 && height > 0 && source != nullptr && destination != nullptr)
        mpf::fillPowerTable(op.e);
    op.table = MP_SharedTable;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, front(3, 4, 8), op);
}

MP_Result MP_calcPixelVignette(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                               MP_Params* params)
{
    VignetteOp op;
    const float d = params->p[0][0] - 0.5f;
    // The slider's middle gives 0 and its ends -1.95 and 1.95.
    op.k = MP_signf(d) * std::fabs(d) * 3.9f;
    // qs runs from 1 to 6 and q from 1 to 36, so the table's exponent 3q lies between 3 and 108
    // and the falloff steepens quickly along the slider.
    const float qs = params->p[1][0] * 5.0f + 1.0f;
    const float q = qs * qs;
    op.off = lens::Offset(width, height, params->p[2][0], params->p[3][0], params->p[3][1]);
    // A stronger effect lowers the eye: 2 at no strength, 0.05 at either end, where alpha drops
    // fast with distance.
    op.z = 2.0f - std::fabs(op.k);
    op.tint = {params->p[4][2], params->p[4][3], params->p[4][4]};
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    if (width > 0 && height > 0 && source != nullptr && destination != nullptr)
        mpf::fillPowerTable(3.0f * q);
    op.table = MP_SharedTable;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, front(5, 6, 4), op);
}

MP_Result MP_calcPixelCenterLight(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    CenterLightOp op;
    // Both strengths run from -1 to 1 with no effect at 0.5. kb is turned round so that moving
    // either slider up lowers the exponent and brightens its zone.
    op.kc = params->p[0][0] * 2.0f - 1.0f;
    op.kb = (1.0f - params->p[1][0]) * 2.0f - 1.0f;
    op.off = lens::Offset(width, height, params->p[2][0], params->p[3][0], params->p[3][1]);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, front(4, 5, 4), op);
}
