// Dust (pieces of a dust atlas stamped at repeatable random places, darkening or
// lightening) and light structure (a tinted light texture added through a mask
// curve, then the picture stretched to the full range).

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// ---------------------------------------------------------------- dust
constexpr int kDustTiles = 16;
// The atlas is read as 4 by 4 tiles of 128 texels, so tile 6 starts at column 256, row 128.
constexpr int kTile = 128;
constexpr int kNoDust = 65000; // green at or above: no dust

// Filled once by MP_calcPixelStructureDust and only read by the row workers, which write through
// W, a borrowed temp buffer. P is a piece's side in pixels, q the texels per pixel (128 / P) and k
// the signed strength.
struct DustJob {
    int w = 0, h = 0;
    tx::Texture tex;
    int pieces = 0;
    int P = 0;
    float q = 0.0f;
    float k = 0.0f;
    std::vector<int> X, Y;
    unsigned char F[kDustTiles][kTile] = {};
    uint16_t* W = nullptr;
};

// F[t][i] = 1 when tile t has dust in its row i or in the row below. Texels beyond
// a smaller texture count as white.
void dustRowFlags(DustJob& d)
{
    unsigned char has[kDustTiles][kTile] = {};
    for (int t = 0; t < kDustTiles; ++t)
        for (int i = 0; i < kTile; ++i) {
            const int row = kTile * (t / 4) + i;
            if (row >= d.tex.height)
                continue;
            const uint16_t* r = d.tex.words() + static_cast<size_t>(row) * d.tex.width * 3;
            for (int c = kTile * (t % 4); c < kTile * (t % 4 + 1) && c < d.tex.width; ++c)
                if (r[3 * c + 1] < kNoDust) {
                    has[t][i] = 1;
                    break;
                }
        }
    // The row below counts too because a bilinear read between two rows mixes both; without it the
    // soft upper edge of a speck would be skipped. Row 127 has no row below inside its tile.
    for (int t = 0; t < kDustTiles; ++t)
        for (int i = 0; i < kTile; ++i)
            d.F[t][i] = has[t][i] || (i < kTile - 1 && has[t][i + 1]);
}

// Each worker goes through all the pieces in the same order and draws only what falls in its own
// rows, so overlapping pieces stack the same way however the rows are shared out.
void MP_calcStructureDustStampRows(TaskFuncParams t)
{
    const DustJob& d = *static_cast<const DustJob*>(mpf::jobOf(t).op);
    const int first = static_cast<int>(t.w[MP_TW_BEGIN]), end = static_cast<int>(t.w[MP_TW_END]);
    const int P = d.P, half = P >> 1;
    const bool darken = d.k >= 0.0f;
    // K is the strength in 1024ths and the sign of k picks the branch: k = -0.5 lightens with K =
    // 512. k = 0 takes the darkening branch with K = 0, which leaves the pixels as they are.
    const long long K = darken ? tx::truncInt(1024.0f * d.k) : tx::truncInt(-1024.0f * d.k);
    for (int i = 0; i < d.pieces; ++i) {
        // Must number the tiles as dustRowFlags does: piece 22 is tile 6, in column a = 2 and row
        // b = 1.
        const int tile = i % kDustTiles, a = i % 4, b = (i / 4) % 4;
        for (int j = 0; j < P; ++j) {
            const long long y = static_cast<long long>(d.Y[i]) + j - half;
            if (y < first || y >= end)
                continue;
            const int flagRow = std::min(tx::truncInt(d.q * static_cast<float>(j)), kTile - 1);
            if (!d.F[tile][flagRow])
                continue;
            const float ty = 128.0f * (static_cast<float>(j) / static_cast<float>(P)) + 128.0f * static_cast<float>(b);
            uint16_t* row = d.W + static_cast<size_t>(y) * d.w * 3;
            // Clipping moves x0 but not the piece's origin, so col counts from X - half: with X =
            // 5 and P = 20, drawing starts at x = 0 with col = 5.
            const long long x0 = std::max<long long>(0, static_cast<long long>(d.X[i]) - half);
            const long long x1 = std::min<long long>(d.w, static_cast<long long>(d.X[i]) - half + P);
            for (long long x = x0; x < x1; ++x) {
                const int col = static_cast<int>(x - (static_cast<long long>(d.X[i]) - half));
                const long long c = MP_tex2D16intBilinearG(d.q * static_cast<float>(col) + 128.0f * static_cast<float>(a),
                                                           ty, d.tex.width, d.tex.height, d.tex.words());
                if (c >= kNoDust)
                    continue;
                uint16_t* px = row + static_cast<size_t>(x) * 3;
                if (darken) {
                    // Dark texels take away the most: K = 512 gives a factor of 512 for c = 0
                    // (half brightness) and 256 - 512 + 1024 = 768 for c = 32768 (three quarters).
                    const long long factor = ((K * c) >> 16) - K + 1024;
                    for (int ch = 0; ch < 3; ++ch)
                        px[ch] = tx::sat16((static_cast<long long>(px[ch]) * factor) >> 10);
                } else {
                    for (int ch = 0; ch < 3; ++ch) {
                        const long long v = px[ch];
                        // Works out to v + (kNoDust - c) * K / 1024: v = 10000, c = 0 and K = 512
                        // give 37500 + 5000 = 42500. The sum can pass 65535, so it goes through
                        // sat16.
                        px[ch] = tx::sat16((((v + kNoDust - c) * K) >> 10) + (((1024 - K) * v) >> 10));
                    }
                }
            }
        }
    }
}

// Position of a draw: trunc(r / 32767 * size + offset * size), wrapped once.
int dustPosition(int size, float offset)
{
    const int r = MP_Random() & 0x7fff;
    // Size 100, offset 0.75 and r = 16384 give 125, which wraps to 25.
    int v = tx::truncInt(static_cast<float>(r) / 32767.0f * static_cast<float>(size) + offset * static_cast<float>(size));
    if (v >= size)
        v -= size;
    return v;
}

} // namespace

// Stamps the pieces onto a copy of the photograph in the temp buffer, then blends that copy over
// the untouched source. The lock is held to the end because the temp buffer and the random
// sequence are shared.
MP_Result MP_calcPixelStructureDust(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    auto d = std::make_unique<DustJob>();
    if (!tx::fetchTexture(tx::typeSlot(61, 6, p->p[0][0]), 6, d->tex))
        return MP_OUTOFMEMORY;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(dstBpp);
    d->W = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!d->W)
        return MP_OUTOFMEMORY;
    if (MP_calcGeometryPrepare(w, h, 7, p) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    std::memcpy(d->W, src, bytes);
    d->w = w;
    d->h = h;
    d->pieces = std::clamp(tx::truncInt(127.0f * p->p[1][0] + 1.0f), 0, 1 << 20);
    // Piece size follows the longer side: 1280 pixels with a setting of 0.5 give factor 1, P = 128
    // and q = 1.
    const float factor = static_cast<float>(std::max(w, h)) * p->p[2][0] / 640.0f;
    // Pieces far larger than the picture (rows beyond their range) are bounded.
    d->P = std::clamp(tx::truncInt(128.0f * factor), 0, 4 * std::max(w, h));
    d->q = d->P > 0 ? 128.0f / static_cast<float>(d->P) : 0.0f;
    d->k = 2.0f * p->p[3][0] - 1.0f;
    const int reseeds = std::clamp(tx::truncInt(1000.0f * p->p[4][0]), 0, 1 << 20);
    // Seeding must come before the draws, and each piece takes X, then Y. Another MP_Random call
    // in between would move the pieces; raising the piece count leaves the earlier ones in place.
    mpf::seedRandom(reseeds, 16, false);
    dustRowFlags(*d);
    d->X.resize(static_cast<size_t>(d->pieces));
    d->Y.resize(static_cast<size_t>(d->pieces));
    for (int i = 0; i < d->pieces; ++i) {
        d->X[i] = dustPosition(w, p->p[5][0]);
        d->Y[i] = dustPosition(h, p->p[5][1]);
    }

    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.params = p;
    job.op = d.get();
    mpf::PassOptions quiet;
    quiet.progressEvery = 0;
    if (d->P > 0)
        mpf::runRowPass(&MP_calcStructureDustStampRows, job, quiet);

    mpf::FrameJob blend;
    blend.width = w;
    blend.height = h;
    blend.src = src;
    blend.base = src;
    blend.effect = d->W;
    blend.out = dst;
    blend.params = p;
    blend.layer = mpf::readLayer(*p, 6, 7);
    mpf::runFinalBlend(blend, false, quiet);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- light structure
namespace {

struct LightOp {
    tx::Texture tex;
    int w = 0, h = 0;
    float I = 0.0f, H = 0.0f, D = 0.0f, px = 0.0f, py = 0.0f;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* pix) const
    {
        const float s[3] = {mpf::unit(pix[0]), mpf::unit(pix[1]), mpf::unit(pix[2])};
        const float l = lr * s[0] + lg * s[1] + lb * s[2];
        const float M = MP_GradationTable[std::clamp(tx::truncInt(65535.0f * l), 0, 65535)];
        MP_FloatRGB tc;
        // The picture spans half the texture each way: px = 0 reads from 0.5 to 1 of its width, px
        // = 1 from 0 to 0.5.
        MP_tex2D16intBilinear(&tc,
                              (0.5f * static_cast<float>(x) / static_cast<float>(w) + 0.5f * (1.0f - px)) *
                                  static_cast<float>(tex.width),
                              (0.5f * static_cast<float>(y) / static_cast<float>(h) + 0.5f * (1.0f - py)) *
                                  static_cast<float>(tex.height),
                              tex.width, tex.height, tex.words());
        const float t[3] = {tc.r, tc.g, tc.b};
        float c[3];
        tx::hsvTint(t, H, D, c);
        // With a positive D, bright texels go back toward their own colour: Q near 1 keeps t, Q
        // near 0 keeps the tinted c.
        if (D > 0.0f) {
            const float Q = 0.33333f * (t[0] + t[1] + t[2]);
            for (int k = 0; k < 3; ++k)
                c[k] = Q * t[k] + (1.0f - Q) * c[k];
        }
        MP_RGBf e;
        float* out = &e.r;
        // Equals s + M * I * c, capped at 1: s = 0.4, I = 0.5, c = 0.6 and M = 0.5 give 0.55.
        for (int k = 0; k < 3; ++k)
            out[k] = std::min(1.0f, M * (s[k] + I * c[k]) + (1.0f - M) * s[k]);
        return e;
    }
};

} // namespace

MP_Result MP_calcPixelStructureLight(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp,
                                     MP_Params* p)
{
    MP_EngineLock lock;
    // Row 7 is saved for the stretch, which expects the geometry in its row 1.
    float geometry[256];
    std::memcpy(geometry, p->p[7], sizeof(geometry));
    LightOp op;
    if (!tx::fetchTexture(tx::typeSlot(110, 29, p->p[0][0]), 6, op.tex))
        return MP_OUTOFMEMORY;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    if (!MP_UI_GetTempBuffer(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * dstBpp))
        return MP_OUTOFMEMORY;
    op.w = w;
    op.h = h;
    op.I = p->p[1][0];
    op.H = (p->p[2][0] - 0.5f) * 360.0f;
    op.D = 2.0f * p->p[3][0] - 1.0f;
    op.px = p->p[4][0];
    op.py = p->p[4][1];
    op.lr = p->lumr;
    op.lg = p->lumg;
    op.lb = p->lumb;
    const mpf::Layer layer = mpf::readLayer(*p, 6, -1);
    // effect() looks up this shared table for each pixel, so it has to be filled before the front
    // runs.
    mpf::fillSplineTable(p, 5, MP_GradationTable);
    mpf::FrontSpec front;
    front.comboRow = 6;
    front.geometryRow = 7;
    front.progressEvery = 4;
    front.output = mpf::Output::ScratchCopy;
    const MP_Result r = mpf::runPointFront(w, h, src, dst, dstBpp, p, front, op);
    if (r != MP_SUCCESS)
        return r;

    // The stretch to the full range, with the same mode, opacity and geometry. It
    // runs on a record of its own, so the caller's record keeps its rows.
    auto stretch = std::make_unique<MP_Params>(*p);
    // The copied rows hold this operator's settings, which the stretch would take for its own.
    // Only mode, opacity in percent (0.5 becomes 50) and geometry are put back; the fields outside
    // p stay as copied.
    std::memset(stretch->p, 0, sizeof(stretch->p));
    stretch->p[0][0] = static_cast<float>(layer.mode);
    stretch->p[0][1] = 100.0f * layer.opacity;
    std::memcpy(stretch->p[1], geometry, sizeof(geometry));
    // Measured on dst once the light is in, since the stretch has to fit the new range.
    MP_UI_GetMinMaxLuminance(static_cast<float>(w), static_cast<float>(h), dst, &stretch->lummin, &stretch->lummax);
    MP_KernelFront bw = MP_FindKernelFront("MP_calcPixelautomaticbwpoint");
    // Without a real kernel under this name the lit picture stays unstretched, and the call still
    // succeeds.
    if (bw && !MP_isKernelPlaceholder("MP_calcPixelautomaticbwpoint"))
        bw(w, h, dst, dst, srcBpp, dstBpp, stretch.get());
    return MP_SUCCESS;
}
