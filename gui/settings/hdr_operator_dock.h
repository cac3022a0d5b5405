#pragma once
// The HDR-method dock: the merge methods of the embedded catalogue with one page of
// parameter sliders each, the HDR presets that set method and sliders in one step,
// the smoothing shortcut, the fusion mode, HDR dynamics, de-ghosting and depth map.
// Its widgets are the settings: other code reads them through g_pOperatorDock, and
// the dock tells the main window about every change through operatorUpdated (the
// series recalculates when its inputs changed) and operatorUpdatedForced (always).
// Only the preset box is shown; the other groups stay hidden but keep, store and
// hand out their state.

#include "document/project_registry.h"
#include "gui/kit/dialog_bases.h"

#include <QDomDocument>
#include <QLabel>
#include <QListWidget>

class HDRSlider;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QStackedWidget;

namespace Kit {

// The method list: a right click on an item offers "zurücksetzen", which reports the
// item through itemContextResetClicked.
class QListWidgetWithContextMenu : public ::QListWidget {
    Q_OBJECT
public:
    explicit QListWidgetWithContextMenu(QWidget* parent);
    ~QListWidgetWithContextMenu() override;

    QAction* resetAction() const { return m_pResetAction; }

signals:
    void itemContextResetClicked(QListWidgetItem* item);

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* m_pResetAction = nullptr;
    QListWidgetItem* m_pContextItem = nullptr;
};

// A label that reports a mouse press as clicked().
class QClickableLabel : public ::QLabel {
    Q_OBJECT
public:
    explicit QClickableLabel(QWidget* parent = nullptr) : ::QLabel(parent) {}

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace Kit

// One HDR preset: the method row and the relative values of slots 0 to 4.
struct SHDRPreset {
    const char* pszName;
    float afValues[6];
};
constexpr int HDR_PRESET_COUNT = 84;
extern const SHDRPreset g_aHDRPresetTable[HDR_PRESET_COUNT];

class HDROperatorDockWidget : public HDRDockWidget, public IProject {
    Q_OBJECT
public:
    static constexpr int kSlots = 10;
    static constexpr int kBlockFloats = 2560;

    HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDROperatorDockWidget() override;

    void getHelpText(QString& text) override;
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    // The main window reaches these by name (it does not link this library).
    // The selected method: its kernel name ("" without methods) and its parameter
    // block of 10 rows of 256 floats (the first float of row i is slot i's relative
    // value; everything else 0).
    Q_INVOKABLE QString getOperatorKernel() const;
    Q_INVOKABLE void getOperatorParameters(float* block) const;
    void resetOperatorParameters(unsigned row);

    void resetPreset();
    Q_INVOKABLE void resetAll();
    Q_INVOKABLE void updateStyleSheet();
    Q_INVOKABLE void updateDynamicLabel();
    void updateSigmoidPreview();
    void autoAdjustSigmoid(float power);
    Q_INVOKABLE void takeDeGhostFromRAWDevelopment();
    bool isPresetModified() const;
    void updateSmoothingControls();
    void updateFusionButtons();

    // The relative HDR dynamics value 0..1 (0.5 = no compression).
    float getSigmoid() const;
    int operatorCount() const { return m_iOperatorCount; }
    HDRSlider* parameterSlider(int row, int slot) const;

    // Where the catalogue is read from; tests point it at their own files.
    static QString s_strCatalogueResource;

    QGroupBox* m_pPresetGroupBox = nullptr;
    QComboBox* m_pPresetComboBox = nullptr;
    Kit::QListWidgetWithContextMenu* m_pOperatorList = nullptr;
    QGroupBox* m_pSmoothingGroupBox = nullptr;
    QComboBox* m_pSmoothingComboBox = nullptr;
    QGroupBox* m_pParameterGroupBox = nullptr;
    QStackedWidget* m_pParameterStack = nullptr;
    HDRSlider* (*m_pParameterSliders)[kSlots] = nullptr;
    QGroupBox* m_pHDRMethodGroupBox = nullptr;
    QComboBox* m_pFusionComboBox = nullptr;
    QPushButton* m_pHDRMode1Button = nullptr;
    QPushButton* m_pHDRMode2Button = nullptr;
    Kit::QClickableLabel* m_pMetricLabel = nullptr;
    QComboBox* m_pFusionMetricComboBox = nullptr;
    QGroupBox* m_pSigmoidGroupBox = nullptr;
    HDRSlider* m_pSigmoidSlider = nullptr;
    Kit::QClickableLabel* m_pSigmoidPreviewLabel = nullptr;
    QPushButton* m_pSigmoidDarkButton = nullptr;
    QPushButton* m_pSigmoidOptimalButton = nullptr;
    QPushButton* m_pSigmoidBrightButton = nullptr;
    QLabel* m_pDynamicLabel = nullptr;
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    QComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QGroupBox* m_pDepthmapGroupBox = nullptr;
    HDRSlider* m_pDepthmapSmoothSlider = nullptr;
    QPushButton* m_pDepthmapInvertButton = nullptr;
    QPushButton* m_pDepthmapSaveButton = nullptr;
    int m_iOperatorCount = 0;

signals:
    void operatorUpdated();
    void operatorUpdatedForced();

public slots:
    void deGhostGroupBoxClicked();
    void deGhostLocalCheckBoxClicked();
    void deGhostLocalComboBoxIndexChanged(int index);
    void deGhostPanoramaCheckBoxClicked();
    void deGhostSliderValueChanged();
    void deGhostBlendSliderValueChanged();
    void hdrFusionButtonClicked();
    void fusionMetricComboBoxIndexChanged(int index);
    void fusionComboBoxIndexChanged(int index);
    void comboBoxIndexChanged(int index);
    void operatorSelected(int row);
    void parameterSliderValueChanged();
    void depthmapSmoothSliderValueChanged();
    void depthmapInvertButtonClicked();
    void depthmapSaveButtonClicked();
    void sigmoidSliderValueChanged();
    void sigmoidDarkButtonClicked();
    void sigmoidOptimalButtonClicked();
    void sigmoidBrightButtonClicked();
    void bwCheckBoxChanged();
    void itemDoubleClicked(QListWidgetItem* item);
    void listItemEntered(QListWidgetItem* item);
    void smoothingSelected(int index);

private:
    bool isAccepted(const class QDomElement& op) const;
    void readCatalogue();
    void buildMethodGroup();
    void buildOperatorList();
    void buildSliderPages();
    void buildDeGhostGroup();
    void buildDepthmapGroup();
    void buildSigmoidGroup();
    void syncRawDevelopmentWindow();
    void PublishDockValues();

    QDomDocument m_catalogue;
};

// The one dock of the run, set by its constructor.
extern HDROperatorDockWidget* g_pOperatorDock;
