#pragma once
// One factory per dock, tool window and service object that the main window
// creates while it is built. The libraries that own those windows register their
// factory before the main window is constructed; a seam left empty makes nothing,
// the member stays null and the construction step that configures it is skipped,
// as it is for a child that cannot be allocated.

#include <QString>

#include <functional>

class HDRMainWindow;
class HDROptionsWindow;
class QDialog;
class QDockWidget;
class QWidget;

namespace App {

using DockFactory = std::function<QDockWidget*(HDRMainWindow*)>;
using WindowFactory = std::function<QWidget*(HDRMainWindow*)>;

struct SWindowSeams {
    // Workflow docks, in construction order.
    DockFactory exposureSeriesDock;    // "Belichtungsreihe"
    DockFactory hdrOperatorDock;       // "HDR Algorithmen"
    DockFactory exifDock;              // "Exif-Informationen"
    DockFactory histogramDock;         // "HDR-Histogramm"
    DockFactory postProcessingDock;    // "Expertenmodus"
    DockFactory presetsDock;           // "Voreinstellungen"
    // Tool windows, in construction order.
    WindowFactory welcomeWindow;
    WindowFactory rawDevelopmentWindow;
    WindowFactory aboutWindow;
    WindowFactory styleSelectWindow;
    WindowFactory panoramaView;
    WindowFactory algorithmBrowser;
    WindowFactory geometryPainter;
    WindowFactory stencilPainter;
    WindowFactory sequencePlayer;
    DockFactory compareDock;
    DockFactory timelineDock;
    WindowFactory rawModule;
    WindowFactory textureSelector;
    WindowFactory statisticWindow;
    WindowFactory benchmarkWindow;
    WindowFactory cropWindow;          // mode 0: the result image
    WindowFactory cropWindowSeries;    // mode 1: the exposure series
    WindowFactory batchWindow;
    WindowFactory presetCombineWindow;
    // The pages of the options window (Tools > Settings...). The window itself is
    // always built, because its widgets are the settings the program reads; until
    // its pages are laid out here the command that shows it stays disabled.
    std::function<void(HDROptionsWindow*)> optionsPages;
    // The preview, the central widget.
    WindowFactory imagePreview;
    // The interpreter of the start message and of forwarded messages.
    std::function<void(HDRMainWindow*, const QString&)> messageInterpreter;
};

// The seams of this run; fill before the main window is built.
SWindowSeams& WindowSeams();

} // namespace App
