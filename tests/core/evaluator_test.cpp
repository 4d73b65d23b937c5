/*
 * Runs small instruction lists through the evaluator and checks the printed text, the error code
 * and what is left on the stacks. Tables go through RunRows, often after Define has made the
 * procedures they call. Tests of recursion, stopping and restored variables call Run directly and
 * then look at the interpreter's state. Where the depth of a run matters, it is reduced under heap
 * stress.
 */
#include "core/codes/error_numbers.h"
#include "core/eval/evaluator.h"

#include <gtest/gtest.h>

#include "core/data/values.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/services/message_poll.h"
#include "tests/core/eval_fixture.h"

namespace tav {
namespace {

using testing::DescribeValue;

class EvaluatorTest : public testing::EvalTest {};

// Products bind tighter than sums, and both bind tighter than `=`: 1 + 2 * 3 is 1 + 6, and 1 + 2 =
// 3 compares 3 with 3. A minus with no value before it negates, so 4 * - 3 gives -12 while 4 - 3
// gives 1. Parentheses let `print` take three inputs, and what follows `;` is not run.
TEST_F(EvaluatorTest, InfixAndPrefixOrder) {
  RunRows({
                      {"[print 1 + 2 * 3]", "7\n", 0},
                      {"[print 2 * 3 + 1]", "7\n", 0},
                      {"[print - 3]", "-3\n", 0},
                      {"[print 4 * - 3]", "-12\n", 0},
                      {"[print 4 - 3]", "1\n", 0},
                      {"[print ( 1 + 2 ) * 3]", "9\n", 0},
                      {"[print 1 + 2 = 3]", "true\n", 0},
                      {"[print 7 / 2]", "3.5\n", 0},
                      {"[( print 1 2 3 )]", "1 2 3\n", 0},
                      {"[print [a [b] c]]", "a [b] c\n", 0},
                      {"[print \"abc]", "abc\n", 0},
                      {"[make \"x 5 print :x * :x]", "25\n", 0},
                      {"[print 1 ; print 2]", "1\n", 0},
                  });
}

// Output made before the error still counts. In "[print 1 2]" the first input is printed and then
// the 2 is left with nothing to use it; in "[print print 1]" the inner `print` does its work
// before the outer one finds that it got no value.
TEST_F(EvaluatorTest, InputCountingAndSyntaxErrors) {
  RunRows({
                      {"[print 1 2]", "1\n", kErrorNothingToDo},
                      {"[print 1 +]", "", kErrorTooFewInputs},
                      {"[print ( 1 + 2]", "", kErrorMissingCloseParen},
                      {"[print ( 1 2 )]", "", kErrorTooManyInParentheses},
                      {"[1]", "", kErrorNothingToDo},
                      {"[print )]", "", kErrorTooFewInputs},
                      {"[)]", "", kErrorStrayCloseParen},
                      {"[nosuchthing 1]", "", kErrorNoProcedure},
                      {"[print :undefined]", "", kErrorNoValue},
                      {"[print print 1]", "1\n", kErrorNoOutput},
                      {"[print 1 / 0]", "", kErrorDivisionByZero},
                  });
  // The error names what it is about.
  Run("[nosuchthing 1]");
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "nosuchthing");
}

// `inner` has no inputs and reads the n of its caller, so "[outer 5]" prints 5. With a global n of
// 1, "outer 9" prints 9 and the following `print :n` prints 1, because the call puts the old value
// back.
TEST_F(EvaluatorTest, ProceduresBindDynamically) {
  Define("square", "[[n] [output :n * :n]]");
  Define("show2", "[[a b] [print :a] [print :b]]");
  Define("inner", "[[] [print :n]]");
  Define("outer", "[[n] [inner]]");
  RunRows({
                      {"[print square 7]", "49\n", 0},
                      {"[show2 1 2]", "1\n2\n", 0},
                      {"[outer 5]", "5\n", 0},
                      {"[make \"n 1 outer 9 print :n]", "9\n1\n", 0},
                      // The call completes with its two inputs; the 3 is then left over.
                      {"[( show2 1 2 3 )]", "1\n2\n", kErrorTooManyInParentheses},
                      {"[square 3]", "", kErrorNothingToDo},
                  });
  Run("[outer 5]");
  EXPECT_FALSE(Variable("n").IsNull());  // the global n from before
}

TEST_F(EvaluatorTest, TruthWordsFollowCaseFolding) {
  RunRows({
                      {"[print 1 = 1]", "true\n", 0},
                      {"[if \"TRUE [print \"yes]]", "yes\n", 0},
                      {"[if not \"False [print \"no]]", "no\n", 0},
                  });
  // Without folding, "TRUE no longer matches the truth word and `if` rejects it, while the
  // lower-case "true still passes.
  DataOptions.CaseFolding = 0;
  RunRows({
                      {"[if \"TRUE [print \"yes]]", "", kErrorNeedsBoolean},
                      {"[if \"true [print \"yes]]", "yes\n", 0},
                  });
  DataOptions.CaseFolding = 1;
  RunRows({{"[if \"TRUE [print \"yes]]", "yes\n", 0}});
}

TEST_F(EvaluatorTest, CaughtErrorWhoseValueIsWantedLeavesNothingBehind) {
  // Both temporary stacks are measured before the first round and compared after each one, so even
  // a single entry left by an unwound error shows up.
  int tempSt = TempStCount(), tempOp = TempOpCount();
  // A `catch` that caught an error gives nothing; a caller that wants its value fails,
  // and that error unwinds like any other.
  for (int round = 0; round < 20; ++round) {
    // `first []` fails inside the catch, which then gives no value. The four rows put that catch
    // where `print`, `make`, `if` and an infix sum need an input.
    RunRows({
                        {"[print catch \"error [first []]]", "", kErrorNoOutput},
                        {"[make \"v catch \"error [first []]]", "", kErrorNoOutput},
                        {"[if catch \"error [first []] [print 1]]", "", kErrorNoOutput},
                        {"[print 1 + catch \"error [first []]]", "", kErrorNoOutput},
                    });
    ASSERT_EQ(TempStCount(), tempSt);
    ASSERT_EQ(TempOpCount(), tempOp);
  }
  // An enclosing catch of errors catches it.
  RunRows({{"[catch \"error [print catch \"error [first []]] print first error]", "15\n", 0}});
}

// In the last row [z] does not equal [[x]], so the unpaired list at the end is run as the default.
TEST_F(EvaluatorTest, CaseKeepsItsValueAndClausesAcrossListComparisons) {
  // Comparing lists allocates; under collection stress every comparison moves them.
  RunRows({
                      {"[case [[a b] [c d] [e f]] [[[x] [y]] [print \"no] [[a b] [c d] [e f]] [print \"yes]]]",
                       "yes\n", 0},
                      {"[case [1 [2]] [[1 [3]] [print \"no] [1 [2]] [print \"yes]]]", "yes\n", 0},
                      {"[case [z] [[[x]] [print \"no] [print \"other]]]", "other\n", 0},
                  });
}

// A name that had no value before the call has none after it, rather than keeping the 3.
TEST_F(EvaluatorTest, InputsLoseTheirValueAgainAfterTheCall) {
  Define("p", "[[fresh] [print :fresh]]");
  Run("[p 3]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_TRUE(Variable("fresh").IsNull());
}

// Define counts one input here, and its variable-inputs flag makes the five values arrive as a
// single list in `items`.
TEST_F(EvaluatorTest, VariableInputsGatherOneList) {
  Define("all", "[[items] [print :items]]", true);
  RunRows({{"[( all 1 2 3 4 5 )]", "1 2 3 4 5\n", 0}});
}

TEST_F(EvaluatorTest, TailCallsDoNotGrowTheStacks) {
  Define("down", "[[n] [if :n = 0 [stop] ] [down :n - 1]]");
  Define("count", "[[n] [if :n = 0 [output 0] ] [output count :n - 1]]");
  // At 100000 levels a frame kept for each call would add up, so ending without an error is the
  // sign that frames are reused. Under stress every allocation collects, which makes 300 levels
  // enough work.
  int depth = HeapStressMode() ? 300 : 100000;
  Run("[down " + std::to_string(depth) + "]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(OperatorCount(), 0);
  // A call that is not last on its line is no tail call and still works.
  RunRows({{"[print count 50]", "0\n", 0}});
}

TEST_F(EvaluatorTest, DeepRecursionRunsOutOfMemoryAndRecovers) {
  // Replaces the heap that SetUp made with the small one; the text sink stays in place.
  StartInterpreter(RecursionHeap());
  // `print` waits for the value of the inner call, so this is no tail call: every level stays
  // pending, and with no end condition the memory must run out.
  Define("deep", "[[n] [print deep :n + 1]]");
  Run("[deep 1]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
  EXPECT_EQ(OperatorCount(), 0);
  // The failed run has to leave enough memory and clean stacks for an ordinary instruction.
  RunRows({{"[print 1 + 1]", "2\n", 0}});
}

TEST_F(EvaluatorTest, PrimitivesFirst) {
  // The procedure hides the primitive of the same name. Its own `print` stands inside .primitives;
  // without that it would call itself instead of printing "mine 1".
  Define("print", "[[x] [.primitives [( print \"mine :x )]]]");
  RunRows({{"[print 1]", "mine 1\n", 0}});
  // Inside .primitives the primitive wins again.
  EXPECT_EQ(Run("[.primitives [print 2]]"), "2\n");
}

TEST_F(EvaluatorTest, StopRequestEndsATightLoop) {
  // Static because the lambda captures nothing, and set to zero separately because a static keeps
  // its count if the test is repeated in one process.
  static int polls;
  polls = 0;
  SetMessagePump([] {
    // The loop has no end of its own, so the request made at the third poll is what finishes the
    // run.
    if (++polls == 3) RequestStop();
  });
  // The pump runs at most every 250 ms: let every poll through for the test.
  Run("[while [] []]");
  SetMessagePump(nullptr);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStop);
  EXPECT_EQ(OperatorCount(), 0);
}

}  // namespace
}  // namespace tav
