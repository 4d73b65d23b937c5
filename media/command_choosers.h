#pragma once
// Two choosers of text:
//   - the command chooser CHCOMMAND lists the primitives of the chooser menu's list
//     (`setlogo "picker`). Insert gives the chosen primitive's name; Do it (a double
//     click too) first opens the chooser of its inputs and gives the whole instruction,
//     the name, a blank and the inputs. From a caller without Do it its button reads
//     "Inputs..." (message text 83) and the instruction is inserted.
//   - the debug chooser CHDEBUG takes one line of Logo for `debug`.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

int RunCommandChooser(LogoWindow* owner, ByteString* text);
int RunDebugChooser(LogoWindow* owner, ByteString* text);

}  // namespace tav
