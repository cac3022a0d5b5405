/*
 * Keeps the engine's callback hooks and one progress value in atomics, so threads can set, call
 * and read them without a lock.
 */
#include "engine/core/mp_progress.h"
#include "engine/core/mp_engine.h"

#include <atomic>

namespace {
std::atomic<MP_ProgressSink> g_sink{nullptr};
std::atomic<float> g_progress{0.0f};
std::atomic<MP_Heartbeat> g_heartbeat{nullptr};
std::atomic<MP_EndCheck> g_endCheck{nullptr};
} // namespace

void MP_SetHeartbeat(MP_Heartbeat heartbeat) { g_heartbeat.store(heartbeat); }

bool MP_Beat()
{
    // One load into a local, so the null test and the call use the same pointer even if another
    // thread replaces it.
    const MP_Heartbeat beat = g_heartbeat.load(std::memory_order_relaxed);
    return beat && beat();
}

void MP_SetEndCheck(MP_EndCheck check) { g_endCheck.store(check); }

void MP_EndIfAsked()
{
    if (const MP_EndCheck check = g_endCheck.load(std::memory_order_relaxed))
        check();
}

void MP_SetProgressSink(MP_ProgressSink sink) { g_sink.store(sink); }
MP_ProgressSink MP_GetProgressSink() { return g_sink.load(); }

void MP_ProgressReport(int stage, float fraction)
{
    // A negative stage skips the sink but still raises the stored progress.
    if (stage >= 0) {
        if (MP_ProgressSink sink = g_sink.load())
            sink(stage, fraction);
    }
    MP_UI_SetProgress(fraction);
}

// The progress value only grows between resets. Reports may come from several
// threads; the compare-exchange keeps the maximum rule without a lock.
void MP_UI_SetProgress(float x)
{
    if (!(x >= 0.0f))
        x = 0.0f; // also catches NaN
    if (x > 1.0f)
        x = 1.0f;
    float cur = g_progress.load();
    // A failed exchange reloads cur: with x 0.5, if another thread stores 0.7 first, the loop ends
    // and 0.7 stays.
    while (x > cur && !g_progress.compare_exchange_weak(cur, x)) {
    }
}

float MP_UI_GetProgress()
{
    const float v = g_progress.load();
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void MP_UI_ResetProgress() { g_progress.store(0.0f); }
