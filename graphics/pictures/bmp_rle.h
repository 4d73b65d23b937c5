#pragma once
// Run-length coding of BMP pixel bits: 8-bit pictures (RLE8) and 4-bit pictures (RLE4).
//
// The pixels are one index byte per pixel, `width` per row, rows in file order (the
// bottom row first). A code is two bytes: a count n > 0 and a value (n pixels of that
// index; for 4 bits the value's two nibbles alternate), or 0 and an escape: 0 ends the
// row, 1 ends the picture, 2 moves right and up by the next two bytes, and 3..255
// introduces that many literal pixels (bytes, or nibbles high first), padded to an even
// number of bytes.
//
// Invariant of the decoder: it writes only inside width × height. A run, literal or move
// that would reach past the end of its row or past the last row, and a code cut off by
// the end of the data, make it fail; pixels it never reaches keep index 0. Data after
// the end-of-picture code are not looked at.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tav {

// `pixels` holds width × height bytes, set to 0 by the caller. False on a fault.
bool DecodeBmpRle(const uint8_t* data, size_t size, int bits, int width, int height, uint8_t* pixels);

// How many of the coded bytes a decoder reads at most: those up to and including the
// end-of-picture code, or all of them when there is none. What follows that code makes
// no pixel, so a reader that weighs a picture by its bytes counts only these.
size_t BmpRleExtent(const uint8_t* data, size_t size, int bits);

// The coded form of the pixels (indices below 2^bits), every row but the last ended by
// its end-of-row code and the picture by the end-of-picture code.
std::vector<uint8_t> EncodeBmpRle(const uint8_t* pixels, int bits, int width, int height);

}  // namespace tav
