#pragma once
// Multi-scale Retinex with colour restoration for 16-bit pictures.
//
// Each colour channel is smoothed by a cascade of third-order recursive Gaussians
// (Young and van Vliet) of growing scale, rows first and then columns; the natural
// logarithms of the smoothed planes are summed, turned into a colour-restored log
// ratio and mapped linearly onto 0..65535 by the "dynamic" d.

#include "engine/core/mp_types.h"

#include <cstddef>
#include <cstdint>

// Five coefficients of the recursive Gaussian: B, b0, b1, b2, b3.
struct MP_RecursiveGaussCoefs {
    float B, b0, b1, b2, b3;
};

constexpr int MP_RETINEX_MAX_SCALES = 16;
extern float MP_RetinexScaleList[MP_RETINEX_MAX_SCALES];

// Runs the whole Retinex: source and destination hold 'step' (>= 3) samples a pixel,
// channels 0..2 are processed. Scale count n is bounded to 1..16.
// MP_SUCCESS; MP_OUTOFMEMORY when a buffer could not be had (destination untouched);
// MP_RUN_STOPPED (mp_tonemap.h) when the engine's stop request came before the
// result was written (destination untouched); MP_ZEROPOINTER without pictures.
MP_Result MP_calcRetinexMSR(const uint16_t* source, uint16_t* destination, int width, int height, int step,
                            float dynamic, int scales);

// First n entries of 'list': n = 1: s / 2; n = 2: s / 2, s; else i * (s / n) + 2.
void MP_calcRetinexScales(float* list, int n, int size);
void MP_calcRecursiveGaussCoefficients(MP_RecursiveGaussCoefs* c, float sigma);
// Smooths m samples 'stride' elements apart from 'in' into 'out'; w1 and w2 hold
// m + 3 floats each.
void MP_calcRecursiveGaussLine(const float* in, float* out, float* w1, float* w2, int m, int stride,
                               const MP_RecursiveGaussCoefs* c);

// Task workers (band in words 2 and 3; smoothing: work lines in words 6 and 7).
void MP_calcRetinexSmoothLines(TaskFuncParams t);
void MP_calcRetinexLogSum(TaskFuncParams t);
void MP_calcRetinexSaturate(TaskFuncParams t);
void MP_calcRetinexFinalize(TaskFuncParams t);

// Allocation of the Retinex buffers (a seam for tests); blocks are released with
// std::free.
using MP_RetinexAllocFn = void* (*)(size_t);
extern MP_RetinexAllocFn g_RetinexMalloc;
