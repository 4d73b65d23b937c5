#pragma once
// LogoTextWindow: the colour character terminal in which the user types and the
// interpreter prints; a child of the main window with a sizing frame, made once.
//
// It keeps a grid of Columns x Rows cells (screen size / cell size at creation) in a ring
// of rows, a cursor, and a view origin (the first visible column and row). It turns keys
// and mouse events into codes in a queue of 64 entries (key_queue.h), from which the line
// editor and the console services read, and it turns F12 and Ctrl+Break into a stop
// request while a program runs.
//
// Invariants after every operation: 0 <= CursorX < Columns, 0 <= CursorY < Rows;
// 0 <= OriginX <= MaxOriginX, 0 <= OriginY <= MaxOriginY; 0 <= KeyCount <= 64.
//
// Keys, mouse and focus arrive from its widget's Qt handlers and only queue codes or set
// flags; output, reading, clearing, scrolling and painting run in the interpreter's
// context. Output draws the changed run of the cursor row at once, with the current
// colours; a repaint draws the cells from their stored attributes.
//
// Queue codes: a character is its code (+256 with Shift). Extended keys are 0 and:
//   Page Up 73, Page Down 81, End 79, Home 71, Left 75 (Ctrl 115), Up 72 (Ctrl 117),
//   Right 77 (Ctrl 116), Down 80 (Ctrl 118), Insert 82 (Shift or Ctrl+Shift 76, Ctrl 131),
//   Delete 83 (Shift 130), F1 59 (Ctrl 30), F2-F9 and F11 60-67 and 69, F12 70 (only with
//   option fkeys 12); +256 with Shift. With option fkeys 1, F1-F11 alone queue nothing.
// Mouse events are 0, a code and row * 256 + column (from 1; the column rounded to the
// nearest boundary between characters): left button 129 (Shift 385, Ctrl 133,
// Ctrl+Shift 389), double click 132, drag to another cell 385, or 134 after a double
// click. The right button is the main window's command 504.

#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>

#include "frame/key_queue.h"
#include "frame/logo_window.h"
#include "frame/text_cells.h"
#include "frame/text_window_input.h"
#include "platform/byte_string.h"
#include "platform/key_translation.h"
#include "platform/raster/raster_rect.h"

namespace tav {

class DeviceContext;

namespace platform {
class ChildFrame;
}
class TextWindowView;

// The typing message: its text is taken as typed characters.
inline constexpr uint32_t kTypingMessage = 0x0400 + 101;

struct WindowLimits {
  int minTrackWidth = 0, minTrackHeight = 0;
  int maxTrackWidth = 0, maxTrackHeight = 0;
  int maxPositionX = 0, maxPositionY = 0;
};

// What the text window needs of the window that holds it (the main window): the size
// of the client area it is placed in, the speed bar's height, whether the text layout is
// in force, and where its commands and size changes go.
class TextWindowHost {
 public:
  virtual ~TextWindowHost() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual int SpeedBarSpace() const = 0;
  virtual bool InTextLayout() const = 0;
  virtual void TextWindowResized() = 0;
  virtual void PostCommand(uint16_t command) = 0;
};

class LogoTextWindow : public LogoWindow, public TextWindowInput {
 public:
  // For the test runner: every byte written to a text window, and lines typed for the
  // user whenever a key is awaited and none is queued (false: no more lines; the
  // program then halts with code 0).
  using WriteObserver = std::function<void(const uint8_t* text, size_t n)>;
  using LineTyper = std::function<bool(ByteString* line)>;
  static void SetWriteObserver(WriteObserver observer);
  static void SetLineTyper(LineTyper typer);

  // Created not visible, off the screen, `commandLines` lines high, in the client area
  // of `host`.
  LogoTextWindow(LogoWindow* parent, TextWindowHost* host, const ByteString& title, int commandLines);
  // The window that holds this one goes: nothing is asked of it any more.
  void SetHost(TextWindowHost* host) { host_ = host; }
  ~LogoTextWindow() override;

  QWidget* ClientWidget() const override;
  TextWindowView* View() const { return view_; }
  void SetupWindow();

  // Output of `n` bytes of the code page: characters from 32 on, 13 carriage return,
  // 10 line feed (keeps the column), 8 back one and blank, 7 a beep (option sound).
  void Write(const uint8_t* text, size_t n);
  void Write(const ByteString& text) { Write(text.data(), text.size()); }
  // Blanks `count` cells from column `x` of row `y` on (from 1), row after row, in the
  // current colours; cells above the first row are passed over. The cursor stays, and
  // nothing is written: the write observer sees none of it.
  void EraseCells(int x, int y, int count);

  // The oldest queue entry, waiting for one (the caret shows meanwhile); 13 when a stop or
  // an error ended the wait; 255 while not ready. `afterMessages` runs each time the
  // waiting messages have been let through (the line editor shows its line again there
  // after output that came meanwhile).
  uint16_t ReadKey(const std::function<void()>& afterMessages = {});
  // Lets waiting messages through; whether an entry is queued.
  bool KeyPressed();

  // What the window receives as keys, also from other windows.
  void Char(uint8_t c, bool shift) override;
  void Char(uint8_t c) override;  // Shift as the key-down table has it
  void KeyDown(const platform::KeyStroke& key) override;
  // The typing message: each character as typed, waiting messages let through first.
  void Typing(const ByteString& text);

  void Clear();
  void GotoXY(int x, int y);  // from 1, clamped to the grid
  int WhereX() const { return cursorX_ + 1; }
  int WhereY() const { return cursorY_ + 1; }
  void SetTextAttribute(uint8_t attribute);
  uint8_t GetTextAttribute() const { return textAttribute_; }
  void HighlightOn();
  void HighlightOff();
  void SetTextWindowLines(int lines);
  int GetTextWindowLines() const;
  // Sets the stop request while a program runs and no error is pending.
  void RequestStop();
  QRect GetExtent() const;
  // Printing: the cells that meet the band (in the extent's pixels) drawn into the
  // device context, in the fixed font at the context's scale.
  void PaintTo(DeviceContext& dc, const RasterRect& band) const;
  void HideCaret();
  // At the cursor, until the next HideCaret.
  void ShowCaret();

  int Columns() const { return cells_.Columns(); }
  int Rows() const { return cells_.Rows(); }
  int CharWidth() const { return charWidth_; }
  int LineHeight() const { return lineHeight_; }
  const TextCells& Cells() const { return cells_; }
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  int VisibleColumns() const { return visibleColumns_; }
  int VisibleRows() const { return visibleRows_; }
  int KeyCount() const { return keys_.Count(); }
  bool WaitingForKey() const { return waitingForKey_; }
  bool CaretShown() const { return caretShown_; }
  // How often the grid has scrolled up; the line editor follows its line with it.
  int ScrollCount() const { return scrollCount_; }
  bool FollowCursor() const { return followCursor_; }
  void SetFollowCursor(bool follow) { followCursor_ = follow; }

  // Placement by the main window's layouts (outer rectangle, parent client coordinates).
  WindowLimits Limits() const;
  void MoveWindow(const QRect& outer);
  QRect WindowRect() const;
  // The rectangle the window has when not maximized.
  QRect NormalRect() const { return maximized_ ? normalRect_ : WindowRect(); }
  void ShowNormal();
  void ShowMaximized();
  void Hide();
  bool IsMaximized() const { return maximized_; }

  // From the widget's handlers.
  void MouseDown(QPoint p, bool shift, bool control) override;
  void MouseDoubleClick(QPoint p, bool shift, bool control) override;
  void MouseMove(QPoint p, bool leftHeld) override;
  void MouseUp() override;
  void RightButtonDown() override;
  void SetFocus() override;
  void KillFocus() override;
  void ShowWindow(bool shown) override;
  // Posts the size message, handled in the interpreter's context.
  void ViewResized(int width, int height) override;

  // The program's paint code for a client area.
  void PaintCells(const QRect& area) override;

 protected:
  void OnMessage(const platform::Message& message) override;

 private:
  TextWindowHost* host_ = nullptr;
  bool QueueEntries(std::initializer_list<uint16_t> entries);
  void QueueMouse(uint16_t code, QPoint p);
  QPoint CellOf(QPoint p) const;
  void LineFeed();
  void DrawRun(int start, int end);
  void Track();
  void ScrollTo(int x, int y);
  void Size(int width, int height);
  void Scroll(bool vertical, int code, int position);
  void Sizing(const QRect& proposed, int edges);
  uint32_t DisplayColour(int index) const;

  platform::ChildFrame* frame_ = nullptr;
  TextWindowView* view_ = nullptr;
  TextCells cells_;
  KeyQueue keys_;
  bool ready_ = false;
  bool caretShown_ = false;
  bool hasFocus_ = false;
  bool skipNextSizeNotice_ = true;
  bool followCursor_ = true;
  bool waitingForKey_ = false;
  bool highlightActive_ = false;
  bool wordDrag_ = false;
  bool maximized_ = false;
  int screenWidth_ = 0, screenHeight_ = 0;
  int charWidth_ = 0, lineHeight_ = 0;
  int commandLines_ = 0;
  int cursorX_ = 0, cursorY_ = 0;
  int originX_ = 0, originY_ = 0;
  int visibleColumns_ = 0, visibleRows_ = 0;
  int maxOriginX_ = 0, maxOriginY_ = 0;
  int lastMouseColumn_ = 0x7FFF, lastMouseRow_ = 0x7FFF;
  int scrollCount_ = 0;
  QSize lastClientSize_{-1, -1};
  QRect normalRect_;
  uint8_t textAttribute_ = 0xF0;
  uint32_t textColour_ = 0;   // 0x00RRGGBB
  uint32_t backColour_ = 0;
  uint32_t savedTextColour_ = 0, savedBackColour_ = 0;
};

// The text window of the main window, or null.
LogoTextWindow* TheTextWindow();
void SetTheTextWindow(LogoTextWindow* window);

}  // namespace tav
