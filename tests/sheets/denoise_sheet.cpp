// Contact sheet tiles of the neighbourhood denoisers: at the catalogue default on a clean
// photo the change is slight, so each also has a tile at its strongest setting.

#include "contact_sheet.h"

#include "engine/core/mp_kernels.h"
#include "engine/operators/denoise/mp_denoise.h"

#include <cstring>
#include <vector>

namespace {

// Provides default and strong records for the noise reduction kernels and registers them as one
// family. Most setups write sliders, then a flat curve at full height, then the layer row; strong
// variants usually call the default and raise sliders. Kernels with the same row layout share the
// helpers morph and bilateral. Detail recovery is the exception: its setup also registers a
// wrapper that first denoises the photo into the destination, because the kernel compares two
// pictures.
void flatCurve(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = 1.0f;
    }
}

void average(MP_Params& p)
{
    p.p[0][0] = 0.1f;
    flatCurve(p, 1);
    p.p[2][1] = 100.0f;
}
void averageSoft(MP_Params& p)
{
    average(p);
    p.p[0][0] = 1.0f;
}
void subAverage(MP_Params& p)
{
    // Only two sliders are set for this kernel; it gets neither a curve nor a layer row.
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
}
void subAverageHalf(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
}

void gapfill(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.3f;
    // Row 2, the smoothing slider, stays at zero by default, so the curve starts at row 3. The
    // strong variant sets that row to 100 %.
    flatCurve(p, 3);
    p.p[4][1] = 100.0f;
}
void gapfillStrong(MP_Params& p)
{
    gapfill(p);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 1.0f;
}

void variance(MP_Params& p)
{
    // The label's radius 10 fits a slider scaled by 50: 0.2 * 50 = 10.
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.25f;
    flatCurve(p, 2);
    p.p[3][1] = 100.0f;
}
void varianceSoft(MP_Params& p)
{
    variance(p);
    p.p[1][0] = 1.0f;
}

void minMax(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    flatCurve(p, 1);
    p.p[2][1] = 100.0f;
}
void iterative(MP_Params& p)
{
    p.p[0][0] = 0.2f;
    // The labels fit 1 + 9 * value cut to a whole number: 0.334 gives 4.006, so 4 passes, and 1.0
    // gives 10.
    p.p[1][0] = 0.334f;
    p.p[2][0] = 0.25f;
    flatCurve(p, 3);
    p.p[4][1] = 100.0f;
}
void iterativeStrong(MP_Params& p)
{
    iterative(p);
    p.p[1][0] = 1.0f;
    p.p[2][0] = 1.0f;
}

// Shared row layout of erosion, dilation and Doppler. By the labels the first value sets passes
// for the first two and the radius for Doppler, on the same scale: 0.112 gives 1 + 9 * 0.112 =
// 2.008, so 2, and 0.223 gives 3.
void morph(MP_Params& p, float quality, float sharp)
{
    p.p[0][0] = quality;
    p.p[1][0] = sharp;
    flatCurve(p, 2);
    p.p[3][1] = 100.0f;
}
void erode(MP_Params& p) { morph(p, 0.112f, 0.75f); }
void erodeStrong(MP_Params& p) { morph(p, 1.0f, 0.75f); }
// Same values as erosion; the kernel name in the tile table makes the difference.
void dilate(MP_Params& p) { morph(p, 0.112f, 0.75f); }
void dilateStrong(MP_Params& p) { morph(p, 1.0f, 0.75f); }
void doppler(MP_Params& p) { morph(p, 0.223f, 0.3f); }
void dopplerStrong(MP_Params& p) { morph(p, 1.0f, 0.3f); }

void dither(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][1] = 100.0f;
}
void ditherFull(MP_Params& p)
{
    dither(p);
    p.p[0][0] = 1.0f;
}

// Shared by the colour clouds, banding, colour, flatten and recovery setups, which differ only in
// these two sliders. Rows 2 and 3 are the curve and the layer row, as in variance.
void bilateral(MP_Params& p, float radius, float strength)
{
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    flatCurve(p, 2);
    p.p[3][1] = 100.0f;
}
void colorClouds(MP_Params& p) { bilateral(p, 0.5f, 0.5f); }
// The second colour clouds tile goes down to strength 0, unlike the other variants, which raise
// theirs to 1.
void colorCloudsStrong(MP_Params& p) { bilateral(p, 0.5f, 0.0f); }
void banding(MP_Params& p) { bilateral(p, 1.0f, 0.5f); }
void bandingStrong(MP_Params& p) { bilateral(p, 1.0f, 1.0f); }
void colour(MP_Params& p) { bilateral(p, 1.0f, 1.0f); }
void flatten(MP_Params& p) { bilateral(p, 1.0f, 0.75f); }
void flattenStrong(MP_Params& p) { bilateral(p, 1.0f, 1.0f); }

// The detail recovery works on two pictures: the chain hands it its input as the
// source and its current result as the destination. The tile's current result is
// the photo after a soft variance denoise (radius 10, "Schaerfe" 100 %).
MP_Result recoverAfterDenoise(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                              int dstBpp, MP_Params* params)
{
    MP_Params soft;
    // Works on a copy because variance overwrites rows 0 to 3, and params must still hold the
    // recovery's own sliders for the second step. The copy also carries over the engine's run
    // fields.
    std::memcpy(&soft, params, sizeof(soft));
    variance(soft);
    soft.p[1][0] = 1.0f;
    // Writes the denoised picture into destination, which the recovery then takes as the current
    // result, with the untouched photo as source.
    const MP_Result r = MP_calcPixelDeNoiseVariance(width, height, source, destination, srcBpp, dstBpp, &soft);
    // On failure the destination is no usable input, so the recovery is skipped and the test sees
    // the error code.
    if (r != MP_SUCCESS)
        return r;
    return MP_calcPixelDeNoiseRecover(width, height, source, destination, srcBpp, dstBpp, params);
}
void recover(MP_Params& p)
{
    // Setup runs just before the dispatcher looks up the kernel by name, so the wrapper is in
    // place in time. The wrapper calls the recovery function directly and not by name, so it does
    // not call itself. The registration outlasts this tile.
    MP_RegisterKernelFront("MP_calcPixelDeNoiseRecover", &recoverAfterDenoise);
    bilateral(p, 1.0f, 0.5f);
}
void recoverFull(MP_Params& p)
{
    // Going through recover also registers the wrapper, so this tile does not depend on the
    // default tile having run first.
    recover(p);
    p.p[1][0] = 1.0f;
}
// The soft variance denoise alone, for comparison with the two recovery tiles.
void recoverBase(MP_Params& p)
{
    // Must match the settings inside recoverAfterDenoise, otherwise this tile no longer shows what
    // the recovery starts from.
    variance(p);
    p.p[1][0] = 1.0f;
}

void classHD(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    // Quality uses the 1 + 9 * value scale of the labels: 0.223 is quality 3, and the strong
    // variant's 0.445 gives 5.005, so 5.
    p.p[1][0] = 0.223f;
    flatCurve(p, 2);
    p.p[3][1] = 100.0f;
}
void classHDStrong(MP_Params& p)
{
    classHD(p);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.445f;
}

// Serves both the sharpening and the softening kernel, as does the strong variant, so the two can
// be compared at equal settings.
void gradient(MP_Params& p)
{
    p.p[0][0] = 0.125f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.75f;
    p.p[3][0] = 0.223f;
    flatCurve(p, 4);
    p.p[5][1] = 100.0f;
}
void gradientStrong(MP_Params& p)
{
    gradient(p);
    p.p[1][0] = 1.0f;
    p.p[2][0] = 1.0f;
}

void artifacts(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.3f;
    // Dithering is off by default; the dither variant changes only this row. No curve is written,
    // so the layer row follows directly in row 3.
    p.p[2][0] = 0.0f;
    p.p[3][1] = 100.0f;
}
void artifactsStrong(MP_Params& p)
{
    artifacts(p);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
}
void artifactsDither(MP_Params& p)
{
    artifacts(p);
    p.p[2][0] = 0.5f;
}

// Table order is the order on the sheet, so the recovery's input stands right before its two
// results.
const SheetTile kTiles[] = {
    {"denoise", "Average denoise (default 10 %)", "MP_calcPixelDeNoiseAverage", average},
    {"denoise", "Average denoise 100 % (weich)", "MP_calcPixelDeNoiseAverage", averageSoft},
    {"denoise", "Sub-step average I 1, S 1", "MP_calcPixelSubDeNoiseAverage", subAverage},
    {"denoise", "Sub-step average I 0.5, S 0.5", "MP_calcPixelSubDeNoiseAverage", subAverageHalf},
    {"denoise", "Gap fill (default 25 %, 3 passes)", "MP_calcPixelDeNoiseGapfill", gapfill},
    {"denoise", "Gap fill 100 %, 10 passes, smooth 100 %", "MP_calcPixelDeNoiseGapfill", gapfillStrong},
    {"denoise", "Variance (default r 10, 25 %)", "MP_calcPixelDeNoiseVariance", variance},
    {"denoise", "Variance r 10, Schaerfe 100 % (weich)", "MP_calcPixelDeNoiseVariance", varianceSoft},
    {"denoise", "Min-max (default 50 %)", "MP_calcPixelDeNoiseMinMax", minMax},
    {"denoise", "Iterative (default: r 10, 4 passes, 25 %)", "MP_calcPixelDeNoiseIterative", iterative},
    {"denoise", "Iterative 10 passes, 100 %", "MP_calcPixelDeNoiseIterative", iterativeStrong},
    {"denoise", "Erosion (default: 2 passes, 75 %)", "MP_calcPixelErode", erode},
    {"denoise", "Erosion 10 passes", "MP_calcPixelErode", erodeStrong},
    {"denoise", "Dilation (default: 2 passes, 75 %)", "MP_calcPixelDilate", dilate},
    {"denoise", "Dilation 10 passes", "MP_calcPixelDilate", dilateStrong},
    {"denoise", "Doppler (default: r 3, 30 %)", "MP_calcPixelDoppler", doppler},
    {"denoise", "Doppler r 10", "MP_calcPixelDoppler", dopplerStrong},
    {"denoise", "Dither FS (default 50 %: 77 levels)", "MP_calcPixelDitherFS", dither},
    {"denoise", "Dither FS 100 % (32 levels)", "MP_calcPixelDitherFS", ditherFull},
    {"denoise", "Colour clouds (default)", "MP_calcPixelColorClouds", colorClouds},
    {"denoise", "Colour clouds, Staerke 0", "MP_calcPixelColorClouds", colorCloudsStrong},
    {"denoise", "Banding (default 50 %)", "MP_calcPixelDeNoiseBanding", banding},
    {"denoise", "Banding 100 %", "MP_calcPixelDeNoiseBanding", bandingStrong},
    {"denoise", "Colour denoise (default 100 %)", "MP_calcPixelDeNoiseColor", colour},
    {"denoise", "Flatten (default 75 %)", "MP_calcPixelDeNoiseFlatten", flatten},
    {"denoise", "Flatten 100 %", "MP_calcPixelDeNoiseFlatten", flattenStrong},
    {"denoise", "Soft variance denoise (recovery input)", "MP_calcPixelDeNoiseVariance", recoverBase},
    {"denoise", "Detail recovery of it (default 50 %)", "MP_calcPixelDeNoiseRecover", recover},
    {"denoise", "Detail recovery of it, 100 %", "MP_calcPixelDeNoiseRecover", recoverFull},
    {"denoise", "Classified Lum HD (30 %, quality 3)", "MP_calcPixelDeNoiseLumClassHD", classHD},
    {"denoise", "Classified Lum HD 100 %, quality 5", "MP_calcPixelDeNoiseLumClassHD", classHDStrong},
    {"denoise", "Gradient HD sharpen (default)", "MP_calcPixelGradientHDSharpen", gradient},
    {"denoise", "Gradient sharpen, Konturen, Staerke 100 %", "MP_calcPixelGradientHDSharpen", gradientStrong},
    {"denoise", "Gradient soften (default)", "MP_calcPixelGradientSoften", gradient},
    {"denoise", "Gradient soften, Konturen, Staerke 100 %", "MP_calcPixelGradientSoften", gradientStrong},
    {"denoise", "Artefact removal (default 30 %, 3 scales)", "MP_calcPixelRemoveArtifacts", artifacts},
    {"denoise", "Artefact removal 100 %, 9 scales", "MP_calcPixelRemoveArtifacts", artifactsStrong},
    {"denoise", "Artefact removal, Dither 50 % (59 levels)", "MP_calcPixelRemoveArtifacts", artifactsDither},
};
TK_SHEET_TILES(kTiles);

} // namespace
