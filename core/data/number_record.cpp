/*
 * Moves number records to and from bytes: the packed form with its kind byte, the bare payload of
 * a number word, and the extended real inside both. Unpacking goes through the payload reader, so
 * both ways in restore kind and value by the same rules.
 */
#include "core/data/number_record.h"

#include <cstring>
#include <limits>

namespace tav {

void StoreExtended(long double value, uint8_t* bytes) {
  // On x86-64 the first 10 bytes of a long double are the extended format itself; the
  // rest is padding, which must not leak into stored words.
  uint8_t raw[sizeof(long double)] = {};
  std::memcpy(raw, &value, sizeof value);
  std::memcpy(bytes, raw, 10);
}

long double LoadExtended(const uint8_t* bytes) {
  const unsigned exponent = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  const bool integerBit = (bytes[7] & 0x80) != 0;
  // Exponent 0 passes without the integer bit, since zero and denormal values do not have it.
  if (exponent != 0 && !integerBit) return std::numeric_limits<long double>::quiet_NaN();
  uint8_t raw[sizeof(long double)] = {};
  std::memcpy(raw, bytes, 10);
  long double value;
  std::memcpy(&value, raw, sizeof value);
  return value;
}

std::array<uint8_t, kNumberRecordBytes> PackNumberRecord(const NumberRecord& number) {
  std::array<uint8_t, kNumberRecordBytes> bytes{};
  bytes[0] = number.kind;
  if (number.IsWhole()) {
    // Shifting an unsigned copy yields the two's complement bytes: -2 is stored as FE FF FF FF.
    const auto v = static_cast<uint32_t>(number.whole);
    for (int i = 0; i < 4; ++i) bytes[1 + i] = static_cast<uint8_t>(v >> (8 * i));
  } else {
    StoreExtended(number.real, &bytes[1]);
  }
  return bytes;
}

NumberRecord UnpackNumberRecord(const uint8_t* bytes) {
  return NumberFromPayload(bytes[0], bytes + 1, 10);
}

ByteString NumberPayload(const NumberRecord& number) {
  const auto packed = PackNumberRecord(number);
  return ByteString(packed.data() + 1, number.IsWhole() ? 4 : 10);
}

NumberRecord NumberFromPayload(uint8_t subtype, const uint8_t* bytes, size_t length) {
  uint8_t payload[10] = {};
  // The zeroed buffer stands in for missing bytes, and the cap of 10 keeps a longer payload from
  // overrunning it.
  std::memcpy(payload, bytes, length < 10 ? length : 10);
  NumberRecord number;
  number.kind = subtype;
  if (subtype == kWholeNumber) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(payload[i]) << (8 * i);
    number.whole = static_cast<int32_t>(v);
  } else {
    number.real = LoadExtended(payload);
  }
  return number;
}

}  // namespace tav
