// The preset browser and the combining dialog in the main window: both seams are
// filled before the window is built, the dock's signals reach the window's slots,
// and the browser reads the program's series, preferences, counters and dialog
// folders through its host.

#include "app/presets_hookup.h"

#include "app/main_window.h"
#include "app/window_seams.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/presets/preset_combine_window.h"
#include "gui/presets/presets_dock.h"
#include "gui/presets/presets_host.h"

#include <QCoreApplication>

namespace {

QDockWidget* createPresetsDock(HDRMainWindow* window)
{
    auto* dock =
        new HDRPresetsDockWidget(QCoreApplication::translate("HDRMainWindow", "Voreinstellungen"), window);
    QObject::connect(dock, &HDRPresetsDockWidget::combineClicked, window, &HDRMainWindow::presetCombineClicked);
    QObject::connect(dock, &QDockWidget::visibilityChanged, window, &HDRMainWindow::dockVisibilityChanged);
    return dock;
}

QWidget* createCombineWindow(HDRMainWindow* window)
{
    auto* dock = qobject_cast<HDRPresetsDockWidget*>(window->m_pPresetsDockWidget);
    return dock ? new HDRPresetCombineWindow(window, dock) : nullptr;
}

} // namespace

namespace App {

void InstallPresetWindows()
{
    SWindowSeams& seams = WindowSeams();
    seams.presetsDock = createPresetsDock;
    seams.presetCombineWindow = createCombineWindow;

    SPresetsHost& host = PresetsHost();
    host.currentSeries = []() -> CExposureSeries* { return g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr; };
    host.safetyQueries = [] {
        return !g_pMainWindow || !g_pMainWindow->m_pOptionsWindow ||
               g_pMainWindow->m_pOptionsWindow->isSafetyQueryEnabled();
    };
    host.countUsage = [](const QString& key) {
        if (g_pMainWindow && g_pMainWindow->m_pStatistic)
            g_pMainWindow->m_pStatistic->addValue(key, 1);
    };
    // The last dialog folder; the options' preset folder replaces it once a folder
    // for result images is set.
    host.dialogStartFolder = []() -> QString {
        if (!g_pMainWindow)
            return QString();
        QString folder = g_pMainWindow->getLastPath(QStringLiteral("lastDialogPath"));
        if (HDROptionsWindow* options = g_pMainWindow->m_pOptionsWindow)
            if (!options->getResultsPath().isEmpty())
                folder = options->getPresetsPath();
        return folder;
    };
}

} // namespace App
