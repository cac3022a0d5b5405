// The tilt effects: their strength grows with a pixel's distance from the straight
// line through the two points of a line control. Tilt shift blurs away from the line
// and shifts the colours along a logarithmic curve; fog lays a fog texture densest
// along the line; colour tints away from the line keeping the luminance as asked;
// gamma applies a gamma curve whose weight grows away from the line.

#include "engine/core/mp_lock.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/lens/lens_internal.h"
#include "engine/operators/lens/mp_lens.h"
#include "engine/operators/light/light_internal.h"

#include <cmath>
#include <cstring>

namespace {

// Distance of a pixel from the line through (x1, y1) and (x2, y2), all in fractions
// of width and height (no aspect correction).
struct TiltLine {
    // The defaults q = 0.001 and w = h = 1 keep the divisions in dist() defined for an object that
    // has not been given a line yet.
    float x1 = 0.0f, y1 = 0.0f, ex = 0.0f, ey = 0.0f, q = 0.001f, c = 0.0f, w = 1.0f, h = 1.0f;
    TiltLine() = default;
    TiltLine(const float* row, int width, int height)
        : x1(row[0]), y1(row[1]), ex(row[2] - row[0]), ey(row[3] - row[1]), w(static_cast<float>(width)),
          h(static_cast<float>(height))
    {
        // Squared length of the direction vector; dist() divides by it, so the vector itself need
        // not be normalised.
        q = ex * ex + ey * ey;
        // Both points on one spot: the foot point is the first point.
        q = q > 0.0f ? q : 0.001f;
        // Projection of the first point on the direction. Subtracting it in dist() makes lambda 0
        // at the first point and 1 at the second.
        c = ex * x1 + ey * y1;
    }
    float dist(int x, int y) const
    {
        const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
        // Lambda is not limited to 0..1, so the line runs on beyond both points. With points (0,
        // 0.5) and (1, 0.5), a pixel at (0.3, 0.9) gets lambda 0.3, the foot point (0.3, 0.5) and
        // the distance 0.4.
        const float lambda = ((u * ex + v * ey) - c) / q;
        const float fx = x1 + lambda * ex, fy = y1 + lambda * ey;
        return std::sqrt((u - fx) * (u - fx) + (v - fy) * (v - fy));
    }
};

// Masks instead of clamping: 1.0 gives 65535, but a value that scales to 65536 comes out as 0. The
// input therefore has to lie in 0..1.
inline int index16(float v) { return static_cast<int>(v * 65535.0f) & 0xFFFF; }
// For inputs that may leave 0..1. The negated comparison also sends NaN to 0, and the upper limit
// is tested before the cast, because converting a float too large for int is undefined.
inline int clampIndex16(float v)
{
    const float s = v * 65535.0f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : static_cast<int>(s));
}

// ---------------------------------------------------------------- tilt shift
struct TiltShiftTables {
    // Exponents of the two lookup curves: k bends the logarithmic colour curve, t the growth of
    // the blur weight with distance.
    double k = 1.0, t = 1.0;
};

// Table worker: fills the entries from MP_TW_BEGIN up to but not including MP_TW_END. An entry
// depends on its own index alone, so separate ranges can be filled in any order.
void MP_calcTiltShiftLUT(TaskFuncParams t)
{
    const auto& tables = *static_cast<const TiltShiftTables*>(mpf::jobOf(t).op);
    // Scales the curve so that its last entry is 1, since log(1 + 1) is log 2. With k = 1 an input
    // of 0.5 gives 0.405 / 0.693, about 0.585.
    const double norm = 1.0 / std::pow(std::log(2.0), tables.k);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const double x = i / 65535.0;
        MP_SharedTable[i] = static_cast<float>(std::pow(std::log(1.0 + x), tables.k) * norm);
        // The exponent is above 0, so entry 0 is 0 and pixels on the line stay unblurred.
        MP_GradationTable[i] = static_cast<float>(std::pow(x, tables.t));
    }
}

struct TiltShiftOp {
    // The untouched source picture. effect() reads neighbours from it, so the output must not
    // overwrite it while rows are still being worked on.
    const uint16_t* src = nullptr;
    const mplight::Window* window = nullptr;
    TiltLine line;
    int w = 1;

    struct Row {};
    Row row(int) const { return {}; }
    // Averages the window, mixes that mean in by distance from the line, then bends the colours
    // while keeping the sum of the channels. Both shared tables must have been filled by
    // MP_calcTiltShiftLUT before this runs.
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        // Unweighted window mean: each row summed as integers, the row sums in floats.
        float sr = 0.0f, sg = 0.0f, sb = 0.0f;
        // No row has the number -1, so the first sample opens a new row and flushes sums that are
        // still zero.
        int count = 0, current = -1;
        int64_t rr = 0, rg = 0, rb = 0;
        const size_t stride = static_cast<size_t>(w) * 3;
        // The weight handed over by forWindow is left unnamed because every sample counts the same
        // here.
        mplight::forWindow(*window, x, y, [&](int row, int col, float) {
            if (row != current) {
                sr += static_cast<float>(rr);
                sg += static_cast<float>(rg);
                sb += static_cast<float>(rb);
                rr = rg = rb = 0;
                current = row;
            }
            const uint16_t* q = src + static_cast<size_t>(row) * stride + static_cast<size_t>(col) * 3;
            rr += q[0];
            rg += q[1];
            rb += q[2];
            ++count;
        });
        // The loop flushes a row when the next one starts, so the last row has to be added here.
        sr += static_cast<float>(rr);
        sg += static_cast<float>(rg);
        sb += static_cast<float>(rb);
        const MP_RGBf c0 = mpf::unitPixel(px);
        // With no sample in the window the mean is the pixel itself, which also avoids a division
        // by zero.
        MP_RGBf mean = c0;
        if (count > 0) {
            const float n = static_cast<float>(count);
            mean = {sr / n * mpf::kInv65535, sg / n * mpf::kInv65535, sb / n * mpf::kInv65535};
        }
        // Doubled, so the weight reaches its maximum at a distance of half the picture; 0.25 gives
        // 0.5 and anything from 0.5 upwards gives 1.
        float d = 2.0f * line.dist(x, y);
        d = d < 1.0f ? d : 1.0f;
        const float a = MP_GradationTable[clampIndex16(d)];
        const float b = 1.0f - a;
        // The same blend is applied three times, so the share left of the original pixel is b
        // cubed: a = 0.5 leaves 0.125 of it.
        MP_RGBf c{b * c0.r + a * mean.r, b * c0.g + a * mean.g, b * c0.b + a * mean.b};
        c = {b * c.r + a * mean.r, b * c.g + a * mean.g, b * c.b + a * mean.b};
        c = {b * c.r + a * mean.r, b * c.g + a * mean.g, b * c.b + a * mean.b};
        // The channel sums before and after the table give the factor that restores the old sum.
        // With k = 1, (1, 0.5, 0.5) becomes (1, 0.585, 0.585), and f = 2 / 2.17 brings it to about
        // (0.92, 0.54, 0.54). Equal channels come back unchanged.
        const float l1 = c.r + c.g + c.b;
        const float tr = MP_SharedTable[index16(c.r)], tg = MP_SharedTable[index16(c.g)],
                    tb = MP_SharedTable[index16(c.b)];
        const float l2 = tr + tg + tb;
        // A black pixel has no sum to restore, so f = 1 avoids 0 / 0.
        const float f = l2 > 0.0f ? l1 / l2 : 1.0f;
        // Rescaling can lift a channel above 1: with k = 2 the same example gives f of about 1.19,
        // and red is cut back to 1.
        return {std::min(tr * f, 1.0f), std::min(tg * f, 1.0f), std::min(tb * f, 1.0f)};
    }
};

// ---------------------------------------------------------------- fog
struct TiltFogOp {
    TiltLine line;
    const uint8_t* tex = nullptr;
    int tw = 1, th = 1;
    float fw = 1.0f, fh = 1.0f, f = 0.0f, density = 0.0f, structure = 0.0f;
    float col[3] = {0, 0, 0};
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;

    struct Row {};
    Row row(int) const { return {}; }
    // Share of fog colour at a pixel, used by both the 16-bit and the float version so that they
    // agree.
    float amount(int x, int y, const uint16_t* px) const
    {
        // Beyond e = 1 there is no fog. With f = 4 that happens at a distance of 0.125; with f = 0
        // the distance has no influence at all.
        float e = line.dist(x, y) * 2.0f * f;
        e = e < 1.0f ? e : 1.0f;
        const float lum = (lr * static_cast<float>(px[0]) + lg * static_cast<float>(px[1]) + lb * static_cast<float>(px[2])) *
                          mpf::kInv65535;
        // Stretches one copy of the texture over the whole picture: with a texture 512 wide, the
        // middle column of the picture reads column 256.
        const float T = MP_tex2D8intBilinearSeemlessG(static_cast<float>(x) * static_cast<float>(tw) / fw,
                                                      static_cast<float>(y) * static_cast<float>(th) / fh, tw, th, tex);
        // The square keeps the fog dense near the line, so e = 0.5 still leaves 0.75. Structure
        // thins the fog on bright pixels.
        return T * (1.0f - e * e) * density * (1.0f - lum * structure);
    }
    void effect16(const Row&, int x, int y, const uint16_t* px, uint16_t* out) const
    {
        // Taken before the loop because amount() reads all three channels, which the loop would
        // already have changed if out and px were the same pixel.
        const float F = amount(x, y, px);
        for (int c = 0; c < 3; ++c)
            out[c] = lens::write16(F * (col[c] * 65535.0f) + (1.0f - F) * static_cast<float>(px[c]));
    }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const float F = amount(x, y, px);
        const MP_RGBf c = mpf::unitPixel(px);
        return {F * col[0] + (1.0f - F) * c.r, F * col[1] + (1.0f - F) * c.g, F * col[2] + (1.0f - F) * c.b};
    }
};

// ---------------------------------------------------------------- colour
struct TiltColorOp {
    TiltLine line;
    float z = 0.0f, lc = 0.0f;
    float tint[3] = {0, 0, 0};
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;

    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        // Share of the tint, full from the distance 1 / (2z) on; with z = 2 that is 0.25.
        float U = z * 2.0f * line.dist(x, y);
        U = U < 1.0f ? U : 1.0f;
        const float L = lr * c.r + lg * c.g + lb * c.b;
        const float V = 1.0f - U;
        // The tint is multiplied by the pixel's luminance, so light and dark detail survives even
        // where U is 1.
        const MP_RGBf c1{U * (L * tint[0]) + V * c.r, U * (L * tint[1]) + V * c.g, U * (L * tint[2]) + V * c.b};
        const float L1 = lr * c1.r + lg * c1.g + lb * c1.b;
        // Factor that brings the tinted colour back to the old luminance. The 0.001 avoids
        // dividing by zero on black.
        const float ratio = L / (L1 + 0.001f);
        const float k = 1.0f - lc;
        // lc = 1 uses the restored luminance, lc = 0 the plain tint. The limit is needed because
        // the ratio can push a channel above 1.
        return {std::min(lc * (c1.r * ratio) + k * c1.r, 1.0f), std::min(lc * (c1.g * ratio) + k * c1.g, 1.0f),
                std::min(lc * (c1.b * ratio) + k * c1.b, 1.0f)};
    }
};

// ---------------------------------------------------------------- gamma
struct TiltGammaOp {
    TiltLine line;
    double e = 1.0;

    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const float d = line.dist(x, y);
        // Raising the squared distance to e gives d to the power 2e: d = 0.5 with e = 1.5 gives
        // 0.125. The cap matters because d can exceed 1 for a line near a corner.
        float lw = static_cast<float>(std::pow(static_cast<double>(d * d), e));
        lw = lw < 1.0f ? lw : 1.0f;
        const MP_RGBf c = mpf::unitPixel(px);
        const float k = 1.0f - lw;
        return {lw * MP_SharedTable[clampIndex16(c.r)] + k * c.r, lw * MP_SharedTable[clampIndex16(c.g)] + k * c.g,
                lw * MP_SharedTable[clampIndex16(c.b)] + k * c.b};
    }
};

// The row numbers depend on how many parameter rows an operator uses itself: tilt shift reads rows
// 0 to 3 and passes 4 and 5. Adding a parameter row means moving both numbers.
mpf::FrontSpec frontRows(int comboRow, int geometryRow, int progressEvery, mpf::Output output)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = progressEvery;
    s.output = output;
    return s;
}

bool refused(int width, int height, const uint16_t* source, const uint16_t* destination)
{
    return width < 1 || height < 1 || source == nullptr || destination == nullptr;
}

} // namespace

MP_Result MP_calcPixelTiltShift(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    // Taken before the static window and the shared tables are touched, as both would be
    // overwritten by a second run.
    MP_EngineLock lock;
    const float slider = params->p[0][0];
    const mpf::Reach reach = mpf::reach(slider, 500.0f, *params);
    static mplight::Window window; // one operator step runs at a time
    mplight::setupWindow(window, *params, reach, width, height);
    // Has to follow setupWindow, so that this value is the one in force.
    window.pano = false;
    // The slider gives r = 0: the caller set only the centre row's width, so the rows
    // of the radius-1 window take the widths of radius 1.
    const float r0 = slider * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    if (!(r0 >= 1.0f)) {
        for (int dy = -1; dy <= 1; ++dy)
            window.half[mplight::kMaxRadius + dy] = 1;
        // widest must not be smaller than a row's half width, so it is raised together with the
        // three rows.
        window.widest = std::max(window.widest, 1);
    }
    TiltShiftTables tables;
    // Maps the slider to 0.001..3.991, keeping the exponent above 0.
    tables.t = params->p[1][0] * 3.99f + 0.001f;
    float cf = params->p[2][0];
    // Two straight pieces that meet at 0.125: the lower half of the slider gives k from 0 to 1.25,
    // the upper half 1.25 to 6.25. A slider of 0.4 becomes 0.1 and k = 1. The second test cannot
    // catch a value already reduced by the first.
    if (cf < 0.5f)
        cf = cf * 0.25f;
    if (cf >= 0.5f)
        cf = cf - 0.375f;
    tables.k = cf * 10.0f;
    {
        mpf::FrameJob job;
        job.op = &tables;
        mpf::runTablePass(MP_calcTiltShiftLUT, job);
    }
    TiltShiftOp op;
    op.src = source;
    op.window = &window;
    op.line = TiltLine(params->p[3], width, height);
    op.w = width;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params,
                              frontRows(4, 5, 1, mpf::Output::ScratchCopy), op);
}

MP_Result MP_calcPixelTiltFog(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                              MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    // The added 0.05 absorbs rounding, so a stored 3/7 that multiplies out slightly below 3 still
    // truncates to 3. Sliders from 0 to 1 select slots 520 to 527.
    const float sel = params->p[0][0] * 7.0f + 0.05f;
    const int slot = 520 + (!(sel > 0.0f) ? 0 : (sel >= 7.0f ? 7 : static_cast<int>(sel)));
    TiltFogOp op;
    op.tex = MP_UI_GetTextureData(slot);
    op.tw = MP_UI_GetTextureWidth(slot);
    op.th = MP_UI_GetTextureHeight(slot);
    if (op.tex == nullptr || op.tw < 1 || op.th < 1) {
        // No fog picture: the picture stays as it is, also when the destination is a
        // picture of its own.
        if (destination != source)
            std::memcpy(destination, source, static_cast<size_t>(width) * static_cast<size_t>(height) * 6);
        return MP_SUCCESS;
    }
    op.line = TiltLine(params->p[4], width, height);
    op.fw = static_cast<float>(width);
    op.fh = static_cast<float>(height);
    // A higher slider widens the fog: 0 gives the steepest falloff, 1 gives fog without any
    // falloff.
    op.f = 4.0f - 4.0f * params->p[1][0];
    op.density = params->p[2][0];
    op.structure = params->p[3][0];
    for (int c = 0; c < 3; ++c)
        op.col[c] = params->p[5][2 + c];
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontRows(6, 7, 8, mpf::Output::Direct),
                              op);
}

MP_Result MP_calcPixelTiltColor(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    TiltColorOp op;
    op.line = TiltLine(params->p[2], width, height);
    op.z = params->p[0][0] * 2.0f;
    op.lc = params->p[1][0];
    for (int c = 0; c < 3; ++c)
        op.tint[c] = params->p[3][2 + c];
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontRows(4, 5, 8, mpf::Output::Direct),
                              op);
}

MP_Result MP_calcPixelTiltGamma(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    if (refused(width, height, source, destination))
        return MP_ZEROPOINTER;
    // Runs from 1.9 down to 0.1 and is 1 at the middle of the slider. Cubing the part above 1
    // stretches that end to about 6.86 without a jump, since 1 cubed is 1.
    float gamma = (1.0f - params->p[0][0]) * 1.8f + 0.1f;
    if (gamma > 1.0f)
        gamma = gamma * gamma * gamma;
    // effect() looks its colours up in this table, so it has to be filled before the rows run.
    mpf::fillGammaTable(gamma);
    TiltGammaOp op;
    op.line = TiltLine(params->p[2], width, height);
    // Halved because effect() raises the squared distance: sliders 0 to 1 give powers of the
    // distance from 1 to 3.
    op.e = (1.0f + params->p[1][0] * 2.0f) * 0.5f;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontRows(3, 4, 8, mpf::Output::Direct),
                              op);
}
