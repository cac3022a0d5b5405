#pragma once
// The exposure dock of the HDR stage: the series' exposure with its picture and
// weight-map thumbnails, its active flag and two sliders for its global weight and
// exposure value, plus the weight presets stored in the project. Every user action
// becomes a signal the main window handles.

#include "document/project_registry.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/exposure_label.h"

#include <QGroupBox>
#include <QLabel>

class CExposure;
class CExposureSeries;
class HDRSlider;
class QCheckBox;
class QComboBox;
class QPushButton;

class HDRExposureGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit HDRExposureGroupBox(QWidget* parent = nullptr);
    ~HDRExposureGroupBox() override;

    void setExposure(CExposure* exposure, bool pixmapsOnly);
    void setLabelsSelected(bool colour, bool weightmap);

    CExposure* m_pExposure = nullptr;
    QLabel* m_pMasterLabel = nullptr;
    QCheckBox* m_pSyntheticCheckBox = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    HDRExposureLabel* m_pColourLabel = nullptr;
    HDRExposureLabel* m_pWeightmapLabel = nullptr;
    HDRSlider* m_pWeightSlider = nullptr;
    HDRSlider* m_pExposureValueSlider = nullptr;
    QWidget* m_pBottomSpacer = nullptr;

signals:
    void activateExposure(CExposure* exposure, bool active);
    void syntheticExposure(CExposure* exposure);
    void deleteExposure(CExposure* exposure);
    void displayExposureColour(CExposure* exposure);
    void displayExposureWeightmap(CExposure* exposure);
    void selectWeightColor();
    void globalWeightChanged(CExposure* exposure, float weight);
    void synExposureValueChanged(CExposure* exposure, float value);

public slots:
    void activateClicked(bool checked);
    void setMasterClicked();
    void syntheticClicked();
    void deleteClicked();
    void labelClicked();
    void upButtonClicked();
    void downButtonClicked();
    void sliderWeightValueChanged();
    void sliderSynExposureValueChanged();
};

class HDRExposureDockWidget : public HDRDockWidget, public IProject {
    Q_OBJECT
public:
    HDRExposureDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRExposureDockWidget() override;

    void getHelpText(QString& text) override;

    Q_INVOKABLE void updateFromSeries(CExposureSeries* series, bool pixmapsOnly);
    Q_INVOKABLE void scrollToTop();
    int indexOfGroupBox(const HDRExposureGroupBox* box) const;

    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    HDRExposureGroupBox* m_pExposureGroupBox = nullptr;
    QComboBox* m_pPresetComboBox = nullptr;
    int m_iShownExposures = 0;

public slots:
    void resetLabelHighlights();
    void selectWeightColor();
    void comboBoxIndexChanged(int index);
    void ResetPresetToIndex(int index);
};

// The one exposure dock of the run (null before it is built); the group boxes' up
// and down requests ask it for their index.
extern HDRExposureDockWidget* g_pExposureDock;
