// The registered dock, main window, stencil paint and kernel executor of the chain.

#include "chain/chain_host.h"

#include "document/engine_services.h"
#include "document/services.h"
#include "engine/operators/paint/mp_stencil.h"

#include <atomic>
#include <cmath>

namespace Chain {

namespace {
// The engine's stencil paint unless something else is registered.
void EngineStencilPaint(int count, const float* targetX, const float* targetY, const float* radius,
                        const float* sourceX, const float* sourceY, int width, int height, const RGB48* source,
                        RGB48* destination)
{
    // The engine function takes the destination before the source, the reverse of StencilPaintFn,
    // so the last two arguments change places here.
    MP_StencilPaint(count, targetX, targetY, radius, sourceX, sourceY, width, height, destination, source);
}

// Each pointer can be set and read from different threads, but nothing here owns the objects:
// whoever registers one must register null before destroying it.
std::atomic<IPostProcessingDock*> g_dock{nullptr};
std::atomic<IChainHost*> g_host{nullptr};
std::atomic<StencilPaintFn> g_stencil{&EngineStencilPaint};
std::atomic<Document::IKernelExecutor*> g_executor{nullptr};
} // namespace

void SetPostProcessingDock(IPostProcessingDock* dock) { g_dock = dock; }
IPostProcessingDock* PostProcessingDock() { return g_dock; }
void SetChainHost(IChainHost* host) { g_host = host; }
IChainHost* ChainHost() { return g_host; }
// Null brings the engine's paint back, so StencilPaint() never returns null.
void SetStencilPaint(StencilPaintFn paint) { g_stencil = paint ? paint : &EngineStencilPaint; }
StencilPaintFn StencilPaint() { return g_stencil; }
void SetKernelExecutor(Document::IKernelExecutor* executor) { g_executor = executor; }

Document::IKernelExecutor* KernelExecutor()
{
    // Read once, so the test and the returned value agree even if another executor is registered
    // in between.
    Document::IKernelExecutor* e = g_executor;
    return e ? e : Document::EngineKernelExecutor();
}

void SaturateToneColor(float r, float g, float b, float saturation, float* outR, float* outG, float* outB)
{
    // At saturation 0.99 the exponent is 1 and (0.6, 0.8, 0) comes out unchanged; smaller values
    // pull the channels together.
    const float e = saturation + 0.01f;
    const float pr = std::pow(r, e), pg = std::pow(g, e), pb = std::pow(b, e);
    float length = std::sqrt(pr * pr + pg * pg + pb * pb);
    // Black has length 0; the floor avoids dividing by it and returns black.
    if (length < 0.001f)
        length = 0.001f;
    if (outR)
        *outR = pr / length;
    if (outG)
        *outG = pg / length;
    if (outB)
        *outB = pb / length;
}

} // namespace Chain
