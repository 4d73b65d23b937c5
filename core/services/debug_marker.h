#pragma once
// The debugger's current line: the procedure in which a debugged run is held suspended
// and the printed lines of its listing that run next. The debugger writes it before and
// after each of its steps; the item views read it while they paint and mark those lines
// in the view of that procedure (a filled magenta bar, RGB 255, 0, 255).
//
// Invariant: the marker marks nothing exactly when `DebugLine` is -1. `DebugProcedure`
// may then still name the procedure of the last stop, whose view the debugger repaints
// when the mark goes.
//
// Lines are those of the printed listing: the title line is 0, the first body line 1, and
// a body line that the reader recorded with line breaks takes one printed line more for
// each break.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// A name record, or none. Name records never move, so the reference needs no root.
extern Value DebugProcedure;
extern int16_t DebugLine;
// How many printed lines after `DebugLine` the same line of the procedure takes.
extern uint16_t DebugLineSpan;

// Whether the view of the procedure `record` marks its printed line `line`.
bool IsDebugLine(Value record, int line);

}  // namespace tav
