/*
 * Checks the main window itself: where it places the text and graphics windows in each layout, its
 * caption and icon, how it closes and where its keys go. Expected positions are worked out from
 * the client size, the frame metrics, text rows 15 pixels high and a speed bar of 40, then
 * compared with the real geometry. Layout methods are called directly and checked at once, while
 * dragging, closing and typing are sent through the message queue and need a pump first.
 */
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include "core/services/halt_request.h"
#include "frame/main_window.h"
#include "frame/text_window.h"
#include "frame_fixture.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/pump.h"
#include "platform/window_messages.h"

namespace tav::testing {
namespace {

using platform::metrics::kFrameHeight;
using platform::metrics::kFrameWidth;

// The helpers read the present geometry on each call, so a value needed for comparison must be
// stored before the layout changes.
class MainWindowTest : public FrameTest {
 protected:
  QRect TextRect() { return Text().WindowRect(); }
  QRect GraphRect() { return main_->GraphWindow()->Widget()->geometry(); }
  int W() { return main_->ClientWidth(); }
  // Height left below the speed bar; it grows by 40 when the bar is hidden.
  int H() { return main_->ClientHeight() - MainFrame.SpeedBarHeight; }
};

TEST_F(MainWindowTest, StartsMaximizedInSplitScreenWithSixCommandLines) {
  EXPECT_TRUE(main_->View()->isMaximized());
  EXPECT_EQ(main_->ScreenLayout(), kSplitLayout);
  EXPECT_EQ(MainFrame.SpeedBarHeight, 40);
  EXPECT_TRUE(Text().Widget()->isVisible());
  EXPECT_EQ(Text().GetTextWindowLines(), 6);
  EXPECT_EQ(Text().VisibleRows(), 6);
  // The side and bottom borders lie outside the client area.
  const int height = 2 * kFrameHeight + 6 * 15;
  // Six rows take 90 pixels, plus a border above and below. The top is set so that the window ends
  // kFrameHeight below the client area, which leaves the rows and the top border in view.
  EXPECT_EQ(TextRect(), QRect(-kFrameWidth, main_->ClientHeight() + kFrameHeight - height, W() + 2 * kFrameWidth, height));
  // The graphics window fills the space above, its borders outside too.
  EXPECT_EQ(GraphRect(), QRect(-1, MainFrame.SpeedBarHeight - 1, W() + 2, H() + kFrameHeight - height + 2));
}

TEST_F(MainWindowTest, TheProgramsIconStandsInForAProjectsOwn) {
  // The cache key identifies the icon's contents, so equal keys later mean that the same icon is
  // back and not one that merely looks like it.
  const qint64 own = main_->View()->windowIcon().cacheKey();
  EXPECT_EQ(main_->View()->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
  QPixmap red(32, 32);
  red.fill(Qt::red);
  main_->SetMainWindowIcon(QIcon(red));
  EXPECT_NE(main_->View()->windowIcon().cacheKey(), own);
  // An empty icon stands for a project without its own and brings back the program's.
  main_->SetMainWindowIcon(QIcon());
  EXPECT_EQ(main_->View()->windowIcon().cacheKey(), own);
}

TEST_F(MainWindowTest, TextScreenCoversTheClientAreaBelowTheSpeedBar) {
  main_->TextLayout();
  EXPECT_EQ(main_->ScreenLayout(), kTextLayout);
  // The client widget's geometry is relative to the text window, so it is moved by that window's
  // position before the comparison. The borders then fall outside the area.
  QRect client = Text().ClientWidget()->geometry().translated(TextRect().topLeft());
  EXPECT_EQ(client, QRect(0, MainFrame.SpeedBarHeight, W(), H()));
  // The graphics window lies behind it.
  EXPECT_TRUE(main_->GraphWindow()->Widget()->isVisible());
  // Back in split screen the text window has its own height again.
  main_->SplitLayout();
  EXPECT_EQ(Text().GetTextWindowLines(), 6);
}

TEST_F(MainWindowTest, GraphicsScreenHidesTheTextWindowUntilLeft) {
  main_->GraphicsLayout();
  EXPECT_FALSE(Text().Widget()->isVisible());
  // With the text window hidden, the graphics window gets the whole height below the speed bar,
  // plus its two border pixels.
  EXPECT_EQ(GraphRect(), QRect(-1, MainFrame.SpeedBarHeight - 1, W() + 2, H() + 2));
  main_->LeaveGraphicsLayout();
  EXPECT_EQ(main_->ScreenLayout(), kSplitLayout);
  EXPECT_TRUE(Text().Widget()->isVisible());
  main_->TextLayout();
  main_->LeaveGraphicsLayout();  // only the graphics screen is left
  EXPECT_EQ(main_->ScreenLayout(), kTextLayout);
}

// Text layout is used because both windows then start at the speed bar. In split screen the text
// window is placed from the bottom edge, so its top would not follow the bar.
TEST_F(MainWindowTest, HidingTheSpeedBarMovesBothWindowsUp) {
  main_->TextLayout();
  QRect text = TextRect();
  QRect graph = GraphRect();
  main_->ShowSpeedBar(false);
  EXPECT_EQ(MainFrame.SpeedBarHeight, 0);
  EXPECT_TRUE(main_->IsSpeedBarHidden());
  EXPECT_EQ(TextRect().top(), text.top() - 40);
  EXPECT_EQ(GraphRect().top(), graph.top() - 40);
  main_->ShowSpeedBar(true);
  EXPECT_EQ(MainFrame.SpeedBarHeight, 40);
  EXPECT_EQ(TextRect(), text);
}

// The message carries the proposed rectangle as two packed pairs and the dragged edge as one byte
// of text. The window answers with the nearest height it allows, and the bottom edge stays where
// it was.
TEST_F(MainWindowTest, DraggingTheTextWindowsTopEdgeReshapesTheSplit) {
  QRect before = TextRect();
  // Dragged up far beyond what fits: the height stops at the larger limit.
  QRect proposed = before.adjusted(0, -2000, 0, 0);
  platform::PostMessage(&Text(), platform::kWmSizing, platform::PackPair(proposed.x(), proposed.y()),
                        platform::PackPair(proposed.width(), proposed.height()),
                        ByteString(std::string(1, static_cast<char>(platform::kEdgeTop))));
  Pump();
  // Two limits apply and the smaller one wins: the space up to the speed bar, or one row fewer
  // than Rows() plus the borders. With 25 rows the second would be 24 * 15 = 360 pixels and two
  // borders.
  int limit = std::min(main_->ClientHeight() + kFrameHeight - MainFrame.SpeedBarHeight, 2 * kFrameHeight + (Text().Rows() - 1) * 15);
  EXPECT_EQ(TextRect().height(), limit);
  EXPECT_EQ(TextRect().bottom(), before.bottom());
  // The graphics window took the space that is left.
  EXPECT_EQ(GraphRect().height(), std::max(2, 2 + H() + kFrameHeight - limit));
  // Dragged down below two lines: two lines stay.
  proposed = TextRect().adjusted(0, 5000, 0, 0);
  platform::PostMessage(&Text(), platform::kWmSizing, platform::PackPair(proposed.x(), proposed.y()),
                        platform::PackPair(proposed.width(), proposed.height()),
                        ByteString(std::string(1, static_cast<char>(platform::kEdgeTop))));
  Pump();
  EXPECT_EQ(TextRect().height(), 2 * kFrameHeight + 2 * 15);
  EXPECT_EQ(Text().GetTextWindowLines(), 2);
}

TEST_F(MainWindowTest, CommandLinesAreClampedAndAppliedInSplitScreen) {
  main_->SetCommandLines(10);
  EXPECT_EQ(TextRect().height(), 2 * kFrameHeight + 10 * 15);
  // QRect::bottom() is top + height - 1, hence the -1.
  EXPECT_EQ(TextRect().bottom(), main_->ClientHeight() + kFrameHeight - 1);
  // Zero is raised to the minimum of two lines.
  main_->SetCommandLines(0);
  EXPECT_EQ(Text().GetTextWindowLines(), 2);
}

// The caption changes only through UpdateMainCaption, so it is called after each change of a
// field. A project file loses its folder, with either kind of separator, and its extension, and
// gets a capital: zoo.lgp becomes Zoo.
TEST_F(MainWindowTest, TheCaptionNamesTheProjectFile) {
  main_->ProjectFileName = ByteString::Ascii("C:\\PROJECTS\\zoo.lgp");
  main_->UpdateMainCaption();
  EXPECT_EQ(main_->Caption(), ByteString::Ascii("Tavrelius Logo - Zoo"));
  main_->ProjectFileName = ByteString::Ascii("/home/u/verylongname.lgp");
  main_->UpdateMainCaption();
  EXPECT_EQ(main_->Caption(), ByteString::Ascii("Tavrelius Logo - Verylongname"));
  main_->ProjectFileName.clear();
  // With no project file the source file is named, and it keeps its extension. The capital must
  // also work for letters outside ASCII.
  main_->SourceFileName = Bytes("žolė.lgo");
  main_->UpdateMainCaption();
  EXPECT_EQ(main_->Caption(), Bytes("Tavrelius Logo - Žolė.lgo"));
  // A title replaces the whole caption, the program's name included, even though a source file is
  // still set.
  main_->ProjectTitle = ByteString::Ascii("My zoo");
  main_->UpdateMainCaption();
  EXPECT_EQ(main_->Caption(), ByteString::Ascii("My zoo"));
  EXPECT_EQ(main_->View()->windowTitle(), QStringLiteral("My zoo"));
}

// The first request must leave no trace: the window stays visible and the closing flag stays
// false. The same message works once SetMenuBuilt has been called.
TEST_F(MainWindowTest, ClosingIsRefusedUntilTheMenusAreBuiltThenEndsTheProgram) {
  platform::PostMessage(main_, platform::kWmSysCommand, platform::kScClose);
  Pump();
  EXPECT_TRUE(main_->View()->isVisible());
  EXPECT_FALSE(MainFrame.MainClosingFlag);
  main_->SetMenuBuilt();
  platform::PostMessage(main_, platform::kWmSysCommand, platform::kScClose);
  ExpectProgramEnds();
  EXPECT_FALSE(main_->View()->isVisible());
  // The flag is global, so it is cleared for the tests that follow.
  MainFrame.MainClosingFlag = false;
}

TEST_F(MainWindowTest, KeysReachTheTextWindowWhenItIsHidden) {
  main_->GraphicsLayout();
  Pump();
  // The key goes to the main window's view, since the hidden text window cannot have the focus. It
  // must still arrive in the text window's queue, as a single code.
  PostKey(main_->View(), Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
  Pump();
  EXPECT_EQ(TakeKeys(), std::vector<uint16_t>{'q'});
}

TEST_F(MainWindowTest, AltAloneDoesNotSelectTheMenuBar) {
  // The bar needs an item that could be selected; with an empty bar the checks would pass whatever
  // Alt did.
  QMenu* menu = main_->View()->menuBar()->addMenu(QStringLiteral("&File"));
  menu->addAction(QStringLiteral("&New"));
  main_->View()->activateWindow();
  QTest::keyClick(main_->View(), Qt::Key_Alt);
  EXPECT_EQ(main_->View()->menuBar()->activeAction(), nullptr);
  EXPECT_FALSE(main_->View()->menuBar()->hasFocus());
}

TEST_F(MainWindowTest, WindowOffsetsLieBelowCaptionMenuAndSpeedBar) {
  // Neither start value is a possible result, so both must have been written.
  int left = -1;
  int top = -1;
  WindowOffsets(&left, &top);
  EXPECT_EQ(left, 0);
  // Caption 18, menu bar 20 and speed bar 40 add up to 78.
  EXPECT_EQ(top, 18 + 20 + 40);
}

TEST_F(MainWindowTest, HelpFilesAreNamedAfterTheProgram) {
  main_->InitHelpFileNames();
  EXPECT_TRUE(main_->HelpFile().ends_with("/frame_tests.hlp"));
  // The second name keeps the first seven characters of the program's name and adds a 0:
  // frame_tests gives frame_t0.
  EXPECT_TRUE(main_->SecondHelpFile().ends_with("/frame_t0.hlp"));
  EXPECT_EQ(main_->CurrentHelpFile(), main_->HelpFile());
}

}  // namespace
}  // namespace tav::testing
