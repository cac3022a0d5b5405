// The common front of the tone mappers and their lookup tables.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_spline.h"
#include "engine/operators/mp_color_contrast.h"
#include "engine/operators/tonemap/tonemap_window.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Prepares and launches a tone-mapping run, and builds the lookup tables its window workers read.
// runFront turns the parameter rows into a Job, obtains buffers, fills the kernel and lookup
// tables, then starts the row workers chosen by the Mapper. Each table function sends a band
// worker over the entries by way of a FrameJob that carries its parameters. The tables are global,
// so they are filled under the engine lock and before the row pass that reads them.
float MP_TMToneCompressionTable[65536];
// Keeps its earlier contents when edge protection is off; the window worker then does not read it.
float MP_TMEdgeProtectTable[65536];
// Used for the per-pixel weights, which runFront gives to std::free, so a replacement must be
// compatible with that.
MP_ToneMapAllocFn g_ToneMapMalloc = &std::malloc;

// ---------------------------------------------------------------- shared steps
void MP_calcTMLuminancePlane(int width, int height, const uint16_t* source, uint16_t* plane,
                             const uint16_t* weights, MP_Params* params)
{
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.plane = plane;
    // Null when the run has no per-pixel weights.
    job.lumWeights = weights;
    job.params = params;
    mpf::fillLuminancePlane(job);
}

void MP_calcTMKernelWeights(int radius, float scale) { mpf::fillRadialWeights(radius, scale); }

namespace {
inline int begin(const TaskFuncParams& t) { return static_cast<int>(t.w[MP_TW_BEGIN]); }
inline int end(const TaskFuncParams& t) { return static_cast<int>(t.w[MP_TW_END]); }

// The window workers look up 1 / (difference + 0.001) by absolute luminance difference, so similar
// samples weigh most: entry 0 is 1000 and entry 65535 about 0.999. The 0.001 prevents a division
// by zero.
void inverseEntries(int b, int e)
{
    for (int i = b; i < e; ++i)
        MP_SharedTable[i] = static_cast<float>(1.0 / (i * (1.0 / 65535.0) + 0.001));
}
void rootEntries(int b, int e)
{
    for (int i = b; i < e; ++i)
        MP_GradationTable[i] = static_cast<float>(std::sqrt(i * (1.0 / 65535.0)));
}
// The table is the final mix by pixel luminance in the window worker: 1 takes the mapped pixel, 0
// the original.
void splineEntries(const MP_Params& params, int b, int e)
{
    float xs[6], ys[6];
    MP_getSplineRow(params, 5, xs, ys);
    MP_calcSplineTable(b, e, MP_SharedTable2, xs, ys);
}

void runTable(MP_TaskFunc fn, MP_Params* params, float value)
{
    // runFront gets here with its own MP_EngineLock already held, so the lock has to allow nesting
    // on one thread.
    MP_EngineLock lock;
    mpf::FrameJob job;
    job.params = params;
    job.value = value;
    mpf::runTablePass(fn, job);
}
} // namespace

void MP_calcTMInverseLUTRows(TaskFuncParams t) { inverseEntries(begin(t), end(t)); }

void MP_calcTMSplineLUTRows(TaskFuncParams t) { splineEntries(*mpf::jobOf(t).params, begin(t), end(t)); }

void MP_calcTMLUTRows(TaskFuncParams t)
{
    inverseEntries(begin(t), end(t));
    rootEntries(begin(t), end(t));
    splineEntries(*mpf::jobOf(t).params, begin(t), end(t));
}

// Fills the three common tables for the band first, then adds 1 / log2^p, with p = strength *
// 0.999. The same 0.999 is applied in runFront for logFactor, so the two must change together.
void MP_calcTMmeanlogLUTRows(TaskFuncParams t)
{
    MP_calcTMLUTRows(t);
    const float p = mpf::jobOf(t).value * 0.999f;
    for (int i = begin(t); i < end(t); ++i) {
        const float power = static_cast<float>(std::pow(static_cast<double>(g_Log2Table[i]), static_cast<double>(p)));
        MP_SharedTable3[i] = 1.0f / power;
    }
}

void MP_calcTMtonecompressionLUTRows(TaskFuncParams t)
{
    const double q = mpf::jobOf(t).value;
    for (int i = begin(t); i < end(t); ++i)
        MP_TMToneCompressionTable[i] = static_cast<float>(std::pow(i / 65535.0, q));
}

void MP_calcTMedgeprotectLUTRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const double e = j.value;
    const double m = j.scale;
    for (int i = begin(t); i < end(t); ++i)
        MP_TMEdgeProtectTable[i] = static_cast<float>(1.0 - m * std::pow(i / 65535.0, e));
}

void MP_calcTMInverseLUT() { runTable(MP_calcTMInverseLUTRows, nullptr, 0.0f); }
void MP_calcTMSplineLUT(MP_Params* params) { runTable(MP_calcTMSplineLUTRows, params, 0.0f); }
void MP_calcTMLUT(MP_Params* params) { runTable(MP_calcTMLUTRows, params, 0.0f); }
void MP_calcTMmeanlogLUT(MP_Params* params, float strength) { runTable(MP_calcTMmeanlogLUTRows, params, strength); }

void MP_calcTMtonecompressionLUT(float lightCompression)
{
    // The exponent is 1.001 for a compression of 0 and 2 for 1; in the latter case a mid-grey of
    // 0.5 gets the entry 0.25.
    const float q = lightCompression * 0.999f + 1.0f + 0.001f;
    runTable(MP_calcTMtonecompressionLUTRows, nullptr, q);
}

void MP_calcTMedgeprotectLUT(float exponent, float multiplier)
{
    // A NaN multiplier also fails this test. runFront derives job.edge from the same threshold, so
    // a table skipped here is not used.
    if (!(multiplier >= 0.001f))
        return;
    MP_EngineLock lock;
    mpf::FrameJob job;
    job.value = exponent;
    job.scale = multiplier;
    mpf::runTablePass(MP_calcTMedgeprotectLUTRows, job);
}

// ---------------------------------------------------------------- the common front
namespace mptm {

MP_Result runFront(const Mapper& m, int width, int height, const uint16_t* src, uint16_t* dst, int dstBpp,
                   MP_Params* params)
{
    MP_EngineLock lock;
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const auto& p = params->p;
    Job job;
    job.width = width;
    job.height = height;
    // With the Mapper defaults a setting of 0.5 gives 0.501, so a setting of 0 still leaves a
    // small positive strength.
    job.strength = p[1][0] * m.strengthMul + m.strengthAdd;
    job.light = p[2][0];
    job.macro = p[3][0];
    job.micro = p[4][0];

    const mpf::Reach reach = mpf::reach(p[0][0], 500.0f, *params);
    job.radius = reach.radius;
    job.step = reach.step;
    const int r = reach.radius;
    const float rf = static_cast<float>(r);
    // For r = 10 the Gaussian form gives 327.675 and the other 0.01.
    const float scale = m.gaussian ? 65535.0f / (2.0f * rf * rf) : 1.0f / (rf * rf);

    if (MP_calcGeometryPrepare(width, height, 7, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;

    // Buffers first: when one cannot be had nothing has been written.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const bool perPixel = MP_UI_GetLuminancePerPixel() > 0;
    // Six bytes a pixel hold a whole 16-bit colour picture, two a luminance plane. This buffer is
    // not freed here, unlike weights.
    void* scratch = MP_UI_GetTempBuffer(static_cast<uint64_t>(pixels) * (m.scratchOutput ? 6u : 2u));
    if (!scratch)
        return MP_OUTOFMEMORY;
    uint16_t* weights = nullptr;
    if (perPixel) {
        weights = static_cast<uint16_t*>(g_ToneMapMalloc(pixels * 6));
        if (!weights)
            return MP_OUTOFMEMORY;
        MP_calcColorContrastPrePass(p[0][0], src, weights, width, height, 6, 6); // unsmoothed weights still serve
    }
    uint16_t* plane = nullptr;
    // Mappers with scratch output get no plane, so their sums type must be a colour one (kColour),
    // for which the window worker computes luminance from src. The plane needs the weights, hence
    // its place after the pre-pass.
    if (!m.scratchOutput) {
        plane = static_cast<uint16_t*>(scratch);
        MP_calcTMLuminancePlane(width, height, src, plane, weights, params);
    }

    // The window reads lx for every row offset -r..r: fill it for this run's radius,
    // and the kernel table out to the widest half-width read (lx is made odd, so it
    // can be r + 1), so no weight comes from an earlier run.
    MP_calcKernelWidths(r, params);
    int widest = r;
    for (int ky = -r; ky <= r; ++ky)
        widest = params->lx[500 + ky] > widest ? params->lx[500 + ky] : widest;
    // Row and column offsets are centred on index 500 in the tables, so 500 is the furthest reach.
    widest = widest > 500 ? 500 : widest;
    for (int ky = -r; ky <= r; ++ky) {
        const int L = params->lx[500 + ky];
        // Negative widths become 0, which still samples the centre column. With r = 10 and a
        // widest lx of 11, an entry of 11 is kept.
        job.half[500 + ky] = static_cast<int16_t>(L < 0 ? 0 : (L > widest ? widest : L));
    }
    MP_calcTMKernelWeights(widest, scale);

    switch (m.tables) {
    case Tables::InverseThenSpline:
        MP_calcTMInverseLUT();
        MP_calcTMSplineLUT(params);
        break;
    case Tables::MeanLog: {
        MP_calcTMmeanlogLUT(params, job.strength);
        const float pw = job.strength * 0.999f;
        job.logFactor = powf(g_Log2Table[MP_TMIndex(pw)], pw);
        break;
    }
    case Tables::Common:
        MP_calcTMLUT(params);
        break;
    }
    MP_calcTMtonecompressionLUT(job.light);
    MP_calcTMedgeprotectLUT(params->tmedgeprotectexp, params->tmedgeprotectmul);

    job.edge = params->tmedgeprotectmul >= 0.001f;
    job.perPixel = perPixel;
    job.panorama = MP_UI_GetPanoramaMode() != 0;
    job.lum = {params->lumr, params->lumg, params->lumb};
    job.layer = mpf::readLayer(*params, 6, 7);
    job.src = src;
    // Colour mappers read neighbours from src while other rows are being written; the scratch
    // picture keeps those colours unchanged even if dst is the same buffer.
    job.out = m.scratchOutput ? static_cast<uint16_t*>(scratch) : dst;
    job.plane = plane;
    job.weights = weights;
    job.params = params;

    mpf::FrameJob frame;
    frame.width = width;
    frame.height = height;
    frame.src = src;
    frame.base = src;
    frame.out = job.out;
    frame.plane = plane;
    frame.lumWeights = weights;
    frame.radius = r;
    frame.scale = scale;
    frame.value = job.light;
    frame.layer = job.layer;
    frame.params = params;
    // Carries the Job to the row workers, which get it back through jobOf; it must outlive the
    // pass.
    frame.op = &job;
    mpf::runRowPass(job.layer.layered() ? m.layered : m.plain, frame);

    // Read once, so that the copy and the returned result agree. After a stop a scratch run leaves
    // dst untouched, whereas a direct run may already have written rows.
    const bool stopped = MP_UI_GetAbort() != 0;
    if (m.scratchOutput && !stopped)
        mpf::copyPicture(dst, scratch, width, height, dstBpp > 0 && dstBpp <= 6 ? dstBpp : 6);
    std::free(weights);
    return stopped ? MP_RUN_STOPPED : MP_SUCCESS;
}

} // namespace mptm
