// The film type panel: one film emulation for the whole picture, chosen from the
// film-types file, with its intensity, its grain and the switch that applies it
// before or after the chain.

#include "gui/postprocessing/film_types.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_panels.h"

#include "chain/post_processing.h"
#include "engine/core/mp_engine.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdio>

// Offers one film emulation and feeds the choice to the chains. The combo box holds each film's id
// as item data, and that id doubles as the index into m_vFilmTypes, which is filled when the panel
// is built. A new selection runs through handleFilmTypIndexChanged, which adjusts the sliders and
// passes the id to the presets and the current chain, and then the assistant is rerun. The two
// sliders and the before/after buttons trigger the rerun themselves, while the getters let other
// code read the present setting and cope with a panel that is not built yet.
void HDRPostProcessingDockWidget::createFilmTypePanel()
{
    m_pFilmTypGroupBox = new QGroupBox(tr("Filmtyp"), m_pContent);
    m_pFilmTypGroupBox->setObjectName(QStringLiteral("FilmTypGroupBox"));
    registerGroup(QStringLiteral("FilmTypGroupBox"), m_pFilmTypGroupBox);
    m_pFilmTypGroupBox->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pFilmTypGroupBox);
    auto* layout = new QVBoxLayout(m_pFilmTypGroupBox);
    layout->setContentsMargins(11, 5, 11, 11);

    m_pFilmTypResetButton = new QPushButton(m_pFilmTypGroupBox);
    m_pFilmTypResetButton->setFixedSize(20, 20);
    m_pFilmTypResetButton->setToolTip(PP_Tooltip(tr("Tooltip Filmtyp ResetButton")));
    m_pFilmTypResetButton->setIcon(PP_ThemeIcon("FilmTypeToDefault"));
    m_pFilmTypResetButton->setEnabled(false);
    m_pFilmTypResetButton->setCheckable(false);
    connect(m_pFilmTypResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypResetButtonClicked);

    m_pFilmTypBrowserButton = new QPushButton(m_pFilmTypGroupBox);
    m_pFilmTypBrowserButton->setIcon(PP_ThemeIcon("HDRBrowser"));
    m_pFilmTypBrowserButton->setToolTip(PP_Tooltip(tr("Tooltip FilmType Browser Button")));
    m_pFilmTypBrowserButton->setFixedSize(32, 26);
    m_pFilmTypBrowserButton->setCheckable(false);
    m_pFilmTypBrowserButton->setFlat(false);
    connect(m_pFilmTypBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked);
    m_pFilmTypBrowserButton->hide();

    m_pFilmTypComboBox = new QComboBox(m_pFilmTypGroupBox);
    m_pFilmTypComboBox->setToolTip(PP_Tooltip(tr("Tooltip Filmtyp")));
    QVector<SPPFilmTypeRow> rows;
    QString log;
    // One read fills two lists: rows drives the combo box, separators included, while m_vFilmTypes
    // stays with the dock for later lookups by id.
    PP_ReadFilmTypes(PP_FilmTypesPath(), &rows, &m_vFilmTypes, &log);
    std::fputs(log.toUtf8().constData(), stdout);
    std::fflush(stdout);
    // A separator takes up a combo box index of its own, so index and id drift apart. With a film
    // of id 0, a separator and a film of id 1, the last one sits at index 2. The id is therefore
    // stored as item data, and lookups must go through getFilmTypeId rather than currentIndex.
    for (const SPPFilmTypeRow& row : rows) {
        if (row.separator)
            m_pFilmTypComboBox->insertSeparator(m_pFilmTypComboBox->count());
        else
            m_pFilmTypComboBox->addItem(row.name, row.id);
    }
    m_pFilmTypComboBox->setMaxVisibleItems(30);
    m_pFilmTypComboBox->setFixedHeight(26);
    // Connected only after the list is filled: adding the first item to an empty combo box already
    // changes its index, and the handler uses both sliders, which are created further down.
    connect(m_pFilmTypComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::filmTypIndexChanged);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_pFilmTypPreButton = new QPushButton(m_pFilmTypGroupBox);
    m_pFilmTypPostButton = new QPushButton(m_pFilmTypGroupBox);
    // Ties each button to the engine value it stands for: 0 applies the film before the chain, 1
    // after it. SetFilmTypPrePost writes the same two numbers, so both places must agree.
    const struct {
        QPushButton* button;
        const char* icon;
        const char* tip;
        int prePost;
        void (HDRPostProcessingDockWidget::*slot)();
    } switches[2] = {
        {m_pFilmTypPreButton, "FilmTypPre", QT_TR_NOOP("Tooltip Filmtyp PreButton"), 0,
         &HDRPostProcessingDockWidget::filmTypPreButtonClicked},
        {m_pFilmTypPostButton, "FilmTypPost", QT_TR_NOOP("Tooltip Filmtyp PostButton"), 1,
         &HDRPostProcessingDockWidget::filmTypPostButtonClicked},
    };
    for (const auto& s : switches) {
        s.button->setFixedSize(18, 20);
        s.button->setToolTip(PP_Tooltip(tr(s.tip)));
        s.button->setIcon(PP_ThemeIcon(s.icon));
        s.button->setCheckable(true);
        // The engine holds the setting, so the buttons start from its value: a stored 1 checks the
        // post button and leaves the pre button unchecked.
        s.button->setChecked(MP_UI_GetFilmTypPrePost() == s.prePost);
        connect(s.button, &QPushButton::clicked, this, s.slot);
    }
    row->addWidget(m_pFilmTypBrowserButton);
    row->addWidget(m_pFilmTypResetButton);
    row->addWidget(m_pFilmTypComboBox);
    row->addWidget(m_pFilmTypPreButton);
    row->addWidget(m_pFilmTypPostButton);

    m_pFilmTypIntensitySlider =
        new HDRSlider(m_pFilmTypGroupBox, tr("Intensität"), tr("schwach"), tr("stark"), QStringLiteral("%"), 0, 100, 10,
                      1, false, QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf"), false);
    m_pFilmTypIntensitySlider->setToolTip(PP_Tooltip(tr("tooltip Filmtype Intensity Slider")));
    layout->addWidget(m_pFilmTypIntensitySlider);
    m_pFilmTypIntensitySlider->setDefaultValueRelative(1.0f);
    m_pFilmTypIntensitySlider->resetToDefault();
    PP_SlowKeys(m_pFilmTypIntensitySlider);
    // Both sliders stay hidden until handleFilmTypIndexChanged sees an id other than 0.
    m_pFilmTypIntensitySlider->hide();
    connect(m_pFilmTypIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypIntensitySliderChanged);

    m_pFilmTypGrainingSlider = new HDRSlider(
        m_pFilmTypGroupBox, tr("Körnung"), tr("gering"), tr("hoch"), QStringLiteral("%"), 0, 100, 10, 1, false,
        QStringLiteral("stop:0 #6f6f6f, stop:0.1 #8f8f8f, stop:0.2 #5f5f5f, stop:0.3 #9f9f9f, stop:0.4 #5f5f5f, "
                       "stop:0.5 #afafaf, stop:0.6 #4f4f4f, stop:0.7 #bfbfbf, stop:0.8 #3f3f3f, stop:0.9 #cfcfcf, "
                       "stop:1 #2f2f2f"),
        false);
    m_pFilmTypGrainingSlider->setToolTip(PP_Tooltip(tr("tooltip Filmtype Graining Slider")));
    layout->addWidget(m_pFilmTypGrainingSlider);
    // A starting value only; handleFilmTypIndexChanged replaces this default with the chosen
    // film's own grain strength.
    m_pFilmTypGrainingSlider->setDefaultValueRelative(0.2f);
    m_pFilmTypGrainingSlider->resetToDefault();
    PP_SlowKeys(m_pFilmTypGrainingSlider);
    m_pFilmTypGrainingSlider->hide();
    connect(m_pFilmTypGrainingSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypGrainingSliderChanged);
}

// Returns 0, the value treated as no film throughout this panel, when the combo box is missing or
// empty and when the current item carries no id.
int HDRPostProcessingDockWidget::getFilmTypeId() const
{
    if (!m_pFilmTypComboBox || m_pFilmTypComboBox->count() == 0)
        return 0;
    const QVariant id = m_pFilmTypComboBox->currentData(Qt::UserRole);
    return id.isValid() ? id.toInt() : 0;
}

float HDRPostProcessingDockWidget::getFilmIntensity() const
{
    return m_pFilmTypIntensitySlider ? m_pFilmTypIntensitySlider->getValueRelative() : 0.0f;
}

float HDRPostProcessingDockWidget::getFilmGrain() const
{
    return m_pFilmTypGrainingSlider ? m_pFilmTypGrainingSlider->getValueRelative() : 0.0f;
}

// The id is used directly as an index. An id outside the list returns false and leaves the record
// untouched; a null record is allowed and merely tests whether the id exists.
bool HDRPostProcessingDockWidget::getFilmTypeRecord(int id, Chain::SFilmTypeRecord* record) const
{
    if (id < 0 || id >= m_vFilmTypes.size())
        return false;
    if (record)
        *record = m_vFilmTypes[id];
    return true;
}

// Brings sliders, reset button, presets and current chain in line with the selected film, but
// starts no run. That is left to the callers, because the combo box and the film browser continue
// differently afterwards.
void HDRPostProcessingDockWidget::handleFilmTypIndexChanged()
{
    const int id = getFilmTypeId();
    m_pFilmTypIntensitySlider->setVisible(id != 0);
    m_pFilmTypGrainingSlider->setVisible(id != 0);
    m_pFilmTypResetButton->setEnabled(id != 0);
    // Each change of film starts at full intensity again, so a 40% set for the previous film is
    // not carried over.
    m_pFilmTypIntensitySlider->setValueRelative(1.0f);
    // The film's grain becomes both value and default of the slider: a grainstrength of 0.35 puts
    // it at 0.35, and a later reset of the slider returns there. An id outside the list gives 0.
    const float grain = id >= 0 && id < m_vFilmTypes.size() ? m_vFilmTypes[id].grainstrength : 0.0f;
    m_pFilmTypGrainingSlider->setDefaultValueRelative(grain);
    m_pFilmTypGrainingSlider->resetToDefault();
    // The hook is optional; without it the preset tiles are not told, while the current chain
    // below still gets the id.
    if (m_host.setPresetsFilmType)
        m_host.setPresetsFilmType(id);
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->SetFilmType(id);
}

// The film has to be handed over before the rerun, or the run would still use the previous one.
void HDRPostProcessingDockWidget::filmTypIndexChanged()
{
    handleFilmTypIndexChanged();
    rerunAssistant(true);
}

// Works through the combo box's change signal, which leads to filmTypIndexChanged. If index 0 is
// already selected no signal comes, and nothing is rerun.
void HDRPostProcessingDockWidget::filmTypResetButtonClicked() { m_pFilmTypComboBox->setCurrentIndex(0); }

void HDRPostProcessingDockWidget::filmTypIntensitySliderChanged() { rerunAssistant(true); }

void HDRPostProcessingDockWidget::filmTypGrainingSliderChanged() { rerunAssistant(true); }

void HDRPostProcessingDockWidget::filmTypPreButtonClicked()
{
    // A checkable button toggles before it reports the click. If it was off it now reads checked,
    // which is a real change; if it was on it reads unchecked, so the next line merely presses it
    // in again and nothing is rerun.
    const bool change = m_pFilmTypPreButton->isChecked();
    m_pFilmTypPreButton->setChecked(true);
    m_pFilmTypPostButton->setChecked(false);
    if (change)
        SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::filmTypPostButtonClicked()
{
    const bool change = m_pFilmTypPostButton->isChecked();
    m_pFilmTypPostButton->setChecked(true);
    m_pFilmTypPreButton->setChecked(false);
    if (change)
        SetFilmTypPrePost();
}

// Reads the pre button, so both click handlers must set the pair of buttons before calling this.
// The engine value is stored even without a film, but a rerun is needed only when a film is
// selected.
void HDRPostProcessingDockWidget::SetFilmTypPrePost()
{
    MP_UI_SetFilmTypPrePost(m_pFilmTypPreButton->isChecked() ? 0 : 1);
    if (getFilmTypeId() >= 1)
        rerunAssistant(true);
}

void HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked()
{
    // Both callbacks ignore their argument and take the film from the combo box. The first also
    // marks the assistant as changed and emits the update signal itself instead of calling
    // rerunAssistant; the second only brings the film state in line.
    renderVariants(
        m_pFilmTypComboBox, true,
        [this](int) {
            handleFilmTypIndexChanged();
            markAssistantChanged();
            emit updateCurrentPostProcessing();
        },
        [this](int) { handleFilmTypIndexChanged(); });
}
