#pragma once
// FillPixels: one 32-bit value written into a run of pixels of an image's row.
//
// Written eight pixels a step, so that the compiler stores them in wide stores at -O2
// (a plain loop, or std::fill, stores one pixel a step): clearing a paper or a text
// window's row is then a small part of the cost it was.

#include <cstddef>
#include <cstdint>

namespace tav::platform {

inline void FillPixels(uint32_t* __restrict row, size_t n, uint32_t value) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (size_t k = 0; k < 8; ++k) row[i + k] = value;
  for (; i < n; ++i) row[i] = value;
}

}  // namespace tav::platform
