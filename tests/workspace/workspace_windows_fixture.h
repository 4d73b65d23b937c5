#pragma once
// The workspace's windows (the memory window, the editors) and the project files
// installed into the program's main window of the frame's fixture, as the program
// installs them; taken out again after each test.

#include "core/services/desk_window_services.h"
#include "core/services/editor_services.h"
#include "core/services/project_file_services.h"
#include "core/services/project_info_service.h"
#include "frame/memory_window_link.h"
#include "tests/frame/interpreter_frame_fixture.h"
#include "workspace/project_files.h"
#include "workspace/workspace_unit.h"

namespace tav::testing {

class WorkspaceWindowsTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InstallWorkspaceWindows();
    InstallProjectFiles();
    InterpreterFrameTest::SetUp();
  }
  void TearDown() override {
    InterpreterFrameTest::TearDown();
    InstallMemoryWindowMaker(nullptr);
    InstallEditorServices(nullptr);
    InstallFileEditorService(nullptr);
    InstallProjectFileService(nullptr);
    InstallProjectInfoReader(nullptr);
  }
};

}  // namespace tav::testing
