// Import and export of preset files. A file offered for import comes from outside:
// it is read through the preset reader (size cap, text only, no stored objects)
// before any of its keys is looked at, and its name reaches the report as text.

#include "gui/presets/presets_dock.h"

#include "chain/post_processing.h"
#include "gui/kit/dialog_bases.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_host.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

struct SPresetIdentity {
    QString timeStamp, displayName, category;
    bool operator==(const SPresetIdentity& o) const
    {
        return timeStamp == o.timeStamp && displayName == o.displayName && category == o.category;
    }
};

SPresetIdentity identityOf(QSettings& settings)
{
    return SPresetIdentity{settings.value(QStringLiteral("TimeStamp")).toString(),
                           settings.value(QStringLiteral("DisplayName")).toString(),
                           settings.value(QStringLiteral("Category")).toString()};
}

qint64 versionValue(QSettings& settings, const char* key)
{
    bool ok = false;
    const qint64 value = settings.value(QLatin1String(key)).toString().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

int HDRPresetsDockWidget::checkImportPreset(const QString& path) const
{
    // What the preset reader refuses (missing, empty, too large, binary, cut short,
    // a stored object) has no keys that can be trusted: it counts as a file
    // without any of the three keys.
    // Only a regular file is read: a pipe or device could block or never end.
    if (!QFileInfo(path).isFile())
        return ePRESET_IMPORT_NO_CATEGORY;
    {
        CPostProcessing probe;
        probe.SetFilePath(path);
        probe.Load();
        if (probe.GetLastRead() == EPresetRead::Refused)
            return ePRESET_IMPORT_NO_CATEGORY;
    }
    QSettings settings(path, QSettings::IniFormat);
    int result = ePRESET_IMPORT_OK;
    if (!settings.contains(QStringLiteral("TimeStamp")))
        result = ePRESET_IMPORT_NO_TIMESTAMP;
    if (!settings.contains(QStringLiteral("DisplayName")))
        result = ePRESET_IMPORT_NO_NAME;
    if (!settings.contains(QStringLiteral("Category")))
        result = ePRESET_IMPORT_NO_CATEGORY;
    const bool versioned = settings.contains(QStringLiteral("VersionFamily")) &&
                           settings.contains(QStringLiteral("VersionMajor")) &&
                           settings.contains(QStringLiteral("VersionMinor")) &&
                           settings.contains(QStringLiteral("VersionBuild"));
    if (versioned) {
        const qint64 family = versionValue(settings, "VersionFamily");
        // Each part is bounded first, so the sum cannot overflow.
        const qint64 major = std::clamp<qint64>(versionValue(settings, "VersionMajor"), -1000000, 1000000);
        const qint64 minor = std::clamp<qint64>(versionValue(settings, "VersionMinor"), -1000000000, 1000000000);
        const qint64 build = std::clamp<qint64>(versionValue(settings, "VersionBuild"), -1000000000, 1000000000);
        if (family != 6)
            result = ePRESET_IMPORT_INCOMPATIBLE;
        if (major * 10000000 + minor * 100000 + build > kPresetVersionLimit)
            return ePRESET_IMPORT_INCOMPATIBLE;
    }
    if (result != ePRESET_IMPORT_OK)
        return result;
    if (path.contains(QLatin1String("pp_va_"), Qt::CaseSensitive))
        return ePRESET_IMPORT_ADDON;
    const SPresetIdentity offered = identityOf(settings);
    QStringList catalogue = Presets::ListFiles(Presets::FactoryFolder(), {Presets::FactoryNameFilter()});
    catalogue += Presets::ListFiles(Presets::UserFolder(), {Presets::UserNameFilter()});
    for (const QString& file : catalogue) {
        QSettings present(file, QSettings::IniFormat);
        if (identityOf(present) == offered)
            return ePRESET_IMPORT_PRESENT;
    }
    return ePRESET_IMPORT_OK;
}

QString HDRPresetsDockWidget::importStartFolder() const
{
    const SPresetsHost& host = PresetsHost();
    return host.dialogStartFolder ? host.dialogStartFolder() : QString();
}

void HDRPresetsDockWidget::importButtonClicked()
{
    const QString filter = QStringLiteral("ini (*.ini)");
    QString selectedFilter = filter;
    const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Presets importieren"), importStartFolder(),
                                                            filter, &selectedFilter);
    if (paths.isEmpty())
        return;
    enum { eImported, ePresent, eIncompatible, eFaulty, eAddon, eSections };
    const char* const green = "<font color=\"#5fbf5f\">";
    const char* const red = "<font color=\"#bf5f5f\">";
    QString sections[eSections] = {QLatin1String(green) + tr("Importierte Presets:"),
                                   QLatin1String(red) + tr("Bereits vorhandene Presets:"),
                                   QLatin1String(red) + tr("Inkompatible Presets:"),
                                   QLatin1String(red) + tr("Fehlerhafte Presets:"),
                                   QLatin1String(red) + tr("Zu Addons gehörende Presets:")};
    int counts[eSections] = {};
    // Paths are used as the dialog gives them: on this system a backslash is part
    // of a file name, never a folder separator. Names reach the report as text.
    for (const QString& path : paths) {
        const QString name = Presets::FileNameOf(path).toHtmlEscaped();
        int section = eFaulty;
        QString line = QStringLiteral("<br/> - ") + name;
        switch (checkImportPreset(path)) {
        case ePRESET_IMPORT_OK: {
            Presets::CountUsage(QStringLiteral("m_iPresetsImported"));
            const QString newPath = createNewPresetFilePath();
            QDir().mkpath(Presets::UserFolder());
            QFile::copy(path, newPath);
            createNewPresetFromFilePath(newPath);
            section = eImported;
            break;
        }
        case ePRESET_IMPORT_INCOMPATIBLE:
            section = eIncompatible;
            line = QStringLiteral("<br/> -  ") + name;
            break;
        case ePRESET_IMPORT_PRESENT:
            section = ePresent;
            break;
        case ePRESET_IMPORT_ADDON:
            section = eAddon;
            break;
        default:
            section = eFaulty;
            break;
        }
        sections[section] += line;
        ++counts[section];
    }
    QStringList parts;
    for (int i = 0; i < eSections; ++i)
        if (counts[i] > 0)
            parts << sections[i] + QStringLiteral("</font>");
    m_strLastImportReport = parts.join(QStringLiteral("<br/><br/>"));
    updateSearchTags();
    HDRMessageBox box(this, QMessageBox::Information, tr("Preset Import Messagetitle"), m_strLastImportReport,
                      QString(), tr("Ok"));
    box.setTextFormat(Qt::RichText);
    box.setModal(true);
    box.exec();
}

void HDRPresetsDockWidget::exportButtonClicked()
{
    const int index = lastHighlightedIndex();
    if (index < 0)
        return;
    CPostProcessing* chain = m_vecPresets[index]->m_pPostProcessing;
    QString proposed = chain->GetCategoryAndName();
    if (proposed.isEmpty())
        proposed = tr("MyPreset");
    // The name proposes a file in the start folder, never a path of its own.
    proposed.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString filter = QStringLiteral("ini (*.ini)");
    QString selectedFilter = filter;
    const QString path = QFileDialog::getSaveFileName(this, tr("Preset exportieren"),
                                                      importStartFolder() + QStringLiteral("/") + proposed, filter,
                                                      &selectedFilter);
    if (path.isEmpty())
        return;
    Presets::CountUsage(QStringLiteral("m_iPresetsExported"));
    chain->SaveAs(path, true);
}
