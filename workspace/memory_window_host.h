#pragma once
// The memory window as its parts see it (the memory list, the pane, the item views and
// editors, its commands): what they ask of the window that holds them, without its whole
// class (workspace/memory_window.h), whose unit makes theirs or runs them.
// LogoMemoryWindow is the one host.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

class QImage;
class QMainWindow;

namespace tav {

class ItemEditWindow;
class LogoWindow;
class ItemViewWindow;
class LogoContWindow;
class MemoryList;
class MenuModel;

class MemoryWindowHost {
 public:
  virtual ~MemoryWindowHost() = default;

  // The window itself, the parent and message target of its parts.
  virtual LogoWindow* Window() = 0;

  virtual LogoContWindow* Pane() const = 0;
  virtual QMainWindow* Frame() const = 0;
  virtual MenuModel& Menu() = 0;
  // The icon of an entry of the kind in the state.
  virtual const QImage& Icon(uint8_t kind, uint8_t state) const = 0;
  // Whether the window shows.
  virtual bool Showing() const = 0;
  virtual void ActivateMemoryOrMain() = 0;

  // ---- The active editor ----
  virtual ItemEditWindow* ActiveEditor() const = 0;
  virtual void SetActiveEditor(ItemEditWindow* editor) = 0;
  // True when there is none or it agreed to close.
  virtual bool CloseActiveEditorAsking() = 0;
  // The procedure line (or the image's phase) the next item editor starts at; 0 none.
  uint16_t lineForNextEditor = 0;

  // ---- Item views ----
  virtual uint32_t NewViewId() = 0;
  virtual void RegisterView(ItemViewWindow* view) = 0;
  virtual void ForgetView(ItemViewWindow* view) = 0;

  // ---- Entries ----
  // Selects the entry alone (or toggles it with `toggle`), then syncs the captions.
  virtual void SelectMemoryEntry(const ByteString& entryText, bool exclusive) = 0;
  // Brings the window of the entry (its editor when one is open) to the top of the pane
  // and scrolls the pane to it (workspace/container_pane.h, ShowPaneWindow).
  virtual void ShowPaneWindow(const ByteString& entryText) = 0;
  // Sets the entry's state and selects it alone; nothing once the main window agreed to
  // close.
  virtual void UpdateEntryState(uint8_t state, const ByteString& entryText) = 0;
  virtual void FocusList() = 0;
  // The list's notifications.
  virtual void SelectionChanged() = 0;
  virtual void DoubleClicked() = 0;

  // ---- For its commands (workspace/memory_commands.h) ----
  virtual MemoryList& List() = 0;
  // Opens the editor of the item of a name record (kind ' ', ':' or '"') at the line.
  virtual bool EditNamedItem(Value record, const ByteString& name, uint8_t kind, uint16_t line,
                             bool fromRunningProgram) = 0;
  // Lets messages through until no item editor is open.
  virtual void WaitWhileEditorOpen() = 0;
  // The menu's Show Buried item follows the option.
  virtual void CheckShowBuriedItem() = 0;
};

// The memory window while it exists, or null.
MemoryWindowHost* TheMemoryWindowHost();

}  // namespace tav
