// `bye` in the program's main window with its memory window: the window closes as Alt+X
// closes it, so an item editor whose text is not stored asks about it first and then the
// question whether to save the project comes; `bye "false` leaves out only that second
// question. Cancel at either keeps the program running, and the next close asks again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/services/halt_request.h"
#include "core/services/project_file_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/memory_window_link.h"
#include "frame/message_boxes.h"
#include "tests/frame/dialog_driver.h"
#include "tests/workspace/crlf_text.h"
#include "tests/workspace/workspace_windows_fixture.h"
#include "workspace/item_editor.h"
#include "workspace/memory_window.h"

namespace tav::testing {
namespace {

constexpr int kCancel = 2;

class ByeTest : public WorkspaceWindowsTest {
 protected:
  void SetUp() override {
    WorkspaceWindowsTest::SetUp();
    main_->SetMenuBuilt();
    Define("p", "[[] [print 1]]");
    MarkItemSet(LookupName(NameStore.NameTree, ByteString::Ascii("p")), WorkspaceItem::Procedure, false);
    RefreshMemoryWindow();
    CurrentProject.WorkspaceChanged = true;
  }
  void TearDown() override {
    if (LogoMemoryWindow* memory = Memory()) {
      while (ItemEditWindow* editor = memory->ActiveEditor()) {
        editor->ClearModified();
        editor->DiscardAndCloseItemEditor();
      }
    }
    WorkspaceWindowsTest::TearDown();
    MainFrame.MainClosingFlag = false;
  }

  LogoMemoryWindow* Memory() { return dynamic_cast<LogoMemoryWindow*>(TheMemoryWindow()); }

  // The item editor of p, its text changed and not stored.
  ItemEditWindow* ChangedEditor() {
    LogoMemoryWindow* memory = Memory();
    if (memory == nullptr) return nullptr;
    const ByteString name = ByteString::Ascii("p");
    if (!memory->EditNamedItem(LookupName(NameStore.NameTree, name), name, ' ', 0, false)) return nullptr;
    Pump();
    ItemEditWindow* editor = memory->ActiveEditor();
    if (editor == nullptr) return nullptr;
    editor->ClearText();
    editor->AppendText(ByteString(WithCrLf("to p\nprint 2\nend\n")));
    editor->FinishText(false);
    editor->Model().modified = true;
    return editor;
  }

  // A step that notes which question came ("editor" or "project") and answers it.
  DialogStep Answer(int answer) {
    return [this, answer](LogoDialog& dialog) {
      const ByteString caption = dialog.View()->Caption();
      if (caption == CopyMessageText(kMessageEditorClosingTitle)) {
        asked.push_back("editor");
      } else if (caption == CopyMessageText(kMessageSaveWorkCaption)) {
        asked.push_back("project");
      } else {
        asked.push_back(caption.bytes());
      }
      ClickControl(dialog, answer);
    };
  }

  // Runs the line; true when it ended the program (with exit code 0).
  bool Ends(const std::string& line, std::vector<DialogStep> steps) {
    bool ended = false;
    WithDialogSteps(std::move(steps), [&] {
      try {
        Run(line);
      } catch (const LogoHalt& halt) {
        EXPECT_EQ(halt.code, 0);
        ended = true;
      }
    });
    return ended;
  }

  std::vector<std::string> asked;
};

TEST_F(ByeTest, ByeAsksAboutTheEditorsTextThenWhetherToSaveTheProject) {
  ASSERT_NE(ChangedEditor(), nullptr);
  EXPECT_TRUE(Ends("[bye]", {Answer(kAnswerNoButton), Answer(kAnswerNoButton)}));
  EXPECT_EQ(asked, (std::vector<std::string>{"editor", "project"}));
  EXPECT_TRUE(main_->Destroyed());
}

TEST_F(ByeTest, ByeFalseLeavesOutOnlyTheSaveQuestion) {
  ASSERT_NE(ChangedEditor(), nullptr);
  EXPECT_TRUE(Ends("[( bye \"false )]", {Answer(kAnswerNoButton)}));
  EXPECT_EQ(asked, (std::vector<std::string>{"editor"}));
  EXPECT_TRUE(main_->Destroyed());
}

TEST_F(ByeTest, CancelAtEitherQuestionKeepsTheProgramAndTheNextCloseAsksAgain) {
  ItemEditWindow* editor = ChangedEditor();
  ASSERT_NE(editor, nullptr);
  // Cancel at the editor's question: nothing more is asked, and the text stays.
  EXPECT_FALSE(Ends("[( bye \"false )]", {Answer(kCancel)}));
  EXPECT_EQ(asked, (std::vector<std::string>{"editor"}));
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  ASSERT_EQ(Memory()->ActiveEditor(), editor);
  EXPECT_TRUE(editor->IsModified());
  // `bye "false` held for its own close only: Alt+X asks about the project again.
  asked.clear();
  bool mayClose = true;
  WithDialogSteps({Answer(kAnswerNoButton), Answer(kCancel)}, [&] { mayClose = main_->CanClose(); });
  EXPECT_FALSE(mayClose);
  EXPECT_EQ(asked, (std::vector<std::string>{"editor", "project"}));
  // Cancel at the save question of `bye`: the program goes on.
  asked.clear();
  EXPECT_FALSE(Ends("[bye]", {Answer(kCancel)}));
  EXPECT_EQ(asked, (std::vector<std::string>{"project"}));
  EXPECT_FALSE(main_->Destroyed());
  EXPECT_FALSE(MainFrame.MainClosingFlag);
}

// A close that an item editor held up shows the memory window it stands in, so the user
// sees the editor that waits; a close refused with no editor open leaves the windows be.
TEST_F(ByeTest, ARefusedCloseWithAnItemEditorOpenActivatesTheMemoryWindow) {
  ItemEditWindow* editor = ChangedEditor();
  ASSERT_NE(editor, nullptr);
  QWidget* memory = Memory()->Window()->Widget()->window();
  memory->show();
  QWidget* main = main_->Widget()->window();
  auto activate = [&](QWidget* window) {
    window->activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i) Pump();
    return QApplication::activeWindow() == window;
  };
  ASSERT_TRUE(activate(main));
  bool mayClose = true;
  WithDialogSteps({Answer(kCancel)}, [&] { mayClose = main_->CanClose(); });
  EXPECT_FALSE(mayClose);
  for (int i = 0; i < 100 && QApplication::activeWindow() != memory; ++i) Pump();
  EXPECT_EQ(QApplication::activeWindow(), memory);
}

}  // namespace
}  // namespace tav::testing
