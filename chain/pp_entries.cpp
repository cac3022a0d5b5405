// Chain entry values: comparison, the kernel id and the value ranges of each kind.

#include "chain/pp_entries.h"

#include <cmath>
#include <cstring>

// Compares chain entries and keeps their values within what the kernels accept. Parameters compare
// by their bytes over all 256 values, so 0.0 and -0.0 count as different. That makes the zeroing
// of unused values in PP_ClampParameter matter for equality too. PP_ValueCount decides which
// values those are.
bool SPPParameter::operator==(const SPPParameter& other) const
{
    return eType == other.eType && std::memcmp(pfValues, other.pfValues, sizeof(pfValues)) == 0;
}

bool SPPOperator::operator==(const SPPOperator& other) const
{
    if (strKernel != other.strKernel || uiId != other.uiId || strName != other.strName || eType != other.eType ||
        bActive != other.bActive || iprecalcSmooth != other.iprecalcSmooth || bReadBWPoint != other.bReadBWPoint ||
        bCalcBW != other.bCalcBW || bCalcGradation != other.bCalcGradation || bPano != other.bPano ||
        vParameters.size() != other.vParameters.size())
        return false;
    // The sizes were found equal above, so one index serves both lists.
    for (qsizetype i = 0; i < vParameters.size(); ++i)
        if (vParameters[i] != other.vParameters[i])
            return false;
    return true;
}

int PP_ValueCount(int kind)
{
    switch (kind) {
    case eSLIDER: return 1;
    case ePOSITION: return 2;
    case eSPLINE: return 12;
    case eCOLOR: return 5;
    case eLINE: return 4;
    case eCOMBO: return 2;
    case eGEO: return PP_PARAMETER_VALUES;
    // An unknown kind carries no values, so PP_ClampParameter sets all of its values to 0.
    default: return 0;
    }
}

uint32_t PP_KernelId(const QString& kernel)
{
    uint32_t h = 0;
    for (QChar c : kernel) {
        h = (h << 4) + c.unicode();
        // Bits 28 to 31 are folded into bits 5 to 8 and then cleared, so the next shift by 4 loses
        // nothing. Short names never get there: "AB" gives 0x41, then 0x410 + 0x42 = 0x452.
        const uint32_t g = h & 0xF0000000u;
        h ^= g >> 23;
        h &= ~g;
    }
    return h;
}

namespace {

float clampTo(float v, float lo, float hi)
{
    if (!(v >= lo)) // NaN lands here too
        return lo;
    return v > hi ? hi : v;
}

} // namespace

void PP_ClampParameter(SPPParameter& parameter)
{
    const int count = PP_ValueCount(parameter.eType);
    float* v = parameter.pfValues;
    for (int i = count; i < PP_PARAMETER_VALUES; ++i)
        v[i] = 0.0f;
    switch (parameter.eType) {
    case eCOMBO:
        // Kernels index their blend tables with the truncated mode.
        v[0] = std::trunc(clampTo(v[0], 0.0f, float(PP_MAX_BLEND_MODE)));
        // Opacity is a percentage, unlike the 0..1 values of the other kinds.
        v[1] = clampTo(v[1], 0.0f, 100.0f);
        break;
    case eGEO:
        for (int set = 0; set < PP_PARAMETER_VALUES / 8; ++set) {
            float* s = v + 8 * set;
            // Clamped first, then cut to a whole direction: 1.8 becomes 1 and 7 becomes 2.
            s[0] = std::trunc(clampTo(s[0], 0.0f, 2.0f));
            for (int k = 1; k < 8; ++k)
                s[k] = clampTo(s[k], 0.0f, 1.0f);
        }
        break;
    default:
        for (int i = 0; i < count; ++i)
            v[i] = clampTo(v[i], 0.0f, 1.0f);
        break;
    }
}
