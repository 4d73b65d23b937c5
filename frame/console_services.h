#pragma once
// The console services of the text window: what the interpreter's console (core/services/console.h)
// does once the main window exists, and the few services the frame's neighbours use
// beside it. Every operation acts on the one text window of the main window.
//
// The evaluator's PollKeyboard (core/services/message_poll.h) gets the pump as its message pump,
// so a running program lets messages through at most every 250 ms and sees a stop
// requested during that drain at once.
//
// Clipboard text crosses in the program's code page with CR LF line ends; on the Qt side
// it is Unicode with LF.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

// What the console needs of the window that holds the text window (the main window).
class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  // Waits on the window's timer while messages are let through; ends early on a stop.
  virtual void WaitForTimer(uint32_t ms) = 0;
  // The text window is shown again when the graphics layout hides it.
  virtual void LeaveGraphicsLayout() = 0;
};

// Installs the text window's console over `host` and makes the text window the
// interpreter's text output; the program does it at its start, once the main window and
// its text window exist.
void InstallFrameConsole(ConsoleHost* host);
// Puts the standard-streams console and output back; the host does it as it goes.
void RemoveFrameConsole();

// Whether the memory window has no current item editor.
bool NoEditorOpen();

}  // namespace tav
