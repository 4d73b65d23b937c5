#pragma once
// The console services of the text window: what the interpreter's console (core/console.h)
// does once the main window exists, and the few services the frame's neighbours use
// beside it. Every operation acts on the one text window of the main window.
//
// PollKeyboard lets messages through at most every 250 ms (and only when more than
// 250 ms have passed since the last drain), so a running program is slowed by its drains
// no more than four times a second; its answer, an error or a stop pending, is given in
// any case, so a stop requested during a drain is seen at once.
//
// Clipboard text crosses in the program's code page with CR LF line ends; on the Qt side
// it is Unicode with LF.

#include <cstdint>
#include <functional>

#include "platform/byte_string.h"

namespace tav {

// Installs the text window's console and makes the text window the interpreter's text
// output; the main window does it when it has made its text window.
void InstallFrameConsole();
// Puts the standard-streams console and output back.
void RemoveFrameConsole();

// The millisecond counter PollKeyboard reads (a monotonic clock unless replaced).
void SetTickCounter(std::function<uint32_t()> counter);

// Whether the memory window has no current item editor. FIXME: asks the memory window
// once it exists.
bool NoEditorOpen();

}  // namespace tav
