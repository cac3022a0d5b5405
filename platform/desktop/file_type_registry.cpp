/*
 * Turns one registration record into a mime package, a desktop entry and a line of mimeapps.list,
 * and stores them below the user's XDG folders. registerFileType drives the three writes in that
 * order and stops at the first that fails. The type name and both file names derive from
 * mimeTypeName, which keeps the three entries pointing at each other. Each write goes through
 * writeIfChanged, and its flag for the first two files decides whether the matching cache tool is
 * started.
 */
#include "platform/desktop/file_type_registry.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString xmlEscaped(const QString& text)
{
    // Angle brackets, ampersands and double quotes become entities, so the result fits element
    // text as well as the double-quoted attributes below.
    return text.toHtmlEscaped();
}

// One argument of an Exec line: quoted, with the characters the desktop entry
// format reserves inside quotes escaped; then the backslashes of the escaping are
// escaped once more because the whole value is a string of the entry file, and
// a percent sign is doubled so it is not read as a field code.
QString execArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        // For example a$b becomes a\$b here, and the doubling below makes it a\\$b in the file; a
        // single backslash in the path ends up as four.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

// A string value of a desktop entry may not hold line breaks.
QString entryValue(const QString& text)
{
    QString value = text;
    // Backslashes go first: done later, this would double the ones that the line-break
    // replacements put in.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\r', QStringLiteral("\\r"));
    return value;
}

QString envFolder(const char* variable, const QString& fallback)
{
    // Unset and empty variables both give an empty string here and lead to the fallback, as does a
    // relative value such as share/data.
    const QString value = qEnvironmentVariable(variable);
    // The XDG base-directory variables ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return fallback;
}

} // namespace

CDesktopFileTypeRegistry::CDesktopFileTypeRegistry(WarningFunction warn) : m_warn(std::move(warn)) {}

QString CDesktopFileTypeRegistry::dataHome()
{
    return envFolder("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
}

QString CDesktopFileTypeRegistry::configHome()
{
    return envFolder("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
}

QString CDesktopFileTypeRegistry::mimeTypeName(const QString& identifier)
{
    QString name;
    for (const QChar c : identifier.toLower()) {
        // Each run of other characters gives one hyphen, and hyphens at the end are dropped below:
        // "Tavrin Kelvanis.Project" gives application/x-tavrin-kelvanis-project.
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            name += c;
        else if (!name.endsWith(u'-'))
            name += u'-';
    }
    while (name.endsWith(u'-'))
        name.chop(1);
    return QStringLiteral("application/x-") + name;
}

QString CDesktopFileTypeRegistry::desktopFileName(const QString& identifier)
{
    // The prefix application/x- is 14 characters long, so this leaves the reduced identifier, as
    // in tavrin-kelvanis-project.desktop. A change of that prefix must be matched here and in
    // mimePackageFileName.
    return mimeTypeName(identifier).mid(14) + QStringLiteral(".desktop");
}

QString CDesktopFileTypeRegistry::mimePackageFileName(const QString& identifier)
{
    return mimeTypeName(identifier).mid(14) + QStringLiteral(".xml");
}

QByteArray CDesktopFileTypeRegistry::mimePackageText(const SFileTypeRegistration& r)
{
    QString text;
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(mimeTypeName(r.strIdentifier));
    text += QStringLiteral("    <comment>%1</comment>\n").arg(xmlEscaped(r.strDescription));
    if (!r.strIcon.isEmpty())
        text += QStringLiteral("    <icon name=\"%1\"/>\n").arg(xmlEscaped(r.strIcon));
    text += QStringLiteral("    <glob pattern=\"*%1\" case-sensitive=\"true\"/>\n").arg(xmlEscaped(r.strExtension));
    text += QStringLiteral("  </mime-type>\n");
    text += QStringLiteral("</mime-info>\n");
    return text.toUtf8();
}

QByteArray CDesktopFileTypeRegistry::desktopEntryText(const SFileTypeRegistration& r)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=%1\n").arg(entryValue(r.strProgramName));
    text += QStringLiteral("Comment=%1\n").arg(entryValue(r.strDescription));
    // QString::arg fills only numbered markers, so %f stays in the line as the field code for the
    // file to open.
    text += QStringLiteral("Exec=%1 %f\n").arg(execArgument(r.strProgramPath));
    text += QStringLiteral("TryExec=%1\n").arg(entryValue(r.strProgramPath));
    if (!r.strIcon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(entryValue(r.strIcon));
    text += QStringLiteral("MimeType=%1;\n").arg(mimeTypeName(r.strIdentifier));
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Graphics;Photography;\n");
    return text.toUtf8();
}

void CDesktopFileTypeRegistry::warnWriteFailed(const QString& path)
{
    // The callback defaults to an empty function, and calling one of those would throw.
    if (m_warn)
        m_warn(QStringLiteral("Error in setting Registry values"),
               QStringLiteral("registration database update failed for key '%1'.").arg(path));
}

bool CDesktopFileTypeRegistry::writeIfChanged(const QString& path, const QByteArray& text, bool* changed)
{
    *changed = false;
    QFile existing(path);
    // Equal content returns with the flag still false, which spares both the write and the cache
    // refresh. A missing file fails to open and goes on to be written.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        warnWriteFailed(path);
        return false;
    }
    if (!SaveFile::Write(path, text)) {
        warnWriteFailed(path);
        return false;
    }
    *changed = true;
    return true;
}

bool CDesktopFileTypeRegistry::setDefaultApplication(const QString& mimeType, const QString& desktopFile,
                                                     bool* changed)
{
    *changed = false;
    const QString path = configHome() + QStringLiteral("/mimeapps.list");
    QStringList lines;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Text ending in a line break splits into a last empty piece; it is removed because the
        // join at the end adds that line break again.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    // The equals sign is part of the prefix, so a longer type name that begins with this one does
    // not match.
    const QString prefix = mimeType + u'=';
    int section = -1;
    int sectionEnd = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(u'[')) {
            // The next header of whatever name closes the section; without one it runs to the end
            // of the file.
            if (section >= 0) {
                sectionEnd = i;
                break;
            }
            if (line == QLatin1String("[Default Applications]"))
                section = i;
        }
    }
    if (section >= 0) {
        for (int i = section + 1; i < sectionEnd; ++i) {
            if (!lines[i].trimmed().startsWith(prefix))
                continue;
            // A default held by another program is never replaced; ours stays as it is.
            if (!lines[i].trimmed().mid(prefix.size()).isEmpty())
                return true;
            // Only a key with no value gets here; it is taken out, and the section end moves up
            // with the lines after it.
            lines.removeAt(i);
            --sectionEnd;
            break;
        }
        // After the section's last entry, before the blank lines that part it from the next.
        int at = sectionEnd;
        // With the header at 0, entries at 1 and 2, a blank at 3 and the next header at 4, this
        // steps from 4 to 3 and inserts there.
        while (at > section + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, prefix + desktopFile + u';');
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QStringLiteral("[Default Applications]"));
        lines.append(prefix + desktopFile + u';');
    }
    bool written = false;
    if (!writeIfChanged(path, (lines.join(u'\n') + u'\n').toUtf8(), &written))
        return false;
    *changed = written;
    return true;
}

bool CDesktopFileTypeRegistry::registerFileType(const SFileTypeRegistration& registration)
{
    const QString mimeFolder = dataHome() + QStringLiteral("/mime");
    const QString applicationsFolder = dataHome() + QStringLiteral("/applications");
    bool mimeChanged = false;
    if (!writeIfChanged(mimeFolder + QStringLiteral("/packages/") + mimePackageFileName(registration.strIdentifier),
                        mimePackageText(registration), &mimeChanged))
        return false;
    bool desktopChanged = false;
    if (!writeIfChanged(applicationsFolder + u'/' + desktopFileName(registration.strIdentifier),
                        desktopEntryText(registration), &desktopChanged))
        return false;
    bool defaultChanged = false;
    if (!setDefaultApplication(mimeTypeName(registration.strIdentifier), desktopFileName(registration.strIdentifier),
                               &defaultChanged))
        return false;
    // The desktop reads the caches, not the files: refresh them in the background,
    // and only when something changed, so an ordinary start costs nothing.
    if (mimeChanged) {
        // The tool takes the mime folder itself, the parent of packages. When it is not found the
        // step is skipped and registration still succeeds.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (!tool.isEmpty())
            QProcess::startDetached(tool, {mimeFolder});
    }
    if (desktopChanged) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
        if (!tool.isEmpty())
            QProcess::startDetached(tool, {applicationsFolder});
    }
    return true;
}
