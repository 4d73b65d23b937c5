/*
 * Shows the progress dialog of a running print job and turns a control event or a cancel in it
 * into a request to stop. The texts come in through the constructor, are kept as copies and reach
 * the controls when the window is set up. The dialog does not end the job itself: setting
 * PrintJob.UserAbort is its only link back to it.
 */
#include "media/print_abort_dialog.h"

#include <string_view>

#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/logo_dialog.h"
#include "frame/system_menu.h"
#include "media/print_job.h"

namespace tav {
namespace {

class PrintAbortDialog : public LogoDialog {
 public:
  PrintAbortDialog(LogoWindow* parent, const ByteString& title, const ByteString& device, const ByteString& port)
      : LogoDialog(parent, "AbortDialog"), title_(title), device_(device), port_(port) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetCaptionId(kTextPrintingTitle);
    SetItemTextId(kIdPrintingLabel, kTextPrintingLabel);
    SetItemTextId(kIdCancel, kTextCancel);
    // The control's own text is the format here, read before it is overwritten.
    SetItemText(kIdPrintingTitle, Fill(ItemText(kIdPrintingTitle), title_));
    SetItemText(kIdPrintingPrinter, Fill(ProgramTexts().Text(kTextPrinterName), device_));
    SetItemText(kIdPrintingPort, Fill(ProgramTexts().Text(kTextPrinterPort), port_));
  }
  // Whichever control reports, the job is asked to stop; the base class's handling is not run.
  void OnControl(int id, int notification) override {
    (void)id, (void)notification;
    PrintJob.UserAbort = true;
  }
  void Cancel() override { PrintJob.UserAbort = true; }

 private:
  // The format's "%s" takes the text as data.
  static ByteString Fill(const ByteString& format, const ByteString& text) {
    // Only the first "%s" is replaced: "on %s" with "LPT1:" gives "on LPT1:". A format without it
    // comes back unchanged and the text is left out.
    const size_t at = format.view().find("%s");
    if (at == std::string_view::npos) return format;
    return format.substr(0, at) + text + format.substr(at + 2);
  }

  ByteString title_, device_, port_;
};

}  // namespace

LogoDialog* MakeAbortDialog(LogoWindow* parent, const ByteString& title, const ByteString& device,
                            const ByteString& port) {
  return new PrintAbortDialog(parent, title, device, port);
}

}  // namespace tav
