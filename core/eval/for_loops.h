#pragma once
// The control list of `for` on words: checking and completing it, and the tests and
// steps between rounds, over the record-level counting of for_steps.h.
//
// A checked control list is [start end step] for numbers, and for pairs
// [start end step start.x start.y], the last two cells being those of the start pair,
// so that the odometer finds start.x again.

#include "core/heap/value.h"

namespace tav {

// True on error (3074 with the list as datum). On success the list is replaced by the
// completed one. Allocates.
bool CheckForControl(Value& control);
// Before the first round: whether the body runs. `rest` is the list without its start.
bool ForContinues(Value rest, Value variable);
// After a round: moves the variable on; false when the loop ends or an error was set.
// Allocates.
bool ForStep(Value variable, Value rest);

}  // namespace tav
