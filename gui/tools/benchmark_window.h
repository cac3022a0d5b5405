#pragma once
// The benchmark: about fifty seconds of five timed chains of effects on a scrolling
// 512 x 512 section of a test picture, their throughput, a score with stars, and a
// speedometer that follows the frame rate; then an unrated chain until closed.

#include "gui/kit/dialog_bases.h"

#include <QImage>
#include <QLabel>

#include <functional>
#include <vector>

struct MP_Params;
class QPushButton;
class QTextBrowser;
class QTimer;

class benchmarkQLabel : public QLabel {
    Q_OBJECT
public:
    explicit benchmarkQLabel(QWidget* parent = nullptr);
    ~benchmarkQLabel() override;

    // The needle's colour for an angle: red at -120 degrees, yellow at 0, green at +120.
    static QColor NeedleColor(float angle);
    static float NeedleTarget(float renderTime);

    float m_fRenderTime = 1000.0f;
    float m_fNeedleTarget = -120.0f;
    float m_fNeedleAngle = -120.0f;
    QImage m_imgTacho;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HDRBenchmarkWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    static constexpr int kSize = 512;
    static constexpr int kTests = 5;

    explicit HDRBenchmarkWindow(QWidget* parent);
    ~HDRBenchmarkWindow() override;

    void updateReport();
    // Megapixels a second of test k (1..5); 0 without a timed frame.
    float throughput(int k) const;
    float score() const;
    // The five star pictures and the rating text of a score.
    static QString StarsHtml(float score);

    // What the report says of the machine; set by the program.
    static std::function<QString()> s_systemName;
    static std::function<QString()> s_deviceVersion;

    benchmarkQLabel* m_pViewLabel = nullptr;
    QTextBrowser* m_pReportBrowser = nullptr;
    QPushButton* m_pExitButton = nullptr;
    std::vector<uint16_t> m_pSourceBuffer;
    std::vector<unsigned int> m_pDisplayBuffer;
    QImage m_imgTestPicture;
    double m_dStartTicks = 0.0;
    double m_dElapsed = 0.0;
    float m_fSourceOffset = 0.0f;
    float m_fTargetOffset = 0.0f;
    float m_fFramePeriod = 1.0f;
    QTimer* m_pTimer = nullptr;
    float m_afTestFrames[kTests + 1] = {};
    float m_afTestTime[kTests + 1] = {};
    QString m_strReport;
    // Frame time of the last frame, also used when no kernels could run.
    float m_fLastFrameTime = 1.0f;
    // For tests: a fixed elapsed time instead of the clock (negative: the clock).
    double m_dFixedElapsed = -1.0;

public slots:
    void exitClicked();
    void done(int result) override;
    void SetGeometryToParams(MP_Params* params, qint32 row, float a, float b, float c, float d, float e, float f,
                             float g, float h);
    void calcView();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runChain(double t);
};
