// Pixel operators of picture preparation: colour-space conversion, channel exchange,
// the two exposure shifts and the combined pre-pass of a freshly loaded exposure.

#include "engine/operators/prep/mp_prep.h"
#include "engine/operators/prep/prep_internal.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"

#include <cmath>
#include <cstring>
#include <new>

using namespace prep;

// Converts and corrects interleaved 16-bit RGB pictures before later processing. The public
// functions at the end turn slider and matrix rows of MP_Params into plain numbers, pack them with
// the picture pointers into a FrameJob or an operator struct, and hand that to a row runner, which
// calls the static workers with ranges of rows. The two exposure functions first fill a 16-bit
// lookup table in a pass of its own and then map the pixels through it, so the table pass has to
// finish first. The combined pre-pass reads neighbouring pixels and therefore writes to a scratch
// buffer that is copied to the destination at the end.
const float MP_SRGBToXYZ[9] = {0.4124564f, 0.3575761f, 0.1804375f, 0.2126729f, 0.7151522f,
                               0.072175f,  0.0193339f, 0.119192f,  0.9503041f};

// Row-major XYZ to RGB matrices, the inverse direction of MP_SRGBToXYZ. The sRGB entry multiplied
// by that matrix gives the identity up to rounding. An entry's position is its index, so a new
// space must fit MP_COLORSPACE_COUNT; a count larger than the list would leave zero-filled entries
// at the end.
const MP_ColorSpace MP_ColorSpaces[MP_COLORSPACE_COUNT] = {
    {"sRGB", {3.240454f, -1.537138f, -0.4985314f, -0.969266f, 1.876011f, 0.041556f, 0.0556434f, -0.2040259f, 1.057225f}},
    {"Adobe RGB (1998)",
     {2.041369f, -0.5649464f, -0.3446944f, -0.969266f, 1.876011f, 0.041556f, 0.0134474f, -0.1183897f, 1.01541f}},
    {"ProPhoto RGB", {1.345943f, -0.2556075f, -0.0511118f, -0.5445989f, 1.508167f, 0.0205351f, 0.0f, 0.0f, 1.211813f}},
    {"Apple RGB",
     {2.951537f, -1.289412f, -0.4738445f, -1.085109f, 1.990857f, 0.0372026f, 0.0854934f, -0.2694964f, 1.091298f}},
    {"Best RGB", {1.75526f, -0.4836786f, -0.253f, -0.5441336f, 1.506879f, 0.0215528f, 0.0063467f, -0.0175761f, 1.225696f}},
    {"Beta RGB",
     {1.683227f, -0.4282363f, -0.2360185f, -0.7710229f, 1.706557f, 0.04469f, 0.0400013f, -0.0885376f, 1.272364f}},
    {"Bruce RGB",
     {2.745467f, -1.135814f, -0.4350269f, -0.969266f, 1.876011f, 0.041556f, 0.0112723f, -0.1139754f, 1.013254f}},
    {"CIE RGB",
     {2.370674f, -0.9000405f, -0.4706338f, -0.513885f, 1.425304f, 0.0885814f, 0.0052982f, -0.0146949f, 1.009397f}},
    {"ColorMatch RGB",
     {2.642287f, -1.223427f, -0.3930143f, -1.111976f, 2.059018f, 0.0159614f, 0.0821699f, -0.2807254f, 1.455988f}},
    {"Don RGB 4",
     {1.76039f, -0.4881198f, -0.2536126f, -0.7126288f, 1.652743f, 0.0416715f, 0.0078207f, -0.0347411f, 1.244774f}},
    {"ECI RGB",
     {1.782762f, -0.4969847f, -0.2690101f, -0.9593623f, 1.947796f, -0.0275807f, 0.0859317f, -0.1744674f, 1.322827f}},
    {"Ekta Space PS5",
     {2.004382f, -0.7304844f, -0.2450052f, -0.7110285f, 1.620213f, 0.0792227f, 0.0381263f, -0.086878f, 1.272544f}},
    {"NTSC RGB",
     {1.909996f, -0.5324542f, -0.2882091f, -0.9846663f, 1.999171f, -0.0283082f, 0.0583056f, -0.1183781f, 0.8975535f}},
    {"PAL/SECAM RGB",
     {3.062897f, -1.393179f, -0.4757517f, -0.969266f, 1.876011f, 0.041556f, 0.0678775f, -0.2288548f, 1.069349f}},
    {"SMPTE-C RGB",
     {3.505396f, -1.739489f, -0.543964f, -1.069072f, 1.977824f, 0.0351722f, 0.05632f, -0.1970226f, 1.050203f}},
    {"Wide Gamut RGB",
     {1.462807f, -0.1840623f, -0.2743606f, -0.5217933f, 1.447238f, 0.0677227f, 0.0349342f, -0.096893f, 1.28841f}},
};

namespace {

// ---------------------------------------------------------------- colour-space conversion
// Two matrices in 1/1024 fixed point: X = (m . RGB) >> 8 carries the scale 4, the
// second product the scale 4096. Products are summed in 64 bits (the three terms can
// pass 2^31 for wide spaces); the shifts are arithmetic, as the rule asks. Elements
// from a file are bounded to +-64 (no working space comes near it), which keeps
// every sum inside 64 bits.
inline int64_t fixedCoefficient(float v)
{
    // NaN and infinities become 0 before the clamp, because converting them to an integer is
    // undefined. The cast truncates toward zero: 0.4124564 * 1024 = 422.36 becomes 422.
    const float b = std::isfinite(v) ? std::fmax(-64.0f, std::fmin(64.0f, v)) : 0.0f;
    return static_cast<int64_t>(b * 1024.0f);
}

// Row 3 of the parameters is the matrix applied first and row 4 the second. Both are converted to
// fixed point once per call, so the pixel loop is integer arithmetic only.
void MP_calcColorSpaceConversionRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MP_Params& p = *j.params;
    int64_t m[9], n[9];
    for (int i = 0; i < 9; ++i) {
        m[i] = fixedCoefficient(p.p[3][i]);
        n[i] = fixedCoefficient(p.p[4][i]);
    }
    const size_t w = static_cast<size_t>(j.width);
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (size_t x = 0; x < w; ++x) {
            const int64_t r = s[3 * x], g = s[3 * x + 1], b = s[3 * x + 2];
            // With an identity matrix a sample of 1000 gives 1024 * 1000 >> 8 = 4000, the value
            // times 4. The intermediate may be negative or exceed the 16-bit range; it is not
            // clamped here, so the second matrix can still bring it back into range.
            const int64_t X = (m[0] * r + m[1] * g + m[2] * b) >> 8;
            const int64_t Y = (m[3] * r + m[4] * g + m[5] * b) >> 8;
            const int64_t Z = (m[6] * r + m[7] * g + m[8] * b) >> 8;
            for (int c = 0; c < 3; ++c) {
                const int64_t v = n[3 * c] * X + n[3 * c + 1] * Y + n[3 * c + 2] * Z;
                // The sum has scale 4096, so 1 << 28 stands for 65536 and anything below it fits
                // 16 bits after the shift. Continuing the identity example, 1024 * 4000 >> 12
                // returns 1000. Negative sums must be caught before the cast, which would
                // otherwise wrap them to bright values.
                d[3 * x + c] = static_cast<uint16_t>(v < 0 ? 0 : (v < (int64_t(1) << 28) ? v >> 12 : 65535));
            }
        }
    }
}

// ---------------------------------------------------------------- channel exchange
struct ColorExchangeOp {
    // Mixing weights for red/green, red/blue and green/blue. They must lie in 0..1: each result is
    // then a weighted mean of its inputs and cannot leave their range, which is what lets effect16
    // cast without clamping.
    float a = 0.0f, b = 0.0f, c = 0.0f;
    struct Row {};
    // The mix does not depend on the row, so there is nothing to prepare and the row state is
    // empty.
    Row row(int) const { return {}; }

    // Red with green, red with blue, green with blue, each pair mixed by its slider.
    MP_RGBf exchange(float R, float G, float B) const
    {
        // The three mixes run in sequence and each works on the output of the one before, so their
        // order changes the result. With all weights at 1, red and green swap first, then the new
        // red swaps with blue, then green with blue, and (R, G, B) ends up as (B, G, R).
        const float R1 = (1.0f - a) * R + a * G;
        const float G1 = (1.0f - a) * G + a * R;
        const float R2 = (1.0f - b) * R1 + b * B;
        const float B1 = (1.0f - b) * B + b * R1;
        const float G2 = (1.0f - c) * G1 + c * B1;
        const float B2 = (1.0f - c) * B1 + c * G1;
        return {R2, G2, B2};
    }
    // The plain worker mixes the 16-bit values themselves and truncates.
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        const MP_RGBf e = exchange(px[0], px[1], px[2]);
        out[0] = static_cast<uint16_t>(e.r);
        out[1] = static_cast<uint16_t>(e.g);
        out[2] = static_cast<uint16_t>(e.b);
    }
    // Same mix on samples scaled to the unit range, returned as floats so that no precision is
    // lost to 16-bit rounding before the caller goes on.
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        return exchange(c0.r, c0.g, c0.b);
    }
};

// ---------------------------------------------------------------- re-exposure
// The curve of one run: the exponent in job.value, the 16-bit curve in job.plane.
void MP_calcReExposeLUT(TaskFuncParams t)
{
    // The "rows" of this pass are table entries: i is a 16-bit sample value, not a picture row.
    const mpf::FrameJob& j = mpf::jobOf(t);
    const double x = j.value;
    for (int i = rowBegin(t); i < rowEnd(t); ++i) {
        // For a positive exponent both ends stay fixed, 0 at 0 and 65535 at 65535. An exponent of
        // 2 maps 32768 to 16384, so values above 1 darken the midtones and values below 1 lift
        // them.
        const double v = std::pow(i / 65535.0, x) * 65535.0;
        j.plane[i] = static_cast<uint16_t>(v >= 65535.0 ? 65535 : (v > 0.0 ? static_cast<int>(v) : 0));
    }
}

// Red, green and blue share one curve, so a row is treated as a flat run of width * 3 samples. The
// curve is indexed directly with the sample and needs an entry for each 16-bit value.
void MP_calcReExposeRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const uint16_t* curve = j.plane;
    const size_t rowSamples = static_cast<size_t>(j.width) * 3;
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * rowSamples;
        uint16_t* d = j.out + static_cast<size_t>(y) * rowSamples;
        for (size_t i = 0; i < rowSamples; ++i)
            d[i] = curve[s[i]];
    }
}

// ---------------------------------------------------------------- synthetic exposure
void MP_calcSyntheticExposeLUT(TaskFuncParams t)
{
    // The table holds a gain, not an output value: multiplying a colour of luminance L by L^(e-1)
    // takes its luminance to about L^e while the ratios between the channels stay the same.
    const double e1 = mpf::jobOf(t).value; // e - 1
    for (int i = rowBegin(t); i < rowEnd(t); ++i)
        MP_SharedTable[i] = static_cast<float>(std::pow(i / 65535.0, e1));
}

// The direction is a template parameter, so the branch is settled at compile time rather than per
// sample. Reads MP_SharedTable, which MP_calcSyntheticExposeLUT must have filled for the same job.
template <bool Brighten>
void MP_calcSyntheticExposeRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MP_Params& p = *j.params;
    const float a = j.scale;
    const size_t w = static_cast<size_t>(j.width);
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (size_t x = 0; x < w; ++x) {
            const MP_RGBf c = mpf::unitPixel(s + 3 * x);
            const float L = c.r * p.lumr + c.g * p.lumg + c.b * p.lumb;
            // The offset keeps black pixels away from entry 0. When brightening, the exponent is
            // negative and that entry is infinite; zero times infinity would give NaN.
            const float g = MP_SharedTable[tableIndex(L + 0.001f)];
            const float v[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                float o;
                if constexpr (Brighten) {
                    // Only the upper bound can be passed here, since the gain and the added lift
                    // are not negative. At slider 0.75, a is 0.5 and e is 0.5, so a grey of 0.25
                    // gets a gain near 2 plus 0.25 and lands at about 0.75.
                    o = v[k] * g + a * 0.5f;
                    o = o < 1.0f ? o : 1.0f;
                } else {
                    // Only the lower bound matters here: the exponent is at least 0, so the gain
                    // does not exceed 1 and the subtraction can only lower the value further.
                    o = v[k] * g - a * 0.125f;
                    o = o > 0.0f ? o : 0.0f;
                }
                d[3 * x + k] = mpf::to16(o);
            }
        }
    }
}

// ---------------------------------------------------------------- combined pre-pass
struct PrePassOp {
    // Set once by MP_calcPixelCombinedPrePass, which replaces non-finite input and limits the
    // strength to 1, and only read by the row workers. The defaults for strength, step and white
    // leave those stages off or practically neutral, but the zero matrices would give a black
    // picture, so both must be filled.
    float s = -1.0f; // equaliser strength, below 0 = off
    float d = 0.0f;  // dark-area step
    float white[3] = {1.0f, 1.0f, 1.0f};
    float m1[9] = {};
    float m2[9] = {};
    bool panorama = false;
};

void MP_calcCombinedPrePassRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const PrePassOp& op = opOf<PrePassOp>(t);
    const MP_Params& p = *j.params;
    const int w = j.width, h = j.height;
    // Luminance weights in 14-bit fixed point. With weights summing to 1, the largest sum is 65535
    // * 16383, about 1.07e9, which fits a signed 32-bit integer.
    const int32_t qR = static_cast<int32_t>(p.lumr * 16383.0f);
    const int32_t qG = static_cast<int32_t>(p.lumg * 16383.0f);
    const int32_t qB = static_cast<int32_t>(p.lumb * 16383.0f);
    const float s = op.s;
    const float s4 = ((s * s) * s) * s;
    // Sensitivity to local contrast: 11 at strength 0 falling to 1 at strength 1. At 0.5 it is
    // 10.375, so a luminance range of about 6317 in the window already stops the smoothing, while
    // at 1 it takes the full range.
    const float k = (1.0f - s4) * 10.0f + 1.0f;
    // Overall blend weight, rising quickly for small strengths. The test is needed because pow of
    // a negative base with a fractional exponent is NaN, and -1 is the value for off.
    const float z = s >= 0.0f ? std::pow(s, 0.25f) : 0.0f;
    const float wsum = (op.white[0] + op.white[1] + op.white[2]) * 0.33333f + 1.0f;
    // A channel whose white value lies above the mean is reduced, one below it is raised. White
    // (1.2, 1, 0.8) gives factors of about 0.8, 1 and 1.2; equal white values give about 1 for all
    // three.
    const float wm[3] = {wsum - op.white[0], wsum - op.white[1], wsum - op.white[2]};
    auto lum14 = [&](const uint16_t* px) { return (px[0] * qR + px[1] * qG + px[2] * qB) >> 14; };
    for (int y = rowBegin(t); y < rowEnd(t); ++y) {
        const uint16_t* row = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* out = j.out + static_cast<size_t>(y) * w * 3;
        const int y0 = y > 0 ? y - 1 : 0;
        const int y1 = y < h - 1 ? y + 1 : h - 1;
        for (int x = 0; x < w; ++x) {
            const uint16_t* px = row + 3 * x;
            float c[3] = {static_cast<float>(px[0]), static_cast<float>(px[1]), static_cast<float>(px[2])};
            if (s >= 0.0f) {
                const int L0 = static_cast<int>(65535.0f * ((c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb) *
                                                            (1.0f / 65535.0f)));
                int sum = 0, lo = 1 << 30, hi = -(1 << 30), count = 0;
                for (int yy = y0; yy <= y1; ++yy) {
                    const uint16_t* r = j.src + static_cast<size_t>(yy) * w * 3;
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx;
                        if (xx < 0 || xx >= w) {
                            // Past the left or right edge, a panorama takes the column from the
                            // opposite side so that no seam appears; otherwise the neighbour is
                            // left out and count shrinks. Rows are cut off at the top and bottom
                            // in both modes. The centre pixel is always visited, so count is at
                            // least 1.
                            if (!op.panorama)
                                continue;
                            xx = mpf::wrapColumn(xx, w);
                        }
                        const int l = lum14(r + 3 * xx);
                        sum += l;
                        lo = l < lo ? l : lo;
                        hi = l > hi ? l : hi;
                        ++count;
                    }
                }
                // A flat window has nothing to even out. Skipping it also keeps the 0.001 in the
                // divisor below from darkening even areas slightly.
                if (hi - lo >= 1) {
                    const float q = k * static_cast<float>(hi - lo) / 65535.0f;
                    // f is 1 in nearly flat surroundings and falls to 0 at strong edges, so noise
                    // is evened out and contours are kept.
                    const float f = 1.0f - (q < 1.0f ? q : 1.0f);
                    // Scaling all channels by mean over own luminance moves the pixel toward the
                    // brightness of its window without changing its hue. The 0.001 prevents
                    // division by zero on black pixels.
                    const float ratio = (static_cast<float>(sum) / static_cast<float>(count) / 65535.0f) /
                                        (static_cast<float>(L0) / 65535.0f + 0.001f);
                    for (float& v : c)
                        v = z * (f * (v * ratio) + (1.0f - f) * v) + (1.0f - z) * v;
                }
            }
            if (op.d > 0.0f) {
                const float L = (c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb) / 65535.0f;
                if (L < 0.5f) {
                    // The weight i runs from 1 at black to 0 at half luminance, for example 0.25
                    // at L = 0.25. It reaches 0 exactly at the threshold, so no visible step
                    // arises there.
                    const float a = 2.0f * (0.5f - L);
                    const float i = a * a;
                    for (float& v : c)
                        v = v * (1.0f - op.d) + op.d * (L * i + v * (1.0f - i));
                }
            }
            for (int ch = 0; ch < 3; ++ch)
                c[ch] *= wm[ch];
            const float* M = op.m1;
            const float t0 = M[0] * c[0] + M[1] * c[1] + M[2] * c[2];
            const float t1 = M[3] * c[0] + M[4] * c[1] + M[5] * c[2];
            const float t2 = M[6] * c[0] + M[7] * c[1] + M[8] * c[2];
            const float* N = op.m2;
            const float o[3] = {N[0] * t0 + N[1] * t1 + N[2] * t2, N[3] * t0 + N[4] * t1 + N[5] * t2,
                                N[6] * t0 + N[7] * t1 + N[8] * t2};
            for (int ch = 0; ch < 3; ++ch) {
                const float v = o[ch];
                // The negated comparison also sends NaN to 0, which a plain v <= 0 test would let
                // through to the integer cast.
                out[3 * x + ch] = static_cast<uint16_t>(!(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int>(v)));
            }
        }
    }
}

inline float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

// ---------------------------------------------------------------- fronts
MP_Result MP_calcPixelColorSpaceConversion(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                           int, MP_Params* params)
{
    // The empty-size check reports success, so callers need not treat an empty picture as an
    // error. The output can go straight to the destination because each pixel depends only on its
    // own source pixel.
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.out = destination;
    job.params = params;
    mpf::PassOptions options;
    options.progressEvery = 0;
    options.sharedChunk = 4;
    mpf::runRowPass(MP_calcColorSpaceConversionRows, job, options);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelColorExchange(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    ColorExchangeOp op;
    // Rows 0 to 2 of the parameters hold the three sliders, which is why the combo and geometry
    // rows named below start at 3.
    op.a = unitRow(params->p[0][0]);
    op.b = unitRow(params->p[1][0]);
    op.c = unitRow(params->p[2][0]);
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 3;
    frontSpec.geometryRow = 4;
    frontSpec.progressEvery = 8;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}

MP_Result MP_calcPixelReExposePicture(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                      int, MP_Params* params)
{
    MP_EngineLock lock;
    // Maps a slider of 0..1 to 1.5..0.5, so a higher setting means a smaller number and, through
    // the exponent, a brighter picture. Neither value comes near 0, which keeps the division by m
    // below valid.
    const float oldEv = 1.0f - unitRow(params->p[0][0]) + 0.5f;
    const float newEv = 1.0f - unitRow(params->p[1][0]) + 0.5f;
    const float m = static_cast<float>(std::pow(static_cast<double>(oldEv), 1.3));
    const float n = static_cast<float>(std::pow(static_cast<double>(newEv), 1.3));
    // Equal settings give an exponent of about 1 and leave the picture practically unchanged. From
    // 0.5 to 1 the exponent is 0.5^1.3, about 0.41, which brightens.
    const float x = n * (1.0f / m);
    uint16_t* curve = new (std::nothrow) uint16_t[MP_TABLE_SIZE];
    if (!curve)
        return MP_OUTOFMEMORY;
    if (width > 0 && height > 0) {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.src = source;
        job.out = destination;
        job.plane = curve;
        job.value = x;
        job.params = params;
        // The curve must be complete before the row pass reads it, and may be freed only after
        // that pass has returned.
        mpf::runTablePass(MP_calcReExposeLUT, job);
        mpf::runPrePass(MP_calcReExposeRows, job);
    }
    delete[] curve;
    return MP_SUCCESS;
}

MP_Result MP_calcPixelSyntheticExposePicture(int width, int height, const uint16_t* source, uint16_t* destination,
                                             int, int, MP_Params* params)
{
    // Held from before the table is filled until the last row is done, because MP_SharedTable is
    // not private to this run.
    MP_EngineLock lock;
    const float v = unitRow(params->p[0][0]);
    // The slider is neutral at 0.5: a is 0 and e is 1, so the gain is 1 and the offset 0. Toward
    // the ends e reaches 1/3 when brightening and 3 when darkening.
    const bool brighten = v > 0.5f;
    const float a = brighten ? (v - 0.5f) * 2.0f : (0.5f - v) * 2.0f;
    const float e = brighten ? 1.0f / (2.0f * a + 1.0f) : 2.0f * a + 1.0f;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.out = destination;
    job.params = params;
    job.value = e - 1.0f;
    job.scale = a;
    mpf::runTablePass(MP_calcSyntheticExposeLUT, job);
    mpf::runPrePass(brighten ? MP_calcSyntheticExposeRows<true> : MP_calcSyntheticExposeRows<false>, job);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelCombinedPrePass(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                      int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The same byte count sizes the scratch buffer and the final copy, so the two must stay in
    // step.
    const uint64_t bytes = pictureBytes(width, height, static_cast<uint64_t>(dstBpp));
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    if (!scratch)
        return MP_OUTOFMEMORY;
    const auto& p = params->p;
    PrePassOp op;
    // A negative strength switches the equaliser off; above 1 the weight 1 - s^4
    // would turn negative.
    const float s = finiteOr(p[0][0], -1.0f);
    // Values above 1 are limited and negative ones collapse to -1. A NaN or infinite strength has
    // already become -1, so a damaged parameter turns the equaliser off instead of spreading NaN
    // over the picture.
    op.s = s < 0.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    op.d = unitRow(p[1][0]);
    for (int c = 0; c < 3; ++c)
        op.white[c] = finiteOr(p[2][c], 1.0f);
    for (int i = 0; i < 9; ++i) {
        op.m1[i] = finiteOr(p[3][i], 0.0f);
        op.m2[i] = finiteOr(p[4][i], 0.0f);
    }
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.out = scratch;
    job.params = params;
    // The job keeps only a pointer to op on this stack frame, so the workers must be finished when
    // runRowPass returns. The copy below relies on the same thing.
    job.op = &op;
    mpf::PassOptions options;
    options.progressEvery = 0;
    mpf::runRowPass(MP_calcCombinedPrePassRows, job, options);
    // Copying only after the whole pass lets destination be the same buffer as source: the workers
    // still see unmodified neighbours.
    std::memcpy(destination, scratch, bytes);
    return MP_SUCCESS;
}
