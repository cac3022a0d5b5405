/*
 * Builds and runs the RAW development dialog, whose widgets are themselves the store of the
 * settings: even hidden groups hold values that the queries and rawdev.ini use. The constructor
 * creates and connects the widgets, applies the defaults, reads the ini file over them and
 * publishes the result. White balance can come from the list, the colour bar or the number box,
 * and each path goes through updateTemperatureBar, which leaves the temperature in
 * m_fColorTemperature. De-ghosting is exchanged with the operator dock in both directions, pulled
 * by syncDeGhostFromOperatorDock and handed over on confirming and closing. Closing ends in done,
 * which saves, hands over, publishes and only then emits closed.
 */
#include "gui/settings/raw_development_window.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/settings/settings_host.h"
#include "gui/settings/white_balance_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Null while no window exists, so users must test it. The constructor sets it once the defaults
// are in place and the destructor clears it.
HDRRAWDevelopmentWindow* g_pRAWDevelopmentWindow = nullptr;

namespace {

// A free function has no tr(), so the class name is given as the translation context. A key
// without a translation comes back unchanged and is shown as the tooltip.
QString Tip(const char* key)
{
    return GUI::ToolTipText(QCoreApplication::translate("HDRRAWDevelopmentWindow", key));
}

// In pixels. It sets the width of each group and, less 40, that of the temperature bar.
constexpr int kGroupWidth = 300;

// A theme icon, or the style's own picture for the same action while the theme has
// none, so that the bottom row never shows blank buttons.
QIcon ButtonIcon(const char* name, QStyle::StandardPixmap fallback)
{
    const QIcon icon = GUI::ThemeIcon(QLatin1String(name));
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

// One row of the white balance list: text is the untranslated key, kelvin the temperature, with -1
// for automatic.
struct SLightSource {
    const char* text;
    int kelvin;
};
// The position here is the list row. Row 0 must stay the automatic entry, because the list
// colouring and whiteBalanceSelected treat it specially. The count of 14 is repeated in the loop
// that fills the list.
const SLightSource kLightSources[14] = {
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "automatisch"), -1},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Kerzenschein"), 1500},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 60 Watt"), 2680},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 100 Watt"), 2800},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Glühbirne 200 Watt"), 3000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Halogenlampe"), 3200},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Leuchtstofflampe"), 4000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Morgen-/Abendsonne"), 5000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Vor-/Nachmittagssonne"), 5500},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Mittagssonne"), 5700},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "bedeckter Himmel"), 7000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Nebel"), 8000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Blauer Himmel (Schatten)"), 9000},
    {QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "nördliches Himmelslicht"), 15000},
};

// The position is the combo box index, which rawdev.ini stores and defaultClicked sets to 1 (Adobe
// RGB). Reordering the entries would change the meaning of saved settings.
const char* const kColorspaces[16] = {
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace sRGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Adobe RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace ProPhoto RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Apple RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Best RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Wide Gamut RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Colormatch RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace NTSC RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace PAL/SECAM RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Beta RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Bruce RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace CIE RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Don RGB 4"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace ECI RGB"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace Ekta Space PS5"),
    QT_TRANSLATE_NOOP("HDRRAWDevelopmentWindow", "Colorspace SMPTE-C RGB"),
};

// Theme icon name and tooltip key of one image type button.
struct SImageType {
    const char* icon;
    const char* tooltip;
};
// Entry i belongs to m_pTypButtons[i] and is reported by getImageType as i + 1, so the landscape
// entry at 0 is type 1.
const SImageType kImageTypes[9] = {
    {"ImageType_01_Landschaft", "Tooltip ImageType Landschaft"},
    {"ImageType_02_Architektur", "Tooltip ImageType Architektur"},
    {"ImageType_03_Nachtaufnahme", "Tooltip ImageType Nachtaufnahme"},
    {"ImageType_04_Portrait", "Tooltip ImageType Portrait"},
    {"ImageType_05_Gewoelbe", "Tooltip ImageType alteGewölbe"},
    {"ImageType_06_Innenraum", "Tooltip ImageType Innenaufnahmen"},
    {"ImageType_07_Botanik", "Tooltip ImageType Botanik"},
    {"ImageType_08_Gewaesser", "Tooltip ImageType Gewaesser"},
    {"ImageType_09_Makroaufnahme", "Tooltip ImageType Makroaufnahme"},
};

// The title arrives translated, the tooltip as a key. In a checkable group Qt disables the
// children while the box is unchecked, but they keep their values and can still be read.
QGroupBox* MakeGroup(QWidget* parent, const QString& title, const char* tooltip, bool checkable)
{
    auto* g = new QGroupBox(title, parent);
    g->setToolTip(Tip(tooltip));
    g->setCheckable(checkable);
    g->setFixedWidth(kGroupWidth);
    return g;
}

// As in MakeGroup, the caller translates the text and passes the tooltip as a key. The parent owns
// the box.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& text, const char* tooltip)
{
    auto* c = new QCheckBox(text, parent);
    c->setToolTip(Tip(tooltip));
    return c;
}

// The button is created hidden and its callers put it in no layout, yet its checked state still
// counts: the quality queries and rawdev.ini read it.
QPushButton* MakeQualityButton(QWidget* parent, const QString& text, const char* tooltip)
{
    auto* b = new QPushButton(text, parent);
    b->setCheckable(true);
    b->setFixedHeight(22);
    b->setToolTip(Tip(tooltip));
    b->hide();
    return b;
}

// The leading dot in the selector limits the rule to plain QWidget objects, leaving subclasses
// alone.
QWidget* Spacer(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedSize(5, 5);
    w->setStyleSheet(QStringLiteral(".QWidget { background-color: transparent; }"));
    return w;
}

// %1 takes the text colour rule. The #STYLE_ names are placeholders, so the string has to pass
// through GUI::ResolveStyleSheet before a widget gets it.
const char* const kSpinBoxStyle =
    "QSpinBox { %1 } QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; "
    "height: 0px; } QToolTip { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }";

} // namespace

// ---------------------------------------------------------------- construction

HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("rawdevelopment")));
    setWindowTitle(tr("RAW-Entwicklung tavrin"));

    // The image types lie on top, the two columns below them and the button row at the bottom.
    // Layouts created without a parent are taken over by the layout they are added to.
    auto* column = new QVBoxLayout;
    buildImageTypeGroup(column);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setAlignment(Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->setAlignment(Qt::AlignTop);
    buildLeftColumn(left);
    buildRightColumn(right);
    columns->addLayout(left);
    columns->addLayout(right);
    column->addLayout(columns);

    auto* bottom = new QHBoxLayout;
    bottom->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    m_pDefaultButton = new QPushButton(ButtonIcon("SetDefault", QStyle::SP_DialogResetButton), QString(), this);
    m_pDefaultButton->setFixedSize(34, 34);
    m_pDefaultButton->setToolTip(Tip("RAW auf Standardwerte zurücksetzen"));
    m_pShowAgainCheckBox = MakeCheckBox(this, tr("Fenster immer anzeigen"), "Tooltip Fenster immer anzeigen");
    m_pConfirmButton = new QPushButton(ButtonIcon("Continue", QStyle::SP_DialogApplyButton), QString(), this);
    m_pConfirmButton->setFixedSize(34, 34);
    m_pConfirmButton->setToolTip(Tip("RAW Bestätigen"));
    bottom->addWidget(m_pDefaultButton, 0, Qt::AlignLeft);
    bottom->addStretch(1);
    bottom->addWidget(m_pShowAgainCheckBox, 0, Qt::AlignHCenter);
    bottom->addStretch(1);
    bottom->addWidget(m_pConfirmButton, 0, Qt::AlignRight);
    column->addLayout(bottom);
    // Index 0 puts the whole form ahead of anything the base class already has in its main layout.
    m_pMainLayout->insertLayout(0, column);

    // Only the colour space and the white balance are offered; the others keep and
    // hand out their values.
    m_pImageTypeGroupBox->hide();
    // Hiding a group changes no value and no check mark inside it, so defaults, ini keys and
    // queries go on working for these groups.
    m_pScaleGroupBox->hide();
    m_pOrientationGroupBox->hide();
    m_pDenoiseGroupBox->hide();
    m_pOptimizeGroupBox->hide();
    m_pAlignmentGroupBox->hide();
    m_pDeGhostGroupBox->hide();

    // clicked comes from the user and not from setChecked. The handlers can therefore change the
    // other buttons without calling themselves, and defaults or ini values do not run them.
    for (QPushButton* b : m_pTypButtons)
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::imageTypeClicked);
    for (QPushButton* b : {m_pDenoiseQualityButton1, m_pDenoiseQualityButton2, m_pDenoiseQualityButton3})
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::denoiseQualityClicked);
    for (QPushButton* b : {m_pAlignmentQualityButton1, m_pAlignmentQualityButton2, m_pAlignmentQualityButton3,
                           m_pAlignmentQualityButton4})
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::alignQualityClicked);
    // toggled, unlike clicked, also reports changes made by code, so the genetic option follows
    // when defaultClicked or readSettings changes one of these boxes.
    for (QCheckBox* c : {m_pAlignmentDisplacementCheckBox, m_pAlignmentRotateCheckBox, m_pAlignmentZoomCheckBox,
                         m_pAlignmentDetailCheckBox, m_pAlignmentMicroDetailsCheckBox})
        connect(c, &QCheckBox::toggled, this, &HDRRAWDevelopmentWindow::alignmentAlgorithmSelected);
    // Changes made by code do not arrive through clicked, so defaultClicked and readSettings call
    // applyLocalMethodRule themselves.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::defaultClicked);
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::confirmClicked);
    // The slot has two overloads with different meanings: int is a list row, float a temperature.
    // qOverload selects the one that fits the signal.
    connect(m_pWhiteBalanceListWidget, &QListWidget::currentRowChanged, this,
            qOverload<int>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    // editingFinished takes over the typed temperature, while gotFocus and valueChanged below only
    // restyle the box, so half-typed numbers do not reach the settings.
    connect(m_pWhiteBalanceSpinBox, &QSpinBox::editingFinished, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated);
    connect(m_pWhiteBalanceLabel, &HDRWhiteBalanceLabel::valueSelected, this,
            qOverload<float>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceSpinBox, &HDRWhiteBalanceSpinBox::gotFocus, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);
    connect(m_pWhiteBalanceSpinBox, &QSpinBox::valueChanged, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);

    // Defaults must come before readSettings, which touches only keys present in the file;
    // whatever is missing there keeps the value set here.
    defaultClicked();
    adjustSize();
    g_pRAWDevelopmentWindow = this;
    m_pConfirmButton->setFocus();
    createInfoPanel();
    readSettings();
    // The defaults were already published once from inside whiteBalanceSelected, before the ini
    // file was read; this call passes on the final state.
    Settings::PublishRawDevelopmentSettings();
}

// The comparison leaves the pointer alone if another window has taken it over in the meantime.
HDRRAWDevelopmentWindow::~HDRRAWDevelopmentWindow()
{
    if (g_pRAWDevelopmentWindow == this)
        g_pRAWDevelopmentWindow = nullptr;
}

// All nine buttons are created, including those not shown, because the loops over m_pTypButtons
// and the ini keys expect every element to be valid.
void HDRRAWDevelopmentWindow::buildImageTypeGroup(QVBoxLayout* column)
{
    m_pImageTypeGroupBox = MakeGroup(this, tr("ImageType"), "Tooltip Groupbox ImageType", false);
    auto* row = new QHBoxLayout(m_pImageTypeGroupBox);
    row->setSpacing(3);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(GUI::ThemeIcon(QLatin1String(kImageTypes[i].icon)), QString(), m_pImageTypeGroupBox);
        b->setCheckable(true);
        b->setFixedSize(44, 34);
        b->setToolTip(Tip(kImageTypes[i].tooltip));
        row->addWidget(b);
        m_pTypButtons[i] = b;
    }
    // Night shots, botany and waters are hidden. Their places in the array stay, so the type
    // numbers of the others do not shift.
    for (int i : {2, 6, 7})
        m_pTypButtons[i]->hide();
    auto* line = new QHBoxLayout;
    line->addWidget(m_pImageTypeGroupBox);
    column->addLayout(line);
}

// Scaling, colour space, white balance and orientation are stacked in this order. The first and
// last are hidden by the constructor, which leaves the two middle groups visible.
void HDRRAWDevelopmentWindow::buildLeftColumn(QVBoxLayout* column)
{
    m_pScaleGroupBox = MakeGroup(this, tr("Skalierung"), "RAW Skalierung Groupbox", false);
    auto* scale = new QHBoxLayout(m_pScaleGroupBox);
    m_pScaleSpinBox = new QDoubleSpinBox(m_pScaleGroupBox);
    m_pScaleSpinBox->setToolTip(Tip("RAW Skalierung Spinbox"));
    m_pScaleSpinBox->setFixedSize(80, 24);
    // Whole percent only; the box itself limits any value to 10 to 400, including one read from
    // rawdev.ini.
    m_pScaleSpinBox->setDecimals(0);
    m_pScaleSpinBox->setRange(10, 400);
    m_pScaleSpinBox->setSingleStep(10);
    m_pScaleSpinBox->setAccelerated(true);
    m_pScaleSpinBox->setSuffix(QStringLiteral(" %"));
    m_pScaleSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScaleComboBox = new QComboBox(m_pScaleGroupBox);
    m_pScaleComboBox->setToolTip(Tip("RAW Skalierung Methode"));
    m_pScaleComboBox->setFixedSize(175, 24);
    m_pScaleComboBox->setMaxVisibleItems(6);
    // QT_TR_NOOP only marks the texts for translation; tr() looks them up at run time. The index
    // is what gets saved, and the default of 4 is the O-Spline entry.
    for (const char* t : {QT_TR_NOOP("1st order BSpline"), QT_TR_NOOP("bilinear"), QT_TR_NOOP("cubic bspline"),
                          QT_TR_NOOP("cubic"), QT_TR_NOOP("O-Spline"), QT_TR_NOOP("sinc filter")})
        m_pScaleComboBox->addItem(tr(t));
    scale->addWidget(m_pScaleSpinBox);
    scale->addWidget(m_pScaleComboBox);
    column->addWidget(m_pScaleGroupBox);

    m_pColorspaceGroupBox = MakeGroup(this, tr("Farbraum"), "RAW Farbraum Groupbox", true);
    auto* cs = new QVBoxLayout(m_pColorspaceGroupBox);
    cs->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pColorspaceComboBox = new QComboBox(m_pColorspaceGroupBox);
    m_pColorspaceComboBox->setToolTip(Tip("RAW Farbraum"));
    m_pColorspaceComboBox->setFixedWidth(280);
    m_pColorspaceComboBox->setMaxVisibleItems(16);
    for (const char* key : kColorspaces)
        m_pColorspaceComboBox->addItem(tr(key));
    cs->addWidget(m_pColorspaceComboBox);
    column->addWidget(m_pColorspaceGroupBox);

    // This creates the group box but adds it to no column, so it has to run before the next line
    // uses the pointer.
    buildWhiteBalanceGroup();
    column->addWidget(m_pWhiteBalanceGroupBox);

    m_pOrientationGroupBox = MakeGroup(this, tr("Exif Orientierung in RAW-Dateien"), "RAW Exif Orientation Groupbox",
                                       false);
    auto* orientation = new QVBoxLayout(m_pOrientationGroupBox);
    orientation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pOrientationCheckBox = MakeCheckBox(m_pOrientationGroupBox, tr("automatische Drehung"),
                                          "RAW Exif Orientation Automatic Rotate");
    orientation->addWidget(m_pOrientationCheckBox);
    column->addWidget(m_pOrientationGroupBox);
}

// Fills the list with the light sources plus one hidden row, and puts the number box and colour
// bar below it. Setting the start values is left to defaultClicked.
void HDRRAWDevelopmentWindow::buildWhiteBalanceGroup()
{
    m_pWhiteBalanceGroupBox = MakeGroup(this, tr("Weißabgleich"), "RAW WhiteBalance Groupbox", true);
    auto* v = new QVBoxLayout(m_pWhiteBalanceGroupBox);
    v->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pWhiteBalanceListWidget = new QListWidget(m_pWhiteBalanceGroupBox);
    m_pWhiteBalanceListWidget->setToolTip(Tip("RAW WhiteBalance Listbox"));
    m_pWhiteBalanceListWidget->setFixedHeight(250);
    for (int row = 0; row < 14; ++row) {
        auto* item = new QListWidgetItem(tr(kLightSources[row].text), m_pWhiteBalanceListWidget);
        // The temperature travels with the item; whiteBalanceSelected reads it back from there and
        // not from the table.
        item->setData(Qt::UserRole, kLightSources[row].kelvin);
        // Row 0 carries -1, which is no temperature to derive a colour from, so it keeps the
        // normal background.
        if (row > 0) {
            float r = 0, g = 0, b = 0;
            GetRGBFromTemperatur(float(kLightSources[row].kelvin), &r, &g, &b);
            // Limits a channel to 0..1 before scaling and drops the fraction: 0.5 becomes 127 and
            // 1.3 becomes 255. The alpha of 64 below makes the tint about a quarter opaque.
            auto channel = [](float c) { return int(255.0f * std::clamp(c, 0.0f, 1.0f)); };
            item->setBackground(QColor(channel(r), channel(g), channel(b), 64));
        }
    }
    // Row 14, the last of 15, stands for a temperature picked on the bar or typed in. Selecting it
    // takes the highlight off the named sources. It must remain last, because the slots address it
    // as count() - 1.
    auto* hidden = new QListWidgetItem(QStringLiteral("###invisible###"), m_pWhiteBalanceListWidget);
    hidden->setData(Qt::UserRole, 0);
    hidden->setHidden(true);
    v->addWidget(m_pWhiteBalanceListWidget);

    auto* container = new QWidget(m_pWhiteBalanceGroupBox);
    container->setStyleSheet(QStringLiteral("background-color: transparent;"));
    container->setFixedHeight(75);
    auto* grid = new QGridLayout(container);
    // The limits 1000 and 16500 appear again in the number box range, the upper label,
    // updateTemperatureBar and the float slot; they have to be changed together.
    m_pWhiteBalanceMinLabel = new QLabel(QStringLiteral("%1K").arg(1000), container);
    m_pWhiteBalanceMinLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pWhiteBalanceTitleLabel = new QLabel(tr("Farbtemperatur"), container);
    m_pWhiteBalanceTitleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceTitleLabel->setMinimumWidth(100);
    m_pWhiteBalanceSpinBox = new HDRWhiteBalanceSpinBox(container);
    m_pWhiteBalanceSpinBox->setToolTip(Tip("RAW WhiteBalance Temperatur Slider"));
    m_pWhiteBalanceSpinBox->setFixedWidth(40);
    m_pWhiteBalanceSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // setValue is bounded by this range too, so the automatic row's negative temperature shows up
    // as 1000 in the box.
    m_pWhiteBalanceSpinBox->setRange(1000, 16500);
    m_pWhiteBalanceSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pWhiteBalanceMaxLabel = new QLabel(QStringLiteral("%1K").arg(16500), container);
    m_pWhiteBalanceMaxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceLabel = new HDRWhiteBalanceLabel(container);
    // 300 - 40 gives a label 260 pixels wide, which leaves room for the margins inside the group.
    m_pWhiteBalanceLabel->setFixedSize(kGroupWidth - 40, 30);
    m_pWhiteBalanceLabel->setStyleSheet(
        QStringLiteral("QLabel { border-style: solid; border-width: 2px; border-color: black; }"));
    grid->addWidget(m_pWhiteBalanceMinLabel, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(m_pWhiteBalanceTitleLabel, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_pWhiteBalanceSpinBox, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(m_pWhiteBalanceMaxLabel, 0, 3, Qt::AlignRight | Qt::AlignBottom);
    // The bar takes the second grid row and spans all four columns above it.
    grid->addWidget(m_pWhiteBalanceLabel, 1, 0, 1, 4, Qt::AlignTop | Qt::AlignHCenter);
    v->addWidget(container);
}

// The constructor hides all groups of this column. They are still built in full because defaults,
// saving and the exchange with the dock use their widgets.
void HDRRAWDevelopmentWindow::buildRightColumn(QVBoxLayout* column)
{
    m_pDenoiseGroupBox = MakeGroup(this, tr("Entrauschen"), "RAW DeNoise Groupbox", true);
    auto* dn = new QVBoxLayout(m_pDenoiseGroupBox);
    dn->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The three quality buttons are not added to the layout. Exactly one is meant to be checked,
    // which denoiseQualityClicked and defaultClicked see to.
    m_pDenoiseQualityButton1 =
        MakeQualityButton(m_pDenoiseGroupBox, tr("Qualität normal"), "Tooltip DeNoise Quality normal");
    m_pDenoiseQualityButton2 = MakeQualityButton(m_pDenoiseGroupBox, tr("Qualität hoch"), "Tooltip DeNoise Quality hoch");
    m_pDenoiseQualityButton3 =
        MakeQualityButton(m_pDenoiseGroupBox, tr("Qualität ultra"), "Tooltip DeNoise Quality ultra");
    m_pDenoiseSlider = new HDRSlider(m_pDenoiseGroupBox, tr("Schärfe"), tr("scharf"), tr("weich"), QStringLiteral("%"),
                                     1, 100, 5, 1, false, QStringLiteral(" "), false);
    // This default is given as a value, those of the other sliders as a relative position.
    // defaultClicked applies it through resetToDefault.
    m_pDenoiseSlider->setDefaultValue(25);
    m_pDenoiseSlider->setToolTip(Tip("RAW DeNoise Slider Schärfe"));
    m_pDenoiseDarkCheckBox =
        MakeCheckBox(m_pDenoiseGroupBox, tr("dunkle Bilder stärker entrauschen"), "RAW DeNoise dunklere Bilder");
    m_pDenoiseHotPixelCheckBox = MakeCheckBox(m_pDenoiseGroupBox, tr("Hotpixel korrigieren"), "RAW DeNoise HotPixel");
    dn->addWidget(m_pDenoiseSlider);
    dn->addWidget(m_pDenoiseDarkCheckBox);
    dn->addWidget(m_pDenoiseHotPixelCheckBox);
    column->addWidget(m_pDenoiseGroupBox);

    m_pOptimizeGroupBox = MakeGroup(this, tr("Optimierung der Belichtung"), "RAW Optimize Groupbox", true);
    auto* op = new QVBoxLayout(m_pOptimizeGroupBox);
    op->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pOptimizeExposureCheckBox =
        MakeCheckBox(m_pOptimizeGroupBox, tr("Belichtung optimieren"), "RAW Optimize Belichtung optimieren");
    m_pOptimizeDarkGreyCheckBox =
        MakeCheckBox(m_pOptimizeGroupBox, tr("dunkle Bereiche farblich optimieren"), "RAW Optimize Darkgrey");
    m_pOptimizeLightsCheckBox =
        MakeCheckBox(m_pOptimizeGroupBox, tr("Details in Lichtern extrahieren"), "RAW Optimize Lights");
    m_pOptimizeUseSensorDataCheckBox =
        MakeCheckBox(m_pOptimizeGroupBox, tr("original Sensordaten verwenden (RAW)"), "RAW Optimize SensorData");
    for (QCheckBox* c : {m_pOptimizeExposureCheckBox, m_pOptimizeDarkGreyCheckBox, m_pOptimizeLightsCheckBox,
                         m_pOptimizeUseSensorDataCheckBox})
        op->addWidget(c);
    column->addWidget(m_pOptimizeGroupBox);

    m_pAlignmentGroupBox = MakeGroup(this, tr("Ausrichtung"), "RAW Alignment Groupbox", true);
    auto* al = new QVBoxLayout(m_pAlignmentGroupBox);
    al->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pAlignmentQualityButton1 =
        MakeQualityButton(m_pAlignmentGroupBox, tr("Qualität schnell"), "Tooltip Align Quality low");
    m_pAlignmentQualityButton2 =
        MakeQualityButton(m_pAlignmentGroupBox, tr("Qualität normal"), "Tooltip Align Quality normal");
    m_pAlignmentQualityButton3 =
        MakeQualityButton(m_pAlignmentGroupBox, tr("Qualität hoch"), "Tooltip Align Quality high");
    m_pAlignmentQualityButton4 =
        MakeQualityButton(m_pAlignmentGroupBox, tr("Qualität ultra"), "Tooltip Align Quality Ultra");
    // Stays hidden and outside the layout, but its index, 0 to 6, is reset and saved like the
    // visible ones.
    m_pAlignmentReduceArtifactsComboBox = new QComboBox(m_pAlignmentGroupBox);
    m_pAlignmentReduceArtifactsComboBox->setToolTip(Tip("RAW tooltip Ausrichtungsartefakte reduzieren"));
    m_pAlignmentReduceArtifactsComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const char* t : {QT_TR_NOOP("Interpolation keine"), QT_TR_NOOP("Interpolation linear"),
                          QT_TR_NOOP("Interpolation quadratisch"), QT_TR_NOOP("Interpolation kubisch"),
                          QT_TR_NOOP("Interpolation S-Kurve"), QT_TR_NOOP("Interpolation S-Kurve quadratisch"),
                          QT_TR_NOOP("Interpolation S-Kurve kubisch")})
        m_pAlignmentReduceArtifactsComboBox->addItem(tr(t));
    m_pAlignmentReduceArtifactsComboBox->hide();
    m_pAlignmentAutoCropCheckBox = MakeCheckBox(m_pAlignmentGroupBox, tr("automatischer Beschnitt ausgerichteter Bilder"),
                                                "RAW automatischer Beschnitt");
    m_pAlignmentDisplacementCheckBox =
        MakeCheckBox(m_pAlignmentGroupBox, tr("Verschiebung korrigieren"), "RAW Align Verschiebung");
    m_pAlignmentRotateCheckBox = MakeCheckBox(m_pAlignmentGroupBox, tr("Kamerarotation korrigieren"), "RAW Align Rotate");
    m_pAlignmentZoomCheckBox = MakeCheckBox(m_pAlignmentGroupBox, tr("Kamerazoom korrigieren"), "RAW Align Rotate");
    m_pAlignmentDetailCheckBox = MakeCheckBox(m_pAlignmentGroupBox, tr("Bewegung/ Scherung/ Drehung korrigieren"),
                                              "RAW Align Ghosting/Details");
    m_pAlignmentMicroDetailsCheckBox =
        MakeCheckBox(m_pAlignmentGroupBox, tr("Mikrodetails korrigieren"), "RAW Align Mikrodetails");
    // This slider and the search radius below have no key in rawdev.ini, so a new window starts
    // with their defaults.
    m_pAlignmentAccuracySlider = new HDRSlider(m_pAlignmentGroupBox, tr("Genauigkeit"), tr("gering"), tr("hoch"),
                                               QStringLiteral("%"), 1, 100, 5, 1, false, QStringLiteral(" "), false);
    m_pAlignmentAccuracySlider->setDefaultValueRelative(0.5f);
    m_pAlignmentAccuracySlider->setToolTip(Tip("RAW Align Genauigkeit Slider"));
    m_pAlignmentSearchRadiusSlider = new HDRSlider(m_pAlignmentGroupBox, tr("Suchradius"), tr("gering"), tr("hoch"),
                                                   QStringLiteral("px"), 0, 100, 5, 1, false, QStringLiteral(" "),
                                                   false);
    m_pAlignmentSearchRadiusSlider->setDefaultValueRelative(0.5f);
    m_pAlignmentSearchRadiusSlider->setToolTip(Tip("RAW Align Suchradius Slider"));
    m_pAlignmentAlignGeneticCheckBox =
        MakeCheckBox(m_pAlignmentGroupBox, tr("genetischen Algorithmus verwenden"), "RAW genetischer Algorithmus");
    al->addWidget(m_pAlignmentAutoCropCheckBox);
    al->addWidget(Spacer(m_pAlignmentGroupBox));
    for (QCheckBox* c : {m_pAlignmentDisplacementCheckBox, m_pAlignmentRotateCheckBox, m_pAlignmentZoomCheckBox,
                         m_pAlignmentDetailCheckBox, m_pAlignmentMicroDetailsCheckBox})
        al->addWidget(c);
    al->addWidget(m_pAlignmentAccuracySlider);
    al->addWidget(m_pAlignmentSearchRadiusSlider);
    al->addWidget(Spacer(m_pAlignmentGroupBox));
    al->addWidget(m_pAlignmentAlignGeneticCheckBox);
    column->addWidget(m_pAlignmentGroupBox);

    // These widgets have counterparts in the operator dock. syncDeGhostFromOperatorDock copies
    // values and indices one to one, so ranges and entry order should agree on both sides.
    m_pDeGhostGroupBox = MakeGroup(this, tr("Geisterbildkorrektur"), "RAW DeGhost Groupbox", true);
    auto* dg = new QVBoxLayout(m_pDeGhostGroupBox);
    dg->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* localRow = new QHBoxLayout;
    m_pDeGhostLocalCheckBox = MakeCheckBox(m_pDeGhostGroupBox, tr("use local MTB"), "tooltip use local MTB");
    m_pDeGhostLocalComboBox = new QComboBox(m_pDeGhostGroupBox);
    m_pDeGhostLocalComboBox->setToolTip(Tip("LocalMTB Method"));
    m_pDeGhostLocalComboBox->setFixedSize(130, 24);
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    // LoadProject limits the method index to 0..3 for these four entries. The default of 2 is the
    // one for people and animals.
    for (const char* t : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"), QT_TR_NOOP("Menschen/Tiere"),
                          QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(tr(t));
    localRow->addWidget(m_pDeGhostLocalCheckBox);
    localRow->addWidget(m_pDeGhostLocalComboBox, 0, Qt::AlignRight);
    dg->addLayout(localRow);
    m_pDeGhostBlendSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Intensität"), tr("schwach"), tr("stark"),
                                          QStringLiteral("%"), 0, 200, 5, 1, false, QStringLiteral(" "), false);
    m_pDeGhostBlendSlider->setDefaultValueRelative(0.5f);
    m_pDeGhostBlendSlider->setToolTip(Tip("RAW DeGhost Slider Intensität"));
    m_pDeGhostSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Schärfe"), tr("weich"), tr("scharf"), QStringLiteral("%"),
                                     1, 100, 5, 1, false, QStringLiteral(" "), false);
    m_pDeGhostSlider->setDefaultValueRelative(0.5f);
    m_pDeGhostSlider->setToolTip(Tip("RAW DeGhost Slider Schärfe"));
    // Each showing of the window sets this box from the engine's flag, which takes precedence over
    // the value read from rawdev.ini.
    m_pDeGhostPanoramaCheckBox =
        MakeCheckBox(m_pDeGhostGroupBox, tr("panorama checkbox"), "tooltip panorama checkbox");
    dg->addWidget(m_pDeGhostBlendSlider);
    dg->addWidget(m_pDeGhostSlider);
    dg->addWidget(m_pDeGhostPanoramaCheckBox);
    column->addWidget(m_pDeGhostGroupBox);
}

// ---------------------------------------------------------------- queries

int HDRRAWDevelopmentWindow::getImageType() const
{
    // Types count from 1, so the fifth button gives 5, and 0 means that none is chosen. If several
    // are checked, the lowest number wins.
    for (int i = 0; i < 9; ++i)
        if (m_pTypButtons[i]->isChecked())
            return i + 1;
    return 0;
}

// Tests from the highest level down, because rawdev.ini sets each button separately and could
// leave several checked: with 1 and 3 on, the result is 2. With none checked it is the middle
// level, 1.
int HDRRAWDevelopmentWindow::getDenoiseQuality() const
{
    if (m_pDenoiseQualityButton3->isChecked())
        return 2;
    if (m_pDenoiseQualityButton2->isChecked())
        return 1;
    if (m_pDenoiseQualityButton1->isChecked())
        return 0;
    return 1;
}

// Same scheme as getDenoiseQuality with levels 0 to 3; with no button checked it is 1, the normal
// level.
int HDRRAWDevelopmentWindow::getAlignQuality() const
{
    if (m_pAlignmentQualityButton4->isChecked())
        return 3;
    if (m_pAlignmentQualityButton3->isChecked())
        return 2;
    if (m_pAlignmentQualityButton2->isChecked())
        return 1;
    if (m_pAlignmentQualityButton1->isChecked())
        return 0;
    return 1;
}

// ---------------------------------------------------------------- group states

QGroupBox* HDRRAWDevelopmentWindow::optionalGroup(int i) const
{
    // The order must match savedFlag, since both are addressed with the same index. i has to lie
    // in 0..6; it is not checked.
    QGroupBox* const groups[7] = {m_pColorspaceGroupBox, m_pWhiteBalanceGroupBox, m_pOrientationGroupBox,
                                  m_pDenoiseGroupBox,    m_pOptimizeGroupBox,     m_pAlignmentGroupBox,
                                  m_pDeGhostGroupBox};
    return groups[i];
}

// Returns a reference so that saveGroupStates can assign through it and restoreGroupStates can
// read through it.
bool& HDRRAWDevelopmentWindow::savedFlag(int i)
{
    bool* const flags[7] = {&m_bColorspaceGroupSaved, &m_bWhiteBalanceGroupSaved, &m_bOrientationGroupSaved,
                            &m_bDenoiseGroupSaved,    &m_bOptimizeGroupSaved,     &m_bAlignmentGroupSaved,
                            &m_bDeGhostGroupSaved};
    return *flags[i];
}

// Remembers only the check marks of the groups, not the values inside them. Call it before
// uncheckAllGroups if the marks are to come back later; a second call replaces the first.
void HDRRAWDevelopmentWindow::saveGroupStates()
{
    for (int i = 0; i < 7; ++i)
        savedFlag(i) = optionalGroup(i)->isChecked();
}

// Puts back the marks of the last saveGroupStates, so one must have gone before. The settings are
// published once after the loop and not per group.
void HDRRAWDevelopmentWindow::restoreGroupStates()
{
    for (int i = 0; i < 7; ++i)
        optionalGroup(i)->setChecked(savedFlag(i));
    Settings::PublishRawDevelopmentSettings();
}

// Switches the optional steps off while their inner values stay. It saves nothing itself, so the
// marks are lost unless saveGroupStates ran first.
void HDRRAWDevelopmentWindow::uncheckAllGroups()
{
    for (int i = 0; i < 7; ++i)
        optionalGroup(i)->setChecked(false);
    Settings::PublishRawDevelopmentSettings();
}

// ---------------------------------------------------------------- slots

void HDRRAWDevelopmentWindow::imageTypeClicked()
{
    // The clicked button has already toggled itself and is left alone, so a second click on the
    // active type turns it off and getImageType returns 0. Called other than through a signal,
    // sender() is null and all are cleared.
    for (QPushButton* b : m_pTypButtons)
        if (b != sender())
            b->setChecked(false);
}

// Clears all three and then checks the clicked one. This keeps a button on when it is clicked
// while active, where its own toggle would have switched it off.
void HDRRAWDevelopmentWindow::denoiseQualityClicked()
{
    for (QPushButton* b : {m_pDenoiseQualityButton1, m_pDenoiseQualityButton2, m_pDenoiseQualityButton3})
        b->setChecked(false);
    if (auto* b = qobject_cast<QPushButton*>(sender()))
        b->setChecked(true);
}

// Works like denoiseQualityClicked, so a click always ends with one level checked.
void HDRRAWDevelopmentWindow::alignQualityClicked()
{
    for (QPushButton* b : {m_pAlignmentQualityButton1, m_pAlignmentQualityButton2, m_pAlignmentQualityButton3,
                           m_pAlignmentQualityButton4})
        b->setChecked(false);
    if (auto* b = qobject_cast<QPushButton*>(sender()))
        b->setChecked(true);
}

void HDRRAWDevelopmentWindow::alignmentAlgorithmSelected()
{
    // The genetic option needs at least one correction to work on. It is only greyed out otherwise
    // and keeps its check mark.
    const bool any = m_pAlignmentDisplacementCheckBox->isChecked() || m_pAlignmentRotateCheckBox->isChecked() ||
                     m_pAlignmentZoomCheckBox->isChecked() || m_pAlignmentDetailCheckBox->isChecked() ||
                     m_pAlignmentMicroDetailsCheckBox->isChecked();
    m_pAlignmentAlignGeneticCheckBox->setEnabled(any);
}

// The method can be chosen only with both the group and the local box checked. Call this after
// changing either by code, because the connected clicked signals do not report that.
void HDRRAWDevelopmentWindow::applyLocalMethodRule()
{
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostGroupBox->isChecked() && m_pDeGhostLocalCheckBox->isChecked());
}

void HDRRAWDevelopmentWindow::deGhostLocalClicked() { applyLocalMethodRule(); }

// Serves both the constructor and the reset button. It changes widgets only; rawdev.ini is
// rewritten when the window closes.
void HDRRAWDevelopmentWindow::defaultClicked()
{
    m_pScaleSpinBox->setValue(100);
    m_pScaleComboBox->setCurrentIndex(4);
    m_pDeGhostBlendSlider->resetToDefault();
    m_pShowAgainCheckBox->setChecked(false);
    m_pOrientationCheckBox->setChecked(false);
    for (QPushButton* b : m_pTypButtons)
        b->setChecked(false);
    m_pColorspaceGroupBox->setChecked(false);
    // Index 1 is Adobe RGB, chosen in advance although the group itself is off.
    m_pColorspaceComboBox->setCurrentIndex(1);
    m_pWhiteBalanceGroupBox->setChecked(false);
    m_pWhiteBalanceListWidget->setCurrentRow(0);
    // setCurrentRow emits nothing if row 0 is already current, so the slot is called directly to
    // renew bar and number after a colour bar pick or on a repeated reset. The literal 0 is an int
    // and selects the row overload.
    whiteBalanceSelected(0);
    // Gives denoise quality 0, which differs from the 1 that getDenoiseQuality returns when no
    // button is checked.
    m_pDenoiseQualityButton1->setChecked(true);
    m_pDenoiseQualityButton2->setChecked(false);
    m_pDenoiseQualityButton3->setChecked(false);
    m_pDenoiseGroupBox->setChecked(false);
    m_pDenoiseSlider->resetToDefault();
    m_pDenoiseDarkCheckBox->setChecked(true);
    m_pDenoiseHotPixelCheckBox->setChecked(false);
    m_pOptimizeGroupBox->setChecked(false);
    m_pOptimizeExposureCheckBox->setChecked(true);
    m_pOptimizeDarkGreyCheckBox->setChecked(false);
    m_pOptimizeLightsCheckBox->setChecked(false);
    m_pOptimizeUseSensorDataCheckBox->setChecked(true);
    m_pAlignmentGroupBox->setChecked(false);
    m_pAlignmentQualityButton1->setChecked(false);
    m_pAlignmentQualityButton2->setChecked(true);
    m_pAlignmentQualityButton3->setChecked(false);
    m_pAlignmentQualityButton4->setChecked(false);
    for (QCheckBox* c : {m_pAlignmentDisplacementCheckBox, m_pAlignmentRotateCheckBox, m_pAlignmentZoomCheckBox,
                         m_pAlignmentDetailCheckBox, m_pAlignmentMicroDetailsCheckBox})
        c->setChecked(false);
    m_pAlignmentAccuracySlider->resetToDefault();
    m_pAlignmentSearchRadiusSlider->resetToDefault();
    m_pAlignmentAlignGeneticCheckBox->setChecked(false);
    m_pAlignmentAutoCropCheckBox->setChecked(false);
    m_pAlignmentReduceArtifactsComboBox->setCurrentIndex(0);
    m_pDeGhostGroupBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setChecked(true);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostSlider->resetToDefault();
    // The setChecked calls above do not emit clicked, so the method box needs this to match the
    // new marks.
    applyLocalMethodRule();
}

// Lends the info dock to this window: its present text is kept in the dock, and done puts it back.
void HDRRAWDevelopmentWindow::showEvent(QShowEvent* event)
{
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance) {
        dock->m_strSavedText = dock->getText();
        dock->setText(tr("HDRRAWDevelopmentWindow tavrin Topic") + tr("HDRRAWDevelopmentWindow tavrin VERSION_NORMAL"));
    }
    // Cleared on showing, so a window closed without the confirm button reports no confirmation
    // left over from an earlier use.
    m_bConfirmed = false;
    // The engine holds the current panorama flag, and confirmClicked writes it back there.
    m_pDeGhostPanoramaCheckBox->setChecked(MP_UI_GetDeGhostPanorama() == 1);
    HDRInfoDialog::showEvent(event);
}

// Everything is stored before close(), so code that runs during closing already sees the
// confirmation and the new panorama flag.
void HDRRAWDevelopmentWindow::confirmClicked()
{
    MP_UI_SetDeGhostPanorama(m_pDeGhostPanoramaCheckBox->isChecked() ? 1 : 0);
    m_bConfirmed = true;
    if (g_pOperatorDock)
        g_pOperatorDock->takeDeGhostFromRAWDevelopment();
    close();
}

// Confirmed or not, the widgets' values are saved and published here; only m_bConfirmed tells the
// two cases apart.
void HDRRAWDevelopmentWindow::done(int result)
{
    if (HDRInfoDockWidget* dock = HDRInfoDockWidget::s_pInstance)
        dock->setText(dock->m_strSavedText);
    HDRInfoDialog::done(result);
    // Saving, hand-over and publishing come before closed is emitted, so its receivers find the
    // new values in place.
    writeSettings();
    if (g_pOperatorDock)
        g_pOperatorDock->takeDeGhostFromRAWDevelopment();
    Settings::PublishRawDevelopmentSettings();
    emit closed();
}

// Copies the dock's de-ghost widgets into this window and publishes once at the end. Without a
// dock nothing changes. LoadProject calls it after setting the dock's widgets.
void HDRRAWDevelopmentWindow::syncDeGhostFromOperatorDock()
{
    const HDROperatorDockWidget* dock = g_pOperatorDock;
    if (!dock)
        return;
    m_pDeGhostGroupBox->setChecked(dock->m_pDeGhostGroupBox->isChecked());
    m_pDeGhostLocalCheckBox->setChecked(dock->m_pDeGhostLocalCheckBox->isChecked());
    m_pDeGhostLocalComboBox->setCurrentIndex(dock->m_pDeGhostLocalComboBox->currentIndex());
    // Set here by hand, because the setChecked call above does not trigger deGhostLocalClicked.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked());
    m_pDeGhostBlendSlider->setValueRelative(dock->m_pDeGhostBlendSlider->getValueRelative());
    m_pDeGhostSlider->setValueRelative(dock->m_pDeGhostSlider->getValueRelative());
    m_pDeGhostPanoramaCheckBox->setChecked(dock->m_pDeGhostPanoramaCheckBox->isChecked());
    Settings::PublishRawDevelopmentSettings();
}

// ---------------------------------------------------------------- white balance

void HDRRAWDevelopmentWindow::updateTemperatureBar(float kelvin)
{
    // Draws the bar into a buffer of 3000 pixels on the stack and stores the temperature that the
    // drawing function returns. Callers read m_fColorTemperature afterwards and not their own
    // argument.
    constexpr int W = 100, H = 30;
    ARGB32 pixels[W * H];
    // Maps 1000..16500 to 0..1, since 16500 - 1000 = 15500: 8750 gives 0.5. The automatic row's -1
    // gives about -0.065, just below the range, and is passed on like that.
    const float fraction = (kelvin - 1000.0f) / 15500.0f;
    m_fColorTemperature = MP_UI_calcTemperatureBar(pixels, W, H, W, 1000.0f, 16500.0f, fraction);
    // QImage uses the buffer without copying it, so image must not outlive pixels. Its line length
    // is in bytes, 100 * 4 = 400.
    const QImage image(reinterpret_cast<const uchar*>(pixels), W, H, W * 4, QImage::Format_ARGB32);
    CThreadSafePixmap pixmap(&image);
    m_pWhiteBalanceLabel->setPixmap(pixmap.pixmap);
}

void HDRRAWDevelopmentWindow::whiteBalanceSelected(int row)
{
    // Lets rows 0 to 13 through. Row -1 means no selection, and 14 is the hidden row, which the
    // other two paths select after setting their temperature; handling it here would replace that
    // temperature with the item's 0.
    if (row < 0 || row >= m_pWhiteBalanceListWidget->count() - 1)
        return;
    updateTemperatureBar(float(m_pWhiteBalanceListWidget->item(row)->data(Qt::UserRole).toInt()));
    // Negative (automatic) temperatures truncate toward zero and the box lifts them to 1000.
    m_pWhiteBalanceSpinBox->setValue(int(std::clamp(m_fColorTemperature, -1.0e6f, 1.0e6f)));
    // For the automatic row the number is made invisible, as the 1000 in the box is only its lower
    // limit and not a chosen temperature.
    const QString colour = row == 0 ? QStringLiteral("color: transparent;") : QStringLiteral("color: #STYLE_TEXTCOLOR;");
    // Has to come after setValue, whose valueChanged signal makes whiteBalanceSpinboxChanged set
    // its plain black style; the other way round the transparent text would be lost.
    m_pWhiteBalanceSpinBox->setStyleSheet(
        GUI::ResolveStyleSheet(QString::fromLatin1(kSpinBoxStyle).arg(colour), GUI::kAllStyleGroups));
    Settings::PublishRawDevelopmentSettings();
}

// Takes a temperature picked on the colour bar. Values outside the bar are limited first, so 20000
// is treated as 16500.
void HDRRAWDevelopmentWindow::whiteBalanceSelected(float kelvin)
{
    updateTemperatureBar(MP_clampf(kelvin, 1000.0f, 16500.0f));
    // Moving to the hidden row calls the int overload, which returns at once, so the temperature
    // just set survives.
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
    m_pWhiteBalanceSpinBox->setValue(int(m_fColorTemperature));
    Settings::PublishRawDevelopmentSettings();
}

// Qt emits editingFinished on Enter and when the box loses focus. The number is already within the
// box's range, so no limiting is needed here.
void HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated()
{
    updateTemperatureBar(float(m_pWhiteBalanceSpinBox->value()));
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
    Settings::PublishRawDevelopmentSettings();
}

// Changes the look only. It makes the number readable again after the automatic row had turned it
// transparent. This sheet contains no #STYLE_ placeholders and can be set without
// GUI::ResolveStyleSheet.
void HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged()
{
    m_pWhiteBalanceSpinBox->setStyleSheet(
        QStringLiteral("QSpinBox { color: black; } QSpinBox::up-button { width: 0px; height: 0px; } "
                       "QSpinBox::down-button { width: 0px; height: 0px; }"));
}
