/*
 * Keeps the entries in an array with the oldest at index 0: Add appends at the count, and Take
 * shifts the rest down.
 */
#include "frame/key_queue.h"

#include <algorithm>
#include <cassert>

namespace tav {

bool KeyQueue::Add(std::initializer_list<uint16_t> entries) {
  int n = static_cast<int>(entries.size());
  // Checked before anything is written: with 62 queued, a group of three is refused whole.
  if (count_ + n > kCapacity) return false;
  for (uint16_t entry : entries) entries_[count_++] = entry;
  return true;
}

uint16_t KeyQueue::Take() {
  assert(count_ > 0);
  uint16_t first = entries_[0];
  std::copy(entries_.begin() + 1, entries_.begin() + count_, entries_.begin());
  --count_;
  return first;
}

}  // namespace tav
