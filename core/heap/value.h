#pragma once
// Value: a Logo value, a far reference to a cell of the collected heap.
//
// A reference is 32 bits: the region's 16-bit selector (0 never names a region) and a
// 16-bit offset into that region. The null reference stands for the empty list inside
// the interpreter. A Value held in a C++ variable is only valid until the next
// allocation, unless the variable is registered as a root (core/heap/roots.h): the collector
// moves cells. Checked builds (TAVRINO_CHECK_REFS) stamp every Value with the collection
// epoch in which it was loaded and refuse to dereference a stale one.

#include <cstdint>

namespace tav {

class Value {
 public:
  constexpr Value() = default;
  // A reference loaded now; in checked builds stamped with the current epoch.
#if TAVRINO_CHECK_REFS
  static Value FromRaw(uint32_t raw);
#else
  static Value FromRaw(uint32_t raw) {
    Value v;
    v.raw_ = raw;
    return v;
  }
#endif

  uint32_t raw() const { return raw_; }
  uint16_t selector() const { return static_cast<uint16_t>(raw_ >> 16); }
  uint16_t offset() const { return static_cast<uint16_t>(raw_); }
  bool IsNull() const { return raw_ == 0; }
  explicit operator bool() const { return raw_ != 0; }

  friend bool operator==(Value a, Value b) { return a.raw_ == b.raw_; }
  friend bool operator!=(Value a, Value b) { return a.raw_ != b.raw_; }

#if TAVRINO_CHECK_REFS
  uint32_t epoch() const { return epoch_; }
#endif

 private:
  friend class HeapAccess;
  uint32_t raw_ = 0;
#if TAVRINO_CHECK_REFS
  uint32_t epoch_ = 0;
#endif
};

}  // namespace tav
