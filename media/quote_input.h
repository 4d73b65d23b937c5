#pragma once
// QuoteInput: the text a user typed for one input of a primitive or procedure, made into
// Logo text of the input's kind, as the universal chooser returns it. Words get a double
// quote in front and their delimiters escaped with a backslash, lists their brackets,
// variables (":name") their delimiters escaped; a text that begins with "[" or "(" is
// taken as typed when its brackets balance. An empty result means the text is not
// acceptable (unbalanced brackets).
//
// The kinds are the nibbles of a primitive's input-kinds byte: 2 a word or a list (a list
// when the text holds an unescaped blank after its second character), 4 and 7 taken as
// typed, 5, 8 and 10 a list, every other kind a word. Procedures' inputs are of kind 2.

#include "platform/byte_string.h"

namespace tav {

ByteString QuoteInput(const ByteString& text, int kind);

// The delimiters a word's text escapes: NUL, blank, " ( ) * + - / ; < = > [ ] ~.
bool IsChooserDelimiter(uint8_t c);

}  // namespace tav
