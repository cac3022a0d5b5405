// Start of the application.

#include "document/engine_services.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString textures = QDir::currentPath() + "/textures/";
    const int threads = QThread::idealThreadCount();
    MP_RegisterOperators(); // before MP_UI_Init, which renders its start picture through an operator
    MP_UI_Init(textures.toLocal8Bit().constData(), threads);
    Document::InstallEngineServices(); // the documents reach the engine's HDR operators and kernels
    std::printf("Setting IdealThreadCount: %d\n", MP_UI_GetIdealThreadCount());

    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty())
        std::printf("Picture given: %s\n", QFileInfo(args.join(' ')).absoluteFilePath().toLocal8Bit().constData());
    std::printf("Engine initialised; the main window is not part of this build yet, so the program ends here.\n");

    MP_UI_Exit();
    return 0;
}
