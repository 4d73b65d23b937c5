/*
 * Shows the entries of a MemoryList model as rows in a sizable frame and turns mouse, key, wheel
 * and scroll bar input into changes of that model. The canvas posts its Qt events to the
 * MemoryListWindow as messages, and OnMessage passes them to the handlers, so input is acted on in
 * queue order and not inside the Qt event. The handlers change the model and tell the memory
 * window about a new selection. The model's changed hook leads back to Repaint, and the rows are
 * then drawn from the model's current state. A drag of a variable spans two messages, the right
 * button's press and release, and keeps its state in between.
 */
#include "workspace/memory_list_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "core/data/char_case.h"
#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/services/turtle_box_services.h"
#include "core/texts/numbered_texts.h"
#include "frame/main_window.h"
#include "frame/menu_commands.h"
#include "platform/backed_widget.h"
#include "platform/beep.h"
#include "platform/child_frame.h"
#include "platform/glyph_cells.h"
#include "platform/key_translation.h"
#include "platform/metrics.h"
#include "platform/scroll_bar_messages.h"
#include "platform/system_fonts.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "workspace/container_pane.h"
#include "workspace/drag_cursor.h"
#include "workspace/memory_window_host.h"

namespace tav {

using namespace platform::metrics;

namespace {

constexpr size_t kDragNameLimit = 16;
constexpr int kWheelRows = 3;
// The positions here, in kNewItemCommands and in letters_ belong together: the first letter of
// text i is the key that posts command i. Reordering one array means reordering the other.
constexpr uint16_t kNewItemTexts[3] = {181, 182, 183};
constexpr uint16_t kNewItemCommands[3] = {901, 902, 903};
// Posted to itself so that a burst of model changes repaints once.
constexpr uint32_t kRepaintMessage = platform::kWmUser + 0x7E10;

}  // namespace

// The rows: the list's client area. It only translates.
class MemoryListCanvas : public platform::BackedWidget {
 public:
  MemoryListCanvas(MemoryListWindow* owner, QWidget* parent) : platform::BackedWidget(parent), owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void PaintArea(const QRect& area) override { owner_->Paint(area); }
  QRgb FillColour() const override { return 0xFF000000 | SystemColour(kColourWindow); }

  void keyPressEvent(QKeyEvent* event) override {
    platform::KeyStroke key = platform::TranslateKey(*event);
    const intptr_t mods = platform::KeyFlags(key);
    // The key-down message goes first and the characters it produces follow, so KeyDown has run
    // before Char sees the same keystroke. With Alt held neither is posted.
    if (key.virtualKey != 0 && !key.alt) platform::PostMessage(owner_, platform::kWmKeyDown, key.virtualKey, mods);
    if (key.alt) return;
    for (size_t k = 0; k < key.characters.size(); ++k) {
      platform::PostMessage(owner_, platform::kWmChar, key.characters[k], mods);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      platform::PostMouseAt(owner_, platform::kWmLButtonDown, *event);
    } else if (event->button() == Qt::RightButton) {
      platform::PostMouseAt(owner_, platform::kWmRButtonDown, *event);
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Qt reports the second press of a quick pair as a double click instead of a press. Passing
    // the right button on keeps that second press able to start a drag.
    if (event->button() != Qt::LeftButton) return mousePressEvent(event);
    platform::PostMouseAt(owner_, platform::kWmLButtonDblClk, *event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint p = event->position().toPoint();
    // Moves still waiting are dropped, so a slow update handles just the latest position. No row
    // is lost by this, because the selection is extended as a range from the anchor.
    platform::RemoveMessages(owner_, platform::kWmMouseMove);
    platform::PostMessage(owner_, platform::kWmMouseMove, platform::PackPair(p.x(), p.y()));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The right button's release carries screen coordinates, since the drop may land on another
    // window; the presses carry positions within the canvas.
    const QPoint s = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton) {
      platform::PostMessage(owner_, platform::kWmRButtonUp, platform::PackPair(s.x(), s.y()));
    } else if (event->button() == Qt::LeftButton) {
      platform::PostMessage(owner_, platform::kWmLButtonUp);
    }
  }
  void wheelEvent(QWheelEvent* event) override {
    // Fine-grained wheels send parts of a notch (120 units), so the remainder is kept for the next
    // event. Deltas of 50 and 80 add up to 130: one notch is taken, 10 stays in wheel_, and three
    // line-up messages are posted. Negative sums work alike, as the division rounds towards zero.
    wheel_ += event->angleDelta().y();
    const int notches = wheel_ / 120;
    wheel_ -= notches * 120;
    const int code = notches > 0 ? platform::kSbLineUp : platform::kSbLineDown;
    for (int i = 0; i < kWheelRows * std::abs(notches); ++i) platform::PostMessage(owner_, platform::kWmVScroll, code);
    event->accept();
  }
  void focusInEvent(QFocusEvent* event) override {
    platform::BackedWidget::focusInEvent(event);
    platform::PostMessage(owner_, platform::kWmSetFocus);
  }
  void focusOutEvent(QFocusEvent* event) override {
    platform::BackedWidget::focusOutEvent(event);
    platform::PostMessage(owner_, platform::kWmKillFocus);
  }
  void resizeEvent(QResizeEvent* event) override {
    platform::BackedWidget::resizeEvent(event);
    platform::PostMessage(owner_, platform::kWmSize);
  }

 private:
  MemoryListWindow* owner_;
  int wheel_ = 0;
};

MemoryListWindow* MemoryListWindow::CreateMemoryList(MemoryWindowHost* memory, QWidget* parentWidget,
                                                     MemoryListHooks hooks) {
  return new MemoryListWindow(memory, parentWidget, std::move(hooks));
}

MemoryListWindow::MemoryListWindow(MemoryWindowHost* memory, QWidget* parentWidget, MemoryListHooks hooks)
    : LogoWindow(memory->Window()), memory_(memory), model_([this, hooks]() mutable {
        MemoryListHooks h = std::move(hooks);
        // A changed hook given by the caller is replaced: this window repaints itself when the
        // model changes. The other hooks pass through as given.
        h.changed = [this] { Repaint(); };
        return h;
      }()) {
  frame_ = new platform::ChildFrame(parentWidget, this, kFrameWidth, kFrameHeight);
  frame_->setObjectName(QStringLiteral("Listbox"));
  inner_ = new QWidget(frame_);
  canvas_ = new MemoryListCanvas(this, inner_);
  bar_ = new QScrollBar(Qt::Vertical, inner_);
  // Using the scroll bar must not take the keyboard focus from the rows.
  bar_->setFocusPolicy(Qt::NoFocus);
  platform::ConnectScrollBar(bar_, this, platform::kWmVScroll);
  frame_->SetClient(inner_);
  for (int i = 0; i < 3; ++i) {
    const uint8_t* text = GetText(kNewItemTexts[i]);
    // The letter is stored in upper case because Char compares it with a control code plus 64.
    // Zero stands for a missing or empty text, and Char skips it.
    letters_[i] = text != nullptr && text[0] != 0 ? AnsiUpperChar(text[0]) : 0;
  }
  // Wide enough for the icons and names of 16 characters beside the scroll bar.
  frame_->setGeometry(kBorderWidth - kFrameWidth, kBorderHeight - kFrameHeight,
                      2 * kFrameWidth + kMemoryNameLeft + kMemoryNameCells * platform::kFixedCellWidth + kVScrollWidth,
                      1000);
  SetWidget(frame_);
}

MemoryListWindow::~MemoryListWindow() = default;

int MemoryListWindow::ListWidth() const { return frame_->width(); }

int MemoryListWindow::CanvasWidth() const { return canvas_->width(); }

QWidget* MemoryListWindow::FocusWidget() const { return canvas_; }

void MemoryListWindow::MoveList(int x, int y, int width, int height) {
  frame_->setGeometry(x, y, width, height);
  // The frame must have its new geometry before its client rectangle is read, since the canvas,
  // the scroll bar and the row count all derive from that rectangle. Only whole rows count: a
  // client 100 pixels high holds 100 / 16 = 6 rows, and even a tiny one counts as 1.
  const QRect client = frame_->ClientRect();
  inner_->setGeometry(client);
  canvas_->setGeometry(0, 0, std::max(0, client.width() - kVScrollWidth), client.height());
  bar_->setGeometry(std::max(0, client.width() - kVScrollWidth), 0, kVScrollWidth, client.height());
  model_.SetVisibleRows(std::max(1, client.height() / kMemoryItemHeight));
  Sized();
}

void MemoryListWindow::SetFocus() { canvas_->setFocus(Qt::OtherFocusReason); }

// ---- Painting ------------------------------------------------------------------------------

void MemoryListWindow::Repaint() {
  if (repaintPosted_) return;
  repaintPosted_ = true;
  platform::PostMessage(this, kRepaintMessage);
}

void MemoryListWindow::RepaintNow() {
  // Clearing the flag here also covers direct calls: a repaint message still in the queue then
  // finds it false and does nothing, and the next Repaint posts anew.
  repaintPosted_ = false;
  UpdateScrollBar();
  canvas_->InvalidateAll();
  canvas_->UpdateNow();
}

void MemoryListWindow::UpdateScrollBar() {
  // Setting the range and value would emit the bar's signals, and the model's own position would
  // come back as a scroll request.
  const QSignalBlocker block(bar_);
  const int rows = model_.VisibleRows();
  // The largest position still fills the window: 30 entries with 10 visible rows give 0 to 20. A
  // list that fits gives 0 to 0.
  bar_->setRange(0, std::max(0, model_.Count() - rows));
  bar_->setPageStep(rows);
  bar_->setValue(model_.TopIndex());
}

void MemoryListWindow::Paint(const QRect& area) {
  QImage& image = canvas_->Backing();
  // The area and the row positions are in logical pixels, while the backing image is in device
  // pixels. The painter is scaled once for the icons; the direct fills and the text multiply by
  // the scale themselves.
  const int scale = canvas_->Scale();
  const uint32_t window = SystemColour(kColourWindow);
  platform::FillDeviceRect(image, QRect(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale),
                           window);
  const int width = canvas_->width();
  const bool greyBuried = memory_->Menu().IsChecked(kCmdShowBuried).value_or(false);
  QPainter painter(&image);
  painter.scale(scale, scale);
  for (int row = 0;; ++row) {
    const int index = model_.TopIndex() + row;
    const int top = row * kMemoryItemHeight;
    // This is the loop's only way out: either the entries have run out or the row starts below the
    // area. Rows wholly above the area are skipped by the next test.
    if (!model_.Valid(index) || top > area.bottom()) break;
    if (top + kMemoryItemHeight <= area.top()) continue;
    const MemoryEntry& entry = model_.Entry(index);
    uint32_t text = SystemColour(kColourWindowText);
    // Selection takes precedence over greying, so a selected buried name is drawn in the highlight
    // text colour.
    if (entry.selected) {
      platform::FillDeviceRect(
          image, QRect(kMemoryIconColumn * scale, top * scale, (width - kMemoryIconColumn) * scale, kMemoryItemHeight * scale),
          SystemColour(kColourHighlight));
      text = SystemColour(kColourHighlightText);
    } else if (greyBuried && entry.record != 0 &&
               (GetU8(entry.Record(), name_record::kFlags) & BuriedMaskOf(entry.kind))) {
      text = SystemColour(kColourGrayText);
    }
    const QImage& icon = memory_->Icon(entry.kind, entry.state);
    if (!icon.isNull()) painter.drawImage(QPoint(3, top), icon);
    const uint32_t back = entry.selected ? SystemColour(kColourHighlight) : window;
    // One cell is added so that a name cut off by the right edge still shows its partial last
    // character. With cells 8 pixels wide and 100 pixels for the name, that is 12 + 1 = 13. A
    // canvas narrower than the icon column gives 0 instead of a negative count.
    const int visible = std::max(0, (width - kMemoryNameLeft) / platform::kFixedCellWidth + 1);
    const int count = std::min<int>(visible, static_cast<int>(entry.name.size()));
    platform::DrawFixedCells(image, kMemoryNameLeft * scale, top * scale, entry.name.data(), count, text, back, scale);
    if (hasFocus_ && index == model_.CaretIndex()) {
      // A frame in the checker pattern, from the icon column to the right edge.
      for (int x = kMemoryIconColumn; x < width; ++x) {
        for (int y : {top, top + kMemoryItemHeight - 1}) {
          // The colour depends only on x + y, so the corners, drawn by both loops, get the same
          // colour twice and the pattern runs on round them.
          platform::FillDeviceRect(image, QRect(x * scale, y * scale, scale, scale), ((x + y) & 1) ? 0xFFFFFF : 0);
        }
      }
      for (int y = top; y < top + kMemoryItemHeight; ++y) {
        for (int x : {kMemoryIconColumn, width - 1}) {
          platform::FillDeviceRect(image, QRect(x * scale, y * scale, scale, scale), ((x + y) & 1) ? 0xFFFFFF : 0);
        }
      }
    }
  }
  painter.end();
  canvas_->MarkChanged(area);
}

// ---- Mouse -------------------------------------------------------------------------------

int MemoryListWindow::RowAt(int y) const { return model_.TopIndex() + std::max(0, y) / kMemoryItemHeight; }

void MemoryListWindow::Click(int y, bool shift, bool control) {
  // RowAt treats a y above the canvas as the first visible row. With the top index at 5, a y of 40
  // gives 5 + 40 / 16 = 7. A click below the last entry leaves the selection as it is.
  const int index = RowAt(y);
  if (!model_.Valid(index)) return;
  SelectAt(index, shift, control, true);
}

void MemoryListWindow::SelectAt(int index, bool shift, bool control, bool toggle) {
  if (shift) {
    model_.SelectRangeTo(index);
  } else if (control) {
    if (toggle) model_.SetSelected(index, !model_.Selected(index));
    model_.SetCaretIndex(index);
    // A Ctrl+click moves the anchor, while Ctrl with an arrow key leaves it. With the anchor at 3,
    // Ctrl+Down twice and then Shift+Down selects rows 3 to 6.
    if (toggle) model_.SetAnchorIndex(index);
  } else {
    model_.SelectOnly(index);
    // SelectOnly leaves the anchor where it was, so it is set here for the next Shift range to
    // start from this row.
    model_.SetAnchorIndex(index);
  }
  model_.ScrollEntryIntoView(index);
  memory_->SelectionChanged();
}

void MemoryListWindow::RightButtonDown(int x, int y, bool shift) {
  dragging_ = false;
  dragName_.clear();
  if (!shift || memory_->ActiveEditor() != nullptr) return;
  const int index = RowAt(y);
  // A negative y is tested separately because RowAt would turn it into the first visible row.
  if (y < 0 || !model_.Valid(index)) return;
  // The row is selected before its entry is checked, so a refused drag still leaves it selected.
  model_.SelectOnly(index);
  model_.SyncEntryCaptions();
  const MemoryEntry& entry = model_.Entry(index);
  Value value = entry.record != 0 ? GetRef(entry.Record(), name_record::kValue) : Value();
  // Only a variable that has a value, is not an image and has a name of at most 16 characters can
  // be dragged. An entry without a record yields an empty value above and is refused here too.
  if (entry.kind != kKindVariable || !value || IsImage(value) || entry.name.size() > kDragNameLimit) {
    platform::SystemBeep();
    return;
  }
  if (MainWindow != nullptr) {
    platform::SendMessage(MainWindow, platform::kWmCommand, kCmdMemoryWindow);
    MainWindow->Widget()->activateWindow();
  }
  dragging_ = true;
  dragName_ = entry.name;
  canvas_->setCursor(MakeDragCursor(dragName_));
  // The grab brings the release to the canvas even when the pointer is over another window.
  // RightButtonUp must release it.
  canvas_->grabMouse();
  (void)x;
}

void MemoryListWindow::RightButtonUp(int screenX, int screenY) {
  // Releases of the right button arrive here even when no drag was begun, and those must not drop
  // anything or send the command.
  if (!dragging_) return;
  canvas_->releaseMouse();
  dragging_ = false;
  canvas_->unsetCursor();
  // The name must last until the drop has used it, so dragName_ is cleared at the end, whereas the
  // mouse and cursor are given back beforehand.
  if (!DropVariableBox(dragName_, screenX, screenY)) platform::SystemBeep();
  if (MainWindow != nullptr) platform::SendMessage(MainWindow, platform::kWmCommand, kCmdMemoryWindow);
  memory_->Frame()->activateWindow();
  dragName_.clear();
}

// ---- Keys ----------------------------------------------------------------------------------

void MemoryListWindow::MoveCaret(int index, bool shift, bool control) {
  // With no entries the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (model_.Count() == 0) return;
  SelectAt(std::clamp(index, 0, model_.Count() - 1), shift, control, false);
}

void MemoryListWindow::KeyDown(uint8_t key, bool shift, bool control) {
  const int caret = model_.CaretIndex();
  // A page is one row less than the window shows, so one row stays in common: 10 visible rows move
  // the caret by 9. Steps past either end are clamped by MoveCaret.
  const int page = std::max(1, model_.VisibleRows() - 1);
  switch (key) {
    case platform::kVkUp: MoveCaret(caret - 1, shift, control); break;
    case platform::kVkDown: MoveCaret(caret + 1, shift, control); break;
    case platform::kVkPrior: MoveCaret(caret - page, shift, control); break;
    case platform::kVkNext: MoveCaret(caret + page, shift, control); break;
    case platform::kVkHome: MoveCaret(0, shift, control); break;
    case platform::kVkEnd: MoveCaret(model_.Count() - 1, shift, control); break;
    case platform::kVkSpace:
      if (model_.Valid(caret)) {
        // Space acts on the caret row alone and keeps the other selected rows: with Ctrl it
        // inverts the row, without it the row ends up selected. The anchor does not move.
        model_.SetSelected(caret, control ? !model_.Selected(caret) : true);
        memory_->SelectionChanged();
      }
      break;
    case platform::kVkReturn:
      platform::SendMessage(memory_->Window(), platform::kWmCommand, control ? kCmdCloseEntries : kCmdOpenEntry);
      break;
    default:
      break;
  }
}

void MemoryListWindow::Char(uint8_t c) {
  if (c < platform::kCharBlank) {
    for (int i = 0; i < 3; ++i) {
      // Ctrl with a letter arrives as the letter's code less 64. If a word begins with P (80),
      // Ctrl+P arrives as 16, and 16 + 64 matches. When two words share a letter, the first one
      // wins.
      if (letters_[i] != 0 && c + 64 == letters_[i]) {
        platform::PostMessage(memory_->Window(), platform::kWmCommand, kNewItemCommands[i], 1);
        return;
      }
    }
    return;
  }
  // KeyDown has already used the space bar to select, so it must not also start a search by
  // letter.
  if (c == ' ') return;
  if (model_.SelectByFirstLetter(c) >= 0) memory_->SelectionChanged();
}

// ---- Size and scrolling --------------------------------------------------------------------

void MemoryListWindow::Sized() {
  const QWidget* client = frame_->parentWidget();
  const int listWidth = frame_->width();
  // The pane starts under the list's right frame edge and ends 2 pixels beyond the client:
  // (listWidth - kFrameWidth) + (client width - listWidth + kFrameWidth + 2) is the client width +
  // 2. The lower limits keep room for its scroll bars.
  const int width = std::max(kVScrollWidth, client->width() - listWidth + kFrameWidth + 2);
  const int height = std::max(kHScrollHeight, client->height() + 2);
  if (LogoContWindow* pane = memory_->Pane()) pane->MovePane(listWidth - kFrameWidth, 0, width, height);
  // The list's frame overlaps the pane by kFrameWidth, so it must lie on top for its right edge to
  // stay visible and within reach of the mouse.
  frame_->raise();
}

void MemoryListWindow::Sizing(const QRect& proposed) {
  // Only the right edge moves: the height stays that of the memory window's client.
  const int width = std::max(2 * kFrameWidth + kVScrollWidth, proposed.width());
  MoveList(frame_->x(), frame_->y(), width, frame_->height());
  RepaintNow();
}

void MemoryListWindow::Scroll(int code, int position) {
  int top = model_.TopIndex();
  const int rows = model_.VisibleRows();
  switch (code) {
    case platform::kSbLineUp: --top; break;
    case platform::kSbLineDown: ++top; break;
    case platform::kSbPageUp: top -= rows; break;
    case platform::kSbPageDown: top += rows; break;
    case platform::kSbThumbPosition: top = position; break;
    case platform::kSbTop: top = 0; break;
    case platform::kSbBottom: top = model_.Count() - rows; break;
    default: return;
  }
  // All codes end in this clamp, so the cases above may overshoot. With 25 entries and 10 rows the
  // last top index is 15; with 4 entries kSbBottom computes -6, which becomes 0.
  model_.SetTopIndex(std::clamp(top, 0, std::max(0, model_.Count() - rows)));
}

void MemoryListWindow::OnMessage(const platform::Message& message) {
  // These flags have a meaning only for mouse presses and keys. Other messages use lParam
  // differently, for example for a size or a scroll position, and their cases must not read them.
  const bool shift = (message.lParam & platform::kKeyShift) != 0;
  const bool control = (message.lParam & platform::kKeyControl) != 0;
  switch (message.code) {
    case kRepaintMessage:
      if (repaintPosted_) RepaintNow();
      break;
    case platform::kWmSize:
      model_.SetVisibleRows(std::max(1, canvas_->height() / kMemoryItemHeight));
      RepaintNow();
      break;
    case platform::kWmSizing: {
      const QRect proposed(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam),
                           platform::LowHalf(message.lParam), platform::HighHalf(message.lParam));
      Sizing(proposed);
      break;
    }
    case platform::kWmLButtonDown:
      leftHeld_ = true;
      Click(platform::HighHalf(message.wParam), shift, control);
      break;
    case platform::kWmMouseMove:
      if (leftHeld_) {
        const int index = RowAt(platform::HighHalf(message.wParam));
        // The press has set the anchor, so dragging selects from there to the row under the
        // pointer. Comparing with the caret avoids selecting again and telling the memory window
        // for every move within one row.
        if (model_.Valid(index) && index != model_.CaretIndex()) SelectAt(index, true, false, false);
      }
      break;
    case platform::kWmLButtonUp:
      leftHeld_ = false;
      break;
    case platform::kWmLButtonDblClk:
      // The first press of the pair has already gone through Click, so here only the presence of a
      // row under the pointer is checked.
      if (model_.Valid(RowAt(platform::HighHalf(message.wParam)))) memory_->DoubleClicked();
      break;
    case platform::kWmRButtonDown:
      RightButtonDown(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam), shift);
      break;
    case platform::kWmRButtonUp:
      RightButtonUp(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam));
      break;
    case platform::kWmKeyDown:
      KeyDown(static_cast<uint8_t>(message.wParam), shift, control);
      break;
    case platform::kWmChar:
      Char(static_cast<uint8_t>(message.wParam));
      break;
    case platform::kWmVScroll:
      Scroll(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
      break;
    case platform::kWmSetFocus:
      // The caret frame is drawn only while this flag is set, so both gaining and losing the focus
      // need a repaint.
      hasFocus_ = true;
      Repaint();
      break;
    case platform::kWmKillFocus:
      hasFocus_ = false;
      Repaint();
      break;
    default:
      break;
  }
}

}  // namespace tav
