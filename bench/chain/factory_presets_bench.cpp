// Every factory preset as the program ships it (settings/ beside the program) run
// as a full-size chain over a 24-megapixel photo (the landscape of the sample
// photos, 6000 x 4000), one benchmark per preset, each against a banded parallel
// copy of the same picture in the same run; a last row gives the fastest, median
// and slowest preset and the load average of the machine at the start.
//
//   bench_chain --benchmark_filter=FactoryPreset

#include "bench_common.h"

#include "chain/post_processing.h"
#include "engine/operators/texture/tx_textures.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/resource.h>

namespace {

const QString kProgramFolder = QString::fromUtf8(TK_PROGRAM_FOLDER);
constexpr int kWidth = 6000, kHeight = 4000;

// The landscape photo cropped to 3:2 and scaled to 24 megapixels.
const std::vector<RGB48>& photo24MP()
{
    static const std::vector<RGB48> picture = [] {
        std::vector<RGB48> out;
        QImage image((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/dune.jpg")));
        if (image.isNull())
            return out;
        const int h = image.width() * 2 / 3;
        image = image.copy(0, (image.height() - h) / 2, image.width(), h)
                    .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB888);
        out.resize(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < kWidth; ++x)
                out[size_t(y) * kWidth + x] = RGB48{uint16_t(row[3 * x] * 257), uint16_t(row[3 * x + 1] * 257),
                                                    uint16_t(row[3 * x + 2] * 257)};
        }
        return out;
    }();
    return picture;
}

// The program's own texture group, as start-up loads it.
void loadTextures()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (int slot = 0; slot < 1024; ++slot)
        MP_UI_SetTextureUsed(slot, 1);
    TX_RegisterTextures(0, "/nonexistent/", kProgramFolder.toStdString());
}

// Keeps the chain's log lines out of the table.
struct QuietStdout {
    QuietStdout()
    {
        std::fflush(stdout);
        keep = stdout;
        stdout = std::fopen("/dev/null", "w");
    }
    ~QuietStdout()
    {
        std::fclose(stdout);
        stdout = keep;
    }
    std::FILE* keep;
};

std::map<std::string, double>& timings()
{
    static std::map<std::string, double> t;
    return t;
}
std::map<std::string, double>& cpuTimings()
{
    static std::map<std::string, double> t;
    return t;
}

double g_loadAverage = -1.0;

// Processor time of the whole process (every thread), in milliseconds: on a busy
// machine the wall time of a run says little, its processor time divided by the
// thread count is what the run needs on a quiet one.
double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

void runPreset(benchmark::State& state, const QString& file)
{
    MP_UI_SetLogOutput(0);
    loadTextures();
    const std::vector<RGB48>& source = photo24MP();
    if (source.empty()) {
        state.SkipWithError("sample photos missing: run scripts/fetch-sample-photos.sh");
        return;
    }
    CPostProcessing chain;
    chain.SetFilePath(kProgramFolder + QStringLiteral("/settings/") + file);
    {
        QuietStdout quiet;
        if (!chain.Load()) {
            state.SkipWithError("the preset does not load");
            return;
        }
    }
    const auto* raw = reinterpret_cast<const uint16_t*>(source.data());
    double chainMs = 0.0, copyMs = 0.0, cpuMs = 0.0;
    for (auto _ : state) {
        double ms = 0.0;
        {
            QuietStdout quiet;
            CPostProcessing::InitBuffer(source.data(), QSize(kWidth, kHeight), QSize(kWidth, kHeight), false);
            const auto t = std::chrono::steady_clock::now();
            const double cpu = processCpuMs();
            chain.Process(kWidth, kHeight, false);
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
            cpuMs += processCpuMs() - cpu;
        }
        chainMs += ms;
        const auto t = std::chrono::steady_clock::now();
        bench::bandedCopy(raw, bench::output24MP(), kWidth, kHeight);
        copyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        state.SetIterationTime(ms / 1000.0);
    }
    if (!chain.GetUnchangedEntries().isEmpty())
        state.SkipWithError("an entry left the picture unchanged");
    const double n = double(state.iterations());
    state.counters["chain_ms"] = chainMs / n;
    state.counters["ratio_to_copy"] = chainMs / std::max(copyMs, 1e-6);
    state.counters["entries"] = double(chain.m_vOperators.size());
    state.counters["cpu_ms_per_thread"] = cpuMs / n / double(MP_UI_GetIdealThreadCount());
    timings()[file.toStdString()] = chainMs / n;
    cpuTimings()[file.toStdString()] = cpuMs / n / double(MP_UI_GetIdealThreadCount());
}

// Fastest, median and slowest of a table of times.
struct SSpread {
    std::pair<double, std::string> fastest, slowest;
    double median = 0.0;
};
SSpread spreadOf(const std::map<std::string, double>& table)
{
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [file, ms] : table)
        sorted.emplace_back(ms, file);
    std::sort(sorted.begin(), sorted.end());
    SSpread s;
    s.fastest = sorted.front();
    s.slowest = sorted.back();
    s.median = sorted.size() % 2 ? sorted[sorted.size() / 2].first
                                 : 0.5 * (sorted[sorted.size() / 2 - 1].first + sorted[sorted.size() / 2].first);
    return s;
}

void summary(benchmark::State& state)
{
    for (auto _ : state) {
    }
    if (timings().empty()) {
        state.SkipWithError("no preset ran");
        return;
    }
    const SSpread wall = spreadOf(timings()), cpu = spreadOf(cpuTimings());
    double load[1] = {-1.0};
    getloadavg(load, 1);
    state.counters["presets"] = double(timings().size());
    state.counters["fastest_ms"] = wall.fastest.first;
    state.counters["median_ms"] = wall.median;
    state.counters["slowest_ms"] = wall.slowest.first;
    state.counters["cpu_fastest_ms"] = cpu.fastest.first;
    state.counters["cpu_median_ms"] = cpu.median;
    state.counters["cpu_slowest_ms"] = cpu.slowest.first;
    state.counters["threads"] = double(MP_UI_GetIdealThreadCount());
    state.counters["load_at_start"] = g_loadAverage;
    state.counters["load_at_end"] = load[0];
    state.SetLabel("fastest " + wall.fastest.second + ", slowest " + wall.slowest.second + " (processor time: " +
                   cpu.fastest.second + ", " + cpu.slowest.second + ")");
}

const bool s_registered = [] {
    double load[1] = {-1.0};
    if (getloadavg(load, 1) == 1)
        g_loadAverage = load[0];
    const QStringList files =
        QDir(kProgramFolder + QStringLiteral("/settings")).entryList({QStringLiteral("tavrinpp_v2_*.ini")}, QDir::Files,
                                                                     QDir::Name);
    for (const QString& file : files) {
        const std::string name = "FactoryPreset/" + file.mid(12, file.size() - 16).toStdString();
        benchmark::RegisterBenchmark(name.c_str(), [file](benchmark::State& s) { runPreset(s, file); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("FactoryPreset/Summary", summary)->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
