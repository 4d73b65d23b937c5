#include "core/services/turtle_selection.h"

namespace tav {

uint32_t TellMask = 1;

namespace {
const TurtleSelectionService* gService = nullptr;
}

void InstallTurtleSelectionService(const TurtleSelectionService* service) { gService = service; }

void TellTurtles(Value who) {
  if (gService) gService->tellTurtles(who);
}

void PopTellLevel() {
  if (gService) gService->popTellLevel();
  if (TellMask > 1) TellMask >>= 1;
}

bool EachFirstTurtle() { return gService && gService->eachFirstTurtle(); }
bool EachNextTurtle() { return gService && gService->eachNextTurtle(); }

void UpdateVariableBox(Value record) {
  if (gService) gService->updateVariableBox(record);
}

void ResetTellLevels() {
  TellMask = 1;
  if (gService) gService->resetSelection();
}

}  // namespace tav
