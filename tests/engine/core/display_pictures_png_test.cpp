// Draws every display picture once from synthetic inputs and writes it as a PNG file
// into "display_pictures" under the working folder, so a person can look at them.

#include "engine/core/mp_display.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine_fixture.h"

#include <FreeImage.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The path is worked out once, on the first call, and kept in a function-local static, so a later
// change of working folder does not split the output. create_directories accepts a folder that
// already exists. If it throws, the static stays uninitialised and the next call tries again.
const std::filesystem::path& outputFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::current_path() / "display_pictures";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// Saves W x H pixels (stride in pixels) as an RGB PNG.
bool savePng(const std::string& name, const ARGB32* pixels, int W, int H, int stride)
{
    // 24 bits per pixel leave no room for alpha, so the PNG shows only colour: a pixel still at 0
    // comes out black, not transparent.
    FIBITMAP* b = FreeImage_Allocate(W, H, 24);
    if (!b)
        return false;
    for (int y = 0; y < H; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, H - 1 - y);
        for (int x = 0; x < W; ++x) {
            const ARGB32 p = pixels[size_t(y) * stride + x];
            // The FI_RGBA_ constants give the byte offset of each channel, which depends on the
            // platform's byte order. The BYTE casts keep the low 8 bits after the shift and so
            // drop the higher channels.
            row[x * 3 + FI_RGBA_RED] = BYTE(p >> 16);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(p >> 8);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(p);
        }
    }
    const std::string path = (outputFolder() / (name + ".png")).string();
    // The result is stored instead of returned at once, so that the bitmap is released whether or
    // not the save succeeds.
    const bool ok = FreeImage_Save(FIF_PNG, b, path.c_str(), 0) != 0;
    FreeImage_Unload(b);
    return ok;
}

// A photograph-like scene: sky, sun, hills and a striped house.
std::vector<uint16_t> scene(int w, int h)
{
    std::vector<uint16_t> p(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / w, fy = float(y) / h;
            float r = 0.35f + 0.3f * fy, g = 0.55f + 0.25f * fy, b = 0.95f - 0.2f * fy;
            // The ridge stays between 0.47 and 0.73 of the height. fy grows downwards, so a pixel
            // with fy above this value lies below the ridge.
            const float hill = 0.6f + 0.08f * std::sin(fx * 9.0f) + 0.05f * std::sin(fx * 23.0f);
            if (fy > hill)
                r = 0.15f + 0.2f * fx, g = 0.45f - 0.2f * (fy - hill), b = 0.1f;
            const float dx = fx - 0.75f, dy = fy - 0.22f;
            // The distance is measured in fractions of width and height, so the radius of about
            // 0.077 gives an ellipse in a picture that is not square: about 37 pixels across and
            // 25 down at 480 x 320.
            if (dx * dx + dy * dy < 0.006f)
                r = 1.0f, g = 0.93f, b = 0.6f;
            // Tested last, so the house covers both hills and sky. Its stripes are 1/60 of the
            // height, a little over 5 rows at h = 320.
            if (fx > 0.2f && fx < 0.42f && fy > 0.45f && fy < 0.8f) {
                const bool stripe = int(fy * 60) % 2 == 0;
                r = stripe ? 0.8f : 0.6f, g = 0.2f, b = 0.15f;
            }
            uint16_t* q = &p[(size_t(y) * w + x) * 3];
            // 1.0 maps to 65535, the top of the range; anything larger would not fit in 16 bits,
            // hence the clamp before the cast.
            q[0] = uint16_t(std::min(1.0f, r) * 65535.0f);
            q[1] = uint16_t(std::min(1.0f, std::max(0.0f, g)) * 65535.0f);
            q[2] = uint16_t(std::min(1.0f, b) * 65535.0f);
        }
    return p;
}

// An equirectangular test sphere: a grid every 30 degrees, warm in the north, cool in the south.
std::vector<uint16_t> sphere(int sw, int sh)
{
    std::vector<uint16_t> p(size_t(sw) * sh * 3);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const float lon = float(x) / sw * 360.0f, lat = 90.0f - float(y) / sh * 180.0f;
            // Adding 90 keeps the argument of fmod from going negative, as its result takes the
            // sign of the dividend: latitude -45 would give -15, pass the test and fill the south
            // with line colour. Shifted, it gives 15 and draws no line. At 1440 columns a step is
            // 0.25 degrees, so a meridian is 4 pixels wide.
            const bool line = std::fmod(lon, 30.0f) < 0.8f || std::fmod(lat + 90.0f, 30.0f) < 0.8f;
            float r = 0.5f + 0.4f * lat / 90.0f, g = 0.5f + 0.3f * std::sin(lon * 0.0174533f), b = 0.5f - 0.4f * lat / 90.0f;
            if (line)
                r = g = b = 0.95f;
            // Comes after the grid so that red replaces the meridian at longitude 0. The strip is
            // 14 columns wide at sw = 1440 and vanishes below sw = 100.
            if (x < sw / 100)
                r = 1, g = b = 0; // the seam column
            uint16_t* q = &p[(size_t(y) * sw + x) * 3];
            q[0] = uint16_t(r * 65535.0f), q[1] = uint16_t(g * 65535.0f), q[2] = uint16_t(b * 65535.0f);
        }
    return p;
}

// Returns a scaled copy and leaves p as it was. f must lie in 0..1 for the product to fit in 16
// bits; fractions are cut off, so 65535 at 0.7 gives 45874.
std::vector<uint16_t> darker(const std::vector<uint16_t>& p, float f)
{
    std::vector<uint16_t> q(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        q[i] = uint16_t(p[i] * f);
    return q;
}

} // namespace

// The only check is that each file could be written; how the pictures look is left to the viewer.
// EXPECT rather than ASSERT lets the remaining pictures be drawn after a failed save.
TEST(DisplayPicturesPng, EveryPictureIsWritten)
{
    const int w = 480, h = 320;
    auto photo = scene(w, h);
    auto after = darker(photo, 0.7f);
    std::vector<ARGB32> d;
    // Reads d by reference at the time of the call, so each picture must be saved before the next
    // one is drawn. W also serves as the stride, so rows must be packed without gaps.
    auto save = [&](const std::string& name, int W, int H) { EXPECT_TRUE(savePng(name, d.data(), W, H, W)) << name; };

    // Compare, crop, shadow and geometry.
    d.assign(400 * 300, 0);
    MP_UI_calcCompareView(400, 300, d.data(), w, h, photo.data(), after.data(), 1, 0, 0.3f, 0.1f, 0.6f, 0.9f, 0, 0.2f,
                          0.6f, 2, 0);
    save("compare_view_zone", 400, 300);
    // d is not cleared in between, so a pixel this call left alone would still show the previous
    // picture.
    MP_UI_calcCompareView(400, 300, d.data(), w, h, photo.data(), after.data(), 0, 0, 0.5f, 0.5f, 0.9f, 0.5f, 1, 0.5f,
                          0.9f, 1, 1);
    save("compare_view_rows", 400, 300);
    d.assign(300 * 12, 0);
    MP_UI_calcLuminanceLabel(300, 12, d.data(), 0.2f, 0.6f, 2, 0);
    save("luminance_label", 300, 12);
    d.assign(400 * 400, 0);
    MP_UI_calcCropOverlay(400, 400, d.data(), w, h, photo.data(), 0.1f, 0.2f, 0.8f, 0.9f, nullptr, nullptr, nullptr,
                          nullptr);
    save("crop_overlay", 400, 400);
    {
        // A copy, because the letter and its shadow are drawn into the picture itself and photo is
        // needed again further down.
        auto pic = photo;
        const int cl = 40, ct = 40, cr = 440, cb = 300, mw = cr - cl, mh = cb - ct;
        // The mask covers only the crop area, 400 x 260, and has its own row length mw, while pic
        // keeps the full width w.
        std::vector<uint16_t> mask(size_t(mw) * mh * 3, 0);
        for (int y = 200; y < 230; ++y) // a block letter "T"
            for (int x = 150; x < 250; ++x)
                if (y < 206 || (x >= 195 && x < 205))
                    for (int c = 0; c < 3; ++c)
                        mask[(size_t(y) * mw + x) * 3 + c] = 0xFFFF;
        // Adding cl and ct turns mask positions into picture positions: mask (150, 200) is picture
        // (190, 240). One channel is enough for the test since all three were set alike.
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw; ++x)
                if (mask[(size_t(y) * mw + x) * 3])
                    for (int c = 0; c < 3; ++c)
                        pic[(size_t(y + ct) * w + x + cl) * 3 + c] = 0xFFFF;
        MP_UI_calcPreviewCrop(pic.data(), mask.data(), w, mw, mh, cl + 150, cl + 250, ct + 200, ct + 230, cl, cr, ct, cb);
        d.assign(size_t(w) * h, 0);
        MP_UI_ConvertRGB48ToARGB32(w, h, pic.data(), d.data());
        save("subtitle_shadow", w, h);
    }
    {
        float values[256] = {};
        const float sets[16] = {1, 0.3f, 0.4f, 0.6f, 0.5f, 1, 0.35f, 0.5f, 2, 0.1f, 0.1f, 0.3f, 0.9f, 1, 0.4f, 0.5f};
        std::copy(sets, sets + 16, values);
        d.assign(400 * 300, 0);
        MP_UI_calcGeometryView(400, 300, d.data(), w, h, photo.data(), values, 256, 0.7f);
        save("geometry_view", 400, 300);
    }

    // Histogram, wheels and option previews.
    d.assign(256 * 120, 0);
    MP_UI_calcHistogram(photo.data(), d.data(), 256, w, h, 256, 120, 1, 1, 1, 1, 0, 1);
    save("histogram", 256, 120);
    MP_UI_calcHistogram(photo.data(), d.data(), 256, w, h, 256, 120, 1, 1, 1, 1, 1, 0);
    save("histogram_cumulative", 256, 120);
    d.assign(200 * 200, 0);
    MP_UI_calcColorWheel(d.data(), 200, 200, 200);
    save("colour_wheel", 200, 200);
    MP_UI_calcLuminanceWheel(d.data(), 200, 200, 200, 0.299f, 0.587f, 0.114f);
    save("luminance_wheel", 200, 200);
    d.assign(120 * 120, 0);
    MP_UI_calcQualityPreview(d.data(), 120, 120, 120, 3.0f);
    save("quality_preview", 120, 120);
    MP_UI_calcOptimizePreview(d.data(), 120, 120, 120, 0.5f);
    save("optimize_preview", 120, 120);
    d.assign(100 * 30, 0);
    // The last argument is the position of 6500 within 1000..16500 as a fraction, about 0.355.
    MP_UI_calcTemperatureBar(d.data(), 100, 30, 100, 1000, 16500, (6500.0f - 1000.0f) / 15500.0f);
    save("temperature_bar", 100, 30);
    d.assign(350 * 150, 0);
    MP_UI_calcStylePicker(d.data(), 350, 150, 350, 0.4f, 0.3f, 0);
    save("style_picker", 350, 150);
    MP_UI_calcStylePicker(d.data(), 350, 150, 350, 0.7f, 0.6f, 1);
    save("style_picker_bright", 350, 150);

    // Texture, sequence and radar.
    const int slot = 901;
    for (int mode = 0; mode < 4; ++mode) {
        MP_UI_AllocTexture(slot, 128, 96, 3, mode);
        // Fetched anew for each mode, since the slot has just been allocated again.
        unsigned char* t = MP_UI_GetTextureData(slot);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x) {
                unsigned char* q = t + (y * 128 + x) * 3;
                // Every fifth diagonal of 16-pixel cells is pure magenta. The other cells stay in
                // byte range: x * 2 reaches 254 and the sine runs from 28 to 228.
                const bool key = (x / 16 + y / 16) % 5 == 0;
                q[0] = key ? 255 : uint8_t(x * 2), q[1] = key ? 0 : uint8_t(128 + 100 * std::sin(x * 0.2f + y * 0.1f));
                q[2] = key ? 255 : uint8_t(y * 2);
            }
        d.assign(160 * 160, 0);
        MP_UI_calcTexturePreview(160, 160, d.data(), slot);
        save("texture_mode" + std::to_string(mode), 160, 160);
    }
    MP_UI_FreeTexture(slot);
    {
        std::vector<uint16_t> wA(size_t(w) * h), wB(size_t(w) * h);
        std::vector<int16_t> eA(size_t(w) * h, 0), eB(size_t(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // One ramp rises to the right and the other downwards, so the balance between the
                // two pictures differs across the frame.
                wA[size_t(y) * w + x] = uint16_t(65535.0f * x / w);
                wB[size_t(y) * w + x] = uint16_t(65535.0f * y / h);
            }
        for (int type = 0; type < 3; ++type) {
            d.assign(320 * 200, 0);
            MP_UI_calcSequenceFrame(w, h, photo.data(), wA.data(), eA.data(), after.data(), wB.data(), eB.data(), 320,
                                    200, d.data(), 0.3f, 0.8f, type, 1);
            save("sequence_frame_type" + std::to_string(type), 320, 200);
        }
        const auto third = darker(photo, 0.4f);
        // The list only borrows the pixel data, so all three vectors must outlive the call.
        // Brightness of 1, 0.7 and 0.4 tells the frames apart.
        const uint16_t* list[3] = {photo.data(), after.data(), third.data()};
        d.assign(600 * 60, 0);
        MP_UI_calcSequenceFrames(w, h, 600, 60, 3, list, d.data(), 1);
        save("film_strip", 600, 60);
    }
    d.assign(230 * 172, 0);
    MP_UI_calcLoupe(d.data(), 230, 172, 230, 0.3f, 0.6f, w, h, photo.data(), after.data(), 0, 1);
    save("radar", 230, 172);
    MP_UI_calcLoupe(d.data(), 230, 172, 230, 0.3f, 0.6f, w, h, photo.data(), after.data(), 1, 0);
    save("radar_difference", 230, 172);
    MP_UI_FillBackground(d.data(), 230, 172, 230);
    save("radar_empty", 230, 172);

    // Panorama and position picker.
    const int sw = 1440, sh = 720;
    auto pano = sphere(sw, sh);
    d.assign(640 * 320, 0);
    MP_UI_calcPanoramaView(0.3f, 0.2f, 1.0f, 640, 320, 640, sw, sh, pano.data(), d.data());
    save("panorama_view", 640, 320);
    // A yaw of pi / 2 brings source column 0, the red seam strip, to the middle of the window, and
    // the pitch of 1.2 tilts the view down far enough to include the bottom pole.
    MP_UI_calcPanoramaView(1.5707964f, 1.2f, 0.8f, 640, 320, 640, sw, sh, pano.data(), d.data());
    save("panorama_seam_and_pole", 640, 320);
    const float point[12] = {0.4f, 0.6f};
    const float line[12] = {0.2f, 0.3f, 0.7f, 0.6f};
    const float tri[12] = {0.2f, 0.2f, 0.8f, 0.3f, 0.5f, 0.85f};
    // Six x, y pairs with x in steps of 0.2. This mode fills all 12 values; the shorter arrays
    // above leave the rest at zero.
    const float curve[12] = {0, 0.05f, 0.2f, 0.3f, 0.4f, 0.45f, 0.6f, 0.7f, 0.8f, 0.95f, 1, 1};
    const float colour[12] = {0.3f, 0.35f, 0.9f, 0.6f, 0.1f};
    // Each call sets exactly one of pt, ln, tr, cv and co. The photo pointer is passed in any
    // case; withSource is the flag that goes with it.
    auto picker = [&](const std::string& name, const float* p, int pt, int ln, int tr, int cv, int co, int marker,
                      int scheme, bool withSource) {
        d.assign(200 * 150, 0);
        MP_UI_calcPositionPicker(w, h, photo.data(), 200, 150, d.data(), p, 0x2E00, 0x2E00, 0x2E00, 1, withSource, pt,
                                 ln, tr, cv, co, marker, scheme, 1);
        save(name, 200, 150);
    };
    for (int marker = 0; marker < 4; ++marker)
        picker("picker_point" + std::to_string(marker), point, 1, 0, 0, 0, 0, marker, 0, marker == 0);
    picker("picker_line", line, 0, 1, 0, 0, 0, 0, 0, true);
    picker("picker_triangle", tri, 0, 0, 1, 0, 0, 0, 0, true);
    picker("picker_curve", curve, 0, 0, 0, 1, 0, 0, 1, true);
    picker("picker_colour", colour, 0, 0, 0, 0, 1, 0, 0, false);
}
