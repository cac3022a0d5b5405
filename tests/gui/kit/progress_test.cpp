// The progress API: stage weights, locks, delay, pause on error, placement, the
// engine feed and reports from worker threads.
#include "gui/kit/progress.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_progress.h"
#include "test_main_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

void Pump()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Counts show events of progress windows anywhere in the application.
class ShowCounter : public QObject {
public:
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<HDRProgressWindow*>(o))
            ++shows;
        return false;
    }
    int shows = 0;
};

} // namespace

TEST(Progress, StaticCallsWithoutScopeDoNothing)
{
    ASSERT_EQ(HDRProgressThread::current(), nullptr);
    HDRProgressThread::registerStage(1, false);
    HDRProgressThread::message(1, "x", 2);
    HDRProgressThread::setProgress(1, 0.5f);
    HDRProgressThread::setTitle("t");
    HDRProgressThread::finishCurrent();
    EXPECT_FALSE(HDRBusyGuard::isBusy());
}

TEST(Progress, StageWeightsAndMonotonicFractions)
{
    HDRProgressThread scope(4, 0);
    EXPECT_TRUE(HDRBusyGuard::isBusy());
    EXPECT_EQ(HDRProgressThread::current(), &scope);
    HDRProgressThread::registerStage(1, false);
    HDRProgressThread::registerStage(2, false);
    HDRProgressThread::registerStage(3, false);
    HDRProgressThread::registerStage(3, false); // present already
    for (int s = 1; s <= 3; ++s)
        HDRProgressThread::setProgress(s, 1.0f);
    Pump();
    EXPECT_EQ(scope.window()->progressBar()->value(), 75);

    // An unregistered stage in an unlocked list logs its text, the bar keeps the sum.
    HDRProgressThread::report(9, "Stufe neun", 0, 1.0f);
    Pump();
    EXPECT_EQ(scope.window()->progressBar()->value(), 75);
    EXPECT_TRUE(scope.window()->log()->toPlainText().contains("Stufe neun"));
}

TEST(Progress, FractionsOnlyGrowAndOverallIsClamped)
{
    HDRProgressThread scope(1, 0);
    HDRProgressThread::registerStage(5, false);
    HDRProgressThread::registerStage(6, false);
    const QProgressBar* bar = scope.window()->progressBar();
    HDRProgressThread::setProgress(5, 0.2f);
    Pump();
    EXPECT_EQ(bar->value(), 20);
    HDRProgressThread::setProgress(5, 0.7f);
    HDRProgressThread::setProgress(5, 0.5f);
    HDRProgressThread::setProgress(5, -1.0f);
    Pump();
    EXPECT_EQ(bar->value(), 70);
    // Two stages at count 1 are cut at 100 %.
    HDRProgressThread::setProgress(6, 0.9f);
    Pump();
    EXPECT_EQ(bar->value(), 100);
}

TEST(Progress, LockedStagesDropReportsAndDoNotPause)
{
    ShowCounter shows;
    {
        HDRProgressThread scope(1, 5000);
        HDRProgressThread::registerStage(11, true);
        HDRProgressThread::registerStage(1, false); // ignored: list locked
        HDRProgressThread::message(1, "verloren", 2);
        HDRProgressThread::report(11, "behalten", 0, 0.5f);
        Pump();
        EXPECT_FALSE(scope.window()->log()->toPlainText().contains("verloren"));
        EXPECT_TRUE(scope.window()->log()->toPlainText().contains("behalten"));
        EXPECT_EQ(scope.window()->maxSeverity(), 0);
        EXPECT_EQ(scope.window()->progressBar()->value(), 50);
    } // returns without Continue
    EXPECT_EQ(shows.shows, 0);
    EXPECT_EQ(HDRProgressThread::current(), nullptr);
}

TEST(Progress, DelayKeepsShortOperationsWindowless)
{
    ShowCounter shows;
    {
        HDRProgressThread scope(1, 3000);
        HDRProgressThread::registerStage(1, false);
        HDRProgressThread::setProgress(1, 0.5f);
        HDRProgressThread::message(1, "Warnung", 1);
        EXPECT_FALSE(scope.window()->isVisible());
    }
    EXPECT_EQ(shows.shows, 0);

    {
        HDRProgressThread scope(1, 0);
        EXPECT_TRUE(scope.window()->isVisible()); // before the constructor returned
    }
    EXPECT_EQ(shows.shows, 1);

    // After the delay the thread shows the window at the next report.
    {
        HDRProgressThread scope(1, 50);
        QTest::qWait(400);
        HDRProgressThread::setProgress(1, 0.1f);
        EXPECT_TRUE(scope.window()->isVisible());
    }
}

TEST(Progress, ErrorPausesUntilContinue)
{
    ShowCounter shows;
    bool clicked = false;
    bool logShown = false;
    bool continueShown = false;
    bool windowShown = false;
    {
        // Ends before its delay, but with an error: the window comes up at once.
        HDRProgressThread scope(1, 60000);
        HDRProgressThread::registerStage(1, false);
        HDRProgressThread::message(1, "Datei defekt", 2);
        // The click comes while the scope's destructor waits, after 'w' itself has
        // gone out of scope: the lambda keeps its own copy of the pointer, and the
        // window as its context, so it never reads a variable whose scope ended.
        HDRProgressWindow* w = scope.window();
        QTimer::singleShot(300, w, [&clicked, &windowShown, &logShown, &continueShown, w] {
            windowShown = w->isVisible();
            logShown = w->log()->isVisible();
            continueShown = w->continueButton()->isVisible();
            clicked = true;
            w->continueButton()->click();
        });
    }
    EXPECT_TRUE(clicked); // the destructor returned only after Continue
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(logShown);
    EXPECT_TRUE(continueShown);
    EXPECT_EQ(shows.shows, 1);
}

TEST(Progress, FinishCurrentThenDestructorPausesOnce)
{
    int clicks = 0;
    {
        HDRProgressThread scope(1, 0);
        HDRProgressThread::message(0, "Fehler", 2);
        QTimer::singleShot(200, scope.window(), [&] {
            ++clicks;
            scope.window()->continueButton()->click();
        });
        HDRProgressThread::finishCurrent();
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(scope.window()->log()->toPlainText().contains("Es ist ein Fehler aufgetreten"));
    }
    EXPECT_EQ(clicks, 1);
}

TEST(Progress, TitleCloseAndStopButton)
{
    HDRProgressThread scope(1, 0);
    HDRProgressThread::setTitle("Tonemapping");
    Pump();
    HDRProgressWindow* w = scope.window();
    EXPECT_EQ(w->windowTitle(), "Fortschritt Tonemapping");
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());

    QPushButton* stop = w->showStopButton(true);
    EXPECT_EQ(stop, w->stopButton());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(stop->isVisible());
    EXPECT_TRUE(w->log()->isVisible());
    EXPECT_FALSE(w->waitLabel()->isVisible());
    EXPECT_FALSE(w->continueButton()->isVisible());
}

TEST(Progress, PlacementCentresFirstAndRemembersUserMoves)
{
    TestMainWindow main;
    HDRProgressWindow::s_rectRemembered = QRect(-1, -1, -1, -1);
    HDRProgressWindow::s_rectFirstShown = QRect(-1, -1, -1, -1);
    {
        HDRProgressThread scope(1, 0);
        const QRect f = scope.window()->frameGeometry();
        const QRect g = main.geometry();
        EXPECT_NEAR(f.center().x(), (g.left() + g.right()) / 2, 1);
        EXPECT_NEAR(f.center().y(), (g.top() + g.bottom()) / 2, 1);
        EXPECT_EQ(HDRProgressWindow::s_rectRemembered.width(), -1);
        EXPECT_GT(HDRProgressWindow::s_rectFirstShown.width(), 0);
        scope.window()->move(40, 30); // the user drags it
        Pump();
    }
    EXPECT_EQ(HDRProgressWindow::s_rectRemembered.topLeft(), QPoint(40, 30));
    {
        HDRProgressThread scope(1, 0);
        EXPECT_EQ(scope.window()->frameGeometry().topLeft(), QPoint(40, 30));
    }
    HDRProgressWindow::s_rectRemembered = QRect(-1, -1, -1, -1);
}

TEST(Progress, EngineFeed)
{
    MP_UI_ResetProgress();
    HDRProgressThread::progress(-1, 0.4f); // no scope, no stage: only the engine value
    EXPECT_GE(MP_UI_GetProgress(), 0.4f);

    HDRProgressThread scope(2, 0);
    HDRProgressThread::registerStage(3, false);
    MP_ProgressReport(3, 0.5f); // an engine step reports through the installed sink
    Pump();
    EXPECT_EQ(scope.window()->progressBar()->value(), 25);
    HDRProgressThread::progress(3, 1.0f);
    Pump();
    EXPECT_EQ(scope.window()->progressBar()->value(), 50);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 1.0f);
    HDRProgressThread::progress(-1, 0.3f); // stage -1 changes no window
    Pump();
    EXPECT_EQ(scope.window()->progressBar()->value(), 50);
}

TEST(Progress, WorkerReportsWhileGuiThreadWaits)
{
    HDRProgressThread scope(1, 0);
    HDRProgressThread::registerStage(1, false);
    const QProgressBar* bar = scope.window()->progressBar();
    Pump();
    ASSERT_EQ(bar->value(), 0);

    // The GUI thread blocks in join without pumping: a report that needed the GUI
    // thread would deadlock here, one that touched the window would change the bar.
    std::thread worker([] {
        for (int i = 1; i <= 2000; ++i) {
            HDRProgressThread::report(1, i % 500 == 0 ? QString("Zeile %1").arg(i) : QString(), 0, i / 2000.0f);
            HDRProgressThread::registerStage(2, false);
        }
    });
    worker.join();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(scope.window()->log()->toPlainText().isEmpty());
    Pump();
    EXPECT_EQ(bar->value(), 100);
    EXPECT_TRUE(scope.window()->log()->toPlainText().contains("Zeile 2000"));
}

TEST(Progress, WorkersReportWhileScopesComeAndGo)
{
    std::atomic<bool> stop{false};
    std::atomic<int> reports{0};
    std::thread worker([&] {
        while (!stop) {
            HDRProgressThread::report(1, "Laden", 1, 0.5f);
            HDRProgressThread::registerStage(1, false);
            ++reports;
        }
    });
    for (int i = 0; i < 20; ++i) {
        HDRProgressThread scope(1, i % 2 ? 0 : 1000);
        HDRProgressThread::registerStage(1, false);
        HDRProgressThread::setProgress(1, 0.25f);
        QTest::qWait(5);
    }
    stop = true;
    worker.join();
    EXPECT_GT(reports.load(), 0);
    EXPECT_EQ(HDRProgressThread::current(), nullptr);
    EXPECT_FALSE(HDRBusyGuard::isBusy());
}

TEST(Progress, ScopesAreNotStackedAndKeepTheBusyGuard)
{
    EXPECT_FALSE(HDRBusyGuard::isBusy());
    {
        HDRBusyGuard engineStep; // an engine step without a window
        EXPECT_TRUE(HDRBusyGuard::isBusy());
    }
    EXPECT_FALSE(HDRBusyGuard::isBusy());

    HDRProgressThread outer(1, 5000);
    HDRProgressThread::registerStage(1, false);
    {
        HDRProgressThread inner(1, 5000);
        EXPECT_EQ(HDRProgressThread::current(), &inner);
        HDRProgressThread::registerStage(1, false);
        HDRProgressThread::setProgress(1, 0.5f);
        Pump();
        EXPECT_EQ(inner.window()->progressBar()->value(), 50);
    }
    // The outer scope receives nothing more until it ends itself.
    EXPECT_EQ(HDRProgressThread::current(), nullptr);
    EXPECT_TRUE(HDRBusyGuard::isBusy());
    HDRProgressThread::setProgress(1, 0.9f);
    Pump();
    EXPECT_EQ(outer.window()->progressBar()->value(), 0);
}
