#include "frame/help_window.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

#include "frame/main_window.h"
#include "frame/menu_commands.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

// The example goes through the clipboard into the command line, as Shift+Insert
// would put it there.
void CopyToCommandLine(const QString& text) {
  QApplication::clipboard()->setText(text);
  if (MainWindow == nullptr) return;
  platform::PostMessage(MainWindow, platform::kWmCommand, kCmdPaste);
  if (QWidget* main = MainWindow->Widget()) main->activateWindow();
}

platform::HelpViewerHooks Hooks() {
  platform::HelpViewerHooks hooks;
  hooks.owner = [] { return MainWindow != nullptr ? MainWindow->Widget() : nullptr; };
  hooks.copyLink = CopyToCommandLine;
  return hooks;
}

}  // namespace

bool ShowHelpWindow(const std::string& file, HelpRequest request, uint32_t context) {
  return platform::ShowHelpViewer(file, request, context, Hooks());
}

void CloseHelpWindow() { platform::CloseHelpViewer(); }

QWidget* HelpWindowWidget() { return platform::HelpViewerWidget(); }

std::string HelpWindowPage() { return platform::HelpViewerPage(); }

}  // namespace tav
