/*
 * Turns the text of an edited box back into a value and runs the editor window that supplies it.
 * EditTurtleBox measures the box, creates the window and pumps messages until gOpen falls. The
 * window deletes itself when it closes, so the outcome comes back through the shared flags gOpen
 * and gStored and not through the object. Closing goes through CanClose, which stores a changed
 * text by way of StoreText and ReadBoxText; a text the reader refuses makes it return false, and
 * the loop goes on.
 */
#include "workspace/box_editor.h"

#include <QMainWindow>
#include <algorithm>

#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/turtle_box_services.h"
#include "core/syntax/reader.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/logo_application.h"
#include "frame/main_window.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "frame/message_boxes.h"
#include "frame/run_look.h"
#include "platform/key_translation.h"
#include "platform/metrics.h"
#include "platform/pump.h"
#include "platform/window_messages.h"
#include "workspace/workspace_accelerators.h"

namespace tav {

using namespace platform::metrics;

namespace {

constexpr size_t kBoxTextLimit = 9999;

// Set by the window's constructor once the frame exists, cleared by CanClose and by the
// destructor. Both flags are shared by all BoxEditWindow objects, so they can describe one editor
// at a time.
bool gOpen = false;
bool gStored = false;

// Serves the kinds whose text is parsed as a single line; ReadBoxText deals with the two line
// kinds earlier, in a mode of their own.
uint8_t ReaderModeOf(uint8_t kind) {
  switch (kind) {
    case kShowQuotedKind: return kReadLogo;
    case kShowKind: return kReadBlankWords;
    default: return kReadRestOfLine;
  }
}

// The editor of a box that shows its value from the top opens at the first line; one
// that shows the last lines, at the box's first shown line.
int EditorFirstLine(const BoxLayout& layout) {
  const uint8_t kind = layout.kind & kBoxKindBits;
  return kind == kShowKind || kind == kPrintKind || kind == kSliderKind ? 0 : layout.firstLine;
}

bool MemoryWindowShown() {
  MemoryWindowFace* memory = TheMemoryWindow();
  return memory != nullptr && memory->Window()->IsVisible();
}

void ToggleMemoryWindow() {
  if (MainWindow == nullptr) return;
  platform::SendMessage(MainWindow, platform::kWmCommand, kCmdMemoryWindow);
  MainWindow->Widget()->activateWindow();
}

}  // namespace

Value ReadBoxText(const ByteString& textIn, uint8_t kind) {
  // Bytes past the limit are dropped without a notice: a text of 10050 bytes loses its last 51.
  ByteString text = textIn.substr(0, std::min(textIn.size(), kBoxTextLimit));
  // The loop below stops on ErrorCode and StoreText tests it afterwards, so an error left from
  // earlier must not pass for one of this text.
  ClearError();
  Value result;
  if (kind == kLinesKind || kind == kMarkedLinesKind) {
    if (text.empty()) return EmptyList;
    int lines = 0;
    size_t at = 0;
    // Each pass parses up to the next CR and leaves one list on the operand stack, while lines
    // counts the pushes. In "a", CR, LF, "b" the first pass takes bytes 0 to 1, skips the LF and
    // goes on at 3.
    while (!ErrorState.ErrorCode) {
      const size_t end = std::min(text.view().find('\r', at), text.size());
      LineReader.ReaderMode = kReadBlankWordsKeep;
      PushOperand(EmptyIfNil(ParseLine(text.substr(at, end - at))));
      ++lines;
      if (end >= text.size()) break;
      at = end + 1;
      if (at < text.size() && text[at] == '\n') ++at;
      // A break at the very end still opens a last, empty line: "a" and a CR give two lists, the
      // second one empty.
      if (at >= text.size()) {
        PushOperand(EmptyList);
        ++lines;
        break;
      }
    }
    LineReader.ReaderMode = kReadLogo;
    if (ErrorState.ErrorCode) {
      // The line that failed was pushed and counted as well, so this leaves the operand stack as
      // it was found.
      DropOperands(lines);
      return Value();
    }
    return MakeList(lines);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') text.at(i) = ' ';
    if (text[i] == '\n') text.at(i) = kCharTextBreak;
  }
  LineReader.ReaderMode = ReaderModeOf(kind);
  Root list(EmptyIfNil(ParseLine(text)));
  // Put back before the error test, so that a refused text leaves the shared reader in its usual
  // mode too.
  LineReader.ReaderMode = kReadLogo;
  if (ErrorState.ErrorCode) return Value();
  if (IsEmptyList(list)) return EmptyWord;
  if (!ListNext(list)) return ListFirst(list);
  result = list;
  return result;
}

bool BoxEditWindow::Open() { return gOpen; }
bool BoxEditWindow::Stored() { return gStored; }

bool EditTurtleBox(Value recordValue, Value turtleValue) {
  Root record(recordValue), turtle(turtleValue);
  Root value(GetRef(record, name_record::kValue));
  BoxLayout layout;
  if (!LayoutBoxText(value, turtle, &layout)) return false;
  int top = layout.top;
  // A box without a title gets a rectangle that starts one title height higher while its bottom
  // stays: top 100, bottom 149 and a title height of 16 give top 84 and height 66.
  if (!layout.hasTitle) top -= layout.titleHeight;
  int width = layout.right - layout.left + 1;
  int height = layout.bottom - top + 1;
  if ((layout.kind & kBoxKindBits) == kSliderKind) {
    width = 8 * layout.cellWidth + 3;
    height = layout.cellHeight + layout.titleHeight + 4;
  }
  const ByteString title = GetString(GetRef(record, name_record::kName));
  KillRunTimer();
  const bool memoryShown = MemoryWindowShown();
  if (memoryShown) ToggleMemoryWindow();
  // Cleared before the window is created, because the constructor raises gOpen.
  gOpen = false;
  gStored = false;
  auto* editor = new BoxEditWindow(MainWindow, title, layout.left, top, width, height, layout);
  if (!editor->IsValid() || !editor->SetupBoxWindow()) {
    delete editor;
    gOpen = false;
  } else {
    ShowBoxTurtle(turtle, false);
    // The loop ends when CanClose clears gOpen. By then the editor may have deleted itself, so the
    // pointer must not be used after the loop.
    editor->Show();
    while (gOpen) platform::pump(platform::PumpWait::kWait);
    if (MainWindow != nullptr) MainWindow->Widget()->activateWindow();
    ShowBoxTurtle(turtle, true);
  }
  if (memoryShown) ToggleMemoryWindow();
  return gStored;
}

// The frame is set outside the box so that the client lies just within its one-pixel edge. With a
// frame 4 wide, x 100 and width 50, the window starts at 97 and the client at 101; the window is
// 56 wide plus the size box.
BoxEditWindow::BoxEditWindow(LogoWindow* parent, const ByteString& title, int x, int y, int width, int height,
                             const BoxLayout& layout)
    : LogoProcWindow(parent, title, x - (kFrameWidth - 1), y - (kFrameHeight - 1), width + 2 * kFrameWidth - 2 + kSizeBoxWidth,
                     height + 2 * kFrameHeight - 2,
                     EditorFirstLine(layout)),
      boxName_(title.substr(0, std::min<size_t>(title.size(), 16))),
      text_(layout.text),
      kind_(layout.kind & kBoxKindBits) {
  // Without a frame gOpen stays false and disabledWindows_ stays null, which is why the destructor
  // tests it.
  if (Frame() == nullptr) return;
  Frame()->setObjectName(QStringLiteral("BoxEditWindow"));
  // On the screen: pushed left or up when it would pass the right or bottom edge.
  QRect g = Frame()->geometry();
  // The outer max wins for a window wider than the screen: it starts at 0 and passes the right
  // edge.
  g.moveLeft(std::max(0, std::min(g.left(), ScreenWidth() - g.width())));
  g.moveTop(std::max(0, std::min(g.top(), ScreenHeight() - g.height())));
  Frame()->move(g.topLeft());
  SetBoxKind(kind_);
  SetHasScrollBars(false);
  Model().highlight = false;
  Model().autoIndent = false;
  SetMinimumTrackingSize(g.width(), g.height());
  accelerators_ = WorkspaceAccelerators("BOXEDIT");
  gOpen = true;
  // Every other window is disabled as under a modal lock, but no lock is counted: that
  // would turn the application's accelerators off, and the editor's own keys (F12, the
  // clipboard keys) must work.
  disabledWindows_ = std::make_unique<ModalLockList>();
  if (MainWindow != nullptr) {
    // Only a window that was enabled is noted, so one disabled for another reason is not enabled
    // by the destructor.
    if (MainWindow->IsEnabled()) {
      MainWindow->Enable(false);
      disabledWindows_->Add(MainWindow);
    }
    MainWindow->ModalLock(this, *disabledWindows_);
  }
}

BoxEditWindow::~BoxEditWindow() {
  if (disabledWindows_) disabledWindows_->EnableAll();
  gOpen = false;
}

bool BoxEditWindow::SetupBoxWindow() {
  SetupWindow();
  Frame()->raise();
  if (!ClearText()) {
    cancelled_ = true;
    return false;
  }
  // While this is set ReportEditorError keeps quiet, so a failed fill shows the one notice below.
  loading_ = true;
  const bool filled = AppendText(text_) && FinishText(false);
  if (!filled) {
    loading_ = false;
    ShowNotice(this, CopyMessageText(kMessageNoTextMemory), CopyMessageText(kMessageAttention));
    return false;
  }
  // CanClose goes by IsModified, so the filled text has to count as unchanged or closing at once
  // would store it.
  ClearModified();
  if (kind_ == kSliderKind) {
    SelectRange(1, static_cast<TextPos>(text_.size()) + 1);
  } else {
    ResetCaret(false);
  }
  loading_ = false;
  return true;
}

// Leaves the variable alone when the text is refused; the frame is raised again after the report
// to the memory window, and the false result keeps the editor open.
bool BoxEditWindow::StoreText() {
  const ByteString text = GetTextRange(0, GetTextEnd());
  Root value(ReadBoxText(text, kind_));
  if (ErrorState.ErrorCode) {
    SetErrorDatum(MakeWord(boxName_));
    ReportErrorToMemoryWindow(0, kKindCommandError, 0);
    Frame()->raise();
    return false;
  }
  SetBoxVariable(boxName_, value);
  gStored = true;
  return true;
}

bool BoxEditWindow::CanClose() {
  if (!cancelled_ && IsModified() && !StoreText()) return false;
  gOpen = false;
  return true;
}

// An editor with nothing to store answers true and stays open; one with changes stores them and is
// deleted, so a caller must not use it afterwards.
bool BoxEditWindow::CloseEditorsAsking() {
  if (cancelled_ || !IsModified()) return true;
  if (!CanClose()) return false;
  delete this;
  return true;
}

void BoxEditWindow::CloseWindow() {
  if (CanClose()) delete this;
}

void BoxEditWindow::CharTyped(uint8_t c) {
  if (c == platform::kCharEscape) {
    // Must be set before the close command, since CanClose would otherwise store the changed text.
    // The object may be gone after that command, hence the immediate return.
    cancelled_ = true;
    OnSysCommand(platform::kScClose);
    return;
  }
  LogoProcWindow::CharTyped(c);
}

void BoxEditWindow::ReportEditorError(uint16_t error) {
  if (!loading_) LogoProcWindow::ReportEditorError(error);
}

void BoxEditWindow::OnCommand(int id) {
  if (id == kCmdKeepAndClose) {
    OnSysCommand(platform::kScClose);
    return;
  }
  LogoProcWindow::OnCommand(id);
}

void BoxEditWindow::OnSysCommand(int command) {
  // The low four bits of a system command are reserved for the system's own use, so they are
  // masked off before comparing.
  if ((command & 0xFFF0) == platform::kScMinimize) command = platform::kScClose;
  if ((command & 0xFFF0) == platform::kScClose) {
    CloseWindow();
    return;
  }
  LogoProcWindow::OnSysCommand(command);
}

void BoxEditWindow::OnMessage(const platform::Message& message) {
  if (AcceleratorMessage(message, accelerators_)) return;
  LogoProcWindow::OnMessage(message);
}

}  // namespace tav
