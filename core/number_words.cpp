/*
 * Converts between words and numbers. A number word keeps its value in binary in its data bytes,
 * so reading one back needs no parsing, while other text is parsed each time it is asked for. The
 * subtype tells which binary form the data holds.
 */
#include "core/number_words.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cell_heap.h"
#include "core/cell_layout.h"
#include "core/values.h"
#include "core/words.h"

namespace tav {

bool WordToNumber(Value word, NumberValue& out) {
  if (!IsWord(word) || IsImage(word)) return false;
  if (TagOf(word) == kTagWord) {
    uint8_t subtype = GetU8(word, word_node::kSubtype);
    if (subtype == kWordWhole) {
      out = {true, GetI32(word, word_node::kData), 0};
      return true;
    }
    if (subtype == kWordReal) {
      out = {false, 0, GetField<long double>(word, word_node::kData)};
      return true;
    }
  }
  ByteString text = GetString(word);
  if (text.empty()) return false;
  std::string s = text.bytes();
  char* end = nullptr;
  long double r = std::strtold(s.c_str(), &end);
  // The whole text must be consumed, so "12abc" is refused. The letter test drops the hex,
  // infinity and NaN spellings that strtold also accepts.
  if (end == s.c_str() || *end != '\0' || s.find_first_of("xXnNiIpP") != std::string::npos) return false;
  // "12" becomes whole, while "12.0", "1e3" and 2147483648 stay real.
  if (s.find_first_of(".eE") == std::string::npos && r >= -2147483648.0L && r <= 2147483647.0L) {
    out = {true, static_cast<int32_t>(r), 0};
  } else {
    out = {false, 0, r};
  }
  return true;
}

ByteString NumberWordText(Value word, bool formatted) {
  uint8_t subtype = GetU8(word, word_node::kSubtype);
  char buf[64];
  if (subtype == kWordWhole) {
    std::snprintf(buf, sizeof buf, "%d", GetI32(word, word_node::kData));
  } else {
    std::snprintf(buf, sizeof buf, "%.18Lg", GetField<long double>(word, word_node::kData));
  }
  return ByteString(std::string(buf));
}

Value NewWholeWord(int32_t v) {
  Value w = NewWordNode(kWordWhole, 4);
  SetI32(w, word_node::kData, v);
  return w;
}

Value NewRealWord(long double v) {
  Value w = NewWordNode(kWordReal, 10);
  // An x87 long double has ten value bytes; the rest of its storage is padding.
  std::memcpy(CellPtr(w) + word_node::kData, &v, 10);
  return w;
}

}  // namespace tav
