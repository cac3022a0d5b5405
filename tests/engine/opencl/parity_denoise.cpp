// Parity of the denoise kernels: the device program against the processor fronts.
// The table row runs the min-max kernel with its layer row, a geometry set and a
// mask curve; the second test runs its plain form (no layer, no geometry) at
// several strengths, with and without panorama wrap, on the whole-picture and the
// stripe road and on pictures one row or one column wide.

#include "parity_rows.h"
#include "pocl_fixture.h"

#include <cstdlib>

namespace {

// A mask curve that is not flat: full effect in the shadows, half in the lights.
void SetMaskCurve(MP_Params& p, int row)
{
    const float pts[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 0.9f, 0.6f, 0.7f, 0.8f, 0.5f, 1.0f, 0.5f};
    for (int k = 0; k < 12; ++k)
        p.p[row][k] = pts[k];
}

void MinMaxSetup(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    SetMaskCurve(p, 1);
    p.p[2][0] = 4.0f;
    p.p[2][1] = 75.0f;
    ParitySetGeometry(p, 3);
}

// The layer blend truncates a float to 16 bits on both roads: one step.
const ParityRow kRows[] = {
    {"MP_calcPixelDeNoiseMinMax", MinMaxSetup, 1},
};
TK_PARITY_ROWS(kRows);

// ---------------------------------------------------------------- plain forms
struct PlainCase {
    const char* label;
    float strength;
    bool maskCurve; // the curve above, else a flat 1
    int panorama;
};

const PlainCase kPlain[] = {
    {"strength 0.5, full mask", 0.5f, false, 0},
    {"strength 1, mask curve", 1.0f, true, 0},
    {"strength 1, mask curve, panorama", 1.0f, true, 1},
    {"strength 0.2, full mask, panorama", 0.2f, false, 1},
    {"strength 0.05, mask curve", 0.05f, true, 0},
};

class DenoisePlainParity : public PoclTest {};

TEST_F(DenoisePlainParity, MinMaxPlainFormMatchesTheProcessorOnEveryRoad)
{
    struct Road {
        const char* name;
        int width, height;
        bool stripes;
    };
    const Road roads[] = {{"whole", 41, 37, false}, {"striped", 19, 1040, true}, {"one row", 23, 1, false},
                          {"one column", 1, 29, false}};
    for (const PlainCase& c : kPlain) {
        SCOPED_TRACE(c.label);
        MP_Params params = BaseParams();
        params.p[0][0] = c.strength;
        if (c.maskCurve) {
            SetMaskCurve(params, 1);
        } else {
            for (int k = 0; k < 6; ++k) {
                params.p[1][2 * k] = 0.2f * static_cast<float>(k);
                params.p[1][2 * k + 1] = 1.0f;
            }
        }
        params.p[2][1] = 100.0f;
        MP_UI_SetPanoramaMode(c.panorama);
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            auto source = TestPicture(road.width, road.height, 31);
            // A black pixel and a flat patch, which both roads pass through unchanged
            // before the mask mix.
            source[0] = source[1] = source[2] = 0;
            for (int y = 10; y < 15 && y < road.height; ++y)
                for (int x = 10; x < 15 && x < road.width; ++x)
                    for (int k = 0; k < 3; ++k)
                        source[(static_cast<size_t>(y) * road.width + x) * 3 + k] = static_cast<uint16_t>(20000 + 7000 * k);
            std::vector<uint16_t> device(source.size()), processor(source.size());
            if (road.stripes)
                OnlyStripesFit(road.width, road.height);
            ASSERT_EQ(Run("MP_calcPixelDeNoiseMinMax", road.width, road.height, source.data(), device.data(), params),
                      MP_SUCCESS);
            ASSERT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU) << "the device did not run";
            MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceLimit());
            ASSERT_EQ(RunOnProcessor("MP_calcPixelDeNoiseMinMax", road.width, road.height, source.data(),
                                     processor.data(), params),
                      MP_SUCCESS);
            int worst = 0;
            size_t at = 0;
            for (size_t i = 0; i < device.size(); ++i) {
                const int d = std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i]));
                if (d > worst) {
                    worst = d;
                    at = i;
                }
            }
            EXPECT_EQ(worst, 0) << "sample " << at << " device " << device[at] << " processor " << processor[at];
        }
        MP_UI_SetPanoramaMode(0);
    }
}

} // namespace
