#include "graphics/turtle_selection.h"

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/services/turtle_selection.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_boxes.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"

namespace tav {
namespace {

void ClearLevel(uint32_t bit) {
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) SetSelectionMask(t, SelectionMask(t) & ~bit);
}

// Gives the turtle named by the word the current bit; false with error 31 when none.
bool TellOne(Value name) {
  Value turtle;
  if (!LookupTurtle(name, &turtle)) {
    SetError(kErrorNoSuchTurtle, name);
    return false;
  }
  SetSelectionMask(turtle, SelectionMask(turtle) | TellMask());
  return true;
}

void TellValue(Value who) {
  if (!IsList(who)) {
    TellOne(who);
    return;
  }
  for (Value rest = who; !IsEmptyList(rest); rest = ListNext(rest)) {
    Value item = ListFirst(rest);
    if (IsEmptyList(item)) continue;
    if (!TellOne(item)) return;
  }
}

// The first turtle after `after` (from the front for 0) whose mask has the bit.
Value NextSelected(Value after, uint32_t bit) {
  for (Value t = after ? NextTurtle(after) : gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    if (SelectionMask(t) & bit) return t;
  }
  return Value();
}

// The turtle alone at the current level.
void TellAlone(Value turtle) {
  ClearLevel(TellMask());
  SetSelectionMask(turtle, SelectionMask(turtle) | TellMask());
  SetActiveChain(turtle, TellMask());
}

bool RefusedInsideAsk() {
  if (TellMask() == 1) return false;
  SetError(kErrorTellInsideAsk);
  return true;
}

bool ServiceEachFirst() {
  ResetActiveChain();
  Value first = NextSelected(Value(), TellMask() >> 1);
  if (!first) return false;
  TellAlone(first);
  return true;
}

bool ServiceEachNext() {
  Value current = ActiveTurtles();
  ResetActiveChain();
  Value next = NextSelected(current, TellMask() >> 1);
  if (!next) return false;
  TellAlone(next);
  return true;
}

void ServiceTell(Value who) { TellTurtlesValue(who, true); }

void ServiceReset() {
  ResetActiveChain();
  // A batch left open by an error that jumped out of a turtle primitive would make the
  // next show or hide defer itself for ever.
  RedrawBatch.BatchOpen = 0;
}

void ServiceUpdateBox(Value record) { RefreshVariableBox(record); }

const TurtleSelectionService kService = {ServiceTell, ResetActiveChain, ServiceEachFirst,
                                         ServiceEachNext, ServiceUpdateBox, ServiceReset};

}  // namespace

void TellTurtlesValue(Value who, bool ask) {
  if (!ask && RefusedInsideAsk()) return;
  ResetActiveChain();
  ClearLevel(TellMask());
  TellValue(who);
  if (ask) ActiveTurtles();
}

void TellTurtles(int n, bool ask) {
  if (!ask && RefusedInsideAsk()) {
    DropOperands(n);
    return;
  }
  ResetActiveChain();
  ClearLevel(TellMask());
  int i = 0;
  for (; i < n && !ErrorState.ErrorCode; ++i) TellValue(PopOperand());
  DropOperands(n - i);
  if (ask) ActiveTurtles();
}

void InstallTurtleSelection() { InstallTurtleSelectionService(&kService); }

}  // namespace tav
