// Benchmarks start the engine once, as the program does, then run.
#include "engine/core/mp_engine.h"
#include "engine/core/picture_memory.h"
#include "engine/operators/mp_operators.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Both sides of a pair run warm for the same time unless the command line says
// otherwise: a peer's one-time costs (its thread pool, the first touch of its
// output) are then not counted against it, and ours are not hidden either.
std::vector<char*> withDefaultTimes(int argc, char** argv)
{
    static char minTime[] = "--benchmark_min_time=2";
    static char warmUp[] = "--benchmark_min_warmup_time=0.5";
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(), [flag](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
    };
    if (!given("--benchmark_min_time"))
        args.push_back(minTime);
    if (!given("--benchmark_min_warmup_time"))
        args.push_back(warmUp);
    args.push_back(nullptr);
    return args;
}

} // namespace

int main(int argc, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv); // as the program starts
    QCoreApplication app(argc, argv);
    std::vector<char*> args = withDefaultTimes(argc, argv);
    argc = int(args.size()) - 1;
    argv = args.data();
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
