// The colour wheel: white in the middle, fully saturated at half radius, black at
// the rim; red at the top.

#include "engine/core/mp_engine.h"

#include <cmath>

// Turns a position in the unit square into RGB by way of HSV: the distance from the centre is S, 1
// - S is V and the angle gives the hue. The added 90 degrees turn hue zero to the top, where y is
// smallest. At (0.5, 0.25) S and V are 0.5 and H is 0, so the result is (0.5, 0.25, 0.25). Null
// outputs are skipped.
void MP_UI_GetWheelColor(float x, float y, float* r, float* g, float* b)
{
    const float dx = (x - 0.5f) * 2.0f;
    const float dy = (y - 0.5f) * 2.0f;
    const float S = std::sqrt(dx * dx + dy * dy);
    const float V = 1.0f - S;
    float out[3];
    if (V < 0.0f) {
        // The corners of the square lie outside the circle and stay black.
        out[0] = out[1] = out[2] = 0.0f;
    } else if (S == 0.0f) {
        out[0] = out[1] = out[2] = V;
    } else {
        float H = std::atan2(dy, dx) * 180.0f / 3.1415927f + 90.0f;
        if (H < 0.0f)
            H += 360.0f;
        if (H >= 360.0f)
            H -= 360.0f;
        const float h60 = H / 60.0f;
        int k = static_cast<int>(std::floor(h60));
        const float f = h60 - static_cast<float>(k);
        const float p = V * (1.0f - S);
        const float q = V * (1.0f - S * f);
        const float t = V * (1.0f - S * (1.0f - f));
        if (k < 0)
            k = 0;
        switch (k) {
        case 0:
            out[0] = V, out[1] = t, out[2] = p;
            break;
        case 1:
            out[0] = q, out[1] = V, out[2] = p;
            break;
        case 2:
            out[0] = p, out[1] = V, out[2] = t;
            break;
        case 3:
            out[0] = p, out[1] = q, out[2] = V;
            break;
        case 4:
            out[0] = t, out[1] = p, out[2] = V;
            break;
        default:
            out[0] = V, out[1] = p, out[2] = q;
            break;
        }
    }
    if (r)
        *r = out[0];
    if (g)
        *g = out[1];
    if (b)
        *b = out[2];
}
