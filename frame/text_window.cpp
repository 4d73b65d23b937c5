/*
 * Runs the program's text window: a grid of character cells, a movable view onto it, and a queue
 * of keys and mouse actions. Output goes through Write into the cells and is drawn at once into
 * the view's backing image; PaintCells draws from the cells whatever must be shown again. Input
 * handlers turn keys and the mouse into 16-bit queue entries, and ReadKey hands them out, running
 * the message loop while the queue is empty. The cursor and the view's origin are shared by both
 * sides. The caret shows only while ReadKey waits and the window has the focus.
 */
#include "frame/text_window.h"

#include "core/services/halt_request.h"

#include <algorithm>

#include "core/heap/error_state.h"
#include "core/services/message_poll.h"
#include "core/services/run_state.h"
#include "frame/basic_colors.h"
#include "frame/frame_options.h"
#include "frame/menu_commands.h"
#include "frame/text_window_view.h"
#include "platform/beep.h"
#include "platform/child_frame.h"
#include "platform/glyph_cells.h"
#include "platform/metrics.h"
#include "platform/pump.h"
#include "platform/raster/raster_device.h"
#include "platform/scroll_bar_messages.h"
#include "platform/system_fonts.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

using platform::metrics::kFrameHeight;
using platform::metrics::kFrameWidth;

// MouseUp stores this as the last cell, so that the next position compared with it counts as a new
// one.
constexpr int kNoCell = 0x7FFF;
LogoTextWindow* gTextWindow = nullptr;

// A stop request ends the wait as the error it becomes.
bool WaitEnds() { return TakeStopRequest(); }

// Keeps the caret and the waiting flag right when a wait is left by a halt.
class KeyWait {
 public:
  explicit KeyWait(bool& waiting) : waiting_(waiting) {}
  // Runs on a normal return as well. Were the flag left set, SetFocus would show a caret although
  // nobody reads a key.
  ~KeyWait() { waiting_ = false; }

 private:
  bool& waiting_;
};

}  // namespace

LogoTextWindow* TheTextWindow() { return gTextWindow; }
void SetTheTextWindow(LogoTextWindow* window) { gTextWindow = window; }

// The grid is sized from the screen, not from the window, so resizing the window never changes the
// cells; it only changes how many are seen. Attribute 0xF0 is text colour 0 on background 15.
LogoTextWindow::LogoTextWindow(LogoWindow* parent, TextWindowHost* host, const ByteString& title,
                               int commandLines)
    : LogoWindow(parent),
      cells_(std::max(1, platform::metrics::ScreenWidth() / platform::kFixedCellWidth),
             std::max(1, platform::metrics::ScreenHeight() / platform::kFixedCellHeight), 0xF0),
      screenWidth_(platform::metrics::ScreenWidth()),
      screenHeight_(platform::metrics::ScreenHeight()),
      charWidth_(platform::kFixedCellWidth),
      lineHeight_(platform::kFixedCellHeight),
      commandLines_(std::max(0, commandLines)) {
  host_ = host;
  QWidget* parentWidget = parent != nullptr ? parent->ClientWidget() : nullptr;
  frame_ = new platform::ChildFrame(parentWidget, this, kFrameWidth, kFrameHeight);
  frame_->setObjectName(QStringLiteral("LogoTextWindow"));
  frame_->setAccessibleName(QString::fromLatin1(title.bytes().c_str()));
  view_ = new TextWindowView(this, frame_);
  frame_->SetClient(view_);
  frame_->hide();
  SetWidget(frame_);
  SetTextAttribute(0xF0);
  // Set only now that the frame and view exist; Write, EraseCells, ReadKey, KeyPressed and Clear
  // do nothing useful before it.
  ready_ = true;
  // Starts just right of the screen's edge, high enough for commandLines_ rows and both borders.
  // The call also runs Size, which works out the visible rows and columns.
  MoveWindow(QRect(screenWidth_ + 1, 0, 10, 2 * kFrameHeight + commandLines_ * lineHeight_));
}

LogoTextWindow::~LogoTextWindow() {
  // Output or reading asked for during the teardown is turned away by the ready_ tests.
  ready_ = false;
  if (gTextWindow == this) gTextWindow = nullptr;
}

QWidget* LogoTextWindow::ClientWidget() const { return view_; }

void LogoTextWindow::SetupWindow() {
  SetTextAttribute(textAttribute_);
  QRect r = WindowRect();
  r.setHeight(2 * kFrameHeight + commandLines_ * lineHeight_);
  MoveWindow(r);
}

uint32_t LogoTextWindow::DisplayColour(int index) const {
  // A direct-colour display shows every base colour exactly.
  return BasicColorRgb(index);
}

// ---- Output -------------------------------------------------------------------------

namespace {
// These belong to no window object, so one observer and one line typer serve whichever text window
// is in use.
LogoTextWindow::WriteObserver gWriteObserver;
LogoTextWindow::LineTyper gLineTyper;
ByteString gTypedAhead;  // the rest of a typed line the queue had no room for
}  // namespace

void LogoTextWindow::SetWriteObserver(WriteObserver observer) { gWriteObserver = std::move(observer); }
void LogoTextWindow::SetLineTyper(LineTyper typer) {
  gLineTyper = std::move(typer);
  // The rest of a line from the former typer must not reach a reader under the new one.
  gTypedAhead.clear();
}

// Characters go into the cells one by one but are drawn in runs: start and end mark the columns of
// the current row not drawn yet. For "ab" and a carriage return at column 0, the run 0 to 2 is
// drawn when the return is met. Codes below 32 other than 13, 10, 8 and 7 are dropped.
void LogoTextWindow::Write(const uint8_t* text, size_t n) {
  if (!ready_) return;
  if (gWriteObserver) gWriteObserver(text, n);
  int start = cursorX_;
  int end = cursorX_;
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = text[i];
    if (c >= 32) {
      cells_.Set(cursorX_, cursorY_, c, textAttribute_);
      ++cursorX_;
      end = std::max(end, cursorX_);
      // The line wraps as soon as its last cell is filled: in 80 columns a character at column 79
      // moves the cursor to column 0 of the next row. So cursorX_ stays a valid column for the
      // next Set.
      if (cursorX_ == Columns()) {
        DrawRun(start, end);
        start = end = 0;
        LineFeed();
        cursorX_ = 0;
      }
    } else if (c == 13) {
      DrawRun(start, end);
      cursorX_ = 0;
      start = end = 0;
    } else if (c == 10) {
      // The run is drawn before the line feed, because DrawRun takes its row from cursorY_. The
      // column stays as it is.
      DrawRun(start, end);
      start = end = 0;
      LineFeed();
    } else if (c == 8) {
      // A backspace blanks the cell it steps onto and stops at column 0 instead of going up a row.
      // Pulling start back makes the blank part of the run: from column 5 the run becomes 4 to 5.
      if (cursorX_ > 0) {
        --cursorX_;
        cells_.SetChar(cursorX_, cursorY_, ' ');
        start = std::min(start, cursorX_);
      }
    } else if (c == 7) {
      if (FrameOptions().sound) platform::SystemBeep();
    }
  }
  DrawRun(start, end);
  if (followCursor_) Track();
}

// Takes a position counted from 1 and blanks count cells, running on into the following rows. With
// 80 columns, x 79 and count 5, two cells go on the first row and three on the next. It ends at
// the last row without scrolling.
void LogoTextWindow::EraseCells(int x, int y, int count) {
  if (!ready_) return;
  const int savedY = cursorY_;
  int column = std::clamp(x - 1, 0, Columns() - 1);
  for (int row = y - 1; count > 0 && row < Rows(); ++row) {
    const int n = std::min(count, Columns() - column);
    if (row >= 0) {
      for (int i = column; i < column + n; ++i) cells_.Set(i, row, ' ', textAttribute_);
      // DrawRun draws on the cursor's row, so cursorY_ is borrowed for each row and put back at
      // the end.
      cursorY_ = row;
      DrawRun(column, column + n);
    }
    count -= n;
    column = 0;
  }
  cursorY_ = savedY;
}

// Below the last row the cursor stays there and the grid turns instead, its new row taking the
// current attribute.
void LogoTextWindow::LineFeed() {
  ++cursorY_;
  if (cursorY_ < Rows()) return;
  cursorY_ = Rows() - 1;
  cells_.TurnRing(textAttribute_);
  ++scrollCount_;
  if (!view_->isVisible()) return;
  // Only whole rows are moved. Every grid row goes up by one, so the shift is one line whatever
  // part of the grid is in view.
  QRect rows(0, 0, view_->width(), visibleRows_ * lineHeight_);
  view_->ScrollBacking(0, -lineHeight_, rows);
  view_->UpdateNow();
}

// Draws columns start up to, but not including, end with the current colours, not those stored in
// the cells, which is how a highlight becomes visible. A hidden view needs nothing, as the cells
// already hold the text.
void LogoTextWindow::DrawRun(int start, int end) {
  if (end <= start || !view_->isVisible()) return;
  const int s = view_->Scale();
  QRect area((start - originX_) * charWidth_, (cursorY_ - originY_) * lineHeight_, (end - start) * charWidth_,
             lineHeight_);
  // Positions are worked out in view pixels and multiplied by the scale for the backing image: x
  // 24 at scale 2 is drawn at 48.
  platform::DrawFixedCells(view_->Backing(), area.x() * s, area.y() * s, cells_.RowChars(start, cursorY_),
                           end - start, textColour_, backColour_, s);
  view_->MarkChanged(area);
  view_->ShowChanges();
}

// Scrolls just far enough to bring the cursor into view. With 25 visible rows, origin 0 and the
// cursor on row 30 the origin becomes 6, the cursor's row being the last one shown; with origin 10
// and the cursor on row 3 it becomes 3.
void LogoTextWindow::Track() {
  int x = std::max(cursorX_ - visibleColumns_ + 1, std::min(originX_, cursorX_));
  int y = std::max(cursorY_ - visibleRows_ + 1, std::min(originY_, cursorY_));
  ScrollTo(x, y);
}

void LogoTextWindow::ScrollTo(int x, int y) {
  x = std::clamp(x, 0, maxOriginX_);
  y = std::clamp(y, 0, maxOriginY_);
  if (x == originX_ && y == originY_) return;
  // The picture moves against the origin: going from row 0 to row 6 shifts it up by six lines.
  int dx = (originX_ - x) * charWidth_;
  int dy = (originY_ - y) * lineHeight_;
  // The origin must be new before UpdateNow, since PaintCells places the cells by it.
  originX_ = x;
  originY_ = y;
  if (!view_->isVisible()) return;
  view_->ScrollBacking(dx, dy, view_->rect());
  view_->UpdateNow();
}

void LogoTextWindow::PaintCells(const QRect& area) {
  QImage& image = view_->Backing();
  const int s = view_->Scale();
  // When the height is no whole number of lines, a strip is left over that no row may cover;
  // filling the area first gives it a background.
  if (view_->height() % lineHeight_ != 0) {
    platform::FillDeviceRect(image, QRect(area.x() * s, area.y() * s, area.width() * s, area.height() * s),
                             backColour_);
  }
  int top = area.y();
  int bottom = area.y() + area.height();
  int left = area.x();
  int right = area.x() + area.width();
  // The first row is rounded down and the last one up, so cells cut by the area are drawn whole.
  // With lines of 16 pixels, an area from 20 to 40 covers rows 1 and 2.
  int firstRow = std::max(0, top / lineHeight_ + originY_);
  int lastRow = std::min(Rows(), (bottom + lineHeight_ - 1) / lineHeight_ + originY_);
  int firstColumn = std::max(0, left / charWidth_ + originX_);
  int lastColumn = std::min(Columns(), (right + charWidth_ - 1) / charWidth_ + originX_);
  for (int row = firstRow; row < lastRow; ++row) {
    int column = firstColumn;
    while (column < lastColumn) {
      uint8_t attribute = cells_.Attribute(column, row);
      // Neighbouring cells with the same attribute are drawn in one call; a row's characters lie
      // side by side in the buffer, which makes this possible.
      int runEnd = column + 1;
      while (runEnd < lastColumn && cells_.Attribute(runEnd, row) == attribute) ++runEnd;
      platform::DrawFixedCells(image, (column - originX_) * charWidth_ * s, (row - originY_) * lineHeight_ * s,
                               cells_.RowChars(column, row), runEnd - column, DisplayColour(attribute & 15),
                               DisplayColour(attribute >> 4), s);
      column = runEnd;
    }
  }
}

// Draws the grid itself, not the view: the origin plays no part, and cell (0, 0) lies at the top
// left. The band limits the work to the cells it touches.
void LogoTextWindow::PaintTo(DeviceContext& dc, const RasterRect& band) const {
  if (charWidth_ <= 0 || lineHeight_ <= 0) return;
  constexpr int kFixedCharHeight = -13;
  const RasterFont previous = dc.SelectFont(RasterFont(platform::FixedFont(), kFixedCharHeight));
  // Glyphs are drawn without a background, since the loop fills it separately where it is not
  // white.
  const int mode = dc.SetBkMode(kTransparent);
  const ColorRef text = dc.TextColor();
  auto colour = [this](int index) {
    const uint32_t rgb = DisplayColour(index);
    return Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  };
  const int firstRow = std::max(0, band.top / lineHeight_);
  const int lastRow = std::min(Rows(), (band.bottom + lineHeight_ - 1) / lineHeight_);
  const int firstColumn = std::max(0, band.left / charWidth_);
  const int lastColumn = std::min(Columns(), (band.right + charWidth_ - 1) / charWidth_);
  for (int row = firstRow; row < lastRow; ++row) {
    for (int column = firstColumn; column < lastColumn; ++column) {
      const uint8_t attribute = cells_.Attribute(column, row);
      const int x = column * charWidth_, y = row * lineHeight_;
      // The paper is white: only other backgrounds are painted.
      const ColorRef back = colour(attribute >> 4);
      if (back != Rgb(255, 255, 255)) dc.FillRect({x, y, x + charWidth_, y + lineHeight_}, Brush::Solid(back));
      const uint8_t c = *cells_.RowChars(column, row);
      // Blanks and control codes need no glyph once their background is there.
      if (c <= ' ') continue;
      dc.SetTextColor(colour(attribute & 15));
      ByteString glyph;
      glyph.push_back(c);
      dc.TextOut(x, y, glyph);
    }
  }
  // The device context belongs to the caller, so its text colour, mode and font are put back.
  dc.SetTextColor(text);
  dc.SetBkMode(mode);
  dc.SelectFont(previous);
}

// ---- Keys and mouse -------------------------------------------------------------------

bool LogoTextWindow::QueueEntries(std::initializer_list<uint16_t> entries) {
  if (keys_.Add(entries)) return true;
  Beep();
  return false;
}

// Shift is kept in the entry as 256 on top of the character: 65 becomes 321.
void LogoTextWindow::Char(uint8_t c, bool shift) { QueueEntries({static_cast<uint16_t>(c + (shift ? 256 : 0))}); }

void LogoTextWindow::Char(uint8_t c) { Char(c, platform::IsKeyDown(platform::kVkShift)); }

// Turns a key into two entries, 0 and a code, so that a reader can tell it from a character; Shift
// adds 256 to the code. A code still 0 at the end means the key is ignored.
void LogoTextWindow::KeyDown(const platform::KeyStroke& key) {
  using namespace platform;
  if (key.alt) return;  // system keys belong to the menus
  const bool shift = key.shift;
  const bool control = key.control;
  const uint8_t functionKeys = FrameOptions().functionKeys;
  const uint8_t vk = key.virtualKey;
  int code = 0;
  switch (vk) {
    case kVkPrior: code = control ? 0 : kScanPageUp; break;
    case kVkNext: code = control ? 0 : kScanPageDown; break;
    case kVkEnd: code = control ? 0 : kScanEnd; break;
    case kVkHome: code = control ? 0 : kScanHome; break;
    case kVkLeft: code = control ? kScanCtrlLeft : kScanLeft; break;
    case kVkUp: code = control ? kScanCtrlUp : kScanUp; break;
    case kVkRight: code = control ? kScanCtrlRight : kScanRight; break;
    case kVkDown: code = control ? kScanCtrlDown : kScanDown; break;
    // With Shift and Control both down, Insert follows Shift, while Delete in the next case gives
    // nothing.
    case kVkInsert: code = shift ? kScanKeypad5 : (control ? kQueueCtrlInsert : kScanInsert); break;
    case kVkDelete: code = control ? 0 : (shift ? kQueueShiftDelete : kScanDelete); break;
    case kVkF1:
      if (control) {
        code = kScanAltA;
      } else if (!shift && functionKeys != 1) {
        code = kScanF1;
      }
      break;
    case kVkCancel:
      // A stop is asked for only while a program runs; the key itself is never queued.
      if (!shift && CurrentRunState() >= kRunRunning) RequestStop();
      return;
    default:
      if (vk >= kVkF1 + 1 && vk <= kVkF1 + 10 && vk != kVkF1 + 9) {  // F2 to F11; F10 is a system key
        // Codes follow on from F1: F3 is kVkF1 + 2 and gives kScanF1 + 2. Option value 1 keeps
        // these keys out of the queue.
        if (!control && !shift && functionKeys != 1) code = kScanF1 + (vk - kVkF1);
      } else if (vk == kVkF1 + 11) {  // F12
        if (control || shift) return;
        // Option value 12 hands F12 to the reader; with other values it stops a running program.
        if (functionKeys == 12) {
          code = kScanF12;
        } else if (CurrentRunState() >= kRunRunning) {
          RequestStop();
        }
      }
      break;
  }
  if (code != 0) QueueEntries({0, static_cast<uint16_t>(code + (shift ? 256 : 0))});
}

// Ends at the first zero byte. Messages are handled before each character, and Char looks at the
// Shift key as it is at that moment.
void LogoTextWindow::Typing(const ByteString& text) {
  for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
    platform::pump();
    Char(text[i]);
  }
}

// Gives a grid cell counted from 1. Columns are rounded to the nearest cell edge, rows down: with
// cells 8 wide and origin 0, x 11 gives column 2 and x 13 column 3. Points left of or above the
// view count as its first column or row.
QPoint LogoTextWindow::CellOf(QPoint p) const {
  int column = std::min(Columns(), std::max(0, (p.x() + charWidth_ / 2) / charWidth_)) + originX_ + 1;
  int row = std::min(Rows(), std::max(0, p.y() / lineHeight_)) + originY_ + 1;
  return QPoint(column, row);
}

void LogoTextWindow::QueueMouse(uint16_t code, QPoint cell) {
  // The row goes into the high byte and the column into the low one: column 5, row 3 gives 0x0305.
  // Only the low eight bits of each are kept.
  uint16_t position = static_cast<uint16_t>(((cell.y() & 0xFF) << 8) | (cell.x() & 0xFF));
  QueueEntries({0, code, position});
}

void LogoTextWindow::MouseDown(QPoint p, bool shift, bool control) {
  QPoint cell = CellOf(p);
  lastMouseColumn_ = cell.x();
  lastMouseRow_ = cell.y();
  QueueMouse(static_cast<uint16_t>((control ? kQueueMouseCtrlClick : kQueueMouseClick) + (shift ? 256 : 0)), cell);
}

void LogoTextWindow::MouseDoubleClick(QPoint p, bool shift, bool control) {
  QPoint cell = CellOf(p);
  lastMouseColumn_ = cell.x();
  lastMouseRow_ = cell.y();
  // With Shift or Control the cell is still remembered, but nothing is queued and no drag by words
  // begins.
  if (shift || control) return;
  QueueMouse(kQueueMouseDoubleClick, cell);
  wordDrag_ = true;
}

void LogoTextWindow::MouseMove(QPoint p, bool leftHeld) {
  if (!leftHeld) return;
  QPoint cell = CellOf(p);
  // Many moves fall within one cell; only a change of cell is queued, so the queue does not fill
  // up with equal entries.
  if (cell.x() == lastMouseColumn_ && cell.y() == lastMouseRow_) return;
  lastMouseColumn_ = cell.x();
  lastMouseRow_ = cell.y();
  QueueMouse(wordDrag_ ? kQueueMouseWordDrag : kQueueMouseDrag, cell);
}

void LogoTextWindow::MouseUp() {
  lastMouseColumn_ = lastMouseRow_ = kNoCell;
  wordDrag_ = false;
}

void LogoTextWindow::RightButtonDown() {
  if (host_ != nullptr) host_->PostCommand(kCmdChooserMenu);
}

// The full name ::tav::RequestStop is needed, as the plain name would call this method again.
// Nothing is asked for while the run is starting or when an error is already set.
void LogoTextWindow::RequestStop() {
  if (CurrentRunState() != kRunStarting && ErrorState.ErrorCode == 0) ::tav::RequestStop();
}

// ---- Reading ----------------------------------------------------------------------

uint16_t LogoTextWindow::ReadKey(const std::function<void()>& afterMessages) {
  if (!ready_) return 255;
  // Brings the cursor into view before the wait, so that the caret is in sight.
  Track();
  if (keys_.Empty()) {
    platform::pump();
    if (afterMessages) afterMessages();
  }
  // The runner types only into a wait that goes on: one a stop has ended takes no line.
  if (keys_.Empty() && gLineTyper && !WaitEnds()) {
    // What is left of the last line is typed before a new one is asked for.
    if (gTypedAhead.empty()) {
      ByteString line;
      if (!gLineTyper(&line)) RequestHalt(0);
      gTypedAhead = line;
      gTypedAhead.push_back(13);
    }
    // Fills the queue to 60 entries at most and keeps the rest for a later call: of a line of 100
    // characters and its return, 60 go in now and 41 wait. Passing false keeps a held Shift key
    // from changing them.
    size_t i = 0;
    while (i < gTypedAhead.size() && keys_.Count() < 60) Char(gTypedAhead[i++], false);
    gTypedAhead = gTypedAhead.substr(i);
  }
  if (keys_.Empty()) {
    // Declared before the flag is set, so that every way out of this block clears it.
    KeyWait wait(waitingForKey_);
    waitingForKey_ = true;
    if (hasFocus_) ShowCaret();
    do {
      platform::pump(platform::PumpWait::kWait);
      platform::pump();
      if (afterMessages) afterMessages();
    } while (keys_.Empty() && !WaitEnds());
    HideCaret();
  }
  // A wait ended by a stop has no key to give and answers 13, as if Enter had been typed.
  if (keys_.Empty()) return 13;
  return keys_.Take();
}

bool LogoTextWindow::KeyPressed() {
  if (!ready_) return false;
  // Messages are handled first so that keys just pressed count; nothing is taken from the queue.
  platform::pump();
  return !keys_.Empty();
}

void LogoTextWindow::ShowCaret() {
  if (caretShown_) return;
  caretShown_ = true;
  // The place is worked out only when the caret appears. Code that moves the cursor or origin
  // during a wait must hide it first and show it again, as Clear and Size do.
  view_->SetCaret(QRect((cursorX_ - originX_) * charWidth_, (cursorY_ - originY_) * lineHeight_, 2, lineHeight_));
}

void LogoTextWindow::HideCaret() {
  if (!caretShown_) return;
  caretShown_ = false;
  view_->RemoveCaret();
}

void LogoTextWindow::SetFocus() {
  hasFocus_ = true;
  if (waitingForKey_) ShowCaret();
}

void LogoTextWindow::KillFocus() {
  // Hidden only, not ended: the wait goes on and SetFocus brings the caret back.
  if (waitingForKey_) HideCaret();
  hasFocus_ = false;
}

void LogoTextWindow::ShowWindow(bool shown) {
  if (!hasFocus_ || !waitingForKey_) return;
  if (shown) {
    ShowCaret();
  } else {
    HideCaret();
  }
}

void LogoTextWindow::ViewResized(int width, int height) { platform::PostMessage(this, platform::kWmSize, width, height); }

// ---- The window's state ---------------------------------------------------------------

void LogoTextWindow::Clear() {
  if (!ready_) return;
  bool caret = waitingForKey_ && hasFocus_;
  if (caret) HideCaret();
  cells_.Clear(textAttribute_);
  cursorX_ = cursorY_ = 0;
  originX_ = originY_ = 0;
  view_->InvalidateAll();
  view_->UpdateNow();
  if (caret) ShowCaret();
}

// Takes a position counted from 1 and pulls it into the grid, so (1, 1) and (0, 0) both mean the
// top left cell.
void LogoTextWindow::GotoXY(int x, int y) {
  cursorX_ = std::clamp(x - 1, 0, Columns() - 1);
  cursorY_ = std::clamp(y - 1, 0, Rows() - 1);
}

void LogoTextWindow::SetTextAttribute(uint8_t attribute) {
  textColour_ = DisplayColour(attribute & 15);
  backColour_ = DisplayColour((attribute >> 4) & 15);
  textAttribute_ = attribute;
}

void LogoTextWindow::HighlightOn() {
  // A second call would save the highlight colours as the original ones, and HighlightOff could
  // not bring the text colours back.
  if (highlightActive_) return;
  highlightActive_ = true;
  savedTextColour_ = textColour_;
  savedBackColour_ = backColour_;
  uint32_t highlight = platform::metrics::SystemColour(platform::metrics::kColourHighlight);
  uint32_t highlightText = platform::metrics::SystemColour(platform::metrics::kColourHighlightText);
  // If the background already has the highlight colour, the text would not stand out; the
  // background takes the highlight's text colour instead and the text takes the old background.
  if (highlight == savedBackColour_) {
    backColour_ = highlightText;
    textColour_ = savedBackColour_;
  } else {
    textColour_ = highlightText;
    backColour_ = highlight;
  }
}

void LogoTextWindow::HighlightOff() {
  if (!highlightActive_) return;
  highlightActive_ = false;
  textColour_ = savedTextColour_;
  backColour_ = savedBackColour_;
}

// Between 2 lines and one less than the grid has. While maximized only the remembered normal
// height changes, and ShowNormal applies it later.
void LogoTextWindow::SetTextWindowLines(int lines) {
  int height = 2 * kFrameHeight + std::clamp(lines, 2, std::max(2, Rows() - 1)) * lineHeight_;
  if (maximized_) {
    normalRect_.setHeight(height);
    return;
  }
  QRect r = WindowRect();
  r.setHeight(height);
  MoveWindow(r);
}

int LogoTextWindow::GetTextWindowLines() const { return (WindowRect().height() - 2 * kFrameHeight) / lineHeight_; }

QRect LogoTextWindow::GetExtent() const { return QRect(0, 0, charWidth_ * Columns(), lineHeight_ * Rows()); }

// ---- Size and placement ---------------------------------------------------------------

WindowLimits LogoTextWindow::Limits() const {
  WindowLimits limits;
  int clientWidth = host_ != nullptr ? host_->ClientWidth() : screenWidth_;
  int clientHeight = host_ != nullptr ? host_->ClientHeight() : screenHeight_;
  int speedBar = host_ != nullptr ? host_->SpeedBarSpace() : 0;
  bool textLayout = host_ != nullptr && host_->InTextLayout();
  // The width includes both side frames and is the only one allowed. With a position of
  // -kFrameWidth the frames lie outside the client area.
  int w = clientWidth + 2 * kFrameWidth;
  // For a client height of 600, a frame of 4 and a speed bar of 40, the text layout gives 600 + 4
  // - 40 + 4 = 568. Placed at y 36 the window ends at 604, its lower frame out of sight.
  int h = clientHeight + kFrameHeight - speedBar + (textLayout ? kFrameHeight : 0);
  limits.minTrackWidth = std::max(w, 2 * charWidth_);
  limits.minTrackHeight = 2 * kFrameHeight + 2 * lineHeight_;
  limits.maxTrackWidth = limits.minTrackWidth;
  if (textLayout) {
    limits.maxTrackHeight = std::max(h, 2 * kFrameHeight);
  } else {
    limits.maxTrackHeight = std::min(std::max(h, limits.minTrackHeight), 2 * kFrameHeight + (Rows() - 1) * lineHeight_);
  }
  limits.maxPositionX = -kFrameWidth;
  limits.maxPositionY = speedBar - kFrameHeight;
  return limits;
}

QRect LogoTextWindow::WindowRect() const { return frame_->geometry(); }

void LogoTextWindow::MoveWindow(const QRect& outer) {
  frame_->setGeometry(outer);
  view_->setGeometry(frame_->ClientRect());
  // Called directly so that the visible sizes are right when MoveWindow returns; a size message
  // that comes later finds the same size and does nothing.
  Size(view_->width(), view_->height());
}

void LogoTextWindow::ShowNormal() {
  if (maximized_) {
    maximized_ = false;
    MoveWindow(normalRect_);
  }
  frame_->show();
}

void LogoTextWindow::ShowMaximized() {
  // Saved only on the way from normal to maximized; a second call would otherwise remember the
  // maximized place as the normal one.
  if (!maximized_) normalRect_ = WindowRect();
  maximized_ = true;
  WindowLimits limits = Limits();
  MoveWindow(QRect(limits.maxPositionX, limits.maxPositionY, limits.maxTrackWidth, limits.maxTrackHeight));
  frame_->show();
}

void LogoTextWindow::Hide() { frame_->hide(); }

void LogoTextWindow::Size(int width, int height) {
  if (QSize(width, height) == lastClientSize_) return;
  lastClientSize_ = QSize(width, height);
  bool caret = waitingForKey_ && hasFocus_;
  if (caret) HideCaret();
  const int oldVisibleRows = visibleRows_;
  const int oldX = originX_, oldY = originY_;
  visibleColumns_ = width / charWidth_;
  visibleRows_ = height / lineHeight_;
  maxOriginX_ = std::max(0, Columns() - visibleColumns_);
  maxOriginY_ = std::max(0, Rows() - visibleRows_);
  int x = std::clamp(originX_, 0, maxOriginX_);
  int y = std::clamp(originY_, 0, maxOriginY_);
  x = std::max(cursorX_ - visibleColumns_ + 1, std::min(x, cursorX_));
  // When rows are added, the cursor's row goes to the bottom so that earlier lines appear above
  // it: cursor row 20 and 10 visible rows give origin 11. Otherwise the view moves only if the
  // cursor would be out of sight.
  y = visibleRows_ > oldVisibleRows ? cursorY_ - visibleRows_ + 1 : std::max(cursorY_ - visibleRows_ + 1, std::min(y, cursorY_));
  originX_ = std::clamp(x, 0, maxOriginX_);
  originY_ = std::clamp(y, 0, maxOriginY_);
  // The backing image kept its pixels where they were when the widget changed size; with
  // another origin they show other cells, so the whole view is drawn again.
  if (originX_ != oldX || originY_ != oldY) {
    view_->InvalidateAll();
    if (view_->isVisible()) view_->UpdateNow();
  }
  if (caret) ShowCaret();
  if (!skipNextSizeNotice_ && host_ != nullptr) host_->TextWindowResized();
  // The skip holds for one real change of size; a call with an unchanged size returns above and
  // leaves it set.
  skipNextSizeNotice_ = false;
}

void LogoTextWindow::Sizing(const QRect& proposed, int edges) {
  WindowLimits limits = Limits();
  // std::clamp needs its lower limit not to exceed the upper one, which the inner max guarantees.
  int width = std::clamp(proposed.width(), limits.minTrackWidth, std::max(limits.minTrackWidth, limits.maxTrackWidth));
  int height =
      std::clamp(proposed.height(), limits.minTrackHeight, std::max(limits.minTrackHeight, limits.maxTrackHeight));
  QRect current = WindowRect();
  // When the left or top edge is dragged, the opposite edge stays put: a window at y 100, 200
  // high, that grows to 250 at the top moves to y 50.
  int x = edges & platform::kEdgeLeft ? current.x() + current.width() - width : current.x();
  int y = edges & platform::kEdgeTop ? current.y() + current.height() - height : current.y();
  maximized_ = false;
  MoveWindow(QRect(x, y, width, height));
}

void LogoTextWindow::Scroll(bool vertical, int code, int position) {
  // A page is all the visible rows going up or down, but half the visible columns going sideways.
  const platform::ScrollSteps steps = vertical ? platform::ScrollSteps{visibleRows_, maxOriginY_}
                                               : platform::ScrollSteps{visibleColumns_ / 2, maxOriginX_};
  const std::optional<int> to = platform::ScrolledPosition(code, vertical ? originY_ : originX_, position, steps);
  if (!to) return;
  if (vertical) ScrollTo(originX_, *to);
  else ScrollTo(*to, originY_);
}

void LogoTextWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmSize:
      // Reads the view's present size rather than the numbers in the message, which may be out of
      // date by the time it arrives.
      Size(view_->width(), view_->height());
      break;
    case platform::kWmSizing: {
      // The rectangle travels packed in halves: x and y in wParam, width and height in lParam. The
      // dragged edges come as the first byte of the text, and no text means no edge.
      QRect proposed(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam),
                     platform::LowHalf(message.lParam), platform::HighHalf(message.lParam));
      Sizing(proposed, message.text.empty() ? 0 : message.text[0]);
      break;
    }
    case platform::kWmHScroll:
    case platform::kWmVScroll:
      Scroll(message.code == platform::kWmVScroll, static_cast<int>(message.wParam), static_cast<int>(message.lParam));
      break;
    case kTypingMessage:
      Typing(message.text);
      break;
    default:
      break;
  }
}

}  // namespace tav
