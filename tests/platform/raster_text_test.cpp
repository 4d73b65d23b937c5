/*
 * Checks text drawing and measuring through a DeviceContext, with a fixture that prepares a white
 * bitmap, a 20-pixel font, blue text and a red background. Since glyph shapes depend on the
 * installed fonts, the tests do not compare pictures. They gather the pixels of one colour into a
 * bounding box and a count, and relate these to the extents and metrics the context itself
 * reports.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/raster/raster_device.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;

// The box has exclusive right and bottom edges and means something only when count is above 0.
struct Ink {
  RasterRect box;  // of the pixels of the colour
  int count = 0;
};

Ink InkOf(const Bitmap& b, ColorRef colour) {
  Ink ink;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.Pixel(x, y) == colour) {
        // The post-increment both counts the pixel and tells whether it is the first. The first
        // one starts the box at its own 1 x 1 square, so the initial value of the box does not
        // enter the minimum and maximum.
        ink.box = ink.count++ ? RasterRect{std::min(ink.box.left, x), std::min(ink.box.top, y),
                                          std::max(ink.box.right, x + 1), std::max(ink.box.bottom, y + 1)}
                              : RasterRect{x, y, x + 1, y + 1};
      }
  return ink;
}

class RasterText : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any font is made, because Qt needs the application object for fonts.
    NeedGuiApplication();
    bitmap = WhiteColour(120, 60);
    dc = std::make_unique<DeviceContext>(bitmap.get());
    QFont face(QStringLiteral("Liberation Sans"));
    // A negative height asks for the size of the letters without the cell's internal leading, here
    // 20 pixels; a positive one would name the height of the whole cell.
    dc->SelectFont(RasterFont(face, -20));
    dc->SetTextColor(kBlue);
    dc->SetBkColor(kRed);
  }
  std::unique_ptr<Bitmap> bitmap;
  std::unique_ptr<DeviceContext> dc;
};

TEST_F(RasterText, ExtentAndMetricsComeFromTheRealizedFont) {
  QFont realized = dc->font().Realize(1.0);
  EXPECT_EQ(realized.pixelSize(), 20);
  QFontMetrics m(realized);
  TextExtent e = dc->GetTextExtent(ByteString::Ascii("Hello"));
  // The expected width and height come from Qt's metrics for the same realized font, so the test
  // holds whichever font is substituted.
  EXPECT_EQ(e, (TextExtent{m.horizontalAdvance("Hello"), m.ascent() + m.descent()}));
  TextMetrics t = dc->GetTextMetrics();
  EXPECT_EQ(t.ascent, m.ascent());
  EXPECT_EQ(t.height, t.ascent + t.descent);
  dc->SelectFont(RasterFont(QFont(QStringLiteral("Liberation Sans")), 30));
  EXPECT_LE(dc->GetTextMetrics().height, 30);  // a positive height is the cell's
  EXPECT_GE(dc->GetTextMetrics().height, 28);
}

TEST_F(RasterText, OpaqueTextFillsItsCellAndNothingElse) {
  TextExtent e = dc->GetTextExtent(ByteString::Ascii("Hi"));
  EXPECT_TRUE(dc->TextOut(10, 5, ByteString::Ascii("Hi")));
  Ink back = InkOf(*bitmap, kRed), text = InkOf(*bitmap, kBlue);
  // Red and blue together must fill the cell exactly. A blended shade at a glyph's edge would make
  // the sum too small, and paint outside the cell would make it too large.
  EXPECT_EQ(back.count + text.count, e.width * e.height);
  RasterRect cell{10, 5, 10 + e.width, 5 + e.height};
  // Cutting the ink's box to the cell changes nothing only when the ink lies wholly inside it.
  EXPECT_EQ(cell.Intersected(text.box), text.box);
  EXPECT_GT(text.count, 20);
}

TEST_F(RasterText, TransparentTextLeavesTheBackgroundAndIgnoresTheBinaryMode) {
  dc->SetBkMode(kTransparent);
  // Inverting would turn the white background black under the glyphs; blue ink shows that the text
  // colour is written directly.
  dc->SetROP2(kR2Not);
  dc->TextOut(10, 5, ByteString::Ascii("Hi"));
  EXPECT_EQ(InkOf(*bitmap, kRed).count, 0);
  EXPECT_GT(InkOf(*bitmap, kBlue).count, 20);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      ColorRef c = bitmap->Pixel(x, y);
      ASSERT_TRUE(c == kWhite || c == kBlue) << x << "," << y;
    }
}

TEST_F(RasterText, AlignmentPlacesTheReferencePoint) {
  int ascent = dc->GetTextMetrics().ascent;
  dc->SetBkMode(kTransparent);
  dc->TextOut(5, 0, ByteString::Ascii("H"));
  // Text hangs from its top edge by default, so with y at 0 the baseline is at the ascent; the
  // exclusive bottom edge of H equals it.
  EXPECT_EQ(InkOf(*bitmap, kBlue).box.bottom, ascent);  // H sits on the baseline
  bitmap->Fill(kWhite);
  dc->SetTextAlign(kTaBaseline | kTaRight);
  dc->TextOut(60, 40, ByteString::Ascii("H"));
  Ink ink = InkOf(*bitmap, kBlue);
  EXPECT_EQ(ink.box.bottom, 40);
  EXPECT_LE(ink.box.right, 60);
  // The right edge of the text is at 60, and a few pixels are allowed for the blank space beside
  // the letter.
  EXPECT_GT(ink.box.right, 55);
}

TEST_F(RasterText, UpdatingAlignmentDrawsAtAndMovesTheCurrentPosition) {
  dc->SetTextAlign(kTaUpdateCp);
  dc->MoveTo(4, 3);
  int width = dc->GetTextExtent(ByteString::Ascii("ab")).width;
  // The point (90, 90) must be ignored: it lies below the 60-pixel bitmap, so text drawn there
  // would leave no red to find.
  dc->TextOut(90, 90, ByteString::Ascii("ab"));
  EXPECT_EQ(dc->CurrentPosition(), (RasterPoint{4 + width, 3}));
  EXPECT_EQ(InkOf(*bitmap, kRed).box.left, 4);
}

TEST_F(RasterText, EscapementTurnsTextCounterClockwise) {
  // Escapement counts in tenths of a degree, so 900 is a quarter turn.
  dc->SelectFont(RasterFont(QFont(QStringLiteral("Liberation Sans")), -20, 900));
  dc->SetBkMode(kTransparent);
  dc->TextOut(30, 55, ByteString::Ascii("HHHH"));
  Ink ink = InkOf(*bitmap, kBlue);
  EXPECT_GT(ink.box.Height(), 2 * ink.box.Width());
  EXPECT_LE(ink.box.bottom, 55);  // it runs upwards from the reference point
  // After the turn the tops of the letters face left and start at x 30, so the baseline lies one
  // ascent further right; one more pixel is allowed for rounding.
  EXPECT_LE(ink.box.right, 30 + dc->GetTextMetrics().ascent + 1);
}

TEST_F(RasterText, ProgramCodePageLettersAreDrawn) {
  dc->SetBkMode(kTransparent);
  ByteString word;
  word.push_back(0xE0);  // a with ogonek in Windows-1257
  dc->TextOut(5, 5, word);
  EXPECT_GT(InkOf(*bitmap, kBlue).count, 10);
}

}  // namespace
}  // namespace tav
