#pragma once
// Shared helpers of the image-file tests: the engine started once and real photos
// turned into 48-bit working pictures.

#include "engine/core/mp_engine.h"

#include <FreeImage.h>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct WorkPicture {
    int width = 0, height = 0;
    std::vector<uint16_t> rgb; // top-down, 3 channels
    uint16_t at(int x, int y, int c) const { return rgb[(size_t(y) * width + x) * 3 + c]; }
};

// An 8-bit photo spread over 16 bits (v * 257) plus a per-pixel low byte so the
// high-byte rule and the 16-bit path both show.
inline WorkPicture loadPhoto(const char* name)
{
    WorkPicture p;
    const QByteArray path = QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/" + name);
    FIBITMAP* src = FreeImage_Load(FIF_PNG, path.constData(), 0);
    if (!src)
        return p;
    FIBITMAP* b = FreeImage_ConvertTo24Bits(src);
    FreeImage_Unload(src);
    p.width = int(FreeImage_GetWidth(b));
    p.height = int(FreeImage_GetHeight(b));
    p.rgb.resize(size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
        const BYTE* s = FreeImage_GetScanLine(b, p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            uint16_t* d = &p.rgb[(size_t(y) * p.width + x) * 3];
            d[0] = uint16_t(s[x * 3 + FI_RGBA_RED] * 256 + ((x * 7 + y) & 0xFF));
            d[1] = uint16_t(s[x * 3 + FI_RGBA_GREEN] * 256 + ((x + y * 3) & 0xFF));
            d[2] = uint16_t(s[x * 3 + FI_RGBA_BLUE] * 256 + ((x ^ y) & 0xFF));
        }
    }
    FreeImage_Unload(b);
    return p;
}

class IoEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        FreeImage_Initialise(FALSE);
        MP_UI_Init("./textures/", 8);
    }
    void TearDown() override { MP_UI_Exit(); }
};
