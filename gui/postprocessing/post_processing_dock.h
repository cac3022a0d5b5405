#pragma once
// The dock in which the user builds the current operator chain: the catalogue of
// operators (tone mapping and effect filters, with category filters and a search
// field), the list of chosen filters, and one parameter page per definition whose
// controls edit the selected chain entry. The dock never owns the chain.

#include "document/project_registry.h"
#include "chain/chain_host.h"
#include "gui/kit/dialog_bases.h"
#include "gui/postprocessing/pp_catalogue.h"
#include "gui/postprocessing/pp_list_widgets.h"

#include <QVarLengthArray>
#include <QVector>

#include <functional>

class CPostProcessing;
class HDRCollapsible;
class HDRPositionPicker;
class HDRSlider;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The widgets of one parameter page, one entry per control element (hidden ones too).
struct SPPOperatorWidgets {
    QVector<QComboBox*> m_vBlendCombos;
    QVector<QDoubleSpinBox*> m_vOpacitySpinBoxes;
    QVector<HDRSlider*> m_vSliders;
    QVector<QPushButton*> m_vSliderButtons;
    QVector<HDRPositionPicker*> m_vPositionPickers;
    QVector<HDRPositionPicker*> m_vLinePickers;
    QVector<HDRPositionPicker*> m_vColorPickers;
    QVector<HDRPositionPicker*> m_vSplinePickers;
    QVector<HDRPositionPicker*> m_vGeometryPickers;
    QVector<QPushButton*> m_vGeometryEditButtons;
    QVector<QPushButton*> m_vGeometryCopyButtons;
    QVector<QPushButton*> m_vGeometryPasteButtons;
    QVector<QPushButton*> m_vGeometryDeleteButtons;
};

// What the dock needs of the window that holds it. The main window fills these
// when it creates the dock; a hook left empty takes the stand-alone behaviour
// given with it, so the dock also works in a test or without a main window.
struct SPPDockHost {
    // A yes/no question before a destructive edit. Empty: asks with a message box
    // while the preference "Sicherheitsabfragen immer anzeigen" is on (or there are
    // no preferences), else answers yes.
    std::function<bool(const QString& title, const QString& text)> ask;
    // The program's preview mode and its toggle button. Empty: always in preview mode.
    std::function<bool()> isPreviewMode;
    std::function<void()> togglePreviewMode;
    // Modal texture choice among the slot numbers min..max; below 0 when cancelled.
    // Empty: no texture can be chosen.
    std::function<int(int min, int max)> selectTexture;
    // Text over the preview while a slider plays back; the preparation the main
    // window makes before any calculation; usage counters.
    std::function<void(const QString& text)> setPlaybackText;
    std::function<void()> prepareCalculation;
    std::function<void(const QString& key)> countUsage;
};

// Background colours of the catalogue items by type (7: the panorama filter).
QColor PP_OperatorTypeColor(int type);

// One of the project's registered objects (it writes and reads the group
// "PostProcessingDock" of project files, post_processing_dock_project.cpp) and the
// dock that chain processing reads its panels and catalogue from.
class HDRPostProcessingDockWidget : public HDRDockWidget, public IProject, public Chain::IPostProcessingDock {
    Q_OBJECT
public:
    // addonFiles: catalogue files of the active add-ons, read after the built-in one.
    HDRPostProcessingDockWidget(const QString& title, QWidget* parent, const QStringList& addonFiles = {});
    ~HDRPostProcessingDockWidget() override;

    void getHelpText(QString& text) override;
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    // The hooks into the window that holds the dock (see SPPDockHost).
    SPPDockHost& host() { return m_host; }

    // Binds a chain to the dock (not owned) and shows its entries; null unbinds.
    void setCurrentPostProcessing(CPostProcessing* chain);
    CPostProcessing* currentPostProcessing() const { return m_pCurrentPostProcessing; }

    const CPPCatalogue& catalogue() const { return m_catalogue; }

    // What chain processing reads of the dock (post_processing_dock_chain.cpp).
    bool isKernelAvailable(const QString& kernel) const override { return m_catalogue.indexOfKernel(kernel) >= 0; }
    int getFilmTypeId() const override;
    float getFilmIntensity() const override;
    float getFilmGrain() const override;
    bool getFilmTypeRecord(int id, Chain::SFilmTypeRecord* record) const override;
    float getHSLBlendAmount() const override;
    int getHSLBlendType() const override;
    int getColorTonesType() const override;
    float getColorTonesOpacity() const override;
    float getColorTonesSaturation() const override;
    void getColorTonesColors(float* r1, float* g1, float* b1, float* r2, float* g2, float* b2) const override;
    bool isLuminanceViewOn() const override;
    bool isOptimizerOn(Chain::EOptimizerTool tool) const override;
    float getOptimizerTrend(Chain::EOptimizerTool tool) const override;
    int getOptimizationType() const override;
    void setOptimizerOptimum(Chain::EOptimizerTool tool, float optimum) override;

    int findDefinition(uint32_t id) const;
    int getChainRowDefinition(int row) const;
    const SPPOperatorWidgets& operatorWidgets(int definition) const { return m_vOperatorWidgets.at(definition); }
    QGroupBox* parameterPage(int definition) const;

    HDRTonemappingListWidget* tonemappingList() const { return m_pTonemappingList; }
    HDRPostProcessListWidget* postProcessList() const { return m_pPostProcessList; }
    Kit::QListWidget* chainList() const { return m_pChainList; }
    QStackedWidget* parameterStack() const { return m_pParameterStack; }
    QLineEdit* searchField() const { return m_pSearchEdit; }
    QToolButton* filterButton(int type) const;   // 1..6 categories, 0 all, 7 panorama, 8 none
    // The bulk activation commands of the chain list's menu: 0 all active, 1 up to the
    // selected entry, 2 only the selected entry, 3 all inactive.
    QPushButton* chosenFilterButton(int command) const;
    QCheckBox* panoramaCheckBox() const { return m_pPanoramaCheckBox; }
    QPushButton* radiusDisplayButton() const { return m_pRadiusDisplayButton; }
    QString tonemappingTitle() const;
    QString filterTitle() const;
    QString chainTitle() const;

public slots:
    QListWidgetItem* addNewOperator(QListWidgetItem* catalogueItem);
    QListWidgetItem* copyOperator(QListWidgetItem* chainRow);
    void selectOperator(int row);
    void removeOperator(QListWidgetItem* row);
    void removeAllOperators();
    void resetOperator(QListWidgetItem* row);
    void updateFilterList();
    void updateGroupTitles();
    void showAllFilters();
    void updateLayerDecorations();
    // Real-time playback of slider k of the current entry's page.
    void playSlider(int k);
    void sliderButtonPressed();
    void textureButtonPressed();
    void choosenFilterButtonClicked();
    void listItemEntered(QListWidgetItem* item);
    void panoramaModeClicked();
    void radiusDisplayClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void updateCurrentPostProcessing();
    // The edit button of a geometry row: the main window opens its mask editor on the store.
    void geometryEditRequested(HDRPositionPicker* store);

private slots:
    void parameterValueChanged();
    void opactiySpinBoxValueChanged();
    void operatorItemChanged(QListWidgetItem* item);
    void operatorOrderChanged();
    void filterButtonClicked();
    void geometryButtonPressed();

private:
    void createCataloguePanel();
    void createChainPanel();
    void buildPages();
    void buildPage(const SPPDefinition& definition);
    void fillCatalogueLists();
    QListWidgetItem* addOperator(QListWidgetItem* item, bool select);
    void loadEntryIntoPage(int row);
    void rebuildActiveStates();
    void revealChainAndPage();
    void fitParameterStack();
    void markChanged();
    bool confirm(const QString& title, const QString& text);
    void updateLayerDecoration(QListWidgetItem* item, int state);
    QString operatorTooltip(QListWidgetItem* item) const;

    CPPCatalogue m_catalogue;
    SPPDockHost m_host;
    QPushButton* m_apChosenButtons[4] = {};
    QCheckBox* m_pPanoramaCheckBox = nullptr;
    QPushButton* m_pRadiusDisplayButton = nullptr;
    CPostProcessing* m_pCurrentPostProcessing = nullptr;
    QVector<QListWidgetItem*> m_vCatalogueItems;
    QVector<SPPOperatorWidgets> m_vOperatorWidgets;
    QVector<bool> m_vActiveStates;
    bool m_bLoading = false;
    // The geometries last copied from any entry: 32 records of 8 values.
    float m_afGeometryClipboard[256] = {};
    bool m_bGeometryCopied = false;

    HDRCollapsible* m_pTonemappingCollapsible = nullptr;
    HDRCollapsible* m_pFilterCollapsible = nullptr;
    QGroupBox* m_pChainGroupBox = nullptr;
    HDRTonemappingListWidget* m_pTonemappingList = nullptr;
    HDRPostProcessListWidget* m_pPostProcessList = nullptr;
    Kit::QListWidget* m_pChainList = nullptr;
    QStackedWidget* m_pParameterStack = nullptr;
    QLineEdit* m_pSearchEdit = nullptr;
    QToolButton* m_apFilterButtons[9] = {};
};

// Slider position of playback at t (t runs from the start position s over three
// units): up to 1, down to 0 and back up to s.
float PP_PlaybackPosition(float t);
// Steps of one playback and the time each step stands for.
constexpr int PP_PLAYBACK_STEPS = 1500;
constexpr float PP_PLAYBACK_STEP_MS = 3.5f;

// The one dock of the program (set by the dock's constructor, cleared by its destructor).
extern HDRPostProcessingDockWidget* g_pPostProcessingDock;

// The seam through which the main window creates the dock.
HDRPostProcessingDockWidget* PP_CreatePostProcessingDock(QWidget* mainWindow, const QStringList& addonFiles = {});
