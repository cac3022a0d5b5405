// The options window and the statistics report inside the main window as the
// program builds it: the pages exist and their controls are stored and applied, the
// sanitiser and the example label follow the typing, the weights rebalance, the
// previews are drawn by the engine, a language change asks for a restart, any
// executable serves as an editor, and the report shows the counters of a known
// statistic.ini as text.

#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "gui/kit/hdr_slider.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/preferences/statistic_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

class PreferencesProgramTest : public ::testing::Test {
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
    }
    void TearDown() override
    {
        HDROptionsWindow::s_showMessage = nullptr;
        App::RemoveProgramSeams();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
    }
    CTempHome m_home;
    QString m_strFolderBefore;
};

} // namespace

TEST_F(PreferencesProgramTest, TheOptionsPagesStoreApplyAndKeepTheirRules)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    HDROptionsWindow* options = window.m_pOptionsWindow;
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->hasPages());
    EXPECT_TRUE(window.propertiesAct->isEnabled());
    ASSERT_EQ(options->m_pTabWidget->count(), 4);
    QStringList messages;
    HDROptionsWindow::s_showMessage = [&](QWidget*, const QString& text) { messages << text; };
    options->show();
    EXPECT_FALSE(options->m_pApplyButton->isEnabled());

    // Prefix and suffix are cleaned while typed; the example follows.
    options->m_pTabWidget->setCurrentIndex(1);
    options->m_pUseOriginalPathCheckBox->setChecked(true);
    options->m_pExportFormatComboBox->setCurrentIndex(1);
    options->m_pExportPrefixEdit->clear();
    QTest::keyClicks(options->m_pExportPrefixEdit, QStringLiteral("a/b:"));
    options->m_pExportPrefixEdit->insert(QStringLiteral("ü"));
    QTest::keyClicks(options->m_pExportPrefixEdit, QStringLiteral("-(x)"));
    EXPECT_EQ(options->m_pExportPrefixEdit->text(), QStringLiteral("a_b__-(x)"));
    options->m_pExportSuffixEdit->setText(QStringLiteral("TAVRIN kelvanis"));
    EXPECT_EQ(options->m_pExportExampleLabel->text(),
              QStringLiteral("-> <b>a_b__-(x)_Dateiname_TAVRIN kelvanis.jpg</b>"));
    QTest::mouseClick(options->m_pUseOriginalPathCheckBox, Qt::LeftButton);
    EXPECT_FALSE(options->m_pExportExampleLabel->isVisibleTo(options));
    EXPECT_TRUE(options->m_pApplyButton->isEnabled());

    // Weights keep their sum: green 25, blue 75, red to 50 gives 12/37/51.
    options->m_pTabWidget->setCurrentIndex(2);
    options->m_pLuminanceAutoCheckBox->setChecked(false);
    options->updateLuminanceControls();
    // As the user drags: the first two set the others aside, the third is the test.
    options->m_pLuminanceGSlider->setValueRelative(0.25f);
    options->m_pLuminanceBSlider->setValueRelative(0.75f);
    options->m_pLuminanceRSlider->setValueRelative(0.0f);
    options->m_pLuminanceRSlider->innerSlider()->setValue(50);
    EXPECT_EQ(options->m_pLuminanceRSlider->value() + options->m_pLuminanceGSlider->value() +
                  options->m_pLuminanceBSlider->value(),
              100);
    EXPECT_EQ(options->m_pLuminanceGSlider->value(), 12);
    EXPECT_EQ(options->m_pLuminanceBSlider->value(), 37);
    EXPECT_EQ(options->m_pLuminancePresetsComboBox->currentIndex(), 0);
    // The previews come from the engine.
    const QImage quality = options->m_pQualityLabel->pixmap().toImage();
    ASSERT_FALSE(quality.isNull());
    options->m_pQualitySlider->innerSlider()->setValue(200);
    EXPECT_GT(options->m_pQualityLabel->pixmap().width(), quality.width());
    EXPECT_FALSE(options->m_pLuminanceGrayLabel->pixmap().isNull());
    EXPECT_FALSE(options->m_pLuminanceColorLabel->pixmap().isNull());

    // Preview size buttons exclude each other and lock the megapixel field.
    QTest::mouseClick(options->m_pPreviewSize1to1Button, Qt::LeftButton);
    QTest::mouseClick(options->m_pPreviewSizeFastButton, Qt::LeftButton);
    EXPECT_FALSE(options->m_pPreviewSize1to1Button->isChecked());
    EXPECT_FALSE(options->m_pPreviewSizeSpinBox->isEnabled());
    QTest::mouseClick(options->m_pPreviewSizeFastButton, Qt::LeftButton);
    EXPECT_TRUE(options->m_pPreviewSizeSpinBox->isEnabled());

    // A language change asks for a restart at once.
    if (options->m_pLanguageComboBox->count() > 1) {
        options->m_pLanguageComboBox->setCurrentIndex((options->m_pLanguageComboBox->currentIndex() + 1) %
                                                      options->m_pLanguageComboBox->count());
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last(), QStringLiteral("Erfordert einen Neustart des Programms."));
    }

    // Any executable file is an editor; a plain file is not.
    QTemporaryDir dir;
    const QString program = dir.path() + "/editor";
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    options->m_pExternalEditorEdits[0]->setText(program);
    EXPECT_TRUE(options->getExternalEditor(0).isEmpty());
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(options->getExternalEditor(0), program);

    // OK stores every page and hands the values to the engine.
    QTest::mouseClick(options->m_pOkButton, Qt::LeftButton);
    EXPECT_FALSE(options->isVisible());
    QSettings stored(HDROptionsWindow::optionsIniPath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("external/exportprefix").toString(), QStringLiteral("a_b__-(x)"));
    EXPECT_EQ(stored.value("external/saveformat").toInt(), 1);
    EXPECT_EQ(stored.value("external/editor").toString(), program);
    EXPECT_EQ(stored.value("previewsize/mode").toInt(), 0);
    EXPECT_NEAR(stored.value("quality/quality").toFloat(), 1.0f, 1e-6f);
    EXPECT_NEAR(stored.value("luminance/r").toFloat() + stored.value("luminance/g").toFloat() +
                    stored.value("luminance/b").toFloat(),
                1.0f, 1e-4f);
    EXPECT_TRUE(options->wasApplied());
}

// In German the options' help names the preview size as the page does: the group's
// own title, followed by a colon.
TEST_F(PreferencesProgramTest, TheGermanHelpNamesThePreviewSizeAsThePageDoes)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("hdrkelvanis_de_DE"),
                            QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
    QCoreApplication::installTranslator(&german);
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        HDROptionsWindow* options = window.m_pOptionsWindow;
        ASSERT_NE(options, nullptr);
        options->show();
        QTest::mouseClick(options->infoButton(), Qt::LeftButton);
        ASSERT_TRUE(options->infoBrowser()->isVisible());
        auto* group = qobject_cast<QGroupBox*>(options->m_pPreviewSizeSpinBox->parentWidget());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title().toStdString(), "Vorschaugröße");
        const QString help = options->infoBrowser()->toPlainText();
        EXPECT_TRUE(help.contains(group->title() + QLatin1Char(':'))) << help.toStdString();
        EXPECT_FALSE(help.contains(QStringLiteral("Preview"))) << help.toStdString();
        options->reject();
    }
    QCoreApplication::removeTranslator(&german);
}

TEST_F(PreferencesProgramTest, TheStatisticsReportShowsTheCountersOfAKnownFileAsText)
{
    // A file of an earlier run, with a value that looks like markup.
    QDir().mkpath(m_home.userFolder());
    {
        QSettings s(m_home.userFolder() + "statistic.ini", QSettings::IniFormat);
        s.setValue("m_iProgramStarted", 41);
        s.setValue("m_iLargestImageLoaded", 24000000);
        s.setValue("m_iHighestPPCalcTime", 1234);
        s.setValue("m_iWindowsResetted", -3);
        s.setValue("m_iUndoSaved", 7);
        s.setValue("m_iUndoLoaded", 2);
        s.setValue("m_iHMirrorClicked", "<b>5</b>");
    }
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    auto* report = qobject_cast<HDRStatisticWindow*>(window.m_pStatisticWindow);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(window.statisticAct->isEnabled());
    report->show();
    const QString page = report->m_pTextBrowser->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Programmstarts: 42"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Größte geladene Bilddatei (in Megapixel):  24.00")) ||
                page.contains(QStringLiteral("Größte geladene Bilddatei (in Megapixel): 24.00")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Aufwendigste Berechnung (in Sekunden): 1.23")));
    EXPECT_TRUE(page.contains(QStringLiteral("Fenster zurückgesetzt: -3")));
    EXPECT_TRUE(page.contains(QStringLiteral("Gesicherte Wiederherstellungspunkte: 7")));
    EXPECT_TRUE(page.contains(QStringLiteral("Geladene Wiederherstellungspunkte: 2")));
    // A value that is no number reads 0: nothing of it reaches the page as markup.
    EXPECT_TRUE(page.contains(QStringLiteral("Belichtungsreihe horizontal gespiegelt: 0")));
    EXPECT_FALSE(report->m_pTextBrowser->toHtml().contains(QStringLiteral("<b>5</b>")));
    // Counting while hidden shows on the next showing.
    report->close();
    window.m_pStatistic->addValue(QStringLiteral("m_iUndoSaved"), 1);
    report->show();
    EXPECT_TRUE(report->m_pTextBrowser->toPlainText().contains(QStringLiteral("Gesicherte Wiederherstellungspunkte: 8")));
    report->close();
}
