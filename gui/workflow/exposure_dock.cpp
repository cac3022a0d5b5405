/*
 * Shows the first exposure of a series in a group box and turns the user's clicks and slider moves
 * on it into signals. The dock builds the one group box, connects its signals by name to matching
 * slots of the parent, and refills it through updateFromSeries. The box keeps a borrowed exposure
 * pointer that its slots pass along with the signals. Controls filled from code sit behind signal
 * blockers where a change would otherwise look like user input. Two paths work on the global
 * series directly: the weight presets and the up and down moves.
 */
#include "gui/workflow/exposure_dock.h"

#include "document/exposure.h"
#include "document/exposure_series.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/kit_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Set by the dock's constructor and cleared by its destructor, so users have to test it for null.
HDRExposureDockWidget* g_pExposureDock = nullptr;

namespace {


// Marks an exposure whose weight came from a preset, so the main window keeps the
// preset shown instead of switching to the custom entry.
constexpr float kPresetWeightMarker = -1.0f;

} // namespace

// ---------------------------------------------------------------- HDRExposureGroupBox

HDRExposureGroupBox::HDRExposureGroupBox(QWidget* parent) : QGroupBox(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(4, 5, 4, 5);
    layout->setSpacing(5);

    auto* pictures = new QHBoxLayout;
    pictures->setContentsMargins(0, 1, 0, 1);
    pictures->setSpacing(2);
    m_pColourLabel = new HDRExposureLabel(this);
    m_pColourLabel->setToolTip(GUI::ToolTipText(tr("tooltip Belichtungsreihenbild")));
    m_pWeightmapLabel = new HDRExposureLabel(this);
    m_pWeightmapLabel->setToolTip(GUI::ToolTipText(tr("tooltip Gewichtungsbild")));
    pictures->addWidget(m_pColourLabel);
    pictures->addWidget(m_pWeightmapLabel);
    connect(m_pColourLabel, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    connect(m_pWeightmapLabel, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    layout->addLayout(pictures);

    auto* flags = new QHBoxLayout;
    flags->setContentsMargins(0, 0, 0, 0);
    m_pMasterLabel = new QLabel(tr("Master"), this);
    // The colour token is no Qt colour; it has to go through ResolveStyleSheet before Qt parses
    // the text.
    m_pMasterLabel->setStyleSheet(
        GUI::ResolveStyleSheet("font-weight: bold; color: #STYLE_TEXTCOLOR+2;", GUI::kAllStyleGroups));
    m_pMasterLabel->hide();
    m_pSyntheticCheckBox = new QCheckBox(tr("Synthetisch"), this);
    m_pSyntheticCheckBox->setToolTip(GUI::ToolTipText(tr("tooltip Synthetisch checkbox")));
    // Connected to clicked rather than toggled: Qt does not emit clicked for setChecked, so
    // filling the box in setExposure sends no request.
    connect(m_pSyntheticCheckBox, &QCheckBox::clicked, this, &HDRExposureGroupBox::syntheticClicked);
    m_pDeleteButton = new QPushButton(this);
    m_pDeleteButton->setIcon(GUI::ThemeIcon("ExposureDelete"));
    m_pDeleteButton->setMaximumSize(18, 18);
    m_pDeleteButton->setToolTip(GUI::ToolTipText(tr("Bild entfernen")));
    connect(m_pDeleteButton, &QPushButton::clicked, this, &HDRExposureGroupBox::deleteClicked);
    flags->addWidget(m_pMasterLabel);
    flags->addWidget(m_pSyntheticCheckBox);
    flags->addWidget(m_pDeleteButton, 0, Qt::AlignRight);
    layout->addLayout(flags);

    m_pWeightSlider = new HDRSlider(this, tr("Globales Gewicht"), tr("schwach"), tr("stark"), "%", 0, 100, 5, 1,
                                    false, "stop:0 #3f3f3f, stop:1 #bfbfbf", false);
    m_pWeightSlider->setDefaultValue(50);
    m_pWeightSlider->setMinimumWidth(246);
    m_pWeightSlider->setToolTip(GUI::ToolTipText(tr("tooltip Global weight slider")));
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &HDRExposureGroupBox::sliderWeightValueChanged);
    layout->addWidget(m_pWeightSlider);

    m_pExposureValueSlider = new HDRSlider(this, tr("Belichtungswert"), tr("dunkel"), tr("hell"), "%", -100, 100, 10,
                                           1, false, "stop:0 #0f0f0f, stop:1 #efefef", false);
    m_pExposureValueSlider->setDefaultValue(0);
    m_pExposureValueSlider->setToolTip(GUI::ToolTipText(tr("tooltip EV slider")));
    connect(m_pExposureValueSlider, &HDRSlider::valueUpdated, this,
            &HDRExposureGroupBox::sliderSynExposureValueChanged);
    layout->addWidget(m_pExposureValueSlider);

    m_pBottomSpacer = new QWidget(this);
    m_pBottomSpacer->setFixedHeight(80);
    m_pBottomSpacer->setStyleSheet("QWidget { background: transparent; }");
    layout->addWidget(m_pBottomSpacer);

    // As with the check box, clicked reports the user alone; setChecked calls in setExposure do
    // not reach activateClicked.
    connect(this, &QGroupBox::clicked, this, &HDRExposureGroupBox::activateClicked);
    setMaximumWidth(260);

    // The box starts without an exposure: disabled and not checkable until the first full
    // setExposure call with one.
    m_pSyntheticCheckBox->hide();
    setCheckable(false);
    setChecked(false);
    setEnabled(false);
}

HDRExposureGroupBox::~HDRExposureGroupBox() = default;

// Has two modes. With pixmapsOnly it redraws the two thumbnails and leaves m_pExposure and the
// controls as they are, so a null exposure changes nothing. Otherwise it refills the whole box,
// and null empties and hides it.
void HDRExposureGroupBox::setExposure(CExposure* exposure, bool pixmapsOnly)
{
    if (pixmapsOnly) {
        if (exposure) {
            // The pictures are requested at the labels' current size, so they have to be fetched
            // again after a size change.
            m_pColourLabel->setPixmap(exposure->GetPixmap(m_pColourLabel->width(), m_pColourLabel->height()));
            m_pWeightmapLabel->setPixmap(
                exposure->GetWeightMapPixmap(m_pWeightmapLabel->width(), m_pWeightmapLabel->height()));
        }
        return;
    }
    // Return to a common starting state first; the two branches below then change just what
    // differs, and nothing is left over from the exposure shown before.
    m_pMasterLabel->show();
    m_pSyntheticCheckBox->hide();
    m_pSyntheticCheckBox->setText(tr("Synthetisch"));
    m_pDeleteButton->show();
    m_pColourLabel->show();
    m_pWeightmapLabel->show();
    m_pWeightSlider->show();
    m_pExposureValueSlider->show();

    if (exposure) {
        show();
        setCheckable(true);
        {
            const QSignalBlocker block(this);
            setChecked(exposure->m_bActive);
        }
        setEnabled(true);
        // Takes the part after the last slash: "/a/b/img.tif" gives "img.tif", and a name without
        // a slash stays whole.
        setTitle(exposure->GetFileName().section('/', -1));
        // The active flag decides which controls can be used: an inactive exposure keeps its
        // pictures and values on show, but its button, labels and sliders are disabled.
        const bool checked = isChecked();
        m_pMasterLabel->setVisible(exposure->m_bMaster);
        m_pSyntheticCheckBox->setChecked(exposure->m_bSynthetic);
        m_pSyntheticCheckBox->hide();
        // The master exposure offers no delete button.
        m_pDeleteButton->setVisible(!exposure->m_bMaster);
        m_pDeleteButton->setEnabled(checked);
        m_pColourLabel->setEnabled(checked);
        m_pWeightmapLabel->setEnabled(checked);
        m_pColourLabel->setPixmap(exposure->GetPixmap(m_pColourLabel->width(), m_pColourLabel->height()));
        m_pWeightmapLabel->setPixmap(
            exposure->GetWeightMapPixmap(m_pWeightmapLabel->width(), m_pWeightmapLabel->height()));
        m_pWeightSlider->setEnabledSilently(checked);
        m_pExposureValueSlider->setEnabledSilently(checked);
        // Both blockers last to the end of this branch. m_pExposure still points to the previous
        // exposure here, so a valueUpdated let through would send the new value for the wrong
        // exposure.
        const QSignalBlocker weightBlock(m_pWeightSlider);
        const QSignalBlocker valueBlock(m_pExposureValueSlider);
        m_pWeightSlider->setValueRelative(exposure->m_fGlobalWeight);
        m_pExposureValueSlider->setValueRelative(exposure->m_fExposureValue);
    } else {
        // Without an exposure the box is hidden and disabled, which also disables its children
        // whatever their own enabled flags say.
        hide();
        setCheckable(false);
        setChecked(false);
        setEnabled(false);
        setTitle(QString());
        m_pMasterLabel->hide();
        m_pSyntheticCheckBox->show();
        m_pSyntheticCheckBox->setChecked(false);
        m_pDeleteButton->show();
        m_pDeleteButton->setEnabled(true);
        m_pColourLabel->clear();
        m_pWeightmapLabel->clear();
    }
    m_pBottomSpacer->hide();
    // Borrowed, not owned: the slots hand this pointer on until the next full call, so the box has
    // to be refilled before the exposure is destroyed.
    m_pExposure = exposure;
}

void HDRExposureGroupBox::setLabelsSelected(bool colour, bool weightmap)
{
    m_pColourLabel->setSelected(colour);
    m_pWeightmapLabel->setSelected(weightmap);
}

void HDRExposureGroupBox::activateClicked(bool checked)
{
    // The last active exposure cannot be switched off.
    if (!checked && g_pExposureSeries && g_pExposureSeries->GetActiveExposureCount() == 1) {
        // QGroupBox has already unchecked itself when clicked arrives, so the refusal checks it
        // again and returns before any request is emitted.
        const QSignalBlocker block(this);
        setChecked(true);
        return;
    }
    // Directly connected receivers have finished when emit returns; the controls then follow the
    // new check state.
    emit activateExposure(m_pExposure, checked);
    m_pDeleteButton->setEnabled(checked);
    m_pWeightSlider->setEnabledSilently(checked);
    m_pExposureValueSlider->setEnabledSilently(checked);
}

void HDRExposureGroupBox::setMasterClicked() {}

// Passes m_pExposure without a null test; while it is null the box is disabled, so no click can
// arrive.
void HDRExposureGroupBox::syntheticClicked() { emit syntheticExposure(m_pExposure); }

void HDRExposureGroupBox::deleteClicked() { emit deleteExposure(m_pExposure); }

void HDRExposureGroupBox::labelClicked()
{
    // Works through sender(), so it has an effect just as a slot of the two labels; called
    // directly it emits nothing.
    if (!m_pExposure)
        return;
    if (sender() == m_pColourLabel)
        emit displayExposureColour(m_pExposure);
    else if (sender() == m_pWeightmapLabel)
        emit displayExposureWeightmap(m_pExposure);
}

// No control is connected to the two moves; with one exposure neither condition holds.
void HDRExposureGroupBox::upButtonClicked()
{
    if (!g_pExposureDock || !g_pExposureSeries)
        return;
    const int i = g_pExposureDock->indexOfGroupBox(this);
    if (i > 0)
        g_pExposureSeries->SwapExposures(i, i - 1);
}

void HDRExposureGroupBox::downButtonClicked()
{
    if (!g_pExposureDock || !g_pExposureSeries)
        return;
    const int i = g_pExposureDock->indexOfGroupBox(this);
    // The last exposure has no successor to swap with, and -1 marks a box the dock does not know.
    // With three exposures and index 0, 0 < 2 holds and exposures 0 and 1 are swapped.
    if (i >= 0 && i < g_pExposureSeries->GetExposureCount() - 1)
        g_pExposureSeries->SwapExposures(i, i + 1);
}

void HDRExposureGroupBox::sliderWeightValueChanged()
{
    // Has no sender() test, unlike the exposure value slot below, because comboBoxIndexChanged
    // calls it directly to send the preset's weight.
    if (m_pExposure)
        emit globalWeightChanged(m_pExposure, m_pWeightSlider->getValueRelative());
}

void HDRExposureGroupBox::sliderSynExposureValueChanged()
{
    if (m_pExposure && sender() == m_pExposureValueSlider)
        emit synExposureValueChanged(m_pExposure, m_pExposureValueSlider->getValueRelative());
}

// ---------------------------------------------------------------- HDRExposureDockWidget

HDRExposureDockWidget::HDRExposureDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), IProject(true)
{
    g_pExposureDock = this;
    QVBoxLayout* layout = contentLayout();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(5);
    layout->setContentsMargins(9, 11, 7, 11);

    // The weight presets: the group stays hidden, the combo's index goes into projects.
    auto* presets = new QGroupBox(tr("HDR WeightPresets"), content());
    presets->setToolTip(GUI::ToolTipText(tr("tooltip HDRWeightPreset Groupbox")));
    presets->setFixedHeight(50);
    auto* presetLayout = new QVBoxLayout(presets);
    presetLayout->setContentsMargins(4, 1, 4, 5);
    m_pPresetComboBox = new QComboBox(presets);
    // The order is part of the project format: SaveProject stores the index and
    // comboBoxIndexChanged passes it to CalcGlobalWeights. Moving an entry would change what saved
    // projects mean.
    for (const QString& text : {tr("HDR WeightPreset custom"), tr("HDR WeightPreset equal"),
                                tr("HDR WeightPreset Luminance"), tr("HDR WeightPreset Congruence"),
                                tr("HDR WeightPreset LuminanceCongruence")})
        m_pPresetComboBox->addItem(QIcon(), text);
    m_pPresetComboBox->setMaxVisibleItems(10);
    {
        const QSignalBlocker block(m_pPresetComboBox);
        // A new dock starts on entry 1, while LoadProject falls back to entry 0.
        m_pPresetComboBox->setCurrentIndex(1);
    }
    connect(m_pPresetComboBox, &QComboBox::currentIndexChanged, this, &HDRExposureDockWidget::comboBoxIndexChanged);
    presetLayout->addWidget(m_pPresetComboBox);
    layout->addWidget(presets);
    presets->hide();

    m_pExposureGroupBox = new HDRExposureGroupBox(content());
    layout->addWidget(m_pExposureGroupBox);
    // The main window's slots of the same names take the requests.
    if (parent) {
        for (const char* signal :
             {SIGNAL(activateExposure(CExposure*, bool)), SIGNAL(syntheticExposure(CExposure*)),
              SIGNAL(deleteExposure(CExposure*)), SIGNAL(displayExposureColour(CExposure*)),
              SIGNAL(displayExposureWeightmap(CExposure*)), SIGNAL(globalWeightChanged(CExposure*, float)),
              SIGNAL(synExposureValueChanged(CExposure*, float))}) {
            // SIGNAL() puts a "2" before the signature and SLOT() a "1", so changing the first
            // character turns "2deleteExposure(CExposure*)" into the slot of the same name.
            QByteArray slot = QByteArray(signal);
            slot[0] = '1'; // SLOT() code
            // Parents lacking a slot are skipped, which avoids Qt's runtime warning for a failed
            // connection. The + 1 steps over the code character, which is not part of the
            // signature, and normalizing makes the spacing match the meta-object's.
            if (parent->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot.constData() + 1)) >= 0)
                connect(m_pExposureGroupBox, signal, parent, slot.constData());
        }
    }
    // Connected after the parent's slots, and Qt runs slots in connection order, so the highlights
    // are cleared after the parent has handled the click.
    connect(m_pExposureGroupBox, &HDRExposureGroupBox::displayExposureColour, this,
            &HDRExposureDockWidget::resetLabelHighlights);
    connect(m_pExposureGroupBox, &HDRExposureGroupBox::displayExposureWeightmap, this,
            &HDRExposureDockWidget::resetLabelHighlights);
    connect(m_pExposureGroupBox, &HDRExposureGroupBox::selectWeightColor, this,
            &HDRExposureDockWidget::selectWeightColor);
    m_pExposureGroupBox->setToolTip(GUI::ToolTipText(tr("tooltip Belichtungsreihenbild an/aus")));

    auto* spacer = new QWidget(content());
    spacer->setFixedHeight(200);
    spacer->setStyleSheet("QWidget { background: transparent; }");
    layout->addWidget(spacer);
}

HDRExposureDockWidget::~HDRExposureDockWidget()
{
    // A dock built later may have taken over the pointer; then it has to stay.
    if (g_pExposureDock == this)
        g_pExposureDock = nullptr;
}

void HDRExposureDockWidget::getHelpText(QString& text) { text = tr("HDRExposureDockWidget tavrin"); }

void HDRExposureDockWidget::updateFromSeries(CExposureSeries* series, bool pixmapsOnly)
{
    // A null series and an empty one are treated alike, which also keeps first() from being called
    // on an empty vector.
    const bool holdsExposures = series && series->GetExposureCount() > 0;
    if (pixmapsOnly) {
        if (holdsExposures)
            m_pExposureGroupBox->setExposure(series->m_vecExposures.first(), true);
        return;
    }
    if (holdsExposures) {
        m_iShownExposures = 1;
        m_pExposureGroupBox->setExposure(series->m_vecExposures.first(), false);
        // The title counts the whole series although one exposure is shown.
        m_strTitle = tr("Belichtungsreihe mit %n Bild(ern)", nullptr, series->GetExposureCount());
        // Read after setExposure, since hidden widgets do not count in the size hint. A hint of
        // 300 gives 320 for one box.
        content()->setFixedHeight((m_pExposureGroupBox->sizeHint().height() + 20) * m_iShownExposures);
    } else {
        m_pExposureGroupBox->setExposure(nullptr, false);
        m_strTitle = tr("Belichtungsreihe");
    }
}

void HDRExposureDockWidget::scrollToTop() { scrollArea()->verticalScrollBar()->setValue(0); }

int HDRExposureDockWidget::indexOfGroupBox(const HDRExposureGroupBox* box) const
{
    // The one box has index 0; another pointer gives -1, which both move slots reject.
    return box == m_pExposureGroupBox ? 0 : -1;
}

void HDRExposureDockWidget::SaveProject(QSettings* settings, const QString&)
{
    settings->setValue("ExposureDock/Preset", m_pPresetComboBox->currentIndex());
}

void HDRExposureDockWidget::LoadProject(QSettings* settings, const QString&)
{
    bool ok = false;
    int index = settings->value("ExposureDock/Preset", 0).toInt(&ok);
    // A missing key, a text that is no number and an index beyond the list all end at entry 0.
    // With five entries, 4 is the highest index accepted.
    if (!ok || index < 0 || index >= m_pPresetComboBox->count())
        index = 0;
    // Blocked so that loading a project does not recompute the weights through
    // comboBoxIndexChanged.
    const QSignalBlocker block(m_pPresetComboBox);
    m_pPresetComboBox->setCurrentIndex(index);
}

void HDRExposureDockWidget::resetLabelHighlights() { m_pExposureGroupBox->setLabelsSelected(false, false); }

void HDRExposureDockWidget::selectWeightColor() {}

void HDRExposureDockWidget::comboBoxIndexChanged(int index)
{
    CExposureSeries* series = g_pExposureSeries;
    if (!series || series->GetExposureCount() == 0)
        return;
    // The order below matters: compute the weights, show the first one on the slider, set the
    // marker, then send the slider's value. The slider carries the real weight while the field
    // holds the marker.
    series->CalcGlobalWeights(index);
    CExposure* first = series->m_vecExposures.first();
    {
        // Unblocked, the slider could send its value before the marker is set, and the change
        // would pass for a custom weight.
        const QSignalBlocker block(m_pExposureGroupBox->m_pWeightSlider);
        m_pExposureGroupBox->m_pWeightSlider->setValueRelative(first->m_fGlobalWeight);
    }
    first->m_fGlobalWeight = kPresetWeightMarker;
    m_pExposureGroupBox->sliderWeightValueChanged();
    // Reads m_fGlobalWeight back into the slider, so the receiver of globalWeightChanged has to
    // have replaced the marker by now.
    updateFromSeries(series, false);
}

void HDRExposureDockWidget::ResetPresetToIndex(int index)
{
    // Changes the shown entry without recomputing weights, which a plain setCurrentIndex would
    // trigger.
    const QSignalBlocker block(m_pPresetComboBox);
    m_pPresetComboBox->setCurrentIndex(index);
}
