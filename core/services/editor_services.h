#pragma once
// What the interpreter asks of the memory window and its editors: opening the item
// editor of a procedure, variable or property list, and the box editor over a turtle's
// box. The memory window installs its service once it exists; until then there is no
// editor, so every request to open one answers false and the caller gives its own error.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// The kinds of item an editor is opened on.
enum EditItemKind : uint8_t {
  kEditProcedure = ' ',
  kEditVariable = ':',
  kEditPropertyList = '"',
};

struct EditorServices {
  // Selects the item's entry in the memory window, opens its item view and then its item
  // editor. `line` is the procedure line the caret goes to, or for an image the phase the
  // image editor shows first; `fromEdit` is set for the `edit` primitive. True when the
  // editor opened.
  bool (*editNamedItem)(Value record, const ByteString& name, uint8_t kind, uint16_t line,
                        bool fromEdit);
  // The modal box editor over the turtle's box, filled with the variable's value; true
  // when the edited text was stored.
  bool (*editTextBox)(Value record, Value turtle);
  // Lets messages through until no item editor is open (or a stop is requested): `edit`
  // inside a running procedure waits so.
  void (*waitForItemEditor)();
};

// Null takes the service away again.
void InstallEditorServices(const EditorServices* services);

bool EditNamedItem(Value record, const ByteString& name, uint8_t kind, uint16_t line, bool fromEdit);
bool EditTextBox(Value record, Value turtle);
void WaitForItemEditor();

}  // namespace tav
