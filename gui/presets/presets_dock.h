#pragma once
// The preset browser: every preset of the program (factory, add-on and the user's
// own) as a live thumbnail tile in a scrollable grid, filtered by category buttons,
// favourites and a text search. A click on a tile hands the tile's chain to the main
// window, which makes it the current chain. The dock names new user preset files,
// imports and exports presets, computes the thumbnails on a timer and keeps its
// state in project files.

#include "document/project_registry.h"
#include "gui/kit/dialog_bases.h"

#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVarLengthArray>
#include <QVector>

class CPostProcessing;
class HDRPresetGroupBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QScrollArea;

namespace Kit {

// A filter button: the category key it filters by and its label without count.
class QPushButton : public ::QPushButton {
    Q_OBJECT
public:
    explicit QPushButton(const QString& text, QWidget* parent = nullptr) : ::QPushButton(text, parent) {}
    QString m_strFilterKey;
    QString m_strLabel;
};

} // namespace Kit

// Outcome of the check of a preset file offered for import.
enum EPresetImportCheck : int {
    ePRESET_IMPORT_OK = 0,
    ePRESET_IMPORT_NO_TIMESTAMP = 1,
    ePRESET_IMPORT_NO_NAME = 2,
    ePRESET_IMPORT_NO_CATEGORY = 3,
    ePRESET_IMPORT_INCOMPATIBLE = 4,
    ePRESET_IMPORT_PRESENT = 5,
    ePRESET_IMPORT_ADDON = 6,
};

// The newest preset version this program reads: 3.21, build 2375.
constexpr qint64 kPresetVersionLimit = 32102375;

class HDRPresetsDockWidget : public HDRDockWidget, public IProject {
    Q_OBJECT
public:
    HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPresetsDockWidget() override;

    void getHelpText(QString& text) override;
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    // ---------------------------------------------------------------- operations of other windows
    Q_INVOKABLE void resetSearchFilter();
    Q_INVOKABLE void updateSearchFieldStyle();
    // The first highlighted tile, or null.
    HDRPresetGroupBox* selectedPreset() const;
    Q_INVOKABLE QWidget* getSelectedPreset() const;
    HDRPresetGroupBox* getPreset(int index) const { return m_vecPresets.at(index); }
    int presetCount() const { return int(m_vecPresets.size()); }
    const QVector<HDRPresetGroupBox*>& presets() const { return m_vecPresets; }

    Q_INVOKABLE void stopPreviewRendering();
    Q_INVOKABLE void refreshPreviews(bool restart = true);
    Q_INVOKABLE void clearPreviews();
    Q_INVOKABLE void ResetAllPresets();
    // The main window's hold of the thumbnail timer.
    Q_INVOKABLE void stopPreviewTimer();
    Q_INVOKABLE void startPreviewTimer(int interval);
    // The main window's edit of a tile's chain: its tile offers reset and save.
    Q_INVOKABLE void enableTileControls(CPostProcessing* chain);
    void setGreyScaleFilter(float color, float saturation);
    void setFilmType(int filmType);
    void setStructureDetection(int type, float smoothing, float strength1, float strength2, float strength3,
                               float strength4, int show, int colour1, int colour2, int colour3, int colour4);

    // The check of a preset file offered for import; reads, changes nothing.
    int checkImportPreset(const QString& path) const;

    // ---------------------------------------------------------------- widgets
    Kit::QPushButton* filterButton(int index) const { return m_aFilterButtons.value(index); }
    int filterButtonCount() const { return int(m_aFilterButtons.size()); }
    int favouritesButtonIndex() const { return m_iFavouritesButton; }
    QPushButton* combineButton() const { return m_pCombineButton; }
    QPushButton* importButton() const { return m_pImportButton; }
    QPushButton* exportButton() const { return m_pExportButton; }
    QLineEdit* searchField() const { return m_pSearchLineEdit; }
    QComboBox* searchTagComboBox() const { return m_pSearchTagComboBox; }
    const QStringList& searchTags() const { return m_lstSearchTags; }
    QScrollArea* tileArea() const { return m_pTileScrollArea; }
    QWidget* filterPanel() const { return m_pFilterPanel; }
    QTimer& previewTimer() { return m_PreviewTimer; }
    int previewsRunning() const { return m_iPreviewsRunning; }
    // The message text of the last import.
    QString lastImportReport() const { return m_strLastImportReport; }

public slots:
    void setActive(bool active) { HDRDockWidget::setActive(active); }
    void resetLabelHighlights();
    void resetCalculatedStates();
    void labelClicked(HDRPresetGroupBox* tile);
    void copyPresetClicked(HDRPresetGroupBox* tile, QString name);
    void favouritePresetClicked(HDRPresetGroupBox* tile);
    void deletePresetClicked(HDRPresetGroupBox* tile);
    void movePresetUpClicked(HDRPresetGroupBox* tile);
    void movePresetDownClicked(HDRPresetGroupBox* tile);
    QString createNewPresetFilePath();
    void createNewPresetFromFilePath(QString path);
    void combineButtonClicked();
    void setAllVisibleStates();
    void filterButtonClicked();
    void importButtonClicked();
    void exportButtonClicked();
    void updateSearchFilterList();
    void filterTagComboBoxIndexChanged(int index);
    void createOnePreview();

signals:
    void updatePostProcessing(CPostProcessing* chain, HDRPresetGroupBox* tile);
    void updatePostProcessing(CPostProcessing* chain, HDRPresetGroupBox* tile, bool preview);
    void combineClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createFilterPanel();
    Kit::QPushButton* addFilterButton(QWidget* parent, const QString& label, const QString& key, int height);
    void addPresetTile(const QString& path);
    void updateFilterButtonStates();
    void updateFilterButtonTexts();
    void updateSearchTags();
    void layoutPresetTiles();
    void updateMoveButtonStates();
    void selectFirstVisiblePreset();
    void ensureSelectedVisible();
    void scrollToEnd();
    // Clicks a filter button as the user would, without selecting a tile.
    void clickFilterButtonQuietly(int index);
    int lastHighlightedIndex() const;
    bool tileHasCategory(const HDRPresetGroupBox* tile, const QString& key) const;
    void movePreset(HDRPresetGroupBox* tile, int direction);
    QString importStartFolder() const;

    QWidget* m_pFilterPanel = nullptr;
    QVarLengthArray<Kit::QPushButton*, 256> m_aFilterButtons;
    QStringList m_lstFilterLabels;
    int m_iFavouritesButton = -1;
    QPushButton* m_pCombineButton = nullptr;
    QPushButton* m_pImportButton = nullptr;
    QPushButton* m_pExportButton = nullptr;
    QLineEdit* m_pSearchLineEdit = nullptr;
    QComboBox* m_pSearchTagComboBox = nullptr;
    QStringList m_lstSearchTags;
    QScrollArea* m_pTileScrollArea = nullptr;
    QGridLayout* m_pTileLayout = nullptr;
    QVector<HDRPresetGroupBox*> m_vecPresets;
    int m_iPendingScrollVer = -1;
    int m_iPendingScrollHor = -1;
    bool m_bAutoSelect = true;
    QTimer m_PreviewTimer;
    int m_iPreviewsRunning = 0;
    QString m_strLastImportReport;
};

// The one presets dock of the program (set by its constructor, cleared by its destructor).
extern HDRPresetsDockWidget* g_pPresetsDock;
