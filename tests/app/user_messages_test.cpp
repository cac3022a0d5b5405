// What the program tells the user when a save cannot happen, in the main window as
// the program builds it, in German and in English: a project into a folder that
// takes no new file names the project, a picture's format line does not claim a
// save that then fails, and the project dialog opens in a folder that exists. And
// what it tells when a picture it opens is damaged or incomplete.

#include "app/program_seams.h"
#include "tests/app/main_road.h"
#include "tests/app/write_rights.h"

#include "chain/post_processing.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "tests/support/file_bytes.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using tk_tests::ReadAll;

class UserMessagesTest : public ProgramWindowFixture {};


bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file dropped from a file manager onto the window.
void dropFile(HDRMainWindow& window, const QString& path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

// The ways a picture comes into the program; each leaves the window it opened in.
struct SOpenRoad {
    const char* name;
    std::function<void(CUserAnswers&, std::unique_ptr<HDRMainWindow>&, const QString&)> open;
};

// Shows the window and lets what waits for it run.
void showAndSettle(HDRMainWindow& window)
{
    window.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

const SOpenRoad kOpenRoads[] = {
    {"command line",
     [](CUserAnswers&, std::unique_ptr<HDRMainWindow>& window, const QString& path) {
         // As start-up does: the window is built with the picture, then shown.
         window = std::make_unique<HDRMainWindow>(-1, path, QStringLiteral("Debian"));
         showAndSettle(*window);
     }},
    {"open dialog",
     [](CUserAnswers& user, std::unique_ptr<HDRMainWindow>& window, const QString& path) {
         window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Debian"));
         showAndSettle(*window); // the user works in the shown window
         user.fileName = path;
         window->loadImageAct->trigger();
         user.fileName.clear();
     }},
    {"second start",
     [](CUserAnswers&, std::unique_ptr<HDRMainWindow>& window, const QString& path) {
         window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Debian"));
         showAndSettle(*window); // the user works in the shown window
         window->receiveMessage(path);
     }},
    {"drop",
     [](CUserAnswers&, std::unique_ptr<HDRMainWindow>& window, const QString& path) {
         window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Debian"));
         showAndSettle(*window); // the user works in the shown window
         dropFile(*window, path);
     }},
};

// A photo as a JPEG, the same file cut off at half (an interrupted copy) and with a
// quarter cut out of its middle, and the photo as a PNG.
struct SPhotoFiles {
    QString whole, half, gap, png;
};

SPhotoFiles writePhotoFiles(const QString& folder)
{
    SPhotoFiles f;
    f.whole = writeCameraJpeg(folder + QStringLiteral("/Ganz.jpg"), "chelsea.png", 1);
    const QByteArray bytes = ReadAll(f.whole);
    if (f.whole.isEmpty() || bytes.size() < 1000)
        return SPhotoFiles();
    f.half = folder + QStringLiteral("/Halb abgeschnitten.jpg");
    f.gap = folder + QStringLiteral("/Lücke.jpg");
    f.png = folder + QStringLiteral("/Bild.png");
    const qsizetype n = bytes.size();
    if (!writeAll(f.half, bytes.left(n / 2)) || !writeAll(f.gap, bytes.left(n * 3 / 8) + bytes.mid(n * 5 / 8)) ||
        !QFile::copy(QString(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png"), f.png))
        return SPhotoFiles();
    return f;
}

} // namespace

TEST_F(UserMessagesTest, ASaveIntoAReadOnlyFolderNamesWhatCouldNotBeWritten)
{
    const struct {
        const char* translation; // none: the German source texts
        const char* fileError;   // the words before the file that could not be written and the system's reason
        const char* cannotCreate;
        const char* formatLine;
    } cases[] = {
        {nullptr, "Dateifehler:", "Dateifehler: %1 konnte nicht erstellt werden", "%1 wird als 16-Bit .tiff gespeichert."},
        {"hdrkelvanis_en_GB", "File error:", "File error: %1 could not be created", "%1 is being saved as 16-bit .tiff."},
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
            // The first file the save makes there, its journal, with the system's reason.
            const QRegularExpression named(QRegularExpression::escape(QString::fromUtf8(c.fileError) +
                                                                      QLatin1Char(' ') + project +
                                                                      QStringLiteral(".journal.")) +
                                           QStringLiteral("[0-9a-f]{16}: ") +
                                           QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EACCES))));
            EXPECT_TRUE(user.errorLogs[0].contains(named)) << user.errorLogs[0].toStdString();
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
// the program's own folder; with one it opens there. The picture dialogs, open and
// save, do the same with the pictures folder; the save dialog never starts in the
// file system's root.
TEST_F(UserMessagesTest, TheProjectAndPictureDialogsOpenInAFolderThatExists)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "chelsea.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    // Nothing remembered and no folder set in the options: the project dialog starts
    // in the documents folder, the picture dialogs in the pictures folder; while that
    // folder is missing, in the home folder.
    const struct {
        const char* name;
        const char* folder;
        QAction* HDRMainWindow::*action;
    } dialogs[] = {{"save project", "Documents", &HDRMainWindow::saveProjectAsAct},
                   {"open picture", "Pictures", &HDRMainWindow::loadImageAct},
                   {"save result", "Pictures", &HDRMainWindow::saveResultImageAct}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const QString folder = m_home.path() + QLatin1Char('/') + QLatin1String(d.folder);
        QDir(folder).removeRecursively();
        ASSERT_FALSE(QFileInfo::exists(folder));
        ASSERT_FALSE(QFileInfo::exists(m_home.userFolder() + QStringLiteral("lastsaveformat.ini")))
            << "a folder remembered";
        CUserAnswers user;
        user.yes = false;
        HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
        QAction* action = window.*d.action;
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        ASSERT_EQ(user.dialogs, 1);
        EXPECT_EQ(user.lastDialogFolder, QDir(m_home.path()).absolutePath());
        EXPECT_NE(user.lastDialogName, QLatin1String(d.folder)) << "the missing folder offered as the file";

        ASSERT_TRUE(QDir().mkpath(folder));
        action->trigger();
        ASSERT_EQ(user.dialogs, 2);
        EXPECT_EQ(user.lastDialogFolder, folder);
        window.close();
    }
}

// A damaged or cut-off photo still gives a picture (grey below the cut), which would
// pass for the photo: however it is opened, the picture is shown and one warning
// names the file. Intact files open without one.
TEST_F(UserMessagesTest, ADamagedPictureOpensWithOneWarningThatNamesIt)
{
    QTemporaryDir dir;
    const SPhotoFiles photos = writePhotoFiles(dir.path());
    ASSERT_FALSE(photos.whole.isEmpty());
    const struct {
        QString path;
        bool damaged;
    } files[] = {{photos.half, true}, {photos.gap, true}, {photos.whole, false}, {photos.png, false}};
    for (const SOpenRoad& road : kOpenRoads) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(road.name) + ": " + QFileInfo(file.path).fileName().toStdString());
            CPostProcessing::FreeResultBuffers();
            CUserAnswers user;
            std::unique_ptr<HDRMainWindow> window;
            road.open(user, window, file.path);
            ASSERT_NE(window, nullptr);
            ASSERT_NE(window->m_pExposureSeries, nullptr);
            ASSERT_EQ(window->m_pExposureSeries->GetExposureCount(), 1);
            EXPECT_EQ(window->m_pExposureSeries->m_vecExposures[0]->GetFilePath(), file.path);
            EXPECT_FALSE(CPostProcessing::GetResultSize().isEmpty()) << "the picture is shown";
            EXPECT_EQ(user.warnings, file.damaged ? 1 : 0) << user.lastWarning.toStdString();
            if (file.damaged) {
                EXPECT_EQ(user.lastWarning, QStringLiteral("Die Bilddatei %1 ist beschädigt oder unvollständig.")
                                                .arg(QFileInfo(file.path).fileName()));
            }
            // Said once, in the box: the progress window does not stop for it as well.
            EXPECT_EQ(user.errorsShown, 0) << user.errorLogs.join("\n=====\n").toStdString();
            window->close();
        }
    }
}

TEST_F(UserMessagesTest, TheWarningAboutADamagedPictureIsInTheUsersLanguage)
{
    QTemporaryDir dir;
    const SPhotoFiles photos = writePhotoFiles(dir.path());
    ASSERT_FALSE(photos.half.isEmpty());
    const struct {
        const char* translation; // none: the German source texts
        const char* text;
    } cases[] = {
        {nullptr, "Die Bilddatei Halb abgeschnitten.jpg ist beschädigt oder unvollständig."},
        {"hdrkelvanis_en_GB", "The image file Halb abgeschnitten.jpg is damaged or incomplete."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translation ? c.translation : "German");
        std::unique_ptr<QTranslator> translator;
        if (c.translation) {
            translator = std::make_unique<QTranslator>();
            ASSERT_TRUE(translator->load(QLatin1String(c.translation),
                                         QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
            QCoreApplication::installTranslator(translator.get());
        }
        CUserAnswers user;
        HDRMainWindow window(-1, photos.half, QStringLiteral("Debian"));
        ASSERT_NE(window.m_pExposureSeries, nullptr);
        // Not over the start-up screen: the warning waits for the window.
        EXPECT_EQ(user.warnings, 0);
        showAndSettle(window);
        EXPECT_EQ(user.warnings, 1);
        EXPECT_EQ(user.lastWarning, QString::fromUtf8(c.text));
        window.close();
    }
}
