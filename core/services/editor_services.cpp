#include "core/services/editor_services.h"

namespace tav {
namespace {

const EditorServices* gEditors = nullptr;

}  // namespace

void InstallEditorServices(const EditorServices* services) { gEditors = services; }

bool EditNamedItem(Value record, const ByteString& name, uint8_t kind, uint16_t line, bool fromEdit) {
  if (!gEditors || !gEditors->editNamedItem) return false;
  return gEditors->editNamedItem(record, name, kind, line, fromEdit);
}

// Without a service this returns at once, since no editor can be open to wait for.
void WaitForItemEditor() {
  if (gEditors && gEditors->waitForItemEditor) gEditors->waitForItemEditor();
}

bool EditTextBox(Value record, Value turtle) {
  if (!gEditors || !gEditors->editTextBox) return false;
  return gEditors->editTextBox(record, turtle);
}

}  // namespace tav
