// Glass pane (a slope texture refracts and shades the picture), tone structure (a
// turned colour texture tints it at the pixel's luminance) and cubes (the picture
// rebuilt from shaded cube sprites in staggered rows).

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// ---------------------------------------------------------------- glass pane
struct GlassOp {
    tx::Texture tex;
    const uint16_t* src = nullptr;
    int w = 0, h = 0;
    // o sets how many times the texture repeats across the picture, v how strongly the glass bends
    // and shades, and (lx, ly) the sideways tilt of the light.
    float o = 0.0f, v = 0.0f, lx = 0.0f, ly = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        // Offsets run from the picture's centre, so x from 0 to w spans o texture widths and the
        // left half gives negative coordinates; that is why the seamless sampler is used here and
        // the ordinary one for the picture below.
        const float tx = (static_cast<float>(x) - fw / 2.0f) * o * static_cast<float>(tex.width) / fw;
        const float ty = (static_cast<float>(y) - fh / 2.0f) * o * static_cast<float>(tex.height) / fh;
        MP_FloatRGB t;
        MP_tex2D16intBilinearSeemless(&t, tx, ty, tex.width, tex.height, tex.words());
        const float a = t.r, b = t.b;
        // Red and blue hold the two slopes: 0.5 is flat, 0 gives 2 and 1 gives -2.
        const float nx = 2.0f - 4.0f * a, ny = 2.0f - 4.0f * b;
        // This is the dot product of the surface normal (nx, ny, 1) and the light (lx, ly, 1).
        // Dividing by both lengths gives the cosine between them, and surfaces turned away get 0.
        // The root is at least 1, so the division is always defined.
        const float q = nx * lx + ny * ly + 1.0f;
        const float shade =
            q > 0.0f ? q / std::sqrt((1.0f + nx * nx + ny * ny) * (lx * lx + ly * ly + 1.0f)) : 0.0f;
        MP_FloatRGB s;
        // Displacement grows with slope and picture size: with v = 1 and a = 1 the sample moves
        // 2.5% of the width, while a flat texel at 0.5 moves nothing.
        MP_tex2D16intBilinear(&s, static_cast<float>(x) + (a - 0.5f) * 0.05f * v * fw,
                              static_cast<float>(y) + (b - 0.5f) * 0.05f * v * fh, w, h, src);
        // A shade of 0.5 is neutral. With v = 1 the factor runs from 0.5 to 1.5; with v = 0 it is
        // exactly 1 and the picture stays unshaded.
        const float f = (shade - 0.5f) * v * v + 1.0f;
        return {s.r * f, s.g * f, s.b * f};
    }
};

} // namespace

MP_Result MP_calcPixelGlasStruct(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    GlassOp op;
    if (!tx::fetchTexture(2, 6, op.tex))
        return MP_OUTOFMEMORY;
    op.src = src;
    op.w = w;
    op.h = h;
    op.o = 2.5f * p->p[0][0] + 0.1f;
    op.v = p->p[1][0];
    // A centred control gives (0, 0), which is light falling straight onto the pane.
    op.lx = p->p[2][0] - 0.5f;
    op.ly = p->p[2][1] - 0.5f;
    mpf::FrontSpec front;
    front.comboRow = 3;
    front.geometryRow = 4;
    front.progressEvery = 4;
    front.output = mpf::Output::ScratchCopy; // reads neighbouring source pixels
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, front, op);
}

// ---------------------------------------------------------------- tone structure
namespace {

// Tints a pixel with the texture colour at the same relative position, then evens out its tones
// and blends it with the source through a curve. T is borrowed, so the caller's buffer must
// outlive the pass.
struct ToneOp {
    const uint16_t* T = nullptr;
    int tw = 0, th = 0, w = 0, h = 0;
    float N = 0.0f, I = 0.0f, H = 0.0f, D = 0.0f, S = 0.0f, G = 0.0f;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const float s[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        const float l = lr * s[0] + lg * s[1] + lb * s[2];
        // The curve is looked up by the source luminance, before any tinting; the clamp keeps the
        // index within the 16-bit range.
        const int i = std::clamp(tx::truncInt(65535.0f * l), 0, 65535);
        MP_FloatRGB tc;
        // Samples a centred window covering the fraction N of the texture: with N = 0.95, x = 0
        // lands at 0.025 of its width and x = w at 0.975.
        MP_tex2D16intBilinear(&tc,
                              (N * static_cast<float>(x) / static_cast<float>(w) + 0.5f * (1.0f - N)) *
                                  static_cast<float>(tw),
                              (N * static_cast<float>(y) / static_cast<float>(h) + 0.5f * (1.0f - N)) *
                                  static_cast<float>(th),
                              tw, th, T);
        const float t[3] = {tc.r, tc.g, tc.b};
        float c[3];
        tx::hsvTint(t, H, D, c);
        for (float& v : c)
            v = l * v;
        const float lc = lr * c[0] + lg * c[1] + lb * c[2];
        // Scaling by l / lc gives the tint the source pixel's luminance, so only colour changes. A
        // black tint has nothing to scale and keeps factor 1, avoiding a division by zero.
        const float lambda = lc <= 0.0f ? 1.0f : l / lc;
        float a[3];
        for (int k = 0; k < 3; ++k)
            a[k] = I * (lambda * c[k]) + (1.0f - I) * s[k];
        // The 0.001 keeps the divisor above zero for black pixels. Below 0.5, S pulls luminance
        // towards 0.5: l1 = 0.2 with S = 0.5 aims at 0.1 + 0.25 = 0.35, slightly reduced by the
        // 0.999.
        const float l1 = lr * a[0] + lg * a[1] + lb * a[2] + 0.001f;
        if (l1 < 0.5f) {
            const float f = (l1 * (1.0f - S) + 0.5f * S) * 0.999f / l1;
            for (float& v : a)
                v = f * (v + 0.001f);
        }
        // Measured again because the shadow step may have changed a. G lowers highlights the same
        // way: 0.8 with G = 0.5 aims at 0.65.
        const float l2 = lr * a[0] + lg * a[1] + lb * a[2] + 0.001f;
        if (l2 > 0.5f) {
            const float f = (l2 * (1.0f - G) + 0.5f * G) * 0.999f / l2;
            for (float& v : a)
                v = f * (v + 0.001f);
        }
        // M = 0 returns the source and M = 1 the full effect. The upper limit is needed because
        // matching luminance can push a single channel above 1.
        const float M = MP_GradationTable[i];
        return {std::min(1.0f, M * a[0] + (1.0f - M) * s[0]), std::min(1.0f, M * a[1] + (1.0f - M) * s[1]),
                std::min(1.0f, M * a[2] + (1.0f - M) * s[2])};
    }
};

} // namespace

MP_Result MP_calcPixelStructureTone(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    tx::Texture tex;
    if (!tx::fetchTexture(tx::typeSlot(140, 31, p->p[0][0]), 6, tex))
        return MP_OUTOFMEMORY;
    const size_t texElements = static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height) * 3;
    tx::Buffer T(texElements);
    // The picture-sized scratch memory is requested early and its pointer dropped, so a shortage
    // ends the call before the texture is copied and turned.
    if (!T.p || !MP_UI_GetTempBuffer(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * dstBpp))
        return MP_OUTOFMEMORY;
    // T starts as the unturned texture, so a turn that cannot get its own memory
    // leaves a usable texture instead of an unfilled buffer.
    std::memcpy(T.p, tex.words(), texElements * sizeof(uint16_t));
    const float angle = 1.0f - p->p[2][0];
    // Source and target are both T, so the turn works on the private copy and leaves the fetched
    // texture as it was.
    MP_rotatePicture(tex.width, tex.height, T.p, T.p, angle, 0.5f, 0.0f, 0.5f, 0.5f, 0);
    const float r = std::fmod(std::fabs(angle - 0.5f), 0.25f);
    ToneOp op;
    // r is how far the turn lies past a quarter step. The window is widest, 0.95, at r = 0 and
    // narrowest, 0.525, at r = 0.125, which keeps samples away from the corners a slanted texture
    // leaves uncovered.
    op.N = 0.95f - (0.5f - std::fabs(0.5f - 4.0f * r)) * 0.85f;
    op.T = T.p;
    op.tw = tex.width;
    op.th = tex.height;
    op.w = w;
    op.h = h;
    op.I = p->p[1][0];
    op.H = (p->p[3][0] - 0.5f) * 360.0f;
    op.D = 2.0f * p->p[4][0] - 1.0f;
    op.S = p->p[5][0];
    op.G = p->p[6][0];
    op.lr = p->lumr;
    op.lg = p->lumg;
    op.lb = p->lumb;
    // Must be filled before the pass starts, since effect reads this shared table for every pixel.
    mpf::fillSplineTable(p, 7, MP_GradationTable);
    mpf::FrontSpec front;
    front.comboRow = 8;
    front.geometryRow = 9;
    front.progressEvery = 4;
    front.output = mpf::Output::ScratchCopy;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, front, op);
}

// ---------------------------------------------------------------- cubes
namespace {

// Blends the source with the finished cube picture E, using a curve indexed by the source pixel's
// brightness. E has three words per pixel and w pixels per row.
struct CubeOp {
    const uint16_t* E = nullptr;
    int w = 0;
    struct Row {
        const uint16_t* e;
    };
    Row row(int y) const { return {E + static_cast<size_t>(y) * w * 3}; }
    static float mixed(const uint16_t* px, const uint16_t* e, int c)
    {
        // The factor just under a third keeps full white at index 65534, and the mask bounds the
        // index to the table's 16-bit range.
        const int index = tx::truncInt(static_cast<float>(px[0] + px[1] + px[2]) * 0.33333f) & 0xffff;
        const float M = MP_SharedTable[index];
        return std::min(1.0f, (M * static_cast<float>(e[c]) + (1.0f - M) * static_cast<float>(px[c])) / 65535.0f);
    }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const uint16_t* e = r.e + 3 * x;
        return {mixed(px, e, 0), mixed(px, e, 1), mixed(px, e, 2)};
    }
};

// Lays the cube cells into E (cleared to black) on the calling thread: rows of cells
// overlap, and a later cell overwrites an earlier one where its sprite is not empty.
// Texels outside the texture count as empty, so rows beyond their range cannot read
// past it.
void layCubes(int w, int h, const uint16_t* src, uint16_t* E, const tx::Texture& tex, int K, int D, float V)
{
    // Cells are 2 * D high but only this far apart, so neighbouring rows overlap by K lines. A
    // pitch of zero or less would keep the row loop from ever ending.
    const int pitch = 2 * D - K;
    if (D <= 0 || pitch <= 0)
        return;
    // Each cube size has its own band of 64 texture rows: K = 1 starts at row 0, K = 3 at row 128.
    const long long spriteRow = 64LL * (K - 1);
    const uint16_t* sprite = tex.words();
    auto texel = [&](long long col, long long row) -> const uint16_t* {
        if (col < 0 || col >= tex.width || row < 0 || row >= tex.height)
            return nullptr;
        const uint16_t* t = sprite + (static_cast<size_t>(row) * tex.width + static_cast<size_t>(col)) * 3;
        // Only the first channel decides whether a texel is empty.
        return t[0] != 0 ? t : nullptr;
    };
    for (long long k = 0;; ++k) {
        const long long cy = -2LL * D + k * pitch;
        if (cy >= h + 2LL * D)
            break;
        // Odd rows shift right by D, half a cell, which produces the stagger.
        const int flag = static_cast<int>(k % 2);
        for (long long j = 0;; ++j) {
            const long long cx = static_cast<long long>(flag) * D - 2LL * D + j * 2LL * D;
            if (cx >= w + static_cast<long long>(flag + 2) * D)
                break;
            const long long x0 = std::max<long long>(cx - D, 0), x1 = std::min<long long>(cx + D, w);
            const long long y0 = std::max<long long>(cy - D, 0), y1 = std::min<long long>(cy + D, h);
            if (x0 >= x1 || y0 >= y1)
                continue;
            // The mean covers only pixels under the sprite's visible texels and reads src, so
            // cells already laid do not influence it. When n is 0 the mean is never used, as
            // nothing is drawn.
            long long sum[3] = {0, 0, 0}, n = 0;
            for (long long y = y0; y < y1; ++y)
                for (long long x = x0; x < x1; ++x)
                    if (texel(x - (cx - D), y - (cy - D) + spriteRow)) {
                        const uint16_t* s = src + (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 3;
                        sum[0] += s[0];
                        sum[1] += s[1];
                        sum[2] += s[2];
                        ++n;
                    }
            const long long mean[3] = {n ? sum[0] / n : 0, n ? sum[1] / n : 0, n ? sum[2] / n : 0};
            for (long long y = y0; y < y1; ++y)
                for (long long x = x0; x < x1; ++x) {
                    const uint16_t* t = texel(x - (cx - D), y - (cy - D) + spriteRow);
                    if (!t)
                        continue;
                    const size_t at = (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 3;
                    for (int c = 0; c < 3; ++c) {
                        // V = 1 keeps the source detail and V = 0 paints the cell in its mean
                        // colour. A sprite value of 43690 leaves brightness unchanged; 65535
                        // multiplies it by 1.5, hence the saturation on storing.
                        const float v = (static_cast<float>(t[c]) * 1.5f / 65535.0f) *
                                        (V * static_cast<float>(src[at + c]) +
                                         (1.0f - V) * static_cast<float>(mean[c]));
                        E[at + c] = tx::sat16(tx::truncInt(v));
                    }
                }
        }
    }
}

} // namespace

MP_Result MP_calcPixelCubify(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    tx::Texture tex;
    if (!tx::fetchTexture(3, 6, tex))
        return MP_OUTOFMEMORY;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(dstBpp);
    auto* E = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!E)
        return MP_OUTOFMEMORY;
    // A control of 0 to 1 gives sizes 1 to 8, each selecting a sprite band in layCubes.
    const int K = tx::truncInt(7.0f * p->p[0][0] + 1.0f);
    const float V = p->p[1][0];
    const int B = tx::truncInt(8.0f * p->p[2][0] + 0.05f);
    // Border and size far beyond their ranges would make cells larger than any
    // picture; bounded so the cell arithmetic stays in range.
    const int D = static_cast<int>(std::clamp<long long>(static_cast<long long>(B) + 2LL * K + 1, -1, 1 << 24));
    if (MP_calcGeometryPrepare(w, h, 5, p) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    mpf::fillSplineTable(p, 3, MP_SharedTable);
    // The scratch memory may hold old data, and effect reads every pixel of E, including gaps no
    // cube covers.
    std::memset(E, 0, bytes);
    // All cells are laid before the row pass begins, because overlapping cells depend on drawing
    // order and span many rows; from then on E is only read.
    layCubes(w, h, src, E, tex, std::clamp(K, -(1 << 20), 1 << 20), D, V);

    CubeOp op;
    op.E = E;
    op.w = w;
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.src = src;
    job.base = src;
    job.out = dst;
    job.params = p;
    job.op = &op;
    job.layer = mpf::readLayer(*p, 4, 5);
    mpf::PassOptions o;
    o.progressEvery = 8;
    mpf::runRowPass(job.layer.layered() ? &mpf::layerRows<CubeOp> : &mpf::plainRows<CubeOp>, job, o);
    return MP_SUCCESS;
}
