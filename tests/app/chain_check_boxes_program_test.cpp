// The check boxes of the post-processing dock's chain list inside the main window as
// the program builds it, under the program's own application object. A slider's
// real-time playback (the play button left of each slider of an entry's page) holds
// the user's input back while it runs; afterwards every click on a check box must
// show in the list and start the chain's run at once, however the clicks are paced,
// also when one arrives while the run of the one before is still under way.

#include "app/hdr_application.h"
#include "app/program_seams.h"
#include "tests/app/main_road.h"
#include "tests/support/sanitizer_pace.h"

#include "gui/kit/image_preview.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <vector>

namespace {

class ChainCheckBoxesProgramTest : public ProgramWindowFixture {};

// Counts the paint events a widget receives: what the user sees of it.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Where the user clicks to toggle a row: the centre of its check box.
QPoint checkBoxCentre(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = item->checkState();
    option.text = item->text();
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

} // namespace

TEST_F(ChainCheckBoxesProgramTest, EveryClickAfterAPlaybackShowsInTheListAndRunsTheChainAtOnce)
{
    ASSERT_NE(qobject_cast<HDRApplication*>(QCoreApplication::instance()), nullptr);
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.resize(1280, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
    ASSERT_NE(dock, nullptr);
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    QListWidget* list = dock->chainList();
    // The first preset's chain: six entries, the greyscale conversion first.
    ASSERT_EQ(list->count(), 6);
    ASSERT_EQ(list->item(0)->text(), QStringLiteral("Graustufenumwandlung"));
    ASSERT_EQ(dock->chainTitle(), QStringLiteral("gewählte Filter (6/6)"));
    CPaintCounter listPaints(list->viewport());
    CPaintCounter picturePaints(window.m_pImagePreview);

    auto clickCheckBox = [&](int row) {
        const Qt::CheckState before = list->item(row)->checkState();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, checkBoxCentre(list, row));
        EXPECT_NE(list->item(row)->checkState(), before) << "the click missed row " << row;
    };
    // Whether what was clicked shows within a second: the list repainted, the runs the
    // clicks ask for started, and the picture repainted after them.
    auto showsAtOnce = [&](const std::function<void()>& clicks, int runsAsked, const QString& title,
                           const char* how) {
        const int listBefore = listPaints.paints;
        const int pictureBefore = picturePaints.paints;
        const int runsBefore = window.m_iMainChainRuns;
        clicks();
        const bool shown = QTest::qWaitFor(
            [&] {
                return listPaints.paints > listBefore && picturePaints.paints > pictureBefore &&
                       window.m_iMainChainRuns >= runsBefore + runsAsked;
            },
            tk_tests::Paced(1000));
        EXPECT_TRUE(shown) << how << ": the list was painted " << listPaints.paints - listBefore
                           << " times, the picture " << picturePaints.paints - pictureBefore << " times, the chain ran "
                           << window.m_iMainChainRuns - runsBefore << " times";
        EXPECT_EQ(dock->chainTitle(), title) << how;
    };

    // The greyscale conversion off: its page opens.
    showsAtOnce([&] { clickCheckBox(0); }, 1, QStringLiteral("gewählte Filter (5/6)"), "the first click");
    ASSERT_EQ(dock->parameterStack()->currentIndex(), dock->getChainRowDefinition(0));

    // A playback of the page's first slider, from its play button; it ends by itself.
    const SPPOperatorWidgets& page = dock->operatorWidgets(dock->getChainRowDefinition(0));
    ASSERT_FALSE(page.m_vSliderButtons.isEmpty());
    QTest::mouseClick(page.m_vSliderButtons[0], Qt::LeftButton);
    ASSERT_EQ(MP_UI_GetAnimMode(), 0);

    // The other five off, the pace varied: at once, quickly, about as a user clicks.
    struct Pace {
        int waitMs;
        const char* how;
    };
    const Pace paces[] = {{0, "a click right after the one before"},
                          {60, "a click 60 ms after the one before"},
                          {1500, "a click 1.5 s after the one before"}};
    int row = 1;
    for (const Pace& pace : paces) {
        QTest::qWait(pace.waitMs);
        showsAtOnce([&] { clickCheckBox(row); }, 1, QStringLiteral("gewählte Filter (%1/6)").arg(5 - row), pace.how);
        ++row;
    }
    // The last click arrives while the run that the one before asked for is under way
    // (its progress reports pump the events): that run or one more after it takes it.
    bool duringRun = false;
    showsAtOnce(
        [&] {
            QTimer::singleShot(0, &window, [&] {
                duringRun = window.m_bChainRunning;
                clickCheckBox(5);
            });
            clickCheckBox(4);
        },
        1, QStringLiteral("gewählte Filter (0/6)"), "a click during the run of the one before");
    EXPECT_TRUE(duringRun);
    EXPECT_FALSE(window.m_bChainRunning);
    EXPECT_FALSE(window.m_bChainRerunPending);
    // The picture shows the last state: a direct run of the same chain gives it.
    const QSize size = CPostProcessing::GetResultSize();
    const std::vector<RGB48> shown(CPostProcessing::GetResultBuffer(),
                                   CPostProcessing::GetResultBuffer() + size.width() * size.height());
    CPostProcessing* chain = window.m_pCurrentPostProcessing;
    ASSERT_NE(chain, nullptr);
    for (const SPPOperator& entry : chain->m_vOperators)
        EXPECT_FALSE(entry.bActive);
    chain->m_bForceRecalc = true;
    window.updatePostProcessing(chain, nullptr, false);
    ASSERT_EQ(CPostProcessing::GetResultSize(), size);
    EXPECT_EQ(std::memcmp(shown.data(), CPostProcessing::GetResultBuffer(), shown.size() * sizeof(RGB48)), 0);
    window.close();
}
