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
