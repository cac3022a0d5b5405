/*
 * Hands out the hooks that the surrounding program may set and builds the preset catalogue's
 * folders, filters and file lists. Each query asks its hook when one is set and otherwise falls
 * back to a fixed answer, so the browser also works without any hook. Folder strings and file
 * names are joined as plain text, which is why the folders end in a slash.
 */
#include "gui/presets/presets_host.h"

#include "document/exposure_series.h"
#include "engine/core/mp_user_folder.h"

#include <QDir>

SPresetsHost& PresetsHost()
{
    // One object for the whole program, built on the first call; callers get a reference, so a
    // hook set later takes effect at the next query.
    static SPresetsHost host;
    return host;
}

namespace Presets {

CExposureSeries* CurrentSeries()
{
    const SPresetsHost& host = PresetsHost();
    return host.currentSeries ? host.currentSeries() : g_pExposureSeries;
}

bool SafetyQueries()
{
    const SPresetsHost& host = PresetsHost();
    return host.safetyQueries ? host.safetyQueries() : true;
}

void CountUsage(const QString& key)
{
    const SPresetsHost& host = PresetsHost();
    if (host.countUsage)
        host.countUsage(key);
}

QString FactoryFolder() { return QDir::currentPath() + QStringLiteral("/settings/"); }

QString UserFolder() { return MP_GetUserDataPath(); }

QString AddonFolder() { return UserFolder() + QStringLiteral("Addons/") + QStringLiteral("settings/"); }

QString FactoryNameFilter() { return QStringLiteral("tavrinpp_v%1_*.ini").arg(2); }

QString UserNameFilter() { return QStringLiteral("tavrinpp_vu_*.ini"); }

QStringList ListFiles(const QString& folder, const QStringList& nameFilters)
{
    QDir dir(folder);
    QStringList out;
    // Files only; a link is taken only when it points at a file in the same folder,
    // so a catalogue folder never reaches a file outside it.
    const QFileInfoList entries = dir.entryInfoList(nameFilters, QDir::Files, QDir::Name);
    for (const QFileInfo& info : entries) {
        if (info.isSymLink()) {
            const QFileInfo target(info.symLinkTarget());
            if (target.absolutePath() != QFileInfo(dir.absolutePath()).absoluteFilePath())
                continue;
        }
        // The name is appended directly: "a/" and "x.ini" give "a/x.ini", but "a" would give
        // "ax.ini".
        out << folder + info.fileName();
    }
    return out;
}

QString FileNameOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? path.mid(slash + 1) : path;
}

} // namespace Presets
