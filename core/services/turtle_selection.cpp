/*
 * Keeps the mask of tell levels here and leaves the selections themselves to the installed
 * service, so the mask works without one.
 */
#include "core/services/turtle_selection.h"

namespace tav {

namespace {
const TurtleSelectionService* gService = nullptr;
uint32_t gTellMask = 1;
}

uint32_t TellMask() { return gTellMask; }
void SetTellMask(uint32_t mask) { gTellMask = mask; }

void InstallTurtleSelectionService(const TurtleSelectionService* service) { gService = service; }

void TellTurtles(Value who) {
  if (gService) gService->tellTurtles(who);
}

void PopTellLevel() {
  // The service runs first, while the mask still includes the level being ended.
  if (gService) gService->popTellLevel();
  // Drops one level but never the top one: 4 becomes 2, then 1, and 1 stays.
  if (gTellMask > 1) gTellMask >>= 1;
}

bool EachFirstTurtle() { return gService && gService->eachFirstTurtle(); }
bool EachNextTurtle() { return gService && gService->eachNextTurtle(); }

void UpdateVariableBox(Value record) {
  if (gService) gService->updateVariableBox(record);
}

void ResetTellLevels() {
  // Set before the service is called, so its reset already sees the top level.
  gTellMask = 1;
  if (gService) gService->resetSelection();
}

}  // namespace tav
