#include "core/eval/debug_run.h"

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/eval_internal.h"
#include "core/eval/higher_order.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/services/console.h"
#include "core/services/turtle_selection.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"

namespace tav {

namespace {

void SetOptionsAtStart(EvalContext& record) {
  record.traceLines = 1;
  record.traceCalls = 1;
  record.debugByte = 1;
  record.tailCalls = 0;
}

EvalContext RecordAtStart() {
  EvalContext record;
  SetOptionsAtStart(record);
  return record;
}

}  // namespace

// The options hold from the program's start, before any unit has run.
EvalContext DebugControl = RecordAtStart();
DebugFlagSet DebugFlags;

namespace {

Value ProcedureText(Value record) { return GetRef(record, name_record::kProcedure); }

// The printed line of the procedure's listing that `lines` points into. At the stop itself
// `lines` is the cell of the line about to run; a frame that runs a list saved the
// reading state of a line that had already begun, whose cell comes before its `lines`.
DebugPlace LineOf(Value procedure, Value lines, bool atLineStart) {
  DebugPlace place;
  place.procedure = procedure;
  Value text = procedure ? ProcedureText(procedure) : Value();
  if (!text) return place;
  uint32_t number = 1;
  for (Value c = ListNext(text); c && number <= INT16_MAX; c = ListNext(c)) {
    bool current = atLineStart ? c == lines : ListNext(c) == lines || (!ListNext(c) && IsEmptyList(lines));
    uint32_t breaks = LineBreaksUpTo(ListFirst(c));
    if (current) {
      place.line = static_cast<int16_t>(number);
      place.span = static_cast<uint16_t>(breaks > UINT16_MAX ? UINT16_MAX : breaks);
      return place;
    }
    number += 1 + breaks;
  }
  return place;
}

}  // namespace

DebugPlace CurrentDebugPlace() {
  Value lines = DebugControl.lines;
  bool atLineStart = true;
  for (Value f = DebugControl.opStackTop; f; f = FNext(f)) {
    uint16_t code = FCode(f);
    if (code == kFrameBottom) break;
    if (code == kFrameProcedure) return LineOf(FSubject(FNext(f)), lines, atLineStart);
    if (code == kFrameLoop || code == kFrameAsk || (code >= kFrameRun && code <= kFrameWaitUntil)) {
      lines = FSavedLines(f);
      atLineStart = false;
    }
  }
  return DebugPlace{};
}

bool HiddenFromDebugger(Value procedure) {
  uint8_t flags = GetU8(procedure, name_record::kFlags);
  return (flags & kNameSecret) || ((flags & kNameProcedureBuried) && !BuriedShown());
}

namespace {

// An abandoned run unwinds as an error would: each procedure call gives its names their
// old values back, each level of `ask` or `each` ends, generated procedures go.
void AbandonRun() {
  Root f(DebugControl.opStackTop);
  while (f.get()) {
    uint16_t code = FCode(f);
    if (code == kFrameBottom) break;
    if (code == kFrameProcedure) {
      UndoBindings(f);
      f = FNext(FNext(f));  // past its call frame
      continue;
    }
    if (code == kFrameAsk) PopTellLevel();
    if (code == kFrameRun) EraseGeneratedProcedures(f);
    f = FNext(f);
  }
}

void Indent() {
  PrintOutput.PrintFlags = 0;
  for (int i = gHeap.stacks.procedureDepth & 0xFF; i > 0; --i) OutputChar(' ');
}

void TraceProcedure(uint16_t text, Value record) {
  Indent();
  PrintString(ProgramTexts().Text(text));
  if (IsNameRecord(record)) PrintWord(record);
  NewLine();
  ResetLineOrigin();
}

}  // namespace

void InitDebuggerOptions() { SetOptionsAtStart(DebugControl); }

void InitDebuggerUnit() {
  DebugControl.position = Value();
  DebugControl.lines = Value();
  DebugControl.stackTop = Value();
  DebugControl.opStackTop = Value();
  DebugFlags = DebugFlagSet{};
  PushTempSt(&DebugControl.stackTop);
  PushTempOp(&DebugControl.opStackTop);
  PushRoot(&DebugControl.position);
  PushRoot(&DebugControl.lines);
}

bool ArmDebugRun(Value list) {
  if (DebugFlags.on) {
    SetError(kErrorAlreadyDebugging, Value());
    return false;
  }
  if (gHeap.stacks.procedureDepth > 0) {
    SetError(kErrorDebugInProcedure, Value());
    return false;
  }
  if (IsEmptyList(list)) return false;
  if (CheckList(list)) return false;
  Root instructions(list);
  // The run gets frame and operand chains of its own, started as a top-level run starts.
  Root callerFrames(gHeap.stacks.opStack);
  SetOperatorChain(Value());
  PushTopLevelFrames(Value());
  Root frames(gHeap.stacks.opStack);
  SetOperatorChain(callerFrames);
  Value lines = NewListCell(0, instructions, Value());

  DebugControl.mode = kDebugStep;
  DebugControl.position = Value();
  DebugControl.lines = lines;
  DebugControl.stackTop = Value();
  DebugControl.opStackTop = frames;
  DebugControl.depth = gHeap.stacks.procedureDepth;
  DebugControl.testState = kNoTest;
  DebugFlags.on = true;
  DebugFlags.stopRequested = false;
  DebugFlags.firstStepPending = true;
  return true;
}

bool DebugRunFinished() { return DebugControl.mode == EvalContext::kEnded || DebugControl.mode == EvalContext::kFailed; }

void EndDebugRun() {
  DebugFlags.on = false;
  if (!DebugRunFinished()) AbandonRun();
  DebugControl.position = Value();
  DebugControl.lines = Value();
  DebugControl.stackTop = Value();
  DebugControl.opStackTop = Value();
}

bool DebugStopsHere(const EvalContext& record) {
  switch (record.mode) {
    case kDebugStep:
    case kDebugAnimateStep: return true;
    case kDebugProcStep:
      if (record.depth >= gHeap.stacks.procedureDepth) return true;
      break;
    case kDebugEndProc:
      if (record.depth > gHeap.stacks.procedureDepth) return true;
      break;
    default: break;
  }
  return DebugFlags.pauseRequested && record.mode != EvalContext::kRunList;
}

void TraceLine(Value line) {
  Root shown(line);
  PrintOutput.PrintFlags = 0;
  ErasePromptLine();
  Indent();
  PrintString(ProgramTexts().Text(kTextLineTrace));
  PrintValue(shown, false);
  NewLine();
  ResetLineOrigin();
}

void TraceCall(Value record) { TraceProcedure(kTextCallTrace, record); }
void TraceExit(Value record) { TraceProcedure(kTextExitTrace, record); }

}  // namespace tav
