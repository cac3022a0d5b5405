// The chained-look runner: private record and picture, steps, final blend.

#include "engine/operators/painterly/composite.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/core/picture_memory.h"
#include "engine/operators/mp_frame.h"


#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

MP_PainterlyAllocFn g_PainterlyMalloc = &std::malloc;

namespace ptc {

StepWatch g_StepWatch = nullptr;

namespace {
// How many looks are running, one inside the other (a style's brightness step is a
// look itself); only one engine step runs at a time.
int g_depth = 0;
} // namespace

const float kFlatMask[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
const float kMidtoneMask[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
const float kHighlightMask[6] = {0.0f, 0.1f, 0.25f, 0.65f, 1.0f, 0.0f};
const float kShadowMask[6] = {0.0f, 1.0f, 0.35f, 0.1f, 0.05f, 0.0f};
const float kGlowMask[6] = {0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f};

uint16_t* allocPicture(int width, int height)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    auto* p = static_cast<uint16_t*>(g_PainterlyMalloc(bytes));
    mp_picture_memory::preferHugePages(p, bytes);
    return p;
}

void freePicture(void* p) { std::free(p); }

Composite::Composite(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,
                     MP_Params* caller, int comboRow, int geometryRow)
    : width_(width), height_(height), src_(source), dst_(destination), srcBpp_(srcBpp), dstBpp_(dstBpp),
      caller_(caller), comboRow_(comboRow), geometryRow_(geometryRow)
{
}

Composite::~Composite()
{
    if (counted_)
        --g_depth;
    freePicture(pic_);
}

void Composite::watch(Front front) const
{
    if (g_StepWatch && g_depth == 1)
        g_StepWatch(front, priv_);
}

bool Composite::begin()
{
    pic_ = allocPicture(width_, height_);
    if (!pic_)
        return false;
    ++g_depth;
    counted_ = true;
    std::memcpy(&priv_, caller_, sizeof(MP_Params));
    // The final pass's choice, made from the caller's rows as the geometry
    // preparation will find them (the steps never write the caller's record).
    const int needed = priv_.geometry_needed;
    priv_.geometry_needed = MP_calcGeometryNeeded(priv_, geometryRow_);
    blend_ = mpf::readLayer(priv_, comboRow_, geometryRow_).layered();
    priv_.geometry_needed = needed;
    work_ = blend_ ? pic_ : dst_;
    return true;
}

void Composite::splitProgress(int n)
{
    if (n <= 0)
        return;
    g_ProgressSpan = g_ProgressSpan / static_cast<float>(n);
    share_ = g_ProgressSpan;
}

void Composite::curve(int row, const float ys[6])
{
    static const float kX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        priv_.p[row][2 * i] = kX[i];
        priv_.p[row][2 * i + 1] = ys[i];
    }
}

void Composite::combo(int row, float mode, float opacity)
{
    priv_.p[row][0] = mode;
    priv_.p[row][1] = opacity;
}

void Composite::cleared(int row) { std::memset(priv_.p[row], 0, sizeof(priv_.p[row])); }

void Composite::colour(int row, float r, float g, float b)
{
    priv_.p[row][2] = r;
    priv_.p[row][3] = g;
    priv_.p[row][4] = b;
}

void Composite::ownColour(int row, int ownRow)
{
    colour(row, caller_->p[ownRow][2], caller_->p[ownRow][3], caller_->p[ownRow][4]);
}

void Composite::ownPosition(int row, int ownRow)
{
    priv_.p[row][0] = caller_->p[ownRow][0];
    priv_.p[row][1] = caller_->p[ownRow][1];
}

void Composite::clearRows(int count)
{
    for (int r = 0; r < count; ++r)
        cleared(r);
}

void Composite::step(Front front, float widthsRadius)
{
    if (widthsRadius >= 0.0f) {
        const float r = widthsRadius * 500.0f * priv_.previewscalingfactor * priv_.unit_kernel_multiplier;
        MP_calcKernelWidths(std::isfinite(r) && r < 1.0e6f ? static_cast<int>(r) : 0, &priv_);
    }
    const uint16_t* in = started_ ? work_ : src_;
    watch(front);
    const MP_Result result = front(width_, height_, in, work_, srcBpp_, dstBpp_, &priv_);
    if (!started_ && result != MP_SUCCESS) {
        // A first step that wrote nothing must not leave unset memory to be blended
        // over the source: the look then starts from the source itself.
        mpf::copyPicture(work_, src_, width_, height_, 6);
    }
    started_ = true;
    advance();
}

void Composite::advance()
{
    if (share_ > 0.0f)
        g_ProgressOffset += share_;
}

MP_Result Composite::finish()
{
    MP_EngineLock lock;
    const MP_Result prepared = MP_calcGeometryPrepare(width_, height_, geometryRow_, caller_);
    // No step ran: the look is the source itself.
    const uint16_t* effect = started_ ? pic_ : src_;
    if (!blend_) {
        // The steps wrote the destination; the blend's geometry tables are not needed.
        if (!started_)
            mpf::copyPicture(dst_, src_, width_, height_, 6);
        return MP_SUCCESS;
    }
    if (prepared != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    mpf::FrameJob blend;
    blend.width = width_;
    blend.height = height_;
    blend.src = src_;
    blend.base = src_;
    blend.effect = effect;
    blend.out = dst_;
    blend.params = caller_;
    blend.layer = mpf::readLayer(*caller_, comboRow_, geometryRow_);
    mpf::PassOptions quiet;
    quiet.progressEvery = 0;
    mpf::runFinalBlend(blend, false, quiet);
    return MP_SUCCESS;
}

} // namespace ptc
