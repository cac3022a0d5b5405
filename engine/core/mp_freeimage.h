#pragma once
// Pixels between FreeImage bitmaps (rows bottom-up) and the engine's RGB48 work
// pictures (rows top-down): bitmap row y is work row height - 1 - y. The conversions
// run in row bands and read the caller's bitmap without changing it.

#include <cstdint>

struct FIBITMAP;

// 48-bit RGB bitmap (three uint16_t in R, G, B order) copied row by row.
void MP_UI_CopyRGB16FromFreeImage(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* work);
// 8-bit-per-channel bitmap (3 or 4 bytes a pixel, B, G, R(, A)): each byte * 256.
void MP_UI_ConvertBitmapToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* work);
// The same conversion, measuring the engine's luminance weights on the converted
// picture in the same pass (as MP_UI_CalcLuminanceWeights with threads does); false,
// with nothing done, for a bitmap that conversion does not take.
bool MP_UI_ConvertBitmapToRGB48MeasuringWeights(int width, int height, FIBITMAP* bitmap, uint16_t* work);
// Float RGB bitmap normalised into the work picture: values below 0 count as 0, the
// finite minimum and maximum span 0..65535 through the exponent 1 / (gamma + add),
// add = ln(ln(max - min) + 1) when max - min > 1, else 0. NaN becomes 0 and +inf 65535.
void MP_UI_ConvertRGBFToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* work);
// Float RGB bitmap of the same size filled with (v * 65537 / 2^32)^gamma.
void MP_UI_ConvertRGB48ToRGBF(int width, int height, FIBITMAP* bitmap, const uint16_t* work);

// Task workers (bitmap rows in words 2 and 3).
struct TaskFuncParams;
void MP_calcCopyRGB16FromFreeImageRows(TaskFuncParams t);
void MP_calcBitmapToRGB48Rows(TaskFuncParams t);
void MP_calcRGBFToRGB48Rows(TaskFuncParams t);
void MP_calcRGB48ToRGBFRows(TaskFuncParams t);
