// Rainbow (a spectral band on an annulus above its centre, with wobbling colours
// and faded ends) and polar light (curtain strips hung along a line, wobbling by
// sums of sines with drawn frequencies).

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws two light effects over a 16-bit RGB picture. The rainbow front turns its sliders into
// radii and arc ends, fills a shared power table and then lets the frame code apply
// RainbowOp::effect to the pixels. The polar light front works by strips instead: it draws wobble
// frequencies, finds the rows the strips touch, splits them among tasks that add light into dst,
// waits, and blends with the saved source when a layer is set. Both hold the engine lock until
// they return, which covers the gradation table, the random generator and the temporary buffer.
constexpr float kPi = 3.14159265358979f;

// ---------------------------------------------------------------- rainbow
constexpr float kRed[23] = {0, 135, 125, 69, 18, 8, 4, 5, 9, 27, 70, 135, 196, 235, 250, 253, 254, 254, 253, 253, 250, 176, 0};
constexpr float kGreen[23] = {0, 2, 6, 21, 57, 118, 183, 229, 248, 253, 254, 254, 252, 247, 234, 209, 172, 126, 83, 49, 26, 12, 0};
constexpr float kBlue[23] = {0, 127, 182, 228, 244, 249, 238, 203, 143, 78, 31, 10, 5, 4, 4, 4, 5, 11, 19, 25, 21, 12, 0};

// Tabulates x to the power 0.85 for the brightness across the band; entry 32767 holds about 0.555.
// effect reads the table, so this pass has to come first.
void MP_calcRegenbogenLUT(TaskFuncParams t)
{
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < static_cast<int>(t.w[MP_TW_END]); ++i)
        MP_GradationTable[i] = std::pow(static_cast<float>(i) / 65535.0f, 0.85f);
}

// Relative to the band's middle radius, c is the inner and 2 - c the outer edge; L and E are the
// shares of the half circle cut off on the left and on the right.
struct RainbowOp {
    float I = 0.0f, c = 0.0f, L = 0.0f, E = 0.0f;
    float cx = 0.0f, cy = 0.0f;
    float rin2 = 0.0f, rout2 = 0.0f, invOut2 = 1.0f, invBand = 1.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        float a[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        const float dx = cx - static_cast<float>(x), dy = cy - static_cast<float>(y);
        const float D = dx * dx + dy * dy;
        if (rin2 < D && D < rout2) {
            // Runs from 0 at the inner edge to 1 at the outer. With c = 0.9 the middle radius
            // gives (1 - 0.9) / 0.2 = 0.5.
            const float sigma = ((2.0f - c) * std::sqrt(D * invOut2) - c) * invBand;
            // 0 is level with the centre on the left, 0.5 straight above it and 1 on the right.
            // Below the centre the value is negative, which an L of 0 or more shuts out.
            const float alpha = std::atan2(dy, dx) / kPi;
            if (L <= alpha && alpha <= 1.0f - E) {
                // The exponent stays within 0.94..1.06 and bends both halves of the band alike, so
                // 0, 0.5 and 1 keep their places while the colours between them shift along the
                // arc.
                const float g = 1.0f + 0.03f * (std::sin(6.35f * kPi * alpha) + std::cos(5.39f * kPi * alpha));
                const float Y = sigma > 0.5f ? 0.5f + 0.5f * std::pow(2.0f * sigma - 1.0f, g)
                                             : 0.5f - 0.5f * std::pow(1.0f - 2.0f * sigma, g);
                const float tau = 22.0f * Y;
                float beta = MP_GradationTable[tx::truncInt(65535.0f * (1.0f - std::fabs(tau - 11.0f) / 11.0f)) & 0xffff];
                // At tau = 22 the clamp gives j = 21 and phi = 1, so j + 1 still ends at the last
                // table entry, 22.
                const int j = std::clamp(tx::truncInt(tau), 0, 21);
                const float phi = tau - static_cast<float>(j);
                const float chi[3] = {((1.0f - phi) * kRed[j] + phi * kRed[j + 1]) / 256.0f,
                                      ((1.0f - phi) * kGreen[j] + phi * kGreen[j + 1]) / 256.0f,
                                      ((1.0f - phi) * kBlue[j] + phi * kBlue[j + 1]) / 256.0f};
                // The fades reach 0 at the arc's ends; rounding can take their base a
                // hair below 0, where the power would be NaN and paint a white pixel.
                if (alpha < L + 0.1f)
                    beta = beta * std::pow(std::max(0.0f, 10.0f * (alpha - L)), 0.75f);
                if (alpha > 0.9f - E)
                    beta = beta * std::pow(std::max(0.0f, 1.0f - 10.0f * (alpha - (0.9f - E))), 0.75f);
                const float kappa = beta * (0.3f + 0.145f * (std::sin(7.31f * kPi * alpha) + std::cos(5.73f * kPi * alpha)));
                for (int k = 0; k < 3; ++k)
                    a[k] = std::min(1.0f, a[k] + I * beta * (kappa / 2.0f + (1.0f - kappa) * chi[k]));
            }
        }
        return {a[0], a[1], a[2]};
    }
};

} // namespace

MP_Result MP_calcPixelRegenbogen(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    RainbowOp op;
    op.I = p->p[0][0];
    const float Z = p->p[1][0];
    op.c = 1.0f - (0.24f * p->p[2][0] + 0.01f);
    op.L = 0.4f * p->p[3][0];
    op.E = 0.5f - (0.4f * p->p[4][0] + 0.1f);
    op.cx = static_cast<float>(w) * p->p[5][0];
    op.cy = static_cast<float>(h) * (p->p[5][1] + 0.3f);
    const float M = static_cast<float>(std::max(w, h));
    // Example: w = 6000, h = 4000, Z = 0.5 and p[2][0] = 0.5 give c = 0.87 and radii of 2610 and
    // 3390.
    const float rin = M * op.c * Z, rout = M * (2.0f - op.c) * Z;
    op.rin2 = rin * rin;
    op.rout2 = rout * rout;
    op.invOut2 = op.rout2 <= 0.0f ? 1.0f : 1.0f / op.rout2;
    op.invBand = (2.0f - 2.0f * op.c) <= 0.0f ? 1.0f : 1.0f / (2.0f - 2.0f * op.c);
    mpf::FrameJob table;
    mpf::runTablePass(&MP_calcRegenbogenLUT, table);
    mpf::FrontSpec front;
    front.comboRow = 6;
    front.geometryRow = 7;
    front.progressEvery = 8;
    front.output = mpf::Output::Direct;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, front, op);
}

// ---------------------------------------------------------------- polar light
namespace {

constexpr float kBases[9] = {2.97f, 5.77f, 1.79f, 7.53f, 5.34f, 13.97f, 37.33f, 3.75f, 11.11f};
// Brightness down a strip at 13 points, read in pairs over 12 intervals; the peak at index 10 sits
// five sixths of the way down.
constexpr int kProfile[13] = {1, 7, 18, 35, 56, 81, 102, 119, 134, 145, 152, 112, 1};
// Bounds far beyond any slider setting, so wild rows cannot keep a run busy for hours.
constexpr float kMaxSteps = 1.0e7f;
constexpr float kMaxReseeds = 1.0e6f;

struct Curtain {
    float xf;
    int xi;
    float phi;
    int Hc, yl, top;
    float P;
};

// Read by all row tasks at once and changed by none; they share dst but write separate rows.
struct PolarJob {
    int w = 0, h = 0;
    float V = 1.0f;
    float f[9] = {};
    float F = 0.0f, Hf = 0.0f, K = 0.0f;
    float x1 = 0.0f, y1 = 0.0f, dx = 0.0f, dy = 0.0f;
    float colour[3] = {};
    uint16_t* dst = nullptr;

    float column(int i, float& psi) const
    {
        const float u = static_cast<float>(i) / V;
        psi = u * kPi * F;
        return x1 + u * dx + dx * (0.05f * std::sin(f[0] * psi) + 0.03f * std::sin(f[1] * psi));
    }
    Curtain curtain(int i) const
    {
        Curtain c;
        float psi;
        c.xf = column(i, psi);
        c.xi = tx::truncInt(c.xf);
        c.phi = c.xf - static_cast<float>(c.xi);
        const float u = static_cast<float>(i) / V;
        int yl = tx::truncInt(u * dy + y1);
        const float fh = static_cast<float>(h);
        // With h = 1000, Hf = 0.5, yl = 500 and the sines at 0 this is 0.7 * 500 * 0.6 = 210. The
        // minimum of 1 keeps the later division by Hc defined.
        c.Hc = std::max(1, tx::truncInt((0.7f + 0.05f * std::sin(f[3] * psi) + 0.1f * std::sin(f[2] * psi)) * (fh * Hf) *
                                        (1.0f - 0.8f * static_cast<float>(yl) / fh)));
        yl += tx::truncInt(F * 0.5f * dy * (0.03f * std::sin(f[8] * psi) + 0.05f * std::sin(f[7] * psi)));
        c.yl = yl;
        c.top = yl - c.Hc / 2;
        // 1 at the start of the line and 0 in its middle, so 1 - e * e fades the curtain out
        // towards both ends.
        const float e = std::fabs(V / 2.0f - static_cast<float>(i)) / (V / 2.0f);
        c.P = (0.4f + 0.15f * std::sin(f[4] * psi) + 0.1f * std::sin(f[5] * psi) + 0.05f * std::sin(f[6] * psi)) *
              (1.0f - e * e);
        return c;
    }
};

// Draws a strip only where x has moved beyond the last accepted one, so a wobble that turns back
// does not light the same columns twice. Each task walks the whole line from step 0 and clips only
// the rows; the accepted strips therefore do not depend on the band, and neighbouring bands agree
// at their border.
void MP_calcPolarLightRows(TaskFuncParams t)
{
    const PolarJob& j = *static_cast<const PolarJob*>(mpf::jobOf(t).op);
    const int first = static_cast<int>(t.w[MP_TW_BEGIN]), end = static_cast<int>(t.w[MP_TW_END]);
    float last = j.dx > 0.0f ? -1.0e9f : (j.dx < 0.0f ? 1.0e9f : 0.0f);
    for (int i = 0; static_cast<float>(i) < j.V; ++i) {
        float psi;
        const float xf = j.column(i, psi);
        const bool forward = (j.dx > 0.0f && xf > last) || (j.dx < 0.0f && xf < last) || j.dx == 0.0f;
        if (!forward)
            continue;
        const int xi = tx::truncInt(xf);
        // Light goes to xi and xi + 1, so both must lie inside the row; this also drops a negative
        // xf, where phi would be negative.
        if (xi < 1 || xi >= j.w - 1)
            continue;
        last = xf;
        const Curtain c = j.curtain(i);
        if (!(c.P * j.K > 0.05f))
            continue;
        long long aL[3], aR[3];
        for (int k = 0; k < 3; ++k) {
            const float A = c.P * j.K * j.colour[k] * 256.0f;
            // Example: A = 1024 and phi = 0.25 split into 768 and 256; at the profile's peak they
            // add 456 and 152 after the shift by 16.
            aL[k] = tx::truncInt(A * (1.0f - c.phi));
            aR[k] = tx::truncInt(A * c.phi);
        }
        const long long k0 = std::max<long long>(0, static_cast<long long>(first) - c.top);
        const long long k1 = std::min<long long>(c.Hc, static_cast<long long>(end) - c.top);
        for (long long k = k0; k < k1; ++k) {
            const float tt = 12.0f * static_cast<float>(k) / static_cast<float>(c.Hc);
            const int ti = std::clamp(tx::truncInt(tt), 0, 11);
            const int fr = tx::truncInt(256.0f * (tt - static_cast<float>(ti)));
            const long long q = static_cast<long long>(kProfile[ti]) * (256 - fr) + static_cast<long long>(kProfile[ti + 1]) * fr;
            uint16_t* px = j.dst + (static_cast<size_t>(c.top + k) * j.w + static_cast<size_t>(xi)) * 3;
            for (int ch = 0; ch < 3; ++ch) {
                px[ch] = tx::sat16(static_cast<long long>(px[ch]) + ((q * aL[ch]) >> 16));
                px[3 + ch] = tx::sat16(static_cast<long long>(px[3 + ch]) + ((q * aR[ch]) >> 16));
            }
        }
    }
}

} // namespace

MP_Result MP_calcPixelPolarLight(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(dstBpp);
    auto* saved = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!saved)
        return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(w, h, 7, p);
    // Taken before dst is written, since dst may be src and the final blend needs the untouched
    // picture.
    std::memcpy(saved, src, bytes);
    // The curtains are added onto dst; a caller with separate pictures gets them
    // added onto the source, as a run in place does.
    if (dst != src)
        std::memcpy(dst, src, bytes);

    PolarJob j;
    j.w = w;
    j.h = h;
    j.dst = dst;
    j.K = 25.0f * p->p[0][0];
    j.Hf = p->p[1][0];
    j.F = 0.7f * p->p[2][0];
    const float J = std::min(100.0f * p->p[3][0], kMaxReseeds);
    j.x1 = static_cast<float>(w) * p->p[4][0];
    j.y1 = static_cast<float>(h) * p->p[4][1];
    j.dx = static_cast<float>(w) * p->p[4][2] - j.x1;
    j.dy = static_cast<float>(h) * p->p[4][3] - j.y1;
    j.colour[0] = p->p[5][2];
    j.colour[1] = p->p[5][3];
    j.colour[2] = p->p[5][4];
    const float V = 10.0f * std::sqrt(j.dx * j.dx + j.dy * j.dy);
    // Ten steps per pixel of line length, and at least 1 because column divides by V.
    j.V = V >= 1.0f ? std::min(V, kMaxSteps) : 1.0f;

    // A fixed start and a counted number of reseeds tie the pattern to the slider: p[3][0] = 0.256
    // makes 26 rounds.
    MP_UI_SetRandomSeed(0x12345678);
    for (float done = 0.0f; done < J; done += 1.0f) {
        const unsigned a = static_cast<unsigned>(MP_Random()), b = static_cast<unsigned>(MP_Random());
        MP_UI_SetRandomSeed(static_cast<int>((a & 0xffffu) * 32768u + (b & 0xffffu)));
    }
    for (int k = 0; k < 9; ++k)
        j.f[k] = kBases[k] * (1.0f + static_cast<float>(MP_Random() & 0x7fff) / 26384.0f);

    long long c = h, d = 0;
    for (int i = 0; static_cast<float>(i) < j.V; ++i) {
        const Curtain cu = j.curtain(i);
        if (cu.xi >= 0 && cu.xi < w) {
            c = std::min<long long>(c, cu.top);
            d = std::max<long long>(d, static_cast<long long>(cu.top) + cu.Hc);
        }
    }
    c = std::max<long long>(c, 0);
    d = std::min<long long>(d, h);
    if (c < d) {
        mpf::FrameJob job;
        job.width = w;
        job.height = h;
        job.params = p;
        job.op = &j;
        mpf::FrameJob* jp = &job;
        TaskFuncParams words = mpf::installJob(*jp);
        const int n = mpf::threadCount();
        long long start = c;
        for (int band = 1; band <= n; ++band) {
            // For rows 100..110 and 4 threads the bands end at 102, 105, 107 and 110; the last one
            // ends at d exactly.
            const long long e = std::min<long long>(d, c + (static_cast<long long>(band) * (d - c)) / n);
            if (e > start) {
                words.w[MP_TW_BEGIN] = static_cast<intptr_t>(start);
                words.w[MP_TW_END] = static_cast<intptr_t>(e);
                MP_RunTask(&MP_calcPolarLightRows, words);
                start = e;
            }
        }
        // Needed before the blend reads dst, and because the tasks use j and job on this stack
        // frame.
        MP_WaitAllTasks();
    }

    mpf::FrameJob blend;
    blend.width = w;
    blend.height = h;
    blend.src = saved;
    blend.base = saved;
    blend.effect = dst;
    blend.out = dst;
    blend.params = p;
    blend.layer = mpf::readLayer(*p, 6, 7);
    if (blend.layer.layered()) {
        mpf::PassOptions quiet;
        quiet.progressEvery = 0;
        mpf::runFinalBlend(blend, true, quiet);
    }
    return MP_SUCCESS;
}
