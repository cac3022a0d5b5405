// The progress window while a long step holds the GUI thread: an undo point, loading
// one, a project save and a project open of a 24-megapixel photo in the main window
// as the program builds it. The steps stay on the GUI thread; the window repaints
// and follows a move at least every tenth of a second while they run, and the busy
// guard stays up the whole time, so timer work defers itself.

#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "document/exposure_series.h"
#include "tests/support/camera_photo.h"
#include "tests/support/sanitizer_pace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

class ProgressWindowProgramTest : public ProgramWindowFixture {
protected:
    ProgressWindowProgramTest() : ProgramWindowFixture(QThread::idealThreadCount()) {}
};

// How many processes want each core (the last minute's load over the cores), at
// least 1: on a machine shared beyond its cores the GUI thread gets only its share
// of a core, and every interval stretches by as much.
double LoadShare()
{
    double load = 0.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0.0;
        std::fclose(f);
    }
    return std::max(1.0, load / std::max(1, QThread::idealThreadCount()));
}

// Watches every progress window while a step runs: when it paints, whether a move
// asked for by a timer reaches it, and whether the busy guard is up whenever a timer
// gets through. The timer stands for everything that is not the user's input.
class CProgressWatch : public QObject {
public:
    CProgressWatch()
    {
        qApp->installEventFilter(this);
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    ~CProgressWatch() override { qApp->removeEventFilter(this); }

    // Largest time in milliseconds between two paints of one window, or between a
    // window's last paint and its end.
    qint64 longestGap() const
    {
        qint64 longest = 0;
        for (size_t index = 0; index < m_paints.size(); ++index) {
            const std::vector<qint64>& times = m_paints[index];
            for (size_t i = 1; i < times.size(); ++i)
                longest = std::max(longest, times[i] - times[i - 1]);
            const auto end = m_ends.find(int(index));
            if (end != m_ends.end() && !times.empty())
                longest = std::max(longest, end->second - times.back());
        }
        return longest;
    }
    int windowsSeen() const { return int(m_paints.size()); }
    int movesAsked = 0;
    int movesSeen = 0;
    int ticksWhileNotBusy = 0;
    int ticksInScope = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        auto* window = widget ? qobject_cast<HDRProgressWindow*>(widget->window()) : nullptr;
        if (!window)
            return false;
        if (event->type() == QEvent::Paint) {
            // A window made after another one ended may reuse its address: each
            // window gets its own list while it lives.
            auto live = m_live.find(window);
            if (live == m_live.end()) {
                live = m_live.emplace(window, int(m_paints.size())).first;
                m_paints.emplace_back();
                QObject::connect(window, &QObject::destroyed, this, [this, window, index = live->second] {
                    m_ends[index] = m_clock.elapsed();
                    m_live.erase(window);
                });
            }
            m_paints[size_t(live->second)].push_back(m_clock.elapsed());
        } else if (event->type() == QEvent::Move && widget == window) {
            ++movesSeen;
        }
        return false;
    }

private:
    void tick()
    {
        HDRProgressThread* scope = HDRProgressThread::current();
        if (!scope)
            return;
        ++ticksInScope;
        if (!HDRBusyGuard::isBusy())
            ++ticksWhileNotBusy;
        if (HDRProgressWindow* window = scope->window(); window && window->isVisible()) {
            ++movesAsked;
            window->move(window->pos() + QPoint(movesAsked % 2 ? 1 : -1, 0));
        }
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    std::map<const QObject*, int> m_live;       // live windows and their lists
    std::vector<std::vector<qint64>> m_paints; // paint times of each window
    std::map<int, qint64> m_ends;              // when each window ended
};

} // namespace

TEST_F(ProgressWindowProgramTest, TheWindowRepaintsAndMovesWhileLongStepsHoldTheGuiThread)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("test"));
    window.show();
    window.loadImage(MakeCameraJpeg24MP(m_home.path(), FILTER_BILINEAR), true);
    ASSERT_TRUE(window.m_pExposureSeries && window.m_pExposureSeries->m_pMaster);
    const QString project = m_home.path() + QStringLiteral("/progress.tavrinProject");

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"undo point", [&] { window.saveUndoPoint(); }},
        {"project save",
         [&] {
             window.m_strProjectPath = project;
             window.writeProjectFile();
             ASSERT_TRUE(window.m_bLastProjectWriteOk);
         }},
        {"loading the undo point", [&] { window.loadUndoPoint(0); }},
        {"project open", [&] { window.openProject(project); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CProgressWatch watch;
        step.run();
        ASSERT_TRUE(window.m_pExposureSeries && window.m_pExposureSeries->m_pMaster);
        std::printf("%s: longest time without a repaint %lld ms over %d windows\n", step.name,
                    static_cast<long long>(watch.longestGap()), watch.windowsSeen());
        EXPECT_GE(watch.windowsSeen(), 1);
        EXPECT_LE(watch.longestGap(), tk_tests::Paced(100) * LoadShare()) << "load share " << LoadShare();
        // Timers got through while the step ran, only with the busy guard up, and the
        // window followed the moves they asked for.
        EXPECT_GT(watch.ticksInScope, 2);
        EXPECT_EQ(watch.ticksWhileNotBusy, 0);
        EXPECT_GT(watch.movesAsked, 2);
        EXPECT_GE(watch.movesSeen, watch.movesAsked / 2);
    }
}
