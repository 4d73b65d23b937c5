/*
 * Scans lines byte by byte for the word rules that painting and editing share.
 */
#include "workspace/editor_words.h"

namespace tav {

bool IsVisibleDelimiter(uint8_t c) { return c != 0 && IsWordDelimiter(c); }

bool IsTextDelimiter(uint8_t c) { return c == 10 || c == 13 || IsWordDelimiter(c); }

std::vector<uint8_t> PrimitiveNameMask(const ByteString& line, const PrimitiveNameTest& namesPrimitive) {
  std::vector<uint8_t> mask(line.size(), 0);
  size_t i = 0;
  while (i < line.size()) {
    if (IsWordDelimiter(line[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < line.size() && !IsWordDelimiter(line[i])) ++i;
    // The word is the half-open range from start to i, so its delimiters stay 0 in the mask.
    if (namesPrimitive(line.substr(start, i - start))) {
      for (size_t k = start; k < i; ++k) mask[k] = 1;
    }
  }
  return mask;
}

int LeadingBlanks(const ByteString& line, int limit) {
  // CharAt gives NUL past the end, which stops the count: two blanks and a letter give 2 for limit
  // 8, and 1 for limit 1.
  int n = 0;
  while (n < limit && CharAt(line, n) == ' ') ++n;
  return n;
}

bool OnlyBlanks(const ByteString& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ') return false;
  }
  return true;
}

}  // namespace tav
