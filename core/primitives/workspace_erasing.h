#pragma once
// Erasing workspace items: one item by name, with the errors of `erase`, or the whole
// workspace, as the reset of the system (system_reset.h) does. Every removal follows the
// change protocol (workspace_names.h), so the memory window learns of it at its next
// refresh. A unit below the workspace primitives, because the reset that `erall` runs
// erases through it too.

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// Erasing one item; errors 555, 811 or 299 (procedure), 3 (variable), 34 (property list).
// Allocates.
void EraseProcedure(const ByteString& name);
void EraseVariable(const ByteString& name);  // Allocates.
void ErasePropertyList(const ByteString& name);  // Allocates.

// Every record loses its value, procedure and property list (secret and buried marks
// too), each by the change protocol.
void EraseWholeWorkspace();

// The word a missing item's error is about: the record's name, or a new word of it.
// Allocates when there is no record.
Value MissingItemDatum(Value record, const ByteString& name);

}  // namespace tav
