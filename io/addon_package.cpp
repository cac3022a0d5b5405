/*
 * Installs, removes, cleans up and loads add-on packages below the "Addons/" folder of the user
 * data path. A package is an INI descriptor; importing it copies the descriptor, an XML file,
 * presets and textures, then writes a file list beside the installed descriptor. That list ties
 * the steps together: removal deletes the entries flagged in it, the clean-up keeps presets and
 * textures that some list names, and loading compares the recorded sizes. Names from descriptors
 * and paths from lists are checked before they are used for copying or deleting.
 */
#include "io/addon_package.h"

#include "engine/core/mp_outside_file.h"
#include "io/safe_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <climits>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Addons", text); }

void printLine(const QString& text)
{
    // Uses the locale's encoding and flushes after the line, so the text appears at once even when
    // stdout is a pipe.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

const char* const kUnderline = "_____________________________________________________________";

// Files of a folder matching the filters, plain files only, in name order.
QStringList listFiles(const QString& folder, const QStringList& filters)
{
    // A missing folder gives an empty list. Hidden files are included, so they count when a folder
    // is tested for being empty.
    return QDir(folder).entryList(filters, QDir::Files | QDir::Hidden, QDir::Name);
}

// Size of a file when it can be read, else 0 (never opens it: a pipe would block).
qint64 readableSize(const QString& path)
{
    const QFileInfo info(path);
    // A folder counts as 0, and so does a missing file. LoadAddons relies on this for the folder
    // entry of an empty XML name.
    if (!info.isFile() || !info.isReadable())
        return 0;
    return info.size();
}

// A name a descriptor may give: one path component, no links out of its folder.
bool isPlainName(const QString& name)
{
    // An empty name passes, because descriptor entries may be absent. Two dots in a row are
    // refused anywhere, so "a..b" fails as well.
    if (name.size() > 255)
        return false;
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// Reads a file list (size-capped) as INI; false with the reason when it cannot be read.
bool openList(const QString& path, QString* why)
{
    // Checks the kind and size without parsing anything; callers open the list with QSettings
    // afterwards. why may be null when the reason is not wanted.
    const SOutsideFile file = MP_CheckOutsideFile(path, EOutsideFileKind::Preset);
    if (!file.ok()) {
        if (why)
            *why = file.reason();
        return false;
    }
    if (file.size > Addons::kMaxListBytes) {
        if (why)
            *why = tr("Die Dateiliste ist zu groß.");
        return false;
    }
    return true;
}

// The entry itself, links not followed (a folder path may end in "/").
bool lstatOf(const QString& path, struct stat* st)
{
    QString p = path;
    // With a trailing slash lstat would follow a link and describe its target. The size test keeps
    // "/" itself from becoming empty.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return ::lstat(QFile::encodeName(p).constData(), st) == 0;
}
bool isPlainFolder(const QString& path)
{
    struct stat st {};
    return lstatOf(path, &st) && S_ISDIR(st.st_mode);
}
bool isSymLink(const QString& path)
{
    struct stat st {};
    return lstatOf(path, &st) && S_ISLNK(st.st_mode);
}
bool isFileOrLink(const QString& path)
{
    struct stat st {};
    return lstatOf(path, &st) && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

// Resolves links and ends the result with a slash, so that a prefix test does not take
// "/u/AddonsOld/" for a part of "/u/Addons". A folder that cannot be resolved gives an empty
// string, which callers have to test.
QString canonicalFolder(const QString& folder)
{
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() ? QString() : c + u'/';
}

// One planned entry of the installed layout. With checkSource false the destination is listed, but
// nothing is copied.
struct SCopy {
    QString source;
    QString destination;
    bool checkSource = true; // false: the folder entry of an empty XML name
};

} // namespace

qint64 SAddonDesc::requiredVersion() const { return Addons::Composite(iMajorVersion, iMinorVersion, iBuildVersion); }

namespace Addons {

// Packs a version into one number that compares in version order: 4, 2, 13 gives 40000000 + 200000
// + 13 = 40200013. The order holds while minor stays below 100 and build below 100000. The 64 bits
// leave room for 32-bit parts from a descriptor.
qint64 Composite(qint64 major, qint64 minor, qint64 build) { return major * 10000000 + minor * 100000 + build; }

// The descriptor names the lowest program version it needs; an equal version is accepted.
bool IsVersionCompatible(const SAddonDesc& desc) { return desc.requiredVersion() <= kProgramComposite; }

// The path is joined as text, so userDataPath has to end with a slash. The other three members are
// built from root, which therefore has to be declared before them.
SFolders::SFolders(const QString& userDataPath)
    : root(userDataPath + QStringLiteral("Addons/")),
      xml(root + QStringLiteral("xml/")),
      settings(root + QStringLiteral("settings/")),
      textures(root + QStringLiteral("textures/"))
{
}

QString ListPathFor(const QString& path)
{
    // Cuts at the last dot: "pack.v2.abc" gives "pack.v2.ini". A path that already ends in ".ini"
    // comes back unchanged, which RemoveUnusedFiles uses.
    const int dot = path.lastIndexOf(u'.');
    return (dot < 0 ? path : path.left(dot)) + QStringLiteral(".ini");
}

QString ReadDescriptor(SAddonDesc& desc, const QString& path)
{
    // The result is empty on success and otherwise holds the reason. Fields are filled after all
    // checks have passed, so a failed read leaves desc cleared.
    desc.clear();
    const SOutsideFile file = MP_CheckOutsideFile(path, EOutsideFileKind::Preset);
    if (!file.ok())
        return file.reason();
    if (file.size > kMaxDescriptorBytes)
        return tr("Die Beschreibungsdatei ist größer als %1 Bytes.").arg(kMaxDescriptorBytes);
    QByteArray bytes;
    const SOutsideFile read = MP_ReadOutsideFile(path, EOutsideFileKind::Preset, &bytes);
    if (!read.ok())
        return read.reason();
    // The size is tested again on the bytes read, since the file may have grown after the first
    // check.
    if (bytes.size() > kMaxDescriptorBytes)
        return tr("Die Beschreibungsdatei ist größer als %1 Bytes.").arg(kMaxDescriptorBytes);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return tr("Die Beschreibungsdatei ist keine Textdatei.");
    for (QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t') || c.unicode() == 0x7F)
            return tr("Die Beschreibungsdatei ist keine Textdatei.");

    // The settings reader reads a private copy of exactly the bytes checked, so the
    // file itself is opened once, by the road above. Comments, quotes, escapes and
    // lines the reader cannot use are its business, as for every INI file.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/tk_addon_XXXXXX.ini"));
    // A short write or failed flush would give the settings reader a truncated descriptor, so both
    // count as a read failure.
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return tr("Die Beschreibungsdatei kann nicht gelesen werden.");
    // Closing keeps the file on disk; the QTemporaryFile deletes it at the end of this function,
    // after settings has been destroyed.
    copy.close();
    const QSettings settings(copy.fileName(), QSettings::IniFormat);
    // Keys are looked up in the "Addon" section. A missing key returns false, and the field keeps
    // its cleared value.
    const auto value = [&](const char* key, QVariant* v) {
        const QString full = QStringLiteral("Addon/") + QLatin1String(key);
        if (!settings.contains(full))
            return false;
        *v = settings.value(full);
        return true;
    };
    const auto text_ = [&](const char* key, QString& field) {
        QVariant v;
        if (value(key, &v))
            // A value with commas reads as a list: the text is the list as written.
            field = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString();
    };
    // Qt's conversion of text applies: an empty value, "0" and "false" are false, other text is
    // true.
    const auto flag = [&](const char* key, bool& field) {
        QVariant v;
        if (value(key, &v))
            field = v.toBool();
    };
    const auto number = [&](const char* key, qint32& field) {
        QVariant v;
        if (value(key, &v)) {
            // Through 64 bits: the settings reader's own integer conversion wraps a
            // larger number into range (4294967302 would read as 6).
            bool ok = false;
            // Text that is no number and values outside 32 bits become 0.
            const qlonglong n = v.toString().trimmed().toLongLong(&ok);
            field = ok && n >= INT_MIN && n <= INT_MAX ? qint32(n) : 0;
        }
    };
    text_("name", desc.strName);
    flag("textures_2d", desc.bTextures2d);
    flag("textures_3d", desc.bTextures3d);
    flag("textures_an", desc.bTexturesAn);
    flag("textures_li", desc.bTexturesLi);
    flag("textures_nat", desc.bTexturesNat);
    flag("textures_cd0", desc.bTexturesCd0);
    flag("textures_cd2", desc.bTexturesCd2);
    text_("ppxml", desc.strPPXml);
    text_("settings", desc.strSettings);
    text_("textures", desc.strTextures);
    text_("xml", desc.strXml);
    text_("presets", desc.strPresets);
    number("hash", desc.iHash);
    number("addonversion", desc.iAddonVersion);
    number("family", desc.iFamily);
    number("majorversion", desc.iMajorVersion);
    number("minorversion", desc.iMinorVersion);
    number("buildversion", desc.iBuildVersion);
    return QString();
}

QString CheckDescriptorNames(const SAddonDesc& desc)
{
    // These values become parts of file paths, so callers run this check after reading a
    // descriptor and before building paths from it. An empty result means that all names passed.
    const std::pair<const char*, const QString*> names[] = {
        {"ppxml", &desc.strPPXml},       {"xml", &desc.strXml},         {"settings", &desc.strSettings},
        {"textures", &desc.strTextures}, {"presets", &desc.strPresets},
    };
    for (const auto& [key, value] : names)
        if (!isPlainName(*value))
            return tr("Der Eintrag \"%1\" ist kein einfacher Name: %2").arg(QLatin1String(key), *value);
    // The preset prefix becomes a name filter: no pattern characters.
    for (QChar c : desc.strPresets)
        if (c == u'*' || c == u'?' || c == u'[' || c == u']')
            return tr("Der Eintrag \"%1\" ist kein einfacher Name: %2").arg(QStringLiteral("presets"), desc.strPresets);
    return QString();
}

// Tests strictly: the folder itself is not inside. The path is compared as text first and then
// with links resolved. For "/u/Addons/", the path "/u/Addons/xml/../../x" becomes "/u/x" and fails
// at the first step.
bool IsInsideFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(QDir(folder).absolutePath()) + u'/';
    // As written: absolute, no ".." that climbs out.
    if (!QDir::isAbsolutePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    // The added slash makes the prefix end at a folder name, so "/u/AddonsOld/x" does not match
    // "/u/Addons/".
    if (!(clean + u'/').startsWith(base) || clean + u'/' == base)
        return false;
    // The folders on the way may be links: resolve the parent and compare again.
    const QString canonicalBase = canonicalFolder(folder);
    // The parent is resolved, not the entry: a link lying in the folder counts as inside wherever
    // it points, because deleting removes the link alone.
    const QString parent = QFileInfo(clean).absolutePath();
    const QString canonicalParent = canonicalFolder(parent);
    if (canonicalBase.isEmpty() || canonicalParent.isEmpty())
        return !QFileInfo::exists(parent); // a folder that does not exist holds nothing to delete
    return canonicalParent.startsWith(canonicalBase);
}

// ---------------------------------------------------------------- import

SImportResult ImportPackage(const QString& packagePathIn, const QString& userDataPath)
{
    SImportResult result;
    if (packagePathIn.isEmpty())
        return result;
    QString packagePath = packagePathIn;
    packagePath.replace(u'\\', u'/');
    const int slash = packagePath.lastIndexOf(u'/');
    // Keeps the trailing slash. A bare file name has no slash: the -1 makes the folder empty and
    // leaves the whole text as the file name.
    const QString packageFolder = packagePath.left(slash + 1);
    result.fileName = packagePath.mid(slash + 1);

    const QString why = ReadDescriptor(result.desc, packagePath);
    if (!why.isEmpty()) {
        result.outcome = EImportOutcome::Refused;
        result.reason = why;
        return result;
    }
    const SAddonDesc& d = result.desc;
    // Family and hash both have to match before anything else in the descriptor is judged.
    if (d.iFamily != kFamily || d.iHash != kIdentity) {
        result.outcome = EImportOutcome::Incompatible;
        return result;
    }
    if (!IsVersionCompatible(d)) {
        result.outcome = EImportOutcome::TooNew;
        return result;
    }
    const QString names = CheckDescriptorNames(d);
    if (!names.isEmpty()) {
        result.outcome = EImportOutcome::Refused;
        result.reason = names;
        return result;
    }

    // The plan: every copy, checked before the first one is made.
    const SFolders folders(userDataPath);
    // An empty package folder means the current directory. Sources have to resolve to a path below
    // this root.
    const QString sourceRoot = canonicalFolder(packageFolder.isEmpty() ? QStringLiteral(".") : packageFolder);
    const auto refuse = [&](const QString& text) {
        result.outcome = EImportOutcome::Refused;
        result.reason = text;
        return result;
    };
    if (sourceRoot.isEmpty())
        return refuse(tr("Der Ordner des Addons kann nicht gelesen werden."));
    const auto sourceInside = [&](const QString& source) {
        // A dangling link does not pass as a missing file: isSymLink sends it on, its canonical
        // path is empty, and the import is refused.
        if (!QFileInfo::exists(source) && !QFileInfo(source).isSymLink())
            return true; // a missing file is not copied; it is reported after the import
        const QString canonical = QFileInfo(source).canonicalFilePath();
        return !canonical.isEmpty() && canonical.startsWith(sourceRoot) && QFileInfo(canonical).isFile();
    };

    // Positions carry meaning: entry 0 is the descriptor, entry 1 the XML file or its folder, then
    // come the presets and then the textures. With two presets and three textures, presetsBegin is
    // 2, presetsEnd is 4 and the plan has 7 entries.
    std::vector<SCopy> plan;
    plan.push_back({packagePath, folders.root + result.fileName});
    // The folder entry keeps position 1 filled, so the remove flag for k < 2 below does not fall
    // on a preset or texture.
    if (d.strPPXml.isEmpty())
        plan.push_back({QString(), folders.xml, false});
    else
        plan.push_back({packageFolder + d.strXml + u'/' + d.strPPXml, folders.xml + d.strPPXml});
    const size_t presetsBegin = plan.size();
    const QString presetFolder = packageFolder + d.strSettings;
    for (const QString& name : listFiles(presetFolder, {QStringLiteral("*.ini")}))
        plan.push_back({presetFolder + u'/' + name, folders.settings + name});
    const size_t presetsEnd = plan.size();
    const QString textureFolder = packageFolder + d.strTextures;
    for (const QString& name : listFiles(textureFolder, {QStringLiteral("*.dat")}))
        plan.push_back({textureFolder + u'/' + name, folders.textures + name});
    for (const SCopy& copy : plan)
        if (copy.checkSource && !sourceInside(copy.source))
            return refuse(tr("Die Datei liegt außerhalb des Addon-Ordners: %1").arg(copy.source));

    // The destination folders must be real folders inside "Addons/".
    QDir().mkpath(folders.root);
    QDir().mkpath(folders.xml);
    // The settings and textures folders are created just when the plan has something for them.
    if (presetsEnd > presetsBegin)
        QDir().mkpath(folders.settings);
    if (plan.size() > presetsEnd)
        QDir().mkpath(folders.textures);
    const QString canonicalRoot = canonicalFolder(folders.root);
    for (const QString& folder : {folders.xml, folders.settings, folders.textures}) {
        if (!QFileInfo::exists(folder))
            continue;
        const QString c = canonicalFolder(folder);
        // The slash is cut off so that isSymLink looks at the folder's own entry. The prefix test
        // alone would accept a link to another place below "Addons/", such as settings pointing to
        // xml.
        if (canonicalRoot.isEmpty() || c.isEmpty() || !c.startsWith(canonicalRoot) || QFileInfo(folder.chopped(1)).isSymLink())
            return refuse(tr("Der Addon-Ordner verweist aus dem Benutzerordner heraus: %1").arg(folder));
    }

    // Stands even when single copies fail; those sources are collected in result.failed.
    result.outcome = EImportOutcome::Installed;
    for (const SCopy& copy : plan) {
        // Appended before the copy is tried, so that indexes in installed match those of the plan.
        // The flags in the file list depend on that.
        result.installed.append(copy.destination);
        if (!copy.checkSource)
            continue;
        const QString from = QFileInfo(copy.source).canonicalFilePath();
        if (from.isEmpty()) {
            result.failed.append(copy.source);
            continue;
        }
        // Importing from "Addons/" itself: the file is already in place.
        if (from == QFileInfo(copy.destination).canonicalFilePath())
            continue;
        const bool ok = replaceFileSafely(copy.destination, [&](const QString& temporary) {
            // QFile::copy does not overwrite, so a file already at the temporary path has to go
            // first. Copying from the resolved path stores a link's content, not the link.
            QFile::remove(temporary);
            return QFile::copy(from, temporary);
        });
        if (!ok)
            result.failed.append(copy.source);
    }

    // The file list, in the order and with the flags of the installed layout.
    const QString listPath = ListPathFor(folders.root + result.fileName);
    replaceFileSafely(listPath, [&](const QString& temporary) {
        // QSettings would merge new keys into an existing file; removing it keeps old entries out
        // of the list.
        QFile::remove(temporary);
        QSettings list(temporary, QSettings::IniFormat);
        list.setValue(QStringLiteral("Amount"), int(result.installed.size()));
        for (int k = 0; k < result.installed.size(); ++k) {
            const bool preset = size_t(k) >= presetsBegin && size_t(k) < presetsEnd;
            list.setValue(QStringLiteral("name%1").arg(k), result.installed[k]);
            // Measured on the installed file after copying, because LoadAddons measures the same
            // path.
            list.setValue(QStringLiteral("size%1").arg(k), readableSize(result.installed[k]));
            // Removing a package deletes just its descriptor and XML file. Presets and textures
            // may be named by several lists; RemoveUnusedFiles deletes them once no list names
            // them.
            list.setValue(QStringLiteral("remove%1").arg(k), k < 2);
            // Presets are left out of the size check, so an edited preset does not make LoadAddons
            // reject the add-on.
            list.setValue(QStringLiteral("checksize%1").arg(k), !preset);
        }
        // Writes the file now, so that the status covers the writing and the temporary file is
        // complete when the callback returns.
        list.sync();
        return list.status() == QSettings::NoError;
    });
    return result;
}

// ---------------------------------------------------------------- removal

SRemoveResult RemovePackageFiles(const QString& packageFileName, const QString& userDataPath)
{
    // A missing list, or one without a positive amount, returns the empty result: nothing deleted
    // and nothing refused.
    SRemoveResult result;
    const SFolders folders(userDataPath);
    const QString listPath = ListPathFor(folders.root + packageFileName);
    if (!QFileInfo::exists(listPath))
        return result;
    QString why;
    if (!openList(listPath, &why)) {
        result.refused = true;
        result.reason = why;
        return result;
    }
    QSettings list(listPath, QSettings::IniFormat);
    if (!list.contains(QStringLiteral("Amount")))
        return result;
    const int amount = list.value(QStringLiteral("Amount")).toInt();
    if (amount <= 0)
        return result;
    if (amount > kMaxListEntries) {
        result.refused = true;
        result.reason = tr("Die Dateiliste ist zu groß.");
        return result;
    }
    // Names are collected before the first deletion, so one entry outside the folder refuses the
    // whole removal with all files still in place.
    QStringList doomed;
    for (int k = 0; k < amount; ++k) {
        const QString removeKey = QStringLiteral("remove%1").arg(k);
        if (!list.contains(removeKey) || !list.value(removeKey).toBool())
            continue;
        const QString name = list.value(QStringLiteral("name%1").arg(k)).toString();
        if (name.isEmpty())
            continue;
        if (!IsInsideFolder(name, folders.root)) {
            result.refused = true;
            result.reason = tr("Die Dateiliste verweist aus dem Addon-Ordner heraus: %1").arg(name);
            return result;
        }
        doomed.append(name);
    }
    for (const QString& name : doomed) {
        // Folders are never removed here (the entry of an empty XML name names one).
        const QFileInfo info(name);
        // isSymLink also catches links whose target is gone, for which isFile is false.
        // QFile::remove deletes the link and not its target.
        if ((info.isFile() || info.isSymLink()) && QFile::remove(name))
            result.deleted.append(name);
    }
    // Once the list is gone, it no longer keeps the package's presets and textures from
    // RemoveUnusedFiles.
    QFile::remove(listPath);
    return result;
}

bool HasInstalledPackageFiles(const QString& userDataPath)
{
    // Goes by descriptors with the package suffix, so leftover lists, presets or textures do not
    // count.
    return !listFiles(SFolders(userDataPath).root, {QStringLiteral("*") + QLatin1String(kSuffix)}).isEmpty();
}

// ---------------------------------------------------------------- start-up

void RemoveUnusedFiles(const QString& userDataPath)
{
    // Works by elimination: gather the files in textures and settings, strike out those named in a
    // list, delete the rest, then remove folders that have become empty.
    const SFolders folders(userDataPath);
    // Deleting happens only inside the add-on folders themselves: a folder that is a
    // link (to the user's pictures, say) is refused as import refuses it, and what
    // is deleted is a file or a link, never what a link points to.
    const auto absent = [](const QString& path) { return !QFileInfo::exists(path) && !isSymLink(path); };
    if (!absent(folders.root) && !isPlainFolder(folders.root)) {
        printLine(QStringLiteral(" Refused: ") + folders.root + QStringLiteral(" is no folder of its own"));
        return;
    }
    // Files in xml are not gathered; they go through the remove flag in RemovePackageFiles.
    QStringList candidates;
    for (const QString& folder : {folders.textures, folders.settings}) {
        if (isSymLink(folder)) {
            printLine(QStringLiteral(" Refused: ") + folder + QStringLiteral(" is a link"));
            continue;
        }
        if (!isPlainFolder(folder))
            continue;
        for (const QString& name : listFiles(folder, {QStringLiteral("*.*")}))
            candidates.append(folder + name);
    }
    printLine(QStringLiteral("Removing unused Addon files..."));
    for (const QString& listName : listFiles(folders.root, {QStringLiteral("*.ini")})) {
        const QString path = ListPathFor(folders.root + listName);
        // A list that fails the check protects nothing: files named in no other list are deleted
        // below.
        if (!openList(path, nullptr))
            continue;
        QSettings list(path, QSettings::IniFormat);
        if (!list.contains(QStringLiteral("Amount")))
            continue;
        // Caps an overlong list, whereas removal refuses one. A negative amount runs no loop.
        const int amount = std::min(list.value(QStringLiteral("Amount")).toInt(), kMaxListEntries);
        for (int k = 0; k < amount; ++k) {
            const QString name = list.value(QStringLiteral("name%1").arg(k)).toString();
            // Compares the text exactly. Import stores folder plus file name just as the
            // candidates are built here, so both calls need userDataPath spelled the same way.
            if (!name.isEmpty())
                candidates.removeAll(name);
        }
    }
    for (const QString& path : candidates) {
        // Looks at the entry again right before deleting it, without following a link.
        if (!isFileOrLink(path))
            continue;
        printLine(QStringLiteral(" Removing: ") + path);
        QFile::remove(path); // a link goes itself; its target stays
    }
    printLine(QStringLiteral("Removing unused Addon directories..."));
    for (const QString& folder : {folders.textures, folders.settings, folders.xml}) {
        // A folder that is not there is named as gone, as after removing it.
        if (absent(folder)) {
            printLine(folder);
            continue;
        }
        if (isPlainFolder(folder) && listFiles(folder, {QStringLiteral("*.*")}).isEmpty()) {
            // rmdir succeeds on an empty folder alone, so subfolders and files the filter did not
            // list keep the folder in place.
            QDir().rmdir(folder);
            printLine(folder);
        }
    }
    // Comes last because the root can go just after its subfolders have gone.
    if (listFiles(folders.root, {QStringLiteral("*.*")}).isEmpty()) {
        QDir().rmdir(folders.root);
        printLine(folders.root);
    }
    printLine(QLatin1String(kUnderline));
}

void LoadAddons(SAddonDesc* table, const QString& userDataPath)
{
    printLine(QStringLiteral("Loading Addons..."));
    // The table has to hold kMaxAddons entries. All are cleared, so slots beyond the packages
    // found stay empty.
    for (int i = 0; i < kMaxAddons; ++i)
        table[i].clear();
    const SFolders folders(userDataPath);
    // The list is in name order, so slot numbers follow the file names and packages beyond the
    // table's size are ignored.
    QStringList packages = listFiles(folders.root, {QStringLiteral("*") + QLatin1String(kSuffix)});
    if (packages.size() > kMaxAddons)
        packages = packages.mid(0, kMaxAddons);
    for (int i = 0; i < packages.size(); ++i) {
        SAddonDesc& slot = table[i];
        const QString packagePath = folders.root + packages[i];
        const QString why = ReadDescriptor(slot, packagePath);
        // A failed read is printed and does not end the pass; the slot goes on to the tests below
        // with cleared fields.
        if (!why.isEmpty())
            printLine(QStringLiteral(" Addon file ") + packagePath + QStringLiteral(": ") + why);
        // Captures the slot by reference, so the line printed shows bActive as it stands when
        // finish is called.
        const auto finish = [&] {
            printLine(QStringLiteral(" Addon '") + slot.strName +
                      (slot.bActive ? QStringLiteral("' accepted") : QStringLiteral("' rejected")));
        };
        if (slot.iFamily != kFamily || !IsVersionCompatible(slot)) {
            slot.eState = eADDON_INCOMPATIBLE;
            finish();
            continue;
        }
        // Names that leave their folders are not used, whatever the list says.
        const QString names = CheckDescriptorNames(slot);
        if (!names.isEmpty()) {
            printLine(QStringLiteral(" Addon file ") + packagePath + QStringLiteral(": ") + names);
            slot.eState = eADDON_CHANGEDFILES;
            finish();
            continue;
        }
        const QString listPath = ListPathFor(packagePath);
        if (!openList(listPath, nullptr)) {
            // Without a usable list the slot is not activated, and eState keeps the value it had
            // after ReadDescriptor.
            finish();
            continue;
        }
        QSettings list(listPath, QSettings::IniFormat);
        const int amount = list.contains(QStringLiteral("Amount")) ? list.value(QStringLiteral("Amount")).toInt() : 0;
        if (amount <= 0) {
            finish();
            continue;
        }
        // Accepted for now; the length test and the loop below withdraw this on the first problem.
        slot.eState = eADDON_OK;
        slot.bActive = true;
        if (amount > kMaxListEntries) {
            slot.bActive = false;
            slot.eState = eADDON_CHANGEDFILES;
            printLine(QStringLiteral(" Addon File list ") + listPath + QStringLiteral(" is too long"));
        }
        // The bActive test ends the loop at the first mismatch, so one bad file is reported per
        // add-on.
        for (int k = 0; slot.bActive && k < amount; ++k) {
            const QString checkKey = QStringLiteral("checksize%1").arg(k);
            if (!list.contains(checkKey) || !list.value(checkKey).toBool())
                continue;
            const QString path = list.value(QStringLiteral("name%1").arg(k)).toString();
            const QString sizeKey = QStringLiteral("size%1").arg(k);
            const bool hasSize = list.contains(sizeKey);
            // Both sizes are cut to 32 bits in the same way, so larger files still compare equal
            // to themselves: 4294967300 becomes 4 on either side.
            const qint32 expected = hasSize ? qint32(list.value(sizeKey).toLongLong()) : -1;
            // A list entry outside the add-on folder is a list that was tampered with.
            const bool inside = !path.isEmpty() && IsInsideFolder(path, folders.root);
            // A path outside the folder is not looked up; -1 stands for its size in the message.
            const qint32 actual = inside ? qint32(readableSize(path)) : -1;
            // The first two tests are needed because a missing size and an outside path both give
            // -1 and would compare equal. The folder entry of an empty XML name passes with 0
            // recorded and 0 measured.
            if (!hasSize || !inside || expected != actual) {
                slot.bActive = false;
                slot.eState = eADDON_CHANGEDFILES;
                printLine(QStringLiteral(" Addon File ") + path + QStringLiteral(" -> wrong size: ") +
                          QString::number(expected) + u'/' + QString::number(actual));
            }
        }
        finish();
    }
    printLine(QLatin1String(kUnderline));
}

} // namespace Addons
