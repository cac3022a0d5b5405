#pragma once
// Shared frame of the alignment searches: work-area split, bitmap building with
// caller-owned tables, scoring and acceptance. Private to the alignment files.

#include "engine/operators/hdr/mp_align.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mp_align {

constexpr int LUMINANCE_BINS = 16384;

// Histogram and level table of one bitmap build; kept on the heap because job
// threads may run on small stacks.
struct MTBTables {
    uint32_t histogram[LUMINANCE_BINS];
    uint8_t level[LUMINANCE_BINS];
};

// Builds a bitmap with the given tables (no allocation).
void calcMTB(MTBTables& tables, const uint16_t* picture, uint8_t* bitmap, int w, int h, float* low,
             float* mid, float* high);

// Index walk of every search: 0, -1, +1, -2, +2, ...
inline int walkOffset(int i) { return (i & 1) ? -((i + 1) >> 1) : ((i + 1) >> 1); }

inline int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Float to int by truncation, with NaN and out-of-range values clamped first.
int truncToInt(float v);

// The work area of one call: either split from the caller's block or allocated.
class Frame {
public:
    // Returns MP_ZEROPOINTER, MP_OUTOFMEMORY, MP_NOINFORMATION (empty picture) or
    // MP_SUCCESS.
    MP_Result open(MP_AlignWorkspace* work, const uint16_t* master, const uint16_t* picture, int w, int h,
                   const uint8_t* reference);

    // Builds and smooths the bitmap of `source` into the bitmap block.
    void buildBitmap(const uint16_t* source, float* low, float* mid, float* high);

    // Sampled score of the bitmap block against the reference.
    float score() const;

    uint8_t* bitmap = nullptr;
    uint8_t* scratch = nullptr;
    uint16_t* moved = nullptr;
    size_t pixels = 0;

private:
    int m_w = 0;
    int m_h = 0;
    const uint8_t* m_reference = nullptr;
    std::unique_ptr<uint8_t[]> m_ownBitmap;
    std::unique_ptr<uint8_t[]> m_ownScratch;
    std::unique_ptr<uint16_t[]> m_ownMoved;
    std::unique_ptr<MTBTables> m_tables;
};

// Acceptance rule shared by every search.
bool accepted(float before, float after);

// Points never written through: lets the searches take null output pointers.
struct Outputs {
    float before = 0.0f;
    float after = 0.0f;
    int crop[4] = {0, 0, 0, 0};

    // Points every null output of a search at this record.
    void cover(float*& b, float*& a, int*& left, int*& top, int*& right, int*& bottom)
    {
        b = b ? b : &before;
        a = a ? a : &after;
        left = left ? left : &crop[0];
        top = top ? top : &crop[1];
        right = right ? right : &crop[2];
        bottom = bottom ? bottom : &crop[3];
    }
};

} // namespace mp_align
