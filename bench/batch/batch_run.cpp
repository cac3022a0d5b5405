// Runs the batch window of the program as built (every seam filled as at start-up)
// over a folder: scan, previews, then the run with a chain of local contrast and
// sharpening at their catalogue defaults and a vignette, saving in the given
// format. Prints the time of the scan with its previews, the time of the run, the
// files written, the JPEG quality the options give, the process's peak resident
// memory and the longest wait of the GUI thread's events during the scan and during
// the run.
//
//   batch_run <source folder> <target folder> <extension, e.g. .jpg>

#include "app/main_window.h"
#include "app/program_seams.h"
#include "app/program_state.h"
#include "app/window_seams.h"
#include "chain/post_processing.h"
#include "chain/pp_entries.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/picture_memory.h"
#include "engine/operators/mp_operators.h"
#include "gui/batch/batch_window.h"
#include "gui/postprocessing/pp_catalogue.h"
#include "gui/preferences/options_window.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "io/result_writer.h"

#include <FreeImage.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The chain entry a pick from the operator catalogue adds: the operator at its
// defaults, as a user would add it.
bool catalogueEntry(const CPPCatalogue& catalogue, const char* kernel, SPPOperator* entry)
{
    const int index = catalogue.indexOfKernel(QString::fromLatin1(kernel));
    if (index < 0) {
        std::fprintf(stderr, "no operator %s in the catalogue\n", kernel);
        return false;
    }
    *entry = catalogue.newEntry(index);
    return true;
}

// The vignette is not among the catalogue's own picks (the effect presets carry it):
// its entry as a preset holds it, darkening the corners by 20 %, row by row in
// parameter order. Strength 0.44 (below the middle darkens: k = -0.234, so z = 1.766)
// with the softest falloff (sharpness 0: the factor is alpha^3) over the whole
// picture (aspect 1: a corner lies at r^2 = 0.5) gives the corners
// (z^2 / (0.5 + z^2))^1.5 = 0.80, the middle of each edge 0.89, the centre 1; the
// colour row is white, so nothing is tinted.
SPPOperator vignetteEntry()
{
    SPPOperator e;
    e.strKernel = QStringLiteral("MP_calcPixelVignette");
    e.uiId = PP_KernelId(e.strKernel);
    auto row = [&e](int type, std::initializer_list<float> values) {
        SPPParameter p;
        p.eType = type;
        int i = 0;
        for (float v : values)
            p.pfValues[i++] = v;
        e.vParameters.append(p);
    };
    row(eSLIDER, {0.44f});
    row(eSLIDER, {0.0f});
    row(eSLIDER, {1.0f});
    row(ePOSITION, {0.5f, 0.5f});
    // A colour row holds the wheel place first and red, green, blue after it.
    float wheel[2] = {};
    MP_UI_FindWheelPosition(1.0f, 1.0f, 1.0f, &wheel[0], &wheel[1]);
    row(eCOLOR, {wheel[0], wheel[1], 1.0f, 1.0f, 1.0f});
    row(eCOMBO, {0.0f, 100.0f});
    row(eGEO, {});
    return e;
}

// Sleeps in the event loop until done() holds: every change it waits for arrives as
// an event, and a slow poll covers the rest without keeping a processor busy.
bool waitFor(const std::function<bool()>& done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(25);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    loop.exec();
    return true;
}

// The longest wait between two ticks of a 10 ms timer on the GUI thread: how long
// an event (a click, a repaint) could have waited meanwhile.
class CGapProbe {
public:
    CGapProbe()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_gap.isValid())
                m_iLongest = std::max(m_iLongest, m_gap.elapsed());
            m_gap.restart();
        });
        m_timer.start();
    }
    qint64 longest() const { return m_iLongest; }

private:
    QTimer m_timer;
    QElapsedTimer m_gap;
    qint64 m_iLongest = 0;
};

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv); // as the program starts
    if (argc < 4) {
        std::fprintf(stderr, "usage: batch_run <source> <target> <extension>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString extension = QString::fromLocal8Bit(argv[3]);
    QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
    FreeImage_Initialise(FALSE);
    MP_RegisterOperators();
    MP_UI_Init("/nonexistent/", QThread::idealThreadCount());
    App::InstallProgramSeams();
    MP_UI_SetSavePrompt(0);
    CProgramState::instance()->m_bPreviewMode = true;
    int written = 0;
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        auto* batch = qobject_cast<HDRBatchWindow*>(window.m_pBatchWindow);
        if (!batch)
            return 1;
        batch->setBrowserMode(false);
        batch->setHDR32Mode(false);
        batch->show();
        CPPCatalogue catalogue;
        SPPOperator contrast, sharpen;
        if (!catalogue.loadBuiltIn() || !catalogueEntry(catalogue, "MP_calcPixelLocalContrast", &contrast) ||
            !catalogueEntry(catalogue, "MP_calcPixelSharpen", &sharpen))
            return 1;
        const SPPOperator vignette = vignetteEntry();
        HDRPresetsDockWidget* dock = batch->m_pPresetsDock;
        for (int i = 0; dock && i < dock->presetCount(); ++i) {
            HDRPresetGroupBox* tile = dock->getPreset(i);
            if (!tile || tile->m_bLoadFailed || !tile->m_pPostProcessing)
                continue;
            CPostProcessing chain;
            chain.m_vOperators = {contrast, sharpen, vignette};
            *tile->m_pPostProcessing = chain;
            batch->m_pPresetCombo->setCurrentIndex(batch->m_pPresetCombo->findData(i));
            break;
        }
        QElapsedTimer scan;
        scan.start();
        qint64 scanGap = 0;
        {
            CGapProbe probe;
            batch->m_pSourceEdit->setText(source);
            waitFor([batch] { return !batch->m_bLoading && batch->m_bPreviewsDone; });
            scanGap = probe.longest();
        }
        const qint64 scanMs = scan.elapsed();
        const long scanPeak = peakKiB();
        batch->m_pTargetEdit->setText(target);
        batch->m_pFormatCombo->setCurrentIndex(batch->m_pFormatCombo->findData(extension));
        QElapsedTimer run;
        run.start();
        qint64 runGap = 0;
        {
            CGapProbe probe;
            batch->startClicked();
            waitFor([batch] { return batch->m_pProcessThread == nullptr && !batch->m_pProgressThread; });
            runGap = probe.longest();
        }
        const qint64 runMs = run.elapsed();
        written = int(batch->m_lstLastWritten.size());
        SResultFormatOptions options;
        if (window.m_pOptionsWindow)
            options.jpgQualityRelative = window.m_pOptionsWindow->getJpegQuality();
        // The quality alone (the optimise and progressive switches are left off).
        const int quality = jpegSaveFlags(0, options) & 0xFF;
        std::printf("BATCH jobs_written=%d scan_and_previews_ms=%lld run_ms=%lld peak_rss_after_scan_kib=%ld "
                    "peak_rss_kib=%ld threads=%d jpeg_quality=%d longest_gui_gap_scan_ms=%lld "
                    "longest_gui_gap_run_ms=%lld\n",
                    written, static_cast<long long>(scanMs), static_cast<long long>(runMs), scanPeak, peakKiB(),
                    QThread::idealThreadCount(), quality, static_cast<long long>(scanGap),
                    static_cast<long long>(runGap));
        std::fflush(stdout);
        batch->close();
    }
    App::RemoveProgramSeams();
    CPostProcessing::FreeResultBuffers();
    MP_UI_Exit();
    return written > 0 ? 0 : 1;
}
