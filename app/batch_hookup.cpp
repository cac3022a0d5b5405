/*
 * Fills the factories and callbacks through which the batch, options and statistics windows reach
 * the main window and the program state. Installing only stores callables: the ones that use
 * g_pMainWindow look it up when they run, so they can be set before that window exists, and they
 * do nothing or give an empty or null result without it.
 */
#include "app/batch_hookup.h"

#include "app/main_window.h"
#include "app/program_state.h"
#include "app/window_seams.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/preferences/statistic_window.h"
#include "gui/batch/batch_window.h"
#include "gui/presets/presets_dock.h"
#include "gui/settings/hdr_operator_dock.h"

namespace App {

void InstallBatchWindow()
{
    WindowSeams().batchWindow = [](HDRMainWindow* window) -> QWidget* {
        // The docks are read when the factory runs, so they must already exist by then;
        // qobject_cast hands over null for a dock that is missing or of another class.
        return new HDRBatchWindow(window, qobject_cast<HDROperatorDockWidget*>(window->m_pHDROperatorDock),
                                  qobject_cast<HDRPresetsDockWidget*>(window->m_pPresetsDockWidget));
    };
    SBatchWindowHost& host = HDRBatchWindow::host();
    host.lastPath = [](const QString& key) { return g_pMainWindow ? g_pMainWindow->getLastPath(key) : QString(); };
    host.setLastPath = [](const QString& path, const QString& key) {
        if (g_pMainWindow)
            g_pMainWindow->setLastPath(path, key, false);
    };
    host.registerTextures = [] {
        if (g_pMainWindow)
            g_pMainWindow->registerTextures();
    };
    host.freeTextures = [] {
        if (g_pMainWindow)
            g_pMainWindow->FreeAllTextures();
    };
}

void InstallPreferenceWindows()
{
    SWindowSeams& seams = WindowSeams();
    seams.optionsPages = [](HDROptionsWindow* options) { options->createPages(); };
    seams.statisticWindow = [](HDRMainWindow* window) -> QWidget* { return new HDRStatisticWindow(window); };
    // Null when there is no main window or it has no statistic, so the caller has to check the
    // pointer.
    HDRStatisticWindow::s_statistic = [] { return g_pMainWindow ? g_pMainWindow->m_pStatistic : nullptr; };
    HDROptionsWindow::s_translationAvailable = [](const QString& locale) {
        return CProgramState::instance()->isTranslationAvailable(locale);
    };
    HDROptionsWindow::s_currentLocale = [] { return CProgramState::instance()->m_strLocale; };
    HDROptionsWindow::s_setLocale = [](const QString& locale) { CProgramState::instance()->setLocale(locale); };
}

} // namespace App
