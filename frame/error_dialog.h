#pragma once
// Error dialogs: an error reported while the option error is 1, or over a window other
// than the text window, is shown in a dialog instead of being printed. The template
// follows the texts: ERROR with a title and a second text, ERROR1 with a title only, STOP
// for a stop request (no title). Button 2 closes, 132 opens the help of the failing
// primitive (disabled when the error has none), 104 asks the top-level loop to open the
// failing procedure at the failing line (disabled when there is none).
//
// `ErrorReport.GoToError` (core/eval/error_report.h) comes in as 1 when the failing
// procedure can be opened; the dialog clears it and sets it again only when the user
// chooses 104.

#include <optional>

#include "frame/logo_dialog.h"
#include "platform/byte_string.h"

namespace tav {

class ErrorDialog : public LogoDialog {
 public:
  // `helpAsked` receives the help context the user asked for (0 for none): help opens
  // once the dialog has closed.
  ErrorDialog(LogoWindow* parent, const std::optional<ByteString>& title, const ByteString& message,
              const std::optional<ByteString>& second, uint16_t* helpAsked);

 protected:
  void SetupWindow() override;
  void OnControl(int id, int notification) override;

 private:
  std::optional<ByteString> title_;
  ByteString message_;
  std::optional<ByteString> second_;
  uint16_t* helpAsked_;
};

// Runs the error dialog over the parent (none: the main window), then makes the parent,
// or else the application's accelerator window, active. Answers the end code: 1 after
// 104, 2 otherwise.
int ShowErrorDialogModal(LogoWindow* parent, const std::optional<ByteString>& title, const ByteString& message,
                         const std::optional<ByteString>& second);

// The option error (1: errors in a dialog) and what follows it.
void SetErrorDialogMode(uint8_t mode);

}  // namespace tav
