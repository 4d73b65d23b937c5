// The memory window's copy and paste of items through the clipboard, in the program's
// main window with its console (which puts the Logo text on the clipboard) and the
// project files installed: the selected items go out as Logo text and as a project, and
// a paste reads the project back into the workspace beside what is there.

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/services/desk_window_services.h"
#include "core/services/editor_services.h"
#include "core/services/project_file_services.h"
#include "core/services/project_info_service.h"
#include "frame/console_services.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "platform/program_folders.h"
#include "platform/window_messages.h"
#include "tests/core/heap_fixture.h"
#include "tests/workspace/workspace_windows_fixture.h"
#include "workspace/memory_list.h"
#include "workspace/memory_window.h"
#include "workspace/project_files.h"
#include "workspace/workspace_unit.h"

namespace tav::testing {
namespace {

class MemoryClipboardTest : public WorkspaceWindowsTest {
 protected:
  void SetUp() override {
    WorkspaceWindowsTest::SetUp();
    InstallFrameConsole(main_);
    // The clipboard's project goes through a temporary file of the runtime folder.
    ASSERT_TRUE(EstablishRuntimeFolder());
  }
  void TearDown() override {
    RemoveFrameConsole();
    WorkspaceWindowsTest::TearDown();
  }
  static std::string Described(const char* name, int field) {
    Value record = LookupName(NameStore.NameTree, ByteString::Ascii(name));
    Value value = record ? GetRef(record, field) : Value();
    return value ? DescribeValue(value) : std::string("none");
  }
};

TEST_F(MemoryClipboardTest, CopiedItemsComeBackFromTheClipboardAsAProject) {
  LogoMemoryWindow* memory = TheLogoMemoryWindow();
  ASSERT_NE(memory, nullptr);
  Ok("[define \"sq [[] [fd 10 rt 90]] make \"side 42 pprop \"pen \"width 3 make \"other 1]");
  RefreshMemoryWindow();
  memory->List().SelectMemoryEntry(ByteString::Ascii("1sq "), true);
  memory->List().SelectMemoryEntry(ByteString::Ascii("2side "), false);
  memory->List().SelectMemoryEntry(ByteString::Ascii("3pen "), false);
  ASSERT_EQ(memory->SelectedEntryCount(), 3);
  platform::SendMessage(memory, platform::kWmCommand, kCmdCopy);
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_NE(QApplication::clipboard()->text().toStdString().find("make \"side 42"), std::string::npos);
  Ok("[erall make \"other 2]");
  RefreshMemoryWindow();
  platform::SendMessage(memory, platform::kWmCommand, kCmdPaste);
  Pump();
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Described("sq", name_record::kProcedure), "[[] [fd 10 rt 90]]");
  EXPECT_EQ(Described("side", name_record::kValue), "42");
  EXPECT_EQ(Described("pen", name_record::kProperties), "[width 3]");
  // What was in the workspace stays.
  EXPECT_EQ(Described("other", name_record::kValue), "2");
}

}  // namespace
}  // namespace tav::testing
