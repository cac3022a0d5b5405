// Translation search: the exposure's bitmap is slid over the reference on a sparse
// sample grid, rows of offsets first at 0, then upwards, then downwards, each phase
// ending after a run of offsets without gain.

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/align_internal.h"
#include "engine/operators/hdr/mp_align.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace mp_align;

namespace {

struct ScrollSearch {
    const uint8_t* reference;
    const uint8_t* bitmap;
    int w, h, sx, sy;
    float best = 0.0f;
    int bestDx = 0;
    int bestDy = 0;

    void score(int dx, int dy)
    {
        const int y0 = std::max(0, -dy), y1 = std::min(h, h - dy);
        const int x0 = std::max(0, -dx), x1 = std::min(w, w - dx);
        if (y0 >= y1 || x0 >= x1)
            return;
        const int64_t columns = (x1 - x0 + sx - 1) / sx;
        const int64_t rows = (y1 - y0 + sy - 1) / sy;
        const int64_t total = columns * rows;
        const int64_t limit = truncToInt(best * static_cast<float>(total));
        int64_t matches = 0;
        int64_t remaining = total;
        for (int y = y0; y < y1; y += sy) {
            const uint8_t* r = reference + static_cast<size_t>(y) * w;
            const uint8_t* b = bitmap + static_cast<size_t>(y + dy) * w + dx;
            for (int x = x0; x < x1; x += sx)
                matches += r[x] == b[x];
            remaining -= columns;
            if (matches + remaining < limit)
                return;
        }
        if (static_cast<float>(matches) > best * static_cast<float>(total)) {
            best = static_cast<float>(matches) / static_cast<float>(total);
            bestDx = dx;
            bestDy = dy;
        }
    }
};

// Offsets of one phase of the index walk: 0 only, the negative ones, or the positive ones.
bool inPhase(int phase, int offset)
{
    return phase == 0 ? offset == 0 : (phase == 1 ? offset < 0 : offset > 0);
}

// Runs one phase over 0 .. 2R; `body` is called per offset taken. The phase ends after
// `patience` / 2 offsets in a row without gain, or at a score of 0.99.
template <class Body>
void runPhase(ScrollSearch& s, int phase, int radius, int patience, Body body)
{
    int unchanged = 0;
    float last = s.best;
    for (int i = 0; i <= 2 * radius; ++i) {
        if (s.best >= 0.99f)
            return;
        const int offset = walkOffset(i);
        if (!inPhase(phase, offset))
            continue;
        body(offset);
        if (s.best == last) {
            if (++unchanged >= patience / 2)
                return;
        } else {
            unchanged = 0;
            last = s.best;
        }
        if (phase == 0)
            return;
    }
}

// Row y of the moved picture is source row y + dy, pixel x source pixel x + dx, both
// clamped so the edge pixels repeat.
void shiftPicture(const uint16_t* src, uint16_t* dst, int w, int h, int dx, int dy)
{
    const size_t stride = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y) {
        const uint16_t* s = src + static_cast<size_t>(clampi(y + dy, 0, h - 1)) * stride;
        uint16_t* d = dst + static_cast<size_t>(y) * stride;
        const int x0 = std::clamp(-dx, 0, w);     // first column with its own source
        const int x1 = std::clamp(w - dx, x0, w); // end of those columns
        for (int x = 0; x < x0; ++x)
            std::memcpy(d + 3 * x, s, 6);
        if (x1 > x0)
            std::memcpy(d + 3 * x0, s + 3 * (x0 + dx), static_cast<size_t>(x1 - x0) * 6);
        for (int x = x1; x < w; ++x)
            std::memcpy(d + 3 * x, s + stride - 3, 6);
    }
}

} // namespace

MP_Result MP_AlignScroll(MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w, int h,
                         float /*unused*/, float range, float* before, float* after, int* left, int* top,
                         int* right, int* bottom, const uint8_t* reference)
{
    Outputs spare;
    spare.cover(before, after, left, top, right, bottom);
    *left = 0;
    *top = 0;
    *right = w;
    *bottom = h;

    Frame frame;
    const MP_Result opened = frame.open(work, master, picture, w, h, reference);
    if (opened != MP_SUCCESS)
        return opened;

    float low, mid, high;
    frame.buildBitmap(picture, &low, &mid, &high);
    if (high < 0.001f || low > 0.999f || (std::fabs(low - mid) < 0.0001f && std::fabs(high - mid) < 0.0001f))
        return MP_NOINFORMATION;
    *before = frame.score();
    if (*before >= 0.99f)
        return MP_NOALIGNMENTNEEDED;

    const int radius =
        std::max(0, truncToInt(static_cast<float>(w + h) * 0.5f * g_AlignScrollRange * range));
    const int grid = g_AlignScrollGrid > 0 ? g_AlignScrollGrid : 1;
    ScrollSearch s{reference, frame.bitmap, w, h, std::max(1, w / grid), std::max(1, h / grid)};
    for (int phaseY = 0; phaseY < 3; ++phaseY) {
        runPhase(s, phaseY, radius, g_AlignScrollPatience, [&](int dy) {
            for (int phaseX = 0; phaseX < 3; ++phaseX)
                runPhase(s, phaseX, radius, g_AlignScrollRowPatience, [&](int dx) { s.score(dx, dy); });
        });
    }
    if (s.bestDx == 0 && s.bestDy == 0)
        return MP_NOIMPROVEMENT;

    shiftPicture(picture, frame.moved, w, h, s.bestDx, s.bestDy);
    frame.buildBitmap(frame.moved, nullptr, nullptr, nullptr);
    *after = frame.score();
    if (!accepted(*before, *after))
        return MP_NOIMPROVEMENT;
    std::memcpy(picture, frame.moved, frame.pixels * 6);
    *left -= s.bestDx;
    *top -= s.bestDy;
    *right -= s.bestDx;
    *bottom -= s.bestDy;
    return MP_SUCCESS;
}
