// The compare dock's before/after view and its zone legend, the crop window's
// picture and the soft shadow behind a subtitle.

#include "engine/core/display_pictures_detail.h"
#include "engine/core/mp_display.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

using namespace mp_display_detail;

namespace {

// Luminance levels that belong to the selected zone, one flag a level. Rebuilt by
// every compare view; only one engine step runs at a time.
uint8_t g_ZoneTable[65536];

// Half of one eleventh of the luminance range, so a zone centred on z spans 1/11 in total, the
// same division that the legend's tick columns use.
constexpr float kZoneHalfWidth = 0.045454547f; // 1/22

// Marks the zone levels of a table of n levels (top = n - 1).
void buildZoneTable(uint8_t* table, int n, float z1, float z2, int mode)
{
    const float top = static_cast<float>(n - 1);
    // The compare view passes the same global table on each call, so marks left by the previous
    // zones have to be cleared before new ones are set. A mode outside 1 to 3 leaves the table all
    // zero and no pixel is hatched.
    std::memset(table, 0, static_cast<size_t>(n));
    auto mark = [&](int from, int to) { // inclusive, clipped to the table
        from = from < 0 ? 0 : from;
        to = to > n - 1 ? n - 1 : to;
        for (int i = from; i <= to; ++i)
            table[i] = 1;
    };
    switch (mode) {
    case 1:
        for (float z : {z1, z2}) {
            // Mode 1 marks a band around each of the two centres and leaves out its end levels.
            // With n = 256 and z = 0.5, lo is trunc(115.9) = 115 and hi is trunc(139.1) = 139, so
            // levels 116 to 138 are marked.
            const int lo = truncInt(top * (z - kZoneHalfWidth));
            const int hi = truncInt(top * (z + kZoneHalfWidth));
            if (hi - lo >= 2)
                mark(lo + 1, hi - 1);
        }
        break;
    case 2:
        // Mode 2 marks one band from z1 to z2 with both end levels included. If z1 lies above z2
        // the loop in mark has nothing to run over and the table stays empty.
        mark(truncInt(top * z1), truncInt(top * z2));
        break;
    case 3:
        // Mode 3 marks the two outer ranges, from black up to z1 and from z2 up to white, with
        // both limits included. Once z2 falls to z1 or below, the ranges meet and every level is
        // marked.
        mark(0, truncInt(top * z1));
        mark(truncInt(top * z2), n - 1);
        break;
    default:
        break;
    }
}

// Input shared by the bands of one compare view. The pointers are borrowed, so the tables and
// pictures behind them must stay alive until the bands are joined. Note the two index bases: split
// is indexed by the absolute view row, columns by the distance from fit.x0.
struct CompareJob {
    Fit fit;
    int W;
    int w, h;
    const uint16_t* left;
    const uint16_t* right;
    const uint8_t* gammaLeft;  // null: plain bytes
    const uint8_t* gammaRight;
    const int* split;          // split column per view row
    const int* columns;        // source column per view column (x0 .. x1 - 1)
    const uint8_t* zones;
    bool colourLeft;
    ARGB32* dst;
};

// Reduces a 16-bit pixel to display bytes. A gamma table is indexed by the full 16-bit value and
// therefore needs 65536 entries; without one the high byte is taken, so 0x8040 becomes 0x80.
inline void byteChannels(const uint16_t* p, const uint8_t* gamma, int out[3])
{
    if (gamma) {
        out[0] = gamma[p[0]], out[1] = gamma[p[1]], out[2] = gamma[p[2]];
    } else {
        out[0] = p[0] >> 8, out[1] = p[1] >> 8, out[2] = p[2] >> 8;
    }
}

// Input shared by the bands of one crop picture. The four crop edges are view pixels, not
// fractions, and they are exclusive: a pixel lying on an edge counts as outside the crop.
struct CropJob {
    Fit fit;
    int W;
    int w, h;
    const uint16_t* src;
    const int* columns;
    int left, top, right, bottom;
    ARGB32* dst;
};

// Source column of view column x for a picture of w columns shown pw wide.
std::vector<int> columnTable(const Fit& f, int w, bool compareRule)
{
    // The fit must not be empty here, since its width is a divisor below; both callers test
    // f.empty() first.
    std::vector<int> cols(static_cast<size_t>(f.pw()));
    const float scale = static_cast<float>(w) / static_cast<float>(f.pw());
    for (int x = 0; x < f.pw(); ++x) {
        // Both rules compute w * x / pw, but they round in a different order, so a column can
        // differ by one between them. The compare view uses the precomputed scale, the crop
        // picture divides first. For w = 300 and pw = 100, view column 50 maps to source column
        // 150.
        const int sx = compareRule ? truncInt(scale * static_cast<float>(x))
                                   : truncInt(static_cast<float>(w) *
                                              (static_cast<float>(x) / static_cast<float>(f.pw())));
        // Float rounding could push the last columns up to w, so the index is held inside the
        // source row before the painters use it unchecked.
        cols[static_cast<size_t>(x)] = clampInt(sx, 0, w - 1);
    }
    return cols;
}

// Takes the absolute view row and removes the top margin itself. With h = 1000, f.y0 = 20 and a
// picture area 500 rows high, view row 145 gives 125 / 500 = 0.25 and so source row 250.
inline int sourceRow(const Fit& f, int h, int y)
{
    const int sy = truncInt(static_cast<float>(h) * (static_cast<float>(y - f.y0) / static_cast<float>(f.ph())));
    return clampInt(sy, 0, h - 1);
}

// Runs the rows [y0, y1) of the picture area in bands and joins them.
void runPictureRows(MP_TaskFunc fn, const void* job, const Fit& f)
{
    // The bands count from 0 to f.ph(), so each row function has to add f.y0 to reach its view
    // row. Waiting here is what allows callers to keep the job and its tables on their own stack.
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(job);
    MP_RunBands(fn, t, f.ph(), MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}

// r(v): rounding half away from zero.
inline int roundHalfAway(float v) { return truncInt(v < 0.0f ? v - 0.5f : v + 0.5f); }

} // namespace

int MP_UI_calcCompareFit(int W, int H, int w, int h, float* x0, float* y0, float* x1, float* y1)
{
    const Fit f = fitPicture(W, H, w, h);
    // The rectangle is returned as fractions of the view, and a view without width or height
    // divides by 1 instead of 0. Each output pointer may be null and is then skipped.
    const float fW = W > 0 ? static_cast<float>(W) : 1.0f;
    const float fH = H > 0 ? static_cast<float>(H) : 1.0f;
    if (x0)
        *x0 = static_cast<float>(f.x0) / fW;
    if (y0)
        *y0 = static_cast<float>(f.y0) / fH;
    if (x1)
        *x1 = static_cast<float>(f.x1) / fW;
    if (y1)
        *y1 = static_cast<float>(f.y1) / fH;
    return 1;
}

// Fits the picture in floating point, without going through fitPicture and its integer edges. A
// 200 x 100 picture in a 400 x 300 view would need width 600 at full height, so the width is
// filled instead: the height becomes 200, the top edge 50, and the vertical fractions run from 1/6
// to 5/6.
int MP_UI_calcGeometryFit(int W, int H, int w, int h, float* x0, float* y0, float* x1, float* y1)
{
    // These zeros are also the answer for a view or picture with a size of zero or less, where the
    // divisions below would have no meaning.
    float fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;
    if (W > 0 && H > 0 && w > 0 && h > 0) {
        const float fW = static_cast<float>(W), fH = static_cast<float>(H);
        const float fitWidth = static_cast<float>(w) * fH / static_cast<float>(h);
        if (fitWidth <= fW) {
            fx0 = (fW - fitWidth) * 0.5f;
            fx1 = fx0 + fitWidth;
            fy1 = fH;
        } else {
            const float fitHeight = static_cast<float>(h) * fW / static_cast<float>(w);
            fy0 = (fH - fitHeight) * 0.5f;
            fy1 = fy0 + fitHeight;
            fx1 = fW;
        }
        fx0 = fx0 < 0.0f ? 0.0f : fx0;
        fy0 = fy0 < 0.0f ? 0.0f : fy0;
        fx0 /= fW, fx1 /= fW, fy0 /= fH, fy1 /= fH;
    }
    if (x0)
        *x0 = fx0;
    if (y0)
        *y0 = fy0;
    if (x1)
        *x1 = fx1;
    if (y1)
        *y1 = fy1;
    return 1;
}

void MP_UI_calcCompareViewRows(TaskFuncParams t)
{
    const auto& job = jobOf<CompareJob>(t);
    const Fit& f = job.fit;
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k) {
        const int y = f.y0 + static_cast<int>(k);
        const uint16_t* rowL = job.left + static_cast<size_t>(sourceRow(f, job.h, y)) * job.w * 3;
        const uint16_t* rowR = job.right + static_cast<size_t>(sourceRow(f, job.h, y)) * job.w * 3;
        ARGB32* out = job.dst + static_cast<ptrdiff_t>(y) * job.W;
        // The split may lie far outside the picture, because the slanted line is extended beyond
        // its end points. A split clamped to f.x0 shows the right picture across the whole row.
        const int split = clampInt(job.split[y], f.x0, f.x1 - 1);
        for (int x = f.x0; x < f.x1; ++x) {
            const bool isLeft = x < split;
            const uint16_t* p = (isLeft ? rowL : rowR) + static_cast<size_t>(job.columns[x - f.x0]) * 3;
            int c[3];
            byteChannels(p, isLeft ? job.gammaLeft : job.gammaRight, c);
            // The zone test uses the raw 16-bit values before gamma, weighted 1-2-1; the sum of at
            // most 4 * 65535 shifted by 2 stays within the 65536 flags. The position test picks
            // two crossing diagonals with a period of four pixels, so selected areas get a hatch
            // and the picture stays visible between its lines.
            if (job.zones[(p[0] + 2 * p[1] + p[2]) >> 2] && (((x & 3) == (y & 3)) || (((x + y) & 3) == 2))) {
                c[0] = 255 - c[0], c[1] = 255 - c[1], c[2] = 255 - c[2];
            }
            // Greying comes after the hatch, so inverted pixels on the left side turn grey as
            // well. It is a plain average of the three display bytes, unlike the weighted value
            // used for the zone lookup.
            if (isLeft && !job.colourLeft) {
                const int g = (c[0] + c[1] + c[2]) / 3;
                c[0] = c[1] = c[2] = g;
            }
            out[x] = 0xFF000000u | (static_cast<uint32_t>(c[0]) << 16) | (static_cast<uint32_t>(c[1]) << 8) |
                     static_cast<uint32_t>(c[2]);
        }
    }
}

int MP_UI_calcCompareView(int W, int H, ARGB32* destination, int w, int h, const uint16_t* pictureA,
                          const uint16_t* pictureB, int gammaA, int gammaB, float xa, float ya, float xb, float yb,
                          int swapSides, float z1, float z2, int zoneMode, int colourLeft)
{
    if (!destination || !pictureA || !pictureB || W < 1 || H < 1)
        return 0;
    // The split line's end points are ordered from top to bottom, so that P is not below Q and the
    // row step computed for a slanted line is not negative.
    if (yb < ya) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    std::vector<int> split;
    try {
        split.assign(static_cast<size_t>(H), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The lock is taken before the shared zone table is rebuilt and held until the bands reading
    // it have finished. Releasing it earlier would let another call change the flags under running
    // bands.
    MP_EngineLock lock;
    const Fit f = fitPicture(W, H, w, h);
    fillMargins(destination, W, H, W, f, opaque(MP_UI_GetBackgroundColor()));
    if (f.empty())
        return 1;

    // Fractions are scaled by size minus one so that 1.0 falls on the last pixel. With f.x0 = 10
    // and a picture 101 columns wide, xa = 0.5 gives column 60 and xa = 1 gives column 110.
    const float pw1 = static_cast<float>(f.pw() - 1);
    const float ph1 = static_cast<float>(f.ph() - 1);
    const int M = f.x0 + truncInt(xa * pw1);
    const int N = f.x0 + truncInt(xb * pw1);
    const int P = f.y0 + truncInt(ya * ph1);
    const int Q = f.y0 + truncInt(yb * ph1);
    // A nearly level line has no useful column per row, so whole rows are assigned: above P the
    // left picture, from P downwards the right one. The limit of 0.01 is a fraction of the
    // picture's height.
    if (std::fabs(yb - ya) <= 0.01f) {
        for (int y = f.y0; y < f.y1; ++y)
            split[y] = y < P ? f.x1 : f.x0;
    } else if (std::fabs(xb - xa) <= 0.01f) {
        for (int y = f.y0; y < f.y1; ++y)
            split[y] = M;
    } else {
        // Interpolates from M at row P to N at row Q - 1, with a step of 1 when the rows are too
        // close to divide by. For M = 100, N = 200, P = 10 and Q = 139 the step is 1/128, so row
        // 74 has t = 0.5 and splits at column 150. Rows above and below continue the line.
        const float r = (Q - P - 1) > 0 ? 1.0f / static_cast<float>(Q - P - 1) : 1.0f;
        for (int y = f.y0; y < f.y1; ++y) {
            const float t = static_cast<float>(y - P) * r;
            split[y] = truncInt(static_cast<float>(M) * (1.0f - t) + static_cast<float>(N) * t);
        }
    }

    buildZoneTable(g_ZoneTable, 65536, z1, z2, zoneMode);
    const uint8_t* gamma = (gammaA || gammaB) ? MP_GetDisplayGammaBytes() : nullptr;

    const std::vector<int> columns = columnTable(f, w, true);
    CompareJob job;
    job.fit = f;
    job.W = W;
    job.w = w;
    job.h = h;
    // Pictures and gamma flags are exchanged together, so each picture keeps its own gamma setting
    // on whichever side it appears. The colourLeft flag stays with the left side of the view, not
    // with a picture.
    job.left = swapSides ? pictureB : pictureA;
    job.right = swapSides ? pictureA : pictureB;
    job.gammaLeft = (swapSides ? gammaB : gammaA) ? gamma : nullptr;
    job.gammaRight = (swapSides ? gammaA : gammaB) ? gamma : nullptr;
    job.split = split.data();
    job.columns = columns.data();
    job.zones = g_ZoneTable;
    job.colourLeft = colourLeft != 0;
    job.dst = destination;
    runPictureRows(MP_UI_calcCompareViewRows, &job, f);
    return 1;
}

int MP_UI_calcLuminanceLabel(int width, int height, ARGB32* destination, float z1, float z2, int zoneMode,
                             int phase)
{
    if (!destination || width < 1 || height < 1)
        return 0;
    uint8_t zones[256];
    buildZoneTable(zones, 256, z1, z2, zoneMode);
    // The legend's bands leave out the level trunc(255 z1) itself: mode 2 starts above
    // it, mode 3 ends below it.
    if (zoneMode == 2 || zoneMode == 3) {
        const int lo = truncInt(255.0f * z1);
        // In mode 3 the upper range can start at or below this level. The level then belongs to
        // that range too, and its flag has to stay set.
        const bool alsoUpper = zoneMode == 3 && truncInt(255.0f * z2) <= lo;
        if (lo >= 0 && lo < 256 && !alsoUpper)
            zones[lo] = 0;
    }
    // Tick columns: trunc(k W / 11) for k = 1 .. 10, inside the legend.
    std::vector<uint8_t> tick(static_cast<size_t>(width), 0);
    for (int k = 1; k <= 10; ++k) {
        const int i = static_cast<int>(static_cast<int64_t>(k) * width / 11);
        if (i > 0 && i < width - 1)
            tick[static_cast<size_t>(i)] = 1;
    }
    for (int i = 0; i < width; ++i) {
        // The level runs from 0 to at most 254, because i stays below width, so it is a valid
        // index into the 256 flags. The 64-bit product keeps wide legends from overflowing.
        const int t = static_cast<int>(static_cast<int64_t>(i) * 255 / width);
        // With zones off the ramp is squeezed to the greys 63 to 126, which mutes the legend. Tick
        // columns then replace the ramp with a tone running the other way, from 151 at the left
        // down to 24 at the right.
        int u = zoneMode == 0 ? (t >> 2) + 63 : t;
        if (tick[static_cast<size_t>(i)])
            u = (303 - t) >> 1;
        // The stripe tone mixes the column's grey with a term that is strongest at the dark end,
        // so stripes show on both dark and bright levels: on a plain ramp, 0 becomes 79 and 254
        // becomes 174.
        const int v = zones[t] ? (u * 176 + (255 - t) * 80) >> 8 : u;
        const ARGB32 cu = argb(u, u, u);
        const ARGB32 cv = argb(v, v, v);
        for (int j = 0; j < height; ++j) {
            // The remainder of a negative phase is negative in C++, so it is moved back into 0 to
            // 5. Raising the phase by one shifts the pattern by one row, and six steps bring it
            // back to the start.
            int d = (phase + j) % 6;
            if (d < 0)
                d += 6;
            // The first test gives a diagonal that moves right by one pixel a row, the second one
            // that moves left, which makes a cross hatch with a period of six.
            const bool stripe = (i % 6) == d || 5 - ((i + 1) % 6) == d;
            destination[static_cast<ptrdiff_t>(j) * width + i] = stripe ? cv : cu;
        }
    }
    return 1;
}

void MP_UI_calcCropOverlayRows(TaskFuncParams t)
{
    const auto& job = jobOf<CropJob>(t);
    const Fit& f = job.fit;
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k) {
        const int y = f.y0 + static_cast<int>(k);
        const uint16_t* row = job.src + static_cast<size_t>(sourceRow(f, job.h, y)) * job.w * 3;
        ARGB32* out = job.dst + static_cast<ptrdiff_t>(y) * job.W;
        const bool rowInside = job.top < y && y < job.bottom;
        for (int x = f.x0; x < f.x1; ++x) {
            const uint16_t* p = row + static_cast<size_t>(job.columns[x - f.x0]) * 3;
            const int r = p[0] >> 8, g = p[1] >> 8, b = p[2] >> 8;
            if (rowInside && job.left < x && x < job.right) {
                out[x] = argb(r, g, b);
            } else {
                // Outside the crop, the 1-2-1 luminance is averaged with 32, which darkens and
                // flattens the picture: white 255 becomes 143 and black becomes 16.
                const int grey = (((r + 2 * g + b) >> 2) + 32) >> 1;
                out[x] = argb(grey, grey, grey);
            }
        }
    }
}

int MP_UI_calcCropOverlay(int W, int H, ARGB32* destination, int w, int h, const uint16_t* source,
                          float cropLeft, float cropTop, float cropRight, float cropBottom, float* x0, float* y0,
                          float* x1, float* y1)
{
    if (!destination || !source) {
        for (float* o : {x0, y0, x1, y1})
            if (o)
                *o = -1.0f;
        return 0;
    }
    const Fit f = fitPicture(W, H, w, h);
    auto report = [&] { MP_UI_calcCompareFit(W, H, w, h, x0, y0, x1, y1); };
    // With x0, y0 and x1 all given the call is a pure query: it reports the fitted rectangle,
    // leaves the destination untouched and takes no lock. Callers that want the picture painted
    // must leave at least one of these three null.
    if (x0 && y0 && x1) {
        report();
        return 1;
    }
    MP_EngineLock lock;
    fillAll(destination, W, H, W, opaque(MP_UI_GetBackgroundColor()));
    if (!f.empty()) {
        const float pw1 = static_cast<float>(f.pw() - 1);
        const float ph1 = static_cast<float>(f.ph() - 1);
        CropJob job;
        job.fit = f;
        job.W = W;
        job.w = w;
        job.h = h;
        job.src = source;
        // The edges are exclusive, and the shift by one depends on which half of the picture the
        // edge lies in. For a full crop of 0 to 1 on a picture 101 columns wide, the edges are
        // columns 0 and 100, so columns 1 to 99 keep their colour and the outermost ones form a
        // grey frame.
        job.left = f.x0 + roundHalfAway(pw1 * cropLeft) - (cropLeft >= 0.5f ? 1 : 0);
        job.top = f.y0 + roundHalfAway(ph1 * cropTop) - (cropTop >= 0.5f ? 1 : 0);
        job.right = f.x0 + roundHalfAway(pw1 * cropRight) + (cropRight <= 0.5f ? 1 : 0);
        job.bottom = f.y0 + roundHalfAway(ph1 * cropBottom) + (cropBottom <= 0.5f ? 1 : 0);
        const std::vector<int> columns = columnTable(f, w, false);
        job.columns = columns.data();
        job.dst = destination;
        runPictureRows(MP_UI_calcCropOverlayRows, &job, f);
    }
    report();
    return 1;
}

namespace {

// Input for the subtitle shadow. Column and row limits are picture coordinates; subtracting
// cropLeft and cropTop gives the matching mask position.
struct ShadowJob {
    uint16_t* picture;
    const uint16_t* mask;
    int pictureWidth, maskWidth, maskHeight;
    int cropLeft, cropTop;
    int colFrom, colTo; // shadow columns [colFrom, colTo)
    int rowFrom;        // first shadow row
};

} // namespace

void MP_UI_calcPreviewCropRows(TaskFuncParams t)
{
    const auto& job = jobOf<ShadowJob>(t);
    // The mask has three channels a pixel, and a non-zero first channel counts as text.
    auto isText = [&](int mx, int my) {
        return job.mask[(static_cast<size_t>(my) * job.maskWidth + mx) * 3] != 0;
    };
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k) {
        const int py = job.rowFrom + static_cast<int>(k);
        const int my = py - job.cropTop;
        if (my < 0 || my >= job.maskHeight)
            continue;
        // The neighbourhood reaches five pixels each way, 11 x 11 at most, and is cut at the
        // mask's borders so that isText is not asked for a position outside the mask.
        const int wy0 = my - 5 < 0 ? 0 : my - 5;
        const int wy1 = my + 5 > job.maskHeight - 1 ? job.maskHeight - 1 : my + 5;
        for (int px = job.colFrom; px < job.colTo; ++px) {
            const int mx = px - job.cropLeft;
            if (mx < 0 || mx >= job.maskWidth || isText(mx, my))
                continue;
            const int wx0 = mx - 5 < 0 ? 0 : mx - 5;
            const int wx1 = mx + 5 > job.maskWidth - 1 ? job.maskWidth - 1 : mx + 5;
            // The count follows the clipped window, so borders are not treated as text or as empty
            // space; in a corner of a large mask it is 6 x 6 = 36 instead of 121.
            const int n = (wx1 - wx0 + 1) * (wy1 - wy0 + 1);
            int s = 0;
            for (int yy = wy0; yy <= wy1; ++yy)
                for (int xx = wx0; xx <= wx1; ++xx)
                    s += isText(xx, yy) ? 1 : 0;
            // The factor is the share of non-text pixels out of 256. With no text nearby it is 256
            // and the pixel is unchanged; with 60 text pixels of 121 it is 129, so a value of
            // 40000 drops to 20156. Bands read the mask and write their own rows, so their order
            // does not matter.
            const int f = truncInt(static_cast<float>(n - s) / static_cast<float>(n) * 256.0f);
            uint16_t* p = job.picture + (static_cast<size_t>(py) * job.pictureWidth + px) * 3;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint16_t>((p[c] * f) >> 8);
        }
    }
}

void MP_UI_calcPreviewCrop(uint16_t* picture, const uint16_t* mask, int pictureWidth, int maskWidth,
                           int maskHeight, int textLeft, int textRight, int textTop, int textBottom, int cropLeft,
                           int cropRight, int cropTop, int cropBottom)
{
    if (!picture || !mask || pictureWidth < 1 || maskWidth < 1 || maskHeight < 1)
        return;
    ShadowJob job;
    job.picture = picture;
    job.mask = mask;
    job.pictureWidth = pictureWidth;
    job.maskWidth = maskWidth;
    job.maskHeight = maskHeight;
    job.cropLeft = cropLeft;
    job.cropTop = cropTop;
    // Columns are kept inside the picture row as well, so a crop wider than the
    // picture cannot write past a row.
    job.colFrom = clampInt(textLeft - 5 > cropLeft ? textLeft - 5 : cropLeft, 0, pictureWidth);
    job.colTo = clampInt(textRight + 5 < cropRight ? textRight + 5 : cropRight, 0, pictureWidth);
    // Rows above the picture are never touched; the picture's height is not passed,
    // so the mask (crop-sized) bounds the rows below.
    const int rowFrom = clampInt(textTop - 5, cropTop, cropBottom) < 0 ? 0 : clampInt(textTop - 5, cropTop, cropBottom);
    const int rowTo = clampInt(textBottom + 5, cropTop, cropBottom);
    job.rowFrom = rowFrom;
    if (job.colTo <= job.colFrom || rowTo <= rowFrom)
        return;
    // The picture is darkened in place, so a second call on the same picture would deepen the
    // shadow. The wait below keeps the job on this stack valid while the bands use it.
    MP_EngineLock lock;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    MP_RunBands(MP_UI_calcPreviewCropRows, t, rowTo - rowFrom, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}
