/*
 * Turns a message number into a fixed text; a number without a case gives an empty string, not an
 * error.
 */
#include "frame/frame_texts.h"

namespace tav {

ByteString FrameMessageText(int n) {
  // FIXME: CopyMessageText(n) of the numbered texts.
  switch (n) {
    case 11: return ByteString::Ascii("Hide the speed bar");
    case 12: return ByteString::Ascii("Show the speed bar");
    case 54: return ByteString::Ascii("&Move");
    case 64: return ByteString::Ascii("Tavrelius Logo is already running.");
    case 144: return ByteString::Ascii("Tavrelius Logo");
    default: return ByteString();
  }
}

}  // namespace tav
