#include "app/main_window.h"

#include "app/program_state.h"
#include "app/program_info.h"
#include "app/window_seams.h"
#include "chain/post_processing.h"
#include "document/buffers.h"
#include "document/exposure_series.h"
#include "document/project_file.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_outside_file.h"
#include "engine/opencl/opencl_manager.h"
#include "gui/kit/global_state.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/image_preview.h"
#include "io/image_loading.h"
#include "io/exchange_send.h"
#include "io/result_writer.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"

#include "app/shortcut_settings.h"
#include "app/startup.h"
#include "resources/installation_data.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QShortcut>
#include <QTabBar>
#include <QToolBar>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

HDRMainWindow* g_pMainWindow = nullptr;
HDRInfoDockWidget* g_pInfoDockWidget = nullptr;

namespace {

// Creates a dock through its seam, names it and leaves it hidden.
QDockWidget* makeDock(const App::DockFactory& factory, HDRMainWindow* window, const char* objectName)
{
    QDockWidget* dock = factory ? factory(window) : nullptr;
    if (dock) {
        dock->setObjectName(QLatin1String(objectName));
        dock->hide();
        // Placed beside a main window that fills a small screen, a floating dock
        // would reach past the screen's edge: it comes wholly onto it when shown.
        QObject::connect(dock, &QDockWidget::visibilityChanged, dock, [dock](bool visible) {
            if (visible && dock->isFloating())
                Kit::CScreenFit::placeOnScreen(dock, Kit::CScreenFit::screenAt(dock, dock->frameGeometry().center()));
        });
    }
    return dock;
}

QWidget* makeWindow(const App::WindowFactory& factory, HDRMainWindow* window, const char* objectName)
{
    QWidget* widget = factory ? factory(window) : nullptr;
    if (widget && objectName)
        widget->setObjectName(QLatin1String(objectName));
    return widget;
}

} // namespace

HDRMainWindow::HDRMainWindow(int siErrorFlag, const QString& startMessage, const QString& operatingSystem)
    : QMainWindow(nullptr)
{
    (void)siErrorFlag; // the OpenCL outcome is not acted on here
    const App::SWindowSeams& seams = App::WindowSeams();
    m_strOperatingSystem = operatingSystem;
    setOpenCLVersion(OpenCLManager::getInstance()->deviceVersion());
    const double startTicks = MP_GetTicks();
    g_pMainWindow = this;
    GUI::SetMainWindow(this);
    m_strHomePath = QDir::homePath();
    m_strUserDataPath = App::UserDataPath();
    initExchange();
    readLinkSettings();

    InitCursors();

    m_pStatistic = new HDRStatistic(m_strUserDataPath);
    m_pStatistic->addValue(QStringLiteral("m_iProgramStarted"), 1);

    m_iStyleCode = readStyleCode();
    m_iStyleColor = readStyleColor();
    m_bStyleBorder = readStyleBorder();
    applyStyleSheet();

    Resources::UseEmbeddedIconTheme();
    QIcon::setThemeName(QStringLiteral("silk"));

    m_pOptionsWindow = new HDROptionsWindow(this);
    m_pOptionsWindow->setObjectName(QStringLiteral("options_window"));
    if (seams.optionsPages) {
        seams.optionsPages(m_pOptionsWindow);
        m_bOptionsPagesBuilt = true;
    }

    createActions();
    createMenus();
    createToolBars();
    setContextMenuPolicy(Qt::NoContextMenu);

    m_pExposureSeriesDock = makeDock(seams.exposureSeriesDock, this, "m_pExposureSeriesDock");
    m_pHDROperatorDock = makeDock(seams.hdrOperatorDock, this, "m_pHDROperatorDock");
    m_pExifDock = makeDock(seams.exifDock, this, "m_pExifDock");
    m_pHistogramDock = makeDock(seams.histogramDock, this, "m_pHistogramDock");
    m_pPostProcessingDockWidget = makeDock(seams.postProcessingDock, this, "m_pPostProcessingDockWidget");
    m_pPresetsDockWidget = makeDock(seams.presetsDock, this, "m_pPresetsDockWidget");

    // The start text: the translation carries the start page's HTML.
    QString startText = tr("Tavrin Kelvanis Start");
    startText.replace(QStringLiteral("startup.png"), QStringLiteral("tavrinstartup.png"), Qt::CaseInsensitive);
    startText.replace(QStringLiteral("CODE_HOMEPAGEURL"), QString(), Qt::CaseInsensitive);
    m_strWelcomeText = startText;
    m_pWelcomeWindow = makeWindow(seams.welcomeWindow, this, "m_pWelcomeWindow");
    startWelcomeDownload();
    buildBackPageHtml();

    m_pInfoDockWidget = new HDRInfoDockWidget(tr("Informationen"), this);
    m_pInfoDockWidget->setObjectName(QStringLiteral("m_pInfoDockWidget"));
    m_pInfoDockWidget->hide();
    g_pInfoDockWidget = m_pInfoDockWidget;
    HDRInfoDockWidget::s_pInstance = m_pInfoDockWidget;
    m_pInfoDockWidgetStart = new HDRInfoDockWidget(QString(), this);
    m_pInfoDockWidgetStart->setObjectName(QStringLiteral("m_pInfoDockWidgetStart"));
    m_pInfoDockWidgetStart->setStartMode(true);
    m_pInfoDockWidgetStart->setTitleBarWidget(new QWidget(m_pInfoDockWidgetStart));
    m_pInfoDockWidgetStart->setAutoSize(false);

    m_pRAWDevelopmentWindow = makeWindow(seams.rawDevelopmentWindow, this, nullptr);
    m_pAboutWindow = makeWindow(seams.aboutWindow, this, "about_window");
    m_pStyleSelectWindow = makeWindow(seams.styleSelectWindow, this, "styleseelect_window");
    m_pPanoramaView = makeWindow(seams.panoramaView, this, "panorama_window");
    m_pAlgorithmBrowser = makeWindow(seams.algorithmBrowser, this, "HDRalgorithmbrowser");
    m_pGeometryPainter = makeWindow(seams.geometryPainter, this, "geometry_painter_window");
    m_pStencilPainter = makeWindow(seams.stencilPainter, this, "stencil_painter_window");
    m_pSequencePlayer = makeWindow(seams.sequencePlayer, this, "sequence_player_window");
    m_pCompareDock = makeDock(seams.compareDock, this, "compare_window");
    m_pTimelineDock = makeDock(seams.timelineDock, this, "timeline_window");
    m_pRawModule = makeWindow(seams.rawModule, this, "raw_adjust_window");
    m_pTextureSelector = makeWindow(seams.textureSelector, this, "texture_selector_window");
    m_pStatisticWindow = makeWindow(seams.statisticWindow, this, "statistic_window");
    m_pBenchmarkWindow = makeWindow(seams.benchmarkWindow, this, "benchmark_window");
    m_pCropWindow = makeWindow(seams.cropWindow, this, "crop_window");
    m_pCropWindowSeries = makeWindow(seams.cropWindowSeries, this, "crop_window_es");
    m_pBatchWindow = makeWindow(seams.batchWindow, this, "batch_window");
    m_pPresetCombineWindow = makeWindow(seams.presetCombineWindow, this, "preset_combine_window");

    // The preview is the central widget, hidden until a picture is shown; without it
    // the central area stays empty.
    m_pImagePreview = makeWindow(seams.imagePreview, this, nullptr);
    m_pCentralArea = m_pImagePreview ? m_pImagePreview : new QWidget(this);
    m_pCentralArea->setObjectName(QStringLiteral("centralArea"));
    setCentralWidget(m_pCentralArea);
    if (m_pImagePreview) {
        m_pImagePreview->hide();
        if (m_pImagePreview->metaObject()->indexOfSlot("updateFrameColor(bool)") >= 0)
            connect(frameColorAct, SIGNAL(toggled(bool)), m_pImagePreview, SLOT(updateFrameColor(bool)));
    }

    if (auto* view = qobject_cast<HDRImagePreview*>(m_pImagePreview)) {
        connect(view, &HDRImagePreview::showLimitsClicked, this, &HDRMainWindow::showLimitsClicked);
        connect(view, &HDRImagePreview::showHeatmapClicked, this, &HDRMainWindow::showHeatmapClicked);
        connect(view, &HDRImagePreview::geometryClicked, this, &HDRMainWindow::geometryClicked);
    }
    // A chain edit in the post-processing dock reruns the chain.
    if (m_pPostProcessingDockWidget &&
        m_pPostProcessingDockWidget->metaObject()->indexOfSignal("updateCurrentPostProcessing()") >= 0)
        connect(m_pPostProcessingDockWidget, SIGNAL(updateCurrentPostProcessing()), this,
                SLOT(updateCurrentPostProcessing()), Qt::UniqueConnection);
    connectCommands();
    connectExchangeCommands();
    connectWebCommands();
    m_strImageFilter = openImageFilter();
    // The picture block kept for the next picture of its size goes back to the
    // system once it has lain unused for a whole period.
    auto* keptBuffers = new QTimer(this);
    connect(keptBuffers, &QTimer::timeout, this, [] { Document::ReleaseKeptBuffersIfUnused(); });
    keptBuffers->start(60000);

    m_strSaveFilter = QStringLiteral("TIF 8-Bit (*.tif)") + QStringLiteral(";;Jpeg 8-Bit (*.jpg)") +
                      QStringLiteral(";;TIFF 16-Bit (*.tiff)") + QStringLiteral(";;PNG 16-Bit (*.png)") +
                      QStringLiteral(";;Jpeg 16-Bit (*.jp2)");
    m_strProjectFilter = tr("Tavrin-Kelvanis Projektdatei") + QStringLiteral("(*") +
                         QStringLiteral(".tavrinProject") + QStringLiteral(")");
    m_strOpenProjectFilter = m_strProjectFilter;
    setAcceptDrops(true);

    loadShortcuts();

    // The default layout, then the user's saved one over it; the layout made at
    // start-up is not counted as a reset.
    restoreDefaultWindowState();
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iWindowsResetted"), -1);
    saveLoadWindowState(false);
    // The saved layout also holds which docks were open when the last session ended;
    // a start shows only the start page until a picture or project needs the docks.
    hideAllDocks();

    m_pInfoDockWidget->setText(m_strBackPageHtml);
    m_pInfoDockWidgetStart->setText(m_strBackPageHtml);

    applyCommandAvailability();
    qApp->installEventFilter(this);

    std::printf("%d ms - MainWindow Init\n", static_cast<int>(MP_GetElapsedMs(startTicks)));
    std::fflush(stdout);
    m_dStartupDoneTicks = MP_GetTicks();
    startVersionDownload();

    // A project saved by the fatal-error handler is offered when the program starts
    // without a file. It is offered only when something can open it; until then it
    // stays for a later start instead of being deleted unread.
    const QString recoveryProject = recoveryProjectPath();
    QString message = startMessage;
    bool recoveryFound = false;
    bool recoveryLoaded = false;
    if (App::WindowSeams().messageInterpreter && message.isEmpty() && !App::TerminationRequested() &&
        QFile::exists(recoveryProject)) {
        recoveryFound = true;
        HDRMessageBox box(this, QMessageBox::Question, tr("Automatisch gespeichertes Projekt"),
                          tr("Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.setYesDefault();
        box.exec();
        if (box.isYesClicked() && !App::TerminationRequested()) {
            message = recoveryProject;
            recoveryLoaded = true;
        }
    }
    interpretReceivedMessage(message);
    // A program ended by the session before its window was shown has neither
    // answered nor kept the recovered work: it stays for the next start. Work taken
    // back stays on disk until it is saved or the user closes the window, since until
    // then it lives only in memory.
    if (recoveryFound && !App::TerminationRequested() && QFile::exists(recoveryProject)) {
        if (recoveryLoaded) {
            m_bRecoveryProjectKept = true;
            m_strProjectPath.clear();
            saveProjectAct->setEnabled(true);
            updateWindowTitle();
        } else {
            removeRecoveryProject();
        }
    }
}

QString HDRMainWindow::recoveryProjectPath() const
{
    return m_strUserDataPath + QStringLiteral("Recover") + QLatin1String(Document::PROJECT_EXTENSION);
}

void HDRMainWindow::removeRecoveryProject()
{
    m_bRecoveryProjectKept = false;
    const QString project = recoveryProjectPath();
    QFile::remove(project);
    // Links in the data folder, and one standing in its place, are removed, never
    // followed.
    Document::RemoveDir(Document::ProjectPaths(project).dataFolder);
}

void HDRMainWindow::projectSaved()
{
    if (!m_bRecoveryProjectKept || m_bActualProjectUndo)
        return;
    // The fatal-error handler has just written a new recovery project over the old
    // one: that one is for the next start.
    if (m_strProjectPath == recoveryProjectPath()) {
        m_bRecoveryProjectKept = false;
        return;
    }
    removeRecoveryProject();
}

HDRMainWindow::~HDRMainWindow()
{
    // Once this body ends the window is only a QWidget, yet tearing it down hides the
    // docks (visibilityChanged) and deletes every child: no child's signal may reach a
    // slot of this window from here on.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    Exchange::SetReturnToImportApplication(nullptr);
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    m_pCurrentPostProcessing = nullptr;
    delete m_pOwnPostProcessing;
    m_pOwnPostProcessing = nullptr;
    releaseResultWriterMemory();
    // Widgets nobody adopted: the send-to menu never has a parent, the combo box only
    // once a toolbar shows it.
    delete sendResultImageToMenu;
    sendResultImageToMenu = nullptr;
    if (m_pSendToComboBox && !m_pSendToComboBox->parent())
        delete m_pSendToComboBox;
    m_pSendToComboBox = nullptr;
    // Every count is already on disk; the object goes with the window.
    delete m_pStatistic;
    m_pStatistic = nullptr;
    GUI::SetMainWindow(nullptr);
    if (HDRInfoDockWidget::s_pInstance == m_pInfoDockWidget)
        HDRInfoDockWidget::s_pInstance = nullptr;
    g_pInfoDockWidget = nullptr;
    g_pMainWindow = nullptr;
}

QAction* HDRMainWindow::makeAction(const char* iconName, const QString& text, bool checkable, bool checked,
                                   bool enabled)
{
    auto* action = new QAction(GUI::ThemeIcon(QLatin1String(iconName)), text, this);
    action->setCheckable(checkable);
    if (checkable)
        action->setChecked(checked);
    action->setEnabled(enabled);
    return action;
}

void HDRMainWindow::createActions()
{
    logoButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("Voskar")), QString(), this);
    logoButton->setCheckable(false);
    logoButton->setFixedSize(68, 32);

    newProjectAct = makeAction("newProject", tr("Startseite"), false, false, true);
    openProjectAct = makeAction("openProject", tr("Projekt öffnen..."), false, false, true);
    example1Act = makeAction("Example1", tr("Beispiel laden"), false, false, true);
    example2Act = makeAction("Example2", tr("Beispiel laden"), false, false, true);
    example3Act = makeAction("Example3", tr("Beispiel laden"), false, false, true);
    saveProjectAct = makeAction("saveProject", tr("Projekt speichern"), false, false, false);
    saveProjectAsAct = makeAction("saveProjectAs", tr("Projekt speichern unter..."), false, false, false);
    loadImageAct = makeAction("loadImage", tr("tavrin kelvanis Einzelbild laden..."), false, false, true);
    exposureSeriesBrowseAct = makeAction("batchbrowser", tr("Bilddaten-Browser..."), false, false, true);
    saveResultImageAct = makeAction("saveResultImage", tr("Ergebnisbild speichern..."), false, false, false);
    printResultImageAct = makeAction("ErgebnisbildDrucken", tr("Ergebnisbild drucken..."), false, false, false);
    sendResultImageToKelvanisAct = makeAction(
        "sendResultImageToKelvanis",
        QStringLiteral("<H4><p>") +
            tr("Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'kelvanis'-Produktfamilie.") +
            QStringLiteral("</p></H4><p></p>"),
        false, false, false);
    sendResultImageToKelvanisAct->setVisible(true);

    // The toolbar adopts the combo box when the work layout shows it.
    m_pSendToComboBox = new QComboBox();
    for (const QString& name : m_listFamilyDisplayNames)
        m_pSendToComboBox->addItem(name);
    m_pSendToComboBox->setToolTip(
        QStringLiteral("<H4><p>") +
        tr("Wählen Sie eine Anwendung der 'kelvanis'-Produktfamilie für die Übertragung.") +
        QStringLiteral("</p></H4><p></p>"));
    m_pSendToComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pSendToComboBox->adjustSize();
    m_pSendToComboBox->setFixedWidth(m_pSendToComboBox->width());
    m_pSendToComboBox->setMaxVisibleItems(30);

    sendResultImageToAct = makeAction("sendResultImageTo_menu", tr("Ergebnisbild extern öffnen"), false, false, false);
    sendResultImageToAct->setVisible(true);
    sendResultImageToMenu = new QMenu();
    for (int i = 0; i < 4; ++i) {
        auto* editor = new QAction(GUI::ThemeIcon(QStringLiteral("sendResultImageTo_menu")),
                                   m_pOptionsWindow ? m_pOptionsWindow->getExternalEditorName(i) : QString(), this);
        sendResultImageToMenu->addAction(editor);
    }
    sendResultImageToAct->setMenu(sendResultImageToMenu);

    setUndoAct = makeAction("UndoSpeichern", tr("Undopunkt setzen"), false, false, false);
    getUndoAct = makeAction("UndoLaden", tr("Undopunkt holen"), false, false, false);
    timelineWindowAct = makeAction("Timeline", tr("Timeline"), true, false, false);
    sequencePlayerAct = makeAction("SequencePlayer", tr("Bildsequenz Player"), false, false, false);
    panoramaViewAct = makeAction("panorama", tr("Panorama Viewer"), false, false, true);
    compareWindowAct = makeAction("CompareWindow", tr("Compare Window"), true, false, true);
    exitAct = makeAction("ProgramQuit", tr("Beenden"), false, false, true);
    connect(exitAct, &QAction::triggered, this, &HDRMainWindow::exit);
    rawModuleAct = makeAction("RAWadjust", tr("Raw Adjust Window"), false, false, false);
    postProcessingAct = makeAction("postProcessing", tr("Tonemapping/Post-Processing"), true, false, false);
    rawDevelopmentAct = makeAction("rawdevelopment", tr("RAW-Entwicklung tavrin..."), false, false, true);
    restoreDefaultWindowStateAct = makeAction("ResetWindowPositions", tr("Fenster zurücksetzen"), false, false, true);
    connect(restoreDefaultWindowStateAct, &QAction::triggered, this, &HDRMainWindow::resetWindowState);
    propertiesAct = makeAction("properties", tr("Einstellungen..."), false, false, true);
    batchProcessingAct = makeAction("batch", tr("Stapelverarbeitung..."), false, false, true);
    homepageAct = makeAction("Web", tr("Tavrin Kelvanis Homepage"), false, false, true);
    updatePageAct = makeAction("Web", tr("Tavrin Kelvanis updatePage"), false, false, true);
    statisticAct = makeAction("Statistic", tr("Statistik"), false, false, true);
    benchmarkAct = makeAction("Benchmark", tr("Benchmark"), false, false, true);
    aboutAct = makeAction("About", tr("Über Tavrin Kelvanis..."), false, false, true);
    showInfoAct = makeAction("help", tr("Informationsfenster"), true, false, false);
    showExifAct = makeAction("showExifInfo", tr("Exif"), true, false, false);
    showHistogramAct = makeAction("histogramm", tr("Histogramm"), true, false, false);
    showFullscreenAct = makeAction("HideInterface", tr("Interface ein/ausblenden"), true, false, false);
    showHistogramMenuAct = makeAction("histogramm", tr("Histogramm"), true, false, false);
    QAction** styles[7] = {&styleSheet1Act, &styleSheet2Act, &styleSheet3Act, &styleSheet4Act,
                           &styleSheet5Act, &styleSheet6Act, &styleSheet7Act};
    for (int i = 0; i < 7; ++i) {
        const QByteArray icon = "StyleSheet" + QByteArray::number(i + 1);
        *styles[i] = makeAction(icon.constData(), tr("StyleSheet %1").arg(i + 1), true, false, true);
    }
    styleSheetFreeAct = makeAction("StyleSheetFree", tr("StyleSheet free"), true, false, true);
    frameColorAct = makeAction("FrameColor", QString(), true, true, false);
    importAddonAct = makeAction("AddonImport", tr("Addon importieren"), false, false, true);
    removeAddonAct = makeAction("AddonRemove", tr("Addon entfernen"), false, false, true);
    infoAddonAct = makeAction("AddonInfo", tr("Addon Informationen"), false, false, true);
    for (QAction* action : {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act, styleSheet5Act,
                            styleSheet6Act, styleSheet7Act, styleSheetFreeAct})
        connect(action, &QAction::triggered, this, &HDRMainWindow::styleSheetActClicked);
    applyMenuStyleSheet();
}

void HDRMainWindow::createMenus()
{
    fileMenu = new QMenu(tr("Datei"), this);
    fileMenu->addAction(newProjectAct);
    fileMenu->addSeparator();
    fileMenu->addAction(loadImageAct);
    fileMenu->addAction(exposureSeriesBrowseAct);
    fileMenu->addSeparator();
    fileMenu->addAction(saveResultImageAct);
    fileMenu->addAction(sendResultImageToAct);
    fileMenu->addSeparator();
    projectMenu = fileMenu->addMenu(GUI::ThemeIcon(QStringLiteral("menuProject")), tr("Projekte..."));
    projectMenu->addAction(openProjectAct);
    projectMenu->addAction(saveProjectAct);
    projectMenu->addAction(saveProjectAsAct);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);

    editMenu = new QMenu(tr("Bearbeiten"), this);
    editMenu->addAction(rawModuleAct);
    editMenu->addAction(postProcessingAct);

    viewMenu = new QMenu(tr("Ansicht"), this);
    viewMenu->addAction(showInfoAct);
    viewMenu->addAction(showExifAct);
    viewMenu->addAction(showHistogramMenuAct);
    viewMenu->addAction(showFullscreenAct);
    viewMenu->addSeparator();
    viewMenu->addSeparator();
    styleMenu = viewMenu->addMenu(GUI::ThemeIcon(QStringLiteral("StyleMenu")), tr("Styles..."));
    for (QAction* action : {styleSheetFreeAct, styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act,
                            styleSheet5Act, styleSheet6Act, styleSheet7Act})
        styleMenu->addAction(action);
    viewMenu->addSeparator();
    viewMenu->addAction(frameColorAct);
    viewMenu->addSeparator();
    viewMenu->addAction(restoreDefaultWindowStateAct);

    extrasMenu = new QMenu(tr("Extras"), this);
    extrasMenu->addAction(batchProcessingAct);
    extrasMenu->addAction(rawDevelopmentAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(propertiesAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(setUndoAct);
    extrasMenu->addAction(timelineWindowAct);

    informationMenu = new QMenu(tr("Information"), this);
    informationMenu->addAction(homepageAct);
    informationMenu->addSeparator();
    informationMenu->addAction(aboutAct);

    addonMenu = new QMenu(tr("Addons"), this);
    addonMenu->addAction(importAddonAct);
    addonMenu->addAction(removeAddonAct);
    addonMenu->addAction(infoAddonAct);

    for (QMenu* menu : {fileMenu, editMenu, viewMenu, extrasMenu, addonMenu, informationMenu})
        menuBar()->addMenu(menu);
    updateStyleMenu();
}

void HDRMainWindow::createToolBars()
{
    const std::pair<QToolBar**, std::pair<const char*, QString>> bars[2] = {
        {&toolBar, {"toolBar", tr("Werkzeugleiste")}}, {&toolBarImage, {"toolBarImage", tr("Bildfunktionen")}}};
    for (const auto& [member, names] : bars) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QLatin1String(names.first));
        bar->setOrientation(Qt::Horizontal);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(32, 32));
        // The user cannot hide a toolbar through the window's toolbar list.
        bar->toggleViewAction()->setEnabled(false);
        bar->setWindowTitle(names.second);
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        *member = bar;
    }
    // The program starts without a picture: the start commands fill the main toolbar.
    setToolbarLayout(false);
}

void HDRMainWindow::setActionShortcut(QAction* action, const QString& keyName)
{
    const QKeySequence sequence = m_pShortcutSettings->keySequence(keyName, 0);
    if (!sequence.isEmpty())
        action->setShortcut(sequence);
}

void HDRMainWindow::loadShortcuts()
{
    m_pShortcutSettings = new CShortcutSettings(QDir::currentPath() + QStringLiteral("/settings/shortcuts.ini"));
    m_pShortcutSettings->setGroup(QStringLiteral("Menu"));
    const std::pair<QAction*, const char*> menuActions[] = {
        {newProjectAct, "newProjectAct"},
        {openProjectAct, "openProjectAct"},
        {saveProjectAct, "saveProjectAct"},
        {saveProjectAsAct, "saveProjectAsAct"},
        {loadImageAct, "loadImageAct"},
        {saveResultImageAct, "saveResultImageAct"},
        {sendResultImageToAct, "sendResultImageToAct"},
        {setUndoAct, "setUndoAct"},
        {timelineWindowAct, "timelineWindowAct"},
        {exitAct, "exitAct"},
        {rawModuleAct, "rawModuleAct"},
        {postProcessingAct, "postProcessingAct"},
        {rawDevelopmentAct, "rawDevelopmentAct"},
        {restoreDefaultWindowStateAct, "restoreDefaultWindowStateAct"},
        {propertiesAct, "propertiesAct"},
        {batchProcessingAct, "batchProcessingAct"},
        {homepageAct, "homepageAct"},
        {aboutAct, "aboutAct"},
        {showInfoAct, "showInfoAct"},
        {showExifAct, "showExifAct"},
        {showHistogramMenuAct, "showHistogramMenuAct"},
        {showFullscreenAct, "showFullscreenAct"},
        {frameColorAct, "frameColorAct"},
    };
    for (const auto& [action, key] : menuActions)
        setActionShortcut(action, QLatin1String(key));
    m_pShortcutSettings->setGroup(QStringLiteral("PaintToolBar"));
    m_pShortcutSettings->setGroup(QStringLiteral("Other"));
    zoomInShortcut = m_pShortcutSettings->createShortcut(this, QStringLiteral("zoomIn"), 0);
    zoomOutShortcut = m_pShortcutSettings->createShortcut(this, QStringLiteral("zoomOut"), 0);
    zoomActualSizeShortcut = m_pShortcutSettings->createShortcut(this, QStringLiteral("zoomActualSize"), 0);
    magnifierLockShortcut = m_pShortcutSettings->createShortcut(this, QStringLiteral("magnifierLock"), 0);
    // The preview and the post-processing dock take these once they exist.
    const std::pair<QShortcut*, std::pair<QObject*, const char*>> targets[] = {
        {zoomInShortcut, {m_pImagePreview, "zoomInClicked()"}},
        {zoomOutShortcut, {m_pImagePreview, "zoomOutClicked()"}},
        {zoomActualSizeShortcut, {m_pImagePreview, "actualSizeClicked()"}},
        {magnifierLockShortcut, {m_pPostProcessingDockWidget, "OnRadarLock()"}},
    };
    for (const auto& [shortcut, target] : targets) {
        if (!shortcut || !target.first)
            continue;
        const QByteArray slot = QMetaObject::normalizedSignature(target.second);
        const int index = target.first->metaObject()->indexOfSlot(slot.constData());
        if (index >= 0)
            connect(shortcut, QMetaMethod::fromSignal(&QShortcut::activated), target.first,
                    target.first->metaObject()->method(index));
    }
    // The magnifier's tooltip names its lock key.
    if (magnifierLockShortcut && m_pPostProcessingDockWidget &&
        m_pPostProcessingDockWidget->metaObject()->indexOfSlot("setRadarToolTip(QString)") >= 0)
        QMetaObject::invokeMethod(m_pPostProcessingDockWidget, "setRadarToolTip", Qt::DirectConnection,
                                  Q_ARG(QString, magnifierLockShortcut->key().toString(QKeySequence::NativeText)));
    delete m_pShortcutSettings;
    m_pShortcutSettings = nullptr;
}

void HDRMainWindow::getScreenThumbnailSize(int& width, int& height) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    width = (screen ? screen->geometry().width() : 0) / 5;
    height = width * 3 / 4;
}

void HDRMainWindow::restoreDefaultWindowState()
{
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iWindowsResetted"), 1);
    toolBar->show();
    addToolBar(Qt::TopToolBarArea, toolBar);
    // The preview's tools get a row of their own: beside the commands they would be
    // pushed into the overflow menu on any common screen width.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBarImage);
    const std::pair<QDockWidget*, Qt::DockWidgetArea> docked[] = {
        {m_pHDROperatorDock, Qt::LeftDockWidgetArea},
        {m_pExposureSeriesDock, Qt::LeftDockWidgetArea},
        {m_pPresetsDockWidget, Qt::LeftDockWidgetArea},
        {m_pPostProcessingDockWidget, Qt::RightDockWidgetArea},
    };
    for (const auto& [dock, area] : docked) {
        if (!dock)
            continue;
        addDockWidget(area, dock);
        dock->setFloating(false);
    }
    if (m_pExifDock) {
        addDockWidget(Qt::LeftDockWidgetArea, m_pExifDock);
        m_pExifDock->setFloating(true);
        m_pExifDock->setVisible(showExifAct->isChecked());
        m_pExifDock->resize(0, 0);
    }
    if (m_pHistogramDock) {
        addDockWidget(Qt::LeftDockWidgetArea, m_pHistogramDock);
        m_pHistogramDock->setFloating(true);
        m_pHistogramDock->setVisible(showHistogramAct->isChecked());
    }
    addDockWidget(Qt::BottomDockWidgetArea, m_pInfoDockWidget);
    m_pInfoDockWidget->setFloating(false);
    showInfoAct->setChecked(false);
    m_pInfoDockWidget->hide();
    m_pInfoDockWidget->setAutoSize(m_pExposureSeries != nullptr);
    addDockWidget(Qt::TopDockWidgetArea, m_pInfoDockWidgetStart);
    m_pInfoDockWidgetStart->setFloating(false);
    // The start area shows the back page; without one it would be an empty white panel.
    m_pInfoDockWidgetStart->setVisible(!showInfoAct->isEnabled() && !m_strBackPageHtml.isEmpty());
    if (frameColorAct->isChecked())
        frameColorAct->toggle();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The factor is the single-precision 0.8, applied in double precision.
        const QRect screenRect = screen->geometry();
        resize(static_cast<int>(screenRect.width() * static_cast<double>(0.8f)),
               static_cast<int>(screenRect.height() * static_cast<double>(0.8f)));
        const QRect available = screen->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(QPoint((available.left() + available.right()) / 2, (available.top() + available.bottom()) / 2));
        move(frame.topLeft());
    }
    const QPoint position = pos();
    const int width = QMainWindow::width();
    if (m_pExifDock)
        m_pExifDock->move(position.x() + width - m_pExifDock->width() - 40, position.y() + 120);
    if (m_pHistogramDock)
        m_pHistogramDock->move(position.x() + width - m_pHistogramDock->width() - 40,
                               position.y() + (m_pExifDock ? m_pExifDock->height() : 0) + 170);
    if (m_pCompareDock) {
        addDockWidget(Qt::LeftDockWidgetArea, m_pCompareDock);
        m_pCompareDock->setFloating(true);
        m_pCompareDock->setVisible(compareWindowAct->isChecked());
        m_pCompareDock->move(position.x() + 40, position.y() + 120);
    }
    if (m_pTimelineDock) {
        addDockWidget(Qt::BottomDockWidgetArea, m_pTimelineDock);
        m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
        m_pTimelineDock->move(position.x() + 40, position.y() + 120);
        tabifyDockWidget(m_pTimelineDock, m_pInfoDockWidget);
    }
}

void HDRMainWindow::keepFrameOnScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen* screen = Kit::CScreenFit::screenAt(this, frameGeometry().center());
    if (!screen)
        return;
    // Where the frame is larger than the area the window becomes as small as its docks
    // allow: they give up height down to their smallest, and their contents scroll.
    const QRect available = screen->availableGeometry();
    const QMargins frame = Kit::CScreenFit::frameMargins(this);
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize size = QMainWindow::size();
    if (size.width() > room.width() || size.height() > room.height())
        resize(size.boundedTo(room));
    Kit::CScreenFit::placeOnScreen(this, screen);
}

void HDRMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The window grows by itself to hold the docks it shows (a project, an example or
    // a picture opened, a dock switched on) and would reach past the screen's edge.
    // Looked at once the change is laid out: a dock shown for a moment does not count.
    // A size the user gives the window through the window system stays the user's.
    const QSize grown = event->size().expandedTo(event->oldSize());
    if (event->spontaneous() || grown == event->oldSize() || !isVisible() || m_bFrameCheckPending)
        return;
    m_bFrameCheckPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bFrameCheckPending = false;
        keepFrameOnScreen();
    });
}

void HDRMainWindow::resetWindowState()
{
    restoreDefaultWindowState();
    // The start page shows at every start again.
    if (m_pWelcomeWindow) {
        const int index = m_pWelcomeWindow->metaObject()->indexOfMethod("resetShowAlways()");
        if (index >= 0)
            m_pWelcomeWindow->metaObject()->method(index).invoke(m_pWelcomeWindow, Qt::DirectConnection);
    }
}

QString HDRMainWindow::windowIniPath() const
{
    return m_strUserDataPath + QStringLiteral("window.ini");
}

void HDRMainWindow::saveLoadWindowState(bool save)
{
    // Something that is no regular file in the file's place (a pipe, a device, a
    // link loop) is neither read nor written: the layout then reads as from a
    // missing file and is written to a scratch file that goes.
    QTemporaryDir scratch;
    const QString path = MP_SettingsFileWritable(windowIniPath()) ? windowIniPath()
                                                                  : scratch.filePath(QStringLiteral("window.ini"));
    QSettings settings(path, QSettings::IniFormat);
    const auto dockSize = [&](QDockWidget* dock, const char* widthKey, const char* heightKey) {
        if (!dock)
            return;
        if (save) {
            settings.setValue(QLatin1String(widthKey), dock->width());
            settings.setValue(QLatin1String(heightKey), dock->height());
        } else if (settings.contains(QLatin1String(widthKey)) && settings.contains(QLatin1String(heightKey))) {
            dock->resize(static_cast<int>(settings.value(QLatin1String(widthKey)).toUInt()),
                         static_cast<int>(settings.value(QLatin1String(heightKey)).toUInt()));
        }
    };
    const auto check = [&](QAction* action, const char* key) {
        if (save)
            settings.setValue(QLatin1String(key), action->isChecked());
        else if (settings.contains(QLatin1String(key)))
            action->setChecked(settings.value(QLatin1String(key)).toBool());
    };
    if (save) {
        settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
        settings.setValue(QStringLiteral("window/state"), saveState(0));
    } else {
        if (settings.contains(QStringLiteral("window/geometry"))) {
            restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
            // A layout written on a larger screen comes back whole on this one.
            keepFrameOnScreen();
        }
        if (settings.contains(QStringLiteral("window/state")))
            restoreState(settings.value(QStringLiteral("window/state")).toByteArray(), 0);
    }
    dockSize(m_pPresetsDockWidget, "presetsdock/width", "presetsdock/height");
    check(showInfoAct, "infoact/checked");
    dockSize(m_pInfoDockWidget, "infodock/width", "infodock/height");
    check(showExifAct, "exifact/checked");
    if (save) {
        settings.setValue(QStringLiteral("histogramact/checked"), showHistogramAct->isChecked());
    } else if (settings.contains(QStringLiteral("histogramact/checked"))) {
        const bool checked = settings.value(QStringLiteral("histogramact/checked")).toBool();
        showHistogramAct->setChecked(checked);
        showHistogramMenuAct->setChecked(checked);
    }
    if (save) {
        settings.setValue(QStringLiteral("framecoloract/checked"), frameColorAct->isChecked());
    } else if (settings.contains(QStringLiteral("framecoloract/checked")) &&
               settings.value(QStringLiteral("framecoloract/checked")).toBool() != frameColorAct->isChecked()) {
        frameColorAct->toggle();
    }
    // The preview's additional-functions button is kept by the preview when it exists.
    if (!save) {
        m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
        m_pInfoDockWidgetStart->setVisible(!showInfoAct->isEnabled() && !m_strBackPageHtml.isEmpty());
    }
    check(compareWindowAct, "comparewindowact/checked");
    check(timelineWindowAct, "timelinewindowact/checked");
}

void HDRMainWindow::connectCommands()
{
    connect(newProjectAct, &QAction::triggered, this, [this] { newProject(); });
    connect(openProjectAct, &QAction::triggered, this, [this] { openProject(); });
    connect(saveProjectAct, &QAction::triggered, this, &HDRMainWindow::saveProject);
    connect(saveProjectAsAct, &QAction::triggered, this, &HDRMainWindow::saveProjectAs);
    for (QAction* example : {example1Act, example2Act, example3Act})
        connect(example, &QAction::triggered, this, &HDRMainWindow::exampleProject);
    connect(setUndoAct, &QAction::triggered, this, &HDRMainWindow::setUndo);
    connect(getUndoAct, &QAction::triggered, this, &HDRMainWindow::getUndo);
    connect(loadImageAct, &QAction::triggered, this, [this] { loadImage(); });
    connect(exposureSeriesBrowseAct, &QAction::triggered, this, &HDRMainWindow::exposureSeriesBrowse);
    connect(batchProcessingAct, &QAction::triggered, this, &HDRMainWindow::batchProcessing);
    connect(saveResultImageAct, &QAction::triggered, this, [this] { saveResultImage(); });
    connect(postProcessingAct, &QAction::triggered, this, &HDRMainWindow::postProcessing);
    connect(statisticAct, &QAction::triggered, this, &HDRMainWindow::statistic);
    connect(benchmarkAct, &QAction::triggered, this, &HDRMainWindow::benchmark);
    connect(aboutAct, &QAction::triggered, this, &HDRMainWindow::about);
    connect(sequencePlayerAct, &QAction::triggered, this, &HDRMainWindow::sequencePlayer);
    connect(panoramaViewAct, &QAction::triggered, this, &HDRMainWindow::panoramaView);
    connect(compareWindowAct, &QAction::triggered, this, &HDRMainWindow::OnCompareWindowAct);
    connect(timelineWindowAct, &QAction::triggered, this, &HDRMainWindow::OnTimelineWindowAct);
    connect(showInfoAct, &QAction::triggered, this, &HDRMainWindow::showInfoClicked);
    connect(showExifAct, &QAction::triggered, this, &HDRMainWindow::showExifClicked);
    connect(showHistogramAct, &QAction::triggered, this, &HDRMainWindow::showHistogramClicked);
    connect(showHistogramMenuAct, &QAction::triggered, this, &HDRMainWindow::showHistogramClicked);
    connect(showFullscreenAct, &QAction::triggered, this, &HDRMainWindow::showFullscreenClicked);
    connect(frameColorAct, &QAction::toggled, this, &HDRMainWindow::frameColorClicked);
    connect(propertiesAct, &QAction::triggered, this, &HDRMainWindow::properties);
    connect(rawDevelopmentAct, &QAction::triggered, this, &HDRMainWindow::rawDevelopment);
    connect(rawModuleAct, &QAction::triggered, this, &HDRMainWindow::rawModule);
    if (m_pInfoDockWidget)
        connect(m_pInfoDockWidget, SIGNAL(closeClicked()), this, SLOT(infoDockClosed()));
    for (const auto& [dock, slot] : {std::pair<QWidget*, const char*>{m_pExifDock, SLOT(exifDockClosed())},
                                     {m_pHistogramDock, SLOT(histogramDockClosed())}})
        if (dock && dock->metaObject()->indexOfSignal("closeClicked()") >= 0)
            connect(dock, SIGNAL(closeClicked()), this, slot);
    for (const auto& [dock, slot] : {std::pair<QWidget*, const char*>{m_pCompareDock, SLOT(OnCompareWindowClosed())},
                                     {m_pTimelineDock, SLOT(OnTimelineWindowClosed())}})
        if (dock && dock->metaObject()->indexOfSignal("SigClosed()") >= 0)
            connect(dock, SIGNAL(SigClosed()), this, slot);
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        connect(dock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::relayoutDockTabs);
}

void HDRMainWindow::relayoutDockTabs()
{
    // A dock that is shown again gets its tab back in front of the selected one when it
    // comes first in its group: the timeline before the information dock, once a photo
    // replaced the open one and the two docks came back one after the other. The tab
    // bar lays its tabs out before it moves its selection on past the new tab, and not
    // again while its width stays: the new tab keeps the width of a bold label, the
    // selected one that of a regular label, and its bold label is cut at both ends.
    // Setting a tab's text lays every tab out again for the tab selected now.
    for (QTabBar* bar : findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        if (bar->count() > 0)
            bar->setTabText(0, bar->tabText(0));
}

void HDRMainWindow::applyCommandAvailability()
{
    // A command whose window is not part of this program stays disabled.
    const std::pair<QAction*, const QWidget*> commands[] = {
        {exposureSeriesBrowseAct, m_pBatchWindow}, {batchProcessingAct, m_pBatchWindow},
        {panoramaViewAct, m_pPanoramaView},        {compareWindowAct, m_pCompareDock},
        {rawDevelopmentAct, m_pRAWDevelopmentWindow}, {statisticAct, m_pStatisticWindow},
        {benchmarkAct, m_pBenchmarkWindow},        {aboutAct, m_pAboutWindow},
        {sequencePlayerAct, m_pSequencePlayer},    {timelineWindowAct, m_pTimelineDock},
        {rawModuleAct, m_pRawModule},
    };
    for (const auto& [action, window] : commands)
        if (action && !window)
            action->setEnabled(false);
    // The options window exists as the settings store; without its pages it would
    // show as an empty window.
    if (propertiesAct && !m_bOptionsPagesBuilt)
        propertiesAct->setEnabled(false);
}

void HDRMainWindow::exit()
{
    close();
}

void HDRMainWindow::interpretReceivedMessage(const QString& message)
{
    // A message that arrives while an earlier one is still loading (the progress
    // window pumps events) waits until that load has returned, so two loads never
    // overlap and a series in use is never replaced under it.
    if (m_bInterpretingMessage) {
        m_listQueuedMessages << message;
        return;
    }
    const auto& interpreter = App::WindowSeams().messageInterpreter;
    m_bInterpretingMessage = true;
    QString next = message;
    for (;;) {
        if (interpreter) {
            interpreter(this, next);
        } else if (!next.isEmpty()) {
            std::printf("Received message: %s\n", next.toLocal8Bit().constData());
            std::fflush(stdout);
        }
        if (m_listQueuedMessages.isEmpty())
            break;
        next = m_listQueuedMessages.takeFirst();
    }
    m_bInterpretingMessage = false;
}

QRect HDRMainWindow::geometry() const
{
    return QMainWindow::geometry();
}

bool HDRMainWindow::isShowInfoChecked() const
{
    return showInfoAct && showInfoAct->isChecked();
}

void HDRMainWindow::setShowInfoChecked(bool checked)
{
    if (!showInfoAct)
        return;
    const bool blocked = showInfoAct->blockSignals(true);
    showInfoAct->setChecked(checked);
    showInfoAct->blockSignals(blocked);
    if (m_pInfoDockWidget)
        m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::showInfoClickedExternal(bool checked)
{
    if (showInfoAct)
        showInfoAct->setChecked(checked);
}
