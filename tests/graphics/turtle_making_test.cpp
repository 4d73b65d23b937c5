// Making, listing, ordering and describing turtles: `maketurtle` with its property list,
// `allturtles`, `who`, `turtlestate` and `reorder`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

class TurtleMakingTest : public GraphicsTest {
 protected:
  Value Turtle(const std::string& name) { return FindTurtle(ByteString(name)); }
};

TEST_F(TurtleMakingTest, APropertyListSetsUpANewTurtle) {
  Ok("[tell \"0 maketurtle \"a [10 20 90 pu st tell]]");
  const Value a = Turtle("a");  // nothing allocates until the last look at it
  ASSERT_TRUE(a);
  EXPECT_EQ(TurtleX(a), 10);
  EXPECT_EQ(TurtleY(a), 20);
  EXPECT_EQ(TurtleHeading(a), 90);
  EXPECT_EQ(GetReal48Field(a, turtle::kHomeX), 10);
  EXPECT_EQ(GetU8(a, turtle::kPen), kPenUp);
  EXPECT_TRUE(IsShown(a));
  // Told at the current level; the turtles told before stay told.
  EXPECT_EQ(Report("who"), "0 a");
  EXPECT_EQ(Report("allturtles"), "0 a");
  EXPECT_FALSE(RedrawBatch.BatchOpen);
}

TEST_F(TurtleMakingTest, PropertyWordsAndTheirErrors) {
  RunRows({
      {"[maketurtle \"b [10 pu 20]]", "", kErrorBadWord, "20"},
      {"[maketurtle \"c [setphasemode false]]", ""},
      {"[maketurtle \"d [setphasemode pd]]", ""},
      {"[maketurtle \"e [:nothing]]", "", kErrorNoValue, "nothing"},
      {"[make \"word \"x maketurtle \"f [:word]]", "", kErrorNeedsImage, "x"},
      {"[maketurtle \"g [forward]]", "", kErrorBadWord, "forward"},
      {"[maketurtle \"h [[1 2]]]", "", kErrorNeedsPlainWord, "[1 2]"},
      {"[maketurtle \"i 5]", "", kErrorNeedsList, "5"},
      {"[maketurtle [a] []]", "", kErrorNeedsPlainWord},
      {"[( maketurtle )]", "", kErrorTooFewInputs},
      {"[( maketurtle \"j [] 3 )]", "", kErrorTooManyInputs},
      {"[ask \"0 [maketurtle \"k [tell]]]", "", kErrorTellInsideAsk},
      {"[maketurtle \"l [1 2 3 4]]", "", kErrorBadWord, "4"},
  });
  // A failing list leaves the turtle made with what was read, its batch abandoned.
  Value b = Turtle("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(GetReal48Field(b, turtle::kHomeX), 10);
  EXPECT_EQ(GetU8(b, turtle::kPen), kPenUp);
  EXPECT_EQ(TurtleX(b), 0);
  EXPECT_EQ(GetU8(Turtle("c"), turtle::kPhaseMode), 0);
  EXPECT_EQ(GetU8(Turtle("d"), turtle::kPhaseMode), 1);
  EXPECT_EQ(GetU8(Turtle("d"), turtle::kPen), kPenDown);
  EXPECT_TRUE(Turtle("k"));
  EXPECT_FALSE(Turtle("j"));
  EXPECT_FALSE(RedrawBatch.BatchOpen);
}

TEST_F(TurtleMakingTest, ShapesFromAVariableOrAnImageItem) {
  Ok("[make \"pic emptyimage maketurtle \"a [:pic]]");
  EXPECT_EQ(ShapePhaseCount(GetRef(Turtle("a"), turtle::kShape)), 0);
  // Numbers after a word are no home values; the shape read before stays.
  Run("[maketurtle \"b [:pic 3]]");
  EXPECT_EQ(Error(), kErrorBadWord);
  EXPECT_TRUE(IsEmptyImage(GetRef(Turtle("b"), turtle::kShape)));
  // The word emptyimage in a list is only a word; an image item is a shape, and counts.
  Run("[maketurtle \"c [emptyimage]]");
  EXPECT_EQ(Error(), kErrorBadWord);
  Ok("[maketurtle \"d ( list 1 emptyimage 2 )]");
  EXPECT_TRUE(IsEmptyImage(GetRef(Turtle("d"), turtle::kShape)));
  EXPECT_EQ(TurtleX(Turtle("d")), 1);
  EXPECT_EQ(TurtleHeading(Turtle("d")), 2);
}

TEST_F(TurtleMakingTest, RemakingATurtleBringsItToTheTop) {
  Make("a", 10, 0);
  Make("b", 20, 0);
  Ok("[tell \"a setxy 40 40 maketurtle \"a]");
  EXPECT_EQ(Report("allturtles"), "0 b a");
  // Nothing else changes without properties; with them it goes home to the new values.
  EXPECT_EQ(TurtleX(Turtle("a")), 40);
  EXPECT_EQ(GetReal48Field(Turtle("a"), turtle::kHomeX), 10);
  Ok("[maketurtle \"a [] ]");
  EXPECT_EQ(TurtleX(Turtle("a")), 0);
  EXPECT_EQ(GetReal48Field(Turtle("a"), turtle::kHomeX), 0);
  Ok("[maketurtle \"a [0 5]]");
  EXPECT_EQ(TurtleY(Turtle("a")), 5);
}

// Not under the collection stress: 4000 turtles take long there.
class ManyTurtlesMakingTest : public TurtleMakingTest {};

TEST_F(ManyTurtlesMakingTest, ANewTurtleBeyondTheLimitIsRefused) {
  TurtleSpec spec;
  spec.shown = false;
  for (int i = 1; i < kMaxTurtles; ++i) {
    spec.name = ByteString("t" + std::to_string(i));
    ASSERT_TRUE(MakeTurtle(spec)) << i;
  }
  Run("[maketurtle \"one.more]");
  EXPECT_EQ(Error(), kErrorTooManyTurtles);
  Ok("[maketurtle \"t5]");
}

TEST_F(TurtleMakingTest, WhoAndTurtleState) {
  Make("a", 10, 0);
  Make("b", 20, 0);
  RunRows({
      {"[print who]", "0\n"},
      {"[tell [b a] print who]", "a b\n"},
      {"[tell [] print who]", "\n"},
      {"[print turtlestate]", "", kErrorNobodyTold},
      // The heading as it is kept: placing a turtle whose phase follows the heading
      // brings it into 0..360.
      {"[tell \"a pu rt 400 print turtlestate]", "10 0 40 pu st {kauk\xEB 24}\n"},
      {"[setphasemode \"true rt 400 print turtlestate]", "10 0 440 pu st {kauk\xEB 24}\n"},
      {"[tell \"0 px print turtlestate]", "0 0 0 px ht {kauk\xEB 24}\n"},
      {"[tell \"b pe setshape emptyimage print turtlestate]", "20 0 0 pe st {kauk\xEB 0}\n"},
      {"[eraseturtle [a b 0] print allturtles]", "\n"},
  });
}

struct ReorderRow {
  const char* input;
  const char* order;  // after it, from the bottom
  uint16_t error = 0;
};

class TurtleReorderTest : public TurtleMakingTest, public ::testing::WithParamInterface<ReorderRow> {};

TEST_P(TurtleReorderTest, Reorders) {
  Ok("[eraseturtle all]");
  for (const char* name : {"b", "x", "c", "a", "d", "y"}) Make(name);
  Run(std::string("[reorder ") + GetParam().input + "]");
  EXPECT_EQ(Error(), GetParam().error);
  EXPECT_EQ(Report("allturtles"), GetParam().order);
  EXPECT_FALSE(RedrawBatch.BatchOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TurtleReorderTest,
    ::testing::Values(ReorderRow{"[a [b c] d]", "a b x c d y"}, ReorderRow{"[a []]", "a b x c d y"},
                      ReorderRow{"[[] b]", "x c a d y b"}, ReorderRow{"[[] y]", "b x c a d y"},
                      ReorderRow{"[y [x]]", "b y x c a d"}, ReorderRow{"[[b] y d]", "b y d x c a"},
                      ReorderRow{"[d c b]", "d c b x a y"}, ReorderRow{"\"y", "y b x c a d"},
                      ReorderRow{"\"b", "b x c a d y"}, ReorderRow{"[]", "b x c a d y"},
                      ReorderRow{"[[c] c y]", "b x c y a d"},
                      ReorderRow{"[[b] [c]]", "b x c a d y", kErrorBadListItem},
                      ReorderRow{"[a [c q] d]", "b x c a d y", kErrorNoSuchTurtle},
                      ReorderRow{"[a q]", "b x c a d y", kErrorNoSuchTurtle},
                      ReorderRow{"\"q", "b x c a d y", kErrorNoSuchTurtle}));

TEST_F(TurtleMakingTest, ReorderChangesWhoIsDrawnOnTop) {
  Make("a");
  Make("b");
  Ok("[tell [a b] st]");
  EXPECT_EQ(TurtleAtPoint(AreaX(0), AreaY(0)), Turtle("b"));
  Ok("[reorder [[] a]]");
  EXPECT_EQ(TurtleAtPoint(AreaX(0), AreaY(0)), Turtle("a"));
  // The active chain follows the new order.
  EXPECT_EQ(Report("who"), "b a");
}

}  // namespace
}  // namespace tav::testing
