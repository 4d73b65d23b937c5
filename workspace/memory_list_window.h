#pragma once
// MemoryListWindow: the list control of the memory window (control 1000), an owner-drawn,
// sorted list with extended selection over the MemoryList model. Each row shows the icon
// of its entry's kind and state at the left and the name beside it; a selected row is
// highlighted from the name on, the caret row is framed in the checker pattern while the
// list has the focus, and the name of a buried item is grey while buried names are shown.
//
// Its frame has a sizing border of which only the right edge moves: the memory window
// keeps the list as high as its client. The list tells the memory window of every change
// of its selection, of a double click and of Enter; Ctrl and the first letter of the
// words for procedure, variable and property list ask for a new item; a letter selects
// the next entry whose name begins with it. A Shift+right-button drag of a variable to
// the graphics window makes a turtle box that shows it.

#include <QWidget>
#include <cstdint>
#include <memory>

#include "frame/logo_window.h"
#include "workspace/memory_list.h"

class QScrollBar;

namespace tav {

class MemoryWindowHost;
class MemoryListCanvas;
namespace platform {
class ChildFrame;
}

// The rows' height, in pixels: one cell of the fixed font and a pixel between rows.
inline constexpr int kMemoryItemHeight = 16;
// Where the name begins, right of the icon column.
inline constexpr int kMemoryIconColumn = 36;
inline constexpr int kMemoryNameLeft = 40;
// The characters of a name the list shows at its first width.
inline constexpr int kMemoryNameCells = 16;

class MemoryListWindow : public LogoWindow {
 public:
  static MemoryListWindow* CreateMemoryList(MemoryWindowHost* memory, QWidget* parentWidget, MemoryListHooks hooks);
  ~MemoryListWindow() override;

  MemoryList& Model() { return model_; }
  platform::ChildFrame* Frame() const { return frame_; }
  MemoryListCanvas* Canvas() const { return canvas_; }
  QWidget* FocusWidget() const;
  // Places the list in the memory window's client (its frame partly outside it).
  void MoveList(int x, int y, int width, int height);
  int ListWidth() const;
  // The width of the part that shows icons and names (the list less its scroll bar).
  int CanvasWidth() const;
  void SetFocus();
  bool HasFocus() const { return hasFocus_; }
  // Repaints the rows (and the scroll bar) to show the model.
  void Repaint();
  void RepaintNow();
  // The program's paint code for the rows.
  void Paint(const QRect& area);
  // The three letters of the new-item keys.
  uint8_t NewProcedureLetter() const { return letters_[0]; }

 protected:
  void OnMessage(const platform::Message& message) override;

 private:
  MemoryListWindow(MemoryWindowHost* memory, QWidget* parentWidget, MemoryListHooks hooks);
  int RowAt(int y) const;
  void Click(int y, bool shift, bool control);
  void KeyDown(uint8_t key, bool shift, bool control);
  void Char(uint8_t c);
  void RightButtonDown(int x, int y, bool shift);
  void RightButtonUp(int screenX, int screenY);
  void Sized();
  void Sizing(const QRect& proposed);
  void Scroll(int code, int position);
  void UpdateScrollBar();
  void MoveCaret(int index, bool shift, bool control);
  // The caret to row `index` and the selection with it: with Shift the rows from the
  // anchor, with Control the row toggled (`toggle`, a click) or only the caret moved (a
  // key), otherwise that row alone; then the row shown and the memory window told.
  void SelectAt(int index, bool shift, bool control, bool toggle);

  MemoryWindowHost* memory_;
  MemoryList model_;
  platform::ChildFrame* frame_ = nullptr;
  QWidget* inner_ = nullptr;
  MemoryListCanvas* canvas_ = nullptr;
  QScrollBar* bar_ = nullptr;
  uint8_t letters_[3] = {0, 0, 0};
  bool hasFocus_ = false;
  bool dragging_ = false;
  bool leftHeld_ = false;
  ByteString dragName_;
  bool repaintPosted_ = false;
};

}  // namespace tav
