/*
 * Drives a live text window through its output calls and checks the character grid behind it:
 * cursor, wrapping, control codes, scrolling, clearing and positioning. The cells are reached by
 * grid row, while the storage is a ring whose first row moves on as lines scroll off, so several
 * tests check both views together. Later tests resize the window and compare its backing image
 * with a full repaint. Those need events pumped after a change, before the picture is looked at.
 */
#include <gtest/gtest.h>

#include "frame/basic_colors.h"
#include "frame/text_window.h"
#include "frame/text_window_view.h"
#include "frame_fixture.h"
#include "platform/metrics.h"

namespace tav::testing {
namespace {

using TextWindowOutput = FrameTest;

ByteString Repeat(char c, int n) { return ByteString(std::string(static_cast<size_t>(n), c)); }

// Reads through grid coordinates, so the result does not depend on how far the ring has turned.
ByteString RowText(const LogoTextWindow& w, int row, int from, int count) {
  ByteString out;
  for (int x = from; x < from + count; ++x) out.push_back(w.Cells().Char(x, row));
  return out;
}

// 768 / 15 gives 51 whole rows with 3 pixels over, and the extent covers whole cells only: 1024 x
// 765.
TEST_F(TextWindowOutput, GridSizeComesFromTheScreenAndTheCell) {
  EXPECT_EQ(Text().Columns(), 1024 / 8);
  EXPECT_EQ(Text().Rows(), 768 / 15);
  EXPECT_EQ(Text().GetExtent(), QRect(0, 0, 8 * 128, 15 * 51));
}

// The wrap happens with the last character of the row, not with the next one written: the cursor
// already stands on row 1.
TEST_F(TextWindowOutput, AFullRowWrapsToColumnZeroOfTheNextRow) {
  Text().Write(Repeat('x', Text().Columns()));
  EXPECT_EQ(Text().CursorX(), 0);
  EXPECT_EQ(Text().CursorY(), 1);
  EXPECT_EQ(Text().Cells().Char(Text().Columns() - 1, 0), 'x');
}

TEST_F(TextWindowOutput, LineFeedKeepsTheColumnAndCarriageReturnStartsTheRow) {
  Text().Write(ByteString::Ascii("abc\n"));
  EXPECT_EQ(Text().CursorX(), 3);
  EXPECT_EQ(Text().CursorY(), 1);
  // From column 3 of row 1 the return goes to column 0, the line feed to row 2, and the d moves
  // the cursor to column 1.
  Text().Write(ByteString::Ascii("\r\nd"));
  EXPECT_EQ(Text().CursorX(), 1);
  EXPECT_EQ(Text().CursorY(), 2);
  EXPECT_EQ(Text().Cells().Char(0, 2), 'd');
}

TEST_F(TextWindowOutput, BackspaceBlanksTheCellButKeepsItsAttribute) {
  Text().Write(ByteString::Ascii("\b"));  // at column 0: nothing
  EXPECT_EQ(Text().CursorX(), 0);
  Text().SetTextAttribute(0x1E);
  Text().Write(ByteString::Ascii("ab"));
  // The attribute changes before the backspace, so the 0x1E found below can only be the one the b
  // was written with.
  Text().SetTextAttribute(0xF0);
  Text().Write(ByteString::Ascii("\b"));
  EXPECT_EQ(Text().CursorX(), 1);
  EXPECT_EQ(Text().Cells().Char(1, 0), ' ');
  EXPECT_EQ(Text().Cells().Attribute(1, 0), 0x1E);
  EXPECT_EQ(Text().Cells().Char(0, 0), 'a');
}

// The tab is dropped too rather than expanded, so the b lands in column 1, right after the a.
TEST_F(TextWindowOutput, ControlCodesOtherThanTheFiveAreIgnored) {
  Text().Write(ByteString::Ascii("a\x01\x1b\tb"));
  EXPECT_EQ(RowText(Text(), 0, 0, 3), ByteString::Ascii("ab "));
}

TEST_F(TextWindowOutput, LineFeedOnTheLastRowTurnsTheRingAndBlanksTheNewRow) {
  const int rows = Text().Rows();
  // With 51 rows these 50 line feeds bring the cursor to the last row without scrolling; the next
  // line feed is the first that turns the ring.
  for (int i = 0; i < rows - 1; ++i) Text().Write(ByteString::Ascii("line\r\n"));
  Text().Write(ByteString::Ascii("last"));
  EXPECT_EQ(Text().CursorY(), rows - 1);
  int first = Text().Cells().FirstRow();
  Text().SetTextAttribute(0x4F);
  Text().Write(ByteString::Ascii("\n"));
  EXPECT_EQ(Text().CursorY(), rows - 1);
  EXPECT_EQ(Text().CursorX(), 4);
  EXPECT_EQ(Text().Cells().FirstRow(), first + 1);
  EXPECT_EQ(RowText(Text(), rows - 2, 0, 4), ByteString::Ascii("last"));
  EXPECT_EQ(Text().Cells().Char(0, rows - 1), ' ');
  EXPECT_EQ(Text().Cells().Attribute(0, rows - 1), 0x4F);
}

TEST_F(TextWindowOutput, TheRingKeepsTheNewestRowsAfterManyLines) {
  const int rows = Text().Rows();
  // With 51 rows, 262 lines are written. The first 50 line feeds only move the cursor, the other
  // 212 scroll, and the ring's first row is 212 % 51 = 8.
  const int total = 5 * rows + 7;
  for (int i = 0; i < total; ++i) {
    Text().Write(ByteString::Ascii(("n" + std::to_string(i) + "\r\n").c_str()));
  }
  EXPECT_EQ(Text().ScrollCount(), total - rows + 1);
  EXPECT_EQ(Text().Cells().FirstRow(), (total - rows + 1) % rows);
  // Grid row r holds line total - rows + 1 + r, the last row is the blank new one.
  for (int r = 0; r < rows - 1; ++r) {
    // With 51 rows, row 0 holds n212 and row 49 holds n261.
    std::string expected = "n" + std::to_string(total - rows + 1 + r);
    EXPECT_EQ(RowText(Text(), r, 0, static_cast<int>(expected.size())), ByteString::Ascii(expected)) << r;
  }
  EXPECT_EQ(Text().Cells().Char(0, rows - 1), ' ');
  // The view follows the cursor to the bottom.
  EXPECT_GE(Text().CursorY(), Text().OriginY());
  EXPECT_LT(Text().CursorY(), Text().OriginY() + std::max(1, Text().VisibleRows()));
}

TEST_F(TextWindowOutput, ClearBlanksInTheCurrentAttributeAndHomesCursorAndOrigin) {
  // Sixty lines are more than the 51 rows, so Clear has to work on a ring that has already turned.
  for (int i = 0; i < 60; ++i) Text().Write(ByteString::Ascii("text\r\n"));
  Text().SetTextAttribute(0x2F);
  Text().Clear();
  EXPECT_EQ(Text().CursorX(), 0);
  EXPECT_EQ(Text().CursorY(), 0);
  EXPECT_EQ(Text().OriginY(), 0);
  EXPECT_EQ(Text().Cells().Char(0, 0), ' ');
  EXPECT_EQ(Text().Cells().Attribute(5, 30), 0x2F);
}

// Positions here count from 1, unlike CursorX and CursorY: 0 is raised to 1, and 500 is lowered to
// the last column or row.
TEST_F(TextWindowOutput, GotoXYClampsToTheGrid) {
  Text().GotoXY(0, 0);
  EXPECT_EQ(Text().WhereX(), 1);
  EXPECT_EQ(Text().WhereY(), 1);
  Text().GotoXY(500, 500);
  EXPECT_EQ(Text().WhereX(), Text().Columns());
  EXPECT_EQ(Text().WhereY(), Text().Rows());
}

TEST_F(TextWindowOutput, ResizingDuringOutputKeepsTheCursorInView) {
  // Output while the user drags the window's height between 2 and 40 lines.
  for (int i = 0; i < 300; ++i) {
    // 7 and 39 share no factor, so the 300 steps pass through each height from 2 to 40 in jumps:
    // 2, 9, 16, 23, 30, 37, 5 and so on.
    main_->SetCommandLines(2 + (i * 7) % 39);
    Text().Write(ByteString::Ascii(("output " + std::to_string(i) + "\r\n").c_str()));
    Pump(1);
    ASSERT_GE(Text().OriginY(), 0);
    // The origin may go no further than where the last grid row is at the bottom; it is 0 when the
    // whole grid fits.
    ASSERT_LE(Text().OriginY(), std::max(0, Text().Rows() - Text().VisibleRows()));
    ASSERT_GE(Text().CursorY(), Text().OriginY());
    ASSERT_LT(Text().CursorY(), Text().OriginY() + std::max(1, Text().VisibleRows()));
  }
  EXPECT_EQ(Text().VisibleRows(), Text().GetTextWindowLines());
}

// The pixels on the screen are what a full repaint of the cells draws: a change of size
// or of the number of lines leaves no stale rows or columns behind.
void ExpectScreenShowsTheCells(LogoTextWindow& text, const char* step) {
  // A deep copy is needed, since the repaint below draws into the same backing image.
  QImage shown = text.View()->Backing().copy();
  text.View()->InvalidateAll();
  text.View()->UpdateNow();
  // A failure here leaves only this helper; the calling test goes on with its next step.
  ASSERT_TRUE(shown == text.View()->Backing()) << step;
}

TEST_F(TextWindowOutput, EveryChangeOfSizeOrLinesRepaintsWhatItUncovers) {
  Pump();
  for (int i = 0; i < 60; ++i) Text().Write(ByteString::Ascii(("line " + std::to_string(i) + "\r\n").c_str()));
  Text().Write(ByteString::Ascii("? a line longer than a narrow window"));
  Pump();
  struct Step {
    const char* what;
    int lines;   // 0: keep
    int width;   // 0: keep
  };
  // Taken before the loop, because the step "wide again" must restore the width that "narrow" took
  // away.
  const QRect full = Text().WindowRect();
  const Step steps[] = {{"more lines", 20, 0}, {"fewer lines", 3, 0}, {"many more lines", 40, 0},
                        {"narrow", 0, 10 * 8}, {"wide again", 0, full.width()}, {"two lines", 2, 0},
                        {"back to five", 5, 0}};
  for (const Step& step : steps) {
    if (step.lines != 0) main_->SetCommandLines(step.lines);
    if (step.width != 0) {
      QRect r = Text().WindowRect();
      r.setWidth(step.width);
      Text().MoveWindow(r);
    }
    Pump();
    ExpectScreenShowsTheCells(Text(), step.what);
    // Output after the resize checks that drawing single cells also agrees with a repaint at the
    // new size.
    Text().Write(ByteString::Ascii(" more"));
    Pump();
    ExpectScreenShowsTheCells(Text(), step.what);
  }
}

TEST_F(TextWindowOutput, HighlightUsesTheSystemColoursUnlessTheBackgroundIsTheHighlight) {
  // Highlighting never changes the stored attribute.
  Text().HighlightOn();
  Text().Write(ByteString::Ascii("h"));
  Text().HighlightOff();
  EXPECT_EQ(Text().Cells().Attribute(0, 0), 0xF0);
  const QImage& image = Text().View()->Backing();
  // The corner pixel belongs to the background of the h, so it shows the system's highlight colour
  // although the cell still stores 0xF0.
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, platform::metrics::SystemColour(platform::metrics::kColourHighlight));
}

}  // namespace
}  // namespace tav::testing
