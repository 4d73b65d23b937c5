#include "core/services/dialog_services.h"

#include "core/services/service_slot.h"
#include "core/services/text_output.h"

namespace tav {

namespace {

// Until the frame's dialogs exist the user still reads the report: the title, the
// message and the detail, a line each.
class PrintedDialogs : public DialogServices {
 public:
  int ShowErrorDialogModal(DialogOwner, LogoWindow*, const std::optional<ByteString>& title, const ByteString& message,
                           const std::optional<ByteString>& detail) override {
    if (title) WriteLine(*title);
    WriteLine(message);
    if (detail) WriteLine(*detail);
    return kDialogCancelled;
  }

 private:
  static void WriteLine(const ByteString& text) {
    WriteText(text);
    WriteNewLine();
  }
};

ServiceSlot<DialogServices, PrintedDialogs> gServices;

}  // namespace

DialogServices* SetDialogServices(DialogServices* services) { return gServices.Install(services); }

DialogServices& CurrentDialogServices() { return gServices.Current(); }

}  // namespace tav
