// The Mandelbrot start picture that the position picker shows when it has no
// picture of its own.
//
// The operator lives in the operator library, which depends on this one; the
// picture is therefore rendered through the front that the operator library
// installed in the dispatcher's table (MP_RegisterOperators before MP_UI_Init).
// Without it the picture stays black.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"

#include <cstring>

void MP_calcMandelbrotStartPicture()
{
    std::memset(g_MandelbrotPicture, 0, sizeof(g_MandelbrotPicture));
    const char* const name = "MP_calcPixelMandelbrot";
    if (MP_isKernelPlaceholder(name))
        return;
    static MP_Params params; // 12.7 kB: kept off the start-up stack
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = 0.0241f;
    params.p[2][0] = 0.25f;
    params.p[3][0] = 0.5f;
    params.p[3][1] = 0.5f;
    params.p[4][2] = 0.5f;
    params.p[4][3] = 0.7f;
    params.p[4][4] = 0.7f;
    params.p[5][1] = 100.0f;
    MP_FindKernelFront(name)(MP_MANDELBROT_PICTURE_SIZE, MP_MANDELBROT_PICTURE_SIZE, g_MandelbrotPicture,
                             g_MandelbrotPicture, 6, 6, &params);
}
