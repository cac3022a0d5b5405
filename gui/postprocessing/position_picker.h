#pragma once
// The editor of the non-slider parameters of an operator: one point, a line (two
// points), a six-point curve with presets, a colour on the colour wheel, or the
// hidden store of geometry records. It holds the parameter's 256 values.

#include <QLabel>
#include <QWidget>

class QComboBox;

class HDRPositionPickerLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRPositionPickerLabel(QWidget* parent);

signals:
    void mouseMove(float x, float y);
    void mouseDrag(float x, float y);
    void mousePress(float x, float y);
    void mouseRelease(float x, float y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointF relative(const QPointF& p) const;
};

class HDRPositionPicker : public QWidget {
    Q_OBJECT
public:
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
    void setPoint(float x, float y, int n);
    void setColorF(float r, float g, float b);
    void constrainPoint(float& x, float& y, int n) const;
    void matchSplinePreset();
    QComboBox* presetCombo() const;
    HDRPositionPickerLabel* pictureLabel() const { return m_pPicture; }
    int hoverPoint() const { return m_iHoverPoint; }

signals:
    void valueUpdated();

private slots:
    void onMouseMove(float x, float y);
    void onMouseDrag(float x, float y);
    void onMousePress(float x, float y);
    void onMouseRelease(float x, float y);
    void comboBoxIndexChanged(int index);

private:
    void updateImage();
    void applyPreset(int category, int preset);
    int pointCount() const;

    int m_iMode;
    int m_iPositionType = 0;
    int m_iCurveColor = 0;
    int m_iSplineCategory = 0;
    int m_iSplinePreset = 1;
    int m_iHoverPoint = -1;
    bool m_bMoved = false;
    float m_fValues[256] = {};
    float m_fDefaults[256] = {};
    class QLabel* m_pCaption = nullptr;
    QComboBox* m_pGradationCombo = nullptr;
    QComboBox* m_pEffectCombo = nullptr;
    HDRPositionPickerLabel* m_pPicture = nullptr;
};
