#pragma once
// The RAW development settings window: what the program does to a photograph while
// it loads it (scaling, colour space, EXIF rotation, white balance, denoise, exposure
// optimisation, alignment, de-ghosting) and the picture type. Its widgets are the
// settings; the exposure documents get them as one snapshot (settings_host.h). Only
// the colour-space and white-balance groups are shown; the others keep, store and
// hand out their values. rawdev.ini in the per-user folder keeps them between runs:
// read once when the window is built, rewritten at every close.

#include "gui/kit/dialog_bases.h"

class HDRSlider;
class HDRWhiteBalanceLabel;
class HDRWhiteBalanceSpinBox;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class HDRRAWDevelopmentWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRRAWDevelopmentWindow(QWidget* parent);
    ~HDRRAWDevelopmentWindow() override;

    // 1..9 for the first checked picture type, 0 for none.
    Q_INVOKABLE int getImageType() const; // also asked by name by the main window after a load
    // 0 normal, 1 high (also when no button is checked), 2 ultra; the highest checked wins.
    int getDenoiseQuality() const;
    // 0 fast, 1 normal (also when none is checked), 2 high, 3 ultra.
    int getAlignQuality() const;

    void saveGroupStates();
    void restoreGroupStates();
    void uncheckAllGroups();
    void syncDeGhostFromOperatorDock();
    void updateTemperatureBar(float kelvin);

    // rawdev.ini: every close writes all keys; the constructor reads them once.
    void writeSettings();
    void readSettings();
    static QString settingsFilePath();

    QGroupBox* m_pScaleGroupBox = nullptr;
    QDoubleSpinBox* m_pScaleSpinBox = nullptr;
    QComboBox* m_pScaleComboBox = nullptr;
    bool m_bColorspaceGroupSaved = false;
    QGroupBox* m_pColorspaceGroupBox = nullptr;
    QComboBox* m_pColorspaceComboBox = nullptr;
    bool m_bOrientationGroupSaved = false;
    QGroupBox* m_pOrientationGroupBox = nullptr;
    QCheckBox* m_pOrientationCheckBox = nullptr;
    bool m_bWhiteBalanceGroupSaved = false;
    QGroupBox* m_pWhiteBalanceGroupBox = nullptr;
    QListWidget* m_pWhiteBalanceListWidget = nullptr;
    QLabel* m_pWhiteBalanceMinLabel = nullptr;
    QLabel* m_pWhiteBalanceTitleLabel = nullptr;
    HDRWhiteBalanceSpinBox* m_pWhiteBalanceSpinBox = nullptr;
    QLabel* m_pWhiteBalanceMaxLabel = nullptr;
    HDRWhiteBalanceLabel* m_pWhiteBalanceLabel = nullptr;
    float m_fColorTemperature = -1.0f;
    bool m_bDenoiseGroupSaved = false;
    QGroupBox* m_pDenoiseGroupBox = nullptr;
    QPushButton* m_pDenoiseQualityButton1 = nullptr;
    QPushButton* m_pDenoiseQualityButton2 = nullptr;
    QPushButton* m_pDenoiseQualityButton3 = nullptr;
    HDRSlider* m_pDenoiseSlider = nullptr;
    QCheckBox* m_pDenoiseDarkCheckBox = nullptr;
    QCheckBox* m_pDenoiseHotPixelCheckBox = nullptr;
    bool m_bOptimizeGroupSaved = false;
    QGroupBox* m_pOptimizeGroupBox = nullptr;
    QCheckBox* m_pOptimizeExposureCheckBox = nullptr;
    QCheckBox* m_pOptimizeDarkGreyCheckBox = nullptr;
    QCheckBox* m_pOptimizeLightsCheckBox = nullptr;
    QCheckBox* m_pOptimizeUseSensorDataCheckBox = nullptr;
    bool m_bAlignmentGroupSaved = false;
    QGroupBox* m_pAlignmentGroupBox = nullptr;
    QPushButton* m_pAlignmentQualityButton1 = nullptr;
    QPushButton* m_pAlignmentQualityButton2 = nullptr;
    QPushButton* m_pAlignmentQualityButton3 = nullptr;
    QPushButton* m_pAlignmentQualityButton4 = nullptr;
    QCheckBox* m_pAlignmentDisplacementCheckBox = nullptr;
    QCheckBox* m_pAlignmentRotateCheckBox = nullptr;
    QCheckBox* m_pAlignmentZoomCheckBox = nullptr;
    QCheckBox* m_pAlignmentDetailCheckBox = nullptr;
    QCheckBox* m_pAlignmentMicroDetailsCheckBox = nullptr;
    HDRSlider* m_pAlignmentSearchRadiusSlider = nullptr;
    HDRSlider* m_pAlignmentAccuracySlider = nullptr;
    QCheckBox* m_pAlignmentAlignGeneticCheckBox = nullptr;
    QCheckBox* m_pAlignmentAutoCropCheckBox = nullptr;
    QComboBox* m_pAlignmentReduceArtifactsComboBox = nullptr;
    bool m_bDeGhostGroupSaved = false;
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    QComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QGroupBox* m_pImageTypeGroupBox = nullptr;
    QPushButton* m_pTypButtons[9] = {};
    QCheckBox* m_pShowAgainCheckBox = nullptr;
    bool m_bConfirmed = false;

signals:
    void closed();

public slots:
    void whiteBalanceSelected(int row);
    void whiteBalanceSelected(float kelvin);
    void whiteBalanceSpinboxUpdated();
    void whiteBalanceSpinboxChanged();
    void alignmentAlgorithmSelected();
    void confirmClicked();
    void defaultClicked();
    void imageTypeClicked();
    void deGhostLocalClicked();
    void denoiseQualityClicked();
    void alignQualityClicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* optionalGroup(int i) const;
    bool& savedFlag(int i);
    void buildImageTypeGroup(class QVBoxLayout* column);
    void buildLeftColumn(class QVBoxLayout* column);
    void buildRightColumn(class QVBoxLayout* column);
    void buildWhiteBalanceGroup();
    void applyLocalMethodRule();
};

// The one window of the run, set by its constructor.
extern HDRRAWDevelopmentWindow* g_pRAWDevelopmentWindow;
