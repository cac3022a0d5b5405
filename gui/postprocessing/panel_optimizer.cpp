// The optimizer panel: the five tools of the chain's automatic optimizer, each an
// on/off button and a slider at optimum + the user's correction (the trend), with
// the trends learned from the saved results.

#include "gui/postprocessing/optimizer_trends.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_panels.h"

#include "platform/program_info.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Couples five buttons and sliders with the optimum values of the chain. For each tool the chain
// delivers an optimum through setOptimizerOptimum, the slider shows optimum plus trend, and a
// moved slider is turned back into a trend, which the chain reads with getOptimizerTrend. The
// shared state is m_aOptimizerTools, where fTrend is the correction in use and fLearnedTrend the
// one read from the trends file. Switching a tool on copies the learned trend into the one in use.
// The widgets must be built before the update methods run, because most of these use the pointers
// unchecked.
struct SToolText {
    const char* key; // name in the trends file
    const char* icon;
    const char* text;
    const char* tip;
    const char* left;
    const char* right;
    const char* sliderTip;
};
// Indexed by Chain::EOptimizerTool, like m_aOptimizerTools and the two slot tables below, so the
// order here must follow the enum. The texts are only marked for translation; tr() looks them up
// when the panel is built. The key is not translated, because trends are stored and found in the
// file under it.
const SToolText kTools[Chain::eOPT_TOOLS] = {
    {"DeNoise", "OptimizerEntrauschen", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Entrauschung"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Entrauschen Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "schwächer"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "stärker"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Entrauschen Slider")},
    {"Gamma", "OptimizerTonwert", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimaler Tonwert"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Gamma Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "dunkel"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hell"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Gamma Slider")},
    {"Contrast", "OptimizerKlarheity", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Klarheit"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Klarheit Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "schwach"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "stark"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Klarheit Slider")},
    {"Color", "OptimizerColor", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Dynamik"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Farbdynamik Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gering"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hoch"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Farbdynamik Slider")},
    {"Sharpen", "OptimizerScharf", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Schärfe"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Schärfen Optimal"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gering"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hoch"), QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Schärfen Slider")},
};

// The position is the number getOptimizationType returns, so inserting or reordering an entry
// changes what the existing numbers mean.
const char* const kTypes[8] = {
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: natürlich"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: brillant"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: fein"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: weich"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: intensiv"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: gedeckte Farben"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: High Key"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: Low Key"),
};

// Anything not finite becomes 0, infinity included. The test is needed because std::clamp would
// pass a NaN through unchanged. For example 1.3 gives 1 and -0.2 gives 0.
float clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

} // namespace

void HDRPostProcessingDockWidget::createOptimizerPanel()
{
    m_pOptimizerGroupBox = new QGroupBox(tr("Optimierungs-Assistent"), m_pContent);
    m_pOptimizerGroupBox->setObjectName(QStringLiteral("OptimizerGroupBox"));
    registerGroup(QStringLiteral("OptimizerGroupBox"), m_pOptimizerGroupBox);
    m_pOptimizerGroupBox->setMinimumWidth(255);
    m_pOptimizerGroupBox->setMaximumWidth(260);
    m_pOptimizerGroupBox->setToolTip(PP_Tooltip(tr("tooltip Optimierungs-Assistent")));
    m_pContentLayout->addWidget(m_pOptimizerGroupBox);
    auto* layout = new QVBoxLayout(m_pOptimizerGroupBox);

    auto* typeRow = new QHBoxLayout;
    layout->addLayout(typeRow);
    m_pOptimizeTypBrowserButton = new QPushButton(m_pOptimizerGroupBox);
    m_pOptimizeTypBrowserButton->setIcon(PP_ThemeIcon("HDRBrowser"));
    m_pOptimizeTypBrowserButton->setToolTip(PP_Tooltip(tr("Tooltip OptimizerVarianten Browser Button")));
    m_pOptimizeTypBrowserButton->setFixedSize(32, 26);
    m_pOptimizeTypBrowserButton->setCheckable(false);
    m_pOptimizeTypBrowserButton->setFlat(false);
    connect(m_pOptimizeTypBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked);
    typeRow->addWidget(m_pOptimizeTypBrowserButton);
    m_pOptimizeTypComboBox = new QComboBox(m_pOptimizerGroupBox);
    m_pOptimizeTypComboBox->setToolTip(PP_Tooltip(tr("Tooltip OptimizeType Combobox")));
    for (const char* type : kTypes)
        m_pOptimizeTypComboBox->addItem(tr(type));
    m_pOptimizeTypComboBox->setFixedHeight(26);
    m_pOptimizeTypComboBox->setCurrentIndex(0);
    m_pOptimizeTypComboBox->setMaxVisibleItems(20);
    // Connected only after the list is filled: adding the first item moves the index from -1 to 0,
    // which would already call the slot and start a rerun in a half-built panel.
    connect(m_pOptimizeTypComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::optimizeTypComboBoxChanged);
    typeRow->addWidget(m_pOptimizeTypComboBox);

    auto* allRow = new QHBoxLayout;
    layout->addLayout(allRow);
    m_pOptimizeResetButton = new QPushButton(m_pOptimizerGroupBox);
    m_pOptimizeResetButton->setIcon(PP_ThemeIcon("ResetOptimizer"));
    m_pOptimizeResetButton->setToolTip(PP_Tooltip(tr("Tooltip Optimizer Reset")));
    m_pOptimizeResetButton->setFixedSize(18, 18);
    m_pOptimizeResetButton->setCheckable(false);
    // Stays disabled until updateTrendResetButton finds a trend worth deleting.
    m_pOptimizeResetButton->setEnabled(false);
    connect(m_pOptimizeResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeResetButtonClicked);
    allRow->addWidget(m_pOptimizeResetButton);
    m_pOptimizeAllActiveButton = new QPushButton(tr("Alle aktivieren"), m_pOptimizerGroupBox);
    m_pOptimizeAllActiveButton->setToolTip(PP_Tooltip(tr("tooltip Optimize Alle aktivieren")));
    m_pOptimizeAllActiveButton->setFixedHeight(20);
    m_pOptimizeAllActiveButton->setCheckable(true);
    connect(m_pOptimizeAllActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked);
    allRow->addWidget(m_pOptimizeAllActiveButton);
    m_pOptimizeAllInActiveButton = new QPushButton(tr("Alle abschalten"), m_pOptimizerGroupBox);
    m_pOptimizeAllInActiveButton->setToolTip(PP_Tooltip(tr("tooltip Optimize Alles abschalten")));
    m_pOptimizeAllInActiveButton->setFixedHeight(20);
    m_pOptimizeAllInActiveButton->setCheckable(true);
    connect(m_pOptimizeAllInActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked);
    allRow->addWidget(m_pOptimizeAllInActiveButton);
    layout->addSpacing(10);

    // The button and slider signals carry no tool number, so each tool has a slot of its own,
    // picked here by index. The order must be that of the enum, or a button would switch another
    // tool.
    static void (HDRPostProcessingDockWidget::*const kButtonSlots[Chain::eOPT_TOOLS])() = {
        &HDRPostProcessingDockWidget::optimizeDenoiseButtonClicked,
        &HDRPostProcessingDockWidget::optimizeGammaButtonClicked,
        &HDRPostProcessingDockWidget::optimizeContrastButtonClicked,
        &HDRPostProcessingDockWidget::optimizeColorButtonClicked,
        &HDRPostProcessingDockWidget::optimizeSharpenButtonClicked};
    static void (HDRPostProcessingDockWidget::*const kSliderSlots[Chain::eOPT_TOOLS])() = {
        &HDRPostProcessingDockWidget::optimizeDenoiseSliderChanged,
        &HDRPostProcessingDockWidget::optimizeGammaSliderChanged,
        &HDRPostProcessingDockWidget::optimizeContrastSliderChanged,
        &HDRPostProcessingDockWidget::optimizeColorSliderChanged,
        &HDRPostProcessingDockWidget::optimizeSharpenSliderChanged};
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t) {
        SOptimizerTool& tool = m_aOptimizerTools[size_t(t)];
        tool.pButton = new QPushButton(PP_ThemeIcon(kTools[t].icon), tr(kTools[t].text), m_pOptimizerGroupBox);
        tool.pButton->setToolTip(PP_Tooltip(tr(kTools[t].tip)));
        tool.pButton->setFixedHeight(32);
        tool.pButton->setCheckable(true);
        connect(tool.pButton, &QPushButton::clicked, this, kButtonSlots[t]);
        layout->addWidget(tool.pButton);
        tool.pSlider = new HDRSlider(m_pOptimizerGroupBox, tr(kTools[t].left), tr(kTools[t].right));
        tool.pSlider->setToolTip(PP_Tooltip(tr(kTools[t].sliderTip)));
        tool.pSlider->setGrooveGradient(QStringLiteral("stop:0 #5f5f5f, stop:1 #5f5f5f"));
        // The middle stands in as value and default until setToolOptimum brings a real optimum.
        tool.pSlider->setValueRelative(0.5f);
        tool.pSlider->setDefaultValueRelative(0.5f);
        tool.pSlider->hide();
        connect(tool.pSlider, &HDRSlider::valueUpdated, this, kSliderSlots[t]);
        layout->addWidget(tool.pSlider);
    }
    // Both are hidden here, but the combo box still counts: getOptimizationType reads its index,
    // which starts at 0.
    m_pOptimizeTypBrowserButton->hide();
    m_pOptimizeTypComboBox->hide();
    // The panel starts with all tools on. This takes the learned trends as they are at that
    // moment; the trends file is not read here.
    activateAllOptimizers();
    updateOptimizerAllButtons();
}

// ---------------------------------------------------------------- what the chain reads

bool HDRPostProcessingDockWidget::isOptimizerOn(Chain::EOptimizerTool tool) const
{
    // A tool number out of range or a button not built yet counts as off, so the question may be
    // asked before the panel exists.
    const QPushButton* b = tool >= 0 && tool < Chain::eOPT_TOOLS ? m_aOptimizerTools[size_t(tool)].pButton : nullptr;
    return b && b->isChecked();
}

// Gives the correction even when the tool is switched off, so the caller has to ask isOptimizerOn
// as well. 0 means the plain optimum.
float HDRPostProcessingDockWidget::getOptimizerTrend(Chain::EOptimizerTool tool) const
{
    return tool >= 0 && tool < Chain::eOPT_TOOLS ? m_aOptimizerTools[size_t(tool)].fTrend : 0.0f;
}

// A combo box without a selection reports -1, which is raised to 0, the first type. The same 0 is
// returned while the panel is not built.
int HDRPostProcessingDockWidget::getOptimizationType() const
{
    return m_pOptimizeTypComboBox ? std::max(0, m_pOptimizeTypComboBox->currentIndex()) : 0;
}

void HDRPostProcessingDockWidget::setOptimizerOptimum(Chain::EOptimizerTool tool, float optimum)
{
    setToolOptimum(tool, optimum);
}

// ---------------------------------------------------------------- display

void HDRPostProcessingDockWidget::setToolOptimum(Chain::EOptimizerTool t, float optimum)
{
    if (t < 0 || t >= Chain::eOPT_TOOLS)
        return;
    SOptimizerTool& tool = m_aOptimizerTools[size_t(t)];
    // Without a slider the optimum is dropped, not kept for later.
    if (!tool.pSlider)
        return;
    // Kept as delivered, because optimizeToolSliderChanged subtracts it to get the trend.
    tool.fOptimum = optimum;
    // With optimum 0.6 and trend 0.2 the slider goes to 0.8. With optimum 0.9 the sum 1.1 is cut
    // to 1, the end of the slider.
    tool.pSlider->setValueRelative(clamp01(optimum + tool.fTrend));
    // With the optimum as default, resetting the slider means no correction.
    tool.pSlider->setDefaultValueRelative(optimum);
    // Both positions are held between 0.01 and 0.99 so that the extra stops 0.001 beside them stay
    // inside the groove and apart from its end stops at 0 and 1.
    tool.pSlider->setGrooveGradient(makeOptimizerGroove(std::clamp(optimum, 0.01f, 0.99f),
                                                        std::clamp(tool.pSlider->getValueRelative(), 0.01f, 0.99f)));
    updateTrendResetButton();
}

// Builds the gradient text for a groove that is dark except for a light band between the optimum o
// and the value v. The band is brighter when the value lies above the optimum than when it lies
// below, and shrinks to a thin mark when both are equal. The branches exist because the stops are
// written in ascending order.
QString HDRPostProcessingDockWidget::makeOptimizerGroove(float o, float v)
{
    QString g = QStringLiteral("stop:0 #5f5f5f");
    auto stop = [&g](float at, const char* colour) {
        g += QString::asprintf(", stop:%f %s", double(at), colour);
    };
    if (v == o) {
        stop(o - 0.001f, "#5f5f5f");
        stop(o, "#bfbfbf");
        stop(v + 0.001f, "#5f5f5f");
    } else if (v > o) {
        // Stops only 0.001 apart give a hard edge instead of a soft blend. For o = 0.5 and v = 0.7
        // the band is light from 0.5 to 0.7 and dark again at 0.499 and 0.701.
        stop(o - 0.001f, "#5f5f5f");
        stop(o, "#bfbfbf");
        stop(v, "#bfbfbf");
        stop(v + 0.001f, "#5f5f5f");
    } else {
        // The same band mirrored: it now starts at the value and ends at the optimum.
        stop(v - 0.001f, "#5f5f5f");
        stop(v, "#9f9f9f");
        stop(o, "#9f9f9f");
        stop(o + 0.001f, "#5f5f5f");
    }
    g += QStringLiteral(", stop:1 #5f5f5f");
    return g;
}

void HDRPostProcessingDockWidget::updateTrendResetButton()
{
    if (!m_pOptimizeResetButton)
        return;
    bool any = false;
    // Both trends count, since the reset clears both. Anything below 0.01 is ignored: 0.004 leaves
    // the button disabled, a learned -0.02 enables it.
    for (const SOptimizerTool& tool : m_aOptimizerTools)
        any = any || std::fabs(tool.fTrend) >= 0.01f || std::fabs(tool.fLearnedTrend) >= 0.01f;
    m_pOptimizeResetButton->setEnabled(any);
}

// Brings the sliders in line with the buttons: only a tool that is switched on shows its slider.
// It moves no slider and starts no rerun.
void HDRPostProcessingDockWidget::updateOptimizerSliders()
{
    for (SOptimizerTool& tool : m_aOptimizerTools)
        tool.pSlider->setVisible(tool.pButton->isChecked());
    updateTrendResetButton();
}

// The first button is checked as soon as one tool is on, the second only when none is, so exactly
// one of them is checked. It also undoes the toggling Qt does on a click: pressing the checked
// button again would otherwise leave it unchecked.
void HDRPostProcessingDockWidget::updateOptimizerAllButtons()
{
    bool any = false;
    for (const SOptimizerTool& tool : m_aOptimizerTools)
        any = any || tool.pButton->isChecked();
    m_pOptimizeAllActiveButton->setChecked(any);
    m_pOptimizeAllInActiveButton->setChecked(!any);
}

// ---------------------------------------------------------------- slots

void HDRPostProcessingDockWidget::optimizeToolButtonClicked(Chain::EOptimizerTool t)
{
    SOptimizerTool& tool = m_aOptimizerTools[size_t(t)];
    // Qt has changed the check state before the slot runs, so this is the moment of switching on.
    // The learned trend then replaces an earlier correction by hand; switching off leaves fTrend
    // alone.
    if (tool.pButton->isChecked())
        tool.fTrend = tool.fLearnedTrend;
    updateOptimizerSliders();
    updateOptimizerAllButtons();
    rerunAssistant(false);
}

void HDRPostProcessingDockWidget::optimizeToolSliderChanged(Chain::EOptimizerTool t)
{
    SOptimizerTool& tool = m_aOptimizerTools[size_t(t)];
    // The reverse of the sum in setToolOptimum: with optimum 0.6 and the slider moved to 0.45 the
    // trend is -0.15. The trend, not the position, is kept, so the correction carries over to the
    // next optimum.
    tool.fTrend = tool.pSlider->getValueRelative() - tool.fOptimum;
    rerunAssistant(false);
}

void HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked()
{
    activateAllOptimizers();
    updateOptimizerAllButtons();
    rerunAssistant(false);
}

void HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked()
{
    // The trends keep their values here, but switching a tool on again replaces its trend with the
    // learned one.
    for (SOptimizerTool& tool : m_aOptimizerTools)
        tool.pButton->setChecked(false);
    updateOptimizerSliders();
    updateOptimizerAllButtons();
    rerunAssistant(false);
}

// Tools that were already on are reset to the learned trend too, so corrections by hand are lost.
// It starts no rerun; that is left to the caller, as in optimizeAllActiveButtonClicked.
void HDRPostProcessingDockWidget::activateAllOptimizers()
{
    for (SOptimizerTool& tool : m_aOptimizerTools) {
        tool.pButton->setChecked(true);
        tool.fTrend = tool.fLearnedTrend;
    }
    updateOptimizerSliders();
    updateOptimizerAllButtons();
}

// Changes the buttons and the display only. Unlike optimizeAllInActiveButtonClicked it does not
// rerun the assistant.
void HDRPostProcessingDockWidget::deactivateAllOptimizers()
{
    for (SOptimizerTool& tool : m_aOptimizerTools)
        tool.pButton->setChecked(false);
    updateOptimizerSliders();
    updateOptimizerAllButtons();
}

// Keeps one copy per tool, so a second save overwrites the first. The optimum is not part of it.
void HDRPostProcessingDockWidget::saveOptimizerState()
{
    for (SOptimizerTool& tool : m_aOptimizerTools) {
        tool.bSavedChecked = tool.pButton->isChecked();
        tool.fSavedTrend = tool.fTrend;
        tool.fSavedLearnedTrend = tool.fLearnedTrend;
    }
}

// Needs a saveOptimizerState before it. The trends are set back, but the sliders are not placed
// from them here; setToolOptimum does that with the next optimum.
void HDRPostProcessingDockWidget::restoreOptimizerState()
{
    for (SOptimizerTool& tool : m_aOptimizerTools) {
        tool.pButton->setChecked(tool.bSavedChecked);
        tool.fTrend = tool.fSavedTrend;
        tool.fLearnedTrend = tool.fSavedLearnedTrend;
    }
    updateOptimizerSliders();
    updateOptimizerAllButtons();
}

void HDRPostProcessingDockWidget::optimizeResetButtonClicked()
{
    if (!confirm(tr("Alle Trends löschen?"), tr("Sollen alle Trends gelöscht werden?")))
        return;
    const QString file = optimizerTrendsFile();
    // The file has to go as well, otherwise the next loadOptimizerTrends would bring the deleted
    // trends back.
    if (QFile::exists(file))
        QFile::remove(file);
    for (SOptimizerTool& tool : m_aOptimizerTools)
        tool.fTrend = tool.fLearnedTrend = 0.0f;
    // Passing each tool its own optimum again redraws the slider. The trends must already be zero,
    // because setToolOptimum adds them: a slider at 0.8 with optimum 0.6 goes back to 0.6.
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        setToolOptimum(Chain::EOptimizerTool(t), m_aOptimizerTools[size_t(t)].fOptimum);
    updateTrendResetButton();
    rerunAssistant(true);
}

// The index argument is not needed; the type is available through getOptimizationType.
void HDRPostProcessingDockWidget::optimizeTypComboBoxChanged(int)
{
    std::printf("HDRPostProcessingDockWidget::optimizeTypComboBoxChanged()\n");
    // Flushed so that the line appears at once even when the output goes to a file or pipe.
    std::fflush(stdout);
    rerunAssistant(false);
}

void HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked()
{
    renderVariants(
        m_pOptimizeTypComboBox, false,
        [this](int) {
            // Marked before the signal, so that directly connected slots already find the chain
            // marked as changed.
            markAssistantChanged();
            emit updateCurrentPostProcessing();
        },
        nullptr);
}

// ---------------------------------------------------------------- trends file

QString HDRPostProcessingDockWidget::optimizerTrendsFile() const
{
    // Read, written and deleted under the one per-user folder of the program.
    return Program::UserDataPath() + QStringLiteral("optimizer.ini");
}

float HDRPostProcessingDockWidget::readOptimizerTrend(const QString& tool) const
{
    return PP_ReadOptimizerTrend(optimizerTrendsFile(), tool);
}

// Fills only the learned trends. The corrections in use stay as they are until a tool is switched
// on or all are activated.
void HDRPostProcessingDockWidget::loadOptimizerTrends()
{
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        m_aOptimizerTools[size_t(t)].fLearnedTrend = readOptimizerTrend(QLatin1String(kTools[t].key));
}

void HDRPostProcessingDockWidget::saveOptimizerTrends()
{
    // The first call fetches the clock, the second reads it. One reading is used for the whole
    // loop, so the entries of one save carry the same time.
    const quint32 now = PP_TrendClock()();
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t) {
        const SOptimizerTool& tool = m_aOptimizerTools[size_t(t)];
        // Tools that are off add no entry, so a result made without them does not affect their
        // learned trend.
        if (tool.pButton && tool.pButton->isChecked())
            PP_AppendOptimizerTrend(optimizerTrendsFile(), QLatin1String(kTools[t].key), tool.fTrend, now);
    }
    // Read back after the last append, so that the learned trends take in the entries just
    // written.
    loadOptimizerTrends();
}
