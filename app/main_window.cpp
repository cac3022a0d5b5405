#include "app/main_window.h"

#include "app/program_state.h"
#include "app/program_info.h"
#include "app/window_seams.h"
#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "engine/opencl/opencl_manager.h"
#include "gui/kit/global_state.h"
#include "gui/kit/info_dock.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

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
    m_strOpenCLVersion = OpenCLManager::getInstance()->deviceVersion();
    const double startTicks = MP_GetTicks();
    g_pMainWindow = this;
    GUI::SetMainWindow(this);
    m_strHomePath = QDir::homePath();
    m_strUserDataPath = App::UserDataPath();

    InitCursors();

    m_pStatistic = new HDRStatistic(m_strUserDataPath);
    m_pStatistic->addValue(QStringLiteral("m_iProgramStarted"), 1);

    QIcon::setThemeName(QStringLiteral("silk"));

    m_pOptionsWindow = new HDROptionsWindow(this);
    m_pOptionsWindow->setObjectName(QStringLiteral("options_window"));

    createMenus();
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
    if (m_pImagePreview)
        m_pImagePreview->hide();

    m_strSaveFilter = QStringLiteral("TIF 8-Bit (*.tif)") + QStringLiteral(";;Jpeg 8-Bit (*.jpg)") +
                      QStringLiteral(";;TIFF 16-Bit (*.tiff)") + QStringLiteral(";;PNG 16-Bit (*.png)") +
                      QStringLiteral(";;Jpeg 16-Bit (*.jp2)");
    m_strProjectFilter = tr("Tavrin-Kelvanis Projektdatei") + QStringLiteral("(*") +
                         QStringLiteral(".tavrinProject") + QStringLiteral(")");
    m_strOpenProjectFilter = m_strProjectFilter;
    setAcceptDrops(true);

    // Start layout: the start page docked at the top, the window at 80 % of the
    // screen, centred on the available area.
    addDockWidget(Qt::TopDockWidgetArea, m_pInfoDockWidgetStart);
    addDockWidget(Qt::BottomDockWidgetArea, m_pInfoDockWidget);
    m_pInfoDockWidget->hide();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect screenRect = screen->geometry();
        const QRect available = screen->availableGeometry();
        resize(static_cast<int>(screenRect.width() * static_cast<double>(0.8f)),
               static_cast<int>(screenRect.height() * static_cast<double>(0.8f)));
        QRect frame = frameGeometry();
        frame.moveCenter(QPoint((available.left() + available.right()) / 2,
                                (available.top() + available.bottom()) / 2));
        move(frame.topLeft());
    }

    m_pInfoDockWidget->setText(m_strBackPageHtml);
    m_pInfoDockWidgetStart->setText(m_strBackPageHtml);

    std::printf("%d ms - MainWindow Init\n", static_cast<int>(MP_GetElapsedMs(startTicks)));
    std::fflush(stdout);
    m_dStartupDoneTicks = MP_GetTicks();

    // The recovery project is offered only when something can open it; until then
    // it stays for a later start instead of being deleted unread.
    interpretReceivedMessage(startMessage);
}

HDRMainWindow::~HDRMainWindow()
{
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    // Every count is already on disk; the object goes with the window.
    delete m_pStatistic;
    m_pStatistic = nullptr;
    GUI::SetMainWindow(nullptr);
    if (HDRInfoDockWidget::s_pInstance == m_pInfoDockWidget)
        HDRInfoDockWidget::s_pInstance = nullptr;
    g_pInfoDockWidget = nullptr;
    g_pMainWindow = nullptr;
}

void HDRMainWindow::createMenus()
{
    fileMenu = new QMenu(tr("Datei"), this);
    editMenu = new QMenu(tr("Bearbeiten"), this);
    viewMenu = new QMenu(tr("Ansicht"), this);
    extrasMenu = new QMenu(tr("Extras"), this);
    addonMenu = new QMenu(tr("Addons"), this);
    informationMenu = new QMenu(tr("Information"), this);
    for (QMenu* menu : {fileMenu, editMenu, viewMenu, extrasMenu, addonMenu, informationMenu})
        menuBar()->addMenu(menu);
}

bool HDRMainWindow::saveProjectTo(const QString& path)
{
    // Projects are saved by the project commands; before they exist (and whenever
    // saving a project is not possible) nothing is written.
    (void)path;
    return false;
}

void HDRMainWindow::interpretReceivedMessage(const QString& message)
{
    const auto& interpreter = App::WindowSeams().messageInterpreter;
    if (interpreter) {
        interpreter(this, message);
        return;
    }
    if (message.isEmpty())
        return;
    std::printf("Received message: %s\n", message.toLocal8Bit().constData());
    std::fflush(stdout);
}

void HDRMainWindow::receiveMessage(const QString& message)
{
    interpretReceivedMessage(message);
}

QRect HDRMainWindow::geometry() const
{
    return QMainWindow::geometry();
}

QString HDRMainWindow::resolveStyleSheet(const QString& text, int groupMask) const
{
    // No colour style is installed yet: style sheets resolve to nothing.
    (void)text;
    (void)groupMask;
    return QString();
}

bool HDRMainWindow::isShowInfoChecked() const
{
    return false;
}

void HDRMainWindow::setShowInfoChecked(bool checked)
{
    // Without the show-info command the information dock stays hidden.
    (void)checked;
    if (m_pInfoDockWidget)
        m_pInfoDockWidget->hide();
}

void HDRMainWindow::showInfoClickedExternal(bool checked)
{
    (void)checked;
}
