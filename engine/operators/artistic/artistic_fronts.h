/*
 * Declares the entry functions of the artistic picture operators, all with one signature, so a
 * single function pointer type can hold any of them. A call passes the picture size, a read-only
 * source, a writable destination, a separate pixel size for each buffer and the parameter rows,
 * and gets an MP_Result back. The functions are declared independently of each other, and the
 * header itself sets no call order. A change to the shared signature has to be made in each
 * declaration, its definition and its callers together.
 */
#pragma once
// Fronts of the artistic operators: drawing looks, hue looks, night sky and
// reflection, particles (rain, hatching, snow, bubbles), light painting, colour-key
// looks and cell looks.

#include "engine/core/mp_types.h"

#include <cstdint>

// Width and height, like srcBpp and dstBpp, are neighbouring ints, so swapped arguments compile
// without an error.
MP_Result MP_calcPixelComicPaint(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
MP_Result MP_calcPixelPencilPaint(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                  int dstBpp, MP_Params* params);
MP_Result MP_calcPixelColorPencilPaint(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                       int dstBpp, MP_Params* params);
MP_Result MP_calcPixelPopart(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                             int dstBpp, MP_Params* params);
MP_Result MP_calcPixelPsycho(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                             int dstBpp, MP_Params* params);
MP_Result MP_calcPixelStars(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                            int dstBpp, MP_Params* params);
// The const on source only bars writes through that pointer; if a caller passes the same buffer as
// destination, its content can still change.
MP_Result MP_calcPixelReflection(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
MP_Result MP_calcPixelRain(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                           int dstBpp, MP_Params* params);
MP_Result MP_calcPixelHatching(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                               int dstBpp, MP_Params* params);
// The params pointer is not const, so the signature does not promise that the rows come back
// unchanged.
MP_Result MP_calcPixelLightPaint(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
MP_Result MP_calcPixelSnow(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                           int dstBpp, MP_Params* params);
MP_Result MP_calcPixelAirBubbles(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
MP_Result MP_calcPixelSinCity(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                              int dstBpp, MP_Params* params);
MP_Result MP_calcPixelInvSinCity(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
MP_Result MP_calcPixelC64(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                          int dstBpp, MP_Params* params);
// Both picture pointers count in 16-bit elements: adding 3 to one moves it by 6 bytes, the size of
// one RGB48 pixel.
MP_Result MP_calcPixelHalftone(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                               int dstBpp, MP_Params* params);
