#include "frame/help_contexts.h"
#include "frame/help_window.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <filesystem>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "frame/logo_window.h"
#include "frame/main_window_handle.h"
#include "frame/main_window_neighbours.h"
#include "frame/menu_commands.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

// The example goes through the clipboard into the command line, as Shift+Insert
// would put it there.
void CopyToCommandLine(const QString& text) {
  QApplication::clipboard()->setText(text);
  LogoWindow* main = MainWindowBase();
  if (main == nullptr) return;
  platform::PostMessage(main, platform::kWmCommand, kCmdPaste);
  if (QWidget* widget = main->Widget()) widget->activateWindow();
}

platform::HelpViewerHooks Hooks() {
  platform::HelpViewerHooks hooks;
  hooks.owner = []() -> QWidget* {
    LogoWindow* main = MainWindowBase();
    return main != nullptr ? main->Widget() : nullptr;
  };
  hooks.copyLink = CopyToCommandLine;
  // Below the main window's bars, a little in, so that the speed bar, and the caption and
  // menu of the memory window that opens there, stay in sight.
  hooks.firstPlace = [] { return BelowMainWindowBars() + QPoint(48, 48); };
  return hooks;
}

}  // namespace

bool ShowHelpWindow(const std::string& file, HelpRequest request, uint32_t context) {
  return platform::ShowHelpViewer(file, request, context, Hooks());
}

void CloseHelpWindow() { platform::CloseHelpViewer(); }

// A help file that is not there is said to be not installed, with its name (when there
// is a heap to make the name in: windows tested without the interpreter have none).
void ReportHelpFileMissing(const std::string& file) {
  Value name;
  if (HeapIsSetUp()) name = MakeWord(FromUtf8(std::filesystem::path(file).filename().string()));
  SetError(kErrorHelpFileMissing, name);
  ReportErrorToMainWindow(0, kKindCommandError, 0);
  ClearError();
}

bool OpenHelp(const std::string& file, HelpRequest request, uint32_t context) {
  return ShowHelpWindow(file, request, context);
}

void ShowHelpContext(uint32_t context) {
  if (Neighbours().askLibrariesForHelp(context)) return;
  std::string file = MainWindowHelpFile();
  if (!OpenHelp(file, HelpRequest::kContext, context)) ReportHelpFileMissing(file);
}

void ShowHelpForWord(const ByteString& word) {
  uint32_t context = kHelpCommands;
  Value record = LookupName(NameStore.NameTree, word);
  uint16_t code = record ? GetU16(record, name_record::kCode) : 0;
  if (code != 0) {
    context = code;
  } else if (record) {
    for (uint16_t keyword : {kCodeCodeArea, kCodeTrue, kCodeFalse, kCodeTopLevel}) {
      if (IsPrimitiveWord(record, keyword)) {
        context = keyword;
        break;
      }
    }
  }
  ShowHelpContext(context);
}

QWidget* HelpWindowWidget() { return platform::HelpViewerWidget(); }

std::string HelpWindowPage() { return platform::HelpViewerPage(); }

}  // namespace tav
