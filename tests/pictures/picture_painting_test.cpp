// The image operations that paint: recolouring, frames, shapes, lines, fills and
// putting pictures on pictures, each on small pictures with their expected pixels.

#include "graphics/pictures/picture_painting.h"

#include <gtest/gtest.h>

#include "picture_text.h"

namespace tav {
namespace {

using namespace picture_test;

// Small pictures are written as text, handed as views to a painting operation with the colours and
// pen that With packs, and the result is turned back into text, so that one string shows colour
// and transparency together. The result goes to `out` and the input stays as it was, so several
// calls in a test start from the same picture. Where an operation finds nothing to do, the tests
// expect kUnchanged.
const PictureMakers kMakers;

// Left is the colour that draws and fills, right the background; replacing turns left into right.
// Other settings, such as fillDiagonally, keep their defaults unless a test sets them afterwards.
PaintSettings With(PaintColour left, PaintColour right, int pen = 1, bool transparently = true) {
  PaintSettings s;
  s.left = left;
  s.right = right;
  s.penWidth = pen;
  s.putTransparently = transparently;
  return s;
}

TEST(PicturePainting, ReplacingAColourTakesItsTransparencyIntoAccount) {
  struct Case {
    const char* picture;
    PaintColour left, right;
    const char* expected;
  };
  // Colour and transparency must both match: the last case turns the opaque black pixel green and
  // leaves the transparent black ones beside it. In the second case a picture without a mask has
  // to gain one.
  const Case cases[] = {
      {"r#r|.r.", Opaque('r'), Opaque('g'), "g#g|.g."},
      {"r#r|.r.", Opaque('r'), Clear('#'), "o#o|.o."},
      {"oro", Clear('#'), Opaque('g'), "grg"},
      {"o#o", Opaque('#'), Opaque('g'), "ogo"},
  };
  for (const Case& c : cases) {
    Picture p = Pic(c.picture), out;
    ASSERT_EQ(ReplaceColour(p.View(), With(c.left, c.right), kMakers, &out), PictureOutcome::kChanged) << c.picture;
    EXPECT_EQ(Text(out), c.expected) << c.picture;
  }
  Picture p = Pic("r");
  Picture out;
  EXPECT_EQ(ReplaceColour(p.View(), With(Opaque('r'), Opaque('r')), kMakers, &out), PictureOutcome::kUnchanged);
}

TEST(PicturePainting, ButtonFramesAreNestedLinesThatEndBeforeTheirLastPixel) {
  Picture p = Pic("####|####|####"), out;
  ASSERT_TRUE(DrawButtonFrame(p.View(), 1, Rgb(255, 255, 255), Rgb(0x80, 0x80, 0x80), kMakers, &out));
  EXPECT_EQ(Text(out), "....|.##d|dddd");
  Picture wide = Pic("######|######|######|######|######");
  // The second ring runs from (1, 1) to (4, 3), which leaves two black pixels in the middle row.
  ASSERT_TRUE(DrawButtonFrame(wide.View(), 2, Rgb(255, 255, 255), Rgb(0x80, 0x80, 0x80), kMakers, &out));
  EXPECT_EQ(Text(out), "......|.....d|..##dd|.ddddd|dddddd");
  // The frame is opaque in a mask.
  Picture masked = Pic("ooo|ooo|ooo");
  ASSERT_TRUE(DrawButtonFrame(masked.View(), 1, Rgb(255, 255, 255), Rgb(0x80, 0x80, 0x80), kMakers, &out));
  EXPECT_EQ(Text(out), "...|.od|ddd");
}

TEST(PicturePainting, RectanglesDrawTheirOutlineInsideAndFillWithTheBackground) {
  struct Case {
    int x, y, w, h, pen;
    PaintColour right;
    bool transparently;
    const char* expected;
  };
  // The pen grows inwards: 2 pixels from the top and 2 from the bottom use up the 4 rows, so the
  // second case has no room for a background. With negative sides, 3 columns ending at x = 3 are
  // columns 1 to 3.
  const Case cases[] = {
      {0, 0, 5, 4, 1, Opaque('g'), true, "rrrrr|rgggr|rgggr|rrrrr"},
      {0, 0, 5, 4, 2, Opaque('g'), true, "rrrrr|rrrrr|rrrrr|rrrrr"},
      {1, 0, 3, 3, 1, Opaque('g'), true, "#rrr#|#rgr#|#rrr#|#####"},
      // A negative side takes the pixels that end at the point.
      {3, 2, -3, -3, 1, Opaque('g'), true, "#rrr#|#rgr#|#rrr#|#####"},
      // A black or transparent background is not filled while putting transparently.
      {0, 0, 5, 4, 1, Opaque('#'), true, "rrrrr|r###r|r###r|rrrrr"},
      {0, 0, 5, 4, 1, Clear('.'), false, "rrrrr|rOOOr|rOOOr|rrrrr"},
  };
  for (const Case& c : cases) {
    Picture p = Pic("#####|#####|#####|#####"), out;
    ASSERT_EQ(DrawShape(p.View(), c.x, c.y, c.w, c.h, false, With(Opaque('r'), c.right, c.pen, c.transparently),
                        kMakers, &out),
              PictureOutcome::kChanged)
        << c.expected;
    EXPECT_EQ(Text(out), c.expected);
  }
  Picture p = Pic("##|##"), out;
  EXPECT_EQ(DrawShape(p.View(), 5, 5, 3, 3, false, With(Opaque('r'), Opaque('g')), kMakers, &out),
            PictureOutcome::kUnchanged);
  EXPECT_EQ(DrawShape(p.View(), 0, 0, 0, 0, false, With(Opaque('r'), Opaque('g')), kMakers, &out),
            PictureOutcome::kUnchanged);
  // A transparent outline gives a picture without a mask an opaque one first.
  ASSERT_EQ(DrawShape(p.View(), 0, 0, 2, 1, false, With(Clear('#'), Opaque('g')), kMakers, &out),
            PictureOutcome::kChanged);
  // One row high, the shape is all outline, so the green background shows nowhere.
  EXPECT_EQ(Text(out), "oo|##");
}

TEST(PicturePainting, EllipsesOfOnePixelAreLinesAndSmallOnesAreFilledWithThePen) {
  Picture p = Pic("#####|#####|#####|#####|#####"), out;
  ASSERT_EQ(DrawShape(p.View(), 0, 1, 5, 1, true, With(Opaque('r'), Opaque('g')), kMakers, &out),
            PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "#####|rrrrr|#####|#####|#####");
  ASSERT_EQ(DrawShape(p.View(), 0, 0, 5, 5, true, With(Opaque('r'), Opaque('g'), 3), kMakers, &out),
            PictureOutcome::kChanged);
  // Two pen widths of 3 exceed the 5 pixels across, so no inside is left. A row of text takes 6
  // characters with its separator, which puts row 2, column 2 at 2 * 6 + 2.
  const std::string filled = Text(out);
  EXPECT_EQ(filled[0], '#');        // the corners stay
  EXPECT_EQ(filled[2 * 6 + 2], 'r');  // the middle takes the pen's colour, not the background
  ASSERT_EQ(DrawShape(p.View(), 0, 0, 5, 5, true, With(Opaque('r'), Opaque('g')), kMakers, &out),
            PictureOutcome::kChanged);
  EXPECT_EQ(Text(out)[2 * 6 + 2], 'g');
}

TEST(PicturePainting, LinesIncludeBothEnds) {
  Picture p = Pic("....|....|....|...."), out;
  ASSERT_TRUE(DrawPictureLine(p.View(), 0, 0, 3, 0, With(Opaque('r'), Opaque('g')), kMakers, &out));
  EXPECT_EQ(Text(out), "rrrr|....|....|....");
  // The last two numbers are an offset, not an end point: -3 from (3, 3) ends at (0, 0), and both
  // ends are painted, 4 pixels in all.
  ASSERT_TRUE(DrawPictureLine(p.View(), 3, 3, -3, -3, With(Clear('.'), Opaque('g')), kMakers, &out));
  EXPECT_EQ(Text(out), "O...|.O..|..O.|...O");
}

TEST(PicturePainting, FloodFillsFollowTheirNeighbours) {
  Picture p = Pic("..#|.##|#..");
  PaintSettings s = With(Opaque('r'), Opaque('g'));
  Picture out;
  // The three white pixels at the start are joined by their sides; the two at the bottom touch
  // them only across the corner between (0, 1) and (1, 2).
  ASSERT_EQ(FloodFillPicture(p.View(), 0, 0, s, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "rr#|r##|#..");
  s.fillDiagonally = true;
  ASSERT_EQ(FloodFillPicture(p.View(), 0, 0, s, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "rr#|r##|#rr");
  EXPECT_EQ(FloodFillPicture(p.View(), 5, 0, s, kMakers, &out), PictureOutcome::kUnchanged);
  Picture red = Pic("rr");
  EXPECT_EQ(FloodFillPicture(red.View(), 0, 0, s, kMakers, &out), PictureOutcome::kUnchanged);
  // Where there is a mask, transparency separates areas of one colour.
  Picture masked = Pic("#o#");
  // The transparent neighbour is black too, so a fill that compared colours alone would give
  // "ooo".
  ASSERT_EQ(FloodFillPicture(masked.View(), 0, 0, With(Clear('#'), Opaque('g')), kMakers, &out),
            PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "oo#");
}

TEST(PicturePainting, ALargeFillFillsEveryPixelItFinds) {
  // The largest picture an image holds is filled whole.
  Picture square;
  square.width = square.height = 255;
  square.colour = Bitmap::MakeColour(255, 255);
  Picture out;
  ASSERT_EQ(FloodFillPicture(square.View(), 100, 100, With(Opaque('r'), Opaque('g')), kMakers, &out),
            PictureOutcome::kChanged);
  // These steps sample 15 rows and 20 columns; the assertion ends the test at the first miss.
  for (int y = 0; y < 255; y += 17)
    for (int x = 0; x < 255; x += 13) ASSERT_EQ(out.colour->Pixel(x, y), Rgb(255, 0, 0));
}

TEST(PicturePainting, PuttingLaysHotSpotOnHotSpot) {
  Picture lower = Pic("...|...|...", false, 1, 1);
  Picture upper = Pic("ro", false, 0, 0);
  Picture out;
  PaintSettings s = With(Opaque('#'), Clear('#'));
  // The red pixel lands on (1, 1) and the transparent one on (2, 1), where black under the mask
  // leaves the white as it was.
  ASSERT_EQ(PutPicture(lower.View(), upper.View(), s, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "...|.r.|...");
  EXPECT_EQ(out.hotX, 1);
  // Not transparently, the upper mask goes into the lower picture's (made opaque first).
  s.putTransparently = false;
  ASSERT_EQ(PutPicture(lower.View(), upper.View(), s, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "...|.ro|...");
  // A pixel that is not black under the upper mask inverts what lies under it.
  s.putTransparently = true;
  Picture inverting = Pic("O", false, 0, 0);
  ASSERT_EQ(PutPicture(Pic("r", false, 0, 0).View(), inverting.View(), s, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(out.colour->Pixel(0, 0), Rgb(0, 255, 255));
  // This pixel would land at 1 - 5 = -4 both ways, and plain putting does not grow the canvas.
  Picture far = Pic("r", false, 5, 5);
  EXPECT_EQ(PutPicture(lower.View(), far.View(), s, kMakers, &out), PictureOutcome::kUnchanged);
}

TEST(PicturePainting, PuttingEnlargingGrowsTheCanvasToHoldBoth) {
  Picture lower = Pic("rg", false, 0, 0);
  Picture upper = Pic("b", false, 1, 0);
  Picture out;
  // The blue pixel belongs at column 0 - 1 = -1, so the canvas grows to the left and the hot spot
  // moves along.
  ASSERT_TRUE(PutPictureEnlarging(lower.View(), upper.View(), With(Opaque('#'), Clear('#')), kMakers, &out));
  EXPECT_EQ(Text(out), "brg");
  EXPECT_EQ(out.hotX, 1);
  // A hot spot of -2 puts the pixel on row 2; what neither picture covers takes the right colour.
  ASSERT_TRUE(PutPictureEnlarging(lower.View(), Pic("b", false, 0, -2).View(), With(Opaque('#'), Opaque('.')),
                                  kMakers, &out));
  EXPECT_EQ(Text(out), "rg|..|b.");
  EXPECT_EQ(out.mask, nullptr);
}

TEST(PicturePainting, ColourAtAPoint) {
  Picture p = Pic("rO");
  // Both start as the opposite of what is expected, so the call has to write them.
  ColorRef rgb = 0;
  bool transparent = false;
  ASSERT_TRUE(PictureColourAt(p.View(), 1, 0, &rgb, &transparent));
  EXPECT_EQ(rgb, Rgb(255, 255, 255));
  EXPECT_TRUE(transparent);
  EXPECT_FALSE(PictureColourAt(p.View(), 2, 0, &rgb, &transparent));
}

}  // namespace
}  // namespace tav
