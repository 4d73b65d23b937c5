// `readlistturtle`: the box at the first told turtle in its pen and fill colours, the
// width asked for, the line read as a list, a line that does not read keeping the box
// open, Escape, and the box when nobody is told.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "frame/basic_colors.h"
#include "frame/logo_dialog.h"
#include "core/texts/program_fonts.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_text.h"
#include "platform/metrics.h"
#include "tests/frame/dialog_driver.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

constexpr int kEdit = 101;

struct BoxSeen {
  QRect window;
  QColor base, text;
  QString first;
  QFont font;
};

class TurtleInputBoxTest : public GraphicsTest {
 protected:
  // Runs the reporter while the steps answer its box; the first step also notes what the
  // box looked like.
  std::string Answer(const std::string& reporter, std::vector<DialogStep> steps) {
    DialogStep first = steps.front();
    steps.front() = [this, first](LogoDialog& dialog) {
      auto* edit = qobject_cast<QLineEdit*>(dialog.View()->Control(kEdit));
      seen_.window = dialog.View()->WindowRect();
      seen_.base = edit->palette().color(QPalette::Base);
      seen_.text = edit->palette().color(QPalette::Text);
      seen_.first = edit->text();
      seen_.font = edit->font();
      first(dialog);
    };
    std::string result;
    WithDialogSteps(std::move(steps), [&] { result = Report(reporter); });
    return result;
  }
  BoxSeen seen_;
};

QColor Rgb(uint32_t rgb) { return QColor::fromRgb(rgb); }

TEST_F(TurtleInputBoxTest, TheBoxStandsAtTheTurtleInItsColoursAndReadsTheLine) {
  Make("t", 20, 10);
  Ok("[tell \"t setpc 4 setfc 14]");
  EXPECT_EQ(Answer("readlistturtle", {TypeAndEnter(kEdit, "fd 10 [rt 90]")}), "fd 10 [rt 90]");
  EXPECT_EQ(seen_.window.width(), 50);
  const QPoint turtle = Window().AreaToScreen(QPoint(AreaX(20), AreaY(10)));
  EXPECT_LE(std::abs(seen_.window.center().x() - turtle.x()), 1);
  EXPECT_LE(std::abs(seen_.window.center().y() - turtle.y()), 1);
  EXPECT_EQ(seen_.text, Rgb(BasicColorRgb(4))) << "the pen colour";
  EXPECT_EQ(seen_.base, Rgb(BasicColorRgb(14))) << "the fill colour";

  // The first text and the width; a pen and fill of one colour give the window's colours.
  Ok("[setfc 4]");
  EXPECT_EQ(Answer("( readlistturtle [a [b]] 120 )", {Keys(Qt::Key_Return)}), "a [b]");
  EXPECT_EQ(seen_.first, "a [b]");
  EXPECT_EQ(seen_.window.width(), 120);
  EXPECT_EQ(seen_.base, Rgb(platform::metrics::SystemColour(platform::metrics::kColourWindow)));
  EXPECT_EQ(seen_.text, Rgb(BasicColorRgb(4)));

  // The turtle's font, when it has a face, in its size; the box is as high as the font.
  Ok("[setttext \"Arial [24 700 1]]");
  Answer("readlistturtle", {Keys(Qt::Key_Escape)});
  if (!GetTurtleFont(FindTurtle(ByteString("t"))).face.empty()) {
    EXPECT_EQ(seen_.font.pixelSize(), PointsToPixels(24));
    EXPECT_TRUE(seen_.font.italic());
    EXPECT_EQ(seen_.window.height(), QFontMetrics(seen_.font).height() + 2 + 7);
  }
}

TEST_F(TurtleInputBoxTest, ALineThatDoesNotReadKeepsTheBoxOpenAndEscapeGivesUp) {
  Make("t", 0, 0);
  Ok("[tell \"t]");
  int steps = 0;
  const DialogStep counted = [&](LogoDialog& dialog) {
    ++steps;
    TypeInto(dialog, kEdit, "rt 90");
    PressKey(dialog, Qt::Key_Return);
  };
  EXPECT_EQ(Answer("readlistturtle", {TypeAndEnter(kEdit, "fd 10 ]"), counted}), "rt 90");
  EXPECT_EQ(steps, 1) << "the stray bracket kept the box open";
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Answer("readlistturtle", {Keys(Qt::Key_Escape)}), "");
  EXPECT_EQ(Error(), 0);
}

TEST_F(TurtleInputBoxTest, WithNobodyToldTheBoxStandsAtTheCentre) {
  Ok("[tell []]");
  EXPECT_EQ(Answer("rlt", {TypeAndEnter(kEdit, "a b")}), "a b");
  EXPECT_EQ(Error(), 0) << "a line read clears the error";
  const QPoint centre = Window().AreaToScreen(QPoint(AreaX(0), AreaY(0)));
  EXPECT_LE(std::abs(seen_.window.center().x() - centre.x()), 1);
  EXPECT_EQ(seen_.text, Rgb(platform::metrics::SystemColour(platform::metrics::kColourWindowText)));
  EXPECT_EQ(seen_.base, Rgb(platform::metrics::SystemColour(platform::metrics::kColourWindow)));
  WithDialogSteps({Keys(Qt::Key_Escape)}, [&] { Run("[print rlt]"); });
  EXPECT_EQ(Error(), kErrorNobodyTold) << "given up, nobody is told";
}

}  // namespace
}  // namespace tav::testing
