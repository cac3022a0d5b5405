// Black-and-white conversion with a local threshold: a pixel turns white when its
// luminance reaches the chosen quantile of the luminances in a disk around it.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/core/mp_types.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"
#include "engine/operators/texture/tx_fronts.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Turns a picture black and white against a local threshold. A pre-pass writes an 8-bit luminance
// plane, and BlackWhiteOp::effect then builds a histogram of that plane over a disk around each
// pixel and compares the pixel's own luminance with the chosen quantile. The plane must be
// complete before the second pass starts, since a pixel reads rows up to B away.
// MP_GradationTable, filled between the two passes, sets how much of the black or white replaces
// the source colour.
constexpr int kCentre = 500;

struct BlackWhiteOp {
    const uint16_t* Y8 = nullptr;
    const int16_t* lx = nullptr; // half-widths at kCentre + dy
    int w = 0, h = 0;
    int B = 1, S = 1;
    float q = 0.0f;
    bool panorama = false;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    struct Row {
        int dy0, dy1;
    };
    Row row(int y) const
    {
        int dy0 = -B;
        if (panorama) {
            if (y - B < 0)
                dy0 = -y;
        } else if (y + dy0 < 0) {
            // Moving by whole steps keeps the row on the grid of -B. With B = 12, S = 4 and y = 5,
            // dy0 goes from -12 to -4, which is row 1.
            dy0 += ((-(y + dy0) + S - 1) / S) * S; // whole steps until the row is inside
        }
        const int dy1 = y + B >= h - 1 ? h - 1 - y : B;
        return {dy0, dy1};
    }
    MP_RGBf effect(const Row& r, int x, int y, const uint16_t* px) const
    {
        const float s[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        const float Y = lr * s[0] + lg * s[1] + lb * s[2];
        int bins[256] = {};
        long long n = 0;
        for (int dy = r.dy0; dy <= r.dy1; dy += S) {
            const uint16_t* line = Y8 + static_cast<size_t>(y + dy) * w;
            const int c = lx[kCentre + dy];
            if (panorama) {
                for (int dx = -c; dx <= c; dx += S) {
                    // The mask keeps the index inside the 256 bins.
                    ++bins[line[mpf::wrapColumn(x + dx, w)] & 0xff];
                    ++n;
                }
            } else {
                int dx = -c;
                if (x + dx < 0)
                    dx += ((-(x + dx) + S - 1) / S) * S;
                const int last = x + c >= w - 1 ? w - 1 - x : c;
                for (; dx <= last; dx += S) {
                    ++bins[line[x + dx] & 0xff];
                    ++n;
                }
            }
        }
        // With 100 samples and q = 0.5, v is 50, and the bin that lifts the running sum above 50
        // sets the threshold. If that is bin 127, k is 128 and T is 0.5.
        const long long v = static_cast<long long>(tx::truncInt(static_cast<float>(n) * q));
        long long sum = 0;
        // Stays 256 when the sum never exceeds v, as with q = 1; T is then 1.
        int k = 256;
        for (int i = 0; i < 256; ++i) {
            sum += bins[i];
            if (sum > v) {
                k = i + 1;
                break;
            }
        }
        const float T = static_cast<float>(k) / 256.0f;
        const float b = Y < T ? 0.0f : 1.0f;
        // The table is indexed by the pixel's 16-bit luminance: mu = 1 gives pure black or white,
        // mu = 0 leaves the source colour.
        const float mu = MP_GradationTable[tx::truncInt(65535.0f * Y) & 0xffff];
        return {mu * b + (1.0f - mu) * s[0], mu * b + (1.0f - mu) * s[1], mu * b + (1.0f - mu) * s[2]};
    }
};

struct LumJob {
    const uint16_t* src = nullptr;
    uint16_t* Y8 = nullptr;
    int w = 0;
    int Lr = 0, Lg = 0, Lb = 0;
};

void MP_calcBlackWhiteLuminanceRows(TaskFuncParams t)
{
    const LumJob& j = *static_cast<const LumJob*>(mpf::jobOf(t).op);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * j.w * 3;
        uint16_t* out = j.Y8 + static_cast<size_t>(y) * j.w;
        for (int x = 0; x < j.w; ++x) {
            // The weights carry 14 fraction bits; 64-bit products keep large weights from
            // overflowing. With weights adding up to 16384, white gives 65535, stored as 255.
            const long long l = (static_cast<long long>(j.Lr) * s[3 * x] + static_cast<long long>(j.Lg) * s[3 * x + 1] +
                                 static_cast<long long>(j.Lb) * s[3 * x + 2]) >> 14;
            out[x] = static_cast<uint16_t>(static_cast<uint16_t>(l) >> 8);
        }
    }
}

} // namespace

MP_Result MP_calcPixelBlackWhite(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* p)
{
    MP_EngineLock lock;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    auto* Y8 = static_cast<uint16_t*>(MP_UI_GetTempBuffer(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4));
    if (!Y8)
        return MP_OUTOFMEMORY;
    // R = trunc(500 p0 psf k), bounded to the disk table's 500; the step S and the
    // effective radius B on the step's grid.
    const mpf::Reach reach = mpf::reach(p->p[0][0], 500.0f, *p);
    // The disk's half-widths for exactly this radius, on a record of the run's own
    // (the caller's table may be prepared for a radius one row smaller).
    auto disk = std::make_unique<MP_Params>(*p);
    // The clamp that follows rules out negative half-widths, so each disk row spans at least its
    // centre column.
    MP_calcKernelWidths(reach.radius, disk.get());
    for (int dy = -reach.radius; dy <= reach.radius; ++dy)
        disk->lx[kCentre + dy] = static_cast<int16_t>(std::clamp<int>(disk->lx[kCentre + dy], 0, 500));

    LumJob lum;
    lum.src = src;
    lum.Y8 = Y8;
    lum.w = w;
    lum.Lr = tx::truncInt(16384.0f * p->lumr);
    lum.Lg = tx::truncInt(16384.0f * p->lumg);
    lum.Lb = tx::truncInt(16384.0f * p->lumb);
    mpf::FrameJob pre;
    pre.width = w;
    pre.height = h;
    pre.params = p;
    pre.op = &lum;
    mpf::runPrePass(&MP_calcBlackWhiteLuminanceRows, pre, 0, mpf::Ending::Whole);
    mpf::fillSplineTable(p, 2, MP_GradationTable);

    BlackWhiteOp op;
    op.Y8 = Y8;
    // Points into disk, which therefore has to live until runPointFront returns.
    op.lx = disk->lx;
    op.w = w;
    op.h = h;
    op.B = reach.radius;
    // A step of 0 would divide by zero in row() and never end the sampling loops.
    op.S = std::max(1, reach.step);
    op.q = p->p[1][0];
    op.panorama = MP_UI_GetPanoramaMode() != 0;
    op.lr = p->lumr;
    op.lg = p->lumg;
    op.lb = p->lumb;
    mpf::FrontSpec front;
    front.comboRow = 3;
    front.geometryRow = 4;
    front.progressEvery = 4;
    // effect() takes neighbours from Y8 and reads the source only at its own pixel.
    front.output = mpf::Output::Direct;
    return mpf::runPointFront(w, h, src, dst, dstBpp, p, front, op);
}
