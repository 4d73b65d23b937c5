/*
 * Drives the editor by posting command ids for the clipboard, search, replace, chooser and
 * toggles, then compares the stored text, the caret and the recorded notices. Two hooks in the
 * shared editor environment stand in for the user: notices go into a vector, and yes/no/cancel
 * questions take their answers from a queue that the test fills beforehand. Searches are steered
 * through the record that Editor().Search() returns, either written directly or filled by the find
 * dialogs. Command() pumps before it returns, so its effects can be read on the next line.
 */
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <functional>

#include "core/texts/numbered_texts.h"
#include "frame/dialog_control_ids.h"
#include "frame/menu_model.h"
#include "platform/virtual_keys.h"
#include "tests/frame/dialog_driver.h"
#include "tests/workspace/editor_fixture.h"
#include "workspace/editor_environment.h"
#include "workspace/find_replace.h"

namespace tav::testing {
namespace {

class EditorCommands : public EditorTest {
 protected:
  // The base SetUp comes first because it resets the environment, which would drop hooks set
  // earlier. Both hooks capture this fixture; the base TearDown resets the environment again
  // before the fixture is destroyed.
  void SetUp() override {
    EditorTest::SetUp();
    EditorEnvironment& env = TheEditorEnvironment();
    env.showNotice = [this](LogoWindow*, const ByteString& text, const ByteString&) { notices.push_back(text); };
    env.askYesNoCancel = [this](LogoWindow*, const ByteString&, const ByteString&) {
      // Answers are used up front to back. An empty queue answers Cancel, so a replace that asks
      // more often than the test planned stops there.
      if (answers.empty()) return kEditorAnswerCancel;
      int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    };
  }
  void Select(int line, int column, int toLine, int toColumn) {
    ASSERT_TRUE(Model().StoreCurrentLine());
    Editor().SelectRange(Model().LinePosition(line) + static_cast<TextPos>(column),
                         Model().LinePosition(toLine) + static_cast<TextPos>(toColumn));
  }
  std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }

  std::vector<ByteString> notices;
  std::vector<int> answers;
};

TEST_F(EditorCommands, CutCopyAndPasteThroughTheClipboard) {
  Fill("to sq\nfd 10\nend");
  QApplication::clipboard()->setText(QStringLiteral("untouched"));
  Command(kCmEditCopy);
  EXPECT_EQ(Clipboard(), "untouched") << "copy without a selection does nothing";
  EXPECT_FALSE(Editor().MenuState().cutCopy);
  Select(0, 3, 1, 2);
  EXPECT_TRUE(Editor().MenuState().cutCopy);
  Command(kCmEditCut);
  EXPECT_EQ(Clipboard(), "sq\nfd") << "the clipboard holds LF line ends";
  EXPECT_EQ(Text(), "to  10\nend\n");
  EXPECT_TRUE(Editor().MenuState().paste);
  // Three lines pasted at column 2: the caret after the last pasted character.
  QApplication::clipboard()->setText(QStringLiteral("a\nbb\r\nccc"));
  // The cut left the caret at (0, 3); Down and Left bring it between "en" and "d".
  Key(Qt::Key_Down);
  Key(Qt::Key_Left);  // moving the caret ends the cut's undo step
  ASSERT_EQ(Caret(), (EditorPlace{1, 2}));
  Command(kCmEditPaste);
  EXPECT_EQ(Text(), "to  10\nena\nbb\ncccd\n");
  EXPECT_EQ(Caret(), (EditorPlace{3, 3}));
  Command(kCmEditUndo);
  EXPECT_EQ(Text(), "to  10\nend\n");
  Command(kCmEditUndo);
  EXPECT_EQ(Text(), "to  10\nena\nbb\ncccd\n");
}

// Each Lithuanian letter is one byte in the buffer, so columns 0 to 5 cover the whole word. The
// expected text is in code page bytes, for example FE for ž and EB for ė.
TEST_F(EditorCommands, ClipboardTextCrossesInTheCodePage) {
  Fill("žąsis");
  Select(0, 0, 0, 5);
  Command(kCmEditCopy);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("žąsis"));
  QApplication::clipboard()->setText(QString::fromUtf8("ė\rū"));
  PlaceCaret(0, 5);
  Command(kCmEditPaste);
  EXPECT_EQ(Text(), "\xFE\xE0sis\xEB\n\xFB\n") << "a lone CR is a line break";
}

TEST_F(EditorCommands, FindNextFollowsTheMatch) {
  Fill("fd 10\nFD 20 fd 30\n");
  SearchRecord& search = Editor().Search();
  search.findText = ByteString::Ascii("fd");
  PlaceCaret(0, 1);
  Command(kCmFindNext);
  EXPECT_EQ(Caret(), (EditorPlace{1, 2})) << "FD matches without match case";
  EXPECT_EQ(Model().selection.start, (EditorPlace{1, 0}));
  Command(kCmFindNext);
  EXPECT_EQ(Caret(), (EditorPlace{1, 8}));
  Command(kCmFindNext);
  ASSERT_EQ(notices.size(), 1u) << "the search never wraps to the top";
  EXPECT_NE(notices[0].view().find("fd"), std::string_view::npos);
  search.matchCase = true;
  PlaceCaret(0, 1);
  Command(kCmFindNext);
  EXPECT_EQ(Caret(), (EditorPlace{1, 8})) << "with match case FD does not match";
}

// One replace run: the flags copied into the search record, the answers in the order they are
// asked for, then the expected text and number of notices.
struct ReplaceRow {
  const char* name;
  bool replaceAll;
  bool askEachTime;
  std::vector<int> answers;
  const char* after;
  size_t notices;
};

class EditorReplace : public EditorCommands, public ::testing::WithParamInterface<ReplaceRow> {};

TEST_P(EditorReplace, ReplacesAsTheRecordSays) {
  const ReplaceRow& row = GetParam();
  Fill("fd 1 fd 2\nfd 3\n");
  SearchRecord& search = Editor().Search();
  search.findText = ByteString::Ascii("fd");
  search.replacement = ByteString::Ascii("forward");
  search.replaceAll = row.replaceAll;
  search.askEachTime = row.askEachTime;
  // Mode 1 makes Find Next replace instead of only find; it is the value the replace dialog leaves
  // after OK.
  search.mode = 1;
  answers = row.answers;
  Command(kCmFindNext);
  EXPECT_EQ(Text(), row.after);
  EXPECT_EQ(notices.size(), row.notices);
}

// The text has three matches, at (0, 0), (0, 5) and (1, 0). Yes, No, Yes therefore changes the
// first and the third, while Yes, Cancel changes the first and never reaches the third. A
// replace-all that runs out of matches shows no notice. The last argument names each test after
// its row, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorReplace,
    ::testing::Values(
        ReplaceRow{"One", false, false, {}, "forward 1 fd 2\nfd 3\n", 0},
        ReplaceRow{"AllSilently", true, false, {}, "forward 1 forward 2\nforward 3\n", 0},
        ReplaceRow{"AllAskingYesNoYes", true, true, {kEditorAnswerYes, kEditorAnswerNo, kEditorAnswerYes},
                   "forward 1 fd 2\nforward 3\n", 0},
        ReplaceRow{"AllUntilCancel", true, true, {kEditorAnswerYes, kEditorAnswerCancel}, "forward 1 fd 2\nfd 3\n", 0},
        ReplaceRow{"OneAnsweredNoStays", false, true, {kEditorAnswerNo}, "fd 1 fd 2\nfd 3\n", 0}),
    [](const ::testing::TestParamInfo<ReplaceRow>& info) { return info.param.name; });

TEST_F(EditorCommands, ReplaceAllStopsOnCtrlC) {
  Fill("a a a a\n");
  SearchRecord& search = Editor().Search();
  search.findText = ByteString::Ascii("a");
  search.replacement = ByteString::Ascii("b");
  search.replaceAll = true;
  search.mode = 1;
  // Both keys read as held from the start, yet one match is still replaced before the run stops.
  TheEditorEnvironment().keyDown = [](uint8_t key) { return key == platform::kVkControl || key == 'C'; };
  Command(kCmFindNext);
  EXPECT_EQ(Text(), "b a a a\n");
}

TEST_F(EditorCommands, TheFindDialogsFillTheRecord) {
  Fill("repeat 4 [fd 10 rt 90]\n");
  SearchRecord& search = Editor().Search();
  search.findText = ByteString::Ascii("old");
  // The user sees the record's text, types over it and presses Enter.
  WithDialogSteps({[](LogoDialog& dialog) {
                     EXPECT_EQ(dialog.TemplateName(), "32528");
                     EXPECT_EQ(dialog.ItemText(kIdFindText), ByteString::Ascii("old"));
                     TypeInto(dialog, 100, QStringLiteral("RT"));
                     PressKey(dialog, Qt::Key_Return);
                   }},
                  [this] { Command(kCmFind); });
  EXPECT_EQ(search.findText, ByteString::Ascii("RT"));
  EXPECT_EQ(search.mode, 0);
  // "rt" takes columns 16 and 17, so the caret ends at 18.
  EXPECT_EQ(Caret(), (EditorPlace{0, 18})) << "found without match case";
  // Cancel keeps the record as it was.
  WithDialogSteps({[](LogoDialog& dialog) {
                     EXPECT_EQ(dialog.TemplateName(), "32529");
                     TypeInto(dialog, 100, QStringLiteral("zz"));
                     ClickControl(dialog, 103);
                     ClickControl(dialog, 2);
                   }},
                  [this] { Command(kCmReplace); });
  // What was typed and clicked in the dialog does not reach the record unless the dialog is
  // accepted.
  EXPECT_EQ(search.findText, ByteString::Ascii("RT"));
  EXPECT_FALSE(search.replaceAll);
  EXPECT_EQ(search.mode, 0);
  // OK on the replace dialog replaces at once.
  PlaceCaret(0, 0);
  // The caret had to go back to the start: it stood at 18, past the "fd 10" at column 10, and the
  // search does not wrap.
  WithDialogSteps({[](LogoDialog& dialog) {
                     TypeInto(dialog, 100, QStringLiteral("fd 10"));
                     TypeInto(dialog, 102, QStringLiteral("bk 5"));
                     ClickControl(dialog, 1);
                   }},
                  [this] { Command(kCmReplace); });
  EXPECT_EQ(search.mode, 1);
  EXPECT_EQ(Text(), "repeat 4 [bk 5 rt 90]\n");
}

TEST_F(EditorCommands, ChooserTextGoesAfterTheWordBeforeTheCaret) {
  ByteString asked;
  TheEditorEnvironment().chooseInputForWord = [&asked](LogoWindow*, const ByteString& word) {
    asked = word;
    return ByteString::Ascii("[255 0 0]");
  };
  Fill("setpc \n");
  PlaceCaret(0, 6);
  Command(kCmChooseForWord);
  EXPECT_EQ(asked, ByteString::Ascii("setpc"));
  // The nine characters go in after "setpc" with a space on each side, and the space already there
  // stays behind them. The caret lands at 5 + 1 + 9 + 1 = 16.
  EXPECT_EQ(Text(), "setpc [255 0 0]  \n");
  EXPECT_EQ(Caret(), (EditorPlace{0, 16}));
  EXPECT_TRUE(Editor().IsModified());
}

// The starting values are read rather than assumed, so the test holds whatever the defaults are.
TEST_F(EditorCommands, TogglesFlipTheEditorsOwnCopies) {
  Fill("fd 10");
  const bool highlight = Editor().Highlighting();
  const bool indent = Editor().AutoIndenting();
  Command(kCmToggleHighlight);
  Command(kCmToggleIndent);
  EXPECT_EQ(Editor().Highlighting(), !highlight);
  EXPECT_EQ(Editor().AutoIndenting(), !indent);
  EXPECT_EQ(Editor().MenuState().highlightChecked, !highlight);
  EXPECT_EQ(Editor().MenuState().indentChecked, !indent);
}

TEST_F(EditorCommands, TheEditMenuFollowsTheEditor) {
  std::optional<Menu> menu = LoadBlobMenu("EDIT_MENU31");
  ASSERT_TRUE(menu.has_value());
  MenuModel model(std::move(*menu));
  Fill("fd 10");
  QApplication::clipboard()->clear();
  // InitEditMenu copies the editor's state into the model at the time of the call, so it is called
  // again after the edits below. The clipboard is emptied first because Paste depends on it.
  Editor().InitEditMenu(model);
  EXPECT_EQ(model.IsEnabled(kCmEditUndo), false) << "no undo copy right after opening";
  EXPECT_EQ(model.IsEnabled(kCmEditPaste), false);
  EXPECT_EQ(model.IsEnabled(kCmEditCut), false);
  EXPECT_EQ(model.IsEnabled(kCmEditCopy), false);
  EXPECT_EQ(model.IsChecked(kCmToggleHighlight), true);
  EXPECT_EQ(model.IsChecked(kCmToggleIndent), true);
  // The typed letter gives Undo something to take back, and Shift+Left selects that letter, which
  // enables Cut and Copy.
  Type("x");
  Key(Qt::Key_Left, Qt::ShiftModifier);
  QApplication::clipboard()->setText(QStringLiteral("rt 90"));
  Command(kCmToggleIndent);
  Editor().InitEditMenu(model);
  EXPECT_EQ(model.IsEnabled(kCmEditUndo), true);
  EXPECT_EQ(model.IsEnabled(kCmEditPaste), true);
  EXPECT_EQ(model.IsEnabled(kCmEditCut), true);
  EXPECT_EQ(model.IsEnabled(kCmEditCopy), true);
  EXPECT_EQ(model.IsChecked(kCmToggleIndent), false);
}

}  // namespace
}  // namespace tav::testing
