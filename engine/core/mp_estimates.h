#pragma once
// Automatic estimates of a picture (noise, colourfulness, brightness, edge energy,
// contrast) and the measured luminance weights.

#include "engine/core/mp_types.h"

float MP_UI_EstimateDeNoise(int width, int height, const uint16_t* picture, int step);
float MP_UI_EstimateColor(int width, int height, const uint16_t* picture);
float MP_UI_EstimateGamma(int width, int height, const uint16_t* picture);
float MP_UI_EstimateSharpen(int width, int height, int step, const uint16_t* picture);
float MP_UI_EstimateContrast(int width, int height, const uint16_t* picture);
// Measures how the channels carry the mid-tones and stores the result as the
// engine's luminance weights.
void MP_UI_CalcLuminanceWeights(const uint16_t* picture, int width, int height, int threaded);

// The pieces of that measurement for a pass that makes the picture and measures it
// in the same bands: MP_LuminanceWeightBands bands over the rows (MP_RunBands), each
// adding every second row from its first with MP_AddLuminanceWeightRow into its own
// sums, which MP_SetLuminanceWeightsFromBands then turns into the weights. The
// result is MP_UI_CalcLuminanceWeights(picture, width, height, 1) to the bit.
int MP_LuminanceWeightBands();
void MP_AddLuminanceWeightRow(const uint16_t* row, int width, double sums[4]);
void MP_SetLuminanceWeightsFromBands(const double sums[][4], int n);
