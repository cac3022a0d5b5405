#pragma once
// Display pictures: RGB48 working pictures and weight maps turned into ARGB32
// pictures for the windows, and the small pictures of the main preview.

#include "engine/core/mp_types.h"

// A source rectangle [x0, x1) x [y0, y1) stepped to an output size by nearest pixel;
// gamma != 0 packs through the display gamma table. Strides are in pixels.
void MP_UI_calcPreviewPixmap(float outWidth, float outHeight, float dstStride, float srcStride, float x0, float y0,
                             float x1, float y1, const uint16_t* source, ARGB32* destination, int gamma);
void MP_UI_calcZoomedARGB(float outWidth, float outHeight, float dstStride, float srcStride, float x0, float y0,
                          float x1, float y1, const uint16_t* source, ARGB32* destination);
// Grey picture of a weight map with its signed manual edits through the detail curve.
void MP_UI_calcDetailPreview(float outWidth, float outHeight, float dstStride, float srcStride, float x0, float y0,
                             float x1, float y1, const uint16_t* weights, const int16_t* edits,
                             ARGB32* destination);
void MP_UI_ConvertRGB48ToARGB32(int width, int height, const uint16_t* source, ARGB32* destination);
// The pixel magnifier: nx x ny cells of the given colours in a width x height picture.
void MP_UI_calcGridView(int width, int height, int nx, int ny, const ARGB32* cells, ARGB32* destination);
// Draws (or keeps) the cached brush stamp in g_BrushStampPicture.
void MP_UI_calcPreviewLabel(int width, int height, int red, int green, int blue, float intensity);
int MP_UI_GetBrushStampWidth();
int MP_UI_GetBrushStampHeight();
// The display gamma table as bytes: entry v = trunc(single((v / 65535)^gamma) * 65535) >> 8
// for the engine gamma. Valid until the next call; rebuilt only when the gamma changed.
const uint8_t* MP_GetDisplayGammaBytes();
void MP_calcSigmoidParams(float x, float* p, float* q, float* lo, float* hi);
MP_Result MP_UI_calcCurveView(ARGB32* destination, int width, int height, int stride, float x);
