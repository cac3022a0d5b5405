// The merge-method catalogue: the shipped file's methods, pages and parameter block,
// the acceptance rules on small catalogues of our own, a damaged catalogue, and the
// reset of a method's sliders from the list's context menu.
#include "settings_fixture.h"

#include "tests/hostile_paths.h"

#include <QContextMenuEvent>
#include <QLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>

#include <vector>

namespace {

// Builds the HDR method dock from a catalogue and compares the list, the slider pages and the
// parameter block it produces. Param and Operator compose XML text, and DockFrom writes it to a
// file, points the static s_strCatalogueResource at it and only then calls MakeDock. That order
// matters, since the path is one setting shared by all docks and has to be in place before a dock
// is built. Block reads the current method's values back, with slot k at float 256 * k, and
// ExpectZeroExcept checks the remaining floats.
class CatalogueTest : public SettingsTest {
protected:
    // A catalogue file of the given operator elements.
    HDROperatorDockWidget* DockFrom(const QString& operators)
    {
        const QString path = m_home.filePath(QStringLiteral("HDROperators.xml"));
        QFile f(path);
        // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and works
        // only in functions returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<operators>\n" + operators + "</operators>\n").toUtf8());
        // Puts the buffered text on disk before the dock opens the same path.
        f.close();
        HDROperatorDockWidget::s_strCatalogueResource = path;
        return MakeDock();
    }
};

QString Param(const char* visible, int order, const char* type = "slider", int min = 0, int max = 100,
              const char* def = "0.5")
{
    // The order also numbers the name, so Param("1", 4) is called n4. The texts go in unescaped
    // and must not contain quotes or other XML special characters; "%%" leaves a single percent
    // sign as the unit.
    return QString::asprintf("<parameter visible=\"%s\" order=\"%d\" type=\"%s\" style=\" \" tooltip=\"t\" "
                             "name=\"n%d\" low=\"l\" high=\"h\" unit=\"%%\" min=\"%d\" max=\"%d\" default=\"%s\" "
                             "grating=\"0.0\"/>\n",
                             visible, order, type, order, min, max, def);
}

QString Operator(const char* visible, const char* version, const char* kernel, const QString& params)
{
    // The kernel text serves as the display name too, so tests can identify a list row by it.
    return QString::asprintf("<operator visible=\"%s\" version=\"%s\" name=\"%s\" kernel=\"%s\">\n", visible,
                             version, kernel, kernel) +
           params + "</operator>\n";
}

std::vector<float> Block(const HDROperatorDockWidget* dock)
{
    // Filled with -1 so that a float the dock leaves untouched differs from one it sets to 0. The
    // zero checks therefore also prove that the whole block is written.
    std::vector<float> block(HDROperatorDockWidget::kBlockFloats, -1.0f);
    dock->getOperatorParameters(block.data());
    return block;
}

// Every float of the block except the listed indices is zero.
void ExpectZeroExcept(const std::vector<float>& block, std::initializer_list<int> allowed)
{
    for (int i = 0; i < int(block.size()); ++i) {
        if (std::find(allowed.begin(), allowed.end(), i) != allowed.end())
            continue;
        // The ASSERT leaves only this helper at the first wrong float, which avoids a message per
        // float; the calling test goes on.
        ASSERT_EQ(block[size_t(i)], 0.0f) << "float " << i;
    }
}

} // namespace

TEST_F(CatalogueTest, ShippedCatalogueOffersSevenMethodsWithTheirPages)
{
    HDROperatorDockWidget* dock = MakeDock();
    const char* const names[7] = {"Durchschnitt",      "Entropie",     "Luminanz Distanz", "Farbmix",
                                  "Luminanz Entropie", "Luminanz RGB", "lineare Luminanz"};
    const char* const kernels[7] = {"MP_calcPixelHDRaverage",    "MP_calcPixelFastHDRentropy",
                                    "MP_calcPixelFastHDRdistance", "MP_calcPixelFastHDRrgrbgb",
                                    "MP_calcPixelHDRlumentropy", "MP_calcPixelHDRlumrgb", "MP_calcPixelHDRlinear"};
    // The loop below dereferences item(r), which is null for a missing row, so a wrong count has
    // to end the test first.
    ASSERT_EQ(dock->operatorCount(), 7);
    ASSERT_EQ(dock->m_pOperatorList->count(), 7);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(dock->m_pOperatorList->item(r)->text(), QString::fromUtf8(names[r]));
        EXPECT_EQ(dock->m_pOperatorList->item(r)->data(Qt::UserRole).toString(), QLatin1String(kernels[r]));
    }
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 0);
    EXPECT_EQ(dock->getOperatorKernel(), QLatin1String("MP_calcPixelHDRaverage"));
    // Eight times 18: seven rows and the height of one more.
    EXPECT_EQ(dock->m_pOperatorList->height(), 144);
    EXPECT_EQ(dock->m_pParameterStack->count(), 7);

    // Row 0: one slider, "Entrauschung" in slot 2 at its default 0.
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(dock->parameterSlider(0, slot) != nullptr, slot == 2) << slot;
    EXPECT_EQ(dock->parameterSlider(0, 2)->getName(), QStringLiteral("Entrauschung"));
    dock->parameterSlider(0, 2)->setValueRelative(0.4f);
    std::vector<float> block = Block(dock);
    // Slot 2 starts at 2 * 256 = 512. The slider was moved off its default 0 because a value of 0
    // could not be told from the empty slots.
    EXPECT_FLOAT_EQ(block[512], 0.4f);
    ExpectZeroExcept(block, {512});

    // Row 1: the page lists Entrauschung, Glättung, Nacht-Tag (orders 0, 1, 2).
    QLayout* page = dock->m_pParameterStack->widget(1)->layout();
    ASSERT_EQ(page->count(), 3);
    // The page follows the order attribute and shows slots 2, 4, 3. The slot itself does not
    // change with the order, and it is the slot that decides the place in the block.
    EXPECT_EQ(page->itemAt(0)->widget(), dock->parameterSlider(1, 2));
    EXPECT_EQ(page->itemAt(1)->widget(), dock->parameterSlider(1, 4));
    EXPECT_EQ(page->itemAt(2)->widget(), dock->parameterSlider(1, 3));
    // "Nacht-Tag" at its default stands at 0 of -360..360 and reads 0.5.
    HDRSlider* nightDay = dock->parameterSlider(1, 3);
    EXPECT_EQ(nightDay->value(), 0);
    EXPECT_FLOAT_EQ(nightDay->getValueRelative(), 0.5f);
    // Slider ends give 0 and 1 in the block.
    dock->m_pOperatorList->blockSignals(true);
    // With the list's signals blocked only the current row changes. The dock's handling of a row
    // change can apply a preset, which would move the sliders and select another row.
    dock->m_pOperatorList->setCurrentRow(1);
    dock->m_pOperatorList->blockSignals(false);
    nightDay->setValueRelative(0.0f);
    dock->parameterSlider(1, 4)->setValueRelative(1.0f);
    // Although no row signal was sent, the block and the kernel follow the list's current row, so
    // both are read at the time of the call. Slot 3 lands at 768 and slot 4 at 1024.
    block = Block(dock);
    EXPECT_EQ(block[256 * 3], 0.0f);
    EXPECT_EQ(block[256 * 4], 1.0f);
    // 512 is exempt because slot 2 of this method also has a slider, whose value is not the
    // subject here. 768 is not exempt, as its expected value is 0.
    ExpectZeroExcept(block, {512, 1024});
    EXPECT_EQ(dock->getOperatorKernel(), QLatin1String("MP_calcPixelFastHDRentropy"));
}

TEST_F(CatalogueTest, AcceptanceRulesForMethodsAndParameters)
{
    const QString two = Param("1", 0) + Param("1", 1);
    HDROperatorDockWidget* dock = DockFrom(Operator("1", "200", "k200", two) +   // accepted
                                           Operator("1", "201", "k201", two) +   // version too high
                                           Operator("1 ", "0", "kblank", two) +  // visible is not exactly "1"
                                           Operator("0", "0", "khidden", two) +  // hidden
                                           Operator("1", "abc", "ktext", two) +  // version text reads as 0
                                           Operator("1", "-5", "kneg", two));    // negative version
    // 200 is the highest version accepted and 201 the first refused. There is no lower limit, as
    // the entry with -5 stays.
    ASSERT_EQ(dock->operatorCount(), 3);
    EXPECT_EQ(dock->m_pOperatorList->item(0)->data(Qt::UserRole).toString(), QStringLiteral("k200"));
    EXPECT_EQ(dock->m_pOperatorList->item(1)->data(Qt::UserRole).toString(), QStringLiteral("ktext"));
    EXPECT_EQ(dock->m_pOperatorList->item(2)->data(Qt::UserRole).toString(), QStringLiteral("kneg"));
    // Three rows and one more, by the same rule that gives 144 for seven.
    EXPECT_EQ(dock->m_pOperatorList->height(), 4 * 18);
    // Rejected methods in between do not shift the pages.
    EXPECT_NE(dock->parameterSlider(1, 0), nullptr);
    // Row 2 is the sixth element of the file. List rows and pages are counted over accepted
    // methods only; counting refused ones would pair a method with another one's sliders.
    EXPECT_NE(dock->parameterSlider(2, 1), nullptr);
    // Offered presets: only those whose method row exists (rows 0 to 2).
    EXPECT_EQ(dock->m_pPresetComboBox->count(), 9);
}

TEST_F(CatalogueTest, HiddenAndForeignParametersKeepTheirSlotsEmpty)
{
    // Slot 0 not a slider, slot 1 hidden, slot 2 order -1, slot 3 order beyond n,
    // slots 4..11 sliders (10 and 11 lie beyond the ten slots).
    QString params = Param("1", 0, "curve") + Param("0", 1) + Param("1", -1) + Param("1", 99);
    // The default 0.25 differs from the 0 of an empty slot, so a parameter that lands in the wrong
    // slot shows up in the block.
    for (int k = 4; k < 12; ++k)
        params += Param("1", k, "slider", 0, 100, "0.25");
    HDROperatorDockWidget* dock = DockFrom(Operator("1", "0", "kmany", params));
    ASSERT_EQ(dock->operatorCount(), 1);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(dock->parameterSlider(0, slot) != nullptr, slot >= 4) << slot;
    // Slots 4 to 9 give six widgets. The unused orders 0 to 3 leave no placeholders in the layout.
    EXPECT_EQ(dock->m_pParameterStack->widget(0)->layout()->count(), 6);
    const std::vector<float> block = Block(dock);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_FLOAT_EQ(block[size_t(256 * slot)], slot >= 4 ? 0.25f : 0.0f) << slot;
    // The indices are 256 * 4 = 1024 up to 256 * 9 = 2304. The sliders beyond the ten slots must
    // not write anywhere.
    ExpectZeroExcept(block, {1024, 1280, 1536, 1792, 2048, 2304});
}

TEST_F(CatalogueTest, DamagedOrMissingCatalogueGivesAnEmptyDock)
{
    HDROperatorDockWidget::s_strCatalogueResource = m_home.filePath(QStringLiteral("broken.xml"));
    {
        QFile f(HDROperatorDockWidget::s_strCatalogueResource);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<operators>\n<operator visible=\"1\">\n</operators>\n");
    }
    testing::internal::CaptureStdout();
    HDROperatorDockWidget* dock = MakeDock();
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(out.rfind("ERROR in HDROperators.xml: ", 0), 0u) << out;
    EXPECT_NE(out.find(" at line 4 column "), std::string::npos) << out;
    EXPECT_EQ(dock->operatorCount(), 0);
    EXPECT_EQ(dock->m_pPresetComboBox->count(), 0);
    EXPECT_TRUE(dock->getOperatorKernel().isEmpty());
    // Even without a method the block is written in full: the -1 filling must be gone everywhere.
    ExpectZeroExcept(Block(dock), {});
    // The empty dock survives its reset and project calls.
    dock->resetAll();
    dock->resetPreset();

    HDROperatorDockWidget::s_strCatalogueResource = m_home.filePath(QStringLiteral("missing.xml"));
    testing::internal::CaptureStdout();
    dock = MakeDock();
    // A missing file is treated as having no catalogue and prints nothing, unlike the damaged file
    // above.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(dock->operatorCount(), 0);
}

TEST_F(CatalogueTest, PipesDevicesFoldersLinkLoopsAndDeepNestingGiveAnEmptyDock)
{
    hostile::CPaths paths(QStringLiteral(".xml"));
    std::vector<hostile::SPath> cases = paths.paths();
    const QString deep = m_home.filePath(QStringLiteral("deep.xml"));
    {
        QFile f(deep);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An acceptable method stands before the deep nesting. The count of 0 below therefore
        // shows that a failure drops the whole catalogue, including what was read before it.
        f.write("<operators>" + Operator("1", "0", "MP_calcMerge", Param("1", 0)).toUtf8() +
                QByteArray("<x>").repeated(100000) + QByteArray("</x>").repeated(100000) + "</operators>\n");
    }
    cases.push_back({"nested 100000 levels", deep});
    for (const hostile::SPath& p : cases) {
        SCOPED_TRACE(p.name);
        HDROperatorDockWidget::s_strCatalogueResource = p.path;
        HDROperatorDockWidget* dock = nullptr;
        testing::internal::CaptureStdout();
        // Opening a pipe for reading can wait for a writer that never comes, so the dock is built
        // through RunBounded. The lambda captures by reference, which is how dock gets its value.
        ASSERT_TRUE(paths.RunBounded([&] { dock = MakeDock(); }));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("ERROR in HDROperators.xml: ", 0), 0u) << out;
        // The nested file is an ordinary one and fails by its depth; the other cases must be
        // refused for their file type, before their content matters.
        EXPECT_NE(out.find(p.path == deep ? "nests deeper than 256" : "not a regular file"), std::string::npos) << out;
        EXPECT_EQ(dock->operatorCount(), 0);
    }
}

TEST_F(CatalogueTest, ContextMenuResetsTheItemUnderTheMouse)
{
    HDROperatorDockWidget* dock = MakeDock();
    Kit::QListWidgetWithContextMenu* list = dock->m_pOperatorList;
    // Taller than the seven rows need, so that the point at y = 390 used below lies in empty
    // space.
    list->setFixedHeight(400);
    list->show();
    // Lets the list lay out its items, because the position of row 3 is asked for next.
    QApplication::processEvents();
    // Rows 3 and 4 moved away from their defaults while row 0 is current.
    HDRSlider* halo = dock->parameterSlider(3, 1);
    halo->setValueRelative(0.9f);
    dock->parameterSlider(4, 1)->setValueRelative(0.9f);
    int menus = 0;
    auto pickReset = [&menus] {
        // Without an open popup the cast gives null and the counter stays, which is what the
        // second half of the test relies on.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++menus;
            menu->actions().first()->trigger();
            // Triggering the action from code does not close the popup; the test would hang in the
            // menu's event loop.
            menu->close();
        }
    };
    // Right click on row 3: the menu offers "zurücksetzen", which resets row 3 only.
    const QPoint onItem = list->visualItemRect(list->item(3)).center();
    // Queued before the event is sent, because sendEvent does not return while the menu is open.
    // The timer then fires inside the menu's own event loop.
    QTimer::singleShot(0, pickReset);
    // The event goes to the viewport, since visualItemRect and itemAt use viewport coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, onItem, list->viewport()->mapToGlobal(onItem));
    QApplication::sendEvent(list->viewport(), &event);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(halo->value(), halo->getDefaultValue());
    // Row 4 keeps its 90, that is 0.9 of 0..100, and the current row is still 0, so the row under
    // the mouse decides and not the selection.
    EXPECT_EQ(dock->parameterSlider(4, 1)->value(), 90);
    EXPECT_EQ(list->resetAction()->text(), QStringLiteral("zurücksetzen"));

    // Empty space below the items: no menu.
    const QPoint below(10, 390);
    ASSERT_EQ(list->itemAt(below), nullptr);
    QTimer::singleShot(0, pickReset);
    QContextMenuEvent empty(QContextMenuEvent::Mouse, below, list->viewport()->mapToGlobal(below));
    QApplication::sendEvent(list->viewport(), &empty);
    // No menu means no inner event loop, so the queued timer has to run here. It refers to the
    // local counter and must not outlive the test body.
    QApplication::processEvents();
    EXPECT_EQ(menus, 1);
}
