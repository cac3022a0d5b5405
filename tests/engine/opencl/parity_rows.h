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
// Rows that run whole on a picture with black, white, greys and the primaries, the
// plain (unlayered) roads of a family's point kernels.
std::vector<ParityRow>& ParityPlainRows();

// A geometry set on 'row' that covers part of the test pictures softly.
void ParitySetGeometry(MP_Params& p, int row);

struct ParityRowsAdder {
    template <size_t N>
    ParityRowsAdder(std::vector<ParityRow>& table, const ParityRow (&rows)[N])
    {
        table.insert(table.end(), rows, rows + N);
    }
};

#define TK_PARITY_CAT2(a, b) a##b
#define TK_PARITY_CAT(a, b) TK_PARITY_CAT2(a, b)
// TK_PARITY_ROWS(kMyRows); and TK_PARITY_PLAIN_ROWS(kMyPlainRows); at namespace scope.
#define TK_PARITY_ROWS(rows) static const ParityRowsAdder TK_PARITY_CAT(parityRowsAdder_, __LINE__)(ParityRows(), rows)
#define TK_PARITY_PLAIN_ROWS(rows)                                                                                     \
    static const ParityRowsAdder TK_PARITY_CAT(parityPlainRowsAdder_, __LINE__)(ParityPlainRows(), rows)
