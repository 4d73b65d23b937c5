/*
 * Drives the line editor through the text window with keys, pastes, clicks and control characters,
 * and compares the answered line, the screen cells, the history and the recent lines.
 * EditCommandLine waits until a line ends, so its input is queued before the call or arrives from
 * a timer or message while it waits. Tests that click first pump the queued keys, because the
 * click must find them already delivered. Tests that act in the middle of an edit use
 * WhenTheLineReads, which watches the line and runs its action once the text matches.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/heap/error_state.h"
#include "core/services/console.h"
#include "core/services/text_output.h"
#include "frame/line_editor.h"
#include "frame/recent_lines.h"
#include "frame_fixture.h"
#include "platform/beep.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"

namespace tav::testing {
namespace {

// One keystroke of a test: a key with modifiers, or text typed key by key.
struct Stroke {
  int key = 0;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  // When this is set, Post types it and ignores key and modifiers.
  const char* text = nullptr;
};

Stroke T(const char* text) { return Stroke{0, Qt::NoModifier, text}; }
Stroke K(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return Stroke{key, modifiers, nullptr}; }
const Stroke kEnter = K(Qt::Key_Return);

class LineEditorTest : public FrameTest {
 protected:
  // Only queues the strokes, in order; they take effect when the queue is pumped or a line is
  // edited. Text is read as UTF-8, so Baltic letters can be written directly in the tests.
  void Post(const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
      if (s.text != nullptr) {
        PostText(TextView(), QString::fromUtf8(s.text));
      } else {
        PostKey(TextView(), s.key, s.modifiers);
      }
    }
  }
  // Types the strokes, then Enter, and answers the line.
  ByteString Enter(const std::vector<Stroke>& strokes) {
    Post(strokes);
    // Enter is queued before the edit starts because the call below does not return until the line
    // ends. With no strokes, Enter({}) finishes a line whose text was posted earlier.
    PostKey(TextView(), Qt::Key_Return);
    return EditCommandLine(ByteString::Ascii("? "), false, true);
  }
  // Reads cells of one row from the left, one byte for each cell, with blanks included. Expected
  // texts are therefore padded to the full count.
  ByteString Screen(int row, int from, int count) {
    ByteString out;
    for (int x = from; x < from + count; ++x) out.push_back(Text().Cells().Char(x, row));
    return out;
  }
  LineEditor& Editor() { return TheLineEditor(); }
};

TEST_F(LineEditorTest, TypedLineIsEchoedAfterThePromptAndAnswered) {
  EXPECT_EQ(Enter({T("fd 100")}), ByteString::Ascii("fd 100"));
  EXPECT_EQ(Screen(0, 0, 8), ByteString::Ascii("? fd 100"));
  // Entering the line leaves the cursor at the start of the row below it.
  EXPECT_EQ(Text().CursorX(), 0);
  EXPECT_EQ(Text().CursorY(), 1);
  EXPECT_EQ(RecentLines(), ByteString::Ascii("fd 100\r\n"));
}

struct EditCase {
  // Also serves as the suffix of the generated test's name, so it must be unique in the table and
  // free of blanks and punctuation.
  const char* name;
  std::vector<Stroke> strokes;
  const char* line;
};

class LineEditing : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditing, GivesTheLine) {
  EXPECT_EQ(Enter(GetParam().strokes), Bytes(GetParam().line));
  // Nothing of a longer line stays on the screen after the answer.
  ByteString shown = Screen(0, 2, 20);
  ByteString expected = Bytes(GetParam().line);
  // Column 2 is the first after the prompt "? ". For "bc" the expectation is those two letters and
  // 18 blanks, so a leftover "c" from "abc" would fail. Lines in the table must stay within 20
  // bytes, or this would cut them.
  expected.resize(20, ' ');
  EXPECT_EQ(shown, expected);
}

const Qt::KeyboardModifiers S = Qt::ShiftModifier;
const Qt::KeyboardModifiers C = Qt::ControlModifier;

// Three cases worth tracing. Ctrl+Right from the start of "a [b]" passes the blank and the bracket
// and stops at index 3, giving "a [Xb]". Shift+Right twice from index 2 of "abcdef" selects "cd",
// which Z replaces. A plain Right after the same selection drops it and still moves on, from 4 to
// 5, giving "abcdeZf".
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditing,
    ::testing::Values(
        EditCase{"BackspaceInTheMiddle", {T("abc"), K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Backspace)}, "bc"},
        EditCase{"BackspaceAtTheStart", {T("abc"), K(Qt::Key_Home), K(Qt::Key_Backspace)}, "abc"},
        EditCase{"DeleteAtTheStart", {T("abc"), K(Qt::Key_Home), K(Qt::Key_Delete)}, "bc"},
        EditCase{"DeleteAtTheEnd", {T("abc"), K(Qt::Key_Delete)}, "abc"},
        EditCase{"InsertAtTheStart", {T("abc"), K(Qt::Key_Home), T("x")}, "xabc"},
        EditCase{"EndAfterHome", {T("abc"), K(Qt::Key_Home), K(Qt::Key_End), T("d")}, "abcd"},
        EditCase{"CtrlTDeletesToTheNextWord", {T("hello   world"), K(Qt::Key_Home), K(Qt::Key_T, C)}, "world"},
        EditCase{"EscapeErases", {T("abc"), K(Qt::Key_Escape), T("d")}, "d"},
        EditCase{"CtrlKBlanksToTheEnd", {T("abcdef"), K(Qt::Key_Home), K(Qt::Key_Right), K(Qt::Key_Right), K(Qt::Key_K, C)}, "ab"},
        EditCase{"CtrlRightStopsAtTheNextWord", {T("fd 100"), K(Qt::Key_Home), K(Qt::Key_Right), K(Qt::Key_Right, C), T("X")}, "fd X100"},
        EditCase{"CtrlLeftFromTheEnd", {T("fd 100"), K(Qt::Key_Left, C), T("X")}, "fd X100"},
        EditCase{"CtrlLeftStopsAtTheFirstWord", {T("fd"), K(Qt::Key_Left, C), K(Qt::Key_Left, C), T("X")}, "Xfd"},
        EditCase{"CtrlRightOverDelimiters", {T("a [b]"), K(Qt::Key_Home), K(Qt::Key_Right, C), T("X")}, "a [Xb]"},
        EditCase{"ShiftRightSelectsAndTypingReplaces",
                 {T("abcdef"), K(Qt::Key_Home), K(Qt::Key_Right), K(Qt::Key_Right), K(Qt::Key_Right, S), K(Qt::Key_Right, S), T("Z")},
                 "abZef"},
        EditCase{"RightClearsTheSelection",
                 {T("abcdef"), K(Qt::Key_Home), K(Qt::Key_Right), K(Qt::Key_Right), K(Qt::Key_Right, S), K(Qt::Key_Right, S),
                  K(Qt::Key_Right), T("Z")},
                 "abcdeZf"},
        EditCase{"ShiftHomeThenDelete", {T("abcdef"), K(Qt::Key_Home, S), K(Qt::Key_Delete)}, ""},
        EditCase{"SelectionShrinksBackToNothing",
                 {T("abcd"), K(Qt::Key_Left, S), K(Qt::Key_Right, S), K(Qt::Key_Backspace)}, "abc"},
        EditCase{"NoBreakSpaceIsABlank", {T("a\xC2\xA0" "b")}, "a b"},
        EditCase{"BalticLetters", {T("žąsis")}, "žąsis"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Storing compares a line with the newest one in the history, so the second "two" adds nothing
// there.
TEST_F(LineEditorTest, TheSameLineTwiceIsStoredOnce) {
  Enter({T("one")});
  Enter({T("two")});
  Enter({T("two")});
  EXPECT_EQ(Editor().History().Lines(), (std::vector<ByteString>{ByteString::Ascii("one"), ByteString::Ascii("two")}));
  // The recent lines keep every entered line.
  EXPECT_EQ(RecentLines(), ByteString::Ascii("one\r\ntwo\r\ntwo\r\n"));
}

TEST_F(LineEditorTest, UpAndDownWalkTheHistory) {
  Enter({T("one")});
  Enter({T("two")});
  // Each of these answers the newest line or nothing, so the history stays one, two.
  EXPECT_EQ(Enter({K(Qt::Key_Up)}), ByteString::Ascii("two"));
  // Goes two, one, then back to two. Entering a line equal to the newest one does not store it
  // again, which keeps the history fixed for the checks below.
  EXPECT_EQ(Enter({K(Qt::Key_Up), K(Qt::Key_Up), K(Qt::Key_Down)}), ByteString::Ascii("two"));
  // Down past the newest line, and Down on a line being typed, leave it empty.
  EXPECT_EQ(Enter({K(Qt::Key_Up), K(Qt::Key_Down)}), ByteString());
  EXPECT_EQ(Enter({T("typed"), K(Qt::Key_Down)}), ByteString());
  // The empty answers above were not stored either.
  EXPECT_EQ(Editor().History().Lines().size(), 2u);
  // Shift+Up on the line's first row recalls nothing.
  EXPECT_EQ(Enter({T("x"), K(Qt::Key_Up, S)}), ByteString::Ascii("x"));
  // Up on the oldest line shows it again: x, two, one, one.
  EXPECT_EQ(Enter({K(Qt::Key_Up), K(Qt::Key_Up), K(Qt::Key_Up), K(Qt::Key_Up)}), ByteString::Ascii("one"));
}

// Fills the history far past its capacity. Each Store must succeed by dropping lines from the old
// end, and the used length must stay within bounds after every single call, not just at the end.
TEST_F(LineEditorTest, AFullHistoryLosesItsOldestLinesNeverTheNewOne) {
  CommandHistory& history = Editor().History();
  for (int i = 0; i < 30; ++i) {
    std::string line(900, static_cast<char>('a' + i % 26));
    line += std::to_string(i);
    ASSERT_TRUE(history.Store(ByteString(line)));
    ASSERT_LE(history.End() - 1, 9998);
  }
  std::vector<ByteString> lines = history.Lines();
  EXPECT_EQ(lines.size(), 11u);  // 11 lines of 903 bytes with their NULs fit in 9998
  EXPECT_EQ(lines.back().substr(900), ByteString::Ascii("29"));
  EXPECT_EQ(lines.front().substr(900), ByteString::Ascii("19"));
  // With its NUL this line takes all 9998 bytes, so every other line has to go.
  ByteString longest(std::string(9997, 'z'));
  EXPECT_TRUE(history.Store(longest));
  EXPECT_EQ(history.Lines(), std::vector<ByteString>{longest});
  // An empty line is refused rather than stored.
  EXPECT_FALSE(history.Store(ByteString()));
}

TEST_F(LineEditorTest, ALongLineWrapsAndUpDownMoveByRows) {
  const int columns = Text().Columns();
  // With the two prompt cells the line takes columns + 12 cells: the whole of row 0 and 12 cells
  // of row 1.
  std::string text(static_cast<size_t>(columns + 10), 'w');
  // More than the key queue holds at once: pasted.
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  PostKey(TextView(), Qt::Key_V, C);
  // Up moves one row back within the line; the X goes in one row earlier.
  ByteString line = Enter({K(Qt::Key_Up), T("X")});
  ASSERT_EQ(line.size(), text.size() + 1);
  // The cursor stood at column 12 of row 1, and Up takes it to column 12 of row 0. Less the two
  // prompt cells that is index 10, which equals text.size() - columns.
  EXPECT_EQ(line[text.size() - columns], 'X');
  EXPECT_EQ(Text().Cells().Char(columns - 1, 0), 'w');
  EXPECT_EQ(Text().CursorY(), 2);
}

TEST_F(LineEditorTest, EditingALineThatScrolledAtTheBottomKeepsItsRows) {
  const int columns = Text().Columns();
  const int rows = Text().Rows();
  // Brings the cursor to the bottom row, so the wrapped line cannot be shown without scrolling the
  // window. The editor must then find the line's first row one higher than where it began.
  for (int i = 0; i < rows; ++i) Text().Write(ByteString::Ascii("earlier output\r\n"));
  std::string text(static_cast<size_t>(columns + 20), 'm');
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  PostKey(TextView(), Qt::Key_V, C);
  // Home and End make edits at both ends of the line, the first of them on the row that has moved
  // up.
  ByteString line = Enter({K(Qt::Key_Home), T("X"), K(Qt::Key_End), T("Y")});
  ASSERT_EQ(line, ByteString("X" + text + "Y"));
  // The line fills the two rows above the cursor's new row: "? X" then the m's, "Y" last.
  EXPECT_EQ(Screen(rows - 3, 0, 3), ByteString::Ascii("? X"));
  EXPECT_EQ(Screen(rows - 3, columns - 1, 1), ByteString::Ascii("m"));
  EXPECT_EQ(Screen(rows - 2, 0, 1), ByteString::Ascii("m"));
  // The prompt, the X and columns + 20 m's come before the Y, which puts it at column 23 of the
  // second row. The blank after it shows that nothing was left behind.
  EXPECT_EQ(Screen(rows - 2, (3 + static_cast<int>(text.size())) - columns, 2), ByteString::Ascii("Y "));
  // The row above the line must still hold the earlier output, untouched by the redrawing.
  EXPECT_EQ(Screen(rows - 4, 0, 7), ByteString::Ascii("earlier"));
  EXPECT_EQ(Text().CursorY(), rows - 1);
}

// Pastes 10050 characters: those past the limit are dropped, and the Enter that follows still ends
// the line. With a NUL, 9997 characters are also the longest line the history test stores.
TEST_F(LineEditorTest, ALineHoldsAtMost9997Characters) {
  // The key queue takes 64 entries at a time: the characters come as a paste.
  QGuiApplication::clipboard()->setText(QString(10050, QLatin1Char('q')));
  PostKey(TextView(), Qt::Key_V, C);
  PostKey(TextView(), Qt::Key_Return);
  ByteString line = EditCommandLine(ByteString::Ascii("? "), false, true);
  EXPECT_EQ(line.size(), 9997u);
}

TEST_F(LineEditorTest, AHugePasteScrollsTheWindowAndKeepsTheLineWhole) {
  const int columns = Text().Columns();
  QString text;
  // A running alphabet instead of one repeated letter, so that lost or reordered characters show
  // up in the comparison.
  for (int i = 0; i < 9000; ++i) text += QChar(u'a' + i % 26);
  QGuiApplication::clipboard()->setText(text);
  // Shift+Insert pastes, as Ctrl+V does in the other tests.
  PostKey(TextView(), Qt::Key_Insert, S);
  PostKey(TextView(), Qt::Key_Return);
  ByteString line = EditCommandLine(ByteString::Ascii("? "), false, true);
  ASSERT_EQ(line.size(), 9000u);
  EXPECT_EQ(FromQString(text), line);
  // The end of the line stands on the screen just above the cursor's new line.
  const int rows = Text().Rows();
  // The cells used in the last row, counting the prompt. With 80 columns, for example, 9002 cells
  // fill 112 rows and leave 42.
  int lastRowLength = (2 + 9000) % columns;
  EXPECT_EQ(Text().CursorY(), rows - 1);
  ByteString tail;
  for (int x = 0; x < lastRowLength; ++x) tail.push_back(Text().Cells().Char(x, rows - 2));
  EXPECT_EQ(tail, line.substr(line.size() - lastRowLength));
}

TEST_F(LineEditorTest, PastedPromptCharactersAndEmptyLinesAreDropped) {
  // The prompt characters ? and > go but the blank after them stays, hence the leading blank in
  // the answers. The empty line in between yields no empty answer, and both LF and CR LF end a
  // line.
  QGuiApplication::clipboard()->setText(QStringLiteral("? fd 10\n\n> rt 90\r\nlast"));
  PostKey(TextView(), Qt::Key_V, C);
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii(" fd 10"));
  // No key is posted for this call: the line comes from what is left of the paste.
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii(" rt 90"));
  // The third line stays in the editor, to be finished by the user.
  PostText(TextView(), QStringLiteral("!"));
  PostKey(TextView(), Qt::Key_Return);
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("last!"));
}

TEST_F(LineEditorTest, AnErrorDropsThePasteFeed) {
  QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo\n"));
  PostKey(TextView(), Qt::Key_V, C);
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("one"));
  // After the first answer "two" is still waiting in the feed. Without this call the next edit
  // would begin with it instead of the typed "three".
  ClearPasteBuffer();
  EXPECT_EQ(Enter({T("three")}), ByteString::Ascii("three"));
}

TEST_F(LineEditorTest, CutAndCopyUseTheClipboard) {
  // Two Shift+Left steps select "ef", and Shift+Delete cuts it to the clipboard.
  EXPECT_EQ(Enter({T("abcdef"), K(Qt::Key_Left, S), K(Qt::Key_Left, S), K(Qt::Key_Delete, S)}),
            ByteString::Ascii("abcd"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ef"));
  // Ctrl+Insert copies the selected line. End then drops the selection, so Shift+Insert appends
  // the copy instead of replacing the text.
  EXPECT_EQ(Enter({T("ąbc"), K(Qt::Key_Home, S), K(Qt::Key_Insert, C), K(Qt::Key_End), K(Qt::Key_Insert, S)}),
            Bytes("ąbcąbc"));
  // The letter ą must come back from the line's bytes as the same Unicode character.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("ąbc"));
}

TEST_F(LineEditorTest, WindowsSteerTheLineWithControlCharacters) {
  Text().Char('x', false);
  // Character 29 ends the edit by itself: the waiting x is thrown away, the answer is empty and
  // nothing enters the history.
  Text().Char(29, false);
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString());
  EXPECT_TRUE(Editor().History().Lines().empty());
  // 27 and 13, as the file editor sends them, abandon the waiting line.
  Text().Char('y', false);
  Text().Char(27, false);
  Text().Char(13, false);
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString());
}

TEST_F(LineEditorTest, PendingInstructionsRunSilentlyOrAsTyped) {
  // Moves the edit to row 1, the row that the screen checks below read.
  Text().Write(ByteString::Ascii("\r\n"));
  ByteString silent = ByteString::Ascii("load \"x");
  // The closing NUL marks the instruction as silent. It is not part of the answer, and the line is
  // neither left on the screen nor stored in the history.
  silent.push_back(0);
  Editor().SetPendingInstruction(silent);
  // Character 31 makes the editor take the pending instruction, so it is set first. No Enter is
  // needed.
  Text().Char(31, false);
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("load \"x"));
  EXPECT_EQ(Screen(1, 0, 4), ByteString::Ascii("    "));  // even the prompt is gone
  EXPECT_TRUE(Editor().History().Lines().empty());
  Editor().SetPendingInstruction(ByteString::Ascii("fd 10"));
  Text().Char(31, false);
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("fd 10"));
  // Without the NUL the instruction looks typed. It stands on row 1 again because the silent one
  // used up no row.
  EXPECT_EQ(Screen(1, 0, 7), ByteString::Ascii("? fd 10"));
  EXPECT_EQ(Editor().History().Lines(), std::vector<ByteString>{ByteString::Ascii("fd 10")});
}

TEST_F(LineEditorTest, AClickPlacesTheCursorAtTheNearestBoundary) {
  // "? fd 100" on row 1: the line starts at column 3, so pixel 33 (nearest to the
  // boundary before column 5) is position 3, and pixel 27 is position 2.
  Post({T("fd 100")});
  // The click is sent at once while the keys only wait in the queue, so they are delivered first.
  Pump();
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(33, 3));
  Post({T("X")});
  EXPECT_EQ(Enter({}), ByteString::Ascii("fdX 100"));
  Post({T("fd 100")});
  Pump();
  // Rows are 15 pixels high and the first answer moved the cursor down, so this line is on the
  // second row. Pixel 27 is nearest to the boundary between f and d.
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(27, 15 + 3));
  Post({T("X")});
  EXPECT_EQ(Enter({}), ByteString::Ascii("fXd 100"));
  // Shift+click selects from the cursor to the click.
  Post({T("fd 100")});
  Pump();
  // The cursor is at the end of the line, so the selection runs from there back to the boundary
  // after "fd". Typing Y replaces " 100".
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::ShiftModifier, QPoint(33, 2 * 15 + 3));
  Post({T("Y")});
  EXPECT_EQ(Enter({}), ByteString::Ascii("fdY"));
}

TEST_F(LineEditorTest, AClickTwoRowsBelowTheLineIsIgnored) {
  Post({T("abc")});
  Pump();
  // The line is on the top row and the click falls in the third. The cursor stays at the end, so X
  // is appended.
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(3 * 8 + 1, 2 * 15 + 3));
  Post({T("X")});
  EXPECT_EQ(Enter({}), ByteString::Ascii("abcX"));
  // One row below is taken as the line's last row (the line is on row 2 now).
  Post({T("abc")});
  Pump();
  // The same pixel as before, but now only one row below the line. Pixel 25 is nearest to column
  // 3, which is index 1 after the prompt, so X lands between a and b.
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(3 * 8 + 1, 2 * 15 + 3));
  Post({T("X")});
  EXPECT_EQ(Enter({}), ByteString::Ascii("aXbc"));
}

TEST_F(LineEditorTest, DoubleClickSelectsAWordAndCtrlClickTheLine) {
  Post({T("fd 100 rt")});
  Pump();
  // Inside "100" (boundary between '1' and '0'): the word is selected, typing replaces it.
  QTest::mouseDClick(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint((2 + 4) * 8 + 1, 3));
  Post({T("5")});
  EXPECT_EQ(Enter({}), ByteString::Ascii("fd 5 rt"));
  Post({T("fd 100")});
  Pump();
  // Ctrl+click selects the whole line wherever it falls, so the z typed next replaces everything.
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::ControlModifier, QPoint(4 * 8 + 1, 15 + 3));
  Post({T("z")});
  EXPECT_EQ(Enter({}), ByteString::Ascii("z"));
}

// On Enter the editor hands the word to the chooser. A false answer keeps the line open, true with
// text completes it, and true without text lets the line through as it is.
TEST_F(LineEditorTest, TheChooserOnEnterCanCancelOrComplete) {
  int calls = 0;
  Editor().Services().chooseInputForWord = [&](const ByteString& word, ByteString* text, bool allFlags, bool*) {
    ++calls;
    EXPECT_FALSE(allFlags);
    if (word == ByteString::Ascii("setpc")) {
      *text = ByteString::Ascii("4");
      return true;
    }
    return word != ByteString::Ascii("nope");
  };
  Post({T("setpc"), kEnter});
  // The chosen text follows the word after a blank, and another blank closes it.
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), true, true), ByteString::Ascii("setpc 4 "));
  // A refused chooser cancels the Enter; editing goes on.
  Post({T("nope"), kEnter, T("s"), kEnter});
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), true, true), ByteString::Ascii("nopes"));
  // One call each for setpc, nope and nopes: the refused Enter asks once, and the next Enter asks
  // again with the longer word.
  EXPECT_EQ(calls, 3);
}

TEST_F(LineEditorTest, F9InsertsTheChosenTextAfterTheWord) {
  Editor().Services().chooseInputForWord = [](const ByteString& word, ByteString* text, bool allFlags,
                                               bool* replacesWord) {
    // This flag is true when the question comes from F9 and false when it comes from Enter.
    EXPECT_TRUE(allFlags);
    EXPECT_EQ(word, ByteString::Ascii("setpc"));
    *text = ByteString::Ascii("[1 2 3]\r");
    *replacesWord = false;
    return true;
  };
  // 0 + 'C' is what F9 sends; a text ending in CR enters the line.
  Post({T("setpc"), K(Qt::Key_Home)});
  Pump();
  Text().Char(0, false);
  Text().Char('C', false);
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("setpc [1 2 3]"));
}

TEST_F(LineEditorTest, F9OnAWordThatNamesNothingPutsTheInstructionInItsPlace) {
  // The chooser answers for kvadratas, which names nothing, a whole instruction.
  Editor().Services().chooseInputForWord = [](const ByteString& word, ByteString* text, bool, bool* replacesWord) {
    EXPECT_EQ(word, ByteString::Ascii("kvadratas"));
    *text = ByteString::Ascii("setpencolour 12\r");
    *replacesWord = true;
    return true;
  };
  const struct {
    const char* typed;
    const char* line;
  } rows[] = {
      {"kvadratas", "setpencolour 12"},
      {"fd 10 kvadratas", "fd 10 setpencolour 12"},
      {"kvadratas fd 10", "setpencolour 12 fd 10"},
      // A quoted word is data: the instruction follows it.
      {"print \"kvadratas", "print \"kvadratas setpencolour 12"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    // F9 on the word: the cursor stands at its end (or, in the third row, on it).
    Post({T(row.typed)});
    // Only the third row has text after the word, so only there must the cursor be moved back onto
    // it. The blank in the prefix keeps the first row out.
    if (std::string(row.typed).starts_with("kvadratas ")) Post({K(Qt::Key_Home)});
    Pump();
    Text().Char(0, false);
    Text().Char('C', false);
    EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), Bytes(row.line));
  }
}

TEST_F(LineEditorTest, HelpAsksForTheWordLeftOfTheCursor) {
  ByteString asked;
  // The word handed over stops at the bracket: "fd", not "[fd". Asking for help leaves the line
  // itself unchanged.
  Editor().Services().showHelpForWord = [&](const ByteString& word) { asked = word; };
  EXPECT_EQ(Enter({T("repeat 4 [fd"), K(Qt::Key_F1, C)}), ByteString::Ascii("repeat 4 [fd"));
  EXPECT_EQ(asked, ByteString::Ascii("fd"));
  int beeps = platform::SystemBeepCount();
  // There is no word to look up here, so the key gives one beep. The count is compared with its
  // earlier value because other beeps may have come before.
  Enter({T("[ ]"), K(Qt::Key_F1, C)});
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 1);
}

TEST_F(LineEditorTest, AStopWhileWaitingEndsTheLine) {
  Post({T("half")});
  // No Enter is posted, so only the stop can end the call. It is set from a timer, while the
  // editor is already waiting, and what was typed so far is answered.
  QTimer::singleShot(50, [] { ErrorState.ErrorCode = kErrorStop; });
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), true, true), ByteString::Ascii("half"));
}

// Runs `act` from the program's message queue, as a notification list runs, once the line
// being edited reads `line`; until then it looks again a moment later.
class WhenTheLineReads : public platform::MessageTarget {
 public:
  WhenTheLineReads(const char* line, std::function<void()> act) : line_(ByteString::Ascii(line)), act_(std::move(act)) {
    // The first look is queued, not made here, so it happens when the editor runs the message
    // queue.
    platform::PostMessage(this, 1);
  }
  // Takes back queued messages, so that none is delivered to an object that is gone.
  ~WhenTheLineReads() override { platform::RemoveMessages(this); }
  void HandleMessage(const platform::Message&) override {
    if (!act_) return;
    if (TheLineEditor().Line() != line_) {
      // Looks again through a timer so that keys and other events get their turn in between. The
      // shot is bound to context_ and is dropped when this object is destroyed.
      QTimer::singleShot(1, &context_, [this] { platform::PostMessage(this, 1); });
      return;
    }
    // The action is cleared before it runs. It may edit a line itself and so run the queue again,
    // and a message arriving then must not start it a second time.
    std::exchange(act_, nullptr)();
  }

 private:
  ByteString line_;
  std::function<void()> act_;
  QObject context_;
};

TEST_F(LineEditorTest, OutputWhileALineIsTypedGoesAboveItAndTheLineComesBackBelow) {
  WhenTheLineReads output("fd 10", [this] {
    WriteText(ByteString::Ascii("baigta"));
    WriteNewLine();
    // The rest of the line is posted only now. Posted at the start, it could carry the line past
    // "fd 10" before anyone looked.
    Post({T("0"), kEnter});
  });
  Post({T("fd 10")});
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("fd 100"));
  EXPECT_EQ(Screen(0, 0, 10), ByteString::Ascii("baigta    "));
  EXPECT_EQ(Screen(1, 0, 10), ByteString::Ascii("? fd 100  "));
  EXPECT_EQ(Text().CursorY(), 2);
}

TEST_F(LineEditorTest, OutputThatStopsInsideARowGoesOnThereAndTheCursorKeepsItsPlace) {
  WhenTheLineReads first("abc", [this] {
    WriteText(ByteString::Ascii("one"));
    // Home was pressed before the output came, so an X at the front proves that the cursor kept
    // its place when the line was shown again. It also gives the text the second watcher waits
    // for.
    Post({T("X")});
  });
  WhenTheLineReads second("Xabc", [this] {
    WriteText(ByteString::Ascii("two"));
    WriteNewLine();
    Post({kEnter});
  });
  Post({T("abc"), K(Qt::Key_Home)});
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("Xabc"));
  // "one" ended without a new line, so "two" continues right behind it although the line being
  // edited was shown in between.
  EXPECT_EQ(Screen(0, 0, 10), ByteString::Ascii("onetwo    "));
  EXPECT_EQ(Screen(1, 0, 10), ByteString::Ascii("? Xabc    "));
  // No copy of the line may remain where it stood before.
  EXPECT_EQ(Screen(2, 0, 10), ByteString(std::string(10, ' ')));
}

TEST_F(LineEditorTest, ClearingTheWindowUnderALineShowsItAgainAtTheTop) {
  // Starts the line on the third row, so that its return to the top after the clearing can be
  // seen.
  Text().Write(ByteString::Ascii("earlier\r\nlines\r\n"));
  WhenTheLineReads clear("fd", [this] {
    ClearTextWindow();
    Post({T("1"), kEnter});
  });
  Post({T("fd")});
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("fd1"));
  EXPECT_EQ(Screen(0, 0, 8), ByteString::Ascii("? fd1   "));
  EXPECT_EQ(Screen(2, 0, 8), ByteString(std::string(8, ' ')));
}

TEST_F(LineEditorTest, ALineAskedForWhileAnotherIsTypedComesFirstAndTheOtherAfter) {
  ByteString inner;
  WhenTheLineReads asks("fd 10", [&] {
    Post({T("rt 5"), kEnter});
    // A second edit runs inside the first, from a message handled while the first waits. Its keys
    // are posted beforehand, because this call returns only when its own line ends.
    inner = EditCommandLine(ByteString::Ascii("?? "), false, false);
    Post({T("0"), kEnter});
  });
  Post({T("fd 10")});
  EXPECT_EQ(EditCommandLine(ByteString::Ascii("? "), false, true), ByteString::Ascii("fd 100"));
  EXPECT_EQ(inner, ByteString::Ascii("rt 5"));
  EXPECT_EQ(Screen(0, 0, 10), ByteString::Ascii("?? rt 5   "));
  // The outer line returns below the inner one with "fd 10" intact and takes the 0 posted after
  // the inner answer.
  EXPECT_EQ(Screen(1, 0, 10), ByteString::Ascii("? fd 100  "));
}

}  // namespace
}  // namespace tav::testing
