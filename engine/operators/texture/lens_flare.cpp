// Lens flare and lens glow: superellipse elements strung along the line from the
// light source through the picture centre, each a soft disc or ring with optional
// rays, added as coloured light.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws a lens flare or glow by adding up to twenty soft shapes of coloured light to each pixel.
// flare() keeps a copy of the source, then turns the table's relative positions and sizes into
// pixel values inside a FlareOp. For a given row the operator picks the elements that can touch
// it, and effect() sums only those onto the pixel. The result goes straight into dst; only when
// the user's layer asks for it does a second pass mix it with the kept copy.
struct Element {
    // t is the place on the line: 0 at the light, 1 at the picture centre, 2 mirrored beyond it. a
    // is the reach as a share of the shorter side, before the size setting.
    float t, a;
    int type;
    // rho is the share of the brightness that the rays modulate; at 0 the element has no rays at
    // all.
    float rho, red, green, blue;
};

// clang-format off
constexpr Element kFlare[] = {
    {-0.72f, 0.11f, 3, 0.5f, 0.12f, 0.12f, 0.26f}, {-0.55f, 0.04f, 2, 0.2f, 0.12f, 0.28f, 0.16f},
    {-0.3f, 0.15f, 1, 0.2f, 0.16f, 0.15f, 0.10f},  {0.0f, 2.0f, 2, 1.0f, 0.8f, 0.8f, 0.8f},
    {0.0f, 2.0f, 5, 0.0f, 0.8f, 0.8f, 0.8f},       {0.0f, 0.43f, 4, 0.3f, 0.08f, 0.04f, 0.04f},
    {0.55f, 0.1f, 3, 0.5f, 0.10f, 0.10f, 0.26f},   {0.6f, 0.2f, 3, 0.5f, 0.12f, 0.12f, 0.26f},
    {0.65f, 0.13f, 3, 0.5f, 0.15f, 0.20f, 0.25f},  {0.9f, 0.11f, 3, 0.5f, 0.18f, 0.17f, 0.12f},
    {1.05f, 0.01f, 2, 0.2f, 0.10f, 0.30f, 0.10f},  {1.2f, 0.02f, 2, 0.2f, 0.10f, 0.20f, 0.10f},
    {1.38f, 0.12f, 3, 0.5f, 0.18f, 0.17f, 0.12f},  {1.53f, 0.17f, 3, 0.5f, 0.18f, 0.17f, 0.12f},
    {1.58f, 0.08f, 3, 0.5f, 0.18f, 0.17f, 0.12f},  {1.82f, 0.09f, 3, 0.5f, 0.08f, 0.14f, 0.06f},
    {1.85f, 0.04f, 2, 0.2f, 0.06f, 0.08f, 0.16f},  {2.3f, 0.28f, 3, 0.5f, 0.19f, 0.17f, 0.04f},
    {2.7f, 0.5f, 4, 0.3f, 0.10f, 0.10f, 0.10f},    {3.3f, 0.9f, 4, 0.3f, 0.09f, 0.05f, 0.03f},
};
constexpr Element kGlow[] = {
    {0.0f, 2.0f, 2, 1.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 2.0f, 5, 0.0f, 1.0f, 1.0f, 1.0f},
};
// clang-format on
constexpr int kMaxElements = 20;

struct Placed {
    // se is s raised to the exponent e, worked out once per element so that the pixel test needs
    // no root.
    float cx, cy, s, se, inv;
    int type;
    float rho;
    float colour[3];
};

struct FlareOp {
    Placed el[kMaxElements];
    int count = 0;
    float e = 2.0f, r = 3.0f, k = 0.0f;
    struct Row {
        int kept[kMaxElements];
        int n;
    };
    // The elements whose vertical extent crosses the row (|dy| < s is needed for
    // any pixel of an element).
    Row row(int y) const
    {
        Row r{};
        for (int i = 0; i < count; ++i)
            if (static_cast<float>(y) <= el[i].cy + el[i].s && static_cast<float>(y + 1) > el[i].cy - el[i].s)
                r.kept[r.n++] = i;
        return r;
    }
    MP_RGBf effect(const Row& row, int x, int y, const uint16_t* px) const
    {
        float c[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        for (int j = 0; j < row.n; ++j) {
            const Placed& p = el[row.kept[j]];
            const float dy = p.cy - static_cast<float>(y), dx = p.cx - static_cast<float>(x);
            // Superellipse distance: e = 2 gives circles, e = 1 a diamond, smaller values a
            // pinched star, larger ones a squarer outline.
            const float d = std::pow(std::fabs(dy), e) + std::pow(std::fabs(dx), e);
            // The negated test also skips NaN. An element of size zero has se = 0 and lets no
            // pixel through, so the division by se below cannot be by zero.
            if (!(d < p.se))
                continue;
            const float phi = std::atan2(dy, dx);
            // With rho = 0.5 and k = 1 the rays swing A between 0.5 and 1; with k = 0 it stays at
            // 0.75.
            const float A = p.rho * (0.5f + 0.5f * k * std::sin(r * phi)) + (1.0f - p.rho);
            const float q = std::sqrt(d / p.se);
            const float v = (1.0f - q) * A;
            float f;
            switch (p.type) {
            // A broad ring: dark where v = 1, rising to full light at v = 0.1 and back to zero at
            // the rim.
            case 1: {
                const float u = 1.0f - v;
                f = u < 0.9f ? u / 0.9f : 1.0f - 10.0f * (u - 0.9f);
                break;
            }
            case 2: f = v * v; break;
            case 3: {
                // The same ramp over v to the power 0.75, which moves the peak closer to the rim,
                // to v of about 0.046.
                const float u = 1.0f - std::pow(v * v * v, 0.25f);
                f = u < 0.9f ? u / 0.9f : 1.0f - 10.0f * (u - 0.9f);
                break;
            }
            case 4: {
                const float u = 1.0f - v;
                // A thin ring: only v from 0 to 0.1 is lit, with the peak at 0.05. The continue
                // moves on to the next element.
                if (u < 0.9f)
                    continue;
                f = u < 0.95f ? 20.0f * (u - 0.9f) : 1.0f - 20.0f * (u - 0.95f);
                break;
            }
            default: f = v * v * v * v; break;
            }
            for (int ch = 0; ch < 3; ++ch)
                c[ch] += f * p.colour[ch];
        }
        return {c[0], c[1], c[2]};
    }
};

MP_Result flare(bool isGlow, int w, int h, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(dstBpp);
    auto* saved = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!saved)
        return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(w, h, 8, p);
    // The copy must be taken before drawing, since the blend still needs the untouched source
    // after dst is written.
    std::memcpy(saved, src, bytes);

    FlareOp op;
    const float I = isGlow ? p->p[0][0] : 2.0f * p->p[0][0];
    const float Z = p->p[1][0];
    // A setting of 0.5 gives e = 2; the range 0 to 1 gives 0.4 to 3.6.
    op.e = (0.5f + 0.8f * (p->p[2][0] - 0.5f)) * 4.0f;
    // The flare uses a whole number of rays, 3 to 50, so the pattern meets itself where atan2
    // jumps from pi to -pi.
    op.r = isGlow ? 3.0f + 47.0f * p->p[3][0] : static_cast<float>(tx::truncInt(47.0f * (p->p[3][0] + 0.01f)) + 3);
    op.k = p->p[4][0];
    const float px = p->p[5][0], py = p->p[5][1];
    float n[3] = {p->p[6][2] + 0.001f, p->p[6][3] + 0.001f, p->p[6][4] + 0.001f};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& v : n)
        v /= len;
    const Element* table = isGlow ? kGlow : kFlare;
    // Must match the length of the chosen table and stay within kMaxElements.
    op.count = isGlow ? 2 : 20;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int i = 0; i < op.count; ++i) {
        const Element& el = table[i];
        Placed& pl = op.el[i];
        // For w = 1000 and px = 0.2 the light is at 200; t = 1 gives 500 and t = 2 gives 800.
        pl.cx = el.t * (fw / 2.0f - fw * px) + fw * px;
        pl.cy = el.t * (fh / 2.0f - fh * py) + fh * py;
        pl.s = el.a * std::min(fw, fh) * Z;
        pl.se = std::pow(pl.s, op.e);
        pl.inv = pl.se <= 0.0f ? 1.0f : 1.0f / pl.se;
        pl.type = el.type;
        pl.rho = el.rho;
        pl.colour[0] = el.red * n[0] * I;
        pl.colour[1] = el.green * n[1] * I;
        pl.colour[2] = el.blue * n[2] * I;
    }

    // Drawing: each pixel is read and written at its own place.
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.src = src;
    job.base = src;
    job.out = dst;
    job.params = p;
    job.op = &op;
    mpf::PassOptions o;
    o.progressEvery = 1;
    mpf::runRowPass(&mpf::plainRows<FlareOp>, job, o);

    mpf::FrameJob blend;
    blend.width = w;
    blend.height = h;
    blend.src = saved;
    blend.base = saved;
    blend.effect = dst;
    blend.out = dst;
    blend.params = p;
    blend.layer = mpf::readLayer(*p, 7, 8);
    if (blend.layer.layered()) {
        mpf::PassOptions quiet;
        quiet.progressEvery = 0;
        mpf::runFinalBlend(blend, true, quiet);
    }
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelLensFlare(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    return flare(false, w, h, src, dst, dstBpp, p);
}

MP_Result MP_calcPixelLensGlow(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    return flare(true, w, h, src, dst, dstBpp, p);
}
