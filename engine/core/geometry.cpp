// Tables of the prepared selective geometry: distance terms per set and the
// per-row lists of sets that reach a row. They grow with the largest picture and
// are released at start-up and shutdown.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_geometry_tables.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdlib>
#include <immintrin.h>

MP_GeometryTables g_GeometryTables;
MP_GeometryAllocFn g_GeometryMalloc = &std::malloc;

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
    // The row arrays first: they are the larger request for tall pictures, so an
    // impossible size fails before any distance table has grown.
    if (t.rowCapacity < height) {
        freeRows(t);
        const size_t h = static_cast<size_t>(height);
        t.addRowList = static_cast<uint8_t*>(g_GeometryMalloc(h * MP_GEOMETRY_SETS));
        t.subRowList = static_cast<uint8_t*>(g_GeometryMalloc(h * MP_GEOMETRY_SETS));
        t.addRowCount = static_cast<int32_t*>(g_GeometryMalloc(h * sizeof(int32_t)));
        t.subRowCount = static_cast<int32_t*>(g_GeometryMalloc(h * sizeof(int32_t)));
        if (!t.addRowList || !t.subRowList || !t.addRowCount || !t.subRowCount) {
            freeRows(t);
            return false;
        }
        t.rowCapacity = height;
    }
    for (int i = 0; i < MP_GEOMETRY_SETS; ++i) {
        if (t.capacity[i] < n) {
            std::free(t.distance[i]);
            t.distance[i] = static_cast<int32_t*>(g_GeometryMalloc(sizeof(int32_t) * 2 * static_cast<size_t>(n)));
            t.capacity[i] = t.distance[i] ? n : 0;
            if (!t.distance[i])
                return false;
        }
    }
    return true;
}

void MP_calcGeometryAlloc(int width, int height) { (void)MP_calcGeometryAllocChecked(width, height); }

void MP_calcGeometryFree()
{
    MP_GeometryTables& t = g_GeometryTables;
    t.ready = false;
    for (int i = 0; i < MP_GEOMETRY_SETS; ++i) {
        std::free(t.distance[i]);
        t.distance[i] = nullptr;
        t.capacity[i] = 0;
    }
    freeRows(t);
}

// ---------------------------------------------------------------- prepare and mask

namespace {

constexpr int32_t kOne = 1 << 28; // 1.0 in the distance terms
constexpr int32_t kInside = MP_GEOMETRY_INSIDE;
constexpr int kProfileSize = 16384;

enum PreparedValue { P_KX = 0, P_KY = 1, P_SOFT = 2, P_SHAPE = 3, P_CX = 4, P_CY = 5 };

// What the prepare's tasks read; it is not the operator job record, so a front may
// fill its own record before or after the prepare.
struct PrepareJob {
    int width = 0;
    int height = 0;
    bool panorama = false;
    int active[MP_GEOMETRY_SETS] = {};   // set numbers with direction 1 or 2
    int activeCount = 0;
    int rebuild[MP_GEOMETRY_SETS] = {};  // sets whose profile must be rebuilt
    int rebuildCount = 0;
    const int32_t* addIdx = nullptr;
    int addCount = 0;
    const int32_t* subIdx = nullptr;
    int subCount = 0;
};
PrepareJob g_Prepare;

int32_t distanceTerm(float d, float m)
{
    if (!(d <= 1.0f))
        return 2 * kOne;
    const float v = std::pow(d, m) * static_cast<float>(kOne);
    return static_cast<int32_t>(v > 0.0f ? v : 0.0f);
}

void profileRows(TaskFuncParams t)
{
    MP_GeometryTables& g = g_GeometryTables;
    const int a0 = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int a1 = static_cast<int>(t.w[MP_TW_END]);
    for (int r = 0; r < g_Prepare.rebuildCount; ++r) {
        const int i = g_Prepare.rebuild[r];
        const float s = g.profileKey[i][0];
        const float m = g.profileKey[i][1];
        const float opacity = g.profileKey[i][2];
        const float inv = 1.0f / (0.08f * m + 0.92f);
        for (int a = a0; a < a1; ++a) {
            const float q = std::pow(static_cast<float>(a) / 16383.0f, inv);
            const float base = 1.0f - q;
            g.profile[i][a] = std::pow(base > 0.0f ? base : 0.0f, s) * opacity;
        }
    }
}

void columnRows(TaskFuncParams t)
{
    MP_GeometryTables& g = g_GeometryTables;
    const int x0 = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int x1 = static_cast<int>(t.w[MP_TW_END]);
    const float w = static_cast<float>(g_Prepare.width);
    for (int k = 0; k < g_Prepare.activeCount; ++k) {
        const int i = g_Prepare.active[k];
        const float kx = g.prepared[i][P_KX];
        const float cx = g.prepared[i][P_CX];
        const float m = g.prepared[i][P_SHAPE];
        int32_t* dist = g.distance[i];
        for (int x = x0; x < x1; ++x) {
            const float fx = static_cast<float>(x);
            float d;
            if (g_Prepare.panorama) {
                const float a = std::fabs(fx - w - cx);
                const float b = std::fabs(fx - cx);
                const float c = std::fabs(fx + w - cx);
                d = std::fmin(std::fmin(a, b), c) * kx;
            } else {
                d = std::fabs(fx - cx) * kx;
            }
            dist[2 * x] = distanceTerm(d, m);
        }
    }
}

void rowTermRows(TaskFuncParams t)
{
    MP_GeometryTables& g = g_GeometryTables;
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int k = 0; k < g_Prepare.activeCount; ++k) {
        const int i = g_Prepare.active[k];
        const float ky = g.prepared[i][P_KY];
        const float cy = g.prepared[i][P_CY];
        const float m = g.prepared[i][P_SHAPE];
        int32_t* dist = g.distance[i];
        for (int y = y0; y < y1; ++y)
            dist[2 * y + 1] = distanceTerm(std::fabs(static_cast<float>(y) - cy) * ky, m);
    }
}

void rowListRows(TaskFuncParams t)
{
    MP_GeometryTables& g = g_GeometryTables;
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = y0; y < y1; ++y) {
        uint8_t* add = g.addRowList + static_cast<size_t>(y) * MP_GEOMETRY_SETS;
        uint8_t* sub = g.subRowList + static_cast<size_t>(y) * MP_GEOMETRY_SETS;
        int na = 0;
        int ns = 0;
        for (int k = 0; k < g_Prepare.addCount; ++k) {
            const int i = g_Prepare.addIdx[k];
            if (g.distance[i][2 * y + 1] <= kInside)
                add[na++] = static_cast<uint8_t>(i);
        }
        for (int k = 0; k < g_Prepare.subCount; ++k) {
            const int i = g_Prepare.subIdx[k];
            if (g.distance[i][2 * y + 1] <= kInside)
                sub[ns++] = static_cast<uint8_t>(i);
        }
        g.addRowCount[y] = na;
        g.subRowCount[y] = ns;
    }
}

void runSteps(MP_TaskFunc fn, int total)
{
    TaskFuncParams words{};
    MP_RunBands(fn, words, total, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}

} // namespace

MP_Result MP_calcGeometryPrepare(int width, int height, int row, MP_Params* params)
{
    MP_EngineLock lock;
    MP_GeometryTables& g = g_GeometryTables;
    g.ready = false;
    g.activeSets = 0;
    g.addCount = 0;
    params->geometry_addam = 0;
    params->geometry_subam = 0;
    params->geometry_needed = MP_calcGeometryNeeded(*params, row);
    if (row < 0 || row >= MP_PARAM_ROWS || width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!MP_calcGeometryAllocChecked(width, height))
        return MP_OUTOFMEMORY;

    PrepareJob& job = g_Prepare;
    job = PrepareJob{};
    job.width = width;
    job.height = height;
    job.panorama = MP_UI_GetPanoramaMode() != 0;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float* setRow = params->p[row];
    for (int i = 0; i < MP_GEOMETRY_SETS; ++i) {
        const float* v = setRow + 8 * i;
        const float direction = v[MP_GEO_DIRECTION];
        if (direction == 0.0f)
            continue;
        ++g.activeSets;
        // Only additive and subtractive sets take part; other directions are counted.
        if (direction == 1.0f)
            params->geometry_addidx[params->geometry_addam++] = i;
        else if (direction == 2.0f)
            params->geometry_subidx[params->geometry_subam++] = i;
        else
            continue;
        float* q = g.prepared[i];
        q[P_KX] = 1.0f / ((0.001f + 0.999f * v[MP_GEO_SIZEX]) * w);
        q[P_KY] = 1.0f / ((0.001f + 0.999f * v[MP_GEO_SIZEY]) * h);
        q[P_SOFT] = 0.001f + (1.0f - v[MP_GEO_SOFTNESS]) * 1.999f;
        const float l = 0.001f + 0.999f * v[MP_GEO_SHAPE];
        const float e = (l - 0.5f) * 8.0f;
        q[P_SHAPE] = l < 0.5f ? 2.0f * l + 1.0f : e * e + 2.0f;
        q[P_CX] = w * v[MP_GEO_CENTREX];
        q[P_CY] = h * v[MP_GEO_CENTREY];
        job.active[job.activeCount++] = i;
        const float opacity = v[MP_GEO_OPACITY];
        float* key = g.profileKey[i];
        if (key[0] != q[P_SOFT] || key[1] != q[P_SHAPE] || key[2] != opacity) {
            key[0] = q[P_SOFT];
            key[1] = q[P_SHAPE];
            key[2] = opacity;
            job.rebuild[job.rebuildCount++] = i;
        }
    }
    job.addIdx = params->geometry_addidx;
    job.addCount = params->geometry_addam;
    job.subIdx = params->geometry_subidx;
    job.subCount = params->geometry_subam;

    if (job.rebuildCount > 0)
        runSteps(profileRows, kProfileSize);
    if (job.activeCount > 0) {
        runSteps(columnRows, width);
        runSteps(rowTermRows, height);
    }
    // The columns each set can reach, so that workers skip the lookups elsewhere.
    for (int k = 0; k < job.activeCount; ++k) {
        const int i = job.active[k];
        const int32_t* dist = g.distance[i];
        int first = width, last = -1;
        for (int x = 0; x < width; ++x) {
            if (dist[2 * x] <= kInside) {
                first = x < first ? x : first;
                last = x;
            }
        }
        g.colFirst[i] = first;
        g.colLast[i] = last;
    }
    runSteps(rowListRows, height);
    g.addCount = params->geometry_addam;
    g.ready = true;
    return MP_SUCCESS;
}

int MP_GeometryActiveSets() { return g_GeometryTables.activeSets; }

// ---------------------------------------------------------------- the AVX2 row form

namespace {
// The column terms of columns x .. x + 7 of a set: the even elements of sixteen
// interleaved terms.
__attribute__((target("avx2"))) inline __m256i columnTerms(const int32_t* dist, int x)
{
    const __m256 p0 = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dist + 2 * x)));
    const __m256 p1 = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dist + 2 * x + 8)));
    const __m256 even = _mm256_shuffle_ps(p0, p1, _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(even), _MM_SHUFFLE(3, 1, 2, 0));
}

// One set as a row sees it.
struct RowSet {
    const int32_t* dist;
    const float* profile;
    int32_t rowTerm;
    int first, last; // the columns the set may cover
};

int rowSets(const MP_GeometryTables& g, const uint8_t* list, int count, int y, RowSet* out)
{
    for (int s = 0; s < count; ++s) {
        const int i = list[s];
        out[s] = {g.distance[i], g.profile[i], g.distance[i][2 * y + 1], g.colFirst[i], g.colLast[i]};
    }
    return count;
}

// The largest profile value of the sets that hold columns x .. x + 7, lane by lane,
// as the scalar rule: a column counts when its term and the sum with the row term
// both lie inside; a value wins only when strictly larger; -1 where none holds.
__attribute__((target("avx2"))) inline __m256 strongest8(const RowSet* sets, int count, int x)
{
    const __m256i outside = _mm256_set1_epi32(kInside + 1);
    const __m256 minusOne = _mm256_set1_ps(-1.0f);
    __m256 best = minusOne;
    for (int s = 0; s < count; ++s) {
        const RowSet& r = sets[s];
        if (x + 7 < r.first || x > r.last)
            continue;
        const __m256i col = columnTerms(r.dist, x);
        const __m256i t = _mm256_add_epi32(col, _mm256_set1_epi32(r.rowTerm));
        const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(outside, col), _mm256_cmpgt_epi32(outside, t));
        if (_mm256_testz_si256(inside, inside))
            continue;
        // Lanes outside read -1, which never replaces best (-1 or a profile value):
        // the gathers of the sets do not wait for each other.
        const __m256 v =
            _mm256_mask_i32gather_ps(minusOne, r.profile, _mm256_srai_epi32(t, 14), _mm256_castsi256_ps(inside), 4);
        best = _mm256_max_ps(v, best); // v > best ? v : best
    }
    return best;
}
} // namespace

__attribute__((target("avx2"))) void MP_calcGeometryRowOpacityAvx2(int y, int x0, int n, const MP_Params* params,
                                                                   float* out)
{
    const MP_GeometryTables& g = g_GeometryTables;
    if (!g.ready) {
        for (int k = 0; k < n; ++k)
            out[k] = 0.0f;
        return;
    }
    const size_t rowBase = static_cast<size_t>(y) * MP_GEOMETRY_SETS;
    RowSet add[MP_GEOMETRY_SETS], sub[MP_GEOMETRY_SETS];
    const int addCount = rowSets(g, g.addRowList + rowBase, g.addRowCount[y], y, add);
    const int subCount = rowSets(g, g.subRowList + rowBase, g.subRowCount[y], y, sub);
    const int addam = params->geometry_addam;
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 none = _mm256_set1_ps(addam < 1 ? 1.0f : 0.0f); // the additive value where no set holds a pixel
    const __m256 faint = _mm256_set1_ps(0.0025f);
    int k = 0;
    // Eight whole columns a step, each set's terms read only inside the picture.
    for (; k + 8 <= n; k += 8) {
        const int x = x0 + k;
        __m256 a = strongest8(add, addCount, x);
        const __m256 b = strongest8(sub, subCount, x);
        // finish(), its comparisons false for NaN as in the scalar rule.
        a = _mm256_blendv_ps(a, none, _mm256_cmp_ps(a, zero, _CMP_LT_OQ));
        __m256 c = _mm256_blendv_ps(a, _mm256_sub_ps(a, b), _mm256_cmp_ps(b, zero, _CMP_GE_OQ));
        c = _mm256_blendv_ps(c, zero, _mm256_cmp_ps(c, faint, _CMP_LT_OQ));
        c = _mm256_blendv_ps(c, one, _mm256_cmp_ps(c, one, _CMP_GT_OQ));
        _mm256_storeu_ps(out + k, c);
    }
    for (; k < n; ++k) {
        const int x = x0 + k;
        const float a = mp_geometry_detail::strongest(g, g.addRowList + rowBase, g.addRowCount[y], x, y);
        const float b = mp_geometry_detail::strongest(g, g.subRowList + rowBase, g.subRowCount[y], x, y);
        out[k] = mp_geometry_detail::finish(a, b, addam);
    }
}
