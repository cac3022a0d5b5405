// Photo mosaics: the picture rebuilt from a grid of small tiles cut from the
// picture itself or from a theme texture, each cell showing the library tile that
// differs least from it, toned toward the cell's mean colour.

#include "engine/operators/painterly/mosaic.h"

#include "engine/operators/painterly/composite.h"
#include "engine/operators/painterly/mp_painterly.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace ptm {

namespace {

// Both mosaic fronts follow one path: size the grid from the sliders, fill a tile library through
// addTiles, then hand it to finishMosaic, which starts one task per tile row and blends the
// finished mosaic over the source. They differ in where the tiles come from: an n x n split of the
// source in four orientations, or a 6 x 6 split of a theme texture, upright only. The library is
// complete before the first task starts and is only read after that. Tasks write separate rows of
// the mosaic, so they share no output.
constexpr float kGamma[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

// The variant curves, built once: entry v of curve k = trunc(float(pow(v / 65535, gamma_k)) * 65535).
const uint16_t* gammaCurves()
{
    // The static local is initialised once even if several threads arrive together, and the table
    // then stays until program exit, so the returned pointer can be kept.
    static const std::unique_ptr<uint16_t[]> curves = [] {
        std::unique_ptr<uint16_t[]> c(new uint16_t[5 * 65536]);
        for (int k = 0; k < 5; ++k)
            for (int v = 0; v < 65536; ++v) {
                // Exponents below 1 brighten and those above 1 darken, while 0 and 65535 map to
                // themselves on each curve. For v = 16384 the exponent 2 gives about 0.25 squared,
                // or 4096, and the exponent 0.5 gives about 32767.
                const float f = std::pow(static_cast<float>(v) / 65535.0f, kGamma[k]);
                c[k * 65536 + v] = static_cast<uint16_t>(static_cast<int>(f * 65535.0f));
            }
        return c;
    }();
    return curves.get();
}

} // namespace

// Resamples the rectangle once into 'tile', then derives each variant from that copy by table
// lookup. 'library' points at the first free slot and must have room for 5 tiles, or 20 with
// orientations, of tw * th * 3 samples each.
int addTiles(const uint16_t* picture, int sw, int sh, float x0, float y0, float x1, float y1, int tw, int th,
             bool orientations, uint16_t* library, uint16_t* tile)
{
    MP_UI_zoomPreviewPictureMT(static_cast<float>(tw), static_cast<float>(th), static_cast<float>(tw),
                               static_cast<float>(sw), static_cast<float>(sh), x0, y0, x1, y1, picture, tile);
    const uint16_t* curves = gammaCurves();
    const size_t stride = static_cast<size_t>(tw) * th * 3;
    int added = 0;
    for (int k = 0; k < 5; ++k) {
        const uint16_t* curve = curves + k * 65536;
        uint16_t* straight = library + stride * added++;
        for (size_t i = 0; i < stride; ++i)
            straight[i] = curve[tile[i]];
        if (!orientations)
            continue;
        // The three orientations are written from the straight variant just finished, so the curve
        // is applied once per exponent and four consecutive slots hold the same brightness.
        uint16_t* flipped = library + stride * added++;
        uint16_t* mirrored = library + stride * added++;
        uint16_t* turned = library + stride * added++;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                const uint16_t* s = straight + (static_cast<size_t>(y) * tw + x) * 3;
                uint16_t* f = flipped + (static_cast<size_t>(th - 1 - y) * tw + x) * 3;
                uint16_t* m = mirrored + (static_cast<size_t>(y) * tw + (tw - 1 - x)) * 3;
                uint16_t* t = turned + (static_cast<size_t>(th - 1 - y) * tw + (tw - 1 - x)) * 3;
                for (int c = 0; c < 3; ++c)
                    f[c] = m[c] = t[c] = s[c];
            }
    }
    return added;
}

// For each cell, finds the closest library tile by summed absolute difference, then writes that
// tile toned with the cell's mean. Cells at the right and bottom edges are clipped: with height
// 100 and th 30, the row at a = 90 compares and writes 10 lines. Tile lines are still stepped by
// the full tw.
void tileRow(const TileJob& j, int a)
{
    const int rows = std::min(j.th, j.height - a);
    const size_t stride = static_cast<size_t>(j.tw) * j.th * 3;
    for (int x0 = 0; x0 < j.width; x0 += j.tw) {
        const int cw = std::min(j.tw, j.width - x0);
        // The choice: a tile is abandoned once its running difference reaches the best.
        int best = 0;
        uint32_t bestD = 0;
        // Until one tile has been summed completely there is no best to compare with, so the first
        // tile is never abandoned. On equal differences the earlier tile stays.
        bool have = false;
        for (int t = 0; t < j.tiles; ++t) {
            const uint16_t* tile = j.library + stride * t;
            uint32_t d = 0;
            bool abandoned = false;
            for (int r = 0; r < rows; ++r) {
                const uint16_t* s = j.src + (static_cast<size_t>(a + r) * j.width + x0) * 3;
                const uint16_t* q = tile + static_cast<size_t>(r) * j.tw * 3;
                uint32_t rowSum = 0;
                for (int c = 0; c < cw * 3; ++c)
                    rowSum += static_cast<uint32_t>(std::abs(static_cast<int>(s[c]) - static_cast<int>(q[c])));
                // Dropping 8 bits per line keeps the total within 32 bits. A 200 x 200 cell can
                // differ by 600 * 65535 = 39321000 per line, which over 200 lines exceeds the
                // 32-bit range; shifted, it is 153597 per line and about 30.7 million in total.
                d += rowSum >> 8;
                if (have && d >= bestD) {
                    abandoned = true;
                    break;
                }
            }
            if (!abandoned && (!have || d < bestD)) {
                best = t;
                bestD = d;
                have = true;
            }
        }
        // The cell's mean colour over its visible part.
        uint64_t sum[3] = {0, 0, 0};
        for (int r = 0; r < rows; ++r) {
            const uint16_t* s = j.src + (static_cast<size_t>(a + r) * j.width + x0) * 3;
            for (int c = 0; c < cw; ++c)
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] += s[3 * c + ch];
        }
        const uint64_t count = std::max<uint64_t>(1, static_cast<uint64_t>(rows) * cw);
        const float m[3] = {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                            static_cast<float>(sum[2] / count)};
        // Mean brightness of the cell on a 0..1 scale. The floor of 0.001 in the next step keeps
        // the division finite for a black cell.
        const float lambda = (m[0] + m[1] + m[2]) / 3.0f / 65535.0f;
        const float invP = 1.0f / std::fmax(0.001f, lambda);
        const uint16_t* tile = j.library + stride * best;
        for (int r = 0; r < rows; ++r) {
            const uint16_t* q = tile + static_cast<size_t>(r) * j.tw * 3;
            uint16_t* o = j.out + (static_cast<size_t>(a + r) * j.width + x0) * 3;
            for (int c = 0; c < cw; ++c) {
                const float J = static_cast<float>(q[3 * c] + q[3 * c + 1] + q[3 * c + 2]) / 3.0f / 65535.0f;
                for (int ch = 0; ch < 3; ++ch) {
                    // Scales the mean colour by the tile pixel's brightness relative to the
                    // cell's. With a mean of (40000, 20000, 6000), a pixel as bright as the cell's
                    // average gives that colour back; one twice as bright gives (65535, 40000,
                    // 12000), the first channel being capped.
                    const float toned = std::fmin(65535.0f, m[ch] * J * invP);
                    // A tau of 0 leaves the tile's own colours and 1 gives the toned colour alone.
                    // The fronts pass tau on unbounded, so v can leave the sample range; the
                    // negated test below also sends a NaN to 0.
                    const float v = j.tau * toned + static_cast<float>(q[3 * c + ch]) * (1.0f - j.tau);
                    // Toning beyond its range must not wrap the 16-bit value.
                    o[3 * c + ch] = static_cast<uint16_t>(!(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int>(v)));
                }
            }
        }
    }
}

} // namespace ptm

namespace {

// Task entry: the parameter words carry the address of the shared job and the first picture row of
// this task's tile row.
void MP_calcMosaikTileRows(TaskFuncParams t)
{
    const auto& job = *static_cast<const ptm::TileJob*>(reinterpret_cast<const MP_CalcJob*>(t.w[MP_TW_JOB])->ext);
    ptm::tileRow(job, static_cast<int>(t.w[MP_TW_BEGIN]));
}

// Owns the work pictures and releases them on every return path of the fronts. Pass it by
// reference only, since a copy would free the same pictures a second time.
struct Buffers {
    uint16_t* mosaic = nullptr;
    uint16_t* library = nullptr;
    uint16_t* tile = nullptr;
    uint16_t* cell = nullptr;
    ~Buffers()
    {
        ptc::freePicture(mosaic);
        ptc::freePicture(library);
        ptc::freePicture(tile);
        ptc::freePicture(cell);
    }
};

// Takes a count of 16-bit samples, not bytes, and goes through the replaceable allocator, so
// callers must check for null.
uint16_t* allocSamples(size_t samples) { return static_cast<uint16_t*>(g_PainterlyMalloc(samples * sizeof(uint16_t))); }

// Tile pass, then the final blend of the mosaic over the source.
MP_Result finishMosaic(int width, int height, const uint16_t* source, uint16_t* destination, MP_Params* params,
                       const Buffers& b, int tiles, int tw, int th, float tau)
{
    ptm::TileJob tj;
    tj.src = source;
    tj.out = b.mosaic;
    tj.library = b.library;
    tj.tiles = tiles;
    tj.tw = tw;
    tj.th = th;
    tj.width = width;
    tj.height = height;
    tj.tau = tau;
    MP_CalcJob job;
    job.ext = &tj;
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    const int N = mpf::threadCount();
    int started = 0;
    for (int a = 0; a < height; a += th) {
        words.w[MP_TW_BEGIN] = a;
        MP_StartTask(MP_calcMosaikTileRows, words);
        // Rows run in batches of N, with progress reported after each full batch. With height 100,
        // th 30 and N = 2, the reports come at 30% and 90% of the span, and the end of the span is
        // reported after the blend.
        if (++started % N == 0) {
            MP_WaitAllTasks();
            MP_ProgressReport(g_ProgressId,
                              g_ProgressOffset + g_ProgressSpan * static_cast<float>(a) / static_cast<float>(height));
        }
    }
    // Waits for a last, partly filled batch. The job structures live on this stack frame and the
    // blend reads the whole mosaic, so no task may still be running past this point.
    MP_WaitAllTasks();
    // Failure here is returned as out of memory, before the blend is given the destination.
    if (MP_calcGeometryPrepare(width, height, 4, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    mpf::blendEffectQuietly(width, height, source, b.mosaic, destination, params, 3, 4);
    MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan);
    return MP_SUCCESS;
}

// The tile side is a fraction of the picture side, so tiles keep roughly the picture's
// proportions. The minimum of 5 also guarantees that the row and cell loops advance on tiny
// pictures.
int tileSide(int side, float s) { return std::max(5, static_cast<int>(static_cast<float>(side) * s)); }

// Clamps to 0..1; the negated comparison turns a NaN into 0 as well.
float bounded(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

} // namespace

// Cuts the source into n x n rectangles and uses each, shrunk to tile size, in five brightnesses
// and four orientations.
MP_Result MP_calcPixelFotoMosaik(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                 MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // Sliders bounded to their ranges: the tile size and the cut-out count size the buffers.
    const float s = (1.0f - bounded(params->p[0][0])) * 0.022f + 0.008f;
    // Gives 1 to 10 cut-outs per side: slider 0 gives 1, 0.5 gives 5 and 1 gives 10. The added
    // 0.001 keeps a slider resting on a step, such as 3/9, from being truncated to the step below.
    const int n = std::clamp(static_cast<int>((bounded(params->p[1][0]) + 0.001f) * 9.0f + 1.0f), 1, 10);
    const float tau = params->p[2][0];
    const int tw = tileSide(width, s), th = tileSide(height, s);
    const size_t stride = static_cast<size_t>(tw) * th * 3;
    Buffers b;
    b.mosaic = allocSamples(static_cast<size_t>(width) * height * 3);
    // The largest library is 10 * 10 cut-outs of 20 variants, 2000 tiles, which fits in these
    // 2020. Raising the limit of n or adding exponents means raising this number too.
    b.library = allocSamples(stride * 2020);
    b.tile = allocSamples(stride);
    if (!b.mosaic || !b.library || !b.tile)
        return MP_OUTOFMEMORY;
    int tiles = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float fn = static_cast<float>(n);
            // The write position uses the tile count from before this call, so each cut-out's
            // variants follow directly after the previous ones.
            tiles += ptm::addTiles(source, width, height, width * (static_cast<float>(j) / fn), height * (static_cast<float>(i) / fn),
                                   width * (static_cast<float>(j + 1) / fn), height * (static_cast<float>(i + 1) / fn),
                                   tw, th, true, b.library + stride * tiles, b.tile);
        }
    return finishMosaic(width, height, source, destination, params, b, tiles, tw, th, tau);
}

// Same course as the photo mosaic, but the tiles come from the 36 fields of a theme texture.
MP_Result MP_calcPixelThemeMosaik(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                  MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The theme slot bounded to the theme textures 540..543.
    const float typ = params->p[0][0] * 2.0f + 0.05f;
    // Sliders of 0, 0.5 and 1 give typ 0.05, 1.05 and 2.05, hence slots 540, 541 and 542; slot 543
    // takes a slider of about 1.475 or more. The 0.05 keeps values on a step from truncating
    // downward.
    const int slot = 540 + (!(typ > 0.0f) ? 0 : (typ >= 3.0f ? 3 : static_cast<int>(typ)));
    const auto* texture = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(slot));
    const int texW = MP_UI_GetTextureWidth(slot), texH = MP_UI_GetTextureHeight(slot);
    // Integer division leaves any remainder at the right and bottom unused: a texture 1000 wide
    // gives fields of 166 and ignores the last 4 columns.
    const int cw = texW / 6, ch = texH / 6;
    const float s = (1.0f - bounded(params->p[1][0])) * 0.026f + 0.004f;
    const float tau = params->p[2][0];
    const int tw = tileSide(width, s), th = tileSide(height, s);
    const size_t stride = static_cast<size_t>(tw) * th * 3;
    // A missing texture, or one under 6 pixels on a side, ends the call before anything is
    // allocated.
    if (!texture || cw <= 0 || ch <= 0)
        return MP_OUTOFMEMORY;
    Buffers b;
    b.mosaic = allocSamples(static_cast<size_t>(width) * height * 3);
    // Exactly 36 fields of 5 brightness variants; turning orientations on below would need four
    // times this.
    b.library = allocSamples(stride * 180);
    b.tile = allocSamples(stride);
    b.cell = allocSamples(static_cast<size_t>(cw) * ch * 3);
    if (!b.mosaic || !b.library || !b.tile || !b.cell)
        return MP_OUTOFMEMORY;
    int tiles = 0;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            // Copies the field into a tightly packed picture, because addTiles has no parameter
            // for a row pitch wider than the picture it is given.
            for (int y = 0; y < ch; ++y)
                std::memcpy(b.cell + static_cast<size_t>(y) * cw * 3,
                            texture + (static_cast<size_t>(r * ch + y) * texW + static_cast<size_t>(c) * cw) * 3,
                            static_cast<size_t>(cw) * 3 * sizeof(uint16_t));
            tiles += ptm::addTiles(b.cell, cw, ch, 0.0f, 0.0f, static_cast<float>(cw), static_cast<float>(ch), tw, th,
                                   false, b.library + stride * tiles, b.tile);
        }
    return finishMosaic(width, height, source, destination, params, b, tiles, tw, th, tau);
}
