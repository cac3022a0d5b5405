// Soap bubbles stamped from sprite textures around an emitter, and a moon disc lit
// as a sphere from its phase, textured, coloured and surrounded by a glow.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kBubbleSeed = static_cast<int>(0x86315279u);
constexpr int kMaxBubbleRadius = 1 << 16;

// The six sprites all read with the size of the first; a sprite of another size or
// format would be read outside its pixels, so the set is then treated as missing.
bool bubbleSprites(const uint16_t* sprites[6], int& tw, int& th)
{
    tx::Texture first;
    if (!tx::fetchTexture(40, 6, first))
        return false;
    tw = first.width;
    th = first.height;
    for (int k = 0; k < 6; ++k) {
        tx::Texture t;
        if (!tx::fetchTexture(40 + k, 6, t) || t.width != tw || t.height != th)
            return false;
        sprites[k] = t.words();
    }
    return true;
}

} // namespace

MP_Result MP_calcPixelSoapBubbles(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    // d is a 32-bit float just under 0.01 at the lowest density; the count is taken
    // from its exact value, so it is 9 there (a single-precision product would round
    // it up to 10).
    const float d = 0.99f * p->p[0][0] + 0.01f;
    const double wide = 1000.0 * static_cast<double>(d);
    const int count = wide < 2147483520.0 ? (wide > 0.0 ? static_cast<int>(wide) : 0) : 2147483520;
    const float size = 0.99f * p->p[1][0] + 0.01f;
    const int strength = tx::truncInt(16383.0f * p->p[2][0]);
    const float spread = p->p[3][0];
    const float ex = p->p[4][0], ey = p->p[4][1];
    const float psf = p->previewscalingfactor;

    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    const size_t bytes = pixels * static_cast<size_t>(dstBpp);
    // Without the base copy the blend could not run; fail before dst is touched
    // rather than return a picture that ignores mode, opacity and geometry.
    auto* base = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!base)
        return MP_OUTOFMEMORY;
    std::memcpy(base, src, bytes);
    if (dst != src)
        std::memcpy(dst, src, bytes);

    MP_UI_SetRandomSeed(kBubbleSeed);
    const uint16_t* sprites[6] = {};
    int tw = 0, th = 0;
    if (bubbleSprites(sprites, tw, th)) {
        const bool panorama = MP_UI_GetPanoramaMode() != 0;
        for (int i = 0; i < count; ++i) {
            const int r1 = MP_Random() & 0x7ff;
            const float bx = (static_cast<float>(r1) / 2047.0f - 0.5f) * spread + ex;
            const int r2 = MP_Random() & 0x7ff;
            const float by = (static_cast<float>(r2) / 2047.0f - 0.5f) * spread + ey;
            const int r3 = MP_Random() & 0xff;
            int radius =
                tx::truncInt(2.0f * (static_cast<float>(r3) / 256.0f) * size * psf * static_cast<float>(tw));
            const int X = tx::truncInt(static_cast<float>(w) * bx);
            const int Y = tx::truncInt(static_cast<float>(h) * by);
            const uint16_t* sprite = sprites[MP_Random() % 6];
            if ((i & 127) == 0)
                MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(i) /
                                                                       static_cast<float>(count));
            if (radius <= 0)
                continue; // a bubble of radius 0 draws nothing
            // Far beyond any slider setting (sizes there are a few texture widths):
            // bounded so that a wild row cannot keep the loop below busy for hours.
            radius = std::min(radius, kMaxBubbleRadius);
            const float xs = static_cast<float>((tw >> 1) - 1) / static_cast<float>(radius);
            const float ys = static_cast<float>((th >> 1) - 1) / static_cast<float>(radius);
            // Rows and columns are walked in 64 bits: a centre far outside the
            // picture must not overflow the loop bounds.
            const long long y0 = std::max<long long>(static_cast<long long>(Y) - radius, 0);
            const long long y1 = std::min<long long>(static_cast<long long>(Y) + radius, h - 1);
            for (long long y = y0; y <= y1; ++y) {
                const int dy = static_cast<int>(y - Y);
                const int ty = th - tx::truncInt(static_cast<float>(dy) * ys) - (th >> 1) - 1;
                if (ty < 0 || ty >= th)
                    continue;
                uint16_t* row = dst + static_cast<size_t>(y) * w * 3;
                const uint16_t* texRow = sprite + static_cast<size_t>(ty) * tw * 3;
                long long x0 = static_cast<long long>(X) - radius, x1 = static_cast<long long>(X) + radius;
                if (!panorama) {
                    x0 = std::max<long long>(x0, 0);
                    x1 = std::min<long long>(x1, w - 1);
                }
                for (long long x = x0; x <= x1; ++x) {
                    const long long c = panorama ? ((x % w) + w) % w : x;
                    const int dx = static_cast<int>(x - X);
                    const int tx = tx::truncInt(static_cast<float>(dx) * xs) + (tw >> 1);
                    if (tx < 0 || tx >= tw)
                        continue;
                    uint16_t* px = row + static_cast<size_t>(c) * 3;
                    const uint16_t* texel = texRow + static_cast<size_t>(tx) * 3;
                    for (int k = 0; k < 3; ++k)
                        px[k] = tx::sat16(static_cast<long long>(px[k]) +
                                          ((static_cast<long long>(texel[k]) * strength) >> 14));
                }
            }
        }
    }

    if (MP_calcGeometryPrepare(w, h, 6, p) != MP_SUCCESS)
        return MP_SUCCESS; // the stamped picture stands without its mask
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.src = base;
    job.base = base;
    job.effect = dst;
    job.out = dst;
    job.params = p;
    job.layer = mpf::readLayer(*p, 5, 6);
    if (job.layer.layered()) {
        mpf::PassOptions options;
        options.progressEvery = 0;
        mpf::runFinalBlend(job, true, options);
    }
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- moon
namespace {

struct MoonJob {
    int w = 0, h = 0;
    int cx = 0, cy = 0;
    float M = 0.0f; // disc radius
    int Q = 0;      // disc reach
    float U = 0.0f; // glow radius
    int V = 0;      // glow reach
    float L[3] = {};
    float colour[3] = {};
    float glow = 0.0f;
    float phase = 0.0f;
    bool panorama = false;
    tx::Texture tex;
    uint16_t* E = nullptr;
};

// The column of relative column dx, or -1 when it falls outside the picture
// (panorama: wrapped once across the side edges).
inline int moonColumn(const MoonJob& m, int dx)
{
    int x = m.cx + dx;
    if (m.panorama) {
        if (x < 0)
            x += m.w;
        else if (x >= m.w)
            x -= m.w;
    }
    return (x < 0 || x >= m.w) ? -1 : x;
}

void MP_calcMoonDiscRows(TaskFuncParams t)
{
    const MoonJob& m = *static_cast<const MoonJob*>(mpf::jobOf(t).op);
    const float LL = m.L[0] * m.L[0] + m.L[1] * m.L[1] + m.L[2] * m.L[2];
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const int dy = y - m.cy;
        const float v = (0.5f + 0.5f * static_cast<float>(dy) / static_cast<float>(m.Q)) * static_cast<float>(m.tex.height);
        uint16_t* row = m.E + static_cast<size_t>(y) * m.w * 3;
        for (int dx = -m.Q; dx < m.Q; ++dx) {
            const int x = moonColumn(m, dx);
            if (x < 0)
                continue;
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / m.M;
            if (!(d < 1.0f))
                continue;
            const float z = std::sqrt(1.0f - d);
            const float n[3] = {static_cast<float>(dx) / m.M, static_cast<float>(dy) / m.M, z};
            const float q = n[0] * m.L[0] + n[1] * m.L[1] + n[2] * m.L[2];
            if (!(q < 0.0f))
                continue;
            const float nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
            const float shade = (-q / std::sqrt(nn * LL)) * z * 0.99f + 0.01f;
            MP_FloatRGB tc;
            MP_tex2D8intBilinear(&tc, (0.5f + 0.5f * static_cast<float>(dx) / static_cast<float>(m.Q)) *
                                          static_cast<float>(m.tex.width),
                                 v, m.tex.width, m.tex.height, m.tex.bytes());
            const float tv[3] = {tc.r, tc.g, tc.b};
            uint16_t* px = row + static_cast<size_t>(x) * 3;
            for (int k = 0; k < 3; ++k) {
                const float value = tv[k] * m.colour[k] * 65535.0f * shade;
                px[k] = tx::sat16(tx::truncInt(value));
            }
        }
    }
}

void MP_calcMoonGlowRows(TaskFuncParams t)
{
    const MoonJob& m = *static_cast<const MoonJob*>(mpf::jobOf(t).op);
    const float LL = m.L[0] * m.L[0] + m.L[1] * m.L[1] + m.L[2] * m.L[2];
    const float fullness = 1.0f - 2.0f * std::fabs(m.phase - 0.5f);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const int dy = y - m.cy;
        uint16_t* row = m.E + static_cast<size_t>(y) * m.w * 3;
        for (int dx = -m.V; dx < m.V; ++dx) {
            const int x = moonColumn(m, dx);
            if (x < 0)
                continue;
            const float d2 = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / m.U;
            if (!(d2 < 1.0f))
                continue;
            const float z = std::sqrt(1.0f - d2);
            const float n[3] = {static_cast<float>(dx) / m.U, static_cast<float>(dy) / m.U, z};
            const float q = n[0] * m.L[0] + n[1] * m.L[1] + n[2] * m.L[2];
            if (!(q < 0.0f))
                continue;
            const float nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
            const float S = q / std::sqrt(LL * nn);
            const float weight = fullness * 1.5f * (1.0f - d2) * (-S * z * 0.99f + 0.01f);
            uint16_t* px = row + static_cast<size_t>(x) * 3;
            for (int k = 0; k < 3; ++k) {
                const float add = 0.25f * m.glow * m.colour[k] * 65535.0f * weight;
                px[k] = tx::sat16(static_cast<long long>(px[k]) + tx::truncInt(add));
            }
        }
    }
}

// The final pass: the moon picture added to the source with intensity k.
struct MoonOp {
    const uint16_t* E = nullptr;
    int w = 0;
    float k = 0.0f;
    int K = 0;
    struct Row {
        const uint16_t* e;
    };
    Row row(int y) const { return {E + static_cast<size_t>(y) * w * 3}; }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const uint16_t* e = r.e + 3 * x;
        return {std::min(1.0f, mpf::unit(px[0]) + k * mpf::unit(e[0])), std::min(1.0f, mpf::unit(px[1]) + k * mpf::unit(e[1])),
                std::min(1.0f, mpf::unit(px[2]) + k * mpf::unit(e[2]))};
    }
    // 14-bit fixed point: s + (K * e >> 14), saturating.
    void effect16(const Row& r, int x, int, const uint16_t* px, uint16_t* out) const
    {
        const uint16_t* e = r.e + 3 * x;
        for (int c = 0; c < 3; ++c) {
            const long long s = px[c];
            const long long v = (16384 - static_cast<long long>(K)) * s + static_cast<long long>(K) * (s + e[c]);
            out[c] = v < (1LL << 30) ? tx::sat16(v >> 14) : 65535;
        }
    }
};

} // namespace

MP_Result MP_calcPixelMoon(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    MoonJob m;
    if (!tx::fetchTexture(1, 3, m.tex))
        return MP_OUTOFMEMORY;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(dstBpp);
    m.E = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!m.E)
        return MP_OUTOFMEMORY;
    if (MP_calcGeometryPrepare(w, h, 7, p) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    std::memset(m.E, 0, bytes);

    m.w = w;
    m.h = h;
    m.M = 0.5f * p->p[0][0] * MP_fminf(static_cast<float>(w), static_cast<float>(h)) + 1.0f;
    m.Q = tx::truncInt(m.M + 1.0f);
    m.phase = p->p[1][0];
    const float angle = 2.0f * 3.14159265f * m.phase;
    m.L[0] = 2.0f * std::sin(angle);
    m.L[1] = -0.4f * std::sin(angle);
    m.L[2] = 2.0f * std::cos(angle);
    const float k = p->p[2][0];
    const float c = 2.0f * p->p[3][0];
    m.glow = 3.0f * p->p[4][0];
    m.colour[0] = 1.0f;
    if (c < 1.0f) {
        m.colour[1] = ((1.0f - c) * 255.0f + c * 240.0f) / 255.0f;
        m.colour[2] = ((1.0f - c) * 255.0f + c * 96.0f) / 255.0f;
    } else {
        const float c1 = c - 1.0f;
        m.colour[1] = ((1.0f - c1) * 240.0f + c1 * 96.0f) / 255.0f;
        m.colour[2] = ((1.0f - c1) * 96.0f + c1 * 32.0f) / 255.0f;
    }
    // Centres and reaches far outside the picture are bounded so that centre plus
    // offset stays an int; nothing of such a moon reaches the picture anyway.
    constexpr int kFar = 1 << 28;
    m.cx = std::clamp(tx::truncInt(p->p[5][0] * static_cast<float>(w)), -kFar, kFar);
    m.cy = std::clamp(tx::truncInt(p->p[5][1] * static_cast<float>(h)), -kFar, kFar);
    m.Q = std::min(m.Q, kFar);
    m.panorama = MP_UI_GetPanoramaMode() != 0;
    m.U = (2.0f * m.glow + 1.0f) * m.M;
    m.V = std::min(tx::truncInt(m.U + 1.0f), kFar);

    // The disc and the glow cover only the rows around the centre; rows outside the
    // picture are left out before the bands are cut.
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.params = p;
    job.op = &m;
    auto around = [&](int reach, MP_TaskFunc worker) {
        if (reach <= 0)
            return;
        mpf::PassOptions o;
        o.progressEvery = 0;
        o.lo = static_cast<int>(std::max<long long>(0, static_cast<long long>(m.cy) - reach));
        o.hi = static_cast<int>(std::min<long long>(h, static_cast<long long>(m.cy) + reach));
        if (o.hi > o.lo)
            mpf::runRowPass(worker, job, o);
    };
    around(m.Q, &MP_calcMoonDiscRows);
    around(m.V, &MP_calcMoonGlowRows);

    MoonOp op;
    op.E = m.E;
    op.w = w;
    op.k = k;
    op.K = tx::truncInt(16384.0f * k);
    // The geometry was prepared once above (a second prepare would rewrite the row
    // again); the final pass reads the moon picture only at the pixel it writes.
    mpf::FrameJob fin;
    fin.width = w;
    fin.height = h;
    fin.src = src;
    fin.base = src;
    fin.out = dst;
    fin.params = p;
    fin.op = &op;
    fin.layer = mpf::readLayer(*p, 6, 7);
    mpf::PassOptions o;
    o.progressEvery = 8;
    mpf::runRowPass(fin.layer.layered() ? &mpf::layerRows<MoonOp> : &mpf::plainRows<MoonOp>, fin, o);
    return MP_SUCCESS;
}
