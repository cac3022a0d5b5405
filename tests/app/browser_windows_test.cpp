// The variant browser and the history viewer inside the main window as the program
// builds it: the browser with the keys of the program's shortcut file, ended by the
// user or by a new project; the history viewer over the main window's History folder.

#include "app/program_seams.h"
#include "app/tools_hookup.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/kit/kit_slider.h"
#include "gui/tools/algorithm_browser.h"
#include "gui/tools/history_view.h"
#include "gui/tools/selective_painter.h"
#include "tests/app/main_road.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTranslator>
#include <QDate>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTest>
#include <QTimer>

namespace {

class BrowserWindowsTest : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        App::InstallToolWindows();
        // For looking at: TK_SHOT_DIR=<folder> leaves pictures of the windows there,
        // in the language TK_SHOT_LANG names (de_DE or en_GB).
        const QString language = qEnvironmentVariable("TK_SHOT_LANG");
        if (!language.isEmpty() && m_translator.load(QStringLiteral("hdrkelvanis_") + language,
                                                     (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))))
            QCoreApplication::installTranslator(&m_translator);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translator);
        MainRoadTest::TearDown();
    }
    QTranslator m_translator;
};

void Shot(QWidget* window, const char* name)
{
    const QString folder = qEnvironmentVariable("TK_SHOT_DIR");
    if (folder.isEmpty())
        return;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    window->grab().save(QStringLiteral("%1/%2_%3_%4.png")
                            .arg(folder, QLatin1String(name), qEnvironmentVariable("TK_SHOT_LANG", "de_DE"))
                            .arg(screen.height()));
}

// Half-size renderings of the shown photo, brighter one after the other, packed as
// the browser reads them.
struct CPhotoVariants {
    CPhotoVariants(const QPixmap& shown, int count)
    {
        const QImage half = shown.toImage().scaled(shown.width() / 2, shown.height() / 2).convertToFormat(QImage::Format_RGB888);
        for (int n = 0; n < count; ++n) {
            std::vector<unsigned char> bytes(size_t(half.width()) * half.height() * 3);
            for (int y = 0; y < half.height(); ++y)
                for (int x = 0; x < half.width() * 3; ++x)
                    bytes[size_t(y) * half.width() * 3 + x] = uchar(std::min(255, half.constScanLine(y)[x] + 12 * n));
            packed.push_back(std::move(bytes));
            names << QStringLiteral("Film %1").arg(n + 1);
        }
        for (const auto& bytes : packed)
            pictures.push_back({bytes.data(), half.width(), half.height()});
    }
    std::vector<std::vector<unsigned char>> packed;
    std::vector<SVariantPicture> pictures;
    QStringList names;
};

} // namespace

TEST_F(BrowserWindowsTest, VariantBrowserPicksWithTheProgramsKeysAndANewProjectAbortsIt)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    CUserAnswers user;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    ASSERT_TRUE(bool(App::WindowSeams().algorithmBrowser));
    ASSERT_NE(window.m_pAlgorithmBrowser, nullptr);
    auto* browser = qobject_cast<HDRAlgorithmBrowser*>(window.m_pAlgorithmBrowser);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->objectName(), "HDRalgorithmbrowser");
    // Every key of the group has a binding in the program's file.
    EXPECT_EQ(browser->m_apShortcuts.size(), 9u);
    // The picture the main view shows, as the panels render it.
    int width = 0, height = 0;
    const RGB48* shown = window.getDisplayImageBuffer(width, height);
    ASSERT_NE(shown, nullptr);
    QPixmap pixmap;
    window.bufferToPixmap(pixmap, shown, width, height);
    const CPhotoVariants variants(pixmap, 7);
    ASSERT_GT(variants.pictures[0].width, 0);

    // The pointer rests on the third variant of the first row; "moveLeft" (Left) then
    // pans the grid one column to the right, so that the second variant comes under
    // the pointer, which Return picks.
    float targetX = 0.0f;
    int hovered = -1;
    bool active = false;
    QTimer::singleShot(0, [&] {
        browser->activateWindow();
        active = QTest::qWaitForWindowActive(browser);
        const QPoint third(browser->m_iViewWidth * 5 / 8, browser->m_iViewHeight / 4);
        // The pointer event goes straight to the view: offscreen, a moved cursor is
        // delivered to the topmost window under it, which may be the main window.
        QMouseEvent move(QEvent::MouseMove, QPointF(third), browser->m_pViewArea->viewport()->mapToGlobal(QPointF(third)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(browser->m_pViewArea->viewport(), &move);
        QTest::keyClick(browser, Qt::Key_Left);
        targetX = browser->m_fTargetX;
        QTest::qWait(1500);
        Shot(browser, "variant_browser");
        hovered = browser->m_iHovered;
        QTest::keyClick(browser, Qt::Key_Return);
        // Should the key not reach it, the test ends instead of waiting for ever.
        QTimer::singleShot(1000, browser, &HDRAlgorithmBrowser::abort);
    });
    EXPECT_EQ(OpenVariantBrowser(window.m_pAlgorithmBrowser, variants.pictures, variants.names), 1);
    EXPECT_TRUE(active);
    EXPECT_EQ(hovered, 1);
    EXPECT_FLOAT_EQ(targetX, 0.75f);

    // A new project while the browser is shown ends it with -2.
    QTimer::singleShot(200, [&] { window.newProjectAct->trigger(); });
    EXPECT_EQ(OpenVariantBrowser(window.m_pAlgorithmBrowser, variants.pictures, variants.names),
              HDRAlgorithmBrowser::kAborted);
    EXPECT_FALSE(browser->isVisible());
    window.close();
}

TEST_F(BrowserWindowsTest, HistoryViewerReadsAndClearsTheProgramsHistoryFolder)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    const QString folder = window.getHistoryPath();
    QDir().mkpath(folder);
    const int today = int(QDate::currentDate().toJulianDay());
    for (int i = 1; i <= 3; ++i) {
        QSettings s(folder + QString::asprintf("hist_%04d.ini", i), QSettings::IniFormat);
        if (i == 3)
            s.setValue("ProjectPath", "/home/user/a.tkp");
        s.setValue("Images", 2);
        s.setValue("ImagePath_00000", QString::asprintf("/home/user/IMG_%d.jpg", i));
        s.setValue("ImagePath_00001", QString::asprintf("/home/user/IMG_%d_b.jpg", i));
        s.setValue("NumberOfDay", today - 40 * (i - 1));
        s.setValue("CameraData", "Canon EOS 5D Mark II");
        s.setValue("Width", 5616);
        s.setValue("Height", 3744);
        s.setValue("Date", "15.12.2026");
        s.setValue("Time", QString::asprintf("0%d:30", i));
        s.sync();
    }
    // Thumbnails beside the entries, from a real photo.
    const QImage photo = QImage((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png"))).scaled(200, 132);
    for (int i = 1; i <= 3; ++i)
        photo.save(folder + QString::asprintf("image_%04d.png", i));
    HDRHistoryView view(&window);
    EXPECT_EQ(view.m_slImageEntries.size(), 2);
    if (!qEnvironmentVariable("TK_SHOT_DIR").isEmpty()) {
        view.show();
        QTest::qWaitForWindowExposed(&view);
        view.m_afPosition[0] = view.m_afTarget[0] = 1.0f;
        const QPoint centre(view.m_iViewWidth / 2, int(view.m_iViewHeight * 0.6));
        QMouseEvent move(QEvent::MouseMove, QPointF(centre), view.m_pViewArea->viewport()->mapToGlobal(QPointF(centre)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.m_pViewArea->viewport(), &move);
        QTest::qWait(600);
        Shot(&view, "history_view");
        view.hide();
    }
    EXPECT_EQ(view.m_slProjectEntries.size(), 1);
    view.m_pDaysBackCombo->setCurrentIndex(2); // the last 30 days
    EXPECT_EQ(view.m_slShownImageEntries.size(), 1);
    EXPECT_EQ(view.m_pProjectButton->text(), HDRHistoryView::tr("Projekte") + " (0)");
    // The safety questions are on in a fresh profile: "Nein" keeps the history.
    CUserAnswers user;
    user.yes = false;
    view.show();
    view.m_pClearButton->click();
    EXPECT_EQ(user.questions, 1);
    EXPECT_EQ(user.lastQuestion, HDRHistoryView::tr("Wollen Sie alle History Einträge endgültig löschen?"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 6);
    EXPECT_TRUE(view.isVisible());
    user.yes = true;
    view.m_pClearButton->click();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(view.isVisible());
    window.close();
}

TEST_F(BrowserWindowsTest, SelectivePainterPaintsOnTheProgramsShownPicture)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + "/m.jpg", "motorcycle_left.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    CUserAnswers user;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    ASSERT_TRUE(window.isPostProcessingStage());
    int width = 0, height = 0;
    const RGB48* shown = window.getDisplayImageBuffer(width, height);
    ASSERT_NE(shown, nullptr);
    const std::vector<RGB48> before(shown, shown + size_t(width) * height);

    // Nothing in the program opens it; the test does, over the main window.
    CSelectivePainter painter(&window);
    painter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    EXPECT_EQ(painter.m_pContainer->m_iWidth, width);
    EXPECT_EQ(painter.m_pContainer->m_iHeight, height);
    CSePa_Image* view = painter.m_pCentral->m_pImage;
    ASSERT_FALSE(view->m_rDisplayed.isEmpty());
    painter.m_pMasks->m_pMaskCombo->setCurrentIndex(1); // brighter
    painter.m_pPaint->m_pAddButton->click();
    painter.m_pPaint->m_pSizeSlider->SetValueNormalized(0.2f, false);
    painter.m_pPaint->m_pOpacitySlider->SetValueNormalized(1.0f, false);
    const QPoint from = view->m_rDisplayed.center() - QPoint(view->m_rDisplayed.width() / 4, 0);
    const auto mouse = [view](QEvent::Type type, QPoint p) {
        QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    mouse(QEvent::MouseMove, from);
    mouse(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 8; ++i)
        mouse(QEvent::MouseMove, from + QPoint(i * 20, 0));
    mouse(QEvent::MouseButtonRelease, from + QPoint(160, 0));
    EXPECT_GT(painter.m_pPainter->m_iStampCount, 1);
    // The painter's result is brighter where the stroke ran; the program's picture is untouched.
    const QPoint pixel = view->MapToImagePixel(from + QPoint(80, 0));
    const size_t at = size_t(pixel.y()) * width + pixel.x();
    const RGB48* result = reinterpret_cast<const RGB48*>(painter.m_pPainter->m_Result.Data());
    EXPECT_GT(int(result[at].g), int(before[at].g));
    EXPECT_EQ(std::memcmp(shown, before.data(), before.size() * sizeof(RGB48)), 0);
    Shot(&painter, "selective_painter");
    painter.close();
    window.close();
}

// The film-type panel's browser button opens the program's own variant browser on
// one variant per film type; the variant chosen there becomes the panel's film type.
TEST_F(BrowserWindowsTest, TheFilmTypePanelOpensTheProgramsBrowserAndTakesItsChoice)
{
    App::InstallProgramSeams();
    {
        CUserAnswers user;
        HDRMainWindow window(-1, (QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png")), QStringLiteral("Debian"));
        window.show();
        auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
        auto* browser = qobject_cast<HDRAlgorithmBrowser*>(window.m_pAlgorithmBrowser);
        ASSERT_TRUE(dock && browser);
        QComboBox* combo = dock->filmTypeComboBox();
        std::vector<int> rows; // the combo rows that are film types, not separators
        for (int r = 0; r < combo->count(); ++r)
            if (!combo->itemText(r).isEmpty())
                rows.push_back(r);
        ASSERT_GT(rows.size(), 20u);
        int shown = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!browser->isVisible())
                return;
            poll.stop();
            shown = browser->m_iVariantCount;
            browser->m_iHovered = 3;
            browser->doubleClick();
        });
        poll.start(20);
        QTimer::singleShot(60000, [&] { browser->close(); }); // never waits for ever
        ASSERT_TRUE(QMetaObject::invokeMethod(dock, "filmTypeTypBrowserButtonClicked"));
        EXPECT_EQ(shown, int(rows.size()));
        EXPECT_EQ(combo->currentIndex(), rows[3]);
    }
    App::RemoveProgramSeams();
}
