#pragma once
// HDRSlider: the program's slider for numeric settings - a slider with a name, two
// end labels, a number box and a unit. It reports valueUpdated when the value changed
// and controlFinished when a user action on it ended, restores its default on two
// quick presses of the handle, snaps to a grating, picks its single step from the
// width of its range and, for kernel radii, lets its maximum follow the engine's
// kernel-size setting. Other code reads its value as a fraction of the range.

#include <QAbstractSlider>
#include <QSlider>
#include <QSpinBox>

class QLabel;
class QSpacerItem;

// The kit's own subclasses of Qt widgets live in namespace Kit under the Qt class's
// name (Kit::QSlider): a leading underscore and capital (_QSlider) is a name C++
// reserves for the implementation.
namespace Kit {

// The visible slider of an HDRSlider: a release on the groove jumps there, and held
// keys move it at most once per key interval.
class QSlider : public ::QSlider {
public:
    explicit QSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~QSlider() override;

    // The least time between two accepted key presses (100 ms unless set).
    void setKeyInterval(double milliseconds) { m_fKeyInterval = milliseconds; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_fKeyInterval = 100.0; // milliseconds
    double m_fLastKeyTicks = 0.0;
};

// A number box whose wheel acts only while it has focus.
class QSpinBox : public ::QSpinBox {
public:
    explicit QSpinBox(QWidget* parent = nullptr);
    ~QSpinBox() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace Kit

class HDRSlider : public QAbstractSlider {
    Q_OBJECT
public:
    HDRSlider(QWidget* parent, const QString& name, const QString& leftText, const QString& rightText,
              const QString& unit, int min, int max, int step, int grating, bool tracking, const QString& stops,
              bool centred);
    HDRSlider(QWidget* parent, const QString& name, const QString& leftText, const QString& rightText, bool centred);
    HDRSlider(QWidget* parent, const QString& leftText, const QString& rightText);
    ~HDRSlider() override;

    void setValueSnapped(int value);
    float getValueRelative() const;
    float getValueRelativeClamped() const;
    void setValueRelative(float fraction);
    void loadValueRelative(float fraction);
    void setValueRelativeRounded(float fraction);
    void setDefaultValue(int value);
    void setDefaultValueRelative(float fraction);
    void setDefaultValueRelativeRounded(float fraction);
    float getDefaultValueRelative() const;
    int getDefaultValue() const { return m_iDefaultValue; }
    void resetToDefault();
    void setName(const QString& name);
    QString getName() const { return m_strName; }
    QString getUnit() const { return m_strUnit; }
    void setGrooveGradient(const QString& stops);
    void setSpinBoxVisible(bool visible);
    void setSpinBoxWidth(int width);
    void setEnabledSilently(bool enabled);
    void updateSpinBoxStyle();
    void setResetOnDoubleClick(bool on) { m_bResetOnDoubleClick = on; }

    ::QSlider* innerSlider() const;
    ::QSpinBox* spinBox() const;

    // Set by the code that builds operator parameter pages for radius parameters: the
    // maximum then follows the engine's unit kernel multiplier at every paint.
    bool m_bIsRadius = false;

signals:
    void valueUpdated();
    void controlUpdated();
    void controlFinished();

public slots:
    void spinboxUpdated();
    void sliderUpdated();
    void sliderClicked();
    void updateSpinBoxValue(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void init(const QString& name, const QString& leftText, const QString& rightText, const QString& unit, int min,
              int max, int step, int grating, const QString& stops, bool spinBoxShown, bool centred);
    void buildValueRow(class QHBoxLayout* row);
    void buildValueRowCentred(class QHBoxLayout* row);
    void setupSpinBox();
    // Puts the end texts beside the caption when the width holds all three, else
    // below the groove.
    void placeEndTexts();
    void fitNameLabel();

    Kit::QSpinBox* m_pSpinBox = nullptr;
    Kit::QSlider* m_pSlider = nullptr;
    double m_fLastClickTicks = 0.0;
    int m_iDefaultValue = 0;
    unsigned m_uGrating = 1;
    bool m_bTracking = false;
    bool m_bResetOnDoubleClick = true;
    QLabel* m_pNameLabel = nullptr;
    QLabel* m_pLeftLabel = nullptr;
    QLabel* m_pRightLabel = nullptr;
    class QHBoxLayout* m_pTopRow = nullptr;
    class QHBoxLayout* m_pValueRow = nullptr;
    class QHBoxLayout* m_pEndRow = nullptr;
    bool m_bEndTextsBelow = false;
    QLabel* m_pUnitLabel = nullptr;
    QString m_strName;
    QString m_strUnit;
    QSpacerItem* m_pSpacerLeft = nullptr;
    QSpacerItem* m_pSpacerRight = nullptr;
    int m_iInitialMin = 0;
    int m_iInitialMax = 0;
    int m_iReportedValue = 2147483647; // none
};
