#pragma once
// LogoProcWindow: the program's own multi-line text editor, a frame window that every
// editor of the program is built on (the item editor, the file editor, the box editor).
// It shows its text in the fixed font, one 8 x 15 cell per character, with horizontal
// and vertical scrolling, a selection, automatic indentation, the colouring of primitive
// names, one-step undo and redo, mouse selection, drag-and-drop of the selection, the
// clipboard, find and replace, and the commands that open choosers for the word at the
// caret. It is never shown on its own.
//
// Invariants (the model's, editor_model.h, hold between messages):
//   - every Part of the editor runs in the interpreter's context: the widgets only post
//     messages, which this object handles (keys, characters, mouse, focus, size, scroll
//     bars, commands, the typing message);
//   - the caret's line lives outside the text (the current-line field); every text
//     operation below that reads or changes the text as a whole stores it first, so what
//     they answer is always the text the user sees;
//   - positions handed in and out are text positions counted from 1, except where a name
//     says "range" (GetSelectionRange, GetTextRange, GetLineStart count from 0, so
//     GetTextRange(0, GetTextEnd()) is the whole text without a final line break);
//   - a failed change reports the editor error through ReportEditorError (46: the text
//     has no room, 47: no undo copy) and leaves the text as it was;
//   - lines may be as long as the text allows; the text holds at most 65,022 bytes.
//
// For the windows built on it:
//   - construct, check IsValid() (false when the text buffer could not be made: the
//     caller gets no window), set the settings (scroll bars, box kind), then SetupWindow;
//   - fill with ClearText, AppendText pieces and FinishText, then place the caret with
//     ResetCaret or SelectRange;
//   - override ReportEditorError, CharTyped, LeftButtonDown and OnCommand, calling this
//     class's handling for what they do not take; commands arrive through the window's
//     own accelerator table and menu (the editing entries' state comes from MenuState).

#include <QMainWindow>
#include <QPoint>
#include <memory>

#include "frame/accelerator_table.h"
#include "frame/logo_window.h"
#include "platform/byte_string.h"
#include "workspace/editor_commands.h"
#include "workspace/editor_model.h"
#include "workspace/find_replace.h"

class QScrollBar;

namespace tav {

class EditorView;
class MenuBarView;
class MenuModel;

class LogoProcWindow : public LogoFrameWindow {
 public:
  // A top-level window at (x, y), width x height, with the title as its caption, not yet
  // shown. `firstLineToShow` lines are skipped before ResetCaret places the caret.
  LogoProcWindow(LogoWindow* parent, const ByteString& title, int x, int y, int width, int height,
                 int firstLineToShow = 0);
  ~LogoProcWindow() override;

  bool IsValid() const { return model_.HasText(); }
  // Without scroll bars (the box editor) the margins are 1 pixel and the bars hidden.
  void SetHasScrollBars(bool hasScrollBars);
  void SetBoxKind(uint8_t kind) { model_.boxKind = kind; }
  // Used only without scroll bars.
  void SetMinimumTrackingSize(int width, int height);
  // Takes the character cell of the fixed font, puts the caret at the start and sizes the
  // text area; call once the window's widgets exist (after construction).
  void SetupWindow();
  void Show();

  QMainWindow* Frame() const { return frame_; }
  EditorView* View() const { return view_; }
  QScrollBar* HorizontalBar() const { return hbar_; }
  QScrollBar* VerticalBar() const { return vbar_; }
  EditorModel& Model() { return model_; }
  const EditorModel& Model() const { return model_; }
  SearchRecord& Search() { return search_; }

  // ---- Text operations ----
  bool ClearText();
  bool AppendText(const ByteString& text);
  bool FinishText(bool addBlankLine);
  void ResetCaret(bool skipToBody);
  void SelectRange(TextPos from, TextPos to);
  void GetSelectionPositions(TextPos& from, TextPos& to);
  void GetSelectionRange(TextPos& from, TextPos& to);
  ByteString GetTextRange(TextPos from, TextPos to);
  TextPos GetTextEnd();
  ByteString GetText() { return GetTextRange(0, GetTextEnd()); }
  int GetLineCount();
  TextPos GetLineStart(int line);
  int GetLineLength(int line);
  ByteString GetWordAtSelection(size_t maximum);
  // Help on the word at the selection (the editors' help command), a beep without one.
  void ShowHelpOnSelectedWord();
  bool InsertAtCaret(const ByteString& text);
  bool IsModified() const { return model_.modified; }
  void ClearModified() { model_.modified = false; }
  void RepaintNow();
  TextPos LinePosition(int line) const { return model_.LinePosition(line); }
  bool Highlighting() const { return model_.highlight; }
  bool AutoIndenting() const { return model_.autoIndent; }

  // The editing entries of the window's menu: Undo, Paste, Cut and Copy enabled, the two
  // toggles checked.
  EditMenuState MenuState() const { return EditMenuStateOf(model_); }
  // The same applied to the window's own menu when it opens: Undo, Paste, Cut and Copy
  // enabled or greyed, highlighting (409) and indentation (410) checked.
  void InitEditMenu(MenuModel& menu) const;
  // Activation makes the editor's accelerators the active ones: true when the message
  // was the activation message.
  bool AcceleratorMessage(const platform::Message& message, const AcceleratorTable& accelerators);
  // The messages of an editor with a menu bar of its own: activation as above, and the
  // menu-open message readies the Edit menu and opens the top menu (nothing while there
  // is no bar). True when the message was one of them.
  bool MenuBarMessage(const platform::Message& message, MenuModel& menu, MenuBarView* bar,
                      const AcceleratorTable& accelerators);

  // ---- What the windows built on the editor override ----
  // Shows the error over this window; ends a mouse capture.
  virtual void ReportEditorError(uint16_t error);
  // One typed character (a WM_CHAR repetition, or a character of the typing message).
  virtual void CharTyped(uint8_t c);
  // The left button went down at a client point.
  virtual void LeftButtonDown(QPoint point, bool shift, bool control);
  virtual void RightButtonDown();
  // A key-down (the virtual key and its modifiers).
  virtual void KeyDown(uint8_t virtualKey, bool shift, bool control);

  // The program's paint code for a client area (interpreter context).
  void Paint(const QRect& area);
  bool HasFocus() const { return hasFocus_; }
  bool Capturing() const { return capturing_; }

 protected:
  void OnCommand(int id) override;
  void OnTimer(int id) override;
  void OnMessage(const platform::Message& message) override;

 private:
  class Display;
  void Size(int width, int height);
  void UpdateScrollBars();
  void ShowCaret();
  void SetFocus();
  void KillFocus();
  void DoubleClick(QPoint point, bool shift, bool control);
  void CaptureLoop();
  void UpdateCursor(QPoint point);
  void Find(bool replace);

  std::unique_ptr<Display> display_;
  EditorModel model_;
  SearchRecord search_;
  QMainWindow* frame_ = nullptr;
  EditorView* view_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QWidget* corner_ = nullptr;
  int minimumTrackWidth_ = 0;
  int minimumTrackHeight_ = 0;
  bool hasFocus_ = false;
  bool capturing_ = false;
  bool buttonReleased_ = false;
  bool pointerMoved_ = false;
  QPoint lastPoint_;
  bool settingBars_ = false;
};

}  // namespace tav
