#pragma once
// What the text tool remembers for the run: the font, the text and the offset of the
// text in its preview.

#include "platform/byte_string.h"
#include "platform/font_dialog.h"

namespace tav::paint {

struct TextToolState {
  // No face: none chosen yet, and the dialog starts on the system font (bold, 10 points).
  platform::FontChoice font{ByteString(), 10, 700, false};
  ByteString text;
  int offset = 0;  // pixels the text is moved up
};

}  // namespace tav::paint
