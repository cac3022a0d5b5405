/*
 * Builds the dock for choosing and tuning an HDR operator and turns its controls into values and
 * update signals for the rest of the program. An XML catalogue supplies the operators; each
 * accepted one gets a list row, a page of sliders and a row in the slider table, and one shared
 * row index ties the three together. Presets, the smoothing box and the sliders write to the same
 * slider values, so the slots block signals or order their steps to keep them from overwriting one
 * another. De-ghosting settings are exchanged in both directions with the RAW development window.
 * The catalogue has to be read before the list, and the list built before the pages.
 */
#include "gui/settings/hdr_operator_dock.h"

#include "engine/core/mp_display.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_outside_file.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "gui/settings/raw_development_window.h"
#include "gui/settings/settings_host.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <vector>

// Set at the end of the constructor, when all widgets exist, and cleared by the destructor. It can
// be null, so users have to test it.
HDROperatorDockWidget* g_pOperatorDock = nullptr;
QString HDROperatorDockWidget::s_strCatalogueResource = QStringLiteral(":/operators/HDROperators.xml");

#include "gui/settings/hdr_presets.inc"

namespace {

const char* const kCatalogueContext = "HDROperators.xml";
constexpr int kSigmoidW = 236;
constexpr int kSigmoidH = 150;

QString Tip(const char* key)
{
    return GUI::ToolTipText(QCoreApplication::translate("HDROperatorDockWidget", key));
}

// Catalogue texts double as translation keys. A text without a translation comes back unchanged,
// so a new catalogue entry still shows something readable.
QString CatalogueText(const QString& text)
{
    return QCoreApplication::translate(kCatalogueContext, text.toUtf8().constData());
}

// Attribute text as a signed decimal integer; anything else (also "0.0") reads as 0.
int IntAttribute(const QDomElement& e, const char* name)
{
    // The fixed base 10 means that "010" reads as 10 and "0x10" is refused and gives 0. A missing
    // attribute is an empty string and also gives 0, which callers cannot tell apart from a real
    // 0.
    bool ok = false;
    const int v = e.attribute(QLatin1String(name)).toInt(&ok, 10);
    return ok ? v : 0;
}

// QString::toFloat expects a decimal point whatever the user's locale, so "0.5" works everywhere
// while "0,5" gives 0. Missing attributes also give 0.
float FloatAttribute(const QDomElement& e, const char* name)
{
    bool ok = false;
    const float v = e.attribute(QLatin1String(name)).toFloat(&ok);
    return ok ? v : 0.0f;
}

// elementsByTagName searches the whole subtree, not just the direct children, and returns the
// matches in document order. That order matters: the position of a parameter in this vector
// becomes its slot number in the slider table.
std::vector<QDomElement> Children(const QDomElement& parent, const char* tag)
{
    std::vector<QDomElement> out;
    const QDomNodeList list = parent.elementsByTagName(QLatin1String(tag));
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.at(i).toElement());
    return out;
}

// Slider default: the value the smoothing entries stand for.
constexpr float kSmoothingValues[5] = {-1.0f, 0.0f, 0.25f, 0.5f, 0.75f};
// Runs parallel to kSmoothingValues, so both arrays must be changed together. Entry 0 stands for a
// value that matches none of the fixed steps; its -1 is a marker and is not written to a slider.
const char* const kSmoothingTexts[5] = {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "individuell"),
                                        QT_TRANSLATE_NOOP("HDROperatorDockWidget", "scharf"),
                                        QT_TRANSLATE_NOOP("HDROperatorDockWidget", "normal"),
                                        QT_TRANSLATE_NOOP("HDROperatorDockWidget", "weich"),
                                        QT_TRANSLATE_NOOP("HDROperatorDockWidget", "sehr weich")};

} // namespace

// ---------------------------------------------------------------- list and label

namespace Kit {

QListWidgetWithContextMenu::QListWidgetWithContextMenu(QWidget* parent) : ::QListWidget(parent)
{
    // The context is named here: the text collector files this class's texts under
    // its name without the namespace, which is not the context tr() looks up.
    m_pResetAction = new QAction(GUI::ThemeIcon(QStringLiteral("KontextMenuToDefault")),
                                 QCoreApplication::translate("QListWidgetWithContextMenu", "zurücksetzen"), this);
    connect(m_pResetAction, &QAction::triggered, this, &QListWidgetWithContextMenu::contextClick);
}

QListWidgetWithContextMenu::~QListWidgetWithContextMenu() = default;

// The item is stored before the menu opens, because the action fires contextClick while exec() is
// still running. A click on empty space stores null and shows no menu. The base class gets the
// event in both cases.
void QListWidgetWithContextMenu::contextMenuEvent(QContextMenuEvent* event)
{
    m_pContextItem = itemAt(event->pos());
    if (m_pContextItem) {
        QMenu menu(this);
        menu.addAction(m_pResetAction);
        menu.exec(event->globalPos());
    }
    ::QListWidget::contextMenuEvent(event);
}

void QListWidgetWithContextMenu::contextClick()
{
    if (sender() == m_pResetAction)
        emit itemContextResetClicked(m_pContextItem);
}

// Emits on press, not on release, and for any mouse button. The base class handles the event
// first.
void QClickableLabel::mousePressEvent(QMouseEvent* event)
{
    ::QLabel::mousePressEvent(event);
    emit clicked();
}

} // namespace Kit

// ---------------------------------------------------------------- construction

HDROperatorDockWidget::HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), IProject(true)
{
    // The count starts at 0 and is raised by buildOperatorList, one for each accepted operator.
    // The catalogue is loaded now because the list and the slider pages are both built from it.
    m_iOperatorCount = 0;
    readCatalogue();

    QVBoxLayout* layout = contentLayout();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(5);
    layout->setContentsMargins(9, 11, 7, 11);

    buildMethodGroup();
    buildOperatorList();

    m_pPresetGroupBox = new QGroupBox(tr("HDR Presets"), content());
    m_pPresetGroupBox->setFixedHeight(50);
    m_pPresetGroupBox->setToolTip(Tip("tooltip HDRPreset Groupbox"));
    auto* presetLayout = new QVBoxLayout(m_pPresetGroupBox);
    presetLayout->setContentsMargins(4, 1, 4, 5);
    m_pPresetComboBox = new QComboBox(m_pPresetGroupBox);
    presetLayout->addWidget(m_pPresetComboBox);
    layout->addWidget(m_pPresetGroupBox);
    layout->addWidget(m_pOperatorList);
    // The first preset value is the row of the operator it belongs to. Presets for a row beyond
    // the end of the list are left out, so a catalogue without operators gives an empty box.
    for (const SHDRPreset& preset : g_aHDRPresetTable)
        if (int(preset.afValues[0]) < m_pOperatorList->count())
            m_pPresetComboBox->addItem(tr(preset.pszName));
    m_pPresetComboBox->setMaxVisibleItems(41);
    m_pPresetComboBox->setMinimumWidth(245);
    // Shown as the starting preset without applying it: the connection follows.
    m_pPresetComboBox->setCurrentIndex(3);
    connect(m_pPresetComboBox, &QComboBox::currentIndexChanged, this, &HDROperatorDockWidget::comboBoxIndexChanged);

    m_pSmoothingGroupBox = new QGroupBox(QString(), content());
    m_pSmoothingGroupBox->setFixedHeight(50);
    m_pSmoothingGroupBox->setToolTip(Tip("tooltip HDRSmoothing Groupbox"));
    auto* smoothingLayout = new QVBoxLayout(m_pSmoothingGroupBox);
    smoothingLayout->setContentsMargins(4, 1, 4, 5);
    m_pSmoothingComboBox = new QComboBox(m_pSmoothingGroupBox);
    m_pSmoothingComboBox->setMinimumWidth(245);
    smoothingLayout->addWidget(m_pSmoothingComboBox);
    layout->addWidget(m_pSmoothingGroupBox);
    connect(m_pSmoothingComboBox, &QComboBox::currentIndexChanged, this, &HDROperatorDockWidget::smoothingSelected);

    m_pParameterGroupBox = new QGroupBox(QString(), content());
    auto* parameterLayout = new QVBoxLayout(m_pParameterGroupBox);
    parameterLayout->setContentsMargins(0, 0, 0, 0);
    m_pParameterStack = new QStackedWidget(m_pParameterGroupBox);
    parameterLayout->addWidget(m_pParameterStack);
    layout->addWidget(m_pParameterGroupBox);
    // Slots run in the order they were connected, so the page is switched before operatorSelected
    // sends its update. The first row was already made current in buildOperatorList, before these
    // connections, and so triggers neither.
    connect(m_pOperatorList, &QListWidget::currentRowChanged, m_pParameterStack, &QStackedWidget::setCurrentIndex);
    connect(m_pOperatorList, &QListWidget::currentRowChanged, this, &HDROperatorDockWidget::operatorSelected);
    connect(m_pOperatorList, &QListWidget::itemDoubleClicked, this, &HDROperatorDockWidget::itemDoubleClicked);
    connect(m_pOperatorList, &Kit::QListWidgetWithContextMenu::itemContextResetClicked, this,
            &HDROperatorDockWidget::itemDoubleClicked);
    // Without mouse tracking itemEntered arrives only while a button is held down, and the
    // tooltips would not change when the pointer merely hovers.
    m_pOperatorList->setMouseTracking(true);
    connect(m_pOperatorList, &QListWidget::itemEntered, this, &HDROperatorDockWidget::listItemEntered);

    // Needs the parameter stack created above and the slider table allocated by buildOperatorList.
    // Likewise, the first curve preview must come after buildSigmoidGroup, since it reads that
    // group's slider and draws into its label.
    buildSliderPages();
    buildDeGhostGroup();
    buildDepthmapGroup();
    buildSigmoidGroup();
    updateSigmoidPreview();

    m_pSigmoidGroupBox->hide();
    // The main window's slots of the same names, when the parent has them.
    if (parent) {
        // The parent is known only as a QWidget, so its slots are looked up by name at run time.
        // Testing first avoids the warning Qt prints when a string-based connection names a slot
        // that does not exist.
        const QMetaObject* meta = parent->metaObject();
        if (meta->indexOfSlot("operatorUpdated()") >= 0)
            connect(this, SIGNAL(operatorUpdated()), parent, SLOT(operatorUpdated()));
        if (meta->indexOfSlot("operatorUpdatedForced()") >= 0)
            connect(this, SIGNAL(operatorUpdatedForced()), parent, SLOT(operatorUpdatedForced()));
    }

    m_pPresetComboBox->setFixedWidth(width() - 40);
    // Together with the groups hidden earlier, this leaves only the preset group showing, and the
    // fixed height is set to match. The hidden groups still exist and hold their values, so the
    // getters and slots work on them as usual.
    m_pOperatorList->hide();
    m_pSmoothingGroupBox->hide();
    m_pParameterGroupBox->hide();
    m_pDeGhostGroupBox->hide();
    m_pDepthmapGroupBox->hide();
    setFixedHeight(90);
    g_pOperatorDock = this;
    content()->adjustSize();
    PublishDockValues();
}

// Frees only the table of pointers. The sliders themselves were created with their page as parent
// and are deleted by Qt. The global is cleared only if it still points here, so a dock created
// later stays registered.
HDROperatorDockWidget::~HDROperatorDockWidget()
{
    delete[] m_pParameterSliders;
    m_pParameterSliders = nullptr;
    if (g_pOperatorDock == this)
        g_pOperatorDock = nullptr;
}

void HDROperatorDockWidget::PublishDockValues() { Settings::PublishRawDevelopmentSettings(); }

void HDROperatorDockWidget::getHelpText(QString& text) { text = tr("HDROperatorDockWidget tavrin"); }

// Leaves m_catalogue empty on every failure. An empty document has no operators, so the dock is
// still built, just with an empty list. A missing file is accepted silently; an unreadable one or
// broken XML is reported on the console.
void HDROperatorDockWidget::readCatalogue()
{
    m_catalogue = QDomDocument();
    QByteArray data;
    const SOutsideFile file = MP_ReadOutsideXml(s_strCatalogueResource, EOutsideFileKind::Catalogue, &data);
    if (file.status == EOutsideFileStatus::Missing)
        return;
    if (!file.ok()) {
        std::printf("ERROR in HDROperators.xml: %s\n", file.reason().toLocal8Bit().constData());
        std::fflush(stdout);
        return;
    }
    QString message;
    int line = 0, column = 0;
    if (!m_catalogue.setContent(data, &message, &line, &column)) {
        std::printf("ERROR in HDROperators.xml: %s at line %d column %d\n", message.toLocal8Bit().constData(), line,
                    column);
        std::fflush(stdout);
        // Drops whatever the failed parse may have left behind, so the builders see either the
        // complete catalogue or none of it.
        m_catalogue = QDomDocument();
    }
}

// Used by both buildOperatorList and buildSliderPages. They must apply the same test, or list rows
// and slider pages would no longer match. "visible" has to be exactly "1"; a missing version reads
// as 0 and passes.
bool HDROperatorDockWidget::isAccepted(const QDomElement& op) const
{
    return op.attribute(QStringLiteral("visible")) == QLatin1String("1") && IntAttribute(op, "version") <= 200;
}

void HDROperatorDockWidget::buildMethodGroup()
{
    m_pHDRMethodGroupBox = new QGroupBox(tr("HDR Methode"), content());
    m_pHDRMethodGroupBox->setToolTip(Tip("tooltip HDRFusion Groupbox"));
    auto* v = new QVBoxLayout(m_pHDRMethodGroupBox);
    auto* buttons = new QHBoxLayout;
    m_pHDRMode1Button = new QPushButton(GUI::ThemeIcon(QStringLiteral("HDRMode1")), QString(), m_pHDRMethodGroupBox);
    m_pHDRMode2Button = new QPushButton(GUI::ThemeIcon(QStringLiteral("HDRMode2")), QString(), m_pHDRMethodGroupBox);
    for (QPushButton* b : {m_pHDRMode1Button, m_pHDRMode2Button}) {
        b->setCheckable(true);
        b->setFixedSize(115, 32);
        buttons->addWidget(b);
    }
    m_pHDRMode1Button->setToolTip(Tip("tooltip 32-Bit HDR"));
    m_pHDRMode2Button->setToolTip(Tip("tooltip 64-Bit ultra HDR"));
    m_pHDRMode1Button->setChecked(false);
    m_pHDRMode2Button->setChecked(true);
    v->addLayout(buttons);

    auto* metricRow = new QHBoxLayout;
    m_pMetricLabel = new Kit::QClickableLabel(m_pHDRMethodGroupBox);
    m_pMetricLabel->setText(tr("Szenario"));
    m_pMetricLabel->setFixedWidth(80);
    m_pFusionMetricComboBox = new QComboBox(m_pHDRMethodGroupBox);
    m_pFusionMetricComboBox->setMaxVisibleItems(10);
    m_pFusionMetricComboBox->setToolTip(Tip("tooltip HDRFusion Metric Combobox"));
    for (const char* text : {QT_TR_NOOP("Metrik: Tageslicht"), QT_TR_NOOP("Metrik: Landschaft"),
                             QT_TR_NOOP("Metrik: blaue Stunde"), QT_TR_NOOP("Metrik: Architektur"),
                             QT_TR_NOOP("Metrik: Innenraum"), QT_TR_NOOP("Metrik: Nachtaufnahme")})
        m_pFusionMetricComboBox->addItem(tr(text));
    metricRow->addWidget(m_pMetricLabel);
    metricRow->addWidget(m_pFusionMetricComboBox);
    v->addLayout(metricRow);

    m_pFusionComboBox = new QComboBox(m_pHDRMethodGroupBox);
    m_pFusionComboBox->setMinimumWidth(245);
    m_pFusionComboBox->setMaxVisibleItems(10);
    m_pFusionComboBox->setToolTip(Tip("tooltip HDRFusion Combobox"));
    m_pFusionComboBox->addItem(tr("Diskrete Fusion (standard)"));
    m_pFusionComboBox->addItem(tr("Integrale Fusion (Ultra HDR)"));
    m_pFusionComboBox->setCurrentIndex(0);
    v->addWidget(m_pFusionComboBox);
    contentLayout()->addWidget(m_pHDRMethodGroupBox);

    // The buttons are connected through clicked, which setChecked does not emit, so
    // updateFusionButtons can set them without re-entering the slot. The combo boxes are connected
    // after they are filled, so their start values request no update.
    connect(m_pHDRMode1Button, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionButtonClicked);
    connect(m_pHDRMode2Button, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionButtonClicked);
    connect(m_pFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionMetricComboBoxIndexChanged);
    connect(m_pFusionComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionComboBoxIndexChanged);
    m_pFusionComboBox->hide();
    m_pMetricLabel->hide();
    m_pFusionMetricComboBox->hide();
    m_pHDRMethodGroupBox->hide();
}

// Fills the list and sizes the slider table to match. Each item shows the translated name and
// keeps the kernel name as user data, which getOperatorKernel and the tooltip lookup read back.
void HDROperatorDockWidget::buildOperatorList()
{
    m_pOperatorList = new Kit::QListWidgetWithContextMenu(content());
    const QDomElement root = m_catalogue.documentElement();
    for (const QDomElement& op : Children(root, "operator")) {
        if (!isAccepted(op))
            continue;
        ++m_iOperatorCount;
        auto* item = new QListWidgetItem(CatalogueText(op.attribute(QStringLiteral("name"))));
        item->setData(Qt::UserRole, op.attribute(QStringLiteral("kernel")));
        m_pOperatorList->insertItem(m_pOperatorList->count(), item);
        if (m_iOperatorCount == 1)
            m_pOperatorList->setCurrentItem(item);
    }
    // Allows 18 pixels per row plus one spare row, so 12 operators give 13 * 18 = 234.
    m_pOperatorList->setFixedHeight((m_iOperatorCount + 1) * 18);
    // The trailing parentheses set every pointer to null, which is how the rest of the code
    // recognises a slot without a slider. At least one row is allocated even when there are no
    // operators.
    m_pParameterSliders = new HDRSlider* [m_iOperatorCount > 0 ? m_iOperatorCount : 1][kSlots]();
}

// Creates one page per accepted operator in the same order as the list, so that the row number
// also selects the page. Afterwards the table holds the sliders by row and slot.
void HDROperatorDockWidget::buildSliderPages()
{
    const QDomElement root = m_catalogue.documentElement();
    int row = -1;
    for (const QDomElement& op : Children(root, "operator")) {
        if (!isAccepted(op))
            continue;
        ++row;
        auto* page = new QWidget(this);
        m_pParameterStack->addWidget(page);
        updateStyleSheet();
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        const std::vector<QDomElement> parameters = Children(op, "parameter");
        const int n = int(parameters.size());
        // Sliders in ascending "order"; equal orders keep document order.
        for (int wanted = 0; wanted < n; ++wanted) {
            // The outer loop gives the place on the page, p the slot in the table. With orders 2,
            // 0, 1 the page shows parameters 1, 2, 0 from top to bottom, while their slots remain
            // 1, 2 and 0. An order outside 0 to n - 1 matches no pass, and that parameter gets no
            // slider.
            for (int p = 0; p < n; ++p) {
                const QDomElement& e = parameters[size_t(p)];
                if (IntAttribute(e, "order") != wanted)
                    continue;
                const QString type = e.attribute(QStringLiteral("type"));
                const QString style = CatalogueText(e.attribute(QStringLiteral("style")));
                const QString tooltip = CatalogueText(e.attribute(QStringLiteral("tooltip")));
                const QString name = CatalogueText(e.attribute(QStringLiteral("name")));
                const QString low = CatalogueText(e.attribute(QStringLiteral("low")));
                const QString high = CatalogueText(e.attribute(QStringLiteral("high")));
                const int min = IntAttribute(e, "min");
                const int max = IntAttribute(e, "max");
                const QString unit = e.attribute(QStringLiteral("unit"));
                const float def = FloatAttribute(e, "default");
                const int grating = IntAttribute(e, "grating");
                // Skipped parameters still count in p, so the slots after them do not move up;
                // their own table entry stays null. Parameters beyond the table width are dropped.
                if (e.attribute(QStringLiteral("visible")) != QLatin1String("1") || type != QLatin1String("slider") ||
                    p >= kSlots)
                    continue;
                auto* slider = new HDRSlider(page, name, low, high, unit, min, max, 5, grating, false, style, false);
                m_pParameterSliders[row][p] = slider;
                pageLayout->addWidget(slider);
                slider->setToolTip(GUI::ToolTipText(tooltip));
                // The value is set before the connection below, so building the pages does not run
                // parameterSliderValueChanged, which could change the preset selection.
                slider->setValueRelative(def);
                slider->setDefaultValueRelative(def);
                connect(slider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::parameterSliderValueChanged);
            }
        }
    }
}

void HDROperatorDockWidget::buildDeGhostGroup()
{
    m_pDeGhostGroupBox = new QGroupBox(tr("Geisterbildkorrektur"), content());
    m_pDeGhostGroupBox->setCheckable(true);
    m_pDeGhostGroupBox->setChecked(true);
    m_pDeGhostGroupBox->setToolTip(Tip("RAW DeGhost Groupbox"));
    auto* v = new QVBoxLayout(m_pDeGhostGroupBox);
    v->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    m_pDeGhostLocalCheckBox = new QCheckBox(tr("use local MTB"), m_pDeGhostGroupBox);
    m_pDeGhostLocalCheckBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setToolTip(Tip("tooltip use local MTB"));
    m_pDeGhostLocalComboBox = new QComboBox(m_pDeGhostGroupBox);
    m_pDeGhostLocalComboBox->setFixedSize(130, 24);
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    for (const char* text : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"),
                             QT_TR_NOOP("Menschen/Tiere"), QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(tr(text));
    // A method is preselected although the box starts disabled. It becomes usable when the local
    // check box is ticked, see deGhostLocalCheckBoxClicked.
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostLocalComboBox->setEnabled(false);
    m_pDeGhostLocalComboBox->setToolTip(Tip("LocalMTB Method"));
    row->addWidget(m_pDeGhostLocalCheckBox);
    row->addWidget(m_pDeGhostLocalComboBox, 0, Qt::AlignRight);
    v->addLayout(row);
    m_pDeGhostBlendSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Intensität"), tr("schwach"), tr("stark"),
                                          QStringLiteral("%"), 0, 200, 5, 1, false,
                                          QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pDeGhostBlendSlider->setDefaultValueRelative(0.5f);
    m_pDeGhostBlendSlider->setToolTip(Tip("RAW DeGhost Slider Intensität"));
    m_pDeGhostSlider = new HDRSlider(
        m_pDeGhostGroupBox, tr("Schärfe"), tr("weich"), tr("scharf"), QStringLiteral("%"), 1, 100, 5, 1, false,
        QStringLiteral("stop:0 #3f3f3f, stop:0.17 #ffffff, stop:0.32 #3f3f3f, stop:0.44 #ffffff, stop:0.55 #3f3f3f, "
                       "stop:0.65 #ffffff, stop:0.74 #3f3f3f, stop:0.82 #ffffff, stop:0.89 #3f3f3f, "
                       "stop:0.95 #ffffff, stop:1.00 #3f3f3f"),
        false);
    m_pDeGhostSlider->setDefaultValueRelative(0.5f);
    m_pDeGhostSlider->setToolTip(Tip("RAW DeGhost Slider Schärfe"));
    m_pDeGhostPanoramaCheckBox = new QCheckBox(tr("panorama checkbox"), m_pDeGhostGroupBox);
    m_pDeGhostPanoramaCheckBox->setToolTip(Tip("tooltip panorama checkbox"));
    v->addWidget(m_pDeGhostBlendSlider);
    v->addWidget(m_pDeGhostSlider);
    v->addWidget(m_pDeGhostPanoramaCheckBox);
    contentLayout()->addWidget(m_pDeGhostGroupBox);

    // QGroupBox::clicked reports user action only, while toggled would also fire for setChecked.
    // The slot itself and takeDeGhostFromRAWDevelopment both call setChecked on this box and
    // depend on that difference to avoid a second prompt or recalculation.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDROperatorDockWidget::deGhostGroupBoxClicked);
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this, &HDROperatorDockWidget::deGhostLocalCheckBoxClicked);
    connect(m_pDeGhostLocalComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged);
    connect(m_pDeGhostPanoramaCheckBox, &QCheckBox::clicked, this,
            &HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked);
    connect(m_pDeGhostSlider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::deGhostSliderValueChanged);
    connect(m_pDeGhostBlendSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::deGhostBlendSliderValueChanged);
}

void HDROperatorDockWidget::buildDepthmapGroup()
{
    m_pDepthmapGroupBox = new QGroupBox(tr("Tiefenkarte"), content());
    auto* v = new QVBoxLayout(m_pDepthmapGroupBox);
    m_pDepthmapInvertButton = new QPushButton(tr("Tiefenkarte invertieren"), m_pDepthmapGroupBox);
    m_pDepthmapInvertButton->setCheckable(true);
    m_pDepthmapInvertButton->setChecked(false);
    m_pDepthmapInvertButton->setFixedHeight(24);
    m_pDepthmapInvertButton->setToolTip(Tip("tooltip Tiefenkarte invertieren checkbox"));
    m_pDepthmapSmoothSlider = new HDRSlider(m_pDepthmapGroupBox, tr("Depthmap Glättung"), tr("-"), tr("+"),
                                            QStringLiteral("%"), 0, 100, 10, 1, false, QStringLiteral(" "), false);
    // Set before the connection at the end, so creating the group does not force an update. The
    // default is stored separately, as the value that a reset goes back to.
    m_pDepthmapSmoothSlider->setValueRelative(0.5f);
    m_pDepthmapSmoothSlider->setDefaultValueRelative(0.5f);
    m_pDepthmapSmoothSlider->setToolTip(Tip("Tooltip Depthmap Smooth Slider"));
    m_pDepthmapSaveButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("TiefenkarteSpeichern")),
                                            tr("Tiefenkarte speichern"), m_pDepthmapGroupBox);
    m_pDepthmapSaveButton->setFixedHeight(30);
    m_pDepthmapSaveButton->setToolTip(Tip("tooltip Tiefenkarte speichern button"));
    v->addWidget(m_pDepthmapInvertButton);
    v->addWidget(m_pDepthmapSmoothSlider);
    v->addWidget(m_pDepthmapSaveButton);
    contentLayout()->addWidget(m_pDepthmapGroupBox);
    connect(m_pDepthmapSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::depthmapSmoothSliderValueChanged);
    connect(m_pDepthmapInvertButton, &QPushButton::clicked, this, &HDROperatorDockWidget::depthmapInvertButtonClicked);
    connect(m_pDepthmapSaveButton, &QPushButton::clicked, this, &HDROperatorDockWidget::depthmapSaveButtonClicked);
}

void HDROperatorDockWidget::buildSigmoidGroup()
{
    m_pSigmoidGroupBox = new QGroupBox(tr("HDR-Dynamik"), content());
    auto* v = new QVBoxLayout(m_pSigmoidGroupBox);
    m_pSigmoidSlider = new HDRSlider(m_pSigmoidGroupBox, tr("Kompression"), tr("-"), tr("+"), QStringLiteral("%"),
                                     -100, 100, 10, 1, false, QStringLiteral(" "), false);
    m_pSigmoidSlider->setValueRelative(0.5f);
    m_pSigmoidSlider->setDefaultValueRelative(0.5f);
    m_pSigmoidSlider->setToolTip(Tip("HDR Dynamik Slider Tooltip"));
    auto* buttons = new QHBoxLayout;
    m_pSigmoidDarkButton = new QPushButton(tr("Hochkontrast"), m_pSigmoidGroupBox);
    m_pSigmoidOptimalButton = new QPushButton(tr("Optimal"), m_pSigmoidGroupBox);
    m_pSigmoidBrightButton = new QPushButton(tr("Komprimiert"), m_pSigmoidGroupBox);
    m_pSigmoidDarkButton->setToolTip(Tip("Tooltip Sigmoid Hochkontrast Button"));
    m_pSigmoidOptimalButton->setToolTip(Tip("Tooltip Sigmoid Optimal Button"));
    m_pSigmoidBrightButton->setToolTip(Tip("Tooltip Sigmoid Komprimiert Button"));
    for (QPushButton* b : {m_pSigmoidDarkButton, m_pSigmoidOptimalButton, m_pSigmoidBrightButton})
        b->setFixedSize(70, 20);
    buttons->addWidget(m_pSigmoidDarkButton, 0, Qt::AlignLeft);
    buttons->addWidget(m_pSigmoidOptimalButton, 0, Qt::AlignHCenter);
    buttons->addWidget(m_pSigmoidBrightButton, 0, Qt::AlignRight);
    m_pSigmoidPreviewLabel = new Kit::QClickableLabel(m_pSigmoidGroupBox);
    // Uses the same constants as the image made in updateSigmoidPreview, so the curve fits the
    // label without scaling. Change the size through the constants, not here.
    m_pSigmoidPreviewLabel->setFixedSize(kSigmoidW, kSigmoidH);
    m_pSigmoidPreviewLabel->setToolTip(Tip("tooltip HDR Dynamik Label Tooltip"));
    m_pDynamicLabel = new QLabel(m_pSigmoidGroupBox);
    m_pDynamicLabel->setFixedSize(236, 20);
    m_pDynamicLabel->setToolTip(Tip("tooltip HDR Dynamik anzeige"));
    v->addWidget(m_pSigmoidSlider);
    v->addLayout(buttons);
    v->addWidget(m_pSigmoidPreviewLabel);
    v->addWidget(m_pDynamicLabel);
    contentLayout()->addWidget(m_pSigmoidGroupBox);
    connect(m_pSigmoidSlider, &HDRSlider::valueUpdated, this, &HDROperatorDockWidget::sigmoidSliderValueChanged);
    connect(m_pSigmoidDarkButton, &QPushButton::clicked, this, &HDROperatorDockWidget::sigmoidDarkButtonClicked);
    connect(m_pSigmoidOptimalButton, &QPushButton::clicked, this, &HDROperatorDockWidget::sigmoidOptimalButtonClicked);
    connect(m_pSigmoidBrightButton, &QPushButton::clicked, this, &HDROperatorDockWidget::sigmoidBrightButtonClicked);
}

// ---------------------------------------------------------------- catalogue getters

QString HDROperatorDockWidget::getOperatorKernel() const
{
    // With no list or no current row the result is an empty string, so callers have to allow for
    // having no operator.
    const QListWidgetItem* item = m_pOperatorList ? m_pOperatorList->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The bounds-checked way into the slider table. Null can mean an index out of range or a parameter
// without a slider; callers treat both alike and skip the slot. A current row of -1 can therefore
// be passed in directly.
HDRSlider* HDROperatorDockWidget::parameterSlider(int row, int slot) const
{
    if (!m_pParameterSliders || row < 0 || row >= m_iOperatorCount || slot < 0 || slot >= kSlots)
        return nullptr;
    return m_pParameterSliders[row][slot];
}

// Writes each slider value to the start of its own stretch of 256 floats: slot 0 at index 0, slot
// 1 at 256, slot 4 at 1024. The caller must provide room for kBlockFloats values.
void HDROperatorDockWidget::getOperatorParameters(float* block) const
{
    // Clears the whole block first, so slots without a slider, and all of them when no operator is
    // selected, read as 0 instead of leftovers.
    std::fill(block, block + kBlockFloats, 0.0f);
    const int row = m_pOperatorList ? m_pOperatorList->currentRow() : -1;
    for (int slot = 0; slot < kSlots; ++slot)
        if (HDRSlider* s = parameterSlider(row, slot))
            block[256 * slot] = s->getValueRelative();
}

// The row is unsigned on purpose: a -1 from a failed row lookup turns into a huge number and is
// caught by the single range check.
void HDROperatorDockWidget::resetOperatorParameters(unsigned row)
{
    if (!m_pParameterSliders || row >= unsigned(m_iOperatorCount))
        return;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (HDRSlider* s = m_pParameterSliders[row][slot]) {
            // Blocked so that resetting several sliders does not send an update for each one; the
            // caller sends one afterwards if it needs it. The earlier block state is restored, not
            // simply switched off, so an outer block stays in force.
            const bool blocked = s->blockSignals(true);
            s->resetToDefault();
            s->blockSignals(blocked);
        }
    }
}

// ---------------------------------------------------------------- presets and methods

void HDROperatorDockWidget::resetPreset() { m_pPresetComboBox->setCurrentIndex(3); }

// Resets the sliders of every operator, not just the current one, before it changes the row, so
// operatorSelected already sees default values if it runs. The row becomes 1 when there are at
// least two operators, otherwise 0.
void HDROperatorDockWidget::resetAll()
{
    for (int row = 0; row < m_iOperatorCount; ++row)
        resetOperatorParameters(unsigned(row));
    m_pOperatorList->setCurrentRow(m_iOperatorCount > 1 ? 1 : 0);
    m_pSigmoidSlider->resetToDefault();
    updateSigmoidPreview();
    PublishDockValues();
}

// Called once for each page while the pages are built. The STYLE_ names in the text are
// placeholders that ResolveStyleSheet replaces with theme values before Qt parses the sheet.
void HDROperatorDockWidget::updateStyleSheet()
{
    if (!m_pParameterStack)
        return;
    m_pParameterStack->setStyleSheet(GUI::ResolveStyleSheet(
        QStringLiteral("QWidget { background-color: transparent; } QToolTip { background: qlineargradient(x1: 0, "
                       "y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); color: "
                       "#STYLE_TEXTCOLOR+1; font: 11px; font-family: \"Arial\"; border-style: outset; border: 1px "
                       "solid; border-color: #STYLE_MAINCOLOR+1; border-radius: STYLE_BORDERRADIUS; }"),
        GUI::kAllStyleGroups));
}

// A preset is a row number followed by five slider values, so slot 0 takes afValues[1] and slot 4
// takes afValues[5]. An index outside the table, or a row the catalogue did not supply, changes
// nothing.
void HDROperatorDockWidget::comboBoxIndexChanged(int index)
{
    if (index < 0 || index >= HDR_PRESET_COUNT)
        return;
    const SHDRPreset& preset = g_aHDRPresetTable[index];
    const int row = int(preset.afValues[0]);
    if (row < 0 || row >= m_iOperatorCount)
        return;
    for (int slot = 0; slot < 5; ++slot)
        if (HDRSlider* s = m_pParameterSliders[row][slot])
            s->setValueRelative(preset.afValues[slot + 1]);
    // Done after the sliders are set. The row change runs operatorSelected, which compares the
    // sliders with the preset; with the old values still in place it would find a difference and
    // switch the preset box to entry 0.
    m_pOperatorList->setCurrentRow(row);
    updateSmoothingControls();
    emit operatorUpdated();
}

// A preset counts as modified as soon as another operator is selected, whatever the sliders say.
// On its own operator the five slots are compared exactly, without a tolerance, and missing
// sliders are ignored. Without a valid preset index the answer is false.
bool HDROperatorDockWidget::isPresetModified() const
{
    const int index = m_pPresetComboBox->currentIndex();
    if (index < 0 || index >= HDR_PRESET_COUNT)
        return false;
    const SHDRPreset& preset = g_aHDRPresetTable[index];
    const int row = int(preset.afValues[0]);
    bool changed = false;
    if (row >= 0 && row < m_iOperatorCount) {
        for (int slot = 0; slot < 5; ++slot) {
            const HDRSlider* s = m_pParameterSliders[row][slot];
            if (s && preset.afValues[slot + 1] != s->getValueRelative())
                changed = true;
        }
    }
    return row == m_pOperatorList->currentRow() ? changed : true;
}

void HDROperatorDockWidget::operatorSelected(int row)
{
    (void)row;
    // Selecting entry 0 goes through comboBoxIndexChanged like a user's choice, so what follows
    // depends on the operator row stored in the first table entry; a row outside the list makes
    // that slot return at once. If entry 0 is already current, nothing is emitted.
    if (isPresetModified())
        m_pPresetComboBox->setCurrentIndex(0);
    updateSmoothingControls();
    if (const QListWidgetItem* item = m_pOperatorList->currentItem())
        m_pParameterGroupBox->setTitle(item->text());
    emit operatorUpdated();
}

void HDROperatorDockWidget::parameterSliderValueChanged()
{
    if (isPresetModified())
        m_pPresetComboBox->setCurrentIndex(0);
    updateSmoothingControls();
    emit operatorUpdated();
}

// Serves both the double click and the reset entry of the context menu. The sliders were reset
// with their signals blocked, so the preset check, the smoothing box and the update have to be
// handled here.
void HDROperatorDockWidget::itemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    resetOperatorParameters(unsigned(m_pOperatorList->row(item)));
    if (isPresetModified())
        m_pPresetComboBox->setCurrentIndex(0);
    updateSmoothingControls();
    emit operatorUpdated();
}

void HDROperatorDockWidget::listItemEntered(QListWidgetItem* item)
{
    if (!item)
        return;
    // Tooltips are found by kernel name, not by the displayed name: a kernel "abc" uses the
    // catalogue text "tooltip abc". The list has one tooltip, which is replaced each time the
    // pointer enters another item.
    const QString key = QStringLiteral("tooltip ") + item->data(Qt::UserRole).toString();
    m_pOperatorList->setToolTip(GUI::ToolTipText(CatalogueText(key)));
}

void HDROperatorDockWidget::smoothingSelected(int index)
{
    // Entry 0 stands for an individual value and has nothing to apply; -1 means no selection.
    if (index < 1)
        return;
    const int row = m_pOperatorList->currentRow();
    // Smoothing is an ordinary slider in slot 4. Choosing the third entry, index 2, sets it to
    // 0.25. An operator without a slider there is left alone.
    if (HDRSlider* s = parameterSlider(row, 4))
        s->setValueRelative(m_pSmoothingComboBox->itemData(index, Qt::UserRole).toFloat());
    // The values no longer belong to a preset, so the box moves to entry 0. It does so with
    // signals blocked, because comboBoxIndexChanged could otherwise load that entry's values over
    // the one just set.
    const bool blocked = m_pPresetComboBox->blockSignals(true);
    m_pPresetComboBox->setCurrentIndex(0);
    m_pPresetComboBox->blockSignals(blocked);
    emit operatorUpdated();
}

// Rebuilds the smoothing box from the current operator and slider. Signals stay blocked
// throughout, since clearing, adding and selecting all change the index and smoothingSelected
// would write back to the slider and move the preset box.
void HDROperatorDockWidget::updateSmoothingControls()
{
    const QListWidgetItem* item = m_pOperatorList->currentItem();
    m_pSmoothingGroupBox->setTitle((item ? item->text() : QString()) + QStringLiteral(" ") + tr("Glättung"));
    const bool blocked = m_pSmoothingComboBox->blockSignals(true);
    m_pSmoothingComboBox->clear();
    m_pSmoothingComboBox->addItem(tr(kSmoothingTexts[0]), kSmoothingValues[0]);
    const int row = m_pOperatorList->currentRow();
    // Row 0 gets only the entry for an individual value, and the box is disabled. Every other row
    // gets all five entries.
    if (row != 0) {
        m_pSmoothingComboBox->setEnabled(true);
        for (int i = 1; i < 5; ++i)
            m_pSmoothingComboBox->addItem(tr(kSmoothingTexts[i]), kSmoothingValues[i]);
        if (const HDRSlider* s = parameterSlider(row, 4)) {
            const float v = s->getValueRelative();
            for (int i = 1; i < 5; ++i) {
                // The tolerance allows for slider rounding: 0.255 still counts as 0.25, while 0.3
                // matches nothing and the box stays on entry 0, where the first addItem put it.
                // The steps lie 0.25 apart, so no value can match two of them.
                if (std::fabs(kSmoothingValues[i] - v) < 0.01f) {
                    m_pSmoothingComboBox->setCurrentIndex(i);
                    break;
                }
            }
        }
    } else {
        m_pSmoothingComboBox->setEnabled(false);
    }
    m_pSmoothingComboBox->blockSignals(blocked);
}

// ---------------------------------------------------------------- fusion mode

void HDROperatorDockWidget::hdrFusionButtonClicked()
{
    if (sender() == m_pHDRMode1Button)
        m_pFusionComboBox->setCurrentIndex(0);
    else if (sender() == m_pHDRMode2Button)
        m_pFusionComboBox->setCurrentIndex(1);
    // Needed even when the mode has not changed. A checkable button flips itself when clicked, so
    // a click on the active mode would leave both buttons unchecked without this call.
    updateFusionButtons();
}

// The hidden fusion combo box holds the mode, and buttons and metric row are derived from it. Code
// that changes the box directly has to call this as well, because its change slot does not.
void HDROperatorDockWidget::updateFusionButtons()
{
    const bool integral = m_pFusionComboBox->currentIndex() != 0;
    m_pHDRMode1Button->setChecked(!integral);
    m_pHDRMode2Button->setChecked(integral);
    m_pMetricLabel->setVisible(integral);
    m_pFusionMetricComboBox->setVisible(integral);
}

void HDROperatorDockWidget::fusionComboBoxIndexChanged(int index)
{
    std::printf("fusionComboBoxIndexChanged: %d\n", index);
    std::fflush(stdout);
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::fusionMetricComboBoxIndexChanged(int index)
{
    std::printf("fusionMetricComboBoxIndexChanged: %d\n", index);
    std::fflush(stdout);
    emit operatorUpdatedForced();
}

// ---------------------------------------------------------------- HDR dynamics

float HDROperatorDockWidget::getSigmoid() const { return m_pSigmoidSlider->getValueRelative(); }

void HDROperatorDockWidget::updateSigmoidPreview()
{
    // QImage only wraps this buffer and does not copy it, so the vector has to live until the
    // pixmap has been made from the image. At 236 x 150 it holds 35400 pixels, with 4 bytes each
    // and 944 bytes per line.
    std::vector<ARGB32> pixels(size_t(kSigmoidW) * kSigmoidH);
    MP_UI_calcCurveView(pixels.data(), kSigmoidW, kSigmoidH, kSigmoidW, getSigmoid());
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), kSigmoidW, kSigmoidH, kSigmoidW * 4,
                       QImage::Format_ARGB32);
    CThreadSafePixmap pixmap(&image);
    m_pSigmoidPreviewLabel->setPixmap(pixmap.pixmap);
}

// Finds a setting by feedback: it measures the average brightness d, sets the slider to (1 - d) to
// the given power, asks for a new picture and measures again. For d = 0.5 the exponents 6, 2.2 and
// 0.5 give about 0.016, 0.22 and 0.71, so a larger exponent means a lower slider value.
void HDROperatorDockWidget::autoAdjustSigmoid(float power)
{
    const Settings::SSettingsHost& host = Settings::SettingsHost();
    // Starts at -1 so that the first pass cannot look settled: even a brightness of 0 differs from
    // it by 1, and a second measurement follows.
    float previous = -1.0f;
    for (int pass = 0; pass < 10; ++pass) {
        int w = 0, h = 0;
        const uint16_t* picture = host.hdrImageBuffer ? host.hdrImageBuffer(w, h) : nullptr;
        const float d = picture && w > 0 && h > 0 ? MP_UI_GetAverageLuminanceFull(float(w), float(h), picture) : 0.0f;
        m_pSigmoidSlider->setValueRelative(std::pow(1.0f - d, power));
        updateSigmoidPreview();
        PublishDockValues();
        emit operatorUpdatedForced();
        // Ends when the brightness moved by no more than 0.01; the pass limit stops a picture that
        // keeps swinging. If the picture is not refreshed while the signal is handled, or there is
        // none, the second pass measures the same value and ends the loop.
        if (std::fabs(previous - d) <= 0.01f)
            break;
        previous = d;
    }
}

// Leaves the label as it is when no series is loaded. In preview view it shows a note in place of
// the ratio.
void HDROperatorDockWidget::updateDynamicLabel()
{
    const Settings::SSettingsHost& host = Settings::SettingsHost();
    if (!host.hasSeries || !host.hasSeries())
        return;
    if (host.previewViewShown && host.previewViewShown()) {
        m_pDynamicLabel->setText(tr("Dynamik: nur im Vollbild-Modus"));
        return;
    }
    // The ratio is shown together with its base-2 logarithm: 1023 gives "1023:1 (10.00 EV)", since
    // log2(1024) is 10. Adding 1 keeps the logarithm defined and at 0 for a ratio of 0. Without
    // the host hook the ratio is taken as 1, which shows as 1.00 EV.
    const double r = host.dynamicRange ? double(host.dynamicRange()) : 1.0;
    m_pDynamicLabel->setText(tr("Dynamik:") + QString::asprintf(" %.0lf:1 ", r) + QStringLiteral("(") +
                             QString::asprintf("%5.2f", std::log2(r + 1.0)) + QStringLiteral(" EV)"));
}

void HDROperatorDockWidget::sigmoidSliderValueChanged()
{
    updateSigmoidPreview();
    // Published before the signal, so that a receiver of the forced update works with the new
    // settings and not with the previous ones.
    PublishDockValues();
    emit operatorUpdatedForced();
}

namespace {
// Adds one to a usage counter in the host. The hook is optional, and without it the click is
// simply not counted.
void Count(const char* key)
{
    const Settings::SSettingsHost& host = Settings::SettingsHost();
    if (host.addStatistic)
        host.addStatistic(key, 1.0);
}
} // namespace

void HDROperatorDockWidget::sigmoidDarkButtonClicked()
{
    Count("m_iHDRDynamicHighUsed");
    autoAdjustSigmoid(6.0f);
}

void HDROperatorDockWidget::sigmoidOptimalButtonClicked()
{
    Count("m_iHDRDynamicOptimalUsed");
    autoAdjustSigmoid(2.2f);
}

void HDROperatorDockWidget::sigmoidBrightButtonClicked()
{
    Count("m_iHDRDynamicCompressedUsed");
    autoAdjustSigmoid(0.5f);
}

void HDROperatorDockWidget::bwCheckBoxChanged() { emit operatorUpdatedForced(); }

// ---------------------------------------------------------------- depth map

void HDROperatorDockWidget::depthmapSmoothSliderValueChanged() { emit operatorUpdatedForced(); }
void HDROperatorDockWidget::depthmapInvertButtonClicked() { emit operatorUpdatedForced(); }

void HDROperatorDockWidget::depthmapSaveButtonClicked()
{
    const Settings::SSettingsHost& host = Settings::SettingsHost();
    if (host.saveDepthMap)
        host.saveDepthMap();
}

// ---------------------------------------------------------------- de-ghosting

void HDROperatorDockWidget::syncRawDevelopmentWindow()
{
    // The RAW development window fetches the values from this dock, the reverse of
    // takeDeGhostFromRAWDevelopment. The de-ghosting slots call this first, so both windows and
    // the published settings agree before any recalculation starts.
    if (g_pRAWDevelopmentWindow)
        g_pRAWDevelopmentWindow->syncDeGhostFromOperatorDock();
    PublishDockValues();
}

namespace {
// Calling an empty std::function throws, so hooks the host has not filled in are skipped here.
void Call(const std::function<void()>& f)
{
    if (f)
        f();
}
} // namespace

void HDROperatorDockWidget::deGhostGroupBoxClicked()
{
    syncRawDevelopmentWindow();
    // While the group is hidden the settings are still passed on, but there is no prompt and no
    // recalculation.
    if (!m_pDeGhostGroupBox->isVisible())
        return;
    const Settings::SSettingsHost& host = Settings::SettingsHost();
    // The box has already changed when clicked arrives, so this is the new state. It is kept
    // because the prompt text, the undo and the final choice of action all depend on it.
    const bool on = m_pDeGhostGroupBox->isChecked();
    if (host.safetyPrompts && host.safetyPrompts()) {
        HDRMessageBox box(
            this, QMessageBox::Question,
            on ? tr("automatische Geisterbildkorrektur aktivieren?") : tr("automatische Geisterbildkorrektur deaktivieren?"),
            on ? tr("Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur "
                    "aktiviert werden?")
               : tr("Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?"),
            tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
        if (!box.isYesClicked()) {
            // Undoes the user's click when the prompt is declined. setChecked does not emit
            // clicked, so this does not call the slot again.
            m_pDeGhostGroupBox->setChecked(!on);
            return;
        }
    }
    Call(on ? host.recalculateDeGhost : host.applyDeGhostSettings);
}

void HDROperatorDockWidget::deGhostLocalCheckBoxClicked()
{
    syncRawDevelopmentWindow();
    // The method choice applies only to local alignment, so its box follows the tick. The clicked
    // signal does not fire for changes made in code, which is why takeDeGhostFromRAWDevelopment
    // has to repeat this step.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked());
    Call(Settings::SettingsHost().recalculateDeGhost);
}

void HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged(int)
{
    syncRawDevelopmentWindow();
    Call(Settings::SettingsHost().recalculateDeGhost);
}

void HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked()
{
    syncRawDevelopmentWindow();
    Call(Settings::SettingsHost().recalculateDeGhost);
}

void HDROperatorDockWidget::deGhostSliderValueChanged()
{
    syncRawDevelopmentWindow();
    Call(Settings::SettingsHost().recalculateDeGhost);
}

// Intensity has a host hook of its own for the blend; the other de-ghosting controls ask for the
// full recalculation instead.
void HDROperatorDockWidget::deGhostBlendSliderValueChanged()
{
    syncRawDevelopmentWindow();
    Call(Settings::SettingsHost().recalculateDeGhostBlend);
}

// Copies the de-ghosting controls from the RAW development window into this dock without starting
// anything. Returns unchanged when that window does not exist.
void HDROperatorDockWidget::takeDeGhostFromRAWDevelopment()
{
    const HDRRAWDevelopmentWindow* w = g_pRAWDevelopmentWindow;
    if (!w)
        return;
    // These five are silenced because a combo box, for one, also signals changes made in code; its
    // slot would start a recalculation and sync back to the window being read. The group box is
    // not in the list, since its slot hangs on clicked, which setChecked does not emit.
    QWidget* blocked[5] = {m_pDeGhostLocalCheckBox, m_pDeGhostLocalComboBox, m_pDeGhostBlendSlider, m_pDeGhostSlider,
                           m_pDeGhostPanoramaCheckBox};
    bool was[5];
    for (int i = 0; i < 5; ++i)
        was[i] = blocked[i]->blockSignals(true);
    m_pDeGhostGroupBox->setChecked(w->m_pDeGhostGroupBox->isChecked());
    m_pDeGhostLocalCheckBox->setChecked(w->m_pDeGhostLocalCheckBox->isChecked());
    m_pDeGhostLocalComboBox->setCurrentIndex(w->m_pDeGhostLocalComboBox->currentIndex());
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked());
    m_pDeGhostBlendSlider->setValueRelative(w->m_pDeGhostBlendSlider->getValueRelative());
    m_pDeGhostSlider->setValueRelative(w->m_pDeGhostSlider->getValueRelative());
    m_pDeGhostPanoramaCheckBox->setChecked(w->m_pDeGhostPanoramaCheckBox->isChecked());
    // Puts back each widget's own earlier state, so one that was already blocked by a caller stays
    // blocked.
    for (int i = 0; i < 5; ++i)
        blocked[i]->blockSignals(was[i]);
}
