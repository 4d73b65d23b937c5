#pragma once
// The editor's words. A word is a maximal run of characters that are not delimiters;
// the delimiters are NUL, blank, the double quote and ( ) * + - / ; < = > [ ] ~. Every
// other character (letters, digits, ":", ".", "," and every byte above 127) belongs to
// words. Word-wise caret moves, double clicks, the chooser's word before the caret and the
// colouring of primitive names all cut text with these sets.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/data/text_utils.h"
#include "platform/byte_string.h"

namespace tav {

// The delimiters, NUL included, are IsWordDelimiter of core/data/text_utils.h.
// The delimiters without NUL.
bool IsVisibleDelimiter(uint8_t c);
// The delimiters and the line-break bytes CR and LF: where a word of the text ends.
bool IsTextDelimiter(uint8_t c);

// The character at `column` of a line, NUL past its end.
inline uint8_t CharAt(const ByteString& line, int column) {
  return column >= 0 && static_cast<size_t>(column) < line.size() ? line[static_cast<size_t>(column)] : 0;
}

// Whether a word names a primitive (in either language, without regard to case).
using PrimitiveNameTest = std::function<bool(const ByteString& word)>;

// One flag per character of `line`: 1 for the characters of words that name primitives.
std::vector<uint8_t> PrimitiveNameMask(const ByteString& line, const PrimitiveNameTest& namesPrimitive);

// The number of blanks that begin `line`, counting only columns before `limit`.
int LeadingBlanks(const ByteString& line, int limit);
// Whether the line holds nothing but blanks (an empty line does).
bool OnlyBlanks(const ByteString& line);

}  // namespace tav
