/*
 * Builds the list of available operators from XML, first the built-in resource and then add-ons,
 * and turns an entry into a fresh operator with default parameters. Both routes parse with
 * readDefinition and append to two parallel lists, kernel names and definitions, in which one
 * index means the same operator. They differ in strictness: the built-in route drops single
 * entries, while an add-on is accepted or refused as a whole. Kernel names are unique regardless
 * of case, and the first one loaded wins, so the built-in catalogue has to be loaded before the
 * add-ons to take precedence.
 */
#include "gui/postprocessing/pp_catalogue.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_outside_file.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QSet>

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// The position is the type number that PP_TypeIndex returns, so the order must not change. A new
// name also needs the loop limit there raised.
const char* const kTypeNames[7] = {"tonemapping", "enhance", "geometry", "exposure", "color", "smooth", "artwork"};

// Row n - 1 holds preset n, because presets count from 1 in the XML. A row is six pairs whose
// first numbers rise from 0 to 1; defaultParameters copies all twelve numbers as they stand. A
// further row needs the limit of 11 raised in PP_SplinePreset and in checkAddonDefinition.
const float kGradationPresets[11][12] = {
    {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.27f, 0.4f, 0.52f, 0.6f, 0.74f, 0.8f, 0.9f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.08f, 0.4f, 0.2f, 0.6f, 0.39f, 0.8f, 0.7f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.26f, 0.4f, 0.45f, 0.6f, 0.55f, 0.8f, 0.75f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.1f, 0.4f, 0.35f, 0.6f, 0.65f, 0.8f, 0.9f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.4f, 0.4f, 0.49f, 0.6f, 0.51f, 0.8f, 0.6f, 1.0f, 1.0f},
    {0.0f, 0.2f, 0.2f, 0.0f, 0.4f, 0.3f, 0.6f, 0.7f, 0.8f, 1.0f, 1.0f, 0.8f},
    {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.65f, 0.8f, 0.88f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.12f, 0.4f, 0.35f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.16f, 0.27f, 0.33f, 0.73f, 0.67f, 0.8f, 0.84f, 1.0f, 1.0f},
    {0.0f, 1.0f, 0.2f, 0.8f, 0.4f, 0.6f, 0.6f, 0.4f, 0.8f, 0.2f, 1.0f, 0.0f},
};
// Same layout as the table above, chosen by category 1 instead of 0.
const float kEffectPresets[11][12] = {
    {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.02f, 0.4f, 0.04f, 0.6f, 0.2f, 0.8f, 0.8f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.15f, 0.4f, 0.85f, 0.6f, 0.85f, 0.8f, 0.15f, 1.0f, 0.0f},
    {0.0f, 1.0f, 0.2f, 0.8f, 0.4f, 0.2f, 0.6f, 0.04f, 0.8f, 0.02f, 1.0f, 0.0f},
    {0.0f, 1.0f, 0.15f, 0.8f, 0.3f, 0.3f, 0.7f, 0.3f, 0.85f, 0.8f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.1f, 0.4f, 0.35f, 0.6f, 0.65f, 0.8f, 0.9f, 1.0f, 1.0f},
    {0.0f, 1.0f, 0.2f, 0.9f, 0.4f, 0.65f, 0.6f, 0.35f, 0.8f, 0.1f, 1.0f, 0.0f},
    {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.8f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.2f, 0.8f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.2f, 0.8f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.8f, 1.0f, 0.0f},
    {0.0f, 0.5f, 0.2f, 0.9f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.9f, 1.0f, 0.5f},
};

// Only the exact text "1" counts as set. A missing attribute or "true" reads as false, so an
// operator without a visible attribute is not loaded.
bool flag(const QDomElement& e, const char* name) { return e.attribute(QString::fromLatin1(name)) == QLatin1String("1"); }
// A missing or unreadable number gives 0. For version this means "old enough to load"; for a
// spline preset it means an invalid number, as those start at 1.
int toInt(const QDomElement& e, const char* name) { return e.attribute(QString::fromLatin1(name)).toInt(); }
// Unreadable text, "nan" and "inf" all become 0, so no non-finite value gets into a definition.
// The price is that a typing error in an add-on shows up as 0 and passes the range check.
float toFloat(const QDomElement& e, const char* name)
{
    bool ok = false;
    const float v = e.attribute(QString::fromLatin1(name)).toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
}
QString translated(const QDomElement& e, const char* name)
{
    // Qt 6 takes translation keys as UTF-8; a Latin-1 key would turn every umlaut
    // of the German source texts into a replacement character.
    const QString value = e.attribute(QString::fromLatin1(name));
    // The file name is the translation context, and the German source text is the key. Without a
    // translation Qt returns the source text, so the name stays readable.
    const QString text = QCoreApplication::translate("PPOperators.xml", value.toUtf8().constData());
    return text.isEmpty() ? value : text;
}

QVector<QDomElement> elementsBelow(const QDomElement& parent, const char* tag)
{
    // elementsByTagName searches all levels below the parent, not just its children, and gives the
    // hits in document order. Copying them into a vector lets callers loop over plain elements
    // instead of Qt's live node list.
    QVector<QDomElement> out;
    const QDomNodeList list = parent.elementsByTagName(QString::fromLatin1(tag));
    for (int i = 0; i < list.count(); ++i)
        out.append(list.at(i).toElement());
    return out;
}

// Reads one definition; false when it is not to be loaded (hidden, newer version).
bool readDefinition(const QDomElement& op, SPPDefinition& def)
{
    if (!flag(op, "visible") || toInt(op, "version") > 2)
        return false;
    SPPOperator& entry = def.entry;
    entry.strKernel = op.attribute(QStringLiteral("kernel"));
    entry.uiId = PP_KernelId(entry.strKernel);
    entry.strName = translated(op, "name");
    def.strType = op.attribute(QStringLiteral("type"));
    // Is -1 for an unknown type, which is not rejected here. The two callers decide: loadDocument
    // skips the operator, loadAddon refuses the file. The text in strType is kept for their
    // messages.
    entry.eType = PP_TypeIndex(def.strType);
    entry.bActive = true;
    entry.iprecalcSmooth = toInt(op, "precalcSmooth");
    entry.bReadBWPoint = flag(op, "readBWpoint");
    entry.bCalcBW = flag(op, "calcBW");
    entry.bCalcGradation = flag(op, "calcGradation");
    entry.bPano = flag(op, "pano");

    static const std::pair<const char*, EPPControlKind> kOrder[7] = {
        {"combo", EPPControlKind::Combo},   {"geometry", EPPControlKind::Geometry}, {"slider", EPPControlKind::Slider},
        {"line", EPPControlKind::Line},     {"position", EPPControlKind::Position}, {"spline", EPPControlKind::Spline},
        {"color", EPPControlKind::Color}};
    // Controls are collected kind by kind in this order, not in the order of the XML; only within
    // a kind does the document order hold. The order of the parameters is a different one, see
    // defaultParameters.
    for (const auto& [tag, kind] : kOrder) {
        for (const QDomElement& e : elementsBelow(op, tag)) {
            SPPControlDef c;
            c.eKind = kind;
            // A hidden or too new control is marked but still added, because defaultParameters
            // makes a parameter for it as well. Leaving it out would move the parameters after it
            // to other positions.
            c.bVisible = flag(e, "visible") && toInt(e, "version") <= 2;
            c.strName = translated(e, "name");
            c.strTooltip = translated(e, "tooltip");
            switch (kind) {
            case EPPControlKind::Slider:
                c.strLow = translated(e, "low");
                c.strHigh = translated(e, "high");
                c.strUnit = e.attribute(QStringLiteral("unit"));
                c.strStyle = translated(e, "style");
                c.iMin = toInt(e, "min");
                c.iMax = toInt(e, "max");
                c.fDefault = toFloat(e, "default");
                c.iGrating = toInt(e, "grating");
                c.bIsRadius = flag(e, "isradius");
                c.bHasTexture = flag(e, "hastexture");
                break;
            case EPPControlKind::Position:
                c.iPositionType = toInt(e, "type");
                c.fX = toFloat(e, "x");
                c.fY = toFloat(e, "y");
                break;
            case EPPControlKind::Line:
                c.fX = toFloat(e, "x1");
                c.fY = toFloat(e, "y1");
                c.fX2 = toFloat(e, "x2");
                c.fY2 = toFloat(e, "y2");
                break;
            case EPPControlKind::Spline:
                c.iCategory = toInt(e, "category");
                c.iPreset = toInt(e, "default");
                c.iCurveColor = toInt(e, "color");
                break;
            case EPPControlKind::Color:
                c.fR = toFloat(e, "r");
                c.fG = toFloat(e, "g");
                c.fB = toFloat(e, "b");
                break;
            default:
                break;
            }
            def.vControls.append(c);
        }
    }
    return true;
}

// A NaN fails both comparisons and counts as outside.
bool inUnit(float v) { return v >= 0.0f && v <= 1.0f; }

// What an add-on definition may not carry; empty when it is fine.
QString checkAddonDefinition(const SPPDefinition& def)
{
    const QString kernel = def.entry.strKernel;
    // Checked first, since the later messages use the kernel name to say which operator is at
    // fault.
    if (!MP_isKernelName(kernel.toLatin1().constData()))
        return QStringLiteral("unknown kernel name \"%1\"").arg(kernel);
    if (def.entry.eType < 0)
        return QStringLiteral("unknown type \"%1\" of %2").arg(def.strType, kernel);
    if (def.vControls.size() > PP_MAX_CONTROLS)
        return QStringLiteral("%1 has %2 controls, at most %3 are possible")
            .arg(kernel).arg(def.vControls.size()).arg(PP_MAX_CONTROLS);
    // Hidden controls are checked too, as their values also end up in parameters. The first bad
    // control ends the check, so the message names just one.
    for (const SPPControlDef& c : def.vControls) {
        bool ok = true;
        switch (c.eKind) {
        case EPPControlKind::Slider:
            // The span is taken in 64 bits, and a range whose span (and count of
            // steps) does not fit into an int is refused: the slider computes with it.
            ok = inUnit(c.fDefault) && c.iMin <= c.iMax && qint64(c.iMax) - c.iMin + 1 <= qint64(INT_MAX) &&
                 c.iGrating >= 0 && qint64(c.iGrating) <= qint64(c.iMax) - c.iMin;
            // A slider with a texture is limited to 0 to 1023: a minimum of -1 or a maximum of
            // 1024 is refused.
            if (c.bHasTexture)
                ok = ok && c.iMin >= 0 && c.iMax < 1024;
            break;
        case EPPControlKind::Position:
            ok = inUnit(c.fX) && inUnit(c.fY) && c.iPositionType >= 0 && c.iPositionType <= 3;
            break;
        case EPPControlKind::Line:
            ok = inUnit(c.fX) && inUnit(c.fY) && inUnit(c.fX2) && inUnit(c.fY2);
            break;
        case EPPControlKind::Spline:
            // These limits match those of PP_SplinePreset, so a spline from an add-on finds its
            // preset there.
            ok = (c.iCategory == 0 || c.iCategory == 1) && c.iPreset >= 1 && c.iPreset <= 11 && c.iCurveColor >= 0
                 && c.iCurveColor <= 3;
            break;
        case EPPControlKind::Color:
            ok = inUnit(c.fR) && inUnit(c.fG) && inUnit(c.fB);
            break;
        default:
            break;
        }
        if (!ok)
            return QStringLiteral("control \"%1\" of %2 has a value outside its range").arg(c.strName, kernel);
    }
    return QString();
}

void printLine(const QString& text)
{
    // Converted to the local 8-bit encoding for the console. The flush makes the line appear at
    // once, even when stdout is a buffered pipe.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

// The comparison is case-sensitive: "color" gives 4, "Color" gives -1.
int PP_TypeIndex(const QString& type)
{
    for (int i = 0; i < 7; ++i)
        if (type == QLatin1String(kTypeNames[i]))
            return i;
    return -1;
}

// Returns a pointer to twelve floats in a static table, so the caller must not free it. An unknown
// category or a preset outside 1 to 11 gives null, which callers have to test for.
const float* PP_SplinePreset(int category, int preset)
{
    if (preset < 1 || preset > 11)
        return nullptr;
    if (category == 0)
        return kGradationPresets[preset - 1];
    if (category == 1)
        return kEffectPresets[preset - 1];
    return nullptr;
}

// Returns how many operators were added, not how many the document holds. Hidden, duplicate and
// untyped entries are passed over one by one without stopping the rest.
int CPPCatalogue::loadDocument(const QDomDocument& document)
{
    int added = 0;
    for (const QDomElement& op : elementsBelow(document.documentElement(), "operator")) {
        SPPDefinition def;
        if (!readDefinition(op, def))
            continue;
        // Also catches a duplicate within the same document, as every accepted name is in the list
        // before the next operator is looked at.
        if (indexOfKernel(def.entry.strKernel) >= 0)
            continue;
        if (def.entry.eType < 0) {
            // Without a category it has no list, colour or filter: not offered.
            printLine(QStringLiteral("Operator %1 skipped: unknown type \"%2\"").arg(def.entry.strKernel, def.strType));
            continue;
        }
        // Name and definition are appended together, here and in loadAddon. indexOfKernel searches
        // the names, and its result is used as an index into the definitions, so the two lists
        // must stay equally long and in the same order.
        m_lKernelNames.append(def.entry.strKernel);
        m_vDefinitions.append(def);
        ++added;
    }
    return added;
}

bool CPPCatalogue::loadBuiltIn()
{
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly)) {
        QString error;
        int line = 0, column = 0;
        if (!document.setContent(&file, &error, &line, &column)) {
            printLine(QStringLiteral("ERROR in PPOperators.xml: %1 at line %2 column %3")
                          .arg(error).arg(line).arg(column));
            loadDocument(document);
            return false;
        }
    }
    loadDocument(document);
    return file.isOpen();
}

// Works in two passes so that a refused add-on leaves the catalogue untouched: the first checks
// each operator and collects it, the second appends them. The checks on the raw bytes, size and
// then nesting, come before parsing. The outcome is printed and, if message is not null, stored
// there too. A file whose operators are all hidden counts as successful.
bool CPPCatalogue::loadAddon(const QByteArray& data, const QString& origin, QString* message)
{
    // Prints and stores the reason and returns false, so each check can end with "return
    // refuse(...)".
    auto refuse = [&](const QString& why) {
        const QString text = QStringLiteral("ERROR in %1: %2").arg(origin, why);
        printLine(text);
        if (message)
            *message = text;
        return false;
    };
    if (data.size() > PP_MAX_ADDON_BYTES)
        return refuse(QStringLiteral("file is larger than %1 bytes").arg(PP_MAX_ADDON_BYTES));
    // The document parser takes time quadratic in the nesting depth.
    if (!MP_XmlNestingWithin(data))
        return refuse(QStringLiteral("elements nest deeper than %1 levels").arg(MP_MAX_XML_DEPTH));
    QDomDocument document;
    QString error;
    int line = 0, column = 0;
    if (!document.setContent(data, &error, &line, &column))
        return refuse(QStringLiteral("%1 at line %2 column %3").arg(error).arg(line).arg(column));
    QVector<SPPDefinition> accepted;
    QSet<QString> seen;
    for (const QDomElement& op : elementsBelow(document.documentElement(), "operator")) {
        SPPDefinition def;
        if (!readDefinition(op, def))
            continue;
        const QString key = def.entry.strKernel.toLower();
        // The catalogue does not change during this pass, so indexOfKernel cannot see the
        // operators accepted so far; the set covers duplicates inside the file. Its lower-case
        // keys match the case-insensitive search: "Blur" and "blur" clash.
        if (indexOfKernel(def.entry.strKernel) >= 0 || seen.contains(key))
            return refuse(QStringLiteral("kernel %1 is already loaded").arg(def.entry.strKernel));
        const QString why = checkAddonDefinition(def);
        if (!why.isEmpty())
            return refuse(why);
        seen.insert(key);
        accepted.append(def);
    }
    for (const SPPDefinition& def : accepted) {
        m_lKernelNames.append(def.entry.strKernel);
        m_vDefinitions.append(def);
    }
    const QString text = QStringLiteral("Addon XML %1 successful").arg(origin);
    printLine(text);
    if (message)
        *message = text;
    return true;
}

// A missing file returns false with an empty message, whereas other failures return false with a
// text. A caller can tell the two apart only by passing a message.
bool CPPCatalogue::loadAddonFile(const QString& path, QString* message)
{
    QByteArray data;
    const SOutsideFile file = MP_ReadOutsideFile(path, EOutsideFileKind::Catalogue, &data);
    if (file.status == EOutsideFileStatus::Missing) {
        if (message)
            *message = QString();
        return false;   // a missing add-on file is skipped quietly
    }
    // The content is not needed to refuse it: a buffer of blanks one byte over the limit fails the
    // first check in loadAddon, which gives the same message as for oversized data passed in
    // directly.
    if (file.status == EOutsideFileStatus::TooLarge)
        return loadAddon(QByteArray(PP_MAX_ADDON_BYTES + 1, ' '), path, message);
    if (!file.ok()) {
        const QString text = QStringLiteral("ERROR in %1: %2").arg(path, file.reason());
        printLine(text);
        if (message)
            *message = text;
        return false;
    }
    return loadAddon(data, path, message);
}

// Gives the first match or -1. The result must be tested before it goes to newEntry.
int CPPCatalogue::indexOfId(uint32_t id) const
{
    for (int i = 0; i < m_vDefinitions.size(); ++i)
        if (m_vDefinitions[i].entry.uiId == id)
            return i;
    return -1;
}

int CPPCatalogue::indexOfKernel(const QString& kernel) const
{
    for (int i = 0; i < m_lKernelNames.size(); ++i)
        if (m_lKernelNames[i].compare(kernel, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Makes one parameter per control, hidden ones included, grouped by kind in the order below. This
// differs from the order in vControls: one combo and two sliders are stored as combo, slider,
// slider but yield slider, slider, combo. The combo is thus control 0 and parameter 2, so an index
// into one list does not fit the other.
QVector<SPPParameter> CPPCatalogue::defaultParameters(const SPPDefinition& definition)
{
    QVector<SPPParameter> out;
    static const EPPControlKind kParameterOrder[7] = {EPPControlKind::Slider, EPPControlKind::Position,
                                                      EPPControlKind::Line,   EPPControlKind::Spline,
                                                      EPPControlKind::Color,  EPPControlKind::Combo,
                                                      EPPControlKind::Geometry};
    // The outer loop runs over the kinds and the inner one over all controls, which sorts by kind
    // and keeps the order within a kind.
    for (EPPControlKind kind : kParameterOrder) {
        for (const SPPControlDef& c : definition.vControls) {
            if (c.eKind != kind)
                continue;
            SPPParameter p;
            switch (kind) {
            case EPPControlKind::Slider:
                p.eType = eSLIDER;
                p.pfValues[0] = c.fDefault;
                break;
            case EPPControlKind::Position:
                p.eType = ePOSITION;
                p.pfValues[0] = c.fX;
                p.pfValues[1] = c.fY;
                break;
            case EPPControlKind::Line:
                p.eType = eLINE;
                p.pfValues[0] = c.fX;
                p.pfValues[1] = c.fY;
                p.pfValues[2] = c.fX2;
                p.pfValues[3] = c.fY2;
                break;
            case EPPControlKind::Spline: {
                p.eType = eSPLINE;
                const float* preset = PP_SplinePreset(c.iCategory, c.iPreset);
                // With a null preset the loop does not run, and the values stay as SPPParameter
                // sets them up.
                for (int i = 0; preset && i < 12; ++i)
                    p.pfValues[i] = preset[i];
                break;
            }
            case EPPControlKind::Color:
                p.eType = eCOLOR;
                // Values 0 and 1 take the position on the colour wheel worked out from the colour,
                // values 2 to 4 the colour itself. Both describe the same default, so they have to
                // be changed together.
                MP_UI_FindWheelPosition(c.fR, c.fG, c.fB, &p.pfValues[0], &p.pfValues[1]);
                p.pfValues[2] = c.fR;
                p.pfValues[3] = c.fG;
                p.pfValues[4] = c.fB;
                break;
            case EPPControlKind::Combo:
                p.eType = eCOMBO;
                p.pfValues[0] = 0.0f;
                p.pfValues[1] = 100.0f;
                break;
            case EPPControlKind::Geometry:
                p.eType = eGEO;
                break;
            }
            out.append(p);
        }
    }
    return out;
}

// The index must be valid, as at() does not accept -1. The stored definition is copied and stays
// without parameters, because readDefinition fills in none; each call therefore starts from the
// defaults again, and changes to one entry do not reach the next.
SPPOperator CPPCatalogue::newEntry(int index) const
{
    SPPOperator entry = m_vDefinitions.at(index).entry;
    for (const SPPParameter& p : defaultParameters(m_vDefinitions.at(index)))
        entry.vParameters.append(p);
    return entry;
}
