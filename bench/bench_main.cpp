// Benchmarks start the engine once, as the program does, then run.
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_UI_Exit();
    return 0;
}
