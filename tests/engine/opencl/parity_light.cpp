// Parity rows of the light operators' kernels: bilateral smoothing, glow, local
// contrast and chroma balance. The kernels compute the fronts' rules; what differs
// is the rounding of exp and pow on the device against the fronts' tables and the
// spline evaluated from its coefficients against the spline table.

#include "parity_rows.h"
#include "pocl_fixture.h"

#include <cstdlib>
#include <string>

namespace {

void curve(MP_Params& p, int row)
{
    const float ys[6] = {0.2f, 0.5f, 0.9f, 1.0f, 0.8f, 0.6f};
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = i * 0.2f;
        p.p[row][2 * i + 1] = ys[i];
    }
}

void ChannelSmoothSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.3f;
    p.p[3][0] = 1.0f;
    p.p[4][0] = 9.0f; // screen
    p.p[4][1] = 80.0f;
    ParitySetGeometry(p, 5);
}

void ImageSmoothSetup(MP_Params& p)
{
    p.p[0][0] = 0.0125f;
    p.p[1][0] = 0.25f;
    curve(p, 2);
    p.p[3][1] = 100.0f;
    ParitySetGeometry(p, 4);
}

void ColorSmoothSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.5f;
    p.p[2][2] = 0.39f;
    p.p[2][3] = 0.5f;
    p.p[2][4] = 0.74f;
    p.p[3][1] = 100.0f;
}

void VeilingGlareSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.7f;
    curve(p, 2);
    p.p[3][0] = 3.0f;
    p.p[3][1] = 90.0f;
    ParitySetGeometry(p, 4);
}

void ImageBloomSetup(MP_Params& p)
{
    p.p[0][0] = 0.0125f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.387097f;
    curve(p, 3);
    p.p[4][1] = 100.0f;
    ParitySetGeometry(p, 5);
}

void LocalContrastSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.9f;
    curve(p, 2);
    p.p[3][1] = 100.0f;
    ParitySetGeometry(p, 4);
}

void LocalContourSetup(MP_Params& p)
{
    p.p[0][0] = 0.0125f;
    p.p[1][0] = 0.85f;
    curve(p, 2);
    p.p[3][0] = 12.0f; // soft light
    p.p[3][1] = 100.0f;
}

void ColorContrastSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.6f;
    curve(p, 2);
    p.p[3][1] = 100.0f;
    ParitySetGeometry(p, 4);
}

void BalanceChromaSetup(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.49f;
    curve(p, 2);
    p.p[3][1] = 70.0f;
    ParitySetGeometry(p, 4);
}

const ParityRow kRows[] = {
    {"MP_calcPixelChannelSmooth", ChannelSmoothSetup, 1},
    {"MP_calcPixelImageSmooth", ImageSmoothSetup, 1},
    {"MP_calcPixelColorSmooth", ColorSmoothSetup, 1},
    {"MP_calcPixelSkySmooth", ColorSmoothSetup, 1},
    // The glare's push |mean - c|^(1 - k/2) is steep next to 0: a mean one rounding
    // apart can fall on the next table entry, a few 16-bit steps away.
    {"MP_calcPixelVeilingGlare", VeilingGlareSetup, 6},
    {"MP_calcPixelImageBloom", ImageBloomSetup, 1},
    // A mean one rounding apart can fall on the next entry of the power curve.
    {"MP_calcPixelLocalContrast", LocalContrastSetup, 2},
    // One device step in a first run moves the contour gain 20 k d by 21 / 65535 in
    // the second run of a chain: the tolerance covers that amplification.
    {"MP_calcPixelLocalContour", LocalContourSetup, 3},
    {"MP_calcPixelColorContrast", ColorContrastSetup, 2},
    {"MP_calcPixelBalanceChroma", BalanceChromaSetup, 1},
};

TK_PARITY_ROWS(kRows);

// With panorama wrap the window columns read across the left and right edge and the
// first window row is the picture's first row: the device follows the processor,
// whole and in stripes.
class LightPanoramaParity : public PoclTest {};

TEST_F(LightPanoramaParity, WrappedWindowsMatchTheProcessor)
{
    MP_UI_SetPanoramaMode(1);
    for (const ParityRow& row : kRows) {
        SCOPED_TRACE(row.name);
        MP_Params params = BaseParams();
        row.setup(params);
        params.p[0][0] *= 1.5f; // a coarser lattice: first rows off the lattice
        const int sizes[][2] = {{31, 23}, {19, 1100}};
        for (const auto& size : sizes) {
            const int width = size[0], height = size[1];
            const auto source = TestPicture(width, height, 17);
            std::vector<uint16_t> device(source.size()), processor(source.size());
            if (height > 600)
                OnlyStripesFit(width, height);
            ASSERT_EQ(Run(row.name, width, height, source.data(), device.data(), params), MP_SUCCESS);
            EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU);
            MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceLimit());
            ASSERT_EQ(RunOnProcessor(row.name, width, height, source.data(), processor.data(), params), MP_SUCCESS);
            int worst = 0;
            for (size_t i = 0; i < device.size(); ++i)
                worst = std::max(worst, std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i])));
            EXPECT_LE(worst, row.tolerance) << width << " x " << height;
        }
    }
    MP_UI_SetPanoramaMode(0);
}

} // namespace
