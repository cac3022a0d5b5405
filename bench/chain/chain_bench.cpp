// A chain of five built operators (tone mappers) on a 24-megapixel picture and at
// preview size (1600 x 1000): the chain's time against the sum of the same
// operators run alone through the compute back end in the same iteration, and the
// time from a changed value of one entry to a finished preview-size picture.

#include "bench_common.h"

#include "chain/post_processing.h"
#include "engine/core/mp_picture.h"
#include "engine/opencl/opencl_manager.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

SPPParameter slider(float v)
{
    SPPParameter p;
    p.eType = eSLIDER;
    p.pfValues[0] = v;
    return p;
}

// Rows 0..4 sliders, 5 masking spline, 6 blend, 7 geometry.
SPPOperator toneMapper(const char* kernel, float radius, float strength)
{
    SPPOperator e;
    e.strKernel = kernel;
    e.uiId = PP_KernelId(e.strKernel);
    for (float v : {radius, strength, 0.3f, 0.3f, 0.6f})
        e.vParameters.append(slider(v));
    SPPParameter spline;
    spline.eType = eSPLINE;
    const float curve[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    std::memcpy(spline.pfValues, curve, sizeof(curve));
    e.vParameters.append(spline);
    SPPParameter blend;
    blend.eType = eCOMBO;
    blend.pfValues[1] = 100.0f;
    e.vParameters.append(blend);
    SPPParameter geo;
    geo.eType = eGEO;
    e.vParameters.append(geo);
    return e;
}

CPostProcessing fiveEntries()
{
    CPostProcessing chain;
    chain.m_vOperators = {toneMapper("MP_calcPixelTMmeanlin", 0.006f, 0.6f),
                          toneMapper("MP_calcPixelTMsigmoid", 0.006f, 0.5f),
                          toneMapper("MP_calcPixelTMmeandiff", 0.004f, 0.4f),
                          toneMapper("MP_calcPixelTMintense", 0.004f, 0.5f),
                          toneMapper("MP_calcPixelTMmeanexp", 0.006f, 0.5f)};
    return chain;
}

// The record an entry's run gets from the chain.
MP_Params entryParams(const SPPOperator& e, int fullW, int fullH, int w, int h)
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.previewscalingfactor = MP_UI_GetScaleFactor(float(fullW), float(fullH), float(w), float(h));
    MP_UI_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.kernel_exponent = MP_UI_GetKernelExponent();
    p.loopstep = MP_UI_GetLoopstep();
    for (int k = 0; k < e.vParameters.size() && k < MP_PARAM_ROWS; ++k)
        std::memcpy(p.p[k], e.vParameters[k].pfValues, sizeof(p.p[k]));
    return p;
}

double msSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Keeps the chain's log lines out of the table.
struct QuietStdout {
    QuietStdout()
    {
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

void chainAgainstAlone(benchmark::State& state, int w, int h)
{
    MP_UI_SetLogOutput(0);
    const std::vector<uint16_t> source = bench::makePicture(w, h);
    const auto* src = reinterpret_cast<const RGB48*>(source.data());
    std::vector<uint16_t> alone(source.size());
    CPostProcessing chain = fiveEntries();
    CPostProcessing idle = fiveEntries(); // the chain's own work: every entry inactive
    for (SPPOperator& e : idle.m_vOperators)
        e.bActive = false;
    double chainMs = 0.0, aloneMs = 0.0, idleMs = 0.0;
    int round = 0;
    auto runChain = [&](CPostProcessing& c, double* total) {
        QuietStdout quiet;
        CPostProcessing::InitBuffer(src, QSize(w, h), QSize(w, h), false);
        const auto t = std::chrono::steady_clock::now();
        c.Process(w, h, false);
        *total += msSince(t);
    };
    // A main run releases the engine's scratch picture before it starts (the
    // operators grow it again on first use); "cold" runs the operators alone from
    // the same state, "warm" with the scratch the previous run left.
    double coldMs = 0.0;
    auto runAlone = [&](bool cold) {
        std::memcpy(alone.data(), source.data(), source.size() * sizeof(uint16_t));
        if (cold)
            MP_UI_FreeTempBuffer();
        const auto t = std::chrono::steady_clock::now();
        for (const SPPOperator& e : chain.m_vOperators) {
            MP_Params p = entryParams(e, w, h, w, h);
            OpenCLManager::getInstance()->executeKernel(e.strKernel.toLatin1().constData(), w, h, alone.data(),
                                                        alone.data(), 6, 6, &p, -1, 0.0f, 0.0f, true, true);
        }
        (cold ? coldMs : aloneMs) += msSince(t);
    };
    for (auto _ : state) {
        // The order alternates so that neither side always meets a warm or a busy machine first.
        if (round++ % 2 == 0) {
            runAlone(false);
            runChain(chain, &chainMs);
        } else {
            runChain(chain, &chainMs);
            runAlone(false);
        }
        if (std::memcmp(alone.data(), CPostProcessing::GetResultBuffer(), alone.size() * sizeof(uint16_t)) != 0)
            state.SkipWithError("the chain's picture differs from the operators run alone");
        runChain(idle, &idleMs);
        runAlone(true);
    }
    const double n = double(state.iterations());
    state.counters["chain_ms"] = chainMs / n;
    state.counters["alone_sum_ms"] = aloneMs / n;
    state.counters["chain_own_ms"] = idleMs / n;
    state.counters["ratio"] = chainMs / aloneMs;
    state.counters["alone_cold_sum_ms"] = coldMs / n;
    state.counters["ratio_cold"] = chainMs / coldMs;
}

void Chain5_24MP(benchmark::State& state) { chainAgainstAlone(state, bench::kWidth, bench::kHeight); }
void Chain5_Preview(benchmark::State& state) { chainAgainstAlone(state, 1600, 1000); }

// One slider of the third entry changes; the series' preview picture goes into
// the preview buffer and the chain runs in preview mode, as a tile or the main
// window's real-time preview does.
void Chain5_ValueChangeToPreview(benchmark::State& state)
{
    MP_UI_SetLogOutput(0);
    const std::vector<uint16_t> preview = bench::makePicture(1600, 1000);
    const auto* src = reinterpret_cast<const RGB48*>(preview.data());
    CPostProcessing chain = fiveEntries();
    int step = 0;
    double worst = 0.0;
    for (auto _ : state) {
        QuietStdout quiet;
        const auto t = std::chrono::steady_clock::now();
        chain.m_vOperators[2].vParameters[1].pfValues[0] = 0.3f + 0.01f * float(step++ % 20);
        CPostProcessing::InitBuffer(src, QSize(1600, 1000), QSize(1600, 1000), true);
        chain.Process(bench::kWidth, bench::kHeight, true);
        const double ms = msSince(t);
        worst = std::max(worst, ms);
    }
    state.counters["worst_ms"] = worst;
    // The floor: the five operators alone on the same picture.
    std::vector<uint16_t> alone(preview);
    const auto t = std::chrono::steady_clock::now();
    for (const SPPOperator& e : chain.m_vOperators) {
        MP_Params p = entryParams(e, bench::kWidth, bench::kHeight, 1600, 1000);
        OpenCLManager::getInstance()->executeKernel(e.strKernel.toLatin1().constData(), 1600, 1000, alone.data(),
                                                    alone.data(), 6, 6, &p, -1, 0.0f, 0.0f, true, true);
    }
    state.counters["floor_alone_ms"] = msSince(t);
}

} // namespace

BENCHMARK(bench::BandedCopy24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(Chain5_24MP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Chain5_Preview)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Chain5_ValueChangeToPreview)->Unit(benchmark::kMillisecond)->Iterations(10);
