// The zoom, motion, rotational and gradient blurs against walks written out from
// their rules on small pictures, their worked cases and their panorama reads.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/core/mp_samplers.h"
#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace optest;

namespace {

constexpr float kPi = 3.1415927f;

// Evaluates the spline stored in one parameter row at 65536 points, so a 16-bit brightness can
// index the result directly. The kernel under test gets the same row, which keeps mask and
// reference on one curve.
std::vector<float> curveTable(const MP_Params& p, int row)
{
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

// Mixes the pixel c0 with the path mean ca. The squares saturate at 1: c0 = ca = 0.5 gives 0.3535,
// while c0 = ca = 1 would give 1.414 and is held at 1. With g = 0 the plain mean remains, and with
// m = 0 the pixel comes back unchanged.
float glow(float c0, float ca, float g, float m)
{
    const float cg = std::min(1.0f, (c0 * c0 + ca * ca) * 0.707f);
    return m * (g * cg + (1.0f - g) * ca) + (1.0f - m) * c0;
}

// Turns the pixel's weighted brightness into a mask strength. The weights come from the
// parameters, so the lookup follows whatever luma coefficients the caller set; the & 0xFFFF keeps
// the index within the 65536 entries of the table.
float maskAt(const std::vector<float>& t, const uint16_t* s, const MP_Params& p)
{
    const float l = unit(s[1]) * p.lumg + unit(s[0]) * p.lumr + unit(s[2]) * p.lumb;
    return t[static_cast<int>(l * 65535.0f) & 0xFFFF];
}

using Effect = std::function<MP_RGBf(int x, int y)>;

// The plain road writes the effect clamped; the layer-only fronts blend with mode 0,
// opacity 1, which gives the same.
Picture effectPicture(int w, int h, const Effect& e)
{
    Picture out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = e(x, y);
            uint16_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            o[0] = to16(c.r);
            o[1] = to16(c.g);
            o[2] = to16(c.b);
        }
    return out;
}

// ---------------------------------------------------------------- Warp
MP_Params warpParams(float length, float g, float cx, float cy)
{
    MP_Params p = baseParams();
    // Row 0 is the length slider, row 1 the glow, row 2 the centre as fractions of the picture,
    // row 3 the mask curve, row 4 the layer settings, where column 1 is the opacity in percent.
    p.p[0][0] = length;
    p.p[1][0] = g;
    p.p[2][0] = cx;
    p.p[2][1] = cy;
    setCurve(p, 3, {0.2f, 1.0f, 0.5f, 0.9f, 0.7f, 1.0f});
    p.p[4][1] = 100.0f;
    return p;
}

// Walks from each pixel towards the centre, averages the pixels met on the way, then mixes that
// mean with the pixel through glow and the mask curve.
Picture warpReference(const Picture& src, int w, int h, const MP_Params& p)
{
    const std::vector<float> mask = curveTable(p, 3);
    // Length 0.5 gives n = 251 and length 0 gives n = 1. This is the upper limit of samples,
    // approached only far from the centre.
    const int n = std::max(1, static_cast<int>(p.p[0][0] * 500.0f + 1.0f));
    // A centre slider of 1 would land one past the last pixel (48 for w = 48), so it is held at w
    // - 1 = 47. The walk below has no bounds check of its own and relies on this.
    const float cx = std::min(p.p[2][0] * w, w - 1.0f), cy = std::min(p.p[2][1] * h, h - 1.0f);
    const float D = std::sqrt(static_cast<float>(w * w + h * h));
    return effectPicture(w, h, [&](int x, int y) {
        const float d = std::hypot(x - cx, y - cy);
        // The sample count grows with the distance from the centre, relative to the picture
        // diagonal. Halfway along the diagonal, 0.5^0.6 = 0.66 turns n = 251 into 165 samples; at
        // the centre the product is 0 and the max keeps one sample. The result is truncated, so
        // the order of the double power and the float cast can decide a whole sample.
        const int ns = std::max(1, static_cast<int>(static_cast<float>(std::pow(static_cast<double>(d / D), 0.6)) * n));
        // Fewer samples take larger steps: 0.003 when ns equals n, about 0.0046 for n = 251 and ns
        // = 165.
        const float a = 0.003f * n / ns;
        float px = static_cast<float>(x), py = static_cast<float>(y);
        // Doubles hold these sums of 16-bit integers exactly, so rounding enters only at the cast
        // to float.
        double sum[3] = {0, 0, 0};
        for (int i = 0; i < ns; ++i) {
            const uint16_t* q = at(src, w, static_cast<int>(px), static_cast<int>(py));
            for (int c = 0; c < 3; ++c)
                sum[c] += q[c];
            // Each step covers the fraction a of the distance still left, so the samples crowd
            // together near the centre. For the lengths used here a stays below 1 whenever a
            // second sample is taken, so the walk does not pass the centre and stays inside the
            // picture.
            px = px + (cx - px) * a;
            py = py + (cy - py) * a;
        }
        const uint16_t* s = at(src, w, x, y);
        const float m = maskAt(mask, s, p);
        const float k = (1.0f / 65535.0f) / ns;
        const float g = p.p[1][0];
        return MP_RGBf{glow(unit(s[0]), static_cast<float>(sum[0]) * k, g, m),
                       glow(unit(s[1]), static_cast<float>(sum[1]) * k, g, m),
                       glow(unit(s[2]), static_cast<float>(sum[2]) * k, g, m)};
    });
}

// The cases cover a central and an off-centre origin, an origin in the far corner that needs the
// clamp to the last pixel, and length 0 with the origin in the top left corner.
TEST(LensWarp, RowsAgainstTheWalkOfTheRule)
{
    const int w = 48, h = 36;
    const Picture src = randomPicture(w, h, 41);
    const MP_Params cases[] = {warpParams(0.5f, 0.8f, 0.5f, 0.5f), warpParams(0.05f, 0.0f, 0.2f, 0.7f),
                               warpParams(1.0f, 1.0f, 1.0f, 1.0f), warpParams(0.0f, 0.5f, 0.0f, 0.0f)};
    for (const MP_Params& p : cases) {
        SCOPED_TRACE(testing::Message() << p.p[0][0] << " " << p.p[2][0]);
        EXPECT_LE(maxDiff(run("MP_calcPixelWarp", w, h, src, p), warpReference(src, w, h, p)), 1);
    }
}

TEST(LensWarp, TheCentrePixelAndTheShortestLengthTakeOneSampleItself)
{
    const int w = 40, h = 30;
    const Picture src = randomPicture(w, h, 42);
    // The centre 0.5, 0.5 falls exactly on pixel (20, 15), where the distance is 0. Glow 0
    // together with a flat mask of 1 reduces the mix to the mean itself, so the single sample can
    // be compared directly.
    MP_Params p = warpParams(0.5f, 0.0f, 0.5f, 0.5f);
    setFlatCurve(p, 3, 1.0f);
    const Picture out = run("MP_calcPixelWarp", w, h, src, p);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(at(out, w, 20, 15)[c], roundTrip(at(src, w, 20, 15)[c]));
    // Length slider 0 (n = 1): every pixel is its own single sample.
    p.p[0][0] = 0.0f;
    const Picture one = run("MP_calcPixelWarp", w, h, src, p);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(one[i], roundTrip(src[i])) << i;
}

// ---------------------------------------------------------------- line walk
MP_Params lineParams(float slider, float x1, float y1, float x2, float y2)
{
    MP_Params p = baseParams();
    // Row 1 holds both ends of the line as fractions of the picture, row 2 the mask curve, row 3
    // the layer settings with the opacity in percent in column 1.
    p.p[0][0] = slider;
    p.p[1][0] = x1;
    p.p[1][1] = y1;
    p.p[1][2] = x2;
    p.p[1][3] = y2;
    setCurve(p, 2, {0.6f, 1.0f, 0.8f, 1.0f, 0.4f, 1.0f});
    p.p[3][1] = 100.0f;
    return p;
}

// Averages the pixels along a short copy of the drawn line laid over pixel (x, y). Both the blur
// and the sharpen reference build on this mean; pano selects what happens beyond the left and
// right edges.
MP_RGBf lineMean(const Picture& src, int w, int h, const MP_Params& p, int x, int y, bool pano)
{
    const float vx = p.p[1][2] * w - p.p[1][0] * w, vy = p.p[1][3] * h - p.p[1][1] * h;
    // The walk starts an eighth of the line before the pixel and spans a quarter of it. A line
    // from 0.3 to 0.7 on 40 columns has vx = 16, so ox = -2, qx = 4 and the four samples lie at x
    // - 2 to x + 1.
    const float ox = -vx * 0.125f, oy = -vy * 0.125f;
    const float qx = vx * 0.125f - ox, qy = vy * 0.125f - oy;
    const int len = static_cast<int>(std::sqrt(qx * qx + qy * qy));
    // The eighth root thins long walks very slowly: up to len 1255 the step is 1, and len 1300
    // gives 300^0.125 = 2.04, hence 2.
    const int step = std::max(1, static_cast<int>(std::pow(std::max(len - 1000.0, 0.0), 0.125)));
    // At least one step, so a line whose ends coincide divides by 1 instead of 0 and reads the
    // pixel itself.
    const int mlen = std::max(1, std::min(len, static_cast<int>(p.previewscalingfactor * 500.0f)));
    const float t = static_cast<float>(step) / mlen;
    float px = x + ox, py = y + oy;
    long sum[3] = {0, 0, 0};
    for (int i = 0; i < mlen; i += step) {
        int xi = static_cast<int>(px);
        // The shift by one width happens before the clamp, which still catches positions more than
        // a width away. Only columns wrap; rows stop at the top and bottom edge in both modes.
        if (pano) {
            if (xi < 0)
                xi += w;
            else if (xi >= w)
                xi -= w;
        }
        xi = std::clamp(xi, 0, w - 1);
        const int yi = std::clamp(static_cast<int>(py), 0, h - 1);
        for (int c = 0; c < 3; ++c)
            sum[c] += at(src, w, xi, yi)[c];
        px += t * qx;
        py += t * qy;
    }
    // The factor t stands in for one over the sample count. With step 2 and mlen 500, 250 samples
    // times 0.004 make 1.
    const float scale = t * (1.0f / 65535.0f);
    return {static_cast<float>(sum[0]) * scale, static_cast<float>(sum[1]) * scale, static_cast<float>(sum[2]) * scale};
}

Picture dirBlurReference(const Picture& src, int w, int h, const MP_Params& p, bool pano)
{
    const std::vector<float> mask = curveTable(p, 2);
    return effectPicture(w, h, [&](int x, int y) {
        const uint16_t* s = at(src, w, x, y);
        const MP_RGBf ca = lineMean(src, w, h, p, x, y, pano);
        const float m = maskAt(mask, s, p), g = p.p[0][0];
        return MP_RGBf{glow(unit(s[0]), ca.r, g, m), glow(unit(s[1]), ca.g, g, m), glow(unit(s[2]), ca.b, g, m)};
    });
}

// Pushes each channel away from the line mean and mixes the result by strength and mask. It reads
// without wrapping, so it matches the kernel only while panorama mode is off.
Picture dirSharpenReference(const Picture& src, int w, int h, const MP_Params& p)
{
    const std::vector<float> mask = curveTable(p, 2);
    auto sharpen = [&](float c0, float ca, float m) {
        // The difference is cut to whole 16-bit steps first, so anything smaller than one step
        // sharpens nothing. The power 0.65 lifts small differences most: 0.01 becomes about 0.05.
        const float pw = static_cast<float>(std::pow(static_cast<int>(std::fabs(ca - c0) * 65535.0f) / 65535.0, 0.65f));
        // The result may leave 0..1 here; it is limited only when effectPicture writes it.
        const float sharp = c0 <= ca ? c0 - pw : c0 + pw;
        const float k = p.p[0][0];
        return m * (k * sharp + (1.0f - k) * c0) + (1.0f - m) * c0;
    };
    return effectPicture(w, h, [&](int x, int y) {
        const uint16_t* s = at(src, w, x, y);
        const MP_RGBf ca = lineMean(src, w, h, p, x, y, false);
        const float m = maskAt(mask, s, p);
        return MP_RGBf{sharpen(unit(s[0]), ca.r, m), sharpen(unit(s[1]), ca.g, m), sharpen(unit(s[2]), ca.b, m)};
    });
}

TEST(LensDirBlur, RowsAgainstTheLineWalk)
{
    const int w = 60, h = 40;
    const Picture src = randomPicture(w, h, 43);
    const MP_Params cases[] = {
        lineParams(0.8f, 0.4f, 0.55f, 0.6f, 0.45f), // catalogue default line
        lineParams(0.0f, 0.0f, 0.0f, 1.0f, 1.0f),   // the diagonal, no glow
        lineParams(1.0f, 0.9f, 0.1f, 0.1f, 0.3f),   // backwards
    };
    for (const MP_Params& p : cases) {
        EXPECT_LE(maxDiff(run("MP_calcPixelDirBlur", w, h, src, p), dirBlurReference(src, w, h, p, false)), 1);
        EXPECT_LE(maxDiff(run("MP_calcPixelDirSharpen", w, h, src, p), dirSharpenReference(src, w, h, p)), 1);
    }
    // A picture wider than 4 x 500 pixels thins the walk (step 2 from len 1256 on)
    // and stops at maxlen 500.
    const int W = 5200, H = 3;
    const Picture wide = randomPicture(W, H, 44);
    // The horizontal line spans all 5200 columns, so its quarter is 1300 pixels long and is
    // covered by 250 samples 5.2 columns apart.
    const MP_Params across = lineParams(0.5f, 0.0f, 0.5f, 1.0f, 0.5f);
    EXPECT_LE(maxDiff(run("MP_calcPixelDirBlur", W, H, wide, across), dirBlurReference(wide, W, H, across, false)), 1);
}

TEST(LensDirBlur, PanoramaReadsAcrossTheEdge)
{
    const int w = 40, h = 6;
    Picture src = flatPicture(w, h, 10000, 10000, 10000);
    for (int y = 0; y < h; ++y)
        for (int x = w - 3; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                src[(static_cast<size_t>(y) * w + x) * 3 + c] = 60000;
    const MP_Params p = lineParams(0.0f, 0.3f, 0.5f, 0.7f, 0.5f); // horizontal, 4 pixels each side
    const Picture cut = run("MP_calcPixelDirBlur", w, h, src, p);
    // The mode is set through a global call and is not part of the parameters. It has to return to
    // 0 before the next run, or later tests would read across the edge as well.
    MP_UI_SetPanoramaMode(1);
    const Picture pano = run("MP_calcPixelDirBlur", w, h, src, p);
    MP_UI_SetPanoramaMode(0);
    EXPECT_EQ(maxDiff(pano, dirBlurReference(src, w, h, p, true)), 0);
    EXPECT_EQ(maxDiff(cut, dirBlurReference(src, w, h, p, false)), 0);
    // Column 0 sees the bright right edge only in panorama mode.
    EXPECT_EQ(at(cut, w, 0, 2)[0], roundTrip(10000));
    // At column 0 the walk reads columns 38, 39, 0 and 1, a mean of (60000 + 60000 + 10000 +
    // 10000) / 4 = 35000 before the mask. Clamped, it reads columns 0, 0, 0 and 1, which are all
    // 10000.
    EXPECT_GT(at(pano, w, 0, 2)[0], 20000);
}

// With both ends equal the mean is the pixel, so glow can be written out with c0 in both places.
// The two sharpen runs then check the settings that must leave the picture alone.
TEST(LensDirBlur, ALineOfOnePointTakesThePixelItself)
{
    const int w = 30, h = 20;
    const Picture src = randomPicture(w, h, 45);
    MP_Params p = lineParams(0.6f, 0.5f, 0.5f, 0.5f, 0.5f);
    const std::vector<float> mask = curveTable(p, 2);
    const Picture out = run("MP_calcPixelDirBlur", w, h, src, p);
    const Picture ref = effectPicture(w, h, [&](int x, int y) {
        const uint16_t* s = at(src, w, x, y);
        const float m = maskAt(mask, s, p);
        auto one = [&](float c0) {
            const float cg = std::min(1.0f, (c0 * c0 + c0 * c0) * 0.707f);
            return m * (0.6f * cg + 0.4f * c0) + (1.0f - m) * c0;
        };
        return MP_RGBf{one(unit(s[0])), one(unit(s[1])), one(unit(s[2]))};
    });
    EXPECT_LE(maxDiff(out, ref), 1);
    // Strength 0 sharpens nothing; neither does a mask of 0 (the mask's mix
    // m c0 + (1 - m) c0 gives c0 back within a last bit: one write-back step).
    Picture trip(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        trip[i] = roundTrip(src[i]);
    MP_Params s0 = lineParams(0.0f, 0.2f, 0.2f, 0.8f, 0.6f);
    EXPECT_LE(maxDiff(run("MP_calcPixelDirSharpen", w, h, src, s0), trip), 1);
    MP_Params m0 = lineParams(1.0f, 0.2f, 0.2f, 0.8f, 0.6f);
    // A mask of exactly 0 leaves 0 times the sharpened value plus 1 times c0, which has no
    // rounding, so this comparison allows no difference.
    setFlatCurve(m0, 2, 0.0f);
    EXPECT_EQ(maxDiff(run("MP_calcPixelDirSharpen", w, h, src, m0), trip), 0);
}

// ---------------------------------------------------------------- RadialBlur
MP_Params radialParams(float length, float angle)
{
    MP_Params p = baseParams();
    // Row 0 is the length, row 1 the angle with 0.5 as the position of no rotation, and row 2 the
    // layer settings.
    p.p[0][0] = length;
    p.p[1][0] = angle;
    p.p[2][1] = 100.0f;
    return p;
}

// Rotates a sample point around the picture centre in fixed angular steps and averages the samples
// that fall inside the picture.
Picture radialReference(const Picture& src, int w, int h, const MP_Params& p)
{
    std::vector<float> T(65536);
    for (int i = 0; i < 65536; ++i)
        T[i] = static_cast<float>(std::sin(i * 6.283185307179586 / 65536.0));
    // The sample count shrinks with the preview scale while the angular step below grows by its
    // inverse, so a preview covers about the same arc as the full picture.
    const int n = static_cast<int>(p.p[0][0] * 200.0f * p.previewscalingfactor);
    const float angle = ((1.0f - p.p[1][0]) - 0.5f) * 2.0f * kPi;
    // Angles are integers with about 2^24 units to a full turn, 256 for each entry of the sine
    // table. Slider 0.55 gives -0.314 rad, times 0.002 is -0.00063 rad, or -1677 units per step.
    const int32_t delta = static_cast<int32_t>(((1.0f / p.previewscalingfactor) * 0.002f * angle) * 2670136.0f);
    const float hw = w * 0.5f, hh = h * 0.5f;
    return effectPicture(w, h, [&](int x, int y) {
        const float dx = x - hw, dy = y - hh;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The quarter turn taken off here matches the sine and cosine used below, so the walk
        // begins at the pixel itself.
        int32_t phi = static_cast<int32_t>((std::atan2(dy, dx) - 1.5707964f) * 2670136.0f);
        long sum[3] = {0, 0, 0};
        int count = 0;
        for (int i = 0; i < n; ++i) {
            // Dropping the low 8 bits leaves the table index. The & 0xFFFF wraps it to one turn,
            // also for negative angles, and adding 16384, a quarter of the table, reads the
            // cosine.
            const int j = phi >> 8;
            const int xs = static_cast<int>(hw - r * T[j & 0xFFFF]);
            const int ys = static_cast<int>(hh + r * T[(j + 16384) & 0xFFFF]);
            phi += delta;
            // Samples outside are left out instead of being clamped to the edge, so the divisor
            // must be the number accepted and not n.
            if (xs >= 0 && xs < w && ys >= 0 && ys < h) {
                for (int c = 0; c < 3; ++c)
                    sum[c] += at(src, w, xs, ys)[c];
                ++count;
            }
        }
        const uint16_t* s = at(src, w, x, y);
        // Length 0 takes no sample at all; returning the pixel also avoids a division by zero.
        if (count < 1)
            return MP_RGBf{unit(s[0]), unit(s[1]), unit(s[2])};
        const float k = (1.0f / 65535.0f) / count;
        return MP_RGBf{sum[0] * k, sum[1] * k, sum[2] * k};
    });
}

TEST(LensRadialBlur, RowsAgainstTheArcWalk)
{
    const int w = 50, h = 34;
    // Smooth, so an arc sample a column apart on a last-bit angle changes little.
    Picture src(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                src[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(2000 + 900 * x + 700 * y + 5000 * c);
    for (const MP_Params& p : {radialParams(0.3f, 0.55f), radialParams(1.0f, 0.0f), radialParams(0.05f, 1.0f)}) {
        const Picture out = run("MP_calcPixelRadialBlur", w, h, src, p);
        const Picture ref = radialReference(src, w, h, p);
        size_t off = 0;
        for (size_t i = 0; i < out.size(); ++i)
            off += std::abs(out[i] - ref[i]) > 1;
        // Truncated sample positions can tip to a neighbouring pixel on a tiny angle difference.
        // Of the 5100 values at most 51 may therefore be off by more than 1, and the next check
        // limits how far.
        EXPECT_LE(off, out.size() / 100);
        EXPECT_LE(maxDiff(out, ref), 400);
    }
}

TEST(LensRadialBlur, LengthZeroAndTheCentreKeepThePixel)
{
    const int w = 30, h = 20;
    const Picture src = randomPicture(w, h, 46);
    const Picture none = run("MP_calcPixelRadialBlur", w, h, src, radialParams(0.0f, 0.9f));
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(none[i], roundTrip(src[i])) << i;
    // Pixel (15, 10) is the exact centre of a 30 x 20 picture: its radius is 0, so all 200 samples
    // read that same pixel.
    const Picture blur = run("MP_calcPixelRadialBlur", w, h, src, radialParams(1.0f, 0.9f));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(at(blur, w, 15, 10)[c], roundTrip(at(src, w, 15, 10)[c]));
}

// ---------------------------------------------------------------- GradientSharpen
MP_Params gradientParams(float radius, float strength)
{
    MP_Params p = baseParams();
    // Row 0 is the radius, row 1 the strength, and row 2 the layer settings.
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    p.p[2][1] = 100.0f;
    return p;
}

// Finds a brightness gradient in a window around the pixel, averages the picture along a line in
// that direction, and moves the pixel away from that mean.
Picture gradientReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // Radius slider 0 still gives 1, 0.2 gives 1 + 3 = 4, and 1 gives 20.
    const int r = 1 + static_cast<int>(19.0f * p.p[0][0] * p.previewscalingfactor);
    const float s = p.p[1][0];
    return effectPicture(w, h, [&](int x, int y) {
        const uint16_t* q0 = at(src, w, x, y);
        const float c0[3] = {unit(q0[0]), unit(q0[1]), unit(q0[2])};
        // Brightness weighs the channels 1, 2, 1 over 4, in floats for the pixel and in integers
        // for its neighbours. The two truncations are separate, so folding them into one helper
        // could shift the result.
        const int lc = static_cast<int>(65535.0f * (c0[0] + 2.0f * c0[1] + c0[2]) * 0.25f);
        int sx = 0, sy = 0, n = 0;
        for (int qy = std::max(0, y - r); qy <= std::min(h - 1, y + r); ++qy)
            for (int qx = std::max(0, x - r); qx <= std::min(w - 1, x + r); ++qx) {
                const uint16_t* q = at(src, w, qx, qy);
                const int ed = lc - ((q[0] + 2 * q[1] + q[2]) >> 2);
                // Neighbours right of the pixel count with their sign and those on the left
                // reversed, so a positive sum means darker to the right. The pixel's own column
                // adds nothing to sx, nor its own row to sy, yet both are counted in n.
                sx += qx > x ? ed : (qx < x ? -ed : 0);
                sy += qy > y ? ed : (qy < y ? -ed : 0);
                ++n;
            }
        // Inverts the size of the gradient while keeping its sign: 5535 becomes 60000 and -5535
        // becomes -60000. A gradient of 0 takes the second branch and gives -65535, so flat areas
        // get the longest line.
        auto grad = [](int m) { return m > 0 ? 65535 - m : std::abs(m) - 65535; };
        const float hx = static_cast<float>(r) * (grad(sx / n) * (1.0f / 65535.0f)) * s;
        const float hy = static_cast<float>(r) * (grad(sy / n) * (1.0f / 65535.0f)) * s;
        const float ax = x - hx, ay = y - hy, lx = (x + hx) - ax, ly = (y + hy) - ay;
        // About one interval per pixel of length, and at least one, so a zero-length line does not
        // divide by 0. With hx = hy = -4 the length is 11.3, giving 11 intervals and 12 samples,
        // both ends included.
        const int nl = std::max(1, static_cast<int>(std::sqrt(lx * lx + ly * ly)));
        float mean[3] = {0, 0, 0};
        for (int k = 0; k <= nl; ++k) {
            MP_FloatRGB c;
            // The engine's own bilinear read is used here instead of a written-out one, so this
            // reference does not check that function independently.
            MP_tex2D16intBilinear(&c, ax + k * (lx / nl), ay + k * (ly / nl), w, h, src.data());
            mean[0] += c.r;
            mean[1] += c.g;
            mean[2] += c.b;
        }
        for (float& m : mean)
            m /= static_cast<float>(nl + 1);
        // With c0 = 0.5, a mean of 0.4 and s = 1 the result is 0.6. The strength acts twice, here
        // and in the length of the line.
        return MP_RGBf{c0[0] - s * (mean[0] - c0[0]), c0[1] - s * (mean[1] - c0[1]), c0[2] - s * (mean[2] - c0[2])};
    });
}

TEST(LensGradientSharpen, RowsAgainstTheGradientLine)
{
    const int w = 36, h = 28;
    const Picture src = randomPicture(w, h, 47, 10000, 50000);
    for (const MP_Params& p : {gradientParams(0.0f, 0.5f), gradientParams(0.2f, 1.0f), gradientParams(1.0f, 0.3f)})
        EXPECT_LE(maxDiff(run("MP_calcPixelGradientSharpen", w, h, src, p), gradientReference(src, w, h, p)), 1);
}

TEST(LensGradientSharpen, StrengthZeroAndFlatAreasKeepThePixel)
{
    const int w = 30, h = 20;
    const Picture src = randomPicture(w, h, 48);
    const Picture none = run("MP_calcPixelGradientSharpen", w, h, src, gradientParams(0.5f, 0.0f));
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(none[i], roundTrip(src[i])) << i;
    // A flat picture: the window sums cancel away from the edges, the line mean is the
    // pixel's own colour (its float sum within a last bit: one write-back step).
    const Picture flat = flatPicture(w, h, 20000, 30000, 40000);
    const Picture out = run("MP_calcPixelGradientSharpen", w, h, flat, gradientParams(0.1f, 1.0f));
    for (size_t i = 0; i < flat.size(); ++i)
        ASSERT_NEAR(out[i], roundTrip(flat[i]), 1) << i;
}

// ---------------------------------------------------------------- shared contract
struct KernelRow {
    const char* kernel;
    MP_Params params;
};

// One typical setting per kernel for the shared tests. The order matters: the layered test pairs
// these rows by position with its combo list, so a kernel added or moved here needs the same
// change there.
std::vector<KernelRow> blurRows()
{
    return {{"MP_calcPixelWarp", warpParams(0.5f, 0.8f, 0.4f, 0.6f)},
            {"MP_calcPixelDirBlur", lineParams(0.8f, 0.4f, 0.55f, 0.6f, 0.45f)},
            {"MP_calcPixelDirSharpen", lineParams(0.5f, 0.4f, 0.55f, 0.6f, 0.45f)},
            {"MP_calcPixelRadialBlur", radialParams(0.3f, 0.55f)},
            {"MP_calcPixelGradientSharpen", gradientParams(0.2f, 0.6f)}};
}

TEST(LensPathBlurs, LayeredRoadBlendsByGeometryAndInPlaceEqualsTwoBuffers)
{
    const int w = 50, h = 140;
    const Picture src = randomPicture(w, h, 49);
    // The row holding blend mode and opacity for each kernel of blurRows; the geometry settings
    // start in the row after it.
    const int combo[] = {4, 3, 3, 2, 2};
    int k = 0;
    for (KernelRow& r : blurRows()) {
        SCOPED_TRACE(r.kernel);
        // Taken with the settings still at full opacity and no geometry. It serves as the effect
        // input of the expected blend and later as the expected result of the in-place run.
        const Picture effect = run(r.kernel, w, h, src, r.params);
        MP_Params p = r.params;
        p.p[combo[k]][0] = 13.0f;
        p.p[combo[k]][1] = 70.0f;
        setGeometry(p, combo[k] + 1);
        const std::vector<float> g = geometryWeights(p, combo[k] + 1, w, h);
        const Picture out = run(r.kernel, w, h, src, p);
        size_t off = 0;
        for (int i = 0; i < w * h; ++i) {
            const MP_RGBf c0{unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
            const MP_RGBf e{unit(effect[3 * i]), unit(effect[3 * i + 1]), unit(effect[3 * i + 2])};
            // Where the geometry weight is 0 the original pixel is expected. Elsewhere the blend
            // uses mode 13 and opacity 0.7, matching the 13 and 70 set above.
            const MP_RGBf b = g[i] > 0.0f ? layered(c0, e, 13, 0.7f, g[i]) : c0;
            // The sharpeners' effect goes beyond 0..1 before the blend, which the
            // written effect picture cannot show.
            if (effect[3 * i] == 0 || effect[3 * i] == 65535)
                continue;
            // The blend is computed for the whole colour, but only red is compared.
            off += std::abs(out[3 * i] - to16(b.r)) > 2;
        }
        // The effect picture is itself written back to 16 bits: one step of it may
        // move the blend by one or two.
        EXPECT_EQ(off, 0u);
        // Source and destination are the same buffer here. These kernels read neighbouring pixels,
        // so one that overwrote a pixel before others had read it would differ from the two-buffer
        // result.
        Picture inplace = src;
        MP_Params q = r.params;
        ASSERT_EQ(MP_calcKernelCPU(r.kernel, w, h, inplace.data(), inplace.data(), 6, 6, &q, -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_EQ(maxDiff(inplace, effect), 0);
        ++k;
    }
}

TEST(LensPathBlurs, RowsBeyondTheirEndsReadNothingOutside)
{
    const int w = 17, h = 11;
    const Picture src = randomPicture(w, h, 50);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each value goes into one slot at a time, the rest keeping their typical setting. Row 2 means
    // the centre for the warp, the mask curve for the two line kernels, and the layer settings for
    // the last two.
    const float values[] = {-1.0f, 2.0f, 40.0f, -40.0f, 1.0e30f, nan, inf};
    for (int pano = 0; pano < 2; ++pano) {
        MP_UI_SetPanoramaMode(pano);
        for (KernelRow& r : blurRows())
            for (float v : values)
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 4; ++col) {
                        MP_Params p = r.params;
                        p.p[row][col] = v;
                        Picture out(src.size());
                        // Only the returned status is checked; the pixels produced by such
                        // settings are not pinned down. EXPECT lets the loops run on, so the
                        // panorama reset at the end is still reached after a failure.
                        EXPECT_EQ(MP_calcKernelCPU(r.kernel, w, h, src.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                                  MP_SUCCESS)
                            << r.kernel;
                    }
    }
    MP_UI_SetPanoramaMode(0);
}

} // namespace
