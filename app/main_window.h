#pragma once
// The application's one main window. Its constructor builds every dock and tool
// window once (through the seams of window_seams.h), the statistics and the
// options, the menu bar and the central area; start-up shows it and connects the
// single-instance channel to receiveMessage.

#include "gui/kit/kit_host.h"
#include "io/addon_package.h"

#include <QMainWindow>
#include <QMutex>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWaitCondition>

#include <cstdint>
#include <functional>
#include <vector>

class CExposure;
class CExposureSeries;
class CPostProcessing;
class HDRPresetGroupBox;
struct SExp;
struct SCropData;
using VecSExp = QVector<SExp>;
class CShortcutSettings;
class HDRInfoDockWidget;
class HDROptionsWindow;
class HDRStatistic;
class QDockWidget;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QShortcut;
class QToolBar;
class QPrinter;
class QUrl;
class FileDownloader;
namespace Document {
enum class EProjectAccess;
enum class ESaveRefusal;
}
namespace Animation {
struct SSource;
}

// A string with a count, for the batch window's lists.
struct SStringWithCount {
    SStringWithCount() = default;
    explicit SStringWithCount(const QString& text) : strText(text) {}
    QString strText;
    qint32 iCount = 0;
};

class HDRMainWindow : public QMainWindow, public GUI::IMainWindow {
    Q_OBJECT
public:
    HDRMainWindow(int siErrorFlag, const QString& startMessage, const QString& operatingSystem);
    ~HDRMainWindow() override;

    QString getUserDataPath() const { return m_strUserDataPath; }
    // Saves the open project under path when the project can be saved now; true
    // exactly when it was saved (the fatal-error handler's recovery step).
    bool saveProjectTo(const QString& path);
    void interpretReceivedMessage(const QString& message);

    // GUI::IMainWindow
    QWidget* widget() override { return this; }
    QRect geometry() const override;
    QString resolveStyleSheet(const QString& text, int groupMask) const override;
    bool isShowInfoChecked() const override;
    void setShowInfoChecked(bool checked) override;
    void showInfoClickedExternal(bool checked) override;

    // Commands; each is enabled, checked or shown later by the workflow.
    QPushButton* logoButton = nullptr;
    QAction* newProjectAct = nullptr;
    QAction* openProjectAct = nullptr;
    QAction* example1Act = nullptr;
    QAction* example2Act = nullptr;
    QAction* example3Act = nullptr;
    QAction* saveProjectAct = nullptr;
    QAction* saveProjectAsAct = nullptr;
    QAction* loadImageAct = nullptr;
    QAction* exposureSeriesBrowseAct = nullptr;
    QAction* saveResultImageAct = nullptr;
    QAction* printResultImageAct = nullptr;
    QAction* sendResultImageToKelvanisAct = nullptr;
    QComboBox* m_pSendToComboBox = nullptr;
    QAction* sendResultImageToAct = nullptr;
    QMenu* sendResultImageToMenu = nullptr;
    QAction* setUndoAct = nullptr;
    QAction* getUndoAct = nullptr;
    QAction* timelineWindowAct = nullptr;
    QAction* sequencePlayerAct = nullptr;
    QAction* panoramaViewAct = nullptr;
    QAction* compareWindowAct = nullptr;
    QAction* exitAct = nullptr;
    QAction* rawModuleAct = nullptr;
    QAction* postProcessingAct = nullptr;
    QAction* rawDevelopmentAct = nullptr;
    QAction* restoreDefaultWindowStateAct = nullptr;
    QAction* propertiesAct = nullptr;
    QAction* batchProcessingAct = nullptr;
    QAction* homepageAct = nullptr;
    QAction* updatePageAct = nullptr;
    QAction* statisticAct = nullptr;
    QAction* benchmarkAct = nullptr;
    QAction* aboutAct = nullptr;
    QAction* showInfoAct = nullptr;
    QAction* showExifAct = nullptr;
    QAction* showHistogramAct = nullptr;
    QAction* showHistogramMenuAct = nullptr;
    QAction* showFullscreenAct = nullptr;
    QAction* importAddonAct = nullptr;
    QAction* removeAddonAct = nullptr;
    QAction* infoAddonAct = nullptr;
    QAction* styleSheet1Act = nullptr;
    QAction* styleSheet2Act = nullptr;
    QAction* styleSheet3Act = nullptr;
    QAction* styleSheet4Act = nullptr;
    QAction* styleSheet5Act = nullptr;
    QAction* styleSheet6Act = nullptr;
    QAction* styleSheet7Act = nullptr;
    QAction* styleSheetFreeAct = nullptr;
    QAction* frameColorAct = nullptr;
    QShortcut* zoomInShortcut = nullptr;
    QShortcut* zoomOutShortcut = nullptr;
    QShortcut* zoomActualSizeShortcut = nullptr;
    QShortcut* magnifierLockShortcut = nullptr;

    // Menus of the menu bar, in bar order, and their submenus.
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* extrasMenu = nullptr;
    QMenu* addonMenu = nullptr;
    QMenu* informationMenu = nullptr;
    QMenu* projectMenu = nullptr;
    QMenu* styleMenu = nullptr;
    QToolBar* toolBar = nullptr;
    QToolBar* toolBarImage = nullptr;

    CShortcutSettings* m_pShortcutSettings = nullptr;
    QString m_strImageFilter;
    QString m_strSaveFilter;
    QString m_strOpenProjectFilter;
    QString m_strProjectFilter;
    QString m_strWelcomeText;
    QString m_strBackPageHtml;
    CExposureSeries* m_pExposureSeries = nullptr;
    CPostProcessing* m_pCurrentPostProcessing = nullptr;
    QDockWidget* m_pExposureSeriesDock = nullptr;
    QDockWidget* m_pHDROperatorDock = nullptr;
    QDockWidget* m_pExifDock = nullptr;
    QDockWidget* m_pHistogramDock = nullptr;
    QDockWidget* m_pPresetsDockWidget = nullptr;
    QDockWidget* m_pPostProcessingDockWidget = nullptr;
    HDRInfoDockWidget* m_pInfoDockWidget = nullptr;
    HDRInfoDockWidget* m_pInfoDockWidgetStart = nullptr;
    QWidget* m_pRAWDevelopmentWindow = nullptr;
    HDROptionsWindow* m_pOptionsWindow = nullptr;
    // The options window's pages were laid out through their seam.
    bool m_bOptionsPagesBuilt = false;
    QWidget* m_pBatchWindow = nullptr;
    QWidget* m_pPresetCombineWindow = nullptr;
    QWidget* m_pWelcomeWindow = nullptr;
    QWidget* m_pAboutWindow = nullptr;
    QWidget* m_pStyleSelectWindow = nullptr;
    QWidget* m_pPanoramaView = nullptr;
    QWidget* m_pAlgorithmBrowser = nullptr;
    QWidget* m_pStatisticWindow = nullptr;
    QWidget* m_pBenchmarkWindow = nullptr;
    QWidget* m_pCropWindow = nullptr;
    QWidget* m_pCropWindowSeries = nullptr;
    QDockWidget* m_pCompareDock = nullptr;
    QWidget* m_pGeometryPainter = nullptr;
    QWidget* m_pStencilPainter = nullptr;
    QWidget* m_pSequencePlayer = nullptr;
    QWidget* m_pTextureSelector = nullptr;
    QDockWidget* m_pTimelineDock = nullptr;
    QWidget* m_pRawModule = nullptr;
    HDRStatistic* m_pStatistic = nullptr;
    QStringList m_listFamilyDisplayNames;
    QStringList m_listFamilyApplications;
    QWidget* m_pImagePreview = nullptr;
    QString m_strProjectPath;
    QString m_strSourcePath;
    QString m_strImportApplication;
    QRect m_rectNormalGeometry;
    int m_iUndoLevel = -1;
    int m_iMaxUndoLevel = -1;
    int m_iChangeCount = 0;
    bool m_bSavingUndoPoint = false;
    int m_iSaveMode = 8;
    int m_iWelcomeShown = 0;
    double m_dStartupDoneTicks = 0.0;
    QString m_strUserDataPath;
    QString m_strHomePath;
    bool m_bFirstResult = true;
    bool m_bExampleProject = false;
    QStringList m_listImportedAddons;
    QStringList m_listRemovedAddons;
    QString m_strOperatingSystem;
    QString m_strOpenCLVersion;
    QMutex m_pixmapMutex;
    QWaitCondition m_pixmapCondition;

    // Styles (main_window_style.cpp): the active style, its resolver and the start page.
    int m_iStyleCode = 99;
    int m_iStyleColor = 0x5D564F;
    bool m_bStyleBorder = true;
    QString applyCustomStyleColors(const QString& text, int red, int green, int blue, bool roundBorder,
                                   int mask) const;
    static QString scaledColorHex(int red, int green, int blue, float factor);
    void applyStyleSheet();
    void applyMenuStyleSheet();
    void updateStyleMenu();
    void buildBackPageHtml();
    void writeStyleCode(int code, int color, bool roundBorder);
    int readStyleCode() const;
    int readStyleColor() const;
    bool readStyleBorder() const;

    void createActions();
    void connectCommands();
    void applyCommandAvailability();
    void createMenus();
    void createToolBars();
    void loadShortcuts();
    void setActionShortcut(QAction* action, const QString& keyName);
    // Window layout: the default arrangement, and window.ini (save true writes it).
    void saveLoadWindowState(bool save);
    // Keeps the window's frame within the available area of its screen: a larger
    // window is made as small as its docks allow, then moved wholly onto the area
    // (a maximized or full-screen window is the window system's).
    void keepFrameOnScreen();
    bool m_bFrameCheckPending = false;
    void getScreenThumbnailSize(int& width, int& height) const;

    // Workflow stages and result display.
    CExposure* m_pSelectedExposure = nullptr;
    bool m_bSelectedShowsColour = true;
    QString m_strCaptionSuffix;
    void showWorkflowDocks(int stage);
    void hideAllDocks();
    void updateResultDisplay(bool keepSelection, bool showImage, bool refreshOnly);
    void setToolbarLayout(bool seriesLoaded);
    void setUndoLevel(int level);
    void updateWindowTitle();
    QList<QAction*> resultActions() const;
    // The folder of the file chosen last in a dialog, across runs ("lastsaveformat.ini").
    void setLastPath(QString strPath, const QString& strKey, bool bCutToFolder);
    QString getLastPath(const QString& strKey) const;

    // What the view shows and its "before" picture; buffers in the working layout.
    bool isPostProcessingStage() const;
    struct RGB48* getHDRImageBuffer(int& width, int& height) const;
    // The size the histogram is rendered at for the histogram dock.
    QSize histogramLabelSize() const;
    struct RGB48* getDisplayImageBuffer(int& width, int& height) const;
    struct RGB48* getMasterImageBuffer(int& width, int& height) const;
    struct RGB48* getPostProcessedImageBuffer(int& width, int& height) const;
    void resetExposureDockState();
    void setOpenCLVersion(const QString& version) { m_strOpenCLVersion = version; }
    // What the benchmark report names: the operating system and the OpenCL device's version.
    QString getSystemName() const { return m_strOperatingSystem; }
    QString getDeviceVersion() const { return m_strOpenCLVersion; }
    void bufferToPixmap(QPixmap& pixmap, const struct RGB48* buffer, int width, int height) const;
    QPixmap getSwapImagePixmap();
    QPixmap getCurrentResultPixmap();
    // Records of the history folder.
    QString getHistoryPath() const;
    QString readHistoryDateTime(const QString& path) const;
    int readHistoryImageCount(const QString& path) const;
    int readHistoryNumberOfDay(const QString& path) const;
    QString readHistoryCameraData(const QString& path) const;
    int readHistoryWidth(const QString& path) const;
    int readHistoryHeight(const QString& path) const;
    QString readHistoryProjectPath(const QString& path) const;
    QStringList readHistoryImageList(const QString& path) const;
    void clearHistory() const;
    // Set while a project file is read; stage requests from dock clicks wait for its end.
    bool m_bProjectLoading = false;

    // ---------------------------------------------------------------- loading and saving
    // Drops the current project and its series; false when the user kept it.
    bool newProject();
    // Project files (main_window_project.cpp): the writer and the reader work on
    // m_strProjectPath; the writer puts the new project in place only when all of
    // it was written (m_bLastProjectWriteOk tells whether the last write did).
    void writeProjectFile();
    void readProjectFile();
    // Tells the user why the project at path is not opened (another program saves it,
    // or held it past the bound; an interrupted save in the way; a failed step of its
    // recovery, path then "<file>: <reason>", with the folder holding the last save).
    void refuseOpen(Document::EProjectAccess access, const QString& path, const QString& lastSave = QString());
    // Tells the user why a save did not begin or commit.
    void reportSaveRefusal(Document::ESaveRefusal refusal, const QString& path, const QString& lastSave = QString());
    // " Der zuletzt gespeicherte Stand liegt in <folder>." when the journal in the
    // way names a moved-aside data folder that is there; "" otherwise.
    QString lastSaveAsideText(const QString& inTheWay) const;
    // The same sentence for the folder given; "" for none.
    QString lastSaveText(const QString& folder) const;
    bool m_bLastProjectWriteOk = false;
    // Why the last failed project write failed, as a save refusal told it ("" when
    // the failed part was a side file: the document layer keeps that reason).
    QString m_strLastWriteFailure;
    // Set only while an undo point is written (its project file says so).
    bool m_bActualProjectUndo = false;
    // Set while the point that keeps the current state before an older one is loaded
    // is written: its failure stops the load, and the write's window says so.
    bool m_bUndoPointBeforeLoad = false;
    // Tells that the current state could not be kept as a point, why, and that the
    // older point is therefore not loaded.
    void reportLoadStopped();
    // 1 saved, 0 not saved (or an example project), -1 cancelled or Ja that wrote nothing.
    int askSaveProject();
    // Set when the system asks the program to end: closing then asks nothing.
    bool m_bCloseWithoutQuestion = false;
    // After "Ja" on the recovery question the recovery project stays on disk until
    // the recovered work has been saved or the user has closed the window: a program
    // ended by the session, a kill or a crash before then offers it again.
    bool m_bRecoveryProjectKept = false;
    // Where the fatal-error handler saves the work for the next start.
    QString recoveryProjectPath() const;
    // Deletes the recovery project file and its data folder.
    void removeRecoveryProject();
    // A project write went through: a kept recovery project is no longer needed,
    // unless the write was an undo point or the fatal-error handler's own save.
    void projectSaved();
    QString exampleProjectPath(int number) const;
    void openExampleProject(int number);
    static bool copyDir(const QString& source, const QString& destination, bool overwrite);
    static bool removeDir(const QString& path);
    // Undo store (main_window_undo.cpp): points are folders "temp<n>" of the per-user folder.
    // False when the point's project could not be written (the failure was shown).
    // beforeLoad: the point keeps the current state before an older one is loaded.
    bool saveUndoPoint(bool beforeLoad = false);
    void loadUndoPoint(int n);
    int cleanUndoStore(bool askFirst);
    void storeUndoPointsInProject(const QString& dataFolder);
    // The undo points a project carries, as an open took them while it held the
    // project: copied into the store already, shown once the picture is.
    struct SRecoveredUndoPoints {
        bool bCarried = false; // the project has an undo list
        int iLevel = -1;
        struct SPoint {
            std::vector<uint16_t> thumbnail; // raw RGB48; empty: no picture
            QString strStamp;
        };
        std::vector<SPoint> points;
        // The point left out with those after it, and why; empty when all were taken.
        QString strNotLoaded;
    };
    // Reads the undo list of a project's data folder and copies its points into the
    // store; the caller holds the project, so list and points come from one save.
    SRecoveredUndoPoints recoverUndoPoints(const QString& dataFolder);
    // Sets the level and the timeline to what recoverUndoPoints took.
    void applyRecoveredUndoPoints(const SRecoveredUndoPoints& recovered);
    QString undoFolder(int n) const;
    // Creates the series when there is none and hands it the merge method; false when
    // a RAW development dialog was shown and not confirmed.
    bool ensureExposureSeries();
    void onSeriesLoaded(bool hdrAllowed, bool postProcessingWanted, bool newSeries);
    // Lines of the last load that name files which were not opened, with the reason.
    QStringList m_listLoadRejected;
    // Messages from outside that wait for the one being interpreted.
    bool m_bInterpretingMessage = false;
    QStringList m_listQueuedMessages;
    // What the last save reported as failure (empty after a save that succeeded).
    QString m_strLastSaveError;

    // ---------------------------------------------------------------- recalculation
    // A new series result or a main chain run: the project counts as changed (save
    // action, change counter, timeline selection, window title).
    void markProjectChanged();
    // Fits the preview to the window once after the first result of a start or of a
    // new project (not in batch mode).
    void refreshPreviewOnce();
    void recalculateHDR(bool showResult);
    // The RAW adjustment's 48 values and 2 switches, applied to every exposure.
    void rawDevelopSeries(const struct SRawModuleParams& params);
    void recalculateDeGhost();
    void clearDeGhostWeights();
    void recalculateDeGhostBlend();
    int getProgressWindowDelay() const;
    void releasePresetsDockRefresh();
    void holdPresetsDockRefresh();
    void refreshCompareDock();
    void showHistogramImage(class IExposure* exposure, bool chainResult, int width, int height, bool intoDock);
    // The chain the main window owns for the view while no presets dock offers tiles.
    CPostProcessing* m_pOwnPostProcessing = nullptr;
    // How often a calculation ran since the window was built: the merge, the chain for
    // the main view, the chain for a tile.
    int m_iHDRRuns = 0;
    int m_iMainChainRuns = 0;
    int m_iTileChainRuns = 0;
    // Set while the main view's chain runs; a change that arrives meanwhile (through
    // the events the progress window pumps) only asks for one more run at its end.
    bool m_bChainRunning = false;
    bool m_bChainRerunPending = false;

    // ---------------------------------------------------------------- geometry and crop
    int CalcCropRectCoordsFromCropData(SCropData* CropData, qint32* x1, qint32* x2, qint32* y1, qint32* y2);
    void CropExposureSeriesFromCropData(SCropData* CropData);
    // The crop window's answer for the save command; empty while no crop window exists.
    std::function<bool(SCropData& crop)> m_fnRunCropWindow;
    // Full-screen memory.
    bool m_bWasMaximized = false;
    bool m_abVisibleBeforeFullscreen[10] = {};
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---------------------------------------------------------------- add-ons and exchange
    // (main_window_addons.cpp, main_window_send.cpp, main_window_writers.cpp)
    SAddonDesc m_aAddons[Addons::kMaxAddons];
    // Family applications, the add-on table and the hand-back operation, before any
    // dock is built; the send-to combo box's remembered entry once it exists.
    void initExchange();
    void connectExchangeCommands();
    void readAddonDescriptor(SAddonDesc& desc, const QString& path);
    void removeUnusedAddonFiles();
    void loadAddons();
    bool isAddonActive(unsigned index) const;
    QString getAddonPPXml(unsigned index) const;
    QString getAddonPresets(unsigned index) const;
    // Operator XML files of the active add-ons, for the post-processing dock.
    QStringList activeAddonCatalogueFiles() const;
    // Texture groups (TX_Group bits) of the active add-ons.
    unsigned activeAddonTextureGroups() const;
    void importAddon(QString path);
    QString addonProgramLabel() const;
    void findFamilyApplications();
    void restoreSelectedSendToTarget();
    void saveSelectedSendToTarget();
    // The options' editor path; when none is set the user picks one ("Programm
    // auswählen") and the options are applied. Empty when still none.
    QString externalEditorPathOrAsk();
    // The export folder of the temporary-folder mode; empty in the tests' default.
    QString m_strExportFolderOverride;
    // Runs the series crop window modally; false when the user cancelled. Filled by
    // the crop window's hookup; while empty the crop command changes nothing.
    std::function<bool(SCropData& crop)> m_fnRunCropWindowSeries;
    // Writers for the batch run, the series export and the job worker.
    void saveImage32(QString strPath, int iWidth, int iHeight, struct FIBITMAP* pFloatBitmap);
    void saveImage16WithMetadata(QString strPath, const struct RGB48* pBuffer, const quint16* pWeightMap,
                                 const qint16* pManualWeightMap, int iWidth, int iHeight, int iExposureIndex,
                                 const QString& strMasterFile);
    void saveBufferAsJpeg(QString strPath, const struct RGB48* pBuffer, int iJpegFlags, int iWidth, int iHeight);

public slots:
    void dockVisibilityChanged(bool visible);
    void highlightPresetsDockWidget();
    void highlightPostProcessingDockWidget();
    void showResultImage();
    void receiveMessage(const QString& message);
    void alignScrollClicked() {}
    void alignRotateClicked() {}
    void alignZoomClicked() {}
    void alignDetailClicked() {}
    void alignMikroClicked() {}
    void brushOpacitySliderUpdated() {}
    void brushSliderUpdated() {}
    void weightDrawQuit() {}
    void SetPaintPanoramaActionByMode() {}
    void historyShow() {}
    void paintColorSelect() {}
    void paintBrush() {}
    void paintStamp() {}
    void paintSoften() {}
    void paintFlat() {}
    void paintErase() {}
    void paintSizeSelect() {}
    void paintSizePlusMinus() {}
    void paintPanoramaClicked() {}
    void paintDeGhostFull() {}
    void paintEraseFull() {}
    void exit();
    void styleSheetActClicked();
    void restoreDefaultWindowState();
    void resetWindowState();

    // Project commands and the undo store.
    void openProject(QString path = QString());
    void saveProject();
    void saveProjectAs();
    void saveProjectUndo();
    void exampleProject();
    void setUndo();
    void getUndo();
    void clearUndo();

    // Load and save commands.
    void loadImage(QString FilePath = QString(), bool bForceNewProject = true);
    void loadExposureLatitude(QStringList FilePaths = QStringList(), bool bForceNewProject = true);
    void loadExposureLatitudeVecSExp(VecSExp& vSExp, bool bForceNewProject = true);
    void batchProcessing();
    void batchProcessingHDR32();
    void exposureSeriesBrowse();
    void saveResultImage(QString FilePath = QString(), bool bSendTo = false);

    // Recalculation.
    void operatorUpdated();
    void operatorUpdatedForced();
    void previewModeToggled(bool bEnabled);
    void realTimeModeToggled(bool bEnabled);
    void refreshClicked();
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void postProcessing();

    // Texture slots of the engine: filled after every series load from the program's
    // texture files (or an add-on's), freed again when a new project starts.
    void registerTextures();
    void loadTexture(QString strName, int iSlot, int iWidth, int iHeight, int iBytes, int iPreviewKind, bool bHalve,
                     bool bReduce);
    void FreeAllTextures();
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox);
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox, bool bPreview);
    void updateCurrentPostProcessing();
    void synExposureValueChanged(CExposure* pExposure, float fExposureValue);

    // Exposure, geometry and crop commands.
    void activateExposure(CExposure* pExposure, bool bActive);
    void syntheticExposure(CExposure* pExposure);
    void deleteExposure(CExposure* pExposure);
    void displayExposureColour(CExposure* pExposure);
    void displayExposureWeightmap(CExposure* pExposure);
    void globalWeightChanged(CExposure* pExposure, float fGlobalWeight);
    void weightSliderUpdated();
    void editExposureLatitude();
    void editWeightMaps();
    void editWeightMaps(bool);
    void Mirror();
    void Flip();
    void RotateLeft();
    void RotateRight();

    // Tool windows and docks.
    void statistic();
    void benchmark();
    void about();
    void sequencePlayer();
    void panoramaView();
    void OnCompareWindowAct();
    void OnCompareWindowClosed();
    void OnTimelineWindowAct();
    void OnTimelineWindowClosed();
    void showInfoClicked();
    void infoDockClosed();
    void showExifClicked();
    void exifDockClosed();
    void showHistogramClicked();
    void histogramDockClosed();
    void showFullscreenClicked();
    void presetCombineClicked();
    void frameColorClicked(bool bAmbient);
    void properties();
    void help();
    bool rawDevelopment();
    void rawModule();
    void showWelcomeWindow();
    void updateHistogram();
    void showHistogram();

    // Add-ons, sending and the hand-back to the importing application.
    void importAddonClicked();
    void infoAddonClicked();
    void removeAddonClicked();
    void setImportApplication(QString name);
    void returnToImportApplication();
    void SelectedKelvanisComboBoxChanged(int index);
    void sendResultImageToKelvanis();
    void sendResultImageTo();
    void sendResultImageToNo1();
    void sendResultImageToNo2();
    void sendResultImageToNo3();
    void sendResultImageToNo4();
    void saveResultImageAndSendTo(QString program, bool inSourceFolder, QString extension);
    void startDetachedProgram(QString program, QStringList arguments);
    void OnImageCrop();

    // ---------------------------------------------------------------- exports and the web
    // (main_window_exports.cpp, main_window_web.cpp)
public:
    FileDownloader* m_pVersionDownloader = nullptr;
    FileDownloader* m_pWelcomeDownloader = nullptr;
    QString m_strVersionText;
    QString m_strUpdateMessage;
    QString m_strNewsText;
    QString m_strHomepageURL;
    QString m_strUpdatePageURL;
    QString getHomepageURL() const { return m_strHomepageURL; }
    void readLinkSettings();
    QUrl webServerAddress() const;
    void startWelcomeDownload();
    void startVersionDownload();
    void connectWebCommands();
    // The print dialog; empty: Qt's own. True when the user accepted it.
    static std::function<bool(QPrinter&)> s_runPrintDialog;
    QString runExportSaveDialog(const QString& title, const QString& start, const QString& filter,
                                const QString& selectedFilter);
    QString exportStartFolder() const;
    QString askSeriesFileName(QString name);
    bool switchToFullSize(bool back);
    void handSeriesToEditor(const QStringList& files);
    bool animationSource(Animation::SSource& source) const;

public slots:
    void printResultImage();
    void saveDepthMap();
    void createExposureSeries(QString strFileName = QString());
    void exportExposureSeries(QString strFileName = QString());
    void loadAndStackImages(QStringList files = QStringList(), bool bNewProject = true);
    void exportVideo(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask, int iLightMask,
                     int iRotationMask, int iStereoMode, QString strAuthor, QString strTitle);
    void exportWebAnimation(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask, int iLightMask,
                            int iRotationMask, int iStereoMode, QString strAuthor, QString strTitle);
    void getDownloadedVersionText();
    void getDownloadedWelcomeText();
    void voskarLogo();
    void homepage();
    void updatePage();
    void OpenHomepage();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* makeAction(const char* iconName, const QString& text, bool checkable, bool checked, bool enabled);
    // Lays the tabs of docks that lie on each other out again for the tab selected now.
    void relayoutDockTabs();
    QString windowIniPath() const;
    QWidget* m_pCentralArea = nullptr;
};

// The one main window; set first thing by its constructor, cleared by its destructor.
extern HDRMainWindow* g_pMainWindow;
extern HDRInfoDockWidget* g_pInfoDockWidget;
