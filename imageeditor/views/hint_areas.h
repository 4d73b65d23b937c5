#pragma once
// The parts of the window whose hints go by the part, not by a command or field: the
// views name them to the status line, and the status line's hints take them in place of
// a command number.

namespace tav::paint {

enum HintArea : int {
  kHintAreaLast = -1,         // ShowHint only: the hint shown last, again
  kHintAreaNone = 0,          // no command under the pointer: the opening hint
  kHintAreaZoom = 1,          // the zoomed view: how to draw
  kHintAreaOutsideImage = 2,  // the zoomed view's scroll bars: beyond the image's cells
  kHintAreaRealSize = 5,      // the real-size phase: what a click there does
};

}  // namespace tav::paint
