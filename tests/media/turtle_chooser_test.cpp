// The turtle-making chooser over turtles of a fake: the dialog filled for a new and for an
// existing turtle, Do it making the turtle from what was typed, a name refused, the
// number fields, Cancel, and a failure reported as an error of maketurtle.

#include <QLineEdit>
#include <gtest/gtest.h>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/roots.h"
#include "core/heap/error_state.h"
#include "core/primitives/text_io.h"
#include "core/services/turtle_chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "media/turtle_chooser.h"
#include "platform/raster/raster_bitmap.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

constexpr int kName = 200, kX = 201, kY = 202, kHeading = 203, kTold = 207, kDoIt = 107, kInsert = 1;

TurtleFacts gAt;
std::vector<TurtleFacts> gMade;
uint16_t gFailWith = 0;

TurtleFacts FakeAt(int, int) { return gAt; }
bool FakeExists(const ByteString&) { return gAt.exists; }
void FakeMake(const TurtleFacts& facts, const ByteString&) {
  gMade.push_back(facts);
  if (gFailWith != 0) SetError(gFailWith);
}
const TurtleChooserTurtles kFake{FakeAt, FakeExists, FakeMake};

std::string Text(LogoDialog& dialog, int id) { return ToUtf8(dialog.ItemText(id)); }

class TurtleChooserTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    InstallTurtleChooserTurtles(&kFake);
    InstallTurtleMakingChooser();
    gAt = TurtleFacts{};
    gMade.clear();
    gFailWith = 0;
    WorkspaceChanged = false;
  }
  void TearDown() override {
    InstallTurtleChooser(nullptr);
    InstallTurtleChooserTurtles(nullptr);
    InterpreterFrameTest::TearDown();
  }
  void Edit(std::vector<DialogStep> steps) { WithDialogSteps(std::move(steps), [] { EditTurtleAtPoint(5, 6); }); }
};

TEST_F(TurtleChooserTest, DoItMakesTheNewTurtleAtThePoint) {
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
  EXPECT_TRUE(gMade[0].told && gMade[0].shown && gMade[0].penDown);
  EXPECT_TRUE(WorkspaceChanged);
}

TEST_F(TurtleChooserTest, ANewTurtleNeedsANameWithoutBlanks) {
  int steps = 0;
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
  EXPECT_EQ(gMade[0].heading, 90);
  EXPECT_FALSE(gMade[0].penDown);

  Edit({Keys(Qt::Key_Escape)});
  EXPECT_EQ(gMade.size(), 1u) << "Cancel changes nothing";
}

TEST_F(TurtleChooserTest, TheNumberFieldsTakeOnlyWhatReadsAsANumber) {
  Edit({[](LogoDialog& d) {
    TypeInto(d, kX, "1.5.2");
    EXPECT_EQ(Text(d, kX), "1.52") << "the second point is refused";
    TypeInto(d, kY, "-");
    TypeInto(d, kHeading, "12345678x");
    EXPECT_EQ(Text(d, kHeading), "1234567") << "seven characters, no letters";
    TypeInto(d, kName, "n");
    PressKey(d, Qt::Key_Return);
  }});
  ASSERT_EQ(gMade.size(), 1u);
  EXPECT_EQ(gMade[0].x, 1.52L);
  EXPECT_EQ(gMade[0].y, 0) << "a lone minus reads as 0";
  EXPECT_EQ(gMade[0].heading, 1234567);

  const struct {
    long double value;
    const char* shown;
  } cases[] = {{12.5, "12.5"}, {3, "3"}, {0.25, "0.25"}, {-7.1, "-7.1"}, {100, "100"}, {-0.001, "0"}};
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(FormatRealShort(c.value)), c.shown) << c.shown;
}

TEST_F(TurtleChooserTest, ThePreviewShrinksALargeShapeToFit) {
  QImage red(100, 50, QImage::Format_RGB32);
  red.fill(Qt::red);
  RootedList phases;
  phases.push_back(MakePhase(Bitmap::FromImage(red, BitmapKind::Colour), nullptr, 0, 0, 100, 50));
  Root image(MakeImage(phases));
  gAt.shape = image;
  QRect box;
  Edit({[&](LogoDialog& d) {
    const QImage shown = d.View()->Control(121)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) == QColor(Qt::red).rgb()) box |= QRect(x, y, 1, 1);
    PressKey(d, Qt::Key_Escape);
  }});
  EXPECT_EQ(box.size(), QSize(64, 32));
}

TEST_F(TurtleChooserTest, AFailureIsReportedAsAnErrorOfMaketurtle) {
  gFailWith = kErrorTellInsideAsk;
  std::string second;
  Edit({TypeAndEnter(kName, "n"), [&](LogoDialog& d) {
          second = d.TemplateName();
          PressKey(d, Qt::Key_Escape);
        }});
  EXPECT_EQ(gMade.size(), 1u);
  EXPECT_FALSE(second.empty()) << "the error came in a dialog of its own";
  EXPECT_NE(second, "CHMAKETURTLE");
  EXPECT_FALSE(WorkspaceChanged);
}

}  // namespace
}  // namespace tav::testing
