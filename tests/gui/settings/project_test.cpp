// The HDR-method dock's group of a project file: keys and values as written, a round
// trip of every value, the fallbacks of a project without the group, the load order
// that passes through preset 0 and still gives back the saved sliders, and values
// out of range.
#include "settings_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

namespace {

class ProjectTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString ProjectPath() const { return m_dir.filePath(QStringLiteral("project.ini")); }
    void Save(HDROperatorDockWidget* dock)
    {
        QSettings s(ProjectPath(), QSettings::IniFormat);
        dock->SaveProject(&s, m_dir.path());
    }
    void Load(HDROperatorDockWidget* dock)
    {
        QSettings s(ProjectPath(), QSettings::IniFormat);
        dock->LoadProject(&s, m_dir.path());
    }
    QTemporaryDir m_dir;
};

// Every value the group stores, read back from the widgets.
struct SDockState {
    int preset, row;
    std::vector<int> sliders;
    int sigmoid, depth, blend, strength, localMethod;
    bool inverted, deGhost, local, panorama;
    bool operator==(const SDockState&) const = default;
};

SDockState State(const HDROperatorDockWidget* d)
{
    SDockState s{d->m_pPresetComboBox->currentIndex(),
                 d->m_pOperatorList->currentRow(),
                 {},
                 d->m_pSigmoidSlider->value(),
                 d->m_pDepthmapSmoothSlider->value(),
                 d->m_pDeGhostBlendSlider->value(),
                 d->m_pDeGhostSlider->value(),
                 d->m_pDeGhostLocalComboBox->currentIndex(),
                 d->m_pDepthmapInvertButton->isChecked(),
                 d->m_pDeGhostGroupBox->isChecked(),
                 d->m_pDeGhostLocalCheckBox->isChecked(),
                 d->m_pDeGhostPanoramaCheckBox->isChecked()};
    for (int r = 0; r < d->operatorCount(); ++r)
        for (int k = 0; k < 10; ++k)
            if (const HDRSlider* slider = d->parameterSlider(r, k))
                s.sliders.push_back(slider->value());
    return s;
}

} // namespace

TEST_F(ProjectTest, WritesEveryKeyAndRestoresEveryValue)
{
    HDROperatorDockWidget* dock = MakeDock();
    dock->m_pPresetComboBox->setCurrentIndex(7);   // "LumDist weich", row 2
    // Values away from the presets and defaults on rows other than the current one.
    dock->parameterSlider(4, 3)->setValueRelative(0.125f);
    dock->parameterSlider(6, 1)->setValueRelative(0.9f);
    dock->parameterSlider(1, 4)->setValueRelative(0.3f);
    dock->m_pSigmoidSlider->setValueRelative(0.7f);
    dock->m_pDepthmapSmoothSlider->setValueRelative(0.2f);
    dock->m_pDepthmapInvertButton->setChecked(true);
    dock->m_pDeGhostGroupBox->setChecked(true);
    dock->m_pDeGhostLocalCheckBox->setChecked(false);
    dock->m_pDeGhostLocalComboBox->setCurrentIndex(1);
    dock->m_pDeGhostBlendSlider->setValueRelative(0.8f);
    dock->m_pDeGhostSlider->setValueRelative(0.1f);
    dock->m_pDeGhostPanoramaCheckBox->setChecked(true);
    const SDockState saved = State(dock);
    Save(dock);

    // The keys as the file holds them.
    QSettings file(ProjectPath(), QSettings::IniFormat);
    EXPECT_EQ(file.value("OperatorDock/Preset").toString(), QStringLiteral("7"));
    EXPECT_EQ(file.value("OperatorDock/Operator").toString(), QStringLiteral("2"));
    EXPECT_EQ(file.value("OperatorDock/Operator0002/Parameter0004").toString(), QStringLiteral("0.5"));
    EXPECT_EQ(file.value("OperatorDock/Operator0004/Parameter0003").toString(), QStringLiteral("0.125"));
    EXPECT_FALSE(file.contains("OperatorDock/Operator0000/Parameter0000"));   // hidden: no slider, no key
    EXPECT_EQ(file.value("OperatorDock/Sigmoid").toString(), QStringLiteral("0.7"));
    EXPECT_EQ(file.value("OperatorDock/DepthInverted").toString(), QStringLiteral("true"));
    EXPECT_EQ(file.value("OperatorDock/m_pDeGhostLocalComboBox").toString(), QStringLiteral("1"));
    file.beginGroup("OperatorDock");
    // Preset, row, the 24 sliders of the seven methods (1 + 3 + 5 x 4), sigmoid, two
    // depth-map keys, six de-ghosting keys.
    EXPECT_EQ(file.allKeys().size(), 2 + 24 + 1 + 2 + 6);
    file.endGroup();

    // Loaded into a dock at the same preset and method: every value as saved, the
    // fusion mode back at 0, and no dock signal while loading.
    m_dock.reset();
    HDROperatorDockWidget* other = MakeDock();
    other->m_pPresetComboBox->setCurrentIndex(7);
    other->m_pHDRMode2Button->click();
    QSignalSpy updated(other, &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(other, &HDROperatorDockWidget::operatorUpdatedForced);
    Load(other);
    EXPECT_EQ(State(other), saved);
    EXPECT_EQ(other->m_pFusionComboBox->currentIndex(), 0);
    EXPECT_TRUE(other->m_pHDRMode1Button->isChecked());
    EXPECT_TRUE(other->m_pFusionMetricComboBox->isHidden());
    EXPECT_EQ(updated.count() + forced.count(), 0);
}

TEST_F(ProjectTest, AProjectWithoutTheGroupTakesTheFallbacks)
{
    HDRRAWDevelopmentWindow* window = MakeWindow();
    HDROperatorDockWidget* dock = MakeDock();
    dock->m_pSigmoidSlider->setValueRelative(0.9f);
    dock->m_pDepthmapSmoothSlider->setValueRelative(0.9f);
    dock->m_pDepthmapInvertButton->setChecked(true);
    dock->m_pDeGhostGroupBox->setChecked(true);
    dock->m_pDeGhostLocalCheckBox->setChecked(false);
    dock->m_pDeGhostLocalComboBox->setCurrentIndex(0);
    dock->m_pDeGhostBlendSlider->setValueRelative(0.0f);
    { QSettings s(ProjectPath(), QSettings::IniFormat); s.setValue("Other/Key", 1); }
    Load(dock);
    // Every slider at the bottom, then preset 0 applied by the preset change (3 -> 0).
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 0);
    EXPECT_FLOAT_EQ(dock->parameterSlider(0, 2)->getValueRelative(), 0.2f);
    EXPECT_EQ(dock->parameterSlider(3, 3)->value(), -360);
    EXPECT_EQ(dock->parameterSlider(5, 1)->value(), 0);
    EXPECT_EQ(dock->m_pSigmoidSlider->value(), 0);
    EXPECT_EQ(dock->m_pDepthmapSmoothSlider->value(), 50);
    EXPECT_FALSE(dock->m_pDepthmapInvertButton->isChecked());
    EXPECT_FALSE(dock->m_pDeGhostGroupBox->isChecked());
    EXPECT_TRUE(dock->m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_EQ(dock->m_pDeGhostBlendSlider->value(), 100);
    EXPECT_EQ(dock->m_pDeGhostSlider->value(), 50);
    // The RAW window shows the same de-ghosting values.
    EXPECT_FALSE(window->m_pDeGhostGroupBox->isChecked());
    EXPECT_TRUE(window->m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(window->m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_EQ(window->m_pDeGhostBlendSlider->value(), 100);
    EXPECT_EQ(window->m_pDeGhostSlider->value(), 50);
}

TEST_F(ProjectTest, LoadingAnotherMethodKeepsTheSavedSliderValues)
{
    HDROperatorDockWidget* dock = MakeDock();
    dock->m_pPresetComboBox->setCurrentIndex(7);
    dock->parameterSlider(0, 2)->setValueRelative(0.6f);
    dock->parameterSlider(2, 4)->setValueRelative(0.7f); // the chosen method, moved after its preset
    Save(dock);
    m_dock.reset();
    HDROperatorDockWidget* other = MakeDock();   // shows preset 3
    Load(other);
    EXPECT_EQ(other->m_pPresetComboBox->currentIndex(), 7);
    EXPECT_EQ(other->m_pOperatorList->currentRow(), 2);
    // The row and preset changes on the way (through preset 0, then to preset 7)
    // do not outlast the load: every slider holds the value saved.
    EXPECT_FLOAT_EQ(other->parameterSlider(2, 4)->getValueRelative(), 0.7f);
    EXPECT_FLOAT_EQ(other->parameterSlider(0, 2)->getValueRelative(), 0.6f);
}

TEST_F(ProjectTest, ValuesOutOfRangeAreLimited)
{
    {
        QSettings s(ProjectPath(), QSettings::IniFormat);
        s.setValue("OperatorDock/Preset", 999);
        s.setValue("OperatorDock/Operator", -7);
        s.setValue("OperatorDock/Operator0003/Parameter0001", "5.5");
        s.setValue("OperatorDock/Sigmoid", "-3");
        s.setValue("OperatorDock/m_pDeGhostLocalComboBox", 42);
        s.setValue("OperatorDock/m_pDeGhostSlider", "nonsense");
    }
    HDROperatorDockWidget* dock = MakeDock();
    Load(dock);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), dock->m_pPresetComboBox->count() - 1);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 6);
    EXPECT_EQ(dock->parameterSlider(3, 1)->value(), 100);
    EXPECT_EQ(dock->m_pSigmoidSlider->value(), -100);
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->m_pDeGhostSlider->value(), 1);
}

TEST_F(ProjectTest, AnEighthMethodGetsItsOwnRowOfKeys)
{
    // The shipped catalogue with one more accepted method appended.
    QFile shipped(QStringLiteral(":/operators/HDROperators.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(shipped.readAll());
    const int end = text.lastIndexOf(QStringLiteral("</operators>"));
    const int start = text.indexOf(QStringLiteral("<operator visible=\"1\" version=\"0\" name=\"Luminanz Distanz\""));
    ASSERT_GT(start, 0);
    const int stop = text.indexOf(QStringLiteral("</operator>"), start) + int(sizeof("</operator>") - 1);
    text.insert(end, text.mid(start, stop - start).replace(QStringLiteral("FastHDRdistance"), QStringLiteral("Extra")) +
                         QStringLiteral("\n"));
    const QString path = m_dir.filePath(QStringLiteral("eight.xml"));
    QFile eight(path);
    ASSERT_TRUE(eight.open(QIODevice::WriteOnly));
    eight.write(text.toUtf8());
    eight.close();

    // Written with seven methods, read with eight: row 7 stays at the bottom.
    HDROperatorDockWidget* seven = MakeDock();
    seven->m_pPresetComboBox->setCurrentIndex(3);
    Save(seven);
    m_dock.reset();
    HDROperatorDockWidget::s_strCatalogueResource = path;
    HDROperatorDockWidget* dock = MakeDock();
    ASSERT_EQ(dock->operatorCount(), 8);
    dock->parameterSlider(7, 3)->setValueRelative(0.75f);
    Load(dock);
    for (int slot = 1; slot < 5; ++slot)
        EXPECT_EQ(dock->parameterSlider(7, slot)->getValueRelative(), 0.0f) << slot;
    // Saved with eight: rows 0000 to 0007.
    QFile::remove(ProjectPath());
    Save(dock);
    QSettings file(ProjectPath(), QSettings::IniFormat);
    EXPECT_TRUE(file.contains("OperatorDock/Operator0007/Parameter0004"));
    EXPECT_FALSE(file.contains("OperatorDock/Operator0008/Parameter0004"));
}
