#pragma once
// Where the debugger stands: the procedure it holds and the line of that procedure it
// stopped on, with the further lines that belong to the same instruction. The item view
// of that procedure marks those lines with a magenta bar while it draws; the debugger
// sets the marker and repaints the view through the memory window
// (frame/memory_window_link.h).
//
// `DebugProcedure` is the procedure's name word (null for none). It is a collector root
// for the whole run: the item-view unit registers it at start-up. `DebugLine` is -1 while
// the debugger stands nowhere; the lines are counted as the view prints them, the title
// line being line 0.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

extern Value DebugProcedure;
extern int16_t DebugLine;
extern uint16_t DebugLineSpan;

// Whether the debugger stands in a procedure.
bool DebugMarkerActive();

}  // namespace tav
