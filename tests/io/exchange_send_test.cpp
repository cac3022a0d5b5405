// Handing results to other programs: which family applications are offered and in
// which order, the per-user export folder, export names and the detached start.

#include "io/exchange_send.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

void familyFile(const QString& home, const QString& file, int family, int version, const QString& display,
                const QString& application)
{
    QSettings s(home + "/Kelvanis Series/" + file, QSettings::IniFormat);
    s.setValue("Version_Family", family);
    s.setValue("Version_Version", version);
    s.setValue("Path", home + "/apps");
    s.setValue("Display_Name", display);
    s.setValue("Application", application);
}

} // namespace

TEST(ExchangeSend, FamilyApplicationsAreOfferedByFamilyThenNewestVersion)
{
    QTemporaryDir home;
    const QString apps = home.path() + "/apps/";
    for (const char* name : {"Alpha", "Beta3", "Beta1", "Self", "Five", "Minus", "NoApp", "Gamma"})
        writeFile(apps + name, "#!/bin/sh\n", true);
    writeFile(apps + "Plain", "not a program");
    familyFile(home.path(), "g.ini", 4, 0, "Gamma", apps + "Gamma");
    familyFile(home.path(), "b1.ini", 2, 1, "Beta1", apps + "Beta1");
    familyFile(home.path(), "b3.ini", 2, 3, "Beta3", apps + "Beta3");
    familyFile(home.path(), "a.ini", 0, 4, "Alpha", apps + "Alpha");
    familyFile(home.path(), "self.ini", 6, 2, "Self", apps + "Self");    // this program
    familyFile(home.path(), "five.ini", 3, 5, "Five", apps + "Five");    // version out of range
    familyFile(home.path(), "minus.ini", -1, 1, "Minus", apps + "Minus"); // family below 0
    familyFile(home.path(), "missing.ini", 1, 1, "Missing", apps + "Alpha"); // Path/Display_Name missing
    familyFile(home.path(), "noapp.ini", 1, 2, "NoApp", apps + "Plain");  // started file is no program
    const Exchange::SFamilyApplications found = Exchange::FindFamilyApplications(home.path());
    EXPECT_EQ(found.displayNames, QStringList({"Alpha", "Beta3", "Beta1", "Gamma"}));
    EXPECT_EQ(found.applications, QStringList({apps + "Alpha", apps + "Beta3", apps + "Beta1", apps + "Gamma"}));
    EXPECT_TRUE(Exchange::FindFamilyApplications(home.path() + "/none").displayNames.isEmpty());
}

// Family numbers come from files: the search goes through the families the files
// name, so the largest number a file can hold costs no more than a small one, and
// the order stays by family, then newest version. A pipe in place of a family file
// is not opened.
TEST(ExchangeSend, FamilyNumbersFromFilesDoNotDriveTheSearch)
{
    QTemporaryDir home;
    const QString apps = home.path() + "/apps/";
    for (const char* name : {"Low", "High", "Top", "TopOld"})
        writeFile(apps + name, "#!/bin/sh\n", true);
    familyFile(home.path(), "top.ini", 2147483647, 3, "Top", apps + "Top");
    familyFile(home.path(), "topold.ini", 2147483647, 0, "TopOld", apps + "TopOld");
    familyFile(home.path(), "high.ini", 200000000, 1, "High", apps + "High");
    familyFile(home.path(), "low.ini", 1, 0, "Low", apps + "Low");
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.path() + "/Kelvanis Series/pipe.ini").constData(), 0600), 0);

    // A search that never ends would hang the suite: the watchdog ends the process.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !done; ++i)
            QThread::msleep(50);
        if (!done) {
            std::fprintf(stderr, "FindFamilyApplications did not end within 5 s\n");
            std::_Exit(1);
        }
    });
    QElapsedTimer timer;
    timer.start();
    const Exchange::SFamilyApplications found = Exchange::FindFamilyApplications(home.path());
    const qint64 ms = timer.elapsed();
    done = true;
    watchdog.join();
    std::printf("family search over numbers up to 2147483647: %lld ms\n", qlonglong(ms));
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(found.displayNames, QStringList({"Low", "High", "Top", "TopOld"}));
}

TEST(ExchangeSend, ExportFolderIsPrivateAndRefusedWhenLinkedOrForeign)
{
    QTemporaryDir tmp;
    // Made with mode 0700.
    const QString made = Exchange::PrepareExportFolder(tmp.path() + "/export/");
    ASSERT_EQ(made, tmp.path() + "/export/");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(tmp.path() + "/export").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A wider mode is narrowed.
    ::chmod(QFile::encodeName(tmp.path() + "/export").constData(), 0777);
    EXPECT_FALSE(Exchange::PrepareExportFolder(tmp.path() + "/export/").isEmpty());
    ::lstat(QFile::encodeName(tmp.path() + "/export").constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A link (even to a folder of this user) and a plain file are refused.
    QDir().mkpath(tmp.path() + "/target");
    ASSERT_TRUE(QFile::link(tmp.path() + "/target", tmp.path() + "/linked"));
    QString why;
    EXPECT_TRUE(Exchange::PrepareExportFolder(tmp.path() + "/linked/", &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    writeFile(tmp.path() + "/file", "x");
    EXPECT_TRUE(Exchange::PrepareExportFolder(tmp.path() + "/file/").isEmpty());
    // A folder of another user.
    QDir().mkpath(tmp.path() + "/foreign");
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(tmp.path() + "/foreign").constData(), 4242, 4242), 0);
        EXPECT_TRUE(Exchange::PrepareExportFolder(tmp.path() + "/foreign/").isEmpty());
    }
    // The default folder lies in the temporary folder and carries the user's id.
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString folder = Exchange::ExportFolder();
    EXPECT_EQ(folder, tmp.path() + "/TAVRINKelvanisExport-" + QString::number(::getuid()) + "/");
    if (tmpBefore.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpBefore);
}

TEST(ExchangeSend, CleaningKeepsOtherFilesAndNamesFollowTheMode)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/";
    for (const char* name : {"a.tif", "b.tiff", "c.jpg", "d.jpeg", "e.png", "f.txt"})
        writeFile(folder + name, "x");
    Exchange::CleanExportFolder(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"e.png", "f.txt"}));

    EXPECT_EQ(Exchange::ExportBaseName("Img", "pre", "suf", true), "pre_Img_suf");
    EXPECT_EQ(Exchange::ExportBaseName("Img", "", "suf", true), "Img_suf");
    EXPECT_EQ(Exchange::ExportBaseName("Img", "pre", "", true), "pre_Img");
    EXPECT_EQ(Exchange::ExportBaseName("Img", "pre", "suf", false), "Img");
    EXPECT_EQ(Exchange::SourceFolderOf("C:\\Bilder\\a.jpg"), "C:/Bilder/");
    EXPECT_EQ(Exchange::ExportExtension(0), ".tif");
    EXPECT_EQ(Exchange::ExportExtension(1), ".jpg");
    EXPECT_EQ(Exchange::ExportExtension(2), ".tiff");
    EXPECT_EQ(Exchange::ExportExtension(7), ".tiff");
    EXPECT_EQ(Exchange::ExternalEditorForHost("Photoshop"), 1);
    EXPECT_EQ(Exchange::ExternalEditorForHost("Lightroom"), 2);
    EXPECT_EQ(Exchange::ExternalEditorForHost("Photoshop Elements"), 3);
    EXPECT_EQ(Exchange::ExternalEditorForHost("photoshop"), -1);
    EXPECT_EQ(Exchange::ExternalEditorForHost("none"), -1);
}

TEST(ExchangeSend, ProgramsStartDetachedWithTheFileAsOneArgument)
{
    QTemporaryDir tmp;
    const QString script = tmp.path() + "/editor";
    const QString out = tmp.path() + "/received.txt";
    // The argument arrives whole, blanks and quotes included: no shell splits it.
    writeFile(script, QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\n").arg(out).toUtf8(), true);
    const QString file = tmp.path() + "/My \"Image\"; rm x.tif";
    EXPECT_TRUE(Exchange::StartDetachedProgram(script, {file}));
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo(out).size() && timer.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "1|" + file);
    EXPECT_FALSE(Exchange::StartDetachedProgram(tmp.path() + "/none", {}));
}
