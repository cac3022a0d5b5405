// The panorama viewer's window onto an equirectangular picture, and the position
// picker's label with its small drawing primitives on RGB48 pictures.

#include "engine/core/display_pictures_detail.h"
#include "engine/core/mp_display.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_spline.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace mp_display_detail;

// ---------------------------------------------------------------- panorama view

namespace {

// Two separate drawing paths live here: a perspective window onto an equirectangular picture, and
// a label picture showing points, lines, curves or a colour choice. For the window, a job on the
// caller's stack carries the four corner rays, rows are split into bands run as tasks, and each
// band is mapped to source positions block by block before the caller waits for them. The label is
// built in a temporary RGB48 buffer, with each enabled mode painting over what came before, and
// converted to ARGB32 once at the end. The entry points of both paths hold the engine lock while
// they work, which also covers the shared curve table.
struct PanoramaJob {
    int W, H, stride;
    int sw, sh;
    int block;
    const uint16_t* src;
    ARGB32* dst;
    float corner[4][3]; // rays of the window's top-left, top-right, bottom-left, bottom-right
};

// The ray through the window position (fx, fy) in 0..1, bilinear between the corners.
inline void rayAt(const PanoramaJob& job, float fx, float fy, float D[3])
{
    // Corners 0 and 1 are mixed by fx into the top edge, 2 and 3 into the bottom edge, then fy
    // mixes the two. Values slightly above 1 simply extend the same plane, which drawBlock relies
    // on at the right and bottom borders.
    const float gx = 1.0f - fx, gy = 1.0f - fy;
    for (int c = 0; c < 3; ++c) {
        const float top = gx * job.corner[0][c] + fx * job.corner[1][c];
        const float bottom = gx * job.corner[2][c] + fx * job.corner[3][c];
        D[c] = gy * top + fy * bottom;
    }
}

// Source position of a ray: longitude across, latitude down.
inline void mapRay(const PanoramaJob& job, const float D[3], float& u, float& v)
{
    // Interpolated rays are not unit length, and the arcsine needs the height of a unit ray. A
    // zero ray takes height 0 instead of dividing by zero, and the clamp stops rounding just past
    // 1 from turning the arcsine into NaN.
    const float len = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
    float s = len > 0.0f ? D[1] / len : 0.0f;
    s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    const float lon = std::atan2(D[2], D[0]);
    const float lat = std::asin(s);
    // The factors are 1/(2 pi) and 1/pi, so longitude pi gives u = 0 and -pi gives u = sw, while
    // latitude pi/2 gives v = 0 and -pi/2 gives v = sh. With sw = 4096, longitude pi/2 lands on
    // 4096 * 0.25 = 1024. Both upper ends are reachable, one past the last column or row.
    u = static_cast<float>(job.sw) * (0.5f - lon * 0.15915494f);
    v = static_cast<float>(job.sh) * (0.5f - lat * 0.31830987f);
}

// Converts a pixel position to window fractions, then to a ray and a source position. x and y may
// lie beyond W and H, since block corners are taken at full block size.
inline void mapPixel(const PanoramaJob& job, int x, int y, float& u, float& v)
{
    float D[3];
    rayAt(job, static_cast<float>(x) / static_cast<float>(job.W), static_cast<float>(y) / static_cast<float>(job.H), D);
    mapRay(job, D, u, v);
}

inline int wrapColumn(int i, int n)
{
    // The C++ remainder keeps the sign of the dividend: -1 % 100 is -1, which becomes column 99.
    const int m = i % n;
    return m < 0 ? m + n : m;
}

void drawBlock(const PanoramaJob& job, int bx, int by, int rowEnd)
{
    // Maps the block's four corners exactly and, where the mapping is smooth enough, steps
    // linearly between them, so trigonometry is needed four times per block instead of once per
    // pixel. The drawn area is cut at the window and band ends, but the corners stay a full block
    // apart so that dividing by b gives the step per pixel.
    const int b = job.block;
    const int xEnd = bx + b < job.W ? bx + b : job.W;
    const int yEnd = by + b < rowEnd ? by + b : rowEnd;
    float u[4], v[4];
    mapPixel(job, bx, by, u[0], v[0]);
    mapPixel(job, bx + b, by, u[1], v[1]);
    mapPixel(job, bx, by + b, u[2], v[2]);
    mapPixel(job, bx + b, by + b, u[3], v[3]);
    float uMin = u[0], uMax = u[0], vMin = v[0], vMax = v[0];
    for (int k = 1; k < 4; ++k) {
        uMin = std::fmin(uMin, u[k]), uMax = std::fmax(uMax, u[k]);
        vMin = std::fmin(vMin, v[k]), vMax = std::fmax(vMax, v[k]);
    }
    const float fsw = static_cast<float>(job.sw), fsh = static_cast<float>(job.sh);
    // A block across the seam has corners at both ends of the picture: u of 4090 and 6 with sw =
    // 4096 span 4084, more than half, and interpolating would sweep through the whole picture.
    // Near the poles longitude turns too quickly for linear steps, so the outer 5% of rows at the
    // top and bottom are excluded too.
    const bool fast = uMax - uMin < fsw * 0.5f && vMin > 0.05f * fsh && vMax < 0.95f * fsh;
    if (fast) {
        const float fb = static_cast<float>(b);
        // Steps come from the top-left, top-right and bottom-left corners only; the fourth corner
        // counts just in the range test above.
        const float dux = (u[1] - u[0]) / fb, dvx = (v[1] - v[0]) / fb;
        const float duy = (u[2] - u[0]) / fb, dvy = (v[2] - v[0]) / fb;
        for (int y = by; y < yEnd; ++y) {
            const float j = static_cast<float>(y - by);
            float uu = u[0] + j * duy, vv = v[0] + j * dvy;
            ARGB32* out = job.dst + static_cast<ptrdiff_t>(y) * job.stride;
            for (int x = bx; x < xEnd; ++x, uu += dux, vv += dvx) {
                // Interpolated positions can step just past the last column, which
                // continues at the first; rows stay inside (the block is away from the poles).
                const int col = wrapColumn(truncInt(uu), job.sw);
                const int row = clampInt(truncInt(vv), 0, job.sh - 1);
                const uint16_t* p = job.src + (static_cast<size_t>(row) * job.sw + col) * 3;
                // The high byte of each 16-bit channel is kept and alpha is set to opaque.
                out[x] = 0xFF000000u | (static_cast<uint32_t>(p[0] >> 8) << 16) |
                         (static_cast<uint32_t>(p[1] >> 8) << 8) | static_cast<uint32_t>(p[2] >> 8);
            }
        }
        return;
    }
    // Blocks across the seam or near a pole: every pixel mapped on its own.
    const float lastRow = std::nextafter(fsh, 0.0f);
    for (int y = by; y < yEnd; ++y) {
        ARGB32* out = job.dst + static_cast<ptrdiff_t>(y) * job.stride;
        for (int x = bx; x < xEnd; ++x) {
            float uu, vv;
            mapPixel(job, x, y, uu, vv);
            // The bottom pole (v = sh) belongs to the last row, not to the first.
            vv = vv < lastRow ? vv : lastRow;
            MP_FloatRGB c;
            MP_tex2D16intNearestSeemless(&c, uu, vv, job.sw, job.sh, job.src);
            // Scaling by 65535 restores the 16-bit range first, so the shift reduces to 8 bits the
            // same way as the interpolated path does.
            const int r = truncInt(c.r * 65535.0f) >> 8;
            const int g = truncInt(c.g * 65535.0f) >> 8;
            const int bl = truncInt(c.b * 65535.0f) >> 8;
            out[x] = argb(r, g, bl);
        }
    }
}

} // namespace

void MP_UI_calcPanoramaViewRows(TaskFuncParams t)
{
    // Bands cover separate rows, so tasks share the job read-only and write to the destination
    // without coordinating. Each band starts on a multiple of 32, which both block sizes divide;
    // only blocks at the band's end or the right edge are cut.
    const auto& job = jobOf<PanoramaJob>(t);
    const int rowEnd = static_cast<int>(t.w[MP_TW_END]);
    for (int by = static_cast<int>(t.w[MP_TW_BEGIN]); by < rowEnd; by += job.block)
        for (int bx = 0; bx < job.W; bx += job.block)
            drawBlock(job, bx, by, rowEnd);
}

void MP_UI_calcPanoramaView(float yaw, float pitch, float zoom, int W, int H, int stride, int sw, int sh,
                            const uint16_t* source, ARGB32* destination)
{
    // The stride counts pixels, not bytes, and must hold at least one full row.
    if (!source || !destination || W < 1 || H < 1 || sw < 1 || sh < 1 || stride < W)
        return;
    // The negated comparison also catches NaN, which a plain "less than" test would let through to
    // the divisions below.
    if (!(zoom > 1.0e-3f))
        zoom = 1.0e-3f; // a zero or negative zoom has no window
    MP_EngineLock lock;
    PanoramaJob job;
    job.W = W, job.H = H, job.stride = stride;
    job.sw = sw, job.sh = sh;
    job.block = W < 1600 ? 16 : 32;
    job.src = source;
    job.dst = destination;
    const float sa = std::sin(yaw), ca = std::cos(yaw);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    // Half extents of the window in ray space: 1/zoom sideways and 0.5/zoom vertically, whatever
    // the ratio of W to H. With the view distance of 0.7 used below, zoom 1 spans about 110
    // degrees across and 71 degrees down; a larger zoom narrows both.
    const float s[4] = {-1.0f / zoom, 1.0f / zoom, -1.0f / zoom, 1.0f / zoom};
    const float tt[4] = {-0.5f / zoom, -0.5f / zoom, 0.5f / zoom, 0.5f / zoom};
    for (int k = 0; k < 4; ++k) {
        // Each corner is the view direction of length 0.7 plus offsets along the window's sideways
        // axis (ca, 0, sa) and its downward axis (sa*sp, -cp, -ca*sp). With yaw and pitch 0 the
        // centre ray is (0, 0, 0.7), which mapRay places a quarter of the way across the source at
        // mid height. A positive pitch looks down.
        job.corner[k][0] = tt[k] * sa * sp + s[k] * ca - 0.7f * sa * cp;
        job.corner[k][1] = -tt[k] * cp - 0.7f * sp;
        job.corner[k][2] = 0.7f * ca * cp + s[k] * sa - tt[k] * sp * ca;
    }
    // Band ends are cut down to multiples of 32 rows so blocks stay whole; the last
    // band runs to the window's bottom with shorter blocks, so low windows and the
    // rows below the last multiple of 32 are drawn as well.
    const int n = MP_UI_GetIdealThreadCount() > 0 ? MP_UI_GetIdealThreadCount() : 1;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    int begin = 0;
    for (int k = 1; k <= n; ++k) {
        int end = k == n ? H : (MP_BandEnd(k, n, H) / 32) * 32;
        // After rounding down, a band can be empty, for example an end of 20 becomes 0. Its rows
        // are not lost: begin stays put, so the next non-empty band takes them.
        if (end <= begin)
            continue;
        t.w[MP_TW_BEGIN] = begin;
        t.w[MP_TW_END] = end;
        t.w[MP_TW_SLICE] = k - 1;
        t.w[MP_TW_SLICES] = n;
        MP_RunTask(MP_UI_calcPanoramaViewRows, t);
        begin = end;
    }
    // The tasks read the job through a pointer to this stack frame, so they must all finish before
    // it goes out of scope.
    MP_WaitAllTasks();
}

// ---------------------------------------------------------------- position picker primitives

namespace {

// Levels on the 16-bit channel scale: full, about a quarter for marker edges, about three quarters
// for the grid's border.
constexpr int kWhite = 0xFFFF;
constexpr int kMarkerEdge = 0x3FFF;
constexpr int kGridBorder = 0xBFFF;
constexpr int kGuideGrey = 52000;
// Picker lines are at most a few thousand points long; the bound only keeps absurd
// coordinates from looping for ages.
constexpr int kMaxLinePoints = 1 << 20;

inline uint16_t* pixelAt(uint16_t* picture, int stride, int x, int y)
{
    // Three samples per pixel, with the stride in pixels. The widening to size_t happens before
    // the multiplication so large pictures do not overflow int. Nothing is checked here: callers
    // must pass coordinates inside the picture.
    return picture + (static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)) * 3;
}

inline void put(uint16_t* p, int r, int g, int b)
{
    // Clamping comes before the cast because a plain cast wraps: 65536 would turn into 0.
    p[0] = static_cast<uint16_t>(clampInt(r, 0, 65535));
    p[1] = static_cast<uint16_t>(clampInt(g, 0, 65535));
    p[2] = static_cast<uint16_t>(clampInt(b, 0, 65535));
}

// The curve samples of the picker's curve mode.
float g_PickerCurveTable[256];

void drawMarker(int x, int y, int width, int height, int stride, int s, uint16_t* picture, int t, bool blend)
{
    // Draws a square of 2s + 1 pixels a side, so s = 4 gives 9 by 9, with a one-pixel dark edge
    // around white. When blend is set, t is the marker's weight in 256ths; otherwise t is ignored.
    if (!picture || width < 1 || height < 1 || s < 0)
        return;
    // The centre is pulled at least one pixel inside the picture, so a position out of range still
    // shows as a marker cut off at the border. Sizes of 1 or 2 have no such inner range and use 0.
    x = width > 2 ? clampInt(x, 1, width - 2) : 0;
    y = height > 2 ? clampInt(y, 1, height - 2) : 0;
    for (int dy = -s; dy <= s; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= height)
            continue;
        for (int dx = -s; dx <= s; ++dx) {
            const int xx = x + dx;
            if (xx < 0 || xx >= width)
                continue;
            const int colour = (dx == -s || dx == s || dy == -s || dy == s) ? kMarkerEdge : kWhite;
            uint16_t* p = pixelAt(picture, stride, xx, yy);
            if (blend) {
                // The weights add up to 256, so the shift brings the result back into 16 bits: t =
                // 128 with white over black gives 32767, and t = 256 replaces the pixel.
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<uint16_t>((t * colour + (256 - t) * p[c]) >> 8);
            } else {
                p[0] = p[1] = p[2] = static_cast<uint16_t>(colour);
            }
        }
    }
}

// White cross of 8 pixels each way with a marker in the middle.
void drawCross(uint16_t* work, int W, int H, float X, float Y)
{
    MP_UI_DrawPickerLine(work, W, H, X, Y - 8.0f, X, Y + 8.0f, kWhite, kWhite, kWhite);
    MP_UI_DrawPickerLine(work, W, H, X - 8.0f, Y, X + 8.0f, Y, kWhite, kWhite, kWhite);
    // Drawn after the lines so the marker's dark edge stays visible on top of them. It covers 4
    // pixels each way, leaving the outer 4 of each arm showing.
    MP_UI_DrawPickerMarker(truncInt(X), truncInt(Y), W, H, W, 4, work);
}

} // namespace

int MP_UI_DrawPickerLine(uint16_t* picture, int width, int height, float x0, float y0, float x1, float y1, int red,
                         int green, int blue)
{
    if (!picture)
        return MP_ZEROPOINTER;
    // The callback writes without a bounds check, so it depends on stepLine passing only points
    // inside width by height. Rows are taken as packed, with the width as stride.
    stepLine(x0, y0, x1, y1, width, height, kMaxLinePoints,
             [&](int x, int y) { put(pixelAt(picture, width, x, y), red, green, blue); });
    return MP_SUCCESS;
}

int MP_UI_DrawPickerLineBlend(uint16_t* picture, int width, int height, float x0, float y0, float x1, float y1,
                              int red, int green, int blue, float alpha)
{
    if (!picture)
        return MP_ZEROPOINTER;
    // An alpha of 1 replaces the pixel and 0 leaves it alone; 0.4 with white over black gives
    // 26214. The clamp catches weights outside 0..1, which can overshoot the channel range.
    const int colour[3] = {red, green, blue};
    stepLine(x0, y0, x1, y1, width, height, kMaxLinePoints, [&](int x, int y) {
        uint16_t* p = pixelAt(picture, width, x, y);
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint16_t>(clampInt(
                truncInt(alpha * static_cast<float>(colour[c]) + (1.0f - alpha) * static_cast<float>(p[c])), 0, 65535));
    });
    return MP_SUCCESS;
}

int MP_UI_DrawPickerThickLine(uint16_t* picture, int width, int height, float x0, float y0, float x1, float y1,
                              int red, int green, int blue)
{
    if (!picture)
        return MP_ZEROPOINTER;
    // Each point on the line stamps a 3 by 3 square. Its neighbours can fall outside even when the
    // point itself is inside, hence the test per pixel. Stamps overlap, which does no harm with a
    // solid colour but would build up if this were blended.
    stepLine(x0, y0, x1, y1, width, height, kMaxLinePoints, [&](int x, int y) {
        for (int yy = y - 1; yy <= y + 1; ++yy)
            for (int xx = x - 1; xx <= x + 1; ++xx)
                if (xx >= 0 && xx < width && yy >= 0 && yy < height)
                    put(pixelAt(picture, width, xx, yy), red, green, blue);
    });
    return MP_SUCCESS;
}

int MP_UI_DrawPickerMarker(int x, int y, int width, int height, int stride, int halfSize, uint16_t* picture)
{
    if (!picture)
        return MP_ZEROPOINTER;
    drawMarker(x, y, width, height, stride, halfSize, picture, 256, false);
    return MP_SUCCESS;
}

int MP_UI_DrawPickerMarkerBlend(int x, int y, int width, int height, int stride, int halfSize, uint16_t* picture,
                                float alpha)
{
    if (!picture)
        return MP_ZEROPOINTER;
    // Turns alpha into the 256ths drawMarker expects, 0.5 becoming 128. The clamp keeps both blend
    // weights from going negative.
    drawMarker(x, y, width, height, stride, halfSize, picture, clampInt(truncInt(alpha * 256.0f), 0, 256), true);
    return MP_SUCCESS;
}

int MP_UI_DrawPickerGrid(uint16_t* picture, int width, int height, int stride, int n)
{
    if (!picture)
        return MP_ZEROPOINTER;
    if (n < 1 || width < 1 || height < 1)
        return MP_SUCCESS;
    // Inner lines mix each pixel half and half with three quarters of white: black becomes 24575
    // and white 57343. Lines on the picture's edge are written solid.
    auto shade = [&](int x, int y, bool border) {
        uint16_t* p = pixelAt(picture, stride, x, y);
        for (int c = 0; c < 3; ++c)
            p[c] = border ? static_cast<uint16_t>(kGridBorder)
                          : static_cast<uint16_t>(truncInt(static_cast<float>(p[c]) * 0.5f + 24575.625f));
    };
    // Using size minus 1 puts the last of the n + 1 lines on the final row or column: width 101
    // and n = 4 give columns 0, 25, 50, 75 and 100. Rows are counted from the bottom up, and only
    // every second pixel is touched, giving dotted lines.
    const float fw = static_cast<float>(width - 1), fh = static_cast<float>(height - 1);
    for (int i = 0; i <= n; ++i) {
        const int row = clampInt(truncInt(fh - fh * static_cast<float>(i) / static_cast<float>(n)), 0, height - 1);
        const int col = clampInt(truncInt(fw * static_cast<float>(i) / static_cast<float>(n)), 0, width - 1);
        const bool rowBorder = row == 0 || row == height - 1;
        for (int x = 0; x < width; x += 2)
            shade(x, row, rowBorder);
        const bool colBorder = col == 0 || col == width - 1;
        for (int y = 0; y < height; y += 2)
            shade(col, y, colBorder);
    }
    return MP_SUCCESS;
}

int MP_UI_DrawPickerSpline(uint16_t* picture, int width, int height, int stride, const float* p, int scheme)
{
    // p must hold twelve values, six x, y pairs in 0..1 with y pointing up. Grid, curve and
    // markers are painted in that order, each over the last.
    if (!picture || !p)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    MP_UI_DrawPickerGrid(picture, width, height, stride, 5);
    float xs[6], ys[6];
    for (int k = 0; k < 6; ++k)
        xs[k] = p[2 * k], ys[k] = p[2 * k + 1];
    for (int x = 0; x < width; ++x) {
        const float c = MP_cubicSpline(static_cast<float>(x) / static_cast<float>(width), xs, ys, 0);
        int col[3];
        // Where the curve leaves 0..1 its colour changes to blue below and red above, because the
        // row clamp further down would otherwise make it look like a curve running along the edge.
        if (c < 0.0f)
            col[0] = 16000, col[1] = 16000, col[2] = 52000;
        else if (c > 1.0f)
            col[0] = 52000, col[1] = 22000, col[2] = 16000;
        else
            col[0] = col[1] = col[2] = kGuideGrey;
        // Schemes 1, 2 and 3 halve the other two channels, tinting the curve red, green or blue.
        // Other values leave it as it is.
        if (scheme == 1)
            col[1] >>= 1, col[2] >>= 1;
        else if (scheme == 2)
            col[0] >>= 1, col[2] >>= 1;
        else if (scheme == 3)
            col[0] >>= 1, col[1] >>= 1;
        // Rows grow downwards, so the value is flipped: with height 100, 0.25 lands on row 75, and
        // 0 gives 100, which is clamped to 99. The curve is three rows thick, and at the border
        // the clamped rows coincide.
        const int r = clampInt(height - truncInt(c * static_cast<float>(height)), 0, height - 1);
        for (int yy = r - 1; yy <= r + 1; ++yy)
            put(pixelAt(picture, stride, x, clampInt(yy, 0, height - 1)), col[0], col[1], col[2]);
    }
    for (int k = 0; k < 6; ++k)
        MP_UI_DrawPickerMarkerBlend(truncInt(xs[k] * static_cast<float>(width)),
                                    height - truncInt(ys[k] * static_cast<float>(height)), width, height, stride, 4,
                                    picture, 0.5f);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- position picker

int MP_UI_calcPositionPicker(int w, int h, const uint16_t* source, int W, int H, ARGB32* destination,
                             const float* p, int red, int green, int blue, int fillBackground, int drawSource,
                             int pointMode, int lineMode, int triangleMode, int curveMode, int colourMode,
                             int markerType, int colourScheme, int diagonal)
{
    if (!destination)
        return MP_ZEROPOINTER;
    if (W < 1 || H < 1)
        return MP_SUCCESS;
    // Held until the function returns, so it covers both the temporary buffer and the curve table
    // while they are in use.
    MP_EngineLock lock;
    const size_t pixels = static_cast<size_t>(W) * static_cast<size_t>(H);
    // Six bytes per pixel: three channels of 16 bits. The buffer is cleared next because grid and
    // blended lines mix with what is already there, so without a background or source they start
    // from black.
    auto* work = static_cast<uint16_t*>(MP_UI_GetTempBuffer(static_cast<uint64_t>(pixels) * 6));
    if (!work)
        return MP_ZEROPOINTER;
    std::memset(work, 0, pixels * 6);
    // Twelve zeros are enough for the curve mode, the largest reader with six pairs. A caller's
    // own array must cover the enabled modes: 2 values for the point, 4 for the line, 5 for the
    // colour and 6 for the triangle.
    static const float kNoValues[12] = {};
    if (!p)
        p = kNoValues;
    const float fW = static_cast<float>(W), fH = static_cast<float>(H);

    if (fillBackground)
        for (size_t i = 0; i < pixels; ++i)
            put(work + i * 3, red, green, blue);
    if (drawSource && source && w > 0 && h > 0)
        MP_UI_zoomPreviewPicture(fW, fH, fW, static_cast<float>(w), static_cast<float>(h), 0.0f, 0.0f,
                                 static_cast<float>(w), static_cast<float>(h), source, work);

    // The modes are separate tests, not alternatives: with several flags set, each paints over the
    // previous ones in this order.
    if (pointMode) {
        const float X = p[0] * fW, Y = p[1] * fH;
        MP_UI_DrawPickerGrid(work, W, H, W, 4);
        switch (markerType) {
        case 0:
            drawCross(work, W, H, X, Y);
            break;
        case 1:
            // Draws 64 black spokes around the full circle, then 16 yellow ones over them, so
            // black remains visible between the yellow. Offsets are cut to whole pixels: 9 *
            // cos(45 degrees) = 6.36 becomes 6.
            for (int k = 0; k < 64; ++k) {
                const float a = static_cast<float>(k) * 3.1415927f / 32.0f;
                MP_UI_DrawPickerLine(work, W, H, X, Y, X + static_cast<float>(truncInt(9.0f * std::cos(a))),
                                     Y + static_cast<float>(truncInt(9.0f * std::sin(a))), 0, 0, 0);
            }
            for (int k = 0; k < 16; ++k) {
                const float a = static_cast<float>(k) * 3.1415927f / 8.0f;
                MP_UI_DrawPickerLine(work, W, H, X, Y, X + static_cast<float>(truncInt(9.0f * std::cos(a))),
                                     Y + static_cast<float>(truncInt(9.0f * std::sin(a))), kWhite, kWhite, 0);
            }
            break;
        case 2:
            MP_UI_zoomPreviewPicture(fW, fH, fW, static_cast<float>(MP_MANDELBROT_PICTURE_SIZE),
                                     static_cast<float>(MP_MANDELBROT_PICTURE_SIZE), 0.0f, 0.0f,
                                     static_cast<float>(MP_MANDELBROT_PICTURE_SIZE),
                                     static_cast<float>(MP_MANDELBROT_PICTURE_SIZE), g_MandelbrotPicture, work);
            drawCross(work, W, H, X, Y);
            break;
        case 3:
            MP_UI_DrawPickerThickLine(work, W, H, 0.0f, Y, fW, Y, kGuideGrey, kGuideGrey, kGuideGrey);
            drawCross(work, W, H, X, Y);
            break;
        default:
            break;
        }
    }

    if (lineMode) {
        const float x0 = p[0] * fW, y0 = p[1] * fH, x1 = p[2] * fW, y1 = p[3] * fH;
        MP_UI_DrawPickerGrid(work, W, H, W, 4);
        const float dx = x1 - x0, dy = y1 - y0;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Coinciding points have no direction, and dividing by their zero distance would give NaN,
        // so only the markers are drawn.
        if (len > 0.0f) {
            // The line runs 1000 pixels beyond both points. From (10, 10) to (13, 14) the distance
            // is 5, so the extension is (600, 800).
            const float ex = dx / len * 1000.0f, ey = dy / len * 1000.0f;
            MP_UI_DrawPickerThickLine(work, W, H, x0 - ex, y0 - ey, x1 + ex, y1 + ey, kGuideGrey, kGuideGrey,
                                      kGuideGrey);
        }
        MP_UI_DrawPickerMarker(truncInt(x0), truncInt(y0), W, H, W, 4, work);
        MP_UI_DrawPickerMarker(truncInt(x1), truncInt(y1), W, H, W, 4, work);
    }

    if (triangleMode) {
        const float x[3] = {p[0] * fW, p[2] * fW, p[4] * fW};
        const float y[3] = {p[1] * fH, p[3] * fH, p[5] * fH};
        MP_UI_DrawPickerGrid(work, W, H, W, 4);
        for (int k = 0; k < 3; ++k) {
            // The remainder joins the third corner back to the first. Markers follow in a loop of
            // their own so that no edge crosses over them.
            const int n = (k + 1) % 3;
            MP_UI_DrawPickerLine(work, W, H, x[k], y[k], x[n], y[n], kGuideGrey, kGuideGrey, kGuideGrey);
        }
        for (int k = 0; k < 3; ++k)
            MP_UI_DrawPickerMarker(truncInt(x[k]), truncInt(y[k]), W, H, W, 4, work);
    }

    if (curveMode) {
        float xs[6], ys[6];
        for (int k = 0; k < 6; ++k)
            xs[k] = p[2 * k], ys[k] = p[2 * k + 1];
        // The curve is sampled once for 256 levels, so the pixel loop below only needs a lookup
        // instead of a spline evaluation per pixel.
        for (int i = 0; i < 256; ++i)
            g_PickerCurveTable[i] = MP_cubicSpline(static_cast<float>(i) / 255.0f, xs, ys, 1);
        float lr, lg, lb;
        MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
        // Weights in fixed point, where 16384 stands for 1.0; the shift by 14 after the sum undoes
        // the scale.
        const int64_t wr = truncInt(16384.0f * lr), wg = truncInt(16384.0f * lg), wb = truncInt(16384.0f * lb);
        for (size_t i = 0; i < pixels; ++i) {
            uint16_t* q = work + i * 3;
            int64_t L = (q[0] * wr + q[1] * wg + q[2] * wb) >> 14;
            L = L < 0 ? 0 : (L > 65535 ? 65535 : L); // weights above 1 in sum cannot index past the table
            // The table sees only the high byte of the luminance. The 10% straight share uses all
            // 16 bits, which adds finer steps between table entries; its factor is practically
            // 1/65535.
            const float v = g_PickerCurveTable[L >> 8] * 0.9f +
                            static_cast<float>(L) * (65537.0f / 4294967296.0f) * 0.1f;
            // A value of 1 ends at 32767, half of full scale, so the background stays darker than
            // the curve drawn on it.
            const int g = clampInt(truncInt(v * 32767.0f), 0, 65535);
            put(q, g, g, g);
        }
        static const int schemes[4][3] = {{255, 255, 255}, {255, 96, 64}, {96, 255, 96}, {96, 96, 255}};
        const int* s = schemes[(colourScheme >= 1 && colourScheme <= 3) ? colourScheme : 0];
        std::vector<uint8_t> tick(static_cast<size_t>(W), 0);
        for (int k = 1; k <= 10; ++k) {
            // Ten ticks split the width into eleven parts: W = 110 marks columns 10, 20 up to 100.
            // The 64-bit product cannot overflow for large widths.
            const int c = static_cast<int>(static_cast<int64_t>(k) * W / 11);
            if (c >= 0 && c < W)
                tick[static_cast<size_t>(c)] = 1;
        }
        // The gradient bar takes the bottom 12 rows, or the whole picture when it is lower than
        // that.
        const int barTop = H - 12 > 0 ? H - 12 : 0;
        for (int y = barTop; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int v = truncInt(static_cast<float>(x) / fW * 65535.0f);
                uint16_t* q = pixelAt(work, W, x, y);
                if (y == barTop || tick[static_cast<size_t>(x)]) {
                    // The top row and the ticks run against the bar, from 38911 on the left down
                    // to about 6144 on the right, while the bar itself brightens.
                    const int g = (0x12FFF - v) >> 1;
                    put(q, g, g, g);
                } else {
                    put(q, (v * s[0]) >> 8, (v * s[1]) >> 8, (v * s[2]) >> 8);
                }
            }
        if (diagonal)
            MP_UI_DrawPickerLineBlend(work, W, H, 0.0f, fH, fW, 0.0f, kWhite, kWhite, kWhite, 0.4f);
        MP_UI_DrawPickerSpline(work, W, H, W, p, colourScheme);
    }

    if (colourMode) {
        MP_UI_zoomPreviewPicture(fW, fH, fW, static_cast<float>(MP_WHEEL_PICTURE_SIZE),
                                 static_cast<float>(MP_WHEEL_PICTURE_SIZE), 0.0f, 0.0f,
                                 static_cast<float>(MP_WHEEL_PICTURE_SIZE), static_cast<float>(MP_WHEEL_PICTURE_SIZE),
                                 g_ColourWheelPicture, work);
        // In this mode p[0] and p[1] are the cross position and p[2] to p[4] the colour.
        // Components outside 0..1 are limited later by put.
        const int cr = truncInt(p[2] * 65535.0f), cg = truncInt(p[3] * 65535.0f), cb = truncInt(p[4] * 65535.0f);
        const int cornerX[4] = {0, W - 1, 0, W - 1};
        const int cornerY[4] = {0, 0, H - 1, H - 1};
        for (int k = 0; k < 4; ++k)
            for (int y = cornerY[k] - 30; y <= cornerY[k] + 30; ++y) {
                if (y < 0 || y >= H)
                    continue;
                // Each swatch is a diamond around a corner pixel, of which only the part inside
                // the picture is drawn. In the top-left corner that leaves a triangle: columns 0
                // to 30 on row 0, shrinking to one pixel on row 30.
                const int reach = 30 - std::abs(y - cornerY[k]);
                for (int x = cornerX[k] - reach; x <= cornerX[k] + reach; ++x)
                    if (x >= 0 && x < W)
                        put(pixelAt(work, W, x, y), cr, cg, cb);
            }
        drawCross(work, W, H, p[0] * fW, p[1] * fH);
    }

    MP_UI_ConvertRGB48ToARGB32(W, H, work, destination);
    return MP_SUCCESS;
}
