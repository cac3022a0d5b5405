// The browser's group in a project: selection, scroll positions and filter buttons,
// and the changed presets in the data folder, matched on reading by time stamp (user
// presets) or file name (factory presets).

#include "tests/gui/presets/presets_test_util.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <cmath>

using namespace PresetsTest;

namespace {

class ProjectStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i)
            WritePreset(m_folders.factory(QString::asprintf("%02d", i)), i % 2 ? "lomo" : "vintage",
                        QStringLiteral("F%1").arg(i), Sepia(0.1f * float(i + 1)), uint32_t(i));
        WritePreset(m_folders.userFile(4), "user", "U4", Greyscale(), 4444);
        WritePreset(m_folders.userFile(5), "user", "U5", Greyscale(), 5555);
        QDir().mkpath(data());
    }
    QString data() const { return m_dir.path() + "/project.tavrindata/"; }
    QString projectFile() const { return m_dir.path() + "/project.tavrinProject"; }
    CPresetFolders m_folders;
    CProgramEnvironment m_program;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ProjectStateTest, ChangedPresetsAndTheDockStateComeBackFromTheProject)
{
    HDRMainWindow window(-1, WritePhoto(m_dir.path() + "/photo.jpg"), QStringLiteral("Debian"));
    window.resize(1280, 720);
    window.show();
    HDRPresetsDockWidget* dock = DockOf(window);
    ASSERT_EQ(dock->presetCount(), 8);
    // The user edits factory preset 2 and user preset U5 through the main window.
    for (int index : {2, 7}) {
        QTest::mouseClick(dock->getPreset(index)->m_pPreviewLabel, Qt::LeftButton);
        CPostProcessing* chain = window.m_pCurrentPostProcessing;
        ASSERT_EQ(chain, dock->getPreset(index)->m_pPostProcessing);
        chain->m_vOperators[0].vParameters[0].pfValues[0] = 0.987f;
        chain->m_bNeedsRecalc = true;
        window.updateCurrentPostProcessing();
        EXPECT_TRUE(dock->getPreset(index)->isResetEnabled());
        EXPECT_TRUE(dock->getPreset(index)->m_pSaveButton->isEnabled());
    }
    QTest::mouseClick(dock->getPreset(3)->m_pPreviewLabel, Qt::LeftButton);
    dock->filterButton(9)->click(); // lomo
    WriteText(data() + "tavrinpp_vu_000099.ini", "old\n"); // a copy of an earlier save
    {
        QSettings project(projectFile(), QSettings::IniFormat);
        dock->SaveProject(&project, data());
        EXPECT_EQ(project.value("PresetsDock/Selected").toInt(), 3);
        EXPECT_TRUE(project.value("Filter/Button9").toBool());
        EXPECT_FALSE(project.value("Filter/Button0").toBool());
    }
    EXPECT_EQ(QDir(data()).entryList(QDir::Files, QDir::Name),
              (QStringList{"tavrinpp_v2_02.ini", "tavrinpp_vu_000005.ini"}));
    // The preset files themselves are unchanged.
    CPostProcessing own;
    own.SetFilePath(m_folders.factory("02"));
    ASSERT_TRUE(own.Load());
    EXPECT_GT(std::fabs(own.m_vOperators[0].vParameters[0].pfValues[0] - 0.987f), 0.01f);

    // Another program run: the user files were renumbered meanwhile, U5 is now 000001.
    QFile::rename(m_folders.userFile(5), m_folders.userFile(1));
    QFile::rename(m_folders.userFile(4), m_folders.userFile(0));
    HDRPresetsDockWidget other(QStringLiteral("Voreinstellungen"), nullptr);
    ASSERT_EQ(other.presetCount(), 8);
    {
        QSettings project(projectFile(), QSettings::IniFormat);
        project.setValue("PresetsDock/ScrollVerPos", 120);
        other.LoadProject(&project, data());
    }
    EXPECT_NEAR(other.getPreset(2)->m_pPostProcessing->m_vOperators[0].vParameters[0].pfValues[0], 0.987f, 1e-6f);
    EXPECT_TRUE(other.getPreset(2)->isResetEnabled());
    EXPECT_EQ(other.getPreset(7)->m_pPostProcessing->GetFilePath(), m_folders.userFile(1)); // its own file stays
    EXPECT_NEAR(other.getPreset(7)->m_pPostProcessing->m_vOperators[0].vParameters[0].pfValues[0], 0.987f, 1e-6f);
    EXPECT_FALSE(other.getPreset(6)->isResetEnabled());
    EXPECT_FALSE(other.getPreset(4)->isResetEnabled());
    EXPECT_TRUE(other.getPreset(3)->m_bCalculated);
    EXPECT_FALSE(other.getPreset(3)->isHighlighted()); // until the next refresh
    EXPECT_TRUE(other.filterButton(9)->isChecked());
    EXPECT_FALSE(other.filterButton(0)->isChecked());

    // The refresh highlights and applies the stored tile and scrolls as stored, once.
    other.resize(282, 400);
    QSignalSpy applied(&other, SIGNAL(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*, bool)));
    other.refreshPreviews(true);
    EXPECT_TRUE(other.getPreset(3)->isHighlighted());
    ASSERT_EQ(applied.count(), 2);
    EXPECT_EQ(applied.at(0).at(1).value<HDRPresetGroupBox*>(), other.getPreset(3));
    EXPECT_TRUE(applied.at(0).at(2).toBool());
    EXPECT_FALSE(applied.at(1).at(2).toBool());
    other.stopPreviewRendering();
}

TEST_F(ProjectStateTest, MissingKeysUnmatchedFilesAndALostFavouritesFilter)
{
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    // A user copy whose time stamp matches no tile is ignored; a factory copy whose
    // name matches none too.
    WritePreset(data() + "tavrinpp_vu_000000.ini", "user", "Fremd", Vignette(0.9f), 12345);
    WritePreset(data() + "tavrinpp_v2_zz.ini", "vintage", "Fremd", Vignette(0.9f), 1);
    WriteText(data() + "tavrinpp_vu_000001.ini", QByteArray(64, '\x01')); // not a preset at all
    {
        QSettings project(projectFile(), QSettings::IniFormat);
        project.setValue("Filter/Button12", true); // favourites, but there are none
        project.setValue("Filter/Button1", true);
        dock.LoadProject(&project, data());
    }
    for (HDRPresetGroupBox* tile : dock.presets())
        EXPECT_FALSE(tile->isResetEnabled());
    EXPECT_TRUE(dock.getPreset(0)->m_bCalculated); // no key: the first tile
    EXPECT_TRUE(dock.filterButton(0)->isChecked());
    EXPECT_FALSE(dock.filterButton(1)->isChecked());
    EXPECT_FALSE(dock.filterButton(12)->isChecked());

    // The favourites filter falls back to "Alle" when the selected tile is no favourite.
    HDRPresetGroupBox::setFavourite(true, dock.getPreset(1)->m_pPostProcessing->GetFilePath());
    {
        QSettings project(projectFile(), QSettings::IniFormat);
        project.clear();
        project.setValue("PresetsDock/Selected", 2);
        project.setValue("Filter/Button12", true);
        dock.LoadProject(&project, data());
    }
    EXPECT_FALSE(dock.filterButton(12)->isChecked());
    EXPECT_TRUE(dock.filterButton(0)->isChecked());
}
