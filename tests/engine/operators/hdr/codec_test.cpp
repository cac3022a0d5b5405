/*
 * Checks a codec that turns a three-channel, 16-bit picture with interleaved pixels into a buffer
 * of the same size and back, using modes whose bits can be combined. Pictures built from a fixed
 * seed, a formula or literal values go through the encode and decode helpers, which wrap the
 * library calls and record a failed status. The results are compared with hand-worked numbers, a
 * second computation or stored hex text. Other tests call the library directly to look at damaged
 * input, wrong sizes, null pointers and in-place use. The tests share no changing state, so they
 * can run in any order.
 */
#include "engine/operators/hdr/mp_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Picture = std::vector<uint16_t>;

// The C++ standard fixes the output sequence of mt19937, so a seed gives the same picture on each
// platform and a failure can be repeated. Taking the low 16 bits covers the whole sample range,
// including values near 0 and 65535.
Picture randomPicture(int w, int h, uint32_t seed)
{
    std::mt19937 rng(seed);
    // Widening w before the multiplication keeps the product out of int arithmetic, where a large
    // picture would overflow.
    Picture p(static_cast<size_t>(w) * h * 3);
    for (auto& v : p)
        v = static_cast<uint16_t>(rng() & 0xFFFF);
    return p;
}

// A smooth photograph-like picture: gradients and a soft bump per channel.
Picture smoothPicture(int w, int h)
{
    Picture p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double fx = static_cast<double>(x) / w, fy = static_cast<double>(y) / h;
                // The terms add up to less than 0.2 + 0.3 + 0.2 + 0.2 = 0.9, so the scaled sample
                // stays below 58982 and the cast to 16 bits cannot overflow.
                const double v = 0.2 + 0.3 * fx + 0.2 * fy * (c + 1) / 3.0 +
                                 0.2 * std::exp(-((fx - 0.5) * (fx - 0.5) + (fy - 0.4) * (fy - 0.4)) * 8.0);
                p[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(v * 65535.0);
            }
    return p;
}

// Encoded data takes as many words as the picture in each mode, so the output is sized from the
// input. The capacity is passed in bytes, hence the factor 2. EXPECT is used because the ASSERT
// macros return without a value and so do not compile in a function that returns a Picture.
Picture encode(const Picture& pic, int w, int h, int mode)
{
    Picture out(pic.size());
    EXPECT_EQ(MP_EncodeExposureBuffer(pic.data(), w, h, mode, out.data(), out.size() * 2), MP_SUCCESS);
    return out;
}

// The byte count passed here must match w × h × 6 exactly, or the decoder returns
// MP_NOINFORMATION. Callers therefore hand over a whole encoded picture with the dimensions it was
// encoded with.
Picture decode(const Picture& data, int w, int h, int mode)
{
    Picture out(data.size());
    EXPECT_EQ(MP_DecodeExposureBuffer(reinterpret_cast<const uint8_t*>(data.data()), data.size() * 2, w, h,
                                      mode, out.data()),
              MP_SUCCESS);
    return out;
}

// Value of channel c at (x, y) of plane-ordered data.
uint16_t plane(const Picture& data, int w, int h, int c, size_t i) { return data[c * static_cast<size_t>(w) * h + i]; }

TEST(ExposureCodec, UniformGreyGivesTheKnownCoefficients)
{
    // 16 × 16 holds four whole blocks and no strips, so each channel plane consists purely of
    // coefficients.
    const int w = 16, h = 16;
    const Picture grey(static_cast<size_t>(w) * h * 3, 32768);
    const Picture enc = encode(grey, w, h, MP_CODEC_DEFAULT_MODE);
    // A flat block has a mean of 32768, and its DC term is stored as 32767 + 32768 / 8 = 36863.
    // Its other coefficients are zero, which is stored as 32767 because the offset makes room for
    // negative values.
    for (int c = 0; c < 3; ++c) {
        // First group: the DC coefficient of each of the four blocks.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(plane(enc, w, h, c, i), 36863) << c << " " << i;
        // The regrouped layout puts equal frequencies of the blocks side by side, so the four DC
        // values come first and everything from index 4 on is a zero coefficient.
        for (size_t i = 4; i < static_cast<size_t>(w) * h; ++i)
            ASSERT_EQ(plane(enc, w, h, c, i), 32767) << c << " " << i;
    }
    const Picture dec = decode(enc, w, h, MP_CODEC_DEFAULT_MODE);
    for (uint16_t v : dec)
        ASSERT_NEAR(v, 32768, 1);
}

TEST(ExposureCodec, RegroupedLayoutOfAPictureWithStrips)
{
    // 13 × 10 leaves one whole 8 × 8 block, a right strip of 5 columns and a bottom strip of 2
    // rows, so each region of the layout occurs in a small picture.
    const int w = 13, h = 10;
    const Picture pic = randomPicture(w, h, 7);
    const Picture enc = encode(pic, w, h, MP_CODEC_DCT_REGROUPED);
    // The plain cosine mode leaves each coefficient at its place inside the block. It serves as
    // the reference, so this test checks the reordering alone and not the arithmetic of the
    // transform.
    const Picture blocks = encode(pic, w, h, MP_CODEC_DCT);
    // Each entry is row × 8 + column within the block. The third entry, 8, therefore means row 1,
    // column 0.
    static const int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    for (int c = 0; c < 3; ++c) {
        // k runs on through the three regions without a reset, so a region that is too long or too
        // short shifts the comparisons after it.
        size_t k = 0;
        // One block: its 64 coefficients in zig-zag order, taken from the block positions.
        for (int z = 0; z < 64; ++z, ++k) {
            const int v = zigzag[z] / 8, u = zigzag[z] % 8;
            EXPECT_EQ(plane(enc, w, h, c, k), plane(blocks, w, h, c, static_cast<size_t>(v) * w + u));
        }
        // Right strip: rows 0..7, columns 8..12, raw.
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 13; ++x, ++k)
                EXPECT_EQ(plane(enc, w, h, c, k), pic[(static_cast<size_t>(y) * w + x) * 3 + c]);
        // Bottom strip: rows 8..9, all columns, raw.
        for (int y = 8; y < 10; ++y)
            for (int x = 0; x < 13; ++x, ++k)
                EXPECT_EQ(plane(enc, w, h, c, k), pic[(static_cast<size_t>(y) * w + x) * 3 + c]);
        // 64 coefficients, 40 right strip samples and 26 bottom strip samples make 130 = 13 × 10,
        // so the regions fill the plane without gap or overlap.
        EXPECT_EQ(k, static_cast<size_t>(w) * h);
    }
    // Decoding returns the strips exactly.
    const Picture dec = decode(enc, w, h, MP_CODEC_DCT_REGROUPED);
    // Pixels inside the block are left out because rounding the coefficients changes them
    // slightly. The strips are stored raw and must come back bit for bit.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x >= 8 || y >= 8)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (static_cast<size_t>(y) * w + x) * 3 + c;
                    ASSERT_EQ(dec[i], pic[i]) << x << "," << y;
                }
}

// Coefficients agree with a double-precision DCT-II divided by 64 within one unit.
TEST(ExposureCodec, BlockTransformMatchesThePlainCosineTransform)
{
    // Two blocks side by side show that the transform uses the picture width as its row stride and
    // handles a block that does not start at column 0. The data is a single plane here, not
    // interleaved pixels.
    const int w = 16, h = 8;
    std::mt19937 rng(3);
    std::vector<uint16_t> px(static_cast<size_t>(w) * h), co(px.size(), 0);
    for (auto& v : px)
        v = static_cast<uint16_t>(rng() & 0xFFFF);
    MP_ForwardDCT8x8(px.data(), co.data(), w, h);
    for (int bx = 0; bx < w; bx += 8)
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) {
                double sum = 0;
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        sum += px[static_cast<size_t>(y) * w + bx + x] * std::cos((2 * x + 1) * u * M_PI / 16) *
                               std::cos((2 * y + 1) * v * M_PI / 16);
                // The factor 1/√2 for index 0 in each direction, together with 0.25 below, gives
                // the orthonormal 8 × 8 DCT-II.
                const double a = (u == 0 ? M_SQRT1_2 : 1.0) * (v == 0 ? M_SQRT1_2 : 1.0);
                const double f = 0.25 * a * sum / 64.0;
                // Adding 32767.5 and taking the floor rounds f to the nearest whole number and
                // moves zero to 32767. For a flat block of 32768, f is 4096 and the result 36863.
                // The tolerance of one unit leaves room for a transform that rounds differently
                // from double precision.
                EXPECT_NEAR(co[static_cast<size_t>(v) * w + bx + u], std::floor(f + 32767.5), 1.0)
                    << bx << " " << v << " " << u;
            }
    // Too low for a block: nothing is written.
    std::vector<uint16_t> low(16 * 7, 1000), out(16 * 7, 7);
    // The output is filled with 7 beforehand, a value that differs from the input's 1000, so a
    // copy of the input or a cleared buffer would show up as well.
    MP_ForwardDCT8x8(low.data(), out.data(), 16, 7);
    MP_InverseDCT8x8(low.data(), out.data(), 16, 7);
    for (uint16_t v : out)
        EXPECT_EQ(v, 7);
}

// The side-file content of a fixed 13 × 10 picture in the current and the legacy mode,
// byte for byte: projects written by any build must read in any other.
Picture goldenPicture()
{
    // Whole-number arithmetic keeps the picture identical on each platform, which a byte
    // comparison needs. The largest possible sample is 20000 + 18000 + 8100 + 6000 + 511 = 52611,
    // so nothing wraps. Changing any constant here invalidates both stored texts below.
    const int w = 13, h = 10;
    Picture p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint16_t>(20000 + 1500 * x + 900 * y + c * 3000 + (x * y * 37) % 512);
    return p;
}

// Holds 1560 hex digits: 13 × 10 pixels with three channels of two bytes each make 780 bytes. A
// mismatch means that existing side files would be read differently, so the text must not simply
// be regenerated to make the test pass.
const char* const kGoldenMode8 =
    "f18d507efa7ef97ffd7ff97fd07f00800080e27ffc7f018003800180fc7ff27f0180008000800180"
    "f77ffe7f01800080fe7f00800180fe7ffc7ffe7ffd7ffd7ffd7ffd7ffe7ffd7f00800080ff7f0280"
    "ff7f00800080fd7f0180008000800180fd7f0080fe7ffe7ffe7f0080fb7ffe7ffe7ffb7f04800180"
    "0480fc7ffc7fff7f007ddc82b888948e7094ac81ad87ae8daf93b09958847e8aa490ca96f09c0489"
    "4f8f9a93e59930a0b08b20929098009d70a35c90f194869b1ba2b0a60893c2997c9e36a5f0a9b495"
    "939c72a151a830ad406a447148764c7d50825489588e5c93609a649f68a66cab70b2c46ded74167a"
    "3f816886918bba92e3970c9d35a45ea987aeb0b5688f507efa7ef97ffd7ff97fd07f00800080e27f"
    "fc7f018003800180fc7ff27f0180008000800180f77ffe7f01800080fe7f00800180fe7ffc7ffe7f"
    "fd7ffd7ffd7ffd7ffe7ffd7f00800080ff7f0280ff7f00800080fd7f0180008000800180fd7f0080"
    "fe7ffe7ffe7f0080fb7ffe7ffe7ffb7f048001800480fc7ffc7fff7fb888948e70944c9a28a0648d"
    "65936699679f68a5109036965c9c82a2a8a8bc94079b529f9da5e8ab6897d89d48a4b8a828af149c"
    "a9a03ea7d3ad68b2c09e7aa534aaeeb0a8b56ca14ba82aad09b4e8b8f875fc7c00820489088e0c95"
    "109a149f18a61cab20b224b728be7c79a580ce85f78c20924997729e9ba3c4a8edaf16b53fba68c1"
    "df90507efa7ef97ffd7ff97fd07f00800080e27ffc7f018003800180fc7ff27f0180008000800180"
    "f77ffe7f01800080fe7f00800180fe7ffc7ffe7ffd7ffd7ffd7ffd7ffe7ffd7f00800080ff7f0280"
    "ff7f00800080fd7f0180008000800180fd7f0080fe7ffe7ffe7f0080fb7ffe7ffe7ffb7f04800180"
    "0480fc7ffc7fff7f70944c9a28a004a6e0ab1c991d9f1ea51fab20b1c89beea114a83aae60b474a0"
    "bfa60aab55b1a0b720a390a900b070b4e0bacca761acf6b28bb920be78aa32b1ecb5a6bc60c124ad"
    "03b4e2b8c1bfa0c4b081b488b88dbc94c099c4a0c8a5ccaad0b1d4b6d8bddcc2e0c934855d8c8691"
    "af98d89d01a32aaa53af7cb4a5bbcec0f7c520cd";

const char* const kGoldenMode3 =
    "20eeeeeeeeeeeeeeeeeeeeeeeea400010001000100010001000128131313131313131313131313ac"
    "25262526252625262526252630383838383838383838383838b44a4b4a4b4a4b4a4b4a4b4a4b385d"
    "5d5d5d5d5d5d5d5d5d5d5dbc6f706f706f706f706f706f7040828282828282828282828282c49495"
    "94959495949594959495d8eeeeeeeeeeeeeeeeeeeeeeee5c000100010001000100010001e0131313"
    "13131313131313131364252625262526252625262526e83838383838383838383838386c4a4b4a4b"
    "4a4b4a4b4a4b4a4bf05d5d5d5d5d5d5d5d5d5d5d5d746f706f706f706f706f706f70f88282828282"
    "828282828282827c94959495949594959495949590eeeeeeeeeeeeeeeeeeeeeeee14000100010001"
    "000100010001981313131313131313131313131c252625262526252625262526a038383838383838"
    "3838383838244a4b4a4b4a4b4a4b4a4b4a4ba85d5d5d5d5d5d5d5d5d5d5d5d2c6f706f706f706f70"
    "6f706f70b0828282828282828282828282349495949594959495949594954e828282828282828282"
    "82828251838383838383838383838383558383838383838283838383835883838383828383838382"
    "83835c8383838283838283838382835f838382838382838382838382638383828382838283838283"
    "82668382838283828382838283826a8382838283828283828382836d838283828283828283828283"
    "598282828282828282828282825d8383838383838383838383836083838383838382838383838364"
    "838383838283838383828383678383838283838283838382836b8383828383828383828383826e83"
    "83828382838283838283827283828382838283828382838275838283828382828382838283798382"
    "8382828382828382828365828282828282828282828282698383838383838383838383836c838383"
    "83838382838383838370838383838283838383828383738383838283838283838382837783838283"
    "83828383828383827a8383828382838283838283827e838283828382838283828382818382838283"
    "8282838283828385838283828283828283828283";

// Prints the words byte by byte in memory order, so on a little-endian machine the low byte comes
// first and 0x8df1 appears as "f18d".
std::string hex(const Picture& data)
{
    std::string s;
    const auto* b = reinterpret_cast<const uint8_t*>(data.data());
    // Two hex digits and the terminating zero that snprintf writes.
    char buf[3];
    for (size_t i = 0; i < data.size() * 2; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", b[i]);
        s += buf;
    }
    return s;
}

// The modes are written as the numbers 8 and 3 and not as the named constants, so giving those
// constants other values would make this test fail.
TEST(ExposureCodec, GoldenSideFiles)
{
    const int w = 13, h = 10;
    const Picture pic = goldenPicture();
    EXPECT_EQ(hex(encode(pic, w, h, 8)), kGoldenMode8);
    EXPECT_EQ(hex(encode(pic, w, h, 3)), kGoldenMode3);
    // Spot values written out: the first DC coefficient of R (block mean about 28560,
    // stored as 32767 + mean / 8) and the first raw value of the right strip.
    const Picture enc = encode(pic, w, h, 8);
    // 32767 + 28560 / 8 = 36337, which is 0x8df1.
    EXPECT_EQ(enc[0], 0x8df1);
    // Index 64 follows the 64 coefficients of the single block. The sample it must equal is red at
    // x = 8, y = 0, the first pixel to the right of that block.
    EXPECT_EQ(enc[64], pic[8 * 3]);
}

// Each sample is halved before the difference to its left neighbour is taken, and 32768 is added.
// The halves lie in 0 to 32767, so the stored value lies in 1 to 65535 and fits into 16 bits. The
// first pixel of the row is kept whole.
TEST(ExposureCodec, HalvedDeltasOfTheWorkedRow)
{
    const int w = 3, h = 1;
    const Picture pic = {101, 7, 0, 200, 8, 65535, 301, 9, 0};
    const Picture enc = encode(pic, w, h, MP_CODEC_DELTAS);
    EXPECT_EQ(enc[0], 101);
    // Red is 101, 200, 301 with the halves 50, 100, 150. Both differences are 50, stored as 32768
    // + 50 = 32818.
    EXPECT_EQ(enc[3], 32818);
    EXPECT_EQ(enc[6], 32818);
    // Blue jumps from 0 to 65535 and back, which gives the extreme differences 32767 and -32767,
    // stored as 65535 and 1.
    EXPECT_EQ(enc[5], 32768 + 32767 - 0);
    EXPECT_EQ(enc[8], 32768 + 0 - 32767);
    const Picture dec = decode(encode(pic, w, h, MP_CODEC_LEGACY_MODE), w, h, MP_CODEC_LEGACY_MODE);
    // Decoding doubles the summed halves and adds the lowest bit of the row's first sample. Red
    // 200 thus becomes 2 × 100 + 1 = 201, green 8 becomes 2 × 4 + 1 = 9, and blue 65535 becomes
    // 65534 because its row starts with an even value.
    EXPECT_EQ((Picture{dec[0], dec[3], dec[6]}), (Picture{101, 201, 301}));
    EXPECT_EQ((Picture{dec[1], dec[4], dec[7]}), (Picture{7, 9, 9}));
    EXPECT_EQ((Picture{dec[2], dec[5], dec[8]}), (Picture{0, 65534, 0}));
}

TEST(ExposureCodec, BytePlanesOrder)
{
    const Picture pic = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C};
    const Picture enc = encode(pic, 2, 1, MP_CODEC_BYTEPLANES);
    const auto* b = reinterpret_cast<const uint8_t*>(enc.data());
    // The low bytes of R, G and B come first, each channel as its own run over both pixels,
    // followed by the high bytes in the same order. Comparing bytes and not words shows the layout
    // as it is stored.
    const uint8_t expected[12] = {0x02, 0x08, 0x04, 0x0A, 0x06, 0x0C, 0x01, 0x07, 0x03, 0x09, 0x05, 0x0B};
    EXPECT_EQ(std::memcmp(b, expected, 12), 0);
}

// Every mode of the format round-trips: the lossless steps exactly, the deltas up to
// the lowest bit, the cosine transforms within the loss of their whole-number
// coefficients. (Modes that stack a cosine transform on another step transform that
// step's output as if it were a picture; no project is written that way.)
TEST(ExposureCodec, EveryModeRoundTrips)
{
    struct Size {
        int w, h;
    };
    // The sizes cover pictures too small for a block, exactly one block, blocks with strips on two
    // sides, and whole blocks without strips. 67 × 33 adds strips that are 3 columns and 1 row
    // wide.
    for (Size s : {Size{1, 1}, Size{5, 3}, Size{8, 8}, Size{13, 10}, Size{64, 40}, Size{67, 33}}) {
        for (bool smooth : {false, true}) {
            const Picture pic = smooth ? smoothPicture(s.w, s.h) : randomPicture(s.w, s.h, s.w * 31 + s.h);
            for (int mode : {0, 1, 2, 3, 4, 8}) {
                const Picture enc = encode(pic, s.w, s.h, mode);
                const Picture dec = decode(enc, s.w, s.h, mode);
                double sq = 0;
                int worst = 0;
                for (size_t i = 0; i < pic.size(); ++i) {
                    int expected = pic[i];
                    if (mode & MP_CODEC_DELTAS) {
                        // Index of the same channel in the first pixel of the row. For w = 13 a
                        // row has 39 samples, so i = 100 lies in row 2 and gives 78 + 1 = 79. This
                        // works because a row length is a multiple of 3.
                        const size_t first = (i / (s.w * 3)) * (s.w * 3) + i % 3;
                        // The deltas lose the lowest bit of each sample, and the decoder fills it
                        // with that of the row's first sample. The expected value models this
                        // loss, so the comparison below can still demand an exact match.
                        expected = 2 * (pic[i] >> 1) + (pic[first] & 1);
                    }
                    const int d = std::abs(dec[i] - expected);
                    worst = std::max(worst, d);
                    sq += static_cast<double>(d) * d;
                }
                const double rms = std::sqrt(sq / pic.size());
                // Names the size, mode and picture kind in a failure message, which the bare
                // numbers of the checks below would not reveal.
                SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " mode " << mode << " smooth " << smooth);
                if ((mode & (MP_CODEC_DCT | MP_CODEC_DCT_REGROUPED)) == 0) {
                    EXPECT_EQ(worst, 0);
                } else {
                    // Each coefficient is rounded to a whole 1/64 of the transform: one
                    // unit is worth up to 16 × α(u)α(v) in a pixel. Uniform rounding gives
                    // about 18.5 units RMS; the sum of all 64 half-unit errors at most
                    // 8 × (Σ|α(u) cos|)² ≈ 223, plus the truncation of the inverse.
                    EXPECT_LE(rms, 24.0);
                    EXPECT_LE(worst, 224);
                }
            }
        }
    }
}

// A mode of several bits is its steps one after the other: encoding in the order
// deltas, byte planes, cosine transform, regrouped transform, decoding in reverse.
TEST(ExposureCodec, CombinedModesChainTheirSteps)
{
    const int w = 19, h = 17;
    const Picture pic = randomPicture(w, h, 21);
    // Listed in the order in which the encoder applies the steps. The loops below walk it forwards
    // to encode and backwards to decode, so the array must keep this order.
    const int order[4] = {MP_CODEC_DELTAS, MP_CODEC_BYTEPLANES, MP_CODEC_DCT, MP_CODEC_DCT_REGROUPED};
    // Covers each combination of the four bits. Mode 0 has no step, so encoding and decoding must
    // then both return their input unchanged.
    for (int mode = 0; mode < 16; ++mode) {
        Picture chained = pic;
        for (int bit : order)
            if (mode & bit)
                chained = encode(chained, w, h, bit);
        const Picture enc = encode(pic, w, h, mode);
        EXPECT_EQ(enc, chained) << "mode " << mode;
        Picture back = enc;
        for (int i = 3; i >= 0; --i)
            if (mode & order[i])
                back = decode(back, w, h, order[i]);
        // The comparison is with the stepwise decoding and not with the original picture, because
        // the deltas and the cosine transforms lose information.
        EXPECT_EQ(decode(enc, w, h, mode), back) << "mode " << mode;
    }
}

// Exposure jobs encode and decode their own pictures at the same time.
TEST(ExposureCodec, SeveralJobsAtOnce)
{
    const int w = 67, h = 45;
    std::vector<Picture> pictures, expected;
    for (int i = 0; i < 6; ++i) {
        pictures.push_back(randomPicture(w, h, 100 + i));
        // The expected pictures are computed on one thread before any job starts, so a buffer
        // shared between calls inside the codec would show up as a difference later.
        expected.push_back(decode(encode(pictures.back(), w, h, 8), w, h, 8));
    }
    // Sized before the threads start. Each job then assigns its own element, and the vector never
    // reallocates while they run.
    std::vector<Picture> results(pictures.size());
    std::vector<std::thread> jobs;
    // The index is captured by value because it changes while the jobs run. The captured
    // references stay valid because the threads are joined before the pictures and results go out
    // of scope.
    for (size_t i = 0; i < pictures.size(); ++i)
        jobs.emplace_back([&, i] {
            // Repeating the work makes it more likely that the jobs really overlap, since a single
            // round may finish before the next thread has started.
            for (int round = 0; round < 5; ++round)
                results[i] = decode(encode(pictures[i], w, h, 8), w, h, 8);
        });
    // Joining must come before the comparison, because reading the results while a job still
    // writes them would be a data race.
    for (auto& t : jobs)
        t.join();
    EXPECT_EQ(results, expected);
}

TEST(ExposureCodec, EncodingReadsTheLivePictureOnly)
{
    // 24 × 17 gives six blocks and a bottom strip of one row, so both the transform and the raw
    // copy handle the source.
    const int w = 24, h = 17;
    const Picture pic = randomPicture(w, h, 11);
    const Picture before = pic;
    for (int mode : {1, 2, 3, 4, 8}) {
        Picture out(pic.size());
        ASSERT_EQ(MP_EncodeExposureBuffer(pic.data(), w, h, mode, out.data(), out.size() * 2), MP_SUCCESS);
        EXPECT_EQ(pic, before) << mode;
    }
    // In place on a copy the caller owns gives the same bytes.
    Picture copy = pic;
    // Source and destination are the same buffer here, so the encoder must not read a sample after
    // it has overwritten it.
    ASSERT_EQ(MP_EncodeExposureBuffer(copy.data(), w, h, 8, copy.data(), copy.size() * 2), MP_SUCCESS);
    EXPECT_EQ(copy, encode(pic, w, h, 8));
}

TEST(ExposureCodec, SizesThatDoNotMatchTheDataAreRejected)
{
    const int w = 13, h = 10;
    const Picture enc = encode(randomPicture(w, h, 5), w, h, 8);
    const auto* data = reinterpret_cast<const uint8_t*>(enc.data());
    const size_t bytes = enc.size() * 2;
    // Each case changes the byte count or the dimensions so that they no longer describe a valid
    // picture. With -w and -h the product is still 130 and would match the 780 bytes, so the signs
    // have to be checked separately. The last case would overflow 64 bits when multiplied by 6.
    struct Case {
        size_t bytes;
        int w, h;
    } cases[] = {{bytes - 1, w, h}, {bytes + 1, w, h}, {0, w, h},       {bytes, w + 1, h}, {bytes, w, h + 1},
                 {bytes, 0, h},     {bytes, w, 0},     {bytes, -w, -h}, {bytes, 65, 3},    {bytes, 0x7FFFFFFF, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        // The fill value makes a partial write visible: a rejected call must leave the output
        // exactly as it was.
        Picture out(enc.size(), 0xABCD);
        EXPECT_EQ(MP_DecodeExposureBuffer(data, c.bytes, c.w, c.h, 8, out.data()), MP_NOINFORMATION)
            << c.bytes << " " << c.w << "x" << c.h;
        EXPECT_EQ(out, Picture(enc.size(), 0xABCD));
    }
    Picture out(enc.size());
    EXPECT_EQ(MP_DecodeExposureBuffer(nullptr, bytes, w, h, 8, out.data()), MP_ZEROPOINTER);
    EXPECT_EQ(MP_DecodeExposureBuffer(data, bytes, w, h, 8, nullptr), MP_ZEROPOINTER);
    // The capacity is one word short, so the encoder must refuse before it writes.
    EXPECT_EQ(MP_EncodeExposureBuffer(enc.data(), w, h, 8, out.data(), bytes - 2), MP_NOINFORMATION);
    EXPECT_EQ(MP_EncodeExposureBuffer(nullptr, w, h, 8, out.data(), bytes), MP_ZEROPOINTER);
    EXPECT_EQ(MP_ExposureBufferBytes(0x7FFFFFFF, 0x7FFFFFFF), 0u); // beyond any memory size
    // The result is above the 32-bit range, which shows that the size is not computed in int. A
    // return of 0 is what marks dimensions without a usable size.
    EXPECT_EQ(MP_ExposureBufferBytes(100000, 100000), size_t{60000000000});
    EXPECT_EQ(MP_ExposureBufferBytes(-1, 5), 0u);
}

// Damaged side files: random content, random lengths, truncated files and any mode.
// Each exact-size heap block lets the address sanitizer see any read or write past it.
TEST(ExposureCodec, DamagedSideFilesNeverReadOrWriteOutOfBounds)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 400; ++round) {
        const int w = 1 + static_cast<int>(rng() % 40);
        const int h = 1 + static_cast<int>(rng() % 40);
        // Gives modes from -2 to 17, so negative numbers and bits above the four steps occur too.
        // The cast before the subtraction keeps the arithmetic signed.
        const int mode = static_cast<int>(rng() % 20) - 2;
        const size_t full = static_cast<size_t>(w) * h * 6;
        size_t bytes;
        switch (rng() % 4) {
        case 0: bytes = full; break;
        case 1: bytes = rng() % full; break;                       // truncated
        case 2: bytes = full + 1 + rng() % 64; break;              // trailing data
        // This range runs from 0 to 2 × full - 1 and can hit the exact size by chance, which is
        // why the check below compares the byte count and does not rely on the case chosen.
        default: bytes = static_cast<size_t>(rng() % (2 * full)); // anything
        }
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes + 1]);
        for (size_t i = 0; i < bytes; ++i)
            data[i] = static_cast<uint8_t>(rng());
        // Holds exactly w × h × 3 words without slack, so a write past the picture leaves the heap
        // block.
        std::unique_ptr<uint16_t[]> out(new uint16_t[full / 2]);
        const MP_Result r = MP_DecodeExposureBuffer(data.get(), bytes, w, h, mode, out.get());
        // The length alone decides the status. Random content and unusual modes must still decode
        // with success, because any 16-bit word is acceptable as a coefficient or sample.
        EXPECT_EQ(r, bytes == full ? MP_SUCCESS : MP_NOINFORMATION) << w << "x" << h << " " << bytes;
    }
    // A side file that does not start on a 16-bit boundary decodes like any other.
    {
        const int w = 21, h = 11;
        const Picture enc = encode(smoothPicture(w, h), w, h, 8);
        // The array start is suitably aligned for 16-bit words, so an offset of one byte gives an
        // odd address. The decoder therefore cannot rely on reading its input through a uint16_t
        // pointer.
        std::unique_ptr<uint8_t[]> shifted(new uint8_t[enc.size() * 2 + 1]);
        std::memcpy(shifted.get() + 1, enc.data(), enc.size() * 2);
        Picture out(enc.size());
        ASSERT_EQ(MP_DecodeExposureBuffer(shifted.get() + 1, enc.size() * 2, w, h, 8, out.data()), MP_SUCCESS);
        EXPECT_EQ(out, decode(enc, w, h, 8));
    }
    // A truncated real side file.
    const int w = 37, h = 21;
    const Picture enc = encode(smoothPicture(w, h), w, h, 8);
    // The cuts remove one byte, one word, 100 bytes and half of the file, since enc.size() counts
    // words and the file has twice as many bytes. An even length that is too short must be refused
    // just like an odd one.
    for (size_t cut : {size_t{1}, size_t{2}, size_t{100}, enc.size()}) {
        const size_t bytes = enc.size() * 2 - cut;
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes]);
        std::memcpy(data.get(), enc.data(), bytes);
        Picture out(enc.size());
        EXPECT_EQ(MP_DecodeExposureBuffer(data.get(), bytes, w, h, 8, out.data()), MP_NOINFORMATION);
    }
}

} // namespace
