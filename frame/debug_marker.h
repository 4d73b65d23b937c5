#pragma once
// Where the debugger stands (`DebugMarker`): the procedure it holds and the line of that procedure it
// stopped on, with the further lines that belong to the same instruction. The item view
// of that procedure marks those lines with a magenta bar while it draws; the debugger
// (frame/debugger.h) sets the marker and repaints the view through the memory window
// (frame/memory_window_link.h).
//
// `DebugProcedure` is the procedure's name record (null for none), which reads as its
// name like a word; name records never move, and the item-view unit registers it as a
// collector root at start-up all the same. `DebugLine` is -1 while the debugger stands
// nowhere; the lines are counted as the view prints them, the title line being line 0.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// The debugger owns the marker; the item views only read it. A test sets it back whole
// (`DebugMarker = DebugMarkerState{}`).
struct DebugMarkerState {
  Value DebugProcedure;
  int16_t DebugLine = -1;
  uint16_t DebugLineSpan = 0;
};
extern DebugMarkerState DebugMarker;

// Whether the debugger stands in a procedure.
bool DebugMarkerActive();

}  // namespace tav
