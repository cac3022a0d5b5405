// The RAW adjustment record: slots, names, comparison and the camera profile keys.
#include "document/raw_adjust.h"

#include "gui/kit/kit_functions.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Maps parameter ids to storage slots, and the accessors, the comparison and the profile reading
// and writing all reach the slider values through that one mapping. Profile keys are built from
// the name table below, which is indexed by id and not by slot, so its order must follow the
// enumeration. Slider values are clamped whenever they are compared, written to a profile or read
// from one. A profile is loaded with Read and then judged with Check: Read accepts incomplete
// input and leaves header values behind that Check refuses.
const char* const kParamNames[eRAW_PARAM_COUNT] = {
    "eWHITEBALANCE_TEMPERATURE", "eWHITEBALANCE_RED", "eWHITEBALANCE_GREEN", "eWHITEBALANCE_BLUE",
    "eDENOISE_QUALITY", "eDENOISE_NOISE", "eDENOISE_SMOOTH", "eDENOISE_HOTPIXEL", "eDENOISE_SHARPEN",
    "eCOLORBALANCE_MG", "eCOLORBALANCE_CR", "eCOLORBALANCE_YB", "eEXPOSE_BRILLIANCE", "eEXPOSE_GAMMA",
    "eEXPOSE_CONTRAST", "eEXPOSE_SHADOWS", "eEXPOSE_LIGHTS", "eEXPOSE_BLACKPOINT", "eEXPOSE_WHITEPOINT",
    "eDETAIL_CLARITY", "eDETAIL_CLARITY_SHADOWS", "eDETAIL_CLARITY_MIDTONES", "eDETAIL_CLARITY_LIGHTS",
    "eDETAIL_MICRODETAIL", "eDETAIL_MICRODETAIL_SHADOWS", "eDETAIL_MICRODETAIL_MIDTONES",
    "eDETAIL_MICRODETAIL_LIGHTS", "eCOLOR_ABERRATION", "eCOLOR_INTENSITY", "eCOLOR_SHADOWS", "eCOLOR_LIGHTS",
    "ePALETTE_RED", "ePALETTE_ORANGE", "ePALETTE_YELLOW", "ePALETTE_GREEN", "ePALETTE_CYAN", "ePALETTE_BLUE",
    "ePALETTE_PURPLE", "ePALETTE_MAGENTA", "eDISTORTION_VIGNETTE", "eDISTORTION_LENS", "eDISTORTION_ROTATE",
    "eDISTORTION_VERTICAL", "eDISTORTION_HORIZONTAL", "eDISTORTION_ZOOM", "eDISTORTION_ASPECT",
    "eDISTORTION_SCROLLH", "eDISTORTION_SCROLLV"};

float Clamp01(float v)
{
    // Written as a negation because NaN fails every ordered comparison; a plain v < 0.0f would let
    // it through to the return below.
    if (!(v >= 0.0f)) // NaN too
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

QString Key(const char* group, const QString& name) { return QLatin1String(group) + QLatin1Char('/') + name; }

} // namespace

int RawModuleSlot(int id)
{
    if (id < 0 || id >= eRAW_PARAM_COUNT)
        return -1;
    // Ids 5..8 each move down one place and leave slot 8 to the quality: 4 goes to 8, 5 to 4, 8 to
    // 7. The mapping stays one-to-one, so no two ids share a slot.
    if (id == eDENOISE_QUALITY)
        return 8;
    if (id > eDENOISE_QUALITY && id <= eDENOISE_SHARPEN)
        return id - 1;
    return id;
}

void SRawModuleParams::Reset()
{
    iVersionMajor = 1;
    iVersionMinor = 0;
    strName = QStringLiteral(RAW_MODULE_EMPTY);
    strHash = QStringLiteral(RAW_MODULE_EMPTY);
    std::fill(std::begin(fParams), std::end(fParams), 0.0f);
    std::fill(std::begin(bFlags), std::end(bFlags), 0);
}

float* SRawModuleParams::GetParam(int id)
{
    const int slot = RawModuleSlot(id);
    return slot < 0 ? nullptr : &fParams[slot];
}

const float* SRawModuleParams::GetParam(int id) const
{
    const int slot = RawModuleSlot(id);
    return slot < 0 ? nullptr : &fParams[slot];
}

int32_t* SRawModuleParams::GetFlag(int id)
{
    return (id >= 0 && id < eRAW_FLAG_COUNT) ? &bFlags[id] : nullptr;
}

const int32_t* SRawModuleParams::GetFlag(int id) const
{
    return (id >= 0 && id < eRAW_FLAG_COUNT) ? &bFlags[id] : nullptr;
}

QString SRawModuleParams::GetParamName(int id)
{
    if (id < 0 || id >= eRAW_PARAM_COUNT)
        return QStringLiteral("___UNKNOWN___");
    return QLatin1String(kParamNames[id]);
}

QString SRawModuleParams::GetFlagName(int id)
{
    switch (id) {
    case eDISTORTION_AUTOFIT:
        return QStringLiteral("eDISTORTION_AUTOFIT");
    case ePANORAMA_MODE:
        return QStringLiteral("ePANORAMA_MODE");
    default:
        return QStringLiteral("___UNKNOWN___");
    }
}

bool SRawModuleParams::IsEqual(const SRawModuleParams& other) const
{
    // The loop stays within 0..47, so GetParam cannot return null here. Clamping both sides makes
    // a stored 1.3 equal to 1.0, which is also what Write would put in the file.
    for (int id = 0; id < eRAW_PARAM_COUNT; ++id)
        if (!GUI::IsEqual(Clamp01(*GetParam(id)), Clamp01(*other.GetParam(id))))
            return false;
    // Switches are compared as truth values, so 1 and any other non-zero number count as the same.
    for (int f = 0; f < eRAW_FLAG_COUNT; ++f)
        if ((bFlags[f] != 0) != (other.bFlags[f] != 0))
            return false;
    return true;
}

void SRawModuleParams::Write(QSettings& settings) const
{
    settings.setValue(QStringLiteral("Header/iVersionMajor"), iVersionMajor);
    settings.setValue(QStringLiteral("Header/iVersionMinor"), iVersionMinor);
    settings.setValue(QStringLiteral("Header/strName"), strName);
    settings.setValue(QStringLiteral("Header/strHash"), strHash);
    // Plain numbers, so that the file reads as it is written.
    for (int id = 0; id < eRAW_PARAM_COUNT; ++id) {
        const float* v = GetParam(id);
        // The key comes from the id's name and not from its slot, so a profile does not depend on
        // the storage order of fParams.
        settings.setValue(Key("Param", GetParamName(id)), double(v ? Clamp01(*v) : 0.0f));
    }
    for (int f = 0; f < eRAW_FLAG_COUNT; ++f)
        settings.setValue(Key("Param", GetFlagName(f)), bFlags[f] != 0);
}

void SRawModuleParams::Read(QSettings& settings, const SRawModuleParams& defaults)
{
    // defaults must be a different object: this call zeroes the record before the defaults are
    // looked up, so passing the record itself would turn every fallback into 0.
    Reset();
    bool ok = false;
    // A missing or unreadable version becomes 0 and not the 1 that Reset sets, so Check can tell
    // such a file from a valid profile.
    iVersionMajor = settings.value(QStringLiteral("Header/iVersionMajor"), 0).toInt(&ok);
    if (!ok)
        iVersionMajor = 0;
    iVersionMinor = settings.value(QStringLiteral("Header/iVersionMinor"), 0).toInt(&ok);
    if (!ok)
        iVersionMinor = 0;
    strName = settings.value(QStringLiteral("Header/strName"), QStringLiteral(RAW_MODULE_EMPTY)).toString();
    strHash = settings.value(QStringLiteral("Header/strHash"), QStringLiteral(RAW_MODULE_EMPTY)).toString();
    for (int id = 0; id < eRAW_PARAM_COUNT; ++id) {
        const float fallback = Clamp01(*defaults.GetParam(id));
        const QVariant value = settings.value(Key("Param", GetParamName(id)));
        float v = fallback;
        if (value.isValid()) {
            // An infinite number passes the test below and is then bounded by the clamp, so +inf
            // ends as 1.
            const float read = value.toFloat(&ok);
            // A value that is no number (text, NaN) takes the default like a missing one.
            if (ok && !std::isnan(read))
                v = read;
        }
        *GetParam(id) = Clamp01(v);
    }
    for (int f = 0; f < eRAW_FLAG_COUNT; ++f) {
        const QVariant value = settings.value(Key("Param", GetFlagName(f)));
        // An INI file yields text here, and Qt takes empty text, "0" and "false" as false and
        // other text as true. Both branches store exactly 0 or 1.
        bFlags[f] = value.isValid() ? (value.toBool() ? 1 : 0) : (defaults.bFlags[f] != 0 ? 1 : 0);
    }
}

bool SRawModuleParams::Check(const QString& expectedHash) const
{
    // The tests only clear this flag and do not return early, so one call reports all the reasons
    // for a refusal.
    bool valid = true;
    if (iVersionMajor < 1) {
        std::printf("iVersionMajor isn't valid: %d\n", iVersionMajor);
        valid = false;
    }
    if (strName == QLatin1String(RAW_MODULE_EMPTY)) {
        std::printf("strName isn't valid: %s\n", strName.toLocal8Bit().constData());
        valid = false;
    }
    if (strHash != expectedHash) {
        std::printf("strHash isn't valid: %s\n", strHash.toLocal8Bit().constData());
        valid = false;
    }
    std::fflush(stdout);
    return valid;
}
