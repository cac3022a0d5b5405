#pragma once
// The ten local tone mappers and what they share.
//
// Every tone mapper compares each pixel's luminance with a bilateral window of
// luminances around it (kernel weight times 1 / (|difference| + 0.001)), forms its
// own effect colour from the window sums, and then runs one finishing chain: tone
// compression, brightness damping with dark compression, edge protection, the
// masking spline of row 5, and the layer blend and geometry of rows 6 and 7 (or a
// plain clamp). The mappers run on the processor only.
//
// Parameter rows: 0 radius (1..500 px), 1 strength, 2 light compression, 3 and 4
// macro and micro detail (carried, read by no mapper), 5 masking spline, 6 layer
// mode and opacity, 7 geometry.

#include "engine/core/mp_blend.h"
#include "engine/core/mp_types.h"

#include <cstddef>
#include <cstdint>

// A run that the engine's stop request cut short: rows of the waves that ran hold
// the result, all others keep what they held (the scratch-picture mapper and the
// Retinex core write nothing at all).
constexpr MP_Result MP_RUN_STOPPED = MP_STOPPED;

// ---------------------------------------------------------------- fronts
MP_Result MP_calcPixelTMmeandiff(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMmeanlog(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMmeanlin(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMmeanexp(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMfattal(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                               int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMintense(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMgradlum(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMconstgradlum(int width, int height, const uint16_t* source, uint16_t* destination,
                                     int srcBpp, int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMsigmoid(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params);
MP_Result MP_calcPixelTMlummeangrad(int width, int height, const uint16_t* source, uint16_t* destination,
                                    int srcBpp, int dstBpp, MP_Params* params);

// Installs the ten fronts in the dispatcher's name table.
void MP_RegisterToneMapOperators();

// Allocation of the per-run channel-weights buffer (a seam for tests; std::malloc).
using MP_ToneMapAllocFn = void* (*)(size_t);
extern MP_ToneMapAllocFn g_ToneMapMalloc;

// ---------------------------------------------------------------- shared steps
// Engine steps: each takes the engine lock and joins its tasks before it returns.

// The 16-bit luminance plane: fixed weights (>> 14), or with per-pixel flags above
// 0 and a weights buffer the pixel's channel weights (>> 15).
void MP_calcTMLuminancePlane(int width, int height, const uint16_t* source, uint16_t* plane,
                             const uint16_t* weights, MP_Params* params);
// Kernel weights exp(-trunc(scale * (dx^2 + dy^2)) / 65535) for |dx|, |dy| <= radius.
void MP_calcTMKernelWeights(int radius, float scale);
// MP_TMToneCompressionTable[i] = (i / 65535)^q, q = x * 0.999 + 1.001.
void MP_calcTMtonecompressionLUT(float lightCompression);
// MP_TMEdgeProtectTable[i] = 1 - m * (i / 65535)^e; nothing when m < 0.001.
void MP_calcTMedgeprotectLUT(float exponent, float multiplier);
// MP_SharedTable = 1 / (i / 65535 + 0.001).
void MP_calcTMInverseLUT();
// MP_SharedTable2 = the masking spline of row 5.
void MP_calcTMSplineLUT(MP_Params* params);
// Inverse, square root (MP_GradationTable) and masking spline in one pass.
void MP_calcTMLUT(MP_Params* params);
// As MP_calcTMLUT, plus MP_SharedTable3 = 1 / log2(1 + i / 65535)^(strength * 0.999).
void MP_calcTMmeanlogLUT(MP_Params* params, float strength);

// Table tasks over [word 2, word 3) of 0..65535.
void MP_calcTMInverseLUTRows(TaskFuncParams t);
void MP_calcTMSplineLUTRows(TaskFuncParams t);
void MP_calcTMLUTRows(TaskFuncParams t);
void MP_calcTMmeanlogLUTRows(TaskFuncParams t);
void MP_calcTMtonecompressionLUTRows(TaskFuncParams t);
void MP_calcTMedgeprotectLUTRows(TaskFuncParams t);

// Row workers of the mappers (masked and plain), rows [word 2, word 3).
void MP_calcTMmeandiffLayerRows(TaskFuncParams t);
void MP_calcTMmeandiffRows(TaskFuncParams t);
void MP_calcTMmeanlogLayerRows(TaskFuncParams t);
void MP_calcTMmeanlogRows(TaskFuncParams t);
void MP_calcTMmeanlinLayerRows(TaskFuncParams t);
void MP_calcTMmeanlinRows(TaskFuncParams t);
void MP_calcTMmeanexpLayerRows(TaskFuncParams t);
void MP_calcTMmeanexpRows(TaskFuncParams t);
void MP_calcTMfattalLayerRows(TaskFuncParams t);
void MP_calcTMfattalRows(TaskFuncParams t);
void MP_calcTMintenseLayerRows(TaskFuncParams t);
void MP_calcTMintenseRows(TaskFuncParams t);
void MP_calcTMgradlumLayerRows(TaskFuncParams t);
void MP_calcTMgradlumRows(TaskFuncParams t);
void MP_calcTMconstgradlumLayerRows(TaskFuncParams t);
void MP_calcTMconstgradlumRows(TaskFuncParams t);
void MP_calcTMsigmoidLayerRows(TaskFuncParams t);
void MP_calcTMsigmoidRows(TaskFuncParams t);
void MP_calcTMlummeangradLayerRows(TaskFuncParams t);
void MP_calcTMlummeangradRows(TaskFuncParams t);

// ---------------------------------------------------------------- per-pixel finishing
extern float MP_TMToneCompressionTable[65536];
extern float MP_TMEdgeProtectTable[65536];

// A 0..1 value as a table index: trunc(v * 65535) & 0xFFFF, with NaN and negative
// values read as 0 (so no undefined conversion can happen).
inline int MP_TMIndex(float v)
{
    const float s = v * 65535.0f;
    if (!(s > 0.0f))
        return 0;
    if (s >= 2147483520.0f)
        return 0xFF80; // the low 16 bits of the largest float below 2^31
    return static_cast<int>(s) & 0xFFFF;
}

// Moves each channel from c towards c^q of the tone-compression table by the
// fraction (l - (1 - v)) / v, v = x * 0.99 + 0.01; pixels with l <= 1 - v keep c.
inline MP_RGBf MP_calcTMtonecompression(MP_RGBf c, float l, float x)
{
    const float v = x * 0.99f + 0.01f;
    const float g = l - (1.0f - v);
    if (!(g > 0.0f))
        return c;
    const float f = g / v;
    const float n = 1.0f - f;
    return {MP_TMToneCompressionTable[MP_TMIndex(c.r)] * f + c.r * n,
            MP_TMToneCompressionTable[MP_TMIndex(c.g)] * f + c.g * n,
            MP_TMToneCompressionTable[MP_TMIndex(c.b)] * f + c.b * n};
}

// Mixes the compressed colour towards the effect colour: damped by the effect's
// brightness (1 - lum(ce) * l), and faded out towards luminance 0 and 1
// (t = ((0.5 - lum0) * 2)^6).
inline MP_RGBf MP_calcTMdampdarkcompression(MP_RGBf c0b, MP_RGBf ce, MP_RGBf w, float l, float lum0)
{
    float r = ce.r * w.r + ce.g * w.g + ce.b * w.b;
    r = !(r > 0.0f) ? 0.0f : (r > 1.0f ? 1.0f : r);
    const float v = 1.0f - r * l;
    const float a = (0.5f - lum0) * 2.0f;
    const float a3 = (a * a) * a;
    const float t = a3 * a3;
    const float w0 = t + (1.0f - v) * (1.0f - t);
    const float w1 = v * (1.0f - t);
    return {c0b.r * w0 + ce.r * w1, c0b.g * w0 + ce.g * w1, c0b.b * w0 + ce.b * w1};
}
