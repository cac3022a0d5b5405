// Combining two presets in the main window: the dialog's lists and tiles, the
// combination as a file (A's entries, then B's; category "user", time stamp 0,
// no search tag), cancelling and confirming with exactly the files they leave.

#include "tests/gui/presets/presets_test_util.h"

#include "gui/kit/info_dock.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/presets/preset_combine_window.h"

#include <QComboBox>

using namespace PresetsTest;

namespace {

// Drives the main window's combine dialog from inside its own modal run. The fixture writes three
// loadable factory presets and one broken one before the window is built. The test then hands a
// callback to the dialog answers, and clicking the combine button runs that callback while the
// dialog is open. What the callback reads is kept in locals and compared after the dialog has
// closed. The fixture's members are built before SetUp writes into their folders.
class CombineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WritePreset(m_folders.factory("a"), "vintage", "Warm", Sepia(0.6f), 10, "Braun");
        WritePreset(m_folders.factory("b"), "lomo", "Grau", Greyscale(), 11);
        WriteText(m_folders.factory("c"), "binary\x01\n"); // fails to load: not offered
        WritePreset(m_folders.factory("d"), "vintage", "Rand", Vignette(0.7f), 12);
    }
    QStringList UserFiles() const
    {
        // Sorted by name, so a whole list can be compared at once: "_tempA.ini" comes before
        // "tavrinpp_vu_000000.ini".
        return QDir(m_folders.user()).entryList({"_temp*.ini", "tavrinpp_*.ini"}, QDir::Files, QDir::Name);
    }
    CPresetFolders m_folders;
    CProgramEnvironment m_program;
    QTemporaryDir m_dir;
};

} // namespace

// Opens the same dialog twice in one window. The cancelled run comes first, so the confirmed one
// also shows that the user number 0 is free again.
TEST_F(CombineTest, CancelLeavesNoFileAndConfirmKeepsTheCombination)
{
    HDRMainWindow window(-1, WritePhoto(m_dir.path() + "/photo.jpg"), QStringLiteral("Debian"));
    HDRPresetsDockWidget* dock = DockOf(window);
    auto* combine = qobject_cast<HDRPresetCombineWindow*>(window.m_pPresetCombineWindow);
    ASSERT_NE(combine, nullptr);
    // The broken file "c" still takes tile 2, which puts "Rand" at tile 3.
    ASSERT_EQ(dock->presetCount(), 4);
    QTest::mouseClick(dock->getPreset(3)->m_pPreviewLabel, Qt::LeftButton); // "Rand" highlighted
    // Set after the click on the tile, so that nothing the click writes to the dock can replace
    // this marker.
    HDRInfoDockWidget::s_pInstance->setText(QStringLiteral("vorher"));
    const QStringList before = UserFiles();

    // While the dialog is open: the lists, the tiles and the three files.
    QStringList itemsA;
    QString infoWhileOpen, resultPath;
    QStringList filesWhileOpen;
    QVector<SPPOperator> resultEntries;
    QString resultCategory, resultName, resultTag;
    // Starts at 1 so that the 0 expected below can only come from the read in the callback.
    uint32_t resultStamp = 1;
    bool sawDialog = false;
    CDialogAnswers answers;
    answers.other = [&](QWidget* modal) {
        // Declines other widgets and any further call, so the body runs once per opening;
        // sawDialog must be reset before the dialog is opened again.
        if (modal != combine || sawDialog)
            return false;
        sawDialog = true;
        for (int i = 0; i < combine->presetComboA()->count(); ++i)
            itemsA << combine->presetComboA()->itemText(i) + "#" + combine->presetComboA()->itemData(i).toString();
        // List position and tile number differ: tile 2 is not offered, so tile 3 is item 2, with 3
        // as its item data.
        EXPECT_EQ(combine->presetComboA()->currentIndex(), 2); // the highlighted tile
        EXPECT_EQ(combine->presetComboB()->currentIndex(), 0);
        // The values below are read without returning to the event loop, so the combination has to
        // be rebuilt before this call returns.
        combine->presetComboB()->setCurrentIndex(1); // B = "Grau"
        infoWhileOpen = HDRInfoDockWidget::s_pInstance->getText();
        resultPath = combine->resultPath();
        filesWhileOpen = UserFiles();
        CPostProcessing* result = combine->presetResult()->m_pPostProcessing;
        resultEntries = result->m_vOperators;
        // Read while the dialog is open, because cancelling removes the file.
        QSettings file(resultPath, QSettings::IniFormat);
        resultCategory = file.value("Category").toString();
        resultName = file.value("DisplayName").toString();
        resultTag = file.value("SearchTag").toString();
        resultStamp = file.value("TimeStamp").toUInt();
        EXPECT_FALSE(combine->presetResult()->m_pPreviewLabel->pixmap().isNull());
        // isVisibleTo asks about the button relative to its tile, so the answer does not depend on
        // the tile itself being on screen.
        EXPECT_FALSE(combine->presetA()->m_pCopyButton->isVisibleTo(combine->presetA()));
        combine->cancelButton()->click();
        return true;
    };
    dock->combineButton()->click();
    ASSERT_TRUE(sawDialog);
    EXPECT_EQ(itemsA, (QStringList{"vintage Warm#0", "lomo Grau#1", "vintage Rand#3"}));
    EXPECT_FALSE(infoWhileOpen.contains(QStringLiteral("vorher")));
    EXPECT_EQ(resultPath, m_folders.userFile(0));
    EXPECT_EQ(filesWhileOpen, (QStringList{"_tempA.ini", "_tempB.ini", "tavrinpp_vu_000000.ini"}));
    // One entry from each preset, 1 + 1; the order of the kernels below shows that A runs before
    // B.
    ASSERT_EQ(resultEntries.size(), 2);
    EXPECT_EQ(resultEntries[0].strKernel, QStringLiteral("MP_calcPixelCenterLight"));
    EXPECT_EQ(resultEntries[1].strKernel, QStringLiteral("MP_calcPixelGreyscale"));
    EXPECT_EQ(resultCategory, QStringLiteral("user"));
    EXPECT_EQ(resultName, QStringLiteral("Rand + Grau"));
    EXPECT_EQ(resultStamp, 0u);
    EXPECT_TRUE(resultTag.isEmpty());
    // Cancelled: no file of the dialog stays, the browser is unchanged, the
    // information dock has its text back.
    EXPECT_EQ(UserFiles(), before);
    EXPECT_EQ(dock->presetCount(), 4);
    EXPECT_TRUE(HDRInfoDockWidget::s_pInstance->getText().contains(QStringLiteral("vorher")));

    // Confirmed with A = B: every entry twice, named as typed.
    sawDialog = false;
    answers.inputText = QStringLiteral("Doppelt");
    answers.other = [&](QWidget* modal) {
        if (modal != combine || sawDialog)
            return false;
        sawDialog = true;
        // Item 0 is "Warm" in both lists, whatever the dialog had preselected.
        combine->presetComboA()->setCurrentIndex(0);
        combine->presetComboB()->setCurrentIndex(0);
        // Clicked once this answer has returned, so the name query it opens is answered too.
        QTimer::singleShot(0, combine->confirmButton(), &QPushButton::click);
        return true;
    };
    dock->combineButton()->click();
    ASSERT_TRUE(sawDialog);
    // The offered name joins both display names; the typed one replaces it in the title below.
    EXPECT_EQ(answers.offeredInput, QStringLiteral("Warm + Warm"));
    EXPECT_EQ(UserFiles(), (QStringList{"tavrinpp_vu_000000.ini"}));
    // Must hold before tile 4 is fetched: four tiles from the start plus the new one at the end.
    ASSERT_EQ(dock->presetCount(), 5);
    HDRPresetGroupBox* tile = dock->getPreset(4);
    EXPECT_EQ(tile->m_pPostProcessing->GetFilePath(), m_folders.userFile(0));
    EXPECT_EQ(tile->title(), QStringLiteral("user Doppelt"));
    ASSERT_EQ(tile->m_pPostProcessing->m_vOperators.size(), 2);
    EXPECT_EQ(tile->m_pPostProcessing->m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelSepia"));
    EXPECT_EQ(tile->m_pPostProcessing->m_vOperators[1].strKernel, QStringLiteral("MP_calcPixelSepia"));
    EXPECT_EQ(tile->m_pPostProcessing->m_uiTimeStamp, 0u);
    EXPECT_EQ(window.m_pCurrentPostProcessing, tile->m_pPostProcessing);
    EXPECT_TRUE(tile->isHighlighted());
    // Two openings but a count of 1: the cancelled combination is not counted.
    EXPECT_EQ(window.m_pStatistic->value(QStringLiteral("m_iPresetCreated")), 1);
}
