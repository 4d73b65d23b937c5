#pragma once
// The dialogs the interpreter asks the environment to show. The frame installs its
// dialogs when the main window exists; until then, and in the core's own tests, a
// stand-in prints what the dialog would show in the text window (text_output.h), so a
// report is never lost.

#include <cstdint>
#include <optional>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// The window an error dialog is shown over.
enum class DialogOwner : uint8_t {
  kMainWindow,
  kMemoryWindow,
  kWindow,  // the window handed over with the request
};

// The end code of a dialog closed with Cancel (or its close box).
inline constexpr int kDialogCancelled = 2;

class DialogServices {
 public:
  virtual ~DialogServices() = default;
  // Shows the error dialog modally and answers its end code. Without a title it is the
  // dialog of a stop request; the detail, when there is one, stands under the message.
  virtual int ShowErrorDialogModal(DialogOwner owner, LogoWindow* window, const std::optional<ByteString>& title,
                                   const ByteString& message, const std::optional<ByteString>& detail) = 0;
};

// Installs the environment's dialogs and answers the ones they replace; null stands for
// the printing stand-in both ways.
DialogServices* SetDialogServices(DialogServices* services);
DialogServices& CurrentDialogServices();

inline int ShowErrorDialogModal(DialogOwner owner, LogoWindow* window, const std::optional<ByteString>& title,
                                const ByteString& message, const std::optional<ByteString>& detail) {
  return CurrentDialogServices().ShowErrorDialogModal(owner, window, title, message, detail);
}

}  // namespace tav
