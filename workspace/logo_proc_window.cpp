/*
 * Turns posted window messages into edits of a text model and draws the result into a view's
 * backing image. OnMessage unpacks keys, characters, mouse points and scroll requests; the
 * handlers pass them with model_ to the editor's free functions, and the model answers through
 * Display, which scrolls, repaints and moves the caret. Selecting and dragging with the mouse run
 * in CaptureLoop, a nested message loop that learns of moves and the release from flags OnMessage
 * sets meanwhile. The widgets exist only if the model's Init succeeded, so many methods test a
 * widget pointer first. SetupWindow must come before the text area has a size.
 */
#include "workspace/logo_proc_window.h"

#include <QGridLayout>
#include <QScrollBar>
#include <algorithm>

#include "core/services/message_poll.h"
#include "core/services/turtle_box_services.h"
#include "frame/frame_options.h"
#include "frame/logo_application.h"
#include "frame/main_commands.h"
#include "frame/menu_bar.h"
#include "frame/menu_model.h"
#include "frame/text_window.h"
#include "platform/key_translation.h"
#include "platform/metrics.h"
#include "platform/pump.h"
#include "platform/scroll_bar_messages.h"
#include "platform/system_fonts.h"
#include "platform/text_codec.h"
#include "platform/timers.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "workspace/editor_environment.h"
#include "workspace/editor_keys.h"
#include "workspace/editor_mouse.h"
#include "workspace/editor_painting.h"
#include "workspace/editor_view.h"
#include "workspace/find_replace_dialog.h"

namespace tav {
namespace {

// Wakes the capture loop while the pointer rests outside the window, so scrolling goes on
// at a pace a reader can follow.
constexpr int kAutoScrollTimer = 1;
// At 50 ms a resting pointer gives the capture loop about 20 steps a second.
constexpr int kAutoScrollMs = 50;

// The mouse messages carry x in the low half and y in the high half of wParam; lParam is left for
// the Shift and Control flags.
QPoint PointOf(intptr_t packed) { return QPoint(platform::LowHalf(packed), platform::HighHalf(packed)); }

}  // namespace

// What the model asks of the window, in pixels.
class LogoProcWindow::Display : public EditorDisplay {
 public:
  // Runs before the window's model_ is constructed, because the model takes the display as its
  // argument. So it may only keep the reference and must not touch w_.model_ here.
  explicit Display(LogoProcWindow& window) : w_(window) {}

  void Scrolled(int oldColumn, int oldLine) override {
    EditorModel& e = w_.model_;
    const EditorRect& r = e.textRect;
    w_.view_->ScrollBacking(e.charWidth * (oldColumn - e.firstColumn), e.lineHeight * (oldLine - e.firstLine),
                            QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    w_.view_->UpdateNow();
    // The caret's place is computed from the first column and line, so it must be set again after
    // they change.
    w_.ShowCaret();
  }
  void ScrollBarsChanged() override { w_.UpdateScrollBars(); }
  void RepaintRows(int row, int count) override {
    EditorModel& e = w_.model_;
    // view_ is null until the constructor has made the widgets.
    if (count <= 0 || w_.view_ == nullptr) return;
    // Rows count from the top of the window, not of the text. The strip spans the full width of
    // the view, margins included.
    w_.view_->Invalidate(QRect(0, e.topMargin + row * e.lineHeight, w_.view_->width(), count * e.lineHeight));
    w_.view_->UpdateNow();
  }
  void RepaintAll() override {
    if (w_.view_ == nullptr) return;
    w_.view_->InvalidateAll();
    w_.view_->UpdateNow();
  }
  // Moves everything from `row` to the bottom of the text area by one line: down opens a gap at
  // `row`, up covers that row with the one below. With a top margin of 3 and 15-pixel lines, row 2
  // starts at 3 + 2 * 15 = 33. A negative row counts as 0, and a row below the visible ones needs
  // no work.
  void ShiftRows(int row, bool down) override {
    EditorModel& e = w_.model_;
    if (row >= e.visibleLines || w_.view_ == nullptr) return;
    const int top = e.topMargin + std::max(0, row) * e.lineHeight;
    const QRect clip(0, top, w_.view_->width(), e.textRect.bottom - top);
    w_.view_->ScrollBacking(0, down ? e.lineHeight : -e.lineHeight, clip);
    w_.view_->UpdateNow();
  }
  void CaretMoved() override { w_.ShowCaret(); }
  // Draws the mark by inverting pixels, so a second call with the same cell, scroll position and
  // picture removes it. No copy of the covered pixels is kept.
  void InvertDropMark(int column, int line) override {
    EditorModel& e = w_.model_;
    EditorView* view = w_.view_;
    const QRect bar((column - e.firstColumn) * e.charWidth + e.leftMargin, (line - e.firstLine) * e.lineHeight + e.topMargin,
                    2, e.lineHeight);
    QImage& image = view->Backing();
    const int s = view->Scale();
    // The backing image has `s` device pixels per client pixel each way. Clipping to the image
    // keeps the direct pixel writes below within its memory when the mark lies partly or wholly
    // outside.
    const QRect device = QRect(bar.x() * s, bar.y() * s, bar.width() * s, bar.height() * s) & image.rect();
    // The checker pattern, aligned to the client area: every other pixel is inverted.
    for (int y = device.top(); y <= device.bottom(); ++y) {
      QRgb* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = device.left(); x <= device.right(); ++x) {
        // Dividing by the scale makes each square of the checker one client pixel, whatever the
        // scale. The mask flips red, green and blue and leaves alpha as it is.
        if (((x / s + y / s) & 1) == 0) pixels[x] ^= 0x00FFFFFF;
      }
    }
    view->MarkChanged(bar);
    view->ShowChanges();
  }
  // Goes to the window's virtual method, so a window built on the editor can show the error its
  // own way.
  void ReportEditorError(uint16_t error) override { w_.ReportEditorError(error); }
  void Beep() override { TheEditorEnvironment().beep(); }

 private:
  LogoProcWindow& w_;
};

// display_ is declared before model_ in the class, and that order matters: the model is given
// *display_, so the display must be made first and destroyed last.
LogoProcWindow::LogoProcWindow(LogoWindow* parent, const ByteString& title, int x, int y, int width, int height,
                               int firstLineToShow)
    : LogoFrameWindow(parent), display_(std::make_unique<Display>(*this)), model_(*display_) {
  if (!model_.Init()) return;  // no widget: the caller gets no window
  const EditorEnvironment& env = TheEditorEnvironment();
  model_.highlight = env.highlightOption();
  model_.autoIndent = env.indentOption();
  model_.firstLineToShow = firstLineToShow;

  QWidget* parentWidget = parent != nullptr ? parent->Widget() : nullptr;
  // Qt::Window makes it a top-level window even with a parent widget, which still owns it in Qt's
  // sense.
  frame_ = new QMainWindow(parentWidget, Qt::Window);
  frame_->setObjectName(QStringLiteral("LogoProcWindow"));
  frame_->setWindowTitle(ToQString(title));
  auto* central = new QWidget(frame_);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  view_ = new EditorView(this, [this](const QRect& area) { Paint(area); }, central);
  vbar_ = new QScrollBar(Qt::Vertical, central);
  hbar_ = new QScrollBar(Qt::Horizontal, central);
  corner_ = new QWidget(central);
  vbar_->setFixedWidth(platform::metrics::kVScrollWidth);
  hbar_->setFixedHeight(platform::metrics::kHScrollHeight);
  corner_->setFixedSize(platform::metrics::kVScrollWidth, platform::metrics::kHScrollHeight);
  for (QScrollBar* bar : {vbar_, hbar_}) {
    // Keeps a click on a bar from taking the keyboard focus from the text, which would remove the
    // caret.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 1);
  }
  grid->addWidget(view_, 0, 0);
  grid->addWidget(vbar_, 0, 1);
  grid->addWidget(hbar_, 1, 0);
  grid->addWidget(corner_, 1, 1);
  frame_->setCentralWidget(central);
  platform::ConnectScrollBar(vbar_, this, platform::kWmVScroll);
  platform::ConnectScrollBar(hbar_, this, platform::kWmHScroll);
  frame_->move(x, y);
  frame_->resize(std::max(1, width), std::max(1, height));
  // Focus given to the frame passes to the view.
  frame_->setFocusProxy(view_);
  SetTopWidget(frame_);
}

LogoProcWindow::~LogoProcWindow() { model_.scrollingAllowed = false; }

// Sets margins and visibility but does not measure the text area again. SetupWindow calls it
// before Size, so the margins and the room freed by hidden bars are counted.
void LogoProcWindow::SetHasScrollBars(bool hasScrollBars) {
  model_.hasScrollBars = hasScrollBars;
  model_.leftMargin = model_.topMargin = hasScrollBars ? 3 : 1;
  if (vbar_ == nullptr) return;
  vbar_->setVisible(hasScrollBars);
  hbar_->setVisible(hasScrollBars);
  corner_->setVisible(hasScrollBars);
}

// The minimum reaches the frame only if the scroll bars are already switched off, so
// SetHasScrollBars(false) has to come before this call.
void LogoProcWindow::SetMinimumTrackingSize(int width, int height) {
  minimumTrackWidth_ = width;
  minimumTrackHeight_ = height;
  if (frame_ != nullptr && !model_.hasScrollBars) frame_->setMinimumSize(width, height);
}

void LogoProcWindow::SetupWindow() {
  if (view_ == nullptr) return;
  model_.charWidth = platform::kFixedCellWidth;
  model_.lineHeight = platform::kFixedCellHeight;
  model_.firstColumn = model_.firstLine = 0;
  model_.caretColumn = model_.rememberedColumn = model_.caretLine = 0;
  // Text positions count from 1, so the first line starts at 1. LoadCurrentLine then fetches that
  // line into the field the caret edits, and needs linePos and caretLine set first.
  model_.linePos = 1;
  model_.LoadCurrentLine();
  SetHasScrollBars(model_.hasScrollBars);
  // The window is not shown yet, so its layout has not run. Polishing and activating it here gives
  // the view its real width and height for the Size call below.
  frame_->ensurePolished();
  if (QLayout* layout = frame_->centralWidget()->layout()) layout->activate();
  Size(view_->width(), view_->height());
}

void LogoProcWindow::Show() {
  if (frame_ == nullptr) return;
  frame_->show();
  frame_->activateWindow();
  view_->setFocus(Qt::ActiveWindowFocusReason);
}

// ---- Text operations ----------------------------------------------------------------

bool LogoProcWindow::ClearText() { return model_.ClearText(); }
bool LogoProcWindow::AppendText(const ByteString& text) { return model_.AppendText(text); }
bool LogoProcWindow::FinishText(bool addBlankLine) { return model_.FinishText(addBlankLine); }
void LogoProcWindow::ResetCaret(bool skipToBody) {
  model_.ResetCaret(skipToBody);
  model_.RefreshAll();
}
void LogoProcWindow::SelectRange(TextPos from, TextPos to) { model_.SelectRange(from, to); }
void LogoProcWindow::GetSelectionPositions(TextPos& from, TextPos& to) { model_.GetSelectionPositions(from, to); }
void LogoProcWindow::GetSelectionRange(TextPos& from, TextPos& to) { model_.GetSelectionRange(from, to); }
ByteString LogoProcWindow::GetTextRange(TextPos from, TextPos to) { return model_.GetTextRange(from, to); }
TextPos LogoProcWindow::GetTextEnd() { return model_.GetTextEnd(); }
int LogoProcWindow::GetLineCount() { return model_.GetLineCount(); }
TextPos LogoProcWindow::GetLineStart(int line) { return model_.GetLineStart(line); }
int LogoProcWindow::GetLineLength(int line) { return model_.GetLineLength(line); }
ByteString LogoProcWindow::GetWordAtSelection(size_t maximum) { return model_.GetWordAtSelection(maximum); }
void LogoProcWindow::ShowHelpOnSelectedWord() {
  const ByteString word = GetWordAtSelection(255);
  if (word.empty()) {
    Beep();
  } else {
    ShowHelpForWord(word);
  }
}
bool LogoProcWindow::InsertAtCaret(const ByteString& text) { return model_.InsertAtCaret(text); }
void LogoProcWindow::RepaintNow() { display_->RepaintAll(); }

void LogoProcWindow::InitEditMenu(MenuModel& menu) const {
  const EditMenuState state = MenuState();
  menu.EnableMenuItem(kCmEditUndo, state.undo);
  menu.EnableMenuItem(kCmEditPaste, state.paste);
  menu.EnableMenuItem(kCmEditCut, state.cutCopy);
  menu.EnableMenuItem(kCmEditCopy, state.cutCopy);
  menu.CheckMenuItem(kCmToggleHighlight, state.highlightChecked);
  menu.CheckMenuItem(kCmToggleIndent, state.indentChecked);
}

// Deactivation (wParam 0) is also answered with true, but leaves the active accelerators as they
// are.
bool LogoProcWindow::AcceleratorMessage(const platform::Message& message, const AcceleratorTable& accelerators) {
  if (message.code != platform::kWmNcActivate) return false;
  if (message.wParam != 0) {
    if (LogoApplication* app = Application()) app->SetActiveAccelerators(this, &accelerators);
  }
  return true;
}

bool LogoProcWindow::MenuBarMessage(const platform::Message& message, MenuModel& menu, MenuBarView* bar,
                                    const AcceleratorTable& accelerators) {
  if (AcceleratorMessage(message, accelerators)) return true;
  if (message.code != kWmInitMenu) return false;
  if (bar == nullptr) return true;
  // The entries get their state before the menu opens, so it shows the current undo, clipboard and
  // selection state.
  InitEditMenu(menu);
  bar->OpenTopMenu(static_cast<int>(message.wParam), message.lParam != 0);
  return true;
}

// ---- Geometry, scroll bars, caret ---------------------------------------------------

void LogoProcWindow::Size(int width, int height) {
  if (view_ == nullptr) return;
  // The caret comes off before the model takes the new size, since its old place may no longer
  // hold; ShowCaret puts it back from the updated model.
  view_->RemoveCaret();
  model_.SetClientSize(width, height);
  ShowCaret();
}

void LogoProcWindow::UpdateScrollBars() {
  if (!model_.hasScrollBars || vbar_ == nullptr) return;
  // setRange and setValue emit Qt signals when they change something. Blocking them keeps the
  // model's own scrolling from coming back as a scroll request.
  const QSignalBlocker blockV(vbar_);
  const QSignalBlocker blockH(hbar_);
  // The upper end is at least 1, as in the constructor, even when all the text fits and
  // lastFirstColumn is 0.
  hbar_->setRange(0, std::max(1, model_.lastFirstColumn));
  hbar_->setPageStep(std::max(1, model_.visibleColumns));
  hbar_->setValue(model_.firstColumn);
  vbar_->setRange(0, std::max(1, model_.lastFirstLine));
  vbar_->setPageStep(std::max(1, model_.visibleLines));
  vbar_->setValue(model_.firstLine);
}

// Safe to call after any change of caret, scroll position or focus: it computes the place anew,
// and without focus it removes the caret.
void LogoProcWindow::ShowCaret() {
  if (view_ == nullptr) return;
  if (!hasFocus_) {
    view_->RemoveCaret();
    return;
  }
  const EditorModel& e = model_;
  view_->SetCaret(QRect(e.charWidth * (e.caretColumn - e.firstColumn) + e.leftMargin,
                        e.lineHeight * (e.caretLine - e.firstLine) + e.topMargin, 2, e.lineHeight));
}

void LogoProcWindow::SetFocus() {
  hasFocus_ = true;
  ShowCaret();
}

void LogoProcWindow::KillFocus() {
  hasFocus_ = false;
  if (view_ != nullptr) view_->RemoveCaret();
}

// Draws into the backing image, not onto the widget; the rectangles that come back tell the view
// which parts changed.
void LogoProcWindow::Paint(const QRect& area) {
  const std::vector<QRect> drawn =
      PaintEditorArea(view_->Backing(), view_->Scale(), model_, area, TheEditorEnvironment().namesPrimitive);
  for (const QRect& r : drawn) view_->MarkChanged(r);
}

// The arrow over the selection tells that a press there starts a drag instead of placing the
// caret. While a selection is being made the I-beam stays, though the pointer is over selected
// text.
void LogoProcWindow::UpdateCursor(QPoint point) {
  if (view_ == nullptr) return;
  Qt::CursorShape shape = Qt::IBeamCursor;
  if (model_.dragging) {
    shape = model_.dragCopies ? Qt::DragCopyCursor : Qt::DragMoveCursor;
  } else if (!capturing_ && PointInSelection(model_, point.x(), point.y())) {
    shape = Qt::ArrowCursor;
  }
  if (view_->cursor().shape() != shape) view_->setCursor(shape);
}

// ---- Keys and mouse ---------------------------------------------------------------

void LogoProcWindow::ReportEditorError(uint16_t error) {
  // Ends a running capture loop. Set during the first click, it makes LeftButtonDown return before
  // a loop starts.
  model_.endCapture = true;
  TheEditorEnvironment().reportError(this, error);
}

void LogoProcWindow::CharTyped(uint8_t c) {
  if (c == platform::kCharEnter && (model_.boxKind == kPrintKind || model_.boxKind == kSliderKind)) {
    // Posted, not closed on the spot, so the window still exists while this handler and the loop
    // over a typing message's characters finish.
    platform::PostMessage(this, platform::kWmSysCommand, platform::kScClose);
    return;
  }
  if (c == platform::kCharEnter && model_.boxKind == kShowKind) {
    TheEditorEnvironment().beep();
    return;
  }
  TypeEditorCharacter(model_, c);
}

void LogoProcWindow::KeyDown(uint8_t virtualKey, bool shift, bool control) {
  // HandleEditorKey takes control before shift, the reverse of this method's order.
  HandleEditorKey(model_, virtualKey, control, shift, true);
}

// A press without Shift inside the selection starts a drag; any other press places the caret or
// selects, by whole words in word mode. endCapture is cleared first because the click itself may
// set it. A press that arrives while a capture runs is ignored, so loops never nest.
void LogoProcWindow::LeftButtonDown(QPoint point, bool shift, bool control) {
  EditorModel& e = model_;
  e.endCapture = false;
  if (!e.HasText() || capturing_) return;
  if (!e.wordMode && !shift && PointInSelection(e, point.x(), point.y())) {
    TrackDrag(e, point.x(), point.y(), control);
    UpdateCursor(point);
  } else if (e.wordMode) {
    ClickWordAt(e, point.x(), point.y(), shift, control);
  } else {
    ClickAt(e, point.x(), point.y(), shift, control);
  }
  if (e.endCapture) return;
  // Gives the loop a starting point in case no move message arrives.
  lastPoint_ = point;
  CaptureLoop();
}

void LogoProcWindow::CaptureLoop() {
  EditorModel& e = model_;
  EditorEnvironment& env = TheEditorEnvironment();
  // Pumping messages can destroy this window. The serial lets Alive recognise that after each
  // pump, before a member is touched.
  const uint64_t serial = Serial();
  capturing_ = true;
  buttonReleased_ = false;
  pointerMoved_ = false;
  bool pacing = false;
  // Each pass lets the waiting messages through, then takes one step: the pass that
  // brings the button's release still scrolls and follows the pointer, the next ends.
  while (!buttonReleased_ && !e.endCapture && !StopRequested() && frame_->isVisible()) {
    platform::pump();
    if (!Alive(this, serial)) return;
    // Reads and clears the flag in one step. Several moves handled by one pump thus count as one,
    // with lastPoint_ at the newest place.
    const bool moved = std::exchange(pointerMoved_, false);
    const bool scrolled = !e.endCapture && AutoScroll(e, lastPoint_.x(), lastPoint_.y());
    if (moved || scrolled) {
      const bool control = env.keyDown(platform::kVkControl);
      if (e.dragging) {
        TrackDrag(e, lastPoint_.x(), lastPoint_.y(), control);
      } else if (scrolled || !control) {
        if (e.wordMode) {
          ClickWordAt(e, lastPoint_.x(), lastPoint_.y(), false, false);
        } else {
          // Passing true for shift keeps the selection's fixed end and moves the other to the
          // pointer.
          ClickAt(e, lastPoint_.x(), lastPoint_.y(), true, false);
        }
      }
    }
    // Without this check a release handled by the pump above would leave the loop waiting for one
    // more message.
    if (buttonReleased_ || e.endCapture) break;
    // The timer is touched only when scrolling starts or stops, not on every pass.
    if (scrolled != pacing) {
      pacing = scrolled;
      if (pacing) {
        platform::SetTimer(this, kAutoScrollTimer, kAutoScrollMs);
      } else {
        platform::KillTimer(this, kAutoScrollTimer);
      }
    }
    // Waits for the pointer, or for the timer while the pointer rests outside.
    platform::pump(platform::PumpWait::kWait);
    if (!Alive(this, serial)) return;
  }
  platform::KillTimer(this, kAutoScrollTimer);
  // Cleared before UpdateCursor, which shows the arrow over a selection only when no capture runs.
  capturing_ = false;
  if (e.dragging) DropSelection(e);
  UpdateCursor(lastPoint_);
}

// Word mode stays on through the whole capture loop inside LeftButtonDown, so dragging on after a
// double click extends the selection by words. With Shift or Control nothing happens.
void LogoProcWindow::DoubleClick(QPoint point, bool shift, bool control) {
  if (shift || control) return;
  model_.wordMode = true;
  LeftButtonDown(point, shift, control);
  model_.wordMode = false;
}

// Goes through the virtual OnCommand, so an override sees the right click as the chooser command.
void LogoProcWindow::RightButtonDown() { OnCommand(kCmChooserMenu); }

// ---- Commands ---------------------------------------------------------------------

void LogoProcWindow::Find(bool replace) {
  // A cancelled dialog leaves the mode alone. The accepted search stays in search_, where Find
  // Next uses it again without a dialog.
  if (!RunFindReplaceDialog(this, replace, search_)) return;
  search_.mode = replace ? 1 : 0;
  FindAndReplace(model_, search_, this);
}

void LogoProcWindow::OnCommand(int id) {
  EditorEnvironment& env = TheEditorEnvironment();
  // Without a text buffer every command is dropped, including those the base class would take.
  if (!model_.HasText()) return;
  switch (id) {
    case kCmEditCut: CutOrCopy(model_, true); break;
    case kCmEditCopy: CutOrCopy(model_, false); break;
    case kCmEditPaste: Paste(model_); break;
    case kCmEditDelete: model_.DeleteKey(); break;
    case kCmEditUndo: UndoEdit(model_); break;
    case kCmFind: Find(false); break;
    case kCmReplace: Find(true); break;
    case kCmFindNext: FindAndReplace(model_, search_, this); break;
    case kCmToggleHighlight: ToggleHighlight(model_); break;
    case kCmToggleIndent: ToggleIndent(model_); break;
    case kCmChooseForWord:
    case kCmChooserMenu: {
      CaretWord word;
      // Both choosers need a word before the caret; without one no chooser opens.
      if (!WordBeforeCaret(model_, &word)) break;
      ByteString text = id == kCmChooseForWord ? env.chooseInputForWord(this, word.text) : env.popupChooserMenu(this);
      // An empty answer leaves the text alone. Otherwise the insertion gets the start and length
      // of the word found before the chooser opened.
      if (!text.empty()) InsertChooserText(model_, word.start, static_cast<int>(word.text.size()), text);
      break;
    }
    case kCmMainWindowKey: env.mainWindowKey(); break;
    case kCmHistory: env.showHistoryDialog(this); break;
    default: LogoFrameWindow::OnCommand(id); break;
  }
}

void LogoProcWindow::OnTimer(int id) {
  // The auto-scroll timer only wakes the capture loop.
  if (id != kAutoScrollTimer) LogoFrameWindow::OnTimer(id);
}

void LogoProcWindow::OnMessage(const platform::Message& message) {
  // These flags mean something only for key and mouse messages; the scroll messages use lParam for
  // a value of their own.
  const bool shift = (message.lParam & platform::kKeyShift) != 0;
  const bool control = (message.lParam & platform::kKeyControl) != 0;
  switch (message.code) {
    case platform::kWmSize:
      // The size is read from the view, because the frame also holds the scroll bars.
      if (view_ != nullptr) Size(view_->width(), view_->height());
      break;
    case platform::kWmHScroll:
    case platform::kWmVScroll:
      model_.ScrollBy(message.code == platform::kWmVScroll, static_cast<int>(message.wParam),
                      static_cast<int>(message.lParam));
      ShowCaret();
      break;
    case platform::kWmKeyDown:
      KeyDown(static_cast<uint8_t>(message.wParam), shift, control);
      break;
    case platform::kWmChar:
      CharTyped(static_cast<uint8_t>(message.wParam));
      break;
    case kTypingMessage:
      // The text ends at its first zero byte or at its length, whichever comes first.
      for (size_t i = 0; i < message.text.size() && message.text[i] != 0; ++i) CharTyped(message.text[i]);
      break;
    case platform::kWmLButtonDown:
      LeftButtonDown(PointOf(message.wParam), shift, control);
      break;
    case platform::kWmLButtonDblClk:
      DoubleClick(PointOf(message.wParam), shift, control);
      break;
    case platform::kWmLButtonUp:
      lastPoint_ = PointOf(message.wParam);
      // Only notes the release; CaptureLoop sees the flag after its pump and finishes the
      // selection or drop.
      buttonReleased_ = true;
      break;
    case platform::kWmMouseMove:
      lastPoint_ = PointOf(message.wParam);
      // Moves outside a capture change only the cursor's shape, so none is left over for the next
      // loop.
      pointerMoved_ = capturing_;
      UpdateCursor(lastPoint_);
      break;
    case platform::kWmRButtonDown:
      RightButtonDown();
      break;
    case platform::kWmSetFocus:
      SetFocus();
      break;
    case platform::kWmKillFocus:
      KillFocus();
      break;
    default:
      break;
  }
}

}  // namespace tav
