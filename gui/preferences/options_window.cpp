/*
 * Builds the widgets behind the options dialog, fills them with defaults, lays the contents of
 * options.ini over those defaults, and on apply hands the settings to the engine and writes them
 * back to the file. The widgets themselves hold the current settings: the getters at the end read
 * them directly, so there is no second copy to keep in step. The order in the constructor matters,
 * because the widgets must exist before the defaults are set, and the defaults must be set before
 * reading, which leaves many widgets untouched when their key is missing. Numbers from the file
 * pass through the small conversion helpers, which replace or bound unusable values before a
 * widget sees them.
 */
#include "gui/preferences/options_window.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/preferences/settings_file_check.h"
#include "platform/program_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

// The current options window, or null. The constructor sets it and the destructor clears it, so
// code that uses it must expect null before the window is built and after it is gone.
HDROptionsWindow* g_pOptionsWindow = nullptr;

namespace {

// A number from the file: NaN and infinities become the fallback.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// A combo index from the file, held inside the combo's items.
int clampedIndex(const QComboBox* combo, int index)
{
    // The inner max covers an empty combo, where count() - 1 would be -1 and std::clamp would get
    // an upper bound below its lower one. With four items an index of 9 becomes 3 and -2 becomes
    // 0; with no items the result is 0.
    return std::clamp(index, 0, std::max(0, combo->count() - 1));
}

// Converts a stored value to an integer. Text such as "abc" gives the fallback instead of the 0
// that a plain toInt() would return, which could be mistaken for a real setting.
int toInt(const QVariant& value, int fallback)
{
    bool ok = false;
    const int result = value.toInt(&ok);
    return ok ? result : fallback;
}

// As toInt, but with a second check: Qt parses "nan" and "inf" as successful conversions, so the
// ok flag alone would let them through to the widgets.
double toDouble(const QVariant& value, double fallback)
{
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok ? finiteOr(result, fallback) : fallback;
}

float toRelative(const QVariant& value, float fallback)
{
    return static_cast<float>(std::clamp(toDouble(value, fallback), 0.0, 1.0));
}

// The parent owns the returned box and deletes it; callers keep a plain pointer and must not
// delete it while the parent lives. The same holds for the two helpers below.
QCheckBox* checkBox(QWidget* parent, const QString& text)
{
    return new QCheckBox(text, parent);
}

// Fills a combo with items and optional per-item data, matched by position. The data list may be
// shorter than the item list; the remaining items then carry an invalid QVariant. Stored settings
// refer to items by index, so reordering a list changes what existing files mean.
QComboBox* comboBox(QWidget* parent, const QStringList& items, const QList<QVariant>& data = {})
{
    auto* combo = new QComboBox(parent);
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items[i], i < data.size() ? data[i] : QVariant());
    return combo;
}

QPushButton* toggleButton(QWidget* parent, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    // Without this the button would not keep a pressed state, and isChecked(), which the apply
    // step uses to find the chosen rate and preview mode, would stay false.
    button->setCheckable(true);
    return button;
}

} // namespace

// Brings the window to a complete state before it is shown: widgets, defaults, file contents,
// engine. When it returns, the getters can be used and the engine has received the loaded values.
HDROptionsWindow::HDROptionsWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    // These names must be set before createSettingWidgets, which uses them as the labels of the
    // editor check boxes.
    m_sExternalEditorNames[0] = tr("Bildbearbeiter");
    m_sExternalEditorNames[1] = tr("Bildbearbeiter CS6");
    m_sExternalEditorNames[2] = tr("Bildbearbeiter LR4");
    m_sExternalEditorNames[3] = tr("Bildbearbeiter ELE11");
    setWindowTitle(tr("Einstellungen"));
    createSettingWidgets();

    g_pOptionsWindow = this;
    // One group is reset per call; together the five calls cover all groups. This has to come
    // before readOptions, since a missing key there usually means that the widget keeps what it
    // has.
    setDefaults(true, false, false, false, false);
    setDefaults(false, true, false, false, false);
    setDefaults(false, false, true, false, false);
    setDefaults(false, false, false, true, false);
    setDefaults(false, false, false, false, true);
    // On a first run the defaults are written out at once, so that readOptions below finds a file
    // to load.
    if (!QFileInfo::exists(optionsIniPath()))
        applyClicked();
    readOptions();
    // Sends the loaded values to the engine, because readOptions passes on just a few of them
    // itself. It also writes the file again with values the widgets have accepted, and this is the
    // call that replaces a damaged file after readOptions has fallen back to the defaults.
    applyClicked();
}

// Clears the global pointer only if it still refers to this window. If another window has been
// constructed since, its entry must survive the destruction of this one.
HDROptionsWindow::~HDROptionsWindow()
{
    if (g_pOptionsWindow == this)
        g_pOptionsWindow = nullptr;
}

// The file name is appended without a separator, so the user data path has to end with one.
QString HDROptionsWindow::optionsIniPath()
{
    return Program::UserDataPath() + QStringLiteral("options.ini");
}

// Creates the setting widgets with their ranges, steps and item lists. It runs once, before
// anything else touches a widget pointer. The ranges set here also act as limits for values from
// the file, since a Qt spin box bounds whatever setValue receives.
void HDROptionsWindow::createSettingWidgets()
{
    // The widgets live in one holder until the dialog's pages take them.
    auto* holder = new QWidget(this);
    holder->hide();
    // The loop variable is a reference to the pointer, so the new edit lands in the member array.
    // With a plain copy the array would stay unset.
    for (QLineEdit*& edit : m_pPathEdits)
        edit = new QLineEdit(holder);
    m_pUseOriginalPathCheckBox = checkBox(holder, tr("Exportdateien im Originalpfad speichern"));
    // The items' data carries the file extension for each format. The item index is what gets
    // saved and what getExportFormatIndex returns, so the order of the items is part of the file
    // format.
    m_pExportFormatComboBox =
        comboBox(holder, {tr("TIF 8-Bit (*.tif)"), tr("Jpeg 8-Bit (*.jpg)"), tr("TIFF 16-Bit (*.tiff)")},
                 {QStringLiteral(".tif"), QStringLiteral(".jpg"), QStringLiteral(".tiff")});
    for (int i = 0; i < 4; ++i) {
        m_pExternalEditorEdits[i] = new QLineEdit(holder);
        m_pExternalEditorCheckBoxes[i] = checkBox(holder, m_sExternalEditorNames[i]);
    }
    m_pExportPrefixEdit = new QLineEdit(holder);
    m_pExportSuffixEdit = new QLineEdit(holder);
    m_pGammaSpinBox = new QDoubleSpinBox(holder);
    m_pGammaSpinBox->setRange(0.1, 9.9);
    m_pGammaSpinBox->setSingleStep(0.1);
    m_pGammaSpinBox->setDecimals(1);
    m_pGammaViewCheckBox = checkBox(holder, tr("HDR-Gamma in der Bildanzeige"));
    m_pLanguageComboBox = new QComboBox(holder);
    fillLanguageCombo();
    m_pOpenCLActivatedCheckBox = checkBox(holder, tr("OpenCL verwenden"));
    // The box can be changed only if the engine's force mode is 0 at the moment the widgets are
    // built. setDefaults and readOptions look at this enabled state later.
    m_pOpenCLActivatedCheckBox->setEnabled(MP_UI_GetCalcForceMode() == 0);
    // The range 0 to 5 matches the factor 5 with which applyClicked turns the slider's relative
    // value into the engine's compression level. Change both together.
    m_pCompressionSlider = new HDRSlider(holder, tr("Stufe"), tr("aus"), tr("hoch"), QStringLiteral(" "), 0, 5, 1, 1,
                                         true, QStringLiteral("stop:0 #2f2f2f, stop:0.5 #7f7f7f, stop:1 #dfdfdf"), false);
    m_pCompressionSlider->setDefaultValue(2);
    m_pUndoSaveCheckBox = checkBox(holder, tr("Undo Stufen in Projekten speichern"));
    m_pUndoMaxAmount = comboBox(holder, {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"),
                                         QStringLiteral("20"), QStringLiteral("50"), tr("beliebig")});
    m_pUndoSafetyMemSpinBox = new QDoubleSpinBox(holder);
    m_pUndoSafetyMemSpinBox->setDecimals(0);
    m_pUndoSafetyMemSpinBox->setSingleStep(1.0);
    m_pUndoSafetyMemSpinBox->setSuffix(tr(" GB"));
    {
        // Both start at -1, so a query that fills in nothing looks the same as an unknown
        // capacity. The temporary made by encodeName lives until the end of the call statement,
        // which keeps the pointer valid for the call.
        double total = -1.0, free = -1.0;
        MP_UI_GetDiskFreeSpace(QFile::encodeName(Program::UserDataPath()).constData(), &total, &free);
        // The engine reports the drive's capacity in GB (-1 when it cannot tell).
        const double capacityGb = std::floor(total);
        // The upper limit is the capacity in whole GB: 476.9 allows 1 to 476. If the capacity is
        // unknown or below 1 GB the range shrinks to 1 to 1, since a maximum below the minimum
        // would not make a usable range.
        m_pUndoSafetyMemSpinBox->setRange(1.0, capacityGb >= 1.0 ? capacityGb : 1.0);
        m_pUndoSafetyMemSpinBox->setValue(1.0);
    }
    m_pPreviewSizeSpinBox = new QDoubleSpinBox(holder);
    m_pPreviewSizeSpinBox->setRange(0.3, 2.5);
    m_pPreviewSizeSpinBox->setSingleStep(0.1);
    m_pPreviewSizeSpinBox->setDecimals(2);
    m_pPreviewSize1to1Button = toggleButton(holder, tr("1:1 Pixel"));
    m_pPreviewSizeFastButton = toggleButton(holder, tr("schnell"));
    m_pQualitySlider = new HDRSlider(holder, tr("Berechnungsqualität"), tr("minimal"), tr("maximal"),
                                     QStringLiteral("%"), 1, 200, 5, 1, true,
                                     QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pQualitySlider->setDefaultValue(100);
    m_pSuperquadricSlider = new HDRSlider(holder, tr("Superquadrik"), tr("klein"), tr("groß"), QStringLiteral("%"), 1,
                                          100, 5, 1, true, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pSuperquadricSlider->setDefaultValue(50);
    // The position of a name here is also the index into kSampleRates, so the two lists must keep
    // the same order.
    const QString rateNames[6] = {tr("niedrig"), tr("normal"), tr("hoch"), tr("ultra"), tr("extrem"), tr("ultimativ")};
    for (int i = 0; i < 6; ++i)
        m_pSampleRateButtons[i] = toggleButton(holder, rateNames[i]);
    m_pLuminanceAutoCheckBox = checkBox(holder, tr("SCA (Smart Colorspace Adaption) verwenden"));
    m_pLuminanceAutoPerPixelCheckBox = checkBox(holder, tr("Supersampling (erhöhte Berechnungszeit)"));
    // The data is the engine's preset number, which differs from the item index: item 2 (SDTV)
    // carries 3 and item 3 (HDTV) carries 2. The -1 marks the user entry, for which
    // luminancePresetSelected returns before asking the engine.
    m_pLuminancePresetsComboBox = comboBox(holder, {tr("Benutzer"), tr("Linear"), tr("SDTV"), tr("HDTV")},
                                           {-1, 1, 3, 2});
    m_pLuminanceRSlider = new HDRSlider(holder, tr("Rot"), QString(), QString(), QStringLiteral("%"), 0, 100, 5, 1,
                                        true, QStringLiteral("stop:0 #080000, stop:1 #f80000"), false);
    m_pLuminanceGSlider = new HDRSlider(holder, tr("Grün"), QString(), QString(), QStringLiteral("%"), 0, 100, 5, 1,
                                        true, QStringLiteral("stop:0 #000800, stop:1 #00f800"), false);
    m_pLuminanceBSlider = new HDRSlider(holder, tr("Blau"), QString(), QString(), QStringLiteral("%"), 0, 100, 5, 1,
                                        true, QStringLiteral("stop:0 #000008, stop:1 #0000f8"), false);
    for (HDRSlider* slider : {m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider})
        slider->setDefaultValue(50);
    m_pFFjpgQualitySlider = new HDRSlider(holder, tr("Qualität"), tr("kleine Datei"), tr("hoch"), QStringLiteral("%"),
                                          10, 100, 1, 1, true, QStringLiteral("stop:0 #bf3f3f, stop:1 #3fbf3f"), false);
    m_pFFjpgQualitySlider->setDefaultValue(95);
    m_pFFjpgProgressiveCheckBox = checkBox(holder, tr("Progressive Jpeg speichern"));
    m_pFFjpgOptimizeCheckBox = checkBox(holder, tr("Optimiertes Jpeg"));
    m_pFFtifCompressionComboBox = comboBox(holder, {tr("nicht komprimiert"), tr("Packbits"), tr("Deflate"), tr("LZW")});
    m_pFFpngCompressionComboBox = comboBox(holder, {tr("nicht komprimiert"), tr("png compress schnell"),
                                                    tr("png compress normal"), tr("png compress maximal")});
    m_pFFpngInterlaceCheckBox = checkBox(holder, tr("Interlaced"));
    m_pToolTipsCheckBox = checkBox(holder, tr("ToolTips Aktivieren"));
    m_pToolTipsCheckBox->setChecked(true);
    m_pBlurModeComboBox = comboBox(holder, {tr("Linear"), tr("Bilinear"), tr("Trilinear"), tr("Quadlinear")},
                                   {0, 1, 2, 3});
    m_pOptimizeSlider = new HDRSlider(holder, tr("Belichtungskurve"), tr("dunkel"), tr("hell"), QStringLiteral("%"),
                                      -100, 100, 5, 1, true, QStringLiteral("stop:0 #0f0f0f, stop:1 #efefef"), false);
    m_pTM3dRSlider = new HDRSlider(holder, tr("Iterationen"), tr("keine"), tr("maximal"), QStringLiteral(" "), 0, 20, 1,
                                   1, true, QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf"), false);
    m_pFirstImageComboBox = comboBox(holder, {tr("HDR-Bild"), tr("Tonemapping/Post-Processing")});
    m_pSafetyQueryCheckBox = checkBox(holder, tr("Sicherheitsabfragen immer anzeigen"));
    m_pAutoUndoRAWCheckBox = checkBox(holder, tr("automatischen Undo-Punkt vor der RAW-Entwicklung"));
    m_pAutoUndoHDRpaintCheckBox = checkBox(holder, tr("automatischen Undo-Punkt vor dem HDR-Painter"));
    m_pAutoUndoStencilCheckBox = checkBox(holder, tr("automatischen Undo-Punkt vor der Sensorfehlerkorrektur"));
    m_pAutoUndoSelectivePaintCheckBox = checkBox(holder, tr("automatischen Undo-Punkt vor dem selektiven Zeichnen"));
    m_pImagePreparationCheckBox = checkBox(holder, tr("Bildvorbereitung bei Import anzeigen"));
    m_pApplyButton = new QPushButton(tr("Übernehmen"), holder);
}

// ---------------------------------------------------------------- defaults

void HDROptionsWindow::setDefaults(bool program, bool exportPage, bool calculation, bool fileFormats,
                                   bool automatics)
{
    if (program) {
        for (QLineEdit* edit : m_pPathEdits)
            edit->clear();
        // Ticks the box only where createSettingWidgets left it enabled, so a box the user cannot
        // change is never switched on here.
        m_pOpenCLActivatedCheckBox->setChecked(m_pOpenCLActivatedCheckBox->isEnabled());
        m_pGammaSpinBox->setValue(2.2);
        m_pGammaViewCheckBox->setChecked(false);
        m_pCompressionSlider->setValueRelative(0.2f);
        m_pUndoSaveCheckBox->setChecked(true);
        double total = -1.0, free = -1.0;
        MP_UI_GetDiskFreeSpace(QFile::encodeName(Program::UserDataPath()).constData(), &total, &free);
        const double capacityGb = total; // GB
        // Reserves a tenth of the drive in whole GB, so 476.9 gives 47. On a drive under 10 GB the
        // result is 0, which the spin box raises to its minimum of 1. With an unknown capacity the
        // box keeps its present value.
        if (capacityGb > 0.0)
            m_pUndoSafetyMemSpinBox->setValue(std::trunc(capacityGb / 10.0));
        m_pUndoMaxAmount->setCurrentIndex(5);
        m_pPreviewSizeSpinBox->setValue(1.0);
        // The spin box is open for input only when neither preview button is down, so its state is
        // reset together with the two buttons. readOptions follows the same rule.
        m_pPreviewSizeSpinBox->setEnabled(true);
        m_pPreviewSize1to1Button->setChecked(false);
        m_pPreviewSizeFastButton->setChecked(false);
    }
    if (exportPage) {
        m_pExportFormatComboBox->setCurrentIndex(2);
        m_pUseOriginalPathCheckBox->setChecked(true);
        for (QLineEdit* edit : m_pExternalEditorEdits)
            edit->clear();
        int index = 0;
        for (int i = 0; i < 4; ++i)
            if (!m_pExternalEditorEdits[i]->text().isEmpty()) {
                index = i;
                break;
            }
        selectExternalEditorBox(index);
        m_pExportPrefixEdit->clear();
        m_pExportSuffixEdit->setText(QStringLiteral("TAVRIN kelvanis"));
    }
    if (calculation) {
        m_pQualitySlider->resetToDefault();
        m_pSuperquadricSlider->resetToDefault();
        for (int i = 0; i < 6; ++i)
            m_pSampleRateButtons[i]->setChecked(i == 1);
        m_pBlurModeComboBox->setCurrentIndex(1);
        m_pOptimizeSlider->setValueSnapped(0);
        m_pTM3dRSlider->setValueRelative(0.0f);
        m_pLuminancePresetsComboBox->setCurrentIndex(1);
        m_pLuminanceAutoCheckBox->setChecked(true);
        m_pLuminanceAutoPerPixelCheckBox->setChecked(false);
        MP_UI_SetLuminancePerPixel(0);
        // Must follow the change of the auto box above, because it derives the preset, the weights
        // and the enabled states from that box.
        updateLuminanceControls();
    }
    if (fileFormats) {
        m_pFFjpgQualitySlider->resetToDefault();
        m_pFFjpgOptimizeCheckBox->setChecked(false);
        m_pFFjpgProgressiveCheckBox->setChecked(false);
        m_pFFtifCompressionComboBox->setCurrentIndex(3);
        m_pFFpngCompressionComboBox->setCurrentIndex(2);
        m_pFFpngInterlaceCheckBox->setChecked(false);
    }
    if (automatics) {
        m_pFirstImageComboBox->setCurrentIndex(1);
        m_pSafetyQueryCheckBox->setChecked(true);
        m_pAutoUndoRAWCheckBox->setChecked(false);
        m_pAutoUndoHDRpaintCheckBox->setChecked(false);
        m_pAutoUndoStencilCheckBox->setChecked(false);
        m_pAutoUndoSelectivePaintCheckBox->setChecked(false);
        m_pImagePreparationCheckBox->setChecked(true);
    }
}

// Makes the four boxes act as one choice and records the index that applyClicked stores. An index
// outside 0 to 3 would clear all the boxes and still be recorded, so callers check the range
// first.
void HDROptionsWindow::selectExternalEditorBox(int index)
{
    m_iExternalEditorIndex = index;
    for (int i = 0; i < 4; ++i)
        m_pExternalEditorCheckBoxes[i]->setChecked(i == index);
}

// ---------------------------------------------------------------- luminance

void HDROptionsWindow::luminancePresetSelected()
{
    const int index = m_pLuminancePresetsComboBox->currentIndex();
    if (index <= 0)
        return;
    // The negative start values double as an error mark: if the engine leaves any weight negative,
    // the function returns before a slider has changed, so no mixture of old and new weights can
    // arise.
    float r = -1.0f, g = -1.0f, b = -1.0f;
    MP_UI_GetLuminancePreset(m_pLuminancePresetsComboBox->itemData(index).toInt(), &r, &g, &b);
    if (r < 0.0f || g < 0.0f || b < 0.0f)
        return;
    for (auto [slider, weight] : {std::pair{m_pLuminanceRSlider, r}, {m_pLuminanceGSlider, g}, {m_pLuminanceBSlider, b}}) {
        // Signals are held back so that moving a slider from code does not look like a change by
        // the user. The earlier blocking state is put back, not simply switched off, so a block
        // set by a caller stays in force.
        const bool blocked = slider->blockSignals(true);
        slider->setValueRelative(weight);
        slider->blockSignals(blocked);
    }
}

// Brings the luminance controls in line with the auto box. Automatic mode forces the linear preset
// and its weights and locks the manual controls; manual mode unlocks them and keeps the current
// preset and weights. Call it after each change of the auto box made from code.
void HDROptionsWindow::updateLuminanceControls()
{
    const bool automatic = m_pLuminanceAutoCheckBox->isChecked();
    if (automatic) {
        m_pLuminancePresetsComboBox->setCurrentIndex(1);
        luminancePresetSelected();
    }
    m_pLuminanceAutoPerPixelCheckBox->setEnabled(automatic);
    m_pLuminancePresetsComboBox->setEnabled(!automatic);
    m_pLuminanceRSlider->setEnabledSilently(!automatic);
    m_pLuminanceGSlider->setEnabledSilently(!automatic);
    m_pLuminanceBSlider->setEnabledSilently(!automatic);
}

// Lets other code switch the automatic mode as if through the dialog. Both boxes are set before
// the refresh, which reads the auto box. Nothing is written to options.ini until applyClicked.
void HDROptionsWindow::setLuminanceAuto(bool automatic, bool perPixel)
{
    m_pLuminanceAutoCheckBox->setChecked(automatic);
    m_pLuminanceAutoPerPixelCheckBox->setChecked(perPixel);
    updateLuminanceControls();
}

// Passes the relative slider values to the engine. applyClicked reads the weights back straight
// afterwards, so the engine has the last word on what is shown and saved.
void HDROptionsWindow::applyLuminanceWeights()
{
    MP_UI_SetLuminanceWeights(m_pLuminanceRSlider->getValueRelative(), m_pLuminanceGSlider->getValueRelative(),
                              m_pLuminanceBSlider->getValueRelative());
}

// ---------------------------------------------------------------- file

void HDROptionsWindow::readOptions()
{
    const QString path = optionsIniPath();
    // The check comes before QSettings is created, so a file in one of the two bad states is never
    // opened through it.
    switch (CheckSettingsFile(path)) {
    case ESettingsFileState::Unreadable:
        std::printf("options.ini could not be read; the default options are used\n");
        std::fflush(stdout);
        return;
    case ESettingsFileState::Damaged:
        std::printf("options.ini is damaged; the default options are used and the file is written anew\n");
        std::fflush(stdout);
        return;
    default:
        break;
    }
    QSettings s(path, QSettings::IniFormat);
    // The order of these keys fixes the index used by getPath, and applyClicked has the same list.
    // Both lists must change together or paths would be loaded into the wrong fields.
    const char* pathKeys[5] = {"paths/projects", "paths/series", "paths/single", "paths/results", "paths/presets"};
    // There is no check for missing keys here: an absent path reads as an empty text, which is
    // also the default.
    for (int i = 0; i < 5; ++i)
        m_pPathEdits[i]->setText(s.value(QLatin1String(pathKeys[i])).toString());
    if (s.contains(QStringLiteral("external/useoriginalpath")))
        m_pUseOriginalPathCheckBox->setChecked(s.value(QStringLiteral("external/useoriginalpath")).toBool());
    if (s.contains(QStringLiteral("external/saveformat")))
        m_pExportFormatComboBox->setCurrentIndex(
            clampedIndex(m_pExportFormatComboBox, toInt(s.value(QStringLiteral("external/saveformat")), 2)));

    m_iExternalEditorIndex = 0;
    const char* editorKeys[4] = {"external/editor", "external/editor_cs6", "external/editor_lr4",
                                 "external/editor_ele11"};
    m_pExternalEditorEdits[0]->setText(s.value(QLatin1String(editorKeys[0])).toString());
    for (int i = 1; i < 4; ++i)
        if (s.contains(QLatin1String(editorKeys[i])))
            m_pExternalEditorEdits[i]->setText(s.value(QLatin1String(editorKeys[i])).toString());
    int editorIndex = 0;
    if (s.contains(QStringLiteral("external/index")))
        editorIndex = toInt(s.value(QStringLiteral("external/index")), 0);
    // An index outside 0 to 3 falls back to the first editor and is not moved to the nearest one,
    // so 7 selects editor 0.
    selectExternalEditorBox(editorIndex >= 0 && editorIndex <= 3 ? editorIndex : 0);
    if (s.contains(QStringLiteral("external/exportprefix")))
        m_pExportPrefixEdit->setText(s.value(QStringLiteral("external/exportprefix")).toString());
    if (s.contains(QStringLiteral("external/exportsuffix")))
        m_pExportSuffixEdit->setText(s.value(QStringLiteral("external/exportsuffix")).toString());

    // The spin box finishes the check: it bounds the number to 0.1 to 9.9 and rounds it to one
    // decimal, so a stored 12 becomes 9.9.
    if (s.contains(QStringLiteral("gamma/value")))
        m_pGammaSpinBox->setValue(toDouble(s.value(QStringLiteral("gamma/value")), 2.2));
    m_pGammaViewCheckBox->setChecked(s.value(QStringLiteral("gamma/view"), false).toBool());

    selectCurrentLocale();
    if (m_pOpenCLActivatedCheckBox->isEnabled())
        m_pOpenCLActivatedCheckBox->setChecked(toInt(s.value(QStringLiteral("OpenCL/activated")), 0) != 0);
    else
        m_pOpenCLActivatedCheckBox->setChecked(false);
    if (MP_UI_GetCalcForceMode() == 0)
        m_pOpenCLActivatedCheckBox->setChecked(true);

    if (s.contains(QStringLiteral("compression/level"))) {
        m_pCompressionSlider->setValueRelative(toRelative(s.value(QStringLiteral("compression/level")), 0.2f));
        MP_UI_SetCompressionLevel(static_cast<int>(m_pCompressionSlider->getValueRelative() * 5.0f));
    }
    if (s.contains(QStringLiteral("compression/undosave"))) {
        m_pUndoSaveCheckBox->setChecked(s.value(QStringLiteral("compression/undosave")).toBool());
        MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    }
    if (s.contains(QStringLiteral("compression/undoamountindex")))
        m_pUndoMaxAmount->setCurrentIndex(
            clampedIndex(m_pUndoMaxAmount, toInt(s.value(QStringLiteral("compression/undoamountindex")), 5)));
    // The fallback is the default computed from this drive. A stored amount larger than the drive,
    // for instance 200 with a capacity of 100 GB, is cut to the capacity by the spin box range.
    if (s.contains(QStringLiteral("compression/undosafetymem")))
        m_pUndoSafetyMemSpinBox->setValue(
            toDouble(s.value(QStringLiteral("compression/undosafetymem")), m_pUndoSafetyMemSpinBox->value()));
    if (s.contains(QStringLiteral("previewsize/value")))
        m_pPreviewSizeSpinBox->setValue(toDouble(s.value(QStringLiteral("previewsize/value")), 1.0));
    if (s.contains(QStringLiteral("previewsize/mode"))) {
        // Mode 0 uses the free size from the spin box, 1 the 1:1 button and 2 the fast button.
        // Bounding the number first means that at most one button ends up down, and that the
        // engine gets one of these three values.
        const int mode = std::clamp(toInt(s.value(QStringLiteral("previewsize/mode")), 0), 0, 2);
        m_pPreviewSizeSpinBox->setEnabled(mode == 0);
        m_pPreviewSize1to1Button->setChecked(mode == 1);
        m_pPreviewSizeFastButton->setChecked(mode == 2);
        MP_UI_SetPreviewSizeMode(mode);
    }
    if (s.contains(QStringLiteral("quality/quality")))
        m_pQualitySlider->setValueRelative(
            toRelative(s.value(QStringLiteral("quality/quality")), m_pQualitySlider->getValueRelative()));
    if (s.contains(QStringLiteral("quality/kernelexp")))
        m_pSuperquadricSlider->setValueRelative(
            toRelative(s.value(QStringLiteral("quality/kernelexp")), m_pSuperquadricSlider->getValueRelative()));
    if (s.contains(QStringLiteral("quality/samplerate"))) {
        // The rate is saved as a float and read as a double, so an exact comparison could miss its
        // own table entry; hence the tolerance of 0.01. Entries of kSampleRates need to lie more
        // than 0.02 apart, or one stored value could press two buttons.
        const double stored = toDouble(s.value(QStringLiteral("quality/samplerate")), 0.65);
        bool any = false;
        for (int i = 0; i < 6; ++i) {
            const bool down = std::fabs(stored - kSampleRates[i]) < 0.01;
            m_pSampleRateButtons[i]->setChecked(down);
            any = any || down;
        }
        // A rate that fits no entry, perhaps edited by hand, selects the second button, the same
        // one as in setDefaults, so that a button is always down after loading.
        if (!any)
            m_pSampleRateButtons[1]->setChecked(true);
    }
    if (s.contains(QStringLiteral("luminance/auto")))
        m_pLuminanceAutoCheckBox->setChecked(s.value(QStringLiteral("luminance/auto")).toBool());
    m_pLuminanceAutoPerPixelCheckBox->setChecked(s.value(QStringLiteral("luminance/perpixel"), false).toBool());
    MP_UI_SetLuminancePerPixel(m_pLuminanceAutoPerPixelCheckBox->isChecked() ? 0x1221 : 0);
    // Comes after the auto box is loaded and before the preset is read, so that the enabled states
    // match the file.
    updateLuminanceControls();
    if (s.contains(QStringLiteral("luminance/preset"))) {
        m_pLuminancePresetsComboBox->setCurrentIndex(
            clampedIndex(m_pLuminancePresetsComboBox, toInt(s.value(QStringLiteral("luminance/preset")), 1)));
        // The preset fills the sliders first and the stored weights then replace them. For a named
        // preset the weights act as a refinement; for the user entry this call does nothing and
        // the stored weights are the only source.
        luminancePresetSelected();
        const std::pair<const char*, HDRSlider*> weights[3] = {
            {"luminance/r", m_pLuminanceRSlider}, {"luminance/g", m_pLuminanceGSlider}, {"luminance/b", m_pLuminanceBSlider}};
        for (const auto& [key, slider] : weights)
            if (s.contains(QLatin1String(key)))
                slider->setValueRelative(toRelative(s.value(QLatin1String(key)), slider->getValueRelative()));
    }
    if (s.contains(QStringLiteral("fileformat/m_pFFjpgQualitySlider")))
        m_pFFjpgQualitySlider->setValueRelative(toRelative(s.value(QStringLiteral("fileformat/m_pFFjpgQualitySlider")),
                                                           m_pFFjpgQualitySlider->getValueRelative()));
    if (s.contains(QStringLiteral("fileformat/m_pFFjpgProgressiveCheckBox")))
        m_pFFjpgProgressiveCheckBox->setChecked(s.value(QStringLiteral("fileformat/m_pFFjpgProgressiveCheckBox")).toBool());
    if (s.contains(QStringLiteral("fileformat/m_pFFjpgOptimizeCheckBox")))
        m_pFFjpgOptimizeCheckBox->setChecked(s.value(QStringLiteral("fileformat/m_pFFjpgOptimizeCheckBox")).toBool());
    if (s.contains(QStringLiteral("fileformat/m_pFFtifCompressionComboBox")))
        m_pFFtifCompressionComboBox->setCurrentIndex(clampedIndex(
            m_pFFtifCompressionComboBox, toInt(s.value(QStringLiteral("fileformat/m_pFFtifCompressionComboBox")), 3)));
    if (s.contains(QStringLiteral("fileformat/m_pFFpngCompressionComboBox")))
        m_pFFpngCompressionComboBox->setCurrentIndex(clampedIndex(
            m_pFFpngCompressionComboBox, toInt(s.value(QStringLiteral("fileformat/m_pFFpngCompressionComboBox")), 2)));
    if (s.contains(QStringLiteral("fileformat/m_pFFpngInterlaceCheckBox")))
        m_pFFpngInterlaceCheckBox->setChecked(s.value(QStringLiteral("fileformat/m_pFFpngInterlaceCheckBox")).toBool());
}

// Returns the rate of the button that is down, or 0.65 if none is. The loop does not stop at the
// first hit, so with several buttons down the one with the highest index decides.
float HDROptionsWindow::sampleRate() const
{
    float rate = 0.65f;
    for (int i = 0; i < 6; ++i)
        if (m_pSampleRateButtons[i]->isChecked())
            rate = kSampleRates[i];
    return rate;
}

// Takes the widget values as they are now, passes them to the engine and writes options.ini anew.
// Engine calls and file writes are interleaved, so a new setting usually needs a line for each
// here and a matching read in readOptions.
void HDROptionsWindow::applyClicked()
{
    m_bApplied = true;
    const QString path = optionsIniPath();
    Program::EnsureUserDataPath();
    // A damaged file is replaced, not merged into. Something that is no regular
    // file in its place (a pipe, a device, a link loop) is left alone: the options
    // still apply to this run, but they are written to a scratch file that goes.
    const ESettingsFileState state = CheckSettingsFile(path);
    // The removal must happen before QSettings is constructed, since QSettings takes in the
    // contents of an existing file.
    if (state == ESettingsFileState::Damaged)
        QFile::remove(path);
    // Declared before the settings object on purpose of lifetime: locals are destroyed in reverse
    // order, so the settings are finished with their file before the directory is deleted.
    QTemporaryDir scratch;
    QSettings s(state == ESettingsFileState::Unreadable ? scratch.filePath(QStringLiteral("options.ini")) : path,
                QSettings::IniFormat);
    // Drops all keys that were loaded from the old file, so that the result holds just the keys
    // set below and obsolete ones do not linger.
    s.clear();
    const char* pathKeys[5] = {"paths/projects", "paths/series", "paths/single", "paths/results", "paths/presets"};
    for (int i = 0; i < 5; ++i)
        s.setValue(QLatin1String(pathKeys[i]), m_pPathEdits[i]->text());
    s.setValue(QStringLiteral("external/useoriginalpath"), m_pUseOriginalPathCheckBox->isChecked());
    s.setValue(QStringLiteral("external/saveformat"), m_pExportFormatComboBox->currentIndex());
    s.setValue(QStringLiteral("external/editor"), m_pExternalEditorEdits[0]->text());
    s.setValue(QStringLiteral("external/editor_cs6"), m_pExternalEditorEdits[1]->text());
    s.setValue(QStringLiteral("external/editor_lr4"), m_pExternalEditorEdits[2]->text());
    s.setValue(QStringLiteral("external/editor_ele11"), m_pExternalEditorEdits[3]->text());
    s.setValue(QStringLiteral("external/index"), m_iExternalEditorIndex);
    s.setValue(QStringLiteral("external/exportprefix"), m_pExportPrefixEdit->text());
    s.setValue(QStringLiteral("external/exportsuffix"), m_pExportSuffixEdit->text());

    s.setValue(QStringLiteral("gamma/value"), m_pGammaSpinBox->value());
    MP_UI_SetGamma(static_cast<float>(m_pGammaSpinBox->value()));
    s.setValue(QStringLiteral("gamma/view"), m_pGammaViewCheckBox->isChecked());

    // The language lives in the program state's language.ini, not in this file.
    if (m_pLanguageComboBox->currentIndex() >= 0 && s_setLocale)
        s_setLocale(m_pLanguageComboBox->currentData().toString());

    const bool openCL = m_pOpenCLActivatedCheckBox->isChecked();
    // The engine's mode runs opposite to the box: ticked passes 0, unticked passes 1.
    MP_UI_SetCalcForceMode(openCL ? 0 : 1);
    s.setValue(QStringLiteral("OpenCL/activated"), openCL ? 2 : 0);

    const float compression = m_pCompressionSlider->getValueRelative();
    // The cast cuts off the fraction, so a relative value of 0.5 gives 2.5 and then level 2. The
    // file keeps the relative value, and readOptions repeats the same calculation.
    MP_UI_SetCompressionLevel(static_cast<int>(compression * 5.0f));
    s.setValue(QStringLiteral("compression/level"), compression);
    s.setValue(QStringLiteral("compression/undosave"), m_pUndoSaveCheckBox->isChecked());
    MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    s.setValue(QStringLiteral("compression/undoamountindex"), m_pUndoMaxAmount->currentIndex());
    s.setValue(QStringLiteral("compression/undosafetymem"), m_pUndoSafetyMemSpinBox->value());

    s.setValue(QStringLiteral("previewsize/value"), m_pPreviewSizeSpinBox->value());
    MP_UI_SetPreviewSize(static_cast<float>(m_pPreviewSizeSpinBox->value()));
    // The fast button is tested last and therefore wins if both buttons are down. With neither
    // down the mode stays 0 and the spin box value counts.
    int mode = 0;
    if (m_pPreviewSize1to1Button->isChecked())
        mode = 1;
    if (m_pPreviewSizeFastButton->isChecked())
        mode = 2;
    s.setValue(QStringLiteral("previewsize/mode"), mode);
    MP_UI_SetPreviewSizeMode(mode);

    const float q = m_pQualitySlider->getValueRelative();
    // Maps the relative quality to a kernel multiplier that never reaches zero: 1 gives 1.0, while
    // 0 gives 0.25 to the power 1.464, about 0.13. The file stores q itself, so the curve can
    // change without making old files invalid.
    MP_UI_SetUnitKernelMultiplier(std::pow(0.75f * q + 0.25f, 1.464f));
    s.setValue(QStringLiteral("quality/quality"), q);
    const float k = m_pSuperquadricSlider->getValueRelative();
    // The scale is reversed: a relative value of 0 gives the exponent 7, 0.5 gives 3.5 and 1 gives
    // 0.
    MP_UI_SetKernelExponent((1.0f - k) * 7.0f);
    s.setValue(QStringLiteral("quality/kernelexp"), k);
    const float rate = sampleRate();
    MP_UI_SetSampleRate(rate);
    s.setValue(QStringLiteral("quality/samplerate"), rate);

    s.setValue(QStringLiteral("luminance/auto"), m_pLuminanceAutoCheckBox->isChecked());
    s.setValue(QStringLiteral("luminance/perpixel"), m_pLuminanceAutoPerPixelCheckBox->isChecked());
    s.setValue(QStringLiteral("luminance/preset"), m_pLuminancePresetsComboBox->currentIndex());
    applyLuminanceWeights();
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // Reads back what the engine holds after the call above, since it may differ from the slider
    // values. Sliders and file both take these numbers, so the dialog shows what is in use.
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    const std::pair<HDRSlider*, float> weights[3] = {{m_pLuminanceRSlider, r}, {m_pLuminanceGSlider, g}, {m_pLuminanceBSlider, b}};
    for (const auto& [slider, weight] : weights) {
        // Blocked for the same reason as in luminancePresetSelected: this is an echo of the
        // engine's values, not a new choice by the user.
        const bool blocked = slider->blockSignals(true);
        slider->setValueRelative(weight);
        slider->blockSignals(blocked);
    }
    // Saved from the engine's numbers and not from the sliders, so any rounding in a slider does
    // not reach the file.
    s.setValue(QStringLiteral("luminance/r"), r);
    s.setValue(QStringLiteral("luminance/g"), g);
    s.setValue(QStringLiteral("luminance/b"), b);

    s.setValue(QStringLiteral("fileformat/m_pFFjpgQualitySlider"), m_pFFjpgQualitySlider->getValueRelative());
    s.setValue(QStringLiteral("fileformat/m_pFFjpgProgressiveCheckBox"), m_pFFjpgProgressiveCheckBox->isChecked());
    s.setValue(QStringLiteral("fileformat/m_pFFjpgOptimizeCheckBox"), m_pFFjpgOptimizeCheckBox->isChecked());
    s.setValue(QStringLiteral("fileformat/m_pFFtifCompressionComboBox"), m_pFFtifCompressionComboBox->currentIndex());
    s.setValue(QStringLiteral("fileformat/m_pFFpngCompressionComboBox"), m_pFFpngCompressionComboBox->currentIndex());
    s.setValue(QStringLiteral("fileformat/m_pFFpngInterlaceCheckBox"), m_pFFpngInterlaceCheckBox->isChecked());
    // Writes the file now instead of waiting for the destructor, so the settings are on disk
    // before the button is greyed out.
    s.sync();
    m_pApplyButton->setEnabled(false);
}

// ---------------------------------------------------------------- getters

QString HDROptionsWindow::getPath(int index) const
{
    if (index < 0 || index > 4)
        return QString();
    const QString text = m_pPathEdits[index]->text();
    if (text.isEmpty())
        return QString();
    if (!QFileInfo(text).isDir())
        return QDir::currentPath();
    return text;
}

// Returns the editor's path only if it can be started at this moment. The file is checked on each
// call, so an editor that has been uninstalled yields an empty string although its path is still
// in the field.
QString HDROptionsWindow::getExternalEditor(int index) const
{
    if (index < 0 || index > 3)
        return QString();
    const QString path = m_pExternalEditorEdits[index]->text();
    // On this platform a program is an executable regular file, whatever its name.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isExecutable())
        return QString();
    return path;
}

QString HDROptionsWindow::getExternalEditorName(int index) const
{
    return index >= 0 && index <= 3 ? m_sExternalEditorNames[index] : QString();
}

// Ignores an index outside 0 to 3 and keeps the present choice, since selectExternalEditorBox does
// no check of its own. The new index is saved with the next applyClicked.
void HDROptionsWindow::setExternalEditorIndex(int index)
{
    if (index < 0 || index > 3)
        return;
    selectExternalEditorBox(index);
}

// These getters read the widgets live, so they also return changes that have not been applied yet.
QString HDROptionsWindow::getExportPrefix() const { return m_pExportPrefixEdit->text(); }
QString HDROptionsWindow::getExportSuffix() const { return m_pExportSuffixEdit->text(); }
bool HDROptionsWindow::isExportToOriginalPath() const { return m_pUseOriginalPathCheckBox->isChecked(); }
// An index in the order of the format combo: 0 is .tif with 8 bits, 1 is .jpg and 2 is .tiff with
// 16 bits.
int HDROptionsWindow::getExportFormatIndex() const { return m_pExportFormatComboBox->currentIndex(); }

int HDROptionsWindow::getMaxUndoLevels() const
{
    // One entry per item of the undo combo, in the same order; index 3 gives 20 levels. If the
    // combo has no selection its index is -1 and a single level is returned. A new combo item
    // needs an entry here and a wider index check.
    static const int levels[6] = {1, 5, 10, 20, 50, 0x7FFFFFF};
    const int index = m_pUndoMaxAmount->currentIndex();
    return index >= 0 && index <= 5 ? levels[index] : 1;
}

// In GB, as entered in the spin box, not in bytes.
double HDROptionsWindow::getUndoSafetyMemory() const { return m_pUndoSafetyMemSpinBox->value(); }
bool HDROptionsWindow::isGammaViewEnabled() const { return m_pGammaViewCheckBox->isChecked(); }
bool HDROptionsWindow::isLuminanceAuto() const { return m_pLuminanceAutoCheckBox->isChecked(); }
// The slider's relative value, as stored in the file, not the percentage shown beside it.
float HDROptionsWindow::getJpegQuality() const { return m_pFFjpgQualitySlider->getValueRelative(); }
bool HDROptionsWindow::isJpegProgressive() const { return m_pFFjpgProgressiveCheckBox->isChecked(); }
bool HDROptionsWindow::isJpegOptimized() const { return m_pFFjpgOptimizeCheckBox->isChecked(); }
// Follows the combo order: 0 uncompressed, 1 Packbits, 2 Deflate, 3 LZW.
int HDROptionsWindow::getTiffCompressionIndex() const { return m_pFFtifCompressionComboBox->currentIndex(); }
// Follows the combo order from 0, uncompressed, to 3, the strongest compression; it is a choice
// among four entries, not a zlib level.
int HDROptionsWindow::getPngCompressionIndex() const { return m_pFFpngCompressionComboBox->currentIndex(); }
bool HDROptionsWindow::isPngInterlaced() const { return m_pFFpngInterlaceCheckBox->isChecked(); }
bool HDROptionsWindow::isSafetyQueryEnabled() const { return m_pSafetyQueryCheckBox->isChecked(); }
bool HDROptionsWindow::isAutoUndoBeforeRawDevelopment() const { return m_pAutoUndoRAWCheckBox->isChecked(); }
bool HDROptionsWindow::isAutoUndoBeforeStencil() const { return m_pAutoUndoStencilCheckBox->isChecked(); }
bool HDROptionsWindow::isImagePreparationOnImport() const { return m_pImagePreparationCheckBox->isChecked(); }
