/*
 * Registers itself as the kernel executor on construction and sets it to null on destruction,
 * without bringing back an earlier executor. While it is installed, each kernel call appends one
 * entry to runs in call order, and names() and count() read that list. Clear runs before a step
 * whose calls are to be counted alone.
 */
#pragma once
// A kernel executor that records every run (name, size, record, progress) and leaves
// the picture alone.

#include "document/services.h"
#include "engine/core/mp_engine.h"

#include <cstring>
#include <string>
#include <vector>

struct KernelRun {
    std::string name;
    int width = 0, height = 0;
    MP_Params params{};
    int stage = 0;
    float offset = 0.0f, span = 0.0f;
    int panorama = 0; // the engine's panorama mode during the run
};

class RecordingExecutor : public Document::IKernelExecutor {
public:
    RecordingExecutor() { Document::SetKernelExecutor(this); }
    ~RecordingExecutor() override { Document::SetKernelExecutor(nullptr); }
    int executeKernel(const char* kernel, int width, int height, const RGB48*, RGB48*, int, int, MP_Params* params,
                      int stage, float offset, float span, bool, bool) override
    {
        KernelRun r;
        r.name = kernel;
        r.width = width;
        r.height = height;
        // A call without parameters keeps the zeroed block; otherwise the values are copied, so
        // the record outlives the caller's block.
        if (params)
            std::memcpy(&r.params, params, sizeof(MP_Params));
        r.stage = stage;
        r.offset = offset;
        r.span = span;
        r.panorama = MP_UI_GetPanoramaMode();
        runs.push_back(r);
        return 0;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const KernelRun& r : runs)
            out.push_back(r.name);
        return out;
    }
    int count(const std::string& name) const
    {
        int n = 0;
        for (const KernelRun& r : runs)
            n += r.name == name;
        return n;
    }
    std::vector<KernelRun> runs;
};
