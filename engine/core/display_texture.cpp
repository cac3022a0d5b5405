// Texture selector preview, the sequence player's frame and film strip, and the
// post-processing dock's radar with its empty state.

#include "engine/core/display_pictures_detail.h"
#include "engine/core/mp_display.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_tasks.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

using namespace mp_display_detail;

namespace {

// The record that the preview hands to its row tasks through the job word. Exactly one of data8
// and data16 is set, and the rows test data8 to pick the matching sampler. W is both the view's
// width and the row stride of dst, in pixels.
struct TextureJob {
    Fit fit;
    int W;
    int tw, th;
    const uint8_t* data8;   // 3 channels of 8 bits, or
    const uint16_t* data16; // RGB48
    int mode;
    ARGB32* dst;
};

// Bit 3 of x ^ y flips every 8 pixels in either direction, which makes 8 x 8 squares: (0, 0) and
// (8, 8) are dark, (8, 0) is light.
inline ARGB32 checker(int x, int y)
{
    return ((x ^ y) & 8) ? 0xFF4F4F4Fu : 0xFF2F2F2Fu;
}

} // namespace

// Draws one band of the fitted area. The band's indices count from the top of the fit, not of the
// view, because the caller splits f.ph() rows; f.y0 is added to reach the destination row.
void MP_UI_calcTexturePreviewRows(TaskFuncParams t)
{
    const auto& job = jobOf<TextureJob>(t);
    const Fit& f = job.fit;
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k) {
        const int y = f.y0 + static_cast<int>(k);
        // Dividing by ph + 1 keeps the source position below th on the last row: with th = 100 and
        // ph = 99, k = 98 gives 98. The columns below follow the same rule.
        const float ys = static_cast<float>(k) * static_cast<float>(job.th) / static_cast<float>(f.ph() + 1);
        ARGB32* out = job.dst + static_cast<ptrdiff_t>(y) * job.W;
        for (int x = f.x0; x < f.x1; ++x) {
            const float xs = static_cast<float>(x - f.x0) * static_cast<float>(job.tw) / static_cast<float>(f.pw() + 1);
            int r = 0, g = 0, b = 0;
            switch (job.mode) {
            // Mode 0 reads one filtered value and shows it as grey. The continue moves on to the
            // next x, so the second switch never sees this mode.
            case 0: {
                const int v = job.data8 ? MP_tex2D8intBilinearG(xs, ys, job.tw, job.th, job.data8)
                                        : MP_tex2D16intBilinearG(xs, ys, job.tw, job.th, job.data16);
                out[x] = argb(v >> 8, v >> 8, v >> 8);
                continue;
            }
            default:
                if (job.data8)
                    MP_tex2D8intNearestInt(xs, ys, job.tw, job.th, job.data8, &r, &g, &b);
                else
                    MP_tex2D16intNearestInt(xs, ys, job.tw, job.th, job.data16, &r, &g, &b);
                break;
            }
            switch (job.mode) {
            case 1:
                // 65279 is 0xFEFF, so the test holds when red and blue both have a high byte of
                // 255 and green is exactly 0. Such magenta pixels show the checkerboard, laid out
                // in view coordinates, instead of their colour.
                out[x] = (r > 65279 && g == 0 && b > 65279) ? checker(x, y) : argb(r >> 8, g >> 8, b >> 8);
                break;
            case 2:
                // Squeezes the range into its middle half: 0 becomes 32767 >> 9 = 63 and 65535
                // becomes 98302 >> 9 = 191.
                out[x] = argb((r + 0x7FFF) >> 9, (g + 0x7FFF) >> 9, (b + 0x7FFF) >> 9);
                break;
            default: {
                // Mode 3, as the caller turns away values outside 0 to 3. Shifting the sum of two
                // 16-bit values by 9 gives the high byte of their mean: 65535 + 65535 gives 255.
                const int v = (r + g) >> 9;
                out[x] = argb(v, v, v);
                break;
            }
            }
        }
    }
}

// Returns 0 with the destination untouched when the slot or a size cannot be used, and 1 once the
// whole view has been written. The destination must hold W * H pixels with no padding between
// rows.
int MP_UI_calcTexturePreview(int W, int H, ARGB32* destination, unsigned slot)
{
    if (!destination || slot > 1023u)
        return 0;
    const int index = static_cast<int>(slot);
    const unsigned char* data = MP_UI_GetTextureData(index);
    const int channels = MP_UI_GetTextureChannels(index);
    // Only the two layouts the samplers read: 3 bytes or 3 x 16 bits a pixel; any other
    // channel count would be read past the slot's pixels.
    if (!data || (channels != 3 && channels != 6))
        return 0;
    const int tw = MP_UI_GetTextureWidth(index);
    const int th = MP_UI_GetTextureHeight(index);
    if (tw < 1 || th < 1 || W < 1 || H < 1)
        return 0;
    MP_EngineLock lock;
    const Fit f = fitPicture(W, H, tw, th);
    const ARGB32 background = opaque(MP_UI_GetBackgroundColor());
    // The row tasks write only inside the fit, so the margins have to be painted here. With an
    // empty fit this call colours the whole view, and the test below can return 1 at once.
    fillMargins(destination, W, H, W, f, background);
    if (f.empty())
        return 1;
    const int mode = MP_UI_GetTextureExtra(index);
    if (mode < 0 || mode > 3) {
        // An unknown display mode draws no texture; the area shows the background
        // rather than whatever the picture held before.
        for (int y = f.y0; y < f.y1; ++y)
            for (int x = f.x0; x < f.x1; ++x)
                destination[static_cast<ptrdiff_t>(y) * W + x] = background;
        return 1;
    }
    TextureJob job;
    job.fit = f;
    job.W = W;
    job.tw = tw;
    job.th = th;
    job.data8 = channels == 3 ? reinterpret_cast<const uint8_t*>(data) : nullptr;
    job.data16 = channels == 3 ? nullptr : reinterpret_cast<const uint16_t*>(data);
    job.mode = mode;
    job.dst = destination;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    MP_RunBands(MP_UI_calcTexturePreviewRows, t, f.ph(), MP_UI_GetIdealThreadCount());
    // The tasks read job, a local, through a raw pointer, so they must finish before this method
    // returns.
    MP_WaitAllTasks();
    return 1;
}

// ---------------------------------------------------------------- sequence frame

namespace {

// Input of the frame's row tasks. The pictures a and b hold three values a pixel, the weights and
// edits one. d is the share of b and e the strength, both in 256ths. columns points into a vector
// owned by the caller of the tasks, so it must outlive them.
struct SequenceJob {
    int w, h, W, H;
    const uint16_t *a, *b;
    const uint16_t *weightsA, *weightsB;
    const int16_t *editsA, *editsB;
    const int* columns;
    int d, e;
    int type;
    int checker[3]; // checker colour per channel on the 16-bit scale (the light squares)
    ARGB32* dst;
};

// Blends two 16-bit weights and drops to an 8-bit scale in one shift: d = 128 with weights 0 and
// 65535 gives 8388480 >> 16 = 127.
inline int faded(int d, int wa, int wb) { return (d * wb + (256 - d) * wa) >> 16; }

} // namespace

void MP_UI_calcSequenceFrameRows(TaskFuncParams t)
{
    const auto& job = jobOf<SequenceJob>(t);
    const float fh = static_cast<float>(job.h);
    const int half = job.W >> 1;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        // Picks the nearest source row above; the clamp keeps a rounded-up product from reaching
        // row h.
        const int sy = clampInt(truncInt(fh * (static_cast<float>(y) / static_cast<float>(job.H))), 0, job.h - 1);
        const size_t rowBase = static_cast<size_t>(sy) * static_cast<size_t>(job.w);
        ARGB32* out = job.dst + static_cast<ptrdiff_t>(y) * job.W;
        for (int x = 0; x < job.W; ++x) {
            const size_t i = rowBase + static_cast<size_t>(job.columns[x]);
            // Edits are signed and count double, so they span the whole weight range: 32767 raises
            // a zero weight to 65534, and -32768 cancels any weight. Only the lower end is clamped
            // afterwards, so a raised weight can pass 65535 and q can pass 255.
            int wa = job.weightsA[i] + 2 * job.editsA[i];
            int wb = job.weightsB[i] + 2 * job.editsB[i];
            wa = wa < 0 ? 0 : wa;
            wb = wb < 0 ? 0 : wb;
            const int q = faded(job.d, wa, wb);
            const uint16_t* pa = job.a + i * 3;
            const uint16_t* pb = job.b + i * 3;
            // Type 0 shows the checkerboard everywhere, type 1 nowhere, and type 2 only left of
            // the middle column.
            const bool checkered = job.type == 0 || (job.type == 2 && x < half);
            int bytes[3];
            for (int c = 0; c < 3; ++c) {
                const int64_t col = ((256 - job.d) * static_cast<int64_t>(pa[c]) + job.d * static_cast<int64_t>(pb[c])) >> 8;
                int64_t sum;
                if (checkered) {
                    // The dark squares take half the light colour, in 8 x 8 blocks of view pixels.
                    const int64_t bg = ((x ^ static_cast<int>(y)) & 8) ? job.checker[c] / 2 : job.checker[c];
                    // Lays the picture over the checkerboard with q as its opacity in 256ths, so a
                    // weight of 0 shows the board alone.
                    const int64_t m = ((256 - q) * bg + q * col) >> 8;
                    sum = (256 - job.e) * col + job.e * m;
                } else {
                    // Without the board the weight scales brightness by one and a half times q: q
                    // = 0 gives black, q = 171 gives k = 256 and leaves the colour as it is, and
                    // higher weights brighten it.
                    const int64_t k = (static_cast<int64_t>(q) * 3) >> 1;
                    sum = (256 - job.e) * col + job.e * ((k * col) >> 8);
                }
                // The sum is a 16-bit colour times 256, so shifting by 16 leaves a byte.
                // Brightened pixels can exceed that range and saturate at 255; argb clamps
                // negative values to 0.
                bytes[c] = sum >= (int64_t(1) << 24) ? 255 : static_cast<int>(sum >> 16);
            }
            out[x] = argb(bytes[0], bytes[1], bytes[2]);
        }
    }
}

// Draws the fade between two weighted pictures of w x h into a W x H view without row padding. A
// null pointer is reported as an error, while an unusable size or display type returns success and
// leaves the destination as it was.
int MP_UI_calcSequenceFrame(int w, int h, const uint16_t* pictureA, const uint16_t* weightsA,
                            const int16_t* editsA, const uint16_t* pictureB, const uint16_t* weightsB,
                            const int16_t* editsB, int W, int H, ARGB32* destination, float fade, float strength,
                            int displayType, int smoothFade)
{
    if (!pictureA || !weightsA || !editsA || !pictureB || !weightsB || !editsB || !destination)
        return MP_ZEROPOINTER;
    if (w < 1 || h < 1 || W < 1 || H < 1 || displayType < 0 || displayType > 2)
        return MP_SUCCESS;
    // Without smooth fading the view jumps from A to B at 0.5.
    if (smoothFade != 1)
        fade = fade < 0.5f ? 0.0f : 1.0f;
    // A NaN fails both comparisons and passes through here and in the next line; truncInt later
    // turns it into 0.
    fade = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
    strength = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    std::vector<int> columns;
    try {
        columns.resize(static_cast<size_t>(W));
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }
    const float scale = static_cast<float>(w) / static_cast<float>(W);
    // The source column of each view column is worked out once and shared by all rows. With w =
    // 300 and W = 100, x = 99 reads column 297.
    for (int x = 0; x < W; ++x)
        columns[static_cast<size_t>(x)] = clampInt(truncInt(scale * static_cast<float>(x)), 0, w - 1);
    MP_EngineLock lock;
    SequenceJob job;
    job.w = w, job.h = h, job.W = W, job.H = H;
    job.a = pictureA, job.b = pictureB;
    job.weightsA = weightsA, job.weightsB = weightsB;
    job.editsA = editsA, job.editsB = editsB;
    job.columns = columns.data();
    // A fade of 1 gives 256, which removes A completely. Strength is scaled by 255 instead, so
    // even at 1 a 256th of the unweighted colour stays in the sum.
    job.d = truncInt(fade * 256.0f);
    job.e = truncInt(strength * 255.0f);
    job.type = displayType;
    const int bg = MP_UI_GetBackgroundColor();
    for (int c = 0; c < 3; ++c)
        job.checker[c] = ((bg >> (16 - 8 * c)) & 0xFE) << 8;
    job.dst = destination;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    MP_RunBands(MP_UI_calcSequenceFrameRows, t, H, MP_UI_GetIdealThreadCount());
    // Both job and columns are locals that the tasks read, so the wait must come before the
    // return.
    MP_WaitAllTasks();
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- film strip

int MP_UI_calcSequenceFrames(int w, int h, int W, int H, int n, const uint16_t* const* pictures,
                             ARGB32* destination, int blend)
{
    if (!destination)
        return MP_ZEROPOINTER;
    if (W < 1 || H < 1)
        return MP_SUCCESS;
    MP_EngineLock lock;
    const size_t stripElems = static_cast<size_t>(W) * static_cast<size_t>(H) * 3;
    uint16_t* strip = static_cast<uint16_t*>(std::malloc(stripElems * sizeof(uint16_t)));
    if (!strip)
        return MP_OUTOFMEMORY;
    // This grey stays visible wherever no thumbnail is drawn, such as at a null picture or when
    // there are no pictures at all.
    for (size_t i = 0; i < stripElems; ++i)
        strip[i] = 0x2E00;

    // A thumbnail keeps the exposure's aspect; at least one column wide.
    int tw = (w > 0 && h > 0) ? truncInt(static_cast<float>(H) * static_cast<float>(w) / static_cast<float>(h)) : 0;
    const bool drawThumbs = pictures && n > 0 && w > 0 && h > 0;
    if (tw < 1)
        tw = 1;
    uint16_t* thumbA = nullptr;
    uint16_t* thumbB = nullptr;
    if (drawThumbs) {
        const size_t thumbElems = static_cast<size_t>(tw) * static_cast<size_t>(H) * 3;
        thumbA = static_cast<uint16_t*>(std::malloc(thumbElems * sizeof(uint16_t)));
        thumbB = static_cast<uint16_t*>(std::malloc(thumbElems * sizeof(uint16_t)));
        if (!thumbA || !thumbB) {
            std::free(thumbA);
            std::free(thumbB);
            std::free(strip);
            return MP_OUTOFMEMORY;
        }
    }
    // Scales one picture to the thumbnail size. False means the entry is null, and the caller then
    // leaves that place on the strip grey.
    auto resample = [&](int index, uint16_t* thumb) {
        const uint16_t* src = pictures[index];
        if (!src)
            return false;
        MP_UI_zoomPreviewPictureMT(static_cast<float>(tw), static_cast<float>(H), static_cast<float>(tw),
                                   static_cast<float>(w), static_cast<float>(h), 0.0f, 0.0f, static_cast<float>(w),
                                   static_cast<float>(h), src, thumb);
        return true;
    };
    if (drawThumbs) {
        // As many whole thumbnails as fit, but at least one; a single one wider than the strip is
        // cropped by the column test below.
        const int m = W / tw > 1 ? W / tw : 1;
        for (int i = 0; i < m; ++i) {
            const int denom = m - 1 > 1 ? m - 1 : 1;
            // Spreads the leftover width so that the first thumbnail starts at 0 and the last ends
            // at W. W = 1000 and tw = 300 give three, at 0, 350 and 700. The 64-bit product avoids
            // overflow, and denom is at least 1 for a lone thumbnail.
            const int t = static_cast<int>(static_cast<int64_t>(W - tw) * i / denom);
            int f = 0;
            if (!blend) {
                // The thumbnail's left edge selects the picture: n = 10, t = 350 and W = 1000 give
                // picture 3.
                const int k = clampInt(truncInt(static_cast<float>(n) * static_cast<float>(t) / static_cast<float>(W)), 0, n - 1);
                if (!resample(k, thumbA))
                    continue;
            } else {
                // Blending works on the n - 1 gaps between pictures. With n = 10, t = 350 and W =
                // 1000, u is 3.15, so picture 3 is mixed with picture 4 at f = 38 of 256.
                const float u = static_cast<float>(n - 1 > 1 ? n - 1 : 1) * static_cast<float>(t) / static_cast<float>(W);
                const int k = clampInt(truncInt(u), 0, n - 1);
                const int k1 = k + 1 > n - 1 ? n - 1 : k + 1;
                f = clampInt(truncInt((u - static_cast<float>(k)) * 256.0f), 0, 256);
                if (!resample(k, thumbA) || !resample(k1, thumbB))
                    continue;
            }
            for (int y = 0; y < H; ++y) {
                const uint16_t* a = thumbA + static_cast<size_t>(y) * tw * 3;
                const uint16_t* b = thumbB ? thumbB + static_cast<size_t>(y) * tw * 3 : nullptr;
                uint16_t* s = strip + static_cast<size_t>(y) * W * 3;
                for (int x = 0; x < tw; ++x) {
                    const int sx = t + x;
                    if (sx < 0 || sx >= W)
                        continue;
                    for (int c = 0; c < 3; ++c) {
                        const int v = blend ? ((f * b[x * 3 + c] + (256 - f) * a[x * 3 + c]) >> 8) : a[x * 3 + c];
                        s[static_cast<size_t>(sx) * 3 + c] = static_cast<uint16_t>(v);
                    }
                }
            }
        }
    }
    // Perforations: the 7 rows at the top and, mirrored, at the bottom.
    for (int r = 0; r < 7; ++r) {
        // On a strip lower than 7 rows some of these rows fall outside and are skipped.
        for (int y : {r, H - 1 - r}) {
            if (y < 0 || y >= H)
                continue;
            uint16_t* s = strip + static_cast<size_t>(y) * W * 3;
            for (int x = 0; x < W; ++x) {
                // Holes are 4 columns wide and 3 rows high, repeated every 8 columns. Their pixels
                // are left alone, so the thumbnail shows through while the rest of the edge turns
                // grey.
                const bool hole = r >= 3 && r <= 5 && (x & 7) >= 2 && (x & 7) <= 5;
                if (!hole)
                    s[x * 3] = s[x * 3 + 1] = s[x * 3 + 2] = 0x2E00;
            }
        }
    }
    MP_UI_ConvertRGB48ToARGB32(W, H, strip, destination);
    std::free(thumbA);
    std::free(thumbB);
    std::free(strip);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- radar

namespace {

// (pixel >> 1) + (line >> 1) per channel.
inline ARGB32 mixLine(ARGB32 px, int line)
{
    // Each half is at most 127, so the sum stays at or below 254 and cannot carry into the next
    // channel.
    const int r = (static_cast<int>((px >> 16) & 0xFF) >> 1) + (((line >> 16) & 0xFF) >> 1);
    const int g = (static_cast<int>((px >> 8) & 0xFF) >> 1) + (((line >> 8) & 0xFF) >> 1);
    const int b = (static_cast<int>(px & 0xFF) >> 1) + ((line & 0xFF) >> 1);
    return argb(r, g, b);
}

} // namespace

// Paints the empty state, with stride counted in pixels. The line sits at column W >> 1, the same
// column where MP_UI_calcLoupe divides its view.
int MP_UI_FillBackground(ARGB32* destination, int W, int H, int stride)
{
    if (!destination)
        return MP_ZEROPOINTER;
    const ARGB32 bg = opaque(MP_UI_GetBackgroundColor());
    fillAll(destination, W, H, stride, bg);
    if (W > 0) {
        const ARGB32 mid = mixLine(bg, MP_UI_GetLineColorShade(2));
        for (int y = 0; y < H; ++y)
            destination[static_cast<ptrdiff_t>(y) * stride + (W >> 1)] = mid;
    }
    return MP_SUCCESS;
}

// Copies a W x H cut-out at one source pixel per view pixel. The left half reads before; the right
// half reads after, or the difference in mode 1. Both halves use the same source position, so the
// picture runs on across the middle. A null picture or a position outside the source gives black.
int MP_UI_calcLoupe(ARGB32* destination, int W, int H, int stride, float x, float y, int w, int h,
                    const uint16_t* before, const uint16_t* after, int mode, int frame)
{
    if (!destination)
        return MP_ZEROPOINTER;
    if (W < 1 || H < 1)
        return MP_SUCCESS;
    // x and y are fractions of the picture's size and mark the centre of the cut-out: w = 4000, x
    // = 0.5 and W = 200 give left = 1900.
    int left = truncInt(static_cast<float>(w) * x - static_cast<float>(W) * 0.5f);
    int top = truncInt(static_cast<float>(h) * y - static_cast<float>(H) * 0.5f);
    left = left < 0 ? 0 : left;
    // This upper limit is applied last and wins when the picture is narrower than the view: w =
    // 100 and W = 160 give left = -60, so columns 60 to 159 show the picture and the others stay
    // black. Rows behave alike.
    left = left > w - W ? w - W : left;
    top = top < 0 ? 0 : top;
    top = top > h - H ? h - H : top;
    const int half = W >> 1;
    const int shade2 = MP_UI_GetLineColorShade(2);
    const ARGB32 shade3 = opaque(MP_UI_GetLineColorShade(3));
    for (int row = 0; row < H; ++row) {
        ARGB32* out = destination + static_cast<ptrdiff_t>(row) * stride;
        const int sy = top + row;
        const bool rowInside = sy >= 0 && sy < h;
        for (int col = 0; col < W; ++col) {
            const int sx = left + col;
            int c[3] = {0, 0, 0};
            if (rowInside && sx >= 0 && sx < w) {
                const size_t i = (static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 3;
                if (col < half) {
                    if (before)
                        c[0] = before[i] >> 8, c[1] = before[i + 1] >> 8, c[2] = before[i + 2] >> 8;
                } else if (mode == 1) {
                    if (before && after)
                        for (int k = 0; k < 3; ++k)
                            c[k] = clampInt(((after[i + k] - before[i + k]) >> 8) + 128, 0, 255);
                } else if (after) {
                    c[0] = after[i] >> 8, c[1] = after[i + 1] >> 8, c[2] = after[i + 2] >> 8;
                }
            }
            // A dark edge: the outer columns and rows halved, the corners twice. A
            // one-pixel-wide or -high radar halves its single column or row once.
            const int halvings = (col == 0) + (col == W - 1 && W > 1) + (row == 0) + (row == H - 1 && H > 1);
            // Two halvings in a corner take 200 down to 50.
            for (int k = 0; k < 3; ++k)
                c[k] >>= halvings;
            ARGB32 px = argb(c[0], c[1], c[2]);
            if (col == half)
                px = mixLine(px, shade2);
            // Dashes of 4 pixels on and 4 off along a border 3 pixels deep. They are set last and
            // so cover the darkened edge and the middle line.
            if (frame && (col < 3 || col >= W - 3 || row < 3 || row > H - 4) && ((col + row) & 4) == 0)
                px = shade3;
            out[col] = px;
        }
    }
    return MP_SUCCESS;
}
