/*
 * Paints selective effects into a rectangle of a picture: base pixels are copied to the result,
 * then one effect after another changes the result, weighted per pixel by its own 16-bit mask and
 * strength. MP_UI_CalcSPEffects checks its input, maps picture coordinates to mask entries,
 * prepares the plane, blurred copy or curve an effect needs, and passes an EffectJob to row
 * functions that run in bands. The order of effects matters, because an effect works on what the
 * one before left in the result. One scratch buffer serves the steps in turn, so its contents are
 * tracked. Texture and composite masks come last.
 */
#include "engine/operators/paint/mp_selective_effects.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/paint/paint_bands.h"
#include "engine/operators/paint/selective_masks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

int truncInt(float v) { return static_cast<int>(v); }
// The fraction has to lie in 0..1, as nothing is clamped here: 1.0 gives 65535, the top of the
// word. The product is cut, not rounded, so 0.5 gives 32767.
uint16_t toWord(float fraction) { return static_cast<uint16_t>(truncInt(fraction * 65535.0f)); }

// Indexed by effect number, so the order of the names has to follow the MP_SP_ constants.
const char* const kEffectNames[MP_SP_EFFECTS] = {
    "MP_CalcSPEffects_OriginalBlend",      "MP_CalcSPEffects_Expose",     "MP_CalcSPEffects_Expose_Neg",
    "MP_CalcSPEffects_ColorIntensity",     "MP_CalcSPEffects_ColorIntensity_Neg",
    "MP_CalcSPEffects_ColorShift",         "MP_CalcSPEffects_Sharpen",    "MP_CalcSPEffects_Blur",
    "MP_CalcSPEffects_Details",            "MP_CalcSPEffects_Details_Neg",
};

// The order the standard effects are applied in.
constexpr int kEffectOrder[MP_SP_EFFECTS] = {MP_SP_BLUR,          MP_SP_ORIGINALBLEND,     MP_SP_EXPOSE,
                                             MP_SP_EXPOSE_NEG,    MP_SP_DETAILS,           MP_SP_DETAILS_NEG,
                                             MP_SP_COLORINTENSITY, MP_SP_COLORINTENSITY_NEG, MP_SP_COLORSHIFT,
                                             MP_SP_SHARPEN};

// Shared by all row functions here, each of which reads just the fields its step needs. The
// pointers are borrowed: the job frees nothing, and the buffers have to outlive the run.
struct EffectJob {
    const MP_SPEffectsContext* ctx = nullptr;
    int effect = 0;
    int x0 = 0, x1 = 0;
    const int* columnMap = nullptr;
    const int* rowMap = nullptr;
    const uint16_t* scratch = nullptr; // plane, or blurred copy as three words a pixel
    const float* curve = nullptr;      // the exposure curve over all 16-bit values
    // Plane steps.
    const RGB48* source = nullptr;
    uint16_t* plane = nullptr;
    int width = 0, height = 0;
};

const EffectJob& jobOf(TaskFuncParams t) { return *reinterpret_cast<const EffectJob*>(t.w[MP_TW_JOB]); }

// Tasks receive the address of the job, not a copy, so the job must stay alive and unchanged until
// its bands are done. The row range is still zero at this point.
TaskFuncParams wordsFor(const void* job)
{
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(job);
    return words;
}

// Turns the hue by the fraction a of a full circle, going through hue, saturation and value and
// back. Pure red with a = 0.5 has hue 0, so H becomes 180, which is sector 3 with f = 0, and the
// result is cyan (0, 1, 1).
void hueRotate(float a, float& r, float& g, float& b)
{
    float V = std::max({r, g, b});
    float delta = V - std::min({r, g, b});
    // Grey has no spread between its channels. A tiny one keeps the divisions below finite, and
    // since the channel differences are zero the hue comes out as 0.
    if (!(delta > 0.0f))
        delta = 0.001f;
    if (V == 0.0f)
        return; // black stays black
    float S = delta / V;
    float hue;
    if (r == V)
        hue = 60.0f * ((g - b) / delta);
    else if (g == V)
        hue = 60.0f * ((b - r) / delta + 2.0f);
    else
        hue = 60.0f * ((r - g) / delta + 4.0f);
    if (hue < 0.0f)
        hue += 360.0f;
    V = std::clamp(V, 0.0f, 1.0f);
    S = std::clamp(S, 0.001f, 1.0f);
    // With a in 0..1 the sum stays within two circles, so a single subtraction is enough to bring
    // it back.
    float H = a * 360.0f + hue;
    if (H < 0.0f)
        H += 360.0f;
    if (H >= 360.0f)
        H -= 360.0f;
    const float sector = H / 60.0f;
    // Rounding could leave H at 360, which would be sector 6. Held in sector 5 with f = 1 it gives
    // the same colour as hue 0.
    const int i = std::clamp(static_cast<int>(std::floor(sector)), 0, 5);
    const float f = sector - static_cast<float>(i);
    const float p = V * (1.0f - S), q = V * (1.0f - S * f), u = V * (1.0f - S * (1.0f - f));
    switch (i) {
    case 0: r = V, g = u, b = p; break;
    case 1: r = q, g = V, b = p; break;
    case 2: r = p, g = V, b = u; break;
    case 3: r = p, g = q, b = V; break;
    case 4: r = u, g = p, b = V; break;
    default: r = V, g = p, b = q; break;
    }
}

// One row of one effect; 'pixel' gets the result pixel, the mask value and the column.
template <class Pixel>
void effectRow(const EffectJob& job, int y, Pixel pixel)
{
    const MP_SPEffectsContext& c = *job.ctx;
    // The mask has its own size, so picture rows and columns go through the maps; y and x must not
    // index it directly.
    const uint16_t* mask = c.settings.mask[job.effect] + size_t(job.rowMap[y]) * c.maskWidth;
    RGB48* row = c.result + size_t(y) * c.width;
    for (int x = job.x0; x < job.x1; ++x) {
        const int m = mask[job.columnMap[x]];
        // Unpainted pixels are skipped altogether, which keeps them bit for bit and spares them
        // the rounding of the effect formulas.
        if (m != 0)
            pixel(row[x], m, x);
    }
}

// A band writes its own rows of the result and looks at neighbouring rows only in the scratch
// plane, which no effect changes. Bands can therefore run side by side in any order.
void effectRows(TaskFuncParams t)
{
    const EffectJob& job = jobOf(t);
    const MP_SPEffectsContext& c = *job.ctx;
    // Fixed point with 16384 as 1.0. The largest mask value times 16384 is just under 2^30, so the
    // int products below have room for strengths up to 2.
    const int S16 = truncInt(c.settings.strength[job.effect] * 16384.0f);
    // Mask times strength as a fraction: m = 32768 at strength 0.5 (S16 = 8192) gives 16384, a
    // weight of about 0.25.
    const auto weight = [S16](int m) { return static_cast<float>((m * S16) >> 14) / 65535.0f; };
    const int w = c.width, h = c.height;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        switch (job.effect) {
        case MP_SP_ORIGINALBLEND: {
            const RGB48* u = c.unprocessed + size_t(y) * w;
            effectRow(job, y, [&](RGB48& p, int m, int x) {
                // Here the weight is on the 16384 scale. A full mask at strength 1 gives 16383, so
                // 1/16384 of the old value remains; at that strength mask values below 4 give 0
                // and change nothing.
                const int A = (m * S16) >> 16;
                if (A == 0)
                    return;
                p.r = static_cast<uint16_t>((A * u[x].r + (16384 - A) * p.r) >> 14);
                p.g = static_cast<uint16_t>((A * u[x].g + (16384 - A) * p.g) >> 14);
                p.b = static_cast<uint16_t>((A * u[x].b + (16384 - A) * p.b) >> 14);
            });
            break;
        }
        case MP_SP_EXPOSE:
        case MP_SP_EXPOSE_NEG: {
            const float* curve = job.curve;
            effectRow(job, y, [&](RGB48& p, int m, int) {
                const float a = weight(m);
                uint16_t* ch[3] = {&p.r, &p.g, &p.b};
                // The curve holds fractions, so the old word is brought to 0..1 before the two are
                // mixed.
                for (uint16_t* v : ch)
                    *v = toWord(curve[*v] * a + static_cast<float>(*v) / 65535.0f * (1.0f - a));
            });
            break;
        }
        case MP_SP_COLORINTENSITY:
        case MP_SP_COLORINTENSITY_NEG: {
            const bool up = job.effect == MP_SP_COLORINTENSITY;
            effectRow(job, y, [&](RGB48& p, int m, int) {
                const float a = weight(m);
                const float rgb[3] = {p.r / 65535.0f, p.g / 65535.0f, p.b / 65535.0f};
                const float tone = (rgb[0] + rgb[1] + rgb[2]) * 0.333333f;
                uint16_t* ch[3] = {&p.r, &p.g, &p.b};
                for (int k = 0; k < 3; ++k) {
                    // Up pushes a channel away from the mean, down pulls it towards the mean. For
                    // 0.6, 0.4, 0.2 the tone is 0.4; with a = 0.5 up gives 0.8, 0.4, 0 and down
                    // gives 0.5, 0.4, 0.3. Up can leave 0..1 and needs the clamp; a mix with a
                    // weight up to 1 cannot.
                    const float v = up ? std::clamp(rgb[k] + a * 2.0f * (rgb[k] - tone), 0.0f, 1.0f)
                                       : a * tone + rgb[k] * (1.0f - a);
                    *ch[k] = toWord(v);
                }
            });
            break;
        }
        case MP_SP_COLORSHIFT:
            effectRow(job, y, [&](RGB48& p, int m, int) {
                float r = p.r / 65535.0f, g = p.g / 65535.0f, b = p.b / 65535.0f;
                // The weight is the angle here, not a blend: 0.5 gives the opposite hue, and a
                // weight of 1 is a full turn back to the starting hue.
                hueRotate(weight(m), r, g, b);
                p = {toWord(r), toWord(g), toWord(b)};
            });
            break;
        case MP_SP_SHARPEN: {
            const uint16_t* plane = job.scratch;
            // At the picture border the edge row or column is used twice. Inside the picture the
            // window reaches one pixel past the rectangle, which is why the plane is built with a
            // margin of 1.
            const int ya = std::max(y - 1, 0), yb = std::min(y + 1, h - 1);
            effectRow(job, y, [&](RGB48& p, int m, int x) {
                const int xa = std::max(x - 1, 0), xb = std::min(x + 1, w - 1);
                const int K = plane[size_t(y) * w + x];
                int lo = K, hi = K;
                for (int yy : {ya, y, yb})
                    for (int xx : {xa, x, xb}) {
                        const int v = plane[size_t(yy) * w + xx];
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                float f = 1.0f;
                // Where the plane is 0 the factor has no meaning: such a pixel stays.
                if (hi > lo && K > 0) {
                    const float a = weight(m);
                    // The strength follows the local contrast: zero in flat areas, growing with
                    // the spread, and held at 1.5 from a spread of about 3277 on.
                    const float R = std::min(static_cast<float>(hi - lo) * 30.0f / 65535.0f, 1.5f);
                    // Above 1 for pixels near the bright end of their surroundings, below 1 near
                    // the dark end. With lo = 20000 and hi = 40000, K = 40000 gives about 1.15 and
                    // K = 20000 about 0.77; at R = 1.5 and full weight the factors f are about
                    // 1.22 and 0.65.
                    const float rho = static_cast<float>(K - lo / 2) /
                                      (static_cast<float>(hi / 2 - lo / 2 + 32768) * static_cast<float>(K) / 65535.0f);
                    f = (1.0f - R + R * rho) * a + (1.0f - a);
                }
                p.r = toWord(std::clamp(p.r / 65535.0f * f, 0.0f, 1.0f));
                p.g = toWord(std::clamp(p.g / 65535.0f * f, 0.0f, 1.0f));
                p.b = toWord(std::clamp(p.b / 65535.0f * f, 0.0f, 1.0f));
            });
            break;
        }
        case MP_SP_BLUR: {
            const uint16_t* blurred = job.scratch + size_t(y) * w * 3;
            effectRow(job, y, [&](RGB48& p, int m, int x) {
                const int A = (m * S16) >> 16;
                p.r = static_cast<uint16_t>((p.r * (16384 - A) + blurred[3 * x] * A) >> 14);
                p.g = static_cast<uint16_t>((p.g * (16384 - A) + blurred[3 * x + 1] * A) >> 14);
                p.b = static_cast<uint16_t>((p.b * (16384 - A) + blurred[3 * x + 2] * A) >> 14);
            });
            break;
        }
        case MP_SP_DETAILS:
        case MP_SP_DETAILS_NEG: {
            const uint16_t* plane = job.scratch + size_t(y) * w;
            const bool up = job.effect == MP_SP_DETAILS;
            effectRow(job, y, [&](RGB48& p, int m, int x) {
                // The negative variant uses half the weight with its sign turned, so the same
                // formula below flattens differences from the surroundings instead of raising
                // them.
                const float a = up ? weight(m) : -static_cast<float>((m * S16) >> 15) / 65535.0f;
                const float mean = static_cast<float>(p.r + p.g + p.b) * 0.333333f;
                // Compares the pixel with its blurred surroundings. A mean of 40000 over a plane
                // value of 10000 has a root of 2: a = 1 doubles the pixel, a = -0.5 halves it. The
                // 0.001 avoids a division by zero where the plane is black.
                const float f = std::sqrt(mean / (static_cast<float>(plane[x]) + 0.001f)) * a + (1.0f - a);
                uint16_t* ch[3] = {&p.r, &p.g, &p.b};
                for (uint16_t* v : ch)
                    *v = static_cast<uint16_t>(truncInt(std::clamp(static_cast<float>(*v) * f, 0.0f, 65535.0f)));
            });
            break;
        }
        default:
            break;
        }
    }
}

// Resets the rectangle to the base picture, so that repeated calls with a separate result do not
// pile effects on top of each other. Pixels outside the rectangle keep what the result held.
void copyRows(TaskFuncParams t)
{
    const EffectJob& job = jobOf(t);
    const MP_SPEffectsContext& c = *job.ctx;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y)
        std::memcpy(c.result + size_t(y) * c.width + job.x0, c.base + size_t(y) * c.width + job.x0,
                    size_t(job.x1 - job.x0) * sizeof(RGB48));
}

void planeRows(TaskFuncParams t)
{
    const EffectJob& job = jobOf(t);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const RGB48* s = job.source + size_t(y) * job.width;
        uint16_t* d = job.plane + size_t(y) * job.width;
        // 5461 / 16384 is a shade under one third, which turns the mean into a multiply and shift.
        // White comes out as 65531, and the product stays below 2^30.
        for (int x = job.x0; x < job.x1; ++x)
            d[x] = static_cast<uint16_t>(((s[x].r + s[x].g + s[x].b) * 5461) >> 14);
    }
}

void gradientRows(TaskFuncParams t)
{
    const EffectJob& job = jobOf(t);
    const int w = job.width, h = job.height;
    const uint16_t* Y = job.plane;
    // The pairs start right behind the plane, so the buffer has to hold three words per pixel.
    // Reading and writing different parts lets bands look at each other's rows.
    uint16_t* pairs = job.plane + size_t(w) * h;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* A = Y + size_t(std::max(y - 1, 0)) * w;
        const uint16_t* M = Y + size_t(y) * w;
        const uint16_t* B = Y + size_t(std::min(y + 1, h - 1)) * w;
        for (int x = job.x0; x < job.x1; ++x) {
            const int l = std::max(x - 1, 0), r = std::min(x + 1, w - 1);
            // Differences of three-pixel sums, offset so that 32768 means flat. The sums differ by
            // at most 196605, or 12288 after the shift, so the word cannot overflow.
            const int gx = ((A[r] + M[r] + B[r] - A[l] - M[l] - B[l]) >> 4) + 32768;
            const int gy = ((B[l] + B[x] + B[r] - A[l] - A[x] - A[r]) >> 4) + 32768;
            pairs[2 * (size_t(y) * w + x)] = static_cast<uint16_t>(gx);
            pairs[2 * (size_t(y) * w + x) + 1] = static_cast<uint16_t>(gy);
        }
    }
}

} // namespace

// Writes the channel mean of the unprocessed picture, not of the result, so effects painted
// earlier do not alter it. The margin widens the rectangle for a later blur or neighbour window
// and is cut at the picture border.
void MP_CalcSPLuminancePlane(const MP_SPEffectsContext* context, uint16_t* scratch, int x0, int y0, int x1, int y1,
                             int margin)
{
    EffectJob job;
    job.source = context->unprocessed;
    job.plane = scratch;
    job.width = context->width;
    job.height = context->height;
    job.x0 = std::max(0, x0 - margin);
    job.x1 = std::min(context->width, x1 + margin);
    MP_PaintRunRows(planeRows, wordsFor(&job), std::max(0, y0 - margin), std::min(context->height, y1 + margin));
}

// Expects the luminance plane at the start of the same scratch, already blurred if a smooth
// gradient is wanted, and leaves that plane as it is.
void MP_CalcSPLuminanceGradient(const MP_SPEffectsContext* context, uint16_t* scratch, int x0, int y0, int x1,
                                int y1, int margin)
{
    EffectJob job;
    job.plane = scratch;
    job.width = context->width;
    job.height = context->height;
    job.x0 = std::max(0, x0 - margin);
    job.x1 = std::min(context->width, x1 + margin);
    MP_PaintRunRows(gradientRows, wordsFor(&job), std::max(0, y0 - margin), std::min(context->height, y1 + margin));
}

MP_Result MP_UI_CalcSPEffects(MP_SPEffectsContext* context)
{
    const double start = MP_GetTicks();
    if (!context || !context->unprocessed || !context->base || !context->result)
        return MP_ZEROPOINTER;
    MP_SPEffectsContext& c = *context;
    const int w = c.width, h = c.height, mw = c.maskWidth, mh = c.maskHeight;
    // An empty picture or mask counts as done, not as an error, and leaving here keeps the
    // divisions by these sizes away from zero.
    if (w <= 0 || h <= 0 || mw <= 0 || mh <= 0)
        return MP_SUCCESS;
    std::unique_ptr<int[]> columnMap(new (std::nothrow) int[size_t(w)]);
    std::unique_ptr<int[]> rowMap(new (std::nothrow) int[size_t(h)]);
    // Zeroed, so that a blur over the whole plane never reads a value nobody wrote;
    // the pages are only touched where a step writes.
    std::unique_ptr<uint16_t, decltype(&std::free)> scratch(
        static_cast<uint16_t*>(std::calloc(size_t(w) * h * 3, sizeof(uint16_t))), &std::free);
    std::unique_ptr<float[]> curve(new (std::nothrow) float[65536]);
    // Nothing has been written to the result yet, so running out of memory leaves it unchanged.
    if (!columnMap || !rowMap || !scratch || !curve)
        return MP_OUTOFMEMORY;
    // With 4096 columns and a mask 1024 wide, columns 0 to 3 share entry 0 and column 4095 uses
    // entry 1023. The clamp catches float rounding at the far end.
    for (int i = 0; i < w; ++i)
        columnMap[i] = std::clamp(truncInt(static_cast<float>(mw) * static_cast<float>(i) / static_cast<float>(w)), 0,
                                  mw - 1);
    for (int i = 0; i < h; ++i)
        rowMap[i] = std::clamp(truncInt(static_cast<float>(mh) * static_cast<float>(i) / static_cast<float>(h)), 0,
                               mh - 1);

    int mx0 = 0, my0 = 0, mx1 = mw, my1 = mh;
    // Brush position and reach are in mask units, and a negative coordinate means the whole mask.
    // A brush at (300, 200) with radius 0.125 has Q = 64 and covers columns 236 to 364 and rows
    // 136 to 264, ends excluded.
    if (c.brushX >= 0 && c.brushY >= 0) {
        const int Q = truncInt(c.brushRadius * 512.0f);
        mx0 = std::clamp(c.brushX - Q, 0, mw);
        mx1 = std::clamp(c.brushX + Q, 0, mw);
        my0 = std::clamp(c.brushY - Q, 0, mh);
        my1 = std::clamp(c.brushY + Q, 0, mh);
    }
    const auto toPicture = [](int v, int maskSize, int size) {
        return std::clamp(truncInt(static_cast<float>(v) / static_cast<float>(maskSize) * static_cast<float>(size)), 0,
                          size);
    };
    // Same rectangle in picture pixels: mask columns 236 to 364 of 1024 become 944 to 1456 in a
    // picture 4096 wide.
    const int x0 = toPicture(mx0, mw, w), x1 = toPicture(mx1, mw, w);
    const int y0 = toPicture(my0, mh, h), y1 = toPicture(my1, mh, h);

    // Held until the function returns, because the steps below fill tables and buffers shared
    // beyond this call.
    MP_EngineLock lock;
    EffectJob job;
    job.ctx = &c;
    job.x0 = x0;
    job.x1 = x1;
    // When painting in place there is nothing to copy, and memcpy must not be given overlapping
    // ranges.
    if (c.result != c.base && x1 > x0)
        MP_PaintRunRows(copyRows, wordsFor(&job), y0, y1);

    // Tells what the scratch holds, so that the two details effects share one blurred plane while
    // sharpening, which needs an unblurred one, builds its own.
    enum class Scratch { None, Plane, BlurredCopy, DetailsPlane, TexturePlane };
    Scratch held = Scratch::None;
    job.columnMap = columnMap.get();
    job.rowMap = rowMap.get();
    job.scratch = scratch.get();
    for (const int e : kEffectOrder) {
        // Written as a negated comparison so that a strength that is not a number is skipped too.
        if (!c.settings.mask[e] || c.settings.active[e] != 1 || !(c.settings.strength[e] > 0.0f))
            continue;
        const double t = MP_GetTicks();
        if (e == MP_SP_SHARPEN && held != Scratch::Plane) {
            MP_CalcSPLuminancePlane(&c, scratch.get(), x0, y0, x1, y1, 1);
            held = Scratch::Plane;
        } else if (e == MP_SP_BLUR && held != Scratch::BlurredCopy) {
            // The whole picture is copied, not just the rectangle, since the blur reaches far
            // beyond it. Blur comes first in the order, so this also precedes any effect written
            // in place.
            std::memcpy(scratch.get(), c.base, size_t(w) * h * sizeof(RGB48));
            MP_calcBoxBlurRGB48MT(std::max(w, h) / 10, 2, w, h, scratch.get(), scratch.get(), 6, 6);
            held = Scratch::BlurredCopy;
        } else if ((e == MP_SP_DETAILS || e == MP_SP_DETAILS_NEG) && held != Scratch::DetailsPlane) {
            // The blur radius doubles as the margin, giving the box real luminance values around
            // the rectangle. The blur then runs in place.
            const int r = truncInt(static_cast<float>(std::max(w, h)) * 0.1f);
            MP_CalcSPLuminancePlane(&c, scratch.get(), x0, y0, x1, y1, r);
            MP_calcBoxBlur16uMT(r, 2, w, h, scratch.get(), scratch.get(), 2, 2);
            held = Scratch::DetailsPlane;
        }
        if (e == MP_SP_EXPOSE || e == MP_SP_EXPOSE_NEG) {
            // The exposure curves depend on the channel value alone: once per value,
            // not three times per pixel.
            for (int v = 0; v < 65536; ++v) {
                // The curve is refilled for each of the two exposure effects, as they share the
                // array. Half brightness gives about 0.71 when exposing and about 0.12 for the
                // negative.
                const float f = static_cast<float>(v) / 65535.0f;
                const float s = 0.999f * f;
                curve[v] = e == MP_SP_EXPOSE ? std::sqrt(0.001f + 0.999f * f) : s * s * s;
            }
            job.curve = curve.get();
        }
        job.effect = e;
        MP_PaintRunRows(effectRows, wordsFor(&job), y0, y1);
        std::printf("%6.2f ms - %s \r\n", MP_GetElapsedMs(t), kEffectNames[e]);
    }

    // Texture and composite masks.
    bool texturePlane = false;
    for (int k = 0; k < MP_SP_TEXTURES; ++k) {
        if (!c.settings.textureMask[k] || c.settings.textureActive[k] != 1 ||
            !(c.settings.textureStrength[k] > 0.0f) || c.settings.textureSlot[k] < 0 ||
            c.settings.textureSlot[k] >= 1024)
            continue;
        // Built once, for the first texture that is really used. The texture steps only read the
        // scratch, so later textures can share it.
        if (!texturePlane) {
            const double t = MP_GetTicks();
            const int r = truncInt(static_cast<float>(std::max(w, h)) * 0.02f);
            MP_CalcSPLuminancePlane(&c, scratch.get(), x0, y0, x1, y1, r);
            MP_calcBoxBlur16uMT(r, 2, w, h, scratch.get(), scratch.get(), 2, 2);
            MP_CalcSPLuminanceGradient(&c, scratch.get(), x0, y0, x1, y1, 1);
            std::printf("%6.2f ms - Luminance Gradient Table \r\n", MP_GetElapsedMs(t));
            texturePlane = true;
            held = Scratch::TexturePlane;
        }
        MP_CalcSPTextureMaskStep(&c, k, x0, y0, x1, y1, columnMap.get(), rowMap.get(), scratch.get());
    }
    for (int k = 0; k < MP_SP_COMPOSITES; ++k) {
        if (!c.settings.compositeMask[k] || !c.settings.compositePicture[k] || c.settings.compositeActive[k] != 1 ||
            !(c.settings.compositeStrength[k] > 0.0f))
            continue;
        MP_CalcSPCompositeMaskStep(&c, k, x0, y0, x1, y1, columnMap.get(), rowMap.get());
    }
    std::printf("%6.2f ms - MP_UI_CalcSPEffects Full \r\n", MP_GetElapsedMs(start));
    return MP_SUCCESS;
}
