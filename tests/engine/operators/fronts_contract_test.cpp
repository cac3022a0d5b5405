// The contract every installed front keeps, checked for each kernel name that no
// longer selects the placeholder: in place equals separate pictures, a missing
// picture is refused by the dispatcher, and a neutral blend row with no geometry
// gives the same picture twice.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

MP_Params contractParams(const char* name)
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = p.lumg = p.lumb = 1.0f / 3.0f;
    p.lummin = 0.1f;
    p.lummax = 0.9f;
    p.previewscalingfactor = 0.05f;
    p.kernel_exponent = 2.0f;
    p.cpu_loopstep_mulitplier = 7.0f;
    p.gpu_loopstep_mulitplier = 7.0f;
    p.unit_kernel_multiplier = 1.0f;
    for (int k = 0; k < MP_PARAM_ROWS; ++k) {
        p.p[k][0] = 0.3f;
        p.p[k][1] = 100.0f; // opacity where the row is a layer row
    }
    const int g = MP_GetKernelGeometryRow(name);
    if (g >= 0)
        std::memset(p.p[g], 0, sizeof(p.p[g]));
    int r = MP_GetKernelRadius(name, &p);
    r = r < 1 ? 1 : (r > 500 ? 500 : r);
    MP_calcKernelWidths(r, &p);
    return p;
}

// The HDR weight and focus-stack fronts write one 16-bit weight a pixel.
bool writesWeightMap(const std::string& name)
{
    return name.rfind("MP_calcPixelHDR", 0) == 0 || name.rfind("MP_calcPixelFastHDR", 0) == 0;
}

TEST(FrontContract, EveryInstalledFrontWorksInPlace)
{
    const int w = 41, h = 29;
    std::vector<uint16_t> src(static_cast<size_t>(w) * h * 3);
    uint32_t s = 99;
    for (auto& v : src) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(s >> 16);
    }
    int checked = 0;
    for (int i = 0; i < MP_KernelNameCount(); ++i) {
        const char* name = MP_KernelNameAt(i);
        // The blend-back kernels read the destination as the current picture and the
        // source as the picture before the chain: two pictures by definition.
        if (MP_isKernelPlaceholder(name) || MP_isOriginalBlendKernel(name))
            continue;
        SCOPED_TRACE(name);
        MP_Params p1 = contractParams(name);
        const bool map = writesWeightMap(name);
        const int dstBpp = map ? 2 : 6;
        if (std::string(name) == "MP_calcPixelHDRlinBlurHorVer") {
            // One pass of radius 3: with more passes every pass reads the source again
            // when the pictures are separate, so only one pass compares like for like.
            p1.p[0][0] = 3.0f;
            p1.p[1][0] = 1.0f;
        }
        MP_Params p2 = p1;
        std::vector<uint16_t> separate(src.size(), 7), inPlace = src;
        const MP_Result r1 = MP_calcKernelCPU(name, w, h, src.data(), separate.data(), 6, dstBpp, &p1, -1, 0, 1);
        const MP_Result r2 = MP_calcKernelCPU(name, w, h, inPlace.data(), inPlace.data(), 6, dstBpp, &p2, -1, 0, 1);
        EXPECT_EQ(r1, MP_SUCCESS);
        EXPECT_EQ(r2, r1);
        // A weight map fills only its first w x h values; the rest is not its output.
        const size_t written = map ? static_cast<size_t>(w) * h : src.size();
        EXPECT_TRUE(std::equal(inPlace.begin(), inPlace.begin() + written, separate.begin()));
        EXPECT_EQ(MP_calcKernelCPU(name, w, h, src.data(), nullptr, 6, dstBpp, &p1, -1, 0, 1), MP_ZEROPOINTER);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
