#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_spline.h"
#include "engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr ARGB32 kSentinel = 0x12345678u;

ARGB32 rgb(int r, int g, int b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
ARGB32 grey(int v) { return rgb(v, v, v); }

// A panorama that carries its own coordinates: column = red byte * 256 + blue byte,
// row = green byte.
std::vector<uint16_t> coordinatePanorama(int sw, int sh)
{
    std::vector<uint16_t> p(size_t(sw) * sh * 3);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            uint16_t* q = &p[(size_t(y) * sw + x) * 3];
            q[0] = uint16_t((x >> 8) * 256 + 128), q[1] = uint16_t(y * 256 + 128), q[2] = uint16_t((x & 255) * 256 + 128);
        }
    return p;
}
int columnOf(ARGB32 px) { return int((px >> 16) & 0xFF) * 256 + int(px & 0xFF); }
int rowOf(ARGB32 px) { return int((px >> 8) & 0xFF); }

// Source position of window position (x, y) from the camera model, in double precision.
struct Camera {
    double c[4][3];
    int W, H, sw, sh;
    Camera(double yaw, double pitch, double zoom, int W_, int H_, int sw_, int sh_) : W(W_), H(H_), sw(sw_), sh(sh_)
    {
        auto ray = [&](double s, double t, double* D) {
            D[0] = t * std::sin(yaw) * std::sin(pitch) + s * std::cos(yaw) - 0.7 * std::sin(yaw) * std::cos(pitch);
            D[1] = -t * std::cos(pitch) - 0.7 * std::sin(pitch);
            D[2] = 0.7 * std::cos(yaw) * std::cos(pitch) + s * std::sin(yaw) - t * std::sin(pitch) * std::cos(yaw);
        };
        ray(-1 / zoom, -0.5 / zoom, c[0]);
        ray(1 / zoom, -0.5 / zoom, c[1]);
        ray(-1 / zoom, 0.5 / zoom, c[2]);
        ray(1 / zoom, 0.5 / zoom, c[3]);
    }
    void map(int x, int y, double& u, double& v) const
    {
        const double fx = double(x) / W, fy = double(y) / H;
        double D[3];
        for (int k = 0; k < 3; ++k)
            D[k] = (1 - fy) * ((1 - fx) * c[0][k] + fx * c[1][k]) + fy * ((1 - fx) * c[2][k] + fx * c[3][k]);
        const double len = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
        u = sw * (0.5 - std::atan2(D[2], D[0]) / (2 * M_PI));
        v = sh * (0.5 - std::asin(D[1] / len) / M_PI);
    }
};

struct PanoramaCheck {
    int exactPixels = 0, fastPixels = 0;
    int exactColumn = 0, exactRow = 0; // worst errors in blocks mapped pixel by pixel
    double fastError = 0;              // worst angular error in interpolated blocks, in rows
};

// Every pixel against the camera model. Blocks that the model puts clearly across the
// seam or near a pole must be mapped pixel by pixel (column within 1, counted the short
// way round the seam; at the pole rows every column is the same point; row within 1);
// the interpolated blocks elsewhere stay within a small angular error.
PanoramaCheck checkPanorama(float yaw, float pitch, float zoom, int W, int H, int sw, int sh)
{
    auto src = coordinatePanorama(sw, sh);
    std::vector<ARGB32> d(size_t(W) * H, kSentinel);
    MP_UI_calcPanoramaView(yaw, pitch, zoom, W, H, W, sw, sh, src.data(), d.data());
    const Camera cam(yaw, pitch, zoom, W, H, sw, sh);
    const int b = W < 1600 ? 16 : 32;
    PanoramaCheck r;
    for (int by = 0; by < H; by += b)
        for (int bx = 0; bx < W; bx += b) {
            double u[4], v[4];
            cam.map(bx, by, u[0], v[0]);
            cam.map(bx + b, by, u[1], v[1]);
            cam.map(bx, by + b, u[2], v[2]);
            cam.map(bx + b, by + b, u[3], v[3]);
            const double uSpan = *std::max_element(u, u + 4) - *std::min_element(u, u + 4);
            const double vMin = *std::min_element(v, v + 4), vMax = *std::max_element(v, v + 4);
            const bool exact = uSpan > sw / 2.0 + 1 || vMin < 0.05 * sh - 1 || vMax > 0.95 * sh + 1;
            const bool fast = uSpan < sw / 2.0 - 1 && vMin > 0.05 * sh + 1 && vMax < 0.95 * sh - 1;
            for (int y = by; y < std::min(by + b, H); ++y)
                for (int x = bx; x < std::min(bx + b, W); ++x) {
                    const ARGB32 px = d[size_t(y) * W + x];
                    EXPECT_EQ(px >> 24, 0xFFu) << x << "," << y;
                    if (px >> 24 != 0xFF)
                        return r;
                    double pu, pv;
                    cam.map(x, y, pu, pv);
                    const int refRow = std::min(int(std::floor(pv)), sh - 1);
                    int refCol = int(std::floor(pu)) % sw;
                    refCol = refCol < 0 ? refCol + sw : refCol;
                    int dc = std::abs(columnOf(px) - refCol);
                    dc = std::min(dc, sw - dc);
                    const int dr = std::abs(rowOf(px) - refRow);
                    if (exact) {
                        if (pv > 1.5 && pv < sh - 1.5)
                            r.exactColumn = std::max(r.exactColumn, dc);
                        r.exactRow = std::max(r.exactRow, dr);
                        ++r.exactPixels;
                    } else if (fast) {
                        // A column spans 2 pi / sw of longitude, shrinking with the latitude.
                        const double lat = (0.5 - pv / sh) * M_PI;
                        const double across = dc * (2.0 * sh / sw) * std::cos(lat);
                        r.fastError = std::max(r.fastError, std::sqrt(across * across + double(dr) * dr));
                        ++r.fastPixels;
                    }
                }
        }
    return r;
}

} // namespace

TEST(PanoramaView, CentreOfTheDefaultView)
{
    const int sw = 256, sh = 128, W = 320, H = 160;
    auto src = coordinatePanorama(sw, sh);
    std::vector<ARGB32> d(W * H, kSentinel);
    MP_UI_calcPanoramaView(0, 0, 1, W, H, W, sw, sh, src.data(), d.data());
    const ARGB32 c = d[80 * W + 160]; // u = sw / 4, v = sh / 2
    EXPECT_NEAR(columnOf(c), 64, 1);
    EXPECT_NEAR(rowOf(c), 64, 1);
}

TEST(PanoramaView, ExactAtTheSeamAndThePolesInterpolatedElsewhere)
{
    const int sw = 1024, sh = 256;
    struct View {
        float yaw, pitch, zoom;
        int W, H;
        bool seamOrPole;
        double maxFastError; // windows far from the span's 2:1 aspect interpolate coarsely
    } views[] = {
        {0.0f, 0.0f, 1.0f, 640, 320, false, 3.0},
        {1.5707964f, 0.0f, 1.0f, 640, 320, true, 3.0}, // the seam through the middle of the window
        {1.3f, 0.3f, 2.5f, 400, 300, true, 3.0},       // the seam near one side, zoomed in
        {-2.0f, 1.4f, 0.8f, 512, 384, true, 3.0},      // the bottom pole inside the window
        {0.7f, -1.5707964f, 1.0f, 480, 480, true, 3.0}, // looking straight up
        {0.2f, 1.5707964f, 1.0f, 600, 300, true, 3.0}, // straight down
        {0.2f, 1.5707964f, 1.0f, 600, 40, true, 1e9},  // lower than two block rows
        {0.5f, 0.2f, 1.0f, 1700, 850, false, 3.0},     // 32-pixel blocks
    };
    for (const auto& v : views) {
        const auto r = checkPanorama(v.yaw, v.pitch, v.zoom, v.W, v.H, sw, sh);
        EXPECT_LE(r.exactColumn, 1) << v.yaw << " " << v.pitch << " " << v.zoom;
        EXPECT_LE(r.exactRow, 1) << v.yaw << " " << v.pitch << " " << v.zoom;
        EXPECT_LE(r.fastError, v.maxFastError) << v.yaw << " " << v.pitch << " " << v.zoom;
        EXPECT_GT(r.fastPixels + r.exactPixels, v.W * v.H / 2);
        if (v.seamOrPole) {
            EXPECT_GT(r.exactPixels, 0) << v.yaw << " " << v.pitch;
        }
    }
}

TEST(PanoramaView, StraightDownReadsTheBottomRowAndTinyWindowsAreFilled)
{
    const int sw = 64, sh = 32;
    auto src = coordinatePanorama(sw, sh);
    std::vector<ARGB32> d(33 * 33, kSentinel);
    MP_UI_calcPanoramaView(0, 1.5707964f, 1, 33, 33, 33, sw, sh, src.data(), d.data());
    EXPECT_EQ(rowOf(d[16 * 33 + 16]), sh - 1); // the pole is the last row, never the first
    for (auto [W, H] : {std::pair{1, 1}, std::pair{1, 50}, std::pair{50, 1}, std::pair{17, 31}, std::pair{40, 33}}) {
        std::vector<ARGB32> t(W * H, kSentinel);
        MP_UI_calcPanoramaView(0.4f, 0.2f, 1.3f, W, H, W, sw, sh, src.data(), t.data());
        for (ARGB32 px : t)
            ASSERT_NE(px, kSentinel) << W << "x" << H;
    }
    // Stride wider than the window: the gap stays untouched. A zero zoom still draws.
    std::vector<ARGB32> s(20 * 10, kSentinel);
    MP_UI_calcPanoramaView(0, 0, 0, 15, 10, 20, sw, sh, src.data(), s.data());
    EXPECT_EQ(s[5 * 20 + 17], kSentinel);
    EXPECT_NE(s[5 * 20 + 14], kSentinel);
    MP_UI_calcPanoramaView(0, 0, 1, 15, 10, 20, sw, sh, nullptr, s.data()); // no source: nothing
}

// ---------------------------------------------------------------- position picker

TEST(PickerPrimitives, LinesMarkersAndGrid)
{
    const int W = 41, H = 41;
    std::vector<uint16_t> p(W * H * 3, 0);
    auto at = [&](int x, int y) { return &p[(size_t(y) * W + x) * 3]; };
    ASSERT_EQ(MP_UI_DrawPickerLine(p.data(), W, H, 0, 2, 4, 2, 100, 200, 300), 0);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(at(x, 2)[1], x < 4 ? 200 : 0) << x;
    ASSERT_EQ(MP_UI_DrawPickerLineBlend(p.data(), W, H, 0, 2, 2, 2, 1000, 1000, 1000, 0.25f), 0);
    EXPECT_EQ(at(0, 2)[0], int(0.25f * 1000.0f + 0.75f * 100.0f));
    ASSERT_EQ(MP_UI_DrawPickerThickLine(p.data(), W, H, 10, 10, 12, 10, 7, 7, 7), 0);
    EXPECT_EQ(at(9, 9)[0], 7);
    EXPECT_EQ(at(12, 11)[0], 7);
    EXPECT_EQ(at(13, 10)[0], 0);
    // Equal points: length 1 in no direction, one point.
    std::fill(p.begin(), p.end(), 0);
    MP_UI_DrawPickerLine(p.data(), W, H, 5, 5, 5, 5, 9, 9, 9);
    EXPECT_EQ(at(5, 5)[0], 9);
    // A marker at the corner is clamped one pixel inside and clipped.
    std::fill(p.begin(), p.end(), 0);
    ASSERT_EQ(MP_UI_DrawPickerMarker(0, 0, W, H, W, 4, p.data()), 0);
    EXPECT_EQ(at(0, 0)[0], 0xFFFF);
    EXPECT_EQ(at(1, 1)[2], 0xFFFF);
    EXPECT_EQ(at(5, 5)[0], 0x3FFF);
    EXPECT_EQ(at(5, 0)[0], 0x3FFF);
    EXPECT_EQ(at(6, 1)[0], 0);
    ASSERT_EQ(MP_UI_DrawPickerMarkerBlend(40, 40, W, H, W, 2, p.data(), 0.5f), 0); // centre (39, 39)
    EXPECT_EQ(at(39, 39)[0], (128 * 0xFFFF) >> 8);
    EXPECT_EQ(at(37, 39)[0], (128 * 0x3FFF) >> 8);
    // Grid of 4 on 41 x 41: lines at 0, 10, 20, 30, 40; dotted from the first pixel.
    std::fill(p.begin(), p.end(), 0);
    ASSERT_EQ(MP_UI_DrawPickerGrid(p.data(), W, H, W, 4), 0);
    EXPECT_EQ(at(2, 20)[0], 24575);
    EXPECT_EQ(at(3, 20)[0], 0);
    EXPECT_EQ(at(10, 20)[0], int(24575 * 0.5f + 24575.625f)); // crossing: lightened twice
    EXPECT_EQ(at(2, 0)[0], 0xBFFF);
    EXPECT_EQ(at(40, 4)[1], 0xBFFF);
    EXPECT_EQ(at(40, 5)[1], 0);
    EXPECT_EQ(MP_UI_DrawPickerGrid(p.data(), W, H, W, 0), 0); // no division by zero
    EXPECT_EQ(MP_UI_DrawPickerLine(nullptr, W, H, 0, 0, 1, 1, 0, 0, 0), MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_DrawPickerSpline(nullptr, W, H, W, nullptr, 0), MP_ZEROPOINTER);
    // Absurd coordinates stay bounded.
    EXPECT_EQ(MP_UI_DrawPickerThickLine(p.data(), W, H, -1e30f, 0, 1e30f, 0, 1, 1, 1), 0);
    EXPECT_EQ(MP_UI_DrawPickerLine(p.data(), W, H, NAN, 0, INFINITY, 0, 1, 1, 1), 0);
}

namespace {

struct Picker {
    int W = 64, H = 64;
    std::vector<ARGB32> d;
    Picker() : d(64 * 64, kSentinel) {}
    int draw(const float* p, int point, int line, int tri, int curve, int colour, int marker = 0, int scheme = 0,
             int diagonal = 0, const uint16_t* src = nullptr, int sw = 0, int sh = 0)
    {
        return MP_UI_calcPositionPicker(sw, sh, src, W, H, d.data(), p, 0x2E00, 0x2E00, 0x2E00, 1, src != nullptr,
                                        point, line, tri, curve, colour, marker, scheme, diagonal);
    }
    ARGB32 at(int x, int y) const { return d[size_t(y) * W + x]; }
};

const ARGB32 kBg = grey(0x2E);
const ARGB32 kGuide = grey(52000 >> 8);

} // namespace

TEST(PositionPicker, PointMarkers)
{
    Picker k;
    const float p[12] = {0.5f, 0.5f};
    ASSERT_EQ(k.draw(p, 1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(k.at(32, 32), 0xFFFFFFFFu);
    EXPECT_EQ(k.at(32, 39), 0xFFFFFFFFu); // cross arm
    EXPECT_EQ(k.at(36, 32), grey(0x3F));  // marker edge
    EXPECT_EQ(k.at(32, 41), kBg);
    EXPECT_EQ(k.at(5, 5), kBg);
    // Sun: black and yellow rays, no marker.
    ASSERT_EQ(k.draw(p, 1, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(k.at(40, 32), rgb(255, 255, 0));
    EXPECT_NE(k.at(32, 32), 0xFFFFFFFFu);
    int black = 0;
    for (ARGB32 px : k.d)
        black += px == 0xFF000000u;
    EXPECT_GT(black, 20);
    // Mandelbrot background.
    ASSERT_EQ(k.draw(p, 1, 0, 0, 0, 0, 2), 0);
    std::vector<uint16_t> m(64 * 64 * 3);
    MP_UI_zoomPreviewPicture(64, 64, 64, 250, 250, 0, 0, 250, 250, g_MandelbrotPicture, m.data());
    const uint16_t* q = &m[(size_t(5) * 64 + 50) * 3];
    EXPECT_EQ(k.at(50, 5), rgb(q[0] >> 8, q[1] >> 8, q[2] >> 8));
    // Type 3: a thick guide-grey row through the point.
    ASSERT_EQ(k.draw(p, 1, 0, 0, 0, 0, 3), 0);
    for (int y : {31, 32, 33})
        EXPECT_EQ(k.at(2, y), kGuide) << y;
    EXPECT_EQ(k.at(2, 34), kBg);
    // Any other type: the grid alone (row 31 = trunc(63 - 63 / 2), dotted).
    ASSERT_EQ(k.draw(p, 1, 0, 0, 0, 0, 9), 0);
    EXPECT_EQ(k.at(32, 32), kBg);
    EXPECT_EQ(k.at(2, 31), grey(int(0x2E00 * 0.5f + 24575.625f) >> 8));
}

TEST(PositionPicker, LineAndTriangle)
{
    Picker k;
    const float line[12] = {0.25f, 0.5f, 0.75f, 0.5f};
    ASSERT_EQ(k.draw(line, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(k.at(2, 32), kGuide);  // runs on through both points across the picture
    EXPECT_EQ(k.at(62, 33), kGuide);
    EXPECT_EQ(k.at(16, 32), 0xFFFFFFFFu);
    EXPECT_EQ(k.at(48, 32), 0xFFFFFFFFu);
    const float same[12] = {0.5f, 0.5f, 0.5f, 0.5f};
    ASSERT_EQ(k.draw(same, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(k.at(2, 32), kBg); // no direction: no line
    EXPECT_EQ(k.at(32, 32), 0xFFFFFFFFu);
    const float tri[12] = {0.1f, 0.1f, 0.9f, 0.1f, 0.5f, 0.9f};
    ASSERT_EQ(k.draw(tri, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(k.at(20, 6), kGuide); // on P0-P1 (y = 6.4)
    EXPECT_EQ(k.at(20, 8), kBg);
}

TEST(PositionPicker, CurveBarSchemesAndOvershoot)
{
    Picker k;
    float p[12];
    for (int i = 0; i < 6; ++i)
        p[2 * i] = p[2 * i + 1] = i / 5.0f;
    ASSERT_EQ(k.draw(p, 0, 0, 0, 1, 0, 0, 1), 0);
    // The bar: first row and ticks grey, the rest the level in the scheme colour.
    for (int x : {20, 31, 44}) {
        const int v = int(float(x) / 64.0f * 65535.0f);
        EXPECT_EQ(k.at(x, 52), grey(((0x12FFF - v) >> 1) >> 8)) << x;
        EXPECT_EQ(k.at(x, 60), rgb(((v * 255) >> 8) >> 8, ((v * 96) >> 8) >> 8, ((v * 64) >> 8) >> 8)) << x;
    }
    const int tick = 3 * 64 / 11;
    const int vt = int(float(tick) / 64.0f * 65535.0f);
    EXPECT_EQ(k.at(tick, 60), grey(((0x12FFF - vt) >> 1) >> 8));
    // The curve in scheme 1: guide grey with green and blue halved.
    float xs[6], ys[6];
    for (int i = 0; i < 6; ++i)
        xs[i] = ys[i] = i / 5.0f;
    const float c = MP_cubicSpline(19.0f / 64.0f, xs, ys, 0);
    const int r = 64 - int(c * 64.0f);
    EXPECT_EQ(k.at(19, r), rgb(52000 >> 8, 26000 >> 8, 26000 >> 8));
    // The picture area: grey of the background through the curve at 0.9 plus 0.1 of itself.
    float lr, lg, lb;
    MP_UI_GetLuminanceWeights(&lr, &lg, &lb);
    const int64_t L = (0x2E00 * int64_t(int(16384.0f * lr)) + 0x2E00 * int64_t(int(16384.0f * lg)) +
                       0x2E00 * int64_t(int(16384.0f * lb))) >> 14;
    const float T = MP_cubicSpline(float(L >> 8) / 255.0f, xs, ys, 1);
    const int g = int((T * 0.9f + float(L) * (65537.0f / 4294967296.0f) * 0.1f) * 32767.0f);
    EXPECT_EQ(k.at(33, 21), grey(g >> 8));
    // Overshoot above 1 is drawn orange in the top row; the diagonal lightens its path.
    const float over[12] = {0, 0, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    ASSERT_EQ(k.draw(over, 0, 0, 0, 1, 0, 0, 0, 1), 0);
    int orange = 0;
    for (int x = 0; x < 64; ++x)
        orange += k.at(x, 0) == rgb(52000 >> 8, 22000 >> 8, 16000 >> 8);
    EXPECT_GT(orange, 0);
    Picker plain;
    plain.draw(over, 0, 0, 0, 1, 0, 0, 0, 0);
    EXPECT_NE(k.at(10, 53), plain.at(10, 53)); // on the diagonal from (0, 64) to (64, 0)
}

TEST(PositionPicker, ColourWheelCornersSourceAndDegenerateSizes)
{
    Picker k;
    const float p[12] = {0.5f, 0.5f, 1.0f, 0.0f, 0.0f};
    ASSERT_EQ(k.draw(p, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(k.at(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(k.at(63, 63), rgb(255, 0, 0));
    EXPECT_EQ(k.at(20, 10), rgb(255, 0, 0)); // |dx| + |dy| = 30
    std::vector<uint16_t> wheel(64 * 64 * 3);
    MP_UI_zoomPreviewPicture(64, 64, 64, 80, 80, 0, 0, 80, 80, g_ColourWheelPicture, wheel.data());
    const uint16_t* q = &wheel[(size_t(10) * 64 + 21) * 3];
    EXPECT_EQ(k.at(21, 10), rgb(q[0] >> 8, q[1] >> 8, q[2] >> 8));
    EXPECT_EQ(k.at(32, 32), 0xFFFFFFFFu);
    // The source resampled under a point marker.
    std::vector<uint16_t> src(30 * 20 * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint16_t(i * 211);
    const float far[12] = {0.9f, 0.9f};
    ASSERT_EQ(k.draw(far, 1, 0, 0, 0, 0, 0, 0, 0, src.data(), 30, 20), 0);
    std::vector<uint16_t> z(64 * 64 * 3);
    MP_UI_zoomPreviewPicture(64, 64, 64, 30, 20, 0, 0, 30, 20, src.data(), z.data());
    q = &z[(size_t(5) * 64 + 7) * 3];
    EXPECT_EQ(k.at(7, 5), rgb(q[0] >> 8, q[1] >> 8, q[2] >> 8));
    // Every mode on tiny pictures; a null destination fails.
    const float edge[12] = {1, 1, 0, 0, 1, 0, 0, 1, 0.5f, 0.5f, 1, 1};
    for (auto [W, H] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 1}, std::pair{1, 13}}) {
        std::vector<ARGB32> t(W * H, kSentinel);
        for (int marker = 0; marker < 4; ++marker)
            ASSERT_EQ(MP_UI_calcPositionPicker(30, 20, src.data(), W, H, t.data(), edge, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1,
                                               marker, 2, 1),
                      0);
        for (ARGB32 px : t)
            ASSERT_NE(px, kSentinel);
    }
    EXPECT_EQ(MP_UI_calcPositionPicker(0, 0, nullptr, 8, 8, nullptr, p, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0),
              MP_ZEROPOINTER);
}
