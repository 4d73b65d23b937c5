#pragma once
// The higher-order primitives `apply`, `map`, `filter` and `generate`: turning a
// template into a procedure, building the instruction list that runs it on values, and
// the steps that the evaluator takes with the output of each run. The evaluator owns the
// iteration frame (code 293) and runs the lists; this unit only says what runs next.
//
// Invariants:
// - A template that is a list becomes an ordinary procedure named "internal.proc" and a
//   number, the value `GeneratedProcedureCounter` takes when it is raised before the
//   definition (numbers whose name already has a procedure are skipped, so a user's
//   procedure is never replaced). The iteration frame's `Count` keeps the numbers (low
//   16 bits the first, high 16 bits a second one, 0 none); `EraseGeneratedProcedures`
//   removes those procedures whenever the frame ends, however it ends, and lowers the
//   counter again when a number was its last. A failed set-up leaves no generated
//   procedure behind and the counter where it was.
// - The state of an iteration is one list, kept in the frame's `Bindings`. A step never
//   changes a state list: it builds a new one (cells are never pointed at younger
//   ones). When a step answers null the state has become the results, last first.
// - In an instruction list a word that is no number and no image is quoted, so that it
//   reaches the procedure as a word and is not run; numbers, lists and images stand as
//   they are. A procedure whose default input count is smaller than the number of
//   values is called in parentheses, so that it takes all of them.
//
// Every operation here that can fail answers null with the error state set; callers
// test `ErrorCode` before they take a null answer as "done". All of them allocate. A
// set-up writes its generated numbers as soon as a procedure exists, so that a caller
// left by a jump to the catch point can erase them.

#include <cstdint>

#include "core/heap/roots.h"
#include "core/heap/value.h"

namespace tav {

// The frame value that marks a frame of `.primitives` rather than generated numbers.
inline constexpr uint32_t kPrimitivesFirstMark = 0xFFFFFFFFu;

// The kinds of iteration, kept in the frame's `Counter`; they pick the step.
enum IterationKind : int32_t {
  kIterateMap = 0,
  kIterateMapParenthesised = 1,
  kIterateFilter = 2,
  kIterateFilterParenthesised = 3,  // the procedure takes no inputs
  kIterateGenerateValue = 4,
  kIterateGenerateTest = 5,
};

// `apply`: the instruction that runs the template on the values of `arguments` (a
// list). `generated` gets the frame value (0 for a template that names a procedure). Allocates.
Value ApplyInstruction(Value templ, Value arguments, uint32_t* generated);

// `map` with `inputs` inputs on the operand stack (the template deepest, then the data),
// which it pops. Null without an error when the data are empty: `map` gives the empty
// list. `many` tells that the calls are parenthesised. Allocates.
Value MapStart(int inputs, uint32_t* generated, bool* many, Root& state);
// After a run that gave `output` (null: none): the next instruction, or null when the
// data are used up. Allocates.
Value MapStep(bool many, Value output, Root& state);

// `filter` of `data` (a list, else error 1538). Null without an error for empty data. Allocates.
Value FilterStart(Value templ, Value data, uint32_t* generated, int32_t* kind, Root& state);
// After a run that answered `answer` (true or false, else error 10). Allocates.
Value FilterStep(int32_t kind, Value answer, Root& state);

// `generate` with its three inputs on the operand stack (limit, step, start), which it
// pops. Null without an error when nothing needs to run: the state holds the results. Allocates.
Value GenerateStart(uint32_t* generated, Root& state, int32_t* kind);
// After a run of the step procedure that gave `output`, the next value. Allocates.
Value GenerateStep(int32_t* kind, Value output, Root& state);
// After a run of the limit procedure that answered `answer` (true or false, else error
// 10). The next run is a step again. Allocates.
Value GenerateTest(Value answer, Root& state);

// The items of a word or an image as `item` gives them: one-character words, one-phase
// images. Allocates.
Value ItemsAsList(Value wordOrImage);

// Takes the frame's generated numbers and clears them; erases the procedure of each and
// lowers the counter for its last number. The `.primitives` mark instead lowers
// `PrimitivesFirstCount`. Does not allocate.
void EraseGeneratedProcedures(Value frame);
// The same for generated numbers that no frame holds yet: a set-up left by a jump to the
// catch point before its frame was pushed.
void ForgetGeneratedProcedures(uint32_t numbers);

}  // namespace tav
