// The tabs of docks that lie on each other, through the main window as the program
// builds it: every tab holds its label in the weight the style sheet draws it in
// (the selected one bold), also after a photo replaced the open one and took the
// docks down and put them up again.

#include "tests/app/main_road.h"

#include "document/exposure.h"
#include "document/exposure_series.h"
#include "gui/kit/info_dock.h"

#include <QAction>
#include <QFontMetrics>
#include <QTabBar>
#include <QTest>
#include <QTranslator>

#include <string>
#include <tuple>
#include <utility>

namespace {

class DockTabsTest : public ProgramWindowFixture {};

QString samplePhoto(const char* name)
{
    return QString::fromUtf8(TK_SAMPLE_PHOTOS) + QLatin1Char('/') + QLatin1String(name);
}

QString masterFile(const HDRMainWindow& window)
{
    const CExposureSeries* series = window.m_pExposureSeries;
    return series && series->m_pMaster ? series->m_pMaster->GetFilePath() : QString();
}

// The tab bar that holds a tab with the given text, and that tab.
std::pair<QTabBar*, int> tabOf(const HDRMainWindow& window, const QString& text)
{
    for (QTabBar* bar : window.findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isVisible() && bar->tabText(i) == text)
                return {bar, i};
    return {nullptr, -1};
}

// What a tab needs around its label, as resources/styles/style.css gives it for
// QTabBar::tab: 12 px padding and a 1 px border on either side and a 2 px margin
// on the right, all inside the tab's rectangle.
constexpr int kTabPadding = 2 * 12;
constexpr int kTabBorder = 2 * 1;
constexpr int kTabMargin = 2;

// Every visible tab of every tab bar of the window holds its label in the font it
// is drawn in: the bar's, bold for the selected tab. Returns how many it looked at.
int expectEveryLabelFits(const HDRMainWindow& window, const std::string& where)
{
    int tabs = 0;
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            ++tabs;
            QFont font = bar->font();
            font.setBold(i == bar->currentIndex());
            const int text = QFontMetrics(font).size(Qt::TextShowMnemonic, bar->tabText(i)).width();
            EXPECT_GE(bar->tabRect(i).width(), text + kTabPadding + kTabBorder + kTabMargin)
                << where << ": tab \"" << bar->tabText(i).toStdString() << "\""
                << (i == bar->currentIndex() ? " (selected, bold)" : "") << ", text " << text << " px";
        }
    }
    return tabs;
}

} // namespace

// At 1280 x 720 in German and at 1600 x 1000 in English: a photo open, the
// information dock (F2) lies as a tab beside the timeline (Ctrl+T), which counts an
// undo point, and is selected. A second photo is opened, which takes the docks down
// and puts them up again: the timeline's tab comes back, with its bare name, in front
// of the selected one, and every tab still holds its label, the selected one bold.
TEST_F(DockTabsTest, EveryTabHoldsItsLabelAfterAPhotoReplacesTheOpenOne)
{
    const struct {
        const char* language;
        QSize size;
    } cases[] = {{"de_DE", {1280, 720}}, {"en_GB", {1600, 1000}}};
    for (const auto& c : cases) {
        const std::string where = std::string(c.language) + " " + std::to_string(c.size.width()) + "x" +
                                  std::to_string(c.size.height());
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + QLatin1String(c.language),
                                    QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
        QCoreApplication::installTranslator(&translator);
        {
            CUserAnswers user;
            HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
            window.resize(c.size);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            user.fileName = samplePhoto("astronaut.png");
            window.loadImageAct->trigger();
            QCoreApplication::processEvents();
            ASSERT_EQ(masterFile(window), user.fileName) << where;

            // F2 and Ctrl+T: the information dock and the timeline, one tab each (the
            // second case's window comes back with them from the first one's session).
            ASSERT_EQ(window.showInfoAct->shortcut(), QKeySequence(Qt::Key_F2)) << where;
            ASSERT_EQ(window.timelineWindowAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T)) << where;
            for (QAction* show : {window.showInfoAct, window.timelineWindowAct})
                if (!show->isChecked())
                    show->trigger();
            QCoreApplication::processEvents();
            const QString info = window.m_pInfoDockWidget->windowTitle();
            const QString timeline = window.m_pTimelineDock->windowTitle();
            // An undo point: the timeline's title counts it.
            window.setUndoAct->trigger();
            QCoreApplication::processEvents();
            const QString counted = window.m_pTimelineDock->windowTitle();
            ASSERT_NE(counted, timeline) << where;
            auto [bar, infoTab] = tabOf(window, info);
            ASSERT_NE(bar, nullptr) << where << ": no tab for the information dock";
            ASSERT_EQ(tabOf(window, counted).first, bar) << where << ": the timeline is no tab beside it";
            // The user selects the information tab.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(infoTab).center());
            QCoreApplication::processEvents();
            ASSERT_EQ(bar->currentIndex(), infoTab) << where;
            EXPECT_GE(expectEveryLabelFits(window, where + " before"), 2);

            // The second photo: the timeline's title goes back to its name.
            user.fileName = samplePhoto("chelsea.png");
            window.loadImageAct->trigger();
            QCoreApplication::processEvents();
            ASSERT_EQ(masterFile(window), user.fileName) << where;
            ASSERT_EQ(window.m_pTimelineDock->windowTitle(), timeline) << where;
            std::tie(bar, infoTab) = tabOf(window, info);
            ASSERT_NE(bar, nullptr) << where << ": the information dock lost its tab";
            ASSERT_EQ(tabOf(window, timeline).first, bar) << where << ": the timeline is no tab beside it";
            ASSERT_EQ(bar->currentIndex(), infoTab) << where << ": the information tab is no longer selected";
            ASSERT_EQ(window.size(), c.size) << where;
            EXPECT_GE(expectEveryLabelFits(window, where + " after the second photo"), 2);
            window.close();
        }
        QCoreApplication::removeTranslator(&translator);
    }
}
