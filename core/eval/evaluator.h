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

#include "core/heap/value.h"

namespace tav {

// What the last `test` found, for `iftrue` and `iffalse`; a procedure starts with none.
enum TestState : uint8_t {
  kTestFalse = 0,
  kTestTrue = 1,
  kNoTest = 2,
};

// The run record of one evaluation.
struct EvalContext {
  // The record's mode: a run from `RunList` enters with kRunList (the debugger's steps
  // enter with a DebugMode, all below it) and every run leaves with kEnded or kFailed.
  enum : uint8_t {
    kRunList = 5,  // a new run: the level pushes its own bottom frames first
    kEnded = 7,    // the lines ran to their end
    kFailed = 8,   // an uncaught error ended the run
  };
  uint8_t mode = kRunList;
  uint8_t traceLines = 0;
  uint8_t traceCalls = 0;
  uint8_t debugByte = 0;
  uint8_t tailCalls = 1;
  uint8_t testState = kNoTest;
  int32_t depth = 0;
  Value position;  // the cell of the next element of the current line
  Value lines;     // the cell whose element is the next line
  Value stackTop;
  Value opStackTop;
};

struct EvalLevel;

// The evaluator's own state, kept between runs; start-up and a test set it back whole
// (`Evaluator = EvaluatorState{}`). Only the evaluator's units (core/eval) change it,
// save the reset of the whole system and the top-level loop, which set
// `PrimitivesFirstCount` back after an error.
struct EvaluatorState {
  // While not 0, a name that is both a procedure and a primitive runs as the primitive.
  int32_t PrimitivesFirstCount = 0;
  // Set while `edit` runs: item editors then leave their errors in the error state.
  bool EditRunning = false;
  // The number of the last generated procedure (higher_order.h); 0 at start and after a
  // reset.
  uint32_t GeneratedProcedureCounter = 0;
  // The innermost level, null outside any.
  EvalLevel* CurrentLevel = nullptr;
};
extern EvaluatorState Evaluator;

// Runs an instruction list at a new level. Nothing for an empty list; a value that is no
// list sets the error of `run`. Afterwards `ErrorCode` tells whether it failed. Allocates.
void RunList(uint8_t kind, Value list);
// Runs the record's lines until they end, an uncaught error, or a debugger stop. Allocates.
void Evaluate(EvalContext& record);

}  // namespace tav
