// Engine setting words, their accessors, and the start and end of the engine.

#include "engine/core/mp_engine.h"
#include "engine/core/picture_memory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The member initialisers hold from program load, and MP_UI_Init assigns many of them again. The
// calculation modes, the allocation limits, the edge protection pair, the line colour and several
// others are not among those, so a second start keeps whatever was last set. A new field that must
// return to its default on every start needs a line in MP_UI_Init as well as its initialiser here.
struct MP_EngineSettings {
    int calcMode = MP_CALCMODE_NONE;
    int calcForceMode = MP_CALCMODE_NONE;
    // Bytes, indexed by calculation mode. Zero means the mode was not set up; MP_UI_SetCalcMode
    // tests entries 2 and 3 before it takes an OpenCL mode.
    double maxMemAlloc[4] = {0, 0, 0, 0};
    int idealThreadCount = 1;
    int maxPixelPerKernelPack = 8192;

    float previewSize = 1.0f;
    int previewSizeMode = 0;
    float previewScalingFactor = 1.0f;
    float kernelExponent = 4.0f;
    int loopstep = 1;
    float latitudeExponent = 1.7f;
    float unitKernelMultiplier = 0.5f;
    float sampleRate = 0.65f;
    // Both edge protection values are derived from one input in MP_UI_SetTMEdgeProtect; these
    // defaults are what it yields for 0.
    float tmEdgeProtectExp = 1.0f;
    float tmEdgeProtectMul = 0.0f;
    float animCount = 0.0f;
    int panoramaMode = 0;
    float gamma = 2.2f;

    // The weights sum to 1, the form in which MP_UI_SetLuminanceWeights stores any set with a
    // positive sum.
    float lumR = 0.3333f, lumG = 0.3334f, lumB = 0.3333f;
    int luminancePerPixel = 0;

    int logOutput = 1;
    int alignMultiPass = 0;
    int displayQuality = 0;
    int heatmap = 0;
    int deGhostAuto = 1;
    int deGhostLocalMethod = 0;
    int deGhostPanorama = 0;
    int tm3d = 0;
    int compressionLevel = 1;
    int rawDevelopment = 1;
    int savePrompt = 1;
    int compression = 1;
    int parallelExposures = 1;
    int messageLoad = 0;
    int filmTypPrePost = 1;
    int animMode = 0;
    int animStop = 0;
    int hdrEditMode = 0;
    int tonemappingMultipleMode = 0;
    int calculating = 0;
    // A plain int, so the accessors reach it through atomic builtins; a new reader or writer on
    // another thread should use them too.
    int abort = 0;
    int batchMode = 0;
    int stencilActive = 1;
    int undoSave = 1;
    int typBrowserActive = 0;
    float typBrowserProgress = 0.0f;
    int hdrWeightType = 0;
    float responseCurvePoints = 1.0f;

    int radiusDisplay = 0;
    int floatInput = 0;
    float animFrameTime = 0.0f;
    float sliderPosition = 1.0f;
    int hdrCalcFlag = 0;
    int postProcessingRun = 0;
    int foregroundColor = 0xFFFFFF;
    float colorFactor = 0.0f;
    int styleColor3 = 0x9F9F9F;
    int styleColor4 = 0x3F3F3F;

    int backgroundColor = 0x2E2E2E;
    int lineColor = 0x8F8F8F;
};

MP_EngineSettings s;
std::string g_texturesPath;
constexpr int kAccentColour = 0xFF8528;

// Holds one entry for each index from -65536 to 65535; g_ShortClampTable points at its middle so
// that callers can index with a signed value directly.
int16_t g_shortClampStorage[131072];

} // namespace

// The picture size divisor lives with the picture-size rules.
extern int g_PictureSizeDivisor;

int g_AlignDetailSwitch = 1;
int g_ClippingDisplay = 0;
int g_BrushType = 0;

// Both tables take x = i / 65535 and are filled by MP_UI_Init; until then they hold zeros.
// g_ExpTable is exp(-x), falling from 1 to about 0.368, and g_Log2Table is log2(1 + x), rising to
// 1 at the last entry.
float g_ExpTable[65536];
float g_Log2Table[65536];
// Valid indices run from -65536 to 65535, and the table reads as zeros before MP_UI_Init has
// filled the storage.
const int16_t* const g_ShortClampTable = g_shortClampStorage + 65536;
uint16_t g_ColourWheelPicture[MP_WHEEL_PICTURE_SIZE * MP_WHEEL_PICTURE_SIZE * 3];
// Owned by the engine and released with std::free in MP_UI_Exit, so whatever is stored here must
// come from the malloc family.
ARGB32* g_BrushStampPicture = nullptr;
uint16_t g_MandelbrotPicture[MP_MANDELBROT_PICTURE_SIZE * MP_MANDELBROT_PICTURE_SIZE * 3];

void MP_calcMandelbrotStartPicture(); // renders g_MandelbrotPicture
void MP_ResetTextureTable();          // empties the slots without freeing

const char* MP_CalcModeName(int mode)
{
    // The results are string literals: callers must not free them, and an unknown mode gives a
    // printable "?" and not null.
    switch (mode) {
    case MP_CALCMODE_NONE:
        return "none";
    case MP_CALCMODE_CPU:
        return "CPU";
    case MP_CALCMODE_OPENCL_CPU:
        return "OCL_CPU";
    case MP_CALCMODE_OPENCL_GPU:
        return "OCL_GPU";
    default:
        return "?";
    }
}

// ---------------------------------------------------------------- start and end

void MP_UI_Init(const char* texturesPath, int threadCount)
{
    // The path is copied, so the caller may release its own string afterwards. Null is stored as
    // an empty path, since assigning a null pointer to std::string is undefined.
    g_texturesPath = texturesPath ? texturesPath : "";
    // Zero or a negative count becomes 1, so code that divides work by this count never meets zero
    // from here.
    s.idealThreadCount = threadCount < 1 ? 1 : threadCount;
    MP_TimerStart();

    // after-init values
    s.previewSize = 1.0f;
    s.previewSizeMode = 0;
    s.kernelExponent = 4.0f;
    s.loopstep = 1;
    s.latitudeExponent = 1.7f;
    s.unitKernelMultiplier = 0.5f;
    s.sampleRate = 0.65f;
    s.panoramaMode = 0;
    s.gamma = 2.2f;
    s.lumR = 0.3333f;
    s.lumG = 0.3334f;
    s.lumB = 0.3333f;
    s.luminancePerPixel = 0;
    s.logOutput = 1;
    s.displayQuality = 0;
    s.heatmap = 0;
    s.deGhostAuto = 1;
    s.deGhostPanorama = 0;
    s.tm3d = 0;
    s.compressionLevel = 1;
    s.rawDevelopment = 1;
    s.savePrompt = 1;
    s.compression = 1;
    s.parallelExposures = 1;
    s.messageLoad = 0;
    s.filmTypPrePost = 1;
    s.animMode = 0;
    s.hdrEditMode = 0;
    s.tonemappingMultipleMode = 0;
    s.calculating = 0;
    s.abort = 0;
    s.batchMode = 0;
    s.stencilActive = 1;
    s.undoSave = 1;
    s.typBrowserActive = 0;
    s.radiusDisplay = 0;
    s.floatInput = 0;
    s.foregroundColor = 0xFFFFFF;
    s.colorFactor = 0.0f;
    s.backgroundColor = 0x2E2E2E;
    g_PictureSizeDivisor = 1;
    g_AlignDetailSwitch = 1;
    g_ClippingDisplay = 0;
    g_BrushType = 0;

    MP_UI_SetAlignQuality(1);
    MP_calcGeometryFree();

    // Empty the texture table without freeing: nothing was allocated before start.
    MP_ResetTextureTable();

    for (int i = 0; i < 65536; ++i) {
        const float x = static_cast<float>(i) / 65535.0f;
        g_ExpTable[i] = static_cast<float>(std::exp(-static_cast<double>(x)));
        // The logarithm is taken in double precision and base 2 comes from dividing by log(2), so
        // x = 1 gives 1.
        const float l = static_cast<float>(std::log(1.0 + static_cast<double>(x)) / std::log(2.0));
        // Only entry 0 is changed by this, because log2(1 + 0) is 0 while the other entries are
        // already positive. The table therefore holds no zero.
        g_Log2Table[i] = l > 0.0f ? l : 0.001f;
    }
    // Shifting i by 65536 makes the storage index run from 0 to 131071. The range is symmetric:
    // -32768 becomes -32767, so a looked-up value can be negated and still fit 16 bits. 40000
    // becomes 32767, and 1234 stays as it is.
    for (int i = -65536; i < 65536; ++i)
        g_shortClampStorage[i + 65536] = static_cast<int16_t>(i < -32767 ? -32767 : (i > 32767 ? 32767 : i));

    MP_UI_CalcZoomTable(1);

    // Pixels are stored row by row with three 16-bit channels each. The colour function receives
    // the pixel position divided by 80, so pixel 40 is passed as 0.5.
    for (int y = 0; y < MP_WHEEL_PICTURE_SIZE; ++y) {
        for (int x = 0; x < MP_WHEEL_PICTURE_SIZE; ++x) {
            float r = 0, g = 0, b = 0;
            MP_UI_GetWheelColor(static_cast<float>(x) / 80.0f, static_cast<float>(y) / 80.0f, &r, &g, &b);
            uint16_t* px = g_ColourWheelPicture + (y * MP_WHEEL_PICTURE_SIZE + x) * 3;
            // The cast truncates, so 0.5 becomes 32767. Channels have to lie between 0 and 1, as
            // converting a float outside the range of the integer type is undefined.
            px[0] = static_cast<uint16_t>(r * 65535.0f);
            px[1] = static_cast<uint16_t>(g * 65535.0f);
            px[2] = static_cast<uint16_t>(b * 65535.0f);
        }
    }

    MP_calcMandelbrotStartPicture();
}

void MP_UI_Exit()
{
    MP_UI_FreeTempBuffer();
    mp_picture_memory::releaseScratch();
    MP_UI_FreeAllTextures();
    MP_calcGeometryFree();
    // Freeing null does nothing, and the pointer is cleared below, so a later MP_UI_Exit does not
    // free the same picture twice.
    std::free(g_BrushStampPicture);
    g_BrushStampPicture = nullptr;
}

// The pointer belongs to the stored string. It is never null, but the next MP_UI_Init may
// invalidate it, so callers that keep the path should copy it.
const char* MP_UI_GetTexturesPath() { return g_texturesPath.c_str(); }

// ---------------------------------------------------------------- calculation mode and resources

int MP_UI_GetCalcMode() { return s.calcMode; }

// A mode is taken only when its allocation limit says it was set up; otherwise the
// next lower mode that was.
void MP_UI_SetCalcMode(int mode)
{
    // The limits are read at the moment of the call, so MP_UI_SetMaxMemAllocSize has to come
    // first. A limit set or cleared later does not change a mode already chosen.
    switch (mode) {
    case MP_CALCMODE_CPU:
        s.calcMode = MP_CALCMODE_CPU;
        break;
    case MP_CALCMODE_OPENCL_CPU:
        s.calcMode = s.maxMemAlloc[2] > 0 ? MP_CALCMODE_OPENCL_CPU : MP_CALCMODE_CPU;
        break;
    case MP_CALCMODE_OPENCL_GPU:
        // With limit 3 at zero and limit 2 at 1000000000, a request for the GPU ends as OpenCL on
        // the CPU. With both at zero it ends as plain CPU, whose own limit is not tested.
        if (s.maxMemAlloc[3] > 0)
            s.calcMode = MP_CALCMODE_OPENCL_GPU;
        else if (s.maxMemAlloc[2] > 0)
            s.calcMode = MP_CALCMODE_OPENCL_CPU;
        else
            s.calcMode = MP_CALCMODE_CPU;
        break;
    // MP_CALCMODE_NONE lands here together with unknown values, so the current mode stays and
    // cannot be returned to none through this call.
    default:
        break;
    }
}

int MP_UI_GetCalcForceMode() { return s.calcForceMode; }
// Stored only: MP_UI_SetCalcMode does not look at it, so setting a forced mode leaves the current
// one alone.
void MP_UI_SetCalcForceMode(int mode) { s.calcForceMode = mode; }

void MP_UI_SetMaxMemAllocSize(int mode, double bytes)
{
    // A mode outside 0 to 3 is ignored here and reads back as 0 from the getter, which is the same
    // answer as for a mode that was not set up.
    if (mode >= 0 && mode < 4)
        s.maxMemAlloc[mode] = bytes;
}
double MP_UI_GetMaxMemAllocSize(int mode) { return (mode >= 0 && mode < 4) ? s.maxMemAlloc[mode] : 0.0; }
// Counts 12 bytes for a pixel and gives the result in millions: a limit of 1200000000 bytes yields
// 100. A mode without a limit yields 0.
double MP_UI_GetMaxPictureSize(int mode) { return MP_UI_GetMaxMemAllocSize(mode) / 12.0 / 1000000.0; }
int MP_UI_GetIdealThreadCount() { return s.idealThreadCount; }
int MP_UI_GetMaxPixelPerKernelPack() { return s.maxPixelPerKernelPack; }
void MP_UI_SetMaxPixelPerKernelPack(int pixels) { s.maxPixelPerKernelPack = pixels; }

// ---------------------------------------------------------------- preview and quality

float MP_UI_GetPreviewSize() { return s.previewSize; }
// Smaller requests, including zero and negative ones, are raised to 0.1, so the stored size stays
// positive for them.
void MP_UI_SetPreviewSize(float megapixels) { s.previewSize = megapixels < 0.1f ? 0.1f : megapixels; }
int MP_UI_GetPreviewSizeMode() { return s.previewSizeMode; }
void MP_UI_SetPreviewSizeMode(int mode) { s.previewSizeMode = mode; }
float MP_UI_GetPreviewScalingFactor() { return s.previewScalingFactor; }
void MP_UI_SetPreviewScalingFactor(float factor)
{
    s.previewScalingFactor = MP_clampf(factor, 0.0f, 1.0f);
}
float MP_UI_GetKernelExponent() { return s.kernelExponent; }
void MP_UI_SetKernelExponent(float e) { s.kernelExponent = e; }
int MP_UI_GetLoopstep() { return s.loopstep; }
float MP_UI_GetLatitudeExponent() { return s.latitudeExponent; }
float MP_UI_GetUnitKernelMultiplier() { return s.unitKernelMultiplier; }
void MP_UI_SetUnitKernelMultiplier(float m) { s.unitKernelMultiplier = m; }
float MP_UI_GetSampleRate() { return s.sampleRate; }
void MP_UI_SetSampleRate(float rate) { s.sampleRate = rate; }

// One strength sets both values. The exponent falls from 1 at x = 0 to 0.3 at x = 1, steeply at
// first: x = 0.5 already gives about 0.47. x must not be negative, because pow of a negative base
// with exponent 0.4 is NaN.
void MP_UI_SetTMEdgeProtect(float x)
{
    s.tmEdgeProtectMul = x;
    s.tmEdgeProtectExp = 1.0f - 0.7f * static_cast<float>(std::pow(static_cast<double>(x), 0.4));
}
float MP_UI_GetTMEdgeProtectExp() { return s.tmEdgeProtectExp; }
float MP_UI_GetTMEdgeProtectMul() { return s.tmEdgeProtectMul; }
float MP_UI_GetAnimCount() { return s.animCount; }
void MP_UI_SetAnimCount(float count) { s.animCount = count; }
int MP_UI_GetPanoramaMode() { return s.panoramaMode; }
void MP_UI_SetPanoramaMode(int mode) { s.panoramaMode = mode; }
float MP_UI_GetGamma() { return s.gamma; }
// The lower bound keeps gamma above zero, so dividing by it stays finite.
void MP_UI_SetGamma(float gamma) { s.gamma = MP_clampf(gamma, 0.01f, 9.99f); }

// ---------------------------------------------------------------- luminance

void MP_UI_SetLuminanceWeights(float r, float g, float b)
{
    const float sum = r + g + b;
    // Weights are scaled to a sum of 1, so only their proportions matter: 2, 1, 1 is stored as
    // 0.5, 0.25, 0.25.
    if (sum > 0.0f) {
        s.lumR = r / sum;
        s.lumG = g / sum;
        s.lumB = b / sum;
    } else {
        // A sum of zero or less cannot be scaled meaningfully, and zero would divide by zero, so
        // the values are kept as given; three zeros stay three zeros.
        s.lumR = r;
        s.lumG = g;
        s.lumB = b;
    }
}

void MP_UI_GetLuminanceWeights(float* r, float* g, float* b)
{
    // Each output is optional; a null pointer skips that channel.
    if (r)
        *r = s.lumR;
    if (g)
        *g = s.lumG;
    if (b)
        *b = s.lumB;
}

// Only hands out the weights. To make a preset active, the caller passes them on to
// MP_UI_SetLuminanceWeights, which also scales the 0.9999 sum of type 1 to 1.
void MP_UI_GetLuminancePreset(int type, float* r, float* g, float* b)
{
    float w[3];
    switch (type) {
    case 1:
        w[0] = 0.3333f, w[1] = 0.3333f, w[2] = 0.3333f;
        break;
    case 2:
        w[0] = 0.2125f, w[1] = 0.7154f, w[2] = 0.0721f;
        break;
    case 3:
        // The Rec. 601 luma weights, which already sum to 1.
        w[0] = 0.299f, w[1] = 0.587f, w[2] = 0.114f;
        break;
    default:
        // An unknown type leaves the outputs untouched, so callers should give them values
        // beforehand.
        return;
    }
    if (r)
        *r = w[0];
    if (g)
        *g = w[1];
    if (b)
        *b = w[2];
}

int MP_UI_GetLuminancePerPixel() { return s.luminancePerPixel; }
void MP_UI_SetLuminancePerPixel(int flags) { s.luminancePerPixel = flags; }

// ---------------------------------------------------------------- pipeline switches

void MP_UI_SetLogOutput(int on) { s.logOutput = on; }
int MP_UI_GetLogOutput() { return s.logOutput; }
void MP_UI_SetAlignMultiPass(int on) { s.alignMultiPass = on; }
int MP_UI_GetAlignMultiPass() { return s.alignMultiPass; }
void MP_UI_SetDisplayQuality(int on) { s.displayQuality = on; }
int MP_UI_GetDisplayQuality() { return s.displayQuality; }
int MP_UI_GetHeatmap() { return s.heatmap; }
void MP_UI_SetDeGhostAuto(int on) { s.deGhostAuto = on; }
int MP_UI_GetDeGhostAuto() { return s.deGhostAuto; }
void MP_UI_SetDeGhostLocalMethod(int method)
{
    s.deGhostLocalMethod = method;
    // Goes to standard output on every call, whatever the log output switch says.
    std::printf("DeGhostLocalMethod: %d\n", method);
}
int MP_UI_GetDeGhostLocalMethod() { return s.deGhostLocalMethod; }
void MP_UI_SetDeGhostPanorama(int on) { s.deGhostPanorama = on; }
int MP_UI_GetDeGhostPanorama() { return s.deGhostPanorama; }
// Negative values become 0; there is no upper bound.
void MP_UI_SetTM3d(int value) { s.tm3d = value < 0 ? 0 : value; }
int MP_UI_GetTM3d() { return s.tm3d; }
// Levels are held within 0 to 5, so 9 is stored as 5 and -1 as 0.
void MP_UI_SetCompressionLevel(int level) { s.compressionLevel = level < 0 ? 0 : (level > 5 ? 5 : level); }
int MP_UI_GetCompressionLevel() { return s.compressionLevel; }
void MP_UI_SetRawDevelopment(int on) { s.rawDevelopment = on; }
int MP_UI_GetRawDevelopment() { return s.rawDevelopment; }
void MP_UI_SetSavePrompt(int on) { s.savePrompt = on; }
int MP_UI_GetSavePrompt() { return s.savePrompt; }
void MP_UI_SetCompression(int on) { s.compression = on; }
int MP_UI_GetCompression() { return s.compression; }
void MP_UI_SetParallelExposures(int on) { s.parallelExposures = on; }
int MP_UI_GetParallelExposures() { return s.parallelExposures; }
void MP_UI_SetMessageLoad(int on) { s.messageLoad = on; }
int MP_UI_GetMessageLoad() { return s.messageLoad; }
void MP_UI_SetFilmTypPrePost(int post) { s.filmTypPrePost = post; }
int MP_UI_GetFilmTypPrePost() { return s.filmTypPrePost; }
void MP_UI_SetAnimMode(int on) { s.animMode = on; }
int MP_UI_GetAnimMode() { return s.animMode; }
void MP_UI_SetAnimStop(int on) { s.animStop = on; }
int MP_UI_GetAnimStop() { return s.animStop; }
void MP_UI_SetHDREditMode(int on) { s.hdrEditMode = on; }
int MP_UI_GetHDREditMode() { return s.hdrEditMode; }
void MP_UI_SetTonemappingMultipleMode(int mode) { s.tonemappingMultipleMode = mode; }
int MP_UI_GetTonemappingMultipleMode() { return s.tonemappingMultipleMode; }
void MP_UI_SetCalculating(int on) { s.calculating = on; }
int MP_UI_GetCalculating() { return s.calculating; }
// Lets one thread request a stop while another polls through MP_UI_GetAbort without a data race
// between the two. Relaxed order covers the flag alone: a thread that sees it set may not yet see
// other data written before it.
void MP_UI_SetAbort(int on) { __atomic_store_n(&s.abort, on, __ATOMIC_RELAXED); }
int MP_UI_GetAbort() { return __atomic_load_n(&s.abort, __ATOMIC_RELAXED); }
void MP_UI_SetBatchMode(int on) { s.batchMode = on; }
int MP_UI_GetBatchMode() { return s.batchMode; }
void MP_UI_SetStencilActive(int on) { s.stencilActive = on; }
int MP_UI_GetStencilActive() { return s.stencilActive; }
void MP_UI_SetUndoSave(int on) { s.undoSave = on; }
int MP_UI_GetUndoSave() { return s.undoSave; }
void MP_UI_SetTypBrowserActive(int on) { s.typBrowserActive = on; }
int MP_UI_GetTypBrowserActive() { return s.typBrowserActive; }
void MP_UI_SetTypBrowserProgress(float progress) { s.typBrowserProgress = progress; }
float MP_UI_GetTypBrowserProgress() { return s.typBrowserProgress; }
void MP_UI_SetHDRWeightType(int type) { s.hdrWeightType = type; }
int MP_UI_GetHDRWeightType() { return s.hdrWeightType; }
// Held within 0 to 31; fractions are kept.
void MP_UI_SetResponseCurvePoints(float points) { s.responseCurvePoints = MP_clampf(points, 0.0f, 31.0f); }
float MP_UI_GetResponseCurvePoints() { return s.responseCurvePoints; }

void MP_UI_SetRadiusDisplay(int on) { s.radiusDisplay = on; }
void MP_UI_SetFloatInput(int on) { s.floatInput = on; }
int MP_UI_GetFloatInput() { return s.floatInput; }
void MP_UI_SetAnimFrameTime(float ms) { s.animFrameTime = ms; }
void MP_UI_SetSliderPosition(float pos) { s.sliderPosition = pos; }
void MP_UI_SetHDRCalcFlag(int flag) { s.hdrCalcFlag = flag; }
void MP_UI_SetPostProcessingRun(int on) { s.postProcessingRun = on; }
void MP_UI_SetForegroundColor(int rgb) { s.foregroundColor = rgb; }
void MP_UI_SetColorFactor(float factor) { s.colorFactor = factor; }
void MP_UI_SetStyleColor3(int rgb) { s.styleColor3 = rgb; }
void MP_UI_SetStyleColor4(int rgb) { s.styleColor4 = rgb; }

// ---------------------------------------------------------------- colours

void MP_UI_SetBackgroundColor(int rgb) { s.backgroundColor = rgb; }
int MP_UI_GetBackgroundColor() { return s.backgroundColor; }
void MP_UI_SetLineColor(int rgb) { s.lineColor = rgb; }
int MP_UI_GetLineColor() { return s.lineColor; }

// Shades each of the three colour bytes separately: type 0 halves, type 2 takes one and a half
// times, type 3 triples, and other types return the line colour unchanged. The default 0x8F8F8F
// gives 0x474747, 0xD6D6D6 and 0xFFFFFF for types 0, 2 and 3.
int MP_UI_GetLineColorShade(int type)
{
    int out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The mask isolates one byte, so bits above the lowest 24 never reach the result.
        const int c = (s.lineColor >> shift) & 0xFF;
        int v;
        switch (type) {
        case 0:
            v = c >> 1;
            break;
        case 2:
            v = static_cast<int>(static_cast<float>(c) * 1.5f);
            break;
        case 3:
            v = c * 3;
            break;
        default:
            v = c;
            break;
        }
        // Capping comes before the shift, otherwise an excess would spill into the next channel:
        // 143 * 3 = 429 needs nine bits.
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

// Mixes seven parts of the accent colour with three parts of the current background, channel by
// channel. With the default background 0x2E2E2E the top byte is (7 * 255 + 3 * 46) / 10 = 192, and
// the whole result is 0xC06A29.
int MP_UI_GetMixedButtonColor()
{
    int out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = (kAccentColour >> shift) & 0xFF;
        const int b = (s.backgroundColor >> shift) & 0xFF;
        // The parts add up to ten, so the result cannot exceed 255 and needs no cap before it is
        // shifted into place.
        out |= ((7 * a + 3 * b) / 10) << shift;
    }
    return out;
}
