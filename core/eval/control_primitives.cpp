// The primitives that decide what runs next. The evaluator carries them out itself:
// each, when its call frame is complete, checks and pops its inputs and then gives a
// value at once or pushes a frame and starts reading the list it runs. The end of that
// list restores the reading position saved in the frame.

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/eval/eval_internal.h"
#include "core/eval/for_loops.h"
#include "core/eval/higher_order.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/workspace_names.h"
#include "core/services/message_poll.h"
#include "core/services/turtle_selection.h"

namespace tav {
namespace {

// Loop modes kept in the loop frame's Count (repeat keeps its remaining rounds).
constexpr int32_t kWhileCondition = -1, kWhileBody = -2, kForLoop = -3, kForeachLoop = -4;

void CheckCount(uint16_t code, int inputs, int wanted) {
  if (inputs < wanted) RaisePrimitiveError(kErrorTooFewInputs, code);
  if (inputs > wanted) RaisePrimitiveError(kErrorTooManyInputs, code);
}

void Fail(uint16_t code) {
  NameErrorPrimitive(code);
  RaiseError();
}

Value PopList(uint16_t code) {
  Value v = PopOperand();
  if (CheckList(v)) Fail(code);
  return v;
}

// Drops the call frame of a primitive that gave `value`, and pushes it.
// Nothing is rooted: nothing allocates but the push, which roots the value itself. The
// root stack needs the room it would need with the value and the call's subject rooted.
[[gnu::always_inline]] inline Next FinishWith(EvalLevel& L, Value value) {
  if (gHeap.roots.depth + 2 >= kRootStackSize) RootStackOverflow();
  DropPlainFrame();
  PushOperandInRoom(value);  // its room checked above
  DeliverResult(L, true, Value());
  return Next::kLookAgain;
}

// Drops the call frame of a primitive that gave nothing, or gave `value`.
// The subject is used only for the no-output error, where nothing was pushed.
Next Finish(EvalLevel& L, bool gave, Value value = Value()) {
  if (gave) return FinishWith(L, value);
  if (gHeap.roots.depth + 1 >= kRootStackSize) RootStackOverflow();
  Value subject = FSubject(gHeap.stacks.opStack);
  DropPlainFrame();
  DeliverResult(L, false, subject);
  return Next::kLookAgain;
}

// Pushes a list-running frame and starts reading the list.
[[gnu::always_inline]] inline Next RunFrame(EvalLevel& L, uint16_t frameCode, Value list, Value bindings = Value(),
              int32_t count = 0, int32_t counter = 0, int wanted = -1) {
  Root l(list);
  PushListFrame(L, frameCode, bindings, count, counter, wanted);
  StartReading(L, l);
  return Next::kToken;
}

bool ValueWanted() {
  Value below = FNext(gHeap.stacks.opStack);
  return below && FLimit(below);
}

// The comparison of lists allocates: the value and the walking cell are rooted across it.
Value CaseSelect(Value wanted, Value clauses) {
  Root value(wanted);
  for (Root c(clauses); c.get() && !IsEmptyList(c);) {
    if (ValuesEqual(value, ListFirst(c))) {
      c = ListNext(c);
      while (c.get() && !IsList(ListFirst(c))) c = ListNext(c);
      return c.get() ? ListFirst(c) : EmptyList;
    }
    c = ListNext(c);
    if (!c.get()) return EmptyList;
    if (IsList(ListFirst(c))) c = ListNext(c);
    if (c.get() && !ListNext(c) && IsList(ListFirst(c))) return ListFirst(c);
  }
  return EmptyList;
}

// The names a `local` input stands for: a word, or a list of words.
void BindNames(uint16_t code, Value input) {
  Root names(input);
  if (IsList(names)) {
    for (Root c(IsEmptyList(names) ? Value() : names.get()); c.get(); c = ListNext(c)) {
      Value name = ListFirst(c);
      if (CheckNameWord(name)) Fail(code);
      BindLocal(InternWord(name));
    }
    return;
  }
  if (CheckNameWord(names)) Fail(code);
  BindLocal(InternWord(names));
}

void RequireProcedure(uint16_t code) {
  Value f = InnermostProcedureFrame();
  if (!f || FCode(f) == kFrameBottom) RaisePrimitiveError(kErrorNotHere, code);
}

// `stop` and `output`: the frames between the call and the innermost procedure frame.
Value ProcedureFrameForExit(EvalLevel& L, uint16_t code) {
  Value below = FNext(gHeap.stacks.opStack);
  if (below && FLimit(below) && FCode(below) != kFrameRun) {
    DropOperator();
    SetErrorText(PrimitiveNameText(code, 1));
    SetErrorPrimitive(code);
    NoOutputError(L, Value());
  }
  Value proc = gHeap.stacks.opStack;
  while (proc && FCode(proc) != kFrameProcedure && FCode(proc) != kFrameBottom) proc = FNext(proc);
  if (!proc || FCode(proc) == kFrameBottom) RaisePrimitiveError(kErrorNotHere, code);
  for (uint16_t top; (top = FCode(gHeap.stacks.opStack)) != kFrameProcedure;) {
    if (top == kFrameAsk) PopTellLevel();
    if (top == kFrameRun) EraseGeneratedProcedures(gHeap.stacks.opStack);
    DropBodyFrame();
  }
  ForgetInnermostLoop();
  return gHeap.stacks.opStack;
}

Next Repcount(EvalLevel& L, int inputs) {
  if (inputs > 0) RaisePrimitiveError(kErrorTooManyInputs, kCodeRepCount);
  if (Value f = InnermostLoopFrame()) return FinishWith(L, IntegerWord(FCounter(f)));
  RaisePrimitiveError(kErrorRepcountOutsideRepeat, kCodeRepCount);
}

Next If(EvalLevel& L, int inputs) {
  if (inputs > 3) RaisePrimitiveError(kErrorTooManyInputs, kCodeIf);
  if (inputs < 2 || (ValueWanted() && inputs < 3)) RaisePrimitiveError(kErrorTooFewInputs, kCodeIf);
  Root otherwise(inputs == 3 ? PopList(kCodeIf) : EmptyList);
  Root then(PopList(kCodeIf));
  bool condition = GetBoolean(PopOperand());
  if (ErrorState.ErrorCode) Fail(kCodeIf);
  Value chosen = condition ? then.get() : otherwise.get();
  if (IsEmptyList(chosen)) return Finish(L, false);
  return RunFrame(L, kFrameChosen, chosen);
}

Next IfTest(EvalLevel& L, uint16_t code, int inputs) {
  CheckCount(code, inputs, 1);
  Root list(PopList(code));
  if (L.testState == kNoTest) RaisePrimitiveError(kErrorUsedWithout, code, PrimitiveNameRecord(kCodeTest, 2));
  bool run = (code == kCodeIfTrue) == (L.testState == kTestTrue);
  if (!run || IsEmptyList(list)) return Finish(L, false);
  return RunFrame(L, kFrameChosen, list);
}

Next Repeat(EvalLevel& L, int inputs) {
  CheckCount(kCodeRepeat, inputs, 2);
  Root list(PopList(kCodeRepeat));
  int32_t count = PopIntegerInput(0, 0);
  if (ErrorState.ErrorCode) Fail(kCodeRepeat);
  if (count <= 0 || IsEmptyList(list)) return Finish(L, false);
  return RunFrame(L, kFrameLoop, list, list, count, 1, 0);
}

Next While(EvalLevel& L, int inputs) {
  CheckCount(kCodeWhile, inputs, 2);
  Root body(PopList(kCodeWhile));
  Root condition(PopList(kCodeWhile));
  Root both(NewListCell(0, condition, IsEmptyList(body) ? Value() : body.get()));
  if (IsEmptyList(condition)) {
    if (IsEmptyList(body)) {
      // Nothing to run for ever: still a loop that only STOP ends.
      return RunFrame(L, kFrameLoop, EmptyList, both, kWhileBody, 1, 0);
    }
    return RunFrame(L, kFrameLoop, body, both, kWhileBody, 1, 0);
  }
  return RunFrame(L, kFrameLoop, condition, both, kWhileCondition, 1, 1);
}

// The record of the loop variable of `for` and `foreach`: `nameWord` interned, the
// primitive failing on a word that cannot name a variable.
Value LoopVariable(uint16_t code, Value nameWord) {
  if (CheckNameWord(nameWord)) Fail(code);
  return InternWord(nameWord);
}

// Runs `body` in a loop frame of `mode` whose state list holds the variable's record,
// what is left to go and the body, as each round of `for` and `foreach` reads them.
Next RunVariableLoop(EvalLevel& L, const Root& record, const Root& rest, const Root& body, int32_t mode) {
  PushOperand(record);
  PushOperand(rest);
  PushOperand(body);
  Root state(MakeList(3));
  return RunFrame(L, kFrameLoop, body, state, mode, 1, 0);
}

Next For(EvalLevel& L, int inputs) {
  CheckCount(kCodeFor, inputs, 3);
  Root body(PopList(kCodeFor));
  Root control(PopOperand());
  Root record(LoopVariable(kCodeFor, PopOperand()));
  if (CheckForControl(*control.address())) Fail(kCodeFor);
  SetVariableRecord(record, ListFirst(control));
  Root rest(ListNext(control));
  if (IsEmptyList(body) || !ForContinues(rest, record)) return Finish(L, false);
  return RunVariableLoop(L, record, rest, body, kForLoop);
}

void AssignFirst(Value record, Value data) {
  if (IsList(data)) {
    SetVariableRecord(record, ListFirst(data));
  } else {
    Root d(data);
    SetVariableRecord(record, Substring(d, 0, 1, false));
  }
}

Value RestOf(Value data) {
  if (IsList(data)) return EmptyIfNil(ListNext(data));
  return WordButFirst(data);
}

Next Foreach(EvalLevel& L, int inputs) {
  CheckCount(kCodeForeach, inputs, 3);
  Root body(PopList(kCodeForeach));
  Root data(PopOperand());
  Root record(LoopVariable(kCodeForeach, PopOperand()));
  if (IsEmptyValue(data)) {
    ClearError();
    SetVariableRecord(record, data);
    return Finish(L, false);
  }
  AssignFirst(record, data);
  if (IsEmptyList(body)) return Finish(L, false);
  Root rest(RestOf(data));
  return RunVariableLoop(L, record, rest, body, kForeachLoop);
}

Next WaitUntil(EvalLevel& L, int inputs) {
  CheckCount(kCodeWaitUntil, inputs, 1);
  Root list(PopList(kCodeWaitUntil));
  if (CheckNotEmpty(list)) Fail(kCodeWaitUntil);
  return RunFrame(L, kFrameWaitUntil, list, list, 0, 0, 1);
}

Next Local(EvalLevel& L, int inputs) {
  if (inputs < 1) RaisePrimitiveError(kErrorTooFewInputs, kCodeLocal);
  RequireProcedure(kCodeLocal);
  RootedList names;
  for (int i = 0; i < inputs; ++i) names.push_back(PopOperand());
  for (int i = inputs; i-- > 0;) BindNames(kCodeLocal, names[i]);
  return Finish(L, false);
}

void LetBind(Value nameWord, Value value) {
  Root v(IsEmptyValue(value) && !value ? EmptyList : value);
  if (CheckNameWord(nameWord)) Fail(kCodeLet);
  Root record(InternWord(nameWord));
  BindLocal(record);
  SetVariableRecord(record, v);
}

Next Let(EvalLevel& L, int inputs) {
  if (inputs < 1) RaisePrimitiveError(kErrorTooFewInputs, kCodeLet);
  RequireProcedure(kCodeLet);
  RootedList in;
  for (int i = 0; i < inputs; ++i) in.push_back(PopOperand());
  // Inputs in order: the stack gave them last first.
  for (int i = inputs; i-- > 0;) {
    Value item = in[i];
    if (IsList(item)) {
      Root list(item);
      for (Root c(IsEmptyList(list) ? Value() : list.get()); c.get(); c = ListNext(ListNext(c))) {
        if (!ListNext(c)) RaisePrimitiveError(kErrorBadListItem, kCodeLet, list);
        LetBind(ListFirst(c), ListFirst(ListNext(c)));
      }
    } else {
      if (i == 0) RaisePrimitiveError(kErrorTooFewInputs, kCodeLet);
      LetBind(item, in[i - 1]);
      --i;
    }
  }
  return Finish(L, false);
}

Next Catch(EvalLevel& L, int inputs) {
  CheckCount(kCodeCatch, inputs, 2);
  Root list(PopList(kCodeCatch));
  Root tag(PopOperand());
  if (CheckNameWord(tag) || CheckNotEmpty(list)) Fail(kCodeCatch);
  return RunFrame(L, kFrameCatch, list, tag, 0, 0);
}

Next Throw(EvalLevel& L, int inputs) {
  CheckCount(kCodeThrow, inputs, 1);
  Root tag(PopOperand());
  if (CheckNameWord(tag)) Fail(kCodeThrow);
  if (!CatchFrameExists(tag)) RaisePrimitiveError(kErrorNoCatch, kCodeThrow, tag);
  Unwind(tag);
  SetFGathered(gHeap.stacks.opStack, 0);
  SetFCollected(gHeap.stacks.opStack, 0);
  return EndListFrame(L);
}

Next Error(EvalLevel& L, int inputs) {
  if (inputs > 0) RaisePrimitiveError(kErrorTooManyInputs, kCodeError);
  if (!ErrorState.LastErrorCode) return Finish(L, true, EmptyList);
  Root message(ErrorAsList());
  Root text(ErrorState.LastErrorText.empty() ? EmptyList : MakeWord(ErrorState.LastErrorText));
  PushOperand(IntegerWord(ErrorState.LastErrorCode & 0xFF));
  PushOperand(message);
  PushOperand(ErrorState.ErrorProcedure ? ErrorState.ErrorProcedure : EmptyList);
  PushOperand(IntegerWord(ErrorState.ErrorLine));
  PushOperand(text);
  PushOperand(ErrorState.LastErrorDatum ? ErrorState.LastErrorDatum : EmptyList);
  Root list(MakeList(6));
  ForgetLastError();
  return Finish(L, true, list);
}

Next AskOrEach(EvalLevel& L, uint16_t code, int inputs) {
  CheckCount(code, inputs, code == kCodeAsk ? 2 : 1);
  uint32_t shifted = TellMask() << 1;
  if (!shifted) RaisePrimitiveError(kErrorNestedTooDeep, code);
  Root list(PopList(code));
  if (code == kCodeAsk) {
    Root who(PopOperand());
    SetTellMask(shifted);
    TellTurtles(who);
    // A name that is no turtle fails before the list runs, with the outer level back.
    if (ErrorState.ErrorCode) {
      PopTellLevel();
      Fail(code);
    }
    if (IsEmptyList(list)) {
      PopTellLevel();
      return Finish(L, false);
    }
    return RunFrame(L, kFrameAsk, list);
  }
  SetTellMask(shifted);
  bool any = EachFirstTurtle();
  if (IsEmptyList(list) || !any) {
    PopTellLevel();
    return Finish(L, false);
  }
  return RunFrame(L, kFrameAsk, list, list, 0, 0, 0);
}

Next Run(EvalLevel& L, uint16_t code, int inputs) {
  CheckCount(code, inputs, 1);
  Root v(PopOperand());
  if (code == kCodeDotPrimitives && !IsList(v)) {
    int32_t variant = GetIntegerInput(v, 0, 3);
    if (ErrorState.ErrorCode) Fail(code);
    return Finish(L, true, ListPrimitiveNames(static_cast<unsigned>(variant)));
  }
  if (CheckList(v)) Fail(code);
  if (IsEmptyList(v)) return Finish(L, false);
  // The end of the frame lowers the count again (its mark in place of generated numbers).
  if (code == kCodeDotPrimitives) ++Evaluator.PrimitivesFirstCount;
  return RunFrame(L, kFrameRun, v, Value(),
                  code == kCodeDotPrimitives ? static_cast<int32_t>(kPrimitivesFirstMark) : 0, 0);
}

// `apply`, `map`, `filter` and `generate`: the set-up gives the first instruction list,
// the kind and the state; the iteration frame runs each list and its end takes the step.
Next StartIteration(EvalLevel& L, uint16_t code, int inputs, uint32_t& generated) {
  int32_t kind = 0;
  int wanted = -1;  // by the common rule
  Root state, first;
  switch (code) {
    case kCodeApply: {
      CheckCount(kCodeApply, inputs, 2);
      Root arguments(PopList(kCodeApply));
      Root procedure(PopOperand());
      first = ApplyInstruction(procedure, arguments, &generated);
      break;
    }
    case kCodeMap: {
      if (inputs < 2) RaisePrimitiveError(kErrorTooFewInputs, kCodeMap);
      bool many = false;
      first = MapStart(inputs, &generated, &many, state);
      kind = many ? kIterateMapParenthesised : kIterateMap;
      break;
    }
    case kCodeFilter: {
      CheckCount(kCodeFilter, inputs, 2);
      Root data(PopOperand());
      Root procedure(PopOperand());
      first = FilterStart(procedure, data, &generated, &kind, state);
      wanted = 1;  // every run answers true or false
      break;
    }
    default:
      CheckCount(kCodeGenerate, inputs, 3);
      first = GenerateStart(&generated, state, &kind);
      wanted = 1;
      break;
  }
  if (ErrorState.ErrorCode) Fail(code);
  if (!first.get()) {
    // Nothing to run: `map` and `filter` of no data, or `generate` done at once.
    Root result(code == kCodeGenerate ? ReverseList(state) : EmptyList);
    return Finish(L, true, EmptyIfNil(result));
  }
  return RunFrame(L, kFrameRun, first, code == kCodeApply ? Value() : state.get(),
                  static_cast<int32_t>(generated), kind, wanted);
}

Next HigherOrder(EvalLevel& L, uint16_t code, int inputs) {
  uint32_t generated = 0;
  try {
    return StartIteration(L, code, inputs, generated);
  } catch (const LogoJump&) {
    // Out of memory before the frame that erases them was pushed.
    ForgetGeneratedProcedures(generated);
    throw;
  }
}

Next Case(EvalLevel& L, int inputs) {
  CheckCount(kCodeCase, inputs, 2);
  Root clauses(PopList(kCodeCase));
  Root value(PopOperand());
  Root chosen(CaseSelect(value, clauses));
  if (IsEmptyList(chosen)) return Finish(L, false);
  if (CheckList(chosen)) Fail(kCodeCase);
  return RunFrame(L, kFrameChosen, chosen);
}

}  // namespace

Next CarryOutControl(EvalLevel& L, uint16_t code, int inputs) {
  switch (code) {
    case kCodeAsk:
    case kCodeEach: return AskOrEach(L, code, inputs);
    case kCodeRun:
    case kCodeDotPrimitives: return Run(L, code, inputs);
    case kCodeRepeat: return Repeat(L, inputs);
    case kCodeRepCount: return Repcount(L, inputs);
    case kCodeOutput: {
      CheckCount(kCodeOutput, inputs, 1);
      Root value(PickOperand(0));
      ProcedureFrameForExit(L, kCodeOutput);
      if (GetRef(gHeap.stacks.stack, operand_cell::kNext) != FSavedStack(gHeap.stacks.opStack)) {
        // More than the value lies above the procedure's stack: keep only the value.
        PopOperand();
        gHeap.stacks.stack = FSavedStack(gHeap.stacks.opStack);
        PushOperand(value);
      }
      SetFGathered(gHeap.stacks.opStack, 0);
      SetFCollected(gHeap.stacks.opStack, 1);
      SetFLimit(gHeap.stacks.opStack, 1);
      return EndListFrame(L);
    }
    case kCodeStop: {
      if (inputs > 0) RaisePrimitiveError(kErrorTooManyInputs, kCodeStop);
      ProcedureFrameForExit(L, kCodeStop);
      gHeap.stacks.stack = FSavedStack(gHeap.stacks.opStack);
      SetFGathered(gHeap.stacks.opStack, 0);
      SetFCollected(gHeap.stacks.opStack, 0);
      return EndListFrame(L);
    }
    case kCodeLocal: return Local(L, inputs);
    case kCodeIfFalse:
    case kCodeIfTrue: return IfTest(L, code, inputs);
    case kCodeCatch: return Catch(L, inputs);
    case kCodeThrow: return Throw(L, inputs);
    case kCodeError: return Error(L, inputs);
    case kCodeMakeError: return MakeErrorPrimitive(L, inputs);
    case kCodeWaitUntil: return WaitUntil(L, inputs);
    case kCodeIf: return If(L, inputs);
    case kCodeTest: {
      CheckCount(kCodeTest, inputs, 1);
      bool b = GetBoolean(PopOperand());
      if (ErrorState.ErrorCode) Fail(kCodeTest);
      L.testState = b ? kTestTrue : kTestFalse;
      return Finish(L, false);
    }
    case kCodeWhile: return While(L, inputs);
    case kCodeFor: return For(L, inputs);
    case kCodeForeach: return Foreach(L, inputs);
    case kCodeCase: return Case(L, inputs);
    case kCodeLet: return Let(L, inputs);
    case kCodeApply:
    case kCodeMap:
    case kCodeFilter:
    case kCodeGenerate: return HigherOrder(L, code, inputs);
    default:
      UnknownPrimitive(code, inputs);
      return Finish(L, false);
  }
}

bool NextIteration(EvalLevel& L) {
  Value f = gHeap.stacks.opStack;
  if (FInputs(f) > 1) return false;  // the end of the frame reports the surplus
  Root output;
  if (FInputs(f) == 1) {
    output = EmptyIfNil(PopOperand());
    SetFGathered(f, 0);
    SetFCollected(f, 0);
  }
  int32_t kind = FCounter(f);
  Root state(FBindings(f));
  Root next;
  switch (kind) {
    case kIterateMap:
    case kIterateMapParenthesised: next = MapStep(kind == kIterateMapParenthesised, output, state); break;
    case kIterateFilter:
    case kIterateFilterParenthesised: next = FilterStep(kind, output, state); break;
    case kIterateGenerateValue: next = GenerateStep(&kind, output, state); break;
    default:
      next = GenerateTest(output, state);
      kind = kIterateGenerateValue;
      break;
  }
  if (ErrorState.ErrorCode) Fail(FCode(FNext(gHeap.stacks.opStack)));  // the primitive's call frame
  f = gHeap.stacks.opStack;
  SetFCounter(f, kind);
  SetFBindings(f, state);
  if (next.get()) {
    StartReading(L, next);
    return true;
  }
  // The state is the results, last first. `map` whose runs gave nothing gives nothing.
  if (!IsEmptyList(state) || kind > kIterateMapParenthesised) {
    Root result(ReverseList(state));
    PushOperand(EmptyIfNil(result));
    SetFCollected(gHeap.stacks.opStack, 1);
  }
  SetFBindings(gHeap.stacks.opStack, Value());
  return false;
}

namespace {

// The steps that end the list of one kind of loop frame: each answers true when it
// started reading the next list (the loop goes round again), false when the loop is over.
// A step that can allocate reads the frame from `OpStack` afterwards. All but `repeat`'s
// are out of line, as is the loop's end: EndLoopFrame, which every pass of every loop
// takes, then keeps few registers for a pass of `repeat`.

// `waituntil`: its condition gave its answer.
[[gnu::noinline]] bool WaitUntilGoesOn(EvalLevel& L, Value f) {
  if (FInputs(f) == 0) NoOutputError(L, FSubject(FNext(f)));
  bool done = GetBoolean(PopOperand());
  if (ErrorState.ErrorCode) Fail(kCodeWaitUntil);
  SetFGathered(f, 0);
  SetFCollected(f, 0);
  if (done) return false;
  StartReading(L, FBindings(f));
  return true;
}

// `each`: the list runs again for the next turtle told.
[[gnu::noinline]] bool EachGoesOn(EvalLevel& L, Value f) {
  FoldInputs(f);
  if (EachNextTurtle()) {
    StartReading(L, FBindings(f));
    return true;
  }
  PopTellLevel();
  return false;
}

// `while` reads its condition next: a list that must give a value.
void ReadWhileCondition(EvalLevel& L, Value f, Value condition) {
  SetFCount(f, kWhileCondition);
  SetFWanted(f, 1);
  SetFLimit(f, 1);
  StartReading(L, condition);
}

// `while` after its condition: the body runs when it held (an empty body straight back
// to the condition).
[[gnu::noinline]] bool WhileConditionGoesOn(EvalLevel& L, Value f) {
  if (FInputs(f) == 0) NoOutputError(L, FSubject(FNext(f)));
  bool go = GetBoolean(PopOperand());
  if (ErrorState.ErrorCode) Fail(kCodeWhile);
  SetFGathered(f, 0);
  SetFCollected(f, 0);
  if (!go) return false;
  SetFCount(f, kWhileBody);
  SetFWanted(f, 0);
  SetFLimit(f, 0);
  Value body = ListNext(FBindings(f));
  if (body) {
    StartReading(L, body);
    return true;
  }
  SetFCounter(f, FCounter(f) + 1);
  ReadWhileCondition(L, f, ListFirst(FBindings(f)));
  return true;
}

// `while` after its body: the condition again, or the body again when there is none.
[[gnu::noinline]] bool WhileBodyGoesOn(EvalLevel& L, Value f) {
  SetFCounter(f, FCounter(f) + 1);
  Value condition = ListFirst(FBindings(f));
  if (IsEmptyList(condition)) {
    StartReading(L, ListNext(FBindings(f)) ? ListNext(FBindings(f)) : EmptyList);
    return true;
  }
  ReadWhileCondition(L, f, condition);
  return true;
}

// `for`: the control variable takes its next step, and the body runs while it is in range.
[[gnu::noinline]] bool ForGoesOn(EvalLevel& L, Value f) {
  Value state = FBindings(f);
  Root record(ListFirst(state));
  Root rest(ListFirst(ListNext(state)));
  bool again = ForStep(record, rest);
  if (ErrorState.ErrorCode) Fail(kCodeFor);
  if (!again) return false;
  StartReading(L, ListFirst(ListNext(ListNext(FBindings(gHeap.stacks.opStack)))));
  return true;
}

// `foreach`: the variable takes the next item, and the body runs for it; after the last
// the variable holds the empty rest.
[[gnu::noinline]] bool ForeachGoesOn(EvalLevel& L, Value f) {
  Value state = FBindings(f);
  Root record(ListFirst(state));
  Root rest(ListFirst(ListNext(state)));
  Root body(ListFirst(ListNext(ListNext(state))));
  if (IsEmptyValue(rest)) {
    ClearError();
    SetVariableRecord(record, rest);
    return false;
  }
  AssignFirst(record, rest);
  Root tail(RestOf(rest));
  PushOperand(record);
  PushOperand(tail);
  PushOperand(body);
  // The list is made before the top frame is read: making it may collect.
  Value next = MakeList(3);
  SetFBindings(gHeap.stacks.opStack, next);
  StartReading(L, body);
  return true;
}

// `repeat` and `forever`: the count of rounds left.
bool RepeatGoesOn(EvalLevel& L, Value f) {
  SetFCount(f, FCount(f) - 1);
  if (FCount(f) <= 0) return false;
  StartReading(L, FBindings(f));
  return true;
}

// A loop frame of `while`, `for`, `foreach` or `repeat`, by the mode in its count.
bool LoopGoesOn(EvalLevel& L, Value f) {
  int32_t mode = FCount(f);
  if (mode == kWhileCondition) return WhileConditionGoesOn(L, f);
  FoldInputs(f);
  if (mode >= 0) {
    // `repeat`, whose count no mode of the others shares.
    SetFCounter(f, FCounter(f) + 1);
    return RepeatGoesOn(L, f);
  }
  if (mode == kWhileBody) return WhileBodyGoesOn(L, f);
  SetFCounter(f, FCounter(f) + 1);
  if (mode == kForLoop) return ForGoesOn(L, f);
  if (mode == kForeachLoop) return ForeachGoesOn(L, f);
  return RepeatGoesOn(L, f);
}

// The loop is over: back to where the primitive stood, without a value.
[[gnu::noinline]] Next LeaveLoop(EvalLevel& L) {
  RestoreReadingState(L, gHeap.stacks.opStack);
  L.tokenValue = PopOperator();
  Root subject(FSubject(gHeap.stacks.opStack));
  DropOperator();
  DeliverResult(L, false, subject);
  return L.tokenClass == kClassNone ? Next::kToken : Next::kLookAgain;
}

}  // namespace

Next EndLoopFrame(EvalLevel& L) {
  // The poll lets messages through, and a notification's list run then allocates: the
  // frame may have moved, so it is read after.
  if (PollKeyboard()) RaiseError();
  Value f = gHeap.stacks.opStack;
  uint16_t code = FCode(f);
  bool again = code == kFrameWaitUntil ? WaitUntilGoesOn(L, f)
               : code == kFrameAsk     ? EachGoesOn(L, f)
                                       : LoopGoesOn(L, f);
  return again ? Next::kToken : LeaveLoop(L);
}

}  // namespace tav
