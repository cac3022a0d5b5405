// The series merge into a float RGB bitmap, normalised to its luminance range and
// linearised with the engine gamma.

#include "engine/core/mp_merge.h"
#include "engine/core/mp_detail_curve.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"

#include <FreeImage.h>

#include <cmath>
#include <vector>

namespace {
// 65537 / 2^32 stands in for 1 / 65535: it is exact in a float, and 65535 * K rounds to exactly
// 1.0, so full scale maps to 1.
constexpr float K = 65537.0f / 4294967296.0f;
}

// Expects channels in 0..1. The types work from the mean m, the product p or the smallest channel;
// an unknown type weighs 0, which excludes the pixel.
float MP_calcHDRWeight(int type, float r, float g, float b)
{
    const float m = (r + g + b) * 0.33333f;
    const float p = r * g * b;
    switch (type) {
    case 0:
        return 1.0f - m;
    case 1: {
        const float q = 1.0f - p;
        return q * q;
    }
    case 2:
        return 1.0f - std::fmin(r, std::fmin(g, b));
    case 3: {
        const float sm = std::sqrt(m);
        return (1.0f - sm) * (1.0f - m);
    }
    // The first term vanishes at black and, through 1 - p, at white, so midtones weigh most. Grey
    // 0.5 gives 0.875 * 0.9 * 0.707 + 0.05, about 0.61, while black keeps 0.1.
    case 4: {
        const float sm = std::sqrt(m);
        return (1.0f - p) * 0.9f * sm + 0.1f * (1.0f - m);
    }
    case 5:
        return (1.0f - p) * 0.9f * m + 0.1f * (1.0f - m);
    default:
        return 0.0f;
    }
}

// A series holds one exposure, so the merge is the plain weighted merge: the
// picture scaled to 0..1 wherever its weight is positive. (The fitted fusion of
// several exposures has no record to come from.)
MP_Result MP_calcPreviewMerge(MP_SeriesMergeRecord* rec, int y0, int y1, int stage)
{
    if (!rec || !rec->output)
        return MP_ZEROPOINTER;
    MP_EngineLock lock;
    const int w = rec->width;
    const int h = rec->height;
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    if (y0 < 0)
        y0 = 0;
    if (y1 > h)
        y1 = h;
    // A larger bitmap is accepted; the picture then fills its first w columns and lowest h
    // scanlines.
    if (static_cast<int>(FreeImage_GetWidth(rec->output)) < w || static_cast<int>(FreeImage_GetHeight(rec->output)) < h ||
        FreeImage_GetImageType(rec->output) != FIT_RGBF)
        return MP_ZEROPOINTER;

    // With any input missing, n is 0, both k loops are skipped and the rows come out black.
    const int n = (rec->picture && rec->weightMap && rec->weightEdits) ? 1 : 0;
    std::vector<float> weights, merged;
    try {
        // Row 0 holds the weight sum, later its reciprocal; row k + 1 holds the weights of
        // exposure k.
        weights.resize(static_cast<size_t>(n + 1) * w);
        merged.resize(static_cast<size_t>(w) * 3);
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY; // nothing merged: the bitmap stays as it was
    }
    const float gamma = MP_UI_GetGamma();
    float lowest = 100000.0f, highest = 0.0f;

    for (int y = y0; y < y1; ++y) {
        if (y % 128 == 0)
            MP_ProgressReport(stage, static_cast<float>(y) / static_cast<float>(h) * 0.4f);
        std::fill(weights.begin(), weights.end(), 0.0f);
        float* sum = weights.data();
        const size_t rowIndex = static_cast<size_t>(y) * w;
        for (int k = 0; k < n; ++k) {
            float* wk = weights.data() + static_cast<size_t>(k + 1) * w;
            const uint16_t* A = rec->weightMap + rowIndex;
            const int16_t* E = rec->weightEdits + rowIndex;
            for (int x = 0; x < w; ++x) {
                // The offset 32768 moves the signed edit onto table indices 0..65535. A weight of
                // 20000 with a curve value of -15000 gives -10000, which the next line cuts to 0.
                const float v = static_cast<float>(A[x] + 2 * MP_DetailCurveTable[E[x] + 32768]) * K;
                const float wv = v > 0.0f ? v : 0.0f;
                wk[x] = wv;
                sum[x] += wv;
            }
        }
        for (int x = 0; x < w; ++x)
            sum[x] = sum[x] > 0.0f ? 1.0f / sum[x] : 0.0f;

        std::fill(merged.begin(), merged.end(), 0.0f);
        for (int k = 0; k < n; ++k) {
            const float* wk = weights.data() + static_cast<size_t>(k + 1) * w;
            const uint16_t* p = rec->picture + rowIndex * 3;
            for (int x = 0; x < w; ++x) {
                // With one exposure this is 1, up to rounding, for a positive weight however
                // small, and 0 otherwise.
                const float wn = wk[x] * sum[x];
                for (int c = 0; c < 3; ++c)
                    merged[x * 3 + c] += (static_cast<float>(p[x * 3 + c]) * K) * wn;
            }
        }

        // FreeImage stores scanlines bottom-up, so picture row y goes to h - 1 - y.
        auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(rec->output, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            line[x].red = merged[x * 3];
            line[x].green = merged[x * 3 + 1];
            line[x].blue = merged[x * 3 + 2];
            const float mean = (line[x].red + line[x].green + line[x].blue) / 3.0f;
            if (mean < lowest)
                lowest = mean;
            if (mean > highest)
                highest = mean;
        }
    }
    weights = {};
    merged = {};
    MP_ProgressReport(stage, 0.25f);

    // A picture of one luminance everywhere has no range to stretch: its values are
    // kept as merged instead of being divided by zero.
    float scale = 1.0f;
    // The range covers only rows y0 to y1, so separately merged bands would be stretched
    // differently. Means from 0.2 to 0.7 give scale 2, and a channel of 0.45 becomes 0.5.
    if (highest > lowest)
        scale = 1.0f / (highest - lowest);
    else
        lowest = 0.0f;
    // A second pass is needed because the range is known only once every row is merged.
    for (int y = y0; y < y1; ++y) {
        if (y % 128 == 0)
            MP_ProgressReport(stage, 0.4f + static_cast<float>(y) / static_cast<float>(h) * 0.4f);
        auto* line = reinterpret_cast<float*>(FreeImage_GetScanLine(rec->output, h - 1 - y));
        for (int i = 0; i < w * 3; ++i) {
            float v = (line[i] - lowest) * scale;
            // A single channel can lie below the lowest mean, and pow of a negative base with a
            // fractional exponent is NaN. Values above 1 are kept.
            if (v < 0.0f)
                v = 0.0f;
            line[i] = std::pow(v, gamma);
        }
    }
    MP_ProgressReport(stage, 0.8f);
    return MP_SUCCESS;
}
