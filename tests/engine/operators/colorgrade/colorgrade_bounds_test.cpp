// Parameter rows at and beyond their ends (and values that are no numbers) reach no
// table or picture outside its bounds: every front runs to its end and answers
// success. Run under AddressSanitizer and UBSan, out-of-range reads and undefined
// conversions show up as failures there.

#include "tests/engine/operators/colorgrade/colorgrade_reference.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace cgref;

struct Layout {
    const char* kernel;
    int comboRow;
    int geometryRow;
};

// Rows before the combo row are the operator's own (sliders, curves, colours).
const Layout kLayouts[] = {
    {"MP_calcPixelGreyscale", 6, 7},       {"MP_calcPixelColorFilter", 3, 4},   {"MP_calcPixelWhitebalance", 1, 2},
    {"MP_calcPixelColorIntensity", 2, 3},  {"MP_calcPixelColorMix", 2, 3},      {"MP_calcPixelOriginalBlend", 2, 3},
    {"MP_calcPixelBleachBypass", 3, 4},    {"MP_calcPixelHueShift", 6, 7},      {"MP_calcPixelHueExpose", 6, 7},
    {"MP_calcPixelpercentbwpoint", 3, 4},  {"MP_calcPixelLightShadow", 4, 5},   {"MP_calcPixelColorLightShadow", 2, 3},
};

const float kValues[] = {-1e30f,
                         -2.0f,
                         -1.0f,
                         -0.001f,
                         0.0f,
                         0.4999f,
                         1.0f,
                         1.001f,
                         2.0f,
                         7.0f,
                         1e30f,
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};

TEST(ColourGradeBounds, RowsAtAndBeyondTheirEndsStayInsideEveryTable)
{
    const Picture in = randomPicture(19, 11, 31);
    for (int perPixel : {0, 0x110}) {
        MP_UI_SetLuminancePerPixel(perPixel);
        for (const Layout& l : kLayouts) {
            for (float v : kValues) {
                // Every value of the operator's rows (curves then have coincident
                // positions), then the layer row with modes and opacities beyond range.
                MP_Params p = baseParams();
                for (int r = 0; r < l.comboRow; ++r)
                    for (float& x : p.p[r])
                        x = v;
                p.p[l.comboRow][0] = v;
                p.p[l.comboRow][1] = v * 100.0f;
                MP_Result r = MP_OUTOFMEMORY;
                run(l.kernel, in, p, &r);
                EXPECT_EQ(r, MP_SUCCESS) << l.kernel << " value " << v;
                // Ordered curve positions with the value only in the curve levels,
                // on the plain road.
                p = baseParams();
                for (int row = 0; row < l.comboRow; ++row) {
                    p.p[row][0] = v;
                    for (int i = 1; i < 6; ++i) {
                        p.p[row][2 * i] = 0.2f * i;
                        p.p[row][2 * i + 1] = v;
                    }
                    p.p[row][1] = v;
                }
                p.p[l.comboRow][1] = 100.0f;
                run(l.kernel, in, p, &r);
                EXPECT_EQ(r, MP_SUCCESS) << l.kernel << " curve value " << v;
            }
        }
    }
    MP_UI_SetLuminancePerPixel(0);
}

// Luminance weights above 1 (a record from elsewhere) must not push a histogram or
// table index past its end.
TEST(ColourGradeBounds, LuminanceWeightsAboveOneStayInsideTheTables)
{
    const Picture in = randomPicture(17, 9, 5);
    for (const Layout& l : kLayouts) {
        MP_Params p = baseParams();
        p.lumr = p.lumg = p.lumb = 3.0f;
        for (int r = 0; r < l.comboRow; ++r)
            p.p[r][0] = 0.7f;
        p.p[l.comboRow][1] = 100.0f;
        MP_Result r = MP_OUTOFMEMORY;
        run(l.kernel, in, p, &r);
        EXPECT_EQ(r, MP_SUCCESS) << l.kernel;
    }
}

} // namespace
