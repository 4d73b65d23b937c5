#include "core/primitives/arithmetic_primitives.h"

#include <cmath>
#include <cstdint>

#include "core/codes/error_numbers.h"
#include "core/data/float_check.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/number_arith.h"
#include "core/data/numbers.h"
#include "core/data/random_numbers.h"
#include "core/data/real48.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/primitive_name_records.h"

namespace tav {
namespace {

// Moves a number routine's error into the error state; a floating-point fault leaves
// for the catch point. True when there was an error.
bool Failed(int error) {
  if (error == 0) return false;
  SetError(static_cast<uint16_t>(error));
  if (error == kErrorFloatingPoint) JumpToCatchPoint();
  return true;
}

void Must(int error) { (void)Failed(error); }

// A run-time function of one real, fault-checked.
long double Checked(long double (*fn)(long double), long double x) {
  FloatFaultWatch watch;
  volatile long double in = x;
  volatile long double out = fn(in);
  Must(watch.Fault());
  return out;
}

// One of the fault-checked operations of two reals, its error moved into the error state.
template <int (*Operation)(long double, long double, long double&)>
long double Must2(long double a, long double b) {
  long double r = 0.0L;
  Must(Operation(a, b, r));
  return r;
}

constexpr auto Times = Must2<CheckedMultiply>;
constexpr auto Plus = Must2<CheckedAdd>;
constexpr auto Minus = Must2<CheckedSubtract>;
constexpr auto Over = Must2<CheckedDivide>;

long double Real48(long double x) {
  Must(RoundToReal48(x, x));
  return x;
}

enum class Operand { kNumber, kPair, kNeither };

Operand Classify(Value v, NumberRecord& x, NumberRecord& y) {
  if (WordToNumber(v, x)) return Operand::kNumber;
  if (TryNumberPair(v, x, y)) return Operand::kPair;
  return Operand::kNeither;
}

Value NotANumber(Value v) {
  SetError(kErrorNeedsNumber, v);
  return Value();
}

Value PairWord(const NumberRecord& x, const NumberRecord& y) { return MakeNumberPair(x, y); }

bool FitsWhole(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// ---- sum, difference, product ---------------------------------------------------------

// The common case read in place, before anything is popped: every one of the top
// `inputs` operands a whole number, and every step of the sum (or product), taken in the
// order the general loop takes them, fits in 32 bits. False, with nothing changed, for
// anything else; the general loop then does the work.
bool WholeSum(int inputs, int32_t& total) {
  total = 0;
  Value cell = gHeap.stacks.stack;
  for (int i = 0; i < inputs; ++i) {
    int32_t x = 0;
    if (!cell || !WordToWhole(GetRef(cell, operand_cell::kValue), x) || __builtin_add_overflow(total, x, &total))
      return false;
    cell = GetRef(cell, operand_cell::kNext);
  }
  return true;
}

bool WholeProduct(int inputs, int32_t& total) {
  total = 1;
  Value cell = gHeap.stacks.stack;
  for (int i = 0; i < inputs; ++i) {
    int32_t x = 0;
    if (!cell || !WordToWhole(GetRef(cell, operand_cell::kValue), x)) return false;
    int64_t exact = static_cast<int64_t>(total) * x;
    if (!FitsWhole(exact)) return false;
    total = static_cast<int32_t>(exact);
    cell = GetRef(cell, operand_cell::kNext);
  }
  return true;
}

Value Sum(int inputs) {
  if (int32_t whole = 0; WholeSum(inputs, whole)) {
    DropOperands(inputs);
    return IntegerWord(whole);
  }
  NumberPair total{NumberRecord::Whole(0), NumberRecord::Whole(0)};
  bool pairs = false;
  for (int i = 0; i < inputs; ++i) {
    Value v = PopOperand();
    NumberRecord x, y;
    if (pairs) {
      if (GetNumberPair(v, x, y)) return Value();
      Must(AddPairs(total, {x, y}));
    } else if (WordToNumber(v, x)) {
      int32_t sum = 0;
      if (total.x.IsWhole() && x.IsWhole() && !__builtin_add_overflow(total.x.whole, x.whole, &sum)) {
        total.x.whole = sum;  // what AddNumbers does with two whole numbers that fit
      } else {
        Must(AddNumbers(total.x, x));
      }
    } else if (i == 0 && TryNumberPair(v, x, y)) {
      pairs = true;
      Must(AddPairs(total, {x, y}));
    } else {
      return NotANumber(v);
    }
  }
  return pairs ? PairWord(total.x, total.y) : NumberWord(total.x);
}

Value Difference(int) {
  // Two whole numbers whose difference fits, as the general path would take them.
  if (int32_t a = 0, b = 0, difference = 0;
      WordToWhole(PickOperand(0), b) && WordToWhole(PickOperand(1), a) && !__builtin_sub_overflow(a, b, &difference)) {
    DropOperands(2);
    return IntegerWord(difference);
  }
  Value second = PopOperand();
  NumberRecord b, by;
  switch (Classify(second, b, by)) {
    case Operand::kNumber: {
      NumberRecord a;
      if (!PopNumberInput(a)) return Value();
      Must(SubtractNumbers(a, b));
      return NumberWord(a);
    }
    case Operand::kPair: {
      NumberPair a;
      if (GetNumberPair(PopOperand(), a.x, a.y)) return Value();
      Must(SubtractPairs(a, {b, by}));
      return PairWord(a.x, a.y);
    }
    default: return NotANumber(second);
  }
}

// Inputs from the last back. A number scales what has come so far; a pair after a
// number is scaled by it, a pair after a pair makes their dot product. So the inputs
// [1 2] [3 4] 2 give 2·[3 4] = [6 8], then [1 2]·[6 8] = 22.
Value Product(int inputs) {
  if (int32_t whole = 0; WholeProduct(inputs, whole)) {
    DropOperands(inputs);
    return IntegerWord(whole);
  }
  enum { kNothing, kScalar, kVector } mode = kNothing;
  NumberRecord a = NumberRecord::Whole(1), b;
  for (int i = 0; i < inputs; ++i) {
    Value v = PopOperand();
    NumberRecord p, q;
    switch (Classify(v, p, q)) {
      case Operand::kNumber:
        if (mode == kNothing) {
          a = p;
          mode = kScalar;
        } else if (mode == kScalar && a.IsWhole() && p.IsWhole() &&
                   FitsWhole(static_cast<int64_t>(a.whole) * p.whole)) {
          a.whole = a.whole * p.whole;  // what MultiplyNumbers does when the product fits
        } else {
          Must(MultiplyNumbers(a, p));
          if (mode == kVector) Must(MultiplyNumbers(b, p));
        }
        break;
      case Operand::kPair:
        if (mode == kNothing) {
          a = p;
          b = q;
          mode = kVector;
        } else if (mode == kScalar) {
          b = q;
          Must(MultiplyNumbers(b, a));
          Must(MultiplyNumbers(a, p));
          mode = kVector;
        } else {
          Must(MultiplyNumbers(a, p));
          Must(MultiplyNumbers(b, q));
          Must(AddNumbers(a, b));
          mode = kScalar;
        }
        break;
      default: return NotANumber(v);
    }
  }
  return mode == kVector ? PairWord(a, b) : NumberWord(a);
}

// ---- quotient -----------------------------------------------------------------------

// The pair turned clockwise by the angle in degrees. Cosine and sine are cut to the
// precision of the turtle's reals, and an exact 1 in one of them makes the other 0, so
// quarter turns come out exact.
Value TurnPair(const NumberRecord& angle, const NumberRecord& x, const NumberRecord& y) {
  long double radians = Times(angle.AsReal(), kRadiansPerDegree);
  long double c = Real48(Checked(cosl, radians));
  long double s = Real48(Checked(sinl, radians));
  if (std::fabs(c) == 1.0L) {
    s = 0.0L;
  } else if (std::fabs(s) == 1.0L) {
    c = 0.0L;
  }
  long double px = x.AsReal(), py = y.AsReal();
  long double rx = Plus(Times(c, px), Times(s, py));
  long double ry = Minus(Times(c, py), Times(s, px));
  return PairWord(NumberRecord::Real(rx), NumberRecord::Real(ry));
}

// The turn from the first vector's heading to the second's.
Value TurnBetween(const NumberPair& first, const NumberPair& second) {
  long double from = 0.0L, to = 0.0L;
  Must(HeadingOf(first.x.AsReal(), first.y.AsReal(), from));
  Must(HeadingOf(second.x.AsReal(), second.y.AsReal(), to));
  return NumberWord(NumberRecord::Real(Minus(to, from)));
}

Value QuotientOf() {
  Value divisorValue = PopOperand();
  NumberPair divisor;
  Operand dk = Classify(divisorValue, divisor.x, divisor.y);
  if (dk == Operand::kNeither) return NotANumber(divisorValue);
  Value dividendValue = PopOperand();
  NumberPair dividend;
  Operand nk = Classify(dividendValue, dividend.x, dividend.y);
  if (nk == Operand::kNeither) return NotANumber(dividendValue);

  if (dk == Operand::kNumber) {
    if (Failed(DivideNumbers(dividend.x, divisor.x))) return Value();
    if (nk == Operand::kNumber) return NumberWord(dividend.x);
    if (Failed(DivideNumbers(dividend.y, divisor.x))) return Value();
    return PairWord(dividend.x, dividend.y);
  }
  if (nk == Operand::kNumber) return TurnPair(dividend.x, divisor.x, divisor.y);
  return TurnBetween(dividend, divisor);
}

// Errors of `/` name `quotient`. The name stays recorded only when the primitive fails
// (or a fault leaves it), so that a later failure of another primitive names its own.
Value Quotient(int) {
  uint16_t before = ErrorState.ErrorPrimitive;
  SetErrorPrimitive(kCodeQuotient);
  Value result = QuotientOf();
  if (!ErrorState.ErrorCode) SetErrorPrimitive(before);
  return result;
}

// ---- div and mod --------------------------------------------------------------------

bool MakeWhole(const NumberRecord& n, Value input, int32_t& out) {
  if (n.IsWhole()) {
    out = n.whole;
    return true;
  }
  if (NumberToLongint(n, out) == 0) return true;
  SetError(kErrorNumberTooLarge, input);
  return false;
}

Value DivMod(bool remainder) {
  // Two whole numbers and a divisor other than 0, read in place.
  if (Value top = gHeap.stacks.stack; top && GetRef(top, operand_cell::kNext)) {
    int32_t a = 0, b = 0;
    if (WordToWhole(GetRef(top, operand_cell::kValue), b) && b != 0 &&
        WordToWhole(GetRef(GetRef(top, operand_cell::kNext), operand_cell::kValue), a)) {
      DropOperands(2);
      return IntegerWord(remainder ? FloorMod(a, b) : FloorDiv(a, b));
    }
  }
  Value divisorValue = PopOperand(), dividendValue = PopOperand();
  NumberPair dividend, divisor;
  Operand nk = Classify(dividendValue, dividend.x, dividend.y);
  if (nk == Operand::kNeither) return NotANumber(dividendValue);
  Operand dk = Classify(divisorValue, divisor.x, divisor.y);
  if (dk == Operand::kNeither || (dk == Operand::kPair && nk != Operand::kPair)) return NotANumber(divisorValue);

  int32_t ax = 0, ay = 0, bx = 0, by = 0;
  if (!MakeWhole(dividend.x, dividendValue, ax)) return Value();
  if (nk == Operand::kPair && !MakeWhole(dividend.y, dividendValue, ay)) return Value();
  if (!MakeWhole(divisor.x, divisorValue, bx)) return Value();
  if (dk == Operand::kPair && !MakeWhole(divisor.y, divisorValue, by)) return Value();
  if (dk == Operand::kNumber) by = bx;
  if (bx == 0 || (nk == Operand::kPair && by == 0)) {
    SetError(kErrorDivisionByZero);
    return Value();
  }
  auto op = remainder ? FloorMod : FloorDiv;
  if (nk == Operand::kNumber) return IntegerWord(op(ax, bx));
  return PairWord(NumberRecord::Whole(op(ax, bx)), NumberRecord::Whole(op(ay, by)));
}

Value Div(int) { return DivMod(false); }
Value Mod(int) { return DivMod(true); }

// ---- the signs ----------------------------------------------------------------------

Value UnaryMinus(int) {
  Value v = PopOperand();
  NumberRecord x, y;
  switch (Classify(v, x, y)) {
    case Operand::kNumber: NegateNumber(x); return NumberWord(x);
    case Operand::kPair:
      NegateNumber(x);
      NegateNumber(y);
      return PairWord(x, y);
    default: return NotANumber(v);
  }
}

Value UnaryPlus(int) {
  Value v = PopOperand();
  NumberRecord x, y;
  switch (Classify(v, x, y)) {
    case Operand::kNumber: return NumberWord(x);
    case Operand::kPair: return PairWord(x, y);
    default: return NotANumber(v);
  }
}

// ---- int, round, abs ----------------------------------------------------------------

// One component of `int` or `round`: a whole number as the word it came in, a real
// changed. `datum` is the input an error names. Allocates.
using WholeRule = Value (*)(Value word, const NumberRecord& n, Value datum);

Value Truncated(Value word, const NumberRecord& n, Value datum) {
  if (n.IsWhole()) return word;
  int32_t whole = 0;
  if (!MakeWhole(n, datum, whole)) return Value();
  return IntegerWord(whole);
}

Value Rounded(Value word, const NumberRecord& n, Value) {
  if (n.IsWhole()) return word;
  return NumberWord(NumberRecord::Real(RoundHalfEven(n.real)));
}

Value WholeValued(WholeRule rule) {
  Root v(PopOperand());
  NumberRecord x, y;
  switch (Classify(v, x, y)) {
    case Operand::kNumber: return rule(v, x, v);
    case Operand::kPair: {
      Root second(ListFirst(ListNext(v)));
      Root rx(rule(ListFirst(v), x, v));
      if (ErrorState.ErrorCode) return Value();
      Root ry(rule(second, y, v));
      if (ErrorState.ErrorCode) return Value();
      Root tail(NewListCell(0, ry, Value()));
      return NewListCell(0, rx, tail);
    }
    default: return NotANumber(v);
  }
}

Value Int(int) { return WholeValued(Truncated); }
Value Round(int) { return WholeValued(Rounded); }

Value Abs(int) {
  Value v = PopOperand();
  NumberRecord x, y;
  switch (Classify(v, x, y)) {
    case Operand::kNumber:
      if (NumberSign(x) >= 0) return v;
      NegateNumber(x);
      return NumberWord(x);
    case Operand::kPair: {
      long double px = x.AsReal(), py = y.AsReal();
      long double squares = Plus(Times(px, px), Times(py, py));
      return NumberWord(NumberRecord::Real(Checked(sqrtl, squares)));
    }
    default: return NotANumber(v);
  }
}

// ---- the functions of one real ------------------------------------------------------

// The number input as a real; false with the number error.
bool PopReal(Value& input, long double& x) {
  input = PopOperand();
  NumberRecord n;
  if (!GetNumberInput(input, n)) return false;
  x = n.AsReal();
  return true;
}

Value RealWord(long double x) { return NumberWord(NumberRecord::Real(x)); }

Value Sqrt(int) {
  Value input;
  long double x;
  if (!PopReal(input, x)) return Value();
  if (x < 0.0L) {
    SetError(kErrorNeedsNonNegative, input);
    return Value();
  }
  return RealWord(Checked(sqrtl, x));
}

Value Ln(int) {
  Value input;
  long double x;
  if (!PopReal(input, x)) return Value();
  if (!(x > 0.0L)) {
    SetError(kErrorNeedsPositive, input);
    return Value();
  }
  return RealWord(Checked(logl, x));
}

Value Exp(int) {
  Value input;
  long double x;
  if (!PopReal(input, x)) return Value();
  return RealWord(Checked(expl, x));
}

Value Sin(int) {
  Value input;
  long double x;
  if (!PopReal(input, x)) return Value();
  return RealWord(Checked(sinl, Times(x, kRadiansPerDegree)));
}

Value Cos(int) {
  Value input;
  long double x;
  if (!PopReal(input, x)) return Value();
  return RealWord(Checked(cosl, Times(x, kRadiansPerDegree)));
}

Value Tan(int) {
  Value input;
  long double x;
  if (!PopReal(input, x)) return Value();
  long double radians = Times(x, kRadiansPerDegree);
  long double c = Checked(cosl, radians);
  if (std::fabs(c) < 0.000001L) {
    SetError(kErrorBadWord, input);
    return Value();
  }
  return RealWord(Over(Checked(sinl, radians), c));
}

Value Arctan(int) {
  Value input;
  long double x;
  if (!PopReal(input, x)) return Value();
  return RealWord(Over(Checked(atanl, x), kRadiansPerDegree));
}

// ---- random -------------------------------------------------------------------------

Value Random(int) {
  Root v(PopOperand());
  NumberRecord x, y;
  if (TryNumberPair(v, x, y)) {
    Root second(ListFirst(ListNext(v)));
    int32_t a = GetIntegerInput(ListFirst(v), 0, 65535);
    int32_t b = GetIntegerInput(second, 0, 65535);
    if (ErrorState.ErrorCode) return Value();
    uint16_t ra = RandomBelow(static_cast<uint16_t>(a));
    uint16_t rb = RandomBelow(static_cast<uint16_t>(b));
    return PairWord(NumberRecord::Whole(ra), NumberRecord::Whole(rb));
  }
  int32_t n = GetIntegerInput(v, 0, 65535);
  if (ErrorState.ErrorCode) return Value();
  return IntegerWord(RandomBelow(static_cast<uint16_t>(n)));
}

Value RandomizePrimitive(int) {
  Randomize();
  return Value();
}

// ---- ordering -----------------------------------------------------------------------

enum class Relation { kLess, kGreater, kLessOrEqual, kGreaterOrEqual };

template <class T>
bool Holds(Relation r, T a, T b) {
  switch (r) {
    case Relation::kLess: return a < b;
    case Relation::kGreater: return a > b;
    case Relation::kLessOrEqual: return a <= b;
    default: return a >= b;
  }
}

bool NumbersHold(Relation r, const NumberRecord& a, const NumberRecord& b) {
  if (a.IsWhole() && b.IsWhole()) return Holds(r, a.whole, b.whole);
  return Holds(r, a.AsReal(), b.AsReal());
}

bool WordsHold(Relation r, Value a, Value b) {
  if (a == b) return r == Relation::kLessOrEqual || r == Relation::kGreaterOrEqual;
  NumberRecord x, y;
  if (WordToNumber(a, x) && WordToNumber(b, y)) return NumbersHold(r, x, y);
  return Holds(r, CompareWords(a, b), 0);
}

// a < b < c …: the inputs from the last back, each against the one after it. The last
// input decides between words and pairs; every other input must be of the same sort,
// also after the relation has failed once.
Value Ordering(int inputs, Relation r) {
  if (inputs == 0) return BooleanWord(true);
  // Two whole numbers, the usual case, as the walk below would compare them.
  if (int32_t a = 0, b = 0; inputs == 2 && WordToWhole(PickOperand(0), b) && WordToWhole(PickOperand(1), a)) {
    DropOperands(2);
    return BooleanWord(Holds(r, a, b));
  }
  Value after = PopOperand();
  NumberPair afterPair, pair;
  bool pairs = false;
  if (!IsWord(after) || IsImage(after)) {
    if (!TryNumberPair(after, afterPair.x, afterPair.y)) {
      SetError(kErrorNeedsPlainWord, after);
      return Value();
    }
    pairs = true;
  }
  bool holds = true;
  for (int i = 1; i < inputs; ++i) {
    Value v = PopOperand();
    if (pairs) {
      if (GetNumberPair(v, pair.x, pair.y)) return Value();
    } else if (CheckNonImageWord(v)) {
      return Value();
    }
    if (holds) {
      holds = pairs ? NumbersHold(r, pair.x, afterPair.x) && NumbersHold(r, pair.y, afterPair.y)
                    : WordsHold(r, v, after);
    }
    after = v;
    afterPair = pair;
  }
  return BooleanWord(holds);
}

Value Less(int inputs) { return Ordering(inputs, Relation::kLess); }
Value Greater(int inputs) { return Ordering(inputs, Relation::kGreater); }
Value LessOrEqual(int inputs) { return Ordering(inputs, Relation::kLessOrEqual); }
Value GreaterOrEqual(int inputs) { return Ordering(inputs, Relation::kGreaterOrEqual); }

constexpr DataPrimitiveEntry kTable[] = {
    {kCodeLessP, Less}, {kCodeGreaterP, Greater}, {kCodeInt, Int},
    {kCodeUnaryMinus, UnaryMinus}, {kCodeUnaryPlus, UnaryPlus}, {kCodeRandom, Random},
    {kCodeRandomize, RandomizePrimitive}, {kCodeAbs, Abs}, {kCodeArctan, Arctan},
    {kCodeCos, Cos}, {kCodeDifference, Difference}, {kCodeProduct, Product},
    {kCodeQuotient, Quotient}, {kCodeDiv, Div}, {kCodeMod, Mod}, {kCodeRound, Round},
    {kCodeSin, Sin}, {kCodeLn, Ln}, {kCodeExp, Exp}, {kCodeSqrt, Sqrt}, {kCodeSum, Sum},
    {kCodeTan, Tan}, {kCodePlus, Sum}, {kCodeMinus, Difference}, {kCodeTimes, Product},
    {kCodeDivide, Quotient}, {kCodeLess, Less}, {kCodeGreater, Greater},
    {kCodeLessOrEqual, LessOrEqual}, {kCodeGreaterOrEqual, GreaterOrEqual},
};

}  // namespace

std::span<const DataPrimitiveEntry> ArithmeticPrimitiveTable() { return kTable; }

}  // namespace tav
