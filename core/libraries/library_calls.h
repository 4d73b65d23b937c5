#pragma once
// The crossing between the program's code and a library's code.
//
// A library holds values in variables of its own (32-bit references) and may register
// them as roots; it reads and writes the error state in the error block. The program's
// collector and error handling know neither. So each crossing hands the truth over:
//   - into library code (a call of an export or of a library's callback): the error
//     state is stored into the error block, and every registered library variable gets
//     the current reference from its shadow, the root the collector updates;
//   - back into program code (a service, or the call's return): the error state is taken
//     from the block and the shadows from the variables.
// Collections only happen in program code, so the library always sees current
// references.
//
// Library roots are entries of the program's root stack and follow its order: a catch
// point that cuts the root stack drops the library roots above its depth with it.

#include <cstdint>

#include "sdk/tavrino_library.h"

namespace tav {

// Around a call from the program into a library.
class LibraryCallScope {
 public:
  LibraryCallScope();
  ~LibraryCallScope();
  LibraryCallScope(const LibraryCallScope&) = delete;
  LibraryCallScope& operator=(const LibraryCallScope&) = delete;
};

// Around a service that a library called.
class ServiceScope {
 public:
  ServiceScope();
  ~ServiceScope();
  ServiceScope(const ServiceScope&) = delete;
  ServiceScope& operator=(const ServiceScope&) = delete;
};

// Registers the library's variable as a root on top of the root stack.
void RegisterLibraryRoot(TavValue* variable);
// Releases up to `count` library roots from the top of the root stack; roots that are
// not the library's are never released here.
void ReleaseLibraryRoots(int count);
// The library roots still registered.
int LibraryRootCount();
// The libraries are unloaded: their variables are never read or written again. Their
// roots stay on the root stack, empty, until the stack is cut below them.
void ForgetLibraryRoots();

}  // namespace tav
