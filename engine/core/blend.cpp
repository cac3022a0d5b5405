// Names and dock order of the layer blend modes; the blends themselves are inline
// in mp_blend.h.

#include "engine/core/mp_blend.h"

namespace {
// The position in this table is the mode number, which the dock order below also uses, so 3 means
// "Blendmode Multiplizieren" in both. Inserting a key mid-table renumbers all modes after it. Too
// many keys fail to compile, but too few leave null pointers at the end without an error.
const char* const kLabelKeys[MP_LAYER_METHOD_COUNT] = {
    "Blendmode Normal",
    "Blendmode Aufhellen",
    "Blendmode Abdunkeln",
    "Blendmode Multiplizieren",
    "Blendmode Durchschnitt",
    "Blendmode Länge",
    "Blendmode Doppelte Stärke",
    "Blendmode Differenz",
    "Blendmode Negation",
    "Blendmode Negativ Multiplizieren",
    "Blendmode Ausschluss",
    "Blendmode Quadratische Division",
    "Blendmode Weiches Licht",
    "Blendmode Hartes Licht",
    "Blendmode Farbig abwedeln",
    "Blendmode Farbig nachbelichten",
    "Blendmode Linear abwedeln",
    "Blendmode Linear nachbelichten",
    "Blendmode Lineares Licht",
    "Blendmode Strahlendes Licht",
    "Blendmode Lichtpunkt",
    "Blendmode Harte Mischung",
    "Blendmode Reflektieren",
    "Blendmode Leuchten",
    "Blendmode Phoenix",
    "Blendmode Division",
    "Blendmode Kubisch",
    "Blendmode Euklidisch",
    "Blendmode Farbe expandieren",
    "Blendmode Farbe komprimieren",
    "Blendmode Überblenden",
    "Blendmode Invers Addieren",
    "Blendmode Schatten dominieren",
    "Blendmode Mitteltöne dominieren",
    "Blendmode Lichter dominieren",
    "Blendmode Graustufen dominieren",
    "Blendmode Farben dominieren",
    "Blendmode Rotkanal",
    "Blendmode Grünkanal",
    "Blendmode Blaukanal",
    "Blendmode kein Rotkanal",
    "Blendmode kein Grünkanal",
    "Blendmode kein Blaukanal",
};

// Groups of the dock's combo box, separated by -1.
const int kDockOrder[] = {0,  1,  2,  4,  -1, 3,  5,  6,  26, 27, 30, -1, 7,  8,  10, 31, -1, 9,
                          12, 13, 18, 19, 20, -1, 14, 15, 16, 17, -1, 22, 23, 28, 29, 21, -1, 11,
                          24, 25, -1, 32, 33, 34, 35, 36, -1, 37, 38, 39, -1, 40, 41, 42};
} // namespace

const char* MP_LayerMethodLabelKey(int mode)
{
    // The range test also catches the -1 separators of the dock order, which give null instead of
    // reading before the table.
    return mode >= 0 && mode < MP_LAYER_METHOD_COUNT ? kLabelKeys[mode] : nullptr;
}

int MP_LayerMethodDockOrder(int* out, int capacity)
{
    // Separators count as entries: 43 modes and 9 separators make 52, the capacity needed for the
    // whole order.
    const int n = static_cast<int>(sizeof(kDockOrder) / sizeof(kDockOrder[0]));
    int written = 0;
    // A short buffer gets the leading entries, so capacity 5 yields 0, 1, 2, 4, -1; with zero or
    // less, 'out' is not touched.
    for (int i = 0; i < n && written < capacity; ++i)
        out[written++] = kDockOrder[i];
    return written;
}
