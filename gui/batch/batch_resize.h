#pragma once
// The reduction of a loaded picture for the batch list: the image library's bilinear
// rescale computed in row bands on every processor, with the library's own weights,
// order of passes and rounding, so the result is the library's picture, byte for
// byte. The library's own rescale walks its second pass down the columns on one
// thread and took most of the time a 24-megapixel photograph spends in the list.

struct FIBITMAP;

namespace Batch {

// A new bitmap of width x height (the caller frees it), or null when it cannot be
// had. 24- and 32-bit RGB pictures are computed here, every other kind by the
// library itself.
FIBITMAP* RescaleBilinear(FIBITMAP* bitmap, int width, int height);

} // namespace Batch
