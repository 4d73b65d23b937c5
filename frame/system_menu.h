#pragma once
// System menus: the commands a window offers in its system menu, and the two builders
// every window and dialog of the program uses. The window manager draws the caption, so
// the menu is a popup of ours, opened from the keyboard (Alt+Space or Shift+F10); the
// chosen item reaches the window as a system command through the message queue.

#include <QPoint>
#include <vector>

#include "platform/byte_string.h"

class QWidget;

namespace tav {

namespace platform {
class MessageTarget;
}

struct SystemMenuItem {
  int command = 0;  // a system command; 0 for a separator
  ByteString text;  // "&" marks the access key, a tab leads in the key shown at the right
  bool checkable = false;
  bool checked = false;
};

class SystemMenu {
 public:
  void Clear() { items_.clear(); }
  // The item's text is numbered text `textNumber`.
  void Append(int command, uint16_t textNumber);
  void AppendSeparator() { items_.push_back(SystemMenuItem{}); }
  // Removes the item of the command (a fixed window has no Move).
  void Remove(int command);
  // An item that shows a check mark while its option is on.
  void AppendCheckItem(int command, uint16_t textNumber, bool checked);
  void Check(int command, bool checked);
  bool IsChecked(int command) const;
  const std::vector<SystemMenuItem>& Items() const { return items_; }
  bool Has(int command) const;

 private:
  std::vector<SystemMenuItem> items_;
};

// Restore, Move, Size, Minimize, Maximize, a separator, Close, a separator, Switch To: the
// main window, the memory window, the editors and the lesson window.
void BuildFrameSysMenu(SystemMenu& menu);
// Move and Close only: every dialog and the tool windows.
void BuildDialogSysMenu(SystemMenu& menu);

// Opens the menu at `where` (screen coordinates) over `owner`; a chosen item is posted to
// `target` as kWmSysCommand. An empty menu opens nothing.
void PopupSystemMenu(const SystemMenu& menu, QWidget* owner, QPoint where, platform::MessageTarget* target);

}  // namespace tav
