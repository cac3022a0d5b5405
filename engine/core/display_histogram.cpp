// Small analytic pictures: the histogram chart, the colour and luminance wheels,
// the quality and optimizer previews, the temperature bar and the style field, with
// the inverse searches of the wheel and the style field.

#include "engine/core/display_pictures_detail.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace mp_display_detail;

namespace {

constexpr ARGB32 kChartBackground = 0xFF202020u;
constexpr ARGB32 kChartGrid = 0xFF606060u;

// Dotted grid of the chart: rows H-1, H-1-s, ... and columns 0, t, 2t, ...; with the
// full grid off only those lines that lie on the chart's edges. A step of 0 (a chart
// lower or narrower than 5 pixels) draws the edge lines alone instead of looping.
void drawChartGrid(ARGB32* d, int stride, int W, int H, bool full)
{
    // Lines are a fifth of the chart apart, counted from the bottom row and the left column. With
    // H = 100 the rows are 99, 79, 59, 39 and 19, so the top row gets no line; with H = 101 the
    // last step lands exactly on row 0.
    const int s = H / 5;
    const int t = W / 5;
    auto hline = [&](int y) {
        ARGB32* row = d + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < W; x += 2)
            row[x] = kChartGrid;
    };
    auto vline = [&](int x) {
        for (int y = 0; y < H; y += 2)
            d[static_cast<ptrdiff_t>(y) * stride + x] = kChartGrid;
    };
    if (s > 0) {
        for (int y = H - 1; y >= 0; y -= s)
            if (full || y == H - 1 || y == 0)
                hline(y);
    } else {
        hline(H - 1);
        hline(0);
    }
    if (t > 0) {
        for (int x = 0; x < W; x += t)
            if (full || x == 0 || x == W - 1)
                vline(x);
    } else {
        vline(0);
        vline(W - 1);
    }
}

} // namespace

int MP_UI_DrawHistogramLine(ARGB32* destination, int stride, int width, int height, float x0, float y0, float x1,
                            float y1, int red, int green, int blue)
{
    if (!destination)
        return MP_ZEROPOINTER;
    // Each channel is cut to its low eight bits, so a value above 255 wraps around instead of
    // saturating.
    const ARGB32 c = 0xFF000000u | (static_cast<uint32_t>(red & 0xFF) << 16) |
                     (static_cast<uint32_t>(green & 0xFF) << 8) | static_cast<uint32_t>(blue & 0xFF);
    stepLine(x0, y0, x1, y1, width, height, height > 0 ? height : 0,
             [&](int x, int y) { destination[static_cast<ptrdiff_t>(y) * stride + x] = c; });
    return MP_SUCCESS;
}

int MP_UI_calcHistogram(const uint16_t* source, ARGB32* destination, int stride, int w, int h, int W, int H,
                        int showLuminance, int showRed, int showGreen, int showBlue, int cumulative, int fullGrid)
{
    // The empty chart is painted before the source is checked, so a call without a picture still
    // leaves a clean grid behind although it returns an error.
    if (destination && W > 0 && H > 0) {
        fillAll(destination, W, H, stride, kChartBackground);
        drawChartGrid(destination, stride, W, H, fullGrid != 0);
    }
    if (!source || !destination)
        return MP_ZEROPOINTER;
    if (W < 1 || H < 1)
        return MP_SUCCESS;

    // Smoothing radius in bins: none for charts narrower than 50, otherwise at least 1 and growing
    // with the width, for example 4 at W = 600.
    const int r = W < 50 ? 0 : (W / 150 > 1 ? W / 150 : 1);
    // One bin more than there are columns, because the luminance of a bright pixel can reach bin W
    // when the weights add up to 1 or more.
    const size_t bins = static_cast<size_t>(W) + 1;
    std::vector<uint32_t> hist[4]; // red, green, blue, luminance
    std::vector<uint32_t> work;
    try {
        for (auto& v : hist)
            v.assign(bins, 0);
        work.assign(bins, 0);
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }

    // The picture is sampled on a coarse grid, with a step of at least 4: a picture 3000 pixels
    // wide is read every 20 pixels. The chart shows relative heights, so the number of samples
    // does not matter.
    const int sx = w / 150 > 4 ? w / 150 : 4;
    const int sy = h / 150 > 4 ? h / 150 : 4;
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    const int maxBin = W;
    // Below this width the product of W and a 16-bit value stays under 2^30, so plain int
    // arithmetic is enough. Wider charts use the float branch.
    if (W < 16384) {
        const int wr = static_cast<int>(256.0f * lr);
        const int wg = static_cast<int>(256.0f * lg);
        const int wb = static_cast<int>(256.0f * lb);
        for (int y = 0; y < h; y += sy) {
            const uint16_t* row = source + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
            for (int x = 0; x < w; x += sx) {
                const uint16_t* p = row + static_cast<size_t>(x) * 3;
                const int R = p[0], G = p[1], B = p[2];
                // The shift maps 0 to 65535 onto bins 0 to W - 1: for W = 256, the value 32768
                // falls into bin 128.
                ++hist[0][(W * R) >> 16];
                ++hist[1][(W * G) >> 16];
                ++hist[2][(W * B) >> 16];
                const int64_t lum = (static_cast<int64_t>(wb) * B + static_cast<int64_t>(wg) * G +
                                     static_cast<int64_t>(wr) * R) >> 8;
                const int64_t lb16 = (static_cast<int64_t>(W) * lum) >> 16;
                // The weights come from a setting and need not add up to 1, so the luminance bin
                // is clamped at both ends, which the colour bins do not need.
                ++hist[3][lb16 > maxBin ? maxBin : (lb16 < 0 ? 0 : lb16)];
            }
        }
    } else {
        const float fW = static_cast<float>(W);
        // Truncates and clamps in one step, because float rounding or large weights could
        // otherwise give an index past the last counter.
        auto bin = [&](float v) { return clampInt(truncInt(v), 0, maxBin); };
        for (int y = 0; y < h; y += sy) {
            const uint16_t* row = source + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
            for (int x = 0; x < w; x += sx) {
                const uint16_t* p = row + static_cast<size_t>(x) * 3;
                ++hist[0][bin(fW * static_cast<float>(p[0]) / 65536.0f)];
                ++hist[1][bin(fW * static_cast<float>(p[1]) / 65536.0f)];
                ++hist[2][bin(fW * static_cast<float>(p[2]) / 65536.0f)];
                const float rr = static_cast<float>(p[0]) / 65536.0f;
                const float gg = static_cast<float>(p[1]) / 65536.0f;
                const float bb = static_cast<float>(p[2]) / 65536.0f;
                ++hist[3][bin(fW * (rr * lr + gg * lg + bb * lb))];
            }
        }
    }

    if (r >= 1) {
        for (auto& v : hist) {
            // A moving average over 2r + 1 bins that repeats the end bins at the borders. The
            // factor 64 keeps fractions that the integer division would drop: with r = 1, the
            // counts 0, 3, 0 give 64 in the middle. Results go to work first, so that later bins
            // do not average values already smoothed.
            for (int i = 0; i < W; ++i) {
                int64_t sum = 0;
                for (int j = -r; j <= r; ++j)
                    sum += 64 * static_cast<int64_t>(v[clampInt(i + j, 0, W - 1)]);
                work[i] = static_cast<uint32_t>(sum / (2 * r + 1));
            }
            for (int i = 0; i < W; ++i)
                v[i] = work[i];
        }
    }
    // Running totals are built after smoothing, so each column holds the sum of the smoothed bins
    // up to and including its own.
    if (cumulative) {
        for (auto& v : hist)
            for (int i = 1; i < W; ++i)
                v[i] += v[i - 1];
    }

    const bool shown[4] = {showRed != 0, showGreen != 0, showBlue != 0, showLuminance != 0};
    uint32_t M = 0;
    // The r + 1 bins at each end are left out of the search for the peak. A spike of pure black or
    // white, which smoothing spreads over just these bins, then cannot flatten the rest of the
    // chart. For W = 600 and r = 4 the search covers bins 5 to 594.
    int lo = r + 1, hi = W - r - 2;
    if (hi < lo)
        hi = lo; // only bin r + 1 (the counters hold W + 1 bins, so it exists)
    for (int c = 0; c < 4; ++c) {
        if (!shown[c])
            continue;
        for (int i = lo; i <= hi && i <= W; ++i)
            if (hist[c][i] > M)
                M = hist[c][i];
    }
    // Without any counts in the searched bins the peak would be 0 and the scaling below would
    // divide by it.
    if (M < 1)
        M = 1;
    const float fM = static_cast<float>(M);
    const float fH = static_cast<float>(H);

    // Bars: the luminance as a grey ramp, the colours as tints above it.
    for (int i = 0; i < W; ++i) {
        const int K = truncInt(static_cast<float>(i) / static_cast<float>(W) * 255.0f);
        int top[4];
        int highest = H;
        for (int c = 0; c < 4; ++c) {
            // Bins left out of the peak search can be higher than M, which puts their top above
            // the chart at a negative row. That is why highest and lumTop are raised to 0 before
            // they are used as rows.
            top[c] = H - truncInt(static_cast<float>(hist[c][i]) / fM * fH);
            if (shown[c] && top[c] < highest)
                highest = top[c];
        }
        if (highest < 0)
            highest = 0;
        int lumTop = shown[3] ? top[3] : H;
        if (lumTop < 0)
            lumTop = 0;
        // Covers the rows between the highest visible bar and the luminance bar. Each colour adds
        // the column's grey level to its own channel and saturates at 255, so overlapping bars
        // mix: red and green together turn yellowish.
        for (int y = highest; y < lumTop && y < H; ++y) {
            ARGB32& px = destination[static_cast<ptrdiff_t>(y) * stride + i];
            int ch[3] = {static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
                         static_cast<int>(px & 0xFF)};
            for (int c = 0; c < 3; ++c)
                if (shown[c] && y >= top[c])
                    ch[c] = ch[c] + K > 255 ? 255 : ch[c] + K;
            px = argb(ch[0], ch[1], ch[2]);
        }
        // The luminance bar replaces what is below its top, so colour bars can be seen only where
        // they rise above it.
        for (int y = lumTop; y < H; ++y)
            destination[static_cast<ptrdiff_t>(y) * stride + i] = argb(K, K, K);
    }

    // Curves: each segment in red, green, blue and then luminance.
    static const int colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i + 1 < W; ++i) {
        for (int c = 0; c < 4; ++c) {
            if (!shown[c])
                continue;
            // Taking off 0.9 before truncating brings the peak into the chart: with H = 100 it
            // gives 99 and so row 1. Neighbouring segments share an end point, since yb of one bin
            // is ya of the next.
            const int ya = H - truncInt(fH * static_cast<float>(hist[c][i]) / fM - 0.9f);
            const int yb = H - truncInt(fH * static_cast<float>(hist[c][i + 1]) / fM - 0.9f);
            MP_UI_DrawHistogramLine(destination, stride, W, H, static_cast<float>(i), static_cast<float>(ya),
                                    static_cast<float>(i + 1), static_cast<float>(yb), colours[c][0], colours[c][1],
                                    colours[c][2]);
        }
    }
    // The bars have covered the grid drawn at the start, so it is drawn again on top of the bars
    // and curves.
    drawChartGrid(destination, stride, W, H, fullGrid != 0);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- colour wheel

void MP_UI_FindWheelPosition(float red, float green, float blue, float* x, float* y)
{
    // Squared distance between the wanted colour and the wheel's colour at a grid position.
    // Omitting the square root does not change which position is nearest.
    auto distance = [&](int px, int py) {
        float r, g, b;
        MP_UI_GetWheelColor(static_cast<float>(px) / 256.0f, static_cast<float>(py) / 256.0f, &r, &g, &b);
        return (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
    };
    float best = 1.0e8f;
    int bx = 128, by = 128;
    // The coarse pass probes every fourth position, 64 x 64 in all, to find a promising area
    // before looking closer.
    for (int py = 0; py <= 252; py += 4)
        for (int px = 0; px <= 252; px += 4) {
            const float d = distance(px, py);
            if (d < best)
                best = d, bx = px, by = py;
        }
    // The centre is copied because bx and by change while the fine pass runs, and its window has
    // to stay in place.
    const int cx = bx, cy = by;
    // Four steps each way close the gaps to the neighbouring coarse positions; the clamps keep the
    // window on the 256 x 256 grid.
    for (int py = clampInt(cy - 4, 0, 255); py <= clampInt(cy + 4, 0, 255); ++py)
        for (int px = clampInt(cx - 4, 0, 255); px <= clampInt(cx + 4, 0, 255); ++px) {
            const float d = distance(px, py);
            if (d < best)
                best = d, bx = px, by = py;
        }
    // The two passes above can settle a few steps beside the nearest position where
    // the wheel darkens toward its rim (a coarse neighbour wins and the fine window
    // misses the true spot). A full pass keeps their answer whenever it is the nearest
    // and otherwise moves to the nearest grid position.
    if (best > 0.0f) {
        // This costs 65536 probes and is skipped after an exact match. The strict comparison keeps
        // the earlier answer when another position is equally near.
        for (int py = 0; py < 256; ++py)
            for (int px = 0; px < 256; ++px) {
                const float d = distance(px, py);
                if (d < best)
                    best = d, bx = px, by = py;
            }
    }
    if (x)
        *x = static_cast<float>(bx) / 256.0f;
    if (y)
        *y = static_cast<float>(by) / 256.0f;
}

namespace {

// Truncates rather than rounds, so 0.5 becomes 127, and colours outside 0 to 1 end at 0 or 255
// instead of wrapping into a neighbouring channel.
int byte255(float c) { return clampInt(truncInt(255.0f * c), 0, 255); }

// Shared loop of both wheels: it looks up the wheel colour for each position, scaled to 0 up to
// just below 1, and leaves the choice of pixel to the callback. A width or height of zero draws
// nothing and still counts as success.
template <class Pixel>
int drawWheel(ARGB32* destination, int width, int height, int stride, Pixel pixel)
{
    if (!destination)
        return MP_ZEROPOINTER;
    for (int y = 0; y < height; ++y) {
        ARGB32* row = destination + static_cast<ptrdiff_t>(y) * stride;
        const float fy = static_cast<float>(y) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            float r, g, b;
            MP_UI_GetWheelColor(static_cast<float>(x) / static_cast<float>(width), fy, &r, &g, &b);
            row[x] = pixel(r, g, b);
        }
    }
    return MP_SUCCESS;
}

} // namespace

int MP_UI_calcColorWheel(ARGB32* destination, int width, int height, int stride)
{
    return drawWheel(destination, width, height, stride,
                     [](float r, float g, float b) { return argb(byte255(r), byte255(g), byte255(b)); });
}

int MP_UI_calcLuminanceWheel(ARGB32* destination, int width, int height, int stride, float weightRed,
                             float weightGreen, float weightBlue)
{
    return drawWheel(destination, width, height, stride, [&](float r, float g, float b) {
        // The weights are used as given, without normalising, so weights adding up to more than 1
        // can drive bright areas to full white.
        const int v = byte255(r * weightRed + g * weightGreen + b * weightBlue);
        return argb(v, v, v);
    });
}

// ---------------------------------------------------------------- option previews

int MP_UI_calcQualityPreview(ARGB32* destination, int W, int H, int stride, float exponent)
{
    if (!destination)
        return MP_ZEROPOINTER;
    fillAll(destination, W, H, stride, 0xFF2E2E2Eu);
    const float b = static_cast<float>(H) * 0.5f;
    for (int i = 0; i < H; ++i) {
        // q is the row's distance from the middle, 1 at the top row and 0 at the centre. The half
        // width follows from q^(2/e) + outer^(2/e) = 1: at q = 0.6 an exponent of 1 gives 0.8, a
        // circle, while an exponent of 2 gives 0.4, a diamond.
        const float q = std::fabs(static_cast<float>(i) - b) / b;
        const float inner = static_cast<float>(std::pow(q, 2.0f / exponent));
        const float outer = static_cast<float>(std::pow(1.0f - inner, exponent / 2.0f));
        const int c = truncInt(outer * static_cast<float>(W) * 0.5f);
        if (c <= 0)
            continue;
        ARGB32* row = destination + static_cast<ptrdiff_t>(i) * stride;
        // The span of 2c pixels is centred on W / 2 and cut at both sides of the row.
        const int from = W / 2 - c;
        for (int x = from < 0 ? 0 : from; x < from + 2 * c && x < W; ++x)
            row[x] = 0xFFFFFFFFu;
    }
    if (W > 0)
        for (int i = 0; i < H; ++i)
            destination[static_cast<ptrdiff_t>(i) * stride + (W >> 1)] = 0xFFFFFFFFu;
    if (H > 0)
        for (int x = 0; x + 1 < W; ++x)
            destination[static_cast<ptrdiff_t>(H >> 1) * stride + x] = 0xFFFFFFFFu;
    return MP_SUCCESS;
}

int MP_UI_calcOptimizePreview(ARGB32* destination, int W, int H, int stride, float power)
{
    if (!destination)
        return MP_ZEROPOINTER;
    fillAll(destination, W, H, stride, 0xFF2E2E2Eu);
    for (int i = 0; i < W; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(W);
        // First filled row of the column, so the area under v^power is painted. With H = 100 and
        // power 2 the middle column starts at row 75, a quarter of the height; a start equal to H
        // leaves the column empty.
        const int a = clampInt(truncInt(static_cast<float>(H) * (1.0f - static_cast<float>(std::pow(v, power)))), 0, H);
        const int g = byte255(v);
        for (int y = a; y < H; ++y)
            destination[static_cast<ptrdiff_t>(y) * stride + i] = argb(g, g, g);
    }
    return MP_SUCCESS;
}

float MP_UI_calcTemperatureBar(ARGB32* destination, int W, int H, int stride, float lowest, float highest,
                               float position)
{
    if (!destination)
        return static_cast<float>(MP_ZEROPOINTER);
    // Marker column; position 1 would give W, one past the end, and is moved back to the last
    // column.
    int m = truncInt(static_cast<float>(W) * position);
    if (m > W - 1)
        m = W - 1;
    for (int i = 0; i < W; ++i) {
        const float t = lowest + static_cast<float>(i) / static_cast<float>(W) * (highest - lowest);
        float c[3];
        GetRGBFromTemperatur(t, &c[0], &c[1], &c[2]);
        for (float& v : c) {
            // The marker column is inverted so that it stands out from most colours. The two
            // columns before it are pulled halfway to 0.7 and the two after it halfway to 0.3,
            // which gives it a light and a dark side: 0.5 becomes 0.6 and 0.4.
            if (i == m)
                v = 1.0f - v;
            else if (i == m - 2 || i == m - 1)
                v = (v + 0.7f) / 2.0f;
            else if (i == m + 1 || i == m + 2)
                v = (v + 0.3f) / 2.0f;
        }
        const ARGB32 px = argb(byte255(c[0]), byte255(c[1]), byte255(c[2]));
        for (int y = 0; y < H; ++y)
            destination[static_cast<ptrdiff_t>(y) * stride + i] = px;
    }
    // Computed from the position itself, not from the marker's column, so the bar's width does not
    // limit its precision. From 2000 to 12000, a position of 0.25 returns 4500.
    return lowest + position * (highest - lowest);
}

// ---------------------------------------------------------------- style field

namespace {

// Hue table of the field: six muted sectors, values out of 256.
constexpr float kStyleHue[3][7] = {
    {100, 100, 54, 54, 54, 100, 100},
    {54, 100, 100, 100, 54, 54, 54},
    {54, 54, 54, 100, 100, 100, 54},
};

// The field colour of row i of H and column j of W.
inline void styleColour(int i, int j, int W, int H, bool bright, float out[3])
{
    // The top row shows the pure hue. Further down the hue fades and a grey that grows towards 0.4
    // takes its place.
    const float g = static_cast<float>(i) / static_cast<float>(H);
    const float a = g * 0.4f;
    const float b = 1.0f - g;
    const float f = static_cast<float>(j) / static_cast<float>(W) * 6.0f;
    // The sector is limited to 5 because the blend below also reads column s + 1 of the seven in
    // the table. The seventh repeats the first, so the right edge runs back into the colour of the
    // left.
    const int s = clampInt(truncInt(f), 0, 5);
    const float u = f - static_cast<float>(s);
    for (int c = 0; c < 3; ++c) {
        // Blends linearly between two neighbouring hues. For W = 600 and j = 150, f is 1.5, so
        // sector 1 is half way through and red is (100 + 54) / 2 = 77 out of 256 in the top row.
        float v = a + b * ((kStyleHue[c][s + 1] * u + kStyleHue[c][s] * (1.0f - u)) / 256.0f);
        if (bright)
            v *= 1.9f;
        out[c] = v;
    }
}

} // namespace

int MP_UI_calcStylePicker(ARGB32* destination, int W, int H, int stride, float x, float y, int bright)
{
    if (!destination)
        return 0x5F5F5F;
    const int mx = truncInt(static_cast<float>(W) * x);
    const int my = truncInt(static_cast<float>(H) * y);
    // This grey is also the answer when the marker position lies outside the field, since no pixel
    // then matches it.
    int result = 0x5F5F5F;
    for (int i = 0; i < H; ++i) {
        ARGB32* row = destination + static_cast<ptrdiff_t>(i) * stride;
        for (int j = 0; j < W; ++j) {
            float c[3];
            styleColour(i, j, W, H, bright != 0, c);
            // The colour is read before the marker is painted over the pixel; afterwards the
            // result would be the marker's own grey.
            if (i == my && j == mx)
                result = (byte255(c[0]) << 16) | (byte255(c[1]) << 8) | byte255(c[2]);
            const int dj = std::abs(j - mx), di = std::abs(i - my);
            // The marker is a 7 x 7 square, a dark ring around a light 5 x 5 centre, so it can be
            // seen on any field colour. Near a border the part outside the field is simply not
            // visited.
            if (dj < 4 && di < 4) {
                const float grey = (dj == 3 || di == 3) ? 0.1f : 0.9f;
                c[0] = c[1] = c[2] = grey;
            }
            row[j] = argb(byte255(c[0]), byte255(c[1]), byte255(c[2]));
        }
    }
    return result;
}

void MP_UI_FindStylePickerPosition(int width, int height, int colour, int bright, float* x, float* y)
{
    if (!x || !y)
        return;
    // Bytes are scaled by 1/256 while the picker multiplies by 255 and truncates, so a colour
    // taken from the field seldom matches exactly. The search therefore looks for the smallest
    // difference, not for equality.
    const float target[3] = {static_cast<float>((colour >> 16) & 0xFF) / 256.0f,
                             static_cast<float>((colour >> 8) & 0xFF) / 256.0f,
                             static_cast<float>(colour & 0xFF) / 256.0f};
    float best = 100.0f;
    // The middle of the field is returned when the width or height is zero or less and no position
    // is tried.
    float bx = 0.5f, by = 0.5f;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            float c[3];
            styleColour(i, j, width, height, bright != 0, c);
            const float d = std::fabs(c[0] - target[0]) + std::fabs(c[1] - target[1]) + std::fabs(c[2] - target[2]);
            // The strict comparison makes the first of several equal positions win, in order of
            // rows from the top and then columns from the left.
            if (d < best) {
                best = d;
                bx = static_cast<float>(j) / static_cast<float>(width);
                by = static_cast<float>(i) / static_cast<float>(height);
            }
        }
    *x = bx;
    *y = by;
}
