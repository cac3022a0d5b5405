/*
 * Hands the main window its docks and the compare view its pictures through function pointers.
 * Installing only stores the pointers, so it has to happen before the code that calls them runs.
 * Each dock factory, when called, builds one dock for the given window and leaves it hidden. The
 * picture function looks up the global main window on every call, so its answer follows the
 * current stage and buffers.
 */
#include "app/workflow_hookup.h"

#include "app/main_window.h"
#include "app/window_seams.h"
#include "document/exposure_series.h"
#include "gui/preferences/options_window.h"
#include "gui/workflow/compare_dock.h"
#include "gui/workflow/exif_dock.h"
#include "gui/workflow/exposure_dock.h"
#include "gui/workflow/histogram_dock.h"

#include <QCheckBox>

namespace App {

namespace {

QDockWidget* createExposureDock(HDRMainWindow* window)
{
    auto* dock = new HDRExposureDockWidget(HDRMainWindow::tr("Belichtungsreihe"), window);
    dock->hide();
    // Connected after hide(), so the initial hiding cannot reach the window's slot.
    QObject::connect(dock, &QDockWidget::visibilityChanged, window, &HDRMainWindow::dockVisibilityChanged);
    return dock;
}

QDockWidget* createExifDock(HDRMainWindow* window)
{
    auto* dock = new HDRExifDockwidget(HDRMainWindow::tr("Exif-Informationen"), window);
    dock->hide();
    return dock;
}

QDockWidget* createHistogramDock(HDRMainWindow* window)
{
    auto* dock = new HDRHistogramDockWidget(HDRMainWindow::tr("HDR-Histogramm"), window);
    dock->hide();
    QObject::connect(dock, &HDRHistogramDockWidget::updateHistogram, window, &HDRMainWindow::updateHistogram);
    QObject::connect(dock, &HDRHistogramDockWidget::showHistogram, window, &HDRMainWindow::showHistogram);
    return dock;
}

QDockWidget* createCompareDock(HDRMainWindow* window)
{
    auto* dock = new CCompareDockWidget(window);
    dock->hide();
    return dock;
}

// The compare view's pair: in the HDR stage the master exposure against the series
// result, otherwise the series result against the chain's result.
SComparePictures comparePictures()
{
    SComparePictures pictures;
    HDRMainWindow* window = g_pMainWindow;
    if (!window)
        return pictures;
    // isVisible() is also false while the main window itself is hidden, and then the later-stage
    // pair is chosen.
    const bool seriesStage = window->m_pExposureSeriesDock && window->m_pExposureSeriesDock->isVisible();
    const bool gamma = window->m_pOptionsWindow && window->m_pOptionsWindow->m_pGammaViewCheckBox &&
                       window->m_pOptionsWindow->m_pGammaViewCheckBox->isChecked();
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    RGB48* first = nullptr;
    RGB48* second = nullptr;
    if (seriesStage) {
        first = window->getMasterImageBuffer(w1, h1);
        second = window->getHDRImageBuffer(w2, h2);
    } else {
        first = window->getHDRImageBuffer(w1, h1);
        second = window->getPostProcessedImageBuffer(w2, h2);
    }
    // Only the pointer is passed on, no samples are copied: the pair is usable only while the
    // window's buffer lives.
    pictures.first = reinterpret_cast<const uint16_t*>(first);
    pictures.firstWidth = w1;
    pictures.firstHeight = h1;
    pictures.second = reinterpret_cast<const uint16_t*>(second);
    pictures.secondWidth = w2;
    pictures.secondHeight = h2;
    pictures.gammaFirst = gamma;
    // With the box checked, both pictures get the flag in the series stage, but only the first one
    // otherwise, where the second is the chain's result.
    pictures.gammaSecond = gamma && seriesStage;
    return pictures;
}

} // namespace

void InstallWorkflowDocks()
{
    SWindowSeams& seams = WindowSeams();
    seams.exposureSeriesDock = createExposureDock;
    seams.exifDock = createExifDock;
    seams.histogramDock = createHistogramDock;
    seams.compareDock = createCompareDock;
    CCompareLabel::s_pictures = comparePictures;
}

} // namespace App
