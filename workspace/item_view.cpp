/*
 * Shows one workspace item in a captioned window inside the pane and opens the editor on it. The
 * canvas turns Qt mouse events into posted messages, which OnMessage hands on to selection,
 * dragging or editing. The item's content is not kept: it is looked up by name and printed or
 * drawn again for each paint, while Setup records only measurements and the marks that
 * OpenItemEditor checks later. A new view stays hidden until Setup has sized it. OpenItemEditor
 * hides it again, and it refuses to close until EditorGone has detached the editor.
 */
#include "workspace/item_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/eval/evaluator.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/services/image_edit_services.h"
#include "core/services/run_state.h"
#include "core/services/turtle_box_services.h"
#include "frame/debug_marker.h"
#include "frame/main_window.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "frame/system_menu.h"
#include "platform/backed_widget.h"
#include "platform/beep.h"
#include "platform/caption_frame.h"
#include "platform/glyph_cells.h"
#include "platform/key_translation.h"
#include "platform/metrics.h"
#include "platform/raster/raster_device.h"
#include "platform/system_fonts.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "workspace/drag_cursor.h"
#include "workspace/item_editor.h"
#include "workspace/memory_entry.h"
#include "workspace/memory_window_host.h"

namespace tav {

using platform::metrics::kBorderHeight;
using platform::metrics::kBorderWidth;

namespace {

constexpr uint32_t kMarkerColour = 0xFF00FF;
constexpr int kPhaseGap = 2;
// Variables with longer names cannot be dragged; StartDrag ignores them.
constexpr size_t kDragNameLimit = 16;
// Created at the pane's place, this size, then sized by the set-up.
constexpr int kStartWidth = 300, kStartHeight = 150;

bool ShiftHeld(const platform::Message& m) { return (m.lParam & platform::kKeyShift) != 0; }
bool ControlHeld(const platform::Message& m) { return (m.lParam & platform::kKeyControl) != 0; }

}  // namespace

// The view's client area: it only translates, and copies what the view painted.
class ItemViewCanvas : public platform::BackedWidget {
 public:
  ItemViewCanvas(ItemViewWindow* owner, QWidget* parent) : platform::BackedWidget(parent), owner_(owner) {}

 protected:
  void PaintArea(const QRect& area) override { owner_->Paint(area); }
  // The system colour is combined with a full alpha byte, as QRgb needs it for an opaque fill.
  QRgb FillColour() const override { return 0xFF000000 | platform::metrics::SystemColour(platform::metrics::kColourWindow); }

  // The right button carries screen coordinates, the others canvas coordinates. EndDrag needs a
  // screen position because the drop may land in another window, and OpenEditorAtPhase needs the x
  // within the canvas.
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint p = event->position().toPoint();
    const intptr_t where = platform::PackPair(p.x(), p.y());
    const QPoint s = event->globalPosition().toPoint();
    const intptr_t keys = platform::KeyFlags(event->modifiers());
    switch (event->button()) {
      case Qt::LeftButton: platform::PostMessage(owner_, platform::kWmLButtonDown, where, keys); break;
      case Qt::RightButton: platform::PostMessage(owner_, platform::kWmRButtonDown, platform::PackPair(s.x(), s.y()), keys); break;
      case Qt::MiddleButton: platform::PostMessage(owner_, platform::kWmMButtonDown, where, keys); break;
      default: break;
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // A fast second press of another button must still count as a press, since Qt reports it only
    // as a double click.
    if (event->button() != Qt::LeftButton) return mousePressEvent(event);
    platform::PostMouseAt(owner_, platform::kWmLButtonDblClk, *event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::RightButton) return;
    const QPoint s = event->globalPosition().toPoint();
    platform::PostMessage(owner_, platform::kWmRButtonUp, platform::PackPair(s.x(), s.y()));
  }

 private:
  ItemViewWindow* owner_;
};

// The caller must still run Setup to size and show the view. The view frees itself in CloseWindow.
ItemViewWindow* ItemViewWindow::CreateItemViewWindow(ItemViewPane* pane, const ByteString& entryText, uint8_t kind,
                                                     int x, int y, uint32_t id) {
  auto* view = new ItemViewWindow(pane, entryText, kind, id);
  view->frame_->move(x, y);
  return view;
}

ItemViewWindow::ItemViewWindow(ItemViewPane* pane, const ByteString& entryText, uint8_t kind, uint32_t id)
    : LogoWindow(pane->PaneWindow()), pane_(pane), entryText_(entryText), kind_(kind), id_(id) {
  frame_ = new platform::CaptionFrame(pane->PaneWindow()->ClientWidget(), this);
  frame_->setObjectName(QStringLiteral("LogoProcWindow"));
  frame_->hide();
  canvas_ = new ItemViewCanvas(this, frame_);
  frame_->SetClient(canvas_);
  frame_->SetCaption(ToQString(ItemName()));
  frame_->resize(kStartWidth, kStartHeight);
  SetWidget(frame_);
  if (MemoryWindowHost* memory = TheMemoryWindowHost()) memory->RegisterView(this);
}

// Both the memory window and an open editor hold a pointer to this view, so each is told to drop
// it before the object goes.
ItemViewWindow::~ItemViewWindow() {
  drawingEnabled_ = false;
  if (MemoryWindowHost* memory = TheMemoryWindowHost()) memory->ForgetView(this);
  if (editor_ != nullptr) editor_->ForgetView();
}

// Strips the kind in front and the blank behind: "2size " has 6 characters, so 4 are taken from
// index 1, giving "size". A text too short to hold both gives an empty name.
ByteString ItemViewWindow::ItemName() const {
  if (entryText_.size() < 2) return ByteString();
  return entryText_.substr(1, entryText_.size() - 2);
}

// Looked up afresh on each call, so the view follows a redefinition or erasure and holds no cell
// that would need rooting. The result may be 0.
Value ItemViewWindow::Record() const { return LookupName(NameStore.NameTree, ItemName()); }

QRect ItemViewWindow::Geometry() const { return frame_->geometry(); }

bool ItemViewWindow::CaptionActive() const { return frame_->Active(); }

void ItemViewWindow::SetCaptionActive(bool active) { frame_->SetActive(active); }

// All three must be reset together: a left-over editor_ would block closing, editing_ would block
// the next double click, and printedIntoEditor_ would keep Paint from drawing.
void ItemViewWindow::EditorGone() {
  editor_ = nullptr;
  editing_ = false;
  printedIntoEditor_ = false;
}

// Gives -1 when no line is to be marked: the item is not a procedure, no marker is active, or the
// marker belongs to another procedure.
int ItemViewWindow::DebugMarkerLine() const {
  if (kind_ != kKindProcedure || !DebugMarkerActive()) return -1;
  if (CompareFolded(GetString(DebugMarker.DebugProcedure), ItemName()) != 0) return -1;
  return DebugMarker.DebugLine;
}

// ---- Set-up ----------------------------------------------------------------------------

void ItemViewWindow::Setup() {
  frame_->SetSystemMenuBox(true);
  const int captionWidth = platform::CaptionFrame::CaptionTextWidth(ToQString(ItemName()));
  // Room for both borders, two boxes and the whole caption, so that a short item does not cut off
  // its name.
  minimumWidth_ = 2 * kBorderWidth + 2 * platform::metrics::kSizeBoxWidth + captionWidth + 3;
  PrintedItem printed = PrintItem(kind_, Record());
  picture_ = printed.picture;
  holdsImage_ = printed.holdsImage;
  lineTooLong_ = printed.lineTooLong;
  int clientWidth = 0, clientHeight = 0;
  if (picture_) {
    Root value(GetRef(Record(), name_record::kValue));
    // For a picture widest_ and last_ are pixel measures; in the text branch below they are column
    // and line indexes. Code using them has to look at picture_ first.
    MeasureImagePhases(value, kPhaseGap, &widest_, &last_);
    clientWidth = widest_ + 1;
    clientHeight = last_;
  } else {
    widest_ = printed.widestColumn;
    last_ = printed.lastLine;
    clientWidth = (widest_ + 1) * platform::kFixedCellWidth + 1;
    clientHeight = (last_ + 1) * platform::kFixedCellHeight;
  }
  QSize size = platform::CaptionFrame::FrameSizeFor(QSize(clientWidth, clientHeight));
  size.setWidth(std::max(size.width(), minimumWidth_));
  frame_->resize(size);
  canvas_->InvalidateAll();
  frame_->show();
  pane_->UpdatePaneScrollBars();
}

// Measures the item again after a change; hiding first keeps the resizing out of sight, and Setup
// shows the frame again.
void ItemViewWindow::Refresh() {
  frame_->hide();
  Setup();
}

void ItemViewWindow::RepaintItemView() {
  canvas_->InvalidateAll();
  canvas_->UpdateNow();
}

void ItemViewWindow::BringToTop() { frame_->raise(); }

void ItemViewWindow::BringItemViewToTop() {
  BringToTop();
  MemoryWindowHost* memory = TheMemoryWindowHost();
  if (memory == nullptr) return;
  memory->SelectMemoryEntry(entryText_, true);
  RepaintItemView();
  memory->SelectionChanged();
}

// ---- Painting --------------------------------------------------------------------------

void ItemViewWindow::Paint(const QRect& area) {
  // Once the text has gone into an editor, the view draws nothing until EditorGone.
  if (!drawingEnabled_ || printedIntoEditor_) return;
  QImage& image = canvas_->Backing();
  const int scale = canvas_->Scale();
  const uint32_t window = platform::metrics::SystemColour(platform::metrics::kColourWindow);
  const QRect client = canvas_->rect();
  // The backing image is in device pixels, so canvas coordinates are multiplied by the scale here
  // and in the drawing below.
  platform::FillDeviceRect(image, QRect(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale),
                           window);
  Value record = Record();
  if (picture_ && record) {
    Root value(GetRef(record, name_record::kValue));
    int width = 0, height = 0;
    // Measured again rather than taken from Setup, because the value may have changed since then.
    MeasureImagePhases(value, kPhaseGap, &width, &height);
    if (width > 0 && height > 0) {
      std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(width, height);
      if (bitmap) {
        // Swaps the red and blue bytes of the window colour for the bitmap: 0x123456 becomes
        // 0x563412.
        bitmap->Fill(((window & 0xFF) << 16) | (window & 0xFF00) | ((window >> 16) & 0xFF));
        {
          // The inner block ends the device context before the bitmap's pixels are read.
          DeviceContext dc(bitmap.get());
          DrawImagePhases(dc, 0, 0, kPhaseGap, value, 1, ImagePhaseCount(value));
        }
        const QImage& pixels = bitmap->image();
        for (int y = 0; y < pixels.height(); ++y) {
          const QRgb* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
          for (int x = 0; x < pixels.width(); ++x) {
            // Each image pixel becomes a square of scale by scale device pixels. The whole picture
            // is copied, whatever the area asked for.
            platform::FillDeviceRect(image, QRect(x * scale, y * scale, scale, scale), row[x] & 0xFFFFFF);
          }
        }
      }
    }
    canvas_->MarkChanged(area);
    return;
  }
  const PrintedItem printed = PrintItem(kind_, record);
  const int marker = DebugMarkerLine();
  const uint32_t text = platform::metrics::SystemColour(platform::metrics::kColourWindowText);
  for (size_t l = 0; l < printed.lines.size(); ++l) {
    const int line = static_cast<int>(l);
    const int y = line * platform::kFixedCellHeight;
    // Skips lines wholly outside the area. QRect::bottom() is the last row inside it, hence the
    // strict comparison there and the inclusive one at the top.
    if (y > area.bottom() || y + platform::kFixedCellHeight <= area.top()) continue;
    const bool marked = marker >= 0 && line >= 1 && line >= marker && line <= marker + DebugMarker.DebugLineSpan;
    const uint32_t back = marked ? kMarkerColour : window;
    if (marked) {
      // Fills the full client width, so the band reaches past the end of the text; the cells are
      // then drawn on the same colour.
      platform::FillDeviceRect(image, QRect(0, y * scale, client.width() * scale, platform::kFixedCellHeight * scale),
                               kMarkerColour);
    }
    const ByteString& chars = printed.lines[l];
    platform::DrawFixedCells(image, 0, y * scale, chars.data(), static_cast<int>(chars.size()), text, back, scale);
  }
  canvas_->MarkChanged(area);
}

// ---- Mouse -----------------------------------------------------------------------------

void ItemViewWindow::ButtonDown(bool control) {
  BringToTop();
  MemoryWindowHost* memory = TheMemoryWindowHost();
  if (memory == nullptr) return;
  memory->SelectMemoryEntry(entryText_, !control);
  memory->FocusList();
}

void ItemViewWindow::StartDrag(bool shift) {
  // Cleared first, so that a refused start leaves EndDrag nothing to finish.
  dragging_ = false;
  if (!shift || kind_ != kKindVariable) return;
  Value record = Record();
  Value value = record ? GetRef(record, name_record::kValue) : Value();
  const ByteString name = ItemName();
  // Only a variable that has a value other than an image can be dragged.
  if (!value || IsImage(value) || name.size() > kDragNameLimit) return;
  if (MainWindow != nullptr) {
    platform::SendMessage(MainWindow, platform::kWmCommand, kCmdMemoryWindow);
    MainWindow->Widget()->activateWindow();
  }
  dragging_ = true;
  dragName_ = name;
  canvas_->setCursor(MakeDragCursor(name));
  // With the mouse grabbed, the release reaches the canvas wherever the pointer is, and from there
  // EndDrag.
  canvas_->grabMouse();
}

void ItemViewWindow::EndDrag(int screenX, int screenY) {
  // Each right-button release arrives here, also those that end no drag.
  if (!dragging_) return;
  // The grab and the cursor are undone before the drop, so that neither outlasts it, whether it
  // succeeds or beeps.
  canvas_->releaseMouse();
  dragging_ = false;
  canvas_->unsetCursor();
  if (!DropVariableBox(dragName_, screenX, screenY)) platform::SystemBeep();
  dragName_.clear();
  if (MainWindow != nullptr) platform::SendMessage(MainWindow, platform::kWmCommand, kCmdMemoryWindow);
  if (MemoryWindowHost* memory = TheMemoryWindowHost()) memory->Frame()->activateWindow();
}

void ItemViewWindow::OpenEditorAtPhase(int x) {
  if (CurrentRunState() != kRunIdle || editing_) return;
  MemoryWindowHost* memory = TheMemoryWindowHost();
  if (memory == nullptr) return;
  if (picture_) {
    Value record = Record();
    Value image = record ? GetRef(record, name_record::kValue) : Value();
    const int count = ImagePhaseCount(image);
    int phase = 0;
    // c is the right edge of phase k, and starting at minus the gap makes the first edge equal the
    // first width. Widths 10 and 20 give edges 10 and 32: x = 11, in the gap, picks phase 2, and
    // an x beyond 32 also ends on the last phase.
    int c = -2;
    for (int k = 1; k <= count; ++k) {
      c += ReadPhaseFields(ImagePhase(image, k - 1)).width + kPhaseGap;
      phase = k;
      if (c >= x) break;
    }
    // Leaves the 1-based phase number with the memory window before the editor is opened; 0 means
    // the image has no phases.
    memory->lineForNextEditor = static_cast<uint16_t>(phase);
  }
  // Cleared so that an error found afterwards comes from this attempt. A false result without an
  // error means the user kept the other editor open, which needs no report.
  ClearError();
  if (!OpenItemEditor() && ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
}

// ---- Opening the editor ----------------------------------------------------------------

bool ItemViewWindow::OpenItemEditor() {
  MemoryWindowHost* memory = TheMemoryWindowHost();
  if (memory == nullptr) return false;
  const ByteString name = ItemName();
  Root datum(MakeWord(name));
  Value record = Record();
  if (kind_ == kKindVariable && (!record || !GetRef(record, name_record::kValue))) {
    SetError(kErrorEditNoValue, datum);
    return false;
  }
  if (kind_ == kKindProcedure && record && IsProcedureRunning(record)) {
    SetError(kErrorEditProcedureRunning, datum);
    return false;
  }
  if (lineTooLong_) {
    SetError(kErrorEditLineTooLong, datum);
    return false;
  }
  if (holdsImage_ && !picture_) {
    SetError(kErrorEditHoldsImage, datum);
    return false;
  }
  // Asked only after the checks above, so that an item that cannot be edited does not cost the
  // user the editor already open.
  if (!memory->CloseActiveEditorAsking()) return false;
  editing_ = true;
  printedIntoEditor_ = false;
  std::string handedFile;
  if (picture_) {
    // The record is looked up again because closing the other editor may have stored into the
    // workspace since the checks; the text branch below does the same.
    Root image(GetRef(Record(), name_record::kValue));
    if (!WriteImageForEditor(image, &handedFile)) {
      SetError(kErrorCannotPrepareImage, datum);
      editing_ = false;
      return false;
    }
  }
  using namespace platform::metrics;
  const QRect geometry = Geometry();
  // Keeps the view's client size: its borders are taken off, then the editor's frame, a scroll bar
  // and 5 spare pixels are added.
  const int width = 2 * kFrameWidth + geometry.width() - 2 * kBorderWidth + kVScrollWidth + 5;
  const int height = 2 * kFrameHeight + geometry.height() - 2 * kBorderHeight + kHScrollHeight + 5;
  ClearError();
  ItemEditWindow* editor =
      ItemEditWindow::CreateItemEditWindow(pane_->PaneWindow(), name, width, height, this, picture_, handedFile);
  if (editor == nullptr) {
    // An error already set by the editor's construction is more exact and is kept; only a silent
    // failure gets a general one.
    if (!ErrorState.ErrorCode) {
      if (picture_) {
        SetError(kErrorCannotPrepareImage, datum);
      } else {
        SetErrorText(name);
        SetError(kErrorCannotOpenEditor, datum);
      }
    }
    editing_ = false;
    return false;
  }
  editor_ = editor;
  if (!picture_) {
    const PrintedItem printed = PrintItem(kind_, Record());
    editor->ClearText();
    bool appended = editor->AppendText(printed.text) && editor->FinishText(false);
    printedIntoEditor_ = true;
    // Filling the editor is not a change by the user, so the mark is cleared before any close
    // could ask about it.
    editor->ClearModified();
    if (!appended) {
      editor->CloseItemEditorAsking();
      // The editor may be gone after the close, so nothing below may touch it.
      return true;
    }
    editor->ResetCaret(kind_ == kKindProcedure);
    editor->Show();
  }
  frame_->hide();
  pane_->UpdatePaneScrollBars();
  return true;
}

// ---- Messages --------------------------------------------------------------------------

void ItemViewWindow::CloseWindow() {
  if (editor_ != nullptr) return;  // the editor goes first
  // The object ends here; callers must not use the view after CloseWindow unless an editor kept it
  // open.
  delete this;
}

void ItemViewWindow::OnSysCommand(int command) {
  // The low four bits of a system command are reserved for the system and must be masked off
  // before comparing.
  const int sc = command & 0xFFF0;
  if (sc == platform::kScMinimize || sc == platform::kScClose) {
    // Closing goes through the memory window as a command, so the view is not deleted directly
    // from its own system command.
    if (MemoryWindowHost* memory = TheMemoryWindowHost()) platform::SendMessage(memory->Window(), platform::kWmCommand, kCmdCloseEntries);
    return;
  }
  LogoWindow::OnSysCommand(command);
}

void ItemViewWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmLButtonDown:
    case platform::kWmMButtonDown:
    case platform::kWmNcLButtonDown:
    case platform::kWmNcMButtonDown:
      ButtonDown(ControlHeld(message));
      break;
    case platform::kWmRButtonDown:
    case platform::kWmNcRButtonDown:
      ButtonDown(ControlHeld(message));
      StartDrag(ShiftHeld(message));
      break;
    case platform::kWmRButtonUp:
    case platform::kWmNcRButtonUp:
      EndDrag(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam));
      break;
    case platform::kWmLButtonDblClk:
      OpenEditorAtPhase(platform::LowHalf(message.wParam));
      break;
    case platform::kWmMoving: {
      frame_->move(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam));
      // Moving a view can change how far the pane has to scroll.
      pane_->UpdatePaneScrollBars();
      break;
    }
    case platform::kWmContextMenu: {
      SystemMenu menu;
      BuildDialogSysMenu(menu);
      PopupSystemMenu(menu, frame_, QPoint(platform::LowHalf(message.wParam), platform::HighHalf(message.wParam)), this);
      break;
    }
    default:
      break;
  }
}

}  // namespace tav
