// The photo tool's rubber band: its limits, Shift's move, the keyboard alone, and the
// picture cut from a screenshot.

#include <gtest/gtest.h>

#include "imageeditor/dialogs/screen_capture.h"

namespace tav::paint {
namespace {

using Key = ScreenGrab::Key;

// Release answers whether a picture was taken, and a press with no move leaves an empty band. The
// second grab has a real band of 40 by 40, so only Escape can be why its Release is false.
TEST(ScreenGrabBand, AClickWithoutMovingTakesNothing) {
  ScreenGrab g(QSize(800, 600));
  g.Press(QPoint(10, 10));
  EXPECT_FALSE(g.Release());
  EXPECT_FALSE(g.Active());
  ScreenGrab escaped(QSize(800, 600));
  escaped.Press(QPoint(10, 10));
  escaped.Move(QPoint(50, 50), false);
  escaped.KeyPress(Key::kEscape, false, false);
  EXPECT_FALSE(escaped.Active());
  EXPECT_FALSE(escaped.Release()) << "given up: nothing taken";
}

TEST(ScreenGrabBand, TheBandStaysWithin255AndShiftMovesItOnScreen) {
  ScreenGrab g(QSize(800, 600));
  g.Press(QPoint(100, 100));
  // The band may be 255 pixels wide at most, so from the corner at 100 the cursor stops at 355,
  // not 500. The height, 120 - 100 = 20, is within the limit and stays.
  g.Move(QPoint(500, 120), false);
  EXPECT_EQ(g.Cursor(), QPoint(355, 120)) << "the cursor stays on the limit";
  EXPECT_EQ(g.Band(), QRect(100, 100, 255, 20));
  g.Move(QPoint(250, 150), false);
  g.Move(QPoint(200, 130), true);  // the whole band moves left and up by 50, 20
  EXPECT_EQ(g.Band(), QRect(50, 80, 150, 50));
  // Shift moves the corner along with the cursor, so a far jump would carry the whole band off the
  // screen if it were not held at 0.
  g.Move(QPoint(-500, -500), true);
  EXPECT_GE(g.Band().left(), 0) << "not past the screen's top left";
  EXPECT_GE(g.Band().top(), 0);
  g.Move(QPoint(30, 40), false);
  EXPECT_TRUE(g.Release());
}

TEST(ScreenGrabBand, TheKeyboardAloneTakesAPicture) {
  ScreenGrab g(QSize(800, 600));
  g.Move(QPoint(20, 30), false);
  g.KeyPress(Key::kEnter, false, false);
  EXPECT_TRUE(g.Started());
  // The first flag makes an arrow step 16 pixels instead of 1: right 16 + 1 = 17, down 16, which
  // gives the 17 x 16 band below.
  g.KeyPress(Key::kRight, true, false);
  g.KeyPress(Key::kRight, false, false);
  g.KeyPress(Key::kDown, true, false);
  EXPECT_TRUE(g.KeyPress(Key::kEnter, false, false));
  EXPECT_EQ(g.Band(), QRect(20, 30, 17, 16));
}

TEST(ScreenGrabBand, ThePictureIsTheScreenUnderTheBand) {
  QImage screen(100, 80, QImage::Format_RGB32);
  screen.fill(0xFF102030);
  screen.setPixel(10, 20, 0xFFFF0000);
  PhaseRecord phase;
  ASSERT_TRUE(CapturedPhase(screen, QRect(10, 20, 5, 4), &phase));
  EXPECT_EQ(QSize(phase.width, phase.height), QSize(5, 4));
  EXPECT_EQ(phase.hotX, 0);
  EXPECT_FALSE(phase.mask);
  EXPECT_EQ(phase.working->Pixel(0, 0), Rgb(255, 0, 0));
  // The rectangle lies wholly outside the 100 x 80 picture, so there is nothing to cut and the
  // call must answer false.
  EXPECT_FALSE(CapturedPhase(screen, QRect(200, 200, 5, 5), &phase));
}

}  // namespace
}  // namespace tav::paint
