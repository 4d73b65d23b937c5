// Drawing phases through their masks and tints, cutting pictures out of the paper, and
// cursor planes made from pictures.

#include <gtest/gtest.h>

#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "graphics/image_capture.h"
#include "graphics/image_cursor.h"
#include "graphics/shape_blit.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "platform/raster/cursor_image.h"
#include "platform/handle_table.h"
#include "platform/raster/raster_device.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/image_test_support.h"

namespace tav::testing {
namespace {

using ShapeBlitTest = GraphicsTest;

// Draws the phase at (1, 0) on a green 4 x 2 bitmap and returns the result as text, so column 0
// should always stay green. The handle of a tinted bitmap made on the way is deleted here unless
// the caller passes a place for it; then the caller keeps it for further calls and has to delete
// it.
std::string Blit(Value phase, const PhaseTint& tint = {}, uint16_t* tinted = nullptr) {
  auto target = Bitmap::MakeColour(4, 2);
  target->Fill(ColourOfChar('g'));
  DeviceContext dc(target.get());
  uint16_t own = 0;
  BlitPhase(dc, 1, 0, phase, tint, tinted ? tinted : &own);
  if (!tinted) HandleTable::Instance().Delete(own);
  return PictureOf(*target);
}

TEST_F(ShapeBlitTest, MasksKeepTheBackgroundAndOpaquePhasesCoverTheirRectangle) {
  Root masked(TestPhase("r#|#r", "o.|.o"));
  // An "o" in the mask lets the green through: the first row has its left pixel hidden and its
  // right one black, giving "gg#g" with the green margins.
  EXPECT_EQ(Blit(masked), "gg#g|g#gg");
  Root opaque(TestPhase("r#|#r"));
  EXPECT_EQ(Blit(opaque), "gr#g|g#rg");
}

TEST_F(ShapeBlitTest, OnlyThePhasesSizeIsDrawnAndAnEmptiedPhaseNothing) {
  Root phase(TestPhase("rrr|rrr"));
  // The width stored in the phase decides how much is drawn: one column of the three in the
  // bitmap.
  SetI16(phase, phase::kWidth, 1);
  EXPECT_EQ(Blit(phase), "grgg|grgg");
  SetI16(phase, phase::kWidth, 300);  // beyond the bitmap: cut to it
  EXPECT_EQ(Blit(phase), "grrr|grrr");
  RootedList one;
  one.push_back(phase);
  Root image(MakeImage(one));
  // The image is built from this very phase, so freeing the bitmaps through the image empties the
  // phase too, and drawing it must leave the target as it was.
  FreeImageBitmaps(image);
  EXPECT_EQ(Blit(phase), "gggg|gggg");
}

TEST_F(ShapeBlitTest, TintsRecolourTheVisiblePixelsOfTheShapeColour) {
  const PhaseTint blue{4, Rgb(0, 0, 255)};
  // The "4" pixels turn blue where the mask shows them. The masked one leaves the green, and the
  // "r" is not the shape colour, so it stays red.
  Root phase(TestPhase("44|4r", "..|o."));
  EXPECT_EQ(Blit(phase, blue), "gbbg|ggrg");
  Root without(TestPhase("rr|rr"));
  EXPECT_EQ(Blit(without, blue), "grrg|grrg");
  // A pixel of the shape colour under the mask (as pictures of the image editor may
  // hold) keeps its colour.
  auto colour = PictureBitmap("44|44");
  auto mask = MaskBitmap("o.|..");
  // Called directly because drawing through the mask would hide the very pixel in question.
  EXPECT_EQ(PictureOf(*MakeTintedBitmap(*colour, mask.get(), 4, Rgb(0, 0, 255))), "4b|bb");
}

TEST_F(ShapeBlitTest, ATintedBitmapIsMadeOnceAndThenUsed) {
  const PhaseTint blue{4, Rgb(0, 0, 255)};
  Root phase(TestPhase("44|44"));
  // Zero means that no tinted bitmap exists yet; the first drawing makes one and stores its handle
  // here.
  uint16_t tinted = 0;
  EXPECT_EQ(Blit(phase, blue, &tinted), "gbbg|gbbg");
  ASSERT_NE(tinted, 0);
  // A pixel of the kept bitmap is changed by hand. If the second drawing made a new bitmap, this
  // mark would be gone and the pixel blue again.
  HandleTable::Instance().GetAs<Bitmap>(tinted)->SetPixel(0, 0, ColourOfChar('y'));
  EXPECT_EQ(Blit(phase, blue, &tinted), "gybg|gbbg");
  HandleTable::Instance().Delete(tinted);
}

// A ring on white paper, cut in the three modes.
TEST_F(ShapeBlitTest, CapturedPicturesMaskTheBackgroundByMode) {
  auto paper = PictureBitmap(".....|.###.|.#.#.|.###.|.....");
  struct Row {
    int mode;
    std::string mask;
  } rows[] = {
      {0, "o...o|o.o.o|o...o"},
      {1, ""},
      {2, "o...o|o...o|o...o"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    // Both corners are included, so this takes all five columns of the three middle rows.
    CapturedPicture cut = GrabImage(*paper, 0, 1, 4, 3, r.mode, Rgb(255, 255, 255));
    ASSERT_TRUE(cut.colour);
    if (r.mask.empty()) {
      EXPECT_FALSE(cut.mask);
      EXPECT_EQ(PictureOf(*cut.colour), ".###.|.#.#.|.###.");
      continue;
    }
    ASSERT_TRUE(cut.mask);
    EXPECT_EQ(MaskOf(*cut.mask), r.mask);
    // Pixels under the mask are turned black. Mode 0 masks all the white, the hole in the ring
    // too, so everything is black; mode 2 masks only the white outside the ring and keeps the hole
    // white.
    EXPECT_EQ(PictureOf(*cut.colour), r.mode == 0 ? "#####|#####|#####" : "#####|##.##|#####");
  }
  // The paper ends at column 4, so this rectangle misses it completely and gives no picture.
  EXPECT_FALSE(GrabImage(*paper, 5, 0, 6, 1, 0, Rgb(255, 255, 255)).colour);
  CapturedPicture beyond = GrabImage(*paper, 3, 3, 6, 4, 1, Rgb(255, 255, 255));
  ASSERT_TRUE(beyond.colour);
  EXPECT_EQ(PictureOf(*beyond.colour), "#.##|..##") << "beyond the paper stays black";
}

// The stand-in turtle is a black outline; tinted with shape colour 0 it shows in the pen
// colour, and the tinted phase is kept in the turtle's cache for the next drawing.
TEST_F(ShapeBlitTest, ATintedTurtleIsComposedInItsPenColourFromItsCache) {
  Value t = gTurtleRoots.turtleList;
  SetU8(t, turtle::kPenColour, 4);
  SetU8(t, turtle::kFlags, static_cast<uint8_t>(GetU8(t, turtle::kFlags) | kFlagTinted));  // shape colour 0
  // The cache has to be rebuilt after the pen colour and flags are written straight into the
  // record, as no primitive has done it.
  RebuildTintCache(t);
  Ok("[st]");
  const uint32_t red = 0x0000BF;
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(11)), red);
  // The turtle is reached through the roots again, since Logo instructions have run since t was
  // read.
  Value slot = ImagePhase(GetRef(gTurtleRoots.turtleList, turtle::kTintCache), 0);
  const uint16_t cached = GetU16(slot, phase::kColour);
  EXPECT_NE(cached, 0);
  Ok("[ht st]");
  // The same handle after another drawing shows that the tinted bitmap was reused and not made
  // anew.
  EXPECT_EQ(GetU16(ImagePhase(GetRef(gTurtleRoots.turtleList, turtle::kTintCache), 0), phase::kColour), cached);
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(11)), red);
  SetU8(gTurtleRoots.turtleList, turtle::kFlags, static_cast<uint8_t>(GetU8(gTurtleRoots.turtleList, turtle::kFlags) & ~kFlagTinted));
  RebuildTintCache(gTurtleRoots.turtleList);
  Ok("[ht st]");
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(11)), kBlack);
}

// Turns each pair of plane bits into one letter, with the AND bit worth 2 and the XOR bit worth 1:
// AND 1 and XOR 0 give index 2, "T".
std::string Planes(const CursorPlanes& c, int width, int height) {
  std::string out;
  for (int y = 0; y < height; ++y) {
    if (y) out += '|';
    for (int x = 0; x < width; ++x) out += "BWTI"[c.andPlane->PixelIndex(x, y) * 2 + c.xorPlane->PixelIndex(x, y)];
  }
  return out;
}

// B black (AND 0, XOR 0), W white (0, 1), T transparent (1, 0), I inverted (1, 1).
TEST_F(ShapeBlitTest, CursorsShowWhiteBlackAndInvertedGreyAndHideTheRest) {
  auto colour = PictureBitmap(".#y#|#r##");
  auto mask = MaskBitmap("...o|o...");
  CursorPlanes c = MakeCursorFromBitmaps(1, 1, *colour, mask.get());
  ASSERT_TRUE(c);
  EXPECT_EQ(c.andPlane->width(), 32);
  // The "r" pixel is neither black, white nor grey and becomes transparent, just like the masked
  // pixels and everything beyond the 4 x 2 picture in the 32-pixel planes.
  EXPECT_EQ(Planes(c, 5, 3), "WBITT|TTBBT|TTTTT");
  EXPECT_EQ(c.hotX, 1);
}

TEST_F(ShapeBlitTest, CursorPlanesBecomeAWindowSystemCursor) {
  auto colour = PictureBitmap(".#y#");
  CursorPlanes c = MakeCursorFromBitmaps(2, 0, *colour, nullptr);
  QCursor cursor = CursorFromPlanes(*c.andPlane, *c.xorPlane, c.hotX, c.hotY);
  QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.width(), 32);
  EXPECT_EQ(cursor.hotSpot(), QPoint(2, 0));
  EXPECT_EQ(image.pixel(0, 0), qRgba(255, 255, 255, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgba(0, 0, 0, 255));
  EXPECT_EQ(image.pixel(2, 0), qRgba(0, 0, 0, 255)) << "inverting shows black here";
  // Pixel (5, 5) lies outside the 4 x 1 picture, so it must be fully transparent.
  EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
}

TEST_F(ShapeBlitTest, LargePicturesShrinkToTheCursorWithTheirHotSpot) {
  auto colour = Bitmap::MakeColour(48, 48);
  colour->Fill(Rgb(255, 255, 255));
  CursorPlanes c = MakeCursorFromBitmaps(47, 47, *colour, nullptr);
  ASSERT_TRUE(c);
  // The hot spot shrinks with the picture: 47 * 32 / 48 is 31.3, cut to 31, the last pixel of the
  // cursor.
  EXPECT_EQ(c.hotX, 31);
  EXPECT_EQ(c.hotY, 31);
  EXPECT_EQ(Planes(c, 32, 1), std::string(32, 'W'));
}

}  // namespace
}  // namespace tav::testing
