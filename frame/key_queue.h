#pragma once
// The text window's queue of input codes: at most 64 16-bit entries, oldest first. A key
// or mouse event adds one, two or three entries together, or, when they do not all fit,
// none of them (the caller beeps); entries already queued stay.
//
// Entries: a plain character is its code, plus 256 with Shift. An extended key is 0 and
// then its code (plus 256 with Shift). A mouse event is 0, the mouse code and the cell as
// row * 256 + column.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace tav {

class KeyQueue {
 public:
  static constexpr int kCapacity = 64;

  // False, adding nothing, when the entries do not fit.
  bool Add(std::initializer_list<uint16_t> entries);
  // The oldest entry; the queue must not be empty.
  uint16_t Take();
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }

 private:
  std::array<uint16_t, kCapacity> entries_{};
  int count_ = 0;
};

}  // namespace tav
