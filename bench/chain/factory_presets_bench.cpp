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

namespace {

const QString kProgramFolder = QStringLiteral(TK_PROGRAM_FOLDER);
constexpr int kWidth = 6000, kHeight = 4000;

// The landscape photo cropped to 3:2 and scaled to 24 megapixels.
const std::vector<RGB48>& photo24MP()
{
    static const std::vector<RGB48> picture = [] {
        std::vector<RGB48> out;
        QImage image(QStringLiteral(TK_SAMPLE_PHOTOS "/dune.jpg"));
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

double g_loadAverage = -1.0;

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
    double chainMs = 0.0, copyMs = 0.0;
    for (auto _ : state) {
        double ms = 0.0;
        {
            QuietStdout quiet;
            CPostProcessing::InitBuffer(source.data(), QSize(kWidth, kHeight), QSize(kWidth, kHeight), false);
            const auto t = std::chrono::steady_clock::now();
            chain.Process(kWidth, kHeight, false);
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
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
    timings()[file.toStdString()] = chainMs / n;
}

void summary(benchmark::State& state)
{
    for (auto _ : state) {
    }
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [file, ms] : timings())
        sorted.emplace_back(ms, file);
    if (sorted.empty()) {
        state.SkipWithError("no preset ran");
        return;
    }
    std::sort(sorted.begin(), sorted.end());
    const auto& fastest = sorted.front();
    const auto& slowest = sorted.back();
    const double median = sorted.size() % 2 ? sorted[sorted.size() / 2].first
                                            : 0.5 * (sorted[sorted.size() / 2 - 1].first + sorted[sorted.size() / 2].first);
    state.counters["presets"] = double(sorted.size());
    state.counters["fastest_ms"] = fastest.first;
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = slowest.first;
    state.counters["load_at_start"] = g_loadAverage;
    state.SetLabel("fastest " + fastest.second + ", slowest " + slowest.second);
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
