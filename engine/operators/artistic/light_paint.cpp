// Light painting: the edges of the picture, summed over progressively blurred
// copies of themselves, glow on top of the photograph.

#include "engine/core/mp_picture.h"
#include "engine/operators/artistic/artistic_fronts.h"
#include "engine/operators/artistic/artistic_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Makes the edges of a picture glow by adding up ever softer copies of them. The edge pass writes
// coloured edges to B; a loop then adds B to A with a falling weight and blurs B in place for the
// next round. The final pass mixes A with the source and stores the result in A, which is copied
// to destination at the very end. All passes reach this job through the op pointer of the frame
// job, so it must outlive them and may change only between passes.
struct LightPaintJob {
    const uint16_t* src = nullptr;
    uint16_t* A = nullptr; // accumulated light, then the result
    uint16_t* B = nullptr; // the edge picture and its blurred copies
    int width = 0, height = 0;
    float c = 0.0f;        // edge threshold
    float weight = 0.0f;   // weight of the current accumulation pass
    float gain = 0.0f, grey = 0.0f, blend = 0.0f;
    mpf::Layer layer;
    MP_Params* params = nullptr;
};

inline const LightPaintJob& lpJob(const TaskFuncParams& t)
{
    return *static_cast<const LightPaintJob*>(mpf::jobOf(t).op);
}

void MP_calcLightPaintEdgeRows(TaskFuncParams t)
{
    const LightPaintJob& j = lpJob(t);
    const int w = j.width, h = j.height;
    auto v = [&](int x, int y) {
        const uint16_t* p = j.src + (static_cast<size_t>(y) * w + x) * 3;
        return static_cast<float>(p[0] + p[1] + p[2]) / (3.0f * 65535.0f);
    };
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        // Border pixels stand in for the missing neighbours, so the picture's rim does not show up
        // as an edge.
        const int yu = std::max(0, y - 1), yd = std::min(h - 1, y + 1);
        for (int x = 0; x < w; ++x) {
            const int xw = std::max(0, x - 1), xe = std::min(w - 1, x + 1);
            const float UW = v(xw, yu), UM = v(x, yu), UE = v(xe, yu);
            const float MW = v(xw, y), ME = v(xe, y);
            const float DW = v(xw, yd), DM = v(x, yd), DE = v(xe, yd);
            // Compares three neighbours on one side with three on the other, the middle ones
            // weighted 3. A full step from black to white reaches 5.
            const float GX = (UW + 3.0f * MW + DW) - (UE + 3.0f * ME + DE);
            const float GY = (UW + 3.0f * UM + UE) - (DW + 3.0f * DM + DE);
            // Cuts off gradients below the threshold and stretches the rest: with c = 0.475 a
            // gradient of 0.7375 gives 0.5. c must stay below 1 for the division.
            const float o = MP_clampUnit((std::sqrt(GX * GX + GY * GY) - j.c) / (1.0f - j.c));
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            // Scaling the source colour, not white, lets the light keep the hue of the edge.
            for (int k = 0; k < 3; ++k)
                j.B[i + k] = static_cast<uint16_t>(art::truncClamp(static_cast<float>(j.src[i + k]) * o, 0, 65535));
        }
    }
}

void MP_calcLightPaintAccumulateRows(TaskFuncParams t)
{
    const LightPaintJob& j = lpJob(t);
    const size_t a = static_cast<size_t>(t.w[MP_TW_BEGIN]) * j.width * 3;
    const size_t b = static_cast<size_t>(t.w[MP_TW_END]) * j.width * 3;
    // Rows are handled as one run of samples. The sum is clamped, so overlapping light saturates
    // at 65535 and does not wrap round.
    for (size_t i = a; i < b; ++i)
        j.A[i] = static_cast<uint16_t>(
            std::min(65535, art::truncClamp(static_cast<float>(j.A[i]) + j.weight * static_cast<float>(j.B[i]), 0,
                                            65535)));
}

// Rows [word 2, word 3), columns word 4, word 4 + word 5, ...
void MP_calcLightPaintFinalRows(TaskFuncParams t)
{
    const LightPaintJob& j = lpJob(t);
    const int w = j.width;
    const int first = static_cast<int>(t.w[MP_TW_SLICE]);
    // The lower bound keeps the column loop moving. With four slices, slice 1 takes columns 1, 5,
    // 9, so tasks sharing the same rows write different pixels.
    const int step = std::max(1, static_cast<int>(t.w[MP_TW_SLICES]));
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        for (int x = first; x < w; x += step) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const MP_RGBf s = mpf::unitPixel(j.src + i);
            float g = 1.0f;
            if (j.layer.geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, w, j.height, j.layer.geometryRow, j.params);
                if (!(g > 0.0f)) {
                    mpf::store(j.A + i, s);
                    continue;
                }
            }
            // A holds light before this pixel is stored and the finished result after it, so a
            // pixel must be visited exactly once.
            const MP_RGBf a = mpf::unitPixel(j.A + i);
            // j.grey = 1 gives fully grey light, 0 leaves it alone and -1 strengthens the colour:
            // (0.6, 0.3, 0.3) becomes about (0.8, 0.2, 0.2).
            const float grey = (a.r + a.g + a.b) * 0.3333f * j.grey;
            const MP_RGBf light{a.r * (1.0f - j.grey) + grey, a.g * (1.0f - j.grey) + grey,
                                a.b * (1.0f - j.grey) + grey};
            const MP_RGBf e{std::fmin((s.r * j.blend + light.r * j.gain) * g + s.r * (1.0f - g), 1.0f),
                            std::fmin((s.g * j.blend + light.g * j.gain) * g + s.g * (1.0f - g), 1.0f),
                            std::fmin((s.b * j.blend + light.b * j.gain) * g + s.b * (1.0f - g), 1.0f)};
            mpf::blendStore(j.A + i, s, e, j.layer, g);
        }
    }
}

} // namespace

MP_Result MP_calcPixelLightPaint(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                 MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t bytes = art::pictureBytes(width, height, 6);
    const bool fits = bytes > 0; // a size that does not fit the address range is refused
    auto* A = fits ? static_cast<uint16_t*>(std::malloc(bytes)) : nullptr;
    auto* B = fits ? static_cast<uint16_t*>(std::malloc(bytes)) : nullptr;
    // One exit covers all three failures; free accepts a null pointer, and destination has not
    // been written yet.
    if (!A || !B || MP_calcGeometryPrepare(width, height, 6, params) != MP_SUCCESS) {
        std::free(A);
        std::free(B);
        return MP_OUTOFMEMORY;
    }
    const float psf = params->previewscalingfactor;
    LightPaintJob lj;
    lj.src = source;
    lj.A = A;
    lj.B = B;
    lj.width = width;
    lj.height = height;
    // The factor 0.95 keeps 1 - c at 0.05 or more for settings up to 1.
    lj.c = art::finite(params->p[1][0]) * 0.95f;
    lj.gain = art::finite(params->p[0][0]) * 6.0f;
    lj.grey = (1.0f - art::finite(params->p[2][0])) * 2.0f - 1.0f;
    lj.blend = art::finite(params->p[4][0]);
    lj.layer = mpf::readLayer(*params, 5, 6);
    lj.params = params;
    const int n = art::truncClamp(art::finite(params->p[3][0]) * 9.0f + 1.0f, 1, 10);

    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.params = params;
    job.op = &lj;
    mpf::PassOptions quiet;
    quiet.progressEvery = 0;
    mpf::runRowPass(MP_calcLightPaintEdgeRows, job, quiet);
    MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * 0.25f);

    // The first round already adds to A, and malloc leaves its contents undefined.
    std::memset(A, 0, bytes);
    const int blurRadius = art::truncClamp(psf * 30.0f, 0, 1 << 20);
    for (int i = 0; i < n; ++i) {
        // At full scale the weights are 0.30, 0.29 and so on down to 0.21 in a tenth round. Tasks
        // read the new value through job.op.
        lj.weight = std::pow(psf, 0.85f) * (0.3f - static_cast<float>(i) * 0.01f);
        mpf::runRowPass(MP_calcLightPaintAccumulateRows, job, quiet);
        // Blurring after adding means that round 0 contributes the sharp edges and later rounds
        // softer ones. The last blur is left out because B is not read again.
        if (i + 1 < n && MP_calcBoxBlurRGB48MT(blurRadius, 2, width, height, B, B, 6, 6) != MP_SUCCESS &&
            MP_UI_GetLogOutput()) {
            // The light of this pass stays unblurred; the run goes on.
            std::printf("MP_calcPixelLightPaint: blur of pass %d failed\n", i);
            std::fflush(stdout);
        }
        MP_ProgressReport(g_ProgressId,
                          g_ProgressOffset + g_ProgressSpan * (static_cast<float>(i + 1) * 0.5f / n + 0.25f));
    }

    // Final pass: chunks of rows, each cut into interleaved column sets.
    TaskFuncParams words = mpf::installJob(job);
    const int N = mpf::threadCount();
    // Aims at 64 or more rows per thread in a chunk: 4000 rows and 8 threads give 7 chunks, the
    // second starting at row 571.
    const int Z = std::max(1, height / (64 * N));
    for (int c = 0; c < Z; ++c) {
        const int y0 = static_cast<int>(static_cast<int64_t>(height) * c / Z);
        const int y1 = c + 1 == Z ? height : static_cast<int>(static_cast<int64_t>(height) * (c + 1) / Z);
        for (int k = 0; k < N; ++k) {
            words.w[MP_TW_BEGIN] = y0;
            words.w[MP_TW_END] = y1;
            words.w[MP_TW_SLICE] = k;
            words.w[MP_TW_SLICES] = N;
            MP_RunTask(MP_calcLightPaintFinalRows, words);
        }
        // Waits for a chunk's column sets before queuing the next; after the last chunk this also
        // ensures that A is complete before it is copied and freed.
        MP_WaitAllTasks();
    }
    MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan);
    // The tasks read the source until now, so writing destination this late is what allows both to
    // be the same buffer.
    std::memcpy(destination, A, bytes);
    std::free(A);
    std::free(B);
    return MP_SUCCESS;
}
