#pragma once
// Engine-internal: the one prepared selective geometry of the running operator.

#include "engine/core/mp_types.h"

// Largest distance sum that still lies inside a set (1.0 = 2^28).
constexpr int32_t MP_GEOMETRY_INSIDE = 0x0FFFFFFF;

struct MP_GeometryTables {
    // Per set: max(width, height) pairs; element 0 of pair x is the column term of
    // column x, element 1 of pair y the row term of row y (fixed point, 1.0 = 2^28).
    int32_t* distance[MP_GEOMETRY_SETS] = {};
    int capacity[MP_GEOMETRY_SETS] = {};
    // Edge profile of each set and the (softness exponent, shape exponent, opacity)
    // it was built for; the start keys match no prepared set.
    float profile[MP_GEOMETRY_SETS][16384] = {};
    float profileKey[MP_GEOMETRY_SETS][3] = {{-1.0f, 0.0f, 0.0f}};
    // For each row the additive and subtractive sets that reach it.
    uint8_t* addRowList = nullptr; // height x 32
    uint8_t* subRowList = nullptr;
    int32_t* addRowCount = nullptr; // height
    int32_t* subRowCount = nullptr;
    int rowCapacity = 0;

    // The prepared geometry. The record's row is never rewritten: the working form
    // of each set (kx, ky, softness exponent, shape exponent, cx, cy) lives here.
    float prepared[MP_GEOMETRY_SETS][6] = {};
    int colFirst[MP_GEOMETRY_SETS] = {}; // columns [colFirst, colLast] may lie inside set i
    int colLast[MP_GEOMETRY_SETS] = {};
    int activeSets = 0;   // sets whose direction is not 0
    int addCount = 0;     // additive sets of the prepared row
    bool ready = false;   // false when the last prepare could not get its tables
};

extern MP_GeometryTables g_GeometryTables;

// The allocator of the tables (std::malloc); tests replace it to see the prepare
// handle a refused request.
using MP_GeometryAllocFn = void* (*)(size_t);
extern MP_GeometryAllocFn g_GeometryMalloc;

// Grows the tables; false when memory was not available (the tables are then
// left without the failed part and must not be read).
bool MP_calcGeometryAllocChecked(int width, int height);
