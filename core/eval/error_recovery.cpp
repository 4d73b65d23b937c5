// The error path of an evaluator level: recording the error, unwinding the operator
// stack to a `catch` of the tag of errors, and either going on after that `catch` or
// ending the level with the error still set for its caller.

#include "core/eval/error_recovery.h"

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/debug_run.h"
#include "core/eval/eval_internal.h"
#include "core/eval/higher_order.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/primitive_name_records.h"
#include "core/services/turtle_selection.h"

namespace tav {
namespace {


// The frame from which the searches start: the top, or below the innermost procedure.
Value StartFrame(bool skipOne) {
  Value f = gHeap.stacks.opStack;
  // With `skipOne` the search passes the innermost procedure frame and the call frame beneath it.
  // Where no procedure is running it ends at the bottom frame, or at null when the chain runs out.
  if (!skipOne) return f;
  while (f && FCode(f) != kFrameProcedure && FCode(f) != kFrameBottom) f = FNext(f);
  return f && FCode(f) == kFrameProcedure ? FNext(FNext(f)) : f;
}

// A null on either side never matches, so a catch frame without a tag is passed over.
bool TagsEqual(Value a, Value b) { return a && b && CompareWords(a, b) == 0; }

// Has to run before `Unwind`, which drops the very frames that both searches read.
void RecordError(EvalLevel& L, bool skipOne) {
  ErrorState.ErrorProcedure = ErrorProcedureName(skipOne);
  ErrorState.ErrorLine = IsEmptyList(ErrorState.ErrorProcedure) ? 0 : FindErrorLine(skipOne);
}

}  // namespace

Value ErrorTag() { return PrimitiveNameRecord(kCodeError, 1); }

// The procedure's name record is the subject of the call frame directly beneath its procedure
// frame. The search stops at the bottom frame, so at the top level of a run the result is the
// empty list.
Value ErrorProcedureName(bool skipOne) {
  for (Value f = StartFrame(skipOne); f; f = FNext(f)) {
    if (FCode(f) == kFrameBottom) break;
    if (FCode(f) == kFrameProcedure) return SubjectName(FSubject(FNext(f)));
  }
  return EmptyList;
}

// The nearest frame that is a call with a subject decides: if that subject is no name record the
// result is empty, and frames farther down are not tried.
ByteString CurrentCallName(bool skipOne) {
  for (Value f = StartFrame(skipOne); f; f = FNext(f)) {
    if (FCode(f) == kFrameBottom) break;
    if (FClass(f) != kClassFrame && FSubject(f)) {
      Value s = FSubject(f);
      return IsNameRecord(s) ? GetString(s) : ByteString();
    }
  }
  return ByteString();
}

namespace {
ErrorLineHook gErrorLineHook = nullptr;
}  // namespace

// A null hook leaves the line search entirely to `FindErrorLine`.
void SetErrorLineHook(ErrorLineHook hook) { gErrorLineHook = hook; }

uint16_t FindErrorLine(bool skipOne) {
  EvalLevel* L = Evaluator.CurrentLevel;
  if (!L) return 0;
  if (gErrorLineHook) {
    // The hook is asked first and may decline by returning false. When it returns true it must
    // have written `line`, which has no value before the call.
    ErrorLineQuestion question{skipOne, L->prevClass, L->position, L->lines, L->lastCell, gHeap.stacks.opStack,
                               L->record ? L->record->mode : uint8_t{0}};
    if (uint16_t line; gErrorLineHook(question, &line)) return line;
  }
  Value current = L->position;
  // After a finished expression the position is moved on by one cell. If that leaves nothing, the
  // last cell read stands in for it.
  if (current && L->prevClass == kClassEndOfExpression) current = ListNext(current);
  if (!current) current = L->lastCell;
  Value lines = L->lines;
  Value f = StartFrame(skipOne);
  if (skipOne) {
    // The reading position of the skipped procedure is its caller's, saved in its frame.
    for (Value g = gHeap.stacks.opStack; g && g != f; g = FNext(g))
      if (FCode(g) == kFrameProcedure) {
        current = FSubject(g);
        lines = FSavedLines(g);
      }
  }
  for (; f; f = FNext(f)) {
    uint16_t code = FCode(f);
    if (code == kFrameBottom) return 0;
    if (code == kFrameProcedure) break;
    // A frame that runs a list holds the reading state of whatever started it. Each such frame
    // overwrites the one found before, so on reaching the procedure frame `current` and `lines`
    // belong to the procedure's own text, not to a nested list.
    if (code >= kFrameLoop && code <= kFrameWaitUntil) {
      current = FSubject(f);
      lines = FSavedLines(f);
    }
  }
  if (!f) return 0;
  Value record = FSubject(FNext(f));
  Value text = IsNameRecord(record) ? GetRef(record, name_record::kProcedure) : Value();
  if (!text) return 0;
  uint32_t line = 0;
  for (Value c = ListNext(text); c; c = ListNext(c)) {
    if (ListNext(c) == lines || (!ListNext(c) && IsEmptyList(lines)))
      return static_cast<uint16_t>(line + 1 + LineBreaksUpTo(ListFirst(c), current));
    line += 1 + LineBreaksUpTo(ListFirst(c));
  }
  // The procedure has a text but the line is not in it; 0 is kept for having no procedure or no
  // text to search.
  return 65535;
}

// Searches only down to the bottom frame, as `Unwind` does, and changes nothing.
bool CatchFrameExists(Value tag) {
  for (Value f = gHeap.stacks.opStack; f; f = FNext(f)) {
    if (FCode(f) == kFrameBottom) return false;
    if (FCode(f) == kFrameCatch && TagsEqual(tag, FBindings(f))) return true;
  }
  return false;
}

// On success the matching catch frame stays on top of the operator stack, for the caller to go on
// from, and the operand stack is back where that frame saved it. On failure the bottom frame is
// left in place, or the chain is empty.
bool Unwind(Value tag) {
  Root t(tag);
  while (gHeap.stacks.opStack) {
    Value f = gHeap.stacks.opStack;
    switch (FCode(f)) {
      case kFrameProcedure:
        // The trace and the undoing of bindings both need the frames, so they come before the two
        // drops. The `continue` then skips the shared drop below, which would remove a third
        // frame.
        if (Evaluator.CurrentLevel && Evaluator.CurrentLevel->record->traceCalls) TraceExit(FSubject(FNext(f)));
        UndoBindings(f);
        DropOperator();
        DropOperator();  // its call frame
        continue;
      case kFrameAsk: PopTellLevel(); break;
      case kFrameRun: EraseGeneratedProcedures(f); break;
      case kFrameCatch:
        if (TagsEqual(t, FBindings(f))) {
          gHeap.stacks.stack = FSavedStack(f);
          return true;
        }
        break;
      case kFrameBottom: return false;
      default: break;
    }
    DropOperator();
  }
  return false;
}

// True means a catch of the error tag took the error and the level can go on; false means the
// level has failed with the error set. Procedure, call name and line are all gathered before
// `Unwind` removes the frames they come from.
bool TakeErrorPath(EvalLevel& L) {
  CutRootStack(L.rootDepth);
  ErrorState.LastErrorCode = ErrorState.ErrorCode;
  // Cleared for the unwinding, so that a code found afterwards can only be a new error raised on
  // the way.
  ErrorState.ErrorCode = 0;
  Root datum(ErrorState.ErrorDatum ? ErrorState.ErrorDatum : EmptyList);
  ErrorState.ErrorProcedure = ErrorProcedureName(false);
  ErrorState.LastErrorDatum = datum;
  // These two errors set their own text: the call that gave no value, and the `end` word
  // of a line (at the prompt, in a loaded file or run as a primitive).
  if (ErrorState.LastErrorCode != kErrorNoOutput && ErrorState.LastErrorCode != kErrorEndOutsideDefinition) {
    ErrorState.ErrorText = CurrentCallName(false).substr(0, kErrorTextLimit);
  }
  ErrorState.LastErrorText = ErrorState.ErrorText;
  ErrorState.ErrorLine = IsEmptyList(ErrorState.ErrorProcedure) ? 0 : FindErrorLine(false);
  if (Unwind(ErrorTag())) {
    ErrorState.ErrorDatum = Value();
    ErrorState.ErrorPrimitive = 0;
    // `Unwind` left the catch frame on top, so these two resets apply to it.
    SetFGathered(gHeap.stacks.opStack, 0);
    SetFCollected(gHeap.stacks.opStack, 0);
    return true;
  }
  // An error raised while unwinding is kept; otherwise the original code is put back for the
  // caller.
  if (!ErrorState.ErrorCode) ErrorState.ErrorCode = ErrorState.LastErrorCode;
  L.record->mode = EvalContext::kFailed;
  return false;
}

Next MakeErrorPrimitive(EvalLevel& L, int inputs) {
  if (inputs < 2) RaisePrimitiveError(kErrorTooFewInputs, kCodeMakeError);
  if (inputs > 2) RaisePrimitiveError(kErrorTooManyInputs, kCodeMakeError);
  // The inputs come off in reverse order: the second one, the value, lies on top of the message.
  Root value(PopOperand());
  Root message(PopOperand());
  if (CheckList(message)) RaisePrimitiveError(ErrorState.ErrorCode, kCodeMakeError, message);
  // Read before the drop below, since the subject belongs to the primitive's own frame. After the
  // drop, `top` is the frame that was beneath it.
  Root subject(FSubject(gHeap.stacks.opStack));
  DropOperator();
  Value top = gHeap.stacks.opStack;
  if (FLimit(top)) NoOutputError(L, subject);
  CutRootStack(L.rootDepth);
  ErrorState.LastErrorCode = kErrorMadeError;
  ErrorState.ErrorCode = 0;
  ErrorState.MakeErrorMessage = message;
  ErrorState.ErrorDatum = value;
  ErrorState.LastErrorDatum = value;
  // Passing true here and to `RecordError` blames the call of the procedure that made the error,
  // not a line inside that procedure.
  ErrorState.ErrorText = CurrentCallName(true).substr(0, kErrorTextLimit);
  ErrorState.LastErrorText = ErrorState.ErrorText;
  RecordError(L, true);
  if (Unwind(ErrorTag())) {
    ErrorState.ErrorDatum = Value();
    SetFGathered(gHeap.stacks.opStack, 0);
    SetFCollected(gHeap.stacks.opStack, 0);
    return EndListFrame(L);
  }
  // As in `TakeErrorPath`, a newer error from the unwinding takes precedence over the made one.
  if (!ErrorState.ErrorCode) ErrorState.ErrorCode = kErrorMadeError;
  L.record->mode = EvalContext::kFailed;
  return Next::kLevelDone;  // as after an uncaught error
}

}  // namespace tav
