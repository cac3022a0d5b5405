#pragma once
// Fronts of the colour effect operators: underwater, solarize, Retinex mix, weighed
// channels, grey ink, red-eye, chromatic aberration correction and film grain, and the
// banded channel histogram task that the weighed black-and-white operators count with.

#include "engine/core/mp_types.h"

#include <cstdint>

MP_Result MP_calcPixelUnderWater(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
MP_Result MP_calcPixelColorSolarize(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                    int dstBpp, MP_Params* params);
MP_Result MP_calcPixelColorTint(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params);
MP_Result MP_calcPixelRedEyes(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                              int dstBpp, MP_Params* params);
MP_Result MP_calcPixelWeighedRGB(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
MP_Result MP_calcPixelRetinex(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                              int dstBpp, MP_Params* params);
MP_Result MP_calcPixelAddGrain(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                               int dstBpp, MP_Params* params);
MP_Result MP_calcPixelChromaticAberration(int width, int height, const uint16_t* source, uint16_t* destination,
                                          int srcBpp, int dstBpp, MP_Params* params);

// Counting task of the weighed black-and-white operators: clears counter set word 4
// of the job's counter block, then counts the R, G and B values of rows
// [word 2, word 3) into it.
void MP_calcWeighedBWHistogramRows(TaskFuncParams t);
// The caller's side: eight bands whatever the thread count, one counter set each,
// merged into set 0 of 'counters' (8 x 65536 entries). Returns false when the
// engine's stop request kept a band from being counted.
bool MP_countChannelHistogram(int width, int height, const uint16_t* source, uint32_t* counters);
