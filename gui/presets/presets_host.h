#pragma once
// What the preset browser, its tiles and the combining dialog need of the program
// around them: the current series, the preferences, the usage counters, the dialog
// folders and the installed add-ons. The program fills these when it builds the
// browser; a hook left empty takes the stand-alone behaviour given with it.

#include <QString>
#include <QStringList>

#include <functional>

class CExposureSeries;

struct SPresetsHost {
    // The series whose picture the thumbnails show. Empty: the program's current series.
    std::function<CExposureSeries*()> currentSeries;
    // The preference "Sicherheitsabfragen immer anzeigen". Empty: on.
    std::function<bool()> safetyQueries;
    // Raises a usage counter by one. Empty: nothing is counted.
    std::function<void(const QString& key)> countUsage;
    // Start folder of the import and export dialogs. Empty: no folder.
    std::function<QString()> dialogStartFolder;
    // Presets names (file-name prefixes) of the active add-ons, in slot order.
    // Empty: no add-on presets.
    std::function<QStringList()> addonPresetNames;
};

// The one set of hooks of the program.
SPresetsHost& PresetsHost();

namespace Presets {

// The series the thumbnails show (the hook, or the program's current series).
CExposureSeries* CurrentSeries();
bool SafetyQueries();
void CountUsage(const QString& key);

// The folders of the catalogue, each ending in "/": the factory presets under the
// working folder, the user's own presets (the per-user folder) and the add-on presets.
QString FactoryFolder();
QString UserFolder();
QString AddonFolder();

// Name filters of the factory and user preset files.
QString FactoryNameFilter();
QString UserNameFilter();

// Files only, sorted by name.
QStringList ListFiles(const QString& folder, const QStringList& nameFilters);

// The part of a path after its last "/".
QString FileNameOf(const QString& path);

} // namespace Presets
