/*
 * Connects the workspace's windows to the rest of the program by registering a maker function and
 * two tables of function pointers, through which other code opens editors.
 */
#include "workspace/workspace_unit.h"

#include "core/services/desk_window_services.h"
#include "core/services/editor_services.h"
#include "core/services/message_poll.h"
#include "frame/memory_window_link.h"
#include "platform/pump.h"
#include "workspace/box_editor.h"
#include "workspace/file_editor.h"
#include "workspace/item_editor.h"
#include "workspace/memory_window.h"

namespace tav {
namespace {

MemoryWindowFace* MakeMemoryWindow(LogoMainWindow* main, const ByteString& title) {
  return LogoMemoryWindow::CreateMemoryWindow(main, title);
}

// False also when there is no memory window to hold the editor.
bool EditNamed(Value record, const ByteString& name, uint8_t kind, uint16_t line, bool fromEdit) {
  LogoMemoryWindow* memory = TheLogoMemoryWindow();
  return memory != nullptr && memory->EditNamedItem(record, name, kind, line, fromEdit);
}

// Returns at once when no editor is active. The window is looked up again after each pump, since
// handling messages may have destroyed it.
void WaitForEditor() {
  LogoMemoryWindow* memory = TheLogoMemoryWindow();
  while (memory != nullptr && memory->ActiveEditor() != nullptr && !StopRequested()) {
    platform::pump(platform::PumpWait::kWait);
    memory = TheLogoMemoryWindow();
  }
}

// Installed by address, so these tables need static lifetime.
const EditorServices kEditors = {EditNamed, EditTurtleBox, WaitForEditor};
const FileEditorService kFileEditor = {OpenFileWindow, DefaultFileName};

}  // namespace

void InstallWorkspaceWindows() {
  InstallMemoryWindowMaker(MakeMemoryWindow);
  InstallEditorServices(&kEditors);
  InstallFileEditorService(&kFileEditor);
}

void InitItemWindowDefaults() { ItemEditWindow::InitItemWindowDefaults(); }

}  // namespace tav
