// The item editor in the real memory window: what it is filled with, how it stores
// procedures, variables and property lists back, what an error leaves, and the question
// before unsaved changes are lost.

#include <gtest/gtest.h>

#include <functional>

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/eval/primitive_handlers.h"
#include "core/primitives/file_primitives.h"
#include "tests/frame/dialog_driver.h"
#include "tests/workspace/memory_window_fixture.h"
#include "workspace/item_view.h"
#include "workspace/workspace_unit.h"
#include "core/services/desk_window_services.h"
#include "core/services/editor_services.h"
#include "frame/memory_window_link.h"

namespace tav::testing {
namespace {

constexpr int kYes = 6, kNo = 7, kCancel = 2;

class ItemEditorTest : public MemoryWindowTest {
 protected:
  // Changes the procedure p in its editor and closes it through `close` once for each
  // answer to the question before the change is lost: Yes stores it and closes, No
  // drops it and closes, Cancel keeps the editor open with its change.
  void ExpectEachAnswerToTheQuestion(const std::function<bool(ItemEditWindow*)>& close) {
    struct Row {
      int answer;
      bool closed;
      const char* procedure;
    };
    for (const Row& row : {Row{kYes, true, "[[] [print 2]]"}, Row{kNo, true, "[[] [print 1]]"},
                           Row{kCancel, false, "[[] [print 1]]"}}) {
      DefineProcedure("p", "[[] [print 1]]");
      ItemEditWindow* editor = OpenEditor(' ', "p");
      ASSERT_NE(editor, nullptr);
      SetText(editor, "to p\nprint 2\nend\n");
      bool closed = !row.closed;
      WithDialogSteps({Click(row.answer)}, [&] { closed = close(editor); });
      EXPECT_EQ(closed, row.closed) << row.answer;
      EXPECT_EQ(ProcedureText("p"), row.procedure) << row.answer;
      EXPECT_EQ(Memory().ActiveEditor() == nullptr, row.closed) << "a kept editor stays open: " << row.answer;
      if (!row.closed) {
        editor->ClearModified();
        editor->DiscardAndCloseItemEditor();
      }
    }
  }
};

TEST_F(ItemEditorTest, TheEditorShowsTheItemAsPrintedAndTheEntryFollowsIt) {
  DefineProcedure("square", "[[n] [repeat 4 [fd :n rt 90]]]");
  ItemEditWindow* editor = OpenEditor(' ', "square");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(TextOf(editor), "to square :n\n repeat 4 [fd :n rt 90]\nend\n");
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"1square 3"}));
  // The caret waits on the first line of the body.
  EXPECT_EQ(editor->Model().caretLine, 1);
  EXPECT_FALSE(editor->IsModified());
  editor->DiscardAndCloseItemEditor();
  EXPECT_EQ(Memory().ActiveEditor(), nullptr);
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"1square 2"}));
}

TEST_F(ItemEditorTest, AStoredProcedureIsDefinedAgainAndTheEditorCloses) {
  DefineProcedure("square", "[[n] [fd :n]]");
  ItemEditWindow* editor = OpenEditor(' ', "square");
  ASSERT_NE(editor, nullptr);
  SetText(editor, "to square :n :m\nfd :n\nrt :m\nend\n");
  EXPECT_TRUE(editor->StoreAndCloseItemEditor());
  EXPECT_EQ(Memory().ActiveEditor(), nullptr);
  EXPECT_EQ(ProcedureText("square"), "[[n m] [fd :n] [rt :m]]");
  EXPECT_TRUE(reports.empty());
}

TEST_F(ItemEditorTest, AnErrorLeavesTheWorkspaceAndTheEditorAsTheyWereWithTheCaretOnItsLine) {
  struct Row {
    const char* text;
    uint16_t error;
    int line;
  };
  for (const Row& row : {Row{"to square :n\nfd :n\nrt ]\nend\n", kErrorStrayCloseBracket, 2},
                         Row{"\n\nsquare :n\nfd :n\nend\n", kErrorNotATitle, 2},
                         Row{"to 12\nfd 1\nend\n", kErrorBadName, 0}}) {
    DefineProcedure("square", "[[n] [fd :n]]");
    ItemEditWindow* editor = OpenEditor(' ', "square");
    ASSERT_NE(editor, nullptr) << row.text;
    SetText(editor, row.text);
    reports.clear();
    EXPECT_FALSE(editor->StoreAndCloseItemEditor()) << row.text;
    EXPECT_EQ(Memory().ActiveEditor(), editor) << row.text;
    ASSERT_EQ(reports.size(), 1u) << row.text;
    EXPECT_EQ(reports[0], row.error) << row.text;
    EXPECT_EQ(editor->Model().caretLine, row.line) << row.text;
    EXPECT_EQ(TextOf(editor) + "\n", row.text);
    EXPECT_EQ(ProcedureText("square"), "[[n] [fd :n]]") << row.text;
    editor->ClearModified();
    editor->DiscardAndCloseItemEditor();
  }
}

TEST_F(ItemEditorTest, AfterEditAtTheTopLevelAnEditorsErrorIsLeftForTheProgram) {
  // `edit` opens the editors of this memory window.
  InstallFilePrimitives();
  InstallWorkspaceWindows();
  DefineProcedure("square", "[[n] [fd :n]]");
  // The rest of the line is not run.
  EXPECT_EQ(Run("[edit \"square print 1]"), "");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  ItemEditWindow* editor = Memory().ActiveEditor();
  ASSERT_NE(editor, nullptr);
  SetText(editor, "to square :n\nrt ]\nend\n");
  reports.clear();
  EXPECT_FALSE(editor->StoreAndCloseItemEditor());
  // Not shown over the memory window: the line being typed ends and the loop reports it.
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStrayCloseBracket);
  editor->ClearModified();
  editor->DiscardAndCloseItemEditor();
  InstallGroupDispatcher(PrimitiveGroup::File, nullptr);
  InstallEditorServices(nullptr);
  InstallFileEditorService(nullptr);
  InstallMemoryWindowMaker(nullptr);
}

TEST_F(ItemEditorTest, AnotherNameAfterToMakesAnotherProcedure) {
  DefineProcedure("square", "[[n] [fd :n]]");
  ItemEditWindow* editor = OpenEditor(' ', "square");
  ASSERT_NE(editor, nullptr);
  SetText(editor, "to box :n\nfd :n\nend\n");
  EXPECT_TRUE(editor->StoreAndCloseItemEditor());
  EXPECT_EQ(ProcedureText("box"), "[[n] [fd :n]]");
  EXPECT_EQ(ProcedureText("square"), "[[n] [fd :n]]");
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"1box 1", "1square 2"}));
}

TEST_F(ItemEditorTest, VariablesAndPropertyListsReadBackFromTheirText) {
  struct Row {
    uint8_t kind;
    const char* text;
    const char* stored;  // the value or the property list; null: refused
  };
  const Row rows[] = {
      {':', "a b\nc", "[a b c]"},
      {':', "hello", "hello"},
      {':', "", ""},
      {':', "[1 [2]]", "[1 [2]]"},
      {'"', "[a 1 b 2]", "[a 1 b 2]"},
      {'"', "a 1\nb 2", "[a 1 b 2]"},
      {'"', "a 1 b", nullptr},
  };
  for (const Row& row : rows) {
    Step("[make \"v 1 pprop \"p \"x 1]");
    ItemEditWindow* editor = OpenEditor(row.kind, row.kind == ':' ? "v" : "p");
    ASSERT_NE(editor, nullptr) << row.text;
    SetText(editor, row.text);
    reports.clear();
    const bool stored = editor->StoreAndCloseItemEditor();
    EXPECT_EQ(stored, row.stored != nullptr) << row.text;
    if (row.kind == ':') {
      EXPECT_EQ(ValueText("v"), row.stored) << row.text;
    } else if (row.stored != nullptr) {
      EXPECT_EQ(DescribeValue(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("p")), name_record::kProperties)),
                row.stored)
          << row.text;
    } else {
      EXPECT_EQ(reports.size(), 1u);
      EXPECT_EQ(ErrorState.ErrorText.bytes(), "pprop");
      editor->ClearModified();
      editor->DiscardAndCloseItemEditor();
    }
  }
}

TEST_F(ItemEditorTest, TheQuestionBeforeUnsavedChangesAreLostIsAnsweredEachWay) {
  ExpectEachAnswerToTheQuestion([](ItemEditWindow* editor) { return editor->CloseItemEditorAsking(); });
  // A text that was not changed asks nothing.
  ItemEditWindow* editor = OpenEditor(' ', "p");
  ASSERT_NE(editor, nullptr);
  bool left = false;
  WithDialogSteps({}, [&] { left = editor->CloseItemEditorAsking(); });
  EXPECT_TRUE(left);
}

TEST_F(ItemEditorTest, BeforeTheProgramClosesEachChangedEditorAsksAsClosingItAloneDoes) {
  // What the memory window is asked by the main window before its project question.
  ExpectEachAnswerToTheQuestion([this](ItemEditWindow*) { return Memory().CloseEditorsAsking(); });
  // An editor whose text is stored asks nothing and stays.
  ItemEditWindow* editor = OpenEditor(' ', "p");
  ASSERT_NE(editor, nullptr);
  bool mayClose = false;
  WithDialogSteps({}, [&] { mayClose = Memory().CloseEditorsAsking(); });
  EXPECT_TRUE(mayClose);
  EXPECT_EQ(Memory().ActiveEditor(), editor);
}

TEST_F(ItemEditorTest, AnEmptiedProcedureIsErasedWhenTheUserSaysSo) {
  DefineProcedure("gone", "[[] [print 1]]");
  ItemEditWindow* editor = OpenEditor(' ', "gone");
  ASSERT_NE(editor, nullptr);
  SetText(editor, "  \n\n");
  bool stored = false;
  WithDialogSteps({Click(kYes)}, [&] { stored = editor->StoreAndCloseItemEditor(); });
  EXPECT_TRUE(stored);
  EXPECT_EQ(ProcedureText("gone"), "[]");
  RefreshMemoryWindow();
  EXPECT_TRUE(EntryTexts().empty());
}

// The speed bar leaves the keyboard alone while an editor stores its text: the editor
// says so for the whole of its store, its questions included, and no longer after it.
TEST_F(ItemEditorTest, AnEditorSaysItIsStoringWhileItStoresItsText) {
  DefineProcedure("gone", "[[] [print 1]]");
  ItemEditWindow* editor = OpenEditor(' ', "gone");
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(EditorFlags.EditorStoringFlag) << "an open editor is not storing";
  SetText(editor, "  \n");
  bool storingAtTheQuestion = false;
  bool stored = false;
  WithDialogSteps({[&](LogoDialog& question) {
                    storingAtTheQuestion = EditorFlags.EditorStoringFlag;
                    ClickControl(question, kNo);
                  }},
                  [&] { stored = editor->StoreAndCloseItemEditor(); });
  EXPECT_TRUE(stored);
  EXPECT_TRUE(storingAtTheQuestion);
  EXPECT_FALSE(EditorFlags.EditorStoringFlag);
  // A store that fails ends the storing too, and the editor stays open.
  DefineProcedure("square", "[[n] [fd :n]]");
  editor = OpenEditor(' ', "square");
  ASSERT_NE(editor, nullptr);
  SetText(editor, "to square :n\nrt ]\nend\n");
  EXPECT_FALSE(editor->StoreAndCloseItemEditor());
  EXPECT_FALSE(EditorFlags.EditorStoringFlag);
  editor->ClearModified();
  editor->DiscardAndCloseItemEditor();
}

TEST_F(ItemEditorTest, ANewPropertyListLeftEmptyDisappears) {
  Value record = InternName(ByteString::Ascii("fresh"));
  SetRef(record, name_record::kProperties, EmptyList);
  MarkChanged(record, kPropertiesChanged | kNewProperties);
  RefreshMemoryWindow();
  ItemEditWindow* editor = OpenEditor('"', "fresh");
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->CloseItemEditorAsking());
  RefreshMemoryWindow();
  EXPECT_TRUE(EntryTexts().empty());
}

TEST_F(ItemEditorTest, ItemsThatCannotBeEditedAsTextAreRefused) {
  struct Row {
    const char* instructions;
    uint8_t kind;
    const char* name;
    uint16_t error;
  };
  const std::string longWord(300, 'w');
  Step("[make \"long \"" + longWord + "]");
  for (const Row& row : {Row{"[]", ':', "long", kErrorEditLineTooLong}}) {
    ClearError();
    EXPECT_FALSE(Memory().EditNamedItem(LookupName(NameStore.NameTree, ByteString(row.name)), ByteString(row.name), row.kind,
                                        0, false));
    EXPECT_EQ(ErrorState.ErrorCode, row.error) << row.name;
    EXPECT_EQ(Memory().ActiveEditor(), nullptr);
    (void)row.instructions;
  }
}

TEST_F(ItemEditorTest, TheNextEditorOpensWhereTheLastOneClosed) {
  DefineProcedure("a", "[[] [print 1]]");
  DefineProcedure("b", "[[] [print 2]]");
  ItemEditWindow* editor = OpenEditor(' ', "a");
  ASSERT_NE(editor, nullptr);
  editor->Frame()->move(120, 90);
  Pump();
  editor->DiscardAndCloseItemEditor();
  editor = OpenEditor(' ', "b");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Frame()->pos(), QPoint(120, 90));
}

}  // namespace
}  // namespace tav::testing
