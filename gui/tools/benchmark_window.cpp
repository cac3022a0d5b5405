/*
 * Runs a timed sequence of image effects on a section of a test picture and turns the frame times
 * into a report. Showing the dialog clears the counters and starts a timer; each tick enters
 * calcView, which copies the section into a 16-bit buffer, has runChain process it in place,
 * converts the result for the label and then updates scroll position, counters and report. Elapsed
 * time alone picks the test, so runChain, the counters and updateReport must keep to the same
 * ten-second windows. The engine settings belong to the engine, not to the window, so calcView
 * must put them back before it returns.
 */
#include "gui/tools/benchmark_window.h"

#include "engine/core/mp_display.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_types.h"
#include "engine/opencl/opencl_manager.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Both hooks may stay unset; updateReport tests each one before the call and prints an empty name
// or leaves the device out.
std::function<QString()> HDRBenchmarkWindow::s_systemName;
std::function<QString()> HDRBenchmarkWindow::s_deviceVersion;

namespace {

// Test k runs between (k - 1) x 10000 and k x 10000 ms, so test 3 lies between 20000 and 30000.
// Past 50000 the score appears and the unrated chain takes over.
constexpr int kTestLength = 10000; // ms

// Indexed by test number, hence the empty entry 0. The order must follow the branches of runChain.
// The macro only marks the texts for translation; updateReport looks them up in the same context
// "Benchmark".
const char* const kTestNames[HDRBenchmarkWindow::kTests + 1] = {
    nullptr,
    QT_TRANSLATE_NOOP("Benchmark", "Chromatische Verzerrung"),
    QT_TRANSLATE_NOOP("Benchmark", "Geometrie"),
    QT_TRANSLATE_NOOP("Benchmark", "Details extrahieren"),
    QT_TRANSLATE_NOOP("Benchmark", "Sepia-Tönung"),
    QT_TRANSLATE_NOOP("Benchmark", "Radiale Weichzeichnung"),
};

// The section each test scrolls to.
const float kTargetOffsets[HDRBenchmarkWindow::kTests + 1] = {0, 0, 512, 1024, 1536, 2048};

// Writes six pairs into a row: 0, 0.2, ... 1.0 in the even entries and 1 in the odd ones. The row
// needs at least 12 entries; later ones keep their values.
void FlatCurve(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * float(i);
        p.p[row][2 * i + 1] = 1.0f;
    }
}

// Sets just the first two entries of the row. Whatever an earlier stage of the same chain left in
// the others stays there.
void NormalLayer(MP_Params& p, int row)
{
    p.p[row][0] = 0.0f;
    p.p[row][1] = 100.0f;
}

// Zeroes the whole row, which also wipes values that an earlier stage stored in it, such as the
// 0.5 pair of the rotation in row 3.
void NoMask(MP_Params& p, int row) { std::fill(std::begin(p.p[row]), std::end(p.p[row]), 0.0f); }

} // namespace

// ---------------------------------------------------------------- benchmarkQLabel

benchmarkQLabel::benchmarkQLabel(QWidget* parent) : QLabel(parent), m_imgTacho(":/images/Tacho.png") {}

benchmarkQLabel::~benchmarkQLabel() = default;

// The scale is logarithmic, so that slow and fast machines both move the needle visibly: 1000 ms
// gives about -97 degrees, 10 ms about +34 and 1 ms about +110.
float benchmarkQLabel::NeedleTarget(float renderTime)
{
    return float(std::log(1000.0 / double(renderTime) + 1.0) / std::log(1.35) * 10.0 - 120.0);
}

// Maps the angle to 0..2 and blends two neighbouring table colours. For -60 degrees f is 0.5, so
// red stays 255 and green becomes 127. The cap of 1.9999 keeps i at 0 or 1, because i + 1 must
// still lie inside the three entries.
QColor benchmarkQLabel::NeedleColor(float angle)
{
    static const int R[3] = {255, 255, 0};
    static const int G[3] = {0, 255, 255};
    const float f = std::clamp((angle + 120.0f) / 240.0f * 2.0f, 0.0f, 1.9999f);
    const int i = int(f);
    const float u = f - float(i);
    return QColor(int(u * float(R[i + 1]) + (1.0f - u) * float(R[i])),
                  int(u * float(G[i + 1]) + (1.0f - u) * float(G[i])), 0);
}

// Replaces the painting of QLabel: the picture stretched over the label, then the dial, then the
// needle. It also advances the needle, so the needle moves once per repaint and not by the clock.
void benchmarkQLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPixmap picture = pixmap();
    if (!picture.isNull())
        painter.drawPixmap(rect(), picture, picture.rect());
    // The picture was copied without blending; the dial and the smoothed edges of the needle have
    // to be blended over it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawImage(QPoint(4, 4), m_imgTacho);

    m_fNeedleTarget = NeedleTarget(m_fRenderTime);
    // Covers 7.5 % of the remaining way per repaint, which evens out jumps of single frame times.
    // After ten repaints about 46 % of the original distance is left.
    m_fNeedleAngle += (m_fNeedleTarget - m_fNeedleAngle) * 0.075f;
    painter.setPen(QPen(QColor(16, 16, 16), 1, Qt::SolidLine));
    painter.setBrush(QBrush(NeedleColor(m_fNeedleAngle), Qt::SolidPattern));
    // The origin moves to the centre of the dial, drawn at (4, 4), before the rotation; the other
    // way round the needle would circle about the label's corner.
    painter.translate(m_imgTacho.width() / 2 + 4, m_imgTacho.height() / 2 + 4);
    painter.rotate(m_fNeedleAngle);
    // Points up at angle 0, with its tip 26 pixels from the pivot; positive angles turn it
    // clockwise.
    const QPoint needle[4] = {QPoint(0, -26), QPoint(-5, 10), QPoint(0, 5), QPoint(5, 10)};
    painter.drawPolygon(needle, 4, Qt::OddEvenFill);
}

// ---------------------------------------------------------------- HDRBenchmarkWindow

HDRBenchmarkWindow::HDRBenchmarkWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Benchmark Window Title"));
    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    auto* row = new QHBoxLayout;
    m_pViewLabel = new benchmarkQLabel(this);
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setFixedSize(kSize, kSize);
    m_pViewLabel->setMouseTracking(false);
    m_pReportBrowser = new QTextBrowser(this);
    m_pReportBrowser->setReadOnly(true);
    m_pReportBrowser->setFixedSize(400, kSize);
    m_pReportBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pReportBrowser->setOpenExternalLinks(true);
    row->addWidget(m_pViewLabel);
    row->addWidget(m_pReportBrowser);
    setScrollingPart(m_pReportBrowser);
    column->addLayout(row);

    auto* buttons = new QHBoxLayout;
    m_pExitButton = new QPushButton(tr("Benchmark Exit"), this);
    m_pExitButton->setFixedHeight(34);
    m_pExitButton->setFixedWidth(std::max(76, m_pExitButton->sizeHint().width()));
    m_pExitButton->setToolTip(GUI::ToolTipText(tr("tooltip BenchnarkWindow verlassen")));
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRBenchmarkWindow::exitClicked);
    buttons->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(buttons);

    // Three 16-bit channels per pixel for the effects and one 32-bit value per pixel for the
    // display. If either allocation fails both are emptied, and calcView then skips the chain and
    // the display instead of working with half of the memory.
    try {
        m_pSourceBuffer.assign(size_t(kSize) * kSize * 3, 0);
        m_pDisplayBuffer.assign(size_t(kSize) * kSize, 0);
    } catch (const std::bad_alloc&) {
        m_pSourceBuffer.clear();
        m_pDisplayBuffer.clear();
    }
    // calcView steps through the rows with three bytes per pixel, so the picture must have this
    // format. If it cannot be loaded it stays null and calcView copies nothing.
    m_imgTestPicture = QImage(":/images/Benchmark1.png").convertToFormat(QImage::Format_RGB888);
}

HDRBenchmarkWindow::~HDRBenchmarkWindow() = default;

// Puts the needle back to its left end, so that it climbs from there when the dialog is shown
// again.
void HDRBenchmarkWindow::exitClicked()
{
    m_pViewLabel->m_fNeedleTarget = -120.0f;
    m_pViewLabel->m_fNeedleAngle = -120.0f;
    close();
}

// QDialog ends accept and reject here, so this is the place to stop the ticks; otherwise calcView
// would go on computing for a hidden window.
void HDRBenchmarkWindow::done(int result)
{
    delete m_pTimer;
    m_pTimer = nullptr;
    HDRInfoDialog::done(result);
}

// Fills the first eight entries of a row and leaves the rest. A null pointer or a row outside
// 0..MP_PARAM_ROWS - 1 changes nothing.
void HDRBenchmarkWindow::SetGeometryToParams(MP_Params* params, qint32 row, float a, float b, float c, float d,
                                             float e, float f, float g, float h)
{
    if (!params || row < 0 || row >= MP_PARAM_ROWS)
        return;
    const float values[8] = {a, b, c, d, e, f, g, h};
    std::copy(values, values + 8, params->p[row]);
}

// Starts a new run. Clock, counters and offsets must be reset before the direct call of calcView,
// since that call already computes and may count the first frame.
void HDRBenchmarkWindow::showEvent(QShowEvent* event)
{
    m_dStartTicks = MP_GetTicks();
    m_dElapsed = 0.0;
    std::fill(std::begin(m_afTestFrames), std::end(m_afTestFrames), 0.0f);
    std::fill(std::begin(m_afTestTime), std::end(m_afTestTime), 0.0f);
    m_fSourceOffset = m_fTargetOffset = 0.0f;
    calcView();
    updateReport();
    m_fFramePeriod = 1.0f;
    // A timer left from an earlier show would drive calcView twice per interval.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRBenchmarkWindow::calcView);
    // With an interval of 1 ms the next frame is due almost as soon as the last one is finished,
    // so the effects set the pace.
    m_pTimer->start(int(m_fFramePeriod));
    HDRInfoDialog::showEvent(event);
}

// Runs the effects of the test that td falls into and sets the offset calcView scrolls to. The
// parameters swing with time, so successive frames differ. The bounds are strict: at exactly 0,
// 10000, ... 50000 no branch is taken and the section is shown as copied.
void HDRBenchmarkWindow::runChain(double td)
{
    const float t = float(td);
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.lummin = 0.1f;
    p.lummax = 0.9f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = MP_UI_GetKernelExponent();

    OpenCLManager* cl = OpenCLManager::getInstance();
    uint16_t* picture = m_pSourceBuffer.data();
    // Source and target are the same buffer. The first stage of a chain passes upload and the last
    // one download; a stage in between passes neither and works on the result of the stage before
    // it.
    const auto run = [&](const char* kernel, bool upload, bool download) {
        cl->executeKernel(kernel, kSize, kSize, picture, picture, 6, 6, &p, -1, 0.0f, 0.0f, upload, download);
    };
    // Must close a chain that has already uploaded, as it downloads but does not upload. It
    // overwrites rows 0 to 3 at least in part, so it comes after the runs that use them.
    const auto sharpen = [&](float amount) {
        p.p[0][0] = amount;
        FlatCurve(p, 1);
        NormalLayer(p, 2);
        NoMask(p, 3);
        run("MP_calcPixelSharpen", false, true);
    };

    if (td > 0 && td < 1 * kTestLength) {
        m_fTargetOffset = kTargetOffsets[1];
        p.p[0][0] = 0.9f + 0.1f * std::cos(0.0023f * t);
        p.p[1][0] = 0.5f + 0.45f * std::sin(0.0017f * t);
        p.p[2][0] = 0.5f + 0.45f * std::sin(0.0009f * t);
        p.p[3][1] = 0.5f + 0.45f * std::cos(0.0013f * t);
        p.p[4][0] = 0.5f + 0.48f * std::sin(0.0015f * t);
        p.p[4][1] = 0.5f + 0.48f * std::cos(0.0011f * t);
        NormalLayer(p, 5);
        NoMask(p, 6);
        run("MP_calcPixelChromaticMove", true, false);
        // The parameter block is shared by the stages of a chain. Each stage therefore sets its
        // rows again before its own run, here with other frequencies than the first pass.
        p.p[0][0] = 0.9f + 0.1f * std::cos(0.0019f * t);
        p.p[1][0] = 0.5f + 0.45f * std::sin(0.0013f * t);
        p.p[2][0] = 0.5f + 0.45f * std::sin(0.0017f * t);
        p.p[3][1] = 0.5f + 0.45f * std::cos(0.0023f * t);
        p.p[4][0] = 0.5f + 0.48f * std::cos(0.0011f * t);
        p.p[4][1] = 0.5f + 0.48f * std::sin(0.0015f * t);
        NormalLayer(p, 5);
        NoMask(p, 6);
        run("MP_calcPixelChromaticMove", false, false);
        sharpen(0.75f);
    } else if (td > 1 * kTestLength && td < 2 * kTestLength) {
        m_fTargetOffset = kTargetOffsets[2];
        p.p[0][0] = 0.5f + 0.05f * std::sin(0.0017f * t);
        p.p[1][0] = 0.5f + 0.15f * std::sin(0.0025f * t);
        p.p[2][0] = 0.1f + 0.1f * std::sin(0.0011f * t);
        p.p[3][0] = 0.5f;
        p.p[3][1] = 0.5f;
        NormalLayer(p, 4);
        NoMask(p, 5);
        run("MP_calcPixelRotate", true, false);
        p.p[0][0] = 0.65f + 0.15f * std::sin(0.0029f * t);
        p.p[1][0] = 0.5f;
        p.p[1][1] = 0.5f;
        NormalLayer(p, 2);
        NoMask(p, 3);
        run("MP_calcPixelLensCorrection", false, true);
    } else if (td > 2 * kTestLength && td < 3 * kTestLength) {
        m_fTargetOffset = kTargetOffsets[3];
        p.p[0][0] = 0.1f;
        p.p[1][0] = 0.63f + 0.37f * std::sin(0.0037f * t);
        FlatCurve(p, 2);
        NormalLayer(p, 3);
        NoMask(p, 4);
        run("MP_calcPixelLocalContrast", true, false);
        p.p[0][0] = 0.25f;
        p.p[1][0] = 0.63f + 0.37f * std::sin(0.0025f * t);
        FlatCurve(p, 2);
        NormalLayer(p, 3);
        NoMask(p, 4);
        run("MP_calcPixelColorContrast", false, false);
        sharpen(0.75f);
    } else if (td > 3 * kTestLength && td < 4 * kTestLength) {
        m_fTargetOffset = kTargetOffsets[4];
        for (int k = 0; k < 6; ++k)
            p.p[k][0] = 0.5f + 0.35f * std::sin((0.0011f + 0.0001f * float(k)) * t);
        NormalLayer(p, 6);
        NoMask(p, 7);
        run("MP_calcPixelHueShift", true, false);
        FlatCurve(p, 0);
        p.p[1][2] = 0.4f + 0.2f * std::sin(0.0007f * t);
        p.p[1][3] = 0.4f + 0.2f * std::sin(0.0013f * t);
        p.p[1][4] = 0.4f + 0.2f * std::sin(0.0017f * t);
        NormalLayer(p, 2);
        NoMask(p, 3);
        run("MP_calcPixelSepia", false, false);
        sharpen(0.5f);
    } else if (td > 4 * kTestLength && td < 5 * kTestLength) {
        m_fTargetOffset = kTargetOffsets[5];
        p.p[0][0] = 0.9f;
        p.p[1][0] = 0.5f + 0.5f * std::sin(0.0007f * t);
        NormalLayer(p, 2);
        NoMask(p, 3);
        // A chain of a single stage has to upload and download in the same call.
        run("MP_calcPixelRadialBlur", true, true);
    } else if (td > 5 * kTestLength) {
        // Sets both offsets, so the gradual scrolling in calcView finds no distance to cover. It
        // starts at 2047, next to the 2048 of test 5, and swings to 0 and back in about 110
        // seconds.
        m_fSourceOffset = m_fTargetOffset =
            2047.0f * (0.5f + 0.5f * std::cos(0.000057f * (t - float(5 * kTestLength))));
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.5f + 0.05f * std::sin(0.00031f * t);
        p.p[2][0] = 0.3f + 0.1f * std::sin(0.00043f * t);
        p.p[3][0] = 0.5f;
        p.p[3][1] = 0.5f;
        NormalLayer(p, 4);
        NoMask(p, 5);
        run("MP_calcPixelRotate", true, false);
        p.p[0][0] = 0.4f;
        p.p[1][0] = 0.9f;
        p.p[2][0] = 0.5f + 0.35f * std::sin(0.00051f * t);
        p.p[2][1] = 0.5f + 0.35f * std::cos(0.00063f * t);
        FlatCurve(p, 3);
        NormalLayer(p, 4);
        NoMask(p, 5);
        run("MP_calcPixelWarp", false, true);
    }
}

// Computes and shows one frame. The section is cut at the offset left by the previous frame;
// runChain then sets the target, and the scrolling at the end prepares the offset of the next
// frame.
void HDRBenchmarkWindow::calcView()
{
    const float multiplier = MP_UI_GetUnitKernelMultiplier();
    const float sampleRate = MP_UI_GetSampleRate();
    const float exponent = MP_UI_GetKernelExponent();
    const int perPixel = MP_UI_GetLuminancePerPixel();
    // Fixed values for the benchmark, so that the user's own settings do not influence the result.
    MP_UI_SetUnitKernelMultiplier(0.25f);
    MP_UI_SetSampleRate(0.45f);
    MP_UI_SetKernelExponent(3.5f);
    MP_UI_SetLuminancePerPixel(0);
    MP_UI_SetLogOutput(0);

    const bool buffers = !m_pSourceBuffer.empty() && !m_pDisplayBuffer.empty();
    if (!m_pSourceBuffer.empty() && !m_imgTestPicture.isNull()) {
        // The section must end inside the picture: offset 2048 needs a width of 2560, and in a
        // narrower picture the offset stops at width - 512.
        const int maxOffset = std::max(0, m_imgTestPicture.width() - kSize);
        const int offset = std::clamp(int(m_fSourceOffset), 0, maxOffset);
        const int rows = std::min(kSize, m_imgTestPicture.height());
        const int columns = std::min(kSize, m_imgTestPicture.width() - offset);
        // The chain overwrites the buffer with its result, so each frame needs a fresh copy;
        // otherwise the effects would pile up from frame to frame.
        for (int y = 0; y < rows; ++y) {
            const uchar* in = m_imgTestPicture.constScanLine(y) + size_t(offset) * 3;
            uint16_t* out = m_pSourceBuffer.data() + size_t(y) * kSize * 3;
            // Widens 8 bits to 16 by a factor of 256, so 255 becomes 65280.
            for (int i = 0; i < columns * 3; ++i)
                out[i] = uint16_t(in[i] * 256);
        }
    }
    m_dElapsed = m_dFixedElapsed >= 0.0 ? m_dFixedElapsed : MP_GetElapsedMs(m_dStartTicks);
    const double t = m_dElapsed;

    // Without buffers the last frame time is kept, so the scrolling, the counters and the needle
    // still have a value to work with.
    float frameTime = m_fLastFrameTime;
    if (buffers) {
        // Times the chain alone; copying the section, converting it and updating the report do not
        // count.
        const double start = MP_GetTicks();
        runChain(t);
        frameTime = float(MP_GetElapsedMs(start));
        MP_UI_calcZoomedARGB(kSize, kSize, kSize, kSize, 0, 0, kSize, kSize, m_pSourceBuffer.data(),
                             reinterpret_cast<ARGB32*>(m_pDisplayBuffer.data()));
        // The image only refers to the display buffer and owns no pixels, so the pixmap has to be
        // made while the buffer still holds this frame.
        const QImage image(reinterpret_cast<const uchar*>(m_pDisplayBuffer.data()), kSize, kSize, kSize * 4,
                           QImage::Format_RGB32);
        CThreadSafePixmap request(&image);
        m_pViewLabel->setPixmap(request.pixmap);
    } else if (t > 5 * kTestLength) {
        m_fSourceOffset = m_fTargetOffset =
            2047.0f * (0.5f + 0.5f * std::cos(0.000057f * float(t - 5 * kTestLength)));
    }
    m_fLastFrameTime = frameTime;

    // Scroll the section towards the test's own part of the picture.
    const float d = (m_fTargetOffset - m_fSourceOffset) * 0.005f * frameTime;
    // The step grows with distance and frame time: 512 pixels at 10 ms give 25.6. At least one
    // pixel is moved, so the end is reached, and the limit to the target prevents an overshoot
    // after a slow frame.
    if (d > 0.0f)
        m_fSourceOffset = std::min(m_fSourceOffset + std::max(d, 1.0f), m_fTargetOffset);
    else if (d < 0.0f)
        m_fSourceOffset = std::max(m_fSourceOffset + std::min(d, -1.0f), m_fTargetOffset);

    // Uses the same strict bounds as runChain, so a frame in which no test ran is not counted.
    // Entry 0 of both arrays stays unused.
    for (int k = 1; k <= kTests; ++k) {
        if (t > double((k - 1) * kTestLength) && t < double(k * kTestLength)) {
            m_afTestFrames[k] += 1.0f;
            m_afTestTime[k] += frameTime;
        }
    }
    updateReport();
    m_pViewLabel->m_fRenderTime = frameTime;
    m_pViewLabel->update();

    // Comes after the chain and the conversion, since both have to run under the benchmark's
    // values.
    MP_UI_SetLogOutput(1);
    MP_UI_SetSampleRate(sampleRate);
    MP_UI_SetKernelExponent(exponent);
    MP_UI_SetUnitKernelMultiplier(multiplier);
    MP_UI_SetLuminancePerPixel(perPixel);
}

// Works from the mean frame time. For 10 ms it gives 2000 / 10.001 x 0.262144, about 52.4; the
// added 0.001 keeps the divisor above zero for frames too short to measure.
float HDRBenchmarkWindow::throughput(int k) const
{
    if (k < 1 || k > kTests || m_afTestFrames[k] < 1.0f)
        return 0.0f;
    const float average = m_afTestTime[k] / m_afTestFrames[k];
    return 2000.0f / (average + 0.001f) * float(kSize) * float(kSize) / 1000000.0f;
}

// A test without a counted frame adds 0. Five tests at 52.4 give 9.80665 x 262, about 2570.
float HDRBenchmarkWindow::score() const
{
    float sum = 0.0f;
    for (int k = 1; k <= kTests; ++k)
        sum += throughput(k);
    return 9.80665f * sum;
}

// Counts in quarter stars. A score of 3000 reaches five bounds, so 4 + 5 = 9 quarters: two full
// stars, one quarter star, two empty ones and the text (2.25/5). All 16 bounds make 20 quarters,
// the full five stars.
QString HDRBenchmarkWindow::StarsHtml(float score)
{
    static const float kBounds[] = {1000,  1300,  1700,  2200,  2800,  3500,  4300,  5200,
                                    6200, 7300, 8500, 9800, 11200, 12700, 14300, 16000};
    int quarters = 4; // one full star below the first bound
    for (float bound : kBounds)
        if (score >= bound)
            ++quarters;
    const char* const partial[4] = {nullptr, "<img src=\":images/Star025.png\">", "<img src=\":images/Star050.png\">",
                                    "<img src=\":images/Star075.png\">"};
    QString html;
    const int full = quarters / 4;
    const int rest = quarters % 4;
    for (int i = 0; i < full; ++i)
        html += "<img src=\":images/Star100.png\">";
    if (rest)
        html += partial[rest];
    // A partial star takes up a place of its own, so the row always has five pictures.
    for (int i = full + (rest ? 1 : 0); i < 5; ++i)
        html += "<img src=\":images/Star000.png\">";
    const double rating = quarters / 4.0;
    html += QString(" (%1/5)").arg(rating);
    return html;
}

// Builds the whole text anew on each call from the elapsed time and the counters; calcView calls
// it once per frame. A test appears with its first counted frame and keeps its value after its
// window has passed.
void HDRBenchmarkWindow::updateReport()
{
    const auto program = [](const char* key) { return QCoreApplication::translate("Program", key); };
    const double t = m_dElapsed;
    QString r;
    r += "<center><font size=\"4\"><u>";
    r += program("VERSION_NAME TAVRIN") + " " + program("TAVRIN VERSION_NORMAL") + " - " + "V3.21.02375";
    r += "</u><br/><br/></font>";
    r += "<font size=\"6\">" + QCoreApplication::translate("Benchmark", "Benchmark") + "<br/></font>";
    r += "<font size=\"4\">";
    // The names come from outside and go into HTML, where a < or & would otherwise be read as
    // markup.
    r += (s_systemName ? s_systemName() : QString()).toHtmlEscaped();
    const QString device = s_deviceVersion ? s_deviceVersion() : QString();
    if (!device.isEmpty() && MP_UI_GetCalcMode() == 3)
        r += " - " + device.toHtmlEscaped();
    r += "<br/>";
    const QDateTime now = QDateTime::currentDateTime();
    r += QLocale().toString(now.date(), "dd.MMMM yyyy") + " - " + now.time().toString(Qt::TextDate);
    r += "<br/><br/></font>";
    for (int k = 1; k <= kTests; ++k) {
        if (m_afTestFrames[k] < 1.0f)
            continue;
        const bool running = t >= double((k - 1) * kTestLength) && t < double(k * kTestLength);
        r += "<font size=\"4\"><b>" + QCoreApplication::translate("Benchmark", kTestNames[k]) + "</b><br/>";
        if (running)
            r += "<font color=\"#7f1f00\">";
        r += QString::asprintf("%6.2f ", double(throughput(k))) +
             QCoreApplication::translate("Statistic", "Megapixel/Sekunde") + "<br/>";
        if (running)
            r += "</font>";
        r += "</font><font size=\"3\"><br/></font>";
    }
    // From here on no test window matches any more, so the sums and with them the score stay fixed
    // while the last chain goes on.
    if (t > 5 * kTestLength) {
        r += "<br/><font size=\"5\"><b>" + QCoreApplication::translate("Benchmark", "Ihr Ergebnis") + "</b><br/>";
        r += QString::asprintf("%6.0f ", double(score())) + " " + program("VERSION_NAME TAVRIN") + "-" +
             QCoreApplication::translate("Benchmark", "Marks") + "<br/>";
        r += StarsHtml(score()) + "<br/>";
    }
    r += "</font></center>";
    m_strReport = r;
    m_pReportBrowser->setHtml(m_strReport);
}
