// Rotation and scale searches: candidates are scored by sampled matchers that look
// up the rotated or scaled position of each sample, so no moved picture is built
// until the winner is known.

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/align_internal.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/hdr/mp_align.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

using namespace mp_align;

namespace {

constexpr float kPi = 3.14159265358979f;

struct Point {
    float x, y;
};

// Source positions of the destination corners (0,0), (w,0), (0,h), (w,h).
struct Corners {
    Point p00, pw0, p0h, pwh;
};

// Each corner is turned about (cx, cy) to the place in the source it is read from. The mapping is
// linear, so callers interpolate between the four corners and need sine and cosine once per
// candidate. With w = h = 100, centre (50, 50) and a quarter turn, the corner (0, 0) reads from
// (100, 0).
Corners rotatedCorners(int w, int h, float angle, float cx, float cy)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    auto rot = [&](float x, float y) {
        return Point{cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c};
    };
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return {rot(0.0f, 0.0f), rot(fw, 0.0f), rot(0.0f, fh), rot(fw, fh)};
}

// A factor above 1 spreads the corners beyond the picture, so the border has no source; a factor
// below 1 pulls them towards the centre. With w = 100, cx = 50 and f = 1.25 the top edge runs from
// x = -12.5 to 112.5.
Corners zoomedCorners(int w, int h, float f, float cx, float cy)
{
    auto zoom = [&](float x, float y) { return Point{cx + f * (x - cx), cy + f * (y - cy)}; };
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return {zoom(0.0f, 0.0f), zoom(fw, 0.0f), zoom(0.0f, fh), zoom(fw, fh)};
}

// The step is at least 1, so the sampling loops advance even when the picture is smaller than the
// grid. A grid of 0 or less gives a step of the full size, which means one sample per axis. Size
// 1000 with grid 64 gives step 15, hence 67 samples.
int gridStep(int size, int grid) { return std::max(1, grid > 0 ? size / grid : size); }

// Selects between the centred and the general sampling grid. The tolerance absorbs float rounding
// in a centre that was computed rather than passed on unchanged.
bool isCentre(int w, int h, float cx, float cy)
{
    return std::fabs(static_cast<float>(w) * 0.5f - cx) < 0.001f && std::fabs(static_cast<float>(h) * 0.5f - cy) < 0.001f;
}

// Resamples the picture into `dst` along the frame given by its corners. A destination
// pixel whose source position lies outside keeps what `dst` holds.
void resampleFrame(const uint16_t* src, uint16_t* dst, int w, int h, const Corners& p, int interpolation)
{
    // Row y starts on the edge p00 to p0h and ends on the edge pw0 to pwh, both at the fraction t
    // = y / h. Equal steps between these two points give the source position of each pixel, which
    // covers rotation without trigonometry in the loops.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        const float t = static_cast<float>(y) / fh;
        const float sx = p.p00.x + t * (p.p0h.x - p.p00.x);
        const float sy = p.p00.y + t * (p.p0h.y - p.p00.y);
        const float ex = p.pw0.x + t * (p.pwh.x - p.pw0.x);
        const float ey = p.pw0.y + t * (p.pwh.y - p.pw0.y);
        const float stepX = (ex - sx) / fw;
        const float stepY = (ey - sy) / fw;
        uint16_t* d = dst + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const float px = sx + static_cast<float>(x) * stepX;
            const float py = sy + static_cast<float>(x) * stepY;
            const int ix = truncToInt(px), iy = truncToInt(py);
            // The test is made on the truncated position and before either kind of read, because
            // the nearest read indexes `src` directly. Skipping leaves the destination pixel
            // alone, so the caller has to fill `dst` first.
            if (ix < 0 || ix >= w || iy < 0 || iy >= h)
                continue;
            if (interpolation < 1)
                std::memcpy(d + 3 * x, src + (static_cast<size_t>(iy) * w + ix) * 3, 6);
            else
                MP_tex2D16intBilinearRec(px, py, w, h, src, reinterpret_cast<RGB48*>(d + 3 * x));
        }
    }
}

// Scaled copy row by row through the row samplers (bilinear) or nearest reads.
void resampleZoom(const uint16_t* src, uint16_t* dst, int w, int h, const Corners& p, int interpolation)
{
    // A zoom does not tilt rows, so the source row depends on y alone: it is computed and tested
    // once per row, and a row without a source is skipped whole.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        const float t = static_cast<float>(y) / fh;
        const float sx = p.p00.x + t * (p.p0h.x - p.p00.x);
        const float sy = p.p00.y + t * (p.p0h.y - p.p00.y);
        const float ex = p.pw0.x + t * (p.pwh.x - p.pw0.x);
        const float step = (ex - sx) / fw;
        const int iy = truncToInt(sy);
        if (iy < 0 || iy >= h)
            continue;
        uint16_t* d = dst + static_cast<size_t>(y) * w * 3;
        if (interpolation < 1) {
            for (int x = 0; x < w; ++x) {
                const int ix = truncToInt(sx + static_cast<float>(x) * step);
                if (ix >= 0 && ix < w)
                    std::memcpy(d + 3 * x, src + (static_cast<size_t>(iy) * w + ix) * 3, 6);
            }
            continue;
        }
        // Positions change linearly along the row, so if the first and last lie inside the width,
        // those between do too. Only then is the plain row sampler used; otherwise the row goes to
        // the clipping one.
        const float last = sx + static_cast<float>(w - 1) * step;
        if (std::floor(sx) < 0.0f || std::floor(sx) >= fw || std::floor(last) < 0.0f || std::floor(last) >= fw)
            MP_sampleRow16Clip(sx, step, sy, w, h, src, d);
        else
            MP_sampleRow16(sx, step, sy, w, h, src, d);
    }
}

} // namespace

// Scores one rotation candidate as matching samples divided by a fixed total. Samples whose source
// lies outside the picture still count in that total, so they lower the score like mismatches.
// `table` is scratch space for 2 * MP_ALIGN_COLUMN_TABLE floats and may be null. `best` is the
// score to beat; 0 asks for a baseline score.
float MP_calcMTBMatchRotated(float* table, const uint8_t* reference, const uint8_t* bitmap, int w, int h,
                             float angle, float cx, float cy, float best)
{
    if (!reference || !bitmap || w <= 0 || h <= 0)
        return 0.0f;
    const int grid = isCentre(w, h, cx, cy) ? g_AlignRotateGridCentred : g_AlignRotateGrid;
    const int sx = gridStep(w, grid), sy = gridStep(h, grid);
    // An estimate from rounded-down divisions, while the loops visit rounded-up counts. For w = h
    // = 10 and steps of 3, total is 3 * 10 / 3 = 10, but 4 * 4 = 16 samples are visited. The
    // allowance `remaining` therefore starts two sample rows higher, here at 18.
    const int64_t total = (static_cast<int64_t>(w / sx) * h) / sy;
    if (total <= 0)
        return 0.0f;
    // The number of matches that equals `best`, for the early exit below: best = 0.75 with total =
    // 10000 gives 7500.
    const int64_t limit = best > 0.0f ? truncToInt(best * static_cast<float>(total)) : 0;
    const int nx = (w + sx - 1) / sx;
    const Corners p = rotatedCorners(w, h, angle, cx, cy);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float colX = p.pw0.x - p.p00.x, colY = p.pw0.y - p.p00.y;
    // A column's offset from the start of its row is the same in each row, so it can be computed
    // once. The width test keeps the 2 * nx entries within the table, as nx is at most w. Without
    // a table the loop uses the same formula, so the score does not depend on the path.
    const bool useTable = table && w < MP_ALIGN_COLUMN_TABLE;
    if (useTable) {
        for (int k = 0; k < nx; ++k) {
            const float x = static_cast<float>(k * sx);
            table[2 * k] = x * colX / fw;
            table[2 * k + 1] = x * colY / fw;
        }
    }

    int64_t matches = 0;
    int64_t remaining = total + 2 * static_cast<int64_t>(nx);
    for (int y = 0; y < h; y += sy) {
        const float t = static_cast<float>(y) / fh;
        const float rx = p.p00.x + t * (p.p0h.x - p.p00.x);
        const float ry = p.p00.y + t * (p.p0h.y - p.p00.y);
        const uint8_t* ref = reference + static_cast<size_t>(y) * w;
        for (int k = 0; k < nx; ++k) {
            float ox, oy;
            if (useTable) {
                ox = table[2 * k];
                oy = table[2 * k + 1];
            } else {
                const float x = static_cast<float>(k * sx);
                ox = x * colX / fw;
                oy = x * colY / fw;
            }
            const int ix = truncToInt(rx + ox), iy = truncToInt(ry + oy);
            if (ix < 0 || ix >= w || iy < 0 || iy >= h)
                continue;
            matches += bitmap[static_cast<size_t>(iy) * w + ix] == ref[k * sx];
        }
        // Checked once per row to keep the inner loop short. After a break the function returns a
        // partial count, which is meant for comparison with `best` and is not a full score.
        remaining -= nx;
        if (matches + remaining < limit)
            break;
    }
    return static_cast<float>(matches) / static_cast<float>(total);
}

// Scores one zoom candidate. Unlike the rotated matcher, it divides by the number of samples that
// have a source, so a border left empty by a factor above 1 does not lower the score. The negated
// comparison also turns away a NaN factor.
float MP_calcMTBMatchZoomed(int* table, const uint8_t* reference, const uint8_t* bitmap, int w, int h,
                            float factor, float cx, float cy, float best)
{
    if (!reference || !bitmap || w <= 0 || h <= 0 || !(factor > 0.0f))
        return 0.0f;
    const int grid = isCentre(w, h, cx, cy) ? g_AlignZoomGridCentred : g_AlignZoomGrid;
    const int sx = gridStep(w, grid), sy = gridStep(h, grid);
    auto sourceColumn = [&](int x) { return truncToInt(cx + factor * (static_cast<float>(x) - cx)); };
    auto sourceRow = [&](int y) { return truncToInt(cy + factor * (static_cast<float>(y) - cy)); };

    // Without a usable table each sample is mapped and tested on its own. This path ignores `best`
    // and runs to the end.
    if (!table || w >= MP_ALIGN_COLUMN_TABLE || h >= MP_ALIGN_COLUMN_TABLE) {
        int64_t matches = 0, total = 0;
        for (int y = 0; y < h; y += sy) {
            const int r = sourceRow(y);
            if (r < 0 || r >= h)
                continue;
            for (int x = 0; x < w; x += sx) {
                const int c = sourceColumn(x);
                if (c < 0 || c >= w)
                    continue;
                ++total;
                matches += bitmap[static_cast<size_t>(r) * w + c] == reference[static_cast<size_t>(y) * w + x];
            }
        }
        return total > 0 ? static_cast<float>(matches) / static_cast<float>(total) : 0.0f;
    }

    // The scale is positive, so source columns grow with x: skip the sampled columns
    // left of the picture, then take them until the source leaves it on the right.
    int firstX = 0;
    // Advances by whole steps, so firstX stays on the sample grid. With w = 100, cx = 50, factor
    // 1.25 and step 10, x = 0 maps to -12 and is skipped, x = 10 maps to 0 and is taken, and x =
    // 90 maps to 100 and ends the run: nx = 8. If no column has a source, nx stays 0 and the score
    // is 0.
    while (firstX < w && sourceColumn(firstX) < 0)
        firstX += sx;
    int nx = 0;
    for (int x = firstX; x < w; x += sx) {
        const int c = sourceColumn(x);
        if (c >= w)
            break;
        table[nx++] = c;
    }
    int64_t rows = 0;
    // The rows with a source are counted ahead of the scoring, because the limit on misses needs
    // the exact total.
    for (int y = 0; y < h; y += sy) {
        const int r = sourceRow(y);
        rows += r >= 0 && r < h;
    }
    const int64_t total = static_cast<int64_t>(nx) * rows;
    if (total <= 0)
        return 0.0f;
    // The misses a candidate may have and still reach `best`: best = 0.75 with total = 1000 allows
    // 250. With best = 0 the limit is the total, which the misses cannot exceed, so the scan is
    // complete.
    const int64_t limit = best > 0.0f ? truncToInt((1.0f - best) * static_cast<float>(total)) : total;
    int64_t matches = 0, misses = 0;
    for (int y = 0; y < h; y += sy) {
        const int r = sourceRow(y);
        if (r < 0 || r >= h)
            continue;
        const uint8_t* src = bitmap + static_cast<size_t>(r) * w;
        const uint8_t* ref = reference + static_cast<size_t>(y) * w + firstX;
        int64_t rowMatches = 0;
        for (int k = 0; k < nx; ++k)
            rowMatches += src[table[k]] == ref[static_cast<size_t>(k) * sx];
        matches += rowMatches;
        misses += nx - rowMatches;
        // Past the limit the candidate can no longer win. The partial matches returned then give a
        // score below `best`, so the caller's comparison rejects it.
        if (misses > limit)
            break;
    }
    return static_cast<float>(matches) / static_cast<float>(total);
}

namespace {

// Frame steps 1 to 5 of the rotation and scale searches. Returns MP_SUCCESS when the
// search is to run.
MP_Result openRigid(Frame& frame, MP_AlignWorkspace* work, const uint16_t* master, const uint16_t* picture, int w,
                    int h, const uint8_t* reference)
{
    // Leaves the smoothed bitmap of the unmoved picture in the frame, which the candidates are
    // scored on. The levels reported by the build decide whether there is enough contrast to
    // search at all.
    const MP_Result opened = frame.open(work, master, picture, w, h, reference);
    if (opened != MP_SUCCESS)
        return opened;
    float low, mid, high;
    frame.buildBitmap(picture, &low, &mid, &high);
    if (high < 0.001f || low > 0.999f)
        return MP_NOINFORMATION;
    return MP_SUCCESS;
}

// With shrinking on, pass 1 uses the full radius and each later pass one less: radius 2 gives 2,
// 1, 0 for passes 1 to 3. At 0 the middle of the picture is the one centre tried.
int centreRadius(int radius, int pass) { return std::max(0, g_AlignPassShrink == 1 ? radius - pass + 1 : radius); }

// Dividing by radius + 1 keeps the centres strictly inside the picture for offsets from -radius to
// radius. Size 1200 and radius 2 give 200, 400, 600, 800 and 1000.
float centreOffset(int size, int offset, int radius)
{
    const float s = static_cast<float>(size);
    return s * 0.5f + 0.5f * s * static_cast<float>(offset) / static_cast<float>(radius + 1);
}

} // namespace

// Tries angles about a grid of centres on the bitmap, then resamples the picture once for the
// winner. `picture` and the crop outputs are written only when the result is MP_SUCCESS, so a
// caller has to set the crop beforehand if it reads it after other results.
MP_Result MP_AlignRotate(int pass, MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w, int h,
                         int interpolation, float, float, float, float* before, float* after, int* left, int* top,
                         int* right, int* bottom, const uint8_t* reference)
{
    Outputs spare;
    spare.cover(before, after, left, top, right, bottom);

    Frame frame;
    MP_Result result = openRigid(frame, work, master, picture, w, h, reference);
    if (result != MP_SUCCESS)
        return result;
    // The non-throwing form turns a failed allocation into a result code. Two floats per column
    // hold the x and y offsets.
    std::unique_ptr<float[]> table(new (std::nothrow) float[2 * MP_ALIGN_COLUMN_TABLE]);
    if (!table)
        return MP_OUTOFMEMORY;
    const float cx0 = static_cast<float>(w) * 0.5f, cy0 = static_cast<float>(h) * 0.5f;
    *before = g_AlignScoreMode == 1
                  ? MP_calcMTBMatchRotated(table.get(), reference, frame.bitmap, w, h, 0.0f, cx0, cy0, 0.0f)
                  : frame.score();
    if (*before >= 0.99f)
        return MP_NOALIGNMENTNEEDED;

    const int radius = centreRadius(g_AlignRotateCentreRadius, pass);
    const int steps = std::max(1, g_AlignRotateSteps);
    const float maxAngle = g_AlignRotateMaxAngle;
    // Candidates are compared with a baseline from the same matcher. In other score modes
    // `*before` comes from frame.score(), a different measure, so it is kept for the acceptance
    // test and the search gets its own starting value.
    float best = g_AlignScoreMode == 1
                     ? *before
                     : MP_calcMTBMatchRotated(table.get(), reference, frame.bitmap, w, h, 0.0f, cx0, cy0, 0.0f);
    float bestAngle = 0.0f, bestCx = cx0, bestCy = cy0;
    for (int i = 0; i <= 2 * radius; ++i) {
        const int oy = walkOffset(i);
        const float cy = centreOffset(h, oy, radius);
        for (int j = 0; j <= 2 * radius; ++j) {
            const int ox = walkOffset(j);
            const float cx = centreOffset(w, ox, radius);
            for (int k = 0; k <= 2 * steps; ++k) {
                const int a = walkOffset(k);
                // The unrotated picture about its middle is already the baseline.
                if (ox == 0 && oy == 0 && a == 0)
                    continue;
                // Quadratic spacing: fine steps near 0, coarse towards the largest angle.
                const float q = static_cast<float>(std::abs(a)) / static_cast<float>(steps);
                // With 10 steps and a largest angle of 5 degrees, a = -3 gives q = 0.3 and q * q =
                // 0.09, so the angle is -0.45 degrees, converted to radians here.
                const float sign = a < 0 ? -1.0f : (a > 0 ? 1.0f : 0.0f);
                const float angle = sign * (q * q) * maxAngle * kPi / 180.0f;
                const float score =
                    MP_calcMTBMatchRotated(table.get(), reference, frame.bitmap, w, h, angle, cx, cy, best);
                // The strict comparison keeps the earlier candidate on a tie. As the walk starts
                // at offset 0, that favours centres near the middle and small angles.
                if (score > best) {
                    best = score;
                    bestAngle = angle;
                    bestCx = cx;
                    bestCy = cy;
                }
            }
        }
    }
    // Angle 0 about another centre is also scored and can end up as the best, yet it moves
    // nothing.
    if (std::fabs(bestAngle) * 180.0f / kPi <= 0.0001f)
        return MP_NOIMPROVEMENT;

    const Corners p = rotatedCorners(w, h, bestAngle, bestCx, bestCy);
    // The copy comes first because resampleFrame skips pixels without a source; the corners then
    // show the picture's own pixels instead of old block contents.
    std::memcpy(frame.moved, picture, frame.pixels * 6);
    resampleFrame(picture, frame.moved, w, h, p, interpolation);
    // This overwrites the bitmap the candidates were scored on, so it has to wait until the search
    // is over.
    frame.buildBitmap(frame.moved, nullptr, nullptr, nullptr);
    *after = g_AlignScoreMode == 1 ? best : frame.score();
    if (!accepted(*before, *after))
        return MP_NOIMPROVEMENT;
    // The picture is replaced only after acceptance. The crop takes the inner one of the two
    // corner positions on each side. For w = h = 100 and 0.1 radians about the middle, the left
    // corners lie at x = 5.24 and -4.74, giving left = 5, and the right ones at 104.74 and 94.76,
    // giving right = 94.
    std::memcpy(picture, frame.moved, frame.pixels * 6);
    *left = std::max(0, truncToInt(std::max(p.p00.x, p.p0h.x)));
    *right = std::min(w, truncToInt(std::min(p.pw0.x, p.pwh.x)));
    *top = std::max(0, truncToInt(std::max(p.p00.y, p.pw0.y)));
    *bottom = std::min(h, truncToInt(std::min(p.p0h.y, p.pwh.y)));
    return MP_SUCCESS;
}

// Follows the same course as MP_AlignRotate, with a coarse and then a fine walk over scale
// factors. `picture` changes only on MP_SUCCESS.
MP_Result MP_AlignZoom(int pass, MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w, int h,
                       int interpolation, float, float, float, float* before, float* after, int* left, int* top,
                       int* right, int* bottom, const uint8_t* reference)
{
    Outputs spare;
    spare.cover(before, after, left, top, right, bottom);

    Frame frame;
    MP_Result result = openRigid(frame, work, master, picture, w, h, reference);
    if (result != MP_SUCCESS)
        return result;
    std::unique_ptr<int[]> table(new (std::nothrow) int[MP_ALIGN_COLUMN_TABLE]);
    if (!table)
        return MP_OUTOFMEMORY;
    const float cx0 = static_cast<float>(w) * 0.5f, cy0 = static_cast<float>(h) * 0.5f;
    auto match = [&](float f, float cx, float cy, float best) {
        return MP_calcMTBMatchZoomed(table.get(), reference, frame.bitmap, w, h, f, cx, cy, best);
    };
    *before = g_AlignScoreMode == 1 ? match(1.0f, cx0, cy0, 0.0f) : frame.score();
    if (*before >= 0.99f)
        return MP_NOALIGNMENTNEEDED;

    const int radius = centreRadius(g_AlignZoomCentreRadius, pass);
    const int steps = std::max(1, g_AlignZoomSteps);
    const float range = g_AlignZoomRange;
    float best = g_AlignScoreMode == 1 ? *before : match(1.0f, cx0, cy0, 0.0f);
    float bestF = 1.0f, bestCx = cx0, bestCy = cy0;

    bool up = true, down = true;
    // The optional probe compares two slight zooms each way about the middle. A side that trails
    // by 0.005 or more in the summed scores is dropped, which halves the coarse walk; a closer
    // result keeps both.
    if (g_AlignZoomProbe == 1) {
        const float downSum = match(0.99f, cx0, cy0, 0.0f) + match(0.98f, cx0, cy0, 0.0f);
        const float upSum = match(1.01f, cx0, cy0, 0.0f) + match(1.02f, cx0, cy0, 0.0f);
        if (upSum - downSum >= 0.005f)
            down = false;
        else if (downSum - upSum >= 0.005f)
            up = false;
    }
    auto allowed = [&](float f) { return (f > 1.0f && up) || (f < 1.0f && down) || f == 1.0f; };

    for (int i = 0; i <= 2 * radius; ++i) {
        const float cy = centreOffset(h, walkOffset(i), radius);
        for (int j = 0; j <= 2 * radius; ++j) {
            const float cx = centreOffset(w, walkOffset(j), radius);
            // Starts at 1 because k = 0 would be factor 1, the baseline. With range 0.05 and 10
            // steps the factors run 1.005, 0.995, 1.01, 0.99 and so on to 1.05 and 0.95.
            for (int k = 1; k <= 2 * steps; ++k) {
                const float f = 1.0f - static_cast<float>(walkOffset(k)) * range / static_cast<float>(steps);
                if (!allowed(f))
                    continue;
                const float score = match(f, cx, cy, best);
                if (score > best) {
                    best = score;
                    bestF = f;
                    bestCx = cx;
                    bestCy = cy;
                }
            }
        }
    }
    // Fine steps of range / n^2 around the coarse winner, about its centre.
    const float f0 = bestF;
    // Offsets reach steps - 1 either way, just short of the neighbouring coarse factors. With
    // range 0.05 and 10 steps the fine step is 0.0005 and the walk covers f0 ± 0.0045. It is
    // anchored at f0, so a new best does not shift it. With one step there is nothing to refine.
    for (int k = 1; k <= 2 * steps - 2; ++k) {
        const float f = f0 - static_cast<float>(walkOffset(k)) * range / static_cast<float>(steps * steps);
        if (!allowed(f))
            continue;
        const float score = match(f, bestCx, bestCy, best);
        if (score > best) {
            best = score;
            bestF = f;
        }
    }
    if (std::fabs(bestF - 1.0f) <= 0.0001f)
        return MP_NOIMPROVEMENT;

    const Corners p = zoomedCorners(w, h, bestF, bestCx, bestCy);
    // Enlarging leaves border pixels without a source; they keep the picture's pixels.
    // (A reduction writes every pixel; the copy costs little and keeps the block defined.)
    std::memcpy(frame.moved, picture, frame.pixels * 6);
    resampleZoom(picture, frame.moved, w, h, p, interpolation);
    frame.buildBitmap(frame.moved, nullptr, nullptr, nullptr);
    *after = g_AlignScoreMode == 1 ? best : frame.score();
    if (!accepted(*before, *after))
        return MP_NOIMPROVEMENT;
    std::memcpy(picture, frame.moved, frame.pixels * 6);
    // Only a factor above 1 leaves borders; otherwise the crop outputs are not written. The border
    // widths are the distances by which the source frame overhangs the picture: w = 1000, bestCx =
    // 500 and bestF = 1.03125 give 15.625 on both sides, so left = 15 and right = 985.
    if (bestF > 1.0f) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        *left = truncToInt(bestCx * (bestF - 1.0f));
        *top = truncToInt(bestCy * (bestF - 1.0f));
        *right = w - truncToInt(bestCx + bestF * (fw - bestCx) - fw);
        *bottom = h - truncToInt(bestCy + bestF * (fh - bestCy) - fh);
    }
    return MP_SUCCESS;
}
