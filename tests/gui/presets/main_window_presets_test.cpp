// The browser in the main window as the program builds it, with a real photo: a
// click on a tile gives the picture of a direct chain run, the thumbnails show the
// photo under each chain and fill in on the timer (two a tick, the filtered
// category first, deferred while the program is busy or the engine is taken) without
// keeping the interface waiting, and the user's presets and favourites outlive the
// window.

#include "tests/gui/presets/presets_test_util.h"

#include "engine/core/mp_lock.h"
#include "gui/kit/progress.h"
#include "tests/support/sanitizer_pace.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace PresetsTest;

namespace {

class PresetsWindowTest : public ::testing::Test {
protected:
    void WritePresets(int count)
    {
        const char* categories[] = {"vintage", "lomo", "wetplate", "freestyle"};
        for (int i = 0; i < count; ++i) {
            const float amount = 0.2f + 0.6f * float(i % 7) / 6.0f;
            WritePreset(m_folders.factory(QString::asprintf("%03d", i)), categories[i % 4],
                        QStringLiteral("Look %1").arg(i), i % 3 == 0 ? Sepia(amount) : (i % 3 == 1 ? Greyscale() : Vignette(amount)),
                        uint32_t(100 + i));
        }
    }
    QString Photo() { return WritePhoto(m_dir.path() + "/photo.jpg"); }

    CPresetFolders m_folders;
    CProgramEnvironment m_program;
    QTemporaryDir m_dir;
};

// The chain of a preset file run directly over the series' current picture, as the
// main preview shows it.
std::vector<RGB48> DirectMainRun(const QString& presetPath, CExposureSeries* series)
{
    CPostProcessing chain;
    chain.SetFilePath(presetPath);
    EXPECT_TRUE(chain.Load());
    chain.SetExposureSeries(series);
    const QSize size(series->CurrentWidth(), series->CurrentHeight());
    EXPECT_TRUE(CPostProcessing::InitBuffer(series->CurrentImage(), size, size, false));
    chain.Process(series->m_iWidth, series->m_iHeight, false);
    const QSize result = CPostProcessing::GetResultSize();
    const RGB48* p = CPostProcessing::GetResultBuffer();
    return std::vector<RGB48>(p, p + size_t(result.width()) * result.height());
}

QImage DirectThumbnail(const QString& presetPath, CExposureSeries* series, QSize box)
{
    CPostProcessing chain;
    chain.SetFilePath(presetPath);
    EXPECT_TRUE(chain.Load());
    chain.SetExposureSeries(series);
    EXPECT_TRUE(CPostProcessing::InitBuffer(series->m_pImagePrev, QSize(series->m_iWidthPrev, series->m_iHeightPrev),
                                            box, true));
    chain.Process(series->m_iWidth, series->m_iHeight, true);
    return CPostProcessing::GetResultPixmap(false, true).toImage();
}

int DoneCount(const HDRPresetsDockWidget& dock)
{
    int n = 0;
    for (const HDRPresetGroupBox* tile : dock.presets())
        n += tile->m_bPreviewDone ? 1 : 0;
    return n;
}

} // namespace

TEST_F(PresetsWindowTest, ClickingATileShowsWhatADirectRunOfItsPresetGives)
{
    WritePresets(4);
    HDRMainWindow window(-1, Photo(), QStringLiteral("Debian"));
    HDRPresetsDockWidget* dock = DockOf(window);
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(dock->presetCount(), 4);
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    // Entering the chain stage applied the first tile.
    EXPECT_EQ(window.m_pCurrentPostProcessing, dock->getPreset(0)->m_pPostProcessing);
    EXPECT_TRUE(dock->getPreset(0)->m_bCalculated);

    HDRPresetGroupBox* tile = dock->getPreset(2);
    const int runs = window.m_iMainChainRuns;
    QTest::mouseClick(tile->m_pPreviewLabel, Qt::LeftButton);
    EXPECT_EQ(window.m_iMainChainRuns, runs + 1);
    EXPECT_EQ(window.m_pCurrentPostProcessing, tile->m_pPostProcessing);
    EXPECT_TRUE(tile->m_bCalculated);
    EXPECT_FALSE(dock->getPreset(0)->m_bCalculated);
    EXPECT_TRUE(tile->isHighlighted());
    EXPECT_FALSE(dock->getPreset(0)->isHighlighted());
    EXPECT_EQ(dock->selectedPreset(), tile);
    EXPECT_TRUE(tile->m_pPostProcessing->GetUnchangedEntries().isEmpty());

    const QSize size = CPostProcessing::GetResultSize();
    const std::vector<RGB48> shown(CPostProcessing::GetResultBuffer(),
                                   CPostProcessing::GetResultBuffer() + size_t(size.width()) * size.height());
    const std::vector<RGB48> direct = DirectMainRun(m_folders.factory("002"), window.m_pExposureSeries);
    ASSERT_EQ(shown.size(), direct.size());
    EXPECT_TRUE(SamePicture(shown.data(), direct.data(), shown.size()));
    // The chain changed the photo.
    const RGB48* source = window.m_pExposureSeries->CurrentImage();
    EXPECT_FALSE(SamePicture(shown.data(), source, shown.size()));

    // A second click on the highlighted tile keeps it highlighted.
    QTest::mouseClick(tile->m_pPreviewLabel, Qt::LeftButton);
    EXPECT_TRUE(tile->isHighlighted());
}

TEST_F(PresetsWindowTest, ThumbnailsShowThePhotoUnderEachChainTwoATick)
{
    WritePresets(10);
    HDRMainWindow window(-1, Photo(), QStringLiteral("Debian"));
    window.show();
    HDRPresetsDockWidget* dock = DockOf(window);
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->isVisible());
    dock->stopPreviewRendering();
    for (HDRPresetGroupBox* tile : dock->presets())
        tile->m_bPreviewDone = false;

    // "Alle": the first two pending tiles of the catalogue.
    dock->createOnePreview();
    EXPECT_EQ(DoneCount(*dock), 2);
    EXPECT_TRUE(dock->getPreset(0)->m_bPreviewDone);
    EXPECT_TRUE(dock->getPreset(1)->m_bPreviewDone);
    EXPECT_TRUE(dock->previewTimer().isActive());
    EXPECT_EQ(dock->previewsRunning(), 0);

    // A thumbnail is the photo under the tile's chain at the tile's size.
    HDRPresetGroupBox* tile = dock->getPreset(1);
    const QImage shown = tile->m_pPreviewLabel->pixmap().toImage();
    const QImage direct = DirectThumbnail(m_folders.factory("001"), window.m_pExposureSeries, tile->previewSize());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), direct.size());
    EXPECT_TRUE(shown == direct);
    EXPECT_LE(shown.width(), 210);
    EXPECT_LE(shown.height(), 160);

    // Vintage checked (tiles 0, 4, 8): its first pending tile, then the first pending of all.
    dock->stopPreviewRendering();
    dock->filterButton(4)->click();
    for (HDRPresetGroupBox* t : dock->presets())
        t->m_bPreviewDone = false;
    dock->createOnePreview();
    EXPECT_EQ(DoneCount(*dock), 2);
    EXPECT_TRUE(dock->getPreset(0)->m_bPreviewDone);
    EXPECT_TRUE(dock->getPreset(1)->m_bPreviewDone);
    dock->createOnePreview();
    EXPECT_TRUE(dock->getPreset(4)->m_bPreviewDone); // vintage first
    EXPECT_TRUE(dock->getPreset(2)->m_bPreviewDone); // then the next of all
    EXPECT_EQ(DoneCount(*dock), 4);

    // While the program is busy the tick defers itself.
    {
        HDRBusyGuard busy;
        dock->createOnePreview();
    }
    EXPECT_EQ(DoneCount(*dock), 4);
    // A hidden dock computes nothing although the timer runs on.
    dock->hide();
    dock->createOnePreview();
    EXPECT_EQ(DoneCount(*dock), 4);
    dock->show();

    // A changed picture: whoever changes it stops the thumbnails first, and the
    // next ones show the new picture.
    dock->stopPreviewRendering();
    CExposureSeries* series = window.m_pExposureSeries;
    for (size_t k = 0; k < size_t(series->m_iWidthPrev) * size_t(series->m_iHeightPrev); ++k)
        series->m_pImagePrev[k].r = uint16_t(65535 - series->m_pImagePrev[k].r);
    for (HDRPresetGroupBox* t : dock->presets())
        t->m_bPreviewDone = false;
    dock->createOnePreview();
    const QImage changed = dock->getPreset(1)->m_pPreviewLabel->pixmap().toImage();
    EXPECT_TRUE(changed == DirectThumbnail(m_folders.factory("001"), series, tile->previewSize()));
    EXPECT_FALSE(changed == shown);
    dock->stopPreviewRendering();
}

TEST_F(PresetsWindowTest, ATickWaitsForAnEngineStepOfAnotherThread)
{
    WritePresets(3);
    HDRMainWindow window(-1, Photo(), QStringLiteral("Debian"));
    window.show();
    HDRPresetsDockWidget* dock = DockOf(window);
    dock->stopPreviewRendering();
    for (HDRPresetGroupBox* tile : dock->presets())
        tile->m_bPreviewDone = false;
    std::atomic<bool> locked{false};
    std::thread other([&] {
        MP_EngineLock lock;
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    while (!locked)
        std::this_thread::yield();
    QElapsedTimer clock;
    clock.start();
    dock->createOnePreview();
    const qint64 waited = clock.elapsed();
    other.join();
    EXPECT_GE(waited, 200);
    EXPECT_EQ(DoneCount(*dock), 2);
}

TEST_F(PresetsWindowTest, SixtyThumbnailsFillInWithoutKeepingTheInterfaceWaiting)
{
    WritePresets(60);
    HDRMainWindow window(-1, WritePhoto(m_dir.path() + "/photo.jpg", "chelsea.png", 4), QStringLiteral("Debian"));
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    HDRPresetsDockWidget* dock = DockOf(window);
    ASSERT_EQ(dock->presetCount(), 60);
    // The user types into the search field and scrolls the tiles while they fill in;
    // the gap between two of these steps is how long an input event waits. A machine
    // busy with other work can hold any thread back for a moment, so a fill whose
    // longest wait is over the limit is tried again (at most three times): work that
    // blocks the interface by itself is over the limit every time.
    const auto fill = [&](qint64* longestWait, int* steps) {
        dock->refreshPreviews(true);
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.elapsed();
        *longestWait = 0;
        *steps = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            *longestWait = std::max(*longestWait, now - last);
            last = now;
            ++*steps;
            if (*steps % 2 == 0) {
                QTest::keyClick(dock->searchField(), *steps % 8 == 0 ? Qt::Key_Backspace : Qt::Key_L);
            } else {
                QScrollBar* bar = dock->tileArea()->verticalScrollBar();
                bar->setValue((bar->value() + 40) % std::max(1, bar->maximum()));
            }
        });
        user.start(5);
        while (DoneCount(*dock) < 60 && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        user.stop();
        std::printf("60 thumbnails in %lld ms, longest input wait %lld ms\n", static_cast<long long>(clock.elapsed()),
                    static_cast<long long>(*longestWait));
        dock->searchField()->clear();
    };
    // The limit is 50 ms. On a machine so busy that three thumbnails take longer
    // than that, it is their time instead: input then still never waits behind more
    // than the one tick (two thumbnails) in progress. A sanitizer build's painting and
    // event handling are slower than its thumbnails, so the limit is paced there.
    dock->stopPreviewRendering();
    std::vector<qint64> lone;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer one;
        one.start();
        dock->getPreset(i)->computePreview();
        lone.push_back(one.elapsed());
    }
    std::sort(lone.begin(), lone.end());
    const qint64 limit = tk_tests::Paced(std::max<qint64>(50, 3 * lone[2] + 10));
    qint64 longestWait = 0;
    int steps = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        fill(&longestWait, &steps);
        ASSERT_EQ(DoneCount(*dock), 60);
        if (longestWait < limit)
            break;
    }
    EXPECT_GT(steps, 10);
    EXPECT_LT(longestWait, limit) << "steps " << steps << ", one thumbnail " << lone[2] << " ms";
}

TEST_F(PresetsWindowTest, UserPresetsAndFavouritesOutliveTheWindow)
{
    WritePresets(3);
    const QString photo = Photo();
    {
        HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
        HDRPresetsDockWidget* dock = DockOf(window);
        ASSERT_EQ(dock->presetCount(), 3);
        dock->getPreset(1)->m_pFavouriteButton->click();

        CDialogAnswers answers;
        answers.inputText = QStringLiteral("Erste Kopie");
        dock->getPreset(0)->m_pCopyButton->click();
        EXPECT_EQ(answers.offeredInput, QStringLiteral("Look 0 (Kopie)"));
        ASSERT_EQ(dock->presetCount(), 4);
        HDRPresetGroupBox* first = dock->getPreset(3);
        EXPECT_EQ(first->m_pPostProcessing->GetFilePath(), m_folders.userFile(0));
        EXPECT_TRUE(first->m_bUserPreset);
        // The copy is applied and highlighted, and the tile area shows it.
        EXPECT_EQ(window.m_pCurrentPostProcessing, first->m_pPostProcessing);
        EXPECT_TRUE(first->isHighlighted());
        EXPECT_EQ(dock->tileArea()->verticalScrollBar()->value(), dock->tileArea()->verticalScrollBar()->maximum());
        // The source keeps its own time stamp.
        EXPECT_EQ(dock->getPreset(0)->m_pPostProcessing->m_uiTimeStamp, 100u);
        EXPECT_NE(first->m_pPostProcessing->m_uiTimeStamp, 100u);

        answers.inputText = QStringLiteral("Zweite Kopie");
        dock->getPreset(2)->m_pCopyButton->click();
        ASSERT_EQ(dock->presetCount(), 5);
        EXPECT_EQ(dock->getPreset(4)->m_pPostProcessing->GetFilePath(), m_folders.userFile(1));
        // A cancelled name query copies nothing.
        answers.acceptInput = false;
        dock->getPreset(2)->m_pCopyButton->click();
        EXPECT_EQ(dock->presetCount(), 5);
        answers.acceptInput = true;

        // Deleting asks first; "no" keeps it.
        answers.yes = false;
        dock->getPreset(3)->m_pDeleteButton->click();
        EXPECT_EQ(dock->presetCount(), 5);
        answers.yes = true;
        dock->getPreset(3)->m_pDeleteButton->click();
        EXPECT_EQ(answers.boxes, 2);
        ASSERT_EQ(dock->presetCount(), 4);
        EXPECT_FALSE(QFile::exists(m_folders.userFile(0)));
        EXPECT_EQ(dock->createNewPresetFilePath(), m_folders.userFile(2));

        // An edit of a user preset in the main window offers reset and save; save
        // writes it, reset (after its question) goes back to the file.
        HDRPresetGroupBox* second = dock->getPreset(3);
        QTest::mouseClick(second->m_pPreviewLabel, Qt::LeftButton);
        ASSERT_EQ(window.m_pCurrentPostProcessing, second->m_pPostProcessing);
        float& value = second->m_pPostProcessing->m_vOperators[0].vParameters[0].pfValues[0];
        value = 0.123f;
        second->m_pPostProcessing->m_bNeedsRecalc = true;
        window.updateCurrentPostProcessing();
        ASSERT_TRUE(second->m_pSaveButton->isEnabled());
        second->m_pSaveButton->click();
        EXPECT_FALSE(second->m_pSaveButton->isEnabled());
        value = 0.456f;
        second->m_pPostProcessing->m_bNeedsRecalc = true;
        window.updateCurrentPostProcessing();
        const int questions = answers.boxes;
        second->m_pResetButton->click();
        EXPECT_EQ(answers.boxes, questions + 1);
        EXPECT_FLOAT_EQ(second->m_pPostProcessing->m_vOperators[0].vParameters[0].pfValues[0], 0.123f);
        EXPECT_FALSE(second->m_pResetButton->isEnabled());

        // A third copy, renamed, then moved up before the second: the two files
        // exchange their contents.
        answers.inputText = QStringLiteral("Dritte Kopie");
        dock->getPreset(1)->m_pCopyButton->click();
        ASSERT_EQ(dock->presetCount(), 5);
        HDRPresetGroupBox* third = dock->getPreset(4);
        EXPECT_EQ(third->m_pPostProcessing->GetFilePath(), m_folders.userFile(2));
        answers.inputText = QStringLiteral("Umbenannt");
        third->m_pRenameButton->click();
        EXPECT_EQ(third->title(), QStringLiteral("user Umbenannt"));
        third->moveUpClicked();
        EXPECT_EQ(dock->getPreset(3), third);
        EXPECT_EQ(third->m_pPostProcessing->GetFilePath(), m_folders.userFile(1));
    }
    // A new window reads what the first left.
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    HDRPresetsDockWidget* dock = DockOf(window);
    ASSERT_EQ(dock->presetCount(), 5);
    EXPECT_EQ(dock->getPreset(3)->title(), QStringLiteral("user Umbenannt"));
    EXPECT_EQ(dock->getPreset(3)->m_pPostProcessing->m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelGreyscale"));
    CPostProcessing* second = dock->getPreset(4)->m_pPostProcessing;
    EXPECT_EQ(dock->getPreset(4)->title(), QStringLiteral("user Zweite Kopie"));
    EXPECT_EQ(second->GetFilePath(), m_folders.userFile(2));
    EXPECT_EQ(second->m_strCategory, QStringLiteral("user"));
    ASSERT_EQ(second->m_vOperators.size(), 1);
    EXPECT_EQ(second->m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelCenterLight"));
    EXPECT_FLOAT_EQ(second->m_vOperators[0].vParameters[0].pfValues[0], 0.123f);
    EXPECT_TRUE(dock->getPreset(1)->m_pFavouriteButton->isChecked());
    EXPECT_FALSE(dock->getPreset(0)->m_pFavouriteButton->isChecked());
    EXPECT_EQ(dock->filterButton(12)->text(), QStringLiteral("Favouriten: 1"));
    EXPECT_EQ(dock->filterButton(1)->text(), QStringLiteral("Benutzer: 2"));
    EXPECT_EQ(dock->createNewPresetFilePath(), m_folders.userFile(3));
}
