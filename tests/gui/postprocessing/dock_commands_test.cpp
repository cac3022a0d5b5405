// The dock's commands beyond plain editing: confirmations before destructive
// edits, the context menus of the three lists, bulk activation, the row icons that
// tell how an entry is blended, slider playback and texture choice.

#include "gui/postprocessing/post_processing_dock.h"

#include "chain/post_processing.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/position_picker.h"
#include "tests/gui/postprocessing/list_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a real dock on a chain that the test owns. The dock's question dialog is replaced by a
// scripted answer, and its update signal is counted instead of starting the engine. Tests fill the
// chain with add, act through rows, buttons and menu commands, and then compare the chain, the
// list rows, the counters and the questions asked.
class DockCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dock has no parent widget, so TearDown has to delete it.
        dock = PP_CreatePostProcessingDock(nullptr);
        dock->resize(300, 1400);
        // The dock is shown because the right-click tests aim at row positions inside the lists.
        dock->show();
        dock->setCurrentPostProcessing(&chain);
        // Stands in for the dialog: it notes the title and returns the answer that is set at that
        // moment, so a test can switch from declining to accepting halfway through.
        dock->host().ask = [this](const QString& title, const QString&) {
            questions.append(title);
            return answer;
        };
        // An update counts as a recalculation only if the chain's flag is set. The flag is cleared
        // afterwards so that each signal is judged by itself; otherwise one recalculation would
        // make all later updates count as well.
        QObject::connect(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, [this] {
            ++updates;
            if (chain.m_bNeedsRecalc)
                ++recalcs;
            chain.m_bNeedsRecalc = false;
        });
    }
    void TearDown() override
    {
        // The menu goes before the dock, because one of the dock's lists filled it with its
        // commands. The chain is a member and is destroyed after TearDown, so it outlives the dock
        // that points to it.
        menu.reset();
        delete dock;
    }

    // Adds entries by their visible name in the effect list, so tone-mapping operators cannot be
    // added this way. A failed ASSERT leaves this helper but not the calling test.
    void add(const QStringList& names)
    {
        for (const QString& name : names) {
            const auto found = dock->postProcessList()->findItems(name, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << name.toStdString();
            dock->addNewOperator(found.first());
        }
        // Adding sends updates of its own. Tests count from zero after this call.
        updates = recalcs = 0;
    }
    // Reads the states from the chain and checks on the way that the check box of the row with the
    // same number agrees. The list must therefore have a row for each entry of the chain.
    QVector<bool> activeStates() const
    {
        QVector<bool> states;
        for (int i = 0; i < chain.m_vOperators.size(); ++i) {
            EXPECT_EQ(chain.m_vOperators[i].bActive, dock->chainList()->item(i)->checkState() == Qt::Checked) << i;
            states.append(chain.m_vOperators[i].bActive);
        }
        return states;
    }
    // The commands the list's context menu offers over item (null: empty space), in
    // menu order with its separators; the menu lives until the next call.
    template <class List>
    QList<QAction*> menuActions(List* list, QListWidgetItem* item)
    {
        menu = std::make_unique<QMenu>();
        // The menu is filled but never opened, so nothing blocks and the test triggers the actions
        // itself.
        list->fillContextMenu(*menu, item);
        return menu->actions();
    }
    // Turns separators into "|", so that one comparison of string lists covers texts, order and
    // grouping.
    static QStringList texts(const QList<QAction*>& actions)
    {
        QStringList t;
        for (QAction* a : actions)
            t.append(a->isSeparator() ? QStringLiteral("|") : a->text());
        return t;
    }
    // Compares the whole text and returns null if no action has it. The pointer belongs to the
    // current menu.
    static QAction* find(const QList<QAction*>& actions, const QString& text)
    {
        for (QAction* a : actions)
            if (a->text() == text)
                return a;
        return nullptr;
    }

    HDRPostProcessingDockWidget* dock = nullptr;
    std::unique_ptr<QMenu> menu;
    CPostProcessing chain;
    int updates = 0;
    // The part of the updates that came with the recalculation flag set, so never more than
    // updates.
    int recalcs = 0;
    QStringList questions;
    bool answer = true;
};

} // namespace

TEST_F(DockCommands, DestructiveEditsAskFirstAndDecliningKeepsEverything)
{
    add({QStringLiteral("Schärfen"), QStringLiteral("Posterize")});
    answer = false;
    dock->removeOperator(dock->chainList()->item(0));
    dock->removeAllOperators();
    EXPECT_EQ(chain.m_vOperators.size(), 2);
    EXPECT_EQ(dock->chainList()->count(), 2);
    EXPECT_EQ(updates, 0);

    // Geometry delete declined keeps the masks; paste declined keeps them too.
    dock->selectOperator(0);
    // The widgets belong to a definition and not to a chain row, so the row is first translated
    // into its definition.
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(0));
    // The geometries are the last parameter. The value is 0.5 when copied and 0.75 afterwards, so
    // a paste that went through would bring back 0.5 and a delete would not leave 0.75 either.
    chain.m_vOperators[0].vParameters.last().pfValues[0] = 0.5f;
    w.m_vGeometryCopyButtons[0]->click();
    chain.m_vOperators[0].vParameters.last().pfValues[0] = 0.75f;
    w.m_vGeometryPasteButtons[0]->click();
    w.m_vGeometryDeleteButtons[0]->click();
    EXPECT_EQ(chain.m_vOperators[0].vParameters.last().pfValues[0], 0.75f);
    // Copying is missing from the list because it destroys nothing and asks nothing.
    EXPECT_EQ(questions, QStringList({"Operator entfernen", "Alle Operatoren entfernen", "Geometrien einfügen",
                                      "Alle Geometrien löschen"}));

    answer = true;
    // A double click on a chain row removes it after the question.
    dock->chainList()->itemDoubleClicked(dock->chainList()->item(1));
    EXPECT_EQ(chain.m_vOperators.size(), 1);
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelSharpen"));
    // Only the accepted removal sent an update; the declined commands and the copying sent none.
    EXPECT_EQ(updates, 1);
    dock->removeAllOperators();
    EXPECT_TRUE(chain.m_vOperators.isEmpty());
    // Removing all from an empty chain still asks for one recalculation.
    updates = 0;
    dock->removeAllOperators();
    EXPECT_EQ(updates, 1);
}

TEST_F(DockCommands, ChainMenuOffersTheCommandsOfItsRow)
{
    // These are the texts the menu shows, since texts() reads the text of an action and not its
    // object name.
    const QStringList bulk = {"m_pFilterAllActivateAct", "m_pFilterAllToggleAct", "m_pFilterAllSingleAct",
                              "m_pFilterAllDeactivateAct"};
    auto expected = [&](const QString& activation, const QStringList& moves) {
        QStringList t = {activation, "|"};
        t << bulk << "|" << "kopieren" << "zurücksetzen" << "|" << moves;
        // With one entry there is nowhere to move. The separator after the moves then goes too, or
        // two separators would follow each other.
        if (!moves.isEmpty())
            t << "|";
        t << "entfernen" << "alle entfernen";
        return t;
    };
    add({QStringLiteral("Schärfen")});
    EXPECT_EQ(texts(menuActions(dock->chainList(), dock->chainList()->item(0))), expected("deaktivieren", {}));
    add({QStringLiteral("Posterize"), QStringLiteral("Farbbalance")});
    QListWidget* list = dock->chainList();
    // A row is not offered the place it already has: the first can only go to the end, the last
    // only to the start, and a middle row has both.
    const struct {
        int row;
        QStringList moves;
    } rows[] = {{0, {"zum Listenende"}}, {1, {"zum Listenanfang", "zum Listenende"}}, {2, {"zum Listenanfang"}}};
    for (const auto& r : rows)
        EXPECT_EQ(texts(menuActions(dock->chainList(), list->item(r.row))), expected("deaktivieren", r.moves)) << r.row;
    // Over empty space just the commands that need no row remain.
    EXPECT_EQ(texts(menuActions(dock->chainList(), nullptr)),
              QStringList({"m_pFilterAllActivateAct", "m_pFilterAllDeactivateAct", "|", "alle entfernen"}));

    // Deactivating through the menu re-runs once and offers "aktivieren" next time.
    find(menuActions(dock->chainList(), list->item(1)), QStringLiteral("deaktivieren"))->trigger();
    EXPECT_EQ(activeStates(), QVector<bool>({true, false, true}));
    EXPECT_EQ(updates, 1);
    // The label follows the entry's current state, as the menu is filled anew for each call.
    EXPECT_EQ(texts(menuActions(dock->chainList(), list->item(1))).first(), QStringLiteral("aktivieren"));
    // "zum Listenanfang" moves the row and its entry.
    find(menuActions(dock->chainList(), list->item(2)), QStringLiteral("zum Listenanfang"))->trigger();
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelColorBalance"));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Farbbalance"));
    // Copy and reset from the menu.
    find(menuActions(dock->chainList(), list->item(0)), QStringLiteral("kopieren"))->trigger();
    ASSERT_EQ(chain.m_vOperators.size(), 4);
    // The copy is appended at the end of the chain, not placed beside its source in row 0.
    EXPECT_EQ(chain.m_vOperators[3].strKernel, QStringLiteral("MP_calcPixelColorBalance"));
}

TEST_F(DockCommands, ARightClickOpensEachListsOwnMenuAndItsCommandsReachTheDock)
{
    // The effect list adds the entry under the pointer.
    HDRPostProcessListWidget* effects = dock->postProcessList();
    // The row is looked up by name, so the test does not depend on where the catalogue places the
    // effect.
    const int sharpen = effects->row(effects->findItems(QStringLiteral("Schärfen"), Qt::MatchExactly).first());
    // Only the first two texts are compared, because the filter commands of the effect list follow
    // them.
    EXPECT_EQ(RightClickMenu(effects, RowCentre(effects, sharpen), QStringLiteral("hinzufügen")).mid(0, 2),
              QStringList({"hinzufügen", "|"}));
    ASSERT_EQ(chain.m_vOperators.size(), 1);
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelSharpen"));
    EXPECT_EQ(recalcs, 1);
    // The tone-mapping list offers its one command over an entry, nothing elsewhere.
    HDRTonemappingListWidget* tonemapping = dock->tonemappingList();
    // Without a command to trigger, the menu is only read, and the chain still has one entry two
    // lines below.
    EXPECT_EQ(RightClickMenu(tonemapping, RowCentre(tonemapping, 0)), QStringList({"hinzufügen"}));
    EXPECT_TRUE(RightClickMenu(tonemapping, QPoint(5, tonemapping->viewport()->height() - 2)).isEmpty());
    EXPECT_EQ(chain.m_vOperators.size(), 1);

    // The chain list: copy over an entry, the bulk commands over the free row below.
    Kit::QListWidget* list = dock->chainList();
    updates = recalcs = 0;
    RightClickMenu(list, RowCentre(list, 0), QStringLiteral("kopieren"));
    ASSERT_EQ(chain.m_vOperators.size(), 2);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(recalcs, 1);
    // Eight pixels below the last row there is no item, so the list has to offer its menu for
    // empty space.
    const QPoint below(5, list->visualItemRect(list->item(1)).bottom() + 8);
    EXPECT_EQ(RightClickMenu(list, below, QStringLiteral("m_pFilterAllDeactivateAct")),
              QStringList({"m_pFilterAllActivateAct", "m_pFilterAllDeactivateAct", "|", "alle entfernen"}));
    EXPECT_EQ(activeStates(), QVector<bool>({false, false}));
    RightClickMenu(list, RowCentre(list, 1), QStringLiteral("aktivieren"));
    EXPECT_EQ(activeStates(), QVector<bool>({false, true}));
    RightClickMenu(list, RowCentre(list, 0), QStringLiteral("entfernen"));
    EXPECT_EQ(questions, QStringList({"Operator entfernen"}));
    ASSERT_EQ(chain.m_vOperators.size(), 1);
    // Both entries are the same operator, so the kernel name could not tell which one is left. The
    // states were false and true before row 0 was removed, so the active one must remain.
    EXPECT_TRUE(chain.m_vOperators[0].bActive);
    RightClickMenu(list, RowCentre(list, 0), QStringLiteral("alle entfernen"));
    EXPECT_TRUE(chain.m_vOperators.isEmpty());
    EXPECT_EQ(list->count(), 0);
}

TEST_F(DockCommands, MovesRecordWhereEachRowCameFromAndKeepCopiesApart)
{
    // Three entries, the first two of one operator (one id) with other values.
    add({QStringLiteral("Schärfen"), QStringLiteral("Schärfen"), QStringLiteral("Posterize")});
    Kit::QListWidget* list = dock->chainList();
    int orders = 0;
    QObject::connect(list, &Kit::QListWidget::orderChanged, [&] { ++orders; });
    // The first two entries have the same kernel and share one widget page. Their values, 0.9
    // against the default, are what tells them apart after a move.
    chain.m_vOperators[1].vParameters[0].pfValues[0] = 0.9f;
    list->item(0)->setCheckState(Qt::Unchecked);
    // Clearing the check box above has already sent an update, so the counters are reset after it
    // and not before.
    updates = recalcs = 0;
    auto values = [&] {
        QVector<float> v;
        for (const SPPOperator& e : chain.m_vOperators)
            v.append(e.vParameters[0].pfValues[0]);
        return v;
    };
    const float sharpenDefault = chain.m_vOperators[0].vParameters[0].pfValues[0];
    const float posterizeDefault = chain.m_vOperators[2].vParameters[0].pfValues[0];

    // The active copy to the top: the record, the chain, the rows and the page follow.
    find(menuActions(list, list->item(1)), QStringLiteral("zum Listenanfang"))->trigger();
    EXPECT_EQ(orders, 1);
    // Place i holds the row that the entry now at i had before the move. Here row 1 went to the
    // top, which pushed row 0 down and left row 2 alone: 1, 0, 2.
    EXPECT_EQ(QVector<int>(g_vChainOrder.begin(), g_vChainOrder.end()), QVector<int>({1, 0, 2}));
    EXPECT_EQ(values(), QVector<float>({0.9f, sharpenDefault, posterizeDefault}));
    EXPECT_EQ(activeStates(), QVector<bool>({true, false, true}));
    EXPECT_EQ(list->currentRow(), 0);
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(0));
    EXPECT_NEAR(w.m_vSliders[0]->getValueRelative(), 0.9f, 0.01f);
    EXPECT_EQ(recalcs, 1);

    // The inactive copy to the bottom: reordered, but nothing to recalculate.
    find(menuActions(list, list->item(1)), QStringLiteral("zum Listenende"))->trigger();
    EXPECT_EQ(orders, 2);
    // The record describes the latest move alone. Row 1 went to the end and row 2 moved up, which
    // gives 0, 2, 1; counted from the order at the start of the test it would be 1, 2, 0.
    EXPECT_EQ(QVector<int>(g_vChainOrder.begin(), g_vChainOrder.end()), QVector<int>({0, 2, 1}));
    EXPECT_EQ(values(), QVector<float>({0.9f, posterizeDefault, sharpenDefault}));
    EXPECT_EQ(activeStates(), QVector<bool>({true, true, false}));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(recalcs, 1);
    // Still the one update of the first move: moving an inactive entry sends no signal at all.
    EXPECT_EQ(updates, 1);
}

TEST_F(DockCommands, BulkActivationSetsTheStatesAndRecalculatesEveryTime)
{
    add({QStringLiteral("Schärfen"), QStringLiteral("Posterize"), QStringLiteral("Farbbalance")});
    QListWidget* list = dock->chainList();
    // The selection is cleared first because the next step needs a list in which no entry is
    // selected.
    list->clearSelection();
    // Up to the selected entry with none selected: only the first stays active.
    dock->chosenFilterButton(1)->click();
    EXPECT_EQ(activeStates(), QVector<bool>({true, false, false}));
    list->item(1)->setSelected(true);
    // The number is the index of the button: 0 activates all, 1 all up to the selected row, 2 only
    // the selected row and 3 none. Each case starts from the states the last one left, so the
    // second 0 finds everything active already and changes nothing.
    const struct {
        int command;
        QVector<bool> states;
    } cases[] = {{1, {true, true, false}}, {2, {false, true, false}}, {3, {false, false, false}},
                 {0, {true, true, true}},  {0, {true, true, true}}};
    for (const auto& c : cases) {
        updates = recalcs = 0;
        dock->chosenFilterButton(c.command)->click();
        EXPECT_EQ(activeStates(), c.states) << c.command;
        EXPECT_EQ(recalcs, 1) << c.command;   // also when nothing changed
    }
    // The mirror was rebuilt: toggling a row afterwards is seen as a change.
    updates = 0;
    // If the dock still compared against the states from before the bulk commands, this change
    // could be missed or counted wrongly.
    list->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(updates, 1);
}

TEST_F(DockCommands, CatalogueMenusAddAndFilter)
{
    EXPECT_TRUE(menuActions(dock->tonemappingList(), nullptr).isEmpty());
    QListWidgetItem* fattal = dock->tonemappingList()->item(0);
    const QList<QAction*> tm = menuActions(dock->tonemappingList(), fattal);
    ASSERT_EQ(texts(tm), QStringList({"hinzufügen"}));
    tm[0]->trigger();
    ASSERT_EQ(chain.m_vOperators.size(), 1);
    EXPECT_EQ(chain.m_vOperators[0].eType, 0);

    const QStringList filters = {"m_pFilterAllAct",      "m_pFilterNoneAct",      "|",
                                 "m_pFilterEnhanceAct",  "m_pFilterGeometryAct",  "m_pFilterExposureAct",
                                 "m_pFilterColorizeAct", "m_pFilterSmoothAct",    "m_pFilterArtisticAct"};
    HDRPostProcessListWidget* effects = dock->postProcessList();
    EXPECT_EQ(texts(menuActions(effects, nullptr)), filters);
    EXPECT_EQ(texts(menuActions(effects, effects->item(0))),
              QStringList({"hinzufügen", "|"}) + filters);
    // A filter hides rows and does not remove them, so the count of the list would not change.
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < effects->count(); ++i)
            n += effects->item(i)->isHidden() ? 0 : 1;
        return n;
    };
    find(menuActions(effects, nullptr), QStringLiteral("m_pFilterNoneAct"))->trigger();
    EXPECT_EQ(shown(), 0);
    QAction* geometry = find(menuActions(effects, nullptr), QStringLiteral("m_pFilterGeometryAct"));
    EXPECT_FALSE(geometry->isChecked());
    // This has to happen before the next call of menuActions, which deletes the menu and the
    // action with it.
    geometry->trigger();
    EXPECT_EQ(shown(), 6);   // the six geometry effects of the catalogue
    EXPECT_TRUE(find(menuActions(effects, nullptr), QStringLiteral("m_pFilterGeometryAct"))
                    ->isChecked());
    find(menuActions(effects, nullptr), QStringLiteral("m_pFilterAllAct"))->trigger();
    // The 68 definitions without the nine tone-mapping operators, which have a list of their own:
    // 68 - 9 = 59.
    EXPECT_EQ(shown(), 59);
}

TEST_F(DockCommands, RowIconsFollowBlendModeAndMasks)
{
    add({QStringLiteral("Schärfen")});
    QListWidgetItem* row = dock->chainList()->item(0);
    // The row keeps the name of its icon as data, so the test can compare names instead of
    // pictures. It is read anew at each call.
    auto icon = [&] { return row->data(Qt::UserRole + 1).toString(); };
    EXPECT_EQ(icon(), QStringLiteral("Layer_00_normal"));
    EXPECT_TRUE(row->toolTip().contains(QStringLiteral("normal")));
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(0));
    QComboBox* combo = w.m_vBlendCombos[0];
    // The blend mode is found by the data stored with the combo entry, since its position in the
    // combo may differ from its number.
    combo->setCurrentIndex(combo->findData(3));
    EXPECT_EQ(icon(), QStringLiteral("Layer_01_lighten"));
    EXPECT_TRUE(row->toolTip().contains(QStringLiteral("aktiv")));
    EXPECT_EQ(recalcs, 1);
    // A mask on the last of the 32 geometries counts as well.
    float values[256] = {};
    // Each geometry takes 8 of the 256 values, so the last of the 32 starts at 8 * 31 = 248.
    values[8 * 31] = 1.0f;
    w.m_vGeometryPickers[0]->setValues(values);
    // The signal is sent by hand in place of a user's edit, so that the dock takes the values over
    // from the picker.
    emit w.m_vGeometryPickers[0]->valueUpdated();
    EXPECT_EQ(icon(), QStringLiteral("Layer_01_lighten+selective"));
    // Reset goes back to the plain state.
    dock->resetOperator(row);
    EXPECT_EQ(icon(), QStringLiteral("Layer_00_normal"));
    // An entry without parameters cannot be blended.
    chain.m_vOperators[0].vParameters.clear();
    // The chain was changed behind the dock's back, so the icons have to be refreshed by a direct
    // call.
    dock->updateLayerDecorations();
    EXPECT_EQ(icon(), QStringLiteral("Layer_xx_impossible"));
    EXPECT_TRUE(row->toolTip().contains(QStringLiteral("nicht verfügbar")));
}

TEST(DockPlayback, PositionRunsUpDownAndBackToTheStart)
{
    // The position is a triangle with a period of 2. Up to 1 it equals t, then it falls as 2 - t,
    // so 1.25 gives 0.75. After 2 it starts again, so 2.3 gives 0.3 and 3.0 is the next peak.
    const struct {
        float t, p;
    } cases[] = {{0.3f, 0.3f}, {1.0f, 1.0f}, {1.25f, 0.75f}, {2.0f, 0.0f}, {2.3f, 0.3f}, {3.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(PP_PlaybackPosition(c.t), c.p, 1e-6f) << c.t;
    // 1,500 steps of 1/750 make the whole triangle.
    EXPECT_EQ(PP_PLAYBACK_STEPS / 750, 2);
}

TEST_F(DockCommands, PlaybackSweepsTheSliderAndRestoresTheEngine)
{
    add({QStringLiteral("Helligkeit Kontrast Gamma")});
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(0));
    HDRSlider* slider = w.m_vSliders[0];
    slider->setValueRelative(0.3f);
    // Sent by hand so that the chain takes over the new value as well; the sweep has to restore
    // both.
    emit slider->valueUpdated();
    // Read back instead of assuming 0.3, because the slider may round to its own steps.
    const float start = slider->getValueRelative();
    const float rate = MP_UI_GetSampleRate();
    const float exponent = MP_UI_GetKernelExponent();
    float lowest = 1.0f, highest = 0.0f;
    float rateDuring = 0.0f;
    QString text;
    dock->host().setPlaybackText = [&](const QString& t) { text = t; };
    // Joins the counter of the fixture on the same signal and samples the chain at each update
    // during the sweep.
    QObject::connect(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, [&] {
        const float v = chain.m_vOperators[0].vParameters[0].pfValues[0];
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        rateDuring = MP_UI_GetSampleRate();
        // Animation mode and the changed sample rate have to go together: an update that sees the
        // old rate again must also see mode 0.
        EXPECT_EQ(MP_UI_GetAnimMode(), rateDuring == rate ? 0 : 1);
    });
    updates = 0;
    w.m_vSliderButtons[0]->click();
    // The click returns after the sweep has ended, so the results can be checked at once. The
    // bound is far below PP_PLAYBACK_STEPS and shows only that many positions were passed.
    EXPECT_GT(updates, 100);
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_FLOAT_EQ(slider->getValueRelative(), start);
    EXPECT_FLOAT_EQ(chain.m_vOperators[0].vParameters[0].pfValues[0], start);
    // Sample rate, exponent and animation mode are engine settings outside the dock, so a value
    // left changed would affect later rendering and later tests.
    EXPECT_EQ(MP_UI_GetAnimMode(), 0);
    EXPECT_EQ(MP_UI_GetSampleRate(), rate);
    EXPECT_EQ(MP_UI_GetKernelExponent(), exponent);
    EXPECT_TRUE(text.startsWith(slider->getName() + QLatin1Char(' '))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(slider->getUnit()));
}

TEST_F(DockCommands, PlaybackStoppedStaysWhereItWasAndAsksOutsidePreviewMode)
{
    add({QStringLiteral("Helligkeit Kontrast Gamma")});
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(0));
    HDRSlider* slider = w.m_vSliders[0];
    const float start = slider->getValueRelative();
    int frames = 0;
    QObject::connect(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, [&] {
        if (++frames == 40)
            MP_UI_SetAnimStop(1);   // what Escape does during playback
    });
    dock->playSlider(0);
    // The stop is set at update 40, and fewer than 20 more may follow before the playback ends.
    EXPECT_LT(frames, 60);
    // A stopped playback keeps the position it reached, unlike one that runs to its end and goes
    // back to the start value.
    EXPECT_NE(slider->getValueRelative(), start);
    EXPECT_EQ(MP_UI_GetAnimMode(), 0);
    // The stop flag lives in the engine and not in the dock, so it is cleared before the next
    // playback.
    MP_UI_SetAnimStop(0);

    bool preview = false;
    int toggles = 0;
    // Plays the part of a main window whose preview mode is off, so the dock has to ask before it
    // may play.
    dock->host().isPreviewMode = [&] { return preview; };
    dock->host().togglePreviewMode = [&] {
        ++toggles;
        preview = !preview;
    };
    answer = false;
    frames = 0;
    questions.clear();
    dock->playSlider(0);
    // Declining the question means that not a single step is played.
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(questions, QStringList({"Titel Echtzeit-Wiedergabe"}));
    answer = true;
    frames = -1000;   // no stop this time
    dock->playSlider(0);
    // One toggle turns the preview on; a second one would mean that the dock had switched it off
    // again.
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(preview);   // left on after the playback
    EXPECT_GT(frames, -1000);
}

TEST_F(DockCommands, TextureButtonTakesTheChosenSlotOrNothingWhenCancelled)
{
    const auto found = dock->postProcessList()->findItems(QStringLiteral("Struktur (Tonung)"), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    dock->addNewOperator(found.first());
    const SPPOperatorWidgets& w = dock->operatorWidgets(dock->getChainRowDefinition(0));
    HDRSlider* type = w.m_vSliders[0];
    int offeredMin = 0, offeredMax = 0;
    // The host reports a cancelled choice as -1. The hook reads the variable at each click, so
    // changing it later changes the answer.
    int choice = -1;
    dock->host().selectTexture = [&](int min, int max) {
        offeredMin = min;
        offeredMax = max;
        return choice;
    };
    updates = 0;
    w.m_vSliderButtons[0]->click();
    EXPECT_EQ(offeredMin, 140);
    EXPECT_EQ(offeredMax, 171);
    // After the cancelled choice the slider still has its lowest slot and no update was sent.
    EXPECT_EQ(type->value(), 140);
    EXPECT_EQ(updates, 0);
    choice = 155;
    w.m_vSliderButtons[0]->click();
    EXPECT_EQ(type->value(), 155);
    EXPECT_EQ(updates, 1);
    // The chain stores the relative position of the slider and not the slot number 155.
    EXPECT_FLOAT_EQ(chain.m_vOperators[0].vParameters[0].pfValues[0], type->getValueRelative());
}

TEST_F(DockCommands, BindingNamesTheDockAndItsEntriesAndSwitchesReachTheEngine)
{
    CPostProcessing other;
    other.SetCategory(QStringLiteral("Natur"));
    other.SetDisplayName(QStringLiteral("Wald"));
    SPPOperator e = dock->catalogue().newEntry(dock->catalogue().indexOfKernel(QStringLiteral("MP_calcPixelSepia")));
    // An entry may carry an outdated name. Binding has to replace it with the name the catalogue
    // gives for its kernel.
    e.strName = QStringLiteral("alter Name");
    other.m_vOperators = {e};
    dock->setCurrentPostProcessing(&other);
    EXPECT_EQ(dock->windowTitle(), other.GetCategoryAndName());
    EXPECT_EQ(other.m_vOperators[0].strName, QStringLiteral("Sepia Tönung"));
    // Nine tone-mapping rows of 18 pixels.
    EXPECT_EQ(dock->tonemappingList()->height(), 18 * 9 - 3);

    int emitted = 0;
    QObject::connect(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, [&] { ++emitted; });
    dock->panoramaCheckBox()->click();
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    dock->panoramaCheckBox()->click();
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    dock->radiusDisplayButton()->click();
    dock->radiusDisplayButton()->click();
    // Two clicks on each of the two switches, with one update per click, whether it turns the mode
    // on or off.
    EXPECT_EQ(emitted, 4);
    // The flag is still set because the fixture's handler clears it on its own chain and not on
    // this one.
    EXPECT_TRUE(other.m_bNeedsRecalc);
    // The dock must let go of the local chain before the test ends, since TearDown deletes the
    // dock only after that chain is gone.
    dock->setCurrentPostProcessing(&chain);
}
