// Shapes, phases, stamps and pictures: the built-in turtle and its phases as the heading
// turns, the pixels that turtles, stamps and put-down images leave, tints, cut pictures
// and hot spots, and bad input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/services/run_state.h"
#include "frame/basic_colors.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

constexpr int kSide = 25;
constexpr int kHot = 12;
constexpr uint32_t kShell = 0x00BF00;  // basic colour 2

class ShapePrimitivesTest : public GraphicsTest {
 protected:
  void TearDown() override {
    NoteRunState(savedRunState_);
    GraphicsTest::TearDown();
  }
  Value DefaultShape() const { return GetRef(gTurtleRoots.defaultTurtle, turtle::kShape); }
  // The pixel of phase `number` (from 1) of the default shape as it shows over white.
  uint32_t ShapePixel(int number, int x, int y) const {
    Value phase = ImagePhase(DefaultShape(), number - 1);
    const Bitmap* mask = PhaseMaskBitmap(phase);
    if (mask && mask->PixelIndex(x, y) == 1) return kWhite;
    return PhaseColourBitmap(phase)->Pixel(x, y) & 0xFFFFFF;
  }
  // Whether the window shows phase `number` with its hot spot on area pixel (px, py).
  bool ShowsPhase(int number, int px, int py) const {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (WindowPixel(px - kHot + x, py - kHot + y) != ShapePixel(number, x, y)) return false;
    return true;
  }
  uint8_t savedRunState_ = CurrentRunState();
};

TEST_F(ShapePrimitivesTest, TheBuiltInTurtleHas24PhasesThatTurnWithTheHeading) {
  Value shape = DefaultShape();
  ASSERT_EQ(ImagePhaseCount(shape), 24);
  for (int k = 0; k < 24; ++k) {
    const PhaseFields f = ReadPhaseFields(ImagePhase(shape, k));
    EXPECT_EQ(f.width, kSide);
    EXPECT_EQ(f.height, kSide);
    EXPECT_EQ(f.hotX, kHot);
    EXPECT_EQ(f.hotY, kHot);
    EXPECT_NE(f.mask, 0);
  }
  // Every sixth phase is a quarter turn of the one before; phase 1 faces up, mirrored
  // left to right onto itself; its shell is the basic green that tints replace.
  for (int k = 1; k <= 18; ++k)
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) ASSERT_EQ(ShapePixel(k + 6, kSide - 1 - y, x), ShapePixel(k, x, y)) << k;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) ASSERT_EQ(ShapePixel(1, kSide - 1 - x, y), ShapePixel(1, x, y));
  EXPECT_EQ(ShapePixel(1, kHot, kHot + 1), kShell);
  EXPECT_EQ(ShapePixel(1, kHot, 0), kWhite);
  EXPECT_EQ(Report("imagesize getshape"), "25 25");
}

TEST_F(ShapePrimitivesTest, ThePhaseFollowsTheHeading) {
  struct Row {
    const char* heading;
    const char* phase;
  };
  for (const Row& row : std::vector<Row>{{"0", "1"},
                                         {"7.4", "1"},
                                         {"7.5", "2"},
                                         {"15", "2"},
                                         {"90", "7"},
                                         {"180", "13"},
                                         {"270", "19"},
                                         {"345", "24"},
                                         {"352.5", "1"},
                                         {"-15", "24"},
                                         {"735", "2"}}) {
    Ok(std::string("[seth ") + row.heading + "]");
    EXPECT_EQ(Report("phase"), row.phase) << row.heading;
  }
  // On the window the turtle shows that phase, its hot spot on the turtle's pixel.
  Ok("[seth 0 st]");
  EXPECT_TRUE(ShowsPhase(1, AreaX(0), AreaY(0)));
  Ok("[rt 90]");
  EXPECT_TRUE(ShowsPhase(7, AreaX(0), AreaY(0)));
  Ok("[pu setxy 40 -30 rt 45]");
  EXPECT_TRUE(ShowsPhase(10, AreaX(40), AreaY(-30)));
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(0)), kWhite);
}

TEST_F(ShapePrimitivesTest, PhasesSetByHand) {
  RunRows({
      // Without phase mode the phase follows the heading, and setphase changes nothing.
      {"[seth 90 setframe 3 print phase]", "7\n"},
      {"[setframemode \"true setphase 0 print frame]", "24\n"},
      {"[setphase -1 print phase]", "23\n"},
      {"[setphase 25 print phase]", "1\n"},
      {"[setphase 30 print phase]", "6\n"},
      {"[setphase -25 print phase]", "23\n"},
      // A turtle in phase mode keeps its phase as it turns.
      {"[setphase 5 rt 90 print phase]", "5\n"},
      {"[setphasemode \"false print phase]", "13\n"},
      {"[setphase 32768]", "", kErrorOutOfRange},
      {"[setphasemode 1]", "", kErrorNeedsBoolean},
      {"[tell [] print phase]", "", kErrorNobodyTold},
  });
  Ok("[tell 0 seth 0 setframemode \"true setframe 7 st]");
  EXPECT_TRUE(ShowsPhase(7, AreaX(0), AreaY(0)));
}

TEST_F(ShapePrimitivesTest, ShapesAreGivenAndTakenBack) {
  Ok("[setpc 4 setpw 5 dot]");
  RunRows({
      {"[make \"dot getimage [2 2 2 2] show imagesize :dot]", "[5 5]\n"},
      {"[setshape :dot show imagesize getshape print phase]", "[5 5]\n1\n"},
      {"[print equal? getshape :dot]", "true\n"},
      {"[setshape [] show imagesize getshape]", "[25 25]\n"},
      {"[setshape emptyimage print phase print image? getshape print count getshape]", "0\ntrue\n0\n"},
      {"[setshape \"]", "", kErrorEmptyWord},
      {"[setshape [1 2]]", "", kErrorNeedsPlainWord},
      {"[setshape []]", ""},
  });
  // With nobody told after start-up, setshape has nobody to give the shape to.
  NoteRunState(1);
  RunRows({
      {"[tell [] setshape :dot]", "", kErrorNobodyTold},
      {"[tell [] print getshape]", "", kErrorNobodyTold},
  });
  // While the start-up file runs it changes the default shape, and the turtles that
  // still wear the old one.
  NoteRunState(0);
  Make("a");
  Ok("[tell \"a setshape emptyimage tell [] setshape :dot tell 0]");
  EXPECT_EQ(Report("imagesize getshape"), "5 5");
  EXPECT_EQ(Run("[tell \"a print count getshape tell 0]"), "0\n");
  EXPECT_EQ(ImagePhaseCount(DefaultShape()), 1);
  EXPECT_EQ(ImagePhaseCount(GetRef(Make("b"), turtle::kShape)), 1);
}

TEST_F(ShapePrimitivesTest, StampsStayOnThePaper) {
  Ok("[st stamp pu fd 50]");
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(-1)), kShell);
  EXPECT_EQ(WindowPixel(AreaX(0), AreaY(-1)), kShell);
  EXPECT_TRUE(ShowsPhase(1, AreaX(0), AreaY(50)));
  // A tinted turtle stamps its tint.
  Ok("[cs setshapecolour 2 setpc 4 stamp]");
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(-1)), BasicColors[4]);
  // Nothing to stamp without a phase.
  Ok("[cs setshape emptyimage stamp]");
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(-1)), kWhite);
  Ok("[tell [] stamp]");
}

TEST_F(ShapePrimitivesTest, ImagesArePutDownAtTheTurtle) {
  Ok("[setpc 4 setpw 3 dot make \"spot getimage [3 3 3 3] cs pu setxy 50 20]");
  Ok("[putimage :spot]");
  EXPECT_EQ(PaperPixel(AreaX(50), AreaY(20)), BasicColors[4]);
  EXPECT_EQ(WindowPixel(AreaX(50), AreaY(20)), BasicColors[4]);
  EXPECT_EQ(PaperPixel(AreaX(50 + 3), AreaY(20)), kWhite);
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(0)), kWhite);
  RunRows({
      {"[putimage emptyimage]", ""},
      {"[putimage [1 2]]", "", kErrorNeedsImage},
      {"[putimage \"]", "", kErrorEmptyWord},
  });
}

TEST_F(ShapePrimitivesTest, PicturesAreCutFromThePaper) {
  Ok("[setpc 4 setpw 5 dot]");
  RunRows({
      {"[show imagesize getimage [0 0 0 0] show hotspot getimage [0 0 0 0]]", "[1 1]\n[[0 0]]\n"},
      {"[show imagesize getimage [10 10 10 10] show hotspot getimage [10 10 10 10]]", "[21 21]\n[[10 10]]\n"},
      {"[show imagesize getimage [0 5 0 0]]", "[1 6]\n"},
      {"[getimage [0 0 255 0]]", "", kErrorBadListItem, "[0 0 255 0]"},
      {"[getimage [-3 0 0 0]]", "", kErrorBadListItem},
      {"[getimage [0 0 10001 0]]", "", kErrorOutOfRange},
      {"[getimage [1 2 3]]", "", kErrorOutOfRange},
      {"[getimage \"x]", "", kErrorNeedsList},
      // The cut must lie inside the drawing area.
      {"[pu setx -299 getimage [1 0 0 0]]", "", kErrorBadListItem},
      {"[show imagesize getimage [0 0 1 0]]", "[2 1]\n"},
      {"[tell [] getimage [0 0 0 0]]", "", kErrorNobodyTold},
      // An own rectangle clips the cut, keeping the hot spot as given.
      {"[tell 0 home ( window [-2 2 [2 -2]] ) show imagesize getimage [10 10 10 10]]", "[5 5]\n"},
      {"[show hotspot getimage [10 10 10 10]]", "[[10 10]]\n"},
      {"[pu setx 50 getimage [1 1 1 1]]", "", kErrorBadListItem},
  });
  // Mode 0 masks the background; mode 1 makes no mask.
  Ok("[( window [] ) pd home cs dot]");
  Ok("[setimode 0 make \"masked getimage [4 4 4 4] setimode 1 make \"whole getimage [4 4 4 4] cs]");
  Ok("[setpc 2 setpw 20 dot pu setx 50 dot setx 0 putimage :masked setx 50 putimage :whole]");
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(0)), BasicColors[4]);
  EXPECT_EQ(PaperPixel(AreaX(4), AreaY(4)), BasicColors[2]);
  EXPECT_EQ(PaperPixel(AreaX(54), AreaY(54 - 50)), kWhite);
  RunRows({{"[setimode 3]", "", kErrorOutOfRange}});
}

TEST_F(ShapePrimitivesTest, TintsShowTheShapeColourInThePenColour) {
  Ok("[st]");
  const int px = AreaX(0), py = AreaY(-1);
  EXPECT_EQ(WindowPixel(px, py), kShell);
  RunRows({
      {"[print shapecolour]", "\n"},
      {"[setshapecolour 2 print shapecolour]", "2\n"},
  });
  EXPECT_EQ(WindowPixel(px, py), kBlack);
  Ok("[setpc 4]");
  EXPECT_EQ(WindowPixel(px, py), BasicColors[4]);
  Ok("[setpc [10 20 30]]");
  EXPECT_EQ(WindowPixel(px, py), Rgb(10, 20, 30));
  // The state of the whole pen changes the tint too.
  Ok("[setpenstate [pd 1 1 0] rt 90 lt 90]");
  EXPECT_EQ(WindowPixel(px, py), BasicColors[1]);
  // A shape colour the shape lacks changes nothing that shows.
  Ok("[setshapecolour 4]");
  EXPECT_EQ(WindowPixel(px, py), kShell);
  Ok("[setshapecolour []]");
  EXPECT_EQ(WindowPixel(px, py), kShell);
  RunRows({
      {"[print shapecolour]", "\n"},
      {"[setshapecolour 16]", "", kErrorOutOfRange},
      {"[setshapecolour [1]]", "", kErrorOutOfRange},
      {"[tell [] print shapecolour]", "", kErrorNobodyTold},
  });
}

TEST_F(ShapePrimitivesTest, HotSpotsOfNewImages) {
  Ok("[setpw 3 dot make \"one getimage [1 1 1 1] make \"five ( word :one :one :one :one :one )]");
  RunRows({
      {"[show hotspot sethotspot :five [3 4]]", "[[3 4][1 1][1 1][1 1][1 1]]\n"},
      {"[show hotspot sethotspot :five [[5 6] 4 [7 8]]]", "[[5 6][1 1][1 1][7 8][1 1]]\n"},
      {"[show hotspot sethotspot :five [[0 0] [2 2] 5 [-1 -1]]]", "[[0 0][2 2][1 1][1 1][-1 -1]]\n"},
      // The input image keeps its hot spots; an empty description gives it back.
      {"[show hotspot :five]", "[[1 1][1 1][1 1][1 1][1 1]]\n"},
      {"[print equal? :five sethotspot :five []]", "true\n"},
      {"[show hotspot sethotspot :one [[1 1] [2 2]]]", "", kErrorMorePointsThanPhases, "[[1 1] [2 2]]"},
      {"[sethotspot :five [[1 1] 2]]", "", kErrorBadListItem, "[[1 1] 2]"},
      {"[sethotspot :five [[1 1] 2 3 [1 1]]]", "", kErrorBadListItem},
      {"[sethotspot :five [[1 1] 6 [1 1]]]", "", kErrorOutOfRange, "[1 5 6]"},
      {"[sethotspot :one [[1 1] 2 [1 1]]]", "", kErrorOutOfRange, "[1 1 2]"},
      {"[sethotspot :five [[1]]]", "", kErrorNeedsPair},
      {"[sethotspot :five [32768 0]]", "", kErrorOutOfRange},
      {"[sethotspot \"x [1 1]]", "", kErrorNeedsImage},
      {"[sethotspot :five \"x]", "", kErrorNeedsList},
      {"[show hotspot emptyimage show imagesize emptyimage]", "[]\n[0 0]\n"},
      {"[show imagesize [1 2]]", "", kErrorNeedsImage},
  });
}

}  // namespace
}  // namespace tav::testing
