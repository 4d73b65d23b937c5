// The `image` primitive: joining, the argument stack and its errors, the option words and
// their settings, whole command lines with their expected pixels, DESTROY, and the
// results that are colours.

#include <gtest/gtest.h>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/names/workspace_names.h"
#include "core/names/primitive_name_records.h"
#include "core/services/environment_services.h"
#include "core/services/image_services.h"
#include "graphics/image_command.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_roots.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/pictures/picture_text.h"

namespace tav::testing {
namespace {

using picture_test::Pic;

// Runs `image` lines on variables whose pictures are written as text. SetImage stores an image in
// a variable, a test runs a line that leaves its result in another variable, and PhaseText and
// Fields read that result back. The option settings outlive a call, so they are reset both before
// and after a test.
class ImageCommandTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    InstallImageCommand();
    ResetImageOptions();
  }
  void TearDown() override {
    ResetImageOptions();
    InstallImageService(nullptr);
    // One test switches to the Lithuanian names; without this line the tests after it would run
    // with them.
    Keywords.PrimitiveLanguage = NameLanguage::English;
    GraphicsTest::TearDown();
  }

  // Gives the variable an image of one phase per picture (picture_text.h notation).
  void SetImage(const std::string& name, std::initializer_list<std::string> pictures, int hotX = 0, int hotY = 0) {
    // The phases are held by a rooted list because making the next one can move the cells made
    // before it.
    RootedList phases;
    for (const std::string& text : pictures) {
      Picture p = Pic(text);
      phases.push_back(MakePhase(std::move(p.colour), std::move(p.mask), hotX, hotY, p.width, p.height));
    }
    Root image(MakeImage(phases));
    SetVariable(ByteString(name), image);
  }
  // The picture of phase `index` of the variable's image, and its fields.
  std::string PhaseText(const std::string& name, int index = 0) {
    Value image = Variable(name);
    // A missing phase gives a text that no picture has, so the comparison fails readably instead
    // of reading a phase that is not there.
    if (ImagePhaseCount(image) <= index) return "<none>";
    Value phase = ImagePhase(image, index);
    const PhaseFields f = ReadPhaseFields(phase);
    return picture_test::Text(PictureView{PhaseColourBitmap(phase), PhaseMaskBitmap(phase), 0, 0, f.width, f.height});
  }
  // Unlike PhaseText this does not check the index: the variable must hold an image with more than
  // `index` phases.
  PhaseFields Fields(const std::string& name, int index = 0) { return ReadPhaseFields(ImagePhase(Variable(name), index)); }
};

// Joining keeps the order of the inputs: two phases of a and one of b give three, with b's at
// index 2. The joined image holds b's own phase cell, not a copy, which is why the values compare
// equal.
TEST_F(ImageCommandTest, ImagesAloneAreJoinedIntoOneImageOfTheirPhases) {
  SetImage("a", {"r", "g"});
  SetImage("b", {"b"});
  Ok("[make \"j ( image :a :b )]");
  ASSERT_EQ(ImagePhaseCount(Variable("j")), 3);
  EXPECT_EQ(ImagePhase(Variable("j"), 2), ImagePhase(Variable("b"), 0));
  // An option after images runs on the first phase of the image below it.
  Ok("[make \"v ( image :a \"vfl )]");
  // The image a has two phases, yet the option leaves one, since it works on the first phase and
  // its result replaces the whole image.
  EXPECT_EQ(ImagePhaseCount(Variable("v")), 1);
}

TEST_F(ImageCommandTest, ANewPictureWithTheStartSettingsIsFullyTransparent) {
  Ok("[make \"n image [20 10] \"new]");
  const PhaseFields f = Fields("n");
  EXPECT_EQ(f.width, 20);
  EXPECT_EQ(f.height, 10);
  const std::string n = PhaseText("n");
  // Ten rows of 20 characters with 9 separators between them: 10 * 21 - 1 = 209.
  EXPECT_EQ(n.size(), 10u * 21 - 1);
  // In the picture notation `o` is a transparent pixel, so nothing else may appear beside the row
  // separators.
  EXPECT_EQ(n.find_first_not_of("o|"), std::string::npos);
  // Two numbers give a size; four give the hot spot first and then the size, here (3, 4) and a
  // width of 5.
  Ok("[make \"h ( image [3 4 5 6] \"new )]");
  EXPECT_EQ(Fields("h").hotX, 3);
  EXPECT_EQ(Fields("h").hotY, 4);
  EXPECT_EQ(Fields("h").width, 5);
  Ok("[make \"e ( image [] \"new )]");
  // A size list without numbers is no error: it gives the empty image.
  EXPECT_EQ(ImagePhaseCount(Variable("e")), 0);
}

// The expected picture has its rows from the top, joined by `|`, in the form PhaseText returns.
struct CommandRow {
  const char* line;      // run after `make "r`
  const char* expected;  // the phase's picture
  int width = 0, height = 0, hotX = 0, hotY = 0;
};

TEST_F(ImageCommandTest, CommandLinesGiveTheirPixels) {
  // p: 3 x 2 with its hot spot at (1, 0); q: a transparent pixel beside a blue one.
  const CommandRow rows[] = {
      {"( image :p \"hfl )", "#.o|rgb", kErrorNoValue, 2, 1, 1},
      {"( image :p \"vfl )", "bgr|o.#", kErrorNoValue, 2, 1, 0},
      {"( image :p 90 \"rot )", "#r|.g|ob", kErrorBadInput, 3, 1, 0},
      {"( image :p 360 \"rot )", "rgb|#.o", kErrorNoValue, 2, 1, 0},
      {"( image :p 0.05 \"rot )", "rgb|#.o", kErrorNoValue, 2, 1, 0},
      {"( image :p 2 \"res )", "rrggbb|rrggbb|##..oo|##..oo", kErrorOutOfRange, 4, 2, 0},
      {"( image :p [2 1] \"res )", "#o", kErrorBadInput, 1, 1, 0},
      {"( image :p [0 0 -2 1] \"cop )", "or", kErrorBadInput, 1, 2, 0},
      {"( image :p [1 0 2 2] \"cop )", "gb|.o", kErrorBadInput, 2, 0, 0},
      {"( image :p [4 5] \"hot )", "rgb|#.o", kErrorNoValue, 2, 4, 5},
      {"( image :p \"red )", "rgb|#.o", kErrorNoValue, 2, 1, 0},
      {"( image :p [255 0 0] \"lco 10 \"rco \"rep )", "ggb|#.o", kErrorNoValue, 2, 1, 0},
      {"( image :p 12 \"lco [0 0] \"fil )", "rgb|#.o", kErrorNoValue, 2, 1, 0},
      {"( image :p 10 \"lco [0 0] \"fil )", "ggb|#.o", kErrorNoValue, 2, 1, 0},
      {"( image :p 1 \"wbu \"ubu )", "...|ddd", kErrorNoValue, 2, 1, 0},
      {"( image :p 1 \"wbu \"dbu )", "ddd|...", kErrorNoValue, 2, 1, 0},
      {"( image :p 15 \"rco \"cle )", "...|...", kErrorNoValue, 2, 1, 0},
      {"( image :p :q \"put )", "rgb|#..", kErrorNoValue, 2, 1, 0},
      {"( image :p [0 0 2 0] \"lin )", "###|#.o", kErrorNoValue, 2, 1, 0},
      {"( image :p 0 \"tpu :q \"put )", "rob|#..", kErrorNoValue, 2, 1, 0},
      // Row 0 moves one to the right, row 1 stays; the empty last column is trimmed.
      {"( image :p 45 \"til )", "orgb|#.oo", kErrorNoProcedure, 2, 1, 0},
      // q's hot spot (0, 1) on p's: p moves one row down on a canvas grown to hold both.
      {"( image :p :q [0 1] \"hot \"upu )", "oob|r..|#.o", kErrorNoValue, 3, 1, 1},
      {"( image :p [0 0 2 2] \"rec )", "##b|##o", kErrorNoValue, 2, 1, 0},
      // With putting transparently off the inside takes the background colour.
      {"( image 15 \"rco [3 3] \"new 0 \"tpu 12 \"rco [2 0 -3 3] \"rec )", "###|#r#|###", kErrorNoValue, 3, 0, 0},
  };
  for (const CommandRow& row : rows) {
    // Settings last from one call to the next, so without the reset a row with `0 "tpu` would
    // change how later rows put their pictures.
    ResetImageOptions();
    SetImage("p", {"rgb|#.o"}, 1, 0);
    // In the plain `put` row q's transparent pixel falls on p's green one and leaves it, giving
    // `rgb`. After `0 "tpu` the transparent pixel is written too and makes a hole, giving `rob`.
    SetImage("q", {"ob|.."}, 0, 0);
    // q's hot spot (0, 0) lies on p's (1, 0); its lower row falls on p's lower row.
    Ok(std::string("[make \"r ") + row.line + "]");
    // Ok has already recorded the failure, and r may hold an earlier row's picture, so the row's
    // other checks are skipped and the loop goes on.
    if (ErrorState.ErrorCode) continue;
    ASSERT_EQ(ImagePhaseCount(Variable("r")), 1) << row.line;
    EXPECT_EQ(PhaseText("r"), row.expected) << row.line;
    const PhaseFields f = Fields("r");
    EXPECT_EQ(f.width, row.width) << row.line;
    EXPECT_EQ(f.height, row.height) << row.line;
    EXPECT_EQ(f.hotX, row.hotX) << row.line;
    EXPECT_EQ(f.hotY, row.hotY) << row.line;
  }
}

TEST_F(ImageCommandTest, ResultsAreCopiesAndMasksWithoutTransparencyAreDropped) {
  SetImage("p", {"rg"});
  Ok("[make \"r ( image :p \"red )]");
  // The result has a colour bitmap of its own, so later work on r cannot show in p.
  EXPECT_NE(Fields("r").colour, Fields("p").colour);
  // The background -1 is transparent, so the new picture starts with nothing visible. Clearing it
  // with colour 0 makes all four pixels opaque, and the phase then carries no mask.
  Ok("[make \"c ( image -1 \"rco [2 2] \"new 0 \"rco \"cle )]");
  EXPECT_EQ(Fields("c").mask, 0);
  EXPECT_EQ(PhaseText("c"), "##|##");
}

TEST_F(ImageCommandTest, SettingsPersistBetweenCalls) {
  SetImage("p", {"r.|.."});
  Ok("[make \"x ( image 12 \"lco 2 \"ras )]");  // nothing but settings: the empty image
  EXPECT_EQ(ImagePhaseCount(Variable("x")), 0);
  // The colour to be replaced is not named here: it is still 12, red, from the call before, so the
  // red pixel becomes green.
  Ok("[make \"r ( image :p 10 \"rco \"rep )]");
  EXPECT_EQ(PhaseText("r"), "g.|..");
  Ok("[make \"r ( image :p 12 \"rco 0 \"ras \"cle )]");
  EXPECT_EQ(PhaseText("r"), "rr|rr");
  // After the reset the background is transparent again; without it this `cle` would paint red,
  // the 12 set by the previous line.
  ResetImageOptions();
  Ok("[make \"r ( image :p \"cle )]");
  EXPECT_EQ(PhaseText("r"), "oo|oo");
}

TEST_F(ImageCommandTest, OptionWordsGoByTheirFirstLetters) {
  SetImage("p", {"rgb"});
  // Three letters are enough to find an option, in any mix of capitals, and what follows them is
  // ignored: `vFlIp` acts as `vfl` and `rotate` as `rot`.
  Ok("[make \"a ( image :p \"vFlIp )]");
  EXPECT_EQ(PhaseText("a"), "bgr");
  Ok("[make \"a ( image :p 90 \"rotate )]");
  EXPECT_EQ(Fields("a").height, 3);
  // The localised words work while the Lithuanian names are on.
  Run("[make \"a ( image [2 2] \"nauja )]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorBadInput);
  Keywords.PrimitiveLanguage = NameLanguage::Lithuanian;
  Ok("[make \"a ( image [2 2] \"nauja )]");
  EXPECT_EQ(Fields("a").width, 2);
  // DESTROY must be whole; DES alone is no option word.
  RunRows({
      {"[make \"a ( image :p \"des )]", "", kErrorBadInput, "des"},
      {"[make \"a ( image :p \"xyz )]", "", kErrorBadInput, "xyz"},
  });
}

TEST_F(ImageCommandTest, TheArgumentStackRefusesWhatDoesNotFit) {
  SetImage("p", {"rgb"});
  std::string forty, thirtyNine;
  for (int i = 0; i < 40; ++i) forty += " :p";
  for (int i = 0; i < 39; ++i) thirtyNine += " :p";
  // The last two rows mark the stack's limit: 39 images and a number are 40 entries and still fit,
  // and `ras` then takes the number away. The strings built for c_str() live until the whole
  // RunRows call has ended, so the pointers stay valid while the rows run.
  RunRows({
      {"[make \"a ( image \"rot :p )]", "", kErrorSystemFault},
      {"[make \"a ( image :p 5 )]", "", kErrorSystemFault},
      {"[make \"a ( image :p [1 1] \"rot )]", "", kErrorSystemFault},
      {"[make \"a ( image [2 2] \"put )]", "", kErrorSystemFault},
      {"[make \"a ( image :p [1 2 3] \"cop )]", "", kErrorBadInput, "[1 2 3]"},
      {"[make \"a ( image :p [1 2 3 4 5 6] \"lin )]", "", kErrorBadInput},
      {"[make \"a ( image :p [40000 0] \"hot )]", "", kErrorOutOfRange},
      {"[make \"a ( image :p [300 0 0] \"lco )]", "", kErrorBadColour, "[300 0 0]"},
      {"[make \"a ( image :p [Arial 10 400 1 2] \"fon )]", "", kErrorBadInput},
      {"[make \"a ( image :p [Arial 40000] \"fon )]", "", kErrorOutOfRange},
      {("[make \"a ( image" + forty + " 1 )]").c_str(), "", kErrorSystemFault},
      {("[make \"a ( image" + thirtyNine + " 1 \"ras )]").c_str(), ""},
  });
  // The 39 images left on the stack were joined, one phase from each.
  EXPECT_EQ(ImagePhaseCount(Variable("a")), 39);
}

TEST_F(ImageCommandTest, ALoneNumberOrListLeftOverIsAColour) {
  SetImage("p", {"kO|#y"});
  // A number left alone comes back as a colour number, with 30 brought down to 15, and a list as
  // its three parts. `get` answers in the same forms: a pixel whose colour has no number prints as
  // a list, and a point outside the picture, or in the empty image, gives -1.
  RunRows({
      {"[print ( image 3 20 \"ras )]", "3\n"},
      {"[print ( image 30 20 \"ras )]", "15\n"},
      {"[print ( image [1 2 3] 4 \"ras )]", "1 2 3\n"},
      {"[print ( image :p [0 0] \"get )]", "10 20 30\n"},
      {"[print ( image :p [1 0] \"get )]", "-2\n"},
      {"[print ( image :p [0 1] \"get )]", "0\n"},
      {"[print ( image :p [1 1] \"get )]", "7\n"},
      {"[print ( image :p [9 9] \"get )]", "-1\n"},
      {"[print ( image emptyimage [0 0] \"get )]", "-1\n"},
  });
  SetImage("t", {"o"});
  // A transparent pixel reads as -1, the same answer as a point outside the picture.
  RunRows({{"[print ( image :t [0 0] \"get )]", "-1\n"}});
}

TEST_F(ImageCommandTest, DestroyEmptiesThePhasesOfEveryImageThatSharesThem) {
  SetImage("a", {"rg", "b"});
  // Joining shares phase cells, so b lists a's two phases twice and has four entries for two
  // cells.
  Ok("[make \"b ( image :a :a )]");
  Ok("[make \"c ( image :a :a \"destroy )]");
  // The lower entry showed the same bitmaps: it shows nothing now.
  EXPECT_EQ(ImagePhaseCount(Variable("c")), 0);
  // DESTROY empties the phases but does not take them out of the images: a still counts two, now
  // without bitmap and width.
  EXPECT_EQ(ImagePhaseCount(Variable("a")), 2);
  for (const char* name : {"a", "b"})
    for (int i = 0; i < ImagePhaseCount(Variable(name)); ++i) {
      const PhaseFields f = Fields(name, i);
      EXPECT_EQ(f.colour, 0);
      EXPECT_EQ(f.width, 0);
    }
  // An emptied image pushes as the empty image.
  Ok("[make \"d ( image :a \"vfl )]");
  EXPECT_EQ(ImagePhaseCount(Variable("d")), 0);
}

TEST_F(ImageCommandTest, TextPicturesAreTrimmedToTheirLetters) {
  Ok("[make \"t ( image [Hi] \"tex )]");
  const PhaseFields f = Fields("t");
  EXPECT_GT(f.width, 4);
  EXPECT_GT(f.height, 4);
  // `Hi` starts at the picture's left edge, so the hot spot stays at x 0 after the trimming.
  EXPECT_EQ(f.hotX, 0);
  const std::string text = PhaseText("t");
  EXPECT_NE(text.find('#'), std::string::npos);
  EXPECT_EQ(text.find_first_not_of("#o|"), std::string::npos);
  Ok("[make \"e ( image [] \"tex )]");
  EXPECT_EQ(ImagePhaseCount(Variable("e")), 0);
  // Letters drawn in -1 are transparent, so trimming finds nothing to keep and the result is the
  // empty image.
  Ok("[make \"e ( image -1 \"lco [Hi] \"tex )]");
  EXPECT_EQ(ImagePhaseCount(Variable("e")), 0);
  // The line colour -1 is still set from the call before. Without the 1 here the letters would be
  // transparent again and there would be no height to compare.
  Ok("[make \"f ( image 1 \"lco [Liberation Sans 20 400] \"fon [Hi] \"tex )]");
  EXPECT_GT(Fields("f").height, f.height);
}

TEST_F(ImageCommandTest, AShapesFirstPhaseIsCopiedWithItsHotSpot) {
  SetImage("s", {"rg|bo", "y"}, 4, -3);
  // Collections move cells: the turtle is held by a root across the copy.
  Root turtle(gTurtleRoots.turtleList);
  SetRef(turtle, turtle::kShape, Variable("s"));
  Root copy(CopyTurtleShapePhase(turtle));
  // The shape has two phases, and the copy takes the first alone.
  ASSERT_EQ(ImagePhaseCount(copy), 1);
  Value phase = ImagePhase(copy, 0);
  // The copied phase is a new cell, so changing it leaves the turtle's shape as it is.
  EXPECT_NE(phase, ImagePhase(Variable("s"), 0));
  const PhaseFields f = ReadPhaseFields(phase);
  EXPECT_EQ(f.hotX, 4);
  EXPECT_EQ(f.hotY, -3);
  EXPECT_EQ(picture_test::Text(PictureView{PhaseColourBitmap(phase), PhaseMaskBitmap(phase), 0, 0, f.width, f.height}),
            "rg|bo");
  Root empty(EmptyImage());
  SetRef(turtle, turtle::kShape, empty);
  // A shape without phases gives the empty image, not an error.
  EXPECT_EQ(ImagePhaseCount(CopyTurtleShapePhase(turtle)), 0);
}

TEST_F(ImageCommandTest, TheResetOfTheSystemPutsTheSettingsBack) {
  SetImage("p", {"r"});
  Ok("[make \"x ( image 12 \"rco 1 \"ras )]");
  // The reset goes through the environment service, as the system's own reset does, and must reach
  // the `image` settings: `cle` then gives a transparent pixel, not the red of 12.
  Environment().ResetImageOptions();
  Ok("[make \"r ( image :p \"cle )]");
  EXPECT_EQ(PhaseText("r"), "o");
}

}  // namespace
}  // namespace tav::testing
