// Shared pieces of the artistic fronts: the HSV hue turn, texture reads and the
// particle operators' frame.

#include "engine/operators/artistic/artistic_internal.h"

#include <cstring>

namespace art {

MP_RGBf hsvTurn(MP_RGBf c, float shift, float ds, float sMin)
{
    const float mx = std::fmax(std::fmax(c.r, c.g), c.b);
    const float mn = std::fmin(std::fmin(c.r, c.g), c.b);
    float delta = mx - mn;
    if (!(delta > 0.0f))
        delta = 0.001f;
    float h = 0.0f, s = 0.0f, v = 0.0f;
    if (mx != 0.0f) {
        s = delta / mx;
        if (mx == c.r)
            h = (c.g - c.b) / delta;
        else if (mx == c.g)
            h = 2.0f + (c.b - c.r) / delta;
        else
            h = 4.0f + (c.r - c.g) / delta;
        h = h * 60.0f;
        if (h < 0.0f)
            h += 360.0f;
        v = mx;
    }
    v = MP_clampf(v, 0.0f, 1.0f);
    s = MP_clampf(s + ds, sMin, 1.0f);
    h = h + shift;
    if (!std::isfinite(h))
        h = 0.0f;
    // A far turn is brought back in one step; the loops then run at most once.
    if (h < -360.0f || h >= 720.0f)
        h = std::fmod(h, 360.0f);
    while (h < 0.0f)
        h += 360.0f;
    while (h >= 360.0f)
        h -= 360.0f;
    const float h6 = h * (1.0f / 60.0f);
    int i = static_cast<int>(std::floor(h6));
    const float f = h6 - static_cast<float>(i);
    // Just below 360 degrees h6 can round to 6: that is the red sector again.
    if (i < 0 || i > 5)
        i = 0;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

Texture16 texture16(int slot)
{
    Texture16 t;
    unsigned char* data = MP_UI_GetTextureData(slot);
    const int w = MP_UI_GetTextureWidth(slot);
    const int h = MP_UI_GetTextureHeight(slot);
    if (!data || w <= 0 || h <= 0 || MP_UI_GetTextureChannels(slot) < 6)
        return t;
    t.data = reinterpret_cast<const uint16_t*>(data);
    t.width = w;
    t.height = h;
    return t;
}

void ParticleFrame::begin()
{
    const size_t bytes = pictureBytes(width, height, 6);
    if (destination != source) {
        // Two buffers: the marks go into the destination, the source stays the
        // unchanged picture of the final blend.
        std::memcpy(destination, source, bytes);
        work = destination;
        original = const_cast<uint16_t*>(source);
    } else {
        work = destination;
        original = static_cast<uint16_t*>(scratch(width, height, 6));
        if (original)
            std::memcpy(original, source, bytes);
    }
    MP_UI_SetRandomSeed(0x12345678);
}

void ParticleFrame::finish(int progressEvery)
{
    if (!original)
        return;
    if (geometryRow >= 0 && MP_calcGeometryPrepare(width, height, geometryRow, params) != MP_SUCCESS)
        return;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = original;
    job.base = original;
    job.effect = work;
    job.out = work;
    job.params = params;
    job.layer = mpf::readLayer(*params, comboRow, geometryRow);
    if (!job.layer.layered())
        return;
    mpf::PassOptions options;
    options.progressEvery = progressEvery;
    mpf::runFinalBlend(job, true, options);
}

} // namespace art
