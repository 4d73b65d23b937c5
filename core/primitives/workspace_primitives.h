#pragma once
// The workspace primitives: variables (`make`, `name`, `thing`, `name?`, `inc`, `dec`),
// property lists (`pprop`, `gprop`, `remprop`, `plist`, `setplist`, `pps`), erasing (the
// erasing itself: workspace_erasing.h), burying and unburying, the name lists (`procs`,
// `names`, `props`, `buried`), the tests on names, `erall`, `bye` and the options
// (`setlogo`, `logo`).
//
// Invariants:
// - Every change to an item follows the change protocol (workspace_names.h), so the
//   memory window learns of it at its next refresh.
// - A failed primitive leaves the workspace unchanged, except that `erase`, `bury` and
//   `unbury` over several names keep their effect on the names before the failing one.
// - Each handler takes exactly its inputs from the operand stack and reports failure only
//   through the error state; the dispatcher then names its code as the failing
//   primitive unless one is named already.

#include <cstdint>
#include <functional>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

Value DispatchWorkspacePrimitive(uint16_t code, int inputCount);  // Allocates.
// Installs the dispatcher for its group of codes.
void InstallWorkspacePrimitives();

// Walks the top `count` operands in input order (each a word or a list of words: a plain
// name is a procedure, ":" a variable, a quote a property list) and calls the callback of
// the kind with the bare name; stops at the first error (2050 for an item that is no
// word); then drops the operands. With `printNonWords` an item that is no word is
// printed as it is, followed by a line break, in place of the error.
using NamedItemCallback = std::function<void(const ByteString& name)>;
void ForEachNamedItem(int count, const NamedItemCallback& procedure, const NamedItemCallback& variable,
                      const NamedItemCallback& properties, bool printNonWords = false);

// `setbury`: buried items shown (true) or hidden.
void SetShowBuried(bool show);

// True when no record has a value, a procedure that is not secret, or a property list
// that is visible.
bool IsWorkspaceEmpty();
// True when a buried procedure that is not secret, a buried variable with a value or a
// buried property list exists.
bool HasBuriedItems();

// How `pps` lists one property list; the listing of procedure definitions installs its
// own. Default: the pairs as the printer writes them. Null puts the default back.
using PropertyListPrinter = void (*)(Value nameWord, Value plist);
void SetPropertyListPrinter(PropertyListPrinter printer);

}  // namespace tav
