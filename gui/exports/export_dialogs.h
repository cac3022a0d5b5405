#pragma once
// The dialogs of the exports: the printed page, the choice of the synthetic series'
// length and the choice of the kind of frames to stack.

#include <QString>

#include <functional>

class QImage;
class QMessageBox;
class QPrinter;
class QWidget;

namespace Exports {

// Resolves a style template's placeholders with the main window's style.
using StyleResolver = std::function<QString(const QString& text)>;

// Paints image on one page of printer: scaled to the viewport with its aspect,
// anchored at the top-left corner with a 15-unit margin. False when the painter
// cannot start on the printer.
bool printPicture(QPrinter& printer, const QImage& image);

// The style templates of the two question boxes.
QString seriesChoiceStyle();
QString stackKindStyle();

// The box of the synthetic series' length: 0 "Drei", 1 "Fünf", 2 "Neun", -1 cancelled.
// Its top-left corner goes to the parent's centre moved 340 left and 50 up.
int askSeriesLength(QWidget* mainWindow, const StyleResolver& resolve);
// The box of the kind of frames: 3 light, 1 dark, 2 flat, 0 cancelled.
int askStackKind(const StyleResolver& resolve);

} // namespace Exports
