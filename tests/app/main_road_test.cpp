// The main road of the program: a camera photo named on the command line opens,
// a chain of operators runs over it, and the save command writes the cropped result
// in every format, at full size after the preview question; each file is read back.
// Then a save that fails keeps the old file and tells the user.

#include "tests/app/main_road.h"

#include "document/exposure_series.h"
#include "io/result_writer.h"
#include "gui/kit/image_preview.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

struct SavedFormat {
    const char* name;     // the name the user types
    const char* written;  // the file that appears
    FREE_IMAGE_TYPE type;
    unsigned bpp;
    bool fullSize;        // "Ja" to the preview question
    bool dpi;             // the format keeps a resolution
    bool exif;            // the camera's EXIF fields read back
};

const SavedFormat kFormats[] = {
    {"r.tif", "r.tif", FIT_BITMAP, 24, true, true, false},
    {"r.jpg", "r.jpg", FIT_BITMAP, 24, true, true, true},
    {"r.tiff", "r.tiff", FIT_RGB16, 48, true, true, false},
    {"r.png", "r.png", FIT_RGB16, 48, true, true, false},
    {"q.pn8", "q.png", FIT_BITMAP, 24, true, true, false},
    {"r.jp2", "r.jp2", FIT_RGB16, 48, false, false, false},
    {"r.hdr", "r.hdr", FIT_RGBF, 96, true, false, false},
    {"r.exr", "r.exr", FIT_RGBF, 96, true, false, false},
    {"s.tif32", "s.tif", FIT_RGBF, 96, true, true, false},
    {"r.pfm", "r.pfm", FIT_RGBF, 96, true, false, false},
};

std::vector<uint16_t> copyPicture(const RGB48* p, QSize size)
{
    const auto* s = reinterpret_cast<const uint16_t*>(p);
    return std::vector<uint16_t>(s, s + size_t(size.width()) * size.height() * 3);
}

} // namespace

TEST_F(MainRoadTest, CameraPhotoOpensRunsAChainAndSavesCroppedInEveryFormat)
{
    QTemporaryDir dir;
    // A folder with a blank and letters beyond ASCII, as users name them.
    const QString folder = dir.path() + QStringLiteral("/Fotos Übersicht");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = writeCameraJpeg(folder + QStringLiteral("/Straße 1.jpg"), "motorcycle_left.png", 6, 2);
    ASSERT_FALSE(source.isEmpty());
    App::WindowSeams().postProcessingDock = [](HDRMainWindow* w) { return new QDockWidget(w); };

    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    window.show();
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    ASSERT_TRUE(window.m_pPostProcessingDockWidget->isVisible());
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_EQ(series->GetExposureCount(), 1);
    // The camera turned the picture: the JPEG reader stands it upright.
    const int W = 1000, H = 1482;
    EXPECT_EQ(series->m_iWidth, W);
    EXPECT_EQ(series->m_iHeight, H);
    EXPECT_LT(series->m_iWidthPrev, W);
    EXPECT_LT(MP_UI_GetPreviewScalingFactor(), 1.0f);
    // A single picture goes straight to the chain, which the window holds itself.
    EXPECT_TRUE(window.isPostProcessingStage());
    ASSERT_NE(window.m_pOwnPostProcessing, nullptr);
    EXPECT_EQ(window.m_pCurrentPostProcessing, window.m_pOwnPostProcessing);
    EXPECT_EQ(CPostProcessing::GetResultSize(), QSize(series->m_iWidthPrev, series->m_iHeightPrev));
    EXPECT_TRUE(window.saveResultImageAct->isEnabled());
    EXPECT_TRUE(window.windowTitle().endsWith(source)) << window.windowTitle().toStdString();
    const std::vector<uint16_t> plain = copyPicture(CPostProcessing::GetResultBuffer(), CPostProcessing::GetResultSize());

    // A chain of operators that exist, as the dock would build it.
    CPostProcessing* chain = window.m_pOwnPostProcessing;
    chain->m_vOperators.append(entry("MP_calcPixelSepia", {0.6f}));
    chain->m_vOperators.append(entry("MP_calcPixelSharpen", {0.02f, 0.5f}));
    chain->m_bNeedsRecalc = true;
    const int runs = window.m_iMainChainRuns;
    window.updateCurrentPostProcessing();
    EXPECT_EQ(window.m_iMainChainRuns, runs + 1);
    EXPECT_TRUE(chain->GetUnchangedEntries().isEmpty()) << chain->GetUnchangedEntries().join(',').toStdString();
    EXPECT_NE(copyPicture(CPostProcessing::GetResultBuffer(), CPostProcessing::GetResultSize()), plain);

    // The full-size result as the save will see it.
    window.previewModeToggled(false);
    ASSERT_EQ(CPostProcessing::GetResultSize(), QSize(W, H));
    const std::vector<uint16_t> full = copyPicture(CPostProcessing::GetResultBuffer(), QSize(W, H));
    window.previewModeToggled(true);
    const QSize previewSize = CPostProcessing::GetResultSize();

    SCropData crop;
    crop.bCrop = true;
    crop.rect = SCropRect{0.1f, 0.2f, 0.9f, 0.8f};
    int cropWindowRuns = 0;
    window.m_fnRunCropWindow = [&](SCropData& answer) {
        ++cropWindowRuns;
        answer = crop;
        return true;
    };
    const SCropFrame frame = resultCropFrame(W, H, crop.rect, 0.0f);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.right, 900);
    const QString out = folder + QStringLiteral("/Ergebnis ä");
    ASSERT_TRUE(QDir().mkpath(out));
    for (const SavedFormat& f : kFormats) {
        user.fileName = out + "/" + f.name;
        user.yes = f.fullSize;
        const int questions = user.questions;
        window.saveResultImage();
        EXPECT_EQ(user.questions, questions + 1) << f.name;
        EXPECT_TRUE(window.m_strLastSaveError.isEmpty()) << f.name << window.m_strLastSaveError.toStdString();
        // The preview mode is back after the full-size save.
        EXPECT_TRUE(CProgramState::instance()->m_bPreviewMode.load()) << f.name;
        EXPECT_EQ(CPostProcessing::GetResultSize(), previewSize) << f.name;
    }
    EXPECT_EQ(cropWindowRuns, int(std::size(kFormats)));

    for (const SavedFormat& f : kFormats) {
        const QString path = out + "/" + f.written;
        FIBITMAP* b = readBack(path);
        ASSERT_NE(b, nullptr) << f.name << " " << QDir(out).entryList(QDir::Files).join(",").toStdString();
        EXPECT_EQ(FreeImage_GetImageType(b), f.type) << f.name;
        EXPECT_EQ(FreeImage_GetBPP(b), f.bpp) << f.name;
        const SCropFrame pf = resultCropFrame(previewSize.width(), previewSize.height(), crop.rect, 0.0f);
        EXPECT_EQ(int(FreeImage_GetWidth(b)), f.fullSize ? frame.right - frame.left : pf.right - pf.left) << f.name;
        EXPECT_EQ(int(FreeImage_GetHeight(b)), f.fullSize ? frame.bottom - frame.top : pf.bottom - pf.top) << f.name;
        if (f.dpi) {
            EXPECT_EQ(FreeImage_GetDotsPerMeterX(b), 11811u) << f.name;
        }
        if (f.exif) {
            EXPECT_EQ(tagText(b, FIMD_EXIF_MAIN, "Make"), "TkTestCam");
            EXPECT_EQ(tagText(b, FIMD_EXIF_MAIN, "Model"), "Model 7");
            // The pixels stand upright: no viewer may turn them again.
            EXPECT_EQ(tagText(b, FIMD_EXIF_MAIN, "Orientation"), "top, left side");
        }
        // The pixels are the full-size chain result inside the crop frame.
        if (f.type == FIT_RGB16 && f.fullSize) {
            const int w = frame.right - frame.left, h = frame.bottom - frame.top;
            int wrong = 0;
            for (int y = 0; y < h; y += 7)
                for (int x = 0; x < w; x += 5) {
                    const auto* px = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, h - 1 - y)) + x;
                    const uint16_t* e = &full[(size_t(frame.top + y) * W + frame.left + x) * 3];
                    wrong += px->red != e[0] || px->green != e[1] || px->blue != e[2];
                }
            EXPECT_EQ(wrong, 0) << f.name;
        }
        if (f.type == FIT_BITMAP && QLatin1String(f.name) == QLatin1String("r.tif")) {
            const int h = frame.bottom - frame.top;
            const BYTE* row = FreeImage_GetScanLine(b, h - 1 - 10);
            const uint16_t* e = &full[(size_t(frame.top + 10) * W + frame.left + 20) * 3];
            EXPECT_EQ(row[20 * 3 + FI_RGBA_RED], e[0] >> 8);
            EXPECT_EQ(row[20 * 3 + FI_RGBA_GREEN], e[1] >> 8);
            EXPECT_EQ(row[20 * 3 + FI_RGBA_BLUE], e[2] >> 8);
        }
        FreeImage_Unload(b);
    }
    // The next dialog preselects the format saved last.
    QSettings formats(m_home.userFolder() + "lastsaveformat.ini", QSettings::IniFormat);
    EXPECT_EQ(formats.value("lastSavedFormat").toInt(), 6);
    EXPECT_EQ(formats.value("lastDialogPath").toString(), out);
    // Nothing but the written files beside them: no temporary file is left.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 10);
    window.close();
}

TEST_F(MainRoadTest, AFailedSaveKeepsTheOldFileAndTellsTheUser)
{
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    const QString target = dir.path() + "/old.tiff";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLD CONTENT");
    }
    // The file system refuses the bytes half-way (a full disk): the size limit of the
    // process holds for every user, the superuser too.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    window.saveResultImage(target, true);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(window.m_strLastSaveError.isEmpty());
    EXPECT_GE(user.errorsShown, 1);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("OLD CONTENT"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A folder the user may not write to (not for the superuser): nothing changes there.
    const QString locked = dir.path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::copy(target, locked + "/old.tiff");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(locked).isWritable()) {
        const int shown = user.errorsShown;
        window.saveResultImage(locked + "/old.tiff", true);
        EXPECT_FALSE(window.m_strLastSaveError.isEmpty());
        EXPECT_GT(user.errorsShown, shown);
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile kept(locked + "/old.tiff");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("OLD CONTENT"));

    // A save that works afterwards clears the failure.
    window.saveResultImage(target, true);
    EXPECT_TRUE(window.m_strLastSaveError.isEmpty());
    FIBITMAP* b = readBack(target);
    ASSERT_NE(b, nullptr);
    FreeImage_Unload(b);
    window.close();
}

TEST_F(MainRoadTest, SavingOverALinkNeverWritesWhereTheLinkPoints)
{
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "chelsea.png", 1);
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    QDir().mkpath(dir.path() + "/outside");
    QDir().mkpath(dir.path() + "/mine");
    const QString outside = dir.path() + "/outside/precious.jpg";
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PRECIOUS");
    }
    const QString link = dir.path() + "/mine/result.jpg";
    ASSERT_TRUE(QFile::link(outside, link));
    window.saveResultImage(link, true);
    EXPECT_TRUE(window.m_strLastSaveError.isEmpty());
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PRECIOUS"));
    // The name the user gave now holds the picture.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    FIBITMAP* b = readBack(link);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(int(FreeImage_GetWidth(b)), CPostProcessing::GetResultSize().width());
    FreeImage_Unload(b);
    window.close();
}
