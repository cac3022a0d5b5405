// The median and the patch operators give exactly the pictures they gave when their
// inner loops were written for speed: every output value of each case below is
// folded into one 64-bit fingerprint, pinned here. A faster loop that changes a single
// value by a single step fails. The cases cover the interior and border paths, both
// patch radii, the nearest and farthest search windows, the class gate, the layer
// blend with geometry, and the median's full-share and partial-share mixes.

#include "tests/engine/operators/operator_test_util.h"

#include <FreeImage.h>

#include <cinttypes>
#include <cstdio>

using namespace optest;

namespace {

// A crop of a real photograph with mild noise: textured enough that the patch
// weights spread over the whole table. Its sides are no multiple of the vector spans.
const Picture& photoCrop(int& w, int& h)
{
    static int cw = 0, ch = 0;
    static Picture crop;
    if (crop.empty()) {
        int pw = 0, ph = 0;
        const Picture photo = loadPhoto("coffee.png", pw, ph);
        if (photo.empty())
            return crop;
        cw = 203, ch = 157;
        Picture c(static_cast<size_t>(cw) * ch * 3);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                for (int k = 0; k < 3; ++k)
                    c[(static_cast<size_t>(y) * cw + x) * 3 + k] = at(photo, pw, x + 180, y + 120)[k];
        crop = addNoise(c, 900.0, 11);
    }
    w = cw, h = ch;
    return crop;
}

struct PinnedCase {
    const char* name;
    const char* kernel;
    float strength, quality;
    int curveRow;     // mask curve row
    bool layered;     // hard light at 60 % with a geometry row behind the combo row
    bool partialMask; // a mask curve below full strength
    uint64_t expected;
};

const PinnedCase kCases[] = {
    {"UHD denoise, default quality", "MP_calcPixelDeNoiseLumUHD", 0.3f, 0.5f, 2, false, false, 0x918560d1f7d792efull},
    {"UHD denoise, nearest window", "MP_calcPixelDeNoiseLumUHD", 0.6f, 0.0f, 2, false, true, 0x78ccdcf5f8d83e27ull},
    {"UHD denoise, farthest window, layered", "MP_calcPixelDeNoiseLumUHD", 0.5f, 1.0f, 2, true, false, 0x6267398469f6eda8ull},
    {"UHD sharpen, default quality", "MP_calcPixelUHDLumSharpen", 0.5f, 0.5f, 2, false, false, 0x8522a1ebbe794c52ull},
    {"UHD sharpen, layered", "MP_calcPixelUHDLumSharpen", 0.8f, 0.2f, 2, true, true, 0xd85a2b669f840122ull},
    {"HD iter denoise, first iteration", "MP_calcPixelDeNoiseLumIterHD", 0.3f, 0.223f, 3, false, false, 0x5961cb6b6e9bb925ull},
    {"HD iter denoise, late iteration", "MP_calcPixelDeNoiseLumIterHD", 0.05f, 0.0f, 3, false, true, 0x7561dac7ce551206ull},
    {"HD iter denoise, layered", "MP_calcPixelDeNoiseLumIterHD", 0.4f, 1.0f, 3, true, false, 0xd010cc70ad8a5b43ull},
    {"HD denoise, radius 1", "MP_calcPixelDeNoiseLumHD", 0.5f, 0.1f, 2, false, false, 0x3902c2acd36e442eull},
    {"HD denoise, radius 2", "MP_calcPixelDeNoiseLumHD", 0.5f, 0.6f, 2, false, true, 0xfaf344bb49c730a8ull},
    {"classified HD denoise", "MP_calcPixelDeNoiseLumClassHD", 0.5f, 0.5f, 2, false, false, 0xf5ebdb1a5aa63086ull},
    {"HD sharpen", "MP_calcPixelHDLumSharpen", 0.6f, 0.4f, 2, false, false, 0xd40db7c079cf0978ull},
    {"chroma HD denoise", "MP_calcPixelDeNoiseHD", 0.5f, 0.3f, 2, false, false, 0x84ef7c025b121c81ull},
    {"chroma HD sharpen, layered", "MP_calcPixelHDSharpen", 0.5f, 0.3f, 2, true, false, 0x5611746247708a7aull},
    {"median, full share", "MP_calcPixelDeNoiseMedian", 1.0f, 0.0f, 1, false, false, 0xcfce2cee6b251ac7ull},
    {"median, full share, partial mask", "MP_calcPixelDeNoiseMedian", 1.0f, 0.0f, 1, false, true, 0x4bf9c83b847512a0ull},
    {"median, partial share", "MP_calcPixelDeNoiseMedian", 0.6f, 0.0f, 1, false, true, 0x536b792be898c63cull},
    {"median, layered", "MP_calcPixelDeNoiseMedian", 1.0f, 0.0f, 1, true, false, 0x955cb84a0afab568ull},
};

MP_Params pinnedParams(const PinnedCase& c)
{
    MP_Params p = baseParams();
    p.p[0][0] = c.strength;
    if (c.curveRow > 1)
        p.p[1][0] = c.quality;
    if (c.curveRow == 3)
        p.p[2][0] = 1.0f; // the iteration row: one run of the kernel either way
    if (c.partialMask)
        setCurve(p, c.curveRow, {0.3f, 1.0f, 0.8f, 1.0f, 0.5f, 1.0f});
    else
        setFlatCurve(p, c.curveRow);
    const int combo = c.curveRow + 1;
    p.p[combo][0] = c.layered ? 13.0f : 0.0f;
    p.p[combo][1] = c.layered ? 60.0f : 100.0f;
    if (c.layered)
        setGeometry(p, combo + 1);
    return p;
}

// Wider pictures on fewer threads: several column blocks and row bands, whose
// neighbours read what the others write when the run is in place.
const Picture& widePhoto(int& w, int& h)
{
    static int cw = 0, ch = 0;
    static Picture crop;
    if (crop.empty()) {
        int pw = 0, ph = 0;
        const Picture photo = loadPhoto("coffee.png", pw, ph);
        if (photo.empty())
            return crop;
        cw = 587, ch = 263;
        Picture c(static_cast<size_t>(cw) * ch * 3);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                for (int k = 0; k < 3; ++k)
                    c[(static_cast<size_t>(y) * cw + x) * 3 + k] = at(photo, pw, x + 7, y + 101)[k];
        crop = addNoise(c, 700.0, 23);
    }
    w = cw, h = ch;
    return crop;
}

struct Threads {
    explicit Threads(int n) { MP_UI_Init("./textures/", n); }
    ~Threads() { MP_UI_Init("./textures/", 8); }
};

const PinnedCase kWideCases[] = {
    {"UHD denoise", "MP_calcPixelDeNoiseLumUHD", 0.3f, 0.5f, 2, false, false, 0x8b4b58bf0341ec6aull},
    {"UHD sharpen, layered", "MP_calcPixelUHDLumSharpen", 0.6f, 0.3f, 2, true, true, 0x2fe2f9ff56db8c66ull},
    {"HD iter denoise, farthest window", "MP_calcPixelDeNoiseLumIterHD", 0.5f, 1.0f, 3, false, true, 0x9d649e815e5b682eull},
    {"HD denoise, radius 2", "MP_calcPixelDeNoiseLumHD", 0.5f, 0.6f, 2, false, false, 0xd537d597a7b2f6adull},
    {"HD sharpen", "MP_calcPixelHDLumSharpen", 0.6f, 0.4f, 2, false, false, 0x6e0c44b364b6bd67ull},
};

} // namespace

TEST(PrepPinned, EveryCaseGivesItsPinnedPicture)
{
    int w = 0, h = 0;
    const Picture& src = photoCrop(w, h);
    ASSERT_FALSE(src.empty()) << "sample photo missing: " << TK_SAMPLE_PHOTOS;
    for (const PinnedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const uint64_t got = fingerprint(run(c.kernel, w, h, src, pinnedParams(c)));
        EXPECT_EQ(got, c.expected) << "0x" << std::hex << got;
    }
}

// In place (the chain's way) the same pictures come out.
TEST(PrepPinned, InPlaceGivesThePinnedPictureToo)
{
    int w = 0, h = 0;
    const Picture& src = photoCrop(w, h);
    ASSERT_FALSE(src.empty());
    for (const PinnedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Picture pic = src;
        MP_Params p = pinnedParams(c);
        ASSERT_EQ(MP_calcKernelCPU(c.kernel, w, h, pic.data(), pic.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(fingerprint(pic), c.expected);
    }
}

TEST(PrepPinned, WidePicturesGiveTheirPinnedPicturesInPlaceAndApart)
{
    int w = 0, h = 0;
    const Picture& src = widePhoto(w, h);
    ASSERT_FALSE(src.empty()) << "sample photo missing: " << TK_SAMPLE_PHOTOS;
    for (int threads : {3, 7}) {
        Threads pool(threads);
        for (const PinnedCase& c : kWideCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            const uint64_t apart = fingerprint(run(c.kernel, w, h, src, pinnedParams(c)));
            EXPECT_EQ(apart, c.expected) << "0x" << std::hex << apart;
            Picture pic = src;
            MP_Params p = pinnedParams(c);
            ASSERT_EQ(MP_calcKernelCPU(c.kernel, w, h, pic.data(), pic.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
            EXPECT_EQ(fingerprint(pic), c.expected);
        }
    }
}

// The iterated denoise with its iteration slider at the maximum, as the chain runs it:
// in place, the strength times 0.9659 and the quality halved each run, until the
// strength falls under 0.001 (165 runs). Every run's picture is the next one's source,
// so one changed value anywhere carries into the end.
TEST(PrepPinned, IteratedDenoiseAtMostIterations)
{
    int w = 0, h = 0;
    const Picture& src = widePhoto(w, h);
    ASSERT_FALSE(src.empty());
    const PinnedCase c{"iterated", "MP_calcPixelDeNoiseLumIterHD", 0.3f, 0.223f, 3, false, false, 0};
    Threads pool(8);
    Picture pic = src;
    float s = c.strength, q = c.quality;
    int runs = 0;
    for (int k = 1; k <= 200 && s > 0.001f; ++k, ++runs) {
        MP_Params p = pinnedParams(c);
        p.p[0][0] = s;
        p.p[1][0] = q;
        ASSERT_EQ(MP_calcKernelCPU(c.kernel, w, h, pic.data(), pic.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
        s *= 0.9659f;
        q *= 0.5f;
    }
    EXPECT_EQ(runs, 165);
    const uint64_t got = fingerprint(pic);
    EXPECT_EQ(got, 0x26095e027676953eull) << "0x" << std::hex << got;
}

#include "engine/operators/prep/prep_internal.h"

#include <algorithm>
#include <tuple>

namespace {

std::vector<const prep::Loops*> vectorForms()
{
    std::vector<const prep::Loops*> forms;
    if (MP_CpuHasAVX2())
        forms.push_back(&prep::avx2Loops());
    if (MP_CpuHasAVX512())
        forms.push_back(&prep::avx512Loops());
    return forms;
}

const char* formName(const prep::Loops* form)
{
    return form == &prep::baseLoops() ? "baseline" : (form == &prep::avx2Loops() ? "AVX2" : "AVX-512");
}

} // namespace

// Each form's medians against the ninth-order statistic itself, on random rows and on
// rows of few distinct values (ties everywhere), over a run longer than one block.
TEST(PrepLoops, MediansAreTheMiddleOfTheNineValues)
{
    std::vector<const prep::Loops*> forms = vectorForms();
    forms.push_back(&prep::baseLoops());
    uint32_t s = 99;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (uint32_t levels : {65536u, 3u}) {
        const int n = 1000;
        std::vector<uint16_t> r0(n), r1(n), r2(n);
        for (int i = 0; i < n; ++i) {
            r0[i] = static_cast<uint16_t>(next() % levels * (65535 / std::max(1u, levels - 1)));
            r1[i] = static_cast<uint16_t>(next() % levels * (65535 / std::max(1u, levels - 1)));
            r2[i] = static_cast<uint16_t>(next() % levels * (65535 / std::max(1u, levels - 1)));
        }
        std::vector<uint16_t> want(n, 0);
        for (int i = 3; i < n - 3; ++i) {
            uint16_t v[9] = {r0[i - 3], r0[i], r0[i + 3], r1[i - 3], r1[i], r1[i + 3], r2[i - 3], r2[i], r2[i + 3]};
            std::nth_element(v, v + 4, v + 9);
            want[i] = v[4];
        }
        for (const prep::Loops* form : forms) {
            std::vector<uint16_t> got(n, 0);
            form->medianSamples(got.data(), r0.data(), r1.data(), r2.data(), 3, n - 3);
            EXPECT_EQ(got, want) << "levels " << levels;
        }
    }
}

// Each form's two-row medians against two runs of its one-row form and of the
// baseline's, over runs of every length around the vector widths and the block, at
// several starts. Each row holds just the samples s0 - 3 .. s1 + 2, so a read past
// them is a read outside its own allocation (caught under AddressSanitizer), and the
// samples outside [s0, s1) of the results must stay as they were.
TEST(PrepLoops, TwoRowMediansEqualTheOneRowForm)
{
    std::vector<const prep::Loops*> forms = vectorForms();
    forms.push_back(&prep::baseLoops());
    const prep::Loops& base = prep::baseLoops();
    uint32_t s = 31;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    const int lengths[] = {0, 1, 2, 3, 13, 26, 29, 32, 35, 45, 58, 61, 64, 67, 90, 93, 96, 99, 125, 128, 131,
                           190, 383, 384, 385, 777, 1536};
    for (uint32_t levels : {65536u, 2u})
        for (int start : {3, 4, 8, 19})
            for (int len : lengths) {
                const int s0 = start, s1 = start + len;
                std::vector<uint16_t> rows[4];
                for (auto& r : rows) {
                    r.resize(static_cast<size_t>(len) + 6);
                    for (auto& v : r)
                        v = static_cast<uint16_t>(levels == 2 ? (next() & 1) * 65535 : next() & 0xFFFF);
                }
                // Row k's sample i lives at rows[k][i - s0 + 3].
                const uint16_t* r[4];
                for (int k = 0; k < 4; ++k)
                    r[k] = rows[k].data() + 3 - s0;
                const size_t size = static_cast<size_t>(s1) + 8;
                std::vector<uint16_t> want0(size, 0xABCD), want1(size, 0xABCD);
                base.medianSamples(want0.data(), r[0], r[1], r[2], s0, s1);
                base.medianSamples(want1.data(), r[1], r[2], r[3], s0, s1);
                for (const prep::Loops* form : forms) {
                    SCOPED_TRACE(testing::Message() << "form " << formName(form) << " levels "
                                                    << levels << " s0 " << s0 << " s1 " << s1);
                    std::vector<uint16_t> one0(size, 0xABCD), one1(size, 0xABCD);
                    form->medianSamples(one0.data(), r[0], r[1], r[2], s0, s1);
                    form->medianSamples(one1.data(), r[1], r[2], r[3], s0, s1);
                    EXPECT_EQ(one0, want0);
                    EXPECT_EQ(one1, want1);
                    std::vector<uint16_t> two0(size, 0xABCD), two1(size, 0xABCD);
                    form->medianSamples2(two0.data(), two1.data(), r[0], r[1], r[2], r[3], s0, s1);
                    EXPECT_EQ(two0, want0);
                    EXPECT_EQ(two1, want1);
                }
            }
}

// The AVX-512 form of the vector loops and every form's patch tile give bit for bit
// what the baseline form gives, with and without the class gate.
TEST(PrepLoops, EveryVectorFormEqualsTheBaselineForm)
{
    const prep::Loops& base = prep::baseLoops();
    uint32_t s = 5;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    const int w = 120, h = 60;
    std::vector<float> plane(static_cast<size_t>(w) * h * 4);
    for (float& v : plane)
        v = static_cast<float>(next() % 65536) / 65535.0f;
    std::vector<uint16_t> classes(static_cast<size_t>(w) * h * 2);
    for (auto& c : classes)
        c = static_cast<uint16_t>(next() % 3000);
    std::vector<float> table(65536);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::exp(-static_cast<float>(i) * 0.0003f);
    const int tdx[5] = {0, -1, 0, 1, 0}, tdy[5] = {-1, 0, 0, 0, 1};
    const float twN[5] = {9000.0f, 9000.0f, 24000.0f, 9000.0f, 9000.0f};
    const int tdx2[13] = {0, -1, 0, 1, -2, -1, 0, 1, 2, -1, 0, 1, 0};
    const int tdy2[13] = {-2, -1, -1, -1, 0, 0, 0, 0, 0, 1, 1, 1, 2};
    const float twN2[13] = {400, 3000, 8000, 3000, 400, 8000, 22000, 8000, 400, 3000, 8000, 3000, 400};
    auto tile = [&](const prep::Loops& form, int K, int L, bool gate, std::vector<float>& sums, bool all = false,
                    int n = 53) {
        sums.assign(4 * prep::kPatchTileRows * prep::kPatchSpan, -1.0f);
        prep::PatchTileArgs a;
        a.plane = plane.data();
        a.stride = static_cast<size_t>(w) * 4;
        a.width = w;
        a.K = K;
        a.L = L;
        a.taps = K == 1 ? 5 : 13;
        a.tdx = K == 1 ? tdx : tdx2;
        a.tdy = K == 1 ? tdy : tdy2;
        a.twN = K == 1 ? twN : twN2;
        a.table = table.data();
        a.classes = gate ? classes.data() : nullptr;
        a.thr = 1500;
        a.allCandidates = all;
        a.W = sums.data();
        a.C0 = a.W + prep::kPatchTileRows * prep::kPatchSpan;
        a.C1 = a.C0 + prep::kPatchTileRows * prep::kPatchSpan;
        a.C2 = a.C1 + prep::kPatchTileRows * prep::kPatchSpan;
        a.x0 = K + L + 3;
        a.n = n;
        a.y0 = K + L + 1;
        a.rows = 13;
        form.patchTile(a);
    };
    // The nearest window reuses each pair of mirrored candidates' weights: the same
    // sums as forming every candidate on its own, full and partial spans.
    std::vector<const prep::Loops*> all = vectorForms();
    all.push_back(&base);
    for (const prep::Loops* form : all)
        for (int K : {1, 2})
            for (int n : {53, prep::kPatchSpan}) {
                std::vector<float> want, got;
                tile(*form, K, 1, false, want, true, n);
                tile(*form, K, 1, false, got, false, n);
                EXPECT_EQ(got, want) << "K " << K << " n " << n;
            }
    for (const prep::Loops* form : vectorForms()) {
        for (auto [K, L, gate] : {std::tuple{1, 1, false}, std::tuple{2, 3, true}, std::tuple{2, 12, false}}) {
            std::vector<float> want, got;
            tile(base, K, L, gate, want);
            tile(*form, K, L, gate, got);
            EXPECT_EQ(got, want) << "K " << K << " L " << L;
        }
        std::vector<uint16_t> o1(300, 0), o2(300, 0), m(300), c(300);
        for (size_t i = 0; i < 300; ++i)
            m[i] = static_cast<uint16_t>(next()), c[i] = static_cast<uint16_t>(next());
        for (float share : {0.0f, 0.37f, 1.0f}) {
            base.medianMix(o1.data(), m.data(), c.data(), 300, share, 1.0f - share);
            form->medianMix(o2.data(), m.data(), c.data(), 300, share, 1.0f - share);
            EXPECT_EQ(o1, o2) << share;
        }
        // The finish of a span, values pushed past 0 and 1 by the sharpen included.
        std::vector<float> in(10 * prep::kPatchSpan);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<float>(next() % 65536) / 65535.0f;
        float* v = in.data();
        float* W = v + prep::kPatchSpan;
        for (int i = 0; i < prep::kPatchSpan; ++i)
            W[i] = 1.0f + 20.0f * W[i];
        const float* f = in.data();
        for (bool sharpen : {false, true}) {
            std::vector<uint16_t> s1(3 * prep::kPatchSpan, 1), s2(3 * prep::kPatchSpan, 2);
            const int n = prep::kPatchSpan - 3;
            base.finishSpan(s1.data(), n, sharpen, v, W, f + 128, f + 192, f + 256, f + 320, f + 384, f + 448);
            form->finishSpan(s2.data(), n, sharpen, v, W, f + 128, f + 192, f + 256, f + 320, f + 384, f + 448);
            s1.resize(3 * n), s2.resize(3 * n);
            EXPECT_EQ(s1, s2) << sharpen;
        }
        // Plane rows from 16-bit pixels.
        std::vector<uint16_t> px(3 * 77);
        for (auto& x : px)
            x = static_cast<uint16_t>(next());
        std::vector<float> r1(4 * 77), r2(4 * 77);
        base.planeRow(px.data(), 77, &r1[0], &r1[77], &r1[154], &r1[231], 1.0f / 65535.0f, 0.2126f, 0.7152f, 0.0722f);
        form->planeRow(px.data(), 77, &r2[0], &r2[77], &r2[154], &r2[231], 1.0f / 65535.0f, 0.2126f, 0.7152f, 0.0722f);
        EXPECT_EQ(r1, r2);
    }
}
