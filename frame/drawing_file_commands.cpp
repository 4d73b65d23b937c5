/*
 * Carries out the drawing commands by handing a name to the screen primitives and reading the
 * global error state for the outcome. The file commands run only while the interpreter is idle and
 * get the name from a screen dialog; the clipboard commands use the clipboard's name text instead.
 * Old errors are cleared before the primitive runs, and Report clears the new one once it is
 * shown, so no error is carried into the next command.
 */
#include "frame/drawing_file_commands.h"

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/char_case.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/services/screen_chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "frame/main_window_handle.h"
#include "frame/menu_commands.h"
#include "frame/message_boxes.h"
#include "frame/wait_cursor.h"
#include "platform/beep.h"

namespace tav {
namespace {

// The help topic of the reports: the drawing's load and save commands.
constexpr uint16_t kReportTopic = 1;

LogoWindow* Main() { return LiveMainWindow(); }

bool Idle() { return CurrentRunState() == kRunIdle; }

ByteString Upper(ByteString text) {
  for (size_t i = 0; i < text.size(); ++i) text.at(i) = AnsiUpperChar(text[i]);
  return text;
}

bool IsProjectScreen(const ByteString& name) { return !name.empty() && name[0] == '#'; }

// The name without the folder it was looked for in: the project folder for a project
// file, the folder of pictures for any other.
ByteString ShortName(ByteString name) {
  // The "#" goes first, since with it the name could not match the folder's beginning.
  if (IsProjectScreen(name)) name = name.substr(1);
  ByteString folder = HasExtension(name, ".LGP") ? Folders.CurrentFolder : ImageFolder();
  if (folder.empty()) return name;
  // The separator keeps a longer folder name from matching: under C:\PICS, C:\pics\A.BMP becomes
  // A.BMP, but C:\PICS2\A.BMP stays whole.
  if (folder.back() != '\\') folder.push_back('\\');
  if (Upper(name.substr(0, folder.size())) == Upper(folder)) return name.substr(folder.size());
  return name;
}

// Runs the screen primitive on the name, as `loadscreen "name` or `savescreen "name`
// would; the error state says how it went.
void RunScreenPrimitive(PrimitiveCode code, const ByteString& name) {
  // The name is the handler's one input, as the count 1 says.
  PushOperand(MakeWord(name));
  const Value result = PrimitiveHandlerTable[code](code, 1);
  (void)result;
}

void Report(uint8_t kind) {
  ReportErrorToMainWindow(0, kind, kReportTopic);
  ClearError();
}

// The drawing from the named picture; the turtles are placed anew either way.
void LoadDrawing(const ByteString& name, const ByteString& datum) {
  ClearError();
  PushWaitCursor(false);
  RunScreenPrimitive(kCodeLoadScreen, name);
  PopWaitCursor(false);
  if (ErrorState.ErrorCode) SetError(kErrorCannotLoadPicture, MakeWord(datum));
  // Set after a failed load too, because the turtles have been placed anew by then.
  CurrentProject.WorkspaceChanged = true;
  if (ErrorState.ErrorCode) Report(kKindLoadFailed);
}

void LoadDrawingFromFile() {
  if (!Idle()) return;
  ByteString name = Folders.ScreenFolder;
  if (ChooseScreenToLoad(Main(), &name) != kScreenChosen) return;
  // This comes before LoadDrawing, so ShortName compares the name with the folders as they stand
  // after the change.
  if (LogoOptions.autopath) {
    if (HasExtension(name, ".LGP")) {
      // Skips the "#" ahead of the project's path, which is no part of the folder.
      SetProjectFolder(FolderOfName(name.substr(1)));
    } else {
      Folders.ScreenFolder = FolderOfName(name);
      SetImageFolderReference(&Folders.ScreenFolder);
    }
  }
  LoadDrawing(name, ShortName(name));
}

void SaveDrawingToFile() {
  if (!Idle() || !LogoOptions.save) {
    platform::SystemBeep();
    return;
  }
  ByteString name = Folders.ScreenFolder;
  if (ChooseScreenToSave(Main(), &name) != kScreenChosen) return;
  ClearError();
  PushWaitCursor(false);
  // A refusal skips the primitive. The error state is read either way, so an error set by the
  // confirmation itself is reported as well.
  const bool confirmed = IsProjectScreen(name) ? ConfirmAddToProject(Main(), name) : ConfirmOverwrite(Main(), name);
  if (confirmed) RunScreenPrimitive(kCodeSaveScreen, name);
  PopWaitCursor(false);
  if (!ErrorState.ErrorCode) return;
  // The code is chosen before ClearError drops it: a file that cannot be opened keeps its own
  // error, and all others become the general save error.
  const uint16_t error = ErrorState.ErrorCode == kErrorCannotOpenFile ? kErrorCannotOpenFile : kErrorCannotSavePicture;
  ClearError();
  SetError(error, MakeWord(ShortName(name)));
  Report(kKindSaveFailed);
}

void DrawingToClipboard() {
  ClearError();
  RunScreenPrimitive(kCodeSaveScreen, CopyMessageText(kClipboardNameText));
  if (ErrorState.ErrorCode) Report(kKindSaveFailed);
}

// The clipboard's picture keeps the palette as it is.
void DrawingFromClipboard() {
  const ByteString clipboard = CopyMessageText(kClipboardNameText);
  // Failures travel in the error state and LoadDrawing returns normally, so the option is put back
  // after a failed load as well.
  const uint8_t keepPalette = LogoOptions.keepPalette;
  LogoOptions.keepPalette = 1;
  LoadDrawing(clipboard, clipboard);
  LogoOptions.keepPalette = keepPalette;
}

}  // namespace

int ChooseScreenToLoad(LogoWindow* owner, ByteString* name) {
  // The dialog writes its choice into the name, so the starting folder is passed as a separate
  // copy.
  const ByteString folder = *name;
  const int code = LoadScreenDialog(owner, name, folder);
  return code == kScreenDoIt ? kScreenChosen : code;
}

int ChooseScreenToSave(LogoWindow* owner, ByteString* name) {
  const ByteString folder = *name;
  const int code = SaveScreenDialog(owner, name, folder);
  return code == kScreenDoIt ? kScreenChosen : code;
}

void DrawingFileCommand(int command) {
  switch (command) {
    case kCmdLoadDrawing: LoadDrawingFromFile(); return;
    case kCmdSaveDrawing: SaveDrawingToFile(); return;
    case kCmdDrawingToClipboard: DrawingToClipboard(); return;
    case kCmdDrawingFromClipboard: DrawingFromClipboard(); return;
    default: platform::SystemBeep(); return;
  }
}

}  // namespace tav
