// The graphics window: its place and size in the space the layouts give it, scrolling
// over a larger drawing area, and clearing the paper.

#include <gtest/gtest.h>

#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "frame/main_window.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/logo_colour.h"
#include "graphics/turtle_motion.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

// Checks how the graphics window fits the space it is given, scrolls over a larger area and keeps
// its paper. SetAreaSize fixes the drawing area, PlaceGraphWindow then fits the window into a
// space, and pending messages are pumped before sizes and scroll ranges are read. PaperPixel reads
// the drawing itself and WindowPixel what the view shows; the two differ by the scroll position
// and by a picker's overlay.
class GraphWindowTest : public GraphicsTest {};

TEST_F(GraphWindowTest, ASmallAreaGetsAWindowJustAroundIt) {
  Window().PlaceGraphWindow(800, 600, true, true);
  Pump();
  QRect r = Window().Widget()->geometry();
  // The area of 600 by 400 gets a border of one pixel on each side.
  EXPECT_EQ(r.width(), 602);
  EXPECT_EQ(r.height(), 402);
  EXPECT_EQ(r.x(), (800 - 602) / 2);
  // Centred in the space and then moved down by 40: 99 + 40 = 139.
  EXPECT_EQ(r.y(), (600 - 402) / 2 + 40);
  EXPECT_EQ(Window().ClientWidth(), 600);
  EXPECT_EQ(Window().ClientHeight(), 400);
  EXPECT_EQ(Window().RangeX(), 0);
  EXPECT_EQ(Window().RangeY(), 0);
  Window().PlaceGraphWindow(800, 600, false, false);
  Pump();
  // When not centred, the window starts at -1, so that its border falls just outside the space;
  // the 40 from above still applies.
  EXPECT_EQ(Window().Widget()->geometry().topLeft(), QPoint(-1, -1 + 40));
}

TEST_F(GraphWindowTest, ALargeAreaScrolls) {
  ASSERT_TRUE(Window().SetAreaSize(2000, 1500, false, true));
  Window().PlaceGraphWindow(616, 416, false, true);
  Pump(3);
  // Each scroll bar takes 16 pixels of the space: 616 - 16 = 600 and 416 - 16 = 400.
  EXPECT_EQ(Window().ClientWidth(), 600);
  EXPECT_EQ(Window().ClientHeight(), 400);
  // The range is what does not fit: 2000 - 600 across and 1500 - 400 down.
  EXPECT_EQ(Window().RangeX(), 1400);
  EXPECT_EQ(Window().RangeY(), 1100);
  platform::SendMessage(&Window(), platform::kWmVScroll, platform::kSbPageDown);
  // A page down is the full client height of 400, while a page across, below, is only half the
  // width of 600.
  EXPECT_EQ(Window().ScrollY(), 400);
  platform::SendMessage(&Window(), platform::kWmHScroll, platform::kSbPageDown);
  EXPECT_EQ(Window().ScrollX(), 300);
  platform::SendMessage(&Window(), platform::kWmHScroll, platform::kSbBottom);
  EXPECT_EQ(Window().ScrollX(), 1400);
  platform::SendMessage(&Window(), platform::kWmHScroll, platform::kSbLineDown);
  // Already at the end of the range, so a further step is held there.
  EXPECT_EQ(Window().ScrollX(), 1400);
  platform::SendMessage(&Window(), platform::kWmVScroll, platform::kSbThumbPosition, 600);
  platform::SendMessage(&Window(), platform::kWmHScroll, platform::kSbThumbPosition, 900);
  EXPECT_EQ(Window().ScrollY(), 600);
  EXPECT_EQ(Window().ScrollX(), 900);
  // Drawing shows at its place less the scroll position.
  Ok("[cs window setxy 0 0 setxy 200 0]");
  EXPECT_EQ(PaperPixel(Area.AreaCentreX + 100, Area.AreaCentreY), kBlack);
  EXPECT_EQ(WindowPixel(Area.AreaCentreX + 100 - 900, Area.AreaCentreY - 600), kBlack);
  // One row higher the window is white, which shows that the shift is exact to the pixel.
  EXPECT_EQ(WindowPixel(Area.AreaCentreX + 100 - 900, Area.AreaCentreY - 601), kWhite);
  EXPECT_EQ(Window().ClientToArea(QPoint(10, 20)), QPoint(910, 620));
  // A point outside the window is first held to its edges: -5 becomes 0 and 900 becomes 400, and
  // then the scroll position 900, 600 is added.
  EXPECT_EQ(Window().ClientToArea(QPoint(-5, 900)), QPoint(900, 1000));
}

TEST_F(GraphWindowTest, NoScrollBarsWithoutWish) {
  ASSERT_TRUE(Window().SetAreaSize(2000, 1500, false, false));
  Window().PlaceGraphWindow(616, 416, false, false);
  Pump(3);
  // The window fills the space, borders outside it, and shows the area's top left.
  EXPECT_EQ(Window().ClientWidth(), 616);
  EXPECT_EQ(Window().ClientHeight(), 416);
  // The cast relies on the window's widget being its GraphWindowFrame, which knows whether the
  // bars are shown.
  auto* frame = static_cast<GraphWindowFrame*>(Window().Widget());
  EXPECT_FALSE(frame->HorizontalBarShown());
  EXPECT_FALSE(frame->VerticalBarShown());
  EXPECT_EQ(Window().ScrollX(), 0);
  EXPECT_EQ(Window().ScrollY(), 0);
}

TEST_F(GraphWindowTest, ABackgroundColourFillsThePaper) {
  Ok("[fd 50]");
  SetBackgroundColour(kBasicColourValue + 4);
  EXPECT_EQ(PaperPixel(5, 5), 0x0000BF);
  // This pixel was part of the turtle's line: setting the background covers the drawing too,
  // without a `clean`.
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(10)), 0x0000BF);
  EXPECT_EQ(WindowPixel(5, 5), 0x0000BF);
  SetBackgroundColour(kBasicColourValue + 15);
  Ok("[clean]");
  EXPECT_EQ(PaperPixel(5, 5), kWhite);
}

TEST_F(GraphWindowTest, ResettingThePaletteWhitensTheNextClean) {
  SetBackgroundColour(kBasicColourValue + 2);
  Window().ResetGraphPalette(false);
  Ok("[clean]");
  EXPECT_EQ(PaperPixel(5, 5), kWhite);
  // The reset changes what `clean` paints but leaves the stored setting alone, so the two differ
  // from here on.
  EXPECT_EQ(DrawingSettings.BackgroundColour, kBasicColourValue + 2);
}

TEST_F(GraphWindowTest, ResizingToTheSameSizeKeepsThePaper) {
  Ok("[fd 50]");
  // 2 means that the size was the same and the paper was kept; 1, below, that a new white paper
  // took its place and the drawing is gone.
  EXPECT_EQ(Window().ResizePaper(600, 400, false, false), 2);
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(10)), kBlack);
  EXPECT_EQ(Window().ResizePaper(601, 400, false, false), 1);
  EXPECT_EQ(PaperPixel(AreaX(0), AreaY(10)), kWhite);
}

TEST_F(GraphWindowTest, TheDefaultAreaFollowsTheScreen) {
  int width = 0, height = 0;
  // Both start as the opposite of what is expected, so the checks fail if the call leaves them
  // unset.
  bool centre = false, scroll = true;
  Window().DefaultAreaSize(width, height, centre, scroll);
  EXPECT_EQ(width, Window().ScreenWidthField());
  // With a speed bar 40 high the correction is nothing; a higher bar takes its extra height from
  // the area.
  EXPECT_EQ(height, Window().ScreenHeightField() + 40 - MainFrame.SpeedBarHeight);
  EXPECT_TRUE(centre);
  EXPECT_FALSE(scroll);
}

}  // namespace
}  // namespace tav::testing

namespace tav::testing {
namespace {

TEST_F(GraphWindowTest, TextsOfValuesAreCutWithoutAnError) {
  // The Root keeps the list alive through both conversions.
  Root list(BuildValue("[abc [d e] f]"));
  // A limit of 0 means no limit, and the list's own outer brackets are left off.
  EXPECT_EQ(ValueToTextLimited(list, 0).bytes(), "abc [d e] f");
  ByteString cut = ValueToTextLimited(list, 5);
  // Only the first four characters are compared, so the exact form of the cut end stays open.
  EXPECT_EQ(cut.bytes().substr(0, 4), "abc ");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

}  // namespace
}  // namespace tav::testing

namespace tav::testing {
namespace {

// A screen picker's rubber band and cross invert the window's pixels, never the paper's,
// stay after a repaint and go with the overlay.
TEST_F(GraphWindowTest, ThePickerOverlayInvertsTheWindowOnlyUntilReplaced) {
  Window().Paint(QRect(0, 0, 600, 400));
  PickerOverlay overlay;
  overlay.band = true;
  // The band runs from 100 to 150 across and from 100 to 130 down, which puts the point 125, 115
  // in its middle.
  overlay.bandRect = QRect(100, 100, 51, 31);
  overlay.cross = true;
  overlay.crossAt = QPoint(300, 250);
  Window().SetPickerOverlay(overlay);
  Window().Paint(QRect(0, 0, 600, 400));
  EXPECT_EQ(WindowPixel(100, 100), kBlack);  // the band's corner, a dot of the dotted pen
  EXPECT_EQ(WindowPixel(125, 115), kWhite);  // inside: left alone
  EXPECT_EQ(WindowPixel(300, 250), kBlack);  // the cross
  EXPECT_EQ(WindowPixel(306, 250), kBlack);
  EXPECT_EQ(PaperPixel(100, 100), kWhite);
  EXPECT_EQ(PaperPixel(300, 250), kWhite);
  // An empty overlay replaces the old one, and the repaint after it brings back the paper's own
  // pixels.
  Window().SetPickerOverlay(PickerOverlay());
  Window().Paint(QRect(0, 0, 600, 400));
  EXPECT_EQ(WindowPixel(100, 100), kWhite);
  EXPECT_EQ(WindowPixel(300, 250), kWhite);
}

}  // namespace
}  // namespace tav::testing
