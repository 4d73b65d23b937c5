#pragma once
// The edit box of `readlistturtle` (template INPUTTURTLE): one line to type in, without
// caption or frame, centred on a turtle's place on the screen, in the turtle's font and
// colours and as wide as the Logo program asks. Enter takes the line when it reads as
// Logo text; a line that does not (a bracket left open) beeps and keeps the box open with
// the focus on the line. Escape gives up. Alt+Space opens no system menu: there is none.

#include <QFont>
#include <QPoint>
#include <cstdint>
#include <optional>

#include "frame/logo_dialog.h"
#include "platform/byte_string.h"

namespace tav {

struct InputTurtleRequest {
  ByteString text;             // the first text, at most 254 characters shown
  int width = 50;              // pixels
  QPoint centre;               // on the screen
  std::optional<QFont> font;   // none: the dialog font
  uint32_t textColour = 0x000000;  // 0x00RRGGBB
  uint32_t background = 0xFFFFFF;
};

class InputTurtleDialog : public LogoDialog {
 public:
  // After Enter `*line` holds the line typed, at most 255 characters.
  InputTurtleDialog(LogoWindow* parent, const InputTurtleRequest& request, ByteString* line);

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void OnSysCommand(int command) override;

 private:
  InputTurtleRequest request_;
  ByteString* line_;
};

// Runs the box over the main window: true with the line after Enter, false after Escape.
bool RunInputTurtleDialog(const InputTurtleRequest& request, ByteString* line);

}  // namespace tav
