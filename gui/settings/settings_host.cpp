/*
 * Holds the single set of main-window callbacks and carries widget state over to the exposure
 * documents. Publishing is a read-modify-write: it fetches the stored snapshot, overwrites what
 * the RAW window and the operator dock supply, and hands the result back in one call. Either
 * window may be absent.
 */
#include "gui/settings/settings_host.h"

#include "document/services.h"
#include "gui/kit/hdr_slider.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/settings/raw_development_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>

namespace Settings {

SSettingsHost& SettingsHost()
{
    // Built on the first call and shared by all later ones, so a callback assigned through the
    // returned reference is seen by every caller.
    static SSettingsHost host;
    return host;
}

void PublishRawDevelopmentSettings()
{
    // Starting from the stored values keeps the earlier settings of a window that does not exist
    // at this moment.
    Document::SRawDevelopmentSettings s = Document::RawDevelopmentSettings();
    if (const HDRRAWDevelopmentWindow* w = g_pRAWDevelopmentWindow) {
        // A group's flag and the values inside it are copied independently: an unchecked group
        // still passes on its inner settings.
        s.bAlignment = w->m_pAlignmentGroupBox->isChecked();
        s.bAlignDisplacement = w->m_pAlignmentDisplacementCheckBox->isChecked();
        s.bAlignRotate = w->m_pAlignmentRotateCheckBox->isChecked();
        s.bAlignZoom = w->m_pAlignmentZoomCheckBox->isChecked();
        s.bAlignDetail = w->m_pAlignmentDetailCheckBox->isChecked();
        s.bAlignMicroDetails = w->m_pAlignmentMicroDetailsCheckBox->isChecked();
        s.fAlignSearchRadius = w->m_pAlignmentSearchRadiusSlider->getValueRelative();
        s.fAlignPrecision = w->m_pAlignmentAccuracySlider->getValueRelative();
        s.bAlignAutoCrop = w->m_pAlignmentAutoCropCheckBox->isChecked();
        s.iAlignReduceArtifacts = w->m_pAlignmentReduceArtifactsComboBox->currentIndex();
        s.bAlignGenetic = w->m_pAlignmentAlignGeneticCheckBox->isChecked();
        s.iAlignQuality = w->getAlignQuality();
        s.bOptimize = w->m_pOptimizeGroupBox->isChecked();
        s.bOptimizeExposure = w->m_pOptimizeExposureCheckBox->isChecked();
        s.bOptimizeDarkGrey = w->m_pOptimizeDarkGreyCheckBox->isChecked();
        s.bDeGhost = w->m_pDeGhostGroupBox->isChecked();
        s.fDeGhost = w->m_pDeGhostSlider->getValueRelative();
        s.bDeGhostLocal = w->m_pDeGhostLocalCheckBox->isChecked();
        s.fDeGhostBlend = w->m_pDeGhostBlendSlider->getValueRelative();
        s.bDenoise = w->m_pDenoiseGroupBox->isChecked();
        s.fDenoise = w->m_pDenoiseSlider->getValueRelative();
        s.bDenoiseDark = w->m_pDenoiseDarkCheckBox->isChecked();
        s.bDenoiseHotPixel = w->m_pDenoiseHotPixelCheckBox->isChecked();
        s.iDenoiseQuality = w->getDenoiseQuality();
        s.bWhiteBalance = w->m_pWhiteBalanceGroupBox->isChecked();
        // Comes from the window's member, which starts at -1, not from the spin box.
        s.fColorTemperature = w->m_fColorTemperature;
        s.bColorspace = w->m_pColorspaceGroupBox->isChecked();
        s.iColorspace = w->m_pColorspaceComboBox->currentIndex();
        // The cast drops the fraction: 2.9 becomes 2.
        s.iScaleArea = int(w->m_pScaleSpinBox->value());
        s.iScaleFilter = w->m_pScaleComboBox->currentIndex();
    }
    if (const HDROperatorDockWidget* dock = g_pOperatorDock)
        s.fCompression = dock->getSigmoid();
    Document::SetRawDevelopmentSettings(s);
}

} // namespace Settings
