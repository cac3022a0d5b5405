// Fills the seams of the HDR-method dock and the RAW development window before the
// main window is built, and gives both what they need of the main window: the dock's
// two update signals go to the window's recalculation slots, de-ghosting changes to
// its de-ghosting slots.
#include "app/main_window.h"
#include "app/program_seams.h"
#include "app/program_state.h"
#include "app/window_seams.h"
#include "document/exposure_series.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/image_preview.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/settings/raw_development_window.h"
#include "gui/settings/settings_host.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>

#include <cstdio>

namespace {

void InstallSettingsHost()
{
    Settings::SSettingsHost& host = Settings::SettingsHost();
    host.hasSeries = [] { return g_pMainWindow && g_pMainWindow->m_pExposureSeries; };
    // The series keeps no measured dynamic range in this build: it stays at the ratio
    // a new series starts with.
    host.dynamicRange = [] { return 1.0f; };
    host.previewViewShown = [] {
        return CProgramState::instance()->m_bPreviewMode.load() && g_pMainWindow && g_pMainWindow->m_pImagePreview &&
               g_pMainWindow->m_pImagePreview->isVisible();
    };
    host.hdrImageBuffer = [](int& width, int& height) -> const uint16_t* {
        width = height = 0;
        if (!g_pMainWindow)
            return nullptr;
        return reinterpret_cast<const uint16_t*>(g_pMainWindow->getHDRImageBuffer(width, height));
    };
    host.addStatistic = [](const char* key, double value) {
        if (g_pMainWindow && g_pMainWindow->m_pStatistic)
            g_pMainWindow->m_pStatistic->addValue(QLatin1String(key), int(value));
    };
    host.safetyPrompts = [] {
        return g_pMainWindow && g_pMainWindow->m_pOptionsWindow &&
               g_pMainWindow->m_pOptionsWindow->m_pSafetyQueryCheckBox &&
               g_pMainWindow->m_pOptionsWindow->m_pSafetyQueryCheckBox->isChecked();
    };
    // De-ghosting changes recalculate through the main window, with the window's
    // settings snapshot brought up to date first.
    host.recalculateDeGhost = [] {
        if (!g_pMainWindow)
            return;
        Settings::PublishRawDevelopmentSettings();
        g_pMainWindow->recalculateDeGhost();
    };
    host.applyDeGhostSettings = [] {
        if (g_pMainWindow)
            g_pMainWindow->clearDeGhostWeights();
    };
    host.recalculateDeGhostBlend = [] {
        if (g_pMainWindow)
            g_pMainWindow->recalculateDeGhostBlend();
    };
}

QDockWidget* MakeOperatorDock(HDRMainWindow* window)
{
    auto* dock = new HDROperatorDockWidget(QCoreApplication::translate("HDRMainWindow", "HDR Algorithmen"), window);
    QObject::connect(dock, &HDROperatorDockWidget::operatorUpdated, window, &HDRMainWindow::operatorUpdated);
    QObject::connect(dock, &HDROperatorDockWidget::operatorUpdatedForced, window,
                     &HDRMainWindow::operatorUpdatedForced);
    return dock;
}

QWidget* MakeRawDevelopmentWindow(HDRMainWindow* window) { return new HDRRAWDevelopmentWindow(window); }

} // namespace

void App::InstallSettingsWindows()
{
    App::SWindowSeams& seams = App::WindowSeams();
    seams.hdrOperatorDock = MakeOperatorDock;
    seams.rawDevelopmentWindow = MakeRawDevelopmentWindow;
    InstallSettingsHost();
}
