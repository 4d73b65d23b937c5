#include "platform/raster/raster_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "platform/raster/raster_device.h"
#include "platform/raster/raster_target.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;
using Pixels = std::vector<std::pair<int, int>>;

Pixels Walk(int x0, int y0, int x1, int y1) {
  LineWalk walk(x0, y0, x1, y1);
  Pixels out;
  for (int64_t i = 0; i < walk.Steps(); ++i) {
    int x, y;
    walk.At(i, &x, &y);
    out.emplace_back(x, y);
  }
  return out;
}

// From (5, 5) in every octant, on the axes and diagonals, and with exact ties of the minor
// coordinate, which go to the smaller coordinate; the end point is never drawn.
TEST(RasterLine, PixelsInEveryOctant) {
  struct Row { int dx, dy; Pixels pixels; };
  const Row rows[] = {
      {5, 2, {{5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 7}}},
      {2, 5, {{5, 5}, {5, 6}, {6, 7}, {6, 8}, {7, 9}}},
      {-2, 5, {{5, 5}, {5, 6}, {4, 7}, {4, 8}, {3, 9}}},
      {-5, 2, {{5, 5}, {4, 5}, {3, 6}, {2, 6}, {1, 7}}},
      {-5, -2, {{5, 5}, {4, 5}, {3, 4}, {2, 4}, {1, 3}}},
      {-2, -5, {{5, 5}, {5, 4}, {4, 3}, {4, 2}, {3, 1}}},
      {2, -5, {{5, 5}, {5, 4}, {6, 3}, {6, 2}, {7, 1}}},
      {5, -2, {{5, 5}, {6, 5}, {7, 4}, {8, 4}, {9, 3}}},
      {4, 2, {{5, 5}, {6, 5}, {7, 6}, {8, 6}}},     // ties: the upper pixel
      {4, -2, {{5, 5}, {6, 4}, {7, 4}, {8, 3}}},
      {-4, 2, {{5, 5}, {4, 5}, {3, 6}, {2, 6}}},
      {2, 4, {{5, 5}, {5, 6}, {6, 7}, {6, 8}}},     // ties: the left pixel
      {-2, 4, {{5, 5}, {4, 6}, {4, 7}, {3, 8}}},
      {3, 3, {{5, 5}, {6, 6}, {7, 7}}},
      {3, -3, {{5, 5}, {6, 4}, {7, 3}}},
      {3, 0, {{5, 5}, {6, 5}, {7, 5}}},
      {0, -3, {{5, 5}, {5, 4}, {5, 3}}},
      {0, 0, {}},
  };
  for (const Row& row : rows) EXPECT_EQ(Walk(5, 5, 5 + row.dx, 5 + row.dy), row.pixels) << row.dx << "," << row.dy;
}

// A line and its reverse light the same pixels except that each includes its own start.
TEST(RasterLine, ReverseLightsTheSamePixels) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coord(-40, 40);
  for (int n = 0; n < 2000; ++n) {
    int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
    if (x0 == x1 && y0 == y1) continue;
    Pixels f = Walk(x0, y0, x1, y1), r = Walk(x1, y1, x0, y0);
    std::set<std::pair<int, int>> forward(f.begin(), f.end()), reverse(r.begin(), r.end());
    forward.insert({x1, y1});
    reverse.insert({x0, y0});
    ASSERT_EQ(forward, reverse) << x0 << "," << y0 << " - " << x1 << "," << y1;
  }
}

// Whether the steps [first, end) are exactly those whose pixels lie in the box.
testing::AssertionResult HoldsExactlyTheInside(const LineWalk& walk, const RasterRect& box) {
  auto [first, end] = walk.StepsInside(box);
  if (first > end) return testing::AssertionFailure() << "first " << first << " after end " << end;
  for (int64_t i = 0; i < walk.Steps(); ++i) {
    int x, y;
    walk.At(i, &x, &y);
    if (box.Contains(x, y) != (i >= first && i < end))
      return testing::AssertionFailure() << "step " << i << " at " << x << "," << y << ", run " << first << "-" << end;
  }
  return testing::AssertionSuccess();
}

TEST(RasterLine, StepsInsideABoxAreExactlyThoseWhosePixelsLieInIt) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coord(-30, 30);
  for (int n = 0; n < 2000; ++n) {
    int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
    RasterRect box = RasterRect{coord(random), coord(random), coord(random), coord(random)}.Normalized();
    ASSERT_TRUE(HoldsExactlyTheInside(LineWalk(x0, y0, x1, y1), box)) << n;
  }
  // Every slope from two starts against boxes whose edges fall before, on and after the
  // lines' pixels, ties of the rounding included.
  const int edges[] = {-10, -4, -1, 0, 1, 3, 6, 10};
  for (auto [x0, y0] : Pixels{{0, 0}, {1, -1}}) {
    for (int x1 = -9; x1 <= 9; ++x1) {
      for (int y1 = -9; y1 <= 9; ++y1) {
        LineWalk walk(x0, y0, x1, y1);
        for (int l : edges)
          for (int r : edges)
            for (int t : edges)
              for (int b : edges)
                if (l < r && t < b) {
                  ASSERT_TRUE(HoldsExactlyTheInside(walk, {l, t, r, b}))
                      << x0 << "," << y0 << " - " << x1 << "," << y1 << " in " << l << "," << t << "," << r << "," << b;
                }
      }
    }
  }
}

// The steps inside a box found by halving the steps with At, as the pixels were once
// found: the answer for lines far too long to check pixel by pixel.
std::pair<int64_t, int64_t> StepsInsideBySearch(const LineWalk& walk, int64_t dx, int64_t dy, const RasterRect& box) {
  const int64_t steps = walk.Steps();
  if (steps == 0 || box.IsEmpty()) return {0, 0};
  auto firstTrue = [steps](auto pred) {
    int64_t lo = 0, hi = steps;
    while (lo < hi) {
      int64_t mid = lo + (hi - lo) / 2;
      if (pred(mid)) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };
  auto coord = [&](bool xAxis, int64_t i) {
    int x, y;
    walk.At(i, &x, &y);
    return int64_t{xAxis ? x : y};
  };
  int64_t first = 0, end = steps;
  auto narrow = [&](bool xAxis, bool increasing, int64_t lo, int64_t hi) {
    if (increasing) {
      first = std::max(first, firstTrue([&](int64_t i) { return coord(xAxis, i) >= lo; }));
      end = std::min(end, firstTrue([&](int64_t i) { return coord(xAxis, i) >= hi; }));
    } else {
      first = std::max(first, firstTrue([&](int64_t i) { return coord(xAxis, i) < hi; }));
      end = std::min(end, firstTrue([&](int64_t i) { return coord(xAxis, i) < lo; }));
    }
  };
  narrow(true, dx >= 0, box.left, box.right);
  narrow(false, dy >= 0, box.top, box.bottom);
  if (end < first) end = first;
  return {first, end};
}

TEST(RasterLine, StepsInsideOfLongLinesAreWhatASearchFinds) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> far(INT32_MIN, INT32_MAX), near(-3000, 3000), edge(-1, 1);
  for (int n = 0; n < 4000; ++n) {
    const bool huge = n % 2 == 0;
    int x0 = huge ? far(random) : near(random), y0 = huge ? far(random) : near(random);
    int x1 = huge ? far(random) : near(random), y1 = huge ? far(random) : near(random);
    if (n % 8 == 1) y1 = y0 + edge(random);  // nearly flat (near lines only: n is odd)
    if (n % 8 == 3) x1 = x0 + edge(random);  // nearly steep
    LineWalk walk(x0, y0, x1, y1);
    auto clamp = [](int v) { return std::clamp<int64_t>(v, -(int64_t{1} << 29), int64_t{1} << 29); };
    const int64_t dx = clamp(x1) - clamp(x0), dy = clamp(y1) - clamp(y0);
    for (RasterRect box : {RasterRect{0, 0, 640, 480}, RasterRect{-2000, 100, 2500, 101},
                           RasterRect{37, -2500, 38, 2500}, RasterRect{near(random), near(random), near(random), near(random)}.Normalized(),
                           RasterRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}) {
      auto expected = StepsInsideBySearch(walk, dx, dy, box);
      auto found = walk.StepsInside(box);
      // An empty run may lie anywhere.
      if (expected.first == expected.second) {
        ASSERT_EQ(found.first, found.second) << n;
      } else {
        ASSERT_EQ(found, expected) << n << ": " << x0 << "," << y0 << " - " << x1 << "," << y1;
      }
    }
  }
}

// A cursor steps through exactly the pixels At finds, from any step on: every slope of
// short lines from their first step, their middle and their last, and long and far lines
// from steps along them.
TEST(RasterLine, CursorsWalkThePixelsAtFinds) {
  auto compare = [](const LineWalk& walk, int64_t from, int64_t count) -> testing::AssertionResult {
    LineWalk::Cursor c = walk.From(from);
    const int64_t last = std::min(walk.Steps(), from + count);
    // sameAhead[i - from]: the steps after i, up to last, with the minor coordinate of i.
    std::vector<int64_t> sameAhead(static_cast<size_t>(std::max<int64_t>(last - from, 0)), 0);
    for (int64_t i = last - 2; i >= from; --i) {
      int x0, y0, x1, y1;
      walk.At(i, &x0, &y0);
      walk.At(i + 1, &x1, &y1);
      if ((walk.XMajor() ? y0 == y1 : x0 == x1)) sameAhead[static_cast<size_t>(i - from)] = sameAhead[static_cast<size_t>(i - from + 1)] + 1;
    }
    for (int64_t i = from; i < last; ++i, c.Next()) {
      int x, y;
      walk.At(i, &x, &y);
      if (c.X() != x || c.Y() != y)
        return testing::AssertionFailure() << "from " << from << ", step " << i << ": " << c.X() << "," << c.Y()
                                           << " for " << x << "," << y;
      // The steps ahead that keep the minor coordinate, as far as the walk is checked,
      // and a skip over them lands where At says.
      const int64_t same = sameAhead[static_cast<size_t>(i - from)];
      const int64_t ahead = std::min(c.SameMinorAhead(), last - i - 1);
      if (ahead != same) return testing::AssertionFailure() << "step " << i << ": " << ahead << " ahead for " << same;
      LineWalk::Cursor skipped = c;
      skipped.Skip(ahead);
      walk.At(i + ahead, &x, &y);
      if (skipped.X() != x || skipped.Y() != y) return testing::AssertionFailure() << "skip from step " << i;
    }
    return testing::AssertionSuccess();
  };
  for (auto [x0, y0] : Pixels{{0, 0}, {3, -2}, {-7, 11}}) {
    for (int dx = -40; dx <= 40; ++dx) {
      for (int dy = -40; dy <= 40; ++dy) {
        LineWalk walk(x0, y0, x0 + dx, y0 + dy);
        for (int64_t from : {int64_t{0}, walk.Steps() / 2, walk.Steps() - 1}) {
          if (from < 0 || from >= walk.Steps()) continue;
          ASSERT_TRUE(compare(walk, from, walk.Steps())) << dx << "," << dy;
        }
      }
    }
  }
  std::mt19937 random(23);
  std::uniform_int_distribution<int> far(INT32_MIN, INT32_MAX), near(-5000, 5000);
  for (int n = 0; n < 3000; ++n) {
    const bool huge = n % 2 == 0;
    LineWalk walk(huge ? far(random) : near(random), huge ? far(random) : near(random), huge ? far(random) : near(random),
                  huge ? far(random) : near(random));
    if (walk.Steps() == 0) continue;
    std::uniform_int_distribution<int64_t> step(0, walk.Steps() - 1);
    ASSERT_TRUE(compare(walk, step(random), huge ? 300 : walk.Steps())) << n;
    ASSERT_TRUE(compare(walk, std::max<int64_t>(0, walk.Steps() - 300), 300)) << n;
  }
}

TEST(RasterLine, HugeCoordinatesWalkOnlyTheVisiblePart) {
  LineWalk walk(-2000000000, 3, 2000000000, 3);
  auto [first, end] = walk.StepsInside({0, 0, 10, 10});
  EXPECT_EQ(end - first, 10);
}

struct Canvas {
  explicit Canvas(const std::string& picture) : bitmap(FromPicture(picture)), dc(bitmap.get()) {}
  std::unique_ptr<Bitmap> bitmap;
  DeviceContext dc;
};

TEST(RasterLine, LineToLeavesOutTheLastPixelAndAFurtherStepDrawsIt) {
  Canvas c("........|........");
  c.dc.MoveTo(1, 0);
  EXPECT_TRUE(c.dc.LineTo(6, 0));
  c.dc.MoveTo(1, 1);
  c.dc.LineTo(6, 1);
  c.dc.LineTo(5, 1);  // the way the end pixel is asked for
  EXPECT_EQ(Picture(*c.bitmap), ".#####..|.######.");
  EXPECT_EQ(c.dc.CurrentPosition(), (RasterPoint{5, 1}));
}

TEST(RasterLine, StyledPensRunTheirDashesAcrossJoinedLines) {
  struct Row { int style; int bkMode; std::string picture; };
  const Row rows[] = {
      {kPsDot, kTransparent, "###...###...###...###..."},
      {kPsDot, kOpaque, "###rrr###rrr###rrr###rrr"},
      {kPsDash, kTransparent, "##################......"},
      {kPsDashDot, kTransparent, "#########......###......"},
      {kPsDashDotDot, kTransparent, "#########...###...###..."},
      {kPsSolid, kOpaque, "########################"},
  };
  for (const Row& row : rows) {
    Canvas c("........................");
    c.dc.SelectPen(Pen(row.style, 1, kBlack));
    c.dc.SetBkColor(kRed);
    c.dc.SetBkMode(row.bkMode);
    c.dc.MoveTo(0, 0);
    c.dc.LineTo(7, 0);  // the pattern goes on where the first piece stopped
    c.dc.LineTo(24, 0);
    EXPECT_EQ(Picture(*c.bitmap), row.picture) << row.style;
  }
}

TEST(RasterLine, WidePensAreSolidAndRoundEnded) {
  Canvas c(".........|.........|.........|.........|.........|.........|.........");
  c.dc.SelectPen(Pen(kPsDot, 3, kBlack));
  c.dc.MoveTo(2, 3);
  c.dc.LineTo(6, 3);
  EXPECT_EQ(Picture(*c.bitmap), ".........|.........|.#######.|.#######.|.#######.|.........|.........");
}

// A wide pen covers the pixels nearer to the segment than half its width: as many rows
// (or columns) as it is wide, odd or even, along the axes and along a diagonal.
TEST(RasterLine, WidePensCoverTheirWidth) {
  for (int width : {2, 3, 4, 10}) {
    auto bitmap = WhiteColour(40, 40);
    DeviceContext dc(bitmap.get());
    dc.SelectPen(Pen(kPsSolid, width, kBlack));
    dc.MoveTo(5, 20);
    dc.LineTo(35, 20);
    dc.MoveTo(20, 5);
    dc.LineTo(20, 35);
    int rows = 0, columns = 0;
    for (int i = 0; i < 40; ++i) {
      rows += bitmap->Pixel(10, i) == kBlack;
      columns += bitmap->Pixel(i, 30) == kBlack;
    }
    EXPECT_EQ(rows, width) << width;
    EXPECT_EQ(columns, width) << width;
  }
  auto bitmap = WhiteColour(40, 40);
  DeviceContext dc(bitmap.get());
  dc.SelectPen(Pen(kPsSolid, 10, kBlack));
  dc.MoveTo(5, 5);
  dc.LineTo(35, 35);
  int across = 0;  // along the other diagonal through the middle
  for (int i = 0; i < 40; ++i) across += bitmap->Pixel(i, 39 - i) == kBlack || bitmap->Pixel(i, 40 - i) == kBlack;
  EXPECT_GE(across, 6);
  EXPECT_LE(across, 8);
  EXPECT_EQ(bitmap->Pixel(20, 20), kBlack);
  EXPECT_EQ(bitmap->Pixel(28, 20), kWhite);
}

TEST(RasterLine, AWidePenOfNoLengthDrawsADot) {
  Canvas c(".......|.......|.......|.......|.......");
  c.dc.SelectPen(Pen(kPsInsideFrame, 3, kBlack));
  c.dc.MoveTo(3, 2);
  c.dc.LineTo(3, 2);
  EXPECT_EQ(Picture(*c.bitmap), ".......|..###..|..###..|..###..|.......");
}

TEST(RasterLine, AWideXorPolylinePaintsItsCornerOnce) {
  auto bitmap = WhiteColour(12, 10);
  DeviceContext dc(bitmap.get());
  dc.SelectPen(Pen(kPsSolid, 3, kWhite));
  dc.SetROP2(kR2XorPen);
  dc.Polyline({{1, 1}, {8, 1}, {8, 7}});
  for (auto [x, y] : Pixels{{7, 0}, {8, 0}, {9, 0}, {8, 1}, {9, 1}, {9, 2}, {7, 2}, {8, 4}})
    EXPECT_EQ(bitmap->Pixel(x, y), kBlack) << x << "," << y;
  EXPECT_EQ(bitmap->Pixel(5, 5), kWhite);
}

// Every binary mode on a line of one pixel: pen red over a green-and-blue destination.
TEST(RasterLine, BinaryModesCombinePenAndDestination) {
  const ColorRef pen = Rgb(0xF0, 0x0F, 0x33), dest = Rgb(0x3C, 0xAA, 0x0F);
  auto mix = [](ColorRef a, ColorRef b, uint32_t (*f)(uint32_t, uint32_t)) {
    return Rgb(f(RedOf(a), RedOf(b)) & 0xFF, f(GreenOf(a), GreenOf(b)) & 0xFF, f(BlueOf(a), BlueOf(b)) & 0xFF);
  };
  struct Row { int rop2; uint32_t (*f)(uint32_t p, uint32_t d); };
  const Row rows[] = {
      {kR2Black, [](uint32_t, uint32_t) { return 0u; }},           {kR2NotMergePen, [](uint32_t p, uint32_t d) { return ~(p | d); }},
      {kR2MaskNotPen, [](uint32_t p, uint32_t d) { return ~p & d; }}, {kR2NotCopyPen, [](uint32_t p, uint32_t) { return ~p; }},
      {kR2MaskPenNot, [](uint32_t p, uint32_t d) { return p & ~d; }}, {kR2Not, [](uint32_t, uint32_t d) { return ~d; }},
      {kR2XorPen, [](uint32_t p, uint32_t d) { return p ^ d; }},      {kR2NotMaskPen, [](uint32_t p, uint32_t d) { return ~(p & d); }},
      {kR2MaskPen, [](uint32_t p, uint32_t d) { return p & d; }},     {kR2NotXorPen, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
      {kR2Nop, [](uint32_t, uint32_t d) { return d; }},               {kR2MergeNotPen, [](uint32_t p, uint32_t d) { return ~p | d; }},
      {kR2CopyPen, [](uint32_t p, uint32_t) { return p; }},           {kR2MergePenNot, [](uint32_t p, uint32_t d) { return p | ~d; }},
      {kR2MergePen, [](uint32_t p, uint32_t d) { return p | d; }},    {kR2White, [](uint32_t, uint32_t) { return ~0u; }},
  };
  for (const Row& row : rows) {
    auto bitmap = Bitmap::MakeColour(3, 1);
    bitmap->Fill(dest);
    DeviceContext dc(bitmap.get());
    dc.SelectPen(Pen(kPsSolid, 1, pen));
    dc.SetROP2(row.rop2);
    dc.MoveTo(0, 0);
    dc.LineTo(2, 0);
    EXPECT_EQ(bitmap->Pixel(1, 0), mix(pen, dest, row.f)) << row.rop2;
    EXPECT_EQ(bitmap->Pixel(2, 0), dest) << row.rop2;
    EXPECT_EQ(bitmap->ColourRow(0)[1] >> 24, 0xFFu) << row.rop2;
  }
}

TEST(RasterLine, NullPenOnlyMoves) {
  Canvas c(".....");
  c.dc.SelectPen(Pen(kPsNull, 1, kBlack));
  c.dc.MoveTo(0, 0);
  EXPECT_TRUE(c.dc.LineTo(5, 0));
  EXPECT_EQ(Picture(*c.bitmap), ".....");
  EXPECT_EQ(c.dc.CurrentPosition(), (RasterPoint{5, 0}));
}

// A column paints what a span of each of its pixels would: through every clip rectangle
// that holds the pixel (overlapping ones twice), with the pattern's own value and gaps at
// each row, combined with the destination, on colour and monochrome bitmaps alike.
TEST(RasterLine, ColumnsPaintWhatOnePixelSpansWould) {
  const std::vector<RasterRect> clip = {{0, 0, 7, 9}, {2, 4, 9, 12}, {1, 10, 4, 14}};
  for (bool mono : {false, true}) {
    for (int hatch : {-1, 0, 3}) {
      for (uint8_t rop : {uint8_t{0xF0}, uint8_t{0x5A}, uint8_t{0xA0}}) {
        auto columns = mono ? Bitmap::MakeMono(9, 14) : WhiteColour(9, 14);
        auto spans = mono ? Bitmap::MakeMono(9, 14) : WhiteColour(9, 14);
        for (int y = 0; y < 14; ++y) {
          for (int x = 0; x < 9; ++x) {
            ColorRef c = (x * 7 + y * 3) % 5 < 2 ? kRed : (x + y) % 3 ? kWhite : kBlack;
            columns->SetPixel(x, y, c);
            spans->SetPixel(x, y, c);
          }
        }
        ResolveColours colours{kBlack, kWhite, false};
        Brush brush = hatch < 0 ? Brush::Solid(kBlue) : Brush::Hatch(hatch, kBlue);
        PatternSource pattern = PatternSource::FromBrush(brush, *columns, colours, 1, 2);
        RasterTarget byColumn(*columns, clip), bySpan(*spans, clip);
        for (int x = 0; x < 9; ++x) {
          byColumn.PaintColumn(x, x % 3, 14 - x % 2, pattern, Rop3Kernel(rop));
          for (int y = x % 3; y < 14 - x % 2; ++y) bySpan.PaintSpan(y, x, x + 1, pattern, Rop3Kernel(rop));
        }
        for (int y = 0; y < 14; ++y)
          for (int x = 0; x < 9; ++x)
            ASSERT_EQ(columns->Pixel(x, y), spans->Pixel(x, y))
                << "at " << x << "," << y << ", mono " << mono << ", hatch " << hatch << ", rop " << int(rop);
      }
    }
  }
}

// Lines drawn through a context light the pixels of their walks that its clip holds, each
// once: exclusive-or and copying lines of every slope, joined and apart, under a clip of
// two rectangles, on colour and monochrome bitmaps, match the pixels At lists.
TEST(RasterLine, ClippedLinesLightTheirWalksPixelsOnce) {
  for (bool xorPen : {true, false}) {
    constexpr int kSize = 48;
    Region clip(RasterRect{6, 4, 40, 30});
    clip.Combine(clip, Region(RasterRect{12, 30, 27, 44}), kRgnOr);
    std::mt19937 random(29);
    std::uniform_int_distribution<int> coord(-20, kSize + 20);
    for (bool mono : {false, true}) {
      auto drawn = mono ? Bitmap::MakeMono(kSize, kSize) : Bitmap::MakeColour(kSize, kSize);
      drawn->Fill(kWhite);
      std::vector<uint8_t> expected(kSize * kSize, 0);
      DeviceContext dc(drawn.get());
      dc.SelectClipRgn(&clip);
      dc.SelectPen(Pen(kPsSolid, 1, xorPen ? kWhite : kBlack));
      dc.SetROP2(xorPen ? kR2XorPen : kR2CopyPen);
      RasterPoint at{coord(random), coord(random)};
      dc.MoveTo(at.x, at.y);
      for (int n = 0; n < 3000; ++n) {
        RasterPoint to{coord(random), coord(random)};
        if (n % 5 == 0) {  // a fresh start
          at = to;
          dc.MoveTo(at.x, at.y);
          continue;
        }
        if (n % 7 == 0) to.y = at.y;
        if (n % 11 == 0) to.x = at.x;
        dc.LineTo(to.x, to.y);
        LineWalk walk(at.x, at.y, to.x, to.y);
        for (int64_t i = 0; i < walk.Steps(); ++i) {
          int x, y;
          walk.At(i, &x, &y);
          if (!clip.Contains(x, y)) continue;
          uint8_t& e = expected[static_cast<size_t>(y * kSize + x)];
          e = xorPen ? e ^ 1 : 1;
        }
        at = to;
      }
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
          ASSERT_EQ(drawn->Pixel(x, y), expected[static_cast<size_t>(y * kSize + x)] ? kBlack : kWhite)
              << "at " << x << "," << y << ", mono " << mono << ", xor " << xorPen;
    }
  }
}

}  // namespace
}  // namespace tav
