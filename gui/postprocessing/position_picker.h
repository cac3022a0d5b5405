#pragma once
// The editor of the non-slider parameters of an operator: one point, a line (two
// points), a six-point curve with presets, a colour on the colour wheel, or the
// hidden store of geometry records. It holds the parameter's 256 values.

#include "gui/kit/global_state.h"

#include <QLabel>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QSpinBox;
class QStackedWidget;

// The document a picker draws and measures against: full size, and the preview
// picture (RGB48) with its size.
struct SPickerDocument {
    int width = 0, height = 0;
    int previewWidth = 0, previewHeight = 0;
    const uint16_t* preview = nullptr;
};

// Which picker captures input on the main preview: -1 none, 0 a position, 4 a colour.
extern int g_iPositionPickerCapture;

class HDRPositionPickerLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRPositionPickerLabel(QWidget* parent);

signals:
    // Sent first in every paint, while the picture can still be brought up to date.
    void aboutToPaint();
    void mouseMove(float x, float y);
    void mouseDrag(float x, float y);
    void mousePress(float x, float y);
    void mouseRelease(float x, float y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF relative(const QPointF& p) const;
};

class HDRPositionPicker : public QWidget, public IGlobalStateReceiver {
    Q_OBJECT
public:
    // The current document, answered by the window that holds the pickers; false
    // (or no answer) while there is none.
    static std::function<bool(SPickerDocument&)> s_document;

    enum EMode { ePickPoint = 0, ePickLine = 1, ePickTriangle = 2, ePickSpline = 3, ePickColor = 4, ePickGeometry = 5 };

    HDRPositionPicker(int mode, const QString& caption, QWidget* parent);
    ~HDRPositionPicker() override;

    int mode() const { return m_iMode; }
    const float* values() const { return m_fValues; }
    float value(int i) const { return m_fValues[i]; }
    void setValues(const float* values256);   // no signal

    void setPositionType(int type) { m_iPositionType = type; }
    int positionType() const { return m_iPositionType; }
    void setDefaultPoint(float x, float y, int n);
    void setDefaultColorF(float r, float g, float b);
    void setSplinePreset(int category, int preset);
    int splineCategory() const { return m_iSplineCategory; }
    int splinePreset() const { return m_iSplinePreset; }
    void setCurveColor(int color) { m_iCurveColor = color; updateImage(); }
    void resetToDefault();
    // Fits the spin box ranges and the picture height to the current document.
    void adaptToImage();
    void updateImage();
    void setPoint(float x, float y, int n);   // no constraint, redraw or signal
    void setColorF(float r, float g, float b);
    void setDefaultColor(int r, int g, int b);
    void getDefaultValues(float* out256) const;
    void getGeometry(float* x1, float* y1, float* x2, float* y2, float* x3, float* y3, float* x4, float* y4,
                     int n) const;
    void setGeometry(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int n);
    void notifyValueUpdated() { emit valueUpdated(); }
    void constrainPoint(float& x, float& y, int n) const;
    void matchSplinePreset();
    QComboBox* presetCombo() const;
    HDRPositionPickerLabel* pictureLabel() const { return m_pPicture; }
    int hoverPoint() const { return m_iHoverPoint; }
    QSpinBox* spinBox(int i) const { return i >= 0 && i < 3 ? m_apSpinBoxes[i] : nullptr; }
    QPushButton* pipetteButton() const { return m_pPipetteButton; }
    QPushButton* positionButton() const { return m_pPositionButton; }

    // Input capture on the main preview (pipette and position buttons).
    void OnGlobalStateStart() override;
    void OnGlobalStateStop() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

signals:
    void valueUpdated();

private slots:
    void onMouseMove(float x, float y);
    void onMouseDrag(float x, float y);
    void onMousePress(float x, float y);
    void onMouseRelease(float x, float y);
    void comboBoxIndexChanged(int index);
    void spinboxEditingFinished();
    void pipetteButtonClicked();
    void OnPositionButtonClicked();

private:
    void applyPreset(int category, int preset);
    int pointCount() const;
    void setColor(int r, int g, int b);
    void setColorAndUpdate(int r, int g, int b);
    void movePoint(float x, float y, int n);
    void showSpinValues();
    // Draws the picture now; updateImage leaves that to the first paint while the
    // picker is hidden (a chain's pages hold many pickers, and only the page on
    // screen needs its pictures when a document is bound).
    void drawImage();

    int m_iMode;
    int m_iPositionType = 0;
    int m_iCurveColor = 0;
    int m_iSplineCategory = 0;
    int m_iSplinePreset = 1;
    int m_iHoverPoint = -1;
    bool m_bPressedOnPreview = false;
    bool m_bPipetteUnderMouse = false;
    bool m_bPositionUnderMouse = false;
    bool m_bImageStale = false;
    float m_fValues[256] = {};
    float m_fDefaults[256] = {};
    class QLabel* m_pCaption = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QWidget* m_pSpinPage = nullptr;
    QPushButton* m_pPipetteButton = nullptr;
    QPushButton* m_pPositionButton = nullptr;
    QLabel* m_apSpinLabels[3] = {};
    QSpinBox* m_apSpinBoxes[3] = {};
    QComboBox* m_pGradationCombo = nullptr;
    QComboBox* m_pEffectCombo = nullptr;
    HDRPositionPickerLabel* m_pPicture = nullptr;
};
