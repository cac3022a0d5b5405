// The Mandelbrot start picture that the position picker shows when it has no
// picture of its own.

#include "engine/core/mp_engine.h"

#include <cstring>

void MP_calcMandelbrotStartPicture()
{
    // TODO(operator frame): render through the Mandelbrot operator front
    //   MP_calcPixelMandelbrot(250, 250, g_MandelbrotPicture, g_MandelbrotPicture, 6, 6, &params)
    // with p[0][0] = 0.0241, p[2][0] = 0.25, p[3][0] = 0.5, p[3][1] = 0.5, p[4][2] = 0.5,
    // p[4][3] = 0.7, p[4][4] = 0.7, p[5][1] = 100 and every other field 0. Until that
    // front exists the picture stays black.
    std::memset(g_MandelbrotPicture, 0, sizeof(g_MandelbrotPicture));
}
