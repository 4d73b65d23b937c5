// The turtle-making chooser over turtles of a fake: the dialog filled for a new and for an
// existing turtle, Do it making the turtle from what was typed, a name refused, the
// number fields, Cancel, a failure reported as an error of maketurtle, the shape chosen
// from an image file or a variable (all phases or some), and the preview's double click.

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/roots.h"
#include "core/heap/error_state.h"
#include "core/heap/cell_layout.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/data/lists.h"
#include "core/data/words.h"
#include "core/syntax/reader.h"
#include "core/primitives/folders.h"
#include "core/services/image_chooser_services.h"
#include "core/services/project_file_services.h"
#include "graphics/bitmap_files.h"
#include "graphics/frame_pictures.h"
#include "graphics/pictures/lgw_format.h"
#include "media/intern_shape.h"
#include "media/chooser_texts.h"
#include "media/shape_sources.h"
#include "platform/pump.h"
#include "platform/beep.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "core/primitives/text_io.h"
#include "core/services/turtle_chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "media/chooser_frame.h"
#include "media/turtle_chooser.h"
#include "platform/raster/raster_bitmap.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

// Control ids of the chooser's dialog template. kInsert is used twice over: it is the id of the
// Insert button and also the code that MakeTurtleText hands back when that button closes the
// dialog.
constexpr int kName = 200, kX = 201, kY = 202, kHeading = 203, kTold = 207, kDoIt = 107, kInsert = 1;

// State of the fake behind all its functions. A test sets gAt before it opens the dialog and reads
// gMade and gShapeTexts after it closes; the two lists grow in step, one entry for each turtle
// made.
TurtleFacts gAt;
std::vector<TurtleFacts> gMade;
std::vector<std::string> gShapeTexts;
uint16_t gFailWith = 0;

// The point is ignored, so the coordinates that Edit passes have no bearing on the facts the
// dialog shows; these come from gAt alone.
TurtleFacts FakeAt(int, int) { return gAt; }
bool FakeExists(const ByteString&) { return gAt.exists; }
// The call is recorded before the error is set, so a test of a failing make still finds one entry
// in gMade.
void FakeMake(const TurtleFacts& facts, const ByteString& shapeText) {
  gMade.push_back(facts);
  gShapeTexts.push_back(ToUtf8(shapeText));
  if (gFailWith != 0) SetError(gFailWith);
}
// For a new turtle the facts carry the name asked for, as in the run with 12, while an existing
// turtle answers with its own name from gAt whatever was asked.
TurtleFacts FakeNamed(const ByteString& name) {
  TurtleFacts facts = gAt;
  if (!facts.exists) facts.name = name;
  return facts;
}
const TurtleChooserTurtles kFake{FakeAt, FakeExists, FakeMake, FakeNamed};

std::string Text(LogoDialog& dialog, int id) { return ToUtf8(dialog.ItemText(id)); }

// Fixture that puts the fake turtles and the turtle-making chooser in place of whatever a frame
// would use. The dialog runs modally inside Edit, so everything the fake answers must be set
// before Edit, and checks on what was made follow it.
class TurtleChooserTest : public InterpreterFrameTest {
 protected:
  // The globals outlive a test, so each one is put back to its start here. WorkspaceChanged is
  // cleared last, so that a true value found later comes from the dialog and not from setting up.
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    InstallTurtleChooserTurtles(&kFake);
    InstallTurtleMakingChooser();
    gAt = TurtleFacts{};
    gMade.clear();
    gShapeTexts.clear();
    gFailWith = 0;
    CurrentProject.WorkspaceChanged = false;
  }
  // The installed pointers are cleared while the frame still exists; the base class takes the
  // frame down last.
  void TearDown() override {
    InstallTurtleChooser(nullptr);
    InstallTurtleChooserTurtles(nullptr);
    InterpreterFrameTest::TearDown();
  }
  // The steps are queued before the chooser opens, since EditTurtleAtPoint returns only when its
  // dialog has closed. A step that leaves the dialog open hands the same dialog to the next step.
  void Edit(std::vector<DialogStep> steps) { WithDialogSteps(std::move(steps), [] { EditTurtleAtPoint(5, 6); }); }
};

TEST_F(TurtleChooserTest, DoItMakesTheNewTurtleAtThePoint) {
  // The two coordinates test both ways a number is shown: 30 appears without a decimal point and
  // -20.5 with its sign and fraction.
  gAt.x = 30;
  gAt.y = -20.5;
  Edit({[](LogoDialog& d) {
    EXPECT_EQ(d.View()->Caption(), ProgramTexts().Text(16));
    EXPECT_EQ(Text(d, kX), "30");
    EXPECT_EQ(Text(d, kY), "-20.5");
    EXPECT_EQ(Text(d, kHeading), "0");
    EXPECT_TRUE(d.View()->IsChecked(kTold));
    EXPECT_TRUE(d.View()->ControlEnabled(kName));
    EXPECT_FALSE(d.View()->ControlEnabled(kInsert)) << "only Do it and Cancel";
    TypeInto(d, kName, QString::fromUtf8("žuvis"));
    PressKey(d, Qt::Key_Return);
  }});
  ASSERT_EQ(gMade.size(), 1u);
  EXPECT_EQ(ToUtf8(gMade[0].name), "žuvis");
  EXPECT_EQ(gMade[0].x, 30);
  EXPECT_EQ(gMade[0].y, -20.5);
  // None of the three states was touched in the dialog, so they show what a default TurtleFacts
  // brings through the controls and back.
  EXPECT_TRUE(gMade[0].told && gMade[0].shown && gMade[0].penDown);
  EXPECT_TRUE(CurrentProject.WorkspaceChanged);
}

TEST_F(TurtleChooserTest, AsMaketurtlesChooserItGivesTheInputsText) {
  // With Do it barred and Insert allowed, the same dialog serves maketurtle: Insert is the default
  // button, and Return gives text instead of making a turtle.
  ChooserButtons.ChooserDoItAllowed = false;
  ChooserButtons.ChooserInsertAllowed = true;
  // The one ByteString goes in as the name and comes out as the text for the instruction, so the
  // helper returns what replaced the name. The closing code goes back through the pointer.
  const auto run = [](const char* name, std::vector<DialogStep> steps, int* code) {
    ByteString text = FromUtf8(name);
    WithDialogSteps(std::move(steps), [&] { *code = MakeTurtleText(nullptr, &text); });
    return ToUtf8(text);
  };
  int code = 0;
  // A new turtle named 12 (a number, written bare), shown and told at 10, 20, heading 90.
  bool insertDefault = false;
  // The list reads x, y, heading, then the states as words. The pen being down and phase mode
  // being on are not mentioned, so only st and tell follow the three numbers.
  EXPECT_EQ(run("12",
                {[&](LogoDialog& d) {
                   EXPECT_EQ(Text(d, kName), "12");
                   EXPECT_FALSE(d.View()->ControlEnabled(kDoIt));
                   insertDefault = d.View()->DefaultId() == kInsert;
                   d.View()->SetControlText(kX, ByteString::Ascii("10"));
                   d.View()->SetControlText(kY, ByteString::Ascii("20"));
                   d.View()->SetControlText(kHeading, ByteString::Ascii("90"));
                   PressKey(d, Qt::Key_Return);
                 }},
                &code),
            "12 [10 20 90 st tell]");
  EXPECT_TRUE(insertDefault);
  EXPECT_EQ(code, kInsert);
  // An existing turtle, hidden, pen up, phase mode off: every state is said.
  gAt.exists = true;
  // Unlike 12, this name is a plain word, so the text must give it a leading quote, or Logo would
  // run bob as a procedure.
  gAt.name = ByteString::Ascii("bob");
  gAt.heading = 45.5;
  gAt.penDown = false;
  gAt.shown = false;
  EXPECT_EQ(run("bob", {Keys(Qt::Key_Return)}, &code), "\"bob [0 0 45.5 pu ht tell setframemode false]");
  // Cancel leaves an empty text, so not even the name that went in comes back to be inserted.
  EXPECT_EQ(run("bob", {Keys(Qt::Key_Escape)}, &code), "");
  EXPECT_EQ(code, kChooserCancel);
  EXPECT_TRUE(gMade.empty()) << "the chooser makes no turtle itself";
}

TEST_F(TurtleChooserTest, ANewTurtleNeedsANameWithoutBlanks) {
  int steps = 0;
  // The last step counts its runs and then types a name that is accepted. It can only work on the
  // dialog if neither the click with an empty name nor the name "a b" has closed it, and the
  // single entry in gMade shows that those two tries made nothing.
  const DialogStep kept = [&](LogoDialog& d) {
    ++steps;
    TypeInto(d, kName, "a");
    PressKey(d, Qt::Key_Return);
  };
  Edit({Click(kDoIt), TypeAndEnter(kName, "a b"), kept});
  EXPECT_EQ(steps, 1) << "the empty name and the name with a blank kept the dialog open";
  ASSERT_EQ(gMade.size(), 1u);
  EXPECT_EQ(ToUtf8(gMade[0].name), "a");
}

TEST_F(TurtleChooserTest, AnExistingTurtleKeepsItsNameAndStaysTold) {
  gAt.exists = true;
  gAt.name = ByteString::Ascii("t");
  gAt.x = 12.5;
  gAt.heading = 90;
  gAt.penDown = false;
  Edit({[](LogoDialog& d) {
    // The caption tells the two uses apart: text 14 for an existing turtle, text 16 for a new one.
    // Name and told are locked, so a test must not type a name here.
    EXPECT_EQ(d.View()->Caption(), ProgramTexts().Text(14));
    EXPECT_FALSE(d.View()->ControlEnabled(kName));
    EXPECT_FALSE(d.View()->ControlEnabled(kTold));
    EXPECT_EQ(Text(d, kX), "12.5");
    TypeInto(d, kX, "-40");
    PressKey(d, Qt::Key_Return);
  }});
  ASSERT_EQ(gMade.size(), 1u);
  EXPECT_EQ(ToUtf8(gMade[0].name), "t");
  EXPECT_EQ(gMade[0].x, -40);
  // Only x was typed over. Heading 90 and the raised pen must come through unchanged, which shows
  // that the dialog starts from the turtle's facts and not from defaults.
  EXPECT_EQ(gMade[0].heading, 90);
  EXPECT_FALSE(gMade[0].penDown);

  // The second dialog adds to the same gMade, so a count still at 1 means that Escape made no call
  // at all.
  Edit({Keys(Qt::Key_Escape)});
  EXPECT_EQ(gMade.size(), 1u) << "Cancel changes nothing";
}

TEST_F(TurtleChooserTest, TheNumberFieldsTakeOnlyWhatReadsAsANumber) {
  Edit({[](LogoDialog& d) {
    // Characters are judged one at a time as they are typed. After "1.5" the second point is
    // dropped and the 2 still goes in, which leaves 1.52.
    TypeInto(d, kX, "1.5.2");
    EXPECT_EQ(Text(d, kX), "1.52") << "the second point is refused";
    TypeInto(d, kY, "-");
    TypeInto(d, kHeading, "12345678x");
    EXPECT_EQ(Text(d, kHeading), "1234567") << "seven characters, no letters";
    TypeInto(d, kName, "n");
    PressKey(d, Qt::Key_Return);
  }});
  ASSERT_EQ(gMade.size(), 1u);
  // The L suffix keeps the expected value in long double. A plain 1.52 would first be rounded to
  // double and could differ from the parsed number in its last bits.
  EXPECT_EQ(gMade[0].x, 1.52L);
  EXPECT_EQ(gMade[0].y, 0) << "a lone minus reads as 0";
  EXPECT_EQ(gMade[0].heading, 1234567);

  // These rows pin the short form: whole numbers lose the point, a fraction keeps its digits as
  // far as 0.25, and -0.001 rounds to zero and must then lose its minus sign too.
  const struct {
    long double value;
    const char* shown;
  } cases[] = {{12.5, "12.5"}, {3, "3"}, {0.25, "0.25"}, {-7.1, "-7.1"}, {100, "100"}, {-0.001, "0"}};
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(FormatRealShort(c.value)), c.shown) << c.shown;
}

TEST_F(TurtleChooserTest, ThePreviewShrinksALargeShapeToFit) {
  // Twice as wide as high, so the width decides the scale: 100 shrinks to 64, a factor of 0.64,
  // and 50 times 0.64 gives the height of 32. A preview that stretched the shape to a square would
  // fail on the height.
  QImage red(100, 50, QImage::Format_RGB32);
  red.fill(Qt::red);
  RootedList phases;
  phases.push_back(MakePhase(Bitmap::FromImage(red, BitmapKind::Colour), nullptr, 0, 0, 100, 50));
  Root image(MakeImage(phases));
  gAt.shape = image;
  QRect box;
  Edit({[&](LogoDialog& d) {
    // The preview is grabbed as it is painted, then brought to RGB32 so that each pixel carries
    // full alpha and compares equal to the opaque red of QColor.
    const QImage shown = d.View()->Control(121)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) == QColor(Qt::red).rgb()) box |= QRect(x, y, 1, 1);
    PressKey(d, Qt::Key_Escape);
  }});
  EXPECT_EQ(box.size(), QSize(64, 32));
}

TEST_F(TurtleChooserTest, AFailureIsReportedAsAnErrorOfMaketurtle) {
  // The first step's Return makes the fake fail and ends the chooser; the second step then runs in
  // whichever dialog opens next. Its template name is kept to prove that this is not the chooser
  // again, and the workspace must not count as changed.
  gFailWith = kErrorTellInsideAsk;
  std::string second;
  Edit({TypeAndEnter(kName, "n"), [&](LogoDialog& d) {
          second = d.TemplateName();
          PressKey(d, Qt::Key_Escape);
        }});
  EXPECT_EQ(gMade.size(), 1u);
  EXPECT_FALSE(second.empty()) << "the error came in a dialog of its own";
  EXPECT_NE(second, "CHMAKETURTLE");
  EXPECT_FALSE(CurrentProject.WorkspaceChanged);
}

}  // namespace
}  // namespace tav::testing

namespace tav::testing {
namespace {

// What the image-file dialog answers next: a name (a file's full name or ":" and a
// variable) and phases; an empty name is a cancel.
ByteString gChosenName;
// An empty set stands for all phases; otherwise bit k picks phase k, counted from 1.
PhaseSet gChosenPhases;
// A copy of the latest request, kept because the chooser's own request need not outlive the call;
// the tests look at it once the dialog has closed.
ImageFileRequest gRequest;

int FakeOpen(LogoWindow*, ByteString* name, const ImageFileRequest& request, PhaseSet* phases) {
  gRequest = request;
  *name = gChosenName;
  *phases = gChosenPhases;
  // The name and phases are written even on a cancel, so the caller has to go by the returned code
  // to tell a choice from none.
  return gChosenName.empty() ? kImageChoiceCancelled : kImageChosenDoIt;
}
// Only the opening is faked. The second entry is the real function, so the tests with some phases
// chosen really fill intern.shape.
const ImageChooserService kFakeChooser{FakeOpen, MoveImageToInternShape};

// The numbers go in as bit positions without a shift: SetOf({2, 3}) sets bits 2 and 3, and bit 0
// stays clear.
PhaseSet SetOf(std::initializer_list<int> phases) {
  PhaseSet set;
  for (int k : phases) set.set(k);
  return set;
}

// The widths of the image's phases.
std::vector<int> Widths(Value image) {
  std::vector<int> widths;
  // A null value or one that is no image gives an empty list instead of a failure, so a variable
  // that was not set compares as having no phases. Here phases are counted from 0, unlike in a
  // PhaseSet.
  for (int i = 0; image && IsImage(image) && i < ImagePhaseCount(image); ++i)
    widths.push_back(ReadPhaseFields(ImagePhase(image, i)).width);
  return widths;
}

Value VariableValue(const char* name) {
  // An unknown name gives a null Value, which is how the tests check that a variable was not
  // created.
  Value record = LookupName(NameStore.NameTree, ByteString::Ascii(name));
  return record ? GetRef(record, name_record::kValue) : Value();
}

// The size of the red area in the preview.
QSize RedInPreview(LogoDialog& d) {
  const QImage shown = d.View()->Control(121)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The box starts empty and grows by each red pixel, so a preview without red yields a size of 0
  // by 0, the value the cancelled row expects.
  QRect box;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == QColor(Qt::red).rgb()) box |= QRect(x, y, 1, 1);
  return box.size();
}

// Adds image sources to the turtle fixture: a file Ship.lgw in a temporary folder that serves as
// the LGW folder, and a variable v. Each phase has its own width, so a list of widths tells
// exactly which phases were taken.
class TurtleShapeTest : public TurtleChooserTest {
 protected:
  void SetUp() override {
    TurtleChooserTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    InstallFramePictures();
    InstallImageChooserService(&kFakeChooser);
    // The folder setting is global, so the former one is kept for TearDown. It has to be
    // redirected before any file name is built, because FileName and the lookup of short names
    // such as ship depend on it.
    savedFolder_ = Folders.LgwFolder;
    Folders.LgwFolder = DosName(folder_.path().toStdString());
    gChosenName.clear();
    gChosenPhases.reset();
    WriteImageFile("Ship.lgw", 4);
    // A variable of three phases, 10, 20 and 30 pixels wide.
    RootedList phases;
    for (int k = 1; k <= 3; ++k) phases.push_back(RedPhase(10 * k, 8));
    Root image(MakeImage(phases));
    SetVariable(ByteString::Ascii("v"), image);
  }
  void TearDown() override {
    Folders.LgwFolder = savedFolder_;
    InstallImageChooserService(nullptr);
    TurtleChooserTest::TearDown();
  }

  static Value RedPhase(int width, int height) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(width, height);
    bitmap->Fill(Rgb(255, 0, 0));
    return MakePhase(std::move(bitmap), nullptr, 0, 0, width, height);
  }

  // Phase k (from 1) is k + 4 pixels wide and 6 high, all red.
  void WriteImageFile(const char* name, int phases) {
    // An ASSERT here ends only this function, not SetUp; the test is marked as failed but still
    // goes on. The phases must be appended between Begin and Commit, and the file is closed so
    // that the chooser can open it by name.
    BinaryFile file;
    ASSERT_TRUE(file.Create(folder_.path().toStdString() + "/" + name));
    LgwWriter writer;
    ASSERT_TRUE(writer.Begin(file));
    for (int k = 1; k <= phases; ++k) {
      std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(k + 4, 6);
      bitmap->Fill(Rgb(255, 0, 0));
      ASSERT_TRUE(writer.AppendPhase(0, 0, k + 4, 6, bitmap.get(), nullptr, 24, ProgramBmpWriteOptions()));
    }
    ASSERT_TRUE(writer.Commit());
    ASSERT_TRUE(file.Close());
  }

  // Joined with a backslash because the folder is held in its DOS form.
  ByteString FileName(const char* name) { return Folders.LgwFolder + ByteString::Ascii("\\") + ByteString::Ascii(name); }

  QTemporaryDir folder_;
  ByteString savedFolder_;
};

TEST_F(TurtleShapeTest, TheShapeButtonTakesAFileOrAVariableWithTheChosenPhases) {
  // A row is one answer of the fake chooser and its outcome. With all phases, the file's short
  // name or the variable itself is the shape. With some phases, they are copied to intern.shape:
  // phases 2 and 3 of Ship.lgw are 6 and 7 pixels wide, and the preview shows the first of them, 6
  // by 6.
  struct Row {
    ByteString chosen;
    PhaseSet phases;
    const char* shapeText;         // what the turtle is made with
    std::vector<int> internShape;  // the phases kept in intern.shape, by width
    QSize preview;                 // the first phase of the shape
  };
  const Row rows[] = {
      {FileName("Ship.lgw"), {}, "ship", {}, {5, 6}},
      {FileName("Ship.lgw"), SetOf({2, 3}), ":intern.shape", {6, 7}, {6, 6}},
      {ByteString::Ascii(":v"), {}, ":v", {}, {10, 8}},
      {ByteString::Ascii(":v"), SetOf({3}), ":intern.shape", {30}, {30, 8}},
      {ByteString(), {}, "", {}, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ToUtf8(row.chosen));
    gShapeTexts.clear();
    gChosenName = row.chosen;
    gChosenPhases = row.phases;
    QSize preview;
    // The click opens the fake chooser, which answers at once, so the next step already sees the
    // new preview. The name is typed only because a new turtle is refused without one.
    Edit({Click(206), [&](LogoDialog& d) {
      preview = RedInPreview(d);
      TypeInto(d, kName, "n");
      PressKey(d, Qt::Key_Return);
    }});
    EXPECT_EQ(gRequest.primitive, 173);
    EXPECT_EQ(gRequest.helpContext, 703u);
    EXPECT_FALSE(gRequest.doItAllowed || gRequest.insertAllowed);
    ASSERT_EQ(gShapeTexts.size(), 1u);
    EXPECT_EQ(gShapeTexts[0], row.shapeText);
    EXPECT_EQ(preview, row.preview);
    // Checked only where the row fills it. The rows share one workspace, so the variable may still
    // hold the phases an earlier row put there.
    if (!row.internShape.empty()) {
      EXPECT_EQ(Widths(VariableValue("intern.shape")), row.internShape);
    }
    EXPECT_FALSE(VariableValue("intern.setsh")) << "only a way through";
  }
}

// As maketurtle's chooser, a shape from a file in another folder is written so that the
// instruction reads it back: the leading backslash and a blank stay in the name.
TEST_F(TurtleShapeTest, AShapeFromAnotherFolderReadsBackInTheInstruction) {
  ChooserButtons.ChooserDoItAllowed = false;
  ChooserButtons.ChooserInsertAllowed = true;
  const struct {
    const char* chosen;
    const char* shape;  // the shape's word in maketurtle's list, as read
  } rows[] = {
      {"\\TMP\\GUI4\\FISH.LGW", "\"\\tmp\\gui4\\fish"},
      {"\\TMP\\MY SHAPES\\FISH.LGW", "\"\\tmp\\my shapes\\fish"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chosen);
    gChosenName = ByteString::Ascii(row.chosen);
    ByteString text = ByteString::Ascii("n");
    // The name n is already in the text, so picking the shape and pressing Insert is enough to
    // finish the dialog.
    WithDialogSteps({Click(206), Click(kInsert)}, [&] { MakeTurtleText(nullptr, &text); });
    // Reading the result back with Logo's own reader is the real test: an unescaped backslash or
    // blank would change or split the word, though the text might look right.
    Root line(ParseString(ByteString::Ascii("maketurtle ") + text));
    ASSERT_EQ(ErrorState.ErrorCode, 0) << ToUtf8(text);
    // maketurtle "n [0 0 0 st <shape> tell]
    Value list = ListFirst(ListNext(ListNext(line)));
    ASSERT_TRUE(IsList(list)) << "[" << ToUtf8(text) << "]";
    // Four steps along the list pass x, y, the heading and st, which leaves the shape as the fifth
    // item.
    Value shape = ListFirst(ListNext(ListNext(ListNext(ListNext(list)))));
    ASSERT_TRUE(IsWord(shape)) << ToUtf8(text);
    EXPECT_EQ(ToUtf8(WordText(shape)), row.shape) << ToUtf8(text);
  }
}

TEST_F(TurtleShapeTest, ShapeImagesAndShortNames) {
  Root given(RedPhase(3, 3));
  EXPECT_EQ(Widths(ShapeImageFor(ByteString::Ascii(":v"), SetOf({1, 3}), Value())), (std::vector<int>{10, 30}));
  EXPECT_EQ(Widths(ShapeImageFor(ByteString::Ascii("ship"), {}, Value())), (std::vector<int>{5, 6, 7, 8}));
  // What cannot be read stands as the empty image, with no error left.
  for (const char* text : {":v", "ship"}) {
    // Phase 9 exists in neither source, since v has three phases and Ship.lgw has four, so the
    // choice leaves nothing to show.
    Value image = ShapeImageFor(ByteString::Ascii(text), SetOf({9}), Value());
    EXPECT_TRUE(IsImage(image) && ImagePhaseCount(image) == 0) << text;
  }
  EXPECT_EQ(ImagePhaseCount(ShapeImageFor(ByteString::Ascii("nothing"), {}, Value())), 0);
  EXPECT_EQ(ImagePhaseCount(ShapeImageFor(ByteString::Ascii(":nobody"), {}, Value())), 0);
  EXPECT_EQ(ImagePhaseCount(ShapeImageFor(ByteString(), {}, Value())), 0);
  EXPECT_EQ(ErrorState.ErrorCode, 0);

  // The folder is matched without regard to case, and names below it lose it; all results are
  // lower case without the extension. Imagesx begins with the same letters as the folder but is
  // not inside it, so it keeps its full path.
  const ByteString folder = ByteString::Ascii("C:\\Logo\\Images");
  const struct {
    const char* name;
    const char* relative;
  } names[] = {{"C:\\LOGO\\Images\\Fish.LGW", "fish"},
               {"c:\\logo\\images\\sea\\fish.lgw", "sea\\fish"},
               {"D:\\Pics\\Fish.lgw", "d:\\pics\\fish"},
               {"C:\\Logo\\Imagesx\\fish.lgw", "c:\\logo\\imagesx\\fish"}};
  for (const auto& n : names) EXPECT_EQ(ToUtf8(MakeRelativeName(ByteString::Ascii(n.name), folder, ByteString::Ascii(".lgw"))), n.relative);
}

TEST_F(TurtleShapeTest, ABoxTurtleRefusesTheDoubleClick) {
  gAt.exists = true;
  gAt.boxTurtle = true;
  gAt.name = ByteString::Ascii("b");
  // Both results start at values the checks at the end reject, so the test also fails if the step
  // never runs.
  int beeps = 0;
  bool shapeEnabled = true;
  Edit({[&](LogoDialog& d) {
    shapeEnabled = d.View()->ControlEnabled(206);
    // The beep count runs on through the whole program, so only the difference from before the
    // click belongs to this test.
    const int before = platform::SystemBeepCount();
    QWidget* preview = d.View()->Control(121);
    QTest::mouseDClick(preview, Qt::LeftButton, Qt::NoModifier, preview->rect().center());
    // The double click is taken from the queue.
    platform::pump(platform::PumpWait::kNoWait);
    beeps = platform::SystemBeepCount() - before;
    PressKey(d, Qt::Key_Escape);
  }});
  EXPECT_FALSE(shapeEnabled);
  EXPECT_EQ(beeps, 1);
  // The variable would exist if the double click had gone on to edit the shape.
  EXPECT_FALSE(VariableValue("intern.edit"));
}

}  // namespace
}  // namespace tav::testing
