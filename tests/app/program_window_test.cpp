// The main window as the program builds it, with the seams the program fills before
// start-up (the post-processing dock, the HDR-method dock, the RAW development
// window) and its working folder in the program folder: what a new user meets on
// the main road. A file that is no picture never costs the open one, the program's
// own files open again, everything given that does not open is named with its
// reason, the English program shows no German text, commands and shortcuts reach
// their slots whatever has focus, and the zoom field follows the picture.

#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "document/exposure.h"
#include "document/exposure_series.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/image_preview.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/preferences/options_window.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QLayout>
#include <QMessageBox>
#include <QTimer>
#include <QAbstractButton>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

class ProgramWindowTest : public ProgramWindowFixture {};

QString masterFile(const HDRMainWindow& window)
{
    const CExposureSeries* series = window.m_pExposureSeries;
    return series && series->m_pMaster ? series->m_pMaster->GetFilePath() : QString();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(ProgramWindowTest, TheProgramsSeamsBuildTheRealDocks)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    EXPECT_NE(qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget), nullptr);
    EXPECT_NE(window.m_pHDROperatorDock, nullptr);
    EXPECT_NE(window.m_pRAWDevelopmentWindow, nullptr);
    EXPECT_NE(qobject_cast<HDRImagePreview*>(window.m_pImagePreview), nullptr);
}

namespace {

SPPOperator sepiaEntry()
{
    SPPOperator e;
    e.strKernel = QStringLiteral("MP_calcPixelSepia");
    e.uiId = PP_KernelId(e.strKernel);
    SPPParameter amount;
    amount.eType = eSLIDER;
    amount.pfValues[0] = 0.6f;
    e.vParameters.append(amount);
    SPPParameter blend;
    blend.eType = eCOMBO;
    blend.pfValues[1] = 100.0f;
    e.vParameters.append(blend);
    SPPParameter geometry;
    geometry.eType = eGEO;
    e.vParameters.append(geometry);
    return e;
}

std::vector<uint16_t> chainResult()
{
    const QSize size = CPostProcessing::GetResultSize();
    const auto* p = reinterpret_cast<const uint16_t*>(CPostProcessing::GetResultBuffer());
    if (!p)
        return {};
    return std::vector<uint16_t>(p, p + size_t(size.width()) * size.height() * 3);
}

} // namespace

// File > Load single image with a file that cannot become a picture (a text renamed
// ".jpg", an empty file; through a message also a missing name, a folder, a link
// that leads nowhere): the open photo and its chain stay, the file is named with its
// reason.
TEST_F(ProgramWindowTest, AFileThatIsNoPictureNeverCostsTheOpenPhotoAndItsChain)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    CPostProcessing* chain = window.m_pCurrentPostProcessing;
    ASSERT_NE(chain, nullptr);
    chain->m_vOperators.append(sepiaEntry());
    chain->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();
    const std::vector<uint16_t> result = chainResult();
    ASSERT_FALSE(result.empty());
    const int operators = int(chain->m_vOperators.size());

    const QString text = dir.path() + QStringLiteral("/Notizen.jpg");
    writeBytes(text, "Einkaufsliste: Milch, Brot\n");
    const QString empty = dir.path() + QStringLiteral("/leer.jpg");
    writeBytes(empty, QByteArray());
    const QString folder = dir.path() + QStringLiteral("/Ordner.jpg");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString dangling = dir.path() + QStringLiteral("/Verweis.jpg");
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/weg.jpg"), dangling));
    const QString missing = dir.path() + QStringLiteral("/fehlt.jpg");
    struct Case {
        QString path;
        bool dialog; // chosen in File > Load single image; otherwise forwarded
        const char* reason;
    };
    const Case cases[] = {
        {text, true, "Datei ist kein Bild"},          {empty, true, "Datei ist kein Bild"},
        {text, false, "Datei ist kein Bild"},         {missing, false, "Datei nicht gefunden"},
        {folder, false, "Datei nicht lesbar"},        {dangling, false, "Datei nicht gefunden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.dialog ? " (dialog)" : " (message)"));
        const int errors = user.errorsShown;
        const int dialogs = user.dialogs;
        if (c.dialog) {
            user.fileName = c.path;
            window.loadImageAct->trigger();
            EXPECT_EQ(user.dialogs, dialogs + 1);
        } else {
            window.receiveMessage(c.path);
        }
        EXPECT_EQ(window.m_pExposureSeries, series);
        EXPECT_EQ(masterFile(window), photo);
        EXPECT_EQ(window.m_pCurrentPostProcessing, chain);
        EXPECT_EQ(int(chain->m_vOperators.size()), operators);
        EXPECT_TRUE(chainResult() == result) << "the shown result changed";
        EXPECT_TRUE(window.saveResultImageAct->isEnabled());
        EXPECT_EQ(window.m_listLoadRejected, QStringList{c.path + QStringLiteral(": ") + QLatin1String(c.reason)});
        EXPECT_GT(user.errorsShown, errors) << "the reason was shown";
    }
    // A picture chosen afterwards still replaces it.
    const QString other = writeCameraJpeg(dir.path() + QStringLiteral("/Katze.jpg"), "chelsea.png", 1);
    user.fileName = other;
    window.loadImageAct->trigger();
    EXPECT_EQ(masterFile(window), other);
    window.close();
}

// The program's own 16-bit JPEG 2000 result opens again from the command line and
// when a second start forwards it; whatever is given that the program does not
// open is named with the reason, and a picture under a name without an image
// suffix opens as the open dialog would open it.
TEST_F(ProgramWindowTest, TheProgramsOwnJp2OpensAndWhatDoesNotOpenIsNamed)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
    const QString jp2 = dir.path() + QStringLiteral("/Ergebnis eins.jp2");
    const QString jp2b = dir.path() + QStringLiteral("/Ergebnis zwei.jp2");
    CUserAnswers user;
    user.yes = false; // the preview-sized result is saved
    {
        HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
        window.saveResultImage(jp2);
        window.saveResultImage(jp2b);
        ASSERT_TRUE(window.m_strLastSaveError.isEmpty()) << window.m_strLastSaveError.toStdString();
        ASSERT_TRUE(QFileInfo::exists(jp2));
        // Forwarded by a second start, alone and in a list of two.
        window.receiveMessage(jp2);
        EXPECT_EQ(masterFile(window), jp2);
        window.receiveMessage(jp2b + QStringLiteral(" ") + jp2);
        EXPECT_EQ(masterFile(window), jp2b);
        EXPECT_TRUE(window.m_listLoadRejected.isEmpty());
        window.close();
    }
    // On the command line of the first start.
    HDRMainWindow window(-1, jp2, QStringLiteral("Debian"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    EXPECT_EQ(masterFile(window), jp2);
    FIBITMAP* saved = readBack(jp2);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(saved), FIT_RGB16);
    EXPECT_EQ(window.m_pExposureSeries->m_iWidth, int(FreeImage_GetWidth(saved)));
    EXPECT_EQ(window.m_pExposureSeries->m_iHeight, int(FreeImage_GetHeight(saved)));
    FreeImage_Unload(saved);

    const QString notes = dir.path() + QStringLiteral("/liesmich.txt");
    writeBytes(notes, "kein Bild\n");
    const QString folder = dir.path() + QStringLiteral("/Bilder");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString text;
        QString named;
        const char* reason;
    };
    const Case cases[] = {
        {notes, notes, "Datei ist kein Bild"},
        {dir.path() + QStringLiteral("/fehlt.xyz"), dir.path() + QStringLiteral("/fehlt.xyz"), "Datei nicht gefunden"},
        {folder, folder, "Datei nicht lesbar"},
        {dir.path() + QStringLiteral("/x.TAVRINPROJECT"), dir.path() + QStringLiteral("/x.TAVRINPROJECT"),
         "Datei nicht gefunden"},
        {dir.path() + QStringLiteral("/fehlt.lif"), dir.path() + QStringLiteral("/fehlt.lif"), "Datei nicht gefunden"},
        {QStringLiteral("--hilfe"), QStringLiteral("--hilfe"), "Datei nicht gefunden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const int errors = user.errorsShown;
        window.receiveMessage(c.text);
        EXPECT_EQ(masterFile(window), jp2) << "the open picture stays";
        EXPECT_EQ(window.m_listLoadRejected, QStringList{c.named + QStringLiteral(": ") + QString::fromUtf8(c.reason)});
        EXPECT_GT(user.errorsShown, errors) << "the user was told";
    }
    // After the last image of a list, the rest is one more name: checked and named.
    window.receiveMessage(photo + QStringLiteral(" ") + notes);
    EXPECT_EQ(masterFile(window), photo);
    EXPECT_EQ(window.m_listLoadRejected, QStringList{notes + QStringLiteral(": Datei ist kein Bild")});
    // A picture whose name has no image suffix opens.
    const QString unnamed = dir.path() + QStringLiteral("/Aufnahme");
    ASSERT_TRUE(QFile::copy((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png")), unnamed));
    window.receiveMessage(unnamed);
    EXPECT_EQ(masterFile(window), unnamed);
    EXPECT_EQ(user.dialogs, 0);
    window.close();
}

namespace {

// The English translation as the program installs it, noting every text of the
// program that it is asked for and does not hold. Left out: the toolkit's own texts
// (contexts of its classes), which come with the toolkit; blank texts, shown as they
// are; and the help texts of the operator catalogue ("tooltip " and a kernel name),
// which are not written yet in either language.
class CRecordingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        const QString text = QTranslator::translate(context, source, disambiguation, n);
        if (text.isEmpty() && source && context && !QString::fromUtf8(source).trimmed().isEmpty() &&
            !isToolkitContext(context) && !isOperatorHelp(context, source)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_missing.insert(QString::fromUtf8(context) + QStringLiteral(" / ") + QString::fromUtf8(source));
        }
        return text;
    }
    QStringList missing() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList list;
        for (const QString& m : m_missing)
            list << m;
        return list;
    }

private:
    static bool isToolkitContext(const char* context)
    {
        return context[0] == 'Q' && std::strcmp(context, "QListWidgetWithContextMenu") != 0;
    }
    static bool isOperatorHelp(const char* context, const char* source)
    {
        return std::strcmp(context, "PPOperators.xml") == 0 && std::strncmp(source, "tooltip MP_", 11) == 0;
    }
    mutable std::mutex m_mutex;
    mutable std::set<QString> m_missing;
};

// Notes every title a progress window shows.
class CTitleRecorder : public QObject {
public:
    QStringList titles;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            if (auto* window = qobject_cast<HDRProgressWindow*>(object))
                titles << window->windowTitle();
        return false;
    }
};

} // namespace

// The English program loads a picture, calculates it and its chain at preview and
// at full size, saves it and names a file it cannot open: every text it shows on
// the way has an English translation (the progress window titles and the series'
// messages among them).
TEST_F(ProgramWindowTest, TheEnglishProgramShowsNoTextWithoutAnEnglishTranslation)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/photo.jpg"), "motorcycle_left.png", 1, 2);
    CRecordingTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("hdrkelvanis_en_GB"), (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
    QCoreApplication::installTranslator(&english);
    CTitleRecorder titles;
    qApp->installEventFilter(&titles);
    {
        CUserAnswers user;
        HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
        window.show();
        ASSERT_EQ(masterFile(window), photo);
        CPostProcessing* chain = window.m_pCurrentPostProcessing;
        ASSERT_NE(chain, nullptr);
        chain->m_vOperators.append(sepiaEntry());
        chain->m_bNeedsRecalc = true;
        window.updateCurrentPostProcessing();
        user.yes = true; // recalculated at full size for the save
        window.saveResultImage(dir.path() + QStringLiteral("/result.tiff"));
        EXPECT_TRUE(window.m_strLastSaveError.isEmpty());
        window.receiveMessage(dir.path() + QStringLiteral("/missing.jpg"));
        EXPECT_EQ(window.m_listLoadRejected, QStringList{dir.path() + QStringLiteral("/missing.jpg: File not found")});
        window.Mirror();
        window.close();
    }
    qApp->removeEventFilter(&titles);
    QCoreApplication::removeTranslator(&english);
    const QStringList missing = english.missing();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts without an English translation:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    // The titles the progress windows showed: all English.
    ASSERT_FALSE(titles.titles.isEmpty());
    for (const QString& title : titles.titles) {
        EXPECT_TRUE(title.startsWith(QLatin1String("Progress"))) << title.toStdString();
        for (const char* german : {"laden", "Bild", "vorbereitung", "Ladevorgang", "speichern", "gespiegelt"})
            EXPECT_FALSE(title.contains(QLatin1String(german))) << title.toStdString();
    }
}

// Tools > Settings... stays disabled while the options window has no pages, so it
// never opens as an empty window; once its pages are laid out through their seam the
// command opens it.
TEST_F(ProgramWindowTest, SettingsStayDisabledUntilTheOptionsWindowHasItsPages)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
    CUserAnswers user;
    // Without the seam that lays out its pages the command stays disabled.
    const auto programPages = App::WindowSeams().optionsPages;
    App::WindowSeams().optionsPages = nullptr;
    {
        HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
        window.show();
        EXPECT_FALSE(window.propertiesAct->isEnabled());
        window.propertiesAct->trigger();
        window.properties(); // also when called directly
        EXPECT_FALSE(window.m_pOptionsWindow->isVisible());
        window.close();
    }
    // The program's own pages: the command opens the dialog.
    ASSERT_TRUE(programPages);
    App::WindowSeams().optionsPages = programPages;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    EXPECT_TRUE(window.propertiesAct->isEnabled());
    QSize shown;
    QTimer::singleShot(200, &window, [&] {
        shown = window.m_pOptionsWindow->isVisible() ? window.m_pOptionsWindow->size() : QSize();
        window.m_pOptionsWindow->reject();
    });
    window.propertiesAct->trigger();
    EXPECT_TRUE(shown.isValid());
    EXPECT_GT(shown.width(), 600);
    window.close();
}

// The program's shortcuts reach their commands while the post-processing dock's
// search field has the focus; the keys the field itself uses stay with it. Run on
// the offscreen platform and, by a test of its own, under Xvfb with the desktop's
// keyboard scheme, where a line edit takes Ctrl+E and Ctrl+U for itself.
TEST_F(ProgramWindowTest, ShortcutsWorkWhileTheDocksSearchFieldHasTheFocus)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->isVisible());
    // The search field is part of the expert mode; the dock opens in the finishing mode.
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    QLineEdit* search = dock->searchField();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->isVisible());
    search->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(search->hasFocus());

    // No key of the program is one the field takes for itself.
    std::vector<std::pair<QString, QKeySequence>> keys;
    for (QAction* action : window.findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            keys.emplace_back(action->text(), action->shortcut());
    for (QShortcut* shortcut : {window.zoomInShortcut, window.zoomOutShortcut, window.zoomActualSizeShortcut,
                                window.magnifierLockShortcut})
        if (shortcut)
            keys.emplace_back(shortcut->objectName(), shortcut->key());
    ASSERT_GE(keys.size(), 20u);
    for (const auto& [name, sequence] : keys) {
        const QKeyCombination combination = sequence[0];
        QKeyEvent override(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
        override.ignore();
        QCoreApplication::sendEvent(search, &override);
        EXPECT_FALSE(override.isAccepted()) << name.toStdString() << " " << sequence.toString().toStdString()
                                            << " is taken by the text field";
    }

    // Typing goes into the field, the save key to the save command.
    QTest::keyClicks(search, QStringLiteral("blur"));
    EXPECT_EQ(search->text(), QStringLiteral("blur"));
    const int dialogs = user.dialogs;
    QTest::keySequence(search, window.saveResultImageAct->shortcut());
    EXPECT_EQ(user.dialogs, dialogs + 1) << "the save dialog did not come";
    EXPECT_EQ(search->text(), QStringLiteral("blur"));
    // Select-all belongs to the field.
    search->setFocus();
    QTest::keySequence(search, QKeySequence::SelectAll);
    EXPECT_EQ(search->selectedText(), QStringLiteral("blur"));
    window.close();
}

// The zoom field shows the zoom of the picture that is open: after another picture
// of another size is opened, it shows that picture's fitted zoom.
TEST_F(ProgramWindowTest, TheZoomFieldFollowsTheNewPicture)
{
    QTemporaryDir dir;
    const QString small = writeCameraJpeg(dir.path() + QStringLiteral("/klein.jpg"), "chelsea.png", 1);
    const QString large = writeCameraJpeg(dir.path() + QStringLiteral("/gross.jpg"), "astronaut.png", 1, 3);
    CUserAnswers user;
    HDRMainWindow window(-1, small, QStringLiteral("Debian"));
    window.resize(1400, 900);
    window.show();
    QCoreApplication::processEvents();
    auto* view = qobject_cast<HDRImagePreview*>(window.m_pImagePreview);
    ASSERT_NE(view, nullptr);
    QSpinBox* field = view->m_pZoomSlider->spinBox();
    ASSERT_NE(field, nullptr);
    auto fitted = [&] {
        const QSize area = view->m_pScrollArea->size();
        return GUI::FitZoomValue(area.width(), area.height(), view->m_iImageWidth, view->m_iImageHeight);
    };
    QCoreApplication::processEvents();
    const int first = view->zoomValue();
    EXPECT_EQ(first, fitted());
    EXPECT_EQ(field->text(), QString::number(first));

    // The user types a zoom of their own into the field.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("200"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(view->zoomValue(), 200);
    EXPECT_EQ(field->text(), QStringLiteral("200"));

    user.fileName = large;
    window.loadImageAct->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(masterFile(window), large);
    const int second = view->zoomValue();
    EXPECT_NE(second, first);
    EXPECT_EQ(second, fitted());
    EXPECT_EQ(field->value(), second);
    EXPECT_EQ(field->text(), QString::number(second));

    // And to a wide one, forwarded this time.
    const QString wide = writeCameraJpeg(dir.path() + QStringLiteral("/breit.jpg"), "motorcycle_left.png", 1, 3);
    window.receiveMessage(wide);
    QCoreApplication::processEvents();
    ASSERT_EQ(masterFile(window), wide);
    EXPECT_EQ(view->zoomValue(), fitted());
    EXPECT_EQ(field->text(), QString::number(view->zoomValue()));
    window.close();
}

// Closing the program tears the window down: its own part goes first, then the
// docks are hidden and every child is deleted. By then no child's signal may reach
// a slot of the window: a dock's visibilityChanged would run one on a window that is
// only a QWidget any more.
TEST_F(ProgramWindowTest, NoChildReachesTheWindowOnceItsOwnPartIsGone)
{
    auto* window = new HDRMainWindow(-1, QString(), QStringLiteral("Debian"));
    window->resize(1400, 900);
    window->show();
    window->showWorkflowDocks(4);
    QCoreApplication::processEvents();
    const QList<QDockWidget*> docks = window->findChildren<QDockWidget*>();
    int visibleDocks = 0;
    for (QDockWidget* dock : docks)
        visibleDocks += dock->isVisible() ? 1 : 0;
    ASSERT_GT(visibleDocks, 0);

    // Asked from inside the teardown: is the object still connected to the window
    // (answered by taking the connections away)? Only once the window's own part is
    // gone, which a cast to the window's class tells.
    QObject* const asObject = window;
    QStringList stillConnected;
    int hidden = 0;
    auto probe = [&](QObject* child, const char* when) {
        if (qobject_cast<HDRMainWindow*>(asObject))
            return;
        if (QObject::disconnect(child, nullptr, asObject, nullptr))
            stillConnected << QStringLiteral("%1 %2 (%3)")
                                  .arg(QLatin1String(child->metaObject()->className()), child->objectName(),
                                       QLatin1String(when));
    };
    for (QDockWidget* dock : docks)
        QObject::connect(dock, &QDockWidget::visibilityChanged, dock, [&, dock](bool visible) {
            if (!visible && !qobject_cast<HDRMainWindow*>(asObject))
                ++hidden;
            probe(dock, "hidden");
        });
    for (QObject* child : window->findChildren<QObject*>())
        QObject::connect(child, &QObject::destroyed, [&, child] { probe(child, "deleted"); });

    delete window;
    EXPECT_GT(hidden, 0) << "no dock was hidden while the window was torn down";
    EXPECT_TRUE(stillConnected.isEmpty()) << stillConnected.join(QStringLiteral("; ")).toStdString();
}

namespace {

// What the process writes to its standard error while it is open, read back at
// the end.
class CStandardErrorCapture {
public:
    explicit CStandardErrorCapture(const QString& path) : m_strPath(path)
    {
        std::fflush(stderr);
        m_iFile = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        m_iSaved = ::dup(STDERR_FILENO);
        if (m_iFile >= 0 && m_iSaved >= 0)
            ::dup2(m_iFile, STDERR_FILENO);
    }
    ~CStandardErrorCapture() { release(); }
    QByteArray release()
    {
        if (m_iSaved >= 0) {
            std::fflush(stderr);
            ::dup2(m_iSaved, STDERR_FILENO);
            ::close(m_iSaved);
            m_iSaved = -1;
        }
        if (m_iFile >= 0) {
            ::close(m_iFile);
            m_iFile = -1;
        }
        QFile f(m_strPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(not captured)");
    }

private:
    QString m_strPath;
    int m_iFile = -1;
    int m_iSaved = -1;
};

} // namespace

// A photo's EXIF tags reach the TIFF writer with the result; saving it as any of the
// TIFF formats says nothing on the standard error.
TEST_F(ProgramWindowTest, SavingACameraPhotoAsTiffWritesNothingToStandardError)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    CUserAnswers user;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    ASSERT_EQ(masterFile(window), photo);
    // The 32-bit TIFF is written under ".tif".
    for (const auto& [name, written] : {std::pair{"Ergebnis8.tif", "Ergebnis8.tif"},
                                        std::pair{"Ergebnis16.tiff", "Ergebnis16.tiff"},
                                        std::pair{"Ergebnis32.tif32", "Ergebnis32.tif"}}) {
        SCOPED_TRACE(name);
        const QString result = dir.path() + QLatin1Char('/') + QLatin1String(written);
        CStandardErrorCapture capture(dir.path() + QStringLiteral("/stderr.txt"));
        window.saveResultImage(dir.path() + QLatin1Char('/') + QLatin1String(name));
        const QByteArray said = capture.release();
        EXPECT_TRUE(window.m_strLastSaveError.isEmpty()) << window.m_strLastSaveError.toStdString();
        EXPECT_GT(QFileInfo(result).size(), 0);
        EXPECT_TRUE(said.isEmpty()) << said.count('\n') << " lines, the first: "
                                    << said.left(said.indexOf('\n')).toStdString();
    }
    window.close();
}

// The English save question of a new project: the box is as wide as its question,
// which stands on one line.
TEST_F(ProgramWindowTest, TheEnglishSaveQuestionStandsOnOneLine)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/photo.jpg"), "coffee.png", 1);
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("hdrkelvanis_en_GB"),
                             QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
    QCoreApplication::installTranslator(&english);
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    ASSERT_EQ(masterFile(window), photo);
    ASSERT_TRUE(window.saveProjectAct->isEnabled());
    QString question;
    int lineSpacing = 0, labelHeight = 0, labelWidth = 0, textWidth = 0;
    bool answered = false;
    int ticks = 0;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("saveProjectQuestion") || !box->isVisible())
            return;
        // A few turns of the event loop: the box is laid out at the size it shows.
        if (++ticks % 4 != 0)
            return;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            question = label->text();
            lineSpacing = label->fontMetrics().lineSpacing();
            labelHeight = label->contentsRect().height();
            labelWidth = label->contentsRect().width();
            textWidth = label->fontMetrics().horizontalAdvance(question);
        }
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QLatin1String("No")) {
                answered = true;
                button->click();
            }
    });
    look.start();
    MP_UI_SetSavePrompt(1);
    window.newProjectAct->trigger();
    MP_UI_SetSavePrompt(0);
    look.stop();
    QCoreApplication::removeTranslator(&english);
    EXPECT_TRUE(answered);
    EXPECT_EQ(window.m_pExposureSeries, nullptr);
    EXPECT_EQ(question, QStringLiteral("The project has not been saved. Save it?"));
    EXPECT_GE(labelWidth, textWidth);
    EXPECT_LT(labelHeight, 2 * lineSpacing) << "the question takes " << labelHeight << " pixels, a line "
                                            << lineSpacing;
    window.close();
}
