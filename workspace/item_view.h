#pragma once
// ItemViewWindow: a small captioned child window in the memory window's pane that shows
// one workspace item as the interpreter prints it (workspace/item_printing.h): a
// procedure's text, a variable's value or a property list; a variable that holds an image
// shows its phases side by side. The view sizes itself to what it shows and never
// scrolls. For the procedure the debugger stands in, the debugger's lines get a magenta
// bar (frame/debug_marker.h).
//
// The view is the anchor of the item editor: a double click opens the editor
// (OpenItemEditor), the view hides while the editor is open and is laid out again when
// it closes. A Shift+right-button drag of a variable's view to the graphics window makes a
// turtle box that shows the variable.
//
// The view finds its item by name each time it prints, so an item that changed or went
// shows what the workspace holds now.

#include <QRect>
#include <cstdint>

#include "core/heap/value.h"
#include "frame/logo_window.h"
#include "platform/byte_string.h"
#include "workspace/item_editor_anchor.h"
#include "workspace/item_printing.h"
#include "workspace/item_view_pane.h"

class QCursor;

namespace tav {

namespace platform {
class CaptionFrame;
}
class ItemEditWindow;
class ItemViewCanvas;

class ItemViewWindow : public LogoWindow, public ItemEditorAnchor {
 public:
  // A hidden view of the item of the entry text (kind + name + blank) in the pane at
  // (x, y); `kind` is '1' (procedures, the start procedure too), '2' or '3'. Null when it
  // cannot be made.
  static ItemViewWindow* CreateItemViewWindow(ItemViewPane* pane, const ByteString& entryText, uint8_t kind, int x,
                                              int y, uint32_t id);
  ~ItemViewWindow() override;

  // The reference the name record keeps of it.
  uint32_t Id() const { return id_; }
  const ByteString& EntryText() const override { return entryText_; }
  // The caption: the item's name.
  ByteString ItemName() const;
  uint8_t Kind() const override { return kind_; }
  // The item's name record, or null when the name is gone.
  Value Record() const;

  // Measures what it prints, takes that size and shows itself (SetupItemViewWindow).
  void Setup();
  // Hidden, then set up again: the item changed (RefreshItemView).
  void Refresh() override;
  void RepaintItemView();
  // The debugger's form: to the top, entry selected, printed again, the pane scrolled.
  void BringItemViewToTop();
  void BringToTop() override;
  void SetCaptionActive(bool active);
  bool CaptionActive() const;

  bool Picture() const { return picture_; }
  bool Editing() const { return editing_; }
  ItemEditWindow* Editor() const { return editor_; }
  // The editor forgets the view, or the view the editor, as either goes.
  void EditorGone() override;
  void ClearEditor() override { editor_ = nullptr; }
  bool PrintedIntoEditor() const { return printedIntoEditor_; }

  // Opens the item editor; on refusal the error code is set and false answered.
  bool OpenItemEditor();
  // The width and height of the window (its frame included).
  QRect Geometry() const;

  void CloseWindow() override;

  // The program's paint code for the client area.
  void Paint(const QRect& area);

 protected:
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  ItemViewWindow(ItemViewPane* pane, const ByteString& entryText, uint8_t kind, uint32_t id);
  void ButtonDown(bool control);
  void StartDrag(bool shift);
  void EndDrag(int screenX, int screenY);
  void OpenEditorAtPhase(int x);
  int DebugMarkerLine() const;

  ItemViewPane* pane_;
  platform::CaptionFrame* frame_ = nullptr;
  ItemViewCanvas* canvas_ = nullptr;
  ByteString entryText_;
  uint8_t kind_;
  uint32_t id_;
  int minimumWidth_ = 0;
  int widest_ = 0, last_ = 0;
  bool lineTooLong_ = false;
  bool picture_ = false;
  bool holdsImage_ = false;
  bool editing_ = false;
  bool printedIntoEditor_ = false;
  bool drawingEnabled_ = true;
  bool dragging_ = false;
  ByteString dragName_;
  ItemEditWindow* editor_ = nullptr;
};

}  // namespace tav
