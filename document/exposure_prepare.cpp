// From a loaded FreeImage bitmap to the working pictures of an exposure, and the
// re-exposure of those pictures.
#include "document/exposure.h"

#include "document/document_log.h"
#include "document/buffers.h"
#include "document/engine_bridge.h"
#include "document/image_loader.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_estimates.h"
#include "gui/kit/progress.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Document;

namespace {

// The conversion cuts off the fraction instead of rounding, so 0.9 becomes 0 and 65534.9 becomes
// 65534.
inline uint16_t ToSample(float v)
{
    // NaN and out-of-range values are clamped before the truncating conversion.
    if (!(v > 0.0f))
        return 0;
    // This test comes before the cast because converting a float beyond the range of uint16_t is
    // undefined behaviour in C++. Infinity ends here as well.
    if (v >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(v);
}

// Normalisation of float pictures: negatives become 0 in the bitmap itself, then
// ((x - min) / range)^(1 / (gamma + add)) with add = ln(ln(range) + 1) for ranges above 1.
void NormaliseFloat(FIBITMAP* bitmap, RGB48* destination, int channels, int stride)
{
    // stride is the number of floats per pixel and channels the number that take part in the
    // normalisation. With 3 and 4, as for FIT_RGBAF, the alpha float is neither clamped nor
    // counted in the range.
    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
    float mn = 1e8f, mx = 0.0f;
    for (int y = 0; y < h; ++y) {
        float* row = reinterpret_cast<float*>(FreeImage_GetScanLine(bitmap, y));
        for (int x = 0; x < w; ++x) {
            float* px = row + size_t(x) * stride;
            for (int c = 0; c < channels; ++c) {
                // The negated comparison also catches NaN, which then counts as 0 in the range and
                // is 0 when the second loop reads it. This writes to the caller's bitmap, so the
                // source is altered after the call.
                if (!(px[c] >= 0.0f))
                    px[c] = 0.0f;
                mn = std::min(mn, px[c]);
                mx = std::max(mx, px[c]);
            }
        }
    }
    // A flat picture would otherwise divide by a zero range. With all samples at 0.5 the maximum
    // becomes 0.501, v - mn is 0 throughout and the result is black.
    if (mn >= mx)
        mx = mn + 0.001f;
    const float range = mx - mn;
    // The range test keeps the outer logarithm valid, because ln(range) + 1 is negative below a
    // range of about 0.37. At range 1 the formula gives 0, so the two cases join without a step. A
    // range of 100 gives ln(4.605 + 1), about 1.72, which lowers the exponent and so lifts the
    // dark parts.
    const float add = range > 1.0f ? std::log(std::log(range) + 1.0f) : 0.0f;
    std::printf("Min: %f | Max: %f -> add: %f\r\n", mn, mx, add);
    const float exponent = 1.0f / (MP_UI_GetGamma() + add);
    const float inv = 1.0f / range;
    for (int y = 0; y < h; ++y) {
        const float* row = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, y));
        // FreeImage stores the bottom row first, while the destination starts with the top row.
        // With h = 3, scanline 0 goes to row 2.
        RGB48* out = destination + size_t(h - 1 - y) * w;
        for (int x = 0; x < w; ++x) {
            const float* px = row + size_t(x) * stride;
            uint16_t s[3];
            // A single-channel picture repeats its one value in red, green and blue.
            for (int c = 0; c < 3; ++c) {
                const float v = px[channels == 1 ? 0 : c];
                s[c] = ToSample(std::pow((v - mn) * inv, exponent) * 65535.0f);
            }
            out[x] = RGB48{s[0], s[1], s[2]};
        }
    }
}

} // namespace

// Converts the bitmap types handled below into a top-down picture of 16 bits per channel. The
// destination must hold width times height pixels of the bitmap itself. With threads set, the
// engine's converters are used where there is one and the luminance weights are refreshed; without
// it the work stays on the calling thread and the weights are left alone. Returns false when
// nothing was converted. The bitmap stays with the caller, though the FIT_FLOAT and FIT_RGBAF
// cases modify its samples.
bool FiBitmapToRGB48(FIBITMAP* bitmap, RGB48* destination, bool threads)
{
    if (!bitmap || !destination || !FreeImage_HasPixels(bitmap))
        return false;
    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
    const int pitch = int(FreeImage_GetPitch(bitmap));
    FIBITMAP* converted = nullptr;
    bool done = true;
    bool measured = false; // the luminance weights measured by the conversion itself
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP: {
        const FREE_IMAGE_COLOR_TYPE ct = FreeImage_GetColorType(bitmap);
        const unsigned bpp = FreeImage_GetBPP(bitmap);
        FIBITMAP* src = bitmap;
        // 16-bit 555/565 pictures report an RGB colour type as well; only 3 or 4 bytes
        // a pixel are read directly.
        if (!((ct == FIC_RGB || ct == FIC_RGBALPHA) && (bpp == 24 || bpp == 32))) {
            // Palette, grey and 16-bit pictures take a detour through a temporary 24-bit copy. It
            // belongs to this function and is released after the switch.
            converted = FreeImage_ConvertTo24Bits(bitmap);
            if (!converted)
                return false;
            src = converted;
        }
        if (threads) {
            // With automatic weights the conversion can measure them in the same run. If it
            // reports false, the plain conversion below does the work and the weights are measured
            // at the end of the function.
            measured = LuminanceAuto() && ConvertBitmapToRGB48MeasuringWeights(w, h, src, destination);
            if (!measured)
                ConvertBitmapToRGB48(w, h, src, int(FreeImage_GetPitch(src)), destination);
        } else {
            // FreeImage_GetLine gives the row length without padding, so the division yields 3 or
            // 4 bytes per pixel. The pixel loop steps by this and thereby skips the alpha byte of
            // 32-bit pictures.
            const int bytes = int(FreeImage_GetLine(src) / FreeImage_GetWidth(src));
            for (int y = 0; y < h; ++y) {
                const BYTE* row = FreeImage_GetScanLine(src, y);
                // The 8-bit value moves into the high byte, so 255 becomes 65280 and not 65535.
                RGB48* out = destination + size_t(h - 1 - y) * w;
                for (int x = 0; x < w; ++x, row += bytes)
                    out[x] = RGB48{uint16_t(row[FI_RGBA_RED] << 8), uint16_t(row[FI_RGBA_GREEN] << 8),
                                   uint16_t(row[FI_RGBA_BLUE] << 8)};
            }
        }
        break;
    }
    case FIT_UINT16:
        for (int y = 0; y < h; ++y) {
            const uint16_t* row = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(bitmap, y));
            RGB48* out = destination + size_t(h - 1 - y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = RGB48{row[x], row[x], row[x]};
        }
        break;
    case FIT_RGB16:
        if (threads) {
            CopyRGB16FromFreeImage(w, h, bitmap, pitch, destination);
        } else {
            // Copying row by row turns the picture upright and leaves out any padding at the end
            // of a scanline. A pixel takes 6 bytes on both sides, three 16-bit samples.
            for (int y = 0; y < h; ++y)
                std::memcpy(destination + size_t(h - 1 - y) * w, FreeImage_GetScanLine(bitmap, y), size_t(w) * 6);
        }
        break;
    case FIT_RGBA16:
        // The alpha channel is dropped, and colours are taken over without being multiplied by it.
        for (int y = 0; y < h; ++y) {
            const FIRGBA16* row = reinterpret_cast<const FIRGBA16*>(FreeImage_GetScanLine(bitmap, y));
            RGB48* out = destination + size_t(h - 1 - y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = RGB48{row[x].red, row[x].green, row[x].blue};
        }
        break;
    case FIT_FLOAT:
        NormaliseFloat(bitmap, destination, 1, 1);
        break;
    case FIT_RGBF:
        if (threads) {
            ConvertRGBFToRGB48(w, h, bitmap, pitch, destination);
        } else {
            // The same normalisation as the engine's threaded converter, so a float
            // picture converts alike on every thread: minimum and maximum over the
            // finite values (negatives as 0), then ((v - min) / range)^(1 / (gamma + add)).
            float lo = 100000000.0f, hi = 0.0f;
            for (int y = 0; y < h; ++y) {
                const float* in = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, y));
                for (int i = 0; i < w * 3; ++i) {
                    float v = in[i];
                    // NaN and positive infinity are left out of the range, as one such sample
                    // would ruin it for the whole picture. Negative infinity passes this test and
                    // counts as 0, like other negatives.
                    if (!std::isfinite(v) && !(v < 0.0f))
                        continue;
                    v = v > 0.0f ? v : 0.0f;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
            // For large values the added 0.001 is lost in float precision. A flat picture of 50000
            // still has hi equal to lo and a span of 0, which is why the ratio below tests the
            // span before dividing.
            if (hi <= lo)
                hi = lo + 0.001f;
            const float span = hi - lo;
            // The same two-case formula as in NormaliseFloat. The two must stay alike, or RGB and
            // RGBA float pictures would come out with different tones.
            const float add = span <= 1.0f ? 0.0f : std::log(std::log(span) + 1.0f);
            const float p = 1.0f / (MP_UI_GetGamma() + add);
            for (int y = 0; y < h; ++y) {
                const float* in = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, y));
                uint16_t* out = reinterpret_cast<uint16_t*>(destination + size_t(h - 1 - y) * w);
                for (int i = 0; i < w * 3; ++i) {
                    const float v = in[i];
                    // NaN and infinity did not take part in the range, so they get fixed results
                    // here: black for NaN, full value for infinity.
                    if (std::isnan(v)) {
                        out[i] = 0;
                    } else if (v == INFINITY) {
                        out[i] = 65535;
                    } else {
                        float ratio = span > 0.0f ? ((v > 0.0f ? v : 0.0f) - lo) / span : 0.0f;
                        // std::pow of a negative base with a fractional exponent gives NaN, so the
                        // ratio is held at 0 or above first.
                        ratio = ratio > 0.0f ? ratio : 0.0f;
                        out[i] = ToSample(std::pow(ratio, p) * 65535.0f);
                    }
                }
            }
        }
        break;
    case FIT_RGBAF:
        NormaliseFloat(bitmap, destination, 3, 4);
        break;
    default:
        // Other FreeImage types, such as 32-bit integers, doubles and complex numbers, are refused
        // without touching the destination. Both PrepareImage methods clear the picture in that
        // case.
        done = false;
        break;
    }
    // The temporary copy is released before the failure return below, so neither outcome leaks it.
    if (converted)
        FreeImage_Unload(converted);
    if (!done)
        return false;
    // The luminance weights follow the picture when the options ask for it. Only
    // GUI-thread callers (those with engine threads) refresh them: the weights are
    // engine state and the options are widgets, neither of which a loader thread touches.
    if (threads) {
        if (LuminanceAuto()) {
            // When the conversion has already measured the weights, a second pass over the picture
            // is saved.
            if (!measured)
                MeasureLuminanceWeights(destination, w, h, threads);
        } else {
            ApplyLuminanceWeights();
        }
    }
    return true;
}

namespace {

// A record as every preparation pass starts it: rows cleared, the engine's run values.
MP_Params PassRecord()
{
    // The record is zeroed first because the passes fill only some entries of its rows; the rest
    // must not hold stack contents.
    MP_Params r;
    std::memset(&r, 0, sizeof(r));
    r.loopstep = 1;
    r.kernel_exponent = MP_UI_GetKernelExponent();
    r.previewscalingfactor = 1.0f;
    MP_UI_GetLuminanceWeights(&r.lumr, &r.lumg, &r.lumb);
    return r;
}

// Writes six pairs whose first value runs from 0 to 1 in steps of 0.2 and whose second is 1
// throughout, a curve that stays level. The row must have room for twelve floats.
void FlatCurveRow(float* row)
{
    static const float kFlat[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    std::memcpy(row, kFlat, sizeof(kFlat));
}
// Sets only the first two entries; the others keep the zeros from PassRecord.
void LayerRowNormal(float* row)
{
    row[0] = 0.0f;
    row[1] = 100.0f;
}

// sRGB (D65) to XYZ, and XYZ to each space of the colour-space combo, by rows.
const float kSRGBToXYZ[9] = {0.412456f, 0.357576f, 0.180438f, 0.212673f, 0.715152f,
                             0.072175f, 0.019334f, 0.119192f, 0.950304f};
// The order is a contract: the index comes straight from the iColorspace setting and from callers
// of ColorSpaceMatrix. Row 0 is the inverse of kSRGBToXYZ, so index 0 means sRGB and the two
// matrices cancel out. Inserting a row in the middle would shift the meaning of stored settings.
const float kXYZToRGB[16][9] = {
    {3.240454f, -1.537138f, -0.498531f, -0.969266f, 1.876011f, 0.041556f, 0.055643f, -0.204026f, 1.057225f},
    {2.041369f, -0.564946f, -0.344694f, -0.969266f, 1.876011f, 0.041556f, 0.013447f, -0.11839f, 1.01541f},
    {1.345943f, -0.255607f, -0.051112f, -0.544599f, 1.508167f, 0.020535f, 0.0f, 0.0f, 1.211813f},
    {2.951537f, -1.289412f, -0.473844f, -1.085109f, 1.990857f, 0.037203f, 0.085493f, -0.269496f, 1.091298f},
    {1.75526f, -0.483679f, -0.253f, -0.544134f, 1.506879f, 0.021553f, 0.006347f, -0.017576f, 1.225696f},
    {1.462807f, -0.184062f, -0.274361f, -0.521793f, 1.447238f, 0.067723f, 0.034934f, -0.096893f, 1.28841f},
    {2.642287f, -1.223427f, -0.393014f, -1.111976f, 2.059018f, 0.015961f, 0.08217f, -0.280725f, 1.455988f},
    {1.909996f, -0.532454f, -0.288209f, -0.984666f, 1.999171f, -0.028308f, 0.058306f, -0.118378f, 0.897554f},
    {3.062897f, -1.393179f, -0.475752f, -0.969266f, 1.876011f, 0.041556f, 0.067878f, -0.228855f, 1.069349f},
    {1.683227f, -0.428236f, -0.236018f, -0.771023f, 1.706557f, 0.04469f, 0.040001f, -0.088538f, 1.272364f},
    {2.745467f, -1.135814f, -0.435027f, -0.969266f, 1.876011f, 0.041556f, 0.011272f, -0.113975f, 1.013254f},
    {2.370674f, -0.900041f, -0.470634f, -0.513885f, 1.425304f, 0.088581f, 0.005298f, -0.014695f, 1.009397f},
    {1.76039f, -0.48812f, -0.253613f, -0.712629f, 1.652743f, 0.041671f, 0.007821f, -0.034741f, 1.244774f},
    {1.782762f, -0.496985f, -0.26901f, -0.959362f, 1.947796f, -0.027581f, 0.085932f, -0.174467f, 1.322827f},
    {2.004382f, -0.730484f, -0.245005f, -0.711029f, 1.620213f, 0.079223f, 0.038126f, -0.086878f, 1.272544f},
    {3.505396f, -1.739489f, -0.543964f, -1.069072f, 1.977824f, 0.035172f, 0.05632f, -0.197023f, 1.050203f}};

// Runs a pass with the engine's panorama mode forced to 1 and restores it.
template <typename F>
void WithPanoramaMode(F pass)
{
    // The mode is engine state shared with other code, so the old value is read before it is
    // overwritten and put back after the pass.
    const int mode = MP_UI_GetPanoramaMode();
    MP_UI_SetPanoramaMode(1);
    pass();
    MP_UI_SetPanoramaMode(mode);
}

} // namespace

// The result points into the static table and must not be freed. An index outside 0 to 15 gives
// null, which callers have to check.
const float* ColorSpaceMatrix(int index) { return (index >= 0 && index < 16) ? kXYZToRGB[index] : nullptr; }

// Takes over *bitmap: it is unloaded and the pointer set to null on success and on failure alike.
// The exposure's width and height must already equal those of the bitmap, because the conversion
// writes as many pixels as the bitmap has into m_pImage. ReloadFromFile checks this before
// calling.
bool CExposure::PrepareImage(FIBITMAP** bitmap, float targetLuminance)
{
    // The old pictures go before the new ones are allocated, which keeps the memory peak down. The
    // weight maps were worked out from the old picture and go with it.
    FreeImages();
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pWeightMapPrev);
    // The conversion writes every sample of the picture.
    m_bImageWrittenWhole = true;
    const bool allocated = AllocateBuffers();
    // The flag holds for this one allocation only. Other callers of AllocateBuffers, such as
    // SyntheticFromMaster, do not fill the picture through a conversion.
    m_bImageWrittenWhole = false;
    if (!allocated) {
        if (*bitmap) {
            FreeImage_Unload(*bitmap);
            *bitmap = nullptr;
        }
        return false;
    }
    double start = Now();
    // A failed conversion does not fail the preparation: the exposure goes on as a black picture.
    // The clearing is needed because the buffer was allocated on the promise that it would be
    // written completely. The size is 6 bytes per pixel.
    if (!FiBitmapToRGB48(*bitmap, m_pImage, true))
        ClearInSlices(m_pImage, size_t(m_iWidth) * size_t(m_iHeight) * 6); // black, as a picture nothing was read into
    LogTiming(ElapsedMs(start), "own_FreeImage_ConvertToRGB16");
    // The bitmap is released before the passes in FinishPreparation, so the source and the working
    // picture do not occupy memory together any longer than needed.
    if (*bitmap) {
        FreeImage_Unload(*bitmap);
        *bitmap = nullptr;
    }
    return FinishPreparation(targetLuminance);
}

// The alignment switch alone is not enough; one of the three align options must be on too.
// FinishPreparation relies on this answer to skip making the preview, so the condition must match
// what the alignment really rebuilds.
bool CExposure::AlignmentRebuildsPreview()
{
    const SRawDevelopmentSettings& set = RawDevelopmentSettings();
    return set.bAlignment && (set.bAlignDisplacement || set.bAlignDetail || set.bAlignMicroDetails);
}

// Runs the preparation passes in place on m_pImage, each on the result of the one before:
// luminance match, HD denoising, hot pixels, then the combined pass. The preview is made last so
// that it shows them all. previewMade says that m_pImagePrev already matches the picture; it is
// then kept unless a pass was run.
bool CExposure::FinishPreparation(float targetLuminance, bool previewMade)
{
    MatchLuminance(targetLuminance);
    // Whether a pass below (or the match) may have changed the picture since its
    // preview was made.
    bool changed = targetLuminance >= 0.0f;

    double start = Now();
    const SRawDevelopmentSettings& set = RawDevelopmentSettings();
    const int w = m_iWidth, h = m_iHeight;
    auto message = [this](const char* text) { Message(2, m_strFileName + ": " + Tr("IExposure", text), 0); };
    auto averageLuminance = [&] {
        return MP_UI_GetAverageLuminance(float(w), float(h), reinterpret_cast<const uint16_t*>(m_pImage));
    };
    const int quality = set.iDenoiseQuality;
    // Qualities 1 and 2 have a pass of their own here. Quality 0 is handled further down as part
    // of the combined pass, so a picture gets one or the other.
    if (set.bDenoise && (quality == 1 || quality == 2)) {
        const float estimate = MP_UI_EstimateDeNoise(w, h, reinterpret_cast<const uint16_t*>(m_pImage), 2);
        const float s = set.fDenoise;
        // The exponent runs from 0.08 for a black picture to 0.12 for a white one. For a strength
        // between 0 and 1, a smaller exponent gives a larger factor, so dark pictures are denoised
        // more.
        const float a = set.bDenoiseDark ? 0.12f - (1.0f - averageLuminance()) * 0.04f : 0.1f;
        // With a strength of 0.5, an exponent of 0.1 and an estimate of 0.1, this is 0.933 *
        // 0.178, about 0.166.
        const float sigma = std::clamp(std::pow(s, a) * std::pow(estimate, 0.75f), 0.0f, 1.0f);
        Log(QString("DeNoiseLumHD -> sigma: %1 -> %2").arg(estimate).arg(sigma));
        MP_Params r = PassRecord();
        r.p[0][0] = sigma;
        r.p[1][0] = quality == 1 ? 0.112f : 0.445f;
        FlatCurveRow(r.p[2]);
        LayerRowNormal(r.p[3]);
        ExecuteKernel("MP_calcPixelDeNoiseLumHD", w, h, m_pImage, m_pImage, &r);
        changed = true;
    }
    // This record serves both the hot-pixel pass and the combined pass. The hot-pixel pass writes
    // to rows 0 to 2, so the entries the combined pass sets there are assigned again below,
    // outside the option tests.
    MP_Params r = PassRecord();
    if (set.bDenoise && set.bDenoiseHotPixel) {
        WithPanoramaMode([&] {
            message("Hotpixel werden entfernt");
            r.p[0][0] = 1.0f;
            FlatCurveRow(r.p[1]);
            LayerRowNormal(r.p[2]);
            ExecuteKernel("MP_calcPixelDeNoiseMedian", w, h, m_pImage, m_pImage, &r);
        });
        changed = true;
    }
    // Each option adds its own bit: 1 dark areas, 2 white balance, 4 denoising, 8 colour space.
    // The sum only decides which kernel runs; the kernel itself gets its values through the rows
    // of r.
    int flags = 0;
    r.p[1][0] = 0.0f;
    if (set.bOptimize && set.bOptimizeDarkGrey) {
        message("dunkle Bereiche werden optimiert");
        flags = 1;
        r.p[1][0] = 1.0f;
    }
    // The three channel values stay at 1 when white balance is off; otherwise MP_GetWhiteValue
    // replaces them with values measured on the picture as it is after the earlier passes.
    r.p[2][0] = r.p[2][1] = r.p[2][2] = 1.0f;
    if (set.bWhiteBalance) {
        message("Weißabgleich wird berechnet");
        flags += 2;
        const double t = Now();
        MP_GetWhiteValue(set.fColorTemperature, float(w), float(h), reinterpret_cast<const uint16_t*>(m_pImage),
                         &r.p[2][0], &r.p[2][1], &r.p[2][2]);
        if (MP_UI_GetLogOutput())
            std::printf("%11.4f ms MP_GetWhiteValue r:%f g:%f b:%f\n", ElapsedMs(t), r.p[2][0], r.p[2][1],
                        r.p[2][2]);
    }
    // With denoising off, -1 stays in place. It cannot be mistaken for a strength, since the
    // square root below is never negative.
    r.p[0][0] = -1.0f;
    if (set.bDenoise && quality == 0) {
        message("Entrauschen wird berechnet");
        flags += 4;
        r.p[0][0] = std::pow(set.fDenoise, 0.5f);
        if (set.bDenoiseDark) {
            const double t = Now();
            const float l = averageLuminance();
            const float before = r.p[0][0];
            // Moves the strength towards 1 the darker the picture is. A setting of 0.25 gives 0.5
            // before; at an average luminance of 0.4 it becomes 0.5 + 0.5 * 0.6 = 0.8. At
            // luminance 1 it stays 0.5.
            r.p[0][0] = before + (1.0f - before) * (1.0f - l);
            if (MP_UI_GetLogOutput())
                std::printf("%11.4f ms MP_UI_GetAverageLuminance Lum:%f -> Schärfe:%f\n", ElapsedMs(t), l,
                            r.p[0][0]);
        }
    }
    // Both matrices are filled in even without a colour-space change, because the combined pass
    // may run for another option. With row 0 as the target, they lead back to sRGB.
    std::memcpy(r.p[3], kSRGBToXYZ, sizeof(kSRGBToXYZ));
    std::memcpy(r.p[4], kXYZToRGB[0], sizeof(kXYZToRGB[0]));
    if (set.bColorspace) {
        const int index = set.iColorspace;
        // Index 0 is the source space itself and needs no pass; an index beyond the table is
        // ignored and leaves the sRGB matrix in place.
        if (index > 0 && index < 16) {
            flags += 8;
            std::memcpy(r.p[4], kXYZToRGB[index], sizeof(kXYZToRGB[index]));
        }
    }
    // The colour space on its own has a dedicated kernel, run without forcing the panorama mode.
    // Together with another option, for example 2 + 8 = 10 with white balance, the combined kernel
    // does both.
    if (flags == 8)
        ExecuteKernel("MP_calcPixelColorSpaceConversion", w, h, m_pImage, m_pImage, &r);
    else if (flags > 0)
        WithPanoramaMode([&] { ExecuteKernel("MP_calcPixelCombinedPrePass", w, h, m_pImage, m_pImage, &r); });
    changed = changed || flags > 0;

    // The alignment rebuilds the preview afterwards.
    if (AlignmentRebuildsPreview())
        return true;
    // The preview made earlier is still valid only if the picture was not changed after it.
    if (previewMade && !changed)
        return true;
    start = Now();
    ZoomPictureMT(m_iWidthPrev, m_iHeightPrev, m_iWidth, m_iHeight, m_pImage, m_pImagePrev);
    if (MP_UI_GetLogOutput())
        std::printf("%11.4f ms MP_UI_zoomPreviewPicture(%d,%d) to (%d,%d)\n", ElapsedMs(start), m_iWidth, m_iHeight,
                    m_iWidthPrev, m_iHeightPrev);
    return true;
}

// Unlike the CExposure version, this leaves *bitmap with the caller on every path, and it runs
// only the luminance match, none of the optional passes.
bool CExposureBatch::PrepareImage(FIBITMAP** bitmap, float targetLuminance)
{
    FreeImages();
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pWeightMapPrev);
    FIBITMAP* b = *bitmap;
    // The old pictures are already gone at this point, so after a refusal the exposure holds no
    // picture.
    if (!b || !FreeImage_HasPixels(b) || BelowExposureMinimum(FreeImage_GetWidth(b), FreeImage_GetHeight(b)))
        return false;
    m_bImageWrittenWhole = true;
    const bool allocated = AllocateBuffers();
    m_bImageWrittenWhole = false;
    if (!allocated)
        return false;
    if (!FiBitmapToRGB48(b, m_pImage, true))
        ClearInSlices(m_pImage, size_t(m_iWidth) * size_t(m_iHeight) * 6);
    MatchLuminance(targetLuminance);
    // In preview mode a batch exposure keeps just the small picture. The full one can be freed
    // only after the preview has been scaled from it.
    if (PreviewMode()) {
        ZoomPictureMT(m_iWidthPrev, m_iHeightPrev, m_iWidth, m_iHeight, m_pImage, m_pImagePrev);
        FreeBuffer(m_pImage);
    }
    return true;
}

// Brings the picture's average luminance closer to a target by choosing a slider value and calling
// ReExpose with it. A negative target, such as the -1 that ReloadFromFile uses when there is no
// luminance, means that nothing is to be matched.
void CExposure::MatchLuminance(float targetLuminance)
{
    if (targetLuminance < 0.0f)
        return;
    const int forceMode = MP_UI_GetCalcForceMode();
    const int logOutput = MP_UI_GetLogOutput();
    // Calculation mode and log output are changed for the measuring and re-exposing here. Both old
    // values were read above and are restored at the end; an early return in between would leave
    // them changed.
    MP_UI_SetCalcForceMode(1);
    MP_UI_SetLogOutput(0);
    m_fExposureValue = 0.5f;
    const float raw = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight),
                                                reinterpret_cast<const uint16_t*>(m_pImage));
    const float d = targetLuminance - raw;
    // Equal luminances give 0.5, the neutral position. The small exponent makes slight differences
    // count strongly: a target of 0.5 against a measured 0.4 gives 0.1^0.175 = 0.668 and a slider
    // of about 0.83, the reverse difference about 0.17. The clamp keeps the value from reaching 0.
    const float slider = std::clamp(MP_signf(d) * std::pow(std::fabs(d), 0.175f) * 0.5f + 0.5f, 0.01f, 1.0f);
    ReExpose(slider);
    // ReExpose has stored the slider value. Setting 0.5 again makes the matched picture the new
    // neutral state, from which later exposure changes start.
    m_fExposureValue = 0.5f;
    std::printf("Raw:%f, Preview:%f - Slider:%f -> New:%f\n", raw, targetLuminance, slider, m_fAvgLuminance);
    MP_UI_SetLogOutput(logOutput);
    MP_UI_SetCalcForceMode(forceMode);
}

// Re-exposes preview and full picture in place, from the value they have now to the new one.
// m_fExposureValue must therefore describe the pictures as they are, and it is updated only after
// both passes have used the old value. Repeated calls build on each other's results, including any
// clipping.
void CExposure::ReExpose(float value)
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = m_fExposureValue;
    params.p[1][0] = value;
    // TODO(compute back end): without a registered kernel executor the pictures stay
    // as they are.
    if (m_pImagePrev)
        ExecuteKernel("MP_calcPixelReExposePicture", m_iWidthPrev, m_iHeightPrev, m_pImagePrev, m_pImagePrev, &params);
    if (m_pImage)
        ExecuteKernel("MP_calcPixelReExposePicture", m_iWidth, m_iHeight, m_pImage, m_pImage, &params);
    m_fExposureValue = value;
    m_fAvgLuminance = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight),
                                                reinterpret_cast<const uint16_t*>(m_pImage));
}

// Makes this exposure a re-exposed copy of the master, or, with a null master, turns it back into
// a normal one by reloading its file. Since it starts from the master's picture each time,
// repeated calls do not add up as they do in ReExpose. An exposure without a file path cannot be
// turned back and returns false unchanged.
bool CExposure::SyntheticFromMaster(CExposure* master, float value)
{
    if (!master) {
        if (m_strFilePath.isEmpty())
            return false;
        m_bSynthetic = false;
        return ReloadFromFile();
    }
    // The sizes must be taken over before the allocation. A picture that already exists is kept,
    // and its size has to agree with the master's, as the kernel below is given one size for
    // source and target.
    if (!m_pImage) {
        m_iWidth = master->m_iWidth;
        m_iHeight = master->m_iHeight;
        m_iWidthPrev = master->m_iWidthPrev;
        m_iHeightPrev = master->m_iHeightPrev;
        if (!AllocateBuffers())
            return false;
    }
    m_bSynthetic = true;
    // A negative value stands for no choice and becomes the neutral 0.5.
    m_fExposureValue = value < 0.0f ? 0.5f : value;
    // Only the picture returned by CurrentImage() is filled below, so this records in which mode
    // that happened.
    m_bSyntheticInPreview = PreviewMode();
    MP_Params r;
    std::memset(&r, 0, sizeof(r));
    MP_UI_GetLuminanceWeights(&r.lumr, &r.lumg, &r.lumb);
    r.p[0][0] = 0.5f;
    r.p[1][0] = m_fExposureValue;
    const RGB48* source = master->CurrentImage();
    RGB48* target = CurrentImage();
    const int w = CurrentWidth(), h = CurrentHeight();
    if (source && target)
        ExecuteKernel("MP_calcPixelReExposePicture", w, h, source, target, &r);
    m_fAvgLuminance = target ? MP_UI_GetAverageLuminance(float(w), float(h), reinterpret_cast<const uint16_t*>(target))
                             : 0.0f;
    return true;
}

// Replaces the pictures with freshly loaded ones. Failures before PrepareImage leave the old
// pictures in place; once PrepareImage has started they are gone. On success the exposure value is
// back at neutral.
bool CExposure::ReloadFromFile()
{
    HDRProgressThread::registerStage(1, false);
    HDRProgressThread::setTitle(Tr("ProgressWindowTitle", "Ladevorgang"));
    CImageLoader loader;
    loader.AddFile(m_strFilePath, true);
    loader.Run();
    // An empty loader result gives a null bitmap and a luminance of -1. The rescaling passes the
    // null on, and the test below reports it.
    FIBITMAP* bitmap = loader.m_vecBitmaps.value(0, nullptr);
    const float luminance = loader.m_vecLuminances.value(0, -1.0f);
    bitmap = RescaleBitmapWithMetadata(bitmap, -1.0f, -1, -1);
    m_bExifLoaded = false;
    if (!bitmap) {
        Message(1, m_strFileName + ": " + Tr("IExposure", "Die Bilddatei konnte nicht neu geladen werden"), 2);
        return false;
    }
    // The reloaded picture must have the exposure's existing size, since the conversion writes
    // into buffers of that size. A changed scaling setting can also lead to a mismatch here.
    if (int(FreeImage_GetWidth(bitmap)) != m_iWidth || int(FreeImage_GetHeight(bitmap)) != m_iHeight) {
        Message(1, m_strFileName + ": " + Tr("IExposure", "Die neu geladene Bilddatei hat nicht die passene Auflösung"),
                2);
        FreeImage_Unload(bitmap);
        return false;
    }
    if (!PrepareImage(&bitmap, luminance))
        return false;
    const double start = Now();
    m_fAvgLuminance = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight),
                                                reinterpret_cast<const uint16_t*>(m_pImage));
    LogTiming(ElapsedMs(start), "MP_UI_GetAverageLuminance");
    m_fExposureValue = 0.5f;
    return true;
}

namespace {

// The size the RAW development scaling gives a picture of ow x oh.
void RescaledSize(int ow, int oh, float scale, int width, int height, float* outWidth, float* outHeight)
{
    const SRawDevelopmentSettings& set = RawDevelopmentSettings();
    // A positive scale is a factor per side. Otherwise the setting is a percentage of the area,
    // hence the square root: 50 gives 0.707, cut to 70 percent, so 4000 pixels become 2800.
    const int percent = scale > 0.0f ? TruncToInt(scale * 100.0f)
                                     : TruncToInt(std::sqrt(float(set.iScaleArea) * 0.01f) * 100.0f);
    // The product is formed in 64 bits so that large pictures cannot overflow. At least 1 pixel
    // remains, which keeps the factor f below from being 0.
    float w = std::max(1.0f, float(qint64(ow) * percent / 100));
    float h = std::max(1.0f, float(qint64(oh) * percent / 100));
    // Enlarges the picture until its shorter side reaches 500.25, keeping the proportions: 1000 x
    // 400 becomes about 1250.6 x 500.25. The quarter pixel is a margin, so that cutting to whole
    // pixels later gives 500 and not 499.
    if (w < 500.25f || h < 500.25f) {
        const float f = std::min(w / 500.25f, h / 500.25f);
        w /= f;
        h /= f;
    }
    // The exposure limit: shrink in steps of 0.995 until the picture fits.
    while (double(w) * double(h) > double(EXPOSURE_MAX_PIXELS)) {
        // Both sides shrink by the same factor, so the proportions stay and the area drops by
        // about 1 percent per step.
        w *= 0.995f;
        h *= 0.995f;
    }
    // An explicit size replaces the result of all steps above, including the minimum side and the
    // pixel limit.
    if (width > 0 && height > 0) {
        w = float(width);
        h = float(height);
    }
    *outWidth = w;
    *outHeight = h;
}

} // namespace

// Tells in advance, without a bitmap, whether RescaleBitmapWithMetadata would make a new picture.
// Its test has to stay the same as the one there, or the two would disagree.
bool RescaleChangesSize(int pictureWidth, int pictureHeight, float scale, int width, int height)
{
    float w = 0.0f, h = 0.0f;
    RescaledSize(pictureWidth, pictureHeight, scale, width, height, &w, &h);
    return !(std::fabs(float(pictureWidth) - w) < 1.0f && std::fabs(float(pictureHeight) - h) < 1.0f);
}

// Takes over the bitmap and returns the one to use from then on: a new picture, with the old one
// unloaded, or the same one if no scaling was needed or it failed. Callers must go on with the
// return value only. Null is passed through.
FIBITMAP* RescaleBitmapWithMetadata(FIBITMAP* bitmap, float scale, int width, int height)
{
    const SRawDevelopmentSettings& set = RawDevelopmentSettings();
    FREE_IMAGE_FILTER filter = FILTER_BILINEAR;
    switch (set.iScaleFilter) {
    case 0: filter = FILTER_BOX; break;
    case 1: filter = FILTER_BILINEAR; break;
    case 2: filter = FILTER_BSPLINE; break;
    case 3: filter = FILTER_BICUBIC; break;
    case 4: filter = FILTER_CATMULLROM; break;
    case 5: filter = FILTER_LANCZOS3; break;
    default: break;
    }
    if (!bitmap)
        return bitmap;
    const int ow = int(FreeImage_GetWidth(bitmap)), oh = int(FreeImage_GetHeight(bitmap));
    float w = 0.0f, h = 0.0f;
    RescaledSize(ow, oh, scale, width, height, &w, &h);
    if (std::fabs(float(ow) - w) < 1.0f && std::fabs(float(oh) - h) < 1.0f)
        return bitmap;
    Log(QString("ReScaling Image: %1,%2 -> %3,%4").arg(ow).arg(oh).arg(w).arg(h));
    const double start = Now();
    FIBITMAP* scaled = FreeImage_Rescale(bitmap, TruncToInt(w), TruncToInt(h), filter);
    Log(QString("ReScaling finsihed - ") + QString::asprintf("%11.4f ms", ElapsedMs(start)));
    // When the rescaling fails, the picture goes on in its original size; the caller sees no
    // error.
    if (!scaled)
        return bitmap;
    Log("Clone Metadata");
    // The metadata has to be copied while the source still exists, so this comes before the
    // unload.
    FreeImage_CloneMetadata(scaled, bitmap);
    Log("Unload Source Image");
    FreeImage_Unload(bitmap);
    return scaled;
}
