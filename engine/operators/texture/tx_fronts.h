/*
 * Gives the texture and light operators one common calling shape, through which the registration
 * table takes their addresses. A front receives the picture size, a source and a destination of
 * 16-bit samples, a Bpp value for each and the parameter rows, and reports through MP_Result.
 * Because the table stores them all as one pointer type, a signature changed here has to change in
 * MP_KernelFront and in the other fronts as well.
 */
#pragma once
// Fronts of the texture and light overlay operators.

#include "engine/core/mp_types.h"

MP_Result MP_calcPixelSoapBubbles(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelMoon(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelGlasStruct(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureTone(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelCubify(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureDust(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureLight(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelLightBorder(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelFaultExposure(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureGlow(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureSpot(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureFirework(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureDouble(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureFilmframe(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureProjection(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureVignette(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureCloth(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureLinen(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureCrack(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureStone(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructurePaper(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureMetal(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructureWave(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelStructurePuzzle(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelFlags(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelMotiv(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelHWMotiv(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelBlackWhite(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelLensFlare(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
MP_Result MP_calcPixelLensGlow(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
// Row 0 scales the light, row 1 the radius relative to the larger picture side, and row 2 widens
// the band. Rows 3 and 4 set the left and right end of the arc, row 5 the centre, which is moved
// down by a further 0.3 of the height. srcBpp is ignored.
MP_Result MP_calcPixelRegenbogen(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
// Row 0 is the strength, row 1 the strip height, row 2 the wobble, and row 3 picks the pattern.
// Row 4 holds start and end of the line as fractions of the picture, and columns 2 to 4 of row 5
// the colour. An empty picture returns MP_SUCCESS at once; without a temporary buffer the result
// is MP_OUTOFMEMORY and dst is left as it was.
MP_Result MP_calcPixelPolarLight(int w, int h, const uint16_t* src, uint16_t* dst, int srcBpp, int dstBpp, MP_Params* p);
