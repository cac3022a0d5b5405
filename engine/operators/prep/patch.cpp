// The HD patch operators: non-local means over a diamond search window, each
// candidate weighed by how closely the diamond patch around it matches the patch
// around the pixel. The luminance family compares luminance patches and gives all
// three channels one weight (denoise, and sharpen away from the estimate); the
// chroma family compares and weighs each channel on its own.
//
// Both families work from a float plane of the source that the front builds first
// (so they may run in place), a weight table over the truncated patch distance and
// the mask curve over the pixel's luminance. Pixels whose whole search window and
// patches lie inside the picture take the interior path (weights pre-normalised by
// the uncut patch's sum); the others compare cut patches normalised by their own
// sum and only candidates whose cut patch lies inside. The plane is kept one row
// block after the other ([L] R G B rows of floats), so the interior path runs over
// consecutive pixels in vector registers; every pixel's sums are formed in the same
// order as the per-pixel rule, so the two forms give the same result.

#pragma GCC optimize("O3")

#include "engine/operators/prep/mp_prep.h"
#include "engine/operators/prep/prep_internal.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace prep;

namespace {

enum class Kind { LumDenoise, LumSharpen, ChromaDenoise, ChromaSharpen };

constexpr int kMaxK = 2;
constexpr int kMaxTaps = 13;

struct PatchOp {
    Kind kind = Kind::LumDenoise;
    int K = 1, L = 1;
    int width = 0, height = 0;
    const float* plane = nullptr;
    size_t stride = 0; // floats per plane row
    int ybase = 0;     // picture row of the plane's first row (a band's window of rows)
    int taps = 0;      // the uncut diamond, rows top to bottom, columns left to right
    int tdx[kMaxTaps] = {}, tdy[kMaxTaps] = {};
    float tw[kMaxTaps] = {};  // spatial weight
    float twN[kMaxTaps] = {}; // interior weight, normalised by the uncut sum
    float w[2 * kMaxK + 1][2 * kMaxK + 1] = {};
    // The classified denoise: per pixel the luminance range and mean of its radius-2
    // diamond; an interior candidate counts only when both lie closer than thr to the
    // pixel's own. Null when no class gate applies.
    const uint16_t* classes = nullptr;
    int thr = 0;
    // The mask curve's table holds one value throughout (the usual full mask): every
    // pixel's mask value is that one, without a look-up.
    bool flatMask = false;
    float maskValue = 0.0f;
    bool chroma() const { return kind == Kind::ChromaDenoise || kind == Kind::ChromaSharpen; }
    bool sharpen() const { return kind == Kind::LumSharpen || kind == Kind::ChromaSharpen; }
    // Plane rows: luminance then R, G, B (luminance family); R, G, B (chroma family).
    const float* lumRow(int y) const { return plane + static_cast<size_t>(y - ybase) * stride; }
    const float* chanRow(int y, int c) const
    {
        return plane + static_cast<size_t>(y - ybase) * stride + static_cast<size_t>(chroma() ? c : c + 1) * width;
    }
    bool interior(int x, int y) const
    {
        return x - L - K >= 0 && x + L + K < width && y - L - K >= 0 && y + K + L < height;
    }
};

inline float weightOf(float D)
{
    return MP_SharedTable[!(D > 0.0f) ? 0 : (D >= 65535.0f ? 65535 : static_cast<int>(D))];
}

// ---------------------------------------------------------------- per pixel, any position
struct Sums {
    float W[3] = {0.0f, 0.0f, 0.0f}; // the luminance family uses W[0] for all channels
    float C[3] = {0.0f, 0.0f, 0.0f};
};

// The cut patch and window of a border pixel, exactly as the rule states them.
Sums borderSums(const PatchOp& op, int x, int y)
{
    const int K = op.K, L = op.L, w = op.width, h = op.height;
    const int KxStart = std::max(-K, -x), KxEnd = std::min(K, w - 1 - x);
    const int KyStart = std::max(-K, -y), KyEnd = std::min(K, h - 1 - y);
    int tdx[kMaxTaps], tdy[kMaxTaps], n = 0;
    float tw[kMaxTaps];
    float S = 0.0f;
    for (int dy = KyStart; dy <= KyEnd; ++dy) {
        const int kl = K - std::abs(dy);
        for (int dx = std::max(KxStart, -kl); dx <= std::min(KxEnd, kl); ++dx) {
            tdx[n] = dx;
            tdy[n] = dy;
            tw[n] = op.w[dy + kMaxK][dx + kMaxK];
            S = S + tw[n];
            ++n;
        }
    }
    const int LyStart = std::max(0, y + KyStart - L) - (y + KyStart);
    const int LyEnd = std::min(h - 1, y + KyEnd + L) - (y + KyEnd);
    Sums s;
    const bool chroma = op.chroma();
    for (int v = LyStart; v <= LyEnd; ++v) {
        const int Lym = y + v;
        const int ll = L - std::abs(v);
        const int u0 = std::max(-ll, -(x + KxStart)), u1 = std::min(ll, w - 1 - x - KxEnd);
        for (int u = u0; u <= u1; ++u) {
            const int Lxm = x + u;
            if (!chroma) {
                float sum = 0.0f;
                for (int t = 0; t < n; ++t) {
                    const float d = op.lumRow(Lym + tdy[t])[Lxm + tdx[t]] - op.lumRow(y + tdy[t])[x + tdx[t]];
                    sum = sum + tw[t] * (d * d);
                }
                const float D = -((-65535.0f / S) * sum);
                const float W = weightOf(D);
                s.W[0] = s.W[0] + W;
                for (int c = 0; c < 3; ++c)
                    s.C[c] = s.C[c] + W * op.chanRow(Lym, c)[Lxm];
            } else {
                for (int c = 0; c < 3; ++c) {
                    float sum = 0.0f;
                    for (int t = 0; t < n; ++t) {
                        const float d = op.chanRow(Lym + tdy[t], c)[Lxm + tdx[t]] - op.chanRow(y + tdy[t], c)[x + tdx[t]];
                        sum = sum + tw[t] * (d * d);
                    }
                    const float D = 65535.0f * sum / S;
                    const float W = weightOf(D);
                    s.W[c] = s.W[c] + W;
                    s.C[c] = s.C[c] + W * op.chanRow(Lym, c)[Lxm];
                }
            }
        }
    }
    return s;
}

// ---------------------------------------------------------------- interior spans
constexpr int kSpan = kPatchSpan;

// Sums of the interior pixels x0 .. x0 + n - 1 of row y of the chroma family, each
// channel on its own, formed in the order of the per-pixel interior rule
// (candidates row by row, taps of the diamond in order).
void chromaInteriorSums(const PatchOp& op, int x0, int n, int y, float (*W)[kSpan], float (*C)[kSpan])
{
    const Loops& lp = loops();
    const int L = op.L;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < kSpan; ++i)
            W[c][i] = C[c][i] = 0.0f;
    alignas(32) float D[kSpan];
    alignas(32) float Wt[kSpan];
    alignas(32) int idx[kSpan];
    const float* cand[kMaxTaps];
    const float* ref[kMaxTaps];
    for (int v = -L; v <= L; ++v) {
        const int ll = L - std::abs(v);
        for (int u = -ll; u <= ll; ++u) {
            for (int c = 0; c < 3; ++c) {
                for (int t = 0; t < op.taps; ++t) {
                    cand[t] = op.chanRow(y + v + op.tdy[t], c) + x0 + u + op.tdx[t];
                    ref[t] = op.chanRow(y + op.tdy[t], c) + x0 + op.tdx[t];
                }
                lp.patchDistances(D, n, op.taps, cand, ref, op.twN);
                lp.weightIndices(idx, D, n);
                for (int i = 0; i < n; ++i)
                    Wt[i] = MP_SharedTable[idx[i]];
                lp.accumulateOne(W[c], C[c], Wt, op.chanRow(y + v, c) + x0 + u, n);
            }
        }
    }
}

// ---------------------------------------------------------------- the result of one pixel
// The streamed form of the luminance family: instead of a float plane of the whole
// picture, each band converts the rows its next tile reads into a window of plane
// rows of its own, just before it needs them, so a run reads the picture once and
// writes it once. Run in place, a band's rows are converted before the band writes
// them; what other bands and earlier column blocks write before they are read is
// kept first as it came in: the rows within H = K + L of every band boundary and the
// H columns left of every block's first column.
struct PatchStream {
    const uint16_t* picture = nullptr; // the source (the destination too when in place)
    int H = 0;
    int bands = 0;           // band boundaries at MP_BandEnd(j, bands, height), j = 1 .. bands - 1
    const uint16_t* edgeRows = nullptr; // per boundary 2 H whole rows from boundary - H
    int blocks = 0;          // column blocks; block r starts at blockStart(r)
    const uint16_t* strips = nullptr;   // per block r >= 1 the H columns left of it, every row
    float* windows = nullptr; // per band windowRows plane rows
    int windowRows = 0;
    size_t windowFloats = 0;
    int blockStart(int r, int width) const { return static_cast<int>(static_cast<int64_t>(width) * r / blocks); }
};

struct PatchRun {
    const PatchOp* op = nullptr;
    mpf::Layer layer;
    bool layered = false;
    const MP_Params* params = nullptr;
    uint16_t* out = nullptr;
    const PatchStream* stream = nullptr; // null: the whole plane is built first
};

void finishPixel(const PatchRun& run, const PatchOp& op, int x, int y, const Sums& s, float g)
{
    const MP_Params& p = *run.params;
    const float c0[3] = {op.chanRow(y, 0)[x], op.chanRow(y, 1)[x], op.chanRow(y, 2)[x]};
    const float lum0 = op.chroma() ? (p.lumr * c0[0] + p.lumg * c0[1]) + p.lumb * c0[2] : op.lumRow(y)[x];
    const float v = MP_GradationTable[tableIndex(lum0)];
    float out[3];
    switch (op.kind) {
    case Kind::LumDenoise: {
        const float sv = v / s.W[0];
        for (int c = 0; c < 3; ++c)
            out[c] = sv * s.C[c] + (1.0f - v) * c0[c];
        break;
    }
    case Kind::LumSharpen: {
        const float r = 1.0f / s.W[0];
        for (int c = 0; c < 3; ++c) {
            const float E = s.C[c] * r;
            const float x1 = 2.0f * c0[c] - E;
            const float x2 = x1 + 0.2f * (x1 - c0[c]);
            out[c] = c0[c] * (1.0f - v) + x2 * v;
        }
        break;
    }
    default: {
        for (int c = 0; c < 3; ++c) {
            const float avg = s.C[c] / s.W[c];
            const float e = op.kind == Kind::ChromaSharpen ? 2.0f * c0[c] - avg : avg;
            out[c] = v * e + (1.0f - v) * c0[c];
        }
        break;
    }
    }
    uint16_t* d = run.out + (static_cast<size_t>(y) * op.width + x) * 3;
    if (!run.layered) {
        mpf::store(d, {MP_clampUnit(out[0]), MP_clampUnit(out[1]), MP_clampUnit(out[2])});
        return;
    }
    mpf::blendStore(d, {c0[0], c0[1], c0[2]}, {out[0], out[1], out[2]}, run.layer, g);
}

inline void keepPixel(const PatchRun& run, const PatchOp& op, int x, int y)
{
    uint16_t* d = run.out + (static_cast<size_t>(y) * op.width + x) * 3;
    mpf::store(d, {op.chanRow(y, 0)[x], op.chanRow(y, 1)[x], op.chanRow(y, 2)[x]});
}

// A band's window of plane rows in the streamed form, over the columns of its block
// and H more each side. need(ya, yb) makes the rows the pixels of rows [ya, yb) read
// present: when the window is full the rows still wanted move to its top; the rows
// past them are converted, each row of the picture once a band and block, before
// the band writes it. Without a stream the window is the whole plane.
class PatchWindow {
public:
    PatchWindow(const PatchRun& run, const TaskFuncParams& t, int cs, int ce) : op(*run.op), s_(run.stream)
    {
        if (!s_)
            return;
        p_ = run.params;
        cs_ = cs;
        block_ = static_cast<int>(t.w[MP_TW_SPARE6]);
        xa_ = std::max(0, cs - s_->H);
        xb_ = std::min(op.width, ce + s_->H);
        op.plane = s_->windows + static_cast<size_t>(t.w[MP_TW_SLICE]) * s_->windowFloats;
        op.ybase = 0;
    }
    void need(int ya, int yb)
    {
        if (!s_)
            return;
        const int na = std::max(0, ya - s_->H), nb = std::min(op.height, yb + s_->H);
        float* win = const_cast<float*>(op.plane);
        const size_t bytes = static_cast<size_t>(xb_ - xa_) * sizeof(float);
        if (hi_ <= na) {
            lo_ = hi_ = na;
        } else if (nb - lo_ > s_->windowRows) {
            for (int r = 0; r < hi_ - na; ++r)
                for (int c = 0; c < 4; ++c) {
                    float* to = win + static_cast<size_t>(r) * op.stride + static_cast<size_t>(c) * op.width + xa_;
                    std::memcpy(to, to + static_cast<size_t>(na - lo_) * op.stride, bytes);
                }
            lo_ = na;
        }
        op.ybase = lo_;
        for (int Y = hi_; Y < nb; ++Y)
            convert(win + static_cast<size_t>(Y - lo_) * op.stride, Y);
        hi_ = std::max(hi_, nb);
    }
    PatchOp op;

private:
    void convert(float* row, int Y) const
    {
        const int w = op.width;
        auto put = [&](const uint16_t* src, int x0, int x1) {
            if (x1 > x0)
                loops().planeRow(src, x1 - x0, row + x0, row + w + x0, row + 2 * w + x0, row + 3 * w + x0,
                                 mpf::kInv65535, p_->lumr, p_->lumg, p_->lumb);
        };
        const PatchStream& s = *s_;
        if (s.edgeRows) {
            for (int j = 1; j < s.bands; ++j) {
                const int b = MP_BandEnd(j, s.bands, op.height);
                if (Y >= b - s.H && Y < b + s.H) {
                    const size_t at = static_cast<size_t>(j - 1) * 2 * s.H + static_cast<size_t>(Y - (b - s.H));
                    const uint16_t* kept = s.edgeRows + at * w * 3;
                    put(kept + static_cast<size_t>(xa_) * 3, xa_, xb_);
                    return;
                }
            }
        }
        int x = xa_;
        if (s.strips && block_ > 0 && xa_ < cs_) {
            // The strip holds the H columns from cs - H of every row.
            const uint16_t* strip =
                s.strips + (static_cast<size_t>(block_ - 1) * op.height + static_cast<size_t>(Y)) * s.H * 3;
            put(strip + static_cast<size_t>(xa_ - (cs_ - s.H)) * 3, xa_, cs_);
            x = cs_;
        }
        put(s.picture + (static_cast<size_t>(Y) * w + x) * 3, x, xb_);
    }
    const PatchStream* s_;
    const MP_Params* p_ = nullptr;
    int cs_ = 0, block_ = 0, xa_ = 0, xb_ = 0;
    int lo_ = 0, hi_ = 0; // picture rows [lo_, hi_) are in the window from its top
};

// Rows [word 2, word 3) over the columns [word 0, word 1) (block word 6 when
// streamed). The luminance family takes runs of up to kPatchTileRows interior rows
// as tiles (patchTile); the chroma family goes row by row.
void MP_calcPatchRows(TaskFuncParams t)
{
    const PatchRun& run = *static_cast<const PatchRun*>(mpf::jobOf(t).op);
    const int cs = static_cast<int>(t.w[MP_TW_SPARE0]), ce = static_cast<int>(t.w[MP_TW_SPARE1]);
    PatchWindow window(run, t, cs, ce);
    const PatchOp& op = window.op;
    const int w = op.width, h = op.height;
    const int ix0 = std::max(cs, op.L + op.K), ix1 = std::min(ce, w - op.L - op.K);
    alignas(32) float W[3][kSpan], C[3][kSpan];
    float g[kSpan];
    auto weightAt = [&](int x, int y) {
        return run.layer.geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, run.layer.geometryRow, run.params)
                                  : 1.0f;
    };
    auto single = [&](int x, int y) {
        const float gx = weightAt(x, y);
        if (!(gx > 0.0f))
            keepPixel(run, op, x, y);
        else
            finishPixel(run, op, x, y, borderSums(op, x, y), gx);
    };
    auto rowInterior = [&](int y) { return y - op.L - op.K >= 0 && y + op.K + op.L < h && ix1 > ix0; };
    auto borders = [&](int y) {
        for (int x = cs; x < ix0; ++x)
            single(x, y);
        for (int x = std::max(ix1, cs); x < ce; ++x)
            single(x, y);
    };
    const int y1 = rowEnd(t);
    if (!op.chroma()) {
        alignas(64) float TW[kPatchTileRows * kPatchSpan], TC0[kPatchTileRows * kPatchSpan];
        alignas(64) float TC1[kPatchTileRows * kPatchSpan], TC2[kPatchTileRows * kPatchSpan];
        float tg[kPatchTileRows][kSpan];
        PatchTileArgs a;
        a.plane = op.plane;
        a.stride = op.stride;
        a.width = w;
        a.K = op.K;
        a.L = op.L;
        a.taps = op.taps;
        a.tdx = op.tdx;
        a.tdy = op.tdy;
        a.twN = op.twN;
        a.table = MP_SharedTable;
        a.classes = op.classes;
        a.thr = op.thr;
        a.W = TW;
        a.C0 = TC0;
        a.C1 = TC1;
        a.C2 = TC2;
        const Loops& lp = loops();
        for (int y = rowBegin(t); y < y1;) {
            if (!rowInterior(y)) {
                window.need(y, y + 1);
                for (int x = cs; x < ce; ++x)
                    single(x, y);
                ++y;
                continue;
            }
            int rows = 1;
            while (rows < kPatchTileRows && y + rows < y1 && rowInterior(y + rows))
                ++rows;
            window.need(y, y + rows);
            a.plane = op.plane;
            for (int r = 0; r < rows; ++r)
                borders(y + r);
            for (int x0 = ix0; x0 < ix1; x0 += kSpan) {
                const int n = std::min(kSpan, ix1 - x0);
                bool any = !run.layered; // unblended: no geometry, every pixel at full weight
                for (int r = 0; r < rows && run.layered; ++r)
                    for (int i = 0; i < n; ++i) {
                        tg[r][i] = weightAt(x0 + i, y + r);
                        any = any || tg[r][i] > 0.0f;
                    }
                if (!any) {
                    for (int r = 0; r < rows; ++r)
                        for (int i = 0; i < n; ++i)
                            keepPixel(run, op, x0 + i, y + r);
                    continue;
                }
                a.x0 = x0;
                a.n = n;
                a.y0 = y - op.ybase;
                a.rows = rows;
                lp.patchTile(a);
                if (!run.layered) {
                    // Unblended (so without geometry, every pixel at full weight): the
                    // finish of whole rows of the tile at once.
                    alignas(64) float v[kSpan];
                    for (int r = 0; r < rows; ++r) {
                        const float* lum = op.lumRow(y + r) + x0;
                        for (int i = 0; i < n; ++i)
                            v[i] = op.flatMask ? op.maskValue : MP_GradationTable[tableIndex(lum[i])];
                        lp.finishSpan(run.out + (static_cast<size_t>(y + r) * w + x0) * 3, n, op.sharpen(), v,
                                      TW + r * kPatchSpan, TC0 + r * kPatchSpan, TC1 + r * kPatchSpan,
                                      TC2 + r * kPatchSpan, op.chanRow(y + r, 0) + x0, op.chanRow(y + r, 1) + x0,
                                      op.chanRow(y + r, 2) + x0);
                    }
                    continue;
                }
                for (int r = 0; r < rows; ++r)
                    for (int i = 0; i < n; ++i) {
                        if (!(tg[r][i] > 0.0f)) {
                            keepPixel(run, op, x0 + i, y + r);
                            continue;
                        }
                        Sums s;
                        s.W[0] = TW[r * kPatchSpan + i];
                        s.C[0] = TC0[r * kPatchSpan + i];
                        s.C[1] = TC1[r * kPatchSpan + i];
                        s.C[2] = TC2[r * kPatchSpan + i];
                        finishPixel(run, op, x0 + i, y + r, s, tg[r][i]);
                    }
            }
            y += rows;
        }
        return;
    }
    for (int y = rowBegin(t); y < y1; ++y) {
        if (!rowInterior(y)) {
            for (int x = cs; x < ce; ++x)
                single(x, y);
            continue;
        }
        borders(y);
        for (int x0 = ix0; x0 < ix1; x0 += kSpan) {
            const int n = std::min(kSpan, ix1 - x0);
            bool any = false;
            for (int i = 0; i < n; ++i) {
                g[i] = weightAt(x0 + i, y);
                any = any || g[i] > 0.0f;
            }
            if (!any) {
                for (int i = 0; i < n; ++i)
                    keepPixel(run, op, x0 + i, y);
                continue;
            }
            chromaInteriorSums(op, x0, n, y, W, C);
            for (int i = 0; i < n; ++i) {
                if (!(g[i] > 0.0f)) {
                    keepPixel(run, op, x0 + i, y);
                    continue;
                }
                Sums s;
                for (int c = 0; c < 3; ++c) {
                    s.W[c] = W[c][i];
                    s.C[c] = C[c][i];
                }
                finishPixel(run, op, x0 + i, y, s, g[i]);
            }
        }
    }
}

// The streamed form: blocks [word 0, word 1) one after the other over this task's
// band. What a block reads of its neighbours was kept before the run, so a band may
// move on to the next block while the other bands still work on this one.
void MP_calcPatchStreamRows(TaskFuncParams t)
{
    const PatchRun& run = *static_cast<const PatchRun*>(mpf::jobOf(t).op);
    const int w = run.op->width;
    for (int r = static_cast<int>(t.w[MP_TW_SPARE0]); r < static_cast<int>(t.w[MP_TW_SPARE1]); ++r) {
        const int cs = run.stream->blockStart(r, w), ce = run.stream->blockStart(r + 1, w);
        if (ce <= cs)
            continue;
        TaskFuncParams u = t;
        u.w[MP_TW_SPARE0] = cs;
        u.w[MP_TW_SPARE1] = ce;
        u.w[MP_TW_SPARE6] = r;
        MP_calcPatchRows(u);
    }
}

// ---------------------------------------------------------------- tables and planes
// Weight table of the luminance denoise: exp(-(x (x c) c) k).
void MP_calcPatchWeightLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const float h = j.scale;
    const float k = 1.0f / (h * h);
    const float c = mpf::kInv65535;
    for (int i = rowBegin(t); i < rowEnd(t); ++i) {
        const float x = static_cast<float>(i);
        MP_SharedTable[i] = std::exp(-(x * (x * c) * c) * k);
    }
    mpf::MP_calcSplineRowTableRows(t);
}

// Weight table of the chroma family and the luminance sharpen: exp(-(x c)^2 k).
void MP_calcPatchWeightLUT2(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const float h = j.scale;
    const float k = 1.0f / (h * h);
    const float c = mpf::kInv65535;
    for (int i = rowBegin(t); i < rowEnd(t); ++i) {
        const float xc = static_cast<float>(i) * c;
        MP_SharedTable[i] = std::exp(-(xc * xc) * k);
    }
    mpf::MP_calcSplineRowTableRows(t);
}

// Rows of the float plane: R, G, B times the single-precision 1/65535 and, for the
// luminance family, L = (lumr R + lumg G) + lumb B from those floats.
void MP_calcRGBLumFloatRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MP_Params& p = *j.params;
    const PatchOp& op = *static_cast<const PatchRun*>(j.op)->op;
    const int w = j.width;
    const float c = mpf::kInv65535;
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        float* base = const_cast<float*>(op.lumRow(y));
        float* R = const_cast<float*>(op.chanRow(y, 0));
        float* G = const_cast<float*>(op.chanRow(y, 1));
        float* B = const_cast<float*>(op.chanRow(y, 2));
        for (int x = 0; x < w; ++x) {
            R[x] = static_cast<float>(s[3 * x]) * c;
            G[x] = static_cast<float>(s[3 * x + 1]) * c;
            B[x] = static_cast<float>(s[3 * x + 2]) * c;
        }
        if (!op.chroma())
            for (int x = 0; x < w; ++x)
                base[x] = (p.lumr * R[x] + p.lumg * G[x]) + p.lumb * B[x];
    }
}

// Rows [word 2, word 3) of what the streamed form keeps before it writes in place:
// each row within H of a band boundary whole, and of every row the H columns left of
// each column block after the first.
void MP_calcPatchKeepRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const PatchStream& s = *static_cast<const PatchRun*>(j.op)->stream;
    const int w = j.width, h = j.height, H = s.H;
    auto* edgeRows = const_cast<uint16_t*>(s.edgeRows);
    auto* strips = const_cast<uint16_t*>(s.strips);
    for (int Y = rowBegin(t); Y < rowEnd(t); ++Y) {
        const uint16_t* row = s.picture + static_cast<size_t>(Y) * w * 3;
        for (int b = 1; b < s.bands; ++b) {
            const int e = MP_BandEnd(b, s.bands, h);
            if (Y >= e - H && Y < e + H)
                std::memcpy(edgeRows + (static_cast<size_t>(b - 1) * 2 * H + static_cast<size_t>(Y - (e - H))) * w * 3,
                            row, static_cast<size_t>(w) * 6);
        }
        for (int r = 1; r < s.blocks; ++r) {
            const int cs = s.blockStart(r, w), x0 = std::max(0, cs - H);
            uint16_t* strip = strips + (static_cast<size_t>(r - 1) * h + static_cast<size_t>(Y)) * H * 3;
            std::memcpy(strip + static_cast<size_t>(x0 - (cs - H)) * 3, row + static_cast<size_t>(x0) * 3,
                        static_cast<size_t>(cs - x0) * 6);
        }
    }
}

// Rows of the class plane: range and mean of trunc(L x 65535) over the radius-2
// diamond, coordinates outside the picture replaced by the nearest edge. The five
// rows a pixel's diamond reads are converted once a row into buffers padded by two
// repeated columns each side, so a pixel reads 13 integers.
void MP_calcPatchClassRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const PatchOp& op = *static_cast<const PatchRun*>(j.op)->op;
    const int w = op.width, h = op.height;
    const size_t padded = static_cast<size_t>(w) + 4;
    std::unique_ptr<int[]> buffer(new int[5 * padded]);
    auto* classes = const_cast<uint16_t*>(op.classes);
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const int* r[5];
        for (int k = 0; k < 5; ++k) {
            int* row = buffer.get() + static_cast<size_t>(k) * padded;
            const float* L = op.lumRow(std::clamp(y + k - 2, 0, h - 1));
            for (int x = 0; x < w; ++x)
                row[x + 2] = tableIndex(L[x]);
            row[0] = row[1] = row[2];
            row[w + 2] = row[w + 3] = row[w + 1];
            r[k] = row + 2;
        }
        uint16_t* c = classes + static_cast<size_t>(y) * w * 2;
        for (int x = 0; x < w; ++x) {
            const int n[13] = {r[0][x],     r[1][x - 1], r[1][x],     r[1][x + 1], r[2][x - 2],
                               r[2][x - 1], r[2][x],     r[2][x + 1], r[2][x + 2], r[3][x - 1],
                               r[3][x],     r[3][x + 1], r[4][x]};
            int lo = n[0], hi = n[0], sum = n[0];
            for (int k = 1; k < 13; ++k) {
                lo = std::min(lo, n[k]);
                hi = std::max(hi, n[k]);
                sum += n[k];
            }
            c[2 * x] = static_cast<uint16_t>(hi - lo);
            c[2 * x + 1] = static_cast<uint16_t>(sum / 13);
        }
    }
}

// ---------------------------------------------------------------- the common front
struct PatchFront {
    Kind kind;
    int splineRow, comboRow, geometryRow;
    const int* kernelTab;
    const int* searchTab;
    int blockFactor; // column blocks max(1, f * trunc(width / (64 T))); 0 = row batches
    bool classified = false; // the class gate in the plain radius-2 worker
};

const int kHDKernel[10] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
const int kOneKernel[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
const int kTwoKernel[10] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const int kHDSearch[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const int kUHDSearch[10] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// Spatial patch weights exp(-(dx^2 + dy^2) / a^2) with a = 1 in single precision, at
// the squared distances 0, 1, 2 and 4 that the diamonds of radius 1 and 2 hold
// (written as their nearest floats, so the device program uses the same values).
inline float spatialWeight(int d2)
{
    return d2 == 0 ? 1.0f : (d2 == 1 ? 0.36787944f : (d2 == 2 ? 0.13533528f : 0.01831564f));
}

void fillTaps(PatchOp& op)
{
    const int K = op.K;
    for (int dy = -K; dy <= K; ++dy)
        for (int dx = -K; dx <= K; ++dx)
            if (std::abs(dx) + std::abs(dy) <= K)
                op.w[dy + kMaxK][dx + kMaxK] = spatialWeight(dx * dx + dy * dy);
    const float w00 = op.w[kMaxK][kMaxK], w01 = op.w[kMaxK][kMaxK + 1];
    const float w11 = op.w[kMaxK + 1][kMaxK + 1], w02 = op.w[kMaxK][kMaxK + 2];
    const float Tw = K == 1 ? w00 + 4.0f * w01 : ((w00 + 4.0f * w01) + 4.0f * w11) + 4.0f * w02;
    const float norm = 65535.0f / Tw;
    op.taps = 0;
    for (int dy = -K; dy <= K; ++dy) {
        const int kl = K - std::abs(dy);
        for (int dx = -kl; dx <= kl; ++dx) {
            const float wt = op.w[dy + kMaxK][dx + kMaxK];
            op.tdx[op.taps] = dx;
            op.tdy[op.taps] = dy;
            op.tw[op.taps] = wt;
            // The luminance family multiplies by 65535 / Tw, the chroma family by 65535 and divides by Tw.
            op.twN[op.taps] = op.chroma() ? wt * 65535.0f / Tw : wt * norm;
            ++op.taps;
        }
    }
}

MP_Result runPatchFront(const PatchFront& f, int width, int height, const uint16_t* source, uint16_t* destination,
                        MP_Params* params)
{
    MP_EngineLock lock;
    const auto& p = params->p;
    const float s = unitRow(p[0][0]);
    const float psf = scalingFactor(*params);
    const float noisefaktor = (s * s) * psf;
    const int q = qualityIndex(p[1][0]);
    PatchOp op;
    op.kind = f.kind;
    op.K = std::clamp(f.kernelTab[q], 1, kMaxK);
    op.L = std::clamp(f.searchTab[q], 0, 40);
    op.width = width;
    op.height = height;
    const bool chroma = op.chroma();
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The classified denoise keeps its class plane (two 16-bit values a pixel) in the
    // same scratch request, behind the float plane: a fresh heap block of that size
    // every run costs more in page faults than the class pass itself.
    const int T = mpf::threadCount();
    const int R = f.blockFactor > 0 ? std::max(1, f.blockFactor * (width / (64 * T))) : 0;
    // The luminance family without the class gate streams its plane band by band
    // where its runs are bound by memory: the search windows up to radius 10. The
    // wider ones are bound by their arithmetic, and a band would convert their wide
    // margins of rows and columns over and over; they keep the whole plane, as does
    // a destination that overlaps the source anywhere but exactly in place.
    const uintptr_t picBytes = static_cast<uintptr_t>(width) * static_cast<uintptr_t>(height) * 6;
    const auto sb = reinterpret_cast<uintptr_t>(source), db = reinterpret_cast<uintptr_t>(destination);
    const bool inPlace = source == destination;
    const bool apart = db + picBytes <= sb || sb + picBytes <= db;
    PatchStream stream;
    const bool streamed = !chroma && !f.classified && R > 0 && op.L <= 10 && (inPlace || apart);
    float* plane = nullptr;
    uint16_t* classes = nullptr;
    if (streamed) {
        stream.H = op.K + op.L;
        stream.picture = source;
        stream.bands = T;
        stream.blocks = R;
        // Room for several tiles, so the rows still wanted move up only now and then.
        stream.windowRows = 4 * kPatchTileRows + 2 * stream.H;
        stream.windowFloats = static_cast<size_t>(stream.windowRows) * static_cast<size_t>(width) * 4;
        const uint64_t windowBytes = static_cast<uint64_t>(stream.windowFloats) * 4 * static_cast<uint64_t>(T);
        const uint64_t edgeBytes = inPlace ? pictureBytes(width, 2 * stream.H * (T - 1), 6) : 0;
        const uint64_t stripBytes = inPlace ? pictureBytes(stream.H * (R - 1), height, 6) : 0;
        auto* block = static_cast<char*>(MP_UI_GetTempBuffer(windowBytes + edgeBytes + stripBytes));
        if (!block)
            return MP_OUTOFMEMORY;
        stream.windows = reinterpret_cast<float*>(block);
        if (inPlace) {
            stream.edgeRows = reinterpret_cast<const uint16_t*>(block + windowBytes);
            stream.strips = reinterpret_cast<const uint16_t*>(block + windowBytes + edgeBytes);
        }
    } else {
        const uint64_t planeBytes = chroma ? 12u : 16u;
        plane = static_cast<float*>(MP_UI_GetTempBuffer(pictureBytes(width, height, planeBytes + (f.classified ? 4u : 0u))));
        if (!plane)
            return MP_OUTOFMEMORY;
        classes = f.classified ? reinterpret_cast<uint16_t*>(plane + static_cast<size_t>(width) * height * 4) : nullptr;
    }
    MP_calcGeometryPrepare(width, height, f.geometryRow, params);
    float h;
    const float root = std::sqrt(1.0f - psf); // (1 - psf)^0.5
    if (chroma)
        h = 0.000001f + 0.27f * noisefaktor * (1.0f - root);
    else if (f.kind == Kind::LumSharpen)
        h = (1.0f - root) * (noisefaktor * 0.09f) + 0.000001f;
    else
        h = 1e-6f + 0.09f * noisefaktor * (1.0f - root);
    op.plane = plane;
    op.stride = static_cast<size_t>(width) * (chroma ? 3 : 4);
    fillTaps(op);

    PatchRun run;
    run.op = &op;
    run.params = params;
    run.out = destination;
    run.layer = mpf::readLayer(*params, f.comboRow, f.geometryRow);
    run.layered = run.layer.layered();
    run.stream = streamed ? &stream : nullptr;

    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.params = params;
    job.scale = h;
    job.tableRow = f.splineRow;
    job.table = MP_GradationTable;
    job.op = &run;
    mpf::runTablePass(f.kind == Kind::LumDenoise ? MP_calcPatchWeightLUT : MP_calcPatchWeightLUT2, job);
    {
        uint32_t first;
        std::memcpy(&first, &MP_GradationTable[0], 4);
        op.flatMask = true;
        for (int i = 1; i < MP_TABLE_SIZE && op.flatMask; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &MP_GradationTable[i], 4);
            op.flatMask = bits == first;
        }
        op.maskValue = MP_GradationTable[0];
    }
    if (!streamed)
        mpf::runPrePass(MP_calcRGBLumFloatRows, job);
    else if (inPlace && (T > 1 || R > 1))
        mpf::runPrePass(MP_calcPatchKeepRows, job, 0, mpf::Ending::Whole);
    if (f.classified) {
        op.classes = classes;
        op.thr = static_cast<int>((h + 0.02f) * 65535.0f);
        mpf::runPrePass(MP_calcPatchClassRows, job, 0, mpf::Ending::Whole);
        // Only the plain worker of radius 2 consults the classes.
        if (run.layered || op.K != 2)
            op.classes = nullptr;
    }

    TaskFuncParams words = mpf::installJob(job);
    if (streamed) {
        // Blocks of columns, each cut into row bands over all threads, one report a
        // block; the bands go through a few blocks between two joins, so a thread that
        // the system holds back delays a run a few times rather than at every block.
        constexpr int kWaves = 8;
        const int waves = std::min(R, kWaves);
        for (int k = 0; k < waves; ++k) {
            const int r0 = R * k / waves, r1 = R * (k + 1) / waves;
            words.w[MP_TW_SPARE0] = r0;
            words.w[MP_TW_SPARE1] = r1;
            MP_RunBands(MP_calcPatchStreamRows, words, height, T);
            MP_WaitAllTasks();
            for (int r = r0; r < r1; ++r)
                MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(r + 1) /
                                                                       static_cast<float>(R));
        }
    } else if (f.blockFactor > 0) {
        // Blocks of columns, each cut into row bands over all threads, one report a block.
        for (int r = 0; r < R; ++r) {
            const int cs = static_cast<int>(static_cast<int64_t>(width) * r / R);
            const int ce = static_cast<int>(static_cast<int64_t>(width) * (r + 1) / R);
            if (ce > cs) {
                words.w[MP_TW_SPARE0] = cs;
                words.w[MP_TW_SPARE1] = ce;
                words.w[MP_TW_SPARE6] = r;
                MP_RunBands(MP_calcPatchRows, words, height, T);
                MP_WaitAllTasks();
            }
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(r + 1) /
                                                                   static_cast<float>(R));
        }
    } else {
        // Batches of about 16 rows a thread; reports after every batch from quality 5
        // on, else after every fourth.
        words.w[MP_TW_SPARE0] = 0;
        words.w[MP_TW_SPARE1] = width;
        const int n = std::max(1, height / (16 * T));
        int start = 0;
        for (int r = 0; r < n; ++r) {
            for (int b = 1; b <= T; ++b) {
                const int end = MP_WaveBandEnd(r, b, T, n, height);
                if (end > start) {
                    words.w[MP_TW_BEGIN] = start;
                    words.w[MP_TW_END] = end;
                    MP_RunTask(MP_calcPatchRows, words);
                    start = end;
                }
            }
            MP_WaitAllTasks();
            if (q >= 5 || r % 4 == 0)
                MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(start) /
                                                                       static_cast<float>(height));
        }
    }
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelDeNoiseLumHD(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                   MP_Params* params)
{
    return runPatchFront({Kind::LumDenoise, 2, 3, 4, kHDKernel, kHDSearch, 1}, width, height, source, destination,
                         params);
}

MP_Result MP_calcPixelDeNoiseLumClassHD(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                        int, MP_Params* params)
{
    return runPatchFront({Kind::LumDenoise, 2, 3, 4, kHDKernel, kHDSearch, 1, true}, width, height, source,
                         destination, params);
}

MP_Result MP_calcPixelDeNoiseLumIterHD(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                       int, MP_Params* params)
{
    return runPatchFront({Kind::LumDenoise, 3, 4, 5, kOneKernel, kHDSearch, 5}, width, height, source, destination,
                         params);
}

MP_Result MP_calcPixelDeNoiseLumUHD(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                    MP_Params* params)
{
    return runPatchFront({Kind::LumDenoise, 2, 3, 4, kTwoKernel, kUHDSearch, 5}, width, height, source, destination,
                         params);
}

MP_Result MP_calcPixelHDLumSharpen(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                   MP_Params* params)
{
    return runPatchFront({Kind::LumSharpen, 2, 3, 4, kHDKernel, kHDSearch, 1}, width, height, source, destination,
                         params);
}

MP_Result MP_calcPixelUHDLumSharpen(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                    MP_Params* params)
{
    return runPatchFront({Kind::LumSharpen, 2, 3, 4, kTwoKernel, kUHDSearch, 1}, width, height, source, destination,
                         params);
}

MP_Result MP_calcPixelDeNoiseHD(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                MP_Params* params)
{
    return runPatchFront({Kind::ChromaDenoise, 2, 3, 4, kHDKernel, kHDSearch, 0}, width, height, source, destination,
                         params);
}

MP_Result MP_calcPixelHDSharpen(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                MP_Params* params)
{
    return runPatchFront({Kind::ChromaSharpen, 2, 3, 4, kHDKernel, kHDSearch, 0}, width, height, source, destination,
                         params);
}
