#pragma once
// The colour chooser CHCOLOR (`setpencolour`, `setfillcolour`, `setbackground`): the 16
// base colours in a list, a field that takes a palette index or an RGB list, three bars
// that mix red, green and blue, and a swatch of the colour. List, field, bars and swatch
// follow each other both ways: a bar mixing exactly a base colour turns the field into its
// index. The result is the field's text, such as 12 or [255 128 0].
//
// The field's keystrokes keep it a beginning of such a text (a number below 16, or "["
// and up to three numbers below 256 with single blanks, an optional blank and "]" last);
// closing wants it complete, else a beep and the chooser stays open.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// `colour` is 0x01000000 + palette index, or red + 256 green + 65536 blue.
int RunColourChooser(LogoWindow* owner, ByteString* text, uint16_t code, uint32_t colour);

// What a keystroke may leave in the field, and what closing takes.
bool ColourFieldTextAcceptable(const ByteString& text);
bool ColourFieldTextComplete(const ByteString& text);

}  // namespace tav
