// The HDR-method dock's group of a project file: preset, method, every parameter
// slider of every method, HDR dynamics, depth map and de-ghosting.
#include "gui/kit/hdr_slider.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/settings/raw_development_window.h"
#include "gui/settings/settings_ini.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Widths are zero-padded to four digits, so row 3, slot 12 gives
// "OperatorDock/Operator0003/Parameter0012". Saving and loading both build their keys here; a
// changed format would no longer find the values in existing project files.
QString ParameterKey(int row, int slot)
{
    return QString::asprintf("OperatorDock/Operator%04i/Parameter%04i", row, slot);
}

} // namespace

// Only reads the widgets. Slider positions are stored as relative values, and slots without a
// slider write no key, which LoadProject recognises by testing for the key.
void HDROperatorDockWidget::SaveProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    // With nothing selected, Qt reports -1 for both the preset and the row; it is stored as it is
    // and LoadProject lifts it to 0.
    settings->setValue(QStringLiteral("OperatorDock/Preset"), m_pPresetComboBox->currentIndex());
    settings->setValue(QStringLiteral("OperatorDock/Operator"), m_pOperatorList->currentRow());
    for (int row = 0; row < m_iOperatorCount; ++row)
        for (int slot = 0; slot < kSlots; ++slot)
            if (const HDRSlider* s = m_pParameterSliders[row][slot])
                Settings::WriteFloat(*settings, ParameterKey(row, slot), s->getValueRelative());
    Settings::WriteFloat(*settings, QStringLiteral("OperatorDock/Sigmoid"), m_pSigmoidSlider->getValueRelative());
    Settings::WriteFloat(*settings, QStringLiteral("OperatorDock/DepthSmooth"),
                         m_pDepthmapSmoothSlider->getValueRelative());
    settings->setValue(QStringLiteral("OperatorDock/DepthInverted"), m_pDepthmapInvertButton->isChecked());
    settings->setValue(QStringLiteral("OperatorDock/m_pDeGhostGroupBox"), m_pDeGhostGroupBox->isChecked());
    settings->setValue(QStringLiteral("OperatorDock/m_pDeGhostLocalCheckBox"), m_pDeGhostLocalCheckBox->isChecked());
    settings->setValue(QStringLiteral("OperatorDock/m_pDeGhostLocalComboBox"),
                       m_pDeGhostLocalComboBox->currentIndex());
    Settings::WriteFloat(*settings, QStringLiteral("OperatorDock/m_pDeGhostBlendSlider"),
                         m_pDeGhostBlendSlider->getValueRelative());
    Settings::WriteFloat(*settings, QStringLiteral("OperatorDock/m_pDeGhostSlider"),
                         m_pDeGhostSlider->getValueRelative());
    settings->setValue(QStringLiteral("OperatorDock/m_pDeGhostPanoramaCheckBox"),
                       m_pDeGhostPanoramaCheckBox->isChecked());
}

// The order matters: sliders, method row, preset, then the sliders again, because the row and
// preset slots may overwrite them. The de-ghost widgets follow, and the result is published once
// at the end.
void HDROperatorDockWidget::LoadProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    // This silences only signals emitted by the dock itself. The child widgets still emit theirs,
    // so the list and preset slots run below. The earlier state is kept for a caller that had
    // already blocked the dock.
    const bool dockBlocked = blockSignals(true);

    // A slider whose key is absent starts at 0 here instead of keeping the previous project's
    // position; the row and preset changes may then move it.
    for (int row = 0; row < m_iOperatorCount; ++row)
        for (int slot = 0; slot < kSlots; ++slot)
            if (HDRSlider* s = m_pParameterSliders[row][slot])
                s->setValueRelative(settings->value(ParameterKey(row, slot), 0.0f).toFloat());

    // Indices from the file are limited to the entries that exist; the row and
    // preset changes run the dock's own slots as a user's choice would.
    const int row = settings->value(QStringLiteral("OperatorDock/Operator"), 0).toInt();
    // An empty list must be skipped, since std::clamp would get an upper bound of -1 below its
    // lower bound of 0. With 12 rows, a stored 40 selects row 11 and -1 selects row 0.
    if (m_pOperatorList->count() > 0)
        m_pOperatorList->setCurrentRow(std::clamp(row, 0, m_pOperatorList->count() - 1));
    const int preset = settings->value(QStringLiteral("OperatorDock/Preset"), 0).toInt();
    if (m_pPresetComboBox->count() > 0)
        m_pPresetComboBox->setCurrentIndex(std::clamp(preset, 0, m_pPresetComboBox->count() - 1));
    // Choosing the row and the preset applies preset values over the sliders just
    // read; the values the project was saved with are the ones the user worked with,
    // so wherever the file holds one it is put back.
    for (int r = 0; r < m_iOperatorCount; ++r)
        for (int slot = 0; slot < kSlots; ++slot)
            if (HDRSlider* s = m_pParameterSliders[r][slot]) {
                const QString key = ParameterKey(r, slot);
                if (settings->contains(key))
                    s->setValueRelative(settings->value(key, 0.0f).toFloat());
            }

    // Unlike the parameter sliders, a missing key here means the slider's own default and not 0.
    auto loadSlider = [settings](HDRSlider* slider, const char* key) {
        const QString k = QLatin1String(key);
        if (settings->contains(k))
            slider->setValueRelative(settings->value(k).toFloat());
        else
            slider->resetToDefault();
    };
    loadSlider(m_pSigmoidSlider, "OperatorDock/Sigmoid");
    updateSigmoidPreview();
    loadSlider(m_pDepthmapSmoothSlider, "OperatorDock/DepthSmooth");
    m_pDepthmapInvertButton->setChecked(settings->value(QStringLiteral("OperatorDock/DepthInverted"), false).toBool());

    // The fusion boxes have no key in the project, so loading returns both to their first entry.
    // They stay silent meanwhile, and updateFusionButtons then runs once for the pair.
    for (QComboBox* box : {m_pFusionMetricComboBox, m_pFusionComboBox}) {
        const bool b = box->blockSignals(true);
        box->setCurrentIndex(0);
        box->blockSignals(b);
    }
    updateFusionButtons();

    // Silenced so that the intermediate defaults below trigger no slots. The group box is not in
    // the array and still signals its changes.
    QWidget* deGhost[5] = {m_pDeGhostLocalCheckBox, m_pDeGhostLocalComboBox, m_pDeGhostBlendSlider, m_pDeGhostSlider,
                           m_pDeGhostPanoramaCheckBox};
    bool was[5];
    for (int i = 0; i < 5; ++i)
        was[i] = deGhost[i]->blockSignals(true);
    // Defaults go in first and each key found in the file then overrides its widget. The panorama
    // box gets no default, so without a key it keeps its present state.
    m_pDeGhostGroupBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setChecked(true);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostBlendSlider->resetToDefault();
    m_pDeGhostSlider->resetToDefault();

    const QString group = QStringLiteral("OperatorDock/m_pDeGhostGroupBox");
    if (settings->contains(group))
        m_pDeGhostGroupBox->setChecked(settings->value(group).toBool());
    const QString local = QStringLiteral("OperatorDock/m_pDeGhostLocalCheckBox");
    if (settings->contains(local))
        m_pDeGhostLocalCheckBox->setChecked(settings->value(local).toBool());
    const QString method = QStringLiteral("OperatorDock/m_pDeGhostLocalComboBox");
    // Four methods exist, so a stored 7 becomes 3.
    if (settings->contains(method))
        m_pDeGhostLocalComboBox->setCurrentIndex(std::clamp(settings->value(method).toInt(), 0, 3));
    const QString blend = QStringLiteral("OperatorDock/m_pDeGhostBlendSlider");
    if (settings->contains(blend))
        m_pDeGhostBlendSlider->setValueRelative(settings->value(blend).toFloat());
    const QString strength = QStringLiteral("OperatorDock/m_pDeGhostSlider");
    if (settings->contains(strength))
        m_pDeGhostSlider->setValueRelative(settings->value(strength).toFloat());
    const QString panorama = QStringLiteral("OperatorDock/m_pDeGhostPanoramaCheckBox");
    if (settings->contains(panorama))
        m_pDeGhostPanoramaCheckBox->setChecked(settings->value(panorama).toBool());

    // Must follow the last de-ghost change, because the RAW window copies the values straight from
    // the dock's widgets.
    if (g_pRAWDevelopmentWindow)
        g_pRAWDevelopmentWindow->syncDeGhostFromOperatorDock();

    for (int i = 0; i < 5; ++i)
        deGhost[i]->blockSignals(was[i]);
    // Runs when every widget has its final value and before the dock may signal again.
    PublishDockValues();
    blockSignals(dockBlocked);
}
