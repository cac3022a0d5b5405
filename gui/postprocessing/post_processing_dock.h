#pragma once
// The dock in which the user builds the current operator chain: the catalogue of
// operators (tone mapping and effect filters, with category filters and a search
// field), the list of chosen filters, and one parameter page per definition whose
// controls edit the selected chain entry. The dock never owns the chain.

#include "document/project_registry.h"
#include "document/stencil_data.h"
#include "chain/chain_host.h"
#include "gui/kit/dialog_bases.h"
#include "gui/postprocessing/pp_catalogue.h"
#include "gui/postprocessing/pp_list_widgets.h"

#include <QHash>
#include <QPointer>
#include <QVarLengthArray>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

struct RGB48;

class CPostProcessing;
class HDRCollapsible;
class HDRPositionPicker;
class HDRSlider;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QHBoxLayout;
class QLabel;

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

    // The assistant panels' hooks. The presets dock: hand-overs into every tile's
    // chain (greyscale filter, structure detection, film type) and the tiles' preview
    // rendering, stopped around an assistant's re-run and restarted after it; whether
    // the presets dock shows. The picture the view shows (RGB48), which the variant
    // renderers take after each run. The web animation and movie exports (copy
    // metadata, JPEG quality, width, focus, light and rotation masks, stereo mode,
    // author, title). The pictures of the main window: the HDR result and the
    // processed result, null when missing. Whether the mouse is over the preview
    // picture; an undo point. Empty hooks do nothing (no picture: 0 x 0).
    std::function<void()> stopPreviewRendering;
    std::function<void(bool restart)> refreshPreviews;
    std::function<bool()> presetsVisible;
    std::function<void(int filmType)> setPresetsFilmType;
    std::function<void(float hue, float intensity)> setGreyScaleFilter;
    std::function<void(const struct SPPStructureSettings& settings)> setStructureDetection;
    std::function<const RGB48*(int& width, int& height)> displayImage;
    using AnimationExport = std::function<void(bool copyMetadata, int jpegQuality, int width, int focusMask,
                                               int lightMask, int rotationMask, int stereoMode,
                                               const QString& author, const QString& title)>;
    AnimationExport exportWebAnimation;
    AnimationExport exportVideo;
    std::function<RGB48*(int& width, int& height)> hdrPicture;
    std::function<RGB48*(int& width, int& height)> processedPicture;
    std::function<bool()> isMouseOverPreview;
    std::function<void()> setUndo;
    // The correction units of the main window's stencil painter, which the project
    // group stores: their number, unit n, storing unit n (numbers past the painter's
    // limit are ignored), removing all. Empty: no painter, no units.
    std::function<int()> stencilCount;
    std::function<SStencilData(int n)> stencil;
    std::function<void(unsigned n, const SStencilData& data)> setStencil;
    std::function<void()> resetStencils;
};

// What the structure assistant hands to the chains, in the order of its argument list.
struct SPPStructureSettings {
    int type = 0;
    float smoothing = 0.25f;
    float classes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool show = false;
    int colours[4] = {0xffffff, 0xffffff, 0xffffff, 0xffffff};
};

// One tool of the optimizer panel (DeNoise, Gamma, Contrast, Color, Sharpen).
struct SOptimizerTool {
    QPushButton* pButton = nullptr;
    HDRSlider* pSlider = nullptr;
    float fOptimum = 0.5f;
    float fTrend = 0.0f;        // the user's correction: slider value minus optimum
    float fLearnedTrend = 0.0f; // weighted mean of the stored corrections
    bool bSavedChecked = false;
    float fSavedTrend = 0.0f;
    float fSavedLearnedTrend = 0.0f;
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
    QPushButton* filterButton(int type) const;   // 1..6 categories, 0 all, 7 panorama, 8 none
    // The bulk activation commands of the chain list's menu: 0 all active, 1 up to the
    // selected entry, 2 only the selected entry, 3 all inactive.
    QPushButton* chosenFilterButton(int command) const;
    QCheckBox* panoramaCheckBox() const { return m_pPanoramaCheckBox; }
    QPushButton* radiusDisplayButton() const { return m_pRadiusDisplayButton; }
    QString tonemappingTitle() const;
    QString filterTitle() const;
    QString chainTitle() const;

    // ---- film type, optimizer, colour tones, information and web animation panels
    // The per-user folder (ends with "/"): "collapsibles.ini" and "optimizer.ini".
    void setUserFolder(const QString& path) { m_sUserFolder = path; }
    QString userFolder() const { return m_sUserFolder; }
    Q_INVOKABLE void saveCollapsibleStates();
    Q_INVOKABLE void loadCollapsibleStates();
    void updateInfoPanel();

    int filmTypeCount() const { return m_vFilmTypes.size(); }
    void handleFilmTypIndexChanged();
    void SetFilmTypPrePost();
    QComboBox* filmTypeComboBox() const { return m_pFilmTypComboBox; }
    QPushButton* filmTypeResetButton() const { return m_pFilmTypResetButton; }
    QPushButton* filmTypePreButton() const { return m_pFilmTypPreButton; }
    QPushButton* filmTypePostButton() const { return m_pFilmTypPostButton; }
    QPushButton* filmTypeBrowserButton() const { return m_pFilmTypBrowserButton; }
    HDRSlider* filmTypeIntensitySlider() const { return m_pFilmTypIntensitySlider; }
    HDRSlider* filmTypeGrainSlider() const { return m_pFilmTypGrainingSlider; }

    float readOptimizerTrend(const QString& tool) const;
    void loadOptimizerTrends();
    Q_INVOKABLE void saveOptimizerTrends();
    void setOptimizerDeNoiseOptimum(float optimum) { setToolOptimum(Chain::eOPT_DENOISE, optimum); }
    void setOptimizerGammaOptimum(float optimum) { setToolOptimum(Chain::eOPT_GAMMA, optimum); }
    void setOptimizerContrastOptimum(float optimum) { setToolOptimum(Chain::eOPT_CONTRAST, optimum); }
    void setOptimizerColorOptimum(float optimum) { setToolOptimum(Chain::eOPT_COLOR, optimum); }
    void setOptimizerSharpenOptimum(float optimum) { setToolOptimum(Chain::eOPT_SHARPEN, optimum); }
    static QString makeOptimizerGroove(float optimum, float value);
    void updateTrendResetButton();
    void updateOptimizerSliders();
    void updateOptimizerAllButtons();
    Q_INVOKABLE void saveOptimizerState();
    Q_INVOKABLE void restoreOptimizerState();
    Q_INVOKABLE void activateAllOptimizers();
    Q_INVOKABLE void deactivateAllOptimizers();
    const SOptimizerTool& optimizerTool(int tool) const { return m_aOptimizerTools[tool]; }
    QPushButton* optimizeResetButton() const { return m_pOptimizeResetButton; }
    QPushButton* optimizeAllActiveButton() const { return m_pOptimizeAllActiveButton; }
    QPushButton* optimizeAllInActiveButton() const { return m_pOptimizeAllInActiveButton; }
    QComboBox* optimizeTypeComboBox() const { return m_pOptimizeTypComboBox; }
    QPushButton* optimizeBrowserButton() const { return m_pOptimizeTypBrowserButton; }

    void saturateToneColor(float r, float g, float b, float s, float* outR, float* outG, float* outB) const;
    void updateColorTonesControls();
    void updateColorTonesGroove();
    QPushButton* colorTonesButton(int n) const { return n == 0 ? m_pColorTonesResetButton : m_pColorTonesTypButtons[n - 1]; }
    HDRSlider* colorTonesOpacitySlider() const { return m_pColorTonesOpacitySlider; }
    HDRSlider* colorTonesSaturationSlider() const { return m_pColorTonesSaturationSlider; }
    HDRSlider* colorTonesHueSlider() const { return m_pColorTonesHueSlider; }

    QGroupBox* infoGroupBox() const { return m_pInfoGroupBox; }
    // Row 0 colour filter, 1 film type, 2 optimizer, 3 luminance blending, 4 colour
    // tones: its label, icon button and clear button; the "none" label.
    QLabel* infoRowLabel(int row) const { return m_aInfoRows[row].label; }
    QPushButton* infoRowButton(int row) const { return m_aInfoRows[row].button; }
    QPushButton* infoRowClearButton(int row) const { return m_aInfoRows[row].clear; }
    QLabel* infoNoneLabel() const { return m_pInfoNoneLabel; }

    QGroupBox* webAnimGroupBox() const { return m_pWebAnimGroupBox; }
    QLineEdit* webAnimTitleEdit() const { return m_pWebAnimTitleEdit; }
    QLineEdit* webAnimAuthorEdit() const { return m_pWebAnimAuthorEdit; }
    HDRSlider* webAnimQualitySlider() const { return m_pWebAnimQualitySlider; }
    QPushButton* webAnimSaveButton() const { return m_pWebAnimSaveButton; }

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

    // ---- film type, optimizer, colour tones, information and web animation panels
    void filmTypeTypBrowserButtonClicked();
    void filmTypResetButtonClicked();
    void filmTypIndexChanged();
    void filmTypPreButtonClicked();
    void filmTypPostButtonClicked();
    void filmTypIntensitySliderChanged();
    void filmTypGrainingSliderChanged();
    void optimizeTypBrowserButtonClicked();
    void optimizeResetButtonClicked();
    void optimizeAllActiveButtonClicked();
    void optimizeAllInActiveButtonClicked();
    void optimizeTypComboBoxChanged(int index);
    void optimizeDenoiseButtonClicked() { optimizeToolButtonClicked(Chain::eOPT_DENOISE); }
    void optimizeDenoiseSliderChanged() { optimizeToolSliderChanged(Chain::eOPT_DENOISE); }
    void optimizeGammaButtonClicked() { optimizeToolButtonClicked(Chain::eOPT_GAMMA); }
    void optimizeGammaSliderChanged() { optimizeToolSliderChanged(Chain::eOPT_GAMMA); }
    void optimizeContrastButtonClicked() { optimizeToolButtonClicked(Chain::eOPT_CONTRAST); }
    void optimizeContrastSliderChanged() { optimizeToolSliderChanged(Chain::eOPT_CONTRAST); }
    void optimizeColorButtonClicked() { optimizeToolButtonClicked(Chain::eOPT_COLOR); }
    void optimizeColorSliderChanged() { optimizeToolSliderChanged(Chain::eOPT_COLOR); }
    void optimizeSharpenButtonClicked() { optimizeToolButtonClicked(Chain::eOPT_SHARPEN); }
    void optimizeSharpenSliderChanged() { optimizeToolSliderChanged(Chain::eOPT_SHARPEN); }
    void ColorTonesChanged();
    void colortonesButtonClicked();
    void infoAreaClearButtonClicked();
    void webAnimSaveButtonClicked();
    void webAnimVideoSaveButtonClicked();
    void webAnimResetButtonClicked() {}
    void webAnimDetailsButtonClicked() {}
    void webAnimAnaglyphButtonClicked() {}
    void webAnimLightButtonClicked() {}
    void webAnim3DButtonClicked() {}
    void webAnimFocusButtonClicked() {}
    void vrmlResetButtonClicked() {}
    void vrmlExportButtonClicked() {}

    // ---------------------------------------------------------------- assistant panels II
    // The mode row, export buttons, magnifier, colour space, greyscale, light, structure,
    // luminance blending and stencil panels (their own files, panel_*.cpp, mode_panel.cpp).
    // Their widgets are their settings, as in the options window, so they are public.
public:
    // The groups the mode switch shows and hides, by a stable name: the member's name
    // without "m_p" ("FilmTypGroupBox", "StencilGroup", ...). A panel registers its
    // group when it builds it; a name nobody registered is skipped.
    void registerGroup(const QString& name, QWidget* group);
    QWidget* group(const QString& name) const;
    void applyDockMode();

    void setStructureDetectionType(int type);
    int getStructureDetectionType() const;
    SPPStructureSettings structureSettings(int type) const;
    void updateGreyscaleResetButton();
    void updateHSLBlendResetButton();
    void applyTonemappingMultipleMode();
    // The light buttons follow the engine's tone-mapping light mode.
    void updateTonemappingModeButtons();
    // The structure assistant's five sliders, relative, without reporting the change.
    void setStructureSliderValues(float smooth, float value1, float value2, float value3, float value4);
    void applyColorSpaceMode();
    // Enables the stencil painter's button while a painter is registered.
    void updateStencilOpenButton();
    QString importApplication() const { return m_strImportApplication; }

    QPushButton* m_pFinishModeButton = nullptr;
    QPushButton* m_pExpertModeButton = nullptr;
    QPushButton* m_pExportLightroomButton = nullptr;
    QPushButton* m_pExportPhotoshopButton = nullptr;
    QPushButton* m_pExportPhotoshopElementsButton = nullptr;
    HDRCollapsible* m_pRadarCollapsible = nullptr;
    QLabel* m_pRadarLabel = nullptr;
    float m_fRadarX = 0.5f, m_fRadarY = 0.5f;
    float m_fRadarLastX = 0.5f, m_fRadarLastY = 0.5f;
    bool m_bRadarLocked = false;
    QGroupBox* m_pColorSpaceGroup = nullptr;
    QComboBox* m_pColorSpaceComboBox = nullptr;
    QPushButton* m_pColorSpaceShowButton = nullptr;
    QGroupBox* m_pGreyscaleGroup = nullptr;
    QPushButton* m_pGreyscaleResetButton = nullptr;
    QPushButton* m_apGreyscaleFilterButtons[8] = {};
    HDRSlider* m_pGreyscaleHueSlider = nullptr;
    HDRSlider* m_pGreyscaleIntensitySlider = nullptr;
    QGroupBox* m_pLightGroup = nullptr;
    QPushButton* m_pLightDaylightButton = nullptr;
    QPushButton* m_pLightDuskButton = nullptr;
    QPushButton* m_pLightNightButton = nullptr;
    HDRSlider* m_pEdgeProtectSlider = nullptr;
    QGroupBox* m_pStructureGroup = nullptr;
    QPushButton* m_apStructureTypeButtons[11] = {};
    QPushButton* m_pStructureShowButton = nullptr;
    QPushButton* m_pStructureToZeroButton = nullptr;
    QPushButton* m_pStructureToFullButton = nullptr;
    QWidget* m_pStructureLineTop = nullptr;
    QWidget* m_pStructureLineBottom = nullptr;
    HDRSlider* m_apStructureSliders[4] = {};
    HDRSlider* m_pStructureSmoothSlider = nullptr;
    int m_aiStructureColors[4] = {0xffffff, 0xffffff, 0xffffff, 0xffffff};
    float m_afStructureMemory[11][4];
    QGroupBox* m_pHSLBlendGroup = nullptr;
    QPushButton* m_pHSLBlendResetButton = nullptr;
    QComboBox* m_pHSLBlendComboBox = nullptr;
    HDRSlider* m_pHSLBlendSlider = nullptr;
    QGroupBox* m_pStencilGroup = nullptr;
    QPushButton* m_pStencilOpenButton = nullptr;
    QPushButton* m_pStencilActiveButton = nullptr;

public slots:
    void modeButtonClicked();
    void finishModeButtonClicked();
    void showExportButtons(const QString& application);
    void exportLRButtonClicked();
    void exportPSButtonClicked();
    void exportPSEButtonClicked();
    void setRadarToolTip(const QString& shortcut);
    void updateRadar(float x, float y);
    void resetRadar();
    void clearRadar();
    void OnRadarLock();
    void radarTypIndexChanged();
    void SCAComboBoxClicked();
    void SCAActiveButtonClicked();
    void farbfilterButtonClicked();
    void GreyScaleChanged();
    void tonemappingMultipleButtonClicked();
    void tonemappingEdgeProtectSliderClicked();
    void structureTypButtonClicked();
    void structureTypToZeroButtonClicked();
    void structureTypToFullButtonClicked();
    void structureSliderChanged();
    void hslblendComboBoxChanged(int index);
    void hslblendResetButtonClicked();
    void hslblendSliderChanged();
    void stencilOpenButtonClicked();
    void stencilActiveButtonClicked();

private:
    void createModePanel();
    void createExportPanel();
    void createRadarPanel();
    void createSCAPanel();
    void createGreyscalePanel();
    void createLightPanel();
    void createStructurePanel();
    void createHSLBlendPanel();
    void createStencilPanel();
    // Sets both change flags of the current chain (none bound: nothing) and emits
    // updateCurrentPostProcessing; the full form stops the tiles' previews first and
    // refreshes them after.
    void assistantChanged(bool tiles);
    void handStructureOver(int type);
    void showRadarImage(const QImage& image);
    QHash<QString, QPointer<QWidget>> m_mGroups;
    QString m_strImportApplication;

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
    void removeFilterButtonMargins();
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
    // An assistant panel or an engine-wide switch changed: the chain must be run
    // again, but its own entries are as the preset tile has them.
    void markAssistantChanged();
    bool confirm(const QString& title, const QString& text);
    void updateLayerDecoration(QListWidgetItem* item, int state);
    QString operatorTooltip(QListWidgetItem* item) const;

    // ---- film type, optimizer, colour tones, information and web animation panels
    void createInfoPanel();
    void createFilmTypePanel();
    void createOptimizerPanel();
    void createColorTonesPanel();
    void createWebAnimPanel();
    // The re-run after an assistant change: the full form pauses the preset tiles'
    // previews around it, the short form does not.
    void rerunAssistant(bool full);
    void setToolOptimum(Chain::EOptimizerTool tool, float optimum);
    void optimizeToolButtonClicked(Chain::EOptimizerTool tool);
    void optimizeToolSliderChanged(Chain::EOptimizerTool tool);
    QString optimizerTrendsFile() const;
    // Renders the current picture once for each row of a combo box and lets the user
    // pick one in the variant browser; answers the row to keep (-2: aborted).
    // filmTypes: rows with an empty text are skipped and the time taken is logged.
    int renderVariants(QComboBox* combo, bool filmTypes, const std::function<void(int row)>& select,
                       const std::function<void(int row)>& keepRow);
    void exportAnimation(const SPPDockHost::AnimationExport& exporter);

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
    QPushButton* m_apFilterButtons[9] = {};
    // The category buttons' row is installed in no widget, so the dock owns it. It goes
    // before the buttons (children, deleted by the base class) and unhooks from them.
    std::unique_ptr<QHBoxLayout> m_pFilterButtonLayout;

    // ---- film type, optimizer, colour tones, information and web animation panels
    QString m_sUserFolder;
    QVector<Chain::SFilmTypeRecord> m_vFilmTypes; // record n: film type id n
    QGroupBox* m_pFilmTypGroupBox = nullptr;
    QPushButton* m_pFilmTypBrowserButton = nullptr;
    QPushButton* m_pFilmTypResetButton = nullptr;
    QComboBox* m_pFilmTypComboBox = nullptr;
    QPushButton* m_pFilmTypPreButton = nullptr;
    QPushButton* m_pFilmTypPostButton = nullptr;
    HDRSlider* m_pFilmTypIntensitySlider = nullptr;
    HDRSlider* m_pFilmTypGrainingSlider = nullptr;

    std::array<SOptimizerTool, Chain::eOPT_TOOLS> m_aOptimizerTools;
    QGroupBox* m_pOptimizerGroupBox = nullptr;
    QPushButton* m_pOptimizeTypBrowserButton = nullptr;
    QComboBox* m_pOptimizeTypComboBox = nullptr;
    QPushButton* m_pOptimizeResetButton = nullptr;
    QPushButton* m_pOptimizeAllActiveButton = nullptr;
    QPushButton* m_pOptimizeAllInActiveButton = nullptr;

    QGroupBox* m_pColorTonesGroupBox = nullptr;
    QPushButton* m_pColorTonesResetButton = nullptr;
    QPushButton* m_pColorTonesTypButtons[8] = {};
    HDRSlider* m_pColorTonesOpacitySlider = nullptr;
    HDRSlider* m_pColorTonesSaturationSlider = nullptr;
    HDRSlider* m_pColorTonesHueSlider = nullptr;

    struct SInfoRow {
        QPushButton* button = nullptr;
        QLabel* label = nullptr;
        QPushButton* clear = nullptr;
    };
    QGroupBox* m_pInfoGroupBox = nullptr;
    SInfoRow m_aInfoRows[5];
    QLabel* m_pInfoNoneLabel = nullptr;

    QGroupBox* m_pWebAnimGroupBox = nullptr;
    QLineEdit* m_pWebAnimTitleEdit = nullptr;
    QLineEdit* m_pWebAnimAuthorEdit = nullptr;
    HDRSlider* m_pWebAnimQualitySlider = nullptr;
    QPushButton* m_pWebAnimSaveButton = nullptr;
};

// Slider position of playback at t (t runs from the start position s over three
// units): up to 1, down to 0 and back up to s.
float PP_PlaybackPosition(float t);
// Steps of one playback and the time each step stands for.
constexpr int PP_PLAYBACK_STEPS = 1500;
constexpr float PP_PLAYBACK_STEP_MS = 3.5f;

// The one dock of the program (set by the dock's constructor, cleared by its destructor).
extern HDRPostProcessingDockWidget* g_pPostProcessingDock;

// The stencil painter's seam: opens the modal painter on the processed picture and
// returns when the user closes it. The tool windows register it at start-up; while
// nothing is registered the stencil panel's open button stays disabled.
using PP_StencilPainterOpenFn = std::function<void(RGB48* picture, int width, int height)>;
void PP_SetStencilPainterOpen(PP_StencilPainterOpenFn open);
const PP_StencilPainterOpenFn& PP_StencilPainterOpen();

// The seam through which the main window creates the dock.
HDRPostProcessingDockWidget* PP_CreatePostProcessingDock(QWidget* mainWindow, const QStringList& addonFiles = {});
