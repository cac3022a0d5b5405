#pragma once
// Selective geometry masks: up to 32 soft superellipses per operator that add to
// or cut from the region where the operator's effect shows.
//
// A front prepares its geometry row once before its row workers start; the workers
// then ask the mask opacity of every pixel. One prepared geometry exists at a time.

#include "engine/core/mp_geometry_tables.h"
#include "engine/core/mp_types.h"

// Prepares geometry row 'row' of params for a width x height picture: fills the
// record's geometry_needed (one more than the last active set) and the additive and
// subtractive index lists, and builds the shared tables. The row itself is left as
// the caller passed it, so a record can be prepared any number of times.
// MP_OUTOFMEMORY when the tables could not be had: the mask then reads 0 (no
// effect) everywhere until the next successful prepare.
MP_Result MP_calcGeometryPrepare(int width, int height, int row, MP_Params* params);

// Mask opacity 0..1 at column x, row y of the prepared geometry (x in 0..width-1,
// y in 0..height-1 of the prepared picture). Called per pixel by the row workers,
// hence inline: a few integer additions and one table load per set that reaches
// the row.
inline float MP_calcGeometryMethodOpacity(int x, int y, int width, int height, int row, const MP_Params* params);

// When no set reaches row y the mask is the same over the whole row: returns true
// and that value, so a worker can skip the per-pixel lookup.
inline bool MP_geometryRowIsUniform(int y, const MP_Params* params, float* value);
// The mask of columns x0 .. x0 + n - 1 of row y into out[0 .. n-1], the same values
// as MP_calcGeometryMethodOpacity, computed set by set over the row.
inline void MP_calcGeometryRowOpacity(int y, int x0, int n, const MP_Params* params, float* out);
// The same row with AVX2 (eight columns a step, the profile read by gathers); the
// same values. Only when MP_CpuHasAVX2().
void MP_calcGeometryRowOpacityAvx2(int y, int x0, int n, const MP_Params* params, float* out);
// Columns [*first, *last] of row y that a set may cover; outside them the mask is
// *outside. Only for rows that are not uniform.
inline void MP_geometryRowSpan(int y, const MP_Params* params, int* first, int* last, float* outside);

// Number of active sets (direction not 0) of the last prepare.
int MP_GeometryActiveSets();

// ---------------------------------------------------------------- inline bodies
namespace mp_geometry_detail {
// The largest of the profile values of the listed sets whose superellipse holds
// pixel (x, y); -1 when none does.
inline float strongest(const MP_GeometryTables& g, const uint8_t* list, int count, int x, int y)
{
    float best = -1.0f;
    for (int k = 0; k < count; ++k) {
        const int i = list[k];
        const int32_t* dist = g.distance[i];
        int32_t t = dist[2 * x];
        if (t <= MP_GEOMETRY_INSIDE) {
            t += dist[2 * y + 1];
            if (t <= MP_GEOMETRY_INSIDE) {
                const float v = g.profile[i][t >> 14];
                best = v > best ? v : best;
            }
        }
    }
    return best;
}

inline float finish(float a, float b, int addam)
{
    if (a < 0.0f)
        a = addam < 1 ? 1.0f : 0.0f;
    float c = b >= 0.0f ? a - b : a;
    if (c < 0.0025f)
        c = 0.0f;
    return c > 1.0f ? 1.0f : c;
}
} // namespace mp_geometry_detail

inline float MP_calcGeometryMethodOpacity(int x, int y, int, int, int, const MP_Params* params)
{
    const MP_GeometryTables& g = g_GeometryTables;
    if (!g.ready)
        return 0.0f;
    const size_t rowBase = static_cast<size_t>(y) * MP_GEOMETRY_SETS;
    const float a = mp_geometry_detail::strongest(g, g.addRowList + rowBase, g.addRowCount[y], x, y);
    const float b = mp_geometry_detail::strongest(g, g.subRowList + rowBase, g.subRowCount[y], x, y);
    return mp_geometry_detail::finish(a, b, params->geometry_addam);
}

inline bool MP_geometryRowIsUniform(int y, const MP_Params* params, float* value)
{
    const MP_GeometryTables& g = g_GeometryTables;
    if (!g.ready) {
        *value = 0.0f;
        return true;
    }
    if (g.addRowCount[y] != 0 || g.subRowCount[y] != 0)
        return false;
    *value = mp_geometry_detail::finish(-1.0f, -1.0f, params->geometry_addam);
    return true;
}

inline void MP_geometryRowSpan(int y, const MP_Params* params, int* first, int* last, float* outside)
{
    const MP_GeometryTables& g = g_GeometryTables;
    const size_t rowBase = static_cast<size_t>(y) * MP_GEOMETRY_SETS;
    int f = 1 << 30, l = -1;
    for (int k = 0; k < g.addRowCount[y]; ++k) {
        const int i = g.addRowList[rowBase + k];
        f = g.colFirst[i] < f ? g.colFirst[i] : f;
        l = g.colLast[i] > l ? g.colLast[i] : l;
    }
    for (int k = 0; k < g.subRowCount[y]; ++k) {
        const int i = g.subRowList[rowBase + k];
        f = g.colFirst[i] < f ? g.colFirst[i] : f;
        l = g.colLast[i] > l ? g.colLast[i] : l;
    }
    *first = f;
    *last = l;
    *outside = mp_geometry_detail::finish(-1.0f, -1.0f, params->geometry_addam);
}

inline void MP_calcGeometryRowOpacity(int y, int x0, int n, const MP_Params* params, float* out)
{
    const MP_GeometryTables& g = g_GeometryTables;
    if (!g.ready) {
        for (int k = 0; k < n; ++k)
            out[k] = 0.0f;
        return;
    }
    // out first holds the additive maximum a, then the mask; sub the subtractive b.
    float sub[256];
    const size_t rowBase = static_cast<size_t>(y) * MP_GEOMETRY_SETS;
    const int addam = params->geometry_addam;
    for (int start = 0; start < n; start += 256) {
        const int m = n - start < 256 ? n - start : 256;
        float* a = out + start;
        const int xs = x0 + start;
        for (int k = 0; k < m; ++k)
            a[k] = sub[k] = -1.0f;
        for (int pass = 0; pass < 2; ++pass) {
            const uint8_t* list = (pass == 0 ? g.addRowList : g.subRowList) + rowBase;
            const int count = pass == 0 ? g.addRowCount[y] : g.subRowCount[y];
            float* best = pass == 0 ? a : sub;
            for (int s = 0; s < count; ++s) {
                const int i = list[s];
                const int32_t* dist = g.distance[i];
                const int32_t rowTerm = dist[2 * y + 1];
                const float* profile = g.profile[i];
                const int from = g.colFirst[i] > xs ? g.colFirst[i] : xs;
                const int to = g.colLast[i] < xs + m - 1 ? g.colLast[i] : xs + m - 1;
                for (int x = from; x <= to; ++x) {
                    int32_t t = dist[2 * x];
                    if (t <= MP_GEOMETRY_INSIDE) {
                        t += rowTerm;
                        if (t <= MP_GEOMETRY_INSIDE) {
                            const float v = profile[t >> 14];
                            float& slot = best[x - xs];
                            slot = v > slot ? v : slot;
                        }
                    }
                }
            }
        }
        for (int k = 0; k < m; ++k)
            a[k] = mp_geometry_detail::finish(a[k], sub[k], addam);
    }
}
