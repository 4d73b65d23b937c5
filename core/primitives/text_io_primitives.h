#pragma once
// The text input and output primitives: printing (`print`, `show`, `type`, `printline`),
// reading (`readlist`, `readword`, `readchar`, `readkey`, `key?`, `eof?`), redirection
// (`readfrom`, `printto`), the text window (`cleartext`, `setcursor`, `cursor`, `settc`),
// the prompts and `setformat`, the dialogs (`readlistdialog`, `messagebox`) and the
// printing of the text window and of workspace items (`printtext`, `printmemory`).
//
// Each handler takes exactly its inputs from the operand stack, also when it fails, and
// reports failure only through the error state; the dispatcher then names its code as
// the failing primitive unless one is named already.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

Value DispatchTextIoPrimitive(uint16_t code, int inputCount);  // Allocates.
// Installs the dispatcher for its group of codes.
void InstallTextIoPrimitives();

// readlist, readword, readchar as the primitives give them. Allocate.
Value ReadList();
Value ReadWord();  // Allocates.
Value ReadChar();  // Allocates.

}  // namespace tav
