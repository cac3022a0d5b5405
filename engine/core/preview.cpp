// RGB48 and weight maps to ARGB32, the pixel magnifier, the brush stamp and the
// sigmoid curve view.

#include "engine/core/mp_display.h"
#include "engine/core/mp_detail_curve.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The nearest-pixel stepping shared by the scaled conversions: one addition and
// one shift a column, one single-precision multiply-add a row.
struct Stepping {
    // Both strides count pixels, not bytes or channels. Columns use start and step as fixed point
    // with 14 fraction bits; rows use the float pair y0 and g.
    int W = 0, H = 0, dstStride = 0, srcStride = 0;
    int32_t start = 0, step = 0;
    float y0 = 0, g = 0;

    // Maps the source rectangle x0..x1, yTop..y1 onto the output. Returns false for an empty
    // output, and the caller then draws nothing. The rectangle is not compared with the source
    // size, so it must lie inside the picture.
    bool init(float outWidth, float outHeight, float dst, float src, float x0, float yTop, float x1, float y1)
    {
        W = static_cast<int>(outWidth);
        H = static_cast<int>(outHeight);
        dstStride = static_cast<int>(dst);
        srcStride = static_cast<int>(src);
        if (W <= 0 || H <= 0)
            return false;
        // For x0 = 100, x1 = 300 and 400 columns, f is 0.5, step 8192 and start 1638400. Column 3
        // is at 1662976, and shifted right by 14 that gives source column 101. Positions must stay
        // below 131072 to fit 32 bits.
        const float f = (x1 - x0) / outWidth;
        step = static_cast<int32_t>(f * 16384.0f);
        start = static_cast<int32_t>(x0 * 16384.0f);
        y0 = yTop;
        g = (y1 - yTop) / outHeight;
        return true;
    }
    // Computed from i afresh instead of by adding up, so a row gets the same source row whichever
    // thread takes it and in whatever order. With y0 = 10 and g = 0.25, row 7 reads source row 11.
    int sourceRow(int i) const
    {
        const float y = y0 + static_cast<float>(i) * g;
        return static_cast<int>(y);
    }
};

// Plain keeps the high byte of each channel, Gamma looks each channel up in the byte table, and
// Warning replaces the colour by a tone that depends on brightness.
enum class Packing { Plain, Gamma, Warning };

} // namespace

// The display gamma table T[i] = trunc(s * 65535), s = (i / 65535)^gamma in single
// precision, kept as the bytes T >> 8 that the packing uses (a quarter of the
// cache footprint). It depends only on the engine gamma, so it is rebuilt only
// when that changes.
const uint8_t* MP_GetDisplayGammaBytes()
{
    // One table serves all callers, and the returned pointer stays valid, but its contents change
    // when a call finds a new gamma.
    static uint8_t table[65536];
    static float builtFor = -1.0f;
    const float gamma = MP_UI_GetGamma();
    if (gamma != builtFor) {
        for (int i = 0; i < 65536; ++i) {
            // With gamma 0.5, entry 16384 gives s of about 0.5, then 32767, and the stored byte is
            // 127; plain packing would give 64.
            const float s = static_cast<float>(std::pow(static_cast<double>(i) / 65535.0, static_cast<double>(gamma)));
            table[i] = static_cast<uint8_t>(static_cast<int32_t>(s * 65535.0f) >> 8);
        }
        builtFor = gamma;
    }
    return table;
}

namespace {

// Marks pixels near either end of the range in colour and shows the rest as grey. The weights 1,
// 2, 1 add up to 4, so L stays within 0..65535.
inline ARGB32 packWarning(const uint16_t* p)
{
    const int L = (p[0] + 2 * p[1] + p[2]) >> 2;
    int r, g, b;
    // The top eighth runs from yellow to red: L = 57344 gives green 255, L = 65535 gives green 0.
    if (L >= 57344) {
        r = 255, g = 255 - ((L >> 5) - 1792), b = 0;
    } else if (L < 8192) {
        // The bottom eighth runs from blue to magenta: L = 0 gives red 0, L = 8191 gives red 255.
        r = L >> 5, g = 0, b = 255;
    } else {
        r = g = b = L >> 8;
    }
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

// Shared read-only by the tasks of one conversion. gamma is set only for Packing::Gamma and is
// null otherwise.
struct PixmapJob {
    Stepping st;
    const uint16_t* src;
    ARGB32* dst;
    Packing packing;
    const uint8_t* gamma;
};

// Draws the output rows from MP_TW_BEGIN up to, but not including, MP_TW_END. The packing is
// chosen once a row, which keeps the test out of the pixel loop.
void pixmapRows(TaskFuncParams t)
{
    const auto& job = *reinterpret_cast<const PixmapJob*>(t.w[MP_TW_JOB]);
    const Stepping& st = job.st;
    for (intptr_t i = t.w[MP_TW_BEGIN]; i < t.w[MP_TW_END]; ++i) {
        // The stride counts pixels and the source pointer counts channels, hence the factor 3. The
        // products are formed as ptrdiff_t so that large pictures do not overflow an int.
        const uint16_t* srow = job.src + static_cast<ptrdiff_t>(st.sourceRow(static_cast<int>(i))) * st.srcStride * 3;
        ARGB32* drow = job.dst + static_cast<ptrdiff_t>(i) * st.dstStride;
        int32_t pos = st.start;
        switch (job.packing) {
        case Packing::Plain:
            for (int j = 0; j < st.W; ++j, pos += st.step) {
                const uint16_t* p = srow + (pos >> 14) * 3;
                drow[j] = 0xFF000000u | (static_cast<uint32_t>(p[0] >> 8) << 16) |
                          (static_cast<uint32_t>(p[1] >> 8) << 8) | static_cast<uint32_t>(p[2] >> 8);
            }
            break;
        case Packing::Gamma: {
            const uint8_t* T = job.gamma;
            for (int j = 0; j < st.W; ++j, pos += st.step) {
                const uint16_t* p = srow + (pos >> 14) * 3;
                drow[j] = 0xFF000000u | (static_cast<uint32_t>(T[p[0]]) << 16) | (static_cast<uint32_t>(T[p[1]]) << 8) |
                          static_cast<uint32_t>(T[p[2]]);
            }
            break;
        }
        case Packing::Warning:
            for (int j = 0; j < st.W; ++j, pos += st.step)
                drow[j] = packWarning(srow + (pos >> 14) * 3);
            break;
        }
    }
}

// The rows are independent, so large views are cut into row bands; the result is
// the same as row-by-row on the calling thread.
void runPixmap(PixmapJob& job)
{
    // Held until the function returns, so the tasks waited for below are started and finished
    // under one lock.
    MP_EngineLock lock;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    const int64_t pixels = static_cast<int64_t>(job.st.W) * job.st.H;
    // Small views are drawn on the calling thread: 255 x 256 pixels stay here, 256 x 256 go to the
    // tasks.
    if (pixels < 65536) {
        t.w[MP_TW_BEGIN] = 0;
        t.w[MP_TW_END] = job.st.H;
        pixmapRows(t);
        return;
    }
    // Rows are independent: they go out in chunks to whichever task is free.
    MP_SharedRows rows;
    MP_RunSharedRows(rows, pixmapRows, t, 0, job.st.H, MP_UI_GetIdealThreadCount(), 8);
    // job and rows live in this stack frame and the tasks point into it, so the function must not
    // return before they are done.
    MP_WaitAllTasks();
}

struct ConvertJob {
    int width;
    const uint16_t* src;
    ARGB32* dst;
};

// Source and destination have no padding between rows, so a band is one unbroken run of pixels. At
// width 100, rows 10 to 20 start at pixel 1000 and cover 1000 pixels.
void MP_UI_ConvertRGB48ToARGB32Rows(TaskFuncParams t)
{
    const auto& job = *reinterpret_cast<const ConvertJob*>(t.w[MP_TW_JOB]);
    const size_t w = static_cast<size_t>(job.width);
    const uint16_t* p = job.src + static_cast<size_t>(t.w[MP_TW_BEGIN]) * w * 3;
    ARGB32* d = job.dst + static_cast<size_t>(t.w[MP_TW_BEGIN]) * w;
    const size_t n = static_cast<size_t>(t.w[MP_TW_END] - t.w[MP_TW_BEGIN]) * w;
    for (size_t i = 0; i < n; ++i, p += 3)
        d[i] = 0xFF000000u | (static_cast<uint32_t>(p[0] >> 8) << 16) | (static_cast<uint32_t>(p[1] >> 8) << 8) |
               static_cast<uint32_t>(p[2] >> 8);
}

// Everything the stamp's pixels depend on. A new input to the drawing must be added here too, or a
// stale stamp would be kept.
struct BrushStampKey {
    int width = -1, height = -1, type = -1, red = -1, green = -1, blue = -1;
    float intensity = -1.0f;
    bool operator==(const BrushStampKey&) const = default;
};
// Describes g_BrushStampPicture only while that pointer is not null; the size getters and the
// reuse test therefore check the pointer first.
BrushStampKey g_brushKey;

} // namespace

namespace {
// Common path of the scaled RGB48 views: null pictures and empty outputs return before the lock is
// taken or a task is started.
void steppedPixmap(float outWidth, float outHeight, float dstStride, float srcStride, float x0, float y0, float x1,
                   float y1, const uint16_t* source, ARGB32* destination, Packing packing)
{
    if (!source || !destination)
        return;
    PixmapJob job;
    if (!job.st.init(outWidth, outHeight, dstStride, srcStride, x0, y0, x1, y1))
        return;
    job.src = source;
    job.dst = destination;
    job.packing = packing;
    // Fetched before the tasks start, so a rebuild of the table is over by the time the rows read
    // it.
    job.gamma = packing == Packing::Gamma ? MP_GetDisplayGammaBytes() : nullptr;
    runPixmap(job);
}
} // namespace

void MP_UI_calcPreviewPixmap(float outWidth, float outHeight, float dstStride, float srcStride, float x0, float y0,
                             float x1, float y1, const uint16_t* source, ARGB32* destination, int gamma)
{
    // The warning view, while switched on, takes precedence over the gamma switch.
    const Packing packing = g_ClippingDisplay ? Packing::Warning : (gamma ? Packing::Gamma : Packing::Plain);
    steppedPixmap(outWidth, outHeight, dstStride, srcStride, x0, y0, x1, y1, source, destination, packing);
}

void MP_UI_calcZoomedARGB(float outWidth, float outHeight, float dstStride, float srcStride, float x0, float y0,
                          float x1, float y1, const uint16_t* source, ARGB32* destination)
{
    steppedPixmap(outWidth, outHeight, dstStride, srcStride, x0, y0, x1, y1, source, destination, Packing::Plain);
}

// Shows a single-channel weight map with its edits as grey. It uses the same stepping as the
// pixmaps, but without the factor 3, and runs wholly on the calling thread.
void MP_UI_calcDetailPreview(float outWidth, float outHeight, float dstStride, float srcStride, float x0, float y0,
                             float x1, float y1, const uint16_t* weights, const int16_t* edits, ARGB32* destination)
{
    if (!weights || !edits || !destination)
        return;
    Stepping st;
    if (!st.init(outWidth, outHeight, dstStride, srcStride, x0, y0, x1, y1))
        return;
    for (int i = 0; i < st.H; ++i) {
        const ptrdiff_t srow = static_cast<ptrdiff_t>(st.sourceRow(i)) * st.srcStride;
        ARGB32* drow = destination + static_cast<ptrdiff_t>(i) * st.dstStride;
        int32_t pos = st.start;
        for (int j = 0; j < st.W; ++j, pos += st.step) {
            const ptrdiff_t k = srow + (pos >> 14);
            // Adding 32768 turns the signed edit into a table index from 0 to 65535. A weight of
            // 32768 with a table value of 0 gives grey 128; with 16384 the sum gives 256 and is
            // clamped to 255.
            int v = (weights[k] + 2 * MP_DetailCurveTable[edits[k] + 32768]) >> 8;
            v = v < 0 ? 0 : (v > 255 ? 255 : v);
            drow[j] = 0xFF000000u | static_cast<uint32_t>(v) * 0x010101u;
        }
    }
}

// Unscaled conversion of a whole picture. The wait at the end is needed because the tasks read job
// from this stack frame.
void MP_UI_ConvertRGB48ToARGB32(int width, int height, const uint16_t* source, ARGB32* destination)
{
    if (!source || !destination || width <= 0 || height <= 0)
        return;
    MP_EngineLock lock;
    ConvertJob job{width, source, destination};
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    MP_RunBands(MP_UI_ConvertRGB48ToARGB32Rows, t, height, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}

// Draws each cell as a filled block with a one-pixel border. The destination is width pixels a row
// without padding. Cell sizes are whole pixels: 100 columns for 7 cells give 14 each, and the last
// 2 columns are not written.
void MP_UI_calcGridView(int width, int height, int nx, int ny, const ARGB32* cells, ARGB32* destination)
{
    if (!cells || !destination || nx <= 0 || ny <= 0)
        return;
    const int cw = width / nx;
    const int ch = height / ny;
    for (int cy = 0; cy < ny; ++cy) {
        for (int cx = 0; cx < nx; ++cx) {
            const ARGB32 c = cells[cy * nx + cx];
            // The cell in the middle gets a white border, the others a dark grey one. With nx = 9
            // the middle column is 4.
            const uint32_t grey = (cx == (nx >> 1) && cy == (ny >> 1)) ? 255u : 46u;
            const ARGB32 border = 0xFF000000u | grey * 0x010101u;
            const ARGB32 fill = 0xFF000000u | (c & 0x00FFFFFFu);
            for (int py = 0; py < ch; ++py) {
                const int y = cy * ch + py;
                ARGB32* row = destination + static_cast<size_t>(y) * width;
                for (int px = 0; px < cw; ++px) {
                    const int x = cx * cw + px;
                    const bool edge = px == 0 || py == 0 || px == cw - 1 || py == ch - 1;
                    // The cell's own alpha is dropped, so the fill is opaque. Border pixels on the
                    // rim of the whole view are white whichever cell they belong to.
                    if (!edge)
                        row[x] = fill;
                    else if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                        row[x] = 0xFFFFFFFFu;
                    else
                        row[x] = border;
                }
            }
        }
    }
}

int MP_UI_GetBrushStampWidth() { return g_BrushStampPicture ? g_brushKey.width : 0; }
int MP_UI_GetBrushStampHeight() { return g_BrushStampPicture ? g_brushKey.height : 0; }

// Builds the brush stamp in g_BrushStampPicture, which this function owns through calloc and free.
// A rebuild frees the old block, so pointers to it must not be kept across calls.
void MP_UI_calcPreviewLabel(int width, int height, int red, int green, int blue, float intensity)
{
    const BrushStampKey key{width, height, g_BrushType, red, green, blue, intensity};
    // The pointer is tested as well as the key, so a stamp that could not be allocated is tried
    // again on the next call.
    if (g_BrushStampPicture && key == g_brushKey)
        return;
    std::free(g_BrushStampPicture);
    g_BrushStampPicture = nullptr;
    g_brushKey = key;
    if (width <= 0 || height <= 0)
        return;
    auto* pic = static_cast<ARGB32*>(std::calloc(static_cast<size_t>(width) * height, sizeof(ARGB32)));
    if (!pic)
        return; // no stamp: the preview paints nothing
    g_BrushStampPicture = pic;

    // The colour is the same in each pixel drawn; only alpha carries the shape.
    const uint32_t colour = (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
                            static_cast<uint32_t>(blue & 0xFF);
    auto put = [&](int x, int y, int a) {
        // Shape values below 0 (outside the shape) clamp to a clear pixel; put into
        // the byte as they are, they would wrap into a nearly opaque one and the
        // stamp would not fade to its edge.
        if (a < 0)
            a = 0;
        // Shape values reach about 32, and intensity scales them to alpha: 16 at intensity 4 gives
        // 64. The result is held within 0..255 so that it cannot spill into the colour bits.
        float v = intensity * static_cast<float>(a);
        int alpha = v >= 255.0f ? 255 : (v > 0.0f ? static_cast<int>(v) : 0);
        pic[static_cast<size_t>(y) * width + x] = (static_cast<uint32_t>(alpha) << 24) | colour;
    };
    const int cx = width >> 1;
    const int cy = height >> 1;
    // A one-pixel-wide stamp has no half-width; one column keeps the shapes finite.
    const float E = static_cast<float>(cx > 0 ? cx : 1);
    const int F = height / 4;
    const int G = 3 * height / 4;
    const int type = g_BrushType;

    if (type == 0) {
        // Type 0 is a round stamp whose radius is half the longer side. Pixels outside it stay
        // fully clear from calloc.
        const float half = static_cast<float>(width > height ? width : height) * 0.5f;
        const float L = half * half;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float ddy = static_cast<float>(height) * 0.5f - static_cast<float>(y);
                const float ddx = static_cast<float>(width) * 0.5f - static_cast<float>(x);
                const float d2 = ddy * ddy + ddx * ddx;
                if (d2 >= L)
                    continue;
                // Falls with the squared distance: 31 at the centre and 16 where d2 is half of L.
                // Near the rim it would reach 0, so it is raised to 1 to keep the whole disc in
                // the shape.
                int a = (255 - static_cast<int>((1.0f - (1.0f / L) * (L - d2)) * 255.0f)) >> 3;
                put(x, y, a < 1 ? 1 : a);
            }
        return;
    }
    // An unknown type leaves a fully clear stamp of the requested size.
    if (type < 1 || type > 9)
        return;
    // Linear fall from 32 at distance 0 to 0 at half the width. With width 64, distance 16 gives
    // 16; greater distances than E go negative, and put() clears them.
    auto ramp = [&](float d) { return static_cast<int>((1.0f - d / E) * 32.0f); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = std::abs(x - cx);
            const int dy = std::abs(y - cy);
            int a = 0;
            switch (type) {
            case 1:
                a = ramp(static_cast<float>(dx > dy ? dx : dy));
                break;
            case 2:
                a = 16;
                break;
            case 3:
                // A diamond, because dx + dy is constant along its slanting sides.
                a = (dx + dy < cx) ? ramp(static_cast<float>(dx + dy)) : 0;
                break;
            case 4:
                // A lying band over the middle half of the height. Doubling dy makes it fade out
                // at its long sides: in a 64 x 64 stamp dy = 16 gives 32, which is E, so the ramp
                // ends at 0. Type 5 is the same shape upright.
                a = (y >= F && y <= G) ? ramp(static_cast<float>(2 * dy > dx ? 2 * dy : dx)) : 0;
                break;
            case 5:
                a = (x >= width / 4 && x <= 3 * width / 4) ? ramp(static_cast<float>(dy > 2 * dx ? dy : 2 * dx)) : 0;
                break;
            case 6:
                // A triangle of even strength with its tip at row F, one pixel wider on each side
                // for every row down. Type 7 is the reverse, widest at row F and narrowing
                // downwards.
                a = (y >= F && y < G && x >= cx - (y - F) && x <= cx + (y - F)) ? 16 : 0;
                break;
            case 7:
                a = (y >= F && y < G && x >= cx - (G - y) && x <= cx + (G - y)) ? 16 : 0;
                break;
            case 8:
                // A thin lying bar, one sixteenth of the height to each side of the middle. The
                // factor 8 fades it over that short distance: at height 64, dy = 4 already counts
                // as 32. Type 9 is the upright form.
                a = (y >= 7 * height / 16 && y <= 9 * height / 16) ? ramp(static_cast<float>(8 * dy > dx ? 8 * dy : dx))
                                                                   : 0;
                break;
            case 9:
                a = (x >= 7 * width / 16 && x <= 9 * width / 16) ? ramp(static_cast<float>(dy > 8 * dx ? dy : 8 * dx))
                                                                 : 0;
                break;
            }
            put(x, y, a);
        }
    }
}

// Turns the control value x into the steepness p and the offset factor q of s(t) = 1 / (exp(-p t)
// q + 1). lo and hi are s at t = -5 and t = 5, which callers need to stretch the curve to 0..1.
// Each output pointer may be null.
void MP_calcSigmoidParams(float x, float* p, float* q, float* lo, float* hi)
{
    // Steepness is least at x = 0.5, where p is 0.1 and the curve is almost straight, and rises to
    // 0.8 at x = 0 and x = 1. Meanwhile q falls from 1.732 to 0.01 and shifts the bend.
    const float pv = std::fabs(x - 0.5f) * 2.0f * 0.7f + 0.1f;
    const float qv = 1.732f - 1.722f * x;
    if (p)
        *p = pv;
    if (q)
        *q = qv;
    if (lo)
        *lo = 1.0f / (std::exp(5.0f * pv) * qv + 1.0f);
    if (hi)
        *hi = 1.0f / (std::exp(-5.0f * pv) * qv + 1.0f);
}

// Paints background, then guides, then the curve as columns, so the columns cover the guides
// beneath them. stride counts pixels. An empty view is a success with nothing drawn.
MP_Result MP_UI_calcCurveView(ARGB32* destination, int width, int height, int stride, float x)
{
    if (!destination)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    float p, q, lo, hi;
    MP_calcSigmoidParams(x, &p, &q, &lo, &hi);
    const ARGB32 bg = 0xFF000000u | (static_cast<uint32_t>(MP_UI_GetBackgroundColor()) & 0x00FFFFFFu);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width; ++i)
            destination[static_cast<size_t>(y) * stride + i] = bg;
    constexpr ARGB32 guide = 0xFF808080u;
    for (int i = 0; i <= 4; ++i) {
        // Five dotted lines each way, at the quarters and both edges. A height of 101 gives rows
        // 100, 75, 50, 25 and 0.
        const int row = static_cast<int>(static_cast<float>(height - 1) - static_cast<float>(i) * (height - 1) * 0.25f);
        if (row >= 0 && row < height)
            for (int c = 0; c < width; c += 2)
                destination[static_cast<size_t>(row) * stride + c] = guide;
        const int col = static_cast<int>(static_cast<float>(i) * (width - 1) * 0.25f);
        if (col >= 0 && col < width)
            for (int r = 0; r < height; r += 2)
                destination[static_cast<size_t>(r) * stride + col] = guide;
    }
    const float range = hi - lo;
    for (int c = 0; c < width; ++c) {
        // Each column is painted in the grey of its input level, from black on the left: at width
        // 256, column 128 has level 127.
        const int level = static_cast<int>(static_cast<float>(c) / static_cast<float>(width) * 255.0f);
        // Spreads the columns over t = -5..5, so the first and last meet lo and hi exactly in the
        // formula. A view one column wide uses t = -5 and avoids a division by zero.
        const float t = (width > 1 ? static_cast<float>(c) / static_cast<float>(width - 1) : 0.0f) * 10.0f - 5.0f;
        const float s = 1.0f / (std::exp(-p * t) * q + 1.0f);
        const float v = range != 0.0f ? (s - lo) / range : 0.0f;
        float hf = v * static_cast<float>(height);
        // Rounding can carry v slightly outside 0..1, and an h above height would start the column
        // before the picture. A value that is not a number fails both tests and gives 0.
        int h = hf >= static_cast<float>(height) ? height : (hf > 0.0f ? static_cast<int>(hf) : 0);
        const ARGB32 grey = 0xFF000000u | static_cast<uint32_t>(level) * 0x010101u;
        // Columns stand on the bottom row: at height 100, v = 0.5 fills rows 50 to 99.
        for (int r = height - h; r < height; ++r)
            destination[static_cast<size_t>(r) * stride + c] = grey;
    }
    return MP_SUCCESS;
}
