// The selection of told turtles: `tell`, and `ask` and `each` as the evaluator runs them
// through the selection service.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/services/turtle_selection.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

// Checks which turtles are told after `tell`, `ask` and `each`, and that the outer selection
// survives nested levels and errors. Each test starts with turtles a, b and c at x 10, 20 and 30,
// besides turtle 0. `Told` walks the chain of active turtles, while `TellMask` shows the current
// level, which is 1 outside `ask` and `each`.
class TellTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Make("a", 10, 0);
    Make("b", 20, 0);
    Make("c", 30, 0);
  }
  // The names of the told turtles, in list order.
  std::string Told() {
    std::string names;
    for (Value t = ActiveTurtles(); t; t = NextTold(t)) {
      if (!names.empty()) names += ' ';
      names += TurtleName(t).bytes();
    }
    return names;
  }
};

TEST_F(TellTest, TellSelectsTheNamedTurtles) {
  struct Row {
    std::string instructions;
    std::string told;
  };
  // The rows share one fixture, so each `tell` must replace the selection of the row before.
  // Results follow the turtle list, not the order of the input, and an empty list among the names
  // is skipped.
  const std::vector<Row> rows = {
      {"[tell \"b]", "b"},
      {"[tell [c a]]", "a c"},
      {"[tell [a [] b]]", "a b"},
      {"[tell []]", ""},
      {"[( tell \"a \"c )]", "a c"},
      {"[( tell [a] [b 0] )]", "0 a b"},
      {"[tell \"B]", "b"},
  };
  for (const Row& row : rows) {
    Ok(row.instructions);
    EXPECT_EQ(Told(), row.told) << row.instructions;
  }
}

TEST_F(TellTest, AnUnknownNameStopsTheSelection) {
  // Names are taken one by one: a is already told when zz fails, and b is never reached.
  Run("[tell [a zz b]]");
  EXPECT_EQ(Error(), kErrorNoSuchTurtle);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "zz");
  EXPECT_EQ(Told(), "a");
  Run("[tell [a [x y]]]");
  EXPECT_EQ(Error(), kErrorNoSuchTurtle);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "[x y]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeTell);
}

TEST_F(TellTest, NamesFoldCaseWhileFoldingIsOn) {
  Make("Tom");
  Ok("[tell \"TOM]");
  EXPECT_EQ(Told(), "Tom");
  DataOptions.CaseFolding = 0;
  Run("[tell \"TOM]");
  EXPECT_EQ(Error(), kErrorNoSuchTurtle);
  // With folding off, TOM is a different name from Tom, so this makes a second turtle instead of
  // finding the first.
  Value t = Make("TOM");
  EXPECT_NE(t, FindTurtle(ByteString::Ascii("Tom")));
  DataOptions.CaseFolding = 1;
}

TEST_F(TellTest, LongNamesAreKeptAndComparedAsTheirFirst16Characters) {
  Make("abcdefghijklmnopqrst");
  Ok("[tell \"abcdefghijklmnopXYZ]");
  EXPECT_EQ(Told(), "abcdefghijklmnop");
  // The first 16 characters match the existing turtle's, so no second record with that name may
  // appear in the list.
  Value again = Make("abcdefghijklmnopqqq");
  EXPECT_EQ(TurtleName(again), ByteString::Ascii("abcdefghijklmnop"));
  int count = 0;
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) count += TurtleName(t) == TurtleName(again);
  EXPECT_EQ(count, 1);
}

TEST_F(TellTest, AskWorksOnAFreshLevelAndRestoresTheOuterSelection) {
  Ok("[tell [a b]]");
  EXPECT_EQ(Run("[ask \"c [print xcor]]"), "30\n");
  EXPECT_EQ(Told(), "a b");
  EXPECT_EQ(TellMask(), 1u);
  // The list runs once for the whole group, and `xcor` reports for a, the first told turtle, hence
  // a single line.
  EXPECT_EQ(Run("[ask [a c] [print xcor]]"), "10\n");
}

TEST_F(TellTest, EachTellsOneTurtleAtATimeInListOrder) {
  Ok("[tell [c a b]]");
  EXPECT_EQ(Run("[each [print xcor]]"), "10\n20\n30\n");
  EXPECT_EQ(Told(), "a b c");
  EXPECT_EQ(TellMask(), 1u);
  // Inside each exactly one turtle is told.
  EXPECT_EQ(Run("[each [ask \"0 [] print xcor]]"), "10\n20\n30\n");
  Ok("[tell []]");
  EXPECT_EQ(Run("[each [print xcor]]"), "");
}

TEST_F(TellTest, TellInsideAskOrEachIsRefused) {
  for (const char* program : {"[ask \"a [tell \"b]]", "[ask \"a [ask \"b [tell \"a]]]", "[tell \"a each [tell \"b]]",
                              "[ask \"a [draw]]"}) {
    Run(program);
    EXPECT_EQ(Error(), kErrorTellInsideAsk) << program;
  }
  TurtleSpec spec;
  spec.name = ByteString::Ascii("d");
  spec.tell = true;
  // A mask other than 1 puts the test inside an `ask` level without running one, so making a
  // turtle that is to be told must fail.
  SetTellMask(2);
  EXPECT_FALSE(MakeTurtle(spec));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorTellInsideAsk);
  SetTellMask(1);
}

TEST_F(TellTest, AskNestsUpTo31Levels) {
  // Wraps from the inside out: depth 2 gives [ask "a [ask "a [fd 1]]].
  auto nested = [](int depth) {
    std::string program = "[fd 1]";
    for (int i = 0; i < depth; ++i) program = "[ask \"a " + program + "]";
    return program;
  };
  Ok(nested(31));
  // A ycor of 1 shows that the innermost list ran exactly once at depth 31.
  EXPECT_EQ(Run("[ask \"a [print ycor]]"), "1\n");
  Run(nested(32));
  EXPECT_EQ(Error(), kErrorNestedTooDeep);
  EXPECT_EQ(TellMask(), 1u);
}

TEST_F(TellTest, AskOfAnUnknownTurtleFailsBeforeItsListRuns) {
  Ok("[tell [a b]]");
  // In the second program a exists, yet nothing is printed: the whole group is looked up before
  // the list runs.
  for (const char* program : {"[ask \"zz [print \"ran]]", "[ask [a zz] [print \"ran]]"}) {
    EXPECT_EQ(Run(program), "") << program;
    EXPECT_EQ(Error(), kErrorNoSuchTurtle) << program;
    EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "zz") << program;
    EXPECT_EQ(TellMask(), 1u) << program;
    EXPECT_EQ(Told(), "a b") << program;
  }
  // Caught, the error names ask and the outer selection stays.
  EXPECT_EQ(Run("[catch \"error [ask \"zz [print \"ran]] show item 5 error print xcor]"), "ask\n10\n");
}

TEST_F(TellTest, TheTopLevelResetDropsEveryLevel) {
  // Plays the part of levels left open; after both resets only turtle 0 is told, at level 1.
  SetTellMask(8);
  ResetActiveChain();
  ResetTellLevels();
  EXPECT_EQ(TellMask(), 1u);
  EXPECT_EQ(Told(), "0");
}

TEST_F(TellTest, ChangingASelectionMaskNeedsANewChain) {
  Ok("[tell \"a]");
  // This walk also builds the chain for a alone, so the last check would fail if that chain were
  // reused.
  EXPECT_EQ(Told(), "a");
  // Making turtle b told at level 1 drops the chain; the next walk sees both.
  TurtleSpec spec;
  spec.name = ByteString::Ascii("b");
  // Turtle b already exists, and telling it this way adds it to the selection, whereas `tell`
  // would replace a.
  spec.tell = true;
  ASSERT_TRUE(MakeTurtle(spec));
  EXPECT_EQ(Told(), "a b");
}

}  // namespace
}  // namespace tav::testing
