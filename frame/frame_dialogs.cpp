/*
 * Joins the interpreter's dialog requests and the main window's dialog commands to the frame's
 * dialogs. InstallFrameDialogs puts in the service objects and error hooks kept in gInstallation
 * and remembers what they replace, which RemoveFrameDialogs puts back. InstallDialogCommands is
 * independent of that pair: it fills slots of Neighbours(), and removal leaves them filled. The
 * dialogs open over MainWindowBase(), except error dialogs, whose owner OwnerWindow picks.
 */
#include "frame/frame_dialogs.h"

#include "core/codes/primitive_codes.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/error_state.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/services/dialog_services.h"
#include "core/services/input_dialogs.h"
#include "core/texts/numbered_texts.h"
#include "frame/about_box.h"
#include "frame/basic_colors.h"
#include "frame/error_dialog.h"
#include "frame/file_dialogs.h"
#include "frame/history_dialog.h"
#include "frame/input_box_dialog.h"
#include "frame/graphics_area_service.h"
#include "frame/main_window_handle.h"
#include "frame/main_window_neighbours.h"
#include "frame/memory_window_link.h"
#include "frame/message_boxes.h"
#include "frame/standard_dialogs.h"
#include "platform/metrics.h"

namespace tav {
namespace {

// One more than the longest default answer, which RunInputBox cuts to 255 bytes.
constexpr uint16_t kInputBoxSize = 256;

LogoWindow* OwnerWindow(DialogOwner owner, LogoWindow* window) {
  switch (owner) {
    case DialogOwner::kWindow: return window != nullptr ? window : MainWindowBase();
    case DialogOwner::kMemoryWindow:
      // With no memory window the error still needs an owner, so the main window takes its place.
      if (MemoryWindowFace* memory = TheMemoryWindow()) return memory->Window();
      return MainWindowBase();
    case DialogOwner::kMainWindow: return MainWindowBase();
  }
  return MainWindowBase();
}

class FrameDialogServices : public DialogServices {
 public:
  int ShowErrorDialogModal(DialogOwner owner, LogoWindow* window, const std::optional<ByteString>& title,
                           const ByteString& message, const std::optional<ByteString>& detail) override {
    // The leading :: is needed: inside the class the bare name finds this method and hides the
    // free function.
    return ::tav::ShowErrorDialogModal(OwnerWindow(owner, window), title, message, detail);
  }
};

// A negative index stands for no colour given, while 0 is a real entry: -1 yields the fallback, 0
// yields BasicColorRgb(0).
uint32_t ColourOf(int8_t index, uint32_t fallback) { return index < 0 ? fallback : BasicColorRgb(index); }

InputBoxLayout LayoutOf(const InputBoxRequest& request) {
  using namespace platform::metrics;
  InputBoxLayout layout;
  layout.left = request.left;
  layout.top = request.top;
  layout.width = request.width;
  layout.height = request.height;
  layout.frameStyle = request.frameStyle;
  // This fallback is a fixed grey (192 in each component); the other three ask for the system
  // colour on each request and so follow its current value.
  layout.background = ColourOf(request.dialogBackground, 0xC0C0C0);
  layout.text = ColourOf(request.dialogText, SystemColour(kColourWindowText));
  layout.editBackground = ColourOf(request.editBackground, SystemColour(kColourWindow));
  layout.editText = ColourOf(request.editText, SystemColour(kColourWindowText));
  return layout;
}

class FrameInputDialogs : public InputDialogs {
 public:
  ByteString RunInputBox(const InputBoxRequest& request) override {
    // The string serves both ways: the dialog starts from it and gets its address for the answer.
    // A default of 300 bytes is cut to its first 255. The dialog's result code is not looked at,
    // so the method returns whatever the string holds when the dialog ends.
    ByteString answer = request.defaultAnswer.substr(0, kInputBoxSize - 1);
    ExecDialog(new InputBoxDialog(MainWindowBase(), "INPUT", request.caption, request.prompt, &answer, kInputBoxSize,
                                  LayoutOf(request)));
    return answer;
  }
  void RunMessageBox(const InputBoxRequest& request) override {
    // The null answer and size 0 say that this box has no text to give back.
    ExecDialog(new InputBoxDialog(MainWindowBase(), "BOX", request.caption, request.prompt, nullptr, 0, LayoutOf(request)));
  }
  int AskYesNo(int messageText, int captionText) override {
    return ::tav::AskYesNo(MainWindowBase(), ProgramTexts().Text(static_cast<uint16_t>(messageText)),
                           ProgramTexts().Text(static_cast<uint16_t>(captionText)));
  }
};

// The frame's dialogs while they are installed, with what they replaced for
// RemoveFrameDialogs to put back.
struct Installation {
  FrameDialogServices dialogServices;
  FrameInputDialogs inputDialogs;
  bool installed = false;
  DialogServices* previousDialogs = nullptr;
  InputDialogs* previousInputDialogs = nullptr;
  std::function<bool()> previousErrorsInDialogs;
  std::function<bool()> previousMemoryWindowVisible;
};
Installation gInstallation;

bool PageSize(PageSizeChoice* choice) {
  if (MainWindowBase() == nullptr) return false;
  PageSizeRecord record;
  // The casts narrow to 16 bits, so width and height must be at most 32767 to come through
  // unchanged.
  record.width = static_cast<int16_t>(choice->width);
  record.height = static_cast<int16_t>(choice->height);
  record.lines = static_cast<uint16_t>(choice->commandLines);
  record.centre = choice->centre ? 1 : 0;
  record.scrollBars = choice->scrollBars ? 1 : 0;
  record.prompt = choice->prompt;
  // The current size is the starting value, so without a graphics area the dialog gets it as the
  // default size too. The two flags only receive what DefaultAreaSize hands out and are not used
  // further.
  int width = choice->width, height = choice->height;
  bool centre = true, scrollBars = false;
  if (GraphicsArea* graph = MainGraphicsArea()) graph->DefaultAreaSize(width, height, centre, scrollBars);
  auto* dialog = new PageSizeDialog(MainWindowBase(), &record, static_cast<int16_t>(width), static_cast<int16_t>(height));
  // The dialog works on the record alone, so any result but OK leaves *choice as the caller passed
  // it.
  if (ExecDialog(dialog) != kIdOk) return false;
  choice->width = record.width;
  choice->height = record.height;
  choice->commandLines = record.lines;
  choice->centre = record.centre != 0;
  choice->scrollBars = record.scrollBars != 0;
  choice->prompt = record.prompt;
  return true;
}

bool ChooseFolder(const ByteString& start, ByteString* folder) {
  // A copy goes to the dialog, so *folder is written only after OK.
  ByteString path = start;
  if (SavePathDialog(MainWindowBase(), &path) != kIdOk) return false;
  *folder = path;
  return true;
}

// Command 204's folder is `setpath`'s input, given as a word (never as text to run); its
// error is reported over the main window.
void SetPathTo(const ByteString& folder) {
  SetFolderFromWord(MakeWord(folder), FolderKind::kProject);
  // Success or failure is read from the shared ErrorState, not from a return value; with code 0
  // nothing is reported.
  if (ErrorState.ErrorCode) ReportErrorToMainWindow(0, kKindChosen, kCodeSetPath);
}

}  // namespace

void InstallFrameDialogs() {
  // A second installation would save the frame's own objects as the previous ones, and removal
  // would then put those back instead of the interpreter's.
  if (gInstallation.installed) return;
  gInstallation.installed = true;
  gInstallation.previousDialogs = SetDialogServices(&gInstallation.dialogServices);
  gInstallation.previousInputDialogs = SetInputDialogs(&gInstallation.inputDialogs);
  // Setting empty hooks is the way to get hold of the current ones. Two members are then replaced
  // and the rest go back unchanged. Until the second call below no hooks are in force, so nothing
  // in between should report an error.
  ErrorReportHooks hooks = SetErrorReportHooks({});
  gInstallation.previousErrorsInDialogs = hooks.errorsInDialogs;
  gInstallation.previousMemoryWindowVisible = hooks.memoryWindowVisible;
  // The option is read at each call, so a change to it counts without installing again.
  hooks.errorsInDialogs = [] { return LogoOptions.error == 1; };
  hooks.memoryWindowVisible = [] {
    MemoryWindowFace* memory = TheMemoryWindow();
    // A memory window that exists but is hidden counts as not visible.
    return memory != nullptr && memory->Window()->IsVisible();
  };
  SetErrorReportHooks(std::move(hooks));
}

void InstallDialogCommands() {
  MainWindowNeighbours& n = Neighbours();
  n.pageSizeDialog = PageSize;
  n.savePathDialog = ChooseFolder;
  n.setPath = SetPathTo;
  // The main window is looked up when the command runs, so the slots can be filled before there is
  // one.
  n.showHistoryDialog = [] { ShowHistoryDialog(MainWindowBase()); };
  n.showAboutBox = [] { ShowAboutBox(MainWindowBase()); };
}

void RemoveFrameDialogs() {
  // Without this, a removal with no installation before it would put in the empty saved values.
  if (!gInstallation.installed) return;
  gInstallation.installed = false;
  // The saved pointers go back whatever is in force now, so services set by others after the
  // installation must be removed before this call.
  SetDialogServices(gInstallation.previousDialogs);
  SetInputDialogs(gInstallation.previousInputDialogs);
  // Hooks are fetched afresh, so members other than these two keep changes made since the
  // installation.
  ErrorReportHooks hooks = SetErrorReportHooks({});
  hooks.errorsInDialogs = std::move(gInstallation.previousErrorsInDialogs);
  hooks.memoryWindowVisible = std::move(gInstallation.previousMemoryWindowVisible);
  SetErrorReportHooks(std::move(hooks));
}

}  // namespace tav
