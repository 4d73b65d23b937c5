#include "core/eval/quick_expression.h"

#include "core/data/values.h"
#include "core/eval/literal_reading.h"
#include "core/heap/stacks.h"

namespace tav {

// The quick expression. The general path gives the value of an input such as
// `remainder (:total + :i * repcount + 1) 1000003` through a frame for every call and
// every parenthesis and an operand cell for every value, in some twenty turns of its
// loop. Where every element of the input is one the reading takes at once and every call
// one of the quick arithmetic, the value depends on those elements alone, and it is
// worked out here from the line as it stands, in the order and with the binding the
// frame table gives. Its rule:
//
//   expression := operand { operator expression-of-tighter-binding }
//   operand    := literal | repcount | ( expression ) | prefix expression expression
//
//   A literal is an element the reading takes at once (LiteralAtOnce: a number, a dotted
//   name that has a value, a quoted name that holds its record, a list). `repcount` is
//   its primitive's record inside a loop (IsQuickRepcountRecord). A parenthesis is the
//   primitive's record of `(`, and the expression inside it ends at the record of `)`.
//   A prefix call is the record of a named form or `remainder` of the quick arithmetic
//   that carries the primitive and wants two inputs; each input is an expression that
//   takes `+`, `-` and `*` and ends before a comparison, as the frame table ends the
//   input of a call (a call in parentheses of a primitive of any number of inputs ends
//   at its second input too: then `)` must follow, else the rule gives up). An operator
//   is the record of `+`, `-`, `*`, `<` or `>` that carries the primitive and wants two
//   inputs; the expression after it takes only the operators that bind tighter, so
//   that operators of the same binding are carried out from the left. The input of a
//   command and the inside of a parenthesis take every operator; the second input of an
//   infix call those that bind tighter than its own.
//
//   Every call is of two whole numbers and its value is made by the quick arithmetic
//   (a sum, difference or product in 32 bits, a divisor other than 0; a comparison's
//   truth value is no input of a further call). The expression is at most eight
//   parentheses and calls deep.
//
//   Anything else gives up, with nothing changed: the general path then reads the same
//   elements, with their errors, their lookups and the records it leaves in the line.
//   The element that ends the expression is looked at but not taken: what may stand
//   there is the caller's to say.
//
// What the general path makes on its way, frames, operand cells and the values of the
// inner calls, no program sees; it starts no line and ends no loop or procedure, so the
// debugger's stops and the polls of STOP fall where they fell. The one value made is the
// expression's own, by its caller, when no literal is the whole of it.

namespace {

constexpr int kMaxDepth = 8;

// How tightly an operator must bind at least to be taken where an expression stands.
constexpr int kAnyOperator = 0;
constexpr int kCallInputOperators = 1;  // `+`, `-` and `*`: InfixBinding(kClassAdd)

// The input of a call ends before a comparison and takes `+`, `-` and `*`; the input of
// a command and the inside of a parenthesis take them all (the evaluator checks this
// against its frame table).
static_assert(InfixBinding(kClassCompare) < kCallInputOperators && InfixBinding(kClassAdd) >= kCallInputOperators &&
              InfixBinding(kClassMultiply) >= kCallInputOperators && InfixBinding(kClassCompare) >= kAnyOperator);

// The name record of element `e`'s code, when it carries the primitive: 0 for anything
// else (no record, a procedure first).
[[gnu::always_inline]] inline uint16_t PrimitiveCodeOf(Value e, uint8_t inputs) {
  uint16_t code;
  if (TagOf(e) != kTagNameRecord || !TokenCodeOfRecord(e, code) || code == kCodeProcedure ||
      GetU8(e, name_record::kInputs) != inputs)
    return 0;
  return code;
}

// Where the reading stands: the cell of the next element (null at the end of the list)
// and of the last one read.
struct Reading {
  Value cell;
  Value last;

  Value Element() const { return cell ? ListFirst(cell) : Value(); }
  void Step() {
    last = cell;
    cell = ListNext(cell);
  }
};

// The call of operator `op` (QuickOperatorOf) of two operands.
[[gnu::always_inline]] inline bool Apply(uint16_t op, const QuickResult& first, const QuickResult& second,
                                         QuickResult& out) {
  int32_t a = 0, b = 0;
  if (!QuickResultWhole(first, a) || !QuickResultWhole(second, b) || !QuickCallFits(op, a, b)) return false;
  out = QuickResult{Value(), QuickCallWhole(op, a, b), QuickCallGivesTruth(op)};
  return true;
}

bool OtherOperand(Reading& r, QuickResult& out, int depth);

// An operand: a literal here, anything else out of line.
[[gnu::always_inline]] inline bool OperandAt(Reading& r, QuickResult& out, int depth) {
  const Value e = r.Element();
  if (!e) return false;
  if (TagOf(e) == kTagNameRecord) return OtherOperand(r, out, depth);
  const Value literal = LiteralAtOnce(e);
  if (!literal) return false;
  out.literal = literal;
  r.Step();
  return true;
}

// An expression taking the operators that bind at least `least`: an operand, then each
// operator that binds so tightly with the expression after it of the operators that bind
// tighter still, so that those of one binding are carried out from the left. `stop` is
// the quick operator at the reading where it ends (0 for none), read once for the
// expression around it.
bool ExpressionAt(Reading& r, QuickResult& out, int least, int depth, uint16_t& stop) {
  if (!OperandAt(r, out, depth)) return false;
  uint16_t op = QuickOperatorAt(r.cell);
  while (op) {
    const int binding = InfixBinding(ClassOfCode(op));
    if (binding < least) break;
    r.Step();
    QuickResult right;
    uint16_t next;
    if (!ExpressionAt(r, right, binding + 1, depth, next) || !Apply(op, out, right, out)) return false;
    op = next;
  }
  stop = op;
  return true;
}

bool ExpressionAt(Reading& r, QuickResult& out, int least, int depth) {
  uint16_t stop;
  return ExpressionAt(r, out, least, depth, stop);
}

// `repcount`, a parenthesis or a prefix call.
bool OtherOperand(Reading& r, QuickResult& out, int depth) {
  const Value e = r.Element();
  if (IsQuickRepcountRecord(e)) {
    const Value loop = InnermostLoopFrame();
    if (!loop) return false;  // the general path's error
    out = QuickResult{Value(), FCounter(loop)};
    r.Step();
    return true;
  }
  if (depth >= kMaxDepth) return false;
  if (PrimitiveCodeOf(e, 1) == kCodeOpenParen) {
    r.Step();
    if (!ExpressionAt(r, out, kAnyOperator, depth + 1)) return false;
    const Value close = r.Element();
    if (!close || PrimitiveCodeOf(close, 1) != kCodeCloseParen) return false;
    r.Step();
    return true;
  }
  const uint16_t code = PrimitiveCodeOf(e, 2);
  if (!IsQuickPrefixCode(code)) return false;
  r.Step();
  QuickResult first, second;
  return ExpressionAt(r, first, kCallInputOperators, depth + 1) &&
         ExpressionAt(r, second, kCallInputOperators, depth + 1) && Apply(QuickOperatorOf(code), first, second, out);
}

bool ReadQuickExpressionFrom(Value cell, int least, QuickExpression& out) {
  Reading r{cell, Value()};
  if (!ExpressionAt(r, out.result, least, 0)) return false;
  out.last = r.last;
  out.after = r.cell;
  return true;
}

}  // namespace

bool ReadQuickExpression(Value cell, QuickExpression& out) { return ReadQuickExpressionFrom(cell, kAnyOperator, out); }

bool ReadQuickInfixInput(Value cell, uint8_t opClass, QuickExpression& out) {
  return ReadQuickExpressionFrom(cell, InfixBinding(opClass) + 1, out);
}

}  // namespace tav
