// The turtle list: making, re-making, erasing, finding at a point, and the whole-list
// operations.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "core/codes/error_numbers.h"
#include "core/data/image_words.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/workspace_names.h"
#include "graphics/bitmap_files.h"
#include "graphics/graph_window.h"
#include "graphics/pictures/lgw_format.h"
#include "graphics/logo_colour.h"
#include "graphics/redraw_batch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

// Exercises the turtle list partly through direct C++ calls and partly through Logo lines run with
// Ok, then checks the results in the list root, the error state and the paper's pixels. The root
// gTurtleRoots.turtleList, ErrorState and RedrawBatch are shared by all these calls, so a test
// that provokes an error clears it before a later step relies on a clean state. The tests cover
// making and re-making, lookup at a point, shape sources, erasing, the clearing commands, the
// defaults used when nobody is told, and the limit on the number of turtles.
class TurtleListTest : public GraphicsTest {
 protected:
  // Walks the chain from the root through NextTurtle, so the string gives list order with the last
  // drawn turtle at the end; an empty list gives an empty string.
  std::string Names() {
    std::string names;
    for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
      if (!names.empty()) names += ' ';
      names += TurtleName(t).bytes();
    }
    return names;
  }
};

TEST_F(TurtleListTest, StartsWithTurtleZeroTold) {
  EXPECT_EQ(Names(), "0");
  Value t;
  ASSERT_TRUE(FirstActiveTurtle(&t));
  EXPECT_EQ(t, gTurtleRoots.turtleList);
  EXPECT_EQ(GetU8(t, turtle::kPen), kPenDown);
  EXPECT_TRUE(IsWrapping(t));
  EXPECT_EQ(GetU16(t, turtle::kPenWidth), 1);
  EXPECT_EQ(ShapePhaseCount(GetRef(t, turtle::kShape)), 24);
}

TEST_F(TurtleListTest, RemakingATurtleMovesItToTheEnd) {
  Make("a", -5, 0);
  Make("b", 5, 0);
  Make("a", 0, 0);
  EXPECT_EQ(Names(), "0 b a");
  // It is drawn over the others and found first at a point they share.
  Value found = TurtleAtPoint(AreaX(0), AreaY(0));
  EXPECT_EQ(TurtleName(found), ByteString::Ascii("a"));
}

TEST_F(TurtleListTest, TurtleAtPointSeesOnlyShownTurtles) {
  Value a = Make("a", 100, 100);
  EXPECT_EQ(TurtleAtPoint(AreaX(100), AreaY(100)), a);
  // The field is written straight into the record, so the lookup has to read it afresh on each
  // call.
  SetU8(a, turtle::kShown, 0);
  EXPECT_FALSE(TurtleAtPoint(AreaX(100), AreaY(100)));
  SetU8(a, turtle::kShown, 1);
  // The edges of the rectangle count.
  AreaRect r = ScreenRect(a);
  EXPECT_EQ(TurtleAtPoint(r.right, r.bottom), a);
  EXPECT_FALSE(TurtleAtPoint(r.right + 1, r.bottom));
}

TEST_F(TurtleListTest, ShapeSources) {
  TurtleSpec spec;
  spec.name = ByteString::Ascii("e");
  spec.shapeSource = ByteString::Ascii("emptyimage");
  Value e = MakeTurtle(spec);
  ASSERT_TRUE(e);
  EXPECT_TRUE(IsEmptyImage(GetRef(e, turtle::kShape)));
  // An empty image has no phases to choose from, so the phase is 0.
  EXPECT_EQ(GetU8(e, turtle::kPhase), 0);
  spec.name = ByteString::Ascii("v");
  // A leading colon makes the source a variable's name; the error datum then carries that name
  // without the colon.
  spec.shapeSource = ByteString::Ascii(":nothing");
  EXPECT_FALSE(MakeTurtle(spec));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoValue);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "nothing");
  // A failed MakeTurtle must still leave no redraw batch open.
  EXPECT_EQ(RedrawBatch.BatchOpen, 0);
  ClearError();
  SetVariable(ByteString::Ascii("word"), MakeWord(ByteString::Ascii("x")));
  spec.shapeSource = ByteString::Ascii(":word");
  EXPECT_FALSE(MakeTurtle(spec));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNeedsImage);
  ClearError();

  // Any other text names an image file: every phase of it, or an error when it is not
  // there.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.path().toStdString() + "/two.lgw";
  BinaryFile file;
  ASSERT_TRUE(file.Create(path));
  LgwWriter writer;
  ASSERT_TRUE(writer.Begin(file));
  // Two phases of different widths go into one file, which is why the shape loaded from it below
  // counts 2.
  for (int width : {7, 9}) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(width, 5);
    ASSERT_TRUE(writer.AppendPhase(0, 0, width, 5, bitmap.get(), nullptr, 24, ProgramBmpWriteOptions()));
  }
  // The file has to be committed and closed before MakeTurtle reads it.
  ASSERT_TRUE(writer.Commit());
  ASSERT_TRUE(file.Close());
  spec.name = ByteString::Ascii("f");
  spec.shapeSource = DosName(path);
  Value f = MakeTurtle(spec);
  ASSERT_TRUE(f);
  EXPECT_EQ(ShapePhaseCount(GetRef(f, turtle::kShape)), 2);
  spec.shapeSource = DosName(folder.path().toStdString() + "/none.lgw");
  EXPECT_FALSE(MakeTurtle(spec));
  EXPECT_NE(ErrorState.ErrorCode, 0);
  EXPECT_EQ(RedrawBatch.BatchOpen, 0);
}

TEST_F(TurtleListTest, EraseTurtlesUnlinksTheNamedOnes) {
  Make("a");
  Make("b");
  Make("c");
  PushOperand(MakeWord(ByteString::Ascii("b")));
  // The names come from the operand stack; the argument says how many to take.
  EraseTurtles(1);
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Names(), "0 a c");
  // An unknown name stops the work; inputs not taken yet are dropped.
  PushOperand(MakeWord(ByteString::Ascii("a")));
  PushOperand(MakeWord(ByteString::Ascii("zz")));
  // Measured after both pushes, so depth - 2 below means both inputs are gone. The unknown name
  // was on top and is taken first, which is why "a" is dropped unread and stays in the list.
  const int depth = OperandCount();
  EraseTurtles(2);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoSuchTurtle);
  EXPECT_EQ(OperandCount(), depth - 2);
  EXPECT_EQ(Names(), "0 a c");
  EXPECT_EQ(RedrawBatch.BatchOpen, 0);
}

TEST_F(TurtleListTest, ClearScreenSendsEveryTurtleHome) {
  Make("a", 40, 40);
  Ok("[tell [0 a] rt 30 fd 20]");
  Ok("[cs]");
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) {
    // Compared with each turtle's own home, since "a" was made at 40,40 and not at the centre.
    EXPECT_EQ(TurtleX(t), GetReal48Field(t, turtle::kHomeX));
    EXPECT_EQ(TurtleY(t), GetReal48Field(t, turtle::kHomeY));
    EXPECT_EQ(TurtleHeading(t), 0.0L);
  }
  // Samples every seventh pixel each way; the assertion stops at the first one that is not white.
  for (int y = 0; y < 400; y += 7)
    for (int x = 0; x < 600; x += 7) ASSERT_EQ(PaperPixel(x, y), kWhite) << x << "," << y;
}

TEST_F(TurtleListTest, ClearScreenEndsReverseAndErasePens) {
  SetPen(kPenErase);
  Ok("[cs]");
  EXPECT_EQ(GetU8(gTurtleRoots.turtleList, turtle::kPen), kPenDown);
  // A raised pen, unlike the erase pen, survives cs.
  SetPen(kPenUp);
  Ok("[cs]");
  EXPECT_EQ(GetU8(gTurtleRoots.turtleList, turtle::kPen), kPenUp);
}

TEST_F(TurtleListTest, DrawStartsAfresh) {
  Make("a");
  Ok("[rt 90 fd 50 window]");
  SetBackgroundColour(kBasicColourValue + 4);
  Ok("[draw]");
  EXPECT_EQ(Names(), "0");
  Value t = gTurtleRoots.turtleList;
  EXPECT_TRUE(IsShown(t));
  EXPECT_TRUE(IsWrapping(t));
  EXPECT_EQ(TurtleX(t), 0.0L);
  EXPECT_EQ(DrawingSettings.BackgroundColour, kBasicColourValue + 15);
  // This point lies on the line drawn by rt 90 fd 50, so white here shows that the track went as
  // well as the background colour.
  EXPECT_EQ(PaperPixel(AreaX(10), AreaY(0)), kWhite);
  EXPECT_EQ(Report("pos"), "0 0");
}

TEST_F(TurtleListTest, FirstToldAccessorsFallBackToDefaults) {
  // Headings are reduced by whole turns: 725 - 2 * 360 = 5, both in the accessor and in the
  // record.
  Ok("[rt 725]");
  EXPECT_EQ(CurrentHeading(), 5.0L);
  EXPECT_EQ(TurtleHeading(gTurtleRoots.turtleList), 5.0L);
  // With nobody told, the accessors return fixed defaults and raise no error.
  Ok("[tell []]");
  EXPECT_EQ(CurrentHeading(), 0.0L);
  EXPECT_EQ(CurrentPenWidth(), 1);
  EXPECT_EQ(CurrentShapeColour(), kBasicColourValue);
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

// A suite name of its own lets this long test be selected or left out by filter.
class ManyTurtlesTest : public GraphicsTest {};

TEST_F(ManyTurtlesTest, TheListHoldsAt4000Turtles) {
  // Hidden, so that each new one does not recompose all the others at home.
  TurtleSpec spec;
  spec.shown = false;
  // Counting starts at 1 because turtle 0 already exists: 3999 new ones fill a limit of 4000, and
  // the next new name is refused.
  for (int i = 1; i < kMaxTurtles; ++i) {
    spec.name = ByteString("t" + std::to_string(i));
    ASSERT_TRUE(MakeTurtle(spec)) << i;
  }
  EXPECT_FALSE(Make("one.more"));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorTooManyTurtles);
  ClearError();
  // Re-making one that exists still works.
  EXPECT_TRUE(Make("t17"));
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

}  // namespace
}  // namespace tav::testing
