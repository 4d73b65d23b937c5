#pragma once
// Fields of the turtle record, read and written in place. The layout (core/heap/cell_layout.h,
// namespace `turtle`) is shared byte for byte with extension libraries and project files,
// so every access goes through the cell accessors; nothing here copies the record into a
// C++ struct. Positions, headings and home values are 6-byte reals (core/data/real48.h).
//
// None of these allocates; a turtle Value stays fresh across them.

#include <cstdint>
#include <cstring>

#include "core/data/real48.h"
#include "core/heap/cell_layout.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

namespace turtle {
// The three reals of the position and of the home.
constexpr unsigned kX = kPosition, kY = kPosition + 6, kHeading = kPosition + 12;
constexpr unsigned kHomeX = kHome, kHomeY = kHome + 6, kHomeHeading = kHome + 12;
constexpr unsigned kNameLimit = 16;
constexpr unsigned kFaceLimit = 32;
}  // namespace turtle

// Pen states.
inline constexpr uint8_t kPenUp = 0;
inline constexpr uint8_t kPenDown = 1;
inline constexpr uint8_t kPenReverse = 2;
inline constexpr uint8_t kPenErase = 3;

// Flag bits.
inline constexpr uint8_t kFlagWrap = 0x01;
inline constexpr uint8_t kFlagTinted = 0x02;

// Own rectangle states.
inline constexpr uint8_t kOwnRectNone = 0;
inline constexpr uint8_t kOwnRectSet = 1;
inline constexpr uint8_t kOwnRectRegion = 2;

// A rectangle of area pixels, all four edges inclusive, as the record keeps it.
struct AreaRect {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  bool IsEmpty() const { return left > right || top > bottom; }
  friend bool operator==(const AreaRect&, const AreaRect&) = default;
};

inline long double GetReal48Field(Value cell, unsigned off) { return UnpackReal48(CellPtr(cell) + off); }
// Stores the value rounded to a 6-byte real. A magnitude too large for one is
// kErrorFloatingPoint and leaves the field as it was.
[[nodiscard]] inline int SetReal48Field(Value cell, unsigned off, long double v) {
  Real48Bytes bytes;
  if (int error = PackReal48(v, bytes)) return error;
  std::memcpy(CellPtr(cell) + off, bytes.data(), bytes.size());
  return 0;
}

inline long double TurtleX(Value t) { return GetReal48Field(t, turtle::kX); }
inline long double TurtleY(Value t) { return GetReal48Field(t, turtle::kY); }
inline long double TurtleHeading(Value t) { return GetReal48Field(t, turtle::kHeading); }

inline AreaRect GetAreaRect(Value t, unsigned off) {
  return {GetI16(t, off), GetI16(t, off + 2), GetI16(t, off + 4), GetI16(t, off + 6)};
}
inline void SetAreaRect(Value t, unsigned off, const AreaRect& r) {
  SetI16(t, off, r.left);
  SetI16(t, off + 2, r.top);
  SetI16(t, off + 4, r.right);
  SetI16(t, off + 6, r.bottom);
}
inline AreaRect ScreenRect(Value t) { return GetAreaRect(t, turtle::kScreenRect); }
inline void SetScreenRect(Value t, const AreaRect& r) { SetAreaRect(t, turtle::kScreenRect, r); }

// The own rectangle in turtle coordinates: left x, top y, right x, bottom y.
inline AreaRect OwnRect(Value t) { return GetAreaRect(t, turtle::kOwnRect); }

inline bool IsWrapping(Value t) { return (GetU8(t, turtle::kFlags) & kFlagWrap) != 0; }
inline bool IsShown(Value t) { return GetU8(t, turtle::kShown) != 0; }
inline bool IsBox(Value t) { return GetU8(t, turtle::kBoxKind) != 0; }
inline uint32_t SelectionMask(Value t) { return GetU32(t, turtle::kSelectionMask); }
inline void SetSelectionMask(Value t, uint32_t mask) { SetU32(t, turtle::kSelectionMask, mask); }
inline Value NextTurtle(Value t) { return GetRef(t, turtle::kNext); }
inline Value NextTold(Value t) { return GetRef(t, turtle::kNextTold); }

// The name, at most 16 characters.
inline ByteString TurtleName(Value t) {
  const uint8_t* p = CellPtr(t) + turtle::kName;
  unsigned n = p[0] > turtle::kNameLimit ? turtle::kNameLimit : p[0];
  return ByteString(p + 1, n);
}
// Cuts the name to 16 characters; the unused bytes become 0.
inline void SetTurtleName(Value t, const ByteString& name) {
  uint8_t* p = CellPtr(t) + turtle::kName;
  size_t n = name.size() < turtle::kNameLimit ? name.size() : turtle::kNameLimit;
  std::memset(p, 0, turtle::kNameLimit + 1);
  p[0] = static_cast<uint8_t>(n);
  if (n) std::memcpy(p + 1, name.data(), n);
}

}  // namespace tav
