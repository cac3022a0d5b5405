// Tone maps one picture as the program's full-size road does it and prints the time
// of each stage: the series' load of the file, the chain of one tone mapper with
// the settings a pick in the dock gives it, and the save through the result writer.
//
//   tonemap_run <input> <output> <mapper kernel, e.g. MP_calcPixelTMmeanlog> [rounds]
//
// With rounds above 1 the whole road runs that often in the one process, as a user
// tone maps one photo after another, and each round prints its line: the later
// rounds show what the pictures kept from an earlier round save.

#include "chain/post_processing.h"
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/core/picture_memory.h"
#include "engine/operators/mp_operators.h"
#include "gui/postprocessing/pp_catalogue.h"
#include "io/result_writer.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv); // as the program starts
    if (argc < 4) {
        std::fprintf(stderr, "usage: tonemap_run <input> <output> <mapper kernel> [rounds]\n");
        return 2;
    }
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    QElapsedTimer whole;
    whole.start();
    QCoreApplication app(argc, argv);
    FreeImage_Initialise(FALSE);
    MP_RegisterOperators();
    MP_UI_Init("/nonexistent/", QThread::idealThreadCount());
    Document::InstallEngineServices();
    Document::SetPreviewMode(false);

    CPPCatalogue catalogue;
    catalogue.loadBuiltIn();
    const int index = catalogue.indexOfKernel(QString::fromLocal8Bit(argv[3]));
    if (index < 0) {
        std::fprintf(stderr, "no operator %s\n", argv[3]);
        return 2;
    }
    CPostProcessing chain;
    SPPOperator mapper = catalogue.newEntry(index);
    mapper.bActive = true;
    chain.m_vOperators = {mapper};
    const qint64 startMs = whole.elapsed();

    bool saved = true;
    for (int round = 0; round < rounds && saved; ++round) {
        QElapsedTimer stage;
        stage.start();
        CExposureSeries series(true);
        VecSExp items(1);
        items[0].strPath = QString::fromLocal8Bit(argv[1]);
        series.LoadImages(items);
        if (series.GetExposureCount() == 0 || !series.m_pImage) {
            std::fprintf(stderr, "could not load %s\n", argv[1]);
            return 1;
        }
        const int w = series.m_iWidth, h = series.m_iHeight;
        const qint64 loadMs = stage.restart();

        chain.SetExposureSeries(&series);
        if (!CPostProcessing::InitBuffer(series.m_pImage, QSize(w, h), QSize(w, h), false))
            return 1;
        chain.Process(w, h, false);
        chain.SetExposureSeries(nullptr);
        const qint64 mapMs = stage.restart();

        SResultWrite request;
        request.strPath = QString::fromLocal8Bit(argv[2]);
        request.pBuffer = reinterpret_cast<const uint16_t*>(CPostProcessing::GetResultBuffer());
        request.iWidth = w;
        request.iHeight = h;
        request.strMasterFile = items[0].strPath;
        saved = saveImageBuffer(request);
        const qint64 saveMs = stage.restart();

        std::printf("TONEMAP %s %dx%d start_ms=%lld load_ms=%lld map_ms=%lld save_ms=%lld whole_ms=%lld\n", argv[3], w,
                    h, static_cast<long long>(startMs), static_cast<long long>(loadMs), static_cast<long long>(mapMs),
                    static_cast<long long>(saveMs), static_cast<long long>(whole.elapsed()));
        std::fflush(stdout);
    }
    CPostProcessing::FreeResultBuffers();
    MP_UI_Exit();
    return saved ? 0 : 1;
}
