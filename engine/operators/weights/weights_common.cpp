// Passes, parameter mapping and window reach of the weight fronts.

#include "engine/operators/weights/weights_internal.h"

#include <cstdlib>
#include <cstring>

MP_WeightAllocFn g_WeightMalloc = &std::malloc;

uint16_t MP_encodeWeight(float w) { return mpw::encode(w); }

namespace mpw {

namespace {
// Every row of a weight map and of its planes depends only on the pictures and
// planes, never on the band it falls in, so the rows go to whichever task is free.
constexpr int kSharedChunk = 4;

mpf::FrameJob frameJob(WeightJob& job)
{
    mpf::FrameJob f;
    f.width = job.width;
    f.height = job.height;
    f.src = job.src;
    f.out = job.dst;
    f.plane = job.plane16; // the frame's luminance plane worker writes here
    f.params = const_cast<MP_Params*>(job.params);
    f.op = &job;
    return f;
}
} // namespace

void runWaves(MP_TaskFunc task, WeightJob& job)
{
    mpf::FrameJob f = frameJob(job);
    mpf::PassOptions options;
    options.progressEvery = 0; // the weight fronts report no progress
    options.sharedChunk = kSharedChunk;
    mpf::runRowPass(task, f, options);
}

void runPlane(MP_TaskFunc task, WeightJob& job, mpf::Ending ending)
{
    mpf::FrameJob f = frameJob(job);
    mpf::runPrePass(task, f, kSharedChunk, ending);
}

void runTable(MP_TaskFunc task, WeightJob& job)
{
    mpf::FrameJob f = frameJob(job);
    mpf::runTablePass(task, f);
}

MP_Result runSeparated(int width, int height, const uint16_t* src, uint16_t* dst,
                       const std::function<MP_Result(uint16_t*)>& run)
{
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const auto* s0 = reinterpret_cast<const uint8_t*>(src);
    const auto* d0 = reinterpret_cast<const uint8_t*>(dst);
    const bool overlap = d0 < s0 + pixels * 6 && s0 < d0 + pixels * 2;
    if (!overlap)
        return run(dst);
    auto* own = static_cast<uint16_t*>(g_WeightMalloc(pixels * sizeof(uint16_t)));
    if (!own)
        return MP_OUTOFMEMORY;
    const MP_Result r = run(own);
    if (r == MP_SUCCESS)
        std::memcpy(dst, own, pixels * sizeof(uint16_t));
    std::free(own);
    return r;
}

void runColumns(MP_TaskFunc task, WeightJob& job, mpf::Ending ending)
{
    mpf::FrameJob f = frameJob(job);
    mpf::runTablePass(task, f, job.width, ending);
}

void readRows(const MP_Params& p, WeightJob& job)
{
    const float w2 = 2.0f * p.p[2][0];
    job.W = (w2 * w2) * w2;
    job.D = p.p[3][0];
    job.E = p.p[5][0];
    job.P = (1.0f - p.p[1][0]) * 1.99f + 0.001f;
}

mpf::Reach windowReach(MP_Params* params)
{
    const mpf::Reach reach = mpf::reach(params->p[0][0], 50.0f, *params);
    // The superquadric half-widths are odd, so a window row can reach one column
    // past the radius; fill them for the rows this run reads, whatever an earlier
    // run left in the record.
    MP_calcKernelWidths(reach.radius, params);
    // The radial weight table ends at 500 columns from the centre.
    for (int dy = -reach.radius; dy <= reach.radius; ++dy) {
        int16_t& half = params->lx[MP_KERNEL_WIDTH_CENTRE + dy];
        if (half > 500)
            half = 500;
    }
    return reach;
}

} // namespace mpw

float MP_calcFocusThreshold(float base, float exponent, float radius, int width, int height)
{
    const float mp = static_cast<float>(static_cast<double>(width) * static_cast<double>(height)) / 1000000.0f;
    if (mp > 1.0f)
        base = base / std::pow(mp, exponent);
    return base * ((0.75f - radius) * (radius > 0.75f ? 1.8f : 3.5f) + 1.0f);
}
