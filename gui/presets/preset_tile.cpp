/*
 * Implements one preset tile, its thumbnail and the favourites list shared by all tiles.
 * setPresetFile loads the chain and sets the buttons; computePreview then runs that chain over a
 * small copy of the current picture, held in static buffers of CPostProcessing that all tiles use
 * in turn. The resampled copy is kept in g_scaled between tiles and must be dropped through
 * forgetScaledSource when the picture changes. Buttons act on the tile's own chain where they can
 * (save, rename, reload) and otherwise ask or count and then emit a signal for the browser to act
 * on.
 */
#include "gui/presets/preset_tile.h"

#include "chain/post_processing.h"
#include "document/exposure_series.h"
#include "engine/core/mp_outside_file.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/kit_host.h"
#include "gui/presets/presets_host.h"
#include "gui/kit/exposure_label.h"
#include "platform/save_file.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

namespace {

// The favourites, one path a line. The list is ours, but it is read through the road
// for outside files like any file of the user's folder: a pipe, a device or a link
// loop in its place is not opened, and a file beyond the cap is not read. False
// when the file is there but was not read (it is then never written over either).
bool readFavourites(QStringList* list)
{
    // Emptied up front, so a failed read leaves an empty list rather than the caller's old
    // entries.
    list->clear();
    QByteArray bytes;
    const SOutsideFile file = MP_ReadOutsideFile(HDRPresetGroupBox::favouritesPath(), EOutsideFileKind::Settings, &bytes);
    // No file yet is a valid empty list, which lets setFavourite create the file with its first
    // entry.
    if (file.status == EOutsideFileStatus::Missing)
        return true;
    if (!file.ok())
        return false;
    QTextStream stream(bytes);
    while (!stream.atEnd())
        *list << stream.readLine();
    return true;
}

// For lookups only: a list that could not be read looks empty here. Code that writes the list back
// needs the overload above, which tells the two cases apart.
QStringList readFavourites()
{
    QStringList list;
    readFavourites(&list);
    return list;
}

const char* const kDialogStyle = "QPushButton{min-width:80px; min-height: 25px}";

// The preview picture resampled to one thumbnail box, and what it was made from.
struct SScaledSource {
    // The two pointers are only compared, never followed, so they may outlive what they point to.
    // New pixels at the same address and size go unnoticed, which is why forgetScaledSource
    // exists.
    const CExposureSeries* series = nullptr;
    const RGB48* source = nullptr;
    // box is the space asked for, size what InitBuffer made of it; pixels holds size.width() times
    // size.height() entries.
    QSize sourceSize, box, size;
    std::vector<RGB48> pixels;
};
// One copy for all tiles: a run over tiles of equal size resamples once, while a tile with another
// box replaces it.
SScaledSource g_scaled;

} // namespace

HDRPresetGroupBox::HDRPresetGroupBox(QWidget* parent) : QGroupBox(parent)
{
    // Exists from here until the destructor, so the other methods use it without a null check.
    m_pPostProcessing = new CPostProcessing;

    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pPreviewLabel = new HDRExposureLabel(this);
    m_pPreviewLabel->setFixedSize(210, 160);
    m_pPreviewLabel->m_bStaySelected = true;
    m_pPreviewLabel->m_iBorderWidth = 3;
    m_pPreviewLabel->setSelected(false);
    // labelClicked is both a slot without arguments and a signal with one; qOverload<> picks the
    // slot.
    connect(m_pPreviewLabel, &HDRExposureLabel::clicked, this, qOverload<>(&HDRPresetGroupBox::labelClicked));
    layout->addWidget(m_pPreviewLabel);
    auto* buttons = new QVBoxLayout;
    buttons->setAlignment(Qt::AlignTop);
    buttons->setSpacing(3);
    layout->addLayout(buttons);

    const auto makeButton = [this](const char* icon, const QString& tip, void (HDRPresetGroupBox::*slot)()) {
        auto* button = new QPushButton(this);
        button->setMaximumSize(18, 18);
        button->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
        button->setToolTip(GUI::ToolTipText(tip));
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_pFavouriteButton = makeButton("PresetFavouriteUnselected", tr("Favourit"), &HDRPresetGroupBox::favouriteClicked);
    // A checkable button toggles before clicked is emitted, so favouriteClicked already reads the
    // wanted new state.
    m_pFavouriteButton->setCheckable(true);
    buttons->addWidget(m_pFavouriteButton);
    buttons->addSpacerItem(new QSpacerItem(1, 8, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    m_pCopyButton = makeButton("PresetCopy", tr("Duplizieren"), &HDRPresetGroupBox::copyClicked);
    buttons->addWidget(m_pCopyButton);
    m_pResetButton = makeButton("PresetToDefault", tr("Zurücksetzen"), &HDRPresetGroupBox::reloadButtonClicked);
    buttons->addWidget(m_pResetButton);
    m_pSaveButton = makeButton("PresetSave", tr("Einstellungen speichern"), &HDRPresetGroupBox::saveClicked);
    buttons->addWidget(m_pSaveButton);
    m_pRenameButton = makeButton("PresetEdit", tr("Umbenennen"), &HDRPresetGroupBox::renameClicked);
    buttons->addWidget(m_pRenameButton);
    m_pDeleteButton = makeButton("PresetDelete", tr("Löschen"), &HDRPresetGroupBox::deleteClicked);
    buttons->addWidget(m_pDeleteButton);
    auto* gap = new QLabel(this);
    gap->setFixedSize(8, 5);
    buttons->addWidget(gap);
    m_pUpButton = makeButton("PresetUp", tr("Nach oben schieben"), &HDRPresetGroupBox::moveUpClicked);
    buttons->addWidget(m_pUpButton);
    m_pDownButton = makeButton("PresetDown", tr("Nach unten schieben"), &HDRPresetGroupBox::moveDownClicked);
    buttons->addWidget(m_pDownButton);
    adjustSize();
}

// The signals hand out this tile, and through it the chain, as bare pointers; whoever keeps the
// chain must let go of it before the tile is destroyed.
HDRPresetGroupBox::~HDRPresetGroupBox() { delete m_pPostProcessing; }

void HDRPresetGroupBox::setPresetFile(const QString& path)
{
    // A user preset is known by its path: "tavrinpp_vu_000007.ini" is one. It decides which
    // buttons show and whether the browser may delete the file.
    m_bUserPreset = path.contains(QLatin1String("_vu_"), Qt::CaseSensitive);
    m_pFavouriteButton->show();
    m_pRenameButton->setVisible(m_bUserPreset);
    m_pSaveButton->setVisible(m_bUserPreset);
    m_pDeleteButton->setVisible(m_bUserPreset);
    // The chain is about to match its file, so there is nothing to reset or save until it is
    // changed.
    m_pResetButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
    m_pUpButton->hide();
    m_pDownButton->hide();
    // The path has to be set before Load, which takes no argument and reads the file the chain is
    // bound to.
    m_pPostProcessing->SetFilePath(path);
    // The tile is kept even when loading fails; the browser leaves flagged tiles out of its
    // filters and counts.
    m_bLoadFailed = !m_pPostProcessing->Load();
    m_pFavouriteButton->setChecked(isFavourite(path));
    updateFavouriteIcon();
    setTitle(m_pPostProcessing->GetCategoryAndName());
}

void HDRPresetGroupBox::computePreview()
{
    // Without a current picture the thumbnail stays as it was.
    CExposureSeries* series = Presets::CurrentSeries();
    if (!series || !series->m_pImagePrev || series->m_iWidthPrev <= 0 || series->m_iHeightPrev <= 0)
        return;
    m_pPostProcessing->SetExposureSeries(series);
    const QSize sourceSize(series->m_iWidthPrev, series->m_iHeightPrev);
    const QSize box = previewSize();
    SScaledSource& scaled = g_scaled;
    // A change in any of these makes the kept copy unusable; an empty pixel list means there is
    // none yet.
    if (scaled.series != series || scaled.source != series->m_pImagePrev || scaled.sourceSize != sourceSize ||
        scaled.box != box || scaled.pixels.empty()) {
        // Resamples into the static result buffer. On failure the kept copy is left alone, and its
        // key still describes it.
        if (!CPostProcessing::InitBuffer(series->m_pImagePrev, sourceSize, box, true))
            return;
        const QSize size = CPostProcessing::GetPreviewResultSize();
        const RGB48* pixels = CPostProcessing::GetPreviewResultBuffer();
        // Copied out before Process runs, so the kept pixels are the plain picture and not this
        // preset's result. The size_t casts keep the product out of int arithmetic.
        scaled.pixels.assign(pixels, pixels + size_t(size.width()) * size_t(size.height()));
        scaled.series = series;
        scaled.source = series->m_pImagePrev;
        scaled.sourceSize = sourceSize;
        scaled.box = box;
        scaled.size = size;
    } else {
        // The kept picture has the buffer's size already: the buffer only takes it over.
        if (!CPostProcessing::InitBuffer(scaled.pixels.data(), scaled.size, scaled.size, true) ||
            CPostProcessing::GetPreviewResultSize() != scaled.size)
            return;
        // The size comparison above ensures that the buffer holds exactly as many pixels as are
        // copied.
        std::memcpy(CPostProcessing::GetPreviewResultBuffer(), scaled.pixels.data(),
                    scaled.pixels.size() * sizeof(RGB48));
    }
    // Given the size of the full picture, although the buffer holds only the thumbnail-sized one.
    m_pPostProcessing->Process(series->m_iWidth, series->m_iHeight, true);
    updatePreviewPixmap();
}

void HDRPresetGroupBox::forgetScaledSource()
{
    g_scaled = SScaledSource();
}

// The result is static and belongs to the chain processed last, so this must follow the tile's own
// run before another tile's chain is processed.
void HDRPresetGroupBox::updatePreviewPixmap()
{
    m_pPreviewLabel->setPixmap(CPostProcessing::GetResultPixmap(false, true));
}

void HDRPresetGroupBox::clearPreview() { m_pPreviewLabel->clear(); }

void HDRPresetGroupBox::setHighlighted(bool highlighted) { m_pPreviewLabel->setSelected(highlighted); }

bool HDRPresetGroupBox::isHighlighted() const { return m_pPreviewLabel->m_bSelected; }

void HDRPresetGroupBox::setMoveButtonsEnabled(bool up, bool down)
{
    m_pUpButton->setEnabled(up);
    m_pDownButton->setEnabled(down);
}

void HDRPresetGroupBox::setResetEnabled(bool enabled) { m_pResetButton->setEnabled(enabled); }

void HDRPresetGroupBox::setSaveEnabled(bool enabled) { m_pSaveButton->setEnabled(enabled); }

bool HDRPresetGroupBox::isResetEnabled() const { return m_pResetButton->isEnabled(); }

void HDRPresetGroupBox::hideAllButtons()
{
    for (QPushButton* button : {m_pFavouriteButton, m_pCopyButton, m_pResetButton, m_pSaveButton, m_pRenameButton,
                                m_pDeleteButton, m_pUpButton, m_pDownButton})
        button->hide();
    // Drops the highlight too, so a tile used as a plain picture has no selection frame.
    m_pPreviewLabel->m_bSelected = false;
    m_pPreviewLabel->applyStyle();
}

QSize HDRPresetGroupBox::previewSize() const { return m_pPreviewLabel->size(); }

// ---------------------------------------------------------------- favourites

QString HDRPresetGroupBox::favouritesPath() { return Presets::UserFolder() + QStringLiteral("favourites.ini"); }

// Reads the list file on each call, so an answer reflects the file and not a remembered state.
// Letter case is ignored.
bool HDRPresetGroupBox::isFavourite(const QString& path)
{
    return readFavourites().contains(path, Qt::CaseInsensitive);
}

bool HDRPresetGroupBox::setFavourite(bool add, const QString& path)
{
    QStringList list;
    if (!readFavourites(&list))
        return false;
    if (add) {
        if (!list.contains(path, Qt::CaseInsensitive))
            list << path;
    } else {
        list.removeAll(path);
    }
    // Written beside the old list and put in its place once complete: a failed
    // write keeps the old list.
    QString text;
    // Each entry ends in a newline, the form readFavourites splits again.
    for (const QString& entry : list)
        text += entry + QLatin1Char('\n');
    return SaveFile::Write(favouritesPath(), text.toUtf8());
}

void HDRPresetGroupBox::updateFavouriteIcon()
{
    m_pFavouriteButton->setIcon(GUI::ThemeIcon(m_pFavouriteButton->isChecked() ? QStringLiteral("PresetFavourite")
                                                                               : QStringLiteral("PresetFavouriteUnselected")));
}

// ---------------------------------------------------------------- slots

bool HDRPresetGroupBox::askQuestion(const QString& title, const QString& text)
{
    // With the safety queries switched off, the answer counts as yes and no box appears.
    if (!Presets::SafetyQueries())
        return true;
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(QLatin1String(kDialogStyle));
    // The return value of exec is not used; isYesClicked decides, so the caller goes on only after
    // a yes.
    box.exec();
    return box.isYesClicked();
}

// Turns the label's plain click into the signal that names the tile, which the browser is
// connected to.
void HDRPresetGroupBox::labelClicked() { emit labelClicked(this); }

void HDRPresetGroupBox::saveClicked()
{
    m_pPostProcessing->Save(false);
    m_pResetButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
}

void HDRPresetGroupBox::copyClicked()
{
    HDRInputDialog dialog(this, tr("Voreinstellung kopieren"), tr("Vergeben sie einen Namen:"),
                          m_pPostProcessing->GetDisplayName() + QStringLiteral(" (") + tr("Kopie") +
                              QStringLiteral(")"),
                          tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(QLatin1String(kDialogStyle));
    if (dialog.exec() != QDialog::Accepted)
        return;
    Presets::CountUsage(QStringLiteral("m_iPresetCreated"));
    // Only the name is asked here; the browser chooses the path, writes the file and adds the
    // tile.
    emit copyPresetClicked(this, dialog.textValue());
}

void HDRPresetGroupBox::renameClicked()
{
    HDRInputDialog dialog(this, tr("Voreinstellung umbenennen"), tr("Vergeben sie einen neuen Namen:"),
                          m_pPostProcessing->GetDisplayName(), tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(QLatin1String(kDialogStyle));
    if (dialog.exec() != QDialog::Accepted)
        return;
    Presets::CountUsage(QStringLiteral("m_iPresetRenamed"));
    m_pPostProcessing->SetDisplayName(dialog.textValue());
    // Saves the whole chain, not just the name, so pending changes are stored as well. That is why
    // both reset and save are disabled below.
    m_pPostProcessing->Save(false);
    setTitle(m_pPostProcessing->GetCategoryAndName());
    m_pResetButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
}

void HDRPresetGroupBox::reloadButtonClicked() { reloadClicked(true, true); }

// Goes back to what the file holds. The button asks first; the browser calls it with ask false to
// select a tile it has just added.
void HDRPresetGroupBox::reloadClicked(bool recalc, bool ask)
{
    if (ask && !askQuestion(tr("Voreinstellung zurücksetzen"),
                            tr("Soll die Voreinstellung \"%1\" wirklich zurückgesetzt werden?")
                                .arg(m_pPostProcessing->GetDisplayName())))
        return;
    m_bLoadFailed = !m_pPostProcessing->Load();
    // Set before the signal below, so the receiver of the chain already sees the request.
    m_pPostProcessing->m_bForceRecalc = recalc;
    m_pResetButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
    // The order matters: the browser answers this signal by clearing all highlights, so the tile's
    // own highlight is set afterwards.
    emit labelClicked(this);
    setHighlighted(true);
}

void HDRPresetGroupBox::favouriteClicked()
{
    const QString path = m_pPostProcessing->GetFilePath();
    // A list that cannot be written (a full disk) keeps the old one, and the star
    // shows what it holds.
    if (!setFavourite(m_pFavouriteButton->isChecked(), path))
        m_pFavouriteButton->setChecked(isFavourite(path));
    updateFavouriteIcon();
    // Sent even if the list could not be written; the browser then works from the list as it is.
    emit favouritePresetClicked(this);
}

void HDRPresetGroupBox::deleteClicked()
{
    if (!askQuestion(tr("Voreinstellung löschen"), tr("Soll die Voreinstellung \"%1\" wirklich gelöscht werden?")
                                                        .arg(m_pPostProcessing->GetDisplayName())))
        return;
    // Taken off the list before the signal, because the browser counts the favourites again while
    // it handles the deletion.
    setFavourite(false, m_pPostProcessing->GetFilePath());
    Presets::CountUsage(QStringLiteral("m_iPresetDeleted"));
    emit deletePresetClicked(this);
}

void HDRPresetGroupBox::moveUpClicked()
{
    Presets::CountUsage(QStringLiteral("m_iPresetResorted"));
    emit movePresetUpClicked(this);
}

void HDRPresetGroupBox::moveDownClicked()
{
    Presets::CountUsage(QStringLiteral("m_iPresetResorted"));
    emit movePresetDownClicked(this);
}
