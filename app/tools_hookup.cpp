#include "app/tools_hookup.h"

#include "app/main_window.h"
#include "app/window_seams.h"
#include "gui/tools/benchmark_window.h"
#include "gui/tools/panorama_view.h"
#include "gui/tools/sequence_player.h"
#include "gui/tools/style_select_window.h"
#include "gui/tools/welcome_window.h"

namespace App {

void InstallToolWindows()
{
    SWindowSeams& seams = WindowSeams();
    InstallBrowserWindows();
    seams.styleSelectWindow = [](HDRMainWindow* window) -> QWidget* { return new HDRStyleSelectWindow(window); };
    seams.welcomeWindow = [](HDRMainWindow* window) -> QWidget* {
        return new HDRWelcomeWindow(window->m_strWelcomeText, window->m_strUserDataPath, window);
    };
    seams.benchmarkWindow = [](HDRMainWindow* window) -> QWidget* { return new HDRBenchmarkWindow(window); };
    seams.sequencePlayer = [](HDRMainWindow* window) -> QWidget* { return new CSequencePlayer(window); };
    seams.panoramaView = [](HDRMainWindow* window) -> QWidget* {
        return new HDRPanoramaView(window, window->m_strUserDataPath);
    };
    // The panorama is the picture the main view shows.
    HDRPanoramaView::s_source = [] {
        SPanoramaSource source;
        if (g_pMainWindow)
            source.picture = reinterpret_cast<const uint16_t*>(
                g_pMainWindow->getDisplayImageBuffer(source.width, source.height));
        return source;
    };
    HDRBenchmarkWindow::s_systemName = [] { return g_pMainWindow ? g_pMainWindow->getSystemName() : QString(); };
    HDRBenchmarkWindow::s_deviceVersion = [] {
        return g_pMainWindow ? g_pMainWindow->getDeviceVersion() : QString();
    };
}

} // namespace App
