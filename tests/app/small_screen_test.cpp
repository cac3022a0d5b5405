// Every window and dialog the program opens, opened from the main window as the
// program builds it, on a 1280 x 720 screen: each opens wholly on the screen with
// every button reachable, and the batch starts from its Starten button there.
// With TK_SHOT_DIR=<folder> (under Xvfb with QT_QPA_PLATFORM=xcb) each window is
// left there as a picture of the screen.

#include "app/program_seams.h"
#include "tests/app/main_road.h"
#include "tests/support/sanitizer_pace.h"

#include "app/program_state.h"
#include "document/exposure_series.h"
#include "gui/batch/batch_window.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/info_dock.h"
#include "gui/preferences/options_window.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "gui/tools/algorithm_browser.h"
#include "gui/tools/history_view.h"
#include "gui/tools/texture_selector.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QThread>
#include <QWindow>

#include <cstring>
#include <functional>
#include <optional>

namespace {

class SmallScreenTest : public ProgramWindowFixture {
protected:
    void SetUp() override
    {
        ProgramWindowFixture::SetUp();
        // The program's own texts, as a user sees them.
        CProgramState::instance()->loadTranslation();
        QCoreApplication::installTranslator(&CProgramState::instance()->m_translator);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&CProgramState::instance()->m_translator);
        ProgramWindowFixture::TearDown();
    }
};

bool waitFor(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > tk_tests::Paced(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Shown and on the screen: the window's showing (which may pump events) is over.
bool shownOnScreen(QWidget* window)
{
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

QRect available(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

bool insideScrollingPart(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// What a user finds of a window on the screen: the frame within the available area
// and the centre of every shown button on it (a button inside a list or view is
// reached by scrolling it).
struct SWindowSeen {
    QString title;
    QRect frame;
    QRect area;
    QStringList buttonsOff;
    int buttons = 0;
};

SWindowSeen look(QWidget* window)
{
    SWindowSeen seen;
    seen.title = window->windowTitle();
    seen.frame = window->frameGeometry();
    seen.area = available(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->window() != window || insideScrollingPart(button, window))
            continue;
        ++seen.buttons;
        const QPoint centre = button->mapToGlobal(button->rect().center());
        if (!seen.area.contains(centre))
            seen.buttonsOff << (button->text().isEmpty() ? button->toolTip().left(40) : button->text());
    }
    return seen;
}

void shot(const QString& name)
{
    const QString folder = qEnvironmentVariable("TK_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    QThread::msleep(300);
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + ".png");
}

// One window of the program: how the user opens it from the main window, which
// widget it is, and how it is closed again (a dialog is rejected).
struct SWindowRow {
    const char* name;
    std::function<void(HDRMainWindow&)> open;
    std::function<QWidget*(HDRMainWindow&)> window;
    std::function<void(HDRMainWindow&, QWidget*)> close;
};

QWidget* modalOf(const char* className)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->inherits(className) ? modal : nullptr;
}

// The dock command that opens a tool window: an entry of `kernel` added to the
// chain and selected, so that its rows' buttons are shown.
const SPPOperatorWidgets* addEntry(HDRMainWindow& window, const char* kernel)
{
    auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
    if (!dock)
        return nullptr;
    QListWidget* list = dock->postProcessList();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toUInt() == PP_KernelId(QString::fromLatin1(kernel))) {
            if (!dock->addNewOperator(list->item(i)))
                return nullptr;
            const int row = int(window.m_pCurrentPostProcessing->m_vOperators.size()) - 1;
            dock->selectOperator(row);
            QApplication::processEvents();
            return &dock->operatorWidgets(dock->getChainRowDefinition(row));
        }
    return nullptr;
}

} // namespace

TEST_F(SmallScreenTest, EveryWindowOpensWhollyOnTheScreenWithEveryButtonOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        ASSERT_EQ(screen.size(), QSize(1280, 720));
    }
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + "/Kaffee.jpg", "coffee.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.showMaximized();
    QApplication::processEvents();
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    const auto action = [](QAction* HDRMainWindow::*member) {
        return [member](HDRMainWindow& w) {
            ASSERT_TRUE((w.*member)->isEnabled());
            (w.*member)->trigger();
        };
    };
    const auto member = [](QWidget* HDRMainWindow::*m) { return [m](HDRMainWindow& w) { return w.*m; }; };
    const auto messageBox = [](HDRMainWindow&) { return modalOf("QMessageBox"); };
    bool mainReady = false;
    const auto mainWindow = [&mainReady](HDRMainWindow& w) -> QWidget* { return mainReady ? &w : nullptr; };
    const auto keepOpen = [&mainReady](HDRMainWindow&, QWidget*) { mainReady = false; };
    const SWindowRow rows[] = {
        {"welcome", [](HDRMainWindow& w) { w.m_iWelcomeShown = 0, w.showWelcomeWindow(); },
         member(&HDRMainWindow::m_pWelcomeWindow), nullptr},
        // No menu offers the player; its slot opens it.
        {"sequence_player", [](HDRMainWindow& w) { w.sequencePlayer(); }, member(&HDRMainWindow::m_pSequencePlayer),
         nullptr},
        {"panorama_viewer", action(&HDRMainWindow::panoramaViewAct), member(&HDRMainWindow::m_pPanoramaView), nullptr},
        {"crop_window", action(&HDRMainWindow::saveResultImageAct), member(&HDRMainWindow::m_pCropWindow), nullptr},
        {"geometry_painter",
         [](HDRMainWindow& w) {
             const SPPOperatorWidgets* entry = addEntry(w, "MP_calcPixelSharpen");
             ASSERT_NE(entry, nullptr);
             ASSERT_FALSE(entry->m_vGeometryEditButtons.empty());
             entry->m_vGeometryEditButtons[0]->click();
         },
         member(&HDRMainWindow::m_pGeometryPainter), nullptr},
        {"texture_selector",
         [](HDRMainWindow& w) {
             const SPPOperatorWidgets* entry = addEntry(w, "MP_calcPixelStructureTone");
             ASSERT_NE(entry, nullptr);
             ASSERT_FALSE(entry->m_vSliderButtons.empty());
             entry->m_vSliderButtons[0]->click();
         },
         member(&HDRMainWindow::m_pTextureSelector), nullptr},
        {"variant_browser",
         [](HDRMainWindow& w) {
             int width = 0, height = 0;
             const RGB48* shown = w.getDisplayImageBuffer(width, height);
             ASSERT_NE(shown, nullptr);
             QPixmap pixmap;
             w.bufferToPixmap(pixmap, shown, width, height);
             const QImage half = pixmap.toImage()
                                     .scaled(pixmap.width() / 2, pixmap.height() / 2)
                                     .convertToFormat(QImage::Format_RGB888);
             std::vector<unsigned char> bytes(size_t(half.width()) * half.height() * 3);
             for (int y = 0; y < half.height(); ++y)
                 std::memcpy(&bytes[size_t(y) * half.width() * 3], half.constScanLine(y), size_t(half.width()) * 3);
             std::vector<SVariantPicture> pictures(7, SVariantPicture{bytes.data(), half.width(), half.height()});
             QStringList names;
             for (int i = 0; i < 7; ++i)
                 names << QStringLiteral("Film %1").arg(i + 1);
             OpenVariantBrowser(w.m_pAlgorithmBrowser, pictures, names);
         },
         member(&HDRMainWindow::m_pAlgorithmBrowser),
         [](HDRMainWindow&, QWidget* browser) { qobject_cast<HDRAlgorithmBrowser*>(browser)->abort(); }},
        {"history_viewer",
         [](HDRMainWindow& w) {
             auto* view = new HDRHistoryView(&w);
             view->setAttribute(Qt::WA_DeleteOnClose);
             view->setObjectName(QStringLiteral("history_viewer"));
             view->show();
         },
         [](HDRMainWindow& w) { return w.findChild<QWidget*>(QStringLiteral("history_viewer")); },
         [](HDRMainWindow&, QWidget* view) { view->close(); }},
        {"compare_window", action(&HDRMainWindow::compareWindowAct),
         [](HDRMainWindow& w) -> QWidget* { return w.m_pCompareDock; },
         [](HDRMainWindow& w, QWidget*) { w.compareWindowAct->trigger(); }},
        {"histogram", action(&HDRMainWindow::showHistogramAct),
         [](HDRMainWindow& w) -> QWidget* { return w.m_pHistogramDock; },
         [](HDRMainWindow& w, QWidget*) { w.showHistogramAct->trigger(); }},
        {"exif", action(&HDRMainWindow::showExifAct), [](HDRMainWindow& w) -> QWidget* { return w.m_pExifDock; },
         [](HDRMainWindow& w, QWidget*) { w.showExifAct->trigger(); }},
        {"options", action(&HDRMainWindow::propertiesAct),
         [](HDRMainWindow& w) -> QWidget* { return w.m_pOptionsWindow; }, nullptr},
        {"raw_development", action(&HDRMainWindow::rawDevelopmentAct),
         member(&HDRMainWindow::m_pRAWDevelopmentWindow), nullptr},
        {"style_select", action(&HDRMainWindow::styleSheetFreeAct), member(&HDRMainWindow::m_pStyleSelectWindow),
         nullptr},
        {"statistic", action(&HDRMainWindow::statisticAct), member(&HDRMainWindow::m_pStatisticWindow), nullptr},
        {"benchmark", action(&HDRMainWindow::benchmarkAct), member(&HDRMainWindow::m_pBenchmarkWindow), nullptr},
        {"about", action(&HDRMainWindow::aboutAct), member(&HDRMainWindow::m_pAboutWindow), nullptr},
        {"addon_information", action(&HDRMainWindow::infoAddonAct), messageBox, nullptr},
        {"preset_combine",
         [](HDRMainWindow& w) {
             auto* presets = qobject_cast<HDRPresetsDockWidget*>(w.m_pPresetsDockWidget);
             ASSERT_NE(presets, nullptr);
             emit presets->combineClicked();
         },
         member(&HDRMainWindow::m_pPresetCombineWindow), nullptr},
        {"image_browser", action(&HDRMainWindow::exposureSeriesBrowseAct), member(&HDRMainWindow::m_pBatchWindow),
         nullptr},
        {"batch", action(&HDRMainWindow::batchProcessingAct), member(&HDRMainWindow::m_pBatchWindow), nullptr},
        // The main window itself: an undo point shows the timeline dock, then the
        // start page (Strg+N, Nein to the save question) and the next picture must
        // leave it where it was, wholly on the screen.
        {"start_page_after_undo_point",
         [&mainReady](HDRMainWindow& w) {
             mainReady = false;
             w.setUndoAct->trigger();
             QApplication::processEvents();
             ASSERT_TRUE(w.m_pTimelineDock && w.m_pTimelineDock->isVisible());
             CUserAnswers user;
             user.saveAnswer = HDRMainWindow::tr("Nein");
             MP_UI_SetSavePrompt(1);
             w.newProjectAct->trigger();
             MP_UI_SetSavePrompt(0);
             EXPECT_EQ(user.saveQuestions, 1);
             ASSERT_EQ(w.m_pExposureSeries, nullptr);
             QApplication::processEvents();
             mainReady = true;
         },
         mainWindow, keepOpen},
        // The loop opens the picture again before this row, as the user does next.
        {"picture_after_start_page",
         [&mainReady](HDRMainWindow& w) {
             ASSERT_NE(w.m_pExposureSeries, nullptr);
             mainReady = true;
         },
         mainWindow, keepOpen},
    };
    const QStringList only = qEnvironmentVariable("TK_WINDOWS").split(',', Qt::SkipEmptyParts);
    for (const SWindowRow& row : rows) {
        if (!only.isEmpty() && !only.contains(QLatin1String(row.name)))
            continue;
        SCOPED_TRACE(row.name);
        if (!window.m_pExposureSeries)
            window.loadImage(photo, true);
        std::optional<SWindowSeen> seen;
        QPointer<QWidget> found;
        QTimer poll;
        poll.setInterval(50);
        int shownTicks = 0;
        bool opened = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // A dialog closed while it was still being shown (before its own event
            // loop ran) is closed again, so that its run ends.
            if (seen && !opened)
                if (auto* dialog = qobject_cast<QDialog*>(found.data()); dialog && !row.close)
                    dialog->reject();
            QWidget* w = found ? found.data() : row.window(window);
            if (!w || !shownOnScreen(w) || seen)
                return;
            found = w;
            // A few turns of the event loop: the window is laid out and placed.
            if (++shownTicks < 4)
                return;
            seen = look(w);
            shot(QString::fromLatin1(row.name));
            if (row.close)
                row.close(window, w);
            else if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
        });
        poll.start();
        row.open(window);
        opened = true;
        EXPECT_TRUE(waitFor([&] { return seen.has_value(); }, 20000)) << "the window did not open";
        poll.stop();
        if (found != &window)
            waitFor([&] { return !found || !found->isVisible(); }, 5000);
        if (!seen)
            continue;
        std::printf("%-18s %4d x %-4d at %4d,%-4d  %d buttons  \"%s\"\n", row.name, seen->frame.width(),
                    seen->frame.height(), seen->frame.x(), seen->frame.y(), seen->buttons,
                    seen->title.toUtf8().constData());
        EXPECT_TRUE(seen->area.contains(seen->frame))
            << "frame " << seen->frame.x() << "," << seen->frame.y() << " " << seen->frame.width() << "x"
            << seen->frame.height() << " on " << seen->area.width() << "x" << seen->area.height();
        EXPECT_TRUE(seen->buttonsOff.isEmpty()) << "off the screen: " << seen->buttonsOff.join(", ").toStdString();
    }
    window.close();
}

// The batch on the small screen: its list gives up height, so the Starten button is
// on the screen, and a click there processes the folder.
TEST_F(SmallScreenTest, StartenInTheBatchWindowStartsTheBatch)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/Quelle";
    const QString target = dir.path() + "/Ziel";
    QDir().mkpath(source);
    QDir().mkpath(target);
    // The batch takes pictures of at least 600 pixels a side.
    ASSERT_FALSE(writeCameraJpeg(source + "/Kaffee.jpg", "coffee.png", 1, 2).isEmpty());
    ASSERT_FALSE(writeCameraJpeg(source + "/Katze.jpg", "chelsea.png", 1, 2).isEmpty());
    // A smaller picture is left out and named under the list, which gives up the
    // height that takes.
    ASSERT_FALSE(writeCameraJpeg(source + "/Klein.jpg", "coffee.png", 1).isEmpty());
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.showMaximized();
    QApplication::processEvents();
    auto* batch = qobject_cast<HDRBatchWindow*>(window.m_pBatchWindow);
    ASSERT_NE(batch, nullptr);
    bool started = false;
    bool done = false;
    int jobs = 0;
    QRect frame, area;
    QPoint startCentre;
    int listHeight = 0;
    bool leftOutShown = false;
    // The user acts once the window is on the screen (its showing pumps events).
    QTimer act;
    act.setInterval(50);
    QObject::connect(&act, &QTimer::timeout, [&] {
        if (!shownOnScreen(batch))
            return;
        act.stop();
        batch->m_pSourceEdit->setText(source);
        ASSERT_TRUE(waitFor([batch] {
            return !batch->m_vecJobs.isEmpty() && !batch->m_bLoading && batch->m_bPreviewsDone;
        }));
        jobs = int(batch->m_vecJobs.size());
        if (auto* leftOut = batch->findChild<QWidget*>(QStringLiteral("batch_left_out")))
            leftOutShown = leftOut->isVisible();
        batch->m_pTargetEdit->setText(target);
        frame = batch->frameGeometry();
        area = available(batch);
        listHeight = batch->m_pScrollArea->height();

        startCentre = batch->m_pStartButton->mapToGlobal(batch->m_pStartButton->rect().center());
        // The user clicks where the button is seen on the screen.
        if (area.contains(startCentre))
            QTest::mouseClick(batch->m_pStartButton, Qt::LeftButton, {},
                              batch->m_pStartButton->mapFromGlobal(startCentre));
        started = batch->m_pProcessThread != nullptr;
        waitFor([batch] { return batch->m_pProcessThread == nullptr; }, 300000);
        done = true;
    });
    act.start();
    // The window is closed once its own event loop runs.
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (done)
            batch->reject();
    });
    close.start(100);
    window.batchProcessingAct->trigger();
    close.stop();
    std::printf("batch window %d x %d at %d,%d, list %d high\n", frame.width(), frame.height(), frame.x(), frame.y(),
                listHeight);
    EXPECT_TRUE(area.contains(frame));
    EXPECT_TRUE(leftOutShown);
    EXPECT_TRUE(started);
    EXPECT_EQ(jobs, 2);
    EXPECT_EQ(batch->m_lstLastWritten.size(), jobs);
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), jobs);
    window.close();
}

// A source folder of `taken` photographs the batch takes and six pictures it leaves
// out (three too small, three that cannot be read): more than the three lines of the
// box that names them.
void writeLeftOutFolder(const QString& folder, int taken)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 0; i < taken; ++i) {
        ASSERT_FALSE(writeCameraJpeg(folder + QStringLiteral("/Foto_%1.jpg").arg(i), "chelsea.png", 1, 2).isEmpty());
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(writeCameraJpeg(folder + QStringLiteral("/Klein_%1.jpg").arg(i), "coffee.png", 1).isEmpty());
        QFile broken(folder + QStringLiteral("/Kaputt_%1.jpg").arg(i));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }
}

// What a user sees of the batch window: the frame and its buttons (look), the job
// list and the box of left-out pictures, each where it stands on the screen.
struct SBatchSeen {
    SWindowSeen window;
    QRect jobList;
    QRect box;
    int boxLines = 0;
    bool boxShown = false;
};

SBatchSeen lookAtBatch(HDRBatchWindow* batch)
{
    // The turns of the event loop in which the window is laid out and placed.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    SBatchSeen seen;
    seen.window = look(batch);
    auto* box = batch->findChild<QPlainTextEdit*>(QStringLiteral("batch_left_out"));
    seen.boxShown = box && box->isVisible();
    if (box) {
        seen.box = QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        seen.boxLines = box->viewport()->height() / box->fontMetrics().lineSpacing();
    }
    seen.jobList = QRect(batch->m_pScrollArea->mapToGlobal(QPoint(0, 0)), batch->m_pScrollArea->size());
    return seen;
}

// The window wholly on the screen, every button on it, the job list and the box with
// its three lines in view.
void expectWhollySeen(const SBatchSeen& seen, const char* step)
{
    SCOPED_TRACE(step);
    const QRect& frame = seen.window.frame;
    std::printf("%-28s %4d x %-4d at %4d,%-4d  job list %d high, box %d high\n", step, frame.width(), frame.height(),
                frame.x(), frame.y(), seen.jobList.height(), seen.box.height());
    EXPECT_TRUE(seen.window.area.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
        << seen.window.area.width() << "x" << seen.window.area.height();
    EXPECT_TRUE(seen.window.buttonsOff.isEmpty())
        << "off the screen: " << seen.window.buttonsOff.join(", ").toStdString();
    EXPECT_TRUE(seen.boxShown);
    EXPECT_TRUE(seen.window.area.contains(seen.box));
    EXPECT_EQ(seen.boxLines, 3);
    EXPECT_TRUE(seen.window.area.contains(seen.jobList));
    EXPECT_GT(seen.jobList.height(), 0);
}

// The batch window grows after it opened: once the scan names the pictures it left
// out (a box of three lines under the status line), and again when the user opens
// the help from the preparation's window (Vorbereitung, "?" there, Abbrechen) and the
// batch window shows its help panel beside. On the small screen it stays wholly on
// the screen, its buttons on it, the job list giving up the height and the box
// showing its three lines. On a screen the window fits (TK_TEST_SCREEN=1600x1000, a
// run of its own) the job list keeps the height it opened with.
TEST_F(SmallScreenTest, TheBatchWindowStaysOnTheScreenWhenItGrowsAfterItOpened)
{
    const struct {
        const char* name;
        int taken;
    } cases[] = {{"some pictures taken", 2}, {"no picture taken", 0}};
    QTemporaryDir dir;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    QApplication::processEvents();
    auto* batch = qobject_cast<HDRBatchWindow*>(window.m_pBatchWindow);
    ASSERT_NE(batch, nullptr);
    auto* preparation = qobject_cast<HDRInfoDialog*>(window.m_pRAWDevelopmentWindow);
    ASSERT_NE(preparation, nullptr);
    const bool large = available(batch).height() >= 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.path() + "/" + QString::fromLatin1(c.name);
        ASSERT_NO_FATAL_FAILURE(writeLeftOutFolder(source, c.taken));
        // The help starts closed, as at the program's first start.
        window.showInfoAct->setChecked(false);
        int openedListHeight = 0;
        std::optional<SBatchSeen> named, helped;
        QTimer act;
        act.setInterval(50);
        QObject::connect(&act, &QTimer::timeout, [&] {
            if (!shownOnScreen(batch))
                return;
            act.stop();
            openedListHeight = batch->m_pScrollArea->height();
            batch->m_pSourceEdit->setText(source);
            if (waitFor([batch] { return !batch->m_bLoading && batch->m_bPreviewsDone; })) {
                named = lookAtBatch(batch);
                shot(QStringLiteral("batch_left_out_%1").arg(c.taken));
                QTest::mouseClick(batch->m_pPrepareButton, Qt::LeftButton);
                if (waitFor([preparation] { return shownOnScreen(preparation); }, 20000)) {
                    QTest::mouseClick(preparation->infoButton(), Qt::LeftButton);
                    preparation->reject();
                    if (waitFor([batch] { return batch->infoBrowser()->isVisible(); }, 20000)) {
                        helped = lookAtBatch(batch);
                        shot(QStringLiteral("batch_left_out_help_%1").arg(c.taken));
                    }
                }
            }
            batch->reject();
        });
        act.start();
        window.batchProcessingAct->trigger();
        act.stop();
        ASSERT_TRUE(named.has_value()) << "the scan did not end";
        expectWhollySeen(*named, "left-out pictures named");
        ASSERT_TRUE(helped.has_value()) << "the help panel did not open";
        expectWhollySeen(*helped, "help opened");
        if (large) {
            EXPECT_EQ(named->jobList.height(), openedListHeight);
            EXPECT_EQ(helped->jobList.height(), openedListHeight);
        }
    }
    window.close();
}

// The main window itself on the small screen, as a user comes to the information
// dock: the second example, the expert mode, the options' "?" (which switches the
// main window's information dock on), Abbrechen, Strg+N and the second example
// again; once as the program starts and once with the timeline dock on. After every
// step the window's frame lies within the screen's available area.
TEST_F(SmallScreenTest, TheMainWindowStaysOnTheScreenWhenTheInformationDockAndAProjectOpen)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("hdrkelvanis_de_DE"),
                            QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
    QCoreApplication::installTranslator(&german);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        ASSERT_EQ(screen.size(), QSize(1280, 720));
    }
    for (const bool timelineOn : {false, true}) {
        SCOPED_TRACE(timelineOn ? "with the timeline dock" : "as the program starts");
        // A fresh start: no layout of the row before.
        QFile::remove(m_home.userFolder() + QStringLiteral("window.ini"));
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        ASSERT_TRUE(waitFor([&] { return shownOnScreen(&window); }));
        const auto frameAfter = [&](const char* step) {
            // The turns of the event loop in which the window is laid out and placed.
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            const QRect frame = window.frameGeometry();
            std::printf("%-22s %4d x %-4d at %4d,%-4d\n", step, frame.width(), frame.height(), frame.x(), frame.y());
            EXPECT_TRUE(available(&window).contains(frame))
                << step << ": frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                << frame.height() << " on " << available(&window).width() << "x" << available(&window).height();
        };
        frameAfter("start");
        ASSERT_TRUE(QFile::exists(window.exampleProjectPath(2))) << window.exampleProjectPath(2).toStdString();
        window.example2Act->trigger();
        ASSERT_NE(window.m_pExposureSeries, nullptr);
        if (timelineOn) {
            window.timelineWindowAct->trigger();
            ASSERT_TRUE(window.m_pTimelineDock->isVisible());
        }
        frameAfter("example");
        auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
        ASSERT_NE(dock, nullptr);
        QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
        frameAfter("Experte");
        QTimer user;
        user.setInterval(50);
        QObject::connect(&user, &QTimer::timeout, [&] {
            HDROptionsWindow* options = window.m_pOptionsWindow;
            if (!options || !shownOnScreen(options))
                return;
            user.stop();
            QTest::mouseClick(options->infoButton(), Qt::LeftButton);
            QApplication::processEvents();
            QTest::mouseClick(options->m_pCancelButton, Qt::LeftButton);
        });
        user.start();
        window.propertiesAct->trigger();
        user.stop();
        ASSERT_TRUE(window.showInfoAct->isChecked()) << "the options' help left the information dock off";
        frameAfter("options");
        window.newProjectAct->trigger();
        ASSERT_EQ(window.m_pExposureSeries, nullptr);
        frameAfter("Strg+N");
        window.example2Act->trigger();
        ASSERT_NE(window.m_pExposureSeries, nullptr);
        ASSERT_TRUE(window.m_pInfoDockWidget->isVisible());
        ASSERT_EQ(window.m_pTimelineDock->isVisible(), timelineOn);
        frameAfter("example again");
        shot(timelineOn ? QStringLiteral("main_window_information_timeline")
                        : QStringLiteral("main_window_information"));
        window.close();
    }
    QCoreApplication::removeTranslator(&german);
}
