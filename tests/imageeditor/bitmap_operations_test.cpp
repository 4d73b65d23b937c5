// The picture operations, pixel for pixel: rotations, shear, mirrors, stretching with the
// mask repair, resizing and cropping, colour replacement and the button frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/tools/bitmap_operations.h"
#include "paint_pixels.h"

namespace tav::paint {
namespace {

using test_support::Rows;
using test_support::SetPhase;
using test_support::Slot;
using Grid = std::vector<std::string>;

// Takes the phase by reference, so the operations work on the phase's own bitmaps and the tests
// can read the result back through Rows(phase), even after the size has changed.
Picture Of(WorkingPhase& p) { return Picture{p.colour, p.mask}; }

// The start picture is 3 x 2 with no symmetry, so each of the four operations gives a different
// table. Turning left brings the right column up as the top row, "#x"; turning right makes the
// left column, read from below, the top row, "or". The letters o and x are transparent pixels, so
// the mask has to move along with the colours.
TEST(BitmapOperations, RotateAndMirrorAsTables) {
  const Grid start = {"rb#", "o.x"};
  struct Case {
    const char* name;
    void (*operation)(Picture);
    Grid rows;
  };
  const std::vector<Case> cases = {
      {"left", [](Picture p) { Rotate90(p, true); }, {"#x", "b.", "ro"}},
      {"right", [](Picture p) { Rotate90(p, false); }, {"or", ".b", "x#"}},
      {"mirror left-right", [](Picture p) { MirrorLeftRight(p); }, {"#br", "x.o"}},
      {"mirror top-bottom", [](Picture p) { MirrorTopBottom(p); }, {"o.x", "rb#"}},
  };
  for (const Case& c : cases) {
    WorkingPhase phase;
    SetPhase(phase, start);
    c.operation(Of(phase));
    EXPECT_EQ(Rows(phase), c.rows) << c.name;
  }
}

// The hot spot is worked out on a phase 10 wide and 20 high. Turning left takes (3, 7) to (7, 10 -
// 1 - 3) = (7, 6), and turning right takes it back. The mirrors then give x = 10 - 1 - 3 = 6 and y
// = 20 - 1 - 7 = 12.
TEST(BitmapOperations, RotatingAPhaseLeftAndRightRestoresItAndItsHotSpot) {
  PaintSession session;
  ImageDocument& doc = session.document;
  Grid rows;
  // Each row is filled with one of the six pixel kinds in turn and starts with a '#', so a picture
  // that came back mirrored or upside down would not equal the rows it began with.
  for (int y = 0; y < 20; ++y) rows.push_back(std::string(10, "rb#.ox"[y % 6]).replace(0, 1, "#"));
  SetPhase(doc.work, rows);
  doc.work.hotX = 3;
  doc.work.hotY = 7;
  RotatePhase90(doc, true);
  EXPECT_EQ(doc.work.width, 20);
  EXPECT_EQ(doc.work.height, 10);
  EXPECT_EQ(doc.work.hotX, 7);
  EXPECT_EQ(doc.work.hotY, 6);
  RotatePhase90(doc, false);
  EXPECT_EQ(Rows(doc.work), rows);
  EXPECT_EQ(doc.work.hotX, 3);
  EXPECT_EQ(doc.work.hotY, 7);
  // Mirroring moves the hot spot with the pixels.
  MirrorPhaseLeftRight(doc);
  EXPECT_EQ(doc.work.hotX, 6);
  MirrorPhaseTopBottom(doc);
  EXPECT_EQ(doc.work.hotY, 12);
  EXPECT_TRUE(doc.UndoEnabled());
}

// The picture is 4 x 3, so its diagonal is 5, and the rotation leaves it on a canvas of that width
// filled with '.'. The start holds no '.' of its own; one on its edge could be taken for
// background and cropped away with the canvas.
TEST(BitmapOperations, RotatingByZeroAndCroppingGivesThePictureBack) {
  WorkingPhase phase;
  const Grid start = {"rbr#", "#rrb", "bb#r"};
  SetPhase(phase, start);
  EXPECT_EQ(RotateByAngle(Of(phase), 0, Slot('.')), 5);  // trunc(5 + 0.99)
  EXPECT_EQ(phase.colour->width(), 5);
  ContentRect r;
  ASSERT_TRUE(FindContentRect(Of(phase), Slot('.'), &r));
  ResizePicture(Of(phase), r.left, r.top, r.right, r.bottom, Slot('.'));
  EXPECT_EQ(Rows(phase), start);
}

// The single red pixel shows the direction: it goes from the top left to the top right. The crop
// removes the canvas that the rotation adds around the picture.
TEST(BitmapOperations, RotatingByNinetyDegreesTurnsClockwise) {
  WorkingPhase phase;
  SetPhase(phase, {"r#", "##"});
  RotateByAngle(Of(phase), 90, Slot('.'));
  ContentRect r;
  FindContentRect(Of(phase), Slot('.'), &r);
  ResizePicture(Of(phase), r.left, r.top, r.right, r.bottom, Slot('.'));
  EXPECT_EQ(Rows(phase), (Grid{"#r", "##"}));
}

// At 45 degrees the 2 x 3 picture grows by its height to 5 columns, and the rows move right by 2,
// 1 and 0. At 315 they lean the other way, by 1, 2 and 3. The angle 100 gives the same rows as 45,
// and 200 the same as 315, which shows the limits on both sides.
TEST(BitmapOperations, ShearLimitsItsAngleAndLeavesZeroAlone) {
  struct Case {
    double angle;
    Grid rows;
  };
  const std::vector<Case> cases = {
      {0, {"rb", "b#", "#r"}},
      {45, {"..rb.", ".b#..", "#r..."}},
      {100, {"..rb.", ".b#..", "#r..."}},
      {315, {".rb..", "..b#.", "...#r"}},
      {200, {".rb..", "..b#.", "...#r"}},
  };
  for (const Case& c : cases) {
    WorkingPhase phase;
    SetPhase(phase, {"rb", "b#", "#r"});
    const int width = ShearByAngle(Of(phase), c.angle, Slot('.'));
    EXPECT_EQ(Rows(phase), c.rows) << c.angle;
    EXPECT_EQ(width, static_cast<int>(c.rows[0].size())) << c.angle;
  }
}

TEST(BitmapOperations, StretchKeepsTransparencyOnlyOnBlackAndWhite) {
  WorkingPhase phase;
  SetPhase(phase, {"ox", "r."});
  // A red pixel under a set mask bit cannot stay transparent.
  SetMaskBitAt(*phase.mask, 0, 1, true);
  // Each pixel becomes a 2 x 2 block. The blocks of o and x keep their mask bits, while the red
  // block comes out opaque.
  Stretch(Of(phase), 4, 4);
  EXPECT_EQ(Rows(phase), (Grid{"ooxx", "ooxx", "rr..", "rr.."}));
}

TEST(BitmapOperations, GrowingWithATransparentBackgroundMakesOnlyTheNewAreaTransparent) {
  PaintSession session;
  ImageDocument& doc = session.document;
  SetPhase(doc.work, {"r#", "b."});
  session.colours.SelectColor(session.colours.right, -1);
  // Right and bottom are inclusive: 0..3 by 0..2 makes the 2 x 2 phase 4 x 3. The added area takes
  // the right colour, here cell -1, the transparent one.
  ResizePhase(doc, 0, 0, 3, 2);
  EXPECT_EQ(Rows(doc.work), (Grid{"r#oo", "b.oo", "oooo"}));
  // Cropping to content against that background takes it back off.
  EXPECT_TRUE(CropToContent(doc));
  EXPECT_EQ(Rows(doc.work), (Grid{"r#", "b."}));
  session.colours.SelectColor(session.colours.right, 15);
  // A left edge of -1 adds a column in front, so the hot spot moves from 0 to 1 to stay on its
  // pixel. The new area is opaque this time, and the phase ends without a mask.
  ResizePhase(doc, -1, 0, 1, 1);
  EXPECT_EQ(Rows(doc.work), (Grid{".r#", ".b."}));
  EXPECT_FALSE(doc.work.HasMask());
  EXPECT_EQ(doc.work.hotX, 1);
}

// The rectangle's edges are inclusive: a lone pixel at (1, 1) gives 1, 1, 1, 1. The result is
// false when the picture holds nothing but background.
TEST(BitmapOperations, FindContentRectCases) {
  WorkingPhase phase;
  ContentRect r;
  SetPhase(phase, {"...", "..."});
  EXPECT_FALSE(FindContentRect(Of(phase), Slot('.'), &r));
  // Without a mask nothing is a transparent background.
  SetPhase(phase, {"...", ".r."});
  EXPECT_FALSE(FindContentRect(Of(phase), Slot('o'), &r));
  ASSERT_TRUE(FindContentRect(Of(phase), Slot('.'), &r));
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{1, 1, 1, 1}));
  // A picture wider than 255 with content at its edges is cut to 255 columns.
  SetPhase(phase, {std::string(300, 'r')});
  ASSERT_TRUE(FindContentRect(Of(phase), Slot('.'), &r));
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 0, 254, 0}));
}

// A pixel matches when both its colour and its transparency do, so replacing 'o' leaves '.' alone.
// The third case starts without transparent pixels and has to gain a mask for its new ones.
TEST(BitmapOperations, ReplaceColourMatchesColourAndTransparency) {
  struct Case {
    char from, to;
    Grid start, rows;
  };
  const std::vector<Case> cases = {
      {'r', 'b', {"rr#", "or."}, {"bb#", "ob."}},
      {'o', 'r', {"rr#", "or."}, {"rr#", "rr."}},
      {'.', 'o', {"r.#", "r.."}, {"ro#", "roo"}},
      {'o', 'r', {"r.#", "r.."}, {"r.#", "r.."}},  // no mask: nothing is transparent
  };
  for (const Case& c : cases) {
    WorkingPhase phase;
    SetPhase(phase, c.start);
    ReplaceColour(Of(phase), Slot(c.from), Slot(c.to));
    EXPECT_EQ(Rows(phase), c.rows) << c.from << " to " << c.to;
  }
}

// The first colour draws the top and left of each ring, the second the bottom and right. The top
// right corner goes to the first, the bottom left to the second. Two rings on 5 x 5 leave one
// pixel in the middle.
TEST(BitmapOperations, ButtonFrameRings) {
  WorkingPhase phase;
  SetPhase(phase, {"rrrrr", "rrrrr", "rrrrr", "rrrrr", "rrrrr"});
  DrawButtonFrameLines(Of(phase), Slot('.'), Slot('#'), 2);
  EXPECT_EQ(Rows(phase), (Grid{".....", "....#", "..r##", ".####", "#####"}));
  PaintSession session;
  ImageDocument& doc = session.document;
  SetPhase(doc.work, {"rrr", "rrr", "rrr"});
  ButtonFramePhase(doc, Slot('o'), Slot('#'), 1);
  EXPECT_EQ(Rows(doc.work), (Grid{"ooo", "or#", "###"}));
  // The frame on the document's phase can be undone without a separate call to save the old
  // picture first.
  doc.SwapUndo();
  EXPECT_EQ(Rows(doc.work), (Grid{"rrr", "rrr", "rrr"}));
}

// A flag of 1 means that no pixel has used the entry yet. The pixel (198, 101, 52) is not in the
// palette, but it lies 2, 1 and 2 away from entry 17, so that flag is cleared and the remaining
// count drops from 3 to 2.
TEST(BitmapOperations, MarksThePaletteEntriesThatPixelsUse) {
  ColourModel colours;
  colours.Reset();
  LogicalPalette& palette = colours.palette;
  palette.count = 19;
  palette.entries[16] = {10, 20, 30, 0};
  palette.entries[17] = {200, 100, 50, 0};
  palette.entries[18] = {1, 2, 250, 0};
  WorkingPhase phase;
  SetPhase(phase, {"r#", ".."});
  phase.colour->SetPixel(1, 1, Rgb(198, 101, 52));  // nearest to entry 17
  uint8_t flags[256] = {};
  flags[16] = flags[17] = flags[18] = 1;
  int remaining = 3;
  MarkUsedPaletteEntries(palette, *phase.colour, flags, &remaining);
  EXPECT_EQ(remaining, 2);
  EXPECT_EQ(flags[17], 0);
  EXPECT_EQ(flags[16] + flags[18], 2);
}

}  // namespace
}  // namespace tav::paint
