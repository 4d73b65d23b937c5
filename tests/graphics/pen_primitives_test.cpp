// The pen, colour and fill primitives: what the reporters see after the setters, the
// errors of bad input, and the pixels that pens, fills, polygons, dots and backgrounds
// leave on the paper.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/primitives/logo_options.h"
#include "frame/basic_colors.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

class PenTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    LogoOptions.polygon = 0;
  }
  void TearDown() override {
    LogoOptions.polygon = 0;
    GraphicsTest::TearDown();
  }
  // The paper's pixel at a turtle point.
  uint32_t At(int x, int y) const { return PaperPixel(AreaX(x), AreaY(y)); }
  uint32_t OnWindow(int x, int y) const { return WindowPixel(AreaX(x), AreaY(y)); }
  // How many pixels of the column x, from y0 to y1, are not white.
  int Inked(int x, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += At(x, y) != kWhite;
    return n;
  }
  int InkedRow(int y, int x0, int x1) const {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += At(x, y) != kWhite;
    return n;
  }
};

uint32_t Basic(int n) { return BasicColors[n]; }

TEST_F(PenTest, SettersAndReporters) {
  RunRows({
      {"[print pen]", "pd\n"},
      {"[pu print pen]", "pu\n"},
      {"[px print pen]", "px\n"},
      {"[pe print pen]", "pe\n"},
      {"[pd print pen]", "pd\n"},
      // Any name of the four primitives, also a long one.
      {"[setpen \"penup print pen]", "pu\n"},
      {"[setpen \"PenErase print pen]", "pe\n"},
      {"[setpen \"pd print pen]", "pd\n"},
      {"[print pc print fc]", "0\n0\n"},
      {"[setpc 4 print pc print fc]", "4\n4\n"},
      // setpencolour also sets the fill colour; setfillcolour only that.
      {"[setpc [255 0 0] show pc show fc]", "[255 0 0]\n[255 0 0]\n"},
      {"[setfc 4 show fc show pc]", "4\n[255 0 0]\n"},
      {"[setpencolor 2 print pencolor print fillcolor]", "2\n2\n"},
      {"[setpw 0 print pw]", "1\n"},
      {"[setpw 65535 print pw]", "65535\n"},
      {"[setpattern 3 setfp 5 print pattern print fp]", "3\n5\n"},
      {"[setfp 0 print pattern print fp]", "3\n0\n"},
      {"[setpenstate [pu [1 2 3] 0 2] show penstate]", "[pu [1 2 3] 1 2]\n"},
      {"[setpenstate [pendown 4 3 0] show penstate print fc]", "[pd 4 3 0]\n2\n"},
      {"[print bg]", "15\n"},
      {"[setbg 4 print bg]", "4\n"},
      {"[setbackground [10 20 30] show background]", "[10 20 30]\n"},
      {"[( setbg 1 0 ) print bg]", "1\n"},
      {"[( setbg [] 2 ) print bg]", "1\n"},
      // With nobody told the setters do nothing; the reporters fail.
      {"[tell [] setpc 3 pu setpw 5]", ""},
      {"[tell [] print pc]", "", kErrorNobodyTold},
      {"[tell [] print penstate]", "", kErrorNobodyTold},
      {"[tell [] print dotcolour]", "", kErrorNobodyTold},
      {"[tell 0 print pc print pen]", "4\npd\n"},
  });
}

TEST_F(PenTest, BadInputChangesNothing) {
  Ok("[setpenstate [pd 4 3 1]]");
  RunRows({
      {"[setpen \"fd]", "", kErrorBadWord, "fd"},
      {"[setpen \"nosuchname]", "", kErrorBadWord, "nosuchname"},
      {"[setpen [pd]]", "", kErrorNeedsPlainWord, "[pd]"},
      {"[setpc [1 2]]", "", kErrorBadColour, "[1 2]"},
      {"[setpc [1 2 256]]", "", kErrorBadColour, "[1 2 256]"},
      {"[setpc []]", "", kErrorBadColour, "[]"},
      {"[setfc [a b c]]", "", kErrorBadColour, "[a b c]"},
      {"[setpc 16]", "", kErrorOutOfRange, "[0 15 16]"},
      {"[setpc -1]", "", kErrorOutOfRange, "[0 15 -1]"},
      {"[setpc \"red]", "", kErrorOutOfRange},
      {"[setpc emptyimage]", "", kErrorOutOfRange},
      {"[setpw 65536]", "", kErrorOutOfRange},
      {"[setpattern 16]", "", kErrorOutOfRange},
      {"[setfillmode 2]", "", kErrorOutOfRange},
      // The first bad item stops setpenstate before anything changes.
      {"[setpenstate [pd 4 3 7]]", "", kErrorOutOfRange},
      {"[setpenstate [xx 4 3 1]]", "", kErrorBadWord, "[xx 4 3 1]"},
      {"[setpenstate [[pd] 4 3 1]]", "", kErrorBadWord, "[[pd] 4 3 1]"},
      {"[setpenstate [pu [1 2] 3 1]]", "", kErrorBadColour, "[1 2]"},
      {"[setpenstate [pu 4 3]]", "", kErrorNeedsFourItems},
      {"[setpenstate \"pd]", "", kErrorNeedsFourItems},
      {"[show penstate]", "[pd 4 3 1]\n"},
      {"[( setbg [] 1 )]", "", kErrorBadColour, "[]"},
      {"[( setbg 3 3 )]", "", kErrorOutOfRange, "[0 1 3]"},
      {"[( setbg 3 -1 )]", "", kErrorOutOfRange, "[0 1 -1]"},
      {"[( setbg )]", "", kErrorTooFewInputs},
      {"[( setbg 1 1 1 )]", "", kErrorTooManyInputs},
      {"[print bg]", "15\n"},
  });
}

// Each row draws a line up from home and looks at the pixels of its middle.
TEST_F(PenTest, PenStatesAndColoursOfLines) {
  struct Row {
    std::string instructions;
    uint32_t middle;
  };
  const std::vector<Row> rows = {
      {"[fd 20]", kBlack},
      {"[setpc 4 fd 20]", Basic(4)},
      {"[setpc [10 20 30] fd 20]", Rgb(10, 20, 30)},
      {"[pu fd 20]", kWhite},
      // The erase pen draws in the background colour.
      {"[fd 20 pe bk 20]", kWhite},
      {"[( setbg 2 0 ) fd 20 pe bk 20]", Basic(2)},
      // The reverse pen inverts what lies under it, whatever its colour, and a second
      // line restores.
      {"[px fd 20]", kBlack},
      {"[setpc 4 px fd 20]", kBlack},
      {"[setpc 15 px fd 20 bk 20]", kWhite},
      {"[setpc 4 fd 20 setpc 0 px bk 20]", Basic(4) ^ 0xFFFFFF},
  };
  for (const Row& row : rows) {
    Ok("[setpenstate [pd 0 1 0] setbg 15 cs]");
    Ok(row.instructions);
    EXPECT_EQ(At(0, 10), row.middle) << row.instructions;
    EXPECT_EQ(OnWindow(0, 10), row.middle) << row.instructions;
    EXPECT_EQ(At(1, 10), kWhite) << row.instructions;
  }
}

TEST_F(PenTest, WidthsAndPatterns) {
  // A wide pen is drawn inside its frame, solid whatever the pattern.
  Ok("[setpw 10 setpattern 2 rt 90 fd 100]");
  EXPECT_EQ(Inked(50, -10, 10), 10);
  EXPECT_EQ(InkedRow(0, 10, 90), 81);
  struct Row {
    std::string instructions;
    int inked;  // of the 81 pixels of the line's middle
  };
  const std::vector<Row> rows = {
      {"[setpattern 0 fd 100]", 81},
      {"[setpattern 1 fd 100]", -1},
      {"[setpattern 2 fd 100]", -1},
      {"[setpattern 2 setpw 3 fd 100]", 81},
      // A pattern above 4 leaves the pen's style as it was.
      {"[setpattern 1 fd 1 setpattern 7 fd 99]", -1},
      {"[setpattern 0 fd 1 setpattern 9 fd 99]", 81},
  };
  for (const Row& row : rows) {
    Ok("[setpenstate [pd 0 1 0] cs seth 0]");
    Ok(row.instructions);
    const int inked = Inked(0, 10, 90);
    if (row.inked >= 0) EXPECT_EQ(inked, row.inked) << row.instructions;
    else EXPECT_TRUE(inked > 20 && inked < 75) << row.instructions << ": " << inked;
  }
}

TEST_F(PenTest, FillModesAndColours) {
  // A red square of side 40 with a black stroke through its middle.
  const std::string square = "[cs setpc 4 repeat 4 [fd 40 rt 90] pu setxy 20 1 pd setpc 0 setxy 20 39 pu setpc 4 ";
  struct Row {
    std::string instructions;
    uint32_t inside, across, outside, stroke;
  };
  const std::vector<Row> rows = {
      // Mode 1 floods up to the pen colour: over the black stroke, not over the red border.
      {"setxy 10 20 setfc 2 setfillmode 1 fill]", Basic(2), Basic(2), kWhite, Basic(2)},
      // Mode 0 fills the connected area of the colour under the turtle.
      {"setxy 10 20 setfc 2 setfillmode 0 fill]", Basic(2), kWhite, kWhite, kBlack},
      // Outside the square mode 1 floods the whole paper up to the border.
      {"setxy -10 20 setfc 2 setfillmode 1 fill]", kWhite, kWhite, Basic(2), kBlack},
      // The erase pen fills with the background colour; the reverse pen inverts.
      {"setxy 10 20 setfc 2 setfillmode 0 fill setfc 3 pe fill]", kWhite, kWhite, kWhite, kBlack},
      {"setxy 10 20 setfc 15 setfillmode 0 px fill]", kBlack, kWhite, kWhite, kBlack},
      {"setxy 10 20 setfc 2 setfillmode 0 px fill]", kBlack, kWhite, kWhite, kBlack},
      {"setxy 10 20 setfc [1 2 3] setfillmode 0 fill]", Rgb(1, 2, 3), kWhite, kWhite, kBlack},
  };
  for (const Row& row : rows) {
    Ok("[setpenstate [pd 0 1 0] setfp 0 seth 0]");
    Ok(square + row.instructions);
    EXPECT_EQ(At(10, 20), row.inside) << row.instructions;
    EXPECT_EQ(At(30, 20), row.across) << row.instructions;
    EXPECT_EQ(At(-20, 20), row.outside) << row.instructions;
    EXPECT_EQ(At(0, 20), Basic(4)) << row.instructions;
    EXPECT_EQ(At(20, 20), row.stroke) << row.instructions;
    // The window shows the paper.
    EXPECT_EQ(OnWindow(10, 20), row.inside) << row.instructions;
  }
}

TEST_F(PenTest, FillsOnEmptyPaperAtTheEdgesAndWithHatches) {
  Ok("[setfc 2 fill]");
  EXPECT_EQ(PaperPixel(0, 0), Basic(2));
  EXPECT_EQ(PaperPixel(599, 399), Basic(2));
  // A hatch of horizontal lines: some rows coloured, the others left as they were.
  Ok("[cs setfc 4 setfp 5 fill]");
  int rows = Inked(0, 0, 15);
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 16);
  EXPECT_EQ(InkedRow(0, -50, 50) % 101, 0);
  // Off the paper there is nothing to fill; on its corner pixel the fill works.
  Ok("[cs window pu setxy 1000 0 fill]");
  EXPECT_EQ(PaperPixel(599, 200), kWhite);
  Ok("[cs setfp 0 setxy -299 199 fill]");
  EXPECT_EQ(PaperPixel(0, 0), Basic(4));
  // An own rectangle clips the fill.
  Ok("[cs setxy 0 0 ( window [-10 10 [10 -10]] ) fill]");
  EXPECT_EQ(At(0, 0), Basic(4));
  EXPECT_EQ(At(10, 0), Basic(4));
  EXPECT_EQ(At(11, 0), kWhite);
  EXPECT_EQ(At(0, 11), kWhite);
}

TEST_F(PenTest, PolygonsAreWalksFromTheTurtle) {
  Ok("[setpc 4 setfc 2 polygon [4 [100 90]]]");
  EXPECT_EQ(Report("pos"), "0 0");
  EXPECT_EQ(Report("heading"), "0");
  EXPECT_EQ(At(50, 50), Basic(2));
  EXPECT_EQ(OnWindow(50, 50), Basic(2));
  EXPECT_EQ(At(0, 50), Basic(4));
  EXPECT_EQ(At(50, 100), Basic(4));
  EXPECT_EQ(At(-5, 50), kWhite);
  EXPECT_EQ(At(50, 105), kWhite);
  // The same square as a flat description; the outline alone leaves the inside.
  Ok("[cs setpc 4 polygonline [100 90 100 90 100 90 100 90]]");
  EXPECT_EQ(At(0, 50), Basic(4));
  EXPECT_EQ(At(100, 50), Basic(4));
  EXPECT_EQ(At(50, 50), kWhite);
  // Nested repeats; erase pen draws both fill and outline in the background colour.
  Ok("[cs setpc 0 setfc 0 polygon [2 [2 [50 90]]]]");
  EXPECT_EQ(At(25, 25), kBlack);
  EXPECT_EQ(At(25, 55), kWhite);
  Ok("[pe polygon [2 [2 [50 90]]]]");
  EXPECT_EQ(At(25, 25), kWhite);
  EXPECT_EQ(At(0, 25), kWhite);
}

TEST_F(PenTest, PolygonDescriptions) {
  RunRows({
      {"[polygon [100 90 100]]", "", kErrorBadListItem, "[100 90 100]"},
      {"[polygon [a 90]]", "", kErrorBadListItem, "[a 90]"},
      {"[polygon [10 \"x]]", "", kErrorBadListItem},
      {"[polygon [10001 [1 1]]]", "", kErrorBadListItem, "[10001 [1 1]]"},
      {"[polygon [-1 [1 1]]]", "", kErrorBadListItem},
      {"[polygon \"x]", "", kErrorBadListItem, "x"},
      {"[polygon [0 [100 90]]]", ""},
      {"[polygon []]", ""},
      // 9998 sides and the start point are drawn; one side more is too many.
      {"[polygon [9998 [0 1]]]", ""},
      {"[polygonline [9998 [0 1]]]", ""},
      {"[polygon [9999 [0 1]]]", "", kErrorBadListItem},
      {"[polygon [100 [100 [100 [100 [0 1]]]]]]", "", kErrorBadListItem},
      // With nobody told the description is still checked.
      {"[tell [] polygon [1 2 3]]", "", kErrorBadListItem},
      {"[tell [] polygon [4 [10 90]]]", ""},
  });
  Ok("[tell 0]");
  // Repeats that give no point cost nothing, however many there are.
  const auto start = std::chrono::steady_clock::now();
  Ok("[polygon [10000 [10000 [10000 [0 [1 1]]]]]]");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Drawn on the window at once, or on the paper and then recomposed: either way the
// polygon shows and the turtles stay on top of it.
TEST_F(PenTest, PolygonsLeaveTheTurtlesOnTop) {
  for (uint8_t option : {0, 1}) {
    LogoOptions.polygon = option;
    Ok("[cs st setfc 4 polygon [4 [20 90]]]");
    EXPECT_EQ(At(10, 10), Basic(4));
    EXPECT_EQ(OnWindow(10, 10), Basic(4));
    // A pixel of the shell's pattern, over the polygon's corner.
    EXPECT_EQ(At(3, 1), Basic(4));
    EXPECT_EQ(OnWindow(3, 1), Rgb(0, 0x80, 0)) << int(option);
  }
}

TEST_F(PenTest, DotsAndDotColours) {
  Ok("[setpw 3 setpc 4 dot]");
  EXPECT_EQ(At(0, 0), Basic(4));
  EXPECT_EQ(At(1, 1), Basic(4));
  EXPECT_EQ(At(-1, -1), Basic(4));
  EXPECT_EQ(At(3, 0), kWhite);
  EXPECT_EQ(OnWindow(0, 0), Basic(4));
  RunRows({
      {"[print dotcolour]", "4\n"},
      {"[cs print dotcolor]", "15\n"},
      {"[setpc [10 20 30] setpw 1 dot show dotcolour]", "[10 20 30]\n"},
      {"[cs setpc [0 0 191] dot print dotcolour]", "1\n"},
      // The paper is read, never a turtle over it.
      {"[cs st print dotcolour]", "15\n"},
      {"[window pu setx 5000 print dotcolour]", "15\n"},
  });
}

TEST_F(PenTest, BackgroundsClearNowOrAtTheNextClean) {
  Ok("[fd 20 ( setbg 4 0 )]");
  EXPECT_EQ(Report("bg"), "4");
  EXPECT_EQ(At(0, 10), kBlack);
  EXPECT_EQ(At(10, 10), kWhite);
  Ok("[clean]");
  EXPECT_EQ(At(0, 10), Basic(4));
  EXPECT_EQ(OnWindow(10, 10), Basic(4));
  Ok("[fd 20 setbg [1 2 3]]");
  EXPECT_EQ(At(0, 10), Rgb(1, 2, 3));
  EXPECT_EQ(OnWindow(0, 10), Rgb(1, 2, 3));
  // After resetpalette the next clean is white, while bg still reports the colour set.
  Ok("[resetpalette clean]");
  EXPECT_EQ(At(10, 10), kWhite);
  EXPECT_EQ(Report("bg"), "1 2 3");
}

}  // namespace
}  // namespace tav::testing
