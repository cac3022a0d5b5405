// The information panel: which special functions act on the picture besides the
// chain (film type, optimizer, luminance blending, colour tones), each with a way
// to the finishing view and a switch that turns it off. Also the expanded states of
// two dock groups kept across runs in "collapsibles.ini".

#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_panels.h"

#include "engine/core/mp_outside_file.h"
#include "gui/kit/collapsible.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Shows a row for each special function that is switched on and lets the user turn it off from
// there. The panel holds no state about these functions: updateInfoPanel asks the other panels'
// controls each time, and a clear button simply clicks the matching button of the panel concerned.
// A row is known by its index alone, which links the text table, the widgets in m_aInfoRows and
// the branches of the two methods. Separately from this, the last two methods store and restore
// whether two collapsible groups are open.
struct SInfoRowText {
    const char* icon;
    const char* tip;
    const char* text;
    const char* clearIcon;
    const char* clearTip;
};
// The order is binding: 1 is film, 2 optimizer, 3 luminance blending and 4 colour tones in
// updateInfoPanel and infoAreaClearButtonClicked. The texts are only marked for translation here
// and pass through tr when the rows are built.
const SInfoRowText kRows[5] = {
    {"InfoArea_Farbfilter", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea ColorFilter Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Farbfilter aktiv"), "InfoArea_Default",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea ColorFilter Clear Button")},
    {"InfoArea_Fotofilm", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea FilmType Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Fotofilm aktiv"), "InfoArea_Default",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea FilmType Clear Button")},
    {"InfoArea_Optimizer", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea Optimizer Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungs-Assistent aktiv"), "InfoArea_Clear",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea Optimizer Clear Button")},
    {"InfoArea_HSLBlend", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea HSLBlend Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "X Color aktiv"), "InfoArea_Default",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea HSLBlend Clear Button")},
    {"InfoArea_Farbtonung", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea ColorTone Button"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Farbtonung aktiv"), "InfoArea_Default",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip InfoArea ColorTone Clear Button")},
};

// The part before the slash becomes the section in the ini file. A changed key would no longer
// find states stored earlier, and the group would keep the state it was built with.
const QString kPostProcessKey = QStringLiteral("PostProcessingDock/PostProcess");
const QString kRadarKey = QStringLiteral("PostProcessingDock/Radar");

} // namespace

// Builds the five rows and the label for the empty case without deciding which of them show; that
// is the job of updateInfoPanel, which needs these widgets to exist.
void HDRPostProcessingDockWidget::createInfoPanel()
{
    m_pInfoGroupBox = new QGroupBox(tr("Informations-Assistent"), m_pContent);
    m_pInfoGroupBox->setObjectName(QStringLiteral("InfoGroupBox"));
    registerGroup(QStringLiteral("InfoGroupBox"), m_pInfoGroupBox);
    m_pInfoGroupBox->setToolTip(PP_Tooltip(tr("tooltip Informations-Assistent")));
    m_pInfoGroupBox->setMinimumWidth(255);
    m_pInfoGroupBox->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pInfoGroupBox);
    auto* layout = new QVBoxLayout(m_pInfoGroupBox);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto iconButton = [this](const char* icon, const char* tip) {
        auto* b = new QPushButton(m_pInfoGroupBox);
        b->setFlat(true);
        b->setCheckable(false);
        b->setFixedSize(20, 20);
        b->setIcon(PP_ThemeIcon(icon));
        b->setToolTip(PP_Tooltip(tr(tip)));
        return b;
    };
    for (int i = 0; i < 5; ++i) {
        SInfoRow& r = m_aInfoRows[i];
        auto* row = new QHBoxLayout;
        r.button = iconButton(kRows[i].icon, kRows[i].tip);
        // The slot is called by name, so this code needs no declaration of it; if there is none,
        // the call fails at run time and the click has no effect. The row's index is not captured,
        // as each row leads to the same view.
        connect(r.button, &QPushButton::clicked, this, [this] {
            // The mode panel's switch to the finishing view, when the dock has it.
            QMetaObject::invokeMethod(this, "finishModeButtonClicked");
        });
        r.label = new QLabel(tr(kRows[i].text), m_pInfoGroupBox);
        r.clear = iconButton(kRows[i].clearIcon, kRows[i].clearTip);
        // One slot serves all rows and tells them apart by the sender.
        connect(r.clear, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::infoAreaClearButtonClicked);
        row->addWidget(r.button);
        row->addWidget(r.label, 1);
        row->addWidget(r.clear);
        layout->addLayout(row);
    }
    m_pInfoNoneLabel = new QLabel(tr("keine Sonderfunktionen aktiv"), m_pInfoGroupBox);
    auto* none = new QHBoxLayout;
    none->addWidget(m_pInfoNoneLabel);
    layout->addLayout(none);
}

// The controls of the film and optimizer panels are checked for null and the two getters are asked
// for the rest, so a film or optimizer panel not yet built counts as inactive.
void HDRPostProcessingDockWidget::updateInfoPanel()
{
    auto show = [this](int i, bool on) {
        m_aInfoRows[i].button->setVisible(on);
        m_aInfoRows[i].label->setVisible(on);
        m_aInfoRows[i].clear->setVisible(on);
    };
    // Row 0 is never shown, and it has no branch in infoAreaClearButtonClicked either.
    show(0, false);
    const bool film = m_pFilmTypComboBox && m_pFilmTypComboBox->currentIndex() != 0;
    const bool optimizer = m_pOptimizeAllActiveButton && m_pOptimizeAllActiveButton->isChecked();
    // The same tolerance of 0.001 as in the blending panel's reset check; a slider at 1%, or 0.01,
    // already shows the row.
    const bool blend = getHSLBlendAmount() >= 0.001f;
    const bool tones = getColorTonesType() > 0;
    show(1, film);
    show(2, optimizer);
    show(3, blend);
    show(4, tones);
    // The exact opposite of the four rows: one active function is enough to hide the label. A
    // further row would have to be added to this condition.
    m_pInfoNoneLabel->setVisible(!(film || optimizer || blend || tones));
}

void HDRPostProcessingDockWidget::infoAreaClearButtonClicked()
{
    QObject* from = sender();
    // Stays null if the sender is no known clear button or the panel concerned was not built; then
    // only the rows are refreshed.
    QPushButton* target = nullptr;
    if (from == m_aInfoRows[1].clear)
        target = m_pFilmTypResetButton;
    else if (from == m_aInfoRows[2].clear)
        target = m_pOptimizeAllInActiveButton;
    else if (from == m_aInfoRows[3].clear)
        target = m_pHSLBlendResetButton;
    else if (from == m_aInfoRows[4].clear)
        target = m_pColorTonesResetButton;
    // A disabled reset button would swallow the click; the function is switched
    // off all the same.
    if (target) {
        const bool enabled = target->isEnabled();
        target->setEnabled(true);
        target->click();
        // The click has run its handler by now, and that may have disabled the button. It stays
        // enabled only if it was so before and the handler left it so: a film reset that was
        // enabled and is disabled by its handler stays disabled, and one that was disabled before
        // goes back to that.
        target->setEnabled(enabled && target->isEnabled());
    }
    // Reads the controls again instead of just hiding the row, so a function that is still on
    // remains visible.
    updateInfoPanel();
}

// ---------------------------------------------------------------- collapsible groups

void HDRPostProcessingDockWidget::saveCollapsibleStates()
{
    // The name is appended without a separator, so m_sUserFolder has to end with one. With an
    // empty folder the path would point into the working directory, which is why that case returns
    // early.
    const QString path = m_sUserFolder + QStringLiteral("collapsibles.ini");
    // Something that is no regular file in its place is neither read nor written.
    if (m_sUserFolder.isEmpty() || !MP_SettingsFileWritable(path))
        return;
    QSettings settings(path, QSettings::IniFormat);
    // The filter group must exist when this is called, whereas the radar group is optional and its
    // stored value is left alone if it is missing. The settings object writes the file at the
    // latest when it goes out of scope.
    settings.setValue(kPostProcessKey, m_pFilterCollapsible->isExpanded());
    if (m_pRadarCollapsible)
        settings.setValue(kRadarKey, m_pRadarCollapsible->isExpanded());
}

// The counterpart of saveCollapsibleStates; it must run after the groups are created, since it
// sets their state directly.
void HDRPostProcessingDockWidget::loadCollapsibleStates()
{
    const QString path = m_sUserFolder + QStringLiteral("collapsibles.ini");
    if (m_sUserFolder.isEmpty() || !MP_SettingsFileReadable(path))
        return;
    QSettings settings(path, QSettings::IniFormat);
    // A missing key leaves the group as it was built; without this test a missing value would read
    // as false and collapse it.
    if (settings.contains(kPostProcessKey))
        m_pFilterCollapsible->setExpanded(settings.value(kPostProcessKey).toBool());
    if (m_pRadarCollapsible && settings.contains(kRadarKey))
        m_pRadarCollapsible->setExpanded(settings.value(kRadarKey).toBool());
}
