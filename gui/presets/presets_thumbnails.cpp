// The live thumbnails of the preset browser and the browser's group in project files.

#include "gui/presets/presets_dock.h"

#include "chain/post_processing.h"
#include "engine/core/mp_lock.h"
#include "gui/kit/progress.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_host.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QThread>

#include <cstdint>

#include <cstdio>

namespace {

// Keeps the count of thumbnail passes in progress right whichever way a pass ends.
class CPassCount {
public:
    // Counts from construction to scope exit, so the early returns of a pass also lower the count
    // that stopPreviewRendering() waits on.
    explicit CPassCount(int& count) : m_count(count) { ++m_count; }
    ~CPassCount() { --m_count; }
    CPassCount(const CPassCount&) = delete;
    CPassCount& operator=(const CPassCount&) = delete;

private:
    int& m_count;
};

} // namespace

// One timer tick: computes at most two missing thumbnails, then starts the timer again, so that
// the GUI gets its turn between tiles. Tiles are picked by m_bPreviewDone, which refreshPreviews()
// clears to have them all computed anew.
void HDRPresetsDockWidget::createOnePreview()
{
    CPassCount running(m_iPreviewsRunning);
    if (!isVisible())
        return;
    // A long operation or engine step is under way (its progress reports pump
    // events, which is how this tick can arrive): the thumbnails wait for the next
    // tick rather than start an engine step inside it.
    if (HDRBusyGuard::isBusy())
        return;
    QString key;
    // Starts at 1, so a checked button 0 leaves the key empty, which means no category is
    // preferred. The first checked button after it wins.
    for (int i = 1; i < m_aFilterButtons.size(); ++i)
        if (m_aFilterButtons[i]->isChecked()) {
            key = m_aFilterButtons[i]->m_strFilterKey;
            break;
        }
    // One engine step at a time: the thumbnail runs hold the engine for the pass,
    // and mark the program busy so that other timers defer meanwhile.
    MP_EngineLock engine;
    // Declared after the engine lock, so it is destroyed first: the busy mark goes before the
    // engine is released.
    HDRBusyGuard busy;
    // The first pass takes a tile of the checked category, the second any tile still missing. With
    // an empty key both passes accept every category, so a tick takes the next two missing tiles
    // in list order.
    for (const QString& pass : {key, QString()}) {
        for (HDRPresetGroupBox* tile : m_vecPresets) {
            if (tile->m_bPreviewDone || (!pass.isEmpty() && tile->m_pPostProcessing->m_strCategory != pass))
                continue;
            tile->computePreview();
            tile->m_bPreviewDone = true;
            // Reached only after a tile was computed; once all tiles are done, neither pass starts
            // the timer again.
            m_PreviewTimer.start(20);
            // Leaves the tile loop only; the second pass still runs.
            break;
        }
    }
}

// Stops the timer first so that no new tick is due, drops the shared scaled source, then waits for
// passes in progress. The wait is bounded: nanoseconds divided by 1.0e6 are milliseconds, so it
// gives up after 2000, that is two seconds, checking about every millisecond.
void HDRPresetsDockWidget::stopPreviewRendering()
{
    QElapsedTimer clock;
    clock.start();
    m_PreviewTimer.stop();
    HDRPresetGroupBox::forgetScaledSource();
    while (m_iPreviewsRunning > 0 && double(clock.nsecsElapsed()) / 1.0e6 < 2000.0)
        QThread::usleep(1000);
}

void HDRPresetsDockWidget::stopPreviewTimer() { m_PreviewTimer.stop(); }

void HDRPresetsDockWidget::startPreviewTimer(int interval) { m_PreviewTimer.start(interval); }

// Tiles are found by the chain's address, not by its name or file. The reset state set here is
// also what SaveProject() goes by when it picks the chains to write.
void HDRPresetsDockWidget::enableTileControls(CPostProcessing* chain)
{
    for (HDRPresetGroupBox* tile : m_vecPresets)
        if (tile->m_pPostProcessing == chain) {
            tile->setResetEnabled(true);
            tile->setSaveEnabled(true);
        }
}

// Restarts the thumbnails, for instance after a project was loaded: highlights the calculated
// tiles, marks all thumbnails as missing, serves the selected tile first if a restart is wanted,
// and finally applies scroll positions left by LoadProject().
void HDRPresetsDockWidget::refreshPreviews(bool restart)
{
    stopPreviewRendering();
    bool anyCalculated = false;
    for (int i = int(m_vecPresets.size()) - 1; i >= 0; --i)
        if (m_vecPresets[i]->m_bCalculated) {
            m_vecPresets[i]->setHighlighted(true);
            anyCalculated = true;
        }
    // Without a calculated tile the first visible one is highlighted; if none is visible either,
    // the highlighting stays as it was.
    if (!anyCalculated)
        for (HDRPresetGroupBox* tile : m_vecPresets)
            if (tile->m_bVisible) {
                tile->setHighlighted(true);
                break;
            }
    for (HDRPresetGroupBox* tile : m_vecPresets)
        tile->m_bPreviewDone = false;
    if (!m_vecPresets.isEmpty() && restart) {
        const int last = lastHighlightedIndex();
        // A negative index means that nothing is highlighted; the first tile then stands in. The
        // list is known not to be empty here.
        HDRPresetGroupBox* selected = m_vecPresets[last >= 0 ? last : 0];
        emit updatePostProcessing(selected->m_pPostProcessing, selected, true);
        // Set after the loop above cleared the flags, so the timer passes skip this tile and go on
        // with the others.
        selected->m_bPreviewDone = true;
        emit updatePostProcessing(selected->m_pPostProcessing, selected, false);
        m_PreviewTimer.start(20);
    }
    // A value of -1 means that no position is pending. It is put back after use, so a later
    // refresh does not undo the user's own scrolling.
    if (m_iPendingScrollVer >= 0) {
        m_pTileScrollArea->verticalScrollBar()->setValue(m_iPendingScrollVer);
        m_iPendingScrollVer = -1;
    }
    if (m_iPendingScrollHor >= 0) {
        m_pTileScrollArea->horizontalScrollBar()->setValue(m_iPendingScrollHor);
        m_iPendingScrollHor = -1;
    }
}

// Unlike stopPreviewRendering(), this does not wait for a pass in progress; it stops the timer and
// empties the tiles at once.
void HDRPresetsDockWidget::clearPreviews()
{
    m_PreviewTimer.stop();
    HDRPresetGroupBox::forgetScaledSource();
    for (HDRPresetGroupBox* tile : m_vecPresets)
        tile->clearPreview();
}

// Reads each chain again from its current file path. Switching the reset control off also means
// that SaveProject() no longer writes these chains.
void HDRPresetsDockWidget::ResetAllPresets()
{
    for (HDRPresetGroupBox* tile : m_vecPresets) {
        tile->m_pPostProcessing->Load();
        tile->setResetEnabled(false);
    }
}

void HDRPresetsDockWidget::setGreyScaleFilter(float color, float saturation)
{
    for (int i = int(m_vecPresets.size()) - 1; i >= 0; --i) {
        m_vecPresets[i]->m_pPostProcessing->SetGreyScaleColor(color);
        m_vecPresets[i]->m_pPostProcessing->SetGreyScaleSaturation(saturation);
    }
}

void HDRPresetsDockWidget::setFilmType(int filmType)
{
    for (int i = int(m_vecPresets.size()) - 1; i >= 0; --i)
        m_vecPresets[i]->m_pPostProcessing->SetFilmType(filmType);
}

void HDRPresetsDockWidget::setStructureDetection(int type, float smoothing, float strength1, float strength2,
                                                 float strength3, float strength4, int show, int colour1,
                                                 int colour2, int colour3, int colour4)
{
    for (int i = int(m_vecPresets.size()) - 1; i >= 0; --i)
        m_vecPresets[i]->m_pPostProcessing->SetStructureDetection(type, smoothing, strength1, strength2, strength3,
                                                                 strength4, show != 0, colour1, colour2, colour3,
                                                                 colour4);
}

// ---------------------------------------------------------------- project group

void HDRPresetsDockWidget::SaveProject(QSettings* settings, const QString& dataFolder)
{
    settings->setValue(QStringLiteral("PresetsDock/Selected"), lastHighlightedIndex());
    settings->setValue(QStringLiteral("PresetsDock/ScrollVerPos"), m_pTileScrollArea->verticalScrollBar()->value());
    settings->setValue(QStringLiteral("PresetsDock/ScrollHorPos"), m_pTileScrollArea->horizontalScrollBar()->value());
    for (int i = 0; i < m_aFilterButtons.size(); ++i)
        settings->setValue(QStringLiteral("Filter/Button%1").arg(i), m_aFilterButtons[i]->isChecked());
    // Adds the closing slash, because ListFiles() and the paths below append file names directly:
    // "p/data" becomes "p/data/". An empty folder stays empty, and only the settings above are
    // written then.
    QString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (folder.isEmpty())
        return;
    // Clears the files of an earlier save first. Otherwise a preset that has been reset since
    // would leave its old file behind, and LoadProject() would bring those values back.
    for (const QString& old : Presets::ListFiles(folder, {QStringLiteral("tavrinpp_*.ini")}))
        QFile::remove(old);
    for (HDRPresetGroupBox* tile : m_vecPresets) {
        // Only chains whose reset control is on go into the project folder.
        if (!tile->isResetEnabled())
            continue;
        CPostProcessing* chain = tile->m_pPostProcessing;
        const QString own = chain->GetFilePath();
        // The chain is pointed at the project folder just for this save and keeps its file name,
        // by which LoadProject() finds factory presets again. Its own path is put back afterwards,
        // so that later loads and saves do not go to the project's copy.
        chain->SetFilePath(folder + Presets::FileNameOf(own));
        chain->Save(false);
        chain->SetFilePath(own);
    }
}

// Restores selection, scroll positions, changed presets and filter buttons. The tiles must exist
// already, since files are matched to them and none are created. Highlighting and scrolling are
// completed by refreshPreviews(), which reads the flags and pending positions set here.
void HDRPresetsDockWidget::LoadProject(QSettings* settings, const QString& dataFolder)
{
    const int selected = settings->value(QStringLiteral("PresetsDock/Selected"), 0).toInt();
    for (int i = 0; i < m_vecPresets.size(); ++i) {
        // At most one tile matches. A saved -1, meaning nothing was highlighted, matches none, and
        // refreshPreviews() then falls back to the first visible tile.
        m_vecPresets[i]->m_bCalculated = i == selected;
        m_vecPresets[i]->setHighlighted(false);
    }
    m_iPendingScrollVer = settings->value(QStringLiteral("PresetsDock/ScrollVerPos"), 0).toInt();
    m_iPendingScrollHor = settings->value(QStringLiteral("PresetsDock/ScrollHorPos"), 0).toInt();

    QString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QStringList files =
        folder.isEmpty() ? QStringList()
                         : Presets::ListFiles(folder, {Presets::FactoryNameFilter(), Presets::UserNameFilter()});
    for (const QString& path : files) {
        const QString name = Presets::FileNameOf(path);
        HDRPresetGroupBox* match = nullptr;
        // User presets are matched by time stamp, the others by file name. A name such as
        // "tavrinpp_vu_1.ini" takes this branch, "tavrinpp_v2_1.ini" the other one.
        if (name.contains(QLatin1String("_vu_"), Qt::CaseSensitive)) {
            // Read through the preset reader, which refuses what is not a preset.
            CPostProcessing probe;
            probe.SetFilePath(path);
            probe.Load();
            if (probe.GetLastRead() == EPresetRead::Refused)
                continue;
            const uint32_t stamp = probe.m_uiTimeStamp;
            for (HDRPresetGroupBox* tile : m_vecPresets)
                if (tile->m_bUserPreset && tile->m_pPostProcessing->m_uiTimeStamp == stamp) {
                    match = tile;
                    break;
                }
        } else {
            for (HDRPresetGroupBox* tile : m_vecPresets)
                if (!tile->m_bUserPreset && Presets::FileNameOf(tile->m_pPostProcessing->GetFilePath()) == name) {
                    match = tile;
                    break;
                }
        }
        if (!match)
            continue;
        CPostProcessing* chain = match->m_pPostProcessing;
        const QString own = chain->GetFilePath();
        // Loads the project's values through a borrowed path, then gives the chain its own path
        // back, so that a later reset reads the preset's own file and not the project's.
        chain->SetFilePath(path);
        chain->Load();
        chain->SetFilePath(own);
        match->setResetEnabled(true);
        match->setSaveEnabled(true);
    }

    for (int i = 0; i < m_aFilterButtons.size(); ++i)
        m_aFilterButtons[i]->setChecked(settings->value(QStringLiteral("Filter/Button%1").arg(i), false).toBool());
    // Comes before the checks below, which go by the enabled states as this call leaves them.
    updateFilterButtonStates();
    Kit::QPushButton* favourites = m_aFilterButtons[m_iFavouritesButton];
    const auto toAll = [this] {
        m_aFilterButtons[0]->setChecked(true);
        m_aFilterButtons[1]->setChecked(false);
    };
    if (!favourites->isEnabled() && favourites->isChecked()) {
        favourites->setChecked(false);
        toAll();
    }
    // If the restored tile is not a favourite, the favourites filter gives way to button 0.
    if (favourites->isEnabled() && favourites->isChecked())
        for (HDRPresetGroupBox* tile : m_vecPresets)
            if (tile->m_bCalculated && !HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFilePath())) {
                favourites->setChecked(false);
                toAll();
            }
    if (!m_aFilterButtons[1]->isEnabled() && m_aFilterButtons[1]->isChecked())
        toAll();
    // Comes last, when the buttons have reached their final combination.
    filterButtonClicked();
}
