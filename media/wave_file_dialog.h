#pragma once
// The wave chooser CHWAVE (`playwave`): a file dialog of the wave files (.wav) in which
// Play lets the file named in the name field be heard, to its end, before it is chosen;
// a missing or wrong file plays nothing and the dialog stays. A name typed without an extension gets
// ".wav"; the file must exist. In place of OK a chooser's dialog has Do it (107) and
// Insert (1), as the chooser allows; when it allows neither, one button answers 107.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// Starts in `folder`. 107 or 1 with `name` the chosen file's full name; 2 when cancelled
// (the name empty).
int RunWaveFileDialog(LogoWindow* owner, ByteString* name, const ByteString& folder);

}  // namespace tav
