#include "app/startup.h"

#include "app/hdr_application.h"
#include "app/main_window.h"
#include "app/program_info.h"
#include "app/program_seams.h"
#include "app/program_state.h"
#include "app/registration.h"
#include "app/single_instance.h"
#include "app/timeline_hookup.h"
#include "app/window_seams.h"
#include "document/image_loader.h"
#include "document/thread_waves.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_outside_file.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_types.h"
#include "engine/opencl/opencl_manager.h"
#include "engine/operators/mp_operators.h"
#include "gui/kit/global_state.h"
#include "gui/kit/progress.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QSplashScreen>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/socket.h>
#include <unistd.h>

namespace App {

namespace {

const char* const kSeparator = "_____________________________________________________________";

int s_iConsoleOutput = -1;

void logLine(const char* text)
{
    std::printf("%s\n", text);
}

// The image library's messages go to the console the program had before the
// start-up log took the standard output, never into the log.
void freeImageMessageHandler(FREE_IMAGE_FORMAT format, const char* message)
{
    NoteImageLibraryMessage(message);
    const int output = s_iConsoleOutput >= 0 ? s_iConsoleOutput : STDOUT_FILENO;
    dprintf(output, "\n*** ");
    if (format != FIF_UNKNOWN) {
        const char* name = FreeImage_GetFormatFromFIF(format);
        dprintf(output, "%s Format\n", name ? name : "");
    }
    dprintf(output, "%s\n ***\n", message ? message : "");
}

// A termination request from the session (SIGTERM) or the terminal (SIGINT) ends
// the program through its ordinary shut-down: the handler only writes a byte that
// the event loop reads.
int s_aiSignalPipe[2] = {-1, -1};
// Set once a termination request was read; a request that arrives while start-up
// still runs (before the event loop) ends the program right after start-up.
bool s_bTerminationRequested = false;
// Set by the signal handler itself, for waits that cannot take events.
std::atomic<bool> s_bTerminationSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set inside a signal handler");

void onTerminationSignal(int)
{
    s_bTerminationSignalled.store(true);
    const char byte = 1;
    ssize_t ignored = ::write(s_aiSignalPipe[1], &byte, 1);
    (void)ignored;
}

// How long a wait for a thread may go on once the program has been asked to end:
// an ordinary picture has loaded by then and the ordinary shut-down follows.
constexpr auto kEndGrace = std::chrono::milliseconds(2000);

// The GUI thread waits for a thread that cannot be stopped (a loader inside the
// image library) and the program has been asked to end: the ordinary shut-down would
// wait for that thread, for minutes over a hostile file. After a short grace the
// process ends here instead. Nothing is half written: a project save, whose side
// files are written by the threads it waits for, never reaches this check (its wait
// runs to the end, and the request is answered after it); every other file the
// program writes while such a wait can run (settings, the log) is written on the GUI
// thread, which is inside the wait, and the thread waited for only reads or computes
// (a running batch, whose thread writes results, keeps the window behind its modal
// dialog, so no such wait runs beside it).
// What the ordinary shut-down would still write (the window layout) keeps its last
// version; a recovery project stays for the next start. The channel to further
// instances is given back and the log's lines are written out first.
void endWhileWaitingForAThread()
{
    if (!s_bTerminationSignalled.load() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    static const auto asked = std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() - asked < kEndGrace)
        return;
    if (auto* application = qobject_cast<HDRApplication*>(QCoreApplication::instance()))
        delete application->channel();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

// How often a termination request that waits for a project save looks whether the
// save has ended.
constexpr int kSaveLookMs = 20;

// The program's answer to a termination request: boxes turned down, the window
// closed without the save question, the main loop left.
void endTheProgram()
{
    // A box that waits for an answer runs a loop of its own, which quit() does not
    // end before the main loop runs (the recovery question, the warning about the
    // user's folder): it is turned down, and the code after it sees the request and
    // neither loads nor deletes anything.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
    // The system ends the program: nobody is there to answer the save question.
    if (g_pMainWindow) {
        g_pMainWindow->m_bCloseWithoutQuestion = true;
        g_pMainWindow->close();
    }
    QCoreApplication::quit();
}

class CTerminationWatcher {
public:
    CTerminationWatcher()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_aiSignalPipe) != 0)
            return;
        m_pNotifier = std::make_unique<QSocketNotifier>(s_aiSignalPipe[0], QSocketNotifier::Read);
        // A project save runs to its commit before the program ends. The request
        // comes through the event loop, which a save's progress keeps turning: the
        // close must not run inside the save (it would clear the undo points the save
        // is still to copy), so it waits until no save runs and comes with the next
        // turn of the event loop after the save.
        m_saveEnded.setInterval(kSaveLookMs);
        QObject::connect(&m_saveEnded, &QTimer::timeout, [this] {
            if (Document::CProjectSaveRunning::any())
                return;
            m_saveEnded.stop();
            endTheProgram();
        });
        QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [this] {
            char byte = 0;
            ssize_t ignored = ::read(s_aiSignalPipe[0], &byte, 1);
            (void)ignored;
            s_bTerminationRequested = true;
            // A progress window that waits for Continue after an error (a missing
            // file on the command line, over the splash, or a save that failed) must
            // not hold the end.
            HDRProgressThread::releaseErrorPauses();
            if (Document::CProjectSaveRunning::any()) {
                m_saveEnded.start();
                return;
            }
            m_saveEnded.stop();
            endTheProgram();
        });
        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        MP_SetEndCheck(&endWhileWaitingForAThread);
    }
    ~CTerminationWatcher()
    {
        if (s_aiSignalPipe[0] < 0)
            return;
        MP_SetEndCheck(nullptr);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        m_pNotifier.reset();
        ::close(s_aiSignalPipe[0]);
        ::close(s_aiSignalPipe[1]);
        s_aiSignalPipe[0] = s_aiSignalPipe[1] = -1;
    }

private:
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    QTimer m_saveEnded;
};

// Runs the probe program and waits for it with a time-out; a hanging driver must
// not hang the start. Its own line saying why goes to the standard output.
int runProbe(const QString& programFolder)
{
    std::fflush(stdout);
    QProcess probe;
    probe.setProgram(programFolder + QStringLiteral("/ComputeProbe"));
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start();
    if (!probe.waitForStarted(10000))
        return -2;
    if (!probe.waitForFinished(10000)) {
        std::printf("ComputeProbe did not finish within 10 s\n");
        probe.kill();
        probe.waitForFinished(1000);
        return -1;
    }
    if (probe.exitStatus() != QProcess::NormalExit)
        return -1;
    return probe.exitCode();
}

// The image library decodes camera RAW files with OpenMP, whose worker threads stay
// parked for the next decode of the thread that asked. Ended here, on that thread,
// so that the process ends with no thread left running. Looked up at run time: the
// program itself is not built with OpenMP, the image library brings it.
void releaseOpenMPWorkers()
{
    using PauseAll = int (*)(int);
    constexpr int kPauseHard = 2; // omp_pause_hard: the workers end and free their state
    if (auto pause = reinterpret_cast<PauseAll>(::dlsym(RTLD_DEFAULT, "omp_pause_resource_all")))
        pause(kPauseHard);
}

} // namespace

void InstallImageLibraryMessages() { FreeImage_SetOutputMessage(freeImageMessageHandler); }

QString JoinArguments(const QStringList& arguments)
{
    return arguments.join(u' ');
}

QStringList AbsoluteFileArguments(const QStringList& arguments, const QDir& start)
{
    QStringList out;
    out.reserve(arguments.size());
    for (const QString& argument : arguments) {
        const QFileInfo file(start, argument);
        const bool relativeFile = !argument.startsWith(u'-') && QFileInfo(argument).isRelative() && file.exists();
        out.append(relativeFile ? file.absoluteFilePath() : argument);
    }
    return out;
}

SInitializeOnly ParseInitializeOnly(const QStringList& arguments)
{
    SInitializeOnly result;
    // "More than one argument" counts the program name.
    if (arguments.isEmpty() || arguments[0] != QLatin1String("-InitializeAndExit"))
        return result;
    result.bActive = true;
    if (arguments.size() > 1) {
        const QString& language = arguments[1];
        if (language == QLatin1String("-Lang_DE"))
            result.strLocale = QStringLiteral("de_DE");
        else if (language == QLatin1String("-Lang_EN"))
            result.strLocale = QStringLiteral("en_GB");
        else if (language == QLatin1String("-Lang_FR"))
            result.strLocale = QStringLiteral("fr_FR");
    }
    return result;
}

QString PluginIniPath()
{
    return UserDataPath() + QStringLiteral("plugin.ini");
}

void WritePluginIni(const QString& programFolder)
{
    QSettings settings(PluginIniPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("ApplicationPath"), programFolder);
    settings.setValue(QStringLiteral("MaxImages"), 1);
}

unsigned UpdateStartPageCounter()
{
    const QString path = UserDataPath() + QStringLiteral("oem.ini");
    unsigned count = 1;
    if (QFileInfo::exists(path)) {
        QSettings settings(path, QSettings::IniFormat);
        bool ok = false;
        const unsigned stored = settings.value(QStringLiteral("loaded")).toUInt(&ok);
        count = (ok ? stored : 0u) + 1u;
        // The counter only grows; it stops at its largest value instead of wrapping.
        if (count == 0u)
            count = ~0u;
        settings.setValue(QStringLiteral("loaded"), count);
    } else {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("loaded"), 1u);
    }
    return count;
}

QString OperatingSystemDescription()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() +
           QStringLiteral(" Client)");
}

bool UserFolderWritable()
{
    if (!EnsureUserDataPath())
        return false;
    // A real write: the folder's mode bits say nothing on a read-only file system,
    // nor for a user the system lets past them.
    QTemporaryFile probe(UserDataPath() + QStringLiteral("write-check-XXXXXX"));
    return probe.open();
}

QString UnwritableUserFolderText()
{
    if (UserFolderWritable())
        return QString();
    return QCoreApplication::translate("Startup", "Im Ordner „%1“ kann nichts gespeichert werden. Einstellungen, "
                                                  "Fensterpositionen und Projekte lassen sich dort nicht speichern "
                                                  "und gehen beim Beenden verloren.")
        .arg(QDir::toNativeSeparators(UserDataPath()));
}

CStartupLog::~CStartupLog()
{
    Restore();
}

bool CStartupLog::Redirect(const QString& path)
{
    Restore();
    EnsureUserDataPath();
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false; // the log's lines are lost; start-up goes on
    std::fflush(stdout);
    m_iSavedOutput = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (m_iSavedOutput < 0 || ::dup2(file, STDOUT_FILENO) < 0) {
        if (m_iSavedOutput >= 0)
            ::close(m_iSavedOutput);
        m_iSavedOutput = -1;
        ::close(file);
        return false;
    }
    ::close(file);
    s_iConsoleOutput = m_iSavedOutput;
    return true;
}

void CStartupLog::Restore()
{
    if (m_iSavedOutput < 0)
        return;
    std::fflush(stdout);
    ::dup2(m_iSavedOutput, STDOUT_FILENO);
    ::close(m_iSavedOutput);
    m_iSavedOutput = -1;
    s_iConsoleOutput = -1;
}

int CStartupLog::ConsoleOutput()
{
    return s_iConsoleOutput;
}

int DecideCalculationMode(const QString& programFolder)
{
    logLine(kSeparator);
    logLine("Checking availability of calculation methods");
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, kDefaultCpuAllocLimit);
    std::printf("CPU -> possible maximum picture size: %g Megapixel\n", MP_UI_GetMaxPictureSize(MP_CALCMODE_CPU));

    // A 64-bit program: the 32-bit-on-64-bit case of the original platform never arises.
    int siErrorFlag = 0;
    const int probeCode = runProbe(programFolder);
    std::printf("ComputeProbe.exe = %d\n", probeCode);
    OpenCLManager* manager = OpenCLManager::getInstance();
    if (probeCode != 0) {
        siErrorFlag = -1;
    } else if (!manager->loadOpenCL()) {
        siErrorFlag = -1;
    } else {
        const int result = manager->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU);
        std::printf("g_OpenCLManager.setMaxMemAllocSize finished, error: %d\n", result);
        if (result != 0) {
            siErrorFlag = -1;
        } else {
            logLine("call MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU)");
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
            std::printf("OpenCL GPU -> possible maximum picture size: %g Megapixel\n",
                        MP_UI_GetMaxPictureSize(MP_CALCMODE_OPENCL_GPU));
            logLine("call MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU,0.0)");
            MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
            logLine("call g_OpenCLManager.init(MP_CALCMODE_OPENCL_GPU)");
            if (manager->init(MP_CALCMODE_OPENCL_GPU) != 0)
                siErrorFlag = -1;
        }
    }
    std::printf("siErrorFlag: %d\n", siErrorFlag);
    if (siErrorFlag != 0) {
        logLine("OpenCL init failed");
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        logLine("call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)");
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    } else {
        logLine("OpenCL init successful");
        logLine("call MP_UI_SetCalcForceMode(MP_CALCMODE_NONE)");
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    }
    logLine(kSeparator);
    logLine("OpenCL initialisation finished");
    std::fflush(stdout);
    return siErrorFlag;
}

bool TerminationRequested()
{
    return s_bTerminationRequested;
}

int RunProgram(int argc, char** argv)
{
    const double startTicks = MP_GetTicks();
    const QString key = SingleInstanceKey();
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Kelvanis"));
    HDRApplication application(argc, argv, key);
    // From here a termination request from the session ends the program through
    // its ordinary shut-down.
    const auto terminationWatcher = std::make_unique<CTerminationWatcher>();
    registerProjectFileType();
    registerProductFamily();
    const QString programFolder = ProgramFolder();
    auto pluginSettings = std::make_unique<QSettings>(PluginIniPath(), QSettings::IniFormat);
    pluginSettings->setValue(QStringLiteral("ApplicationPath"), programFolder);
    pluginSettings->setValue(QStringLiteral("MaxImages"), 1);

    const QStringList given = application.arguments().mid(1);
    const SInitializeOnly initializeOnly = ParseInitializeOnly(given);
    // The program works in its own folder from here on, and a running instance that
    // receives the arguments has its own: files named relative to where the program
    // was started are passed on with their full paths.
    const QStringList arguments = AbsoluteFileArguments(given, QDir::current());
    if (initializeOnly.bActive) {
        if (!initializeOnly.strLocale.isEmpty()) {
            EnsureUserDataPath();
            const QString languageIni = UserDataPath() + QStringLiteral("language.ini");
            if (MP_SettingsFileWritable(languageIni)) {
                QSettings language(languageIni, QSettings::IniFormat);
                language.setValue(QStringLiteral("locale"), initializeOnly.strLocale);
            }
        }
        pluginSettings.reset();
        return 0;
    }

    CStartupLog startupLog;
    startupLog.Redirect(UserDataPath() + QStringLiteral("startup.log"));
    std::printf("Programm-ID: %s\n", key.toLocal8Bit().constData());
    std::printf("Programm-Version: %d.%d.%d\n", kVersionMajor, kVersionMinor, kVersionBuild);

    if (application.isRunning()) {
        const QString text = JoinArguments(arguments);
        logLine("Application already running: terminating");
        std::printf("SendMessage: %s\n", text.toLocal8Bit().constData());
        application.sendMessage(text);
        pluginSettings.reset();
        startupLog.Restore();
        return 0;
    }

    std::unique_ptr<QSplashScreen> splash;
    std::unique_ptr<HDRMainWindow> window;
    int exitCode = 0;
    try {
        EnsureUserDataPath();
        QDir::setCurrent(programFolder);

        QString page;
        const QString linkFile = QDir::currentPath() + QStringLiteral("/settings/link_tavrin.ini");
        if (QFileInfo::exists(linkFile))
            page = QSettings(linkFile, QSettings::IniFormat).value(QStringLiteral("openbrowserpage")).toString();
        if (!page.isEmpty()) {
            const unsigned count = UpdateStartPageCounter();
            if (count == 1 || count == 2)
                QDesktopServices::openUrl(QUrl(page));
        }

        CProgramState::instance()->loadTranslation();
        QCoreApplication::installTranslator(&CProgramState::instance()->m_qtTranslator);
        QCoreApplication::installTranslator(&CProgramState::instance()->m_translator);
        logLine("");

        // Said once, as soon as it can be said in the user's language; the program
        // then runs on with what it cannot keep.
        const QString unwritable = UnwritableUserFolderText();
        if (!unwritable.isEmpty()) {
            std::printf("%s\n", unwritable.toLocal8Bit().constData());
            std::fflush(stdout);
            if (!s_bTerminationRequested)
                QMessageBox::warning(nullptr,
                                     QCoreApplication::translate("Startup", "Benutzerordner nicht beschreibbar"),
                                     unwritable, QMessageBox::Ok);
        }
        // Ended while the warning waited: nothing more is started, and the shut-down
        // below gives back what start-up took so far.
        if (!s_bTerminationRequested) {
            splash = std::make_unique<QSplashScreen>(
                QPixmap(QDir::currentPath() + QStringLiteral("/images/") + QStringLiteral("tavrin") +
                        QStringLiteral("startup.png")));
            splash->show();
            splash->showMessage(QCoreApplication::translate("SplashScreen", "Initialisiere System"),
                                Qt::AlignHCenter | Qt::AlignBottom, QColor(150, 150, 150, 255));
            QCoreApplication::processEvents();

            const QString operatingSystem = OperatingSystemDescription();
            std::printf("%s\n", operatingSystem.toLocal8Bit().constData());
            std::printf("QSysInfo::kernelVersion: %s\n", QSysInfo::kernelVersion().toLocal8Bit().constData());

            const QString textures = QDir::currentPath() + QStringLiteral("/textures/");
            MP_RegisterOperators(); // before MP_UI_Init, which renders its start picture through an operator
            MP_UI_Init(textures.toLocal8Bit().constData(), QThread::idealThreadCount());
            InstallProgramSeams();
            std::printf("Setting IdealThreadCount: %d\n", MP_UI_GetIdealThreadCount());

            const int siErrorFlag = DecideCalculationMode(programFolder);
            if (siErrorFlag == 0) {
                OpenCLManager* manager = OpenCLManager::getInstance();
                if (!manager->loadKernelIni()) {
                    manager->checkKernelSpeeds();
                    manager->saveKernelIni();
                }
                manager->calcPixelPerKernelPack();
            }

            const QString argumentText = JoinArguments(arguments);
            std::printf("Argc: %d Argv: %s\n", static_cast<int>(arguments.size()) + 1,
                        argumentText.toLocal8Bit().constData());

            window = std::make_unique<HDRMainWindow>(siErrorFlag, argumentText, operatingSystem);
            QObject::connect(&application, &HDRApplication::messageAvailable, window.get(),
                             &HDRMainWindow::receiveMessage);
            QSplashScreen* splashScreen = splash.get();
            HDRMainWindow* mainWindow = window.get();
            QTimer::singleShot(2500, splashScreen, &QWidget::close);
            QTimer::singleShot(2500, mainWindow, &QWidget::show);

            logLine(kSeparator);
            logLine("Starting...");
            startupLog.Restore();
            std::printf("Startup-Time: %d ms\n", static_cast<int>(MP_GetElapsedMs(startTicks)));
            std::fflush(stdout);
        } else {
            startupLog.Restore();
        }
    } catch (const std::bad_alloc& error) {
        startupLog.Restore();
        exitCode = HDRApplication::reportFatalError(
            true, QStringLiteral("Error %1 during start-up").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        startupLog.Restore();
        exitCode = HDRApplication::reportFatalError(false, QString());
    }

    // Events pumped during start-up may already have read a termination request.
    if (exitCode == 0 && !s_bTerminationRequested) {
        try {
            exitCode = application.exec();
        } catch (...) {
            // notify() reports errors of event handlers; this catches what escapes elsewhere.
            exitCode = HDRApplication::reportFatalError(false, QString());
        }
    }

    MP_UI_Exit();
    CProgramState::release();
    OpenCLManager::destroyInstance();
    CGlobalState::Stop();
    window.reset();
    RemoveProgramSeams();
    splash.reset();
    pluginSettings.reset();
    releaseOpenMPWorkers();
    std::fflush(stdout);
    return exitCode;
}

} // namespace App
