#pragma once
// HDR operators of the tests: the fusion rows record when each band runs, the box blur
// checks that no engine step runs beside it, the codec is a visible reversible change,
// the threshold-bitmap match and the job estimate are set by the test.

#include "document/services.h"
#include "tests/support/sanitizer_pace.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

inline std::atomic<bool> g_engineStepRunning{false};

class FakeHdr : public Document::IHdrOperators {
public:
    FakeHdr() { Document::SetHdrOperators(this); }
    ~FakeHdr() override { Document::SetHdrOperators(nullptr); }

    int alignScroll(void*, const RGB48*, RGB48*, int, int, float precision, float radius, float* b, float* a, int*,
                    int*, int*, int*, const unsigned char*) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            scrolls.push_back({precision, radius});
        }
        *b = 0.5f;
        *a = 0.9f;
        return MP_NOIMPROVEMENT;
    }
    int alignDetail(void*, const RGB48*, RGB48*, int, int, int, float, float, int, float, float*, float*,
                    const unsigned char*) override { return 0; }
    int alignMikro(void*, const RGB48*, RGB48*, int, int, int, float*, float*, const unsigned char*) override
    {
        return 0;
    }
    int alignRotate(int, void*, const RGB48*, RGB48*, int, int, int, float, float, float, float*, float*, int*,
                    int*, int*, int*, const unsigned char*) override { return MP_NOINFORMATION; }
    int alignZoom(int, void*, const RGB48*, RGB48*, int, int, int, float, float, float, float*, float*, int* l,
                  int*, int*, int*, const unsigned char*) override
    {
        *l = 3;
        return MP_SUCCESS;
    }
    int linBlurHorVer(int, int, const uint16_t*, uint16_t*, MP_Params*) override { return 0; }
    int boxBlur16s(int, int, int16_t* source, int16_t*, MP_Params* params, bool) override
    {
        if (params) {
            std::lock_guard<std::mutex> lock(mutex);
            blurRadii.push_back(params->p[0][0]);
        }
        if (g_engineStepRunning)
            overlaps++;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (g_engineStepRunning)
            overlaps++;
        source[0] = 1;
        return 0;
    }
    int deGhostWeightMap(int, int, int, int, const RGB48*, const unsigned char*, int16_t*, int16_t*,
                         float strength) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        deghostStrengths.push_back(strength);
        return deghostResult;
    }
    int adjustExposureToLuminance(int, int, int, int, float from, float to, RGB48*, RGB48*, RGB48*, RGB48*) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        adjusts.push_back({from, to});
        return 0;
    }
    void smoothWeightBrush(int, int, float, float, int16_t*, float) override {}
    void paintWeightBrush(int, int, float, float, int16_t*, float, float) override { painted = true; }
    void resizeWeightMap(float, float, float, float, float, float, float, float, float, const int16_t*,
                         int16_t*) override {}
    void weightedFusionRows(void*, int first, int) override
    {
        const int start = ++clock;
        const int now = ++running;
        ++started;
        int seen = maxRunning.load();
        while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
        }
        if (wave > 0) {
            // Waits until wave bands once ran at once (or the last band started),
            // however late a loaded machine starts their threads; a pool that never
            // runs them side by side gives up after a while.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (maxRunning.load() < wave && started.load() < bands && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            // Long enough for the wave's other thread to start, also in a slow build.
            std::this_thread::sleep_for(std::chrono::milliseconds(tk_tests::Paced(20)));
        }
        --running;
        const int end = ++clock;
        std::lock_guard<std::mutex> lock(mutex);
        starts[first] = start;
        ends[first] = end;
    }
    void weightCombineRows(void*, int, int, int) override {}
    void luminanceMapRows(void*, int, int) override {}
    int encodeExposureBuffer(uint16_t* pixels, int w, int h, int) override
    {
        if (failCodec)
            return MP_OUTOFMEMORY;
        for (int i = 0; i < w * h * 3; ++i)
            pixels[i] ^= 0x00FF;
        return 0;
    }
    int decodeExposureBuffer(uint16_t* pixels, int w, int h, int mode) override
    {
        return encodeExposureBuffer(pixels, w, h, mode);
    }
    bool failCodec = false;
    void createMTB(const RGB48*, unsigned char*, int, int) override {}
    void smoothMTB(int, int, int, unsigned char*, unsigned char*) override {}
    float matchMTBSampled(const unsigned char*, const unsigned char*, int, int) override { return match; }
    void createDeGhostMTB(const RGB48*, unsigned char*, int, int, bool) override {}
    float compareMTB(const unsigned char*, unsigned char*, unsigned char*, const RGB48*, int, int) override
    {
        return match;
    }
    int maxParallelJobs(int, int, int) override { return jobs; }

    float match = 1.0f;
    int jobs = 1;
    // With wave set, a fusion band runs until wave bands have run at once or the last
    // of all bands has started, instead of for a fixed time.
    int wave = 0, bands = 0;

    std::atomic<int> clock{0}, running{0}, started{0}, maxRunning{0}, overlaps{0};
    std::atomic<bool> painted{false};
    int deghostResult = 0;
    std::vector<std::pair<float, float>> scrolls, adjusts;
    std::vector<float> blurRadii, deghostStrengths;
    std::mutex mutex;
    std::map<int, int> starts, ends;
};

