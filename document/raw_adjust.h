#pragma once
// The RAW adjustment record: the RAW adjustment dialog's 48 slider values (each 0..1)
// and its two switches, applied to a buffer by CExposureSeries::CalcRAWAdjustOnBuffer.

// Positions in SRawModuleParams::afValues (storage order).
enum ERawModuleParam : int {
    eWHITEBALANCE_TEMPERATURE = 0,
    eWHITEBALANCE_RED = 1,
    eWHITEBALANCE_GREEN = 2,
    eWHITEBALANCE_BLUE = 3,
    eDENOISE_NOISE = 4,
    eDENOISE_SMOOTH = 5,
    eDENOISE_HOTPIXEL = 6,
    eDENOISE_SHARPEN = 7,
    eDENOISE_QUALITY = 8,
    eCOLORBALANCE_MG = 9,
    eCOLORBALANCE_CR = 10,
    eCOLORBALANCE_YB = 11,
    eEXPOSE_BRILLIANCE = 12,
    eEXPOSE_GAMMA = 13,
    eEXPOSE_CONTRAST = 14,
    eEXPOSE_SHADOWS = 15,
    eEXPOSE_LIGHTS = 16,
    eEXPOSE_BLACKPOINT = 17,
    eEXPOSE_WHITEPOINT = 18,
    eDETAIL_CLARITY = 19,
    eDETAIL_CLARITY_SHADOWS = 20,
    eDETAIL_CLARITY_MIDTONES = 21,
    eDETAIL_CLARITY_LIGHTS = 22,
    eDETAIL_MICRODETAIL = 23,
    eDETAIL_MICRODETAIL_SHADOWS = 24,
    eDETAIL_MICRODETAIL_MIDTONES = 25,
    eDETAIL_MICRODETAIL_LIGHTS = 26,
    eCOLOR_ABERRATION = 27,
    eCOLOR_INTENSITY = 28,
    eCOLOR_SHADOWS = 29,
    eCOLOR_LIGHTS = 30,
    ePALETTE_RED = 31,
    ePALETTE_ORANGE = 32,
    ePALETTE_YELLOW = 33,
    ePALETTE_GREEN = 34,
    ePALETTE_CYAN = 35,
    ePALETTE_BLUE = 36,
    ePALETTE_PURPLE = 37,
    ePALETTE_MAGENTA = 38,
    eDISTORTION_VIGNETTE = 39,
    eDISTORTION_LENS = 40,
    eDISTORTION_ROTATE = 41,
    eDISTORTION_VERTICAL = 42,
    eDISTORTION_HORIZONTAL = 43,
    eDISTORTION_ZOOM = 44,
    eDISTORTION_ASPECT = 45,
    eDISTORTION_SCROLLH = 46,
    eDISTORTION_SCROLLV = 47,
    eRAW_PARAM_COUNT = 48
};

enum ERawModuleFlag : int { eDISTORTION_AUTOFIT = 0, ePANORAMA_MODE = 1 };

struct SRawModuleParams {
    float afValues[eRAW_PARAM_COUNT] = {};
    int aiFlags[2] = {};

    // Every value at the point where the chain leaves it alone.
    static SRawModuleParams Neutral();
};

// The neutral value of each parameter (the three white-balance channels and the
// curve values have none of their own: -1).
float RawModuleNeutral(int index);
// True when the parameter differs from its neutral value by at least 0.001 (lens and
// rotation: 0.0001).
bool RawModuleChanged(const SRawModuleParams& params, int index);
