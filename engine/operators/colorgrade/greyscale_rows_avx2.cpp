// Greyscale rows with AVX2 (see greyscale_rows.h). Branches of the one-pixel rule
// become lane selects; every lane computes the same operations in the same order,
// so each grey value equals the rule's.

#include "engine/operators/colorgrade/greyscale_rows.h"

// GCC takes the instruction set as a target pragma; clang as an attribute applied
// to each function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace cg {
namespace {

using V = float __attribute__((vector_size(32)));
using VI = int __attribute__((vector_size(32)));

inline V splat(float v) { return V{v, v, v, v, v, v, v, v}; }
inline V vmax(V a, V b) { return a > b ? a : b; }
inline V vmin(V a, V b) { return a < b ? a : b; }

} // namespace

// Handles the row in blocks of eight interleaved RGB pixels and returns how many it did, so that
// GreyscaleOp::row16 can finish the tail with its one-pixel rule. Each block is loaded in full
// before it is stored, so s and d may be the same row.
int greyRowAvx2(const float weight[6], const uint16_t* s, uint16_t* d, int n)
{
    // A row of 21 pixels gives 16 here and leaves 5 to the caller; fewer than eight give 0.
    const int whole = n - n % 8;
    const V zero = splat(0.0f);
    const V sixty = splat(60.0f);
    for (int x0 = 0; x0 < whole; x0 += 8) {
        V R, G, B;
        for (int i = 0; i < 8; ++i) {
            R[i] = s[3 * (x0 + i)];
            G[i] = s[3 * (x0 + i) + 1];
            B[i] = s[3 * (x0 + i) + 2];
        }
        const V A = (R + G + B) * 0.3333f;
        const V mx = vmax(vmax(R, G), B);
        const V mn = vmin(vmin(R, G), B);
        V D = mx - mn;
        D = D > zero ? D : splat(0.001f);
        const V hR = sixty * ((G - B) / D);
        const V hG = sixty * ((B - R) / D + 2.0f);
        const V hB = sixty * ((R - G) / D + 4.0f);
        // On a tie red wins over green and green over blue, as in the if chain of
        // GreyscaleOp::grey.
        V H = mx == R ? hR : (mx == G ? hG : hB);
        H = H < zero ? H + 360.0f : H;
        V S = D / mx;
        S = S > 1.0f ? splat(1.0f) : (S < zero ? zero : S);
        // Black lanes have divided by zero above, since lanes cannot skip work; hue and saturation
        // are reset here.
        const auto lit = mx > zero;
        H = lit ? H : zero;
        S = lit ? S : zero;
        // Neighbouring bands overlap as ramps that sum to 60: hue 90 gives yellow 30 and green 30,
        // hue 330 gives red 30 and violet 30.
        const V red = H <= sixty ? sixty - H : (H >= 300.0f ? H - 300.0f : zero);
        const V yellow = (H >= zero && H < sixty) ? H : ((H >= sixty && H < 120.0f) ? 120.0f - H : zero);
        const V green = (H >= sixty && H < 120.0f) ? H - sixty : ((H >= 120.0f && H < 180.0f) ? 180.0f - H : zero);
        const V cyan = (H >= 120.0f && H < 180.0f) ? H - 120.0f : ((H >= 180.0f && H < 240.0f) ? 240.0f - H : zero);
        const V blue = (H >= 180.0f && H < 240.0f) ? H - 180.0f : ((H >= 240.0f && H < 300.0f) ? 300.0f - H : zero);
        const V violet = (H >= 240.0f && H < 300.0f) ? H - 240.0f : ((H >= 300.0f && H < 360.0f) ? 360.0f - H : zero);
        const V bands = weight[0] * red + weight[1] * yellow + weight[2] * green + weight[3] * cyan +
                        weight[4] * blue + weight[5] * violet;
        // With all weights at 1, bands is 60 and the result is A at any saturation.
        V v = S * A * bands * (1.0f / 60.0f) + (1.0f - S) * A;
        // The clamp must precede the integer conversion, which truncates and has no defined result
        // for values out of range.
        v = v > 65535.0f ? splat(65535.0f) : (v > zero ? v : zero); // NaN becomes 0
        const VI q = __builtin_convertvector(v, VI);
        for (int i = 0; i < 8; ++i) {
            const uint16_t g = static_cast<uint16_t>(q[i]);
            d[3 * (x0 + i)] = d[3 * (x0 + i) + 1] = d[3 * (x0 + i) + 2] = g;
        }
    }
    return whole;
}

} // namespace cg

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
