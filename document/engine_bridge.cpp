/*
 * Forwards picture work to the engine: resampling, bitmap conversion, display rendering and
 * luminance weights. Picture sizes go over as whole-picture rectangles and RGB48 pointers through
 * two small wrappers; nothing is checked or kept here. All functions but ZoomPicture hold the
 * engine lock until their engine call has returned, so callers on several threads take turns.
 */
#include "document/engine_bridge.h"

#include "engine/core/mp_lock.h"

#include "engine/core/mp_display.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_estimates.h"
#include "engine/core/mp_freeimage.h"
#include "engine/core/mp_picture.h"

namespace Document {

namespace {
// Passes one picture pointer to an engine call whether it names pictures as RGB48
// or as 16-bit samples.
struct Pixels {
    void* p;
    // T is deduced from the parameter the wrapper is passed to, so one wrapper fits an RGB48* as
    // well as a uint16_t* parameter. The cast itself is unchecked.
    template <typename T>
    operator T*() const { return static_cast<T*>(p); }
};
struct ConstPixels {
    const void* p;
    // Converts to pointers to const alone, so a source picture cannot slip into a parameter the
    // engine may write through.
    template <typename T>
    operator const T*() const { return static_cast<const T*>(p); }
};
} // namespace

// Runs without the engine lock, unlike the threaded twin below. The zero offsets together with sw
// and sh select the whole source.
void ZoomPicture(int tw, int th, int sw, int sh, const RGB48* source, RGB48* target)
{
    MP_UI_zoomPreviewPicture(float(tw), float(th), float(tw), float(sw), float(sh), 0.0f, 0.0f, float(sw), float(sh),
                             ConstPixels{source}, Pixels{target});
}

void ZoomPictureMT(int tw, int th, int sw, int sh, const RGB48* source, RGB48* target)
{
    MP_EngineLock lock;
    MP_UI_zoomPreviewPictureMT(float(tw), float(th), float(tw), float(sw), float(sh), 0.0f, 0.0f, float(sw),
                               float(sh), ConstPixels{source}, Pixels{target});
}

void ConvertBitmapToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination)
{
    MP_EngineLock lock;
    MP_UI_ConvertBitmapToRGB48(width, height, bitmap, pitch, Pixels{destination});
}

bool ConvertBitmapToRGB48MeasuringWeights(int width, int height, FIBITMAP* bitmap, RGB48* destination)
{
    MP_EngineLock lock;
    return MP_UI_ConvertBitmapToRGB48MeasuringWeights(width, height, bitmap, Pixels{destination});
}

void CopyRGB16FromFreeImage(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination)
{
    MP_EngineLock lock;
    MP_UI_CopyRGB16FromFreeImage(width, height, bitmap, pitch, Pixels{destination});
}

void ConvertRGBFToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination)
{
    MP_EngineLock lock;
    MP_UI_ConvertRGBFToRGB48(width, height, bitmap, pitch, Pixels{destination});
}

void RenderPreviewPixmap(int tw, int th, int sw, int sh, const RGB48* source, ARGB32* target, int gamma)
{
    // The gamma table is shared engine state.
    MP_EngineLock lock;
    MP_UI_calcPreviewPixmap(float(tw), float(th), float(tw), float(sw), 0.0f, 0.0f, float(sw), float(sh),
                            ConstPixels{source}, target, gamma);
}

void RenderDetailPreview(int tw, int th, int sw, int sh, const uint16_t* weightMap, const int16_t* manualMap,
                         ARGB32* target)
{
    MP_EngineLock lock;
    MP_UI_calcDetailPreview(float(tw), float(th), float(tw), float(sw), 0.0f, 0.0f, float(sw), float(sh), weightMap,
                            manualMap, target);
}

int RenderHistogram(const RGB48* source, ARGB32* target, int sw, int sh, int width, int height, bool luminance,
                    bool red, bool green, bool blue, bool cumulative)
{
    MP_EngineLock lock;
    return MP_UI_calcHistogram(ConstPixels{source}, target, width, sw, sh, width, height, luminance, red, green,
                               blue, cumulative, 1);
}

void MeasureLuminanceWeights(const RGB48* picture, int width, int height, bool threads)
{
    MP_EngineLock lock;
    MP_UI_CalcLuminanceWeights(ConstPixels{picture}, width, height, threads ? 1 : 0);
}

// sums must hold one row of four values for each band. CExposure::LoadFromPicture passes its sums
// on only when their band count equals MP_LuminanceWeightBands().
void SetLuminanceWeightsFromBands(const double sums[][4], int bands)
{
    MP_EngineLock lock;
    MP_SetLuminanceWeightsFromBands(sums, bands);
}

} // namespace Document
