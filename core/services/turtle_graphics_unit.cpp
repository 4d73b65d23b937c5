/*
 * Runs the graphics routines through one optional table. Both the table and the entry called are
 * tested, so a unit may leave a routine null and that step is skipped.
 */
#include "core/services/turtle_graphics_unit.h"

namespace tav {
namespace {
const TurtleGraphicsUnit* gUnit = nullptr;
}

void InstallTurtleGraphicsUnit(const TurtleGraphicsUnit* unit) { gUnit = unit; }

void InstallTurtlePrimitiveGroup() {
  if (gUnit && gUnit->installPrimitives) gUnit->installPrimitives();
}

void StartTurtleGraphics() {
  if (gUnit && gUnit->start) gUnit->start();
}

void EraseEveryTurtle() {
  if (gUnit && gUnit->eraseAll) gUnit->eraseAll();
}

void ResetTurtleGraphics() {
  if (gUnit && gUnit->reset) gUnit->reset();
}

}  // namespace tav
