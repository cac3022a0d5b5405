// The batch inside the main window as the program builds it (every seam filled as
// at start-up, the presets dock's tiles as the batch presets): a folder of real
// photographs is scanned, previewed and processed; each result equals the
// single-picture road's result for the same file and chain; collisions get new
// names, an unreadable file is skipped, the sources stay untouched, a stop leaves
// only whole files, the 32-bit batch writes float pictures and the browser opens a
// job as a project.

#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "document/exposure_series.h"
#include "gui/batch/batch_job.h"
#include "gui/batch/batch_threads.h"
#include "gui/batch/batch_window.h"
#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "gui/preferences/options_window.h"
#include "gui/preferences/statistic_window.h"
#include "gui/settings/hdr_operator_dock.h"
#include "tests/support/sanitizer_pace.h"

#include <QScreen>
#include <QTabWidget>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QCryptographicHash>
#include <QTest>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTranslator>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class BatchProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strFolderBefore = QDir::currentPath();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 4);
        App::InstallProgramSeams();
        MP_UI_SetSavePrompt(0);
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
    }
    void TearDown() override
    {
        App::RemoveProgramSeams();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
    }
    CTempHome m_home;
    QString m_strFolderBefore;
};

const char* const kPhotos[] = {"astronaut.png", "chelsea.png", "coffee.png", "motorcycle_left.png",
                               "motorcycle_right.png", "dune.jpg"};

// Copies of the sample photographs, at least 600 pixels a side, as JPEG, PNG or TIFF.
QStringList writePhotoFolder(const QString& folder, int count)
{
    QStringList written;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const char* photo = kPhotos[i % 6];
        const QByteArray source = QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/" + photo);
        FIBITMAP* loaded = FreeImage_Load(FreeImage_GetFileType(source.constData(), 0), source.constData(), 0);
        FIBITMAP* b = FreeImage_ConvertTo24Bits(loaded);
        FreeImage_Unload(loaded);
        const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
        const double scale = std::max(1.0, 600.0 / std::min(w, h)) * (1.0 + 0.01 * i);
        FIBITMAP* s = FreeImage_Rescale(b, int(w * scale), int(h * scale), FILTER_BILINEAR);
        FreeImage_Unload(b);
        const char* extension = i % 3 == 0 ? "jpg" : i % 3 == 1 ? "png" : "tif";
        const FREE_IMAGE_FORMAT fif = i % 3 == 0 ? FIF_JPEG : i % 3 == 1 ? FIF_PNG : FIF_TIFF;
        const QString path = folder + QStringLiteral("/Foto_%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(extension);
        FreeImage_Save(fif, s, QFile::encodeName(path).constData(), fif == FIF_JPEG ? 95 : 0);
        FreeImage_Unload(s);
        written << path;
    }
    return written;
}

std::vector<uint16_t> copyPicture(const RGB48* p, QSize size)
{
    const auto* v = reinterpret_cast<const uint16_t*>(p);
    return p ? std::vector<uint16_t>(v, v + size_t(size.width()) * size.height() * 3) : std::vector<uint16_t>();
}

bool waitFor(const std::function<bool()>& done, int ms = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > tk_tests::Paced(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QByteArray hashOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QVector<SPPOperator> testChain()
{
    return {entry("MP_calcPixelDynamicLuminance", {0.6f}), entry("MP_calcPixelSharpen", {0.02f, 0.5f}),
            entry("MP_calcPixelVignette", {0.6f})};
}

// Makes the presets dock's first usable tile carry the test chain and returns its index.
int setBatchPreset(HDRBatchWindow* batch)
{
    HDRPresetsDockWidget* dock = batch->m_pPresetsDock;
    for (int i = 0; dock && i < dock->presetCount(); ++i) {
        HDRPresetGroupBox* tile = dock->getPreset(i);
        if (!tile || tile->m_bLoadFailed || !tile->m_pPostProcessing)
            continue;
        CPostProcessing fresh;
        fresh.m_vOperators = testChain();
        *tile->m_pPostProcessing = fresh;
        const int item = batch->m_pPresetCombo->findData(i);
        batch->m_pPresetCombo->setCurrentIndex(item);
        return i;
    }
    return -1;
}

HDRBatchWindow* openBatch(HDRMainWindow& window, bool browser, bool hdr32)
{
    auto* batch = qobject_cast<HDRBatchWindow*>(window.m_pBatchWindow);
    if (!batch)
        return nullptr;
    batch->setBrowserMode(browser);
    batch->setHDR32Mode(hdr32);
    batch->show();
    return batch;
}

bool scanned(HDRBatchWindow* batch, const QString& folder)
{
    batch->m_pSourceEdit->setText(folder);
    return waitFor([batch] { return !batch->m_bLoading && batch->m_bPreviewsDone; });
}

HDRPostProcessingDockWidget* dockOf(HDRMainWindow& window)
{
    return qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
}

bool allOptimizerTools(HDRPostProcessingDockWidget* dock, bool on)
{
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        if (dock->isOptimizerOn(Chain::EOptimizerTool(t)) != on)
            return false;
    return true;
}

// The user's click on the batch window's box "automatische Bildoptimierung".
void clickOptimizerBox(HDRBatchWindow* batch)
{
    QTest::mouseClick(batch->m_pOptimizerCheckBox, Qt::LeftButton, {},
                      QPoint(6, batch->m_pOptimizerCheckBox->height() / 2));
}

// The single-picture road: the photo opened in a main window of its own, the chain
// run at full size, with all optimizer tools on or off.
std::vector<uint16_t> fullSizeSingleRoad(const QString& photo, bool optimizerOn, QSize* size)
{
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    CExposureSeries* series = window.m_pExposureSeries;
    CPostProcessing* chain =
        window.m_pCurrentPostProcessing ? window.m_pCurrentPostProcessing : window.m_pOwnPostProcessing;
    if (!series || !chain) {
        ADD_FAILURE() << "no series or chain for " << photo.toStdString();
        return {};
    }
    CPostProcessing fresh;
    fresh.m_vOperators = testChain();
    *chain = fresh;
    // The chain's optimizer applies the dock's tools that are switched on, on this
    // road as in the batch: both run with the same tools.
    HDRPostProcessingDockWidget* dock = dockOf(window);
    if (!dock) {
        ADD_FAILURE() << "no post-processing dock";
        return {};
    }
    if (optimizerOn)
        dock->activateAllOptimizers();
    else
        dock->deactivateAllOptimizers();
    chain->SetExposureSeries(series);
    window.m_pCurrentPostProcessing = chain;
    chain->m_bNeedsRecalc = true;
    window.previewModeToggled(false);
    *size = CPostProcessing::GetResultSize();
    const std::vector<uint16_t> full = copyPicture(CPostProcessing::GetResultBuffer(), *size);
    window.previewModeToggled(true);
    window.close();
    return full;
}

} // namespace

TEST_F(BatchProgramTest, AFolderOfTwentyPhotosIsScannedPreviewedAndProcessedAsTheSinglePictureRoadWould)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/Quelle";
    const QString target = dir.path() + "/Ziel";
    ASSERT_TRUE(QDir().mkpath(target));
    const QStringList photos = writePhotoFolder(source, 20);
    // Something that only looks like a picture, and one that is not meant to be one.
    {
        QFile bad(source + "/kaputt.jpg");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray("\xFF\xD8\xFF\xE0 not a picture at all", 26).repeated(40));
        QFile text(source + "/notes.txt");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("hello");
    }
    QMap<QString, QByteArray> hashes;
    for (const QString& p : QDir(source).entryList(QDir::Files))
        hashes[p] = hashOf(source + "/" + p);
    // A result of that name exists already: the new one gets the next free name.
    {
        QFile existing(target + "/Foto_00_jpg.tiff");
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("older result");
    }

    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    HDRBatchWindow* batch = openBatch(window, false, false);
    ASSERT_NE(batch, nullptr);
    // The last fifth of the progress bar is the previews', each preview one step.
    // Between two previews the window serves its own events (a click, a repaint): a
    // zero timer ticks between each two of those steps.
    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    QVector<int> ticksAtPreviews;
    const QMetaObject::Connection previewSteps =
        QObject::connect(batch->m_pProgressBar, &QProgressBar::valueChanged, [&](int value) {
            if (value > batch->m_pProgressBar->maximum() * 8 / 10)
                ticksAtPreviews << ticks;
        });
    tick.start();
    ASSERT_TRUE(scanned(batch, source));
    tick.stop();
    QObject::disconnect(previewSteps);
    EXPECT_EQ(ticksAtPreviews.size(), 20);
    for (int k = 1; k < ticksAtPreviews.size(); ++k)
        EXPECT_GT(ticksAtPreviews[k], ticksAtPreviews[k - 1]) << "previews " << k - 1 << " and " << k;
    // One job a picture, the unreadable file and the text file have none.
    ASSERT_EQ(batch->countVisibleJobs(), 20);
    EXPECT_EQ(batch->m_pImagesGroup->title(), QStringLiteral("Bilder: 20"));
    for (HDRBatchExposureWidget* job : batch->m_vecJobs) {
        ASSERT_NE(job, nullptr);
        EXPECT_TRUE(job->m_bReady);
        EXPECT_FALSE(job->m_labels[0]->pixmap().isNull());
        EXPECT_TRUE(job->m_labels[1]->isVisibleTo(job));
        EXPECT_FALSE(job->m_labels[2]->isVisibleTo(job));
    }
    const int tile = setBatchPreset(batch);
    ASSERT_GE(tile, 0);
    // The batch applies the automatic optimisation: the box switches all five tools
    // of the dock on, and the run's chain applies them.
    ASSERT_NE(dockOf(window), nullptr);
    EXPECT_FALSE(batch->m_pOptimizerCheckBox->isChecked());
    EXPECT_TRUE(allOptimizerTools(dockOf(window), false));
    clickOptimizerBox(batch);
    ASSERT_TRUE(batch->m_pOptimizerCheckBox->isChecked());
    EXPECT_TRUE(allOptimizerTools(dockOf(window), true));
    ASSERT_TRUE(waitFor([batch] { return batch->m_bPreviewsDone; }));
    for (HDRBatchExposureWidget* job : batch->m_vecJobs)
        EXPECT_FALSE(job->m_pPreviewLabel->pixmap().isNull()) << job->title().toStdString();
    // With subfolders (the default) the files come in descending order; the list
    // shows the job added last at the top.
    EXPECT_EQ(batch->m_vecJobs.first()->title(), QStringLiteral("Foto_19_png"));
    EXPECT_EQ(batch->m_vecJobs.last()->title(), QStringLiteral("Foto_00_jpg"));

    batch->m_pTargetEdit->setText(target);
    batch->m_pFormatCombo->setCurrentIndex(batch->m_pFormatCombo->findData(QStringLiteral(".tiff")));
    // The window stays responsive while the run goes on: no event waits long.
    QElapsedTimer gap;
    qint64 longestGap = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (gap.isValid())
            longestGap = std::max(longestGap, gap.elapsed());
        gap.restart();
    });
    // The run starts with the list's rows reduced to the pictures their labels
    // paint; the rows look as before. The first job is the last one the run takes.
    HDRBatchExposureWidget* first = batch->m_vecJobs.first();
    const QSize fullThumbnail = first->m_labels[0]->pixmap().size();
    const QImage before = first->grab().toImage();
    QTest::mouseClick(batch->m_pStartButton, Qt::LeftButton);
    ASSERT_NE(batch->m_pProcessThread, nullptr);
    probe.start();
    EXPECT_EQ(first->grab().toImage(), before);
    EXPECT_LT(first->m_labels[0]->pixmap().width(), fullThumbnail.width());
    EXPECT_LE(first->m_labels[0]->pixmap().width(), first->m_labels[0]->width() - 2);
    EXPECT_LE(first->m_labels[0]->pixmap().height(), first->m_labels[0]->height() - 2);
    EXPECT_LE(first->m_pPreviewLabel->pixmap().width(), first->m_pPreviewLabel->width() - 2);
    EXPECT_LE(first->m_pPreviewLabel->pixmap().height(), first->m_pPreviewLabel->height() - 2);
    ASSERT_TRUE(waitFor([batch] { return batch->m_pProcessThread == nullptr; }, 600000));
    probe.stop();
    std::printf("Longest wait between GUI events during the run: %lld ms\n", static_cast<long long>(longestGap));
    // 100 ms is the aim (12 to 36 ms here, the machine shared with other work); the
    // bound catches a GUI thread that waits for a job while leaving room for a
    // machine busy with other work.
    EXPECT_LT(longestGap, 1000) << "longest wait between GUI events: " << longestGap << " ms";

    // Every job was written, the reset cleared the list.
    EXPECT_EQ(batch->m_lstLastWritten.size(), 20);
    EXPECT_TRUE(batch->m_vecJobs.isEmpty());
    EXPECT_TRUE(QFile::exists(target + "/Foto_00_jpg_0.tiff"));
    QFile older(target + "/Foto_00_jpg.tiff");
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older result"));
    for (const QString& path : batch->m_lstLastWritten) {
        FIBITMAP* b = readBack(path);
        EXPECT_NE(b, nullptr) << path.toStdString();
        if (b)
            FreeImage_Unload(b);
    }
    // No temporary file is left behind and the sources are as they were.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 21);
    for (auto it = hashes.cbegin(); it != hashes.cend(); ++it)
        EXPECT_EQ(hashOf(source + "/" + it.key()), it.value()) << it.key().toStdString();
    batch->close();

    // The results equal the single-picture road's full-size result for the same file
    // and chain, that road running with the optimizer tools on as the batch did.
    for (int i : {1, 4, 5}) {
        QSize size;
        const std::vector<uint16_t> single = fullSizeSingleRoad(photos[i], true, &size);
        ASSERT_FALSE(single.empty());
        QString name = QFileInfo(photos[i]).completeBaseName() + "_" + QFileInfo(photos[i]).suffix() + ".tiff";
        FIBITMAP* b = readBack(target + "/" + name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        ASSERT_EQ(int(FreeImage_GetWidth(b)), size.width());
        ASSERT_EQ(int(FreeImage_GetHeight(b)), size.height());
        ASSERT_EQ(FreeImage_GetImageType(b), FIT_RGB16);
        size_t differing = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(b, size.height() - 1 - y));
            for (int x = 0; x < size.width() * 3; ++x)
                differing += row[x] != single[size_t(y) * size.width() * 3 + x] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << name.toStdString();
        FreeImage_Unload(b);
    }
}

TEST_F(BatchProgramTest, TheBoxSwitchesAllOptimizerToolsAndClosingGivesTheDockItsSettingsBack)
{
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    ASSERT_NE(dock, nullptr);
    // The user's own dock: the landscape structure type, DeNoise and Color on with a
    // correction of DeNoise, the other three tools off.
    dock->m_apStructureTypeButtons[4]->click();
    ASSERT_EQ(dock->getStructureDetectionType(), 4);
    QTest::mouseClick(dock->optimizeAllInActiveButton(), Qt::LeftButton);
    QTest::mouseClick(dock->optimizerTool(Chain::eOPT_DENOISE).pButton, Qt::LeftButton);
    QTest::mouseClick(dock->optimizerTool(Chain::eOPT_COLOR).pButton, Qt::LeftButton);
    HDRSlider* denoise = dock->optimizerTool(Chain::eOPT_DENOISE).pSlider;
    dock->setOptimizerDeNoiseOptimum(0.4f);
    denoise->setValue(60);
    emit denoise->valueUpdated();
    const float trend = dock->getOptimizerTrend(Chain::eOPT_DENOISE);
    ASSERT_NEAR(trend, 0.2f, 1e-6);
    const bool mine[Chain::eOPT_TOOLS] = {true, false, false, true, false};
    auto expectMine = [&](const char* when) {
        EXPECT_EQ(dock->getStructureDetectionType(), 4) << when;
        for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
            EXPECT_EQ(dock->isOptimizerOn(Chain::EOptimizerTool(t)), mine[t]) << when << ", tool " << t;
        EXPECT_EQ(dock->getOptimizerTrend(Chain::eOPT_DENOISE), trend) << when;
        EXPECT_FALSE(dock->optimizerTool(Chain::eOPT_GAMMA).pSlider->isVisibleTo(dock)) << when;
        EXPECT_TRUE(dock->optimizeAllActiveButton()->isChecked()) << when;
        EXPECT_EQ(MP_UI_GetBatchMode(), 0) << when;
    };

    // Opened with the box unchecked: no structure type, every tool off.
    HDRBatchWindow* batch = openBatch(window, false, false);
    ASSERT_NE(batch, nullptr);
    ASSERT_FALSE(batch->m_pOptimizerCheckBox->isChecked());
    EXPECT_EQ(dock->getStructureDetectionType(), 0);
    EXPECT_TRUE(allOptimizerTools(dock, false));
    EXPECT_TRUE(dock->optimizeAllInActiveButton()->isChecked());
    // Every click switches all five tools, a tool switched on from its learned trend.
    for (bool on : {true, false, true}) {
        clickOptimizerBox(batch);
        ASSERT_EQ(batch->m_pOptimizerCheckBox->isChecked(), on);
        EXPECT_TRUE(allOptimizerTools(dock, on)) << on;
        for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
            EXPECT_EQ(dock->optimizerTool(t).pSlider->isVisibleTo(dock), on) << t;
    }
    EXPECT_EQ(dock->getOptimizerTrend(Chain::eOPT_DENOISE), dock->optimizerTool(Chain::eOPT_DENOISE).fLearnedTrend);
    batch->close();
    expectMine("after closing");

    // The box keeps its state: the next opening switches every tool on at once, and
    // Escape gives everything back as closing does.
    batch = openBatch(window, false, false);
    ASSERT_TRUE(batch->m_pOptimizerCheckBox->isChecked());
    EXPECT_TRUE(allOptimizerTools(dock, true));
    EXPECT_EQ(dock->getStructureDetectionType(), 0);
    EXPECT_EQ(MP_UI_GetBatchMode(), 1);
    QTest::keyClick(batch, Qt::Key_Escape);
    EXPECT_FALSE(batch->isVisible());
    expectMine("after Escape");
}

TEST_F(BatchProgramTest, AStopInTheMiddleLeavesOnlyWholeFilesAndThe32BitBatchWritesFloatPictures)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/Quelle";
    const QString target = dir.path() + "/Ziel";
    ASSERT_TRUE(QDir().mkpath(target));
    writePhotoFolder(source, 5);
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();

    HDRBatchWindow* batch = openBatch(window, false, false);
    ASSERT_TRUE(scanned(batch, source));
    ASSERT_GE(setBatchPreset(batch), 0);
    ASSERT_TRUE(waitFor([batch] { return batch->m_bPreviewsDone; }));
    batch->m_pTargetEdit->setText(target);
    batch->startClicked();
    ASSERT_NE(batch->m_pProcessThread, nullptr);
    // The user presses Stop as soon as the first job is done.
    QObject::connect(batch->m_pProcessThread, &HDRBatchProcessThread::removeBatchExposure, batch,
                     [batch] { batch->progressCancelRequested(); }, Qt::DirectConnection);
    ASSERT_TRUE(waitFor([batch] { return batch->m_pProcessThread == nullptr; }, 600000));
    EXPECT_GE(batch->m_lstLastWritten.size(), 1);
    EXPECT_LT(batch->m_lstLastWritten.size(), 5);
    const QStringList left = QDir(target).entryList(QDir::Files);
    EXPECT_EQ(left.size(), batch->m_lstLastWritten.size()) << left.join(',').toStdString();
    for (const QString& name : left) {
        FIBITMAP* b = readBack(target + "/" + name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        if (b)
            FreeImage_Unload(b);
    }
    batch->close();

    // 32-bit: every job as a float picture, no chain; the same name is written over.
    const QString target32 = dir.path() + "/Ziel32";
    ASSERT_TRUE(QDir().mkpath(target32));
    batch = openBatch(window, false, true);
    EXPECT_FALSE(batch->m_pPresetCombo->isVisibleTo(batch));
    EXPECT_EQ(batch->m_pFormatCombo->currentData().toString(), QStringLiteral(".hdr"));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(scanned(batch, source));
        batch->m_pTargetEdit->setText(target32);
        batch->m_pFormatCombo->setCurrentIndex(batch->m_pFormatCombo->findData(QStringLiteral(".pfm")));
        batch->startClicked();
        ASSERT_TRUE(waitFor([batch] { return batch->m_pProcessThread == nullptr; }, 600000));
        EXPECT_EQ(batch->m_lstLastWritten.size(), 5);
    }
    const QStringList floats = QDir(target32).entryList(QDir::Files);
    EXPECT_EQ(floats.size(), 5) << floats.join(',').toStdString();
    for (const QString& name : floats) {
        EXPECT_TRUE(name.endsWith(".pfm"));
        FIBITMAP* b = readBack(target32 + "/" + name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(FreeImage_GetImageType(b), FIT_RGBF);
        FreeImage_Unload(b);
    }
    batch->close();
}

TEST_F(BatchProgramTest, TheBrowserOpensAJobAsAProjectOfTheMainWindow)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/Quelle";
    const QStringList photos = writePhotoFolder(source, 3);
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    auto* batch = qobject_cast<HDRBatchWindow*>(window.m_pBatchWindow);
    ASSERT_NE(batch, nullptr);
    int previewsSeen = 0;
    // The user waits for the list and double-clicks the preview of the first photo.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(batch->isVisible());
        EXPECT_EQ(batch->windowTitle(), QStringLiteral("Bilddaten-Browser"));
        EXPECT_FALSE(batch->m_pStartButton->isVisibleTo(batch));
        ASSERT_TRUE(scanned(batch, source));
        for (HDRBatchExposureWidget* job : batch->m_vecJobs) {
            EXPECT_FALSE(job->isCheckable());
            previewsSeen += job->m_pPreviewLabel->pixmap().isNull() ? 0 : 1;
        }
        HDRBatchExposureWidget* chosen = nullptr;
        for (HDRBatchExposureWidget* job : batch->m_vecJobs)
            if (job->title() == QStringLiteral("Foto_00_jpg"))
                chosen = job;
        ASSERT_NE(chosen, nullptr);
        QTest::mouseDClick(chosen->m_pPreviewLabel, Qt::LeftButton);
    });
    window.exposureSeriesBrowse();
    EXPECT_EQ(previewsSeen, 3);
    EXPECT_EQ(batch->chosenFiles(), QStringList{photos[0]});
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    ASSERT_NE(window.m_pExposureSeries->m_pMaster, nullptr);
    EXPECT_EQ(window.m_pExposureSeries->m_pMaster->GetFilePath(), photos[0]);
}

namespace {

// A tree of empty files (none of them a picture) in folders of its own: a folder
// the user types into the source field may hold hundreds of thousands of files.
void writeLargeTree(const QString& root, int folders, int filesPerFolder)
{
    for (int f = 0; f < folders; ++f) {
        const QString folder = root + QStringLiteral("/ordner_%1").arg(f, 4, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QByteArray base = QFile::encodeName(folder);
        for (int k = 0; k < filesPerFolder; ++k) {
            const QByteArray name = base + "/notiz_" + QByteArray::number(k) + ".txt";
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
}

// The longest time the GUI thread let a 10 ms timer wait: how long a click or a
// repaint could have waited meanwhile.
class CGuiGapProbe {
public:
    CGuiGapProbe()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_gap.isValid())
                m_iLongest = std::max(m_iLongest, m_gap.elapsed());
            m_gap.restart();
        });
        m_timer.start();
    }
    qint64 longest() const { return m_iLongest; }

private:
    QTimer m_timer;
    QElapsedTimer m_gap;
    qint64 m_iLongest = 0;
};

// One key typed into a widget, as the user types it; returns how long the window
// took to take it.
qint64 typeKey(QWidget* widget, Qt::Key key, char text = 0)
{
    QElapsedTimer timer;
    timer.start();
    if (text)
        QTest::keyClick(widget, text);
    else
        QTest::keyClick(widget, key);
    return timer.elapsed();
}

QStringList jobTitles(HDRBatchWindow* batch)
{
    QStringList titles;
    for (HDRBatchExposureWidget* job : batch->m_vecJobs)
        if (job)
            titles << job->title();
    return titles;
}

} // namespace

// A main window made while another is still there (as a test does): the batch window
// that goes deletes its own hover label, and the jobs of the one left keep theirs and
// the dock of their merge method.
TEST_F(BatchProgramTest, ABatchWindowThatGoesLeavesTheHoverLabelAndDockOfTheOneLeft)
{
    auto first = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Debian"));
    const QPointer<QLabel> firstLabel = HDRBatchExposureWidget::s_pHoverLabel;
    auto second = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Debian"));
    const QPointer<QLabel> secondLabel = HDRBatchExposureWidget::s_pHoverLabel;
    ASSERT_TRUE(firstLabel && secondLabel && firstLabel != secondLabel);
    first.reset();
    EXPECT_TRUE(firstLabel.isNull()) << "the first batch window's hover label is left";
    ASSERT_FALSE(secondLabel.isNull());
    EXPECT_EQ(HDRBatchExposureWidget::s_pHoverLabel, secondLabel.data());
    EXPECT_EQ(HDRBatchExposureWidget::s_pOperatorDock, qobject_cast<HDROperatorDockWidget*>(second->m_pHDROperatorDock));
    EXPECT_NE(HDRBatchExposureWidget::s_fnBatchChain, nullptr);
    second.reset();
    EXPECT_TRUE(secondLabel.isNull());
    EXPECT_EQ(HDRBatchExposureWidget::s_pHoverLabel, nullptr);
    EXPECT_EQ(HDRBatchExposureWidget::s_pOperatorDock, nullptr);
}

TEST_F(BatchProgramTest, TypingTheSourceFolderKeepsTheWindowAnsweringWhileALargeTreeIsScanned)
{
    QTemporaryDir dir;
    // 100,000 files besides two photos deep in the tree, and a small folder of three.
    const QString large = dir.path() + "/gross";
    writeLargeTree(large, 200, 500);
    writePhotoFolder(large + "/ordner_0150/bilder", 2);
    const QString small = dir.path() + "/klein";
    const QStringList smallPhotos = writePhotoFolder(small, 3);
    // A named pipe that only looks like a picture: opening it would block its loader,
    // and the window waiting for that loader, for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(small + "/Leitung.jpg").constData(), 0644), 0);
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    HDRBatchWindow* batch = openBatch(window, false, false);
    ASSERT_NE(batch, nullptr);
    QLineEdit* edit = batch->m_pSourceEdit;
    edit->setFocus();
    edit->setText(large.chopped(1));
    ASSERT_EQ(batch->m_pStatusLabel->text(), QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));

    // The last letter makes the path a folder: the scan starts and the key is taken
    // at once, while the tree is still being walked.
    CGuiGapProbe probe;
    qint64 slowestKey = typeKey(edit, Qt::Key_unknown, large.back().toLatin1());
    EXPECT_EQ(batch->m_pStatusLabel->text(), QStringLiteral("Der Quellordner wird nach Dateien durchsucht."));
    EXPECT_TRUE(batch->m_bLoading);
    ASSERT_TRUE(waitFor([batch] { return !batch->m_bLoading && batch->m_bPreviewsDone; }));
    EXPECT_EQ(jobTitles(batch), (QStringList{QStringLiteral("Foto_01_png"), QStringLiteral("Foto_00_jpg")}));
    EXPECT_EQ(batch->m_pStatusLabel->text(), QStringLiteral("Bilder anpassen oder Berechnung starten"));

    // Typed again, and changed to the small folder while the walk goes on: every key
    // is taken at once, the stopped walk adds nothing, and the small folder's photos
    // alone make the list, in the scan's order.
    edit->setText(large.chopped(1));
    slowestKey = std::max(slowestKey, typeKey(edit, Qt::Key_unknown, large.back().toLatin1()));
    ASSERT_TRUE(batch->m_bLoading);
    for (int k = 0; k < QStringLiteral("gross").size(); ++k)
        slowestKey = std::max(slowestKey, typeKey(edit, Qt::Key_Backspace));
    for (QChar c : QStringLiteral("klein"))
        slowestKey = std::max(slowestKey, typeKey(edit, Qt::Key_unknown, c.toLatin1()));
    ASSERT_EQ(edit->text(), small);
    ASSERT_TRUE(waitFor([batch] { return !batch->m_bLoading && batch->m_bPreviewsDone; }));
    EXPECT_EQ(jobTitles(batch), (QStringList{QStringLiteral("Foto_02_tif"), QStringLiteral("Foto_01_png"),
                                             QStringLiteral("Foto_00_jpg")}));
    batch->m_vecJobs.first()->updateFileList();
    EXPECT_EQ(batch->m_vecJobs.first()->getFileList().first().strPath, smallPhotos[2]);
    // The walks the typing stopped end on their own; none is left behind.
    EXPECT_TRUE(waitFor([batch] { return batch->m_vecStoppedScans.isEmpty(); }, 60000));
    std::printf("Slowest key %lld ms, longest wait between GUI events %lld ms\n", static_cast<long long>(slowestKey),
                static_cast<long long>(probe.longest()));
    // Every key is taken within 100 ms (22 to 39 ms here, where the walk on the GUI
    // thread took 1.2 s for the key that starts it). Between the keys the window
    // serves its events while the tree is walked: 83 to 380 ms at most here, on a
    // machine running 20 to 40 other processes on 8 processors; the bound leaves
    // room for such a machine and still catches a walk that holds the window.
    EXPECT_LT(slowestKey, tk_tests::Paced(100));
    EXPECT_LT(probe.longest(), tk_tests::Paced(1000));

    // The folder dialog's answer scans again even when it names the same folder.
    edit->setText(QString());
    edit->setText(small);
    ASSERT_TRUE(waitFor([batch] { return !batch->m_bLoading && batch->m_bPreviewsDone; }));
    EXPECT_EQ(batch->countVisibleJobs(), 3);
    batch->close();
}

TEST_F(BatchProgramTest, ADamagedPictureIsNeverWrittenAsAResultWithoutSayingSo)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/Quelle";
    const QString target = dir.path() + "/Ziel";
    ASSERT_TRUE(QDir().mkpath(target));
    const QStringList photos = writePhotoFolder(source, 4);
    // Foto_03 cut off after 60 % of its bytes, as an interrupted copy leaves it: the
    // image library still decodes it, grey below the cut, and says so.
    const QString cut = photos[3];
    ASSERT_TRUE(cut.endsWith(".jpg"));
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() * 6 / 10));
    }
    // A picture narrower than 500 pixels never enters the list.
    {
        FIBITMAP* narrow = FreeImage_Allocate(499, 700, 24);
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, narrow, QFile::encodeName(source + "/schmal.png").constData(), 0));
        FreeImage_Unload(narrow);
    }
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    HDRBatchWindow* batch = openBatch(window, false, false);
    ASSERT_TRUE(scanned(batch, source));
    ASSERT_GE(setBatchPreset(batch), 0);
    ASSERT_TRUE(waitFor([batch] { return batch->m_bPreviewsDone; }));
    EXPECT_EQ(jobTitles(batch), (QStringList{QStringLiteral("Foto_03_jpg"), QStringLiteral("Foto_02_tif"),
                                             QStringLiteral("Foto_01_png"), QStringLiteral("Foto_00_jpg")}));

    // The run: what the progress window shows is read while it waits for Continue.
    QString log;
    QTimer reader;
    reader.setInterval(5);
    QObject::connect(&reader, &QTimer::timeout, [&log] {
        if (HDRProgressThread* scope = HDRProgressThread::current())
            if (HDRProgressWindow* progress = scope->window())
                log = progress->log()->toPlainText();
    });
    reader.start();
    batch->m_pTargetEdit->setText(target);
    batch->m_pFormatCombo->setCurrentIndex(batch->m_pFormatCombo->findData(QStringLiteral(".jpg")));
    QTest::mouseClick(batch->m_pStartButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([batch] { return batch->m_pProcessThread == nullptr; }, 600000));
    reader.stop();
    EXPECT_EQ(QDir(target).entryList(QDir::Files),
              (QStringList{"Foto_00_jpg.jpg", "Foto_01_png.jpg", "Foto_02_tif.jpg"}));
    EXPECT_EQ(batch->m_lstLastWritten.size(), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("Foto_03.jpg: Die Bilddatei ist beschädigt oder unvollständig, es wird "
                                            "kein Ergebnis gespeichert.")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("4/4")));
    // The error holds the progress window until the user has read it; the run's log
    // is where it is said, no box on top.
    EXPECT_GE(user.errorsShown, 1);
    EXPECT_EQ(user.warnings, 0) << user.lastWarning.toStdString();

    // Automatic grouping leaves out pictures too dark or too bright to merge.
    const QString shades = dir.path() + "/Helligkeit";
    writePhotoFolder(shades, 1);
    for (const auto& [name, grey] : {std::pair{"schwarz.png", 0}, std::pair{"weiss.png", 255}}) {
        FIBITMAP* b = FreeImage_Allocate(800, 600, 24);
        RGBQUAD colour{BYTE(grey), BYTE(grey), BYTE(grey), 0};
        FreeImage_FillBackground(b, &colour);
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, b, QFile::encodeName(shades + "/" + name).constData(), 0));
        FreeImage_Unload(b);
    }
    batch = openBatch(window, false, false);
    batch->m_pMatchModeCombo->setCurrentIndex(batch->m_pMatchModeCombo->findData(0));
    ASSERT_TRUE(scanned(batch, shades));
    EXPECT_EQ(jobTitles(batch), QStringList{QStringLiteral("Foto_00_jpg")});
    batch->close();
}

// Pictures the list cannot take (smaller than 500 pixels a side, or unreadable) are
// named with their reason once the scan has ended, in the user's language, while
// the others run; the reset after the run, and the next folder's scan, no longer
// name them. What the window says while it loads is read as it shows.
TEST_F(BatchProgramTest, APictureLeftOutOfTheListIsNamedWithItsReasonAndTheOthersRun)
{
    const struct {
        const char* locale;
        const char* loading;
        const char* small;
        const char* unreadable;
        const char* reset;
    } cases[] = {
        {"de_DE", "Ordner wird nach Bildmaterial durchsucht...", "klein.jpg nicht aufgenommen: kleiner als 500 Pixel",
         "kaputt.jpg nicht aufgenommen: nicht lesbar", "Bitte gültigen Quell & Zielordner wählen..."},
        {"en_GB", "Searching the folder for pictures...", "klein.jpg left out: smaller than 500 pixels",
         "kaputt.jpg left out: cannot be read", "Please choose a valid source and target folder..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_%1").arg(QLatin1String(c.locale)),
                                    QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
        QCoreApplication::installTranslator(&translator);
        QTemporaryDir dir;
        const QString source = dir.path() + "/Quelle";
        const QString target = dir.path() + "/Ziel";
        ASSERT_TRUE(QDir().mkpath(target));
        writePhotoFolder(source, 2);
        {
            // 451 x 300, as a web picture or a thumbnail beside the photographs.
            FIBITMAP* small = FreeImage_Allocate(451, 300, 24);
            RGBQUAD grey{120, 120, 120, 0};
            FreeImage_FillBackground(small, &grey);
            ASSERT_TRUE(FreeImage_Save(FIF_JPEG, small, QFile::encodeName(source + "/klein.jpg").constData(), 90));
            FreeImage_Unload(small);
            QFile broken(source + "/kaputt.jpg");
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write(QByteArray(4096, 'x'));
        }
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        HDRBatchWindow* batch = openBatch(window, false, false);
        ASSERT_NE(batch, nullptr);
        auto* leftOut = batch->findChild<QPlainTextEdit*>(QStringLiteral("batch_left_out"));
        ASSERT_NE(leftOut, nullptr);
        QStringList statuses;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QString now = batch->m_pStatusLabel->text();
            if (statuses.isEmpty() || statuses.last() != now)
                statuses << now;
            // Nothing is named before the scan has ended.
            if (batch->m_bLoading) {
                EXPECT_FALSE(leftOut->isVisible());
            }
        });
        watch.start();
        ASSERT_TRUE(scanned(batch, source));
        watch.stop();
        EXPECT_TRUE(statuses.contains(QLatin1String(c.loading))) << statuses.join(" | ").toStdString();
        EXPECT_EQ(batch->countVisibleJobs(), 2);
        EXPECT_TRUE(leftOut->isVisible());
        EXPECT_EQ(leftOut->toPlainText().split('\n'),
                  (QStringList{QLatin1String(c.unreadable), QLatin1String(c.small)}));

        ASSERT_GE(setBatchPreset(batch), 0);
        ASSERT_TRUE(waitFor([batch] { return batch->m_bPreviewsDone; }));
        batch->m_pTargetEdit->setText(target);
        batch->m_pFormatCombo->setCurrentIndex(batch->m_pFormatCombo->findData(QStringLiteral(".jpg")));
        QTest::mouseClick(batch->m_pStartButton, Qt::LeftButton);
        ASSERT_TRUE(waitFor([batch] { return batch->m_pProcessThread == nullptr; }, 600000));
        EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"Foto_00_jpg.jpg", "Foto_01_png.jpg"}));
        // The reset after the run leaves no folder, no list and nothing left out.
        EXPECT_EQ(batch->m_pStatusLabel->text(), QString::fromUtf8(c.reset));
        EXPECT_TRUE(batch->m_pSourceEdit->text().isEmpty());
        EXPECT_EQ(batch->countVisibleJobs(), 0);
        EXPECT_TRUE(batch->isVisible());
        EXPECT_TRUE(leftOut->isHidden());
        EXPECT_TRUE(leftOut->toPlainText().isEmpty()) << leftOut->toPlainText().toStdString();

        // A folder whose pictures all enter the list names nothing.
        batch = openBatch(window, false, false);
        const QString clean = dir.path() + "/Sauber";
        writePhotoFolder(clean, 1);
        ASSERT_TRUE(scanned(batch, clean));
        EXPECT_EQ(batch->countVisibleJobs(), 1);
        EXPECT_FALSE(leftOut->isVisible());
        batch->close();
        window.close();
        QCoreApplication::removeTranslator(&translator);
    }
}

// A folder of pictures that the list takes none of does not read as a folder without
// pictures: the window says none could be taken and names each one with its reason.
// A folder that holds no picture at all still says so, and names nothing.
TEST_F(BatchProgramTest, AFolderWhosePicturesAreAllLeftOutIsNotCalledAFolderWithoutPictures)
{
    const struct {
        const char* locale;
        const char* noneTaken;
        const char* chelsea;
        const char* coffee;
        const char* noPictures;
    } cases[] = {
        {"de_DE", "Kein Bild des Quellordners konnte aufgenommen werden (die Gründe stehen unten).",
         "chelsea.png nicht aufgenommen: kleiner als 500 Pixel", "coffee.png nicht aufgenommen: kleiner als 500 Pixel",
         "Der Quellordner enthält keine Bilddateien."},
        {"en_GB", "No picture of the source folder could be taken (the reasons are below).",
         "chelsea.png left out: smaller than 500 pixels", "coffee.png left out: smaller than 500 pixels",
         "The source folder holds no picture files."},
    };
    QTemporaryDir dir;
    // The sample photos 451 x 300 and 600 x 400, as they are.
    const QString small = dir.path() + "/Klein";
    ASSERT_TRUE(QDir().mkpath(small));
    for (const char* photo : {"chelsea.png", "coffee.png"}) {
        ASSERT_TRUE(QFile::copy(QString(TK_SAMPLE_PHOTOS) + "/" + photo, small + "/" + photo));
    }
    const QString empty = dir.path() + "/Leer";
    ASSERT_TRUE(QDir().mkpath(empty));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_%1").arg(QLatin1String(c.locale)),
                                    QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
        QCoreApplication::installTranslator(&translator);
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        HDRBatchWindow* batch = openBatch(window, false, false);
        ASSERT_NE(batch, nullptr);
        auto* leftOut = batch->findChild<QPlainTextEdit*>(QStringLiteral("batch_left_out"));
        ASSERT_NE(leftOut, nullptr);

        ASSERT_TRUE(scanned(batch, small));
        EXPECT_EQ(batch->countVisibleJobs(), 0);
        EXPECT_EQ(batch->m_pStatusLabel->text().toStdString(), c.noneTaken);
        EXPECT_TRUE(leftOut->isVisible());
        EXPECT_EQ(leftOut->toPlainText().split('\n'), (QStringList{QLatin1String(c.chelsea), QLatin1String(c.coffee)}));
        // Another preset previews the list again: it still says the same.
        QComboBox* presets = batch->m_pPresetCombo;
        ASSERT_GT(presets->count(), 1);
        presets->setCurrentIndex((presets->currentIndex() + 1) % presets->count());
        EXPECT_EQ(batch->m_pStatusLabel->text().toStdString(), c.noneTaken);

        // No file to load: the scan ends without previews.
        batch->m_pSourceEdit->setText(empty);
        ASSERT_TRUE(waitFor([batch] { return !batch->m_bLoading; }));
        EXPECT_EQ(batch->countVisibleJobs(), 0);
        EXPECT_EQ(batch->m_pStatusLabel->text().toStdString(), c.noPictures);
        EXPECT_TRUE(leftOut->isHidden());
        batch->close();
        window.close();
        QCoreApplication::removeTranslator(&translator);
    }
}

// Screenshots for looking at the windows (not part of the suite): run under Xvfb with
// --gtest_also_run_disabled_tests, TK_SHOT_DIR set and TK_SHOT_LOCALE de_DE or en_GB.
TEST_F(BatchProgramTest, DISABLED_Screenshots)
{
    const QString shots = qEnvironmentVariable("TK_SHOT_DIR");
    const QString locale = qEnvironmentVariable("TK_SHOT_LOCALE", QStringLiteral("en_GB"));
    ASSERT_FALSE(shots.isEmpty());
    CProgramState::instance()->setLocale(locale);
    CProgramState::instance()->loadTranslation(locale, QString::fromUtf8(TK_PROGRAM_FOLDER) + "/translations");
    QCoreApplication::installTranslator(&CProgramState::instance()->m_translator);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString tag = QStringLiteral("%1_%2x%3").arg(locale).arg(screen.width()).arg(screen.height());
    auto shoot = [&](const QString& name) {
        for (int i = 0; i < 30; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + "/" + name + "_" + tag + ".png");
    };
    QTemporaryDir dir;
    const QString source = dir.path() + "/Quelle";
    writePhotoFolder(source, 6);
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.showMaximized();
    HDROptionsWindow* options = window.m_pOptionsWindow;
    options->show();
    for (int tab = 0; tab < 4; ++tab) {
        options->m_pTabWidget->setCurrentIndex(tab);
        shoot(QStringLiteral("options_tab%1").arg(tab));
    }
    options->close();
    auto* report = qobject_cast<HDRStatisticWindow*>(window.m_pStatisticWindow);
    report->show();
    shoot(QStringLiteral("statistics"));
    report->close();
    const struct {
        bool browser, hdr32;
        const char* name;
    } modes[] = {{false, false, "batch"}, {false, true, "batch32"}, {true, false, "browser"}};
    for (const auto& mode : modes) {
        HDRBatchWindow* batch = openBatch(window, mode.browser, mode.hdr32);
        ASSERT_TRUE(scanned(batch, source));
        if (!mode.browser && !mode.hdr32)
            setBatchPreset(batch);
        waitFor([batch] { return batch->m_bPreviewsDone; });
        shoot(QString::fromLatin1(mode.name));
        batch->close();
    }
}

// The batch window while a large tree is typed into its source field, for looking at
// (not part of the suite): run under Xvfb with --gtest_also_run_disabled_tests,
// TK_SHOT_DIR set and TK_SHOT_LOCALE de_DE or en_GB; TK_SHOT_TREE names a folder
// that keeps the generated tree between runs.
TEST_F(BatchProgramTest, DISABLED_ScreenshotWhileALargeTreeIsTyped)
{
    const QString shots = qEnvironmentVariable("TK_SHOT_DIR");
    const QString locale = qEnvironmentVariable("TK_SHOT_LOCALE", QStringLiteral("en_GB"));
    const QString tree = qEnvironmentVariable("TK_SHOT_TREE");
    ASSERT_FALSE(shots.isEmpty());
    ASSERT_FALSE(tree.isEmpty());
    if (!QFileInfo::exists(tree + "/ordner_0399")) {
        writeLargeTree(tree, 400, 500);
        writePhotoFolder(tree + "/ordner_0200/bilder", 6);
    }
    CProgramState::instance()->setLocale(locale);
    CProgramState::instance()->loadTranslation(locale, QString::fromUtf8(TK_PROGRAM_FOLDER) + "/translations");
    QCoreApplication::installTranslator(&CProgramState::instance()->m_translator);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString tag = QStringLiteral("%1_%2x%3").arg(locale).arg(screen.width()).arg(screen.height());
    auto shoot = [&](const QString& name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + "/" + name + "_" + tag + ".png");
    };
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.showMaximized();
    HDRBatchWindow* batch = openBatch(window, false, false);
    batch->m_pSourceEdit->setFocus();
    batch->m_pSourceEdit->setText(tree.chopped(1));
    QTest::keyClick(batch->m_pSourceEdit, tree.back().toLatin1());
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("Status while typed: %s (loading %d)\n", batch->m_pStatusLabel->text().toLocal8Bit().constData(),
                int(batch->m_bLoading));
    shoot(QStringLiteral("batch_typing"));
    ASSERT_TRUE(waitFor([batch] { return !batch->m_bLoading && batch->m_bPreviewsDone; }));
    for (int i = 0; i < 30; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    shoot(QStringLiteral("batch_typed"));
    batch->close();
}
