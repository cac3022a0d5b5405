/*
 * Runs the dock in which the user picks operators from a catalogue, lines them up in a chain and
 * edits their parameters. At start-up it builds one list item and one parameter page per catalogue
 * definition, and the definition's index addresses item, page and widget set alike. Row r of the
 * chain list stands for entry r of the bound chain, so list, entries and recorded check states
 * have to change together. An edit runs from a widget's signal through a slot into the current
 * row's entry, then to the recalculation mark and the updateCurrentPostProcessing signal.
 * Selecting a row goes the other way, with blocked signals and a loading flag keeping it from
 * returning as an edit.
 */
#include "document/exposure_series.h"
#include "gui/postprocessing/post_processing_dock.h"

#include "chain/post_processing.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/preferences/options_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

// Set by the constructor and cleared by the destructor, so it is null while no dock exists.
HDRPostProcessingDockWidget* g_pPostProcessingDock = nullptr;

namespace {

// The operator id sits in this role on the catalogue items, and chain rows inherit it because they
// are copies of those items. It is the link from a row back to its definition; the role after it
// holds the name of the row's layer icon.
constexpr int kIdRole = Qt::UserRole;   // role 32
// Upper limit for the chain list's height, not for the chain's length: updateGroupTitles stops
// growing the list here and further rows are reached by scrolling.
constexpr int kChainListMaxRows = 11;

// The table's order is the order on screen, and the number stored in an entry is the mode, not the
// position. Entries of one group have to stand together, because buildPage puts a separator
// wherever the group changes. Mode 3, for example, is the fifth entry and lands at combo index 5,
// after four modes and one separator.
const struct {
    const char* label;
    int mode;
    int group;
} kBlendModes[43] = {
    {"Blendmode Normal", 0, 1}, {"Blendmode Aufhellen", 1, 1}, {"Blendmode Abdunkeln", 2, 1},
    {"Blendmode Durchschnitt", 4, 1}, {"Blendmode Multiplizieren", 3, 2}, {"Blendmode Länge", 5, 2},
    {"Blendmode Doppelte Stärke", 6, 2}, {"Blendmode Kubisch", 26, 2}, {"Blendmode Euklidisch", 27, 2},
    {"Blendmode Überblenden", 30, 2}, {"Blendmode Differenz", 7, 3}, {"Blendmode Negation", 8, 3},
    {"Blendmode Ausschluss", 10, 3}, {"Blendmode Invers Addieren", 31, 3},
    {"Blendmode Negativ Multiplizieren", 9, 4}, {"Blendmode Weiches Licht", 12, 4},
    {"Blendmode Hartes Licht", 13, 4}, {"Blendmode Lineares Licht", 18, 4},
    {"Blendmode Strahlendes Licht", 19, 4}, {"Blendmode Lichtpunkt", 20, 4},
    {"Blendmode Farbig abwedeln", 14, 5}, {"Blendmode Farbig nachbelichten", 15, 5},
    {"Blendmode Linear abwedeln", 16, 5}, {"Blendmode Linear nachbelichten", 17, 5},
    {"Blendmode Reflektieren", 22, 6}, {"Blendmode Leuchten", 23, 6}, {"Blendmode Farbe expandieren", 28, 6},
    {"Blendmode Farbe komprimieren", 29, 6}, {"Blendmode Harte Mischung", 21, 6},
    {"Blendmode Quadratische Division", 11, 7}, {"Blendmode Phoenix", 24, 7}, {"Blendmode Division", 25, 7},
    {"Blendmode Schatten dominieren", 32, 8}, {"Blendmode Mitteltöne dominieren", 33, 8},
    {"Blendmode Lichter dominieren", 34, 8}, {"Blendmode Graustufen dominieren", 35, 8},
    {"Blendmode Farben dominieren", 36, 8}, {"Blendmode Rotkanal", 37, 9}, {"Blendmode Grünkanal", 38, 9},
    {"Blendmode Blaukanal", 39, 9}, {"Blendmode kein Rotkanal", 40, 10}, {"Blendmode kein Grünkanal", 41, 10},
    {"Blendmode kein Blaukanal", 42, 10}};

// The three lists under the program's style: rows of 17 pixels (15 and the style's
// 1-pixel item border, not the 23 its item padding gives), which the list heights
// count on, and no padding around the rows, with a font a step smaller than the
// dock's: the longest operator names then stand whole beside a scroll bar, a check
// box and an icon.
const QString kListStyle = QStringLiteral("QListView { padding: 0px; font-size: 10px; } "
                                          "QListView::item { height: 15px; padding: 0px 1px; }");

const QString kGeometryButtonStyle =
    QStringLiteral("QPushButton { padding: 0px; min-height: 30px; max-height: 30px; border-width: 1px; }");

// The tags make Qt treat the text as rich text, which it wraps to several lines; a plain tooltip
// would stay on a single line however long it is.
QString wrapTooltip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Change tolerances: below them an edit is stored but does not call for a re-run.
constexpr float kSliderTolerance = 0.0002f;
// Blend modes are whole numbers, so picking another mode differs by at least 1 and is far above
// this; the margin only absorbs float noise.
constexpr float kComboTolerance = 0.002f;
// Opacity is held in percent, 0 to 100, so one step of the spin box's last digit is 1.0 and counts
// as a change.
constexpr float kOpacityTolerance = 0.001f;

} // namespace

// Tints both the operator's list row and the category button of the same type, so that the two
// match. Types outside the table are clamped: -3 takes the first colour, 12 the last one, grey.
// The alpha of 28 out of 255, about 11 percent, keeps the text on top readable.
QColor PP_OperatorTypeColor(int type)
{
    static const int rgb[8][3] = {{255, 127, 57}, {248, 255, 57}, {118, 255, 57}, {57, 255, 211},
                                  {57, 99, 255},  {187, 57, 255}, {255, 57, 178}, {128, 128, 128}};
    const int t = std::clamp(type, 0, 7);
    return QColor(rgb[t][0], rgb[t][1], rgb[t][2], 28);
}

// A free function has no tr of its own, so the title is translated in the QObject context; a
// translation filed under the dock's class would not be found.
HDRPostProcessingDockWidget* PP_CreatePostProcessingDock(QWidget* mainWindow, const QStringList& addonFiles)
{
    return new HDRPostProcessingDockWidget(QObject::tr("Expertenmodus"), mainWindow, addonFiles);
}

// The order of the steps matters. The panels come first because the catalogue is spread over
// widgets they create: pages go into the parameter stack and items into the two catalogue lists.
// Titles, heights and the first filter run count those items and so come last.
HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                                         const QStringList& addonFiles)
    : HDRDockWidget(title, parent)
{
    g_pPostProcessingDock = this;
    setObjectName(QStringLiteral("PostProcessingDock"));
    // The optimizer tools start from their learned trends.
    loadOptimizerTrends();
    for (SOptimizerTool& tool : m_aOptimizerTools)
        tool.fTrend = tool.fLearnedTrend;
    // The panels in their order on screen.
    createModePanel();
    createExportPanel();
    createRadarPanel();
    createInfoPanel();
    createSCAPanel();
    createCataloguePanel();
    createGreyscalePanel();
    createFilmTypePanel();
    createLightPanel();
    createStructurePanel();
    createOptimizerPanel();
    createHSLBlendPanel();
    createColorTonesPanel();
    createStencilPanel();
    createWebAnimPanel();
    // Has to run after createCataloguePanel, since it also connects the two catalogue lists for
    // their tooltips. It ends the content layout with a stretch, so a panel added after it would
    // be pushed to the bottom.
    createChainPanel();
    registerGroup(QStringLiteral("TonemappingCollapsible"), m_pTonemappingCollapsible);
    registerGroup(QStringLiteral("FilterCollapsible"), m_pFilterCollapsible);
    registerGroup(QStringLiteral("ChainGroupBox"), m_pChainGroupBox);
    registerGroup(QStringLiteral("ParameterStack"), m_pParameterStack);
    // Built-in and add-on definitions are loaded completely before buildPages walks them once. A
    // definition added later would have neither an item nor a page, and its index would point past
    // the widget sets.
    m_catalogue.loadBuiltIn();
    for (const QString& path : addonFiles)
        m_catalogue.loadAddonFile(path, nullptr);
    buildPages();
    // Distributes the items that buildPages has just created, so the two calls cannot change
    // places.
    fillCatalogueLists();
    updateInfoPanel();
    updateGroupTitles();
    // The tone-mapping list shows all its rows.
    m_pTonemappingList->setFixedHeight(std::max(18 * m_pTonemappingList->count() - 3, 69));
    // Clicks the first filter button, which checks the categories 1 to 6 and runs updateFilterList
    // over the effect list; the list must be filled by now. Without it the category buttons would
    // start unchecked and hide every effect.
    showAllFilters();
    applyDockMode();
}

HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget()
{
    // Items that sit in a list are deleted by that list, so deleting them here too would free them
    // twice. The child widgets still exist at this point, as Qt destroys them in the base class
    // destructor after this body, so listWidget gives a valid answer.
    for (QListWidgetItem* item : m_vCatalogueItems)
        if (!item->listWidget())
            delete item;
    // Both registrations are withdrawn only if they still name this dock. Another dock that has
    // registered itself in the meantime keeps its place.
    if (g_pPostProcessingDock == this)
        g_pPostProcessingDock = nullptr;
    if (Chain::PostProcessingDock() == this)
        Chain::SetPostProcessingDock(nullptr);
}

void HDRPostProcessingDockWidget::getHelpText(QString& text)
{
    // Both texts are keys: their translations carry the help page.
    text = tr("HDRPostProcessingDockWidget tavrin VERSION_NORMAL");
    text += tr("HDRPostProcessingDockWidget RealtimeAnimMode");
    text += QStringLiteral("</br>");
}

// ---------------------------------------------------------------- panels

void HDRPostProcessingDockWidget::createCataloguePanel()
{
    // Builds the search field, the list of tone-mapping operators and the list of effects,
    // together with the hidden buttons that hold the effect list's category filter. The lists stay
    // empty here; fillCatalogueLists fills them once the definitions are loaded.
    auto* searchRow = new QHBoxLayout;
    m_pSearchEdit = new QLineEdit(m_pContent);
    m_pSearchEdit->setPlaceholderText(tr("Filter suchen"));
    m_pSearchEdit->setClearButtonEnabled(true);
    m_pSearchEdit->setMaxLength(100);
    m_pSearchEdit->setContextMenuPolicy(Qt::NoContextMenu);
    searchRow->addWidget(m_pSearchEdit);
    // Each change of the text filters the list anew. The search narrows what the category buttons
    // let through; it does not replace them.
    connect(m_pSearchEdit, &QLineEdit::textChanged, this, &HDRPostProcessingDockWidget::updateFilterList);

    m_pTonemappingCollapsible = new HDRCollapsible(m_pContent);
    m_pTonemappingList = new HDRTonemappingListWidget(this);
    // Nine rows of 17 pixels and 4 more, 157 in all, hold until the constructor sets the height
    // again from the real number of rows.
    m_pTonemappingList->setFixedHeight(17 * 9 + 4);
    // Needed for itemEntered: without mouse tracking Qt sends that signal only while a mouse
    // button is held, and listItemEntered would not set the entry's tooltip on mere hovering.
    m_pTonemappingList->setMouseTracking(true);
    m_pTonemappingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* tmLayout = new QVBoxLayout;
    tmLayout->setContentsMargins(0, 0, 0, 4);
    tmLayout->addWidget(m_pTonemappingList);
    m_pTonemappingCollapsible->addLayout(tmLayout, true);
    m_pTonemappingCollapsible->registerWidget(m_pTonemappingList);

    m_pFilterCollapsible = new HDRCollapsible(m_pContent);
    auto* filterLayout = new QVBoxLayout;
    filterLayout->setContentsMargins(0, 0, 0, 4);
    filterLayout->setSpacing(3);
    filterLayout->addLayout(searchRow);
    // The category filter: nine buttons that hold its state, hidden, clicked by the
    // effect list's menu. Their row is placed in no panel.
    static const char* const kFilterTips[9] = {
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle aktivieren"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Kantenfilter"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Geometriefilter"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Belichtungsfilter"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Farbfilter"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Glättungsfilter"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "künstlerische Filter"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "nur Filter für 360-Grad-Panoramen"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle deaktivieren")};
    // The layout is never installed on a widget, so no Qt parent would delete it and the smart
    // pointer owns it. The buttons in it belong to the dock.
    m_pFilterButtonLayout = std::make_unique<QHBoxLayout>();
    m_pFilterButtonLayout->setSpacing(0);
    m_pFilterButtonLayout->setContentsMargins(0, 0, 0, 0);
    // The window that holds the dock is told of every filter click when it offers it.
    QWidget* window = parentWidget();
    // The parent's class is not known here, so its slot is looked up by signature at run time. The
    // string-based connect further down is made only when the slot exists, as Qt would otherwise
    // print a warning for each button. A dock without a parent simply gets false.
    const bool highlight = window && window->metaObject()->indexOfSlot("highlightPostProcessingDockWidget()") >= 0;
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(this);
        m_pFilterButtonLayout->addWidget(b);
        b->setFixedSize(18, 18);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filterButtonClicked);
        if (highlight)
            connect(b, SIGNAL(clicked()), window, SLOT(highlightPostProcessingDockWidget()));
        // The index is the button's meaning. 0 and 8 are plain commands, all and none, and hold no
        // state; 1 to 6 are check boxes for the operator type of the same number; 7 is a check box
        // that further restricts the result to panorama effects.
        if (i == 0 || i == 8) {
            b->setIcon(QIcon::fromTheme(QString::fromLatin1(i == 0 ? "FilterListAllActive" : "FilterListAllInActive")));
        } else {
            b->setCheckable(true);
            const QColor c = PP_OperatorTypeColor(i);
            b->setStyleSheet(QString::asprintf("QPushButton { background: rgba(%i,%i,%i,%i); }", c.red(), c.green(),
                                               c.blue(), c.alpha()));
        }
        b->setToolTip(wrapTooltip(tr(kFilterTips[i])));
        m_apFilterButtons[i] = b;
    }
    // The effect list reads the category buttons through its parent, the dock.
    m_pPostProcessList = new HDRPostProcessListWidget(this);
    // Room for twelve rows of 17 pixels, 204, and 3 to spare. Unlike the tone-mapping list this
    // one keeps its height and scrolls, since the filter changes the number of visible rows.
    m_pPostProcessList->setFixedHeight(207);
    m_pPostProcessList->setMouseTracking(true);
    m_pPostProcessList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filterLayout->addWidget(m_pPostProcessList);
    m_pFilterCollapsible->addLayout(filterLayout, true);
    m_pFilterCollapsible->registerWidget(m_pPostProcessList);
    m_pFilterCollapsible->registerWidget(m_pSearchEdit);
    connect(m_pFilterCollapsible, &HDRCollapsible::collapse, this,
            &HDRPostProcessingDockWidget::removeFilterButtonMargins);

    // The cast gives both elements of the braced list the same type, which the loop needs to
    // deduce it. Double click and the menu's add command share addNewOperator, so both ways of
    // adding behave alike.
    for (HDRTonemappingListWidget* list : {m_pTonemappingList, static_cast<HDRTonemappingListWidget*>(m_pPostProcessList)}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setStyleSheet(kListStyle);
        connect(list, &QListWidget::itemDoubleClicked, this, &HDRPostProcessingDockWidget::addNewOperator);
        connect(list, &HDRTonemappingListWidget::contextItemAdd, this, &HDRPostProcessingDockWidget::addNewOperator);
    }
    // The effect list's filter commands click the filter buttons.
    const std::pair<void (HDRPostProcessListWidget::*)(), int> filterCommands[9] = {
        {&HDRPostProcessListWidget::contextFilterAll, 0},      {&HDRPostProcessListWidget::contextFilterEnhance, 1},
        {&HDRPostProcessListWidget::contextFilterGeometry, 2}, {&HDRPostProcessListWidget::contextFilterExposure, 3},
        {&HDRPostProcessListWidget::contextFilterColorize, 4}, {&HDRPostProcessListWidget::contextFilterSmooth, 5},
        {&HDRPostProcessListWidget::contextFilterArtistic, 6}, {&HDRPostProcessListWidget::contextFilterPanorama, 7},
        {&HDRPostProcessListWidget::contextFilterNone, 8}};
    // Menu commands click the buttons instead of calling the filter directly. A hidden button
    // still toggles and sends clicked, so the check state stays in one place and
    // filterButtonClicked finds the button as its sender.
    for (const auto& [signal, button] : filterCommands) {
        connect(m_pPostProcessList, signal, m_apFilterButtons[button], &QPushButton::click);
        m_apFilterButtons[button]->hide();
    }
    m_pContentLayout->addWidget(m_pTonemappingCollapsible);
    m_pContentLayout->addWidget(m_pFilterCollapsible);
}

void HDRPostProcessingDockWidget::createChainPanel()
{
    // Builds the chain list, the stack of parameter pages below it and several hidden buttons that
    // serve as targets for menu commands. Connections are made while the list is empty, so later
    // code that fills it has to block signals where a slot must not react.
    m_pChainGroupBox = new QGroupBox(m_pContent);
    auto* layout = new QVBoxLayout(m_pChainGroupBox);
    // No side margins: a parameter page is as wide as the dock allows.
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(4);
    m_pChainList = new Kit::QListWidget(this);
    m_pChainList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows can be dragged within this list only. A move shifts the rows alone; the orderChanged
    // signal then lets operatorOrderChanged bring the chain's entries into the same order.
    m_pChainList->setDragDropMode(QAbstractItemView::InternalMove);
    m_pChainList->setDefaultDropAction(Qt::MoveAction);
    m_pChainList->setStyleSheet(kListStyle);
    layout->addWidget(m_pChainList);
    m_pParameterStack = new QStackedWidget(m_pChainGroupBox);
    layout->addWidget(m_pParameterStack, 0, Qt::AlignHCenter);
    // Nothing is selected yet. addOperator and setCurrentPostProcessing show the stack once the
    // chain has rows and the expert mode button is checked.
    m_pParameterStack->hide();
    connect(m_pChainList, &QListWidget::currentRowChanged, this, &HDRPostProcessingDockWidget::selectOperator);
    // Qt sends itemChanged for a new icon, text or tooltip as well as for the check box.
    // operatorItemChanged therefore compares with the recorded check states before it treats the
    // signal as a click.
    connect(m_pChainList, &QListWidget::itemChanged, this, &HDRPostProcessingDockWidget::operatorItemChanged);
    connect(m_pChainList, &QListWidget::itemDoubleClicked, this, &HDRPostProcessingDockWidget::removeOperator);
    connect(m_pChainList, &Kit::QListWidget::itemContextRemoveClicked, this, &HDRPostProcessingDockWidget::removeOperator);
    connect(m_pChainList, &Kit::QListWidget::itemContextRemoveAllClicked, this,
            &HDRPostProcessingDockWidget::removeAllOperators);
    connect(m_pChainList, &Kit::QListWidget::itemContextCopyClicked, this, &HDRPostProcessingDockWidget::copyOperator);
    connect(m_pChainList, &Kit::QListWidget::itemContextResetClicked, this, &HDRPostProcessingDockWidget::resetOperator);
    connect(m_pChainList, &Kit::QListWidget::orderChanged, this, &HDRPostProcessingDockWidget::operatorOrderChanged);
    // Tied to a real click and not to the change of the current row, so binding another chain,
    // which also selects rows, does not scroll the dock.
    connect(m_pChainList, &QListWidget::itemClicked, this, &HDRPostProcessingDockWidget::revealChainAndPage);
    // The bulk activation commands: hidden buttons that the chain list's menu clicks.
    static const char* const kChosenIcons[4] = {"StacklistAllActive", "StacklistUptothis", "StacklistOnlythis",
                                                "StacklistAllInActive"};
    static const char* const kChosenTips[4] = {
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle gewählten Filter aktivieren"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle bis zum selektierten Filter einschalten"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "nur selektierten Filter einschalten"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle gewählten Filter deaktivieren")};
    // The button's index is the command number that choosenFilterButtonClicked works with: 0 all
    // on, 1 on up to the selected row, 2 only the selected row, 3 all off. Icons, tooltips and the
    // menu connections below follow the same order.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(m_pChainGroupBox);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(kChosenIcons[i])));
        b->setToolTip(wrapTooltip(tr(kChosenTips[i])));
        b->setFixedSize(18, 18);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::choosenFilterButtonClicked);
        b->hide();
        m_apChosenButtons[i] = b;
    }
    // The chain list's bulk commands click them.
    connect(m_pChainList, &Kit::QListWidget::contextFilterAllActivate, m_apChosenButtons[0], &QPushButton::click);
    // The signal is called a toggle, yet it is wired to command 1, which switches on the rows up
    // to the selected one and switches off the rest.
    connect(m_pChainList, &Kit::QListWidget::contextFilterAllToggle, m_apChosenButtons[1], &QPushButton::click);
    connect(m_pChainList, &Kit::QListWidget::contextFilterAllSingle, m_apChosenButtons[2], &QPushButton::click);
    connect(m_pChainList, &Kit::QListWidget::contextFilterAllDeactivate, m_apChosenButtons[3], &QPushButton::click);
    // The panorama mode and radius display switches: hidden, reached through the
    // project settings and the main window.
    m_pPanoramaCheckBox = new QCheckBox(tr("360 Grad Panorama mode"), m_pChainGroupBox);
    m_pPanoramaCheckBox->setToolTip(wrapTooltip(tr("tooltip 360 Grad Panorama mode")));
    // Connected to clicked, not toggled: code that sets the check box with setChecked causes no
    // recalculation, while a click by the user or by a call of click does.
    connect(m_pPanoramaCheckBox, &QCheckBox::clicked, this, &HDRPostProcessingDockWidget::panoramaModeClicked);
    m_pPanoramaCheckBox->hide();
    m_pRadiusDisplayButton = new QPushButton(m_pChainGroupBox);
    m_pRadiusDisplayButton->setIcon(QIcon::fromTheme(QStringLiteral("RadiusDisplay")));
    m_pRadiusDisplayButton->setToolTip(wrapTooltip(tr("Tooltip Radiusanzeige ein/aus")));
    m_pRadiusDisplayButton->setCheckable(true);
    m_pRadiusDisplayButton->setFixedSize(18, 18);
    connect(m_pRadiusDisplayButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::radiusDisplayClicked);
    m_pRadiusDisplayButton->hide();
    // The lists have different types, so the element type is spelled out as their common base
    // class. All three share one slot, which finds the list through its sender.
    for (QListWidget* list : std::initializer_list<QListWidget*>{m_pTonemappingList, m_pPostProcessList, m_pChainList}) {
        list->setMouseTracking(true);
        connect(list, &QListWidget::itemEntered, this, &HDRPostProcessingDockWidget::listItemEntered);
    }
    m_pContentLayout->addWidget(m_pChainGroupBox);
    m_pContentLayout->addStretch(1);
}

// ---------------------------------------------------------------- catalogue and pages

void HDRPostProcessingDockWidget::buildPages()
{
    // Creates item and page for each definition in catalogue order. From then on index n means the
    // same operator in definitions, m_vCatalogueItems, m_vOperatorWidgets and the parameter stack.
    // Skipping a definition in one of them would show the wrong page for those that follow.
    for (const SPPDefinition& def : m_catalogue.definitions()) {
        auto* item = new QListWidgetItem(def.entry.strName);
        item->setData(kIdRole, QVariant::fromValue<uint>(def.entry.uiId));
        item->setBackground(PP_OperatorTypeColor(def.entry.eType));
        // The item belongs to no list yet; fillCatalogueLists hands it to one, and the destructor
        // deletes it if that has not happened.
        m_vCatalogueItems.append(item);
        buildPage(def);
    }
}

// Builds the page for one operator from its control descriptions. The page exists once per
// operator, however often the chain uses it; loadEntryIntoPage fills it with the values of the
// selected entry. The widgets are collected by kind, and a widget's position within its kind later
// yields the index of its parameter, so the order of appending matters.
void HDRPostProcessingDockWidget::buildPage(const SPPDefinition& def)
{
    auto* page = new QGroupBox(def.entry.strName, this);
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Ties the page's size to its layout's size hint, so the page changes size when a control
    // appears or vanishes. The event filter watches for exactly that and fits the stack.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Narrow side margins: a page must fit the dock's fixed width with its widest row.
    layout->setContentsMargins(6, 0, 6, 11);
    layout->addSpacing(5);
    SPPOperatorWidgets w;
    for (const SPPControlDef& c : def.vControls) {
        const QString tip = wrapTooltip(c.strTooltip);
        switch (c.eKind) {
        case EPPControlKind::Combo: {
            auto* row = new QHBoxLayout;
            // Combo, caption and spin box within the 230 pixels of the pickers.
            row->setSpacing(2);
            layout->addLayout(row);
            auto* combo = new QComboBox(page);
            // Starts with the number of the first group, so no separator stands at the top. The 43
            // modes in ten groups get nine separators and make 52 combo rows.
            int group = 1;
            for (const auto& mode : kBlendModes) {
                if (mode.group != group) {
                    combo->insertSeparator(combo->count());
                    group = mode.group;
                }
                // Separators take up combo indices, so index and mode number differ. The mode
                // travels as item data: parameterValueChanged reads it with currentData, and
                // loadEntryIntoPage finds the row again with findData.
                combo->addItem(tr(mode.label), mode.mode);
            }
            combo->setCurrentIndex(0);
            combo->setToolTip(tip);
            combo->setMaxVisibleItems(combo->count());
            combo->setFixedWidth(126);
            combo->setVisible(c.bVisible);
            row->addWidget(combo);
            auto* caption = new QLabel(tr("Deckkraft"), page);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            caption->setStyleSheet(QStringLiteral("font: 9px;"));
            caption->setVisible(c.bVisible);
            row->addWidget(caption);
            auto* spin = new QDoubleSpinBox(page);
            spin->setToolTip(wrapTooltip(tr("Tooltip LayerEffekt SpinBox")));
            spin->setFixedSize(55, 22);
            spin->setDecimals(0);
            spin->setRange(0, 100);
            spin->setSingleStep(10);
            spin->setAccelerated(true);
            spin->setValue(100);
            spin->setSuffix(QStringLiteral("%"));
            spin->setContextMenuPolicy(Qt::NoContextMenu);
            // Without this the spin box would report each typed digit: entering 75 would first
            // start a calculation for 7. Now the value is reported once the input is finished.
            spin->setKeyboardTracking(false);
            spin->setVisible(c.bVisible);
            row->addWidget(spin);
            // Connected after the starting values are set, so building the page does not look like
            // an edit. The spin box goes through its own slot, which drops changes during a
            // calculation.
            connect(combo, &QComboBox::currentIndexChanged, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            connect(spin, &QDoubleSpinBox::valueChanged, this, &HDRPostProcessingDockWidget::opactiySpinBoxValueChanged);
            // Combo and spin box are appended as a pair. Together they are one parameter, with the
            // mode in value 0 and the opacity in value 1, and a single index finds both.
            w.m_vBlendCombos.append(combo);
            w.m_vOpacitySpinBoxes.append(spin);
            break;
        }
        case EPPControlKind::Geometry: {
            // This picker is never shown on the page; it only stores the geometry values. The user
            // reaches them through the four buttons below it.
            auto* picker = new HDRPositionPicker(HDRPositionPicker::ePickGeometry, c.strName, page);
            picker->setFixedWidth(230);
            picker->setToolTip(tip);
            picker->hide();
            picker->setEnabled(c.bVisible);
            // 128 points with two coordinates each match the 256 values a picker holds.
            for (int n = 0; n < 128; ++n)
                picker->setDefaultPoint(0.0f, 0.0f, n);
            picker->resetToDefault();
            layout->addWidget(picker);
            connect(picker, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            w.m_vGeometryPickers.append(picker);
            auto* row = new QHBoxLayout;
            layout->addLayout(row);
            const struct {
                const char* icon;
                const char* fallback;
                const char* tip;
                int width;
                Qt::Alignment align;
                QVector<QPushButton*>* list;
            } buttons[4] = {
                {"GeometryEdit", "Maske", "Tooltip GeometryButton Select", 52, Qt::AlignLeft, &w.m_vGeometryEditButtons},
                {"GeometryCopy", "\u2750", "Tooltip GeometryButtonCopy Select", 32, Qt::AlignRight,
                 &w.m_vGeometryCopyButtons},
                {"GeometryPaste", "\u2913", "Tooltip GeometryButtonPaste Select", 32, Qt::AlignLeft,
                 &w.m_vGeometryPasteButtons},
                {"GeometryDelete", "\u2715", "Tooltip GeometryButtonClear Select", 40, Qt::AlignRight,
                 &w.m_vGeometryDeleteButtons}};
            // The list pointer in each table row says which vector takes the button. All four
            // vectors grow by one per geometry control, so a button's position in its vector is
            // also the position of its picker.
            for (const auto& b : buttons) {
                auto* button = new QPushButton(page);
                const QIcon icon = QIcon::fromTheme(QString::fromLatin1(b.icon));
                // An icon theme without this name gives an empty icon, and the button would be
                // blank; a sign from the table stands in as text.
                if (icon.isNull())
                    button->setText(QString::fromUtf8(b.fallback));
                else
                    button->setIcon(icon);
                button->setToolTip(wrapTooltip(tr(b.tip)));
                button->setFixedSize(b.width, 32);
                // The program's style gives push buttons a minimum height of its own,
                // which would win over the fixed size: pin the height in the sheet.
                button->setStyleSheet(kGeometryButtonStyle);
                button->setVisible(c.bVisible);
                row->addWidget(button, 0, b.align | Qt::AlignVCenter);
                connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::geometryButtonPressed);
                b.list->append(button);
            }
            // Pasting stays disabled until geometry has been copied. The copy command then enables
            // the paste buttons on all pages at once.
            w.m_vGeometryPasteButtons.last()->setEnabled(m_bGeometryCopied);
            break;
        }
        case EPPControlKind::Slider: {
            auto* row = new QHBoxLayout;
            row->setSpacing(2);
            layout->addLayout(row);
            auto* button = new QPushButton(page);
            // For a texture the slider's range is a range of texture slots. The button opens the
            // choice, and the slider is hidden further down but keeps the chosen slot number, so
            // storing and loading work as for any other slider.
            if (c.bHasTexture) {
                button->setToolTip(wrapTooltip(tr("Tooltip SliderButton Texture Select")));
                button->setIcon(QIcon::fromTheme(QStringLiteral("TextureSelect")));
                button->setText(QStringLiteral("…"));
                button->setFixedHeight(51);
                // Reports each slot this control could select as used. Numbers outside 0 to 1023
                // are skipped, so a range of 1020 to 1030 marks 1020 to 1023.
                for (int slot = c.iMin; slot <= c.iMax; ++slot)
                    if (slot >= 0 && slot < 1024)
                        MP_UI_SetTextureUsed(slot, 1);
            } else {
                button->setToolTip(wrapTooltip(tr("Tooltip SliderButton Realtime Preview")));
                button->setIcon(QIcon::fromTheme(QStringLiteral("Play")));
                button->setText(QStringLiteral("▸"));
                button->setFixedSize(14, 18);
                button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; font-size: 9px; }"));
            }
            button->setVisible(c.bVisible);
            row->addWidget(button, 0, Qt::AlignVCenter);
            if (c.bHasTexture)
                connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::textureButtonPressed);
            else
                connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::sliderButtonPressed);
            auto* slider = new HDRSlider(page, c.strName, c.strLow, c.strHigh, c.strUnit, c.iMin, c.iMax, 5,
                                         c.iGrating, false, c.strStyle, false);
            slider->setFixedWidth(212);
            row->addWidget(slider);
            slider->setToolTip(tip);
            slider->setVisible(c.bVisible);
            slider->setEnabledSilently(c.bVisible);
            // The starting value is set before valueUpdated is connected, so it does not arrive in
            // parameterValueChanged.
            slider->setValueRelative(c.fDefault);
            slider->setDefaultValueRelative(c.fDefault);
            // Has to come after setVisible, which would bring the slider back.
            if (c.bHasTexture)
                slider->hide();
            slider->m_bIsRadius = c.bIsRadius;
            connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            // Slider and button are appended together, so the index of a pressed button is the
            // index of its slider. sliderButtonPressed and textureButtonPressed rely on this.
            w.m_vSliders.append(slider);
            w.m_vSliderButtons.append(button);
            break;
        }
        case EPPControlKind::Line:
        case EPPControlKind::Position:
        case EPPControlKind::Spline:
        case EPPControlKind::Color: {
            const int mode = c.eKind == EPPControlKind::Line       ? HDRPositionPicker::ePickLine
                             : c.eKind == EPPControlKind::Position ? HDRPositionPicker::ePickPoint
                             : c.eKind == EPPControlKind::Spline   ? HDRPositionPicker::ePickSpline
                                                                   : HDRPositionPicker::ePickColor;
            auto* picker = new HDRPositionPicker(mode, c.strName, page);
            picker->setFixedWidth(230);
            picker->setToolTip(tip);
            picker->setVisible(c.bVisible);
            picker->setEnabled(c.bVisible);
            if (c.eKind == EPPControlKind::Line) {
                // A line is stored as two points, with the start under index 0 and the end under
                // index 1. The defaults are in place before the picker is reset to them.
                picker->setDefaultPoint(c.fX, c.fY, 0);
                picker->setDefaultPoint(c.fX2, c.fY2, 1);
                picker->resetToDefault();
                w.m_vLinePickers.append(picker);
            } else if (c.eKind == EPPControlKind::Position) {
                picker->setPositionType(c.iPositionType);
                picker->setDefaultPoint(c.fX, c.fY, 0);
                picker->resetToDefault();
                w.m_vPositionPickers.append(picker);
            } else if (c.eKind == EPPControlKind::Spline) {
                picker->setSplinePreset(c.iCategory, c.iPreset);
                picker->setCurveColor(c.iCurveColor);
                w.m_vSplinePickers.append(picker);
            } else {
                picker->setDefaultColorF(c.fR, c.fG, c.fB);
                picker->resetToDefault();
                w.m_vColorPickers.append(picker);
            }
            layout->addWidget(picker);
            connect(picker, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            break;
        }
        }
    }
    // Lines, positions, curves and colours sit below the sliders whatever their
    // creation order: the loader already creates them in that order.
    if (def.vControls.isEmpty()) {
        // Created without a parent; adding it to the layout makes it a child of the page, which
        // then deletes it.
        auto* label = new QLabel(tr("keine Parameter verfügbar"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("font: italic"));
        label->setFixedSize(233, 15);
        layout->addWidget(label);
    }
    // The stack gives pages their index in the order they are added. This is the sole place that
    // adds one, so the index equals the definition's and selectOperator can use it directly.
    m_pParameterStack->addWidget(page);
    // Lets the dock's eventFilter notice when the page changes its size later on.
    page->installEventFilter(this);
    m_vOperatorWidgets.append(w);
}

void HDRPostProcessingDockWidget::fillCatalogueLists()
{
    // Groups the items by type and sorts each group by name before adding it. The map alone would
    // deliver the types in alphabetical order; the separate list of names keeps the order in which
    // the catalogue first mentions them.
    QStringList typeOrder;
    QMap<QString, QVector<int>> byType;
    for (int i = 0; i < m_catalogue.definitions().size(); ++i) {
        const QString& type = m_catalogue.definitions()[i].strType;
        if (!byType.contains(type))
            typeOrder.append(type);
        byType[type].append(i);
    }
    for (const QString& type : typeOrder) {
        QVector<int> items = byType[type];
        // What is sorted are indices, not items, so m_vCatalogueItems keeps the catalogue's order
        // that the other code depends on. Equal names keep their order from loading.
        std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
            return m_vCatalogueItems[a]->text() < m_vCatalogueItems[b]->text();
        });
        // One type name decides the list: everything that is not tone mapping goes into the effect
        // list, one block per type. Adding an item makes the list its owner.
        QListWidget* list = type == QLatin1String("tonemapping") ? m_pTonemappingList : m_pPostProcessList;
        for (int i : items)
            list->addItem(m_vCatalogueItems[i]);
    }
}

QGroupBox* HDRPostProcessingDockWidget::parameterPage(int definition) const
{
    // An index outside the stack gives a null page, and the cast passes null on.
    return qobject_cast<QGroupBox*>(m_pParameterStack->widget(definition));
}

QPushButton* HDRPostProcessingDockWidget::filterButton(int type) const
{
    return type >= 0 && type < 9 ? m_apFilterButtons[type] : nullptr;
}

int HDRPostProcessingDockWidget::findDefinition(uint32_t id) const
{
    // An unknown id leads to definition 0 instead of a negative index, so callers can index the
    // catalogue without a check of their own as long as it holds a definition. Code that must
    // recognise an unknown id asks the catalogue itself, as setCurrentPostProcessing does.
    return std::max(0, m_catalogue.indexOfId(id));
}

int HDRPostProcessingDockWidget::getChainRowDefinition(int row) const
{
    // A negative row, which means that no row is current, stands for the first one. In an empty
    // list there is no item and the result is 0, so callers check the row themselves before they
    // touch an entry.
    QListWidgetItem* item = m_pChainList->item(row < 0 ? 0 : row);
    return item ? findDefinition(item->data(kIdRole).toUInt()) : 0;
}

// ---------------------------------------------------------------- filtering and titles

QString HDRPostProcessingDockWidget::tonemappingTitle() const
{
    return tr("Tonemapping") + QStringLiteral(" (%1)").arg(m_pTonemappingList->count());
}

QString HDRPostProcessingDockWidget::filterTitle() const
{
    // Counts rows that the filter has not hidden. isHidden is the row's own mark, so the number is
    // right even while the panel is collapsed.
    int shown = 0;
    for (int i = 0; i < m_pPostProcessList->count(); ++i)
        shown += m_pPostProcessList->item(i)->isHidden() ? 0 : 1;
    return tr("Post-Processing Filter") + QStringLiteral(" (%1/%2)").arg(shown).arg(m_pPostProcessList->count());
}

QString HDRPostProcessingDockWidget::chainTitle() const
{
    // Counts the check boxes, not the entries: five rows with three checked give (3/5). It
    // therefore has to be called after the boxes are up to date.
    int active = 0;
    for (int i = 0; i < m_pChainList->count(); ++i)
        active += m_pChainList->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return tr("gewählte Filter") + QStringLiteral(" (%1/%2)").arg(active).arg(m_pChainList->count());
}

void HDRPostProcessingDockWidget::updateGroupTitles()
{
    m_pTonemappingCollapsible->setTitle(tonemappingTitle());
    m_pFilterCollapsible->setTitle(filterTitle());
    m_pChainGroupBox->setTitle(chainTitle());
    // The height leaves one empty row below the last one until the limit is reached: an empty
    // chain gets 17 * 1 + 2 = 19 pixels, four rows get 17 * 5 + 2 = 87, and ten or more get 17 *
    // 11 + 2 = 189. Whoever changes the number of rows has to call this method.
    const int rows = m_pChainList->count();
    m_pChainList->setFixedHeight(17 * std::max(1, std::min(rows + 1, kChainListMaxRows)) + 2);
}

void HDRPostProcessingDockWidget::filterButtonClicked()
{
    // The buttons 1 to 7 have already changed their state when clicked arrives, so only all and
    // none need work here. setChecked sends no clicked signal, so the list is filtered once and
    // not six times. The panorama button keeps its state in both cases.
    QObject* s = sender();
    if (s == m_apFilterButtons[0] || s == m_apFilterButtons[8])
        for (int i = 1; i <= 6; ++i)
            m_apFilterButtons[i]->setChecked(s == m_apFilterButtons[0]);
    updateFilterList();
}

void HDRPostProcessingDockWidget::showAllFilters() { m_apFilterButtons[0]->click(); }

void HDRPostProcessingDockWidget::removeFilterButtonMargins()
{
    m_pFilterButtonLayout->setSpacing(0);
    m_pFilterButtonLayout->setContentsMargins(0, 0, 0, 0);
}

void HDRPostProcessingDockWidget::updateFilterList()
{
    const QString search = m_pSearchEdit->text();
    const bool panoOnly = m_apFilterButtons[7]->isChecked();
    for (int i = 0; i < m_pPostProcessList->count(); ++i) {
        QListWidgetItem* item = m_pPostProcessList->item(i);
        // The list is sorted by name, so a row number says nothing about the definition; the id
        // does.
        const SPPOperator& def = m_catalogue.definitions()[findDefinition(item->data(kIdRole).toUInt())].entry;
        // The range test comes first because the type is used as a button index. Types 0 and 7
        // have no category button among 1 to 6 and stay hidden in this list.
        bool show = def.eType >= 1 && def.eType <= 6 && m_apFilterButtons[def.eType]->isChecked();
        // The panorama switch is a further condition, not a category: an effect needs its own
        // category checked and the panorama mark.
        if (panoOnly && !def.bPano)
            show = false;
        if (!search.isEmpty() && !item->text().contains(search, Qt::CaseInsensitive))
            show = false;
        // Rows are hidden, never removed, so the list keeps owning its items and the total in the
        // title stays the same.
        item->setHidden(!show);
    }
    updateGroupTitles();
}

// ---------------------------------------------------------------- chain entries

void HDRPostProcessingDockWidget::markChanged()
{
    // Callers set the mark before they send updateCurrentPostProcessing, so a receiver that acts
    // at once already finds it. Without a bound chain there is nothing to mark.
    if (!m_pCurrentPostProcessing)
        return;
    m_pCurrentPostProcessing->m_bNeedsRecalc = true;
    // The user's own edit: the tile offers its buttons again, also when an
    // assistant's change still waits (real-time off) for the run that carries it.
    m_pCurrentPostProcessing->m_bKeepPresetButtons = false;
}

void HDRPostProcessingDockWidget::markAssistantChanged()
{
    // Counterpart of markChanged for changes that are not edits of an entry by hand, such as
    // playback or the panorama switch. Both request a recalculation and differ only in the flag
    // for the preset buttons, so whichever was called last decides.
    if (!m_pCurrentPostProcessing)
        return;
    m_pCurrentPostProcessing->m_bNeedsRecalc = true;
    m_pCurrentPostProcessing->m_bKeepPresetButtons = true;
}

QListWidgetItem* HDRPostProcessingDockWidget::addOperator(QListWidgetItem* item, bool select)
{
    // Appends a chain row as a copy of the given item, with text, id and colour. The chain must
    // already hold the matching entry, because the selection loads it and the layer icons are
    // asked for by row number. The copy belongs to no list until addItem.
    auto* row = new QListWidgetItem(*item);
    row->setHidden(false);
    // Dropping onto a row is left out of the flags, so a dragged row can land between others but
    // not on top of one and replace it.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    {
        // Adding the row would otherwise reach the slots while m_vActiveStates is still one row
        // short.
        const QSignalBlocker block(m_pChainList);
        row->setCheckState(Qt::Checked);
        m_pChainList->addItem(row);
    }
    rebuildActiveStates();
    if (select) {
        // setCurrentRow selects the operator through its signal, but sends none if that row is
        // already current. The direct call after it makes sure that the page is loaded in this
        // case too.
        m_pChainList->setCurrentRow(m_pChainList->count() - 1);
        selectOperator(m_pChainList->count() - 1);
    }
    if (m_pExpertModeButton->isChecked())
        m_pParameterStack->setVisible(m_pChainList->count() > 0);
    updateLayerDecorations();
    return row;
}

QListWidgetItem* HDRPostProcessingDockWidget::addNewOperator(QListWidgetItem* catalogueItem)
{
    // Adds a fresh entry with the catalogue's values to the end of the chain and selects it. The
    // entry is appended before the row, as addOperator expects. Returns null when no chain is
    // bound.
    if (!catalogueItem || !m_pCurrentPostProcessing)
        return nullptr;
    const int n = findDefinition(catalogueItem->data(kIdRole).toUInt());
    m_pCurrentPostProcessing->m_vOperators.append(m_catalogue.newEntry(n));
    QListWidgetItem* row = addOperator(catalogueItem, true);
    markChanged();
    emit updateCurrentPostProcessing();
    updateGroupTitles();
    revealChainAndPage();
    return row;
}

QListWidgetItem* HDRPostProcessingDockWidget::copyOperator(QListWidgetItem* chainRow)
{
    if (!chainRow || !m_pCurrentPostProcessing)
        return nullptr;
    // An item that is not in the chain list has row -1 and is turned away here, before the row is
    // used as an index.
    const int r = m_pChainList->row(chainRow);
    if (r < 0 || r >= m_pCurrentPostProcessing->m_vOperators.size())
        return nullptr;
    const int n = findDefinition(chainRow->data(kIdRole).toUInt());
    // The copy is built from the catalogue's entry and takes over only the parameters. It goes to
    // the end of the chain and is active, even if its source was switched off. Being a local
    // object, it is not affected when the append moves the vector's contents.
    SPPOperator entry = m_catalogue.definitions()[n].entry;
    entry.bActive = true;
    entry.vParameters = m_pCurrentPostProcessing->m_vOperators[r].vParameters;
    m_pCurrentPostProcessing->m_vOperators.append(entry);
    QListWidgetItem* row = addOperator(chainRow, true);
    markChanged();
    emit updateCurrentPostProcessing();
    updateGroupTitles();
    revealChainAndPage();
    return row;
}

// Binds a chain to the dock and rebuilds the list from its entries. Null unbinds: the list is
// emptied, the parameter stack hidden and the slots that need a chain return early. The chain is
// not marked as changed, since showing it is no edit.
void HDRPostProcessingDockWidget::setCurrentPostProcessing(CPostProcessing* chain)
{
    if (chain) {
        // The dock's title names the bound chain; shown plain until the dock is active.
        m_strTitle = chain->GetCategoryAndName();
        setActive(false);
    }
    m_pCurrentPostProcessing = chain;
    // The film type and the greyscale filter are the dock's; every bound chain takes them.
    if (chain) {
        chain->SetFilmType(getFilmTypeId());
        chain->SetGreyScaleColor(m_pGreyscaleHueSlider->getValueRelative());
        chain->SetGreyScaleSaturation(m_pGreyscaleIntensitySlider->getValueRelative());
    }
    {
        // The new chain is already bound while the old rows are still there. Signals sent during
        // the clearing would apply old rows to new entries.
        const QSignalBlocker block(m_pChainList);
        m_pChainList->clear();
    }
    if (chain) {
        for (int i = 0; i < chain->m_vOperators.size(); ++i) {
            SPPOperator& e = chain->m_vOperators[i];
            // A stored entry is matched by id, then by kernel name, and finally falls back to the
            // first definition. Every entry thus gets a row, which keeps row numbers and entry
            // numbers equal.
            int n = m_catalogue.indexOfId(e.uiId);
            if (n < 0)
                n = m_catalogue.indexOfKernel(e.strKernel);
            if (n < 0)
                n = 0;
            // Only the last row is selected while filling, which saves loading a page for each of
            // the others. The first row takes over at the end.
            QListWidgetItem* row = addOperator(m_vCatalogueItems[n], i == chain->m_vOperators.size() - 1);
            // The entry takes the catalogue's name in the current language.
            e.strName = row->text();
            // addOperator creates rows checked. Setting the stored state with signals on would
            // look like a click by the user and mark the chain for recalculation.
            const QSignalBlocker block(m_pChainList);
            row->setCheckState(e.bActive ? Qt::Checked : Qt::Unchecked);
        }
    }
    // addOperator recorded the last row while it was still checked. Read again, or an icon change
    // on an inactive last row would later pass for a click on its check box.
    rebuildActiveStates();
    if (m_pExpertModeButton->isChecked())
        m_pParameterStack->setVisible(m_pChainList->count() > 0);
    // Pickers measure positions in the bound document's pixels; colours need no document.
    if (chain)
        for (const SPPOperatorWidgets& w : m_vOperatorWidgets)
            for (const QVector<HDRPositionPicker*>* list :
                 {&w.m_vPositionPickers, &w.m_vLinePickers, &w.m_vSplinePickers, &w.m_vGeometryPickers})
                for (HDRPositionPicker* picker : *list)
                    picker->adaptToImage();
    if (m_pChainList->count() > 0) {
        m_pChainList->setCurrentRow(0);
        selectOperator(0);
    }
    updateGroupTitles();
}

void HDRPostProcessingDockWidget::revealChainAndPage()
{
    // On a low screen the chain and its page lie below the catalogue: after the user
    // opened a page, scroll the dock so that the chain list and as much of the page
    // as fits are in view, never hiding the chain's top. Done once the layout has
    // taken the new rows and page.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, when sizes are settled. By then the chain panel may be hidden,
        // hence the test; if the dock itself is gone, Qt drops the call because the dock is its
        // context object.
        if (!m_pScrollArea || !m_pChainGroupBox->isVisible())
            return;
        QScrollBar* bar = m_pScrollArea->verticalScrollBar();
        const int view = m_pScrollArea->viewport()->height();
        const int top = m_pChainGroupBox->mapTo(m_pContent, QPoint(0, 0)).y();
        int bottom = m_pChainList->mapTo(m_pContent, QPoint(0, m_pChainList->height())).y();
        QWidget* page = m_pParameterStack->currentWidget();
        if (page && m_pParameterStack->isVisible())
            bottom = std::max(bottom, page->mapTo(m_pContent, QPoint(0, page->height())).y() + 4);
        int value = bar->value();
        // Scrolls down just far enough for the bottom edge, then back if that hides the top, which
        // therefore wins. With a view of 600, a bottom at 900 and a position of 0 the first step
        // gives 300; if the chain starts at 250, the second step makes it 250.
        if (bottom > value + view)
            value = bottom - view;
        if (top < value)
            value = top;
        bar->setValue(value);
    });
}

void HDRPostProcessingDockWidget::fitParameterStack()
{
    // The stack is as high as the page it shows, not as the highest of all pages:
    // nothing empty below a short page.
    if (QWidget* page = m_pParameterStack->currentWidget())
        m_pParameterStack->setFixedHeight(page->sizeHint().height());
}

bool HDRPostProcessingDockWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A page grows when its controls rearrange themselves once shown.
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        && watched == m_pParameterStack->currentWidget())
        fitParameterStack();
    // The event is only observed and goes on to the base class; returning true here would keep the
    // page from laying itself out.
    return HDRDockWidget::eventFilter(watched, event);
}

void HDRPostProcessingDockWidget::rebuildActiveStates()
{
    // Records which rows are checked. operatorItemChanged compares against it, so it has to be
    // refreshed after each change made to the rows or their boxes with signals blocked, otherwise
    // the next icon change would be taken for a click.
    m_vActiveStates.resize(m_pChainList->count());
    for (int i = 0; i < m_pChainList->count(); ++i)
        m_vActiveStates[i] = m_pChainList->item(i)->checkState() == Qt::Checked;
}

void HDRPostProcessingDockWidget::selectOperator(int row)
{
    // A row of -1, sent when the list loses its current row, is ignored and the page stays as it
    // was.
    if (row < 0 || row >= m_pChainList->count())
        return;
    // The method runs both as a slot of currentRowChanged and by direct calls. In the second case
    // the row is set with signals blocked, so that it does not call itself again.
    if (m_pChainList->currentRow() != row) {
        const QSignalBlocker block(m_pChainList);
        m_pChainList->setCurrentRow(row);
    }
    const int n = getChainRowDefinition(row);
    m_pParameterStack->setCurrentIndex(n);
    fitParameterStack();
    loadEntryIntoPage(row);
}

void HDRPostProcessingDockWidget::loadEntryIntoPage(int row)
{
    if (!m_pCurrentPostProcessing || row < 0 || row >= m_pCurrentPostProcessing->m_vOperators.size())
        return;
    // Hands the entry's parameters to the page's widgets in a fixed order: sliders, positions,
    // lines, curves, colours, blend modes, geometry. parameterValueChanged calculates its indices
    // from the same order, so a new kind has to be added in both places.
    const SPPOperator& e = m_pCurrentPostProcessing->m_vOperators[row];
    const SPPOperatorWidgets& w = m_vOperatorWidgets[getChainRowDefinition(row)];
    // Not every widget has its signals blocked below; while the flag is set, parameterValueChanged
    // returns at once and nothing is written back.
    m_bLoading = true;
    int k = 0;
    // Hands out the next parameter only if it has the expected kind; otherwise it gives null and
    // does not move on. If an entry holds two sliders and a position but the page has three
    // sliders, the third slider keeps its value and the position still reaches its picker.
    auto next = [&](int kind) -> const SPPParameter* {
        if (k >= e.vParameters.size() || e.vParameters[k].eType != kind)
            return nullptr;
        return &e.vParameters[k++];
    };
    for (HDRSlider* s : w.m_vSliders)
        if (const SPPParameter* p = next(eSLIDER)) {
            const QSignalBlocker block(s);
            s->loadValueRelative(p->pfValues[0]);
        }
    for (const QVector<HDRPositionPicker*>* list :
         {&w.m_vPositionPickers, &w.m_vLinePickers, &w.m_vSplinePickers, &w.m_vColorPickers})
        for (HDRPositionPicker* picker : *list) {
            const int kind = list == &w.m_vPositionPickers ? ePOSITION
                             : list == &w.m_vLinePickers   ? eLINE
                             : list == &w.m_vSplinePickers ? eSPLINE
                                                           : eCOLOR;
            if (const SPPParameter* p = next(kind)) {
                picker->setValues(p->pfValues);
                picker->matchSplinePreset();
            }
        }
    for (int i = 0; i < w.m_vBlendCombos.size(); ++i)
        if (const SPPParameter* p = next(eCOMBO)) {
            const QSignalBlocker b1(w.m_vBlendCombos[i]);
            const QSignalBlocker b2(w.m_vOpacitySpinBoxes[i]);
            const int mode = int(p->pfValues[0]);
            int index = w.m_vBlendCombos[i]->findData(mode);
            // A mode that the table does not contain is shown as the last combo row. The signals
            // are blocked, so the stored mode is not overwritten by this.
            w.m_vBlendCombos[i]->setCurrentIndex(index >= 0 ? index : w.m_vBlendCombos[i]->count() - 1);
            w.m_vOpacitySpinBoxes[i]->setValue(p->pfValues[1]);
        }
    for (HDRPositionPicker* picker : w.m_vGeometryPickers)
        if (const SPPParameter* p = next(eGEO))
            picker->setValues(p->pfValues);
    m_bLoading = false;
}

void HDRPostProcessingDockWidget::opactiySpinBoxValueChanged()
{
    // An opacity typed while the engine calculates is dropped.
    if (MP_UI_GetCalculating() == 1)
        return;
    parameterValueChanged();   // the spin box stays the sender
}

void HDRPostProcessingDockWidget::parameterValueChanged()
{
    // Stores the value of the widget that sent the signal in the entry of the current row. It
    // depends on sender, so a call from ordinary code, outside a slot, finds no widget and stores
    // nothing.
    if (m_bLoading || !m_pCurrentPostProcessing || m_pChainList->count() == 0)
        return;
    const int row = m_pChainList->currentRow();
    if (row < 0 || row >= m_pCurrentPostProcessing->m_vOperators.size())
        return;
    SPPOperator& e = m_pCurrentPostProcessing->m_vOperators[row];
    const SPPOperatorWidgets& w = m_vOperatorWidgets[getChainRowDefinition(row)];
    QObject* s = sender();
    // Parameter index of the k-th element of each kind: sliders, positions, lines,
    // curves, colours, combos, geometry.
    const int base[7] = {0,
                         int(w.m_vSliders.size()),
                         int(w.m_vSliders.size() + w.m_vPositionPickers.size()),
                         int(w.m_vSliders.size() + w.m_vPositionPickers.size() + w.m_vLinePickers.size()),
                         int(w.m_vSliders.size() + w.m_vPositionPickers.size() + w.m_vLinePickers.size()
                             + w.m_vSplinePickers.size()),
                         int(w.m_vSliders.size() + w.m_vPositionPickers.size() + w.m_vLinePickers.size()
                             + w.m_vSplinePickers.size() + w.m_vColorPickers.size()),
                         int(w.m_vSliders.size() + w.m_vPositionPickers.size() + w.m_vLinePickers.size()
                             + w.m_vSplinePickers.size() + w.m_vColorPickers.size() + w.m_vBlendCombos.size())};
    bool changed = false;
    bool found = false;
    // An entry can hold fewer parameters than the page has widgets. The result is then null,
    // nothing is stored and the edit does not count as a change.
    auto param = [&](int index) -> SPPParameter* {
        return index < e.vParameters.size() ? &e.vParameters[index] : nullptr;
    };
    for (int k = 0; k < w.m_vSliders.size() && !found; ++k)
        if (s == w.m_vSliders[k]) {
            found = true;
            if (SPPParameter* p = param(base[0] + k)) {
                const float v = w.m_vSliders[k]->getValueRelative();
                // Compared before the new value is written. Moving from 0.5000 to 0.5001 is stored
                // without a mark, moving to 0.5010 sets it.
                changed = std::fabs(v - p->pfValues[0]) >= kSliderTolerance;
                p->pfValues[0] = v;
            }
        }
    const QVector<HDRPositionPicker*>* pickers[4] = {&w.m_vPositionPickers, &w.m_vLinePickers, &w.m_vSplinePickers,
                                                     &w.m_vColorPickers};
    for (int list = 0; list < 4 && !found; ++list)
        for (int k = 0; k < pickers[list]->size() && !found; ++k)
            if (s == (*pickers[list])[k]) {
                found = true;
                // The base table gives the index at which each kind begins. With three sliders,
                // one position, two lines, one curve, one colour and one blend mode it reads 0, 3,
                // 4, 6, 7, 8, 9; the second line, with list 1 and k 1, is parameter 4 + 1 = 5.
                if (SPPParameter* p = param(base[1 + list] + k)) {
                    // Picker values are compared byte by byte without a tolerance, so even the
                    // smallest move of a point counts.
                    changed = std::memcmp(p->pfValues, (*pickers[list])[k]->values(), sizeof(p->pfValues)) != 0;
                    std::memcpy(p->pfValues, (*pickers[list])[k]->values(), sizeof(p->pfValues));
                }
            }
    for (int k = 0; k < w.m_vBlendCombos.size() && !found; ++k)
        if (s == w.m_vBlendCombos[k] || s == w.m_vOpacitySpinBoxes[k]) {
            found = true;
            if (SPPParameter* p = param(base[5] + k)) {
                // Whichever of the pair sent the signal, both values are read and stored, so mode
                // and opacity cannot drift apart.
                const float mode = float(w.m_vBlendCombos[k]->currentData().toInt());
                const float opacity = float(w.m_vOpacitySpinBoxes[k]->value());
                changed = std::fabs(mode - p->pfValues[0]) >= kComboTolerance
                          || std::fabs(opacity - p->pfValues[1]) >= kOpacityTolerance;
                p->pfValues[0] = mode;
                p->pfValues[1] = opacity;
            }
        }
    for (int k = 0; k < w.m_vGeometryPickers.size() && !found; ++k)
        if (s == w.m_vGeometryPickers[k]) {
            found = true;
            if (SPPParameter* p = param(base[6] + k)) {
                changed = std::memcmp(p->pfValues, w.m_vGeometryPickers[k]->values(), sizeof(p->pfValues)) != 0;
                std::memcpy(p->pfValues, w.m_vGeometryPickers[k]->values(), sizeof(p->pfValues));
            }
        }
    if (!found)
        return;
    updateLayerDecorations();   // a blend mode or a mask changes the row's icon
    if (!e.bActive)
        return;   // an inactive entry keeps the value without a re-run
    if (changed)
        markChanged();
    // Sent for an active entry even when the change stayed below the tolerance; only the
    // recalculation mark is missing then.
    emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::removeOperator(QListWidgetItem* item)
{
    if (!item || !m_pCurrentPostProcessing)
        return;
    // Also the slot for a double click in the chain list, which is why it asks first. A refusal
    // leaves row and entry untouched.
    const int row = m_pChainList->row(item);
    if (row < 0)
        return;
    if (!confirm(tr("Operator entfernen"),
                 tr("Soll der Operator \"%1\" aus der Liste entfernt werden?").arg(item->text()))) {
        updateGroupTitles();
        return;
    }
    // Read now, because the entry is gone further down. An inactive operator adds nothing to the
    // result, so its removal needs no recalculation.
    const bool wasActive = row < m_pCurrentPostProcessing->m_vOperators.size()
                           && m_pCurrentPostProcessing->m_vOperators[row].bActive;
    {
        // Taking the row out changes the current row, and its signal would load a page while the
        // list is already one shorter than the chain. takeItem passes ownership to the caller, so
        // the item is deleted here.
        const QSignalBlocker block(m_pChainList);
        delete m_pChainList->takeItem(row);
    }
    if (row < m_pCurrentPostProcessing->m_vOperators.size())
        m_pCurrentPostProcessing->m_vOperators.removeAt(row);
    rebuildActiveStates();
    if (m_pExpertModeButton->isChecked())
        m_pParameterStack->setVisible(m_pChainList->count() > 0);
    // The row that moved up is selected, or the new last one: of five rows, removing row 2 selects
    // the former row 3, and removing row 4 selects row 3.
    if (m_pChainList->count() > 0)
        selectOperator(std::min(row, m_pChainList->count() - 1));
    updateGroupTitles();
    if (wasActive) {
        markChanged();
        emit updateCurrentPostProcessing();
    }
}

void HDRPostProcessingDockWidget::removeAllOperators()
{
    if (!confirm(tr("Alle Operatoren entfernen"), tr("Sollen alle Operatoren aus der Liste entfernt werden?")))
        return;
    if (m_pCurrentPostProcessing) {
        const QSignalBlocker block(m_pChainList);
        // Removing from the end keeps the remaining row and entry numbers equal at each step. The
        // signals stay blocked, so no page is loaded for rows about to go.
        while (m_pChainList->count() > 0) {
            const int last = m_pChainList->count() - 1;
            delete m_pChainList->takeItem(last);
            if (last < m_pCurrentPostProcessing->m_vOperators.size())
                m_pCurrentPostProcessing->m_vOperators.removeAt(last);
        }
    }
    rebuildActiveStates();
    if (m_pExpertModeButton->isChecked())
        m_pParameterStack->hide();
    updateGroupTitles();
    markChanged();
    emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::resetOperator(QListWidgetItem* item)
{
    if (!item || !m_pCurrentPostProcessing)
        return;
    const int row = m_pChainList->row(item);
    if (row < 0 || row >= m_pCurrentPostProcessing->m_vOperators.size())
        return;
    SPPOperator& e = m_pCurrentPostProcessing->m_vOperators[row];
    // A new entry from the catalogue supplies the starting values. Only the parameters are taken
    // from it, so the row's check box and its place in the chain remain.
    const SPPOperator fresh = m_catalogue.newEntry(getChainRowDefinition(row));
    const bool differs = e.vParameters != fresh.vParameters;
    e.vParameters = fresh.vParameters;
    // Copies of one operator share a page, so it is reloaded only if it currently shows this row;
    // otherwise the values of another entry would be replaced on screen.
    if (m_pChainList->currentRow() == row)
        loadEntryIntoPage(row);
    if (e.bActive) {
        if (differs)
            markChanged();
        emit updateCurrentPostProcessing();
    }
    updateLayerDecorations();
    updateGroupTitles();
}

void HDRPostProcessingDockWidget::operatorItemChanged(QListWidgetItem* item)
{
    const int row = m_pChainList->row(item);
    if (row < 0 || row >= m_vActiveStates.size() || !m_pCurrentPostProcessing)
        return;
    const bool checked = item->checkState() == Qt::Checked;
    if (checked == m_vActiveStates[row])
        return;   // text, icon or tooltip change, not the check box
    // The record is updated before anything else is triggered, so a further itemChanged for the
    // same row finds equal states and stops above.
    m_vActiveStates[row] = checked;
    if (row < m_pCurrentPostProcessing->m_vOperators.size())
        m_pCurrentPostProcessing->m_vOperators[row].bActive = checked;
    updateGroupTitles();
    markChanged();
    emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::operatorOrderChanged()
{
    // The chain list moved rows (drag and drop or its menu) and recorded in
    // g_vChainOrder where each row came from: bring the chain into the list's order.
    // Rows carry no entry index, and copies of one operator share an id, so only
    // the record tells them apart.
    if (!m_pCurrentPostProcessing)
        return;
    QVector<SPPOperator>& ops = m_pCurrentPostProcessing->m_vOperators;
    const int rows = m_pChainList->count();
    // The record must name each old row exactly once: same length as list and chain, numbers in
    // range and none twice. Anything else would lose or double an entry, so it is not applied.
    bool valid = g_vChainOrder.size() == rows && ops.size() == rows;
    QVector<bool> used(ops.size(), false);
    for (int i = 0; valid && i < rows; ++i) {
        const int from = g_vChainOrder[i];
        valid = from >= 0 && from < ops.size() && !used[from];
        if (valid)
            used[from] = true;
    }
    if (valid) {
        // A copy of the old order is needed because the entries are read from it while the vector
        // is refilled. For entries A, B, C and the record 2, 0, 1 the result is C, A, B.
        const QVector<SPPOperator> before = ops;
        ops.clear();
        for (int i = 0; i < rows; ++i)
            ops.append(before[g_vChainOrder[i]]);
    }
    // The check boxes moved with their rows, so the recorded states have to follow.
    rebuildActiveStates();
    const int current = m_pChainList->currentRow();
    if (current < 0)
        return;
    // The page shows the moved entry, which is the current row now.
    selectOperator(current);
    // Moving an inactive entry does not change the result, so only an active one triggers a
    // recalculation.
    if (valid && m_pChainList->item(current)->checkState() == Qt::Checked) {
        markChanged();
        emit updateCurrentPostProcessing();
    }
}

void HDRPostProcessingDockWidget::panoramaModeClicked()
{
    MP_UI_SetPanoramaMode(m_pPanoramaCheckBox->isChecked() ? 1 : 0);
    // The series' result is brought up to date first (a no-op when nothing it
    // depends on changed), so the chain reruns on the current merge.
    if (g_pExposureSeries && g_pExposureSeries->GetExposureCount() > 0)
        g_pExposureSeries->CalcHDR(false);
    if (!m_pCurrentPostProcessing)
        return;
    // The switch changes an engine setting and no entry, so it uses the mark that keeps the preset
    // buttons. The radius display does the same.
    markAssistantChanged();
    emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::radiusDisplayClicked()
{
    MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);
    if (!m_pCurrentPostProcessing)
        return;
    markAssistantChanged();
    emit updateCurrentPostProcessing();
}

QPushButton* HDRPostProcessingDockWidget::chosenFilterButton(int command) const
{
    return command >= 0 && command < 4 ? m_apChosenButtons[command] : nullptr;
}

void HDRPostProcessingDockWidget::choosenFilterButtonClicked()
{
    // The sending button gives the command number; a call from anywhere else leaves -1 and does
    // nothing.
    int command = -1;
    for (int i = 0; i < 4; ++i)
        if (sender() == m_apChosenButtons[i])
            command = i;
    if (command < 0 || !m_pCurrentPostProcessing)
        return;
    // Without a selection the command for all rows up to the selected one switches on the first
    // row only.
    int last = 0;
    const QList<QListWidgetItem*> selected = m_pChainList->selectedItems();
    if (!selected.isEmpty())
        last = m_pChainList->row(selected.last());
    {
        // Blocked so that the whole command leads to one recalculation at the end and not to one
        // per row.
        const QSignalBlocker block(m_pChainList);
        for (int i = 0; i < m_pChainList->count(); ++i) {
            QListWidgetItem* row = m_pChainList->item(i);
            bool on = true;
            switch (command) {
            case 0: on = true; break;
            // With five rows and row 2 selected, command 1 switches on rows 0, 1 and 2, and
            // command 2 only row 2. Without a selection command 2 switches off every row.
            case 1: on = i <= last; break;
            case 2: on = row->isSelected(); break;
            default: on = false; break;
            }
            row->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    rebuildActiveStates();
    // operatorItemChanged did not run because of the blocked signals, so the entries take over the
    // states here.
    for (int i = 0; i < m_vActiveStates.size() && i < m_pCurrentPostProcessing->m_vOperators.size(); ++i)
        m_pCurrentPostProcessing->m_vOperators[i].bActive = m_vActiveStates[i];
    // Recalculated even when nothing changed: the command is the user's request for it.
    markChanged();
    emit updateCurrentPostProcessing();
    updateGroupTitles();
}

QString HDRPostProcessingDockWidget::operatorTooltip(QListWidgetItem* item) const
{
    const int n = findDefinition(item->data(kIdRole).toUInt());
    if (n >= m_catalogue.definitions().size())
        return QString();
    // The text is found through a key made from the kernel name, in the translation context
    // PPOperators.xml. Qt returns the key itself when there is no translation, so such a tooltip
    // shows the raw key.
    const QString key = QStringLiteral("tooltip ") + m_catalogue.definitions()[n].entry.strKernel;
    return QCoreApplication::translate("PPOperators.xml", key.toUtf8().constData());
}

void HDRPostProcessingDockWidget::listItemEntered(QListWidgetItem* item)
{
    auto* list = qobject_cast<QListWidget*>(sender());
    if (!item || !list)
        return;
    // The tooltip belongs to the list and follows the pointer from entry to entry.
    list->setToolTip(wrapTooltip(operatorTooltip(item)));
}

void HDRPostProcessingDockWidget::updateLayerDecorations()
{
    if (!m_pCurrentPostProcessing)
        return;
    // Setting an icon, data or tooltip sends itemChanged each time. Rows and entries must already
    // match, since the state is asked for by row number.
    const QSignalBlocker block(m_pChainList);
    for (int i = 0; i < m_pChainList->count(); ++i)
        updateLayerDecoration(m_pChainList->item(i), m_pCurrentPostProcessing->GetLayerState(i));
}

void HDRPostProcessingDockWidget::updateLayerDecoration(QListWidgetItem* item, int state)
{
    if (!item)
        return;
    static const char* const kIcons[4] = {"Layer_00_normal", "Layer_01_lighten", "Layer_00_normal+selective",
                                          "Layer_01_lighten+selective"};
    static const char* const kLabels[4] = {"normal", "aktiv", "normal", "aktiv"};
    // States 0 to 3 pick icon and label from the tables: an odd state is labelled active, and 2
    // and 3 use the selective icons. Any other number gets the icon and label for unavailable.
    const bool possible = state >= 0 && state < 4;
    const QString icon = QString::fromLatin1(possible ? kIcons[state] : "Layer_xx_impossible");
    // The labels stand untranslated.
    const QString label = QString::fromUtf8(possible ? kLabels[state] : "nicht verfügbar");
    item->setIcon(QIcon::fromTheme(icon));
    // Kept in a role of its own, next to the id, so that the id which leads to the definition is
    // not overwritten.
    item->setData(Qt::UserRole + 1, icon);
    item->setToolTip(QStringLiteral("<H4><p>") + tr("Layer Effekt: ") + label + QStringLiteral("<br/><br/>")
                     + operatorTooltip(item) + QStringLiteral("</p></H4><p></p>"));
}

bool HDRPostProcessingDockWidget::confirm(const QString& title, const QString& text)
{
    // Three steps decide, in this order: an answer function supplied by the host replaces the
    // dialog altogether; with safety queries switched off in the options the answer is yes;
    // otherwise the user is asked and the call waits. Without an options window it also asks.
    if (m_host.ask)
        return m_host.ask(title, text);
    if (g_pOptionsWindow && !g_pOptionsWindow->isSafetyQueryEnabled())
        return true;
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

float PP_PlaybackPosition(float t)
{
    // Folds the steadily growing playback time into the slider's range: up to 1, back down to 0,
    // then up again. Starting at 0.4, a time of 1.3 gives 0.7 and a time of 2.3 gives 0.3; at 2.4
    // the start value is reached again.
    if (t <= 1.0f)
        return t;
    if (t <= 2.0f)
        return 2.0f - t;
    return t - 2.0f;
}

void HDRPostProcessingDockWidget::sliderButtonPressed()
{
    if (!m_pCurrentPostProcessing)
        return;
    const int row = m_pChainList->currentRow();
    if (row < 0)
        return;
    const SPPOperatorWidgets& w = m_vOperatorWidgets[getChainRowDefinition(row)];
    // The button's index among the slider buttons is the slider's index; a sender that is no such
    // button gives -1 and nothing plays.
    const int k = w.m_vSliderButtons.indexOf(qobject_cast<QPushButton*>(sender()));
    if (k >= 0)
        playSlider(k);
}

void HDRPostProcessingDockWidget::playSlider(int k)
{
    // Moves the slider by itself and has the chain recalculated along the way. The call lasts
    // until playback ends and keeps the interface alive by processing events, so chain and entry
    // can change in the meantime and are checked again for each frame.
    if (!m_pCurrentPostProcessing)
        return;
    const int row = m_pChainList->currentRow();
    if (row < 0 || row >= m_pCurrentPostProcessing->m_vOperators.size())
        return;
    const SPPOperatorWidgets& w = m_vOperatorWidgets[getChainRowDefinition(row)];
    if (k < 0 || k >= w.m_vSliders.size())
        return;
    // Playback shows every frame at preview size only.
    if (m_host.isPreviewMode && !m_host.isPreviewMode()) {
        // Asked before any engine setting is touched, so declining needs no clean-up.
        if (!confirm(tr("Titel Echtzeit-Wiedergabe"), tr("Message Echtzeit-Wiedergabe nur im Preview Mode")))
            return;
        if (m_host.togglePreviewMode)
            m_host.togglePreviewMode();
    }
    if (m_host.countUsage)
        m_host.countUsage(QStringLiteral("m_iAnimModeUsed"));
    // Both settings are saved here because playback lowers the sampling and raises the exponent
    // for its duration.
    const float sampleRate = MP_UI_GetSampleRate();
    const float kernelExponent = MP_UI_GetKernelExponent();
    auto restoreEngine = [&] {
        MP_UI_SetSampleRate(sampleRate);
        MP_UI_SetKernelExponent(kernelExponent);
    };
    MP_UI_SetSampleRate(0.45f);
    // Raises the exponent to at least 3.5: a value of 2 becomes 3.5, a value of 4 stays.
    if (kernelExponent < 3.5f)
        MP_UI_SetKernelExponent(3.5f);
    if (m_host.prepareCalculation)
        m_host.prepareCalculation();
    // Lets pending events run before the stop flag is cleared below, so a stop request left over
    // from earlier does not end this playback.
    QCoreApplication::processEvents();
    MP_UI_SetAnimMode(1);
    MP_UI_SetAnimStop(0);

    HDRSlider* slider = w.m_vSliders[k];
    const int paramIndex = k;   // sliders come first in an entry
    const float start = slider->getValueRelative();
    float t = start;
    float budget = 0.0f;
    bool stopped = false;
    for (int n = 0; n < PP_PLAYBACK_STEPS; ++n) {
        QCoreApplication::processEvents();
        // The events just processed can ask for a stop. The counter jumps to the last step, so the
        // rest of the loop body still runs once as the closing step and then the loop ends.
        if (MP_UI_GetAnimStop() != 0 || MP_UI_GetAnimMode() == 0) {
            stopped = true;
            n = PP_PLAYBACK_STEPS - 1;
        }
        const bool last = n == PP_PLAYBACK_STEPS - 1;
        if (!stopped) {
            // Time advances with every step, whether or not a frame is calculated. At 750 steps
            // per unit, one pass up, down and back to the start value takes 1500 steps.
            t += 1.0f / 750.0f;
            // The slider's own signal would start a second recalculation as an edit by hand; the
            // entry is written directly further down.
            const QSignalBlocker block(slider);
            slider->setValueRelative(PP_PlaybackPosition(t));
        }
        if (last) {
            // Restored before the closing calculation, so the picture that remains is made with
            // the normal settings. After a full run the slider returns to its start value; after a
            // stop it stays where it was.
            restoreEngine();
            MP_UI_SetAnimMode(0);
            if (!stopped) {
                const QSignalBlocker block(slider);
                slider->setValueRelative(start);
            }
            QCoreApplication::processEvents();
        }
        // Skips steps to make up for slow frames, so the slider keeps its pace. After a frame that
        // took 3.5 step times the budget falls to 2.5, 1.5 and 0.5 over three steps without a
        // picture, and the next step calculates again. The last step is always calculated.
        if (budget < PP_PLAYBACK_STEP_MS || last) {
            // The entry may have gone while events were processed.
            if (!m_pCurrentPostProcessing || row >= m_pCurrentPostProcessing->m_vOperators.size())
                break;
            QElapsedTimer frame;
            frame.start();
            // Looked up again for each frame, because the processed events may have changed the
            // vector and left an older reference dangling.
            SPPOperator& e = m_pCurrentPostProcessing->m_vOperators[row];
            if (paramIndex < e.vParameters.size())
                e.vParameters[paramIndex].pfValues[0] = slider->getValueRelative();
            if (e.bActive) {
                markAssistantChanged();
                emit updateCurrentPostProcessing();
            }
            // The measured time contains the recalculation to the extent that the signal's
            // receivers carry it out before emit returns.
            budget = float(frame.nsecsElapsed()) / 1.0e6f;
            MP_UI_SetAnimFrameTime(budget);
            if (m_host.setPlaybackText) {
                // The relative position is turned into the slider's own scale: for a range of 10
                // to 50 and a position of 0.25 this gives 10 + 10 = 20.
                const int value = slider->minimum()
                                  + int(slider->getValueRelative() * float(slider->maximum() - slider->minimum()));
                m_host.setPlaybackText(slider->getName() + QStringLiteral(" %1").arg(value) + slider->getUnit());
            }
        } else {
            budget -= PP_PLAYBACK_STEP_MS;
        }
    }
    // Also reached through the break above, where the closing step has not run. After a regular
    // end it just writes the same values again.
    restoreEngine();
    MP_UI_SetAnimMode(0);
}

void HDRPostProcessingDockWidget::textureButtonPressed()
{
    if (!m_pCurrentPostProcessing || !m_host.selectTexture)
        return;
    const int row = m_pChainList->currentRow();
    if (row < 0)
        return;
    const SPPOperatorWidgets& w = m_vOperatorWidgets[getChainRowDefinition(row)];
    const int k = w.m_vSliderButtons.lastIndexOf(qobject_cast<QPushButton*>(sender()));
    if (k < 0 || k >= w.m_vSliders.size())
        return;
    HDRSlider* slider = w.m_vSliders[k];
    // The slider's limits are the first and last texture slot on offer, and the answer is a slot
    // number within the slider's scale, not a relative value.
    const int chosen = m_host.selectTexture(slider->minimum(), slider->maximum());
    if (chosen < 0)
        return;   // cancelled
    {
        const QSignalBlocker block(slider);
        slider->setValueSnapped(chosen);
    }
    // The blocked change above sends nothing, so this is the single signal for the choice. It
    // comes from the slider, which parameterValueChanged therefore finds as its sender.
    emit slider->valueUpdated();
}

void HDRPostProcessingDockWidget::geometryButtonPressed()
{
    if (!m_pCurrentPostProcessing)
        return;
    const int row = m_pChainList->currentRow();
    if (row < 0 || row >= m_pCurrentPostProcessing->m_vOperators.size())
        return;
    const SPPOperatorWidgets& w = m_vOperatorWidgets[getChainRowDefinition(row)];
    QObject* s = sender();
    // Looks for the sending button in the four button lists. The list gives the action, the
    // position in it the geometry control.
    int k = -1;
    int action = -1;   // 0 edit, 1 copy, 2 paste, 3 delete
    const QVector<QPushButton*>* lists[4] = {&w.m_vGeometryEditButtons, &w.m_vGeometryCopyButtons,
                                             &w.m_vGeometryPasteButtons, &w.m_vGeometryDeleteButtons};
    for (int a = 0; a < 4 && k < 0; ++a)
        for (int i = 0; i < lists[a]->size(); ++i)
            if ((*lists[a])[i] == s) {
                k = i;
                action = a;
            }
    if (k < 0 || k >= w.m_vGeometryPickers.size())
        return;
    SPPOperator& e = m_pCurrentPostProcessing->m_vOperators[row];
    SPPParameter* geo = nullptr;
    // Counts geometry parameters only, since the counter is not reached for other kinds. For k = 1
    // the second geometry parameter of the entry is taken, wherever it stands.
    int seen = 0;
    for (SPPParameter& p : e.vParameters)
        if (p.eType == eGEO && seen++ == k)
            geo = &p;
    if (!geo)
        return;
    HDRPositionPicker* picker = w.m_vGeometryPickers[k];
    switch (action) {
    case 0:
        // Editing happens elsewhere: the listener gets the picker, whose valueUpdated signal
        // brings changed values back through parameterValueChanged.
        emit geometryEditRequested(picker);
        return;
    case 1:
        // The clipboard belongs to the dock, not to a page or chain, so geometry can be carried to
        // another operator and to a chain bound later. Copying changes no entry and so ends
        // without a recalculation.
        std::memcpy(m_afGeometryClipboard, geo->pfValues, sizeof(m_afGeometryClipboard));
        m_bGeometryCopied = true;
        for (const SPPOperatorWidgets& page : m_vOperatorWidgets)
            for (QPushButton* paste : page.m_vGeometryPasteButtons)
                paste->setEnabled(true);
        return;
    case 2:
        if (!m_bGeometryCopied
            || !confirm(tr("Geometrien einfügen"), tr("Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?")))
            return;
        std::memcpy(geo->pfValues, m_afGeometryClipboard, sizeof(m_afGeometryClipboard));
        break;
    case 3:
        if (!confirm(tr("Alle Geometrien löschen"), tr("Sollen alle Geometrien für diesen Effekt entfernt werden?"))) {
            updateLayerDecorations();
            return;
        }
        // The picker is reset first and its values are then copied into the entry, so both hold
        // the same defaults.
        picker->resetToDefault();
        std::memcpy(geo->pfValues, picker->values(), sizeof(geo->pfValues));
        break;
    }
    // setValues sends no signal, so the row's icon, the mark and the update are handled here. Only
    // paste and delete get this far; an inactive entry keeps the new geometry without a
    // recalculation.
    picker->setValues(geo->pfValues);
    updateLayerDecorations();
    if (e.bActive) {
        markChanged();
        emit updateCurrentPostProcessing();
    }
}
