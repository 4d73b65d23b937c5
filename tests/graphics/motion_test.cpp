// The motion primitives: positions and headings as the reporters see them, the pixels
// the pen leaves on the paper, the edges in wrap and window mode, and bad input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes/primitive_codes.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/services/console.h"
#include "core/services/message_poll.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "tests/core/service_doubles.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

class MotionTest : public GraphicsTest {};

struct ReportRow {
  std::string instructions;
  std::string reporter;
  std::string expected;
};

void RunReportRows(MotionTest& test, const std::vector<ReportRow>& rows) {
  for (const ReportRow& row : rows) {
    test.Ok("[cs seth 0 wrap]");
    test.Ok(row.instructions);
    EXPECT_EQ(test.Report(row.reporter), row.expected) << row.instructions;
  }
}

TEST_F(MotionTest, ForwardDrawsAColumnWithItsEndPixel) {
  Ok("[fd 100]");
  EXPECT_EQ(Report("pos"), "0 100");
  for (int y = 0; y <= 100; ++y) EXPECT_EQ(PaperPixel(AreaX(0), AreaY(y)), kBlack) << y;
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(101)), kWhite);
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(-1)), kWhite);
  EXPECT_EQ(PaperPixel(AreaX(1), AreaY(50)), kWhite);
  EXPECT_EQ(PaperPixel(AreaX(-1), AreaY(50)), kWhite);
  // The window shows the same line at once.
  for (int y = 0; y <= 100; ++y) EXPECT_EQ(WindowPixel(AreaX(0), AreaY(y)), kBlack) << y;
}

TEST_F(MotionTest, PositionsAndHeadings) {
  RunReportRows(*this, {
                           // Moves along the axes stay exact.
                           {"[rt 90 fd 100]", "pos", "100 0"},
                           {"[rt 90 fd 100]", "heading", "90"},
                           {"[seth 180 fd 50]", "pos", "0 -50"},
                           {"[fd 37.5]", "xcor", "0"},
                           {"[bk 20]", "ycor", "-20"},
                           {"[rt 270 fd 10]", "pos", "-10 0"},
                           {"[setxy 10 -20]", "pos", "10 -20"},
                           {"[setpos [3 4]]", "pos", "3 4"},
                           {"[setx 7]", "pos", "7 0"},
                           {"[sety 7 setx 2]", "pos", "2 7"},
                           // Turns are kept unreduced until a reporter reduces them.
                           {"[rt 400]", "heading", "40"},
                           {"[lt 30]", "heading", "330"},
                           {"[seth -15]", "heading", "345"},
                           {"[seth 725]", "heading", "5"},
                           // home draws back to the home point and keeps the heading.
                           {"[rt 45 fd 50 home]", "pos", "0 0"},
                           {"[rt 45 fd 50 home]", "heading", "45"},
                       });
}

TEST_F(MotionTest, TurnsAreStoredAsGivenAndReducedWhenReported) {
  // A turtle whose picture does not follow the heading keeps the heading as given.
  SetU8(gTurtleRoots.turtleList, turtle::kPhaseMode, 1);
  Ok("[rt 400]");
  EXPECT_EQ(TurtleHeading(gTurtleRoots.turtleList), 400.0L);
  EXPECT_EQ(Report("heading"), "40");
  EXPECT_EQ(TurtleHeading(gTurtleRoots.turtleList), 40.0L);
  Ok("[seth 0 lt 30]");
  EXPECT_EQ(TurtleHeading(gTurtleRoots.turtleList), -30.0L);
}

TEST_F(MotionTest, HomeDrawsTheLineBack) {
  SetPen(kPenUp);
  Ok("[rt 90 fd 40]");
  SetPen(kPenDown);
  Ok("[home]");
  for (int x = 0; x <= 40; ++x) EXPECT_EQ(PaperPixel(AreaX(x), AreaY(0)), kBlack) << x;
  EXPECT_EQ(PaperPixel(AreaX(41), AreaY(0)), kWhite);
}

TEST_F(MotionTest, PenUpDrawsNothing) {
  SetPen(kPenUp);
  Ok("[fd 50 rt 90 fd 50]");
  for (int y = 0; y <= 50; ++y) EXPECT_EQ(PaperPixel(AreaX(0), AreaY(y)), kWhite) << y;
}

TEST_F(MotionTest, Towards) {
  RunReportRows(*this, {
                           {"[]", "towards [0 10]", "0"},
                           {"[]", "towards [-10 0]", "270"},
                           {"[]", "towards [0 0]", "0"},
                           {"[]", "towards [10 0]", "90"},
                           // The turtle is not turned.
                           {"[rt 10 ignore towards [5 5]]", "heading", "10"},
                       });
}

TEST_F(MotionTest, TowardsTheDiagonals) {
  // The arc tangent in degrees divides by the 16-digit pi of the heading helper, so the
  // diagonals come out within 1e-14 of the exact angles.
  const std::vector<std::pair<std::string, double>> rows = {
      {"[10 -10]", 135.0}, {"[-10 -10]", 225.0}, {"[10 10]", 45.0}, {"[-10 10]", 315.0}};
  for (const auto& [point, degrees] : rows) {
    EXPECT_NEAR(std::stod(Report("towards " + point)), degrees, 1e-12) << point;
  }
}

TEST_F(MotionTest, TurningRedrawsAndNormalisesAHeadingThatChoosesThePhase) {
  // The stand-in shape has 24 phases: placing the turtle reduces its heading.
  Ok("[rt 400]");
  EXPECT_EQ(TurtleHeading(gTurtleRoots.turtleList), 40.0L);
}

TEST_F(MotionTest, TowardsATurtleUsesItsPosition) {
  Make("far", -20, 0);
  EXPECT_EQ(Report("towards \"far"), "270");
  Run("[print towards \"nobody]");
  EXPECT_EQ(Error(), kErrorNeedsPair);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "nobody");
}

TEST_F(MotionTest, WrapBringsCoordinatesBackModuloTheSpan) {
  // 600 x 400: x from -299 to 300 (span 599), y from -199 to 200 (span 399).
  RunReportRows(*this, {
                           {"[setx 310]", "xcor", "-289"},
                           {"[sety 250]", "ycor", "-149"},
                           {"[setx 300]", "xcor", "300"},
                           {"[setx -299]", "xcor", "-299"},
                           {"[setx -300]", "xcor", "299"},
                           {"[rt 90 fd 1000]", "xcor", "-198"},
                           // Through the corner: cut at the y edge first, then at x.
                           {"[setxy 100 0 setxy 310 210]", "pos", "-289 -189"},
                       });
}

TEST_F(MotionTest, WrappedForwardDrawsEveryPiece) {
  Ok("[rt 90 fd 1000]");
  // Pieces 0..300, -299..300 and -299..-198 cover the whole row.
  for (int x = 0; x < 600; ++x) EXPECT_EQ(PaperPixel(x, AreaY(0)), kBlack) << x;
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(1)), kWhite);
}

TEST_F(MotionTest, WrapOfAFarHomePositionTakesNoTime) {
  Value t = Make("far", 1e30L, -1e30L);
  ASSERT_TRUE(t);
  long double x = TurtleX(t), y = TurtleY(t);
  EXPECT_GE(x, -299.0L);
  EXPECT_LE(x, 300.0L);
  EXPECT_GE(y, -199.0L);
  EXPECT_LE(y, 200.0L);
}

TEST_F(MotionTest, WindowModeLeavesTheAreaFreely) {
  Ok("[window fd 1000]");
  EXPECT_EQ(Report("ycor"), "1000");
  for (int y = 0; y <= 199; ++y) EXPECT_EQ(PaperPixel(AreaX(0), y), kBlack) << y;
  Ok("[bk 2000]");
  EXPECT_EQ(Report("ycor"), "-1000");
  EXPECT_EQ(PaperPixel(AreaX(0), 399), kBlack);
}

TEST_F(MotionTest, FarLinesInWindowModeKeepTheirDirection) {
  // A line from the centre towards a point far outside: its visible part runs along the
  // diagonal, as the exact line does.
  Ok("[window setxy 1e9 1e9]");
  for (int d = 0; d <= 199; ++d) EXPECT_EQ(PaperPixel(AreaX(d), AreaY(d)), kBlack) << d;
  EXPECT_EQ(Report("xcor"), "1000000000");
}

TEST_F(MotionTest, TooLargeNumbers) {
  // Coordinates are clamped to what a 6-byte real holds; distances and angles are not.
  Ok("[window setxy 1e39 0]");
  EXPECT_NEAR(static_cast<double>(TurtleX(gTurtleRoots.turtleList)), 1.7e38, 1e27);
  Ok("[home]");
  Run("[fd 1e39]");
  EXPECT_EQ(Error(), kErrorFloatingPoint);
  Run("[rt 1e39]");
  EXPECT_EQ(Error(), kErrorFloatingPoint);
  Run("[seth -1e39]");
  EXPECT_EQ(Error(), kErrorFloatingPoint);
  // A target that overflows.
  Ok("[window setxy 1.6e38 0 seth 90]");
  Run("[fd 1.6e38]");
  EXPECT_EQ(Error(), kErrorFloatingPoint);
  // A tiny magnitude becomes 0.
  Ok("[home seth 90 fd 1e-4000]");
  EXPECT_EQ(Report("xcor"), "0");
}

TEST_F(MotionTest, HugeHeadingsAreReducedIntoRange) {
  Ok("[seth 1e30]");
  long double h = 0;
  std::string text = Report("heading");
  h = std::stold(text);
  EXPECT_GE(h, 0.0L);
  EXPECT_LT(h, 360.0L);
  Ok("[seth -1e-30]");
  EXPECT_EQ(Report("heading"), "0");
}

TEST_F(MotionTest, BadInputsGiveTheirErrors) {
  struct Row {
    std::string instructions;
    uint16_t error;
    std::string datum;
  };
  const std::vector<Row> rows = {
      {"[fd \"a]", kErrorNeedsNumber, "a"},     {"[rt [1 2]]", kErrorNeedsNumber, "[1 2]"},
      {"[setpos [1]]", kErrorNeedsPair, "[1]"}, {"[setpos [1 a]]", kErrorBadListItem, "[1 a]"},
      {"[setpos 5]", kErrorNeedsPair, "5"},     {"[setxy 1 \"b]", kErrorNeedsNumber, "b"},
  };
  for (const Row& row : rows) {
    Run(row.instructions);
    EXPECT_EQ(Error(), row.error) << row.instructions;
    EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), row.datum) << row.instructions;
  }
  Run("[fd \"a]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeForward);
}

TEST_F(MotionTest, NobodyToldMovesNothingButReportersFail) {
  Ok("[tell [] fd 10 rt 90 home setxy 1 1]");
  Run("[print xcor]");
  EXPECT_EQ(Error(), kErrorNobodyTold);
  for (const char* reporter : {"[print heading]", "[print pos]", "[print ycor]", "[print towards [1 1]]",
                               "[print shown?]", "[print getwindow]"}) {
    Run(reporter);
    EXPECT_EQ(Error(), kErrorNobodyTold) << reporter;
  }
  EXPECT_EQ(TurtleX(gTurtleRoots.turtleList), 0.0L);
}

// A console whose key check asks for a stop after some calls, as a STOP click does
// while a wrapped line lets messages through.
class StoppingConsole : public testing::ScriptConsole {
 public:
  explicit StoppingConsole(int after) : after_(after) {}
  bool TextKeyPressed() override {
    if (++calls == after_) RequestStop();
    return false;
  }
  int calls = 0;

 private:
  int after_;
};

TEST_F(MotionTest, StopEndsAnEndlessWrappedLine) {
  StoppingConsole console(5);
  // 1e30 less a span is 1e30 again: the line would wrap for ever.
  Run("[rt 90 fd 1e30]");
  EXPECT_EQ(Error(), kErrorStop);
  EXPECT_EQ(console.calls, 5);
  long double x = TurtleX(gTurtleRoots.turtleList);
  EXPECT_TRUE(x == -299.0L || x == 300.0L) << static_cast<double>(x);
}

TEST_F(MotionTest, OwnRectangleWrapsInside) {
  // The rectangle from (-50, 50) to (50, -50): y wraps from -51 to 50, span 101.
  Ok("[( wrap [-50 50 101 101] ) sety 50 fd 10]");
  EXPECT_EQ(Report("ycor"), "-41");
  EXPECT_EQ(Report("getwindow"), "-50 50 101 101");
  // Lines are clipped to it, in window mode too.
  Ok("[cs ( window [-50 50 101 101] ) home seth 90 fd 100]");
  EXPECT_EQ(PaperPixel(AreaX(50), AreaY(0)), kBlack);
  EXPECT_EQ(PaperPixel(AreaX(51), AreaY(0)), kWhite);
}

TEST_F(MotionTest, WindowAndWrapRectangles) {
  Ok("[( window [-50 50 100 100] )]");
  EXPECT_EQ(Report("getwindow"), "-50 50 100 100");
  AreaRect own = OwnRect(gTurtleRoots.turtleList);
  EXPECT_EQ(own, (AreaRect{-50, 50, 49, -49}));
  Ok("[( window [[100 100] [-100 -100]] )]");
  AreaRect a = OwnRect(gTurtleRoots.turtleList);
  Ok("[( window [[-100 -100] [100 100]] )]");
  EXPECT_EQ(OwnRect(gTurtleRoots.turtleList), a);
  // A negative height extends upwards from the first point: the algorithm gives this
  // rectangle, not the one the two corners would.
  Ok("[( window [-100 50 100 -50] )]");
  EXPECT_EQ(Report("getwindow"), "-100 99 100 50");
  // The empty list removes the rectangle and keeps window mode.
  Ok("[( window [] )]");
  EXPECT_EQ(Report("getwindow"), "");
  EXPECT_FALSE(IsWrapping(gTurtleRoots.turtleList));
  // wrap without input on a wrapping turtle changes nothing.
  Ok("[wrap setx 10 wrap]");
  EXPECT_EQ(Report("xcor"), "10");
}

TEST_F(MotionTest, TheClipRegionOfAnOwnRectangleIsMadeWhenFirstNeeded) {
  Ok("[( window [-50 50 101 101] )]");
  EXPECT_EQ(GetU8(gTurtleRoots.turtleList, turtle::kOwnRectState), kOwnRectSet);
  SetPen(kPenUp);
  Ok("[fd 10]");
  EXPECT_EQ(GetU8(gTurtleRoots.turtleList, turtle::kOwnRectState), kOwnRectRegion);
  EXPECT_NE(GetU16(gTurtleRoots.turtleList, turtle::kOwnClipRegion), 0);
  // A new area makes the region stale: it goes, and is made again on the next move.
  ASSERT_TRUE(Window().SetAreaSize(500, 300, false, false));
  EXPECT_EQ(GetU8(gTurtleRoots.turtleList, turtle::kOwnRectState), kOwnRectSet);
  EXPECT_EQ(GetU16(gTurtleRoots.turtleList, turtle::kOwnClipRegion), 0);
  Ok("[( window [] )]");
  EXPECT_EQ(GetU8(gTurtleRoots.turtleList, turtle::kOwnRectState), kOwnRectNone);
}

TEST_F(MotionTest, BadRectangles) {
  struct Row {
    std::string list;
    uint16_t error;
  };
  const std::vector<Row> rows = {
      {"[10 10 0 5]", kErrorBadListItem},
      {"[10 10 5 0]", kErrorBadListItem},
      {"[10]", kErrorBadListItem},
      {"[10 10 5]", kErrorBadListItem},
      {"[10 10 5 5 5]", kErrorBadListItem},
      {"[[1 2 3]]", kErrorBadListItem},
      {"[[1 2] [3]]", kErrorBadListItem},
      {"[[1 2] [3 4] 5]", kErrorBadListItem},
      {"[1 2 [3 4] 5]", kErrorBadListItem},
      {"[20000 0]", kErrorOutOfRange},
      {"[a 0]", kErrorOutOfRange},
      {"[[1 2] 3 4]", 0},
      {"[1 2 [3 4]]", 0},
  };
  for (const Row& row : rows) {
    Run("[( window " + row.list + " )]");
    EXPECT_EQ(Error(), row.error) << row.list;
    if (row.error == kErrorBadListItem) {
      EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), row.list);
    }
  }
  Run("[( window [] [] )]");
  EXPECT_EQ(Error(), kErrorTooManyInputs);
  Run("[( wrap 5 )]");
  EXPECT_EQ(Error(), kErrorNeedsList);
}

TEST_F(MotionTest, RectangleCornersAreClampedIntoTheArea) {
  Ok("[( window [-1000 1000 5000 5000] )]");
  EXPECT_EQ(OwnRect(gTurtleRoots.turtleList), (AreaRect{-299, 199, 300, -200}));
}

TEST_F(MotionTest, ReversePenInverts) {
  SetPen(kPenReverse);
  Ok("[fd 20 bk 20]");
  for (int y = 1; y <= 19; ++y) EXPECT_EQ(PaperPixel(AreaX(0), AreaY(y)), kWhite) << y;
}

}  // namespace
}  // namespace tav::testing
