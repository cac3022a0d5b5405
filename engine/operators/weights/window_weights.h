#pragma once
// The windowed front shared by the windowed exposure weights and the focus stacks.

#include "engine/operators/weights/weights_internal.h"

namespace mpw {

// Work planes of a member: bytes a pixel, or running sums of a float plane.
enum class Planes : int {
    U16 = 2,
    Two32 = 8,
    Prefix = -1,
};

struct WindowMember {
    Planes planes;
    bool everyPixel;  // visits every window pixel (otherwise every s-th row and column)
    bool tableFirst;  // tables before the plane
    bool bilateral;   // fills the radial kernel weights
    MP_TaskFunc table; // may be null
    MP_TaskFunc plane;
    MP_TaskFunc window;
};

MP_Result windowFront(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                      const WindowMember& member);

} // namespace mpw
