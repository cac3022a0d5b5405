#pragma once
// The operator tests run with every catalogue slot holding a small picture.

namespace txtest {
void fillCatalogueSlots();
}
