#pragma once
// The engine's resampler and FreeImage converters as the exposure code calls them.
// One place adapts the engine's argument types to the document's buffer types.

#include "engine/core/mp_types.h"

struct FIBITMAP;

namespace Document {

// Resamples the whole source into the whole target on the calling thread.
void ZoomPicture(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight, const RGB48* source,
                 RGB48* target);
// The same on the engine's thread pool (GUI-thread callers; takes the engine lock).
void ZoomPictureMT(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight, const RGB48* source,
                   RGB48* target);

// Threaded FreeImage conversions of the engine (take the engine lock).
void ConvertBitmapToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination);
// The same conversion with the luminance weights measured on the converted picture
// in the same pass; false, with nothing done, for a bitmap it does not take.
bool ConvertBitmapToRGB48MeasuringWeights(int width, int height, FIBITMAP* bitmap, RGB48* destination);
void CopyRGB16FromFreeImage(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination);
void ConvertRGBFToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, RGB48* destination);

// The engine's display pictures and luminance measurement (take the engine lock).
void RenderPreviewPixmap(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight, const RGB48* source,
                         ARGB32* target, int gamma);
void RenderDetailPreview(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight,
                         const uint16_t* weightMap, const int16_t* manualMap, ARGB32* target);
int RenderHistogram(const RGB48* source, ARGB32* target, int sourceWidth, int sourceHeight, int width, int height,
                    bool luminance, bool red, bool green, bool blue, bool cumulative);
void MeasureLuminanceWeights(const RGB48* picture, int width, int height, bool threads);
// The weights from band sums gathered as the threaded measurement gathers them.
void SetLuminanceWeightsFromBands(const double sums[][4], int bands);

} // namespace Document
