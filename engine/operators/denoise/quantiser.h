#pragma once
// The error-diffusion quantiser of the dither and the artefact removal: on the
// calling thread, pixel after pixel, each channel cut down to one of d levels, its
// error passed on to the right and lower neighbours in Floyd-Steinberg shares,
// scaled by a per-neighbour factor.

#include "engine/core/mp_types.h"
#include "engine/operators/mp_frame.h"

#include <cstdint>

namespace dnquant {

struct Quantiser {
    int width = 0, height = 0;
    float levels = 65535.0f;     // d
    float errorScale = 512.0f;   // E
    const uint16_t* source = nullptr; // c: what the blend mixes with
    uint16_t* work = nullptr;         // the picture that is quantised and receives the errors
    // The neighbour factor: the flatness plane value at the neighbour, or, when
    // null, the source's channel at the neighbour.
    const uint16_t* flatness = nullptr;
    uint16_t* destination = nullptr;
    mpf::Layer layer;
    int geometryRow = -1;
    MP_Params* params = nullptr;
    // Progress offset + span x (base + scale x y / height) after every row y that
    // is a multiple of 1024.
    float progressBase = 0.0f, progressScale = 1.0f;
};

void run(const Quantiser& q);

} // namespace dnquant
