// The angle chooser: drags on the dial for a turn and a heading (snapping far from the
// centre), the typed angle and its filter, closing refused without an angle, the dial
// without Do it, and the turtle-making chooser's Heading button.

#include <QTest>
#include <gtest/gtest.h>

#include "core/services/chooser_services.h"
#include "core/services/turtle_chooser_services.h"
#include "media/angle_chooser.h"
#include "media/turtle_chooser.h"
#include "platform/beep.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

// Drives the angle chooser with scripted steps and checks the number it shows and hands back. Run
// opens the chooser under WithDialogSteps, whose step functions inspect and operate the open
// dialog, and returns the result code and text; DialAt supplies the mouse input. The ids of Do it
// and Insert double as the result codes the tests expect. The last test reaches the same dialog
// through the turtle-making chooser, with fake turtles that share two globals with the test.
constexpr int kField = 104, kDial = 121, kDoIt = 107, kInsert = 1;

std::string Text(LogoDialog& d, int id) { return ToUtf8(d.ItemText(id)); }

// A press, or a drag on from the last press, at an offset from the dial's centre.
void DialAt(LogoDialog& d, int dx, int dy, bool press) {
  QWidget* dial = d.View()->Control(kDial);
  const QPoint at(65 + dx, 65 + dy);
  if (press) {
    QTest::mousePress(dial, Qt::LeftButton, {}, at);
  } else {
    // A move event names no button as its cause, only the left one as held, which makes it a drag;
    // QTest::mouseMove has no argument for a held button.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), dial->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(dial, &move);
  }
}

class AngleChooserTest : public InterpreterFrameTest {
 protected:
  struct Outcome {
    int code = 0;
    std::string text;
  };
  Outcome Run(const AngleRequest& request, std::vector<DialogStep> steps) {
    Outcome out;
    ByteString text = ByteString::Ascii("kept");
    WithDialogSteps(std::move(steps), [&] { out.code = RunAngleChooser(nullptr, &text, request); });
    out.text = ToUtf8(text);
    return out;
  }
};

TEST_F(AngleChooserTest, DragsOnTheDialSnapFarFromTheCentre) {
  // An expected angle is the point's heading, clockwise from straight up, less base, times
  // direction, brought into 0 to 359. Straight right is 90, so base 30 gives 60, and direction -1
  // from base 0 gives -90, which is 270. The point (-10, -27) lies at 339.7, shown as 340; (-20,
  // -55) has nearly the same heading but is 58 pixels out, and so it snaps.
  const struct {
    long double base;
    int direction;
    int dx, dy;
    const char* angle;
  } rows[] = {
      {30, 1, 20, 0, "60"},   // a turn right from heading 30, straight right of the centre
      {30, 1, 60, 0, "45"},   // the same farther out: steps of 45
      {0, -1, 20, 0, "270"},  // a turn left to the right of the centre
      {0, 1, 0, -20, "0"},    // straight up
      {0, 1, 0, 20, "180"},   // straight down
      {0, 1, -10, -27, "340"},
      {0, 1, -20, -55, "0"},  // farther out 340 snaps to 360, which is 0
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.angle);
    AngleRequest request;
    request.base = row.base;
    request.direction = row.direction;
    request.doItAllowed = true;
    std::string shown;
    const Outcome out = Run(request, {[&](LogoDialog& d) {
                              // A side of 131 pixels puts the centre at pixel 65, which DialAt
                              // assumes.
                              EXPECT_GE(d.View()->Control(kDial)->width(), 131);
                              EXPECT_GE(d.View()->Control(kDial)->height(), 131);
                              // The press lands at heading 135, which yields no row's angle, so
                              // the number shown must come from the drag.
                              DialAt(d, 10, 10, true);
                              DialAt(d, row.dx, row.dy, false);
                              shown = Text(d, kField);
                              PressKey(d, Qt::Key_Return);
                            }});
    EXPECT_EQ(shown, row.angle);
    EXPECT_EQ(out.code, kDoIt);
    EXPECT_EQ(out.text, row.angle);
  }
}

TEST_F(AngleChooserTest, TheTypedAngleAndItsChecks) {
  AngleRequest request;
  request.angle = 30;
  request.doItAllowed = true;
  request.insertAllowed = true;
  int beeps = 0;
  int steps = 0;
  const Outcome typed = Run(request, {[&](LogoDialog& d) {
                              EXPECT_EQ(Text(d, kField), "30");
                              const int before = platform::SystemBeepCount();
                              TypeInto(d, kField, "400");
                              beeps = platform::SystemBeepCount() - before;
                              EXPECT_EQ(Text(d, kField), "40") << "the last key is refused";
                              // A lone minus may be typed as the start of a negative number but is
                              // no angle yet, so Do it leaves the dialog open and the next step
                              // meets the same one.
                              TypeInto(d, kField, "-");
                              ClickControl(d, kDoIt);
                            },
                            [&](LogoDialog& d) {
                              ++steps;
                              EXPECT_EQ(Text(d, kField), "-") << "closing refused without an angle";
                              TypeInto(d, kField, "-90");
                              ClickControl(d, kInsert);
                            }});
  EXPECT_GE(beeps, 1);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(typed.code, kInsert);
  EXPECT_EQ(typed.text, "-90");

  const Outcome cancelled = Run(request, {Keys(Qt::Key_Escape)});
  EXPECT_EQ(cancelled.code, kChooserCancel);
  EXPECT_EQ(cancelled.text, "kept");

  // Without Do it the dial starts at 0, whatever it was given.
  request.doItAllowed = false;
  // The angle is still 30 from above, so the 0 shown comes from neither value. With Do it
  // disabled, Return falls to Insert.
  request.base = 90;
  const Outcome editor = Run(request, {[&](LogoDialog& d) {
                               EXPECT_EQ(Text(d, kField), "0");
                               EXPECT_FALSE(d.View()->ControlEnabled(kDoIt));
                               PressKey(d, Qt::Key_Return);
                             }});
  EXPECT_EQ(editor.code, kInsert);
  EXPECT_EQ(editor.text, "0");

  // At most three decimals, without trailing zeros; -0.0004 rounds to 0 and loses its sign, and
  // 360 stays 360, unlike on the dial.
  const struct {
    long double value;
    const char* text;
  } formats[] = {{90, "90"}, {12.5, "12.5"}, {0, "0"}, {360, "360"}, {-0.0004L, "0"}, {1.2345L, "1.235"}};
  for (const auto& f : formats) EXPECT_EQ(ToUtf8(FormatAngle(f.value)), f.text);
}

// The turtle the fakes report, set by the test; FakeMake leaves its result in gMade. Both are
// globals because kFake holds plain functions, which carry no state of their own.
TurtleFacts gAt;
TurtleFacts gMade;
TurtleFacts FakeAt(int, int) { return gAt; }
bool FakeExists(const ByteString&) { return true; }
void FakeMake(const TurtleFacts& facts, const ByteString&) { gMade = facts; }
TurtleFacts FakeNamed(const ByteString&) { return gAt; }
const TurtleChooserTurtles kFake{FakeAt, FakeExists, FakeMake, FakeNamed};

TEST_F(AngleChooserTest, TheTurtleChoosersHeadingButtonOpensIt) {
  InstallTurtleChooserTurtles(&kFake);
  InstallTurtleMakingChooser();
  gAt = TurtleFacts{};
  gAt.exists = true;
  gAt.name = ByteString::Ascii("t");
  gAt.heading = 45;
  std::string start;
  // The steps follow the dialogs in turn: the click on 208 opens the angle chooser, a drag
  // straight down sets 180 there, and the third step finds that number in field 203 of the turtle
  // chooser, whose Return leads to FakeMake.
  WithDialogSteps({Click(208),
                   [&](LogoDialog& d) {
                     start = Text(d, kField);
                     EXPECT_EQ(d.TemplateName(), "CHANGLE");
                     DialAt(d, 10, 10, true);
                     DialAt(d, 0, 30, false);
                     PressKey(d, Qt::Key_Return);
                   },
                   [](LogoDialog& d) {
                     EXPECT_EQ(Text(d, 203), "180");
                     PressKey(d, Qt::Key_Return);
                   }},
                  [] { EditTurtleAtPoint(1, 1); });
  EXPECT_EQ(start, "45");
  EXPECT_EQ(gMade.heading, 180);
  // What was installed outlasts the test, so it is taken out again for the tests that run after
  // it.
  InstallTurtleChooser(nullptr);
  InstallTurtleChooserTurtles(nullptr);
}

}  // namespace
}  // namespace tav::testing
