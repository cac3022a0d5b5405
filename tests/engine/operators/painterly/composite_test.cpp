// Every chained look against its own steps run one after another: the steps the look
// hands its fronts are recorded, then run by themselves (the first from the source,
// the others in place), and the look must give the same bytes, with a plain final
// copy and with a layered final pass, into another picture and in place.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/core/mp_geometry.h"
#include "engine/operators/painterly/composite.h"

#include <string>

using namespace pttest;

namespace {

constexpr int W = 43, H = 31;

struct Step {
    ptc::Front front;
    MP_Params rows;
};
std::vector<Step>* g_steps = nullptr;
void record(ptc::Front front, const MP_Params& rows) { g_steps->push_back({front, rows}); }

struct Look {
    const char* name;
    std::vector<float> sliders;
    int combo, geometry;
    size_t steps; // how many steps run at these sliders
};

const std::vector<Look>& looks()
{
    static const std::vector<Look> l = {
        {"MP_calcPixelYeartime", {0.8f}, 1, 2, 3},
        {"MP_calcPixelPolfilter", {0.5f, 0.7f, 0.4f}, 3, 4, 7},
        {"MP_calcPixelBWcorrection", {0.7f, 0.6f, 0.5f, 0.2f, 0.4f, 0.5f, 0.7f, 0.5f}, 8, 9, 4},
        // Every slider neutral: no step runs, the look is the source itself.
        {"MP_calcPixelBWcorrection", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 8, 9, 0},
        {"MP_calcPixelDynamicLuminance", {0.8f, 0.6f}, 2, 3, 2},
        {"MP_calcPixelStyleButtercream", {0.5f, 0.5f, 0.1f, 0.0f}, 4, 5, 7},
        {"MP_calcPixelStyleHolga", {0.75f, 0.5f, 0.25f, 0.5f}, 4, 5, 6},
        {"MP_calcPixelStyleOrton", {0.5f, 0.5f, 0.1f}, 3, 4, 6},
        {"MP_calcPixelStyleLomo", {0.5f, 0.5f, 0.15f, 0.5f}, 4, 5, 7},
        {"MP_calcPixelStyleDragan", {0.5f, 0.5f, 0.5f, 0.5f}, 4, 5, 9},
        {"MP_calcPixelStyleLithPrint", {0.75f, 0.5f, 0.4f, 0.0f}, 4, 5, 7},
        {"MP_calcPixelStyleInfrared", {0.6f, 0.5f, 0.0f}, 3, 4, 6},
        {"MP_calcPixelStyleHighKey", {0.5f, 0.25f, 0.15f, 0.5f, 0.3f}, 5, 6, 11},
        {"MP_calcPixelStyleLowKey", {0.5f, 0.25f, 0.4f, 0.5f}, 4, 5, 10},
        {"MP_calcPixelStyleCross", {0.7f, 0.4f, 0.5f, 0.55f, 0.2f, 0.3f}, 6, 7, 4},
        {"MP_calcPixelStyleIndianSummer", {0.6f, 0.55f, 0.65f, 0.3f, 0.5f}, 5, 6, 3},
    };
    return l;
}

MP_Params lookRecord(const Look& look)
{
    MP_Params p = baseParams();
    p.previewscalingfactor = 0.05f; // small radii on the small picture
    for (size_t k = 0; k < look.sliders.size(); ++k)
        p.p[k][0] = look.sliders[k];
    const std::string n = look.name;
    if (n.find("Style") != std::string::npos && n.find("Cross") == std::string::npos &&
        n.find("Indian") == std::string::npos) {
        // Colour and position rows of the styles that have them.
        p.p[3][1] = 0.4f;
        p.p[3][2] = 0.9f, p.p[3][3] = 0.6f, p.p[3][4] = 0.3f;
    }
    plain(p, look.combo);
    MP_calcKernelWidths(static_cast<int>(p.previewscalingfactor * 500.0f * 0.1f), &p);
    return p;
}

// The look run once with its steps recorded.
Picture runRecorded(const Look& look, const Picture& src, const MP_Params& p, std::vector<Step>* steps)
{
    g_steps = steps;
    ptc::g_StepWatch = &record;
    Picture out = runLook(look.name, W, H, src, p);
    ptc::g_StepWatch = nullptr;
    g_steps = nullptr;
    return out;
}

// The recorded steps by themselves on a picture of their own.
Picture replay(const std::vector<Step>& steps, const Picture& src)
{
    Picture pic = src;
    MP_UI_SetRandomSeed(kSeed);
    bool first = true;
    for (const Step& s : steps) {
        MP_Params rows = s.rows;
        s.front(W, H, first ? src.data() : pic.data(), pic.data(), 6, 6, &rows);
        first = false;
    }
    return pic;
}

Picture blendOver(const Picture& src, const Picture& effect, MP_Params caller, int comboRow, int geometryRow)
{
    MP_calcGeometryPrepare(W, H, geometryRow, &caller);
    const int mode = static_cast<int>(caller.p[comboRow][0]);
    const float opacity = caller.p[comboRow][1] * 0.01f;
    Picture out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (static_cast<size_t>(y) * W + x) * 3;
            const MP_RGBf e{unit(effect[i]), unit(effect[i + 1]), unit(effect[i + 2])};
            layeredWrite(caller, geometryRow, mode, opacity, x, y, W, H, &src[i], e, &out[i]);
        }
    return out;
}

Picture inPlace(const Look& look, const Picture& src, MP_Params p)
{
    Picture pic = src;
    MP_UI_SetRandomSeed(kSeed);
    EXPECT_EQ(MP_calcKernelCPU(look.name, W, H, pic.data(), pic.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
    return pic;
}

} // namespace

TEST(Composite, EveryLookIsItsStepsRunOneAfterAnother)
{
    const Picture src = picture(W, H, 23);
    for (const Look& look : looks()) {
        SCOPED_TRACE(look.name + std::string(" ") + std::to_string(look.sliders[0]));
        struct Layer {
            float mode, opacity;
            bool geometry;
        };
        for (const Layer& layer : {Layer{0.0f, 100.0f, false}, Layer{3.0f, 60.0f, false}, Layer{0.0f, 100.0f, true},
                                   Layer{1.0f, 0.0f, false}}) {
            SCOPED_TRACE(layer.mode + layer.opacity + (layer.geometry ? 1000 : 0));
            MP_Params p = lookRecord(look);
            setCombo(p, look.combo, layer.mode, layer.opacity);
            if (layer.geometry)
                setGeometry(p, look.geometry);
            std::vector<Step> steps;
            const Picture out = runRecorded(look, src, p, &steps);
            const Picture chain = replay(steps, src);
            EXPECT_EQ(steps.size(), look.steps);
            const bool plainCopy = layer.mode == 0.0f && layer.opacity == 100.0f && !layer.geometry;
            EXPECT_EQ(out, plainCopy ? chain : blendOver(src, chain, p, look.combo, look.geometry));
            EXPECT_EQ(inPlace(look, src, p), out);
        }
    }
}

TEST(Composite, StepsSeeTheLooksOwnStepsOnly)
{
    // A style's brightness step is a look itself: its inner steps are not the style's.
    const Look& lomo = looks()[8];
    std::vector<Step> steps;
    runRecorded(lomo, picture(W, H, 24), lookRecord(lomo), &steps);
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[5].front, &MP_calcPixelDynamicLuminance);
}
