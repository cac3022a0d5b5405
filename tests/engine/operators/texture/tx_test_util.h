#pragma once
// Helpers of the texture overlay tests: small synthetic textures put straight into
// engine slots (freed again when the test ends), the engine generator written out,
// and layered references.

#include "tests/engine/operators/operator_test_util.h"

#include <cstring>
#include <functional>
#include <vector>

namespace txtest {

using optest::Picture;

// What a slot held, to be put back when a test is done with it.
struct SlotContent {
    int slot;
    std::vector<unsigned char> data;
    int w = 0, h = 0, bytes = 0, extra = 0;
    explicit SlotContent(int s) : slot(s)
    {
        if (const unsigned char* d = MP_UI_GetTextureData(s)) {
            w = MP_UI_GetTextureWidth(s);
            h = MP_UI_GetTextureHeight(s);
            bytes = MP_UI_GetTextureChannels(s);
            extra = MP_UI_GetTextureExtra(s);
            data.assign(d, d + static_cast<size_t>(w) * h * bytes);
        }
    }
    void restore() const
    {
        MP_UI_FreeTexture(slot);
        if (data.empty())
            return;
        MP_UI_AllocTexture(slot, w, h, bytes, extra);
        std::memcpy(MP_UI_GetTextureData(slot), data.data(), data.size());
    }
};

// Puts a picture into a slot for the lifetime of the guard, then puts back what the
// slot held before.
class Slot {
public:
    Slot(int slot, int w, int h, int bytes, const std::function<int(int x, int y, int c)>& value) : saved_(slot)
    {
        MP_UI_SetTextureUsed(slot, 1);
        MP_UI_AllocTexture(slot, w, h, bytes, 0);
        unsigned char* d = MP_UI_GetTextureData(slot);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (static_cast<size_t>(y) * w + x) * 3 + c;
                    if (bytes == 3)
                        d[i] = static_cast<unsigned char>(value(x, y, c));
                    else
                        reinterpret_cast<uint16_t*>(d)[i] = static_cast<uint16_t>(value(x, y, c));
                }
    }
    ~Slot() { saved_.restore(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    SlotContent saved_;
};

// Empties slots for the lifetime of the guard (a texture that is not loaded).
class EmptySlots {
public:
    EmptySlots(std::initializer_list<int> slots)
    {
        for (int s : slots) {
            saved_.emplace_back(s);
            MP_UI_FreeTexture(s);
        }
    }
    ~EmptySlots()
    {
        for (const auto& s : saved_)
            s.restore();
    }
    EmptySlots(const EmptySlots&) = delete;
    EmptySlots& operator=(const EmptySlots&) = delete;

private:
    std::vector<SlotContent> saved_;
};

// The engine generator: state * 214013 + 2531011, result bits 16..30.
struct Lcg {
    uint32_t state;
    int next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7fff);
    }
};

// Panorama mode for one scope.
struct Panorama {
    explicit Panorama(bool on) { MP_UI_SetPanoramaMode(on ? 1 : 0); }
    ~Panorama() { MP_UI_SetPanoramaMode(0); }
};

inline MP_Result runInto(const char* kernel, int w, int h, const Picture& src, Picture& dst, MP_Params p)
{
    return MP_calcKernelCPU(kernel, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f);
}

// The result of running in place (src and dst one buffer).
inline Picture runInPlace(const char* kernel, int w, int h, const Picture& src, MP_Params p)
{
    Picture pic = src;
    EXPECT_EQ(MP_calcKernelCPU(kernel, w, h, pic.data(), pic.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
    return pic;
}

// The layered result of an effect picture over a source with mode, opacity and the
// weights of a geometry row, written out per pixel.
inline Picture layerOver(const Picture& src, const Picture& effect, const MP_Params& p, int comboRow, int geoRow,
                         int w, int h)
{
    const std::vector<float> g = optest::geometryWeights(p, geoRow, w, h);
    const float m = p.p[comboRow][0];
    const int mode = (m > 0.0f && m < 43.0f) ? static_cast<int>(m) : 0;
    const float o = 0.01f * p.p[comboRow][1];
    Picture out(src.size());
    for (size_t i = 0; i < src.size() / 3; ++i) {
        const MP_RGBf s = {optest::unit(src[3 * i]), optest::unit(src[3 * i + 1]), optest::unit(src[3 * i + 2])};
        if (!(g[i] > 0.0f)) {
            for (int c = 0; c < 3; ++c)
                out[3 * i + c] = optest::to16((&s.r)[c]);
            continue;
        }
        const MP_RGBf e = {optest::unit(effect[3 * i]), optest::unit(effect[3 * i + 1]),
                           optest::unit(effect[3 * i + 2])};
        const MP_RGBf r = optest::layered(s, e, mode, o, g[i]);
        out[3 * i] = optest::to16(r.r);
        out[3 * i + 1] = optest::to16(r.g);
        out[3 * i + 2] = optest::to16(r.b);
    }
    return out;
}

} // namespace txtest
