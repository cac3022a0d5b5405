// Projects through the program as start-up builds it (the HDR-method dock, the
// post-processing dock, the timeline and the preview registered as the program
// registers them): a project written here is opened in a second process and gives
// back its settings and its picture; the save question is asked where a project
// would be dropped, and a question before a save-as replaces one; a save killed
// half-way or cut off by a full disk keeps the last project; the window layout
// survives a restart; undo points are written, listed, loaded, deleted and carried
// inside a project.

#include "app/program_seams.h"
#include "tests/app/main_road.h"
#include "tests/app/program_run.h"

#include "document/exposure_series.h"
#include "document/project_file.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/kit/exposure_label.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/timeline/timeline_dock.h"
#include "gui/tools/stencil_painter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <QScreen>
#include <QToolButton>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

QString photoPath(const char* name) { return QString(TK_SAMPLE_PHOTOS) + QStringLiteral("/") + name; }

// Every test builds the window as the program does, with the save question asked.
class ProjectCommands : public ProgramFolderRoadTest {
protected:
    void SetUp() override
    {
        ProgramFolderRoadTest::SetUp();
        MP_UI_SetRawDevelopment(0);
        MP_UI_SetSavePrompt(1);
        MP_UI_SetCompression(1);
        MP_UI_SetUndoSave(1);
    }
};

HDROperatorDockWidget* hdrDock(HDRMainWindow& w) { return qobject_cast<HDROperatorDockWidget*>(w.m_pHDROperatorDock); }
HDRPostProcessingDockWidget* ppDock(HDRMainWindow& w)
{
    return qobject_cast<HDRPostProcessingDockWidget*>(w.m_pPostProcessingDockWidget);
}
HDRTimelineDockWidget* timeline(HDRMainWindow& w) { return qobject_cast<HDRTimelineDockWidget*>(w.m_pTimelineDock); }

std::vector<uint16_t> shownPicture(HDRMainWindow& w, int* width = nullptr, int* height = nullptr)
{
    int x = 0, y = 0;
    const RGB48* p = w.getDisplayImageBuffer(x, y);
    if (width)
        *width = x;
    if (height)
        *height = y;
    if (!p)
        return {};
    const auto* s = reinterpret_cast<const uint16_t*>(p);
    return std::vector<uint16_t>(s, s + size_t(x) * y * 3);
}

std::vector<uint16_t> exposurePicture(HDRMainWindow& w)
{
    const CExposure* e = w.m_pExposureSeries ? w.m_pExposureSeries->m_pMaster : nullptr;
    if (!e || !e->m_pImage)
        return {};
    const auto* s = reinterpret_cast<const uint16_t*>(e->m_pImage);
    return std::vector<uint16_t>(s, s + size_t(e->m_iWidth) * e->m_iHeight * 3);
}

int largestDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 65536;
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

void writeRaw(const QString& path, const std::vector<uint16_t>& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(data.data()), qint64(data.size() * 2));
}

std::vector<uint16_t> readRaw(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    std::vector<uint16_t> data(size_t(bytes.size() / 2));
    std::memcpy(data.data(), bytes.constData(), data.size() * 2);
    return data;
}

// The settings a project carries that the test changes, as text. withMethodRow:
// the HDR method's list row, which reading a project sets from the stored preset
// when that preset is not the one the dock shows (so it is compared only where the
// dock started from the same preset).
QString settingsText(HDRMainWindow& w, bool withMethodRow = true)
{
    HDROperatorDockWidget* hdr = hdrDock(w);
    HDRPostProcessingDockWidget* pp = ppDock(w);
    QStringList parts;
    parts << QString::number(hdr->m_pSigmoidSlider->getValueRelative(), 'f', 5)
          << (withMethodRow ? QString::number(hdr->m_pOperatorList->currentRow()) : QString())
          << QString::number(hdr->m_pDeGhostGroupBox->isChecked())
          << QString::number(hdr->m_pDeGhostLocalComboBox->currentIndex())
          << QString::number(hdr->m_pDeGhostSlider->getValueRelative(), 'f', 5);
    for (int i = 1; i <= 7; ++i)
        parts << QString::number(pp->filterButton(i)->isChecked());
    parts << QString::number(pp->radiusDisplayButton()->isChecked()) << QString::number(MP_UI_GetFilmTypPrePost());
    return parts.join(QLatin1Char(','));
}

// Changes what the project carries: the HDR method's dynamics, de-ghosting and the
// dock's filter and radius switches; the merge runs again.
void changeSettings(HDRMainWindow& w, float sigmoid)
{
    HDROperatorDockWidget* hdr = hdrDock(w);
    hdr->m_pSigmoidSlider->setValueRelative(sigmoid);
    hdr->m_pDeGhostGroupBox->setChecked(true);
    hdr->m_pDeGhostLocalComboBox->setCurrentIndex(1);
    hdr->m_pDeGhostSlider->setValueRelative(0.7f);
    HDRPostProcessingDockWidget* pp = ppDock(w);
    if (pp->filterButton(2)->isChecked())
        pp->filterButton(2)->click();
    if (!pp->radiusDisplayButton()->isChecked())
        pp->radiusDisplayButton()->click();
    w.operatorUpdatedForced();
}

HDRPresetsDockWidget* presets(HDRMainWindow& w) { return qobject_cast<HDRPresetsDockWidget*>(w.m_pPresetsDockWidget); }

// The chain the project carries: the preset tile the user chose, with the first
// slider of each of its five entries moved to a value that has a fourth decimal.
// Returns the tile's index and, one line per entry, the kernel and the values.
int chooseAndEditFiveEntryChain(HDRMainWindow& w, QStringList& lines)
{
    HDRPresetsDockWidget* dock = presets(w);
    for (int i = 0; i < dock->presetCount(); ++i) {
        CPostProcessing* chain = dock->getPreset(i)->m_pPostProcessing;
        if (chain->m_vOperators.size() != 5)
            continue;
        QTest::mouseClick(dock->getPreset(i)->m_pPreviewLabel, Qt::LeftButton);
        if (w.m_pCurrentPostProcessing != chain)
            return -1;
        for (int e = 0; e < 5; ++e) {
            SPPOperator& entry = chain->m_vOperators[e];
            QStringList values;
            for (int k = 0; k < entry.vParameters.size(); ++k) {
                SPPParameter& p = entry.vParameters[k];
                if (p.eType == eSLIDER && values.isEmpty()) {
                    p.pfValues[0] = p.pfValues[0] * 0.9f + 0.0123f + 0.01f * float(e);
                    values << QString::number(p.pfValues[0], 'g', 9);
                }
            }
            lines << entry.strKernel + QLatin1Char(':') + values.join(QLatin1Char(','));
        }
        chain->m_bNeedsRecalc = true;
        w.updateCurrentPostProcessing();
        return i;
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------- round trip

TEST_F(ProjectCommands, ARoundTripInANewProcessGivesBackTheSettingsAndThePicture)
{
    QTemporaryDir dir;
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("astronaut.png"), true);
    ASSERT_TRUE(window.m_pExposureSeries);
    changeSettings(window, 0.3f);
    window.postProcessing();
    QStringList chainLines;
    const int tile = chooseAndEditFiveEntryChain(window, chainLines);
    ASSERT_GE(tile, 0) << "no factory preset of five entries";
    EXPECT_TRUE(presets(window)->getPreset(tile)->isResetEnabled());
    chainLines.prepend(QString::number(tile));
    WriteText(dir.path() + "/chain.txt", chainLines.join(QLatin1Char('\n')).toUtf8());
    user.fileName = dir.path() + QStringLiteral("/round trip ä");
    window.saveProjectAsAct->trigger();
    const QString project = dir.path() + QStringLiteral("/round trip ä.tavrinProject");
    ASSERT_TRUE(QFile::exists(project));
    EXPECT_EQ(window.m_strProjectPath, project);
    EXPECT_FALSE(window.saveProjectAct->isEnabled());
    EXPECT_EQ(user.errorsShown, 0);

    QSettings ini(project, QSettings::IniFormat);
    EXPECT_EQ(ini.value("Version").toInt(), 200);
    EXPECT_EQ(ini.value("SaveMode").toInt(), 8);
    EXPECT_TRUE(ini.value("PostProcessing").toBool());
    EXPECT_EQ(ini.value("ExposureSeries/Size").toInt(), 1);
    EXPECT_EQ(ini.value("Exposure0000/FilePath").toString(), photoPath("astronaut.png"));
    EXPECT_TRUE(ini.contains("OperatorDock/Sigmoid"));
    EXPECT_TRUE(ini.contains("PostProcessingDock/GeometryButton"));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/round trip ä.tavrindata/CMap0000.dat")));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/round trip ä.tavrindata/MWMap0000.dat")));

    WriteText(dir.path() + "/settings.txt", settingsText(window).toUtf8());
    writeRaw(dir.path() + "/shown.raw", shownPicture(window));
    writeRaw(dir.path() + "/exposure.raw", exposurePicture(window));

    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TK_ROUNDTRIP", dir.path());
    reader.setProcessEnvironment(env);
    reader.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ProjectCommands.RoundTripReaderInItsOwnProcess")});
    ASSERT_TRUE(reader.waitForFinished(tk_tests::Paced(120000)));
    const QString output = QString::fromLocal8Bit(reader.readAllStandardOutput());
    EXPECT_EQ(reader.exitCode(), 0) << output.right(4000).toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.right(4000).toStdString();
    const QRegularExpressionMatch m = QRegularExpression("largest differences: exposure (\\d+), shown (\\d+)").match(output);
    ASSERT_TRUE(m.hasMatch());
    std::printf("Round trip through the side files: largest difference exposure %s, shown picture %s (of 65535)\n",
                m.captured(1).toLatin1().constData(), m.captured(2).toLatin1().constData());
}

TEST_F(ProjectCommands, RoundTripReaderInItsOwnProcess)
{
    const QString dir = qEnvironmentVariable("TK_ROUNDTRIP");
    if (dir.isEmpty())
        GTEST_SKIP() << "the second process of the round trip";
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.openProject(dir + QStringLiteral("/round trip ä.tavrinProject"));
    ASSERT_TRUE(window.m_pExposureSeries);
    EXPECT_EQ(window.m_pExposureSeries->GetExposureCount(), 1);
    EXPECT_EQ(user.errorsShown, 0);
    EXPECT_EQ(window.m_strProjectPath, dir + QStringLiteral("/round trip ä.tavrinProject"));
    EXPECT_FALSE(window.saveProjectAct->isEnabled());
    EXPECT_TRUE(window.isPostProcessingStage());
    EXPECT_EQ(settingsText(window), ReadText(dir + "/settings.txt"));

    // The chain comes back through the presets dock, to the three decimals a preset
    // file keeps, and is the one the picture shows once the dock has refreshed.
    const QStringList chainLines = ReadText(dir + "/chain.txt").split(QLatin1Char('\n'));
    ASSERT_EQ(chainLines.size(), 6);
    HDRPresetGroupBox* tile = presets(window)->getPreset(chainLines[0].toInt());
    CPostProcessing* chain = tile->m_pPostProcessing;
    EXPECT_TRUE(tile->isResetEnabled());
    ASSERT_EQ(chain->m_vOperators.size(), 5);
    for (int e = 0; e < 5; ++e) {
        const SPPOperator& entry = chain->m_vOperators[e];
        const QStringList parts = chainLines[e + 1].split(QLatin1Char(':'));
        EXPECT_EQ(entry.strKernel, parts[0]);
        const QStringList values = parts[1].split(QLatin1Char(','), Qt::SkipEmptyParts);
        int v = 0;
        for (int k = 0; k < entry.vParameters.size() && v < values.size(); ++k)
            if (entry.vParameters[k].eType == eSLIDER) {
                const float stored = values[v++].toFloat();
                // A preset file keeps a value x 1000, truncated toward zero.
                EXPECT_NEAR(entry.vParameters[k].pfValues[0], std::trunc(double(stored) * 1000.0) / 1000.0, 1e-5)
                    << entry.strKernel.toStdString();
            }
        EXPECT_EQ(v, values.size());
    }
    QElapsedTimer clock;
    clock.start();
    while (window.m_pCurrentPostProcessing != chain && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(window.m_pCurrentPostProcessing, chain);

    const int exposure = largestDifference(exposurePicture(window), readRaw(dir + "/exposure.raw"));
    const int shown = largestDifference(shownPicture(window), readRaw(dir + "/shown.raw"));
    std::printf("largest differences: exposure %d, shown %d\n", exposure, shown);
    std::fflush(stdout);
    // The side file's transform keeps the picture to a few steps of 16 bits.
    EXPECT_LT(exposure, 4096);
    EXPECT_LT(shown, 4096);
}

// ---------------------------------------------------------------- the example projects

// The picture each example showed when it was written (a 16-bit PNG).
std::vector<uint16_t> referencePicture(int number, int& width, int& height)
{
    const QByteArray path = QFile::encodeName((QString::fromUtf8(TK_EXAMPLE_REFERENCES) + QStringLiteral("/%1.png")).arg(number));
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, path.constData(), PNG_IGNOREGAMMA);
    if (!bitmap)
        return {};
    width = int(FreeImage_GetWidth(bitmap));
    height = int(FreeImage_GetHeight(bitmap));
    std::vector<uint16_t> data(size_t(width) * height * 3);
    if (FreeImage_GetImageType(bitmap) == FIT_RGB16)
        for (int y = 0; y < height; ++y)
            std::memcpy(data.data() + size_t(y) * width * 3, FreeImage_GetScanLine(bitmap, height - 1 - y),
                        size_t(width) * 6);
    else
        data.clear();
    FreeImage_Unload(bitmap);
    return data;
}

TEST_F(ProjectCommands, EachExampleOpensToThePictureItWasSavedWith)
{
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    const struct {
        QAction* action;
        const char* kernel; // an entry of the example's chain
    } examples[] = {{window.example1Act, "MP_calcPixelTMmeanlin"},
                    {window.example2Act, "MP_calcPixelLocalContrast"},
                    {window.example3Act, "MP_calcPixelGreyscale"}};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(QFile::exists(window.exampleProjectPath(n))) << window.exampleProjectPath(n).toStdString();
        examples[n - 1].action->trigger();
        ASSERT_TRUE(window.m_pExposureSeries);
        EXPECT_TRUE(window.m_bExampleProject);
        EXPECT_EQ(window.m_pExposureSeries->m_pMaster->m_iWidth,
                  QSettings(window.exampleProjectPath(n), QSettings::IniFormat).value("ExposureSeries/Width").toInt());
        QElapsedTimer clock;
        clock.start();
        auto* dock = qobject_cast<HDRPresetsDockWidget*>(window.m_pPresetsDockWidget);
        // The example's edited preset comes back and is applied by the dock's refresh.
        auto editedTileShown = [&] {
            for (int i = 0; dock && i < dock->presetCount(); ++i)
                if (dock->getPreset(i)->isResetEnabled() &&
                    window.m_pCurrentPostProcessing == dock->getPreset(i)->m_pPostProcessing)
                    return true;
            return false;
        };
        while (clock.elapsed() < 20000 && !editedTileShown())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(editedTileShown());
        ASSERT_TRUE(window.m_pCurrentPostProcessing);
        const auto& entries = window.m_pCurrentPostProcessing->m_vOperators;
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const SPPOperator& e) {
            return e.strKernel == QLatin1String(examples[n - 1].kernel);
        }));
        int width = 0, height = 0, shownWidth = 0, shownHeight = 0;
        const std::vector<uint16_t> reference = referencePicture(n, width, height);
        const std::vector<uint16_t> shown = shownPicture(window, &shownWidth, &shownHeight);
        ASSERT_FALSE(reference.empty());
        EXPECT_EQ(shownWidth, width);
        EXPECT_EQ(shownHeight, height);
        const int difference = largestDifference(shown, reference);
        std::printf("Example %d: largest difference from the picture it was saved with %d of 65535\n", n,
                    difference);
        // The side files keep the photo to a few steps of 16 bits (see the round trip).
        EXPECT_LT(difference, 4096);
    }
}

// ---------------------------------------------------------------- the save question

TEST_F(ProjectCommands, EveryCommandThatDropsAProjectAsksFirstAndTheAnswerDecides)
{
    QTemporaryDir dir;
    struct Case {
        const char* command;
        const char* answer;
        bool seriesStays;   // the loaded project is kept
        bool saved;         // a project file was written
    };
    const Case cases[] = {
        {"new", "Abbrechen", true, false}, {"new", "Nein", false, false},  {"new", "Ja", false, true},
        {"image", "Abbrechen", true, false}, {"image", "Nein", true, false}, {"image", "Ja", true, true},
        {"open", "Abbrechen", true, false}, {"open", "Nein", false, false}, {"close", "Abbrechen", true, false},
        {"close", "Nein", true, false},     {"close", "Ja", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.answer);
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.loadImage(photoPath("astronaut.png"), true);
        ASSERT_TRUE(window.m_pExposureSeries);
        EXPECT_TRUE(window.saveProjectAct->isEnabled()) << "a loaded picture is an unsaved project";
        CExposureSeries* before = window.m_pExposureSeries;
        user.saveAnswer = QString::fromUtf8(c.answer);
        const QString target = dir.path() + QStringLiteral("/p%1").arg(n++);
        user.fileName = target;
        bool closed = false;
        if (!std::strcmp(c.command, "new"))
            window.newProjectAct->trigger();
        else if (!std::strcmp(c.command, "image"))
            window.loadImage(photoPath("coffee.png"), true);
        else if (!std::strcmp(c.command, "open"))
            window.openProject(dir.path() + QStringLiteral("/none.tavrinProject"));
        else
            closed = window.close();
        EXPECT_EQ(user.saveQuestions, 1);
        EXPECT_EQ(QFile::exists(target + QStringLiteral(".tavrinProject")), c.saved);
        if (!std::strcmp(c.command, "close")) {
            EXPECT_EQ(closed, std::strcmp(c.answer, "Abbrechen") != 0);
        } else if (c.seriesStays) {
            // The image command replaces the series after the question; the others keep it.
            if (!std::strcmp(c.command, "image") && std::strcmp(c.answer, "Abbrechen") != 0)
                EXPECT_NE(window.m_pExposureSeries, nullptr);
            else
                EXPECT_EQ(window.m_pExposureSeries, before);
        } else {
            EXPECT_EQ(window.m_pExposureSeries, nullptr);
        }
    }
    // Without changes, or with the prompt switch off, nothing is asked.
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("astronaut.png"), true);
    window.saveProjectAct->setEnabled(false);
    EXPECT_TRUE(window.newProject());
    window.loadImage(photoPath("astronaut.png"), true);
    MP_UI_SetSavePrompt(0);
    EXPECT_TRUE(window.newProject());
    EXPECT_EQ(user.saveQuestions, 0);
}

TEST_F(ProjectCommands, SaveAsAppendsTheExtensionOnceAndExampleProjectsAreNeverWrittenOver)
{
    QTemporaryDir dir;
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("chelsea.png"), true);
    const struct {
        const char* typed;
        const char* written;
    } names[] = {{"a", "a.tavrinProject"}, {"b.tavrinProject", "b.tavrinProject"},
                 {"c.TAVRINPROJECT", "c.TAVRINPROJECT.tavrinProject"}};
    for (const auto& name : names) {
        user.fileName = dir.path() + "/" + name.typed;
        window.saveProjectAs();
        EXPECT_TRUE(QFile::exists(dir.path() + "/" + name.written)) << name.written;
    }
    // A save with a path writes at once, without a dialog.
    const int dialogs = user.dialogs;
    window.operatorUpdatedForced();
    window.saveProject();
    EXPECT_EQ(user.dialogs, dialogs);

    // An example project opened over a changed one: the question first, then the
    // example, which refuses to be saved and is never offered for saving.
    const QString example = dir.path() + "/examples";
    QDir().mkpath(example + "/tavrin");
    QFile::copy(dir.path() + "/a.tavrinProject", example + "/tavrin/2.tavrinProject");
    Document::CopyDir(dir.path() + "/a.tavrindata", example + "/tavrin/2.tavrindata", true);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    window.operatorUpdatedForced();
    user.saveAnswer = QStringLiteral("Nein");
    window.example2Act->trigger();
    QDir::setCurrent(previous);
    ASSERT_TRUE(window.m_pExposureSeries);
    EXPECT_EQ(user.saveQuestions, 1);
    EXPECT_TRUE(window.m_bExampleProject);
    const QByteArray before = ReadText(example + "/tavrin/2.tavrinProject").toUtf8();
    window.operatorUpdatedForced();
    const int questions = user.questions;
    window.saveProject();
    EXPECT_EQ(user.questions, questions + 1) << user.lastQuestion.toStdString();
    EXPECT_EQ(user.lastQuestion, QStringLiteral("Beispielprojekte können nicht überschrieben werden."));
    EXPECT_EQ(ReadText(example + "/tavrin/2.tavrinProject").toUtf8(), before);
    EXPECT_TRUE(window.newProject());
    EXPECT_EQ(user.saveQuestions, 1) << "an example is not offered for saving";
}

// ---------------------------------------------------------------- replacing a project

namespace {

// A save-as answered as the user does: at the dialog's first showing the name is
// typed (none: the proposed name is accepted as it stands) and accepted; a question
// is read and answered with the button that reads answer; the dialog showing again
// after that is cancelled.
class CSaveAsUser : public QObject {
public:
    CSaveAsUser(const char* typed, const char* answer) : m_typed(QString::fromUtf8(typed)), m_answer(answer)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start();
    }
    int dialogs = 0;
    QString folder;   // where the dialog opened
    QString proposed; // the name it offered
    QStringList questions;

private:
    void step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QStringList buttons;
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text().remove(QLatin1Char('&'));
                if (buttons.last() == m_answer)
                    chosen = button;
            }
            buttons.sort();
            questions << box->text() + QStringLiteral(" [") + buttons.join(QLatin1Char(' ')) + QLatin1Char(']');
            m_bAnswered = true;
            if (chosen)
                chosen->click();
            else
                box->done(0);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        if (dialogs == 0) {
            ++dialogs;
            folder = dialog->directory().absolutePath();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposed = edit ? edit->text() : QString();
            if (!m_typed.isEmpty() && edit)
                edit->setText(m_typed);
            // Queued: the dialog's own question runs in an event loop of its own,
            // where this timer has to answer it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (m_bAnswered) {
            ++dialogs;
            dialog->reject();
        }
    }
    QString m_typed;
    QString m_answer;
    bool m_bAnswered = false;
    QTimer m_timer;
};

} // namespace

// Save-as never replaces a project without asking, whatever name names it: typed
// without the extension, the proposed name, a name with a dot of its own, the name
// with the extension. The question reads the same in every case, in German as the
// program runs in German: Ja replaces the project with a whole one, Nein brings the
// dialog back and its Abbrechen leaves every file, the project's path and the title
// as they were. A new name is saved without a question.
TEST_F(ProjectCommands, SaveAsAsksBeforeItReplacesAProjectUnderEveryNameThatNamesIt)
{
    // The program's German and Qt's, installed as start-up installs them.
    CProgramState* state = CProgramState::instance();
    state->loadTranslation(QStringLiteral("de_DE"),
                           QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"));
    QCoreApplication::installTranslator(&state->m_qtTranslator);
    QCoreApplication::installTranslator(&state->m_translator);
    struct SRemoveTranslators {
        ~SRemoveTranslators()
        {
            QCoreApplication::removeTranslator(&CProgramState::instance()->m_qtTranslator);
            QCoreApplication::removeTranslator(&CProgramState::instance()->m_translator);
            CProgramState::release();
        }
    } removeTranslators;

    const struct {
        const char* row;
        const char* existing; // the project in the folder beforehand; none: a new name
        const char* typed;    // none: the proposed name ("chelsea") is accepted
        const char* written;
    } rows[] = {
        {"the name typed without the extension", "foo", "foo", "foo.tavrinProject"},
        {"the proposed name accepted", "chelsea", nullptr, "chelsea.tavrinProject"},
        {"a name with a dot of its own", "foo.v2", "foo.v2", "foo.v2.tavrinProject"},
        {"the name typed with the extension", "foo", "foo.tavrinProject", "foo.tavrinProject"},
        {"a new name", nullptr, "neu", "neu.tavrinProject"},
    };
    for (const auto& row : rows) {
        for (const char* answer : {"Ja", "Nein"}) {
            if (!row.existing && !std::strcmp(answer, "Nein"))
                continue;
            SCOPED_TRACE(std::string(row.row) + (row.existing ? std::string(", ") + answer : std::string()));
            // Each case runs to its end whatever another found.
            [&] {
                QTemporaryDir dir;
                const QString written = dir.path() + QLatin1Char('/') + QLatin1String(row.written);
                HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
                if (row.existing) {
                    // The earlier project, of another photo, saved in the same folder.
                    CUserAnswers user;
                    window.loadImage(photoPath("coffee.png"), true);
                    user.fileName = written;
                    window.saveProjectAs();
                    ASSERT_EQ(window.m_strProjectPath, written);
                    ASSERT_TRUE(window.newProject());
                }
                const QStringList folderBefore = tk_tests::FolderTree(dir.path());
                const auto names = [&] {
                    QStringList list = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
                    list.sort();
                    return list;
                };
                QStringList expectedNames = names();

                window.loadImage(photoPath("chelsea.png"), true);
                ASSERT_TRUE(window.m_pExposureSeries);
                window.setLastPath(written, QStringLiteral("lastDialogPath"), true);
                const QString pathBefore = window.m_strProjectPath;
                const QString titleBefore = window.windowTitle();
                CSaveAsUser user(row.typed, answer);
                window.saveProjectAsAct->trigger();
                QCoreApplication::processEvents();

                EXPECT_EQ(user.folder.toStdString(), QDir(dir.path()).absolutePath().toStdString());
                EXPECT_EQ(user.proposed.toStdString(), "chelsea");
                const QString question =
                    QStringLiteral("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden? [Ja Nein]")
                        .arg(QLatin1String(row.written));
                EXPECT_EQ(user.questions.join(QStringLiteral("\n---\n")).toStdString(),
                          row.existing ? question.toStdString() : std::string());
                if (!std::strcmp(answer, "Nein")) {
                    EXPECT_EQ(user.dialogs, 2) << "the dialog did not come back";
                    EXPECT_TRUE(tk_tests::FolderTree(dir.path()) == folderBefore) << "the folder changed";
                    EXPECT_EQ(window.m_strProjectPath.toStdString(), pathBefore.toStdString());
                    EXPECT_EQ(window.windowTitle().toStdString(), titleBefore.toStdString());
                    return;
                }
                EXPECT_EQ(user.dialogs, 1);
                EXPECT_EQ(window.m_strProjectPath.toStdString(), written.toStdString());
                EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - ") + written))
                    << window.windowTitle().toStdString();
                // The project and its data folder, and nothing beside them.
                if (!row.existing) {
                    const QString base = QFileInfo(written).completeBaseName();
                    expectedNames << base + QStringLiteral(".tavrinProject") << base + QStringLiteral(".tavrindata");
                    expectedNames.sort();
                }
                EXPECT_EQ(names().join(QStringLiteral(", ")).toStdString(),
                          expectedNames.join(QStringLiteral(", ")).toStdString());

                // The project written is the new one, whole: read back from its files.
                const std::vector<uint16_t> picture = exposurePicture(window);
                ASSERT_TRUE(window.newProject());
                CUserAnswers reader;
                window.openProject(written);
                ASSERT_TRUE(window.m_pExposureSeries);
                EXPECT_EQ(reader.errorsShown, 0);
                EXPECT_EQ(window.m_strProjectPath, written);
                ASSERT_EQ(window.m_pExposureSeries->GetExposureCount(), 1);
                EXPECT_EQ(window.m_pExposureSeries->m_pMaster->GetFilePath(), photoPath("chelsea.png"));
                EXPECT_LT(largestDifference(exposurePicture(window), picture), 4096);
            }();
        }
    }
}

// ---------------------------------------------------------------- a save that did not happen

namespace {

// A folder of the user's, with a photo in it, under a name a save needs: the save
// stops rather than write over it.
void takeName(const QString& path)
{
    QDir().mkpath(path);
    WriteText(path + QStringLiteral("/holiday.jpg"), "the only copy");
}

QStringList undoStore(const QString& userFolder)
{
    return QDir(userFolder).entryList({QStringLiteral("temp*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Ja on the save question, and then no project is written: every command that would
// end the program or drop or replace the project stops as with Abbrechen. The
// picture, the chain, the change made, the undo store and the project's name and
// file stay as they were, and the change is still unsaved.
TEST_F(ProjectCommands, JaThatWritesNoProjectKeepsEverythingOnEveryRoadThatAsks)
{
    QTemporaryDir shared;
    // Another project, to open by path and to hand over as a second start does.
    const QString other = shared.path() + QStringLiteral("/other.tavrinProject");
    {
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.loadImage(photoPath("coffee.png"), true);
        user.fileName = other;
        window.saveProjectAs();
        ASSERT_TRUE(QFile::exists(other));
    }
    const struct {
        const char* name;
        std::function<bool(HDRMainWindow&)> run; // true when the window closed
    } roads[] = {
        {"quitting", [](HDRMainWindow& w) { return w.close(); }},
        {"a new project", [](HDRMainWindow& w) { w.newProjectAct->trigger(); return false; }},
        {"opening a picture", [](HDRMainWindow& w) { w.loadImage(photoPath("coffee.png"), true); return false; }},
        {"opening a project", [&](HDRMainWindow& w) { w.openProject(other); return false; }},
        {"an example button", [](HDRMainWindow& w) { w.example1Act->trigger(); return false; }},
        {"a hand-over from a second start", [&](HDRMainWindow& w) { w.receiveMessage(other); return false; }},
    };
    const struct {
        const char* name;
        bool savedBefore;  // the project has a file of its own, written as "p"
        const char* typed; // the name typed into the save dialog; none cancels it
        const char* taken; // the user's folder whose name stops the write
    } failures[] = {
        {"the write of a saved project fails", true, nullptr, "p.tavrinProject.journal"},
        {"the save dialog is cancelled", false, nullptr, nullptr},
        {"the name chosen in the save dialog cannot be written", false, "q", "q.tavrindata"},
    };
    const QString userFolder = m_home.userFolder();
    for (const auto& f : failures) {
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(r.name) + ", " + f.name);
            // Each case runs to its end whatever another found.
            [&] {
                QTemporaryDir dir;
                CUserAnswers user;
                HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
                window.loadImage(photoPath("astronaut.png"), true);
                ASSERT_TRUE(window.m_pExposureSeries);
                window.postProcessing();
                QStringList lines;
                ASSERT_GE(chooseAndEditFiveEntryChain(window, lines), 0);
                QString project;
                if (f.savedBefore) {
                    user.fileName = dir.path() + QStringLiteral("/p");
                    window.saveProjectAs();
                    project = dir.path() + QStringLiteral("/p.tavrinProject");
                    ASSERT_EQ(window.m_strProjectPath, project);
                }
                window.setUndoAct->trigger();
                changeSettings(window, 0.8f);
                ASSERT_TRUE(window.saveProjectAct->isEnabled());
                user.fileName = f.typed ? dir.path() + QLatin1Char('/') + QLatin1String(f.typed) : QString();
                if (f.taken)
                    takeName(dir.path() + QLatin1Char('/') + QLatin1String(f.taken));

                CExposureSeries* series = window.m_pExposureSeries;
                const std::vector<uint16_t> picture = shownPicture(window);
                CPostProcessing* chain = window.m_pCurrentPostProcessing;
                ASSERT_TRUE(chain);
                const QVector<SPPOperator> entries = chain->m_vOperators;
                const float sigmoid = hdrDock(window)->m_pSigmoidSlider->getValueRelative();
                const int level = window.m_iUndoLevel;
                ASSERT_GE(level, 0);
                const QStringList store = undoStore(userFolder);
                const QString title = window.windowTitle();
                const QByteArray projectFile = ReadText(project).toUtf8();
                const QStringList folderBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

                const int dialogs = user.dialogs;
                const int errors = user.errorsShown;
                user.saveAnswer = QStringLiteral("Ja");
                const bool closed = r.run(window);
                QCoreApplication::processEvents();

                EXPECT_EQ(user.saveQuestions, 1);
                EXPECT_EQ(user.dialogs - dialogs, f.savedBefore ? 0 : 1);
                EXPECT_EQ(user.errorsShown > errors, f.taken != nullptr) << "a failed write is told, a cancel is not";
                EXPECT_FALSE(closed) << "the program ended without its project saved";
                EXPECT_EQ(window.m_pExposureSeries, series) << "the project was dropped";
                const CExposure* master = window.m_pExposureSeries ? window.m_pExposureSeries->m_pMaster : nullptr;
                EXPECT_EQ(master ? master->GetFilePath() : QString(), photoPath("astronaut.png"));
                EXPECT_EQ(shownPicture(window), picture);
                EXPECT_EQ(window.m_pCurrentPostProcessing, chain);
                EXPECT_TRUE(chain->m_vOperators == entries) << "the chain changed";
                EXPECT_EQ(hdrDock(window)->m_pSigmoidSlider->getValueRelative(), sigmoid);
                EXPECT_EQ(window.m_iUndoLevel, level);
                EXPECT_EQ(undoStore(userFolder), store);
                EXPECT_TRUE(QFileInfo::exists(userFolder + QStringLiteral("temp%1/undo.tavrinProject").arg(level)));
                EXPECT_EQ(window.m_strProjectPath, project);
                EXPECT_FALSE(window.m_bExampleProject);
                EXPECT_EQ(window.windowTitle(), title);
                EXPECT_TRUE(window.saveProjectAct->isEnabled()) << "the change is still unsaved";
                EXPECT_EQ(ReadText(project).toUtf8(), projectFile);
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), folderBefore);
                if (f.taken) {
                    const QString photo = dir.path() + QLatin1Char('/') + QLatin1String(f.taken) + "/holiday.jpg";
                    EXPECT_EQ(ReadText(photo), QStringLiteral("the only copy"));
                }
            }();
        }
    }
}

// A save-as whose name cannot be written leaves the project as it was: its file, its
// title and, for an example, the mark that keeps the example from being written over.
// The next change names the old file in the title, and Ctrl+S goes to that file.
TEST_F(ProjectCommands, ASaveAsThatFailsKeepsTheProjectsFileForTheTitleAndTheNextSave)
{
    const struct {
        const char* name;
        bool example;
    } cases[] = {{"a saved project", false}, {"an example project", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        QString project;
        if (c.example) {
            window.example1Act->trigger();
            ASSERT_TRUE(window.m_bExampleProject);
            project = window.exampleProjectPath(1);
        } else {
            window.loadImage(photoPath("astronaut.png"), true);
            user.fileName = dir.path() + QStringLiteral("/p");
            window.saveProjectAs();
            project = dir.path() + QStringLiteral("/p.tavrinProject");
        }
        ASSERT_TRUE(window.m_pExposureSeries);
        ASSERT_EQ(window.m_strProjectPath, project);
        const QByteArray projectFile = ReadText(project).toUtf8();
        changeSettings(window, 0.8f);
        ASSERT_TRUE(window.saveProjectAct->isEnabled());

        const QString refused = dir.path() + QStringLiteral("/q");
        takeName(refused + QStringLiteral(".tavrindata"));
        user.fileName = refused;
        const int errorsBefore = user.errorsShown;
        window.saveProjectAsAct->trigger();
        EXPECT_GT(user.errorsShown, errorsBefore) << "the failed write is not told";
        const int errors = user.errorsShown;
        EXPECT_FALSE(QFileInfo::exists(refused + QStringLiteral(".tavrinProject")));
        EXPECT_EQ(window.m_strProjectPath, project);
        EXPECT_EQ(window.m_bExampleProject, c.example);

        // A further change refreshes the title: it names the old file as unsaved.
        window.operatorUpdatedForced();
        EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - *") + project))
            << window.windowTitle().toStdString();
        EXPECT_FALSE(window.windowTitle().contains(refused)) << window.windowTitle().toStdString();

        // Ctrl+S: the saved project is written to its own file, the example refuses.
        user.fileName.clear();
        const int questions = user.questions;
        ASSERT_TRUE(window.saveProjectAct->isEnabled());
        window.saveProjectAct->trigger();
        EXPECT_EQ(user.dialogs, c.example ? 1 : 2) << "Ctrl+S asked for a name";
        EXPECT_EQ(user.errorsShown, errors) << "Ctrl+S failed";
        EXPECT_FALSE(QFileInfo::exists(refused + QStringLiteral(".tavrinProject")));
        EXPECT_EQ(ReadText(refused + QStringLiteral(".tavrindata/holiday.jpg")), QStringLiteral("the only copy"));
        if (c.example) {
            EXPECT_EQ(user.questions, questions + 1);
            EXPECT_EQ(user.lastQuestion, QStringLiteral("Beispielprojekte können nicht überschrieben werden."));
            EXPECT_EQ(ReadText(project).toUtf8(), projectFile);
        } else {
            EXPECT_FALSE(window.saveProjectAct->isEnabled()) << "the change was not saved";
            EXPECT_NE(ReadText(project).toUtf8(), projectFile);
            EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - ") + project))
                << window.windowTitle().toStdString();
        }
    }
}

// ---------------------------------------------------------------- keeping the last project

TEST_F(ProjectCommands, AFullDiskKeepsTheOldProjectAndTellsTheUser)
{
    QTemporaryDir dir;
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("astronaut.png"), true);
    user.fileName = dir.path() + "/kept";
    window.saveProjectAs();
    const QString project = dir.path() + "/kept.tavrinProject";
    const QByteArray file = ReadText(project).toUtf8();
    QFile side(dir.path() + "/kept.tavrindata/CMap0000.dat");
    ASSERT_TRUE(side.open(QIODevice::ReadOnly));
    const QByteArray sideBytes = side.readAll();
    side.close();
    changeSettings(window, 0.8f);

    // Files cannot grow beyond 16 KB now, as on a full disk.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    window.saveProject();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_GE(user.errorsShown, 1);
    EXPECT_TRUE(window.saveProjectAct->isEnabled()) << "the changes are still unsaved";
    EXPECT_EQ(ReadText(project).toUtf8(), file);
    ASSERT_TRUE(side.open(QIODevice::ReadOnly));
    EXPECT_EQ(side.readAll(), sideBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    // With room again the save goes through.
    window.saveProject();
    EXPECT_FALSE(window.saveProjectAct->isEnabled());
    EXPECT_NE(ReadText(project).toUtf8(), file);
}

TEST_F(ProjectCommands, SavesAgainAndAgainUntilKilled)
{
    const QString dir = qEnvironmentVariable("TK_SAVE_LOOP");
    if (dir.isEmpty())
        GTEST_SKIP() << "the process that the kill test ends";
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("astronaut.png"), true);
    window.m_strProjectPath = dir + "/loop.tavrinProject";
    for (int i = 0; i < 100000; ++i) {
        changeSettings(window, float(i % 97) / 97.0f);
        window.saveProject();
        std::printf("SAVED %d\n", i);
        std::fflush(stdout);
    }
}

TEST_F(ProjectCommands, AKillDuringASaveLeavesTheLastSavedProject)
{
    QTemporaryDir dir;
    const QString project = dir.path() + "/loop.tavrinProject";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QProcess saver;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TK_SAVE_LOOP", dir.path());
        saver.setProcessEnvironment(env);
        saver.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ProjectCommands.SavesAgainAndAgainUntilKilled")});
        QString output;
        QElapsedTimer timer;
        timer.start();
        while (!output.contains("SAVED 1\n") && timer.elapsed() < tk_tests::Paced(60000)) {
            saver.waitForReadyRead(20);
            output += QString::fromLocal8Bit(saver.readAllStandardOutput());
        }
        ASSERT_TRUE(output.contains("SAVED 1\n")) << output.right(2000).toStdString();
        // Kill while the next save is under way, each round at another moment of it.
        timer.restart();
        const auto saving = [&] {
            return !QDir(dir.path()).entryList({QStringLiteral("loop.tavrindata.saving-*")}, QDir::Dirs).isEmpty();
        };
        while (!QFileInfo::exists(project + ".journal") && !saving() && timer.elapsed() < tk_tests::Paced(20000))
            QThread::usleep(200);
        QThread::msleep(round * 7);
        ::kill(pid_t(saver.processId()), SIGKILL);
        saver.waitForFinished(10000);

        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.openProject(project);
        ASSERT_TRUE(window.m_pExposureSeries);
        EXPECT_EQ(window.m_pExposureSeries->GetExposureCount(), 1);
        EXPECT_EQ(user.errorsShown, 0);
        QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.sort();
        EXPECT_EQ(left, (QStringList{"loop.tavrinProject", "loop.tavrindata"}));
    }
}

// ---------------------------------------------------------------- window layout

TEST_F(ProjectCommands, ClosingWritesTheWindowLayoutAndTheNextStartRestoresIt)
{
    QRect geometry;
    {
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        window.setGeometry(37, 41, 700, 500);
        QCoreApplication::processEvents();
        geometry = window.geometry();
        window.timelineWindowAct->setChecked(true);
        EXPECT_TRUE(window.close());
    }
    const QString ini = m_home.userFolder() + "window.ini";
    ASSERT_TRUE(QFile::exists(ini));
    QSettings written(ini, QSettings::IniFormat);
    EXPECT_FALSE(written.value("window/geometry").toByteArray().isEmpty());
    EXPECT_FALSE(written.value("window/state").toByteArray().isEmpty());
    EXPECT_TRUE(written.value("timelinewindowact/checked").toBool());
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        EXPECT_EQ(window.geometry(), geometry);
        EXPECT_TRUE(window.timelineWindowAct->isChecked());
    }

    // The program itself: started, ended by the system, started again.
    for (int run = 0; run < 2; ++run) {
        CProgramRun program(m_home.path());
        program.start({});
        ASSERT_TRUE(program.waitForOutput(QStringLiteral("Startup-Time: ")));
        QThread::msleep(3000); // the window shows 2.5 s after start-up
        ASSERT_TRUE(program.terminate());
        EXPECT_EQ(program.exitCode(), 0);
        QSettings after(ini, QSettings::IniFormat);
        QMainWindow probe;
        ASSERT_TRUE(probe.restoreGeometry(after.value("window/geometry").toByteArray()));
        EXPECT_EQ(probe.geometry(), geometry) << "run " << run;
    }
}

TEST_F(ProjectCommands, ALayoutWrittenOnALargerScreenComesBackWholeOnThisOne)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        window.setGeometry(available.left() + 160, available.top() + 100, available.width() + 320,
                           available.height() + 280);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.close());
    }
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    EXPECT_TRUE(available.contains(window.geometry())) << window.geometry().x() << "," << window.geometry().y() << " "
                                                       << window.geometry().width() << "x" << window.geometry().height();
}

// ---------------------------------------------------------------- undo store

TEST_F(ProjectCommands, UndoPointsAreWrittenListedLoadedDeletedAndCarriedInAProject)
{
    QTemporaryDir dir;
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    HDRTimelineDockWidget* strip = timeline(window);
    ASSERT_TRUE(strip);
    window.loadImage(photoPath("motorcycle_left.png"), true);
    ASSERT_TRUE(window.m_pExposureSeries);
    EXPECT_TRUE(window.setUndoAct->isEnabled());
    EXPECT_FALSE(window.getUndoAct->isEnabled());

    std::vector<QString> settings;
    std::vector<std::vector<uint16_t>> pictures;
    for (int i = 0; i < 5; ++i) {
        changeSettings(window, 0.1f + 0.2f * float(i));
        settings.push_back(settingsText(window, false));
        pictures.push_back(exposurePicture(window));
        window.setUndoAct->trigger();
        EXPECT_EQ(window.m_iUndoLevel, i);
        EXPECT_EQ(window.m_iChangeCount, 2);
        const QString folder = m_home.userFolder() + QStringLiteral("temp%1").arg(i);
        EXPECT_TRUE(QFile::exists(folder + "/undo.tavrinProject"));
        EXPECT_TRUE(QFile::exists(folder + "/undo.png"));
        EXPECT_EQ(QFileInfo(folder + "/undo.dat").size(), 115200);
        EXPECT_FALSE(QSettings(folder + "/datetime.ini", QSettings::IniFormat).value("datetime").toString().isEmpty());
        EXPECT_TRUE(QSettings(folder + "/undo.tavrinProject", QSettings::IniFormat).value("IsActualProjectUndo").toBool());
        EXPECT_FALSE(QFile::exists(folder + "/undo.tavrindata/timeline.ini")) << "points carry no points of their own";
    }
    EXPECT_EQ(strip->entryCount(), 5);
    EXPECT_TRUE(window.timelineWindowAct->isChecked());
    EXPECT_TRUE(strip->windowTitle().contains(QStringLiteral(" - 5 "))) << strip->windowTitle().toStdString();
    EXPECT_TRUE(strip->thumbnail(4)->isSelected());
    EXPECT_TRUE(strip->toolTipText(2).contains(QStringLiteral("temp2/undo.png")));

    // The load button of the second point: more than three changes since the last
    // point first write a sixth one.
    changeSettings(window, 0.95f);
    window.operatorUpdatedForced();
    window.operatorUpdatedForced();
    ASSERT_GT(window.m_iChangeCount, 3);
    strip->loadButton(1)->click();
    EXPECT_EQ(strip->entryCount(), 6);
    EXPECT_EQ(window.m_iUndoLevel, 5);
    EXPECT_EQ(settingsText(window, false), settings[1]);
    EXPECT_LT(largestDifference(exposurePicture(window), pictures[1]), 4096);
    const std::vector<uint16_t> loadedOnce = exposurePicture(window);
    strip->loadButton(1)->click();
    EXPECT_EQ(exposurePicture(window), loadedOnce) << "a point loads the same picture every time";
    EXPECT_TRUE(strip->thumbnail(1)->isSelected());
    EXPECT_EQ(strip->entryCount(), 6);

    // Deleting entry 1 renumbers the later folders and lowers the level.
    const QByteArray third = ReadText(m_home.userFolder() + "temp2/datetime.ini").toUtf8();
    strip->deleteButton(1)->click();
    EXPECT_EQ(strip->entryCount(), 5);
    EXPECT_EQ(window.m_iUndoLevel, 4);
    EXPECT_EQ(ReadText(m_home.userFolder() + "temp1/datetime.ini").toUtf8(), third);
    EXPECT_FALSE(QFile::exists(m_home.userFolder() + "temp5"));
    EXPECT_TRUE(strip->toolTipText(1).contains(QStringLiteral("temp1/undo.png")));

    // The undo command steps back to the newest point and consumes it.
    window.getUndoAct->trigger();
    EXPECT_EQ(window.m_iUndoLevel, 3);
    EXPECT_EQ(strip->entryCount(), 4);
    EXPECT_FALSE(QFile::exists(m_home.userFolder() + "temp4"));

    // Saved with the project, the points come back when it is opened.
    user.fileName = dir.path() + "/with undo";
    window.saveProjectAsAct->trigger();
    const QString data = dir.path() + "/with undo.tavrindata";
    EXPECT_EQ(QSettings(data + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), 3);
    for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(QFile::exists(data + QStringLiteral("/temp%1/undo.tavrinProject").arg(i)));
    user.saveAnswer = QStringLiteral("Nein");
    window.clearUndo();
    EXPECT_FALSE(QFile::exists(m_home.userFolder() + "temp0"));
    EXPECT_EQ(strip->entryCount(), 0);
    EXPECT_TRUE(window.newProject());
    window.openProject(dir.path() + "/with undo.tavrinProject");
    EXPECT_EQ(window.m_iUndoLevel, 3);
    EXPECT_EQ(strip->entryCount(), 4);
    EXPECT_TRUE(window.getUndoAct->isEnabled());
    for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(QFile::exists(m_home.userFolder() + QStringLiteral("temp%1/undo.tavrinProject").arg(i)));

    // Closing the window deletes the store.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(QFile::exists(m_home.userFolder() + "temp0"));
}

// The load button of an older point first keeps the state changed since the last
// point as a point of its own. Where that point cannot be written (a full disk), the
// error is shown and nothing is loaded: the settings, the picture, the undo level,
// the timeline and the undo store stay as they were. The window, titled for the undo
// point, names the file and the system's reason and says that the older point was
// not loaded, in German and in English. With room again the load runs.
TEST_F(ProjectCommands, ALoadThatCannotKeepTheChangedStateAsAPointLoadsNothing)
{
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    HDRTimelineDockWidget* strip = timeline(window);
    ASSERT_TRUE(strip);
    window.loadImage(photoPath("motorcycle_left.png"), true);
    ASSERT_TRUE(window.m_pExposureSeries);
    std::vector<QString> settings;
    for (float sigmoid : {0.2f, 0.6f}) {
        changeSettings(window, sigmoid);
        settings.push_back(settingsText(window, false));
        window.setUndoAct->trigger();
    }
    ASSERT_EQ(window.m_iUndoLevel, 1);
    ASSERT_EQ(strip->entryCount(), 2);
    // Two changes after the last point: enough for the load button to keep them.
    changeSettings(window, 0.9f);
    window.operatorUpdatedForced();
    ASSERT_GT(window.m_iChangeCount, 3);

    const auto pointsOf = [&] {
        QStringList points;
        for (const QString& entry : tk_tests::FolderTree(m_home.userFolder()))
            if (entry.startsWith(QLatin1String("/temp")))
                points << entry;
        return points;
    };
    const auto selection = [&] {
        QString marks;
        for (int i = 0; i < strip->entryCount(); ++i)
            marks += strip->thumbnail(i)->isSelected() ? QLatin1Char('x') : QLatin1Char('-');
        return marks;
    };
    const std::string changed = settingsText(window, false).toStdString();
    const std::vector<uint16_t> picture = exposurePicture(window);
    const std::vector<uint16_t> shown = shownPicture(window);
    const QStringList points = pointsOf();
    // The title without the disk's free space, which others change.
    const auto stripTitle = [&] { return strip->windowTitle().section(QStringLiteral(" ("), 0, 0).toStdString(); };
    const std::string titleBefore = stripTitle();
    const std::string marks = selection().toStdString();
    const int changes = window.m_iChangeCount;
    const std::string title = window.windowTitle().toStdString();

    // The picture's side file is the one that outgrows the limit; the system's
    // reason is the same in both languages.
    const QString failedFile = QRegularExpression::escape(m_home.userFolder() + QStringLiteral("temp2/")) +
                               QStringLiteral("[^/\\n]+/CMap0000\\.dat: ") +
                               QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EFBIG)));
    const struct {
        const char* translation; // none: the German source texts
        const char* title;
        const char* fileError;
        const char* stopped;
    } languages[] = {
        {"hdrkelvanis_en_GB", "Progress Saving undo point", "File error: %1$",
         "The current state could not be kept as an undo point: %1\\. The older undo point was therefore not "
         "loaded\\.$"},
        // Last: the window's title, read above, is in the source texts.
        {nullptr, "Fortschritt Undo-Punkt speichern", "Dateifehler: %1$",
         "Der aktuelle Stand konnte nicht als Undo-Punkt gesichert werden: %1\\. Der ältere Undo-Punkt wurde "
         "deshalb nicht geladen\\.$"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.translation ? language.translation : "German");
        std::unique_ptr<QTranslator> translator;
        if (language.translation) {
            translator = std::make_unique<QTranslator>();
            ASSERT_TRUE(translator->load(QLatin1String(language.translation),
                                         QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
            QCoreApplication::installTranslator(translator.get());
        }
        const int errors = user.errorsShown;
        // Files cannot grow beyond 16 KB now, as on a full disk.
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = 16 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        strip->loadButton(0)->click();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        if (translator)
            QCoreApplication::removeTranslator(translator.get());

        ASSERT_GT(user.errorsShown, errors) << "the failed point was not shown";
        const QString log = user.errorLogs.last();
        const auto says = [&](const char* pattern) {
            return log.contains(QRegularExpression(QString::fromUtf8(pattern).arg(failedFile),
                                                   QRegularExpression::MultilineOption));
        };
        EXPECT_TRUE(says(language.fileError)) << log.toStdString();
        EXPECT_TRUE(says(language.stopped)) << log.toStdString();
        EXPECT_EQ(user.errorTitles.last().toStdString(), language.title);
    }
    EXPECT_EQ(settingsText(window, false).toStdString(), changed);
    EXPECT_TRUE(exposurePicture(window) == picture) << "the picture changed";
    EXPECT_TRUE(shownPicture(window) == shown) << "the shown picture changed";
    EXPECT_EQ(window.m_iUndoLevel, 1);
    EXPECT_EQ(strip->entryCount(), 2);
    EXPECT_EQ(stripTitle(), titleBefore);
    EXPECT_EQ(selection().toStdString(), marks);
    EXPECT_TRUE(pointsOf() == points) << "the undo store changed";
    EXPECT_EQ(window.m_iChangeCount, changes);
    EXPECT_TRUE(window.saveProjectAct->isEnabled()) << "the changes are still unsaved";
    EXPECT_EQ(window.windowTitle().toStdString(), title);

    // With room again the changed state becomes the third point and the first loads.
    const int errorsBefore = user.errorsShown;
    strip->loadButton(0)->click();
    EXPECT_EQ(user.errorsShown, errorsBefore) << user.errorLogs.join('\n').toStdString();
    EXPECT_EQ(strip->entryCount(), 3);
    EXPECT_EQ(window.m_iUndoLevel, 2);
    EXPECT_EQ(settingsText(window, false).toStdString(), settings[0].toStdString());
    EXPECT_TRUE(strip->thumbnail(0)->isSelected());
    strip->loadButton(2)->click();
    EXPECT_EQ(strip->entryCount(), 3);
    EXPECT_EQ(settingsText(window, false).toStdString(), changed) << "the third point holds the changed state";
}

TEST(TimelineLimits, PointsToDeleteFollowTheLevelAndTheFreeSpace)
{
    struct Case {
        double s, f;
        int last, maxLevels;
        double minFree;
        int expected;
    } cases[] = {
        {1.0, 50.0, 7, 5, 10.0, 3},   // 8 points, 5 allowed
        {1.0, 8.0, 7, 5, 10.0, 16},   // 2 GB short at 0.125 GB a point
        {1.0, 50.0, 0, 1, 10.0, -1},  // a single point is never removed
        {1.0, 50.0, 3, 10, 10.0, -1}, // within both limits
        {0.0, 5.0, 7, 5, 10.0, -1},   // nothing measured
        {1.0, -1.0, 7, 5, 10.0, -1},  // free space unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimelineUndoPointsToDelete(c.s, c.f, c.last, c.maxLevels, c.minFree), c.expected)
            << c.s << " " << c.f << " " << c.last;
}

// ---------------------------------------------------------------- screenshots

// Under a real display (TK_SCREENSHOT_DIR set, TK_SCREENSHOT_LOCALE de_DE or en_GB):
// the window with the timeline dock holding five undo points of a real photo.
TEST_F(ProjectCommands, ScreenshotOfTheTimelineWithFiveUndoPoints)
{
    const QString folder = qEnvironmentVariable("TK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "screenshots are taken under a display only";
    const QString locale = qEnvironmentVariable("TK_SCREENSHOT_LOCALE", QStringLiteral("de_DE"));
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + locale,
                                QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
    QCoreApplication::installTranslator(&translator);
    {
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        window.loadImage(photoPath("chelsea.png"), true);
        for (int i = 0; i < 5; ++i) {
            changeSettings(window, 0.15f + 0.17f * float(i));
            window.setUndoAct->trigger();
        }
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        QScreen* screen = QGuiApplication::primaryScreen();
        const QString name = QStringLiteral("%1/timeline_%2x%3_%4.png")
                                 .arg(folder)
                                 .arg(screen->geometry().width())
                                 .arg(screen->geometry().height())
                                 .arg(locale);
        EXPECT_TRUE(screen->grabWindow(0).save(name));
        EXPECT_TRUE(timeline(window)->grab().save(name.left(name.size() - 4) + QStringLiteral("_dock.png")));
        user.saveAnswer = QStringLiteral("Nein");
        window.close();
    }
    QCoreApplication::removeTranslator(&translator);
}

// ---------------------------------------------------------------- crash save

TEST_F(ProjectCommands, AnExceptionInAnEventHandlerSavesTheProjectThatTheNextStartOffers)
{
    const SCrashSaveRun crashing = RunCrashSaveProgram(QString::fromUtf8(TK_CRASH_PROGRAM), m_home, photoPath("coffee.png"));
    const QString& output = crashing.output;
    ASSERT_NE(crashing.exitCode, -1) << "the program did not end";
    EXPECT_EQ(crashing.exitCode, 1) << output.right(3000).toStdString();
    EXPECT_TRUE(output.contains("LOADED 1"));
    EXPECT_TRUE(output.contains(QStringLiteral("Eine Projektdatei wurde gespeichert"))) << output.right(3000).toStdString();
    const QString recovery = m_home.userFolder() + QStringLiteral("Recover.tavrinProject");
    ASSERT_TRUE(QFile::exists(recovery));
    EXPECT_TRUE(QFile::exists(m_home.userFolder() + QStringLiteral("Recover.tavrindata/CMap0000.dat")));

    // The next start offers it; yes opens it as an unsaved project without a path.
    CUserAnswers user;
    user.yes = true;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    EXPECT_EQ(user.questions, 1);
    ASSERT_TRUE(window.m_pExposureSeries);
    EXPECT_EQ(window.m_pExposureSeries->m_pMaster->GetFilePath(), photoPath("coffee.png"));
    EXPECT_TRUE(window.m_strProjectPath.isEmpty());
    EXPECT_TRUE(window.saveProjectAct->isEnabled());
    // The title is that of a project without a path: the picture's file, no mark,
    // nothing of the recovery file.
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - ") + photoPath("coffee.png")))
        << window.windowTitle().toStdString();
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("Recover.tavrinProject")))
        << window.windowTitle().toStdString();
    // The work is only in memory: the recovery project stays until it is saved. An
    // undo point is no save of it.
    EXPECT_TRUE(QFile::exists(recovery));
    window.setUndo();
    EXPECT_TRUE(QFile::exists(recovery));
    EXPECT_TRUE(QFile::exists(m_home.userFolder() + QStringLiteral("Recover.tavrindata/CMap0000.dat")));
    QTemporaryDir dir;
    user.fileName = dir.path() + QStringLiteral("/gerettet.tavrinProject");
    window.saveProject();
    ASSERT_TRUE(QFile::exists(user.fileName));
    EXPECT_FALSE(QFile::exists(recovery));
    EXPECT_FALSE(QFileInfo::exists(m_home.userFolder() + QStringLiteral("Recover.tavrindata")));
}

// ---------------------------------------------------------------- the post-processing dock's group

TEST_F(ProjectCommands, TheDockGroupGivesBackWhatItStoresAndStartsTheLightAfresh)
{
    QTemporaryDir dir;
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("coffee.png"), true);
    HDRPostProcessingDockWidget* pp = ppDock(window);
    ASSERT_TRUE(pp && pp->IsRegistered());
    // Categories 1, 3 and 5 on, the others off; the radius display on.
    for (int i = 1; i <= 6; ++i)
        if (pp->filterButton(i)->isChecked() != (i % 2 == 1))
            pp->filterButton(i)->click();
    if (!pp->radiusDisplayButton()->isChecked())
        pp->radiusDisplayButton()->click();
    MP_UI_SetFilmTypPrePost(0);
    MP_UI_SetTonemappingMultipleMode(2);
    MP_UI_SetStencilActive(1);
    user.fileName = dir.path() + "/dock";
    window.saveProjectAs();
    const QString project = dir.path() + "/dock.tavrinProject";
    {
        QSettings ini(project, QSettings::IniFormat);
        for (const char* key : {"ToneMapping", "PostProcess", "EnhanceButton", "GeometryButton", "ExposureButton",
                                "ColorizeButton", "SmoothButton", "ArtisticButton", "PanoramaButton", "ParnoramaMode",
                                "RadiusDisplay", "FilmTypPrePost", "TonemappingMultipleMode", "StencilActive"})
            EXPECT_TRUE(ini.contains(QStringLiteral("PostProcessingDock/") + key)) << key;
        EXPECT_EQ(ini.value("PostProcessingDock/TonemappingMultipleMode").toInt(), 2);
    }

    // Everything changed, then the project read back.
    for (int i = 1; i <= 6; ++i)
        pp->filterButton(i)->setChecked(true);
    pp->radiusDisplayButton()->setChecked(false);
    MP_UI_SetFilmTypPrePost(1);
    MP_UI_SetStencilActive(0);
    window.saveProjectAct->setEnabled(false);
    window.openProject(project);
    ASSERT_TRUE(window.m_pExposureSeries);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(pp->filterButton(i)->isChecked(), i % 2 == 1) << i;
    EXPECT_TRUE(pp->radiusDisplayButton()->isChecked());
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 0);
    EXPECT_EQ(MP_UI_GetStencilActive(), 1);
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 0) << "the light mode is not read: it starts afresh";

    // A group without the film switch sets it after the chain.
    {
        QSettings ini(project, QSettings::IniFormat);
        ini.remove("PostProcessingDock/FilmTypPrePost");
    }
    window.saveProjectAct->setEnabled(false);
    window.openProject(project);
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 1);
    MP_UI_SetStencilActive(0);
}

// Every panel's stored value survives a project round trip; the light, the structure
// assistant and the magnifier do not come from the file.
TEST_F(ProjectCommands, EveryPanelOfTheDockComesBackFromTheProject)
{
    QTemporaryDir dir;
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("coffee.png"), true);
    HDRPostProcessingDockWidget* pp = ppDock(window);
    auto* painter = qobject_cast<CStencilPainter*>(window.m_pStencilPainter);
    ASSERT_TRUE(pp && painter);
    ASSERT_GT(pp->filmTypeComboBox()->count(), 2);
    ASSERT_GE(pp->m_pColorSpaceComboBox->count(), 2);
    ASSERT_GE(pp->m_pHSLBlendComboBox->count(), 3);

    // The sliders a value is stored for, with the value saved and the one set before reading.
    struct SSlider {
        const char* name;
        HDRSlider* slider;
        float saved, changed;
    };
    const SSlider sliders[] = {
        {"greyscale colour", pp->m_pGreyscaleHueSlider, 0.25f, 0.75f},
        {"greyscale saturation", pp->m_pGreyscaleIntensitySlider, 0.6f, 0.1f},
        {"luminance blending", pp->m_pHSLBlendSlider, 0.4f, 0.9f},
        {"tones opacity", pp->colorTonesOpacitySlider(), 0.3f, 0.8f},
        {"tones saturation", pp->colorTonesSaturationSlider(), 0.6f, 0.2f},
        {"tones hue", pp->colorTonesHueSlider(), 0.9f, 0.1f},
    };
    auto setSliders = [&](bool saved) {
        for (const SSlider& s : sliders)
            s.slider->setValueRelative(saved ? s.saved : s.changed);
    };
    // Film type 2 with its two sliders.
    pp->filmTypeComboBox()->setCurrentIndex(2);
    const int filmTypeId = pp->getFilmTypeId();
    pp->filmTypeIntensitySlider()->setValueRelative(0.5f);
    pp->filmTypeGrainSlider()->setValueRelative(0.7f);
    setSliders(true);
    pp->m_pHSLBlendComboBox->setCurrentIndex(2);
    pp->colorTonesButton(3)->setChecked(true);
    // Optimizer: DeNoise and Color on, trends from moved sliders.
    const bool checks[Chain::eOPT_TOOLS] = {true, false, false, true, false};
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        pp->optimizerTool(t).pButton->setChecked(checks[t]);
    pp->optimizerTool(Chain::eOPT_DENOISE).pSlider->setValueRelative(0.9f);
    pp->optimizeDenoiseSliderChanged();
    pp->optimizerTool(Chain::eOPT_COLOR).pSlider->setValueRelative(0.1f);
    pp->optimizeColorSliderChanged();
    const float denoiseTrend = pp->getOptimizerTrend(Chain::eOPT_DENOISE);
    const float colorTrend = pp->getOptimizerTrend(Chain::eOPT_COLOR);
    ASSERT_GT(std::fabs(denoiseTrend), 0.05f);
    // Light, structure and magnifier, which reading does not restore.
    pp->m_pLightNightButton->click();
    pp->m_pEdgeProtectSlider->setValueRelative(0.8f);
    pp->m_apStructureTypeButtons[3]->click();
    pp->m_pStructureSmoothSlider->setValueRelative(0.6f);
    pp->m_pRadarCollapsible->setExpanded(true);
    pp->m_fRadarX = 0.3f;
    pp->m_bRadarLocked = true;
    // Two stencil units, the stencil view off, colour space 1.
    SStencilData a;
    a.dSrcX = 0.1, a.dSrcY = 0.2, a.dDstX = 0.3, a.dDstY = 0.4, a.fRadius = 0.05f, a.fOpacity = 0.5f;
    a.bFindBestMatch = false;
    SStencilData b;
    b.dSrcX = 0.123456789;
    painter->Reset();
    painter->SetStencil(0, a);
    painter->SetStencil(1, b);
    pp->m_pStencilActiveButton->setChecked(false);
    pp->m_pColorSpaceComboBox->setCurrentIndex(1);

    user.fileName = dir.path() + "/panels";
    window.saveProjectAs();
    const QString project = dir.path() + "/panels.tavrinProject";
    {
        QSettings ini(project, QSettings::IniFormat);
        ini.beginGroup("PostProcessingDock");
        // 26 single keys, 44 kept structure values, 10 optimizer, 2 blending, 11 tones,
        // the unit count and 2 units of 7, stencil view, 5 magnifier keys, colour space.
        EXPECT_EQ(ini.allKeys().size(), 26 + 44 + 10 + 2 + 11 + 1 + 14 + 1 + 5 + 1) << ini.allKeys().join(' ').toStdString();
        EXPECT_EQ(ini.value("StencilAmount").toInt(), 2);
        EXPECT_EQ(ini.value("StructureDetectionTyp").toInt(), 3);
        EXPECT_EQ(ini.value("TonemappingMultipleMode").toInt(), 2);
        EXPECT_TRUE(ini.value("RadarLocked").toBool());
        EXPECT_FALSE(ini.value("Stencil0/findbestmatch").toBool());
    }

    // Everything changed again, then the project read back.
    pp->filmTypeComboBox()->setCurrentIndex(0);
    setSliders(false);
    pp->m_pHSLBlendComboBox->setCurrentIndex(0);
    pp->colorTonesButton(3)->setChecked(false);
    pp->colorTonesButton(5)->setChecked(true);
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        pp->optimizerTool(t).pButton->setChecked(!checks[t]);
    pp->optimizerTool(Chain::eOPT_DENOISE).pSlider->setValueRelative(0.2f);
    pp->optimizeDenoiseSliderChanged();
    pp->optimizerTool(Chain::eOPT_COLOR).pSlider->setValueRelative(0.8f);
    pp->optimizeColorSliderChanged();
    ASSERT_GT(std::fabs(pp->getOptimizerTrend(Chain::eOPT_DENOISE) - denoiseTrend), 0.05f);
    painter->Reset();
    pp->m_pStencilActiveButton->setChecked(true);
    pp->m_pColorSpaceComboBox->setCurrentIndex(0);
    pp->m_pRadarCollapsible->setExpanded(false);
    pp->m_fRadarX = 0.7f;
    pp->m_bRadarLocked = false;
    window.saveProjectAct->setEnabled(false);
    window.openProject(project);
    ASSERT_TRUE(window.m_pExposureSeries);

    for (const SSlider& s : sliders)
        EXPECT_NEAR(s.slider->getValueRelative(), s.saved, 0.01f) << s.name;
    EXPECT_EQ(pp->filmTypeComboBox()->currentIndex(), 2);
    EXPECT_EQ(pp->getFilmTypeId(), filmTypeId);
    EXPECT_NEAR(pp->filmTypeIntensitySlider()->getValueRelative(), 0.5f, 0.01f);
    EXPECT_NEAR(pp->filmTypeGrainSlider()->getValueRelative(), 0.7f, 0.01f);
    EXPECT_EQ(pp->filmTypeResetButton()->isEnabled(), filmTypeId != 0);
    EXPECT_EQ(pp->m_pHSLBlendComboBox->currentIndex(), 2);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(pp->colorTonesButton(n)->isChecked(), n == 3) << n;
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        EXPECT_EQ(pp->optimizerTool(t).pButton->isChecked(), checks[t]) << t;
    EXPECT_NEAR(pp->getOptimizerTrend(Chain::eOPT_DENOISE), denoiseTrend, 1e-5f);
    EXPECT_NEAR(pp->getOptimizerTrend(Chain::eOPT_COLOR), colorTrend, 1e-5f);
    ASSERT_EQ(painter->GetStencilCount(), 2);
    const SStencilData ra = painter->GetStencil(0), rb = painter->GetStencil(1);
    EXPECT_NEAR(ra.dSrcX, 0.1, 1e-6);
    EXPECT_NEAR(ra.dSrcY, 0.2, 1e-6);
    EXPECT_NEAR(ra.dDstX, 0.3, 1e-6);
    EXPECT_NEAR(ra.dDstY, 0.4, 1e-6);
    EXPECT_FLOAT_EQ(ra.fRadius, 0.05f);
    EXPECT_FLOAT_EQ(ra.fOpacity, 0.5f);
    EXPECT_FALSE(ra.bFindBestMatch);
    // Positions come back with single precision.
    EXPECT_EQ(rb.dSrcX, double(0.123456789f));
    EXPECT_FALSE(pp->m_pStencilActiveButton->isChecked());
    EXPECT_EQ(MP_UI_GetStencilActive(), 0);
    EXPECT_EQ(pp->m_pColorSpaceComboBox->currentIndex(), 1);
    // Started afresh: the light, its detail protection, the structure assistant.
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 0);
    EXPECT_TRUE(pp->m_pLightDaylightButton->isChecked());
    EXPECT_FALSE(pp->m_pLightNightButton->isChecked());
    EXPECT_NEAR(pp->m_pEdgeProtectSlider->getValueRelative(), pp->m_pEdgeProtectSlider->getDefaultValueRelative(),
                1e-6f);
    EXPECT_EQ(pp->getStructureDetectionType(), 0);
    EXPECT_NEAR(pp->m_pStructureSmoothSlider->getValueRelative(), 0.25f, 0.01f);
    for (HDRSlider* s : pp->m_apStructureSliders)
        EXPECT_NEAR(s->getValueRelative(), 1.0f, 1e-6f);
    // The magnifier keeps its state.
    EXPECT_FALSE(pp->m_pRadarCollapsible->isExpanded());
    EXPECT_NE(pp->m_fRadarX, 0.3f) << "the stored position is not read";
    EXPECT_FALSE(pp->m_bRadarLocked);
    pp->m_pStencilActiveButton->setChecked(true);
    MP_UI_SetStencilActive(1);
}

// A group that lacks keys: defaults where the reading gives them, a unit's missing
// fields from the unit defaults, the mode keys that are read but never written.
TEST_F(ProjectCommands, TheDockGroupFillsWhatTheProjectLacks)
{
    QTemporaryDir dir;
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("coffee.png"), true);
    HDRPostProcessingDockWidget* pp = ppDock(window);
    auto* painter = qobject_cast<CStencilPainter*>(window.m_pStencilPainter);
    ASSERT_TRUE(pp && painter);
    user.fileName = dir.path() + "/sparse";
    window.saveProjectAs();
    const QString project = dir.path() + "/sparse.tavrinProject";
    {
        QSettings ini(project, QSettings::IniFormat);
        ini.remove("PostProcessingDock");
        ini.setValue("PostProcessingDock/GreyScaleColor", 0.1f); // its partner is missing
        ini.setValue("PostProcessingDock/FilmTyp", 100000);      // beyond the list
        ini.setValue("PostProcessingDock/StencilAmount", 1);
        ini.setValue("PostProcessingDock/Stencil0/srcx", 0.2);
        ini.setValue("PostProcessingDock/Stencil0/opacity", 0.5);
        ini.setValue("PostProcessingDock/SplittedModeExpertChecked", true);
        ini.setValue("PostProcessingDock/SplittedModeFinishChecked", false);
    }
    pp->m_pGreyscaleHueSlider->setValueRelative(0.9f);
    pp->m_pGreyscaleIntensitySlider->setValueRelative(0.9f);
    pp->filmTypeComboBox()->setCurrentIndex(2);
    MP_UI_SetFilmTypPrePost(0);
    pp->m_pHSLBlendComboBox->setCurrentIndex(1);
    painter->SetStencil(3, SStencilData());
    window.saveProjectAct->setEnabled(false);
    window.openProject(project);
    ASSERT_TRUE(window.m_pExposureSeries);

    EXPECT_FLOAT_EQ(pp->m_pGreyscaleHueSlider->getValueRelative(), 0.5f);
    EXPECT_FLOAT_EQ(pp->m_pGreyscaleIntensitySlider->getValueRelative(), 0.0f);
    EXPECT_EQ(pp->filmTypeComboBox()->currentIndex(), 0);
    EXPECT_FALSE(pp->filmTypeIntensitySlider()->isVisibleTo(pp));
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 1);
    EXPECT_TRUE(pp->filmTypePostButton()->isChecked());
    EXPECT_FALSE(pp->filmTypePreButton()->isChecked());
    EXPECT_EQ(pp->m_pHSLBlendComboBox->currentIndex(), 1) << "a missing key keeps the widget";
    EXPECT_TRUE(pp->m_pExpertModeButton->isChecked());
    EXPECT_FALSE(pp->m_pFinishModeButton->isChecked());
    ASSERT_EQ(painter->GetStencilCount(), 1);
    const SStencilData unit = painter->GetStencil(0);
    EXPECT_FLOAT_EQ(unit.fRadius, 0.025f);
    EXPECT_FLOAT_EQ(unit.fOpacity, 0.5f);
    EXPECT_NEAR(unit.dSrcX, 0.2, 1e-6);
    EXPECT_DOUBLE_EQ(unit.dDstX, 0.5);
    EXPECT_TRUE(unit.bFindBestMatch);
    pp->finishModeButtonClicked();
}
