/*
 * Declares a dialog, two labels it points to, and two plain structs it holds by value. Both labels
 * keep a pointer back to the dialog, so one SSequenceState and one SSequenceFramePos there can
 * serve all three classes. The signals pair up with slots by signature: SigShowFileName with the
 * image label's OnShowFileName, SigSequencePosRel with the dialog's OnSequencePosRel, and
 * SigUpdateTimeline with the film strip's OnUpdateTimeline.
 */
#pragma once
// The sequence player: the exposures of the current series as a flip-book, two
// neighbouring exposures cross-faded into one frame, with a film strip whose line
// marks the position and can be dragged.

#include "gui/kit/growing_buffer.h"
#include "gui/kit/kit_widgets.h"

#include <QDialog>

// The labels are defined before the dialog yet point to it, so its name has to be known here. A
// pointer member needs no more than this.
class CSequencePlayer;
class HDRSlider;
class QButtonGroup;
class QPushButton;
class QTimer;

struct SSequenceState {
    int iMode = 0; // 0 ping-pong, 1 forward, 2 backward
    // Blending has its own switch beside fWeightBlend, so turning it off need not lose the chosen
    // weight.
    bool bEnableBlend = true;
    float fSpeed = 0.0f; // exposures a second
    float fDirection = 1.0f;
    float fPosition = 0.0f;
    float fWeightBlend = 0.75f;
    float fMinSpeed = 0.2f;
    float fMaxSpeed = 500.0f;
    // Zero here and in fSpeed lies below fMinSpeed, so a new state holds no speed from the 0.2 to
    // 500 range until one is set.
    float fDefaultSpeed = 0.0f;

    void SetMode(int mode);
    float SpeedFromRelative(float r) const;
    float RelativeFromSpeed(float v) const;
    bool AtDefaults() const;
    void InitForCount(int n);
};

struct SSequenceFramePos {
    unsigned uFirst = 0;
    unsigned uSecond = 0;
    float fBlend = 0.0f;
    float fStepPerMs = 0.0f;
    unsigned uSteps = 0;

    void SetFramePair(unsigned i, unsigned n);
    void SetPosition(float x, unsigned n);
};

class CSequenceImageLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CSequenceImageLabel(CSequencePlayer* player);
    ~CSequenceImageLabel() override;

    void UpdateFrame();

    CSequencePlayer* m_pPlayer = nullptr;
    bool m_bShowFileName = false;
    QRectF m_rPixmap;
    Helper::CGrowingBuffer<unsigned int> m_aPixels;

public slots:
    void OnShowFileName(bool show);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawFileName(QPainter& painter);
};

class CSequenceTimelineLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CSequenceTimelineLabel(CSequencePlayer* player);
    ~CSequenceTimelineLabel() override;

    void UpdateTimeline();
    double PositionX() const;
    float RelativeFromPoint(const QPointF& point) const;
    bool HitTest(const QPoint& point) const;

    // Null until a player is assigned; the label points back to the dialog that in turn points to
    // it.
    CSequencePlayer* m_pPlayer = nullptr;
    bool m_bNeedsUpdate = true;
    bool m_bDragging = false;
    QRectF m_rPixmap;
    Helper::CGrowingBuffer<unsigned int> m_aPixels;

signals:
    void SigShowFileName(bool show);
    void SigSequencePosRel(float fraction);

public slots:
    void OnUpdateTimeline();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class CSequencePlayer : public QDialog {
    Q_OBJECT
public:
    explicit CSequencePlayer(QWidget* parent);
    ~CSequencePlayer() override;

    // Q_INVOKABLE lets Qt's meta-object system call this by name although it is no slot. A call by
    // name is resolved at run time, so renaming the method would not break the build there.
    Q_INVOKABLE void Reset();
    void InitForSeries();
    void UpdateControls();
    // Moves the position by the time played, turning or restarting at the ends.
    void Advance(float elapsedMs);
    // The number of exposures of the current series and its size in the current mode.
    static int ExposureCount();
    // Static like ExposureCount, so both can be asked without a dialog.
    static QSize SeriesSize();

    int m_iLabelWidth = 0;
    int m_iLabelHeight = 0;
    bool m_bPlaying = false;
    double m_dLastTicks = 0.0;
    float m_fFrameTimeMs = 0.0f;
    SSequenceState m_sState;
    SSequenceFramePos m_sFrames;
    QTimer* m_pTimer = nullptr;
    CSequenceImageLabel* m_pImageLabel = nullptr;
    CSequenceTimelineLabel* m_pTimelineLabel = nullptr;
    QButtonGroup* m_pModeGroup = nullptr;
    QPushButton* m_pBlendButton = nullptr;
    QPushButton* m_pPlayButton = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    // Three entries, as many as iMode has values, 0 to 2.
    QPushButton* m_pModeButtons[3] = {};
    HDRSlider* m_pWeightSlider = nullptr;
    HDRSlider* m_pSpeedSlider = nullptr;

signals:
    void SigUpdateTimeline();

public slots:
    void OnTimer();
    void OnDefault();
    void OnFinish();
    void OnPlay();
    void OnEnableImageBlend(bool on);
    void OnWeightBlendUpdated();
    void OnModeChanged(int id);
    void OnSpeedUpdated();
    void OnSequencePosRel(float fraction);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Refresh();
};
