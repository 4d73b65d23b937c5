// The drawing tools on small phases, pixel for pixel: the pen, lines, the flood fill,
// the shapes with their constraint, colour picking, the floating selection and undo.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/tools/drawing_tools.h"
#include "imageeditor/tools/floating_selection.h"
#include "paint_pixels.h"

namespace tav::paint {
namespace {

using test_support::Rows;
using test_support::SetPhase;
using test_support::Slot;
using Grid = std::vector<std::string>;

// Draws with the tools straight on WorkingPhase objects whose pixels are written and read as text,
// one character for each pixel. SetPhase turns a Grid into a phase, Slot names a drawing colour by
// the same characters, and Rows reads the result back, so a failed comparison prints the two
// pictures. In them '.' is opaque white, '#' black and 'o' transparent. A tool call changes the
// phase at once, while a floating selection holds its pixels apart from the phase between Lift or
// Float and Drop. The undo test works on the phase inside a session's document instead of a bare
// one.
Grid Blank(int w, int h, char c = '.') { return Grid(static_cast<size_t>(h), std::string(static_cast<size_t>(w), c)); }

TEST(PenTool, StampsASquareOfEachWidthAroundThePixel) {
  // An even width has no middle pixel, so its extra pixel goes right and down: around column 3,
  // width 2 covers 3 to 4 and width 4 covers 2 to 5. The reach to the left and up is (width - 1) /
  // 2, that is 0, 0, 1, 1 and 2 for the five widths.
  const std::vector<Grid> expected = {
      {".......", ".......", ".......", "...#...", ".......", ".......", "......."},
      {".......", ".......", ".......", "...##..", "...##..", ".......", "......."},
      {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."},
      {".......", ".......", "..####.", "..####.", "..####.", "..####.", "......."},
      {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."},
  };
  for (int width = 1; width <= 5; ++width) {
    WorkingPhase phase;
    SetPhase(phase, Blank(7, 7));
    Damage damage;
    PenStamp(phase, 3, 3, width, Slot('#'), false, &damage);
    EXPECT_EQ(Rows(phase), expected[static_cast<size_t>(width - 1)]) << "width " << width;
    EXPECT_TRUE(phase.phaseModified);
  }
}

TEST(PenTool, TransparentPenGivesThePhaseAMaskAndClipsAtTheEdge) {
  WorkingPhase phase;
  SetPhase(phase, Blank(4, 3));
  // Width 3 at (0, 0) would cover -1 to 1 on both axes, and only the 2 x 2 pixels inside the phase
  // are drawn. The phase starts fully opaque, so reading 'o' back shows that the pen added the
  // mask. The damage pointer may be null.
  PenStamp(phase, 0, 0, 3, Slot('o'), false, nullptr);
  EXPECT_EQ(Rows(phase), (Grid{"oo..", "oo..", "...."}));
}

TEST(PenTool, LinesStepAlongTheLongerAxisRoundingTheOther) {
  struct Case {
    int x0, y0, x1, y1;
    Grid rows;
  };
  // From (0, 0) to (6, 2) y is x / 3 rounded: columns 0 and 1 give 0, columns 2 to 4 give 1,
  // columns 5 and 6 give 2. The reversed line must hit the same pixels, and a line whose ends
  // coincide still draws one pixel. No case here lands exactly on a half.
  const std::vector<Case> cases = {
      {0, 0, 6, 2, {"##.....", "..###..", ".....##"}},
      {6, 2, 0, 0, {"##.....", "..###..", ".....##"}},
      {1, 0, 1, 2, {".#.....", ".#.....", ".#....."}},
      {0, 2, 2, 0, {"..#....", ".#.....", "#......"}},
      {3, 1, 3, 1, {".......", "...#...", "......."}},
  };
  for (const Case& c : cases) {
    WorkingPhase phase;
    SetPhase(phase, Blank(7, 3));
    PenLine(phase, c.x0, c.y0, c.x1, c.y1, 1, Slot('#'), false, nullptr);
    EXPECT_EQ(Rows(phase), c.rows) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

TEST(FillTool, CrossesADiagonalGapOnlyWithDiagonalSpreading) {
  const Grid start = {".#..", "#...", "...."};
  struct Case {
    bool diagonal;
    Grid rows;
  };
  // The corner pixel has black to its right and below. Spreading to the four neighbours stops
  // there at once, while diagonal spreading slips through to (1, 1) and from there reaches every
  // other white pixel.
  for (const Case& c : {Case{false, {"r#..", "#...", "...."}}, Case{true, {"r#rr", "#rrr", "rrrr"}}}) {
    WorkingPhase phase;
    SetPhase(phase, start);
    EXPECT_TRUE(FloodFill(phase, 0, 0, Slot('r'), Slot('#'), false, c.diagonal, nullptr));
    EXPECT_EQ(Rows(phase), c.rows) << "diagonal " << c.diagonal;
  }
}

TEST(FillTool, KeepsToTheTargetsTransparencyAndSplitsTheCheckerFill) {
  WorkingPhase phase;
  SetPhase(phase, {"oooo", "o..o", "o..o", "oooo"});
  // The white opaque inside only: the transparent white ring is another area.
  FloodFill(phase, 1, 1, Slot('#'), Slot('.'), false, false, nullptr);
  // The second slot passed to this fill leaves no trace, as the checker flag is false.
  EXPECT_EQ(Rows(phase), (Grid{"oooo", "o##o", "o##o", "oooo"}));
  // With the checker flag set, the second slot goes where x + y is even and the first where it is
  // odd. The start pixel (0, 0) therefore becomes 'x' and not 'r', and the pattern follows the
  // phase's coordinates right round the ring.
  FloodFill(phase, 0, 0, Slot('r'), Slot('x'), true, false, nullptr);
  EXPECT_EQ(Rows(phase), (Grid{"xrxr", "r##x", "x##r", "rxrx"}));
}

TEST(FillTool, OnThePixelsOwnColourChangesNothing) {
  WorkingPhase phase;
  SetPhase(phase, {"..", ".."});
  // A fill that would change nothing reports false and leaves phaseModified unset, so the phase
  // does not count as edited.
  EXPECT_FALSE(FloodFill(phase, 0, 0, Slot('.'), Slot('#'), false, false, nullptr));
  EXPECT_FALSE(phase.phaseModified);
  EXPECT_EQ(Rows(phase), (Grid{"..", ".."}));
}

TEST(FillTool, FillsAWhole255By255PhaseWithoutAPointLimit) {
  // Both ways of spreading must reach all 65,025 pixels from the middle.
  for (bool diagonal : {false, true}) {
    WorkingPhase phase;
    SetPhase(phase, Blank(255, 255));
    Damage damage;
    FloodFill(phase, 127, 127, Slot('r'), Slot('#'), false, diagonal, &damage);
    EXPECT_EQ(Rows(phase), Blank(255, 255, 'r')) << "diagonal " << diagonal;
    // The right and bottom of a Damage lie one past the last changed pixel: columns 0 to 254 give
    // a difference of 255.
    EXPECT_EQ(damage.right - damage.left, 255);
    EXPECT_EQ(damage.bottom - damage.top, 255);
  }
}

TEST(ShapeTools, ShiftConstraintMakesSquaresAndStraightLines) {
  // The shorter side is either dropped or stretched to the longer one, keeping its own direction.
  // From (10, 10) to (16, 12) the sides are 6 and 2, and the end becomes (16, 10), a straight
  // line. To (4, 13) they are -6 and 3, exactly half, which already makes a square ending at (4,
  // 16).
  struct Case {
    int x1, y1, cx, cy;
  };
  // From (10, 10).
  for (const Case& c : {Case{16, 12, 16, 10}, Case{16, 14, 16, 16}, Case{4, 13, 4, 16}, Case{6, 5, 5, 5},
                        Case{10, 19, 10, 19}, Case{13, 10, 13, 10}, Case{12, 3, 10, 3}}) {
    int x = c.x1, y = c.y1;
    ConstrainEnd(10, 10, &x, &y);
    EXPECT_EQ(x, c.cx) << c.x1 << "," << c.y1;
    EXPECT_EQ(y, c.cy) << c.x1 << "," << c.y1;
  }
}

// Whether every drawn pixel lies in left..right x top..bottom and each side is touched.
void ExpectInsideAndTouching(const Grid& rows, int left, int top, int right, int bottom, const std::string& what) {
  bool l = false, t = false, r = false, b = false;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) {
      // Only '.' counts as not drawn, so the check suits phases that began as Blank with its
      // default character.
      if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.') continue;
      EXPECT_TRUE(x >= left && x <= right && y >= top && y <= bottom) << what << " draws " << x << "," << y;
      // Each side needs just one pixel on it somewhere, so the flags gather over the whole
      // picture. The failure text prints them in the order left, top, right, bottom.
      l |= x == left, r |= x == right, t |= y == top, b |= y == bottom;
    }
  EXPECT_TRUE(l && t && r && b) << what << " does not reach its box: " << l << t << r << b;
}

TEST(ShapeTools, RectanglesAndEllipsesOfEveryPenWidthStayInsideTheirBox) {
  for (int width = 1; width <= 5; ++width) {
    for (bool ellipse : {false, true}) {
      WorkingPhase phase;
      // The box from (2, 2) to (16, 14) leaves two free pixels on every side of a 19 x 17 phase. A
      // shape that draws past its box thus shows up in the rows instead of being clipped at the
      // edge.
      SetPhase(phase, Blank(19, 17));
      if (ellipse) DrawEllipseShape(phase, 2, 2, 16, 14, width, Slot('#'), Slot('r'), false, nullptr);
      else DrawRectangleShape(phase, 2, 2, 16, 14, width, Slot('#'), Slot('r'), false, nullptr);
      const std::string what = std::string(ellipse ? "ellipse" : "rectangle") + " of pen " + std::to_string(width);
      ExpectInsideAndTouching(Rows(phase), 2, 2, 16, 14, what);
      // Row 8, column 9 is the centre of the box. Even pen 5 leaves an inside of 5 x 3 pixels in
      // the rectangle, so the centre has to keep its white.
      EXPECT_EQ(Rows(phase)[8][9], '.') << what << " is not hollow";
    }
  }
  WorkingPhase phase;
  SetPhase(phase, Blank(9, 9));
  // The box is 7 pixels wide and the outline takes 2 on each side, which leaves 3 x 3 pixels for
  // the transparent fill.
  DrawRectangleShape(phase, 1, 1, 7, 7, 2, Slot('#'), Slot('o'), true, nullptr);
  EXPECT_EQ(Rows(phase), (Grid{".........", ".#######.", ".#######.", ".##ooo##.", ".##ooo##.", ".##ooo##.",
                               ".#######.", ".#######.", "........."}));
}

TEST(ShapeTools, AnEllipseSmallerThanTwoPensIsFilledWithTheOutlineColour) {
  WorkingPhase phase;
  SetPhase(phase, Blank(8, 8));
  // Two pens of 3 need 6 pixels and the box has 5, so no inside is left. The fill colour must not
  // appear although filling is asked for.
  DrawEllipseShape(phase, 1, 1, 5, 5, 3, Slot('#'), Slot('r'), true, nullptr);
  const Grid rows = Rows(phase);
  ExpectInsideAndTouching(rows, 1, 1, 5, 5, "small ellipse");
  for (const std::string& row : rows) EXPECT_EQ(row.find('r'), std::string::npos);
  EXPECT_EQ(rows[3][3], '#');
  // A flat box is a line through it, its end pixel included.
  SetPhase(phase, Blank(8, 3));
  // The box is one row high, and the line stays one row thick although the pen is 4 wide.
  DrawEllipseShape(phase, 1, 1, 6, 1, 4, Slot('#'), Slot('r'), true, nullptr);
  EXPECT_EQ(Rows(phase), (Grid{"........", ".######.", "........"}));
}

TEST(PickTool, TakesColourAndTransparencyIntoTheSlot) {
  ColourModel colours;
  colours.Reset();
  WorkingPhase phase;
  SetPhase(phase, {"#r", "ox"});
  ColorSlot slot;
  PickColour(phase, 0, 0, slot, colours);
  EXPECT_EQ(slot.index, 0);
  EXPECT_FALSE(slot.transparent);
  PickColour(phase, 0, 1, slot, colours);
  // Transparent pixels give negative indices instead of palette places, -1 for 'o' and -2 for 'x'.
  EXPECT_EQ(slot.index, -1);
  EXPECT_TRUE(slot.transparent);
  PickColour(phase, 1, 1, slot, colours);
  EXPECT_EQ(slot.index, -2);
  PickColour(phase, 1, 0, slot, colours);
  EXPECT_EQ(slot.index, 12);  // bright red is a base colour
  EXPECT_EQ(colours.palette.count, 16);
  // This writes a colour the palette lacks into pixel (1, 0). Picking it appends an entry at index
  // 16, right after the sixteen at 0 to 15, whereas the bright red before was found and added
  // nothing.
  phase.colour->ColourRow(0)[1] = 0xFF123456;
  PickColour(phase, 1, 0, slot, colours);
  EXPECT_EQ(slot.index, 16);
  EXPECT_EQ(colours.palette.count, 17);
}

TEST(FloatingSelectionTool, LiftsMovesAndCommits) {
  WorkingPhase phase;
  SetPhase(phase, {"rb..", "#r..", "....", "...."});
  FloatingSelection sel;
  // The corners may come in any order and both belong to the selection, so 1 and 0 give a width of
  // 2.
  sel.Select(phase, 1, 1, 0, 0);
  EXPECT_EQ(sel.Width(), 2);
  // Lifting fills the area with the given background at once. From here until Drop the phase lacks
  // the lifted pixels, and the complete picture is had only through SourceColour and SourceMask.
  sel.Lift(phase, false, Slot('.'), false);
  EXPECT_EQ(Rows(phase), (Grid{"....", "....", "....", "...."}));
  EXPECT_EQ(Rows(sel.SourceColour(phase), sel.SourceMask(phase)), (Grid{"rb..", "#r..", "....", "...."}));
  // The selection now covers columns 2 to 3 and rows 1 to 2, so the damage has to end at 4 and 3,
  // one past each.
  const Damage d = sel.MoveBy(phase, 2, 1, false);
  EXPECT_EQ(d.right, 4);
  EXPECT_EQ(d.bottom, 3);
  EXPECT_EQ(Rows(sel.SourceColour(phase), sel.SourceMask(phase)), (Grid{"....", "..rb", "..#r", "...."}));
  sel.Drop(phase);
  EXPECT_TRUE(sel.Empty());
  EXPECT_EQ(Rows(phase), (Grid{"....", "..rb", "..#r", "...."}));
  // Neither the lifted pixels nor the background were transparent, so the moves must not leave a
  // mask behind.
  EXPECT_FALSE(phase.HasMask());
}

TEST(FloatingSelectionTool, CopyDragKeepsTheAreaAndTransparentPixelsFollowTheSetting) {
  for (bool keep : {false, true}) {
    WorkingPhase phase;
    SetPhase(phase, {"ro..", "....", "bbbb"});
    FloatingSelection sel;
    sel.Select(phase, 0, 0, 1, 0);
    sel.Lift(phase, true, Slot('.'), keep);  // Ctrl: the area stays
    sel.MoveBy(phase, 2, 2, keep);
    sel.Drop(phase);
    // The transparent pixel lands on a blue one. With the setting on, the blue shows through and
    // stays; with it off, the transparent pixel replaces the blue.
    EXPECT_EQ(Rows(phase), (Grid{"ro..", "....", keep ? "bbrb" : "bbro"})) << "keep transparent " << keep;
  }
}

TEST(FloatingSelectionTool, DeleteAndPasteAndTransforms) {
  WorkingPhase phase;
  SetPhase(phase, {"rr..", "#r..", "...."});
  FloatingSelection sel;
  sel.Select(phase, 0, 0, 1, 1);
  sel.Delete(phase, Slot('o'));
  EXPECT_EQ(Rows(phase), (Grid{"oo..", "oo..", "...."}));
  std::unique_ptr<Bitmap> colour, mask;
  WorkingPhase source;
  SetPhase(source, {"rb#"});
  // The clone is handed over to the selection, and a null mask means that all its pixels are
  // opaque.
  sel.Float(phase, source.colour->Clone(), nullptr, 1, 1, false);
  // The turn brings the left end to the top, and the upper left corner stays at (1, 1). The
  // picture then covers rows 1 to 3 of a phase with three rows, so on Drop the black pixel falls
  // outside and is lost.
  sel.Transform(phase, Slot('.'), false, [](Picture p) { Rotate90(p, false); });
  EXPECT_EQ(sel.Width(), 1);
  EXPECT_EQ(sel.Height(), 3);
  sel.CopyPixels(phase, &colour, &mask);
  EXPECT_EQ(Rows(colour.get(), mask.get()), (Grid{"r", "b", "#"}));
  sel.Drop(phase);
  EXPECT_EQ(Rows(phase), (Grid{"oo..", "or..", ".b.."}));
}

// Undo after each tool gives back the phase exactly, mask and all.
TEST(ToolUndo, RestoresThePhaseExactlyAfterEveryTool) {
  const std::vector<std::function<void(WorkingPhase&)>> tools = {
      [](WorkingPhase& p) { PenStamp(p, 2, 2, 5, Slot('o'), false, nullptr); },
      [](WorkingPhase& p) { PenLine(p, 0, 0, 5, 4, 3, Slot('r'), false, nullptr); },
      [](WorkingPhase& p) { FloodFill(p, 0, 0, Slot('x'), Slot('#'), true, true, nullptr); },
      [](WorkingPhase& p) { DrawRectangleShape(p, 0, 0, 5, 4, 2, Slot('#'), Slot('o'), true, nullptr); },
      [](WorkingPhase& p) { DrawEllipseShape(p, 0, 0, 5, 4, 1, Slot('o'), Slot('r'), true, nullptr); },
      [](WorkingPhase& p) {
        FloatingSelection s;
        s.Select(p, 0, 0, 2, 2);
        s.Lift(p, false, Slot('o'), false);
        s.MoveBy(p, 3, 2, false);
        s.Drop(p);
      },
  };
  for (size_t i = 0; i < tools.size(); ++i) {
    // A new session for each tool keeps one tool's undo picture from reaching the next.
    PaintSession session;
    ImageDocument& doc = session.document;
    SetPhase(doc.work, {"..#..r", ".#.#..", "#...#.", ".#.#..", "..#..b"});
    const Grid before = Rows(doc.work);
    // The undo picture must be taken before the tool draws, since SwapUndo can only bring back
    // what was saved here.
    doc.SaveUndo();
    tools[i](doc.work);
    // Without this check a tool that drew nothing would pass the undo comparison below.
    EXPECT_NE(Rows(doc.work), before) << "tool " << i;
    doc.SwapUndo();
    EXPECT_EQ(Rows(doc.work), before) << "tool " << i;
    EXPECT_FALSE(doc.work.HasMask()) << "tool " << i;
  }
}

TEST(ToolTexts, SizeAndPositionTexts) {
  // An empty shape has no text. The width is padded to three places, so 5 gets two blanks in front
  // and 99 gets one.
  EXPECT_EQ(ShapeSizeText(0, 0).bytes(), "");
  EXPECT_EQ(ShapeSizeText(5, 12).bytes(), "  5 x 12");
  EXPECT_EQ(ShapeSizeText(99, 3).bytes(), " 99x3");
  // Pixels are counted from 0 in the code and from 1 in the text, so 254 is shown as 255.
  EXPECT_EQ(PositionText(0, 0).bytes(), " x   1, y 1");
  EXPECT_EQ(PositionText(254, 9).bytes(), " x 255, y 10");
}

}  // namespace
}  // namespace tav::paint
