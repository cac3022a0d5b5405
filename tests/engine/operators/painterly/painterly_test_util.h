#pragma once
// Helpers of the chained-look tests: a reference chain that runs the chained
// operators by kernel name on its own copy of the record, and a progress recorder.

#include "tests/engine/operators/color/color_test_util.h"

#include "engine/core/mp_progress.h"
#include "engine/operators/painterly/mp_painterly.h"

#include <functional>
#include <vector>

namespace pttest {

using namespace colortest;

constexpr int kSeed = 0x2468ACE;
inline const float kXs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
inline void curve(MP_Params& p, int row, std::initializer_list<float> ys)
{
    int i = 0;
    for (float y : ys) {
        p.p[row][2 * i] = kXs[i];
        p.p[row][2 * i + 1] = y;
        ++i;
    }
}
inline void clearRow(MP_Params& p, int row) { std::memset(p.p[row], 0, sizeof(p.p[row])); }
inline void plain(MP_Params& p, int row) { setCombo(p, row, 0.0f, 100.0f); }

// The chain written out: each step gets the record's rows from 'rows', the first
// step reads the source, every later one the chain's picture in place.
struct Chain {
    int w, h;
    const Picture& src;
    MP_Params rec;
    Picture pic;
    bool started = false;
    // Grain draws from the engine generator's running state: every chain and every
    // look starts from the same one.
    Chain(int w_, int h_, const Picture& s, const MP_Params& caller) : w(w_), h(h_), src(s), rec(caller), pic(s.size())
    {
        MP_UI_SetRandomSeed(kSeed);
    }
    void step(const char* name, const std::function<void(MP_Params&)>& rows, float widths = -1.0f)
    {
        rows(rec);
        if (widths >= 0.0f)
            MP_calcKernelWidths(static_cast<int>(rec.previewscalingfactor * (widths * 500.0f) * rec.unit_kernel_multiplier),
                                &rec);
        const uint16_t* in = started ? pic.data() : src.data();
        EXPECT_EQ(MP_calcKernelCPU(name, w, h, in, pic.data(), 6, 6, &rec, -1, 0.0f, 1.0f), MP_SUCCESS) << name;
        started = true;
    }
};

// Records every progress report of stage 7 while alive.
struct ProgressLog {
    static std::vector<float>& values()
    {
        static std::vector<float> v;
        return v;
    }
    static void sink(int stage, float f)
    {
        if (stage == 7)
            values().push_back(f);
    }
    MP_ProgressSink old;
    ProgressLog() : old(MP_GetProgressSink())
    {
        values().clear();
        MP_SetProgressSink(&sink);
    }
    ~ProgressLog() { MP_SetProgressSink(old); }
};

// An allocator that refuses every block while alive.
struct NoMemory {
    MP_PainterlyAllocFn old = g_PainterlyMalloc;
    NoMemory() { g_PainterlyMalloc = [](size_t) -> void* { return nullptr; }; }
    ~NoMemory() { g_PainterlyMalloc = old; }
};

inline Picture runLook(const char* name, int w, int h, const Picture& src, MP_Params p, MP_Result expect = MP_SUCCESS)
{
    Picture out(src.size(), 0xBEEF);
    MP_UI_SetRandomSeed(kSeed);
    EXPECT_EQ(MP_calcKernelCPU(name, w, h, src.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f), expect) << name;
    return out;
}

} // namespace pttest
