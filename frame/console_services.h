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

// Installs the text window's console and makes the text window the interpreter's text
// output; the main window does it when it has made its text window.
void InstallFrameConsole();
// Puts the standard-streams console and output back.
void RemoveFrameConsole();

// Whether the memory window has no current item editor. FIXME: asks the memory window
// once it exists.
bool NoEditorOpen();

}  // namespace tav
