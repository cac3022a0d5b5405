/*
 * Reads the family files into records first, then filters and orders them, so the choice works on
 * a list already in memory. The export side builds a per-user path, checks or creates the folder,
 * and hands back either that path ending in "/" or an empty string. The cleaning step relies on
 * that final slash because it joins folder and file name directly. The one thing kept between
 * calls is the registered hand-back operation; search results, refusals and removals are also
 * reported on standard output.
 */
#include "io/exchange_send.h"

#include "engine/core/mp_outside_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void printLine(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so the text appears at once even when standard output is a pipe or a file.
    std::fflush(stdout);
}

std::function<void()>& handBack()
{
    // Built on the first call, so registering works whatever the order of static initialisation;
    // the setter and the caller share this one object.
    static std::function<void()> operation;
    return operation;
}

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

} // namespace

namespace Exchange {

SFamilyApplications FindFamilyApplications(const QString& homePath)
{
    struct SEntry {
        QString file;
        int family = 0;
        int version = 0;
        QString path, displayName, application;
    };
    const QString folder = homePath + QStringLiteral("/Kelvanis Series/");
    std::vector<SEntry> entries;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        // A family file holds five short keys; anything large is not one, and a pipe
        // or device in its place is not read.
        const SOutsideFile checked = MP_CheckSettingsFile(folder + name);
        if (!checked.ok() || checked.size > 64 * 1024)
            continue;
        QSettings file(folder + name, QSettings::IniFormat);
        SEntry e;
        e.file = name;
        // A missing or non-numeric key reads as 0, so such a file counts as family 0, version 0
        // and is left to the path checks below.
        e.family = file.value(QStringLiteral("Version_Family")).toInt();
        e.version = file.value(QStringLiteral("Version_Version")).toInt();
        e.path = file.value(QStringLiteral("Path")).toString();
        e.displayName = file.value(QStringLiteral("Display_Name")).toString();
        e.application = file.value(QStringLiteral("Application")).toString();
        entries.push_back(e);
    }
    // Families in rising order, in each the versions 4 down to 0, and within one
    // family and version the files in name order. The families are the ones the
    // files name, not every number up to the largest: a file may name any number.
    std::vector<int> families;
    for (const SEntry& e : entries)
        if (e.family >= 0 && e.version >= 0 && e.version <= 4)
            families.push_back(e.family);
    std::sort(families.begin(), families.end());
    // unique drops only neighbouring repeats, hence the sort before it: 6, 2, 6 becomes 2, 6, 6
    // and then 2, 6. Without this a family's applications would be listed twice.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    SFamilyApplications found;
    for (int family : families) {
        for (int version = 4; version >= 0; --version) {
            for (const SEntry& e : entries) {
                if (e.family != family || e.version != version)
                    continue;
                if (family == 6 && version == 2)
                    continue;
                const QString named = e.path + u'/' + e.displayName;
                if (!QFileInfo(named).isFile() && !QFileInfo(named + QStringLiteral(".exe")).isFile())
                    continue;
                if (!isProgram(e.application))
                    continue;
                // Both lists grow together, so one index fits the name and its program.
                found.displayNames.append(e.displayName);
                found.applications.append(e.application);
            }
        }
    }
    const QString line = QStringLiteral("_____________________________________________________________");
    printLine(line);
    printLine(QStringLiteral("Looking for installed Kelvanis products"));
    for (const QString& name : found.displayNames)
        printLine(name);
    printLine(line);
    return found;
}

QString ExportExtension(int formatIndex)
{
    switch (formatIndex) {
    case 0:
        return QStringLiteral(".tif");
    case 1:
        return QStringLiteral(".jpg");
    default:
        return QStringLiteral(".tiff");
    }
}

QString PrepareExportFolder(const QString& folder, QString* error)
{
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        printLine(QStringLiteral("Export folder refused: ") + folder + QStringLiteral(" (") + why + u')');
        return QString();
    };
    // cleanPath drops the trailing "/". With it, lstat would follow a symbolic link to its target
    // and the link test below would miss it.
    const QByteArray name = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        // mkdir makes the last level only, so a missing parent folder ends in a refusal.
        if (::mkdir(name.constData(), 0700) != 0)
            return refuse(QStringLiteral("cannot be created"));
        // Read again so that the checks below judge what is now on disk, also for a folder just
        // made.
        if (::lstat(name.constData(), &st) != 0)
            return refuse(QStringLiteral("cannot be read"));
    }
    if (S_ISLNK(st.st_mode))
        return refuse(QStringLiteral("is a symbolic link"));
    if (!S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("is not a folder"));
    if (st.st_uid != ::getuid())
        return refuse(QStringLiteral("belongs to another user"));
    // The mask leaves just the permission bits: 0755 is changed, 0700 needs no call. The owner is
    // tested first because chmod normally needs ownership.
    if ((st.st_mode & 0777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return refuse(QStringLiteral("its mode cannot be set to 0700"));
    return QDir::cleanPath(folder) + u'/';
}

QString ExportFolder(QString* error)
{
    // The user id in the name gives each user a separate folder under a shared temporary folder.
    return PrepareExportFolder(QDir::tempPath() + QStringLiteral("/TAVRINKelvanisExport-") +
                                   QString::number(::getuid()) + u'/',
                               error);
}

void CleanExportFolder(const QString& folder)
{
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.ti*"), QStringLiteral("*.jp*")}, QDir::Files, QDir::Name);
    // The folder must end in "/": "/tmp/x" with "a.tif" would name "/tmp/xa.tif".
    for (const QString& name : names) {
        printLine(QStringLiteral("Remove File: ") + folder + name);
        QFile::remove(folder + name);
    }
}

QString ExportBaseName(const QString& defaultName, const QString& prefix, const QString& suffix, bool inSourceFolder)
{
    QString base = defaultName;
    if (!inSourceFolder)
        return base;
    // "img" with prefix "a" and suffix "b" becomes "a_img_b"; with both empty it stays "img".
    if (!prefix.isEmpty())
        base = prefix + u'_' + base;
    if (!suffix.isEmpty())
        base = base + u'_' + suffix;
    return base;
}

QString SourceFolderOf(QString path)
{
    path.replace(u'\\', u'/');
    // Without any "/" lastIndexOf gives -1, so left(0) returns an empty string; "C:\pics\a.tif"
    // gives "C:/pics/".
    return path.left(path.lastIndexOf(u'/') + 1);
}

bool StartDetachedProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(QDir::toNativeSeparators(program), arguments);
}

int ExternalEditorForHost(const QString& host)
{
    if (host == QLatin1String("Photoshop"))
        return 1;
    if (host == QLatin1String("Lightroom"))
        return 2;
    if (host == QLatin1String("Photoshop Elements"))
        return 3;
    return -1;
}

// A later registration replaces the earlier one, and an empty function turns the hand-back off.
void SetReturnToImportApplication(std::function<void()> operation) { handBack() = std::move(operation); }

void ReturnToImportApplication()
{
    if (handBack())
        handBack()();
}

} // namespace Exchange
