/*
 * Shows an error in a modal dialog and passes on what the user asked for. The texts present choose
 * the template, and the constructor and SetupWindow prepare the buttons from the global error
 * report and error state. A wish for help comes back through the helpAsked pointer, a wish to see
 * the failing line through ErrorReport.GoToError. ShowErrorDialogModal acts on the first itself
 * and leaves the second to its caller.
 */
#include "frame/error_dialog.h"

#include <QWidget>

#include "core/eval/error_report.h"
#include "core/heap/error_state.h"
#include "core/primitives/logo_options.h"
#include "core/services/dialog_services.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/logo_application.h"
#include "frame/help_window.h"
#include "frame/main_window_handle.h"
#include "frame/menu_commands.h"

namespace tav {
namespace {

const char* TemplateFor(const std::optional<ByteString>& title, const std::optional<ByteString>& second) {
  if (!title) return "STOP";
  return second ? "ERROR" : "ERROR1";
}


}  // namespace

ErrorDialog::ErrorDialog(LogoWindow* parent, const std::optional<ByteString>& title, const ByteString& message,
                         const std::optional<ByteString>& second, uint16_t* helpAsked)
    : LogoDialog(parent, TemplateFor(title, second)), title_(title), message_(message), second_(second),
      helpAsked_(helpAsked) {
  *helpAsked_ = 0;
  // A stop request cannot be gone to.
  if (!title_) ErrorReport.GoToError = 0;
}

void ErrorDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  // The button takes its state from the flag before the flag is cleared; from then on only a click
  // on this button sets it again.
  View()->EnableControl(kIdErrorGoTo, ErrorReport.GoToError != 0);
  ErrorReport.GoToError = 0;
  View()->EnableControl(kIdHelp, ErrorState.ErrorPrimitive != 0);
  BuildDialogSysMenu(SysMenu());
  if (title_) {
    SetCaptionText(*title_);
    View()->FitCaption();
  } else {
    SetCaptionId(kTextStoppedCaption);
  }
  SetItemTextId(kIdCancel, kTextOk);
  SetItemTextId(kIdHelp, kTextHelp);
  SetItemTextId(kIdErrorGoTo, kTextShowErrorButton);
  // The message is read whole, however long its names and data make it.
  SetLabel(kIdErrorMessage, message_);
  if (second_) SetLabel(kIdErrorSecondText, *second_);
}

void ErrorDialog::OnControl(int id, int notification) {
  if (notification != platform::kBnClicked) return;
  switch (id) {
    case kIdHelp:
      // The set-up disables the button when there is no primitive; a click that arrives all the
      // same beeps and leaves the dialog open.
      if (ErrorState.ErrorPrimitive == 0) {
        Beep();
        return;
      }
      *helpAsked_ = ErrorState.ErrorPrimitive;
      EndDialog(kIdCancel);
      return;
    case kIdErrorGoTo:
      ErrorReport.GoToError = 1;
      EndDialog(kIdOk);
      return;
    default: LogoDialog::OnControl(id, notification);
  }
}

int ShowErrorDialogModal(LogoWindow* parent, const std::optional<ByteString>& title, const ByteString& message,
                         const std::optional<ByteString>& second) {
  // The dialog writes here through its pointer, so the variable must outlive the ExecDialog call.
  uint16_t help = 0;
  const int code = ExecDialog(new ErrorDialog(parent, title, message, second, &help));
  // The main window is the last resort, when there is neither a parent nor an accelerator window.
  LogoWindow* active = parent;
  if (active == nullptr && Application() != nullptr) active = Application()->AcceleratorWindow();
  if (active == nullptr) active = MainWindowBase();
  if (active != nullptr && active->Widget() != nullptr) active->Widget()->window()->activateWindow();
  // Help opens after the activation, which would otherwise take the front from it.
  if (help != 0) ShowHelpContext(help);
  return code;
}

void SetErrorDialogMode(uint8_t mode) {
  // The mode is stored as given, but only 1 ticks the menu item.
  LogoOptions.error = mode;
  CheckMainMenuItem(kCmdErrorsInWindow, mode == 1);
}

}  // namespace tav
