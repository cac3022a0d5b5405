// Tables of the prepared selective geometry: distance terms per set and the
// per-row lists of sets that reach a row. They grow with the largest picture and
// are released at start-up and shutdown.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry_tables.h"

#include <cstdlib>

MP_GeometryTables g_GeometryTables;

namespace {
void freeRows(MP_GeometryTables& t)
{
    std::free(t.addRowList);
    std::free(t.subRowList);
    std::free(t.addRowCount);
    std::free(t.subRowCount);
    t.addRowList = t.subRowList = nullptr;
    t.addRowCount = t.subRowCount = nullptr;
    t.rowCapacity = 0;
}
} // namespace

bool MP_calcGeometryAllocChecked(int width, int height)
{
    MP_GeometryTables& t = g_GeometryTables;
    const int n = width > height ? width : height;
    if (n <= 0 || height <= 0)
        return false;
    for (int i = 0; i < MP_GEOMETRY_SETS; ++i) {
        if (t.capacity[i] < n) {
            std::free(t.distance[i]);
            t.distance[i] = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * 2 * static_cast<size_t>(n)));
            t.capacity[i] = t.distance[i] ? n : 0;
            if (!t.distance[i])
                return false;
        }
    }
    if (t.rowCapacity < height) {
        freeRows(t);
        const size_t h = static_cast<size_t>(height);
        t.addRowList = static_cast<uint8_t*>(std::malloc(h * MP_GEOMETRY_SETS));
        t.subRowList = static_cast<uint8_t*>(std::malloc(h * MP_GEOMETRY_SETS));
        t.addRowCount = static_cast<int32_t*>(std::malloc(h * sizeof(int32_t)));
        t.subRowCount = static_cast<int32_t*>(std::malloc(h * sizeof(int32_t)));
        if (!t.addRowList || !t.subRowList || !t.addRowCount || !t.subRowCount) {
            freeRows(t);
            return false;
        }
        t.rowCapacity = height;
    }
    return true;
}

void MP_calcGeometryAlloc(int width, int height) { (void)MP_calcGeometryAllocChecked(width, height); }

void MP_calcGeometryFree()
{
    MP_GeometryTables& t = g_GeometryTables;
    for (int i = 0; i < MP_GEOMETRY_SETS; ++i) {
        std::free(t.distance[i]);
        t.distance[i] = nullptr;
        t.capacity[i] = 0;
    }
    freeRows(t);
}
