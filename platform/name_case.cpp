/*
 * Names are folded to upper case byte by byte through UpperLetter1257, either into a new string or
 * while two names are compared.
 */
#include "platform/name_case.h"

#include "platform/letter_case.h"

namespace tav {

uint8_t FoldNameByte(uint8_t byte) { return UpperLetter1257(byte); }

ByteString FoldName(std::string_view bytes) {
  ByteString out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(FoldNameByte(static_cast<uint8_t>(c)));
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // One byte folds to one byte, so names of different lengths can't match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldNameByte(static_cast<uint8_t>(a[i])) != FoldNameByte(static_cast<uint8_t>(b[i]))) return false;
  }
  return true;
}

}  // namespace tav
