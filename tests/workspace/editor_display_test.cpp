/*
 * Checks what the editor paints and how it scrolls. Colours are read from the view's backing
 * image, one character cell at a time, while scrolling is checked through the model's first line
 * and the scroll bars. Scroll messages are posted, so a test must pump before it reads the result.
 */
#include <QScrollBar>
#include <gtest/gtest.h>

#include "platform/metrics.h"
#include "platform/window_messages.h"
#include "tests/workspace/editor_fixture.h"
#include "workspace/editor_painting.h"

namespace tav::testing {
namespace {

// CellHasColour masks off the top byte of each pixel, so this value matches only if its own top
// byte is zero.
const uint32_t kHighlight = platform::metrics::SystemColour(platform::metrics::kColourHighlight);

std::string ManyLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST_F(EditorTest, ANewEditorShowsOneEmptyLine) {
  EXPECT_EQ(Caret(), (EditorPlace{0, 0}));
  EXPECT_EQ(Model().LineCount(), 1);
  // Both bars keep the range 0 to 1 even when there is nothing to scroll.
  for (QScrollBar* bar : {Editor().HorizontalBar(), Editor().VerticalBar()}) {
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 1);
  }
  EXPECT_TRUE(View()->CaretVisible());
  EXPECT_EQ(View()->CaretRect(), QRect(3, 3, 2, 15));
}

TEST_F(EditorTest, PrimitiveNamesAreColoured) {
  // The procedure is defined so that "square" is a known name that is still not a primitive; it
  // must stay uncoloured, while "FD" is coloured despite its capitals.
  Define("square", "[[] [fd 10]]");
  Fill("fd 100 print :x\nFD square");
  struct Cell {
    int row, column;
    bool coloured;
  };
  const Cell cells[] = {{0, 0, true},  {0, 1, true},   {0, 3, false}, {0, 5, false}, {0, 7, true},
                        {0, 11, true}, {0, 13, false}, {0, 14, false}, {1, 0, true}, {1, 3, false}};
  for (const Cell& c : cells) {
    EXPECT_EQ(CellHasColour(c.row, c.column, kPrimitiveNameColour), c.coloured) << c.row << "," << c.column;
  }
  Command(kCmToggleHighlight);
  EXPECT_FALSE(CellHasColour(0, 0, kPrimitiveNameColour));
  EXPECT_TRUE(CellHasColour(0, 0, 0x000000));
}

TEST_F(EditorTest, TheSelectionIsDrawnInTheHighlightColours) {
  Fill("abc\ndef\n");
  ASSERT_TRUE(Model().StoreCurrentLine());
  // Positions start at 1, so 2 is column 1, and the end position is not part of the selection.
  Editor().SelectRange(2, Model().LinePosition(1));  // from column 1 to column 0 of the next line
  EXPECT_FALSE(CellHasColour(0, 0, kHighlight));
  EXPECT_TRUE(CellHasColour(0, 1, kHighlight));
  EXPECT_TRUE(CellHasColour(0, 2, kHighlight));
  EXPECT_FALSE(CellHasColour(1, 0, kHighlight)) << "a selection ending at column 0 marks nothing there";
}

TEST_F(EditorTest, ScrollingToTheBottomShowsTheLastLineOnTheLastRow) {
  Fill(ManyLines(100));
  const int visible = Model().visibleLines;
  ASSERT_GT(visible, 10);
  EXPECT_EQ(Model().lastFirstLine, 100 - visible);
  EXPECT_EQ(Editor().VerticalBar()->maximum(), 100 - visible);
  platform::PostMessage(&Editor(), platform::kWmVScroll, platform::kSbBottom);
  Pump();
  EXPECT_EQ(Model().firstLine, 100 - visible);
  EXPECT_EQ(Editor().VerticalBar()->value(), 100 - visible);
  EXPECT_TRUE(CellHasColour(visible - 1, 5, 0x000000)) << "line 99 on the last row";
  EXPECT_EQ(Caret(), (EditorPlace{0, 0})) << "the scroll bar does not move the caret";
  // A page down moves the caret with the window, to the same row.
  platform::PostMessage(&Editor(), platform::kWmVScroll, platform::kSbTop);
  Pump();
  PlaceCaret(2, 4);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Model().firstLine, visible - 1);
  EXPECT_EQ(Caret(), (EditorPlace{visible + 1, 4}));
}

TEST_F(EditorTest, ScrollingRepaintsWhatItUncovers) {
  Fill(ManyLines(100));
  for (int i = 0; i < 30; ++i) platform::PostMessage(&Editor(), platform::kWmVScroll, platform::kSbLineDown);
  Pump();
  ASSERT_EQ(Model().firstLine, 30);
  // Row 0 shows "line 30": a 3 in column 5, as a fresh paint draws it.
  const QImage scrolled = View()->Backing().copy();
  // The full repaint is the reference: a row that scrolling left stale or unpainted would differ
  // from it.
  Editor().RepaintNow();
  EXPECT_EQ(View()->Backing(), scrolled);
}

}  // namespace
}  // namespace tav::testing
