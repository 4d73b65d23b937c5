// The memory window's load command: a project file chosen in the open dialog, with the
// parts to take chosen in its options, merged into the workspace beside what is there.
// The dialogs run for real and are driven as a user would (the file name typed, the part
// boxes clicked); the project is written by the project-file unit beforehand.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/text_io.h"
#include "core/services/desk_window_services.h"
#include "core/services/editor_services.h"
#include "core/services/project_file_services.h"
#include "core/services/project_info_service.h"
#include "core/services/run_state.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "frame/project_commands.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "tests/frame/dialog_driver.h"
#include "tests/platform/scratch_folder.h"
#include "tests/workspace/workspace_windows_fixture.h"
#include "workspace/memory_list.h"
#include "workspace/memory_window.h"
#include "workspace/project_files.h"
#include "workspace/workspace_unit.h"

namespace tav::testing {
namespace {

constexpr int kFileNameField = 1152, kOptionsButton = 131;
constexpr int kAllPartsBox = 104, kScreenBox = 105, kProceduresBox = 106, kVariablesBox = 107, kPropertiesBox = 108;
constexpr int kBuriedBox = 120, kMergeBox = 121, kRunStartBox = 122;
constexpr int kErrorText = 101;

class MemoryLoadPartsTest : public WorkspaceWindowsTest {
 protected:
  void SetUp() override {
    WorkspaceWindowsTest::SetUp();
    InstallProjectCommands();
    NoteRunState(kRunIdle);
    // The project: one item of each kind, written as the whole workspace.
    Ok("[define \"sq [[] [fd 10 rt 90]] make \"side 42 pprop \"pen \"width 3]");
    ClearError();
    ProjectFiles().save(ByteString::Ascii(project_), kSaveWorkspace, 0, 0, false);
    ASSERT_EQ(ErrorState.ErrorCode, 0);
    Ok("[erall make \"other 2]");
    RefreshMemoryWindow();
    CurrentProject.WorkspaceChanged = false;
  }

  // Runs the command with the dialogs driven by the steps.
  void LoadParts(std::vector<DialogStep> steps) {
    LogoMemoryWindow* memory = TheLogoMemoryWindow();
    ASSERT_NE(memory, nullptr);
    WithDialogSteps(std::move(steps), [&] { platform::SendMessage(memory, platform::kWmCommand, kCmdLoadParts); });
    Pump();
  }
  // The items of the workspace, as "name=value" for each kind that has one.
  static std::string Item(const char* name) {
    Value record = LookupName(NameStore.NameTree, ByteString::Ascii(name));
    if (!record) return "";
    std::string described;
    for (int field : {name_record::kProcedure, name_record::kValue, name_record::kProperties}) {
      Value value = GetRef(record, field);
      if (value) described += DescribeValue(value);
    }
    return described;
  }
  static bool Listed(const char* key) {
    return TheLogoMemoryWindow()->List().FindMemoryEntry(ByteString::Ascii(key)) >= 0;
  }

  ScratchFolder scratch;
  std::string project_ = scratch / "shapes.lgp";
};

TEST_F(MemoryLoadPartsTest, TheChosenPartsAreMergedAndTheOthersLeft) {
  struct Case {
    const char* name;
    std::vector<int> clicked;  // part boxes unchecked in the options
    bool procedure, variable, properties;
  };
  const std::vector<Case> cases = {
      {"every part offered", {}, true, true, true},
      {"procedures only", {kVariablesBox, kPropertiesBox}, true, false, false},
      {"variables only", {kProceduresBox, kPropertiesBox}, false, true, false},
      {"property lists only", {kProceduresBox, kVariablesBox}, false, false, true},
  };
  for (const Case& c : cases) {
    Ok("[erall make \"other 2]");
    RefreshMemoryWindow();
    CurrentProject.WorkspaceChanged = false;
    bool offered = false;
    LoadParts({Click(kOptionsButton),
               [&](LogoDialog& d) {
                 // Parts 3 to 6 are offered; "all" and the drawing cannot be chosen, and
                 // the merge is fixed on together with the start procedure off.
                 platform::DialogView* v = d.View();
                 offered = !v->IsChecked(kAllPartsBox) && !v->ControlEnabled(kAllPartsBox) &&
                           !v->IsChecked(kScreenBox) && !v->ControlEnabled(kScreenBox) &&
                           v->IsChecked(kProceduresBox) && v->IsChecked(kVariablesBox) &&
                           v->IsChecked(kPropertiesBox) && v->IsChecked(kMergeBox) && !v->ControlEnabled(kMergeBox) &&
                           !v->IsChecked(kRunStartBox) && !v->ControlEnabled(kRunStartBox) &&
                           v->ControlEnabled(kBuriedBox);
                 for (int box : c.clicked) ClickControl(d, box);
                 ClickControl(d, 1);
               },
               TypeAndEnter(kFileNameField, QString::fromStdString(project_))});
    EXPECT_TRUE(offered) << c.name;
    EXPECT_EQ(ErrorState.ErrorCode, 0) << c.name;
    EXPECT_EQ(Item("sq"), c.procedure ? "[[] [fd 10 rt 90]]" : "") << c.name;
    EXPECT_EQ(Item("side"), c.variable ? "42" : "") << c.name;
    EXPECT_EQ(Item("pen"), c.properties ? "[width 3]" : "") << c.name;
    EXPECT_EQ(Item("other"), "2") << c.name << ": what was there stays";
    EXPECT_TRUE(CurrentProject.WorkspaceChanged) << c.name;
    // The memory list follows at once.
    EXPECT_EQ(Listed("1sq "), c.procedure) << c.name;
    EXPECT_EQ(Listed("2side "), c.variable) << c.name;
    EXPECT_EQ(Listed("3pen "), c.properties) << c.name;
    EXPECT_TRUE(Listed("2other ")) << c.name;
  }
  // The project's name is not taken over by a merge of its parts.
  EXPECT_TRUE(CurrentProject.CurrentProjectFile.empty());
}

TEST_F(MemoryLoadPartsTest, ItemsComeBuriedWhenAsked) {
  LoadParts({Click(kOptionsButton),
             [](LogoDialog& d) {
               ClickControl(d, kBuriedBox);
               ClickControl(d, 1);
             },
             TypeAndEnter(kFileNameField, QString::fromStdString(project_))});
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Item("sq"), "[[] [fd 10 rt 90]]");
  EXPECT_FALSE(Listed("1sq ")) << "buried items are not listed";
}

TEST_F(MemoryLoadPartsTest, ACancelledDialogChangesNothing) {
  LoadParts({Keys(Qt::Key_Escape)});
  LoadParts({Click(kOptionsButton), Click(2), Click(2)});
  EXPECT_EQ(Item("sq"), "");
  EXPECT_EQ(Item("side"), "");
  EXPECT_EQ(Item("other"), "2");
  EXPECT_FALSE(CurrentProject.WorkspaceChanged);
  EXPECT_FALSE(Listed("1sq "));
}

TEST_F(MemoryLoadPartsTest, AHostileFileChangesNothingAndIsReported) {
  // The project cut short in the middle of its sections, and a file that is no project.
  std::ifstream in(project_, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 40u);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"cut.lgp", bytes.substr(0, bytes.size() - 9)},
      {"text.lgp", "to sq\nfd 10\nend\n"},
  };
  for (const auto& [file, content] : files) {
    std::ofstream(scratch / file, std::ios::binary) << content;
    std::string reported;
    LoadParts({TypeAndEnter(kFileNameField, QString::fromStdString(scratch / file)), [&](LogoDialog& d) {
                 reported = ToUtf8(d.View()->ControlText(kErrorText));
                 d.EndDialog(kIdCancel);
               }});
    EXPECT_NE(reported.find(file), std::string::npos) << file << ": " << reported;
    EXPECT_EQ(ErrorState.ErrorCode, 0) << file << ": the error was reported and cleared";
    EXPECT_EQ(Item("sq"), "") << file;
    EXPECT_EQ(Item("side"), "") << file;
    EXPECT_EQ(Item("other"), "2") << file;
    EXPECT_FALSE(Listed("1sq ")) << file;
  }
}

}  // namespace
}  // namespace tav::testing
