#pragma once
// The operator catalogue: definitions read from catalogue documents (the built-in
// one and add-on files). Each accepted definition gives a default chain entry and
// the list of its controls; the dock builds its parameter page from that list.

#include "chain/pp_entries.h"
#include "engine/core/mp_outside_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QDomDocument;

// Control kinds in the order in which a parameter page creates them.
enum class EPPControlKind { Combo, Geometry, Slider, Line, Position, Spline, Color };

struct SPPControlDef {
    EPPControlKind eKind = EPPControlKind::Slider;
    bool bVisible = true;
    QString strName;
    QString strTooltip;
    // slider
    QString strLow, strHigh, strUnit, strStyle;
    int iMin = 0, iMax = 0, iGrating = 0;
    float fDefault = 0.0f;
    bool bIsRadius = false, bHasTexture = false;
    // position (x, y), line (x, y, x2, y2), colour (r, g, b in fX, fY, fX2)
    int iPositionType = 0;
    float fX = 0.0f, fY = 0.0f, fX2 = 0.0f, fY2 = 0.0f;
    float fR = 0.0f, fG = 0.0f, fB = 0.0f;
    // curve
    int iCategory = 0, iPreset = 0, iCurveColor = 0;
};

struct SPPDefinition {
    SPPOperator entry;        // default chain entry, no parameters
    QString strType;          // type string as written
    QVector<SPPControlDef> vControls;   // in page creation order (combo, geometry, slider, line, position, spline, colour)
};

// Largest add-on catalogue file accepted.
constexpr qint64 PP_MAX_ADDON_BYTES = MP_OutsideFileLimit(EOutsideFileKind::Catalogue);
// Controls a definition may have in all (rows of the engine's parameter record).
constexpr int PP_MAX_CONTROLS = 10;

class CPPCatalogue {
public:
    // Appends the acceptable definitions of one document (visible, version 2 or
    // less, kernel not loaded yet). Returns the number appended.
    int loadDocument(const QDomDocument& document);
    // The embedded built-in catalogue. Returns false (and writes the parser's
    // message to standard output) when it does not parse.
    bool loadBuiltIn();
    // An add-on catalogue from outside: all or nothing. The file is refused with a
    // message (also written to standard output) when it is too big, does not
    // parse, names a kernel the engine does not have, repeats a loaded kernel or
    // one of its own, carries a value outside its range or has too many controls.
    bool loadAddon(const QByteArray& data, const QString& origin, QString* message);
    bool loadAddonFile(const QString& path, QString* message);

    const QVector<SPPDefinition>& definitions() const { return m_vDefinitions; }
    const QStringList& kernelNames() const { return m_lKernelNames; }
    int indexOfId(uint32_t id) const;
    int indexOfKernel(const QString& kernel) const;   // letter case ignored

    // Parameters of a fresh chain entry of definition n, in parameter order
    // (sliders, positions, lines, curves, colours, combo, geometry).
    static QVector<SPPParameter> defaultParameters(const SPPDefinition& definition);
    // The chain entry a catalogue pick adds: the default entry with its parameters.
    SPPOperator newEntry(int index) const;

private:
    QVector<SPPDefinition> m_vDefinitions;
    QStringList m_lKernelNames;
};

// Index of a type string (0..6), -1 for an unknown one.
int PP_TypeIndex(const QString& type);

// Curve presets: six points (x, y) per preset; category 0 gradation, 1 effect;
// preset 1..11 (0 is "custom" and has no table). nullptr outside.
const float* PP_SplinePreset(int category, int preset);
