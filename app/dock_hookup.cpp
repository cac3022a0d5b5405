// Puts the post-processing dock into the main window: its factory is registered
// before the window is built, and the dock is wired to the window's slots, to the
// program state it needs (preview mode, playback text, usage counters) and to chain
// processing, which reads its panels and its catalogue.

#include "app/main_window.h"
#include "app/program_seams.h"
#include "app/program_state.h"
#include "app/window_seams.h"
#include "chain/chain_host.h"
#include "document/exposure_series.h"
#include "gui/kit/image_preview.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/preferences/hdr_statistic.h"

#include <QMetaMethod>
#include <QPushButton>

namespace {

// Connects a dock signal to the main window's slot of the given signature when the
// window has that slot; answers whether it did.
bool connectToWindow(QObject* dock, const char* signal, HDRMainWindow* window, const char* slot)
{
    const QMetaObject* meta = window->metaObject();
    const int index = meta->indexOfSlot(QMetaObject::normalizedSignature(slot).constData());
    if (index < 0)
        return false;
    const int signalIndex = dock->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    if (signalIndex < 0)
        return false;
    return QObject::connect(dock, dock->metaObject()->method(signalIndex), window, meta->method(index));
}

QDockWidget* createPostProcessingDock(HDRMainWindow* window)
{
    // The operator files of the active add-ons join the built-in catalogue.
    auto* dock = PP_CreatePostProcessingDock(window, window->activeAddonCatalogueFiles());
    // The one dock of the program is the one chain processing reads (its destructor
    // takes itself back out).
    Chain::SetPostProcessingDock(dock);
    connectToWindow(dock, "visibilityChanged(bool)", window, "dockVisibilityChanged(bool)");
    // Chain edits reach the window's recalculation slot through the window itself,
    // which connects them once the dock exists.

    SPPDockHost& host = dock->host();
    host.isPreviewMode = [] { return CProgramState::instance()->m_bPreviewMode.load(); };
    host.togglePreviewMode = [] {
        HDRImagePreview* preview = HDRImagePreview::s_pInstance;
        if (preview && preview->m_pPreviewModeButton)
            preview->m_pPreviewModeButton->toggle();
        else
            CProgramState::instance()->m_bPreviewMode = !CProgramState::instance()->m_bPreviewMode.load();
    };
    host.setPlaybackText = [](const QString& text) {
        if (HDRImagePreview* preview = HDRImagePreview::s_pInstance) {
            preview->setPlaybackText(text);
            preview->update();
        }
    };
    // Playback prepares the window as any calculation does.
    host.prepareCalculation = [] {
        if (g_pMainWindow)
            g_pMainWindow->markProjectChanged();
    };
    host.countUsage = [](const QString& key) {
        if (g_pMainWindow && g_pMainWindow->m_pStatistic)
            g_pMainWindow->m_pStatistic->addValue(key, 1);
    };
    // Pickers draw and measure against the current series.
    HDRPositionPicker::s_document = [](SPickerDocument& doc) {
        const CExposureSeries* series = g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr;
        if (!series || series->m_iWidth <= 0 || series->m_iHeight <= 0)
            return false;
        doc.width = series->m_iWidth;
        doc.height = series->m_iHeight;
        doc.previewWidth = series->m_iWidthPrev;
        doc.previewHeight = series->m_iHeightPrev;
        doc.preview = reinterpret_cast<const uint16_t*>(series->m_pImagePrev);
        return true;
    };
    return dock;
}

} // namespace

void App::InstallPostProcessingDock() { App::WindowSeams().postProcessingDock = createPostProcessingDock; }
