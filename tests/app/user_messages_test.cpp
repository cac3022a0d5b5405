// What the program tells the user when a save cannot happen, in the main window as
// the program builds it, in German and in English: a project into a folder that
// takes no new file names the project, a picture's format line does not claim a
// save that then fails, and the project dialog opens in a folder that exists.

#include "app/program_seams.h"
#include "tests/app/main_road.h"
#include "tests/app/write_rights.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

namespace {

class UserMessagesTest : public ProgramWindowFixture {};

} // namespace

TEST_F(UserMessagesTest, ASaveIntoAReadOnlyFolderNamesWhatCouldNotBeWritten)
{
    const struct {
        const char* translation; // none: the German source texts
        const char* cannotCreate;
        const char* formatLine;
    } cases[] = {
        {nullptr, "Dateifehler: %1 konnte nicht erstellt werden", "%1 wird als 16-Bit .tiff gespeichert."},
        {"hdrkelvanis_en_GB", "File error: %1 could not be created", "%1 is being saved as 16-bit .tiff."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translation ? c.translation : "German");
        std::unique_ptr<QTranslator> translator;
        if (c.translation) {
            translator = std::make_unique<QTranslator>();
            ASSERT_TRUE(translator->load(QLatin1String(c.translation), (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
            QCoreApplication::installTranslator(translator.get());
        }
        QTemporaryDir dir;
        const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "chelsea.png", 1);
        ASSERT_FALSE(photo.isEmpty());
        const QString locked = dir.path() + QStringLiteral("/locked");
        ASSERT_TRUE(QDir().mkpath(locked));
        ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        {
            CUserAnswers user;
            user.yes = false;
            HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
            ASSERT_NE(window.m_pExposureSeries, nullptr);
            const CThreadWithoutOverrideRights asAUser;

            const QString project = locked + QStringLiteral("/Projekt.tavrinProject");
            window.m_strProjectPath = project;
            window.saveProjectAct->setEnabled(true);
            window.saveProject();
            // A window that waits for Continue may be read more than once.
            user.errorLogs.removeDuplicates();
            ASSERT_EQ(user.errorLogs.size(), 1) << user.errorLogs.join("\n=====\n").toStdString();
            EXPECT_TRUE(user.errorLogs[0].contains(QString::fromUtf8(c.cannotCreate).arg(project)))
                << user.errorLogs[0].toStdString();
            EXPECT_FALSE(user.errorLogs[0].contains(QString::fromUtf8(c.cannotCreate).arg(locked)))
                << user.errorLogs[0].toStdString();
            EXPECT_TRUE(window.saveProjectAct->isEnabled()) << "the project is still unsaved";

            const QString picture = locked + QStringLiteral("/Bild.tiff");
            window.saveResultImage(picture, true);
            EXPECT_FALSE(window.m_strLastSaveError.isEmpty());
            user.errorLogs.removeDuplicates();
            ASSERT_EQ(user.errorLogs.size(), 2);
            const QString log = user.errorLogs[1];
            // The line shown before the write says what is under way, not that it is done.
            const int formatLine = log.indexOf(QString::fromUtf8(c.formatLine).arg(picture));
            EXPECT_GE(formatLine, 0) << log.toStdString();
            EXPECT_GT(log.indexOf(QString::fromUtf8(c.cannotCreate).arg(picture)), formatLine) << log.toStdString();
            window.close();
        }
        EXPECT_TRUE(QDir(locked).isEmpty());
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
    }
}

// Without a documents folder the project dialog opens in the home folder, never in
// the program's own folder; with one it opens there.
TEST_F(UserMessagesTest, TheProjectDialogOpensInAFolderThatExists)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "chelsea.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    const QString documents = m_home.path() + QStringLiteral("/Documents");
    ASSERT_FALSE(QFileInfo::exists(documents));
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    ASSERT_TRUE(window.saveProjectAsAct->isEnabled());
    window.saveProjectAsAct->trigger();
    ASSERT_EQ(user.dialogs, 1);
    EXPECT_EQ(user.lastDialogFolder, QDir(m_home.path()).absolutePath());

    ASSERT_TRUE(QDir().mkpath(documents));
    window.saveProjectAsAct->trigger();
    ASSERT_EQ(user.dialogs, 2);
    EXPECT_EQ(user.lastDialogFolder, documents);
    window.close();
}
