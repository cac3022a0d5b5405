#pragma once
// The rows of the kernel parity table. Each operator family keeps its rows in a
// file of its own (parity_<family>.cpp) and adds them with TK_PARITY_ROWS; the
// table test walks them all.

#include "engine/core/mp_types.h"

#include <ostream>
#include <vector>

// Parameters that make the kernel work, with its layer row and, where it has one,
// a geometry set.
using ParitySetup = void (*)(MP_Params&);

struct ParityRow {
    const char* name;
    ParitySetup setup;
    int tolerance;  // largest difference of one 16-bit sample
    int dstBpp = 6; // 2 for kernels that write a one-channel map
};

inline void PrintTo(const ParityRow& row, std::ostream* os) { *os << row.name; }

std::vector<ParityRow>& ParityRows();

// A geometry set on 'row' that covers part of the test pictures softly.
void ParitySetGeometry(MP_Params& p, int row);

struct ParityRowsAdder {
    template <size_t N>
    explicit ParityRowsAdder(const ParityRow (&rows)[N])
    {
        ParityRows().insert(ParityRows().end(), rows, rows + N);
    }
};

#define TK_PARITY_CAT2(a, b) a##b
#define TK_PARITY_CAT(a, b) TK_PARITY_CAT2(a, b)
// TK_PARITY_ROWS(kMyRows); at namespace scope, once per file.
#define TK_PARITY_ROWS(rows) static const ParityRowsAdder TK_PARITY_CAT(parityRowsAdder_, __LINE__)(rows)
