#pragma once
// The preferences: the widgets of the one options dialog are the settings. Other
// code reads them through g_pOptionsWindow at the moment it needs a value; they are
// kept between runs in options.ini in the per-user folder, and applyClicked hands
// every value to the engine and the program state. Every start rewrites the file.

#include "gui/kit/dialog_bases.h"

#include <QString>

#include <cstdint>
#include <vector>

#include <functional>

class HDRSlider;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QSettings;

class HDROptionsWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDROptionsWindow(QWidget* parent);
    ~HDROptionsWindow() override;

    // ---------------------------------------------------------------- getters
    QString getPath(int index) const;
    QString getProjectFilesPath() const { return getPath(0); }
    QString getSeriesPath() const { return getPath(1); }
    QString getSinglePath() const { return getPath(2); }
    QString getResultsPath() const { return getPath(3); }
    QString getPresetsPath() const { return getPath(4); }
    QString getExternalEditor(int index) const;
    QString getExternalEditorPath() const { return getExternalEditor(m_iExternalEditorIndex); }
    QString getExternalEditorName(int index) const;
    void setExternalEditorIndex(int index);
    int externalEditorIndex() const { return m_iExternalEditorIndex; }
    QString getExportPrefix() const;
    QString getExportSuffix() const;
    bool isExportToOriginalPath() const;
    int getExportFormatIndex() const;
    int getMaxUndoLevels() const;
    double getUndoSafetyMemory() const;
    bool isGammaViewEnabled() const;
    bool isLuminanceAuto() const;
    void applyLuminanceWeights();
    void setLuminanceAuto(bool automatic, bool perPixel);
    float getJpegQuality() const;
    bool isJpegProgressive() const;
    bool isJpegOptimized() const;
    int getTiffCompressionIndex() const;
    int getPngCompressionIndex() const;
    bool isPngInterlaced() const;
    bool isSafetyQueryEnabled() const;
    bool isAutoUndoBeforeRawDevelopment() const;
    bool isAutoUndoBeforeStencil() const;
    bool isImagePreparationOnImport() const;
    bool wasApplied() const { return m_bApplied; }

    // ---------------------------------------------------------------- store
    void setDefaults(bool program, bool exportPage, bool calculation, bool fileFormats, bool automatics);
    void readOptions();
    static QString optionsIniPath();

    // The widgets that are the settings.
    QLineEdit* m_pPathEdits[5] = {};
    QCheckBox* m_pUseOriginalPathCheckBox = nullptr;
    QComboBox* m_pExportFormatComboBox = nullptr;
    QLineEdit* m_pExternalEditorEdits[4] = {};
    QCheckBox* m_pExternalEditorCheckBoxes[4] = {};
    QLineEdit* m_pExportPrefixEdit = nullptr;
    QLineEdit* m_pExportSuffixEdit = nullptr;
    QDoubleSpinBox* m_pGammaSpinBox = nullptr;
    QCheckBox* m_pGammaViewCheckBox = nullptr;
    QComboBox* m_pLanguageComboBox = nullptr;
    QCheckBox* m_pOpenCLActivatedCheckBox = nullptr;
    HDRSlider* m_pCompressionSlider = nullptr;
    QCheckBox* m_pUndoSaveCheckBox = nullptr;
    QComboBox* m_pUndoMaxAmount = nullptr;
    QDoubleSpinBox* m_pUndoSafetyMemSpinBox = nullptr;
    QDoubleSpinBox* m_pPreviewSizeSpinBox = nullptr;
    QPushButton* m_pPreviewSize1to1Button = nullptr;
    QPushButton* m_pPreviewSizeFastButton = nullptr;
    HDRSlider* m_pQualitySlider = nullptr;
    HDRSlider* m_pSuperquadricSlider = nullptr;
    QPushButton* m_pSampleRateButtons[6] = {};
    QCheckBox* m_pLuminanceAutoCheckBox = nullptr;
    QCheckBox* m_pLuminanceAutoPerPixelCheckBox = nullptr;
    QComboBox* m_pLuminancePresetsComboBox = nullptr;
    HDRSlider* m_pLuminanceRSlider = nullptr;
    HDRSlider* m_pLuminanceGSlider = nullptr;
    HDRSlider* m_pLuminanceBSlider = nullptr;
    HDRSlider* m_pFFjpgQualitySlider = nullptr;
    QCheckBox* m_pFFjpgProgressiveCheckBox = nullptr;
    QCheckBox* m_pFFjpgOptimizeCheckBox = nullptr;
    QComboBox* m_pFFtifCompressionComboBox = nullptr;
    QComboBox* m_pFFpngCompressionComboBox = nullptr;
    QCheckBox* m_pFFpngInterlaceCheckBox = nullptr;
    // Held for the run only.
    QCheckBox* m_pToolTipsCheckBox = nullptr;
    QComboBox* m_pBlurModeComboBox = nullptr;
    HDRSlider* m_pOptimizeSlider = nullptr;
    HDRSlider* m_pTM3dRSlider = nullptr;
    QComboBox* m_pFirstImageComboBox = nullptr;
    QCheckBox* m_pSafetyQueryCheckBox = nullptr;
    QCheckBox* m_pAutoUndoRAWCheckBox = nullptr;
    QCheckBox* m_pAutoUndoHDRpaintCheckBox = nullptr;
    QCheckBox* m_pAutoUndoStencilCheckBox = nullptr;
    QCheckBox* m_pAutoUndoSelectivePaintCheckBox = nullptr;
    QCheckBox* m_pImagePreparationCheckBox = nullptr;
    QPushButton* m_pApplyButton = nullptr;

    int m_iExternalEditorIndex = 0;
    QString m_sExternalEditorNames[4];
    bool m_bApplied = false;

    static constexpr float kSampleRates[6] = {0.45f, 0.65f, 1.0f, 1.7f, 2.5f, 3.9f};

    // The dialog as the user sees it: four tabs, the button row and the previews.
    // Built once by the program after the store has read its file.
    void createPages();
    bool hasPages() const { return m_pTabWidget != nullptr; }
    // The restart notice of the language combo (a modal message; tests replace it).
    static std::function<void(QWidget* parent, const QString& text)> s_showMessage;
    // The program state's languages: whether a locale's translation exists, the
    // current locale and the store of a new one. Empty: only "English GB" is offered.
    static std::function<bool(const QString& locale)> s_translationAvailable;
    static std::function<QString()> s_currentLocale;
    static std::function<void(const QString& locale)> s_setLocale;

    // The example name of an exported file, as the label shows it.
    QString exportExampleText() const;
    // Prefix and suffix keep only letters, digits, blanks and "-+()_".
    static QString sanitizeExportAffix(const QString& text);

    QTabWidget* m_pTabWidget = nullptr;
    QPushButton* m_pPathButtons[5] = {};
    QPushButton* m_pExternalEditorButtons[4] = {};
    QLabel* m_pExportPrefixLabel = nullptr;
    QLabel* m_pExportSuffixLabel = nullptr;
    QLabel* m_pExportExampleLabel = nullptr;
    QLabel* m_pRestartLabel = nullptr;
    QLabel* m_pQualityLabel = nullptr;
    QLabel* m_pOptimizeLabel = nullptr;
    QLabel* m_pLuminanceColorLabel = nullptr;
    QLabel* m_pLuminanceGrayLabel = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pOkButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    std::vector<uint32_t> m_pColorWheelPixels;

public slots:
    void applyClicked();
    void luminancePresetSelected();
    void updateLuminanceControls();
    void selectPathClicked();
    void selectExternalCheckboxClicked();
    void selectExternalClicked();
    void defaultClicked();
    void confirmClicked();
    void cancelClicked();
    void CompressionLevelChanged();
    void UndoSaveChanged();
    void previewSizeClicked();
    void sampleRateClicked();
    void qualityChanged();
    void optimizeChanged();
    void TM3dChanged();
    void luminanceSliderUpdated();
    void luminanceUpdated();
    void tabChanged(int index);
    void luminanceAutoCheckBoxClicked();
    void luminanceAutoPerPixelCheckBoxClicked();
    void anythingChanged();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createSettingWidgets();
    void fillLanguageCombo();
    void selectCurrentLocale();
    void showPicture(QLabel* label, const QImage& image);
    void selectExternalEditorBox(int index);
    float sampleRate() const;
};

// The one options window; set by its constructor.
extern HDROptionsWindow* g_pOptionsWindow;
