/*
 * Routes export requests from the about window, the settings dock and the animation code to the
 * main window, which is looked up at each call; without it a request is dropped and the homepage
 * address is empty. RemoveExports clears the depth-map and animation callbacks, while the about
 * window's two stay set.
 */
#include "app/exports_hookup.h"

#include "app/main_window.h"
#include "app/window_seams.h"
#include "gui/exports/about_window.h"
#include "gui/settings/settings_host.h"
#include "io/animation_export.h"

namespace App {

void InstallExports()
{
    SWindowSeams& seams = WindowSeams();
    HDRAboutWindow::s_homepageUrl = [] { return g_pMainWindow ? g_pMainWindow->getHomepageURL() : QString(); };
    seams.aboutWindow = [](HDRMainWindow* window) -> QWidget* { return new HDRAboutWindow(window); };
    Settings::SettingsHost().saveDepthMap = [] {
        if (g_pMainWindow)
            g_pMainWindow->saveDepthMap();
    };
    // The parameters are passed on in the order received. Five neighbouring ones are plain ints
    // after quality, so the compiler would not notice two of them swapped.
    Animation::SetVideoExport([](bool copyMetadata, int quality, int width, int focus, int light, int rotation,
                                 int stereo, const QString& author, const QString& title) {
        if (g_pMainWindow)
            g_pMainWindow->exportVideo(copyMetadata, quality, width, focus, light, rotation, stereo, author, title);
    });
    Animation::SetWebAnimationExport([](bool copyMetadata, int quality, int width, int focus, int light,
                                        int rotation, int stereo, const QString& author, const QString& title) {
        if (g_pMainWindow)
            g_pMainWindow->exportWebAnimation(copyMetadata, quality, width, focus, light, rotation, stereo, author,
                                              title);
    });
}

void RemoveExports()
{
    Animation::SetVideoExport(nullptr);
    Animation::SetWebAnimationExport(nullptr);
    Settings::SettingsHost().saveDepthMap = nullptr;
}

} // namespace App
