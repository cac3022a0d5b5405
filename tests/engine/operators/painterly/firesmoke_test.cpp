// Fire and smoke: the values of their rows, the swirl field, the streak rules in
// fixed and floating point written out seed by seed, the merges, and the whole runs
// against a reference that strings the same steps together by hand: timing lines,
// flat pictures, thread counts, the caller's source, missing memory, rows beyond
// their ends.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/operators/painterly/firesmoke.h"

#include <cmath>
#include <string>

using namespace pttest;
using namespace firesmoke;

namespace {

// ---------------------------------------------------------------- records
MP_Params fireRecord(float flames = 0.25f, float length = 0.5f, float heat = 0.4f, float aura = 0.5f,
                     float wind = 0.5f, float cohesion = 0.5f)
{
    // Column 0 of rows 0 to 6 takes the arguments in the order fireReference reads them: smoothing
    // radius, decay, heat, aura, wind, bend. Row 6 has no argument and stays 0, because only the
    // smoke reference reads it.
    MP_Params p = baseParams();
    const float rows[7] = {flames, length, heat, aura, wind, cohesion, 0.0f};
    for (int i = 0; i < 7; ++i)
        p.p[i][0] = rows[i];
    // The flame colour sits in columns 2 to 4 of row 7. fireReference divides it by its own
    // length, so only the proportions of the three numbers count there, not their size.
    p.p[7][2] = 0.7f, p.p[7][3] = 0.22f, p.p[7][4] = 0.05f;
    setCombo(p, 8, 0.0f, 100.0f);
    // The widths follow the preview scale the record holds at this moment. A caller that sets
    // another scale afterwards has to call this again, as the two tests that compare whole runs
    // with a reference do.
    MP_calcKernelWidths(static_cast<int>(p.previewscalingfactor * 25.0f * p.unit_kernel_multiplier), &p);
    return p;
}

MP_Params smokeRecord(float smoothing = 0.25f, float density = 0.75f, float wind = 0.5f, float cohesion = 0.4f,
                      float swirl = 0.7f, float variation = 0.0f)
{
    MP_Params p = baseParams();
    // Row 1 is fixed at 0.5 and has no argument: smokeReference never reads it and writes
    // sqrt(0.5) into its decay instead.
    const float rows[7] = {smoothing, 0.5f, density, wind, cohesion, swirl, variation};
    for (int i = 0; i < 7; ++i)
        p.p[i][0] = rows[i];
    // Unlike the flame colour this one is mixed in as it stands, so its size matters as well as
    // its proportions.
    p.p[7][2] = 0.1f, p.p[7][3] = 0.1f, p.p[7][4] = 0.1f;
    setCombo(p, 8, 0.0f, 100.0f);
    MP_calcKernelWidths(static_cast<int>(p.previewscalingfactor * 25.0f * p.unit_kernel_multiplier), &p);
    return p;
}

// Flames need edges: a bright disc and a bar on a darker ground.
Picture scene(int w, int h)
{
    // The background keeps the pseudo-random picture at a third of its value, so at most 21845,
    // which leaves strong steps towards the disc and the bar. At 40 x 30 the disc has its centre
    // at (16, 18) and a radius of 8, and the bar fills columns 31 to 39 from row 7 down.
    Picture p = picture(w, h, 77);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) - 0.4f * static_cast<float>(w);
            const float dy = static_cast<float>(y) - 0.6f * static_cast<float>(h);
            uint16_t* px = &p[(static_cast<size_t>(y) * w + x) * 3];
            // The radius is 0.2 of the width whatever the height, so in a very flat picture such
            // as 32767 x 2 the disc turns into a long bright band with two steep ends.
            if (dx * dx + dy * dy < 0.04f * static_cast<float>(w * w))
                px[0] = 60000, px[1] = 52000, px[2] = 30000;
            else if (x > 3 * w / 4 && y > h / 5)
                px[0] = 9000, px[1] = 20000, px[2] = 52000;
            else
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<uint16_t>(px[c] / 3);
        }
    return p;
}

// The record is taken by value, so whatever the engine writes into it stays in this call and a
// test can use its own copy again for the reference.
Picture runQuiet(const char* name, int w, int h, const Picture& src, MP_Params p, MP_Result expect = MP_SUCCESS,
                 std::string* out = nullptr)
{
    // The fill value makes a pixel that the run never writes show up as a difference from the
    // reference.
    Picture dst(src.size(), 0xBEEF);
    // The engine prints its timing lines to standard output. The capture has to end before the
    // next one starts, since googletest allows only one at a time.
    testing::internal::CaptureStdout();
    const MP_Result r = MP_calcKernelCPU(name, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, expect) << name;
    if (out)
        *out = text;
    return dst;
}

// ---------------------------------------------------------------- the rules written out
inline float u16(uint16_t v) { return static_cast<float>(v) * kInv; }
// Deposits go through the engine's own conversion to integers, so the rounding is the same on both
// sides. Integer sums do not depend on the order of adding, which is why the tests can ask for
// exact equality on any thread count.
inline int64_t fixedDeposit(float v) { return streak::Accumulator::fixed(v); }
inline float sumValue(int64_t s)
{
    // The sum is multiplied by the reciprocal in double and only then narrowed to float. The
    // results are compared for equality with what toFloat returns, so a rearranged formula that
    // rounds differently would fail the tests.
    return static_cast<float>(static_cast<double>(s) * (1.0 / streak::Accumulator::kScale));
}

// A turned field: W x H cells of three codes, and a turned picture for the colours.
struct Turned {
    // These are the sizes after turning: W is the height of the upright picture and H its width.
    // Upright pixel (x, y) lies in cell x * W + y, so with W = 36 pixel (5, 2) is cell 182.
    // Streaks that rise in the picture therefore run along a row, towards smaller X.
    int W, H;
    // Of the three gradient codes the first bends a streak across the turned rows, the third along
    // them, and the middle one decides whether and how long a cell burns. The colours are needed
    // by fire only; smoke leaves them empty.
    std::vector<uint16_t> grad, src;
};

// Builds a repeatable random field: the same seed gives the same codes on each call, so a failure
// can be reproduced.
Turned turnedFixture(int W, int H, int spreadRB, uint32_t seed)
{
    Turned t{W, H, std::vector<uint16_t>(static_cast<size_t>(W) * H * 3), picture(W, H, seed)};
    uint32_t s = seed;
    for (size_t i = 0; i < t.grad.size(); i += 3) {
        s = s * 1664525u + 1013904223u;
        // The shift drops the low bits of the generator, which repeat after a short period. The
        // remainder then gives an offset from -spreadRB to +spreadRB: with 400 the codes run from
        // 32367 to 33167, with 15000 from 17767 to 47767.
        t.grad[i] = static_cast<uint16_t>(32767 + static_cast<int>((s >> 8) % (2 * spreadRB + 1)) - spreadRB);
        s = s * 1664525u + 1013904223u;
        // The contrast code: a third of the cells below the seed threshold.
        t.grad[i + 1] = static_cast<uint16_t>(32767 + static_cast<int>((s >> 8) % 30001) - 15000);
        s = s * 1664525u + 1013904223u;
        t.grad[i + 2] = static_cast<uint16_t>(32767 + static_cast<int>((s >> 8) % (2 * spreadRB + 1)) - spreadRB);
    }
    return t;
}

// The numbers one fire run needs, already worked out from the rows, so that the tracer can be
// checked with freely chosen values as well as inside a whole run.
struct FireRule {
    // In order: the factor the glow keeps at each step, the glow at the seed, the strength of the
    // bend (read by the floating point branch only), the sideways push, the colour a streak runs
    // towards, and the factor from contrast to length.
    float D, G0, k, wind, c[3], K;
    int nmax;
    // When this is set, the codes in the turned field must already carry the bend strength,
    // because the fixed-point branch adds them to the velocity as they are.
    bool fixed;
    const MP_Params* geometry; // prepared row 9, or null
};

// Every seed of the turned picture in row order, each streak as the rule says.
std::vector<int64_t> fireSums(const Turned& t, const FireRule& r)
{
    std::vector<int64_t> sums(static_cast<size_t>(t.W) * t.H * 3, 0);
    for (int Y = 0; Y < t.H; ++Y)
        for (int X = 0; X < t.W; ++X) {
            const size_t at = (static_cast<size_t>(Y) * t.W + X) * 3;
            // The distance of the code from the middle, stretched to 0 to 1, less a small
            // threshold. Code 65535 gives 0.995, while code 32767 gives a value just below 0 and
            // so no streak.
            const float s = std::fabs(u16(t.grad[at + 1]) - 0.5f) * 2.0f - 0.005f;
            // The length grows with the upright width. With K = 10 and H = 3 a contrast of 0.995
            // gives 29.85 steps.
            float L = s * r.K * static_cast<float>(t.H);
            // The opacity is asked for with the turned row first and the turned sizes swapped,
            // which puts the question in upright coordinates, the ones the geometry was prepared
            // for.
            if (r.geometry)
                L *= MP_calcGeometryMethodOpacity(Y, X, t.H, t.W, 9, r.geometry);
            if (L < 1.0f)
                continue;
            // The limit stays a float while the step count is cut down to a whole number. With m =
            // 4.7 there are 4 steps, each moving the colour by 1/4.7 of the way, so the last
            // deposit has covered 3/4.7 of it and the target is not quite reached.
            const float m = std::min(L, static_cast<float>(r.nmax));
            const int n = static_cast<int>(m);
            float col[3], step[3];
            for (int c = 0; c < 3; ++c) {
                col[c] = u16(t.src[at + c]);
                step[c] = (r.c[c] - col[c]) / m;
            }
            float g = r.G0;
            // The first code and the wind set the starting drift once. Later steps only add the
            // bend of the cells they pass, so the wind is not applied again.
            const float vy0 = u16(t.grad[at]) - 0.5f + r.wind;
            double fx = X, fy = Y; // unused by the fixed rule
            // Start positions are whole cells times 32767. With both sides below 32767 the largest
            // one is 32766 * 32767, about 1.07 thousand million, which still fits a 32-bit long.
            long px = static_cast<long>(X) * 32767, py = static_cast<long>(Y) * 32767;
            // The casts cut towards zero, so -26213.6 becomes -26213. Rounding to the nearest
            // number instead would shift the whole path.
            long vx = static_cast<long>(-0.8f * 32767.0f), vy = static_cast<long>(vy0 * 32767.0f);
            float qx = static_cast<float>(X), qy = static_cast<float>(Y), wx = -0.8f, wy = vy0;
            (void)fx, (void)fy;
            for (int i = 0; i < n; ++i) {
                long cx, cy;
                if (r.fixed) {
                    // The shift rounds down, so a position of -1 already gives cell -1 and ends
                    // the streak in the bounds test below. A division would give cell 0 and add
                    // extra deposits at the edge.
                    cx = px >> 15, cy = py >> 15;
                } else {
                    // Truncation rounds towards zero, so positions between -1 and 0 still count as
                    // cell 0 and the streak ends only at -1. The test comes before the cast,
                    // because a float too large for a long must not be converted.
                    if (qx <= -1.0f || qy <= -1.0f || qx >= static_cast<float>(t.W) || qy >= static_cast<float>(t.H))
                        break;
                    cx = static_cast<long>(std::trunc(qx)), cy = static_cast<long>(std::trunc(qy));
                }
                // This ends the fixed-point streaks. For floating point the earlier test has
                // already kept the cell inside the picture.
                if (cx < 0 || cy < 0 || cx >= t.W || cy >= t.H)
                    break;
                // The deposit goes to the cell the streak is in before it moves, and the bend
                // below is read from that same cell.
                const size_t cell = (static_cast<size_t>(cy) * t.W + static_cast<size_t>(cx)) * 3;
                for (int c = 0; c < 3; ++c)
                    sums[cell + c] += fixedDeposit(col[c] * g);
                const int dR = t.grad[cell] - 32767, dB = t.grad[cell + 2] - 32767;
                if (r.fixed) {
                    // The velocity changes first and the position then moves by the new velocity,
                    // in both branches. Swapping the two would delay each bend by one step and
                    // change the cells that are hit.
                    vy += dR, vx += dB;
                    px += vx, py += vy;
                } else {
                    wy += r.k / 65535.0f * static_cast<float>(dR);
                    wx += r.k / 65535.0f * static_cast<float>(dB);
                    qx += wx, qy += wy;
                }
                // Glow and colour change after the deposit, so the first one has the full starting
                // glow and the seed's own colour.
                g *= r.D;
                for (int c = 0; c < 3; ++c)
                    col[c] += step[c];
            }
        }
    return sums;
}

// Smoke keeps a single density per cell and takes its colour in the merge, so no colours appear
// here. The bend strength is missing too, because it is already part of the swirl field.
struct SmokeRule {
    float D, G0, wind, K;
    int nmax;
    const MP_Params* geometry;
};

// Seeds at every second column of every even row.
std::vector<int64_t> smokeSums(const Turned& t, const std::vector<float>& swirl, const SmokeRule& r,
                               std::vector<int>* firstCells = nullptr)
{
    std::vector<int64_t> sums(static_cast<size_t>(t.W) * t.H, 0);
    for (int Y = 0; Y < t.H; Y += 2)
        for (int X = 0; X < t.W; X += 2) {
            const size_t at = static_cast<size_t>(Y) * t.W + X;
            // The threshold is 0.001 here against 0.005 for fire, so slightly weaker edges still
            // give smoke.
            const float s = std::fabs(u16(t.grad[3 * at + 1]) - 0.5f) * 2.0f - 0.001f;
            float L = s * r.K * static_cast<float>(t.H);
            if (r.geometry)
                L *= MP_calcGeometryMethodOpacity(Y, X, t.H, t.W, 9, r.geometry);
            if (L < 1.0f)
                continue;
            const float m = std::min(L, static_cast<float>(r.nmax));
            const int n = static_cast<int>(m);
            // Smoke starts in the middle of its cell, so the truncation below finds the seed's own
            // cell on the first step. Fire starts on the cell's corner.
            float px = X + 0.5f, py = Y + 0.5f;
            float vy = u16(t.grad[3 * at]) - 0.5f + r.wind, vx = -0.8f;
            float cd = r.G0, tt = 0.0f;
            for (int i = 0; i < n; ++i) {
                // The whole position has to lie inside the picture, so unlike fire in floating
                // point no deposit is made from just below 0. After this test the casts to size_t
                // are never given a negative number.
                if (px < 0.0f || px >= static_cast<float>(t.W) || py < 0.0f || py >= static_cast<float>(t.H))
                    break;
                const size_t cell = static_cast<size_t>(py) * t.W + static_cast<size_t>(px);
                if (i == 0 && firstCells)
                    firstCells->push_back(static_cast<int>(cell));
                // The age tt rises from 0 towards 1 while cd decays. With m = 4, a start of 0.01
                // and no decay the four deposits are 0, 0.0025, 0.005 and 0.0075.
                sums[cell] += fixedDeposit(cd * tt);
                const float q = tt * tt;
                const float* F = &swirl[4 * cell];
                // The gradient part F[0] works at full strength from the start, while the swirl
                // part F[2] is weighted by the fourth power of the age: halfway along it counts
                // 0.0625. The brackets fix the order of the float operations, and with it the
                // rounding the tracer has to match.
                vy = (vy + F[0] + q * (F[2] * q)) * 0.998f;
                // The last term pushes a young streak further along the row, by 0.008 at the seed
                // and by 0.006 at half its age, and fades out towards the end.
                vx = (F[1] + vx + q * (F[3] * q)) * 0.998f - (1.0f - q) * 0.008f;
                px += vx, py += vy;
                cd *= r.D;
                // The age is built by repeated adding. Writing i / m instead would round
                // differently and could break the exact comparison.
                tt += 1.0f / m;
            }
        }
    return sums;
}

// The accumulator of a tracing run as floats.
std::vector<float> floatsOf(streak::Accumulator& acc)
{
    const float* f = acc.toFloat();
    return std::vector<float>(f, f + acc.values());
}
std::vector<float> floatsOf(const std::vector<int64_t>& sums)
{
    std::vector<float> f(sums.size());
    for (size_t i = 0; i < sums.size(); ++i)
        f[i] = sumValue(sums[i]);
    return f;
}

// The swirl field written out: generator, frequencies, and six sines and cosines a pixel.
std::vector<float> swirlRule(const std::vector<uint16_t>& grad, int w, int h, float k, float ws, int V)
{
    // The generator is shared state of the engine, so it is set to a fixed seed first. Without
    // that the field would depend on what was drawn before.
    MP_UI_SetRandomSeed(0x12345678);
    // Each round draws two numbers and makes the next seed from them, so neighbouring values of V
    // end at unrelated seeds. With V = 0 the frequencies come straight from the fixed seed.
    for (int i = 0; i < V; ++i) {
        const int a = MP_Random(), b = MP_Random();
        // Fifteen bits of the first draw go to bits 16 to 30 and fifteen bits of the second to the
        // low end. The order of the two draws therefore matters.
        MP_UI_SetRandomSeed(((a & 0x7fff) << 16) + (b & 0x7fff));
    }
    const float phi = 1.0f / static_cast<float>(w + h) * 3.1415927f * ws;
    const float mul[6] = {5.71f, 3.64f, 9.43f, 9.93f, 5.37f, 21.43f};
    float f[6];
    // The random part lies from 1.5 to just below 2.5, so each frequency can vary by a factor of
    // at most 5/3. The six draws have to stay in this order, since each belongs to its own factor
    // in the list.
    for (int i = 0; i < 6; ++i)
        f[i] = (static_cast<float>(MP_Random() % 32767) / 32767.0f + 1.5f) * mul[i] * phi;
    std::vector<float> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The waves depend on nothing but x + y and x - y + h. That is what allows the engine
            // to read them from tables along the diagonals; adding h keeps the second index at 1
            // or more.
            const float p = static_cast<float>(x + y), d = static_cast<float>(x - y + h);
            const float A = -std::sin(p * f[0]), B = std::cos(d * f[1]), C = std::sin(d * f[2]);
            const float D = std::cos(d * f[3]), E = std::sin(p * f[4]), F = std::cos(p * f[5]);
            // The field is written in turned order while the gradient is read upright, so a tracer
            // can index it with its own cell number times four.
            float* o = &out[(static_cast<size_t>(x) * h + y) * 4];
            const uint16_t* g = &grad[(static_cast<size_t>(y) * w + x) * 3];
            o[0] = k * (u16(g[0]) - 0.5f);
            o[1] = k * (u16(g[2]) - 0.5f);
            o[2] = (A + B + C) * 0.333f * ws * 1.4f;
            // The offset of 0.2 gives the swirl along the row a lean towards smaller X, the way
            // the smoke travels; the value across the row has no such lean.
            o[3] = ((E + D + F) * 0.333f - 0.2f) * ws * 1.4f;
        }
    return out;
}

std::vector<uint16_t> transposed(const std::vector<uint16_t>& a, int w, int h)
{
    // Pixel (x, y) moves to x * h + y. Calling it again with the two sizes exchanged gives the
    // upright picture back, which the smoke tracer test uses to get a gradient for its swirl
    // field.
    std::vector<uint16_t> t(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                t[(static_cast<size_t>(x) * h + y) * 3 + c] = a[(static_cast<size_t>(y) * w + x) * 3 + c];
    return t;
}

// Fire's merge of one pixel.
MP_RGBf fireMix(MP_RGBf s, const float* g, float A)
{
    // Adds the weighted glow, scaled by the ratio of the two brightness sums. With 0.2 in each
    // source channel and a glow of 0.1 the factor is 1.3 / 1.6 = 0.8125 and the result 0.28125; on
    // black the same glow gives 0.13. Bright pixels can end above 1, so callers clamp or blend
    // afterwards. The divisor is at least 1 for any picture value.
    const float r = A * g[0], gg = A * g[1], b = A * g[2];
    const float t = (1.0f + r + gg + b) / (1.0f + s.r + s.g + s.b);
    return {s.r + r * t, s.g + gg * t, s.b + b * t};
}
void put(uint16_t* d, MP_RGBf c)
{
    d[0] = write16(c.r), d[1] = write16(c.g), d[2] = write16(c.b);
}
MP_RGBf px3(const uint16_t* p) { return {u16(p[0]), u16(p[1]), u16(p[2])}; }

// The smoothed gradient field of a run, from the engine's own steps.
std::vector<uint16_t> gradientOf(int w, int h, const Picture& src, MP_Params& p)
{
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<uint16_t> reduced(n * 3), grad(n * 3);
    std::vector<float> plane(n);
    // The steps build on each other: the luminance plane and the gradient come from the
    // contrast-reduced picture, not from the source.
    EXPECT_EQ(streak::reduceLocalContrast(w, h, src.data(), reduced.data(), p), MP_SUCCESS);
    streak::fillLuminancePlane(w, h, reduced.data(), plane.data(), p);
    const int r = streak::gradientRadius(p);
    // The tables belong to one radius and have to be made before the gradient field that uses it.
    MP_calcStreakGradientTables(r);
    streak::makeGradientField(w, h, reduced.data(), plane.data(), grad.data(), r, &p);
    // Smoothing works in place on the finished field. Its radius comes from row 0, for fire and
    // smoke alike.
    streak::smoothGradientField(streak::smoothingRadius(p, p.p[0][0]), w, h, grad.data());
    return grad;
}

// The whole fire run strung together by hand.
Picture fireReference(int w, int h, const Picture& src, MP_Params p)
{
    std::vector<uint16_t> grad = gradientOf(w, h, src, p);
    // The geometry is prepared for the upright sizes, and before any streak asks for its opacity.
    MP_calcGeometryPrepare(w, h, 9, &p);
    const float psf = p.previewscalingfactor;
    FireRule r;
    r.D = 0.989f + 0.01f * std::sqrt(p.p[1][0]) * std::sqrt(psf);
    // At heat 0.4 and full scale this is 0.4 * 0.012 + 0.001 = 0.0058. A smaller preview starts
    // brighter and, by the line above, decays faster, since its streaks have fewer pixels to
    // cross.
    r.G0 = p.p[2][0] / std::sqrt(psf) * 2.0f * 0.006f + 0.001f;
    r.k = (p.p[5][0] + 0.1f) * 0.1f;
    r.wind = (p.p[4][0] * 2.0f - 1.0f) * 1.5f;
    const float c2 = p.p[7][2] * p.p[7][2] + p.p[7][3] * p.p[7][3] + p.p[7][4] * p.p[7][4];
    // The floor keeps a black flame colour from dividing by 0; its three parts then simply stay 0.
    const float cn = std::sqrt(std::max(c2, 0.001f));
    for (int c = 0; c < 3; ++c)
        r.c[c] = p.p[7][2 + c] / cn;
    // The fourth root of the pixel count: 48 x 36 gives about 6.45.
    r.K = std::sqrt(std::sqrt(static_cast<float>(w) * static_cast<float>(h)));
    r.nmax = streak::maxSteps(r.G0, r.D, w);
    // Both sides have to stay below 32767, so a picture exactly 32767 wide already takes the
    // floating point path.
    r.fixed = w < 32767 && h < 32767;
    r.geometry = p.geometry_needed ? &p : nullptr;
    // This has to happen before the field is turned below, because the turned field is a copy. The
    // floating point rule gets the raw codes and applies the bend strength itself.
    if (r.fixed)
        streak::prescaleGradient(grad.data(), w, h, r.k, r.k);
    const Turned t{h, w, transposed(grad, w, h), transposed(src, w, h)};
    std::vector<float> glow = floatsOf(fireSums(t, r));
    // The glow is scaled so that its largest value over all pixels and channels becomes T. One
    // common factor keeps the colours; a factor per channel would shift them.
    float m = 0.0f;
    for (float v : glow)
        m = std::max(m, v);
    const float T = (psf + 1.0f) * (p.p[2][0] * p.p[2][0] * 10.0f) + 0.25f;
    // Without any streak the maximum is 0 and the glow stays as it is, which avoids a division by
    // 0.
    if (m > 0.0f)
        for (float& v : glow)
            v *= T / m;
    const int mode = static_cast<int>(p.p[8][0]);
    const float opacity = p.p[8][1] * 0.01f;
    // At 48 x 36 this gives 16, at 3 x 1 it gives 0. With 0 there is no aura, and the first merge
    // is also the last.
    const int Rb = static_cast<int>(std::sqrt(psf) * (static_cast<float>(w + h) * 0.2f));
    const float a = p.p[3][0];
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const MP_RGBf s = px3(&src[i]);
            const MP_RGBf e = fireMix(s, &glow[(static_cast<size_t>(x) * h + y) * 3], 1.0f - a * 0.5f);
            // If the aura follows, the sharp flames are written clamped and without the layer
            // blend; mode and opacity are left to the second merge. Otherwise the blend has to
            // happen here.
            if (Rb >= 1)
                put(&out[i], {clamp01(e.r), clamp01(e.g), clamp01(e.b)});
            else
                put(&out[i], MP_calcLayerMethodOpacity(s, e, mode, opacity));
        }
    if (Rb >= 1) {
        // The glow is still turned, so the blur gets h as width and w as height. It works in
        // place, which is possible because the first merge has already used the sharp glow.
        MP_calcBoxBlurFloat3MT(Rb, 5, h, w, glow.data(), glow.data(), 12, 12);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3;
                // The second merge starts from the 16-bit result of the first, not from the
                // source. Keeping floats in between would skip one rounding and differ from the
                // engine.
                const MP_RGBf s = px3(&out[i]);
                const MP_RGBf e = fireMix(s, &glow[(static_cast<size_t>(x) * h + y) * 3], a * 2.0f);
                put(&out[i], MP_calcLayerMethodOpacity(s, e, mode, opacity));
            }
    }
    return out;
}

Picture smokeReference(int w, int h, const Picture& src, MP_Params p)
{
    std::vector<uint16_t> grad = gradientOf(w, h, src, p);
    MP_calcGeometryPrepare(w, h, 9, &p);
    const float psf = p.previewscalingfactor;
    const float k = (p.p[4][0] + 0.1f) * 0.2f, ws = p.p[5][0] + 0.1f;
    // The variation row from 0 to 1 gives 9 to 109 reseeding rounds.
    const int V = static_cast<int>(p.p[6][0] * 100.0f + 9.0f);
    const std::vector<float> swirl = swirlRule(grad, w, h, k, ws, V);
    SmokeRule r;
    r.D = 0.989f + 0.01f * std::sqrt(0.5f) * std::sqrt(psf);
    // Density enters squared: 0.75 gives 0.9 * 0.9 = 0.81 and a start of 0.81 * 0.012 + 0.001 =
    // 0.01072.
    const float d = 1.2f * p.p[2][0];
    r.G0 = d * d / std::sqrt(psf) * 2.0f * 0.006f + 0.001f;
    r.wind = (p.p[3][0] * 2.0f - 1.0f) * 1.5f;
    r.K = std::sqrt(std::sqrt(static_cast<float>(w) * static_cast<float>(h)));
    r.nmax = streak::maxSteps(r.G0, r.D, w);
    r.geometry = p.geometry_needed ? &p : nullptr;
    // The codes are turned without scaling at any size, because smoke has no fixed-point branch.
    const Turned t{h, w, transposed(grad, w, h), {}};
    std::vector<float> dens = floatsOf(smokeSums(t, swirl, r));
    const int S = static_cast<int>(std::sqrt(psf) * p.p[0][0] * 25.0f);
    // Smoothing 0 still blurs with 6, and the default 0.25 at full scale gives 2 * 6 + 6 = 18. As
    // for fire, width and height are exchanged.
    MP_calcBoxBlurFloat(2 * S + 6, 3, h, w, dens.data(), dens.data(), 4, 4);
    const int mode = static_cast<int>(p.p[8][0]);
    const float opacity = p.p[8][1] * 0.01f;
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const MP_RGBf s = px3(&src[i]);
            // The share of the source that stays visible. A density of 0.03 leaves 1 - sqrt(0.09)
            // = 0.7 of it; from one third upwards only the smoke colour remains.
            const float K = std::max(0.0f, 1.0f - std::sqrt(dens[static_cast<size_t>(x) * h + y] * 3.0f));
            const MP_RGBf e = {K * s.r + (1.0f - K) * p.p[7][2], K * s.g + (1.0f - K) * p.p[7][3],
                               K * s.b + (1.0f - K) * p.p[7][4]};
            put(&out[i], MP_calcLayerMethodOpacity(s, e, mode, opacity));
        }
    return out;
}

// The picture as the engine reads it and writes it back unchanged.
Picture roundTrip(const Picture& src)
{
    // Reading a code as a float and writing it back need not return the same code, so tests
    // compare with this picture and do not mistake the conversion for a drawn effect.
    Picture out(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
        put(&out[i], px3(&src[i]));
    return out;
}

std::vector<std::string> stepNames(const std::string& text)
{
    // Returns the step names without their times, which differ from run to run. Text after the
    // last line end is dropped.
    std::vector<std::string> names;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            break;
        const std::string line = text.substr(at, end - at);
        const size_t ms = line.find(" ms ");
        std::string name = ms == std::string::npos ? line : line.substr(ms + 4);
        // This line carries a varying part after the dash, so it is cut back to the fixed name.
        if (name.rfind("normalize glow - ", 0) == 0)
            name = "normalize glow";
        names.push_back(name);
        at = end + 2;
    }
    return names;
}

} // namespace

// ---------------------------------------------------------------- values of the rows
TEST(FireSmokeValues, DefaultsAndEnds)
{
    const FireValues f = fireValues(fireRecord());
    // Smoothing 0.25 * 25 is 6.25 and is cut to 6.
    EXPECT_EQ(f.S, 6);
    EXPECT_FLOAT_EQ(f.D, 0.989f + 0.01f * std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(f.G0, 0.0058f);
    // From heat 0.4: 2 * (0.16 * 10) + 0.25.
    EXPECT_FLOAT_EQ(f.T, 3.45f);
    EXPECT_FLOAT_EQ(f.aura, 0.5f);
    EXPECT_FLOAT_EQ(f.wind, 0.0f);
    EXPECT_FLOAT_EQ(f.k, 0.06f);
    // The colour has length 1, and the next check makes sure its proportions were kept.
    EXPECT_NEAR(f.c[0] * f.c[0] + f.c[1] * f.c[1] + f.c[2] * f.c[2], 1.0f, 1e-6f);
    EXPECT_NEAR(f.c[0] / f.c[1], 0.7f / 0.22f, 1e-5f);
    // Wind at its ends; a black flame colour stays finite.
    MP_Params p = fireRecord(0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.0f;
    const FireValues e = fireValues(p);
    EXPECT_EQ(e.S, 0);
    EXPECT_FLOAT_EQ(e.wind, 1.5f);
    EXPECT_FLOAT_EQ(e.k, 0.11f);
    EXPECT_FLOAT_EQ(e.T, 20.25f);
    EXPECT_EQ(e.c[0], 0.0f);
    EXPECT_FLOAT_EQ(fireValues(fireRecord(0.5f, 0.5f, 0.4f, 0.5f, 0.0f)).wind, -1.5f);

    const SmokeValues s = smokeValues(smokeRecord());
    EXPECT_EQ(s.S, 6);
    EXPECT_FLOAT_EQ(s.D, 0.989f + 0.01f * std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(s.G0, 0.9f * 0.9f * 0.012f + 0.001f);
    EXPECT_FLOAT_EQ(s.k, 0.1f);
    EXPECT_FLOAT_EQ(s.ws, 0.8f);
    EXPECT_EQ(s.V, 9);
    EXPECT_EQ(s.c[0], 0.1f); // used as given
    EXPECT_EQ(smokeValues(smokeRecord(0.25f, 0.75f, 0.5f, 0.4f, 0.7f, 1.0f)).V, 109);
    // A preview at a quarter of the size: the glow starts higher, decays faster.
    MP_Params q = fireRecord();
    q.previewscalingfactor = 0.25f;
    // The square root of 0.25 is 0.5, so the start is 0.4 / 0.5 * 0.012 + 0.001 = 0.0106, and the
    // next line's 6.25 * 0.5 is cut to 3.
    EXPECT_FLOAT_EQ(fireValues(q).G0, 0.4f / 0.5f * 2.0f * 0.006f + 0.001f);
    EXPECT_EQ(fireValues(q).S, 3);
}

// The fixed-point start velocity along the turned rows is -0.8 pixel a step.
TEST(FireSmokeValues, FixedPointStartVelocity) { EXPECT_EQ(streak::toFixed(-0.8f), -26213); }

// ---------------------------------------------------------------- swirl field
TEST(SmokeSwirl, TableAndDirectValuesFollowTheRule)
{
    // Width and height differ on purpose: a field that mixes up turned and upright order would
    // pass on a square.
    const int w = 23, h = 9;
    Turned g = turnedFixture(w, h, 9000, 5); // used unturned here
    for (int V : {0, 9, 42}) {
        const std::vector<float> rule = swirlRule(g.grad, w, h, 0.12f, 0.8f, V);
        std::vector<float> table(rule.size()), direct(rule.size());
        // The last argument chooses between the table and the direct values. Both have to match
        // the rule to the last bit, so either can stand in for the other.
        makeSwirlField(table.data(), g.grad.data(), w, h, 0.12f, 0.8f, V, true);
        makeSwirlField(direct.data(), g.grad.data(), w, h, 0.12f, 0.8f, V, false);
        EXPECT_EQ(table, rule) << V;
        EXPECT_EQ(direct, rule) << V;
    }
    // Every variation gives its own swirl, and the same one on every run.
    std::vector<float> a(w * h * 4), b(w * h * 4), c(w * h * 4);
    makeSwirlField(a.data(), g.grad.data(), w, h, 0.12f, 0.8f, 9);
    makeSwirlField(b.data(), g.grad.data(), w, h, 0.12f, 0.8f, 10);
    makeSwirlField(c.data(), g.grad.data(), w, h, 0.12f, 0.8f, 9);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
}

// ---------------------------------------------------------------- tracers
namespace {

struct FireCase {
    const char* name;
    int spread; // of the R and B codes around 32767
    bool fixed;
    float wind;
    bool geometry;
};

} // namespace

TEST(FireStreaks, EveryDepositAsTheRuleSaysOnAnyThreadCount)
{
    // Few cells per row and small bend codes let many streaks cross rows and leave the picture, so
    // different tasks have to add to the same cells.
    const int W = 11, H = 37; // turned: the unturned picture is 37 x 11
    const FireCase cases[] = {
        {"fixed, pre-scaled codes", 400, true, 0.0f, false},
        {"fixed, wind to one side", 400, true, 1.2f, false},
        {"float, raw codes", 15000, false, -0.3f, false},
        {"fixed with geometry", 400, true, 0.0f, true},
    };
    MP_Params geo = fireRecord();
    setGeometry(geo, 9);
    // The upright width is the turned height, hence H comes first.
    MP_calcGeometryPrepare(H, W, 9, &geo);
    for (const FireCase& fc : cases) {
        const Turned t = turnedFixture(W, H, fc.spread, 11);
        MP_calcGeometryPrepare(H, W, 9, &geo); // a restarted engine forgets the last one
        FireRule r{0.996f, 0.0058f, 0.06f, fc.wind, {0.9f, 0.4f, 0.1f}, 4.5f, 0, fc.fixed, fc.geometry ? &geo : nullptr};
        // The step limit depends on the starting glow, the decay and the upright width, so it can
        // be filled in only after the other values.
        r.nmax = streak::maxSteps(r.G0, r.D, H);
        const std::vector<float> expected = floatsOf(fireSums(t, r));
        for (int threads : {1, 3, 8}) {
            // Starting the engine again is how the thread count changes. The geometry is lost with
            // it and has to be prepared again before tracing.
            MP_UI_Init("./textures/", threads);
            MP_calcGeometryPrepare(H, W, 9, &geo);
            streak::Accumulator acc;
            ASSERT_TRUE(acc.allocate(static_cast<size_t>(W) * H, 3));
            FireTrace f;
            f.W = W, f.H = H, f.src = t.src.data(), f.grad = t.grad.data(), f.glow = &acc;
            f.D = r.D, f.G0 = r.G0, f.k = r.k, f.wind = r.wind;
            std::copy(r.c, r.c + 3, f.c);
            f.K = r.K, f.nmax = r.nmax, f.fixed = r.fixed, f.params = r.geometry;
            MP_Params p = geo;
            traceFire(f, &p);
            EXPECT_EQ(floatsOf(acc), expected) << fc.name << ", threads " << threads;
            // With the tasks' lists: each task writes its zone directly and walks the
            // streaks that leave it on after the wave.
            {
                streak::Accumulator listed;
                // A fresh accumulator is needed, since the first one already holds the sums of the
                // run without lists.
                ASSERT_TRUE(listed.allocate(static_cast<size_t>(W) * H, 3));
                f.glow = &listed;
                f.listCapacity = fireListCapacity(W, H);
                // One block holds a list of equal capacity for each thread, so the capacity must
                // be multiplied by the thread count of this pass.
                std::vector<FireWalker> lists(f.listCapacity * static_cast<size_t>(threads));
                f.lists = lists.data();
                traceFire(f, &p);
                EXPECT_EQ(floatsOf(listed), expected) << fc.name << ", threads " << threads << ", listed";
                // The lists end with this block, so the pointer must not outlive them.
                f.lists = nullptr;
            }
        }
        // The thread count belongs to the whole engine, so the usual 8 is restored for whatever
        // runs next.
        MP_UI_Init("./textures/", 8);
        // Two empty results would be equal as well; this makes sure that streaks were really
        // drawn.
        float total = 0.0f;
        for (float v : expected)
            total += v;
        EXPECT_GT(total, 0.0f) << fc.name;
    }
}

// Straight up with no bend and no wind: positions X, X - 0.8, ... in units of
// 1/32767, the cell the position shifted right by 15 (position 10.0 falls in cell 9,
// row 1.0 in row 0), until the cell leaves the picture.
TEST(FireStreaks, FixedPointCellsFollowTheShiftRule)
{
    const int W = 12, H = 3;
    Turned t{W, H, std::vector<uint16_t>(W * H * 3, 32767), Picture(W * H * 3, 32768)};
    const size_t seed = 1 * W + 10;
    t.grad[3 * seed + 1] = 65535; // the one seed, s = 0.995
    streak::Accumulator acc;
    ASSERT_TRUE(acc.allocate(W * H, 3));
    FireTrace f;
    f.W = W, f.H = H, f.src = t.src.data(), f.grad = t.grad.data(), f.glow = &acc;
    // Without decay each deposit is the same number, so a cell's sum counts its hits. The length
    // allows 29 steps, more than enough for the streak to leave the picture by itself.
    f.D = 1.0f, f.G0 = 0.5f, f.K = 10.0f, f.nmax = 100, f.fixed = true;
    f.c[0] = f.c[1] = f.c[2] = u16(32768); // no colour ramp
    traceFire(f, nullptr);
    const std::vector<float> g = floatsOf(acc);
    // A step is 26213 units and a cell 32768, so some cells are hit twice: 327670 and 301457 both
    // lie in cell 9, 275244 lies in cell 8. The thirteenth position is 13114 in cell 0, the next
    // is negative and ends the streak.
    const int expectedHits[W] = {1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 0, 0};
    const int64_t one = fixedDeposit(u16(32768) * 0.5f);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            EXPECT_EQ(g[(Y * W + X) * 3 + 1], Y == 0 ? sumValue(expectedHits[X] * one) : 0.0f) << X << "," << Y;
}

TEST(SmokeStreaks, EveryDepositAsTheRuleSaysOnAnyThreadCount)
{
    const int W = 14, H = 41;
    const Turned t = turnedFixture(W, H, 9000, 23);
    std::vector<float> swirl(static_cast<size_t>(W) * H * 4);
    {
        // A swirl field of the unturned 41 x 14 picture, from its own gradient.
        const std::vector<uint16_t> unturned = transposed(t.grad, W, H);
        // The field is made from the upright gradient with the upright sizes, H wide and W high,
        // and comes out in turned order, ready for the tracer.
        makeSwirlField(swirl.data(), unturned.data(), H, W, 0.1f, 0.8f, 9);
    }
    MP_Params geo = smokeRecord();
    setGeometry(geo, 9);
    MP_calcGeometryPrepare(H, W, 9, &geo);
    for (bool geometry : {false, true}) {
        SmokeRule r{0.996f, 0.0107f, 0.4f, 4.9f, 0, geometry ? &geo : nullptr};
        r.nmax = streak::maxSteps(r.G0, r.D, H);
        // Collects the cell of each streak's first step, so that the test can tell later that
        // streaks were started at all.
        std::vector<int> firstCells;
        MP_calcGeometryPrepare(H, W, 9, &geo);
        const std::vector<int64_t> sums = smokeSums(t, swirl, r, &firstCells);
        const std::vector<float> expected = floatsOf(sums);
        for (int threads : {1, 3, 8}) {
            MP_UI_Init("./textures/", threads);
            MP_calcGeometryPrepare(H, W, 9, &geo);
            streak::Accumulator acc;
            ASSERT_TRUE(acc.allocate(static_cast<size_t>(W) * H, 1));
            SmokeTrace s;
            s.W = W, s.H = H, s.grad = t.grad.data(), s.swirl = swirl.data(), s.density = &acc;
            s.D = r.D, s.G0 = r.G0, s.wind = r.wind, s.K = r.K, s.nmax = r.nmax, s.params = r.geometry;
            MP_Params p = geo;
            traceSmoke(s, &p);
            EXPECT_EQ(floatsOf(acc), expected) << "geometry " << geometry << ", threads " << threads;
            {
                streak::Accumulator listed;
                ASSERT_TRUE(listed.allocate(static_cast<size_t>(W) * H, 1));
                s.density = &listed;
                // With lists the tracer takes another path to the same sums, so the expected
                // values are those of the run above.
                s.listCapacity = smokeListCapacity(W, H);
                std::vector<SmokeWalker> lists(s.listCapacity * static_cast<size_t>(threads));
                s.lists = lists.data();
                traceSmoke(s, &p);
                EXPECT_EQ(floatsOf(listed), expected) << "threads " << threads << ", listed";
                s.lists = nullptr;
            }
        }
        MP_UI_Init("./textures/", 8);
        ASSERT_FALSE(firstCells.empty());
        float total = 0.0f;
        for (float v : expected)
            total += v;
        EXPECT_GT(total, 0.0f);
    }
}

// The density is 0 at the seed and grows along the streak: a lone seed in a still
// field leaves nothing in its own cell and more the further up it gets.
TEST(SmokeStreaks, DensityGrowsAlongTheStreak)
{
    const int W = 30, H = 2;
    Turned t{W, H, std::vector<uint16_t>(W * H * 3, 32767), {}};
    t.grad[3 * (0 * W + 28) + 1] = 65535;
    std::vector<float> still(static_cast<size_t>(W) * H * 4, 0.0f);
    streak::Accumulator acc;
    ASSERT_TRUE(acc.allocate(W * H, 1));
    SmokeTrace s;
    s.W = W, s.H = H, s.grad = t.grad.data(), s.swirl = still.data(), s.density = &acc;
    // The contrast allows 59 steps, enough to cross the whole row, so the streak passes cells 20
    // and 10 well before its end.
    s.D = 1.0f, s.G0 = 0.01f, s.wind = 0.0f, s.K = 30.0f, s.nmax = 200;
    traceSmoke(s, nullptr);
    const std::vector<float> d = floatsOf(acc);
    EXPECT_EQ(d[28], 0.0f);
    EXPECT_GT(d[20], 0.0f);
    EXPECT_GT(d[10], d[20]);
    for (int X = 0; X < W; ++X)
        EXPECT_EQ(d[W + X], 0.0f) << X; // vertical drift only from the code R = 32767: none
}

// ---------------------------------------------------------------- merges
TEST(FireSmokeMerges, PixelByPixelAtEveryMode)
{
    const int w = 9, h = 7;
    const Picture src = picture(w, h, 3);
    std::vector<float> glow(static_cast<size_t>(w) * h * 3), dens(static_cast<size_t>(w) * h);
    // The glow runs from 0 to 1.4, so values above 1 test the clamping too.
    for (size_t i = 0; i < glow.size(); ++i)
        glow[i] = static_cast<float>((i * 37) % 29) * 0.05f;
    for (size_t i = 0; i < dens.size(); ++i)
        dens[i] = static_cast<float>((i * 13) % 17) * 0.02f - 0.01f; // one value below 0
    const float smoke[3] = {0.1f, 0.2f, 0.7f};
    const struct {
        int mode;
        float opacity;
    } blends[] = {{0, 1.0f}, {0, 0.35f}, {3, 1.0f}, {12, 0.6f}};
    // Weight 0 has to give the source back, and 0.75 is the weight of the first merge at the
    // default aura.
    for (float A : {0.0f, 0.75f, 1.0f})
        for (const auto& b : blends)
            for (bool layered : {false, true}) {
                Picture out(src.size()), ref(src.size());
                mergeFire(w, h, src.data(), glow.data(), A, layered, b.mode, b.opacity, out.data());
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
                        const MP_RGBf s = px3(&src[i]);
                        const MP_RGBf e = fireMix(s, &glow[(static_cast<size_t>(x) * h + y) * 3], A);
                        // Without the layer blend mode and opacity must have no influence, so the
                        // expected picture is the same for all four blends.
                        put(&ref[i], layered ? MP_calcLayerMethodOpacity(s, e, b.mode, b.opacity)
                                             : MP_RGBf{clamp01(e.r), clamp01(e.g), clamp01(e.b)});
                    }
                EXPECT_EQ(out, ref) << A << " " << b.mode << " " << layered;
            }
    for (const auto& b : blends) {
        Picture out(src.size()), ref(src.size());
        mergeSmoke(w, h, src.data(), dens.data(), smoke, b.mode, b.opacity, out.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3;
                const MP_RGBf s = px3(&src[i]);
                // The floor comes before the square root, which would give NaN for the density
                // below 0.
                const float dv = std::max(0.0f, dens[static_cast<size_t>(x) * h + y]);
                const float K = std::max(0.0f, 1.0f - std::sqrt(dv * 3.0f));
                const MP_RGBf e = {K * s.r + (1.0f - K) * smoke[0], K * s.g + (1.0f - K) * smoke[1],
                                   K * s.b + (1.0f - K) * smoke[2]};
                put(&ref[i], MP_calcLayerMethodOpacity(s, e, b.mode, b.opacity));
            }
        EXPECT_EQ(out, ref) << b.mode;
    }
}

// ---------------------------------------------------------------- whole runs
namespace {

// A case changes only the rows it names; all others keep the defaults of the record.
struct RunCase {
    const char* name;
    int w, h;
    float psf;
    std::function<void(MP_Params&)> rows;
};

} // namespace

TEST(FireRun, MatchesTheStepsStrungTogether)
{
    const RunCase cases[] = {
        {"defaults", 48, 36, 1.0f, [](MP_Params&) {}},
        {"aura 0, wind left, hot", 40, 30, 1.0f, [](MP_Params& p) { p.p[3][0] = 0.0f, p.p[4][0] = 0.1f, p.p[2][0] = 1.0f; }},
        {"multiply at 60 %, geometry", 44, 32, 1.0f,
         [](MP_Params& p) { setCombo(p, 8, 3.0f, 60.0f), setGeometry(p, 9); }},
        {"no blur (w + h below 5)", 3, 1, 1.0f, [](MP_Params&) {}},
        {"preview scale 0.3", 50, 40, 0.3f, [](MP_Params& p) { p.p[0][0] = 0.6f, p.p[5][0] = 1.0f; }},
        {"floating point, 32767 x 2", 32767, 2, 1.0f, [](MP_Params&) {}},
    };
    for (const RunCase& rc : cases) {
        MP_Params p = fireRecord();
        // Scale and widths are set before the case's own rows, so a case can still override
        // anything.
        p.previewscalingfactor = rc.psf;
        MP_calcKernelWidths(static_cast<int>(rc.psf * 25.0f), &p);
        rc.rows(p);
        const Picture src = scene(rc.w, rc.h);
        const Picture out = runQuiet("MP_calcPixelFire", rc.w, rc.h, src, p);
        // The reference gets the same record as the run, which is still unchanged because runQuiet
        // works on its own copy.
        const Picture ref = fireReference(rc.w, rc.h, src, p);
        EXPECT_EQ(maxDiff(out, ref), 0) << rc.name;
        // The tiny 3 x 1 case is left out, as it is only there for the path without blur and need
        // not show flames.
        if (rc.w >= 40) {
            EXPECT_GT(maxDiff(out, roundTrip(src)), 1000) << rc.name << ": no flames";
        }
    }
}

TEST(SmokeRun, MatchesTheStepsStrungTogether)
{
    const RunCase cases[] = {
        {"defaults", 48, 36, 1.0f, [](MP_Params&) {}},
        {"variation 1, wind right, dense", 40, 30, 1.0f,
         [](MP_Params& p) { p.p[6][0] = 1.0f, p.p[3][0] = 0.9f, p.p[2][0] = 1.0f; }},
        {"screen at 70 %, geometry", 44, 32, 1.0f, [](MP_Params& p) { setCombo(p, 8, 2.0f, 70.0f), setGeometry(p, 9); }},
        {"no smoothing, preview scale 0.5", 50, 40, 0.5f, [](MP_Params& p) { p.p[0][0] = 0.0f; }},
    };
    for (const RunCase& rc : cases) {
        MP_Params p = smokeRecord();
        p.previewscalingfactor = rc.psf;
        MP_calcKernelWidths(static_cast<int>(rc.psf * 25.0f), &p);
        rc.rows(p);
        const Picture src = scene(rc.w, rc.h);
        const Picture out = runQuiet("MP_calcPixelSmoke", rc.w, rc.h, src, p);
        // Not even one code of difference is allowed, so the engine has to do its float operations
        // in an order that rounds like the reference.
        EXPECT_EQ(maxDiff(out, smokeReference(rc.w, rc.h, src, p)), 0) << rc.name;
        EXPECT_GT(maxDiff(out, roundTrip(src)), 1000) << rc.name << ": no smoke";
    }
}

TEST(FireSmokeRuns, TimingLinesInOrder)
{
    const Picture src = scene(40, 30);
    std::string text;
    runQuiet("MP_calcPixelFire", 40, 30, src, fireRecord(), MP_SUCCESS, &text);
    // Names and order both count: a step that is renamed, left out or moved fails here even if the
    // picture stays right.
    EXPECT_EQ(stepNames(text), (std::vector<std::string>{
                                   "reduce LocalContrast", "create tables", "create gradient data",
                                   "smooth gradient data", "create random vector field", "Rotate Buffer",
                                   "calc streaks", "rotate Back", "normalize glow", "merge base", "soften", "merge"}))
        << text;
    // Without a blur radius there is one merge: no "soften", no "merge" line.
    runQuiet("MP_calcPixelFire", 2, 2, scene(2, 2), fireRecord(), MP_SUCCESS, &text);
    // At 2 x 2 the blur radius is 4 * 0.2 = 0.8, cut to 0.
    const std::vector<std::string> small = stepNames(text);
    ASSERT_FALSE(small.empty());
    EXPECT_EQ(small.back(), "merge base");
    // Smoothing 0 still writes its line.
    MP_Params p = smokeRecord();
    p.p[0][0] = 0.0f;
    runQuiet("MP_calcPixelSmoke", 40, 30, src, p, MP_SUCCESS, &text);
    EXPECT_EQ(stepNames(text), (std::vector<std::string>{"reduce LocalContrast", "create tables",
                                                         "create gradient data", "smooth gradient data",
                                                         "create alldata vector field", "Rotate Buffer",
                                                         "calc streaks", "rotate Back", "soften", "merge"}))
        << text;
}

// A flat picture has no contrast edge: no streak, and the picture comes back as the
// engine reads and writes it.
TEST(FireSmokeRuns, FlatPictureDrawsNothing)
{
    const Picture src = flat(33, 21, 30000, 20000, 9000);
    // Fire writes twice (base merge, then the aura merge over it).
    EXPECT_EQ(runQuiet("MP_calcPixelFire", 33, 21, src, fireRecord()), roundTrip(roundTrip(src)));
    // Smoke is merged once, so one round trip is expected here.
    EXPECT_EQ(runQuiet("MP_calcPixelSmoke", 33, 21, src, smokeRecord()), roundTrip(src));
}

// The caller's source is never left turned or changed, in place gives the same
// picture, and the thread count does not change a pixel.
TEST(FireSmokeRuns, SourceKeptInPlaceSameAndThreadCountFree)
{
    const int w = 37, h = 29;
    const Picture src = scene(w, h);
    for (const char* name : {"MP_calcPixelFire", "MP_calcPixelSmoke"}) {
        const MP_Params p = std::string(name) == "MP_calcPixelFire" ? fireRecord() : smokeRecord();
        const Picture copy = src;
        const Picture out = runQuiet(name, w, h, src, p);
        // Source and destination are separate here, so a source that was turned for tracing has to
        // be back in its old state by the end.
        EXPECT_EQ(src, copy) << name;
        Picture inPlace = src;
        // The engine takes a pointer it may write through, so it gets a copy of the record.
        MP_Params q = p;
        testing::internal::CaptureStdout();
        EXPECT_EQ(MP_calcKernelCPU(name, w, h, inPlace.data(), inPlace.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(inPlace, out) << name;
        for (int threads : {1, 5}) {
            MP_UI_Init("./textures/", threads);
            EXPECT_EQ(runQuiet(name, w, h, src, p), out) << name << " threads " << threads;
        }
        MP_UI_Init("./textures/", 8);
    }
}

// Each heap buffer refused in turn: a required one makes the run report missing
// memory with neither the destination nor the source changed; the tasks' private
// bands are optional, and the run without them gives the same picture.
TEST(FireSmokeRuns, MissingMemoryLeavesBothPicturesAlone)
{
    // Static, so that the lambda below can use it without a capture and still convert to a plain
    // function pointer.
    static int budget = 0;
    const int w = 31, h = 23;
    const Picture src = scene(w, h);
    for (const char* name : {"MP_calcPixelFire", "MP_calcPixelSmoke"}) {
        const MP_Params p = std::string(name) == "MP_calcPixelFire" ? fireRecord() : smokeRecord();
        const Picture whole = runQuiet(name, w, h, src, p);
        int refusedOptional = 0;
        // Each pass grants one more buffer than the last. The limit of 10 has to stay above the
        // number of buffers a run asks for, or the last refusals would go untested.
        for (int allowed = 0; allowed < 10; ++allowed) {
            budget = allowed;
            const streak::AllocFn old = streak::g_StreakMalloc;
            // The count falls even on a refusal, so a negative budget after the run means that at
            // least one request was turned down. With exactly enough buffers it ends at 0 and the
            // loop stops.
            streak::g_StreakMalloc = [](size_t n) -> void* { return budget-- > 0 ? std::malloc(n) : nullptr; };
            const Picture copy = src;
            Picture dst(src.size(), 0xBEEF);
            MP_Params q = p;
            testing::internal::CaptureStdout();
            const MP_Result r = MP_calcKernelCPU(name, w, h, copy.data(), dst.data(), 6, 6, &q, -1, 0.0f, 1.0f);
            testing::internal::GetCapturedStdout();
            // The normal allocator comes back before any check or exit from the loop, so no later
            // run meets the refusing one.
            streak::g_StreakMalloc = old;
            if (budget >= 0)
                break; // every buffer was had: nothing left to refuse
            EXPECT_EQ(copy, src) << name << " " << allowed;
            if (r == MP_SUCCESS) {
                ++refusedOptional;
                EXPECT_EQ(dst, whole) << name << " " << allowed;
                continue;
            }
            EXPECT_EQ(r, MP_OUTOFMEMORY) << name << " " << allowed;
            EXPECT_EQ(dst, Picture(src.size(), 0xBEEF)) << name << " " << allowed;
        }
        // A refusal hits all later requests too, so a run can succeed only if nothing required is
        // asked for afterwards. A count of 1 therefore also says that the optional buffer is the
        // last one requested.
        EXPECT_EQ(refusedOptional, 1) << name;
    }
}

// Rows at and beyond their ends: no read outside a picture or table (run under
// AddressSanitizer), and a finished picture.
TEST(FireSmokeRuns, RowsAtAndBeyondTheirEnds)
{
    const int w = 26, h = 19;
    const Picture src = scene(w, h);
    const float values[] = {0.0f, 1.0f, -1.0f, 3.0f, 1000.0f, std::nanf("")};
    // Rows are changed one at a time, so a failure points to one row and one value. runQuiet
    // checks that the run reports success; the pixels themselves are not compared.
    for (float v : values)
        for (int row = 0; row < 8; ++row) {
            MP_Params f = fireRecord(), s = smokeRecord();
            f.p[row][0] = v, s.p[row][0] = v;
            // The colour of row 7 lies in columns 2 to 4, so setting column 0 alone would not
            // reach it. Fire gets the value in its first channel, smoke in its second.
            if (row == 7)
                f.p[7][2] = s.p[7][3] = v;
            runQuiet("MP_calcPixelFire", w, h, src, f);
            runQuiet("MP_calcPixelSmoke", w, h, src, s);
        }
    // A preview scale far below 1 and a kernel multiplier of 0.
    MP_Params f = fireRecord();
    // The square root of the scale is 0.1, so the aura radius is 45 * 0.2 * 0.1 = 0.9, cut to 0,
    // and the run takes the path with a single merge.
    f.previewscalingfactor = 0.01f;
    f.unit_kernel_multiplier = 0.0f;
    runQuiet("MP_calcPixelFire", w, h, src, f);
    MP_Params s = smokeRecord();
    s.previewscalingfactor = 0.01f;
    runQuiet("MP_calcPixelSmoke", w, h, src, s);
}
