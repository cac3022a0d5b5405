#pragma once
// Picture utilities of the engine: resampling, iterated box blurs, rotation and the
// HSL blend. Pictures are RGB48 (three interleaved uint16_t channels, rows packed,
// top-down) unless a member says otherwise. The threaded members describe their work
// to their tasks in the utility job record (g_UIJob through g_MPUITask) and hold the
// engine lock for their whole step.

#include "engine/core/mp_types.h"

#include <cstdint>

// ---------------------------------------------------------------- resampling
// Rectangle arguments: destination width, height and row stride (pixels), source width
// and height (its stride is its width), and the source rectangle x0, y0, x1, y1.
// Destination pixel (i, j) maps to (x0 + i * sx, y0 + j * sy) with sx = (x1 - x0) / dw,
// sy = (y1 - y0) / dh. The choice: sizes equal to the rectangle -> copy; sx < 2 or
// sy < 2 -> bilinear; otherwise a box average.
void MP_UI_zoomPreviewPicture(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                              float y1, const uint16_t* source, uint16_t* destination);
void MP_UI_zoomPreviewPictureMT(float dw, float dh, float dstride, float sw, float sh, float x0, float y0,
                                float x1, float y1, const uint16_t* source, uint16_t* destination);
void MP_zoomPictureCopy(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                        float y1, const uint16_t* source, uint16_t* destination);
void MP_zoomPictureBilinear(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                            float y1, const uint16_t* source, uint16_t* destination);
void MP_zoomPictureBox(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                       float y1, const uint16_t* source, uint16_t* destination);
void MP_zoomPictureBilinearMT(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                              float y1, const uint16_t* source, uint16_t* destination);
void MP_zoomPictureBoxMT(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                         float y1, const uint16_t* source, uint16_t* destination);
// The zoom of a whole picture (sw x sh onto dw x dh, rectangle 0, 0, sw, sh) row by
// row, for a caller that has the source rows as they arrive: whether it takes the
// box average, the source rows [first, end) destination row j reads, and destination
// rows [j0, j1) alone (rows of dw pixels), the samples MP_UI_zoomPreviewPicture(MT)
// writes there. False from the rows when a table could not be allocated.
bool MP_WholeZoomIsBox(int dw, int dh, int sw, int sh);
void MP_WholeZoomBoxSourceRows(int dw, int dh, int sw, int sh, int j, int* first, int* end);
bool MP_WholeZoomBoxRows(int dw, int dh, int sw, int sh, const uint16_t* source, uint16_t* destination, int j0,
                         int j1);
// Task workers of the threaded members (rows in words 2 and 3, rectangle in the job).
void MP_calcZoomCopyRows(TaskFuncParams t);
void MP_calcZoomBilinearRows(TaskFuncParams t);
void MP_calcZoomBoxRows(TaskFuncParams t);

// Bilinear resampling of a one-channel 16-bit plane (threaded), same rectangle rules.
void MP_calcPyramidLevel(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                         float y1, const uint16_t* source, uint16_t* destination);
void MP_calcPyramidLevelRows(TaskFuncParams t);

// max(w2, h2) / max(w, h); 1 for a picture without size.
float MP_UI_GetScaleFactor(float w, float h, float w2, float h2);

// ---------------------------------------------------------------- box blurs
// Iterated separable box blurs: P passes of radius r = R div P, each a horizontal pass
// into an intermediate plane and a vertical pass into the destination. Output i of a
// pass is the mean of the 2r taps i - r + 1 .. i + r. Source and destination may be the
// same buffer (every caller blurs in place): each pass reads the source and writes the
// destination. Results: MP_SUCCESS, or MP_OUTOFMEMORY when the intermediate cannot be had.
// Bytes per pixel in is ignored; bytes per pixel out is the element size of the plane.

// Signed 16-bit plane, single-threaded; R = p[0][0] / p[1][0] pass radius, P = p[1][0].
MP_Result MP_calcBoxBlur16s(int width, int height, const int16_t* source, int16_t* destination, int bppIn,
                            int bppOut, const MP_Params* params);
// As MP_calcBoxBlur16s with both directions wrapping around (panoramas).
MP_Result MP_calcBoxBlur16sWrap(int width, int height, const int16_t* source, int16_t* destination, int bppIn,
                                int bppOut, const MP_Params* params);
MP_Result MP_calcBoxBlur16sMT(int radius, int passes, int width, int height, const int16_t* source,
                              int16_t* destination, int bppIn, int bppOut);
MP_Result MP_calcBoxBlur16uMT(int radius, int passes, int width, int height, const uint16_t* source,
                              uint16_t* destination, int bppIn, int bppOut);
MP_Result MP_calcBoxBlurRGB48MT(int radius, int passes, int width, int height, const uint16_t* source,
                                uint16_t* destination, int bppIn, int bppOut);
// Three uint16_t values a pixel of which the first and the third are blurred; the
// second is neither read nor written.
MP_Result MP_calcBoxBlurVector48MT(int radius, int passes, int width, int height, const uint16_t* source,
                                   uint16_t* destination, int bppIn, int bppOut);
// Three interleaved floats a pixel.
MP_Result MP_calcBoxBlurFloat3MT(int radius, int passes, int width, int height, const float* source,
                                 float* destination, int bppIn, int bppOut);
// One float a pixel, single-threaded; negative results of the vertical pass become 0.
MP_Result MP_calcBoxBlurFloat(int radius, int passes, int width, int height, const float* source,
                              float* destination, int bppIn, int bppOut);

// The name other operator families use for the three-float blur.
inline MP_Result MP_calcBoxBlurInt3MT(int radius, int passes, int width, int height, const float* source,
                                      float* destination, int bppIn, int bppOut)
{
    return MP_calcBoxBlurFloat3MT(radius, passes, width, height, source, destination, bppIn, bppOut);
}

// Task workers: Rows take their band in words 2 and 3, Columns their slice k of N in
// words 4 and 5; the pass is described in the job record of word 9.
void MP_calcBoxBlur16sRows(TaskFuncParams t);
void MP_calcBoxBlur16sColumns(TaskFuncParams t);
void MP_calcBoxBlur16uRows(TaskFuncParams t);
void MP_calcBoxBlur16uColumns(TaskFuncParams t);
void MP_calcBoxBlurRGB48Rows(TaskFuncParams t);
void MP_calcBoxBlurRGB48Columns(TaskFuncParams t);
void MP_calcBoxBlurVector48Rows(TaskFuncParams t);
void MP_calcBoxBlurVector48Columns(TaskFuncParams t);
void MP_calcBoxBlurFloat3Rows(TaskFuncParams t);
void MP_calcBoxBlurFloat3Columns(TaskFuncParams t);

// ---------------------------------------------------------------- sine table and rotation
// The rotation steps fill the engine's scratch table MP_SharedTable
// (mp_scratch_tables.h) with the sine table.

// Sine table of one full turn over 65536 entries: entry i = sin(i * 2 pi / 65536), so
// the cosine of index g is entry (g + 16384) & 0xFFFF. Fills entries [word 2, word 3).
void MP_calcSineLUT(TaskFuncParams t);

// Turns a picture about (centreX * width, centreY * height): rotation (a - 0.75) * 2 pi,
// twist (0.5 - d) * 0.01 per pixel of distance, zoom e + 1. Source and destination may
// be the same picture. wrap != 0 reads the source tiled, otherwise points outside it
// are black. MP_SUCCESS, or MP_OUTOFMEMORY (nothing written).
MP_Result MP_rotatePicture(int width, int height, const uint16_t* source, uint16_t* destination, float a, float d,
                           float e, float centreX, float centreY, int wrap);

// Row workers (rows in words 2 and 3). They read from the job record of word 9, so an
// operator may run them with either job record: width, height, src, dst, and
// fv[MP_ROT_*] below; the sine table must be filled.
enum MP_RotateJobValue : int {
    MP_ROT_ANGLE = 0, // rotation in radians
    MP_ROT_TWIST = 1, // extra radians per pixel of distance
    MP_ROT_ZOOM = 2,  // zoom factor z (distances shrink by 0.9995 / z)
    MP_ROT_CX = 3,    // centre in pixels
    MP_ROT_CY = 4,
};
void MP_calcRotatePictureRows(TaskFuncParams t);
void MP_calcRotatePictureSeemlessRows(TaskFuncParams t);
// The name of the clamped worker in the geometry operators.
inline void MP_rotatePictureRows(TaskFuncParams t) { MP_calcRotatePictureRows(t); }

// ---------------------------------------------------------------- HSL blend
// Brings the colours of colourPicture back into target (in place) while keeping the
// target's brightness, by method 0..4 (HSL exposure, RGB mean, RGB weighted, RGB
// squared, RGB length) and amount 0..1. Another method leaves the target unchanged.
void MP_UI_calcHSLBlend(int width, int height, float amount, const uint16_t* colourPicture, uint16_t* target,
                        int method);
void MP_calcHSLBlendHSVRows(TaskFuncParams t);
void MP_calcHSLBlendMeanRows(TaskFuncParams t);
void MP_calcHSLBlendWeightedRows(TaskFuncParams t);
void MP_calcHSLBlendSquaredRows(TaskFuncParams t);
void MP_calcHSLBlendLengthRows(TaskFuncParams t);
