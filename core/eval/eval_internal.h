#pragma once
// Shared by the units of the evaluator: the state of one level, the token codes and
// classes, frame field access, and the steps that the evaluator loop, procedure calls,
// control primitives and the error path hand to each other. Nothing outside those units
// includes this.

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/eval/eval_context.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/heap/value.h"

namespace tav {

// One evaluator level.
struct EvalLevel {
  EvalContext* record = nullptr;
  Root position, lines, tokenValue, lastCell;
  uint8_t testState = kNoTest;
  uint8_t prevClass = kClassEndOfLine;
  uint8_t tokenClass = 0;
  uint8_t tokenInputs = 0;
  uint16_t tokenCode = 0;
  int rootDepth = 0;
  bool firstLine = true;
  EvalLevel* outer = nullptr;
};

// What the loop does after a frame was carried out.
enum class Next {
  kToken,      // read the next token
  kLookAgain,  // look the current token up again against the new top frame
  kLevelDone,  // the level ends normally
};

// The class of a token of code `code` with `inputs` inputs: a call without inputs is
// complete at once.
inline uint8_t ClassOfToken(uint16_t code, uint8_t inputs) {
  uint8_t cls = code >= kFirstLibraryCode ? uint8_t{kClassCall} : ClassOfCode(code);
  if (cls == kClassCall && inputs == 0) cls = kClassComplete;
  return cls;
}

// The code name record `record` reads as in a line: its primitive's, or kCodeProcedure
// where a procedure of the same name comes first (no `.primitives` in force); false for a
// name that names nothing, which the general reading reports.
[[gnu::always_inline]] inline bool TokenCodeOfRecord(Value record, uint16_t& code) {
  code = GetU16(record, name_record::kCode);
  bool hasProcedure = static_cast<bool>(GetRef(record, name_record::kProcedure));
  if (!code && !hasProcedure) return false;
  if (hasProcedure && code && Evaluator.PrimitivesFirstCount == 0) code = kCodeProcedure;
  return true;
}

// ---- Frame fields ---------------------------------------------------------------------

inline uint16_t FCode(Value f) { return GetU16(f, frame::kCode); }
inline uint8_t FClass(Value f) { return GetU8(f, frame::kClass); }
inline void SetFClass(Value f, uint8_t c) { SetU8(f, frame::kClass, c); }
inline uint8_t FWanted(Value f) { return GetU8(f, frame::kWanted); }
inline uint8_t FLimit(Value f) { return GetU8(f, frame::kLimit); }
inline void SetFLimit(Value f, uint8_t v) { SetU8(f, frame::kLimit, v); }
inline void SetFWanted(Value f, uint8_t v) { SetU8(f, frame::kWanted, v); }
inline uint8_t FGathered(Value f) { return GetU8(f, frame::kGathered); }
inline uint8_t FCollected(Value f) { return GetU8(f, frame::kCollected); }
inline void SetFGathered(Value f, uint8_t v) { SetU8(f, frame::kGathered, v); }
inline void SetFCollected(Value f, uint8_t v) { SetU8(f, frame::kCollected, v); }
inline int FInputs(Value f) { return FGathered(f) + FCollected(f); }
inline int32_t FCount(Value f) { return GetI32(f, frame::kCount); }
inline void SetFCount(Value f, int32_t v) { SetI32(f, frame::kCount, v); }
inline int32_t FCounter(Value f) { return GetI32(f, frame::kCounter); }
inline void SetFCounter(Value f, int32_t v) { SetI32(f, frame::kCounter, v); }
inline uint8_t FSavedClass(Value f) { return GetU8(f, frame::kSavedClass); }
inline uint16_t FSavedCode(Value f) { return GetU16(f, frame::kSavedCode); }
inline Value FNext(Value f) { return GetRef(f, frame::kNext); }
inline Value FSubject(Value f) { return GetRef(f, frame::kSubject); }
inline Value FSavedLines(Value f) { return GetRef(f, frame::kSavedLines); }
inline Value FBindings(Value f) { return GetRef(f, frame::kBindings); }
inline void SetFBindings(Value f, Value v) { SetRef(f, frame::kBindings, v); }
inline Value FSavedStack(Value f) { return GetRef(f, frame::kSavedStack); }

// ---- evaluator.cpp --------------------------------------------------------------------

// Throws to the level's error path; `ErrorCode` is set.
[[noreturn]] void RaiseError();
[[noreturn]] void RaiseError(uint16_t code, Value datum = Value());
// As RaiseError, naming the primitive that failed.
[[noreturn]] void RaisePrimitiveError(uint16_t code, uint16_t primitive, Value datum = Value());
// More inputs than the frame takes: error 7 in parentheses, else error 12 for the last.
[[noreturn]] void TooManyInputsFolded(Value f, int gathered);
// Folds the inputs counted since the last end of expression into the frame; gives the
// frame's class after it.
inline uint8_t FoldInputs(Value f) {
  // The counts through one pointer: a byte store would make the compiler find the cell again.
  uint8_t* p = CellPtr(f);
  int gathered = p[frame::kGathered] + p[frame::kCollected];
  p[frame::kCollected] = 0;
  if (gathered > p[frame::kLimit]) TooManyInputsFolded(f, gathered);
  p[frame::kGathered] = static_cast<uint8_t>(gathered);
  uint8_t cls = p[frame::kClass];
  if (gathered == p[frame::kLimit] && (cls == kClassCall || cls == kClassCommand)) {
    cls = kClassComplete;
    p[frame::kClass] = cls;
  }
  return cls;
}
// The no-output error for the call `subject` that gave nothing.
[[noreturn]] void NoOutputError(EvalLevel& L, Value subject);
// A complete call gave `v` (or nothing, when null and `gave` is false): count it in the
// new top frame, or raise the no-output error for `subject`.
inline void DeliverResult(EvalLevel& L, bool gave, Value subject) {
  Value top = gHeap.stacks.opStack;
  if (gave) {
    SetFCollected(top, FCollected(top) + 1);
    if (L.tokenCode == kCodeEndOfExpression) FoldInputs(top);
  } else if (FLimit(top)) {
    NoOutputError(L, subject);
  }
}
// Starts reading a list as the body of the top frame.
inline void StartReading(EvalLevel& L, Value list) {
  L.position = list;
  L.lines = Value();
  L.prevClass = kClassFrame;
}
// The three frames under a run of a whole instruction list: the bottom of the level, and
// a `catch` of `toplevel` whose frame cuts the operands back to `stackTop`.
void PushTopLevelFrames(Value stackTop);
// The reading position and the current token, as a frame that runs a list keeps them,
// and back from a frame.
inline void SaveReadingState(const EvalLevel& L, FullFrame& f) {
  f.subject = L.position;
  f.savedLines = L.lines;
  f.savedPrevClass = L.prevClass;
  f.savedCode = L.tokenCode;
  f.savedClass = L.tokenClass;
  f.savedInputs = L.tokenInputs;
  f.savedValue = L.tokenValue;
}
// Pushes a list-running frame by the common rule of control primitives: wanted when the
// frame below the primitive's call frame wants a value. Inline, so that the push of a
// primitive's own kind of frame knows its code.
[[gnu::always_inline]] inline void PushListFrame(EvalLevel& L, uint16_t code, Value bindings, int32_t count,
                                                 int32_t counter, int wanted = -1) {
  Value call = gHeap.stacks.opStack;  // the primitive's call frame
  if (wanted < 0) wanted = FNext(call) && FLimit(FNext(call)) ? 1 : 0;
  FullFrame f;
  f.code = code;
  f.cls = kClassFrame;
  f.wanted = static_cast<uint8_t>(wanted);
  f.bindings = bindings;
  f.count = count;
  f.counter = counter;
  SaveReadingState(L, f);
  PushOperatorFull(f);
}
inline void RestoreReadingState(EvalLevel& L, Value f) {
  L.position = FSubject(f);
  L.lines = FSavedLines(f);
  L.prevClass = GetU8(f, frame::kSavedPrevClass);
  L.tokenCode = FSavedCode(f);
  L.tokenClass = FSavedClass(f);
  L.tokenInputs = GetU8(f, frame::kSavedInputs);
}
// The name word of a frame's subject (a name record's name), or the empty list.
Value SubjectName(Value subject);

// ---- procedure_calls.cpp --------------------------------------------------------------

Next CompleteProcedureCall(EvalLevel& L);  // Allocates.
// The end of a frame that ran a list (290, 291, 293, 294, 295). Allocates.
Next EndListFrame(EvalLevel& L);
// Undoes a procedure frame's bindings (and traces the exit); the error path and `stop`
// use it too.
void UndoBindings(Value procFrame);
// Binds names in the innermost procedure frame (`local`, `let`); error 16 at the top. Allocates.
void BindLocal(Value record);
Value InnermostProcedureFrame();

// ---- control_primitives.cpp -----------------------------------------------------------

// Carries out a control primitive whose call frame is complete. Allocates.
Next CarryOutControl(EvalLevel& L, uint16_t code, int inputs);
// The end of the list of a loop, `each` or `waituntil` frame. Allocates.
Next EndLoopFrame(EvalLevel& L);
// The step of a higher-order frame at the end of its list: true when the next list
// runs; false when the iteration is over and its result, if any, is the frame's value. Allocates.
bool NextIteration(EvalLevel& L);

// ---- error_recovery.cpp ---------------------------------------------------------------

// The error path: true when a `catch` caught the error; its frame is then on top, with
// the stack cut back, and the caller ends it (EndListFrame) where errors are caught.
bool TakeErrorPath(EvalLevel& L);
// Walks `OpStack` down to the catch frame of the tag (true) or the level's bottom.
bool Unwind(Value tag);
// The catch frame that `Unwind` would stop at, without removing anything.
bool CatchFrameExists(Value tag);
// The tag of errors: the name of `error` in the language in force.
Value ErrorTag();
Next MakeErrorPrimitive(EvalLevel& L, int inputs);

}  // namespace tav
