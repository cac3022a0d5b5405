#pragma once
// Exposure buffer codec: the transform that turns an exposure's RGB48 picture into
// the content of a project side file (before zlib compression) and back.
//
// The encoded buffer is a file format: it has exactly w × h × 6 bytes, 16-bit
// values little-endian. Mode bits (the project's "SaveMode"):
//   2 halved horizontal deltas (drops the lowest bit of every sample but a row's first)
//   1 byte planes (lossless)
//   4 8 × 8 cosine transform, planar, coefficients in block position (lossy)
//   8 8 × 8 cosine transform, planar, coefficients regrouped by frequency (lossy)
// Encoding applies bit 1, bit 0, bit 2, bit 3 in that order; decoding the reverse.
// Projects without a mode are read with MP_CODEC_LEGACY_MODE; new projects use
// MP_CODEC_DEFAULT_MODE.
//
// The codec never touches a live exposure: encoding reads the picture and writes a
// separate buffer, decoding writes the caller's fresh destination. Both allocate one
// work copy up front, so a failure leaves the output unwritten. Neither starts engine
// tasks or uses shared tables; several job threads may run them at once.

#include "engine/core/mp_types.h"

#include <cstddef>
#include <cstdint>

constexpr int MP_CODEC_DELTAS = 2;
constexpr int MP_CODEC_BYTEPLANES = 1;
constexpr int MP_CODEC_DCT = 4;
constexpr int MP_CODEC_DCT_REGROUPED = 8;
constexpr int MP_CODEC_DEFAULT_MODE = MP_CODEC_DCT_REGROUPED;
constexpr int MP_CODEC_LEGACY_MODE = MP_CODEC_DELTAS | MP_CODEC_BYTEPLANES;

// Bytes of an encoded buffer (and of the picture) of w × h pixels; 0 when either size
// is not positive or the count does not fit in memory sizes.
size_t MP_ExposureBufferBytes(int w, int h);

// Encodes picture (w × h RGB48, read only) into out, which must hold exactly
// MP_ExposureBufferBytes(w, h) bytes (outBytes); out then holds the side-file content.
// out may equal the picture's address only when the caller owns that buffer as a copy.
// MP_SUCCESS; MP_ZEROPOINTER for a null buffer; MP_NOINFORMATION when outBytes does not
// match the sizes; MP_OUTOFMEMORY when the work copy cannot be had (out untouched).
MP_Result MP_EncodeExposureBuffer(const uint16_t* picture, int w, int h, int mode, uint16_t* out,
                                  size_t outBytes);

// Decodes the side-file content data (bytes long) of a w × h exposure into picture
// (w × h × 3 values, a fresh buffer of the caller). The sizes come from the project
// file, so a side file whose length is not exactly w × h × 6 is rejected with
// MP_NOINFORMATION before anything is read or written. Other results as for encoding.
MP_Result MP_DecodeExposureBuffer(const uint8_t* data, size_t bytes, int w, int h, int mode,
                                  uint16_t* picture);

// Block transforms of one plane of w × h unsigned values; only the complete 8 × 8
// blocks (columns 0 .. W8 − 1, rows 0 .. H8 − 1) of the output are written.
void MP_ForwardDCT8x8(const uint16_t* pixels, uint16_t* coefficients, int w, int h);
void MP_InverseDCT8x8(const uint16_t* coefficients, uint16_t* pixels, int w, int h);
