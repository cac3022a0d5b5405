// Threshold bitmaps: four brightness levels cut at the 17, 50 and 83 % points of the
// picture's own luminance distribution, their box smoothing and their match scores.

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/align_internal.h"
#include "engine/operators/hdr/mp_align.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace mp_align {

// Casting NaN or a float outside the int range is undefined in C++, so those inputs are settled
// before the cast: NaN gives 0, 2147483520 (the largest float below 2^31) and above give the
// largest int, and -2^31 or less gives the smallest. The rest is cut toward zero, so -2.9 gives
// -2.
int truncToInt(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// Works in two passes: a sparse sample of the picture fixes the three thresholds, then every pixel
// is looked up in a level table built from them. t is pure working storage, overwritten by each
// call, so it carries nothing from one picture to the next. low, mid and high may be null.
void calcMTB(MTBTables& t, const uint16_t* picture, uint8_t* bitmap, int w, int h, float* low, float* mid,
             float* high)
{
    // With nothing to measure the thresholds become 0 and the bitmap is not written, so it keeps
    // its old content.
    if (!picture || !bitmap || w <= 0 || h <= 0) {
        if (low)
            *low = 0.0f;
        if (mid)
            *mid = 0.0f;
        if (high)
            *high = 0.0f;
        return;
    }
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    // Weights get 14 fractional bits and the sum is shifted by 16, which turns a 16-bit luminance
    // into a 14-bit bin: white under weights adding up to 16384 gives 65535 * 16384 >> 16 = 16383.
    const int64_t wr = static_cast<int64_t>(truncToInt(lr * 16384.0f));
    const int64_t wg = static_cast<int64_t>(truncToInt(lg * 16384.0f));
    const int64_t wb = static_cast<int64_t>(truncToInt(lb * 16384.0f));
    // With the normalised weights the bin stays in 0..16383; the clamp only guards
    // against weights a caller set outside that range.
    auto bin = [&](const uint16_t* p) {
        const int64_t v = (wr * p[0] + wg * p[1] + wb * p[2]) >> 16;
        return static_cast<int>(v < 0 ? 0 : (v > LUMINANCE_BINS - 1 ? LUMINANCE_BINS - 1 : v));
    };

    std::memset(t.histogram, 0, sizeof(t.histogram));
    // The histogram reads a grid, not the whole picture. A width of 4000 gives a step of 10 and
    // 400 columns; widths below 800 keep step 1, so neither direction has more than 799 samples.
    const int sx = std::max(1, w / 400);
    const int sy = std::max(1, h / 400);
    int64_t n = 0;
    for (int y = 0; y < h; y += sy) {
        const uint16_t* row = picture + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; x += sx) {
            ++t.histogram[bin(row + static_cast<size_t>(x) * 3)];
            ++n;
        }
    }
    const int64_t c17 = n * 17 / 100;
    const int64_t c50 = n * 50 / 100;
    const int64_t c83 = n * 83 / 100;

    // The histogram becomes cumulative while it is walked; each boundary search
    // resumes at the bin where the previous one stopped, and bin 16383 is never examined.
    int i = 0;
    auto walk = [&](int64_t cut) {
        while (i < LUMINANCE_BINS - 1) {
            if (static_cast<int64_t>(t.histogram[i]) > cut)
                return i;
            t.histogram[i + 1] += t.histogram[i];
            ++i;
        }
        return LUMINANCE_BINS - 1;
    };
    // The cuts must be searched in rising order, since the walk never goes back. The bin it stops
    // on is tested again for the next cut, so one heavy bin can serve several: a picture of one
    // brightness gives three equal thresholds, and each of its pixels gets level 3.
    const int t17 = walk(c17);
    const int t50 = walk(c50);
    const int t83 = walk(c83);

    const float inv = static_cast<float>(1.0 / 16383.0);
    const float f17 = static_cast<float>(t17) * inv;
    const float f50 = static_cast<float>(t50) * inv;
    const float f83 = static_cast<float>(t83) * inv;
    if (low)
        *low = f17;
    if (mid)
        *mid = f50;
    if (high)
        *high = f83;

    // Back to table positions from the rounded fractions, with the product kept exact
    // (a float product would round back up): one below the boundary bin where the
    // fraction rounded down, as for bin 1.
    auto position = [](float f) { return static_cast<int>(static_cast<double>(f) * 16383.0); };
    const int b17 = position(f17);
    const int b50 = position(f50);
    const int b83 = position(f83);
    // Level 3 is the default, so just the three ranges below b83 need filling. A boundary bin
    // belongs to the level above it: with b17 = 4000, bin 3999 is level 0 and bin 4000 is level 1.
    std::memset(t.level, 3, sizeof(t.level));
    auto fill = [&](int from, int to, uint8_t level) {
        from = std::clamp(from, 0, LUMINANCE_BINS);
        to = std::clamp(to, 0, LUMINANCE_BINS);
        // Equal thresholds make an empty range. The test also keeps a negative length from turning
        // into a huge size_t.
        if (to > from)
            std::memset(t.level + from, level, static_cast<size_t>(to - from));
    };
    fill(0, b17, 0);
    fill(b17, b50, 1);
    fill(b50, b83, 2);

    const size_t count = static_cast<size_t>(w) * h;
    size_t k = 0;
    const uint16_t* p = picture;
    for (; k + 4 <= count; k += 4, p += 12) {
        bitmap[k] = t.level[bin(p)];
        bitmap[k + 1] = t.level[bin(p + 3)];
        bitmap[k + 2] = t.level[bin(p + 6)];
        bitmap[k + 3] = t.level[bin(p + 9)];
    }
    for (; k < count; ++k, p += 3)
        bitmap[k] = t.level[bin(p)];
}

// Must succeed before buildBitmap or score is called, because it sets the size, the tables and the
// buffers they use. master and picture are only tested for null here, while reference is kept as a
// bare pointer and has to outlive the frame. A null reference is answered as a lack of memory.
MP_Result Frame::open(MP_AlignWorkspace* work, const uint16_t* master, const uint16_t* picture, int w, int h,
                      const uint8_t* reference)
{
    if (!master || !picture)
        return MP_ZEROPOINTER;
    if (!reference)
        return MP_OUTOFMEMORY;
    // An empty picture carries nothing to align on.
    if (w <= 0 || h <= 0)
        return MP_NOINFORMATION;
    m_w = w;
    m_h = h;
    m_reference = reference;
    pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    m_tables.reset(new (std::nothrow) MTBTables);
    if (!m_tables)
        return MP_OUTOFMEMORY;
    // The caller's workspace is cut into three: bitmap, scratch and a 16-bit RGB picture, together
    // 8 bytes a pixel. For 1000 x 1000 they start at 0, 1000000 and 2000000 and end at 8000000.
    // The frame does not own this block; only the tables are still allocated.
    if (work) {
        bitmap = work;
        scratch = work + pixels;
        moved = reinterpret_cast<uint16_t*>(work + 2 * pixels);
        return MP_SUCCESS;
    }
    m_ownBitmap.reset(new (std::nothrow) uint8_t[pixels]);
    m_ownScratch.reset(new (std::nothrow) uint8_t[pixels]);
    m_ownMoved.reset(new (std::nothrow) uint16_t[pixels * 3]);
    // The working pointers are set only once all three buffers exist. After a partial failure the
    // owning members still release what was obtained.
    if (!m_ownBitmap || !m_ownScratch || !m_ownMoved)
        return MP_OUTOFMEMORY;
    bitmap = m_ownBitmap.get();
    scratch = m_ownScratch.get();
    moved = m_ownMoved.get();
    return MP_SUCCESS;
}

// The thresholds handed back describe the picture before smoothing. scratch is overwritten on the
// way, so nothing may be kept there across this call.
void Frame::buildBitmap(const uint16_t* source, float* low, float* mid, float* high)
{
    calcMTB(*m_tables, source, bitmap, m_w, m_h, low, mid, high);
    MP_SmoothMTB(2, m_w, m_h, bitmap, scratch);
}

// Compares whatever bitmap holds now, so buildBitmap has to run first for the picture being
// judged.
float Frame::score() const { return MP_calcMTBMatchSampled(m_reference, bitmap, m_w, m_h); }

// A new position must both beat the old score by more than the minimum gain and reach the minimum
// score by itself; a gain of exactly the minimum is refused.
bool accepted(float before, float after) { return before + g_AlignMinGain < after && after >= g_AlignMinScore; }

} // namespace mp_align

using namespace mp_align;

void MP_calcMTB(const uint16_t* picture, uint8_t* bitmap, int w, int h, float* low, float* mid, float* high)
{
    std::unique_ptr<MTBTables> tables(new (std::nothrow) MTBTables);
    if (!tables) {
        // Without its tables the bitmap cannot be built; report it the way a picture
        // without information is reported, so no caller aligns on it.
        if (bitmap && w > 0 && h > 0)
            std::memset(bitmap, 3, static_cast<size_t>(w) * h);
        if (low)
            *low = 0.0f;
        if (mid)
            *mid = 0.0f;
        if (high)
            *high = 0.0f;
        return;
    }
    calcMTB(*tables, picture, bitmap, w, h, low, mid, high);
}

void MP_CreateMTB(const uint16_t* picture, uint8_t* bitmap, int w, int h, float* low, float* mid, float* high)
{
    MP_calcMTB(picture, bitmap, w, h, low, mid, high);
}

// For radius 2 both roads give the same bytes, as the general blur then divides by exactly 4 and
// repeats edges the same way. The choice is one of speed.
void MP_SmoothMTB(int radius, int w, int h, uint8_t* bitmap, uint8_t* scratch)
{
    if (radius == 2 && w > 4 && h > 4)
        MP_SmoothMTB5(w, h, bitmap, scratch);
    else
        MP_BoxBlurMTB(radius, w, h, bitmap, scratch);
}

// Each pass slides a window of 2r samples, adding the one that enters and subtracting the one that
// leaves, so the cost does not grow with r. The first pass writes scratch and the second reads it
// back into bitmap, so neither overwrites its own input.
void MP_BoxBlurMTB(int r, int w, int h, uint8_t* bitmap, uint8_t* scratch)
{
    if (r <= 0 || !bitmap || !scratch || w <= 0 || h <= 0)
        return;
    if (r >= w)
        r = w - 1;
    if (r <= 0)
        return; // a one-pixel-wide bitmap stays as it is
    // The factor 1 / (2r) with 20 fractional bits, rounded down; for r = 2 it is 262144, exactly a
    // quarter.
    const int64_t k = (int64_t{1} << 20) / (2 * r);

    // Horizontal pass: window of r - 1 samples before x and r after it, edges repeated.
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = bitmap + static_cast<size_t>(y) * w;
        uint8_t* dst = scratch + static_cast<size_t>(y) * w;
        // This is the window of the imaginary column -1, so that the loop can treat column 0 like
        // the rest. For r = 2 and a row 0 3 3 3 it starts at 3, becomes 6 at x = 0 and stores 6 /
        // 4 = 1.
        int64_t s = static_cast<int64_t>(r + 1) * src[0];
        for (int i = 1; i <= r - 1; ++i)
            s += src[std::min(i, w - 1)];
        for (int x = 0; x < w; ++x) {
            s += src[std::min(x + r, w - 1)];
            s -= src[std::max(x - r, 0)];
            dst[x] = static_cast<uint8_t>((k * s) >> 20);
        }
    }

    // Vertical pass with one running sum a column; full-width sums stay exact for
    // every radius.
    std::unique_ptr<int32_t[]> sums(new (std::nothrow) int32_t[static_cast<size_t>(w)]);
    // Without the column sums the bitmap keeps its unsmoothed levels, though scratch has already
    // been overwritten.
    if (!sums)
        return;
    auto row = [&](int y) { return scratch + static_cast<size_t>(std::clamp(y, 0, h - 1)) * w; };
    {
        const uint8_t* first = row(0);
        for (int x = 0; x < w; ++x)
            sums[x] = (r + 1) * first[x];
        for (int i = 1; i <= r - 1; ++i) {
            const uint8_t* ri = row(i);
            for (int x = 0; x < w; ++x)
                sums[x] += ri[x];
        }
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* enter = row(y + r);
        const uint8_t* leave = row(y - r);
        uint8_t* dst = bitmap + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            sums[x] += enter[x] - leave[x];
            dst[x] = static_cast<uint8_t>((k * sums[x]) >> 20);
        }
    }
}

void MP_SmoothMTB5(int w, int h, uint8_t* bitmap, uint8_t* scratch)
{
    if (!bitmap || !scratch)
        return;
    // The fixed edge formulas below need a few distinct columns, so tiny bitmaps take the general
    // blur.
    if (w <= 4 || h <= 4) {
        MP_BoxBlurMTB(2, w, h, bitmap, scratch);
        return;
    }
    // Horizontal: mean of columns x - 1 .. x + 2, edges repeated.
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = bitmap + static_cast<size_t>(y) * w;
        uint8_t* d = scratch + static_cast<size_t>(y) * w;
        d[0] = static_cast<uint8_t>((s[0] + s[0] + s[1] + s[2]) >> 2);
        for (int x = 1; x < w - 2; ++x)
            d[x] = static_cast<uint8_t>((s[x - 1] + s[x] + s[x + 1] + s[x + 2]) >> 2);
        d[w - 2] = static_cast<uint8_t>((s[w - 3] + s[w - 2] + s[w - 1] + s[w - 1]) >> 2);
        d[w - 1] = static_cast<uint8_t>((s[w - 2] + s[w - 1] + s[w - 1] + s[w - 1]) >> 2);
    }
    // Vertical: four packed columns a word. Each byte sum is at most 12, so no carry
    // crosses into the next byte and the shifted word only needs the low six bits.
    const int words = w / 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* r0 = scratch + static_cast<size_t>(std::max(y - 1, 0)) * w;
        const uint8_t* r1 = scratch + static_cast<size_t>(y) * w;
        const uint8_t* r2 = scratch + static_cast<size_t>(std::min(y + 1, h - 1)) * w;
        const uint8_t* r3 = scratch + static_cast<size_t>(std::min(y + 2, h - 1)) * w;
        uint8_t* d = bitmap + static_cast<size_t>(y) * w;
        for (int i = 0; i < words; ++i) {
            uint32_t a, b, c, e;
            std::memcpy(&a, r0 + 4 * i, 4);
            std::memcpy(&b, r1 + 4 * i, 4);
            std::memcpy(&c, r2 + 4 * i, 4);
            std::memcpy(&e, r3 + 4 * i, 4);
            // The shift pushes the low two bits of each byte into the top of its neighbour, and
            // the mask removes them. Sums 5 and 6 packed as 0x0605 give 0x0181, and after masking
            // 0x0101, which is 5 / 4 and 6 / 4.
            const uint32_t v = ((a + b + c + e) >> 2) & 0x3f3f3f3fu;
            std::memcpy(d + 4 * i, &v, 4);
        }
        for (int x = 4 * words; x < w; ++x)
            d[x] = static_cast<uint8_t>((r0[x] + r1[x] + r2[x] + r3[x]) >> 2);
    }
}

// Looks at one pixel in sixteen and divides by a sixteenth of the area, which is the number of
// points visited when both sides are multiples of 4: at 400 x 400, 9000 equal points out of 10000
// score 0.9.
float MP_calcMTBMatchSampled(const uint8_t* a, const uint8_t* b, int w, int h)
{
    if (!a || !b || w <= 0 || h <= 0)
        return 0.0f;
    int64_t count = 0;
    for (int y = 0; y < h; y += 4) {
        const uint8_t* ra = a + static_cast<size_t>(y) * w;
        const uint8_t* rb = b + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; x += 4)
            count += ra[x] == rb[x];
    }
    return static_cast<float>(count) / (static_cast<float>(static_cast<int64_t>(w) * h) * 0.0625f);
}

float MP_calcMTBMatch(const uint8_t* a, const uint8_t* b, int w, int h)
{
    if (!a || !b || w <= 0 || h <= 0)
        return 0.0f;
    const size_t n = static_cast<size_t>(w) * h;
    int64_t count = 0;
    for (size_t i = 0; i < n; ++i)
        count += a[i] == b[i];
    return static_cast<float>(count) / static_cast<float>(static_cast<int64_t>(n));
}

// Both buffers are overwritten: bitmap ends up holding the smoothed levels of picture. The
// reference is compared as it comes, over all pixels and not the sparse grid.
float MP_CompareMTB(const uint8_t* reference, uint8_t* scratch, uint8_t* bitmap, const uint16_t* picture, int w,
                    int h)
{
    MP_calcMTB(picture, bitmap, w, h, nullptr, nullptr, nullptr);
    if (w > 4 && h > 4)
        MP_SmoothMTB5(w, h, bitmap, scratch);
    else
        MP_BoxBlurMTB(2, w, h, bitmap, scratch);
    return MP_calcMTBMatch(reference, bitmap, w, h);
}
