// The exports, the web contact and the about window in the main window as the
// program builds it (every seam start-up fills, the program's own folder): the
// commands are run the way the user or the docks run them, and what they write is
// checked with real tools (ffprobe, a headless browser, poppler).

#include "app/program_seams.h"
#include "tests/app/main_road.h"
#include "tests/io/external_tools.h"
#include "tests/io/local_http_server.h"

#include "document/exposure.h"
#include "document/exposure_series.h"
#include "engine/core/mp_display.h"
#include "gui/exports/about_window.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/settings/hdr_operator_dock.h"
#include "io/animation_export.h"
#include "io/exposure_series_export.h"
#include "io/print_layout.h"
#include "io/version_check.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>

#include <cmath>

namespace {

// Gives each test a program set up as at start-up, a temporary home and a temporary folder for
// written files. The windows are locals of the test bodies, so they are gone before TearDown takes
// the seams and the engine away.
class ExportsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working folder belongs to the whole process, so the old one is kept here for
        // TearDown to put back.
        m_strFolderBefore = QDir::currentPath();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 4);
        // The seams are filled before a test body builds its HDRMainWindow, so the window finds
        // them from its constructor on.
        App::InstallProgramSeams();
        MP_UI_SetSavePrompt(0);
        // The program state is a singleton shared by the whole process; both modes are set here,
        // before a window exists that could read them.
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
        // Tests write webserver.ini and versiondownload.ini into this folder before they build a
        // window, and opening a QFile for writing does not create a missing folder.
        QDir().mkpath(m_home.userFolder());
        // Pictures for looking at are taken in the language of the run.
        if (getenv("TK_SHOT_DIR") &&
            m_shotTranslator.load("hdrkelvanis_" + QLocale().name(), (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))))
            QCoreApplication::installTranslator(&m_shotTranslator);
    }
    // Undoes the process-wide changes of SetUp: seams first, then the result buffers while the
    // engine is still up, then the engine, and the working folder after that.
    void TearDown() override
    {
        App::RemoveProgramSeams();
        // Assigning a default-constructed struct resets the whole set of window seams at once,
        // including one that a test filled itself.
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
        // Removing a translator that was not installed just returns false, so this needs no check
        // of TK_SHOT_DIR.
        QCoreApplication::removeTranslator(&m_shotTranslator);
    }
    // Writes the named sample as a JPEG into the test's own folder: "coffee.png" becomes
    // coffee.jpg in m_files. The window opens that copy and not the sample itself.
    QString photo(const char* name = "coffee.png")
    {
        const QString path = m_files.path() + "/" + QString(name).replace(".png", ".jpg");
        return writeCameraJpeg(path, name, 1);
    }
    // Tests prepare what an earlier run would have left by writing ini files below its
    // userFolder() before the window is built.
    CTempHome m_home;
    QTemporaryDir m_files;
    QString m_strFolderBefore;
    // A member and not a local of SetUp, because QCoreApplication keeps just a pointer to an
    // installed translator and the object has to live as long as the test.
    QTranslator m_shotTranslator;
};

// Answers the program's questions for the export commands: a choice box (by its
// object name) with the button of that text, the HDRMessageBox questions with yes,
// file dialogs with the prepared name, the about window with OK.
class CExportAnswers : public QObject {
public:
    // A command that opens a modal dialog does not return to the test until the dialog closes, so
    // the test cannot click in it itself. The timer fires inside the dialog's own event loop and
    // answers from there. An instance therefore has to exist before the command is triggered.
    CExportAnswers()
    {
        m_timer.setInterval(15);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    // Compared with the whole button text, so a test passes it through the same translation as the
    // program. Left empty or matching no button, the box is cancelled.
    QString choice;
    // Typed into file and folder dialogs alike; empty means the dialog is rejected.
    QString fileName;
    // Collects the texts of HDRMessageBox questions in the order they were asked. The choice boxes
    // answered through choice are not recorded here.
    QStringList questions;
    int dialogs = 0;
    int aboutRuns = 0;

private:
    // Deals with at most one dialog per timer tick, as each kind returns after its answer. A
    // dialog that opens as a consequence is picked up by a later tick. The HDRMessageBox check
    // stands before the QMessageBox one, so a box that is both would be recorded and answered with
    // yes instead of being searched for choice.
    void answer()
    {
        // Null as long as no modal dialog is open, which is the case on most ticks of a quiet
        // window; the tick then does nothing.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // The crop window the web export opens first: taken as it stands.
        if (modal->objectName() == QLatin1String("crop_window")) {
            // Without the button the tick ends with the crop window still open, and the next tick
            // looks again.
            if (auto* accept = modal->findChild<QPushButton*>(QStringLiteral("crop_accept")))
                accept->click();
            return;
        }
        if (auto* about = qobject_cast<HDRAboutWindow*>(modal)) {
            ++aboutRuns;
            about->okButton()->click();
            return;
        }
        if (auto* box = dynamic_cast<HDRMessageBox*>(modal)) {
            // The text is read before the click, since the click can close the box and let its
            // owner destroy it. A box without a yes button is answered with its no button.
            questions << box->text();
            (box->yesButton() ? box->yesButton() : box->noButton())->click();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Pictures are taken before the click, while the box is still on the screen. A box
            // without an object name is left out, as the file name is built from it.
            if (const char* dir = getenv("TK_SHOT_DIR"); dir && !box->objectName().isEmpty())
                box->grab().save(QString(dir) + "/" + box->objectName() + "_" + QLocale().name() + ".png");
            for (QAbstractButton* b : box->buttons())
                if (b->text() == choice) {
                    b->click();
                    return;
                }
            // No button carries the wanted text: the box is left through its escape button, or
            // closed with result 0 if it has none, so that the command under test does not hang.
            box->escapeButton() ? box->escapeButton()->click() : box->done(0);
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            ++dialogs;
            if (fileName.isEmpty()) {
                dialog->reject();
                return;
            }
            // "fileNameEdit" is the object name of the name field in Qt's own file dialog, so this
            // works with the widget dialog and not with a native one of the platform.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(fileName);
            // QFileDialog::accept() is protected, so it is called by name through the meta-object.
            // The direct connection runs it at once instead of queueing it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        }
    }
    QTimer m_timer;
};

// Records what the program hands to the desktop instead of starting a browser.
class CUrlRecorder : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the handler by its slot name, which is why the class needs Q_OBJECT,
    // a slot called "open" and the moc include at the end of the file. A file URL comes from an
    // export, the web schemes from the homepage commands.
    CUrlRecorder()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers are registered for the whole process and point to this object, so they have to
    // go before it does.
    ~CUrlRecorder() override
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // In the order they were opened; tests check the size as well, so a second opening of the same
    // address would show.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Returns the window's current 16-bit picture as an 8-bit image that owns its pixels and stays
// valid when the window changes its buffer.
QImage displayedImage(HDRMainWindow& window)
{
    int w = 0, h = 0;
    // The call fills w and h, so the image can be created only after it.
    const RGB48* picture = window.getDisplayImageBuffer(w, h);
    // With four bytes per pixel QImage has no padding at the row ends, so the conversion can write
    // all w * h pixels as one block.
    QImage image(w, h, QImage::Format_ARGB32);
    if (picture)
        MP_UI_ConvertRGB48ToARGB32(w, h, reinterpret_cast<const uint16_t*>(picture),
                                   reinterpret_cast<ARGB32*>(image.bits()));
    return image;
}

// Keeps the event loop running until the condition holds or the time is up. The condition is asked
// once more at the end, so one that came true in the last round still counts. A condition that
// stays false turns this into a plain wait with running events.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // A round handles events for about 20 ms at most, so the condition and the clock are looked at
    // again even under a steady stream of events.
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

// Runs the window once per language and then once without a translator. The texts are compared
// partly with the translation of a key and partly with literal words, so a missing translation is
// noticed too.
TEST_F(ExportsProgramTest, TheAboutWindowShowsItsThreePanelsInBothLanguages)
{
    struct Case {
        const char* language;
        const char* credits;
    } cases[] = {{"de_DE", "Mitwirkende"}, {"en_GB", "Credits"}};
    for (const Case& c : cases) {
        // Declared outside the inner block, so that the translator outlives the window that shows
        // its texts and is removed only after the window is gone.
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + QLatin1String(c.language),
                                    (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
        QCoreApplication::installTranslator(&translator);
        {
            // Declared before the window and so destroyed after it: a dialog opened while the
            // window goes down would still be answered.
            CExportAnswers user;
            HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
            auto* about = qobject_cast<HDRAboutWindow*>(window.m_pAboutWindow);
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(about->objectName(), "about_window");
            ASSERT_TRUE(window.aboutAct->isEnabled());
            // findChildren returns the panels in the order in which they were added to their
            // parent, and the indices below rely on it.
            const QList<QGroupBox*> panels = about->findChildren<QGroupBox*>();
            ASSERT_EQ(panels.size(), 3);
            EXPECT_EQ(panels[0]->title(), QCoreApplication::translate("HDRAboutWindow", "About Groupbox Version"));
            EXPECT_EQ(panels[1]->title(), QString::fromLatin1(c.credits));
            for (QGroupBox* panel : panels)
                EXPECT_EQ(panel->width(), 500);
            const QString version = about->panelText(0)->toPlainText();
            EXPECT_TRUE(version.startsWith("Tavrin Kelvanis 3 - V3.21.02375 - ")) << version.toStdString();
            // The homepage address stands where the legal text names it.
            EXPECT_TRUE(version.contains(window.getHomepageURL())) << version.toStdString();
            // The legal text holds a placeholder for the address; it must have been replaced, in
            // whatever case it is written.
            EXPECT_FALSE(version.contains("CODE_HOMEPAGEURL", Qt::CaseInsensitive));
            EXPECT_FALSE(about->panelText(1)->toPlainText().isEmpty());
            EXPECT_TRUE(about->panelText(2)->toPlainText().contains("FreeImage"));
            EXPECT_EQ(about->windowTitle(), QCoreApplication::translate("HDRAboutWindow", "Über Tavrin Kelvanis"));
            EXPECT_EQ(about->okButton()->size(), QSize(76, 34));
            if (const char* dir = getenv("TK_SHOT_DIR"))
                about->grab().save(QString(dir) + "/about_" + c.language + ".png");
            // The command runs it modally and returns after OK, twice.
            const int opened = window.m_pStatistic ? 1 : 0;
            // trigger() comes back when the timer of user has clicked OK. The second call shows
            // that the same window object can be run again after it was closed.
            window.aboutAct->trigger();
            window.aboutAct->trigger();
            EXPECT_EQ(user.aboutRuns, 2);
            (void)opened;
        }
        QCoreApplication::removeTranslator(&translator);
    }
    // Without translations the keys show.
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    // Without a translation QCoreApplication::translate returns the key itself, so the expected
    // text below is made of keys.
    auto* about = qobject_cast<HDRAboutWindow*>(window.m_pAboutWindow);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->panelText(0)->toPlainText().startsWith(
        "VERSION_NAME TAVRIN TAVRIN VERSION_NORMAL - V3.21.02375 - TAVRIN About copyright text & links"));
}

// Prints into a PDF through the print dialog's hook, then checks the file from outside: pdfinfo
// for the page count and shape, pdftoppm for the pixels.
TEST_F(ExportsProgramTest, PrintingPutsTheShownPictureOnOneLandscapePage)
{
    const QString pdftoppm = ExternalTool("pdftoppm");
    const QString pdfinfo = ExternalTool("pdfinfo");
    ASSERT_FALSE(pdftoppm.isEmpty()) << "poppler-utils are missing (scripts/install-deps.sh installs them)";
    CExportAnswers user;
    HDRMainWindow window(-1, photo("coffee.png"), QStringLiteral("Debian"));
    ASSERT_TRUE(window.printResultImageAct->isEnabled());
    const QString pdf = m_files.path() + "/print.pdf";
    QRect paint;
    bool landscape = false;
    // Takes the place of the print dialog, and returning true stands for the user's OK. It is
    // static and captures locals by reference, so it is cleared right after the command, before
    // the first check that could leave the test.
    HDRMainWindow::s_runPrintDialog = [&](QPrinter& printer) {
        // Read before the printer is changed here, so it is the orientation the program itself
        // chose.
        landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Taken after the switch to PDF, so it describes the printer as it is going to print.
        paint = printer.pageLayout().paintRectPixels(printer.resolution());
        return true;
    };
    window.printResultImageAct->trigger();
    HDRMainWindow::s_runPrintDialog = nullptr;
    const QImage shown = displayedImage(window);
    // The landscape page is expected for a picture wider than high, so the sample has to be one.
    ASSERT_GT(shown.width(), shown.height());
    EXPECT_TRUE(landscape);
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess info;
    info.start(pdfinfo, {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // The line end in the pattern matters: without it a count such as 10 would match as well.
    EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\n"))) << text.toStdString();
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(text);
    ASSERT_TRUE(size.hasMatch());
    // Checks the shape in the written file too, in addition to the orientation seen at the hook.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());

    // Rasterised at the printer's resolution, the page shows the picture scaled into
    // the rectangle 15 units inside the paint area's top-left corner.
    QProcess raster;
    // With -singlefile the output is called page.png, without a page number added to the name.
    raster.start(pdftoppm, {"-r", "96", "-png", "-singlefile", pdf, m_files.path() + "/page"});
    ASSERT_TRUE(raster.waitForFinished(60000));
    const QImage page(m_files.path() + "/page.png");
    ASSERT_FALSE(page.isNull());
    // The target is worked out for a paint area that starts at 0,0 and then moved by the real
    // margins, because the rasterised page includes them.
    const QRect target = printTargetRect(QRect(QPoint(0, 0), paint.size()), shown.width(), shown.height())
                             .translated(paint.topLeft());
    ASSERT_TRUE(page.rect().contains(target)) << target.x() << "," << target.y() << " " << target.width();
    const QImage expected = shown.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double diff = 0.0;
    int samples = 0;
    // Every third pixel in both directions is enough for a mean, and the four pixels along the
    // border are left out because scaling blends them with the white page.
    for (int y = 4; y < target.height() - 4; y += 3)
        for (int x = 4; x < target.width() - 4; x += 3) {
            const QColor a = page.pixelColor(target.x() + x, target.y() + y);
            const QColor b = expected.pixelColor(x, y);
            diff += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            ++samples;
        }
    // diff sums three channels per sample, hence the division by 3. If every sample differed by 5,
    // 4 and 3, the mean would be 12 / 3 = 4 of 255 levels. The limit leaves room for the
    // resampling on the way through the PDF.
    EXPECT_LT(diff / samples / 3.0, 6.0);
    // Outside the rectangle the page is white.
    EXPECT_EQ(page.pixelColor(target.right() + 6, target.center().y()), QColor(Qt::white));
    // QRect's right() and bottom() are the last column and row inside the rectangle, so six
    // further on is clear of blended edges.
    EXPECT_EQ(page.pixelColor(target.center().x(), target.bottom() + 6), QColor(Qt::white));
}

TEST_F(ExportsProgramTest, TheDocksVideoCallWritesAMovieAPlayerDecodes)
{
    const QString ffprobe = ExternalTool("ffprobe");
    ASSERT_FALSE(ffprobe.isEmpty()) << "ffprobe is missing (scripts/install-deps.sh installs ffmpeg)";
    CExportAnswers user;
    CUrlRecorder desktop;
    HDRMainWindow window(-1, photo("astronaut.png"), QStringLiteral("Debian"));
    // Given without a suffix; the program is expected to add .mov.
    user.fileName = m_files.path() + "/film";
    // The post-processing dock calls the export through this seam with its values.
    Animation::exportVideo(false, Animation::jpegQualityFromDockSlider(0.8f), 0, 0, 0, 0, 0, "Autor", "Titel");
    const QString movie = m_files.path() + "/film.mov";
    ASSERT_TRUE(QFile::exists(movie));
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(movie));
    // The single frames 0000.jpg to 0013.jpg are only steps towards the movie and must not stay in
    // the user's folder.
    for (int i = 0; i < 14; ++i)
        EXPECT_FALSE(QFile::exists(window.getUserDataPath() + QString::asprintf("%04d.jpg", i)));
    QProcess probe;
    // With -count_frames ffprobe decodes the stream and reports the frames it could read, so the
    // number is not just taken over from the file's header.
    probe.start(ffprobe, {"-v", "error", "-count_frames", "-show_entries", "stream=width,height,nb_read_frames", "-of",
                          "default=nw=1", movie});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(out.contains("width=800") && out.contains("height=600") && out.contains("nb_read_frames=14"))
        << out.toStdString();
}

// Checks the written page as files first and then in a real browser, where a script or loading
// error would appear as a console line.
TEST_F(ExportsProgramTest, TheDocksWebAnimationCallWritesAPageABrowserShows)
{
    const QString browser = ExternalTool("chromium");
    ASSERT_FALSE(browser.isEmpty()) << "chromium is missing (scripts/install-deps.sh installs it)";
    CExportAnswers user;
    CUrlRecorder desktop;
    HDRMainWindow window(-1, photo("chelsea.png"), QStringLiteral("Debian"));
    const QString folder = m_files.path() + "/web";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder dialog gets the parent folder. The export makes a folder of its own in it, whose
    // name the test knows only by its beginning and so finds by listing.
    user.fileName = folder;
    Animation::exportWebAnimation(false, 90, 0, 0, 0, 0, 0, "Anna", "Katze <3");
    const QStringList made = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].startsWith(QCoreApplication::translate("Program", "VERSION_NAME TAVRIN") + "_html_"))
        << made[0].toStdString();
    const QString output = folder + "/" + made[0];
    int w = 0, h = 0;
    // Only the size is needed here: the frames are expected in the size of the shown picture.
    window.getDisplayImageBuffer(w, h);
    for (int i = 0; i < 14; ++i) {
        const QImage frame(output + QString::asprintf("/ImageSequence/%04d.jpg", i));
        ASSERT_FALSE(frame.isNull()) << i;
        EXPECT_EQ(frame.size(), QSize(w, h));
    }
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(output + "/Web.html"));
    QFile page(output + "/Web.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // The title was "Katze <3"; its angle bracket has to arrive escaped, or the browser would read
    // it as the start of a tag.
    EXPECT_TRUE(text.contains("Katze &lt;3 - Anna</br>"));
    EXPECT_TRUE(text.contains(window.getHomepageURL()));

    const QString shot = m_files.path() + "/web.png";
    const BrowserRun run = RunHeadlessBrowser(browser, output + "/Web.html", shot, 1280, 720, 500);
    ASSERT_TRUE(run.finished);
    // The console lines are printed on failure, so the log names the page's error and not just its
    // number.
    EXPECT_TRUE(run.consoleLines.isEmpty()) << run.consoleLines.join("\n").toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
    if (const char* dir = getenv("TK_SHOT_DIR"))
        QImage(shot).save(QString(dir) + "/web_animation_program.png");
}

TEST_F(ExportsProgramTest, TheDepthMapButtonWritesTheGreenChannelAsGrey)
{
    CExportAnswers user;
    HDRMainWindow window(-1, photo("coffee.png"), QStringLiteral("Debian"));
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    const int w = 5, h = 3;
    // The map is replaced by hand, so the old array is deleted first, and the new one is made with
    // new[] to match that way of deleting.
    delete[] series->m_pDepthMap;
    series->m_pDepthMap = new uint16_t[w * h * 3];
    for (int i = 0; i < w * h; ++i) {
        // The three channels differ clearly and the green one counts up with the pixel, so a wrong
        // channel and a swapped position both show in the file: pixel 7 has to come out as 20007.
        series->m_pDepthMap[i * 3] = 10;
        series->m_pDepthMap[i * 3 + 1] = uint16_t(20000 + i);
        series->m_pDepthMap[i * 3 + 2] = 30;
    }
    // Width and height have to describe the new array before the button is clicked, as the export
    // has nothing else to tell its size.
    series->m_iDepthMapWidth = w;
    series->m_iDepthMapHeight = h;
    auto* dock = qobject_cast<HDROperatorDockWidget*>(window.m_pHDROperatorDock);
    ASSERT_NE(dock, nullptr);
    user.fileName = m_files.path() + "/tiefe";
    // click() runs the connected slot directly, and the file dialog inside it is answered by user,
    // so the file is there when the call returns.
    dock->m_pDepthmapSaveButton->click();
    // The preselected filter gives the 16-bit TIFF.
    FIBITMAP* b = readBack(m_files.path() + "/tiefe.tiff");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(b), FIT_RGB16);
    for (int i = 0; i < w * h; ++i) {
        const auto& p = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, h - 1 - i / w))[i % w];
        EXPECT_EQ(p.red, 20000 + i);
        EXPECT_EQ(p.green, 20000 + i);
        EXPECT_EQ(p.blue, 20000 + i);
    }
    // The bitmap that readBack returned belongs to the test.
    FreeImage_Unload(b);
}

TEST_F(ExportsProgramTest, TheSyntheticSeriesIsWrittenAndHandedToTheEditor)
{
    CExportAnswers user;
    HDRMainWindow window(-1, photo("coffee.png"), QStringLiteral("Debian"));
    QString startedProgram;
    QStringList startedFiles;
    // Replaces the start of the external editor, so no process is run and the program and files
    // are only noted. The lambda refers to locals, so it is cleared before the checks begin.
    Exports::SeriesExportHost().startDetachedProgram = [&](const QString& program, const QStringList& files) {
        startedProgram = program;
        startedFiles = files;
        return true;
    };
    // The path goes the way the user enters it: into the options window's field, and into effect
    // with its apply command.
    window.m_pOptionsWindow->m_pExternalEditorEdits[0]->setText("/usr/bin/true");
    window.m_pOptionsWindow->applyClicked();
    user.choice = QCoreApplication::translate("CExposureSeries", "Drei (-2, 0 EV, +2)");
    const QString chosen = m_files.path() + "/Reihe.tiff";
    // invokeMethod returns whether a slot of that name and signature was found, not whether the
    // export worked. On the same thread the slot runs at once, choice box included.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "createExposureSeries", Q_ARG(QString, chosen)));
    Exports::SeriesExportHost().startDetachedProgram = nullptr;
    ASSERT_EQ(startedFiles.size(), 3);
    EXPECT_EQ(startedProgram, "/usr/bin/true");
    int w = 0, h = 0;
    const uint16_t* shown = reinterpret_cast<const uint16_t*>(window.getDisplayImageBuffer(w, h));
    // One value per file in the order written: 2 to the power of minus the EV step, so 4 for -2, 1
    // for 0 and 0.25 for +2.
    const float exponents[] = {4.0f, 1.0f, 0.25f};
    for (int k = 0; k < 3; ++k) {
        // The chosen name gets a two-digit number from 1 on before its suffix: Reihe_01.tiff to
        // Reihe_03.tiff.
        EXPECT_EQ(startedFiles[k], m_files.path() + QString("/Reihe_%1.tiff").arg(k + 1, 2, 10, QChar('0')));
        FIBITMAP* b = readBack(startedFiles[k]);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(int(FreeImage_GetWidth(b)), w);
        const auto table = Exports::seriesToneTable(exponents[k]);
        // Scan line h - 1 is the top row of the file, to be compared with the first w pixels of
        // the window's buffer.
        const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, h - 1));
        for (int x = 0; x < w; x += 7)
            EXPECT_EQ(row[x].green, table[shown[x * 3 + 1]]);
        FreeImage_Unload(b);
    }
    // Cancelling the choice writes nothing.
    user.choice = QCoreApplication::translate("CExposureSeries", "Abbrechen");
    // The third button of the outcome is tested here: the host's hook is already cleared, and the
    // first numbered file stands for the whole series.
    QMetaObject::invokeMethod(&window, "createExposureSeries", Q_ARG(QString, m_files.path() + "/Nichts.tiff"));
    EXPECT_FALSE(QFile::exists(m_files.path() + "/Nichts_01.tiff"));
}

TEST_F(ExportsProgramTest, TheExportedSeriesCarriesTheWeightsAndGoesToTheEditor)
{
    CExportAnswers user;
    HDRMainWindow window(-1, photo("coffee.png"), QStringLiteral("Debian"));
    QStringList startedFiles;
    Exports::SeriesExportHost().startDetachedProgram = [&](const QString&, const QStringList& files) {
        startedFiles = files;
        return true;
    };
    window.m_pOptionsWindow->m_pExternalEditorEdits[0]->setText("/usr/bin/true");
    window.m_pOptionsWindow->applyClicked();
    // The host's hook set above receives the file list during this call, as the slot runs
    // directly.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "exportExposureSeries", Q_ARG(QString, m_files.path() + "/Export.tiff")));
    Exports::SeriesExportHost().startDetachedProgram = nullptr;
    const CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_EQ(startedFiles.size(), series->GetExposureCount());
    FIBITMAP* b = readBack(startedFiles[0]);
    ASSERT_NE(b, nullptr);
    // Four channels, because the weight of an exposure travels in the alpha channel beside its
    // picture.
    ASSERT_EQ(FreeImage_GetImageType(b), FIT_RGBA16);
    const CExposure* first = series->m_vecExposures[0];
    // The expected pixels come from the full image when the preview is scaled below 1, and from
    // the preview image otherwise.
    const bool full = MP_UI_GetPreviewScalingFactor() < 1.0f;
    const auto* picture = reinterpret_cast<const uint16_t*>(full ? first->m_pImage : first->m_pImagePrev);
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    const auto* top = reinterpret_cast<const FIRGBA16*>(FreeImage_GetScanLine(b, h - 1));
    for (int x = 0; x < w; x += 11) {
        EXPECT_EQ(top[x].red, picture[x * 3]);
        EXPECT_EQ(top[x].alpha, 65535); // the first exposure is opaque
    }
    FreeImage_Unload(b);
}

TEST_F(ExportsProgramTest, StackingDarkFramesWritesTheAverageAndLoadsIt)
{
    CExportAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    QStringList files;
    // The values are chosen so that the averages are no whole numbers, which shows how the result
    // is rounded.
    for (int v : {100, 101, 103}) {
        files << m_files.path() + QString("/dark%1.tiff").arg(v);
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, 40, 30);
        for (int y = 0; y < 30; ++y) {
            auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b, y));
            // Blue grows with the column, so a result shifted sideways is noticed. All rows are
            // the same, so the order of the rows plays no part in this test.
            for (int x = 0; x < 40; ++x)
                row[x] = {uint16_t(v * 100), uint16_t(v), uint16_t(v + x)};
        }
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, b, QFile::encodeName(files.last()).constData(), TIFF_NONE));
        FreeImage_Unload(b);
    }
    user.choice = QCoreApplication::translate("CExposureSeries", "Darkframes");
    user.fileName = m_files.path() + "/master";
    // The answers prepared above are used up inside this call: the kind of frames, the name of the
    // result and the question whether to load it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "loadAndStackImages", Q_ARG(QStringList, files),
                                          Q_ARG(bool, true)));
    FIBITMAP* b = readBack(m_files.path() + "/master.tiff");
    ASSERT_NE(b, nullptr);
    const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, 29));
    EXPECT_EQ(row[0].red, 10133);   // (10000 + 10100 + 10300) / 3
    EXPECT_EQ(row[0].green, 101);   // 304 / 3
    // Column 5 holds 105, 106 and 108 in the three files: 319 / 3 = 106.33, cut to 106.
    EXPECT_EQ(row[5].blue, 106);
    FreeImage_Unload(b);
    // The default name came from the first file and the frame count.
    ASSERT_FALSE(user.questions.isEmpty());
    EXPECT_EQ(user.questions.last(), QCoreApplication::translate("HDRMainWindow",
                                                                 "Wollen Sie das gestapelte Ergebnisbild einladen?"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    // The window started without a photo, so this path comes from the yes to the last question.
    EXPECT_EQ(window.m_pExposureSeries->m_pMaster->GetFilePath(), m_files.path() + "/master.tiff");
}

TEST_F(ExportsProgramTest, TheVersionCheckTellsOfANewVersionAndNeverBlocksTheStart)
{
    // The keys of the versions file begin with the translated name and edition.
    QTranslator translator;
    ASSERT_TRUE(translator.load("hdrkelvanis_en_GB", (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
    QCoreApplication::installTranslator(&translator);
    CLocalHttpServer server;
    // Written before a window is built, because the window's construction already starts the two
    // downloads.
    QSettings(m_home.userFolder() + "webserver.ini", QSettings::IniFormat)
        .setValue("ServerAddress", server.address());
    // %20 is how QSettings writes a space in an ini key. Build 2376 is one above the program's
    // 2375. The news line holds markup on purpose and is there for three locales.
    const QByteArray newer = "[General]\nTavrin%20Kelvanis%203_major=3\nTavrin%20Kelvanis%203_minor=21\n"
                             "Tavrin%20Kelvanis%203_build=2376\nTavrin%20Kelvanis%203_win_url=https://example.org/dl\n"
                             "Tavrin%20Kelvanis%203_en_GB=<img src=x onerror=alert(1)>Neues\n"
                             "Tavrin%20Kelvanis%203_de_DE=<img src=x onerror=alert(1)>Neues\n"
                             "Tavrin%20Kelvanis%203_fr_FR=<img src=x onerror=alert(1)>Neues\n";
    const QString stored = m_home.userFolder() + "versiondownload.ini";
    const QString welcomeIni = m_home.userFolder() + "welcome.ini";
    // The last three fields are what is expected: a question about a new version, a text for the
    // news, and a stored versions file that was replaced by the answer.
    struct Case {
        const char* name;
        CLocalHttpServer::EMode versions;
        QByteArray body;
        CLocalHttpServer::EMode welcome;
        bool message;
        bool news;
        bool fileRewritten;
    } cases[] = {
        {"new version", CLocalHttpServer::Body, newer, CLocalHttpServer::Body, true, true, true},
        {"same version", CLocalHttpServer::Body, "[General]\nTavrin%20Kelvanis%203_major=3\n"
                                                 "Tavrin%20Kelvanis%203_minor=21\nTavrin%20Kelvanis%203_build=2375\n",
         CLocalHttpServer::Body, false, false, true},
        {"404", CLocalHttpServer::NotFound, "", CLocalHttpServer::NotFound, false, false, false},
        {"cut short", CLocalHttpServer::CutShort, newer, CLocalHttpServer::CutShort, false, false, false},
        {"100 MB", CLocalHttpServer::Endless, "", CLocalHttpServer::Endless, false, false, false},
    };
    for (const Case& c : cases) {
        // What an earlier run stored: the same version, no news.
        {
            // The block closes the file, and so flushes it, before the window can read it.
            QFile f(stored);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[General]\nTavrin%20Kelvanis%203_build=1\n");
        }
        server.answer("/kelvanis/int/versions.ini", c.versions, c.body);
        server.answer("/kelvanis/int/welcome_tavrin_" + CProgramState::instance()->m_strLocale + ".html", c.welcome,
                      "<html>Willkommen " + QByteArray(c.name) + "</html>");
        CExportAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        // The window was built without waiting for the server: nothing has answered yet.
        EXPECT_FALSE(window.m_pVersionDownloader->finished()) << c.name;
        EXPECT_FALSE(window.m_pWelcomeDownloader->finished()) << c.name;
        // The answers count as arriving within two seconds however busy the machine is
        // (the late answer has its own test).
        window.m_dStartupDoneTicks = MP_GetTicks() + 1e15;
        // finished() also becomes true for an answer that failed, so the 404, the cut and the
        // oversized case end this wait as well.
        ASSERT_TRUE(waitUntil([&] { return window.m_pVersionDownloader->finished() &&
                                           window.m_pWelcomeDownloader->finished(); },
                              20000))
            << c.name;
        QApplication::processEvents();
        EXPECT_EQ(user.questions.size(), c.message ? 1 : 0) << c.name;
        // The build is shown with five digits, so 2376 appears as 02376.
        if (c.message && !user.questions.isEmpty())
            EXPECT_TRUE(user.questions[0].contains("Tavrin Kelvanis 3 V3.21.02376")) << c.name;
        EXPECT_EQ(!window.m_strNewsText.isEmpty(), c.news) << c.name;
        QFile f(stored);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // True when the content is no longer what the case put there, so a failed download has to
        // leave the stored file as it was.
        EXPECT_EQ(f.readAll() != "[General]\nTavrin%20Kelvanis%203_build=1\n", c.fileRewritten) << c.name;
        const QString hash = QSettings(welcomeIni, QSettings::IniFormat).value("Hash").toString();
        // The welcome.ini is kept from case to case, so after a failed answer it can still hold
        // the hash of an earlier one; only a served page is compared.
        if (c.welcome == CLocalHttpServer::Body)
            EXPECT_EQ(hash, WebCheck::welcomeHash("<html>Willkommen " + QString(c.name) + "</html>")) << c.name;
        if (c.news) {
            // The news is shown as text, never as markup.
            window.logoButton->click();
            // The first question was the one about the new version, the second is the news opened
            // by the logo button.
            ASSERT_EQ(user.questions.size(), 2);
            EXPECT_EQ(user.questions[1], "<img src=x onerror=alert(1)>Neues");
        }
    }
    // A server that never answers: the window is built at once and says nothing.
    server.answer("/kelvanis/int/versions.ini", CLocalHttpServer::Silent);
    server.answer("/kelvanis/int/welcome_tavrin_" + CProgramState::instance()->m_strLocale + ".html",
                  CLocalHttpServer::Silent);
    CExportAnswers user;
    {
        // This window is destroyed while its requests are still waiting for an answer.
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        EXPECT_FALSE(window.m_pVersionDownloader->finished());
        // The condition never holds, so this just lets events run for 300 ms in which a message
        // could appear.
        waitUntil([] { return false; }, 300);
        EXPECT_TRUE(user.questions.isEmpty());
    }
    // No server at all.
    QSettings(m_home.userFolder() + "webserver.ini", QSettings::IniFormat)
        .setValue("ServerAddress", "http://127.0.0.1:1/");
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    // A failed connection counts as finished too, and must not lead to a question.
    ASSERT_TRUE(waitUntil([&] { return window.m_pVersionDownloader->finished(); }, 20000));
    EXPECT_TRUE(user.questions.isEmpty());
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(ExportsProgramTest, AnAnswerAfterTwoSecondsIsNotStoredAndTheStoredFileCounts)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load("hdrkelvanis_en_GB", (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
    QCoreApplication::installTranslator(&translator);
    CLocalHttpServer server;
    QSettings(m_home.userFolder() + "webserver.ini", QSettings::IniFormat).setValue("ServerAddress", server.address());
    const QString welcomePath = "/kelvanis/int/welcome_tavrin_" + CProgramState::instance()->m_strLocale + ".html";
    server.answer(welcomePath, CLocalHttpServer::Body, "<html>Seite</html>");
    // The versions answer stays out, so the downloader does not evaluate anything by itself and
    // the test calls the evaluation directly below.
    server.answer("/kelvanis/int/versions.ini", CLocalHttpServer::Silent);
    // An earlier run stored a newer version.
    const QString stored = m_home.userFolder() + "versiondownload.ini";
    // Only the major number is stored; the missing minor and build numbers appear as zeros in the
    // message, V4.00.00000.
    const QByteArray earlier = "[General]\nTavrin%20Kelvanis%203_major=4\n";
    {
        QFile f(stored);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    CExportAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    // Waits for the welcome page alone, since the versions request gets no answer.
    ASSERT_TRUE(waitUntil([&] { return window.m_pWelcomeDownloader->finished(); }, 20000));
    const QString welcomeIni = m_home.userFolder() + "welcome.ini";
    EXPECT_EQ(QSettings(welcomeIni, QSettings::IniFormat).value("Hash").toString(),
              WebCheck::welcomeHash("<html>Seite</html>"));
    // Late: the versions answer is not written, the stored file is evaluated.
    window.m_dStartupDoneTicks = MP_GetTicks() - 1e12;
    window.getDownloadedVersionText();
    ASSERT_EQ(user.questions.size(), 1);
    EXPECT_TRUE(user.questions[0].contains("V4.00.00000"));
    QFile f(stored);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), earlier);
    // Late welcome page: skipped, unless the welcome window is set to show always.
    auto* always = window.m_pWelcomeWindow->findChild<QCheckBox*>();
    ASSERT_NE(always, nullptr);
    always->setChecked(false);
    // The hash is removed, so one found later can only have been written by the calls that follow.
    QSettings(welcomeIni, QSettings::IniFormat).remove("Hash");
    window.getDownloadedWelcomeText();
    EXPECT_FALSE(QSettings(welcomeIni, QSettings::IniFormat).contains("Hash"));
    // The same late page again, now with the box ticked: this time it is taken and its hash
    // stored.
    always->setChecked(true);
    window.getDownloadedWelcomeText();
    EXPECT_EQ(QSettings(welcomeIni, QSettings::IniFormat).value("Hash").toString(),
              WebCheck::welcomeHash("<html>Seite</html>"));
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(ExportsProgramTest, HomepageAndUpdatePageOpenTheTranslatedAddresses)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load("hdrkelvanis_de_DE", (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
    QCoreApplication::installTranslator(&translator);
    {
        // Stands before the window so that the handlers are in place for as long as the window
        // lives and no real browser is started.
        CUrlRecorder desktop;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.homepageAct->trigger();
        window.updatePageAct->trigger();
        window.logoButton->click(); // no news: the maker's site
        // One address per command and in the order of the three commands, which the indices below
        // rely on.
        ASSERT_EQ(desktop.urls.size(), 3);
        EXPECT_EQ(desktop.urls[0].toString(), "https://www.tavrin-kelvanis.example/de/");
        EXPECT_EQ(desktop.urls[1].toString(), "https://www.tavrin-kelvanis.example/update/de/");
        EXPECT_EQ(desktop.urls[2].toString(), window.getHomepageURL());
    }
    QCoreApplication::removeTranslator(&translator);
}

#include "exports_program_test.moc"
