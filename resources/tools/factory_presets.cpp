// Writes the program's factory presets: one preset file per look into the
// settings folder of the installation data, the translation keys of their names
// and search tags into a source file the text collector reads, and the German and
// English texts of those keys into the two translation files.
//
//   factory_presets <resources folder>
//
// Every chain entry starts from its operator's definition in the built-in
// catalogue (the entry a pick in the dock adds) and changes only the controls a
// look names, in the units of the control (percent, degrees, pixels, texture
// number), so the table reads like the dock's pages. The files are written by the
// chain's own preset writer, so they are in the exact stored form. Running the
// tool again gives the same bytes.

#include "factory_preset_table.h"

#include "chain/post_processing.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/postprocessing/pp_catalogue.h"
#include "platform/process_threads.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Every factory file carries this time stamp (the set's release), so writing the
// set again changes no byte.
constexpr uint32_t kReleaseTimeStamp = 1765756800; // 2025-12-15 00:00 UTC

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "factory_presets: %s\n", text.toLocal8Bit().constData());
    std::exit(1);
}

// A slider position, kept to the three decimals a preset file stores.
float storedPosition(double v)
{
    return static_cast<float>(std::round(std::clamp(v, 0.0, 1.0) * 1000.0) / 1000.0);
}

// Index of the parameter of control 'name' of kind 'kind' (parameter order: all
// sliders, positions, lines, curves, colours, then blend and geometry).
int parameterIndex(const SPPDefinition& def, EPPControlKind kind, const QString& name, const SPPControlDef** control)
{
    static const EPPControlKind kOrder[7] = {EPPControlKind::Slider, EPPControlKind::Position, EPPControlKind::Line,
                                             EPPControlKind::Spline, EPPControlKind::Color,    EPPControlKind::Combo,
                                             EPPControlKind::Geometry};
    int index = 0;
    for (EPPControlKind k : kOrder)
        for (const SPPControlDef& c : def.vControls) {
            if (c.eKind != k)
                continue;
            if (k == kind && (name.isEmpty() || c.strName == name)) {
                if (control)
                    *control = &c;
                return index;
            }
            ++index;
        }
    return -1;
}

SPPOperator buildEntry(const CPPCatalogue& catalogue, const Factory::Op& op, const QString& preset)
{
    const int def = catalogue.indexOfKernel(QString::fromLatin1(op.kernel));
    if (def < 0)
        fail(QStringLiteral("%1: %2 is not in the built-in catalogue").arg(preset, QLatin1String(op.kernel)));
    const SPPDefinition& definition = catalogue.definitions()[def];
    SPPOperator entry = catalogue.newEntry(def);
    for (const Factory::Edit& e : op.edits) {
        const QString name = QString::fromUtf8(e.control);
        const SPPControlDef* control = nullptr;
        const int k = parameterIndex(definition, e.kind, name, &control);
        if (k < 0)
            fail(QStringLiteral("%1: %2 has no control \"%3\"").arg(preset, QLatin1String(op.kernel), name));
        float* v = entry.vParameters[k].pfValues;
        switch (e.kind) {
        case EPPControlKind::Slider: {
            const double range = double(control->iMax) - double(control->iMin);
            if (e.values[0] < control->iMin || e.values[0] > control->iMax)
                fail(QStringLiteral("%1: %2 \"%3\" = %4 is outside %5..%6")
                         .arg(preset, QLatin1String(op.kernel), name)
                         .arg(e.values[0])
                         .arg(control->iMin)
                         .arg(control->iMax));
            v[0] = storedPosition(range > 0.0 ? (e.values[0] - control->iMin) / range : 0.0);
            break;
        }
        case EPPControlKind::Position:
            v[0] = storedPosition(e.values[0]);
            v[1] = storedPosition(e.values[1]);
            break;
        case EPPControlKind::Line:
            for (int i = 0; i < 4; ++i)
                v[i] = storedPosition(e.values[i]);
            break;
        case EPPControlKind::Spline:
            for (int i = 0; i < 12; ++i)
                v[i] = storedPosition(e.values[i]);
            break;
        case EPPControlKind::Color: {
            const float r = storedPosition(e.values[0]), g = storedPosition(e.values[1]),
                        b = storedPosition(e.values[2]);
            float x = 0.0f, y = 0.0f;
            MP_UI_FindWheelPosition(r, g, b, &x, &y);
            v[0] = storedPosition(x);
            v[1] = storedPosition(y);
            v[2] = r;
            v[3] = g;
            v[4] = b;
            break;
        }
        case EPPControlKind::Combo:
            v[0] = static_cast<float>(static_cast<int>(e.values[0]));
            v[1] = static_cast<float>(std::round(e.values[1]));
            break;
        case EPPControlKind::Geometry: {
            // The next unused set of the row: direction, size x, size y, softness,
            // shape (0.5 an ellipse), opacity, centre x, centre y.
            int set = 0;
            while (set < PP_PARAMETER_VALUES / 8 && v[8 * set] != 0.0f)
                ++set;
            if (set == PP_PARAMETER_VALUES / 8)
                fail(QStringLiteral("%1: %2 has no free geometry set").arg(preset, QLatin1String(op.kernel)));
            const float values[8] = {2.0f,
                                     storedPosition(e.values[2]),
                                     storedPosition(e.values[3]),
                                     storedPosition(e.values[4]),
                                     0.5f,
                                     1.0f,
                                     storedPosition(e.values[0]),
                                     storedPosition(e.values[1])};
            std::copy(std::begin(values), std::end(values), v + 8 * set);
            break;
        }
        }
    }
    // Catalogue defaults with more than three decimals would not come back from
    // the file as they went in. Geometry rows are left out: their sets were stored
    // above, and rounding would clamp a set's direction (2, leave out) to 1.
    for (SPPParameter& p : entry.vParameters)
        if (p.eType != eCOMBO && p.eType != eGEO)
            for (float& v : p.pfValues)
                v = storedPosition(v);
    return entry;
}

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;")); }

QString quoted(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void writeText(const QString& path, const QString& text)
{
    QString why;
    if (!SaveFile::Write(path, text.toUtf8(), &why))
        fail(QStringLiteral("cannot write %1: %2").arg(path, why));
}

// One translation context as the text collector writes it.
QString contextBlock(const QString& context, const std::vector<std::pair<QString, QString>>& messages)
{
    QString block = QStringLiteral("<context>\n    <name>%1</name>\n").arg(context);
    for (const auto& [source, translation] : messages)
        block += QStringLiteral("    <message>\n        <source>%1</source>\n        <translation>%2</translation>\n"
                                "    </message>\n")
                     .arg(xmlEscaped(source), xmlEscaped(translation));
    return block + QStringLiteral("</context>\n");
}

// Puts the context into a translation file: replaces it when present, else
// inserts it before the first context whose name sorts after it.
void putContext(const QString& tsPath, const QString& context, const QString& block)
{
    QFile in(tsPath);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(tsPath));
    QString text = QString::fromUtf8(in.readAll());
    in.close();
    const QRegularExpression contexts(QStringLiteral("<context>\\n    <name>([^<]*)</name>\\n.*?</context>\\n"),
                                      QRegularExpression::DotMatchesEverythingOption);
    qsizetype insertAt = -1;
    for (auto it = contexts.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == context) {
            text.replace(m.capturedStart(), m.capturedLength(), block);
            writeText(tsPath, text);
            return;
        }
        if (insertAt < 0 && m.captured(1) > context)
            insertAt = m.capturedStart();
    }
    if (insertAt < 0)
        insertAt = text.lastIndexOf(QStringLiteral("</TS>"));
    if (insertAt < 0)
        fail(QStringLiteral("%1 is not a translation file").arg(tsPath));
    text.insert(insertAt, block);
    writeText(tsPath, text);
}

} // namespace

int main(int argc, char** argv)
{
    Program::AwaitPoolThreadsAtExit();
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: factory_presets <resources folder>\n");
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QString settings = resources + QStringLiteral("/program/settings");
    MP_UI_Init("./textures/", 1);
    CPPCatalogue catalogue;
    if (!catalogue.loadBuiltIn())
        fail(QStringLiteral("the built-in catalogue does not load"));
    // The add-on packages' operators, for their presets.
    const QString addons = resources + QStringLiteral("/program/addons");
    std::set<QString> packages;
    for (const Factory::AddonPreset& a : Factory::AddonPresets())
        packages.insert(QString::fromLatin1(a.package));
    for (const QString& package : packages) {
        QString message;
        if (!catalogue.loadAddonFile(addons + QLatin1Char('/') + package + QStringLiteral("/xml/") + package +
                                         QStringLiteral(".xml"),
                                     &message))
            fail(QStringLiteral("the operators of %1 do not load: %2").arg(package, message));
    }

    const std::vector<Factory::Preset>& presets = Factory::Presets();
    std::set<QString> files;
    std::map<QString, QString> names, tags; // German key -> English
    std::vector<QString> nameOrder, tagOrder;
    for (const Factory::Preset& p : presets) {
        const QString file = QStringLiteral("tavrinpp_v2_%1.ini").arg(QLatin1String(p.file));
        if (!files.insert(file).second)
            fail(QStringLiteral("%1 is named twice").arg(file));
        CPostProcessing chain;
        chain.m_strDisplayName = QString::fromUtf8(p.nameDe);
        chain.m_strCategory = QString::fromLatin1(p.category);
        chain.m_strSearchTag = QString::fromUtf8(p.tagDe);
        chain.m_uiTimeStamp = kReleaseTimeStamp;
        for (const Factory::Op& op : p.ops)
            chain.m_vOperators.append(buildEntry(catalogue, op, file));
        if (!chain.SaveAs(settings + QLatin1Char('/') + file, false))
            fail(QStringLiteral("cannot write %1").arg(file));

        const QString name = chain.m_strDisplayName, nameEn = QString::fromUtf8(p.nameEn);
        if (names.count(name) && names[name] != nameEn)
            fail(QStringLiteral("\"%1\" has two English names").arg(name));
        if (!names.count(name))
            nameOrder.push_back(name);
        names[name] = nameEn;
        const QString tag = chain.m_strSearchTag, tagEn = QString::fromUtf8(p.tagEn);
        if (tags.count(tag) && tags[tag] != tagEn)
            fail(QStringLiteral("tag \"%1\" has two English texts").arg(tag));
        if (!tags.count(tag))
            tagOrder.push_back(tag);
        tags[tag] = tagEn;
    }
    // The add-on packages' presets, in their packages' settings folders.
    std::set<QString> addonFiles;
    for (const Factory::AddonPreset& a : Factory::AddonPresets()) {
        const Factory::Preset& p = a.preset;
        const QString folder = addons + QLatin1Char('/') + QLatin1String(a.package) + QStringLiteral("/settings");
        const QString file = QLatin1String(a.prefix) + QLatin1String(p.file) + QStringLiteral(".ini");
        if (!addonFiles.insert(folder + QLatin1Char('/') + file).second)
            fail(QStringLiteral("%1 is named twice").arg(file));
        QDir().mkpath(folder);
        CPostProcessing chain;
        chain.m_strDisplayName = QString::fromUtf8(p.nameDe);
        chain.m_strCategory = QString::fromLatin1(p.category);
        chain.m_strSearchTag = QString::fromUtf8(p.tagDe);
        chain.m_uiTimeStamp = kReleaseTimeStamp;
        for (const Factory::Op& op : p.ops)
            chain.m_vOperators.append(buildEntry(catalogue, op, file));
        if (!chain.SaveAs(folder + QLatin1Char('/') + file, false))
            fail(QStringLiteral("cannot write %1").arg(file));
        const QString name = chain.m_strDisplayName, nameEn = QString::fromUtf8(p.nameEn);
        if (names.count(name) && names[name] != nameEn)
            fail(QStringLiteral("\"%1\" has two English names").arg(name));
        if (!names.count(name))
            nameOrder.push_back(name);
        names[name] = nameEn;
        const QString tag = chain.m_strSearchTag, tagEn = QString::fromUtf8(p.tagEn);
        if (tags.count(tag) && tags[tag] != tagEn)
            fail(QStringLiteral("tag \"%1\" has two English texts").arg(tag));
        if (!tags.count(tag))
            tagOrder.push_back(tag);
        tags[tag] = tagEn;
    }
    for (const QString& package : packages) {
        const QString folder = addons + QLatin1Char('/') + package + QStringLiteral("/settings");
        for (const QString& old : QDir(folder).entryList({QStringLiteral("*.ini")}, QDir::Files))
            if (!addonFiles.count(folder + QLatin1Char('/') + old))
                QFile::remove(folder + QLatin1Char('/') + old);
    }

    // Files of looks no longer in the table go.
    for (const QString& old : QDir(settings).entryList({QStringLiteral("tavrinpp_v2_*.ini")}, QDir::Files))
        if (!files.count(old))
            QFile::remove(settings + QLatin1Char('/') + old);

    // Category keys, then search tags: both are translated in one context.
    std::vector<std::pair<QString, QString>> categoryDe, categoryEn, nameDe, nameEn;
    for (const Factory::Category& c : Factory::Categories()) {
        categoryDe.emplace_back(QString::fromLatin1(c.key), QString::fromUtf8(c.de));
        categoryEn.emplace_back(QString::fromLatin1(c.key), QString::fromUtf8(c.en));
    }
    for (const QString& tag : tagOrder) {
        categoryDe.emplace_back(tag, tag);
        categoryEn.emplace_back(tag, tags[tag]);
    }
    for (const QString& name : nameOrder) {
        nameDe.emplace_back(name, name);
        nameEn.emplace_back(name, names[name]);
    }

    QString keys = QStringLiteral(
        "// Names, categories and search tags of the factory presets, for the translation\n"
        "// files. Written by resources/tools/factory_presets.cpp (target\n"
        "// tk_update_factory_presets) from its table; do not edit.\n\n"
        "#define QT_TRANSLATE_NOOP(context, text) text\n\n"
        "static const char* const kPresetTexts[] = {\n");
    for (const auto& [key, de] : categoryDe)
        keys += QStringLiteral("    QT_TRANSLATE_NOOP(\"PPPresetCategory\", %1),\n").arg(quoted(key));
    for (const auto& [key, de] : nameDe)
        keys += QStringLiteral("    QT_TRANSLATE_NOOP(\"PPPreset\", %1),\n").arg(quoted(key));
    keys += QStringLiteral("};\n");
    writeText(resources + QStringLiteral("/translations/preset_keys.cpp"), keys);

    const QString de = resources + QStringLiteral("/translations/hdrkelvanis_de_DE.ts");
    const QString en = resources + QStringLiteral("/translations/hdrkelvanis_en_GB.ts");
    putContext(de, QStringLiteral("PPPreset"), contextBlock(QStringLiteral("PPPreset"), nameDe));
    putContext(en, QStringLiteral("PPPreset"), contextBlock(QStringLiteral("PPPreset"), nameEn));
    putContext(de, QStringLiteral("PPPresetCategory"), contextBlock(QStringLiteral("PPPresetCategory"), categoryDe));
    putContext(en, QStringLiteral("PPPresetCategory"), contextBlock(QStringLiteral("PPPresetCategory"), categoryEn));
    std::printf("%zu factory presets written to %s\n", presets.size(), settings.toLocal8Bit().constData());
    MP_UI_Exit();
    return 0;
}
