// The structure assistant ("Struktur-Assistent"): one of ten kinds of picture content,
// or none, with up to four content classes weighted by a slider each and a smoothing
// slider. It does no processing of its own: every change goes into the chain of every
// preset tile through the presets dock. The group is never shown by the dock; other
// windows and the project loader drive it through its calls.

#include "gui/postprocessing/assistant_panel_util.h"
#include "gui/postprocessing/post_processing_dock.h"

#include "gui/kit/kit_host.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Describes the content types in a table and drives one set of widgets from it. A type button
// first stores the slider values of the old type, loads those of the new one and relabels the
// sliders; then the settings are gathered from the widgets and handed to the host. The checked
// type button is the only record of the current type, m_afStructureMemory keeps the class weights
// of each type, and m_aiStructureColors holds the colours of the type last set.
// setStructureDetectionType changes only the display, so callers must hand the settings over
// themselves.
struct SStructureClass {
    const char* caption;
    const char* grooveEnd; // null: no groove
    int colour;
};
// One row of the table. All four classes have an entry even where fewer are used, because
// setStructureDetectionType goes through all four; the spare ones are labelled as empty.
struct SStructureType {
    const char* icon; // null: the text "-"
    const char* tooltip;
    SStructureClass classes[4];
    bool fourthShown;
};

// The index is the type number, shared with m_apStructureTypeButtons and m_afStructureMemory, with
// 0 for none. A new type therefore needs larger arrays and new limits in the loops up to 10. The
// texts are only marked here and translated with tr() when used.
const SStructureType kTypes[11] = {
    {nullptr,
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ keiner"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), nullptr, 0xffffff},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), nullptr, 0xffffff},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), nullptr, 0xffffff},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), nullptr, 0xffffff}},
     false},
    {"StrukturTyp_01_Wiese",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Landschaft"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "#7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Nebel"), "#dfdfdf", 0xdfdfdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_02_Altstadt",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Altstadt"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Holz/Steine"), "#dfaf7f", 0xdfaf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Beton/Wolken"), "#dfdfdf", 0xdfdfdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_03_Strand",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Strand"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand"), "#dfbf7f", 0xdfbf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wasser/Himmel"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Gischt"), "#dfdfdf", 0xdfdfdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_04_Blume",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Blumen"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blüten"), "#df7f7f", 0xdf1f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "#7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_05_Wald",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wald"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "grünes Laub"), "#7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Herbstlaub"), "#df9f7f", 0xdf5f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_06_Wuste",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wüste"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand/Steine"), "#dfaf7f", 0xdf8f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "#7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_07_Schneeberg",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schneeberge"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schnee/Wolken"), "#dfdfdf", 0xdfdfdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "#7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "#df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_08_Sharpness",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schärfe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hohe Schärfe"), "#df7f7f", 0xdf1f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "mittlere Schärfe"), "#7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "geringe Schärfe"), "#7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "#dfdfdf", 0x0f0f0f}},
     false},
    {"StrukturTyp_09_Luminanz",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Helligkeit"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lichter"), "#dfdf7f", 0xdfdf7f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Mitteltöne"), "#bfbfbf", 0xbfbfbf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schatten"), "#7f7fdf", 0x1f1f7f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "#dfdfdf", 0x0f0f0f}},
     false},
    {"StrukturTyp_10_Saturation",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Farbe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "kräftige Farbe"), "#df7f7f", 0xdf1f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "normale Farbe"), "#afaf5f", 0xdfdf7f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gringe Farbe"), "#afafaf", 0xafafaf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "#dfdfdf", 0x0f0f0f}},
     false},
};

} // namespace

void HDRPostProcessingDockWidget::createStructurePanel()
{
    // Each type starts with full weights, so a type chosen for the first time shows its sliders at
    // 100%.
    for (auto& type : m_afStructureMemory)
        for (float& v : type)
            v = 1.0f;
    auto* layout = new QVBoxLayout;
    m_pStructureGroup = new QGroupBox(tr("Struktur-Assistent"), this);
    m_pStructureGroup->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pStructureGroup);
    m_pStructureGroup->setToolTip(PP::WrapTooltip(tr("tooltip Struktur-Assistent")));
    m_pStructureGroup->setLayout(layout);
    registerGroup(QStringLiteral("StructureGroup"), m_pStructureGroup);

    // Makes the button and files it under its type number, which is how the slot later finds the
    // type from the sender.
    auto makeTypeButton = [this](int type) {
        auto* b = new QPushButton(m_pStructureGroup);
        if (kTypes[type].icon) {
            b->setIcon(QIcon::fromTheme(QLatin1String(kTypes[type].icon)));
            b->setFixedSize(32, 22);
        } else {
            b->setText(tr("-"));
            b->setFixedSize(20, 22);
        }
        b->setToolTip(PP::WrapTooltip(tr(kTypes[type].tooltip)));
        b->setCheckable(true);
        // Type 0 is checked from the start, in line with the sliders and lines, which are hidden
        // at first.
        b->setChecked(type == 0);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::structureTypButtonClicked);
        m_apStructureTypeButtons[type] = b;
        return b;
    };

    auto* first = new QHBoxLayout;
    first->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    first->setSpacing(5);
    layout->addLayout(first);
    // Types 0 to 5 go into the first row, 6 to 10 into the second. All eleven must exist, since
    // the loops over the buttons do not test for null.
    for (int t = 0; t <= 5; ++t)
        first->addWidget(makeTypeButton(t));
    m_pStructureShowButton = new QPushButton(m_pStructureGroup);
    m_pStructureShowButton->setIcon(QIcon::fromTheme(QStringLiteral("StructureShowDetection")));
    m_pStructureShowButton->setToolTip(PP::WrapTooltip(tr("tooltip Struktur anzeigen")));
    m_pStructureShowButton->setFixedSize(20, 22);
    m_pStructureShowButton->setCheckable(true);
    // There is nothing to show without a type; setStructureDetectionType enables it together with
    // the two set buttons.
    m_pStructureShowButton->setEnabled(false);
    // Shares the slot of the type buttons, which tells this button apart by its sender.
    connect(m_pStructureShowButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypButtonClicked);
    first->addWidget(m_pStructureShowButton);

    auto* second = new QHBoxLayout;
    second->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    second->setSpacing(5);
    layout->addLayout(second);
    // Makes the two buttons at the ends of the second row, which set all class weights to zero or
    // full. The tooltip arrives untranslated and goes through tr() here.
    auto makeSetButton = [this](const char* tooltip) {
        auto* b = new QPushButton(m_pStructureGroup);
        b->setIcon(QIcon::fromTheme(QStringLiteral("StrukturSetValue")));
        b->setToolTip(PP::WrapTooltip(tr(tooltip)));
        b->setFixedSize(20, 18);
        b->setEnabled(false);
        return b;
    };
    m_pStructureToZeroButton = makeSetButton(QT_TR_NOOP("tooltip Struktur Typ Zero"));
    connect(m_pStructureToZeroButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToZeroButtonClicked);
    second->addWidget(m_pStructureToZeroButton);
    for (int t = 6; t <= 10; ++t)
        second->addWidget(makeTypeButton(t));
    m_pStructureToFullButton = makeSetButton(QT_TR_NOOP("tooltip Struktur Typ Full"));
    connect(m_pStructureToFullButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToFullButtonClicked);
    second->addWidget(m_pStructureToFullButton);

    // Resolved once for both lines, because the colour in the text is a placeholder of the
    // program's style and no valid colour by itself.
    const QString lineStyle = GUI::ResolveStyleSheet(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+1;"));
    auto makeLine = [&] {
        auto* line = new QWidget(m_pStructureGroup);
        line->setFixedHeight(2);
        line->hide();
        line->setStyleSheet(lineStyle);
        return line;
    };
    m_pStructureLineTop = makeLine();
    layout->addWidget(m_pStructureLineTop);
    // A reference to the pointer, so that the loop fills the member array and not a copy.
    for (HDRSlider*& slider : m_apStructureSliders) {
        slider = new HDRSlider(m_pStructureGroup, QStringLiteral(" "), tr("0%"), tr("100%"), QStringLiteral("%"), 0,
                               100, 10, 1, false, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
        slider->setToolTip(PP::WrapTooltip(tr("tooltip Struktur Slider")));
        // Matches the start value of the memory above, so that display and memory agree from the
        // beginning.
        slider->setValueRelative(1.0f);
        slider->hide();
        PP::SetAssistantKeyInterval(slider);
        connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::structureSliderChanged);
        layout->addWidget(slider);
    }
    m_pStructureLineBottom = makeLine();
    layout->addWidget(m_pStructureLineBottom);
    m_pStructureSmoothSlider = new HDRSlider(
        m_pStructureGroup, tr("Glättung"), tr("0%"), tr("100%"), QStringLiteral("%"), 0, 100, 10, 1, false,
        QStringLiteral("stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, "
                       "stop:0.35 #bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, "
                       "stop:0.82 #bfbfbf, stop:1 #3f3f3f"),
        false);
    m_pStructureSmoothSlider->setToolTip(PP::WrapTooltip(tr("tooltip Struktur Glättung Slider")));
    // Value and default are set to the same 25%. The smoothing is not part of the memory per type,
    // so it stays when the type changes.
    m_pStructureSmoothSlider->setValueRelative(0.25f);
    m_pStructureSmoothSlider->setDefaultValueRelative(0.25f);
    m_pStructureSmoothSlider->hide();
    PP::SetAssistantKeyInterval(m_pStructureSmoothSlider);
    connect(m_pStructureSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::structureSliderChanged);
    layout->addWidget(m_pStructureSmoothSlider);
    m_pStructureGroup->hide();
}

// Shows a type without loading its weights and without telling the host. structureTypButtonClicked
// does both around this call.
void HDRPostProcessingDockWidget::setStructureDetectionType(int type)
{
    // Cleared before the range test, so a number outside 0 to 10 leaves no button checked, and
    // getStructureDetectionType then returns 0.
    for (QPushButton* b : m_apStructureTypeButtons)
        b->setChecked(false);
    if (type < 0 || type > 10)
        return;
    const bool none = type == 0;
    // The button is about to be disabled and could not be switched off by hand any more.
    if (none)
        m_pStructureShowButton->setChecked(false);
    m_pStructureShowButton->setEnabled(!none);
    m_pStructureToZeroButton->setEnabled(!none);
    m_pStructureToFullButton->setEnabled(!none);
    m_apStructureTypeButtons[type]->setChecked(true);
    m_pStructureLineTop->setVisible(!none);
    m_pStructureLineBottom->setVisible(!none);
    m_pStructureSmoothSlider->setVisible(!none);
    for (int k = 0; k < 4; ++k) {
        const SStructureClass& c = kTypes[type].classes[k];
        HDRSlider* slider = m_apStructureSliders[k];
        // The first three sliders appear with any type except 0, the fourth only where the table
        // says so: type 3 shows four, type 9 three.
        slider->setVisible(!none && (k < 3 || kTypes[type].fourthShown));
        slider->setName(tr(c.caption));
        // No groove end keeps the groove as it was.
        if (c.grooveEnd)
            slider->setGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 ") + QLatin1String(c.grooveEnd));
        // Kept for structureSettings. This is a separate colour from the groove's: the groove is a
        // text for the slider, this a number for the detection settings.
        m_aiStructureColors[k] = c.colour;
    }
}

int HDRPostProcessingDockWidget::getStructureDetectionType() const
{
    // Searched from the top, so the highest checked button wins if two are checked for a moment.
    // With none checked the result is type 0.
    for (int t = 10; t >= 0; --t)
        if (m_apStructureTypeButtons[t]->isChecked())
            return t;
    return 0;
}

// Takes the type from the caller and everything else from the widgets and the stored colours. The
// display must therefore already be set to that type, or weights and colours would belong to
// another one.
SPPStructureSettings HDRPostProcessingDockWidget::structureSettings(int type) const
{
    SPPStructureSettings s;
    s.type = type;
    s.smoothing = m_pStructureSmoothSlider->getValueRelative();
    for (int k = 0; k < 4; ++k) {
        s.classes[k] = m_apStructureSliders[k]->getValueRelative();
        s.colours[k] = m_aiStructureColors[k];
    }
    s.show = m_pStructureShowButton->isChecked();
    return s;
}

// The single way the settings leave the panel. Without a host callback nothing happens.
void HDRPostProcessingDockWidget::handStructureOver(int type)
{
    if (m_host.setStructureDetection)
        m_host.setStructureDetection(structureSettings(type));
}

// Serves the type buttons and the show button. A type button changes the type and swaps the
// weights; the show button keeps both and only has the settings handed over again.
void HDRPostProcessingDockWidget::structureTypButtonClicked()
{
    QObject* s = sender();
    // Qt has already checked the clicked button, so the type being left is the checked one that is
    // not the sender. Going from 2 to 5, both buttons are checked here and the search gives 2.
    int previous = -1;
    for (int t = 10; t >= 0 && previous < 0; --t)
        if (m_apStructureTypeButtons[t] != s && m_apStructureTypeButtons[t]->isChecked())
            previous = t;
    if (previous < 0)
        previous = getStructureDetectionType();
    int type = 0;
    if (s != m_pStructureShowButton) {
        // Saved before the new values are loaded, because the same four sliders serve all types
        // and would otherwise lose the old weights.
        for (int k = 0; k < 4; ++k)
            m_afStructureMemory[previous][k] = m_apStructureSliders[k]->getValueRelative();
        int next = 0;
        for (int t = 0; t <= 10; ++t)
            if (m_apStructureTypeButtons[t] == s)
                next = t;
        // All four weights are loaded, even where the fourth slider stays hidden.
        for (int k = 0; k < 4; ++k)
            m_apStructureSliders[k]->setValueRelative(m_afStructureMemory[next][k]);
        // Also clears the button of the old type, since the buttons are not in an exclusive group.
        setStructureDetectionType(next);
        type = next;
    } else {
        type = getStructureDetectionType();
    }
    // Handed over before assistantChanged, so that the work it starts can use the new settings.
    handStructureOver(type);
    // While the detected classes are shown the tiles keep their previews.
    const bool show = m_pStructureShowButton->isChecked();
    // The running previews belong to the old settings, so they are stopped before the change is
    // reported and requested again after it.
    if (!show && m_host.stopPreviewRendering)
        m_host.stopPreviewRendering();
    assistantChanged(false);
    if (!show && m_host.refreshPreviews)
        m_host.refreshPreviews(true);
}

// Serves the four class sliders and the smoothing slider. The signal does not say which one moved,
// so all four weights are stored again.
void HDRPostProcessingDockWidget::structureSliderChanged()
{
    const int type = getStructureDetectionType();
    // Stored at once under the current type: with type 9 and the second slider at 40%, entry
    // [9][1] becomes 0.4.
    for (int k = 0; k < 4; ++k)
        m_afStructureMemory[type][k] = m_apStructureSliders[k]->getValueRelative();
    handStructureOver(type);
    assistantChanged(true);
}

void HDRPostProcessingDockWidget::structureTypToZeroButtonClicked()
{
    // If all four are at the minimum already, nothing is handed over and no change is reported.
    // The hidden fourth slider counts too, and the loop below sets it as well.
    bool all = true;
    for (HDRSlider* slider : m_apStructureSliders)
        all = all && slider->value() == slider->minimum();
    if (all)
        return;
    for (HDRSlider* slider : m_apStructureSliders)
        slider->setValueRelative(0.0f);
    // One handover after the loop covers all four weights. The smoothing keeps its value.
    handStructureOver(getStructureDetectionType());
    assistantChanged(true);
}

// The counterpart of structureTypToZeroButtonClicked, with the same early return when nothing
// would change. Full weight is also what a type has before its sliders are touched, so on a fresh
// type the button does nothing.
void HDRPostProcessingDockWidget::structureTypToFullButtonClicked()
{
    bool all = true;
    for (HDRSlider* slider : m_apStructureSliders)
        all = all && slider->value() == slider->maximum();
    if (all)
        return;
    for (HDRSlider* slider : m_apStructureSliders)
        slider->setValueRelative(1.0f);
    handStructureOver(getStructureDetectionType());
    assistantChanged(true);
}
