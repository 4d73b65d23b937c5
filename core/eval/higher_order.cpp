#include "core/eval/higher_order.h"

#include <string>

#include "core/codes/error_numbers.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/number_arith.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/word_joins.h"
#include "core/data/words.h"
#include "core/eval/eval_context.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/syntax/procedure_definition.h"

namespace tav {


namespace {

// The frame keeps each number in 16 bits; a counter past this has run out of room, as
// a heap that is full has.
constexpr uint32_t kLastGeneratedNumber = 0xFFFF;

ByteString GeneratedName(uint32_t number) {
  return ByteString::Ascii("internal.proc" + std::to_string(number));
}

uint8_t DefaultInputs(Value procedure) { return GetU8(procedure, name_record::kInputs); }

// The record of "(" or ")", which the evaluator reads like the typed bracket. Records
// never move.
Value ParenRecord(bool open) {
  const ByteString name = ByteString::Ascii(open ? "(" : ")");
  Value r = LookupName(NameStore.NameTree, name);
  return r ? r : InternName(name);
}

// A set-up that fails after making its procedures erases them again.
void Abandon(uint32_t* generated) {
  ForgetGeneratedProcedures(*generated);
  *generated = 0;
}

// Puts the counter back unless the definition is kept, a jump to the catch point
// included.
struct CounterRestore {
  uint32_t before = Evaluator.GeneratedProcedureCounter;
  bool kept = false;
  ~CounterRestore() {
    if (!kept) Evaluator.GeneratedProcedureCounter = before;
  }
};

// Defines the procedure text under the next free generated name.
Value DefineGenerated(Value textValue, uint32_t* number) {
  Root text(textValue);
  CounterRestore restore;
  for (;;) {
    ++Evaluator.GeneratedProcedureCounter;
    Value r = LookupName(NameStore.NameTree, GeneratedName(Evaluator.GeneratedProcedureCounter));
    if (!r || !GetRef(r, name_record::kProcedure)) break;
  }
  if (Evaluator.GeneratedProcedureCounter > kLastGeneratedNumber) {
    SetError(kErrorOutOfMemory);
    return Value();
  }
  Value record = DefineProcedure(GeneratedName(Evaluator.GeneratedProcedureCounter), text);
  if (!record) return Value();
  restore.kept = true;
  *number = Evaluator.GeneratedProcedureCounter;
  return record;
}

// [[inputs] [op ...the expression...]]: one input "%", or "%1", "%2" ... for several.
Value ExpressionText(Value expressionValue, int inputs) {
  Root expression(expressionValue);
  for (int i = 1; i <= inputs; ++i)
    PushOperand(MakeWord(ByteString::Ascii(inputs == 1 ? "%" : "%" + std::to_string(i))));
  Root names(MakeList(inputs));
  Root op(PrimitiveNameWord(kCodeOutput, 2));
  Root line(NewListCell(0, op, IsEmptyList(expression) ? Value() : expression.get()));
  Root lines(NewListCell(0, line, Value()));
  return NewListCell(0, names, lines);
}

// The procedure or primitive a template word names, or null with error 4 (a word that
// names neither) or the name check's error.
Value NamedProcedure(Value word) {
  if (CheckNameWord(word)) return Value();
  Value record = FindNameOfValue(word);
  if (!record || (!GetU16(record, name_record::kCode) && !GetRef(record, name_record::kProcedure))) {
    SetError(kErrorNoProcedure, word);
    return Value();
  }
  return record;
}

// The procedure a template stands for: a named procedure or primitive, or a new
// generated one (`number` is then its number).
Value TemplateProcedure(Value templValue, int inputs, uint32_t* number) {
  Root templ(templValue);
  *number = 0;
  if (IsList(templ)) {
    if (!IsEmptyList(templ) && IsList(ListFirst(templ))) return DefineGenerated(templ, number);
    Root text(ExpressionText(templ, inputs));
    return DefineGenerated(text, number);
  }
  return NamedProcedure(templ);
}

bool NeedsQuote(Value v) { return IsWord(v) && !IsImage(v) && !IsNumber(v); }

// A value as it stands in an instruction list.
Value Argument(Value v) {
  if (!NeedsQuote(v)) return v;
  Root word(v);
  PushOperand(MakeWord(ByteString::Ascii("\"")));
  PushOperand(word);
  Value quoted = JoinWords(2);
  if (ErrorState.ErrorCode) {
    DropOperands(2);
    return Value();
  }
  return quoted;
}

// Pushes the value as an argument; false with the error set.
bool PushArgument(Value v) {
  Root a(Argument(v));
  if (ErrorState.ErrorCode) return false;
  PushOperand(a);
  return true;
}

// [P a1 ... an] or [( P a1 ... an )] from the n arguments on the operand stack (the
// last on top), which it pops.
Value CallOf(Value procedureValue, int n, bool parenthesised) {
  Root procedure(procedureValue);
  Root list;
  if (parenthesised) {
    Value close = ParenRecord(false);
    list = NewListCell(0, close, Value());
  }
  for (int i = 0; i < n; ++i) {
    Value arg = PopOperand();
    list = NewListCell(0, arg, list);
  }
  list = NewListCell(0, procedure, list);
  if (parenthesised) {
    Value open = ParenRecord(true);
    list = NewListCell(0, open, list);
  }
  return list;
}

// The call of the procedure on one value.
Value CallOn(Value procedureValue, Value v) {
  Root procedure(procedureValue);
  if (!PushArgument(v)) return Value();
  return CallOf(procedure, 1, DefaultInputs(procedure) < 1);
}

// The results with one more in front.
Value AddResult(Value v, Value results) {
  return NewListCell(0, v, IsEmptyList(results) ? Value() : results);
}

Value Nth(Value list, int n) {
  while (n-- > 0) list = ListNext(list);
  return ListFirst(list);
}

// The step of `filter` once the answer is known.
Value FilterAdvance(int32_t kind, bool passed, Root& state) {
  Root procedure(Nth(state, 0));
  Root results(Nth(state, 1));
  Root current(Nth(state, 2));
  Root remaining(Nth(state, 3));
  if (passed) results = AddResult(current, results);
  if (IsEmptyList(remaining)) {
    state = results.get();
    return Value();
  }
  Root item(ListFirst(remaining));
  Root rest(EmptyIfNil(ListNext(remaining)));
  if (!PushArgument(item)) return Value();
  Root instruction(CallOf(procedure, 1, kind == kIterateFilterParenthesised));
  PushOperand(procedure);
  PushOperand(results);
  PushOperand(item);
  PushOperand(rest);
  state = MakeList(4);
  return instruction;
}

// The limit of `generate`: a whole number, or the procedure of the condition.
Value GenerateLimit(Value limitValue, uint32_t* number) {
  Root limit(limitValue);
  *number = 0;
  if (IsEmptyList(limit)) return IntegerWord(0);
  if (IsList(limit)) return TemplateProcedure(limit, 1, number);
  NumberRecord n;
  if (WordToNumber(limit, n)) {
    int32_t whole = 0;
    if (NumberToLongint(n, whole) != 0) {
      SetError(kErrorNumberTooLarge, limit);
      return Value();
    }
    return IntegerWord(whole);
  }
  if (IsWord(limit) && (IsEmptyImage(limit) || (!IsImage(limit) && WordLength(limit) == 0))) return IntegerWord(0);
  return NamedProcedure(limit);
}

// The template that leaves the value unchanged: [:%].
Value SameValueTemplate() {
  Root rest(MakeWord(ByteString::Ascii("%")));
  Root word(NewJoinedWord(':', 2, rest));
  return NewListCell(0, word, Value());
}

}  // namespace

Value ItemsAsList(Value wordOrImage) {
  Root thing(wordOrImage);
  Root list;
  if (IsImage(thing)) {
    for (int i = CountOf(thing); i-- > 0;) {
      Root phase(SubImage(thing, i, 1));
      list = NewListCell(0, phase, list);
    }
    return EmptyIfNil(list);
  }
  const ByteString text = WordText(thing);
  for (size_t i = text.size(); i-- > 0;) {
    // As `item` makes a one-character word: a quote or a colon stays a leading character.
    uint8_t c = text[i];
    bool lead = c == '"' || c == ':';
    Root rest(lead ? Value() : MakeWord(&c, 1));
    Root item(NewJoinedWord(lead ? c : 0, 1, rest));
    list = NewListCell(0, item, list);
  }
  return EmptyIfNil(list);
}

Value ApplyInstruction(Value templValue, Value argumentsValue, uint32_t* generated) {
  Root templ(templValue), arguments(argumentsValue);
  const int n = CountOf(arguments);
  Root procedure(TemplateProcedure(templ, n, generated));
  if (!procedure.get()) return Value();
  const bool parenthesised = DefaultInputs(procedure) < n;
  bool quoting = false;
  for (Value c = IsEmptyList(arguments) ? Value() : arguments.get(); c; c = ListNext(c))
    quoting = quoting || NeedsQuote(ListFirst(c));
  if (!parenthesised && !quoting)
    return NewListCell(0, procedure, IsEmptyList(arguments) ? Value() : arguments.get());
  int pushed = 0;
  for (Root c(IsEmptyList(arguments) ? Value() : arguments.get()); c.get(); c = ListNext(c), ++pushed) {
    if (!PushArgument(ListFirst(c))) {
      DropOperands(pushed);
      Abandon(generated);
      return Value();
    }
  }
  return CallOf(procedure, n, parenthesised);
}

Value MapStart(int inputs, uint32_t* generated, bool* many, Root& state) {
  *generated = 0;
  *many = false;
  state = EmptyList;
  const int lists = inputs - 1;
  RootedList data;  // the last input first
  uint32_t count = 0;
  for (int i = 0; i < lists; ++i) {
    Root input(PopOperand());
    const uint8_t cls = ValueClass(input);
    if (cls == kClassEmptySpecial || cls == kClassSpecial) return Value();  // error 2 is set
    const uint32_t n = cls % 2 == 0 ? 0 : CountOf(input);
    if (i == 0) {
      count = n;
    } else if (n != count) {
      SetError(kErrorBadListItem, input);
      return Value();
    }
    if (cls == kClassList) {
      data.push_back(input);
    } else if (cls % 2 == 0) {
      data.push_back(EmptyList);
    } else {
      data.push_back(ItemsAsList(input));
    }
  }
  Root templ(PopOperand());
  if (count == 0) return Value();

  Root procedure(TemplateProcedure(templ, lists, generated));
  if (!procedure.get()) return Value();
  *many = DefaultInputs(procedure) < lists;
  PushOperand(procedure);
  PushOperand(EmptyList);
  for (int i = lists; i-- > 0;) PushOperand(data[i]);
  state = MakeList(lists + 2);
  Root first(MapStep(*many, Value(), state));
  if (ErrorState.ErrorCode) Abandon(generated);
  return first;
}

Value MapStep(bool many, Value outputValue, Root& state) {
  Root output(outputValue);
  Root procedure(Nth(state, 0));
  Root results(Nth(state, 1));
  if (output.get()) results = AddResult(output, results);
  Root lists(ListNext(ListNext(state)));
  if (IsEmptyList(ListFirst(lists))) {
    state = results.get();
    return Value();
  }
  int n = 0;
  for (Root c(lists.get()); c.get(); c = ListNext(c), ++n) {
    if (!PushArgument(ListFirst(ListFirst(c)))) {
      DropOperands(n);
      return Value();
    }
  }
  Root instruction(CallOf(procedure, n, many));
  PushOperand(procedure);
  PushOperand(results);
  for (Root c(lists.get()); c.get(); c = ListNext(c)) PushOperand(EmptyIfNil(ListNext(ListFirst(c))));
  state = MakeList(n + 2);
  return instruction;
}

Value FilterStart(Value templValue, Value dataValue, uint32_t* generated, int32_t* kind, Root& state) {
  Root templ(templValue), data(dataValue);
  *generated = 0;
  *kind = kIterateFilter;
  state = EmptyList;
  if (CheckList(data)) return Value();
  if (IsEmptyList(data)) return Value();
  if (IsEmptyList(templ) || (IsWord(templ) && !IsImage(templ) && WordLength(templ) == 0)) {
    // Nothing passes: the template answers false for every item.
    Root quoted(Argument(PrimitiveNameWord(kCodeFalse, 0)));
    if (ErrorState.ErrorCode) return Value();
    templ = NewListCell(0, quoted, Value());
  }
  Root procedure(TemplateProcedure(templ, 1, generated));
  if (!procedure.get()) return Value();
  *kind = DefaultInputs(procedure) == 0 ? kIterateFilterParenthesised : kIterateFilter;
  PushOperand(procedure);
  PushOperand(EmptyList);
  PushOperand(EmptyList);  // no current item yet
  PushOperand(data);
  state = MakeList(4);
  Root first(FilterAdvance(*kind, false, state));
  if (ErrorState.ErrorCode) Abandon(generated);
  return first;
}

Value FilterStep(int32_t kind, Value answer, Root& state) {
  bool passed = GetBoolean(answer);
  if (ErrorState.ErrorCode) return Value();
  return FilterAdvance(kind, passed, state);
}

Value GenerateStart(uint32_t* generated, Root& state, int32_t* kind) {
  *generated = 0;
  *kind = kIterateGenerateValue;
  state = EmptyList;
  Root start(PopOperand());
  Root stepTemplate(PopOperand());
  Root limitTemplate(PopOperand());

  Root limit(GenerateLimit(limitTemplate, generated));
  if (!limit.get()) return Value();
  Root step;
  uint32_t second = 0;
  if (IsList(stepTemplate)) {
    if (IsEmptyList(stepTemplate)) stepTemplate = SameValueTemplate();
    step = TemplateProcedure(stepTemplate, 1, &second);
    *generated |= second << 16;
  } else {
    step = NamedProcedure(stepTemplate);
  }
  if (!step.get()) {
    Abandon(generated);
    return Value();
  }
  PushOperand(limit);
  PushOperand(step);
  PushOperand(EmptyList);
  state = MakeList(3);
  Root instruction(GenerateStep(kind, start, state));
  // Failed, or done before anything ran: no frame will erase the procedures.
  if (!instruction.get()) Abandon(generated);
  return instruction;
}

Value GenerateStep(int32_t* kind, Value outputValue, Root& state) {
  Root value(EmptyIfNil(outputValue));
  Root limit(Nth(state, 0));
  Root step(Nth(state, 1));
  Root results(Nth(state, 2));
  Root instruction;
  if (IsNameRecord(limit)) {
    results = AddResult(value, results);
    instruction = CallOn(limit, value);
    *kind = kIterateGenerateTest;
  } else {
    NumberRecord n;
    int32_t remaining = 0;
    if (WordToNumber(limit, n)) remaining = n.whole;
    if (remaining <= 0) {
      state = results.get();
      return Value();
    }
    results = AddResult(value, results);
    if (remaining == 1) {
      state = results.get();
      return Value();
    }
    limit = IntegerWord(remaining - 1);
    instruction = CallOn(step, value);
    *kind = kIterateGenerateValue;
  }
  if (ErrorState.ErrorCode) return Value();
  PushOperand(limit);
  PushOperand(step);
  PushOperand(results);
  state = MakeList(3);
  return instruction;
}

Value GenerateTest(Value answer, Root& state) {
  bool go = GetBoolean(answer);
  if (ErrorState.ErrorCode) return Value();
  Root results(Nth(state, 2));
  if (!go) {
    // The value that failed the condition is not kept.
    state = EmptyIfNil(ListNext(results));
    return Value();
  }
  return CallOn(Nth(state, 1), ListFirst(results));
}

void ForgetGeneratedProcedures(uint32_t numbers) {
  // The second number first, so that the counter comes back down past both.
  for (uint32_t number : {numbers >> 16, numbers & 0xFFFF}) {
    if (!number) continue;
    // As erasing it would, by the change protocol: a procedure the memory window never
    // listed leaves no trace there.
    ForgetProcedure(GeneratedName(number));
    if (number == Evaluator.GeneratedProcedureCounter) --Evaluator.GeneratedProcedureCounter;
  }
}

void EraseGeneratedProcedures(Value frame) {
  const uint32_t numbers = static_cast<uint32_t>(GetI32(frame, frame::kCount));
  SetI32(frame, frame::kCount, 0);
  if (numbers == kPrimitivesFirstMark) {
    if (Evaluator.PrimitivesFirstCount > 0) --Evaluator.PrimitivesFirstCount;
    return;
  }
  ForgetGeneratedProcedures(numbers);
}

}  // namespace tav
