#include "document/recovery_leftovers.h"

#include "document/project_file.h"
#include "document/project_save.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Document {

namespace {

// The names in folder, as they are on disk (also links, broken or not, and entries
// of any kind).
QStringList NamesIn(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(dir);
    return names;
}

// A regular file (not a link) that the save may replace: writable by this program.
bool IsReplaceableFile(const QString& path, qint64* size)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *size = st.st_size;
    return ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

bool ClearRecoveryLeftovers(const QString& projectPath)
{
    EProjectAccess access = EProjectAccess::Free;
    RecoverInterruptedSave(projectPath, &access);
    // Another program's running save, or a folder held past the bound: nothing of it
    // is a leftover. A journal whose save the recovery cannot act on (in the way) is
    // let go by it, and goes below with everything its token names.
    if (access == EProjectAccess::Busy || access == EProjectAccess::Stalled)
        return false;

    const SProjectPaths paths = ProjectPaths(projectPath);
    const QString data = paths.base + QLatin1String(DATA_EXTENSION);
    const QString journal = paths.name + QStringLiteral(".journal");
    const QStringList plainNames = {paths.name, data, journal, data + QStringLiteral(".saving"),
                                    data + QStringLiteral(".old")};
    const QStringList tokenPrefixes = {journal + QLatin1Char('.'), data + QStringLiteral(".saving-"),
                                       data + QStringLiteral(".old-")};
    // The token a name carries after one of the prefixes ("" for any other name).
    const auto tokenOf = [&](const QString& name) {
        for (const QString& prefix : tokenPrefixes)
            if (name.startsWith(prefix) && IsSaveToken(QStringView(name).mid(prefix.size())))
                return name.mid(prefix.size());
        return QString();
    };
    const auto isRecoveryName = [&](const QString& name) {
        return plainNames.contains(name) || !tokenOf(name).isEmpty();
    };

    // Each entry is judged and removed in one step under the folder's lock, which a
    // save of another program takes to put its journal in place and for each of its
    // renames: a save that begins meanwhile keeps everything of its own (its journal
    // and the journal's temporary file while it holds them, and the folders its
    // token names), and while its journal is held none of the plain names goes.
    bool ok = true;
    bool running = false;
    const auto clear = [&](const QString& name, const SRunningSaves& saves) {
        const QString token = tokenOf(name);
        if ((!token.isEmpty() && saves.tokens.contains(token)) || (saves.journal && plainNames.contains(name))) {
            running = true;
            return;
        }
        // What the save writes over: the project file when it is a writable regular
        // file, and with it the data folder when it is a plain folder and the project
        // file is one the save accepts as the folder's project.
        qint64 projectSize = 0;
        const bool keepProject = IsReplaceableFile(projectPath, &projectSize);
        const bool keepData = keepProject && projectSize > 0 && projectSize <= PROJECT_FILE_MAX_BYTES &&
                              IsPlainFolder(paths.dataFolder);
        if ((name == paths.name && keepProject) || (name == data && keepData))
            return;
        // A link or file goes alone; a folder with everything in it, links inside
        // removed, never followed.
        if (!RemoveDir(paths.folder + QLatin1Char('/') + name))
            ok = false;
    };
    for (const QString& name : NamesIn(paths.folder)) {
        if (isRecoveryName(name) &&
            !InProjectFolderStep(projectPath, [&](const SRunningSaves& saves) { clear(name, saves); }))
            ok = false;
    }
    return ok && !running;
}

} // namespace Document
