#include "platform/raster/raster_rop.h"

#include <array>
#include <cstddef>
#include <utility>

namespace tav {
namespace {

// The operation's boolean formula as a sum of its minterms; the compiler folds away the terms
// whose table bit is clear and simplifies the rest.
template <uint8_t C>
constexpr uint32_t Apply(uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  if constexpr ((C & 0x01) != 0) r |= ~p & ~s & ~d;
  if constexpr ((C & 0x02) != 0) r |= ~p & ~s & d;
  if constexpr ((C & 0x04) != 0) r |= ~p & s & ~d;
  if constexpr ((C & 0x08) != 0) r |= ~p & s & d;
  if constexpr ((C & 0x10) != 0) r |= p & ~s & ~d;
  if constexpr ((C & 0x20) != 0) r |= p & ~s & d;
  if constexpr ((C & 0x40) != 0) r |= p & s & ~d;
  if constexpr ((C & 0x80) != 0) r |= p & s & d;
  return r;
}

template <uint8_t C>
[[gnu::always_inline]] inline void Pixel(uint32_t* __restrict d, const uint32_t* __restrict s,
                                         const uint32_t* __restrict p, int i) {
  uint32_t pv = 0, sv = 0, dv = 0;
  if constexpr (Rop3UsesPattern(C)) pv = p[i];
  if constexpr (Rop3UsesSource(C)) sv = s[i];
  if constexpr (Rop3UsesDest(C)) dv = d[i];
  d[i] = Apply<C>(pv, sv, dv);
}

// The destination row is a buffer of its own, never the source or the pattern. The pixels
// go in blocks of 8, whose known count lets the compiler use vector instructions, then
// one by one.
template <uint8_t C>
void Row(uint32_t* __restrict d, const uint32_t* __restrict s, const uint32_t* __restrict p, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8)
    for (int k = 0; k < 8; ++k) Pixel<C>(d, s, p, i + k);
  for (; i < n; ++i) Pixel<C>(d, s, p, i);
}

template <std::size_t... I>
constexpr std::array<Rop3Row, 256> MakeTable(std::index_sequence<I...>) {
  return {&Row<static_cast<uint8_t>(I)>...};
}

constexpr std::array<Rop3Row, 256> kKernels = MakeTable(std::make_index_sequence<256>{});

// A table without a pattern from its half for pattern bit 0.
constexpr uint8_t WithoutPattern(unsigned half) { return static_cast<uint8_t>((half & 15) | (half & 15) << 4); }

template <uint8_t A, uint8_t B>
[[gnu::always_inline]] inline void PairPixel(uint32_t* __restrict d, const uint32_t* __restrict s1,
                                             const uint32_t* __restrict s2, int i, uint32_t set) {
  d[i] = Apply<B>(0, s2[i], Apply<A>(0, s1[i], d[i])) | set;
}

// In blocks of 8, then of 4, then one by one, as Row.
template <uint8_t A, uint8_t B>
void PairRow(uint32_t* __restrict d, const uint32_t* __restrict s1, const uint32_t* __restrict s2, int n,
             uint32_t set) {
  int i = 0;
  for (; i + 8 <= n; i += 8)
    for (int k = 0; k < 8; ++k) PairPixel<A, B>(d, s1, s2, i + k, set);
  if (i + 4 <= n) {
    for (int k = 0; k < 4; ++k) PairPixel<A, B>(d, s1, s2, i + k, set);
    i += 4;
  }
  for (; i < n; ++i) PairPixel<A, B>(d, s1, s2, i, set);
}

// Entry 16 a + b is the pair of the tables whose halves are a and b.
template <std::size_t... I>
constexpr std::array<Rop3PairRow, 256> MakePairTable(std::index_sequence<I...>) {
  return {&PairRow<WithoutPattern(I >> 4), WithoutPattern(I)>...};
}

constexpr std::array<Rop3PairRow, 256> kPairKernels = MakePairTable(std::make_index_sequence<256>{});

}  // namespace

Rop3Row Rop3Kernel(uint8_t index) { return kKernels[index]; }

Rop3PairRow Rop3PairKernel(uint8_t first, uint8_t second) { return kPairKernels[(first & 15u) << 4 | (second & 15u)]; }

}  // namespace tav
