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
        const CExposureSeries* series = g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr;
        if (!series)
            return false;
        info.width = series->m_iWidth;
        info.height = series->m_iHeight;
        info.widthPrev = series->m_iWidthPrev;
        info.heightPrev = series->m_iHeightPrev;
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
    SWindowSeams& seams = WindowSeams();
    if (!seams.imagePreview) {
        seams.imagePreview = [](HDRMainWindow* window) -> QWidget* {
            return new HDRImagePreview(window, window->toolBarImage, 0);
        };
    }
}

bool OpenStartPicture(HDRMainWindow* window, const QString& path)
{
    if (!window || path.isEmpty())
        return false;
    auto* series = new CExposureSeries;
    VecSExp items{SExp{path, nullptr, -1.0f}};
    series->LoadImages(items);
    if (series->GetExposureCount() == 0) {
        delete series;
        return false;
    }
    series->PreProcess(nullptr);
    series->CalcHDR(true);
    delete window->m_pExposureSeries;
    window->m_pExposureSeries = series;
    window->setToolbarLayout(true);
    window->updateResultDisplay(false, true, false);
    if (auto* preview = qobject_cast<HDRImagePreview*>(window->m_pImagePreview)) {
        preview->show();
        window->toolBarImage->show();
        preview->fitToScreenAndCheck();
    }
    window->showWorkflowDocks(1);
    // With a series loaded the information dock takes over from the start page.
    window->showInfoAct->setEnabled(true);
    if (window->m_pInfoDockWidgetStart)
        window->m_pInfoDockWidgetStart->hide();
    window->updateWindowTitle();
    return true;
}

} // namespace App
