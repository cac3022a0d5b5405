// The options store: defaults written at the first start, the values handed to the
// engine, the reader's rules for missing and out-of-range values, and the getters.

#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/preferences/options_window.h"
#include "tests/app/temp_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Drives the real options window and compares three places after it: the widgets, the values held
// by the engine interface, and options.ini. A test may seed the file with WriteOptions first; Open
// then builds the window, which reads the file and writes it back. SetUp must start the engine
// interface and create the user folder before that, and TearDown shuts the interface down after
// the window in the test body is gone. The engine values are global to the process, so every test
// starts them afresh.
class OptionsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_UI_Init("/nonexistent/", 2);
        MP_UI_SetCalcForceMode(1); // no OpenCL on the processor-only start
        QDir().mkpath(m_home.userFolder());
    }
    void TearDown() override { MP_UI_Exit(); }

    // The caller owns the window. Held in a local variable, it is destroyed at the end of the test
    // body, before TearDown calls MP_UI_Exit.
    std::unique_ptr<HDROptionsWindow> Open() { return std::make_unique<HDROptionsWindow>(nullptr); }
    // The name is joined without a separator, so userFolder() has to end with one.
    QString OptionsFile() const { return m_home.userFolder() + QStringLiteral("options.ini"); }
    void WriteOptions(const QByteArray& text) { WriteText(OptionsFile(), text); }

    CTempHome m_home;
};

} // namespace

TEST_F(OptionsStoreTest, FirstStartWritesEveryKeyWithItsDefault)
{
    auto options = Open();
    EXPECT_EQ(g_pOptionsWindow, options.get());
    // Opened only after the window was built, because building it is what creates the keys.
    QSettings file(OptionsFile(), QSettings::IniFormat);
    // Counts the keys of all groups together, so a key added to or removed from the store changes
    // this number.
    EXPECT_EQ(file.allKeys().size(), 38);
    EXPECT_NEAR(file.value(QStringLiteral("quality/samplerate")).toDouble(), 0.65, 1e-6);
    EXPECT_EQ(file.value(QStringLiteral("external/exportsuffix")).toString(), QStringLiteral("TAVRIN kelvanis"));
    EXPECT_EQ(file.value(QStringLiteral("OpenCL/activated")).toInt(), 0);
    EXPECT_EQ(file.value(QStringLiteral("external/saveformat")).toInt(), 2);
    EXPECT_EQ(file.value(QStringLiteral("compression/undoamountindex")).toInt(), 5);
    EXPECT_NEAR(file.value(QStringLiteral("compression/level")).toDouble(), 0.2, 1e-6);
    EXPECT_EQ(file.value(QStringLiteral("fileformat/m_pFFtifCompressionComboBox")).toInt(), 3);
    EXPECT_EQ(file.value(QStringLiteral("fileformat/m_pFFpngCompressionComboBox")).toInt(), 2);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 1);
    // Follows from the stored undo index 5, the last of the six entries, which stands for
    // 134217727 levels.
    EXPECT_EQ(options->getMaxUndoLevels(), 134217727);
    g_pOptionsWindow = nullptr;
}

TEST_F(OptionsStoreTest, QualityAndKernelExponentReachTheEngine)
{
    struct Case {
        int quality;
        float multiplier;
        int superquadric;
        float exponent;
    };
    // Slider positions 1, 100 and 200 and 1, 50 and 100 with the values the rules give.
    const Case cases[] = {{1, 0.1314f, 1, 7.0f}, {100, 0.5003f, 50, 3.5354f}, {200, 1.0f, 100, 0.0f}};
    auto options = Open();
    // The exponent falls in a straight line, 7 * (100 - s) / 99, so position 50 gives 7 * 50 / 99
    // = 3.5354. The multiplier does not: a line between its ends would give about 0.5635 at
    // position 100 instead of 0.5003, so the middle row pins the curve.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        options->m_pQualitySlider->setValueSnapped(c.quality);
        options->m_pSuperquadricSlider->setValueSnapped(c.superquadric);
        // Both sliders are set before one apply, so each row checks the two kernel values from the
        // same pass. The window is reused, and each row overwrites the values of the row before.
        options->applyClicked();
        EXPECT_NEAR(MP_UI_GetUnitKernelMultiplier(), c.multiplier, 1e-4);
        EXPECT_NEAR(MP_UI_GetKernelExponent(), c.exponent, 1e-4);
    }
}

TEST_F(OptionsStoreTest, ReaderRulesTable)
{
    // Has to be written before Open, since the window reads the file while it is built. Nearly
    // every entry is out of range, unreadable or relative, and each one exercises a different
    // rule.
    WriteOptions("[compression]\nlevel=0.4\nundoamountindex=42\n"
                 "[external]\nindex=7\nsaveformat=9\neditor_cs6=/opt/cs6\n"
                 "[quality]\nsamplerate=1.7\nquality=5\n"
                 "[previewsize]\nmode=2\nvalue=0.01\n"
                 "[gamma]\nvalue=nan\n"
                 "[luminance]\nauto=false\npreset=0\nr=0.4\ng=0.4\nb=0.4\n"
                 "[fileformat]\nm_pFFpngCompressionComboBox=-3\n");
    auto options = Open();
    // The file stores a share, not a position: 0.4 comes back as slider position 2, and the engine
    // receives that position.
    EXPECT_EQ(options->m_pCompressionSlider->value(), 2);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 2);
    EXPECT_EQ(options->externalEditorIndex(), 0) << "an editor index outside 0..3 selects editor 0";
    EXPECT_TRUE(options->m_pExternalEditorCheckBoxes[0]->isChecked());
    // The key editor_cs6 belongs to editor 1, and its path is read even though the stored editor
    // index was rejected.
    EXPECT_EQ(options->m_pExternalEditorEdits[1]->text(), QStringLiteral("/opt/cs6"));
    // Combo indexes from the file are held inside the combo.
    EXPECT_EQ(options->getExportFormatIndex(), 2);
    EXPECT_EQ(options->m_pUndoMaxAmount->currentIndex(), 5);
    // -3 becomes 0 and not the default 2, so the index is held at the lower end rather than
    // replaced.
    EXPECT_EQ(options->getPngCompressionIndex(), 0);
    EXPECT_TRUE(options->m_pSampleRateButtons[3]->isChecked());
    EXPECT_NEAR(MP_UI_GetSampleRate(), 1.7f, 1e-6);
    EXPECT_EQ(options->m_pQualitySlider->value(), 200) << "a relative value above 1 is held at the end";
    EXPECT_TRUE(options->m_pPreviewSizeFastButton->isChecked());
    // Mode 2 selects the fast preview, which leaves the size box disabled. Its value is still read
    // and held: 0.01 comes out as 0.3.
    EXPECT_FALSE(options->m_pPreviewSizeSpinBox->isEnabled());
    EXPECT_NEAR(options->m_pPreviewSizeSpinBox->value(), 0.3, 1e-9);
    EXPECT_NEAR(options->m_pGammaSpinBox->value(), 2.2, 1e-9) << "NaN keeps the default";
    // Weights 40/40/40 are normalised by Apply.
    QSettings file(OptionsFile(), QSettings::IniFormat);
    // 0.4 / (0.4 + 0.4 + 0.4) = 1/3. The test never calls applyClicked, so opening the window
    // alone has already written the corrected values back. The slider shows the same weight in
    // whole percent, 33.
    EXPECT_NEAR(file.value(QStringLiteral("luminance/r")).toDouble(), 1.0 / 3.0, 1e-4);
    EXPECT_EQ(options->m_pLuminanceRSlider->value(), 33);
    // The rejected index 7 is replaced in the file too, while the valid preview mode below is
    // kept.
    EXPECT_EQ(file.value(QStringLiteral("external/index")).toInt(), 0);
    EXPECT_EQ(file.value(QStringLiteral("previewsize/mode")).toInt(), 2);
}

TEST_F(OptionsStoreTest, SampleRateThatMatchesNoneSelectsNormal)
{
    WriteOptions("[quality]\nsamplerate=0.9\n");
    auto options = Open();
    // Walks over indexes 0 to 5, so it also fails when a second button is checked beside the
    // normal one.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(options->m_pSampleRateButtons[i]->isChecked(), i == 1) << i;
}

TEST_F(OptionsStoreTest, GettersForPathsEditorsAndUndoLevels)
{
    auto options = Open();
    // The results path has three outcomes: an existing folder is returned as it is, a missing one
    // falls back to the current directory, and an empty field stays empty without that fallback.
    options->m_pPathEdits[3]->setText(m_home.path());
    EXPECT_EQ(options->getResultsPath(), m_home.path());
    options->m_pPathEdits[3]->setText(m_home.path() + QStringLiteral("/deleted"));
    EXPECT_EQ(options->getResultsPath(), QDir::currentPath());
    options->m_pPathEdits[3]->clear();
    EXPECT_EQ(options->getResultsPath(), QString());

    const QString program = m_home.path() + QStringLiteral("/editor");
    const QString plain = m_home.path() + QStringLiteral("/notes.EXE");
    WriteText(program, "#!/bin/sh\n");
    WriteText(plain, "text");
    // Only this file gets the execute permission. The other one keeps a program-like name, which
    // shows that the permission decides and not the extension.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    options->m_pExternalEditorEdits[2]->setText(program);
    EXPECT_EQ(options->getExternalEditor(2), program);
    options->m_pExternalEditorEdits[2]->setText(plain);
    EXPECT_EQ(options->getExternalEditor(2), QString()) << "not a program";
    options->m_pExternalEditorEdits[2]->setText(m_home.path() + QStringLiteral("/missing"));
    EXPECT_EQ(options->getExternalEditor(2), QString());

    options->setExternalEditorIndex(3);
    EXPECT_EQ(options->externalEditorIndex(), 3);
    // An index outside 0..3 is ignored here and the former choice stays, unlike the reader, which
    // turns such an index into 0.
    options->setExternalEditorIndex(4);
    EXPECT_EQ(options->externalEditorIndex(), 3);
    EXPECT_EQ(options->getExternalEditorName(1), QStringLiteral("Bildbearbeiter CS6"));

    const int levels[6] = {1, 5, 10, 20, 50, 134217727};
    for (int i = 0; i < 6; ++i) {
        options->m_pUndoMaxAmount->setCurrentIndex(i);
        EXPECT_EQ(options->getMaxUndoLevels(), levels[i]);
    }
    // With no entry selected the getter gives 1, the same as for the first entry.
    options->m_pUndoMaxAmount->setCurrentIndex(-1);
    EXPECT_EQ(options->getMaxUndoLevels(), 1);
    // The switches of the page that is never shown keep their defaults.
    EXPECT_TRUE(options->isSafetyQueryEnabled());
    EXPECT_FALSE(options->isAutoUndoBeforeRawDevelopment());
    EXPECT_FALSE(options->isAutoUndoBeforeStencil());
    EXPECT_TRUE(options->isImagePreparationOnImport());
}

TEST_F(OptionsStoreTest, RoundTripKeepsChangedValues)
{
    {
        // The inner scope destroys the first window before the second is built, so the values can
        // only come back through the file.
        auto options = Open();
        options->m_pPathEdits[0]->setText(QStringLiteral("/Projekte mit Blank"));
        options->m_pFFjpgQualitySlider->setValueSnapped(55);
        options->m_pFFpngInterlaceCheckBox->setChecked(true);
        options->m_pExportPrefixEdit->setText(QStringLiteral("pre_"));
        options->m_pUndoMaxAmount->setCurrentIndex(2);
        options->applyClicked();
    }
    auto again = Open();
    // The blank in the path must survive the ini format. The text is compared directly, so the
    // folder need not exist.
    EXPECT_EQ(again->m_pPathEdits[0]->text(), QStringLiteral("/Projekte mit Blank"));
    EXPECT_EQ(again->m_pFFjpgQualitySlider->value(), 55);
    EXPECT_TRUE(again->isPngInterlaced());
    EXPECT_EQ(again->getExportPrefix(), QStringLiteral("pre_"));
    // Entry 2 of the undo list stands for 10 levels.
    EXPECT_EQ(again->getMaxUndoLevels(), 10);
}
