// The preset browser: catalogue, filter panel, tiles, filters and search, layout and
// the tile operations (duplicate, delete, move, favourite).

#include "gui/presets/presets_dock.h"

#include "chain/post_processing.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/kit_host.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_host.h"
#include "gui/kit/exposure_label.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Set near the end of the constructor, once the tiles are loaded, and cleared by the destructor,
// so it is null whenever no dock exists.
HDRPresetsDockWidget* g_pPresetsDock = nullptr;

namespace {

// Holds STYLE_ placeholders, so it has to pass through GUI::ResolveStyleSheet before use. It stays
// unresolved here so that updateSearchFieldStyle can resolve it again.
const char* const kSearchFieldStyle =
    "QLineEdit { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-3; background: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+5, stop:1 #STYLE_BACKGROUND+4); "
    "background-image: url(:/FilterSearch.png); color: #STYLE_TEXTCOLOR; font-weight: bold; }       "
    "QLineEdit::hover { border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-3; background: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+6, stop:1 #STYLE_BACKGROUND+5); "
    "background-image: url(:/FilterSearch.png); color: #STYLE_TEXTCOLOR; font-weight: bold; }";

QWidget* separator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("border: 2px solid black;"));
    return line;
}

QHBoxLayout* row(int spacing = 2)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// Builds the panel first, then the tiles, then the states that depend on both. Tiles are added in
// the order factory, add-on, user, and that order is also the one in which filters, selection and
// layout walk through them.
HDRPresetsDockWidget::HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), IProject(true)
{
    setObjectName(QStringLiteral("PresetsDock"));
    QVBoxLayout* base = contentLayout();
    base->setSizeConstraint(QLayout::SetFixedSize);
    base->setContentsMargins(5, 11, 5, 11);
    scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The outer area does not scroll: the filter panel stays in place and the tiles have a scroll
    // area of their own.
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea()->setStyleSheet(GUI::ResolveStyleSheet(
        QStringLiteral("QScrollArea { background-color: transparent; border: 0px solid #STYLE_MAINCOLOR-2; }")));
    setMinimumHeight(300);

    createFilterPanel();
    base->addWidget(m_pFilterPanel);

    m_pTileScrollArea = new QScrollArea(content());
    base->addWidget(m_pTileScrollArea, 0, Qt::AlignLeft | Qt::AlignTop);
    m_pTileScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTileScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTileScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* tiles = new QWidget;
    m_pTileLayout = new QGridLayout(tiles);
    m_pTileLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTileLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pTileLayout->setContentsMargins(2, 2, 2, 2);
    m_pTileLayout->setSpacing(5);
    m_pTileScrollArea->setWidget(tiles);

    // Factory presets: the program cannot work without them.
    const QStringList factory = Presets::ListFiles(Presets::FactoryFolder(), {Presets::FactoryNameFilter()});
    if (factory.isEmpty()) {
        QMessageBox::critical(parent, tr("Critical error"), tr("No post-processing presets found! Please reinstall..."));
        std::exit(-1);
    }
    for (const QString& path : factory)
        addPresetTile(path);
    // Add-on presets of the active add-ons, in slot order.
    if (PresetsHost().addonPresetNames) {
        for (const QString& name : PresetsHost().addonPresetNames()) {
            // The name is a file-name prefix: no folder part, no pattern characters.
            if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                name.contains(QLatin1String("..")) || name.contains(QRegularExpression(QStringLiteral("[*?\\[\\]]"))))
                continue;
            // The name "Retro" becomes the pattern "Retro*.ini", so one add-on can bring several
            // presets.
            for (const QString& path : Presets::ListFiles(Presets::AddonFolder(), {name + QStringLiteral("*.ini")}))
                addPresetTile(path);
        }
    }
    for (const QString& path : Presets::ListFiles(Presets::UserFolder(), {Presets::UserNameFilter()}))
        addPresetTile(path);

    if (parent) {
        // Connected by signature text because the parent is only known as a QWidget here. The
        // slots are looked up at run time, so their parameter types must be spelled exactly like
        // this in the parent.
        connect(this, SIGNAL(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*)), parent,
                SLOT(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*)));
        connect(this, SIGNAL(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*, bool)), parent,
                SLOT(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*, bool)));
    }
    // One preview per tick keeps the window responsive between tiles. The timer is not started
    // here.
    connect(&m_PreviewTimer, &QTimer::timeout, this, &HDRPresetsDockWidget::createOnePreview);

    updateSearchTags();
    g_pPresetsDock = this;
    // No preset is selected at the start; the highlights stay off until a tile is clicked or
    // selected by code.
    resetLabelHighlights();
    updateFilterButtonStates();
    // Called directly, so there is no sender: only visibility and layout are worked out, and no
    // preset is selected or sent to the parent.
    filterButtonClicked();
    updateFilterButtonTexts();
}

HDRPresetsDockWidget::~HDRPresetsDockWidget()
{
    // Stopped before the buffers go, so no further preview can be started on them. The buffers are
    // static and shared by all chains.
    m_PreviewTimer.stop();
    CPostProcessing::FreeResultBuffers();
    // Cleared only if it still points here, so a dock created later keeps its entry.
    if (g_pPresetsDock == this)
        g_pPresetsDock = nullptr;
}

void HDRPresetsDockWidget::getHelpText(QString& text)
{
    text = tr("HDRPresetsDockWidget tavrin") + tr("HDRPresetsDockWidget PresetCombiner") +
           tr("HDRPresetsDockWidget PresetImportExport") + QStringLiteral("</br>");
}

// ---------------------------------------------------------------- filter panel

Kit::QPushButton* HDRPresetsDockWidget::addFilterButton(QWidget* parent, const QString& label, const QString& key,
                                                        int height)
{
    auto* button = new Kit::QPushButton(label, parent);
    button->m_strFilterKey = key;
    // Kept without a count, because updateFilterButtonTexts rebuilds the visible text from it each
    // time.
    button->m_strLabel = label;
    button->setCheckable(true);
    button->setFixedWidth(126);
    // The list is still empty for the first button, so "all" starts checked and the others do not.
    button->setChecked(m_aFilterButtons.isEmpty());
    std::printf("%s - %d\n", label.toLocal8Bit().constData(), height);
    std::fflush(stdout);
    if (height > 0)
        button->setFixedHeight(height);
    connect(button, &QPushButton::clicked, this, &HDRPresetsDockWidget::filterButtonClicked);
    m_aFilterButtons.append(button);
    m_lstFilterLabels << label;
    return button;
}

void HDRPresetsDockWidget::createFilterPanel()
{
    m_pFilterPanel = new QWidget(content());
    auto* layout = new QVBoxLayout(m_pFilterPanel);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Labels through tr() one by one, so the translation tools see them; then the
    // category key each filters by and the fixed height (0: the style's own).
    const QString labels[13] = {tr("Alle"),          tr("Benutzer"),     tr("Nassplatte"), tr("Rollfilm"),
                                tr("Vintage"),       tr("Polarisation"), tr("Pocket Kamera"), tr("Alte Zeitung"),
                                tr("Plastiklinse"),  tr("Lomografie"),   tr("Kamera Obscura"), tr("Freestyle"),
                                tr("Favouriten")};
    const struct {
        const char* key;
        int height;
    } buttons[13] = {{"", 20},         {"user", 20},     {"wetplate", 0}, {"rollfilm", 0},  {"vintage", 0},
                     {"polarization", 0}, {"pocket", 0}, {"newspaper", 0}, {"holga", 0},    {"lomo", 0},
                     {"obscura", 0},   {"freestyle", 0}, {"favourites", 0}};
    QHBoxLayout* current = nullptr;
    for (int i = 0; i < 13; ++i) {
        // Two buttons a row: 13 buttons make seven rows, the last holding the favourites button
        // alone.
        if (i % 2 == 0) {
            current = row();
            layout->addLayout(current);
        }
        current->addWidget(
            addFilterButton(m_pFilterPanel, labels[i], QLatin1String(buttons[i].key), buttons[i].height));
    }
    // The favourites button must stay last in the tables above, since its index is taken from the
    // list's end (12 here). The other methods use that index to treat it apart from the
    // categories.
    m_iFavouritesButton = int(m_aFilterButtons.size()) - 1;
    Kit::QPushButton* favourites = m_aFilterButtons[m_iFavouritesButton];
    // As wide as a full row: with buttons of 126 this is 2 * 125 + 4 = 254, the same as two
    // buttons and the spacing of 2.
    favourites->setFixedWidth(2 * (m_aFilterButtons[0]->width() - 1) + 4);
    favourites->setFixedHeight(18);
    favourites->setIcon(QIcon::fromTheme(QStringLiteral("PresetFavourite")));

    layout->addWidget(separator(m_pFilterPanel));
    QHBoxLayout* combineRow = row();
    combineRow->setAlignment(Qt::AlignLeft);
    m_pCombineButton = new QPushButton(tr("Kombinieren"), m_pFilterPanel);
    m_pCombineButton->setFixedSize(favourites->width(), 18);
    m_pCombineButton->setToolTip(GUI::ToolTipText(tr("tooltip Votreinstellungen kombinieren")));
    connect(m_pCombineButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::combineButtonClicked);
    combineRow->addWidget(m_pCombineButton);
    layout->addLayout(combineRow);
    layout->addWidget(separator(m_pFilterPanel));

    QHBoxLayout* exchangeRow = row();
    exchangeRow->setAlignment(Qt::AlignLeft);
    m_pImportButton = new QPushButton(tr("Preset Import"), m_pFilterPanel);
    m_pImportButton->setFixedSize(m_aFilterButtons[0]->width(), 28);
    m_pImportButton->setToolTip(GUI::ToolTipText(tr("Tooltip Preset Import")));
    connect(m_pImportButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::importButtonClicked);
    m_pExportButton = new QPushButton(tr("Preset Export"), m_pFilterPanel);
    m_pExportButton->setFixedSize(m_aFilterButtons[0]->width(), 28);
    m_pExportButton->setToolTip(GUI::ToolTipText(tr("Tooltip Preset Export")));
    connect(m_pExportButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::exportButtonClicked);
    exchangeRow->addWidget(m_pImportButton);
    exchangeRow->addWidget(m_pExportButton);
    layout->addLayout(exchangeRow);

    QHBoxLayout* searchRow = row();
    m_pSearchLineEdit = new QLineEdit(m_pFilterPanel);
    m_pSearchLineEdit->setToolTip(GUI::ToolTipText(tr("Tooltip PP Preset Suchfilter")));
    m_pSearchLineEdit->setTextMargins(20, 1, 5, 1);
    m_pSearchLineEdit->setMaxLength(100);
    m_pSearchLineEdit->setFixedWidth(126);
    m_pSearchLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pSearchLineEdit->setStyleSheet(GUI::ResolveStyleSheet(QLatin1String(kSearchFieldStyle)));
    // The search field and the tag combo set each other. Signal blockers in the slots keep a
    // change in one from coming back through the other.
    connect(m_pSearchLineEdit, &QLineEdit::textChanged, this, &HDRPresetsDockWidget::updateSearchFilterList);
    m_pSearchTagComboBox = new QComboBox(m_pFilterPanel);
    m_pSearchTagComboBox->setToolTip(GUI::ToolTipText(tr("Tooltip PP Preset SearchTag Combobox")));
    m_pSearchTagComboBox->setMaxVisibleItems(20);
    m_pSearchTagComboBox->setFixedWidth(126);
    connect(m_pSearchTagComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPresetsDockWidget::filterTagComboBoxIndexChanged);
    searchRow->addWidget(m_pSearchLineEdit);
    searchRow->addWidget(m_pSearchTagComboBox);
    layout->addLayout(searchRow);
}

// Resolves the placeholders anew, so the field takes on the style values valid at the time of the
// call.
void HDRPresetsDockWidget::updateSearchFieldStyle()
{
    if (m_pSearchLineEdit)
        m_pSearchLineEdit->setStyleSheet(GUI::ResolveStyleSheet(QLatin1String(kSearchFieldStyle)));
}

// ---------------------------------------------------------------- catalogue

QString HDRPresetsDockWidget::createNewPresetFilePath()
{
    // The next number follows from the last file in the list, so gaps left by deleted presets
    // before it are not filled. Only a path is returned and no file is made: a second call before
    // the file exists gives the same path.
    const QStringList files = Presets::ListFiles(Presets::UserFolder(), {Presets::UserNameFilter()});
    int number = 0;
    if (!files.isEmpty()) {
        // "tavrinpp_vu_000041.ini" is cut down to "000041", read as 41, and gives
        // "tavrinpp_vu_000042.ini". An empty folder gives 000000.
        QString rest = Presets::FileNameOf(files.last());
        rest.remove(QStringLiteral("tavrinpp_vu_"), Qt::CaseSensitive);
        rest.remove(QStringLiteral(".ini"), Qt::CaseSensitive);
        bool ok = false;
        // Base 10 is given outright; leading zeros do not make the number octal.
        const int last = rest.toInt(&ok, 10);
        // A number at the end of the range would wrap; such a name counts as no number.
        number = (ok && last >= 0 && last < 999999999 ? last : 0) + 1;
    }
    return Presets::UserFolder() + QString::asprintf("tavrinpp_vu_%06d.ini", number);
}

// Appends the tile to the catalogue but does not place it in the grid; a caller that adds one
// later must run the filters or the layout afterwards.
void HDRPresetsDockWidget::addPresetTile(const QString& path)
{
    auto* tile = new HDRPresetGroupBox(m_pTileScrollArea->widget());
    tile->setToolTip(GUI::ToolTipText(tr("tooltip Preset Groupbox")));
    tile->setPresetFile(path);
    // Slots run in the order they were connected: the chain is passed on first, then all
    // highlights are cleared. A tile that wants to stay highlighted sets this after its signal, as
    // reloadClicked does.
    connect(tile, SIGNAL(labelClicked(HDRPresetGroupBox*)), this, SLOT(labelClicked(HDRPresetGroupBox*)));
    connect(tile, SIGNAL(labelClicked(HDRPresetGroupBox*)), this, SLOT(resetLabelHighlights()));
    connect(tile, &HDRPresetGroupBox::favouritePresetClicked, this, &HDRPresetsDockWidget::favouritePresetClicked);
    connect(tile, &HDRPresetGroupBox::copyPresetClicked, this, &HDRPresetsDockWidget::copyPresetClicked);
    connect(tile, &HDRPresetGroupBox::deletePresetClicked, this, &HDRPresetsDockWidget::deletePresetClicked);
    connect(tile, &HDRPresetGroupBox::movePresetUpClicked, this, &HDRPresetsDockWidget::movePresetUpClicked);
    connect(tile, &HDRPresetGroupBox::movePresetDownClicked, this, &HDRPresetsDockWidget::movePresetDownClicked);
    // Tiles show different numbers of buttons, so each takes the size of the first one; the layout
    // works out its columns from that one width.
    if (!m_vecPresets.isEmpty())
        tile->setFixedSize(m_vecPresets.first()->size());
    m_vecPresets.append(tile);
}

// Adds a file that already exists as a tile, brings it into view and selects it. Copying and
// combining both end here.
void HDRPresetsDockWidget::createNewPresetFromFilePath(QString path)
{
    addPresetTile(path);
    // Has to come before the click below: a disabled button ignores click(), and this may be the
    // first user preset.
    updateFilterButtonStates();
    // Under "all" (0) or "user" (1) the new tile belongs in view, and tiles start out as visible,
    // so a new layout is enough. Under another filter the browser switches to "user".
    if (m_aFilterButtons[0]->isChecked() || m_aFilterButtons[1]->isChecked())
        layoutPresetTiles();
    else
        clickFilterButtonQuietly(1);
    HDRPresetGroupBox* tile = m_vecPresets.last();
    // Selects the new tile without asking: the chain goes to the parent and the highlight is set
    // once the other highlights are cleared.
    tile->reloadClicked(true, false);
    scrollToEnd();
}

void HDRPresetsDockWidget::scrollToEnd()
{
    // The container takes its new size first, otherwise the scroll bars' maximum would not include
    // the new tile.
    m_pTileScrollArea->widget()->adjustSize();
    QScrollBar* vertical = m_pTileScrollArea->verticalScrollBar();
    QScrollBar* horizontal = m_pTileScrollArea->horizontalScrollBar();
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
}

// ---------------------------------------------------------------- filters

bool HDRPresetsDockWidget::tileHasCategory(const HDRPresetGroupBox* tile, const QString& key) const
{
    return tile->m_pPostProcessing->m_strCategory == key;
}

// Enables a filter only if at least one loaded tile would pass it. A button can end up disabled
// while still checked; the delete and favourite handlers look for that and go back to "all".
void HDRPresetsDockWidget::updateFilterButtonStates()
{
    // Starts at 1: "all" is never disabled here. The favourites button is skipped because it goes
    // by file path, not by category.
    for (int i = 1; i < m_aFilterButtons.size(); ++i) {
        if (i == m_iFavouritesButton)
            continue;
        bool any = false;
        for (const HDRPresetGroupBox* tile : m_vecPresets)
            if (!tile->m_bLoadFailed && tileHasCategory(tile, m_aFilterButtons[i]->m_strFilterKey)) {
                any = true;
                break;
            }
        m_aFilterButtons[i]->setEnabled(any);
    }
    if (m_iFavouritesButton >= 0) {
        bool any = false;
        // Each test reads the favourites file, so the loop stops at the first hit.
        for (const HDRPresetGroupBox* tile : m_vecPresets)
            if (!tile->m_bLoadFailed && HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFilePath())) {
                any = true;
                break;
            }
        m_aFilterButtons[m_iFavouritesButton]->setEnabled(any);
    }
    updateFilterButtonTexts();
}

// The counts cover the whole catalogue and take no notice of the search text. Three matching tiles
// turn "Rollfilm" into "Rollfilm: 3"; with none, the bare label stands.
void HDRPresetsDockWidget::updateFilterButtonTexts()
{
    for (int i = 0; i < m_aFilterButtons.size(); ++i) {
        Kit::QPushButton* button = m_aFilterButtons[i];
        int count = 0;
        for (const HDRPresetGroupBox* tile : m_vecPresets) {
            if (tile->m_bLoadFailed)
                continue;
            if (i == 0)
                ++count;
            else if (i == m_iFavouritesButton)
                count += HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFilePath()) ? 1 : 0;
            else
                count += tileHasCategory(tile, button->m_strFilterKey) ? 1 : 0;
        }
        button->setText(count > 0 ? button->m_strLabel + QStringLiteral(": %1").arg(count) : button->m_strLabel);
    }
}

// Works out visibility from scratch in two stages: the checked filter lets tiles in, then the
// search text takes some out again. The layout at the end shows what is left.
void HDRPresetsDockWidget::setAllVisibleStates()
{
    for (HDRPresetGroupBox* tile : m_vecPresets) {
        tile->m_bVisible = false;
        tile->hide();
    }
    const bool favourites = m_iFavouritesButton >= 0 && m_aFilterButtons[m_iFavouritesButton]->isChecked();
    for (HDRPresetGroupBox* tile : m_vecPresets) {
        if (tile->m_bLoadFailed)
            continue;
        // "All" is tested first, so it wins whatever else is checked.
        if (m_aFilterButtons[0]->isChecked()) {
            tile->m_bVisible = true;
        } else if (!favourites) {
            for (int i = 1; i < m_aFilterButtons.size(); ++i)
                if (i != m_iFavouritesButton && m_aFilterButtons[i]->isChecked() &&
                    tileHasCategory(tile, m_aFilterButtons[i]->m_strFilterKey))
                    tile->m_bVisible = true;
        } else {
            tile->m_bVisible = HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFilePath());
        }
    }
    const QString search = m_pSearchLineEdit->text();
    // The search only narrows the filter's choice. A tile stays if the text, in any letter case,
    // occurs in its title or its search tag.
    if (!search.isEmpty())
        for (HDRPresetGroupBox* tile : m_vecPresets)
            if (tile->m_bVisible)
                tile->m_bVisible =
                    tile->m_pPostProcessing->GetCategoryAndName().contains(search, Qt::CaseInsensitive) ||
                    tile->m_pPostProcessing->GetSearchTag().contains(search, Qt::CaseInsensitive);
    layoutPresetTiles();
}

void HDRPresetsDockWidget::filterButtonClicked()
{
    // Null when called directly, as the constructor does. A sender that is not one of the filter
    // buttons counts as none too.
    auto* button = qobject_cast<Kit::QPushButton*>(sender());
    if (button && !m_aFilterButtons.contains(button))
        button = nullptr;
    // A category and a search text exclude each other: choosing a category clears the search, just
    // as typing a search goes back to "all".
    if (button && button != m_aFilterButtons[0])
        resetSearchFilter();
    // Makes the buttons act as a group with one checked. Clicking the checked one would switch it
    // off, and this switches it on again. setChecked does not emit clicked, so the slot does not
    // call itself.
    if (button)
        for (Kit::QPushButton* other : m_aFilterButtons)
            other->setChecked(other == button);
    setAllVisibleStates();
    if (!button)
        return;
    // The current preset is kept if the new filter still shows it; otherwise the first visible one
    // takes over.
    HDRPresetGroupBox* highlighted = selectedPreset();
    if (highlighted && highlighted->m_bVisible)
        ensureSelectedVisible();
    else
        selectFirstVisiblePreset();
}

void HDRPresetsDockWidget::clickFilterButtonQuietly(int index)
{
    // click() runs its slots before it returns, so the flag covers exactly this click. Meanwhile
    // selectFirstVisiblePreset does nothing, and the current chain stays while the filter changes.
    m_bAutoSelect = false;
    m_aFilterButtons[index]->click();
    m_bAutoSelect = true;
}

void HDRPresetsDockWidget::resetSearchFilter()
{
    {
        // Without the blocker the cleared text would start updateSearchFilterList and lay out the
        // tiles for a filter that is just being changed.
        const QSignalBlocker block(m_pSearchLineEdit);
        m_pSearchLineEdit->setText(QString());
    }
    const QSignalBlocker block(m_pSearchTagComboBox);
    // Entry 1 stands for no search.
    m_pSearchTagComboBox->setCurrentIndex(1);
}

// ---------------------------------------------------------------- selection

void HDRPresetsDockWidget::labelClicked(HDRPresetGroupBox* tile)
{
    emit updatePostProcessing(tile->m_pPostProcessing, tile);
}

void HDRPresetsDockWidget::resetLabelHighlights()
{
    for (HDRPresetGroupBox* tile : m_vecPresets)
        tile->setHighlighted(false);
}

void HDRPresetsDockWidget::resetCalculatedStates()
{
    for (HDRPresetGroupBox* tile : m_vecPresets)
        tile->m_bCalculated = false;
}

void HDRPresetsDockWidget::selectFirstVisiblePreset()
{
    // Leaves the selection alone during a quiet filter click.
    if (!m_bAutoSelect || m_vecPresets.isEmpty())
        return;
    HDRPresetGroupBox* first = nullptr;
    for (HDRPresetGroupBox* tile : m_vecPresets)
        if (tile->m_bVisible) {
            first = tile;
            break;
        }
    // A filter or search that leaves no tile keeps the former chain in use.
    if (!first)
        return;
    resetCalculatedStates();
    resetLabelHighlights();
    // The highlight can be set before the signal here: this is the dock's own signal, not the
    // tile's, so it does not trigger resetLabelHighlights.
    first->setHighlighted(true);
    emit updatePostProcessing(first->m_pPostProcessing, first);
    ensureSelectedVisible();
}

void HDRPresetsDockWidget::ensureSelectedVisible()
{
    if (m_vecPresets.isEmpty())
        return;
    // Falls back to the first tile of the catalogue if no visible tile is highlighted. The margin
    // of 50 pixels keeps the target off the edge.
    HDRPresetGroupBox* target = m_vecPresets.first();
    for (HDRPresetGroupBox* tile : m_vecPresets)
        if (tile->m_bVisible && tile->isHighlighted()) {
            target = tile;
            break;
        }
    m_pTileScrollArea->ensureWidgetVisible(target, 50, 50);
}

// Also finds a tile that the present filter hides, so callers that need it on screen check
// m_bVisible themselves.
HDRPresetGroupBox* HDRPresetsDockWidget::selectedPreset() const
{
    for (HDRPresetGroupBox* tile : m_vecPresets)
        if (tile->isHighlighted())
            return tile;
    return nullptr;
}

QWidget* HDRPresetsDockWidget::getSelectedPreset() const { return selectedPreset(); }

// Searches from the end and returns -1 if no tile is highlighted.
int HDRPresetsDockWidget::lastHighlightedIndex() const
{
    for (int i = int(m_vecPresets.size()) - 1; i >= 0; --i)
        if (m_vecPresets[i]->isHighlighted())
            return i;
    return -1;
}

// ---------------------------------------------------------------- search

void HDRPresetsDockWidget::updateSearchTags()
{
    m_lstSearchTags.clear();
    // Two empty strings stand for the two fixed combo entries below, so an index means the same in
    // the list and in the combo. Entries must be added to both together.
    m_lstSearchTags << QString() << QString();
    // Rebuilding the combo changes its index several times; unblocked, that would overwrite the
    // search text.
    const QSignalBlocker block(m_pSearchTagComboBox);
    m_pSearchTagComboBox->clear();
    m_pSearchTagComboBox->addItem(tr("SearchTag Benutzer"));
    m_pSearchTagComboBox->addItem(tr("SearchTag leer"));
    static const QRegularExpression nonWord(QStringLiteral("\\W+"));
    for (const HDRPresetGroupBox* tile : m_vecPresets) {
        const QString tag = tile->m_pPostProcessing->GetSearchTag();
        if (tag.isEmpty())
            continue;
        // Each text is listed once, however many presets carry it; the comparison respects letter
        // case.
        if (!m_lstSearchTags.contains(tag)) {
            m_lstSearchTags << tag;
            m_pSearchTagComboBox->addItem(GUI::ThemeIcon(QStringLiteral("AddonItem")), tag);
        }
        // The words of a tag are offered singly too: "Film, Retro" gives the entries "Film,
        // Retro", "Film" and "Retro". A tag of one word is already listed and adds nothing.
        for (const QString& part : tag.split(nonWord, Qt::SkipEmptyParts))
            if (!m_lstSearchTags.contains(part)) {
                m_lstSearchTags << part;
                m_pSearchTagComboBox->addItem(GUI::ThemeIcon(QStringLiteral("AddonItemPart")), part);
            }
    }
    m_pSearchTagComboBox->setCurrentIndex(1);
}

void HDRPresetsDockWidget::filterTagComboBoxIndexChanged(int index)
{
    // A cleared combo reports -1, which is ignored. Entries 0 and 1 hold empty strings, so
    // choosing either clears the search.
    if (index >= 0 && index < m_lstSearchTags.size())
        m_pSearchLineEdit->setText(m_lstSearchTags[index]);
}

void HDRPresetsDockWidget::updateSearchFilterList()
{
    const QString text = m_pSearchLineEdit->text();
    // A search runs over all presets, so a checked category gives way. The click is quiet, so
    // typing does not change the current preset.
    if (!m_aFilterButtons[0]->isChecked() && !text.isEmpty())
        clickFilterButtonQuietly(0);
    {
        const QSignalBlocker block(m_pSearchTagComboBox);
        // Brings the combo in line with the text: 1 for an empty field, the matching entry for a
        // known tag, 0 for any other text.
        int index = 1;
        if (!text.isEmpty()) {
            // Starts at 2 to pass over the two empty placeholders; the first real tag has index 2.
            index = m_lstSearchTags.indexOf(text, 2);
            if (index < 0)
                index = 0;
        }
        m_pSearchTagComboBox->setCurrentIndex(index);
    }
    setAllVisibleStates();
}

// ---------------------------------------------------------------- layout

void HDRPresetsDockWidget::layoutPresetTiles()
{
    if (m_vecPresets.isEmpty())
        return;
    const int pitch = m_vecPresets.first()->width() + 8;
    // All tiles leave the grid first, since their cells move when others appear or vanish.
    // removeWidget neither hides nor deletes a tile.
    for (HDRPresetGroupBox* tile : m_vecPresets)
        m_pTileLayout->removeWidget(tile);
    int visibleIndex = 0;
    // Docked there is one column. Floating, a width of 900 and tiles of 250 give 900 / 258 = 3
    // columns, and a very narrow window still gets one.
    const int columns = isFloating() ? std::max(1, width() / pitch) : 1;
    for (HDRPresetGroupBox* tile : m_vecPresets) {
        if (!tile->m_bVisible) {
            tile->hide();
            continue;
        }
        // With 3 columns the fifth visible tile (index 4) goes to row 1, column 1.
        m_pTileLayout->addWidget(tile, visibleIndex / columns, visibleIndex % columns);
        tile->show();
        ++visibleIndex;
    }
    if (width() - 12 > 0)
        m_pTileScrollArea->setFixedWidth(width() - 12);
    // Docked, a height of 800 with a panel of 260 leaves 800 - 260 - 55 = 485. A result of zero or
    // less keeps the old height.
    const int height = this->height() - m_pFilterPanel->height() - (isFloating() ? 30 : 55);
    if (height > 0)
        m_pTileScrollArea->setFixedHeight(height);
    updateMoveButtonStates();
}

// Up is possible if an earlier tile has the same category, down if a later one has. movePreset
// applies the same rule, so an enabled button matches a move it accepts.
void HDRPresetsDockWidget::updateMoveButtonStates()
{
    for (int i = 0; i < m_vecPresets.size(); ++i) {
        bool up = false, down = false;
        const QString category = m_vecPresets[i]->m_pPostProcessing->m_strCategory;
        for (int j = 0; j < m_vecPresets.size(); ++j) {
            if (j == i || m_vecPresets[j]->m_pPostProcessing->m_strCategory != category)
                continue;
            if (j < i)
                up = true;
            else
                down = true;
        }
        m_vecPresets[i]->setMoveButtonsEnabled(up, down);
    }
}

void HDRPresetsDockWidget::resizeEvent(QResizeEvent* event)
{
    HDRDockWidget::resizeEvent(event);
    // The number of columns and the size of the scroll area depend on the dock's size.
    layoutPresetTiles();
}

void HDRPresetsDockWidget::showEvent(QShowEvent* event)
{
    if (isVisible()) {
        if (isFloating()) {
            setMinimumWidth(282);
            // 16777215 is Qt's largest widget size. It lifts the maximum that setFixedWidth leaves
            // behind while docked; without it a floating window could not be widened.
            setMaximumWidth(16777215);
        } else {
            setFixedWidth(282);
        }
        content()->adjustSize();
    }
    HDRDockWidget::showEvent(event);
}

// ---------------------------------------------------------------- tile operations

void HDRPresetsDockWidget::copyPresetClicked(HDRPresetGroupBox* tile, QString name)
{
    const QString newPath = createNewPresetFilePath();
    // The copy is written whole under a scratch name and then takes its place, so a
    // failed write never leaves a half-made user preset. It carries its own time
    // stamp; the source keeps its own, so the two stay apart when a project
    // matches its changed presets by time stamp.
    CPostProcessing copy(*tile->m_pPostProcessing);
    copy.StampTimeNow();
    copy.SetDisplayName(name);
    copy.SetCategory(QStringLiteral("user"));
    const QString temp = Presets::UserFolder() + QStringLiteral("temp.ini");
    QDir().mkpath(Presets::UserFolder());
    if (!copy.SaveAs(temp, false))
        return;
    // QFile::rename does not replace an existing file, so the target is cleared first.
    QFile::remove(newPath);
    if (!QFile::rename(temp, newPath)) {
        // No tile is added when the rename fails, and the scratch file does not stay behind.
        QFile::remove(temp);
        return;
    }
    createNewPresetFromFilePath(newPath);
}

void HDRPresetsDockWidget::deletePresetClicked(HDRPresetGroupBox* tile)
{
    const int index = int(m_vecPresets.indexOf(tile));
    // A tile that has already left the catalogue is ignored.
    if (index < 0)
        return;
    // The main window's current chain may be this tile's (calculated without a
    // highlight, after another picture was shown): it is handed another chain
    // before this one goes, so nothing keeps a pointer to it.
    const bool wasHighlighted = tile->isHighlighted() || tile->m_bCalculated;
    // Only the user's own presets can be deleted, and only inside the per-user folder.
    const QString path = tile->m_pPostProcessing->GetFilePath();
    // Both conditions must hold before the file is removed. For other presets the tile leaves the
    // browser but the file stays.
    if (tile->m_bUserPreset && QFileInfo(path).absolutePath() == QFileInfo(Presets::UserFolder()).absolutePath())
        QFile::remove(path);
    // Out of the catalogue before the filter states are worked out, so the deleted preset no
    // longer counts.
    m_vecPresets.removeAt(index);
    m_pTileLayout->removeWidget(tile);
    tile->hide();
    // Destroyed once the click that asked for it has returned through the tile.
    tile->deleteLater();
    updateFilterButtonStates();
    // The checked filter has just lost its last tile, so the view would be empty.
    const bool favouritesLost = m_aFilterButtons[m_iFavouritesButton]->isChecked() &&
                                !m_aFilterButtons[m_iFavouritesButton]->isEnabled();
    const bool userLost = m_aFilterButtons[1]->isChecked() && !m_aFilterButtons[1]->isEnabled();
    if (favouritesLost || userLost) {
        // The click also handles the selection: with the highlighted tile gone, the first visible
        // one is chosen.
        m_aFilterButtons[0]->click();
    } else {
        layoutPresetTiles();
        if (wasHighlighted)
            selectFirstVisiblePreset();
    }
    // Tags that only the deleted preset carried leave the combo here.
    updateSearchTags();
}

// Swaps the tile with its direct neighbour in the catalogue, one place per call. The neighbour may
// be of another category, so a visible change can take several clicks.
void HDRPresetsDockWidget::movePreset(HDRPresetGroupBox* tile, int direction)
{
    const int i = int(m_vecPresets.lastIndexOf(tile));
    const int partner = i + direction;
    if (i < 0 || partner < 0 || partner >= m_vecPresets.size())
        return;
    bool sameCategory = false;
    // Looks for a tile of the same category anywhere in the direction of the move. For i = 4,
    // moving up checks 0 to 3 and moving down checks 5 to the end. Without one the move is
    // refused.
    for (int j = direction < 0 ? 0 : i + 1; direction < 0 ? j < i : j < m_vecPresets.size(); ++j)
        if (m_vecPresets[j]->m_pPostProcessing->m_strCategory == tile->m_pPostProcessing->m_strCategory)
            sameCategory = true;
    if (!sameCategory)
        return;
    HDRPresetGroupBox* other = m_vecPresets[partner];
    m_vecPresets[partner] = tile;
    m_vecPresets[i] = other;
    // The chains trade file paths, so the numbered files follow the order on screen. A tile from
    // 000003 that moves up past 000002 is saved as 000002, and its neighbour as 000003.
    const QString pathA = tile->m_pPostProcessing->GetFilePath();
    const QString pathB = other->m_pPostProcessing->GetFilePath();
    tile->m_pPostProcessing->SetFilePath(pathB);
    other->m_pPostProcessing->SetFilePath(pathA);
    // Both saves belong together: the first writes over the neighbour's file, and the second
    // stores the neighbour's chain in the other one.
    tile->m_pPostProcessing->Save(false);
    other->m_pPostProcessing->Save(false);
    layoutPresetTiles();
}

void HDRPresetsDockWidget::movePresetUpClicked(HDRPresetGroupBox* tile) { movePreset(tile, -1); }

void HDRPresetsDockWidget::movePresetDownClicked(HDRPresetGroupBox* tile) { movePreset(tile, +1); }

// The tile has already changed the list by now; the dock only brings its filters in line.
void HDRPresetsDockWidget::favouritePresetClicked(HDRPresetGroupBox* tile)
{
    Q_UNUSED(tile);
    updateFilterButtonStates();
    Kit::QPushButton* favourites = m_aFilterButtons[m_iFavouritesButton];
    // The last favourite was removed while the favourites were showing, so the view returns to
    // "all".
    if (!favourites->isEnabled() && favourites->isChecked())
        m_aFilterButtons[0]->click();
    if (favourites->isChecked() && favourites->isEnabled()) {
        // Unchecked first, so the click checks it again as a real click would; that filters the
        // tiles anew and selects another preset if the current one has dropped out.
        favourites->setChecked(false);
        favourites->click();
    }
}

void HDRPresetsDockWidget::combineButtonClicked()
{
    Presets::CountUsage(QStringLiteral("m_iPresetCombinerOpened"));
    emit combineClicked();
}
