/*
 * Lets the user pick two presets of the dock and joins their chains into one preset file, with a
 * live thumbnail for each of the three. showEvent fills the combos and fixes the result path, and
 * presetSelected then writes both chains to scratch files and builds the result file from them on
 * each change. confirmClicked names the result and hands its path to the dock. done cleans up on
 * closing and tells a confirmed result from an abandoned one by m_bAccepted, so that flag must be
 * set before the dialog closes.
 */
#include "gui/presets/preset_combine_window.h"

#include "chain/post_processing.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/kit_host.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "gui/presets/presets_host.h"
#include "gui/kit/exposure_label.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock)
    : HDRInfoDialog(parent), m_pPresetsDock(presetsDock)
{
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("PresetCombine")));
    setWindowTitle(tr("Voreinstellungen kombinieren"));

    auto* outer = new QVBoxLayout;
    outer->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_pMainLayout->addLayout(outer);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("combine_addition"));
    page->setStyleSheet(GUI::ResolveStyleSheet(QStringLiteral(".QWidget { background: #STYLE_BACKGROUND+1; }")));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setSizeConstraint(QLayout::SetFixedSize);

    // The three tiles serve as pictures here: not selectable and without tool buttons, so none of
    // the tile operations can be started from this dialog.
    const auto makeTile = [this](const QString& tip) {
        auto* tile = new HDRPresetGroupBox(this);
        tile->setToolTip(GUI::ToolTipText(tip));
        tile->m_pPreviewLabel->m_bSelectable = false;
        tile->hideAllButtons();
        return tile;
    };
    // Both combos share one slot, which reads A and B afresh; which combo changed does not matter
    // to it.
    const auto makeCombo = [this](const QString& tip) {
        auto* combo = new QComboBox(this);
        combo->setToolTip(GUI::ToolTipText(tip));
        combo->setMaxVisibleItems(15);
        connect(combo, &QComboBox::currentIndexChanged, this, &HDRPresetCombineWindow::presetSelected);
        return combo;
    };
    m_pPresetComboA = makeCombo(tr("PostProcessing Preset A"));
    m_pPresetComboB = makeCombo(tr("PostProcessing Preset B"));
    m_pPresetA = makeTile(tr("tooltip Preset Groupbox A"));
    m_pPresetB = makeTile(tr("tooltip Preset Groupbox B"));
    m_pPresetResult = makeTile(tr("tooltip Preset Groupbox Result"));
    // Larger than the 210 x 160 a tile gives its label, so the result's thumbnail needs its own
    // resampled source while A and B can share one.
    m_pPresetResult->m_pPreviewLabel->setFixedSize(504, 320);

    const auto column = [](QComboBox* combo, HDRPresetGroupBox* tile) {
        auto* layout = new QVBoxLayout;
        auto* top = new QHBoxLayout;
        top->setContentsMargins(0, 0, 0, 0);
        top->addWidget(combo);
        layout->addLayout(top);
        layout->addWidget(tile);
        return layout;
    };
    auto* pair = new QHBoxLayout;
    pair->addLayout(column(m_pPresetComboA, m_pPresetA));
    pair->addSpacing(10);
    auto* plus = new QLabel(page);
    plus->setPixmap(GUI::ThemeIcon(QStringLiteral("PresetCombineAdd")).pixmap(32, 32));
    plus->setAlignment(Qt::AlignCenter);
    plus->setScaledContents(false);
    pair->addWidget(plus);
    pair->addSpacing(10);
    pair->addLayout(column(m_pPresetComboB, m_pPresetB));
    pageLayout->addLayout(pair);
    auto* resultRow = new QHBoxLayout;
    resultRow->setAlignment(Qt::AlignCenter);
    resultRow->addWidget(m_pPresetResult);
    pageLayout->addLayout(resultRow);

    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->addTab(page, tr("Addieren"));
    m_pTabWidget->setObjectName(QStringLiteral("combine_presets_tab"));
    // Connected after addTab, because adding the first tab already changes the current index;
    // showEvent sets the info text itself.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDRPresetCombineWindow::tabChanged);
    outer->addWidget(m_pTabWidget);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pConfirmButton = new QPushButton(tr("Kombinieren"), this);
    m_pConfirmButton->setToolTip(GUI::ToolTipText(tr("Kombinieren ausführen")));
    // 76 x 34, wider where a translation needs the room.
    m_pConfirmButton->setMinimumWidth(76);
    m_pConfirmButton->setFixedHeight(34);
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setToolTip(GUI::ToolTipText(tr("Kombinieren abbrechen")));
    m_pCancelButton->setMinimumWidth(76);
    m_pCancelButton->setFixedHeight(34);
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::cancelClicked);
    buttons->addWidget(m_pConfirmButton);
    buttons->addWidget(m_pCancelButton);
    outer->addLayout(buttons);

    m_pConfirmButton->setFocus(Qt::OtherFocusReason);
    createInfoPanel();
}

HDRPresetCombineWindow::~HDRPresetCombineWindow() = default;

// The scratch names carry no "_vu_", so setPresetFile does not take these files for user presets.
QString HDRPresetCombineWindow::scratchPathA() { return Presets::UserFolder() + QStringLiteral("_tempA.ini"); }

QString HDRPresetCombineWindow::scratchPathB() { return Presets::UserFolder() + QStringLiteral("_tempB.ini"); }

// The text goes to the info dock first and is read back from there, so the dialog's own info
// browser shows the same text as the dock. Either of the two may be absent.
void HDRPresetCombineWindow::tabChanged(int index)
{
    HDRInfoDockWidget* info = HDRInfoDockWidget::s_pInstance;
    if (index == 0 && info)
        info->setText(tr("HDRPresetCombineWindow Addition"));
    if (m_pInfoBrowser && info)
        m_pInfoBrowser->setHtml(info->getText());
}

void HDRPresetCombineWindow::showEvent(QShowEvent* event)
{
    // Saved before tabChanged replaces the text; done() puts it back.
    if (HDRInfoDockWidget* info = HDRInfoDockWidget::s_pInstance)
        info->m_strSavedText = info->getText();
    // setCurrentIndex emits currentChanged only when the index really changes, so with tab 0
    // already in front tabChanged is called by hand.
    if (m_pTabWidget->currentIndex() != 0)
        m_pTabWidget->setCurrentIndex(0);
    else
        tabChanged(0);
    // The picture may have changed since thumbnails were last made, and the kept copy is checked
    // by address and size, not by content.
    HDRPresetGroupBox::forgetScaledSource();
    // Chosen once per showing: each new selection rewrites this same file, and confirming hands it
    // to the dock.
    m_strResultPath = m_pPresetsDock ? m_pPresetsDock->createNewPresetFilePath() : QString();
    m_bAccepted = false;

    {
        // Without the blockers, clearing and filling would run presetSelected on half-filled lists
        // and write files each time.
        const QSignalBlocker blockA(m_pPresetComboA);
        const QSignalBlocker blockB(m_pPresetComboB);
        m_pPresetComboA->clear();
        m_pPresetComboB->clear();
        // Counts combo entries, not dock tiles, because tiles that failed to load are left out.
        // With tiles 0, 1 (failed) and 2, tile 2 sits at position 1 and carries 2 as its item
        // data.
        int highlighted = -1;
        int position = 0;
        const int count = m_pPresetsDock ? m_pPresetsDock->presetCount() : 0;
        for (int i = 0; i < count; ++i) {
            HDRPresetGroupBox* tile = m_pPresetsDock->getPreset(i);
            if (tile->m_bLoadFailed)
                continue;
            m_pPresetComboA->addItem(tile->title(), i);
            m_pPresetComboB->addItem(tile->title(), i);
            if (tile->isHighlighted())
                highlighted = position;
            ++position;
        }
        // A starts at the highlighted preset, or the first if none is. B stays at the first entry,
        // which a combo selects by itself when it gets its first item.
        m_pPresetComboA->setCurrentIndex(highlighted >= 0 ? highlighted : 0);
    }
    // The signals were blocked while filling, so the first combination is started here; the
    // argument is ignored.
    presetSelected(-1);
    m_pPresetComboA->setFixedWidth(m_pPresetA->width());
    m_pPresetComboB->setFixedWidth(m_pPresetB->width());
    HDRInfoDialog::showEvent(event);
}

// Writes both chains as they stand in the dock, so changes not yet saved to their own files go
// into the combination as well. The dock's tiles keep their chains; the dialog's tiles load copies
// from the scratch files.
void HDRPresetCombineWindow::presetSelected(int)
{
    if (!m_pPresetsDock || m_pPresetComboA->count() == 0 || m_strResultPath.isEmpty())
        return;
    const int iA = m_pPresetComboA->currentData().toInt();
    // An index of -1 (nothing selected) is taken as the first entry.
    const int iB = m_pPresetComboB->itemData(std::max(0, m_pPresetComboB->currentIndex())).toInt();
    // The item data are dock indexes stored when the dialog was shown, so they are checked against
    // the present number of tiles.
    if (iA < 0 || iA >= m_pPresetsDock->presetCount() || iB < 0 || iB >= m_pPresetsDock->presetCount())
        return;
    CPostProcessing* chainA = m_pPresetsDock->getPreset(iA)->m_pPostProcessing;
    CPostProcessing* chainB = m_pPresetsDock->getPreset(iB)->m_pPostProcessing;
    // The folder need not exist before the first user preset is made, and the three saves below
    // write into it.
    QDir().mkpath(Presets::UserFolder());
    chainA->SaveAs(scratchPathA(), false);
    chainB->SaveAs(scratchPathB(), false);
    for (const auto& [tile, path] : {std::pair{m_pPresetA, scratchPathA()}, std::pair{m_pPresetB, scratchPathB()}}) {
        tile->setPresetFile(path);
        tile->hideAllButtons();
        tile->computePreview();
    }
    // Removed first, so a failed save cannot leave the combination of an earlier choice under this
    // path.
    QFile::remove(m_strResultPath);
    CPostProcessing combined;
    // The order of these two calls is the order in the combined chain: A's operators run before
    // B's.
    combined.AppendOperatorsFrom(scratchPathA());
    combined.AppendOperatorsFrom(scratchPathB());
    // Suggested name: "Rollfilm" and "Vintage" give "Rollfilm + Vintage". confirmClicked offers it
    // for editing.
    combined.SetDisplayName(chainA->GetDisplayName() + QStringLiteral(" + ") + chainB->GetDisplayName());
    combined.SetCategory(QStringLiteral("user"));
    combined.SaveAs(m_strResultPath, false);
    m_pPresetResult->setPresetFile(m_strResultPath);
    m_pPresetResult->hideAllButtons();
    m_pPresetResult->computePreview();
}

void HDRPresetCombineWindow::confirmClicked()
{
    CPostProcessing* result = m_pPresetResult->m_pPostProcessing;
    HDRInputDialog dialog(this, tr("Voreinstellungen kombinieren"), tr("Vergeben sie einen Namen:"),
                          result->GetDisplayName(), tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The result tile was bound to m_strResultPath by setPresetFile, so Save writes the new name
    // into that file.
    result->SetDisplayName(dialog.textValue());
    result->Save(false);
    // Set before close(), which ends in done(): with the flag still false, done() would delete the
    // file the dock is about to load.
    m_bAccepted = true;
    close();
    Presets::CountUsage(QStringLiteral("m_iPresetCreated"));
    if (m_pPresetsDock)
        m_pPresetsDock->createNewPresetFromFilePath(m_strResultPath);
}

void HDRPresetCombineWindow::cancelClicked() { close(); }

// Each way of closing passes here, so the scratch files and the info text are dealt with in one
// place.
void HDRPresetCombineWindow::done(int result)
{
    if (HDRInfoDockWidget* info = HDRInfoDockWidget::s_pInstance)
        info->setText(info->m_strSavedText);
    QFile::remove(scratchPathA());
    QFile::remove(scratchPathB());
    if (!m_bAccepted && !m_strResultPath.isEmpty())
        QFile::remove(m_strResultPath);
    HDRInfoDialog::done(result);
}
