/*
 * Checks the raster operation kernels, which combine rows of 32-bit words of pattern, source and
 * destination bit by bit. An operation code is turned into an 8-bit index, the index selects a
 * kernel, and the kernel overwrites the destination row. The index is itself the truth table, so
 * the tests compare kernels with written formulas, with the bits of the index and with one
 * another. Further tests cover pairs of operations run in one pass, operands that may be null, and
 * the binary pen modes expressed as ternary tables.
 */
#include "platform/raster/raster_rop.h"

#include <gtest/gtest.h>

#include <random>

namespace tav {
namespace {

// Runs a kernel on a single word. The parameter d is this function's own copy, which the kernel
// overwrites in place, so the caller's value is untouched and the result can be returned.
uint32_t RunKernel(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  Rop3Kernel(index)(&d, &s, &p, 1);
  return d;
}

// Each named operation against the formula the system documents for it, on random words.
TEST(RasterRop, NamedOperationsFollowTheirFormulas) {
  // The formulas capture nothing, which lets the lambdas convert to plain function pointers.
  struct Row { const char* name; uint32_t rop; uint32_t (*formula)(uint32_t p, uint32_t s, uint32_t d); };
  const Row rows[] = {
      {"SRCCOPY", kSrcCopy, [](uint32_t, uint32_t s, uint32_t) { return s; }},
      {"SRCPAINT", kSrcPaint, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
      {"SRCAND", kSrcAnd, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
      {"SRCINVERT", kSrcInvert, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
      {"SRCERASE", kSrcErase, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
      {"NOTSRCCOPY", kNotSrcCopy, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
      {"NOTSRCERASE", kNotSrcErase, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
      {"MERGECOPY", kMergeCopy, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
      {"MERGEPAINT", kMergePaint, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
      {"PATCOPY", kPatCopy, [](uint32_t p, uint32_t, uint32_t) { return p; }},
      {"PATPAINT", kPatPaint, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
      {"PATINVERT", kPatInvert, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
      {"DSTINVERT", kDstInvert, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
      {"BLACKNESS", kBlackness, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
      {"WHITENESS", kWhiteness, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
      {"DPSoa", 0x00A803A9, [](uint32_t p, uint32_t s, uint32_t d) { return d & (p | s); }},
      {"PSDPxax", 0x00B8074A, [](uint32_t p, uint32_t s, uint32_t d) { return ((d ^ p) & s) ^ p; }},
      {"DSPDxax", 0x00E20746, [](uint32_t p, uint32_t s, uint32_t d) { return ((p ^ d) & s) ^ d; }},
  };
  // A fixed seed gives the same words on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const Row& row : rows) {
    for (int i = 0; i < 64; ++i) {
      uint32_t p = random(), s = random(), d = random();
      // For DPSoa, d & (p | s) is 1 for the combinations 3, 5 and 7 when p counts 4, s 2 and d 1.
      // Those bits make 0xA8, the byte that stands in 0x00A803A9.
      ASSERT_EQ(RunKernel(Rop3Index(row.rop), p, s, d), row.formula(p, s, d)) << row.name;
    }
  }
}

// Every generated kernel against the truth table read bit by bit from its index, for all eight
// combinations of pattern, source and destination bits, laid side by side in one word.
TEST(RasterRop, EveryKernelMatchesItsTruthTable) {
  uint32_t p = 0, s = 0, d = 0;
  for (int combo = 0; combo < 8; ++combo) {
    // Each combination owns four bits of the word. After the loop p is 0xFFFF0000, s is 0xFF00FF00
    // and d is 0xF0F0F0F0, so one call runs through the whole table.
    uint32_t lane = 0xFu << (combo * 4);
    if (combo & 4) p |= lane;
    if (combo & 2) s |= lane;
    if (combo & 1) d |= lane;
  }
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int index = 0; index < 256; ++index) {
    uint32_t got = RunKernel(static_cast<uint8_t>(index), p, s, d);
    for (int combo = 0; combo < 8; ++combo) {
      uint32_t lane = (got >> (combo * 4)) & 0xF;
      // Bit number combo of the index is the wanted result. Index 0xCC has bits 2, 3, 6 and 7 set,
      // which gives 0xFF00FF00, the source itself.
      uint32_t want = ((index >> combo) & 1) ? 0xF : 0x0;
      ASSERT_EQ(lane, want) << "index " << index << " combination " << combo;
    }
  }
}

// Every pair kernel against the two kernels of its operations one after the other and the
// bits set after them, on rows of every length around the blocks of 8 and 4; the pattern half
// of an operation's table is not read.
TEST(RasterRop, EveryPairKernelIsItsTwoKernelsInTurn) {
  std::mt19937 random(5);
  for (int first = 0; first < 16; ++first) {
    for (int second = 0; second < 16; ++second) {
      // Repeating the four bits in both halves makes the result the same for either pattern bit,
      // so these kernels can run with a null pattern. For example, 12 becomes 0xCC, the plain copy
      // of the source.
      const uint8_t a = static_cast<uint8_t>(first | first << 4), b = static_cast<uint8_t>(second | second << 4);
      const uint8_t noise = static_cast<uint8_t>(random() & 0xF0);  // another pattern half
      // Lengths from 0 to 21 cover an empty row, rows shorter than a block, and mixtures such as
      // 21 = 8 + 8 + 4 + 1.
      for (int n = 0; n <= 21; ++n) {
        uint32_t d[21], want[21], s1[21], s2[21];
        for (int i = 0; i < 21; ++i) d[i] = want[i] = random(), s1[i] = random(), s2[i] = random();
        // Odd lengths force the top byte on and even ones add nothing, so both uses of the
        // argument are run.
        const uint32_t set = n % 2 ? 0xFF000000u : 0u;
        Rop3Kernel(a)(want, s1, nullptr, n);
        Rop3Kernel(b)(want, s2, nullptr, n);
        for (int i = 0; i < n; ++i) want[i] |= set;
        // The upper halves now hold random bits; the result must still equal that of the clean
        // tables a and b.
        Rop3PairKernel(static_cast<uint8_t>((a & 15) | noise), static_cast<uint8_t>((b & 15) | noise))(d, s1, s2, n, set);
        // All 21 words are compared, not just n: beyond n both arrays still hold the same random
        // start value, so a kernel that writes too far is caught.
        for (int i = 0; i < 21; ++i) ASSERT_EQ(d[i], want[i]) << first << " then " << second << ", n " << n << ", i " << i;
      }
    }
  }
}

TEST(RasterRop, KernelsRunWholeRowsAndSkipUnusedOperands) {
  uint32_t d[3] = {0x00FF00FF, 0x12345678, 0xFFFFFFFF};
  uint32_t s[3] = {0xFFFF0000, 0x0F0F0F0F, 0x00000000};
  Rop3Kernel(Rop3Index(kSrcInvert))(d, s, nullptr, 3);
  EXPECT_EQ(d[0], 0x00FF00FFu ^ 0xFFFF0000u);
  EXPECT_EQ(d[1], 0x12345678u ^ 0x0F0F0F0Fu);
  EXPECT_EQ(d[2], 0xFFFFFFFFu);
  uint32_t e[2] = {1, 2};
  // Null operands are allowed where the table does not depend on them, so a kernel must not read
  // an operand it has no use for.
  Rop3Kernel(Rop3Index(kDstInvert))(e, nullptr, nullptr, 2);  // neither pattern nor source read
  EXPECT_EQ(e[0], ~1u);
  EXPECT_EQ(e[1], ~2u);
}

TEST(RasterRop, OperandUseFollowsTheTable) {
  struct Row { uint32_t rop; bool p, s, d; };
  // An operand counts as used when changing its bit can change the result; blackness gives 0
  // whatever comes in and so uses none, not even the destination.
  const Row rows[] = {{kSrcCopy, false, true, false}, {kPatCopy, true, false, false}, {kDstInvert, false, false, true},
                      {kBlackness, false, false, false}, {kSrcAnd, false, true, true}, {0x00A803A9, true, true, true},
                      {kPatInvert, true, false, true}};
  for (const Row& row : rows) {
    uint8_t i = Rop3Index(row.rop);
    EXPECT_EQ(Rop3UsesPattern(i), row.p) << std::hex << row.rop;
    EXPECT_EQ(Rop3UsesSource(i), row.s) << std::hex << row.rop;
    EXPECT_EQ(Rop3UsesDest(i), row.d) << std::hex << row.rop;
  }
}

// The sixteen binary modes by their names: result for (pen, dest) in (0,0), (0,1), (1,0), (1,1).
TEST(RasterRop, BinaryModesAsTernaryTables) {
  struct Row { int rop2; const char* name; int results[4]; };
  const Row rows[] = {
      {kR2Black, "BLACK", {0, 0, 0, 0}},        {kR2NotMergePen, "NOTMERGEPEN", {1, 0, 0, 0}},
      {kR2MaskNotPen, "MASKNOTPEN", {0, 1, 0, 0}}, {kR2NotCopyPen, "NOTCOPYPEN", {1, 1, 0, 0}},
      {kR2MaskPenNot, "MASKPENNOT", {0, 0, 1, 0}}, {kR2Not, "NOT", {1, 0, 1, 0}},
      {kR2XorPen, "XORPEN", {0, 1, 1, 0}},       {kR2NotMaskPen, "NOTMASKPEN", {1, 1, 1, 0}},
      {kR2MaskPen, "MASKPEN", {0, 0, 0, 1}},     {kR2NotXorPen, "NOTXORPEN", {1, 0, 0, 1}},
      {kR2Nop, "NOP", {0, 1, 0, 1}},             {kR2MergeNotPen, "MERGENOTPEN", {1, 1, 0, 1}},
      {kR2CopyPen, "COPYPEN", {0, 0, 1, 1}},     {kR2MergePenNot, "MERGEPENNOT", {1, 0, 1, 1}},
      {kR2MergePen, "MERGEPEN", {0, 1, 1, 1}},   {kR2White, "WHITE", {1, 1, 1, 1}},
  };
  for (const Row& row : rows) {
    // The pen takes the place of the pattern. COPYPEN gives 0, 0, 1, 1, which sets the
    // combinations 4 to 7 and makes the index 0xF0.
    uint8_t index = Rop3IndexOfRop2(row.rop2);
    EXPECT_FALSE(Rop3UsesSource(index)) << row.name;
    // pd packs the pair as pen * 2 + dest, the order of the results in each row, so pd 2 is pen 1
    // on destination 0.
    for (int pd = 0; pd < 4; ++pd) {
      uint32_t pen = (pd & 2) ? ~0u : 0u, dest = (pd & 1) ? ~0u : 0u;
      // The result must be the same for a source of all zeros and of all ones, as a pen mode knows
      // no source.
      for (uint32_t source : {0u, ~0u})
        EXPECT_EQ(RunKernel(index, pen, source, dest), row.results[pd] ? ~0u : 0u) << row.name << " " << pd;
    }
  }
}

}  // namespace
}  // namespace tav
