#pragma once
// The phase chooser (dialog CHSETPHASE) for the input of `setframe`: the phases of the
// told turtle's shape in one row of pictures with their numbers, the current phase
// selected; Do it or Insert answer the selected phase's number. Without a selection
// neither ends the dialog.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

struct PhaseChoice {
  uint16_t primitive = 0;
  int currentPhase = 1;  // 1-based
  bool doItAllowed = false;
  bool insertAllowed = false;
};

// 107 (Do it) or 1 (Insert) with `text` the chosen phase's number in decimal, or 2 when
// cancelled (the text as it was). `image` stays rooted by the caller while the dialog
// runs.
int RunPhaseChooser(LogoWindow* owner, ByteString* text, Value image, const PhaseChoice& choice);

}  // namespace tav
