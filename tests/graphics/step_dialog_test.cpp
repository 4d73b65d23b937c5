// The step dialog of the option "stepping": what it shows, continue, stop and stepping
// off, the keypad keys, and where it goes.

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "core/heap/error_state.h"
#include "core/primitives/logo_options.h"
#include "frame/dialog_control_ids.h"
#include "graphics/step_dialog.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

// Runs turtle instructions with stepping switched on and checks the text of each dialog, the
// resulting error and where the turtle ends up. `Stepped` pairs the dialogs with scripted answers
// in order and returns the texts they showed. The option is global state, so the fixture sets it
// before each test and clears it afterwards. The placement test needs no turtle and calls the
// corner calculation directly.
class StepDialogTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    LogoOptions.stepping = 1;
  }
  void TearDown() override {
    LogoOptions.stepping = 0;
    GraphicsTest::TearDown();
  }
  // Runs the instructions; each step shows its text, which the user answers with `press`.
  std::vector<std::string> Stepped(const std::string& instructions, std::vector<DialogStep> answers) {
    std::vector<std::string> shown;
    std::vector<DialogStep> steps;
    for (DialogStep& answer : answers) {
      // `shown` is captured by reference, so the steps must run before this function returns;
      // `answer` is copied. The text is read first because the answer may close the dialog.
      steps.push_back([&shown, answer](LogoDialog& d) {
        EXPECT_TRUE(StepDialogOpen());
        shown.push_back(ToUtf8(d.ItemText(kIdStepText)));
        answer(d);
      });
    }
    WithDialogSteps(std::move(steps), [&] { Run(instructions); });
    return shown;
  }
};

TEST_F(StepDialogTest, EachMoveAndTurnWaitsWithItsNameAndInput) {
  // Five instructions give four texts: `seth` runs without a dialog. That the heading still
  // reaches 10 shows that Escape continues the run just as Return does.
  EXPECT_EQ(Stepped("[fd 100 back 30 rt 90 lt 45 seth 10]",
                    {Keys(Qt::Key_Return), Keys(Qt::Key_Return), Click(1), Keys(Qt::Key_Escape)}),
            (std::vector<std::string>{"forward 100", "back 30", "right 90", "left 45"}));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Report("pos"), "0 70");
  EXPECT_EQ(Report("heading"), "10");
  EXPECT_FALSE(StepDialogOpen());
}

TEST_F(StepDialogTest, StopLeavesTheTurtleWhereItWasWithError25) {
  // The dialog comes before the move, so stopping at the second one leaves only the first 50 steps
  // done.
  EXPECT_EQ(Stepped("[fd 50 fd 100]", {Keys(Qt::Key_Return), Click(kIdStepStop)}),
            (std::vector<std::string>{"forward 50", "forward 100"}));
  EXPECT_EQ(Error(), kErrorStop);
  ErrorState.ErrorCode = 0;
  EXPECT_EQ(Report("pos"), "0 50");
}

TEST_F(StepDialogTest, SteppingOffGoesOnWithoutAskingAgain) {
  EXPECT_EQ(Stepped("[fd 10 fd 20 fd 30]", {Click(kIdStepSteppingOff)}), std::vector<std::string>{"forward 10"});
  EXPECT_EQ(LogoOptions.stepping, 0);
  EXPECT_EQ(Report("pos"), "0 60");
}

TEST_F(StepDialogTest, TheKeypadKeysDoNotCloseIt) {
  // There is one move but two recorded texts: the first answer leaves the dialog open, so the
  // second answer finds the same text again and Return then closes it.
  EXPECT_EQ(Stepped("[fd 10]", {[](LogoDialog& d) {
                                  QWidget* ok = d.View()->Control(1);
                                  QTest::keyClick(ok, Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier);
                                  QTest::keyClick(ok, Qt::Key_Minus, Qt::KeypadModifier);
                                },
                                Keys(Qt::Key_Return)}),
            (std::vector<std::string>{"forward 10", "forward 10"}));
  EXPECT_EQ(Report("pos"), "0 10");
}

TEST(StepDialogPlace, TopRightOfTheMainWindowAndOnTheScreen) {
  using namespace platform::metrics;
  const QSize dialog(200, 80);
  const int below = kCaptionHeight + kFrameHeight + kMenuHeight;
  struct Case {
    QRect main;
    int speedBar;
    QPoint corner;
  };
  // In the third case the window ends at 500 + 800 = 1300, beyond 1024, so x becomes 1024 - 200 =
  // 824. In the fourth, 100 - 200 is negative, so x becomes 0, and y is held at 688.
  const std::vector<Case> cases = {
      {QRect(0, 0, 800, 600), 40, QPoint(800 - 200 - kFrameWidth, below + 40)},
      {QRect(0, 0, 800, 600), 0, QPoint(800 - 200 - kFrameWidth, below)},
      // Reaching past the screen's right edge: the dialog sits at the edge.
      {QRect(500, 10, 800, 600), 40, QPoint(1024 - 200, 10 + below + 40)},
      // Below the screen: it moves up; off to the left: it starts at 0.
      {QRect(-300, 740, 400, 600), 40, QPoint(0, 768 - 80)},
  };
  for (const Case& c : cases) EXPECT_EQ(StepDialogCorner(c.main, dialog, 1024, 768, c.speedBar), c.corner);
}

}  // namespace
}  // namespace tav::testing
