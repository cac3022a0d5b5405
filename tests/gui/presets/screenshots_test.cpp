// Pictures of the browser as the user sees it, for people to look at: docked beside
// the preview with live tiles of a real photo and a category filter active, and
// floating, enlarged, with every tile; in German and English, at two window sizes.

#include "tests/gui/presets/presets_test_util.h"

#include "gui/presets/preset_combine_window.h"

#include <QElapsedTimer>
#include <QComboBox>
#include <QTranslator>

using namespace PresetsTest;

namespace {

// Compares every third pixel in both directions with the top left one and stops at the first
// difference, so a detail that falls between the samples goes unnoticed. The image needs at least
// one pixel, as that corner is read first.
bool IsFlat(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// Only waits: the caller starts the rendering with refreshPreviews(true) beforehand. Events are
// handled in slices of up to 10 ms until each tile has m_bPreviewDone set. After 20 seconds it
// returns without failing, and the picture is then taken with whatever tiles are ready.
void FillThumbnails(HDRPresetsDockWidget* dock)
{
    QElapsedTimer clock;
    clock.start();
    const auto done = [dock] {
        for (const HDRPresetGroupBox* tile : dock->presets())
            if (!tile->m_bPreviewDone)
                return false;
        return true;
    };
    while (!done() && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(PresetsScreenshots, DockedAndFloatingInBothLanguages)
{
    // The folders come first because their constructor sets the working folder; destruction runs
    // in reverse, so the program's hooks are gone before the old folder is restored.
    CPresetFolders folders;
    CProgramEnvironment program;
    QTemporaryDir dir;
    const struct {
        const char* category;
        const char* name;
        QVector<SPPOperator> chain;
    } looks[] = {
        // Names that read the same in every language: preset names are data.
        {"vintage", "Sepia", Sepia(0.8f)},         {"vintage", "Sepia 35", Sepia(0.35f)},
        {"vintage", "Vignette", Vignette(0.8f)},   {"wetplate", "Daguerre", Greyscale()},
        {"rollfilm", "Ektar", Vignette(0.6f)},     {"lomo", "Lomo", Vignette(0.9f)},
        {"pocket", "Pocket", Sepia(0.55f)},        {"newspaper", "Gazette", Greyscale()},
        {"holga", "Holga", Vignette(0.7f)},        {"obscura", "Obscura", Vignette(1.0f)},
        {"polarization", "Polaroid", Sepia(0.45f)}, {"freestyle", "Mono", Greyscale()},
        {"freestyle", "Amber", Sepia(0.2f)},
    };
    // Numbers both the files and the time stamps: the first look becomes factory file 00 with
    // stamp 1, the last one file 12 with stamp 13. The user preset's 900 stays clear of them.
    int i = 0;
    for (const auto& look : looks) {
        WritePreset(folders.factory(QString::asprintf("%02d", i)), look.category, look.name, look.chain,
                    uint32_t(i + 1));
        ++i;
    }
    WritePreset(folders.userFile(0), "user", "Lisa", Sepia(0.6f), 900);
    const QString photo = WritePhoto(dir.path() + "/photo.jpg", "chelsea.png", 3);
    const QString out = QString::fromUtf8(TK_TEST_OUTPUT);

    for (const char* locale : {"de_DE", "en_GB"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_%1").arg(QLatin1String(locale)),
                                    (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
        // Installed before the window is built, so texts translated during construction come out
        // in this language too.
        QCoreApplication::installTranslator(&translator);
        for (const QSize size : {QSize(1600, 1000), QSize(1280, 720)}) {
            HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
            window.resize(size);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            HDRPresetsDockWidget* dock = DockOf(window);
            dock->filterButton(4)->click(); // vintage
            dock->refreshPreviews(true);
            FillThumbnails(dock);
            // The wait ends as soon as the last flag is set; this pass handles repaints still
            // queued before the grab.
            QApplication::processEvents();
            const QString stem = QStringLiteral("%1/presets_%2_%3x%4").arg(out, QLatin1String(locale)).arg(size.width()).arg(size.height());
            const QImage docked = window.grab().toImage();
            EXPECT_FALSE(IsFlat(docked));
            ASSERT_TRUE(docked.save(stem + "_docked.png"));

            // Button 0 shows all categories again, lifting the vintage filter set for the docked
            // picture.
            dock->filterButton(0)->click();
            dock->setFloating(true);
            dock->show();
            // Sized after floating, since the main window's layout governs a docked widget's size.
            // A 1600 x 1000 window gives a dock of 1300 x 850.
            dock->resize(size.width() - 300, size.height() - 150);
            dock->move(window.pos() + QPoint(150, 80));
            dock->refreshPreviews(true);
            FillThumbnails(dock);
            QApplication::processEvents();
            const QImage floating = dock->grab().toImage();
            EXPECT_FALSE(IsFlat(floating));
            ASSERT_TRUE(floating.save(stem + "_floating.png"));
            dock->stopPreviewRendering();

            // The combining dialog over the window, with two presets chosen.
            dock->setFloating(false);
            auto* combine = qobject_cast<HDRPresetCombineWindow*>(window.m_pPresetCombineWindow);
            ASSERT_NE(combine, nullptr);
            // Shown without a modal loop, so the test itself goes on to pick the preset and take
            // the picture.
            combine->show();
            combine->presetComboB()->setCurrentIndex(3);
            QApplication::processEvents();
            const QImage combined = combine->grab().toImage();
            EXPECT_FALSE(IsFlat(combined));
            ASSERT_TRUE(combined.save(stem + "_combine.png"));
            combine->reject();
        }
        // Taken out before the next round, so that the two languages are never installed together.
        QCoreApplication::removeTranslator(&translator);
    }
}
