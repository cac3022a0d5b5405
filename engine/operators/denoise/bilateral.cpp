// The bilateral neighbourhood denoisers and the detail recovery. All of them scan
// every st-th row and column of a superquadric window over a 16-bit luminance plane
// and weigh a neighbour by its distance and by how closely its luminance matches the
// pixel's:
// - colour clouds: the pixel takes the weighted mean colour, at its own luminance,
//   the more the evener its neighbourhood is;
// - banding: the pixel mixes with its weighted mean colour where the neighbourhood
//   is even, which smooths the steps of shallow gradients;
// - colour: the pixel takes the colour direction of its weighted mean at its own
//   luminance;
// - flatten: the pixel's colour is scaled toward the neighbourhood's mean luminance
//   where the neighbourhood is flat;
// - recovery: where the current picture still shows local luminance structure, the
//   earlier picture's luminance is taken back into the current colour.

#include "engine/operators/denoise/bilateral_scan.h"
#include "engine/operators/denoise/mp_denoise.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

inline int tableIndex(float v) { return !(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int>(v)); }

inline uint16_t to16Clamped(float v) { return static_cast<uint16_t>(v >= 65535.0f ? 65535 : (v > 0.0f ? static_cast<int>(v) : 0)); }

enum class Kind { ColorClouds, Banding, Color, Flatten, Recover };

// ---------------------------------------------------------------- tables
// MP_SharedTable2: the similarity 1 / (i/65535 + c); MP_SharedTable: the power
// (i/65535)^e of the weighted luminance difference.
struct TableSpec {
    float similarOffset = 0.0f; // 0: no similarity table
    float exponent = -1.0f;     // < 0: no power table
};

void MP_calcBilateralLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const TableSpec& tableSet = *static_cast<const TableSpec*>(j.op);
    const double e = tableSet.exponent;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        if (tableSet.similarOffset > 0.0f)
            MP_SharedTable2[i] = 1.0f / (static_cast<float>(i) * mpf::kInv65535 + tableSet.similarOffset);
        if (tableSet.exponent >= 0.0f)
            MP_SharedTable[i] = static_cast<float>(std::pow(static_cast<double>(i) * static_cast<double>(mpf::kInv65535), e));
    }
}

// ---------------------------------------------------------------- the operator record
struct BilateralOp {
    Kind kind = Kind::ColorClouds;
    dnscan::Scan scan;
    const uint16_t* src = nullptr;   // the picture whose colour the formulas read
    const uint16_t* ref = nullptr;   // recovery: the current picture (the front's destination)
    const uint16_t* plane = nullptr; // luminance plane
    uint16_t* out = nullptr;
    float S = 0.0f;
    float lumr = 0, lumg = 0, lumb = 0;
};

struct Mix {
    bool defined = false; // false: no neighbour was visited, the pixel keeps its colour
    MP_RGBf out{};
};

// ColorClouds, Banding (0..1 scale) and Color: the weighted sums of one pixel.
struct ColourSums {
    float A = 0.0f, D = 0.0f, S[3] = {0.0f, 0.0f, 0.0f};
};

template <bool WithD>
inline ColourSums colourSums(const BilateralOp& op, int x, int y, int N)
{
    ColourSums s;
    const size_t stride = static_cast<size_t>(op.scan.width);
    dnscan::visit(op.scan, x, y, [&](int dx, int dy, int xx, int yy) {
        const size_t at = static_cast<size_t>(yy) * stride + static_cast<size_t>(xx);
        const int d = std::abs(N - static_cast<int>(op.plane[at]));
        const float a = dnscan::radialWeight(dx, dy) * MP_SharedTable2[d];
        const uint16_t* n = op.src + 3 * at;
        s.A += a;
        s.S[0] += a * static_cast<float>(n[0]);
        s.S[1] += a * static_cast<float>(n[1]);
        s.S[2] += a * static_cast<float>(n[2]);
        if constexpr (WithD)
            s.D += a * static_cast<float>(d);
    });
    return s;
}

inline float lum(const BilateralOp& op, MP_RGBf c) { return op.lumr * c.r + op.lumg * c.g + op.lumb * c.b; }

// The effect colour of one pixel before the mask mix; c0 on the 0..1 scale.
Mix effectOf(const BilateralOp& op, int x, int y, MP_RGBf c0)
{
    Mix m;
    const float l0 = lum(op, c0);
    const int N = tableIndex(65535.0f * l0);
    const float v = MP_GradationTable[N];
    const float c[3] = {c0.r, c0.g, c0.b};
    float e[3];
    switch (op.kind) {
    case Kind::ColorClouds: {
        const ColourSums s = colourSums<true>(op, x, y, N);
        if (!(s.A > 0.0f))
            return m;
        const float kappa = (1.0f / s.A) * mpf::kInv65535;
        const float i = ((kappa * s.D) * 32.0f) * 65535.0f;
        const float q = MP_SharedTable[tableIndex(i)];
        const float lambda = q * q;
        for (int ch = 0; ch < 3; ++ch)
            e[ch] = std::max(0.001f, lambda * c[ch] + (1.0f - lambda) * (kappa * s.S[ch]));
        const float phi = l0 / (op.lumr * e[0] + op.lumg * e[1] + op.lumb * e[2]);
        for (int ch = 0; ch < 3; ++ch)
            e[ch] = std::min(1.0f, phi * e[ch]);
        break;
    }
    case Kind::Banding: {
        const ColourSums s = colourSums<true>(op, x, y, N);
        if (!(s.A > 0.0f))
            return m;
        const float lambda = MP_SharedTable[tableIndex((32.0f * s.D) / s.A)];
        for (int ch = 0; ch < 3; ++ch)
            e[ch] = lambda * c[ch] + (1.0f - lambda) * ((s.S[ch] / s.A) * mpf::kInv65535);
        break;
    }
    case Kind::Color: {
        const ColourSums s = colourSums<false>(op, x, y, N);
        if (!(s.A > 0.0f))
            return m;
        const float k = mpf::kInv65535 / s.A;
        const float mc[3] = {k * s.S[0], k * s.S[1], k * s.S[2]};
        const float l2 = mc[0] * mc[0] + mc[1] * mc[1] + mc[2] * mc[2];
        const float iota = l2 > 0.0f ? 1.0f / std::sqrt(l2) : 1.0f;
        float u = iota * (op.lumr * mc[0] + op.lumg * mc[1] + op.lumb * mc[2]);
        if (!(u > 0.0f))
            u = 0.001f;
        const float f = op.S * l0 / u;
        for (int ch = 0; ch < 3; ++ch)
            e[ch] = std::min(1.0f, (iota * mc[ch]) * f + (1.0f - op.S) * c[ch]);
        m.defined = true;
        m.out = v < 1.0f ? MP_RGBf{v * e[0] + (1.0f - v) * c[0], v * e[1] + (1.0f - v) * c[1], v * e[2] + (1.0f - v) * c[2]}
                         : MP_RGBf{e[0], e[1], e[2]};
        return m;
    }
    case Kind::Flatten: {
        int k = 0;
        float sumL = 0.0f, D = 0.0f;
        const size_t stride = static_cast<size_t>(op.scan.width);
        dnscan::visit(op.scan, x, y, [&](int, int, int xx, int yy) {
            const int Ln = op.plane[static_cast<size_t>(yy) * stride + static_cast<size_t>(xx)];
            ++k;
            sumL += static_cast<float>(Ln);
            D += static_cast<float>(std::abs(N - Ln));
        });
        if (k == 0)
            return m;
        const float rho = mpf::kInv65535 / static_cast<float>(k);
        const float lambda = MP_SharedTable[tableIndex(((rho * D) * 16.0f) * 65535.0f)];
        const float mu = rho * sumL;
        const float l0p = l0 > 0.0f ? l0 : 0.001f;
        const float g = lambda + (mu / l0p) * (1.0f - lambda);
        for (int ch = 0; ch < 3; ++ch)
            e[ch] = std::min(1.0f, g * c[ch]);
        break;
    }
    case Kind::Recover: {
        float A = 0.0f, D = 0.0f;
        const size_t stride = static_cast<size_t>(op.scan.width);
        dnscan::visit(op.scan, x, y, [&](int dx, int dy, int xx, int yy) {
            const int Ln = op.plane[static_cast<size_t>(yy) * stride + static_cast<size_t>(xx)];
            const float a = dnscan::radialWeight(dx, dy);
            A += a;
            D += a * static_cast<float>(std::abs(N - Ln));
        });
        if (!(A > 0.0f))
            return m;
        const float J = std::min(1.0f, std::max(0.0f, (((1.0f / A) * mpf::kInv65535) * D) * 4.0f)) * op.S;
        const MP_RGBf s0 = mpf::unitPixel(op.src + 3 * (static_cast<size_t>(y) * op.scan.width + x));
        const float ls = lum(op, s0);
        const float M = l0 > 0.0f ? ls / l0 : ls;
        for (int ch = 0; ch < 3; ++ch) {
            const float lambda = c[ch] * J;
            e[ch] = std::min(1.0f, c[ch] * (1.0f - lambda) + c[ch] * M * lambda);
        }
        break;
    }
    }
    m.defined = true;
    m.out = {v * e[0] + (1.0f - v) * c[0], v * e[1] + (1.0f - v) * c[1], v * e[2] + (1.0f - v) * c[2]};
    return m;
}

// The banding worker without layers works on the 16-bit scale.
inline void bandingPlain(const BilateralOp& op, int x, int y, const uint16_t* px, uint16_t* d)
{
    const float c[3] = {static_cast<float>(px[0]), static_cast<float>(px[1]), static_cast<float>(px[2])};
    const int N = tableIndex(op.lumr * c[0] + op.lumg * c[1] + op.lumb * c[2]);
    const ColourSums s = colourSums<true>(op, x, y, N);
    if (!(s.A > 0.0f)) {
        std::memcpy(d, px, 6);
        return;
    }
    const float v = MP_GradationTable[N];
    const float lambda = MP_SharedTable[tableIndex((32.0f * s.D) / s.A)];
    for (int ch = 0; ch < 3; ++ch) {
        const float e = lambda * c[ch] + (1.0f - lambda) * (s.S[ch] / s.A);
        d[ch] = to16Clamped(v * e + (1.0f - v) * c[ch]);
    }
}

// The pixel whose colour the formulas mix: the current picture for the recovery.
inline const uint16_t* basePicture(const BilateralOp& op) { return op.kind == Kind::Recover ? op.ref : op.src; }

// The columns of a task: words 0 and 1 for the colour denoise, which splits each
// stripe of rows by columns; all columns for the others.
inline void columnsOf(const BilateralOp& op, const TaskFuncParams& t, int& x0, int& x1)
{
    x0 = 0;
    x1 = op.scan.width;
    if (op.kind == Kind::Color) {
        x0 = static_cast<int>(t.w[MP_TW_SPARE0]);
        x1 = static_cast<int>(t.w[MP_TW_SPARE1]);
    }
}

void MP_calcBilateralRows(TaskFuncParams t)
{
    const BilateralOp& op = *static_cast<const BilateralOp*>(mpf::jobOf(t).op);
    const int w = op.scan.width;
    const uint16_t* base = basePicture(op);
    int x0, x1;
    columnsOf(op, t, x0, x1);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const size_t row = static_cast<size_t>(y) * w * 3;
        for (int x = x0; x < x1; ++x) {
            const uint16_t* px = base + row + 3 * x;
            uint16_t* d = op.out + row + 3 * x;
            if (op.kind == Kind::Banding) {
                bandingPlain(op, x, y, px, d);
                continue;
            }
            const MP_RGBf c0 = mpf::unitPixel(px);
            const Mix m = effectOf(op, x, y, c0);
            mpf::store(d, m.defined ? MP_RGBf{MP_clampUnit(m.out.r), MP_clampUnit(m.out.g), MP_clampUnit(m.out.b)} : c0);
        }
    }
}

void MP_calcBilateralLayerRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const BilateralOp& op = *static_cast<const BilateralOp*>(j.op);
    const int w = op.scan.width, h = op.scan.height;
    const uint16_t* base = basePicture(op);
    int x0, x1;
    columnsOf(op, t, x0, x1);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const size_t row = static_cast<size_t>(y) * w * 3;
        for (int x = x0; x < x1; ++x) {
            const MP_RGBf c0 = mpf::unitPixel(base + row + 3 * x);
            uint16_t* d = op.out + row + 3 * x;
            float g = 1.0f;
            if (j.layer.geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, w, h, j.layer.geometryRow, j.params);
                if (!(g > 0.0f)) {
                    mpf::store(d, c0);
                    continue;
                }
            }
            const Mix m = effectOf(op, x, y, c0);
            mpf::blendStore(d, c0, m.defined ? m.out : c0, j.layer, g);
        }
    }
}

// ---------------------------------------------------------------- the common front
struct FrontSpec {
    Kind kind;
    TableSpec tables;
    bool radial = true; // fills and reads the radial weights
};

// Heap bytes of a width x height plane of 'bpp' bytes a pixel; a product past 64 bits
// asks for more than any allocation can get.
inline uint64_t planeBytes(int width, int height, uint64_t bpp)
{
    uint64_t pixels = 0, bytes = 0;
    if (__builtin_mul_overflow(static_cast<uint64_t>(width), static_cast<uint64_t>(height), &pixels) ||
        __builtin_mul_overflow(pixels, bpp, &bytes))
        return UINT64_MAX;
    return bytes;
}

MP_Result runBilateral(const FrontSpec& f, mpf::Reach reach, int width, int height, const uint16_t* source,
                       uint16_t* destination, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const bool direct = f.kind == Kind::Flatten;
    uint16_t* scratch = nullptr;
    uint16_t* plane = nullptr;
    const uint64_t planeSize = planeBytes(width, height, 2);
    if (direct) {
        plane = static_cast<uint16_t*>(MP_UI_GetTempBuffer(planeSize));
        if (!plane)
            return MP_OUTOFMEMORY;
    } else {
        scratch = static_cast<uint16_t*>(MP_UI_GetTempBuffer(planeBytes(width, height, 6)));
        if (scratch && planeSize < SIZE_MAX)
            plane = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(planeSize)));
        if (!scratch || !plane) {
            std::free(plane);
            return MP_OUTOFMEMORY;
        }
    }
    MP_calcGeometryPrepare(width, height, 4, params);

    BilateralOp op;
    op.kind = f.kind;
    op.scan.width = width;
    op.scan.height = height;
    op.scan.radius = reach.radius;
    op.scan.step = reach.step;
    op.scan.panorama = MP_UI_GetPanoramaMode() == 1;
    op.scan.halves = params->lx + MP_KERNEL_WIDTH_CENTRE;
    const int widest = dnscan::prepareHalves(reach.radius, params);
    op.S = unitRow(params->p[1][0]);
    op.lumr = params->lumr;
    op.lumg = params->lumg;
    op.lumb = params->lumb;
    // The recovery works on the current picture (the destination) and reads the
    // earlier one (the source) only for its luminance.
    op.src = source;
    op.ref = destination;
    op.plane = plane;
    op.out = direct ? destination : scratch;

    mpf::FrameJob lumJob;
    lumJob.width = width;
    lumJob.height = height;
    lumJob.src = f.kind == Kind::Recover ? destination : source;
    lumJob.plane = plane;
    lumJob.params = params;
    mpf::fillLuminancePlane(lumJob);
    if (f.radial) {
        const float sc = 65535.0f / static_cast<float>(2 * reach.radius * reach.radius);
        mpf::fillRadialWeights(std::max(reach.radius, widest), sc);
    }
    if (f.tables.similarOffset > 0.0f || f.tables.exponent >= 0.0f) {
        mpf::FrameJob tables;
        tables.op = &f.tables;
        mpf::runTablePass(MP_calcBilateralLUT, tables);
    }
    mpf::fillSplineTable(params, 2, MP_GradationTable);

    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = op.out;
    job.params = params;
    job.op = &op;
    job.layer = mpf::readLayer(*params, 3, 4);
    const MP_TaskFunc worker = job.layer.layered() ? MP_calcBilateralLayerRows : MP_calcBilateralRows;
    if (f.kind == Kind::Color) {
        // Stripes of about 64 T rows, each split by columns over the T threads, so all
        // threads work on the same rows at once; a report after every stripe.
        TaskFuncParams words = mpf::installJob(job);
        const int T = mpf::threadCount();
        const int n = std::max(1, height / (64 * T));
        for (int b = 0; b < n; ++b) {
            const int y0 = static_cast<int>(static_cast<int64_t>(height) * b / n);
            const int y1 = static_cast<int>(static_cast<int64_t>(height) * (b + 1) / n);
            words.w[MP_TW_BEGIN] = static_cast<uintptr_t>(y0);
            words.w[MP_TW_END] = static_cast<uintptr_t>(y1);
            for (int k = 0; k < T; ++k) {
                const int x0 = static_cast<int>(static_cast<int64_t>(width) * k / T);
                const int x1 = static_cast<int>(static_cast<int64_t>(width) * (k + 1) / T);
                if (x1 <= x0)
                    continue;
                words.w[MP_TW_SPARE0] = static_cast<uintptr_t>(x0);
                words.w[MP_TW_SPARE1] = static_cast<uintptr_t>(x1);
                MP_RunTask(worker, words);
            }
            MP_WaitAllTasks();
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(y1) /
                                                                   static_cast<float>(height));
        }
    } else {
        mpf::PassOptions options;
        options.progressEvery = 1;
        mpf::runRowPass(worker, job, options);
    }
    if (!direct) {
        std::memcpy(destination, scratch, static_cast<size_t>(planeBytes(width, height, 6)));
        std::free(plane);
    }
    return MP_SUCCESS;
}

// Radius r0 = trunc(slider x K x preview scale x unit multiplier) cut down to a
// multiple of the fixed step 4, at least 1; the product in double precision for the
// colour denoise, whose K is 50/3.
mpf::Reach stepFourReach(double r0)
{
    if (!(r0 > 0.0))
        r0 = 0.0;
    if (r0 > 500.0)
        r0 = 500.0;
    int r = static_cast<int>(r0);
    r -= r % 4;
    return {std::max(1, r), 4};
}

} // namespace

MP_Result MP_calcPixelColorClouds(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                  MP_Params* params)
{
    const float S = unitRow(params->p[1][0]);
    const FrontSpec f{Kind::ColorClouds, {0.01f, 0.05f + 1.95f * S}, true};
    return runBilateral(f, mpf::reach(unitRow(params->p[0][0]), 500.0f, *params), width, height, source, destination,
                        params);
}

MP_Result MP_calcPixelDeNoiseBanding(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                     MP_Params* params)
{
    const float S = unitRow(params->p[1][0]);
    const FrontSpec f{Kind::Banding, {0.01f, 0.05f + 1.45f * S}, true};
    return runBilateral(f, mpf::reach(unitRow(params->p[0][0]), 500.0f, *params), width, height, source, destination,
                        params);
}

MP_Result MP_calcPixelDeNoiseColor(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                   MP_Params* params)
{
    const FrontSpec f{Kind::Color, {0.001f, -1.0f}, true};
    const double r0 = static_cast<double>(unitRow(params->p[0][0])) * 50.0 / 3.0 *
                      static_cast<double>(params->previewscalingfactor) *
                      static_cast<double>(params->unit_kernel_multiplier);
    return runBilateral(f, stepFourReach(r0), width, height, source, destination, params);
}

MP_Result MP_calcPixelDeNoiseFlatten(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                     MP_Params* params)
{
    const float S = unitRow(params->p[1][0]);
    const FrontSpec f{Kind::Flatten, {0.0f, 0.01f + 1.49f * S}, false};
    return runBilateral(f, mpf::reach(unitRow(params->p[0][0]), 50.0f, *params), width, height, source, destination,
                        params);
}

MP_Result MP_calcPixelDeNoiseRecover(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                     MP_Params* params)
{
    const FrontSpec f{Kind::Recover, {0.0f, -1.0f}, true};
    float r0 = unitRow(params->p[0][0]) * 50.0f;
    r0 = r0 * params->previewscalingfactor;
    r0 = r0 * params->unit_kernel_multiplier;
    return runBilateral(f, stepFourReach(static_cast<double>(r0)), width, height, source, destination, params);
}
