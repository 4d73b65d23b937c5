#pragma once
// What the interpreter needs of the turtles: the tell levels of `ask` and `each`, and the
// refresh of turtle boxes that show a variable. The turtle graphics installs its service;
// until then no turtle exists and boxes need no refresh.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// The tell levels in force, which this unit keeps: bit k set, the selection of level k
// is in force; 1 at the top level. `ask` and `each` (core/eval/control_primitives.h) push
// a level, PopTellLevel ends one, and the resets set it back to 1.
uint32_t TellMask();
void SetTellMask(uint32_t mask);

struct TurtleSelectionService {
  // Selects the turtles named by the value at the level of `TellMask()` (ask).
  void (*tellTurtles)(Value who);
  // Ends the innermost level: its selection goes.
  void (*popTellLevel)();
  // `each`: selects the first selected turtle alone at the new level; false when none.
  bool (*eachFirstTurtle)();
  // The next one; false when all were visited.
  bool (*eachNextTurtle)();
  // A box shows the variable of the record: redraw it.
  void (*updateVariableBox)(Value record);
  // The top-level loop's reset after an error.
  void (*resetSelection)();
};

void InstallTurtleSelectionService(const TurtleSelectionService* service);

void TellTurtles(Value who);
void PopTellLevel();
bool EachFirstTurtle();
bool EachNextTurtle();
void UpdateVariableBox(Value record);
void ResetTellLevels();

}  // namespace tav
