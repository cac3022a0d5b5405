// Input capture, cursors, collapsible sections, dialog and dock bases and the info dock.
#include "gui/kit/collapsible.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/global_state.h"
#include "gui/kit/info_dock.h"

#include "test_main_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Records what the capture hands over. A true result from eventFilter() ends the capture, and here
// only a press of endKey gives one.
class Receiver : public IGlobalStateReceiver {
public:
    void OnGlobalStateStart() override { ++starts; }
    void OnGlobalStateStop() override { ++stops; }
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen.append(event->type());
        // The type is tested first because the cast is valid only for key events.
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == endKey;
    }
    int starts = 0;
    int stops = 0;
    int endKey = Qt::Key_Escape;
    QList<QEvent::Type> seen;
};

// Supplies a recognisable help text, so that a test can see it arrive in the info dock.
class HelpDock : public HDRDockWidget {
public:
    HelpDock() : HDRDockWidget("Vorlagen", nullptr) {}
    void getHelpText(QString& text) override { text = "<b>Hilfe zu Vorlagen</b>"; }
};

} // namespace

TEST(GlobalState, CapturesInputForOneReceiver)
{
    QWidget window;
    auto* button = new QPushButton("Knopf", &window);
    window.show();
    QSignalSpy clicked(button, &QPushButton::clicked);

    Receiver r;
    // The receiver is told of the start before Start() returns.
    CGlobalState::Start(&r);
    EXPECT_EQ(r.starts, 1);
    ASSERT_NE(g_pGlobalState, nullptr);

    // Press and release both go to the receiver instead of the button, so no click comes about.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0); // swallowed
    EXPECT_TRUE(r.seen.contains(QEvent::MouseButtonPress));
    EXPECT_TRUE(r.seen.contains(QEvent::MouseButtonRelease));

    // Moves, wheel turns and paints are never captured.
    r.seen.clear();
    QTest::mouseMove(button, QPoint(3, 3));
    // repaint() paints at once, so a captured paint event would already be in the list on the next
    // line.
    button->repaint();
    EXPECT_TRUE(r.seen.isEmpty());

    // A key that ends the capture reaches its target; later clicks go through.
    QTest::keyClick(button, Qt::Key_A);
    // The filter returned false for this key, so the capture goes on.
    EXPECT_EQ(r.stops, 0);
    // The filter returns true here, which ends the capture and tells the receiver exactly once.
    QTest::keyPress(button, Qt::Key_Escape);
    EXPECT_EQ(r.stops, 1);
    QTest::keyRelease(button, Qt::Key_Escape);
    // A non-null pointer therefore does not prove that a capture is running.
    EXPECT_NE(g_pGlobalState, nullptr); // ended, still allocated
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    // A new capture replaces the old one without telling its receiver.
    Receiver first, second;
    // Only the latest receiver gets events. One that is replaced hears nothing of it, so it cannot
    // count on OnGlobalStateStop() for its cleanup.
    CGlobalState::Start(&first);
    CGlobalState::Start(&second);
    EXPECT_EQ(first.stops, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(first.seen.isEmpty());
    EXPECT_FALSE(second.seen.isEmpty());
    EXPECT_EQ(clicked.count(), 1);

    // Stop() clears the pointer without calling OnGlobalStateStop(); that call belongs to an end
    // brought about by the receiver's own filter. Stopping here also ends the capture before the
    // local receivers are destroyed.
    CGlobalState::Stop();
    EXPECT_EQ(g_pGlobalState, nullptr);
    EXPECT_EQ(second.stops, 0);
    CGlobalState::Stop(); // nothing running
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
}

TEST(Cursors, PicturesAndHotSpots)
{
    InitCursors();
    // Hot spots count from the upper left corner, so (0, 31) is the lower left pixel of a 32 x 32
    // picture. The table holds pointers to the global cursors, not copies.
    const struct { const QCursor* c; QPoint hot; } cases[] = {
        {&g_CursorArrow, {0, 0}},        {&g_CursorPipette, {0, 31}},     {&g_CursorClosedHand, {8, 8}},
        {&g_CursorOpenHand, {8, 8}},     {&g_CursorCross, {16, 16}},      {&g_CursorPaint, {0, 0}},
        {&g_CursorPaintStamp, {0, 0}},   {&g_CursorSmooth, {0, 0}},       {&g_CursorSmoothStamp, {0, 0}},
        {&g_CursorDeGhost, {0, 0}},      {&g_CursorClear, {0, 0}},        {&g_CursorClearStamp, {0, 0}},
        {&g_CursorDragDirection, {8, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.c->pixmap().size(), QSize(32, 32));
        EXPECT_EQ(c.c->hotSpot(), c.hot);
    }
    // The pipette marks the pixel under its lower left corner, the cross its centre.
    const QImage pipette = g_CursorPipette.pixmap().toImage();
    // One pixel in from the hot spot on both axes; an alpha above 0 means something is drawn
    // there.
    EXPECT_GT(qAlpha(pipette.pixel(1, 30)), 0);
    const QImage cross = g_CursorCross.pixmap().toImage();
    // (16, 5) lies on the upright arm of the cross, (5, 16) on the level one.
    EXPECT_GT(qAlpha(cross.pixel(16, 5)), 0);
    EXPECT_GT(qAlpha(cross.pixel(5, 16)), 0);
}

TEST(Collapsible, HidesRegisteredWidgetsAndRestoresMargins)
{
    HDRCollapsible c;
    c.setTitle("Belichtung");
    auto* hidden = new QLabel("weg");
    auto* kept = new QLabel("bleibt");
    auto* own = new QLabel("eigenes Layout", &c);
    // The last argument decides whether the widget disappears when the section collapses; kept
    // passes false and stays visible.
    c.addWidget(hidden, true, true);
    c.addWidget(kept, true, false);
    // This label is already a child of the section. Registering it makes it hide with the others
    // without adding it to the section's layout.
    c.registerWidget(own);
    auto* row = new QHBoxLayout;
    // Four different values, so that margins restored to the wrong side would show.
    row->setContentsMargins(3, 4, 5, 6);
    c.addLayout(row, true);
    c.show();
    QSignalSpy collapsed(&c, &HDRCollapsible::collapse);

    c.setExpanded(false);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(own->isVisible());
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(c.header()->isVisible());
    // An added layout loses its margins while collapsed, or they would still take up room with the
    // widgets gone.
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(c.layout()->contentsMargins(), QMargins(11, 2, 11, 2));
    EXPECT_EQ(c.arrowIconName(), "CollapsableArrowDown");
    // Repeated because the zero margins of the collapsed state must not be saved over the real
    // ones.
    for (int i = 0; i < 3; ++i) {
        c.setExpanded(true);
        EXPECT_EQ(row->contentsMargins(), QMargins(3, 4, 5, 6));
        c.setExpanded(false);
    }
    c.setExpanded(false); // the current state again: still signalled
    // One collapse, three rounds of two changes and the repeated call: 1 + 6 + 1 = 8.
    EXPECT_EQ(collapsed.count(), 8);

    c.setChanged(true);
    EXPECT_EQ(c.arrowIconName(), "CollapsableArrowDown_Changed");
    // Setting the mark twice must not append the suffix twice.
    c.setChanged(true);
    EXPECT_EQ(c.arrowIconName(), "CollapsableArrowDown_Changed");

    // A click on the header (or on its labels) toggles.
    QTest::mouseClick(c.titleLabel(), Qt::LeftButton);
    EXPECT_TRUE(c.isExpanded());
    EXPECT_TRUE(hidden->isVisible());
    // The arrow turns with the state while the changed mark survives the toggle.
    EXPECT_EQ(c.arrowIconName(), "CollapsableArrowUp_Changed");
    QTest::mouseClick(c.header(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(c.isExpanded());
}

TEST(Collapsible, NonCollapsibleSectionsStayOpen)
{
    TestMainWindow main;
    HDRCollapsible c;
    auto* w = new QLabel("Inhalt");
    c.addWidget(w, true, true);
    c.show();
    QSignalSpy collapsed(&c, &HDRCollapsible::collapse);
    // Collapsed first, so that the next call has something to expand.
    c.setExpanded(false);
    c.setCollapsible(false); // expands and loses its arrow
    EXPECT_TRUE(c.isExpanded());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(c.arrowLabel()->isVisible());
    // Without the hover rule the title no longer looks clickable.
    EXPECT_FALSE(c.titleLabel()->styleSheet().contains("hover"));
    // The calls above may have emitted signals of their own, so only the difference from here on
    // counts.
    const int before = int(collapsed.count());
    QTest::mouseClick(c.header(), Qt::LeftButton, {}, QPoint(1, 1));
    c.setExpanded(false);
    EXPECT_TRUE(c.isExpanded());
    EXPECT_EQ(collapsed.count(), before); // nothing happens, nothing is emitted
    c.setCollapsible(true); // collapses again
    EXPECT_FALSE(c.isExpanded());
    EXPECT_TRUE(c.arrowLabel()->isVisible());
    EXPECT_EQ(c.titleLabel()->styleSheet(), "QLabel { font-size: 11px; font-weight: bold; } QLabel:hover { color: #5a6b7c; }");

    // More than 256 registered widgets.
    HDRCollapsible many;
    QList<QLabel*> labels;
    for (int i = 0; i < 300; ++i) {
        labels.append(new QLabel(QString::number(i)));
        many.addWidget(labels.last(), true, true);
    }
    many.show();
    many.setExpanded(false);
    // The last label has index 299, beyond the first 256, so it shows whether the later
    // registrations take part in hiding.
    EXPECT_FALSE(labels.last()->isVisible());
    many.setExpanded(true);
    EXPECT_TRUE(labels.first()->isVisible());
}

TEST(MessageBox, YesAndNoAnswers)
{
    {
        // An empty text for the yes button leaves that button out, and the no button becomes the
        // default.
        HDRMessageBox box(nullptr, QMessageBox::Question, "Frage", "Speichern?", "", "Nein");
        EXPECT_EQ(box.yesButton(), nullptr);
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.defaultButton(), box.noButton());
        // exec() blocks until the box is answered, so the key press is queued first and delivered
        // by the event loop that exec() runs.
        QTimer::singleShot(0, &box, [&] { QTest::keyClick(&box, Qt::Key_Escape); });
        box.exec();
        EXPECT_FALSE(box.isYesClicked());
    }
    {
        HDRMessageBox box(nullptr, QMessageBox::Question, "Frage", "Speichern?", "Ja", "Nein");
        // Return presses the default button, so this call decides that the key below means yes.
        box.setYesDefault();
        EXPECT_EQ(box.defaultButton(), box.yesButton());
        QTimer::singleShot(0, &box, [&] { QTest::keyClick(&box, Qt::Key_Return); });
        box.exec();
        EXPECT_TRUE(box.isYesClicked());
    }
    {
        HDRMessageBox box(nullptr, QMessageBox::Question, "Frage", "Speichern?", "Ja", "Nein");
        // With both buttons present, Escape counts as no.
        QTimer::singleShot(0, &box, [&] { QTest::keyClick(&box, Qt::Key_Escape); });
        box.exec();
        EXPECT_FALSE(box.isYesClicked());
    }
}

TEST(InputDialog, TextAndButtons)
{
    HDRInputDialog d(nullptr, "Vorlage", "Name:", "Meine Vorlage", "Speichern", "Abbrechen");
    // The dialog appends 50 spaces to the label, so labelText() does not equal the text passed in.
    EXPECT_EQ(d.labelText(), "Name:" + QString(50, ' '));
    EXPECT_EQ(d.textValue(), "Meine Vorlage");
    EXPECT_EQ(d.okButtonText(), "Speichern");
    EXPECT_EQ(d.cancelButtonText(), "Abbrechen");
    EXPECT_EQ(d.inputMode(), QInputDialog::TextInput);
}

TEST(DockBases, ActiveTitleHelpTextAndWidth)
{
    HDRInfoDockWidget info("Informationen", nullptr);
    // Docks pass their help text to this shared instance. It points to a local object here and
    // must be cleared before that object is destroyed.
    HDRInfoDockWidget::s_pInstance = &info;
    HelpDock dock;
    EXPECT_EQ(dock.width(), 282);
    // The content is 10 pixels narrower than the dock: 282 - 10 = 272.
    EXPECT_EQ(dock.content()->width(), 272);
    EXPECT_EQ(dock.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(dock.features() & QDockWidget::DockWidgetClosable);

    dock.setActive(false); // never active: the plain title all the same
    EXPECT_EQ(dock.windowTitle(), "Vorlagen");
    dock.setActive(true);
    EXPECT_EQ(dock.windowTitle(), ">> Vorlagen <<");
    // Activating the dock fetches its getHelpText() and shows the result in the info dock.
    EXPECT_TRUE(info.getText().contains("Hilfe zu Vorlagen"));
    EXPECT_NE(info.getText(), "<b>Hilfe zu Vorlagen</b>"); // the browser's HTML form
    dock.setActive(false);
    EXPECT_EQ(dock.windowTitle(), "Vorlagen");
    HDRInfoDockWidget::s_pInstance = nullptr;
}

TEST(InfoDock, AutoSizeByArea)
{
    QMainWindow mw;
    auto* dock = new HDRInfoDockWidget("Informationen", &mw);
    QSignalSpy closed(dock, &HDRInfoDockWidget::closeClicked);
    mw.addDockWidget(Qt::RightDockWidgetArea, dock);
    mw.resize(1000, 700);
    mw.show();
    // The size limits depend on the area the dock is in at the time of the call, which is why the
    // test repeats it after each move. At the side, the width is fixed by equal limits and the
    // height only has a minimum.
    dock->setAutoSize(true);
    EXPECT_EQ(dock->minimumWidth(), 282);
    EXPECT_EQ(dock->maximumWidth(), 282);
    EXPECT_EQ(dock->minimumHeight(), 200);

    mw.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->setAutoSize(true);
    // At the bottom the roles change: the height is fixed and the width is free. 16777215 is Qt's
    // largest widget size and means no limit.
    EXPECT_EQ(dock->minimumHeight(), 188);
    EXPECT_EQ(dock->maximumHeight(), 188);
    EXPECT_EQ(dock->minimumWidth(), 1);
    EXPECT_EQ(dock->maximumWidth(), 16777215);

    dock->setFloating(true);
    dock->setAutoSize(true);
    // A floating dock gets the same limits as one at the side.
    EXPECT_EQ(dock->minimumWidth(), 282);
    EXPECT_EQ(dock->minimumHeight(), 200);
    EXPECT_EQ(dock->maximumHeight(), 16777215);

    dock->setAutoSize(false);
    // Switching off removes both limits, so values left over from the last area would show here.
    EXPECT_EQ(dock->minimumSize(), QSize(1, 1));
    EXPECT_EQ(dock->maximumSize(), QSize(16777215, 16777215));
    EXPECT_EQ(dock->sizeHint(), QSize(1, 1));

    dock->close();
    EXPECT_EQ(closed.count(), 1);
}

TEST(InfoDock, StartModeShowsNoScrollBars)
{
    HDRInfoDockWidget start(QString(), nullptr);
    start.setStartMode(true);
    QString text;
    // Far more text than 200 pixels can hold, so a scroll bar would appear if the policy allowed
    // one.
    for (int i = 0; i < 200; ++i)
        text += "<p>Willkommen bei der Bildbearbeitung</p>";
    start.setText(text);
    start.resize(300, 200);
    start.show();
    EXPECT_EQ(start.browser()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(start.browser()->verticalScrollBar()->isVisible());
    EXPECT_EQ(start.content()->width(), start.width() - 10);
}

TEST(InfoDialog, MirrorsTheShowInfoAction)
{
    TestMainWindow main;
    HDRInfoDockWidget info("Informationen", nullptr);
    info.setText("<p>Hilfe</p>");
    info.show();
    HDRInfoDockWidget::s_pInstance = &info;

    HDRInfoDialog dialog(main.widget());
    auto* content = new QLabel("Inhalt");
    content->setFixedSize(200, 150);
    dialog.layout()->addWidget(content);
    // The panel is created after the content has been put into the layout.
    dialog.createInfoPanel();
    dialog.show();
    EXPECT_FALSE(dialog.infoButton()->isChecked());
    EXPECT_FALSE(dialog.infoBrowser()->isVisible());
    EXPECT_FALSE(info.isVisible()); // hidden while the dialog shows
    EXPECT_TRUE(dialog.infoBrowser()->toPlainText().contains("Hilfe"));
    const int narrow = dialog.width();

    // One click opens the panel, widens the dialog and checks the main window's action.
    dialog.infoButton()->click();
    EXPECT_TRUE(dialog.infoBrowser()->isVisible());
    EXPECT_GT(dialog.width(), narrow);
    EXPECT_TRUE(main.isShowInfoChecked());

    dialog.accept();
    // Click and accept() together make a single call; closing does not report the state a second
    // time.
    EXPECT_EQ(main.setShowInfoCalls, 1);
    EXPECT_TRUE(main.isShowInfoChecked());

    // The dialog centres itself on the main window.
    HDRInfoDialog again(main.widget());
    again.createInfoPanel();
    again.show();
    // The action was left checked by the first dialog, so this one opens with its panel already
    // showing.
    EXPECT_TRUE(again.infoButton()->isChecked());
    EXPECT_TRUE(again.infoBrowser()->isVisible());
    const QRect g = main.geometry();
    // Halving whole pixels can put the two centres one pixel apart.
    EXPECT_NEAR(again.frameGeometry().center().x(), (g.left() + g.right()) / 2, 1);
    again.reject();

    // A dialog of another parent does not drive the action.
    QWidget other;
    HDRInfoDialog foreign(&other);
    foreign.createInfoPanel();
    foreign.show();
    // The button toggles, so if it drove the action, one of the two clicks would uncheck it. The
    // check after each click catches either case.
    foreign.infoButton()->click();
    EXPECT_TRUE(main.isShowInfoChecked());
    foreign.infoButton()->click();
    EXPECT_TRUE(main.isShowInfoChecked());
    foreign.reject();
    HDRInfoDockWidget::s_pInstance = nullptr;
}

namespace {

// A dialog whose list is the part that scrolls, under its own buttons.
class ListDialog : public HDRInfoDialog {
public:
    ListDialog(QWidget* parent, QSize list) : HDRInfoDialog(parent)
    {
        auto* column = new QVBoxLayout;
        m_pMainLayout->insertLayout(0, column);
        m_pList = new QScrollArea(this);
        m_pList->setFixedSize(list);
        auto* rows = new QLabel("Zeilen");
        // The rows are far taller than the list and 20 pixels narrower, which leaves room for the
        // upright scroll bar.
        rows->setFixedSize(list.width() - 20, 3000);
        m_pList->setWidget(rows);
        column->addWidget(m_pList);
        m_pStart = new QPushButton("Starten", this);
        // List and button both have fixed sizes, so the layout alone cannot shrink either; only
        // the part named by setScrollingPart() may give way.
        m_pStart->setFixedHeight(34);
        column->addWidget(m_pStart);
        setScrollingPart(m_pList);
        createInfoPanel();
    }
    QScrollArea* m_pList = nullptr;
    QPushButton* m_pStart = nullptr;
};

QRect frameOf(const QWidget& w)
{
    // frameGeometry() includes the title bar and borders of the window, which must fit on the
    // screen too; geometry() leaves them out.
    return w.frameGeometry();
}

} // namespace

// Taller or wider than the screen's available area, the dialog's scrolling part gives
// up the difference and the frame opens wholly on the screen; a dialog that fits keeps
// the sizes it gave its part, also after a showing that had to take from it.
TEST(InfoDialog, GivesUpTheDifferenceInItsScrollingPartOnASmallScreen)
{
    TestMainWindow main;
    main.widget()->show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct SCase {
        const char* name;
        QSize list;
        bool taller;
        bool wider;
    };
    // The large lists are derived from the real screen area, so they exceed it at any resolution.
    // The flags name the directions in which the dialog has to give way.
    const SCase cases[] = {
        {"fits", QSize(300, 200), false, false},
        {"taller", QSize(300, area.height() + 150), true, false},
        {"wider", QSize(area.width() + 100, 200), false, true},
        {"taller and wider", QSize(area.width() + 40, area.height() + 40), true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListDialog dialog(main.widget(), c.list);
        dialog.show();
        // Lets pending layout and move events run before anything is measured.
        QApplication::processEvents();
        const QRect frame = frameOf(dialog);
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        // The button sits below the list, so it is the first thing to leave the screen if the list
        // does not shrink.
        EXPECT_TRUE(area.contains(dialog.m_pStart->mapToGlobal(dialog.m_pStart->rect().center())));
        // The list gives up no more than needed: the frame then fills the available height
        // exactly. In a direction that fits, the list keeps its own size.
        if (c.taller)
            EXPECT_EQ(frame.height(), area.height());
        else
            EXPECT_EQ(dialog.m_pList->height(), c.list.height());
        if (c.wider)
            EXPECT_EQ(frame.width(), area.width());
        else
            EXPECT_EQ(dialog.m_pList->width(), c.list.width());
        // The help panel, shown and hidden again, keeps the dialog on the screen.
        for (int click = 0; click < 2; ++click) {
            // The first click shows the panel, the second hides it again.
            dialog.infoButton()->click();
            QApplication::processEvents();
            EXPECT_EQ(dialog.infoBrowser()->isVisible(), click == 0);
            EXPECT_TRUE(area.contains(frameOf(dialog))) << "click " << click;
            EXPECT_TRUE(area.contains(dialog.m_pStart->mapToGlobal(dialog.m_pStart->rect().center())));
        }
        // Only the size is compared, as the panel may have moved the dialog.
        EXPECT_EQ(frameOf(dialog).size(), frame.size());
        dialog.reject();

        // Shown again with a list that fits, it keeps the list's height; with the
        // first list again, it takes the same from it as before.
        dialog.m_pList->setFixedHeight(150);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.m_pList->height(), 150);
        dialog.reject();
        dialog.m_pList->setFixedHeight(c.list.height());
        dialog.show();
        QApplication::processEvents();
        // Position and size both match the first showing, so repeated showings do not shrink the
        // list step by step.
        EXPECT_EQ(frameOf(dialog), frame);
        dialog.reject();
    }
}

// Centred on a main window near the screen's edge, a dialog still opens wholly on it.
TEST(InfoDialog, OpensWhollyOnTheScreenBesideAMainWindowAtItsEdge)
{
    TestMainWindow main;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Half of the main window's width and half of its height lie beyond the edge, which puts its
    // centre at the lower right corner of the screen. A dialog centred there would be mostly off
    // the screen.
    main.widget()->setGeometry(area.right() - 150, area.bottom() - 100, 300, 200);
    ListDialog dialog(main.widget(), QSize(300, 200));
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    // The dialog is moved, not shrunk: it fits on the screen, so the list gives up nothing.
    EXPECT_EQ(dialog.m_pList->size(), QSize(300, 200));
    dialog.reject();

    HDRMessageBox box(main.widget(), QMessageBox::Question, "Frage", "Wirklich?", "Ja", "Nein");
    // Starts 20 pixels from the corner, so the box fits only if showing it moves it back.
    box.move(area.right() - 20, area.bottom() - 20);
    // Runs inside the loop of exec(), when the box is already showing. The click on No ends that
    // loop, and box outlives the call.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(area.contains(box.frameGeometry()));
        box.noButton()->click();
    });
    box.exec();
}
