#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/eval/higher_order.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/words.h"
#include "core/eval/evaluator.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "tests/core/eval_fixture.h"

namespace tav {
namespace {

using testing::DescribeValue;

class HigherOrderTest : public testing::EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    Evaluator.GeneratedProcedureCounter = 0;  // as a fresh start leaves it
  }

  // Whether the name has a procedure now.
  static bool Defined(const std::string& name) {
    Value r = LookupName(NameStore.NameTree, ByteString(name));
    return r && GetRef(r, name_record::kProcedure);
  }

  // No generated procedure is left and the counter is back at its start.
  void ExpectNothingGenerated(const std::string& line) {
    EXPECT_EQ(Evaluator.GeneratedProcedureCounter, 0u) << line;
    for (const char* name : {"internal.proc1", "internal.proc2", "internal.proc3"})
      EXPECT_FALSE(Defined(name)) << line << ": " << name;
  }
};

TEST_F(HigherOrderTest, ApplyQuotesWordsAndParenthesisesLongCalls) {
  RunRows({
                      // The word a reaches print as a word, and print takes both values.
                      {"[apply \"print [a 1]]", "a 1\n", 0},
                      {"[apply \"print [1 a]]", "1 a\n", 0},
                      // A word that names a procedure is passed, not run.
                      {"[apply \"print [print 1]]", "print 1\n", 0},
                      // Lists are passed as they are.
                      {"[apply \"print [[a b] c]]", "a b c\n", 0},
                      {"[print apply \"first [[x y]]]", "x\n", 0},
                      // sum takes two by default: the call is parenthesised.
                      {"[print apply \"sum [1 2 3]]", "6\n", 0},
                      {"[print apply \"sum [4 5]]", "9\n", 0},
                      {"[print apply [word :%1 :%2] [ab cd]]", "abcd\n", 0},
                      {"[print apply [:% * :%] [7]]", "49\n", 0},
                      {"[print apply [[x y] [op :x - :y]] [10 3]]", "7\n", 0},
                      {"[print apply [[] [op 5]] []]", "5\n", 0},
                  });
}

TEST_F(HigherOrderTest, ApplyRefusesBadTemplatesAndInputs) {
  RunRows({
                      {"[apply \"nosuch [1]]", "", kErrorNoProcedure},
                      {"[apply \"print \"a]", "", kErrorNeedsList},
                      // A procedure text whose line is no list.
                      {"[apply [[x] 5] [1]]", "", kErrorBadListItem},
                  });
  Run("[apply \"nosuch [1]]");
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "nosuch");
  Run("[apply [[x] 5] [1]]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeApply);
  ExpectNothingGenerated("a failed definition");
}

TEST_F(HigherOrderTest, MapCollectsTheOutputsInOrder) {
  RunRows({
                      {"[print map [:% * 2] [1 2 3]]", "2 4 6\n", 0},
                      {"[print ( map [:%1 + :%2] [1 2] [10 20] )]", "11 22\n", 0},
                      {"[print ( map \"word [a b] [c d] )]", "ac bd\n", 0},
                      {"[print ( map \"sum [1 2] [3 4] [5 6] )]", "9 12\n", 0},
                      // A word is taken character by character.
                      {"[map \"print \"abc]", "a\nb\nc\n", 0},
                      {"[print map [word :% :%] \"abc]", "aa bb cc\n", 0},
                      {"[print ( map [word :%1 :%2] \"ab [x y] )]", "ax by\n", 0},
                      {"[print map [:% * 2] []]", "\n", 0},
                      {"[print map [:% * 2] \"]", "\n", 0},
                      // Runs that give nothing add nothing.
                      {"[map [[x] [print :x]] [5 6]]", "5\n6\n", 0},
                      // Nested iterations each have a procedure of their own.
                      {"[print map [map [:% * 2] ( list :% :% )] [1 2]]", "[2 2][4 4]\n", 0},
                  });
  ExpectNothingGenerated("after map");
}

TEST_F(HigherOrderTest, MapNeedsDataOfEqualLength) {
  RunRows({
                      {"[print ( map [:%1 + :%2] [1 2] [10 20 30] )]", "", kErrorBadListItem},
                      {"[print ( map \"word [] [a] )]", "", kErrorBadListItem},
                      {"[print ( map \"word \"ab [x] )]", "", kErrorBadListItem},
                      {"[print ( map [:% * 2] )]", "", kErrorTooFewInputs},
                  });
  // The inputs are popped from the last one back: the second list differs from the third.
  Run("[print ( map [:%1 + :%2] [1 2] [10 20 30] )]");
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "[1 2]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeMap);
  ExpectNothingGenerated("a length mismatch");
}

TEST_F(HigherOrderTest, FilterKeepsTheItemsThatPass) {
  Define("big?", "[[x] [op :x > 5]]");
  RunRows({
                      {"[print filter [:% > 1] [1 2 3]]", "2 3\n", 0},
                      {"[print filter \"big? [3 9 4 7]]", "9 7\n", 0},
                      {"[print filter [:% = \"a] [a b a c]]", "a a\n", 0},
                      // Nothing passes an empty template.
                      {"[print filter [] [1 2]]", "\n", 0},
                      {"[print filter [:% > 1] []]", "\n", 0},
                      {"[print filter [:% > 1] \"abc]", "", kErrorNeedsList},
                      // The answer must be true or false.
                      {"[print filter [:%] [1 2]]", "", kErrorNeedsBoolean},
                      {"[print filter [:% + 1] [1]]", "", kErrorNeedsBoolean},
                  });
  Run("[print filter [:%] [1 2]]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeFilter);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "1");
  ExpectNothingGenerated("after filter");
}

TEST_F(HigherOrderTest, GenerateByCountAndByCondition) {
  Define("twice", "[[x] [op :x * 2]]");
  RunRows({
                      {"[print generate 3 [:% * 2] 1]", "1 2 4\n", 0},
                      {"[print generate [:% < 10] [:% + 4] 1]", "1 5 9\n", 0},
                      {"[print generate 0 [:% * 2] 1]", "\n", 0},
                      {"[print generate 0 - 2 [:% * 2] 1]", "\n", 0},
                      {"[print generate 1 [:% * 2] 8]", "8\n", 0},
                      {"[print generate [] [:% * 2] 1]", "\n", 0},
                      // A real count is made whole: 2.7 gives two values.
                      {"[print generate 2.7 [:% + 1] 5]", "5 6\n", 0},
                      // An empty step keeps the value.
                      {"[print generate 3 [] 7]", "7 7 7\n", 0},
                      {"[print generate 4 \"twice 3]", "3 6 12 24\n", 0},
                      // A start that already fails the condition gives nothing.
                      {"[print generate [:% < 0] [:% + 1] 5]", "\n", 0},
                  });
  ExpectNothingGenerated("after generate");
}

TEST_F(HigherOrderTest, GenerateRefusesBadLimitsAndSteps) {
  RunRows({
                      {"[print generate \"nosuch [:% + 1] 1]", "", kErrorNoProcedure},
                      {"[print generate 3 \"nosuch 1]", "", kErrorNoProcedure},
                      // The limit procedure made first is erased again.
                      {"[print generate [:% < 3] \"nosuch 1]", "", kErrorNoProcedure},
                      {"[print generate [:% < 3] [[x] 5] 1]", "", kErrorBadListItem},
                      {"[print generate [:%] [:% + 1] 1]", "", kErrorNeedsBoolean},
                      {"[print generate 1e20 [:% + 1] 1]", "", kErrorNumberTooLarge},
                  });
  Run("[print generate [:% < 3] \"nosuch 1]");
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "nosuch");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeGenerate);
  ExpectNothingGenerated("a bad step");
}

TEST_F(HigherOrderTest, GeneratedProcedureLivesForTheIterationOnly) {
  // The template calls itself by its generated name: it exists while the iteration runs,
  // and the second run gets the same number again.
  const std::string line =
      "[print apply [[n] [if :n = 0 [op 0]] [op 1 + apply \"internal.proc1 ( list :n - 1 )]] [3]]";
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Run(line), "3\n") << round;
    EXPECT_EQ(ErrorState.ErrorCode, 0) << round;
    ExpectNothingGenerated(line);
  }
  // Made and erased between two refreshes: the memory window never hears of it.
  Value record = LookupName(NameStore.NameTree, ByteString::Ascii("internal.proc1"));
  ASSERT_TRUE(record);
  EXPECT_EQ(ChangeFlagsOf(record) & (kProcedureChanged | kNewProcedure), 0);
  RunRows({{"[print apply \"internal.proc1 [3]]", "", kErrorNoProcedure}});
}

TEST_F(HigherOrderTest, AUsersProcedureIsNeverReplaced) {
  Define("internal.proc1", "[[] [op 42]]");
  RunRows({
                      {"[print map [:% + 1] [1 2]]", "2 3\n", 0},
                      {"[print internal.proc1]", "42\n", 0},
                  });
  EXPECT_FALSE(Defined("internal.proc2"));
}

TEST_F(HigherOrderTest, ErrorsInsideARunEraseTheGeneratedProcedures) {
  RunRows({
                      {"[print map [:% / 0] [1 2]]", "", kErrorDivisionByZero},
                      {"[print map [map [:% / 0] ( list :% )] [1]]", "", kErrorDivisionByZero},
                      {"[print filter [:% / 0 > 1] [1]]", "", kErrorDivisionByZero},
                      {"[print generate [:% < 3] [:% / 0] 1]", "", kErrorDivisionByZero},
                      // A run that gives nothing where map's value is wanted.
                      {"[print map [[x] [print :x]] [1 2]]", "1\n", kErrorNoOutput},
                  });
  ExpectNothingGenerated("errors in runs");
  // A caught error unwinds through the iteration too.
  RunRows({{"[catch \"error [print map [:% / 0] [1]] print \"after]", "after\n", 0}});
  ExpectNothingGenerated("a caught error");
}

TEST_F(HigherOrderTest, StopAndOutputLeaveThroughTheIterationFrame) {
  // The step is output itself: its run ends the procedure with the value.
  Define("firstsmall", "[[] [generate [:% < 10] \"output 1] [print \"not.here]]");
  Define("quits", "[[] [apply \"stop []] [print \"not.here]]");
  Define("early", "[[] [.primitives [stop]] [print \"not.here]]");
  RunRows({
                      {"[print firstsmall]", "1\n", 0},
                      {"[quits print \"back]", "back\n", 0},
                      {"[early print \"back]", "back\n", 0},
                      {"[apply \"stop []]", "", kErrorNotHere},
                  });
  ExpectNothingGenerated("stop and output");
  EXPECT_EQ(Evaluator.PrimitivesFirstCount, 0);
}

TEST_F(HigherOrderTest, PrimitivesFirstEndsWithItsList) {
  Define("print", "[[x] [.primitives [print \"mine]]]");
  for (const char* line : {"[.primitives [print 1]]", "[.primitives [print 1 / 0]]"}) {
    Run(line);
    EXPECT_EQ(Evaluator.PrimitivesFirstCount, 0) << line;
  }
  // After the list, the procedure wins again within the same line.
  RunRows({{"[.primitives [print 1] print 2]", "1\nmine\n", 0}});
}

TEST_F(HigherOrderTest, RunningOutOfMemoryLeavesNoGeneratedProcedure) {
  // Every level makes a procedure and runs it. Heaps of several sizes run out at
  // different points: inside set-ups, between a definition and its frame, and in runs.
  const int rounds = HeapStressMode() ? 3 : 12;
  for (int round = 0; round < rounds; ++round) {
    HeapOptions o;
    o.memoryLimit = (1u << 20) + round * 7919u;
    if (HeapStressMode()) {
      o.memoryLimit = 60000 + round * 1009u;
      o.freeMemoryAtStart = 200000;
    }
    StartInterpreter(o);
    Evaluator.GeneratedProcedureCounter = 0;
    Define("deep", "[[n] [print ( map [deep :%1] ( list :n + 1 ) [a] )]]");
    Run("[deep 1]");
    EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory) << round;
    EXPECT_EQ(OperatorCount(), 0) << round;
    EXPECT_EQ(Evaluator.GeneratedProcedureCounter, 0u) << round;
    int left = 0;
    WalkNameTree(NameStore.NameTree, [&](Value r) {
      if (GetRef(r, name_record::kProcedure) && GetString(r).view().starts_with("internal.proc")) ++left;
    });
    EXPECT_EQ(left, 0) << round;
  }
  RunRows({{"[print map [:% + 1] [1]]", "2\n", 0}});
}

TEST_F(HigherOrderTest, ItemsOfWordsAreOneCharacterWords) {
  Root word(testing::BuildValue("a\"b"));
  Root items(ItemsAsList(word));
  EXPECT_EQ(DescribeValue(items), "[a \" b]");
  Value quote = ListFirst(ListNext(items));
  EXPECT_EQ(TagOf(quote), kTagJoinedWord);
  EXPECT_EQ(GetU8(quote, joined_word::kLead), '"');
}

}  // namespace
}  // namespace tav
