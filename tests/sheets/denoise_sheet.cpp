// Contact sheet tiles of the neighbourhood denoisers: at the catalogue default on a clean
// photo the change is slight, so each also has a tile at its strongest setting.

#include "contact_sheet.h"

namespace {

void flatCurve(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = 1.0f;
    }
}

void average(MP_Params& p)
{
    p.p[0][0] = 0.1f;
    flatCurve(p, 1);
    p.p[2][1] = 100.0f;
}
void averageSoft(MP_Params& p)
{
    average(p);
    p.p[0][0] = 1.0f;
}
void subAverage(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
}
void subAverageHalf(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
}

void gapfill(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.3f;
    flatCurve(p, 3);
    p.p[4][1] = 100.0f;
}
void gapfillStrong(MP_Params& p)
{
    gapfill(p);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 1.0f;
}

void variance(MP_Params& p)
{
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.25f;
    flatCurve(p, 2);
    p.p[3][1] = 100.0f;
}
void varianceSoft(MP_Params& p)
{
    variance(p);
    p.p[1][0] = 1.0f;
}

void minMax(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    flatCurve(p, 1);
    p.p[2][1] = 100.0f;
}
void iterative(MP_Params& p)
{
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.334f;
    p.p[2][0] = 0.25f;
    flatCurve(p, 3);
    p.p[4][1] = 100.0f;
}
void iterativeStrong(MP_Params& p)
{
    iterative(p);
    p.p[1][0] = 1.0f;
    p.p[2][0] = 1.0f;
}

void morph(MP_Params& p, float quality, float sharp)
{
    p.p[0][0] = quality;
    p.p[1][0] = sharp;
    flatCurve(p, 2);
    p.p[3][1] = 100.0f;
}
void erode(MP_Params& p) { morph(p, 0.112f, 0.75f); }
void erodeStrong(MP_Params& p) { morph(p, 1.0f, 0.75f); }
void dilate(MP_Params& p) { morph(p, 0.112f, 0.75f); }
void dilateStrong(MP_Params& p) { morph(p, 1.0f, 0.75f); }
void doppler(MP_Params& p) { morph(p, 0.223f, 0.3f); }
void dopplerStrong(MP_Params& p) { morph(p, 1.0f, 0.3f); }

void dither(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][1] = 100.0f;
}
void ditherFull(MP_Params& p)
{
    dither(p);
    p.p[0][0] = 1.0f;
}

const SheetTile kTiles[] = {
    {"denoise", "Average denoise (default 10 %)", "MP_calcPixelDeNoiseAverage", average},
    {"denoise", "Average denoise 100 % (weich)", "MP_calcPixelDeNoiseAverage", averageSoft},
    {"denoise", "Sub-step average I 1, S 1", "MP_calcPixelSubDeNoiseAverage", subAverage},
    {"denoise", "Sub-step average I 0.5, S 0.5", "MP_calcPixelSubDeNoiseAverage", subAverageHalf},
    {"denoise", "Gap fill (default 25 %, 3 passes)", "MP_calcPixelDeNoiseGapfill", gapfill},
    {"denoise", "Gap fill 100 %, 10 passes, smooth 100 %", "MP_calcPixelDeNoiseGapfill", gapfillStrong},
    {"denoise", "Variance (default r 10, 25 %)", "MP_calcPixelDeNoiseVariance", variance},
    {"denoise", "Variance r 10, Schaerfe 100 % (weich)", "MP_calcPixelDeNoiseVariance", varianceSoft},
    {"denoise", "Min-max (default 50 %)", "MP_calcPixelDeNoiseMinMax", minMax},
    {"denoise", "Iterative (default: r 10, 4 passes, 25 %)", "MP_calcPixelDeNoiseIterative", iterative},
    {"denoise", "Iterative 10 passes, 100 %", "MP_calcPixelDeNoiseIterative", iterativeStrong},
    {"denoise", "Erosion (default: 2 passes, 75 %)", "MP_calcPixelErode", erode},
    {"denoise", "Erosion 10 passes", "MP_calcPixelErode", erodeStrong},
    {"denoise", "Dilation (default: 2 passes, 75 %)", "MP_calcPixelDilate", dilate},
    {"denoise", "Dilation 10 passes", "MP_calcPixelDilate", dilateStrong},
    {"denoise", "Doppler (default: r 3, 30 %)", "MP_calcPixelDoppler", doppler},
    {"denoise", "Doppler r 10", "MP_calcPixelDoppler", dopplerStrong},
    {"denoise", "Dither FS (default 50 %: 77 levels)", "MP_calcPixelDitherFS", dither},
    {"denoise", "Dither FS 100 % (32 levels)", "MP_calcPixelDitherFS", ditherFull},
};
TK_SHEET_TILES(kTiles);

} // namespace
