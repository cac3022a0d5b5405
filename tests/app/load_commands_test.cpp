// Files from outside: import lists and forwarded messages open their files, a list
// with missing or non-image entries opens the rest and names the others, paths with
// blanks, letters beyond ASCII and links work, and a message that arrives during a
// load waits for it.

#include "tests/app/main_road.h"

#include "document/exposure.h"
#include "document/exposure_series.h"
#include "engine/operators/texture/tx_catalogue.h"
#include "gui/preferences/hdr_statistic.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace {

QStringList seriesFiles(const HDRMainWindow& window)
{
    QStringList files;
    if (window.m_pExposureSeries)
        for (const CExposure* e : window.m_pExposureSeries->m_vecExposures)
            files << e->GetFilePath();
    files.sort();
    return files;
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST_F(MainRoadTest, ImportListOpensWhatItCanAndNamesTheRest)
{
    QTemporaryDir dir;
    const QString images = dir.path() + QStringLiteral("/Übergabe Ordner");
    ASSERT_TRUE(QDir().mkpath(images));
    writeCameraJpeg(images + QStringLiteral("/erstes Bild.jpg"), "motorcycle_left.png", 1);
    writeCameraJpeg(dir.path() + QStringLiteral("/elsewhere.jpg"), "motorcycle_right.png", 1);
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/elsewhere.jpg"), images + QStringLiteral("/verknüpft.jpg")));
    writeText(images + QStringLiteral("/notiz.jpg"), "no picture in here");
    const QString list = dir.path() + QStringLiteral("/import.lif");
    writeText(list, QStringLiteral("<?xml version=\"1.0\"?><Import>"
                                   "<SourceApplication>Photoshop</SourceApplication>"
                                   "<ImageCount>4</ImageCount>"
                                   "<ImportPath>%1</ImportPath>"
                                   "<SourcePath>/Fotos &amp;amp; Reisen</SourcePath>"
                                   "<Image0000>fehlt.jpg</Image0000>"
                                   "<Image0001>notiz.jpg</Image0001>"
                                   "<Image0002>verknüpft.jpg</Image0002>"
                                   "<Image0003>erstes Bild.jpg</Image0003>"
                                   "</Import>")
                        .arg(images)
                        .toUtf8());
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.receiveMessage(list);
    // The series holds one picture: the first of the list that can be read, through
    // the link that names it.
    EXPECT_EQ(seriesFiles(window), QStringList{images + QStringLiteral("/verknüpft.jpg")});
    ASSERT_EQ(window.m_listLoadRejected.size(), 2);
    EXPECT_EQ(window.m_listLoadRejected[0], images + QStringLiteral("/fehlt.jpg: Datei nicht gefunden"));
    EXPECT_EQ(window.m_listLoadRejected[1], images + QStringLiteral("/notiz.jpg: Datei ist kein Bild"));
    // The user saw the reasons in the progress window.
    EXPECT_GE(user.errorsShown, 1);
    EXPECT_EQ(window.m_strImportApplication, QStringLiteral("Photoshop"));
    EXPECT_EQ(window.m_strSourcePath, QStringLiteral("/Fotos & Reisen/"));
    EXPECT_EQ(window.m_iWelcomeShown, 1);
    QSettings statistic(m_home.userFolder() + "statistic.ini", QSettings::IniFormat);
    EXPECT_EQ(statistic.value("m_iLIFImports").toInt(), 1);
    EXPECT_EQ(statistic.value("m_iLIFImagesLoaded").toInt(), 4);
    // Loading read the files and wrote none of them.
    EXPECT_TRUE(QFileInfo(images + QStringLiteral("/verknüpft.jpg")).isSymLink());
    EXPECT_EQ(QDir(images).entryList(QDir::Files | QDir::System).size(), 3);
}

TEST_F(MainRoadTest, ForwardedMessagesOpenOneImageOrAListAndWaitForARunningLoad)
{
    QTemporaryDir dir;
    const QString photos = dir.path() + QStringLiteral("/My Photos");
    ASSERT_TRUE(QDir().mkpath(photos));
    const QString a = writeCameraJpeg(photos + QStringLiteral("/a.jpg"), "motorcycle_left.png", 1);
    const QString b = writeCameraJpeg(photos + QStringLiteral("/b.JPEG"), "motorcycle_right.png", 1);
    const QString c = writeCameraJpeg(photos + QStringLiteral("/ç.jpg"), "astronaut.png", 1);
    CUserAnswers user;
    MP_UI_SetRawDevelopment(0);
    const int prompt = MP_UI_GetSavePrompt();
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    EXPECT_EQ(window.m_pExposureSeries, nullptr);

    // Two paths with blanks, joined with a blank as the command line is.
    window.receiveMessage(b + " " + a);
    EXPECT_EQ(seriesFiles(window), QStringList{b});

    // A message that arrives while that load runs is interpreted after it.
    bool arrivedDuringLoad = false;
    QTimer::singleShot(0, &window, [&] {
        arrivedDuringLoad = window.m_bInterpretingMessage;
        window.receiveMessage(c);
    });
    window.receiveMessage(a);
    EXPECT_TRUE(arrivedDuringLoad);
    EXPECT_EQ(seriesFiles(window), QStringList{c});
    EXPECT_TRUE(window.m_listQueuedMessages.isEmpty());

    // Text that names nothing loadable changes nothing.
    window.receiveMessage(photos + "/readme.txt");
    EXPECT_EQ(seriesFiles(window), QStringList{c});
    // The engine's switches are what they were before any message.
    EXPECT_EQ(MP_UI_GetSavePrompt(), prompt);
    EXPECT_EQ(MP_UI_GetRawDevelopment(), 0);
    EXPECT_EQ(user.dialogs, 0);
}

TEST_F(MainRoadTest, LoadCommandsWithTheDialogAndTheFolderItRemembers)
{
    QTemporaryDir dir;
    const QString a = writeCameraJpeg(dir.path() + QStringLiteral("/a.jpg"), "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    // Cancelling the dialog loads nothing.
    window.loadImage();
    EXPECT_EQ(user.dialogs, 1);
    EXPECT_EQ(window.m_pExposureSeries, nullptr);
    user.fileName = a;
    window.loadImageAct->trigger();
    EXPECT_EQ(seriesFiles(window), QStringList{a});
    EXPECT_EQ(window.getLastPath(QStringLiteral("lastDialogPath")), dir.path());
    QSettings statistic(m_home.userFolder() + "statistic.ini", QSettings::IniFormat);
    EXPECT_EQ(statistic.value("m_iSingleImagesLoaded").toInt(), 1);
    EXPECT_EQ(statistic.value("m_iRawDevMotiv0").toInt(), 1);
    // A list of files none of which is a picture names them and keeps the open one.
    writeText(dir.path() + "/x.png", "text");
    window.loadExposureLatitude(QStringList{dir.path() + "/x.png", dir.path() + "/y.tif"});
    EXPECT_EQ(seriesFiles(window), QStringList{a});
    EXPECT_EQ(window.m_listLoadRejected.size(), 2);
    EXPECT_TRUE(window.saveResultImageAct->isEnabled());
    // Without an open picture such a list leaves the window without a series.
    window.newProject();
    window.loadExposureLatitude(QStringList{dir.path() + "/x.png"});
    EXPECT_EQ(window.m_pExposureSeries, nullptr);
    EXPECT_FALSE(window.saveResultImageAct->isEnabled());
}

TEST_F(MainRoadTest, MessagesAreRefusedWhileTheBatchRunsAndSwitchesComeBack)
{
    QTemporaryDir dir;
    const QString a = writeCameraJpeg(dir.path() + QStringLiteral("/a.jpg"), "coffee.png", 1);
    App::WindowSeams().batchWindow = [](HDRMainWindow* w) { return new QWidget(w, Qt::Window); };
    CUserAnswers user;
    MP_UI_SetRawDevelopment(0);
    MP_UI_SetSavePrompt(1);
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.m_pBatchWindow->show();
    window.receiveMessage(a);
    EXPECT_EQ(window.m_pExposureSeries, nullptr);
    EXPECT_EQ(user.questions, 1);
    EXPECT_EQ(user.lastQuestion, QStringLiteral("Der Ladevorgang konnte nicht während des Batch ausgeführt werden."));
    window.m_pBatchWindow->hide();
    // The RAW switch is on for this load only, the save question stays as it was.
    window.receiveMessage(QStringLiteral("-rawdevelopment ") + a);
    EXPECT_EQ(seriesFiles(window), QStringList{a});
    EXPECT_EQ(MP_UI_GetRawDevelopment(), 0);
    EXPECT_EQ(MP_UI_GetSavePrompt(), 1);
}

// Every series load fills the needed texture slots from the program's texture
// folder, and a new project frees their pixels again (the needed marks stay, so the
// next load brings the same textures back).
TEST_F(MainRoadTest, SeriesLoadFillsTheTextureSlotsAndANewProjectFreesThem)
{
    const TX_TextureFile* dust = nullptr;
    static const std::vector<TX_TextureFile> files = TX_CatalogueFiles();
    for (const TX_TextureFile& f : files)
        if (f.row->group == TX_GROUP_AN && !f.row->halve && !f.row->reduce) {
            dust = &f;
            break;
        }
    ASSERT_NE(dust, nullptr);
    QTemporaryDir program;
    ASSERT_TRUE(QDir().mkpath(program.path() + QStringLiteral("/textures")));
    QByteArray pixels(dust->width * dust->height * 6, '\0');
    for (int i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<char>(i * 7);
    writeText(program.path() + QStringLiteral("/textures/") + QString::fromStdString(dust->name), pixels);
    const QString photo = writeCameraJpeg(program.path() + QStringLiteral("/a.jpg"), "motorcycle_left.png", 1);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(program.path()));
    MP_UI_SetTextureUsed(dust->slot, 1);

    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    EXPECT_EQ(MP_UI_GetTextureData(dust->slot), nullptr);
    window.receiveMessage(photo);
    ASSERT_NE(MP_UI_GetTextureData(dust->slot), nullptr);
    EXPECT_EQ(MP_UI_GetTextureWidth(dust->slot), dust->width);
    EXPECT_EQ(std::memcmp(MP_UI_GetTextureData(dust->slot), pixels.constData(), pixels.size()), 0);

    EXPECT_TRUE(window.newProject());
    EXPECT_EQ(MP_UI_GetTextureData(dust->slot), nullptr);
    EXPECT_EQ(MP_UI_GetTextureUsed(dust->slot), 1);
    window.receiveMessage(photo);
    EXPECT_NE(MP_UI_GetTextureData(dust->slot), nullptr);
    QDir::setCurrent(previous);
}
