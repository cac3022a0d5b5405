/*
 * Registers a factory that builds the undo timeline dock and fills its host callbacks with lambdas
 * on the main window, so that the dock reads live state on each call.
 */
#include "app/timeline_hookup.h"

#include "app/main_window.h"
#include "app/window_seams.h"
#include "gui/preferences/options_window.h"
#include "gui/timeline/timeline_dock.h"

#include <QCoreApplication>

namespace App {

namespace {

QDockWidget* MakeTimelineDock(HDRMainWindow* window)
{
    auto* dock =
        new HDRTimelineDockWidget(QCoreApplication::translate("HDRMainWindow", "Timeline Window"), window);
    STimelineHost& host = dock->host();
    // The callbacks hold the bare window pointer, so they must not run after the window is gone.
    host.saveUndoPoint = [window] { return window->saveUndoPoint(true); };
    host.loadUndoPoint = [window](int n) { window->loadUndoPoint(n); };
    host.undoLevel = [window] { return window->m_iUndoLevel; };
    host.setUndoLevel = [window](int level) { window->setUndoLevel(level); };
    host.changesSinceUndo = [window] { return window->m_iChangeCount; };
    host.screenThumbnailSize = [window] {
        int w = 0, h = 0;
        window->getScreenThumbnailSize(w, h);
        return QSize(w, h);
    };
    host.mainWindowGeometry = [window] { return window->QMainWindow::geometry(); };
    // Without an options window the answer is false.
    host.safetyQueries = [window] {
        return window->m_pOptionsWindow && window->m_pOptionsWindow->isSafetyQueryEnabled();
    };
    return dock;
}

} // namespace

void InstallTimelineDock()
{
    SWindowSeams& seams = WindowSeams();
    // A factory registered earlier is kept, and repeated calls change nothing.
    if (!seams.timelineDock)
        seams.timelineDock = MakeTimelineDock;
}

} // namespace App
