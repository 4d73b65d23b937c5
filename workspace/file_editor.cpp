/*
 * Runs a text editor window over one file, from creation through loading, saving and running to
 * closing. OpenFileWindow builds the frame and then SetupFileWindow, which names the window and
 * loads the file. Three flags steer the rest: untitled_ sends a save through the file dialog,
 * loading_ silences editor errors during a load, and forceClose_ lets the window close without a
 * question. Commands that would discard text go through AskSaveFile first. The last file name is
 * shared by all editor windows.
 */
#include "workspace/file_editor.h"

#include <QMainWindow>
#include <QMenuBar>
#include <algorithm>

#include "core/codes/error_numbers.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/primitives/file_names.h"
#include "core/primitives/text_io.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/buttons_window.h"
#include "frame/cascade_positions.h"
#include "frame/file_dialogs.h"
#include "frame/help_contexts.h"
#include "frame/logo_application.h"
#include "frame/lesson_window.h"
#include "frame/logo_dialog.h"
#include "frame/main_window.h"
#include "frame/memory_window_link.h"
#include "frame/menu_bar.h"
#include "frame/menu_commands.h"
#include "frame/message_boxes.h"
#include "frame/run_look.h"
#include "frame/text_window.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "platform/metrics.h"
#include "platform/safe_save.h"
#include "platform/system_fonts.h"
#include "platform/temp_files.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "workspace/text_buffer.h"
#include "workspace/workspace_accelerators.h"

namespace tav {

using namespace platform::metrics;

namespace {

// The piece size for reading and writing alike.
constexpr size_t kPiece = 1024;
constexpr size_t kNameLimit = 80;
// The text area a new window is sized for, in character cells; OpenFileWindow adds the frame,
// caption and scroll bars.
constexpr int kColumns = 50, kRows = 15;

// Follows the latest non-empty name given to an editor window; a successful save sets it again,
// since another window may have changed it meanwhile.
ByteString gDefaultFileName;

bool IsTextByte(uint8_t c) { return c == 9 || c == 10 || c == 13 || c >= 32; }

// Without a main window the callers get an empty menu, so they can enable and disable items
// without a check of their own.
MenuModel& MainMenu() {
  static MenuModel none;
  return MainWindow != nullptr ? MainWindow->Menus().main : none;
}

}  // namespace

ByteString DefaultFileName() { return gDefaultFileName; }

void OpenFileWindow(const ByteString& fileName) {
  // The prompt that follows `editfile` leaves the new window the active one.
  if (LogoFileWindow* window = LogoFileWindow::OpenFileWindow(MainWindow, fileName)) SetWindowToActivate(window);
}

LogoFileWindow* LogoFileWindow::OpenFileWindow(LogoWindow* parent, const ByteString& name) {
  // File editors take their places in turn with the lesson windows.
  const QPoint place = NextCascadePosition();
  const int x = place.x(), y = place.y();
  const int width = 2 * kFrameWidth + kColumns * platform::kFixedCellWidth + kVScrollWidth - 1;
  const int height = 2 * kFrameHeight + kRows * platform::kFixedCellHeight + kCaptionHeight + kHScrollHeight - 1;
  auto* window = new LogoFileWindow(parent, name.substr(0, std::min(name.size(), kNameLimit)), x, y, width, height);
  // A window that fails here is deleted before it is shown, so the caller gets either a shown
  // window or null.
  if (!window->IsValid() || !window->SetupFileWindow()) {
    delete window;
    return nullptr;
  }
  window->Show();
  return window;
}

LogoFileWindow::LogoFileWindow(LogoWindow* parent, const ByteString& fileName, int x, int y, int width, int height)
    : LogoProcWindow(parent, CopyMessageText(kMessageFileEditorTitle), x, y, width, height), fileName_(fileName), width_(width),
      height_(height) {
  if (Frame() == nullptr) return;
  Frame()->setObjectName(QStringLiteral("LogoFileWindow"));
  std::optional<tav::Menu> menu = LoadBlobMenu("EDIT_MENU31");
  if (menu) menu_ = MenuModel(*std::move(menu));
  Frame()->setMenuBar(new QMenuBar(Frame()));
  // The bar view works on menu_ by pointer. menu_ is declared before menuBar_ and so is destroyed
  // after it; keep that order.
  menuBar_ = std::make_unique<MenuBarView>(Frame()->menuBar(), this);
  menuBar_->Show(&menu_);
  accelerators_ = WorkspaceAccelerators("EDITCOMMANDS");
  MainMenu().EnableMenuItem(kCmdNextWindow, true);
}

LogoFileWindow::~LogoFileWindow() {
  if (MainWindow != nullptr) {
    // The chooser was attached to this window during setup and is handed back to the main window
    // before this one goes.
    ReparentChooserWindow(MainWindow);
    MainWindow->Widget()->activateWindow();
    // Counted before this window goes: it is one of them while it is still shown.
    if (CountFrameWindows(MainWindow) - (IsVisibleFrameWindow(this) ? 1 : 0) < 2) MainMenu().EnableMenuItem(kCmdNextWindow, false);
  }
}

bool LogoFileWindow::SetupFileWindow() {
  SetupWindow();
  KillRunTimer();
  if (MemoryWindowFace* memory = TheMemoryWindow()) memory->Window()->Enable(true);
  ReparentChooserWindow(this);
  // Called for an empty name too, because it also sets the caption.
  SetFileName(fileName_);
  if (fileName_.empty()) return true;
  // Status 0 loads the file, and a failed load fails the setup. Status 1 reports the error but
  // keeps the window; any other status leaves an empty window that holds the name, ready for a
  // first save.
  switch (FileOpenStatus(fileName_)) {
    case 0: return LoadFile();
    case 1: ReportFileError(kErrorCannotOpenFile); return true;
    default: return true;
  }
}

void LogoFileWindow::MoveFileWindow(int x, int y) {
  Frame()->move(x, y);
  Frame()->resize(width_, height_);
}

void LogoFileWindow::SetFileName(const ByteString& name) {
  fileName_ = name;
  // An untitled window leaves the shared default name as it was.
  if (!name.empty()) gDefaultFileName = name;
  const ByteString shown = name.empty() ? CopyMessageText(kMessageUntitledTitle) : name;
  const ByteString title = CopyMessageText(kMessageFileEditorTitle);
  ByteString caption;
  // The caption is at most 40 + 3 + 37 = 80 bytes: the title, the separator and the start of the
  // name.
  if (!title.empty()) {
    caption = title.substr(0, std::min<size_t>(title.size(), 40));
    caption.appendAscii(" - ");
    caption.append(shown.substr(0, std::min<size_t>(shown.size(), 37)));
  } else {
    caption = shown;
  }
  Frame()->setWindowTitle(ToQString(caption));
}

// ---- Errors --------------------------------------------------------------------------------

void LogoFileWindow::ReportFileError(uint16_t error) {
  // The error is recorded with the file name first, so that the report can refer to it.
  SetError(error, MakeWord(fileName_));
  ReportEditorError(error);
}

void LogoFileWindow::ReportEditorError(uint16_t error) {
  // Silent while loading_ is set, which is why LoadFile clears the flag before it reports a
  // failure of its own.
  if (!loading_) LogoProcWindow::ReportEditorError(error);
}

// ---- Reading and writing -----------------------------------------------------------------

bool LogoFileWindow::LoadFile() {
  BinaryFile file;
  if (!file.OpenRead(HostPath(fileName_))) {
    ReportFileError(kErrorCannotOpenFile);
    return false;
  }
  // The close is posted, not called, because closing deletes this object while its method is still
  // running. forceClose_ then spares the user the save question.
  if (!ClearText()) {
    forceClose_ = true;
    platform::PostMessage(this, platform::kWmClose);
    return false;
  }
  loading_ = true;
  bool whole = true;
  ByteString text;
  // The size is taken once and counted down: 2500 bytes are read as 1024, 1024 and 452.
  uint64_t remaining = file.Size();
  uint8_t piece[kPiece];
  while (remaining > 0) {
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(kPiece, remaining));
    const size_t got = file.Read(piece, wanted);
    // A short read counts as a failure. The pieces read before it are still put into the editor,
    // but the window becomes untitled, so that Save asks for a name and does not write the partial
    // text over the file.
    if (got != wanted) {
      loading_ = false;
      ReportFileError(kErrorCannotOpenFile);
      untitled_ = true;
      whole = false;
      break;
    }
    // One unsuitable byte refuses the whole file. No text has reached the editor yet, and NewFile
    // leaves the window empty and unnamed.
    if (!std::all_of(piece, piece + got, IsTextByte)) {
      loading_ = false;
      SetError(kErrorCannotOpenFile, MakeWord(fileName_));
      ReportErrorToEditor(this, kErrorCannotOpenFile, 6, 0);
      ClearModified();
      NewFile();
      return false;
    }
    for (size_t i = 0; i < got; ++i) text.push_back(piece[i] == 9 ? ' ' : piece[i]);
    remaining -= got;
  }
  // One normalising pass over the whole text, so a CR LF split by a piece stays one break.
  if (!AppendText(NormalizeLineEnds(text)) || !FinishText(false)) {
    ShowNotice(this, CopyMessageText(kMessageNoTextMemory), CopyMessageText(kMessageAttention));
    untitled_ = true;
    whole = false;
  }
  // After an incomplete load the modified mark is not cleared here.
  if (whole) {
    untitled_ = false;
    ClearModified();
  }
  SelectRange(1, 1);
  loading_ = false;
  return whole;
}

bool LogoFileWindow::WriteFile() {
  const ByteString text = GetTextRange(0, GetTextEnd());
  SafeSaveFile file;
  if (!file.Open(HostPath(fileName_))) {
    ReportFileError(kErrorCannotCreateFile);
    return false;
  }
  bool written = true;
  // Stops at the first piece that fails. An empty text skips the loop and is still committed,
  // which gives an empty file.
  for (size_t at = 0; at < text.size() && written; at += kPiece) {
    written = file.Write(text.data() + at, std::min(kPiece, text.size() - at));
  }
  if (!written || !file.Commit()) {
    ReportFileError(kErrorCannotCreateFile);
    return false;
  }
  untitled_ = false;
  ClearModified();
  gDefaultFileName = fileName_;
  // A teacher writing a lesson sees it change in its window at once.
  if (ProblemWindow* lesson = FindProblemWindow(MainWindow, fileName_)) RepaintWindowNow(lesson);
  return true;
}

bool LogoFileWindow::SaveFile() {
  if (untitled_) return SaveFileAs();
  // The result is not passed on: a failed write has already been reported and leaves the text
  // modified, which is what AskSaveFile looks at.
  WriteFile();
  return true;
}

bool LogoFileWindow::SaveFileAs() {
  // A window opened on a name that has no file yet proposes that name.
  ByteString path = fileName_;
  if (path.empty()) {
    path = ByteString::Ascii("*");
    CompleteFileName(path, ".lgo");
  }
  const FileDialogRequest request = LogoFilesRequest(false, 76, kHelpSaveEditorFile);
  // Cancelling the dialog or declining to overwrite returns before the name or the text is
  // touched.
  if (FileDialog(this, &path, request) != kIdOk || !ConfirmOverwrite(this, path)) return false;
  const ByteString old = fileName_;
  // WriteFile writes to fileName_, so the new name must be in place first; it is taken back if the
  // write fails.
  SetFileName(path);
  if (!WriteFile()) SetFileName(old);
  return true;
}

void LogoFileWindow::OpenFile() {
  if (!AskSaveFile()) return;
  ByteString path = ByteString::Ascii("*");
  CompleteFileName(path, ".lgo");
  const FileDialogRequest request = LogoFilesRequest(true, 92, 525);
  if (FileDialog(this, &path, request) != kIdOk) return;
  const ByteString old = fileName_;
  // Set before the probe so that an error names the chosen file and not the old one.
  SetFileName(path);
  // A file that cannot be opened leaves the text and its name as they were.
  BinaryFile probe;
  if (!probe.OpenRead(HostPath(path))) {
    ReportFileError(kErrorCannotOpenFile);
    SetFileName(old);
    return;
  }
  LoadFile();
  RepaintNow();
}

bool LogoFileWindow::AskSaveFile() {
  if (!IsModified()) return true;
  const ByteString name = fileName_.empty() ? CopyMessageText(kMessageUntitled) : fileName_;
  switch (AskYesNoCancel(this, FormatWithName(CopyMessageText(kMessageSaveChangesQuestion), name), CopyMessageText(kMessageFileChangedTitle))) {
    // SaveFile also answers true after a failed write, so the modified mark decides whether the
    // text really reached the disk.
    case kAnswerYesButton: return SaveFile() && !IsModified();
    case kAnswerNoButton: return true;
    default: return false;
  }
}

void LogoFileWindow::NewFile() {
  // If the text cannot be cleared, the window closes the same way as in LoadFile.
  if (!ClearText()) {
    forceClose_ = true;
    platform::PostMessage(this, platform::kWmClose);
    return;
  }
  RepaintNow();
  ClearModified();
  untitled_ = true;
  SetFileName(ByteString());
}

// ---- Run -----------------------------------------------------------------------------------

void LogoFileWindow::RunAsInput() {
  TextPos from = 0, to = 0;
  GetSelectionRange(from, to);
  // An empty selection means the whole text.
  if (from == to) {
    from = 0;
    to = GetTextEnd();
  }
  const ByteString text = GetTextRange(from, to);
  // The interpreter takes its input from a file, so the text goes through a temporary one. It is
  // deleted here only on failure; after success it must stay, as the interpreter still has to read
  // it.
  std::optional<std::string> temp = MakeTempFile("LGO");
  if (!temp) return;
  if (!SaveFileSafely(*temp, text.view()) || !OpenInputFile(*temp)) {
    DeleteTempFile(*temp);
    return;
  }
  ClearError();
  if (MainWindow == nullptr) return;
  if (LogoTextWindow* window = MainWindow->TextWindow()) {
    // The line waiting at the prompt is given up, and the interpreter reads on from the
    // input file.
    window->Char(kCharEscape);
    window->Char(kCharEnter);
  }
  // The editor is noted as the window to activate later, while the main window comes to the front
  // now.
  SetWindowToActivate(this);
  MainWindow->Widget()->activateWindow();
  if (LogoTextWindow* window = MainWindow->TextWindow()) window->HideCaret();
}

// ---- Messages ------------------------------------------------------------------------------

void LogoFileWindow::ActivateNextWindow() {
  Frame()->showNormal();
  if (MainWindow == nullptr) return;
  const std::vector<LogoWindow*>& children = MainWindow->Children();
  auto self = std::find(children.begin(), children.end(), static_cast<LogoWindow*>(this));
  if (self == children.end()) return;
  // Looks only at the windows after this one in the main window's list. With three visible editors
  // the first leads to the second and the third to the main window, which closes the round.
  for (auto it = self + 1; it != children.end(); ++it) {
    if (IsVisibleFrameWindow(*it)) {
      (*it)->Widget()->activateWindow();
      (*it)->Widget()->raise();
      return;
    }
  }
  MainWindow->Widget()->activateWindow();
}

bool LogoFileWindow::CanClose() { return forceClose_ || AskSaveFile(); }

bool LogoFileWindow::CloseEditorsAsking() {
  // An unmodified window answers true and stays open; a modified one is deleted once the question
  // is settled.
  if (forceClose_ || !IsModified()) return true;
  if (!AskSaveFile()) return false;
  // No member may be used after this, and a caller must not touch the window again.
  delete this;
  return true;
}

void LogoFileWindow::CloseWindow() {
  if (!CanClose()) return;
  delete this;
}

void LogoFileWindow::OnCommand(int id) {
  switch (id) {
    case kCmdNewFile:
      if (AskSaveFile()) NewFile();
      return;
    case kCmdOpenFile: OpenFile(); return;
    case kCmdSaveFile: SaveFile(); return;
    case kCmdSaveFileAs: SaveFileAs(); return;
    // Both commands take the system close route.
    case kCmdClose:
    case kCmdMemoryWindow:
      OnSysCommand(platform::kScClose);
      return;
    case kCmdNextWindow:
    case kCmdPreviousWindow:
      ActivateNextWindow();
      return;
    case kCmdHelpCommands: ShowHelpOnSelectedWord(); return;
    case kCmdRunAsInput: RunAsInput(); return;
    case platform::kScMaximize: Frame()->showMaximized(); return;
    default: LogoProcWindow::OnCommand(id); return;
  }
}

void LogoFileWindow::OnSysCommand(int command) {
  // The low four bits of a system command are used by Windows itself and must be masked off before
  // comparing: 0xF023 becomes 0xF020.
  if ((command & 0xFFF0) == platform::kScMinimize && MainWindow != nullptr) MainWindow->Widget()->activateWindow();
  LogoProcWindow::OnSysCommand(command);
}

void LogoFileWindow::OnMessage(const platform::Message& message) {
  // The menu and the accelerators see a message first; what they handle does not reach the editor.
  if (MenuBarMessage(message, menu_, menuBar_.get(), accelerators_)) return;
  LogoProcWindow::OnMessage(message);
}

}  // namespace tav
