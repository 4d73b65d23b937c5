#pragma once
// The text-colour chooser CHSETTC (`settc`): the colours of the text window, picked from
// two lists of the 16 base colours (the text on the left, the background on the right)
// or typed as one number, background x 16 + text, with a sample of the text window's
// letters in those colours. The result is the number.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// Starts on `attribute`; 107 (Do it), 1 (Insert) with the number in `text`, or 2.
int RunTextColourChooser(LogoWindow* owner, ByteString* text, uint16_t code, int attribute);

}  // namespace tav
