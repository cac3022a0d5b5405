// From a loaded FreeImage bitmap to the working pictures of an exposure, and the
// re-exposure of those pictures.
#include "document/exposure.h"

#include "document/document_log.h"
#include "document/buffers.h"
#include "document/engine_bridge.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Document;

namespace {

inline uint16_t ToSample(float v)
{
    // NaN and out-of-range values are clamped before the truncating conversion.
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(v);
}

// Normalisation of float pictures: negatives become 0 in the bitmap itself, then
// ((x - min) / range)^(1 / (gamma + add)) with add = ln(ln(range) + 1) for ranges above 1.
void NormaliseFloat(FIBITMAP* bitmap, RGB48* destination, int channels, int stride)
{
    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
    float mn = 1e8f, mx = 0.0f;
    for (int y = 0; y < h; ++y) {
        float* row = reinterpret_cast<float*>(FreeImage_GetScanLine(bitmap, y));
        for (int x = 0; x < w; ++x) {
            float* px = row + size_t(x) * stride;
            for (int c = 0; c < channels; ++c) {
                if (!(px[c] >= 0.0f))
                    px[c] = 0.0f;
                mn = std::min(mn, px[c]);
                mx = std::max(mx, px[c]);
            }
        }
    }
    if (mn >= mx)
        mx = mn + 0.001f;
    const float range = mx - mn;
    const float add = range > 1.0f ? std::log(std::log(range) + 1.0f) : 0.0f;
    std::printf("Min: %f | Max: %f -> add: %f\r\n", mn, mx, add);
    const float exponent = 1.0f / (MP_UI_GetGamma() + add);
    const float inv = 1.0f / range;
    for (int y = 0; y < h; ++y) {
        const float* row = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, y));
        RGB48* out = destination + size_t(h - 1 - y) * w;
        for (int x = 0; x < w; ++x) {
            const float* px = row + size_t(x) * stride;
            uint16_t s[3];
            for (int c = 0; c < 3; ++c) {
                const float v = px[channels == 1 ? 0 : c];
                s[c] = ToSample(std::pow((v - mn) * inv, exponent) * 65535.0f);
            }
            out[x] = RGB48{s[0], s[1], s[2]};
        }
    }
}

} // namespace

bool FiBitmapToRGB48(FIBITMAP* bitmap, RGB48* destination, bool threads)
{
    if (!bitmap || !destination || !FreeImage_HasPixels(bitmap))
        return false;
    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
    const int pitch = int(FreeImage_GetPitch(bitmap));
    FIBITMAP* converted = nullptr;
    bool done = true;
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP: {
        const FREE_IMAGE_COLOR_TYPE ct = FreeImage_GetColorType(bitmap);
        const unsigned bpp = FreeImage_GetBPP(bitmap);
        FIBITMAP* src = bitmap;
        // 16-bit 555/565 pictures report an RGB colour type as well; only 3 or 4 bytes
        // a pixel are read directly.
        if (!((ct == FIC_RGB || ct == FIC_RGBALPHA) && (bpp == 24 || bpp == 32))) {
            converted = FreeImage_ConvertTo24Bits(bitmap);
            if (!converted)
                return false;
            src = converted;
        }
        if (threads) {
            ConvertBitmapToRGB48(w, h, src, int(FreeImage_GetPitch(src)), destination);
        } else {
            const int bytes = int(FreeImage_GetLine(src) / FreeImage_GetWidth(src));
            for (int y = 0; y < h; ++y) {
                const BYTE* row = FreeImage_GetScanLine(src, y);
                RGB48* out = destination + size_t(h - 1 - y) * w;
                for (int x = 0; x < w; ++x, row += bytes)
                    out[x] = RGB48{uint16_t(row[FI_RGBA_RED] << 8), uint16_t(row[FI_RGBA_GREEN] << 8),
                                   uint16_t(row[FI_RGBA_BLUE] << 8)};
            }
        }
        break;
    }
    case FIT_UINT16:
        for (int y = 0; y < h; ++y) {
            const uint16_t* row = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(bitmap, y));
            RGB48* out = destination + size_t(h - 1 - y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = RGB48{row[x], row[x], row[x]};
        }
        break;
    case FIT_RGB16:
        if (threads) {
            CopyRGB16FromFreeImage(w, h, bitmap, pitch, destination);
        } else {
            for (int y = 0; y < h; ++y)
                std::memcpy(destination + size_t(h - 1 - y) * w, FreeImage_GetScanLine(bitmap, y), size_t(w) * 6);
        }
        break;
    case FIT_RGBA16:
        for (int y = 0; y < h; ++y) {
            const FIRGBA16* row = reinterpret_cast<const FIRGBA16*>(FreeImage_GetScanLine(bitmap, y));
            RGB48* out = destination + size_t(h - 1 - y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = RGB48{row[x].red, row[x].green, row[x].blue};
        }
        break;
    case FIT_FLOAT:
        NormaliseFloat(bitmap, destination, 1, 1);
        break;
    case FIT_RGBF:
        if (threads) {
            ConvertRGBFToRGB48(w, h, bitmap, pitch, destination);
        } else {
            // The thread-less path applies only the display gamma; values above 1 clip.
            const float inv = 1.0f / MP_UI_GetGamma();
            for (int y = 0; y < h; ++y) {
                const FIRGBF* row = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(bitmap, y));
                RGB48* out = destination + size_t(h - 1 - y) * w;
                for (int x = 0; x < w; ++x)
                    out[x] = RGB48{ToSample(std::pow(std::max(row[x].red, 0.0f), inv) * 65535.0f),
                                   ToSample(std::pow(std::max(row[x].green, 0.0f), inv) * 65535.0f),
                                   ToSample(std::pow(std::max(row[x].blue, 0.0f), inv) * 65535.0f)};
            }
        }
        break;
    case FIT_RGBAF:
        NormaliseFloat(bitmap, destination, 3, 4);
        break;
    default:
        done = false;
        break;
    }
    if (converted)
        FreeImage_Unload(converted);
    if (!done)
        return false;
    // The luminance weights follow the picture when the options ask for it. Only
    // GUI-thread callers (those with engine threads) refresh them: the weights are
    // engine state and the options are widgets, neither of which a loader thread touches.
    if (threads) {
        if (LuminanceAuto())
            MeasureLuminanceWeights(destination, w, h, threads);
        else
            ApplyLuminanceWeights();
    }
    return true;
}

bool CExposure::PrepareImage(FIBITMAP** bitmap, float targetLuminance)
{
    FreeImages();
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pWeightMapPrev);
    if (!AllocateBuffers()) {
        if (*bitmap) {
            FreeImage_Unload(*bitmap);
            *bitmap = nullptr;
        }
        return false;
    }
    double start = Now();
    FiBitmapToRGB48(*bitmap, m_pImage, true);
    LogTiming(ElapsedMs(start), "own_FreeImage_ConvertToRGB16");
    if (*bitmap) {
        FreeImage_Unload(*bitmap);
        *bitmap = nullptr;
    }
    MatchLuminance(targetLuminance);
    // TODO(RAW development settings): the luminance denoise, hot-pixel, dark-area,
    // white-balance, denoise and colour-space passes, and the hand-over of the preview
    // to the alignment, follow the RAW development window's settings, which this build
    // does not have yet; without them no pass is switched on.
    start = Now();
    ZoomPictureMT(m_iWidthPrev, m_iHeightPrev, m_iWidth, m_iHeight, m_pImage, m_pImagePrev);
    if (MP_UI_GetLogOutput())
        std::printf("%11.4f ms MP_UI_zoomPreviewPicture(%d,%d) to (%d,%d)\n", ElapsedMs(start), m_iWidth, m_iHeight,
                    m_iWidthPrev, m_iHeightPrev);
    return true;
}

bool CExposureBatch::PrepareImage(FIBITMAP** bitmap, float targetLuminance)
{
    FreeImages();
    FreeBuffer(m_pWeightMap);
    FreeBuffer(m_pWeightMapPrev);
    FIBITMAP* b = *bitmap;
    if (!b || !FreeImage_HasPixels(b) || FreeImage_GetWidth(b) < 500 || FreeImage_GetHeight(b) < 500)
        return false;
    if (!AllocateBuffers())
        return false;
    FiBitmapToRGB48(b, m_pImage, true);
    MatchLuminance(targetLuminance);
    if (PreviewMode()) {
        ZoomPictureMT(m_iWidthPrev, m_iHeightPrev, m_iWidth, m_iHeight, m_pImage, m_pImagePrev);
        FreeBuffer(m_pImage);
    }
    return true;
}

void CExposure::MatchLuminance(float targetLuminance)
{
    if (targetLuminance < 0.0f)
        return;
    const int forceMode = MP_UI_GetCalcForceMode();
    const int logOutput = MP_UI_GetLogOutput();
    MP_UI_SetCalcForceMode(1);
    MP_UI_SetLogOutput(0);
    m_fExposureValue = 0.5f;
    const float raw = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight),
                                                reinterpret_cast<const uint16_t*>(m_pImage));
    const float d = targetLuminance - raw;
    const float slider = std::clamp(MP_signf(d) * std::pow(std::fabs(d), 0.175f) * 0.5f + 0.5f, 0.01f, 1.0f);
    ReExpose(slider);
    m_fExposureValue = 0.5f;
    std::printf("Raw:%f, Preview:%f - Slider:%f -> New:%f\n", raw, targetLuminance, slider, m_fAvgLuminance);
    MP_UI_SetLogOutput(logOutput);
    MP_UI_SetCalcForceMode(forceMode);
}

void CExposure::ReExpose(float value)
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = m_fExposureValue;
    params.p[1][0] = value;
    // TODO(compute back end): without a registered kernel executor the pictures stay
    // as they are.
    if (m_pImagePrev)
        ExecuteKernel("MP_calcPixelReExposePicture", m_iWidthPrev, m_iHeightPrev, m_pImagePrev, m_pImagePrev, &params);
    if (m_pImage)
        ExecuteKernel("MP_calcPixelReExposePicture", m_iWidth, m_iHeight, m_pImage, m_pImage, &params);
    m_fExposureValue = value;
    m_fAvgLuminance = MP_UI_GetAverageLuminance(float(m_iWidth), float(m_iHeight),
                                                reinterpret_cast<const uint16_t*>(m_pImage));
}
