// The colour-contrast pre-pass on the frame's row pre-pass.

#include "engine/operators/mp_color_contrast.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/mp_frame.h"

// Builds a weight picture for colour contrast: each pixel becomes its three channel shares,
// sharpened by an exponent and scaled to a common sum, and the result is then box-blurred in
// place. One flags word steers both steps, giving the row task its exponent and the blur its pass
// count and radius factor. The row pass has to finish before the blur, which reads the weights it
// wrote.
MP_ColorContrastFlags MP_decodeColorContrastFlags(int flags)
{
    MP_ColorContrastFlags f;
    // Every set exponent bit is applied in turn, so the highest one decides.
    for (int k = 1; k <= 4; ++k)
        if (flags & (0x100 << (k - 1)))
            f.exponent = k;
    // The tests run upwards, so the highest set bit wins; with none set the struct's default
    // stays.
    if (flags & 0x20)
        f.passes = 2;
    if (flags & 0x40)
        f.passes = 3;
    if (flags & 0x80)
        f.passes = 4;
    if (flags & 0x1000)
        f.radiusFactor = 0.05f;
    if (flags & 0x2000)
        f.radiusFactor = 0.1f;
    return f;
}

namespace {
template <int K>
void weightRows(const mpf::FrameJob& j, int y0, int y1, int stride)
{
    const size_t w = static_cast<size_t>(j.width);
    for (int y = y0; y < y1; ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * static_cast<size_t>(stride);
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (size_t x = 0; x < w; ++x) {
            float c[3];
            for (int i = 0; i < 3; ++i) {
                // The small offset keeps the sum above zero, so a black pixel gets equal weights
                // of 10922 instead of a division by zero.
                const float v = static_cast<float>(s[x * stride + i]) * (1.0f / 65535.0f) + 0.001f;
                float p = v;
                for (int e = 1; e < K; ++e)
                    p = p * v;
                c[i] = p;
            }
            // Pure red with K = 1 gives 1.001, 0.001 and 0.001, and so weights of about 32701, 32
            // and 32. A larger K pushes the strongest channel's share up further.
            const float scale = 32767.0f / (c[0] + c[1] + c[2]);
            for (int i = 0; i < 3; ++i)
                d[3 * x + i] = static_cast<uint16_t>(static_cast<int>(c[i] * scale));
        }
    }
}
} // namespace

void MP_calcColorContrastWeightsRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const int k = MP_decodeColorContrastFlags(MP_UI_GetLuminancePerPixel()).exponent;
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    const int stride = j.tableRow; // source values a pixel
    switch (k) {
    case 1: weightRows<1>(j, y0, y1, stride); break;
    case 2: weightRows<2>(j, y0, y1, stride); break;
    case 3: weightRows<3>(j, y0, y1, stride); break;
    default: weightRows<4>(j, y0, y1, stride); break;
    }
}

MP_Result MP_calcColorContrastPrePass(float scale, const uint16_t* source, uint16_t* weights, int width, int height,
                                      int bppIn, int bppOut)
{
    MP_EngineLock lock;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    // Tested after the size, so an empty picture succeeds even with null pointers.
    if (!source || !weights)
        return MP_ZEROPOINTER;
    const MP_ColorContrastFlags f = MP_decodeColorContrastFlags(MP_UI_GetLuminancePerPixel());
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.out = weights;
    // The job's tableRow field carries the source stride here: 6 bytes a pixel give 3 values and 8
    // give 4.
    job.tableRow = bppIn >= 6 ? bppIn / 2 : 3;
    mpf::runPrePass(MP_calcColorContrastWeightsRows, job);

    const int shorter = width < height ? width : height;
    const float reachF = static_cast<float>(shorter) * (f.radiusFactor * scale);
    // A shorter side of 1000 with factor 0.05 and scale 1 gives 50. The bounds come before the
    // integer conversion, and a NaN or negative reach becomes 0, which is then raised to the pass
    // count.
    int radius = reachF > 0.0f ? (reachF < 1e9f ? static_cast<int>(reachF) : 1000000000) : 0;
    if (radius < f.passes)
        radius = f.passes;
    return MP_calcBoxBlurRGB48MT(radius, f.passes, width, height, weights, weights, bppIn, bppOut);
}
