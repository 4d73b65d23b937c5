#pragma once
// The input box of `readlistdialog` (template INPUT: prompt, edit line, OK) and the box of
// `messagebox` (template BOX: prompt, OK). The Logo program chooses the caption, the
// prompt, the place and size, the frame and the colours, so the dialog lays its controls
// out again when it is set up: OK centred at the bottom when there is room for it, the
// edit line above it, the prompt above that in whole lines only. A height of 0 makes the
// dialog compact: exactly an edit line (with the caption when there is one); OK is then
// out of sight but still the default button, so Enter answers.
//
// OK refuses a line that does not read as Logo text: the dialog beeps and keeps the focus
// on the line.

#include <cstdint>

#include "frame/logo_dialog.h"
#include "platform/byte_string.h"

namespace tav {

// Take the value from the template.
inline constexpr int16_t kFromTemplate = -32768;

struct InputBoxLayout {
  int16_t left = kFromTemplate;
  int16_t top = kFromTemplate;
  int16_t width = kFromTemplate;
  int16_t height = kFromTemplate;  // 0: compact
  uint8_t frameStyle = 0;          // 0 dialog frame, 1 thin border, 2 none
  // 0x00RRGGBB.
  uint32_t background = 0xC0C0C0;
  uint32_t text = 0x000000;
  uint32_t editBackground = 0xFFFFFF;
  uint32_t editText = 0x000000;
};

class InputBoxDialog : public LogoDialog {
 public:
  // `templateName` is INPUT with an answer buffer, BOX without one (null). The buffer
  // holds the first text and, after OK, the line typed (at most maximum - 1 characters).
  InputBoxDialog(LogoWindow* parent, std::string_view templateName, const ByteString& caption,
                 const ByteString& prompt, ByteString* answer, uint16_t maximum, const InputBoxLayout& layout);

  bool Compact() const { return layout_.height == 0; }

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void OnSysCommand(int command) override;

 private:
  void Layout();

  ByteString prompt_, caption_;
  ByteString* answer_;
  uint16_t maximum_;
  InputBoxLayout layout_;
  bool noCaption_;
};

}  // namespace tav
