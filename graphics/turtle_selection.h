#pragma once
// `tell` and `ask`: the primitives that choose the told turtles at the current level
// (graphics/turtle_tell.h keeps the levels and the chain they set), and the selection
// service that the evaluator's ask and each blocks call (core/services/turtle_selection.h),
// installed here.

#include "core/heap/value.h"

namespace tav {

// `tell` (without the ask flag: refused with 272 inside ask or each): pops n inputs;
// a word names one turtle, a list several (its empty lists ignored); an unknown name is
// error 31 with the name, and the inputs not yet taken are dropped.
void TellTurtles(int n, bool ask);
// The ask step for one value already taken off the stack.
void TellTurtlesValue(Value who, bool ask);

// What the evaluator's blocks need (core/services/turtle_selection.h). The evaluator moves
// `TellMask()` itself; these work at the level it has set.
void InstallTurtleSelection();

}  // namespace tav
