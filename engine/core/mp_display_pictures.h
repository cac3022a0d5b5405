#pragma once
// Pictures the engine draws for the docks and tool windows: compare, crop and
// geometry views, histogram and colour wheel, option previews, texture and
// sequence previews, the radar, the panorama viewer and the position picker.
// Display pictures are ARGB32 (0xAARRGGBB, alpha 0xFF); sources are RGB48 with
// rows packed. Strides are in pixels. The threaded members hold the engine lock
// for their whole step.

#include "engine/core/mp_types.h"

// ---------------------------------------------------------------- compare, crop and geometry views
// Placement of a w x h picture fitted into a W x H view, as fractions of the view:
// x0 / W, y0 / H, x1 / W, y1 / H (each output may be null). Returns 1.
int MP_UI_calcCompareFit(int W, int H, int w, int h, float* x0, float* y0, float* x1, float* y1);
// Before/after view with a split line through (xa, ya) and (xb, yb) (fractions of the
// picture), luminance-zone hatching (mode 0..3 over the bounds z1, z2) and a grey left
// side unless colourLeft. 1, or 0 when a picture or the destination is missing.
int MP_UI_calcCompareView(int W, int H, ARGB32* destination, int w, int h, const uint16_t* pictureA,
                          const uint16_t* pictureB, int gammaA, int gammaB, float xa, float ya, float xb, float yb,
                          int swapSides, float z1, float z2, int zoneMode, int colourLeft);
// The zone legend under the compare view; phase animates its stripes.
int MP_UI_calcLuminanceLabel(int width, int height, ARGB32* destination, float z1, float z2, int zoneMode,
                             int phase);
// The crop window's picture: the part outside the crop frame darkened and grey. With
// the first three outputs given only the placement is written (nothing drawn).
int MP_UI_calcCropOverlay(int W, int H, ARGB32* destination, int w, int h, const uint16_t* source,
                          float cropLeft, float cropTop, float cropRight, float cropBottom, float* x0, float* y0,
                          float* x1, float* y1);
// Soft shadow around a subtitle: darkens the picture (in place) next to the text
// pixels of the mask (crop-sized, mask pixel (mx, my) = picture pixel (cropLeft + mx,
// cropTop + my)).
void MP_UI_calcPreviewCrop(uint16_t* picture, const uint16_t* mask, int pictureWidth, int maskWidth,
                           int maskHeight, int textLeft, int textRight, int textTop, int textBottom, int cropLeft,
                           int cropRight, int cropTop, int cropBottom);
// Placement like MP_UI_calcCompareFit, in floating point without truncation.
int MP_UI_calcGeometryFit(int W, int H, int w, int h, float* x0, float* y0, float* x1, float* y1);
// The geometry painter's view: the masks of the geometry values (one parameter row)
// shown as light over the darkened picture. 0 while the engine calculates or when the
// destination or the source is missing.
int MP_UI_calcGeometryView(int W, int H, ARGB32* destination, int w, int h, const uint16_t* source,
                           const float* values, int count, float strength);

// ---------------------------------------------------------------- histogram, wheel and option previews
// Red, green, blue and luminance histograms of a w x h picture in a W x H chart (W bins).
// 0; MP_ZEROPOINTER (the empty chart stays); MP_OUTOFMEMORY.
int MP_UI_calcHistogram(const uint16_t* source, ARGB32* destination, int stride, int w, int h, int W, int H,
                        int showLuminance, int showRed, int showGreen, int showBlue, int cumulative,
                        int fullGrid);
int MP_UI_DrawHistogramLine(ARGB32* destination, int stride, int width, int height, float x0, float y0, float x1,
                            float y1, int red, int green, int blue);
// Position (multiples of 1/256) of the wheel colour nearest to (red, green, blue).
void MP_UI_FindWheelPosition(float red, float green, float blue, float* x, float* y);
int MP_UI_calcColorWheel(ARGB32* destination, int width, int height, int stride);
int MP_UI_calcLuminanceWheel(ARGB32* destination, int width, int height, int stride, float weightRed,
                             float weightGreen, float weightBlue);
int MP_UI_calcQualityPreview(ARGB32* destination, int W, int H, int stride, float exponent);
int MP_UI_calcOptimizePreview(ARGB32* destination, int W, int H, int stride, float power);
// Colour bar from lowest to highest (Kelvin) with a marker; returns the temperature at
// the marker, or MP_ZEROPOINTER for a null destination.
float MP_UI_calcTemperatureBar(ARGB32* destination, int W, int H, int stride, float lowest, float highest,
                               float position);
// The style window's colour field; returns the field colour at the marker (0xRRGGBB),
// 0x5F5F5F when the destination is null or the marker lies outside.
int MP_UI_calcStylePicker(ARGB32* destination, int W, int H, int stride, float x, float y, int bright);
void MP_UI_FindStylePickerPosition(int width, int height, int colour, int bright, float* x, float* y);

// ---------------------------------------------------------------- texture, sequence and radar
int MP_UI_calcTexturePreview(int W, int H, ARGB32* destination, unsigned slot);
int MP_UI_calcSequenceFrame(int w, int h, const uint16_t* pictureA, const uint16_t* weightsA,
                            const int16_t* editsA, const uint16_t* pictureB, const uint16_t* weightsB,
                            const int16_t* editsB, int W, int H, ARGB32* destination, float fade, float strength,
                            int displayType, int smoothFade);
int MP_UI_calcSequenceFrames(int w, int h, int W, int H, int n, const uint16_t* const* pictures,
                             ARGB32* destination, int blend);
int MP_UI_FillBackground(ARGB32* destination, int W, int H, int stride);
int MP_UI_calcLoupe(ARGB32* destination, int W, int H, int stride, float x, float y, int w, int h,
                    const uint16_t* before, const uint16_t* after, int mode, int frame);

// ---------------------------------------------------------------- panorama and position picker
void MP_UI_calcPanoramaView(float yaw, float pitch, float zoom, int W, int H, int stride, int sw, int sh,
                            const uint16_t* source, ARGB32* destination);
int MP_UI_calcPositionPicker(int w, int h, const uint16_t* source, int W, int H, ARGB32* destination,
                             const float* p, int red, int green, int blue, int fillBackground, int drawSource,
                             int pointMode, int lineMode, int triangleMode, int curveMode, int colourMode,
                             int markerType, int colourScheme, int diagonal);

// Drawing primitives of the position picker on RGB48 pictures.
int MP_UI_DrawPickerLine(uint16_t* picture, int width, int height, float x0, float y0, float x1, float y1,
                         int red, int green, int blue);
int MP_UI_DrawPickerLineBlend(uint16_t* picture, int width, int height, float x0, float y0, float x1, float y1,
                              int red, int green, int blue, float alpha);
int MP_UI_DrawPickerThickLine(uint16_t* picture, int width, int height, float x0, float y0, float x1, float y1,
                              int red, int green, int blue);
int MP_UI_DrawPickerMarker(int x, int y, int width, int height, int stride, int halfSize, uint16_t* picture);
int MP_UI_DrawPickerMarkerBlend(int x, int y, int width, int height, int stride, int halfSize, uint16_t* picture,
                                float alpha);
int MP_UI_DrawPickerGrid(uint16_t* picture, int width, int height, int stride, int n);
int MP_UI_DrawPickerSpline(uint16_t* picture, int width, int height, int stride, const float* p, int scheme);

// Task workers (rows in words 2 and 3, the step's record in word 9).
void MP_UI_calcCompareViewRows(TaskFuncParams t);
void MP_UI_calcCropOverlayRows(TaskFuncParams t);
void MP_UI_calcPreviewCropRows(TaskFuncParams t);
void MP_UI_calcGeometryViewRows(TaskFuncParams t);
void MP_UI_calcTexturePreviewRows(TaskFuncParams t);
void MP_UI_calcSequenceFrameRows(TaskFuncParams t);
void MP_UI_calcPanoramaViewRows(TaskFuncParams t);
