#pragma once
// The panorama viewer: the picture the main view shows, taken as a full 360-degree
// equirectangular panorama, seen through a perspective window whose camera turns with
// inertia, zooms with the wheel and can fly a fixed path by itself.

#include "gui/kit/animated_view.h"
#include "gui/kit/dialog_bases.h"

#include <QLabel>
#include <QScrollArea>

#include <cstdint>
#include <functional>

class QPushButton;
class QTimer;

class panoviewQScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit panoviewQScrollArea(QWidget* parent = nullptr);
    ~panoviewQScrollArea() override;

    QPoint m_pressPosition;

signals:
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

class panoviewQLabel : public GUI::CAnimatedViewLabel {
    Q_OBJECT
public:
    explicit panoviewQLabel(QWidget* parent = nullptr);
    ~panoviewQLabel() override;
};

// The 16-bit RGB picture the main view shows, with its size.
struct SPanoramaSource {
    const uint16_t* picture = nullptr;
    int width = 0;
    int height = 0;
};

class HDRPanoramaView : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRPanoramaView(QWidget* parent, const QString& settingsFolder = QString());
    ~HDRPanoramaView() override;

    // The view size for a screen: multiples of 32, twice as wide as high, below the
    // screen's height.
    static QSize ViewSize(int screenWidth, int screenHeight);

    void saveSettings();
    void loadSettings();
    QString settingsFile() const { return m_strSettingsFolder + "panorama.ini"; }
    // One motion step of the camera for a frame period, without drawing; false when
    // the camera is settled and nothing is to be drawn.
    bool step(float period);

    static std::function<SPanoramaSource()> s_source;

    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fYawSpeed = 0.0f;
    float m_fPitchSpeed = 0.0f;
    float m_fZoom = 1.0f;
    float m_fTargetZoom = 1.0f;
    bool m_bRedraw = true;
    bool m_bAutomatic = false;
    int m_iAutoStep = 0;
    bool m_bMouseVerticalInvert = false;
    bool m_bMouseHorizontalInvert = false;
    float m_fFramePeriod = 1.0f;
    QTimer* m_pTimer = nullptr;
    QString m_strSettingsFolder;

    panoviewQScrollArea* m_pViewArea = nullptr;
    panoviewQLabel* m_pViewLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pVerticalButton = nullptr;
    QPushButton* m_pHorizontalButton = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    QPushButton* m_pExitButton = nullptr;

public slots:
    void calcView();
    void resetClicked();
    void mouseVertikalInvertClicked();
    void mouseHorizontalInvertClicked();
    void autoClicked();
    void exitClicked();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void stopAutomatic();
};
