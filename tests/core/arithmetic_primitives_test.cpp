/*
 * Checks the arithmetic, ordering and random primitives by running Logo instruction lists and
 * comparing what they print, or the error code and the datum it names. Most tests give a table of
 * rows to RunRows. Where print cannot show whether a number is kept as whole, real or text, KindOf
 * stores it in a variable and looks at its cell. The random tests depend on one shared seed, so
 * they set it before each sequence they expect. The last test compares the evaluator's own
 * arithmetic with the handler table, down to the heap bytes used.
 */
#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/primitives/arithmetic_primitives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "core/data/random_numbers.h"
#include "core/eval/evaluator.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "tests/core/eval_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;

// "whole", "real" or "text": how the word is kept.
std::string KindOfValue(Value v) {
  // A joined word has a tag of its own, so it is tested first; the next line would answer "other"
  // for it.
  if (v && TagOf(v) == kTagJoinedWord) return "text";
  // Null stops here before its tag is read, and so does whatever is not a word, so the subtype
  // byte is read from word cells alone.
  if (!v || TagOf(v) != kTagWord) return "other";
  switch (GetU8(v, word_node::kSubtype)) {
    case kWordText: return "text";
    case kWordWhole: return "whole";
    case kWordReal: return "real";
    default: return "other";
  }
}

class ArithmeticPrimitivesTest : public testing::EvalTest {
 protected:
  // How the word the instruction leaves in r is kept.
  std::string KindOf(const std::string& instruction) {
    // The variable holds the value itself, where print shows only characters: sqrt 16 prints 4
    // like a whole number but is kept as a real.
    Run("[make \"r " + instruction + "]");
    // A failed instruction can leave r as an earlier call set it, so the error is checked before
    // the kind is trusted. EXPECT is used because ASSERT cannot return from a function that
    // answers a string.
    EXPECT_EQ(ErrorState.ErrorCode, 0) << instruction;
    return KindOfValue(Variable("r"));
  }
};

// When a number meets a pair, the first input is blamed in either order: before a number it should
// have been a number, before a pair it should have been a pair. A pair with a bad item gives a
// different error as first input than as second.
TEST_F(ArithmeticPrimitivesTest, SumAndDifference) {
  RunRows({
      {"[print sum 2 3]", "5\n"},
      {"[print ( sum 1 2 3 4 )]", "10\n"},
      {"[print ( sum )]", "0\n"},
      {"[print sum 2147483647 1]", "2147483648\n"},
      {"[print 0.5 + 1]", "1.5\n"},
      {"[print sum [1 2] [3 4]]", "4 6\n"},
      {"[print ( sum [1 2] [3 4] [5 6] )]", "9 12\n"},
      {"[print sum [1 2] 1]", "", kErrorNeedsNumber, "[1 2]"},
      {"[print sum 1 [1 2]]", "", kErrorNeedsPair, "1"},
      {"[print sum [a 2] [1 2]]", "", kErrorBadListItem, "[a 2]"},
      {"[print sum [1 2] [a 2]]", "", kErrorNeedsNumber, "[a 2]"},
      {"[print sum \"a 1]", "", kErrorNeedsNumber, "a"},
      {"[print difference 5 7]", "-2\n"},
      {"[print -2147483648 - 1]", "-2147483649\n"},
      {"[print [5 5] - [1 2]]", "4 3\n"},
      {"[print 5 - [1 2]]", "", kErrorNeedsPair, "5"},
      {"[print [1 2] - 5]", "", kErrorNeedsNumber, "[1 2]"},
      {"[print difference 1 \"x]", "", kErrorNeedsNumber, "x"},
  });
  // 2147483648 is one past the largest signed 32-bit number, so the sum moves to a real instead of
  // wrapping round.
  EXPECT_EQ(KindOf("sum 2147483647 1"), "real");
  EXPECT_EQ(KindOf("sum 2 3"), "whole");
}

// A number scales a pair, while two pairs give their dot product: 1*3 + 2*4 = 11. A further 2 then
// makes 22. With no inputs the answer is 1, as it is 0 for sum.
TEST_F(ArithmeticPrimitivesTest, ProductScalesAndDots) {
  RunRows({
      {"[print product 6 7]", "42\n"},
      {"[print product 2 [3 4]]", "6 8\n"},
      {"[print product [3 4] 2]", "6 8\n"},
      {"[print product [1 2] [3 4]]", "11\n"},
      {"[print ( product [1 2] [3 4] 2 )]", "22\n"},
      {"[print ( product )]", "1\n"},
      {"[print 65536 * 65536]", "4294967296\n"},
      {"[print product \"a 2]", "", kErrorNeedsNumber, "a"},
      {"[print product 2 [a 2]]", "", kErrorNeedsNumber, "[a 2]"},
  });
  EXPECT_EQ(KindOf("65536 * 65536"), "real");
}

// A number over a pair turns the pair by that many degrees: 90 takes [0 10] to [10 0]. A pair over
// a pair answers the turn from the first to the second, so [0 1] / [1 0] is 90 and the swapped
// inputs give -90.
TEST_F(ArithmeticPrimitivesTest, QuotientDividesAndTurns) {
  RunRows({
      {"[print 7 / 2]", "3.5\n"},
      {"[print 6 / 3]", "2\n"},
      {"[print quotient -2147483648 -1]", "2147483648\n"},
      {"[print [4 6] / 2]", "2 3\n"},
      {"[print 90 / [0 10]]", "10 0\n"},
      // An exact −1 cosine makes the sine 0, so half a turn is exact.
      {"[print 180 / [3 4]]", "-3 -4\n"},
      {"[print [0 1] / [1 0]]", "90\n"},
      {"[print [1 0] / [0 1]]", "-90\n"},
      {"[print 1 / 0]", "", kErrorDivisionByZero},
      {"[print [1 1] / 0]", "", kErrorDivisionByZero},
      {"[print quotient \"a 1]", "", kErrorNeedsNumber, "a"},
      {"[print 1 / \"b]", "", kErrorNeedsNumber, "b"},
  });
  // A quotient that comes out even goes back to a whole number; one with a fraction stays real.
  EXPECT_EQ(KindOf("6 / 3"), "whole");
  EXPECT_EQ(KindOf("7 / 2"), "real");
}

TEST_F(ArithmeticPrimitivesTest, ErrorsOfSlashNameQuotientOnlyWhenItFails) {
  Run("[print 1 / 0]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeQuotient);
  // Reset by hand, so that the next expectation cannot pass on the code left by the run before it.
  ErrorState.ErrorPrimitive = 0;
  Run("[print 1 / \"b]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeQuotient);
  ErrorState.ErrorPrimitive = 0;
  // A division that succeeds leaves nothing behind for a later failure.
  Run("[print 6 / 3 print first []]");
  // The division prints its 2 before first fails on the empty list, and the error must then name
  // first, not quotient.
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEmptyList);
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeFirst);
}

// 1e4000 is beyond a double's range, yet it is accepted as an input here; it is results near
// 1e8000 that overflow. The length of [1e4000 1e4000] would be only about 1.41e4000, so there it
// is a step on the way, such as squaring, that faults.
TEST_F(ArithmeticPrimitivesTest, OverflowIsAFloatingPointFault) {
  RunRows({
      {"[print 1e4000 / 1e-4000]", "", kErrorFloatingPoint},
      {"[print 1e4000 * 1e4000]", "", kErrorFloatingPoint},
      {"[print exp 100000]", "", kErrorFloatingPoint},
      {"[print abs [1e4000 1e4000]]", "", kErrorFloatingPoint},
      // Underflow is no fault: the result is 0.
      {"[print exp -100000]", "0\n"},
      {"[print 1e-4000 * 1e-4000]", "0\n"},
  });
  Run("[print 1e4000 / 1e-4000]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeQuotient);
}

// div rounds down, not towards zero: -7 / 2 is -3.5 and gives -4, which leaves mod -7 - (-4 * 2) =
// 1. The result of mod takes the divisor's sign, so mod 7 -2 is -1. Pairs work item by item, and
// 1e10 is refused because it does not fit a 32-bit whole number.
TEST_F(ArithmeticPrimitivesTest, DivAndMod) {
  RunRows({
      {"[print div -7 2]", "-4\n"},
      {"[print mod -7 2]", "1\n"},
      {"[print mod 7 -2]", "-1\n"},
      {"[print remainder 7 3]", "1\n"},
      {"[print div 7.9 2]", "3\n"},
      {"[print div [7 9] 2]", "3 4\n"},
      {"[print mod [7 9] [4 5]]", "3 4\n"},
      {"[print div 7 0]", "", kErrorDivisionByZero},
      {"[print mod [7 9] [4 0]]", "", kErrorDivisionByZero},
      {"[print div 7 [1 2]]", "", kErrorNeedsNumber, "[1 2]"},
      {"[print div \"a 2]", "", kErrorNeedsNumber, "a"},
      {"[print div 1e10 2]", "", kErrorNumberTooLarge, "1e10"},
      {"[print mod 5 1e10]", "", kErrorNumberTooLarge, "1e10"},
  });
  EXPECT_EQ(KindOf("div 7.9 2"), "whole");
}

TEST_F(ArithmeticPrimitivesTest, Signs) {
  RunRows({
      {"[print - 3]", "-3\n"},
      {"[print - [1 -2]]", "-1 2\n"},
      {"[print - \"a]", "", kErrorNeedsNumber, "a"},
      {"[print + 3]", "3\n"},
      {"[print + [1 2]]", "1 2\n"},
      {"[print + \"a]", "", kErrorNeedsNumber, "a"},
  });
  // The lowest 32-bit number has no positive counterpart in 32 bits, so its negation becomes a
  // real.
  EXPECT_EQ(KindOf("( - -2147483648 )"), "real");
  EXPECT_EQ(KindOf("( - 5 )"), "whole");
  // Unary plus converts text to a number, unlike int and round, which hand such text back
  // unchanged.
  EXPECT_EQ(KindOf("( + \"5 )"), "whole");
}

// int cuts towards zero, so -2.7 gives -2 where div would round down. round takes halves to the
// even neighbour: 2.5 gives 2 and 3.5 gives 4. Only int has the 32-bit limit; round accepts 1e20.
// abs of a pair is its length, so [3 4] gives 5.
TEST_F(ArithmeticPrimitivesTest, IntRoundAbs) {
  RunRows({
      {"[print int -2.7]", "-2\n"},
      {"[print int 2.7]", "2\n"},
      {"[print int [1.5 -2.5]]", "1 -2\n"},
      {"[print int 1e10]", "", kErrorNumberTooLarge, "1e10"},
      {"[print int [1 1e10]]", "", kErrorNumberTooLarge, "[1 1e10]"},
      {"[print int \"a]", "", kErrorNeedsNumber, "a"},
      {"[print round 2.5]", "2\n"},
      {"[print round 3.5]", "4\n"},
      {"[print round -2.5]", "-2\n"},
      {"[print round 2.49]", "2\n"},
      {"[print round 1e20]", "100000000000000000000\n"},
      {"[print round [2.5 7]]", "2 7\n"},
      {"[print abs -5]", "5\n"},
      {"[print abs -2147483648]", "2147483648\n"},
      {"[print abs [3 4]]", "5\n"},
      {"[print abs \"a]", "", kErrorNeedsNumber, "a"},
  });
  EXPECT_EQ(KindOf("int -2.7"), "whole");
  EXPECT_EQ(KindOf("round 2.5"), "real");
  EXPECT_EQ(KindOf("round 3.5"), "real");
  // Whole and non-negative inputs are answered as they came, even as text.
  EXPECT_EQ(KindOf("int \"5"), "text");
  EXPECT_EQ(KindOf("round \"5"), "text");
  EXPECT_EQ(KindOf("abs \"5"), "text");
  // A negative input needs a new number, so the text is not handed back here.
  EXPECT_EQ(KindOf("abs \"-5"), "whole");
  EXPECT_EQ(KindOf("abs [3 4]"), "real");
}

// tan refuses 90 and -270, which are the same direction a full turn apart, where the tangent has
// no value. sqrt accepts 0 but ln does not, hence their different errors.
TEST_F(ArithmeticPrimitivesTest, FunctionsOfOneReal) {
  RunRows({
      {"[print sqrt 16]", "4\n"},
      {"[print sqrt 0]", "0\n"},
      {"[print sqrt -1]", "", kErrorNeedsNonNegative, "-1"},
      {"[print ln 1]", "0\n"},
      {"[print ln 0]", "", kErrorNeedsPositive, "0"},
      {"[print ln -1]", "", kErrorNeedsPositive, "-1"},
      {"[print exp 0]", "1\n"},
      {"[print sin \"a]", "", kErrorNeedsNumber, "a"},
      {"[print cos 0]", "1\n"},
      {"[print sin 90]", "1\n"},
      // The degree factor is rounded, so these are near but not at the exact values.
      {"[print ( sin 180 ) = 0]", "false\n"},
      {"[print ( arctan 1 ) < 45]", "true\n"},
      {"[print ( arctan 1 ) > 44.9999999]", "true\n"},
      {"[print tan 0]", "0\n"},
      {"[print tan 90]", "", kErrorBadWord, "90"},
      {"[print tan -270]", "", kErrorBadWord, "-270"},
  });
  // These functions answer a real even when the result is a whole number such as 4 or 1.
  EXPECT_EQ(KindOf("sqrt 16"), "real");
  EXPECT_EQ(KindOf("exp 0"), "real");
}

TEST_F(ArithmeticPrimitivesTest, RandomRepeatsFromStartAndAfterAReseed) {
  // The seed a program starts with.
  SetRandomSeed(0);
  // The rows share one sequence: the second row's numbers follow on from the five draws of the
  // first, so neither adding a draw nor changing the order leaves the expected values valid.
  RunRows({
      {"[print ( list random 100 random 100 random 100 random 100 random 100 )]",
       "0 3 86 20 27\n"},
      {"[print ( list random 65535 random 1 random 0 random 7 )]", "44016 0 0 2\n"},
  });
  SetRandomSeed(0);
  // A pair takes one draw for each item, first item first, so it repeats the 0 and 3 that opened
  // the sequence above.
  RunRows({{"[print random [100 100]]", "0 3\n"}});

  // What `randomize` would take at 12:31:30.45.
  EXPECT_EQ(SeedFromTimeOfDay(12, 31, 30, 45), 0x1E2D0C1Fu);
  // The seed packs the time one byte to a part: 0x1E is second 30, 0x2D hundredth 45, 0x0C hour 12
  // and 0x1F minute 31.
  SetRandomSeed(SeedFromTimeOfDay(12, 31, 30, 45));
  RunRows({{"[print ( list random 10 random 10 random 10 random 10 random 10 random 10 )]",
            "1 4 6 7 6 8\n"}});

  // The error's datum lists the permitted range and then the offender. For a pair with a number
  // out of range that is the item, 70000; for a pair with a word in it, it is the whole pair.
  RunRows({
      {"[print random -1]", "", kErrorOutOfRange, "[0 65535 -1]"},
      {"[print random 65536]", "", kErrorOutOfRange, "[0 65535 65536]"},
      {"[print random \"a]", "", kErrorOutOfRange, "[0 65535 a]"},
      {"[print random [1 70000]]", "", kErrorOutOfRange, "[0 65535 70000]"},
      {"[print random [1 x]]", "", kErrorOutOfRange, "[0 65535 [1 x]]"},
  });
}

TEST_F(ArithmeticPrimitivesTest, RandomizeSeedsFromTheTimeOfDay) {
  // The clock is read on both sides of randomize, and the seed is compared only if both readings
  // show the same minute.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t t = std::time(nullptr);
    std::tm before{};
    localtime_r(&t, &before);
    RunRows({{"[randomize]", ""}});
    t = std::time(nullptr);
    std::tm after{};
    localtime_r(&t, &after);
    if (before.tm_min != after.tm_min) continue;  // a minute passed meanwhile
    // Only the low half is compared, because the seconds and hundredths in the high half cannot be
    // known here. At 12:31 it is 12 * 256 + 31 = 3103.
    EXPECT_EQ(RandomSeed() & 0xFFFF, static_cast<uint32_t>(after.tm_hour * 256 + after.tm_min));
    return;
  }
}

// Two numbers compare by value, so 2 is less than 10; if either word is not a number both compare
// as text, so 10 comes before 9a. Case is ignored. For pairs the relation must hold for both
// items: [1 5] < [3 4] fails on 5 and 4. A single input has nothing to contradict it and gives
// true.
TEST_F(ArithmeticPrimitivesTest, Ordering) {
  RunRows({
      {"[print less? 2 10]", "true\n"},
      {"[print less? \"2 \"abc]", "true\n"},
      {"[print less? \"10 \"9a]", "true\n"},
      {"[print ( less? 1 2 3 )]", "true\n"},
      {"[print ( less? 1 3 2 )]", "false\n"},
      {"[print ( less? 1 )]", "true\n"},
      {"[print greater? 10 9]", "true\n"},
      {"[print greater? \"b \"A]", "true\n"},
      {"[print 2147483647 < 2147483648]", "true\n"},
      {"[print 1.5 > 1]", "true\n"},
      {"[print 2 >= 2]", "true\n"},
      {"[print 3 <= 2]", "false\n"},
      {"[print \"abc <= \"ABC]", "true\n"},
      {"[print \"abc < \"ABC]", "false\n"},
      {"[print [1 2] < [3 4]]", "true\n"},
      {"[print [1 5] < [3 4]]", "false\n"},
      {"[print [1 2] <= [1 2]]", "true\n"},
      {"[print less? [1 2] \"a]", "", kErrorNeedsPlainWord, "[1 2]"},
      {"[print less? \"a [1 2]]", "", kErrorNeedsPair, "a"},
      {"[print less? 1 [a]]", "", kErrorNeedsPlainWord, "[a]"},
      {"[print less? [1 a] [1 2]]", "", kErrorBadListItem, "[1 a]"},
      {"[print less? [1 2] [1 a]]", "", kErrorNeedsPlainWord, "[1 a]"},
      // After a failed relation the rest are still checked for their sort.
      {"[print ( less? [1] 3 2 )]", "", kErrorNeedsPlainWord, "[1]"},
  });
  // Both sides are the same variable here, so a word is compared with itself.
  Run("[make \"x \"abc print :x < :x print :x <= :x]");
  EXPECT_EQ(output, "false\ntrue\n");
}


// The evaluator calls the commonest arithmetic of two inputs itself, without the handler.
// Each call of the table gives through the evaluator what the handler gives: the same
// number, kept the same way, from as many bytes of the heap, or the same error.
TEST_F(ArithmeticPrimitivesTest, TheEvaluatorsOwnCallsGiveWhatTheHandlersGive) {
  struct Operation {
    uint16_t code;
    const char* line;  // with :a and :b for the inputs
  };
  // The infix sign and the named operator have separate codes, so each is paired with a line that
  // really calls it.
  const Operation operations[] = {
      {kCodeTimes, "[make \"r :a * :b]"},        {kCodeProduct, "[make \"r product :a :b]"},
      {kCodeMod, "[make \"r remainder :a :b]"},  {kCodePlus, "[make \"r :a + :b]"},
      {kCodeSum, "[make \"r sum :a :b]"},        {kCodeMinus, "[make \"r :a - :b]"},
      {kCodeDifference, "[make \"r difference :a :b]"}, {kCodeLess, "[make \"r :a < :b]"},
      {kCodeGreater, "[make \"r greater? :a :b]"},
  };
  // Many pairs sit at the edge of 32 bits: 46340 squared is 2147395600 and fits, 46341 squared is
  // 2147488281 and does not. -65536 * 32768 is exactly the lowest whole number, and 65536 * -32769
  // lies below it. The others cover signs, zero divisors, reals, numeric text, plain words and
  // pairs.
  const char* const inputs[][2] = {
      {"7", "3"}, {"-7", "3"}, {"7", "-3"}, {"-7", "-3"}, {"0", "5"}, {"5", "0"}, {"0", "0"},
      {"2147483647", "2"}, {"2147483647", "-1"}, {"-2147483648", "-1"}, {"-2147483648", "1"},
      {"-2147483648", "2147483647"}, {"65536", "65536"}, {"46341", "46341"}, {"46340", "46340"},
      {"-65536", "32768"}, {"65536", "-32769"}, {"1000003", "1000003"}, {"2147483648", "3"},
      {"7.5", "2"}, {"6", "2.0"}, {"1e10", "3"}, {"\"007", "2"}, {"\"a", "2"}, {"2", "\"b"},
      {"[1 2]", "3"}, {"3", "[4 5]"}, {"[1 2]", "[3 4]"},
  };
  // Built once, outside the measured stretch, so that making the list is not counted as part of
  // running it.
  Root setting(BuildValue("[make \"r :a = :b]"));
  for (const Operation& op : operations) {
    Root line(BuildValue(op.line));
    for (const auto& in : inputs) {
      const std::string what = std::string(op.line) + " with " + in[0] + " and " + in[1];
      // r is emptied for each pair of inputs, so that a result left by the previous pair cannot
      // pass for this one's.
      Run(std::string("[make \"a ") + in[0] + " make \"b " + in[1] + " make \"r []]");
      ASSERT_EQ(ErrorState.ErrorCode, 0) << what;
      ClearError();
      // A collection empties the free lists, so that the stacks take new cells after it:
      // the bytes are counted over runs that no collection fell in.
      uint64_t before = 0, evaluated = 0;
      for (int attempt = 0; attempt < 3; ++attempt) {
        ClearError();
        RunList(EvalContext::kRunList, line);  // once, so that the stacks have their cells
        ClearError();
        RunList(EvalContext::kRunList, setting);
        // Read after the warm-up runs; if the count has moved by the end of the attempt, a
        // collection fell among the measured runs and the attempt is repeated.
        const uint64_t collections = GetHeapStats().collections;
        // What running a line takes itself is what a line takes that calls an operator
        // which allocates nothing.
        before = GetHeapStats().allocationCounter;
        RunList(EvalContext::kRunList, setting);
        const uint64_t running = GetHeapStats().allocationCounter - before;
        before = GetHeapStats().allocationCounter;
        RunList(EvalContext::kRunList, line);
        // Taking off the cost of the baseline line leaves the bytes of the operation alone. The
        // figure is used only when the line succeeds.
        evaluated = GetHeapStats().allocationCounter - before - running;
        // Under heap stress every allocation collects; the bytes are not compared then.
        if (HeapStressMode() || GetHeapStats().collections == collections) break;
      }
      // The tested line was the last to run, so the error and r are its own. They are copied into
      // strings now, because calling the handler changes the error state.
      const uint16_t error = ErrorState.ErrorCode;
      const std::string datum = error ? DescribeValue(ErrorState.ErrorDatum) : "";
      const std::string result = error ? "" : DescribeValue(Variable("r"));
      const std::string kind = error ? "" : KindOfValue(Variable("r"));

      ClearError();
      // The handler takes its inputs from the operand stack, first input pushed first, and is told
      // their number in the call.
      PushOperand(Variable("a"));
      PushOperand(Variable("b"));
      // Read after the pushes, so that cells the stack may take for them are not charged to the
      // handler.
      before = GetHeapStats().allocationCounter;
      Root handled(PrimitiveHandlerTable[op.code](op.code, 2));
      const uint64_t allocated = GetHeapStats().allocationCounter - before;
      EXPECT_EQ(ErrorState.ErrorCode, error) << what;
      if (error) {
        // On an error only the code and datum are compared, since there is no result to describe.
        EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), datum) << what;
      } else {
        EXPECT_EQ(DescribeValue(handled), result) << what;
        EXPECT_EQ(KindOfValue(handled), kind) << what;
        // Under heap stress every allocation collects, and the stacks' cells with it.
        if (!HeapStressMode()) {
          EXPECT_EQ(allocated, evaluated) << what;
        }
      }
      while (OperandCount() > 0) PopOperand();
      // With leftover operands popped and the error cleared, the next pair of inputs starts from
      // the same state as this one.
      ClearError();
    }
  }
}

}  // namespace
}  // namespace tav
