#pragma once
// A 24-bit bitmap written as a baseline JPEG with restart markers every
// 'restartBlocks' blocks, by the JPEG library itself: the image library writes none.
// Callers link JPEG::JPEG.

#include <FreeImage.h>
#include <QFile>
#include <QString>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace testsupport {

inline bool WriteRestartJpeg(FIBITMAP* bitmap, const QString& path, int quality, int restartBlocks)
{
    if (!bitmap)
        return false;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    c.restart_interval = unsigned(restartBlocks);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    while (c.next_scanline < c.image_height) {
        // The bitmap keeps its bottom row first and its bytes as B, G, R.
        const BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - int(c.next_scanline));
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3] = line[x * 3 + FI_RGBA_RED];
            row[size_t(x) * 3 + 1] = line[x * 3 + FI_RGBA_GREEN];
            row[size_t(x) * 3 + 2] = line[x * 3 + FI_RGBA_BLUE];
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
    return true;
}

} // namespace testsupport
