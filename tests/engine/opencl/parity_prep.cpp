// Parity of the preparation kernels: the device program against the processor
// fronts. The table rows run each kernel with its layer row, a geometry set and a
// mask curve; the second test runs the plain forms (no layer, no geometry) and the
// settings the rows leave out, each on the whole-picture and the stripe road.

#include "parity_rows.h"
#include "pocl_fixture.h"

#include "engine/operators/prep/mp_prep.h"

#include <cstdlib>
#include <string>

namespace {

// A mask curve that is not flat: full effect in the shadows, half in the lights.
void SetMaskCurve(MP_Params& p, int row)
{
    // The twelve values are six x, y pairs held in slots 0 to 11 of the row, with x rising from 0
    // to 1; slots 4 and 5, for instance, hold the point (0.4, 0.9).
    const float pts[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 0.9f, 0.6f, 0.7f, 0.8f, 0.5f, 1.0f, 0.5f};
    for (int k = 0; k < 12; ++k)
        p.p[row][k] = pts[k];
}

// Writes slots 0 and 1 of the layer row. The plain setups below write slot 1 alone, at 100, and
// keep whatever mode BaseParams put in slot 0.
void SetLayer(MP_Params& p, int row, float mode, float opacity)
{
    p.p[row][0] = mode;
    p.p[row][1] = opacity;
}

// Rows 3 and 4 each hold a 3x3 matrix as nine consecutive floats: into XYZ first, then from XYZ to
// the target space.
void ColorSpaceSetup(MP_Params& p)
{
    for (int i = 0; i < 9; ++i) {
        p.p[3][i] = MP_SRGBToXYZ[i];
        p.p[4][i] = MP_ColorSpaces[2].xyzToRgb[i]; // ProPhoto: clips green and blue
    }
}

void ReExposeSetup(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.2f;
}

void SyntheticSetup(MP_Params& p) { p.p[0][0] = 0.8f; }

// Curve, layer and geometry take rows 1, 2 and 3. The blend with mode 4 at 75 percent is why this
// row gets a tolerance of 1, where the same kernel must match exactly in its plain form.
void MedianSetup(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    SetMaskCurve(p, 1);
    SetLayer(p, 2, 4.0f, 75.0f);
    ParitySetGeometry(p, 3);
}

void SharpenSetup(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    SetMaskCurve(p, 1);
    SetLayer(p, 2, 9.0f, 80.0f);
    ParitySetGeometry(p, 3);
}

// The patch kernels share one layout: strength and quality in rows 0 and 1, then curve, layer and
// geometry in three consecutive rows from curveRow on. With curveRow 2 these are rows 2, 3 and 4.
void PatchSetup(MP_Params& p, float strength, float quality, int curveRow)
{
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    SetMaskCurve(p, curveRow);
    SetLayer(p, curveRow + 1, 4.0f, 70.0f);
    ParitySetGeometry(p, curveRow + 2);
}

void LumHDSetup(MP_Params& p) { PatchSetup(p, 0.6f, 0.223f, 2); }
// The curve sits one row later for this kernel, so layer and geometry move to rows 4 and 5, and
// row 2 keeps its value from BaseParams.
void LumIterHDSetup(MP_Params& p) { PatchSetup(p, 0.6f, 0.3f, 3); }
void LumUHDSetup(MP_Params& p) { PatchSetup(p, 0.6f, 0.0f, 2); }
void HDLumSharpenSetup(MP_Params& p) { PatchSetup(p, 0.5f, 0.223f, 2); }
void UHDLumSharpenSetup(MP_Params& p) { PatchSetup(p, 0.5f, 0.0f, 2); }
void DeNoiseHDSetup(MP_Params& p) { PatchSetup(p, 0.5f, 0.223f, 2); }
void HDSharpenSetup(MP_Params& p) { PatchSetup(p, 0.5f, 0.112f, 2); }

// Exact where both roads compute in integers; one step where a float is truncated
// to 16 bits after the layer blend; the patch kernels weigh candidates with the
// device's exponential, which may differ from the processor's in the last bit.
const ParityRow kRows[] = {
    {"MP_calcPixelColorSpaceConversion", ColorSpaceSetup, 0},
    {"MP_calcPixelReExposePicture", ReExposeSetup, 0},
    {"MP_calcPixelSyntheticExposePicture", SyntheticSetup, 0},
    {"MP_calcPixelDeNoiseMedian", MedianSetup, 1},
    {"MP_calcPixelSharpen", SharpenSetup, 1},
    {"MP_calcPixelDeNoiseLumHD", LumHDSetup, 1},
    {"MP_calcPixelDeNoiseLumIterHD", LumIterHDSetup, 1},
    {"MP_calcPixelDeNoiseLumUHD", LumUHDSetup, 1},
    {"MP_calcPixelHDLumSharpen", HDLumSharpenSetup, 1},
    {"MP_calcPixelUHDLumSharpen", UHDLumSharpenSetup, 1},
    {"MP_calcPixelDeNoiseHD", DeNoiseHDSetup, 1},
    {"MP_calcPixelHDSharpen", HDSharpenSetup, 1},
};
// Appends the rows to the shared table during static initialisation; the parameterised test in
// parity_test.cpp then runs them.
TK_PARITY_ROWS(kRows);

// ---------------------------------------------------------------- plain forms
struct PlainCase {
    const char* label;
    const char* kernel;
    ParitySetup setup;
    // Largest difference allowed for one 16-bit sample; 0 demands equal pictures.
    int tolerance;
    // Handed to MP_UI_SetPanoramaMode before both runs, so device and processor work under the
    // same edge rule.
    int panorama;
};

// Sets the opacity to 100 and leaves the geometry row as BaseParams has it.
void MedianPlain(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    SetMaskCurve(p, 1);
    p.p[2][1] = 100.0f;
}
void SharpenPlain(MP_Params& p)
{
    p.p[0][0] = 0.9f;
    SetMaskCurve(p, 1);
    p.p[2][1] = 100.0f;
}
// Same layout as PatchSetup without mode and geometry: for curveRow 2 the opacity goes to row 3,
// slot 1.
void PatchPlain(MP_Params& p, float strength, float quality, int curveRow)
{
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    SetMaskCurve(p, curveRow);
    p.p[curveRow + 1][1] = 100.0f;
}
void SyntheticDarken(MP_Params& p) { p.p[0][0] = 0.1f; }
void LumHDPlain(MP_Params& p) { PatchPlain(p, 0.8f, 1.0f, 2); }
void LumIterPlain(MP_Params& p) { PatchPlain(p, 0.8f, 0.0f, 3); }
void LumUHDPlain(MP_Params& p) { PatchPlain(p, 0.8f, 0.1f, 2); }
void HDLumSharpenPlain(MP_Params& p) { PatchPlain(p, 1.0f, 0.112f, 2); }
void UHDLumSharpenPlain(MP_Params& p) { PatchPlain(p, 1.0f, 0.0f, 2); }
void DeNoiseHDPlain(MP_Params& p) { PatchPlain(p, 0.7f, 0.445f, 2); }
void HDSharpenPlain(MP_Params& p) { PatchPlain(p, 0.7f, 0.223f, 2); }
// Indices 0, 4 and 8 are the diagonal of a 3x3 matrix. The setup writes nothing else, so both
// matrices are identities only if BaseParams leaves the other entries at 0.
void ColorSpaceIdentity(MP_Params& p)
{
    for (int i = 0; i < 9; i += 4)
        p.p[3][i] = p.p[4][i] = 1.0f;
}

// The q number in a label stands for the quality set in row 1: 0.112 is q1, 0.223 is q2, 0.445 is
// q4 and 1.0 is q9.
const PlainCase kPlain[] = {
    {"median plain", "MP_calcPixelDeNoiseMedian", MedianPlain, 0, 0},
    {"median plain panorama", "MP_calcPixelDeNoiseMedian", MedianPlain, 0, 1},
    {"sharpen plain", "MP_calcPixelSharpen", SharpenPlain, 0, 0},
    {"sharpen plain panorama", "MP_calcPixelSharpen", SharpenPlain, 0, 1},
    {"synthetic darken", "MP_calcPixelSyntheticExposePicture", SyntheticDarken, 0, 0},
    {"colour space identity", "MP_calcPixelColorSpaceConversion", ColorSpaceIdentity, 0, 0},
    {"lum HD q9", "MP_calcPixelDeNoiseLumHD", LumHDPlain, 1, 0},
    {"lum iter q0", "MP_calcPixelDeNoiseLumIterHD", LumIterPlain, 1, 0},
    {"lum UHD q1", "MP_calcPixelDeNoiseLumUHD", LumUHDPlain, 1, 0},
    {"HD lum sharpen q1", "MP_calcPixelHDLumSharpen", HDLumSharpenPlain, 1, 0},
    {"UHD lum sharpen q0", "MP_calcPixelUHDLumSharpen", UHDLumSharpenPlain, 1, 0},
    {"chroma HD q4", "MP_calcPixelDeNoiseHD", DeNoiseHDPlain, 1, 0},
    {"chroma sharpen q2", "MP_calcPixelHDSharpen", HDSharpenPlain, 1, 0},
};

class PrepPlainParity : public PoclTest {};

TEST_F(PrepPlainParity, PlainFormsMatchTheProcessorWholeAndStriped)
{
    for (const PlainCase& c : kPlain) {
        SCOPED_TRACE(c.label);
        // Fresh parameters for every case, so rows written by one setup cannot reach the next.
        MP_Params params = BaseParams();
        c.setup(params);
        MP_UI_SetPanoramaMode(c.panorama);
        for (int road = 0; road < 2; ++road) {
            // Road 0 is a small picture that runs whole; road 1 is narrow and tall, so that it can
            // be cut into stripes once the memory limit is lowered.
            const int width = road == 0 ? 41 : 19, height = road == 0 ? 37 : 1040;
            const auto source = TestPicture(width, height, 21 + road);
            std::vector<uint16_t> device(source.size()), processor(source.size());
            if (road == 1)
                OnlyStripesFit(width, height);
            ASSERT_EQ(Run(c.kernel, width, height, source.data(), device.data(), params), MP_SUCCESS);
            // Checked straight after the device run: had the engine fallen back to the processor,
            // the comparison would set the processor against itself and pass.
            ASSERT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU) << "the device did not run";
            // Puts the device's own limit back, or the next case's whole-picture run would still
            // be under the lowered one.
            MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceLimit());
            ASSERT_EQ(RunOnProcessor(c.kernel, width, height, source.data(), processor.data(), params), MP_SUCCESS);
            int worst = 0;
            size_t at = 0;
            for (size_t i = 0; i < device.size(); ++i) {
                const int d = std::abs(static_cast<int>(device[i]) - static_cast<int>(processor[i]));
                // The strict comparison keeps the first sample with the largest difference; if the
                // pictures are equal, the index stays 0.
                if (d > worst) {
                    worst = d;
                    at = i;
                }
            }
            EXPECT_LE(worst, c.tolerance) << (road == 0 ? "whole" : "striped") << " sample " << at << " device "
                                          << device[at] << " processor " << processor[at];
        }
        // The panorama mode is engine state outside the parameters and would carry over into later
        // tests.
        MP_UI_SetPanoramaMode(0);
    }
}

} // namespace
