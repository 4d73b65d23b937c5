#pragma once
// The evaluator: runs lists of Logo lines.
//
// An evaluator level is one call of `Evaluate`. Inside a level, procedure calls, loops
// and nested lists push frames on `OpStack` rather than nesting C++ calls, so the whole
// state of a run lives in `Stack`, `OpStack` and the run record: a run can be suspended
// between lines and resumed, and an error can cut the stacks back to a catch point.
// Every error of a level, and every jump to the catch point while it runs, comes back to
// the level's error path; the caller of `RunList` sees `ErrorCode` afterwards.

#include <cstdint>

#include "core/eval/eval_context.h"
#include "core/heap/value.h"

namespace tav {

// Runs an instruction list at a new level. Nothing for an empty list; a value that is no
// list sets the error of `run`. Afterwards `ErrorCode` tells whether it failed. Allocates.
void RunList(uint8_t kind, Value list);
// Runs the record's lines until they end, an uncaught error, or a debugger stop. Allocates.
void Evaluate(EvalContext& record);

}  // namespace tav
