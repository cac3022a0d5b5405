// Alignment of a real photograph (data/chelsea.png, see data/README.md) moved by
// known amounts.

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/mp_align.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/operators/hdr/align_test_util.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace align_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The data folder beside this file: from TK_TEST_DATA when the harness sets it, else
// from this file's own path, which the compiler gives absolute or relative to the build
// folder (an ancestor of the test's working folder).
std::string dataPath(const char* name)
{
    namespace fs = std::filesystem;
    if (const char* root = std::getenv("TK_TEST_DATA")) {
        const fs::path p = fs::path(root) / "hdr" / "data" / name;
        if (fs::exists(p))
            return p.string();
    }
    const fs::path here = fs::path(__FILE__).parent_path() / "data" / name;
    if (here.is_absolute())
        return here.string();
    for (fs::path dir = fs::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / here))
            return (dir / here).string();
        if (dir == dir.parent_path())
            break;
    }
    return here.string();
}

// Loads an 8-bit picture as RGB48 (value * 257), rows top-down.
Picture loadPhoto(const std::string& path)
{
    Picture p;
    FIBITMAP* loaded = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
    if (!loaded)
        return p;
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    p.w = static_cast<int>(FreeImage_GetWidth(rgb));
    p.h = static_cast<int>(FreeImage_GetHeight(rgb));
    p.px.resize(p.pixels() * 3);
    for (int y = 0; y < p.h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, p.h - 1 - y);
        for (int x = 0; x < p.w; ++x) {
            uint16_t* d = p.px.data() + (static_cast<size_t>(y) * p.w + x) * 3;
            d[0] = static_cast<uint16_t>(row[3 * x + FI_RGBA_RED] * 257);
            d[1] = static_cast<uint16_t>(row[3 * x + FI_RGBA_GREEN] * 257);
            d[2] = static_cast<uint16_t>(row[3 * x + FI_RGBA_BLUE] * 257);
        }
    }
    FreeImage_Unload(rgb);
    return p;
}

// Bilinear read in double precision with clamped edges (fixture making only).
void readBilinear(const Picture& p, double x, double y, uint16_t* out)
{
    x = std::clamp(x, 0.0, p.w - 1.0);
    y = std::clamp(y, 0.0, p.h - 1.0);
    const int ix = std::min(static_cast<int>(x), p.w - 2), iy = std::min(static_cast<int>(y), p.h - 2);
    const double fx = x - ix, fy = y - iy;
    for (int c = 0; c < 3; ++c) {
        auto v = [&](int xx, int yy) { return static_cast<double>(p.px[(static_cast<size_t>(yy) * p.w + xx) * 3 + c]); };
        const double top = v(ix, iy) * (1 - fx) + v(ix + 1, iy) * fx;
        const double bottom = v(ix, iy + 1) * (1 - fx) + v(ix + 1, iy + 1) * fx;
        out[c] = static_cast<uint16_t>(std::lround(top * (1 - fy) + bottom * fy));
    }
}

// The photograph with its content turned by `degrees` about the centre and then moved
// by (dx, dy) pixels.
Picture moved(const Picture& photo, double degrees, double dx, double dy)
{
    Picture p{photo.w, photo.h, std::vector<uint16_t>(photo.px.size())};
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    const double cx = photo.w * 0.5, cy = photo.h * 0.5;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const double ux = x - dx - cx, uy = y - dy - cy;
            readBilinear(photo, cx + ux * c + uy * s, cy - ux * s + uy * c,
                         p.px.data() + (static_cast<size_t>(y) * p.w + x) * 3);
        }
    return p;
}

class AlignPhoto : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_UI_SetAlignQuality(1);
        photo = loadPhoto(dataPath("chelsea.png"));
        ASSERT_EQ(photo.w, 451) << dataPath("chelsea.png");
        ASSERT_EQ(photo.h, 300);
        ref = reference(photo);
        // A copy of the photograph moved by one pixel: the yardstick of "aligned to
        // within about a pixel".
        pixel = meanDifference(moved(photo, 0, 1, 0), photo, 40, 40, photo.w - 40, photo.h - 40);
    }
    double interiorDifference(const Picture& p) const
    {
        return meanDifference(p, photo, 40, 40, photo.w - 40, photo.h - 40);
    }

    Picture photo;
    std::vector<uint8_t> ref;
    double pixel = 0;
};

} // namespace

TEST_F(AlignPhoto, ShiftIsFoundExactly)
{
    // Integer moves without resampling: the aligned picture is the photograph again
    // wherever the shift has a source.
    const int shifts[][2] = {{-5, 4}, {9, -7}};
    for (const auto& s : shifts) {
        Picture p = moved(photo, 0, s[0], s[1]);
        float before, after;
        int crop[4];
        ASSERT_EQ(MP_AlignScroll(nullptr, photo.data(), p.data(), p.w, p.h, 0, 1.0f, &before, &after, &crop[0],
                                 &crop[1], &crop[2], &crop[3], ref.data()),
                  MP_SUCCESS);
        EXPECT_EQ(crop[0], -s[0]);
        EXPECT_EQ(crop[1], -s[1]);
        EXPECT_EQ(crop[2], p.w - s[0]);
        EXPECT_EQ(crop[3], p.h - s[1]);
        EXPECT_EQ(meanDifference(p, photo, std::abs(s[0]) * 2, std::abs(s[1]) * 2, p.w - std::abs(s[0]) * 2,
                                 p.h - std::abs(s[1]) * 2),
                  0.0);
    }
}

TEST_F(AlignPhoto, RotationIsTurnedBack)
{
    for (double degrees : {0.8, -1.25}) {
        Picture p = moved(photo, degrees, 0, 0);
        const double differenceBefore = interiorDifference(p);
        float before, after;
        int crop[4] = {0, 0, p.w, p.h};
        ASSERT_EQ(MP_AlignRotate(1, nullptr, photo.data(), p.data(), p.w, p.h, 1, 0, 0.1f, 0, &before, &after, &crop[0],
                                 &crop[1], &crop[2], &crop[3], ref.data()),
                  MP_SUCCESS)
            << degrees;
        EXPECT_GT(after, before);
        EXPECT_LT(interiorDifference(p), differenceBefore * 0.6) << degrees;
        EXPECT_LT(interiorDifference(p), pixel) << degrees;
        EXPECT_GT(crop[0], 0);
        EXPECT_LT(crop[2], p.w);
    }
}

TEST_F(AlignPhoto, RotationAndShiftAreUndoneInTheRunOrder)
{
    // Two passes of the alignment run's order, rotation first, then translation: the
    // first rotation search has to work around the shift, the second finds the angle.
    Picture p = moved(photo, 1.25, 6, -4);
    const double differenceBefore = interiorDifference(p);
    for (int pass = 1; pass <= 2; ++pass) {
        float before, after;
        int crop[4];
        const MP_Result rotation = MP_AlignRotate(pass, nullptr, photo.data(), p.data(), p.w, p.h, 1, 0, 0.1f, 0,
                                                  &before, &after, &crop[0], &crop[1], &crop[2], &crop[3], ref.data());
        const MP_Result shift = MP_AlignScroll(nullptr, photo.data(), p.data(), p.w, p.h, 0, 1.0f, &before, &after,
                                               &crop[0], &crop[1], &crop[2], &crop[3], ref.data());
        EXPECT_EQ(rotation, MP_SUCCESS) << pass;
        EXPECT_TRUE(shift == MP_SUCCESS || shift == MP_NOIMPROVEMENT) << pass << ": " << shift;
    }
    EXPECT_LT(interiorDifference(p), differenceBefore * 0.3);
    EXPECT_LT(interiorDifference(p), pixel);
}
