#pragma once
// The descriptors from which the parameter panel builds one slider or spin box per
// RAW adjustment value, and the mapping between widget integers and stored values.

#include "document/raw_adjust.h"

#include <QObject>
#include <QString>
#include <QVarLengthArray>

// The members both descriptor kinds share.
struct SRawModuleDescBase {
    int32_t eParam = -1; // ERawModuleParam id; -1 in an invalid descriptor
    int32_t iMin = 0;
    int32_t iMax = 0;
    int32_t iDefault = 0;
    QString strStyleSheet; // slider: groove gradient stops; spin box: whole style text
    QString strToolTip;    // translated
};

struct SRawModuleSpinBoxDesc : SRawModuleDescBase {
    int32_t iCategory = -1;
};

struct SRawModuleSliderDesc : SRawModuleDescBase {
    int32_t iSpacing = 0;
    int32_t iCategory = -1;
    QString strName;
    QString strLow;
    QString strHigh;
    QString strUnit;
};

// Number of control pages (categories).
constexpr int RAW_MODULE_PAGE_COUNT = 9;

template <typename TDesc>
class CRawModuleDescContainer : public QObject {
public:
    int Count() const { return int(m_List.size()); }
    const TDesc& At(int i) const { return (i >= 0 && i < Count()) ? m_List[i] : m_Invalid; }
    void Append(const TDesc& desc) { m_List.append(desc); }

protected:
    TDesc m_Invalid;
    QVarLengthArray<TDesc, 256> m_List;
};

// The 45 sliders: every id except the three white-balance colour values.
class CRawModuleSliderDescContainer : public CRawModuleDescContainer<SRawModuleSliderDesc> {
public:
    CRawModuleSliderDescContainer();
};

// The three white-balance colour spin boxes.
class CRawModuleSpinBoxDescContainer : public CRawModuleDescContainer<SRawModuleSpinBoxDesc> {
public:
    CRawModuleSpinBoxDescContainer();
};

namespace Raw {

// Widget integer to stored value: GUI::Normalize clamped to 0..1.
float ToStored(int iMin, int iMax, int value);
// Stored value (clamped to 0..1 first) to widget integer: GUI::Interpolate.
int ToWidget(int iMin, int iMax, float stored);

} // namespace Raw
