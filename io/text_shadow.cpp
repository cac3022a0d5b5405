/*
 * Dims the picture around subtitle text according to how much text lies near each pixel. The text
 * rectangle is grown, clipped to the frame and split into row bands for the thread pool. Each row
 * reads the mask in frame coordinates and writes only its own picture pixels, so bands need no
 * locking.
 */
#include "io/text_shadow.h"

#include "document/pool_map.h"

#include <QThread>

#include <algorithm>
#include <vector>

void MP_calcTextShadow(uint16_t* picture, const uint16_t* mask, int pictureWidth, int maskWidth, int maskHeight,
                       int textLeft, int textRight, int textTop, int textBottom, int frameLeft, int frameRight,
                       int frameTop, int frameBottom)
{
    if (!picture || !mask || maskWidth <= 0 || maskHeight <= 0)
        return;
    const int x0 = std::max(textLeft - 5, frameLeft);
    // The frame's right edge is exclusive while x1 is inclusive, hence the minus one.
    const int x1 = std::min(textRight + 5, frameRight - 1);
    const int y0 = std::max(textTop - 5, frameTop);
    const int y1 = std::min(textBottom + 5, frameBottom - 1);
    if (x0 > x1 || y0 > y1)
        return;
    // The counts read the unchanged mask only, so rows are independent.
    auto isText = [&](int mx, int my) { return mask[(static_cast<size_t>(my) * maskWidth + mx) * 3] != 0; };
    auto row = [&](int y) {
        const int my = y - frameTop;
        if (my < 0 || my >= maskHeight)
            return;
        const int wy0 = std::max(my - 5, 0), wy1 = std::min(my + 5, maskHeight - 1);
        for (int x = x0; x <= x1; ++x) {
            const int mx = x - frameLeft;
            // Text pixels are skipped and keep their colour.
            if (mx < 0 || mx >= maskWidth || isText(mx, my))
                continue;
            const int wx0 = std::max(mx - 5, 0), wx1 = std::min(mx + 5, maskWidth - 1);
            int n = 0, text = 0;
            for (int wy = wy0; wy <= wy1; ++wy)
                for (int wx = wx0; wx <= wx1; ++wx) {
                    ++n;
                    text += isText(wx, wy) ? 1 : 0;
                }
            // The window holds at least the pixel itself, so n is never zero. With 11 text pixels
            // among 121, f is 256 * 110 / 121 = 232, and a value of 60000 becomes 54375. Without
            // text nearby f is 256, which changes nothing.
            const uint32_t f = static_cast<uint32_t>((256 * (n - text)) / n);
            uint16_t* p = picture + (static_cast<size_t>(y) * pictureWidth + x) * 3;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint16_t>((p[c] * f) >> 8);
        }
    };
    const int bands = std::max(1, std::min(QThread::idealThreadCount(), y1 - y0 + 1));
    std::vector<int> starts(bands);
    for (int b = 0; b < bands; ++b)
        starts[b] = b;
    const int rows = y1 - y0 + 1;
    Document::MapOnPool(starts, [&](int b) {
        // Each band ends where the next begins, so no row is missed or done twice: 10 rows in 4
        // bands split at 0, 2, 5, 7 and 10.
        const int r0 = y0 + static_cast<int>(static_cast<int64_t>(b) * rows / bands);
        const int r1 = y0 + static_cast<int>(static_cast<int64_t>(b + 1) * rows / bands);
        for (int y = r0; y < r1; ++y)
            row(y);
    });
}
