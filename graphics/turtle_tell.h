#pragma once
// The selection of told turtles: the levels of `tell`, `ask` and `each`, and the chain of
// told turtles that every turtle primitive walks. The primitives that set a level, and the
// evaluator's selection service, are graphics/turtle_selection.h's.
//
// Level k is bit k of the turtles' 32-bit selection masks; `TellMask()` (core) holds exactly
// one bit, 1 << depth, depth being the number of enclosing ask or each blocks. `tell`
// works only at depth 0; ask and each work on a fresh level above the current one, so
// ending a block (PopTellLevel) brings back the outer selection untouched.
//
// Invariant: while `ActiveChainKey` equals `TellMask()`, `ActiveChain` and the turtles'
// next-told links are the turtles whose mask has that bit, in list order; any change of
// a mask or of the list order drops the chain (ResetActiveChain), and the next
// ActiveTurtles rebuilds it. Nothing here allocates.

#include <cstdint>

#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/value.h"
#include "graphics/turtle_record.h"

namespace tav {

// The chain of told turtles, one record: this unit keeps it, and the turtle list drops it
// (ResetActiveChain) when the list changes. `ActiveChain` is a root.
struct TellChainState {
  Value ActiveChain;
  uint32_t ActiveChainKey = 1;
};
extern TellChainState TellChain;

// The first told turtle of the current level, 0 when nobody is told.
Value ActiveTurtles();
// Error 32 and false when nobody is told.
bool FirstActiveTurtle(Value* turtle);
void ResetActiveChain();
// The chain is `turtle` alone, for `key`.
void SetActiveChain(Value turtle, uint32_t key);

// Runs `fn` on every told turtle in list order, handing it the turtle as a root: the work
// may collect or let messages through, so `fn` reads the turtle afresh from the root after
// such a call. With `stopOnError` the walk ends once an error is set.
template <class Fn>
void ForEachToldTurtle(bool stopOnError, Fn fn) {
  Root walk;
  for (Value t = ActiveTurtles(); t; t = NextTold(walk)) {
    if (stopOnError && ErrorState.ErrorCode) break;
    walk = t;
    fn(walk);
  }
}

}  // namespace tav
