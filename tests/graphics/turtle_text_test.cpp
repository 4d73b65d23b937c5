// Turtle text: `ttext` writes onto the paper along the turtle's heading in its pen colour,
// `setttext` stores the font and style in the told turtles (or the default turtle), and
// `textsize` measures in the first told turtle's font.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/heap/cell_heap.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_text.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

class TurtleTextTest : public GraphicsTest {
 protected:
  // How many paper pixels of the rectangle (area pixels, edges included) are not white.
  int Inked(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += PaperPixel(x, y) != kWhite;
    return n;
  }
  std::vector<uint32_t> Pixels(int left, int top, int right, int bottom) const {
    std::vector<uint32_t> out;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) out.push_back(PaperPixel(x, y));
    return out;
  }
  const int cx = AreaX(0), cy = AreaY(0);
};

TEST_F(TurtleTextTest, TextRunsAlongTheHeadingAndStaysWhenTheTurtleMoves) {
  // The default font turns with the heading as a face does: at 90 downwards, at 270
  // upwards.
  Ok("[right 90 ttext \"Hello]");
  EXPECT_GT(Inked(cx - 40, cy + 1, cx + 2, cy + 80), 20);
  EXPECT_EQ(Inked(cx - 80, cy - 80, cx + 80, cy - 2), 0);
  EXPECT_EQ(Inked(cx + 3, cy - 80, cx + 80, cy + 80), 0);
  Window().ClearPaper();
  Ok("[setheading 270 ttext \"Hello]");
  EXPECT_GT(Inked(cx - 2, cy - 80, cx + 40, cy - 1), 20);
  EXPECT_EQ(Inked(cx - 80, cy + 2, cx + 80, cy + 80), 0);
  Window().ClearPaper();
  Ok("[setheading 0 ttext \"Hello]");
  EXPECT_GT(Inked(cx + 1, cy - 5, cx + 80, cy + 40), 20);  // to the right of the turtle
  EXPECT_EQ(Inked(cx - 80, cy - 40, cx - 2, cy + 40), 0);
  EXPECT_EQ(Inked(cx - 40, cy - 60, cx + 80, cy - 2), 0);  // nothing above it

  Window().ClearPaper();
  Ok("[setttext \"Arial [14] setheading 0 ttext \"Hello]");
  EXPECT_GT(Inked(cx + 1, cy - 5, cx + 80, cy + 40), 20);
  EXPECT_EQ(Inked(cx - 80, cy - 40, cx - 2, cy + 40), 0);
  EXPECT_EQ(Inked(cx - 40, cy - 60, cx + 80, cy - 2), 0);
  Ok("[pu forward 100]");
  EXPECT_GT(Inked(cx + 1, cy - 5, cx + 80, cy + 40), 20);  // the text stays

  Window().ClearPaper();
  Ok("[home right 90 ttext \"Hello]");  // downwards, the letters' tops to the right
  EXPECT_GT(Inked(cx - 40, cy + 1, cx + 2, cy + 80), 20);
  EXPECT_EQ(Inked(cx - 80, cy - 80, cx + 80, cy - 2), 0);
  EXPECT_EQ(Inked(cx + 3, cy - 80, cx + 80, cy + 80), 0);

  Window().ClearPaper();
  Ok("[setheading 270 ttext \"Hello]");  // upwards
  EXPECT_GT(Inked(cx - 2, cy - 80, cx + 40, cy - 1), 20);
  EXPECT_EQ(Inked(cx - 80, cy + 2, cx + 80, cy + 80), 0);
}

TEST_F(TurtleTextTest, InputsAreJoinedAsPrintWritesThem) {
  const int l = cx - 5, t = cy - 30, r = cx + 150, b = cy + 40;
  Ok("[( ttext \"hello [a [b]] )]");
  const std::vector<uint32_t> joined = Pixels(l, t, r, b);
  EXPECT_GT(Inked(l, t, r, b), 20);
  Window().ClearPaper();
  Ok("[ttext [hello a [b]]]");
  EXPECT_EQ(Pixels(l, t, r, b), joined);
}

TEST_F(TurtleTextTest, TheErasePenWritesInTheBackgroundColour) {
  Ok("[ttext \"MMMM]");
  ASSERT_GT(Inked(cx, cy - 5, cx + 100, cy + 40), 20);
  SetPen(kPenErase);
  Ok("[ttext \"MMMM]");
  EXPECT_EQ(Inked(cx, cy - 5, cx + 100, cy + 40), 0);
}

TEST_F(TurtleTextTest, SetttextStoresTheFontInTheToldTurtlesOrTheDefaultTurtle) {
  Ok("[setttext \" [12 700 1 1 1]]");
  TurtleFont font = CurrentTextFont();
  EXPECT_TRUE(font.face.empty());
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.weight, 700);
  EXPECT_TRUE(font.italic && font.opaque && font.baseline);
  Ok("[setttext \"NoSuchFaceAtAll [8]]");  // not stored; the style still is
  font = CurrentTextFont();
  EXPECT_TRUE(font.face.empty());
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.weight, 0);
  EXPECT_FALSE(font.italic || font.opaque || font.baseline);

  Ok("[tell [] setttext \" [20 400]]");
  EXPECT_EQ(GetTurtleFont(gTurtleRoots.defaultTurtle).size, 20);
  Ok("[maketurtle \"a [] tell \"a]");
  EXPECT_EQ(CurrentTextFont().size, 20);  // turtles made later start with it
  EXPECT_EQ(GetTurtleFont(FindTurtle(ByteString("0"))).size, 8);

  RunRows({
      {"[setttext \"x [1 2 3 4 5 6]]", "", kErrorBadInput, "[1 2 3 4 5 6]"},
      {"[setttext \"x 5]", "", kErrorNeedsList, "5"},
      {"[setttext \"x [1 2 3]]", "", kErrorOutOfRange},
      {"[setttext \"x [40000]]", "", kErrorOutOfRange},
      {"[setttext emptyimage []]", "", kErrorBadWord},
  });
}

TEST_F(TurtleTextTest, TextsizeMeasuresInTheFirstToldTurtlesFont) {
  EXPECT_EQ(Report("first textsize \""), "0");
  EXPECT_NE(Report("item 2 textsize \""), "0");
  const std::string one = Report("first textsize \"M");
  const std::string two = Report("first textsize \"MM");
  EXPECT_LT(std::stoi(one), std::stoi(two));
  EXPECT_EQ(Report("count textsize [a b]"), "4");
  Run("[tell [] print textsize \"a]");
  EXPECT_EQ(Error(), kErrorNobodyTold);
  Ok("[ttext \"a]");  // nobody told: nothing written
  EXPECT_EQ(Inked(0, 0, 599, 399), 0);
}

}  // namespace
}  // namespace tav::testing
