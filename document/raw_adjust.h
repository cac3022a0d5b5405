#pragma once
// The RAW adjustment record: the RAW adjustment dialog's 48 slider values (each 0..1)
// and its two switches, applied to a buffer by CExposureSeries::CalcRAWAdjustOnBuffer.

#include <QString>

#include <cstdint>

class QSettings;

// The ids of the 48 values. The enumerator names are also the keys of a camera
// profile. The storage order in SRawModuleParams::fParams differs in one place: the
// denoise quality (id 4) is stored after the four other denoise values, so slots 4..8
// hold ids 5, 6, 7, 8, 4 (see RawModuleSlot).
enum ERawModuleParam : int {
    eWHITEBALANCE_TEMPERATURE = 0,
    eWHITEBALANCE_RED = 1,
    eWHITEBALANCE_GREEN = 2,
    eWHITEBALANCE_BLUE = 3,
    eDENOISE_QUALITY = 4,
    eDENOISE_NOISE = 5,
    eDENOISE_SMOOTH = 6,
    eDENOISE_HOTPIXEL = 7,
    eDENOISE_SHARPEN = 8,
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

enum ERawModuleFlag : int { eDISTORTION_AUTOFIT = 0, ePANORAMA_MODE = 1, eRAW_FLAG_COUNT = 2 };

// Slot of an id in SRawModuleParams::fParams; -1 outside 0..47.
int RawModuleSlot(int id);

// The text of a name or hash that is not set.
#define RAW_MODULE_EMPTY "___EMPTY___"

// One complete parameter set: the dialog's live values, the defaults, a camera profile
// or a preview job. A plain value type, copied whole.
struct SRawModuleParams {
    float fParams[eRAW_PARAM_COUNT]; // storage order, each 0..1
    int32_t bFlags[eRAW_FLAG_COUNT]; // 0 or 1
    QString strName;                 // profile name
    QString strHash;                 // the profile file's format tag (see Check)
    int32_t iVersionMajor;
    int32_t iVersionMinor;

    SRawModuleParams() { Reset(); }
    // Version 1.0, names empty, every value 0 and both switches off (zeros are not the
    // dialog's defaults, which come from its descriptors).
    void Reset();

    // The value of an id (by its slot); null outside 0..47.
    float* GetParam(int id);
    const float* GetParam(int id) const;
    int32_t* GetFlag(int id);
    const int32_t* GetFlag(int id) const;
    // The enumerator name; "___UNKNOWN___" outside the range.
    static QString GetParamName(int id);
    static QString GetFlagName(int id);

    // Values (each clamped to 0..1, compared with GUI::IsEqual) and switches equal;
    // names, hash and version are not compared.
    bool IsEqual(const SRawModuleParams& other) const;

    // Camera profile file access: the "Header" and "Param" groups of an INI file.
    void Write(QSettings& settings) const;
    // Reset, then every key; a missing or unreadable value takes the value of defaults,
    // every value is clamped to 0..1.
    void Read(QSettings& settings, const SRawModuleParams& defaults);
    // Version at least 1, a name, and the expected tag; prints each failure.
    bool Check(const QString& expectedHash) const;

    // Every value at the point where the chain leaves it alone.
    static SRawModuleParams Neutral();
};

// The neutral value of each parameter id (the three white-balance channels, the
// denoise quality and the curve values have none of their own: -1).
float RawModuleNeutral(int id);
// True when the parameter differs from its neutral value by at least 0.001 (lens and
// rotation: 0.0001).
bool RawModuleChanged(const SRawModuleParams& params, int id);
