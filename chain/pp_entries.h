#pragma once
// Chain entries: one use of one image operator (its kernel name, the switches of
// the extra passes that run around it, and every parameter value). Entries are
// plain values; copying one copies every value of every parameter.

#include <QString>
#include <QVarLengthArray>

#include <cstdint>

enum EPPOperatorType : int {
    eTYPE_TONEMAPPING = 0,
    eTYPE_ENHANCE = 1,
    eTYPE_GEOMETRY = 2,
    eTYPE_EXPOSURE = 3,
    eTYPE_COLOR = 4,
    eTYPE_SMOOTH = 5,
    eTYPE_ARTWORK = 6,
};

enum EPPParameterType : int {
    eSLIDER = 0,
    ePOSITION = 1,
    eSPLINE = 2,
    eCOLOR = 3,
    eLINE = 4,
    eCOMBO = 5,
    eGEO = 6,
};

constexpr int PP_PARAMETER_VALUES = 256;
// Parameters an entry holds without any further allocation.
constexpr int PP_INLINE_PARAMETERS = 256;
// Highest blend mode index (the layer blend modes run 0..42).
constexpr int PP_MAX_BLEND_MODE = 42;

struct SPPParameter {
    int eType = eSLIDER;
    float pfValues[PP_PARAMETER_VALUES] = {};

    bool operator==(const SPPParameter& other) const;
    bool operator!=(const SPPParameter& other) const { return !(*this == other); }
};

struct SPPOperator {
    QString strKernel;
    uint32_t uiId = 0;
    QString strName;
    int eType = eTYPE_TONEMAPPING;
    bool bActive = true;
    int iprecalcSmooth = 0;
    bool bReadBWPoint = false;
    bool bCalcBW = false;
    bool bCalcGradation = false;
    bool bPano = false;
    QVarLengthArray<SPPParameter, PP_INLINE_PARAMETERS> vParameters;

    // Member by member, every parameter value for value (the values compare
    // bitwise-equal as floats; NaN never reaches an entry from a file).
    bool operator==(const SPPOperator& other) const;
    bool operator!=(const SPPOperator& other) const { return !(*this == other); }
};

// Number of values a preset file carries for a kind (0 for a kind outside 0..6).
int PP_ValueCount(int kind);

// The id of a kernel name: the classic string hash (h = (h << 4) + c; the top
// nibble folded back), so ids are the same on every platform and in every run.
uint32_t PP_KernelId(const QString& kernel);

// Brings every value of a parameter into the range its kind allows: positions,
// curves, colours, lines and sliders 0..1; the blend mode a whole index 0..42 and
// the opacity 0..100; geometry directions 0, 1 or 2 and the other geometry values
// 0..1. Values beyond the kind's count become 0. NaN becomes 0.
void PP_ClampParameter(SPPParameter& parameter);
