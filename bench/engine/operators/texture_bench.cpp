// The texture and light overlays on a 24-megapixel RGB48 picture with 8 threads,
// run by kernel name through the processor dispatcher at their catalogue defaults,
// with the generated textures loaded as the program loads them. The floor is the
// banded copy of the same picture (bench::BandedCopy24MP, registered by the frame
// benchmark); the peer is OpenCV laying a texture over the picture the common way:
// the texture resized to the picture and mixed in with addWeighted (what the flag
// overlay does), 8 threads.

#include "bench_common.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/operators/texture/tx_catalogue.h"
#include "engine/operators/texture/tx_textures.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// The program folder of the build tree (the one holding textures/), found upwards
// from the benchmark's own folder.
std::string programFolder()
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int i = 0; i < 6 && !dir.empty(); ++i, dir = dir.parent_path())
        if (std::filesystem::exists(dir / "bin/textures/an_frame01.dat", ec))
            return (dir / "bin").string();
    return {};
}

void loadTexturesOnce()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (int slot = 0; slot < MP_TEXTURE_SLOTS; ++slot)
        MP_UI_SetTextureUsed(slot, 1);
    TX_RegisterTextures(TX_GROUP_2D | TX_GROUP_CD0 | TX_GROUP_CD2 | TX_GROUP_NAT | TX_GROUP_LI, "/nonexistent/",
                        programFolder());
}

void flat(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = 1.0f;
    }
}

// Catalogue defaults: the sliders in row order, then position, colour, curve and the
// layer row at opacity 100 %.
struct Defaults {
    std::vector<float> sliders;
    int positionRow = -1;
    float pos[4] = {};
    int colourRow = -1;
    float colour[3] = {};
    int curveRow = -1;
    int comboRow = 0;
};

const std::map<std::string, Defaults>& defaults()
{
    static const std::map<std::string, Defaults> table = {
        {"SoapBubbles", {{0.495f, 0.8f, 0.5f, 0.85f}, 4, {0.5f, 0.5f}, -1, {}, -1, 5}},
        {"Moon", {{0.2f, 0.5f, 0.8f, 0.25f, 0.2f}, 5, {0.5f, 0.2f}, -1, {}, -1, 6}},
        {"GlasStruct", {{0.2f, 0.5f}, 2, {0.9f, 0.1f}, -1, {}, -1, 3}},
        {"StructureTone", {{0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f}, -1, {}, -1, {}, 7, 8}},
        {"Cubify", {{0.43f, 0.0f, 0.125f}, -1, {}, -1, {}, 3, 4}},
        {"StructureDust", {{0.0f, 0.4f, 0.25f, 0.9f, 0.5f}, 5, {0.5f, 0.5f}, -1, {}, -1, 6}},
        {"StructureLight", {{0.0f, 0.5f, 0.5f, 0.5f}, 4, {0.5f, 0.5f}, -1, {}, 5, 6}},
        {"StructureGlow", {{0.0f, 0.5f, 0.5f, 0.75f, 0.5f, 0.5f}, 6, {0.5f, 0.5f}, -1, {}, 7, 8}},
        {"StructureSpot", {{0.0f, 0.5f, 0.5f, 0.5f, 0.5f}, 5, {0.5f, 0.25f}, 6, {1, 1, 1}, -1, 7}},
        {"StructureFirework", {{0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 7, {0.5f, 0.25f}, -1, {}, -1, 8}},
        {"LightBorder", {{0.0f, 0.0f, 0.0f, 0.4f, 0.1f, 0.5f, 0.5f}, -1, {}, -1, {}, 7, 8}},
        {"FaultExposure", {{0.0f, 0.0f, 0.0f, 0.4f, 0.1f, 0.5f, 0.5f}, -1, {}, -1, {}, 7, 8}},
        {"StructureDouble", {{0.0f, 0.5f, 0.5f, 0.5f}, 4, {0.5f, 0.5f}, -1, {}, 5, 6}},
        {"StructureFilmframe", {{0.0f, 0.7f}, -1, {}, -1, {}, -1, 2}},
        {"StructureProjection", {{0.0f, 0.498f, 0.7f, 1.0f}, -1, {}, -1, {}, -1, 4}},
        {"StructureVignette", {{0.0f, 0.75f, 0.0f}, 3, {0.5f, 0.5f}, -1, {}, -1, 4}},
        {"StructureCloth", {{0.0f, 0.25f, 0.5f, 0.25f}, -1, {}, -1, {}, -1, 4}},
        {"StructureLinen", {{0.0f, 0.25f, 0.5f, 0.25f}, -1, {}, -1, {}, -1, 4}},
        {"StructureCrack", {{0.0f, 0.25f, 0.5f, 0.25f}, -1, {}, -1, {}, -1, 4}},
        {"StructureStone", {{0.0f, 0.25f, 0.5f, 0.25f, 0.0f}, 5, {0.5f, 0.5f}, -1, {}, -1, 6}},
        {"StructurePaper", {{0.0f, 0.1f, 0.5f}, -1, {}, 3, {1, 0.95f, 0.85f}, -1, 4}},
        {"StructureMetal", {{0.0f, 0.25f, 0.5f, 0.25f}, 4, {0.75f, 0.25f}, -1, {}, -1, 5}},
        {"StructureWave", {{0.0f, 0.5f, 0.25f}, 3, {0.75f, 0.25f}, -1, {}, -1, 4}},
        {"StructurePuzzle", {{0.0f, 0.25f, 0.5f}, 3, {0.9f, 0.1f}, -1, {}, -1, 4}},
        {"Flags", {{0.0f, 0.25f}, -1, {}, -1, {}, -1, 2}},
        {"Motiv", {{0.0f, 0.25f}, -1, {}, -1, {}, -1, 2}},
        {"HWMotiv", {{0.0f, 0.25f}, -1, {}, -1, {}, -1, 2}},
        {"BlackWhite", {{0.5f, 0.5f}, -1, {}, -1, {}, 2, 3}},
        {"LensFlare", {{0.6f, 0.5f, 0.5f, 0.15f, 0.3f}, 5, {0.75f, 0.35f}, 6, {1, 1, 1}, -1, 7}},
        {"LensGlow", {{0.6f, 0.5f, 0.5f, 0.2f, 0.3f}, 5, {0.5f, 0.5f}, 6, {0.9f, 0.9f, 0.7f}, -1, 7}},
        {"Regenbogen", {{0.5f, 0.5f, 0.4f, 0.1f, 0.9f}, 5, {0.5f, 0.5f}, -1, {}, -1, 6}},
        {"PolarLight", {{0.5f, 0.25f, 0.7f, 0.3f}, 4, {0.1f, 0.15f, 0.9f, 0.35f}, 5, {0.55f, 0.98f, 0.69f}, -1, 6}},
    };
    return table;
}

MP_Params paramsOf(const std::string& op)
{
    const std::string kernel = "MP_calcPixel" + op;
    MP_Params p = bench::runParams(kernel.c_str());
    const Defaults& d = defaults().at(op);
    for (size_t i = 0; i < d.sliders.size(); ++i)
        p.p[i][0] = d.sliders[i];
    if (d.positionRow >= 0)
        for (int i = 0; i < 4; ++i)
            p.p[d.positionRow][i] = d.pos[i];
    if (d.colourRow >= 0)
        for (int i = 0; i < 3; ++i)
            p.p[d.colourRow][2 + i] = d.colour[i];
    if (d.curveRow >= 0)
        flat(p, d.curveRow);
    p.p[d.comboRow][1] = 100.0f;
    return p;
}

void overlay(benchmark::State& state, const char* op)
{
    loadTexturesOnce();
    const std::string kernel = std::string("MP_calcPixel") + op;
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        // The operators run in place in the chain (the polar light only so): copy
        // the picture in first, outside the timing.
        state.PauseTiming();
        std::copy(src.begin(), src.end(), dst);
        MP_Params p = paramsOf(op);
        state.ResumeTiming();
        if (MP_calcKernelCPU(kernel.c_str(), bench::kWidth, bench::kHeight, dst, dst, 6, 6, &p, -1, 0.0f, 1.0f) !=
            MP_SUCCESS)
            state.SkipWithError("operator failed (textures missing?)");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

#ifdef TK_HAVE_OPENCV
// The flag texture resized to the picture and mixed in by a quarter, as OpenCV does
// a texture overlay: the peer of the flag and the other stretched overlays.
void cvResizeAndBlend(benchmark::State& state)
{
    loadTexturesOnce();
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    std::vector<uint16_t>& src = bench::picture24MP();
    const cv::Mat rgb(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    const int tw = MP_UI_GetTextureWidth(360), th = MP_UI_GetTextureHeight(360);
    cv::Mat tex8(th, tw, CV_8UC3, MP_UI_GetTextureData(360));
    cv::Mat tex16, big, out;
    for (auto _ : state) {
        tex8.convertTo(tex16, CV_16UC3, 256.0);
        cv::resize(tex16, big, cv::Size(bench::kWidth, bench::kHeight), 0, 0, cv::INTER_LINEAR);
        cv::addWeighted(rgb, 0.75, big, 0.25, 0.0, out);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(cvResizeAndBlend)->Name("texture/peer/resizeAndBlend")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

#define TK_TEXTURE_BENCH(op) BENCHMARK_CAPTURE(overlay, op, #op)->Unit(benchmark::kMillisecond)->UseRealTime()

TK_TEXTURE_BENCH(SoapBubbles);
TK_TEXTURE_BENCH(Moon);
TK_TEXTURE_BENCH(GlasStruct);
TK_TEXTURE_BENCH(StructureTone);
TK_TEXTURE_BENCH(Cubify);
TK_TEXTURE_BENCH(StructureDust);
TK_TEXTURE_BENCH(StructureLight);
TK_TEXTURE_BENCH(StructureGlow);
TK_TEXTURE_BENCH(StructureSpot);
TK_TEXTURE_BENCH(StructureFirework);
TK_TEXTURE_BENCH(LightBorder);
TK_TEXTURE_BENCH(FaultExposure);
TK_TEXTURE_BENCH(StructureDouble);
TK_TEXTURE_BENCH(StructureFilmframe);
TK_TEXTURE_BENCH(StructureProjection);
TK_TEXTURE_BENCH(StructureVignette);
TK_TEXTURE_BENCH(StructureCloth);
TK_TEXTURE_BENCH(StructureLinen);
TK_TEXTURE_BENCH(StructureCrack);
TK_TEXTURE_BENCH(StructureStone);
TK_TEXTURE_BENCH(StructurePaper);
TK_TEXTURE_BENCH(StructureMetal);
TK_TEXTURE_BENCH(StructureWave);
TK_TEXTURE_BENCH(StructurePuzzle);
TK_TEXTURE_BENCH(Flags);
TK_TEXTURE_BENCH(Motiv);
TK_TEXTURE_BENCH(HWMotiv);
TK_TEXTURE_BENCH(BlackWhite);
TK_TEXTURE_BENCH(LensFlare);
TK_TEXTURE_BENCH(LensGlow);
TK_TEXTURE_BENCH(Regenbogen);
TK_TEXTURE_BENCH(PolarLight);
