// The geometry painter's view: the selective geometry masks of one parameter row
// shown as light over the darkened preview.

#include "engine/core/display_pictures_detail.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_tasks.h"

#include <cstdint>
#include <cstring>
#include <memory>

using namespace mp_display_detail;

namespace {

// Plain is used without a parameter row, Darkened when the row needs no geometry mask, and Mask
// when there is light to blend in.
enum class GeometryShow { Plain, Darkened, Mask };

// Read by all bands at once and not changed by them. The params pointer is borrowed from the
// caller's heap record, which has to outlive the bands.
struct GeometryJob {
    Fit fit;
    int W;
    int w, h;
    const uint16_t* src;
    const MP_Params* params;
    GeometryShow show;
    int a; // mask strength 0..256
    ARGB32* dst;
};

} // namespace

void MP_UI_calcGeometryViewRows(TaskFuncParams t)
{
    const auto& job = jobOf<GeometryJob>(t);
    const Fit& f = job.fit;
    const int pw = f.pw(), ph = f.ph();
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k) {
        const int y = f.y0 + static_cast<int>(k);
        // Dividing by the size plus one keeps the sample position clear of the source's far edge:
        // with ph = 99 and h = 200, the last row samples at 196.
        const float ys = static_cast<float>(k) * static_cast<float>(job.h) / static_cast<float>(ph + 1);
        ARGB32* out = job.dst + static_cast<ptrdiff_t>(y) * job.W;
        for (int x = f.x0; x < f.x1; ++x) {
            const float xs = static_cast<float>(x - f.x0) * static_cast<float>(job.w) / static_cast<float>(pw + 1);
            int c[3];
            MP_tex2D16intBilinearInt(xs, ys, job.w, job.h, job.src, &c[0], &c[1], &c[2]);
            switch (job.show) {
            case GeometryShow::Plain:
                out[x] = argb(c[0] >> 8, c[1] >> 8, c[2] >> 8);
                break;
            case GeometryShow::Darkened:
                // Eight bits of the shift undo the 256 scale and eight reduce 16-bit values to
                // bytes; the extra one halves the brightness. At strength 0 full white therefore
                // shows as 127.
                out[x] = argb(((256 - job.a) * c[0]) >> 17, ((256 - job.a) * c[1]) >> 17, ((256 - job.a) * c[2]) >> 17);
                break;
            case GeometryShow::Mask: {
                const float o = MP_calcGeometryMethodOpacity(x - f.x0, static_cast<int>(k), pw, ph, 0, job.params);
                // Blends a parts of mask light with 256 - a parts of picture, then halves the
                // result as in the darkened view. Opacity 1 over black gives 63 at a = 128 and 127
                // at a = 256.
                const int64_t A = static_cast<int64_t>(truncInt(o * 65535.0f)) * job.a;
                int b[3];
                for (int ch = 0; ch < 3; ++ch)
                    b[ch] = static_cast<int>((A + static_cast<int64_t>(256 - job.a) * c[ch]) >> 17);
                out[x] = argb(b[0], b[1], b[2]);
                break;
            }
            }
        }
    }
}

int MP_UI_calcGeometryView(int W, int H, ARGB32* destination, int w, int h, const uint16_t* source,
                           const float* values, int count, float strength)
{
    // The view declines with 0 while a calculation is reported, and does so before taking the
    // lock, so the caller does not wait for it.
    if (MP_UI_GetCalculating() || !destination || !source)
        return 0;
    if (W < 1 || H < 1)
        return 1;
    MP_EngineLock lock;
    const Fit f = fitPicture(W, H, w, h);
    fillMargins(destination, W, H, W, f, opaque(MP_UI_GetBackgroundColor()));
    if (f.empty())
        return 1;

    // The record is large; it lives on the heap for the step.
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    GeometryShow show = GeometryShow::Plain;
    if (values) {
        // A row shorter than the record leaves the remaining parameters at zero, and a longer or
        // negative count is cut to the valid range.
        const int n = clampInt(count, 0, MP_PARAM_ROW_LENGTH);
        std::memcpy(params->p[0], values, static_cast<size_t>(n) * sizeof(float));
        // This has to run before geometry_needed is read and before the bands start. It gets the
        // same picture size that the opacity call uses later, so both work in view pixels.
        MP_calcGeometryPrepare(f.pw(), f.ph(), 0, params.get());
        show = params->geometry_needed > 0 ? GeometryShow::Mask : GeometryShow::Darkened;
    }
    float s = strength;
    s = s > 0.0f ? (s < 1.0f ? s : 1.0f) : 0.0f; // NaN gives 0
    GeometryJob job;
    job.fit = f;
    job.W = W;
    job.w = w;
    job.h = h;
    job.src = source;
    job.params = params.get();
    job.show = show;
    job.a = truncInt(s * 256.0f);
    job.dst = destination;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    MP_RunBands(MP_UI_calcGeometryViewRows, t, f.ph(), MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
    return 1;
}
