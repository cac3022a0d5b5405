#pragma once
// Sequential colour JPEGs (what cameras write) decoded straight into a work picture,
// in row bands on all cores. The samples are those of the image library's accurate
// decode followed by the conversion to 16 bits (each byte in the high half), so a
// picture read here is the picture the library's road gives, sample for sample;
// the luminance weights' band sums and the rows of the preview (when the preview is
// a box reduction) are made while the rows are still in the cache. Every other JPEG
// (progressive, one scan per component, grey, CMYK, a damaged file that makes the
// decoder warn) is left to the image library.

#include "engine/core/mp_tasks.h"
#include "engine/core/mp_types.h"

#include <QByteArray>

#include <memory>

namespace Document {

struct SDecodedPicture {
    SDecodedPicture() = default;
    ~SDecodedPicture();
    SDecodedPicture(const SDecodedPicture&) = delete;
    SDecodedPicture& operator=(const SDecodedPicture&) = delete;

    // Top row first; a picture buffer (buffers.h) whoever takes it releases.
    RGB48* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The luminance weights' sums as the weighing conversion gathers them: bands
    // cut by MP_BandEnd, every second row of a band from its first.
    int weightBands = 0;
    double weightSums[MP_REDUCTION_SLOTS][4] = {};
    // The preview zoom of the picture (the engine's whole-picture zoom), a picture
    // buffer; null when the preview is no box reduction or was not asked for.
    RGB48* preview = nullptr;
    int previewWidth = 0;
    int previewHeight = 0;
};

// Null when the file is not a sequential three-channel YCbCr JPEG in one scan, when
// the decoder warns about its data or fails (every band stops at the first warning),
// when its header claims more than the exposure limit, when the file changes size
// while it is read, when its data runs on without an end marker past what real
// pictures of its size need, or when the picture's memory cannot be had: the caller
// then reads the file through the image library. bands (1..64) is the number of bands
// the luminance weights are summed in; the decode runs in as many.
// previewMegapixels > 0 asks for the preview of that size (MP_PreviewSizeOf).
std::unique_ptr<SDecodedPicture> DecodeSequentialJpeg(const QByteArray& path, int bands,
                                                      float previewMegapixels = 0.0f);
// Pictures this process has decoded here: which road a file took is otherwise
// invisible, as both give the same samples.
int DecodedJpegCount();
// Rows the bands of this process have decoded, refused files' included: what a
// refused file cost is otherwise invisible.
qint64 DecodedJpegRows();

} // namespace Document
