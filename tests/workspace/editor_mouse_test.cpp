/*
 * Sends synthetic Qt mouse events to an editor's view and checks the caret, selection, text,
 * scroll position or cursor shape that results. A test fills the editor, turns a row and column
 * into a pixel with PointOf, sends the events, and reads the outcome through the fixture. Events
 * are followed by Pump before the checks, so queued work has run by then. Positions count from 0,
 * and a column names the boundary before the character of that number.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/workspace/editor_fixture.h"

namespace tav::testing {
namespace {

class EditorMouse : public EditorTest {
 protected:
  void Click(int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(View(), Qt::LeftButton, mods, PointOf(row, column));
    Pump();
  }
  // The press, one move and the release go out with no pumping between them, so the view sees a
  // single jump to the end point.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(View(), Qt::LeftButton, mods, from);
    QTest::mouseMove(View(), to);
    QTest::mouseRelease(View(), Qt::LeftButton, mods, to);
    Pump();
  }
  // Carriage returns are dropped so that expected texts can write a line break as a plain "\n".
  std::string Selected() {
    TextPos from = 0, to = 0;
    Editor().GetSelectionRange(from, to);
    const ByteString text = Editor().GetTextRange(from, to);
    std::string out;
    for (char c : text.bytes()) {
      if (c != '\r') out += c;
    }
    return out;
  }
};

TEST_F(EditorMouse, ClickPlacesTheCaretAtTheNearestBoundary) {
  Fill("fd 100\nrt 90");
  Click(1, 2);
  EXPECT_EQ(Caret(), (EditorPlace{1, 2}));
  // The right half of a cell belongs to the boundary after it.
  QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 1) + QPoint(5, 0));
  Pump();
  EXPECT_EQ(Caret(), (EditorPlace{0, 2}));
  // Past the end of a line the caret stops at its end; below the last line, on it.
  Click(5, 30);
  // "rt 90" has five characters, so row 5, column 30 is brought back to row 1, column 5.
  EXPECT_EQ(Caret(), (EditorPlace{1, 5}));
}

TEST_F(EditorMouse, DragAndShiftClickSelect) {
  Fill("to square :n\nrepeat 4 [fd :n rt 90]\nend");
  Drag(PointOf(0, 3), PointOf(1, 6));
  EXPECT_EQ(Selected(), "square :n\nrepeat");
  EXPECT_EQ(Caret(), (EditorPlace{1, 6}));
  // The plain click drops the selection and also sets the anchor at 0,0 from which the Shift click
  // below extends.
  Click(0, 0);
  EXPECT_FALSE(Model().hasSelection);
  Click(2, 3, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), "to square :n\nrepeat 4 [fd :n rt 90]\nend");
}

TEST_F(EditorMouse, CtrlClickSelectsTheLine) {
  Fill("to square :n\nrepeat 4 [fd :n rt 90]\nend");
  Click(1, 4, Qt::ControlModifier);
  EXPECT_EQ(Selected(), "repeat 4 [fd :n rt 90]");
}

TEST_F(EditorMouse, DoubleClickSelectsAWord) {
  Fill("repeat 4 [fd :n rt 90]");
  // Column 14 lies between ":" and "n", so the word found must reach back over the colon as well
  // as forward.
  Click(0, 14);
  QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 14));
  QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 14));
  Pump();
  EXPECT_EQ(Selected(), ":n");
  // On a delimiter a double click selects nothing.
  Click(0, 9);
  QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 9));
  QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 9));
  Pump();
  EXPECT_FALSE(Model().hasSelection);
}

TEST_F(EditorMouse, DroppedSelectionMovesOrCopies) {
  Fill("fd 100 rt 90");
  PlaceCaret(0, 0);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);  // "fd " selected
  // The press at column 1 falls inside the selected columns 0 to 3, so the text is dragged instead
  // of a new selection begun. Taking out three characters turns the drop at 7 into 4, and the
  // caret ends after the moved text at 4 + 3 = 7.
  Drag(PointOf(0, 1), PointOf(0, 7));
  EXPECT_EQ(Text(), "100 fd rt 90\n");
  EXPECT_EQ(Selected(), "fd ");
  EXPECT_EQ(Caret(), (EditorPlace{0, 7}));
  EXPECT_TRUE(Editor().IsModified());
  // With Ctrl held the drag copies.
  Drag(PointOf(0, 5), PointOf(0, 12), Qt::ControlModifier);
  EXPECT_EQ(Text(), "100 fd rt 90fd \n");
  // Dropped inside itself, the selection only gives way to the caret.
  Drag(PointOf(0, 13), PointOf(0, 13));
  EXPECT_FALSE(Model().hasSelection);
  EXPECT_EQ(Caret(), (EditorPlace{0, 13}));
  // One undo takes the copy back.
  Command(kCmEditUndo);
  // The earlier move is still in place, so each drop is an undo step of its own.
  EXPECT_EQ(Text(), "100 fd rt 90\n");
}

TEST_F(EditorMouse, HoldingTheButtonBelowTheWindowScrolls) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
  Fill(text);
  ASSERT_EQ(Model().firstLine, 0);
  const int bottom = View()->height();
  // The end point is 55 pixels below the view, and 55 / 10 in whole numbers gives the 5 lines
  // expected.
  Drag(PointOf(0, 0), QPoint(10, bottom + 55));
  EXPECT_EQ(Model().firstLine, 5) << "one pass scrolls by the distance / 10 lines";
  EXPECT_TRUE(Model().hasSelection);
  EXPECT_EQ(Model().selection.start, (EditorPlace{0, 0}));
}

TEST_F(EditorMouse, TheCursorShowsWhereADragWouldStart) {
  Fill("fd 100 rt 90");
  PlaceCaret(0, 0);
  Key(Qt::Key_End, Qt::ShiftModifier);
  auto hover = [this](QPoint p) {
    // No button is given, so the view takes the move as hovering and not as part of a drag.
    QMouseEvent move(QEvent::MouseMove, p, View()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &move);
    Pump();
  };
  hover(PointOf(0, 2) + QPoint(2, 0));
  EXPECT_EQ(View()->cursor().shape(), Qt::ArrowCursor);
  // Row 2 is below the one line of text and so outside the selection.
  hover(PointOf(2, 2));
  EXPECT_EQ(View()->cursor().shape(), Qt::IBeamCursor);
}

}  // namespace
}  // namespace tav::testing
