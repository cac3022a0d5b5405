#pragma once
// JPEGs written by the JPEG library itself, in the layouts the image library does
// not write: restart markers every 'restartBlocks' blocks, and sequential files
// whose scans each hold some of the components rather than all of them.
// Callers link JPEG::JPEG.

#include <FreeImage.h>
#include <QFile>
#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace testsupport {

struct SJpegLayout {
    int quality = 90;
    int restartBlocks = 0;
    // The luminance's sampling factors; the chroma's are 1 x 1. 2 x 2 is what the
    // library writes by default.
    int lumaH = 2, lumaV = 2;
    // The components of each scan in order (0 luminance, 1 and 2 chroma), each
    // component in exactly one scan; empty: one scan with all three.
    std::vector<std::vector<int>> scans;
};

// Row y of the picture, top row first, as R, G, B bytes into 'rgb' (width x 3).
using RowSource = std::function<void(int y, JSAMPLE* rgb)>;

inline bool WriteJpeg(const QString& path, int width, int height, const RowSource& row,
                      const SJpegLayout& layout)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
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
    jpeg_set_quality(&c, layout.quality, TRUE);
    c.restart_interval = unsigned(layout.restartBlocks);
    c.comp_info[0].h_samp_factor = layout.lumaH;
    c.comp_info[0].v_samp_factor = layout.lumaV;
    // A scan script without spectral selection or successive approximation stays
    // sequential: one pass over all coefficients of the scan's components.
    std::vector<jpeg_scan_info> script;
    for (const std::vector<int>& components : layout.scans) {
        jpeg_scan_info s{};
        s.comps_in_scan = int(components.size());
        for (size_t k = 0; k < components.size(); ++k)
            s.component_index[k] = components[k];
        s.Ss = 0;
        s.Se = DCTSIZE2 - 1;
        script.push_back(s);
    }
    if (!script.empty()) {
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> line(size_t(width) * 3);
    while (c.next_scanline < c.image_height) {
        row(int(c.next_scanline), line.data());
        JSAMPROW r = line.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(file) == 0;
}

// A 24-bit bitmap in the given layout.
inline bool WriteJpeg(FIBITMAP* bitmap, const QString& path, const SJpegLayout& layout)
{
    if (!bitmap)
        return false;
    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    return WriteJpeg(
        path, width, height,
        [&](int y, JSAMPLE* rgb) {
            // The bitmap keeps its bottom row first and its bytes as B, G, R.
            const BYTE* bits = FreeImage_GetScanLine(bitmap, height - 1 - y);
            for (int x = 0; x < width; ++x) {
                rgb[size_t(x) * 3] = bits[x * 3 + FI_RGBA_RED];
                rgb[size_t(x) * 3 + 1] = bits[x * 3 + FI_RGBA_GREEN];
                rgb[size_t(x) * 3 + 2] = bits[x * 3 + FI_RGBA_BLUE];
            }
        },
        layout);
}

// A baseline JPEG with restart markers, chroma sampled in both directions.
inline bool WriteRestartJpeg(FIBITMAP* bitmap, const QString& path, int quality, int restartBlocks)
{
    SJpegLayout layout;
    layout.quality = quality;
    layout.restartBlocks = restartBlocks;
    return WriteJpeg(bitmap, path, layout);
}

} // namespace testsupport
