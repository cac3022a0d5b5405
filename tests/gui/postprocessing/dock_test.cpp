// The dock on its own with the offscreen platform: catalogue picks, chain editing,
// parameter edits that re-run the chain, filtering and a rendering of the dock.

#include "gui/postprocessing/post_processing_dock.h"

#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/position_picker.h"
#include "engine/core/mp_kernels.h"
#include "tests/chain/chain_test_util.h"
#include "tests/gui/postprocessing/list_menu.h"
#include "gui/kit/collapsible.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Gives the first row whose text equals the name, or null when there is none. Hidden rows are
// found as well, because findItems searches the whole list. The names used by the tests are the
// German display texts, so a renamed effect shows up here as a null item.
QListWidgetItem* catalogueItem(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Double-clicks an item as the user does (the list must be on screen).
void doubleClick(QListWidget* list, QListWidgetItem* item)
{
    // Scroll first: visualItemRect is in viewport coordinates, so a rectangle taken before
    // scrolling would point at the wrong place. The events go to the viewport because that is the
    // widget on which an item view receives the mouse.
    list->scrollToItem(item);
    const QPoint p = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
}

// Binds a fresh dock to an empty chain for each test and stands in for the receiver of its update
// signal. Tests change the chain through the dock or directly, then read chain, widgets and
// counters. Both counters run on from the start of the test, so a test that wants the cost of one
// step sets them to zero just before it.
class DockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // There is no parent to delete the dock, so TearDown does it. The show() call matters for
        // the tests that send real mouse events or ask isVisible().
        dock = PP_CreatePostProcessingDock(nullptr);
        dock->resize(300, 1400);
        dock->show();
        dock->setCurrentPostProcessing(&chain);
        // Questions are answered by the test, never by a modal box.
        dock->host().ask = [this](const QString& title, const QString&) {
            questions.append(title);
            return answer;
        };
        // Connected after the chain is bound, so a signal sent by the binding itself would not be
        // counted. The handler counts every signal in updates, but in recalcs only those that
        // arrive with m_bNeedsRecalc set. It then clears the flag; otherwise one request would be
        // counted again with each later signal.
        QObject::connect(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, [this] {
            ++updates;
            if (chain.m_bNeedsRecalc)
                ++recalcs;
            chain.m_bNeedsRecalc = false;
        });
    }
    // Runs before the fixture's members are destroyed, so the dock goes while the chain it points
    // to still exists.
    void TearDown() override { delete dock; }
    // Chooses the command with the given text from the chain list's menu over row r.
    void chainCommand(int r, const QString& text)
    {
        // The menu is filled afresh for the row, as the chain's content decides what it refers to.
        // The action is triggered directly without opening the menu, and its work is done before
        // the local menu is destroyed. A text that matches no action is a non-fatal failure, so
        // the test goes on with an unchanged chain.
        QMenu menu;
        dock->chainList()->fillContextMenu(menu, dock->chainList()->item(r));
        for (QAction* a : menu.actions())
            if (a->text() == text)
                return a->trigger();
        ADD_FAILURE() << "no " << text.toStdString() << " over row " << r;
    }
    HDRPostProcessingDockWidget* dock = nullptr;
    CPostProcessing chain;
    int updates = 0;
    int recalcs = 0;
    QStringList questions;
    bool answer = true;
};

// Runs a chain over a picture, with the same size for source and output, and returns the result as
// its own vector. InitBuffer is called on the class and resultPicture gets no chain, so the
// buffers belong to no single chain: take the result of one run before starting the next. A failed
// InitBuffer is reported but does not stop the run.
std::vector<RGB48> runChain(CPostProcessing& c, const std::vector<RGB48>& source, int w, int h)
{
    EXPECT_TRUE(CPostProcessing::InitBuffer(source.data(), QSize(w, h), QSize(w, h), false));
    c.Process(w, h, false);
    return resultPicture(false);
}

// Global because a Qt message handler is a plain function pointer and cannot capture anything.
// Whoever installs the handler has to clear the list first.
QStringList g_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Keeps warnings and worse. The text exception is for lines the offscreen platform plugin
    // prints about window functions it lacks, which say nothing about the pages.
    if (type != QtDebugMsg && type != QtInfoMsg && !text.contains(QLatin1String("This plugin does not support")))
        g_warnings.append(text);
}

} // namespace

TEST(DockPages, EveryParameterPageBuildsWithoutAWarning)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    auto* dock = PP_CreatePostProcessingDock(nullptr);
    dock->show();
    for (int n = 0; n < dock->parameterStack()->count(); ++n) {
        // Each page is made current and given a round of events, so that warnings raised only
        // during layout or painting are caught too, not just those from construction.
        dock->parameterStack()->setCurrentIndex(n);
        QApplication::processEvents();
    }
    // Deleted while the collecting handler is still installed, so warnings from the destructor
    // count as well. The last check of the test relies on this deletion having reset the global
    // dock pointer.
    delete dock;
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g_pPostProcessingDock, nullptr);
}

// Every slider of every page, German and English: its caption, number, unit and end
// texts lie side by side or one below the other, never over each other, and each
// text has the room it needs.
TEST(DockPages, SliderTextsNeitherOverlapNorGetCutInEitherLanguage)
{
    for (const char* language : {"de_DE", "en_GB"}) {
        // A new translator for each language, installed before the dock is built so that texts set
        // during construction are already translated. A translation file that cannot be loaded
        // ends the test here, before anything is installed.
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + QLatin1String(language),
                                    (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
        QCoreApplication::installTranslator(&translator);
        auto* dock = PP_CreatePostProcessingDock(nullptr);
        dock->resize(300, 900);
        dock->show();
        // Faults are gathered and reported together at the end of a language, so one run lists
        // every text that needs attention instead of stopping at the first.
        QStringList faults;
        for (int n = 0; n < dock->parameterStack()->count(); ++n) {
            dock->parameterStack()->setCurrentIndex(n);
            // isVisible() is true only if all parents are shown too. With the stack hidden, every
            // slider below would be skipped and the page would pass without being measured.
            dock->parameterStack()->show();
            QApplication::processEvents();
            for (HDRSlider* slider : dock->operatorWidgets(n).m_vSliders) {
                if (!slider->isVisible())
                    continue;
                QList<QWidget*> parts;
                // Direct children only: a spin box contains a line edit of its own, which
                // naturally lies over it and would be reported as an overlap if the search went
                // deeper.
                for (QWidget* child : slider->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (child->isVisible() && (qobject_cast<QLabel*>(child) || qobject_cast<QSpinBox*>(child)))
                        parts.append(child);
                const QString where = dock->parameterPage(n)->title() + QStringLiteral(" / ") + slider->getName();
                for (int i = 0; i < parts.size(); ++i) {
                    // Compares the pixel width of the text with that of the label: a text of 40
                    // pixels in a label of 38 is reported as cut, one of exactly 38 is not.
                    if (auto* label = qobject_cast<QLabel*>(parts[i]))
                        if (label->fontMetrics().horizontalAdvance(label->text()) > label->width())
                            faults << where + QStringLiteral(": \"") + label->text() + QStringLiteral("\" cut");
                    if (!slider->rect().contains(parts[i]->geometry()))
                        faults << where + QStringLiteral(": a part lies outside the slider");
                    // Starting at i + 1 tests each pair once and never a part with itself; four
                    // parts give six pairs. Parts that merely touch are fine: one covering columns
                    // 0 to 49 does not intersect one that begins at column 50.
                    for (int j = i + 1; j < parts.size(); ++j)
                        if (parts[i]->geometry().intersects(parts[j]->geometry()))
                            faults << where + QStringLiteral(": parts overlap");
                }
            }
        }
        // The dock goes before its translator is removed, since the removal sends a language
        // change to the widgets that still exist.
        delete dock;
        QCoreApplication::removeTranslator(&translator);
        EXPECT_TRUE(faults.isEmpty()) << language << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(DockTest, MovingARowReordersTheChain)
{
    for (const QString& name : {QStringLiteral("Schärfen"), QStringLiteral("Farbbalance"), QStringLiteral("Posterize")})
        dock->addNewOperator(catalogueItem(dock->postProcessList(), name));
    // The three additions have sent their own signals, so the count starts anew for the move.
    updates = 0;
    // The first row to the end of the list.
    chainCommand(0, QStringLiteral("zum Listenende"));
    ASSERT_EQ(chain.m_vOperators.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chain.m_vOperators[i].strName, dock->chainList()->item(i)->text()) << i;
    // Moving row 0 of Schärfen, Farbbalance, Posterize to the end gives Farbbalance, Posterize,
    // Schärfen, so the sharpening kernel must now be at index 2.
    EXPECT_EQ(chain.m_vOperators[2].strKernel, QStringLiteral("MP_calcPixelSharpen"));
    EXPECT_EQ(updates, 1);
    // Moving an inactive entry does not re-run.
    dock->chainList()->item(0)->setCheckState(Qt::Unchecked);
    // Unchecking an active entry asks for a re-run of its own, so the counter is reset after it
    // and sees only the move. Farbbalance goes from row 0 to row 2 and must take its inactive
    // state along, in the chain as well as in the list.
    updates = 0;
    chainCommand(0, QStringLiteral("zum Listenende"));
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(chain.m_vOperators[2].bActive);
    EXPECT_EQ(dock->chainList()->item(2)->checkState(), Qt::Unchecked);
}

TEST_F(DockTest, ConstructionFillsListsPagesAndTitles)
{
    EXPECT_EQ(g_pPostProcessingDock, dock);
    EXPECT_EQ(dock->tonemappingList()->count(), 9);
    EXPECT_EQ(dock->postProcessList()->count(), 59);
    // One page for each definition: 9 tonemappers and 59 effects make 68.
    EXPECT_EQ(dock->parameterStack()->count(), 68);
    EXPECT_EQ(dock->tonemappingTitle(), QStringLiteral("Tonemapping (9)"));
    EXPECT_EQ(dock->filterTitle(), QStringLiteral("Post-Processing Filter (59/59)"));
    EXPECT_EQ(dock->chainTitle(), QStringLiteral("gewählte Filter (0/0)"));
    // The height of an empty list: 17 pixels for one spare row plus 2, the same rule that
    // ChainListHeightFollowsTheRows checks with entries.
    EXPECT_EQ(dock->chainList()->height(), 19);
    // Effect list: types in first-use order, names sorted inside a type.
    EXPECT_EQ(dock->postProcessList()->item(0)->text(), QStringLiteral("Dither (Floyd Steinberg)"));
    // The lookup has to accept a kernel name written all in lower case.
    EXPECT_TRUE(dock->isKernelAvailable(QStringLiteral("mp_calcpixeltmfattal")));
    EXPECT_FALSE(dock->isKernelAvailable(QStringLiteral("MP_calcPixelNegative")));
    // Every page: one widget per control element, the blend combo with 43 modes.
    for (int n = 0; n < 68; ++n) {
        // Pages and catalogue definitions share one index; n stands for the same operator in both.
        // The expected number of sliders is counted from the definition, so a new slider control
        // needs no change here.
        const SPPOperatorWidgets& w = dock->operatorWidgets(n);
        const SPPDefinition& d = dock->catalogue().definitions()[n];
        int sliders = 0;
        for (const SPPControlDef& c : d.vControls)
            sliders += c.eKind == EPPControlKind::Slider;
        EXPECT_EQ(w.m_vSliders.size(), sliders);
        ASSERT_EQ(w.m_vBlendCombos.size(), 1);
        // The combo has 52 rows for 43 modes, so a row number must not be taken for a mode number.
        // Code that wants a mode looks it up with findData.
        EXPECT_EQ(w.m_vBlendCombos[0]->count(), 43 + 9);
        EXPECT_EQ(w.m_vGeometryPickers.size(), 1);
        EXPECT_EQ(dock->parameterPage(n)->title(), d.entry.strName);
    }
}

TEST_F(DockTest, DoubleClickAddsAnEntryAndASliderMoveRerunsTheChainAsADirectRunDoes)
{
    ASSERT_FALSE(MP_isKernelPlaceholder("MP_calcPixelBasicTools"));
    QListWidgetItem* item = catalogueItem(dock->postProcessList(), QStringLiteral("Helligkeit Kontrast Gamma"));
    ASSERT_NE(item, nullptr);
    doubleClick(dock->postProcessList(), item);
    ASSERT_EQ(chain.m_vOperators.size(), 1);
    ASSERT_EQ(dock->chainList()->count(), 1);
    EXPECT_EQ(dock->chainList()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelBasicTools"));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(dock->chainTitle(), QStringLiteral("gewählte Filter (1/1)"));
    // Translates a chain row into the definition index, which is also the page index. The two
    // differ in general: row 0 here can belong to any of the 68 definitions.
    const int n = dock->getChainRowDefinition(0);
    EXPECT_EQ(dock->parameterStack()->currentIndex(), n);

    const int w = 64, h = 48;
    const std::vector<RGB48> source = makePicture(w, h);
    const std::vector<RGB48> before = runChain(chain, source, w, h);

    HDRSlider* brightness = dock->operatorWidgets(n).m_vSliders[0];
    // Moving the inner slider takes the same path as a user's drag. The counts are now two because
    // adding the entry already caused the first signal and recalculation.
    brightness->innerSlider()->setValue(60);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(recalcs, 2);
    const float stored = chain.m_vOperators[0].vParameters[0].pfValues[0];
    EXPECT_FLOAT_EQ(stored, brightness->getValueRelative());
    const std::vector<RGB48> after = runChain(chain, source, w, h);
    EXPECT_FALSE(samePicture(before, after));

    // A second chain is built from catalogue defaults plus the one stored value, without the
    // dock's editing. Equal pictures show that the slider move changed nothing else in the entry
    // that affects the result.
    CPostProcessing direct;
    SPPOperator e = dock->catalogue().newEntry(n);
    e.vParameters[0].pfValues[0] = stored;
    direct.m_vOperators = {e};
    EXPECT_TRUE(samePicture(runChain(direct, source, w, h), after));
}

TEST_F(DockTest, EditsOfInactiveEntriesAndSmallMovesDoNotRecalculate)
{
    doubleClick(dock->tonemappingList(), dock->tonemappingList()->item(0));
    ASSERT_EQ(chain.m_vOperators.size(), 1);
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(0));
    // Parameter 6 of this entry holds the blend mode in value 0 and the opacity in percent in
    // value 1, which is why the checks below expect 12 and 90 as they stand and not as fractions.
    updates = recalcs = 0;
    // Opacity: a change of one percent recalculates; the blend combo the same.
    w.m_vOpacitySpinBoxes[0]->setValue(90);
    EXPECT_EQ(recalcs, 1);
    EXPECT_FLOAT_EQ(chain.m_vOperators[0].vParameters[6].pfValues[1], 90.0f);
    w.m_vBlendCombos[0]->setCurrentIndex(w.m_vBlendCombos[0]->findData(12));
    EXPECT_FLOAT_EQ(chain.m_vOperators[0].vParameters[6].pfValues[0], 12.0f);
    EXPECT_EQ(recalcs, 2);
    // Deactivate: one re-run; then edits are stored without any signal.
    dock->chainList()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(chain.m_vOperators[0].bActive);
    EXPECT_EQ(recalcs, 3);
    // Deactivating has just sent its own signal, so the present count is kept as the reference for
    // the silent edits that follow.
    const int signalsBefore = updates;
    w.m_vSliders[1]->innerSlider()->setValue(10);
    EXPECT_EQ(updates, signalsBefore);
    EXPECT_NEAR(chain.m_vOperators[0].vParameters[1].pfValues[0], w.m_vSliders[1]->getValueRelative(), 1e-6);
    // Reset of an inactive entry brings back the defaults without a re-run.
    dock->resetOperator(dock->chainList()->item(0));
    EXPECT_EQ(updates, signalsBefore);
    // Definition 0 is the first tonemapper, the one added above, so its new entry supplies the
    // defaults to compare with. The page has to follow as well: the opacity box returns from 90 to
    // 100.
    EXPECT_EQ(chain.m_vOperators[0].vParameters, dock->catalogue().newEntry(0).vParameters);
    EXPECT_EQ(w.m_vOpacitySpinBoxes[0]->value(), 100.0);
}

TEST_F(DockTest, CopyRemoveReorderAndRemoveAll)
{
    const QStringList names = {QStringLiteral("Schärfen"), QStringLiteral("Farbbalance"), QStringLiteral("Posterize")};
    for (const QString& name : names)
        dock->addNewOperator(catalogueItem(dock->postProcessList(), name));
    ASSERT_EQ(chain.m_vOperators.size(), 3);
    // Copy the middle entry with a changed slider: the copy comes last, active, same values.
    chain.m_vOperators[1].bActive = false;
    dock->chainList()->item(1)->setCheckState(Qt::Unchecked);
    // Written straight into the chain, not through a slider. The copy can only match if
    // copyOperator takes its values from the chain entry.
    chain.m_vOperators[1].vParameters[0].pfValues[0] = 0.9f;
    dock->copyOperator(dock->chainList()->item(1));
    ASSERT_EQ(chain.m_vOperators.size(), 4);
    EXPECT_TRUE(chain.m_vOperators[3].bActive);
    EXPECT_EQ(chain.m_vOperators[3].vParameters, chain.m_vOperators[1].vParameters);
    EXPECT_EQ(dock->chainList()->item(3)->text(), QStringLiteral("Farbbalance"));
    // Three of four: the copy is active although its source is not.
    EXPECT_EQ(dock->chainTitle(), QStringLiteral("gewählte Filter (3/4)"));
    // Move the last to the top: list and chain agree.
    chainCommand(3, QStringLiteral("zum Listenanfang"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dock->chainList()->item(i)->text(), chain.m_vOperators[i].strName) << i;
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelColorBalance"));
    // Removing an inactive entry does not re-run; removing an active one does.
    updates = 0;
    // After the move the order is the copy of Farbbalance, Schärfen, the inactive Farbbalance,
    // Posterize. Row 2 is therefore the inactive one, and removing row 0 afterwards takes the
    // active copy.
    dock->removeOperator(dock->chainList()->item(2));   // the inactive Farbbalance
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(chain.m_vOperators.size(), 3);
    dock->removeOperator(dock->chainList()->item(0));
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(chain.m_vOperators.size(), 2);
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelSharpen"));
    dock->removeAllOperators();
    EXPECT_TRUE(chain.m_vOperators.isEmpty());
    EXPECT_EQ(dock->chainList()->count(), 0);
    EXPECT_FALSE(dock->parameterStack()->isVisible());
    dock->removeAllOperators();   // an empty chain still asks for one re-run
    // One signal for removing the active copy, one for clearing the two entries left and one for
    // clearing the empty chain.
    EXPECT_EQ(updates, 3);
}

TEST_F(DockTest, ParameterRowsHaveTheirFixedSizes)
{
    // A size counts as fixed only when minimum and maximum agree. Otherwise the helpers return -1,
    // which matches none of the expected sizes, so a widget that can stretch fails the comparison.
    auto fixed = [](QWidget* widget) {
        return widget->minimumSize() == widget->maximumSize() ? widget->maximumSize() : QSize(-1, -1);
    };
    auto fixedWidth = [](QWidget* widget) {
        return widget->minimumWidth() == widget->maximumWidth() ? widget->maximumWidth() : -1;
    };
    for (int n = 0; n < dock->parameterStack()->count(); ++n) {
        const SPPOperatorWidgets& w = dock->operatorWidgets(n);
        for (QComboBox* combo : w.m_vBlendCombos)
            EXPECT_EQ(fixedWidth(combo), 126) << n;
        for (QDoubleSpinBox* spin : w.m_vOpacitySpinBoxes)
            EXPECT_EQ(fixed(spin), QSize(55, 22)) << n;
        for (HDRSlider* slider : w.m_vSliders)
            EXPECT_EQ(fixedWidth(slider), 212) << n;
        for (const QVector<HDRPositionPicker*>* pickers : {&w.m_vPositionPickers, &w.m_vLinePickers, &w.m_vColorPickers,
                                                           &w.m_vSplinePickers, &w.m_vGeometryPickers})
            for (HDRPositionPicker* picker : *pickers)
                EXPECT_EQ(fixedWidth(picker), 230) << n;
        const struct {
            const QVector<QPushButton*>* buttons;
            QSize size;
        } geometry[] = {{&w.m_vGeometryEditButtons, {52, 32}},
                        {&w.m_vGeometryCopyButtons, {32, 32}},
                        {&w.m_vGeometryPasteButtons, {32, 32}},
                        {&w.m_vGeometryDeleteButtons, {40, 32}}};
        for (const auto& g : geometry) {
            // Has to stop the test when the list is empty, because first() below needs an element.
            ASSERT_EQ(g.buttons->size(), 1) << n;
            EXPECT_EQ(fixed(g.buttons->first()), g.size) << n;
        }
    }
}

TEST_F(DockTest, ChainListHeightFollowsTheRows)
{
    for (int i = 0; i < 25; ++i)
        dock->addNewOperator(dock->postProcessList()->item(i % 10));
    // The list has room for one row more than it has entries, up to 11 rows: 25 entries give 17 *
    // 11 + 2 = 189 pixels, a single entry 17 * 2 + 2 = 36. Taking i % 10 adds the same ten effects
    // repeatedly, which the chain allows.
    EXPECT_EQ(dock->chainList()->height(), 17 * 11 + 2);
    dock->removeAllOperators();
    dock->addNewOperator(dock->postProcessList()->item(0));
    EXPECT_EQ(dock->chainList()->height(), 17 * 2 + 2);
}

TEST_F(DockTest, BindingAChainShowsItsEntriesWithTheirValues)
{
    CPostProcessing other;
    SPPOperator a = dock->catalogue().newEntry(dock->catalogue().indexOfKernel(QStringLiteral("MP_calcPixelSepia")));
    a.bActive = false;
    SPPOperator b = dock->catalogue().newEntry(dock->catalogue().indexOfKernel(QStringLiteral("MP_calcPixelPosterize")));
    b.vParameters[0].pfValues[0] = 0.75f;
    other.m_vOperators = {a, b};
    dock->setCurrentPostProcessing(&other);
    ASSERT_EQ(dock->chainList()->count(), 2);
    EXPECT_EQ(dock->chainList()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dock->chainList()->currentRow(), 0);
    dock->selectOperator(1);
    HDRSlider* s = dock->operatorWidgets(dock->getChainRowDefinition(1)).m_vSliders[0];
    // The inner slider holds whole numbers, so 0.75 may come back rounded to a nearby step. The
    // tolerance of 1/96 is about 0.0104.
    EXPECT_NEAR(s->getValueRelative(), 0.75f, 1.0f / 96.0f);
    EXPECT_EQ(dock->chainTitle(), QStringLiteral("gewählte Filter (1/2)"));
    // Needed before the test ends: the local chain is destroyed on leaving the body, while the
    // dock lives until TearDown and would still point to it.
    dock->setCurrentPostProcessing(&chain);
}

// The category filter lives in nine hidden square buttons: seven in the colours of
// their categories, "all" and "none" with icons. The user reaches them only through
// the effect list's menu, which clicks them.
TEST_F(DockTest, FilterButtonsAreHiddenSquaresThatTheEffectMenuClicks)
{
    static const char* const kTips[9] = {"alle aktivieren",   "Kantenfilter", "Geometriefilter",
                                         "Belichtungsfilter", "Farbfilter",   "Glättungsfilter",
                                         "künstlerische Filter", nullptr,     "alle deaktivieren"};
    // Collapsing and opening the effect group shows what it holds, never the buttons.
    for (HDRCollapsible* group : dock->findChildren<HDRCollapsible*>()) {
        // Opening a group can show its children, so each one is closed and opened once before the
        // buttons are checked for being hidden.
        group->setExpanded(false);
        group->setExpanded(true);
    }
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        QAbstractButton* b = dock->filterButton(i);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isHidden());
        EXPECT_EQ(b->minimumSize(), QSize(18, 18));
        EXPECT_EQ(b->maximumSize(), QSize(18, 18));
        EXPECT_TRUE(b->text().isEmpty());
        // Buttons 1 to 7 keep an on or off state; 0 and 8 are plain commands that act on the
        // others.
        EXPECT_EQ(b->isCheckable(), i >= 1 && i <= 7);
        // Index 7 has no expected text in the table, so its tool tip is not compared.
        if (kTips[i]) {
            EXPECT_EQ(b->toolTip(), QStringLiteral("<H4><p>") + QString::fromUtf8(kTips[i]) +
                                        QStringLiteral("</p></H4><p></p>"));
        }
        if (i >= 1 && i <= 7) {
            const QColor c = PP_OperatorTypeColor(i);
            EXPECT_EQ(c.alpha(), 28);
            EXPECT_EQ(b->styleSheet(), QString::asprintf("QPushButton { background: rgba(%d,%d,%d,28); }", c.red(),
                                                         c.green(), c.blue()));
        }
    }
    // Counts rows that are not hidden. Filtering hides rows but leaves them in the list, so
    // count() would stay at 59.
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < dock->postProcessList()->count(); ++i)
            n += !dock->postProcessList()->item(i)->isHidden();
        return n;
    };
    HDRPostProcessListWidget* effects = dock->postProcessList();
    // Taken while rows are still shown. Once the "none" command has hidden them all there is no
    // row to aim at, so the later clicks use a fixed point near the corner.
    const QPoint first = RowCentre(effects, 0);
    RightClickMenu(effects, first, QStringLiteral("m_pFilterNoneAct"));
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(dock->filterButton(2)->isChecked());
    RightClickMenu(effects, QPoint(5, 5), QStringLiteral("m_pFilterGeometryAct"));
    EXPECT_TRUE(dock->filterButton(2)->isChecked());
    EXPECT_EQ(shown(), 6);
    RightClickMenu(effects, QPoint(5, 5), QStringLiteral("m_pFilterAllAct"));
    EXPECT_EQ(shown(), 59);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(dock->filterButton(i)->isHidden()) << i;
}

TEST_F(DockTest, CategoryPanoramaAndSearchFilters)
{
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < dock->postProcessList()->count(); ++i)
            n += !dock->postProcessList()->item(i)->isHidden();
        return n;
    };
    EXPECT_EQ(shown(), 59);
    dock->filterButton(8)->click();   // none
    EXPECT_EQ(shown(), 0);
    dock->filterButton(2)->click();   // geometry only
    EXPECT_EQ(shown(), 6);
    EXPECT_EQ(dock->filterTitle(), QStringLiteral("Post-Processing Filter (6/59)"));
    dock->filterButton(0)->click();   // all
    dock->filterButton(7)->click();   // panorama only
    // 28 effects remain. The category buttons are all on at this point, so the panorama button
    // alone decides what is hidden.
    EXPECT_EQ(shown(), 37 - 9);
    dock->filterButton(8)->click();
    dock->filterButton(0)->click();
    EXPECT_TRUE(dock->filterButton(7)->isChecked());   // all/none keep the panorama restriction
    // Switches the panorama restriction off again; otherwise it would also cut down the search
    // results below.
    dock->filterButton(7)->click();
    // Typed in lower case, yet it finds names beginning with "Struktur", so the search ignores
    // case. The setText and clear calls further down do not count as typing for a line edit, so
    // the filter must react to every change of the text, not just to edits by the user.
    QTest::keyClicks(dock->searchField(), QStringLiteral("struktur"));
    EXPECT_EQ(shown(), 9);   // the nine "Struktur (...)" effects
    dock->searchField()->setText(QStringLiteral("calcPixel"));   // kernel names are not searched
    EXPECT_EQ(shown(), 0);
    dock->searchField()->clear();
    EXPECT_EQ(shown(), 59);
}

TEST_F(DockTest, RenderWithThreeEntriesAndAnOpenPage)
{
    // The chain and its page are the expert mode's; the dock opens in the finishing mode.
    dock->m_pExpertModeButton->click();
    for (const QString& name :
         {QStringLiteral("Farbverlauf"), QStringLiteral("Farbtemperatur"), QStringLiteral("Helligkeit Kontrast Gamma")})
        dock->addNewOperator(catalogueItem(dock->postProcessList(), name));
    dock->selectOperator(0);
    QApplication::processEvents();
    QWidget* content = dock->content();
    // Grown to its full preferred height, so the picture holds the parts that would otherwise lie
    // outside the scrolled view. The grab ends 8 pixels below the box around the chain list.
    content->resize(content->width(), content->sizeHint().height());
    QWidget* chainBox = dock->chainList()->parentWidget();
    const QPixmap shot = content->grab(QRect(0, 0, content->width(), chainBox->geometry().bottom() + 8));
    const QString path = QString::fromUtf8(TK_TEST_OUTPUT) + QStringLiteral("/post_processing_dock.png");
    // Saving does not create folders: the test output folder must exist already, or the test ends
    // here.
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(shot.height(), 600);
}

TEST_F(DockTest, GeometryCopyPasteAndDelete)
{
    dock->addNewOperator(catalogueItem(dock->postProcessList(), QStringLiteral("Schärfen")));
    dock->addNewOperator(catalogueItem(dock->postProcessList(), QStringLiteral("Posterize")));
    const SPPOperatorWidgets& first = dock->operatorWidgets(dock->getChainRowDefinition(0));
    const SPPOperatorWidgets& second = dock->operatorWidgets(dock->getChainRowDefinition(1));
    // Paste is impossible before any copy.
    EXPECT_FALSE(first.m_vGeometryPasteButtons[0]->isEnabled());
    // A reference into the chain's own storage, taken after both entries were added. Adding or
    // removing entries while it is in use could leave it dangling.
    SPPParameter& geo = chain.m_vOperators[0].vParameters.last();
    ASSERT_EQ(geo.eType, eGEO);
    geo.pfValues[0] = 1.0f;
    geo.pfValues[3] = 0.25f;
    // The masks were written directly into the chain, so the entry is selected before its page's
    // copy button is used. The copied geometry is shared by the pages: copying on the first
    // enables paste on the second.
    dock->selectOperator(0);
    first.m_vGeometryCopyButtons[0]->click();
    EXPECT_TRUE(second.m_vGeometryPasteButtons[0]->isEnabled());
    dock->selectOperator(1);
    updates = 0;
    second.m_vGeometryPasteButtons[0]->click();
    EXPECT_EQ(chain.m_vOperators[1].vParameters.last(), geo);
    EXPECT_EQ(updates, 1);
    // The page must show the pasted values too; index 3 of the picker corresponds to value 3 of
    // the parameter, set to 0.25 above.
    EXPECT_EQ(second.m_vGeometryPickers[0]->value(3), 0.25f);
    second.m_vGeometryDeleteButtons[0]->click();
    for (float v : chain.m_vOperators[1].vParameters.last().pfValues)
        ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(chain.m_vOperators[0].vParameters.last().pfValues[0], 1.0f);   // the source keeps its masks
    // The edit button does not change the chain itself but passes on the picker to be edited,
    // which must be the one on the same page as the button.
    HDRPositionPicker* requested = nullptr;
    QObject::connect(dock, &HDRPostProcessingDockWidget::geometryEditRequested,
                     [&](HDRPositionPicker* p) { requested = p; });
    second.m_vGeometryEditButtons[0]->click();
    EXPECT_EQ(requested, second.m_vGeometryPickers[0]);
}
