/*
 * Prints a picture and asks two multiple-choice questions through message boxes. Each question
 * function builds its box on the stack, styles it from a template passed through the caller's
 * resolver, runs it modally and turns the clicked button into a number. The two style templates
 * share one button look and differ in the minimum button width. The numbers are not alike: 0 is a
 * real choice in askSeriesLength() but means cancelled in askStackKind().
 */
#include "gui/exports/export_dialogs.h"

#include "io/print_layout.h"

#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

namespace Exports {

namespace {

// Continues a QPushButton rule that the caller has already opened: the first closing brace ends
// that rule, and a complete hover rule follows. It cannot stand alone as a style sheet, and its
// placeholders need a StyleResolver before Qt can read the colours.
const char* kButtonLook =
    " background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 "
    "#STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: 1px solid "
    "#STYLE_MAINCOLOR+3; }";

} // namespace

bool printPicture(QPrinter& printer, const QImage& image)
{
    QPainter painter;
    // The painter can only be set up once it is active on the printer, so a failed start leaves
    // before anything is drawn.
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPixmap pixmap = QPixmap::fromImage(image);
    const QRect target = printTargetRect(painter.viewport(), image.width(), image.height());
    // The target is computed from the page's full viewport, so that is read before it is replaced
    // here. Window and viewport together do the scaling: for a 600 x 400 picture the window is 600
    // x 400 units, and drawing it at 0, 0 fills the target rectangle exactly.
    painter.setViewport(target);
    painter.setWindow(pixmap.rect());
    painter.drawPixmap(0, 0, pixmap);
    return painter.end();
}

QString seriesChoiceStyle()
{
    // Ends inside an open QPushButton rule, which kButtonLook completes.
    return QStringLiteral("QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } "
                          "QPushButton { min-width:160px; min-height: 20px; ") +
           QLatin1String(kButtonLook);
}

QString stackKindStyle()
{
    return QStringLiteral("QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } "
                          "QPushButton { min-width:100px; min-height: 20px;") +
           QLatin1String(kButtonLook);
}

int askSeriesLength(QWidget* mainWindow, const StyleResolver& resolve)
{
    QMessageBox box;
    box.setObjectName(QStringLiteral("exposureSeriesChoice"));
    QPushButton* three = box.addButton(QCoreApplication::translate("CExposureSeries", "Drei (-2, 0 EV, +2)"), QMessageBox::ActionRole);
    QPushButton* five = box.addButton(QCoreApplication::translate("CExposureSeries", "Fünf (-2 .. 0 EV .. +2)"), QMessageBox::ActionRole);
    QPushButton* nine = box.addButton(QCoreApplication::translate("CExposureSeries", "Neun (-4 .. 0 EV .. +4)"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("CExposureSeries", "Abbrechen"), QMessageBox::RejectRole);
    // Escape and the window's close button now count as a click on this button, which leads to -1
    // below.
    box.setEscapeButton(cancel);
    box.setIcon(QMessageBox::Question);
    box.setText(QCoreApplication::translate("CExposureSeries", "Belichtungsreihe erzeugen"));
    box.setInformativeText(QCoreApplication::translate("CExposureSeries", "Wie viele Belichtungen soll die Belichtungsreihe beinhalten?"));
    // Without a resolver the box keeps the application's look, since the raw placeholders are not
    // valid colours.
    box.setStyleSheet(resolve ? resolve(seriesChoiceStyle()) : QString());
    if (mainWindow) {
        const QRect g = mainWindow->geometry();
        // Half the width is rounded up: with left 100 and width 1001 the centre is 601, and the
        // box goes to x = 261.
        const int cx = g.left() + (g.width() + 1) / 2;
        const int cy = g.top() + (g.height() + 1) / 2;
        box.move(cx - 340, cy - 50);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == three)
        return 0;
    if (clicked == five)
        return 1;
    if (clicked == nine)
        return 2;
    return -1;
}

int askStackKind(const StyleResolver& resolve)
{
    QMessageBox box;
    box.setObjectName(QStringLiteral("stackKindChoice"));
    QPushButton* light = box.addButton(QCoreApplication::translate("CExposureSeries", "Lightframes"), QMessageBox::ActionRole);
    QPushButton* dark = box.addButton(QCoreApplication::translate("CExposureSeries", "Darkframes"), QMessageBox::ActionRole);
    QPushButton* flat = box.addButton(QCoreApplication::translate("CExposureSeries", "Flatframes"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("CExposureSeries", "Abbrechen"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    box.setIcon(QMessageBox::Question);
    box.setText(QCoreApplication::translate("CExposureSeries", "Bildsequenz stapeln"));
    box.setInformativeText(QCoreApplication::translate("CExposureSeries", "Welche Art von Bildern wollen Sie stapeln?"));
    box.setStyleSheet(resolve ? resolve(stackKindStyle()) : QString());
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The values do not follow the order of the buttons, so they cannot be replaced by a button
    // index.
    if (clicked == light)
        return 3;
    if (clicked == dark)
        return 1;
    if (clicked == flat)
        return 2;
    return 0;
}

} // namespace Exports
