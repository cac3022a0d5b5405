#pragma once
// The engine's procedural interface: start and end, setting words, lookup tables,
// texture slots, the scratch buffer and the small utilities every step shares.
// Free functions over module-global state; results are MP_Result codes.

#include "engine/core/mp_types.h"

// ---------------------------------------------------------------- start and end
// texturesPath: the folder of the texture files; threadCount: processor threads
// (values below 1 give one worker).
void MP_UI_Init(const char* texturesPath, int threadCount);
void MP_UI_Exit();
const char* MP_UI_GetTexturesPath();

// ---------------------------------------------------------------- calculation mode and resources
int MP_UI_GetCalcMode();
void MP_UI_SetCalcMode(int mode);
int MP_UI_GetCalcForceMode();
void MP_UI_SetCalcForceMode(int mode);
void MP_UI_SetMaxMemAllocSize(int mode, double bytes);
double MP_UI_GetMaxMemAllocSize(int mode);
double MP_UI_GetMaxPictureSize(int mode);
int MP_UI_GetIdealThreadCount();
int MP_UI_GetMaxPixelPerKernelPack();
void MP_UI_SetMaxPixelPerKernelPack(int pixels);

// ---------------------------------------------------------------- preview and quality
float MP_UI_GetPreviewSize();
void MP_UI_SetPreviewSize(float megapixels);
int MP_UI_GetPreviewSizeMode();
void MP_UI_SetPreviewSizeMode(int mode);
float MP_UI_GetPreviewScalingFactor();
void MP_UI_SetPreviewScalingFactor(float factor);
float MP_UI_GetKernelExponent();
void MP_UI_SetKernelExponent(float e);
int MP_UI_GetLoopstep();
float MP_UI_GetLatitudeExponent();
float MP_UI_GetUnitKernelMultiplier();
void MP_UI_SetUnitKernelMultiplier(float m);
float MP_UI_GetSampleRate();
void MP_UI_SetSampleRate(float rate);
void MP_UI_SetTMEdgeProtect(float x);
float MP_UI_GetTMEdgeProtectExp();
float MP_UI_GetTMEdgeProtectMul();
float MP_UI_GetAnimCount();
void MP_UI_SetAnimCount(float count);
int MP_UI_GetPanoramaMode();
void MP_UI_SetPanoramaMode(int mode);
float MP_UI_GetGamma();
void MP_UI_SetGamma(float gamma);

// ---------------------------------------------------------------- luminance
void MP_UI_SetLuminanceWeights(float r, float g, float b);
void MP_UI_GetLuminanceWeights(float* r, float* g, float* b);
void MP_UI_GetLuminancePreset(int type, float* r, float* g, float* b);
int MP_UI_GetLuminancePerPixel();
void MP_UI_SetLuminancePerPixel(int flags);

// ---------------------------------------------------------------- pipeline switches
void MP_UI_SetLogOutput(int on);
int MP_UI_GetLogOutput();
void MP_UI_SetAlignMultiPass(int on);
int MP_UI_GetAlignMultiPass();
void MP_UI_SetDisplayQuality(int on);
int MP_UI_GetDisplayQuality();
int MP_UI_GetHeatmap();
void MP_UI_SetDeGhostAuto(int on);
int MP_UI_GetDeGhostAuto();
void MP_UI_SetDeGhostLocalMethod(int method);
int MP_UI_GetDeGhostLocalMethod(); // read directly by the de-ghosting code
void MP_UI_SetDeGhostPanorama(int on);
int MP_UI_GetDeGhostPanorama();
void MP_UI_SetTM3d(int value);
int MP_UI_GetTM3d();
void MP_UI_SetCompressionLevel(int level);
int MP_UI_GetCompressionLevel();
void MP_UI_SetRawDevelopment(int on);
int MP_UI_GetRawDevelopment();
void MP_UI_SetSavePrompt(int on);
int MP_UI_GetSavePrompt();
void MP_UI_SetCompression(int on);
int MP_UI_GetCompression();
void MP_UI_SetParallelExposures(int on);
int MP_UI_GetParallelExposures();
void MP_UI_SetMessageLoad(int on);
int MP_UI_GetMessageLoad();
void MP_UI_SetFilmTypPrePost(int post);
int MP_UI_GetFilmTypPrePost();
void MP_UI_SetAnimMode(int on);
int MP_UI_GetAnimMode();
void MP_UI_SetAnimStop(int on);
int MP_UI_GetAnimStop();
void MP_UI_SetHDREditMode(int on);
int MP_UI_GetHDREditMode();
void MP_UI_SetTonemappingMultipleMode(int mode);
int MP_UI_GetTonemappingMultipleMode();
void MP_UI_SetCalculating(int on);
int MP_UI_GetCalculating();
void MP_UI_SetAbort(int on);
int MP_UI_GetAbort();
void MP_UI_SetBatchMode(int on);
int MP_UI_GetBatchMode();
void MP_UI_SetStencilActive(int on);
int MP_UI_GetStencilActive();
void MP_UI_SetUndoSave(int on);
int MP_UI_GetUndoSave();
void MP_UI_SetTypBrowserActive(int on);
int MP_UI_GetTypBrowserActive();
void MP_UI_SetTypBrowserProgress(float progress);
float MP_UI_GetTypBrowserProgress();
void MP_UI_SetHDRWeightType(int type);
int MP_UI_GetHDRWeightType();       // read directly by the series merge
void MP_UI_SetResponseCurvePoints(float points);
float MP_UI_GetResponseCurvePoints(); // read directly by the series merge
int MP_UI_GetPictureSizeDivisor();

// Words that are stored and read by no engine code.
void MP_UI_SetRadiusDisplay(int on);
void MP_UI_SetFloatInput(int on);
int MP_UI_GetFloatInput();
void MP_UI_SetAnimFrameTime(float ms);
void MP_UI_SetSliderPosition(float pos);
void MP_UI_SetHDRCalcFlag(int flag);
void MP_UI_SetPostProcessingRun(int on);
void MP_UI_SetForegroundColor(int rgb);
void MP_UI_SetColorFactor(float factor);
void MP_UI_SetStyleColor3(int rgb);
void MP_UI_SetStyleColor4(int rgb);

// ---------------------------------------------------------------- colours of painted views (0xRRGGBB)
void MP_UI_SetBackgroundColor(int rgb);
int MP_UI_GetBackgroundColor();
void MP_UI_SetLineColor(int rgb);
int MP_UI_GetLineColor();
int MP_UI_GetLineColorShade(int type);
int MP_UI_GetMixedButtonColor();

// ---------------------------------------------------------------- constants set by MP_UI_Init
extern int g_AlignDetailSwitch;
extern int g_ClippingDisplay;
extern int g_BrushType;

// ---------------------------------------------------------------- lookup tables built by MP_UI_Init
extern float g_ExpTable[65536];   // exp(-i / 65535)
extern float g_Log2Table[65536];  // log2(1 + i / 65535), 0.001 where not above 0
// Indexed -65536..65535: the value clamped to -32767..32767.
extern const int16_t* const g_ShortClampTable; // points at entry 0 (valid -65536..65535)
constexpr int MP_WHEEL_PICTURE_SIZE = 80;
constexpr int MP_MANDELBROT_PICTURE_SIZE = 250;
extern uint16_t g_ColourWheelPicture[MP_WHEEL_PICTURE_SIZE * MP_WHEEL_PICTURE_SIZE * 3];
// Cached brush stamp of the weight-map painter (malloc'ed; released by MP_UI_Exit).
extern ARGB32* g_BrushStampPicture;
extern uint16_t g_MandelbrotPicture[MP_MANDELBROT_PICTURE_SIZE * MP_MANDELBROT_PICTURE_SIZE * 3];

// Interpolation weight curve: 65536 entries in 2.14 fixed point.
extern int32_t g_ZoomTable[65536];
void MP_UI_CalcZoomTable(int type);

// Colour of the colour wheel at (x, y) in 0..1; outputs 0..1.
void MP_UI_GetWheelColor(float x, float y, float* r, float* g, float* b);

// ---------------------------------------------------------------- texture slots
constexpr int MP_TEXTURE_SLOTS = 1024;
int MP_UI_SetTextureUsed(int index, int flag);
int MP_UI_GetTextureUsed(int index);
void MP_UI_AllocTexture(int index, int width, int height, int channels, int extra);
int MP_UI_SetTexture(int index, int width, int height, unsigned char* data, int channels);
unsigned char* MP_UI_GetTextureData(int index);
int MP_UI_GetTextureWidth(int index);
int MP_UI_GetTextureHeight(int index);
int MP_UI_GetTextureChannels(int index);
int MP_UI_GetTextureExtra(int index);
void MP_UI_FreeTexture(int index);
void MP_UI_FreeAllTextures();
double MP_UI_GetTextureMemory();

// ---------------------------------------------------------------- scratch buffer and drive space
void* MP_UI_GetTempBuffer(uint64_t size);
void MP_UI_FreeTempBuffer();
// The scratch buffer's recorded size in bytes (0 while none is held).
uint64_t MP_UI_GetTempBufferSize();
void MP_UI_GetDiskFreeSpace(const char* path, double* total, double* free);

// ---------------------------------------------------------------- processor features
// True when the processor runs AVX2 code; the hot loops that have an AVX2 version
// choose it at run time (the build targets the x86-64 baseline).
bool MP_CpuHasAVX2();

// True when the processor runs AVX-512 F, BW, DQ and VL code (the set every AVX-512
// form here is written for).
bool MP_CpuHasAVX512();

// ---------------------------------------------------------------- timers
void MP_TimerStart();
double MP_TimerElapsed();
double MP_GetTicks();
double MP_GetElapsedMs(double ticks);

// ---------------------------------------------------------------- random generator
void MP_UI_SetRandomSeed(int seed);
int MP_UI_GetRandomSeed();
int MP_Random();
void MP_UI_StepRandom();

// ---------------------------------------------------------------- progress value
void MP_UI_SetProgress(float x);
float MP_UI_GetProgress();
void MP_UI_ResetProgress();

// ---------------------------------------------------------------- math helpers
float MP_fabsf(float x);
float MP_logf(float x);
float MP_log2f(float x);
float MP_logbf(float a, float b);
float MP_expf(float x);
float MP_sqrtf(float x);
float MP_powf(float x, float y);
float MP_fminf(float a, float b);
float MP_fmaxf(float a, float b);
int MP_mini(int a, int b);
int MP_maxi(int a, int b);
float MP_signf(float x);
float MP_clampf(float x, float lo, float hi);
void MP_normalize3(float* x, float* y, float* z);

// ---------------------------------------------------------------- picture statistics
float MP_UI_GetAverageLuminance(float width, float height, const uint16_t* picture);
// The same average with the rows summed in bands on the engine's threads.
float MP_UI_GetAverageLuminanceMT(float width, float height, const uint16_t* picture);
float MP_UI_GetAverageLuminanceFull(float width, float height, const uint16_t* picture);
void MP_UI_GetMinMaxLuminance(float width, float height, const uint16_t* picture, float* min, float* max);
void MP_UI_GetAverageColor(float width, float height, const uint16_t* picture, float* r, float* g, float* b);
void MP_UI_GetBorderColor(int width, int height, const ARGB32* picture, unsigned char* r, unsigned char* g,
                          unsigned char* b);

// ---------------------------------------------------------------- colour temperature
void GetRGBFromTemperatur(float kelvin, float* r, float* g, float* b);
void MP_GetWhiteValue(float kelvin, float width, float height, const uint16_t* picture, float* r, float* g,
                      float* b);

// ---------------------------------------------------------------- picture-size rules
void MP_UI_LimitPictureSize(int width, int height, int* newWidth, int* newHeight);
void MP_UI_CalcPreviewSize(float width, float height, float megapixels, float* newWidth, float* newHeight,
                           float* factor);
// The same sizes and factor without setting the engine's preview scaling factor
// (callable from any thread).
void MP_PreviewSizeOf(float width, float height, float megapixels, float* newWidth, float* newHeight, float* factor);

// ---------------------------------------------------------------- alignment presets
void MP_UI_SetAlignQuality(int quality);
extern int g_AlignPasses;
extern float g_AlignMultiPassMinGain;
extern float g_AlignScrollRange;
extern int g_AlignScrollPatience;
extern int g_AlignDetailPatience;
extern int g_AlignZoomSteps;
extern float g_AlignZoomRange;
extern int g_AlignZoomCentreRadius;
extern int g_AlignRotateSteps;
extern int g_AlignRotateCentreRadius;
extern float g_AlignRotateMaxAngle;
extern int g_AlignRotateGrid;
extern int g_AlignRotateGridCentred;
extern int g_AlignZoomGrid;
extern int g_AlignZoomGridCentred;
extern int g_AlignScrollGrid;
extern int g_AlignScrollRowPatience;
extern float g_AlignMinGain;
extern float g_AlignMinScore;
extern int g_AlignDropUnaligned;
extern int g_AlignScoreMode;
extern int g_AlignPassShrink;
extern int g_AlignZoomProbe;

// ---------------------------------------------------------------- selective geometry tables
void MP_calcGeometryAlloc(int width, int height);
void MP_calcGeometryFree();
