#pragma once
// QuoteInput: the text a user typed for one input of a primitive or procedure, made into
// Logo text of the input's kind, as the universal chooser returns it. Words get a double
// quote in front and their delimiters escaped with a backslash, lists their brackets,
// variables (":name") their delimiters escaped; a text that begins with "[" or "(" is
// taken as typed when its brackets balance. An empty result means the text is not
// acceptable (unbalanced brackets).
//
// The kinds are the nibbles of a primitive's input-kinds byte (InputKind of
// core/names/primitive_table.h): a value is a word or a list (a list when the text holds
// an unescaped blank after its second character), numbers and modes are taken as typed,
// lists of numbers, lists and commands are lists, every other kind a word. Procedures'
// inputs are values.

#include "platform/byte_string.h"

namespace tav {

ByteString QuoteInput(const ByteString& text, int kind);

// The delimiters a word's text escapes: NUL, blank, " ( ) * + - / ; < = > [ ] ~.
bool IsChooserDelimiter(uint8_t c);

}  // namespace tav
