/*
 * Supplies the preview with callbacks into the program and with the factory that builds it. The
 * callbacks capture nothing and look up g_pMainWindow each time they run, so they can be installed
 * while no window exists; those that need the window then answer with false or an empty pixmap, or
 * do nothing. The mode switches come from CProgramState and the frame colour from a global, with
 * no window involved.
 */
#include "app/preview_hookup.h"

#include "app/main_window.h"
#include "app/program_state.h"
#include "app/window_seams.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/info_dock.h"

#include <QFileInfo>
#include <QToolBar>

namespace App {

void InstallImagePreview()
{
    SPreviewHost& host = HDRImagePreview::host();
    host.isPreviewMode = [] { return CProgramState::instance()->m_bPreviewMode.load(); };
    host.isRealTimeMode = [] { return CProgramState::instance()->m_bRealTimeMode.load(); };
    host.frameColor = [] { return QColor(g_rgbFrameColor.r, g_rgbFrameColor.g, g_rgbFrameColor.b); };
    host.seriesInfo = [](SPreviewHost::SSeriesInfo& info) {
        // Without a window or a series the result is false and info stays as the caller passed it.
        const CExposureSeries* series = g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr;
        if (!series)
            return false;
        info.width = series->m_iWidth;
        info.height = series->m_iHeight;
        info.widthPrev = series->m_iWidthPrev;
        info.heightPrev = series->m_iHeightPrev;
        // A series without a master still yields true with its sizes; path, ISO and model then
        // keep the caller's values.
        if (const CExposure* master = series->m_pMaster) {
            info.filePath = master->GetFilePath();
            info.iso = master->m_iISO;
            info.model = master->GetModel();
        }
        return true;
    };
    host.swapPixmap = [](bool swap) {
        if (!g_pMainWindow)
            return QPixmap();
        return swap ? g_pMainWindow->getSwapImagePixmap() : g_pMainWindow->getCurrentResultPixmap();
    };
    host.extraTool = [](int tool) {
        if (!g_pMainWindow)
            return;
        switch (tool) {
        case 0: g_pMainWindow->Mirror(); break;
        case 1: g_pMainWindow->Flip(); break;
        case 2: g_pMainWindow->RotateLeft(); break;
        case 3: g_pMainWindow->RotateRight(); break;
        default: break;
        }
    };
    // A refresh that waits for the user counts as a change of the project.
    host.refreshPendingMarked = [] {
        if (g_pMainWindow && g_pMainWindow->m_pExposureSeries)
            g_pMainWindow->markProjectChanged();
    };
    SWindowSeams& seams = WindowSeams();
    // A factory set earlier is kept, whereas the host callbacks above are replaced on each call.
    if (!seams.imagePreview) {
        seams.imagePreview = [](HDRMainWindow* window) -> QWidget* {
            return new HDRImagePreview(window, window->toolBarImage, 0);
        };
    }
}

} // namespace App
