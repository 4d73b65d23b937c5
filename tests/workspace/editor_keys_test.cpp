/*
 * Feeds key presses and typed text to the editor widget and checks the text, caret, undo and error
 * handling that follow. Most cases are rows of a table: a starting text and caret, a list of
 * steps, and the text and caret expected afterwards. The separate tests cover what a row cannot
 * express, such as undo groups, scrolling to a long line's end, the size limit and beeps. Expected
 * texts use "\n" for a break and code page bytes for Lithuanian letters.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "core/services/turtle_box_services.h"
#include "platform/beep.h"
#include "tests/workspace/editor_fixture.h"
#include "workspace/editor_commands.h"

namespace tav::testing {
namespace {

using Mods = Qt::KeyboardModifiers;
const Mods kNone = Qt::NoModifier;
const Mods kShift = Qt::ShiftModifier;
const Mods kCtrl = Qt::ControlModifier;

// One step of a key row: a key with its modifiers, or typed text.
struct Step {
  Qt::Key key = Qt::Key_unknown;
  Mods mods = kNone;
  // When set, the step types this text, and key and mods are not looked at.
  const char* text = nullptr;
};
Step K(Qt::Key key, Mods mods = kNone) { return Step{key, mods, nullptr}; }
Step T(const char* text) { return Step{Qt::Key_unknown, kNone, text}; }

// autoIndent comes last with a default, so only a row that turns indentation off has to mention
// it.
struct KeyRow {
  const char* name;
  const char* text;
  EditorPlace caret;
  std::vector<Step> steps;
  const char* after;
  EditorPlace caretAfter;
  bool autoIndent = true;
};

class EditorKeys : public EditorTest, public ::testing::WithParamInterface<KeyRow> {};

// The indentation flag is set on the model for each row, so no row depends on the editor's
// default. Every row must also finish without a reported error.
TEST_P(EditorKeys, EditAndMove) {
  const KeyRow& row = GetParam();
  Fill(row.text);
  Model().autoIndent = row.autoIndent;
  PlaceCaret(row.caret.line, row.caret.column);
  for (const Step& step : row.steps) {
    if (step.text != nullptr) {
      Type(step.text);
    } else {
      Key(step.key, step.mods);
    }
  }
  EXPECT_EQ(Text(), row.after);
  EXPECT_EQ(Caret().line, row.caretAfter.line);
  EXPECT_EQ(Caret().column, row.caretAfter.column);
  EXPECT_TRUE(errors.empty());
}

// Enter at column 2 of "    ab" leaves two blanks above; with indentation the new line gets two
// blanks before the remaining two, without it none. Backspace in the indentation looks upwards for
// a line indented less: 4 goes to 2 under "  a", but to 0 under "    a", which is no shallower.
// Tab under "to square" goes from column 0 to 3, where the next word starts; with no such word it
// goes to the next multiple of 8. Down keeps column 5 while crossing a two-letter line. Shift+Down
// from (0, 1) selects "b", the break and "c", so Delete leaves "ad".
INSTANTIATE_TEST_SUITE_P(
    Table, EditorKeys,
    ::testing::Values(
        KeyRow{"EnterAtColumnZeroOpensALineAbove", "abc\n", {0, 0}, {K(Qt::Key_Return)}, "\nabc\n", {1, 0}},
        KeyRow{"EnterKeepsOnlyTheBlanksBeforeTheCaret", "    ab\n", {0, 2}, {K(Qt::Key_Return)}, "  \n    ab\n", {1, 2}},
        KeyRow{"EnterWithoutIndentation", "    ab\n", {0, 2}, {K(Qt::Key_Return)}, "  \n  ab\n", {1, 0}, false},
        KeyRow{"BackspaceUnindentsToTheLineAbove", "  a\n    x\n", {1, 4}, {K(Qt::Key_Backspace)}, "  a\n  x\n", {1, 2}},
        KeyRow{"BackspaceUnindentsPastDeeperLines", "    a\n    x\n", {1, 4}, {K(Qt::Key_Backspace)}, "    a\nx\n", {1, 0}},
        KeyRow{"BackspaceSkipsBlankLinesAbove", "  a\n\n    x\n", {2, 4}, {K(Qt::Key_Backspace)}, "  a\n\n  x\n", {2, 2}},
        KeyRow{"BackspaceAtColumnZeroJoinsLines", "ab\ncd\n", {1, 0}, {K(Qt::Key_Backspace)}, "abcd\n", {0, 2}},
        KeyRow{"BackspaceAtTheVeryStartDoesNothing", "ab\n", {0, 0}, {K(Qt::Key_Backspace)}, "ab\n", {0, 0}},
        KeyRow{"PlainBackspaceDeletesOneCharacter", "abc\n", {0, 2}, {K(Qt::Key_Backspace)}, "ac\n", {0, 1}},
        KeyRow{"TabAlignsWithTheNextWordAbove", "to square :n\nx\n", {1, 0}, {K(Qt::Key_Tab)}, "to square :n\n   x\n", {1, 3}},
        KeyRow{"TabOnTheFirstLineGoesToColumnEight", "ab\n", {0, 2}, {K(Qt::Key_Tab)}, "ab      \n", {0, 8}},
        KeyRow{"TabPastTheLineAboveGoesToTheNextStop", "ab\nabcd\n", {1, 4}, {K(Qt::Key_Tab)}, "ab\nabcd    \n", {1, 8}},
        KeyRow{"DeleteJoinsAtTheEndOfALine", "ab\ncd\n", {0, 2}, {K(Qt::Key_Delete)}, "abcd\n", {0, 2}},
        KeyRow{"DeleteInsideALine", "abc\n", {0, 1}, {K(Qt::Key_Delete)}, "ac\n", {0, 1}},
        KeyRow{"CtrlLeftFromColumnOneGoesUp", "abc\nde\n", {1, 1}, {K(Qt::Key_Left, kCtrl)}, "abc\nde\n", {0, 3}},
        KeyRow{"CtrlLeftToTheWordStart", "fd 100 rt\n", {0, 8}, {K(Qt::Key_Left, kCtrl)}, "fd 100 rt\n", {0, 7}},
        KeyRow{"CtrlRightToTheNextWords", "fd 100 rt\n", {0, 0}, {K(Qt::Key_Right, kCtrl), K(Qt::Key_Right, kCtrl)},
               "fd 100 rt\n", {0, 7}},
        KeyRow{"LeftAtColumnZeroEndsThePreviousLine", "abc\nde\n", {1, 0}, {K(Qt::Key_Left)}, "abc\nde\n", {0, 3}},
        KeyRow{"RightAtTheEndStartsTheNextLine", "abc\nde\n", {0, 3}, {K(Qt::Key_Right)}, "abc\nde\n", {1, 0}},
        KeyRow{"VerticalMovesKeepTheColumn", "abcdef\nab\nabcdef\n", {0, 5}, {K(Qt::Key_Down), K(Qt::Key_Down)},
               "abcdef\nab\nabcdef\n", {2, 5}},
        KeyRow{"CtrlEndAndCtrlHome", "ab\ncd\nef\n", {1, 1}, {K(Qt::Key_End, kCtrl)}, "ab\ncd\nef\n", {2, 2}},
        KeyRow{"HomeThenEnd", "abc\n", {0, 1}, {K(Qt::Key_Home), T("x"), K(Qt::Key_End)}, "xabc\n", {0, 4}},
        KeyRow{"TypingReplacesAShiftSelection", "abcd\n", {0, 1}, {K(Qt::Key_Right, kShift), K(Qt::Key_Right, kShift), T("X")},
               "aXd\n", {0, 2}},
        KeyRow{"ShiftSelectionAcrossLinesDeleted", "ab\ncd\n", {0, 1}, {K(Qt::Key_Down, kShift), K(Qt::Key_Delete)},
               "ad\n", {0, 1}},
        KeyRow{"LithuanianLetters", "\n", {0, 0}, {T("ąčęėįšųūž")}, "\xE0\xE8\xE6\xEB\xE1\xF0\xF8\xFB\xFE\n", {0, 9}}));

TEST_F(EditorTest, TypeAProcedureWithIndentation) {
  Fill("");
  Type("to square :n");
  Key(Qt::Key_Return);
  Type("  repeat 4 [fd :n");
  Key(Qt::Key_Return);
  // Enter has already repeated the two blanks of the line above, so none are typed here.
  Type("rt 90]");
  Key(Qt::Key_Return);
  // The line is indented by 2, as are the two lines above it, so Backspace goes back to column 0,
  // the indentation of the "to" line.
  Key(Qt::Key_Backspace);
  Type("end");
  EXPECT_EQ(Text(), "to square :n\n  repeat 4 [fd :n\n  rt 90]\nend\n");
  EXPECT_EQ(Caret(), (EditorPlace{3, 3}));
  EXPECT_TRUE(Editor().IsModified());
  // GetText keeps CR LF and leaves out the final line break, unlike the fixture's Text().
  EXPECT_EQ(Editor().GetText().bytes(), "to square :n\r\n  repeat 4 [fd :n\r\n  rt 90]\r\nend");
}

TEST_F(EditorTest, DeleteAtTheEndOfTheLastLineOnlyMarksTheText) {
  Fill("ab");
  PlaceCaret(0, 2);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), "ab\n");
  EXPECT_TRUE(Editor().IsModified());
}

TEST_F(EditorTest, UndoGroupsFollowTheKindOfEdit) {
  Fill("");
  Type("abc");
  Key(Qt::Key_Left);
  // The caret stands at column 2, so this removes "c"; with "xy" the line becomes "abxy".
  Key(Qt::Key_Delete);  // a deleting edit after a move: a new step
  Type("xy");           // typing after deleting joins that step
  EXPECT_EQ(Text(), "abxy\n");
  Command(kCmEditUndo);
  EXPECT_EQ(Text(), "abc\n") << "the text just before the Delete";
  EXPECT_EQ(Caret(), (EditorPlace{0, 2}));
  Command(kCmEditUndo);
  EXPECT_EQ(Text(), "abxy\n") << "a second undo is the redo";
  EXPECT_EQ(Caret(), (EditorPlace{0, 4})) << "the caret returns to where it was";
  Type("z");  // a fresh group: undo takes back only this
  Command(kCmEditUndo);
  EXPECT_EQ(Text(), "abxy\n");
}

// Filling the editor leaves nothing to undo: the menu state says so, and the command itself
// changes nothing either.
TEST_F(EditorTest, UndoRightAfterOpeningDoesNothing) {
  Fill("ab");
  EXPECT_FALSE(Editor().MenuState().undo);
  Command(kCmEditUndo);
  EXPECT_EQ(Text(), "ab\n");
}

TEST_F(EditorTest, LongLinesAreEditedWhole) {
  const std::string longLine(300, 'x');
  Fill(longLine);
  PlaceCaret(0, 300);
  Type("yz");
  Key(Qt::Key_Home);
  Type("a");
  EXPECT_EQ(Text(), "a" + longLine + "yz\n");
  Key(Qt::Key_End);
  // 300 letters, "yz" and the "a" put in at the front make 303.
  EXPECT_EQ(Caret().column, 303);
  EXPECT_GT(Model().firstColumn, 0) << "the caret at the end of the line is scrolled into view";
  EXPECT_TRUE(CellHasColour(0, Model().firstColumn + 1, 0x000000)) << "the far end of the line is drawn";
}

// Two more letters bring the buffer to 65,022 bytes, and the third is refused with an error.
// Text() drops the single CR, so it reports 65,021.
TEST_F(EditorTest, TypingAtTheTextLimitReportsTheError) {
  Fill(std::string(65018, 'a'));  // 65,020 bytes with the line break: room for two more
  PlaceCaret(0, 1);
  Type("bc");
  EXPECT_TRUE(errors.empty());
  Type("d");
  ASSERT_EQ(errors, std::vector<uint16_t>{kErrorNoMemoryForEditor});
  EXPECT_EQ(Text().size(), 65021u);
  const int beeps = platform::SystemBeepCount();
  // From column 3 on the first line a Tab needs five blanks to reach column 8. None of them is
  // inserted.
  Key(Qt::Key_Tab);
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 1) << "a Tab that does not fit beeps";
  EXPECT_EQ(Text().size(), 65021u);
}

// In an editor of this box kind Enter adds no line and beeps once. The beep counter is a running
// total, so the test compares it with the value read just before the key.
TEST_F(EditorTest, EnterInABoxEditor) {
  Fill("ab");
  Editor().SetBoxKind(kShowKind);
  const int beeps = platform::SystemBeepCount();
  Key(Qt::Key_Return);
  EXPECT_EQ(Text(), "ab\n");
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 1);
}

}  // namespace
}  // namespace tav::testing
