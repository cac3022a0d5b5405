// Kirlian glows against their rules written out on small pictures: glow streaks
// (straight in fixed point, straight in floating point, curved), the glow's
// normalisation and merge, flow-line means of the soft and the fluid variant, the
// geometry that shortens the lines, thread counts, the caller's pictures, memory
// failures and the timing lines.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/operators/mp_frame.h"
#include "engine/operators/painterly/streak.h"

#include <cmath>
#include <regex>
#include <string>

using namespace pttest;

namespace {

// The engine finds a kernel by these strings, which are passed to MP_calcKernelCPU. The first is
// checked against kirlianRule; the other two share flowRecord and flowRule and differ there by a
// flag.
constexpr const char* kKirlian = "MP_calcPixelKirlian";
constexpr const char* kSoft = "MP_calcPixelSoftKirlian";
constexpr const char* kFluid = "MP_calcPixelFluidKirlian";

// Builds the default glow record: rows 0 to 6 are sliders, row 7 the glow colour, row 8 the layer
// blend and row 9 is left for geometry. The sliders are set before MP_calcKernelWidths because the
// gradient radius is worked out from the record. Tests change single rows afterwards without
// calling it again.
MP_Params kirlianRecord(float psf = 0.2f)
{
    MP_Params p = baseParams();
    p.previewscalingfactor = psf;
    p.p[0][0] = 0.4f;  // Glättung
    p.p[1][0] = 0.5f;  // Länge
    p.p[2][0] = 0.35f; // Leuchten
    p.p[3][0] = 1.0f;  // Original
    p.p[4][0] = 1.0f;  // Basis
    p.p[5][0] = 0.5f;  // Kohäsion
    p.p[6][0] = 0.0f;  // Unruhe
    // Only the direction of the colour counts: kirlianRule divides it by its length, so three ones
    // become about 0.577 each.
    p.p[7][2] = 1.0f, p.p[7][3] = 1.0f, p.p[7][4] = 1.0f;
    plain(p, 8);
    MP_calcKernelWidths(streak::gradientRadius(p), &p);
    return p;
}

// Builds the default record of the flow-line variants: smoothing, length, cohesion, then the layer
// blend in row 3 and geometry in row 4. At scale 0.2 the lengths come to 22 steps for soft and 33
// for fluid, since sqrt(0.2) * 0.495 * 100 is 22.1 and with 0.748 it is 33.4.
MP_Params flowRecord(bool fluid, float psf = 0.2f)
{
    MP_Params p = baseParams();
    p.previewscalingfactor = psf;
    p.p[0][0] = fluid ? 0.35f : 0.4f;
    p.p[1][0] = fluid ? 0.748f : 0.495f;
    p.p[2][0] = fluid ? 0.95f : 0.25f;
    plain(p, 3);
    MP_calcKernelWidths(streak::gradientRadius(p), &p);
    return p;
}

// Runs a front, its timing lines captured.
struct Outcome {
    Picture out;
    std::string lines;
    MP_Result result;
};
// The record is taken by value because the engine gets a pointer to it; the caller's copy stays as
// it was and can be handed to the rule or to another run.
Outcome runQuiet(const char* name, int w, int h, const Picture& src, MP_Params p, Picture out = {})
{
    // The fill value makes an untouched destination recognisable, which the memory failure test
    // relies on.
    if (out.empty())
        out.assign(src.size(), 0xBEEF);
    testing::internal::CaptureStdout();
    const MP_Result r = MP_calcKernelCPU(name, w, h, src.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f);
    return {out, testing::internal::GetCapturedStdout(), r};
}

// The gradient field of a picture as the engine makes it (its rule is checked by
// the engine's own tests), smoothed.
Picture fieldOf(int w, int h, const Picture& pic, MP_Params& p)
{
    // The steps depend on each other: the gradient tables must be made for this same radius before
    // makeGradientField uses them, and the smoothing works in place on its result. The field holds
    // three values a pixel; the rules read the first and third as x and y direction and the second
    // as strength, with codes near 32767 meaning none.
    const int r = streak::gradientRadius(p);
    std::vector<float> plane(static_cast<size_t>(w) * h);
    Picture field(pic.size());
    streak::fillLuminancePlane(w, h, pic.data(), plane.data(), p);
    MP_calcStreakGradientTables(r);
    streak::makeGradientField(w, h, pic.data(), plane.data(), field.data(), r, &p);
    streak::smoothGradientField(streak::smoothingRadius(p, p.p[0][0]), w, h, field.data());
    return field;
}

// The index counts pixels, not samples, so callers pass y * w + x without the factor 3.
MP_RGBf px(const Picture& p, size_t i) { return {unit(p[3 * i]), unit(p[3 * i + 1]), unit(p[3 * i + 2])}; }

// ---------------------------------------------------------------- Kirlian written out
struct KirlianRule {
    Picture out;
    // The factor T / m put on the glow, or the maximum itself, 0, when nothing was drawn.
    float q = 0.0f;
    float peak = 0.0f; // largest accumulated value before normalisation
    // Number of pixels that seeded a streak; tests use it to make sure that a case draws something
    // at all.
    int streaks = 0;
};

// Works out the expected picture one pixel at a time: reduce the contrast, make the gradient
// field, trace a streak from each pixel with enough gradient into an integer accumulator, scale
// the glow so that its maximum is T, and merge it with the reduced copy. Results are compared for
// exact equality, so the order and the float width of each operation matter as much as the
// formula.
KirlianRule kirlianRule(int w, int h, const Picture& src, MP_Params p)
{
    const float psf = p.previewscalingfactor;
    Picture reduced(src.size());
    // Streak colours, the gradient field and the merge all take this reduced copy; the source
    // itself comes back only in the layered blend.
    EXPECT_EQ(streak::reduceLocalContrast(w, h, src.data(), reduced.data(), p), MP_SUCCESS);
    const Picture field = fieldOf(w, h, reduced, p);
    std::vector<int16_t> vec(static_cast<size_t>(w) * h * 2);
    // The random field must match the engine's value for value, so the seed is set directly before
    // the draws, and two values are drawn per pixel, row by row.
    MP_UI_SetRandomSeed(0x12345678);
    for (auto& v : vec)
        v = static_cast<int16_t>(MP_Random() * 2 - 32767);

    // D is the fade per step, G0 the strength of the first deposit and T the peak after
    // normalisation. With the default record at scale 0.2 they are about 0.99216, 0.01039 and
    // 2.014.
    const float D = 0.989f + 0.01f * std::sqrt(p.p[1][0]) * std::sqrt(psf);
    const float G0 = p.p[2][0] / std::sqrt(psf) * 2.0f * 0.006f + 0.001f;
    const float T = p.p[2][0] * p.p[2][0] * 12.0f * (psf + 1.0f) + 0.25f;
    // Maps base 0..1 to 1..-1, so base 1 turns the streak direction round against base 0, and 0.5
    // gives streaks that do not move unless cohesion or unrest bends them.
    const float b = (1.0f - p.p[4][0]) * 2.0f - 1.0f;
    // Cohesion 0.5 gives no pull. The sign of b is taken out again so that the pull keeps its
    // sense when base reverses the start direction; cohesion 0.95 with base 1 gives 0.018.
    const float k = -MP_signf(b) * (p.p[5][0] * 2.0f - 1.0f) * 0.02f;
    const float u = p.p[6][0] * 0.02f;
    const float cl = std::sqrt(std::max(p.p[7][2] * p.p[7][2] + p.p[7][3] * p.p[7][3] + p.p[7][4] * p.p[7][4], 0.001f));
    const float c[3] = {p.p[7][2] / cl, p.p[7][3] / cl, p.p[7][4] / cl};
    int nMax = 0;
    // Counts the steps until a deposit would fall below 0.0001, about 590 for the default record.
    // The cap of 5000 ends the count when the fade is very slow.
    for (float g = G0; g >= 0.0001f && nMax < 5000; g *= D)
        ++nMax;
    // Half the fourth root of the area, so streaks grow slowly with picture size: 2.94 for 40 x
    // 30.
    const float K = std::sqrt(std::sqrt(static_cast<float>(w) * static_cast<float>(h))) * 0.5f;
    // Both sides must be below 32767 for fixed point; one side of exactly 32767 already selects
    // floating point, which the wide pictures use.
    const bool fixed = w < 32767 && h < 32767;

    KirlianRule rule;
    // Deposits are summed as integers in units of 1 / 2^32. Integer sums do not depend on the
    // order of the additions, so the engine's tasks can add in any order and still match this
    // single loop.
    std::vector<int64_t> acc(static_cast<size_t>(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            // Strength is the distance of the code from the middle, less a threshold of 0.005.
            // Code 33000 in a 40 x 30 picture gives s = 0.0021 and L = 30.8, so 30 steps; a
            // neutral code gives a negative s and no streak.
            const float s = std::fabs(static_cast<float>(field[at + 1]) / 65535.0f - 0.5f) * 2.0f - 0.005f;
            const float L = s * K * 5000.0f;
            // Written as a negated comparison so that a NaN length is skipped too, before it can
            // reach the conversion to int.
            if (!(L >= 1.0f))
                continue;
            // The unrounded length m sets the colour fade and the truncated n the number of steps,
            // so with L = 30.8 the colour stops just short of the glow colour.
            const float m = std::min(L, static_cast<float>(nMax));
            const int n = static_cast<int>(m);
            float dx = 2.0f * b * (static_cast<float>(field[at]) / 65535.0f - 0.5f);
            float dy = 2.0f * b * (static_cast<float>(field[at + 2]) / 65535.0f - 0.5f);
            float col[3], step[3];
            for (int ch = 0; ch < 3; ++ch) {
                col[ch] = static_cast<float>(reduced[at + ch]) / 65535.0f;
                step[ch] = (c[ch] - col[ch]) / m;
            }
            float I = G0;
            ++rule.streaks;
            // Adds the current colour times the current strength, then moves both on to the next
            // step. It has to be called once per step and only after the bounds check, as it
            // indexes the accumulator directly.
            auto deposit = [&](int cx, int cy) {
                for (int ch = 0; ch < 3; ++ch)
                    acc[(static_cast<size_t>(cy) * w + cx) * 3 + ch] += streak::Accumulator::fixed(col[ch] * I);
                I *= D;
                for (int ch = 0; ch < 3; ++ch)
                    col[ch] += step[ch];
            };
            // Small bends count as straight: cohesion between about 0.475 and 0.525 together with
            // unrest below 0.05 takes this way, and the direction then stays constant.
            const bool straight = std::fabs(k) < 0.001f && u < 0.001f;
            if (straight && fixed) {
                // The step is truncated once and each position is worked out from the seed, so no
                // error builds up along the streak.
                const int64_t fx = static_cast<int64_t>(dx * 32767.0f), fy = static_cast<int64_t>(dy * 32767.0f);
                for (int i = 0; i < n; ++i) {
                    // Positions are scaled by 32767 but shifted by 15, which divides by 32768. A
                    // seed at x = 10 therefore starts in column 9, as 327670 >> 15 is 9, while x =
                    // 0 stays in column 0. The shift rounds down, so a position just left of the
                    // picture becomes -1 and ends the streak.
                    const int64_t cx = (static_cast<int64_t>(x) * 32767 + i * fx) >> 15;
                    const int64_t cy = (static_cast<int64_t>(y) * 32767 + i * fy) >> 15;
                    if (cx < 0 || cx >= w || cy < 0 || cy >= h)
                        break;
                    deposit(static_cast<int>(cx), static_cast<int>(cy));
                }
            } else {
                float fx = static_cast<float>(x), fy = static_cast<float>(y);
                for (int i = 0; i < n; ++i) {
                    // Truncation goes towards zero, so a position of -0.5 still counts as column
                    // 0, unlike in fixed point. The test is done on the floats, and a NaN or huge
                    // position fails it before the conversion to int.
                    const float tx = std::trunc(fx), ty = std::trunc(fy);
                    if (!(tx >= 0.0f && tx < static_cast<float>(w) && ty >= 0.0f && ty < static_cast<float>(h)))
                        break;
                    const int cx = static_cast<int>(tx), cy = static_cast<int>(ty);
                    const size_t cell = static_cast<size_t>(cy) * w + cx;
                    deposit(cx, cy);
                    // The direction is bent by the cell just painted, before the move to the next
                    // one. A random value adds at most about u / 2 per axis and a full gradient k
                    // / 2, so with k = 0.018 a step changes by up to 0.009.
                    if (!straight) {
                        dx = dx + u / 65535.0f * static_cast<float>(vec[2 * cell]) +
                             k / 65535.0f * static_cast<float>(field[3 * cell] - 32767);
                        dy = dy + u / 65535.0f * static_cast<float>(vec[2 * cell + 1]) +
                             k / 65535.0f * static_cast<float>(field[3 * cell + 2] - 32767);
                    }
                    fx += dx;
                    fy += dy;
                }
            }
        }
    std::vector<float> glow(acc.size());
    float m = 0.0f;
    for (size_t i = 0; i < acc.size(); ++i) {
        // The sum is divided as a double and narrowed only afterwards, since a float could not
        // hold a large integer sum exactly.
        glow[i] = static_cast<float>(static_cast<double>(acc[i]) / 4294967296.0);
        m = std::max(m, glow[i]);
    }
    rule.peak = m;
    rule.q = m;
    // Without any deposit the division is left out and q stays 0, the value printed for a flat
    // picture.
    if (m > 0.0f) {
        rule.q = T / m;
        for (float& g : glow)
            g *= rule.q;
    }
    // Merge over the source by the layer row 8 and geometry row 9.
    MP_Params g = p;
    // Prepared on a copy, so that the record used for the formulas above stays as the caller gave
    // it.
    MP_calcGeometryPrepare(w, h, 9, &g);
    const mpf::Layer layer = mpf::readLayer(g, 8, 9);
    rule.out.resize(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            float e[3];
            // The sum of glow and reduced copy is capped at 1 before any blend; since the glow
            // peaks at T, which can be above 1, bright streaks turn into flat areas.
            for (int ch = 0; ch < 3; ++ch)
                e[ch] = std::min(1.0f, glow[3 * i + ch] + p.p[3][0] * static_cast<float>(reduced[3 * i + ch]) / 65535.0f);
            uint16_t* d = &rule.out[3 * i];
            // Without a layer the merged value is written directly and the source plays no part.
            if (!layer.layered()) {
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = write16(e[ch]);
                continue;
            }
            const MP_RGBf s = px(src, i);
            const float wgt = layer.geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, 9, &g) : 1.0f;
            MP_RGBf o = s;
            // Weight 0 keeps the source without calling the blend, weight 1 takes the blend as it
            // is, and only values between are mixed linearly.
            if (wgt > 0.0f) {
                o = MP_calcLayerMethodOpacity(s, {e[0], e[1], e[2]}, layer.mode, layer.opacity);
                if (wgt < 1.0f)
                    o = {wgt * o.r + (1 - wgt) * s.r, wgt * o.g + (1 - wgt) * s.g, wgt * o.b + (1 - wgt) * s.b};
            }
            d[0] = write16(o.r);
            d[1] = write16(o.g);
            d[2] = write16(o.b);
        }
    return rule;
}

// ---------------------------------------------------------------- flow lines written out
Picture flowRule(bool fluid, int w, int h, const Picture& src, MP_Params p)
{
    const float psf = p.previewscalingfactor;
    // The length is truncated to whole steps and held at 1 or more, so a row of 0 or below still
    // averages the seed's own pixel.
    int Ls = static_cast<int>(std::sqrt(psf) * p.p[1][0] * 100.0f);
    Ls = std::max(Ls, 1);
    // Cohesion 0..1 becomes -1..1: the soft default 0.25 gives -0.5 and the fluid default 0.95
    // gives 0.9.
    const float k = (p.p[2][0] - 0.5f) * 2.0f;
    const bool fixed = w < 32767 && h < 32767;
    MP_calcGeometryPrepare(w, h, 4, &p);
    const mpf::Layer layer = mpf::readLayer(p, 3, 4);
    Picture field = fieldOf(w, h, src, p);
    // Pre-scaled codes 32769 + trunc((q - 32767) f / 65535 ... ) for fixed point.
    auto pre = [](uint16_t q, float f, float off) {
        // Stores an offset that tracing gets back by subtracting 32767. A neutral code with no
        // offset gives 32769, read back as +2; with the offset 0.15 it gives 32769 - 4915 = 27854,
        // read back as -4913, or about -0.15 pixel.
        return static_cast<uint16_t>(
            32769 - static_cast<int>((static_cast<float>(q - 32767) * f * (1.0f / 65535.0f) - off) * -32767.0f));
    };
    // In fixed point the factors are worked into the field beforehand, so the tracing loop only
    // adds integers. The fluid factors, 2k on the first component and k with a shift of 0.15 on
    // the third, are the same as in the floating-point branch.
    if (fixed)
        for (size_t i = 0; i < field.size(); i += 3) {
            field[i] = pre(field[i], fluid ? 2.0f * k : k, 0.0f);
            field[i + 2] = pre(field[i + 2], k, fluid ? 0.15f : 0.0f);
        }
    // Traced pictures: turned for the fluid variant (index x * h + y).
    const int W = fluid ? h : w, H = fluid ? w : h;
    Picture tpic(src.size()), tfield(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const size_t from = (static_cast<size_t>(y) * w + x) * 3 + ch;
                const size_t to = fluid ? (static_cast<size_t>(x) * h + y) * 3 + ch : from;
                tpic[to] = src[from];
                tfield[to] = field[from];
            }
    std::vector<float> means(src.size());
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            // Geometry weights belong to the upright picture, so turned coordinates are exchanged
            // back before asking for one.
            const int ux = fluid ? Y : X, uy = fluid ? X : Y;
            const float g = p.geometry_needed ? MP_calcGeometryMethodOpacity(ux, uy, w, h, 4, &p) : 1.0f;
            // Geometry shortens the line instead of weighting the result: 22 steps at weight 0.5
            // become 11, and weight 0 still leaves one step.
            const int n = std::max(1, static_cast<int>(static_cast<float>(Ls) * g));
            uint64_t sum[3] = {0, 0, 0};
            int count = 0;
            if (fixed) {
                // Lines start in the middle of the seed pixel: X = 10 gives 344053, which is cell
                // 10 after the shift. The first cell lies inside the picture, so count is at least
                // 1 and the mean never divides by zero.
                int64_t px_ = static_cast<int64_t>((static_cast<float>(X) + 0.5f) * 32767.0f);
                int64_t py_ = static_cast<int64_t>((static_cast<float>(Y) + 0.5f) * 32767.0f);
                int64_t vx = 0, vy = 0;
                for (int i = 0; i < n; ++i) {
                    const int64_t cx = px_ >> 15, cy = py_ >> 15;
                    if (cx < 0 || cx >= W || cy < 0 || cy >= H)
                        break;
                    const size_t at = (static_cast<size_t>(cy) * W + cx) * 3;
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += tpic[at + ch];
                    ++count;
                    // The field changes the velocity, not the position, so lines speed up and
                    // curve along their way. In the turned picture X runs along the upright y,
                    // hence the exchanged components.
                    vx += (fluid ? tfield[at + 2] : tfield[at]) - 32767;
                    vy += (fluid ? tfield[at] : tfield[at + 2]) - 32767;
                    px_ += vx;
                    py_ += vy;
                }
            } else {
                float fx = static_cast<float>(X) + 0.5f, fy = static_cast<float>(Y) + 0.5f, vx = 0, vy = 0;
                for (int i = 0; i < n; ++i) {
                    const float tx = std::trunc(fx), ty = std::trunc(fy);
                    if (!(tx >= 0.0f && tx < static_cast<float>(W) && ty >= 0.0f && ty < static_cast<float>(H)))
                        break;
                    const size_t at = (static_cast<size_t>(ty) * W + static_cast<size_t>(tx)) * 3;
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += tpic[at + ch];
                    ++count;
                    if (fluid) {
                        // The constant pull of 0.15 adds to the velocity at each step. On a
                        // neutral field the line has moved 0.15 * n (n + 1) / 2 after n steps, 1.5
                        // pixels after 4, towards smaller upright y.
                        vx += k / 65535.0f * static_cast<float>(tfield[at + 2] - 32767) - 0.15f;
                        vy += 2.0f * k / 65535.0f * static_cast<float>(tfield[at] - 32767);
                    } else {
                        vx += k / 65535.0f * static_cast<float>(tfield[at] - 32767);
                        vy += k / 65535.0f * static_cast<float>(tfield[at + 2] - 32767);
                    }
                    fx += vx;
                    fy += vy;
                }
            }
            // Multiplying by the reciprocal can round differently from a division, and the
            // pictures are compared exactly.
            const float inv = 1.0f / static_cast<float>(count);
            for (int ch = 0; ch < 3; ++ch)
                means[(static_cast<size_t>(Y) * W + X) * 3 + ch] = static_cast<float>(sum[ch]) * inv;
        }
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            // Finds the mean of the upright pixel in the turned result.
            const size_t t = fluid ? static_cast<size_t>(x) * h + y : i;
            const MP_RGBf e{means[3 * t] / 65535.0f, means[3 * t + 1] / 65535.0f, means[3 * t + 2] / 65535.0f};
            const MP_RGBf b = MP_calcLayerMethodOpacity(px(src, i), e, layer.mode, layer.opacity);
            out[3 * i] = write16(b.r);
            out[3 * i + 1] = write16(b.g);
            out[3 * i + 2] = write16(b.b);
        }
    return out;
}

// Sets the thread count for one scope. Leaving it sets 8 threads, whatever the count was before,
// so the next test does not inherit a small pool.
struct Threads {
    explicit Threads(int n) { MP_UI_Init("./textures/", n); }
    ~Threads() { MP_UI_Init("./textures/", 8); }
};

// An allocator that refuses the n-th block and every later one while alive.
struct FailFrom {
    // The count is static because the replacement allocator must convert to a plain function
    // pointer, and a lambda that captures the object could not. Two such objects alive at once
    // would share it.
    static int& left()
    {
        static int n = 0;
        return n;
    }
    // Initialised before the constructor body runs, so it keeps the previous allocator for the
    // destructor to put back.
    streak::AllocFn old = streak::g_StreakMalloc;
    explicit FailFrom(int n)
    {
        left() = n;
        streak::g_StreakMalloc = [](size_t s) -> void* { return left()-- > 0 ? std::malloc(s) : nullptr; };
    }
    ~FailFrom() { streak::g_StreakMalloc = old; }
};

int countLines(const std::string& s)
{
    int n = 0;
    // The search goes on behind both characters of a line end, and text after the last one is not
    // counted.
    for (size_t i = s.find("\r\n"); i != std::string::npos; i = s.find("\r\n", i + 2))
        ++n;
    return n;
}

} // namespace

// Straight streaks (the defaults) in fixed point, curved streaks from cohesion and
// unrest, a colour and the glow strength: each as the rule gives it, plain and
// blended.
TEST(Kirlian, GlowStreaksFollowTheRule)
{
    const int w = 40, h = 30;
    const Picture src = picture(w, h, 21);
    // At this size the cases with cohesion 0.5 and unrest 0 take the fixed-point way, the others
    // the curved one. Base values on both sides of 0.5 cover both signs of the start direction.
    struct Case {
        const char* what;
        float base, cohesion, unrest, glow, original;
        float colour[3];
        bool layered;
    } cases[] = {
        {"defaults", 1.0f, 0.5f, 0.0f, 0.35f, 1.0f, {1, 1, 1}, false},
        {"base 0.2, blue", 0.2f, 0.5f, 0.0f, 0.6f, 0.5f, {0.1f, 0.2f, 0.9f}, false},
        {"cohesion", 1.0f, 0.95f, 0.0f, 0.35f, 1.0f, {1, 0.5f, 0.2f}, false},
        {"unrest", 0.0f, 0.5f, 0.7f, 0.2f, 0.8f, {1, 1, 1}, false},
        {"both, blended", 0.7f, 0.1f, 0.4f, 0.35f, 1.0f, {0.3f, 1, 0.3f}, true},
        {"straight, blended", 1.0f, 0.5f, 0.0f, 0.5f, 0.3f, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MP_Params p = kirlianRecord();
        p.p[2][0] = c.glow;
        p.p[3][0] = c.original;
        p.p[4][0] = c.base;
        p.p[5][0] = c.cohesion;
        p.p[6][0] = c.unrest;
        p.p[7][2] = c.colour[0], p.p[7][3] = c.colour[1], p.p[7][4] = c.colour[2];
        if (c.layered) {
            setCombo(p, 8, 3.0f, 60.0f);
            setGeometry(p, 9);
        }
        // The rule gets the same record as the engine. The checks for at least one streak and for
        // a changed picture keep a case from passing because nothing was drawn.
        const KirlianRule rule = kirlianRule(w, h, src, p);
        EXPECT_GT(rule.streaks, 0);
        const Outcome run = runQuiet(kKirlian, w, h, src, p);
        EXPECT_EQ(run.result, MP_SUCCESS);
        EXPECT_EQ(run.out, rule.out);
        EXPECT_NE(run.out, src);
    }
}

// The brightest glow after normalisation is the target: 3.19 for "Leuchten" 0.35 at
// scale 1, printed as the factor T / m on the normalisation line.
TEST(Kirlian, NormalisedGlowPeaksAtItsTarget)
{
    const int w = 48, h = 36;
    const Picture src = picture(w, h, 8);
    MP_Params p = kirlianRecord(1.0f);
    const KirlianRule rule = kirlianRule(w, h, src, p);
    ASSERT_GT(rule.peak, 0.0f);
    // At scale 1 the target is 0.35 * 0.35 * 12 * 2 + 0.25 = 3.19.
    EXPECT_NEAR(rule.q * rule.peak, 3.19f, 1e-5f);
    const Outcome run = runQuiet(kKirlian, w, h, src, p);
    EXPECT_EQ(run.out, rule.out);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.lines, m, std::regex("ms normalize glow - ([0-9.]+)\r\n"))) << run.lines;
    // The line prints six decimals, so the absolute part of the tolerance covers its rounding and
    // the relative part the float value.
    EXPECT_NEAR(std::stod(m[1]), rule.q, 1e-6 + 1e-6 * rule.q);
    // The glow saturates a good part of the picture to white.
    int white = 0;
    for (size_t i = 0; i < run.out.size(); i += 3)
        white += run.out[i] == 65535 && run.out[i + 1] == 65535 && run.out[i + 2] == 65535;
    // More than 86 of the 1728 pixels have to be white.
    EXPECT_GT(white, w * h / 20);
}

// A flat picture seeds no streak: with "Original" 0 the picture goes black, with 1
// it is the reduced copy; the glow factor is then the maximum 0.
TEST(Kirlian, FlatPictureDrawsNothing)
{
    const int w = 33, h = 21;
    const Picture src = flat(w, h, 30000, 20000, 10000);
    MP_Params p = kirlianRecord();
    p.p[3][0] = 0.0f;
    const Outcome black = runQuiet(kKirlian, w, h, src, p);
    EXPECT_EQ(black.out, Picture(src.size(), 0));
    EXPECT_NE(black.lines.find("normalize glow - 0.000000\r\n"), std::string::npos);
    p.p[3][0] = 1.0f;
    Picture reduced(src.size());
    ASSERT_EQ(streak::reduceLocalContrast(w, h, src.data(), reduced.data(), p), MP_SUCCESS);
    Picture expect(src.size());
    // The engine writes through floats, so the expected values take the same way through write16
    // instead of being copied.
    for (size_t i = 0; i < src.size(); ++i)
        expect[i] = write16(static_cast<float>(reduced[i]) / 65535.0f);
    EXPECT_EQ(runQuiet(kKirlian, w, h, src, p).out, expect);
}

// A picture 32767 wide traces in floating point, straight and curved.
TEST(Kirlian, WidePicturesTraceInFloatingPoint)
{
    const int w = 32767, h = 2;
    Picture src(static_cast<size_t>(w) * h * 3);
    // Stripes 7 columns wide, one bright and two dark in turn, give edges along the whole width.
    // The largest value is 50000 + 2000 + 3000, so nothing overflows 16 bits.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c)
                src[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint16_t>(((x / 7) % 3 == 0 ? 50000 : 8000) + 1000 * c + 3000 * y);
    // Cohesion 0.5 keeps the streaks straight. With base 0.3 the value 0.9 gives a k of -0.016,
    // well past the limit for straight ones.
    for (float cohesion : {0.5f, 0.9f}) {
        MP_Params p = kirlianRecord(0.04f);
        p.p[4][0] = 0.3f;
        p.p[5][0] = cohesion;
        const KirlianRule rule = kirlianRule(w, h, src, p);
        EXPECT_GT(rule.streaks, 0);
        EXPECT_EQ(runQuiet(kKirlian, w, h, src, p).out, rule.out) << cohesion;
    }
}

// Compares both variants with flowRule, first on a small picture in fixed point and then on a wide
// one in floating point. The small picture is not square, so an exchanged width and height in the
// turned tracing would show.
TEST(KirlianFlow, MeansAlongTheFlowLinesFollowTheRule)
{
    const int w = 37, h = 29;
    const Picture src = picture(w, h, 33);
    for (bool fluid : {false, true}) {
        struct Case {
            const char* what;
            float length, cohesion;
            // A length or cohesion of -1 keeps the record's default. The other cases reach k = 1
            // with 44 steps and k = -1 with 13.
            bool geometry, blend;
        } cases[] = {{"defaults", -1, -1, false, false},
                     {"long, strong", 1.0f, 1.0f, false, false},
                     {"negative cohesion", 0.3f, 0.0f, false, false},
                     {"geometry and blend", -1, 0.9f, true, true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fluid ? "fluid " : "soft ") + c.what);
            MP_Params p = flowRecord(fluid);
            if (c.length >= 0)
                p.p[1][0] = c.length;
            if (c.cohesion >= 0)
                p.p[2][0] = c.cohesion;
            if (c.geometry)
                setGeometry(p, 4);
            if (c.blend)
                setCombo(p, 3, 12.0f, 70.0f);
            const Picture expect = flowRule(fluid, w, h, src, p);
            const Outcome run = runQuiet(fluid ? kFluid : kSoft, w, h, src, p);
            EXPECT_EQ(run.result, MP_SUCCESS);
            EXPECT_EQ(run.out, expect);
            EXPECT_NE(run.out, src);
        }
    }
    // In floating point (a picture 32767 wide).
    const int W = 32767, H = 2;
    Picture wide(static_cast<size_t>(W) * H * 3);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<uint16_t>((i * 7919) % 60000);
    for (bool fluid : {false, true}) {
        // Scale 0.04 keeps the lines short, 9 steps for soft and 14 for fluid.
        MP_Params p = flowRecord(fluid, 0.04f);
        p.p[2][0] = 0.9f;
        EXPECT_EQ(runQuiet(fluid ? kFluid : kSoft, W, H, wide, p).out, flowRule(fluid, W, H, wide, p)) << fluid;
    }
}

// Cohesion in the middle: in floating point every line stays on its seed, in fixed
// point the +2 of the pre-scaling drifts it n (n + 1) / 32767 pixel, which for these
// lengths stays inside the seed's cell; either way the picture comes back as the
// engine writes its own colours. A geometry weight of 0 makes one-step lines, and the
// fluid variant keeps a flat picture within one step.
TEST(KirlianFlow, NeutralCasesKeepThePicture)
{
    // The picture as it looks after one pass through floats and write16, which is what a line
    // resting on its seed gives.
    auto same = [](const Picture& src) {
        Picture e(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            e[i] = write16(static_cast<float>(src[i]) / 65535.0f);
        return e;
    };
    {
        const int w = 40, h = 25;
        const Picture src = picture(w, h, 4);
        // Only the soft variant can be neutral here, because the fluid one pulls its lines by 0.15
        // even without cohesion. With 22 steps the drift is 22 * 23 / 32767, about 0.015 pixel,
        // far from the cell's edge half a pixel away.
        MP_Params p = flowRecord(false);
        p.p[2][0] = 0.5f;
        EXPECT_EQ(runQuiet(kSoft, w, h, src, p).out, same(src));
        const int W = 32767, H = 2;
        Picture wide(static_cast<size_t>(W) * H * 3);
        for (size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<uint16_t>((i * 104729) % 65536);
        MP_Params q = flowRecord(false, 0.04f);
        q.p[2][0] = 0.5f;
        EXPECT_EQ(runQuiet(kSoft, W, H, wide, q).out, same(wide));
    }
    {
        // The geometry row: one rectangle set weights 0 outside a strip, so every pixel
        // outside it takes a one-step line, its own colour.
        const int w = 30, h = 20;
        const Picture src = picture(w, h, 12);
        for (bool fluid : {false, true}) {
            MP_Params p = flowRecord(fluid);
            p.p[2][0] = 1.0f;
            setGeometry(p, 4);
            // The test needs prepared geometry to ask for weights itself, while the run gets the
            // unprepared record.
            MP_Params g = p;
            MP_calcGeometryPrepare(w, h, 4, &g);
            const Picture out = runQuiet(fluid ? kFluid : kSoft, w, h, src, p).out;
            const Picture keep = same(src);
            int zero = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (!(MP_calcGeometryMethodOpacity(x, y, w, h, 4, &g) > 0.0f)) {
                        ++zero;
                        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
                        ASSERT_EQ(out[i], keep[i]) << fluid << " " << x << "," << y;
                        ASSERT_EQ(out[i + 2], keep[i + 2]);
                    }
            // Guards against a geometry without any pixel of weight 0, where the loop would check
            // nothing; the next check makes sure that the lines inside the strip do change the
            // picture.
            EXPECT_GT(zero, 0);
            EXPECT_NE(out, keep);
        }
    }
    // A flat picture: every mean is of equal colours (the float mean sum x (1 / count)
    // may round a value by one step).
    const Picture flatPic = flat(26, 19, 41000, 22000, 9000);
    const Picture fl = runQuiet(kFluid, 26, 19, flatPic, flowRecord(true)).out;
    EXPECT_EQ(fl, flowRule(true, 26, 19, flatPic, flowRecord(true)));
    for (size_t i = 0; i < fl.size(); ++i)
        ASSERT_NEAR(fl[i], flatPic[i], 1) << i;
}

// One thread or many, in place or into a separate picture: the same result, and the
// caller's source is never changed (the fluid variant traces a turned copy).
TEST(KirlianAll, ThreadsInPlaceAndTheCallersSource)
{
    const int w = 45, h = 70;
    const Picture src = picture(w, h, 17);
    struct K {
        const char* name;
        MP_Params p;
    } ks[] = {{kKirlian, kirlianRecord()}, {kSoft, flowRecord(false)}, {kFluid, flowRecord(true)}};
    ks[0].p.p[5][0] = 0.8f; // curved glow streaks cross each other's tasks
    ks[0].p.p[6][0] = 0.3f;
    for (auto& k : ks) {
        SCOPED_TRACE(k.name);
        const Outcome ref = runQuiet(k.name, w, h, src, k.p);
        for (int threads : {1, 3}) {
            Threads t(threads);
            EXPECT_EQ(runQuiet(k.name, w, h, src, k.p).out, ref.out) << threads;
        }
        Picture inPlace = src;
        testing::internal::CaptureStdout();
        // A fresh copy for the in-place run, as the engine works on the record through a pointer.
        MP_Params p = k.p;
        EXPECT_EQ(MP_calcKernelCPU(k.name, w, h, inPlace.data(), inPlace.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(inPlace, ref.out);
        const Picture copy = src;
        runQuiet(k.name, w, h, copy, k.p);
        EXPECT_EQ(copy, src);
    }
}

// Every buffer a run needs refused in turn: MP_OUTOFMEMORY, the destination and the
// source untouched, and no timing line after the failed step.
TEST(KirlianAll, MissingMemoryLeavesThePicturesAlone)
{
    const int w = 20, h = 16;
    const Picture src = picture(w, h, 2);
    struct K {
        const char* name;
        MP_Params p;
        int blocks; // heap blocks of a run
        // Timing lines already written when block n is refused; -1 fills places that the loop,
        // which ends at blocks, does not reach. The fluid variant asks for one block more than
        // soft, and both its later ones come after three lines.
        int linesBefore[4];
    } ks[] = {{kKirlian, kirlianRecord(), 3, {0, 1, 1, -1}},
              {kSoft, flowRecord(false), 2, {0, 3, -1, -1}},
              {kFluid, flowRecord(true), 3, {0, 3, 3, -1}}};
    for (auto& k : ks) {
        for (int n = 0; n < k.blocks; ++n) {
            SCOPED_TRACE(std::string(k.name) + " block " + std::to_string(n));
            FailFrom fail(n);
            const Picture copy = src;
            const Outcome run = runQuiet(k.name, w, h, copy, k.p);
            EXPECT_EQ(run.result, MP_OUTOFMEMORY);
            EXPECT_EQ(run.out, Picture(src.size(), 0xBEEF));
            EXPECT_EQ(copy, src);
            EXPECT_EQ(countLines(run.lines), k.linesBefore[n]) << run.lines;
        }
        // Allows exactly the counted blocks and refuses any further one. Success shows that the
        // counts above are complete and that a run can do without further blocks.
        FailFrom enough(k.blocks);
        EXPECT_EQ(runQuiet(k.name, w, h, src, k.p).result, MP_SUCCESS);
    }
}

// The whole output has to match, so a missing, additional or exchanged line fails the test: eight
// lines for the glow, five for the flow variants. The times themselves are left open.
TEST(KirlianAll, TimingLinesInOrder)
{
    const int w = 24, h = 18;
    const Picture src = picture(w, h, 6);
    const std::string n = " *[0-9]+\\.[0-9]{2} ms ";
    const std::regex kirlian(n + "reduce LocalContrast\r\n" + n + "create tables\r\n" + n + "create gradient data\r\n" +
                             n + "smooth gradient data\r\n" + n + "create random vector field\r\n" + n +
                             "calc streaks\r\n" + n + "normalize glow - [0-9]+\\.[0-9]{6}\r\n" + n + "merge\r\n");
    const std::regex flow(n + "create tables\r\n" + n + "create gradient data\r\n" + n + "smooth gradient data\r\n" + n +
                          "calc streaks\r\n" + n + "merge\r\n");
    EXPECT_TRUE(std::regex_match(runQuiet(kKirlian, w, h, src, kirlianRecord()).lines, kirlian));
    // Smoothing 0 still writes its line.
    MP_Params p = flowRecord(false);
    p.p[0][0] = 0.0f;
    EXPECT_TRUE(std::regex_match(runQuiet(kSoft, w, h, src, p).lines, flow));
    EXPECT_TRUE(std::regex_match(runQuiet(kFluid, w, h, src, flowRecord(true)).lines, flow));
}

// Rows at and beyond their ends (and a 1 x 1 and a one-row picture) run without a
// read outside a picture or table; the values give defined pictures.
TEST(KirlianAll, RowsBeyondTheirEnds)
{
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {17, 1}, {1, 13}, {19, 11}};
    const float ends[] = {-1e6f, -1.0f, 0.0f, 1.0f, 2.0f, 1e6f};
    for (const Size& s : sizes) {
        const Picture src = picture(s.w, s.h, 3);
        for (float v : ends) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + std::to_string(v));
            MP_Params k = kirlianRecord();
            // All seven sliders go to the same end at once, and the first colour component
            // follows, so a negative value also reaches the square roots of the rule.
            for (int r = 0; r < 7; ++r)
                k.p[r][0] = v;
            k.p[7][2] = v;
            if (std::fabs(v) > 100.0f) // a length that large only makes the run long
                k.p[1][0] = 2.0f, k.p[0][0] = 2.0f;
            // Only the result code is compared here, not the picture.
            EXPECT_EQ(runQuiet(kKirlian, s.w, s.h, src, k).result, MP_SUCCESS);
            for (bool fluid : {false, true}) {
                MP_Params f = flowRecord(fluid);
                // Limited upwards only, to keep smoothing and line length small; negative values
                // pass unchanged, and cohesion gets the full range.
                f.p[0][0] = std::min(v, 3.0f);
                f.p[1][0] = std::min(v, 5.0f);
                f.p[2][0] = v;
                EXPECT_EQ(runQuiet(fluid ? kFluid : kSoft, s.w, s.h, src, f).result, MP_SUCCESS);
            }
        }
    }
}
