#pragma once
// LogoContWindow: the right-hand part of the memory window, a child window that holds
// the item views as child windows and is the parent object of the item editors (which
// are top-level windows). It places new item views, brings the view of a selected entry
// into sight, and scrolls over the area its visible views cover.
//
// Coordinates: a view's position is its client position in the pane; its content
// position adds the scroll position. The scroll ranges always include the current
// position, so recomputing them never makes the views jump; with no visible view both
// bars are hidden and the scroll position is (0, 0).
//
// The pane passes the environment's modal lock on to the editors it owns: each visible,
// enabled top-level child other than the one the lock is for is disabled into the lock's
// list.

#include <QWidget>
#include <cstdint>

#include "frame/logo_window.h"
#include "platform/byte_string.h"
#include "workspace/item_view_pane.h"

class QScrollBar;

namespace tav {

class ItemViewWindow;
class MemoryWindowHost;

inline constexpr uint8_t kListModeBelow = 0;
inline constexpr uint8_t kListModeTop = 1;

class LogoContWindow : public LogoWindow, public ItemViewPane {
 public:
  // Null when it cannot be made.
  static LogoContWindow* CreateMemoryPane(MemoryWindowHost* memory, QWidget* parentWidget);

  // The widget the item views are children of.
  QWidget* ClientWidget() const override { return client_; }

  // A new item view for the entry text (kind + name + blank) and the kind '1', '2' or
  // '3', placed by the list mode; null when it cannot be made.
  ItemViewWindow* CreateItemView(const ByteString& entryText, uint8_t kind, uint8_t listMode);
  // Brings the window of the entry (its editor when one is open) to the top and scrolls
  // its top-left corner into the client's top left as far as the ranges allow.
  void ShowPaneWindow(const ByteString& entryText);
  // Closes every window of the pane, editors first asked.
  void ClosePaneWindows();
  void RepaintPictureViews(bool updateNow);
  // ItemViewPane.
  LogoWindow* PaneWindow() override { return this; }
  void UpdatePaneScrollBars() override;
  void ScrollPaneTo(int x, int y);

  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // Places the pane in the memory window's client.
  void MovePane(int x, int y, int width, int height);

  void ModalLock(LogoWindow* keep, ModalLockList& list) override;

 protected:
  void OnMessage(const platform::Message& message) override;

 private:
  LogoContWindow(MemoryWindowHost* memory, QWidget* parentWidget);
  void Scroll(bool vertical, int code, int position);
  void LayOutBars();

  MemoryWindowHost* memory_;
  QWidget* client_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  int scrollX_ = 0, scrollY_ = 0;
  int clientWidth_ = 0, clientHeight_ = 0;
  int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  int boxLeft_ = 0, boxTop_ = 0, boxRight_ = 0, boxBottom_ = 0;
  int cellWidth_ = 8, cellHeight_ = 15;
  bool settingBars_ = false;
};

}  // namespace tav
