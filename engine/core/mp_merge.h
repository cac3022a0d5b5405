#pragma once
// Merge of an exposure series into a floating-point RGB bitmap for saving as a
// high-dynamic-range file.

#include "engine/core/mp_types.h"

struct FIBITMAP;

// Filled by the caller after clearing it to zero.
struct MP_SeriesMergeRecord {
    int32_t width;
    int32_t height;
    const uint16_t* picture;     // RGB48 exposure picture
    const uint16_t* weightMap;   // computed weight map, width x height
    const int16_t* weightEdits;  // manual weight-map edits, width x height
    float globalWeight;          // not read by the merge
    const uint16_t* master;      // not read by the merge
    float curveValue;            // no effect on the merge
    FIBITMAP* output;            // RGBF bitmap of width x height
};

// Merges rows [y0, y1) into the output bitmap and normalises it, reporting progress
// to the given stage. MP_ZEROPOINTER without an output bitmap, MP_OUTOFMEMORY when
// the row buffers cannot be had (the bitmap is then left as it was).
MP_Result MP_calcPreviewMerge(MP_SeriesMergeRecord* record, int y0, int y1, int stage);

// Pixel weight of a fitted fusion by type 0..5 (0 for other types); r, g, b in 0..1.
float MP_calcHDRWeight(int type, float r, float g, float b);
