// The RAW adjustment dialog inside the program: opened by the main window's command on
// a JPEG and on a DNG made from a real photo, applying exactly what the series' own
// RAW adjustment gives, closing without a trace, the camera profiles of a private home
// folder, the large view driven by the mouse, and the preview worker beside the
// presets' thumbnail timer.
#include "raw_module_fixture.h"

#include "engine/core/mp_lock.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/kit_slider.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QWheelEvent>
#include <QScrollBar>
#include <QShortcut>
#include "document/buffers.h"
#include "gui/raw/raw_module_host.h"
#include <QGuiApplication>
#include <QScreen>
#include <QTranslator>

#include <cstring>

namespace {

int SliderIndex(CRawModule* d, int id)
{
    for (int i = 0; i < d->m_pControls->m_SliderDescs.Count(); ++i)
        if (d->m_pControls->m_SliderDescs.At(i).eParam == id)
            return i;
    return -1;
}

// A user's slider move: an action on the slider itself (to its end by default).
void MoveSlider(CRawModule* d, int id, int action = QAbstractSlider::SliderToMaximum)
{
    const int i = SliderIndex(d, id);
    ASSERT_GE(i, 0);
    d->m_pControls->m_Sliders[i]->TriggerAction(action);
}

std::vector<uint16_t> Direct(CExposureSeries* series, const std::vector<uint16_t>& source,
                             const SRawModuleParams& params)
{
    std::vector<uint16_t> out(source.size());
    series->CalcRAWAdjustOnBuffer(params, series->m_iWidth, series->m_iHeight,
                                  reinterpret_cast<const RGB48*>(source.data()), reinterpret_cast<RGB48*>(out.data()),
                                  -1, 0.0f, 1.0f, 1.0f);
    return out;
}

void SendWheel(QWidget* w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent ev(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &ev);
}

QString cameraJpeg(const QTemporaryDir& dir) { return writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1); }

} // namespace

TEST_F(RawModuleTest, AnwendenAppliesTheValuesAsTheSeriesAdjustmentDoes)
{
    QTemporaryDir dir;
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, cameraJpeg(dir), QStringLiteral("Debian"));
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    ASSERT_TRUE(window.rawModuleAct->isEnabled());
    const std::vector<uint16_t> before = pictureOf(series->m_vecExposures[0]);
    SRawModuleParams applied;
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d));
        // The camera's own profile is selected and holds the defaults: nothing to apply.
        EXPECT_EQ(d->m_pProfileControls->m_pComboBox->currentIndex(), d->m_pProfileControls->m_iAutoProfileIndex);
        EXPECT_FALSE(d->m_pApplyButton->isEnabled());
        EXPECT_FALSE(d->m_pResetButton->isEnabled());
        EXPECT_EQ(d->m_pImage->m_iShown, 2);
        EXPECT_FALSE(d->m_pImage->pixmap().isNull());
        EXPECT_FALSE(d->m_pTopControls->m_pHistogramm->pixmap().isNull());
        // The strip of a one-exposure series is hidden, its entry selected.
        EXPECT_FALSE(d->m_pExposures->isVisible());
        EXPECT_EQ(d->m_pExposures->GetSelectedIndex(), 0);

        MoveSlider(d, eEXPOSE_CONTRAST);
        MoveSlider(d, eCOLOR_INTENSITY);
        ASSERT_TRUE(waitIdle(d));
        EXPECT_TRUE(d->m_pApplyButton->isEnabled());
        EXPECT_TRUE(d->m_pControls->m_abPageChanged[3]);
        EXPECT_TRUE(d->m_pSelector->m_apButtons[0]->isEnabled());
        applied = d->m_Params;
        QTest::mouseClick(d->m_pApplyButton, Qt::LeftButton);
    });
    EXPECT_FALSE(window.m_pRawModule->isVisible());
    // The camera profile was modified: one question, answered "Nein".
    EXPECT_EQ(user.questions, 1);
    EXPECT_EQ(user.lastQuestion, QStringLiteral("Soll das Profil gespeichert werden?"));
    EXPECT_GT(*applied.GetParam(eEXPOSE_CONTRAST), 0.5f);
    EXPECT_GT(*applied.GetParam(eCOLOR_INTENSITY), 0.5f);
    const std::vector<uint16_t> after = pictureOf(series->m_vecExposures[0]);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Direct(series, before, applied));
    window.close();
}

TEST_F(RawModuleTest, SchliessenOnADngLeavesEverythingAsItWas)
{
    QTemporaryDir dir;
    const QString dng = writePhotoDng(dir.path() + "/photo.dng", "chelsea.png", 480, 320);
    ASSERT_FALSE(dng.isEmpty());
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, dng, QStringLiteral("Debian"));
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->GetExposureCount(), 1);
    const std::vector<uint16_t> before = pictureOf(series->m_vecExposures[0]);
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d));
        const qint64 first = d->m_pImage->pixmap().cacheKey();
        MoveSlider(d, eEXPOSE_BRILLIANCE);
        ASSERT_TRUE(waitIdle(d));
        // A new picture from the worker.
        EXPECT_NE(d->m_pImage->pixmap().cacheKey(), first);
        EXPECT_TRUE(d->m_pApplyButton->isEnabled());
        QTest::mouseClick(d->m_pCloseButton, Qt::LeftButton);
    });
    EXPECT_FALSE(window.m_pRawModule->isVisible());
    EXPECT_EQ(pictureOf(series->m_vecExposures[0]), before);
    window.close();
}

TEST_F(RawModuleTest, CameraProfilesAreListedCheckedSavedAndNeverOverwritten)
{
    QTemporaryDir dir;
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, cameraJpeg(dir), QStringLiteral("Debian"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    const QString camera = window.m_pExposureSeries->GetCameraName(true);
    const QString cameraFile = profileFolder() + camera + ".prf";

    // An empty folder: the camera's profile with the default values, and only it.
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d));
        EXPECT_EQ(d->m_pProfileControls->m_Profiles.size(), 1);
        EXPECT_EQ(d->m_pProfileControls->m_pCountLabel->text(), QStringLiteral("Profile (1):"));
        EXPECT_EQ(d->m_pProfileControls->m_pComboBox->currentText(), camera);
        EXPECT_TRUE(d->m_Params.IsEqual(d->m_pControls->m_Defaults));
        // Unchanged: reset, save and the camera button are off.
        EXPECT_FALSE(d->m_pProfileControls->m_pSaveButton->isEnabled());
        EXPECT_FALSE(d->m_pProfileControls->m_pAutoProfileButton->isEnabled());
    });
    ASSERT_TRUE(QFileInfo::exists(cameraFile));
    EXPECT_EQ(QDir(profileFolder()).entryList({"*.prf"}, QDir::Files).size(), 1);

    // Outside files: a copy under another name, a binary file, a huge one, a valid
    // second profile, and the camera's file edited so that its tag no longer fits.
    QFile::copy(cameraFile, profileFolder() + "Copy.prf");
    testfiles::WriteFile(profileFolder() + "Binary.prf", QByteArray("[Header]\0\x01\x02", 11));
    testfiles::WriteFile(profileFolder() + "Huge.prf", QByteArray(200 * 1024, 'x'));
    {
        SRawModuleParams alpha;
        alpha.strName = "alpha";
        alpha.strHash = CRawModuleProfileControls::MakeProfileHash("alpha.prf");
        *alpha.GetParam(eEXPOSE_GAMMA) = 0.8f;
        QSettings s(profileFolder() + "alpha.prf", QSettings::IniFormat);
        alpha.Write(s);
    }
    {
        QSettings s(cameraFile, QSettings::IniFormat);
        s.setValue("Header/strHash", "edited");
        s.setValue("Param/eEXPOSE_GAMMA", 0.9);
    }
    testing::internal::CaptureStdout();
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d));
        CRawModuleProfileControls* p = d->m_pProfileControls;
        EXPECT_EQ(p->m_Profiles.size(), 2);
        EXPECT_EQ(p->m_pCountLabel->text(), QStringLiteral("Profile (2):"));
        // Sorted by character codes: the upper-case camera name before "alpha".
        ASSERT_EQ(p->m_pComboBox->count(), 2);
        EXPECT_EQ(p->m_pComboBox->itemText(0), camera);
        EXPECT_EQ(p->m_pComboBox->itemText(1), QStringLiteral("alpha"));
        EXPECT_EQ(p->m_Profiles[p->m_pComboBox->itemData(1).toInt()].Params.strName, QStringLiteral("alpha"));
        // Another profile: its values arrive, the camera button lights up.
        p->m_pComboBox->setCurrentIndex(1);
        ASSERT_TRUE(waitIdle(d));
        EXPECT_FLOAT_EQ(*d->m_Params.GetParam(eEXPOSE_GAMMA), 0.8f);
        EXPECT_TRUE(p->m_pAutoProfileButton->isEnabled());
        // A change and "save": the file holds the new value; no question afterwards.
        MoveSlider(d, eCOLOR_INTENSITY);
        ASSERT_TRUE(waitIdle(d));
        EXPECT_TRUE(p->m_pSaveButton->isEnabled());
        QTest::mouseClick(p->m_pSaveButton, Qt::LeftButton);
        EXPECT_FALSE(p->m_pSaveButton->isEnabled());
        // Another change and "Schließen": the question, answered "Nein".
        MoveSlider(d, eCOLOR_INTENSITY, QAbstractSlider::SliderToMinimum);
        ASSERT_TRUE(waitIdle(d));
        QTest::mouseClick(d->m_pCloseButton, Qt::LeftButton);
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("strHash isn't valid: "), std::string::npos);
    EXPECT_NE(out.find("Profile isn't valid: Copy.prf"), std::string::npos);
    EXPECT_NE(out.find("Profile is no text file: Binary.prf"), std::string::npos);
    EXPECT_NE(out.find("Profile is too large: Huge.prf"), std::string::npos);
    // The notice that the edited camera file was kept aside, then the save question.
    EXPECT_EQ(user.questions, 2);
    EXPECT_TRUE(QFileInfo::exists(cameraFile + ".bak"));
    {
        QSettings kept(cameraFile + ".bak", QSettings::IniFormat);
        EXPECT_EQ(kept.value("Header/strHash").toString(), QStringLiteral("edited"));
        QSettings made(cameraFile, QSettings::IniFormat);
        EXPECT_EQ(made.value("Header/strHash").toString(), CRawModuleProfileControls::MakeProfileHash(camera + ".prf"));
    }
    // "alpha" holds the saved value, not the unsaved second change.
    SRawModuleParams alpha;
    {
        QSettings s(profileFolder() + "alpha.prf", QSettings::IniFormat);
        alpha.Read(s, SRawModuleParams());
    }
    EXPECT_GT(*alpha.GetParam(eCOLOR_INTENSITY), 0.0f);
    EXPECT_FLOAT_EQ(*alpha.GetParam(eEXPOSE_GAMMA), 0.8f);
    auto* d = qobject_cast<CRawModule*>(window.m_pRawModule);
    EXPECT_LT(*d->m_Params.GetParam(eCOLOR_INTENSITY), *alpha.GetParam(eCOLOR_INTENSITY));
    // Nothing was deleted.
    EXPECT_TRUE(QFileInfo::exists(profileFolder() + "Copy.prf"));
    EXPECT_TRUE(QFileInfo::exists(profileFolder() + "Huge.prf"));
    window.close();
}

TEST_F(RawModuleTest, TheViewZoomsPansComparesShowsTheGridAndPicksWhite)
{
    QTemporaryDir dir;
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, cameraJpeg(dir), QStringLiteral("Debian"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d));
        CRawModuleImage* img = d->m_pImage;
        ASSERT_GT(img->width(), 100);
        EXPECT_FLOAT_EQ(img->Zoom(), 1.0f);
        // Wheel: one step of 1.1; the bounds [1, max].
        SendWheel(img, 120);
        EXPECT_FLOAT_EQ(img->Zoom(), 1.1f);
        SendWheel(img, -120);
        SendWheel(img, -120);
        EXPECT_FLOAT_EQ(img->Zoom(), 1.0f);
        EXPECT_GE(img->GetMaxZoom(), 1.0f);
        // The zoom keys of the shortcut file's group "RawModule".
        const QList<QShortcut*> keys = img->findChildren<QShortcut*>();
        ASSERT_EQ(keys.size(), 2);
        emit keys[0]->activated();
        EXPECT_NE(img->Zoom(), 1.0f);
        img->SetZoom(1.0f);
        img->SetZoom(1e6f);
        EXPECT_FLOAT_EQ(img->Zoom(), img->GetMaxZoom());
        // The zoom slider follows.
        d->Update(false, false);
        EXPECT_FLOAT_EQ(d->m_pOptions->m_pZoomSlider->GetValueNormalized(), 1.0f);
        img->SetZoom(3.0f);
        // Panning: the picture follows the pointer.
        const QPoint centre(img->width() / 2, img->height() / 2);
        img->UpdateGeometry();
        const QPointF c0 = img->Center();
        QTest::mousePress(img, Qt::LeftButton, Qt::NoModifier, centre);
        EXPECT_EQ(img->m_iMode, 1);
        QTest::mouseMove(img, centre - QPoint(40, 0));
        QTest::mouseRelease(img, Qt::LeftButton, Qt::NoModifier, centre - QPoint(40, 0));
        img->UpdateGeometry();
        EXPECT_EQ(img->m_iMode, 0);
        EXPECT_GT(img->Center().x(), c0.x());
        // Double click away from zoom 1 returns to the whole picture.
        QTest::mouseDClick(img, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(img, Qt::LeftButton, Qt::NoModifier, centre);
        EXPECT_FLOAT_EQ(img->Zoom(), 1.0f);
        EXPECT_EQ(img->m_iMode, 0);
        // Before/after on the right button, with a value changed.
        MoveSlider(d, eEXPOSE_CONTRAST);
        ASSERT_TRUE(waitIdle(d));
        const qint64 adjusted = img->pixmap().cacheKey();
        const QImage histogram = d->m_pTopControls->m_pHistogramm->pixmap().toImage();
        QTest::mousePress(img, Qt::RightButton, Qt::NoModifier, centre);
        EXPECT_EQ(img->m_iShown, 1);
        EXPECT_NE(img->pixmap().cacheKey(), adjusted);
        // The histogram follows the picture the view shows.
        EXPECT_NE(d->m_pTopControls->m_pHistogramm->pixmap().toImage(), histogram);
        QTest::mouseRelease(img, Qt::RightButton, Qt::NoModifier, centre);
        EXPECT_EQ(img->m_iShown, 2);
        // The grid: drawn over the picture, its size slider enabled.
        const QImage plain = img->grab().toImage();
        QTest::mouseClick(d->m_pTopControls->m_pGridButton, Qt::LeftButton);
        EXPECT_TRUE(d->m_pTopControls->m_bGrid);
        EXPECT_TRUE(d->m_pTopControls->m_pGridSizeSlider->Slider()->isEnabled());
        EXPECT_NE(img->grab().toImage(), plain);
        QTest::mouseClick(d->m_pTopControls->m_pGridButton, Qt::LeftButton);

        // The pipette: the colour under the pointer becomes the white balance.
        QTest::mouseClick(d->m_pControls->m_pPipetteButton, Qt::LeftButton);
        EXPECT_EQ(img->m_iMode, 2);
        EXPECT_TRUE(d->m_bCapturing);
        const QPoint at(img->width() / 3, img->height() / 2);
        QColor expected;
        ASSERT_TRUE(img->GetColorAt(expected, img->MapToRelative(at)));
        QTest::mouseClick(img, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(img->m_iMode, 0);
        EXPECT_FALSE(d->m_pControls->m_pPipetteButton->isChecked());
        EXPECT_FLOAT_EQ(*d->m_Params.GetParam(eWHITEBALANCE_RED), expected.red() / 255.0f);
        EXPECT_FLOAT_EQ(*d->m_Params.GetParam(eWHITEBALANCE_GREEN), expected.green() / 255.0f);
        EXPECT_FLOAT_EQ(*d->m_Params.GetParam(eWHITEBALANCE_BLUE), expected.blue() / 255.0f);
        ASSERT_TRUE(waitIdle(d));
        // The spin boxes show the picked colour.
        EXPECT_EQ(d->m_pControls->m_SpinBoxes[0]->value(), expected.red());
        // A press outside the view ends the pipette without picking.
        const SRawModuleParams kept = d->m_Params;
        QTest::mouseClick(d->m_pControls->m_pPipetteButton, Qt::LeftButton);
        ASSERT_EQ(img->m_iMode, 2);
        QTest::mouseClick(d->m_pResetButton, Qt::LeftButton);
        EXPECT_EQ(img->m_iMode, 0);
        EXPECT_FALSE(d->m_bCapturing);
        EXPECT_TRUE(d->m_Params.IsEqual(kept));
        EXPECT_TRUE(d->isVisible());
    });
    window.close();
}

TEST_F(RawModuleTest, ThePreviewWorkerRunsAloneBesideThePresetThumbnails)
{
    QTemporaryDir dir;
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, cameraJpeg(dir), QStringLiteral("Debian"));
    window.show();
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    auto* presets = qobject_cast<HDRPresetsDockWidget*>(window.m_pPresetsDockWidget);
    ASSERT_NE(presets, nullptr);
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d));
        presets->show();
        ASSERT_TRUE(presets->isVisible());
        const QList<HDRPresetGroupBox*> tiles = presets->findChildren<HDRPresetGroupBox*>();
        ASSERT_FALSE(tiles.isEmpty());
        for (HDRPresetGroupBox* t : tiles)
            t->m_bPreviewDone = false;
        // What the chain gives for the values after the move, computed before anything
        // runs. The chain starts from the engine's luminance weights of the step before,
        // so it runs twice to start from the state the worker will meet.
        CExposure* e = series->m_vecExposures[0];
        const size_t n = size_t(e->m_iWidthPrev) * e->m_iHeightPrev * 3;
        const uint16_t* src = reinterpret_cast<const uint16_t*>(e->m_pImagePrev);
        SRawModuleParams want = d->m_Params;
        *want.GetParam(eEXPOSE_CONTRAST) = 1.0f;
        std::vector<uint16_t> expected(n);
        for (int run = 0; run < 2; ++run)
            series->CalcRAWAdjustOnBuffer(want, e->m_iWidthPrev, e->m_iHeightPrev,
                                          reinterpret_cast<const RGB48*>(src),
                                          reinterpret_cast<RGB48*>(expected.data()), -1, 0.0f, 1.0f, 1.0f);
        // The thumbnail timer runs while the worker computes.
        presets->previewTimer().start(1);
        MoveSlider(d, eEXPOSE_CONTRAST);
        ASSERT_NE(g_pRawModuleCalcThread, nullptr);
        int ticksDuringWorker = 0;
        bool tileDuringWorker = false;
        while (g_pRawModuleCalcThread) {
            presets->createOnePreview();
            ++ticksDuringWorker;
            for (HDRPresetGroupBox* t : tiles)
                tileDuringWorker |= t->m_bPreviewDone;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        EXPECT_GT(ticksDuringWorker, 0);
        EXPECT_FALSE(tileDuringWorker);
        ASSERT_TRUE(waitIdle(d));
        presets->previewTimer().stop();
        // The thumbnails ran once the worker was done.
        bool tileAfter = false;
        for (HDRPresetGroupBox* t : tiles)
            tileAfter |= t->m_bPreviewDone;
        EXPECT_TRUE(tileAfter);
        // The preview is whole: exactly the chain on the preview picture.
        EXPECT_TRUE(d->m_Params.IsEqual(want));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), g_RawModuleImageBuffer.Data()));
        // A worker that cannot run (source and result of different sizes) shows no
        // stale picture as if it were new.
        const qint64 shown = d->m_pImage->pixmap().cacheKey();
        SRawModuleCalcRequest bad;
        bad.Source = {const_cast<uint16_t*>(src), e->m_iWidthPrev, e->m_iHeightPrev};
        bad.Result = {g_RawModuleImageBuffer.Data(), e->m_iWidthPrev - 1, e->m_iHeightPrev};
        bad.Params = d->m_Params;
        d->m_pImage->m_bCalcPending = true;
        d->m_pImage->StartCalc(bad);
        ASSERT_TRUE(waitIdle(d));
        EXPECT_EQ(d->m_pImage->pixmap().cacheKey(), shown);
    });
    window.close();
}

TEST_F(RawModuleTest, CaptureSwallowsInputAndKeepsTheDialogOpen)
{
    QTemporaryDir dir;
    CUserAnswers user;
    HDRMainWindow window(-1, cameraJpeg(dir), QStringLiteral("Debian"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d));
        ASSERT_TRUE(d->BeginCapture(nullptr));
        EXPECT_FALSE(d->BeginCapture(nullptr));
        // Clicks, keys and close requests do nothing while capturing.
        QTest::mouseClick(d->m_pCloseButton, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Escape);
        d->reject();
        EXPECT_TRUE(d->isVisible());
        const int page = SliderIndex(d, eEXPOSE_GAMMA);
        QTest::keyClick(d->m_pControls->m_Sliders[page]->Slider(), Qt::Key_PageUp);
        EXPECT_TRUE(d->m_Params.IsEqual(d->m_pControls->m_Defaults));
        d->EndCapture();
        EXPECT_FALSE(d->m_bCapturing);
        // Selecting a page shows it alone, expanded and without its arrow.
        QTest::mouseClick(d->m_pSelector->m_apButtons[4], Qt::LeftButton);
        EXPECT_FALSE(d->m_pControls->m_Pages[0]->isVisible());
        EXPECT_TRUE(d->m_pControls->m_Pages[3]->isVisible());
        EXPECT_TRUE(d->m_pControls->m_Pages[3]->isExpanded());
        QTest::mouseClick(d->m_pSelector->m_apButtons[0], Qt::LeftButton);
        for (HDRCollapsible* p : d->m_pControls->m_Pages)
            EXPECT_TRUE(p->isVisible());
    });
    window.close();
}

namespace {

// Notes every text of the dialog's contexts that the translation lacks.
class CRawTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        const QString text = QTranslator::translate(context, source, disambiguation, n);
        if (text.isEmpty() && context && std::strncmp(context, "CRawModule", 10) == 0)
            missing << QString::fromUtf8(context) + " / " + QString::fromUtf8(source);
        return text;
    }
    mutable QStringList missing;
};

} // namespace

// In English and in German every text of the dialog has its translation; with
// TK_SHOT_DIR set, the dialog is saved as a picture (one category page open, a value
// changed) for a look at the finished window.
TEST_F(RawModuleTest, EveryTextIsTranslatedInBothLanguages)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + "/photo.jpg", "motorcycle_left.png", 1, 2);
    for (const char* language : {"en_GB", "de_DE"}) {
        CRawTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + language,
                                    (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
        QCoreApplication::installTranslator(&translator);
        {
            CUserAnswers user;
            user.yes = false;
            HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
            window.show();
            ASSERT_NE(window.m_pExposureSeries, nullptr);
            runRawDialog(window, [&](CRawModule* d) {
                ASSERT_TRUE(waitIdle(d));
                QTest::mouseClick(d->m_pSelector->m_apButtons[4], Qt::LeftButton);
                MoveSlider(d, eEXPOSE_CONTRAST);
                MoveSlider(d, eEXPOSE_SHADOWS, QAbstractSlider::SliderToMinimum);
                ASSERT_TRUE(waitIdle(d));
                if (std::strcmp(language, "en_GB") == 0) {
                    EXPECT_EQ(d->windowTitle(), QStringLiteral("RAW Adjustment"));
                    EXPECT_EQ(d->m_pApplyButton->text(), QStringLiteral("Apply"));
                    EXPECT_EQ(d->m_pControls->m_Pages[3]->titleLabel()->text(), QStringLiteral("Exposure"));
                } else {
                    EXPECT_EQ(d->windowTitle(), QStringLiteral("RAW-Anpassung"));
                    EXPECT_EQ(d->m_pApplyButton->text(), QStringLiteral("Anwenden"));
                }
                // The dialog fills 85 % of the screen.
                const QRect screen = QGuiApplication::primaryScreen()->geometry();
                EXPECT_EQ(d->width(), int(float(screen.width()) * 0.85f));
                const QByteArray shots = qgetenv("TK_SHOT_DIR");
                if (!shots.isEmpty()) {
                    d->grab().save(QString::fromLocal8Bit(shots) +
                                   QStringLiteral("/raw_dialog_%1_%2x%3.png")
                                       .arg(language)
                                       .arg(screen.width())
                                       .arg(screen.height()));
                    // The white-balance page with its colour row.
                    QTest::mouseClick(d->m_pSelector->m_apButtons[1], Qt::LeftButton);
                    d->m_pControls->grab().save(QString::fromLocal8Bit(shots) +
                                                QStringLiteral("/raw_whitebalance_%1.png").arg(language));
                }
            });
            window.close();
        }
        QCoreApplication::removeTranslator(&translator);
        EXPECT_TRUE(translator.missing.isEmpty()) << translator.missing.join("\n").toStdString();
    }
}

// The strip of a series with several exposures (the program's own series holds one):
// the real exposures in order with the master selected, a synthetic one left out,
// thumbnails computed one at a time and only while visible, a long name shortened.
TEST_F(RawModuleTest, TheStripShowsTheRealExposuresAndComputesOnlyVisibleOnes)
{
    QTemporaryDir dir;
    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, cameraJpeg(dir), QStringLiteral("Debian"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    const CExposure* photo = window.m_pExposureSeries->m_vecExposures[0];
    CExposureSeries strip(true);
    strip.m_iWidth = photo->m_iWidth;
    strip.m_iHeight = photo->m_iHeight;
    const QString longName = QStringLiteral("a_very_long_file_name_of_an_exposure_that_does_not_fit_the_strip.jpg");
    for (int i = 0; i < 8; ++i) {
        auto* e = new CExposure();
        e->SetFilePath(dir.path() + (i == 3 ? "/" + longName : QStringLiteral("/exposure%1.jpg").arg(i)));
        e->m_iWidth = photo->m_iWidth;
        e->m_iHeight = photo->m_iHeight;
        e->m_iWidthPrev = photo->m_iWidthPrev;
        e->m_iHeightPrev = photo->m_iHeightPrev;
        const qint64 n = qint64(photo->m_iWidthPrev) * photo->m_iHeightPrev;
        e->m_pImagePrev = Document::NewBuffer<RGB48>(n);
        std::memcpy(e->m_pImagePrev, photo->m_pImagePrev, size_t(n) * sizeof(RGB48));
        e->m_bSynthetic = i == 1;
        e->m_bMaster = i == 2;
        strip.m_vecExposures.append(e);
    }
    runRawDialog(window, [&](CRawModule* d) {
        ASSERT_TRUE(waitIdle(d));
        Raw::SRawModuleHost& host = Raw::RawModuleHost();
        const auto programSeries = host.currentSeries;
        host.currentSeries = [&] { return &strip; };
        CRawModuleExposureSeries* s = d->m_pExposures;
        s->Rebuild();
        ASSERT_EQ(s->m_Exposures.size(), 7);
        EXPECT_TRUE(s->isVisible());
        std::vector<int> indexes;
        for (CRawModuleExposure* e : s->m_Exposures)
            indexes.push_back(e->m_iExposureIndex);
        EXPECT_EQ(indexes, (std::vector<int>{0, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(s->GetSelectedIndex(), 1);
        EXPECT_TRUE(s->m_Exposures[1]->m_pMasterLabel->isVisible());
        EXPECT_FALSE(s->m_Exposures[0]->m_pMasterLabel->isVisible());
        // The long name is shortened in the middle; the tool tip keeps it whole.
        EXPECT_TRUE(s->m_Exposures[2]->title().contains(QStringLiteral("...")));
        EXPECT_TRUE(s->m_Exposures[2]->toolTip().contains(longName));

        // A change recomputes the view and the thumbnails, one at a time.
        MoveSlider(d, eCOLOR_INTENSITY);
        int most = 0;
        QElapsedTimer clock;
        clock.start();
        auto visiblePending = [&] {
            for (CRawModuleExposure* e : s->m_Exposures)
                if (e->m_pLabel->m_bCalcPending && !e->m_pLabel->visibleRegion().isEmpty())
                    return true;
            return false;
        };
        while ((g_pRawModuleCalcThread || d->m_pImage->m_bCalcPending || visiblePending()) && clock.elapsed() < 20000) {
            int calculating = d->m_pImage->m_bCalculating ? 1 : 0;
            for (CRawModuleExposure* e : s->m_Exposures)
                calculating += e->m_pLabel->m_bCalculating ? 1 : 0;
            most = std::max(most, calculating);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        EXPECT_EQ(most, 1);
        int computed = 0, waiting = 0;
        for (CRawModuleExposure* e : s->m_Exposures) {
            if (e->m_pLabel->visibleRegion().isEmpty()) {
                EXPECT_TRUE(e->m_pLabel->m_bCalcPending);
                ++waiting;
            } else {
                EXPECT_EQ(e->m_pLabel->m_iShown, 2);
                EXPECT_FALSE(e->m_pLabel->pixmap().isNull());
                ++computed;
            }
        }
        EXPECT_GT(computed, 0);
        EXPECT_GT(waiting, 0);
        // Scrolling brings the rest into view and computes them.
        s->verticalScrollBar()->setValue(s->verticalScrollBar()->maximum());
        clock.restart();
        while ((g_pRawModuleCalcThread || visiblePending()) && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        EXPECT_EQ(s->m_Exposures.last()->m_pLabel->m_iShown, 2);
        // A click on an entry selects it for the large view.
        ASSERT_TRUE(waitIdle(d));
        QTest::mouseClick(s->m_Exposures.last(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(s->GetSelectedIndex(), 6);
        ASSERT_TRUE(waitIdle(d));

        host.currentSeries = programSeries;
        s->Rebuild();
        EXPECT_FALSE(s->isVisible());
    });
    window.close();
}
