// Artefact removal against a straightforward computation of its multi-scale average,
// flatness plane and flatness-scaled error diffusion, with its level counts, scale
// rows, edges, selection and blend.

#include "tests/engine/operators/operator_test_util.h"

#include <cmath>
#include <set>

using namespace optest;

namespace {

const char* const kKernel = "MP_calcPixelRemoveArtifacts";

// The power is taken in double because it lies close to 1 for most settings: 0.5^0.001 is about
// 0.99931, so the difference 0.00069 times 65521 gives 45.4, plus 14 makes 59.4 levels. A float
// power would lose most of those digits.
float levels(float v) { return 65521.0f * float(1.0 - std::pow(double(v), 0.001)) + 14.0f; }

// Both members are row-major: picture holds three values per pixel, flatness one. The diffusion
// later writes its errors into picture, so it serves as a work buffer and not as a finished
// result.
struct Smoothed {
    Picture picture;
    std::vector<uint16_t> flatness;
};

// The samples of scale k of (x, y): the grid -V, -V + s, .. V in both directions,
// clamped to the picture.
Smoothed smoothReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // A higher correction lowers the exponent 8 * c0 + 1 from 9 (correction 0) to 1 (correction
    // 1), so the wide scales count for more.
    const float c0 = 1.0f - p.p[0][0];
    const int S = int(p.p[1][0] * 8.0f + 1.0f);
    // Scale 0 has weight 1, and the base stays above one half even at k = S, so every weight is
    // positive. With S = 1 and correction 0.3, scale 1 weighs (2/3)^6.6, about 0.07.
    std::vector<float> omega;
    for (int k = 0; k <= S; ++k)
        omega.push_back(float(std::pow(1.0 - double(k) / double(2 * S + 1), double(8.0f * c0 + 1.0f))));
    auto lum = [&](const uint16_t* px) { return float(px[0] + px[1] + px[2]) * (1.0f / (3.0f * 65535.0f)); };
    Smoothed out{Picture(src.size()), std::vector<uint16_t>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = at(src, w, x, y);
            const float l0 = lum(c);
            float col[3] = {0, 0, 0}, wsum = 0, dev = 0, count = 0;
            for (int k = 0; k <= S; ++k) {
                const int V = (1 << k) - 1;
                // Width alone ends the scales, height does not: at 40 pixels V = 31 still runs and
                // V = 63 stops. Scale 0 has V = 0 and runs for any picture, so wsum and count are
                // never zero at the divisions below.
                if (V > (1 << S) || V >= w)
                    break;
                // The step is the largest power of two not above V / 2, and 1 for the small
                // windows: V = 7 gives 2, V = 15 gives 4, V = 31 gives 8.
                int s = 1;
                if (V >= 4) {
                    for (int cand = 1; cand <= V; cand *= 2)
                        if (double(cand) <= V / 2.0)
                            s = cand;
                }
                std::vector<int> offs;
                for (int o = -V; o <= V; o += s)
                    offs.push_back(o);
                // V = 7 with step 2 gives the eight offsets -7, -5, .. 7, which miss the centre; V
                // = 15 with step 4 ends at 13, so the grid is not symmetric. From V = 7 on, q
                // stays at 8 and a scale costs 64 samples.
                const int q = int(std::floor(2.0 * V / s)) + 1;
                EXPECT_EQ(int(offs.size()), q);
                long sums[3] = {0, 0, 0};
                for (int dy : offs)
                    for (int dx : offs) {
                        // Clamped samples repeat the border pixel and still count, which is why
                        // the divisor is q * q at the edges too.
                        const uint16_t* n = at(src, w, std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
                        for (int ch = 0; ch < 3; ++ch)
                            sums[ch] += n[ch];
                        // The deviation is taken from the centre pixel, not from the mean, and
                        // every sample counts alike: the scale weights omega apply to the colour
                        // alone.
                        const float d = lum(n) - l0;
                        dev += d * d;
                    }
                for (int ch = 0; ch < 3; ++ch)
                    col[ch] += omega[k] * float(sums[ch]) / float(q * q);
                wsum += omega[k];
                count += float(q * q);
            }
            const float D = dev / count;
            out.flatness[size_t(y) * w + x] = uint16_t(std::clamp((1.0f - D) * 65535.0f, 0.0f, 65535.0f));
            // D is a mean square, so its root is on the 0..1 scale of the luminance. A root of 0.1
            // keeps 15 % of the pixel, 2/3 or more keeps all of it, and an even area (D = 0) takes
            // the mean entirely.
            const float alpha = std::min(1.0f, 1.5f * std::sqrt(D));
            uint16_t* o = out.picture.data() + (size_t(y) * w + x) * 3;
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = uint16_t(std::clamp(alpha * float(c[ch]) + (1.0f - alpha) * (col[ch] / wsum), 0.0f, 65535.0f));
        }
    return out;
}

Picture artifactsReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // The smoothing must be complete before the loop starts, because the loop changes pixels of
    // the work picture that lie ahead of it.
    Smoothed sm = smoothReference(src, w, h, p);
    const float d = levels(p.p[2][0]);
    const float inv = 1.0f / d;
    const int mode = int(p.p[3][0]);
    const float opacity = p.p[3][1] * 0.01f;
    const std::vector<float> g = geometryWeights(p, 4, w, h);
    Picture& work = sm.picture;
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * w + x) * 3;
            const MP_RGBf c = {unit(src[i]), unit(src[i + 1]), unit(src[i + 2])};
            const float gw = g[size_t(y) * w + x];
            // An unselected pixel returns the converted source and passes on no error. Errors sent
            // to it by earlier pixels end there.
            if (!(gw > 0.0f)) {
                out[i] = to16(c.r), out[i + 1] = to16(c.g), out[i + 2] = to16(c.b);
                continue;
            }
            float q[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float a = unit(work[i + ch]);
                // Truncation rounds down, so the remaining error is not negative and is smaller
                // than one level. In units of 1/128, e reaches 9 at 14 levels and 2 at 59.4
                // levels, and is 0 once d exceeds 128.
                q[ch] = float(int(a * d)) * inv;
                const int e = int((a - q[ch]) * 128.0f);
                // Offsets and sixteenths of the Floyd-Steinberg scheme. All four targets come
                // later in row order, so the plain left-to-right, top-to-bottom walk is part of
                // the result.
                const int nb[4][3] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
                for (const auto& n : nb) {
                    const int nx = x + n[0], ny = y + n[1];
                    if (nx < 0 || nx >= w || ny >= h)
                        continue;
                    const size_t px = size_t(ny) * w + nx;
                    // The shift by 11 undoes the factor 128 of e (7 bits) and the sixteenths (4
                    // bits), which leaves the target's flatness as a 16-bit scale. With e = 9,
                    // weight 7 and flatness 65535 the target gains 2015. Since nothing is
                    // subtracted, the upper bound is the one that needs a clamp.
                    work[3 * px + ch] =
                        uint16_t(std::min(65535, work[3 * px + ch] + ((n[2] * int(sm.flatness[px]) * e) >> 11)));
                }
            }
            // The layer blends against the unsmoothed source pixel c, and the selection weight
            // then mixes that result with c once more.
            MP_RGBf r = MP_calcLayerMethodOpacity(c, {q[0], q[1], q[2]}, mode, opacity);
            r = {c.r * (1.0f - gw) + r.r * gw, c.g * (1.0f - gw) + r.g * gw, c.b * (1.0f - gw) + r.b * gw};
            out[i] = to16(r.r), out[i + 1] = to16(r.g), out[i + 2] = to16(r.b);
        }
    return out;
}

MP_Params artifactsParams(float correction, float spread, float dither)
{
    MP_Params p = baseParams();
    p.p[0][0] = correction;
    p.p[1][0] = spread;
    p.p[2][0] = dither;
    p.p[3][1] = 100.0f;
    return p;
}

// Blocky content with soft noise: flat squares whose edges and noise the smoothing
// treats differently.
Picture blocky(int w, int h, uint32_t seed)
{
    // The largest sum is about 1500 + 40000 + 2000, so adding to the 16-bit values cannot wrap
    // round.
    Picture pic = randomPicture(w, h, seed, 0, 1500);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                pic[(size_t(y) * w + x) * 3 + ch] += uint16_t(((x / 8 + y / 8) % 3) * 20000 + ch * 1000);
    return pic;
}

TEST(DenoiseArtifacts, LevelCountsFollowTheSteepPower)
{
    EXPECT_EQ(int(levels(0.01f)), 315);
    EXPECT_EQ(int(levels(0.1f)), 164);
    EXPECT_EQ(int(levels(0.5f)), 59);
    EXPECT_FLOAT_EQ(levels(1.0f), 14.0f);
    EXPECT_FLOAT_EQ(levels(0.0f), 65535.0f);
    // On a full ramp with fewer than 128 levels' error left over, the output holds
    // exactly trunc(d) + 1 values per channel (no error is passed on at 315 and 164 levels).
    const int w = 4096;
    Picture ramp(size_t(w) * 3);
    for (int x = 0; x < w; ++x)
        ramp[3 * x] = ramp[3 * x + 1] = ramp[3 * x + 2] = uint16_t(x * 65535 / (w - 1));
    // Truncation yields the levels 0 to trunc(d), and full white reaches the last one, hence one
    // value more than the level count: 316 for 315.
    for (auto [v, n] : {std::pair{0.01f, 316}, std::pair{0.1f, 165}}) {
        const Picture out = run(kKernel, w, 1, ramp, artifactsParams(0.3f, 0.0f, v));
        std::set<uint16_t> values;
        for (int x = 0; x < w; ++x)
            values.insert(out[3 * x]);
        EXPECT_EQ(int(values.size()), n) << v;
    }
}

TEST(DenoiseArtifacts, EveryRowEdgeAndBlendMatchesTheRule)
{
    struct Case {
        int w, h;
        float correction, spread, dither;
        int mode;
        float opacity;
        bool geometry;
    } cases[] = {
        {40, 30, 0.3f, 0.3f, 0.0f, 0, 100, false}, // defaults: S = 3, no diffusion
        {40, 30, 0.3f, 0.0f, 0.5f, 0, 100, false}, // S = 1, 59 levels
        {40, 30, 1.0f, 0.5f, 1.0f, 0, 100, false}, // 14 levels
        {40, 30, 0.0f, 1.0f, 0.3f, 0, 100, false}, // S = 9: the picture width stops the scales
        {40, 30, 0.6f, 0.3f, 0.8f, 9, 100, false}, {40, 30, 0.6f, 0.3f, 0.8f, 0, 35, false},
        {40, 30, 0.3f, 0.3f, 0.9f, 0, 100, true},
        {1, 9, 0.3f, 0.3f, 1.0f, 0, 100, false}, // errors only downward
        {9, 1, 0.3f, 0.3f, 1.0f, 0, 100, false}, // errors only to the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " correction " << c.correction << " spread "
                                        << c.spread << " dither " << c.dither << " mode " << c.mode << " opacity "
                                        << c.opacity << " geometry " << c.geometry);
        // The kernel and the reference get the same parameters, and the comparison is exact, so
        // the order of float operations in the reference matters as well as its formulas.
        MP_Params p = artifactsParams(c.correction, c.spread, c.dither);
        p.p[3][0] = float(c.mode);
        p.p[3][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 4);
        const Picture src = blocky(c.w, c.h, 31);
        EXPECT_EQ(run(kKernel, c.w, c.h, src, p), artifactsReference(src, c.w, c.h, p));
    }
}

TEST(DenoiseArtifacts, FlatPictureKeepsItsColourAndNoiseIsSmoothed)
{
    // In an even picture D is 0, so each pixel is replaced by the mean of equal values. Dither 0
    // means 65535 levels, which leaves the quantiser next to nothing to change.
    const Picture flat = flatPicture(33, 21, 30000, 20000, 10000);
    // Two conversions (the truncated mean, then the quantiser's float round trip) may
    // each take one unit.
    EXPECT_LE(maxDiff(run(kKernel, 33, 21, flat, artifactsParams(0.3f, 0.3f, 0.0f)), flat), 2);
    // Soft noise on even ground: the multi-scale mean pulls every pixel toward the
    // ground's mean, so the spread about it shrinks; at the default "Korrektur" the
    // pixel itself keeps two thirds of the weight, at full "Korrektur" and "Streuung"
    // about a sixth.
    Picture noisy = randomPicture(64, 48, 3, 30000, 30600);
    const Picture mild = run(kKernel, 64, 48, noisy, artifactsParams(0.3f, 0.3f, 0.0f));
    const Picture out = run(kKernel, 64, 48, noisy, artifactsParams(1.0f, 1.0f, 0.0f));
    auto spread = [](const Picture& p) {
        double mean = 0, var = 0;
        for (uint16_t v : p)
            mean += v;
        mean /= double(p.size());
        for (uint16_t v : p)
            var += (v - mean) * (v - mean);
        return std::sqrt(var / double(p.size()));
    };
    EXPECT_LT(spread(mild), spread(noisy) * 0.8);
    EXPECT_LT(spread(out), spread(noisy) * 0.5);
}

TEST(DenoiseArtifacts, InPlaceRowsBeyondTheirEndsAndRefusal)
{
    const int w = 30, h = 20;
    const Picture src = blocky(w, h, 4);
    MP_Params p = artifactsParams(0.3f, 0.3f, 0.6f);
    const Picture ref = run(kKernel, w, h, src, p);
    Picture inPlace = src;
    // Each pixel reads neighbours on all sides, so an in-place run matches only if results do not
    // reach samples that are still to be read.
    ASSERT_EQ(MP_calcKernelCPU(kKernel, w, h, inPlace.data(), inPlace.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
    EXPECT_EQ(inPlace, ref);
    EXPECT_EQ(run(kKernel, w, h, src, artifactsParams(5.0f, 9.0f, -1.0f)),
              run(kKernel, w, h, src, artifactsParams(1.0f, 1.0f, 0.0f)));
    // The stated size cannot be allocated, while the real buffers hold 12 values. The call
    // therefore has to give up before it touches either picture, and the fill value 4321 shows
    // whether it wrote.
    const int huge = 2147483647;
    const Picture tiny(12, 100);
    Picture dst(12, 4321);
    EXPECT_EQ(MP_calcKernelCPU(kKernel, huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
    EXPECT_EQ(dst, Picture(12, 4321));
}

} // namespace
