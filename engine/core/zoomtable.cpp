// The interpolation weight curve read by the curve-weighted samplers.

#include "engine/core/mp_engine.h"

#include <cmath>
#include <cstdio>

// Holds a curve sampled at x = k / 65535 in fixed point, with 16384 for 1.0; a call to
// MP_UI_CalcZoomTable overwrites the whole table, and an unlisted type fills it with zeros.
int32_t g_ZoomTable[65536];

void MP_UI_CalcZoomTable(int type)
{
    constexpr double kPi = 3.14159265358979323846;
    for (int k = 0; k < 65536; ++k) {
        const double x = static_cast<double>(k) / 65535.0;
        // Sign and distance from the middle let the roots bend both halves alike: for type 2 an x
        // near 0.625 gives m 0.25, root 0.5 and d 0.75, stored as about 12288.
        const double s = x > 0.5 ? 1.0 : (x < 0.5 ? -1.0 : 0.0);
        const double m = 2.0 * std::fabs(x - 0.5);
        double d;
        switch (type) {
        case 1:
            d = x;
            break;
        case 2:
            d = (1.0 + s * std::sqrt(m)) / 2.0;
            break;
        case 3:
            d = (1.0 + s * std::pow(m, 0.333)) / 2.0;
            break;
        case 4:
            d = (1.0 + std::sin((x - 0.5) * kPi)) / 2.0;
            break;
        case 5:
            d = (1.0 + std::sin(s * std::sqrt(m) * kPi / 2.0)) / 2.0;
            break;
        case 6:
            d = (1.0 + std::sin(s * std::pow(m, 0.333) * kPi / 2.0)) / 2.0;
            break;
        default:
            d = 0.0;
            break;
        }
        d = d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d);
        g_ZoomTable[k] = static_cast<int32_t>(d * 16384.0);
    }
    std::printf("MP_UI_CalcZoomTable: %d\r\n", type);
}
