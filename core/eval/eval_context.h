#pragma once
// The records the evaluator (core/eval/evaluator.h) runs on: the run record of one
// evaluation and the evaluator's own state between runs, apart from the evaluator's
// entry points, so that its helpers (the debugger's steps, the higher-order primitives,
// the level's internals) name them without including the evaluator.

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

// A number word of digits alone that the evaluator read: an entry of the cache that
// core/eval/digit_words.h keeps, with its owner and its rule.
struct DigitWord {
  uint32_t word = 0;        // the word's reference; 0, which names no word, when unused
  uint32_t regionEnds = 0;  // RegionEnds of the word's selector when it was remembered
  int32_t whole = 0;        // the number its digits make
};
constexpr unsigned kDigitWordSlotBits = 9;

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
  // The cache of core/eval/digit_words.h; a reset of this record empties it.
  DigitWord DigitWords[1u << kDigitWordSlotBits];
};
extern EvaluatorState Evaluator;

}  // namespace tav
