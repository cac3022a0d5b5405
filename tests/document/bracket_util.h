#pragma once
// A bracketed series made from one real photograph: the photo is taken back to linear
// light through the inverse of a 2.2 gamma curve, scaled by 2^EV, clipped at 16 bits
// and brought back through the gamma curve. Each exposure can be shifted, rotated
// about the centre and carry a moving object.

#include "document/exposure.h"

#include "test_files.h"

#include <FreeImage.h>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bracket {

// The photo in linear light, three floats a pixel, top row first.
struct Linear {
    int w = 0, h = 0;
    std::vector<float> px;
    float at(int x, int y, int c) const
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return px[(size_t(y) * w + x) * 3 + c];
    }
};

// The sample photo, resampled to w x h.
inline Linear LoadPhoto(const char* name, int w, int h)
{
    const QByteArray path = QByteArray(TK_SAMPLE_PHOTOS) + "/" + name;
    FIBITMAP* b = FreeImage_Load(FIF_PNG, path.constData(), 0);
    Linear out;
    if (!b)
        return out;
    FIBITMAP* b24 = FreeImage_ConvertTo24Bits(b);
    FreeImage_Unload(b);
    FIBITMAP* scaled = FreeImage_Rescale(b24, w, h, FILTER_CATMULLROM);
    FreeImage_Unload(b24);
    out.w = w;
    out.h = h;
    out.px.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(scaled, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const BYTE rgb[3] = {row[3 * x + FI_RGBA_RED], row[3 * x + FI_RGBA_GREEN], row[3 * x + FI_RGBA_BLUE]};
            for (int c = 0; c < 3; ++c)
                out.px[(size_t(y) * w + x) * 3 + c] = std::pow(float(rgb[c]) / 255.0f, 2.2f);
        }
    }
    FreeImage_Unload(scaled);
    return out;
}

struct Shot {
    float ev = 0.0f;
    float dx = 0.0f, dy = 0.0f; // the scene moves by this many pixels
    float degrees = 0.0f;       // and turns about the centre
    int objectX = -1, objectY = -1; // centre of a 48-pixel checkered square (-1: none)
};

// 16-bit RGB picture of one shot, top row first.
inline std::vector<RGB48> Render(const Linear& scene, const Shot& s)
{
    const int w = scene.w, h = scene.h;
    std::vector<RGB48> out(size_t(w) * h);
    const float a = s.degrees * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
    const float cx = 0.5f * w, cy = 0.5f * h, gain = std::pow(2.0f, s.ev);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Where this pixel looks in the scene.
            const float ux = x - s.dx - cx, uy = y - s.dy - cy;
            const float sx = ca * ux + sa * uy + cx, sy = -sa * ux + ca * uy + cy;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            uint16_t v[3];
            for (int c = 0; c < 3; ++c) {
                float l = (1 - fx) * (1 - fy) * scene.at(x0, y0, c) + fx * (1 - fy) * scene.at(x0 + 1, y0, c) +
                          (1 - fx) * fy * scene.at(x0, y0 + 1, c) + fx * fy * scene.at(x0 + 1, y0 + 1, c);
                if (s.objectX >= 0 && std::abs(x - s.objectX) < 24 && std::abs(y - s.objectY) < 24)
                    l = (((x - s.objectX + 24) / 8 + (y - s.objectY + 24) / 8) & 1) ? 0.9f : 0.0005f;
                const float g = std::pow(std::min(l * gain, 1.0f), 1.0f / 2.2f);
                v[c] = uint16_t(std::min(65535.0f, g * 65535.0f));
            }
            out[size_t(y) * w + x] = RGB48{v[0], v[1], v[2]};
        }
    }
    return out;
}

// Writes the picture as a JPEG (high bytes) whose EXIF block holds the exposure time.
inline bool WriteShot(const QString& path, const std::vector<RGB48>& picture, int w, int h,
                      testfiles::Rational exposureTime)
{
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const RGB48& p = picture[size_t(y) * w + x];
            row[3 * x + FI_RGBA_RED] = BYTE(p.r >> 8);
            row[3 * x + FI_RGBA_GREEN] = BYTE(p.g >> 8);
            row[3 * x + FI_RGBA_BLUE] = BYTE(p.b >> 8);
        }
    }
    testfiles::ExifFields f;
    f.exposure = exposureTime;
    f.gps = false;
    const bool ok = testfiles::WriteExifJpegOf(path, b, f);
    FreeImage_Unload(b);
    return ok;
}

// Luminance of a picture, one value a pixel.
inline std::vector<uint16_t> Luminance(const RGB48* p, int w, int h)
{
    std::vector<uint16_t> lum(size_t(w) * h);
    for (size_t i = 0; i < lum.size(); ++i)
        lum[i] = uint16_t((uint32_t(p[i].r) * 2 + p[i].g * 5u + p[i].b) / 8);
    return lum;
}

// Median threshold bitmap of the square (x, y, s): exposure-independent edges.
inline std::vector<uint8_t> TileBits(const std::vector<uint16_t>& lum, int w, int x0, int y0, int s)
{
    std::vector<uint16_t> v;
    v.reserve(size_t(s) * s);
    for (int y = y0; y < y0 + s; ++y)
        for (int x = x0; x < x0 + s; ++x)
            v.push_back(lum[size_t(y) * w + x]);
    std::vector<uint16_t> sorted = v;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const uint16_t median = sorted[sorted.size() / 2];
    std::vector<uint8_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = v[i] > median ? 1 : 0;
    return out;
}

// The integer shift (within +-range) that best maps picture b onto picture a in the
// tile at (tx, ty) of size s: b(x + dx, y + dy) ~ a(x, y); each side thresholded at its
// own median. Returns the larger of |dx|, |dy|.
inline int ResidualShift(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int w, int tx, int ty, int s,
                         int range, int* bestDx = nullptr, int* bestDy = nullptr)
{
    const std::vector<uint8_t> ta = TileBits(a, w, tx, ty, s);
    const int big = s + 2 * range;
    const std::vector<uint8_t> tb = TileBits(b, w, tx - range, ty - range, big);
    int best = -1, bx = 0, by = 0;
    for (int dy = -range; dy <= range; ++dy) {
        for (int dx = -range; dx <= range; ++dx) {
            int same = 0;
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x)
                    same += ta[size_t(y) * s + x] == tb[size_t(y + dy + range) * big + x + dx + range];
            if (same > best) {
                best = same;
                bx = dx;
                by = dy;
            }
        }
    }
    if (bestDx)
        *bestDx = bx;
    if (bestDy)
        *bestDy = by;
    return std::max(std::abs(bx), std::abs(by));
}

} // namespace bracket
