// Hue looks: the pop-art grid of hue-turned copies and the psychedelic hue turn
// that grows with luminance.

#include "engine/core/mp_samplers.h"
#include "engine/operators/artistic/artistic_fronts.h"
#include "engine/operators/artistic/artistic_internal.h"

namespace {

// Recolours pictures by turning their hue, by grid position in PopartOp and by luminance in
// PsychoOp. The entry functions take the engine lock, make sure of the scratch buffer, copy the
// settings into an operator and fill one shared table. They then pass the operator to
// runPointFront, and its effect method yields the colour of a pixel. The table has to be ready
// before that call and must not change during it.
struct PopartOp {
    const uint16_t* src = nullptr;
    int width = 0, height = 0;
    int n = 1;
    float H = 0.0f, ds = 0.0f, d = 1.0f;
    float lr = 0, lg = 0, lb = 0;

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        const float fn = static_cast<float>(n);
        // Scaling by n makes a copy as wide as the whole picture: with n = 3 and width 300, x =
        // 150 becomes 450, which is column 1 of the grid and position 150 within the copy.
        float X = static_cast<float>(x) * fn;
        float Y = static_cast<float>(y) * fn;
        const float W = static_cast<float>(width), Hh = static_cast<float>(height);
        int tx = 0, ty = 0;
        // Counts the copy borders passed so far; nine are enough for the largest grid of 10 a
        // side.
        for (int i = 1; i <= 9; ++i) {
            tx += X >= W * static_cast<float>(i) ? 1 : 0;
            ty += Y >= Hh * static_cast<float>(i) ? 1 : 0;
        }
        const int t = tx + n * ty;
        // Copies are numbered row by row and spread over the hue circle. With n = 2, d = 1 and H =
        // 0 they turn by -144, -72, 0 and 72 degrees.
        const float S = H + (static_cast<float>(t) * d * 0.8f / static_cast<float>(n * n) - 0.4f) * 360.0f;
        while (X > W)
            X -= W;
        while (Y > Hh)
            Y -= Hh;
        MP_FloatRGB c;
        // Reads the picture far away from x, y, so src must stay unchanged while pixels are
        // computed.
        MP_tex2D16intBilinearSeemless(&c, X, Y, width, height, src);
        const float l = c.r * lr + c.g * lg + c.b * lb;
        const MP_RGBf e = art::hsvTurn({c.r, c.g, c.b}, S, ds, 0.001f);
        const float F = MP_SharedTable[art::tableIndex(l * 65535.0f)];
        return {std::fmin(e.r * F, 1.0f), std::fmin(e.g * F, 1.0f), std::fmin(e.b * F, 1.0f)};
    }
};

struct PsychoOp {
    float H = 0.0f, ds = 0.0f, d = 0.0f;
    float lr = 0, lg = 0, lb = 0;

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float l = c.r * lr + c.g * lg + c.b * lb;
        // Luminance 0.5 gets the base turn H alone. With d = 2, luminance 0.75 adds 180 degrees;
        // turns beyond a full circle are brought back in hsvTurn.
        const float S = H + (l - 0.5f) * d * 360.0f;
        const MP_RGBf e = art::hsvTurn(c, S, ds, 0.001f);
        // The curve value weighs the turned colour against the original: 0 keeps the pixel, 1
        // replaces it.
        const float m = MP_GradationTable[art::tableIndex(l * 65535.0f)];
        return {e.r * m + c.r * (1.0f - m), e.g * m + c.g * (1.0f - m), e.b * m + c.b * (1.0f - m)};
    }
};

mpf::FrontSpec hueSpec(int comboRow, int geometryRow)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = 8;
    s.output = mpf::Output::ScratchCopy;
    return s;
}

bool scratchAvailable(int width, int height, int dstBpp)
{
    return art::scratch(width, height, static_cast<uint64_t>(dstBpp)) != nullptr;
}

} // namespace

MP_Result MP_calcPixelPopart(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                             MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!scratchAvailable(width, height, dstBpp))
        return MP_OUTOFMEMORY;
    PopartOp op;
    op.src = source;
    op.width = width;
    op.height = height;
    // The grid has 1 to 10 copies a side; a value from a file beyond the slider
    // stays within them.
    op.n = art::truncClamp(art::finite(params->p[0][0]) * 9.01f + 1.0f, 1, 10);
    op.H = (art::finite(params->p[1][0]) - 0.5f) * 360.0f;
    op.ds = art::finite(params->p[2][0]) * 2.0f - 1.0f;
    op.d = art::finite(params->p[3][0]) * 10.0f + 1.0f;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    // The argument runs from 0.5 down to 0.005 for settings from 0 to 1 and so stays positive.
    mpf::fillPosterizeTable((0.5f - art::finite(params->p[4][0]) * 0.5f) * 0.99f + 0.005f);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, hueSpec(5, 6), op);
}

MP_Result MP_calcPixelPsycho(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                             MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!scratchAvailable(width, height, dstBpp))
        return MP_OUTOFMEMORY;
    PsychoOp op;
    op.H = (art::finite(params->p[0][0]) - 0.5f) * 360.0f;
    op.ds = art::finite(params->p[1][0]) * 2.0f - 1.0f;
    op.d = art::finite(params->p[2][0]) * 10.0f;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    mpf::fillSplineTable(params, 3, MP_GradationTable);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, hueSpec(4, 5), op);
}
