#pragma once
// LogoMemoryWindow: the workspace browser. A top-level frame window, owned by the main
// window, with the memory list on the left (workspace/memory_list_window.h) and the pane
// of item views and item editors on the right (workspace/container_pane.h). Its menu
// MEM_MENU31 and its accelerators act on the selected entries (workspace/memory_commands.h
// carries out the commands that change the workspace).
//
// There is one memory window for the whole run, made hidden with the main window. It is
// the interpreter's memory window (core/services/memory_window_services.h: the refresh of
// the list after every workspace change), the frame's (frame/memory_window_link.h), and
// the editors' (core/services/editor_services.h: `edit` and the top-level loop open item
// editors through EditNamedItem).
//
// Invariants:
//   - at most one item editor is active; while one is, the commands that would change the
//     workspace under it are greyed (SetActiveEditor);
//   - a name record's view field of a kind names the item view open on that item (the
//     view's id) or is 0; ids are never reused, so a stale id finds no view;
//   - an entry's state follows its windows: '1' none, '2' the view, '3' the editor.

#include <QImage>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/services/memory_window_services.h"
#include "frame/accelerator_table.h"
#include "frame/logo_window.h"
#include "frame/memory_window_link.h"
#include "frame/menu_model.h"
#include "frame/system_menu.h"
#include "workspace/memory_entry.h"
#include "workspace/memory_list.h"
#include "workspace/memory_window_host.h"

class QMainWindow;

namespace tav {

class ItemEditWindow;
class ItemViewWindow;
class LogoContWindow;
class LogoMainWindow;
class MemoryListWindow;
class MenuBarView;

class LogoMemoryWindow : public LogoFrameWindow,
                         public MemoryWindowServices,
                         public MemoryWindowFace,
                         public MemoryWindowHost {
 public:
  // Null when a part of it cannot be made.
  static LogoMemoryWindow* CreateMemoryWindow(LogoMainWindow* main, const ByteString& title);
  ~LogoMemoryWindow() override;

  MemoryList& List() override;
  MemoryListWindow* ListWindow() const { return list_; }

  // ---- MemoryWindowHost ----
  LogoContWindow* Pane() const override { return pane_; }
  QMainWindow* Frame() const override { return frame_; }
  MenuModel& Menu() override { return menu_; }
  const QImage& Icon(uint8_t kind, uint8_t state) const override;
  bool Showing() const override { return IsVisible(); }

  // ---- The active editor ----
  ItemEditWindow* ActiveEditor() const override { return activeEditor_; }
  void SetActiveEditor(ItemEditWindow* editor) override;
  bool CloseActiveEditorAsking() override;
  bool ExternalEditor() const { return externalEditor_; }
  void WaitWhileEditorOpen() override;
  uint8_t ListMode() const { return listMode_; }

  // ---- Item views ----
  uint32_t NewViewId() override { return nextViewId_++; }
  void RegisterView(ItemViewWindow* view) override;
  void ForgetView(ItemViewWindow* view) override;
  ItemViewWindow* ViewOfId(uint32_t id) const;
  // The view open on the record's item of the kind ('0' to '3'), or null.
  ItemViewWindow* ViewOf(Value record, uint8_t kind) const;

  // ---- Entries ----
  void SelectMemoryEntry(const ByteString& entryText, bool exclusive) override;
  void ShowPaneWindow(const ByteString& entryText) override;
  void UpdateEntryState(uint8_t state, const ByteString& entryText) override;
  void FocusList() override;
  void SelectionChanged() override;
  void DoubleClicked() override;
  // Opens the item view of the entry when it is closed, closes it when it is open (and
  // has no editor).
  void ToggleEntryView(const MemoryEntry& entry);
  // Opens the editor of the one selected entry; the error code tells a refusal.
  void OpenSelectedEditor();
  // The entry text (kind + name + blank) of the item of a name record.
  ByteString EntryTextOf(uint8_t kind, Value record) const;
  ByteString EntryTextOfName(uint8_t kind, const ByteString& name) const;

  // The interpreter's and the debugger's requests.
  bool EditNamedItem(Value record, const ByteString& name, uint8_t kind, uint16_t line, bool fromRunningProgram) override;
  void ActivateMemoryOrMain() override;

  // ---- MemoryWindowServices ----
  void BeginMemoryListUpdate() override;
  void PutEntry(MemoryEntryKind kind, Value record) override;
  void PruneMemoryWindow() override;
  void EndMemoryListUpdate() override;
  void RepaintMemoryList(bool erase) override;
  void ClearMemoryWindow() override;
  void CheckShowBuriedItem() override;
  void RefreshItemView(uint32_t view) override;
  void RefreshAllItemViews() override;

  // ---- MemoryWindowFace ----
  LogoWindow* Window() override { return this; }
  void PlaceMemoryWindow() override;
  int SelectedEntryCount() override;
  std::vector<EntryText> EntryTexts() override;
  bool HasActiveEditor() override { return activeEditor_ != nullptr; }
  bool ActiveEditorLinked() override;
  bool CloseActiveEditor() override { return CloseActiveEditorAsking(); }
  void OpenProcedureView(const ByteString& name) override;
  void BringProcedureViewToTop(const ByteString& name) override;
  void RepaintProcedureView(const ByteString& name) override;
  void RepaintPictureViews(bool now) override;
  bool EditValueInEditor(const ByteString& name, Value value) override;
  bool MoveFileWindow(LogoWindow* window, int x, int y) override;

  void ModalLock(LogoWindow* keep, ModalLockList& list) override;
  bool CanClose() override;
  // The window is the program's for the whole run: closing it hides it.
  void CloseWindow() override;

  // The main window's command, from this window's menu or keys.
  void MainCommand(int command);
  void InitMenu();

 protected:
  void OnCommand(int id) override;
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  // The commands on the selected entries and the list (erase, new, open, close, edit,
  // bury, print, where new windows go); false for any other, which OnCommand runs.
  bool EntryCommand(int id);
  LogoMemoryWindow(LogoMainWindow* main, const ByteString& title);
  bool MakeParts();
  // Places the window below the main window's speed bar, its client `clientHeight` high.
  void PlaceFrame(int clientHeight);
  void Size();
  void NextWindow();
  void SplitScreen();
  void CloseViews(uint8_t stateFilter, bool selectedOnly);

  LogoMainWindow* main_;
  QMainWindow* frame_ = nullptr;
  QWidget* client_ = nullptr;
  std::unique_ptr<MenuBarView> menuBar_;
  MenuModel menu_;
  AcceleratorTable accelerators_;
  SystemMenu systemMenu_;
  MemoryListWindow* list_ = nullptr;
  LogoContWindow* pane_ = nullptr;
  ItemEditWindow* activeEditor_ = nullptr;
  bool externalEditor_ = false;
  uint8_t listMode_ = 0;
  QImage icons_[4][3];
  std::unordered_map<uint32_t, ItemViewWindow*> views_;
  uint32_t nextViewId_ = 1;
};

// The memory window while it exists, or null.
LogoMemoryWindow* TheLogoMemoryWindow();

}  // namespace tav
