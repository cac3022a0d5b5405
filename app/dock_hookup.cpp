// Puts the post-processing dock into the main window: its factory is registered
// before the window is built, and the dock is wired to the window's slots, to the
// program state it needs (preview mode, playback text, usage counters) and to chain
// processing, which reads its panels and its catalogue.

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "app/program_info.h"
#include "app/program_seams.h"
#include "app/program_state.h"
#include "app/window_seams.h"
#include "chain/chain_host.h"
#include "document/exposure_series.h"
#include "gui/kit/image_preview.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/presets/presets_dock.h"
#include "gui/tools/stencil_painter.h"
#include "io/animation_export.h"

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
    // The assistant panels: hand-overs into the preset tiles' chains, the pictures the
    // magnifier and the stencil painter read, the preview's mouse and the undo store.
    host.setGreyScaleFilter = [](float hue, float intensity) {
        if (g_pPresetsDock)
            g_pPresetsDock->setGreyScaleFilter(hue, intensity);
    };
    host.setStructureDetection = [](const SPPStructureSettings& s) {
        if (g_pPresetsDock)
            g_pPresetsDock->setStructureDetection(s.type, s.smoothing, s.classes[0], s.classes[1], s.classes[2],
                                                  s.classes[3], s.show ? 1 : 0, s.colours[0], s.colours[1],
                                                  s.colours[2], s.colours[3]);
    };
    host.stopPreviewRendering = [] {
        if (g_pPresetsDock)
            g_pPresetsDock->stopPreviewRendering();
    };
    host.refreshPreviews = [](bool restart) {
        if (g_pPresetsDock)
            g_pPresetsDock->refreshPreviews(restart);
    };
    host.hdrPicture = [](int& width, int& height) -> RGB48* {
        return g_pMainWindow ? g_pMainWindow->getHDRImageBuffer(width, height) : nullptr;
    };
    host.processedPicture = [](int& width, int& height) -> RGB48* {
        return g_pMainWindow ? g_pMainWindow->getPostProcessedImageBuffer(width, height) : nullptr;
    };
    host.isMouseOverPreview = [] {
        const Kit::QPreviewLabel* label = Kit::QPreviewLabel::s_pInstance;
        return label && label->m_bMouseInside;
    };
    host.setUndo = [] {
        if (g_pMainWindow)
            g_pMainWindow->setUndo();
    };
    // The stencil painter's units, which the dock's project group stores.
    auto painter = []() -> CStencilPainter* {
        return g_pMainWindow ? qobject_cast<CStencilPainter*>(g_pMainWindow->m_pStencilPainter) : nullptr;
    };
    host.stencilCount = [painter] {
        CStencilPainter* p = painter();
        return p ? p->GetStencilCount() : 0;
    };
    host.stencil = [painter](int n) {
        CStencilPainter* p = painter();
        return p ? p->GetStencil(n) : SStencilData();
    };
    host.setStencil = [painter](unsigned n, const SStencilData& data) {
        if (CStencilPainter* p = painter())
            p->SetStencil(n, data);
    };
    host.resetStencils = [painter] {
        if (CStencilPainter* p = painter())
            p->Reset();
    };
    HDRImagePreview::host().updateRadar = [](float x, float y) {
        if (g_pPostProcessingDock)
            g_pPostProcessingDock->updateRadar(x, y);
    };
    host.presetsVisible = [window] { return window->m_pPresetsDockWidget && window->m_pPresetsDockWidget->isVisible(); };
    host.setPresetsFilmType = [](int id) {
        if (g_pPresetsDock)
            g_pPresetsDock->setFilmType(id);
    };
    host.displayImage = [window](int& w, int& h) -> const RGB48* { return window->getDisplayImageBuffer(w, h); };
    host.exportWebAnimation = Animation::exportWebAnimation;
    host.exportVideo = Animation::exportVideo;
    // The per-user folder of "collapsibles.ini", read once the dock is built.
    dock->setUserFolder(App::UserDataPath());
    dock->loadCollapsibleStates();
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
