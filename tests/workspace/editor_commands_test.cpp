#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "core/texts/numbered_texts.h"
#include "frame/menu_model.h"
#include "platform/virtual_keys.h"
#include "tests/workspace/editor_fixture.h"
#include "workspace/editor_environment.h"
#include "workspace/find_replace.h"

namespace tav::testing {
namespace {

class EditorCommands : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    EditorEnvironment& env = TheEditorEnvironment();
    env.showNotice = [this](LogoWindow*, const ByteString& text, const ByteString&) { notices.push_back(text); };
    env.askYesNoCancel = [this](LogoWindow*, const ByteString&, const ByteString&) {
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
  // Acts on the modal dialog as soon as it shows (the user at the keyboard).
  static void WhenDialogShows(std::function<void(QDialog*)> act) {
    QTimer::singleShot(5, [act] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        act(dialog);
      } else {
        WhenDialogShows(act);
      }
    });
  }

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
  search.mode = 1;
  answers = row.answers;
  Command(kCmFindNext);
  EXPECT_EQ(Text(), row.after);
  EXPECT_EQ(notices.size(), row.notices);
}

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
  TheEditorEnvironment().keyDown = [](uint8_t key) { return key == platform::kVkControl || key == 'C'; };
  Command(kCmFindNext);
  EXPECT_EQ(Text(), "b a a a\n");
}

TEST_F(EditorCommands, TheFindDialogFillsTheRecord) {
  Fill("repeat 4 [fd 10 rt 90]\n");
  Editor().Search().findText = ByteString::Ascii("old");
  // The dialog runs modally; the user types and presses OK meanwhile.
  WhenDialogShows([](QDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("100"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("old"));
    edit->setText(QStringLiteral("RT"));
    dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
  });
  Command(kCmFind);
  EXPECT_EQ(Editor().Search().findText, ByteString::Ascii("RT"));
  EXPECT_EQ(Editor().Search().mode, 0);
  EXPECT_EQ(Caret(), (EditorPlace{0, 18}));
  // Cancel keeps the record as it was.
  WhenDialogShows([](QDialog* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("100"))->setText(QStringLiteral("zz"));
    dialog->findChild<QCheckBox*>(QStringLiteral("103"))->setChecked(true);
    dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
  });
  Command(kCmReplace);
  EXPECT_EQ(Editor().Search().findText, ByteString::Ascii("RT"));
  EXPECT_FALSE(Editor().Search().replaceAll);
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
  EXPECT_EQ(Text(), "setpc [255 0 0]  \n");
  EXPECT_EQ(Caret(), (EditorPlace{0, 16}));
  EXPECT_TRUE(Editor().IsModified());
}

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
  Editor().InitEditMenu(model);
  EXPECT_EQ(model.IsEnabled(kCmEditUndo), false) << "no undo copy right after opening";
  EXPECT_EQ(model.IsEnabled(kCmEditPaste), false);
  EXPECT_EQ(model.IsEnabled(kCmEditCut), false);
  EXPECT_EQ(model.IsEnabled(kCmEditCopy), false);
  EXPECT_EQ(model.IsChecked(kCmToggleHighlight), true);
  EXPECT_EQ(model.IsChecked(kCmToggleIndent), true);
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
