// Runs the program's benchmark window as the program opens it (calculation mode
// decided as at start-up, every seam filled) for its five timed tests and prints
// each test's megapixels a second and the score, so they can be set beside the
// bench/ figures of the same operators. With a file name it also saves a picture
// of the window with its report.
//
//   benchmark_window_run [picture.png]

#include "app/program_seams.h"
#include "app/startup.h"
#include "engine/core/mp_engine.h"
#include "engine/core/picture_memory.h"
#include "engine/operators/mp_operators.h"
#include "gui/tools/benchmark_window.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv); // as the program starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
    FreeImage_Initialise(FALSE);
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    const int mode = App::DecideCalculationMode(QString::fromUtf8(TK_PROGRAM_FOLDER));
    App::InstallProgramSeams();
    int result = 0;
    {
        HDRBenchmarkWindow window(nullptr);
        window.show();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5 * 10000 + 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::printf("BENCHMARK_WINDOW opencl=%s threads=%d", mode == 0 ? "yes" : "no", QThread::idealThreadCount());
        for (int k = 1; k <= HDRBenchmarkWindow::kTests; ++k)
            std::printf(" test%d_mp_s=%.1f", k, double(window.throughput(k)));
        std::printf(" score=%.0f\n", double(window.score()));
        if (argc > 1 && !window.grab().save(QString::fromLocal8Bit(argv[1])))
            result = 1;
        window.close();
    }
    App::RemoveProgramSeams();
    MP_UI_Exit();
    return result;
}
