// The image operations that move pixels, and the cropping and trimming they end in:
// small pictures with their expected pixels, sizes and hot spots.

#include "graphics/pictures/picture_transforms.h"

#include <gtest/gtest.h>

#include "picture_text.h"

namespace tav {
namespace {

using namespace picture_test;

// Pictures written as text are mirrored, turned, sheared, scaled, cropped and trimmed, and the
// results are compared as text along with their sizes and hot spots. The input is passed as a view
// and stays as it was, so calls in one test do not build on each other. Pixels that a larger
// canvas uncovers take the background colour given to the call, and trimming removes edges of that
// same colour and transparency.
const PictureMakers kMakers;
const PaintColour kTransparentBlack = Clear('#');

TEST(PictureTransforms, MirrorsMoveTheHotSpotWithThePicture) {
  Picture p = Pic("rg.|#bo", false, 0, 0);
  Picture out;
  // The hot spot is mirrored within the size: 2 - 1 - 0 = 1 down here, and 3 - 1 - 0 = 2 across
  // below.
  ASSERT_TRUE(MirrorTopToBottom(p.View(), kMakers, &out));
  EXPECT_EQ(Text(out), "#bo|rg.");
  EXPECT_EQ(out.hotY, 1);
  ASSERT_TRUE(MirrorLeftToRight(p.View(), kMakers, &out));
  EXPECT_EQ(Text(out), ".gr|ob#");
  EXPECT_EQ(out.hotX, 2);
  EXPECT_TRUE(out.mask);
}

struct TurnCase {
  long double degrees;
  const char* expected;  // nullptr: unchanged
};

TEST(PictureTransforms, QuarterTurnsArePixelExactAndSmallAnglesChangeNothing) {
  // Turns go clockwise: at 90 degrees the left column, read upwards, becomes the top row. Angles
  // count modulo 360, so 450 and -270 equal 90, and one within 0.05 of a quarter turn is taken as
  // that turn.
  const TurnCase cases[] = {
      {90, "#r|.g|ob"},   {450, "#r|.g|ob"}, {-270, "#r|.g|ob"}, {90.05L, "#r|.g|ob"},
      {270, "bo|g.|r#"},  {180, "o.#|bgr"},  {360, nullptr},     {0.05L, nullptr},
      {359.95L, nullptr}, {-0.05L, nullptr},
  };
  for (const TurnCase& c : cases) {
    Picture p = Pic("rgb|#.o", false, 1, 2);
    Picture out;
    const PictureOutcome r = TurnPicture(p.View(), c.degrees, kTransparentBlack, kMakers, &out);
    if (!c.expected) {
      EXPECT_EQ(r, PictureOutcome::kUnchanged) << static_cast<double>(c.degrees);
      continue;
    }
    ASSERT_EQ(r, PictureOutcome::kChanged) << static_cast<double>(c.degrees);
    EXPECT_EQ(Text(out), c.expected) << static_cast<double>(c.degrees);
    // Unlike mirroring, a turn leaves the hot spot's numbers alone, even here where row 2 lies
    // below the two-row picture.
    EXPECT_EQ(out.hotX, 1);
    EXPECT_EQ(out.hotY, 2);
  }
}

TEST(PictureTransforms, ATurnBy30DegreesWorksOnASquareOfTheDiagonal) {
  // A picture of nothing but the background keeps the whole square: nothing to trim.
  Picture white, out;
  white.width = white.height = 100;
  white.colour = Bitmap::MakeColour(100, 100);
  white.colour->Fill(Rgb(255, 255, 255));
  ASSERT_EQ(TurnPicture(white.View(), 30, Opaque('.'), kMakers, &out), PictureOutcome::kChanged);
  // The diagonal is 100 * sqrt(2) = 141.4, rounded up.
  EXPECT_EQ(out.width, 142);
  EXPECT_EQ(out.height, 142);
  // A red one is trimmed to the box of the turned square: 100 (cos 30 + sin 30) = 136.6.
  white.colour->Fill(Rgb(255, 0, 0));
  ASSERT_EQ(TurnPicture(white.View(), 30, Opaque('.'), kMakers, &out), PictureOutcome::kChanged);
  EXPECT_NEAR(out.width, 137, 1);
  EXPECT_NEAR(out.height, 137, 1);
  // The turned square does not reach the corners of its box, so the background shows there.
  EXPECT_EQ(Text(PictureView{out.colour.get(), nullptr, 0, 0, 1, 1}), ".");
  EXPECT_EQ(out.mask, nullptr);
}

TEST(PictureTransforms, ShearsShiftRowsFromTheBottomAndClampTheirAngles) {
  Picture p = Pic("rg|b#|..");
  Picture at45, out;
  ASSERT_EQ(ShearPicture(p.View(), 45, kTransparentBlack, kMakers, &at45), PictureOutcome::kChanged);
  // The bottom row stays, and each row above it moves one pixel further right; 2 columns plus a
  // shift of 2 make 4.
  EXPECT_EQ(Text(at45), "oorg|ob#o|..oo");
  ASSERT_EQ(ShearPicture(p.View(), 60, kTransparentBlack, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), Text(at45));
  ASSERT_EQ(ShearPicture(p.View(), 315, kTransparentBlack, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "rgoo|ob#o|oo..");
  Picture at200;
  // 315 degrees is -45, and 200, or -160, is clamped to it. `out` must still hold the result for
  // 315 when the two are compared.
  ASSERT_EQ(ShearPicture(p.View(), 200, kTransparentBlack, kMakers, &at200), PictureOutcome::kChanged);
  EXPECT_EQ(Text(at200), Text(out));
  // The top row would move by 2 * tan(5) = 0.17 of a pixel, too little to show.
  EXPECT_EQ(ShearPicture(p.View(), 5, kTransparentBlack, kMakers, &out), PictureOutcome::kUnchanged);
}

TEST(PictureTransforms, ScalingRepeatsOrDropsPixelsAndKeepsOnlyBlackOrWhiteUnderTheMask) {
  Picture p = Pic("rb", false, 1, 0), out;
  ASSERT_EQ(ScalePicture(p.View(), 4, 2, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "rrbb|rrbb");
  EXPECT_EQ(out.hotX, 2);
  EXPECT_EQ(ScalePicture(p.View(), 2, 1, kMakers, &out), PictureOutcome::kUnchanged);
  EXPECT_EQ(ScalePicture(p.View(), 0, 3, kMakers, &out), PictureOutcome::kEmpty);
  ASSERT_EQ(ScalePicture(p.View(), 300, 1, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(out.width, 255);
  Picture masked = Pic("Ro|oO"), big;
  ASSERT_EQ(ScalePicture(masked.View(), 4, 4, kMakers, &big), PictureOutcome::kChanged);
  // Transparency survives over black and white, but the transparent red pixel comes out as opaque
  // red.
  EXPECT_EQ(Text(big), "rroo|rroo|ooOO|ooOO");
  int w = 0, h = 0;
  ScaledSize(Pic("....|....").View(), -0.625L, &w, &h);  // 2.5 and 1.25
  // The factor's sign does not affect the size, and 2.5 becomes 2, not 3.
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
}

TEST(PictureTransforms, CroppingFillsWhatLiesOutsideWithTheBackground) {
  // The five columns that end at column 0: four of them lie outside the picture.
  Picture p = Pic("r..|g..|b..", false, 1, 1), out;
  ASSERT_TRUE(CropPicture(p.View(), -4, 0, 0, 2, kTransparentBlack, kMakers, &out));
  EXPECT_EQ(Text(out), "oooor|oooog|oooob");
  // The numbers are the first and last column and row, both included. The hot spot moves by the
  // crop's origin, 1 + 4 = 5, and may end up outside the 5 columns.
  EXPECT_EQ(out.hotX, 5);
  EXPECT_EQ(out.hotY, 1);
  ASSERT_TRUE(CropPicture(p.View(), 1, 1, 3, 2, Opaque('d'), kMakers, &out));
  EXPECT_EQ(Text(out), "..d|..d");
  EXPECT_EQ(out.mask, nullptr);
}

TEST(PictureTransforms, TrimmingKeepsTheBoxOfTheContent) {
  Picture p = Pic("oooo|or#o|oooo", false, 2, 2), out;
  ASSERT_EQ(TrimToContent(p.View(), kTransparentBlack, kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(Text(out), "r#");
  // The box starts at (1, 1), which is taken off the hot spot; its row then lies below the single
  // row left.
  EXPECT_EQ(out.hotX, 1);
  EXPECT_EQ(out.hotY, 1);
  // Without a mask every pixel is opaque, so none is the transparent background.
  Picture opaque = Pic("###|###");
  EXPECT_EQ(TrimToContent(opaque.View(), kTransparentBlack, kMakers, &out), PictureOutcome::kUnchanged);
  // A large picture of nothing is cut to 255 columns.
  Picture wide;
  wide.width = 300, wide.height = 3;
  wide.colour = Bitmap::MakeColour(300, 3);
  ASSERT_EQ(TrimToContent(wide.View(), Opaque('#'), kMakers, &out), PictureOutcome::kChanged);
  EXPECT_EQ(out.width, 255);
  EXPECT_EQ(out.height, 3);
}

}  // namespace
}  // namespace tav
