// Renders every kit widget, the bases and the progress window into PNG files beside
// the test (folder "kit_renders" in the working folder), so a person can look at them.
#include "gui/kit/collapsible.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/global_state.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_slider.h"
#include "gui/kit/kit_widgets.h"
#include "gui/kit/progress.h"

#include "test_main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The folder hangs off the process's current directory, so the pictures land wherever the test is
// started. mkpath succeeds when the folder is already there, which lets every save call this
// again; a folder that could not be made shows up as a failed save in Save.
QString OutputFolder()
{
    QDir dir(QDir::currentPath());
    dir.mkpath("kit_renders");
    return dir.filePath("kit_renders");
}

// ASSERT macros return from the function they stand in, so a failure here ends only this call and
// the test goes on with the next picture. A path joins the list only after its file was saved.
void Save(QWidget* w, const QString& name, QStringList* written)
{
    // Replaces the current size by one taken from the size hint or the children, within the
    // widget's minimum and maximum. A size that must survive into the picture has to be a fixed or
    // minimum size.
    w->adjustSize();
    const QPixmap p = w->grab();
    ASSERT_FALSE(p.isNull()) << name.toStdString();
    const QString path = OutputFolder() + "/" + name + ".png";
    ASSERT_TRUE(p.save(path)) << path.toStdString();
    written->append(path);
}

// A label that paints a picture frame through the kit's base label.
class FramedLabel : public GUI::CBaseLabel {
public:
    FramedLabel()
    {
        // paintEvent uses fixed coordinates that rely on this size: its centre (80, 45) is half of
        // 160 x 90, and its line from x 12 to 148 leaves 12 px at both ends.
        setFixedSize(160, 90);
        SetBorder(6);
    }

protected:
    // The order is the stacking: background, inner area, shapes, and the frame last so that it
    // lies over whatever reaches the border.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), GetBackgroundColor());
        p.fillRect(GetInnerRect(), QColor(90, 120, 160));
        p.setPen(QPen(QColor(255, 220, 80), 2));
        GUI::DrawShadowedCircle(&p, QPoint(80, 45), 25, 2);
        GUI::DrawShadowedCross(&p, QPointF(80, 45), 12.0f, 2);
        GUI::DrawShadowedArc(&p, QPoint(80, 45), 35, 30, 120, 2);
        GUI::DrawShadowedLine(&p, QLine(12, 80, 148, 80), 2);
        DrawFrame(p);
    }
};

class Dock : public HDRDockWidget {
public:
    Dock() : HDRDockWidget("Belichtungsreihe", nullptr) {}
    void getHelpText(QString& text) override { text = "<p>Hilfe</p>"; }
};

} // namespace

TEST(Render, EveryKitWidgetToPng)
{
    // Registers itself as the kit's main window in its constructor and unregisters in its
    // destructor. Declared first, it outlives the widgets of the blocks below.
    TestMainWindow main;
    // Set before the first style sheet is resolved: the resolver returns finished text, so a sheet
    // resolved earlier would keep the single test colour.
    main.palette = true;
    QStringList written;

    {
        // The layout hands the widgets added to it to the panel as children, so they are deleted
        // with the panel at the end of the block and need no delete of their own.
        QWidget panel;
        // The '#' stays in the text and the resolver supplies only the hex digits:
        // "#STYLE_TEXTCOLOR" becomes "#e6e6e6", and STYLE_BACKGROUND, which has no colour of its
        // own there, becomes 3c3c3c.
        panel.setStyleSheet(main.resolveStyleSheet("QWidget { background: #STYLE_BACKGROUND; color: #STYLE_TEXTCOLOR; }", 0));
        auto* v = new QVBoxLayout(&panel);
        auto* group = new GUI::COpacityGroupBox;
        group->setTitle("Gruppe (Opazität 0.5)");
        group->SetOpacity(0.5f);
        group->setMinimumSize(240, 50);
        v->addWidget(group);
        v->addWidget(new GUI::COpacityLabel("Beschriftung voll deckend"));
        auto* faded = new GUI::COpacityLabel("Beschriftung mit Opazität 0.25");
        faded->SetOpacity(0.25f);
        v->addWidget(faded);
        auto* button = new GUI::COpacityPushButton;
        button->setText("Knopf (Opazität 0.5)");
        button->SetOpacity(0.5f);
        v->addWidget(button);
        auto* slider = new GUI::COpacitySlider(0, 100);
        slider->SetGrooveGradient("stop:0 #000000, stop:1 #ffffff");
        slider->SetMarkChanges(true);
        slider->SetValue(80, true);
        v->addWidget(slider);
        auto* spin = new GUI::CSpinBox(0, 100);
        spin->SetMarkChanges(true);
        spin->SetValue(70, true);
        v->addWidget(spin);
        auto* check = new GUI::CCheckBox;
        check->setText("Markierte Auswahl");
        check->SetMarkChanges(true);
        check->SetChecked(true, true);
        v->addWidget(check);
        auto* changed = new GUI::CPushButton;
        changed->setText("Geänderter Knopf");
        changed->SetChanged(true);
        v->addWidget(changed);
        auto* context = new GUI::CContextMenuPushButton;
        context->setText("Kontextmenü-Knopf");
        v->addWidget(context);
        v->addWidget(new FramedLabel);
        auto* frame = new GUI::CSectionFrame;
        frame->setMinimumSize(240, 40);
        v->addWidget(frame);
        panel.show();
        Save(&panel, "kit_widgets", &written);
    }
    {
        QWidget panel;
        // A fixed width holds against the adjustSize in Save, which would otherwise choose the
        // width itself.
        panel.setFixedWidth(300);
        auto* v = new QVBoxLayout(&panel);
        v->addWidget(new GUI::CSlider(nullptr, "Deckkraft", "0", "100"));
        auto* faded = new GUI::CSlider(nullptr, "Verblasst", "wenig", "viel");
        faded->SetOpacity(0.25f);
        v->addWidget(faded);
        v->addWidget(new GUI::CSlider(nullptr, "Radius", "klein", "groß", "px", 1, 200));
        auto* centred = new HDRSlider(nullptr, "Stärke", "schwach", "stark", true);
        centred->setValueRelative(0.3f);
        v->addWidget(centred);
        // After the range 0 to 360 come the step, the grating of 90 and the tracking flag. A step
        // of 5 asks for an automatic one, which is 25 for this range.
        auto* inline_ = new HDRSlider(nullptr, "Farbton", "0°", "360°", "°", 0, 360, 5, 90, false,
                                      "stop:0 #ff0000, stop:0.5 #00ff00, stop:1 #0000ff", false);
        // 180 is a multiple of the grating 90, so snapping leaves it as it is.
        inline_->setValueSnapped(180);
        v->addWidget(inline_);
        auto* disabled = new HDRSlider(nullptr, "Gesperrt", "aus", "an", false);
        disabled->setValueRelative(0.6f);
        disabled->setEnabledSilently(false);
        v->addWidget(disabled);
        // This short form takes only the two end labels; name and unit fall back to "UNDEFINED"
        // and "XXX".
        v->addWidget(new HDRSlider(nullptr, "links", "rechts"));
        panel.show();
        Save(&panel, "sliders", &written);
    }
    {
        QWidget panel;
        auto* v = new QVBoxLayout(&panel);
        // The first pass gives an open, unchanged section and the second a closed, changed one, so
        // one picture shows both states of both flags.
        for (bool expanded : {true, false}) {
            auto* c = new HDRCollapsible;
            c->setTitle(expanded ? "Offener Abschnitt" : "Zugeklappter Abschnitt");
            c->addWidget(new QLabel("Inhalt des Abschnitts"), true, true);
            c->setChanged(!expanded);
            c->setExpanded(expanded);
            v->addWidget(c);
        }
        auto* fixed = new HDRCollapsible;
        fixed->setTitle("Nicht einklappbar");
        fixed->addWidget(new QLabel("Immer sichtbar"), true, true);
        fixed->setCollapsible(false);
        v->addWidget(fixed);
        panel.show();
        Save(&panel, "collapsibles", &written);
    }
    {
        HDRInfoDockWidget info("Informationen", nullptr);
        info.setText("<h3>Informationen</h3><p>Hilfe zum aktuellen Arbeitsschritt.</p>");
        info.resize(282, 300);
        info.show();
        // The static pointer now refers to an object on the stack and must be cleared before this
        // block ends.
        HDRInfoDockWidget::s_pInstance = &info;
        Save(&info, "info_dock", &written);

        Dock dock;
        dock.contentLayout()->addWidget(new QLabel("Inhalt des Docks"));
        dock.setActive(true);
        dock.resize(282, 200);
        dock.show();
        Save(&dock, "dock_active", &written);

        // From here on the main window answers isShowInfoChecked with true, so the dialog is built
        // and shown with the info switched on.
        main.showInfoClickedExternal(true);
        HDRInfoDialog dialog(main.widget());
        auto* content = new QLabel("Inhalt des Dialogs");
        content->setFixedSize(220, 160);
        dialog.layout()->addWidget(content);
        dialog.createInfoPanel();
        dialog.show();
        Save(&dialog, "info_dialog", &written);
        // The dialog was opened with show(), which does not block, so it is closed by hand here.
        dialog.reject();
        HDRInfoDockWidget::s_pInstance = nullptr;
    }
    {
        // Shown with show() and not exec(), which would wait for somebody to press a button.
        HDRMessageBox box(nullptr, QMessageBox::Question, "Projekt", "Änderungen speichern?", "Ja", "Nein");
        box.show();
        Save(&box, "message_box", &written);
        HDRInputDialog input(nullptr, "Vorlage", "Name:", "Meine Vorlage", "Speichern", "Abbrechen");
        input.show();
        Save(&input, "input_dialog", &written);
    }
    {
        // The static calls below work on this scope, so it has to exist first; its destructor ends
        // it at the closing brace.
        HDRProgressThread scope(2, 0);
        HDRProgressThread::registerStage(1, false);
        HDRProgressThread::setTitle("Tonemapping");
        HDRProgressThread::report(1, "Bild geladen", 0, 0.8f);
        HDRProgressThread::message(1, "Wenig Speicher", 1);
        Save(scope.window(), "progress_window", &written);
        HDRProgressThread::message(1, "Datei beschädigt", 2);
        scope.window()->showErrorState();
        // Lets queued events, such as layout and repaint requests, run before the next picture is
        // taken.
        QCoreApplication::processEvents();
        Save(scope.window(), "progress_window_error", &written);
        scope.window()->showStopButton(true);
        Save(scope.window(), "progress_window_stop", &written);
        // The error pauses the end of the scope until Continue.
        QTimer::singleShot(100, scope.window()->continueButton(), &QPushButton::click);
    }
    {
        InitCursors();
        // One cell of 40 px for each cursor. The 13 here and in the loop must match the length of
        // the array.
        QImage sheet(13 * 40, 40, QImage::Format_ARGB32);
        sheet.fill(QColor(200, 200, 200));
        QPainter p(&sheet);
        const QCursor* cursors[] = {&g_CursorArrow, &g_CursorPipette, &g_CursorClosedHand, &g_CursorOpenHand,
                                    &g_CursorCross, &g_CursorPaint, &g_CursorPaintStamp, &g_CursorSmooth,
                                    &g_CursorSmoothStamp, &g_CursorDeGhost, &g_CursorClear, &g_CursorClearStamp,
                                    &g_CursorDragDirection};
        for (int i = 0; i < 13; ++i) {
            // Cursor 2 starts at x = 2 * 40 + 4 = 84. A pixmap of 32 px would leave a margin of 4
            // px on each side of its cell.
            p.drawPixmap(i * 40 + 4, 4, cursors[i]->pixmap());
            p.setPen(Qt::red); // the hot spot
            // The hot spot is relative to the pixmap, so it gets the same offset: (5, 6) in cursor
            // 2 is marked at (89, 10).
            p.drawPoint(i * 40 + 4 + cursors[i]->hotSpot().x(), 4 + cursors[i]->hotSpot().y());
        }
        p.end();
        const QString path = OutputFolder() + "/cursors.png";
        // Unlike the checks inside Save, a failure here leaves the whole test, and the loop over
        // the written files is skipped.
        ASSERT_TRUE(sheet.save(path));
        written.append(path);
    }
    for (const QString& path : written) {
        const QFileInfo f(path);
        EXPECT_TRUE(f.exists()) << path.toStdString();
        // The size limit only catches empty or stunted files; whether a picture looks right is
        // left to the person viewing it.
        EXPECT_GT(f.size(), 100) << path.toStdString();
    }
    std::printf("Pictures in %s\n", qPrintable(OutputFolder()));
}
