// The redraw batch: placing turtles (phase and rectangle), dirty rectangles and their
// merging, deferred operations, and the composition of turtles over the paper.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/image_words.h"
#include "core/heap/cell_heap.h"
#include "core/primitives/logo_options.h"
#include "graphics/graph_window_view.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_primitives.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

class TurtleRedrawTest : public GraphicsTest {
 protected:
  void SetHeading(Value t, long double h) { ASSERT_EQ(SetReal48Field(t, turtle::kHeading, h), 0); }
  void SetX(Value t, long double x) { ASSERT_EQ(SetReal48Field(t, turtle::kX, x), 0); }
  std::string Rects() {
    std::string out;
    for (const AreaRect& r : DirtyRects()) {
      out += "(" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
             std::to_string(r.bottom) + ")";
    }
    return out;
  }
};

TEST_F(TurtleRedrawTest, ThePhaseFollowsTheHeading) {
  struct Row {
    long double heading;
    int phase;
    long double stored;
  };
  // 24 phases: each covers 15 degrees, phase 1 at heading 0; an exact half goes up.
  const std::vector<Row> rows = {{0, 1, 0},        {7.5L, 2, 7.5L},   {7.4L, 1, 7.4L},  {15, 2, 15},
                                 {352.5L, 1, 352.5L}, {352.4L, 24, 352.4L}, {-15, 24, 345}, {720, 1, 0},
                                 {90, 7, 90}};
  Value t = gTurtleRoots.turtleList;
  for (const Row& row : rows) {
    SetHeading(t, row.heading);
    PlaceTurtle(t);
    EXPECT_EQ(GetU8(t, turtle::kPhase), row.phase) << static_cast<double>(row.heading);
    long double stored = TurtleHeading(t);
    EXPECT_NEAR(static_cast<double>(stored), static_cast<double>(row.stored), 1e-9);
  }
}

TEST_F(TurtleRedrawTest, PhaseModeKeepsThePhaseInRange) {
  Value t = gTurtleRoots.turtleList;
  SetU8(t, turtle::kPhaseMode, 1);
  const std::vector<std::pair<int, int>> rows = {{0, 24}, {30, 6}, {24, 24}, {5, 5}, {49, 1}};
  for (const auto& [set, shown] : rows) {
    SetU8(t, turtle::kPhase, static_cast<uint8_t>(set));
    SetHeading(t, 400);
    PlaceTurtle(t);
    EXPECT_EQ(GetU8(t, turtle::kPhase), shown) << set;
    EXPECT_EQ(TurtleHeading(t), 400.0L);
  }
}

TEST_F(TurtleRedrawTest, TheEmptyImageIsNeverDrawn) {
  Value t = gTurtleRoots.turtleList;
  SetRef(t, turtle::kShape, EmptyImageNode());
  SetU8(t, turtle::kShown, 1);
  BeginRedraw();
  PlaceTurtle(t);
  InvalidateTurtle(t);
  EXPECT_EQ(GetU8(t, turtle::kPhase), 0);
  EXPECT_EQ(DirtyCount(), 0);
  FlushRedraw();
}

TEST_F(TurtleRedrawTest, TheRectangleLiesAroundTheHotSpot) {
  Value t = Make("a", 10, 20);
  AreaRect r = ScreenRect(t);
  EXPECT_EQ(r, (AreaRect{static_cast<int16_t>(AreaX(10) - 12), static_cast<int16_t>(AreaY(20) - 12),
                         static_cast<int16_t>(AreaX(10) + 12), static_cast<int16_t>(AreaY(20) + 12)}));
  // Far away, the rectangle is kept in 16 bits and marks nothing.
  Ok("[window setx 1e10]");
  EXPECT_EQ(ScreenRect(gTurtleRoots.turtleList).left, 32767);
}

TEST_F(TurtleRedrawTest, ASmallMoveMergesIntoOneRectangle) {
  Value t = gTurtleRoots.turtleList;
  SetU8(t, turtle::kShown, 1);
  PlaceTurtle(t);
  BeginRedraw();
  InvalidateTurtle(t);
  SetX(t, 5);
  PlaceTurtle(t);
  EXPECT_EQ(Rects(), "(287 187 316 211)");
  FlushRedraw();
  EXPECT_EQ(DirtyCount(), 0);
  EXPECT_EQ(RedrawBatch.BatchOpen, 0);
}

TEST_F(TurtleRedrawTest, AddingRectangles) {
  BeginRedraw();
  AddDirtyRect({10, 10, 50, 50});
  AddDirtyRect({20, 20, 30, 30});  // inside: nothing
  EXPECT_EQ(Rects(), "(10 10 50 50)");
  // Outside the area or empty: discarded.
  AddDirtyRect({600, 0, 610, 10});
  AddDirtyRect({-20, 0, -1, 10});
  AddDirtyRect({100, 100, 90, 120});
  EXPECT_EQ(DirtyCount(), 1);
  // Cut to the area.
  AddDirtyRect({590, 390, 650, 450});
  EXPECT_EQ(Rects(), "(10 10 50 50)(590 390 599 399)");
  RedrawBatch.BatchOpen = 0;
}

TEST_F(TurtleRedrawTest, EqualCandidatesEnlargeTheLaterOne) {
  BeginRedraw();
  AddDirtyRect({0, 0, 9, 9});
  AddDirtyRect({200, 0, 209, 9});  // too far to merge
  EXPECT_EQ(DirtyCount(), 2);
  AddDirtyRect({100, 0, 109, 9});  // either would grow by 100
  EXPECT_EQ(Rects(), "(0 0 9 9)(100 0 209 9)");
  RedrawBatch.BatchOpen = 0;
}

TEST_F(TurtleRedrawTest, TheThresholdGrowsWithTheRectangles) {
  BeginRedraw();
  AddDirtyRect({0, 0, 9, 9});
  AddDirtyRect({150, 0, 159, 9});  // a union 160 wide: above the start threshold of 128
  EXPECT_EQ(DirtyCount(), 2);
  BeginRedraw();
  AddDirtyRect({0, 300, 199, 309});  // 200 pixels: the threshold becomes 230
  EXPECT_EQ(RedrawBatch.MergeThreshold, 230);
  AddDirtyRect({0, 0, 9, 9});
  AddDirtyRect({210, 0, 219, 9});
  // The union of the last two is 220 wide: still taken.
  EXPECT_EQ(Rects(), "(0 300 199 309)(0 0 219 9)");
  RedrawBatch.BatchOpen = 0;
}

TEST_F(TurtleRedrawTest, LargeRectanglesAreCutIntoPieces) {
  ASSERT_TRUE(Window().SetAreaSize(1200, 400, false, false));
  BeginRedraw();
  AddDirtyRect({0, 0, 999, 19});
  EXPECT_EQ(Rects(), "(0 0 254 19)(255 0 509 19)(510 0 764 19)(765 0 999 19)");
  // The pieces themselves raised the threshold, not the whole rectangle.
  EXPECT_EQ(RedrawBatch.MergeThreshold, 285);
  BeginRedraw();
  AddDirtyRect({0, 0, 299, 299});
  EXPECT_EQ(Rects(), "(0 0 254 254)(255 0 299 254)(0 255 254 299)(255 255 299 299)");
  RedrawBatch.BatchOpen = 0;
}

TEST_F(TurtleRedrawTest, RedrawingTheWholeAreaTilesIt) {
  Ok("[st]");
  Window().paper().WindowSurface()->Fill(Rgb(0, 255, 0));
  RedrawWholeArea();
  EXPECT_EQ(WindowPixel(599, 399), kWhite);
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(11)), kBlack);
}

TEST_F(TurtleRedrawTest, OperationsInsideAnOpenBatchAreDeferred) {
  Value t = gTurtleRoots.turtleList;
  SetU8(t, turtle::kShown, 1);
  PlaceTurtle(t);
  BeginRedraw();
  HideTurtles(false);
  EXPECT_EQ(RedrawBatch.DeferredOp, kDeferHideTold);
  EXPECT_TRUE(IsShown(t));
  ShowTurtles(true);  // a later deferral replaces the earlier
  EXPECT_EQ(RedrawBatch.DeferredOp, kDeferShowAll);
  HideTurtles(true);
  FlushRedraw();
  EXPECT_FALSE(IsShown(t));
  EXPECT_EQ(RedrawBatch.DeferredOp, kDeferNone);
  EXPECT_EQ(RedrawBatch.BatchOpen, 0);
}

TEST_F(TurtleRedrawTest, ShownTurtlesAreComposedOverThePaperOnly) {
  Ok("[st]");
  // The tip of phase 1 lies 11 pixels above the hot spot.
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(11)), kBlack);
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(11)), kWhite);
  SetPen(kPenUp);
  Ok("[fd 50]");
  // No trace is left where it was; it shows where it is.
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(11)), kWhite);
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(61)), kBlack);
  Ok("[ht]");
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(61)), kWhite);
}

TEST_F(TurtleRedrawTest, TurningRedrawsThePhase) {
  Ok("[st rt 90]");
  // Phase 7 points right: its tip lies 11 pixels right of the hot spot.
  EXPECT_EQ(WindowPixel(AreaX(11), AreaY(0)), kBlack);
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(11)), kWhite);
}

TEST_F(TurtleRedrawTest, ShowTurtleOptionKeepsOtherTurtlesOnTop) {
  Value b = Make("b", 0, 50);  // shown, not told; its tip lies on the line below
  ASSERT_TRUE(b);
  SetU8(gTurtleRoots.turtleList, turtle::kPenColour, 4);  // red
  const uint32_t red = 0x0000BF;
  const int tipX = AreaX(0), tipY = AreaY(61);
  Ok("[setxy 0 100]");
  EXPECT_EQ(WindowPixel(tipX, tipY), red);
  Ok("[cs]");
  LogoOptions.showTurtle = 1;
  Ok("[setxy 0 100]");
  EXPECT_EQ(WindowPixel(tipX, tipY), kBlack);
  // A move with the pen up places nothing else.
  Ok("[cs]");
  SetPen(kPenUp);
  Ok("[setxy 0 100]");
  EXPECT_EQ(PaperPixel(tipX, tipY), kWhite);
  LogoOptions.showTurtle = 0;
}

TEST_F(TurtleRedrawTest, APaintRecomposesTheTurtles) {
  Ok("[st]");
  // Spoil the window surface, then let the window system ask for the pixels again.
  Window().paper().WindowSurface()->Fill(Rgb(0, 255, 0));
  Window().View()->InvalidateAll();
  Pump();
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(11)), kBlack);
  EXPECT_EQ(WindowPixel(5, 5), kWhite);
}

TEST_F(TurtleRedrawTest, AStaleAreaIsBroughtUpToDateBeforeTheNextPrimitive) {
  Ok("[setx 250]");
  ASSERT_TRUE(Window().SetAreaSize(400, 300, false, false));
  // RelayoutTurtles wrapped the turtle into the new area (x from -199 to 200).
  EXPECT_EQ(Report("xcor"), "-149");
  RedrawBatch.AreaStale = 1;
  Ok("[fd 0]");
  EXPECT_EQ(RedrawBatch.AreaStale, 0);
  EXPECT_EQ(Area.AreaRight, 399);
}

}  // namespace
}  // namespace tav::testing
