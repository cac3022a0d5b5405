// Parity rows of the position and lens kernels: sliders away from their neutral
// values; rows with a layer mode and a geometry set run the layered road, the
// others the plain one.

#include "engine/core/mp_kernels.h"
#include "parity_rows.h"
#include "pocl_fixture.h"

#include <cstdlib>
#include <vector>

namespace {

// Plain setups in this group write slider rows first and then a layer row, whose column 0 is the
// blend mode and column 1 the opacity. Only the opacity is written here, so the mode stays as the
// caller's record had it. Row 2 fills columns 2 to 4 and leaves columns 0 and 1 alone.
void Border(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.3f;
    p.p[2][2] = 0.9f;
    p.p[2][3] = 0.8f;
    p.p[2][4] = 0.2f;
    p.p[3][1] = 100.0f;
}
// Overrides one slider after the shared setup has run; with the two lines swapped, Border would
// put 0.6 back. The plain table holds this case to tolerance 0, while Border itself is allowed one
// step.
void BorderSquare(MP_Params& p)
{
    Border(p);
    p.p[0][0] = 0.0f;
}
// The pattern of the layered setups: run the plain one, then replace its mode and opacity, then
// fill the geometry row, which directly follows the layer row (3, then 4). The plain setup has to
// come first, because it writes opacity 100 and would undo the 80.
void BorderLayered(MP_Params& p)
{
    Border(p);
    p.p[3][0] = 9.0f; // screen
    p.p[3][1] = 80.0f;
    ParitySetGeometry(p, 4);
}

// Takes the strength as a second argument, so it cannot stand in a row table, whose setups are
// called with the record alone. The small wrappers below bind one strength each, on either side of
// 0.5.
void Vignette(MP_Params& p, float strength)
{
    p.p[0][0] = strength;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.4f;
    p.p[3][0] = 0.4f;
    p.p[3][1] = 0.6f;
    p.p[4][2] = 1.0f;
    p.p[4][3] = 0.9f;
    p.p[4][4] = 0.7f;
    p.p[5][1] = 100.0f;
}
void VignetteDark(MP_Params& p) { Vignette(p, 0.2f); }
void VignetteLight(MP_Params& p) { Vignette(p, 0.8f); }
void VignetteLayered(MP_Params& p)
{
    Vignette(p, 0.3f);
    p.p[5][0] = 13.0f; // hard light
    p.p[5][1] = 70.0f;
    ParitySetGeometry(p, 6);
}

void CenterLight(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.45f;
    p.p[3][1] = 0.55f;
    p.p[4][1] = 100.0f;
}
void CenterLightLayered(MP_Params& p)
{
    CenterLight(p);
    p.p[4][0] = 9.0f;
    p.p[4][1] = 60.0f;
    ParitySetGeometry(p, 5);
}

// The strength picks the case: 0.2 and 0.85 lie on opposite sides of the middle. At 0.5 the plain
// table demands identical samples, against four steps for the other two.
void Lens(MP_Params& p, float strength)
{
    p.p[0][0] = strength;
    p.p[1][0] = 0.4f;
    p.p[1][1] = 0.55f;
    p.p[2][1] = 100.0f;
}
void LensBarrel(MP_Params& p) { Lens(p, 0.2f); }
void LensPincushion(MP_Params& p) { Lens(p, 0.85f); }
void LensNeutral(MP_Params& p) { Lens(p, 0.5f); }
void LensLayered(MP_Params& p)
{
    Lens(p, 0.3f);
    p.p[2][0] = 9.0f;
    p.p[2][1] = 75.0f;
    ParitySetGeometry(p, 3);
}

// Rows 1 to 3 get three different values (0.1, 0.5, 0.9), so a mix-up between these rows on one
// side can show as a difference.
void Chromatic(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.1f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.9f;
    p.p[4][0] = 0.5f;
    p.p[4][1] = 0.5f;
    p.p[5][1] = 100.0f;
}
void ChromaticLayered(MP_Params& p)
{
    Chromatic(p);
    p.p[5][0] = 13.0f;
    p.p[5][1] = 85.0f;
    ParitySetGeometry(p, 6);
}

void Focus(MP_Params& p)
{
    p.p[0][0] = 0.02f;
    p.p[1][0] = 0.4f;
    p.p[2][0] = 0.4f;
    p.p[2][1] = 0.6f;
    p.p[3][1] = 100.0f;
}
void FocusLayered(MP_Params& p)
{
    Focus(p);
    // The one setup in this group with mode 6; the other layered ones use 9 or 13. Changing it
    // drops that blend from these rows.
    p.p[3][0] = 6.0f;
    p.p[3][1] = 80.0f;
    ParitySetGeometry(p, 4);
}


// ---------------------------------------------------------------- distortions and path blurs
void Rotate(MP_Params& p)
{
    p.p[0][0] = 0.43f;
    p.p[1][0] = 0.56f;
    p.p[2][0] = 0.2f;
    p.p[3][0] = 0.45f;
    p.p[3][1] = 0.55f;
    p.p[4][1] = 100.0f;
}
void RotateLayered(MP_Params& p)
{
    Rotate(p);
    p.p[4][0] = 9.0f;
    p.p[4][1] = 70.0f;
    ParitySetGeometry(p, 5);
}
void Horizon(MP_Params& p)
{
    p.p[0][0] = 0.9f;
    p.p[1][0] = 0.1f;
    p.p[2][0] = 0.5f;
    p.p[2][1] = 0.4f;
    p.p[3][1] = 100.0f;
}
void HorizonLayered(MP_Params& p)
{
    Horizon(p);
    p.p[3][0] = 13.0f;
    p.p[3][1] = 80.0f;
    ParitySetGeometry(p, 4);
}
void Twirl(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.2f;
    p.p[2][0] = 0.1f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.45f;
    p.p[4][1] = 100.0f;
}
void TwirlLayered(MP_Params& p)
{
    Twirl(p);
    p.p[4][0] = 9.0f;
    p.p[4][1] = 60.0f;
    ParitySetGeometry(p, 5);
}
void AddFrame(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.4f;
    p.p[1][1] = 0.6f;
    p.p[2][1] = 100.0f;
}
void AddFrameLayered(MP_Params& p)
{
    AddFrame(p);
    p.p[2][0] = 9.0f;
    p.p[2][1] = 75.0f;
    ParitySetGeometry(p, 3);
}
void Perspective(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.1f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}
void PerspectiveLayered(MP_Params& p)
{
    Perspective(p);
    p.p[4][0] = 13.0f;
    p.p[4][1] = 90.0f;
    ParitySetGeometry(p, 5);
}
void Airbag(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.2f;
    p.p[2][0] = 0.45f;
    p.p[2][1] = 0.5f;
    p.p[3][1] = 100.0f;
}
void AirbagLayered(MP_Params& p)
{
    Airbag(p);
    p.p[3][0] = 9.0f;
    p.p[3][1] = 65.0f;
    ParitySetGeometry(p, 4);
}
void Magnet(MP_Params& p)
{
    p.p[0][0] = 0.9f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.1f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}
void MagnetLayered(MP_Params& p)
{
    Magnet(p);
    // Moves the first slider from 0.9 to the other side of the middle, so the layered and plain
    // tables together cover both ends of its range.
    p.p[0][0] = 0.1f;
    p.p[4][0] = 9.0f;
    p.p[4][1] = 80.0f;
    ParitySetGeometry(p, 5);
}
// Writes six points as x, y pairs over columns 0 to 11 of one row, with x evenly spaced from 0 to
// 1. For k = 3 column 6 gets 0.6 and column 7 gets ys[3]. The array reference fixes the size: a
// braced list of more than six values does not compile, and a shorter one is filled up with zeros.
void Curve(MP_Params& p, int row, const float (&ys)[6])
{
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * static_cast<float>(k);
        p.p[row][2 * k + 1] = ys[k];
    }
}
void Wave(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.3f;
    p.p[3][0] = 0.2f;
    p.p[4][0] = 0.1f;
    Curve(p, 5, {0.1f, 0.3f, 0.8f, 1.0f, 0.6f, 0.4f});
    p.p[6][1] = 100.0f;
    // This input lies outside the p rows, and no other setup in this group sets it. WaveLayered
    // gets it through Wave.
    p.anim_count = 3.0f;
}
void WaveLayered(MP_Params& p)
{
    Wave(p);
    p.p[6][0] = 9.0f;
    p.p[6][1] = 70.0f;
    ParitySetGeometry(p, 7);
}
void Warp(MP_Params& p)
{
    p.p[0][0] = 0.1f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.4f;
    p.p[2][1] = 0.6f;
    Curve(p, 3, {1.0f, 0.9f, 0.6f, 0.8f, 1.0f, 0.7f});
    p.p[4][1] = 100.0f;
}
void WarpLayered(MP_Params& p)
{
    Warp(p);
    p.p[4][0] = 13.0f;
    p.p[4][1] = 85.0f;
    ParitySetGeometry(p, 5);
}
// Shared part of the blur and sharpen setups. It leaves row 0 unset, so each caller must write its
// own strength there.
void Direction(MP_Params& p)
{
    p.p[1][0] = 0.1f;
    p.p[1][1] = 0.7f;
    p.p[1][2] = 0.8f;
    p.p[1][3] = 0.3f;
    Curve(p, 2, {0.5f, 0.9f, 1.0f, 0.8f, 1.0f, 0.6f});
    p.p[3][1] = 100.0f;
}
void DirBlur(MP_Params& p)
{
    Direction(p);
    p.p[0][0] = 0.8f;
}
void DirBlurLayered(MP_Params& p)
{
    DirBlur(p);
    p.p[3][0] = 9.0f;
    p.p[3][1] = 70.0f;
    ParitySetGeometry(p, 4);
}
void DirSharpen(MP_Params& p)
{
    Direction(p);
    p.p[0][0] = 0.6f;
}
void DirSharpenLayered(MP_Params& p)
{
    DirSharpen(p);
    p.p[3][0] = 13.0f;
    p.p[3][1] = 75.0f;
    ParitySetGeometry(p, 4);
}
void RadialBlur(MP_Params& p)
{
    p.p[0][0] = 0.1f;
    p.p[1][0] = 0.8f;
    p.p[2][1] = 100.0f;
}
void RadialBlurLayered(MP_Params& p)
{
    RadialBlur(p);
    p.p[2][0] = 9.0f;
    p.p[2][1] = 80.0f;
    ParitySetGeometry(p, 3);
}

void TiltShift(MP_Params& p)
{
    p.p[0][0] = 0.01f; // radius 5
    p.p[1][0] = 0.4f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = 0.1f;
    p.p[3][1] = 0.3f;
    p.p[3][2] = 0.9f;
    p.p[3][3] = 0.6f;
    p.p[4][1] = 100.0f;
    // The width argument must stay in step with the radius that the slider in row 0 stands for;
    // change 0.01 and the 5 has to change with it. The call takes the record by pointer, after its
    // rows are filled.
    MP_calcKernelWidths(5, &p);
}
void TiltShiftLayered(MP_Params& p)
{
    TiltShift(p);
    // Changes only row 2, so the radius and the widths set up by TiltShift still belong together.
    p.p[2][0] = 0.3f;
    p.p[4][0] = 9.0f;
    p.p[4][1] = 70.0f;
    ParitySetGeometry(p, 5);
}
void TiltColor(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.2f;
    p.p[2][1] = 0.1f;
    p.p[2][2] = 0.7f;
    p.p[2][3] = 0.9f;
    p.p[3][2] = 0.9f;
    p.p[3][3] = 0.5f;
    p.p[3][4] = 0.1f;
    p.p[4][1] = 100.0f;
}
void TiltColorLayered(MP_Params& p)
{
    TiltColor(p);
    p.p[4][0] = 13.0f;
    p.p[4][1] = 80.0f;
    ParitySetGeometry(p, 5);
}

// The power tables are computed per pixel on the device with the same index and
// double-precision power; the only differences come from the device's single
// precision square roots and powers, one step of a sample at most for the point
// operators. A resampled position that lands a hair apart can move a fixed-point
// weight by one 1/16384 step: a few sixteen-bit steps. The focus sums the same
// table weights in the same order; its device roots and powers allow two steps.
const ParityRow kRows[] = {
    {"MP_calcPixelBorder", BorderLayered, 1},
    {"MP_calcPixelVignette", VignetteLayered, 1},
    {"MP_calcPixelCenterLight", CenterLightLayered, 1},
    {"MP_calcPixelLensCorrection", LensLayered, 4},
    {"MP_calcPixelChromaticMove", ChromaticLayered, 4},
    {"MP_calcPixelFocus", FocusLayered, 2},
    {"MP_calcPixelRotate", RotateLayered, 4},
    {"MP_calcPixelHorizon", HorizonLayered, 4},
    {"MP_calcPixelTwirl", TwirlLayered, 4},
    {"MP_calcPixelAddFrame", AddFrameLayered, 4},
    {"MP_calcPixelPerspective", PerspectiveLayered, 4},
    {"MP_calcPixelAirbag", AirbagLayered, 4},
    {"MP_calcPixelMagnet", MagnetLayered, 4},
    {"MP_calcPixelWaveDistort", WaveLayered, 4},
    {"MP_calcPixelWarp", WarpLayered, 2},
    {"MP_calcPixelDirBlur", DirBlurLayered, 2},
    {"MP_calcPixelDirSharpen", DirSharpenLayered, 2},
    {"MP_calcPixelRadialBlur", RadialBlurLayered, 2},
    {"MP_calcPixelTiltShift", TiltShiftLayered, 2},
    {"MP_calcPixelTiltColor", TiltColorLayered, 1},
};
// Registers the layered rows alone; the plain setups are reached through the test below.
TK_PARITY_ROWS(kRows);

// The plain road (mode 0, opacity 100, no geometry) of every kernel and mode.
const ParityRow kPlainRows[] = {
    {"MP_calcPixelBorder", Border, 1},
    {"MP_calcPixelBorder", BorderSquare, 0},
    {"MP_calcPixelVignette", VignetteDark, 1},
    {"MP_calcPixelVignette", VignetteLight, 1},
    {"MP_calcPixelCenterLight", CenterLight, 1},
    {"MP_calcPixelLensCorrection", LensBarrel, 4},
    {"MP_calcPixelLensCorrection", LensPincushion, 4},
    {"MP_calcPixelLensCorrection", LensNeutral, 0},
    {"MP_calcPixelChromaticMove", Chromatic, 4},
    {"MP_calcPixelFocus", Focus, 2},
    {"MP_calcPixelRotate", Rotate, 4},
    {"MP_calcPixelHorizon", Horizon, 4},
    {"MP_calcPixelTwirl", Twirl, 4},
    {"MP_calcPixelAddFrame", AddFrame, 4},
    {"MP_calcPixelPerspective", Perspective, 4},
    {"MP_calcPixelAirbag", Airbag, 4},
    {"MP_calcPixelMagnet", Magnet, 4},
    {"MP_calcPixelWaveDistort", Wave, 4},
    {"MP_calcPixelWarp", Warp, 2},
    {"MP_calcPixelDirBlur", DirBlur, 2},
    {"MP_calcPixelDirSharpen", DirSharpen, 2},
    {"MP_calcPixelRadialBlur", RadialBlur, 2},
    {"MP_calcPixelTiltShift", TiltShift, 2},
    {"MP_calcPixelTiltColor", TiltColor, 1},
};

using LensParity = PoclTest;

// Runs each plain row on the device and on the processor from the same picture, then checks two
// things: the largest difference and how many samples differ. A failed ASSERT ends the whole test,
// leaving later rows unrun, while a failed EXPECT lets the loop go on.
TEST_F(LensParity, PlainRoadsMatchTheProcessor)
{
    const int width = 61, height = 37;
    const std::vector<uint16_t> source = TestPicture(width, height, 21);
    for (const ParityRow& row : kPlainRows) {
        // A new record for each row, since setups write only some fields and values from the row
        // before would otherwise remain.
        MP_Params params = BaseParams();
        row.setup(params);
        std::vector<uint16_t> device(source.size()), processor(source.size());
        ASSERT_EQ(Run(row.name, width, height, source.data(), device.data(), params), MP_SUCCESS) << row.name;
        // Without this check, a run that did not use the device could compare the processor with
        // itself and pass. It comes before the processor run, so it speaks of the device run
        // alone.
        ASSERT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU) << row.name << ": the device did not run";
        ASSERT_EQ(RunOnProcessor(row.name, width, height, source.data(), processor.data(), params), MP_SUCCESS);
        int worst = 0;
        size_t at = 0, differing = 0;
        for (size_t i = 0; i < source.size(); ++i) {
            const int d = std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i]));
            differing += d != 0;
            // The strict comparison keeps the first sample with the largest difference. With no
            // difference, at stays 0, still a valid index for the message. Samples are interleaved
            // by threes: 200 is pixel 66, third channel, which at width 61 is x = 5, y = 1.
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        EXPECT_LE(worst, row.tolerance) << row.name << ": sample " << at << " device " << device[at] << " processor "
                                        << processor[at];
        // Differences are rare hair-line cases, never a shifted picture.
        EXPECT_LE(differing, source.size() / 50) << row.name;
    }
}

} // namespace
