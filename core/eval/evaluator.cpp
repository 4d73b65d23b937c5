#include "core/eval/evaluator.h"

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/number_arith.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/word_runs.h"
#include "core/data/words.h"
#include "core/eval/debug_run.h"
#include "core/eval/digit_words.h"
#include "core/eval/eval_internal.h"
#include "core/eval/higher_order.h"
#include "core/eval/literal_reading.h"
#include "core/eval/primitive_handlers.h"
#include "core/eval/quick_calls.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/primitive_table.h"
#include "core/names/workspace_names.h"
#include "core/services/message_poll.h"
#include "core/services/turtle_selection.h"

namespace tav {

// A level runs in named steps, each a function below: entering (EnterLevel), then the
// loop (RunLoop) that takes turns at reading the next element into a token
// (NextElement), starting what the token opens (StartToken) and carrying out the top
// frame once it is complete (CarryOut: a procedure call, the end of a list or loop frame,
// a control primitive, or calling a primitive, CallPrimitive), and at last leaving
// (LeaveLevel). An error at any step takes the level's error path (error_recovery.cpp),
// back into the loop at a `catch` or out of the level.

namespace {

// Previous class x current class: 0 accept, 1 an end of expression first, 2 a unary
// sign, 3..7 the errors 2053, 7, 8, 12, 13.
constexpr uint8_t kSyntaxTable[16][16] = {
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    {3, 1, 0, 0, 3, 0, 1, 0, 1, 1, 1, 3, 3, 3, 0, 3},
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 3, 4, 3},
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 3, 4, 3},
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 3, 4, 3},
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 3, 4, 3},
    {3, 0, 7, 2, 3, 7, 0, 7, 0, 0, 0, 3, 3, 3, 6, 3},
    {3, 1, 0, 0, 3, 0, 1, 0, 1, 1, 1, 3, 3, 3, 0, 3},
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 3, 0, 3},
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 3, 0, 3},
    {3, 1, 0, 0, 3, 0, 1, 0, 1, 1, 1, 3, 3, 3, 0, 3},
    {3, 0, 0, 2, 3, 7, 0, 0, 0, 0, 0, 3, 3, 3, 0, 3},
    {3, 0, 0, 2, 3, 7, 0, 0, 0, 0, 0, 3, 3, 3, 0, 3},
    {3, 0, 7, 7, 3, 7, 0, 0, 0, 0, 0, 3, 3, 3, 0, 3},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0},
    {3, 0, 7, 2, 3, 7, 0, 5, 0, 0, 0, 3, 3, 3, 0, 3},
};
constexpr uint16_t kSyntaxErrors[8] = {0, 0, 0, kErrorSystemFault, kErrorTooFewInputs, kErrorStrayCloseParen,
                                       kErrorMissingCloseParen, kErrorBadSyntax};

// Class of the top frame x class of the token: 0 the token starts something, 1 the
// frame is complete, 2..5 the errors 2053, 4, 12, 22.
constexpr uint8_t kFrameTable[16][16] = {
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {3, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 1, 1, 2},
    {3, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0, 2, 2, 1, 1, 2},
    {3, 2, 1, 1, 0, 1, 0, 1, 0, 0, 0, 2, 2, 1, 1, 2},
    {3, 2, 1, 1, 0, 1, 0, 1, 0, 0, 0, 2, 2, 1, 1, 2},
    {3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 5, 4, 2},
    {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {3, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 1, 2},
    {3, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 1, 2},
    {3, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2},
    {3, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 4, 2},
    {3, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 4, 2},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 1, 0},
};
constexpr uint16_t kFrameErrors[6] = {0, 0, kErrorSystemFault, kErrorNoProcedure, kErrorMissingCloseParen,
                                      kErrorTooManyInParentheses};


// The evaluator's own codes have their classes in the rows of codes too.
static_assert(ClassOfCode(kCodeLiteral) == kClassLiteral && ClassOfCode(kCodeEndOfExpression) == kClassEndOfExpression &&
              ClassOfCode(kCodeEndOfLine) == kClassEndOfLine && ClassOfCode(kFrameLine) == kClassFrame &&
              ClassOfCode(kCodeUnaryMinus) == kClassUnary && ClassOfCode(kCodeUnaryPlus) == kClassUnary);

// The quick step of infix calls (quick_calls.cpp) skips the reading of the call's second
// input, a literal, which the syntax table accepts after every infix operator.
static_assert(kSyntaxTable[kClassAdd][kClassLiteral] == 0 && kSyntaxTable[kClassCompare][kClassLiteral] == 0 &&
              kSyntaxTable[kClassMultiply][kClassLiteral] == 0);

// The quick infix step (quick_calls.h) carries a call out before an infix operator
// after its second input where the frame table does.
constexpr bool QuickInfixAgreesWithFrameTable() {
  constexpr uint8_t kInfix[3] = {kClassCompare, kClassAdd, kClassMultiply};
  for (uint8_t op : kInfix)
    for (uint8_t next : kInfix)
      if (InfixCarriedOutBefore(op, next) != (kFrameTable[op][next] == 1)) return false;
  return true;
}
static_assert(QuickInfixAgreesWithFrameTable());

// The quick expression (quick_expression.cpp) ends the input of a call, in parentheses
// too, before a comparison and takes `+`, `-` and `*` into it; the input of a command and
// the inside of a parenthesis take every infix operator.
constexpr bool QuickExpressionAgreesWithFrameTable() {
  constexpr uint8_t kCalls[2] = {kClassCall, kClassParenCall};
  for (uint8_t frame : kCalls)
    if (kFrameTable[frame][kClassCompare] != 1 || kFrameTable[frame][kClassAdd] != 0 ||
        kFrameTable[frame][kClassMultiply] != 0)
      return false;
  constexpr uint8_t kTakingAll[2] = {kClassCommand, kClassOpen};
  for (uint8_t frame : kTakingAll)
    if (kFrameTable[frame][kClassCompare] != 0 || kFrameTable[frame][kClassAdd] != 0 ||
        kFrameTable[frame][kClassMultiply] != 0)
      return false;
  return true;
}
static_assert(QuickExpressionAgreesWithFrameTable());

// How an element of a line is read.
enum class ElementKind { kLiteral, kComment, kQuoted, kDotted, kName };

// Words as the reader makes them are classified by their first byte; a name record in
// the text (a name looked up before) is a name at once.
ElementKind KindOfElement(Value e) {
  uint8_t first = 0;
  switch (TagOf(e)) {
    case kTagNameRecord: return ElementKind::kName;
    case kTagJoinedWord:
      first = GetU8(e, joined_word::kLead);
      if (!first) {
        // The reader's plain words: a joined word round a text word. Its first byte
        // is the first character; other forms take the general walk.
        if (TextRun run; JoinedTextRun(e, run)) {
          if (run.size) first = run.data[0];
        } else {
          first = FirstChar(e);
        }
      }
      break;
    case kTagWord: {
      uint8_t subtype = GetU8(e, word_node::kSubtype);
      if (subtype != kWordText) return ElementKind::kLiteral;  // numbers and images
      if (GetU16(e, word_node::kLength)) first = GetU8(e, word_node::kData);
      break;
    }
    default: return ElementKind::kLiteral;  // lists
  }
  switch (first) {
    case ';': return ElementKind::kComment;
    case '"': return ElementKind::kQuoted;
    case ':': return ElementKind::kDotted;
    default: return IsNumber(e) ? ElementKind::kLiteral : ElementKind::kName;
  }
}

Value NameOfRecord(Value record) { return GetRef(record, name_record::kName); }

// Whether the record's name has exactly the characters of the word (after `skip`).
bool SpelledExactly(Value record, Value word, uint16_t skip) {
  WordCursor a(NameOfRecord(record)), b(word);
  uint8_t ca, cb;
  for (uint16_t i = 0; i < skip; ++i)
    if (!GetChar(b, &cb)) return false;
  for (;;) {
    bool ha = GetChar(a, &ca), hb = GetChar(b, &cb);
    if (ha != hb) return false;
    if (!ha) return true;
    if (ca != cb) return false;
  }
}

// The record a quoted or dotted word names, from the cache in the joined word or by
// lookup.
Value RecordAfterLead(Value word) {
  if (TagOf(word) == kTagJoinedWord) {
    Value rest = GetRef(word, joined_word::kRest);
    if (IsNameRecord(rest)) return rest;
  }
  Value rest = WordButFirst(word);
  return rest ? FindNameOfValue(rest) : Value();
}

// Caches the record in a joined word of the procedure text, when it is spelled exactly.
void CacheRecord(Value word, Value record) {
  if (TagOf(word) != kTagJoinedWord || !record) return;
  Value rest = GetRef(word, joined_word::kRest);
  if (IsNameRecord(rest) || !SpelledExactly(record, word, 1)) return;
  SetRef(word, joined_word::kRest, record);
}

// Thrown at the start of a line where the debugger holds its run: the level ends
// normally, its reading state kept in the run record.
struct DebugSuspend {};

[[gnu::always_inline]] inline void EndOfLine(EvalLevel& L) {
  EvalContext& R = *L.record;
  if (L.prevClass == kClassEndOfLine && L.lines.get() && !IsEmptyList(L.lines)) {
    if (DebugFlags.on && !L.firstLine && DebugStopsHere(R)) throw DebugSuspend{};
    if (R.traceLines) TraceLine(ListFirst(L.lines));
    L.firstLine = false;
    L.tokenCode = kFrameLine;
    L.tokenClass = kClassFrame;
    L.tokenInputs = 0;
    L.tokenValue = Value();
    L.prevClass = kClassFrame;
    L.position = ListFirst(L.lines);
    L.lines = ListNext(L.lines);
    return;
  }
  L.tokenCode = kCodeEndOfLine;
  L.tokenInputs = 0;
  L.tokenValue = Value();
}

// A name element (a word, or the record a former lookup left in its place) as a token.
template <class Word>
void ReadName(EvalLevel& L, const Word& e) {
  // A record in the text is its own name, as FindNameOfValue would say.
  Value record = IsNameRecord(e) ? Value(e) : FindNameOfValue(e);
  uint16_t code = 0;
  if (!record || !TokenCodeOfRecord(record, code)) RaiseError(kErrorNoProcedure, e);
  if (!IsNameRecord(e) && SpelledExactly(record, e, 0)) SetRef(L.position, list_cell::kElement, record);
  L.tokenCode = code;
  L.tokenInputs = GetU8(record, name_record::kInputs);
  L.tokenValue = record;
}

// Whether the syntax table accepts after an end of expression every token that an end of
// expression comes before.
constexpr bool AcceptedAfterEndOfExpression() {
  for (const auto& row : kSyntaxTable)
    for (int c = 0; c < 16; ++c)
      if (row[c] == 1 && kSyntaxTable[kClassEndOfExpression][c] != 0) return false;
  return true;
}

// An end of expression that the syntax table puts before the token just read: the inputs
// counted since the last one are folded into the top frame. When the frame has nothing to
// carry out then, and the token is a literal (`literal`, its value) or a name (`name`, its
// record) that reading its element again would give as it stands with nothing allocated
// (the elements that NextElement reads at once), the token is taken at once in place of
// the end of expression: the element and its place are as they were, and the syntax
// table accepts the token after the end of expression as it stands. Else the token is the
// end of expression, and the element is read again afterwards. Gives back the literal
// taken, for the loop to push.
[[gnu::always_inline]] inline Value EndOfExpressionBefore(EvalLevel& L, Value literal, Value name) {
  static_assert(AcceptedAfterEndOfExpression());
  const uint8_t cls = L.tokenClass;
  L.prevClass = kClassEndOfExpression;
  const uint8_t top = FoldInputs(gHeap.stacks.opStack);
  if ((literal || name) && kFrameTable[top][kClassEndOfExpression] == 0) {
    // The token's fields are the token's still; a literal's are not read (ReadLiteral).
    L.prevClass = cls;
    if (L.position.get()) L.position = ListNext(L.position);
    return literal;
  }
  L.tokenCode = kCodeEndOfExpression;
  L.tokenClass = kClassEndOfExpression;
  L.tokenInputs = 0;
  L.tokenValue = Value();
  return Value();
}

// The syntax check of the token just read against the one before, and the step to the
// next element unless the token is an end of expression read before the element (or the
// token taken after it: EndOfExpressionBefore, with `literal` and `name`, and the literal
// it gives back).
[[gnu::always_inline]] inline Value AcceptToken(EvalLevel& L, bool atEnd, Value literal = Value(),
                                                Value name = Value()) {
  uint8_t decision = kSyntaxTable[L.prevClass][L.tokenClass];
  if (decision == 0) {
    // The usual case first.
    if (!atEnd && L.position.get()) L.position = ListNext(L.position);
    L.prevClass = L.tokenClass;
    return Value();
  }
  switch (decision) {
    case 1: return EndOfExpressionBefore(L, literal, name);
    case 2:
      L.tokenClass = kClassUnary;
      L.tokenInputs = 1;
      if (L.tokenCode == kCodePlus) L.tokenCode = kCodeUnaryPlus;
      if (L.tokenCode == kCodeMinus) L.tokenCode = kCodeUnaryMinus;
      break;
    default: RaiseError(kSyntaxErrors[decision]);
  }
  if (!atEnd && L.position.get()) L.position = ListNext(L.position);
  L.prevClass = L.tokenClass;
  return Value();
}

// Every element that NextElement does not read at once. The root stack's room was
// checked. Gives back the token's value when it is a literal accepted, else null.
[[gnu::noinline]] Value ReadOtherElement(EvalLevel& L, Value cell, Value element) {
  bool atEnd = !element;
  ElementKind kind = atEnd ? ElementKind::kComment : KindOfElement(element);
  if (!atEnd) {
    L.lastCell = cell;
    if (kind == ElementKind::kComment) {
      L.position = Value();
      atEnd = true;
    }
  }
  if (atEnd) {
    EndOfLine(L);
    if (L.tokenCode == kFrameLine) return Value();
  } else if (kind == ElementKind::kLiteral) {
    L.tokenCode = kCodeLiteral;
    L.tokenInputs = 0;
    L.tokenValue = element;
  } else if (kind == ElementKind::kQuoted) {
    L.tokenCode = kCodeLiteral;
    L.tokenInputs = 0;
    // A quoted word of a procedure text holds its record once a `make` looked it up.
    Value rest = TagOf(element) == kTagJoinedWord ? GetRef(element, joined_word::kRest) : Value();
    if (IsNameRecord(rest)) {
      L.tokenValue = rest;
    } else {
      Root e(element);
      Value top = gHeap.stacks.opStack;
      uint16_t topCode = top ? FCode(top) : 0;
      if ((topCode == kCodeMake || topCode == kCodeInc || topCode == kCodeDec) && FInputs(top) == 0) {
        // The lookup allocates: the word is read from its root only afterwards.
        Value record = RecordAfterLead(e);
        CacheRecord(e, record);
      }
      if (TagOf(e) == kTagJoinedWord && IsNameRecord(GetRef(e, joined_word::kRest))) {
        L.tokenValue = GetRef(e, joined_word::kRest);
      } else {
        L.tokenValue = WordButFirst(e);
      }
    }
  } else if (kind == ElementKind::kDotted) {
    // A dotted word of a procedure text holds its record after the first lookup.
    Value record;
    if (TagOf(element) == kTagJoinedWord) record = GetRef(element, joined_word::kRest);
    bool cached = IsNameRecord(record);
    if (!cached) record = RecordAfterLead(element);
    if (!record || !GetRef(record, name_record::kValue)) {
      Value name = record ? NameOfRecord(record) : WordButFirst(ListFirst(L.position));
      RaiseError(kErrorNoValue, name);
    }
    if (!cached) CacheRecord(ListFirst(L.position), record);
    L.tokenCode = kCodeLiteral;
    L.tokenInputs = 0;
    L.tokenValue = GetRef(record, name_record::kValue);
  } else if (TagOf(element) == kTagNameRecord) {
    ReadName(L, element);  // name records never move: no root needed
  } else {
    Root e(element);
    ReadName(L, e);
  }
  L.tokenClass = ClassOfToken(L.tokenCode, L.tokenInputs);
  AcceptToken(L, atEnd);
  return L.tokenCode == kCodeLiteral ? L.tokenValue.get() : Value();
}

// The end of the list being read: the next line of a procedure text, or the end of the
// line. Out of line on its own, it keeps none of the registers of the general reading.
[[gnu::noinline]] void ReadEndOfList(EvalLevel& L) {
  EndOfLine(L);
  if (L.tokenCode == kFrameLine) return;
  L.tokenClass = ClassOfToken(L.tokenCode, L.tokenInputs);
  AcceptToken(L, true);
}

// A literal that NextElement reads at once. Accepted where it stands, it is given back for
// the loop to push, and the token's code, class and inputs are left as they were: nothing
// reads them before the next element is read into them. Else it is a token as any other
// (an end of expression first, or the syntax error), and null is given back.
[[gnu::always_inline]] inline Value ReadLiteral(EvalLevel& L, Value cell, Value value) {
  L.lastCell = cell;
  L.tokenValue = value;
  if (kSyntaxTable[L.prevClass][kClassLiteral] == 0) {
    L.position = ListNext(cell);
    L.prevClass = kClassLiteral;
    return value;
  }
  L.tokenCode = kCodeLiteral;
  L.tokenInputs = 0;
  L.tokenClass = kClassLiteral;
  return AcceptToken(L, false, value);
}

// Reading: the next element of the line into the token state; a literal, once accepted,
// is given back, for the loop to push (the token's code, class and inputs are then not
// read before the next element is read into them).
Value NextElement(EvalLevel& L) {
  Value cell = L.position;
  // The element is rooted only in the branches that allocate; the root stack's room is
  // checked here for every element alike.
  if (gHeap.roots.depth >= kRootStackSize) RootStackOverflow();
  Value element = cell ? ListFirst(cell) : Value();
  // The elements a procedure text holds most once it ran: name records, dotted and
  // quoted words that hold their record, numbers and lists. They allocate nothing.
  if (element) {
    uint8_t tag = TagOf(element);
    if (tag == kTagNameRecord) {
      if (uint16_t code; TokenCodeOfRecord(element, code)) {
        L.lastCell = cell;
        L.tokenCode = code;
        L.tokenInputs = GetU8(element, name_record::kInputs);
        L.tokenValue = element;
        L.tokenClass = ClassOfToken(code, L.tokenInputs);
        AcceptToken(L, false, Value(), element);
        return Value();
      }
    } else if (Value literal = LiteralAtOnce(element)) {
      return ReadLiteral(L, cell, literal);
    }
  }
  if (!element) {
    ReadEndOfList(L);
    return Value();
  }
  return ReadOtherElement(L, cell, element);
}

// The syntax and frame tables read the end of a quick `make` (quick_calls.cpp) as
// TokenAfterQuickMake says: after the value's last literal, the end of the list is read
// with no end of expression before it; a call or command has one before it, which the
// complete frame of `make` does not take at once.
static_assert(kSyntaxTable[kClassLiteral][kClassEndOfLine] == 0 && kSyntaxTable[kClassLiteral][kClassCall] == 1 &&
              kSyntaxTable[kClassLiteral][kClassCommand] == 1 && kSyntaxTable[kClassLiteral][kClassComplete] == 1 &&
              kFrameTable[kClassComplete][kClassEndOfExpression] == 1);
// A quick `make` or infix call whose value ends in a closing parenthesis or `repcount`
// leaves the class before the next token a literal's: the syntax table reads every token
// after either as after a literal.
constexpr bool ReadAsAfterLiteral(uint8_t cls) {
  for (int next = 0; next < 16; ++next)
    if (kSyntaxTable[cls][next] != kSyntaxTable[kClassLiteral][next]) return false;
  return true;
}
static_assert(ReadAsAfterLiteral(kClassClose) && ReadAsAfterLiteral(kClassComplete));

// After a quick `make`: the token that ends the instruction, as the general path has it
// when it carries the frame of `make` out: the end of the list, or the end of expression
// before the call or command that comes next, whose element is read again afterwards.
void TokenAfterQuickMake(EvalLevel& L) {
  if (!L.position.get()) {
    ReadEndOfList(L);
    return;
  }
  L.lastCell = L.position.get();
  L.prevClass = kClassEndOfExpression;
  L.tokenCode = kCodeEndOfExpression;
  L.tokenClass = kClassEndOfExpression;
  L.tokenInputs = 0;
  L.tokenValue = Value();
}

// Starting: the token opens something new on the frame stack (a call, a line, a
// parenthesis or an operator). True when the token was carried out at once (the quick
// `make`), the token state then holding the token that came after it, to be looked at
// against the top frame.
bool StartToken(EvalLevel& L) {
  Value top = gHeap.stacks.opStack;
  switch (L.tokenClass) {
    case kClassEndOfExpression: return false;
    case kClassClose: {
      if (FCode(top) != kCodeOpenParen) RaiseError(kErrorStrayCloseParen);
      int n = FInputs(top);
      DropPlainFrame();
      if (n > 1) {
        Value last = PopOperand();
        DropOperands(n - 2);
        RaiseError(kErrorNothingToDo, last);
      }
      if (n == 1) SetFCollected(gHeap.stacks.opStack, FCollected(gHeap.stacks.opStack) + 1);
      return false;
    }
    case kClassCommand:
      // The quick steps carry the commonest calls out at once; they change nothing when
      // they give up.
      if (L.tokenCode == kCodeMake && QuickMakeMayTake(L) && QuickMake(L)) {
        TokenAfterQuickMake(L);
        return true;
      }
      [[fallthrough]];
    case kClassComplete:
      if (L.tokenCode == kCodeRepCount && QuickRepcount(L)) return false;
      [[fallthrough]];
    case kClassUnary:
    case kClassCall: {
      uint8_t cls = L.tokenClass;
      bool variable = IsNameRecord(L.tokenValue) &&
                      (GetU8(L.tokenValue, name_record::kFlags) & kNameVariableInputs);
      if (FCode(top) == kCodeOpenParen && variable) {
        cls = cls == kClassCommand ? kClassParenCommand : kClassParenCall;
        L.prevClass = cls;
      }
      uint8_t* pushed = PushCallFrame(L.tokenCode, cls, L.tokenInputs, 0, L.tokenValue);
      pushed[frame::kSavedClass] = variable ? kClassParenCall : kClassCall;
      return false;
    }
    case kClassFrame: PushOperator(kFrameLine, kClassFrame, 0, 0, L.tokenValue); return false;
    case kClassOpen:
      PushOperator(kCodeOpenParen, kClassOpen, FLimit(top) ? 1 : 0, 0,
                   FClass(top) == kClassFrame ? Value() : FSubject(top));
      return false;
    case kClassCompare:
    case kClassAdd:
    case kClassMultiply: {
      // The quick step carries the commonest calls out at once; it changes nothing when
      // it gives up.
      if (IsQuickInfixCode(L.tokenCode) && QuickInfixMayTake(L) && QuickInfix(L)) return false;
      bool ok = FCollected(top) > 0;
      if (ok) SetFCollected(top, FCollected(top) - 1);
      PushCallFrame(L.tokenCode, L.tokenClass, L.tokenInputs, ok ? 1 : 0, L.tokenValue);
      if (!ok) RaiseError(kErrorTooFewInputs);
      return false;
    }
    default: RaiseError(kErrorSystemFault);
  }
}

// The commonest calls of loop bodies and recursions, done here as their handlers do
// them, without the way through the handler table and the group's dispatcher: `+`,
// `sum`, `-`, `difference`, `*`, `product`, `<`, `>`, `lessp` and `greaterp` of two whole
// numbers (a sum, difference or product that fits in 32 bits), `remainder` (`mod`) of two
// whole numbers with a divisor other than 0, and `make` of a name the text holds as its
// record (a record is always a name, so `make` has nothing to check). True with the
// inputs taken and `result` their output; false, with nothing changed, for anything
// else: the handler then gives what does not fit (a product as a real number), the
// errors and the other inputs.
[[gnu::always_inline]] inline bool CallCommonPrimitive(uint16_t code, int inputs, Value& result) {
  if (inputs != 2) return false;
  switch (code) {
    case kCodePlus:
    case kCodeSum:
    case kCodeMinus:
    case kCodeDifference:
    case kCodeTimes:
    case kCodeProduct:
    case kCodeMod:
    case kCodeLess:
    case kCodeLessP:
    case kCodeGreater:
    case kCodeGreaterP: {
      Value second = gHeap.stacks.stack;
      Value first = GetRef(second, operand_cell::kNext);
      int32_t a = 0, b = 0;
      const uint16_t op = QuickOperatorOf(code);
      if (!OperandWhole(GetRef(second, operand_cell::kValue), b) || !OperandWhole(GetRef(first, operand_cell::kValue), a) ||
          !QuickCallFits(op, a, b))
        return false;
      DropTopTwoOperands(second, first);
      result = QuickValue(op, a, b);  // allocates: nothing is held across it
      return true;
    }
    case kCodeMake: {
      Value value = GetRef(gHeap.stacks.stack, operand_cell::kValue);
      Value name = PickOperand(1);
      // A variable that a box shows takes the handler's way, whose refresh of the box may
      // use the root stack.
      if (!IsNameRecord(name) || (GetU8(name, name_record::kFlags) & kNameShownInBox)) return false;
      SetVariableRecord(name, value);
      DropOperands(2);
      result = Value();
      return true;
    }
    default: return false;
  }
}

// The inputs of primitive `code` called in frame `f`: a call in parentheses takes any
// number, any other the number the primitive wants.
[[gnu::always_inline]] inline int CheckedInputs(Value f, uint16_t code) {
  const int inputs = FInputs(f);
  const uint8_t saved = FSavedClass(f);
  if (saved != kClassParenCall && saved != kClassParenCommand) {
    if (inputs < FWanted(f)) RaisePrimitiveError(kErrorTooFewInputs, code);
    if (inputs > FWanted(f)) RaisePrimitiveError(kErrorTooManyInputs, code);
  }
  return inputs;
}

// Raises the error that primitive `code` left, if any, named by the primitive where the
// error names none.
[[gnu::always_inline]] inline void RaiseErrorLeftBy(uint16_t code) {
  if (!ErrorState.ErrorCode) return;
  NameErrorPrimitive(code);
  RaiseError();
}

// The end of a primitive's call that gave `result` (or nothing, when null): the frame
// goes, the result is counted in the new top frame. `unrooted` is 1 where the caller holds
// no root of the call's subject: the root stack needs the room it would need with the
// subject rooted. Nothing allocates before the push, which roots the value itself while it
// allocates; the root stack needs the room it would need with the value rooted here too.
[[gnu::always_inline]] inline Next EndPrimitiveCall(EvalLevel& L, uint16_t code, Value result, Value subject,
                                                    int unrooted) {
  RaiseErrorLeftBy(code);
  bool gave = static_cast<bool>(result);
  if (gHeap.roots.depth + unrooted + (gave ? 1 : 0) >= kRootStackSize) RootStackOverflow();
  DropPlainFrame();
  if (gave) PushOperandInRoom(result);  // its room checked above
  DeliverResult(L, gave, subject);
  return Next::kLookAgain;
}

// Calling: a complete call of a primitive, directly or through the handler table.
Next CallPrimitive(EvalLevel& L, Value f) {
  uint16_t code = FCode(f);
  const int inputs = CheckedInputs(f, code);
  // The subject is the primitive's name record, which never moves. A handler may use the
  // root stack, and holds the subject rooted while it runs; a direct call uses none, so
  // it takes no root and only its room is checked. The subject is read from the frame,
  // which is still on top, after the call.
  if (gHeap.roots.depth >= kRootStackSize) RootStackOverflow();
  Value result;
  if (CallCommonPrimitive(code, inputs, result))
    return EndPrimitiveCall(L, code, result, FSubject(gHeap.stacks.opStack), 1);
  Root subject(FSubject(f));
  if (code < kFirstLibraryCode) {
    result = PrimitiveHandlerTable[code](code, inputs);
  } else {
    result = RunLibraryPrimitive(code, inputs);
  }
  return EndPrimitiveCall(L, code, result, subject, 0);
}

// `debug` arms the debugger's run and ends the whole level: the rest of the line is not
// run, and the debugged list takes its first step once the interpreter is idle.
Next StartDebugRun(Value f) {
  const int inputs = CheckedInputs(f, kCodeDebug);
  Evaluator.EditRunning = false;
  PrimitiveHandlerTable[kCodeDebug](kCodeDebug, inputs);
  RaiseErrorLeftBy(kCodeDebug);
  Unwind(Value());
  return Next::kLevelDone;
}

// `edit` opens an item editor. While `EditRunning` is set, an editor that fails to store
// its text leaves the error for the program instead of reporting it. Inside a procedure
// the primitive has waited until the editors closed, and the program goes on. At the top
// level the rest of the line is not run, and `EditRunning` stays set until the next
// `edit` or `debug`: an editor's error then ends the line being typed and is reported
// there.
Next StartEditRun(EvalLevel& L, Value f) {
  const int inputs = CheckedInputs(f, kCodeEdit);
  Root subject(FSubject(f));
  Evaluator.EditRunning = true;
  PrimitiveHandlerTable[kCodeEdit](kCodeEdit, inputs);
  if (ErrorState.ErrorCode) {
    Evaluator.EditRunning = false;
    RaiseErrorLeftBy(kCodeEdit);
  }
  if (gHeap.stacks.procedureDepth == 0) {
    Unwind(Value());
    return Next::kLevelDone;
  }
  Evaluator.EditRunning = false;
  DropOperator();
  DeliverResult(L, false, subject);
  return Next::kLookAgain;
}

// Carrying out: the top frame is complete.
Next CarryOut(EvalLevel& L) {
  Value f = gHeap.stacks.opStack;
  uint16_t code = FCode(f);
  switch (code) {
    case kCodeProcedure: return CompleteProcedureCall(L);
    case kFrameLine:
      if (FCollected(f) > 0) {
        Value surplus = PopOperand();
        DropOperands(FCollected(f) - 1);
        RaiseError(kErrorNothingToDo, surplus);
      }
      DropPlainFrame();
      return Next::kToken;
    case kFrameBottom:
      if (FCollected(f) > 0) RaiseError(kErrorNothingToDo, PopOperand());
      L.record->mode = EvalContext::kEnded;
      return Next::kLevelDone;
    case kFrameLoop:
    case kFrameWaitUntil: return EndLoopFrame(L);
    case kFrameAsk:
      if (FBindings(f)) return EndLoopFrame(L);  // `each` goes round again
      return EndListFrame(L);
    case kFrameProcedure:
    case kFrameRun:
    case kFrameChosen:
    case kFrameCatch: return EndListFrame(L);
    default: break;
  }
  if (IsControlCode(code)) return CarryOutControl(L, code, FInputs(f));
  if (code == kCodeDebug) return StartDebugRun(f);
  if (code == kCodeEdit) return StartEditRun(L, f);
  return CallPrimitive(L, f);
}

void RunLoop(EvalLevel& L, bool haveToken) {
  for (;;) {
    if (!haveToken) {
      if (Value literal = NextElement(L)) {
        PushOperandInRoom(literal);  // NextElement checked the room
        SetFCollected(gHeap.stacks.opStack, FCollected(gHeap.stacks.opStack) + 1);
        continue;
      }
    } else {
      // The token that the frames carried out left, or that a frame (one pushed by a
      // library too) gave back at its end.
      haveToken = false;
      if (L.tokenCode == kCodeLiteral) {
        PushOperand(L.tokenValue);
        SetFCollected(gHeap.stacks.opStack, FCollected(gHeap.stacks.opStack) + 1);
        continue;
      }
    }
    uint8_t decision = kFrameTable[FClass(gHeap.stacks.opStack)][L.tokenClass];
    if (decision == 1) {
      switch (CarryOut(L)) {
        case Next::kLevelDone: return;
        case Next::kLookAgain: haveToken = true; break;
        case Next::kToken: break;
      }
    } else if (decision == 0) {
      haveToken = StartToken(L);
    } else {
      Value datum = L.tokenValue;
      if (IsNameRecord(datum)) datum = NameOfRecord(datum);
      RaiseError(kFrameErrors[decision], datum ? datum : EmptyList);
    }
  }
}

// What a level keeps of its caller's state, to put back when it ends. The two stack
// tops are registered as temporary roots while the level runs.
struct CallerState {
  bool catchPoint = false;
  Value stack, opStack;
  int rootDepth = 0;
  int32_t procedureDepth = 0;
};

// Entering: the caller's state is kept, the record's run becomes the current one, and a
// new run gets its bottom frames. False when there was no room for them: the record has
// failed.
bool EnterLevel(EvalLevel& L, EvalContext& R, CallerState& caller) {
  caller.catchPoint = CatchPointExists();
  SetCatchPointExists(true);
  caller.stack = gHeap.stacks.stack;
  caller.opStack = gHeap.stacks.opStack;
  PushTempSt(&caller.stack);
  PushTempOp(&caller.opStack);
  caller.rootDepth = RootStackDepth();
  caller.procedureDepth = gHeap.stacks.procedureDepth;

  L.record = &R;
  L.outer = Evaluator.CurrentLevel;
  Evaluator.CurrentLevel = &L;
  gHeap.stacks.stack = R.stackTop;
  SetOperatorChain(R.opStackTop);
  gHeap.stacks.procedureDepth = R.depth;
  L.position = R.position;
  L.lines = R.lines;
  L.testState = R.testState;
  L.prevClass = kClassEndOfLine;

  bool started = true;
  try {
    if (R.mode == EvalContext::kRunList) PushTopLevelFrames(gHeap.stacks.stack);
  } catch (const LogoJump&) {
    R.mode = EvalContext::kFailed;
    started = false;
  }
  L.rootDepth = RootStackDepth();
  return started;
}

// Running: the loop, with every error taken down the level's error path. True when the
// debugger suspended the run at the start of a line.
bool RunLevel(EvalLevel& L) {
  // A `catch` that caught an error ends its frame inside the loop's protection: its
  // caller may want a value it does not give, and that error must take this level's
  // error path too, not leave the level without its exit below.
  bool caught = false;
  bool haveToken = false;
  for (;;) {
    try {
      if (caught) {
        caught = false;
        haveToken = EndListFrame(L) == Next::kLookAgain;
      }
      RunLoop(L, haveToken);
      return false;
    } catch (const LogoJump&) {
      CutRootStack(L.rootDepth);
      if (!TakeErrorPath(L)) return false;
      caught = true;
    } catch (const DebugSuspend&) {
      return true;
    }
  }
}

// Leaving: a suspended run keeps its state in the record for the next step, and the
// caller's state comes back.
void LeaveLevel(EvalLevel& L, EvalContext& R, CallerState& caller, bool suspended) {
  if (suspended) {
    R.position = L.position;
    R.lines = L.lines;
    R.testState = L.testState;
    R.depth = gHeap.stacks.procedureDepth;
    R.stackTop = gHeap.stacks.stack;
    R.opStackTop = gHeap.stacks.opStack;
  } else {
    R.position = Value();
    R.lines = Value();
    R.stackTop = Value();
    R.opStackTop = Value();
  }
  Evaluator.CurrentLevel = L.outer;
  gHeap.stacks.stack = caller.stack;
  SetOperatorChain(caller.opStack);
  PopTempSt(1);
  PopTempOp(1);
  CutRootStack(caller.rootDepth);
  gHeap.stacks.procedureDepth = caller.procedureDepth;
  SetCatchPointExists(caller.catchPoint);
}

}  // namespace

[[noreturn]] void RaiseError() { JumpToCatchPoint(); }

[[noreturn]] void RaiseError(uint16_t code, Value datum) {
  SetError(code, datum);
  JumpToCatchPoint();
}

[[noreturn]] void RaisePrimitiveError(uint16_t code, uint16_t primitive, Value datum) {
  SetPrimitiveError(code, primitive, datum);
  JumpToCatchPoint();
}

Value SubjectName(Value subject) {
  if (IsNameRecord(subject)) return NameOfRecord(subject);
  return EmptyList;
}

[[noreturn]] void TooManyInputsFolded(Value f, int gathered) {
  int surplus = gathered - FLimit(f);
  SetFGathered(f, FLimit(f));
  uint8_t cls = FClass(f);
  if (cls == kClassParenCall || cls == kClassParenCommand) RaiseError(kErrorTooManyInputs);
  Value last = PopOperand();
  DropOperands(surplus - 1);
  RaiseError(kErrorNothingToDo, last);
}

[[noreturn]] void NoOutputError(EvalLevel& L, Value subject) {
  Root who(subject);
  // List-running frames on top end first, each with the call frame below it.
  while (gHeap.stacks.opStack && FClass(gHeap.stacks.opStack) == kClassFrame) {
    uint16_t code = FCode(gHeap.stacks.opStack);
    if (code == kFrameProcedure) {
      if (L.record->traceCalls) TraceExit(FSubject(FNext(gHeap.stacks.opStack)));
      UndoBindings(gHeap.stacks.opStack);
      DropOperator();
      DropOperator();
    } else if (code == kFrameRun || code == kFrameAsk) {
      if (code == kFrameAsk) PopTellLevel();
      if (code == kFrameRun) EraseGeneratedProcedures(gHeap.stacks.opStack);
      DropOperator();
      DropOperator();
    } else if (code == kFrameWaitUntil) {
      DropOperator();
    } else {
      break;
    }
  }
  Value wanting = gHeap.stacks.opStack ? FSubject(gHeap.stacks.opStack) : Value();
  SetError(kErrorNoOutput, SubjectName(wanting));
  if (IsNameRecord(who)) SetErrorText(GetString(who));
  JumpToCatchPoint();
}

void PushTopLevelFrames(Value stackTop) {
  Root operands(stackTop);
  PushOperator(kFrameBottom, kClassFrame, 0, 0, Value());
  PushOperator(kCodeCatch, kClassComplete, 0, 0, Value());
  FullFrame catchFrame;
  catchFrame.code = kFrameCatch;
  catchFrame.cls = kClassFrame;
  catchFrame.bindings = Keywords.ToplevelWord;
  catchFrame.savedStack = operands;
  catchFrame.savedPrevClass = kClassFrame;
  catchFrame.savedClass = kClassEndOfLine;
  catchFrame.savedCode = kCodeEndOfLine;
  PushOperatorFull(catchFrame);
}

void RunList(uint8_t kind, Value list) {
  if (IsEmptyList(list)) return;
  if (CheckList(list)) {
    SetErrorText(PrimitiveNameText(kCodeRun, 1));
    return;
  }
  Root instructions(list);
  EvalContext record;
  record.mode = kind;
  record.lines = NewListCell(0, instructions, Value());
  record.stackTop = gHeap.stacks.stack;
  record.opStackTop = gHeap.stacks.opStack;
  Evaluate(record);
}

void Evaluate(EvalContext& R) {
  if (IsEmptyList(R.lines)) return;
  EvalLevel L;
  CallerState caller;
  bool started = EnterLevel(L, R, caller);
  bool suspended = started && RunLevel(L);
  LeaveLevel(L, R, caller, suspended);
}

}  // namespace tav
