// The sampling window and the table fills of the light operators.

#include "engine/operators/light/light_internal.h"

#include <cmath>

namespace mplight {

LightAllocFn g_LightMalloc = &std::malloc;

void setupWindow(Window& w, const MP_Params& params, const mpf::Reach& reach, int width, int height)
{
    w.width = width;
    w.height = height;
    w.v = std::clamp(reach.radius, 1, kMaxRadius);
    w.step = std::max(1, reach.step);
    w.pano = MP_UI_GetPanoramaMode() != 0;
    // Half widths come from the caller (outside data when a preset supplies the
    // record): bounded to the weight table so no read leaves it.
    w.widest = 0;
    for (int dy = -w.v; dy <= w.v; ++dy) {
        const int h = std::clamp(static_cast<int>(params.lx[kMaxRadius + dy]), 0, kMaxHalf);
        w.half[kMaxRadius + dy] = static_cast<int16_t>(h);
        w.widest = std::max(w.widest, h);
    }
}

void fillWindowWeights(Window& w, float scale)
{
    w.scale = scale;
    // The square out to the widest row: the rows of the window can be wider than v.
    mpf::fillRadialWeights(std::min(std::max(w.v, w.widest), kMaxRadius), scale);
}

namespace {
struct CurveSpec {
    float* table;
    Curve curve;
    float a;
};

void curveRows(TaskFuncParams t)
{
    const CurveSpec& c = *static_cast<const CurveSpec*>(mpf::jobOf(t).op);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    const double a = c.a;
    const double ln2a = std::pow(std::log(2.0), a);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const float x = static_cast<float>(i) * kInv65535;
        switch (c.curve) {
        case Curve::Reciprocal: c.table[i] = 1.0f / (x + c.a); break;
        case Curve::Power: c.table[i] = static_cast<float>(std::pow(static_cast<double>(x), a)); break;
        case Curve::SelfPower:
            c.table[i] = static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(4.0f * x + 1.0f)));
            break;
        case Curve::LogPower:
            c.table[i] = static_cast<float>(std::pow(std::log(1.0 + static_cast<double>(x)), a) / ln2a);
            break;
        }
    }
}
} // namespace

void fillCurve(float* table, Curve curve, float a)
{
    MP_EngineLock lock;
    CurveSpec front{table, curve, a};
    mpf::FrameJob job;
    job.op = &front;
    mpf::runTablePass(curveRows, job);
}

} // namespace mplight
