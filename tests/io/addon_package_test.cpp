// Add-on packages as files from outside: the descriptor reader, import into the
// per-user folder with its file list, removal, the start-up clean-up and the table
// of installed packages. Every hostile package or list is refused whole and nothing
// outside "Addons/" is ever written or deleted.

#include "io/addon_package.h"

#include "tests/hostile_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Creates the parent folders first, so a test can name a file several levels deep in one call. An
// existing file loses its old content. The ASSERT ends only this helper, so after a failed open
// the calling test goes on with the failure recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, just like an empty file. Tests that care
// about the difference check for existence separately.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The default keys make a descriptor that the importer accepts, so a test overrides just the key
// it is about. An override with an unknown key adds a line, and one with a known key replaces its
// value.
QByteArray descriptorText(const QMap<QString, QString>& overrides = {})
{
    QMap<QString, QString> keys = {
        {"name", "Test Addon"},     {"textures_2d", "true"},  {"textures_nat", "false"},
        {"ppxml", "test.xml"},      {"settings", "settings"}, {"textures", "textures"},
        {"xml", "xml"},             {"presets", "tstaddon_"}, {"hash", QString::number(Addons::kIdentity)},
        {"addonversion", "7"},      {"family", "6"},          {"majorversion", "3"},
        {"minorversion", "21"},     {"buildversion", "2375"},
    };
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        // "<absent>" drops the whole line, while an empty override still writes "key=". The two
        // differ for the reader: a missing family reads as -1, but a family that is present and
        // does not convert reads as 0.
        if (it.value() == QLatin1String("<absent>"))
            keys.remove(it.key());
        else
            keys[it.key()] = it.value();
    }
    QByteArray text = "[Addon]\n";
    // QMap iterates in key order, so the lines come out sorted ("addonversion" first, "xml" last)
    // whatever order the table above has.
    for (auto it = keys.begin(); it != keys.end(); ++it)
        text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    return text;
}

// A package folder: descriptor, operator XML, presets and textures.
QString makePackage(const QString& folder, const QString& fileName = QStringLiteral("test.praddon"),
                    const QMap<QString, QString>& overrides = {}, int presets = 2, int textures = 1)
{
    // The overrides reach only the descriptor. The files below keep their fixed names and folders,
    // so overriding "ppxml" or "presets" makes the descriptor differ from what lies on disk.
    writeFile(folder + "/" + fileName, descriptorText(overrides));
    // These are 13 bytes with the line end. The list test expects exactly this size.
    writeFile(folder + "/xml/test.xml", "<operators/>\n");
    // The file names start with the default "presets" value, "tstaddon_", which ties them to the
    // package. Each file is 24 bytes long.
    for (int i = 0; i < presets; ++i)
        writeFile(folder + QStringLiteral("/settings/tstaddon_%1.ini").arg(i), "[General]\nDisplayName=x\n");
    // Texture i has 64 + i bytes, so several textures of one package differ in size and two
    // packages with one texture each share an identical file.
    for (int i = 0; i < textures; ++i)
        writeFile(folder + QStringLiteral("/textures/2d_cubes%1.dat").arg(i), QByteArray(64 + i, 'T'));
    // The descriptor's path stands for the whole package: ImportPackage takes it and finds the
    // other files from the folder names inside.
    return folder + "/" + fileName;
}

// Every file under a folder (links not followed), with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Only files and links get an entry. An empty subfolder leaves no trace in the map.
    QMap<QString, QByteArray> files;
    QDir dir(folder);
    // Hidden entries are listed too, otherwise the loss of a file such as ".hidden.ini" would go
    // unnoticed.
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // The link test has to come before isDir(), which follows links. A link to a folder would
        // otherwise be walked like a real one, and a link to a parent folder would never end.
        if (info.isSymLink())
            files.insert(info.filePath(), "link:" + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            files.insert(snapshot(info.filePath()));
        else
            files.insert(info.filePath(), readFile(info.filePath()));
    }
    return files;
}

// Every test gets its own instance and so its own temporary tree, which m_tmp deletes at the end.
// m_user is the per-user folder handed to the add-on functions, and m_outside is a sibling holding
// files that no test may see changed.
class AddonPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on an invalid
        // temporary path.
        ASSERT_TRUE(m_tmp.isValid());
        // The trailing slash belongs to the value: addons() appends to it directly.
        m_user = m_tmp.path() + "/user/";
        m_outside = m_tmp.path() + "/outside";
        // Only the per-user folder is made, not "Addons/" in it. Tests of refused imports rely on
        // this when they check that "Addons/" does not exist.
        QDir().mkpath(m_user);
        // One bait for each kind of package file: a text file for texture links, an XML file for
        // the operator link and a settings folder for the preset link.
        writeFile(m_outside + "/victim.txt", "keep me");
        writeFile(m_outside + "/victim.xml", "<keep/>");
        writeFile(m_outside + "/settings/victim.ini", "[General]\n");
    }
    QString addons() const { return m_user + "Addons/"; }
    QTemporaryDir m_tmp;
    QString m_user, m_outside;
};

} // namespace

TEST_F(AddonPackageTest, DescriptorReadsEveryKeyAndLeavesAbsentOnesEmpty)
{
    const QString path = m_tmp.path() + "/d.praddon";
    // The "name" in [Other] comes first and must not win. "textures_nat" is left out, the two true
    // flags are spelled "true" and "1", and the unknown key must do no harm.
    writeFile(path, "; a comment\n[Other]\nname=elsewhere\n[Addon]\nname=\"Quoted Name\"\ntextures_2d=true\n"
                    "textures_3d=1\ntextures_cd2=false\nppxml=a.xml\nsettings=s\ntextures=t\nxml=x\npresets=p_\n"
                    "hash=42\naddonversion=3\nfamily=6\nmajorversion=3\nminorversion=21\nbuildversion=abc\n"
                    "unknown=1\n");
    SAddonDesc d;
    // Set on purpose, to show that reading a descriptor resets the active flag.
    d.bActive = true;
    ASSERT_EQ(Addons::ReadDescriptor(d, path), QString());
    EXPECT_FALSE(d.bActive);
    EXPECT_EQ(d.strName, "Quoted Name");
    EXPECT_TRUE(d.bTextures2d);
    EXPECT_TRUE(d.bTextures3d);
    EXPECT_FALSE(d.bTexturesCd2);
    EXPECT_FALSE(d.bTexturesNat);
    EXPECT_EQ(d.strPPXml, "a.xml");
    EXPECT_EQ(d.strSettings, "s");
    EXPECT_EQ(d.strTextures, "t");
    EXPECT_EQ(d.strXml, "x");
    EXPECT_EQ(d.strPresets, "p_");
    EXPECT_EQ(d.iHash, 42);
    EXPECT_EQ(d.iAddonVersion, 3);
    EXPECT_EQ(d.iFamily, 6);
    EXPECT_EQ(d.iBuildVersion, 0); // a number that does not convert reads as 0
    EXPECT_EQ(d.eState, eADDON_OK);

    // Without family, hash and version keys: family -1, hash 0, composite -10,100,001.
    writeFile(path, "[Addon]\nname=bare\n");
    // The same object is read into again, so the values of the first file (family 6, hash 42) must
    // be cleared and not merely left alone.
    ASSERT_EQ(Addons::ReadDescriptor(d, path), QString());
    EXPECT_EQ(d.iFamily, -1);
    EXPECT_EQ(d.iHash, 0);
    // With weights of 10,000,000, 100,000 and 1, three version numbers of -1 add up to -10,000,000
    // - 100,000 - 1 = -10,100,001.
    EXPECT_EQ(d.requiredVersion(), -10100001);
    // The version check alone lets such a descriptor pass, since its number is far below the
    // program's. It is the family of -1 that makes the package incompatible on import.
    EXPECT_TRUE(Addons::IsVersionCompatible(d));
}

TEST_F(AddonPackageTest, VersionBoundaryAndLargeNumbersDoNotWrap)
{
    SAddonDesc d;
    // 3.21.2375 is the highest version accepted, and one build more is already too new. Raising
    // the program's version means moving this boundary and the "2376" descriptors in the tests
    // below.
    d.iMajorVersion = 3, d.iMinorVersion = 21, d.iBuildVersion = 2375;
    EXPECT_TRUE(Addons::IsVersionCompatible(d));
    d.iBuildVersion = 2376;
    EXPECT_FALSE(Addons::IsVersionCompatible(d));
    // A higher minor number counts for more than any lower build: 3.22.0 is newer than 3.21.2375.
    d.iMinorVersion = 22, d.iBuildVersion = 0;
    EXPECT_FALSE(Addons::IsVersionCompatible(d));
    // 32-bit arithmetic would wrap this into a negative, "compatible" number.
    d.iMajorVersion = 400, d.iMinorVersion = 0, d.iBuildVersion = 0;
    // Under the weights that fit the composite above, 400 gives 4,000,000,000, which is beyond the
    // 32-bit limit of 2,147,483,647.
    EXPECT_FALSE(Addons::IsVersionCompatible(d));
}

TEST_F(AddonPackageTest, DescriptorReaderRefusesBrokenAndHostileFilesWhole)
{
    const QString path = m_tmp.path() + "/bad.praddon";
    const QByteArray good = descriptorText();
    // Each case starts with a complete good descriptor, so only the damage at the end can cause
    // the refusal. The first is over the cap by the length of the good text. The binary case
    // passes its length of 4, because the literal would otherwise end at its first NUL.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"over the size cap", good + QByteArray(Addons::kMaxDescriptorBytes, ';')},
        {"binary (NUL bytes)", good + QByteArray("\0\0\x01\x02", 4)},
        {"not UTF-8", good + "name=\xff\xfe\n"},
    };
    for (const auto& c : cases) {
        writeFile(path, c.bytes);
        SAddonDesc d;
        EXPECT_FALSE(Addons::ReadDescriptor(d, path).isEmpty()) << c.name;
        // The valid keys before the damage must not leak through: after a refusal the descriptor
        // is in its empty state, with family -1 and no name.
        EXPECT_EQ(d.iFamily, -1) << c.name;
        EXPECT_TRUE(d.strName.isEmpty()) << c.name;
        // Import refuses it and copies nothing.
        const Addons::SImportResult r = Addons::ImportPackage(path, m_user);
        EXPECT_EQ(r.outcome, Addons::EImportOutcome::Refused) << c.name;
        EXPECT_FALSE(r.reason.isEmpty()) << c.name;
        // The refusal has to come before the first folder is made, not only before the first copy.
        EXPECT_FALSE(QFileInfo::exists(addons())) << c.name;
    }
    hostile::CPaths hostilePaths(QStringLiteral(".praddon"));
    for (const hostile::SPath& p : hostilePaths.paths()) {
        QString reason;
        // The descriptor lives inside the lambda, and only the reason is carried out by reference.
        // Each path must both come back and yield a reason.
        EXPECT_TRUE(hostilePaths.RunBounded([&] {
            SAddonDesc d;
            reason = Addons::ReadDescriptor(d, p.path);
        })) << p.name;
        EXPECT_FALSE(reason.isEmpty()) << p.name;
    }
}

// The descriptor is an INI file as the settings reader reads it: comments after a
// value, quotes, escapes and lines it cannot use are handled as in every INI file,
// a stray line costs only itself, and a file that holds no key of the group leaves
// the empty state (so the package is incompatible, not refused).
TEST_F(AddonPackageTest, DescriptorIsReadAsTheSettingsReaderReadsIt)
{
    const QString path = m_tmp.path() + "/read.praddon";
    const QString hash = QString::number(Addons::kIdentity);
    // Each row gives the bytes and then the expected family, name, preset prefix and 2D flag. A
    // family of -1 means no usable key, 0 a value that does not convert. 4294967302 is 2^32 + 6,
    // so cutting it to 32 bits would give the valid family 6, where 0 is expected. A ";" ends a
    // value but "#" does not. QSettings splits a value at bare commas into a list, yet the name
    // must come out as one text.
    const struct {
        const char* name;
        QByteArray bytes;
        int family;
        const char* addonName;
        const char* presets;
        bool textures2d;
    } cases[] = {
        {"a comment after the number", "[Addon]\nfamily=6 ; 3.x\nname=Cubes\n", 6, "Cubes", "", false},
        {"a comment after a name", "[Addon]\nname=Cubes ; the first\npresets=cb_ # prefix\n", -1, "Cubes", "cb_ # prefix", false},
        {"a quoted name with a semicolon", "[Addon]\nname=\"Cubes; round\"\nfamily=6\n", 6, "Cubes; round", "", false},
        {"an escaped name", "[Addon]\nname=Cubes\\tround\nfamily=6\n", 6, "Cubes\tround", "", false},
        {"a name with commas", "[Addon]\nname=Cubes, round, red\n", -1, "Cubes, round, red", "", false},
        {"a stray line between keys", "[Addon]\nfamily=6\nthis is no key\nname=Cubes\ntextures_2d=true\n", 6,
         "Cubes", "", true},
        {"cut off in a key", "[Addon]\nname=x\nfami", -1, "x", "", false},
        {"a number that does not convert", "[Addon]\nfamily=six\n", 0, "", "", false},
        {"a number beyond 32 bits", "[Addon]\nfamily=4294967302\n", 0, "", "", false},
        {"keys outside the group", "[General]\nfamily=6\nname=Cubes\n", -1, "", "", false},
        {"cut off in a group", "[Add", -1, "", "", false},
        {"empty", "", -1, "", "", false},
        {"CRLF line ends", "[Addon]\r\nfamily=6\r\nname=Cubes\r\ntextures_2d=1\r\n", 6, "Cubes", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.bytes);
        SAddonDesc d;
        // None of these files is refused, not even the empty one. QString() compares equal to any
        // empty string, so this means "no reason given".
        EXPECT_EQ(Addons::ReadDescriptor(d, path), QString());
        EXPECT_EQ(d.iFamily, c.family);
        EXPECT_EQ(d.strName, QString::fromUtf8(c.addonName));
        EXPECT_EQ(d.strPresets, QString::fromUtf8(c.presets));
        EXPECT_EQ(d.bTextures2d, c.textures2d);
        // No row holds a hash key, so a value other than 0 would be left over or invented.
        EXPECT_EQ(d.iHash, 0);
    }
    // Names are checked after reading: an escape that makes a separator is refused.
    writeFile(path, "[Addon]\nfamily=6\nhash=" + hash.toUtf8() + "\nxml=\"sub\\x2f\"\nsettings=s\ntextures=t\n");
    // The file holds \x2f inside quotes, which the reader turns into "/". Family and hash are
    // right, so neither of them counts against the package.
    SAddonDesc d;
    EXPECT_EQ(Addons::ReadDescriptor(d, path), QString());
    EXPECT_EQ(d.strXml, QStringLiteral("sub/"));
    // The check has to run on the decoded value. In the raw text of the file there is no separator
    // to find.
    EXPECT_FALSE(Addons::CheckDescriptorNames(d).isEmpty()) << d.strXml.toStdString();
    const Addons::SImportResult r = Addons::ImportPackage(path, m_user);
    // Only "not installed" is asked for here, whichever outcome the importer picks.
    EXPECT_NE(r.outcome, Addons::EImportOutcome::Installed);
    EXPECT_FALSE(QFileInfo::exists(addons() + "xml"));
}

TEST_F(AddonPackageTest, DescriptorAndListReadersSurviveMutatedInput)
{
    // The fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 random(1234);
    const QByteArray good = descriptorText();
    const QString pkg = makePackage(m_tmp.path() + "/pkg");
    ASSERT_EQ(Addons::ImportPackage(pkg, m_user).outcome, Addons::EImportOutcome::Installed);
    const QString list = addons() + "test.ini";
    const QByteArray goodList = readFile(list);
    const auto outsideBefore = snapshot(m_outside);
    for (int round = 0; round < 120; ++round) {
        // Odd rounds damage the installed list and even rounds the descriptor, 60 of each. Every
        // round starts from the good bytes, so damage does not pile up.
        QByteArray bytes = round % 2 ? goodList : good;
        const int edits = 1 + int(random() % 8);
        // Removing or truncating can leave nothing, and the remainder by a size of 0 below would
        // be undefined. The loop therefore stops at an empty array.
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = int(random() % bytes.size());
            switch (random() % 4) {
            case 0: bytes[at] = char(random() % 256); break;
            case 1: bytes.remove(at, 1 + int(random() % 16)); break;
            case 2: bytes.insert(at, QByteArray(1 + int(random() % 8), char(random() % 256))); break;
            case 3: bytes.truncate(at); break;
            }
        }
        if (round % 2) {
            // A damaged list: loading, clean-up and removal run over it.
            writeFile(list, bytes);
            // The results of loading, clean-up and removal are not checked, as they depend on the
            // damage. What counts is that the calls return and that the outside folder stays as it
            // was.
            SAddonDesc table[Addons::kMaxAddons];
            Addons::LoadAddons(table, m_user);
            Addons::RemoveUnusedFiles(m_user);
            Addons::RemovePackageFiles(QStringLiteral("test.praddon"), m_user);
            // The calls above may have deleted any part of the package, so it is installed again.
            // This also shows that a damaged list does not block a new import.
            ASSERT_EQ(Addons::ImportPackage(pkg, m_user).outcome, Addons::EImportOutcome::Installed);
        } else {
            const QString path = m_tmp.path() + "/fuzz.praddon";
            writeFile(path, bytes);
            SAddonDesc d;
            // A mutated descriptor may still be readable, and then any values are accepted. Only a
            // refusal has a fixed result, the empty state.
            const QString reason = Addons::ReadDescriptor(d, path);
            if (!reason.isEmpty())
                EXPECT_EQ(d.iFamily, -1);
        }
    }
    EXPECT_EQ(snapshot(m_outside), outsideBefore);
}

TEST_F(AddonPackageTest, ImportCopiesThePackageAndWritesItsListInLayoutOrder)
{
    const QString pkg = makePackage(m_tmp.path() + "/pkg");
    const Addons::SImportResult r = Addons::ImportPackage(pkg, m_user);
    ASSERT_EQ(r.outcome, Addons::EImportOutcome::Installed) << r.reason.toStdString();
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(r.fileName, "test.praddon");
    EXPECT_EQ(readFile(addons() + "test.praddon"), readFile(pkg));
    EXPECT_EQ(readFile(addons() + "xml/test.xml"), QByteArray("<operators/>\n"));

    QSettings list(addons() + "test.ini", QSettings::IniFormat);
    // Descriptor, XML, two presets and one texture make 5. This is an ASSERT because the loop
    // below reads entries 0 to 4.
    ASSERT_EQ(list.value("Amount").toInt(), 5);
    // The order is descriptor, XML, presets, textures. Descriptor and XML go with the package and
    // are size-checked. Presets may change freely, so they are neither removed nor checked.
    // Textures can be shared between packages, so they are checked but left for the clean-up.
    const struct {
        QString name;
        qint64 size;
        bool remove, check;
    } expected[] = {
        {addons() + "test.praddon", QFileInfo(pkg).size(), true, true},
        {addons() + "xml/test.xml", 13, true, true},
        {addons() + "settings/tstaddon_0.ini", 24, false, false},
        {addons() + "settings/tstaddon_1.ini", 24, false, false},
        {addons() + "textures/2d_cubes0.dat", 64, false, true},
    };
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(list.value(QString("name%1").arg(k)).toString(), expected[k].name) << k;
        EXPECT_EQ(list.value(QString("size%1").arg(k)).toLongLong(), expected[k].size) << k;
        EXPECT_EQ(list.value(QString("remove%1").arg(k)).toBool(), expected[k].remove) << k;
        EXPECT_EQ(list.value(QString("checksize%1").arg(k)).toBool(), expected[k].check) << k;
    }

    // Without presets and with an empty XML name: entry 1 names the XML folder with
    // size 0, and entry 2 is already the first texture.
    QDir(m_tmp.path() + "/pkg/settings").removeRecursively();
    // An empty XML name added to the folder path gives just "xml/", which is what the list then
    // holds. The count falls to 3: descriptor, XML folder and texture.
    writeFile(pkg, descriptorText({{"ppxml", ""}}));
    ASSERT_EQ(Addons::ImportPackage(pkg, m_user).outcome, Addons::EImportOutcome::Installed);
    QSettings again(addons() + "test.ini", QSettings::IniFormat);
    EXPECT_EQ(again.value("Amount").toInt(), 3);
    EXPECT_EQ(again.value("name1").toString(), addons() + "xml/");
    EXPECT_EQ(again.value("size1").toInt(), 0);
    EXPECT_EQ(again.value("name2").toString(), addons() + "textures/2d_cubes0.dat");

    // Importing from "Addons/" itself keeps the file.
    ASSERT_EQ(Addons::ImportPackage(addons() + "test.praddon", m_user).outcome, Addons::EImportOutcome::Installed);
    // Source and target are the same file in this import. Clearing the target before copying would
    // lose the descriptor.
    EXPECT_EQ(readFile(addons() + "test.praddon"), readFile(pkg));
}

TEST_F(AddonPackageTest, UnsafeOrIncompatiblePackagesAreRefusedWholeAndCopyNothing)
{
    const QString folder = m_tmp.path() + "/pkg";
    // The keys are overrides for the descriptor, and prepare() changes the finished package on
    // disk. In "no family" the major version 9 alone would be too new, so the expected outcome
    // shows that the family is judged before the version. The last three rows plant links, and the
    // texture link lies beside a good texture: one bad file refuses the whole package.
    const struct {
        const char* name;
        QMap<QString, QString> keys;
        Addons::EImportOutcome outcome;
        std::function<void()> prepare;
    } cases[] = {
        {"wrong family", {{"family", "5"}}, Addons::EImportOutcome::Incompatible, nullptr},
        {"no family", {{"family", "<absent>"}, {"majorversion", "9"}}, Addons::EImportOutcome::Incompatible, nullptr},
        {"wrong identity", {{"hash", "12345"}}, Addons::EImportOutcome::Incompatible, nullptr},
        {"needs a newer program", {{"buildversion", "2376"}}, Addons::EImportOutcome::TooNew, nullptr},
        {"XML name climbs out", {{"ppxml", "../../outside/victim.xml"}}, Addons::EImportOutcome::Refused, nullptr},
        {"XML name with a folder", {{"ppxml", "sub/test.xml"}}, Addons::EImportOutcome::Refused, nullptr},
        {"XML folder is ..", {{"xml", ".."}}, Addons::EImportOutcome::Refused, nullptr},
        {"settings folder absolute", {{"settings", "/etc"}}, Addons::EImportOutcome::Refused, nullptr},
        {"textures with a backslash", {{"textures", "a\\b"}}, Addons::EImportOutcome::Refused, nullptr},
        {"preset prefix is a pattern", {{"presets", "*"}}, Addons::EImportOutcome::Refused, nullptr},
        {"XML file is a link out",
         {},
         Addons::EImportOutcome::Refused,
         [&] {
             // QFile::link does not replace an existing file, so the real XML has to go first.
             QFile::remove(folder + "/xml/test.xml");
             QFile::link(m_outside + "/victim.xml", folder + "/xml/test.xml");
         }},
        {"settings folder is a link out",
         {},
         Addons::EImportOutcome::Refused,
         [&] {
             QDir(folder + "/settings").removeRecursively();
             QFile::link(m_outside + "/settings", folder + "/settings");
         }},
        {"a texture is a link out",
         {},
         Addons::EImportOutcome::Refused,
         [&] { QFile::link(m_outside + "/victim.txt", folder + "/textures/2d_wave01.dat"); }},
    };
    const auto outsideBefore = snapshot(m_outside);
    for (const auto& c : cases) {
        // Both trees are cleared for each case, so neither a planted link nor an "Addons/" folder
        // from the case before can affect the checks.
        QDir(folder).removeRecursively();
        QDir(addons()).removeRecursively();
        const QString pkg = makePackage(folder, "test.praddon", c.keys);
        if (c.prepare)
            c.prepare();
        const Addons::SImportResult r = Addons::ImportPackage(pkg, m_user);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        if (c.outcome == Addons::EImportOutcome::Refused)
            EXPECT_FALSE(r.reason.isEmpty()) << c.name;
        // This holds for each outcome in the table: incompatible, too new and refused packages
        // alike leave no "Addons/" behind.
        EXPECT_FALSE(QFileInfo::exists(addons())) << c.name;
        EXPECT_EQ(snapshot(m_outside), outsideBefore) << c.name;
    }

    // An "Addons/xml" that is a link out of the per-user folder is never written through.
    QDir(folder).removeRecursively();
    const QString pkg = makePackage(folder);
    // Here the package itself is good and only the target is a link, so the refusal must come from
    // checking where the files would be written.
    QDir().mkpath(addons());
    ASSERT_TRUE(QFile::link(m_outside, addons() + "xml"));
    EXPECT_EQ(Addons::ImportPackage(pkg, m_user).outcome, Addons::EImportOutcome::Refused);
    EXPECT_EQ(snapshot(m_outside), outsideBefore);
}

TEST_F(AddonPackageTest, RemovalDeletesMarkedFilesThenCleanUpTakesWhatNoListClaims)
{
    // Brings two presets and one texture. Its texture has the same name and bytes as the one in
    // the second package.
    const QString pkgA = makePackage(m_tmp.path() + "/a", "alpha.praddon");
    ASSERT_EQ(Addons::ImportPackage(pkgA, m_user).outcome, Addons::EImportOutcome::Installed);
    // A second package shares the texture of the first one.
    const QString pkgB = makePackage(m_tmp.path() + "/b", "beta.praddon", {{"ppxml", ""}}, 0, 1);
    ASSERT_EQ(Addons::ImportPackage(pkgB, m_user).outcome, Addons::EImportOutcome::Installed);

    const Addons::SRemoveResult r = Addons::RemovePackageFiles("alpha.praddon", m_user);
    EXPECT_FALSE(r.refused);
    EXPECT_FALSE(QFileInfo::exists(addons() + "alpha.praddon"));
    EXPECT_FALSE(QFileInfo::exists(addons() + "alpha.ini"));
    EXPECT_FALSE(QFileInfo::exists(addons() + "xml/test.xml"));
    // The list does not mark presets and textures for removal, because another package may use
    // them. They stay until the clean-up has looked at the remaining lists.
    EXPECT_TRUE(QFileInfo::exists(addons() + "settings/tstaddon_0.ini"));
    EXPECT_TRUE(QFileInfo::exists(addons() + "textures/2d_cubes0.dat"));

    Addons::RemoveUnusedFiles(m_user);
    // Alpha's list is gone and beta brought no presets, so no list names this file any more.
    EXPECT_FALSE(QFileInfo::exists(addons() + "settings/tstaddon_0.ini"));
    EXPECT_FALSE(QFileInfo::exists(addons() + "settings")); // emptied, removed
    EXPECT_TRUE(QFileInfo::exists(addons() + "textures/2d_cubes0.dat")); // beta's list names it

    // Removing a package without a list deletes nothing and is no refusal.
    EXPECT_FALSE(Addons::RemovePackageFiles("gamma.praddon", m_user).refused);
    ASSERT_FALSE(Addons::RemovePackageFiles("beta.praddon", m_user).refused);
    // With beta's list gone as well, the texture loses its last claim. The clean-up then takes the
    // emptied folders and "Addons/" itself.
    Addons::RemoveUnusedFiles(m_user);
    EXPECT_FALSE(QFileInfo::exists(addons()));
}

// The start-up clean-up deletes only inside the add-on folders: a texture or preset
// folder that is a link to a folder of the user's is refused, the whole "Addons/"
// as a link too, and a link among the files goes itself, never what it points to.
TEST_F(AddonPackageTest, CleanUpLeavesAFolderOfDecoysBehindLinksUntouched)
{
    // Two of the names look just like installed files, "2d_cubes9.dat" and "tstaddon_7.ini", so a
    // clean-up that followed the link and went by name would take them.
    const QString decoys = m_tmp.path() + "/decoys";
    for (const char* name : {"holiday.jpg", "notes.txt", "2d_cubes9.dat", "tstaddon_7.ini", ".hidden.ini"})
        writeFile(decoys + "/" + name, QByteArray("the user's own ") + name);
    writeFile(decoys + "/sub/deep.dat", "deep");
    const auto before = snapshot(decoys);
    const auto outsideBefore = snapshot(m_outside);

    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"textures a link", [&] { QDir().mkpath(addons()); QFile::link(decoys, addons() + "textures"); }},
        {"settings a link", [&] { QDir().mkpath(addons()); QFile::link(decoys, addons() + "settings"); }},
        {"both links and a list",
         [&] {
             // Import and removal leave real texture and preset folders whose files no list
             // claims. Both are then swapped for links, so the clean-up meets links where it had
             // work to do. The ASSERT ends only this lambda.
             ASSERT_EQ(Addons::ImportPackage(makePackage(m_tmp.path() + "/pkg"), m_user).outcome,
                       Addons::EImportOutcome::Installed);
             Addons::RemovePackageFiles("test.praddon", m_user);
             QDir(addons() + "textures").removeRecursively();
             QDir(addons() + "settings").removeRecursively();
             QFile::link(decoys, addons() + "textures");
             QFile::link(decoys + "/sub", addons() + "settings");
         }},
        {"Addons a link", [&] { QFile::link(decoys, m_user + "Addons"); }},
        {"links among the files",
         [&] {
             // Here the folders are real and only the entries are links. "folder.dat" points to a
             // whole folder, so it has to be deleted as a link and not entered.
             QDir().mkpath(addons() + "textures");
             QDir().mkpath(addons() + "settings");
             QFile::link(decoys + "/2d_cubes9.dat", addons() + "textures/2d_cubes9.dat");
             QFile::link(decoys + "/tstaddon_7.ini", addons() + "settings/tstaddon_7.ini");
             QFile::link(decoys, addons() + "textures/folder.dat");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // removeRecursively() deletes a link and not its target, so resetting the per-user folder
        // leaves the decoys of the previous case alone.
        QDir(m_user).removeRecursively();
        QDir().mkpath(m_user);
        c.make();
        Addons::RemoveUnusedFiles(m_user);
        EXPECT_EQ(snapshot(decoys), before);
    }
    // The links among the files were unclaimed: they went, their targets stayed.
    EXPECT_FALSE(QFileInfo(addons() + "textures/2d_cubes9.dat").isSymLink());
    // These checks look at what the last case of the table left behind, so "links among the files"
    // has to stay the last row.
    EXPECT_FALSE(QFileInfo(addons() + "settings/tstaddon_7.ini").isSymLink());
    EXPECT_EQ(snapshot(m_outside), outsideBefore);
}

TEST_F(AddonPackageTest, AListThatNamesFilesOutsideTheAddonFolderIsRefusedWhole)
{
    const QString pkg = makePackage(m_tmp.path() + "/pkg");
    const auto outsideBefore = snapshot(m_outside);
    QDir().mkpath(addons() + "linked");
    // Each entry replaces the second name in the list. The climbing path and the one through the
    // link both begin with the "Addons/" path, so comparing the start of the text would accept
    // them. They lead out only once ".." and the link are resolved.
    const struct {
        const char* name;
        QString entry;
        std::function<void()> prepare;
    } cases[] = {
        {"an absolute path elsewhere", m_outside + "/victim.txt", nullptr},
        {"a path that climbs out", addons() + "../outside-sibling.txt", nullptr},
        {"a relative path", "victim.txt", nullptr},
        {"through a folder link", addons() + "out/victim.txt", [&] { QFile::link(m_outside, addons() + "out"); }},
    };
    writeFile(m_user + "outside-sibling.txt", "user file");
    for (const auto& c : cases) {
        // A new import writes the list afresh, which undoes the entry planted in the round before.
        ASSERT_EQ(Addons::ImportPackage(pkg, m_user).outcome, Addons::EImportOutcome::Installed);
        if (c.prepare)
            c.prepare();
        {
            // The inner block matters: QSettings writes the change at the latest when it is
            // destroyed, and the removal below must find it on disk. Entry 0, the descriptor,
            // stays valid and comes first, so deleting while still checking would lose that file
            // before the bad entry is met.
            QSettings list(addons() + "test.ini", QSettings::IniFormat);
            list.setValue("name1", c.entry);
        }
        const Addons::SRemoveResult r = Addons::RemovePackageFiles("test.praddon", m_user);
        EXPECT_TRUE(r.refused) << c.name;
        EXPECT_FALSE(r.reason.isEmpty()) << c.name;
        EXPECT_TRUE(r.deleted.isEmpty()) << c.name;
        // Nothing at all was deleted, not even the package's own files.
        EXPECT_TRUE(QFileInfo::exists(addons() + "test.praddon")) << c.name;
        EXPECT_TRUE(QFileInfo::exists(addons() + "test.ini")) << c.name;
        EXPECT_EQ(snapshot(m_outside), outsideBefore) << c.name;
        EXPECT_TRUE(QFileInfo::exists(m_user + "outside-sibling.txt")) << c.name;
        // A tampered list also deactivates its package at the next start.
        SAddonDesc table[Addons::kMaxAddons];
        Addons::LoadAddons(table, m_user);
        EXPECT_FALSE(table[0].bActive) << c.name;
        EXPECT_EQ(table[0].eState, eADDON_CHANGEDFILES) << c.name;
        // Deletes the folder link itself. In the rounds without one the call just fails.
        QFile::remove(addons() + "out");
    }
    // A link inside "Addons/" that points out is deleted as a link, its target stays.
    QFile::remove(addons() + "xml/test.xml");
    ASSERT_TRUE(QFile::link(m_outside + "/victim.xml", addons() + "xml/test.xml"));
    {
        // The last round left a refused name in entry 1. It is put back, so that the only unusual
        // thing now is the link on disk.
        QSettings list(addons() + "test.ini", QSettings::IniFormat);
        list.setValue("name1", addons() + "xml/test.xml");
    }
    EXPECT_FALSE(Addons::RemovePackageFiles("test.praddon", m_user).refused);
    // isSymLink() looks at the link itself, whereas exists() would follow it to the target.
    EXPECT_FALSE(QFileInfo(addons() + "xml/test.xml").isSymLink());
    EXPECT_EQ(snapshot(m_outside), outsideBefore);
}

TEST_F(AddonPackageTest, StartUpTableChecksCompatibilityListsAndSizes)
{
    // Each package is built in a source folder of its own but imported into the same "Addons/", so
    // the three share their XML, preset and texture files there.
    const auto install = [&](const QString& name, const QMap<QString, QString>& keys) {
        const QString folder = m_tmp.path() + "/src_" + name;
        QDir(folder).removeRecursively();
        return Addons::ImportPackage(makePackage(folder, name + ".praddon", keys), m_user).outcome;
    };
    // The prefixes a_ to e_ fix the order: the table is filled by file name, and the slot numbers
    // checked below depend on it.
    ASSERT_EQ(install("a_ok", {}), Addons::EImportOutcome::Installed);
    ASSERT_EQ(install("b_preset_changed", {}), Addons::EImportOutcome::Installed);
    ASSERT_EQ(install("c_texture_gone", {}), Addons::EImportOutcome::Installed);
    // Needs a newer program: written by hand (import refuses it), list included.
    writeFile(addons() + "d_too_new.praddon", descriptorText({{"buildversion", "2376"}}));
    writeFile(addons() + "d_too_new.ini", "[General]\nAmount=0\n");
    // Copied by hand, without a list.
    writeFile(addons() + "e_no_list.praddon", descriptorText());
    // The presets of b change (never checked); c's texture list entry gets a size that
    // no longer matches (its texture file is shared by all: only its recorded size moves).
    writeFile(addons() + "settings/tstaddon_0.ini", "[General]\nDisplayName=changed\n");
    {
        // Entry 4 is the texture, after descriptor, XML and two presets. The file has 64 bytes, so
        // a recorded 999 cannot match.
        QSettings list(addons() + "c_texture_gone.ini", QSettings::IniFormat);
        list.setValue("size4", 999);
    }
    SAddonDesc table[Addons::kMaxAddons];
    Addons::LoadAddons(table, m_user);
    EXPECT_TRUE(table[0].bActive);
    EXPECT_EQ(table[0].eState, eADDON_OK);
    EXPECT_TRUE(table[1].bActive);
    EXPECT_FALSE(table[2].bActive);
    EXPECT_EQ(table[2].eState, eADDON_CHANGEDFILES);
    // The list is present and empty, so nothing in it can fail. The version alone sets this state.
    EXPECT_FALSE(table[3].bActive);
    EXPECT_EQ(table[3].eState, eADDON_INCOMPATIBLE);
    // A package without a list stays inactive although its state is OK. Code that uses the table
    // has to look at both fields.
    EXPECT_FALSE(table[4].bActive);
    EXPECT_EQ(table[4].eState, eADDON_OK);
    EXPECT_EQ(table[5].iFamily, -1); // empty slot

    // Beyond 128 package files, the rest is ignored.
    for (int i = 0; i < 140; ++i)
        writeFile(addons() + QString("z%1.praddon").arg(i, 3, 10, QChar('0')), descriptorText({{"name", QString::number(i)}}));
    Addons::LoadAddons(table, m_user);
    // The numbers are padded to three digits, so name order equals number order. The five packages
    // from above take slots 0 to 4, and slot 127 therefore holds z122.
    EXPECT_EQ(table[127].strName, QString::number(127 - 5));
    int filled = 0;
    // Each descriptor here says family 6, including those of inactive packages, so this counts
    // used slots. Of 145 package files, 128 are taken.
    for (const SAddonDesc& s : table)
        filled += s.iFamily == 6 ? 1 : 0;
    EXPECT_EQ(filled, 128);
}
