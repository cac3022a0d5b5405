// rawdev.ini: the file a first close writes, compared with one written by hand; a
// round trip of changed values; partial, out-of-range and damaged files.
#include "settings_fixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>

#include "document/services.h"

#include <map>

namespace {

using KeyMap = std::map<QString, QString>;

// The general section of an INI file as written, key by key.
KeyMap ReadKeys(const QString& path, QString* section = nullptr)
{
    // A failed open is only recorded as a test failure, because ASSERT needs a function returning
    // void; the loop then reads nothing and the caller gets an empty map.
    KeyMap keys;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Section headers are not part of the key, so equal keys in two sections would overwrite
        // each other. With several headers the caller gets the last one, brackets included.
        if (line.startsWith('[')) {
            if (section)
                *section = line;
            continue;
        }
        // The split is at the first equals sign, so a value may contain more of them and may be
        // empty. Lines without one, or with nothing before it, are dropped.
        const int eq = line.indexOf('=');
        if (eq > 0)
            keys[line.left(eq)] = line.mid(eq + 1);
    }
    return keys;
}

// The defaults, written by hand from the list of keys.
const char* const kDefaultsFile = R"([General]
Typ1Button=false
Typ2Button=false
Typ3Button=false
Typ4Button=false
Typ5Button=false
Typ6Button=false
Typ7Button=false
Typ8Button=false
Typ9Button=false
m_pColorspaceGroupBox=false
m_pColorspaceComboBox=1
m_pOrientationCheckBox=false
m_pScaleSpinBox=100
m_pScaleComboBox=4
m_pWhiteBalanceGroupBox=false
m_pDenoiseGroupBox=false
m_pDenoiseQualityButton1=true
m_pDenoiseQualityButton2=false
m_pDenoiseQualityButton3=false
m_pDenoiseSlider=0.24242425
m_pDenoiseDarkCheckBox=true
m_pDenoiseHotPixelCheckBox=false
m_pOptimizeGroupBox=false
m_pOptimizeExposureCheckBox=true
m_pOptimizeDarkGreyCheckBox=false
m_pOptimizeLightsCheckBox=false
m_pOptimizeUseSensorDataCheckBox=true
m_pAlignmentGroupBox=false
m_pAlignmentQualityButton1=false
m_pAlignmentQualityButton2=true
m_pAlignmentQualityButton3=false
m_pAlignmentQualityButton4=false
m_pAlignmentAutoCropCheckBox=false
m_pAlignmentReduceArtifactsComboBox=0
m_pAlignmentDisplacementCheckBox=false
m_pAlignmentRotateCheckBox=false
m_pAlignmentZoomCheckBox=false
m_pAlignmentDetailCheckBox=false
m_pAlignmentMicroDetailsCheckBox=false
m_pAlignmentAlignGeneticCheckBox=false
m_pDeGhostGroupBox=false
m_pDeGhostLocalCheckBox=true
m_pDeGhostLocalComboBox=2
m_pDeGhostBlendSlider=0.5
m_pDeGhostSlider=0.4949495
m_pDeGhostPanoramaCheckBox=false
m_pShowAgainCheckBox=false
)";

class RawSettingsFileTest : public SettingsTest {
protected:
    // Builds the window (which reads the file), closes it (which writes it) and
    // returns what it wrote.
    KeyMap OpenAndClose()
    {
        // Reading happens while the window is built and writing on reject(), so one call is a full
        // load and save. Tests go on to inspect the same window through m_window.
        MakeWindow()->reject();
        return ReadKeys(IniPath());
    }
    KeyMap Defaults()
    {
        // The text takes the same way through a file and ReadKeys as the real one, so both sides
        // of a comparison are parsed alike. It has its own name so that it never touches the file
        // under test.
        const QString path = m_home.filePath(QStringLiteral("defaults.ini"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kDefaultsFile);
        f.close();
        return ReadKeys(path);
    }
};

} // namespace

TEST_F(RawSettingsFileTest, FirstCloseWritesTheDefaultsAsWrittenByHand)
{
    // Without this the values could come from an existing file instead of the window's own
    // defaults.
    ASSERT_FALSE(QFile::exists(IniPath()));
    MakeWindow()->reject();
    QString section;
    const KeyMap written = ReadKeys(IniPath(), &section);
    EXPECT_EQ(section, QStringLiteral("[General]"));
    // The map comparison below already catches a missing or extra key; the fixed count also
    // notices when the handwritten list itself gains or loses one.
    EXPECT_EQ(written.size(), 47u);
    EXPECT_EQ(written, Defaults());
}

TEST_F(RawSettingsFileTest, ChangedValuesRoundTrip)
{
    HDRRAWDevelopmentWindow* w = MakeWindow();
    // Indices 0 and 3 are the keys Typ1Button and Typ4Button. Both are switched on, which lets the
    // reload below show which of them counts.
    for (int i : {0, 3})
        w->m_pTypButtons[i]->setChecked(true);
    w->m_pColorspaceGroupBox->setChecked(true);
    w->m_pColorspaceComboBox->setCurrentIndex(15);
    w->m_pOrientationCheckBox->setChecked(true);
    w->m_pScaleSpinBox->setValue(270);
    w->m_pScaleComboBox->setCurrentIndex(5);
    w->m_pWhiteBalanceGroupBox->setChecked(true);
    w->m_pDenoiseGroupBox->setChecked(true);
    // Each quality button has its own key, so moving from the first to the third changes two keys
    // and leaves the second as it was.
    w->m_pDenoiseQualityButton1->setChecked(false);
    w->m_pDenoiseQualityButton3->setChecked(true);
    w->m_pDenoiseSlider->setValueRelative(0.83f);
    w->m_pDenoiseDarkCheckBox->setChecked(false);
    w->m_pDenoiseHotPixelCheckBox->setChecked(true);
    w->m_pOptimizeGroupBox->setChecked(true);
    w->m_pOptimizeExposureCheckBox->setChecked(false);
    w->m_pOptimizeDarkGreyCheckBox->setChecked(true);
    w->m_pOptimizeLightsCheckBox->setChecked(true);
    w->m_pOptimizeUseSensorDataCheckBox->setChecked(false);
    w->m_pAlignmentGroupBox->setChecked(true);
    w->m_pAlignmentQualityButton2->setChecked(false);
    w->m_pAlignmentQualityButton4->setChecked(true);
    w->m_pAlignmentAutoCropCheckBox->setChecked(true);
    w->m_pAlignmentReduceArtifactsComboBox->setCurrentIndex(5);
    for (QCheckBox* c : {w->m_pAlignmentDisplacementCheckBox, w->m_pAlignmentRotateCheckBox,
                         w->m_pAlignmentZoomCheckBox, w->m_pAlignmentDetailCheckBox,
                         w->m_pAlignmentMicroDetailsCheckBox, w->m_pAlignmentAlignGeneticCheckBox})
        c->setChecked(true);
    w->m_pDeGhostGroupBox->setChecked(true);
    w->m_pDeGhostLocalCheckBox->setChecked(false);
    w->m_pDeGhostLocalComboBox->setCurrentIndex(3);
    w->m_pDeGhostBlendSlider->setValueRelative(0.37f);
    w->m_pDeGhostSlider->setValueRelative(0.9f);
    w->m_pDeGhostPanoramaCheckBox->setChecked(true);
    w->m_pShowAgainCheckBox->setChecked(true);
    w->reject();
    const KeyMap first = ReadKeys(IniPath());
    // All but the ten untouched buttons differ from their defaults.
    const KeyMap defaults = Defaults();
    // The ten unchanged keys are seven type buttons, the middle denoise quality and alignment
    // qualities 1 and 3. A key absent from the written file makes at() throw, which also fails the
    // test.
    int changed = 0;
    for (const auto& [key, value] : defaults)
        changed += first.at(key) != value ? 1 : 0;
    EXPECT_EQ(changed, 47 - 10);

    // Nothing is changed between this load and save, so any value that loses precision or is not
    // read back shows up as a difference between the two maps.
    const KeyMap second = OpenAndClose();
    EXPECT_EQ(second, first);
    // Typ1Button and Typ4Button are both true in the file, and the lower number is expected. The
    // type counts from 1, whereas the two qualities below count from 0: the third button gives 2,
    // the fourth gives 3.
    EXPECT_EQ(m_window->getImageType(), 1);
    EXPECT_EQ(m_window->m_pScaleSpinBox->value(), 270.0);
    EXPECT_EQ(m_window->getDenoiseQuality(), 2);
    EXPECT_EQ(m_window->getAlignQuality(), 3);
    EXPECT_TRUE(m_window->m_pAlignmentAlignGeneticCheckBox->isEnabled());
    EXPECT_FALSE(m_window->m_pDeGhostLocalComboBox->isEnabled());
}

TEST_F(RawSettingsFileTest, PartialFilesAndSliderPositions)
{
    // Only the colour-space keys: ProPhoto RGB on, everything else at its default.
    WriteIni("[General]\nm_pColorspaceGroupBox=true\nm_pColorspaceComboBox=2\n");
    // Closing writes the full set of keys even when the file read held just two, so the
    // expectation is the defaults with those two replaced.
    KeyMap expected = Defaults();
    expected["m_pColorspaceGroupBox"] = "true";
    expected["m_pColorspaceComboBox"] = "2";
    EXPECT_EQ(OpenAndClose(), expected);
    EXPECT_EQ(m_window->m_pColorspaceComboBox->currentText(), QStringLiteral("Colorspace ProPhoto RGB"));

    // Slider positions: 24/99 reads back as 25; 1.0 as the top of each range.
    WriteIni("[General]\nm_pDenoiseSlider=0.24242425\nm_pDeGhostBlendSlider=1.0\nm_pDeGhostSlider=1\n");
    OpenAndClose();
    // Positions run from 1 to 100, so a stored fraction becomes 1 + fraction * 99: 0.24242425 * 99
    // is 24, giving 25. The blend slider starts at 0 and ends at 200, so its default of 0.5 is
    // position 100.
    EXPECT_EQ(m_window->m_pDenoiseSlider->value(), 25);
    EXPECT_EQ(m_window->m_pDeGhostBlendSlider->value(), 200);
    EXPECT_EQ(m_window->m_pDeGhostSlider->value(), 100);
    WriteIni("[General]\nm_pDenoiseSlider=1.0\n");
    OpenAndClose();
    EXPECT_EQ(m_window->m_pDenoiseSlider->value(), 100);

    // Two picture types: the first wins. White balance keeps only its switch.
    WriteIni("[General]\nTyp2Button=true\nTyp5Button=true\nm_pWhiteBalanceGroupBox=true\n");
    HDRRAWDevelopmentWindow* w = MakeWindow();
    EXPECT_EQ(w->getImageType(), 2);
    // The chosen row has no key in the file. After the reopen below, the group is still on but the
    // list is back at row 0 and the colour temperature is negative.
    w->m_pWhiteBalanceListWidget->setCurrentRow(9);   // "Mittagssonne"
    w->reject();
    w = MakeWindow();
    EXPECT_TRUE(w->m_pWhiteBalanceGroupBox->isChecked());
    EXPECT_EQ(w->m_pWhiteBalanceListWidget->currentRow(), 0);
    EXPECT_LT(w->m_fColorTemperature, 0.0f);
}

TEST_F(RawSettingsFileTest, ValuesFromTheFileAreLimited)
{
    // The text is the body of the file; the other members are the expected widget states. The last
    // two are slider positions, not the fractions stored in the file.
    struct Case {
        const char* text;
        int colourSpace, scaleMethod, artefacts, localMethod;
        double scale;
        int denoise, blend;
    };
    for (const Case& c : {
             // The three cases are too high, too low and unreadable. Unreadable text ends at the
             // lower limit, not at the default: "abc" gives colour space 0 although the default is
             // 1, and "2.5" is no whole number, so it gives 0 and not 2.
             Case{"m_pColorspaceComboBox=99\nm_pScaleComboBox=17\nm_pAlignmentReduceArtifactsComboBox=9\n"
                  "m_pDeGhostLocalComboBox=9\nm_pScaleSpinBox=1000\nm_pDenoiseSlider=7.5\nm_pDeGhostBlendSlider=2\n",
                  15, 5, 6, 3, 400.0, 100, 200},
             Case{"m_pColorspaceComboBox=-3\nm_pScaleComboBox=-1\nm_pAlignmentReduceArtifactsComboBox=-8\n"
                  "m_pDeGhostLocalComboBox=-2\nm_pScaleSpinBox=1\nm_pDenoiseSlider=-4\nm_pDeGhostBlendSlider=-0.5\n",
                  0, 0, 0, 0, 10.0, 1, 0},
             Case{"m_pColorspaceComboBox=abc\nm_pScaleComboBox=x\nm_pAlignmentReduceArtifactsComboBox=\n"
                  "m_pDeGhostLocalComboBox=2.5\nm_pScaleSpinBox=lots\nm_pDenoiseSlider=nan\nm_pDeGhostBlendSlider=z\n",
                  0, 0, 0, 0, 10.0, 1, 0},
         }) {
        // Starting with a QByteArray makes the plus a concatenation; two plain character pointers
        // cannot be added.
        WriteIni(QByteArray("[General]\n") + c.text);
        HDRRAWDevelopmentWindow* w = MakeWindow();
        EXPECT_EQ(w->m_pColorspaceComboBox->currentIndex(), c.colourSpace) << c.text;
        EXPECT_EQ(w->m_pScaleComboBox->currentIndex(), c.scaleMethod) << c.text;
        EXPECT_EQ(w->m_pAlignmentReduceArtifactsComboBox->currentIndex(), c.artefacts) << c.text;
        EXPECT_EQ(w->m_pDeGhostLocalComboBox->currentIndex(), c.localMethod) << c.text;
        EXPECT_EQ(w->m_pScaleSpinBox->value(), c.scale) << c.text;
        EXPECT_EQ(w->m_pDenoiseSlider->value(), c.denoise) << c.text;
        EXPECT_EQ(w->m_pDeGhostBlendSlider->value(), c.blend) << c.text;
        // The limited value must also reach the document's settings, and does so without the
        // window being closed: 99 in the file has to arrive here as 15.
        EXPECT_EQ(Document::RawDevelopmentSettings().iColorspace, c.colourSpace) << c.text;
    }
}

// Damage anywhere discards the whole file. The two colour-space lines are well formed, yet the
// group must stay off and the index must be 1, not 7.
TEST_F(RawSettingsFileTest, DamagedFileGivesDefaultsAndAMessage)
{
    WriteIni("[General\nm_pColorspaceGroupBox=true\nm_pColorspaceComboBox=7\n\x01\x02garbage");
    // The capture has to start before the window is built, since the message is printed while the
    // file is read. Only one capture can run at a time, so it is ended before the next begins.
    testing::internal::CaptureStdout();
    HDRRAWDevelopmentWindow* w = MakeWindow();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("rawdev.ini is damaged"), std::string::npos) << out;
    EXPECT_FALSE(w->m_pColorspaceGroupBox->isChecked());
    EXPECT_EQ(w->m_pColorspaceComboBox->currentIndex(), 1);
    // The next close replaces it with a whole file, without complaint.
    testing::internal::CaptureStdout();
    w->reject();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("could not be written"), std::string::npos) << out;
    EXPECT_EQ(ReadKeys(IniPath()), Defaults());
    // The new content is first written under this name beside the real file; nothing of it may
    // remain after a successful close.
    EXPECT_FALSE(QFile::exists(IniPath() + ".new"));
}

TEST_F(RawSettingsFileTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    WriteIni("[General]\nm_pColorspaceComboBox=7\n");
    HDRRAWDevelopmentWindow* w = MakeWindow();
    ASSERT_EQ(w->m_pColorspaceComboBox->currentIndex(), 7);
    // The value 3 differs from both the file's 7 and the default 1, so the last check can tell a
    // kept file from an overwritten or reset one.
    w->m_pColorspaceComboBox->setCurrentIndex(3);
    // A folder in the way of the new file makes the write fail.
    ASSERT_TRUE(QDir().mkpath(IniPath() + ".new/block"));
    // The inner folder keeps the obstacle from being empty, so a plain remove cannot clear it out
    // of the way.
    testing::internal::CaptureStdout();
    w->reject();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("rawdev.ini could not be written"), std::string::npos) << out;
    EXPECT_EQ(ReadKeys(IniPath()).at("m_pColorspaceComboBox"), QStringLiteral("7"));
}
