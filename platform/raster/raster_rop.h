#pragma once
// Raster operations. A ternary operation (ROP3) is a 32-bit code whose bits 16..23 are its
// truth table: bit (4P + 2S + D) of that byte is the result for pattern bit P, source bit S
// and destination bit D. Every one of the 256 tables has a row kernel, generated at compile
// time from its boolean formula and applied bit by bit to whole pixel words; a blit looks its
// kernel up once. A binary operation (ROP2, codes 1..16) combines pen and destination; it is
// the ternary operation with the pen as pattern that ignores the source.

#include <cstdint>

namespace tav {

// Ternary operations by the names the system gives them.
inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint32_t kSrcPaint = 0x00EE0086;
inline constexpr uint32_t kSrcAnd = 0x008800C6;
inline constexpr uint32_t kSrcInvert = 0x00660046;
inline constexpr uint32_t kSrcErase = 0x00440328;
inline constexpr uint32_t kNotSrcCopy = 0x00330008;
inline constexpr uint32_t kNotSrcErase = 0x001100A6;
inline constexpr uint32_t kMergeCopy = 0x00C000CA;
inline constexpr uint32_t kMergePaint = 0x00BB0226;
inline constexpr uint32_t kPatCopy = 0x00F00021;
inline constexpr uint32_t kPatPaint = 0x00FB0A09;
inline constexpr uint32_t kPatInvert = 0x005A0049;
inline constexpr uint32_t kDstInvert = 0x00550009;
inline constexpr uint32_t kBlackness = 0x00000042;
inline constexpr uint32_t kWhiteness = 0x00FF0062;

// Binary operations (line and fill modes).
enum Rop2 : int {
  kR2Black = 1, kR2NotMergePen, kR2MaskNotPen, kR2NotCopyPen, kR2MaskPenNot, kR2Not, kR2XorPen,
  kR2NotMaskPen, kR2MaskPen, kR2NotXorPen, kR2Nop, kR2MergeNotPen, kR2CopyPen, kR2MergePenNot,
  kR2MergePen, kR2White
};

constexpr uint8_t Rop3Index(uint32_t rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
// The table of the ternary operation that does what the binary one does with the pen as pattern.
constexpr uint8_t Rop3IndexOfRop2(int rop2) {
  uint8_t table = static_cast<uint8_t>((rop2 - 1) & 0x0F);
  uint8_t index = 0;
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < 2; ++s)
      for (int d = 0; d < 2; ++d)
        if ((table >> (p * 2 + d)) & 1) index = static_cast<uint8_t>(index | (1 << (p * 4 + s * 2 + d)));
  return index;
}

// Whether the result depends on the pattern, the source or the destination.
constexpr bool Rop3UsesPattern(uint8_t index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }
constexpr bool Rop3UsesSource(uint8_t index) { return ((index >> 2) & 0x33) != (index & 0x33); }
constexpr bool Rop3UsesDest(uint8_t index) { return ((index >> 1) & 0x55) != (index & 0x55); }

// d[i] := op(p[i], s[i], d[i]) for i < n. p or s may be null when the operation does not use it.
using Rop3Row = void (*)(uint32_t* d, const uint32_t* s, const uint32_t* p, int n);
Rop3Row Rop3Kernel(uint8_t index);

// Two operations that use no pattern, one after the other on one row (a picture through its
// mask): d[i] := second(-, s2[i], first(-, s1[i], d[i])) | set for i < n. Neither source
// may be d. One kernel for each of the 16 x 16 pairs; the pattern half of either table
// is not read.
using Rop3PairRow = void (*)(uint32_t* d, const uint32_t* s1, const uint32_t* s2, int n, uint32_t set);
Rop3PairRow Rop3PairKernel(uint8_t first, uint8_t second);

}  // namespace tav
