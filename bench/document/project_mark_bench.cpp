// The commit mark of a save read from a project file at the size limit (64 MB of
// keys, as a recovery may meet it): the general group's key found with the settings
// reader's rules, against the floor of one pass over the same bytes (its line ends
// counted), both on bytes already in memory.
#include "bench_common.h"
#include "document/ini_general_value.h"
#include "document/project_file.h"

#include <algorithm>

namespace {

const QByteArray& ProjectFileAtTheLimit()
{
    static QByteArray text;
    if (text.isEmpty()) {
        text.reserve(Document::PROJECT_FILE_MAX_BYTES);
        text += "[General]\nVersion=200\nSaveMode=8\nSaveToken=0123456789abcdef\n\n";
        for (int group = 0; text.size() < Document::PROJECT_FILE_MAX_BYTES - 4096; ++group) {
            text += "[Operator" + QByteArray::number(group) + "]\n";
            for (int key = 0; key < 16; ++key)
                text += "Parameter" + QByteArray::number(key) + "=0.123456789\n";
            text += "Name=\"a name, with a comma\"\n\n";
        }
    }
    return text;
}

void BM_ProjectFileMarkAtTheLimit(benchmark::State& state)
{
    const QByteArray& text = ProjectFileAtTheLimit();
    for (auto _ : state) {
        const Document::SIniGeneralValue mark = Document::ReadIniGeneralValue(text, u"SaveToken");
        benchmark::DoNotOptimize(mark.text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_ProjectFileOnePassFloor(benchmark::State& state)
{
    const QByteArray& text = ProjectFileAtTheLimit();
    for (auto _ : state) {
        const auto lines = std::count(text.cbegin(), text.cend(), '\n');
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

} // namespace

BENCHMARK(BM_ProjectFileMarkAtTheLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(1.0);
BENCHMARK(BM_ProjectFileOnePassFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(1.0);
