// Fills the seams of the HDR-method dock and the RAW development window before the
// main window is built, and gives both what they need of the main window. The dock's
// two update signals go to the main window's slots of the same names when it has
// them; otherwise they are served here with the same steps: the series stores its
// calculation state, takes the dock's method and parameter block, and recalculates
// (only when its inputs changed for operatorUpdated, always for the forced one).
#include "app/main_window.h"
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

void TakeMethod(CExposureSeries* series)
{
    if (!g_pOperatorDock)
        return;
    series->m_strOperatorKernel = g_pOperatorDock->getOperatorKernel();
    g_pOperatorDock->getOperatorParameters(&series->m_afOperatorParams[0][0]);
}

// The series takes the dock's method and recalculates; without real-time mode the
// recalculation waits for the next refresh of the preview.
void UpdateSeries(bool force)
{
    HDRMainWindow* window = g_pMainWindow;
    CExposureSeries* series = window ? window->m_pExposureSeries : nullptr;
    if (!series)
        return;
    series->StoreCalculationState();
    TakeMethod(series);
    if (!CProgramState::instance()->m_bRealTimeMode.load())
        return;
    if (force || series->NeedsRecalculation(false)) {
        series->CalcHDR(true);
        window->updateResultDisplay(true, true, false);
    }
}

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
    host.recalculateDeGhost = [] {
        CExposureSeries* series = g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr;
        if (!series || !g_pRAWDevelopmentWindow)
            return;
        Settings::PublishRawDevelopmentSettings();
        series->ClearManualWeightMaps();
        series->AutoDeGhost(g_pRAWDevelopmentWindow->m_pDeGhostSlider->getValueRelative());
        UpdateSeries(true);
    };
    host.applyDeGhostSettings = [] {
        CExposureSeries* series = g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr;
        if (!series)
            return;
        series->ClearManualWeightMaps();
        UpdateSeries(true);
    };
    host.recalculateDeGhostBlend = [] { UpdateSeries(true); };
}

QDockWidget* MakeOperatorDock(HDRMainWindow* window)
{
    auto* dock = new HDROperatorDockWidget(QCoreApplication::translate("HDRMainWindow", "HDR Algorithmen"), window);
    const QMetaObject* meta = window->metaObject();
    if (meta->indexOfSlot("operatorUpdated()") < 0)
        QObject::connect(dock, &HDROperatorDockWidget::operatorUpdated, window, [] { UpdateSeries(false); });
    if (meta->indexOfSlot("operatorUpdatedForced()") < 0)
        QObject::connect(dock, &HDROperatorDockWidget::operatorUpdatedForced, window, [] { UpdateSeries(true); });
    return dock;
}

// The window opens modally from the "RAW-Entwicklung" action; afterwards the log says
// whether it was confirmed.
QWidget* MakeRawDevelopmentWindow(HDRMainWindow* window)
{
    auto* raw = new HDRRAWDevelopmentWindow(window);
    if (window->rawDevelopmentAct && window->metaObject()->indexOfSlot("rawDevelopment()") < 0) {
        QObject::connect(window->rawDevelopmentAct, &QAction::triggered, raw, [raw] {
            raw->exec();
            std::printf("rawDevelopment: %d\n", raw->m_bConfirmed ? 1 : 0);
            std::fflush(stdout);
        });
    }
    return raw;
}

// Runs before main: the seams must be filled before the main window is built.
const bool g_bInstalled = [] {
    App::SWindowSeams& seams = App::WindowSeams();
    if (!seams.hdrOperatorDock)
        seams.hdrOperatorDock = MakeOperatorDock;
    if (!seams.rawDevelopmentWindow)
        seams.rawDevelopmentWindow = MakeRawDevelopmentWindow;
    InstallSettingsHost();
    return true;
}();

} // namespace
