/*
 * Drives the engine's settings through their setters and getters and reads its lookup tables
 * directly as globals. Settings and tables are process-wide state, so a value left by one test is
 * visible to the next. The clamp and luminance tests therefore end with an init call that puts
 * values back, the calculation-mode test saves and restores two memory sizes, and the zoom test
 * ends on table type 1. Table tests compare sampled entries with the formula that should have
 * produced them.
 */
#include "engine/core/mp_engine.h"
#include "engine_fixture.h"

#include <cmath>
#include <functional>

namespace {

TEST(EngineSettings, InitClampsThreadCountAndSetsAfterInitValues)
{
    // Counts below 1 are raised to 1 (0 and -4 both read back as 1), while 8 is kept as given.
    MP_UI_Init("./textures/", 0);
    EXPECT_EQ(MP_UI_GetIdealThreadCount(), 1);
    MP_UI_Init("./textures/", -4);
    EXPECT_EQ(MP_UI_GetIdealThreadCount(), 1);
    MP_UI_Init("/tmp/tex/", 8);
    EXPECT_EQ(MP_UI_GetIdealThreadCount(), 8);
    EXPECT_STREQ(MP_UI_GetTexturesPath(), "/tmp/tex/");

    EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), 1.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetKernelExponent(), 4.0f);
    EXPECT_EQ(MP_UI_GetLoopstep(), 1);
    EXPECT_FLOAT_EQ(MP_UI_GetLatitudeExponent(), 1.7f);
    EXPECT_FLOAT_EQ(MP_UI_GetUnitKernelMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(MP_UI_GetSampleRate(), 0.65f);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 2.2f);
    float r, g, b;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    // Green carries the extra 0.0001 so that the three weights sum to 1; luminance preset 1,
    // tested below, uses 0.3333 for all three and sums to 0.9999.
    EXPECT_FLOAT_EQ(r, 0.3333f);
    EXPECT_FLOAT_EQ(g, 0.3334f);
    EXPECT_FLOAT_EQ(b, 0.3333f);
    EXPECT_EQ(MP_UI_GetLogOutput(), 1);
    EXPECT_EQ(MP_UI_GetDeGhostAuto(), 1);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 1);
    EXPECT_EQ(MP_UI_GetStencilActive(), 1);
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 1);
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x2E2E2E);
    EXPECT_EQ(MP_UI_GetPictureSizeDivisor(), 1);
    EXPECT_EQ(MP_UI_GetMaxPixelPerKernelPack(), 8192);
    EXPECT_EQ(g_AlignDetailSwitch, 1);
    EXPECT_EQ(g_AlignPasses, 5); // quality 1
}

// One table row: `in` goes through `set`, then `get` must return `stored`. Rows without clamping
// have both values equal.
struct FloatClamp {
    const char* name;
    std::function<void(float)> set;
    std::function<float()> get;
    float in;
    float stored;
};

TEST(EngineSettings, FloatSetterClamps)
{
    // Low and high rows pin the ends of a range: gamma 0.0 is stored as 0.01 and 12.0 as 9.99, so
    // 0 can't get through. The kernel exponent has no limit, and 999 comes back unchanged.
    const FloatClamp cases[] = {
        {"preview size low", MP_UI_SetPreviewSize, MP_UI_GetPreviewSize, 0.05f, 0.1f},
        {"preview size", MP_UI_SetPreviewSize, MP_UI_GetPreviewSize, 3.5f, 3.5f},
        {"scaling high", MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, 1.5f, 1.0f},
        {"scaling low", MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, -0.2f, 0.0f},
        {"scaling", MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, 0.25f, 0.25f},
        {"gamma low", MP_UI_SetGamma, MP_UI_GetGamma, 0.0f, 0.01f},
        {"gamma high", MP_UI_SetGamma, MP_UI_GetGamma, 12.0f, 9.99f},
        {"response points high", MP_UI_SetResponseCurvePoints, MP_UI_GetResponseCurvePoints, 40.0f, 31.0f},
        {"response points low", MP_UI_SetResponseCurvePoints, MP_UI_GetResponseCurvePoints, -1.0f, 0.0f},
        {"kernel exponent unclamped", MP_UI_SetKernelExponent, MP_UI_GetKernelExponent, 999.0f, 999.0f},
    };
    for (const auto& c : cases) {
        c.set(c.in);
        EXPECT_FLOAT_EQ(c.get(), c.stored) << c.name;
    }
    // The rows leave extreme values behind, such as a kernel exponent of 999; init returns it to
    // the 4.0 that the first test expects.
    MP_UI_Init("./textures/", 8);
}

struct IntClamp {
    const char* name;
    std::function<void(int)> set;
    std::function<int()> get;
    int in;
    int stored;
};

TEST(EngineSettings, IntSetterClamps)
{
    // Compression is held to 0..5, so 7 becomes 5 and -1 becomes 0. The per-pixel flags must come
    // back bit for bit, so a clamp on that setter would break this row.
    const IntClamp cases[] = {
        {"compression high", MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, 7, 5},
        {"compression low", MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, -1, 0},
        {"compression", MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, 3, 3},
        {"tm3d negative", MP_UI_SetTM3d, MP_UI_GetTM3d, -3, 0},
        {"tm3d", MP_UI_SetTM3d, MP_UI_GetTM3d, 12, 12},
        {"panorama", MP_UI_SetPanoramaMode, MP_UI_GetPanoramaMode, 1, 1},
        {"per pixel flags", MP_UI_SetLuminancePerPixel, MP_UI_GetLuminancePerPixel, 4641, 4641},
        {"multiple mode", MP_UI_SetTonemappingMultipleMode, MP_UI_GetTonemappingMultipleMode, 2, 2},
    };
    for (const auto& c : cases) {
        c.set(c.in);
        EXPECT_EQ(c.get(), c.stored) << c.name;
    }
    MP_UI_Init("./textures/", 8);
}

TEST(EngineSettings, CalcModeFallsBackToModesThatWereSetUp)
{
    // The test overwrites both sizes to make modes 2 and 3 look set up or not, so the previous
    // values are kept for the end.
    const double saved2 = MP_UI_GetMaxMemAllocSize(2), saved3 = MP_UI_GetMaxMemAllocSize(3);
    // A size of 0 marks a mode as not set up. With 2 and 3 both at 0, every request below ends in
    // mode 1, including the out-of-range 0 and 4.
    MP_UI_SetMaxMemAllocSize(2, 0);
    MP_UI_SetMaxMemAllocSize(3, 0);
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);
    MP_UI_SetCalcMode(2);
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);
    MP_UI_SetCalcMode(0);
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);
    MP_UI_SetCalcMode(4);
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);

    // Only mode 2 is usable now, so a request for 3 steps down to 2 rather than straight to 1.
    MP_UI_SetMaxMemAllocSize(2, 1e9);
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), 2);
    MP_UI_SetMaxMemAllocSize(3, 2e9);
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), 3);
    // A negative request made while mode 3 is current reads back as 3, not as 1.
    MP_UI_SetCalcMode(-1);
    EXPECT_EQ(MP_UI_GetCalcMode(), 3);
    MP_UI_SetCalcMode(1);
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);

    MP_UI_SetMaxMemAllocSize(1, 1073741824.0);
    // The expected value is 1073741824 / 12 / 1000000 = 89.478485.
    EXPECT_NEAR(MP_UI_GetMaxPictureSize(1), 89.478485, 1e-5);
    MP_UI_SetMaxMemAllocSize(2, saved2);
    MP_UI_SetMaxMemAllocSize(3, saved3);
}

TEST(EngineSettings, LuminanceWeightsAndPresets)
{
    float r, g, b;
    // Weights are divided by their sum: 1, 1, 2 add up to 4 and become 0.25, 0.25, 0.5.
    MP_UI_SetLuminanceWeights(1, 1, 2);
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.25f);
    EXPECT_FLOAT_EQ(g, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // A zero sum can't be divided by; the weights must come back as plain zeros, not NaN.
    MP_UI_SetLuminanceWeights(0, 0, 0);
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 0.0f);
    MP_UI_GetLuminanceWeights(nullptr, &g, nullptr); // null outputs are skipped

    struct Preset {
        int type;
        float r, g, b;
    };
    const Preset presets[] = {{1, 0.3333f, 0.3333f, 0.3333f}, {2, 0.2125f, 0.7154f, 0.0721f}, {3, 0.299f, 0.587f, 0.114f}};
    for (const auto& p : presets) {
        MP_UI_GetLuminancePreset(p.type, &r, &g, &b);
        EXPECT_FLOAT_EQ(r, p.r);
        EXPECT_FLOAT_EQ(g, p.g);
        EXPECT_FLOAT_EQ(b, p.b);
    }
    // The -7 marks show that an unknown preset type leaves the outputs untouched.
    r = g = b = -7.0f;
    MP_UI_GetLuminancePreset(4, &r, &g, &b);
    EXPECT_EQ(r, -7.0f);
    EXPECT_EQ(g, -7.0f);
    EXPECT_EQ(b, -7.0f);
    MP_UI_Init("./textures/", 8);
}

TEST(EngineSettings, EdgeProtectAndColours)
{
    // The exponent drops from 1.0 at strength 0 to 0.3 at strength 1.
    MP_UI_SetTMEdgeProtect(1.0f);
    EXPECT_NEAR(MP_UI_GetTMEdgeProtectExp(), 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 1.0f);
    MP_UI_SetTMEdgeProtect(0.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectExp(), 1.0f);

    // Shades scale each channel and drop the fraction. For 0x8F = 143, shade 0 halves it to 71
    // (0x47), shade 2 takes 1.5 times, 214 (0xD6), and shade 3 triples it to 429, which is capped
    // at 255.
    MP_UI_SetLineColor(0x8F8F8F);
    EXPECT_EQ(MP_UI_GetLineColorShade(3), 0xFFFFFF);
    EXPECT_EQ(MP_UI_GetLineColorShade(0), 0x474747);
    EXPECT_EQ(MP_UI_GetLineColorShade(2), 0xD6D6D6);
    EXPECT_EQ(MP_UI_GetLineColorShade(1), 0x8F8F8F);
    // Small channels show the tripling without the cap: 0x10, 0x20, 0x30 become 0x30, 0x60, 0x90.
    MP_UI_SetLineColor(0x102030);
    EXPECT_EQ(MP_UI_GetLineColorShade(3), 0x306090);

    MP_UI_SetBackgroundColor(0x2E2E2E);
    EXPECT_EQ(MP_UI_GetMixedButtonColor(), 0xC06A29);
}

TEST(EngineTables, ExpLog2AndClampTables)
{
    // Entry i holds exp(-i / 65535), so the table runs from 1 down to 1/e.
    EXPECT_FLOAT_EQ(g_ExpTable[0], 1.0f);
    EXPECT_NEAR(g_ExpTable[65535], std::exp(-1.0), 1e-7);
    EXPECT_NEAR(g_ExpTable[32768], std::exp(-32768.0 / 65535.0), 1e-7);
    // Entry i holds log2(1 + i / 65535), except that entry 0 is 0.001 instead of 0.
    EXPECT_FLOAT_EQ(g_Log2Table[0], 0.001f);
    EXPECT_FLOAT_EQ(g_Log2Table[65535], 1.0f);
    EXPECT_NEAR(g_Log2Table[32768], std::log2(1.0 + 32768.0 / 65535.0), 1e-6);
    // This table takes negative indices, from -65536 up to 65535. The limits are symmetric: low
    // values stop at -32767, not -32768.
    EXPECT_EQ(g_ShortClampTable[-40000], -32767);
    EXPECT_EQ(g_ShortClampTable[-65536], -32767);
    EXPECT_EQ(g_ShortClampTable[65535], 32767);
    EXPECT_EQ(g_ShortClampTable[-1234], -1234);
    EXPECT_EQ(g_ShortClampTable[32767], 32767);
}

TEST(EngineTables, ZoomTableTypes)
{
    // Type 1 is linear: entry 32768 is 32768 * 16384 / 65535 = 8192.1, cut to 8192.
    MP_UI_CalcZoomTable(1);
    EXPECT_EQ(g_ZoomTable[0], 0);
    EXPECT_EQ(g_ZoomTable[65535], 16384);
    EXPECT_EQ(g_ZoomTable[32768], 8192);
    // Types outside 1..6 must fill the table with zeros, not leave the previous curve in it.
    for (int type : {0, 7, -3}) {
        MP_UI_CalcZoomTable(type);
        for (int k = 0; k < 65536; k += 97)
            ASSERT_EQ(g_ZoomTable[k], 0) << type;
    }
    // Steeper types stay monotone, symmetric around the middle, and end at 0 and 1.
    for (int type = 2; type <= 6; ++type) {
        MP_UI_CalcZoomTable(type);
        EXPECT_EQ(g_ZoomTable[0], 0) << type;
        EXPECT_EQ(g_ZoomTable[65535], 16384) << type;
        for (int k = 1; k < 65536; ++k)
            ASSERT_GE(g_ZoomTable[k], g_ZoomTable[k - 1]) << type;
        EXPECT_GT(g_ZoomTable[34000], 16384 * 34000 / 65535) << type; // steeper than linear past the middle
    }
    MP_UI_CalcZoomTable(2);
    // Past the middle, type 2 follows a square root: position 0.75 maps to about 0.8535, giving
    // 13984, where the linear table would give 12287.
    EXPECT_EQ(g_ZoomTable[49151], static_cast<int>((1.0 + std::sqrt(2.0 * (49151.0 / 65535.0 - 0.5))) / 2.0 * 16384.0));
    MP_UI_CalcZoomTable(1);
}

TEST(EngineTables, WheelColourAndWheelPicture)
{
    float r, g, b;
    // Coordinates run 0..1 with the centre at 0.5. Going outwards, saturation rises from 0 to 1
    // and value falls from 1 to 0 at radius 0.5, so the centre is white and the rim black.
    MP_UI_GetWheelColor(0.5f, 0.5f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    MP_UI_GetWheelColor(0.5f, 0.0f, &r, &g, &b);
    EXPECT_NEAR(r, 0.0f, 1e-6);
    EXPECT_NEAR(g, 0.0f, 1e-6);
    EXPECT_NEAR(b, 0.0f, 1e-6);
    MP_UI_GetWheelColor(0.5f, 0.25f, &r, &g, &b); // red at half saturation and value
    EXPECT_NEAR(r, 0.5f, 1e-6);
    EXPECT_NEAR(g, 0.25f, 1e-6);
    EXPECT_NEAR(b, 0.25f, 1e-6);
    MP_UI_GetWheelColor(0.0f, 0.0f, &r, &g, &b); // outside the circle
    EXPECT_EQ(r + g + b, 0.0f);
    MP_UI_GetWheelColor(0.75f, 0.5f, &r, &g, &b); // right: hue 180 - 90... yellow-green side
    EXPECT_GT(g, b);
    MP_UI_GetWheelColor(0.5f, 0.75f, &r, &g, &b); // bottom: cyan
    EXPECT_NEAR(r, 0.25f, 1e-5);
    EXPECT_NEAR(g, 0.5f, 1e-5);
    EXPECT_NEAR(b, 0.5f, 1e-5);

    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 80; x += 5) {
            MP_UI_GetWheelColor(x / 80.0f, y / 80.0f, &r, &g, &b);
            // The picture is 80 pixels wide with three 16-bit channels per pixel, stored row by
            // row. Channels are cut, not rounded, so the test must convert the same way.
            const uint16_t* px = g_ColourWheelPicture + (y * 80 + x) * 3;
            ASSERT_EQ(px[0], static_cast<uint16_t>(r * 65535.0f));
            ASSERT_EQ(px[1], static_cast<uint16_t>(g * 65535.0f));
            ASSERT_EQ(px[2], static_cast<uint16_t>(b * 65535.0f));
        }
    // Pixel (40, 40) samples 40 / 80 = 0.5 on both axes, exactly the white centre.
    const uint16_t* centre = g_ColourWheelPicture + (40 * 80 + 40) * 3;
    EXPECT_EQ(centre[0], 65535);
}

} // namespace
