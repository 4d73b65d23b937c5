#pragma once
// The turtle-text chooser CHTTEXT (`ttext`): the user types a text, and a preview shows
// it as the first told turtle will write it, in the turtle's text font, as Logo reads and
// prints it (runs of blanks become one). A text that does not read (an unbalanced
// bracket) beeps, blanks the preview and cannot be chosen. The result is the text as a
// list, in brackets.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// 107 (Do it), 1 (Insert) or 2 (cancelled); the text is the printed list in brackets
// whatever the end (a cancelled chooser's text is emptied by its caller). Cancelling
// leaves no error of a text that did not read.
int RunTurtleTextChooser(LogoWindow* owner, ByteString* text);

}  // namespace tav
