#include <gtest/gtest.h>

#include <algorithm>

#include "platform/raster/raster_device.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;

struct Surface {
  explicit Surface(const std::string& picture, bool mono = false) : bitmap(FromPicture(picture, mono)), dc(bitmap.get()) {}
  std::string Shows() const { return Picture(*bitmap); }
  std::unique_ptr<Bitmap> bitmap;
  DeviceContext dc;
};

TEST(RasterBlit, SourceCopyLandsAtItsPlaceAndIsCutAtTheEdges) {
  Surface source("rg|b#"), dest("....|....|....");
  EXPECT_TRUE(dest.dc.BitBlt(1, 1, 2, 2, source.dc, 0, 0, kSrcCopy));
  EXPECT_EQ(dest.Shows(), "....|.rg.|.b#.");
  EXPECT_TRUE(dest.dc.BitBlt(3, 2, 2, 2, source.dc, 0, 0, kSrcCopy));
  EXPECT_EQ(dest.Shows(), "....|.rg.|.b#r");
}

TEST(RasterBlit, PixelsWhoseSourceLiesOutsideTheSourceStay) {
  Surface source("rg"), dest("....");
  dest.dc.BitBlt(0, 0, 4, 1, source.dc, -1, 0, kSrcCopy);
  EXPECT_EQ(dest.Shows(), ".rg.");
}

TEST(RasterBlit, MonochromeOntoColourTakesTheTargetsTextAndBackgroundColours) {
  Surface mask("#.|.#", true), dest("..|..");
  dest.dc.SetTextColor(kRed);
  dest.dc.SetBkColor(kBlue);
  mask.dc.SetTextColor(kGreen);  // the source context's colours play no part
  dest.dc.BitBlt(0, 0, 2, 2, mask.dc, 0, 0, kSrcCopy);
  EXPECT_EQ(dest.Shows(), "rb|br");
}

TEST(RasterBlit, ColourOntoMonochromeMarksTheSourcesBackgroundColourWhite) {
  Surface picture("rgb|ggr"), mask("...|...", true);
  picture.dc.SetBkColor(kGreen);
  mask.dc.SetBkColor(kRed);  // the target's background plays no part
  mask.dc.BitBlt(0, 0, 3, 2, picture.dc, 0, 0, kSrcCopy);
  EXPECT_EQ(mask.Shows(), "#.#|..#");
}

TEST(RasterBlit, IndexedSourcesGoThroughTheirTable) {
  auto indexed = Bitmap::MakeIndexed(4, 3, 1, {kRed, kGreen, kBlue});
  indexed->SetPixelIndex(1, 0, 2);
  indexed->SetPixelIndex(2, 0, 1);
  DeviceContext source(indexed.get());
  Surface dest("...");
  dest.dc.BitBlt(0, 0, 3, 1, source, 0, 0, kSrcCopy);
  EXPECT_EQ(dest.Shows(), "rbg");
  Surface mask("...", true);
  source.SetBkColor(kBlue);
  mask.dc.BitBlt(0, 0, 3, 1, source, 0, 0, kSrcCopy);
  EXPECT_EQ(mask.Shows(), "#.#");
}

// The mask convention: mask 1 lets the background show, 0 shows the picture, which is black
// under the transparent pixels; AND the mask, then XOR the picture.
TEST(RasterBlit, MaskThenPictureDrawsAShapeOverTheBackground) {
  Surface paper("rrr|rrr"), picture("b#g|gg#"), mask("#.#|##.", true);
  paper.dc.SetTextColor(kBlack);
  paper.dc.SetBkColor(kWhite);
  paper.dc.BitBlt(0, 0, 3, 2, mask.dc, 0, 0, kSrcAnd);
  paper.dc.BitBlt(0, 0, 3, 2, picture.dc, 0, 0, kSrcInvert);
  EXPECT_EQ(paper.Shows(), "brg|ggr");
}

// A picture through its mask lands exactly as the two blits one after the other (the mask
// ANDed in black and white, then the picture by its operation), whether it goes in one pass
// or not: colour and monochrome targets and pictures, a mask of the picture's size or of
// another, every placement from outside each edge to inside, clips of one and two
// rectangles, a moved origin, operations with and without a brush, and pixels whose alpha
// byte is not opaque.
TEST(RasterBlit, APictureThroughItsMaskIsTheTwoBlitsInTurn) {
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  auto fill = [&](Bitmap& b) {
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) {
        if (b.IsColour()) b.ColourRow(y)[x] = next() >> 1;  // any alpha byte
        else b.SetPixelIndex(x, y, (next() >> 9) & 1);
      }
    }
  };
  auto same = [](const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.IsColour() ? a.ColourRow(y)[x] != b.ColourRow(y)[x] : a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
  };
  Region two(RasterRect{2, 1, 20, 9});
  two.Combine(two, Region(RasterRect{4, 9, 31, 19}), kRgnOr);
  const Region one(RasterRect{3, 2, 26, 17});
  struct Size { int w, h, maskW, maskH; };
  int cases = 0;
  for (bool monoTarget : {false, true}) {
    for (bool monoPicture : {false, true}) {
      for (Size size : {Size{1, 1, 1, 1}, Size{9, 5, 9, 5}, Size{33, 20, 33, 20}, Size{12, 7, 10, 7}, Size{12, 7, 12, 9}}) {
        auto picture = monoPicture ? Bitmap::MakeMono(size.w, size.h) : Bitmap::MakeColour(size.w, size.h);
        auto mask = Bitmap::MakeMono(size.maskW, size.maskH);
        fill(*picture);
        fill(*mask);
        for (uint32_t rop : {kSrcInvert, kSrcPaint, kSrcCopy, kNotSrcErase, kMergeCopy}) {
          for (const Region* clip : std::initializer_list<const Region*>{nullptr, &one, &two}) {
            for (int at : {-40, -12, -3, 0, 5, 22, 30, 40}) {
              auto start = monoTarget ? Bitmap::MakeMono(32, 20) : Bitmap::MakeColour(32, 20);
              fill(*start);
              auto inTurn = start->Clone(), inOne = start->Clone();
              DeviceContext turnDC(inTurn.get()), oneDC(inOne.get()), pictureDC(picture.get()), maskDC;
              DeviceContext* both[] = {&turnDC, &oneDC};
              for (DeviceContext* dc : both) {
                dc->SelectClipRgn(clip);
                dc->SetTextColor(kRed);
                dc->SetBkColor(kGreen);
                dc->SelectBrush(Brush::Solid(kBlue));
                if (at == 5) dc->OffsetViewportOrg(2, -1);
              }
              const int x = at, y = at / 2 - 1;
              turnDC.SetTextColor(kBlack);
              turnDC.SetBkColor(kWhite);
              DeviceContext maskSource(mask.get());
              turnDC.BitBlt(x, y, size.w, size.h, maskSource, 0, 0, kSrcAnd);
              turnDC.SetTextColor(kRed);
              turnDC.SetBkColor(kGreen);
              turnDC.BitBlt(x, y, size.w, size.h, pictureDC, 0, 0, rop);
              maskSource.SelectBitmap(nullptr);
              BlitThroughMask(oneDC, x, y, size.w, size.h, pictureDC, maskDC, mask.get(), rop);
              ASSERT_TRUE(same(*inTurn, *inOne)) << "mono target " << monoTarget << ", mono picture " << monoPicture
                                                 << ", size " << size.w << "x" << size.h << ", rop " << std::hex << rop
                                                 << std::dec << ", clip " << (clip == &two ? 2 : clip ? 1 : 0) << ", at " << at;
              EXPECT_EQ(oneDC.TextColor(), kRed);
              EXPECT_EQ(oneDC.BkColor(), kGreen);
              ++cases;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(cases, 2 * 2 * 5 * 5 * 3 * 8);
}

// Copies and pictures through their masks onto colour bitmaps land on the pixels a model
// of one pixel at a time gives (the ones inside the one clip rectangle take a path of their
// own): colour and monochrome pictures and masks, sources of every width around a byte's
// and a vector block's, placed from outside every edge to inside, with the clip the whole
// bitmap, one rectangle, two, or a rectangle the blit crosses, and pixels whose alpha byte
// is not opaque.
TEST(RasterBlit, ColourTargetsTakeEveryBlitOfItsSizePixelByPixel) {
  uint32_t seed = 11;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  auto fill = [&](Bitmap& b) {
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) {
        if (b.IsColour()) b.ColourRow(y)[x] = next() >> 1;
        else b.SetPixelIndex(x, y, (next() >> 9) & 1);
      }
  };
  // The value a source pixel takes in a colour target of these colours.
  auto value = [](const Bitmap& b, int x, int y, ColorRef text, ColorRef back) {
    if (b.IsColour()) return b.ColourRow(y)[x];
    return PixelOfColour(b.PixelIndex(x, y) ? back : text);
  };
  // One blit of the source's size at (x, y) onto the model, pixel by pixel.
  auto model = [&](Bitmap& d, const Region* clip, int x, int y, const Bitmap& s, uint32_t rop, ColorRef text, ColorRef back) {
    const Rop3Row kernel = Rop3Kernel(Rop3Index(rop));
    for (int ty = 0; ty < d.height(); ++ty)
      for (int tx = 0; tx < d.width(); ++tx) {
        const int sx = tx - x, sy = ty - y;
        if (!s.Contains(sx, sy) || (clip && !clip->Contains(tx, ty))) continue;
        uint32_t* pixel = &d.ColourRow(ty)[tx];
        const uint32_t source = value(s, sx, sy, text, back);
        kernel(pixel, &source, nullptr, 1);
        *pixel |= 0xFF000000u;
      }
  };
  // Every word, the alpha byte included.
  auto same = [](const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.height(); ++y)
      if (!std::equal(a.ColourRow(y), a.ColourRow(y) + a.width(), b.ColourRow(y))) return false;
    return true;
  };
  Region two(RasterRect{2, 1, 20, 9});
  two.Combine(two, Region(RasterRect{4, 9, 31, 19}), kRgnOr);
  const Region one(RasterRect{3, 2, 26, 17}), crossed(RasterRect{0, 4, 32, 6});
  const Region* clips[] = {nullptr, &one, &two, &crossed};
  int cases = 0;
  for (bool monoPicture : {false, true}) {
    for (int w : {1, 7, 8, 9, 12, 17, 33}) {
      const int h = w % 5 + 2;
      auto picture = monoPicture ? Bitmap::MakeMono(w, h) : Bitmap::MakeColour(w, h);
      auto mask = Bitmap::MakeMono(w, h);
      fill(*picture);
      fill(*mask);
      for (int c = 0; c < 4; ++c) {
        const Region* clip = clips[c];
        for (int at : {-40, -9, -3, 0, 1, 5, 22, 30, 40}) {
          const int x = at, y = at / 2 - 1;
          auto start = Bitmap::MakeColour(32, 20);
          fill(*start);
          // A copy.
          auto copied = start->Clone(), wantCopy = start->Clone();
          DeviceContext copyDC(copied.get()), pictureDC(picture.get());
          copyDC.SelectClipRgn(clip);
          // Monochrome sources take three pairs of colours in turn, two of them with one
          // colour in common with the mask's.
          copyDC.SetTextColor(kBlack);
          copyDC.SetBkColor(kBlue);
          copyDC.BitBlt(x, y, w, h, pictureDC, 0, 0, kSrcCopy);
          model(*wantCopy, clip, x, y, *picture, kSrcCopy, kBlack, kBlue);
          ASSERT_TRUE(same(*copied, *wantCopy))
              << "copy: mono " << monoPicture << ", width " << w << ", clip " << c << ", at " << at;
          // The picture through its mask.
          for (uint32_t rop : {kSrcInvert, kSrcPaint, kSrcCopy, kSrcErase}) {
            auto drawn = start->Clone(), want = start->Clone();
            DeviceContext dc(drawn.get()), maskDC;
            dc.SelectClipRgn(clip);
            dc.SetTextColor(kGreen);
            dc.SetBkColor(kWhite);
            BlitThroughMask(dc, x, y, w, h, pictureDC, maskDC, mask.get(), rop);
            model(*want, clip, x, y, *mask, kSrcAnd, kBlack, kWhite);
            model(*want, clip, x, y, *picture, rop, kGreen, kWhite);
            ASSERT_TRUE(same(*drawn, *want))
                << "mask: mono " << monoPicture << ", width " << w << ", rop " << std::hex << rop << std::dec << ", clip " << c
                << ", at " << at;
          }
          ++cases;
        }
      }
    }
  }
  EXPECT_EQ(cases, 2 * 7 * 4 * 9);
}

TEST(RasterBlit, AlphaStaysOpaqueAfterEveryOperation) {
  for (uint32_t rop : {kSrcInvert, kDstInvert, kBlackness, kNotSrcCopy, kSrcErase, kPatInvert}) {
    Surface source("r#.g"), dest("#.rb");
    dest.dc.SelectBrush(Brush::Solid(kWhite));
    dest.dc.BitBlt(0, 0, 4, 1, source.dc, 0, 0, rop);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.bitmap->ColourRow(0)[x] >> 24, 0xFFu) << std::hex << rop << " " << x;
  }
}

TEST(RasterBlit, MonochromeBlitsKeepBitsAcrossByteBoundaries) {
  Surface source("#.##..#.##", true), dest("....................", true);
  dest.dc.BitBlt(5, 0, 10, 1, source.dc, 0, 0, kSrcCopy);
  EXPECT_EQ(dest.Shows(), ".....#.##..#.##.....");
  dest.dc.BitBlt(6, 0, 10, 1, source.dc, 0, 0, kSrcAnd);
  EXPECT_EQ(dest.Shows(), ".....#####.#####....");  // black wins
  dest.dc.PatBlt(0, 0, 20, 1, kDstInvert);
  EXPECT_EQ(dest.Shows(), "#####.....#.....####");
}

// Every start within a byte and every width up to past three bytes: the monochrome row is
// read a byte's pixels at a time in the middle and one by one at its ends.
TEST(RasterBlit, MonochromeOntoColourAtEveryOffsetAndWidth) {
  const std::string bits = "#.##..#.##.###...#.#..##.#....##";
  Surface source(bits, true);
  for (int from = 0; from < 16; ++from) {
    for (int width = 1; from + width <= static_cast<int>(bits.size()); ++width) {
      Surface dest(std::string(34, '.'));
      dest.dc.SetTextColor(kRed);
      dest.dc.SetBkColor(kBlue);
      dest.dc.BitBlt(1, 0, width, 1, source.dc, from, 0, kSrcCopy);
      std::string want = "." + bits.substr(static_cast<size_t>(from), static_cast<size_t>(width));
      for (char& c : want) c = c == '#' ? 'r' : c == '.' && &c != &want[0] ? 'b' : c;
      want += std::string(33 - static_cast<size_t>(width), '.');
      ASSERT_EQ(dest.Shows(), want) << "from " << from << ", width " << width;
    }
  }
}

// The stretching path converts its source rows itself: a monochrome row doubled, from
// every offset and over every width, has each pixel's colour twice.
TEST(RasterBlit, MonochromeStretchedOntoColourAtEveryOffsetAndWidth) {
  const std::string bits = "#.##..#.##.###...#.#..##.#....##";
  Surface source(bits, true);
  for (int from = 0; from < 16; ++from) {
    for (int width = 1; from + width <= static_cast<int>(bits.size()); ++width) {
      Surface dest(std::string(66, '.'));
      dest.dc.SetTextColor(kRed);
      dest.dc.SetBkColor(kBlue);
      dest.dc.StretchBlt(1, 0, 2 * width, 1, source.dc, from, 0, width, 1, kSrcCopy);
      std::string want = ".";
      for (char c : bits.substr(static_cast<size_t>(from), static_cast<size_t>(width)))
        want += std::string(2, c == '#' ? 'r' : 'b');
      want += std::string(65 - 2 * static_cast<size_t>(width), '.');
      ASSERT_EQ(dest.Shows(), want) << "from " << from << ", width " << width;
    }
  }
}

TEST(RasterBlit, OverlappingCopiesWithinOneBitmapReadTheOldPixels) {
  Surface s("rgb..");
  s.dc.BitBlt(1, 0, 3, 1, s.dc, 0, 0, kSrcCopy);
  EXPECT_EQ(s.Shows(), "rrgb.");
  s.dc.BitBlt(0, 0, 4, 1, s.dc, 1, 0, kSrcCopy);
  EXPECT_EQ(s.Shows(), "rgb..");
}

TEST(RasterBlit, StretchModesWhenShrinking) {
  struct Row { int mode; std::string picture; };
  const Row rows[] = {{kBlackOnWhite, "##|#."}, {kWhiteOnBlack, "..|.."}, {kColorOnColor, ".#|.."}, {kHalftone, ".#|.."}};
  for (const Row& row : rows) {
    Surface source("#..#|#..#|#...|#..."), dest("..|..");
    dest.dc.SetStretchBltMode(row.mode);
    dest.dc.StretchBlt(0, 0, 2, 2, source.dc, 0, 0, 4, 4, kSrcCopy);
    EXPECT_EQ(dest.Shows(), row.picture) << row.mode;
  }
}

TEST(RasterBlit, StretchingUpRepeatsAndNegativeSizesMirror) {
  Surface source("#r"), dest("....");
  dest.dc.StretchBlt(0, 0, 4, 1, source.dc, 0, 0, 2, 1, kSrcCopy);
  EXPECT_EQ(dest.Shows(), "##rr");
  Surface colours("rgb"), mirrored("...."), mirroredSource("....");
  mirrored.dc.StretchBlt(3, 0, -3, 1, colours.dc, 0, 0, 3, 1, kSrcCopy);
  EXPECT_EQ(mirrored.Shows(), "bgr.");
  mirroredSource.dc.StretchBlt(0, 0, 3, 1, colours.dc, 3, 0, -3, 1, kSrcCopy);
  EXPECT_EQ(mirroredSource.Shows(), "bgr.");
}

TEST(RasterBlit, PatternAndSourceTogether) {
  Surface source("#.#."), dest("gggg");
  dest.dc.SelectBrush(Brush::Solid(kRed));
  dest.dc.BitBlt(0, 0, 4, 1, source.dc, 0, 0, kMergeCopy);  // pattern AND source
  EXPECT_EQ(dest.Shows(), "#r#r");
  dest.dc.BitBlt(0, 0, 4, 1, source.dc, 0, 0, 0x00A803A9);  // dest AND (pattern OR source)
  EXPECT_EQ(dest.Shows(), "#r#r");
}

TEST(RasterBlit, PatternBlitsNeedNoSourceAndRefuseOperationsThatDo) {
  Surface dest("...");
  dest.dc.SelectBrush(Brush::Solid(kBlue));
  EXPECT_TRUE(dest.dc.PatBlt(1, 0, 5, 1, kPatCopy));
  EXPECT_EQ(dest.Shows(), ".bb");
  EXPECT_FALSE(dest.dc.PatBlt(0, 0, 3, 1, kSrcCopy));
  EXPECT_TRUE(dest.dc.PatBlt(3, 0, -3, 1, kBlackness));  // a negative width reaches to the left
  EXPECT_EQ(dest.Shows(), "###");
}

// Brushes repeat every 8 pixels from the brush origin.
TEST(RasterBlit, BrushOriginShiftsPatterns) {
  auto dot = Bitmap::MakeMono(8, 8);
  dot->Fill(kWhite);
  dot->SetPixelIndex(0, 0, 0);
  struct Row { Brush brush; RasterPoint origin; std::string picture; };
  const Row rows[] = {
      {Brush::Pattern(*dot), {0, 0}, "#.......#.|.........."},
      {Brush::Pattern(*dot), {3, 1}, "..........|...#......"},
      {Brush::Hatch(kHsVertical, kBlack), {0, 0}, "....#.....|....#....."},
      {Brush::Hatch(kHsVertical, kBlack), {2, 0}, "......#...|......#..."},
      {Brush::Hatch(kHsFDiagonal, kBlack), {0, 0}, "#.......#.|.#.......#"},
      {Brush::Hatch(kHsFDiagonal, kBlack), {0, 1}, ".......#..|#.......#."},
      {Brush::Hatch(kHsBDiagonal, kBlack), {0, 0}, ".......#..|......#..."},
      {Brush::Hatch(kHsHorizontal, kBlack), {0, -1}, "..........|.........."},
      {Brush::Hatch(kHsHorizontal, kBlack), {0, 5}, "##########|.........."},
      {Brush::Hatch(kHsHorizontal, kBlack), {0, 6}, "..........|##########"},
  };
  for (const Row& row : rows) {
    Surface s("..........|..........");
    s.dc.SetTextColor(kBlack);
    s.dc.SetBkColor(kWhite);
    s.dc.SelectBrush(row.brush);
    s.dc.SetBrushOrg(row.origin.x, row.origin.y);
    s.dc.PatBlt(0, 0, 10, 2, kPatCopy);
    EXPECT_EQ(s.Shows(), row.picture) << row.origin.x << "," << row.origin.y;
  }
}

TEST(RasterBlit, HatchGapsShowTheBackgroundOnlyInOpaqueMode) {
  Surface opaque("gggggggggg"), transparent("gggggggggg");
  for (Surface* s : {&opaque, &transparent}) {
    s->dc.SetBkColor(kRed);
    s->dc.SelectBrush(Brush::Hatch(kHsVertical, kBlue));
  }
  transparent.dc.SetBkMode(kTransparent);
  opaque.dc.PatBlt(0, 0, 10, 1, kPatCopy);
  transparent.dc.PatBlt(0, 0, 10, 1, kPatCopy);
  EXPECT_EQ(opaque.Shows(), "rrrrbrrrrr");
  EXPECT_EQ(transparent.Shows(), "ggggbggggg");
}

}  // namespace
}  // namespace tav
