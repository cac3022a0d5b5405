// rawdev.ini: the RAW development window's widgets, one key each under the widget's
// member name, in Qt's general section. Every close rewrites the file in full; the
// window reads it once when it is built.
#include "engine/core/mp_outside_file.h"
#include "engine/core/mp_user_folder.h"
#include "gui/kit/hdr_slider.h"
#include "gui/settings/raw_development_window.h"
#include "gui/settings/settings_ini.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>

#include <algorithm>
#include <cstdio>
#include <QFile>
#include <functional>
#include <vector>

namespace {

// One key: how its value is taken from the widget and put back.
struct SKey {
    QString name;
    std::function<QVariant()> get;      // the value as written
    std::function<void(const QVariant&)> set;
};

SKey CheckKey(const char* name, QAbstractButton* b)
{
    return {QLatin1String(name), [b] { return QVariant(b->isChecked()); },
            [b](const QVariant& v) { b->setChecked(v.toBool()); }};
}

SKey GroupKey(const char* name, QGroupBox* g)
{
    return {QLatin1String(name), [g] { return QVariant(g->isChecked()); },
            [g](const QVariant& v) { g->setChecked(v.toBool()); }};
}

// Indices from the file are limited to the entries: the readers pick a matrix, a
// filter or a method by them.
SKey ComboKey(const char* name, QComboBox* c)
{
    return {QLatin1String(name), [c] { return QVariant(c->currentIndex()); },
            [c](const QVariant& v) { c->setCurrentIndex(std::clamp(v.toInt(), 0, c->count() - 1)); }};
}

SKey SliderKey(const char* name, HDRSlider* s)
{
    return {QLatin1String(name), [s] { return QVariant(Settings::FloatText(s->getValueRelative())); },
            [s](const QVariant& v) { s->setValueRelative(v.toFloat()); }};
}

std::vector<SKey> Keys(HDRRAWDevelopmentWindow* w)
{
    std::vector<SKey> keys;
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = QStringLiteral("Typ%1Button").arg(i + 1).toLatin1();
        QAbstractButton* b = w->m_pTypButtons[i];
        keys.push_back({QString::fromLatin1(name), [b] { return QVariant(b->isChecked()); },
                        [b](const QVariant& v) { b->setChecked(v.toBool()); }});
    }
    keys.push_back(GroupKey("m_pColorspaceGroupBox", w->m_pColorspaceGroupBox));
    keys.push_back(ComboKey("m_pColorspaceComboBox", w->m_pColorspaceComboBox));
    keys.push_back(CheckKey("m_pOrientationCheckBox", w->m_pOrientationCheckBox));
    QDoubleSpinBox* scale = w->m_pScaleSpinBox;
    keys.push_back({QStringLiteral("m_pScaleSpinBox"), [scale] { return QVariant(scale->value()); },
                    [scale](const QVariant& v) { scale->setValue(v.toDouble()); }});
    keys.push_back(ComboKey("m_pScaleComboBox", w->m_pScaleComboBox));
    keys.push_back(GroupKey("m_pWhiteBalanceGroupBox", w->m_pWhiteBalanceGroupBox));
    keys.push_back(GroupKey("m_pDenoiseGroupBox", w->m_pDenoiseGroupBox));
    keys.push_back(CheckKey("m_pDenoiseQualityButton1", w->m_pDenoiseQualityButton1));
    keys.push_back(CheckKey("m_pDenoiseQualityButton2", w->m_pDenoiseQualityButton2));
    keys.push_back(CheckKey("m_pDenoiseQualityButton3", w->m_pDenoiseQualityButton3));
    keys.push_back(SliderKey("m_pDenoiseSlider", w->m_pDenoiseSlider));
    keys.push_back(CheckKey("m_pDenoiseDarkCheckBox", w->m_pDenoiseDarkCheckBox));
    keys.push_back(CheckKey("m_pDenoiseHotPixelCheckBox", w->m_pDenoiseHotPixelCheckBox));
    keys.push_back(GroupKey("m_pOptimizeGroupBox", w->m_pOptimizeGroupBox));
    keys.push_back(CheckKey("m_pOptimizeExposureCheckBox", w->m_pOptimizeExposureCheckBox));
    keys.push_back(CheckKey("m_pOptimizeDarkGreyCheckBox", w->m_pOptimizeDarkGreyCheckBox));
    keys.push_back(CheckKey("m_pOptimizeLightsCheckBox", w->m_pOptimizeLightsCheckBox));
    keys.push_back(CheckKey("m_pOptimizeUseSensorDataCheckBox", w->m_pOptimizeUseSensorDataCheckBox));
    keys.push_back(GroupKey("m_pAlignmentGroupBox", w->m_pAlignmentGroupBox));
    keys.push_back(CheckKey("m_pAlignmentQualityButton1", w->m_pAlignmentQualityButton1));
    keys.push_back(CheckKey("m_pAlignmentQualityButton2", w->m_pAlignmentQualityButton2));
    keys.push_back(CheckKey("m_pAlignmentQualityButton3", w->m_pAlignmentQualityButton3));
    keys.push_back(CheckKey("m_pAlignmentQualityButton4", w->m_pAlignmentQualityButton4));
    keys.push_back(CheckKey("m_pAlignmentAutoCropCheckBox", w->m_pAlignmentAutoCropCheckBox));
    keys.push_back(ComboKey("m_pAlignmentReduceArtifactsComboBox", w->m_pAlignmentReduceArtifactsComboBox));
    keys.push_back(CheckKey("m_pAlignmentDisplacementCheckBox", w->m_pAlignmentDisplacementCheckBox));
    keys.push_back(CheckKey("m_pAlignmentRotateCheckBox", w->m_pAlignmentRotateCheckBox));
    keys.push_back(CheckKey("m_pAlignmentZoomCheckBox", w->m_pAlignmentZoomCheckBox));
    keys.push_back(CheckKey("m_pAlignmentDetailCheckBox", w->m_pAlignmentDetailCheckBox));
    keys.push_back(CheckKey("m_pAlignmentMicroDetailsCheckBox", w->m_pAlignmentMicroDetailsCheckBox));
    keys.push_back(CheckKey("m_pAlignmentAlignGeneticCheckBox", w->m_pAlignmentAlignGeneticCheckBox));
    keys.push_back(GroupKey("m_pDeGhostGroupBox", w->m_pDeGhostGroupBox));
    keys.push_back(CheckKey("m_pDeGhostLocalCheckBox", w->m_pDeGhostLocalCheckBox));
    keys.push_back(ComboKey("m_pDeGhostLocalComboBox", w->m_pDeGhostLocalComboBox));
    keys.push_back(SliderKey("m_pDeGhostBlendSlider", w->m_pDeGhostBlendSlider));
    keys.push_back(SliderKey("m_pDeGhostSlider", w->m_pDeGhostSlider));
    keys.push_back(CheckKey("m_pDeGhostPanoramaCheckBox", w->m_pDeGhostPanoramaCheckBox));
    keys.push_back(CheckKey("m_pShowAgainCheckBox", w->m_pShowAgainCheckBox));
    return keys;
}

} // namespace

QString HDRRAWDevelopmentWindow::settingsFilePath() { return MP_GetUserDataPath() + QStringLiteral("rawdev.ini"); }

void HDRRAWDevelopmentWindow::writeSettings()
{
    // Written whole into a new file beside the old one, which it then replaces in one
    // step: nothing of an old (perhaps damaged) file is carried over, and a failed
    // write keeps the old file and says so instead of losing this run's settings
    // silently.
    const QString path = settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Something that is no regular file in the file's place (a pipe, a device, a
    // link loop) is not ours to replace.
    if (!MP_SettingsFileWritable(path)) {
        std::printf("rawdev.ini is no regular file and was not written: %s\n", path.toLocal8Bit().constData());
        std::fflush(stdout);
        return;
    }
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    bool ok = false;
    {
        QSettings settings(temporary, QSettings::IniFormat);
        for (const SKey& key : Keys(this))
            settings.setValue(key.name, key.get());
        settings.sync();
        ok = settings.status() == QSettings::NoError;
    }
    ok = ok && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        QFile::remove(temporary);
        std::printf("rawdev.ini could not be written: %s\n", path.toLocal8Bit().constData());
        std::fflush(stdout);
    }
}

void HDRRAWDevelopmentWindow::readSettings()
{
    const QString path = settingsFilePath();
    const SOutsideFile checked = MP_CheckSettingsFile(path);
    if (!checked.ok() && checked.status != EOutsideFileStatus::Missing) {
        std::printf("rawdev.ini was not read (%s); the RAW development settings keep their defaults: %s\n",
                    checked.reason().toLocal8Bit().constData(), path.toLocal8Bit().constData());
        std::fflush(stdout);
    } else if (checked.ok()) {
        QSettings settings(path, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError) {
            // A damaged file is not half-applied: the defaults stay, and the next close
            // writes a whole new file.
            std::printf("rawdev.ini is damaged and was not read; the RAW development settings keep their "
                        "defaults: %s\n",
                        path.toLocal8Bit().constData());
            std::fflush(stdout);
        } else {
            for (const SKey& key : Keys(this))
                if (settings.contains(key.name))
                    key.set(settings.value(key.name));
        }
    }
    applyLocalMethodRule();
}
