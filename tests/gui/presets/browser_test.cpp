// The browser on its own: the catalogue and its order, the filter buttons with their
// counts and states, search and search tags, favourites, the numbering of new user
// files, the tile operations and the layout.

#include "tests/gui/presets/presets_test_util.h"

#include <QComboBox>
#include <QGridLayout>
#include <QScrollArea>
#include <QSignalSpy>

using namespace PresetsTest;

namespace {

// Builds a presets dock over temporary factory and user folders and checks its tiles, filter
// buttons and search field. The preset files must be written before the dock is constructed, since
// the dock reads the folders at that point; afterwards the tests act through clicks, text or tile
// methods and compare the titles in order. SetUp registers the operators and starts the engine
// interface first. The host hooks, the result buffers and the engine interface are global, so
// TearDown resets them for the next test.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 2);
    }
    void TearDown() override
    {
        // Drops the hooks a test installed. One of them captures the fixture, which is destroyed
        // right after this, so it must not stay behind.
        PresetsHost() = SPresetsHost();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
    }
    // Three factory presets (two vintage, one lomo), one unreadable factory file and
    // two user presets.
    void WriteCatalogue()
    {
        // Written in the order b, a, c, so a dock that kept the order of creation instead of
        // sorting by file name would be noticed.
        WritePreset(m_folders.factory("b_sepia"), "vintage", "Sepia warm", Sepia(0.8f), 10, "Warm Braun");
        WritePreset(m_folders.factory("a_grey"), "lomo", "Grau", Greyscale(), 11, "Schwarz-Weiss");
        WritePreset(m_folders.factory("c_vignette"), "vintage", "Vignette", Vignette(0.7f), 12);
        // Carries a control character in the name and no operator. It still takes a place in the
        // catalogue, as a tile whose load failed.
        WriteText(m_folders.factory("d_broken"), QByteArray("TimeStamp=1\nDisplayName=x\x01\n"));
        WritePreset(m_folders.userFile(0), "user", "Mein Sepia", Sepia(0.3f), 500);
        WritePreset(m_folders.userFile(3), "user", "Mein Grau", Greyscale(), 501, "Schwarz");
    }
    // Reads the tile's own m_bVisible flag instead of QWidget::isVisible, which would be false for
    // every tile of a dock that is not on screen.
    QStringList Titles(const HDRPresetsDockWidget& dock, bool visibleOnly)
    {
        QStringList out;
        for (HDRPresetGroupBox* tile : dock.presets())
            if (!visibleOnly || tile->m_bVisible)
                out << tile->title();
        return out;
    }
    CPresetFolders m_folders;
    // Collects the counter keys passed to the countUsage hook, in the order of the calls.
    QStringList m_counted;
};

} // namespace

TEST_F(BrowserTest, CatalogueInOrderWithCountsAndButtonStates)
{
    WriteCatalogue();
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    EXPECT_EQ(g_pPresetsDock, &dock);
    // Asserted, because the indexes used below need all six tiles.
    ASSERT_EQ(dock.presetCount(), 6);
    // Factory files by name, then the user's files by name.
    EXPECT_EQ(Titles(dock, false), (QStringList{"lomo Grau", "vintage Sepia warm", "vintage Vignette", "", "user Mein Sepia",
                                                "user Mein Grau"}));
    EXPECT_TRUE(dock.getPreset(3)->m_bLoadFailed);
    EXPECT_FALSE(dock.getPreset(3)->m_bVisible); // never shown
    EXPECT_TRUE(dock.getPreset(4)->m_bUserPreset);
    EXPECT_FALSE(dock.getPreset(0)->m_bUserPreset);
    // User presets show rename, save and delete; factory presets do not.
    EXPECT_FALSE(dock.getPreset(0)->m_pDeleteButton->isVisibleTo(dock.getPreset(0)));
    // isVisibleTo asks whether the button would show if its tile did. The dock is never shown
    // here, so isVisible would be false for each button.
    EXPECT_TRUE(dock.getPreset(4)->m_pDeleteButton->isVisibleTo(dock.getPreset(4)));
    EXPECT_FALSE(dock.getPreset(4)->m_pUpButton->isVisibleTo(dock.getPreset(4)));

    ASSERT_EQ(dock.filterButtonCount(), 13);
    EXPECT_EQ(dock.favouritesButtonIndex(), 12);
    // The total is 2 vintage + 1 lomo + 2 user = 5; the unreadable file has a tile but is not
    // counted. A filter with nothing to show loses its number and is disabled.
    const struct {
        int index;
        const char* text;
        bool enabled;
    } expected[] = {{0, "Alle: 5", true},        {1, "Benutzer: 2", true},   {2, "Nassplatte", false},
                    {4, "Vintage: 2", true},     {9, "Lomografie: 1", true}, {11, "Freestyle", false},
                    {12, "Favouriten", false}};
    for (const auto& e : expected) {
        EXPECT_EQ(dock.filterButton(e.index)->text(), QString::fromUtf8(e.text)) << e.index;
        EXPECT_EQ(dock.filterButton(e.index)->isEnabled(), e.enabled) << e.index;
    }
    EXPECT_TRUE(dock.filterButton(0)->isChecked());
    EXPECT_EQ(dock.filterButton(12)->width(), 254);
    // At start "Alle" shows every loadable tile.
    EXPECT_EQ(Titles(dock, true).size(), 5);
}

TEST_F(BrowserTest, FilterButtonsActAsOneGroupAndSelectTheFirstVisibleTile)
{
    WriteCatalogue();
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    // The string form of SIGNAL is resolved at run time, so the text must match the signal's
    // signature.
    QSignalSpy applied(&dock, SIGNAL(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*)));
    dock.getPreset(0)->setHighlighted(true); // lomo, filtered out below
    dock.filterButton(4)->click();           // vintage
    EXPECT_FALSE(dock.filterButton(0)->isChecked());
    EXPECT_TRUE(dock.filterButton(4)->isChecked());
    EXPECT_EQ(Titles(dock, true), (QStringList{"vintage Sepia warm", "vintage Vignette"}));
    // The highlighted lomo tile was filtered out, so the first visible tile takes over and is
    // applied exactly once.
    ASSERT_EQ(applied.count(), 1);
    // Argument 1 of the signal is the tile; argument 0 is its post-processing.
    EXPECT_EQ(applied.at(0).at(1).value<HDRPresetGroupBox*>(), dock.getPreset(1));
    EXPECT_TRUE(dock.getPreset(1)->isHighlighted());
    EXPECT_FALSE(dock.getPreset(0)->isHighlighted());
    // The highlighted tile stays visible under "Alle": nothing is applied again.
    dock.filterButton(0)->click();
    EXPECT_EQ(applied.count(), 1);
    // The user filter shows exactly the user presets.
    dock.filterButton(1)->click();
    EXPECT_EQ(Titles(dock, true), (QStringList{"user Mein Sepia", "user Mein Grau"}));
    // The highlighted vintage tile is hidden by the user filter, so the selection moves on and a
    // second preset is applied.
    EXPECT_EQ(applied.count(), 2);
}

TEST_F(BrowserTest, SearchMatchesNameCategoryAndTagAndNeverAppliesByItself)
{
    WriteCatalogue();
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    QSignalSpy applied(&dock, SIGNAL(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*)));
    dock.filterButton(9)->click(); // lomo
    // Taken after the click, which may apply a preset itself; only what typing adds matters.
    const int before = applied.count();
    // Typing switches to "Alle" without applying a preset.
    QTest::keyClicks(dock.searchField(), QStringLiteral("SEPIA"));
    EXPECT_TRUE(dock.filterButton(0)->isChecked());
    EXPECT_EQ(applied.count(), before);
    // Upper case input finds both titles, so the search ignores case. The user tile appears
    // because the lomo filter no longer limits the list.
    EXPECT_EQ(Titles(dock, true), (QStringList{"vintage Sepia warm", "user Mein Sepia"}));
    // The category part of the title matches too, and the translated search tag.
    const struct {
        const char* text;
        QStringList titles;
    } cases[] = {{"vintage", {"vintage Sepia warm", "vintage Vignette"}},
                 {"braun", {"vintage Sepia warm"}},
                 {"schwarz", {"lomo Grau", "user Mein Grau"}},
                 {"", {"lomo Grau", "vintage Sepia warm", "vintage Vignette", "user Mein Sepia", "user Mein Grau"}},
                 {"nichts", {}}};
    for (const auto& c : cases) {
        dock.searchField()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(Titles(dock, true), c.titles) << c.text;
    }
    // A category click clears the search.
    dock.searchField()->setText(QStringLiteral("Grau"));
    dock.filterButton(4)->click();
    EXPECT_TRUE(dock.searchField()->text().isEmpty());
    // Entry 1 is the neutral one that goes with an empty search field; entry 0 goes with free
    // text.
    EXPECT_EQ(dock.searchTagComboBox()->currentIndex(), 1);
}

TEST_F(BrowserTest, SearchTagsListWholeTagsAndTheirWords)
{
    WriteCatalogue();
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    // The two empty strings belong to the fixed entries at the top of the combo. After them come
    // the tags in tile order, each whole and then split at hyphen or blank: 2 + 3 + 3 = 8. The
    // last user preset has the tag "Schwarz", which is listed already and is not added again.
    EXPECT_EQ(dock.searchTags(),
              (QStringList{"", "", "Schwarz-Weiss", "Schwarz", "Weiss", "Warm Braun", "Warm", "Braun"}));
    QComboBox* combo = dock.searchTagComboBox();
    EXPECT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->currentIndex(), 1);
    // Choosing an entry writes its tag into the search field, and that filters the tiles.
    combo->setCurrentIndex(2); // "Schwarz-Weiss"
    EXPECT_EQ(dock.searchField()->text(), QStringLiteral("Schwarz-Weiss"));
    // The other grey preset is tagged only "Schwarz", which does not contain the longer search
    // text.
    EXPECT_EQ(Titles(dock, true), (QStringList{"lomo Grau"}));
    // A free text selects "SearchTag Benutzer", a listed word its entry.
    dock.searchField()->setText(QStringLiteral("Gra"));
    // "Gra" is part of two titles, but the combo compares with whole list entries and so falls
    // back to entry 0.
    EXPECT_EQ(combo->currentIndex(), 0);
    dock.searchField()->setText(QStringLiteral("Braun"));
    EXPECT_EQ(combo->currentIndex(), 7);
    combo->setCurrentIndex(1);
    EXPECT_TRUE(dock.searchField()->text().isEmpty());
}

TEST_F(BrowserTest, ALinkToAFileOutsideItsFolderIsNoPreset)
{
    WritePreset(m_folders.factory("a"), "vintage", "A", Sepia(0.5f));
    QTemporaryDir outside;
    WritePreset(outside.path() + "/elsewhere.ini", "user", "Fremd", Sepia(0.5f));
    // Asserted, because without the link the file would be absent anyway and the test would prove
    // nothing.
    ASSERT_TRUE(QFile::link(outside.path() + "/elsewhere.ini", m_folders.userFile(0)));
    WritePreset(m_folders.user() + "own.ini", "user", "Eigen", Sepia(0.5f));
    // This link leads to a file in the same folder and is accepted. "Eigen" is listed once
    // although the folder holds both the file and the link.
    ASSERT_TRUE(QFile::link(m_folders.user() + "own.ini", m_folders.userFile(1)));
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    EXPECT_EQ(Titles(dock, false), (QStringList{"vintage A", "user Eigen"}));
}

TEST_F(BrowserTest, NewUserFilesAreNumberedAfterTheLastName)
{
    WritePreset(m_folders.factory("a"), "vintage", "A", Sepia(0.5f));
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    const QString user = m_folders.user();
    // With no user file the numbering starts at 0.
    EXPECT_EQ(dock.createNewPresetFilePath(), user + "tavrinpp_vu_000000.ini");
    WriteText(user + "tavrinpp_vu_000002.ini", "x\n");
    WriteText(user + "tavrinpp_vu_000007.ini", "x\n");
    // The last name in order carries 7, so the next is 8.
    EXPECT_EQ(dock.createNewPresetFilePath(), user + "tavrinpp_vu_000008.ini"); // lower free numbers stay free
    WriteText(user + "tavrinpp_vu_copy.ini", "x\n");
    // "copy" sorts after the digits and is now the last name. It counts as 0, which gives 0 + 1 =
    // 1, although 7 is in use.
    EXPECT_EQ(dock.createNewPresetFilePath(), user + "tavrinpp_vu_000001.ini"); // last name is not a number
    EXPECT_FALSE(QFile::exists(user + "tavrinpp_vu_000001.ini"));               // only named, never created
}

TEST_F(BrowserTest, FavouritesKeepTheirCaseRules)
{
    const QString path = QStringLiteral("/x/Settings/tavrinpp_v2_a.ini");
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(path)); // no list yet
    HDRPresetGroupBox::setFavourite(true, path);
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(path.toLower()));
    // The check for an existing entry ignores case, so no second line is added and the first
    // spelling stays in the file.
    HDRPresetGroupBox::setFavourite(true, path.toUpper()); // listed already, whatever the case
    EXPECT_EQ(ReadText(HDRPresetGroupBox::favouritesPath()), path + "\n");
    // Removal compares case too, so the lower-case path matches no line and the entry remains.
    HDRPresetGroupBox::setFavourite(false, path.toLower()); // removal matches exactly
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(path));
    HDRPresetGroupBox::setFavourite(false, path);
    // Qt treats a null and an empty QString as equal, so this holds for an emptied file.
    EXPECT_EQ(ReadText(HDRPresetGroupBox::favouritesPath()), QString());
}

TEST_F(BrowserTest, FavouriteButtonFiltersTheFavourites)
{
    WriteCatalogue();
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    HDRPresetGroupBox* tile = dock.getPreset(2);
    tile->m_pFavouriteButton->click();
    // The favourite is remembered by the preset's file path, not by its title or position.
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFilePath()));
    Kit::QPushButton* favourites = dock.filterButton(12);
    EXPECT_TRUE(favourites->isEnabled());
    EXPECT_EQ(favourites->text(), QStringLiteral("Favouriten: 1"));
    favourites->click();
    EXPECT_EQ(Titles(dock, true), (QStringList{"vintage Vignette"}));
    // Taking the last favourite away while the filter shows them goes back to "Alle".
    tile->m_pFavouriteButton->click();
    // The count has dropped to 0, so the button is disabled like any empty filter and cannot stay
    // the active one.
    EXPECT_FALSE(favourites->isEnabled());
    EXPECT_TRUE(dock.filterButton(0)->isChecked());
    EXPECT_EQ(Titles(dock, true).size(), 5);
}

TEST_F(BrowserTest, MovingSwapsWithTheImmediateNeighbourAndItsFile)
{
    WritePreset(m_folders.factory("a"), "vintage", "A", Sepia(0.5f), 1);
    WritePreset(m_folders.factory("b"), "lomo", "B", Greyscale(), 2);
    WritePreset(m_folders.factory("c"), "vintage", "C", Vignette(0.6f), 3);
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    // Move state: an earlier or later tile of the same category.
    EXPECT_FALSE(dock.getPreset(0)->m_pUpButton->isEnabled());
    // A can go down because C, further on, is vintage as well; B between them does not prevent it.
    EXPECT_TRUE(dock.getPreset(0)->m_pDownButton->isEnabled());
    // B is the only lomo preset, so no direction is open to it.
    EXPECT_FALSE(dock.getPreset(1)->m_pUpButton->isEnabled());
    EXPECT_TRUE(dock.getPreset(2)->m_pUpButton->isEnabled());
    HDRPresetGroupBox* c = dock.getPreset(2);
    HDRPresetGroupBox* b = dock.getPreset(1);
    c->moveUpClicked(); // swaps with B although B is lomo
    EXPECT_EQ(dock.getPreset(1), c);
    EXPECT_EQ(dock.getPreset(2), b);
    // The files keep their order; the contents swap.
    EXPECT_EQ(c->m_pPostProcessing->GetFilePath(), m_folders.factory("b"));
    // A fresh object reads the file from disk, which shows that the swap was saved and not only
    // made in memory.
    CPostProcessing read;
    read.SetFilePath(m_folders.factory("b"));
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.m_strDisplayName, QStringLiteral("C"));
    // The lomo tile has no other lomo tile: it does not move.
    b->moveDownClicked();
    EXPECT_EQ(dock.getPreset(2), b);
}

TEST_F(BrowserTest, FloatingDockShowsColumnsDockedOneTileARow)
{
    for (int i = 0; i < 5; ++i)
        WritePreset(m_folders.factory(QString::number(i)), "vintage", QStringLiteral("P%1").arg(i), Sepia(0.5f));
    QMainWindow window;
    // The main window is the parent and deletes the dock, so there is no delete here.
    auto* dock = new HDRPresetsDockWidget(QStringLiteral("Voreinstellungen"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(1200, 900);
    window.show();
    // The columns depend on real widget sizes, so the window has to be on screen before they are
    // read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* grid = qobject_cast<QGridLayout*>(dock->tileArea()->widget()->layout());
    ASSERT_NE(grid, nullptr);
    // Gives the grid column of tile i. The row and the spans are fetched only because
    // getItemPosition requires them.
    const auto column = [&](int i) {
        int row = 0, col = 0, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(dock->getPreset(i)), &row, &col, &rs, &cs);
        return col;
    };
    // The second tile is in column 0 as well, so it starts a new row.
    EXPECT_EQ(column(1), 0);
    EXPECT_EQ(dock->width(), 282);
    dock->setFloating(true);
    dock->show();
    // One column takes a tile's width plus 8 pixels. Three of them and 5 spare pixels leave no
    // room for a fourth, so tiles 0, 1 and 2 fill the first row and tile 3 wraps to column 0.
    const int pitch = dock->getPreset(0)->width() + 8;
    dock->resize(3 * pitch + 5, 800);
    // Lets pending layout and resize events run before the positions are read.
    QApplication::processEvents();
    EXPECT_EQ(column(1), 1);
    EXPECT_EQ(column(2), 2);
    EXPECT_EQ(column(3), 0);
}

TEST_F(BrowserTest, NoFactoryPresetEndsTheProgramWithItsMessage)
{
    // This style starts the test program anew for the child process instead of only forking, which
    // matters once threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the exit does not end the test run. The timer must
    // be started before the dock is built, because the constructor waits in the message box. The
    // pattern is matched against the error output, and its dot stands for any character, here the
    // bar printed between title and text.
    EXPECT_EXIT(
        {
            // The question box is answered as a user would; its text goes to the
            // error output for the check.
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [] {
                // Before the box is open there is no modal widget; the cast then gives null and
                // the next tick, 10 ms later, tries again.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    std::fprintf(stderr, "%s|%s\n", box->windowTitle().toUtf8().constData(),
                                 box->text().toUtf8().constData());
                    box->accept();
                }
            });
            answer.start(10);
            HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
        },
        ::testing::ExitedWithCode(255), "Critical error.No post-processing presets found");
}

TEST_F(BrowserTest, WithoutSafetyQueriesResetAndDeleteAskNothing)
{
    WriteCatalogue();
    PresetsHost().safetyQueries = [] { return false; };
    // Captures the fixture, which is why TearDown replaces the host.
    PresetsHost().countUsage = [this](const QString& key) { m_counted << key; };
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"), nullptr);
    CDialogAnswers answers;
    HDRPresetGroupBox* user = dock.getPreset(5);
    // Empties the preset in memory only, so the operator found after the reset must come from the
    // file.
    user->m_pPostProcessing->m_vOperators.clear();
    // The change was made past the user interface, so the button has to be enabled by hand.
    user->setResetEnabled(true);
    user->m_pResetButton->click();
    EXPECT_EQ(user->m_pPostProcessing->m_vOperators.size(), 1); // back from its file
    user->m_pDeleteButton->click();
    // Covers the reset and the deletion together: neither opened a box.
    EXPECT_EQ(answers.boxes, 0);
    // From here the checks go through the dock and the file system, no longer through the deleted
    // tile.
    EXPECT_EQ(dock.presetCount(), 5);
    EXPECT_FALSE(QFile::exists(m_folders.userFile(3)));
    // The reset leaves no entry; only the deletion is counted.
    EXPECT_EQ(m_counted, QStringList{"m_iPresetDeleted"});
}
