/*
 * Applies texture and composite masks to the result picture, blending by mask and strength as the
 * standard effects do. A step first fills its lookup table, the texture step also builds a slope
 * map of its texture, and then rows of the rectangle are processed in bands. MP_SharedTable,
 * g_compositeTable and the engine's temporary buffer are shared and overwritten by the next mask,
 * so masks have to run one at a time, with preparation finished before the rows start.
 */
#include "engine/operators/paint/selective_masks.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/paint/paint_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

int truncInt(float v) { return static_cast<int>(v); }

// Tone curve of the composite currently being painted, indexed by a 16-bit sample; the next
// composite replaces it.
int g_compositeTable[65536];

// Serves table, map and pixel steps alike, each filling just its own part. It owns none of the
// buffers it points to.
struct MaskJob {
    const MP_SPEffectsContext* ctx = nullptr;
    int index = 0;
    int x0 = 0, x1 = 0;
    const int* columnMap = nullptr;
    const int* rowMap = nullptr;
    const uint16_t* plane = nullptr;
    // Texture.
    const uint8_t* texture = nullptr;
    uint8_t* uv = nullptr;
    int tw = 0, th = 0;
    float exponent = 1.0f; // phong
    // Composite.
    float kx = 1.0f, ky = 1.0f, sh = 0.0f, sv = 0.0f;
    float power = 1.0f;
};

const MaskJob& jobOf(TaskFuncParams t) { return *reinterpret_cast<const MaskJob*>(t.w[MP_TW_JOB]); }

TaskFuncParams wordsFor(const void* job)
{
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(job);
    return words;
}

// The job usually lives on the caller's stack, so the wait is needed for its lifetime as well as
// for a complete table.
void runTableBands(MP_TaskFunc fn, const void* job)
{
    MP_StartBands(fn, wordsFor(job), 65536, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}

// Entries run from 0.5 to 1.5 and act as a light factor. A higher exponent narrows the highlight:
// the middle entry is about 1.0 with exponent 1 and about 0.75 with exponent 2.
void phongBand(TaskFuncParams t)
{
    const MaskJob& job = jobOf(t);
    for (intptr_t a = t.w[MP_TW_BEGIN]; a < t.w[MP_TW_END]; ++a)
        MP_SharedTable[a] = std::pow(static_cast<float>(a) / 65535.0f, job.exponent) + 0.5f;
}

void compositeTableBand(TaskFuncParams t)
{
    const MaskJob& job = jobOf(t);
    for (intptr_t a = t.w[MP_TW_BEGIN]; a < t.w[MP_TW_END]; ++a)
        g_compositeTable[a] = truncInt(std::pow(static_cast<float>(a) / 65535.0f, job.power) * 65535.0f);
}

// Fills just the middle byte of the three per texture pixel; the outer two are left for the
// slopes.
void greyRows(TaskFuncParams t)
{
    const MaskJob& job = jobOf(t);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const uint8_t* s = job.texture + size_t(y) * job.tw * 3;
        uint8_t* d = job.uv + size_t(y) * job.tw * 3;
        for (int x = 0; x < job.tw; ++x)
            d[3 * x + 1] = static_cast<uint8_t>((s[3 * x] + s[3 * x + 1] + s[3 * x + 2]) / 3);
    }
}

// Needs the grey bytes of the whole texture, since windows near the edge wrap to the opposite
// side. It reads middle bytes and writes outer ones, so bands do not disturb each other.
void slopeRows(TaskFuncParams t)
{
    const MaskJob& job = jobOf(t);
    const int tw = job.tw, th = job.th;
    // Larger textures get a wider window. It sums 21 differences for k = 3 and 36 for k = 4, and
    // the shift scales the sum down to suit.
    const int k = tw < 500 ? 3 : 4;
    const int shift = k == 3 ? 4 : 5;
    // Columns wrap around the texture: entry c + k is column c, for c in [-k, tw + k).
    std::unique_ptr<int[]> columns(new (std::nothrow) int[size_t(tw) + 2 * k]);
    if (!columns)
        return; // the slopes of these rows stay unwritten
    for (int c = -k; c < tw + k; ++c)
        columns[c + k] = ((c % tw) + tw) % tw;
    const auto grey = [&](int x, int y) {
        const int yy = ((y % th) + th) % th;
        return static_cast<int>(job.uv[(size_t(yy) * tw + columns[x + k]) * 3 + 1]);
    };
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        uint8_t* d = job.uv + size_t(y) * tw * 3;
        for (int x = 0; x < tw; ++x) {
            int gx = 0, gy = 0;
            for (int j = -k; j <= k; ++j)
                for (int i = 1; i <= k; ++i)
                    gx += grey(x + i, y + j) - grey(x - i, y + j);
            for (int j = 1; j <= k; ++j)
                for (int i = -k; i <= k; ++i)
                    gy += grey(x + i, y + j) - grey(x + i, y - j);
            // 128 means flat and the clamp keeps the byte in 1..255. If all 21 differences are 10,
            // the sum 210 shifted by 4 is 13, stored as 141.
            d[3 * x] = static_cast<uint8_t>(128 + std::clamp(gx >> shift, -127, 127));
            d[3 * x + 2] = static_cast<uint8_t>(128 + std::clamp(gy >> shift, -127, 127));
        }
    }
}

void textureRows(TaskFuncParams t)
{
    const MaskJob& job = jobOf(t);
    const MP_SPEffectsContext& c = *job.ctx;
    const MP_SPEffectSettings& s = c.settings;
    const int n = job.index, w = c.width, h = c.height;
    const int S16 = truncInt(s.textureStrength[n] * 16384.0f);
    const float side = static_cast<float>(std::max(w, h));
    // Both axes divide by the longer picture side, so the texture repeats textureScale times along
    // it. A texture 512 wide at scale 2 on a side of 4096 advances 0.25 per pixel and repeats
    // after 2048 pixels.
    const float sx = static_cast<float>(job.tw) / side * s.textureScale[n];
    const float sy = static_cast<float>(job.th) / side * s.textureScale[n];
    const float k = 1.0f + 0.1f * s.textureScale[n];
    // Moves the lookup in proportion to the blurred luminance, so the texture seems to bend with
    // the picture's bright and dark areas.
    const float dx = k * s.textureShiftX[n] * static_cast<float>(job.tw) / 65535.0f;
    const float dy = k * s.textureShiftY[n] * static_cast<float>(job.th) / 65535.0f;
    const float shine = s.textureShine[n], phong = s.texturePhong[n], mix = s.textureColorMix[n];
    const float relief = s.textureRelief[n] * 1000.0f / 65535.0f;
    const uint16_t* pairs = job.plane + size_t(w) * h;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* mask = s.textureMask[n] + size_t(job.rowMap[y]) * c.maskWidth;
        RGB48* row = c.result + size_t(y) * w;
        for (int x = job.x0; x < job.x1; ++x) {
            const int m = mask[job.columnMap[x]];
            if (m == 0)
                continue;
            const float a = static_cast<float>((m * S16) >> 14) / 65535.0f;
            RGB48& p = row[x];
            const float r = p.r / 65535.0f, g = p.g / 65535.0f, b = p.b / 65535.0f;
            const size_t i = size_t(y) * w + x;
            const float P = job.plane[i];
            MP_FloatRGB tc;
            float slopes[3] = {};
            MP_tex2D8intBilinearSeemless2(static_cast<float>(x) * sx + P * dx, static_cast<float>(y) * sy + P * dy,
                                          job.tw, job.th, job.texture, job.uv, &tc, slopes);
            // Brighter pixels and brighter surroundings strengthen the texture colour, so the
            // picture's light stays visible through it.
            const float M = (std::max({r, g, b}) + 1.5f * P / 65535.0f + phong / 2048.0f) * shine;
            const float tr = M * tc.r, tg = M * tc.g, tb = M * tc.b;
            float q = r + g + b;
            if (!(q > 0.0f))
                q = 0.001f;
            // Scales the pixel's own colour to the channel sum of the lit texture. For 0.4, 0.2,
            // 0.2 and a texture sum of 1.6, mix = 0 gives 0.8, 0.4, 0.4, while mix = 1 takes the
            // texture colour unchanged. The floor on q keeps black from dividing by zero.
            const float k2 = (tr + tg + tb) / q * (1.0f - mix);
            const float X[3] = {r * k2 + tr * mix, g * k2 + tg * mix, b * k2 + tb * mix};
            // Adds the slope of the texture, flat at 0.5, to the slope of the picture, flat at
            // 32768, so both shape the light.
            const float nx = (1.0f - 2.0f * slopes[0]) + (static_cast<float>(pairs[2 * i]) - 32768.0f) * relief;
            const float ny = (1.0f - 2.0f * slopes[2]) + (static_cast<float>(pairs[2 * i + 1]) - 32768.0f) * relief;
            // No slope reads the brightest entry, 65535, and steeper slopes read lower ones: nx =
            // 1 with ny = 0 reads 32767. The divisor is at least 1, and the mask keeps the index
            // inside the table.
            const float T = MP_SharedTable[static_cast<unsigned>(truncInt(65535.0f / (nx * nx + ny * ny + 1.0f))) & 0xFFFFu];
            const float old[3] = {r, g, b};
            uint16_t* ch[3] = {&p.r, &p.g, &p.b};
            for (int j = 0; j < 3; ++j) {
                const float v = std::clamp(T * a * X[j] + (1.0f - a) * old[j], 0.0f, 1.0f);
                *ch[j] = static_cast<uint16_t>(truncInt(v * 65535.0f));
            }
        }
    }
}

// Samples the composite picture with the mask's width and height, so compositePicture has to be
// stored at that size.
void compositeRows(TaskFuncParams t)
{
    const MaskJob& job = jobOf(t);
    const MP_SPEffectsContext& c = *job.ctx;
    const MP_SPEffectSettings& s = c.settings;
    const int n = job.index, w = c.width, h = c.height, mw = c.maskWidth, mh = c.maskHeight;
    const int A0 = truncInt(s.compositeStrength[n] * 16384.0f);
    const bool tile = s.compositeTile[n] != 0;
    const auto* picture = reinterpret_cast<const uint16_t*>(s.compositePicture[n]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        // Scaling works around the picture centre. With ky = 2 and no scroll, the composite fills
        // the middle half: y = h / 4 gives v = 0 and y = 3h / 4 gives v = mh.
        const float v = (0.5f + (static_cast<float>(y) / static_cast<float>(h) - 0.5f) * job.ky - job.sv) *
                        static_cast<float>(mh);
        const bool rowOutside = v < 0.0f || v > static_cast<float>(mh - 1);
        const uint16_t* mask = s.compositeMask[n] + size_t(job.rowMap[y]) * mw;
        RGB48* row = c.result + size_t(y) * w;
        for (int x = job.x0; x < job.x1; ++x) {
            const int m = mask[job.columnMap[x]];
            if (m == 0)
                continue;
            const float u = (0.5f + (static_cast<float>(x) / static_cast<float>(w) - 0.5f) * job.kx - job.sh) *
                            static_cast<float>(mw);
            int c0, c1, c2;
            if (tile) {
                MP_tex2D16intBilinearSeemlessInt(u, v, mw, mh, picture, &c0, &c1, &c2);
            } else if (rowOutside || u < 0.0f || u > static_cast<float>(mw - 1)) {
                // Outside an untiled composite a checkerboard of 16-pixel squares is painted, and
                // it passes through the tone table like any sample.
                c0 = c1 = c2 = ((x ^ y) & 16) != 0 ? 40000 : 20000;
            } else {
                MP_tex2D16intBilinearInt(u, v, mw, mh, picture, &c0, &c1, &c2);
            }
            const int A = (m * A0) >> 16;
            RGB48& p = row[x];
            const auto blend = [A](int sample, uint16_t old) {
                // The weights add up to 16383, the largest A at strength 1, so a full mask leaves
                // nothing of the old value. The sample is clamped because it indexes the table.
                return static_cast<uint16_t>((g_compositeTable[std::clamp(sample, 0, 65535)] * A + (16383 - A) * old) >> 14);
            };
            p.r = blend(c0, p.r);
            p.g = blend(c1, p.g);
            p.b = blend(c2, p.b);
        }
    }
}

} // namespace

// Turns the phong setting into an exponent that also grows with the number of picture pixels per
// mask pixel. At a ratio of about 4, phong 1 gives about 1.8 and phong 256 about 205.8. The
// setting has to be at least 1, since pow of a negative base with 1.5 is not a number.
void MP_CalcSPPhongTable(const MP_SPEffectsContext* context, int t)
{
    const MP_SPEffectsContext& c = *context;
    const float ratio = (static_cast<float>(c.width) * static_cast<float>(c.height)) /
                        (static_cast<float>(c.maskWidth) * static_cast<float>(c.maskHeight) + 1.0f);
    MaskJob job;
    job.exponent =
        (std::pow((c.settings.texturePhong[t] - 1.0f) / 255.0f, 1.5f) * 255.0f + 1.0f) * ratio * 0.2f + 1.0f;
    runTableBands(phongBand, &job);
}

// Returns the engine's temporary buffer, which the caller does not own, with horizontal slope,
// grey and vertical slope per texture pixel. A non-null return does not prove the map was filled:
// without texture pixels the buffer comes back untouched, so callers check the texture too.
uint8_t* MP_CalcSPCreateUVMap(const MP_SPEffectsContext* context, int t)
{
    const int slot = context->settings.textureSlot[t];
    const int tw = MP_UI_GetTextureWidth(slot), th = MP_UI_GetTextureHeight(slot);
    const auto* texture = reinterpret_cast<const uint8_t*>(MP_UI_GetTextureData(slot));
    auto* uv = static_cast<uint8_t*>(MP_UI_GetTempBuffer(uint64_t(std::max(tw, 0)) * std::max(th, 0) * 3));
    if (!uv || !texture || tw <= 0 || th <= 0)
        return uv;
    MaskJob job;
    job.texture = texture;
    job.uv = uv;
    job.tw = tw;
    job.th = th;
    MP_StartBands(greyRows, wordsFor(&job), th, MP_UI_GetIdealThreadCount());
    // The grey bytes must be complete before any slope is computed, because slope windows cross
    // band borders.
    MP_WaitAllTasks();
    MP_StartBands(slopeRows, wordsFor(&job), th, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
    return uv;
}

void MP_CalcSPCompositeTable(const MP_SPEffectsContext* context, int k)
{
    const float b = 2.0f - context->settings.compositeGradation[k];
    MaskJob job;
    // The two branches meet at gradation 1, a straight line. Gradation 0 gives b = 2 and power 4,
    // which darkens half brightness to about 0.06; gradation 2 gives b = 0 and power 0.25, which
    // lifts it to about 0.84.
    job.power = b > 1.0f ? b * b : 0.75f * (b - 1.0f) + 1.0f;
    runTableBands(compositeTableBand, &job);
}

const int* MP_SPGetCompositeTable() { return g_compositeTable; }

// Expects the blurred plane and its gradient pairs in the scratch, valid for the rectangle. The
// phong table and the map are rebuilt on each call, as the previous texture used the same memory.
void MP_CalcSPTextureMaskStep(const MP_SPEffectsContext* context, int t, int x0, int y0, int x1, int y1,
                              const int* columnMap, const int* rowMap, const uint16_t* scratch)
{
    const MP_SPEffectSettings& s = context->settings;
    const double start = MP_GetTicks();
    double ticks = MP_GetTicks();
    MP_CalcSPPhongTable(context, t);
    std::printf("%6.2f ms - Phongtable \r\n", MP_GetElapsedMs(ticks));
    ticks = MP_GetTicks();
    uint8_t* uv = MP_CalcSPCreateUVMap(context, t);
    std::printf("%6.2f ms - Create UV-Map \r\n", MP_GetElapsedMs(ticks));
    const int slot = s.textureSlot[t];
    MaskJob job;
    job.texture = reinterpret_cast<const uint8_t*>(MP_UI_GetTextureData(slot));
    job.tw = MP_UI_GetTextureWidth(slot);
    job.th = MP_UI_GetTextureHeight(slot);
    // A slot without pixels, or no room for the map, leaves the mask without effect.
    if (uv && job.texture && job.tw > 0 && job.th > 0) {
        job.ctx = context;
        job.index = t;
        job.x0 = x0;
        job.x1 = x1;
        job.columnMap = columnMap;
        job.rowMap = rowMap;
        job.plane = scratch;
        job.uv = uv;
        MP_PaintRunRows(textureRows, wordsFor(&job), y0, y1);
    }
    std::printf("%6.2f ms - Texturemask: %d - Index:%d - Scale:%f - Phong:%f \r\n", MP_GetElapsedMs(start), t, slot,
                double(s.textureScale[t]), double(s.texturePhong[t]));
}

// The scale and the aspect are divisors below, so neither may be zero.
void MP_CalcSPCompositeMaskStep(const MP_SPEffectsContext* context, int k, int x0, int y0, int x1, int y1,
                                const int* columnMap, const int* rowMap)
{
    const MP_SPEffectsContext& c = *context;
    const MP_SPEffectSettings& s = c.settings;
    const double start = MP_GetTicks();
    MP_CalcSPCompositeTable(context, k);
    std::printf("%6.2f ms - Composite create table \r\n", MP_GetElapsedMs(start));

    const float scale = s.compositeScale[k];
    // Size follows the cube of the scale: 2 enlarges the composite eightfold per axis.
    const float s3 = scale * scale * scale;
    float alpha;
    if (s.compositeFit[k] == 1) {
        const float mask = static_cast<float>(std::max(1, c.maskWidth)) / static_cast<float>(std::max(1, c.maskHeight));
        const float pic = static_cast<float>(std::max(1, s.compositeWidth[k])) /
                          static_cast<float>(std::max(1, s.compositeHeight[k]));
        // The root splits the correction between both axes. A square picture on a 3000 x 2000 mask
        // gets alpha of about 1.22, so it covers 0.82 of the width and 1.22 of the height, about
        // 2449 mask units each way, and stays square.
        alpha = std::sqrt(mask / pic);
    } else {
        alpha = s.compositeAspect[k];
        // Squaring above 1 and taking the root below 1 makes the setting uneven on purpose of
        // range: 2 becomes 4, while 0.25 becomes 0.5.
        if (alpha > 1.0f)
            alpha *= alpha;
        else if (alpha < 1.0f)
            alpha = std::sqrt(alpha);
    }
    MaskJob job;
    job.ctx = context;
    job.index = k;
    job.x0 = x0;
    job.x1 = x1;
    job.columnMap = columnMap;
    job.rowMap = rowMap;
    job.sh = s.compositeScrollH[k] / scale;
    job.sv = s.compositeScrollV[k] / scale;
    job.kx = alpha / s3;
    job.ky = 1.0f / (s3 * alpha);
    MP_PaintRunRows(compositeRows, wordsFor(&job), y0, y1);
    std::printf("%6.2f ms - Compositemask: %d - Active: %d - Scale:%f - Scroll H:%f V:%f \r\n",
                MP_GetElapsedMs(start), k, s.compositeActive[k], double(scale), double(s.compositeScrollH[k]),
                double(s.compositeScrollV[k]));
}
