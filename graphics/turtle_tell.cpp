/*
 * Caches the told turtles of one level as a chain through their kNextTold links, keyed by that
 * level's mask bit, so repeated calls need no walk of the whole turtle list.
 */
#include "graphics/turtle_tell.h"

#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "core/services/turtle_selection.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"

namespace tav {

TellChainState TellChain;

Value ActiveTurtles() {
  if (TellChain.ActiveChainKey == TellMask()) return TellChain.ActiveChain;
  Value first, last;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    if (!(SelectionMask(t) & TellMask())) continue;
    if (last) SetRef(last, turtle::kNextTold, t);
    else first = t;
    last = t;
  }
  // The last turtle may still hold a link from an earlier chain, so it is cut here.
  if (last) SetRef(last, turtle::kNextTold, Value());
  TellChain.ActiveChain = first;
  TellChain.ActiveChainKey = TellMask();
  return first;
}

bool FirstActiveTurtle(Value* turtle) {
  *turtle = ActiveTurtles();
  if (*turtle) return true;
  SetError(kErrorNobodyTold);
  return false;
}

void ResetActiveChain() {
  // Key 0 equals no level's single bit, which forces a rebuild.
  TellChain.ActiveChainKey = 0;
  TellChain.ActiveChain = Value();
}

void SetActiveChain(Value turtle, uint32_t key) {
  SetRef(turtle, turtle::kNextTold, Value());
  TellChain.ActiveChain = turtle;
  TellChain.ActiveChainKey = key;
}

}  // namespace tav
