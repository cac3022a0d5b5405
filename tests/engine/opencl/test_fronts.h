#pragma once
// Processor fronts the road tests rely on while the operator library has not
// installed its own: the negative (65535 - v per sample), installed for
// MP_calcPixelNegative and for MP_calcPixelTMmeandiff, a kernel that the device
// program never compiles. The operator library's fronts are installed first and
// stay in place.

#include "engine/core/mp_kernels.h"
#include "engine/operators/mp_operators.h"

#include <cstdint>
#include <vector>

// A kernel the device program never contains: its runs always fall back.
constexpr const char* kNotOnDevice = "MP_calcPixelTMmeandiff";

inline MP_Result TestNegativeFront(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                   int dstBpp, MP_Params*)
{
    const size_t samples = static_cast<size_t>(width) * height * 3;
    for (size_t i = 0; i < samples; ++i)
        destination[i] = static_cast<uint16_t>(65535 - source[i]);
    return MP_SUCCESS;
}

inline void InstallTestFronts()
{
    static const bool registered = (MP_RegisterOperators(), true);
    (void)registered;
    for (const char* name : {"MP_calcPixelNegative", kNotOnDevice})
        if (MP_isKernelPlaceholder(name))
            MP_RegisterKernelFront(name, &TestNegativeFront);
}

// A picture with some structure: every sample differs from its neighbours.
inline std::vector<uint16_t> TestPicture(int width, int height, unsigned seed = 1)
{
    std::vector<uint16_t> picture(static_cast<size_t>(width) * height * 3);
    unsigned state = seed;
    for (size_t i = 0; i < picture.size(); ++i) {
        state = state * 214013u + 2531011u;
        const size_t pixel = i / 3;
        const int x = static_cast<int>(pixel % width);
        const int y = static_cast<int>(pixel / width);
        picture[i] = static_cast<uint16_t>((x * 977 + y * 541 + (state >> 16) % 4096) & 0xFFFF);
    }
    return picture;
}
