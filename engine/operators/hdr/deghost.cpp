// Deghosting: deghost bitmaps and the block comparison that paints negative weight.

#include "engine/operators/hdr/mp_deghost.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_types.h"
#include "engine/operators/hdr/mp_weightmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Finds where a picture disagrees with a reference and lowers its weight there. Both are compared
// as bitmaps of three classes: dark, bright, and excluded for values too near the middle to
// decide. MP_calcDeGhostWeightMap builds the picture's bitmap in a scratch buffer, either from one
// pair of thresholds for the whole picture or from a neighbourhood around each pixel, and passes
// it with the ready-made reference bitmap to MP_calcDeGhostBlocks. That pass goes from large
// blocks to small, paints a negative dab on each block that differs enough, and overwrites the
// scratch bitmap as it goes.
constexpr uint8_t kDark = 0;
constexpr uint8_t kBright = 1;
constexpr uint8_t kExcluded = 2;
constexpr int kBins = 16384;
// Ordered coarse to fine, because a block that is painted hides its pixels from the later, smaller
// sizes. The clamp of levels to 9 in MP_calcDeGhostBlocks matches the length of this table.
constexpr int kBlockSizes[9] = {16, 14, 12, 10, 8, 6, 4, 2, 1};

// Luminance weights in 2.14 fixed point (the weights are normalised to sum 1).
struct FixedWeights {
    int32_t r, g, b;
};

// Scales each weight by 16384 and truncates, so 0.25 becomes 4096. The clamp to 0..16384 keeps the
// conversion to int32_t in range for odd settings.
FixedWeights fixedWeights()
{
    float r, g, b;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    auto fix = [](float v) {
        v *= 16384.0f;
        return v > 0.0f ? static_cast<int32_t>(v < 16384.0f ? v : 16384.0f) : 0; // NaN and negatives -> 0
    };
    return {fix(r), fix(g), fix(b)};
}

// A setting outside 0..3 falls back to method 0, the weighted luminance.
int localMethod()
{
    const int method = MP_UI_GetDeGhostLocalMethod();
    return method >= 0 && method <= 3 ? method : 0;
}

// Per-pixel value 0..255 of the local builder.
inline int localValue(const uint16_t* p, int method, const FixedWeights& fw)
{
    // Each case shifts its 16-bit input down to 8 bits. In method 1 the weights sum to 4, so white
    // gives 262140 >> 10 = 255; in the default case 14 fraction bits and 8 value bits go, and the
    // result is capped in case the fixed weights sum to more than 16384.
    switch (method) {
    case 1:
        return (p[0] + 2 * p[1] + p[2]) >> 10;
    case 2:
        return std::max(p[0], std::max(p[1], p[2])) >> 8;
    case 3:
        return (std::max(p[0], std::max(p[1], p[2])) - std::min(p[0], std::min(p[1], p[2]))) >> 8;
    default: {
        const int v = static_cast<int>((p[0] * static_cast<int64_t>(fw.r) + p[1] * static_cast<int64_t>(fw.g) +
                                        p[2] * static_cast<int64_t>(fw.b)) >>
                                       22);
        return v > 255 ? 255 : v;
    }
    }
}

} // namespace

// Takes the thresholds from the 45% and 55% points of a sampled luminance histogram, then
// classifies every pixel. With unusable input the bitmap is left untouched and the thresholds are
// reported as 0 and 1.
void MP_calcDeGhostMTB(const uint16_t* source, uint8_t* bitmap, int width, int height, float* lower, float* upper)
{
    float lo = 0.0f, hi = 1.0f;
    if (source && bitmap && width > 0 && height > 0) {
        const FixedWeights fw = fixedWeights();
        auto bin = [&](const uint16_t* p) {
            const int64_t v = (p[0] * static_cast<int64_t>(fw.r) + p[1] * static_cast<int64_t>(fw.g) +
                               p[2] * static_cast<int64_t>(fw.b)) >>
                              16;
            // White gives 65535 × 16384 >> 16 = 16383, the last bin; the cap guards the histogram
            // and table index if the weights sum to slightly more.
            return static_cast<int>(v < kBins ? v : kBins - 1);
        };
        // About 400 × 400 samples whatever the size: every m-th column of every n-th row.
        const int m = std::max(1, width / 400);
        // The division rounds down, so a height of 799 still samples every row, while 4000 samples
        // every tenth.
        const int n = std::max(1, height / 400);
        std::vector<int64_t> histogram(kBins, 0);
        int64_t samples = 0;
        for (int y = 0; y < height; y += n) {
            const uint16_t* row = source + static_cast<size_t>(y) * width * 3;
            for (int x = 0; x < width; x += m, ++samples)
                ++histogram[bin(row + static_cast<size_t>(x) * 3)];
        }
        const int64_t target45 = samples * 45 / 100;
        const int64_t target55 = samples * 55 / 100;
        int64_t below = histogram[0]; // count of bins 0..i
        // Each condition holds at most once, at the bin just before the one whose running count
        // reaches the target. With 1000 samples, lo is the last bin with fewer than 450 samples at
        // or below it. If bin 0 alone reaches a target, that threshold keeps its default of 0 or
        // 1.
        for (int i = 0; i < kBins - 1; ++i) {
            const int64_t through = below + histogram[i + 1]; // count of bins 0..i+1
            if (below < target45 && through >= target45)
                lo = static_cast<float>(i) / 16383.0f;
            if (below < target55 && through >= target55)
                hi = static_cast<float>(i) / 16383.0f;
            below = through;
        }
        const int loBin = static_cast<int>(lo * 16383.0f);
        const int hiBin = static_cast<int>(hi * 16383.0f);
        std::vector<uint8_t> table(kBins);
        for (int i = 0; i < kBins; ++i)
            table[i] = i > hiBin ? kBright : (i < loBin ? kDark : kExcluded);
        const size_t pixels = static_cast<size_t>(width) * height;
        for (size_t i = 0; i < pixels; ++i)
            bitmap[i] = table[bin(source + i * 3)];
    }
    if (lower)
        *lower = lo;
    if (upper)
        *upper = hi;
}

// Classifies each pixel against the 45% and 55% points of its own diamond-shaped neighbourhood.
// The reported thresholds are constants, not measurements; they let the result pass the range test
// in MP_calcDeGhostWeightMap.
void MP_calcDeGhostMTBLocal(const uint16_t* source, uint8_t* bitmap, int width, int height, float* lower,
                            float* upper)
{
    if (lower)
        *lower = 0.45f;
    if (upper)
        *upper = 0.55f;
    if (!source || !bitmap || width <= 0 || height <= 0)
        return;
    const int method = localMethod();
    // A diamond of radius r holds 2r² + 2r + 1 values: 85, 61 or 41 for radius 6, 5 or 4. A radius
    // above 10 would exceed 255 values and could overflow the 8-bit counters.
    const int r = method == 1 ? 6 : (method == 2 ? 5 : 4);
    const FixedWeights fw = fixedWeights();
    const size_t pixels = static_cast<size_t>(width) * height;
    // Each value is computed once into a plane; without the plane, where it is needed.
    auto* plane = static_cast<uint8_t*>(std::malloc(pixels));
    if (plane)
        for (size_t i = 0; i < pixels; ++i)
            plane[i] = static_cast<uint8_t>(localValue(source + i * 3, method, fw));
    auto value = [&](size_t i) { return plane ? plane[i] : localValue(source + i * 3, method, fw); };

    // The largest diamond holds 85 values, so 8-bit counters suffice; after each pixel
    // only the bins it touched are cleared again.
    uint8_t histogram[256] = {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The diamond |dx| + |dy| <= r around (x, y), clipped to the picture.
            auto diamond = [&](auto&& visit) {
                for (int dy = -r; dy <= r; ++dy) {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= height)
                        continue;
                    const int reach = r - std::abs(dy);
                    const int x0 = std::max(x - reach, 0);
                    const int x1 = std::min(x + reach, width - 1);
                    const size_t base = static_cast<size_t>(yy) * width;
                    for (int xx = x0; xx <= x1; ++xx)
                        visit(value(base + xx));
                }
            };
            int q = 0;
            diamond([&](int v) {
                ++histogram[v];
                ++q;
            });
            // The ranks use the clipped count q, so borders work with fewer values. For a full
            // diamond of 41 they are 18 and 22, and lo and hi become the first bins whose running
            // count exceeds them.
            const int t45 = q * 45 / 100;
            const int t55 = q * 55 / 100;
            int bin = 0;
            int running = histogram[0];
            while (running <= t45 && bin < 255)
                running += histogram[++bin];
            const int lo = bin;
            while (running <= t55 && bin < 255)
                running += histogram[++bin];
            const int hi = bin;

            const size_t i = static_cast<size_t>(y) * width + x;
            const int v = value(i);
            uint8_t cls = kExcluded;
            // Values from lo to hi stay excluded, so a flat area, where lo equals hi, yields no
            // class. Method 0 also excludes near-black (8 or less) and near-white (248 or more)
            // values that would otherwise be classed.
            if (v < lo && (method != 0 || v > 8))
                cls = kDark;
            else if (v > hi && (method != 0 || v < 248))
                cls = kBright;
            bitmap[i] = cls;

            // Must visit exactly the values counted above, or stale counts would leak into the
            // next pixel.
            diamond([&](int v) { histogram[v] = 0; });
        }
    }
    std::free(plane);
}

// Seven levels end at 4 × 4 blocks; method 3 goes on to 2 × 2 and single pixels.
int MP_DeGhostLevelCount(int method) { return method == 3 ? 9 : 7; }

// Returns 1 if at least one block was painted, else 0. The bitmap is modified, so it has to be a
// buffer the caller can spare; the reference is only read.
int MP_calcDeGhostBlocks(int width, int height, int width2, int height2, uint8_t* bitmap, const uint8_t* reference,
                         int16_t* map, int16_t* map2, float strength, float minError, int levels)
{
    if (!bitmap || !reference || width <= 0 || height <= 0)
        return 0;
    levels = levels < 0 ? 0 : (levels > 9 ? 9 : levels);
    const bool panorama = MP_UI_GetDeGhostPanorama() == 1;
    const float k = MP_UI_GetPreviewScalingFactor();
    int result = 0;
    for (int level = 0; level < levels; ++level) {
        const int b = kBlockSizes[level];
        // The dab shrinks more slowly than the block: size 16 gives radius 66, size 8 about 38 and
        // size 4 about 22, so dabs reach well beyond their block.
        const float g = std::pow(static_cast<float>(b) / 16.0f, 0.8f);
        const float radius = g * 66.0f;
        for (int y0 = 0; y0 < height; y0 += b) {
            const int y1 = std::min(y0 + b, height);
            for (int x0 = 0; x0 < width; x0 += b) {
                const int x1 = std::min(x0 + b, width);
                int total = 0, mismatched = 0, excluded = 0;
                for (int y = y0; y < y1; ++y) {
                    const size_t row = static_cast<size_t>(y) * width;
                    for (int x = x0; x < x1; ++x) {
                        const uint8_t a = bitmap[row + x];
                        const uint8_t r = reference[row + x];
                        ++total;
                        if (a == kExcluded || r == kExcluded)
                            ++excluded;
                        else if (a != r)
                            ++mismatched;
                    }
                }
                if (total <= 0)
                    continue;
                // Excluded pixels stay in the total, so they dilute the mismatch share. In a 16 ×
                // 16 block, 166 excluded pixels (0.648) still pass the limit below and 167 (0.652)
                // do not.
                const float share = static_cast<float>(mismatched) / static_cast<float>(total);
                const float excludedShare = static_cast<float>(excluded) / static_cast<float>(total);
                if (!(share > minError && excludedShare < 0.65f))
                    continue;
                result = 1;
                // Smaller blocks inside count as excluded from now on: marked once.
                for (int y = y0; y < y1; ++y)
                    std::memset(bitmap + static_cast<size_t>(y) * width + x0, kExcluded, x1 - x0);
                // The fourth root lifts small shares: a quarter of the pixels differing already
                // gives about -0.71 at strength 1, and a full mismatch gives -1.
                const float dab = -std::sqrt(std::sqrt(share)) * strength;
                const int cx = x0 + b / 2;
                const int cy = y0 + b / 2;
                const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
                MP_PaintWeightBrushShape(MP_BRUSH_DISC, width, height, fx, fy, map, radius, dab);
                // A panorama joins at its left and right edges, so the dab is repeated one width
                // to either side and a disc crossing one edge continues at the other.
                if (panorama) {
                    MP_PaintWeightBrushShape(MP_BRUSH_DISC, width, height, fx + width, fy, map, radius, dab);
                    MP_PaintWeightBrushShape(MP_BRUSH_DISC, width, height, fx - width, fy, map, radius, dab);
                }
                // The second map gets the same dab with centre and radius divided by the preview
                // factor; the test on k also prevents a division by zero.
                if (map2 && k > 0.0f) {
                    const float sx = fx / k, sy = fy / k, sr = radius / k;
                    MP_PaintWeightBrushShape(MP_BRUSH_DISC, width2, height2, sx, sy, map2, sr, dab);
                    if (panorama) {
                        MP_PaintWeightBrushShape(MP_BRUSH_DISC, width2, height2, sx + width2, sy, map2, sr, dab);
                        MP_PaintWeightBrushShape(MP_BRUSH_DISC, width2, height2, sx - width2, sy, map2, sr, dab);
                    }
                }
            }
        }
    }
    return result;
}

// Returns what the block pass returns, 0 for unusable input or thresholds, or MP_OUTOFMEMORY if
// the scratch bitmap cannot be allocated. The reference must have the same size and class codes as
// the bitmap built here.
int MP_calcDeGhostWeightMap(int width, int height, int width2, int height2, const uint16_t* source,
                            const uint8_t* reference, int16_t* map, int16_t* map2, float strength)
{
    if (!source || !reference || width <= 0 || height <= 0)
        return 0;
    auto* work = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * height));
    if (!work)
        return MP_OUTOFMEMORY;
    // Every dab is the parabolic disc, painted with its shape given: the engine's brush
    // word stays as it is, so concurrent jobs and a painting view never see it change.
    const bool local = MP_UI_GetDeGhostAuto() != 0;
    float lower = 0.0f, upper = 1.0f;
    if (local)
        MP_calcDeGhostMTBLocal(source, work, width, height, &lower, &upper);
    else
        MP_calcDeGhostMTB(source, work, width, height, &lower, &upper);
    // More strength also means more sensitivity: at strength 1 a block needs a mismatch share
    // above 0.12 (local) or 0.08 (global), at strength 0 above 0.18 or 0.14.
    const float minError = (local ? 0.18f : 0.14f) - 0.06f * strength;
    std::printf("DeGhost MinError: %f - mtb45: %f / mtb55: %f \r\n", minError, lower, upper);
    int result = 0;
    // Skips pictures whose global thresholds sit at an end of the range, such as one with more
    // than half its samples black, where lower stays 0. The level count follows the local method
    // setting even when the global bitmap was built.
    if (lower > 0.02f && lower < 0.98f && upper > 0.02f && upper < 0.98f)
        result = MP_calcDeGhostBlocks(width, height, width2, height2, work, reference, map, map2, strength, minError,
                                      MP_DeGhostLevelCount(localMethod()));
    std::free(work);
    return result;
}
