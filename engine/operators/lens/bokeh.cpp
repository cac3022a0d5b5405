// Bokeh: an out-of-focus blur whose disc has the form of a shape texture, so bright
// points spread into bright copies of that shape. The gather runs on a reduced copy
// of the picture under a byte mask of the turned shape, weighted by a power of each
// pixel's luminance; the result is scaled up, adjusted in saturation (and, for the
// light bokeh, lit) and blended over the source.

#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/lens/lens_internal.h"
#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// State that bokehFront fills and the row workers read through the job's op pointer. It owns none
// of its buffers: they belong to the caller, to vectors local to bokehFront or to the engine's
// temporary buffer, so a run is valid only while that call lasts.
struct BokehRun {
    // Lower-case w and h are the full picture, W and H the reduced copy, tw and th the shape
    // texture. Mixing them up breaks the indexing, as gather, reduced and result have W x H pixels
    // while src and out have w x h.
    int w = 1, h = 1, W = 1, H = 1, tw = 1, th = 1;
    float A = 0.3f, b = 0.0f, sf = 0.0f, light = 0.0f;
    bool lightStep = false;
    const uint16_t* src = nullptr;
    const uint16_t* reduced = nullptr;
    uint16_t* result = nullptr;
    uint16_t* out = nullptr;
    // Four floats a reduced pixel: the three channels in 16-bit units, then the pixel's weight.
    float* gather = nullptr;
    const uint8_t* mask = nullptr;
    const uint16_t* first = nullptr; // first and last column of each mask row whose byte exceeds 8
    const uint16_t* last = nullptr;
    mpf::Layer layer;
    MP_Params* params = nullptr;
};

const BokehRun& runOf(const TaskFuncParams& t) { return *static_cast<const BokehRun*>(mpf::jobOf(t).op); }

// Entry i of the first table is the weight of luminance i: with exponent 2 a half-bright pixel
// counts a quarter as much as white. Exponent 0 makes all weights 1, a plain average. The second
// table is filled only for a positive g, which the plain blur does not pass.
void MP_calcBokehGlowLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const double e = j.value, g = j.scale;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        MP_SharedTable[i] = static_cast<float>(std::pow(i / 65535.0, e));
        if (g > 0.0)
            MP_GradationTable[i] = static_cast<float>(std::pow(i / 65535.0, g));
    }
}

// The mask is the shape turned by half a circle, so gathering under it gives what
// scattering the shape would give.
void MP_calcBokehShapeMask(const uint16_t* shape, uint8_t* mask, uint16_t* first, uint16_t* last, int tw, int th)
{
    for (int i = 0; i < th; ++i)
        for (int j = 0; j < tw; ++j)
            mask[static_cast<size_t>(th - 1 - i) * tw + (tw - 1 - j)] =
                static_cast<uint8_t>(shape[(static_cast<size_t>(i) * tw + j) * 3 + 1] >> 8);
    for (int i = 0; i < th; ++i) {
        const uint8_t* row = mask + static_cast<size_t>(i) * tw;
        // A row without any byte above 8 keeps first = tw and last = 0, and the gather recognises
        // it by first >= tw. Bytes of 8 or less between the two ends still take part with their
        // small weight.
        int f = tw, l = 0;
        for (int j = 0; j < tw; ++j)
            if (row[j] > 8) {
                f = j < f ? j : f;
                l = j;
            }
        first[i] = static_cast<uint16_t>(f);
        last[i] = static_cast<uint16_t>(l);
    }
}

// Needs the glow table filled beforehand, and must finish before the gather starts, because a disc
// reaches into rows handled by other workers.
void MP_calcBokehFloatRows(TaskFuncParams t)
{
    const BokehRun& r = runOf(t);
    const MP_Params& p = *r.params;
    const int32_t wr = static_cast<int32_t>(p.lumr * 16384.0f), wg = static_cast<int32_t>(p.lumg * 16384.0f),
                  wb = static_cast<int32_t>(p.lumb * 16384.0f);
    const size_t from = static_cast<size_t>(t.w[MP_TW_BEGIN]) * r.W, to = static_cast<size_t>(t.w[MP_TW_END]) * r.W;
    for (size_t i = from; i < to; ++i) {
        const uint16_t* s = r.reduced + 3 * i;
        int l = (wr * s[0] + wg * s[1] + wb * s[2]) >> 14;
        l = l < 0 ? 0 : (l > 65535 ? 65535 : l);
        float* g = r.gather + 4 * i;
        g[0] = s[0];
        g[1] = s[1];
        g[2] = s[2];
        g[3] = MP_SharedTable[l];
    }
}

// For each reduced pixel this averages the neighbours under a disc D pixels wide, each weighted by
// mask byte times glow weight. Input is read from reduced and gather and only the worker's own
// rows of result are written, so rows do not depend on each other.
void MP_calcBokehRows(TaskFuncParams t)
{
    const BokehRun& r = runOf(t);
    const MP_Params* params = r.params;
    const int W = r.W, H = r.H, tw = r.tw, th = r.th;
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y)
        for (int x = 0; x < W; ++x) {
            const uint16_t* sp = r.reduced + 3 * (static_cast<size_t>(y) * W + x);
            const MP_RGBf s = mpf::unitPixel(sp);
            uint16_t* o = r.result + 3 * (static_cast<size_t>(y) * W + x);
            const float g = params->geometry_needed != 0 ? MP_calcGeometryMethodOpacity(x, y, W, H, 7, params) : 1.0f;
            // The geometry weight enters twice, so the disc shrinks with its square: A = 0.5, b =
            // 0.5 and tw = 200 give 50 pixels at g = 1, but 12.5 and thus D = 12 at g = 0.5.
            const float dd = r.A * r.b * g * static_cast<float>(tw) * g;
            // NaN and negative sizes become 0 and huge ones are capped before the cast. D is made
            // even so that D / 2 on either side of the centre adds up to D exactly.
            const int64_t D = (!(dd > 0.0f) ? 0 : (dd >= 1.0e9f ? int64_t{1000000000} : static_cast<int64_t>(dd))) & ~int64_t{1};
            if (D < 2) {
                mpf::store(o, s);
                continue;
            }
            const int64_t left = x - D / 2, top = y - D / 2;
            const float hx = static_cast<float>(tw) / static_cast<float>(D), hy = static_cast<float>(th) / static_cast<float>(D);
            // M is the step through the mask for one picture pixel, with 16 fractional bits; Oi is
            // its inverse, with 15. For tw = 200 and D = 50 they are 262144 and 8192, that is 4
            // mask columns a pixel and a quarter pixel a mask column.
            const int64_t M = static_cast<int64_t>(hx * 65536.0f);
            const int64_t Oi = M > 0 ? (int64_t{1} << 31) / M : 0;
            // J and K are the part of the disc inside the picture, counted from its left edge, K
            // exclusive; N and P are the same limits in mask columns. At x = 3 with D = 10, left
            // is -2 and the walk starts at J = 2. i0 and i1 do the same for rows.
            const int64_t J = left < 0 ? -left : 0;
            const int64_t K = left + D > W ? W - left : D;
            const int64_t N = static_cast<int64_t>(static_cast<float>(J) * hx);
            const int64_t P = static_cast<int64_t>(static_cast<float>(K) * hx);
            const int64_t i0 = top < 0 ? -top : 0;
            const int64_t i1 = y + D / 2 > H ? H - top : D;
            float sw = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
            for (int64_t i = i0; i < i1; ++i) {
                int64_t q = static_cast<int64_t>(static_cast<float>(i) * hy);
                q = q < th ? q : th - 1;
                const int first = r.first[q], last = r.last[q];
                if (first >= tw)
                    continue;
                int64_t V = J, U = N;
                // Skips the blank start of the mask row. With 4 mask columns a pixel, first = 40
                // and N = 0, V becomes 8192 * 40 >> 15 = 10 and U = 40.
                if (N < first) {
                    V = J + ((Oi * (first - N)) >> 15);
                    U = static_cast<int64_t>(hx * static_cast<float>(V));
                }
                // Cuts the blank end likewise: last = 159, P = 200 and K = 50 give E = 50 - 10 =
                // 40.
                const int64_t E = last < P ? K - (((P - last) * Oi) >> 15) : K;
                const uint8_t* mrow = r.mask + static_cast<size_t>(q) * tw;
                const float* grow = r.gather + 4 * (static_cast<size_t>(top + i) * W);
                int64_t pos = U << 16;
                for (int64_t k = V; k < E; ++k, pos += M) {
                    int64_t m = pos >> 16;
                    m = m < tw ? m : tw - 1; // the fixed-point walk can round onto the edge
                    const float* gp = grow + 4 * (left + k);
                    const float wgt = static_cast<float>(mrow[m]) * gp[3];
                    sw += wgt;
                    sr += wgt * gp[0];
                    sg += wgt * gp[1];
                    sb += wgt * gp[2];
                }
            }
            MP_RGBf c = s;
            // Dividing by the summed weight cancels the scale of the mask bytes. A sum of zero,
            // from a black mask or zero weights, leaves the pixel as it was.
            if (sw > 0.0f)
                c = {sr / sw * mpf::kInv65535, sg / sw * mpf::kInv65535, sb / sw * mpf::kInv65535};
            if (g < 1.0f)
                c = {g * c.r + (1.0f - g) * s.r, g * c.g + (1.0f - g) * s.g, g * c.b + (1.0f - g) * s.b};
            mpf::store(o, {MP_clampUnit(c.r), MP_clampUnit(c.g), MP_clampUnit(c.b)});
        }
}

// Both final workers: scale up, saturation, the geometry mix, the light step of the
// light bokeh, then the blend (the geometry weight applies before and after it).
void MP_calcBokehFinalRows(TaskFuncParams t)
{
    const BokehRun& r = runOf(t);
    const MP_Params* params = r.params;
    const int w = r.w, h = r.h;
    const float fW = static_cast<float>(r.W), fH = static_cast<float>(r.H);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = 3 * (static_cast<size_t>(y) * w + x);
            const MP_RGBf o = mpf::unitPixel(r.src + i);
            const float g = params->geometry_needed != 0 ? MP_calcGeometryMethodOpacity(x, y, w, h, 7, params) : 1.0f;
            // Written as a negated test so that NaN also takes the untouched source pixel.
            if (!(g > 0.0f)) {
                mpf::store(r.out + i, o);
                continue;
            }
            MP_FloatRGB c;
            MP_tex2D16intBilinear(&c, static_cast<float>(x) * fW / static_cast<float>(w),
                                  static_cast<float>(y) * fH / static_cast<float>(h), r.W, r.H, r.result);
            const float mean = (c.r + c.g + c.b) * 0.3333f;
            const float k = 1.0f - r.sf;
            // Mixes each channel with the grey mean. sf = 0 changes nothing, 1 gives pure grey,
            // and -1 doubles the distance from the mean and so raises saturation.
            const float cs[3] = {r.sf * mean + k * c.r, r.sf * mean + k * c.g, r.sf * mean + k * c.b};
            const float oc[3] = {o.r, o.g, o.b};
            float e[3];
            for (int ch = 0; ch < 3; ++ch) {
                e[ch] = (1.0f - g) * oc[ch] + g * cs[ch];
                if (r.lightStep) {
                    const float lo = oc[ch] * 65535.0f;
                    const int li = !(lo > 0.0f) ? 0 : (lo >= 65535.0f ? 65535 : static_cast<int>(lo));
                    // A screen of blur and source, plus the blur scaled by the source's entry in
                    // the second table. At full glow that exponent is 10, so with both at 0.5 the
                    // extra is about 0.0005 and the sum about 0.75. The next line fades this
                    // against the source by the glow.
                    const float light = e[ch] + e[ch] * MP_GradationTable[li] + oc[ch] * (1.0f - e[ch]);
                    const float f = r.light * light + (1.0f - r.light) * oc[ch];
                    e[ch] = f < 1.0f ? f : 1.0f;
                }
            }
            MP_RGBf res = MP_calcLayerMethodOpacity(o, {e[0], e[1], e[2]}, r.layer.mode, r.layer.opacity);
            if (g < 1.0f)
                res = {g * res.r + (1.0f - g) * o.r, g * res.g + (1.0f - g) * o.g, g * res.b + (1.0f - g) * o.b};
            mpf::store(r.out + i, res);
        }
}

// The order is fixed: tables and reduced copy first, then the float rows, the gather and the final
// rows. The engine lock is held throughout, because the passes share global tables and the
// temporary buffer, and the geometry row of params changes midway.
MP_Result bokehFront(int width, int height, const uint16_t* source, uint16_t* destination, MP_Params* params,
                     bool lightVariant)
{
    if (width < 1 || height < 1 || source == nullptr || destination == nullptr)
        return MP_ZEROPOINTER;
    MP_EngineLock lock;
    const float sel = params->p[0][0] * (lightVariant ? 17.0f : 31.0f) + 0.05f;
    const int top = lightVariant ? 17 : 31;
    // The added 0.05 keeps a slider value that lands just under a whole number from dropping to
    // the shape before it: 8.99 becomes 9.04 and selects 9. The slots run from 68 to 99, or from
    // 660 to 677 for the light variant.
    const int slot = (lightVariant ? 660 : 68) + (!(sel > 0.0f) ? 0 : (sel >= static_cast<float>(top) ? top : static_cast<int>(sel)));
    BokehRun r;
    r.w = width;
    r.h = height;
    // The blur within its slider's range: beyond it the disc outgrows any picture.
    r.b = MP_clampf(params->p[1][0], 0.0f, 1.0f) * params->previewscalingfactor * 5.0f;
    // A NaN becomes 0, which gives a disc of no width and so no blur.
    r.b = r.b == r.b ? r.b : 0.0f;
    const float c = 1.0f - params->p[2][0] - 0.0166f;
    const float glow = params->p[3][0];
    r.sf = (1.0f - params->p[4][0]) * 2.0f - 1.0f;
    // The slider moves the reduced scale from 0.3 to 0.5, so a 1000-pixel width is gathered at 300
    // to 500 pixels.
    r.A = MP_clampf(params->p[5][0] * 0.2f + 0.3f, 0.01f, 1.0f);
    r.A = r.A == r.A ? r.A : 0.3f;
    r.lightStep = lightVariant;
    r.light = glow;
    // Reduced size at least one pixel: a picture smaller than that still has one.
    r.W = static_cast<int>(static_cast<double>(width) * r.A);
    r.H = static_cast<int>(static_cast<double>(r.A) * height);
    r.W = r.W < 1 ? 1 : r.W;
    r.H = r.H < 1 ? 1 : r.H;

    const uint16_t* texture = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(slot));
    r.tw = MP_UI_GetTextureWidth(slot);
    r.th = MP_UI_GetTextureHeight(slot);
    const size_t Wr = static_cast<size_t>(r.W) * static_cast<size_t>(r.H);
    // No shape picture (or not one of 16-bit RGB) is no shortage of memory: without a
    // shape there is no bokeh, and the picture goes on as it is.
    if (texture == nullptr || r.tw < 1 || r.th < 1 || MP_UI_GetTextureChannels(slot) != 6) {
        // memcpy must not be given overlapping ranges, so a picture processed in place is left
        // alone.
        if (destination != source)
            std::memcpy(destination, source, static_cast<size_t>(width) * static_cast<size_t>(height) * 6);
        return MP_SUCCESS;
    }
    const size_t tpx = static_cast<size_t>(r.tw) * static_cast<size_t>(r.th);
    std::vector<uint16_t> shape, reduced, result;
    std::vector<uint8_t> mask;
    std::vector<uint16_t> extents;
    try {
        shape.resize(tpx * 3);
        mask.resize(tpx);
        extents.resize(static_cast<size_t>(r.th) * 2);
        reduced.resize(Wr * 3);
        result.resize(Wr * 3);
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }
    // 16 bytes a pixel are the four floats of gather. The buffer comes from the engine and is not
    // released here.
    r.gather = static_cast<float*>(MP_UI_GetTempBuffer(Wr * 16));
    if (!r.gather)
        return MP_OUTOFMEMORY;

    MP_rotatePicture(r.tw, r.th, texture, shape.data(), c, 0.0f, 0.0f, 0.5f, 0.5f, 0);
    MP_calcBokehShapeMask(shape.data(), mask.data(), extents.data(), extents.data() + r.th, r.tw, r.th);
    r.mask = mask.data();
    r.first = extents.data();
    r.last = extents.data() + r.th;
    MP_UI_zoomPreviewPictureMT(static_cast<float>(r.W), static_cast<float>(r.H), static_cast<float>(r.W),
                               static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f,
                               static_cast<float>(width), static_cast<float>(height), source, reduced.data());
    r.src = source;
    r.reduced = reduced.data();
    r.result = result.data();
    r.params = params;
    {
        mpf::FrameJob job;
        job.value = lightVariant ? 4.0f * glow : 2.0f * glow;
        // For the light variant the second exponent runs from 1 to 10; zero tells the table pass
        // to leave the second table alone.
        job.scale = lightVariant ? 9.0f * glow + 1.0f : 0.0f;
        mpf::runTablePass(MP_calcBokehGlowLUT, job);
    }
    float saved[256];
    // Geometry is prepared twice, for the reduced size and then for the full one. The caller's row
    // is put back in between, so the second preparation starts from the original values and not
    // from what the first left.
    std::memcpy(saved, params->p[7], sizeof(saved));
    MP_calcGeometryPrepare(r.W, r.H, 7, params);

    mpf::FrameJob job;
    job.width = r.W;
    job.height = r.H;
    job.params = params;
    job.op = &r;
    mpf::runPrePass(MP_calcBokehFloatRows, job);
    mpf::runRowPass(MP_calcBokehRows, job);

    std::memcpy(params->p[7], saved, sizeof(saved));
    MP_calcGeometryPrepare(width, height, 7, params);
    // The final rows read the source and write the destination pixel by pixel, so
    // the two may be one picture.
    r.out = destination;
    r.layer = mpf::readLayer(*params, 6, 7);
    job.width = width;
    job.height = height;
    mpf::runRowPass(MP_calcBokehFinalRows, job);
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelBokehBlur(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                MP_Params* params)
{
    return bokehFront(width, height, source, destination, params, false);
}

MP_Result MP_calcPixelBokehLight(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                 MP_Params* params)
{
    return bokehFront(width, height, source, destination, params, true);
}
